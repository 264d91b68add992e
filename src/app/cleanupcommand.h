#pragma once

#include <QString>

// `orbel cleanup`: empties the captured data as the clean-up window does ("T", "R" or "A"), after
// its question, answered Yes only with --yes.
int ExecutaLimpeza(const QString &opcao, bool sim);
