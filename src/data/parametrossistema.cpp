/*
 * Applies the Parameters window's rules to the data module and a user-interface object: which base
 * years are offered, which confirmation questions are asked, and what is written to the stored
 * parameters ANOEXERCICIO, DATALIMITE_PROVISORIO and DATALIMITE_DEFINITIVO. Grava reads the stored
 * year, asks about a change, then judges each limit date against the year that ends up in force.
 * It writes only when every question was accepted. The base-year announcement depends only on the
 * chosen year differing from the stored one, not on whether anything was written.
 */
#include "data/parametrossistema.h"

#include "data/tdmprincipal.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

namespace ParametrosSistema
{

QStringList AnosDisponiveis(const QDate &hoje)
{
    QStringList anos;
    // The loop runs from the fixed first year 2005 up to the year before hoje, so a hoje in 2005
    // or earlier gives an empty list.
    for (int ano = 2005; ano <= hoje.year() - 1; ++ano)
        anos << QString::number(ano);
    return anos;
}

namespace
{
// A deadline for the declarations of a year falls in a later year; one that does not would make
// the reports count every declaration as late, so it is taken only once confirmed.
bool dataAceita(UserInterface &ui, const QString &indice, const QDate &data, const QString &anoBase)
{
    bool ok = false;
    const int ano = anoBase.toInt(&ok);
    // An unreadable base year, or an invalid date (the one that clears the stored value), is
    // accepted without a question. Only a valid date on or before 31 December of the base year
    // reaches the dialog.
    if (!ok || !data.isValid() || data > QDate(ano, 12, 31))
        return true;
    return ui.pergunta(QStringLiteral("Data limite"),
                       QStringLiteral("A data limite do índice %1 (%2) não é posterior ao fim do ano base "
                                      "%3.\r\nConfirma essa data?")
                           .arg(indice, Formatacao::data(data), anoBase));
}
} // namespace

bool Grava(TdmPrincipal &dm, UserInterface &ui, const QString &anoEscolhido, DataLimite provisorio,
           DataLimite definitivo)
{
    const QString armazenado = dm.LeParametro(QStringLiteral("ANOEXERCICIO"));
    const bool mudou = armazenado != anoEscolhido;
    const bool trocaAno =
        mudou &&
        ui.pergunta(
            QStringLiteral("Alteração de parâmetro"),
            QStringLiteral("O ano de base foi alterado. Certifique-se que os dados de declarações e/ou\r\n"
                           "ativos correspondem ao ano selecionado.\r\nConfirma alteração?"));
    // When the clerk refuses the new year, the dates are judged against the stored year, which
    // stays in force.
    const QString anoVigente = trocaAno ? anoEscolhido : armazenado;
    // && short-circuits: a No on the provisional date skips the question on the definitive one,
    // and a date left absent is never asked about.
    const bool aceitas =
        (!provisorio || dataAceita(ui, QStringLiteral("provisório"), *provisorio, anoVigente)) &&
        (!definitivo || dataAceita(ui, QStringLiteral("definitivo"), *definitivo, anoVigente));
    if (aceitas) {
        if (trocaAno)
            dm.GravaParametro(QStringLiteral("ANOEXERCICIO"), anoEscolhido);
        // An absent date writes nothing; an invalid one writes empty text, which clears the stored
        // value.
        const auto grava = [&dm](const char *chave, const DataLimite &d) {
            if (d)
                dm.GravaParametro(QLatin1String(chave), d->isValid() ? Formatacao::data(*d) : QString());
        };
        grava("DATALIMITE_PROVISORIO", provisorio);
        grava("DATALIMITE_DEFINITIVO", definitivo);
    }
    if (mudou) {
        dm.AnunciaAnoBase();
        ui.processaEventos();
    }
    return aceitas;
}

bool PodeFechar(TdmPrincipal &dm, UserInterface &ui)
{
    // An empty value also covers a missing PARAMETROS row, since LeParametro returns empty text
    // when the key has no row.
    if (dm.LeParametro(QStringLiteral("ANOEXERCICIO")).isEmpty()) {
        ui.informa(QStringLiteral("Parâmetros"), QStringLiteral("O ano de base deve ser informado"));
        return false;
    }
    return true;
}

} // namespace ParametrosSistema
