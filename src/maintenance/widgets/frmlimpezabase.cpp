/*
 * Dialog that asks which data to clear (all, return data or active taxpayers) and passes the
 * choice as a one-letter code to LimpaBaseConfirmada. Errors from that call are shown through the
 * data module's ui, and the dialog stays open either way.
 */
#include "maintenance/widgets/frmlimpezabase.h"

#include "data/tdmprincipal.h"
#include "maintenance/esvaziabase.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmLimpezaBase::TfrmLimpezaBase(TdmPrincipal &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmLimpezaBase"));
    setWindowTitle(QStringLiteral("Parâmetro para limpeza da base"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Excluir :"), this);
    grupo->setObjectName(QStringLiteral("rgExcluir"));
    auto *gl = new QVBoxLayout(grupo);
    rbTodos = new QRadioButton(QStringLiteral("Todos"), grupo);
    rbRetorno = new QRadioButton(QStringLiteral("Dados de retorno"), grupo);
    rbAtivos = new QRadioButton(QStringLiteral("Contribuintes ativos"), grupo);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    rbRetorno->setObjectName(QStringLiteral("rbRetorno"));
    rbAtivos->setObjectName(QStringLiteral("rbAtivos"));
    // The three buttons share one group and are auto-exclusive, so with this preset exactly one is
    // always checked.
    rbTodos->setChecked(true);
    gl->addWidget(rbTodos);
    gl->addWidget(rbRetorno);
    gl->addWidget(rbAtivos);
    raiz->addWidget(grupo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLimpezaBase::btnOKClick);
    // Only Fechar closes the dialog, and OK never does, so several clean-ups can be run in one
    // opening.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // The width is at least 340 px and the height comes from the layout; a fixed size keeps the
    // clerk from resizing it.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void TfrmLimpezaBase::btnOKClick()
{
    const QString opcao = rbTodos->isChecked()     ? QStringLiteral("T")
                          : rbRetorno->isChecked() ? QStringLiteral("R")
                                                   : QStringLiteral("A");
    // Only std::exception is caught; its message is shown and the dialog keeps its current choice.
    try {
        LimpaBaseConfirmada(m_dm, opcao);
    } catch (const std::exception &e) {
        m_dm.ui().mostraErro(mensagemDe(e));
    }
}
