/*
 * Builds the "Declarações" window over the data module's declaration sets and hands every data
 * action to its NavegaDeclaracoes member. The constructor opens the list before montaTela builds
 * the field bindings and grid models over it. Three tabs show the current declaration, its
 * responsible person and its history with errors, while the grid below chooses the row. The bottom
 * bar's search, status choice and Relatórios button reach sbtnFiltroClick, cmbPesquisaChange and
 * sbtnRelatoriosClick, and closing calls fecha; m_filtrando carries the Filtrar button's pressed
 * state from one search to the next.
 */
#include "browse/widgets/frmdeclaracoes.h"

#include "browse/widgets/navegacao.h"
#include "data/tdmprincipal.h"
#include "data/widgets/datasetmodel.h"
#include "data/widgets/ligacaocampos.h"
#include "reports/impressos/widgets/tdlgimpressao.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"
#include "shell/widgets/componentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Shared by the search box and the Filtrar button as their tooltip.
const QString kDica = QStringLiteral("Filtrar (pesquisa vazia trás todos registros)");
}

TfrmDeclaracoes::TfrmDeclaracoes(TdmPrincipal &dm, UserInterface &ui, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_ui(ui), m_navega(dm, ui)
{
    setObjectName(QStringLiteral("frmDeclaracoes"));
    setWindowTitle(QStringLiteral("Declarações"));
    m_navega.abre();
    montaTela();
    // LegendaContada puts the counted caption in the title only after the window's first paint.
    new LegendaContada(this, [this] { return m_navega.titulo(); });
    Maximiza(this);
}

TfrmDeclaracoes::TfrmDeclaracoes(TdmPrincipal &dm, UserInterface &ui, const QString &ie, QWidget *parent)
    : TfrmDeclaracoes(dm, ui, parent)
{
    // The combo's items are added in the order of NavegaDeclaracoes::Campo, so the enum value is
    // the item index.
    cmbCampoPesquisa->setCurrentIndex(NavegaDeclaracoes::InscricaoEstadual);
    edtPesquisa->setText(ie);
    // Runs the search as a click would; with m_filtrando still false, a refused search leaves the
    // button released.
    sbtnFiltroClick();
    grdDeclaracoes->setFocus();
}

void TfrmDeclaracoes::montaTela()
{
    auto *ligacoes = new LigacaoCampos(this);
    // edicao gives a bound field with no label, for the caller to place.
    auto edicao = [&](QWidget *pai, ClientDataSet &ds, const QString &nome, bool multilinha = false) {
        return ligacoes->novoCampo(pai, ds, nome, multilinha);
    };
    // campo places a label and its bound field at the given row and column of the grid, with the
    // width handed on to LigacaoCampos.
    auto campo = [&](QWidget *, QGridLayout *grade, int linha, int coluna, const char *rotulo,
                     ClientDataSet &ds, const QString &nome, int largura = 1, bool multilinha = false) {
        ligacoes->novoCampo(grade, linha, coluna, QString::fromUtf8(rotulo), ds, nome, largura, multilinha);
    };
    ClientDataSet &d = m_dm.cdsDeclaracoes;
    ClientDataSet &vaf = m_dm.cdsDec_Vaf;
    ClientDataSet &est = m_dm.cdsDec_Estoque;

    auto *raiz = new QVBoxLayout(this);
    pgcDeclaracoes = new QTabWidget(this);
    pgcDeclaracoes->setObjectName(QStringLiteral("pgcDeclaracoes"));
    raiz->addWidget(pgcDeclaracoes, 3);

    // --- "Declarações" ---
    auto *pagDecl = new QWidget;
    pagDecl->setObjectName(QStringLiteral("tsDeclaracoes"));
    pgcDeclaracoes->addTab(pagDecl, QStringLiteral("Declarações"));
    auto *ld = new QHBoxLayout(pagDecl);
    auto *grpDecl = new QGroupBox(QStringLiteral("Declaração:"), pagDecl);
    grpDecl->setObjectName(QStringLiteral("grpDeclaracao"));
    auto *gd = new QGridLayout(grpDecl);
    campo(grpDecl, gd, 0, 0, "Inscrição Estadual", d, QStringLiteral("DEC_IE"));
    campo(grpDecl, gd, 0, 2, "Nome", d, QStringLiteral("DEC_NOME"), 3);
    auto *grpEnd = new QGroupBox(QStringLiteral("Endereço"), grpDecl);
    grpEnd->setObjectName(QStringLiteral("grpEndereco"));
    auto *ge = new QGridLayout(grpEnd);
    campo(grpEnd, ge, 0, 0, "Logradouro", d, QStringLiteral("CONT_ENDERECO"), 3);
    campo(grpEnd, ge, 0, 4, "Bairro", d, QStringLiteral("CONT_BAIRRO"));
    campo(grpEnd, ge, 1, 0, "CEP", d, QStringLiteral("CONT_CEP"));
    campo(grpEnd, ge, 1, 2, "Ag. Postal", d, QStringLiteral("CONT_AGPOSTAL"));
    campo(grpEnd, ge, 1, 4, "Caixa Postal", d, QStringLiteral("CONT_CXPOSTAL"));
    campo(grpEnd, ge, 2, 0, "DDD", d, QStringLiteral("CONT_DDD"));
    campo(grpEnd, ge, 2, 2, "Telefone", d, QStringLiteral("CONT_FONE"));
    campo(grpEnd, ge, 2, 4, "Município", d, QStringLiteral("Munic_Endereco"));
    auto *chkMudou = new QCheckBox(QStringLiteral("Mudou município"), grpEnd);
    chkMudou->setObjectName(QStringLiteral("chkMudouMunicipio"));
    auto *chkSubst = new QCheckBox(QStringLiteral("Substituição"), grpEnd);
    chkSubst->setObjectName(QStringLiteral("chkSubstituicao"));
    for (QCheckBox *c : {chkMudou, chkSubst}) { // shows, never changes
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
    }
    ligacoes->ligaSN(chkMudou, d, QStringLiteral("DEC_MUDOUMUNIC"));
    ligacoes->ligaSN(chkSubst, d, QStringLiteral("DEC_SUBSTITUICAO"));
    ge->addWidget(chkMudou, 3, 1);
    ge->addWidget(chkSubst, 3, 3);
    // The address group takes the whole of row 1, across six columns.
    gd->addWidget(grpEnd, 1, 0, 1, 6);
    campo(grpDecl, gd, 2, 0, "Município informado", d, QStringLiteral("NOME_MUNICIPIO"));
    campo(grpDecl, gd, 2, 2, "Mês inicial:", d, QStringLiteral("DEC_MES_INICIAL"));
    campo(grpDecl, gd, 2, 4, "Mês final:", d, QStringLiteral("DEC_MES_FINAL"));
    campo(grpDecl, gd, 3, 0, "E-Mail", d, QStringLiteral("CONT_MAIL"), 3);
    campo(grpDecl, gd, 4, 0, "Regime recolhimento", d, QStringLiteral("REG_CODIGO"));
    // The regime name sits beside its code, without a label, over columns 2 to 5.
    gd->addWidget(edicao(grpDecl, d, QStringLiteral("Regime_nome")), 4, 2, 1, 4);
    campo(grpDecl, gd, 5, 0, "Tipo contribuinte", d, QStringLiteral("Tipo_descricao"), 3);
    campo(grpDecl, gd, 6, 0, "CNAE", d, QStringLiteral("CNAEF_ID"));
    gd->addWidget(edicao(grpDecl, d, QStringLiteral("DESMEMBRAMENTO")), 6, 2);
    // The CNAE description is multi-line and spans columns 1 to 5 of row 7.
    gd->addWidget(edicao(grpDecl, d, QStringLiteral("DescricaoCNAEF"), true), 7, 1, 1, 5);
    ld->addWidget(grpDecl, 3);

    auto *valores = new QVBoxLayout;
    ld->addLayout(valores, 1);
    // this year's values and last year's, side by side in the same five rows
    auto grupoValores = [&](const QString &titulo, const QString &nome, const QStringList &dosVaf,
                            const QString &doEstoque) {
        auto *g = new QGroupBox(titulo, pagDecl);
        g->setObjectName(nome);
        auto *grade = new QGridLayout(g);
        // Four labels, so each call may pass at most four VAF fields; both pass exactly four,
        // which puts the stock row at row 4.
        static const char *const rotulos[] = {"Saídas", "Entradas", "Outras entradas", "Valor do VAF"};
        for (int i = 0; i < dosVaf.size(); ++i)
            campo(g, grade, i, 0, rotulos[i], vaf, dosVaf[i]);
        campo(g, grade, int(dosVaf.size()), 0, "Estoque", est, doEstoque);
        // Run after the fields exist, so the stock field is right-aligned too.
        for (QLineEdit *e : g->findChildren<QLineEdit *>())
            e->setAlignment(Qt::AlignRight);
        valores->addWidget(g);
    };
    grupoValores(QStringLiteral(" Valores declarados "), QStringLiteral("grpValoresDeclarados"),
                 {QStringLiteral("SAIDAS_VAF"), QStringLiteral("ENTRADAS_VAF"),
                  QStringLiteral("OUTRAS_ENTRADAS_VAF"), QStringLiteral("TOTAL_GERAL_VAF")},
                 QStringLiteral("TOTAL_FINAL"));
    // Last year's group reads the same VAF set's previous-year fields and the stock's
    // TOTAL_INICIAL instead of TOTAL_FINAL.
    grupoValores(QStringLiteral("Valores ano anterior"), QStringLiteral("grpValoresAnoAnterior"),
                 {QStringLiteral("TOTAL_GERAL_SAIDAS_ANT"), QStringLiteral("TOTAL_GERAL_ENTRADAS_ANT"),
                  QStringLiteral("TOTAL_GERAL_OUTRAS_ENTRADAS_AN"),
                  QStringLiteral("TOTAL_GERAL_VAF_ANO_ANTERIOR")},
                 QStringLiteral("TOTAL_INICIAL"));
    // the status and the taxpayer's absence, bold and without a frame
    auto texto = [&](const QString &nome, const QString &campoDs) {
        // Cast to QLineEdit to reach the frame, font and alignment calls below.
        auto *e = qobject_cast<QLineEdit *>(edicao(pagDecl, d, campoDs));
        e->setObjectName(nome);
        e->setFrame(false);
        QFont f = e->font();
        f.setBold(true);
        // Two points above the window's font.
        f.setPointSize(f.pointSize() + 2);
        e->setFont(f);
        e->setStyleSheet(QStringLiteral("background: transparent;"));
        valores->addWidget(e);
        return e;
    };
    dbeStatusDeclaracao = texto(QStringLiteral("dbeStatusDeclaracao"), QStringLiteral("Situacao"));
    dbeNaoConstaAtivos = texto(QStringLiteral("dbeNaoConstaAtivos"), QStringLiteral("NaoConstaAtivos"));
    // Replaces the style set by texto: the absence text is always red.
    dbeNaoConstaAtivos->setStyleSheet(QStringLiteral("background: transparent; color: red;"));
    // red unless it is exactly "Entregue"
    connect(dbeStatusDeclaracao, &QLineEdit::textChanged, this, [this](const QString &t) {
        dbeStatusDeclaracao->setStyleSheet(t == u"Entregue"
                                               ? QStringLiteral("background: transparent; color: black;")
                                               : QStringLiteral("background: transparent; color: red;"));
    });
    // Emitted once by hand so that the colour matches a value already in the box before the
    // connection existed.
    emit dbeStatusDeclaracao->textChanged(dbeStatusDeclaracao->text());
    valores->addStretch(1);

    // --- "Responsável" ---
    auto *pagResp = new QWidget;
    pagResp->setObjectName(QStringLiteral("tsResponsavel"));
    pgcDeclaracoes->addTab(pagResp, QStringLiteral("Responsável"));
    auto *gr = new QGridLayout(pagResp);
    campo(pagResp, gr, 0, 0, "Nome", d, QStringLiteral("RESP_NOME"), 3);
    campo(pagResp, gr, 0, 4, "CGC/CPF", d, QStringLiteral("RESP_CGC_CPF"));
    campo(pagResp, gr, 1, 0, "Cargo/Função", d, QStringLiteral("RESP_CARGO"), 3);
    campo(pagResp, gr, 2, 0, "Endereço", d, QStringLiteral("RESP_ENDERECO"), 3);
    campo(pagResp, gr, 2, 4, "Bairro", d, QStringLiteral("RESP_BAIRRO"));
    campo(pagResp, gr, 3, 0, "CEP", d, QStringLiteral("RESP_CEP"));
    campo(pagResp, gr, 3, 2, "Município", d, QStringLiteral("RESP_MUNICIPIO"));
    campo(pagResp, gr, 3, 4, "UF", d, QStringLiteral("RESP_UF"));
    campo(pagResp, gr, 4, 0, "Ag. Postal", d, QStringLiteral("RESP_CXAGENCIA"));
    campo(pagResp, gr, 4, 2, "Caixa Postal", d, QStringLiteral("RESP_CXPOSTAL"));
    campo(pagResp, gr, 5, 0, "DDD", d, QStringLiteral("RESP_DDD"));
    campo(pagResp, gr, 5, 2, "Telefone", d, QStringLiteral("RESP_TELEFONE"));
    campo(pagResp, gr, 6, 0, "Mail", d, QStringLiteral("RESP_MAIL"), 3);
    // The empty row below takes the spare height, keeping the fields at the top.
    gr->setRowStretch(7, 1);

    // --- "Histórico" ---
    auto *pagHist = new QWidget;
    pagHist->setObjectName(QStringLiteral("tsHistorico"));
    pgcDeclaracoes->addTab(pagHist, QStringLiteral("Histórico"));
    auto *lh = new QVBoxLayout(pagHist);
    grdHistorico = new QTableView(pagHist);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    auto *mh = new DataSetModel(m_dm.cdsDec_Historico, grdHistorico);
    // Field names and titles pair by position: fourteen of each.
    mh->setColunas({"HIST_PROTOCOLO", "HIST_DATA", "HIST_HORA", "HIST_PROCESS", "HIST_ROTEIRO", "HIST_TIPO",
                    "HIST_SUBSTITUI", "HIST_ENTRADAS", "HIST_OUTRASENT", "HIST_SAIDAS", "HIST_VAF",
                    "HIST_SITUACAO", "HIST_RESPCPFCGC", "DEC_VALIDACAO"},
                   {"Protocolo", "Data", "Hora", "Processamento", "Roteiro", "Tipo", "Substituição",
                    "Entradas", "Outras Entradas", "Saídas", "Vaf", "Situação", "CGC CPF Responsável",
                    "Validação"});
    // LigaGrade keeps the grid's row and the set's current row in step in both directions.
    LigaGrade(grdHistorico, mh, m_dm.cdsDec_Historico);
    lh->addWidget(grdHistorico, 2);
    grdErros = new QTableView(pagHist);
    grdErros->setObjectName(QStringLiteral("grdErros"));
    auto *me = new DataSetModel(m_dm.cdsHist_Erros, grdErros);
    // This grid follows the history grid's row, since cdsHist_Erros has cdsDec_Historico as
    // master.
    me->setColunas({"ERRO_CODIGO", "NomeErro"}, {"Código Erro", "Descrição do erro"});
    LigaGrade(grdErros, me, m_dm.cdsHist_Erros);
    grdErros->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lh->addWidget(grdErros, 1);

    // --- the list ---
    grdDeclaracoes = new QTableView(this);
    grdDeclaracoes->setObjectName(QStringLiteral("grdDeclaracoes"));
    auto *md = new DataSetModel(d, grdDeclaracoes);
    md->setColunas(
        {QStringLiteral("DEC_IE"), QStringLiteral("DEC_NOME"), QStringLiteral("Situacao")},
        {QStringLiteral("Inscrição Estadual"), QStringLiteral("Nome"), QStringLiteral("Situação")});
    LigaGrade(grdDeclaracoes, md, d);
    // Set after LigaGrade, so 160 wins over the width it gave from the title.
    grdDeclaracoes->setColumnWidth(0, 160);
    grdDeclaracoes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The tabs get three parts of the height, the list two.
    raiz->addWidget(grdDeclaracoes, 2);

    // --- bottom bar ---
    auto *barra = new QHBoxLayout;
    raiz->addLayout(barra);
    barra->addWidget(NovoRotulo(this, "Label1", QStringLiteral("Procurar por:")));
    cmbCampoPesquisa = new QComboBox(this);
    cmbCampoPesquisa->setObjectName(QStringLiteral("cmbCampoPesquisa"));
    // Order matches NavegaDeclaracoes::Campo, which sbtnFiltroClick casts the index to.
    cmbCampoPesquisa->addItems({QStringLiteral("Inscrição Estadual"), QStringLiteral("Nome Comercial")});
    barra->addWidget(cmbCampoPesquisa);
    // NovaCaixaPesquisa turns typed text to upper case and keeps the cursor where it was.
    edtPesquisa = NovaCaixaPesquisa(this, kDica);
    barra->addWidget(edtPesquisa);
    sbtnFiltro = new QToolButton(this);
    sbtnFiltro->setObjectName(QStringLiteral("sbtnFiltro"));
    sbtnFiltro->setText(QStringLiteral("Filtrar"));
    // Checkable so the pressed state can show a search in force; sbtnFiltroClick sets it from the
    // search result, not from the click.
    sbtnFiltro->setCheckable(true);
    sbtnFiltro->setToolTip(kDica);
    connect(sbtnFiltro, &QToolButton::clicked, this, &TfrmDeclaracoes::sbtnFiltroClick);
    barra->addWidget(sbtnFiltro);
    barra->addSpacing(20);
    barra->addWidget(NovoRotulo(this, "Label2", QStringLiteral("Mostrar:")));
    cmbPesquisa = new QComboBox(this);
    cmbPesquisa->setObjectName(QStringLiteral("cmbPesquisa"));
    // Order matches NavegaDeclaracoes::Status.
    cmbPesquisa->addItems({QStringLiteral("Todas"), QStringLiteral("Aceitas"), QStringLiteral("Recusadas")});
    // Starts with no choice; cmbPesquisaChange reads the -1 as Todas.
    cmbPesquisa->setCurrentIndex(-1);
    // activated fires only on the clerk's choice, not on setCurrentIndex.
    connect(cmbPesquisa, &QComboBox::activated, this, &TfrmDeclaracoes::cmbPesquisaChange);
    barra->addWidget(cmbPesquisa);
    barra->addSpacing(20);
    sbtnRelatorios = new QToolButton(this);
    sbtnRelatorios->setObjectName(QStringLiteral("sbtnRelatorios"));
    sbtnRelatorios->setText(QStringLiteral("Relatórios"));
    sbtnRelatorios->setToolTip(QStringLiteral("Relatórios"));
    connect(sbtnRelatorios, &QToolButton::clicked, this, &TfrmDeclaracoes::sbtnRelatoriosClick);
    // A double click on the list does the same as the button.
    connect(grdDeclaracoes, &QTableView::doubleClicked, this, &TfrmDeclaracoes::sbtnRelatoriosClick);
    barra->addWidget(sbtnRelatorios);
    barra->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // close goes through closeEvent, which lets the navigator go.
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    barra->addWidget(btnFechar);

    // Built last, because it filters only the children that exist now. Enter in the search box
    // searches and moves to the list, Enter in the list returns to the box, and other Enters move
    // to the next control.
    new TeclasNavegacao(this, [this](QObject *o) {
        if (o == edtPesquisa && grdDeclaracoes->isEnabled() && grdDeclaracoes->isVisible()) {
            sbtnFiltroClick();
            grdDeclaracoes->setFocus();
            return true;
        }
        if (o == grdDeclaracoes && edtPesquisa->isEnabled() && edtPesquisa->isVisible()) {
            edtPesquisa->setFocus();
            return true;
        }
        return false;
    });
}

void TfrmDeclaracoes::sbtnFiltroClick()
{
    // m_filtrando is the state before the click: a click on the released button checks it, a
    // refused search returns false and setChecked(false) releases it again.
    m_filtrando = m_navega.pesquisa(static_cast<NavegaDeclaracoes::Campo>(cmbCampoPesquisa->currentIndex()),
                                    edtPesquisa->text(), m_filtrando);
    sbtnFiltro->setChecked(m_filtrando);
}

void TfrmDeclaracoes::cmbPesquisaChange()
{
    // An index of -1, with nothing chosen, is clamped to 0, Todas.
    m_navega.status(static_cast<NavegaDeclaracoes::Status>(std::max(0, cmbPesquisa->currentIndex())));
    edtPesquisa->clear();
    sbtnFiltro->setChecked(m_filtrando); // keeps its state
}

void TfrmDeclaracoes::sbtnRelatoriosClick()
{
    // The scroll position is kept because relatorios reads the list again, which resets the grid's
    // model.
    QScrollBar *rolagem = grdDeclaracoes->verticalScrollBar();
    const int posicao = rolagem->value();
    try {
        m_navega.relatorios([this](ImpressaoDeclaracao &impressao, bool entradasSaidas) {
            // A modal dialog that lives only while exec runs, over the declaration relatorios
            // loaded.
            TDlg_Impressao dlg(m_dm, impressao, m_saidaImpressos, this);
            dlg.ajustaEntradasSaidas(entradasSaidas);
            dlg.exec();
        });
    } catch (const std::exception &e) {
        // relatorios has already restored the list before the error arrives here, so only the
        // message is left to show.
        m_ui.mostraErro(mensagemDe(e));
    }
    rolagem->setValue(posicao); // the list read again shows the same rows where they were
}

void TfrmDeclaracoes::closeEvent(QCloseEvent *e)
{
    // fecha runs before the base class closes the widget.
    m_navega.fecha();
    QWidget::closeEvent(e);
}
