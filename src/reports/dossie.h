#pragma once

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>

struct PaginasRelatorio;
class TdmPrincipal;
class UserInterface;

// The contest dossier of one municipality and index type as one PDF: cover, contents, then the
// statements and lists as their reports print them, page numbers running through the whole file.
// Written whole or not at all; raises OrbelError (Portuguese) saying what to do, before any work
// when the municipality is unknown, the index's limit date is not set or the file's folder is
// missing. `momento` is printed in the page headers (now when invalid).
void GeraDossie(TdmPrincipal &dm, UserInterface &ui, const QString &codigoMunicipio, QChar indice,
                const QString &arquivoPdf, const QDateTime &momento = {});

// The dossier's pages, numbered through, without writing them: the cover, the contents, then each
// report's. Raises OrbelError as GeraDossie does.
QList<PaginasRelatorio> MontaDossie(TdmPrincipal &dm, UserInterface &ui, const QString &codigoMunicipio,
                                    QChar indice, const QDateTime &momento = {});
