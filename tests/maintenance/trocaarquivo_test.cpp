#include "shell/trocaarquivo.h"
#include "support/banco.h"
#include "support/executaorbel.h"
#include "support/temphome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace
{
QStringList arquivosDe(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

QByteArray log(const TempHome &home)
{
    QFile f(home.arquivo("LogORBEL.txt"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A Firebird tool in the program folder, where it is looked for first.
void ferramentaFalsa(const TempHome &home, const char *nome, const QString &script)
{
    QFile f(home.arquivo(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + script + "\n").toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

// A kill at each step of a restore or a backup, then an ordinary start: the database is whole,
// holding either what it held or what the archive held, and nothing is left beside it.
TEST(DatabaseSwap, AKillAtEveryStepLeavesAWorkingDatabase)
{
    auto home = TempHome::seeded();
    BancoDeTeste(home.banco()).executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('1', '001')");
    ASSERT_EQ(ExecutaOrbel({"--home", home.path(), "backup", "--name", "copia.zip"}).status, 0);
    const QString doArquivo = DespejaBanco(home.banco());
    BancoDeTeste(home.banco()).executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('2', '002')");
    const QString atual = DespejaBanco(home.banco());
    ASSERT_NE(atual, doArquivo);

    struct Caso {
        const char *ponto;
        bool restauracao;
        bool trocou; // the new file was in place when the process died
    };
    const Caso casos[] = {
        {"restauracao-candidato", true, false}, {"troca-guardado", true, false},
        {"troca-substituido", true, true},      {"troca-provado", true, true},
        {"backup-refeito", false, false},       {"troca-guardado", false, false},
        {"troca-substituido", false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ponto) + (c.restauracao ? " restore" : " backup"));
        const QString antes = DespejaBanco(home.banco());
        qputenv("ORBEL_MORRE_EM", c.ponto);
        const SaidaOrbel r =
            ExecutaOrbel(QStringList{"--home", home.path()} +
                         (c.restauracao ? QStringList{"restore", home.arquivo("Backup/copia.zip")}
                                        : QStringList{"backup", "--name", "morto.zip"}));
        qunsetenv("ORBEL_MORRE_EM");
        EXPECT_FALSE(r.normal) << "it did not reach " << c.ponto;

        const SaidaOrbel inicio = ExecutaOrbel({"--home", home.path(), "parameters"});
        ASSERT_EQ(inicio.status, 0) << inicio.erros.toStdString();
        EXPECT_EQ(arquivosDe(home.arquivo("bd")), QStringList{"ORBEL.GDB"});
        EXPECT_TRUE(arquivosDe(home.arquivo("temp")).isEmpty());
        // a rebuilt database holds the same rows
        EXPECT_EQ(DespejaBanco(home.banco()), c.restauracao && c.trocou ? doArquivo : antes);
        EXPECT_TRUE(log(home).contains("Removid")) << log(home).toStdString();
        if (c.restauracao && c.trocou) // back to the newer rows for the next case
            BancoDeTeste(home.banco()).executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('2', '002')");
        QFile::remove(home.arquivo("LogORBEL.txt"));
    }
    EXPECT_FALSE(QFile::exists(home.arquivo("Backup/morto.zip")));
}

TEST(DatabaseSwap, AStartBringsBackADatabaseSetAsideByAnOlderProgram)
{
    auto home = TempHome::seeded();
    BancoDeTeste(home.banco()).executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO) VALUES ('1', '001')");
    const QString antes = DespejaBanco(home.banco());
    // killed between its two renames: the live name gone, the old file under a dated one
    ASSERT_TRUE(QFile::rename(home.banco(), home.banco() + ".anterior-20240105090700123"));
    const SaidaOrbel r = ExecutaOrbel({"--home", home.path(), "parameters"});
    ASSERT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_EQ(DespejaBanco(home.banco()), antes);
    EXPECT_EQ(arquivosDe(home.arquivo("bd")), QStringList{"ORBEL.GDB"});
    EXPECT_TRUE(log(home).contains("foi recuperado de ORBEL.GDB.anterior-20240105090700123"));

    // in place of a file that is not there
    QFile novo(home.arquivo("bd/novo"));
    novo.open(QIODevice::WriteOnly);
    novo.write("novo");
    novo.close();
    TrocaArquivo(home.arquivo("bd/novo"), home.arquivo("bd/outro"));
    EXPECT_EQ(arquivosDe(home.arquivo("bd")), (QStringList{"ORBEL.GDB", "outro"}));
}

// Ctrl+C or SIGTERM while gbak or the check of a restored file runs: the tool ends, its files go,
// the database is as it was and the clerk reads why.
TEST(DatabaseSwap, AStopRequestEndsTheToolAndRemovesItsFiles)
{
    for (const int sinal : {SIGTERM, SIGINT}) {
        for (const bool restauracao : {false, true}) {
            SCOPED_TRACE(std::to_string(sinal) + (restauracao ? " restore" : " backup"));
            auto home = TempHome::seeded();
            ASSERT_EQ(ExecutaOrbel({"--home", home.path(), "backup", "--name", "copia.zip"}).status, 0);
            const QString antes = DespejaBanco(home.banco());
            // the tool writes its file, tells it started, then takes far too long
            ferramentaFalsa(home, restauracao ? "gfix" : "gbak",
                            QStringLiteral("eval out=\\${$#}; [ -f \"$out\" ] || head -c 5000 /dev/urandom > "
                                           "\"$out\"; touch '%1/rodando'; exec sleep 60")
                                .arg(home.path()));
            QProcess p;
            p.start(ORBEL_EXECUTABLE,
                    QStringList{"--home", home.path()} +
                        (restauracao ? QStringList{"restore", home.arquivo("Backup/copia.zip")}
                                     : QStringList{"backup", "--name", "parada.zip"}));
            QElapsedTimer t;
            t.start();
            while (!QFile::exists(home.arquivo("rodando")) && t.elapsed() < 30000)
                QThread::msleep(20);
            ASSERT_TRUE(QFile::exists(home.arquivo("rodando")));
            ::kill(pid_t(p.processId()), sinal);
            ASSERT_TRUE(p.waitForFinished(15000)) << "the tool was left running";
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p.exitCode(), 1);
            const QString erros = QString::fromUtf8(p.readAllStandardError());
            EXPECT_TRUE(erros.contains("foi interrompida a pedido")) << erros.toStdString();
            EXPECT_EQ(arquivosDe(home.arquivo("bd")), QStringList{"ORBEL.GDB"});
            EXPECT_TRUE(arquivosDe(home.arquivo("temp")).isEmpty());
            EXPECT_FALSE(QFile::exists(home.arquivo("Backup/parada.zip")));
            EXPECT_EQ(DespejaBanco(home.banco()), antes);
        }
    }
}
