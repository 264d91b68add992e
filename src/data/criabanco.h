#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The installer's part: creates a database file from the schema and lookup data carried in the
// program, with the given base year. The program itself never creates its database.
void CriaBancoOrbel(const QString &caminho, int anoBase);

// Every table the program needs with its columns, as the schema carried in the program creates
// them, less what the start-up adds by itself to older databases (HISTORICO.DEC_VALIDACAO).
// Table and column names in upper case.
QMap<QString, QStringList> EstruturaNecessaria();
