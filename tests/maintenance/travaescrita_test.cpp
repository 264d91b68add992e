/*
 * Tests the writer lock shared by every command that changes the database or its files. A backup
 * is held partway through its copy by a gbak script that waits for a marker file. Meanwhile each
 * other writing command, and the clean-up and the base-year change run in this process, must be
 * refused with the "in use" message and leave the database as it was. Once released, the backup
 * finishes and the lock file is gone. Two locks taken in one process must not clash, and a lock
 * left by a killed process is taken over.
 */
#include "data/parametrossistema.h"
#include "maintenance/esvaziabase.h"
#include "shell/orbelerror.h"
#include "shell/travaescrita.h"
#include "support/banco.h"
#include "support/executaorbel.h"
#include "support/moduloteste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace
{
// Part of the refusal text, looked for both in a command's error output and in the message of a
// thrown OrbelError.
const char *kEmUso = "está em uso por outra operação";

// Polls every 20 ms until the condition holds or the time runs out. It then tests the condition
// once more, so a condition that becomes true right at the deadline still counts.
bool espera(const std::function<bool()> &condicao, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < ms)
        QThread::msleep(20);
    return condicao();
}
} // namespace

TEST(WriterLock, WhileABackupRunsEveryOtherWritingOperationIsRefusedAndTheBackupCompletes)
{
    ModuloTeste m;
    BancoDeTeste(m.home.banco()).executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('123', '001')");
    // gbak that holds the first backup in its copy until the test lets it go
    QFile gbak(m.home.arquivo("gbak"));
    ASSERT_TRUE(gbak.open(QIODevice::WriteOnly));
    // The script marks that the backup has reached gbak by creating "esperando". It then loops
    // until "siga" exists and only then runs the real gbak with the same arguments, so the first
    // backup holds the lock for as long as the test needs.
    gbak.write(
        QStringLiteral("#!/bin/sh\ntouch '%1/esperando'\nwhile [ ! -f '%1/siga' ]; do sleep 0.05; done\n"
                       "exec /usr/bin/gbak \"$@\"\n")
            .arg(m.home.path())
            .toUtf8());
    gbak.close();
    gbak.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess primeiro;
    primeiro.start(ORBEL_EXECUTABLE, {"--home", m.home.path(), "backup", "--name", "um.zip"});
    // From here the first backup is known to hold the lock, so the snapshot taken next is the
    // state that every refused operation must leave untouched.
    ASSERT_TRUE(espera([&] { return QFile::exists(m.home.arquivo("esperando")); }));
    const QString antes = DespejaBanco(m.home.banco());

    // One command of each writing kind; each must fail with status 1 while the first backup waits.
    const QStringList outros[] = {
        {"backup", "--name", "dois.zip"},
        {"restore", m.home.arquivo("Backup/um.zip")},
        {"capture", "--yes", m.home.arquivo("AT0024.zip")},
        {"parameters", "--base-year", "2020"},
        {"setup", "--force"},
    };
    for (const QStringList &args : outros) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", m.home.path()} + args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(kEmUso))) << r.erros.toStdString();
    }
    // this process's windows: the clean-up and the base-year change
    m.inicia();
    for (const auto &operacao : std::initializer_list<std::function<void()>>{
             [&] { EsvaziaBase(*m.dm, "T"); },
             [&] { ParametrosSistema::Grava(*m.dm, m.ui, "2020", std::nullopt, std::nullopt); }}) {
        try {
            operacao();
            ADD_FAILURE() << "not refused";
        } catch (const OrbelError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(kEmUso))) << e.message().toStdString();
        }
    }
    // No message was shown, so the base-year change was refused before it asked the clerk
    // anything.
    EXPECT_TRUE(m.ui.mensagens().isEmpty()); // refused before the base-year question
    m.dm.reset();
    EXPECT_EQ(DespejaBanco(m.home.banco()), antes);

    // Creating "siga" ends the script's wait and lets the first backup go on.
    QFile(m.home.arquivo("siga")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(primeiro.waitForFinished(120000));
    EXPECT_EQ(primeiro.exitCode(), 0) << primeiro.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(m.home.arquivo("Backup/um.zip")));
    EXPECT_FALSE(QFile::exists(m.home.arquivo("Backup/dois.zip")));
    EXPECT_EQ(DespejaBanco(m.home.banco()), antes);
    // The lock file is removed once the backup ends normally.
    EXPECT_FALSE(QFile::exists(TravaEscrita::arquivo(m.home.path())));

    // free again, and nested within one process: a capture's own clean-up runs under its lock
    const TravaEscrita captura("A captura", m.home.path());
    const TravaEscrita limpeza("A limpeza da base de dados", m.home.path());
}

TEST(WriterLock, ALockLeftByAKilledProcessIsTakenOver)
{
    auto home = TempHome::seeded();
    QProcess p;
    p.start(ORBEL_EXECUTABLE, {"--home", home.path(), "backup"});
    // The lock file exists only while the backup runs. Killing the process then leaves the file
    // behind, because it is not removed.
    ASSERT_TRUE(espera([&] { return QFile::exists(TravaEscrita::arquivo(home.path())); }));
    p.kill();
    p.waitForFinished();
    // The temporary lock is released at the end of this statement, before the parameters command
    // runs.
    EXPECT_NO_THROW(TravaEscrita("A captura", home.path()));
    EXPECT_EQ(ExecutaOrbel({"--home", home.path(), "parameters", "--base-year", "2022"}).status, 0);
}
