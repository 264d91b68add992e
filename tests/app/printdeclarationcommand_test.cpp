/*
 * Tests the print-declaration subcommand on a seeded home holding three declarations of regimes
 * "3", "4" and "AB", plus two stored print choices. Linha builds that home, runs the command, and
 * counts the pages of the PDF it writes. One test checks that bad or incomplete options exit 2,
 * point to the help, and write no PDF. The other checks items given out of order, items a regime
 * lacks, a non-numeric regime and an unknown declaration, and that the stored choices stay
 * untouched.
 */
#include "support/banco.h"
#include "support/executaorbel.h"
#include "support/temphome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Declarations of regimes 3, 4 and "AB", with remembered choices the command must not touch.
struct Linha {
    TempHome home = TempHome::seeded();
    Linha()
    {
        BancoDeTeste b(home.banco());
        // regimes[id - 1] maps declaration 1 to "3", 2 to "4" and 3 to "AB"; their IE values are
        // 101, 102 and 103.
        const char *regimes[] = {"3", "4", "AB"};
        for (int id = 1; id <= 3; ++id)
            b.executa(
                "INSERT INTO DECLARACOES (DEC_ID, DEC_EXERCICIO, DEC_IE, DEC_NOME, MUNIC_CODIGO, "
                "DEC_SITUACAO, REG_CODIGO, TIPO_CONTRIB_CODIGO) VALUES (?, 2023, ?, 'X', '001', 'E', ?, '0')",
                {id, QString::number(100 + id), regimes[id - 1]});
        // These stored choices are compared at the end of the second test to prove the command
        // never writes them.
        b.executa("INSERT INTO PARAMETROS (CAMPO, VALOR) VALUES ('RELATMARCADOSDEC', '5;')");
        b.executa("INSERT INTO PARAMETROS (CAMPO, VALOR) VALUES ('DIRETOIMPDEC', 'S')");
    }
    SaidaOrbel roda(const QStringList &args) const
    {
        const SaidaOrbel r = ExecutaOrbel(args);
        EXPECT_TRUE(r.normal);
        return r;
    }
    QString pdf() const { return home.arquivo("decl.pdf"); }
    // Pages of the PDF file; 0 when there is none.
    int paginas() const
    {
        QFile f(pdf());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray b = f.readAll();
        // Counts "/Type /Page" only when it is followed by a newline, CR, slash or space, so the
        // page tree's "/Type /Pages" is never counted. For example, four pages written as "/Type
        // /Page\n" count 4.
        return int(b.count("/Type /Page\n") + b.count("/Type /Page\r") + b.count("/Type /Page/") +
                   b.count("/Type /Page "));
    }
};

} // namespace

TEST(PrintDeclarationCommand, UsageErrorsExitTwoBeforeAnythingRuns)
{
    Linha l;
    const QStringList base{"--home", l.home.path(), "print-declaration"};
    // Refused cases: no --dec-id, a non-numeric id, no --items, an empty item list, item 7, item
    // 0, an empty element between commas, no output, and --pdf together with --printer.
    for (const QStringList &args :
         {QStringList{"--items", "1", "--pdf", l.pdf()},
          QStringList{"--dec-id", "x1", "--items", "1", "--pdf", l.pdf()},
          QStringList{"--dec-id", "1", "--pdf", l.pdf()},
          QStringList{"--dec-id", "1", "--items", "", "--pdf", l.pdf()},
          QStringList{"--dec-id", "1", "--items", "1,7", "--pdf", l.pdf()},
          QStringList{"--dec-id", "1", "--items", "0", "--pdf", l.pdf()},
          QStringList{"--dec-id", "1", "--items", "1,,2", "--pdf", l.pdf()},
          QStringList{"--dec-id", "1", "--items", "1"},
          QStringList{"--dec-id", "1", "--items", "1", "--pdf", l.pdf(), "--printer"}}) {
        const SaidaOrbel r = l.roda(base + args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.erros.contains("print-declaration --help")) << r.erros.toStdString();
    }
    // None of the refused runs may have created the PDF.
    EXPECT_FALSE(QFile::exists(l.pdf()));
}

TEST(PrintDeclarationCommand, OnePdfInTheDialogsOrderLeavingOutWhatTheRegimeHasNot)
{
    Linha l;
    // --home after the subcommand; the items in any order
    SaidaOrbel r = l.roda({"print-declaration", "--home", l.home.path(), "--dec-id", "1", "--items",
                           "6,2,1,3", "--pdf", l.pdf()});
    ASSERT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains("decl.pdf"));
    EXPECT_FALSE(r.erros.contains("Aviso")) << r.erros.toStdString();
    // Four items, each on a new page, give at least four pages.
    EXPECT_GE(l.paginas(), 4); // each printout from a new page
    QFile::remove(l.pdf());

    r = l.roda({"--home", l.home.path(), "print-declaration", "--dec-id", "2", "--items", "3,4,6", "--pdf",
                l.pdf()});
    ASSERT_EQ(r.status, 0) << r.erros.toStdString();
    // Regime 4 lacks the two DAMEF printouts. They are named as left out on stderr, while at least
    // one page is still printed.
    EXPECT_TRUE(r.erros.contains("Damef - Entradas") && r.erros.contains("Damef - Saídas"))
        << r.erros.toStdString();
    EXPECT_GE(l.paginas(), 1);
    QFile::remove(l.pdf());

    r = l.roda(
        {"--home", l.home.path(), "print-declaration", "--dec-id", "2", "--items", "3", "--pdf", l.pdf()});
    // Asking for item 3 alone on regime 4 leaves nothing to print, so the status is 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("nada foi impresso")) << r.erros.toStdString();

    r = l.roda(
        {"--home", l.home.path(), "print-declaration", "--dec-id", "3", "--items", "1", "--pdf", l.pdf()});
    EXPECT_EQ(r.status, 1);
    // A regime that is not a whole number is quoted in the error.
    EXPECT_TRUE(r.erros.contains("\"AB\"")) << r.erros.toStdString();

    r = l.roda(
        {"--home", l.home.path(), "print-declaration", "--dec-id", "99", "--items", "1", "--pdf", l.pdf()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("A declaração 99 não existe")) << r.erros.toStdString();
    // A failure must not leave a PDF behind.
    EXPECT_FALSE(QFile::exists(l.pdf()));

    BancoDeTeste b(l.home.banco());
    // Both stored choices are exactly as seeded.
    EXPECT_EQ(b.valor("SELECT VALOR FROM PARAMETROS WHERE CAMPO = 'RELATMARCADOSDEC'").toString(), "5;");
    EXPECT_EQ(b.valor("SELECT VALOR FROM PARAMETROS WHERE CAMPO = 'DIRETOIMPDEC'").toString(), "S");
}
