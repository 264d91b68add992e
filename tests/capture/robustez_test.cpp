/*
 * Checks that capture withstands damaged input and interrupted runs without leaving partial
 * changes. The cases are malformed, truncated or hostile zip archives, files of the wrong kind,
 * odd bytes and line ends, short or bad return lines, a read-only database, and processes
 * terminated or killed mid-import. conteudo snapshots every capture table as sorted text, so
 * mesmoConteudo can show that a failed or stopped run left the database as it found it. gera
 * builds a larger pair of archives with the external generator. Several tests run the built
 * program in a QProcess and read its progress from standard error to stop it at a known point.
 */
#include "capture/capturaarquivos.h"
#include "data/tdmprincipal.h"
#include "shell/diretorios.h"
#include "shell/scriptedui.h"
#include "shell/zipengine.h"
#include "support/arquivosteste.h"
#include "support/banco.h"
#include "support/capturateste.h"
#include "support/executaorbel.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

namespace
{
// Every question gets Sim unless a test queues otherwise, so captures over stored data replace it.
struct Captura : CapturaTeste {
    Captura() { ui.setRespostaPadrao(UserInterface::Sim); }
};
// Writes the bytes over any existing file. The QFile closes when it leaves scope, so the file is
// complete before the caller uses it.
void grava(const QString &p, const QByteArray &b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
} // namespace

namespace
{
// Every row of every table of the capture, as text, in a stable order.
QStringList conteudo(const QString &banco)
{
    // Opens its own connection on the given database file, so any temporary home can be
    // snapshotted.
    BancoDeTeste b(banco);
    QStringList tudo;
    // The list names the tables compared. A table left out here escapes every before-and-after
    // check.
    for (const char *tabela : {"ATIVOS",
                               "DECLARACOES",
                               "DEC_DRO",
                               "DEC_DO",
                               "DEC_ENTESTADO",
                               "DEC_SAIESTADO",
                               "DEC_SIMPLES",
                               "DEC_ENTRADASSAIDAS",
                               "DEC_ENTOUTROS",
                               "DEC_SAIOUTROS",
                               "DEC_ENTEXTERIOR",
                               "DEC_SAIEXTERIOR",
                               "DEC_ESTOQUE",
                               "DEC_VAF",
                               "DEC_VAFDETALHES",
                               "DEC_VAFEXCLUSOES",
                               "HISTORICO",
                               "HIST_ERROS",
                               "MUNIC_VAFA",
                               "MUNIC_VAFB",
                               "MUNIC_INDICES",
                               "MUNIC_TOTAIS",
                               "MUNIC_RESUMO",
                               "DEC_TOTAL_SN",
                               "DEC_SIMEI",
                               "VAF_MUDANCA_MUNIC",
                               "DEC_DET_MERCADORIA_RURAL",
                               "DEC_DET_AMBULANTES",
                               "DEC_DET_TRANSF_MERC_INFRACAO"}) {
        QStringList linhas;
        QSqlQuery q(QSqlDatabase::database(b.nomeConexao()));
        q.setForwardOnly(true);
        // Rows come in whatever order the database gives and are sorted afterwards, so equal
        // contents compare equal however they were written.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + tabela)) << tabela;
        const int colunas = q.record().count(); // asking the record per row costs a catalogue query each time
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < colunas; ++i)
                campos << q.value(i).toString();
            // Values are joined with |. A null and an empty string give the same text.
            linhas << campos.join(u'|');
        }
        linhas.sort();
        // A header with the row count precedes each table's rows, so an empty table still appears
        // and a count difference shows at its header.
        tudo << QStringLiteral("%1: %2 linhas").arg(tabela).arg(linhas.size()) << linhas;
    }
    return tudo;
}

// The first difference between two contents, for a readable failure.
::testing::AssertionResult mesmoConteudo(const QStringList &obtido, const QStringList &esperado)
{
    // Compares the shared prefix first and reports the first differing index, each side cut to 200
    // characters. A difference in length fails only when that prefix matches.
    for (qsizetype i = 0; i < std::min(obtido.size(), esperado.size()); ++i)
        if (obtido[i] != esperado[i])
            return ::testing::AssertionFailure() << "linha " << i << ": " << obtido[i].left(200).toStdString()
                                                 << " em vez de " << esperado[i].left(200).toStdString();
    if (obtido.size() != esperado.size())
        return ::testing::AssertionFailure() << obtido.size() << " linhas em vez de " << esperado.size();
    return ::testing::AssertionSuccess();
}

QString gera(const QString &pasta)
{
    // The generator runs with fixed parameters and seed 7, so two calls give the same archives;
    // the tests use its AT0024.zip and RT0024.zip.
    EXPECT_TRUE(ExecutaGerador(pasta, {"--municipios", "12", "--contribuintes", "250", "--seed", "7"}));
    return pasta;
}
} // namespace

TEST(CaptureRobustness, ArchivesWithoutTheExpectedTextFileAreReportedAndLeaveTheProgramUsable)
{
    Captura c;
    QTemporaryDir dir;
    // an entry of another name
    grava(dir.filePath("outro.txt"), "x");
    const QString zip = c.home.arquivo("AT00124.zip");
    ZipEngine().adiciona(zip, dir.filePath("outro.txt"));
    EXPECT_FALSE(c.captura(CapturaArquivos::Ativos, zip));
    EXPECT_TRUE(c.ui.textos().first().endsWith("PT00124.txt não existe!"));
    // several entries, the right one among them: it is captured
    grava(dir.filePath("PT00124.txt"), LinhaAtivoTeste("1", "001", "C1").texto().toLatin1() + "\r\n");
    // Added to the same archive, which then holds both outro.txt and the expected entry.
    ZipEngine().adiciona(zip, dir.filePath("PT00124.txt"));
    c.ui.limpa();
    EXPECT_TRUE(c.captura(CapturaArquivos::Ativos, zip));
    // a return archive without its text file: the precheck's message, then the flow's
    const QString rt = c.home.arquivo("RT00124.zip");
    ZipEngine().adiciona(rt, dir.filePath("outro.txt"));
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, rt));
    EXPECT_EQ(c.ui.textos().last(), QString("Falha ao importa retorno \r\nOperation aborted"));
    // the scratch folder cannot be made: a clear message, nothing changed
    QDir(DiretorioTemp()).removeRecursively();
    grava(DiretorioSistema() + "temp", "um arquivo no lugar da pasta");
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Ativos, zip));
    EXPECT_EQ(c.ui.textos().last(), QString("Falha ao descompactar os arquivos"));
    EXPECT_EQ(BancoDeTeste(c.home.banco()).conta("ATIVOS"), 1);
}

TEST(CaptureRobustness, BytesOutsideTheCodePageAndANulAreReadWithoutHarm)
{
    Captura c;
    // undefined Windows-1252 bytes and a NUL in a return line of an unknown type
    QTemporaryDir dir;
    // The explicit length of 16 keeps the bytes after the NUL, which the constructor without a
    // length would cut off. Both lines are of type 05, unknown to the import, so only their
    // reading is under test.
    grava(dir.filePath("PT00224.txt"), QByteArray("05001\x81\x8d\x00\x9d lixo\r\n", 16) + "05001" +
                                           QByteArray(150, '7') + "\r\n" +
                                           TotaisRetorno().texto().toLatin1() + "\r\n");
    const QString rt = c.home.arquivo("RT00224.zip");
    ZipEngine().adiciona(rt, dir.filePath("PT00224.txt"));
    c.ui.limpa();
    EXPECT_TRUE(c.captura(CapturaArquivos::Retorno, rt)) << c.ui.textos().join(" | ").toStdString();
}

TEST(CaptureRobustness, AnActiveCaptureKilledMidwayChangesNothingAndTheNextOneWorks)
{
    auto home = TempHome::seeded();
    BancoDeTeste(home.banco())
        .executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO, CNPJ) VALUES ('ANTIGO', '001', 'X')");
    QStringList linhas;
    // Odd numbers go to 001 and even numbers to 002. With two municipalities, --yes replaces all
    // of ATIVOS, including the row ANTIGO.
    for (int i = 0; i < 60000; ++i)
        linhas << LinhaAtivoTeste(QString::number(i), i % 2 ? "001" : "002", QString("C%1").arg(i)).texto();
    const QString zip = home.arquivo("AT00124.zip");
    GravaZipCaptura(zip, linhas);
    QProcess p;
    p.setReadChannel(QProcess::StandardError); // progress goes to standard error
    p.start(ORBEL_EXECUTABLE, {"--home", home.path(), "capture", "--yes", zip});
    ASSERT_TRUE(p.waitForStarted());
    // killed once the import has shown progress and well before its end (the estimate of 466 bytes
    // a line makes the end of these lines about 65%): the replacement's
    // deletion and the rows written so far are in one transaction that never commits
    QByteArray progresso;
    // Matches a progress figure from 10% to 49%.
    const QRegularExpression meio(QStringLiteral("Efetuando carga dos dados\\.\\.\\. ([1-4][0-9])%"));
    while (!meio.match(QString::fromUtf8(progresso)).hasMatch()) {
        // Each wait allows 60 seconds for more output. On timeout, the last 300 bytes read show
        // where the run stood.
        ASSERT_TRUE(p.waitForReadyRead(60000)) << progresso.right(300).toStdString();
        progresso += p.readAllStandardError();
    }
    p.kill();
    p.waitForFinished();
    // A killed process ends as CrashExit, not as a normal exit.
    ASSERT_EQ(p.exitStatus(), QProcess::CrashExit);
    progresso += p.readAllStandardError();
    // The summary step starts only after the import commits, so its absence shows the kill landed
    // inside the transaction.
    ASSERT_FALSE(progresso.contains("Gerando resumo")) << "killed after the import's end";
    {
        BancoDeTeste b(home.banco());
        EXPECT_EQ(b.conta("ATIVOS"), 1);
        EXPECT_EQ(b.conta("ATIVOS", "IE = 'ANTIGO'"), 1);
        EXPECT_EQ(b.conta("MUNIC_TOTAIS"), 0);
    }

    QProcess de_novo;
    de_novo.start(ORBEL_EXECUTABLE, {"--home", home.path(), "capture", "--yes", zip});
    ASSERT_TRUE(de_novo.waitForFinished(300000));
    EXPECT_EQ(de_novo.exitCode(), 0) << de_novo.readAllStandardError().toStdString();
    BancoDeTeste b(home.banco());
    EXPECT_EQ(b.conta("ATIVOS"), 60000);
    EXPECT_EQ(b.conta("MUNIC_TOTAIS"), 2);
    // Firebird's catalogue table: no index may be left marked inactive after the second run.
    EXPECT_EQ(b.conta("RDB$INDICES", "RDB$INDEX_INACTIVE = 1"), 0);
}

TEST(CaptureRobustness, BrokenOrEmptyArchivesAndEmptyFilesChangeNothingAndTheNextCaptureWorks)
{
    Captura c;
    const QString bom = c.home.arquivo("AT00124.zip");
    GravaZipCaptura(bom,
                    {LinhaAtivoTeste("1", "001", "C1").texto(), LinhaAtivoTeste("2", "001", "C2").texto()});
    // A good capture first, so the later failures have two stored rows to keep.
    ASSERT_TRUE(c.captura(CapturaArquivos::Ativos, bom));

    // cut short in the middle of its data
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();
    const QString truncado = c.home.arquivo("AT00224.zip");
    // Half the bytes of a valid archive: the data is cut and the archive's end records are gone.
    grava(truncado, inteiro.left(inteiro.size() / 2));
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Ativos, truncado));
    EXPECT_EQ(c.ui.textos().last(), QString("Falha ao descompactar os arquivos"));

    // an archive with no entry at all: only its end record
    const QString vazio = c.home.arquivo("RT00324.zip");
    // The 4-byte end-of-central-directory signature plus 18 zero bytes make the 22-byte minimum of
    // that record, listing no entries.
    grava(vazio, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, vazio));
    // Exactly one text names the missing PT00324.txt.
    EXPECT_TRUE(c.ui.textos().filter("PT00324.txt não existe!").size() == 1)
        << c.ui.textos().join(" | ").toStdString();

    // an empty text file of each kind: nothing to import, nothing removed
    GravaZipCaptura(c.home.arquivo("AT00424.zip"), {});
    GravaZipCaptura(c.home.arquivo("RT00424.zip"), {});
    c.ui.limpa();
    // Results aren't asserted here; the check is only that neither capture removes stored rows.
    c.captura(CapturaArquivos::Ativos, c.home.arquivo("AT00424.zip"));
    c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00424.zip"));
    BancoDeTeste b(c.home.banco());
    EXPECT_EQ(b.conta("ATIVOS"), 2);
    EXPECT_EQ(b.conta("DECLARACOES"), 0);

    // and the program goes on capturing
    c.ui.limpa();
    // The good archive again: its two rows replace the two stored ones, so the count stays 2.
    EXPECT_TRUE(c.captura(CapturaArquivos::Ativos, bom)) << c.ui.textos().join(" | ").toStdString();
    EXPECT_EQ(b.conta("ATIVOS"), 2);
}

TEST(CaptureRobustness, ReturnLinesShorterThanTheirLayout)
{
    Captura c;
    QStringList l;
    // a declaration whose address records hold only their head: its fields are empty
    l << CabecaRetorno("0A", "0000000000001").texto() << CabecaRetorno("0B", "0000000000001").texto();
    l << CabecaRetorno("01", "0000000000001")
             .poe(19, "2023")
             .poe(23, "CURTA")
             .poe(58, "01032024")
             .poe(66, "080000")
             .poe(72, "01032024")
             .poe(80, "01032024")
             .poe(162, "01")
             .texto();
    l << CabecaRetorno("02", "0000000000001").poe(19, "RESP").texto();
    // Record 08 with municipality 001 and value 15 but no percentage is stored with PERC_MUNIC 0.
    l << CabecaRetorno("08", "0000000000001")
             .poe(19, "001")
             .poe(22, "15")
             .texto(); // ends before its percentage
    // A second declaration with only its 0A comes before the totals. The test expects one
    // declaration row, so that declaration gives none.
    const QStringList fim{CabecaRetorno("0A", "0000000000002").texto(), TotaisRetorno().texto()};
    GravaZipCaptura(c.home.arquivo("RT00124.zip"), l + fim);
    EXPECT_TRUE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00124.zip")))
        << c.ui.textos().join(" | ").toStdString();
    BancoDeTeste b(c.home.banco());
    EXPECT_EQ(b.conta("DECLARACOES"), 1);
    EXPECT_EQ(b.valor("SELECT CONT_ENDERECO FROM DECLARACOES").toString(), QString());
    EXPECT_EQ(b.valor("SELECT DEC_NOME FROM DECLARACOES").toString(), QString("CURTA"));
    EXPECT_EQ(b.conta("DEC_VAFDETALHES", "PERC_MUNIC = 0 AND VALOR = 15"), 1);
    // Snapshot of the good state, compared after the failing run below.
    const QStringList antes = conteudo(c.home.banco());

    // a VAF record without its amounts fails, and the replacement of the municipality with it
    l << CabecaRetorno("07", "0000000000001").texto();
    GravaZipCaptura(c.home.arquivo("RT00124.zip"), l + fim);
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00124.zip")));
    const QStringList erro = c.ui.textos().filter("GravaRegistro 7 - ");
    ASSERT_EQ(erro.size(), 1) << c.ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(erro[0].contains("Linha 6 do arquivo (registro 07, IE 0000000000001)"))
        << erro[0].toStdString();
    EXPECT_TRUE(mesmoConteudo(conteudo(c.home.banco()), antes));
}

TEST(CaptureRobustness, ADatabaseFileThatCannotBeWrittenIsReportedAndCapturingWorksOnceItCanBe)
{
    auto home = TempHome::seeded();
    const QString zip = home.arquivo("AT00124.zip");
    GravaZipCaptura(zip, {LinhaAtivoTeste("1", "001", "C1").texto()});
    // feito tells whether the file could be made read-only; libera below makes it writable again.
    SomenteLeitura protegido(home.banco());
    if (!protegido.feito())
        GTEST_SKIP() << "this file system cannot make the database file read-only";

    QProcess p;
    p.start(ORBEL_EXECUTABLE, {"--home", home.path(), "capture", "--yes", zip});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Status 1, with both the connection error and the reason the file can't be written.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(saida.contains(QStringLiteral("Erro ao conectar com o banco"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("não pode ser gravado"))) << saida.toStdString();

    protegido.libera();
    p.start(ORBEL_EXECUTABLE, {"--home", home.path(), "capture", "--yes", zip});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(BancoDeTeste(home.banco()).conta("ATIVOS"), 1);
}

TEST(CaptureRobustness, AReturnCaptureKilledMidwayIsRepairedByCapturingAgainToTheCleanResult)
{
    QTemporaryDir arquivos;
    gera(arquivos.path());
    const QString at = arquivos.filePath("AT0024.zip"), rt = arquivos.filePath("RT0024.zip");
    // Runs one capture with --yes in its own process and requires status 0 within five minutes.
    auto captura = [](const TempHome &home, const QString &zip) {
        QProcess p;
        p.start(ORBEL_EXECUTABLE, {"--home", home.path(), "capture", "--yes", zip});
        EXPECT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };

    // Reference home: the same archives captured without interruption.
    auto limpa = TempHome::seeded();
    captura(limpa, at);
    captura(limpa, rt);

    auto home = TempHome::seeded();
    captura(home, at);
    // stopped once the import has shown progress, well before its end: asked to terminate (a
    // logout, Ctrl+C) or killed outright
    auto interrompe = [&](const std::function<void(QProcess &)> &sinal, bool morto) {
        QProcess p;
        p.setReadChannel(QProcess::StandardError); // progress goes to standard error
        p.start(ORBEL_EXECUTABLE, {"--home", home.path(), "capture", "--yes", rt});
        EXPECT_TRUE(p.waitForStarted());
        QByteArray progresso;
        // Stops at the first 30% progress text. If 60 seconds pass without output, the failure is
        // recorded and the lambda returns what it has read.
        while (!progresso.contains("Efetuando carga dos dados... 30%")) {
            if (!p.waitForReadyRead(60000)) {
                ADD_FAILURE() << progresso.right(300).toStdString();
                return progresso;
            }
            progresso += p.readAllStandardError();
        }
        sinal(p);
        if (!p.waitForFinished(15000)) {
            ADD_FAILURE() << "the process outlived its signal";
            return progresso;
        }
        // the import was stopped before its end: its commit is followed by the summary's runner
        progresso += p.readAllStandardError();
        EXPECT_FALSE(progresso.contains("Gerando resumo")) << progresso.right(300).toStdString();
        EXPECT_FALSE(progresso.contains("finalizada com sucesso"));
        // terminate lets the program end itself with status 1; kill gives CrashExit, with no
        // status to check.
        EXPECT_EQ(p.exitStatus(), morto ? QProcess::CrashExit : QProcess::NormalExit);
        if (!morto) {
            EXPECT_EQ(p.exitCode(), 1);
        }
        return progresso;
    };
    // True when temp/ holds no files; folders aren't counted.
    auto tempVazio = [&] { return QDir(home.arquivo("temp")).isEmpty(QDir::Files | QDir::NoDotAndDotDot); };
    // each stopped run leaves the database table by table as it was; the second one replaces a
    // whole state already stored (the clean-up's deletions are undone too)
    const QStringList soAtivos = conteudo(home.banco());
    // asked to end, it rolls back, empties the scratch folder and says so
    const QByteArray disse = interrompe([](QProcess &p) { p.terminate(); }, false);
    EXPECT_TRUE(disse.contains("Captura interrompida: o ORBEL recebeu um pedido para encerrar."))
        << disse.right(400).toStdString();
    EXPECT_TRUE(disse.contains("o banco de dados não foi alterado"));
    EXPECT_TRUE(tempVazio());
    EXPECT_TRUE(mesmoConteudo(conteudo(home.banco()), soAtivos));
    // Capturing the return again on the restored state must give exactly the reference content.
    captura(home, rt);
    const QStringList capturado = conteudo(home.banco());
    ASSERT_TRUE(mesmoConteudo(capturado, conteudo(limpa.banco())));
    // killed outright, it leaves its unpacked file, which the next start removes
    interrompe([](QProcess &p) { p.kill(); }, true);
    // Before the killed run the base held the full capture, so that is what must remain.
    EXPECT_TRUE(mesmoConteudo(conteudo(home.banco()), capturado));
    EXPECT_FALSE(tempVazio());
    QProcess outro; // any start, here one that only shows the parameters
    outro.start(ORBEL_EXECUTABLE, {"--home", home.path(), "parameters"});
    outro.waitForFinished(60000);
    EXPECT_EQ(outro.exitCode(), 0);
    EXPECT_TRUE(tempVazio());

    captura(home, rt); // "--yes": the old rows are replaced
    // Compared line by line, so a failure names the first differing row index.
    const QStringList esperado = conteudo(limpa.banco()), obtido = conteudo(home.banco());
    ASSERT_EQ(esperado.size(), obtido.size());
    for (int i = 0; i < esperado.size(); ++i)
        ASSERT_EQ(esperado[i], obtido[i]) << "linha " << i;
}

TEST(CaptureRobustness, NotAZipAndBadValuesInTheMiddleOfAReturnChangeNothing)
{
    Captura c;
    const QString falso = c.home.arquivo("RT00124.zip");
    // A text file named like an archive, even one whose content includes the expected entry name,
    // must fail to unpack.
    grava(falso, "PT00124.txt\r\n0A001 isto não é um zip");
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, falso));
    EXPECT_EQ(c.ui.textos().last(), QString("Falha ao descompactar os arquivos"));

    // Builds one declaration: 0A and 0B, then 01 with the given delivery date at column 58, 02
    // with sixty zeros from column 103, and 07 with the given entries amount at column 34.
    auto declaracao = [&](const char *ie, const char *entrega, const char *entradas) {
        return QStringList{CabecaRetorno("0A", ie).texto(), CabecaRetorno("0B", ie).texto(),
                           CabecaRetorno("01", ie)
                               .poe(19, "2023")
                               .poe(23, "EMPRESA")
                               .poe(58, entrega)
                               .poe(66, "080000")
                               .poe(72, "01032024")
                               .poe(80, "01032024")
                               .poe(162, "01")
                               .texto(),
                           CabecaRetorno("02", ie).poe(19, "RESP").poe(103, QString(60, u'0')).texto(),
                           CabecaRetorno("07", ie)
                               .poe(19, "000000000001000")
                               .poe(34, entradas)
                               .poe(49, "000000000000000")
                               .poe(64, "000000000001000")
                               .poe(79, "01")
                               .texto()};
    };
    // an impossible date is reported and stored as the empty date; an amount with a letter fails
    // its record and stops the run there, undoing what came before it
    QStringList l = declaracao("0000000000001", "31022024", "000000000000500");
    l << declaracao("0000000000002", "01032024", "0000000000005A0")
      << declaracao("0000000000003", "01032024", "000000000000500") << TotaisRetorno().texto();
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), l);
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")));
    // The date warning, raised before the failing record, is shown once. The failing 07 gives one
    // error, and nothing stays stored, the first declaration included.
    EXPECT_EQ(c.ui.textos().filter("Data incorreta: 31022024").size(), 1)
        << c.ui.textos().join(" | ").toStdString();
    EXPECT_EQ(c.ui.textos().filter("GravaRegistro 7 - ").size(), 1)
        << c.ui.textos().join(" | ").toStdString();
    BancoDeTeste b(c.home.banco());
    EXPECT_EQ(b.conta("DEC_VAF"), 0);
    EXPECT_EQ(b.conta("DECLARACOES"), 0);

    // mended, the same file captures whole
    l = declaracao("0000000000001", "31022024", "000000000000500");
    l << declaracao("0000000000002", "01032024", "000000000000500")
      << declaracao("0000000000003", "01032024", "000000000000500") << TotaisRetorno().texto();
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), l);
    c.ui.limpa();
    EXPECT_TRUE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip")))
        << c.ui.textos().join(" | ").toStdString();
    // The same file with the second amount mended gives three DEC_VAF rows, each with entries of
    // 500; the impossible date no longer stops anything.
    EXPECT_EQ(b.conta("DEC_VAF"), 3);
    EXPECT_EQ(b.conta("DEC_VAF", "ENTRADAS_VAF = 500"), 3);
}

TEST(CaptureRobustness, LineEndsOfEverySystemAndAByteOrderMarkCaptureTheSameRows)
{
    Captura c;
    BancoDeTeste b(c.home.banco());
    const QStringList ativos{LinhaAtivoTeste("1", "001", "C1").texto(),
                             LinhaAtivoTeste("2", "001", "C2").texto()};
    // Zips a text file named P plus the archive's name between its first letter and .zip, so
    // AT00124.zip gets PT00124.txt.
    auto zip = [&](const QString &nome, const QByteArray &texto) {
        QTemporaryDir dir;
        const QString txt = dir.filePath("P" + nome.mid(1, nome.size() - 5) + ".txt");
        grava(txt, texto);
        ZipEngine().adiciona(c.home.arquivo(nome), txt);
        return c.home.arquivo(nome);
    };
    const QByteArray linhas = ativos.join("\n").toLatin1();
    // CR, LF and CRLF in turn, with the last line also ended. Each run replaces the previous one,
    // so the count stays 2 and the second line's fields are read whole.
    for (const QByteArray &fim : {QByteArray("\r"), QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray texto = linhas;
        texto.replace("\n", fim);
        c.ui.limpa();
        ASSERT_TRUE(c.captura(CapturaArquivos::Ativos, zip("AT00124.zip", texto + fim)))
            << c.ui.textos().join(" | ").toStdString();
        EXPECT_EQ(b.conta("ATIVOS"), 2);
        EXPECT_EQ(b.conta("ATIVOS", "IE = '2' AND CNPJ = 'C2'"), 1);
    }
    // a byte-order mark before a one-municipality return: one municipality, nothing else touched
    b.executa("INSERT INTO DECLARACOES (DEC_ID, MUNIC_CODIGO, DEC_IE) VALUES (1, '002', 'OUTRO')");
    const QStringList retorno{CabecaRetorno("0A", "0000000000001").texto(),
                              CabecaRetorno("01", "0000000000001")
                                  .poe(19, "2023")
                                  .poe(23, "COM BOM")
                                  .poe(58, "01032024")
                                  .poe(66, "080000")
                                  .poe(72, "01032024")
                                  .poe(80, "01032024")
                                  .poe(162, "01")
                                  .texto(),
                              CabecaRetorno("02", "0000000000001").poe(19, "RESP").texto(),
                              TotaisRetorno().texto()};
    c.ui.limpa();
    // The three UTF-8 byte-order-mark bytes precede the first record, and lines are ended by CR
    // alone.
    EXPECT_TRUE(c.captura(CapturaArquivos::Retorno,
                          zip("RT00124.zip", "\xEF\xBB\xBF" + retorno.join("\r").toLatin1() + "\r")))
        << c.ui.textos().join(" | ").toStdString();
    // No replacement question is shown. The stored declaration keeps its row, and the new one
    // takes DEC_ID 2.
    EXPECT_TRUE(c.ui.textos().filter("Já existem dados de municípios").isEmpty());
    EXPECT_EQ(b.conta("DECLARACOES"), 2);
    EXPECT_EQ(b.conta("DECLARACOES", "DEC_IE = 'OUTRO'"), 1);
    EXPECT_EQ(b.valor("SELECT DEC_ID FROM DECLARACOES WHERE DEC_IE = '0000000000001'").toInt(), 2);
}

TEST(CaptureRobustness, AFileOfTheOtherKindIsRefusedBeforeAnythingIsDeleted)
{
    Captura c;
    QTemporaryDir arquivos;
    gera(arquivos.path());
    // Both kinds are captured first, so the refusals below are checked against a full state.
    ASSERT_TRUE(c.captura(CapturaArquivos::Ativos, arquivos.filePath("AT0024.zip")));
    ASSERT_TRUE(c.captura(CapturaArquivos::Retorno, arquivos.filePath("RT0024.zip")));
    const QStringList antes = conteudo(c.home.banco());
    // each archive renamed as the other kind: refused, the clerk told what the file looks like
    QFile::copy(arquivos.filePath("RT0024.zip"), c.home.arquivo("AT0024.zip"));
    QFile::copy(arquivos.filePath("AT0024.zip"), c.home.arquivo("RT0024.zip"));
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Ativos, c.home.arquivo("AT0024.zip")));
    EXPECT_TRUE(
        c.ui.textos().last().startsWith("O arquivo AT0024.zip não parece ser de contribuintes ativos: a "
                                        "linha 1 tem "))
        << c.ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(c.ui.textos().last().contains("arquivo de retorno de declarações"));
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT0024.zip")));
    EXPECT_TRUE(
        c.ui.textos().last().contains("O arquivo RT0024.zip não parece ser de retorno de declarações: a "
                                      "linha 1 tem 716 caracteres, como as de um arquivo de contribuintes "
                                      "ativos"))
        << c.ui.textos().join(" | ").toStdString();
    // no question was asked: nothing was about to be replaced
    EXPECT_TRUE(c.ui.textos().filter("Já existem dados").isEmpty());
    // lines of no kind: an unknown record type, a municipality that is not registered
    GravaZipCaptura(c.home.arquivo("RT00124.zip"), {"ZZ001" + QString(40, u'0')});
    GravaZipCaptura(c.home.arquivo("RT00224.zip"), {CabecaRetorno("0A", "0000000000001", "999").texto()});
    c.ui.limpa();
    c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00124.zip"));
    c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00224.zip"));
    EXPECT_EQ(c.ui.textos().filter("\"ZZ\", que não é um tipo de registro de retorno").size(), 1);
    EXPECT_EQ(c.ui.textos().filter("o município \"999\" da linha 1 não está cadastrado").size(), 1);
    EXPECT_TRUE(mesmoConteudo(conteudo(c.home.banco()), antes));
}

TEST(CaptureRobustness, ARecordBeforeAnyStartIsRefusedWithItsLine)
{
    Captura c;
    // a record 02 with no 0A before it: its rows would join whichever declaration came before
    QStringList l{CabecaRetorno("05", "0000000000001").texto(),
                  CabecaRetorno("02", "0000000000001").poe(19, "RESP").texto()};
    for (int i = 0; i < 50; ++i)
        l << CabecaRetorno("05", "0000000000001").texto();
    l << TotaisRetorno().texto();
    GravaZipCaptura(c.home.arquivo("RT00124.zip"), l);
    EXPECT_FALSE(c.captura(CapturaArquivos::Retorno, c.home.arquivo("RT00124.zip")));
    EXPECT_TRUE(
        c.ui.textos().last().startsWith("O arquivo de retorno foi recusado na linha 2: o registro 02 do "
                                        "IE 0000000000001 não tem antes dele o registro 0A"))
        << c.ui.textos().join(" | ").toStdString();
    EXPECT_EQ(BancoDeTeste(c.home.banco()).conta("DECLARACOES"), 0);
}

TEST(CaptureRobustness, TextOutsideTheCodePagesCapitalsIsCapturedAsIs)
{
    Captura c;
    // Of these characters only ÿ is expected to change, to Ÿ; ƒ, µ and ß are to be stored as
    // written.
    const QString nome = QString::fromUtf8("CAFÉ ƒ µ ß ÿ");
    GravaZipCaptura(c.home.arquivo("AT00124.zip"), {LinhaAtivoTeste("1", "001", "C1", nome).texto(),
                                                    LinhaAtivoTeste("2", "001", "C2").texto()});
    ASSERT_TRUE(c.captura(CapturaArquivos::Ativos, c.home.arquivo("AT00124.zip")))
        << c.ui.textos().join(" | ").toStdString();
    BancoDeTeste b(c.home.banco());
    EXPECT_EQ(b.conta("ATIVOS"), 2);
    EXPECT_EQ(b.valor("SELECT NOMECOMER FROM ATIVOS WHERE IE = '1'").toString(),
              QString::fromUtf8("CAFÉ ƒ µ ß Ÿ"));
}

namespace
{
// An archive made with entries of the given stored names (folders included) and contents.
void zipComEntradas(const QString &zip, const QList<QPair<QString, QByteArray>> &entradas)
{
    // Removed first, because with ZIP_CREATE alone libzip opens an existing archive and would add
    // to it.
    QFile::remove(zip);
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE, &erro);
    ASSERT_TRUE(z);
    for (const auto &[nome, dados] : entradas) {
        // libzip takes ownership of the copy (last argument 1) and frees it when the archive is
        // written or discarded.
        void *copia = malloc(size_t(dados.size()));
        memcpy(copia, dados.constData(), size_t(dados.size()));
        zip_source_t *s = zip_source_buffer(z, copia, zip_uint64_t(dados.size()), 1);
        const zip_int64_t i = zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        // Stored without compression, so the sizes in the headers equal the data's size.
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // zip_close writes the archive; until then nothing is on disk.
    ASSERT_EQ(zip_close(z), 0);
}
} // namespace

TEST(CaptureRobustness, ArchivesThatWouldFillTheDiskOrOverwriteThemselvesAreRefusedAndTempIsEmptied)
{
    Captura c;
    const QByteArray linha = LinhaAtivoTeste("1", "001", "C1").texto().toLatin1() + "\r\n";
    // two entries that land on the same name once their folders are dropped
    const QString dois = c.home.arquivo("AT00124.zip");
    // With folders dropped, both entries would land on PT00124.txt. Neither is extracted, and
    // temp/ holds no file afterwards.
    zipComEntradas(dois, {{"a/PT00124.txt", linha}, {"b/PT00124.txt", "lixo\r\n"}});
    EXPECT_FALSE(c.captura(CapturaArquivos::Ativos, dois));
    EXPECT_TRUE(c.ui.textos().last().startsWith(
        "Falha ao descompactar os arquivos\r\nO arquivo compactado "
        "AT00124.zip tem duas entradas que seriam gravadas como PT00124.txt (\"a/PT00124.txt\" e "
        "\"b/PT00124.txt\"); nenhuma foi extraída."))
        << c.ui.textos().last().toStdString();
    EXPECT_TRUE(QDir(DiretorioTemp()).entryList(QDir::Files).isEmpty());

    // an entry that says it expands to 2 GB: refused before a byte is written
    const QString bomba = c.home.arquivo("AT00224.zip");
    zipComEntradas(bomba, {{"PT00224.txt", linha}});
    QFile f(bomba);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Finds the central directory header of the single entry; its uncompressed size field sits 24
    // bytes into it.
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // 0x7FFFFFFF bytes, one short of 2 GiB, shown as 2,0 GB.
    const quint32 enorme = 0x7FFFFFFF;
    memcpy(bytes.data() + central + 24, &enorme, 4); // the uncompressed size of the central directory
    f.seek(0);
    f.write(bytes);
    f.close();
    c.ui.limpa();
    EXPECT_FALSE(c.captura(CapturaArquivos::Ativos, bomba));
    EXPECT_TRUE(
        c.ui.textos().last().contains("A entrada PT00224.txt do arquivo compactado AT00224.zip se expande "
                                      "em 2,0 GB"))
        << c.ui.textos().last().toStdString();
    // Refused before import: ATIVOS stays empty.
    EXPECT_EQ(BancoDeTeste(c.home.banco()).conta("ATIVOS"), 0);

    // a capture that succeeds leaves no file behind in temp/ either
    zipComEntradas(c.home.arquivo("AT00324.zip"), {{"pasta/PT00324.txt", linha}});
    c.ui.limpa();
    EXPECT_TRUE(c.captura(CapturaArquivos::Ativos, c.home.arquivo("AT00324.zip")))
        << c.ui.textos().join(" | ").toStdString();
    EXPECT_TRUE(QDir(DiretorioTemp()).entryList(QDir::Files).isEmpty());
}
