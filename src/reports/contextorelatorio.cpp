/*
 * Implements the run context's helpers and maps each ValorContexto either to the value a statement
 * binds or to the text a page prints.
 */
#include "reports/contextorelatorio.h"

#include "shell/formatacao.h"

TContextoRelatorio &TContextoRelatorio::DoPrograma()
{
    // A single context for the whole program, created on the first call.
    static TContextoRelatorio contexto;
    return contexto;
}

QString TContextoRelatorio::NomeIndice() const
{
    // Any character other than 'D', 'P' included, reads as Provisório.
    return Indice == u'D' ? QStringLiteral("Definitivo") : QStringLiteral("Provisório");
}

QString TContextoRelatorio::DataLimiteTexto() const
{
    return Formatacao::data(DataLimite);
}

bool TContextoRelatorio::TodosMunicipios() const
{
    // Blank, "0", "-3" and non-numeric text such as "ABC" (toInt gives 0) all mean every
    // municipality; " 12 " means one.
    return CodigoMunicipio.trimmed().toInt() <= 0;
}

QVariant ValorParaConsulta(const TContextoRelatorio &c, ValorContexto v)
{
    switch (v) {
    case ValorContexto::DataLimite:
        return c.DataLimite;
    case ValorContexto::AnoBase:
        // Bound as a number; text that does not parse binds 0.
        return c.AnoBase.trimmed().toInt();
    default:
        // The remaining values are bound as the same text a page prints.
        return TextoDoContexto(c, v);
    }
}

QString TextoDoContexto(const TContextoRelatorio &c, ValorContexto v)
{
    switch (v) {
    case ValorContexto::Nenhum:
        return {};
    case ValorContexto::CodigoMunicipio:
        return c.CodigoMunicipio;
    case ValorContexto::NomeMunicipio:
        return c.NomeMunicipio;
    case ValorContexto::AnoBase:
        return c.AnoBase;
    case ValorContexto::DataLimite:
        return c.DataLimiteTexto();
    case ValorContexto::Indice:
        return QString(c.Indice);
    case ValorContexto::NomeIndice:
        return c.NomeIndice();
    }
    return {};
}
