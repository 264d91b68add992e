/*
 * Builds the letters dialog from a PedidoCartas and reads it back. The constructor fills the
 * widgets from the initial request, tipoMudou keeps the suggested PDF name in step with the chosen
 * kind, escolhePdf lets the clerk browse for a file, and pedido() assembles the final request from
 * the widgets over a copy of the initial one. m_pdfEscolhido is the shared state: once the clerk
 * types or browses a file name, later changes of kind stop renaming it. accept keeps the dialog
 * open while the PDF name is empty.
 */
#include "reports/widgets/tdlgcartas.h"

#include "shell/userinterface.h"
#include "shell/widgets/mostrajanela.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TdlgCartas::TdlgCartas(UserInterface &ui, const PedidoCartas &inicial, QWidget *parent)
    : QDialog(parent), m_ui(ui), m_inicial(inicial)
{
    setObjectName(QStringLiteral("dlgCartas"));
    setWindowTitle(QStringLiteral("Cartas aos contribuintes"));
    auto *raiz = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(QStringLiteral("Escrever para:"), this);
    auto *lg = new QVBoxLayout(grupo);
    rbOmissos = new QRadioButton(QStringLiteral("os &omissos (pedindo a declaração)"), grupo);
    rbOmissos->setObjectName(QStringLiteral("rbOmissos"));
    rbRecusados = new QRadioButton(QStringLiteral("os &recusados (pedindo a retificação)"), grupo);
    rbRecusados->setObjectName(QStringLiteral("rbRecusados"));
    auto *linhaQuedas = new QHBoxLayout;
    rbQuedas = new QRadioButton(QStringLiteral("as &maiores quedas do VAF:"), grupo);
    rbQuedas->setObjectName(QStringLiteral("rbQuedas"));
    spnMaximo = new QSpinBox(grupo);
    spnMaximo->setObjectName(QStringLiteral("spnMaximo"));
    spnMaximo->setRange(1, 9999);
    // The spin box range starts at 1, so a zero or negative maximum in the initial request shows
    // as 1.
    spnMaximo->setValue(std::max(1, inicial.maximo));
    spnMaximo->setSuffix(QStringLiteral(" contribuintes"));
    linhaQuedas->addWidget(rbQuedas);
    linhaQuedas->addWidget(spnMaximo);
    linhaQuedas->addStretch();
    lg->addWidget(rbOmissos);
    lg->addWidget(rbRecusados);
    lg->addLayout(linhaQuedas);
    auto *botoesTipo = new QButtonGroup(this);
    botoesTipo->addButton(rbOmissos);
    botoesTipo->addButton(rbRecusados);
    // One group makes the three choices exclusive; the expression that follows checks the initial
    // kind, and any kind other than Recusados or Quedas checks Omissos.
    botoesTipo->addButton(rbQuedas);
    (inicial.tipo == TipoCarta::Recusados ? rbRecusados
     : inicial.tipo == TipoCarta::Quedas  ? rbQuedas
                                          : rbOmissos)
        ->setChecked(true);
    raiz->addWidget(grupo);

    auto *form = new QFormLayout;
    auto *linhaPdf = new QHBoxLayout;
    edtPdf = new QLineEdit(QDir::toNativeSeparators(inicial.arquivoPdf), this);
    edtPdf->setObjectName(QStringLiteral("edtPdf"));
    edtPdf->setMinimumWidth(420);
    auto *procura = new QToolButton(this);
    procura->setObjectName(QStringLiteral("btnProcuraPdf"));
    procura->setText(QStringLiteral("..."));
    procura->setToolTip(QStringLiteral("Escolher o arquivo"));
    linhaPdf->addWidget(edtPdf);
    linhaPdf->addWidget(procura);
    auto *rotuloPdf = new QLabel(QStringLiteral("Arquivo &PDF:"), this);
    rotuloPdf->setBuddy(edtPdf);
    form->addRow(rotuloPdf, linhaPdf);
    chkCsv =
        new QCheckBox(QStringLiteral("Gravar também os destinatários num arquivo CSV (mala direta)"), this);
    chkCsv->setObjectName(QStringLiteral("chkCsv"));
    // Starts checked when the initial request named a CSV file; pedido() discards that name and
    // derives a fresh one from the PDF.
    chkCsv->setChecked(!inicial.arquivoCsv.isEmpty());
    form->addRow(QString(), chkCsv);
    // An invalid initial date falls back to fifteen days from today.
    dtResposta = new QDateEdit(
        inicial.dataResposta.isValid() ? inicial.dataResposta : QDate::currentDate().addDays(15), this);
    dtResposta->setObjectName(QStringLiteral("dtResposta"));
    dtResposta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtResposta->setCalendarPopup(true);
    auto *rotuloData = new QLabel(QStringLiteral("Responder a&té:"), this);
    rotuloData->setBuddy(dtResposta);
    form->addRow(rotuloData, dtResposta);
    chkVisualizar = new QCheckBox(QStringLiteral("Mostrar as cartas na tela ao terminar"), this);
    chkVisualizar->setObjectName(QStringLiteral("chkVisualizar"));
    chkVisualizar->setChecked(true);
    form->addRow(QString(), chkVisualizar);
    auto *modelo = new QLabel(QStringLiteral("O texto das cartas vem do arquivo %1, que pode ser editado.")
                                  .arg(QDir::toNativeSeparators(ArquivoModeloCartas())),
                              this);
    modelo->setObjectName(QStringLiteral("lblModelo"));
    modelo->setTextFormat(Qt::PlainText);
    modelo->setWordWrap(true);
    form->addRow(QString(), modelo);
    raiz->addLayout(form);

    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&Gerar cartas"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("btnGerar"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    raiz->addWidget(botoes);

    // buttonToggled fires for the button switched off as well as the one switched on, so only the
    // true case reacts, once per change of kind.
    connect(botoesTipo, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool marcado) {
        if (marcado)
            tipoMudou();
    });
    connect(procura, &QToolButton::clicked, this, &TdlgCartas::escolhePdf);
    // textEdited fires only on the clerk's typing, not on setText, so the names tipoMudou writes
    // do not freeze the suggestion.
    connect(edtPdf, &QLineEdit::textEdited, this, [this] { m_pdfEscolhido = true; });
    connect(botoes, &QDialogButtonBox::accepted, this, &TdlgCartas::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &TdlgCartas::reject);
    FixaDialogo(*this);
    // Set here because the toggle connection did not exist yet when the initial kind was checked.
    spnMaximo->setEnabled(rbQuedas->isChecked());
}

QString TdlgCartas::nomeArquivo(const QString &codigoMunicipio, TipoCarta tipo)
{
    const QString sufixo = tipo == TipoCarta::Recusados ? QStringLiteral("Recusados")
                           : tipo == TipoCarta::Quedas  ? QStringLiteral("Quedas")
                                                        : QStringLiteral("Omissos");
    // For code 123 and Quedas the name is 123_Cartas_Quedas.pdf.
    return codigoMunicipio + QStringLiteral("_Cartas_") + sufixo + QStringLiteral(".pdf");
}

// The suggested name follows the kind, until the clerk names the file.
void TdlgCartas::tipoMudou()
{
    spnMaximo->setEnabled(rbQuedas->isChecked());
    if (m_pdfEscolhido)
        return;
    // Keeps the folder of whatever the field holds and replaces only the file name.
    const QFileInfo atual(QDir::fromNativeSeparators(edtPdf->text()));
    // pedido() reads the kind from the radio buttons, which already show the new choice when the
    // toggle arrives.
    const QString nome = nomeArquivo(m_inicial.codigoMunicipio, pedido().tipo);
    edtPdf->setText(QDir::toNativeSeparators(atual.dir().filePath(nome)));
}

void TdlgCartas::escolhePdf()
{
    const QString arquivo = m_ui.escolheArquivoParaGravar(QStringLiteral("Cartas aos contribuintes"),
                                                          QDir::fromNativeSeparators(edtPdf->text()),
                                                          QStringLiteral("PDF (*.pdf)"));
    // An empty answer means the chooser was cancelled, so the field keeps its text and the
    // suggestion stays live.
    if (arquivo.isEmpty())
        return;
    edtPdf->setText(QDir::toNativeSeparators(arquivo));
    m_pdfEscolhido = true;
}

PedidoCartas TdlgCartas::pedido() const
{
    // Starting from the copy keeps the fields this dialog has no widgets for, such as
    // codigoMunicipio.
    PedidoCartas p = m_inicial;
    p.tipo = rbRecusados->isChecked() ? TipoCarta::Recusados
             : rbQuedas->isChecked()  ? TipoCarta::Quedas
                                      : TipoCarta::Omissos;
    p.maximo = spnMaximo->value();
    p.dataResposta = dtResposta->date();
    p.arquivoPdf = QDir::fromNativeSeparators(edtPdf->text().trimmed());
    // A name without a suffix gets .pdf: "cartas" becomes "cartas.pdf", while "cartas.txt" is left
    // as typed.
    if (!p.arquivoPdf.isEmpty() && QFileInfo(p.arquivoPdf).suffix().isEmpty())
        p.arquivoPdf += QStringLiteral(".pdf");
    p.arquivoCsv.clear();
    if (chkCsv->isChecked() && !p.arquivoPdf.isEmpty()) {
        const QFileInfo pdf(p.arquivoPdf);
        // completeBaseName drops only the last suffix, so /x/a.b.pdf gives /x/a.b.csv. With no PDF
        // name there is no CSV, even when the box is checked.
        p.arquivoCsv = pdf.dir().filePath(pdf.completeBaseName() + QStringLiteral(".csv"));
    }
    return p;
}

bool TdlgCartas::visualizar() const
{
    return chkVisualizar->isChecked();
}

void TdlgCartas::accept()
{
    // Tests the normalized request, so a name of only spaces counts as empty; the dialog then
    // stays open with focus on the field.
    if (pedido().arquivoPdf.isEmpty()) {
        m_ui.avisa(QStringLiteral("Cartas aos contribuintes"),
                   QStringLiteral("Informe o arquivo PDF onde as cartas serão gravadas."));
        edtPdf->setFocus();
        return;
    }
    QDialog::accept();
}
