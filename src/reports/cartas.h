#pragma once

#include <QChar>
#include <QString>

class TdmPrincipal;
class UserInterface;

// Letters asking taxpayers of a municipality to deliver or rectify their declaration, from the
// template the clerk edits in the program folder.
enum class TipoCarta { Omissos, Recusados, Quedas };

struct PedidoCartas {
    QString codigoMunicipio;
    TipoCarta tipo = TipoCarta::Omissos;
    QChar indice = u'P';
    int maximo = 20;    // Quedas: how many of the largest falls
    QString arquivoPdf; // one letter per page
    QString arquivoCsv; // the addressees for a mail merge; empty: none
};

struct ResultadoCartas {
    int cartas = 0;
};

// Raises OrbelError (Portuguese) before writing anything when the template names an unknown field
// or cannot be read; files are written whole or not at all.
ResultadoCartas GeraCartas(TdmPrincipal &dm, UserInterface &ui, const PedidoCartas &pedido);
