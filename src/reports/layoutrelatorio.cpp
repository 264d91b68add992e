/*
 * Turns a DefinicaoRelatorio into the bands of a Relatorio. The constructor sets the orientation,
 * the shared page header, one group per definition group keyed by that group's fields, the column
 * titles, the group headers and footers, the detail and the summary, all laid out by one
 * MontadorBandas over the definition's columns and totals. The "Município:" text is computed at
 * each print, either from a name fixed beforehand or from the current row, whose last value is
 * kept in m_ultimoMunicipio. That value is cleared at each start, so a second pass, such as
 * printing from the preview, begins without a name.
 */
#include "reports/layoutrelatorio.h"

#include "shell/formatacao.h"

LayoutRelatorio::LayoutRelatorio(DefinicaoRelatorio definicao, const TContextoRelatorio &contexto)
    : Relatorio(definicao.titulo), m_definicao(std::move(definicao))
{
    const DefinicaoRelatorio &d = m_definicao;
    setOrientacao(d.orientacao);
    aoIniciar([this] { m_ultimoMunicipio.clear(); });
    cabecalho(contexto);

    for (const GrupoRelatorio &g : d.grupos)
        adicionaGrupo(g.nome, [campos = g.campos](const LinhaRelatorio &l) {
            if (campos.size() == 1)
                return l.valor(campos[0]);
            QVariantList v;
            for (const QString &c : campos)
                v << l.valor(c);
            return QVariant(v);
        }).setRepeteCabecalho(g.repeteCabecalho);

    const MontadorBandas montador(*this, d.colunas, d.totais);
    // Column titles go into the column header band only when the definition asks for them and
    // there are columns; that band is then one Linha plus 1 tall.
    if (d.titulosNoCabecalho && !d.colunas.isEmpty()) {
        montador.titulos(cabecalhoColunas(), 0);
        cabecalhoColunas().setAltura(Linha + 1);
    }
    for (const GrupoRelatorio &g : d.grupos) {
        Grupo &grupo = *this->grupo(g.nome);
        grupo.cabecalho().setNome(QStringLiteral("cabecalho_") + g.nome);
        grupo.rodape().setNome(QStringLiteral("rodape_") + g.nome);
        montador.banda(grupo.cabecalho(), g.cabecalho);
        montador.banda(grupo.rodape(), g.rodape);
    }
    // A detail with no lines of its own prints one value per column; otherwise its lines are laid
    // out like any other band.
    if (d.detalhe.linhas.isEmpty())
        montador.valores(detalhe(), 0);
    else
        montador.banda(detalhe(), d.detalhe);
    // The definition's imprimeLinha is asked before each detail print, with this layout available
    // to read from.
    if (d.imprimeLinha)
        detalhe().antesDeImprimir([this] { return m_definicao.imprimeLinha(*this); });
    montador.banda(sumario(), d.sumario);
}

void LayoutRelatorio::cabecalho(const TContextoRelatorio &c)
{
    const DefinicaoRelatorio &d = m_definicao;
    Banda &cab = cabecalhoPagina();
    const double largura = larguraUtil();
    // The department label stops 60 short of the usable width, leaving that strip on the right for
    // the printing moment.
    cab.rotulo({0, 0, largura - 60, Linha},
               d.secretaria == DefinicaoRelatorio::Secretaria::DaFazenda
                   ? QStringLiteral("Secretaria de Estado da Fazenda de Vesperia")
                   : QStringLiteral("Secretaria de Estado de Fazenda de Vesperia"))
        .setNegrito()
        .setTamanho(10)
        .setNome(QStringLiteral("qrlSecretaria"));
    cab.texto({largura - 60, 0, 60, Linha},
              [this] { return QStringLiteral("Impresso: ") + Formatacao::dataHora(dataHoraImpressao()); })
        .setAlinhamento(Qt::AlignRight)
        .setNome(QStringLiteral("qrlImpresso"));
    cab.rotulo({0, 5, largura, Linha},
               QStringLiteral("Declaração Anual do Movimento Econômico Fiscal - Ano Base ") + c.AnoBase)
        .setNome(QStringLiteral("qrpLabelAno"));
    // Title and header-line texts each append the context value chosen by their valor, through
    // TextoDoContexto.
    cab.rotulo({0, 10, largura, Linha + 0.5}, d.tituloPagina.texto + TextoDoContexto(c, d.tituloPagina.valor))
        .setNegrito()
        .setTamanho(9)
        .setNome(QStringLiteral("qrlTitulo"));
    double y = 15.5;
    if (!d.linhaCabecalho.isEmpty()) {
        // The header line splits the width equally: with a width of 180 and three texts, each gets
        // 60, placed at x 0, 60 and 120.
        const double parte = largura / double(d.linhaCabecalho.size());
        double x = 0;
        for (const TextoCabecalho &t : d.linhaCabecalho) {
            cab.rotulo({x, y, parte, Linha}, t.texto + TextoDoContexto(c, t.valor));
            x += parte;
        }
        y += Linha + 0.5;
    }
    using Origem = MunicipioCabecalho::Origem;
    const MunicipioCabecalho &m = d.municipio;
    if (m.origem != Origem::Nenhum) {
        // A name from the context is cut to limite characters when limite is 0 or more, so with 40
        // a 50-character name keeps its first 40; a negative limite keeps the whole name.
        if (m.origem == Origem::DoContexto)
            m_municipio = m.limite >= 0 ? c.NomeMunicipio.left(m.limite) : c.NomeMunicipio;
        // A list of fields takes precedence over the single campo.
        const QStringList campos = m.campos.isEmpty() ? QStringList{m.campo} : m.campos;
        cab.texto({0, y, largura, Linha},
                  [this, m, campos] {
                      return m.rotulo +
                             (m.origem == Origem::DaLinha ? municipioDaLinha(campos) : m_municipio);
                  })
            .setNome(QStringLiteral("qrlMunicipio"));
        y += Linha + 0.5;
    }
    cab.regua(0, y, largura, 0.3);
    cab.setAltura(y + 1.5);
}

QString LayoutRelatorio::municipioDaLinha(const QStringList &campos)
{
    QStringList partes;
    for (const QString &c : campos)
        if (const QString t = texto(c); !t.isEmpty())
            partes << t;
    if (!partes.isEmpty())
        m_ultimoMunicipio = partes.join(u' ');
    return m_ultimoMunicipio;
}

void LayoutRelatorio::setPrimeiraLinha(const CursorRelatorio &cursor)
{
    // Cleared first, so a new cursor leaves no value behind from an earlier one.
    m_primeiraLinha.clear();
    const QStringList campos = cursor.campos();
    for (int i = 0; i < campos.size(); ++i)
        if (!m_primeiraLinha.contains(campos[i].toUpper())) // of two columns of one name, the first
            m_primeiraLinha.insert(campos[i].toUpper(), cursor.valorSeguinte(i));
}
