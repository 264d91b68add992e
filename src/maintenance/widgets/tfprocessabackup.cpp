/*
 * Progress window for a backup or restore, which runs the ProcessaBackup only after it is on
 * screen. The constructor points the process's aoMudar callback at mostra, which copies each Tela
 * snapshot into the labels and bars. showEvent queues roda once; roda runs the work synchronously
 * and then either starts the single-shot Timer to accept or reveals Fechar. Executa shows the
 * window modally, waits for it to close, and then clears the callback.
 */
#include "maintenance/widgets/tfprocessabackup.h"

#include "shell/widgets/componentes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
QProgressBar *novaBarra(QWidget *pai, const char *nome)
{
    auto *b = new QProgressBar(pai);
    b->setObjectName(QLatin1String(nome));
    // Both bars work on a scale from 1 to 10001, and mostra clamps into it, so a value of 0 still
    // shows as 1.
    b->setRange(1, 10001);
    b->setValue(1);
    b->setTextVisible(false);
    return b;
}
} // namespace

TfProcessaBackup::TfProcessaBackup(ProcessaBackup &processo, QWidget *parent)
    : QDialog(parent), m_processo(processo)
{
    setObjectName(QStringLiteral("fProcessaBackup"));
    setWindowTitle(processo.tela().caption);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);
    auto *raiz = new QVBoxLayout(this);
    lblEtapa = NovoRotulo(this, "lblEtapa", processo.tela().etapa);
    QFont negrito = lblEtapa->font();
    negrito.setBold(true);
    lblEtapa->setFont(negrito);
    raiz->addWidget(lblEtapa);
    auto *g = new QGridLayout;
    g->addWidget(NovoRotulo(this, "Label1", QStringLiteral("Arquivo atual:")), 0, 0);
    lblArquivoAtual = NovoRotulo(this, "lblArquivoAtual", QString());
    lblArquivoAtual->setMinimumWidth(380);
    g->addWidget(lblArquivoAtual, 0, 1);
    pbArquivo = novaBarra(this, "pbArquivo");
    g->addWidget(pbArquivo, 1, 0, 1, 2);
    g->addWidget(NovoRotulo(this, "Label2", QStringLiteral("Progresso total:")), 2, 0);
    pbTotal = novaBarra(this, "pbTotal");
    g->addWidget(pbTotal, 3, 0, 1, 2);
    g->addWidget(NovoRotulo(this, "Label3", QStringLiteral("Progresso atual")), 4, 0);
    lblContador = NovoRotulo(this, "lblContador", QStringLiteral("Backup 1 de 1"));
    g->addWidget(lblContador, 4, 1, Qt::AlignRight);
    lblDestino = NovoRotulo(this, "lblDestino", processo.tela().destino);
    lblDestino->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(lblDestino, 5, 0, 1, 2);
    raiz->addLayout(g);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setEnabled(false);
    QSizePolicy sp = btnFechar->sizePolicy();
    // Keeping the size while hidden stops the fixed-size dialog from needing to grow when roda
    // reveals the button.
    sp.setRetainSizeWhenHidden(true);
    btnFechar->setSizePolicy(sp);
    btnFechar->setVisible(false); // only a failed restore needs it
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("StatusBar1"));
    sb->setSizeGripEnabled(false);
    lblStatus1 = NovoRotulo(sb, "lblStatus1", QString());
    lblStatus2 = NovoRotulo(sb, "lblStatus2", QString());
    sb->addWidget(lblStatus1, 1);
    sb->addWidget(lblStatus2, 1);
    raiz->addWidget(sb);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    // The timer accepts the dialog; roda starts it with a delay that depends on the outcome.
    connect(Timer, &QTimer::timeout, this, &QDialog::accept);

    // The lambda captures this, so Executa resets aoMudar before the window is destroyed.
    m_processo.aoMudar = [this](const ProcessaBackup::Tela &t) { mostra(t); };
    setFixedSize(sizeHint().expandedTo(QSize(480, 0)));
}

void TfProcessaBackup::mostra(const ProcessaBackup::Tela &t)
{
    setWindowTitle(t.caption);
    lblEtapa->setText(t.etapa);
    lblArquivoAtual->setText(t.arquivoAtual);
    pbArquivo->setMaximum(t.maximoArquivo);
    pbArquivo->setValue(qBound(1, t.barraArquivo, t.maximoArquivo));
    pbTotal->setValue(qBound(1, t.barraTotal, 10001));
    lblDestino->setText(t.destino);
    lblStatus1->setText(t.status1);
    lblStatus2->setText(t.status2);
    // roda blocks the event loop while executa runs, so a queued update would never paint; repaint
    // draws it at once.
    repaint();
}

void TfProcessaBackup::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The flag keeps a second show from starting the work again.
    if (!m_iniciado) {
        m_iniciado = true;
        // the work starts only once the window is on screen
        QTimer::singleShot(0, this, &TfProcessaBackup::roda);
    }
}

void TfProcessaBackup::roda()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_sucesso = m_processo.executa();
    QApplication::restoreOverrideCursor();
    m_terminado = true;
    // On success the window closes after atrasoFechamento ms (1000 by default). A failure that
    // needs no review closes it at once, and any other failure leaves Fechar for the clerk.
    if (m_sucesso || !m_processo.ficaAberta()) {
        Timer->start(m_sucesso ? atrasoFechamento : 0);
    } else {
        btnFechar->setVisible(true);
        btnFechar->setEnabled(true);
        btnFechar->setFocus();
    }
}

void TfProcessaBackup::reject()
{
    // Before roda finishes, Escape and the close button do nothing.
    if (m_terminado) // no closing by Escape or the title bar while the work runs
        QDialog::reject();
}

bool TfProcessaBackup::Executa(ProcessaBackup &processo, QWidget *pai)
{
    TfProcessaBackup janela(processo, pai);
    janela.setWindowModality(Qt::ApplicationModal);
    // exec blocks until the Timer or Fechar accepts the dialog.
    janela.exec();
    processo.aoMudar = nullptr;
    return janela.sucesso();
}
