/*
 * Opens and runs the VAF panel dialog for one municipality and index letter. AbrePainelVaf asks
 * for both in a small chooser, the constructors compute the panel once behind a wait message, and
 * montaTela places a VisaoPainelVaf above a row of buttons. Signals from the view lead either to a
 * declaration opener that all panels share through a static hook, or to a report generated with a
 * fresh context into the panel's output. The PNG, CSV and dossier exports all go through
 * gravaArquivo, which asks for the path and reports the outcome; the letters have their own
 * dialog.
 */
#include "reports/widgets/tfrmpainelvaf.h"

#include "data/tdmprincipal.h"
#include "reports/cartas.h"
#include "reports/configuracaorelatorios.h"
#include "reports/dossie.h"
#include "reports/engine/widgets/visualizarelatorio.h"
#include "reports/exportacsv.h"
#include "reports/geracaorelatorio.h"
#include "reports/widgets/saidajanela.h"
#include "reports/widgets/tdlgcartas.h"
#include "reports/widgets/visaopainelvaf.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"
#include "shell/widgets/mostrajanela.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// One opener shared by every panel in the process, created empty on first use; abreDeclaracao does
// nothing while it is empty, so defineAberturaDeclaracao must run before any declaration can open.
TfrmPainelVaf::AberturaDeclaracao &Abertura()
{
    static TfrmPainelVaf::AberturaDeclaracao abertura;
    return abertura;
}

// Clears the wait message on both paths: before returning on success, and before rethrowing on any
// exception, so a failed calculation never leaves the message up.
PainelVaf Calcula(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice)
{
    UserInterface &ui = dm.ui();
    ui.aguarde(QStringLiteral("  Calculando o painel do VAF... aguarde.  "));
    try {
        PainelVaf p = CalculaPainelVaf(dm, codigoMunicipio, indice);
        ui.aguarde(QString());
        return p;
    } catch (...) {
        ui.aguarde(QString());
        throw;
    }
}

const QString kTitulo = QStringLiteral("Painel do VAF");

} // namespace

// Replaces the shared opener; panels already open use the new one on their next activation, since
// abreDeclaracao reads it on each call.
void TfrmPainelVaf::defineAberturaDeclaracao(AberturaDeclaracao abertura)
{
    Abertura() = std::move(abertura);
}

TfrmPainelVaf::TfrmPainelVaf(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice, QWidget *parent)
    : TfrmPainelVaf(dm, codigoMunicipio, indice, nullptr, parent)
{
}

// Calcula runs while the delegated constructor's arguments are evaluated, before the QDialog
// exists, so a failed calculation throws out of here with no window built.
TfrmPainelVaf::TfrmPainelVaf(TdmPrincipal &dm, const QString &codigoMunicipio, QChar indice,
                             SaidaRelatorio *saida, QWidget *parent)
    : TfrmPainelVaf(dm, Calcula(dm, codigoMunicipio, indice), saida, parent)
{
}

// A null saida makes the dialog own a SaidaJanela in m_saidaPropria and point m_saida at it; a
// given saida is only borrowed and is used later by abreLista, so it must outlive the dialog.
TfrmPainelVaf::TfrmPainelVaf(TdmPrincipal &dm, PainelVaf painel, SaidaRelatorio *saida, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_ui(dm.ui()), m_painel(std::move(painel)), m_saida(saida)
{
    setObjectName(QStringLiteral("frmPainelVaf"));
    setWindowTitle(kTitulo + QStringLiteral(" - ") + m_painel.nomeMunicipio);
    if (!m_saida) {
        m_saidaPropria = std::make_unique<SaidaJanela>(m_ui);
        m_saida = m_saidaPropria.get();
    }
    montaTela();
}

TfrmPainelVaf::~TfrmPainelVaf() = default;

void TfrmPainelVaf::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    // The view gets stretch 1, so it takes all the height the button row leaves; false selects the
    // interactive layout, not the picture one.
    visao = new VisaoPainelVaf(m_painel, false, this);
    raiz->addWidget(visao, 1);

    auto *botoes = new QHBoxLayout;
    // Each button has autoDefault off, so Enter pressed in a list activates the row instead of
    // clicking a button.
    const auto botao = [this, botoes](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnExportarPng = botao("btnExportarPng", QStringLiteral("Exportar &PNG..."),
                           QStringLiteral("Grava o painel como figura"));
    btnExportarCsv = botao("btnExportarCsv", QStringLiteral("Exportar &CSV..."),
                           QStringLiteral("Grava os números do painel num arquivo para o Excel"));
    btnDossie = botao("btnDossie", QStringLiteral("&Dossiê..."),
                      QStringLiteral("Gera o dossiê de contestação do índice em PDF"));
    btnCartas = botao("btnCartas", QStringLiteral("C&artas..."),
                      QStringLiteral("Gera cartas aos omissos, aos recusados ou às maiores quedas"));
    // The stretch pushes Fechar to the far right, apart from the four actions.
    botoes->addStretch();
    btnFechar = botao("btnFechar", QStringLiteral("&Fechar"), QString());
    raiz->addLayout(botoes);

    connect(visao, &VisaoPainelVaf::declaracaoEscolhida, this, &TfrmPainelVaf::abreDeclaracao);
    connect(visao, &VisaoPainelVaf::contagemEscolhida, this, &TfrmPainelVaf::abreLista);
    connect(btnExportarPng, &QPushButton::clicked, this, &TfrmPainelVaf::exportaPng);
    connect(btnExportarCsv, &QPushButton::clicked, this, &TfrmPainelVaf::exportaCsv);
    connect(btnDossie, &QPushButton::clicked, this, &TfrmPainelVaf::geraDossie);
    connect(btnCartas, &QPushButton::clicked, this, &TfrmPainelVaf::geraCartas);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // most of a small screen, never beyond it
    QSize tamanho(1300, 760);
    // Example: 1300x760 on an available area of 1366x728 is bounded by 1346x688, giving 1300x688;
    // with no primary screen the fixed size stands.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        tamanho = tamanho.boundedTo(tela->availableGeometry().size() - QSize(20, 40));
    resize(tamanho);
    visao->grdMaioresVaf->setFocus(); // the rows are what the clerk reads first
}

// The file asked for (in the day's report folder unless the clerk picks another), then written;
// the outcome shown either way.
void TfrmPainelVaf::gravaArquivo(const QString &titulo, const QString &sufixo, const QString &filtro,
                                 const QString &feito, const std::function<void(const QString &)> &grava)
{
    const QString pasta = PastaRelatoriosDoDia();
    QDir().mkpath(pasta);
    // The suggested path joins the folder, the municipality code and the suffix with no separator
    // added here; for code 123 and suffix _Painel_VAF_P.png it ends in 123_Painel_VAF_P.png.
    const QString arquivo =
        m_ui.escolheArquivoParaGravar(titulo, pasta + m_painel.codigoMunicipio + sufixo, filtro);
    // An empty name means the clerk cancelled: nothing is written and no message appears.
    if (arquivo.isEmpty())
        return;
    // Only std::exception becomes an error message; on success the file is named with native
    // separators.
    try {
        grava(arquivo);
        m_ui.informa(kTitulo, feito + QDir::toNativeSeparators(arquivo));
    } catch (const std::exception &e) {
        m_ui.mostraErro(mensagemDe(e));
    }
}

void TfrmPainelVaf::exportaPng()
{
    // The suffix carries the index letter, so provisional and definitive pictures of one
    // municipality get different default names.
    gravaArquivo(QStringLiteral("Exportar o painel como figura"),
                 QStringLiteral("_Painel_VAF_") + m_painel.indice + QStringLiteral(".png"),
                 QStringLiteral("Figura PNG (*.png)"), QStringLiteral("Painel gravado em "),
                 [this](const QString &arquivo) { GravaPngPainel(m_painel, arquivo); });
}

void TfrmPainelVaf::exportaCsv()
{
    gravaArquivo(QStringLiteral("Exportar o painel para o Excel"),
                 QStringLiteral("_Painel_VAF_") + m_painel.indice + QStringLiteral(".csv"),
                 QStringLiteral("Arquivo CSV (*.csv)"), QStringLiteral("Painel exportado para "),
                 [this](const QString &arquivo) { GravaCsvPainel(m_painel, arquivo); });
}

void TfrmPainelVaf::geraDossie()
{
    gravaArquivo(QStringLiteral("Dossiê de contestação do índice"),
                 QStringLiteral("_Dossie_") + m_painel.indice + QStringLiteral(".pdf"),
                 QStringLiteral("PDF (*.pdf)"), QStringLiteral("Dossiê gravado em "),
                 [this](const QString &arquivo) {
                     // The dossier receives only the municipality code and index, not the computed
                     // m_painel.
                     GeraDossie(m_dm, m_ui, m_painel.codigoMunicipio, m_painel.indice, arquivo);
                 });
}

void TfrmPainelVaf::geraCartas()
{
    // The letters dialog starts with this municipality and index, at most 20 letters, and a PDF
    // name in the day's folder built from the request's default type; the clerk may change any of
    // it.
    PedidoCartas inicial;
    inicial.codigoMunicipio = m_painel.codigoMunicipio;
    inicial.indice = m_painel.indice;
    inicial.maximo = 20;
    // The folder is created before the dialog, so the proposed PDF path points into a folder that
    // exists.
    QDir().mkpath(PastaRelatoriosDoDia());
    inicial.arquivoPdf =
        PastaRelatoriosDoDia() + TdlgCartas::nomeArquivo(m_painel.codigoMunicipio, inicial.tipo);
    TdlgCartas dlg(m_ui, inicial, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog's request, not the initial one, drives generation, so the message names the files
    // actually chosen.
    const PedidoCartas pedido = dlg.pedido();
    try {
        const ResultadoCartas r = GeraCartas(m_dm, m_ui, pedido);
        // For one letter the singular text's %2 is the lowest placeholder left and takes the path;
        // for 5 letters, %1 becomes 5 first and the second arg fills %2.
        QString texto = (r.cartas == 1 ? QStringLiteral("1 carta gravada em %2")
                                       : QStringLiteral("%1 cartas gravadas em %2").arg(r.cartas))
                            .arg(QDir::toNativeSeparators(pedido.arquivoPdf));
        // The recipients' CSV is mentioned only when the request names one.
        if (!pedido.arquivoCsv.isEmpty())
            texto += QStringLiteral("\r\nDestinatários gravados em ") +
                     QDir::toNativeSeparators(pedido.arquivoCsv);
        m_ui.informa(kTitulo, texto);
        // The preview opens only when it was asked for and there is at least one page.
        if (dlg.visualizar() && r.paginas.quantidade() > 0)
            VisualizaRelatorio(r.paginas, this);
    } catch (const std::exception &e) {
        m_ui.mostraErro(mensagemDe(e));
    }
}

void TfrmPainelVaf::abreDeclaracao(const QString &ie)
{
    // Nothing happens for an empty IE or while no opener has been defined.
    if (ie.isEmpty() || !Abertura())
        return;
    try {
        Abertura()(m_dm, ie);
    } catch (const std::exception &e) {
        m_ui.mostraErro(mensagemDe(e));
    }
}

// Any value outside the five counts gives -1, which abreLista treats as nothing to open.
int TfrmPainelVaf::itemDaContagem(int contagem)
{
    switch (contagem) {
    case VisaoPainelVaf::Ativos:
        return 1; // Relação de contribuintes ativos
    case VisaoPainelVaf::Aceitas:
        return 0; // Declarações aceitas por responsáveis
    case VisaoPainelVaf::Recusadas:
        return 6; // Recusadas por IE
    case VisaoPainelVaf::Omissos:
        return 4; // Omissos por IE
    case VisaoPainelVaf::Atrasadas:
        return 2; // Entregues fora do prazo
    }
    return -1;
}

void TfrmPainelVaf::abreLista(int contagem)
{
    const int item = itemDaContagem(contagem);
    if (item < 0)
        return;
    // The request limits the report to this municipality and index and sends it to the panel's
    // output, whether owned or borrowed.
    PedidoGeracao g;
    g.item = item;
    g.modo = ModoMunicipios::ApenasMunicipio;
    g.codigoMunicipio = m_painel.codigoMunicipio;
    g.nomeMunicipio = m_painel.nomeMunicipio;
    g.indice = m_painel.indice;
    g.saida = m_saida;
    // a context of its own: the report window's choices stay as the clerk left them
    TContextoRelatorio contexto;
    try {
        GeraRelatorios(m_dm, m_ui, contexto, g);
    } catch (const std::exception &e) {
        m_ui.mostraErro(mensagemDe(e));
    }
}

namespace
{

// The municipality and the index of a panel opened from the main menu.
class TdlgEscolhaPainel : public QDialog
{
  public:
    // AbrePainelVaf turns the combo's index back into a code from ListaCodigos, so the names must
    // come in that same order; Provisório starts checked until the caller sets Definitivo.
    TdlgEscolhaPainel(const QStringList &nomes, int atual, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("dlgEscolhaPainel"));
        setWindowTitle(kTitulo);
        auto *form = new QFormLayout(this);
        cbbMunic = new QComboBox(this);
        cbbMunic->setObjectName(QStringLiteral("cbbMunic"));
        cbbMunic->addItems(nomes);
        cbbMunic->setCurrentIndex(atual);
        cbbMunic->setMinimumContentsLength(30);
        form->addRow(QStringLiteral("&Município:"), cbbMunic);
        auto *indices = new QHBoxLayout;
        rbProvisorio = new QRadioButton(QStringLiteral("&Provisório"), this);
        rbDefinitivo = new QRadioButton(QStringLiteral("&Definitivo"), this);
        rbProvisorio->setChecked(true);
        indices->addWidget(rbProvisorio);
        indices->addWidget(rbDefinitivo);
        indices->addStretch();
        form->addRow(QStringLiteral("Índice:"), indices);
        auto *botoes = new QDialogButtonBox(this);
        botoes->addButton(QStringLiteral("&Abrir painel"), QDialogButtonBox::AcceptRole);
        botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(botoes);
        FixaDialogo(*this);
    }
    // Public, so AbrePainelVaf can read the choice after exec returns.
    QComboBox *cbbMunic;
    QRadioButton *rbProvisorio, *rbDefinitivo;
};

} // namespace

void AbrePainelVaf(TdmPrincipal &dm, const QString &codigo, QChar indice, SaidaRelatorio *saida)
{
    // the municipality list and the last one chosen, as the report window has them
    ConfiguracaoRelatorios config(dm, dm.ui(), nullptr);
    config.cria();
    // With no municipality the panel cannot be opened, so the clerk is warned and nothing else
    // happens.
    if (config.ListaCodigos().isEmpty()) {
        dm.ui().avisa(kTitulo, QStringLiteral("Não há municípios cadastrados. Capture o arquivo de ativos "
                                              "antes de abrir o painel."));
        return;
    }
    // With no code, the last municipality of the reports is offered; a code not in the list gives
    // indexOf -1, which max(0, ...) turns into the first municipality.
    const int oferecido = codigo.isEmpty() ? config.municipio() : int(config.ListaCodigos().indexOf(codigo));
    TdlgEscolhaPainel escolha(config.nomesMunicipios(), std::max(0, oferecido), QApplication::activeWindow());
    // Only 'D' checks Definitivo; any other letter leaves the Provisório default.
    escolha.rbDefinitivo->setChecked(indice == u'D');
    if (escolha.exec() != QDialog::Accepted)
        return;
    // value() yields an empty code instead of failing if the index is out of range.
    const QString escolhido = config.ListaCodigos().value(escolha.cbbMunic->currentIndex());
    // The letter passed on is always 'D' or 'P', whatever indice the caller gave.
    MostraJanela<TfrmPainelVaf>(dm, escolhido, escolha.rbDefinitivo->isChecked() ? u'D' : u'P', saida);
}
