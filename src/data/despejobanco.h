#pragma once

#include <QSqlDatabase>
#include <QString>

// Every row of every table of a database, tables by name and rows sorted, each value written exactly
// (doubles to 17 digits, scaled numbers as the server stores them, times to the millisecond): two
// dumps are equal exactly when the stored values are. Support compares captures with it; the
// tests compare a database before and after an operation that must change nothing.
// Returns an empty text and sets `erro` when a table cannot be read.
QString DespejoBanco(const QSqlDatabase &db, QString *erro = nullptr);
