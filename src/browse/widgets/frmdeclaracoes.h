#pragma once

#include "browse/navegadeclaracoes.h"

#include <QWidget>

class QComboBox;
class SaidaImpressos;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TdmPrincipal;
class UserInterface;

// "Declarações": the base year's declarations with their values, responsible person and delivery
// history; searches by inscrição or name and by status. Reads cdsDeclaracoes; writes nothing.
class TfrmDeclaracoes : public QWidget
{
    Q_OBJECT
  public:
    TfrmDeclaracoes(TdmPrincipal &dm, UserInterface &ui, QWidget *parent = nullptr);
    // Opened on one taxpayer's declarations: the list searched by that inscrição, which the clerk
    // clears to see every declaration again.
    TfrmDeclaracoes(TdmPrincipal &dm, UserInterface &ui, const QString &ie, QWidget *parent);

    QTabWidget *pgcDeclaracoes = nullptr;
    QLineEdit *dbeStatusDeclaracao = nullptr;
    QLineEdit *dbeNaoConstaAtivos = nullptr;
    QTableView *grdHistorico = nullptr;
    QTableView *grdErros = nullptr;
    QTableView *grdDeclaracoes = nullptr;
    QComboBox *cmbCampoPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QToolButton *sbtnFiltro = nullptr;
    QComboBox *cmbPesquisa = nullptr;
    QToolButton *sbtnRelatorios = nullptr;
    QPushButton *btnFechar = nullptr;

    void sbtnFiltroClick();
    void cmbPesquisaChange();
    // "Relatórios" and a double click on the list: the print dialog for the current declaration.
    void sbtnRelatoriosClick();
    // Where the print dialog sends its printouts; the preview or the printer when not set (tests).
    void setSaidaImpressos(SaidaImpressos *saida) { m_saidaImpressos = saida; }

  protected:
    void closeEvent(QCloseEvent *e) override;

  private:
    void montaTela();

    TdmPrincipal &m_dm;
    UserInterface &m_ui;
    NavegaDeclaracoes m_navega;
    SaidaImpressos *m_saidaImpressos = nullptr;
    bool m_filtrando = false;
};
