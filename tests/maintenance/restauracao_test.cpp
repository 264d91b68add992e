/*
 * Tests restoring backups: RestauraCopiaSeguranca must turn down bad archives and names without
 * touching the database, and must keep extracted entries inside the temp folder. Archives are
 * built on the spot with libzip through arquivoCom, some from the seeded database's own bytes and
 * some deliberately damaged. The database is compared through a full dump before and after each
 * attempt. The remaining tests drive the backup, progress and restore windows directly, with a
 * fixed clock and queued picker answers. A last test runs the program's backup and restore
 * commands as a separate process to check their output and exit codes.
 */
#include "data/tdmprincipal.h"
#include "maintenance/copiaseguranca.h"
#include "maintenance/processabackup.h"
#include "maintenance/restauracao.h"
#include "maintenance/widgets/frmcopiaseguranca.h"
#include "maintenance/widgets/frmrestauracao.h"
#include "maintenance/widgets/tfprocessabackup.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"
#include "support/banco.h"
#include "support/moduloteste.h"
#include "support/temphome.h"

#include "support/executaorbel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <zip.h>

namespace
{
// Each Ambiente adds one ATIVOS row, so a count of 1 afterwards shows the data is in place.
struct Ambiente : ModuloTeste {
    Ambiente()
    {
        inicia();
        BancoDeTeste b(home.banco());
        b.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('123', '001')");
    }
    int ativos()
    {
        BancoDeTeste b(home.banco());
        return b.conta("ATIVOS");
    }
    QString ultimaMensagem() const
    {
        // Returns an empty text when no box was recorded, so tests can compare without checking
        // the list first.
        return ui.mensagens().isEmpty() ? QString() : ui.mensagens().last().texto;
    }
};

// Builds a zip at caminho, truncating any earlier file, with one entry per name and bytes pair.
void arquivoCom(const QString &caminho, const QList<QPair<QByteArray, QByteArray>> &entradas)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    for (const auto &[nome, dados] : entradas) {
        // libzip frees this copy itself because the last argument of zip_source_buffer is 1, so
        // the bytes stay valid until zip_close writes them.
        void *copia = malloc(dados.size() + 1);
        memcpy(copia, dados.constData(), dados.size());
        // ZIP_FL_OVERWRITE replaces an entry of the same name instead of adding a second one.
        zip_file_add(z, nome.constData(), zip_source_buffer(z, copia, dados.size(), 1), ZIP_FL_OVERWRITE);
    }
    zip_close(z);
}

// Returns the whole file contents; a file that cannot be opened gives empty bytes.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(Restore, BadArchivesLeaveTheDatabaseInPlaceAndTheProgramConnected)
{
    Ambiente a;
    const QByteArray banco = le(a.home.banco());
    const QString dir = a.home.arquivo("Backup/");
    // a real backup with its compressed bytes damaged: the directory reads, the data does not
    arquivoCom(dir + "bom.zip", {{"ORBEL.GDB", banco}});
    QByteArray estragado = le(dir + "bom.zip");
    // Bytes 2000 to 5999 are altered, within the compressed data.
    for (int i = 2000; i < 6000; ++i)
        estragado[i] = char(estragado[i] ^ 0x5a);
    QFile f(dir + "corrompido.zip");
    f.open(QIODevice::WriteOnly);
    f.write(estragado);
    f.close();
    arquivoCom(dir + "sembanco.zip", {{"LEIAME.txt", "nada"}});
    // a database whose pages were overwritten here and there: it still opens
    QByteArray danificado = banco;
    for (const double onde : {0.3, 0.6, 0.9}) {
        // Rounds each point down to a 4096-byte boundary and adds 100. In a 1,000,000-byte file,
        // 0.3 gives 300000, then 299008, then 299108, and bytes 299108 to 302107 are overwritten,
        // all inside one 4096-byte block.
        const qsizetype inicio = qsizetype(danificado.size() * onde) / 4096 * 4096 + 100;
        for (qsizetype i = inicio; i < inicio + 3000; ++i)
            danificado[i] = char(0xa5);
    }
    arquivoCom(dir + "danificado.zip", {{"ORBEL.GDB", danificado}});
    // an ORBEL database that lost a table and a column
    const QString incompleto = a.home.arquivo("temp/incompleto.gdb");
    QFile::copy(a.home.banco(), incompleto);
    BancoDeTeste(incompleto).executa("DROP TABLE DEC_SIMEI");
    BancoDeTeste(incompleto).executa("ALTER TABLE MUNIC_TOTAIS DROP OUTENT");
    // Stored as ORBEL.gdb in lower case, like the entries of caixa.zip and lixo.zip below, so the
    // entry name is matched regardless of case.
    arquivoCom(dir + "incompleto.zip", {{"ORBEL.gdb", le(incompleto)}});
    QFile::remove(incompleto);
    // two entries Windows would write as one file
    arquivoCom(dir + "caixa.zip", {{"ORBEL.gdb", banco}, {"bd/orbel.GDB", QByteArray(64 * 1024, 'x')}});
    // A dump of the database before any restore attempt; every case must leave it identical.
    const QString antes = DespejaBanco(a.home.banco());
    arquivoCom(dir + "lixo.zip", {{"ORBEL.gdb", QByteArray(64 * 1024, 'x')}});
    QFile vazio(dir + "vazio.zip"); // the end record alone: an archive without entries
    vazio.open(QIODevice::WriteOnly);
    vazio.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    vazio.close();
    QFile texto(dir + "texto.zip");
    texto.open(QIODevice::WriteOnly);
    texto.write("isto não é um arquivo compactado");
    texto.close();

    struct Caso {
        const char *arquivo;
        const char *mensagem;
    };
    // Each file is paired with the text its failure must show; the last three (an archive with no
    // entries, a text file and a missing file) share one message.
    const Caso casos[] = {
        {"corrompido.zip", "Erro ao executar a restauração do arquivo"},
        {"sembanco.zip", "O arquivo compactado não contém o banco de dados ORBEL.gdb."},
        {"lixo.zip", "não serve como banco de dados do ORBEL"},
        {"danificado.zip", "a validação completa do Firebird (gfix) encontrou erros"},
        {"incompleto.zip", "Tabelas ausentes: DEC_SIMEI.\r\nColunas ausentes: MUNIC_TOTAIS.OUTENT."},
        {"caixa.zip", "duas entradas que seriam gravadas como o mesmo arquivo orbel.GDB (\"ORBEL.gdb\" e "
                      "\"bd/orbel.GDB\")"},
        {"vazio.zip", "Erro - nenhum arquivo do tipo Compactado(.ZIP) encontrado!"},
        {"texto.zip", "Erro - nenhum arquivo do tipo Compactado(.ZIP) encontrado!"},
        {"naoexiste.zip", "Erro - nenhum arquivo do tipo Compactado(.ZIP) encontrado!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.arquivo);
        a.ui.limpa();
        EXPECT_FALSE(RestauraCopiaSeguranca(*a.dm, dir + c.arquivo));
        EXPECT_TRUE(a.ultimaMensagem().contains(QString::fromUtf8(c.mensagem)))
            << a.ultimaMensagem().toStdString();
        EXPECT_TRUE(a.dm->conectado());
        EXPECT_EQ(a.ativos(), 1);
        EXPECT_EQ(DespejaBanco(a.home.banco()), antes);
        // The Restore key records the attempted file even when the restore fails.
        EXPECT_EQ(LeIni(a.home.ini(), "ORBEL", "Restore"), dir + c.arquivo);
        // The bd folder holds only the database and temp is empty, so no failed attempt leaves
        // files behind.
        EXPECT_EQ(QDir(a.home.arquivo("bd")).entryList(QDir::Files), QStringList{"ORBEL.GDB"});
        EXPECT_TRUE(
            QDir(a.home.arquivo("temp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

TEST(Restore, RefusedNamesTouchNothingAndStoredFoldersStayInsideTemp)
{
    Ambiente a;
    // A blank name and an upper-case .ZIP: the extension check is case-sensitive, and the blank
    // name gets its own message.
    for (const QString &nome : {QString(" "), a.home.arquivo("Backup/B.ZIP")}) {
        try {
            RestauraCopiaSeguranca(*a.dm, nome);
            ADD_FAILURE();
        } catch (const OrbelError &e) {
            EXPECT_EQ(e.message(), nome.trimmed().isEmpty()
                                       ? QString("Favor Selecionar arquivo a ser restaurado")
                                       : QString("Arquivo deve ter a extensão .zip"));
        }
    }
    // Refused names do not reach the INI, unlike the archives refused later during the restore.
    EXPECT_TRUE(LeIni(a.home.ini(), "ORBEL", "Restore").isEmpty());

    // a backup made elsewhere: folders in the names, an entry that tries to climb out
    const QByteArray banco = le(a.home.banco());
    // ATIVOS is emptied after its bytes are taken, so finding one row afterwards proves that the
    // restore put the copy in.
    BancoDeTeste(a.home.banco()).executa("DELETE FROM ATIVOS");
    const QString zip = a.home.arquivo("Backup/pastas.zip");
    // The database entry sits under folders, and the other entry climbs two levels up. Both count
    // as extracted, yet no fora.txt appears in or beside the home.
    arquivoCom(zip, {{"C/ORBEL/bd/orbel.GDB", banco}, {"../../fora.txt", "x"}});
    EXPECT_TRUE(RestauraCopiaSeguranca(*a.dm, zip));
    EXPECT_EQ(a.ultimaMensagem(), QString("Backup restaurado com sucesso. Arquivos extraidos = 2"));
    EXPECT_EQ(a.ativos(), 1);
    EXPECT_FALSE(QFile::exists(a.home.arquivo("fora.txt")));
    EXPECT_FALSE(QFile::exists(a.home.arquivo("../fora.txt")));
}

TEST(BackupWindows, BackupWindowProposesItsDefaultsAndRefusesABlankName)
{
    Ambiente a;
    // A fixed date and time make the proposed name predictable: base year 2023 with 05/03/2024
    // 09:07.
    TfrmCopiaSeguranca w(*a.dm, nullptr, QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    EXPECT_EQ(w.windowTitle(), QString("Gravar cópia de segurança"));
    EXPECT_EQ(w.edtDiretorioDestino->text(), a.home.arquivo("Backup/"));
    EXPECT_TRUE(w.edtDiretorioDestino->isReadOnly());
    EXPECT_EQ(w.edtNomeArquivo->text(), QString("BKPORBEL2023_050320240907.zip"));
    // This is the queued answer for the folder picker; the second click finds the queue empty and
    // behaves as a cancel.
    a.ui.enfileiraArquivo("C:\\");
    w.sbtnDiretorioClick();
    EXPECT_EQ(w.edtDiretorioDestino->text(), QString("C:\\"));
    w.sbtnDiretorioClick(); // a cancelled picker changes nothing
    EXPECT_EQ(w.edtDiretorioDestino->text(), QString("C:\\"));

    w.edtNomeArquivo->clear();
    w.btnBackupClick();
    EXPECT_TRUE(a.ultimaMensagem().startsWith("Favor informar o caminho completo do backup:"));
    // The dialog is not accepted after the refusal.
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST(BackupWindows, ProgressWindowClosesAfterSuccessAndStaysAfterAFailedRestore)
{
    Ambiente a;
    const QString zip = a.home.arquivo("Backup/b.zip");
    ProcessaBackup copia(a.ui, ProcessaBackup::Modo::Backup, zip, a.home.banco());
    QStringList etapas;
    // Records each step text once, ignoring repeated updates of the same step.
    copia.aoMudar = [&](const ProcessaBackup::Tela &t) {
        if (etapas.isEmpty() || etapas.last() != t.etapa)
            etapas << t.etapa;
    };
    EXPECT_TRUE(ProcessaSemJanela(copia));
    // the second the window stays says what was done, never an empty window
    EXPECT_EQ(etapas, (QStringList{"Compactando a base de dados…", "Cópia de segurança concluída."}));
    // The same job, run again inside the window, also returns success.
    EXPECT_TRUE(TfProcessaBackup::Executa(copia, nullptr));
    EXPECT_TRUE(QFile::exists(zip));

    // The restore job is given only file paths, so the test disconnects the module itself and
    // reconnects it at the end.
    a.dm->Desconectar();
    arquivoCom(a.home.arquivo("Backup/sembanco.zip"), {{"LEIAME.txt", "nada"}});
    ProcessaBackup volta(a.ui, ProcessaBackup::Modo::Restauracao, a.home.arquivo("Backup/sembanco.zip"),
                         a.home.banco());
    TfProcessaBackup w(volta);
    w.show();
    QElapsedTimer t;
    t.start();
    // Processes events until the close button is enabled, which marks the end of the job, giving
    // up after 20 seconds.
    while (!w.btnFechar->isEnabled() && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(w.windowTitle(), QString("Efetuando restauração..."));
    EXPECT_EQ(w.lblContador->text(), QString("Backup 1 de 1"));
    // After a failed restore, the window stays open with the failure text until it is closed.
    EXPECT_EQ(w.lblEtapa->text(), QString("Restauração não concluída: o banco de dados atual foi mantido."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.sucesso());
    w.btnFechar->click();
    EXPECT_FALSE(w.isVisible());
    a.dm->Conectar();
}

TEST(BackupWindows, RestoreWindowStartsInTheBackupFolderAndAsksForAFile)
{
    Ambiente a;
    // An empty file with a backup name is enough for the list.
    QFile(a.home.arquivo("Backup/BKPORBEL2023_010120240000.zip")).open(QIODevice::WriteOnly);
    TfrmRestauracao w(*a.dm);
    EXPECT_EQ(w.windowTitle(), QString("Restaração de Cópia de Segurança"));
    EXPECT_EQ(w.pastaAtual(), a.home.arquivo("Backup"));
    ASSERT_EQ(w.lstArquivos->count(), 1);
    // Clicking restore with nothing selected only shows the message.
    w.sbtnRestauraClick();
    EXPECT_EQ(a.ultimaMensagem(), QString("Favor Selecionar arquivo a ser restaurado"));
    w.lstArquivos->setCurrentRow(0);
    EXPECT_EQ(w.arquivoSelecionado(), a.home.arquivo("Backup/BKPORBEL2023_010120240000.zip"));
}

TEST(BackupCommands, BackupPrintsTheArchiveAndRestorePutsItBack)
{
    auto home = TempHome::seeded();
    // Runs the program with --home pointing at the test home, copies its output and error text
    // when asked, and returns the exit status.
    auto orbel = [&](const QStringList &args, QString *saida = nullptr, QString *erros = nullptr) {
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", home.path()} + args);
        if (saida)
            *saida = r.saida;
        if (erros)
            *erros = r.erros;
        return r.status;
    };
    QString saida, erros;
    ASSERT_EQ(orbel({"backup", "--dir", home.arquivo("copias"), "--name", "c.zip"}, &saida, &erros), 0)
        << erros.toStdString();
    EXPECT_TRUE(saida.endsWith(home.arquivo("copias/c.zip") + "\n")) << saida.toStdString();
    EXPECT_TRUE(saida.contains("Arquivo de backup criado com sucesso!"));
    // The exit code is 2 for a bad command line, such as the unknown --nome option or restore with
    // no file, and 1 for a request the program refuses.
    EXPECT_EQ(orbel({"backup", "--nome", "x"}), 2);
    EXPECT_EQ(orbel({"restore"}), 2);
    EXPECT_EQ(orbel({"restore", home.arquivo("copias/C.ZIP")}, nullptr, &erros), 1);
    EXPECT_TRUE(erros.contains("Arquivo deve ter a extensão .zip"));
    // The municipalities are deleted, so seeing 50 rows again shows the restore worked.
    BancoDeTeste(home.banco()).executa("DELETE FROM MUNICIPIOS");
    ASSERT_EQ(orbel({"restore", home.arquivo("copias/c.zip")}, &saida, &erros), 0) << erros.toStdString();
    EXPECT_TRUE(saida.contains("Backup restaurado com sucesso. Arquivos extraidos = 1"));
    EXPECT_EQ(BancoDeTeste(home.banco()).conta("MUNICIPIOS"), 50);
}
