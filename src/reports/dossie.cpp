#include "reports/dossie.h"

#include "shell/orbelerror.h"

void GeraDossie(TdmPrincipal &, UserInterface &, const QString &, QChar, const QString &)
{
    throw OrbelError(QStringLiteral("O dossiê ainda não está disponível."));
}
