#pragma once

#include "reports/definicaorelatorio.h"

// Declarations of one municipality by processing status: accepted by responsible (item 0), first
// delivered after the definitive limit date (2), refused by responsible (5) or by registration (6),
// and refused substitutions of declarations that stay accepted (7).

DefinicaoRelatorio TForm_rel_aceitas();
DefinicaoRelatorio TForm_rel_entregue_fora_prazo();
DefinicaoRelatorio TForm_rel_recusadas();
DefinicaoRelatorio TForm_rel_recusadas_nome();
DefinicaoRelatorio TForm_rel_subst_recusadas();

void Declaracoes_Aceitas_Por_Responsavel(ExecucaoRelatorio &exec);
void Entregues_Fora_Prazo(ExecucaoRelatorio &exec);
void Recusadas_Por_Responsavel(ExecucaoRelatorio &exec);
void Recusadas_Por_IE(ExecucaoRelatorio &exec);
void Substituicoes_Recusadas(ExecucaoRelatorio &exec);
