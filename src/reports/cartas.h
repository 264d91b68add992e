#pragma once

#include "reports/engine/paginasrelatorio.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

class TdmPrincipal;
class UserInterface;

// Letters asking taxpayers of a municipality to deliver or rectify their declaration, from the
// template the clerk edits in the program folder.
enum class TipoCarta { Omissos, Recusados, Quedas };

struct PedidoCartas {
    QString codigoMunicipio;
    TipoCarta tipo = TipoCarta::Omissos;
    QChar indice = u'P';
    int maximo = 20;       // Quedas: how many of the largest falls
    QString arquivoPdf;    // one letter per page
    QString arquivoCsv;    // the addressees for a mail merge; empty: none
    QDate dataResposta;    // printed as the date to answer by; invalid: 15 days from today
    QString arquivoModelo; // empty: ArquivoModeloCartas(), installed there when missing
};

struct ResultadoCartas {
    int cartas = 0;
    QStringList ies;          // the addressees, in the order of the letters
    PaginasRelatorio paginas; // the letters as laid out, for a preview
};

// The template the clerk edits: Cartas.txt in the program folder.
QString ArquivoModeloCartas();
// Copies the template carried inside the program to `destino` when no file is there yet (the
// clerk's edits are never overwritten); raises OrbelError when it cannot write.
void InstalaModeloCartas(const QString &destino);
// The names a template may put between braces, in the order of the CSV columns.
QStringList CamposCarta();

// Raises OrbelError (Portuguese) before writing anything when the template names an unknown field
// or cannot be read; files are written whole or not at all.
ResultadoCartas GeraCartas(TdmPrincipal &dm, UserInterface &ui, const PedidoCartas &pedido);
