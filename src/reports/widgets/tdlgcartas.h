#pragma once

#include "reports/cartas.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class UserInterface;

// "Cartas aos contribuintes": which taxpayers, how many of the falls, the PDF file and whether the
// addressees also go to a CSV file. It only gathers the request; the panel runs it.
class TdlgCartas : public QDialog
{
    Q_OBJECT
  public:
    // `inicial.arquivoPdf` is first suggested, and follows the kind until the clerk names a file.
    TdlgCartas(UserInterface &ui, const PedidoCartas &inicial, QWidget *parent = nullptr);

    QRadioButton *rbOmissos = nullptr;
    QRadioButton *rbRecusados = nullptr;
    QRadioButton *rbQuedas = nullptr;
    QSpinBox *spnMaximo = nullptr;
    QLineEdit *edtPdf = nullptr;
    QCheckBox *chkCsv = nullptr;
    QDateEdit *dtResposta = nullptr;
    QCheckBox *chkVisualizar = nullptr;

    // What the clerk chose; the CSV file beside the PDF, same name, when asked for.
    PedidoCartas pedido() const;
    // Whether the letters are shown on the screen once written.
    bool visualizar() const;

    // The file name suggested for a kind of letter.
    static QString nomeArquivo(const QString &codigoMunicipio, TipoCarta tipo);

  protected:
    void accept() override;

  private:
    void tipoMudou();
    void escolhePdf();

    UserInterface &m_ui;
    PedidoCartas m_inicial;
    bool m_pdfEscolhido = false;
};
