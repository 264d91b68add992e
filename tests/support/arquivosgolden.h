#pragma once

#include <QByteArray>
#include <QString>

// Golden files: what a report writes or lays out, compared with the checked-in file of the same name
// under tests/reports/golden. ORBEL_GOLDEN_UPDATE=1 rewrites those files instead, for a change meant
// to alter them (review the diff). A difference fails the test at the first line that differs.
void ComparaGolden(const QString &nome, const QByteArray &atual);
