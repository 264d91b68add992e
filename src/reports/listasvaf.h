#pragma once

#include "reports/definicaorelatorio.h"

// The value added declared by each taxpayer: accepted declarations by CNAE (item 8), the own VAF of
// the municipality's taxpayers in three statements (item 10: regular declarations, Simples Nacional
// declarations, Simples Nacional credits of taxpayers that changed municipality), the base year's VAF
// beside the previous year's (item 15) and the SIMEI credits (item 16). Items 10, 15 and 16 also run
// for all municipalities together.
//
// The rows whose VAF is zero or positive compose the index; negative ones do not and are totalled
// apart in absolute value; a null VAF counts nowhere.

DefinicaoRelatorio TForm_rel_VAF_CAE();
DefinicaoRelatorio TForm_rel_VAF();
DefinicaoRelatorio TForm_rel_VAF_2();
DefinicaoRelatorio TForm_rel_VAF_3();
DefinicaoRelatorio TForm_rel_VAF_4();
DefinicaoRelatorio TqrptDiferenca_VAF();
// Item 15 limited to one municipality's `quantos` largest falls against the previous year, the
// largest first: the same columns, difference and totals.
DefinicaoRelatorio DefinicaoMaioresQuedasVaf(int quantos);

// The comparison's difference of the current row as the page prints it: a missing value counts
// as 0, both taken with four decimals (the CSV file's DIFERENCA_VAF, the server's, is empty then).
QVariant DiferencaVaf(const Relatorio &linha);

void VAF_Por_CNAEF(ExecucaoRelatorio &exec);
// The three statements in turn; an error in one leaves the later ones out.
void VAF_A_Proprio(ExecucaoRelatorio &exec);
void Diferenca_VAF(ExecucaoRelatorio &exec);
void VAF_SIMEI(ExecucaoRelatorio &exec);
