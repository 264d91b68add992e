/*
 * Checks that the figures CalculaPainelVaf computes for a municipality and index agree with what
 * the reports print for the same choice. Relatorios runs GeraRelatorios for one municipality and
 * reads its output in two ways: textos parses the dump of the last printed report into the texts
 * of one band, and csv reads the generated CSV file back as rows of fields. The tests compare the
 * composition, the ranked lists, the counts and the stored summary with those outputs, then check
 * the errors CalculaPainelVaf raises and the file GravaCsvPainel writes.
 */
#include "capture/geraresumo.h"
#include "data/clientdataset.h"
#include "data/executasql.h"
#include "reports/exportacsv.h"
#include "reports/geracaorelatorio.h"
#include "reports/painelvaf.h"
#include "reports/saidapdf.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"
#include "shell/win1252.h"
#include "support/arquivosgolden.h"
#include "support/relatoriosvafteste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The panel against what the reports themselves print for the same municipality and index: the
// totals of their pages, the rows of their CSV files. A figure that drifts from its report fails here.
namespace
{

const QDate kDia(2024, 9, 2);

// contexto and saida live across calls, so saida.relatorios() keeps growing and textos reads only
// the last report.
struct Relatorios {
    explicit Relatorios(ModuloTeste &t) : t(t) {}
    ModuloTeste &t;
    TContextoRelatorio contexto;
    SaidaPdf saida;

    void gera(int item, QChar indice, const QString &municipio, bool csv)
    {
        // Emptying the day folder lets csv() take the first file it finds as the one just
        // generated.
        QDir(PastaRelatoriosDoDia(kDia)).removeRecursively();
        PedidoGeracao p;
        p.item = item;
        p.modo = ModoMunicipios::ApenasMunicipio;
        p.indice = indice;
        p.codigoMunicipio = municipio;
        // The code also serves as the name; the tests only compare figures.
        p.nomeMunicipio = municipio;
        p.csv = csv;
        p.saida = &saida;
        p.dia = kDia;
        // The recorded messages are cleared before each generation.
        t.ui.limpa();
        GeraRelatorios(*t.dm, t.ui, contexto, p);
    }
    // The texts a band of the last report printed, in order.
    QStringList textos(int item, QChar indice, const QString &municipio, const QString &banda)
    {
        gera(item, indice, municipio, false);
        QStringList r;
        // Matches a dump line of two spaces, a band name, the word texto and a final quoted
        // string; it captures the band and the quoted text. The band is compared with startsWith,
        // so "detalhe" also takes any band whose name continues past it.
        static const QRegularExpression linha(QStringLiteral("^  (\\S+) texto .* \"(.*)\"$"));
        for (const QString &l : Despejo(saida.relatorios().last()).split(u'\n'))
            if (const auto m = linha.match(l); m.hasMatch() && m.captured(1).startsWith(banda))
                r << m.captured(2);
        return r;
    }
    // The data lines of the item's CSV file, split at ";".
    QList<QStringList> csv(int item, QChar indice, const QString &municipio)
    {
        gera(item, indice, municipio, true);
        const QStringList nomes = QDir(PastaRelatoriosDoDia(kDia)).entryList(QDir::Files);
        QList<QStringList> linhas;
        // No file means the report declined to generate, which counts as zero rows.
        if (nomes.isEmpty())
            return linhas; // refused: no row
        // Folder and file name are joined with no separator, so the day folder path must already
        // end with one.
        QFile f(PastaRelatoriosDoDia(kDia) + nomes[0]);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString &l :
             Win1252::decode(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            linhas << l.split(u';');
        // Dropping the header line makes size() the number of data rows.
        linhas.removeFirst();
        return linhas;
    }
};

// Whole-number mask: a report total and a panel figure must match as the reports print them,
// without decimals.
QString inteiro(double v)
{
    return Formatacao::mascara(v, QStringLiteral("###,###,###,##0"));
}

} // namespace

TEST(VafPanel, CompositionAndListsAgreeWithTheStatements)
{
    RelatoriosVafTeste t;
    Relatorios r(t);
    for (const QChar indice : {u'P', u'D'}) {
        // Tags every failure in the loop with the index letter.
        SCOPED_TRACE(QString(indice).toStdString());
        const PainelVaf p = CalculaPainelVaf(*t.dm, "001", indice);
        EXPECT_EQ(p.nomeMunicipio, "ALVORADA DO NORTE");
        EXPECT_EQ(p.dataLimite, indice == u'P' ? QDate(2024, 3, 15) : QDate(2024, 6, 30));
        const ComposicaoVaf &c = p.composicao;
        ASSERT_TRUE(c.temIndice);
        // Item 9 prints each composition figure in a detail band; every figure must appear with
        // the currency mask the report uses.
        const QStringList indices = r.textos(9, indice, "001", "detalhe");
        for (const double v : {c.vafAProprio, c.vafACreditoExterno, c.vafBCredito, c.vafBCreditoProprio,
                               c.vafBDebito, c.acertoCredito, c.acertoDebito, c.vafLiquido, c.vafEstadual})
            EXPECT_TRUE(indices.contains(Formatacao::mascara(v, QStringLiteral("R$ ###,###,###,###,##0.00"))))
                << v;
        // The index is checked in the report's own six-decimal mask.
        EXPECT_TRUE(indices.contains(Formatacao::mascara(c.indice, QStringLiteral("0.000000;-;-"))));
        EXPECT_DOUBLE_EQ(c.vafC, c.acertoCredito - c.acertoDebito);
        // Items 11, 12 and 13 each print a detailed total at a fixed position in their summary
        // band; value() returns an empty string if the band is shorter.
        EXPECT_EQ(r.textos(11, indice, "001", "sumario").value(1), inteiro(c.creditoExternoDetalhado));
        EXPECT_EQ(r.textos(12, indice, "001", "sumario").value(3), inteiro(c.creditoInternoDetalhado));
        EXPECT_EQ(r.textos(13, indice, "001", "sumario").value(3), inteiro(c.debitoDetalhado));
    }

    // every panel row is a row of the comparison, with the values its CSV holds
    const PainelVaf p = CalculaPainelVaf(*t.dm, "001", u'P');
    QHash<QString, QStringList> comparativo;
    // Rows are keyed by the IE in column 2; columns 3, 4 and 5 hold name, VAF and previous VAF.
    for (const QStringList &l : r.csv(15, u'P', "001"))
        comparativo.insert(l.value(2), l);
    for (const QList<LinhaPainel> &lista : {p.maioresVaf, p.maioresQuedas})
        for (const LinhaPainel &l : lista) {
            ASSERT_TRUE(comparativo.contains(l.ie)) << l.ie.toStdString();
            const QStringList &linha = comparativo[l.ie];
            EXPECT_EQ(linha.value(3), l.nome);
            // A VAF the panel marks as absent must be an empty field in the CSV, not a zero.
            EXPECT_EQ(linha.value(4), l.semVaf ? QString() : Formatacao::textoSimples(l.vaf));
            EXPECT_EQ(linha.value(5), l.semAnterior ? QString() : Formatacao::textoSimples(l.vafAnterior));
            EXPECT_GT(l.decId, 0);
        }
    // few enough positives for all of them to be listed: their sum is the report's positive total
    double positivos = 0;
    for (const LinhaPainel &l : p.maioresVaf)
        positivos += l.vaf;
    // The second text of the comparison's footer is the positive total.
    EXPECT_EQ(r.textos(15, u'P', "001", "rodape").value(1), inteiro(positivos));
    QStringList nomes;
    for (const LinhaPainel &l : p.maioresVaf)
        nomes << l.nome;
    EXPECT_EQ(nomes, QStringList({"ALFA INDÚSTRIA LTDA", "ETA ATRASADA", "EPSILON SEM ESTOQUE",
                                  "ZETA OUTRO REGIME", "KAPPA SIMPLES"}));
    // a null VAF falls by the whole previous value; a missing previous value is no fall
    nomes.clear();
    for (const LinhaPainel &l : p.maioresQuedas)
        nomes << QStringLiteral("%1 %2").arg(l.nome).arg(l.diferenca);
    // Falls come largest first, and ETA ATRASADA appears both here and among the largest VAFs.
    EXPECT_EQ(nomes, QStringList({"DELTA LTDA -300", "GAMA SERVIÇOS -150", "ETA ATRASADA -100",
                                  "BETA COMÉRCIO -50", "LAMBDA SIMPLES -40"}));
    // With a limit of 2 only the first two falls come back, in the same order as the full list.
    EXPECT_EQ(MaioresQuedasVaf(*t.dm, "001", 2).size(), 2);
    EXPECT_EQ(MaioresQuedasVaf(*t.dm, "001", 2).value(1).nome, "GAMA SERVIÇOS");
}

TEST(VafPanel, CountsAreTheListsTotals)
{
    // This fixture is RelatoriosTeste rather than the VAF one used by the other tests.
    RelatoriosTeste t;
    Relatorios r(t);
    const PainelVaf p = CalculaPainelVaf(*t.dm, "001", u'P');
    // Each count must equal the data rows of a report CSV: items 1, 0, 2, 4 and 6 for active,
    // accepted, late, omitted and refused.
    EXPECT_EQ(p.contagens.ativos, r.csv(1, u'P', "001").size());
    EXPECT_EQ(p.contagens.aceitas, r.csv(0, u'P', "001").size());
    EXPECT_EQ(p.contagens.atrasadas, r.csv(2, u'P', "001").size());
    EXPECT_EQ(p.contagens.omissos, r.csv(4, u'P', "001").size());
    EXPECT_EQ(p.contagens.recusadas, r.csv(6, u'P', "001").size());
    // Nonzero counts keep the equalities above from holding just because both sides are empty.
    EXPECT_GT(p.contagens.aceitas, 0);
    EXPECT_GT(p.contagens.recusadas, 0);
    EXPECT_GT(p.contagens.atrasadas, 0);
    EXPECT_GT(p.contagens.omissos, 0);

    // the capture's summary as the data module reads it
    EXPECT_FALSE(p.resumo.existe);
    GeraResumo(*t.dm);
    ClientDataSet &resumo = t.dm->cdsMunic_Resumo;
    // locate moves the data set onto the 001 row, so the valor calls below read that row.
    ASSERT_TRUE(resumo.locate({"MUNIC_CODIGO"}, {"001"}));
    // The panel is computed again so it picks up the summary just written.
    const ResumoMunicipal gravado = CalculaPainelVaf(*t.dm, "001", u'P').resumo;
    EXPECT_TRUE(gravado.existe);
    EXPECT_EQ(gravado.ativos, resumo.valor("ATIVOS").toInt());
    EXPECT_EQ(gravado.aceitos, resumo.valor("ACEITOS").toInt());
    EXPECT_EQ(gravado.recusados, resumo.valor("RECUSADOS").toInt());
    EXPECT_EQ(gravado.omissos, resumo.valor("OMISSOS").toInt());
    EXPECT_GT(gravado.ativos, 0);
}

TEST(VafPanel, UnknownMunicipalityIsAnErrorAnIndexNotDeliveredIsNot)
{
    RelatoriosVafTeste t(true);
    try {
        // An unknown code must raise an error whose message names that code.
        CalculaPainelVaf(*t.dm, "999", u'P');
        ADD_FAILURE() << "sem erro";
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().contains("999")) << e.message().toStdString();
    }
    // a code too long for the column is unknown too, not a fault of the database
    for (const char *codigo : {"0011", "12 34"})
        try {
            CalculaPainelVaf(*t.dm, codigo, u'P');
            ADD_FAILURE() << "sem erro";
        } catch (const OrbelError &e) {
            EXPECT_TRUE(e.message().contains("não está cadastrado")) << e.message().toStdString();
        }
    // Only the index letters the panel knows are accepted; 'X' raises an error.
    EXPECT_THROW(CalculaPainelVaf(*t.dm, "001", u'X'), OrbelError);
    // With no definitive index for 002, the composition reports no index and a zero liquid VAF,
    // yet the ranked list is still built.
    const PainelVaf p = CalculaPainelVaf(*t.dm, "002", u'D');
    EXPECT_FALSE(p.composicao.temIndice);
    EXPECT_EQ(p.composicao.vafLiquido, 0);
    EXPECT_EQ(p.maioresVaf.size(), 2);

    // a code that reads as 0 is one municipality here, never all of them together
    const PainelVaf zero = CalculaPainelVaf(*t.dm, "000", u'P');
    EXPECT_EQ(zero.nomeMunicipio, "MUNICÍPIO ZERO");
    EXPECT_TRUE(zero.maioresVaf.isEmpty());
    EXPECT_EQ(zero.contagens.aceitas, 0);

    // With the definitive limit emptied, the 'D' panel cannot be computed.
    t.dm->GravaParametro("DATALIMITE_DEFINITIVO", "");
    EXPECT_THROW(CalculaPainelVaf(*t.dm, "001", u'D'), OrbelError);
    // the late count needs the definitive limit, the rest of the provisional panel does not
    const PainelVaf semDefinitiva = CalculaPainelVaf(*t.dm, "001", u'P');
    EXPECT_TRUE(semDefinitiva.dataLimiteDefinitivo.isNull());
    // The provisional panel keeps its five largest VAFs without the definitive limit.
    EXPECT_EQ(semDefinitiva.maioresVaf.size(), 5);
}

TEST(VafPanel, CsvFileWholeOrNotAtAll)
{
    RelatoriosVafTeste t;
    const QString arquivo = t.home.path() + "/painel.csv";
    // The whole panel for 001 on the provisional index is written and compared byte for byte.
    GravaCsvPainel(CalculaPainelVaf(*t.dm, "001", u'P'), arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ComparaGolden("painel/001_P.csv", f.readAll());
    f.close();
    // an index not delivered: its figures empty, not zero
    GravaCsvPainel(CalculaPainelVaf(*t.dm, "002", u'D'), arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ComparaGolden("painel/002_D.csv", f.readAll());
    f.close();

    // A path whose folders do not exist must raise an error naming the problem, and no file may
    // appear.
    const QString semPasta = t.home.path() + "/nao/existe/painel.csv";
    try {
        GravaCsvPainel(PainelVaf(), semPasta);
        ADD_FAILURE() << "sem erro";
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().contains("existe não existe. Escolha uma pasta"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(semPasta));

    // a report saved over the database would destroy it
    const qint64 tamanho = QFileInfo(t.home.banco()).size();
    EXPECT_THROW(GravaCsvPainel(PainelVaf(), t.home.banco()), OrbelError);
    EXPECT_EQ(QFileInfo(t.home.banco()).size(), tamanho);
}
