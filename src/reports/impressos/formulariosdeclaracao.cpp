/*
 * Declares each printout of a declaration as a Formulario subclass whose constructor adds blocks
 * in the order they print, so the order of the builder calls below is the order on the page. The
 * helpers in the unnamed namespaces build the pieces the printouts share: the taxpayer line, the
 * responsible block, the DAMEF identification and the rows of the entry and exit tables. Values
 * are named only by source set and field. They are read through DadosFormulario when monta lays
 * the form out, not when it is built. Each condition given with se attaches to the block added
 * just before it. It runs at layout time, and may read the declaration's regime or type through
 * RegimeDaDeclaracao and TipoDaDeclaracao, which stop the printout with OrbelError on a
 * non-integer text.
 */
#include "reports/impressos/formulariosdeclaracao.h"

#include "shell/orbelerror.h"

namespace
{

// the sources, as the data module names them
const QString Dec = QStringLiteral("cdsDeclaracoes");
// Each name has to match the name a set was added under in DadosFormulario. conjunto raises
// OrbelError for a name it does not hold, so a misspelt source fails at print time and not at
// construction.
const QString Exclusoes = QStringLiteral("cdsDec_VafExclusoes");
const QString Vaf = QStringLiteral("cdsDec_Vaf");
const QString Totais = QStringLiteral("cdsTotais");
const QString EntradasSaidas = QStringLiteral("cdsDec_EntradasSaidas");
const QString EntEstado = QStringLiteral("cdsDec_EntEstado");
const QString EntOutros = QStringLiteral("cdsDec_EntOutros");
const QString EntExterior = QStringLiteral("cdsDec_EntExterior");
const QString SaiEstado = QStringLiteral("cdsDec_SaiEstado");
const QString SaiOutros = QStringLiteral("cdsDec_SaiOutros");
const QString SaiExterior = QStringLiteral("cdsDec_SaiExterior");
const QString Estoque = QStringLiteral("cdsDec_Estoque");
const QString Dro = QStringLiteral("cdsDec_Dro");
const QString Do = QStringLiteral("cdsDec_Do");
const QString TotalSN = QStringLiteral("cdsTotalDecSN");
const QString Historico = QStringLiteral("cdsDec_Historico");

using P = PecaFormulario;

// Short builders so the long lines below stay readable: R gives a bold label, V a field with an
// empty mask, which the header says falls back to the form's money mask for floating-point values.
PecaFormulario R(const QString &rotulo)
{
    return P::rotulo(rotulo);
}
PecaFormulario V(const QString &origem, const QString &campo)
{
    return P::valor(origem, campo);
}
// A ValorFormulario for a table row or a pair, with an empty mask and `total` left false, so it
// reads a field and not a kept total.
ValorFormulario de(const QString &origem, const QString &campo)
{
    return {origem, campo, {}};
}
// The char-pointer overload lets the many row literals below be written as plain "FIELD" strings.
// QLatin1String reads them byte by byte, which is fine for the ASCII field names used here.
ValorFormulario de(const QString &origem, const char *campo)
{
    return {origem, QLatin1String(campo), {}};
}

// The values of the " VAF " block end where the first column of the tables above ends.
constexpr double LarguraValoresVaf = 126;

// The money columns of the two-column tables.
ColunaRelatorio coluna(const QString &titulo, double largura = 40)
{
    // A value column of the two-column tables: it has no field because a table's cells come from
    // its rows, an empty mask so money prints with the form's mask, and right alignment so the
    // figures line up by their last digit.
    return ColunaRelatorio(titulo, QString(), largura, {}, Qt::AlignRight);
}

// "Contribuinte:" IE - name
LinhaFormulario contribuinte()
{
    // The two colado pieces print right after the IE with no gap, giving "IE - NAME" as a single
    // run of text after the bold label.
    return {R(QStringLiteral("Contribuinte:")), V(Dec, QStringLiteral("DEC_IE")),
            P::fixo(QStringLiteral(" - ")).colado(), V(Dec, QStringLiteral("DEC_NOME")).colado()};
}

void responsavel(Formulario &f)
{
    // emColuna(110) starts the phone label at 110 mm or later, so the phone sits in the same place
    // whatever the length of the name. If the name runs past 110 mm, the label follows it instead.
    f.cabecalho(QStringLiteral("RESPONSÁVEL (PELAS INFORMAÇÕES)"))
        .linha({R(QStringLiteral("Nome:")), V(Dec, QStringLiteral("RESP_NOME")),
                R(QStringLiteral("Telefone:")).emColuna(110), V(Dec, QStringLiteral("RESP_DDD")),
                V(Dec, QStringLiteral("RESP_TELEFONE"))})
        .linha({R(QStringLiteral("E-Mail:")), V(Dec, QStringLiteral("RESP_MAIL"))});
}

// Items 1 to 3 of both VAF sheets.
void identificacaoVaf(Formulario &f)
{
    // The title band prints once at the start of the document, and the lines after it belong to
    // the flow of the page.
    f.titulo(QStringLiteral("VALOR ADICIONAL FISCAL - VAF"));
    f.linha(contribuinte()).linha({R(QStringLiteral("Município:")), V(Dec, QStringLiteral("Munic_nome"))});
    responsavel(f);
}

// A field read as a whole number, for the rules by regime and taxpayer type: a text that is none
// stops the printout with a message that says which.
int inteiro(const DadosFormulario &d, const QString &campo, const QString &nome)
{
    // Reads the field's text and not its QVariant, so the check is the same whatever type the set
    // stores the code as.
    bool ok = false;
    // Trimming lets a padded code such as " 52 " parse as 52. A null field gives an empty text,
    // which fails toInt below, so a declaration without a row also stops the printout.
    const QString t = d.texto(Dec, campo).trimmed();
    const int n = t.toInt(&ok);
    // Any text toInt rejects lands here, for example "", "5.2" or "A1". The message quotes the
    // text and names the field by `nome`, so the user sees which code is wrong.
    if (!ok)
        throw OrbelError(QStringLiteral("O %1 da declaração (\"%2\") não é um número inteiro; a declaração "
                                        "não pode ser impressa.")
                             .arg(nome, t));
    return n;
}

CondicaoFormulario tipo(const QString &codigo)
{
    // A condition that holds when the taxpayer-type code equals `codigo` as text. It is used below
    // as the blanking rule of table rows.
    return CampoIgual(Dec, QStringLiteral("TIPO_CONTRIB_CODIGO"), codigo);
}

} // namespace

// The regime code of the declaration's current row as an integer. It throws OrbelError through
// inteiro when the text is not a whole number, which aborts the whole layout and not only the
// block that asked.
int RegimeDaDeclaracao(const DadosFormulario &d)
{
    return inteiro(d, QStringLiteral("REG_CODIGO"), QStringLiteral("regime de recolhimento"));
}

// The taxpayer-type code as an integer, with the same OrbelError rule as the regime.
int TipoDaDeclaracao(const DadosFormulario &d)
{
    return inteiro(d, QStringLiteral("TIPO_CONTRIB_CODIGO"), QStringLiteral("tipo de contribuinte"));
}

// --- VAF ------------------------------------------------------------------------------------------

TForm_imp_Vaf::TForm_imp_Vaf() : Formulario(QStringLiteral("VAF"))
{
    // Items 1 to 3 come first, so the exclusions table follows the responsible block.
    identificacaoVaf(*this);

    // The two conditions serve as `brancoQuando` of the rows. With type 0, the rows given `zero`
    // keep their labels but print blank values, and with type 3 the same happens to the rows given
    // `tres`. Rows given {} always print their values.
    const auto zero = tipo(QStringLiteral("0")), tres = tipo(QStringLiteral("3"));
    // A short alias keeps the table rows below on one line each.
    const QString &E = Exclusoes;
    cabecalho(QStringLiteral("EXCLUSÕES"));
    // clang-format off
    tabela(
        {coluna(QStringLiteral("ENTRADAS (R$)")), coluna(QStringLiteral("SAÍDAS (R$)"))},
        {
            {QStringLiteral("Parcela ICMS retida por substituição tributária:"), {de(E, "PARCELA_ST_ENTRADA"), de(E, "PARCELA_ST_SAIDA")}, zero},
            {QStringLiteral("Parcela IPI que não integre base de cálculo ICMS:"), {de(E, "PARCELA_IPI_ENTRADA"), de(E, "PARCELA_IPI_SAIDA")}, zero},
            {QStringLiteral("Energia elétrica/comunicação:"), {de(E, "ENERGIA_COMUNICACAO_ETNRADA")}, zero},
            {QStringLiteral("Transportes (parcela não utilizada):"), {de(E, "TRANSPORTES_ENTRADA")}, zero},
            {QStringLiteral("Subcontratação de serviços de transporte:"), {de(E, "SUBCONTRATACAO_TRANSP_ENTRADA")}, tres},
            {QStringLiteral("Transp. iniciados em outros países/UF/Mun/Aero Pass."), {{}, de(E, "TRANSPORTE_INTERNACIONAL_SAIDA")}, tres},
            {QStringLiteral("Ativo imobilizado:"), {de(E, "ATIVO_IMOBILIZADO_ENTRADA"), de(E, "ATIVO_IMOBILIZADO_SAIDA")}, zero},
            {QStringLiteral("Material de uso e consumo:"), {de(E, "MATERIAL_USO_CONSUMO_ENTRADA"), de(E, "MATERIAL_USO_CONSUMO_SAIDA")}, zero},
            {QStringLiteral("Outras:"), {de(E, "OUTRAS_ENTRADAS"), de(E, "OUTRAS_SAIDAS")}, zero},
            {QStringLiteral("Ajustes:"), {de(E, "AJUSTE_ENTRADA"), de(E, "AJUSTE_SAIDA")}, {}},
            {QStringLiteral("Extraordinárias:"), {de(E, "EXTRAORDINARIAS_ENTRADA"), de(E, "EXTRAORDINARIAS_SAIDA")}, {}},
            {QStringLiteral("Total:"), {de(E, "TOTAL_EXCLUSOES_ENTRADAS"), de(E, "TOTAL_EXCLUSOES_SAIDA")}, {}},
        });
    // clang-format on

    cabecalho(QStringLiteral(" VAF "));
    // A single column of four pairs whose width makes its values end under the tables' first
    // column, with "VAF" last as the total of the three above it.
    pares({{{QStringLiteral("Saídas:"), de(Vaf, "SAIDAS_VAF")},
            {QStringLiteral("Entradas:"), de(Vaf, "ENTRADAS_VAF")},
            {QStringLiteral("Outras entradas:"), de(Vaf, "OUTRAS_ENTRADAS_VAF")},
            {QStringLiteral("VAF"), de(Vaf, "TOTAL_GERAL_VAF")}}},
          LarguraValoresVaf);

    // the regimes 52 to 55 declare no operations
    grupo([](Formulario &f) {
        // The lambda captures nothing: these names refer to the namespace-level strings, which
        // exist whenever the group is declared.
        const QString &T = Totais, &ES = EntradasSaidas;
        // The heading is inside the group, so it disappears together with the table when the
        // condition below fails.
        f.cabecalho(QStringLiteral("Total Operações"));
        // clang-format off
        f.tabela(
            {coluna(QStringLiteral("ENTRADAS (R$)")), coluna(QStringLiteral("SAÍDAS (R$)"))},
            {
                {QStringLiteral("Compras/Vendas:"), {de(T, "ENT_COMPRAS_VC"), de(T, "SAI_COMPRAS_VC")}},
                {QStringLiteral("Transferências:"), {de(T, "ENT_TRANSFERENCIAS_VC"), de(T, "SAI_TRANSFERENCIAS_VC")}},
                {QStringLiteral("Devolução:"), {de(T, "ENT_DEVOLUCOES_VC"), de(T, "SAI_DEVOLUCOES_VC")}},
                {QStringLiteral("Energia Elétrica + Comunicação:"), {de(T, "ENT_ENERGIA_COMUNICACOES_VC"), de(T, "SAI_ENERGIA_COMUNICACOES_VC")}},
                {QStringLiteral("Transporte:"), {de(T, "ENT_TRANSPORTES_VC"), de(T, "SAI_TRANSPORTES_VC")}},
                {QStringLiteral("Outros:"), {de(T, "ENT_OUTRAS_VC"), de(T, "SAI_OUTRAS_VC")}},
                {QStringLiteral("Total:"), {de(T, "calcTotalEntrada"), de(T, "calcTotalSaida")}},
                LinhaTabela::regua(),
                {QStringLiteral("Autuações Fiscais:"), {de(ES, "AUTUACOES_ENTRADA"), de(ES, "AUTUACOES_SAIDA")}},
                {QStringLiteral("Ajuste de transferência:"), {de(EntOutros, "AJUSTE_TRANSF_INTERESTADUAL"), de(SaiOutros, "AJUSTE_TRANSF_INTER_SAIDAS")}},
                LinhaTabela::regua(),
                {QStringLiteral("Transporte tomado:"), {{}, de(SaiEstado, "TRANSPORTE_TOMADO")}},
                {QStringLiteral("Cooperativas:"), {{}, de(ES, "COOPERATIVA")}},
                {QStringLiteral("Produtos Agropecuários:"), {de(ES, "PROD_AGROPECUARIO")}},
                {QStringLiteral("Geração de Energia Elétrica:"), {de(EntEstado, "GERACAO_ENERGIA_ELETRICA")}},
            });
        // clang-format on
    });
    // se applies to the block added last, the group above, so this call has to stay right after
    // grupo. The regime is read when the form is laid out. Regime 53 gives false and drops the
    // heading and the table, while 51 or 56 prints them. A regime that is not an integer stops the
    // whole printout.
    se([](const DadosFormulario &d) {
        const int regime = RegimeDaDeclaracao(d);
        return regime < 52 || regime > 55;
    });

    // Two single-pair columns of 60 mm each put the initial and final stock side by side.
    cabecalho(QStringLiteral("ESTOQUE DE MERCADORIAS E PRODUTOS"));
    pares({{{QStringLiteral("INICIAL (R$)"), de(Estoque, "TOTAL_INICIAL")}},
           {{QStringLiteral("FINAL (R$)"), de(Estoque, "TOTAL_FINAL")}}},
          60);
}

// The Simples Nacional VAF sheet, which shares the identification but shows only the exit
// exclusions and no operations table.
TForm_imp_Vaf_SN::TForm_imp_Vaf_SN(bool exclusoes) : Formulario(QStringLiteral("VAF"))
{
    identificacaoVaf(*this);

    // The heading and the table form one group so that the flag below hides both at once.
    grupo([](Formulario &f) {
        const QString &E = Exclusoes;
        f.cabecalho(QStringLiteral("EXCLUSÕES"));
        // clang-format off
        f.tabela({coluna(QStringLiteral("SAÍDAS (R$)"))},
                 {
                     {QStringLiteral("Subcontratação de serviços de transporte:"), {de(E, "SUBCONTRATACAO_TRANSP_ENTRADA")}},
                     {QStringLiteral("Transp. iniciados em outros países / UF / Municipal:"), {de(E, "TRANSPORTE_INTERNACIONAL_SAIDA")}},
                     {QStringLiteral("Total:"), {de(E, "TOTAL_EXCLUSOES_SAIDA")}},
                 });
        // clang-format on
    });
    // The flag is captured by value when the form is built and the data is ignored, so every
    // printout of this instance either shows the exclusions or leaves them out.
    se([exclusoes](const DadosFormulario &) { return exclusoes; });

    cabecalho(QStringLiteral(" VAF "));
    // Unlike the full VAF sheet, there is no "Entradas:" pair, so the three values take the first
    // three lines.
    pares({{{QStringLiteral("Saídas:"), de(Vaf, "SAIDAS_VAF")},
            {QStringLiteral("Outras entradas:"), de(Vaf, "OUTRAS_ENTRADAS_VAF")},
            {QStringLiteral("VAF"), de(Vaf, "TOTAL_GERAL_VAF")}}},
          LarguraValoresVaf);
}

// --- VAF details ----------------------------------------------------------------------------------

TForm_imp_VafOutrasEntradas::TForm_imp_VafOutrasEntradas()
    : Formulario(QStringLiteral("VAF - Detalhamento de outroas entradas"))
{
    // The title band prints once. The taxpayer line after it flows with the sections.
    titulo(QStringLiteral("VAF - DETALHAMENTO DE OUTRAS ENTRADAS"));
    linha(contribuinte());

    // Each section shows these three columns, with the municipality code, its name under no title
    // of its own, and the value. With the detail mask, a zero or negative value prints "---".
    const QVector<ColunaRelatorio> colunas{
        {QStringLiteral("Município"), QStringLiteral("MUNIC_DETALHAMENTO"), 15},
        {QString(), QStringLiteral("MUNIC_NOME"), 90},
        {QStringLiteral("Valor (R$)"), QStringLiteral("VALOR_MUNICIPIO"), 40, kMascaraDetalhes,
         Qt::AlignRight},
    };
    // One name shared by every section's `acumulaEm` and by the closing line, so each section's
    // sum adds into the same kept total.
    const QString geral = QStringLiteral("geral");
    // Captures by reference, which is sound only because the lambda is called within the
    // constructor. Each call adds a section of source `origem` whose total sums VALOR_MUNICIPIO
    // over its printed rows, closes with a "Totalização:" line and adds into `geral`. For example,
    // sections summing 100 and 250 leave 350 under `geral`.
    const auto fonte = [&](const char *origem, const char *titulo) {
        secao(QLatin1String(origem), QString::fromUtf8(titulo), colunas,
              {TotalRelatorio::soma(QLatin1String(origem), QStringLiteral("VALOR_MUNICIPIO")),
               QStringLiteral("Totalização:"),
               kMascaraTotais,
               {geral}});
    };
    // The sections print in the order of these calls, and a source with no rows prints nothing,
    // title included.
    fonte("cdsDetMercRural", "Aquisição de Mercadoria Rural");
    fonte("cdsDetRevAmb", "Revendedores Ambulantes");
    fonte("cdsDetProdRural", "Produção Rural");
    fonte("cdsDetMercDispNota", "Aquisição de Mercadoria Dispensada de Nota");
    fonte("cdsDetRefOutMunic", "Refeição Outros Municípios");
    fonte("cdsDetServComu", "Serviços de Comunicação");
    fonte("cdsDetServTrans", "Serviços de Transporte");

    regua(); // the grand total apart from the last section's
    // The grand total goes under the VALOR_MUNICIPIO column of the same columns, so it lines up
    // with the sections' values, and it prints with the totals mask.
    linhaTotal(QStringLiteral("Totalização:"), ValorFormulario::doTotal(geral), colunas,
               QStringLiteral("VALOR_MUNICIPIO"));
}

TForm_imp_VafOutrasEntradas_Simples_Nacional::TForm_imp_VafOutrasEntradas_Simples_Nacional()
    : Formulario(QString()) // no title of its own: the preview keeps its default
{
    titulo(QStringLiteral("VAF - DETALHAMENTO DE OUTRAS ENTRADAS"));
    linha(contribuinte());

    // Per source: the set, the section title, the label of its line in the closing summary, and
    // the field its total sums. The road-transport section sums VALOR_COMPUTADO while the others
    // sum VALOR.
    const struct {
        const char *origem, *titulo, *total, *somado;
    } tipos[] = {
        {"cdsVafDetProdAgro", "PRODUTOS AGROPECUÁRIOS", "Total Produtos Agropecuários: ", "VALOR"},
        {"cdsVafDetGeraEnergia", "GERAÇÃO DE ENERGIA ELÉTRICA",
         "Total de Geração de Energia Elétrica: ", "VALOR"},
        {"cdsVafDetTransporteTomado", "TRANSPORTE TOMADO", "Total de Transporte Tomado: ", "VALOR"},
        {"cdsVafDetCooperativas", "COOPERATIVAS", "Total de Cooperativas: ", "VALOR"},
        {"cdsVafDetServicosRodoviarios", "PRESTAÇÃO SERVIÇO TRANSPORTE RODOVIÁRIO",
         "Total de Serviço de Transporte Rodoviário: ", "VALOR_COMPUTADO"},
        {"cdsVafDetMudancaMunicipio", "MUDANÇA DE  MUNICÍPIO", "Total de Mudança de Municipio: ", "VALOR"},
        {"cdsVafDetOutrasEntradasPorMunicipio", "OUTRAS ENTRADAS A DETALHAR POR MUNICÍPIO",
         "Total Outras Entradas a Detalhar por Município: ", "VALOR"},
        {"cdsVafDetResumoMunicipio", "RESUMO POR MUNICÍPIO", "Total Resumo por Município: ", "VALOR"},
    };
    // The widths add up to 162 mm (15 + 59 + 34 + 20 + 34). The percentage prints as a plain
    // decimal without the money mask, and both money columns print "---" for zero or negative
    // amounts.
    const QVector<ColunaRelatorio> colunas{
        {QStringLiteral("Município"), QStringLiteral("MUNIC_CODIGO"), 15},
        {QString(), QStringLiteral("MUNIC_NOME"), 59},
        {QStringLiteral("Valor (R$)"), QStringLiteral("VALOR"), 34, kMascaraDetalhes, Qt::AlignRight},
        {QStringLiteral("Percentual"), QStringLiteral("PERC_MUNIC"), 20, kSemMascara, Qt::AlignRight},
        {QStringLiteral("Val. Computado"), QStringLiteral("VALOR_COMPUTADO"), 34, kMascaraDetalhes,
         Qt::AlignRight},
    };
    // Each section's total is kept under the source name itself, which is the name the summary
    // below reads back. With no label, the sections print no closing line of their own, and with
    // an empty `acumulaEm` no grand total is kept.
    for (const auto &t : tipos)
        secao(
            QLatin1String(t.origem), QString::fromUtf8(t.titulo), colunas,
            {TotalRelatorio::soma(QLatin1String(t.origem), QLatin1String(t.somado)), {}, kMascaraTotais, {}});

    // Separates the summary from the last section.
    regua();
    // DadosFormulario::total reads the kept totals with QHash::value, which gives 0.0 for a name
    // never summed. That is how a section whose set had no rows still gets its summary line.
    QVector<ParFormulario> totais; // all eight, a removed section with 0
    for (const auto &t : tipos)
        totais.append({QString::fromUtf8(t.total), ValorFormulario::doTotal(QLatin1String(t.origem))});
    // A single column 120 mm wide, with eight lines in the order of `tipos`, each printed with the
    // totals mask.
    pares({totais}, 120);
}

// --- DAMEF ----------------------------------------------------------------------------------------

namespace
{

// The identification of both summaries; the complete form adds "UF: VP" to the declared
// municipality and " / " between the CNAE and its subdivision.
void identificacaoDamef(Formulario &f, bool completa)
{
    // A lambda so each line that needs "UF: VP" gets a fresh pair of pieces.
    const auto uf = [] {
        return QVector<PecaFormulario>{R(QStringLiteral("UF:")), P::fixo(QStringLiteral("VP"))};
    };
    f.linha(contribuinte());
    f.linha({R(QStringLiteral("Endereço:")), V(Dec, QStringLiteral("CONT_ENDERECO"))});
    f.linha({R(QStringLiteral("Bairro:")), V(Dec, QStringLiteral("CONT_BAIRRO")), R(QStringLiteral("CEP:")),
             V(Dec, QStringLiteral("CONT_CEP")), R(QStringLiteral("Agência Postal:")),
             V(Dec, QStringLiteral("CONT_AGPOSTAL")), R(QStringLiteral("Caixa Postal:")),
             V(Dec, QStringLiteral("CONT_CXPOSTAL"))});
    // The QVector sums join the municipality, the UF pair and the phone into one line of pieces
    // that flow from the left.
    f.linha(LinhaFormulario{R(QStringLiteral("Município:")), V(Dec, QStringLiteral("Munic_nome"))} + uf() +
            LinhaFormulario{R(QStringLiteral("Telefone:")), V(Dec, QStringLiteral("CONT_DDD")),
                            V(Dec, QStringLiteral("CONT_FONE"))});
    // Only the complete form adds the UF after the declared municipality. The simplified form ends
    // the line at the name.
    f.linha(
        LinhaFormulario{R(QStringLiteral("Município declarado:")), V(Dec, QStringLiteral("NOME_MUNICIPIO"))} +
        (completa ? uf() : LinhaFormulario{}));
    f.linha({R(QStringLiteral("Regime:")), V(Dec, QStringLiteral("Regime_nome")), R(QStringLiteral("Tipo:")),
             V(Dec, QStringLiteral("Tipo_descricao"))});
    f.linha({R(QStringLiteral("Mês inicial:")), V(Dec, QStringLiteral("DEC_MES_INICIAL")),
             R(QStringLiteral("Mês final:")), V(Dec, QStringLiteral("DEC_MES_FINAL"))});
    // The label is glued to the code, so the line starts "CNAE: 1234" with the label's own space.
    // The complete form then glues " / " and the subdivision ("1234 / 56"), while the simplified
    // form sets the subdivision after a normal gap. Both end with " - " and the description,
    // glued.
    LinhaFormulario cnae{R(QStringLiteral("CNAE: ")).colado(), V(Dec, QStringLiteral("CNAEF_ID")).colado()};
    if (completa)
        cnae << P::fixo(QStringLiteral(" / ")).colado() << V(Dec, QStringLiteral("DESMEMBRAMENTO")).colado();
    else
        cnae << V(Dec, QStringLiteral("DESMEMBRAMENTO"));
    cnae << P::fixo(QStringLiteral(" - ")).colado() << V(Dec, QStringLiteral("DescricaoCNAEF")).colado();
    f.linha(cnae);
    // Date and time print as two values one after the other, the date as dd/mm/yyyy.
    f.linha({R(QStringLiteral("Protocolo:")), V(Dec, QStringLiteral("DEC_PROTOCOLO")),
             R(QStringLiteral("Entrega:")), V(Dec, QStringLiteral("DEC_ENTREGA_DATA")),
             V(Dec, QStringLiteral("DEC_ENTREGA_HORA")), R(QStringLiteral("Mudou de município:")),
             V(Dec, QStringLiteral("DEC_MUDOUMUNIC")), R(QStringLiteral("Substituição:")),
             V(Dec, QStringLiteral("DEC_SUBSTITUICAO"))});
    // The responsible block closes the identification of both summaries.
    responsavel(f);
}

// Only the office and the document line differ from the defaults, so the year still comes from
// DEC_EXERCICIO.
CabecalhoFormulario cabecalhoSimplificada()
{
    CabecalhoFormulario c;
    c.secretaria = DefinicaoRelatorio::Secretaria::DeFazenda;
    c.documento = QStringLiteral("Declaração Anual do Simples Nacional - Ano Base");
    return c;
}

} // namespace

// The complete summary: identification, stock table, either the operating result or the operating
// expenses depending on the bookkeeping flag, then exclusions and VAF.
TForm_imp_Damef_DebCred::TForm_imp_Damef_DebCred() : Formulario(QStringLiteral("Damef Débito e Crédito"))
{
    titulo(QStringLiteral("DAMEF COMPLETA"));
    identificacaoDamef(*this, true);

    const QString &S = Estoque;
    cabecalho(QStringLiteral("ESTOQUE DE MERCADORIAS E PRODUTOS"));
    // clang-format off
    tabela({coluna(QStringLiteral("INICIAL(R$)")), coluna(QStringLiteral("FINAL(R$)"))},
           {
               {QStringLiteral("Tributados:"), {de(S, "PRODUTOS_TRIBUTADOS_INICIAL"), de(S, "PRODUTOS_TRIBUTADOS_FINAL")}},
               {QStringLiteral("Sujeitos a ST:"), {de(S, "SUJEITOS_SUBST_INICIAL"), de(S, "SUJEITOS_SUBST_FINAL")}},
               {QStringLiteral("Isentos/Não incidência:"), {de(S, "ISENTOS_NAO_INCIDENCIA_INICIAL"), de(S, "ISENTOS_NAO_INCIDENCIA_FINAL")}},
               {QStringLiteral("Outros:"), {de(S, "OUTROS_INICIAL"), de(S, "OUTROS_FINAL")}},
               {QStringLiteral("Total:"), {de(S, "TOTAL_INICIAL"), de(S, "TOTAL_FINAL")}},
           });
    // clang-format on

    const auto escrita = [](const char *valor) {
        // Compares the text of ESCRITA_CONTABIL with a one-letter code.
        return CampoIgual(Dec, QStringLiteral("ESCRITA_CONTABIL"), QLatin1String(valor));
    };
    // The operating result, as two columns of pairs sharing the page. It is shown only when the
    // bookkeeping flag is "S".
    grupo([](Formulario &f) {
        f.cabecalho(QStringLiteral("DEMONSTRAÇÃO DO RESULTADO OPERACIONAL (R$)"));
        f.pares(
            {{
                 {QStringLiteral("Receita bruta:"), de(Dro, "RECEITA_BRUTA")},
                 {QStringLiteral("Devoluções / abatimentos:"), de(Dro, "DEVOLUCOES_ABATIMENTOS")},
                 {QStringLiteral("Impostos:"), de(Dro, "IMPOSTOS")},
                 {QStringLiteral("Receita líquida:"), de(Dro, "RECEITA_LIQUIDA")},
                 {QStringLiteral("CMS / CPS / CSP:"), de(Dro, "CMS_CPS")},
             },
             {
                 {QStringLiteral("Lucro ou prejuízo bruto:"), de(Dro, "LUCRO_PREJUIZO_BRUTO")},
                 {QStringLiteral("Despesas operacionais:"), de(Dro, "DESPESAS_OPERACIONAIS")},
                 {QStringLiteral("Outras receitas operacionais:"), de(Dro, "OUTRAS_RECEITAS_OPERACIONAIS")},
                 {QStringLiteral("Outras depesas operacionais:"), de(Dro, "OUTRAS_DESPESAS_OPERACIONAIS")},
                 {QStringLiteral("Cor. Monetária Dem. Financeiras:"), de(Dro, "CORRECAO_MONETARIA")},
                 {QStringLiteral("Lucro ou Prejuízo Operacional:"), de(Dro, "LUCRO_PREJUIZO_OPERACIONAL")},
             }});
    });
    // Attaches to the group just above. With "S" the result prints, with "N" the expenses below
    // print instead, and with any other text or a null field neither prints.
    se(escrita("S"));
    // The operating expenses, shown only when the bookkeeping flag is "N".
    grupo([](Formulario &f) {
        f.cabecalho(QStringLiteral("DESPESAS OPERACIONAIS (R$)"));
        // The left column has eight pairs. The empty pair in the right column pads it to eight
        // lines as well, so its "Total" lines up with the last line of the left column.
        f.pares({{
                     {QStringLiteral("Pró-labore:"), de(Do, "PRO_LABORE")},
                     {QStringLiteral("Salários/comissões:"), de(Do, "SALARIOS_COMISSOES")},
                     {QStringLiteral("Encargos sociais:"), de(Do, "ENCARGOS_SOCIAIS")},
                     {QStringLiteral("Serviços profissionais:"), de(Do, "SERVICOS_PROFISSIONAIS")},
                     {QStringLiteral("Propaganda/publicidade:"), de(Do, "PROPAGANDA_PUBLICIDADE")},
                     {QStringLiteral("Tributos/taxas:"), de(Do, "TRIBUTOS_TAXAS")},
                     {QStringLiteral("Aluguéis/condomínios:"), de(Do, "ALUGUEIS_CONDOMINIOS")},
                     {QStringLiteral("Água/luz/telefone:"), de(Do, "AGUA_LUZ_TELEFONE")},
                 },
                 {
                     {QStringLiteral("Fretes/carretos:"), de(Do, "FRETES_CARRETOS")},
                     {QStringLiteral("Combustíveis/lubrificantes:"), de(Do, "COMBUSTIVEIS_LUBRIFICANTES")},
                     {QStringLiteral("Seguros:"), de(Do, "SEGUROS")},
                     {QStringLiteral("Despesas financeiras:"), de(Do, "DESPESAS_FINANCEIRAS")},
                     {QStringLiteral("Despesas gerais:"), de(Do, "DESPESAS_GERAIS")},
                     {QStringLiteral("Outras:"), de(Do, "OUTRAS_DESPESAS")},
                     {}, // the total on the last line
                     {QStringLiteral("Total"), de(Do, "TOTAL")},
                 }});
    });
    se(escrita("N"));

    // Two headings, the second over the right half, standing above the exclusions column and the
    // VAF column of the pairs below.
    cabecalho(QStringLiteral("TOTAL DE EXCLUSÕES (R$)"), QStringLiteral("VAF (R$)"));
    pares({{
               {QStringLiteral("Exclusões de Entradas:"), de(Exclusoes, "TOTAL_EXCLUSOES_ENTRADAS")},
               {QStringLiteral("Exclusões de Saídas:"), de(Exclusoes, "TOTAL_EXCLUSOES_SAIDA")},
           },
           {
               {QStringLiteral("Saídas VAF:"), de(Vaf, "SAIDAS_VAF")},
               {QStringLiteral("Entradas VAF:"), de(Vaf, "ENTRADAS_VAF")},
               {QStringLiteral("Outras entradas VAF:"), de(Vaf, "OUTRAS_ENTRADAS_VAF")},
               {QStringLiteral("VAF:"), de(Vaf, "TOTAL_GERAL_VAF")},
           }});
}

// The simplified summary prints under a header that takes a different office and document line
// from cabecalhoSimplificada.
TForm_imp_Damef_Simplificada::TForm_imp_Damef_Simplificada()
    : Formulario(QStringLiteral("Damef simplificada"), cabecalhoSimplificada())
{
    // The identification is built with completa false, so there is no UF after the declared
    // municipality and the CNAE subdivision follows with a gap.
    titulo(QStringLiteral("DASN"));
    identificacaoDamef(*this, false);

    // Every value of the operations block comes from the Simples Nacional totals set.
    const QString &T = TotalSN;
    cabecalho(QStringLiteral("OPERAÇÕES/PRESTAÇÕES"));
    pares({{
               {QStringLiteral("Vendas Ambulantes:"), de(T, "DEC_TOTAL_AMBULANTES")},
               {QStringLiteral("Produção Rural"), de(T, "DEC_TOTAL_PROD_RURAL")},
               {QStringLiteral("Aquisição Mercadoria Rural:"), de(T, "DEC_TOTAL_AQUIS_MERC_RURAL")},
               {QStringLiteral("Aquisição Mercadoria Dispensa Nota:"), de(T, "DEC_TOTAL_AQUIS_DISP_NOTA")},
               {QStringLiteral("Refeição Outros Municípios:"), de(T, "DEC_TOTAL_REFEICAO_OUT_MUNIC")},
           },
           {
               {QStringLiteral("Serviço de Comunicação:"), de(T, "DEC_TOTAL_SERVICO_COMUNICACAO")},
               {QStringLiteral("Serviço de Transporte:"), de(T, "DEC_TOTAL_SERVICO_TRANSPOTE")},
               {QStringLiteral("Receita Bruta:"), de(T, "DEC_TOTAL_RECEITA_BRUTA")},
               {QStringLiteral("Autuações:"), de(T, "DEC_TOTAL_AUTUACOES")},
               {QStringLiteral("Transferencia de Mercadoria:"), de(T, "DEC_TOTAL_TRANSF_MERCADORIA")},
           }});

    cabecalho(QStringLiteral("VAF"));
    // Same width as the VAF blocks of the VAF sheets, so these two values end at the same place.
    pares({{{QStringLiteral("Outras entradas VAF:"), de(Vaf, "OUTRAS_ENTRADAS_VAF")},
            {QStringLiteral("VAF:"), de(Vaf, "TOTAL_GERAL_VAF")}}},
          LarguraValoresVaf);
}

// --- entry and exit tables ------------------------------------------------------------------------

namespace
{

// Four columns of 30, 30, 30 and 34 mm. Only the title of the last one differs between the entries
// and the exits.
QVector<ColunaRelatorio> colunasGrade(const QString &ultima)
{
    return {coluna(QStringLiteral("Valor Contábil"), 30), coluna(QStringLiteral("Base de Cálculo"), 30),
            coluna(QStringLiteral("ICMS"), 30), coluna(ultima, 34)};
}

// A row of an entry or exit table: the book value, base and ICMS of a kind, then its last column.
LinhaTabela grade(const char *rotulo, const QString &origem, const char *tipo, const char *ultima)
{
    // Builds the field names from the kind. "COMPRAS" reads COMPRAS_VC, COMPRAS_BC and
    // COMPRAS_ICMS, and the last column's field is given whole, because its names do not follow
    // the same pattern.
    const QString t = QLatin1String(tipo);
    return {QString::fromUtf8(rotulo),
            {de(origem, t + QStringLiteral("_VC")), de(origem, t + QStringLiteral("_BC")),
             de(origem, t + QStringLiteral("_ICMS")), de(origem, QLatin1String(ultima))}};
}

// A single value in the last column, under a table.
LinhaTabela ultima(const char *rotulo, const QString &origem, const char *campo)
{
    // Three empty ValorFormulario leave the first three cells blank, and only the last column
    // shows a value.
    return {QString::fromUtf8(rotulo), {{}, {}, {}, de(origem, QLatin1String(campo))}};
}

// The label column width of every entry and exit table, which keeps the tables of one sheet
// aligned with each other.
constexpr double LarguraRotuloGrade = 56;

} // namespace

// Three tables by origin, then the totals. Each extra table continues under the columns of the one
// above.
TForm_imp_Damef_Entradas::TForm_imp_Damef_Entradas() : Formulario(QStringLiteral("Damef - Entradas"))
{
    titulo(QStringLiteral("DAMEF - ENTRADAS"));
    linha(contribuinte()).linha({R(QStringLiteral("Município:")), V(Dec, QStringLiteral("Munic_nome"))});
    // One column set shared by every table of the sheet, so all cells line up.
    const auto colunas = colunasGrade(QStringLiteral("Op.Prest.S/Crédito"));

    cabecalho(QStringLiteral("Entradas do Estado (R$)"));
    tabela(colunas,
           {
               grade("Compras", EntEstado, "COMPRAS", "COMPRAS_SEM_CREDITO"),
               grade("Transferências", EntEstado, "TRANSFERENCIAS", "TRANSFERENCIA_SEM_CREDITO"),
               grade("Devoluções", EntEstado, "DEVOLUCOES", "DEVOLUCOES_SEM_CREDITO"),
               grade("Energia elétrica", EntEstado, "ENERGIA_ELETRICA", "ENERGIA_ELETRICA_SEM_CREDITO"),
               grade("Comunicações", EntEstado, "COMUNICACOES", "COMUNICACOES_SEM_CREDITO"),
               grade("Transportes", EntEstado, "TRANSPORTES", "TRANSPORTES_SEM_CREDITO"),
               grade("Outras", EntEstado, "OUTRAS", "OUTRAS_SEM_CREDITO"),
               grade("Subtotal", EntEstado, "SUBTOTAL", "SUBTOTAL_SEM_CREDITO"),
           },
           LarguraRotuloGrade);
    // With `titulos` false, these rows go on under the columns of the table above without
    // repeating the titles.
    tabela(colunas,
           {
               ultima("Produtos agropecuários", EntradasSaidas, "PROD_AGROPECUARIO"),
               ultima("Geração de energia elétrica", EntEstado, "GERACAO_ENERGIA_ELETRICA"),
           },
           LarguraRotuloGrade, false);

    cabecalho(QStringLiteral("Entradas de Outros Estados (R$)"));
    tabela(colunas,
           {
               grade("Compras", EntOutros, "COMPRAS", "COMPRAS_SEM_CREDITO"),
               grade("Transferências", EntOutros, "TRANSFERENCIAS", "TRANSFERENCIA_SEM_CREDITO"),
               grade("Devoluções", EntOutros, "DEVOLUCOES", "DEVOLUCAO_SEM_CREDITO"),
               grade("Energia elétrica", EntOutros, "ENERGIA_ELETRICA", "ENERGIAELETRICA_SEM_CREDITO"),
               grade("Comunicações", EntOutros, "COMUNICACOES", "COMUNICACOES_SEM_CREDITO"),
               grade("Transportes", EntOutros, "TRANSPORTES", "TRANSPORTES_SEM_CREDITO"),
               grade("Outras", EntOutros, "OUTRAS", "OUTRAS_SEM_CREDITO"),
               grade("Subtotal", EntOutros, "SUBTOTAL", "SUBTOTAL_SEM_CREDITO"),
           },
           LarguraRotuloGrade);

    cabecalho(QStringLiteral("Entradas do Exterior (R$)"));
    tabela(colunas,
           {
               grade("Compras", EntExterior, "COMPRAS", "COMPRAS_SEM_CREDITO"),
               grade("Devoluções", EntExterior, "DEVOLUCOES", "DEVOLUCOES_SEM_CREDITO"),
               grade("Energia elétrica", EntExterior, "ENERGIA_ELETRICA", "ENERGIAELETRICA_SEM_CREDITO"),
               grade("Comunicações", EntExterior, "COMUNICACOES", "COMUNICACOES_SEM_CREDITO"),
               grade("Transportes", EntExterior, "TRANSPORTES", "TRANSPORTES_SEM_CREDITO"),
               grade("Outras", EntExterior, "OUTRAS", "OUTRAS_SEM_CREDITO"),
               grade("Subtotal", EntExterior, "SUBTOTAL", "SUBTOTAL_SEM_CREDITO"),
           },
           LarguraRotuloGrade);

    const QString &ES = EntradasSaidas;
    cabecalho(QStringLiteral("TOTAL (R$)"));
    // A single row with an empty label and four values. It is not a rule, since a rule needs both
    // the label and the values to be empty.
    tabela(colunas,
           {{{},
             {de(ES, "ENTRADAS_VC_TOTAL"), de(ES, "ENTRADAS_BC_TOTAL"), de(ES, "ENTRADAS_ICMS_TOTAL"),
              de(ES, "ENTRADAS_CRED_TOTAL")}}},
           LarguraRotuloGrade);
    // Extra single values under the totals' last column, again without titles.
    tabela(colunas,
           {
               ultima("Autuações fiscais", ES, "AUTUACOES_ENTRADA"),
               ultima("Ajuste de transferências", EntOutros, "AJUSTE_TRANSF_INTERESTADUAL"),
           },
           LarguraRotuloGrade, false);
}

// Mirrors the entries sheet with the exit sets, and its last column is the operations without
// debit.
TForm_imp_Damef_Saidas::TForm_imp_Damef_Saidas() : Formulario(QStringLiteral("Damef - Saídas"))
{
    titulo(QStringLiteral("DAMEF - SAÍDAS"));
    linha(contribuinte()).linha({R(QStringLiteral("Município:")), V(Dec, QStringLiteral("Munic_nome"))});
    const auto colunas = colunasGrade(QStringLiteral("Op.Prest.S/Débito"));

    cabecalho(QStringLiteral("Saídas para o Estado (R$)"));
    tabela(colunas,
           {
               grade("Vendas", SaiEstado, "VENDAS", "VENDAS_SEM_DEBITO"),
               grade("Transferências", SaiEstado, "TRANSFERENCIAS", "TRANSF_SEM_DEBITO"),
               grade("Devoluções", SaiEstado, "DEVOLUCOES", "DEVOLUCOES_SEM_DEBITO"),
               grade("Energia elétrica", SaiEstado, "ENERGIA_ELETRICA", "ENERGIAELETRICA_SEM_DEBITO"),
               grade("Comunicações", SaiEstado, "COMUNICACOES", "COMUNICACOES_SEM_DEBITO"),
               grade("Transportes", SaiEstado, "TRANSPORTES", "TRANSPORTES_SEM_DEBITO"),
               grade("Outras", SaiEstado, "OUTRAS", "OUTRAS_SEM_DEBITO"),
               grade("Subtotal", SaiEstado, "SUBTOTAL", "SUBTOTAL_SEM_DEBITO"),
           },
           LarguraRotuloGrade);
    // Taken transport, printed under the state exits' last column.
    tabela(colunas, {ultima("Transporte tomado", SaiEstado, "TRANSPORTE_TOMADO")}, LarguraRotuloGrade, false);

    cabecalho(QStringLiteral("Saídas para Outros Estados (R$)"));
    tabela(colunas,
           {
               grade("Vendas", SaiOutros, "VENDAS", "VENDAS_SEM_DEBITO"),
               grade("Transferências", SaiOutros, "TRANSFERENCIAS", "TRANSF_SEM_DEBITO"),
               grade("Devoluções", SaiOutros, "DEVOLUCOES", "DEVOLUCOES_SEM_DEBITO"),
               grade("Energia elétrica", SaiOutros, "ENERGIA_ELETRICA", "ENERGIAELETRICA_SEM_DEBITO"),
               grade("Comunicações", SaiOutros, "COMUNICACOES", "COMUNICACOES_SEM_DEBITO"),
               grade("Transportes", SaiOutros, "TRANSPORTES", "TRANSPORTES_SEM_DEBITO"),
               grade("Outras", SaiOutros, "OUTRAS", "OUTRAS_SEM_DEBITO"),
               grade("Subtotal", SaiOutros, "SUBTOTAL", "SUBTOTAL_SEM_DEBITO"),
           },
           LarguraRotuloGrade);

    cabecalho(QStringLiteral("Saídas para o Exterior (R$)"));
    tabela(colunas,
           {
               grade("Vendas", SaiExterior, "VENDAS", "VENDAS_SEM_DEBITO"),
               grade("Devoluções", SaiExterior, "DEVOLUCOES", "DEVOLUCOES_SEM_DEBITO"),
               grade("Energia elétrica", SaiExterior, "ENERGIA_ELETRICA", "ENERGIAELETRICA_SEM_DEBITO"),
               grade("Comunicações", SaiExterior, "COMUNICACOES", "COMUNICACOES_SEM_DEBITO"),
               grade("Transportes", SaiExterior, "TRANSPORTES", "TRANSPORTES_SEM_DEBITO"),
               grade("Outras", SaiExterior, "OUTRAS", "OUTRAS_SEM_DEBITO"),
               grade("Subtotal", SaiExterior, "SUBTOTAL", "SUBTOTAL_SEM_DEBITO"),
           },
           LarguraRotuloGrade);

    const QString &ES = EntradasSaidas;
    cabecalho(QStringLiteral("TOTAL"));
    tabela(colunas,
           {{{},
             {de(ES, "SAIDAS_VC_TOTAL"), de(ES, "SAIDAS_BC_TOTAL"), de(ES, "SAIDAS_ICMS_TOTAL"),
              de(ES, "SAIDAS_SEM_DEBITO_TOTAL")}}},
           LarguraRotuloGrade);
    // Three single values under the last column of the totals row.
    tabela(colunas,
           {
               ultima("Autuações fiscais", ES, "AUTUACOES_SAIDA"),
               ultima("Cooperativas", ES, "COOPERATIVA"),
               ultima("Ajuste de transferências", SaiOutros, "AJUSTE_TRANSF_INTER_SAIDAS"),
           },
           LarguraRotuloGrade, false);
}

// --- delivery history -----------------------------------------------------------------------------

namespace
{
// The history header prints a fixed year and not a field. Clearing `ano` leaves it with an empty
// field, which is what `vazio` tests, and `anoFixo` carries the year text passed to the form.
CabecalhoFormulario cabecalhoHistorico(const QString &ano)
{
    CabecalhoFormulario c;
    c.impresso = QStringLiteral("Impresso: ");
    c.terceiraLinha = QStringLiteral("Histórico de transmissões realizadas");
    c.ano = {};
    c.anoFixo = ano;
    return c;
}
} // namespace

TForm_rel_historico::TForm_rel_historico(const QString &anoExercicio)
    : Formulario(QStringLiteral("Histórico"), cabecalhoHistorico(anoExercicio))
{
    // Title-band lines print once at the start and identify the taxpayer, followed by a rule.
    linhaTitulo({R(QStringLiteral("Município:")), V(Dec, QStringLiteral("Munic_nome"))});
    linhaTitulo({R(QStringLiteral("IE:")), V(Dec, QStringLiteral("DEC_IE")),
                 R(QStringLiteral("Razão social:")), V(Dec, QStringLiteral("DEC_NOME"))});
    reguaTitulo();

    const QString &H = Historico;
    // The body declares the lines printed for each history row, and nothing prints when the set is
    // empty. H is bound to the namespace-level Historico, so capturing it by reference stays valid
    // when the calculation below runs later, during layout.
    repete(H, [&H](Formulario &f) {
        f.linha({R(QStringLiteral("Exercício:")), V(H, QStringLiteral("HIST_EXERCICIO")),
                 R(QStringLiteral("Entrega:")), V(H, QStringLiteral("HIST_DATA")),
                 V(H, QStringLiteral("HIST_HORA")), R(QStringLiteral("Protocolo:")),
                 V(H, QStringLiteral("HIST_PROTOCOLO")), R(QStringLiteral("Subs:")),
                 V(H, QStringLiteral("HIST_SUBSTITUI"))});
        f.linha({R(QStringLiteral("Tipo:")), V(H, QStringLiteral("Tipo_Contribuinte")),
                 R(QStringLiteral("Regime:")), V(H, QStringLiteral("Regime_Recolhimento")),
                 R(QStringLiteral("Origem:")), P::calculo([&H](const DadosFormulario &d) {
                     // Origin code "0" prints "Internet". Any other text, empty included, prints
                     // "Disquete".
                     return d.texto(H, QStringLiteral("HIST_ORIGEM")) == u"0" ? QStringLiteral("Internet")
                                                                              : QStringLiteral("Disquete");
                 })});
        f.linha({R(QStringLiteral("Saídas:")), V(H, QStringLiteral("HIST_SAIDAS")),
                 R(QStringLiteral("Entradas:")), V(H, QStringLiteral("HIST_ENTRADAS")),
                 R(QStringLiteral("VAF:")), V(H, QStringLiteral("HIST_VAF")), R(QStringLiteral("Erros:")),
                 V(H, QStringLiteral("HIST_ERROS"))});
        // A rule after each row's three lines separates one delivery from the next.
        f.regua();
    });
}
