/*
 * Builds "restore", which takes one positional backup file and hands it to RestauraCopiaSeguranca
 * inside ExecutaComBanco, under the operation name "A restauração". A true result becomes exit
 * status 0 and a false one becomes 1.
 */
#include "app/restorecommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/tdmprincipal.h"
#include "maintenance/restauracao.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <QFileInfo>

Subcomando SubcomandoRestore()
{
    Subcomando s;
    s.nome = QStringLiteral("restore");
    s.resumo = QStringLiteral("restaura uma cópia de segurança");
    s.descricao = QStringLiteral(
        "Faz o que faz a janela de restauração: o arquivo de backup é extraído na pasta temp, o\n"
        "ORBEL.gdb extraído precisa abrir como banco de dados do ORBEL e só então substitui o banco\n"
        "atual, que volta ao lugar em qualquer falha.");
    // This single entry declares the one positional argument, together with the message for when
    // it is absent.
    s.argumentos = {{QStringLiteral("ARQUIVO.zip"), QStringLiteral("o arquivo de backup"),
                     QStringLiteral("Informe o arquivo de backup a restaurar.")}};
    s.executa = [](const QCommandLineParser &p) {
        return ExecutaRestore(p.positionalArguments().constFirst());
    };
    return s;
}

int ExecutaRestore(const QString &arquivo)
{
    return ExecutaComBanco(
        QStringLiteral("A restauração"), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &) {
            // as the window's file list would give it
            return RestauraCopiaSeguranca(dm, QFileInfo(arquivo).absoluteFilePath()) ? 0 : 1;
        });
}
