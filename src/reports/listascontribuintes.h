#pragma once

#include "reports/definicaorelatorio.h"

// Active taxpayers of one municipality: every one obliged to declare (item 1), and the omitted ones,
// obliged with no declaration in their municipality, by responsible (item 3) or by registration (4).

DefinicaoRelatorio TForm_rel_ativos();
DefinicaoRelatorio TForm_rel_omissos();
DefinicaoRelatorio TForm_rel_omissos_nome();

void Relacao_Contribuintes_Ativos(ExecucaoRelatorio &exec);
void Omissos_Por_Responsavel(ExecucaoRelatorio &exec);
void Omissos_Por_IE(ExecucaoRelatorio &exec);
