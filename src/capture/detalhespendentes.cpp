/*
 * Holds a declaration's detail values in numbered table and column slots until they are written,
 * and computes the derived totals. Each Tabela keeps values by column number, a flag per column
 * and the list of columns set since the last clearing, so clearing and writing touch only those
 * columns. The constructor creates the tables in Tabelas() order, which makes each table's number
 * its place in that list. calculaTotais runs before writing: it derives the DRO results, the DO
 * total, the entry and exit subtotals folded into DEC_ENTRADASSAIDAS, the Simples entry total and
 * the stock totals, using name groups built once as statics.
 */
#include "capture/detalhespendentes.h"

namespace
{
// Named once because every subtotal pass accumulates into this table.
const QString kES = QStringLiteral("DEC_ENTRADASSAIDAS");

// Builds a QStringList from Latin-1 literals, for the static name lists below.
QStringList lista(std::initializer_list<const char *> nomes)
{
    QStringList l;
    for (const char *n : nomes)
        l << QLatin1String(n);
    return l;
}
} // namespace

const QStringList &DetalhesPendentes::Tabelas()
{
    static const QStringList t =
        lista({"DEC_DRO", "DEC_DO", "DEC_ENTESTADO", "DEC_SAIESTADO", "DEC_SIMPLES", "DEC_ENTOUTROS",
               "DEC_SAIOUTROS", "DEC_ENTEXTERIOR", "DEC_SAIEXTERIOR", "DEC_ESTOQUE", "DEC_VAFEXCLUSOES",
               "DEC_ENTRADASSAIDAS"});
    return t;
}

DetalhesPendentes::DetalhesPendentes()
{
    // Registering in Tabelas() order makes each table's number its place in that list, which
    // tabela() and the writer rely on.
    for (const QString &t : Tabelas())
        em(t);
}

DetalhesPendentes::Tabela &DetalhesPendentes::em(const QString &tabela)
{
    // An unknown name is appended and the vector grows to fit its number. Growing can move the
    // Tabela objects, so a reference from em() stays valid only while no new table is added.
    const int t = m_nomesTabelas.insere(tabela);
    if (size_t(t) >= m_tabelas.size())
        m_tabelas.resize(size_t(t) + 1);
    return m_tabelas[size_t(t)];
}

double &DetalhesPendentes::Tabela::ref(const QString &coluna)
{
    // A new column starts at 0 with its flag cleared; the flag lets each column enter dados once
    // per clearing, so setting RECEITA_BRUTA twice lists it once.
    const int c = colunas.insere(coluna);
    if (size_t(c) >= valores.size()) {
        valores.resize(size_t(c) + 1, 0.0);
        dado.resize(size_t(c) + 1, 0);
    }
    if (!dado[size_t(c)]) {
        dado[size_t(c)] = 1;
        dados.push_back(c);
    }
    // The reference lets callers assign or add with += in place.
    return valores[size_t(c)];
}

double DetalhesPendentes::Tabela::lido(const QString &coluna) const
{
    // Reading never adds a column, so a read alone does not put it among the written columns.
    const int c = colunas.indice(coluna);
    return c >= 0 ? valores[size_t(c)] : 0.0; // a column not given holds 0
}

void DetalhesPendentes::Tabela::limpa()
{
    // Only columns set since the last clearing are zeroed; column numbers stay, so positions the
    // writer cached by number remain valid.
    for (const int c : dados) {
        valores[size_t(c)] = 0;
        dado[size_t(c)] = 0;
    }
    dados.clear();
}

void DetalhesPendentes::define(const QString &tabela, const QString &coluna, double valor)
{
    // Creates the table and the column when either is unknown.
    em(tabela).ref(coluna) = valor;
}

double DetalhesPendentes::valor(const QString &tabela, const QString &coluna) const
{
    // An unknown table reads 0 and is not created.
    const int t = m_nomesTabelas.indice(tabela);
    return t < 0 ? 0.0 : m_tabelas[size_t(t)].lido(coluna);
}

void DetalhesPendentes::limpa()
{
    // Every table is cleared; names and numbering are kept.
    for (Tabela &t : m_tabelas)
        t.limpa();
}

void DetalhesPendentes::limpa(const QString &tabela)
{
    if (const int t = m_nomesTabelas.indice(tabela); t >= 0)
        limpa(t);
}

void DetalhesPendentes::limpa(int t)
{
    // at() throws std::out_of_range for a number outside the tables.
    m_tabelas.at(size_t(t)).limpa();
}

// The names a subtotal pass needs, built once: the declarations of a whole state pass here.
struct DetalhesPendentes::Grupo {
    // vc, bc and icms hold each item's column name with that suffix; zerados are the columns
    // forced to 0 after the sums.
    QStringList vc, bc, icms, zerados;
};

namespace
{

using Grupo = DetalhesPendentes::Grupo;

// Items COMPRAS and VENDAS give vc = COMPRAS_VC, VENDAS_VC, and likewise bc and icms with _BC and
// _ICMS.
Grupo grupo(const QStringList &itens, std::initializer_list<const char *> zerados)
{
    Grupo g;
    for (const QString &item : itens) {
        g.vc << item + QLatin1String("_VC");
        g.bc << item + QLatin1String("_BC");
        g.icms << item + QLatin1String("_ICMS");
    }
    g.zerados = lista(zerados);
    return g;
}

const QStringList &itensEntrada()
{
    static const QStringList l = lista({"COMPRAS", "TRANSFERENCIAS", "DEVOLUCOES", "ENERGIA_ELETRICA",
                                        "COMUNICACOES", "TRANSPORTES", "OUTRAS"});
    return l;
}

const QStringList &itensSaida()
{
    static const QStringList l = lista({"VENDAS", "TRANSFERENCIAS", "DEVOLUCOES", "ENERGIA_ELETRICA",
                                        "COMUNICACOES", "TRANSPORTES", "OUTRAS"});
    return l;
}

// Takes the list by value, so the shared static list is left untouched; the exterior groups built
// from it sum no TRANSFERENCIAS columns.
QStringList semTransferencias(QStringList l)
{
    l.removeAll(QStringLiteral("TRANSFERENCIAS"));
    return l;
}

} // namespace

// For each of VC, BC and ICMS the item columns of v are summed into v's subtotal and added to the
// matching entry or exit total of es: COMPRAS_VC 100 and OUTRAS_VC 50 give SUBTOTAL_VC 150 and add
// 150 to ENTRADAS_VC_TOTAL. Since es totals use +=, they start from what es held, which clearing
// after its row was written sets to 0.
void DetalhesPendentes::subtotais(Tabela &v, Tabela &es, const Grupo &g, bool entrada)
{
    static const QString subtotal[] = {QStringLiteral("SUBTOTAL_VC"), QStringLiteral("SUBTOTAL_BC"),
                                       QStringLiteral("SUBTOTAL_ICMS")};
    static const QString totalEntradas[] = {QStringLiteral("ENTRADAS_VC_TOTAL"),
                                            QStringLiteral("ENTRADAS_BC_TOTAL"),
                                            QStringLiteral("ENTRADAS_ICMS_TOTAL")};
    static const QString totalSaidas[] = {QStringLiteral("SAIDAS_VC_TOTAL"),
                                          QStringLiteral("SAIDAS_BC_TOTAL"),
                                          QStringLiteral("SAIDAS_ICMS_TOTAL")};
    const QStringList *colunas[] = {&g.vc, &g.bc, &g.icms};
    for (int k = 0; k < 3; ++k) {
        double soma = 0;
        for (const QString &c : *colunas[k])
            soma += v.lido(c);
        // Assignment through ref replaces any subtotal a record gave.
        v.ref(subtotal[k]) = soma;
        es.ref(entrada ? totalEntradas[k] : totalSaidas[k]) += soma;
    }
    // The zerados names end in _SEM_CREDITO or _SEM_DEBITO, never in the summed suffixes, so
    // zeroing them leaves the sums as computed; they are also listed among the written columns.
    for (const QString &z : g.zerados)
        v.ref(z) = 0;
    if (entrada)
        es.ref(QStringLiteral("ENTRADAS_CRED_TOTAL")) += v.lido(QStringLiteral("SUBTOTAL_SEM_CREDITO"));
    else
        es.ref(QStringLiteral("SAIDAS_SEM_DEBITO_TOTAL")) = 0;
}

void DetalhesPendentes::calculaTotais(const QString &regimeRegistro10)
{
    // every table of Tabelas() exists from the start: these references stay valid
    Tabela &dro = em(QStringLiteral("DEC_DRO"));
    // statement of operating results: the results replace whatever was given for them
    dro.ref(QStringLiteral("RECEITA_LIQUIDA")) = dro.lido(QStringLiteral("RECEITA_BRUTA")) -
                                                 dro.lido(QStringLiteral("DEVOLUCOES_ABATIMENTOS")) -
                                                 dro.lido(QStringLiteral("IMPOSTOS"));
    // Reads the RECEITA_LIQUIDA just stored: RECEITA_BRUTA 1000, DEVOLUCOES_ABATIMENTOS 100 and
    // IMPOSTOS 50 give 850, and with CMS_CPS 600 this gives 250.
    dro.ref(QStringLiteral("LUCRO_PREJUIZO_BRUTO")) =
        dro.lido(QStringLiteral("RECEITA_LIQUIDA")) - dro.lido(QStringLiteral("CMS_CPS"));
    // Other operating revenue and monetary correction are added, expenses and other operating
    // expenses subtracted.
    dro.ref(QStringLiteral("LUCRO_PREJUIZO_OPERACIONAL")) =
        dro.lido(QStringLiteral("LUCRO_PREJUIZO_BRUTO")) - dro.lido(QStringLiteral("DESPESAS_OPERACIONAIS")) +
        dro.lido(QStringLiteral("OUTRAS_RECEITAS_OPERACIONAIS")) -
        dro.lido(QStringLiteral("OUTRAS_DESPESAS_OPERACIONAIS")) +
        dro.lido(QStringLiteral("CORRECAO_MONETARIA"));

    static const QStringList despesas =
        lista({"PRO_LABORE", "SALARIOS_COMISSOES", "ENCARGOS_SOCIAIS", "SERVICOS_PROFISSIONAIS",
               "PROPAGANDA_PUBLICIDADE", "TRIBUTOS_TAXAS", "ALUGUEIS_CONDOMINIOS", "AGUA_LUZ_TELEFONE",
               "FRETES_CARRETOS", "COMBUSTIVEIS_LUBRIFICANTES", "SEGUROS", "DESPESAS_FINANCEIRAS",
               "DESPESAS_GERAIS", "OUTRAS_DESPESAS"});
    Tabela &dop = em(QStringLiteral("DEC_DO"));
    // DO TOTAL is the sum of the fourteen expense columns; any not given reads 0.
    double total = 0;
    for (const QString &c : despesas)
        total += dop.lido(c);
    dop.ref(QStringLiteral("TOTAL")) = total;

    // The groups are function statics, built on the first call and reused for every later
    // declaration.
    static const Grupo entEstado =
        grupo(itensEntrada(), {"COMPRAS_SEM_CREDITO", "TRANSFERENCIA_SEM_CREDITO", "DEVOLUCOES_SEM_CREDITO",
                               "ENERGIA_ELETRICA_SEM_CREDITO", "COMUNICACOES_SEM_CREDITO",
                               "TRANSPORTES_SEM_CREDITO", "OUTRAS_SEM_CREDITO", "SUBTOTAL_SEM_CREDITO"});
    static const Grupo saiEstado =
        grupo(itensSaida(), {"VENDAS_SEM_DEBITO", "TRANSF_SEM_DEBITO", "DEVOLUCOES_SEM_DEBITO",
                             "ENERGIAELETRICA_SEM_DEBITO", "COMUNICACOES_SEM_DEBITO",
                             "TRANSPORTES_SEM_DEBITO", "OUTRAS_SEM_DEBITO", "SUBTOTAL_SEM_DEBITO"});
    static const Grupo entOutros =
        grupo(itensEntrada(), {"COMPRAS_SEM_CREDITO", "TRANSFERENCIA_SEM_CREDITO", "DEVOLUCAO_SEM_CREDITO",
                               "ENERGIAELETRICA_SEM_CREDITO", "COMUNICACOES_SEM_CREDITO",
                               "TRANSPORTES_SEM_CREDITO", "OUTRAS_SEM_CREDITO", "SUBTOTAL_SEM_CREDITO"});
    static const Grupo entExterior =
        grupo(semTransferencias(itensEntrada()),
              {"COMPRAS_SEM_CREDITO", "DEVOLUCOES_SEM_CREDITO", "ENERGIAELETRICA_SEM_CREDITO",
               "COMUNICACOES_SEM_CREDITO", "TRANSPORTES_SEM_CREDITO", "OUTRAS_SEM_CREDITO",
               "SUBTOTAL_SEM_CREDITO"});
    static const Grupo saiExterior = grupo(
        semTransferencias(itensSaida()),
        {"VENDAS_SEM_DEBITO", "DEVOLUCOES_SEM_DEBITO", "ENERGIAELETRICA_SEM_DEBITO",
         "COMUNICACOES_SEM_DEBITO", "TRANSPORTES_SEM_DEBITO", "OUTRAS_SEM_DEBITO", "SUBTOTAL_SEM_DEBITO"});
    // em() on a known table adds none, so es stays valid across all the passes that accumulate
    // into it.
    Tabela &es = em(kES);
    subtotais(em(QStringLiteral("DEC_ENTESTADO")), es, entEstado, true);
    subtotais(em(QStringLiteral("DEC_SAIESTADO")), es, saiEstado, false);

    Tabela &simples = em(QStringLiteral("DEC_SIMPLES"));
    // For regime 58 the TOTAL_ENTRADAS given by the records stays; otherwise it becomes the sum of
    // entries from the state, other states and abroad.
    if (regimeRegistro10 != QLatin1String("58"))
        simples.ref(QStringLiteral("TOTAL_ENTRADAS")) =
            simples.lido(QStringLiteral("ENTRADAS_ESTADO")) +
            simples.lido(QStringLiteral("ENTRADAS_OUTROS_ESTADOS")) +
            simples.lido(QStringLiteral("ENTRADAS_EXTERIOR"));

    subtotais(em(QStringLiteral("DEC_ENTOUTROS")), es, entOutros, true);
    subtotais(em(QStringLiteral("DEC_SAIOUTROS")), es, saiEstado, false);
    subtotais(em(QStringLiteral("DEC_ENTEXTERIOR")), es, entExterior, true);
    subtotais(em(QStringLiteral("DEC_SAIEXTERIOR")), es, saiExterior, false);

    static const QString totais[] = {QStringLiteral("TOTAL_INICIAL"), QStringLiteral("TOTAL_FINAL")};
    static const QStringList linhas[] = {lista({"PRODUTOS_TRIBUTADOS_INICIAL", "SUJEITOS_SUBST_INICIAL",
                                                "ISENTOS_NAO_INCIDENCIA_INICIAL", "OUTROS_INICIAL"}),
                                         lista({"PRODUTOS_TRIBUTADOS_FINAL", "SUJEITOS_SUBST_FINAL",
                                                "ISENTOS_NAO_INCIDENCIA_FINAL", "OUTROS_FINAL"})};
    Tabela &estoque = em(QStringLiteral("DEC_ESTOQUE"));
    // The initial and final totals each sum four lines: 10, 20, 0 and 5 give TOTAL_INICIAL 35.
    for (int k = 0; k < 2; ++k) {
        double t = 0;
        for (const QString &c : linhas[k])
            t += estoque.lido(c);
        estoque.ref(totais[k]) = t;
    }
}
