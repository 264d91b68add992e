#pragma once

#include <QList>
#include <QString>

// What `orbel print-declaration` was asked for.
struct PedidoImpressaoDeclaracao {
    qlonglong decId = 0;
    QList<int> itens; // the print dialog's digits 1-6
    QString pdf;      // empty: the default printer
};

// `orbel print-declaration --dec-id N --items LIST (--pdf FILE | --printer)`: the print dialog's
// printouts of one declaration without a display, all into one PDF file or to the default printer.
// The remembered choices of the dialog stay as they are. 0 done, 1 refused or failed.
int ExecutaImpressaoDeclaracao(const PedidoImpressaoDeclaracao &pedido);
