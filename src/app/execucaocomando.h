#pragma once

#include "shell/userinterface.h"

#include <QString>

#include <functional>
#include <optional>

class ScriptedUi;
class TdmPrincipal;

// How every subcommand that works on the database runs: questions answered by script (with
// `resposta` when given) and echoed with the messages, the writer's lock taken for
// `operacaoQueGrava` before the database is opened (none when empty), the data module started, and
// the work's exit status returned; an error is shown and gives 1.
int ExecutaComBanco(const QString &operacaoQueGrava, std::optional<UserInterface::Botao> resposta,
                    const std::function<int(TdmPrincipal &, ScriptedUi &)> &trabalho);
