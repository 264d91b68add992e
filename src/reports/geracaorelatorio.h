#pragma once

#include "reports/contextorelatorio.h"
#include "reports/definicaorelatorio.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

class QSqlQuery;
class SaidaRelatorio;

// A definition's statement prepared on `q` with its values bound from the context (the form for all
// municipalities when the context asks for it, which is returned): other work that must take the
// same rows as a list runs the list's own statement. Raises OrbelError with the server's text.
bool PreparaConsulta(QSqlQuery &q, const ConsultaRelatorio &consulta, const TContextoRelatorio &c);

// One report of a definition, the steps every report takes in order: the statement of the context's
// form prepared with its values bound, opened under the busy notice, the layout built, and the
// result exported, printed or previewed. A refused export sets exec.recusada. The busy notice is
// closed and the statement released on every path.
void GeraRelatorio(const DefinicaoRelatorio &definicao, ExecucaoRelatorio &exec);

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
