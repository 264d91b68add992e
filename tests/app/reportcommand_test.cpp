/*
 * Runs the report and parameters subcommands as child processes over the hand-made reports home.
 * Linha closes the inherited data module and puts --home before every call. The tests check
 * several things. Usage errors exit 2 before the day's folder exists. Exports write the expected
 * CSV or PDF, or exit 1 when there is no data. A PDF may not overwrite the database file.
 * Parameters prints, validates and stores the base year and the two limit dates.
 */
#include "support/banco.h"
#include "support/executaorbel.h"
#include "support/relatoriosteste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The hand-made home, its data module closed so that the command can open the database.
struct Linha : RelatoriosTeste {
    Linha() { dm.reset(); }
    SaidaOrbel roda(const QStringList &args) const
    {
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", home.path()} + args);
        EXPECT_TRUE(r.normal);
        return r;
    }
};

} // namespace

TEST(ReportCommand, UsageErrorsAreRefusedBeforeAnythingRuns)
{
    Linha l;
    // Each of these is refused with status 2. Some give no output or no scope. Some name the
    // unknown index "X" or item 17. Some combine a scope or output the command does not accept
    // together.
    for (const QStringList &args :
         {QStringList{"report", "--item", "0"},
          QStringList{"report", "--item", "0", "--all-grouped", "--csv"},
          QStringList{"report", "--item", "0", "--all-separate", "--pdf", "x.pdf"},
          QStringList{"report", "--item", "0", "--all-separate", "--printer"},
          QStringList{"report", "--item", "0", "--municipality", "001"},
          QStringList{"report", "--item", "0", "--municipality", "001", "--index", "X", "--csv"},
          QStringList{"report", "--item", "17", "--municipality", "001", "--csv"},
          QStringList{"report", "--item", "0", "--municipality", "001", "--all-separate", "--csv"}})
        EXPECT_EQ(l.roda(args).status, 2) << args.join(' ').toStdString();
    // Usage errors are caught before the day's export folder is created.
    EXPECT_FALSE(QFile::exists(l.pastaDoDia()));
}

TEST(ReportCommand, WritesTheWindowsFilesAndRefusesWhatTheWindowRefuses)
{
    Linha l;
    SaidaOrbel c = l.roda({"report", "--item", "0", "--municipality", "001", "--csv"});
    EXPECT_EQ(c.status, 0) << c.erros.toStdString();
    EXPECT_TRUE(c.saida.contains("Relatório exportado com sucesso!")) << c.saida.toStdString();
    // The row of declaration 0010000007 must appear with its two dates and the value 500.
    EXPECT_TRUE(
        l.csv("001_Dec_Aceitas_Por_Responsavel.csv").contains("0010000007;10/03/2024;10/03/2024;500;"));

    // the definitive index lets the declaration of the definitive limit day in
    c = l.roda({"report", "--item", "0", "--municipality", "001", "--index", "D", "--csv"});
    // EPSILON is only let in when the definitive index D is chosen.
    EXPECT_TRUE(l.csv("001_Dec_Aceitas_Por_Responsavel.csv").contains("EPSILON"));

    // Municipality 003 has no rows for item 5.
    c = l.roda({"report", "--item", "5", "--municipality", "003", "--csv"});
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(c.erros.contains("Não existem dados para serem exportados.")) << c.erros.toStdString();

    // no index figures captured for the municipality
    c = l.roda({"report", "--item", "9", "--municipality", "001", "--csv"});
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(c.erros.contains("Não existem dados para serem exportados.")) << c.erros.toStdString();

    // An unknown municipality is an error of status 1, not a usage error.
    c = l.roda({"report", "--item", "7", "--municipality", "999", "--csv"});
    EXPECT_EQ(c.status, 1);

    // With --all-separate and no output option, CSV files are written and the question about
    // opening the folder is answered No.
    c = l.roda({"report", "--item", "3", "--all-separate"});
    EXPECT_EQ(c.status, 0) << c.erros.toStdString();
    EXPECT_TRUE(c.saida.contains("Relatórios exportados com sucesso!"));
    EXPECT_TRUE(c.saida.contains("Abrir pasta com os Relatórios? -> Não"));
    // The file of municipality 050 holds a single CRLF-ended line.
    EXPECT_EQ(l.csv("050_Omissos_Por_Responsavel.csv").count("\r\n"), 1);

    // all municipalities in one file: the outcome, not the messages, makes the status
    c = l.roda({"report", "--item", "16", "--all-grouped", "--csv"});
    EXPECT_EQ(c.status, 0) << c.erros.toStdString();
    EXPECT_EQ(l.csv("0_VAF_SIMEI.csv").count("\r\n"), 1);

    const QString pdf = l.home.arquivo("aceitas.pdf");
    c = l.roda({"report", "--item", "0", "--municipality", "001", "--pdf", pdf});
    EXPECT_EQ(c.status, 0) << c.erros.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    // pages never go over the program's own files
    const QString antes = DespejaBanco(l.home.banco());
    // --pdf points at the database itself. The command must refuse, and a full dump must show the
    // database unchanged.
    c = l.roda({"report", "--item", "0", "--municipality", "001", "--pdf", l.home.banco()});
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(c.erros.contains("arquivo do próprio ORBEL")) << c.erros.toStdString();
    EXPECT_EQ(DespejaBanco(l.home.banco()), antes);
}

TEST(ParametersCommand, PrintsAndStoresUnderTheWindowsRules)
{
    Linha l;
    SaidaOrbel c = l.roda({"parameters"});
    EXPECT_EQ(c.status, 0);
    // The default output is exact: the base year, then the provisional limit date, then the
    // definitive limit date, one per line.
    EXPECT_EQ(c.saida, QString("Ano base : 2023\nData limite - Índice provisório : 15/03/2024\n"
                               "Data limite - Índice definitivo : 30/06/2024\n"));

    // An impossible date and a non-numeric year are usage errors. A year of 1999 parses, but it is
    // refused with status 1 and a message naming 2005.
    EXPECT_EQ(l.roda({"parameters", "--limit-provisional", "31/02/2024"}).status, 2);
    EXPECT_EQ(l.roda({"parameters", "--base-year", "20x3"}).status, 2);
    c = l.roda({"parameters", "--base-year", "1999"});
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(c.erros.contains("2005")) << c.erros.toStdString();

    // Both values change in one call, and the untouched provisional date is printed unchanged.
    c = l.roda({"parameters", "--base-year", "2020", "--limit-definitive", "01/07/2024"});
    EXPECT_EQ(c.status, 0) << c.erros.toStdString();
    EXPECT_TRUE(c.saida.contains("Alteração de parâmetro")) << c.saida.toStdString();
    EXPECT_TRUE(c.saida.contains("Ano base : 2020\nData limite - Índice provisório : 15/03/2024\n"
                                 "Data limite - Índice definitivo : 01/07/2024\n"));
    // a date within the base year needs --yes; without it nothing is stored
    c = l.roda({"parameters", "--limit-provisional", "31/12/2020", "--limit-definitive", "01/08/2024"});
    EXPECT_EQ(c.status, 1);
    EXPECT_TRUE(c.saida.contains("Confirma essa data? -> Não")) << c.saida.toStdString();
    c = l.roda({"parameters"});
    // The definitive date of the refused call was not stored either, so the whole call was
    // dropped.
    EXPECT_TRUE(c.saida.endsWith("provisório : 15/03/2024\nData limite - Índice definitivo : 01/07/2024\n"))
        << c.saida.toStdString();
    c = l.roda({"parameters", "--limit-provisional", "31/12/2020", "--yes"});
    EXPECT_EQ(c.status, 0) << c.erros.toStdString();
    EXPECT_TRUE(c.saida.contains("provisório : 31/12/2020")) << c.saida.toStdString();
    // an empty date takes the stored one away: the reports ask for it again
    c = l.roda({"parameters", "--limit-definitive", ""});
    EXPECT_TRUE(c.saida.endsWith("Data limite - Índice definitivo : não informada\n"))
        << c.saida.toStdString();
    // With no definitive date stored, report item 2 exits 1.
    EXPECT_EQ(l.roda({"report", "--item", "2", "--municipality", "001", "--csv"}).status, 1);
}
