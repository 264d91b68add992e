#pragma once

#include "reports/engine/paginasrelatorio.h"

#include <QDateTime>
#include <QString>

class TdmPrincipal;

// The printouts of one declaration, as the print dialog lists them (both VAF sheets, both
// "other entries" sheets, the four DAMEF sheets and the delivery history).
enum class Impresso {
    Vaf,
    VafSN,
    VafOutrasEntradas,
    VafOutrasEntradasSN,
    DamefDebCred,
    DamefSimplificada,
    DamefEntradas,
    DamefSaidas,
    Historico
};

// Lays one printout of dm's current declaration out into pages (its detail sets attached and the
// declaration loaded by the caller; a printout opens and closes the extra sets it needs itself).
PaginasRelatorio MontaImpresso(Impresso impresso, TdmPrincipal &dm, const QDateTime &impressoEm);
// Preview and print-job title; empty for the one printout that has none (the preview keeps its
// default title).
QString TituloImpresso(Impresso impresso);
