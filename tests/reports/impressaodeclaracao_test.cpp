/*
 * Tests the printing of one declaration. ItensImpressao turns the remembered item list into text
 * and back, and EscolheImpressos maps items to layouts by regime. ImpressaoDeclaracao loads a
 * declaration by id, lays out each chosen printout through an injected builder and sends it to a
 * SaidaImpressos. TDlg_Impressao restores and stores its choices in the parameters
 * RELATMARCADOSDEC and DIRETOIMPDEC before printing. The fakes SaidaGuardada and Montagens record
 * titles, requested layouts and the declaration current at each request, and Montagens can throw
 * on a chosen call so the error paths can be checked.
 */
#include "reports/impressos/impressaodeclaracao.h"
#include "reports/impressos/widgets/saidaimpressosjanela.h"
#include "reports/impressos/widgets/tdlgimpressao.h"
#include "shell/orbelerror.h"
#include "support/banco.h"
#include "support/moduloteste.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Printouts that would go to the preview or the printer, by their layout.
struct SaidaGuardada : SaidaImpressos {
    // Titles of the pages sent to the preview and to the printer, in order; each title is the
    // printout's enum number, set by Montagens.
    QStringList visualizados, impressos;
    void visualiza(const PaginasRelatorio &p) override { visualizados << p.titulo; }
    void imprime(const PaginasRelatorio &p) override { impressos << p.titulo; }
};

// A layout builder that records what it was asked for and which declaration it saw.
struct Montagens {
    // The requested layouts in order, together with the DEC_ID current in cdsDeclaracoes at each
    // request, to show which declaration every printout saw.
    QList<Impresso> pedidos;
    QList<qlonglong> declaracoes;
    // Compared with the number of layouts already recorded, so 0 fails the first call and 1 the
    // second; -1 never matches.
    int falhaNo = -1; // the n-th printout raises an error
    ImpressaoDeclaracao::Montador montador()
    {
        // The lambda captures this, so the Montagens must outlive every ImpressaoDeclaracao given
        // this builder.
        return [this](Impresso i, TdmPrincipal &dm, const QDateTime &) {
            // The error is raised before recording, so pedidos holds only the layouts that
            // succeeded.
            if (pedidos.size() == falhaNo)
                throw OrbelError(QStringLiteral("falha do leiaute"));
            pedidos << i;
            declaracoes << dm.cdsDeclaracoes.valor("DEC_ID").toLongLong();
            PaginasRelatorio p;
            // The title carries the enum's number, which lets tests compare output with
            // QString::number(int(Impresso)).
            p.titulo = QString::number(int(i));
            return p;
        };
    }
};

struct Impressao : ModuloTeste {
    Impressao()
    {
        // The rows are written straight into the test database before inicia() is called.
        BancoDeTeste b(home.banco());
        auto decl = [&](int id, const char *regime, const char *tipo) {
            b.executa(
                "INSERT INTO DECLARACOES (DEC_ID, DEC_EXERCICIO, DEC_IE, DEC_NOME, MUNIC_CODIGO, "
                "DEC_SITUACAO, REG_CODIGO, TIPO_CONTRIB_CODIGO) VALUES (?, 2023, ?, 'X', '001', 'E', ?, ?)",
                {id, QString::number(100 + id), regime, tipo});
        };
        // Declarations 1 and 2 have the numeric regimes 3 and 4, while 4 has "AB". Only 1 and 2
        // get an exclusions row, with distinct values that show which detail was loaded.
        decl(1, "3", "0");
        decl(2, "4", "0");
        decl(4, "AB", "0");
        b.executa("INSERT INTO DEC_VAFEXCLUSOES (DEC_ID, PARCELA_ST_ENTRADA) VALUES (1, 10)");
        b.executa("INSERT INTO DEC_VAFEXCLUSOES (DEC_ID, PARCELA_ST_ENTRADA) VALUES (2, 20)");
        inicia();
    }
    QString parametro(const char *chave) { return dm->LeParametro(chave); }
};

// True when the master set is open but empty and the exclusions set has no master parameters; the
// tests take this as the sets being detached from any declaration.
bool destacado(TdmPrincipal &dm)
{
    return dm.cdsDeclaracoes.active() && dm.cdsDeclaracoes.isEmpty() &&
           !dm.cdsDec_VafExclusoes.mestreParametros();
}

} // namespace

TEST(DeclarationPrinting, RememberedItemsAndTheLayoutOfEachItemByRegime)
{
    using namespace ItensImpressao;
    // Texto sorts the items and ends each one with ';'.
    EXPECT_EQ(Texto({6, 1, 2}), "1;2;6;");
    EXPECT_EQ(Texto({}), "");
    EXPECT_EQ(DoTexto("1;2;3;4;5;6;"), QList<int>({1, 2, 3, 4, 5, 6}));
    // Every digit anywhere in the text counts as an item, and the result comes out ascending:
    // "6;x1" gives 1 and 6.
    EXPECT_EQ(DoTexto("6;x1"), QList<int>({1, 6})); // a digit anywhere counts
    EXPECT_EQ(DoTexto(""), QList<int>());

    using I = Impresso;
    const QList<int> todos{6, 5, 4, 3, 2, 1, 7, 0};
    // Regime 3 has entries and exits, so item 1 gives Vaf, 2 DamefDebCred, 3 and 4 the entry and
    // exit sheets, 5 the other entries and 6 the history. Items 0 and 7 give nothing, and the
    // output follows item order, not input order.
    EXPECT_EQ(EscolheImpressos(todos, 3), QList<I>({I::Vaf, I::DamefDebCred, I::DamefEntradas, I::DamefSaidas,
                                                    I::VafOutrasEntradasSN, I::Historico}));
    // For regime 4, item 2 becomes the simplified Damef.
    EXPECT_EQ(EscolheImpressos({1, 2, 5}, 4),
              QList<I>({I::Vaf, I::DamefSimplificada, I::VafOutrasEntradasSN}));
    // Regimes 58 and 59 switch to the Simples Nacional VAF and the other layout for item 5.
    for (int regime : {58, 59})
        EXPECT_EQ(EscolheImpressos({1, 2, 5}, regime),
                  QList<I>({I::VafSN, I::DamefSimplificada, I::VafOutrasEntradas}));
    // Regime 57 keeps the ordinary VAF.
    EXPECT_EQ(EscolheImpressos({1, 5}, 57), QList<I>({I::Vaf, I::VafOutrasEntradasSN}));

    // Leading zeros and spaces are accepted, while letters, a trailing point or a null value give
    // a false result.
    EXPECT_EQ(RegimeInteiro(QStringLiteral("03")), 3);
    EXPECT_EQ(RegimeInteiro(QStringLiteral(" 4")), 4);
    for (const QVariant &v : {QVariant(QStringLiteral("AB")), QVariant(QStringLiteral("3.")), QVariant()})
        EXPECT_FALSE(RegimeInteiro(v)) << v.toString().toStdString();
    EXPECT_TRUE(TemEntradasSaidas(3));
    EXPECT_FALSE(TemEntradasSaidas(4));
}

TEST(DeclarationPrinting, LoadsTheOneDeclarationPrintsInOrderAndDetachesAfter)
{
    Impressao t;
    Montagens m;
    SaidaGuardada saida;
    {
        ImpressaoDeclaracao imp(*t.dm, m.montador());
        // carrega returns true for an existing id. The detail set follows the master, so
        // PARCELA_ST_ENTRADA is 20, the row of declaration 2.
        ASSERT_TRUE(imp.carrega(2));
        EXPECT_EQ(t.dm->cdsDeclaracoes.recordCount(), 1);
        EXPECT_EQ(t.dm->cdsDec_VafExclusoes.valor("PARCELA_ST_ENTRADA").toDouble(), 20); // details follow
        EXPECT_EQ(imp.regime(), 4);
        // Items are laid out in ascending order whatever the order given. false sends them to the
        // preview; true, below, sends them to the printer.
        imp.imprime({6, 2, 1}, false, saida);
        EXPECT_EQ(m.pedidos,
                  QList<Impresso>({Impresso::Vaf, Impresso::DamefSimplificada, Impresso::Historico}));
        EXPECT_EQ(m.declaracoes, QList<qlonglong>({2, 2, 2}));
        EXPECT_EQ(saida.visualizados.size(), 3);
        imp.imprime({6}, true, saida);
        EXPECT_EQ(saida.impressos.size(), 1);
        // solta detaches explicitly; the next block shows the destructor does it too, even after a
        // failed load.
        imp.solta();
        EXPECT_TRUE(destacado(*t.dm));
    }
    {
        ImpressaoDeclaracao imp(*t.dm, m.montador());
        // Id 99 does not exist, so carrega returns false.
        EXPECT_FALSE(imp.carrega(99));
    } // detached on the way out
    EXPECT_TRUE(destacado(*t.dm));

    // a regime that is not a number: told, nothing laid out
    m.pedidos.clear();
    {
        ImpressaoDeclaracao imp(*t.dm, m.montador());
        ASSERT_TRUE(imp.carrega(4));
        // A non-numeric regime reads as false, and avisoRegime quotes the stored value. imprime
        // then throws before any layout is requested.
        EXPECT_FALSE(imp.regime());
        EXPECT_TRUE(imp.avisoRegime().contains("\"AB\"")) << imp.avisoRegime().toStdString();
        EXPECT_THROW(imp.imprime({1, 6}, false, saida), OrbelError);
    }
    EXPECT_TRUE(m.pedidos.isEmpty());

    // an error in a layout ends the remaining ones; the sets are detached anyway
    m.falhaNo = 1;
    try {
        ImpressaoDeclaracao imp(*t.dm, m.montador());
        imp.carrega(1);
        imp.imprime({1, 2, 6}, false, saida);
        ADD_FAILURE() << "the layout's error must reach the caller";
    } catch (const OrbelError &e) {
        EXPECT_EQ(e.message(), "falha do leiaute");
    }
    EXPECT_EQ(m.pedidos, QList<Impresso>({Impresso::Vaf}));
    EXPECT_TRUE(destacado(*t.dm));
}

TEST(PrintDialog, RestoresStoresAndCancelChangesNothing)
{
    Impressao t;
    Montagens m;
    SaidaGuardada saida;
    ImpressaoDeclaracao imp(*t.dm, m.montador());
    ASSERT_TRUE(imp.carrega(1));
    {
        // first use: nothing remembered
        TDlg_Impressao d(*t.dm, imp, &saida);
        EXPECT_EQ(d.windowTitle(), QString("Impressão de declarações"));
        // item(i) maps items 1 to 6 to the dialog's checkboxes.
        for (int i = 1; i <= 6; ++i)
            EXPECT_FALSE(d.item(i)->isChecked()) << i;
        EXPECT_FALSE(d.chkDiretoImpressora->isChecked());
        EXPECT_EQ(d.cb_Saidas->text(), QString("Damef - Saídas"));
        EXPECT_TRUE(d.btnOk->isDefault());
        // With true, the entry and exit boxes are enabled and checked, as for a regime that has
        // those sheets.
        d.ajustaEntradasSaidas(true);
        EXPECT_TRUE(d.cb_Entradas->isChecked() && d.cb_Saidas->isEnabled());
        d.cb_Vaf->setChecked(true);
        d.cb_Damef->setChecked(true);
        d.cb_Entradas->setChecked(false);
        d.cb_Saidas->setChecked(false);
        d.cb_Historico_Entregas->setChecked(true);
        // OK stores the choices and then prints. With entries and exits unchecked, the items are
        // 1, 2 and 6, sent to the preview.
        d.btnOk->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(t.parametro("RELATMARCADOSDEC"), "1;2;6;");
    EXPECT_EQ(t.parametro("DIRETOIMPDEC"), "N");
    // Declaration 1 has regime 3, so item 2 is laid out as DamefDebCred.
    EXPECT_EQ(m.pedidos, QList<Impresso>({Impresso::Vaf, Impresso::DamefDebCred, Impresso::Historico}));
    EXPECT_EQ(saida.visualizados.size(), 3);
    EXPECT_TRUE(saida.impressos.isEmpty());

    {
        // the choices come back; items 3 and 4 follow the regime whatever was remembered
        TDlg_Impressao d(*t.dm, imp, &saida);
        EXPECT_TRUE(d.cb_Vaf->isChecked() && d.cb_Damef->isChecked() && d.cb_Historico_Entregas->isChecked());
        EXPECT_FALSE(d.cb_VAFDetalhes->isChecked());
        // With false, the entry and exit boxes are disabled and unchecked whatever was remembered.
        d.ajustaEntradasSaidas(false);
        EXPECT_FALSE(d.cb_Entradas->isEnabled() || d.cb_Entradas->isChecked() || d.cb_Saidas->isChecked());
        // Cancelar (Escape) changes nothing
        d.show();
        d.cb_Vaf->setChecked(false);
        d.chkDiretoImpressora->setChecked(true);
        // Escape rejects and closes the dialog without storing the changed box or the printer
        // choice.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(t.parametro("RELATMARCADOSDEC"), "1;2;6;");
    EXPECT_EQ(t.parametro("DIRETOIMPDEC"), "N");
    EXPECT_EQ(saida.visualizados.size(), 3);

    {
        // nothing checked, straight to the printer: the empty selection and the choice are stored
        TDlg_Impressao d(*t.dm, imp, &saida);
        // Unchecking all six boxes and pressing OK still stores an empty list, together with "S"
        // for the printer.
        for (int i = 1; i <= 6; ++i)
            d.item(i)->setChecked(false);
        d.chkDiretoImpressora->setChecked(true);
        d.btnOk->click();
    }
    EXPECT_EQ(t.parametro("RELATMARCADOSDEC"), "");
    EXPECT_EQ(t.parametro("DIRETOIMPDEC"), "S");
    {
        // Only the history box is checked, so exactly one printout reaches the printer, titled
        // with Historico's number.
        TDlg_Impressao d(*t.dm, imp, &saida); // straight to the printer, as remembered
        EXPECT_TRUE(d.chkDiretoImpressora->isChecked());
        d.cb_Historico_Entregas->setChecked(true);
        d.btnOk->click();
    }
    EXPECT_EQ(saida.impressos, QStringList({QString::number(int(Impresso::Historico))}));
}

TEST(PrintDialog, PrinterSetupHelpAndAnErrorWhilePrinting)
{
    Impressao t;
    Montagens m;
    SaidaGuardada saida;
    ImpressaoDeclaracao imp(*t.dm, m.montador());
    ASSERT_TRUE(imp.carrega(1));
    TDlg_Impressao d(*t.dm, imp, &saida);
    d.show();

    bool abriu = false;
    // The printer setup runs a nested event loop, so the click below blocks. A zero timer fires
    // inside that loop to find the modal dialog and reject it.
    QTimer::singleShot(0, [&] { // the printer setup runs its own loop
        auto *escolha = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        abriu = escolha != nullptr;
        if (escolha)
            escolha->reject();
    });
    d.btnImpressora->click();
    EXPECT_TRUE(abriu);
    // Cancelling the printer setup leaves the print dialog open.
    EXPECT_TRUE(d.isVisible());

    d.btnAjuda->click(); // the help window at the dialog's topic, the dialog still open
    QWidget *ajuda = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmAjuda" && w->isVisible())
            ajuda = w;
    ASSERT_TRUE(ajuda);
    // The help browser must open at the fragment topico44.
    EXPECT_EQ(ajuda->findChild<QTextBrowser *>("txtAjuda")->source().fragment(), QString("topico44"));
    ajuda->close();
    EXPECT_TRUE(d.isVisible());

    // The first layout throws. The error becomes a message, nothing reaches the preview and the
    // dialog stays open, while the choices were already saved as "1;6;".
    m.falhaNo = 0;
    d.cb_Vaf->setChecked(true);
    d.cb_Historico_Entregas->setChecked(true);
    d.btnOk->click();
    ASSERT_EQ(t.ui.mensagens().size(), 1);
    EXPECT_EQ(t.ui.mensagens()[0].texto, QString("falha do leiaute"));
    EXPECT_TRUE(saida.visualizados.isEmpty());
    EXPECT_TRUE(d.isVisible());                         // to try again with another printer or the preview
    EXPECT_EQ(t.parametro("RELATMARCADOSDEC"), "1;6;"); // stored before printing
}

TEST(PrintDialog, APrinterThatWritesAFileGetsEveryPrintoutOfTheRunInIt)
{
    QTemporaryDir pasta;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFileName(pasta.filePath("impressos.pdf"));
    SaidaImpressosJanela saida;
    saida.setImpressora(&impressora);
    PaginasRelatorio p;
    p.tamanho = QSize(2100, 2970);
    p.paginas.resize(2);
    // Each imprime only collects pages. The file appears on conclui, holding 2 + 1 = 3 page
    // objects.
    saida.imprime(p);
    p.paginas.resize(1);
    saida.imprime(p);
    EXPECT_FALSE(QFile::exists(impressora.outputFileName())); // whole or not at all
    saida.conclui();
    QFile f(impressora.outputFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/Type /Page\n"), 3);
}
