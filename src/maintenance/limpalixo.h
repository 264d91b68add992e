#pragma once

#include <QString>
#include <QStringList>

class TdmPrincipal;
class UserInterface;

// One of Firebird's tools ("gbak", "gfix"): in the program folder, beside the executable, or on the
// PATH. Empty when there is none.
QString LocalizaFerramenta(const QString &nome);

// The two runs of the cycle: a transportable backup ignoring limbo transactions, then a
// database created from it.
QStringList ArgumentosBackupGbak(const QString &usuario, const QString &senha, const QString &banco,
                                 const QString &temporario);
QStringList ArgumentosRestauraGbak(const QString &usuario, const QString &senha, const QString &temporario,
                                   const QString &banco);

// What a run of a tool left behind.
struct ResultadoFerramenta {
    bool iniciou = false;
    bool interrompido = false;        // ended by us on a stop request
    bool terminouNormalmente = false; // false when killed or crashed
    int codigoSaida = -1;
    QString saida; // what it wrote on its error and output streams
    bool ok() const { return iniciou && terminouNormalmente && codigoSaida == 0; }
};

// Runs a tool hidden in the program folder and waits for its end, letting window events run. A stop
// request (Ctrl+C, SIGTERM) ends the tool at once.
ResultadoFerramenta ExecutaFerramenta(const QString &programa, const QStringList &argumentos,
                                      UserInterface *ui = nullptr);

// Raises OrbelError saying the work was stopped on request, once a stop was asked.
void ConfereParada(const QString &operacao);

// The gbak backup-and-restore cycle that drops garbage and rebuilds the database file. The rebuilt
// file is made beside the live one, checked, and only then put in its place: a failed or killed
// run leaves the database as it was. The data module is disconnected only around the two runs and
// always connected again. Raises OrbelError saying what failed.
void LimpaLixo(TdmPrincipal &dm, const QString &usuario, const QString &senha);
