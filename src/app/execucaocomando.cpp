/*
 * Runs a database subcommand's work against a scripted UI that echoes to stdout and stderr, using
 * one data module built on that UI. A ProgramaEncerrado becomes its own exit code; any other
 * std::exception is shown through the UI and becomes status 1.
 */
#include "app/execucaocomando.h"

#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"
#include "shell/travaescrita.h"

#include <cstdio>

int ExecutaComBanco(const QString &operacaoQueGrava, std::optional<UserInterface::Botao> resposta,
                    const std::function<int(TdmPrincipal &, ScriptedUi &)> &trabalho)
{
    ScriptedUi ui;
    ui.setEco(stdout, stderr);
    if (resposta)
        ui.setRespostaPadrao(*resposta);
    TdmPrincipal dm(ui);
    try {
        // before the connection: a refused operation touches nothing
        std::optional<TravaEscrita> trava;
        // The lock is held until the try block is left, whether trabalho returns or throws. If
        // taking the lock throws, dm.Inicia is never reached.
        if (!operacaoQueGrava.isEmpty())
            trava.emplace(operacaoQueGrava);
        dm.Inicia();
        return trabalho(dm, ui);
    } catch (const ProgramaEncerrado &fim) {
        return fim.codigo;
    } catch (const std::exception &e) {
        ui.mostraErro(mensagemDe(e));
        return 1;
    }
}
