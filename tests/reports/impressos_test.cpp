/*
 * Golden and targeted tests of the declaration sheets built by MontaImpresso. The Impressos
 * fixture creates hand-made declarations with cria, loads one with carrega and lays out a printout
 * at the fixed moment kMomento. linhas turns the pages into a text dump grouped by printed line,
 * and compara checks that dump against a stored file or rewrites the file. The other tests pick
 * single lines with linhaCom and check which values are printed or left blank, and which inputs
 * make the layout throw OrbelError.
 */
#include "data/executasql.h"
#include "reports/engine/pintarelatorio.h"
#include "reports/impressos/impressos.h"
#include "shell/orbelerror.h"
#include "support/impressosteste.h"
#include "support/relatoriosteste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

// each case names only the fields of the declaration it needs
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The nine printouts over hand-made declarations of each regime family, as a dump of their lines
// compared with the files of tests/reports/impressos (ORBEL_GOLDEN_UPDATE=1 rewrites them; review the
// diff). ORBEL_IMPRESSOS_PDF=DIR also writes each printout as a PDF file there, to look at.
namespace
{

// Golden files are read from the source tree, not the build folder, so an update rewrites the
// checked-in files.
const QString kPasta = QStringLiteral(ORBEL_SOURCE_DIR "/tests/reports/impressos/");
// A fixed print moment keeps the printed timestamp, such as 02/09/2024 08:30:00 in the history,
// equal to the golden files.
const QDateTime kMomento(QDate(2024, 9, 2), QTime(8, 30));

// One line per printed line: its band, then each text with the millimetre it starts at (right-aligned
// texts with the one they end at, marked ">"); rules as "----" with their span.
QString linhas(const PaginasRelatorio &p)
{
    QString r = QStringLiteral("título \"%1\", %2 página(s)\n").arg(p.titulo).arg(p.quantidade());
    for (int n = 0; n < p.quantidade(); ++n) {
        r += QStringLiteral("página %1\n").arg(n + 1);
        // Items are grouped by their y, so lines come out top to bottom and the pieces within a
        // line keep the order of the items.
        std::map<std::pair<int, int>, QStringList> porLinha; // (y, first item) -> pieces
        std::map<int, int> primeiro;
        int i = 0;
        for (const ItemPagina &item : p.paginas[n]) {
            const int y = item.caixa.y();
            if (!primeiro.count(y))
                primeiro[y] = i;
            QString peca;
            // Coordinates are in tenths of a millimetre, so 125 prints as 12.5.
            const auto mm = [](int d) { return QString::number(d / 10.0, 'f', 1); };
            // right() + 1 gives the exclusive edge, so a rule from 100 to 199 prints as
            // 10.0..20.0. A right-aligned text shows where it ends, which checks a value's column
            // by its right edge.
            if (item.tipo == ItemPagina::Tipo::Regua)
                peca = QStringLiteral("---- %1..%2").arg(mm(item.caixa.left()), mm(item.caixa.right() + 1));
            else if (Qt::Alignment(item.alinhamento) & Qt::AlignRight)
                peca = QStringLiteral("%1>\"%2\"").arg(mm(item.caixa.right() + 1), item.texto);
            else
                peca = QStringLiteral("%1:\"%2\"").arg(mm(item.caixa.left()), item.texto);
            porLinha[{y, primeiro[y]}] << peca;
            // The band name goes first only once per line, taken from the line's first item.
            if (porLinha[{y, primeiro[y]}].size() == 1)
                porLinha[{y, primeiro[y]}].prepend(p.bandas.value(item.banda));
            ++i;
        }
        // Each line is its band padded to 14 characters, then the pieces joined by spaces.
        for (const auto &[chave, pecas] : porLinha)
            r += QStringLiteral("  %1 %2\n").arg(pecas.first().leftJustified(14), pecas.mid(1).join(u' '));
    }
    return r;
}

void compara(const QString &nome, const QString &atual)
{
    QFile f(kPasta + nome);
    // When set to 1, the actual dump is written instead of compared, and the folder is created
    // when needed.
    if (qEnvironmentVariable("ORBEL_GOLDEN_UPDATE") == QLatin1String("1")) {
        QDir().mkpath(kPasta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(atual.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << "missing " << nome.toStdString() << " (ORBEL_GOLDEN_UPDATE=1)";
    // Compares line by line and reports only the first difference with both lines. When one dump
    // is shorter, the missing line shows as empty.
    const QStringList e = QString::fromUtf8(f.readAll()).split(u'\n'), a = atual.split(u'\n');
    int i = 0;
    while (i < a.size() && i < e.size() && a[i] == e[i])
        ++i;
    if (i < a.size() || i < e.size())
        ADD_FAILURE() << nome.toStdString() << " differs at line " << i + 1
                      << "\n  expected: " << e.value(i).toStdString()
                      << "\n  actual:   " << a.value(i).toStdString();
}

struct Impressos : ImpressosTeste {
    PaginasRelatorio monta(Impresso i) { return MontaImpresso(i, *dm, kMomento); }
    QString texto(Impresso i) { return linhas(monta(i)); }
    void confere(int id, const QString &nome, Impresso i)
    {
        const PaginasRelatorio p = monta(i);
        // Files are named by declaration id and sheet name, for example 1_vaf.txt.
        const QString arquivo = QStringLiteral("%1_%2").arg(id).arg(nome);
        compara(arquivo + QStringLiteral(".txt"), linhas(p));
        if (const QString pdf = qEnvironmentVariable("ORBEL_IMPRESSOS_PDF"); !pdf.isEmpty())
            GravaPdf(p, pdf + u'/' + arquivo + QStringLiteral(".pdf"));
    }
};

// The line of a dump holding `trecho`.
QString linhaCom(const QString &dump, const QString &trecho)
{
    // Returns the first line holding the fragment, or an empty string, so a missing label only
    // fails the contains check that follows.
    for (const QString &l : dump.split(u'\n'))
        if (l.contains(trecho))
            return l;
    return {};
}

} // namespace

// Every printout the print dialog would choose for a declaration of each regime family, and the
// entry and exit tables where the family has them.
TEST(Impressos, GoldenDumpsOfEachRegimeFamily)
{
    Impressos t;
    // Declaration 1 has regime 02, two VAF detail types and two history rows, one of them with an
    // empty origin.
    t.cria({.id = 1,
            .regime = "02",
            .tipo = "0",
            .escrita = "S",
            .tiposVaf = {"03", "05"},
            .origensHistorico = {"0", ""}});
    t.cria({.id = 2, .regime = "04", .tipo = "3", .escrita = "N"});
    t.cria({.id = 3,
            .regime = "53",
            .tipo = "0",
            .escrita = "X",
            .semLinha = {"DEC_ENTEXTERIOR"},
            .origensHistorico = {"1"}});
    t.cria({.id = 4,
            .regime = "58",
            .tipo = "3",
            .detalhesSN = {"DEC_DET_AMBULANTES"},
            .tiposVaf = {"01", "02"}});
    t.cria({.id = 5,
            .regime = "59",
            .tipo = "1",
            .detalhesSN = {"DEC_DET_MERCADORIA_RURAL", "DEC_DET_SERVICO_TRANSPORTE"},
            .nulos = true});
    // the other taxpayer type of each family, for the sheets whose blanks depend on it
    t.cria({.id = 6, .regime = "03", .tipo = "3"});
    t.cria({.id = 7, .regime = "06", .tipo = "0"});
    t.cria({.id = 8, .regime = "52", .tipo = "3"});
    t.cria({.id = 9, .regime = "59", .tipo = "0"});

    // Each case lists the sheets laid out for one declaration, with the file-name suffix each
    // sheet is stored under.
    const struct {
        int id;
        QVector<std::pair<const char *, Impresso>> impressos;
    } casos[] = {
        {1,
         {{"vaf", Impresso::Vaf},
          {"damef", Impresso::DamefDebCred},
          {"entradas", Impresso::DamefEntradas},
          {"saidas", Impresso::DamefSaidas},
          {"detalhes", Impresso::VafOutrasEntradasSN},
          {"historico", Impresso::Historico}}},
        {2,
         {{"vaf", Impresso::Vaf},
          {"damef", Impresso::DamefDebCred},
          {"simplificada", Impresso::DamefSimplificada},
          {"detalhes", Impresso::VafOutrasEntradasSN},
          {"historico", Impresso::Historico}}},
        {3,
         {{"vaf", Impresso::Vaf},
          {"damef", Impresso::DamefDebCred},
          {"simplificada", Impresso::DamefSimplificada},
          {"entradas", Impresso::DamefEntradas},
          {"saidas", Impresso::DamefSaidas}}},
        {4,
         {{"vaf", Impresso::VafSN},
          {"simplificada", Impresso::DamefSimplificada},
          {"detalhes", Impresso::VafOutrasEntradas},
          {"historico", Impresso::Historico}}},
        {5, {{"vaf", Impresso::VafSN}, {"detalhes", Impresso::VafOutrasEntradas}}},
        {6, {{"vaf", Impresso::Vaf}}},
        {7, {{"vaf", Impresso::Vaf}}},
        {8, {{"vaf", Impresso::Vaf}}},
        {9, {{"vaf", Impresso::VafSN}}},
    };
    // carrega switches the loaded declaration before its sheets are laid out, and each sheet goes
    // to its own golden file.
    for (const auto &c : casos) {
        t.carrega(c.id);
        for (const auto &[nome, impresso] : c.impressos)
            t.confere(c.id, QLatin1String(nome), impresso);
    }
}

TEST(Impressos, VafBlanksExclusionsByTaxpayerTypeAndLeavesOperationsOutForRegimes52To55)
{
    Impressos t;
    // Regime 51 with type "0" and regime 55 with type "3" show which exclusion rows carry values;
    // only the first prints the operations total.
    t.cria({.id = 1, .regime = "51", .tipo = "0"});
    t.cria({.id = 2, .regime = "55", .tipo = "3", .semLinha = {"DEC_ENTEXTERIOR"}});
    t.carrega(1);
    QString vaf = t.texto(Impresso::Vaf);
    // type "0": only the two transport rows and the last three show values
    EXPECT_FALSE(linhaCom(vaf, "Parcela ICMS retida").contains(u'>'));
    EXPECT_FALSE(linhaCom(vaf, "Outras:").contains(u'>'));
    EXPECT_TRUE(linhaCom(vaf, "Subcontratação").contains(u'>'));
    EXPECT_TRUE(linhaCom(vaf, "Transp. iniciados").contains(u'>'));
    EXPECT_TRUE(linhaCom(vaf, "Extraordinárias:").contains(u'>'));
    EXPECT_TRUE(vaf.contains("Total Operações"));
    EXPECT_TRUE(vaf.contains("ESTOQUE DE MERCADORIAS E PRODUTOS"));

    t.carrega(2);
    vaf = t.texto(Impresso::Vaf);
    EXPECT_TRUE(linhaCom(vaf, "Parcela ICMS retida").contains(u'>'));
    EXPECT_FALSE(linhaCom(vaf, "Subcontratação").contains(u'>'));
    EXPECT_FALSE(linhaCom(vaf, "Transp. iniciados").contains(u'>'));
    EXPECT_FALSE(vaf.contains("Total Operações"));
    EXPECT_TRUE(vaf.contains("ESTOQUE DE MERCADORIAS E PRODUTOS"));

    // a regime that is no number stops the sheet with a message rather than a guess
    ExecutaSql(t.dm->MainConnection(), "UPDATE DECLARACOES SET REG_CODIGO = 'X1' WHERE DEC_ID = 2");
    t.carrega(2);
    EXPECT_THROW(t.monta(Impresso::Vaf), OrbelError);
}

TEST(Impressos, OperationTotalsAreEmptyWhenATableHasNoRow)
{
    Impressos t;
    t.cria({.id = 1, .regime = "02", .tipo = "1", .semLinha = {"DEC_ENTEXTERIOR"}});
    t.carrega(1);
    const QString vaf = t.texto(Impresso::Vaf);
    // purchases add the foreign entries: null, printed empty rather than 0; transfers do not read them
    const QString compras = linhaCom(vaf, "Compras/Vendas:");
    // A single right-aligned text on the purchases line: the sum that takes in the missing foreign
    // entries is left blank.
    EXPECT_EQ(compras.count(u'>'), 1);
    EXPECT_EQ(linhaCom(vaf, "Transferências:").count(u'>'), 2);
    // the total reads null as 0
    EXPECT_EQ(linhaCom(vaf, "Total:").count(u'>'), 2);
    EXPECT_FALSE(vaf.contains("\"0\""));
}

TEST(Impressos, VafOfTheSimplesNacionalRegimesDropsTheExclusionsOfMicroenterprises)
{
    Impressos t;
    t.cria({.id = 1, .regime = "58", .tipo = "3"});
    t.cria({.id = 2, .regime = "59", .tipo = "1"});
    // Taxpayer type "X" is not a number, so building the sheet must fail with an error that names
    // the taxpayer type.
    t.cria({.id = 3, .regime = "58", .tipo = "X"});
    t.carrega(1);
    EXPECT_FALSE(t.texto(Impresso::VafSN).contains("EXCLUSÕES"));
    t.carrega(2);
    EXPECT_TRUE(t.texto(Impresso::VafSN).contains("Transp. iniciados em outros países / UF / Municipal:"));
    t.carrega(3);
    try {
        t.monta(Impresso::VafSN);
        FAIL() << "a type that is no number was printed";
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().contains("tipo de contribuinte")) << e.what();
    }
}

TEST(Impressos, ALongSectionGoesOnOnTheNextPageUnderThePageHeader)
{
    Impressos t;
    // Seventy rows from one source are enough to overflow the first page.
    t.cria({.id = 1, .regime = "59", .tipo = "1", .detalhesSN = {"DEC_DET_PRODUCAO_RURAL"}, .linhasSN = 70});
    t.carrega(1);
    const PaginasRelatorio p = t.monta(Impresso::VafOutrasEntradas);
    ASSERT_EQ(p.quantidade(), 2) << linhas(p).toStdString();
    const QString d = linhas(p);
    EXPECT_EQ(d.count("Secretaria de Estado da Fazenda de Vesperia"), 2);
    EXPECT_EQ(d.count("VAF - DETALHAMENTO DE OUTRAS ENTRADAS"), 1); // the title band, once
    EXPECT_TRUE(d.contains("\"Página 2 de 2\""));
    // every row printed once, the last ones on page 2, and the totals after them
    EXPECT_EQ(d.count(QRegularExpression("10\\.0:\"(002|999)\"")), 70);
    // The totals come after the page-2 marker, so they follow the last rows.
    EXPECT_GT(d.indexOf("Totalização:"), d.indexOf("página 2"));
}

TEST(Impressos, OtherEntriesBySourcePrintOnceWithSectionAndGrandTotals)
{
    Impressos t;
    // two VAF detail rows used to repeat everything twice and double the totals
    t.cria({.id = 1,
            .regime = "58",
            .tipo = "1",
            .detalhesSN = {"DEC_DET_AMBULANTES"},
            .tiposVaf = {"01", "02"}});
    t.carrega(1);
    const QString d = t.texto(Impresso::VafOutrasEntradas);
    EXPECT_EQ(d.count("Contribuinte:"), 1);
    EXPECT_EQ(d.count("Revendedores Ambulantes"), 1);
    EXPECT_FALSE(d.contains("Produção Rural"));
    const QStringList totais = d.split(u'\n').filter("Totalização:");
    ASSERT_EQ(totais.size(), 2);
    // The value is the last quoted text on the line. Both totals must match each other and must
    // not be "00".
    const auto valor = [](const QString &l) { return l.section(u'"', -2, -2); };
    EXPECT_EQ(valor(totais[0]), valor(totais[1]));
    EXPECT_NE(valor(totais[0]), "00");
}

TEST(Impressos, VafDetailsByTypeKeepAllEightTotalsAndSumComputedValueForType05)
{
    Impressos t;
    t.cria({.id = 1, .regime = "02", .tipo = "1", .tiposVaf = {"03", "05"}});
    t.carrega(1);
    const QString d = t.texto(Impresso::VafOutrasEntradasSN);
    EXPECT_TRUE(d.contains("\"TRANSPORTE TOMADO\""));
    EXPECT_TRUE(d.contains("\"PRESTAÇÃO SERVIÇO TRANSPORTE RODOVIÁRIO\""));
    EXPECT_FALSE(d.contains("\"COOPERATIVAS\""));
    // All eight totals print whatever types are present: Cooperativas has no rows and still shows
    // "00".
    EXPECT_EQ(d.count("\"Total"), 8);
    EXPECT_TRUE(linhaCom(d, "Total de Cooperativas: ").contains("\"00\""));
    // VALOR is 0 in every row: "---" in the lines, "00" in the type 03 total; type 05 sums its
    // computed value, which is not 0
    EXPECT_TRUE(d.contains(">\"---\""));
    EXPECT_TRUE(linhaCom(d, "Total de Transporte Tomado: ").contains("\"00\""));
    EXPECT_FALSE(linhaCom(d, "Total de Serviço de Transporte Rodoviário: ").contains("\"00\""));
    // the per-type sets are closed again
    EXPECT_FALSE(t.dm->cdsVafDetTransporteTomado.active());
}

TEST(Impressos, CompleteDamefChoosesResultsOrExpensesByBookkeeping)
{
    Impressos t;
    // Bookkeeping "S" prints the results statement, "N" the operational expenses and a blank
    // neither; the exclusions total prints in every case.
    t.cria({.id = 1, .regime = "01", .escrita = "S"});
    t.cria({.id = 2, .regime = "01", .escrita = "N"});
    t.cria({.id = 3, .regime = "01", .escrita = " "});
    const char *resultado = "DEMONSTRAÇÃO DO RESULTADO OPERACIONAL (R$)",
               *despesas = "DESPESAS OPERACIONAIS (R$)";
    t.carrega(1);
    QString d = t.texto(Impresso::DamefDebCred);
    EXPECT_TRUE(d.contains(resultado));
    EXPECT_TRUE(d.contains("Outras depesas operacionais:"));
    EXPECT_FALSE(d.contains(despesas));
    t.carrega(2);
    d = t.texto(Impresso::DamefDebCred);
    EXPECT_FALSE(d.contains(resultado));
    EXPECT_TRUE(d.contains(despesas));
    t.carrega(3);
    d = t.texto(Impresso::DamefDebCred);
    EXPECT_FALSE(d.contains(resultado));
    EXPECT_FALSE(d.contains(despesas));
    EXPECT_TRUE(d.contains("TOTAL DE EXCLUSÕES (R$)"));
}

TEST(Impressos, HistoryNewestFirstWithItsOwnHeader)
{
    Impressos t;
    // The base year in the history header comes from the ANOEXERCICIO parameter.
    t.dm->GravaParametro("ANOEXERCICIO", "2023");
    t.cria({.id = 1, .origensHistorico = {"0", ""}});
    t.cria({.id = 2});
    t.carrega(1);
    const QString h = t.texto(Impresso::Historico);
    EXPECT_TRUE(h.contains("Impresso: 02/09/2024 08:30:00"));
    EXPECT_TRUE(h.contains("Histórico de transmissões realizadas"));
    EXPECT_TRUE(h.contains("Ano Base 2023"));
    ASSERT_LT(h.indexOf("Disquete"), h.indexOf("Internet")); // the later delivery has HIST_ORIGEM empty
    // Deliveries print newest first, so 02/03/2024 comes before 01/03/2024.
    EXPECT_LT(h.indexOf("02/03/2024"), h.indexOf("01/03/2024"));
    t.carrega(2);
    const QString vazio = t.texto(Impresso::Historico);
    // A declaration with no history still prints the Razão social line, but no Exercício line.
    EXPECT_TRUE(vazio.contains("Razão social:"));
    EXPECT_FALSE(vazio.contains("Exercício:"));
}

TEST(Impressos, NothingIsPrintedWithoutADeclaration)
{
    Impressos t;
    // Id 7 was never created, so laying out with the empty set must throw instead of printing
    // blanks.
    t.carrega(7); // no such declaration: the set is open and empty
    EXPECT_THROW(t.monta(Impresso::Vaf), OrbelError);
}
