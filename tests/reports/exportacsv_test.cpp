/*
 * Tests the CSV export. Rows from a cursor are written into a per-day folder under home's
 * Relatórios, with a header of column names and ';' after every cell, including the last. Lines
 * end with CRLF, decimals use a comma, and each accented letter is one byte. The Exportacao
 * fixture fixes that folder for kDia and reads files back from it. The tests cover replacing a
 * file written again under the same name, refusing an empty result or a set still under edit, an
 * error naming the path when the file can't be written, and the quoting of cells.
 */
#include "data/tdmprincipal.h"
#include "reports/cursorcamposdeclarados.h"
#include "reports/engine/cursorrelatorio.h"
#include "reports/exportacsv.h"
#include "shell/orbelerror.h"
#include "support/relatoriosteste.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// This is the fixed export day; pasta() spells out its folder as 20240305, so the two must change
// together.
const QDate kDia(2024, 3, 5);

struct Exportacao : RelatoriosTeste {
    Exportacao() : RelatoriosTeste(false) {}
    QString pasta() const { return home.path() + "/Relatórios/20240305/"; }
    QByteArray le(const QString &nome) const
    {
        QFile f(pasta() + nome);
        // A missing file reads as an empty array, so a header-only file is still told apart from
        // no file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

TEST(CsvExport, HeaderRowsCodePageLineEndsAndReplacement)
{
    Exportacao e;
    QSqlQuery &q = e.dm->SQLRel();
    ASSERT_TRUE(q.exec("SELECT MUNIC_CODIGO, MUNIC_NOME, CAST(NULL AS DATE) AS VAZIA, 1234.5e0 AS VALOR FROM "
                       "MUNICIPIOS WHERE MUNIC_CODIGO IN ('001', '002') ORDER BY MUNIC_CODIGO"));
    CursorConsulta fonte(q);
    fonte.reinicia();
    const QString caminho = ExportaCSV(e.ui, fonte, "teste.csv", true, kDia);
    EXPECT_EQ(caminho, e.pasta() + "teste.csv");
    // The null date becomes an empty cell and the double 1234.5 is written as 1234,5. The accented
    // letter takes a single byte, not a UTF-8 pair.
    EXPECT_EQ(e.le("teste.csv"), QByteArray("MUNIC_CODIGO;MUNIC_NOME;VAZIA;VALOR;\r\n"
                                            "001;ALVORADA DO NORTE;;1234,5;\r\n"
                                            "002;BARRA DE S\xC3O FRANCISCO;;1234,5;\r\n"));
    ASSERT_EQ(e.ui.mensagens().size(), 1);
    EXPECT_EQ(e.ui.mensagens()[0].texto,
              "Relatório exportado com sucesso!\r\nFoi criado o arquivo " + e.pasta() + "teste.csv.");

    // the same name again the same day replaces the file; no message without notify
    q.finish();
    ASSERT_TRUE(q.exec("SELECT MUNIC_CODIGO FROM MUNICIPIOS WHERE MUNIC_CODIGO = '003'"));
    CursorConsulta outra(q);
    outra.reinicia();
    ExportaCSV(e.ui, outra, "teste.csv", false, kDia);
    EXPECT_EQ(e.le("teste.csv"), QByteArray("MUNIC_CODIGO;\r\n003;\r\n"));
    // Still one message, because notify false suppresses the success notice.
    EXPECT_EQ(e.ui.mensagens().size(), 1);
}

TEST(CsvExport, NoRowsRefusedWithNoticeHeaderAloneWithout)
{
    Exportacao e;
    QSqlQuery &q = e.dm->SQLRel();
    ASSERT_TRUE(q.exec("SELECT MUNIC_CODIGO FROM MUNICIPIOS WHERE 1=2"));
    CursorConsulta fonte(q);
    fonte.reinicia();
    // An empty result with notify true returns an empty path, shows an error and creates neither
    // file nor folder.
    EXPECT_TRUE(ExportaCSV(e.ui, fonte, "vazio.csv", true, kDia).isEmpty());
    ASSERT_EQ(e.ui.mensagens().size(), 1);
    EXPECT_EQ(e.ui.mensagens()[0].titulo, QString("Falha na Exportação"));
    EXPECT_EQ(e.ui.mensagens()[0].texto, QString("Não existem dados para serem exportados."));
    EXPECT_EQ(e.ui.mensagens()[0].icone, UserInterface::Icone::Erro);
    EXPECT_FALSE(QDir(e.pasta()).exists()); // no file, no folder

    // Without notify, the same empty source yields a file holding only the header line.
    ExportaCSV(e.ui, fonte, "vazio.csv", false, kDia);
    EXPECT_EQ(e.le("vazio.csv"), QByteArray("MUNIC_CODIGO;\r\n"));
}

TEST(CsvExport, SetUnderEditIsRefusedAndUnwritableFileNamesItself)
{
    Exportacao e;
    ClientDataSet cds("cdsTeste");
    cds.setCommandText("SELECT MUNIC_CODIGO FROM MUNICIPIOS WHERE MUNIC_CODIGO = '001'");
    cds.open(e.dm->MainConnection());
    CursorClientDataSet linhas(cds);
    // Wraps the data set's cursor with MUNIC_CODIGO declared as a text field of width 3.
    CursorCamposDeclarados fonte(linhas, {{"MUNIC_CODIGO", CampoDeclarado::Texto, 3}});
    fonte.reinicia();
    cds.edit();
    // The last argument reports that the set is under edit, so the export is refused with a
    // message and an empty path.
    EXPECT_TRUE(ExportaCSV(e.ui, fonte, "edicao.csv", true, kDia, cds.emEdicao()).isEmpty());
    EXPECT_EQ(e.ui.mensagens().value(0).texto,
              QString("Para exportar a tabela é necessário terminar a manutenção dos dados antes."));
    // Cancels the edit so that the next export is not refused for the same reason.
    cds.cancel();

    // a folder stands where the file should go
    QDir().mkpath(e.pasta() + "ocupado.csv");
    try {
        ExportaCSV(e.ui, fonte, "ocupado.csv", true, kDia);
        FAIL() << "no error";
    } catch (const OrbelError &erro) {
        // The error message must carry the path in native separators.
        EXPECT_TRUE(erro.message().contains(QDir::toNativeSeparators(e.pasta() + "ocupado.csv")))
            << erro.what();
    }
    EXPECT_EQ(e.ui.mensagens().size(), 1); // no success message
}

TEST(CsvExport, QuotedCellsKeepTheirColumns)
{
    const QTemporaryDir pasta;
    // Cells with ';', a quote or a line break are quoted, and inner quotes are doubled. A CRLF
    // inside a quoted cell stays in the cell instead of ending the row. A header name with ';' is
    // quoted the same way.
    CursorMemoria linhas({"A", "B;C"},
                         {{QString("BETA; \"INDÚSTRIA\""), 1.5}, {QString("linha\r\nquebrada"), 2}});
    linhas.reinicia();
    GravaArquivoCsv(linhas, pasta.filePath("a.csv"), true);
    QFile f(pasta.filePath("a.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        f.readAll(),
        QByteArray("A;\"B;C\";\r\n\"BETA; \"\"IND\xDASTRIA\"\"\";1,5;\r\n\"linha\r\nquebrada\";2;\r\n"));
}
