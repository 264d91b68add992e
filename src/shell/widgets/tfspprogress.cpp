/*
 * Implements the modal progress window, whose work runs on the GUI thread from inside the window's
 * own modal loop. executa shows the dialog, a zero-delay timer starts the work once the loop is
 * running, and accept closes the window when the work returns. Meanwhile a one-second timer calls
 * the caller's callback, and the Cancel button only sets a flag that the work polls. Because the
 * work blocks the loop, the update methods repaint at once rather than wait for a paint event.
 */
#include "shell/widgets/tfspprogress.h"

#include "shell/widgets/componentes.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfSPProgress::TfSPProgress(QWidget *parent)
    // without the window manager's frame: window managers draw minimise, maximise and close buttons
    // whatever a window asks, and none of them may stop or hide the work; the caption is drawn here
    : QDialog(parent ? parent : QApplication::activeWindow(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fSPProgress"));
    setModal(true);
    auto *fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    auto *moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::Box);
    fora->addWidget(moldura);
    auto *raiz = new QVBoxLayout(moldura);
    cCaption = NovoRotulo(this, "cCaption", QString());
    QFont negrito = cCaption->font();
    negrito.setBold(true);
    cCaption->setFont(negrito);
    raiz->addWidget(cCaption);
    titulo(QStringLiteral("Processando"));
    cAnimate = new QProgressBar(this);
    cAnimate->setObjectName(QStringLiteral("cAnimate"));
    // A range of 0..1 with no value is an idle bar; executa switches it to 0..0, Qt's busy
    // indicator, while the work runs.
    cAnimate->setRange(0, 1);
    cAnimate->setTextVisible(false);
    cAnimate->setFixedHeight(8);
    raiz->addWidget(cAnimate);
    cInc = NovoRotulo(this, "cInc", QStringLiteral("0%"));
    cInc->setAlignment(Qt::AlignCenter);
    QFont f = cInc->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    cInc->setFont(f);
    raiz->addWidget(cInc);
    cMessage = NovoRotulo(this, "cMessage", QStringLiteral("Aguarde..."));
    raiz->addWidget(cMessage);
    auto *g = new QGridLayout;
    g->addWidget(NovoRotulo(this, "lblTempoEstimado", QStringLiteral("Tempo estimado:")), 0, 0);
    cEstimated = NovoRotulo(this, "cEstimated", QStringLiteral("00:00:00"));
    g->addWidget(cEstimated, 0, 1);
    g->addWidget(NovoRotulo(this, "lblTempoDecorridoTotal", QStringLiteral("Tempo decorrido:")), 1, 0);
    cTotal = NovoRotulo(this, "cTotal", QStringLiteral("00:00:00"));
    g->addWidget(cTotal, 1, 1);
    g->addWidget(NovoRotulo(this, "Label1", QStringLiteral("Restante:")), 2, 0);
    cRestante = NovoRotulo(this, "cRestante", QStringLiteral("00:00:00"));
    g->addWidget(cRestante, 2, 1);
    raiz->addLayout(g);
    cProgressBar = new QProgressBar(this);
    cProgressBar->setObjectName(QStringLiteral("cProgressBar"));
    cProgressBar->setRange(0, 100);
    cProgressBar->setValue(0);
    raiz->addWidget(cProgressBar);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    raiz->addWidget(btnCancel, 0, Qt::AlignHCenter);
    // Cancel only records the request; the work stops when it next asks cancelamentoPedido, and
    // executa clears the flag at each start.
    connect(btnCancel, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Its timeouts are delivered only when events are processed, so during the work they arrive
    // only while the work processes events.
    Timer->setInterval(1000);
    setMinimumWidth(420);
}

void TfSPProgress::executa(const QString &caption, bool podeCancelar, const std::function<void()> &trabalho,
                           const std::function<void()> &timer)
{
    if (!caption.isEmpty())
        titulo(caption);
    // Hidden and disabled when the work cannot be cancelled; adjustSize then refits the window to
    // what remains.
    btnCancel->setVisible(podeCancelar);
    btnCancel->setEnabled(podeCancelar);
    m_cancelado = false;
    adjustSize();
    // Connected for this run only and disconnected after exec, so a later executa does not also
    // call this callback.
    auto ligacao = connect(Timer, &QTimer::timeout, this, timer);
    // the work starts once the window is on the screen, and the window closes when it returns
    QTimer::singleShot(0, this, [this, &trabalho] {
        cAnimate->setRange(0, 0);
        repaint();
        trabalho();
        cAnimate->setRange(0, 1);
        accept();
    });
    Timer->start();
    exec();
    Timer->stop();
    disconnect(ligacao);
}

void TfSPProgress::setMensagem(const QString &texto)
{
    cMessage->setText(texto);
    cMessage->repaint();
}

void TfSPProgress::setCaption(const QString &texto)
{
    titulo(texto);
}

void TfSPProgress::titulo(const QString &texto)
{
    setWindowTitle(texto);
    cCaption->setText(texto);
}

// barra is the percentage shown on the 0..100 bar.
void TfSPProgress::atualiza(const QString &inc, int barra, const QString &estimado)
{
    cInc->setText(inc);
    cProgressBar->setValue(barra);
    cEstimated->setText(estimado);
    repaint();
}

// Unlike atualiza, no repaint: these labels are painted when events are next processed.
void TfSPProgress::atualizaTempos(const QString &total, const QString &restante)
{
    cTotal->setText(total);
    cRestante->setText(restante);
}

void TfSPProgress::beep()
{
    QApplication::beep();
}
