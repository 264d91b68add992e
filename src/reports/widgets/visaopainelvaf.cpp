/*
 * Builds the read-only view of a computed VAF panel and, from the same widget, its PNG picture.
 * The view stacks a bold title, a box holding the composition chart, its figures table and the
 * index label, a row of five count buttons, and the two taxpayer lists. The count buttons emit
 * contagemEscolhida with their position, and an activated list row emits declaracaoEscolhida with
 * its IE. The paraImagem flag drops stretch factors and fixes list heights so the whole view fits
 * one image, which DesenhaPainelVaf renders off screen and GravaPngPainel writes through a
 * QSaveFile.
 */
#include "reports/widgets/visaopainelvaf.h"

#include "reports/definicaorelatorio.h"
#include "shell/formatacao.h"
#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace
{

// Mask handed to Formatacao::mascara for the index value in lblIndice; it is used only there.
const QString kIndicePainel = QStringLiteral("0.000000;-;-"); // as the index statement prints it

// One bar of the chart: its category label, its value and the colour of its own bar set.
struct Parte {
    QString rotulo;
    double valor;
    QColor cor;
};

// The bars: the credits of VAF B together, VAF C as its net adjustment.
QList<Parte> Partes(const ComposicaoVaf &c)
{
    // Six bars: VAF B's two credits are summed into one bar and VAF C is the single vafC figure,
    // whereas Figuras lists these apart.
    return {
        {QStringLiteral("VAF A - Próprio"), c.vafAProprio, QColor(0x2f, 0x6d, 0xb5)},
        {QStringLiteral("VAF A - Crédito Externo"), c.vafACreditoExterno, QColor(0x6f, 0xa8, 0xdc)},
        {QStringLiteral("VAF B - Créditos"), c.vafBCredito + c.vafBCreditoProprio, QColor(0x3a, 0x9e, 0x5f)},
        {QStringLiteral("VAF B - Débito"), c.vafBDebito, QColor(0xc0, 0x50, 0x4d)},
        {QStringLiteral("VAF C - Acertos"), c.vafC, QColor(0xe0, 0x9a, 0x2b)},
        {QStringLiteral("Valor Líquido"), c.vafLiquido, QColor(0x1f, 0x3f, 0x6c)}};
}

// The figures beside the chart, as the index statement prints them.
QList<QPair<QString, double>> Figuras(const ComposicaoVaf &c)
{
    // Nine rows against the chart's six: B's credits appear separately, C is split into its credit
    // and debit adjustments, and the state VAF closes the list.
    return {{QStringLiteral("VAF A - Próprio"), c.vafAProprio},
            {QStringLiteral("VAF A - Crédito Externo"), c.vafACreditoExterno},
            {QStringLiteral("VAF B - Crédito Interno"), c.vafBCredito},
            {QStringLiteral("VAF B - Crédito Próprio"), c.vafBCreditoProprio},
            {QStringLiteral("VAF B - Débito"), c.vafBDebito},
            {QStringLiteral("VAF C - Acerto de Crédito"), c.acertoCredito},
            {QStringLiteral("VAF C - Acerto de Débito"), c.acertoDebito},
            {QStringLiteral("Valor Líquido"), c.vafLiquido},
            {QStringLiteral("VAF Estadual"), c.vafEstadual}};
}

QTableWidgetItem *Celula(const QString &texto, bool direita = false)
{
    // Items get only the selectable and enabled flags, so no cell can be edited, whatever the
    // table's edit triggers say.
    auto *c = new QTableWidgetItem(texto);
    c->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (direita)
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return c;
}

QLabel *Titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A list as tall as its rows, for a picture that cannot scroll.
void AlturaDasLinhas(QTableWidget *t)
{
    // Both scroll bars are turned off first, so neither takes space from the computed height.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Height is the header, twice the frame and every row; a 24-pixel header, a 1-pixel frame and
    // nine 22-pixel rows give 24 + 2 + 198 = 224.
    int altura = t->horizontalHeader()->sizeHint().height() + 2 * t->frameWidth();
    for (int i = 0; i < t->rowCount(); ++i)
        altura += t->verticalHeader()->sectionSize(i);
    t->setFixedHeight(altura);
}

} // namespace

QString VisaoPainelVaf::nomeIndice(QChar indice)
{
    // Any letter other than 'D' is named provisional.
    return indice == u'D' ? QStringLiteral("Índice definitivo") : QStringLiteral("Índice provisório");
}

QString VisaoPainelVaf::titulo(const PainelVaf &p)
{
    QString t = QStringLiteral("Painel do VAF - %1 (%2) - Ano base %3 - %4")
                    .arg(p.nomeMunicipio, p.codigoMunicipio, p.anoBase, nomeIndice(p.indice));
    // The deadline is appended only when dataLimite is valid.
    if (p.dataLimite.isValid())
        t += QStringLiteral(" - data limite ") + Formatacao::data(p.dataLimite);
    return t;
}

QChart *NovoGraficoComposicao(const ComposicaoVaf &composicao)
{
    // a horizontal chart draws its first category at the bottom: the parts go in reversed, so the
    // bars read from the top as the statement lists them
    QList<Parte> partes = Partes(composicao);
    std::reverse(partes.begin(), partes.end());
    QStringList categorias;
    // one set per part, zero elsewhere: each bar gets its own colour in a stacked series
    auto *serie = new QHorizontalStackedBarSeries;
    // Both limits start at zero, so the axis always includes zero, even when every part is
    // positive or every part is negative.
    double minimo = 0, maximo = 0;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        categorias << partes[i].rotulo;
        auto *conjunto = new QBarSet(partes[i].rotulo);
        // With six parts, set i holds its value at category i and 0.0 at the other five, so
        // stacking draws exactly one coloured bar per category.
        for (qsizetype j = 0; j < partes.size(); ++j)
            *conjunto << (i == j ? partes[i].valor : 0.0);
        conjunto->setColor(partes[i].cor);
        conjunto->setBorderColor(partes[i].cor.darker(130));
        serie->append(conjunto);
        minimo = std::min(minimo, partes[i].valor);
        maximo = std::max(maximo, partes[i].valor);
    }
    serie->setBarWidth(0.7);

    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->legend()->hide();
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->setLocalizeNumbers(true);
    grafico->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    grafico->setMargins(QMargins(4, 4, 12, 4));

    auto *eixoY = new QBarCategoryAxis;
    eixoY->append(categorias);
    auto *eixoX = new QValueAxis;
    // When every part is zero the range would be empty, so 0 to 1 is used instead; parts ranging
    // from -50 to 300 give -50..300 before applyNiceNumbers rounds the ends.
    eixoX->setRange(minimo, maximo > minimo ? maximo : minimo + 1);
    eixoX->setLabelFormat(QStringLiteral("%.0f"));
    eixoX->applyNiceNumbers();
    eixoX->setTickCount(5);
    QFont fonte = eixoX->labelsFont();
    // Labels are never smaller than 9 points, and the category axis takes the same font.
    fonte.setPointSizeF(std::max(9.0, fonte.pointSizeF()));
    eixoX->setLabelsFont(fonte);
    eixoY->setLabelsFont(fonte);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoY);
    serie->attachAxis(eixoX);
    if (!composicao.temIndice) {
        // empty bars on a scale of nothing would read as a municipality without VAF
        eixoX->setLabelsVisible(false);
        grafico->setTitle(QStringLiteral("Sem composição: o arquivo de retorno com este índice ainda não foi "
                                         "capturado."));
    }
    // The caller takes the chart; montaComposicao hands it to a QChartView, which owns it from
    // then on.
    return grafico;
}

VisaoPainelVaf::VisaoPainelVaf(const PainelVaf &painel, bool paraImagem, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VisaoPainelVaf"));
    auto *raiz = new QVBoxLayout(this);
    lblTitulo = new QLabel(titulo(painel), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.25);
    lblTitulo->setFont(ft);
    raiz->addWidget(lblTitulo);

    // In the interactive layout the composition and the lists share height 3:4; for a picture
    // their stretch is 0 and a final stretch absorbs the spare height.
    raiz->addWidget(montaComposicao(painel), paraImagem ? 0 : 3);
    raiz->addWidget(montaContagens(painel));

    auto *listas = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(Titulo(QStringLiteral("Os vinte maiores VAF"), this));
    grdMaioresVaf = montaLista("grdMaioresVaf", painel.maioresVaf, false, paraImagem);
    esquerda->addWidget(grdMaioresVaf);
    auto *direita = new QVBoxLayout;
    direita->addWidget(Titulo(QStringLiteral("As vinte maiores quedas em relação ao ano anterior"), this));
    grdMaioresQuedas = montaLista("grdMaioresQuedas", painel.maioresQuedas, true, paraImagem);
    direita->addWidget(grdMaioresQuedas);
    // The list of largest drops, which has two more columns, gets 3 parts of the width against 2.
    listas->addLayout(esquerda, 2);
    listas->addLayout(direita, 3);
    raiz->addLayout(listas, paraImagem ? 0 : 4);
    if (paraImagem)
        raiz->addStretch(1);
}

QWidget *VisaoPainelVaf::montaComposicao(const PainelVaf &painel)
{
    auto *caixa = new QWidget(this);
    auto *linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    grafico = new QChartView(NovoGraficoComposicao(painel.composicao), caixa);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumHeight(220);
    linha->addWidget(grafico, 3);

    auto *lado = new QVBoxLayout;
    const QList<QPair<QString, double>> figuras = Figuras(painel.composicao);
    grdComposicao = new QTableWidget(int(figuras.size()), 2, caixa);
    grdComposicao->setObjectName(QStringLiteral("grdComposicao"));
    grdComposicao->setHorizontalHeaderLabels({QStringLiteral("Composição"), QStringLiteral("Valor")});
    grdComposicao->verticalHeader()->hide();
    grdComposicao->verticalHeader()->setDefaultSectionSize(grdComposicao->fontMetrics().height() + 6);
    grdComposicao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdComposicao->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < figuras.size(); ++i) {
        grdComposicao->setItem(i, 0, Celula(figuras[i].first));
        // Without a captured index, every row's value cell stays blank, matching the chart that
        // hides its scale.
        grdComposicao->setItem(
            i, 1,
            Celula(painel.composicao.temIndice ? Formatacao::mascara(figuras[i].second, kMoeda) : QString(),
                   true));
    }
    // Column widths are fitted first, so the header's length can set the minimum width below with
    // 24 pixels of margin.
    grdComposicao->resizeColumnsToContents();
    grdComposicao->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grdComposicao->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    AlturaDasLinhas(grdComposicao);
    grdComposicao->setMinimumWidth(grdComposicao->horizontalHeader()->length() + 24);
    lado->addWidget(grdComposicao);

    auto *quadro = new QLabel(caixa);
    lblIndice = quadro;
    quadro->setObjectName(QStringLiteral("lblIndice"));
    quadro->setFrameShape(QFrame::StyledPanel);
    quadro->setAlignment(Qt::AlignCenter);
    // The index name and value are HTML-escaped because the label renders rich text.
    const QString valor = painel.composicao.temIndice
                              ? Formatacao::mascara(painel.composicao.indice, kIndicePainel)
                              : QStringLiteral("não capturado");
    quadro->setText(QStringLiteral("<div style='font-size:11pt'>%1</div>"
                                   "<div style='font-size:20pt; font-weight:bold; color:#1f3f6c'>%2</div>")
                        .arg(nomeIndice(painel.indice).toHtmlEscaped(), valor.toHtmlEscaped()));
    // The tooltip explains a missing index only when there is none; otherwise it is empty.
    quadro->setToolTip(painel.composicao.temIndice
                           ? QString()
                           : QStringLiteral("O arquivo de retorno com este índice ainda não foi capturado."));
    lado->addWidget(quadro);
    lado->addStretch();
    linha->addLayout(lado, 2);
    return caixa;
}

QWidget *VisaoPainelVaf::montaContagens(const PainelVaf &painel)
{
    const ContagensPainel &c = painel.contagens;
    const ResumoMunicipal &r = painel.resumo;
    // Each entry's position i is emitted as the count and mapped by TfrmPainelVaf::itemDaContagem
    // through the VisaoPainelVaf count values, so the table's order must follow those values.
    const struct {
        const char *nome;
        QString rotulo;
        int valor;
        QString dica;
        int resumo; // -1: the capture's summary does not count it
    } itens[] = {
        {"btnAtivos", QStringLiteral("Ativos"), c.ativos, QStringLiteral("Relação de contribuintes ativos"),
         r.ativos},
        {"btnAceitas", QStringLiteral("Aceitas"), c.aceitas,
         QStringLiteral("Declarações aceitas por responsáveis"), r.aceitos},
        {"btnRecusadas", QStringLiteral("Recusadas"), c.recusadas, QStringLiteral("Recusadas por IE"),
         r.recusados},
        {"btnOmissos", QStringLiteral("Omissos"), c.omissos, QStringLiteral("Omissos por IE"), r.omissos},
        {"btnAtrasadas", QStringLiteral("Fora do prazo"), c.atrasadas,
         QStringLiteral("Entregues fora do prazo"), -1},
    };
    auto *faixa = new QWidget(this);
    auto *linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(0, 0, 0, 0);
    // The loop reads itens[i] for each i below QuantasContagens, so that constant must not exceed
    // the table's five entries.
    for (int i = 0; i < QuantasContagens; ++i) {
        auto *b = new QPushButton(faixa);
        b->setObjectName(QLatin1String(itens[i].nome));
        b->setText(itens[i].rotulo + u'\n' + Formatacao::mascara(itens[i].valor, kInteiro));
        QString dica = QStringLiteral("Abre a lista: ") + itens[i].dica;
        // The capture's figure is added only when a municipal summary exists and the count has
        // one; Fora do prazo, marked -1, never shows it.
        if (painel.resumo.existe && itens[i].resumo >= 0)
            dica += QStringLiteral("\nNo resumo municipal da captura: ") +
                    Formatacao::mascara(itens[i].resumo, kInteiro);
        b->setToolTip(dica);
        b->setMinimumHeight(48);
        b->setAutoDefault(false); // Enter on a list row opens the declaration, not a list
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // i is captured by value, so each button emits its own position.
        connect(b, &QPushButton::clicked, this, [this, i] { emit contagemEscolhida(i); });
        linha->addWidget(b);
        btnContagens << b;
    }
    return faixa;
}

QTableWidget *VisaoPainelVaf::montaLista(const char *nome, const QList<LinhaPainel> &linhas, bool comQueda,
                                         bool paraImagem)
{
    // Three columns, or five when comQueda adds the previous VAF and the difference.
    QStringList cabecalho{QStringLiteral("IE"), QStringLiteral("Nome"), QStringLiteral("VAF")};
    if (comQueda)
        cabecalho << QStringLiteral("VAF anterior") << QStringLiteral("Diferença");
    auto *t = new QTableWidget(int(linhas.size()), int(cabecalho.size()), this);
    t->setObjectName(QLatin1String(nome));
    t->setHorizontalHeaderLabels(cabecalho);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    t->verticalHeader()->hide();
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaPainel &l = linhas[i];
        t->setItem(i, 0, Celula(l.ie));
        t->setItem(i, 1, Celula(l.nome));
        t->item(i, 1)->setToolTip(l.nome); // a long name is cut to fit the column
        // a value the taxpayer never gave stays blank, as the lists print it
        t->setItem(i, 2, Celula(l.semVaf ? QString() : Formatacao::mascara(l.vaf, kInteiro), true));
        if (comQueda) {
            t->setItem(
                i, 3, Celula(l.semAnterior ? QString() : Formatacao::mascara(l.vafAnterior, kInteiro), true));
            // The difference is always shown, even when the previous value is blank.
            t->setItem(i, 4, Celula(Formatacao::mascara(l.diferenca, kInteiro), true));
        }
        // The IE is also stored as user data on column 0, so activating any cell of a row finds it
        // there.
        t->item(i, 0)->setData(Qt::UserRole, l.ie);
    }
    t->resizeColumnsToContents();
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    if (!linhas.isEmpty())
        t->setToolTip(QStringLiteral("Clique duas vezes (ou tecle Enter) para ver a declaração"));
    // a double click or Enter: the platform's activation
    connect(t, &QTableWidget::activated, this, [this, t](const QModelIndex &i) {
        // Column 0 is read whatever column was activated; a missing item emits nothing.
        if (QTableWidgetItem *c = t->item(i.row(), 0))
            emit declaracaoEscolhida(c->data(Qt::UserRole).toString());
    });
    // For a picture the table takes the full height of its rows, since an image cannot scroll.
    if (paraImagem)
        AlturaDasLinhas(t);
    return t;
}

QImage DesenhaPainelVaf(const PainelVaf &painel)
{
    // A temporary view in picture mode that lives only for this call.
    VisaoPainelVaf visao(painel, true);
    // The view is shown without reaching the screen, so its layouts run and its sizes become real.
    visao.setAttribute(Qt::WA_DontShowOnScreen);
    visao.setAutoFillBackground(true);
    QPalette paleta = visao.palette();
    paleta.setColor(QPalette::Window, Qt::white);
    visao.setPalette(paleta);
    // A fixed chart height keeps the picture's layout from depending on the view's minimum of 220.
    visao.grafico->setFixedHeight(360);
    visao.resize(1400, 400);
    visao.show(); // never on a screen: lays the picture out
    // The first resize gives a width to lay out at; this one takes the height the laid-out content
    // asks for at 1400 pixels wide.
    visao.resize(1400, visao.sizeHint().height());
    // Posted events, such as layout requests, are processed before rendering, so the image shows
    // the final layout.
    QApplication::sendPostedEvents();
    QImage imagem(visao.size(), QImage::Format_RGB32);
    // The white fill, together with the white window palette, keeps any area the widgets leave
    // unpainted white.
    imagem.fill(Qt::white);
    visao.render(&imagem);
    visao.hide();
    return imagem;
}

void GravaPngPainel(const PainelVaf &painel, const QString &arquivo)
{
    // The destination is checked and the whole image drawn before the file is opened, so a failure
    // there starts no file.
    ConfereDestino(arquivo);
    const QImage imagem = DesenhaPainelVaf(painel);
    // QSaveFile writes to a temporary file and replaces the target only on commit; if saving or
    // ConcluiGravacao fails, the error below is thrown.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw OrbelError(
            QStringLiteral("Não foi possível criar o arquivo %1: %2. Verifique se a pasta existe "
                           "e se você pode gravar nela.")
                .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
    if (!imagem.save(&f, "PNG") || !ConcluiGravacao(f))
        throw OrbelError(QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se há espaço no "
                                        "disco e tente de novo.")
                             .arg(QDir::toNativeSeparators(arquivo)));
}
