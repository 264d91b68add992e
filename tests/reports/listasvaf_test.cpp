/*
 * Tests VAF report items 8, 10, 15 and 16 through the window model ConfiguracaoRelatorios and also
 * by running each item's operation directly. The Vaf fixture builds that model over the test
 * database. csv() empties the day folder, chooses item, mode, municipality and index with CSV
 * export on, runs gera and returns the file names left behind. golden() compares one of those
 * files with its stored copy. paginas() runs the item straight into the shared SaidaPdf and dumps
 * only the pages that call added, so earlier generations in the same test do not leak into the
 * text compared.
 */
#include "reports/configuracaorelatorios.h"
#include "reports/exportacsv.h"
#include "reports/saidapdf.h"
#include "reports/tabelarelatorios.h"
#include "shell/orbelerror.h"
#include "support/arquivosgolden.h"
#include "support/relatoriosvafteste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Items 8, 10, 15 and 16 on the home of VAF edge cases: the CSV files and the pages of every mode
// each item allows are compared with the files of tests/reports/golden/vaf, whose totals are the
// ones worked out by hand beside the rows (support/relatoriosvafteste.cpp).
namespace
{

// One fixed day names the report folder and the print moment, so file names and page headers stay
// the same from run to run.
const QDate kDia(2024, 9, 2);

// Members are built in declaration order, so contexto and saida exist before config binds to them;
// *dm comes from the base, which is built first of all.
struct Vaf : RelatoriosVafTeste {
    TContextoRelatorio contexto;
    SaidaPdf saida;
    ConfiguracaoRelatorios config{*dm, ui, &saida, contexto};

    Vaf() : RelatoriosVafTeste(true)
    {
        // the municipality "000" came after the data module read its list
        dm->cdsMunicipios.close();
        dm->cdsMunicipios.open(dm->MainConnection());
        // cria and mostra run after the reopen, so what they read from cdsMunicipios already holds
        // the extra row.
        config.cria();
        config.mostra();
        // A fixed print moment keeps the date and time printed on the pages equal to the golden
        // text.
        config.setMomentoImpressao(QDateTime(kDia, QTime(8, 30)));
    }

    QDir dia() const { return QDir(PastaRelatoriosDoDia(kDia)); }

    // The window's generation into CSV files: the names the day folder holds afterwards.
    QStringList csv(int item, int modo, int indice = 0, const QString &municipio = "001")
    {
        // Emptying the folder first makes the listing below hold only this generation's files.
        dia().removeRecursively();
        config.escolheRelatorio(item);
        config.escolheModo(modo);
        // The municipality is chosen by its position in ListaCodigos; a code missing from the list
        // gives indexOf -1.
        config.escolheMunicipio(int(config.ListaCodigos().indexOf(municipio)));
        config.escolheIndice(indice);
        config.marcaGeraArquivoExcel(true);
        config.gera(kDia);
        // Sorting by name makes the expected lists order-exact.
        return dia().entryList(QDir::Files, QDir::Name);
    }

    // The pages of each statement of an item, for one municipality or ("0") all of them together.
    QString paginas(int item, const QString &municipio, QChar indice = u'P')
    {
        // saida keeps every report printed so far; antes marks where this call's pages begin.
        const qsizetype antes = saida.relatorios().size();
        contexto.CodigoMunicipio = municipio;
        // "0" gets a fixed title for all municipalities; any other code takes the name at the same
        // position as its code.
        contexto.NomeMunicipio = municipio == "0"
                                     ? QStringLiteral("Todos os Municípios")
                                     : config.nomesMunicipios()[config.ListaCodigos().indexOf(municipio)];
        contexto.Indice = indice;
        // Index 'D' uses 2024-06-30 as its limit, any other letter 2024-03-15.
        contexto.DataLimite = indice == u'D' ? QDate(2024, 6, 30) : QDate(2024, 3, 15);
        ExecucaoRelatorio exec{*dm, ui, contexto};
        exec.saida = &saida;
        exec.momento = QDateTime(kDia, QTime(8, 30));
        // The item runs without the window, so only pages are produced here and the day folder is
        // left as it is.
        TabelaRelatorios::Operacao(item, false)(exec);
        QString texto;
        for (qsizetype i = antes; i < saida.relatorios().size(); ++i)
            texto += Despejo(saida.relatorios()[i]);
        return texto;
    }

    // prefixo keeps apart the goldens of runs that write files under the same name, such as the P
    // and D runs of item 10.
    void golden(const QString &arquivo, const QString &prefixo = {})
    {
        QFile f(dia().filePath(arquivo));
        // An ASSERT inside this helper returns only from golden; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        ComparaGolden("vaf/" + prefixo + arquivo, f.readAll());
    }
};

// Short names for the three municipality modes used by the tests below.
constexpr int Agrupados = ConfiguracaoRelatorios::Agrupados, Separados = ConfiguracaoRelatorios::Separados,
              Apenas = ConfiguracaoRelatorios::ApenasMunicipio;

} // namespace

TEST(VafReports, CnaeGroupsOfOneMunicipality)
{
    Vaf v;
    for (const QString m : {"001", "003"}) {
        EXPECT_EQ(v.csv(8, Apenas, 0, m), QStringList{m + "_VAF_Por_CNAEF.csv"});
        v.golden(m + "_VAF_Por_CNAEF.csv");
        ComparaGolden("vaf/" + m + "_VAF_Por_CNAEF.paginas.txt", v.paginas(8, m).toUtf8());
    }
    // value(0) yields an empty string when no message was recorded, so a missing message fails the
    // comparison rather than crashing.
    EXPECT_EQ(v.ui.aguardes().value(0),
              QString("  Gerando relatório de ALVORADA DO NORTE. Por favor aguarde.  "));
}

TEST(VafReports, OwnVafThreeStatementsForOneForAllAndWalkingEach)
{
    Vaf v;
    const QStringList tres{"_VAF_A_Proprio.csv", "_VAF_A_Proprio_2.csv", "_VAF_A_Proprio_3.csv"};
    for (const int indice : {0, 1}) {
        // Index 0 is stored under "P_" goldens and index 1 under "D_".
        const QString letra = indice ? "D_" : "P_";
        EXPECT_EQ(v.csv(10, Apenas, indice),
                  QStringList({"001" + tres[0], "001" + tres[1], "001" + tres[2]}));
        for (const QString &t : tres)
            v.golden("001" + t, letra);
        ComparaGolden("vaf/" + letra + "001_VAF_A_Proprio.paginas.txt",
                      v.paginas(10, "001", indice ? u'D' : u'P').toUtf8());
    }
    // The first three messages come from the index 0 run: one per statement, in the order the
    // files are written.
    EXPECT_EQ(
        v.ui.aguardes().mid(0, 3),
        QStringList({"  Gerando relatório VAF-A Por Contribuinte de ALVORADA DO NORTE. Por favor aguarde.  ",
                     "  Gerando relatório VAF-A Por Contribuinte - 1 - SN de ALVORADA DO NORTE. Por favor "
                     "aguarde.  ",
                     "  Gerando relatório VAF-A Por Contribuinte - 2 - SN de ALVORADA DO NORTE. Por favor "
                     "aguarde.  "}));

    // Clearing the recorded messages makes value(0) below belong to the Agrupados run.
    v.ui.limpa();
    EXPECT_EQ(v.csv(10, Agrupados), QStringList({"0" + tres[0], "0" + tres[1], "0" + tres[2]}));
    EXPECT_EQ(v.ui.aguardes().value(0),
              QString("  Gerando relatório VAF-A Por Contribuinte de TODOS OS MUNICÍPIOS."));
    for (const QString &t : tres)
        v.golden("0" + t);
    ComparaGolden("vaf/0_VAF_A_Proprio.paginas.txt", v.paginas(10, "0").toUtf8());
    // The grouped files are kept to check that the "000" files of the walk hold exactly the same
    // bytes.
    QByteArray todos[3];
    for (int i = 0; i < 3; ++i) {
        QFile f(v.dia().filePath("0" + tres[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        todos[i] = f.readAll();
    }

    // the walk: three files per municipality; "000" reads as 0 and takes every municipality
    const QStringList arquivos = v.csv(10, Separados);
    // Three files for each code in ListaCodigos, "000" included.
    EXPECT_EQ(arquivos.size(), 3 * v.config.ListaCodigos().size());
    for (int i = 0; i < 3; ++i) {
        QFile f(v.dia().filePath("000" + tres[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), todos[i]) << tres[i].toStdString();
    }
    QFile vazio(v.dia().filePath("050" + tres[0]));
    ASSERT_TRUE(vazio.open(QIODevice::ReadOnly));
    EXPECT_EQ(vazio.readAll(), // a municipality without rows: the header line alone
              "MUNIC_CODIGO;MUNIC_NOME;DEC_IE;DEC_NOME;DEC_PRIM_ENTREGA;SAIDAS_VAF;ENTRADAS_VAF;"
              "OUTRAS_ENTRADAS_VAF;TOTAL_ENTRADAS_VAF;TOTAL_GERAL_VAF;DEC_SITUACAO;ESTOQUE_ATUAL;ESTOQUE_"
              "ANTERIOR;\r\n");

    // the first statement failing (a folder stands where its file goes) leaves the other two out
    v.dia().removeRecursively();
    // A directory with the first statement's file name makes writing that file fail.
    v.dia().mkpath("001" + tres[0]);
    // The choices are set directly instead of through csv(), which would delete the blocking
    // directory.
    v.config.escolheModo(Apenas);
    v.config.escolheMunicipio(0);
    v.config.marcaGeraArquivoExcel(true);
    EXPECT_THROW(v.config.gera(kDia), OrbelError);
    // Only files are listed, so the blocking directory is not counted; the empty list shows no
    // statement was written.
    EXPECT_EQ(v.dia().entryList(QDir::Files), QStringList());
    // The wait message is cleared even though gera threw.
    EXPECT_TRUE(v.ui.aguardeAtual().isEmpty());
}

TEST(VafReports, ComparisonAndSimeiForOneAndForAll)
{
    Vaf v;
    EXPECT_EQ(v.csv(15, Apenas), QStringList{"001_Dec_Comparativo_VAF.csv"});
    v.golden("001_Dec_Comparativo_VAF.csv");
    ComparaGolden("vaf/001_Dec_Comparativo_VAF.paginas.txt", v.paginas(15, "001").toUtf8());
    EXPECT_EQ(v.csv(15, Agrupados), QStringList{"0_Dec_Comparativo_VAF.csv"});
    v.golden("0_Dec_Comparativo_VAF.csv");
    ComparaGolden("vaf/0_Dec_Comparativo_VAF.paginas.txt", v.paginas(15, "0").toUtf8());

    // Clearing the messages makes the contains check below look only at item 16's runs.
    v.ui.limpa();
    EXPECT_EQ(v.csv(16, Apenas), QStringList{"001_VAF_SIMEI.csv"});
    v.golden("001_VAF_SIMEI.csv");
    // The one-municipality SIMEI pages use the definitive index and its limit of 2024-06-30.
    ComparaGolden("vaf/001_VAF_SIMEI.paginas.txt", v.paginas(16, "001", u'D').toUtf8());
    EXPECT_EQ(v.csv(16, Agrupados), QStringList{"0_VAF_SIMEI.csv"});
    v.golden("0_VAF_SIMEI.csv");
    ComparaGolden("vaf/0_VAF_SIMEI.paginas.txt", v.paginas(16, "0").toUtf8());
    EXPECT_TRUE(v.ui.aguardes().contains(
        QString("  Gerando relatório VAF SIMEI por Contribuinte de TODOS OS MUNICÍPIOS. \n\rEste processo "
                "poderá ser um pouco mais lento, por favor aguarde.  ")));
}
