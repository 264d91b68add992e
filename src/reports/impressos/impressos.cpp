#include "reports/impressos/impressos.h"

#include "data/tdmprincipal.h"
#include "reports/engine/relatorio.h"

QString TituloImpresso(Impresso impresso)
{
    switch (impresso) {
    case Impresso::Vaf:
    case Impresso::VafSN:
        return QStringLiteral("VAF");
    case Impresso::VafOutrasEntradas:
        return QStringLiteral("VAF - Detalhamento de outroas entradas");
    case Impresso::VafOutrasEntradasSN:
        return {}; // this one has none: the preview keeps its own default title
    case Impresso::DamefDebCred:
        return QStringLiteral("Damef Débito e Crédito");
    case Impresso::DamefSimplificada:
        return QStringLiteral("Damef simplificada");
    case Impresso::DamefEntradas:
        return QStringLiteral("Damef - Entradas");
    case Impresso::DamefSaidas:
        return QStringLiteral("Damef - Saídas");
    case Impresso::Historico:
        return QStringLiteral("Histórico");
    }
    return {};
}

// Until each layout is declared, a page with its title.
PaginasRelatorio MontaImpresso(Impresso impresso, TdmPrincipal &dm, const QDateTime &impressoEm)
{
    Q_UNUSED(dm);
    Relatorio rel(TituloImpresso(impresso));
    rel.setDataHoraImpressao(impressoEm);
    rel.titulo().rotulo({0, 0, 190, 6}, TituloImpresso(impresso)).setNegrito();
    return rel.monta();
}
