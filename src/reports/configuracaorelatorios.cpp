/*
 * Keeps the report window's choices and which controls are enabled, and turns them into a
 * generation request. cria loads the municipality list through the shared report query and selects
 * the one remembered in ULTIMOMUNICREL. mostra reads the base year and applies both rules. Each
 * choice passes through regraRelatorio (what the chosen report allows) and regraModo (what the
 * municipality mode forces), then calls mudou so the window can mirror the state. gera saves the
 * municipality, builds a PedidoGeracao and disables the options while generating; a guard object
 * restores them however generation ends.
 */
#include "reports/configuracaorelatorios.h"

#include "data/tdmprincipal.h"
#include "reports/geracaorelatorio.h"
#include "reports/tabelarelatorios.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

#include <QSqlError>

namespace
{
// Parameter that holds the code of the last municipality chosen in "Apenas o Município" mode; gera
// writes it and cria reads it back.
const QString kUltimoMunicipio = QStringLiteral("ULTIMOMUNICREL");
} // namespace

const QStringList &ConfiguracaoRelatorios::TextosModos()
{
    // Order follows the Modo values (0 Agrupados, 1 Separados, 2 ApenasMunicipio), so a list
    // position is the mode itself.
    static const QStringList t{QStringLiteral("Todos os Municípios (Agrupados)"),
                               QStringLiteral("Todos os Municípios (Separados)"),
                               QStringLiteral("Apenas o Município")};
    return t;
}

const QStringList &ConfiguracaoRelatorios::TextosIndices()
{
    // Position 0 maps to 'P' and 1 to 'D' in gera.
    static const QStringList t{QStringLiteral("Provisório"), QStringLiteral("Definitivo")};
    return t;
}

ConfiguracaoRelatorios::ConfiguracaoRelatorios(TdmPrincipal &dm, UserInterface &ui, SaidaRelatorio *saida,
                                               TContextoRelatorio &contexto)
    : m_dm(dm), m_ui(ui), m_saida(saida), m_ctx(contexto)
{
}

void ConfiguracaoRelatorios::mudou()
{
    // With no callback set, changes go unannounced.
    if (m_aoMudar)
        m_aoMudar();
}

void ConfiguracaoRelatorios::cria()
{
    // CarregaMunicipios, on the shared report query
    QSqlQuery &q = m_dm.SQLRel();
    // The query is shared, so any earlier result is released before this statement runs on it.
    q.finish();
    if (!q.exec(QStringLiteral("SELECT MUNIC_CODIGO, MUNIC_NOME FROM MUNICIPIOS ORDER BY MUNIC_NOME")))
        throw OrbelError(q.lastError().text());
    m_nomes.clear();
    m_codigos.clear();
    while (q.next()) {
        m_codigos << q.value(0).toString();
        m_nomes << q.value(1).toString();
    }
    // next() returning false can mean the rows ended or a fetch failed, so the error is read here,
    // before finish, to tell them apart.
    const QSqlError erro = q.lastError();
    q.finish();
    if (erro.isValid())
        throw OrbelError(erro.text());
    // The first municipality by name when the list has any, -1 when it is empty.
    m_municipio = m_nomes.isEmpty() ? -1 : 0;

    const QString ultimo = m_dm.LeParametro(kUltimoMunicipio).trimmed();
    // A remembered code that is no longer in the list gives indexOf -1, so nothing is selected
    // even though the list has entries.
    if (!ultimo.isEmpty())
        m_municipio = int(m_codigos.indexOf(ultimo));
    mudou();
}

void ConfiguracaoRelatorios::mostra()
{
    m_ctx.AnoBase = m_dm.LeParametro(QStringLiteral("ANOEXERCICIO"));
    // Disabled first; regraModo enables it again only in ApenasMunicipio mode.
    m_municipioHabilitado = false;
    regraRelatorio();
    regraModo();
    mudou();
}

void ConfiguracaoRelatorios::regraRelatorio()
{
    m_indiceHabilitado = TabelaRelatorios::UsaIndice(m_relatorio);
    m_agrupadosHabilitado = TabelaRelatorios::PermiteAgrupados(m_relatorio);
    // When the report forbids grouping, any mode other than Separados is switched to Separados,
    // ApenasMunicipio included, and the mode rule is applied again.
    if (!m_agrupadosHabilitado && m_modo != Separados) {
        m_modo = Separados;
        regraModo();
    }
}

void ConfiguracaoRelatorios::regraModo()
{
    // Only in one-municipality mode does the user choose the municipality and the output.
    // Otherwise the CSV box is checked and locked, and the printer box is cleared and locked.
    if (m_modo == ApenasMunicipio) {
        m_municipioHabilitado = true;
        m_ctx.AvisaUsuario = true;
        m_excelHabilitado = true;
        m_impressoraHabilitado = true;
    } else {
        m_municipioHabilitado = false;
        m_ctx.AvisaUsuario = false;
        m_excel = true;
        m_excelHabilitado = false;
        m_impressora = false;
        m_impressoraHabilitado = false;
    }
}

void ConfiguracaoRelatorios::escolheRelatorio(int item)
{
    // An out-of-range or unchanged item returns without calling mudou.
    if (item < 0 || item >= TabelaRelatorios::Quantidade || item == m_relatorio)
        return;
    m_relatorio = item;
    regraRelatorio();
    mudou();
}

void ConfiguracaoRelatorios::escolheModo(int modo)
{
    if (modo < Agrupados || modo > ApenasMunicipio || modo == m_modo)
        return;
    // Agrupados is refused while the current report forbids it, and the mode stays as it was.
    if (modo == Agrupados && !m_agrupadosHabilitado)
        return;
    m_modo = modo;
    regraModo();
    mudou();
}

void ConfiguracaoRelatorios::escolheMunicipio(int posicao)
{
    // Any position outside the list, such as -1 from an empty combo, leaves no municipality
    // selected.
    m_municipio = posicao >= 0 && posicao < m_nomes.size() ? posicao : -1;
    mudou();
}

void ConfiguracaoRelatorios::escolheIndice(int indice)
{
    // Any value other than 0 or 1 means no index, and gera then leaves p.indice at its default.
    m_indice = indice == 0 || indice == 1 ? indice : -1;
    mudou();
}

void ConfiguracaoRelatorios::marcaGeraArquivoExcel(bool marcado)
{
    // The two boxes exclude each other. Checking one clears the other; unchecking one leaves the
    // other alone.
    m_excel = marcado;
    if (marcado)
        m_impressora = false;
    mudou();
}

void ConfiguracaoRelatorios::marcaDiretoImpressora(bool marcado)
{
    m_impressora = marcado;
    if (marcado)
        m_excel = false;
    mudou();
}

void ConfiguracaoRelatorios::habilitaOpcoes(bool sim)
{
    // Only the flags change here and mudou is not called. Agrupados and municipality enablement
    // are left to regraRelatorio and regraModo.
    m_relatoriosHabilitado = sim;
    m_modoHabilitado = sim;
    m_indiceHabilitado = sim;
    m_excelHabilitado = sim;
    m_impressoraHabilitado = sim;
}

ResultadoGeracao ConfiguracaoRelatorios::gera(const QDate &hoje)
{
    const int item = m_relatorio;

    // D7 on every path: the options come back, and their rules with them
    struct Reabilita {
        ConfiguracaoRelatorios &c;
        ~Reabilita()
        {
            c.habilitaOpcoes(true);
            c.regraRelatorio();
            // the mode may not have changed: its rule still decides the municipality and the boxes
            c.regraModo();
            c.mudou();
        }
    } reabilita{*this};

    // The municipality to remember is the one the clerk chose; the walks and "all together" choose none.
    if (m_modo == ApenasMunicipio && m_municipio >= 0)
        m_dm.GravaParametro(kUltimoMunicipio, m_codigos[m_municipio]);

    PedidoGeracao p;
    p.item = item;
    p.modo = ModoMunicipios(m_modo);
    // A selected municipality goes into the request in any mode. With none selected, the request
    // keeps its own defaults.
    if (m_municipio >= 0) {
        p.codigoMunicipio = m_codigos[m_municipio];
        p.nomeMunicipio = m_nomes[m_municipio];
    }
    // An index of -1 leaves p.indice untouched.
    if (m_indice >= 0)
        p.indice = m_indice == 1 ? u'D' : u'P';
    p.csv = m_excel;
    p.impressora = m_impressora;
    p.saida = m_saida;
    p.dia = hoje;
    p.momento = m_momento;
    // Disabled and announced before processaEventos, so the window paints the locked controls
    // before generation takes over.
    habilitaOpcoes(false);
    mudou();
    m_ui.processaEventos();
    if (m_modo != ApenasMunicipio)
        m_excel = true;
    return GeraRelatorios(m_dm, m_ui, m_ctx, p);
}
