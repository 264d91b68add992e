/*
 * Builds the definitions of the VAF reports: each function fills a DefinicaoRelatorio with the
 * statement, its bound parameters, columns, totals, groups and CSV file name, and the short run
 * functions at the end hand those definitions to GeraRelatorio with the caller's
 * ExecucaoRelatorio. The helper demonstrativo supplies the layout shared by the VAF A and SIMEI
 * statements, including the summary that splits rows into those composing the index and those not
 * composing it, and tresColunas supplies their three-column body. Most statements come in two
 * variants, one filtered by the municipality bound from the context and one (sqlTodos) over all
 * municipalities, built from the same SELECT and tail strings. The comparison report prints its
 * difference through DiferencaVaf, and DefinicaoMaioresQuedasVaf reuses that whole definition and
 * replaces only its title, statement and notice.
 */
#include "reports/listasvaf.h"

#include "reports/geracaorelatorio.h"

#include <cmath>

namespace
{
using T = CampoDeclarado;
using P = PecaLinha;
using V = ValorContexto;
using O = MunicipioCabecalho::Origem;
using F = FiltroTotal;
constexpr auto Direita = Qt::AlignRight;

// Shared by the column title and by the summary pieces placed with sob(), so the totals land under
// the VAF column only while both use this same text.
const QString kVafProprio = QStringLiteral("VAF Próprio");

// What the VAF A and SIMEI statements share: landscape, the index and the limit date below the
// title, the municipality of the run, and the two summary lines of the classification rule on the
// VAF column `vaf`. The first statement also totals its outputs and inputs (`somadas`: field and
// column title).
DefinicaoRelatorio demonstrativo(const QString &titulo, const QString &vaf,
                                 const QVector<std::pair<QString, QString>> &somadas = {})
{
    DefinicaoRelatorio d;
    d.titulo = titulo;
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.tituloPagina = {titulo};
    d.linhaCabecalho = {{"Índice: ", V::NomeIndice}, {"Data limite : ", V::DataLimite}};
    d.municipio = {O::DoContexto};
    // The two counts test the VAF column passed to se(); the sums test the field they add. For
    // instance, rows with VAF 100, 0 and -30 give compoe 2, vafCompoe 100, naoCompoe 1 and
    // vafNaoCompoe 30, the last one made positive by absoluto().
    d.totais = {TotalRelatorio::contagem("compoe").se(F::PositivoOuZero, vaf),
                TotalRelatorio::soma("vafCompoe", vaf).se(F::PositivoOuZero),
                TotalRelatorio::contagem("naoCompoe").se(F::Negativo, vaf),
                TotalRelatorio::soma("vafNaoCompoe", vaf).se(F::Negativo).absoluto()};
    LinhaPecas compoe{P::rotulo("Total do VAF que compõe o índice", 62), P::rotulo("Contribuintes:", 24),
                      P::total("compoe").comMascara(kInteiro)};
    // Each extra sum is named after its own field and filtered on the VAF column, so only the rows
    // that compose the index add to it; its piece goes under the column whose title is given,
    // which has to match a title in the report's colunas.
    for (const auto &[campo, coluna] : somadas) {
        d.totais << TotalRelatorio::soma(campo, campo).se(F::PositivoOuZero, vaf);
        compoe << P::total(campo).sob(coluna).direita().comMascara(kInteiro);
    }
    // Appended after the loop so the pieces follow the columns from left to right, with the VAF
    // total last.
    compoe << P::total("vafCompoe").sob(kVafProprio).direita().comMascara(kInteiro);
    d.sumario.reguaAcima = true;
    d.sumario.linhas = {compoe,
                        {P::rotulo("Total do VAF que NÃO compõe o índice", 62),
                         P::rotulo("Contribuintes:", 24), P::total("naoCompoe").comMascara(kInteiro),
                         P::total("vafNaoCompoe").sob(kVafProprio).direita().comMascara(kInteiro)}};
    return d;
}

QVector<ColunaRelatorio> tresColunas(const QString &ie, const QString &nome, const QString &vaf)
{
    return {{"IE", ie, 26}, {"Razão social", nome, 150}, {kVafProprio, vaf, 35, kInteiro, Direita}};
}

// The text ends with WHERE; callers append their conditions and ordering.
QString selecaoComparativo()
{
    // DEC_ID, outside the declared fields, lets the panel open a row's declaration.
    // "+ 0" on the declaration's key: the server starts from the municipality's declarations rather
    // than from every VAF row of the state (the rows are the same)
    return "SELECT DECLARACOES.MUNIC_CODIGO, MUNICIPIOS.MUNIC_NOME, DECLARACOES.DEC_IE, "
           "DECLARACOES.DEC_NOME, DEC_VAF.TOTAL_GERAL_VAF, DEC_VAF.TOTAL_GERAL_VAF_ANO_ANTERIOR, "
           "(DEC_VAF.TOTAL_GERAL_VAF - DEC_VAF.TOTAL_GERAL_VAF_ANO_ANTERIOR) DIFERENCA_VAF, "
           "DECLARACOES.DEC_ID "
           "FROM MUNICIPIOS INNER JOIN DECLARACOES ON (MUNICIPIOS.MUNIC_CODIGO = DECLARACOES.MUNIC_CODIGO) "
           "INNER JOIN DEC_VAF ON (DECLARACOES.DEC_ID + 0 = DEC_VAF.DEC_ID) WHERE ";
}

} // namespace

QVariant DiferencaVaf(const Relatorio &r)
{
    const auto fixo = [&r](const char *campo) { return std::llround(r.valor(campo).toDouble() * 10000); };
    return double(fixo("TOTAL_GERAL_VAF") - fixo("TOTAL_GERAL_VAF_ANO_ANTERIOR")) / 10000;
}

DefinicaoRelatorio TForm_rel_VAF_CAE()
{
    DefinicaoRelatorio d;
    d.titulo = "VAF por CNAE";
    d.tituloPagina = {"Relação de Declarações Aceitas por CNAE"};
    // The municipality heading is read from each row's MUNIC_NOME rather than from the context.
    d.municipio = {O::DaLinha, "MUNIC_NOME"};
    // Column titles go out in the CNAE group header instead (titulosColunas below).
    d.titulosNoCabecalho = false;
    // "DCL.DEC_ID + 0" and "DCL.DEC_IE || ''" keep the server from reading every VAF row, or every
    // active taxpayer, of the state: it starts from the municipality's declarations (the rows are the same)
    d.consulta.sql =
        "SELECT DISTINCT DCL.DEC_IE,MUN.munic_nome,DCL.DEC_NOME,ATI.CNAEF_ID,ATI.DESMEMBRAMENTO, "
        "CNA.DESCRICAO,DVF.TOTAL_GERAL_VAF FROM DECLARACOES DCL INNER JOIN Dec_VAF DVF ON "
        "DCL.DEC_ID + 0=DVF.DEC_ID INNER JOIN MUNICIPIOS MUN ON DCL.munic_codigo = MUN.munic_codigo, Ativos "
        "ATI, "
        "CNAEF CNA WHERE DCL.munic_codigo = :MUNICIPIO AND ((DCL.DEC_IE || ''=ATI.IE) AND "
        "(ATI.CNAEF_ID=CNA.CNAEF_ID "
        "AND ATI.DESMEMBRAMENTO = CNA.DESMEMBRAMENTO)) ORDER BY ATI.CNAEF_ID ASC, ATI.DESMEMBRAMENTO ASC";
    d.consulta.parametros = {{"MUNICIPIO", V::CodigoMunicipio}};
    d.consulta.campos = {{"DEC_IE", T::Texto, 13},        {"MUNIC_NOME", T::Texto, 40},
                         {"DEC_NOME", T::Texto, 60},      {"CNAEF_ID", T::Texto, 7},
                         {"DESMEMBRAMENTO", T::Texto, 2}, {"DESCRICAO", T::Texto, 500},
                         {"TOTAL_GERAL_VAF", T::Real}};
    // The statement brings no delivery dates: the "Primeira entrega" and "Entrega" columns would stay
    // empty under their titles, so they are left out.
    d.colunas = {{"IE", "DEC_IE", 26},
                 {"Razão social", "DEC_NOME", 125},
                 {"VAF", "TOTAL_GERAL_VAF", 37, kInteiro, Direita}};
    // a null VAF is listed and counted, and adds nothing to the sum
    d.totais = {TotalRelatorio::contagem("aceitas").doGrupo("cnae"),
                TotalRelatorio::soma("vaf", "TOTAL_GERAL_VAF").doGrupo("cnae")};
    // Rows are grouped by CNAEF_ID plus DESMEMBRAMENTO; the statement orders by the same two
    // fields, so the rows of a group come together and each footer totals one CNAE.
    GrupoRelatorio g;
    g.nome = "cnae";
    g.campos = {"CNAEF_ID", "DESMEMBRAMENTO"};
    g.cabecalho.linhas = {{P::rotulo("CNAE:", 11).negrito(), P::campo("CNAEF_ID", 14).negrito(),
                           P::rotulo("-", 3).negrito(), P::campo("DESMEMBRAMENTO", 6).negrito(),
                           P::campo("DESCRICAO", 156)}};
    g.cabecalho.titulosColunas = true;
    g.rodape.reguaAcima = true;
    // The VAF total is placed under the column titled "VAF", which has to stay equal to that
    // column's title.
    g.rodape.linhas = {{P::rotulo("Aceitas / CNAE:", 30), P::total("aceitas"),
                        P::total("vaf").sob("VAF").direita().comMascara(kInteiro)}};
    g.rodape.espacoApos = 3;
    d.grupos = {g};
    d.arquivo = "_VAF_Por_CNAEF.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_VAF()
{
    // The three field and title pairs add the Saídas, Entradas and Outras entradas totals to the
    // summary, under the columns of the same titles in colunas.
    DefinicaoRelatorio d = demonstrativo(
        "Demonstrativo do VAF A por Contribuinte - 1", "TOTAL_GERAL_VAF",
        {{"SAIDAS_VAF", "Saídas"}, {"ENTRADAS_VAF", "Entradas"}, {"OUTRAS_ENTRADAS_VAF", "Outras entradas"}});
    // Begins with a space and holds the joins, the delivery limit and the ordering, so the
    // municipal and all-municipality statements differ only in the condition placed before it.
    const QString comum =
        " DCL.DEC_ID = DVF.DEC_ID AND DCL.DEC_ID = EST.DEC_ID AND DVF.REG_CODIGO = DCL.REG_CODIGO AND "
        "DVF.MUNIC_CODIGO = MUN.MUNIC_CODIGO AND (DCL.DEC_PRIM_ENTREGA <= :DEC_PRIM_ENTREGA) AND "
        "DCL.REG_CODIGO "
        "= :REG_CODIGO ORDER BY MUN.MUNIC_NOME ASC, DCL.DEC_IE ASC";
    const QString selecao =
        "SELECT DCL.MUNIC_CODIGO, MUN.MUNIC_NOME, DCL.DEC_IE, DCL.DEC_NOME, DCL.DEC_PRIM_ENTREGA, "
        "DVF.SAIDAS_VAF, DVF.ENTRADAS_VAF, DVF.OUTRAS_ENTRADAS_VAF, DVF.TOTAL_ENTRADAS_VAF, "
        "DVF.TOTAL_GERAL_VAF, DCL.DEC_SITUACAO, EST.TOTAL_FINAL AS ESTOQUE_ATUAL, EST.TOTAL_INICIAL AS "
        "ESTOQUE_ANTERIOR FROM DECLARACOES DCL, DEC_VAF DVF, MUNICIPIOS MUN, DEC_ESTOQUE EST WHERE ";
    d.consulta.sql =
        selecao + "( (DVF.MUNIC_CODIGO = :MUNIC_CODIGO) AND (DCL.DEC_SITUACAO = :DEC_SITUACAO)) AND" + comum;
    // Keeps the situation filter but drops the municipality condition.
    d.consulta.sqlTodos = selecao + "DCL.DEC_SITUACAO = :DEC_SITUACAO AND" + comum;
    d.consulta.parametros = {{"MUNIC_CODIGO", V::CodigoMunicipio},
                             {"DEC_SITUACAO", QStringLiteral("E")},
                             {"DEC_PRIM_ENTREGA", V::DataLimite},
                             {"REG_CODIGO", QStringLiteral("01")}};
    d.aviso = "  Gerando relatório VAF-A Por Contribuinte";
    d.colunas = {{"IE", "DEC_IE", 26},
                 {"Razão social", "DEC_NOME", 110},
                 {"Saídas", "SAIDAS_VAF", 33, kInteiro, Direita},
                 {"Entradas", "ENTRADAS_VAF", 33, kInteiro, Direita},
                 {"Outras entradas", "OUTRAS_ENTRADAS_VAF", 33, kInteiro, Direita},
                 {kVafProprio, "TOTAL_GERAL_VAF", 35, kInteiro, Direita}};
    d.arquivo = "_VAF_A_Proprio.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_VAF_2()
{
    // No extra sums: the summary shows only the VAF totals.
    DefinicaoRelatorio d =
        demonstrativo("Demonstrativo do VAF A por Contribuinte - 1 - SN", "TOTAL_GERAL_VAF");
    const QString selecao =
        "SELECT DCL.MUNIC_CODIGO, MUN.MUNIC_NOME, DCL.DEC_IE, DCL.DEC_NOME, DCL.DEC_PRIM_ENTREGA, "
        "DVF.SAIDAS_VAF, DVF.ENTRADAS_VAF, DVF.OUTRAS_ENTRADAS_VAF, DVF.TOTAL_ENTRADAS_VAF, "
        "DVF.TOTAL_GERAL_VAF, DCL.DEC_SITUACAO FROM DECLARACOES DCL, DEC_VAF DVF, MUNICIPIOS MUN WHERE ";
    const QString comum =
        " DCL.DEC_ID = DVF.DEC_ID AND DVF.MUNIC_CODIGO = MUN.MUNIC_CODIGO AND "
        "DCL.DEC_PRIM_ENTREGA <= :DEC_PRIM_ENTREGA AND DCL.REG_CODIGO = :REG_CODIGO ORDER BY "
        "MUN.MUNIC_NOME, DCL.DEC_IE ASC";
    d.consulta.sql =
        selecao + "((DVF.MUNIC_CODIGO = :MUNIC_CODIGO) AND (DCL.DEC_SITUACAO = :DEC_SITUACAO)) AND" + comum;
    d.consulta.sqlTodos = selecao + "DCL.DEC_SITUACAO = :DEC_SITUACAO AND" + comum;
    d.consulta.parametros = {{"MUNIC_CODIGO", V::CodigoMunicipio},
                             {"DEC_SITUACAO", QStringLiteral("E")},
                             {"DEC_PRIM_ENTREGA", V::DataLimite},
                             {"REG_CODIGO", QStringLiteral("58")}};
    d.aviso = "  Gerando relatório VAF-A Por Contribuinte - 1 - SN";
    d.colunas = tresColunas("DEC_IE", "DEC_NOME", "TOTAL_GERAL_VAF");
    d.arquivo = "_VAF_A_Proprio_2.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_VAF_3()
{
    // Here the column classified as composing the index or not is the credit VMM_VLR_CREDITO.
    DefinicaoRelatorio d =
        demonstrativo("Demonstrativo do VAF A por Contribuinte - 2 - SN", "VMM_VLR_CREDITO");
    const QString selecao =
        "SELECT MM.VMM_COD_MUNIC_CONTRIBUINTE, MUN01.MUNIC_NOME as MUNIC_CONTRIBUINTE, MM.VMM_IE, "
        "MM.VMM_COD_MUNIC_ESTABELECIMEN, MUN02.MUNIC_NOME AS MUNIC_ESTABELECIMEN, MM.VMM_NOME_CONTRIBUINTE, "
        "MM.VMM_DT_PRIMEIRA_ENTREGA, MM.VMM_VLR_CREDITO, MM.VMM_CNPJ_CONTRIBUINTE FROM VAF_MUDANCA_MUNIC MM, "
        "MUNICIPIOS MUN01, MUNICIPIOS MUN02 WHERE MUN01.MUNIC_CODIGO = MM.VMM_COD_MUNIC_CONTRIBUINTE AND "
        "MUN02.MUNIC_CODIGO = MM.VMM_COD_MUNIC_ESTABELECIMEN ";
    const QString ordem = "ORDER BY MUN01.MUNIC_NOME, MUN02.MUNIC_NOME, MM.VMM_IE ASC";
    // The selection already ends with a join condition and a space, so the municipality filter
    // starts with AND; the ordering is kept last in both variants.
    d.consulta.sql = selecao + "AND VMM_COD_MUNIC_CONTRIBUINTE = :VMM_COD_MUNIC_CONTRIBUINTE " + ordem;
    d.consulta.sqlTodos = selecao + ordem;
    d.consulta.parametros = {{"VMM_COD_MUNIC_CONTRIBUINTE", V::CodigoMunicipio}};
    d.aviso = "  Gerando relatório VAF-A Por Contribuinte - 2 - SN";
    d.colunas = tresColunas("VMM_IE", "VMM_NOME_CONTRIBUINTE", "VMM_VLR_CREDITO");
    d.arquivo = "_VAF_A_Proprio_3.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_VAF_4()
{
    DefinicaoRelatorio d = demonstrativo("Demonstrativo do VAF SIMEI por Contribuinte", "VLR_CREDITO");
    // no ordering: the rows come in the server's order
    d.consulta.sqlTodos =
        "SELECT DS.COD_MUNIC_CONTRIBUINTE, MUN01.MUNIC_NOME as MUNIC_CONTRIBUINTE, DS.IE, "
        "DS.COD_MUNIC_ESTABELECIMEN, MUN02.MUNIC_NOME AS MUNIC_ESTABELECIMEN, DS.NOME_CONTRIBUINTE, "
        "DS.DT_PRIMEIRA_ENTREGA, DS.VLR_CREDITO, DS.CNPJ_CONTRIBUINTE FROM DEC_SIMEI DS, MUNICIPIOS MUN01, "
        "MUNICIPIOS MUN02 WHERE MUN01.MUNIC_CODIGO = DS.COD_MUNIC_CONTRIBUINTE AND MUN02.MUNIC_CODIGO = "
        "DS.COD_MUNIC_ESTABELECIMEN";
    // Derived by appending to sqlTodos, which works only while sqlTodos has no ORDER BY; an
    // ordering added there would end up before this condition.
    d.consulta.sql = d.consulta.sqlTodos + " AND COD_MUNIC_CONTRIBUINTE = :COD_MUNIC_CONTRIBUINTE";
    d.consulta.parametros = {{"COD_MUNIC_CONTRIBUINTE", V::CodigoMunicipio}};
    d.aviso = "  Gerando relatório VAF SIMEI por Contribuinte";
    d.avisoTodos = "  Gerando relatório VAF SIMEI por Contribuinte de TODOS OS MUNICÍPIOS. \n\rEste processo "
                   "poderá ser um pouco mais lento, por favor aguarde.  ";
    d.colunas = tresColunas("IE", "NOME_CONTRIBUINTE", "VLR_CREDITO");
    d.arquivo = "_VAF_SIMEI.csv";
    return d;
}

DefinicaoRelatorio TqrptDiferenca_VAF()
{
    DefinicaoRelatorio d;
    d.titulo = "Comparativo VAF(Exercício) / VAF(Anterior)";
    d.secretaria = DefinicaoRelatorio::Secretaria::DeFazenda;
    d.tituloPagina = {"Comparativo VAF (Ano exercício) / VAF (Ano anterior)"};
    d.municipio = {O::DaLinha, "MUNIC_NOME"};
    d.titulosNoCabecalho = false;
    const QString selecao = selecaoComparativo();
    const QString comum = " (DECLARACOES.DEC_SITUACAO = :DEC_SITUACAO) ORDER BY DECLARACOES.DEC_NOME";
    d.consulta.sql = selecao +
                     "(DECLARACOES.MUNIC_CODIGO = :MUNIC_CODIGO) AND (DECLARACOES.DEC_EXERCICIO = "
                     ":ANO_EXERCICIO) AND" +
                     comum;
    d.consulta.sqlTodos = selecao + "DECLARACOES.DEC_EXERCICIO = :ANO_EXERCICIO AND" + comum;
    d.consulta.parametros = {{"MUNIC_CODIGO", V::CodigoMunicipio},
                             {"ANO_EXERCICIO", V::AnoBase},
                             {"DEC_SITUACAO", QStringLiteral("E")}};
    // The declared fields fix the type and width under which each column is read.
    d.consulta.campos = {{"MUNIC_CODIGO", T::Texto, 3}, {"MUNIC_NOME", T::Texto, 40, true},
                         {"DEC_IE", T::Texto, 13},      {"DEC_NOME", T::Texto, 60},
                         {"TOTAL_GERAL_VAF", T::Real},  {"TOTAL_GERAL_VAF_ANO_ANTERIOR", T::Real},
                         {"DIFERENCA_VAF", T::Real}};
    d.aviso = "  Gerando relatório Comparativo VAF(Exercício) / VAF(Anterior)";
    d.colunas = {{"IE", "DEC_IE", 26},
                 {"Razão social", "DEC_NOME", 72},
                 {"VAF", "TOTAL_GERAL_VAF", 28, kInteiro, Direita},
                 {"Vaf (Ano Anterior)", "TOTAL_GERAL_VAF_ANO_ANTERIOR", 32, kInteiro, Direita},
                 ColunaRelatorio::calculada("Diferença", DiferencaVaf, 28, kInteiro, Direita)};
    // Positive and negative values of each year are summed apart within the one group; a zero adds
    // to neither sum.
    const QString ano = "TOTAL_GERAL_VAF", anterior = "TOTAL_GERAL_VAF_ANO_ANTERIOR";
    d.totais = {TotalRelatorio::soma("anoPositivos", ano).se(F::Positivo).doGrupo("todos"),
                TotalRelatorio::soma("anoNegativos", ano).se(F::Negativo).doGrupo("todos"),
                TotalRelatorio::soma("anteriorPositivos", anterior).se(F::Positivo).doGrupo("todos"),
                TotalRelatorio::soma("anteriorNegativos", anterior).se(F::Negativo).doGrupo("todos")};
    // one group over the whole report: its header carries the column titles to every page
    GrupoRelatorio g;
    g.nome = "todos";
    // With repeteCabecalho set, every page starts with the column titles.
    g.repeteCabecalho = true;
    g.cabecalho.titulosColunas = true;
    // Each footer line is a 70-wide label placed before the "VAF" column, followed by the total
    // aligned under the named column.
    const auto linha = [](const char *texto, const char *total, const QString &coluna) {
        return LinhaPecas{P::rotulo(texto, 70).antesDe("VAF"),
                          P::total(total).sob(coluna).direita().comMascara(kInteiro)};
    };
    g.rodape.reguaAcima = true;
    g.rodape.linhas = {
        linha("Total VAF positivos (Ano exercício):", "anoPositivos", "VAF"),
        linha("Total VAF negativos (Ano exercício):", "anoNegativos", "VAF"),
        linha("Total VAF positivos (Ano anterior):", "anteriorPositivos", "Vaf (Ano Anterior)"),
        linha("Total VAF negativos (Ano anterior):", "anteriorNegativos", "Vaf (Ano Anterior)")};
    d.grupos = {g};
    d.arquivo = "_Dec_Comparativo_VAF.csv";
    return d;
}

DefinicaoRelatorio DefinicaoMaioresQuedasVaf(int quantos)
{
    // Starts from the whole comparison definition, so the columns, the difference, the totals, the
    // group and the file name stay the same.
    DefinicaoRelatorio d = TqrptDiferenca_VAF();
    d.titulo = "Maiores quedas do VAF";
    d.tituloPagina = {QStringLiteral("Comparativo VAF (Ano exercício) / VAF (Ano anterior) - As %1 maiores "
                                     "quedas")
                          .arg(quantos)};
    // a fall as the comparison computes the difference: a missing value counts as 0
    const QString queda =
        "(COALESCE(DEC_VAF.TOTAL_GERAL_VAF, 0) - COALESCE(DEC_VAF.TOTAL_GERAL_VAF_ANO_ANTERIOR, 0))";
    // The largest fall comes first because the most negative difference sorts lowest; DEC_NOME
    // settles ties, and the ROWS clause keeps only the first QUANTOS rows of that order.
    d.consulta.sql = selecaoComparativo() +
                     "(DECLARACOES.MUNIC_CODIGO = :MUNIC_CODIGO) AND (DECLARACOES.DEC_EXERCICIO = "
                     ":ANO_EXERCICIO) AND (DECLARACOES.DEC_SITUACAO = :DEC_SITUACAO) AND " +
                     queda + " < 0 ORDER BY " + queda + " ASC, DECLARACOES.DEC_NOME ROWS :QUANTOS";
    // Cleared so this report has only the single-municipality statement.
    d.consulta.sqlTodos.clear();
    // Added to the parameters copied from the comparison, which are still needed by the conditions
    // above.
    d.consulta.parametros << ParametroConsulta("QUANTOS", QVariant(quantos));
    d.aviso = "  Gerando relatório Maiores quedas do VAF";
    return d;
}

void VAF_Por_CNAEF(ExecucaoRelatorio &exec)
{
    // Builds the CNAE definition and generates it with the caller's run settings.
    GeraRelatorio(TForm_rel_VAF_CAE(), exec);
}

void VAF_A_Proprio(ExecucaoRelatorio &exec)
{
    // The three statements run in sequence through the same ExecucaoRelatorio, each one generating
    // its own report and CSV file.
    GeraRelatorio(TForm_rel_VAF(), exec);
    GeraRelatorio(TForm_rel_VAF_2(), exec);
    GeraRelatorio(TForm_rel_VAF_3(), exec);
}

void Diferenca_VAF(ExecucaoRelatorio &exec)
{
    // Runs the comparison of the base year with the year before.
    GeraRelatorio(TqrptDiferenca_VAF(), exec);
}

void VAF_SIMEI(ExecucaoRelatorio &exec)
{
    // Runs the SIMEI credit statement.
    GeraRelatorio(TForm_rel_VAF_4(), exec);
}
