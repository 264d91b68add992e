/*
 * Maps each position of the report window's list to its title and to the operation run for it.
 * Textos gives the seventeen titles, Operacao gives the function pointer for a position, and
 * PermiteAgrupados and UsaIndice are the per-item switches the window consults. A title's index in
 * Textos is the item number the other functions test, so all of them must keep the same order.
 */
#include "reports/tabelarelatorios.h"

#include "reports/demonstrativosmunicipais.h"
#include "reports/listascontribuintes.h"
#include "reports/listasdeclaracoes.h"
#include "reports/listasvaf.h"

namespace TabelaRelatorios
{

const QStringList &Textos()
{
    // Built once on first call and returned by reference, so every caller shares one list; entry i
    // must match case i of Operacao.
    static const QStringList t{
        QStringLiteral("Declarações aceitas por responsáveis"),
        QStringLiteral("Relação de contribuintes ativos"),
        QStringLiteral("Entregues fora do prazo"),
        QStringLiteral("Omissos por Responsável"),
        QStringLiteral("Omissos por IE"),
        QStringLiteral("Recusadas por Responsável"),
        QStringLiteral("Recusadas por IE"),
        QStringLiteral("Subs. Recusadas"),
        QStringLiteral("VAF por CNAE"),
        QStringLiteral("Indices"),
        QStringLiteral("VAF A (Próprio)"),
        QStringLiteral("VAF A (Crédito Externo)"),
        QStringLiteral("VAF B  / Espelho"),
        QStringLiteral("VAF B / Débito"),
        QStringLiteral("VAF C"),
        QStringLiteral("Comparativo VAF(Exercício) / VAF(Anterior)"),
        QStringLiteral("VAF SIMEI"),
    };
    return t;
}

bool PermiteAgrupados(int item)
{
    return item == 10 || item == 11 || item == 15 || item == 16;
}

bool UsaIndice(int item)
{
    return item >= 9 && item <= 14;
}

OperacaoRelatorio Operacao(int item, bool separados)
{
    switch (item) {
    case 0:
        return &Declaracoes_Aceitas_Por_Responsavel;
    case 1:
        return &Relacao_Contribuintes_Ativos;
    case 2:
        return &Entregues_Fora_Prazo;
    case 3:
        return &Omissos_Por_Responsavel;
    case 4:
        return &Omissos_Por_IE;
    case 5:
        return &Recusadas_Por_Responsavel;
    case 6:
        return &Recusadas_Por_IE;
    case 7:
        return &Substituicoes_Recusadas;
    case 8:
        return &VAF_Por_CNAEF;
    case 9:
        // Item 9 alone has two forms: with separados the all-municipalities Indices_Todos runs,
        // otherwise Indices. The :: prefix is needed because inside this namespace the plain name
        // Indices is the constant 9.
        return separados ? &::Indices_Todos : &::Indices;
    case 10:
        return &VAF_A_Proprio;
    case 11:
        return &VAF_A_Credito_Externo;
    case 12:
        return &VAF_B_Espelho;
    case 13:
        return &VAF_B_Debito;
    case 14:
        return &VAF_C;
    case 15:
        return &Diferenca_VAF;
    case 16:
        return &VAF_SIMEI;
    // Any item outside 0 to 16 gives null, so a caller must test the pointer before calling
    // through it.
    default:
        return nullptr;
    }
}

} // namespace TabelaRelatorios
