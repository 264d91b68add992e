/*
 * Lays out form-style printed documents declared as trees of blocks. A Formulario is built by
 * chained calls: each call appends a Bloco to m_destino, repete and grupo point m_destino at the
 * new block's children while their body runs, and se conditions the block added last.
 * DadosFormulario maps origin names to client data sets; it also holds an optional row per origin
 * that overrides the set's current record, and keeps totals by name. monta draws the page header,
 * then a Montador turns title blocks into children of the title band and body blocks into children
 * of the summary band, reading values as it goes. The engine breaks the pages.
 */
#include "reports/impressos/formulario.h"

#include "data/clientdataset.h"
#include "reports/engine/medidortexto.h"
#include "reports/engine/relatorio.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"

namespace
{

// Band heights are built from Linha plus small margins: a heading's band is Linha + 2 = 6.5 and a
// title's band is Linha + 3 = 7.5.
constexpr double Linha = 4.5;     // mm of one line of 8-point text
constexpr double Intervalo = 1.5; // mm between a label and its value
constexpr double EntrePares = 5;  // mm before the next label on the same line
// Gap, in the same units as the column widths, between table or section columns; totals and title
// rules subtract the last one.
constexpr double EntreColunas = 2;

Fonte fonte(double pontos = 8, bool negrito = false)
{
    Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// Only double and float values are masked: an empty mask means kInteiro and kSemMascara means
// none. Integers, dates and text always go through textoSimples, and null gives an empty string.
QString formata(const QVariant &v, const QString &mascara)
{
    if (v.isNull())
        return {};
    const auto tipo = v.metaType().id();
    const bool real = tipo == QMetaType::Double || tipo == QMetaType::Float;
    if (real && mascara != kSemMascara)
        return Formatacao::mascara(v.toDouble(), mascara.isEmpty() ? kInteiro : mascara);
    return Formatacao::textoSimples(v);
}

} // namespace

// --- data -----------------------------------------------------------------------------------------

void DadosFormulario::adiciona(ClientDataSet &cds)
{
    adiciona(cds.nome(), cds);
}

void DadosFormulario::adiciona(const QString &origem, ClientDataSet &cds)
{
    // Only a pointer is kept, so the set must stay alive for as long as this object reads from it.
    m_conjuntos.insert(origem, &cds);
}

ClientDataSet &DadosFormulario::conjunto(const QString &origem) const
{
    ClientDataSet *c = m_conjuntos.value(origem);
    // An origin that was never given is an error rather than an empty value, so a wrong origin
    // name shows up at the first read.
    if (!c)
        throw OrbelError(QStringLiteral("O impresso lê o conjunto %1, que não lhe foi dado.").arg(origem));
    return *c;
}

QVariant DadosFormulario::valor(const QString &origem, const QString &campo) const
{
    const ClientDataSet &c = conjunto(origem);
    const int indice = c.indiceCampo(campo);
    if (indice < 0) {
        // An unopened set and a missing field are told apart: the first prints blank, the second
        // is an error.
        if (c.campos().isEmpty())
            return {}; // a set never opened has no columns and no rows
        throw OrbelError(QStringLiteral("O impresso lê o campo %1 de %2, que não o tem.").arg(campo, origem));
    }
    // A row set by posiciona wins over the set's current record; posiciona never stores a negative
    // row. Example: after posiciona("x", 2), row 2 is read whatever recNo says.
    const int linha = m_linha.value(origem, -1) >= 0 ? m_linha.value(origem) : c.recNo();
    // Past the end, or with no current record, the value is null and prints nothing.
    if (linha < 0 || linha >= c.recordCount())
        return {};
    return c.valor(linha, indice);
}

QString DadosFormulario::texto(const QString &origem, const QString &campo) const
{
    return Formatacao::textoSimples(valor(origem, campo));
}

int DadosFormulario::linhas(const QString &origem) const
{
    const ClientDataSet &c = conjunto(origem);
    // An inactive set counts as having no rows, so sections and repeats over it draw nothing.
    return c.active() ? c.recordCount() : 0;
}

void DadosFormulario::posiciona(const QString &origem, int linha)
{
    // A negative row clears the override and hands reads back to the set's current record.
    if (linha < 0)
        m_linha.remove(origem);
    else
        m_linha.insert(origem, linha);
}

CondicaoFormulario CampoIgual(const QString &origem, const QString &campo, const QString &texto)
{
    // Compares formatted text, so a number must be given as textoSimples writes it. Origin, field
    // and text are captured by value, so the condition outlives the arguments.
    return [=](const DadosFormulario &d) { return d.texto(origem, campo) == texto; };
}

// --- pieces ---------------------------------------------------------------------------------------

PecaFormulario PecaFormulario::rotulo(const QString &texto)
{
    PecaFormulario p;
    p.texto = texto;
    // Bold fixed text counts as a label in the line spacing of emite (EntrePares before it).
    p.emNegrito = true;
    return p;
}

PecaFormulario PecaFormulario::fixo(const QString &texto)
{
    PecaFormulario p;
    p.texto = texto;
    return p;
}

PecaFormulario PecaFormulario::valor(const QString &origem, const QString &campo, const QString &mascara)
{
    PecaFormulario p;
    p.tipo = Tipo::Valor;
    p.campo = {origem, campo, mascara};
    return p;
}

PecaFormulario PecaFormulario::calculo(std::function<QString(const DadosFormulario &)> calculo)
{
    PecaFormulario p;
    p.tipo = Tipo::Calculo;
    p.calcula = std::move(calculo);
    return p;
}

PecaFormulario PecaFormulario::colado() const
{
    // The modifiers return changed copies, so one declared piece can be reused unchanged
    // elsewhere.
    PecaFormulario p = *this;
    p.junto = true;
    return p;
}

PecaFormulario PecaFormulario::emColuna(double mm) const
{
    PecaFormulario p = *this;
    // A minimum x: emite never moves a piece left of where the previous pieces ended.
    p.x = mm;
    return p;
}

// --- blocks ---------------------------------------------------------------------------------------

struct Formulario::Bloco {
    enum class Tipo { Titulo, Cabecalho, Linha, Pares, Tabela, Secao, LinhaTotal, Repete, Grupo, Regua };
    explicit Bloco(Tipo t) : tipo(t) {}
    Tipo tipo;
    CondicaoFormulario condicao;
    QString texto, direita, origem;
    LinhaFormulario pecas;
    QVector<QVector<ParFormulario>> pares;
    QVector<ColunaRelatorio> colunas;
    QVector<LinhaTabela> linhas;
    // One field serves two block kinds: the label column width for Tabela and the per-column width
    // for Pares (0 means an even split).
    double medida = 0; // label column of a table, width of a column of pairs
    bool titulos = true;
    TotalSecao total;
    ValorFormulario valor; // of a closing line
    // Filled only for Repete and Grupo, through aninha.
    std::vector<std::shared_ptr<Bloco>> filhos;
};

Formulario::Formulario(QString tituloRelatorio, CabecalhoFormulario cabecalho)
    : m_tituloRelatorio(std::move(tituloRelatorio)), m_cabecalho(std::move(cabecalho)), m_destino(&m_blocos)
{
}

Formulario::~Formulario() = default;

Formulario &Formulario::acrescenta(std::shared_ptr<Bloco> bloco)
{
    m_destino->push_back(std::move(bloco));
    return *this;
}

Formulario &Formulario::aninha(std::shared_ptr<Bloco> bloco, const std::function<void(Formulario &)> &corpo)
{
    acrescenta(bloco);
    std::vector<std::shared_ptr<Bloco>> *antes = m_destino;
    // Saved and restored around the body, so nesting works at any depth: an inner repete redirects
    // again and puts the outer list back when it is done.
    m_destino = &bloco->filhos; // the blocks `corpo` declares go inside this one
    corpo(*this);
    m_destino = antes;
    return *this;
}

Formulario &Formulario::se(CondicaoFormulario condicao)
{
    // Acts on the last block of the current destination (the body, or the enclosing repete or
    // grupo). Title blocks sit in m_titulo and are never reached.
    Q_ASSERT(!m_destino->empty());
    Bloco &b = *m_destino->back();
    if (b.condicao) // two conditions: both must hold
        b.condicao = [a = b.condicao, c = std::move(condicao)](const DadosFormulario &d) {
            // The earlier condition runs first; when it fails, the later one is not evaluated.
            return a(d) && c(d);
        };
    else
        b.condicao = std::move(condicao);
    return *this;
}

Formulario &Formulario::titulo(const QString &texto)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Titulo);
    b->texto = texto;
    // Title blocks go straight to m_titulo, whatever repete or grupo is being declared.
    m_titulo.push_back(std::move(b));
    return *this;
}

Formulario &Formulario::linhaTitulo(const LinhaFormulario &linha)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Linha);
    b->pecas = linha;
    m_titulo.push_back(std::move(b));
    return *this;
}

Formulario &Formulario::reguaTitulo()
{
    m_titulo.push_back(std::make_shared<Bloco>(Bloco::Tipo::Regua));
    return *this;
}

Formulario &Formulario::cabecalho(const QString &texto, const QString &direita)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Cabecalho);
    b->texto = texto;
    b->direita = direita;
    return acrescenta(std::move(b));
}

Formulario &Formulario::linha(const LinhaFormulario &pecas)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Linha);
    b->pecas = pecas;
    return acrescenta(std::move(b));
}

Formulario &Formulario::pares(const QVector<QVector<ParFormulario>> &colunas, double larguraColuna)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Pares);
    b->pares = colunas;
    b->medida = larguraColuna;
    return acrescenta(std::move(b));
}

Formulario &Formulario::tabela(const QVector<ColunaRelatorio> &colunas, const QVector<LinhaTabela> &linhas,
                               double larguraRotulo, bool titulos)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Tabela);
    b->titulos = titulos;
    b->colunas = colunas;
    b->linhas = linhas;
    b->medida = larguraRotulo;
    return acrescenta(std::move(b));
}

Formulario &Formulario::secao(const QString &origem, const QString &titulo,
                              const QVector<ColunaRelatorio> &colunas, const TotalSecao &total)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Secao);
    b->origem = origem;
    b->texto = titulo;
    b->colunas = colunas;
    b->total = total;
    return acrescenta(std::move(b));
}

Formulario &Formulario::linhaTotal(const QString &rotulo, const ValorFormulario &total,
                                   const QVector<ColunaRelatorio> &colunas, const QString &campo)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::LinhaTotal);
    b->texto = rotulo;
    b->valor = total;
    b->colunas = colunas;
    b->origem = campo;
    return acrescenta(std::move(b));
}

Formulario &Formulario::repete(const QString &origem, const std::function<void(Formulario &)> &corpo)
{
    auto b = std::make_shared<Bloco>(Bloco::Tipo::Repete);
    b->origem = origem;
    return aninha(std::move(b), corpo);
}

Formulario &Formulario::grupo(const std::function<void(Formulario &)> &corpo)
{
    return aninha(std::make_shared<Bloco>(Bloco::Tipo::Grupo), corpo);
}

Formulario &Formulario::regua()
{
    return acrescenta(std::make_shared<Bloco>(Bloco::Tipo::Regua));
}

// --- laying out -----------------------------------------------------------------------------------

namespace
{

// Turns the blocks, read over the data, into bands of the engine: each line of the form is a child
// band of the title band or of the summary band, printed in order; the engine breaks the pages.
class Montador
{
  public:
    Montador(const Relatorio &rel, DadosFormulario &dados, const MedidorTexto &medidor)
        : m_dados(dados), m_medidor(medidor), m_largura(rel.larguraUtil())
    {
    }

    void emite(Banda &pai, const Formulario::Bloco &b);
    // The title band is done: the body's first line does not join its last heading.
    void fecha() { m_aberta = nullptr; }

  private:
    // The measurer's width is scaled by a tenth into the units of the layout.
    double largura(const QString &texto, const Fonte &f) const { return m_medidor.largura(texto, f) / 10.0; }
    QString texto(const ValorFormulario &v) const // null prints nothing
    {
        if (v.vazio())
            return {};
        // Totals come from sums that earlier Secao blocks stored, so a line showing one must be
        // declared after the sections that feed it.
        if (v.total)
            return Formatacao::mascara(m_dados.total(v.campo), v.mascara);
        return formata(m_dados.valor(v.origem, v.campo), v.mascara);
    }
    // Where a line of the form goes: a band of its own, or the end of a heading's band, so that a
    // heading never stays alone at the foot of a page (`comSeguinte`: the next line joins this one).
    struct Faixa {
        Banda &banda;
        double dy;
        Elemento &rotulo(QRectF caixa, const QString &texto)
        {
            caixa.translate(0, dy);
            return banda.rotulo(caixa, texto);
        }
        void regua(double x, double y, double largura, double espessura)
        {
            banda.regua(x, y + dy, largura, espessura);
        }
    };
    // An open band grows instead of creating a new one. Example: a heading of 6.5 is opened, then
    // a line of 4.5 joins it at dy 6.5, the band grows to 11, and it closes unless that line also
    // asked to stay open.
    Faixa banda(Banda &pai, const QString &nome, double altura, bool comSeguinte = false)
    {
        if (m_aberta) {
            Banda &b = *m_aberta;
            const double dy = b.altura();
            b.setAltura(dy + altura);
            if (!comSeguinte)
                m_aberta = nullptr;
            return {b, dy};
        }
        Banda &b = pai.adicionaFilha(nome);
        b.setAltura(altura);
        if (comSeguinte)
            m_aberta = &b;
        return {b, 0};
    }

    void titulosColunas(Banda &pai, const QVector<ColunaRelatorio> &colunas, double x0, const QString &nome);
    // A label and a total under the column holding `campo` (the page's right end without one).
    void linhaTotal(Banda &pai, const QString &nome, const QString &rotulo, const QString &valor,
                    const QVector<ColunaRelatorio> &colunas, const QString &campo);

    DadosFormulario &m_dados;
    const MedidorTexto &m_medidor;
    double m_largura;
    Banda *m_aberta = nullptr; // a heading's band the next line joins
};

void Montador::titulosColunas(Banda &pai, const QVector<ColunaRelatorio> &colunas, double x0,
                              const QString &nome)
{
    // Stays open, so column titles always share a band with the first row under them and, in a
    // section, with the section title above.
    Faixa b = banda(pai, nome, Linha + 1, true);
    double x = x0;
    for (const ColunaRelatorio &c : colunas) {
        if (!c.titulo.isEmpty())
            b.rotulo({x, 0, c.largura, Linha}, c.titulo).setAlinhamento(c.alinhamento).setNegrito();
        x += c.largura + EntreColunas;
    }
    // The rule spans all columns without the final gap: widths 20 and 30 give x = 54 and a rule 52
    // wide.
    b.regua(0, Linha, x - EntreColunas, 0.2);
}

void Montador::linhaTotal(Banda &pai, const QString &nome, const QString &rotulo, const QString &valor,
                          const QVector<ColunaRelatorio> &colunas, const QString &campo)
{
    // Without a column holding `campo`, the total sits in the rightmost 40; when several columns
    // hold it, the last one wins.
    double x = 0, xTotal = m_largura - 40, wTotal = 40;
    for (const ColunaRelatorio &c : colunas) {
        if (c.campos.contains(campo))
            xTotal = x, wTotal = c.largura;
        x += c.largura + EntreColunas;
    }
    Faixa l = banda(pai, nome, Linha + 1);
    // The rule covers only the total's column; the label fills everything left of it.
    l.regua(xTotal, 0.3, wTotal, 0.2);
    l.rotulo({0, 0.5, xTotal, Linha}, rotulo).setNegrito();
    l.rotulo({xTotal, 0.5, wTotal, Linha}, valor).setAlinhamento(Qt::AlignRight).setNegrito();
}

void Montador::emite(Banda &pai, const Formulario::Bloco &b)
{
    using Tipo = Formulario::Bloco::Tipo;
    // A failed condition skips the block; for Repete and Grupo that skips all their children too.
    if (b.condicao && !b.condicao(m_dados))
        return;
    switch (b.tipo) {
    case Tipo::Titulo: {
        Faixa t = banda(pai, QStringLiteral("titulo"), Linha + 3);
        t.rotulo({0, 1, m_largura, Linha + 1}, b.texto)
            .setAlinhamento(Qt::AlignHCenter)
            .setTamanho(10)
            .setNegrito();
        break;
    }
    case Tipo::Cabecalho: {
        // Opened so that a heading is never left alone at the foot of a page; a right-hand text
        // takes the second half of the width.
        Faixa c = banda(pai, QStringLiteral("cabecalho"), Linha + 2, true);
        c.rotulo({0, 1.5, m_largura / 2, Linha}, b.texto).setNegrito();
        if (!b.direita.isEmpty())
            c.rotulo({m_largura / 2, 1.5, m_largura / 2, Linha}, b.direita).setNegrito();
        break;
    }
    case Tipo::Linha: {
        Faixa l = banda(pai, QStringLiteral("linha"), Linha);
        double x = 0;
        bool primeira = true, anteriorRotulo = false;
        for (const PecaFormulario &p : b.pecas) {
            QString t;
            switch (p.tipo) {
            case PecaFormulario::Tipo::Texto:
                t = p.texto;
                break;
            case PecaFormulario::Tipo::Valor:
                t = texto(p.campo);
                break;
            case PecaFormulario::Tipo::Calculo:
                t = p.calcula(m_dados);
                break;
            }
            const bool rotulo = p.tipo == PecaFormulario::Tipo::Texto && p.emNegrito;
            // No gap before the first piece or a `junto` piece. A bold label after a value gets
            // EntrePares; anything else gets Intervalo. Example: a label 10 wide spans 0–10.5, and
            // the value after it starts at 12.
            if (!primeira && !p.junto)
                x += rotulo && !anteriorRotulo ? EntrePares : Intervalo;
            if (p.x >= 0)
                x = std::max(x, p.x);
            const Fonte f = fonte(8, p.emNegrito);
            const double medida = largura(t, f) + 0.5;
            // The width is clipped to what is left of the line, and a clipped piece wraps instead
            // of overflowing the right margin.
            const double w = std::min(medida, std::max(0.0, m_largura - x));
            if (!t.isEmpty()) // what does not fit goes on in lines below (a long CNAE description)
                l.rotulo({x, 0, w, Linha}, t).setFonte(f).setQuebraLinhas(medida > w);
            // An empty piece still advances x by 0.5, the padding of its zero measured width.
            x += w;
            primeira = false;
            anteriorRotulo = rotulo;
        }
        break;
    }
    case Tipo::Pares: {
        int maximo = 0;
        for (const auto &coluna : b.pares)
            maximo = std::max(maximo, int(coluna.size()));
        // Each pair column gets the given width or an even share of the page; a block with no
        // columns divides by 1.
        const double w = b.medida > 0 ? b.medida : m_largura / std::max<qsizetype>(1, b.pares.size());
        for (int i = 0; i < maximo; ++i) {
            // One band per row index, so pairs with the same index in different columns line up.
            // Columns shorter than the longest leave gaps.
            Faixa l = banda(pai, QStringLiteral("pares"), Linha);
            for (int c = 0; c < b.pares.size(); ++c) {
                if (i >= b.pares[c].size())
                    continue;
                const ParFormulario &par = b.pares[c][i];
                // A pair with an empty label is skipped together with its value.
                if (par.rotulo.isEmpty())
                    continue;
                const double x = c * w;
                const Fonte negrito = fonte(8, true);
                // Label and value share the column minus 4, which keeps a 4 gap before the next
                // column; the value is right-aligned in what the label leaves.
                const double wr = std::min(largura(par.rotulo, negrito) + 0.5, w - 4);
                l.rotulo({x, 0, wr, Linha}, par.rotulo).setFonte(negrito);
                const QString v = texto(par.valor);
                if (!v.isEmpty())
                    l.rotulo({x + wr + Intervalo, 0, w - 4 - wr - Intervalo, Linha}, v)
                        .setAlinhamento(Qt::AlignRight);
            }
        }
        break;
    }
    case Tipo::Tabela: {
        if (b.titulos)
            titulosColunas(
                pai, QVector<ColunaRelatorio>{ColunaRelatorio(QString(), QString(), b.medida)} + b.colunas, 0,
                QStringLiteral("tabela_titulos"));
        // Right end of the last column, used by separator rules.
        double fim = b.medida;
        for (const ColunaRelatorio &c : b.colunas)
            fim += EntreColunas + c.largura;
        for (const LinhaTabela &lt : b.linhas) {
            // A line with neither label nor values is a thin separator rule across the table.
            if (lt.rotulo.isEmpty() && lt.valores.isEmpty()) {
                banda(pai, QStringLiteral("tabela_regua"), 1).regua(0, 0.4, fim, 0.2);
                continue;
            }
            Faixa l = banda(pai, QStringLiteral("tabela"), Linha);
            l.rotulo({0, 0, b.medida, Linha}, lt.rotulo);
            // When brancoQuando holds, the label is printed and every value is left blank.
            if (lt.brancoQuando && lt.brancoQuando(m_dados))
                continue;
            double x = b.medida + EntreColunas;
            for (int c = 0; c < b.colunas.size(); ++c) {
                const ColunaRelatorio &col = b.colunas[c];
                // Values past the column count are ignored; missing ones leave their cells blank.
                if (c < lt.valores.size()) {
                    ValorFormulario v = lt.valores[c];
                    // A value's own mask wins over the column's.
                    if (v.mascara.isEmpty())
                        v.mascara = col.mascara;
                    if (const QString t = texto(v); !t.isEmpty())
                        l.rotulo({x, 0, col.largura, Linha}, t).setAlinhamento(col.alinhamento);
                }
                x += col.largura + EntreColunas;
            }
        }
        break;
    }
    case Tipo::Secao: {
        const int n = m_dados.linhas(b.origem);
        // A section without rows draws no title and no total, and stores nothing into its named
        // totals.
        if (n == 0)
            return;
        // Title, column titles and first row share one band: 6.5 + 5.5 + 4.5 = 16.5.
        Faixa t = banda(pai, QStringLiteral("secao_titulo"), Linha + 2, true);
        t.rotulo({0, 1.5, m_largura, Linha}, b.texto).setNegrito();
        titulosColunas(pai, b.colunas, 0, QStringLiteral("secao_colunas"));
        const TotalRelatorio &total = b.total.soma;
        double soma = 0;
        for (int i = 0; i < n; ++i) {
            m_dados.posiciona(b.origem, i);
            Faixa l = banda(pai, QStringLiteral("secao"), Linha);
            double x = 0;
            for (const ColunaRelatorio &c : b.colunas) {
                QStringList partes; // several fields one after the other, empty ones left out
                for (const QString &campo : c.campos)
                    if (const QString t = texto({b.origem, campo, c.mascara}); !t.isEmpty())
                        partes << t;
                if (!partes.isEmpty())
                    l.rotulo({x, 0, c.largura, Linha}, partes.join(u' ')).setAlinhamento(c.alinhamento);
                x += c.largura + EntreColunas;
            }
            // The total field is read even when it is not shown in any column.
            if (!total.campo.isEmpty()) {
                const QVariant v = m_dados.valor(b.origem, total.campo);
                // The filter tests either the total field itself or a separate field of the same
                // row; with absoluto, negative values add their magnitude.
                const QVariant testado =
                    total.filtro.campo.isEmpty() ? v : m_dados.valor(b.origem, total.filtro.campo);
                if (total.filtro.aceita(testado)) // null adds 0
                    soma += total.filtro.absoluto ? std::abs(v.toDouble()) : v.toDouble();
            }
        }
        // Returns the origin to its current record for the blocks that follow.
        m_dados.posiciona(b.origem, -1);
        // The same section sum goes under its own name and under each name in acumulaEm, for
        // totals of totals.
        if (!total.nome.isEmpty())
            m_dados.soma(total.nome, soma);
        for (const QString &outro : b.total.acumulaEm)
            m_dados.soma(outro, soma);
        // The closing line is drawn only when a label is given; it sits under the column holding
        // the summed field.
        if (!b.total.rotulo.isEmpty())
            linhaTotal(pai, QStringLiteral("secao_total"), b.total.rotulo,
                       Formatacao::mascara(soma, b.total.mascara), b.colunas, total.campo);
        break;
    }
    case Tipo::LinhaTotal:
        linhaTotal(pai, QStringLiteral("total"), b.texto, texto(b.valor), b.colunas, b.origem);
        break;
    case Tipo::Repete: {
        // Children are emitted once per row with that row selected; reads of other origins keep
        // their own rows.
        const int n = m_dados.linhas(b.origem);
        for (int i = 0; i < n; ++i) {
            m_dados.posiciona(b.origem, i);
            for (const auto &f : b.filhos)
                emite(pai, *f);
        }
        m_dados.posiciona(b.origem, -1);
        break;
    }
    case Tipo::Grupo:
        for (const auto &f : b.filhos)
            emite(pai, *f);
        break;
    case Tipo::Regua:
        banda(pai, QStringLiteral("regua"), 1.5).regua(0, 0.6, m_largura, 0.3);
        break;
    }
}

} // namespace

PaginasRelatorio Formulario::monta(DadosFormulario &dados, const QDateTime &impressoEm) const
{
    const MedidorFonte medidor; // the widths the PDF and the printer get
    // Totals are reset on each call, so building the same form twice does not double them.
    dados.zeraTotais();
    Relatorio rel(m_tituloRelatorio);
    rel.setDataHoraImpressao(impressoEm);
    const double largura = rel.larguraUtil();

    Banda &cab = rel.cabecalhoPagina();
    // The secretariat line takes the width left of a 60 strip that holds the print stamp.
    cab.rotulo({0, 0, largura - 60, Linha},
               m_cabecalho.secretaria == DefinicaoRelatorio::Secretaria::DaFazenda
                   ? QStringLiteral("Secretaria de Estado da Fazenda de Vesperia")
                   : QStringLiteral("Secretaria de Estado de Fazenda de Vesperia"))
        .setNegrito()
        .setTamanho(10);
    cab.rotulo({largura - 60, 0, 60, Linha}, m_cabecalho.impresso + Formatacao::dataHora(impressoEm))
        .setAlinhamento(Qt::AlignRight);
    // A year field is read at the origin's current record (no override is active yet); otherwise
    // the fixed text is used.
    const QString ano = m_cabecalho.ano.vazio() ? m_cabecalho.anoFixo
                                                : dados.texto(m_cabecalho.ano.origem, m_cabecalho.ano.campo);
    cab.rotulo({0, 5, largura, Linha}, m_cabecalho.documento + u' ' + ano);
    double y = 10;
    // The optional third line pushes the rule down: y is 10 without it and 15 with it, so the
    // header is 11.5 or 16.5 tall.
    if (!m_cabecalho.terceiraLinha.isEmpty()) {
        cab.rotulo({0, y, largura, Linha}, m_cabecalho.terceiraLinha).setNegrito();
        y += Linha + 0.5;
    }
    cab.regua(0, y, largura, 0.3);
    cab.setAltura(y + 1.5);

    Montador montador(rel, dados, medidor);
    for (const auto &b : m_titulo)
        montador.emite(rel.titulo(), *b);
    // Closes the last title band so that the body's first line cannot join it.
    montador.fecha();
    for (const auto &b : m_blocos)
        montador.emite(rel.sumario(), *b);
    // The same measurer that sized the pieces paginates them, so widths and breaks agree.
    return rel.monta(medidor);
}
