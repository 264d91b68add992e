#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class ImpressaoDeclaracao;
class TdmPrincipal;
class UserInterface;

// What the declarations browser does, without its window: the base year's declarations with the
// four details it shows, the searches by inscrição and name, the status choice and the caption count.
class NavegaDeclaracoes
{
  public:
    enum Campo { InscricaoEstadual, NomeComercial };
    enum Status { Todas, Aceitas, Recusadas };

    NavegaDeclaracoes(TdmPrincipal &dm, UserInterface &ui);

    // Detached state, the base year, the four browser details attached, the set read-only.
    void abre();
    QString titulo() const; // "Declarações (N REGISTROS)", every year
    // The "Filtrar" search; returns whether the button stays pressed (see NavegaAtivos::pesquisa).
    bool pesquisa(Campo campo, const QString &texto, bool pressionado);
    void status(Status s); // the caller clears the search text
    // The set writable again; statement and attachments stay, the server is let go.
    void fecha();

    // "Relatórios": nothing on an empty list. Otherwise the current declaration alone is loaded with
    // every detail and handed to `dialogo` with whether it has "Damef - Entradas" and "Damef -
    // Saídas" (a regime that is not a whole number is told to the clerk instead); then the browser's
    // state comes back: detached, its four details, the list as it was and the same current row,
    // also after an error, which then reaches the caller.
    using Dialogo = std::function<void(ImpressaoDeclaracao &, bool entradasSaidas)>;
    void relatorios(const Dialogo &dialogo);

  private:
    void defineSql(const QString &condicao, const QString &valor = {}); // valor: of :TEXTO, when given
    void ligaDetalhesDoNavegador();
    void volta(const QVariant &decId, int linha);

    TdmPrincipal &m_dm;
    UserInterface &m_ui;
    QString m_condicao, m_valor; // the list's statement in force, given again after printing
};
