/*
 * Exercises the capture of active-taxpayer archives: each test zips fixed-width lines made by
 * LinhaAtivoTeste and runs them through CapturaArquivos with a ScriptedUi standing in for the
 * clerk. It then reads back ATIVOS, the municipality totals, the INI entry for the last file
 * captured and the texts shown. Answers to the replacement question are queued with enfileira
 * before the capture that asks it, and limpa is called first so first() and last() see only that
 * capture's texts. The last test runs the same flow through the built program's capture command,
 * where --yes and exit statuses take the place of queued answers.
 */
#include "capture/capturaarquivos.h"
#include "capture/importaativos.h"
#include "data/tdmprincipal.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/scriptedui.h"
#include "support/arquivosteste.h"
#include "support/banco.h"
#include "support/capturateste.h"
#include "support/temphome.h"

#include "support/executaorbel.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{
// Binds the shared capture fixture to active-taxpayer files: zip writes the lines as an archive in
// the temporary home and returns the path that captura takes.
struct Captura : CapturaTeste {
    QString zip(const QString &nome, const QStringList &linhas)
    {
        const QString z = home.arquivo(nome);
        GravaZipCaptura(z, linhas);
        return z;
    }
    bool captura(const QString &zipPath) { return CapturaTeste::captura(CapturaArquivos::Ativos, zipPath); }
};
// Makes n lines for one municipality with IE and CNPJ taken from a running number. For example,
// linhas(2, "001", 100) gives IEs 100 and 101 with CNPJ100 and CNPJ101, so a later batch can't
// collide with one that started at 0.
QStringList linhas(int n, const QString &munic, int inicio = 0)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << LinhaAtivoTeste(QString::number(inicio + i), munic, QString("CNPJ%1").arg(inicio + i)).texto();
    return r;
}
} // namespace

TEST(ActiveCapture, OneMunicipalityImportsAndIsReplacedOnlyWhenTheClerkAgrees)
{
    Captura c;
    BancoDeTeste b(c.home.banco());
    // A taxpayer of municipality 009, which a capture of 001 alone must leave in place.
    b.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO, CNPJ) VALUES ('OUTRO', '009', 'X9')");
    const QString z = c.zip("AT001_24.zip", linhas(3, "001"));
    EXPECT_TRUE(c.captura(z));
    EXPECT_EQ(c.ui.mensagens().last().texto, QString("Captura de arquivo finalizada com sucesso"));
    EXPECT_EQ(b.conta("ATIVOS", "MUNIC_CODIGO = '001'"), 3);
    EXPECT_EQ(b.conta("MUNIC_TOTAIS", "MUNIC_CODIGO = '001'"), 1);
    EXPECT_EQ(LeIni(c.home.ini(), "Ativos", "Ultimo"), QString("AT001_24.zip"));
    EXPECT_EQ(b.valor("SELECT ATIVOS FROM MUNIC_RESUMO WHERE MUNIC_CODIGO = '001'").toInt(), 3);
    EXPECT_EQ(b.valor("SELECT ENDERECO FROM ATIVOS WHERE IE = '1'").toString(),
              QString("RUA  CENTRO 00123 RU DAS FLORES"));
    EXPECT_DOUBLE_EQ(b.valor("SELECT VLADICANT FROM ATIVOS WHERE IE = '1'").toDouble(), 123.45);

    // again, answered No: nothing changes and no success message
    c.ui.limpa();
    c.ui.enfileira(UserInterface::Nao);
    // Two new taxpayers for 001. After a Yes the same archive is captured again, and the count
    // drops from 3 to 2, which shows the old rows are replaced rather than added to.
    const QString z2 = c.zip("AT001b24.zip", linhas(2, "001", 100));
    EXPECT_FALSE(c.captura(z2));
    EXPECT_TRUE(c.ui.textos().first().startsWith("Já existem dados deste município na base de dados.\r"));
    EXPECT_EQ(b.conta("ATIVOS", "MUNIC_CODIGO = '001'"), 3);

    // answered Yes: only that municipality is replaced
    c.ui.limpa();
    c.ui.enfileira(UserInterface::Sim);
    EXPECT_TRUE(c.captura(z2));
    EXPECT_EQ(b.conta("ATIVOS", "MUNIC_CODIGO = '001'"), 2);
    EXPECT_EQ(b.conta("ATIVOS", "MUNIC_CODIGO = '009'"), 1);
    EXPECT_EQ(b.conta("MUNIC_TOTAIS", "MUNIC_CODIGO = '001'"), 1);
}

TEST(ActiveCapture, TwoMunicipalitiesEmptyEverythingAndTheFirstCnpjWins)
{
    Captura c;
    BancoDeTeste b(c.home.banco());
    b.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO, CNPJ) VALUES ('OUTRO', '009', 'X9')");
    // Two municipalities: 001 with IEs 0 and 1, and 002 with IEs 10 and 11. A fifth line follows.
    QStringList l = linhas(2, "001") + linhas(2, "002", 10);
    l << LinhaAtivoTeste("DUP", "002", "CNPJ0").texto(); // same CNPJ as the first line
    // With more than one municipality the question covers the whole base. Yes removes even 009's
    // row and leaves the four distinct lines; DUP, which repeats CNPJ0, is not stored.
    c.ui.enfileira(UserInterface::Sim);
    EXPECT_TRUE(c.captura(c.zip("AT-dois24.zip", l)));
    EXPECT_TRUE(c.ui.textos().first().startsWith("Já existem dados de municípios na base de dados.\r"));
    EXPECT_EQ(b.conta("ATIVOS"), 4);
    EXPECT_EQ(b.conta("ATIVOS", "IE = 'DUP' OR MUNIC_CODIGO = '009'"), 0);
    EXPECT_EQ(b.conta("MUNIC_TOTAIS"), 2);
}

TEST(ActiveCapture, AFailingLineIsReportedWithItsNumberAndTheReplacementIsUndone)
{
    Captura c;
    BancoDeTeste b(c.home.banco());
    b.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO, CNPJ) VALUES ('ANTIGO', '001', 'X1')");
    QStringList l = linhas(3, "001");
    l.insert(2, LinhaAtivoTeste("RUIM", "001", "CNPJR").poe(461, "ABC").texto());
    c.ui.enfileira(UserInterface::Sim); // replace the municipality's taxpayers
    EXPECT_FALSE(c.captura(c.zip("AT00124.zip", l)));
    // neither the deletion nor the two lines before the bad one stay
    EXPECT_EQ(b.conta("ATIVOS"), 1);
    EXPECT_EQ(b.conta("ATIVOS", "IE = 'ANTIGO'"), 1);
    EXPECT_EQ(b.conta("MUNIC_TOTAIS"), 0);
    QStringList t = c.ui.textos();
    ASSERT_GE(t.size(), 4);
    t.removeFirst(); // the replacement question
    EXPECT_TRUE(t[0].startsWith("GENTILEZA ENVIAR O PRINT COM ESTE ERRO PARA O SETOR DE "
                                "DESENVOLVIMENTO.\n\rMUNIC_CODIGO   -   001\n\rIE   -   RUIM"));
    // The same identifier is expected in the log file below, which ties the shown message to its
    // log entry.
    EXPECT_TRUE(t[1].contains(" [{D8D317D6-7DFF-488A-BF74-D04F21F48115}] - "));
    EXPECT_TRUE(t[2].startsWith("RUIM "));
    EXPECT_TRUE(
        t[2].contains("\r\nLinha 3 do arquivo (IE RUIM). A captura foi desfeita: o banco de dados não "
                      "foi alterado."))
        << t[2].toStdString();
    QFile log(DiretorioSistema() + "LogORBEL.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("D8D317D6"));
    // undone, the capture does not name its file as the last one captured
    EXPECT_EQ(LeIni(c.home.ini(), "Ativos", "Ultimo"), QString());
    EXPECT_NE(t.last(), QString("Captura de arquivo finalizada com sucesso"));
}

TEST(ActiveCapture, EmptyAndOneLineFilesAndTheFlowsChecks)
{
    Captura c;
    // a file without records is refused: nothing to capture is never a success
    EXPECT_FALSE(c.captura(c.zip("AT00124.zip", {})));
    EXPECT_TRUE(c.ui.textos().last().startsWith("O arquivo AT00124.zip não contém nenhum registro"));
    BancoDeTeste b(c.home.banco());
    EXPECT_EQ(b.conta("MUNIC_TOTAIS"), 0);
    // a one-line file must not fail on the progress count
    c.ui.limpa();
    EXPECT_TRUE(c.captura(c.zip("AT00224.zip", linhas(1, "001"))));
    EXPECT_EQ(b.conta("ATIVOS"), 1);

    // A CapturaArquivos of its own, so the checks that refuse a file before importing can be
    // called directly.
    CapturaArquivos f(*c.dm, c.ui);
    c.ui.limpa();
    EXPECT_FALSE(f.Captura(CapturaArquivos::Ativos, c.home.arquivo("naoexiste.zip")));
    EXPECT_EQ(c.ui.textos().last(), QString("Arquivo não existe!"));
    const QString rt = c.zip("RT00124.zip", {});
    EXPECT_FALSE(f.Captura(CapturaArquivos::Ativos, rt));
    EXPECT_EQ(c.ui.textos().last(), QString("Arquivo não é de contribuintes ativos!"));
    EXPECT_FALSE(f.Captura(CapturaArquivos::Nenhum, rt));
    EXPECT_EQ(c.ui.textos().last(), QString("Tipo de arquivo não fornecido!"));
    // year of the file: base year 2023 expects 24; 23 asks, and No changes nothing
    c.ui.limpa();
    // Only one message, titled Alerta, is expected, and 005 stays empty: the file was not
    // imported.
    EXPECT_FALSE(f.Captura(CapturaArquivos::Ativos, c.zip("AT00123.zip", linhas(1, "005"))));
    ASSERT_EQ(c.ui.mensagens().size(), 1);
    EXPECT_EQ(c.ui.mensagens()[0].titulo, QString("Alerta"));
    EXPECT_EQ(b.conta("ATIVOS", "MUNIC_CODIGO = '005'"), 0);
    // capital letters in the extension fail the year check with a conversion error
    c.ui.limpa();
    // Copies the earlier empty archive under an upper-case extension. Its contents don't matter,
    // since the expected message concerns the year.
    QFile::copy(c.home.arquivo("AT00124.zip"), c.home.arquivo("AT00324.ZIP"));
    EXPECT_FALSE(f.Captura(CapturaArquivos::Ativos, c.home.arquivo("AT00324.ZIP")));
    EXPECT_TRUE(c.ui.textos().last().contains("não é um valor inteiro válido"));
    // not a zip at all
    c.ui.limpa();
    QFile ruim(c.home.arquivo("AT00424.zip"));
    ruim.open(QIODevice::WriteOnly);
    ruim.write("isto não é zip");
    ruim.close();
    EXPECT_FALSE(f.Captura(CapturaArquivos::Ativos, ruim.fileName()));
    EXPECT_EQ(c.ui.textos().last(), QString("Falha ao descompactar os arquivos"));
    // A failed unpack must not leave the object busy, so another capture can start.
    EXPECT_FALSE(f.ocupado());
}

TEST(CaptureCommand, RunsTheFlowHeadlessWithTheAnswersAsked)
{
    auto home = TempHome::seeded();
    const QString z = home.arquivo("AT00124.zip");
    GravaZipCaptura(z, linhas(4, "003"));
    // Runs the program on the seeded home with the capture command and returns its exit status
    // together with both output streams.
    auto roda = [&](const QStringList &args) {
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", home.path(), "capture"} + args);
        return std::make_pair(r.status, r.saida + r.erros);
    };
    auto r = roda({z});
    EXPECT_EQ(r.first, 0) << r.second.toStdString();
    EXPECT_TRUE(r.second.contains("Captura de arquivo finalizada com sucesso"));
    // 003 now holds data. With no --yes the question is answered No, echoed as "-> Não", and the
    // status is 1.
    r = roda({z}); // existing data, no --yes: declined
    EXPECT_EQ(r.first, 1);
    EXPECT_TRUE(r.second.contains("-> Não"));
    r = roda({"--yes", z});
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(BancoDeTeste(home.banco()).conta("ATIVOS"), 4);
    // A missing archive ends with status 2, distinct from the 1 of a refused capture. Naming the
    // active file as a return gives 1.
    EXPECT_EQ(roda({home.arquivo("X.zip")}).first, 2);
    EXPECT_EQ(roda({"--type", "retorno", z}).first, 1);
}
