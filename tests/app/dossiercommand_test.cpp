/*
 * Runs the dossier subcommand on the hand-made reports home and checks its three outcomes. Usage
 * errors exit 2. An unknown municipality exits 1 and writes no PDF. A valid municipality and index
 * exit 0 and write a file that starts with the PDF signature.
 */
#include "support/executaorbel.h"
#include "support/relatoriosteste.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(DossierCommand, UsageRefusalAndSuccessGiveTheirStatuses)
{
    RelatoriosTeste t;
    // The command opens the database itself, so the test's data module is closed first.
    t.dm.reset(); // the command opens the database
    const QString pdf = t.home.arquivo("dossie.pdf");
    const auto roda = [&](const QStringList &args) {
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", t.home.path(), "dossier"} + args);
        EXPECT_TRUE(r.normal);
        return r;
    };
    // A missing municipality, a missing --pdf, and the index "X" are each refused as usage errors.
    for (const QStringList &args : {QStringList{"--pdf", pdf}, QStringList{"--municipality", "001"},
                                    QStringList{"--municipality", "001", "--index", "X", "--pdf", pdf}})
        EXPECT_EQ(roda(args).status, 2) << args.join(' ').toStdString();

    SaidaOrbel r = roda({"--municipality", "999", "--pdf", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("O município 999 não existe")) << r.erros.toStdString();
    // The refusal must not leave even an empty output file behind.
    EXPECT_FALSE(QFile::exists(pdf));

    r = roda({"--municipality", "001", "--index", "d", "--pdf", pdf});
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains("Dossiê gravado em")) << r.saida.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(5), "%PDF-");
}
