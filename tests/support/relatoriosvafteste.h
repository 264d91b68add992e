#pragma once

#include "support/relatoriosteste.h"

// A seeded home whose VAF tables hold, on a handful of municipalities, the cases the VAF reports
// (items 8 to 16) must get right: VAF zero, null and negative; a stock row missing; a DEC_VAF row of
// another regime; a first delivery between the two limit dates; a refused declaration and one of the
// year before; a previous-year value missing; both index types stored; transfers addressed to "000";
// 14-digit, short and blank CNPJs; and municipalities 003 and 004 both named "BELA VISTA".
// Limits: provisional 15/03/2024, definitive 30/06/2024. The sums each report must show are worked
// out by hand in relatoriosvafteste.cpp, beside the rows.
struct RelatoriosVafTeste : RelatoriosTeste {
    // `municipioZero` adds a municipality whose code "000" reads as the number 0.
    explicit RelatoriosVafTeste(bool municipioZero = false);
};
