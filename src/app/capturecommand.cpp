/*
 * Defines the `capture` subcommand, which imports one archive without opening windows. The parse
 * step settles the file type from --type or, failing that, from the file name's AT/RT prefix.
 * ExecutaCaptura then drives a CapturaArquivos object inside ExecutaComBanco, under the writer's
 * lock. Every question is answered Sim when --yes is set and Nao otherwise. The exit status is 0
 * when Captura reports success and 1 when it does not.
 */
#include "app/capturecommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "capture/capturaarquivos.h"
#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <QFileInfo>

Subcomando SubcomandoCaptura()
{
    Subcomando s;
    s.nome = QStringLiteral("capture");
    s.resumo = QStringLiteral("captura um arquivo do Estado sem abrir janelas");
    s.descricao = QStringLiteral(
        "Captura um arquivo de contribuintes ativos (AT...) ou de retorno (RT...) como a janela\n"
        "de captura: mesmas verificações, perguntas, importação, resumo e atualizações finais.\n"
        "Cada pergunta é escrita com a resposta dada.");
    s.opcoes = {{QStringLiteral("yes"), QStringLiteral("responde Sim a todas as perguntas (sem ela, Não)")},
                {QStringLiteral("type"), QStringLiteral("tipo do arquivo, quando o nome não o diz"),
                 QStringLiteral("ativos|retorno")}};
    s.argumentos = {{QStringLiteral("ARQUIVO.zip"), QStringLiteral("o arquivo compactado do Estado"),
                     QStringLiteral("Informe o arquivo a capturar.")}};
    s.executa = [](const QCommandLineParser &p) {
        // The argument has a missing-text, so the runner refuses a command line without it before
        // this lambda is called; the list therefore holds at least one entry here.
        const QString arquivo = p.positionalArguments().constFirst();
        const QString tipoTexto = p.value(QStringLiteral("type"));
        // Only the file name is tested for the prefix, not the folder. For example,
        // `/dados/ATx.zip` gives Ativos, but a folder whose name starts with AT does not count.
        const QString nome = QFileInfo(arquivo).fileName();
        int tipo = CapturaArquivos::Nenhum;
        // An explicit --type wins over the name, and an unknown --type value is a usage error
        // (exit 2) even when the name would have told the type. The prefix test is case-sensitive,
        // so a name starting `at` needs --type.
        if (tipoTexto == QLatin1String("ativos"))
            tipo = CapturaArquivos::Ativos;
        else if (tipoTexto == QLatin1String("retorno"))
            tipo = CapturaArquivos::Retorno;
        else if (!tipoTexto.isEmpty())
            throw ErroDeUso(QStringLiteral("Tipo desconhecido: ") + tipoTexto);
        else if (nome.startsWith(QLatin1String("AT")))
            tipo = CapturaArquivos::Ativos;
        else if (nome.startsWith(QLatin1String("RT")))
            tipo = CapturaArquivos::Retorno;
        else
            throw ErroDeUso(QStringLiteral(
                "O nome do arquivo não diz o tipo (AT... ou RT...); use --type ativos|retorno."));
        // The path is made absolute here, against the directory the command was run from, before
        // any database work starts.
        return ExecutaCaptura(tipo, QFileInfo(arquivo).absoluteFilePath(), p.isSet(QStringLiteral("yes")));
    };
    return s;
}

int ExecutaCaptura(int tipo, const QString &arquivo, bool sim)
{
    // The answer is preset on the scripted UI before dm.Inicia runs, so every question asked
    // through that UI gets it.
    return ExecutaComBanco(QStringLiteral("A captura"), sim ? UserInterface::Sim : UserInterface::Nao,
                           [&](TdmPrincipal &dm, ScriptedUi &ui) {
                               // abre must precede Captura and fecha must follow it. An exception
                               // from Captura skips fecha and goes straight to ExecutaComBanco's
                               // handlers.
                               CapturaArquivos captura(dm, ui);
                               captura.abre();
                               // as the window's file picker would give it
                               const bool ok = captura.Captura(tipo, arquivo);
                               captura.fecha();
                               return ok ? 0 : 1;
                           });
}
