#pragma once

#include "reports/contextorelatorio.h"
#include "reports/definicaorelatorio.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>

#include <optional>

class SaidaRelatorio;

// One report of a definition, the steps every report takes in order: the statement of the context's
// form prepared with its values bound, opened under the busy notice, the layout built, and the
// result exported, printed or previewed. A refused export sets exec.recusada. The busy notice is
// closed and the statement released on every path.
void GeraRelatorio(const DefinicaoRelatorio &definicao, ExecucaoRelatorio &exec);

// The statement of the context's form (one municipality, or all of them where the query has that
// form) prepared on `q` with every value it names bound; true for the all-municipalities form.
bool PreparaConsulta(QSqlQuery &q, const ConsultaRelatorio &consulta, const TContextoRelatorio &c);
// Prepares `sql` (a definition's statement, or one built around it) on `q` and binds every value of
// the definition's query that it names. Raises OrbelError with the server's message.
void PreparaConsulta(QSqlQuery &q, const QString &sql, const ConsultaRelatorio &consulta,
                     const TContextoRelatorio &contexto);

// The limit date of an index type from the parameters; null when it is not set.
QDate DataLimiteDoIndice(TdmPrincipal &dm, QChar indice);
// The same, checked as every report checks it: raises OrbelError with the report window's message
// when the index is not 'P' or 'D' or its limit date is not set.
QDate DataLimiteExigida(TdmPrincipal &dm, QChar indice);

// The name of a municipality of the municipalities table; none when the code is not there.
std::optional<QString> NomeDoMunicipio(TdmPrincipal &dm, const QString &codigo);

// What the clerk (or the command line) asked for.
struct PedidoGeracao {
    int item = 0;
    ModoMunicipios modo = ModoMunicipios::ApenasMunicipio;
    QString codigoMunicipio, nomeMunicipio; // one municipality; empty when none is chosen
    QChar indice;                           // 'P' or 'D'; null when none is chosen
    bool csv = false, impressora = false;   // one municipality only; the others always write CSV
    SaidaRelatorio *saida = nullptr;
    QDate dia = QDate::currentDate();
    QDateTime momento; // printed in the page headers; now when invalid
};

enum class ResultadoGeracao { Concluida, Recusada };

// The generation the report window and `orbel report` share: the index and its limit date checked,
// the context filled, the chosen report run for one municipality, for each in turn or for all
// together, and the closing message of the all-municipalities modes. Errors propagate; a refused
// export (no rows for one municipality) is Recusada, the clerk already told.
ResultadoGeracao GeraRelatorios(TdmPrincipal &dm, UserInterface &ui, TContextoRelatorio &contexto,
                                const PedidoGeracao &pedido);
