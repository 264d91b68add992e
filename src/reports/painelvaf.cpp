#include "reports/painelvaf.h"

#include "shell/orbelerror.h"

PainelVaf CalculaPainelVaf(TdmPrincipal &, const QString &codigoMunicipio, QChar indice)
{
    PainelVaf p;
    p.codigoMunicipio = codigoMunicipio;
    p.indice = indice;
    return p;
}

QList<LinhaPainel> MaioresQuedasVaf(TdmPrincipal &, const QString &, int)
{
    return {};
}

void GravaCsvPainel(const PainelVaf &, const QString &)
{
    throw OrbelError(QStringLiteral("O painel do VAF ainda não está disponível."));
}
