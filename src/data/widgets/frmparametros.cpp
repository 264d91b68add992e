/*
 * Builds and runs the parameters dialog. montaTela lays out the widgets and wires the buttons,
 * then carrega fills them from the INI file and from the database parameters read through
 * TdmPrincipal. Each limit date pairs an "Informar" checkbox with a date picker whose lowest date,
 * kSemData, stands for no date. carrega records whether each date was stored when the window
 * opened, and sbtnOKClick uses that to tell ParametrosSistema::Grava whether a date is set,
 * cleared or never set. Every way out, OK or Fechar, passes through done, which asks
 * ParametrosSistema::PodeFechar first.
 */
#include "data/widgets/frmparametros.h"

#include "data/parametrossistema.h"
#include "data/tdmprincipal.h"
#include "shell/diretorios.h"
#include "shell/formatacao.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"
#include "shell/widgets/componentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{
// The lowest date of a picker stands for "no date": it shows as the special text and is never stored.
const QDate kSemData(2000, 1, 1);
// Width in pixels a path label may take before mostraCaminho shortens it.
const int kLarguraCaminho = 360;

QDateEdit *novaData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // The minimum is set before the date, so that setDate(kSemData) lands on the minimum and the
    // picker shows the special text instead of a date.
    d->setMinimumDate(kSemData);
    d->setSpecialValueText(QStringLiteral("não informada"));
    d->setDate(kSemData);
    // Sized on the special text plus 48 pixels of margin, so "não informada" is not cut off.
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("não informada")) + 48);
    return d;
}

// "Informar": ticked, the picker holds a date; cleared, the date is not set.
QCheckBox *novaMarca(QWidget *pai, const char *nome, QDateEdit *data)
{
    auto *c = new QCheckBox(QStringLiteral("Informar"), pai);
    c->setObjectName(QLatin1String(nome));
    // Starts disabled because the box starts unticked; when carrega later ticks it, the handler
    // below enables the picker.
    data->setEnabled(false);
    QObject::connect(c, &QCheckBox::toggled, data, [data](bool marcada) {
        data->setEnabled(marcada);
        // Clearing puts the picker back on kSemData so it shows the special text; ticking a picker
        // still on kSemData moves it to today rather than leaving the sentinel as a date.
        if (!marcada)
            data->setDate(kSemData);
        else if (data->date() == kSemData)
            data->setDate(QDate::currentDate());
    });
    return c;
}

// A long path is shortened in the middle, so the window keeps its size; the tooltip has it whole.
void mostraCaminho(QLabel *rotulo, const QString &caminho)
{
    // ElideMiddle keeps both the start and the file name visible, cutting the middle to fit
    // kLarguraCaminho pixels.
    rotulo->setText(rotulo->fontMetrics().elidedText(caminho, Qt::ElideMiddle, kLarguraCaminho));
    rotulo->setToolTip(caminho);
}

} // namespace

TfrmParametros::TfrmParametros(TdmPrincipal &dm, QWidget *parent, QDate hoje) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    // montaTela must run first, because carrega fills the widgets it creates.
    montaTela();
    carrega(hoje);
}

void TfrmParametros::montaTela()
{
    auto *raiz = new QVBoxLayout(this);

    auto *topo = new QGridLayout;
    topo->addWidget(NovoRotulo(this, "Label1", QStringLiteral("Ano base :")), 0, 0);
    cmbAnoExercicio = new QComboBox(this);
    cmbAnoExercicio->setObjectName(QStringLiteral("cmbAnoExercicio"));
    cmbAnoExercicio->setEditable(false);
    topo->addWidget(cmbAnoExercicio, 0, 1, Qt::AlignLeft);
    topo->addWidget(NovoRotulo(this, "Label6", QStringLiteral("Caminho do Banco de Dados :")), 1, 0);
    Label7 = NovoRotulo(this, "Label7", QStringLiteral("..."));
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);
    topo->addWidget(Label7, 1, 1);
    raiz->addLayout(topo);

    auto *GroupBox1 = new QGroupBox(QStringLiteral("Cópia de Segurança / Restauração :"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QGridLayout(GroupBox1);
    g1->addWidget(NovoRotulo(GroupBox1, "Label2", QStringLiteral("Última cópia de segurança efetuada :")), 0,
                  0);
    lblUltimoBackup = NovoRotulo(GroupBox1, "lblUltimoBackup", QStringLiteral("..."));
    g1->addWidget(lblUltimoBackup, 0, 1);
    g1->addWidget(NovoRotulo(GroupBox1, "Label3", QStringLiteral("Última cópia de segurança restaurada :")),
                  1, 0);
    lblUltimoRestore = NovoRotulo(GroupBox1, "lblUltimoRestore", QStringLiteral("..."));
    g1->addWidget(lblUltimoRestore, 1, 1);
    g1->setColumnStretch(1, 1);
    raiz->addWidget(GroupBox1);

    auto *grpDataIndices = new QGroupBox(QStringLiteral("Data limite :"), this);
    grpDataIndices->setObjectName(QStringLiteral("grpDataIndices"));
    auto *g2 = new QGridLayout(grpDataIndices);
    g2->addWidget(NovoRotulo(grpDataIndices, "Label4", QStringLiteral("Índice provisório :")), 0, 0);
    dtpLimiteProvisorio = novaData(grpDataIndices, "dtpLimiteProvisorio");
    chkLimiteProvisorio = novaMarca(grpDataIndices, "chkLimiteProvisorio", dtpLimiteProvisorio);
    g2->addWidget(chkLimiteProvisorio, 0, 1);
    g2->addWidget(dtpLimiteProvisorio, 0, 2, Qt::AlignLeft);
    g2->addWidget(NovoRotulo(grpDataIndices, "Label5", QStringLiteral("Índice definitivo :")), 1, 0);
    dtpLimiteDefinitivo = novaData(grpDataIndices, "dtpLimiteDefinitivo");
    chkLimiteDefinitivo = novaMarca(grpDataIndices, "chkLimiteDefinitivo", dtpLimiteDefinitivo);
    g2->addWidget(chkLimiteDefinitivo, 1, 1);
    g2->addWidget(dtpLimiteDefinitivo, 1, 2, Qt::AlignLeft);
    g2->setColumnStretch(2, 1);
    raiz->addWidget(grpDataIndices);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    sbtnOK = new QPushButton(QStringLiteral("&OK"), this);
    sbtnOK->setObjectName(QStringLiteral("sbtnOK"));
    sbtnOK->setDefault(true);
    sbtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    sbtnFechar->setObjectName(QStringLiteral("sbtnFechar"));
    botoes->addWidget(sbtnOK);
    botoes->addWidget(sbtnFechar);
    raiz->addLayout(botoes);

    // An exception from saving is shown as a message here; it does not leave the slot, and the
    // dialog stays open.
    connect(sbtnOK, &QPushButton::clicked, this, [this] {
        try {
            sbtnOKClick();
        } catch (const std::exception &e) {
            m_dm.ui().mostraErro(mensagemDe(e));
        }
    });
    // reject also ends in done, so Fechar is held by the same podeFechar check as OK.
    connect(sbtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(520);
}

void TfrmParametros::carrega(QDate hoje)
{
    // The last backup and restore paths come from the ORBEL section of the INI file; a blank value
    // leaves the label at its "..." placeholder.
    const QString ini = ArquivoIni();
    const QString backup = LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Backup"));
    if (!backup.trimmed().isEmpty())
        mostraCaminho(lblUltimoBackup, backup);
    const QString restore = LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Restore"));
    if (!restore.trimmed().isEmpty())
        mostraCaminho(lblUltimoRestore, restore);

    cmbAnoExercicio->addItems(ParametrosSistema::AnosDisponiveis(hoje));
    // findText gives -1 when the stored year is not among the available years, which leaves the
    // combo with no selection; sbtnOKClick then passes an empty year.
    cmbAnoExercicio->setCurrentIndex(
        cmbAnoExercicio->findText(m_dm.LeParametro(QStringLiteral("ANOEXERCICIO"))));

    const auto mostraData = [this](const char *chave, QCheckBox *marca, QDateEdit *data) {
        const QString texto = m_dm.LeParametro(QLatin1String(chave));
        if (texto.trimmed().isEmpty())
            return;
        // Ticking first runs the novaMarca handler, which enables the picker and moves it from
        // kSemData to today; the stored date then replaces today.
        marca->setChecked(true);
        data->setDate(Formatacao::leData(texto));
    };
    mostraData("DATALIMITE_PROVISORIO", chkLimiteProvisorio, dtpLimiteProvisorio);
    mostraData("DATALIMITE_DEFINITIVO", chkLimiteDefinitivo, dtpLimiteDefinitivo);
    // Read after both dates are shown, so these flags record what was stored on opening, not what
    // the clerk changes later.
    m_haviaProvisorio = chkLimiteProvisorio->isChecked();
    m_haviaDefinitivo = chkLimiteDefinitivo->isChecked();

    mostraCaminho(Label7, LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database")));
}

void TfrmParametros::sbtnOKClick()
{
    const QString escolhido =
        cmbAnoExercicio->currentIndex() < 0 ? QString() : cmbAnoExercicio->currentText();
    // a date shown is written on every OK, changed or not; one never set stays unset
    const auto limite = [](QCheckBox *marca, QDateEdit *data, bool havia) -> ParametrosSistema::DataLimite {
        if (marca->isChecked())
            return data->date();
        if (havia)
            return QDate(); // cleared by the clerk
        return std::nullopt;
    };
    // accept runs only when Grava returns true; on false the dialog stays open with the clerk's
    // choices.
    if (ParametrosSistema::Grava(m_dm, m_dm.ui(), escolhido,
                                 limite(chkLimiteProvisorio, dtpLimiteProvisorio, m_haviaProvisorio),
                                 limite(chkLimiteDefinitivo, dtpLimiteDefinitivo, m_haviaDefinitivo)))
        accept();
}

bool TfrmParametros::podeFechar()
{
    try {
        return ParametrosSistema::PodeFechar(m_dm, m_dm.ui());
    } catch (const std::exception &e) {
        // a window that can never close would trap the user; show why and let it go
        m_dm.ui().mostraErro(mensagemDe(e));
        // The close is allowed after the error is shown.
        return true;
    }
}

void TfrmParametros::done(int r)
{
    // When podeFechar returns false, QDialog::done is skipped and the dialog stays open.
    if (podeFechar())
        QDialog::done(r);
}
