#pragma once

#include <QChar>
#include <QString>

// What `orbel panel` was asked for.
struct PedidoPainel {
    QString municipio;
    QChar indice = u'P';
    QString png, csv; // one of them
};

// `orbel panel --municipality CODE [--index P|D] (--png FILE | --csv FILE)`: the VAF panel of the
// window as a picture or a CSV file, without a display. 0 done, 1 refused or failed.
int ExecutaPainel(const PedidoPainel &pedido);
