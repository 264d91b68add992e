#pragma once

#include <QChar>
#include <QString>

// `orbel dossier --municipality CODE [--index P|D] --pdf FILE`: the contest dossier of one
// municipality without a display. 0 written, 1 refused or failed (nothing written).
int ExecutaDossie(const QString &municipio, QChar indice, const QString &pdf);
