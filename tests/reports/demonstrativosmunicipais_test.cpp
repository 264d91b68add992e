/*
 * Tests the index statement (item 9) and the municipal VAF statements (items 11 to 14) against
 * golden files. The fixture builds a PedidoGeracao for each item, mode, index and optional
 * municipality, with a fixed day, and calls GeraRelatorios. It then reads the CSVs written to that
 * day's report folder, or parses the text dump of the last PDF report. A busy notice and the
 * clerk's messages are read from the fixture's ui, which is cleared before each run.
 */
#include "data/executasql.h"
#include "reports/exportacsv.h"
#include "reports/geracaorelatorio.h"
#include "reports/saidapdf.h"
#include "support/arquivosgolden.h"
#include "support/relatoriosvafteste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

// The index and municipal VAF statements (items 9 and 11 to 14) on the home of VAF edge cases, in every
// mode and for both index types: CSV bytes and page texts against tests/reports/golden/vaf, and the sums
// worked out by hand beside the home's rows (tests/support/relatoriosvafteste.cpp).
namespace
{

// A fixed day, so the day's report folder and the stamped times are the same on every run and the
// golden files stay valid.
const QDate kDia(2024, 9, 2);
const QStringList kMunicipios{"001", "002", "003", "004"};

struct Demonstrativos : RelatoriosVafTeste {
    TContextoRelatorio contexto;
    SaidaPdf saida;

    // With csv set the report is exported as CSV; otherwise it goes only to the in-memory PDF
    // output. That output keeps every report, so checks read the last one.
    ResultadoGeracao gera(int item, ModoMunicipios modo, QChar indice, const QString &municipio = {},
                          bool csv = true)
    {
        PedidoGeracao p;
        p.item = item;
        p.modo = modo;
        p.indice = indice;
        if (!municipio.isEmpty()) {
            p.codigoMunicipio = municipio;
            QSqlQuery q = ExecutaSql(dm->MainConnection(),
                                     "SELECT MUNIC_NOME FROM MUNICIPIOS WHERE MUNIC_CODIGO = ?", {municipio});
            // An unknown code leaves the name empty rather than failing here.
            p.nomeMunicipio = q.next() ? q.value(0).toString() : QString();
        }
        p.csv = csv;
        p.saida = &saida;
        p.dia = kDia;
        p.momento = QDateTime(kDia, QTime(8, 30));
        // Clearing the ui makes its texts and notices belong to this run only.
        ui.limpa();
        return GeraRelatorios(*dm, ui, contexto, p);
    }
    QStringList arquivos() const { return QDir(PastaRelatoriosDoDia(kDia)).entryList(QDir::Files); }
    QByteArray arquivo(const QString &nome) const
    {
        QFile f(PastaRelatoriosDoDia(kDia) + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void limpaPasta() const { QDir(PastaRelatoriosDoDia(kDia)).removeRecursively(); }
    // The texts a band printed in the last report, in order ("sumario", "rodape_...").
    QStringList textos(const QString &banda) const
    {
        QStringList r;
        // A dump line is two blanks, the band name, "texto" and the quoted text. Empty texts are
        // dropped, so a list holds only what was actually printed.
        static const QRegularExpression linha(QStringLiteral("^  (\\S+) texto .* \"(.*)\"$"));
        for (const QString &l : Despejo(saida.relatorios().last()).split(u'\n')) {
            const auto m = linha.match(l);
            if (m.hasMatch() && m.captured(1) == banda && !m.captured(2).isEmpty())
                r << m.captured(2);
        }
        return r;
    }
};

// Golden files are kept in one folder per index type, P or D.
QString golden(QChar indice, const QString &nome)
{
    return QStringLiteral("vaf/%1/%2").arg(indice, nome);
}

} // namespace

TEST(MunicipalStatements, OneMunicipalityFileAndPagesForEachIndex)
{
    Demonstrativos t;
    for (const int item : {9, 11, 12, 13, 14})
        for (const QChar indice : {u'P', u'D'})
            for (const QString &municipio : kMunicipios) {
                SCOPED_TRACE(
                    QStringLiteral("item %1 %2 %3").arg(item).arg(indice).arg(municipio).toStdString());
                t.limpaPasta();
                // A refused run must tell the clerk and write no file. Otherwise exactly one CSV
                // is written and compared byte for byte.
                if (t.gera(item, ModoMunicipios::ApenasMunicipio, indice, municipio) ==
                    ResultadoGeracao::Recusada) {
                    // no row of that index for the municipality: the clerk is told, nothing is written
                    EXPECT_TRUE(t.ui.textos().join(" ").contains("Não existem dados para serem exportados."));
                    EXPECT_TRUE(t.arquivos().isEmpty());
                } else {
                    ASSERT_EQ(t.arquivos().size(), 1);
                    ComparaGolden(golden(indice, t.arquivos()[0]), t.arquivo(t.arquivos()[0]));
                }
                // The same report again without CSV, so its page dump is compared to the page
                // golden.
                t.gera(item, ModoMunicipios::ApenasMunicipio, indice, municipio, false);
                ComparaGolden(golden(indice, QStringLiteral("%1_%2.paginas.txt").arg(municipio).arg(item)),
                              Despejo(t.saida.relatorios().last()).toUtf8());
            }
}

TEST(MunicipalStatements, WalksWriteEachMunicipalityAndTheIndexOnce)
{
    Demonstrativos t;
    // The walk must write one file for each row of the municipality data set, not only for the
    // four seeded codes.
    const int municipios = t.dm->cdsMunicipios.recordCount();
    for (const QChar indice : {u'P', u'D'}) {
        SCOPED_TRACE(QString(indice).toStdString());
        for (const int item : {11, 12, 13, 14}) {
            t.limpaPasta();
            t.gera(item, ModoMunicipios::Separados, indice);
            const QStringList escritos = t.arquivos();
            EXPECT_EQ(escritos.size(), municipios) << item;
            // the walk's file of a municipality is the one-municipality file, or the header alone
            for (const QString &nome : escritos) {
                const QByteArray bytes = t.arquivo(nome);
                // A municipality with rows gets the same bytes as its one-municipality file. Any
                // other file holds only the header, so it has one line break.
                if (kMunicipios.contains(nome.left(3)) && bytes.count('\n') > 1)
                    ComparaGolden(golden(indice, nome), bytes);
                else
                    EXPECT_EQ(bytes.count('\n'), 1) << nome.toStdString();
            }
        }

        // one file for every municipality, after the notice stayed up for a while
        t.limpaPasta();
        QElapsedTimer relogio;
        relogio.start();
        t.gera(9, ModoMunicipios::Separados, indice);
        // Item 9 for every municipality writes one file. The elapsed time checks that the busy
        // notice stayed up for at least two seconds.
        EXPECT_GE(relogio.elapsed(), 2000);
        EXPECT_TRUE(t.ui.aguardes().contains(
            "  Gerando relatório de índice referente à TODOS os municípios... aguarde.  "));
        ASSERT_EQ(t.arquivos(), QStringList{"Índice - (TodosMunicipios).csv"});
        ComparaGolden(golden(indice, "Indices_TodosMunicipios.csv"), t.arquivo(t.arquivos()[0]));
        EXPECT_TRUE(t.ui.textos().join(" ").contains("Relatórios exportados com sucesso!"));

        // credits of every municipality in one file
        t.limpaPasta();
        // Agrupados puts the credits of every municipality into one file.
        t.gera(11, ModoMunicipios::Agrupados, indice);
        EXPECT_TRUE(
            t.ui.aguardes().contains("  Gerando relatório VAF-A Crédito Externo de TODOS OS MUNICÍPIOS."));
        ASSERT_EQ(t.arquivos(), QStringList{"0_VAF_A_Credito_Externo.csv"});
        ComparaGolden(golden(indice, t.arquivos()[0]), t.arquivo(t.arquivos()[0]));
    }
}

TEST(MunicipalStatements, SumsWorkedOutByHand)
{
    Demonstrativos t;
    t.gera(11, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    // 003 and 004 are both BELA VISTA and follow each other: one group; sums rounded once
    EXPECT_EQ(t.textos("cabecalho_municipio_declarante"),
              QStringList({"BARRA DE SÃO FRANCISCO", "BELA VISTA", "CACHOEIRA ALTA", "CAMPO DOURADO"}));
    // The group totals 14.500 + 30.001 + 0 + 0 add up to the 44.501 in the summary.
    EXPECT_EQ(t.textos("rodape_municipio_declarante"),
              QStringList({"Total município declarante:", "14.500", "Total município declarante:", "30.001",
                           "Total município declarante:", "0", "Total município declarante:", "0"}));
    EXPECT_EQ(t.textos("sumario"), QStringList({"Total geral: ", "44.501"}));
    const QStringList detalhe = t.textos("detalhe");
    for (const char *cnpj : {"12.345.678/0001-90", "12.345.678/-", "11.222.333/0001-44"})
        EXPECT_TRUE(detalhe.contains(cnpj)) << cnpj;

    // both index types stored: each transfer once, the own credit of the chosen index
    t.gera(12, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    // The parts and the total are not added as shown: 2.700 + 800 = 3.500, yet 3.501 is printed,
    // which fits with rounding the exact sum once. No detail text may start with "000".
    EXPECT_EQ(t.textos("sumario"), QStringList({"Crédito Interno:", "2.700", "800", "3.501",
                                                "Crédito próprio:", "9.000", "3.000", "12.000"}));
    for (const QString &texto : t.textos("detalhe"))
        EXPECT_FALSE(texto.startsWith("000")) << texto.toStdString();
    // With index D the credits change; the same rows give 800 + 300 = 1.100 and 9.500 + 3.100 =
    // 12.600.
    t.gera(12, ModoMunicipios::ApenasMunicipio, u'D', "001", false);
    EXPECT_EQ(t.textos("sumario"), QStringList({"Crédito Interno:", "800", "300", "1.100",
                                                "Crédito próprio:", "9.500", "3.100", "12.600"}));

    t.gera(13, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    // The summary line of item 13 must read 670 + 180 = 870.
    EXPECT_EQ(t.textos("sumario"), QStringList({"Total município declarado", "670", "180", "870"}));

    t.gera(14, ModoMunicipios::ApenasMunicipio, u'P', "004", false);
    EXPECT_EQ(t.textos("detalhe"), QStringList({"BELA VISTA", "100", "251"}));
    EXPECT_EQ(t.textos("sumario"), QStringList({"Totais", "100", "251"}));

    // the index and the debits of one municipality show no busy notice; the others name it
    t.gera(9, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    // Items 9 and 13 for one municipality show no busy notice. Items 12 and 11 name the
    // municipality in theirs.
    EXPECT_TRUE(t.ui.aguardes().isEmpty());
    t.gera(13, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    EXPECT_TRUE(t.ui.aguardes().isEmpty());
    t.gera(12, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    EXPECT_EQ(t.ui.aguardes().value(0), "  Gerando relatório de ALVORADA DO NORTE. Por favor aguarde.  ");
    t.gera(11, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    EXPECT_EQ(t.ui.aguardes().value(0),
              "  Gerando relatório VAF-A Crédito Externo de ALVORADA DO NORTE. Por favor aguarde.  ");

    t.gera(9, ModoMunicipios::ApenasMunicipio, u'P', "001", false);
    // The index is shown with six decimals and money in full currency format.
    EXPECT_TRUE(t.textos("detalhe").contains("0,123457"));
    EXPECT_TRUE(t.textos("detalhe").contains("R$ 1.234.567,89"));
    t.gera(9, ModoMunicipios::ApenasMunicipio, u'P', "002", false);
    // Municipality 002 has a detail shown as "-".
    EXPECT_TRUE(t.textos("detalhe").contains("-"));
}
