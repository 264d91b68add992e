/*
 * Tests the backup and restore cycle built around Firebird's gbak. EfetuaCopiaSeguranca checks the
 * name and folder, confirms that no other program holds the database, has gbak copy and rebuild
 * it, archives the result and records it in the INI; RestauraCopiaSeguranca brings an archive
 * back. The Ambiente fixture starts a data module in a seeded home and touches the database only
 * through short-lived side connections. It can also place a shell script named gbak in the program
 * folder to make one step fail. Further tests cover the helpers for default names, folders and
 * connection strings, the progress screen's numbers, a run through a local server and the wait for
 * a file lock.
 */
#include "data/tdmprincipal.h"
#include "maintenance/arquivobanco.h"
#include "maintenance/copiaseguranca.h"
#include "maintenance/limpalixo.h"
#include "maintenance/processabackup.h"
#include "maintenance/restauracao.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"
#include "shell/zipengine.h"
#include "support/banco.h"
#include "support/moduloteste.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace
{
// Ambiente starts the module at once, so every test begins connected; home, ui and dm come from
// ModuloTeste.
struct Ambiente : ModuloTeste {
    Ambiente() { inicia(); }
    // Rows behind the program's back; the side connection is closed again, as gbak needs the file.
    void executa(const QString &sql)
    {
        BancoDeTeste b(home.banco());
        b.executa(sql);
    }
    // Counts rows through a fresh connection that is closed on return, like the one in executa.
    int conta(const QString &tabela)
    {
        BancoDeTeste b(home.banco());
        return b.conta(tabela);
    }
    // A stand-in for gbak in the program folder, where it is looked for first.
    void gbakFalso(const QString &script)
    {
        // Owner-only read, write and execute permissions are enough for the test process to run
        // the script.
        QFile f(home.arquivo("gbak"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + script + "\n").toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Files in the bd folder whose names contain bkp_tmp or anterior, which the tests treat as
    // leftovers of the cycle; an empty list means the cycle cleaned up after itself.
    QStringList sobras() const
    {
        return QDir(home.arquivo("bd")).entryList(QDir::Files).filter("bkp_tmp") +
               QDir(home.arquivo("bd")).entryList(QDir::Files).filter("anterior");
    }
    // Writes BKPORBEL2023_teste.zip, by default, into the home's Backup folder and returns the
    // archive path that EfetuaCopiaSeguranca reports.
    QString backup(const QString &nome = "BKPORBEL2023_teste.zip")
    {
        return EfetuaCopiaSeguranca(*dm, home.arquivo("Backup/"), nome);
    }
};

// The real gbak for one half of the cycle, a fault for the other.
const char *kMataNaCopia = "case \"$1\" in -b) eval out=\\${$#}; head -c 5000 /dev/urandom > \"$out\"; "
                           "kill -9 $$;; *) exec /usr/bin/gbak \"$@\";; esac";
// Each script takes its output file from the last argument and hands every other call to
// /usr/bin/gbak. kMataNaCopia acts on the -b call and kMataNaReconstrucao on the -c call: each
// fills the output with random bytes and then kills its own shell with SIGKILL.
const char *kMataNaReconstrucao =
    "case \"$1\" in -c) eval out=\\${$#}; head -c 20000 /dev/urandom > \"$out\"; "
    "kill -9 $$;; *) exec /usr/bin/gbak \"$@\";; esac";
// Same -c branch, but it exits 0, so gbak appears to succeed while leaving random bytes as the
// rebuilt database.
const char *kReconstroiLixo = "case \"$1\" in -c) eval out=\\${$#}; head -c 20000 /dev/urandom > \"$out\"; "
                              "exit 0;; *) exec /usr/bin/gbak \"$@\";; esac";
} // namespace

TEST(Backup, RoundTripRebuildsTheFileArchivesItAndRestoresEveryRow)
{
    Ambiente a;
    a.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('123', '001')");
    a.executa("INSERT INTO DECLARACOES (DEC_ID, DEC_IE) VALUES (7, '123')");
    // The backup also rebuilds the database file; afterwards the module must be connected again
    // and the bd folder free of leftovers.
    const QString arquivo = a.backup();
    EXPECT_EQ(arquivo, a.home.arquivo("Backup/BKPORBEL2023_teste.zip"));
    // The INI's Backup key records the last archive written.
    EXPECT_EQ(LeIni(a.home.ini(), "ORBEL", "Backup"), arquivo);
    ASSERT_FALSE(a.ui.mensagens().isEmpty());
    EXPECT_EQ(a.ui.mensagens().last().titulo, QString("Backup finalizado"));
    EXPECT_EQ(a.ui.mensagens().last().texto, QString("Arquivo de backup criado com sucesso!"));
    EXPECT_TRUE(a.dm->conectado());
    EXPECT_TRUE(a.sobras().isEmpty()) << a.sobras().join(",").toStdString();
    QFile log(a.home.arquivo("LogORBEL.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds exactly the two limpa lixo lines with CRLF endings, so the cleanup ran once
    // and nothing else was logged.
    EXPECT_EQ(log.readAll(), QByteArray("Iniciou limpa lixo...\r\nFinalizou limpa lixo...\r\n"));
    // One entry: the database file alone.
    EXPECT_EQ(ZipEngine().conta(arquivo), 1);

    // emptied, then restored from the archive: the rows come back
    a.executa("DELETE FROM DECLARACOES");
    a.executa("DELETE FROM ATIVOS");
    a.ui.limpa();
    // Restoring replaces the emptied database with the archived one; the 1 in the message is the
    // number of extracted files.
    EXPECT_TRUE(RestauraCopiaSeguranca(*a.dm, arquivo));
    EXPECT_EQ(a.ui.mensagens().last().texto,
              QString("Backup restaurado com sucesso. Arquivos extraidos = 1"));
    EXPECT_TRUE(a.dm->conectado());
    EXPECT_EQ(a.conta("ATIVOS"), 1);
    EXPECT_EQ(a.conta("DECLARACOES"), 1);
    EXPECT_EQ(a.dm->cdsMunicipios.recordCount(), 50);
    EXPECT_EQ(LeIni(a.home.ini(), "ORBEL", "Restore"), arquivo);
    EXPECT_TRUE(a.sobras().isEmpty());
    // The temp folder used for extraction is left empty.
    EXPECT_TRUE(QDir(a.home.arquivo("temp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Backup, AGbakRunKilledOrLyingNeverReplacesTheDatabase)
{
    struct Caso {
        const char *script;
        const char *esperado;
    };
    // Each case pairs a gbak script with the reason its failure must name; the last two are a
    // nonzero exit with an error on stderr and a clean exit that writes no file.
    const Caso casos[] = {
        {kMataNaCopia, "A cópia do banco de dados pelo gbak falhou: o gbak foi interrompido"},
        {kMataNaReconstrucao, "A reconstrução do banco de dados pelo gbak falhou: o gbak foi interrompido"},
        {kReconstroiLixo, "O banco de dados reconstruído pelo gbak não pôde ser aberto"},
        {"echo 'gbak: ERROR: sem espaço' >&2; exit 1", "o gbak terminou com o código de erro 1"},
        {"exit 0", "o gbak não gravou o arquivo"},
    };
    // A fresh Ambiente per case, so the leftovers of one case cannot mask another's.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.script);
        Ambiente a;
        a.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('123', '001')");
        a.gbakFalso(c.script);
        try {
            a.backup();
            ADD_FAILURE() << "the backup went on";
        } catch (const OrbelError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.esperado))) << e.message().toStdString();
            // Besides the reason, the message tells the user that the database stayed as it was,
            // in one of two wordings.
            EXPECT_TRUE(e.message().contains("O banco de dados não foi alterado") ||
                        e.message().contains("o banco de dados atual foi mantido"));
        }
        EXPECT_TRUE(a.dm->conectado());
        EXPECT_EQ(a.conta("ATIVOS"), 1);
        EXPECT_TRUE(a.sobras().isEmpty()) << a.sobras().join(",").toStdString();
        EXPECT_FALSE(QFile::exists(a.home.arquivo("Backup/BKPORBEL2023_teste.zip")));
        // The Backup key stays empty on failure, since it is written only when an archive exists.
        EXPECT_TRUE(LeIni(a.home.ini(), "ORBEL", "Backup").isEmpty());
    }
}

TEST(Backup, RefusalsComeBeforeTheGbakCycle)
{
    Ambiente a;
    // $0 is the script's own path, so a run would leave gbak.ran beside it; its absence at the end
    // proves that no refusal reached gbak.
    a.gbakFalso("touch \"$0.ran\"; exit 1");
    // a blank name, a folder under a file, a database held open elsewhere, no gbak at all
    EXPECT_THROW(
        {
            try {
                a.backup("  ");
            } catch (const OrbelError &e) {
                EXPECT_EQ(e.message(),
                          QString("Favor informar o caminho completo do backup:\r\n- Diretório\r\n"
                                  "- Nome Arquivo"));
                throw;
            }
        },
        OrbelError);
    // The destination sits under the INI, which is a regular file, so that folder cannot be
    // written.
    try {
        EfetuaCopiaSeguranca(*a.dm, a.home.ini() + "/sub/", "x.zip");
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().startsWith("Não é possível gravar na pasta destino"))
            << e.message().toStdString();
    }
    // names restore would refuse, or that leave the folder
    struct Nome {
        const char *nome, *motivo;
    };
    // Each name must be refused, with the name quoted first and its reason after. The
    // reserved-name check looks at the part before the first dot, so LPT1.backup.zip is refused
    // while console.zip, below, passes.
    for (const Nome &n :
         {Nome{"x.txt", "deve terminar em .zip"}, Nome{"B.ZIP", "deve terminar em .zip"},
          Nome{"CON", "deve terminar em .zip"}, Nome{"con.zip", "con é um nome reservado"},
          Nome{"LPT1.backup.zip", "LPT1 é um nome reservado"}, Nome{"../../fora.zip", "não pode ter pastas"},
          Nome{"a\\b.zip", "não pode ter pastas"}, Nome{"a?.zip", "caracteres que o Windows não aceita"},
          Nome{".zip", "terminar em .zip"}}) {
        try {
            a.backup(n.nome);
            ADD_FAILURE() << n.nome;
        } catch (const OrbelError &e) {
            EXPECT_TRUE(e.message().startsWith(QString("Nome de arquivo de backup inválido: \"") + n.nome))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(n.motivo))) << e.message().toStdString();
        }
    }
    // ConfereNomeBackup trims the surrounding spaces and returns the accepted name.
    EXPECT_EQ(ConfereNomeBackup(" BKPORBEL2023_010120240000.zip "), QString("BKPORBEL2023_010120240000.zip"));
    EXPECT_EQ(ConfereNomeBackup("console.zip"), QString("console.zip"));
    EXPECT_FALSE(QFile::exists(a.home.arquivo("gbak.ran")));
    // There is no log file either, so the cleanup that writes to the log did not run before these
    // refusals.
    EXPECT_FALSE(QFile::exists(a.home.arquivo("LogORBEL.txt")));

    // With the script removed, gbak is looked for elsewhere; the next two cases rely on that.
    QFile::remove(a.home.arquivo("gbak"));
    {
        BancoDeTeste outro(a.home.banco()); // keeps the file open past the program's disconnect
        try {
            a.backup();
            ADD_FAILURE();
        } catch (const OrbelError &e) {
            EXPECT_TRUE(e.message().contains("está aberto em outro programa")) << e.message().toStdString();
        }
        EXPECT_TRUE(a.dm->conectado());
    }
    // PATH now points at a bin folder without gbak, so the lookup finds none; PATH is put back
    // right after, so later tests are unaffected.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", a.home.arquivo("bin").toUtf8());
    try {
        a.backup();
        ADD_FAILURE();
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().startsWith("O programa gbak do Firebird não foi encontrado"));
    }
    qputenv("PATH", path);
    EXPECT_TRUE(a.dm->conectado());
}

TEST(Backup, DefaultsAndTheDatabaseSettingsKinds)
{
    // The home is empty, so the default folder does not exist until DiretorioBackupPadrao creates
    // it.
    auto home = TempHome::vazio();
    EXPECT_EQ(DiretorioBackupPadrao(), home.arquivo("Backup/"));
    EXPECT_TRUE(QDir(home.arquivo("Backup")).exists());
    // The name is BKPORBEL, the base year, an underscore and ddMMyyyyhhmm: 5 March 2020 at 09:07
    // gives 050320200907.
    EXPECT_EQ(NomeBackupPadrao("2019", QDateTime(QDate(2020, 3, 5), QTime(9, 7))),
              QString("BKPORBEL2019_050320200907.zip"));
    // A root that already ends in a separator stays as it is, other folders get a separator of
    // their own style added, and an empty pick stays empty.
    EXPECT_EQ(PastaEscolhida("C:\\"), QString("C:\\"));
    EXPECT_EQ(PastaEscolhida("C:\\Copias"), QString("C:\\Copias\\"));
    EXPECT_EQ(PastaEscolhida("/srv/copias"), QString("/srv/copias/"));
    EXPECT_EQ(PastaEscolhida(""), QString());

    // Only a host prefix is stripped: in servidor:C:\..., servidor goes while the drive letter and
    // its colon stay, and a path with no host is returned unchanged.
    EXPECT_EQ(ArquivoACompactar("servidor:C:\\ORBEL\\bd\\ORBEL.GDB"), QString("C:\\ORBEL\\bd\\ORBEL.GDB"));
    EXPECT_EQ(ArquivoACompactar("C:\\ORBEL\\bd\\ORBEL.GDB"), QString("C:\\ORBEL\\bd\\ORBEL.GDB"));
    EXPECT_EQ(ArquivoACompactar("localhost:/srv/ORBEL.GDB"), QString("/srv/ORBEL.GDB"));
    EXPECT_EQ(ArquivoACompactar("/srv/ORBEL.GDB"), QString("/srv/ORBEL.GDB"));
    // localhost with a port, or no host at all, counts as this machine while any other host does
    // not; conexaoPara keeps the original host prefix on a new path.
    EXPECT_TRUE(ArquivoBanco::de("localhost/3051:/srv/ORBEL.GDB").nestaMaquina());
    EXPECT_TRUE(ArquivoBanco::de("/srv/ORBEL.GDB").nestaMaquina());
    EXPECT_FALSE(ArquivoBanco::de("fazenda:/srv/ORBEL.GDB").nestaMaquina());
    EXPECT_EQ(ArquivoBanco::de("localhost:/srv/ORBEL.GDB").conexaoPara("/srv/x.gdb"),
              QString("localhost:/srv/x.gdb"));

    ScriptedUi ui;
    // 5096 total bytes show as 4 Kb, so the size is given in whole kilobytes rounded down.
    ProcessaBackup p(ui, ProcessaBackup::Modo::Backup, "/x/b.zip", "/x/ORBEL.GDB");
    p.totalArquivos(1);
    p.totalBytes(4096 + 1000);
    EXPECT_EQ(p.tela().status1, QString("Tamanho total: 4 Kb"));
    EXPECT_EQ(p.tela().status2, QString("1 arquivos"));
    p.novoArquivo("/x/ORBEL.GDB", 5096);
    EXPECT_EQ(p.tela().arquivoAtual, QString("ORBEL.GDB"));
    // Bars run on a scale where 2548 of 5096 bytes, one half, gives 5001, which is half of 10000
    // plus one. A zero-byte file counts as finished at once, giving 10001.
    p.progresso(2548);
    EXPECT_EQ(p.tela().barraArquivo, 5001);
    EXPECT_EQ(p.tela().barraTotal, 5001);
    p.novoArquivo("vazio.txt", 0);
    p.progresso(0);
    EXPECT_EQ(p.tela().barraArquivo, 10001);
    // fimLote puts both bars back to 1 and empties the file and status texts.
    p.fimLote();
    EXPECT_EQ(p.tela().barraArquivo, 1);
    EXPECT_EQ(p.tela().barraTotal, 1);
    EXPECT_TRUE(p.tela().arquivoAtual.isEmpty() && p.tela().status1.isEmpty() && p.tela().status2.isEmpty());
}

// The test script starts Debian's Firebird server on 127.0.0.1 and names it in ORBEL_TEST_SERVER.
TEST(Backup, ThroughALocalServerAndRefusedWhileAnotherAttachmentHoldsIt)
{
    const QString servidor = qEnvironmentVariable("ORBEL_TEST_SERVER");
    if (servidor.isEmpty())
        GTEST_SKIP() << "no Firebird server started for this run (scripts/test starts one)";
    auto home = TempHome::seeded();
    // The file is made readable and writable by everyone, since the server process opens it rather
    // than the test's own process.
    QFile::setPermissions(home.banco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther);
    // A host:path connection string, written through GravaIni, so the module connects through the
    // server.
    const QString conexao = servidor + ":" + home.banco();
    GravaIni(home.ini(), "ORBEL", "Database", conexao);
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    {
        // This second attachment through the server must make the backup refuse, and the module
        // must stay connected.
        BancoDeTeste b(conexao);
        b.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('9', '001')");
        try {
            EfetuaCopiaSeguranca(dm, home.arquivo("Backup/"), "a.zip");
            ADD_FAILURE();
        } catch (const OrbelError &e) {
            EXPECT_TRUE(e.message().contains("está aberto em outro programa")) << e.message().toStdString();
        }
        EXPECT_TRUE(dm.conectado());
    }
    // Once that attachment is closed, the backup goes through the server and archives one file.
    const QString arquivo = EfetuaCopiaSeguranca(dm, home.arquivo("Backup/"), "b.zip");
    EXPECT_EQ(ZipEngine().conta(arquivo), 1);
    {
        BancoDeTeste b(conexao);
        b.executa("DELETE FROM ATIVOS");
    }
    EXPECT_TRUE(RestauraCopiaSeguranca(dm, arquivo)) << ui.textos().join(u'\n').toStdString();
    BancoDeTeste b(conexao);
    EXPECT_EQ(b.conta("ATIVOS"), 1);
}

#ifdef Q_OS_UNIX
// A server closes a file a moment after its last user leaves: a lock let go within that moment
// lets the backup go on, one held on is refused as another program's.
TEST(Backup, AFileLeftAMomentAgoIsWaitedForAndOneHeldOnIsRefused)
{
    auto home = TempHome::seeded();
    const ArquivoBanco banco = ArquivoBanco::de(home.banco());
    // O_CLOEXEC keeps this descriptor from being inherited by any process started later.
    const int fd = ::open(QFile::encodeName(home.banco()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A shared flock is the kind of hold that BancoEmUso detects here.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_TRUE(BancoEmUso(home.banco()));
    // Closing the descriptor 600 ms later releases the lock; ConfirmaBancoLivre must still be
    // waiting at that point, so its wait has to last longer than that.
    std::thread solta([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        ::close(fd);
    });
    EXPECT_NO_THROW(ConfirmaBancoLivre(banco, "A cópia de segurança"));
    solta.join();

    // A second lock, held through the check, must be refused once the wait runs out.
    const int outro = ::open(QFile::encodeName(home.banco()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(outro, LOCK_SH), 0);
    try {
        ConfirmaBancoLivre(banco, "A cópia de segurança");
        ADD_FAILURE() << "a file held open was taken as free";
    } catch (const OrbelError &e) {
        EXPECT_TRUE(e.message().contains("está aberto em outro programa")) << e.message().toStdString();
    }
    ::close(outro);
}
#endif
