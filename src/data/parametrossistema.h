#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

class TdmPrincipal;
class UserInterface;

// The rules of the Parameters window without its widgets, so `orbel parameters` applies the same ones.
namespace ParametrosSistema
{
// The years a base year can be: 2005 up to the year before `hoje`, ascending. `orbel setup` and the
// Parameters window offer the same ones.
QStringList AnosDisponiveis(const QDate &hoje);

// A limit date given to OK: absent leaves the stored one as it is, an invalid QDate takes a stored one
// away (the reports then ask for it again), a valid one is stored as dd/mm/yyyy.
using DataLimite = std::optional<QDate>;

// "OK": a base year that differs from the stored one is asked for ("Alteração de parâmetro") and
// stored on Yes; the change is announced whatever the answer. A limit date on or before the end of
// the base year in force is asked for ("Data limite"); a No stores nothing at all and returns false,
// so the clerk can mend the date.
bool Grava(TdmPrincipal &dm, UserInterface &ui, const QString &anoEscolhido, DataLimite provisorio,
           DataLimite definitivo);

// The window may close only with a stored base year; otherwise "O ano de base deve ser informado".
bool PodeFechar(TdmPrincipal &dm, UserInterface &ui);
} // namespace ParametrosSistema
