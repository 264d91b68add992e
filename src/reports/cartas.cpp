#include "reports/cartas.h"

#include "shell/orbelerror.h"

ResultadoCartas GeraCartas(TdmPrincipal &, UserInterface &, const PedidoCartas &)
{
    throw OrbelError(QStringLiteral("As cartas ainda não estão disponíveis."));
}
