/*
 * Builds the "parameters" subcommand, which prints the base year and the two limit dates or stores
 * new ones. The parser lambda checks the form of the year. It turns each given date into one of
 * three states through leData: nullopt for an option not given, an invalid QDate to clear the
 * stored date, or a real date. ExecutaParametros checks the year against
 * ParametrosSistema::AnosDisponiveis and queues the confirmation the window would ask for. It
 * stores through ParametrosSistema::Grava, checks PodeFechar, and always ends by printing what the
 * database holds, so a run without options only prints.
 */
#include "app/parameterscommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/parametrossistema.h"
#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <cstdio>
#include <optional>

namespace
{

// The date pickers of the window take whole dates only: day, month and four-digit year. An empty
// text takes the stored date away, as clearing "Informar" does.
std::optional<QDate> leData(const QString &texto)
{
    // An invalid but present QDate is how "clear the date" is told apart from bad text: "" or "
    // " gives QDate(), while text that does not parse gives nullopt.
    if (texto.trimmed().isEmpty())
        return QDate();
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// A blank stored value is shown as "não informada"; any other text is shown exactly as stored,
// without reformatting.
QString mostraData(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("não informada") : texto;
}
} // namespace

Subcomando SubcomandoParametros()
{
    Subcomando s;
    s.nome = QStringLiteral("parameters");
    s.resumo = QStringLiteral("mostra ou grava o ano base e as datas limite dos índices");
    s.descricao = QStringLiteral(
        "Sem opções mostra os parâmetros gravados. Com opções grava-os com as verificações e as\n"
        "mensagens da janela de parâmetros; informar o ano base confirma a sua alteração. Uma data\n"
        "limite vazia (\"\") apaga a gravada; uma data limite até o fim do ano base só é gravada\n"
        "com --yes.");
    s.opcoes = {{QStringLiteral("base-year"), QStringLiteral("ano base (de 2005 ao ano passado)"),
                 QStringLiteral("AAAA")},
                {QStringLiteral("limit-provisional"), QStringLiteral("data limite do índice provisório"),
                 QStringLiteral("dd/mm/aaaa")},
                {QStringLiteral("limit-definitive"), QStringLiteral("data limite do índice definitivo"),
                 QStringLiteral("dd/mm/aaaa")},
                {QStringLiteral("yes"),
                 QStringLiteral("confirma uma data limite que não é posterior ao fim do ano base")}};
    s.executa = [](const QCommandLineParser &p) {
        QString ano;
        std::optional<QDate> provisorio, definitivo;
        if (p.isSet(QStringLiteral("base-year"))) {
            ano = p.value(QStringLiteral("base-year"));
            bool ok = false;
            // toInt only proves the text is a number and the size test demands four characters, so
            // "999" is refused here. A well-formed year outside the allowed range is only caught
            // later, against AnosDisponiveis.
            ano.toInt(&ok);
            if (!ok || ano.size() != 4)
                throw ErroDeUso(QStringLiteral("Ano base inválido: ") + ano);
        }
        // One loop serves both options; the ternary on the option name picks which optional
        // receives the date. An option not given keeps nullopt.
        for (const char *nome : {"limit-provisional", "limit-definitive"}) {
            if (!p.isSet(QLatin1String(nome)))
                continue;
            const QString texto = p.value(QLatin1String(nome));
            const std::optional<QDate> d = leData(texto);
            if (!d)
                throw ErroDeUso(QStringLiteral("'%1' não é uma data válida").arg(texto));
            (QLatin1String(nome) == QLatin1String("limit-provisional") ? provisorio : definitivo) = d;
        }
        // Today's date is passed in rather than read inside ExecutaParametros, since it decides
        // which base years are allowed.
        return ExecutaParametros(ano, provisorio, definitivo, QDate::currentDate(),
                                 p.isSet(QStringLiteral("yes")));
    };
    return s;
}

int ExecutaParametros(const QString &ano, std::optional<QDate> provisorio, std::optional<QDate> definitivo,
                      const QDate &hoje, bool confirmaDatas)
{
    // An operation name is passed only when a year was given. --yes becomes Sim as the default
    // answer and its absence becomes Nao, which is how a limit date not after the base year gets
    // confirmed or refused.
    return ExecutaComBanco(
        ano.isEmpty() ? QString() : QStringLiteral("A alteração do ano base"),
        confirmaDatas ? UserInterface::Sim : UserInterface::Nao, [&](TdmPrincipal &dm, ScriptedUi &ui) {
            // With no option at all this block is skipped and the command only prints the stored
            // values.
            if (!ano.isEmpty() || provisorio || definitivo) {
                const QStringList anos = ParametrosSistema::AnosDisponiveis(hoje);
                // The first and last entries of the list are shown as the bounds of the allowed
                // range.
                if (!ano.isEmpty() && !anos.contains(ano)) {
                    EscreveLinha(stderr, QStringLiteral("O ano base deve estar entre %1 e %2.")
                                             .arg(anos.first(), anos.last()));
                    return 1;
                }
                const QString armazenado = dm.LeParametro(QStringLiteral("ANOEXERCICIO"));
                // When no year is given the stored one is reused, so Grava always receives a year
                // and a date-only change keeps the year as it was.
                const QString escolhido = ano.isEmpty() ? armazenado : ano;
                // naming the year on the command line is the confirmation the window asks for
                if (escolhido != armazenado)
                    ui.enfileira(UserInterface::Sim);
                // A false result from Grava is reported as an unconfirmed limit date, and nothing
                // is printed.
                if (!ParametrosSistema::Grava(dm, ui, escolhido, provisorio, definitivo)) {
                    EscreveLinha(stderr,
                                 QStringLiteral("Nada foi gravado. Informe uma data limite posterior ao "
                                                "fim do ano base, ou confirme a data com --yes."));
                    return 1;
                }
                // If PodeFechar refuses, the run ends with 1 before the printout.
                if (!ParametrosSistema::PodeFechar(dm, ui))
                    return 1;
            }
            // The values are read back from the database after storing, so the printout shows what
            // was actually kept.
            EscreveLinha(stdout,
                         QStringLiteral("Ano base : ") + dm.LeParametro(QStringLiteral("ANOEXERCICIO")));
            EscreveLinha(stdout, QStringLiteral("Data limite - Índice provisório : ") +
                                     mostraData(dm.LeParametro(QStringLiteral("DATALIMITE_PROVISORIO"))));
            EscreveLinha(stdout, QStringLiteral("Data limite - Índice definitivo : ") +
                                     mostraData(dm.LeParametro(QStringLiteral("DATALIMITE_DEFINITIVO"))));
            return 0;
        });
}
