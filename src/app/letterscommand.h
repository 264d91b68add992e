#pragma once

#include "reports/cartas.h"

// `orbel letters --municipality CODE --kind omitted|refused|falls [--top N] [--index P|D]
// [--reply-date DATE] --pdf FILE [--csv | --csv-file FILE]`: the letters to the taxpayers of one
// municipality without a display. 0 done, 1 refused or failed (nothing written).
int ExecutaCartas(const PedidoCartas &pedido);
