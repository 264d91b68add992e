/*
 * Defines the `cleanup` subcommand. The parse step turns exactly one of --all, --returns and
 * --actives into the letter T, R or A. ExecutaLimpeza passes that letter to LimpaBaseConfirmada
 * inside ExecutaComBanco, under the writer's lock. The confirmation is answered Sim only with
 * --yes and Nao otherwise. A false result is reported on stderr with exit status 1; success prints
 * a line on stdout and returns 0.
 */
#include "app/cleanupcommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/tdmprincipal.h"
#include "maintenance/esvaziabase.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

Subcomando SubcomandoLimpeza()
{
    Subcomando s;
    s.nome = QStringLiteral("cleanup");
    s.resumo = QStringLiteral("limpa a base de dados (contribuintes ativos, retornos ou ambos)");
    s.descricao = QStringLiteral(
        "Faz o que faz a janela \"Parâmetro para limpeza da base\": apaga numa só transação os\n"
        "dados capturados escolhidos, depois da mesma pergunta de confirmação. Faça antes uma cópia\n"
        "de segurança.");
    s.opcoes = {{QStringLiteral("all"), QStringLiteral("apaga tudo o que foi capturado (Todos)")},
                {QStringLiteral("returns"), QStringLiteral("apaga os dados de retorno")},
                {QStringLiteral("actives"), QStringLiteral("apaga os contribuintes ativos")},
                {QStringLiteral("yes"), QStringLiteral("responde Sim à confirmação (sem ela, Não)")}};
    s.executa = [](const QCommandLineParser &p) {
        QString opcao;
        int escolhas = 0;
        // Each flag that is set counts once, and the last one set in table order fixes the letter.
        // The check below rejects zero or several flags: `--all --returns` gives escolhas 2 and a
        // usage error.
        for (const auto &[nome, letra] : {std::pair{"all", "T"}, {"returns", "R"}, {"actives", "A"}})
            if (p.isSet(QLatin1String(nome))) {
                opcao = QLatin1String(letra);
                ++escolhas;
            }
        if (escolhas != 1)
            throw ErroDeUso(QStringLiteral("Informe uma só escolha: --all, --returns ou --actives."));
        return ExecutaLimpeza(opcao, p.isSet(QStringLiteral("yes")));
    };
    return s;
}

int ExecutaLimpeza(const QString &opcao, bool sim)
{
    // The preset answer reaches the confirmation through the scripted UI that dm was built on. The
    // lambda itself never touches the ScriptedUi parameter.
    return ExecutaComBanco(
        QStringLiteral("A limpeza da base de dados"), sim ? UserInterface::Sim : UserInterface::Nao,
        [&](TdmPrincipal &dm, ScriptedUi &) {
            if (!LimpaBaseConfirmada(dm, opcao)) {
                EscreveLinha(stderr, QStringLiteral("Limpeza não confirmada: nada foi apagado."));
                return 1;
            }
            EscreveLinha(stdout, QStringLiteral("Limpeza da base de dados concluída."));
            return 0;
        });
}
