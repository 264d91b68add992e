/*
 * Compares a test's output with its golden file, or rewrites that file when ORBEL_GOLDEN_UPDATE is
 * exactly 1, reporting only the first differing line on a mismatch.
 */
#include "support/arquivosgolden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace
{
const QString kPasta = QStringLiteral(ORBEL_SOURCE_DIR "/tests/reports/golden/");

bool atualiza()
{
    return qEnvironmentVariable("ORBEL_GOLDEN_UPDATE") == QLatin1String("1");
}
} // namespace

void ComparaGolden(const QString &nome, const QByteArray &atual)
{
    QFile f(kPasta + nome);
    if (atualiza()) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        // In update mode the test passes after writing, whatever the old file held.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << nome.toStdString();
        f.write(atual);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << "missing golden file " << nome.toStdString() << " (ORBEL_GOLDEN_UPDATE=1 writes it)";
    const QByteArray esperado = f.readAll();
    if (esperado == atual)
        return;
    // the first line that differs says more than two walls of bytes
    const QList<QByteArray> a = atual.split('\n'), e = esperado.split('\n');
    int i = 0;
    while (i < a.size() && i < e.size() && a[i] == e[i])
        ++i;
    ADD_FAILURE() << nome.toStdString() << " differs at line " << i + 1
                  << "\n  expected: " << e.value(i).toStdString()
                  << "\n  actual:   " << a.value(i).toStdString();
}
