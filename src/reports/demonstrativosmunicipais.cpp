/*
 * Builds the declarative definitions of the municipal statements and runs them: the consolidated
 * index, VAF A external credits, the VAF B mirror and debit lists, and the VAF C adjustments. Each
 * definition carries its SQL with named placeholders (:INDICE, :MUNIC_CODIGO, and :CREDDEB for VAF
 * B), the parameters that bind them from the run's context or from a fixed value, and the bands,
 * columns, groups and totals that lay out the rows. Each entry point builds its definition afresh
 * and hands it to GeraRelatorio with the run. The two VAF B lists share one base built by
 * Transferencias and differ in the CREDDEB value, their statement and their summary. Indices_Todos
 * does not use a definition: it prepares its own statement on the data module's shared report
 * query and exports the rows straight to a CSV file.
 */
#include "reports/demonstrativosmunicipais.h"

#include "data/tdmprincipal.h"
#include "reports/exportacsv.h"
#include "reports/geracaorelatorio.h"
#include "reports/layoutrelatorio.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>

namespace
{

// Mask of the index figure in the index statement; the dossier keeps its own copy of the same
// text, so a change here does not reach its cover.
const QString kIndice = QStringLiteral("0.000000;-;-");

// A money value of the index statement, right-aligned after its label.
PecaLinha Moeda(const QString &campo)
{
    // Width 50 after the 5-wide indent and 40-wide label of the `valor` lines, so every money
    // value ends at the same right edge.
    return PecaLinha::campo(campo, 50).comMascara(kMoeda).direita();
}

// Binds :INDICE from the run's chosen index; the name must match the placeholder in each statement
// that uses it.
ParametroConsulta Indice()
{
    return {QStringLiteral("INDICE"), ValorContexto::Indice};
}
// Binds :MUNIC_CODIGO from the run's municipality code.
ParametroConsulta Municipio()
{
    return {QStringLiteral("MUNIC_CODIGO"), ValorContexto::CodigoMunicipio};
}

// A sum of the report under its column.
PecaLinha Soma(const QString &total)
{
    // The name is looked up among the definition's totals, so it must match a TotalRelatorio name
    // such as "af" or "creditoGeral".
    return PecaLinha::total(total).comMascara(kInteiro).direita();
}

} // namespace

// Only the comma is swapped and a dot already there stays, so "0,1234567" reads as 0.1234567,
// while "1.234,5" becomes "1.234.5", fails to parse and comes back as text.
QVariant IndiceComoNumero(const QVariant &texto)
{
    // A null stays null rather than turning into 0.
    if (texto.isNull())
        return texto;
    bool ok = false;
    const double v = texto.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? QVariant(v) : texto;
}

// One row per municipality and index, printed as a vertical block of labelled values in the detail
// band rather than as columns.
DefinicaoRelatorio DefinicaoIndices()
{
    DefinicaoRelatorio d;
    d.titulo = QStringLiteral("Indices");
    d.tituloPagina = {QStringLiteral("VAF - Valor Adicionado Fiscal Consolidado")};
    d.linhaCabecalho = {{QStringLiteral("Índice: "), ValorContexto::NomeIndice}};
    // Both placeholders fix the row; the field names in the select list are the ones the detail
    // lines read back.
    d.consulta.sql = QStringLiteral(
        "SELECT ATI.INDICE_CODIGO, ATI.MUNIC_CODIGO, ATI.VAFAPROPRIO, ATI.VAFACREDEXT, ATI.VAFBCREDINT, "
        "ATI.VAFBCREDPROP, ATI.VAFBDEB, ATI.ACERTOCRED, ATI.ACERTODEB, ATI.VALLIQUIDO, ATI.INDICE, "
        "MUN.MUNIC_NOME, ATI.VAFESTADUAL "
        "FROM MUNIC_INDICES ATI, MUNICIPIOS MUN "
        "WHERE (ATI.MUNIC_CODIGO = MUN.MUNIC_CODIGO) AND "
        "((ATI.INDICE_CODIGO = :INDICE) AND (ATI.MUNIC_CODIGO = :MUNIC_CODIGO))");
    d.consulta.parametros = {Indice(), Municipio()};
    // The CSV file name this definition carries.
    d.arquivo = QStringLiteral("_Indices.csv");
    d.aviso.clear(); // one row: no busy notice
    // A bold 60-wide heading that opens each VAF block.
    const auto bloco = [](const QString &titulo) {
        return LinhaPecas{PecaLinha::rotulo(titulo, 60).negrito()};
    };
    // A 5-wide blank indent, a 40-wide label, then the money value.
    const auto valor = [](const QString &rotulo, const QString &campo) {
        return LinhaPecas{PecaLinha::rotulo({}, 5), PecaLinha::rotulo(rotulo, 40), Moeda(campo)};
    };
    BandaDeclarada &det = d.detalhe;
    // The index line is a calculated piece rather than a plain field because INDICE is stored as
    // text and must become a number before kIndice can format it.
    det.linhas = {
        {PecaLinha::rotulo(QStringLiteral("Município:"), 20).negrito(),
         PecaLinha::campos({QStringLiteral("MUNIC_CODIGO"), QStringLiteral("MUNIC_NOME")}, 120).negrito()},
        bloco(QStringLiteral("VAF A")),
        valor(QStringLiteral("VAF Próprio"), QStringLiteral("VAFAPROPRIO")),
        valor(QStringLiteral("Crédito Externo"), QStringLiteral("VAFACREDEXT")),
        bloco(QStringLiteral("VAF B")),
        valor(QStringLiteral("Crédito Interno"), QStringLiteral("VAFBCREDINT")),
        valor(QStringLiteral("Crédito Próprio"), QStringLiteral("VAFBCREDPROP")),
        valor(QStringLiteral("Débito"), QStringLiteral("VAFBDEB")),
        bloco(QStringLiteral("VAF C")),
        valor(QStringLiteral("Acerto de Crédito"), QStringLiteral("ACERTOCRED")),
        valor(QStringLiteral("Acerto de Débito"), QStringLiteral("ACERTODEB")),
        bloco(QStringLiteral("ÍNDICE")),
        valor(QStringLiteral("Valor Líquido"), QStringLiteral("VALLIQUIDO")),
        {PecaLinha::rotulo({}, 5), PecaLinha::rotulo(QStringLiteral("Índice"), 40),
         PecaLinha::calculada(
             [](const Relatorio &r) { return IndiceComoNumero(r.valor(QStringLiteral("INDICE"))); }, 50)
             .comMascara(kIndice)
             .direita()},
        valor(QStringLiteral("VAF Estadual"), QStringLiteral("VAFESTADUAL")),
    };
    // Space left after each detail band.
    det.espacoApos = 4;
    return d;
}

// Landscape list of external credits, ordered by establishment municipality code and grouped by
// its name, with a subtotal per group and a grand total at the end.
DefinicaoRelatorio DefinicaoVAF_A_Credito_Externo()
{
    DefinicaoRelatorio d;
    d.titulo = QStringLiteral("VAF A (Crédito Externo)");
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.tituloPagina = {QStringLiteral("Créditos Externos Recebidos (Quadro de Detalhamento do VAF A)")};
    d.linhaCabecalho = {{QStringLiteral("Índice: "), ValorContexto::NomeIndice}};
    // The header's municipality is read from each row's ORIGEM field rather than from the run's
    // context.
    d.municipio.origem = MunicipioCabecalho::Origem::DaLinha;
    d.municipio.campo = QStringLiteral("ORIGEM");
    // two columns come back named CNAE: the field takes the first, the code and its subdivision
    const QString base = QStringLiteral(
        "SELECT VFA.MUNIC_CODIGO, VFA.VAFA_IE, VFA.VAFA_NOME, VFA.VAFA_PRIMENTREGA, VFA.VAFA_CREDITO, "
        "VFA.TIPOINDICE, VFA.MUNIC_CODIGO_CONTRIB, MUN.MUNIC_NOME AS ORIGEM, "
        "MUN1.MUNIC_NOME AS CONTRIBUINTE, VFA.REG_CODIGO, (VFA.CNAEF_ID || '-' || VFA.DESMEMBRAMENTO) CNAE, "
        "'--' AS CNAE, VFA.CNPJ_ESTABELECIMENTO "
        "FROM MUNIC_VAFA VFA "
        "INNER JOIN MUNICIPIOS MUN ON MUN.MUNIC_CODIGO = VFA.MUNIC_CODIGO "
        "INNER JOIN MUNICIPIOS MUN1 ON MUN1.MUNIC_CODIGO = VFA.MUNIC_ESTABELECIMENTO "
        "WHERE VFA.MUNIC_CODIGO = MUN.MUNIC_CODIGO AND %1 "
        "ORDER BY VFA.MUNIC_ESTABELECIMENTO");
    // %1 takes the filter; both statements share the select list, joins and ordering, and sqlTodos
    // simply has no municipality condition.
    d.consulta.sql =
        base.arg(QStringLiteral("((VFA.MUNIC_CODIGO = :MUNIC_CODIGO) AND (VFA.TIPOINDICE = :INDICE))"));
    d.consulta.sqlTodos = base.arg(QStringLiteral("VFA.TIPOINDICE = :INDICE"));
    d.consulta.parametros = {Municipio(), Indice()};
    using T = CampoDeclarado;
    // Declared fields with their type and, for text, a length; REG_CODIGO is selected but not
    // declared here.
    d.consulta.campos = {{QStringLiteral("MUNIC_CODIGO"), T::Texto, 3},
                         {QStringLiteral("CNAE"), T::Texto, 10},
                         {QStringLiteral("VAFA_IE"), T::Texto, 13},
                         {QStringLiteral("VAFA_NOME"), T::Texto, 35},
                         {QStringLiteral("VAFA_PRIMENTREGA"), T::Data},
                         {QStringLiteral("VAFA_CREDITO"), T::Real},
                         {QStringLiteral("TIPOINDICE"), T::Texto, 1},
                         {QStringLiteral("ORIGEM"), T::Texto, 40},
                         {QStringLiteral("CONTRIBUINTE"), T::Texto, 40},
                         {QStringLiteral("CNPJ_ESTABELECIMENTO"), T::Texto, 14},
                         {QStringLiteral("MUNIC_CODIGO_CONTRIB"), T::Texto, 3}};
    // Unlike the other statements here, this one keeps a busy notice.
    d.aviso = QStringLiteral("  Gerando relatório VAF-A Crédito Externo");
    d.arquivo = QStringLiteral("_VAF_A_Credito_Externo.csv");

    // These texts are both column titles and the anchors that `sob` and `antesDe` look up, so the
    // footer and summary pieces only line up while they match the column titles exactly.
    const QString declarante = QStringLiteral("Município declarante");
    const QString credito = QStringLiteral("Crédito externo");
    d.colunas = {
        ColunaRelatorio(declarante, QString(), 50),
        ColunaRelatorio::calculada(
            QStringLiteral("CNPJ"),
            [](const Relatorio &r) {
                // The raw CNPJ_ESTABELECIMENTO text goes through Formatacao::cnpj before printing.
                return Formatacao::cnpj(r.texto(QStringLiteral("CNPJ_ESTABELECIMENTO")));
            },
            30),
        ColunaRelatorio(QStringLiteral("Incrição estadual"), QStringLiteral("VAFA_IE"), 31),
        ColunaRelatorio(QStringLiteral("CNAE"), QStringLiteral("CNAE"), 20),
        ColunaRelatorio(QStringLiteral("Razão social"), QStringLiteral("VAFA_NOME"), 83),
        ColunaRelatorio(QStringLiteral("Entrega"), QStringLiteral("VAFA_PRIMENTREGA"), 20),
        ColunaRelatorio(credito, QStringLiteral("VAFA_CREDITO"), 37, kInteiro, Qt::AlignRight),
    };
    // Two sums of the same field: creditoMunicipio is tied to the municipio_declarante group by
    // doGrupo, creditoGeral runs over the whole report.
    d.totais = {TotalRelatorio::soma(QStringLiteral("creditoMunicipio"), QStringLiteral("VAFA_CREDITO"))
                    .doGrupo(QStringLiteral("municipio_declarante")),
                TotalRelatorio::soma(QStringLiteral("creditoGeral"), QStringLiteral("VAFA_CREDITO"))};
    // grouped by the establishment municipality's name while ordered by its code
    GrupoRelatorio g;
    // Must match the name given to doGrupo above.
    g.nome = QStringLiteral("municipio_declarante");
    // CONTRIBUINTE is the name joined from MUNIC_ESTABELECIMENTO, the ordering key, so rows that
    // share a code arrive together and share the group.
    g.campos = {QStringLiteral("CONTRIBUINTE")};
    // The group header prints the name in bold under the declarante column.
    g.cabecalho.linhas = {{PecaLinha::campo(QStringLiteral("CONTRIBUINTE"), 50).negrito().sob(declarante)}};
    // The label ends just before the credit column, and the group's sum sits under it.
    g.rodape.linhas = {{PecaLinha::rotulo(QStringLiteral("Total município declarante:"), 60).antesDe(credito),
                        Soma(QStringLiteral("creditoMunicipio")).sob(credito)}};
    // A rule above each group footer and two units of space after it.
    g.rodape.reguaAcima = true;
    g.rodape.espacoApos = 2;
    d.grupos = {g};
    // The grand total gets a rule above it and is placed under the credit column like the
    // subtotals.
    d.sumario.reguaAcima = true;
    d.sumario.linhas = {{PecaLinha::rotulo(QStringLiteral("Total geral: "), 40).antesDe(credito),
                         Soma(QStringLiteral("creditoGeral")).sob(credito)}};
    return d;
}

namespace
{

// The transfers of VAF B of one municipality: "D" the internal credits seen from it (mirror), "C" the
// debits.
const QString kTransferencias = QStringLiteral("SELECT VB.VAFB_INDICE, VB.VAFB_CREDDEB, VB.MUNIC_ORIGEM, "
                                               "VB.MUNIC_DESTINO, VB.VAFB_VALOR, VB.VAFB_VALOR_AF, "
                                               "VB.VAFB_VALOR_TALMO");

// What the mirror and the debit list share: the index, the municipality of the rows in the page header
// after `rotulo`, the transfers marked `creditoDebito` by destination, their three sums.
DefinicaoRelatorio Transferencias(const QString &titulo, const QString &rotulo, const QString &creditoDebito,
                                  const QString &colunaMunicipio, const QString &colunaTotal)
{
    // Callers add the page title, the statement, the file name and the summary lines; the
    // parameters, columns and totals are fixed here.
    DefinicaoRelatorio d;
    d.titulo = titulo;
    d.linhaCabecalho = {{QStringLiteral("Índice: "), ValorContexto::NomeIndice}};
    d.municipio.origem = MunicipioCabecalho::Origem::DaLinha;
    d.municipio.rotulo = rotulo;
    // Code and name of the origin municipality, from the row, follow `rotulo` in the page header.
    d.municipio.campos = {QStringLiteral("MUNIC_ORIGEM"), QStringLiteral("ORIGEM")};
    // CREDDEB is bound to the fixed value passed in ("D" for the mirror, "C" for the debit list),
    // not to a context value.
    d.consulta.parametros = {Indice(), {QStringLiteral("CREDDEB"), QVariant(creditoDebito)}, Municipio()};
    // The first column shows the destination's code and name; colunaTotal must be the same text
    // later passed to SobValores, or the summary's total piece will not find its column.
    d.colunas = {ColunaRelatorio(colunaMunicipio,
                                 QStringList{QStringLiteral("MUNIC_DESTINO"), QStringLiteral("DESTINO")}, 90),
                 ColunaRelatorio(QStringLiteral("Valor AF."), QStringLiteral("VAFB_VALOR_AF"), 32, kInteiro,
                                 Qt::AlignRight),
                 ColunaRelatorio(QStringLiteral("Valor TALMO"), QStringLiteral("VAFB_VALOR_TALMO"), 32,
                                 kInteiro, Qt::AlignRight),
                 ColunaRelatorio(colunaTotal, QStringLiteral("VAFB_VALOR"), 33, kInteiro, Qt::AlignRight)};
    // The names af, talmo and valor are what the callers' summaries pass to Soma.
    d.totais = {TotalRelatorio::soma(QStringLiteral("af"), QStringLiteral("VAFB_VALOR_AF")),
                TotalRelatorio::soma(QStringLiteral("talmo"), QStringLiteral("VAFB_VALOR_TALMO")),
                TotalRelatorio::soma(QStringLiteral("valor"), QStringLiteral("VAFB_VALOR"))};
    d.sumario.reguaAcima = true;
    return d;
}

// A value under each of the three amount columns.
LinhaPecas SobValores(const PecaLinha &rotulo, const PecaLinha &af, const PecaLinha &talmo,
                      const PecaLinha &total, const QString &colunaTotal)
{
    // These anchors must match the column titles set in Transferencias exactly, including the
    // period of "Valor AF.".
    return {rotulo, af.sob(QStringLiteral("Valor AF.")), talmo.sob(QStringLiteral("Valor TALMO")),
            total.sob(colunaTotal)};
}

// The own credit of the mirror: values of the result's first row (0 when there is none).
PecaLinha CreditoProprio(const QStringList &campos)
{
    // Every row of the mirror joins the same MUNIC_INDICES row, since the statement fixes both the
    // origin municipality and the index, so the first row stands for all; with miValorAF 100 and
    // miValorTalmo 20 the three pieces print 100, 20 and 120.
    return PecaLinha::calculada(
               [campos](const Relatorio &r) {
                   double soma = 0;
                   for (const QString &c : campos)
                       soma += static_cast<const LayoutRelatorio &>(r).primeiraLinha(c).toDouble();
                   return QVariant(soma);
               },
               0)
        .comMascara(kInteiro)
        .direita();
}

} // namespace

DefinicaoRelatorio DefinicaoVAF_B_Espelho()
{
    const QString total = QStringLiteral("Valor do Total");
    // The mirror lists the "D" transfers of the municipality, each destination titled as a debited
    // municipality.
    DefinicaoRelatorio d = Transferencias(QStringLiteral("VAF B  / Espelho"), QStringLiteral("Declarante: "),
                                          QStringLiteral("D"), QStringLiteral("Municípios debitados"), total);
    d.tituloPagina = {QStringLiteral("VAF B - Espelho")};
    // The own credit comes from the municipality's MUNIC_INDICES row of the chosen index: joined by the
    // municipality alone, both stored index types would bring every transfer twice. A destination
    // "000" (no municipality) has no MUNICIPIOS row: the outer join keeps it for the CSV file.
    d.consulta.sql =
        kTransferencias +
        QStringLiteral(
            ", MI.VAFB_VALOR_AF AS miValorAF, MI.VAFB_VALOR_TALMO AS miValorTalmo, M2.MUNIC_NOME AS ORIGEM, "
            "M3.MUNIC_NOME AS DESTINO "
            "FROM MUNIC_VAFB VB "
            "LEFT OUTER JOIN MUNIC_INDICES MI ON MI.MUNIC_CODIGO = VB.MUNIC_ORIGEM AND "
            "MI.INDICE_CODIGO = VB.VAFB_INDICE "
            "INNER JOIN MUNICIPIOS M2 ON M2.MUNIC_CODIGO = VB.MUNIC_ORIGEM "
            "LEFT OUTER JOIN MUNICIPIOS M3 ON M3.MUNIC_CODIGO = VB.MUNIC_DESTINO "
            "WHERE VB.VAFB_INDICE = :INDICE AND VB.VAFB_CREDDEB = :CREDDEB AND VB.MUNIC_ORIGEM = "
            ":MUNIC_CODIGO");
    d.arquivo = QStringLiteral("_VAF_B_Espelho.csv");
    // the transfers to no municipality stay in the file only
    d.imprimeLinha = [](const Relatorio &r) {
        return r.texto(QStringLiteral("MUNIC_DESTINO")) != QLatin1String("000");
    };
    // The statement's aliases, spelled in upper case as the result's field names are read here.
    const QString af = QStringLiteral("MIVALORAF"), talmo = QStringLiteral("MIVALORTALMO");
    // Two summary rows split by a rule: the sums of the listed transfers, then the stored own
    // credit under the same three columns.
    d.sumario.linhas = {
        SobValores(PecaLinha::rotulo(QStringLiteral("Crédito Interno:"), 60).negrito(), Soma("af"),
                   Soma("talmo"), Soma("valor"), total),
        {PecaLinha::regua()},
        SobValores(PecaLinha::rotulo(QStringLiteral("Crédito próprio:"), 60).negrito(), CreditoProprio({af}),
                   CreditoProprio({talmo}), CreditoProprio({af, talmo}), total),
    };
    return d;
}

// Lists the "C" transfers of the municipality, naming each destination municipality as a
// declarante.
DefinicaoRelatorio DefinicaoVAF_B_Debito()
{
    const QString total = QStringLiteral("Valor declarado");
    DefinicaoRelatorio d = Transferencias(QStringLiteral("VAF B / Débito"), QStringLiteral("Debitado: "),
                                          QStringLiteral("C"), QStringLiteral("Município declarante"), total);
    d.tituloPagina = {QStringLiteral("VAF B - Débito")};
    // The names come from scalar subqueries, so a code with no MUNICIPIOS row still returns its
    // transfer, with a null name.
    d.consulta.sql =
        kTransferencias +
        QStringLiteral(
            ", (SELECT MUNICIPIOS.MUNIC_NOME FROM MUNICIPIOS WHERE VB.MUNIC_ORIGEM = "
            "MUNICIPIOS.MUNIC_CODIGO) "
            "AS ORIGEM, "
            "(SELECT MUNICIPIOS.MUNIC_NOME FROM MUNICIPIOS WHERE VB.MUNIC_DESTINO = MUNICIPIOS.MUNIC_CODIGO) "
            "AS DESTINO "
            "FROM MUNIC_VAFB VB "
            "WHERE ((VB.VAFB_INDICE = :INDICE) AND (VB.VAFB_CREDDEB = :CREDDEB) AND "
            "(VB.MUNIC_ORIGEM = :MUNIC_CODIGO))");
    d.arquivo = QStringLiteral("_VAF_B_Debito.csv");
    d.aviso.clear(); // no busy notice
    d.sumario.linhas = {
        SobValores(PecaLinha::rotulo(QStringLiteral("Total município declarado"), 60).negrito(), Soma("af"),
                   Soma("talmo"), Soma("valor"), total)};
    return d;
}

// The stored credit and debit adjustments of one municipality and index, with their totals.
DefinicaoRelatorio DefinicaoVAF_C()
{
    DefinicaoRelatorio d;
    d.titulo = QStringLiteral("VAF C");
    d.tituloPagina = {QStringLiteral("VAF C - Lista de Débitos/Créditos lançados como acertos pela KLV/VP "
                                     "referentes ao Exercício Anterior")};
    d.linhaCabecalho = {{QStringLiteral("Índice: "), ValorContexto::NomeIndice}};
    // The select list spells AcertoCred and AcertoDeb in mixed case while the columns read
    // ACERTOCRED and ACERTODEB in upper case.
    d.consulta.sql = QStringLiteral(
        "SELECT IND.INDICE_CODIGO, IND.MUNIC_CODIGO, IND.AcertoCred, IND.AcertoDeb, MUN.MUNIC_NOME "
        "FROM MUNIC_INDICES IND, MUNICIPIOS MUN "
        "WHERE (IND.MUNIC_CODIGO = MUN.MUNIC_CODIGO) AND "
        "((IND.INDICE_CODIGO = :INDICE) AND (IND.MUNIC_CODIGO = :MUNIC_CODIGO))");
    d.consulta.parametros = {Indice(), Municipio()};
    d.arquivo = QStringLiteral("_VAF_C.csv");
    d.colunas = {
        ColunaRelatorio(QStringLiteral("Município"), QStringLiteral("MUNIC_NOME"), 100),
        ColunaRelatorio(QStringLiteral("Débito"), QStringLiteral("ACERTODEB"), 40, kInteiro, Qt::AlignRight),
        ColunaRelatorio(QStringLiteral("Crédito"), QStringLiteral("ACERTOCRED"), 40, kInteiro,
                        Qt::AlignRight)};
    // Each total sums the rows the statement returns for the chosen index and municipality.
    d.totais = {TotalRelatorio::soma(QStringLiteral("debitos"), QStringLiteral("ACERTODEB")),
                TotalRelatorio::soma(QStringLiteral("creditos"), QStringLiteral("ACERTOCRED"))};
    d.sumario.reguaAcima = true;
    // The totals are anchored under the Débito and Crédito column titles, so those texts must stay
    // identical to the columns'.
    d.sumario.linhas = {{PecaLinha::rotulo(QStringLiteral("Totais"), 40).negrito(),
                         Soma(QStringLiteral("debitos")).sob(QStringLiteral("Débito")),
                         Soma(QStringLiteral("creditos")).sob(QStringLiteral("Crédito"))}};
    return d;
}

// Each of these entry points builds its definition on each call and hands it, with the run, to
// GeraRelatorio.
void Indices(ExecucaoRelatorio &exec)
{
    GeraRelatorio(DefinicaoIndices(), exec);
}

// Built once on first call and returned by reference; Indices_Todos prepares it with only :INDICE
// bound.
const QString &SqlIndicesTodos()
{
    // no ordering: the rows come in the server's order
    static const QString sql =
        QStringLiteral("SELECT MUN.MUNIC_NOME AS MUNICIPIO, ATI.MUNIC_CODIGO AS COD_MUNICIPIO, "
                       "ATI.VAFAPROPRIO AS VAF_A_PROPRIO, ATI.VAFACREDEXT AS VAF_A_CREDITO_EXTERNO, "
                       "ATI.VAFBCREDINT AS VAF_B_CREDITO_INTERNO, ATI.VAFBCREDPROP AS VAF_B_CREDITO_PROPRIO, "
                       "ATI.VAFBDEB AS VAF_B_DEBITO, ATI.ACERTOCRED AS VAF_C_ACERTO_CREDITO, "
                       "ATI.ACERTODEB AS VAF_C_ACERTO_DEBITO, ATI.VALLIQUIDO AS VALOR_LIQUIDO, ATI.INDICE, "
                       "ATI.VAFESTADUAL AS VAF_ESTADUAL "
                       "FROM MUNIC_INDICES ATI, MUNICIPIOS MUN "
                       "WHERE (ATI.MUNIC_CODIGO = MUN.MUNIC_CODIGO) AND (ATI.INDICE_CODIGO = :INDICE)");
    return sql;
}

void Indices_Todos(ExecucaoRelatorio &exec)
{
    // The data module's shared report query: Encerra clears the notice and finishes that query on
    // every exit, thrown errors included.
    QSqlQuery &q = exec.dm.SQLRel();
    struct Encerra {
        ExecucaoRelatorio &exec;
        ~Encerra()
        {
            exec.ui.aguarde(QString());
            exec.dm.SQLRel().finish();
        }
    } encerra{exec};
    // Finishes whatever the shared query was still holding before it is prepared again.
    q.finish();
    if (!q.prepare(SqlIndicesTodos()))
        throw OrbelError(q.lastError().text());
    // The index character is bound as a one-character string.
    q.bindValue(QStringLiteral(":INDICE"), QString(exec.contexto.Indice));
    exec.ui.aguarde(
        QStringLiteral("  Gerando relatório de índice referente à TODOS os municípios... aguarde.  "));
    // the notice stays up a moment: the clerk sees that one file covers every municipality
    const QDeadlineTimer pausa(2000);
    // Events are processed every 20 ms, so the notice paints and the window keeps responding for
    // the whole 2 seconds before the statement runs.
    while (!pausa.hasExpired()) {
        exec.ui.processaEventos();
        QThread::msleep(20);
    }
    if (!q.exec())
        throw OrbelError(q.lastError().text());
    // The cursor reads straight from the executed query, and reinicia sets it back to the start so
    // the export walks every row.
    CursorConsulta cursor(q);
    cursor.reinicia();
    // Cleared before the export starts rather than only when Encerra runs on exit.
    exec.ui.aguarde(QString());
    // A fixed file name; the run's notice flag and day are passed through to ExportaCSV unchanged.
    ExportaCSV(exec.ui, cursor, QStringLiteral("Índice - (TodosMunicipios).csv"), exec.contexto.AvisaUsuario,
               exec.dia);
}

void VAF_A_Credito_Externo(ExecucaoRelatorio &exec)
{
    GeraRelatorio(DefinicaoVAF_A_Credito_Externo(), exec);
}

void VAF_B_Espelho(ExecucaoRelatorio &exec)
{
    GeraRelatorio(DefinicaoVAF_B_Espelho(), exec);
}

void VAF_B_Debito(ExecucaoRelatorio &exec)
{
    GeraRelatorio(DefinicaoVAF_B_Debito(), exec);
}

void VAF_C(ExecucaoRelatorio &exec)
{
    GeraRelatorio(DefinicaoVAF_C(), exec);
}
