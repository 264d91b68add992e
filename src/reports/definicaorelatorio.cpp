/*
 * Builds the declared parts of a report and lays them into engine bands. Columns, totals and line
 * pieces are made by static factories and refined by const methods that return altered copies, so
 * declarations chain. MontadorBandas computes each column's left edge once, in its constructor.
 * titulos, valores, linha and banda then place labels, fields, computed texts, counts and sums
 * into a Banda. Columns, totals and groups are looked up by name, and an unknown name raises
 * OrbelError.
 */
#include "reports/definicaorelatorio.h"

#include "shell/formatacao.h"
#include "shell/orbelerror.h"

ColunaRelatorio::ColunaRelatorio(QString titulo, QString campo, double largura, QString mascara,
                                 Qt::Alignment alinhamento)
    : titulo(std::move(titulo)), campos{std::move(campo)}, largura(largura), mascara(std::move(mascara)),
      alinhamento(alinhamento)
{
}

ColunaRelatorio::ColunaRelatorio(QString titulo, QStringList campos, double largura, QString mascara,
                                 Qt::Alignment alinhamento)
    : titulo(std::move(titulo)), campos(std::move(campos)), largura(largura), mascara(std::move(mascara)),
      alinhamento(alinhamento)
{
}

ColunaRelatorio ColunaRelatorio::calculada(QString titulo, Calculo calculo, double largura, QString mascara,
                                           Qt::Alignment alinhamento)
{
    // A computed column has no fields; valores checks calculo before looking at the fields.
    ColunaRelatorio c(std::move(titulo), QStringList{}, largura, std::move(mascara), alinhamento);
    c.calculo = std::move(calculo);
    return c;
}

ColunaRelatorio ColunaRelatorio::daOrigem(const QString &nome) const
{
    // A copy, so the declaration it came from stays usable unchanged.
    ColunaRelatorio c = *this;
    c.origem = nome;
    return c;
}

TotalRelatorio TotalRelatorio::soma(QString nome, QString campo)
{
    TotalRelatorio t;
    t.nome = std::move(nome);
    t.campo = std::move(campo);
    return t;
}

TotalRelatorio TotalRelatorio::contagem(QString nome)
{
    TotalRelatorio t;
    t.nome = std::move(nome);
    return t;
}

TotalRelatorio TotalRelatorio::se(FiltroTotal::Condicao condicao, const QString &campoTestado) const
{
    TotalRelatorio t = *this;
    t.filtro.condicao = condicao;
    t.filtro.campo = campoTestado;
    return t;
}

double TotalRelatorio::parcela(const CursorRelatorio &linha) const
{
    // The tested column is the filter's own field when set, else the summed one. Example:
    // soma("T","VALOR").se(c) tests VALOR, while .se(c,"TIPO") tests TIPO and still sums VALOR. A
    // count with no filter field tests a null value.
    const QString testado = filtro.campo.isEmpty() ? campo : filtro.campo;
    if (!filtro.aceita(testado.isEmpty() ? QVariant() : linha.valor(testado)))
        return 0;
    // An accepted row adds 1 for a count; for a sum it adds what the filter's parcela makes of the
    // summed value.
    return campo.isEmpty() ? 1 : filtro.parcela(linha.valor(campo));
}

TotalRelatorio TotalRelatorio::absoluto() const
{
    TotalRelatorio t = *this;
    t.filtro.absoluto = true;
    return t;
}

TotalRelatorio TotalRelatorio::doGrupo(const QString &g) const
{
    TotalRelatorio t = *this;
    t.grupo = g;
    return t;
}

PecaLinha PecaLinha::rotulo(QString texto, double largura)
{
    PecaLinha p;
    p.texto = std::move(texto);
    p.largura = largura;
    return p;
}

PecaLinha PecaLinha::campo(QString campo, double largura)
{
    // One field becomes a one-element Campos piece and takes the same path as several.
    return campos({std::move(campo)}, largura);
}

PecaLinha PecaLinha::campos(QStringList campos, double largura)
{
    PecaLinha p;
    p.tipo = Tipo::Campos;
    p.nomes = std::move(campos);
    p.largura = largura;
    return p;
}

PecaLinha PecaLinha::total(QString nome, double largura)
{
    PecaLinha p;
    p.tipo = Tipo::Total;
    // The total's name rides in nomes, and linha resolves it through total().
    p.nomes = QStringList{std::move(nome)};
    p.largura = largura;
    return p;
}

PecaLinha PecaLinha::calculada(ColunaRelatorio::Calculo calculo, double largura)
{
    PecaLinha p;
    p.tipo = Tipo::Calculo;
    p.calculo = std::move(calculo);
    p.largura = largura;
    return p;
}

PecaLinha PecaLinha::regua()
{
    PecaLinha p;
    // A rule has no width; linha draws it across the usable width without moving x.
    p.tipo = Tipo::Regua;
    return p;
}

PecaLinha PecaLinha::negrito() const
{
    PecaLinha p = *this;
    p.emNegrito = true;
    return p;
}

PecaLinha PecaLinha::direita() const
{
    PecaLinha p = *this;
    p.alinhamento = Qt::AlignRight;
    return p;
}

PecaLinha PecaLinha::comMascara(const QString &mascara) const
{
    PecaLinha p = *this;
    p.mascara = mascara;
    return p;
}

PecaLinha PecaLinha::sob(const QString &tituloColuna) const
{
    PecaLinha p = *this;
    p.colunaSob = tituloColuna;
    return p;
}

PecaLinha PecaLinha::antesDe(const QString &tituloColuna) const
{
    PecaLinha p = *this;
    p.colunaAntes = tituloColuna;
    return p;
}

BandaDeclarada ContagemAbaixo(const QString &texto, double largura, const QString &total, double espacoApos)
{
    BandaDeclarada b;
    b.reguaAcima = true;
    // A single line: the label, then the count right after it at the default width of 20.
    b.linhas = {{PecaLinha::rotulo(texto, largura), PecaLinha::total(total)}};
    b.espacoApos = espacoApos;
    return b;
}

// --- MontadorBandas -----------------------------------------------------------------------------

MontadorBandas::MontadorBandas(Relatorio &relatorio, QVector<ColunaRelatorio> colunas,
                               QVector<TotalRelatorio> totais)
    : m_relatorio(relatorio), m_colunas(std::move(colunas)), m_totais(std::move(totais))
{
    // Example: A is 20 mm and right-aligned, B is 30 mm and left-aligned. A starts at 0 and x
    // becomes 21. B follows a right-aligned column, so x grows by 3−1 and B starts at 23.
    double x = 0;
    for (int i = 0; i < m_colunas.size(); ++i) {
        // a text starting right after a number that ends at its column's edge would read as one
        if (i > 0 && (m_colunas[i - 1].alinhamento & Qt::AlignRight) &&
            !(m_colunas[i].alinhamento & Qt::AlignRight))
            x += IntervaloAposNumero - Intervalo;
        m_x << x;
        x += m_colunas[i].largura + Intervalo;
    }
}

int MontadorBandas::coluna(const QString &titulo) const
{
    // The first column with the title wins when titles repeat.
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].titulo == titulo)
            return i;
    throw OrbelError(QStringLiteral("Coluna '%1' não declarada no relatório %2.")
                         .arg(titulo, m_relatorio.tituloRelatorio()));
}

const TotalRelatorio &MontadorBandas::total(const QString &nome) const
{
    for (const TotalRelatorio &t : m_totais)
        if (t.nome == nome)
            return t;
    throw OrbelError(
        QStringLiteral("Total '%1' não declarado no relatório %2.").arg(nome, m_relatorio.tituloRelatorio()));
}

void MontadorBandas::titulos(Banda &banda, double y) const
{
    for (int i = 0; i < m_colunas.size(); ++i) {
        const ColunaRelatorio &c = m_colunas[i];
        // Each title takes its column's box and alignment; the rule below spans the whole usable
        // width.
        banda.rotulo({m_x[i], y, c.largura, Linha}, c.titulo).setAlinhamento(c.alinhamento).setNegrito();
    }
    const double largura = m_relatorio.larguraUtil();
    banda.regua(0, y + Linha, largura, 0.2);
}

namespace
{
// Several values one after the other, blanks between, the empty ones left out.
QString juntos(const Relatorio &r, const QStringList &campos)
{
    QStringList partes;
    for (const QString &n : campos)
        if (const QString t = r.texto(n); !t.isEmpty())
            partes << t;
    return partes.join(u' ');
}

// The text of a computed value: with the mask when it is a number, else its plain text.
std::function<QString()> textoCalculado(const Relatorio *r, ColunaRelatorio::Calculo calculo, QString mascara)
{
    // The calculation runs each time the text is printed, so it follows the report's current row;
    // the report must outlive the band.
    return [r, calculo = std::move(calculo), mascara = std::move(mascara)] {
        const QVariant v = calculo(*r);
        if (v.isNull())
            return QString();
        bool numero = false;
        const double d = v.toDouble(&numero);
        // With no mask, or a value that is not numeric, the plain text is printed; 1234.5 with
        // kDecimal goes through the mask.
        return mascara.isEmpty() || !numero ? Formatacao::textoSimples(v) : Formatacao::mascara(d, mascara);
    };
}
} // namespace

void MontadorBandas::valores(Banda &banda, double y) const
{
    for (int i = 0; i < m_colunas.size(); ++i) {
        const ColunaRelatorio &c = m_colunas[i];
        const QRectF caixa(m_x[i], y, c.largura, Linha);
        Relatorio *r = &m_relatorio;
        if (c.calculo) {
            banda.texto(caixa, textoCalculado(r, c.calculo, c.mascara)).setAlinhamento(c.alinhamento);
        } else if (c.campos.size() == 1) {
            banda.campo(caixa, c.campos[0], c.mascara).setAlinhamento(c.alinhamento).setOrigem(c.origem);
        } else {
            banda.texto(caixa, [r, campos = c.campos] { return juntos(*r, campos); })
                .setAlinhamento(c.alinhamento);
        }
    }
}

void MontadorBandas::linha(Banda &banda, double y, const LinhaPecas &pecas) const
{
    // Pieces advance x by their width. A sob piece jumps to its column's edge and takes that
    // column's width, and later pieces continue from where it ends.
    double x = 0;
    for (const PecaLinha &p : pecas) {
        double largura = p.largura;
        if (!p.colunaSob.isEmpty()) {
            const int i = coluna(p.colunaSob);
            x = m_x[i];
            largura = m_colunas[i].largura;
        } else if (!p.colunaAntes.isEmpty()) {
            // Example: a column at 54 and a 20 mm piece give x = 54−1−20 = 33, so the piece ends
            // at 53, one Intervalo before the column.
            x = m_x[coluna(p.colunaAntes)] - Intervalo - largura;
        }
        const QRectF caixa(x, y, largura, Linha);
        Elemento *e = nullptr;
        switch (p.tipo) {
        case PecaLinha::Tipo::Texto:
            e = &banda.rotulo(caixa, p.texto);
            break;
        case PecaLinha::Tipo::Campos:
            if (p.nomes.size() == 1) {
                e = &banda.campo(caixa, p.nomes[0], p.mascara);
            } else {
                Relatorio *r = &m_relatorio;
                e = &banda.texto(caixa, [r, campos = p.nomes] { return juntos(*r, campos); });
            }
            break;
        case PecaLinha::Tipo::Total: {
            const TotalRelatorio &t = total(p.nomes.value(0));
            const Grupo *g = nullptr;
            // The group is looked up only when the total names one; a null g means the whole
            // report.
            if (!t.grupo.isEmpty() && !(g = m_relatorio.grupo(t.grupo)))
                throw OrbelError(QStringLiteral("Grupo '%1' não declarado no relatório %2.")
                                     .arg(t.grupo, m_relatorio.tituloRelatorio()));
            e = t.campo.isEmpty() ? &banda.contagem(caixa, g, p.mascara, t.filtro)
                                  : &banda.soma(caixa, t.campo, g, p.mascara, t.filtro);
            break;
        }
        case PecaLinha::Tipo::Calculo:
            e = &banda.texto(caixa, textoCalculado(&m_relatorio, p.calculo, p.mascara));
            break;
        case PecaLinha::Tipo::Regua:
            // Drawn at mid-line; continue skips alignment, bold and the x advance.
            banda.regua(0, y + Linha / 2, m_relatorio.larguraUtil(), 0.2);
            continue;
        }
        e->setAlinhamento(p.alinhamento);
        if (p.emNegrito)
            e->setNegrito();
        x += largura;
    }
}

void MontadorBandas::banda(Banda &banda, const BandaDeclarada &d) const
{
    if (d.linhas.isEmpty() && !d.reguaAcima && !d.titulosColunas) {
        // An empty declaration takes only espacoApos of height.
        banda.setAltura(d.espacoApos); // nothing declared: the band takes no room
        return;
    }
    // The rule sits at 0.5 mm, above the first line at 1 mm.
    if (d.reguaAcima)
        banda.regua(0, 0.5, m_relatorio.larguraUtil(), 0.2);
    double y = 1;
    for (const LinhaPecas &l : d.linhas) {
        linha(banda, y, l);
        y += Linha;
    }
    // Example: two lines, titles and espacoApos 2. y reaches 10, the titles go at 11, y becomes
    // 16.5 and the height is 18.5.
    if (d.titulosColunas) {
        y += 1;
        titulos(banda, y);
        y += Linha + 1;
    }
    banda.setAltura(y + d.espacoApos);
}
