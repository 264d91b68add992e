/*
 * Runs the built program and the sample-data generator as child processes, each waited for up to a
 * timeout.
 */
#include "support/executaorbel.h"

#include <QProcess>
#include <QProcessEnvironment>

SaidaOrbel ExecutaOrbel(const QStringList &argumentos, int esperaMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the platform and display variables gone, the child has no display to reach, so a
    // command that needs one fails in the test.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORBEL_EXECUTABLE), argumentos);
    // After a timeout the child is still running when its output is read; normal is then false,
    // whatever status holds.
    const bool terminou = p.waitForFinished(esperaMs);
    SaidaOrbel r;
    r.status = p.exitCode();
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    r.normal = terminou && p.exitStatus() == QProcess::NormalExit;
    return r;
}

bool ExecutaGerador(const QString &pasta, const QStringList &opcoes)
{
    QProcess g;
    g.start(QStringLiteral(ORBEL_GERADOR), QStringList{QStringLiteral("--out"), pasta} + opcoes);
    // A generator still running after two minutes counts as a failure.
    return g.waitForFinished(120000) && g.exitStatus() == QProcess::NormalExit && g.exitCode() == 0;
}
