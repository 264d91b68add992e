#pragma once

#include <QChar>
#include <QString>

class TdmPrincipal;
class UserInterface;

// The contest dossier of one municipality and index type as one PDF: cover, contents, then the
// statements and lists as their reports print them, page numbers running through the whole file.
// Written whole or not at all; raises OrbelError (Portuguese) saying what to do.
void GeraDossie(TdmPrincipal &dm, UserInterface &ui, const QString &codigoMunicipio, QChar indice,
                const QString &arquivoPdf);
