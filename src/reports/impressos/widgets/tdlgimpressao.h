#pragma once

#include <QDialog>

#include <memory>

class ImpressaoDeclaracao;
class QCheckBox;
class QPrinter;
class QPushButton;
class SaidaImpressos;
class SaidaImpressosJanela;
class TdmPrincipal;

// "Impressão de declarações": which printouts of the loaded declaration to produce and whether they
// go straight to the printer. Restores and stores the clerk's choices; the printing is
// ImpressaoDeclaracao's.
class TDlg_Impressao : public QDialog
{
    Q_OBJECT
  public:
    // `saida`: where the printouts go; the preview or the chosen printer when none is given.
    TDlg_Impressao(TdmPrincipal &dm, ImpressaoDeclaracao &impressao, SaidaImpressos *saida = nullptr,
                   QWidget *parent = nullptr);
    ~TDlg_Impressao() override;

    QCheckBox *cb_Vaf = nullptr;
    QCheckBox *cb_Damef = nullptr;
    QCheckBox *cb_Entradas = nullptr;
    QCheckBox *cb_Saidas = nullptr;
    QCheckBox *cb_VAFDetalhes = nullptr;
    QCheckBox *cb_Historico_Entregas = nullptr;
    QCheckBox *chkDiretoImpressora = nullptr;
    QPushButton *btnImpressora = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnAjuda = nullptr;

    // The check box of an item by its digit (1 to 6).
    QCheckBox *item(int digito) const;
    // "Damef - Entradas" and "Damef - Saídas" enabled, and checked, exactly when the regime has them.
    void ajustaEntradasSaidas(bool habilitados);

    void btnOkClick();
    void btnImpressoraClick();

  private:
    void montaTela();
    QList<int> marcados() const;

    TdmPrincipal &m_dm;
    ImpressaoDeclaracao &m_impressao;
    SaidaImpressos *m_saida;
    std::unique_ptr<SaidaImpressosJanela> m_saidaPropria;
    std::unique_ptr<QPrinter> m_impressora; // once chosen with "Impressora..."
};
