/*
 * Runs every subcommand on good input and on hostile input, and fails whenever stdout plus stderr
 * holds a word from a list of English words. The hostile input includes zip files holding plain
 * text, folders under /proc, impossible dates and unknown options. The test also checks that Qt's
 * debug lines, switched on through QT_LOGGING_RULES, reach LogORBEL.txt and not the terminal.
 * Last, it checks that an unreachable database server gives status 1 with a Portuguese message
 * that is free of the driver's English.
 */
#include "shell/inifile.h"
#include "support/executaorbel.h"
#include "support/temphome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{
// Words of the engine's, Qt's and the tools' English that no text of ours holds.
QString ingles(const QString &texto)
{
    static const QRegularExpression palavras(
        "\\b(the|of|to|not|is|error|unable|failed|cannot|could|unknown|missing|value|after|database|press|"
        "reopen|space|device|warning|transliterate|conversion|mismatch|prepare|network|request|"
        "XDG_RUNTIME_DIR|QIBase\\w*|QSqlQuery\\w*|QStandardPaths)\\b",
        QRegularExpression::CaseInsensitiveOption);
    // the key of ORBEL.ini is named in English
    const QRegularExpressionMatch m = palavras.match(QString(texto).remove("[ORBEL] Database"));
    // The first English word found is returned so the failure message names it; an empty string
    // means none was found.
    return m.hasMatch() ? m.captured(0) : QString();
}
} // namespace

TEST(PortugueseOnly, EveryCommandSpeaksPortugueseOnGoodAndHostileInput)
{
    auto home = TempHome::seeded();
    const QString h = home.path();
    QFile lixo(h + "/AT0024.zip");
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // The same non-archive content is copied to both capture names, so the capture of actives and
    // the capture of returns each meet a broken file.
    lixo.write("not a zip at all");
    lixo.close();
    QFile::copy(lixo.fileName(), h + "/RT0024.zip");
    const QList<QStringList> casos = {
        {"--help"},
        {"--bogus"},
        {"--home"},
        {"setup", "--help"},
        {"report", "--help"},
        {"backup", "--help"},
        {"restore", "--help"},
        {"parameters", "--help"},
        {"setup", "--bogus"},
        {"--home", h + "/outra", "setup", "--base-year", "1999"},
        {"--home", h, "parameters"},
        {"--home", h, "parameters", "--limit-provisional", "31/02/2024"},
        {"--home", h, "parameters", "--limit-provisional", "31/12/2023"},
        {"--home", h, "parameters", "--base-year"},
        {"--home", h, "report", "--item", "0", "--municipality", "001", "--csv"},
        {"--home", h, "report", "--item", "99", "--municipality", "001", "--csv"},
        {"--home", h, "capture", "--help"},
        {"--home", h, "capture", h + "/nada.zip"},
        {"--home", h, "capture", "--yes", h + "/AT0024.zip"},
        {"--home", h, "capture", "--yes", h + "/RT0024.zip"},
        {"--home", h, "backup", "--dir", "/proc/nao-existe"},
        {"--home", h, "restore", h + "/AT0024.zip"},
        {"--home", h, "restore"},
        {"--home", h, "panel", "--help"},
        {"--home", h, "panel", "--municipality", "001"},
        {"--home", h, "panel", "--municipality", "001", "--png", "/proc/nao-existe/painel.png"},
        {"--home", h, "panel", "--municipality", "001", "--index", "D", "--csv",
         "/proc/nao-existe/painel.csv"},
        {"--home", h, "nenhum"},
        {"--home", h}, // the windows without a display
    };
    for (const QStringList &caso : casos) {
        const SaidaOrbel r = ExecutaOrbel(caso);
        EXPECT_TRUE(r.normal) << caso.join(' ').toStdString();
        // Both streams are joined, so English on either stream fails the case.
        const QString tudo = r.saida + r.erros;
        EXPECT_EQ(ingles(tudo), QString()) << caso.join(' ').toStdString() << "\n" << tudo.toStdString();
    }

    // Qt's own debug and warning lines go to the log, never to the terminal
    qputenv("QT_LOGGING_RULES", "*.debug=true");
    const SaidaOrbel qt = ExecutaOrbel({"--home", h, "parameters"});
    qunsetenv("QT_LOGGING_RULES");
    EXPECT_EQ(qt.status, 0);
    EXPECT_FALSE(qt.erros.contains("qt.")) << qt.erros.toStdString();
    QFile log(h + "/LogORBEL.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Qt's own lines are written to the log with a " - Qt: " marker.
    EXPECT_TRUE(log.readAll().contains(" - Qt: ")) << "Qt spoke, and support finds it in the log";

    // a server that does not answer
    GravaIni(home.ini(), "ORBEL", "Database", "127.0.0.1/3999:/nao/existe.gdb"); // no server listens there
    const SaidaOrbel r = ExecutaOrbel({"--home", h, "parameters"}, 60000);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("Não foi possível falar com o servidor do banco de dados"))
        << r.erros.toStdString();
    // Even the connection failure must not pass English from the driver through.
    EXPECT_EQ(ingles(r.saida + r.erros), QString()) << r.erros.toStdString();
}
