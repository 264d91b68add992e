/*
 * Builds the definitions of five lists of declarations in one municipality: accepted by
 * responsible, delivered late, refused by responsible, refused by IE, and refused substitutions.
 * Each has an entry that runs GeraRelatorio on it. Each definition sets the query and binds its
 * parameters from the run's context, and gives the columns, totals with their group and sign
 * filters, groups, summary bands and CSV name. Only Entregues_Fora_Prazo changes the context
 * before generating: it always takes the definitive index's limit date, and stops with an error
 * when there is none. Both refused-by lists take their columns from colunasRecusadas.
 */
#include "reports/listasdeclaracoes.h"

#include "reports/geracaorelatorio.h"
#include "shell/orbelerror.h"

namespace
{
using T = CampoDeclarado;
using P = PecaLinha;
using V = ValorContexto;
using O = MunicipioCabecalho::Origem;
constexpr auto Direita = Qt::AlignRight;
// Sum filters: Positivo adds only values above zero and Negativo only values below, so one VAF
// field yields two separate sums.
constexpr auto Positivo = FiltroTotal::Positivo;
constexpr auto Negativo = FiltroTotal::Negativo;

// The refused lists share their columns.
QVector<ColunaRelatorio> colunasRecusadas()
{
    // The "Entrega" column shows the history row's date and time together.
    return {{"IE", "DEC_IE", 26},
            {"Razão social", "DEC_NOME", 80},
            // the protocol has 20 digits: its column takes them all
            {"Protocolo", "HIST_PROTOCOLO", 38},
            {"Entrega", QStringList{"HIST_DATA", "HIST_HORA"}, 36},
            {"VAF", "HIST_VAF", 28, {}, Direita},
            {"Motivos de recusa", "HIST_ERROS", 62}};
}

} // namespace

DefinicaoRelatorio TForm_rel_aceitas()
{
    DefinicaoRelatorio d;
    d.titulo = "Declarações aceitas por responsáveis";
    d.secretaria = DefinicaoRelatorio::Secretaria::DeFazenda;
    // The title ends with the limit date from the context, the same value that is bound to DATA in
    // the query.
    d.tituloPagina = {"Relação de Declarações Aceitas por Responsável     -     Data limite: ",
                      V::DataLimite};
    // The "Município:" name is read from each row's MUNIC_NOME.
    d.municipio = {O::DaLinha, "MUNIC_NOME"};
    d.titulosNoCabecalho = false;
    // "DE.DEC_ID + 0" keeps the server from reading every VAF row of the state and looking its
    // declaration up: it starts from the municipality's declarations instead (the rows are the same).
    d.consulta.sql =
        "SELECT MU.MUNIC_NOME, DE.DEC_NOME, DE.RESP_NOME AS CONTADOR, DE.RESP_DDD, DE.RESP_TELEFONE AS "
        "TELEFONE, DE.DEC_NOME AS NOME, DE.DEC_IE AS IE, DE.DEC_PRIM_ENTREGA AS PRIMENTREGA, "
        "DE.DEC_ENTREGA_DATA AS ENTREGA, VF.TOTAL_GERAL_VAF AS VAF FROM DECLARACOES DE INNER JOIN Dec_VAF "
        "VF ON DE.DEC_ID + 0 = VF.DEC_ID INNER JOIN MUNICIPIOS MU ON DE.munic_codigo = MU.MUNIC_CODIGO WHERE "
        "(DE.DEC_SITUACAO = 'E') AND (DE.MUNIC_CODIGO = :CODIGO) AND(DEC_PRIM_ENTREGA <= :DATA) ORDER BY "
        "DE.RESP_NOME,DE.DEC_IE";
    // Accepted here means situation 'E' with a first delivery on or before the limit date: a first
    // delivery on the limit day itself is listed, and one a day later is not.
    d.consulta.parametros = {{"CODIGO", V::CodigoMunicipio}, {"DATA", V::DataLimite}};
    // CONTADOR is the RESP_NOME alias the group breaks on; VAF is declared real, so the sums below
    // can test its sign.
    d.consulta.campos = {{"CONTADOR", T::Texto, 40}, {"MUNIC_NOME", T::Texto, 40},
                         {"DEC_NOME", T::Texto, 60}, {"RESP_DDD", T::Texto, 3},
                         {"TELEFONE", T::Texto, 9},  {"NOME", T::Texto, 60},
                         {"IE", T::Texto, 13},       {"PRIMENTREGA", T::Data},
                         {"ENTREGA", T::Data},       {"VAF", T::Real}};
    // Only the VAF column has a mask, kInteiro, which is the same mask its totals use in the
    // footer.
    d.colunas = {{"IE", "IE", 24},
                 {"Razão social", "DEC_NOME", 75},
                 {"Primeira entrega", "PRIMENTREGA", 29},
                 {"Entrega", "ENTREGA", 24},
                 {"VAF", "VAF", 34, kInteiro, Direita}};
    // both totals restart with each responsible; zero and null add nothing to either
    d.totais = {TotalRelatorio::contagem("aceitas").doGrupo("responsavel"),
                TotalRelatorio::soma("positivos", "VAF").se(Positivo).doGrupo("responsavel"),
                TotalRelatorio::soma("negativos", "VAF").se(Negativo).doGrupo("responsavel")};
    GrupoRelatorio g;
    g.nome = "responsavel";
    // Rows are ordered by RESP_NOME and then by IE, so each responsible's declarations arrive
    // together.
    g.campos = {"CONTADOR"};
    g.repeteCabecalho = true;
    g.cabecalho.linhas = {{P::rotulo("Responsável:", 22).negrito(), P::campo("CONTADOR", 93).negrito(),
                           P::rotulo("DDD/Fone:", 18), P::campos({"RESP_DDD", "TELEFONE"}, 57)}};
    // Column titles come under each responsible's header, since the page header has none here.
    g.cabecalho.titulosColunas = true;
    g.rodape.reguaAcima = true;
    // The VAF totals sit under the VAF column, with their labels placed just before it, so they
    // line up with the detail values above.
    g.rodape.linhas = {{P::rotulo("Aceitas / Responsável:", 40), P::total("aceitas"),
                        P::rotulo("Total VAF positivos :", 45).antesDe("VAF"),
                        P::total("positivos").sob("VAF").direita().comMascara(kInteiro)},
                       {P::rotulo("Total VAF negativos :", 45).antesDe("VAF"),
                        P::total("negativos").sob("VAF").direita().comMascara(kInteiro)}};
    // Extra space after each responsible's footer, before the next group's header.
    g.rodape.espacoApos = 3;
    d.grupos = {g};
    d.arquivo = "_Dec_Aceitas_Por_Responsavel.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_entregue_fora_prazo()
{
    DefinicaoRelatorio d;
    d.titulo = "Entregues fora do prazo";
    d.tituloPagina = {"Relação de Declarações Entregues Fora do Prazo     -     Primeira entrega após: ",
                      V::DataLimite};
    // The "Município:" name is taken from the first row.
    d.municipio = {O::DaPrimeiraLinha, "MUNIC_NOME"};
    // The outer join on Dec_VAF keeps a late declaration that has no VAF row; its total is then
    // null, and it counts in neither sum.
    d.consulta.sql =
        "SELECT DC.MUNIC_CODIGO,MUN.MUNIC_NOME, DC.DEC_NOME, DC.DEC_IE, DC.DEC_ENTREGA_DATA, "
        "DC.DEC_PRIM_ENTREGA, DV.TOTAL_GERAL_VAF, DC.DEC_SITUACAO FROM DECLARACOES DC LEFT OUTER JOIN "
        "Dec_VAF DV ON DC.DEC_ID=DV.DEC_ID INNER JOIN MUNICIPIOS MUN ON DC.MUNIC_CODIGO = MUN.MUNIC_CODIGO "
        "WHERE ((DC.MUNIC_CODIGO = :MUNIC_CODIGO) AND (DC.DEC_SITUACAO = :DEC_SITUACAO) AND "
        "(DC.DEC_PRIM_ENTREGA > :DEC_PRIM_ENTREGA)) ORDER BY DC.DEC_IE ASC, DC.DEC_ENTREGA_DATA ASC";
    // Late means a first delivery strictly after the limit, so a first delivery on the limit day
    // itself is not listed.
    d.consulta.parametros = {{"MUNIC_CODIGO", V::CodigoMunicipio},
                             {"DEC_SITUACAO", QStringLiteral("E")},
                             {"DEC_PRIM_ENTREGA", V::DataLimite}};
    // The detail VAF uses kDecimal, while the totals in the summary use kInteiro.
    d.colunas = {{"IE", "DEC_IE", 24},
                 {"Razão social", "DEC_NOME", 84},
                 {"Primeira entrega", "DEC_PRIM_ENTREGA", 29},
                 {"Entrega", "DEC_ENTREGA_DATA", 22},
                 {"VAF", "TOTAL_GERAL_VAF", 27, kDecimal, Direita}};
    // the totals cover the whole report, from zero again on each pass (printing from the preview)
    d.totais = {TotalRelatorio::contagem("declaracoes"),
                TotalRelatorio::soma("positivos", "TOTAL_GERAL_VAF").se(Positivo),
                TotalRelatorio::soma("negativos", "TOTAL_GERAL_VAF").se(Negativo)};
    // A rule above the summary separates it from the last detail row.
    d.sumario.reguaAcima = true;
    d.sumario.linhas = {{P::rotulo("Total de declarações:", 40), P::total("declaracoes"),
                         P::rotulo("Total positivos:", 45).antesDe("VAF"),
                         P::total("positivos").sob("VAF").direita().comMascara(kInteiro)},
                        {P::rotulo("Total negativos:", 45).antesDe("VAF"),
                         P::total("negativos").sob("VAF").direita().comMascara(kInteiro)}};
    d.arquivo = "_Dec_Entregues_Fora_Prazo.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_recusadas()
{
    DefinicaoRelatorio d;
    d.titulo = "Recusadas por Responsável";
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.tituloPagina = {"Relação de Contribuintes com Declarações Recusadas por Responsável"};
    d.municipio = {O::DaLinha, "MUNIC_NOME"};
    // A declaration is listed once for each refused history row, and only when none of its history
    // rows has situation 'E'; a declaration refused twice therefore shows two rows.
    d.consulta.sql =
        "SELECT DCL.MUNIC_CODIGO,DCL.RESP_NOME, MUN.MUNIC_NOME,DCL.RESP_DDD, DCL.RESP_TELEFONE, "
        "DCL.DEC_IE,DCL.DEC_NOME, HIS.HIST_SITUACAO,HIS.HIST_SUBSTITUI,HIS.HIST_PROTOCOLO, "
        "HIS.HIST_ERROS,HIS.HIST_DATA ,HIS.HIST_VAF,HIST_HORA FROM DECLARACOES DCL LEFT OUTER JOIN "
        "HISTORICO HIS ON DCL.DEC_ID = HIS.DEC_ID INNER JOIN MUNICIPIOS MUN ON DCL.MUNIC_CODIGO = "
        "MUN.MUNIC_CODIGO WHERE (DCL.MUNIC_CODIGO = :MUNICIPIO) AND (HIS.HIST_SITUACAO = 'R') AND (SELECT "
        "COUNT(HIS2.HIST_SITUACAO) FROM HISTORICO HIS2 WHERE HIS2.DEC_ID = DCL.DEC_ID AND "
        "HIS2.HIST_SITUACAO='E')=0 ORDER BY DCL.MUNIC_CODIGO ASC ,DCL.RESP_NOME ASC ,DCL.DEC_IE ASC";
    d.consulta.parametros = {{"MUNICIPIO", V::CodigoMunicipio}};
    d.consulta.campos = {
        {"MUNIC_CODIGO", T::Texto, 3},    {"RESP_NOME", T::Texto, 40},    {"MUNIC_NOME", T::Texto, 40, true},
        {"RESP_DDD", T::Texto, 3},        {"RESP_TELEFONE", T::Texto, 9}, {"DEC_IE", T::Texto, 13},
        {"DEC_NOME", T::Texto, 60},       {"HIST_SITUACAO", T::Texto, 1}, {"HIST_SUBSTITUI", T::Texto, 1},
        {"HIST_PROTOCOLO", T::Texto, 12}, {"HIST_ERROS", T::Texto, 15},   {"HIST_DATA", T::Data},
        {"HIST_VAF", T::Fixo, 15},        {"HIST_HORA", T::Hora}};
    d.colunas = colunasRecusadas();
    // "doResponsavel" restarts with each responsible, while "recusas" counts the whole
    // municipality.
    d.totais = {TotalRelatorio::contagem("doResponsavel").doGrupo("responsavel"),
                TotalRelatorio::contagem("recusas")};
    GrupoRelatorio g;
    g.nome = "responsavel";
    // The municipality is fixed by the parameter, so the ordering by RESP_NOME after it keeps each
    // responsible's rows together.
    g.campos = {"RESP_NOME"};
    g.cabecalho.linhas = {{P::rotulo("Responsável:", 22).negrito(), P::campo("RESP_NOME", 93).negrito(),
                           P::rotulo("DDD/Fone:", 18), P::campos({"RESP_DDD", "RESP_TELEFONE"}, 60)}};
    // One unit of space after the group header, before the first detail row.
    g.cabecalho.espacoApos = 1;
    g.rodape = ContagemAbaixo("Recusas / Responsável:", 45, "doResponsavel", 2);
    d.grupos = {g};
    d.sumario = ContagemAbaixo("Recusas / Município:", 45, "recusas");
    d.arquivo = "_Dec_Recusadas_Por_Responsavel.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_recusadas_nome()
{
    DefinicaoRelatorio d;
    d.titulo = "Recusadas por IE";
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.tituloPagina = {"Relação de Declarações Recusadas por Inscrição Estadual"};
    d.municipio = {O::DaLinha, "MUNIC_NOME"};
    // Same refusal test as the by-responsible list, with no grouping; rows come in IE order.
    d.consulta.sql =
        "SELECT DCL.MUNIC_CODIGO,DCL.DEC_IE,DCL.DEC_NOME,HIS.HIST_SITUACAO, "
        "HIS.HIST_SUBSTITUI,HIS.HIST_PROTOCOLO,HIS.HIST_ERROS,HIS.HIST_DATA,HIS.HIST_HORA, HIS.HIST_VAF, "
        "MUN.MUNIC_NOME FROM DECLARACOES DCL LEFT OUTER JOIN HISTORICO HIS ON DCL.DEC_ID = HIS.DEC_ID "
        "INNER JOIN MUNICIPIOS MUN ON DCL.MUNIC_CODIGO = MUN.MUNIC_CODIGO WHERE (DCL.MUNIC_CODIGO = "
        ":MUNICIPIO) AND (HIS.HIST_SITUACAO = 'R') AND (SELECT COUNT(HIS2.HIST_SITUACAO) FROM HISTORICO "
        "HIS2 WHERE HIS2.DEC_ID = DCL.DEC_ID AND HIS2.HIST_SITUACAO='E')=0 ORDER BY DCL.MUNIC_CODIGO ASC "
        ",DCL.DEC_IE ASC";
    d.consulta.parametros = {{"MUNICIPIO", V::CodigoMunicipio}};
    d.consulta.campos = {{"MUNIC_CODIGO", T::Texto, 3},
                         {"DEC_IE", T::Texto, 13},
                         {"DEC_NOME", T::Texto, 60},
                         {"HIST_SITUACAO", T::Texto, 1},
                         {"HIST_SUBSTITUI", T::Texto, 1},
                         {"HIST_PROTOCOLO", T::Texto, 12},
                         {"HIST_ERROS", T::Texto, 15},
                         {"HIST_DATA", T::Data},
                         {"HIST_HORA", T::Hora},
                         {"HIST_VAF", T::Fixo, 15},
                         {"MUNIC_NOME", T::Texto, 40, true}};
    d.colunas = colunasRecusadas();
    // A single count over the whole report, shown in the summary.
    d.totais = {TotalRelatorio::contagem("recusas")};
    d.sumario = ContagemAbaixo("Total de recusas:", 35, "recusas");
    d.arquivo = "_Dec_Recusadas_Por_IE.csv";
    return d;
}

DefinicaoRelatorio TForm_rel_subst_recusadas()
{
    DefinicaoRelatorio d;
    d.titulo = "Subs. Recusadas";
    d.orientacao = Relatorio::Orientacao::Paisagem;
    d.tituloPagina = {"Relação de Substituições Recusadas"};
    d.municipio = {O::DaLinha, "MUNIC_NOME"};
    // A refused substitution is a history row 'R' later than the valid declaration's delivery: a
    // later date, or the same date with a later time. Equal date and time is not listed.
    d.consulta.sql =
        "SELECT "
        "DCL.MUNIC_CODIGO,MUN.MUNIC_NOME,DCL.DEC_IE,DCL.DEC_NOME,DCL.DEC_SITUACAO,DCL.DEC_SUBSTITUICAO, "
        "DCL.DEC_PROTOCOLO,DCL.DEC_ENTREGA_DATA,DCL.DEC_ENTREGA_HORA,HIS.HIST_ERROS,HIS.HIST_DATA,HIS.HIST_"
        "HORA, "
        "HIS.HIST_VAF,HIS.HIST_SITUACAO FROM DECLARACOES DCL LEFT OUTER JOIN HISTORICO HIS ON DCL.DEC_ID = "
        "HIS.DEC_ID INNER JOIN MUNICIPIOS MUN ON DCL.MUNIC_CODIGO = MUN.munic_codigo WHERE (DCL.MUNIC_CODIGO "
        "= "
        ":MUNIC_CODIGO) AND (DCL.DEC_SITUACAO = :DEC_SITUACAO) AND (HIS.HIST_SITUACAO = :HIST_SITUACAO) AND "
        "((HIS.HIST_DATA > DCL.DEC_ENTREGA_DATA) OR ((HIS.HIST_DATA = DCL.DEC_ENTREGA_DATA) AND "
        "(HIS.HIST_HORA "
        "> DCL.DEC_ENTREGA_HORA))) ORDER BY DCL.MUNIC_CODIGO ASC, DCL.DEC_IE ASC";
    // The valid declaration is the one in situation 'E'; the refused rows come from its history
    // with situation 'R'.
    d.consulta.parametros = {{"MUNIC_CODIGO", V::CodigoMunicipio},
                             {"DEC_SITUACAO", QStringLiteral("E")},
                             {"HIST_SITUACAO", QStringLiteral("R")}};
    // The valid delivery and the refused one each show date and time together in one column.
    d.colunas = {{"IE", "DEC_IE", 26},
                 {"Razão social", "DEC_NOME", 75},
                 {"Declaração válida", QStringList{"DEC_ENTREGA_DATA", "DEC_ENTREGA_HORA"}, 36},
                 {"Entregas recusadas", QStringList{"HIST_DATA", "HIST_HORA"}, 36},
                 {"VAF", "HIST_VAF", 28, kInteiro, Direita},
                 {"Motivos de recusa", "HIST_ERROS", 69}};
    d.totais = {TotalRelatorio::contagem("recusas")};
    d.sumario = ContagemAbaixo("Total de recusas:", 35, "recusas");
    d.arquivo = "_Substituicoes_Recusadas.csv";
    return d;
}

void Declaracoes_Aceitas_Por_Responsavel(ExecucaoRelatorio &exec)
{
    // Each entry only builds its definition and hands it, with the run, to GeraRelatorio.
    GeraRelatorio(TForm_rel_aceitas(), exec);
}

void Entregues_Fora_Prazo(ExecucaoRelatorio &exec)
{
    // the definitive limit date, whatever index is chosen
    const QDate limite = DataLimiteDoIndice(exec.dm, u'D');
    // With no definitive limit date, the report stops with this error before any query runs.
    if (limite.isNull())
        throw OrbelError(QStringLiteral("Favor informar a data limite do índice definitivo"));
    // The context is changed in place, so exec keeps the definitive date after this report.
    exec.contexto.DataLimite = limite;
    GeraRelatorio(TForm_rel_entregue_fora_prazo(), exec);
}

void Recusadas_Por_Responsavel(ExecucaoRelatorio &exec)
{
    GeraRelatorio(TForm_rel_recusadas(), exec);
}

void Recusadas_Por_IE(ExecucaoRelatorio &exec)
{
    GeraRelatorio(TForm_rel_recusadas_nome(), exec);
}

void Substituicoes_Recusadas(ExecucaoRelatorio &exec)
{
    GeraRelatorio(TForm_rel_subst_recusadas(), exec);
}
