#pragma once

#include "reports/definicaorelatorio.h"

struct ExecucaoRelatorio;

// The municipal figures the state delivers with the return files, for the chosen index type: the
// consolidated VAF and index (item 9), the external credits received (VAF A, item 11), the internal
// credits and the debits between municipalities (VAF B, items 12 and 13) and the adjustments of the
// year before (VAF C, item 14). They print stored figures; none computes the index.

DefinicaoRelatorio DefinicaoIndices();
DefinicaoRelatorio DefinicaoVAF_A_Credito_Externo();
DefinicaoRelatorio DefinicaoVAF_B_Espelho();
DefinicaoRelatorio DefinicaoVAF_B_Debito();
DefinicaoRelatorio DefinicaoVAF_C();
// The index is stored as text with a decimal comma ("0,1234567"); as a number for masks and sums
// (the text unchanged when it reads as none).
QVariant IndiceComoNumero(const QVariant &texto);
// The statement of the one file of every municipality's index.
const QString &SqlIndicesTodos();

void Indices(ExecucaoRelatorio &exec);
// Item 9 in the "Separados" walk: one file for every municipality, "Índice - (TodosMunicipios).csv".
void Indices_Todos(ExecucaoRelatorio &exec);
void VAF_A_Credito_Externo(ExecucaoRelatorio &exec);
void VAF_B_Espelho(ExecucaoRelatorio &exec);
void VAF_B_Debito(ExecucaoRelatorio &exec);
void VAF_C(ExecucaoRelatorio &exec);
