/*
 * Builds the definitions of three lists of taxpayers in one municipality. Each is a
 * DefinicaoRelatorio holding its query, bound parameters, columns, totals, summary and CSV file
 * name, and each has an entry function that runs GeraRelatorio on it with the caller's
 * ExecucaoRelatorio. The municipality code in every query is bound from the run's context. Both
 * omitted lists keep only taxpayers marked as obliged that have no declaration at all, or none in
 * their own municipality. A definition is built afresh on every call.
 */
#include "reports/listascontribuintes.h"

#include "reports/geracaorelatorio.h"

namespace
{
using T = CampoDeclarado;
using P = PecaLinha;
using V = ValorContexto;
using O = MunicipioCabecalho::Origem;
constexpr auto Direita = Qt::AlignRight;
// Field lists that one phone column and one CNAE column show together, in this order.
const QStringList kTelefone{"DDDCONTAD", "TELEFCONTAD", "RAMALCONTAD"};
const QStringList kCnae{"CNAEF_ID", "DESMEMBRAMENTO"};

} // namespace

DefinicaoRelatorio TForm_rel_ativos()
{
    DefinicaoRelatorio d;
    d.titulo = "Relação de contribuintes ativos";
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.secretaria = DefinicaoRelatorio::Secretaria::DeFazenda;
    d.tituloPagina = {"Relação de Contribuintes Ativos"};
    // The "Município:" name is taken from MUNIC_NOME of the first row.
    d.municipio = {O::DaPrimeiraLinha, "MUNIC_NOME"};
    // The filter is also put on the taxpayer's own column (the join makes both equal, so the rows
    // are the same): on the joined table alone the server walks every taxpayer of the state.
    d.consulta.sql =
        "SELECT ATI.IE, MUN.MUNIC_NOME, ATI.NOMECOMER, ATI.NOMCONTAD, ATI.DDDCONTAD, ATI.TELEFCONTAD, "
        "ATI.RAMALCONTAD, CNF.CNAEF_ID, CNF.DESMEMBRAMENTO, ATI.REGRECATU, ATI.VLADICANT, ATI.CNPJ FROM "
        "ATIVOS ATI LEFT OUTER JOIN MUNICIPIOS MUN ON ATI.MUNIC_CODIGO = MUN.MUNIC_CODIGO LEFT OUTER JOIN "
        "CNAEF CNF ON ((ATI.CNAEF_ID = CNF.CNAEF_ID) AND (ATI.DESMEMBRAMENTO = CNF.DESMEMBRAMENTO)) WHERE "
        "MUN.MUNIC_CODIGO = :MUNICIPIO AND (ATI.OBRIGADO = :OBRIGADO) AND (ATI.MUNIC_CODIGO = :MUNIC_CODIGO) "
        "ORDER BY ATI.IE ASC";
    // The same municipality code is bound to two named parameters, and OBRIGADO is fixed at "S",
    // so only obliged taxpayers are listed.
    d.consulta.parametros = {{"MUNICIPIO", V::CodigoMunicipio},
                             {"OBRIGADO", QStringLiteral("S")},
                             {"MUNIC_CODIGO", V::CodigoMunicipio}};
    // Each column is a title, its field or fields, and a width; the last one also has an empty
    // mask ({}) and is aligned right.
    d.colunas = {{"IE", "IE", 24},
                 {"CNPJ", "CNPJ", 28},
                 {"Razão social", "NOMECOMER", 70},
                 {"Responsável", "NOMCONTAD", 55},
                 {"Telefone", kTelefone, 32},
                 {"CNAE-F", kCnae, 18},
                 {"Reg", "REGRECATU", 8},
                 {"VAF-exerc.anterior", "VLADICANT", 35, {}, Direita}};
    // The "ativos" count belongs to no group, so it runs over the whole report, and the summary
    // shows it under its label.
    d.totais = {TotalRelatorio::contagem("ativos")};
    d.sumario = ContagemAbaixo("Ativos / Município", 35, "ativos");
    d.arquivo = "_Relacao_Contribuintes_Ativos.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_omissos()
{
    DefinicaoRelatorio d;
    d.titulo = "Omissos por Responsável";
    d.tituloPagina = {"Relação de Contribuintes Omissos"};
    // The name comes from the run's context and is cut to 40 characters.
    d.municipio = {O::DoContexto, {}, 40};
    // The page header carries no column titles; the group header brings them with each responsible
    // instead (titulosColunas).
    d.titulosNoCabecalho = false;
    // A taxpayer counts as omitted when the outer join finds no declaration, or when the subquery
    // finds none in the taxpayer's own municipality. IE is cast to text to match its declared
    // field.
    d.consulta.sql =
        "SELECT CAST (ATI.IE as varchar(50)) as IE, ATI.NOMECOMER, ATI.NOMCONTAD, ATI.CGCCONTAD, "
        "ATI.CPFCONTAD, ATI.ENDCONTADOR, ATI.DDDCONTAD, ATI.TELEFCONTAD, ATI.RAMALCONTAD, "
        "ATI.REGRECATU,ATI.CNAEF_ID, ATI.DESMEMBRAMENTO, ATI.OBRIGADO,DCL.DEC_IE FROM ATIVOS ATI LEFT OUTER "
        "JOIN DECLARACOES DCL ON ATI.IE = DCL.DEC_IE WHERE (ATI.OBRIGADO = 'S') AND (ATI.MUNIC_CODIGO = "
        ":MUNICIPIO) AND ((DCL.DEC_IE IS NULL) OR ((SELECT COUNT(DECLARACOES.DEC_IE) FROM DECLARACOES WHERE "
        "DECLARACOES.DEC_IE=ATI.IE AND DECLARACOES.MUNIC_CODIGO=ATI.MUNIC_CODIGO)=0)) ORDER BY "
        "ATI.NOMCONTAD ASC, ATI.IE ASC";
    d.consulta.parametros = {{"MUNICIPIO", V::CodigoMunicipio}};
    d.consulta.campos = {
        {"IE", T::Texto, 13},        {"NOMECOMER", T::Texto, 60},  {"NOMCONTAD", T::Texto, 33},
        {"CGCCONTAD", T::Texto, 14}, {"CPFCONTAD", T::Texto, 11},  {"ENDCONTADOR", T::Texto, 202},
        {"DDDCONTAD", T::Texto, 3},  {"TELEFCONTAD", T::Texto, 9}, {"RAMALCONTAD", T::Texto, 4},
        {"REGRECATU", T::Texto, 2},  {"CNAEF_ID", T::Texto, 7},    {"DESMEMBRAMENTO", T::Texto, 2},
        {"OBRIGADO", T::Texto, 1},   {"DEC_IE", T::Texto, 13}};
    d.colunas = {{"IE", "IE", 26},
                 {"Razão social", "NOMECOMER", 112},
                 {"CNAEF", kCnae, 29},
                 {"Regime", "REGRECATU", 20, {}, Direita}};
    // "doResponsavel" starts again with each responsible, while "omissos" runs over the whole
    // report.
    d.totais = {TotalRelatorio::contagem("doResponsavel").doGrupo("responsavel"),
                TotalRelatorio::contagem("omissos")};
    GrupoRelatorio g;
    g.nome = "responsavel";
    // Rows are ordered by NOMCONTAD and then by IE, so breaking on NOMCONTAD gives one contiguous
    // group per responsible name.
    g.campos = {"NOMCONTAD"};
    // the CGC and CPF of the group's first row: one name may cover several accountants
    g.cabecalho.linhas = {{P::rotulo("Responsável", 40).negrito(), P::rotulo("CGC:", 9),
                           P::campo("CGCCONTAD", 31), P::rotulo("CPF:", 9), P::campo("CPFCONTAD", 27),
                           P::rotulo("Telefone:", 16), P::campos(kTelefone, 58)},
                          {P::rotulo("Nome", 22).negrito(), P::campo("NOMCONTAD", 120).negrito()}};
    g.cabecalho.titulosColunas = true;
    // The footer shows each responsible's count, and the summary below shows the municipality's
    // count.
    g.rodape = ContagemAbaixo("Total", 20, "doResponsavel", 2);
    d.grupos = {g};
    d.sumario = ContagemAbaixo("Total por município", 40, "omissos");
    d.arquivo = "_Omissos_Por_Responsavel.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_omissos_nome()
{
    DefinicaoRelatorio d;
    d.titulo = "Omissos por IE";
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.tituloPagina = {"Relação de Contribuintes Omissos por Inscrição Estadual"};
    d.municipio = {O::DoContexto, {}, 40};
    // Same omission test as the by-responsible list, with OBRIGADO bound as a parameter and rows
    // ordered by IE alone, so this list has no groups.
    d.consulta.sql =
        "SELECT ATI.NOMECOMER, ATI.CNAEF_ID, ATI.DESMEMBRAMENTO, ATI.IE, ATI.NOMCONTAD, ATI.DDDCONTAD, "
        "ATI.TELEFCONTAD, ATI.RAMALCONTAD, ATI.REGRECATU, ATI.OBRIGADO, DCL.DEC_IE FROM ATIVOS ATI LEFT "
        "OUTER JOIN DECLARACOES DCL ON ATI.IE = DCL.DEC_IE WHERE (ATI.OBRIGADO = :OBRIGADO) AND "
        "(ATI.MUNIC_CODIGO = :MUNIC_CODIGO) AND ((DCL.DEC_IE IS NULL) OR ((SELECT COUNT(DECLARACOES.DEC_IE) "
        "FROM DECLARACOES WHERE DECLARACOES.DEC_IE=ATI.IE AND DECLARACOES.MUNIC_CODIGO=ATI.MUNIC_CODIGO "
        ")=0)) "
        "ORDER BY ATI.IE ASC ";
    d.consulta.parametros = {{"OBRIGADO", QStringLiteral("S")}, {"MUNIC_CODIGO", V::CodigoMunicipio}};
    d.colunas = {{"  IE", "IE", 26},
                 {"Razão social", "NOMECOMER", 85},
                 {"Responsável", "NOMCONTAD", 60},
                 {"DDD/Fone/Ramal", kTelefone, 40},
                 {"CNAEF", kCnae, 26},
                 {"Regime", "REGRECATU", 35, {}, Direita}};
    // A single count over the whole report, shown in the summary.
    d.totais = {TotalRelatorio::contagem("omissos")};
    d.sumario = ContagemAbaixo("Total de omissos:", 35, "omissos");
    d.arquivo = "_Omissos_Por_IE.csv";
    return d;
}

void Relacao_Contribuintes_Ativos(ExecucaoRelatorio &exec)
{
    // Each entry builds its definition and generates it; exec's context supplies the bound values,
    // such as the municipality code.
    GeraRelatorio(TForm_rel_ativos(), exec);
}

void Omissos_Por_Responsavel(ExecucaoRelatorio &exec)
{
    GeraRelatorio(TForm_rel_omissos(), exec);
}

void Omissos_Por_IE(ExecucaoRelatorio &exec)
{
    GeraRelatorio(TForm_rel_omissos_nome(), exec);
}
