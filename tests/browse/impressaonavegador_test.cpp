/*
 * Drives the declarations browser window inside the test process to check its print button and its
 * double click. Navegador seeds 120 declarations and two deliveries, starts the data module, and
 * shows a TfrmDeclaracoes whose printouts go to SaidaGuardada. comDialogo watches for the modal
 * print dialog with a timer and hands it to a callback. The tests check that printing narrows the
 * list to one declaration. Afterwards the row, scroll position, tab, search and detail links must
 * come back. DAMEF choices are disabled for regime 4. A non-numeric regime or an empty list gets
 * no dialog.
 */
#include "browse/widgets/frmdeclaracoes.h"
#include "data/tdmprincipal.h"
#include "reports/impressos/impressaodeclaracao.h"
#include "reports/impressos/widgets/tdlgimpressao.h"
#include "support/banco.h"
#include "support/moduloteste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

struct SaidaGuardada : SaidaImpressos {
    // Both overrides record the title instead of showing or printing pages, so a test counts
    // printouts whichever way they were sent.
    QStringList visualizados;
    void visualiza(const PaginasRelatorio &p) override { visualizados << p.titulo; }
    void imprime(const PaginasRelatorio &p) override { visualizados << p.titulo; }
};

// 120 declarations of 2023 (more than two packets of the list), regime 3 but for 110 ("4") and 111
// ("X1"); declaration 105 has two deliveries.
struct Navegador : ModuloTeste {
    SaidaGuardada saida;
    std::unique_ptr<TfrmDeclaracoes> w;

    Navegador()
    {
        BancoDeTeste b(home.banco());
        // Ids 1 to 120 get IE 1001 to 1120 and the name "NOME <id>".
        for (int id = 1; id <= 120; ++id)
            b.executa(
                "INSERT INTO DECLARACOES (DEC_ID, DEC_EXERCICIO, DEC_IE, DEC_NOME, MUNIC_CODIGO, "
                "DEC_SITUACAO, REG_CODIGO, TIPO_CONTRIB_CODIGO) VALUES (?, 2023, ?, ?, '001', 'E', ?, '0')",
                {id, QString::number(1000 + id), QStringLiteral("NOME %1").arg(id),
                 id == 110   ? "4"
                 : id == 111 ? "X1"
                             : "3"});
        // Declaration 105 gets two history rows, dated 1 and 2 March 2024.
        for (int h = 1; h <= 2; ++h)
            b.executa("INSERT INTO HISTORICO (HISTORICO_ID, DEC_ID, HIST_DATA, HIST_SITUACAO) VALUES (?, "
                      "105, ?, 'E')",
                      {h, QDate(2024, 3, h)});
        inicia();
        w = std::make_unique<TfrmDeclaracoes>(*dm, ui);
        w->setSaidaImpressos(&saida);
        w->show();
    }
    ClientDataSet &d() { return dm->cdsDeclaracoes; }
    void vaiPara(int linha)
    {
        // Fetches further packets until row `linha` exists or none are left. Rows are zero-based,
        // so row 104 is declaration 105.
        while (d().recordCount() <= linha && d().buscaMais()) {
        }
        d().setRecNo(linha);
        // Lets the window and its details follow the moved row before the test reads them.
        QApplication::processEvents();
    }
    // Runs `acao`; each print dialog it opens is handed to `responde`, which must close it.
    int comDialogo(const std::function<void()> &acao, const std::function<void(TDlg_Impressao &)> &responde)
    {
        int abertos = 0;
        QTimer vigia;
        // Every 5 ms the timer checks the active modal widget and counts only a TDlg_Impressao. A
        // dialog that `responde` left open is rejected, so `acao` can return.
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto *dlg = qobject_cast<TDlg_Impressao *>(QApplication::activeModalWidget())) {
                ++abertos;
                responde(*dlg);
                if (dlg->isVisible())
                    dlg->reject();
            }
        });
        vigia.start(5);
        acao();
        QApplication::processEvents();
        // The count is 0 when the action opened no dialog.
        return abertos;
    }
};

} // namespace

TEST(DeclarationsBrowserPrint, ComesBackToTheSameListRowAndPanels)
{
    Navegador t;
    TfrmDeclaracoes &w = *t.w;
    t.vaiPara(104); // declaration 105, in the third packet
    w.pgcDeclaracoes->setCurrentIndex(2);
    // The grid must be scrolled, so that the scroll position being kept after printing proves
    // something.
    const int rolagem = w.grdDeclaracoes->verticalScrollBar()->value();
    ASSERT_GT(rolagem, 0);
    // The history detail follows row 104, which holds declaration 105's two deliveries.
    ASSERT_EQ(t.dm->cdsDec_Historico.recordCount(), 2);

    const int abertos =
        t.comDialogo([&] { w.sbtnRelatorios->click(); },
                     [&](TDlg_Impressao &dlg) {
                         // only this declaration, with every detail attached
                         EXPECT_EQ(t.d().recordCount(), 1);
                         EXPECT_EQ(t.d().valor("DEC_ID").toInt(), 105);
                         EXPECT_TRUE(t.dm->cdsDec_VafExclusoes.mestreParametros());
                         EXPECT_TRUE(dlg.cb_Entradas->isEnabled() && dlg.cb_Entradas->isChecked());
                         EXPECT_TRUE(dlg.cb_Saidas->isEnabled() && dlg.cb_Saidas->isChecked());
                         dlg.btnOk->click();
                     });
    EXPECT_EQ(abertos, 1);
    // The dialog's choices gave two recorded printouts.
    EXPECT_EQ(t.saida.visualizados.size(), 2);
    EXPECT_EQ(t.d().recNo(), 104);
    EXPECT_EQ(t.d().valor("DEC_ID").toInt(), 105);
    // The list is reloaded to at least 105 rows and is read-only again.
    EXPECT_GE(t.d().recordCount(), 105);
    EXPECT_TRUE(t.d().somenteLeitura());
    EXPECT_EQ(w.grdDeclaracoes->currentIndex().row(), 104);
    EXPECT_EQ(w.grdDeclaracoes->verticalScrollBar()->value(), rolagem);
    EXPECT_EQ(w.pgcDeclaracoes->currentIndex(), 2);
    // detached again, with the browser's four details following the row
    EXPECT_FALSE(t.dm->cdsDec_VafExclusoes.mestreParametros());
    EXPECT_EQ(t.dm->cdsDec_Historico.recordCount(), 2);
    // Moving to declaration 106 empties the history detail, showing it follows the row again.
    t.d().next();
    EXPECT_EQ(t.dm->cdsDec_Historico.recordCount(), 0);

    // regime 4, by a double click: the two DAMEF tables disabled and clear; Cancelar prints nothing
    t.vaiPara(109);
    // The row is scrolled into view first, so the double click lands on the centre of its first
    // cell.
    const QModelIndex celula = w.grdDeclaracoes->model()->index(109, 0);
    w.grdDeclaracoes->scrollTo(celula);
    const QPoint ponto = w.grdDeclaracoes->visualRect(celula).center();
    t.comDialogo([&] { QTest::mouseDClick(w.grdDeclaracoes->viewport(), Qt::LeftButton, {}, ponto); },
                 [&](TDlg_Impressao &dlg) {
                     EXPECT_FALSE(dlg.cb_Entradas->isEnabled() || dlg.cb_Entradas->isChecked());
                     EXPECT_FALSE(dlg.cb_Saidas->isEnabled() || dlg.cb_Saidas->isChecked());
                     dlg.cb_Vaf->setChecked(true);
                     dlg.btnCancelar->click();
                 });
    EXPECT_EQ(t.saida.visualizados.size(), 2);
    EXPECT_EQ(t.d().valor("DEC_ID").toInt(), 110);
    EXPECT_EQ(t.dm->LeParametro("RELATMARCADOSDEC"), "3;4;"); // Cancelar kept the choice of before
}

TEST(DeclarationsBrowserPrint, EmptyListNonNumericRegimeAndTheSearchInForce)
{
    Navegador t;
    TfrmDeclaracoes &w = *t.w;
    auto nenhum = [](TDlg_Impressao &) { ADD_FAILURE() << "no dialog was expected"; };

    // a regime that is not a whole number: told, no dialog, nothing printed
    t.vaiPara(110);
    EXPECT_EQ(t.comDialogo([&] { w.sbtnRelatorios->click(); }, nenhum), 0);
    ASSERT_EQ(t.ui.mensagens().size(), 1);
    EXPECT_TRUE(t.ui.mensagens()[0].texto.contains("\"X1\"")) << t.ui.mensagens()[0].texto.toStdString();
    EXPECT_EQ(t.d().valor("DEC_ID").toInt(), 111);

    // a text search comes back as it was, the button still pressed
    w.cmbCampoPesquisa->setCurrentIndex(NavegaDeclaracoes::NomeComercial);
    w.edtPesquisa->setText("NOME 11");
    w.sbtnFiltro->click();
    ASSERT_EQ(t.d().recordCount(), 11); // 11 and 110 to 119
    // Filtered rows are 11, 110, 111, 112 and so on, so row 3 is declaration 112.
    t.vaiPara(3);
    t.comDialogo([&] { w.sbtnRelatorios->click(); },
                 [&](TDlg_Impressao &dlg) {
                     dlg.cb_Historico_Entregas->setChecked(true);
                     dlg.btnOk->click();
                 });
    EXPECT_EQ(t.d().recordCount(), 11);
    EXPECT_EQ(t.d().valor("DEC_ID").toInt(), 112);
    // The filter button stays pressed and the search text is kept after printing.
    EXPECT_TRUE(w.sbtnFiltro->isChecked());
    EXPECT_EQ(w.edtPesquisa->text(), "NOME 11");

    // an empty list: nothing at all
    w.edtPesquisa->setText("ZZZZ");
    w.sbtnFiltro->click();
    ASSERT_TRUE(t.d().isEmpty());
    const int vistos = int(t.saida.visualizados.size());
    t.ui.limpa();
    // An empty list opens no dialog and shows no message.
    EXPECT_EQ(t.comDialogo([&] { w.sbtnRelatorios->click(); }, nenhum), 0);
    EXPECT_TRUE(t.ui.mensagens().isEmpty());
    EXPECT_EQ(t.saida.visualizados.size(), vistos);
    // The print detail must not be left attached to the list.
    EXPECT_FALSE(t.dm->cdsDec_VafExclusoes.mestreParametros());
}
