/*
 * Lets the clerk pick which printouts of the loaded declaration to produce, and whether they go
 * straight to the printer, then hands that choice to ImpressaoDeclaracao. The constructor builds
 * the widgets first and then restores the last choice, read through EscolhaImpressao from the data
 * module. "Ok" stores the new choice before printing, so the choice is kept even when printing
 * fails. When no output is passed in, the dialog owns a SaidaImpressosJanela; "Impressora..."
 * keeps one QPrinter for the dialog's whole life and hands it to that owned output whenever a
 * printer is accepted.
 */
#include "reports/impressos/widgets/tdlgimpressao.h"

#include "data/tdmprincipal.h"
#include "reports/impressos/impressaodeclaracao.h"
#include "reports/impressos/widgets/saidaimpressosjanela.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"
#include "shell/widgets/ajuda.h"
#include "shell/widgets/mostrajanela.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kTitulo = QStringLiteral("Impressão de declarações");
// Help topic that the "Ajuda" button passes to MostraAjuda.
constexpr int kTopicoAjuda = 44;
} // namespace

TDlg_Impressao::TDlg_Impressao(TdmPrincipal &dm, ImpressaoDeclaracao &impressao, SaidaImpressos *saida,
                               QWidget *parent)
    : QDialog(parent), m_dm(dm), m_impressao(impressao), m_saida(saida)
{
    setObjectName(QStringLiteral("Dlg_Impressao"));
    setWindowTitle(kTitulo);
    // Without an output from the caller, the dialog creates and owns one, and m_saida points into
    // m_saidaPropria, so both end with the dialog. Only this owned output later receives the
    // printer chosen with "Impressora...".
    if (!m_saida) {
        m_saidaPropria = std::make_unique<SaidaImpressosJanela>();
        m_saida = m_saidaPropria.get();
    }
    // The check boxes must exist before the stored choice below is applied to them.
    montaTela();
    const EscolhaImpressao escolha = EscolhaImpressao::Le(dm);
    // Digits start at 1, and item() returns null for any digit it has no box for, so Quantidade
    // must stay within the six boxes montaTela creates.
    for (int i = 1; i <= ItensImpressao::Quantidade; ++i)
        item(i)->setChecked(escolha.itens.contains(i));
    chkDiretoImpressora->setChecked(escolha.direto);
}

TDlg_Impressao::~TDlg_Impressao() = default;

void TDlg_Impressao::montaTela()
{
    auto *raiz = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    raiz->addLayout(esquerda);
    auto *grupo = new QGroupBox(QStringLiteral(" Ítens da declaração "), this);
    grupo->setObjectName(QStringLiteral("grpItens"));
    auto *itens = new QVBoxLayout(grupo);
    // Each box is labelled by ItensImpressao::Legenda from its digit, and its object name repeats
    // its member name.
    auto caixa = [&](const char *nome, int digito) {
        auto *c = new QCheckBox(ItensImpressao::Legenda(digito), grupo);
        c->setObjectName(QLatin1String(nome));
        itens->addWidget(c);
        return c;
    };
    cb_Vaf = caixa("cb_Vaf", ItensImpressao::Vaf);
    cb_Damef = caixa("cb_Damef", ItensImpressao::Damef);
    cb_Entradas = caixa("cb_Entradas", ItensImpressao::Entradas);
    cb_Saidas = caixa("cb_Saidas", ItensImpressao::Saidas);
    cb_VAFDetalhes = caixa("cb_VAFDetalhes", ItensImpressao::VafDetalhes);
    cb_Historico_Entregas = caixa("cb_Historico_Entregas", ItensImpressao::Historico);
    esquerda->addWidget(grupo);
    chkDiretoImpressora = new QCheckBox(QStringLiteral("Enviar direto para a impressora"), this);
    chkDiretoImpressora->setObjectName(QStringLiteral("chkDiretoImpressora"));
    esquerda->addWidget(chkDiretoImpressora);

    auto *botoes = new QVBoxLayout;
    raiz->addLayout(botoes);
    auto botao = [&](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // With autoDefault off on every button, Enter does not move to whichever button has focus;
        // only "Ok", made default below, answers it.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnOk = botao("btnOk", QStringLiteral("Ok"));
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    btnImpressora = botao("btnImpressora", QStringLiteral("Impressora..."));
    btnAjuda = botao("btnAjuda", QStringLiteral("Ajuda"));
    botoes->addStretch(1);
    btnOk->setDefault(true);
    btnOk->setFocus();
    connect(btnOk, &QPushButton::clicked, this, &TDlg_Impressao::btnOkClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject); // Escape too
    connect(btnImpressora, &QPushButton::clicked, this, &TDlg_Impressao::btnImpressoraClick);
    // Help is shown through the data module's user interface, at the dialog's fixed topic.
    connect(btnAjuda, &QPushButton::clicked, this, [this] { MostraAjuda(kTopicoAjuda, &m_dm.ui()); });

    FixaDialogo(*this);
}

QCheckBox *TDlg_Impressao::item(int digito) const
{
    switch (digito) {
    case ItensImpressao::Vaf:
        return cb_Vaf;
    case ItensImpressao::Damef:
        return cb_Damef;
    case ItensImpressao::Entradas:
        return cb_Entradas;
    case ItensImpressao::Saidas:
        return cb_Saidas;
    case ItensImpressao::VafDetalhes:
        return cb_VAFDetalhes;
    case ItensImpressao::Historico:
        return cb_Historico_Entregas;
    }
    // Any other digit, 0 or 7 for example, has no box, and callers that dereference the result
    // must stay within 1 to Quantidade.
    return nullptr;
}

void TDlg_Impressao::ajustaEntradasSaidas(bool habilitados)
{
    // Both boxes follow the flag together: enabling also checks them and disabling also clears
    // them, so a disabled box is never left checked and never reaches marcados().
    for (QCheckBox *c : {cb_Entradas, cb_Saidas}) {
        c->setEnabled(habilitados);
        c->setChecked(habilitados);
    }
}

QList<int> TDlg_Impressao::marcados() const
{
    // Digits come out in ascending order; with none checked the list is empty, and it is still
    // stored and passed to imprime.
    QList<int> itens;
    for (int i = 1; i <= ItensImpressao::Quantidade; ++i)
        if (item(i)->isChecked())
            itens << i;
    return itens;
}

void TDlg_Impressao::btnOkClick()
{
    UserInterface &ui = m_dm.ui();
    if (!m_impressao.regime()) { // nothing stored, nothing printed
        // The warning text comes from the print object, and rejecting leaves the caller seeing the
        // dialog as cancelled.
        ui.avisa(kTitulo, m_impressao.avisoRegime());
        reject();
        return;
    }
    EscolhaImpressao escolha;
    escolha.itens = marcados();
    escolha.direto = chkDiretoImpressora->isChecked();
    try {
        // The choice is stored first, so a failed print still leaves it as the starting point of
        // the next dialog; if storing throws, nothing is printed.
        escolha.grava(m_dm);
        m_impressao.imprime(escolha.itens, escolha.direto, *m_saida);
    } catch (const std::exception &e) {
        // the dialog stays, so that the clerk can choose another printer or the preview and go on
        ui.mostraErro(mensagemDe(e));
        return;
    }
    // Reached only when printing returned normally.
    accept();
}

void TDlg_Impressao::btnImpressoraClick()
{
    // The printer is created once, at high resolution, and then reused, so a second
    // "Impressora..." opens on the settings accepted the first time.
    if (!m_impressora)
        m_impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog escolha(m_impressora.get(), this);
    escolha.setObjectName(QStringLiteral("dlgImpressora"));
    // Selection, page ranges and current page are switched off, so the dialog offers no part of a
    // printout to choose.
    escolha.setOption(QAbstractPrintDialog::PrintSelection, false);
    escolha.setOption(QAbstractPrintDialog::PrintPageRange, false);
    escolha.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // it chooses the printer; the printing waits for "Ok"
    escolha.setWindowTitle(QStringLiteral("Impressora"));
    // The dialog's own accept button is relabelled by searching its button boxes; where none is
    // found, the label stays as the platform shows it.
    for (QDialogButtonBox *caixa : escolha.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = caixa->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("Ok"));
    // given up, the printer stays as it was: the default one, or the one chosen before
    if (escolha.exec() == QDialog::Accepted && m_saidaPropria)
        m_saidaPropria->setImpressora(m_impressora.get());
}
