/*
 * Defines the `backup` subcommand: its help text, two optional valued options (--dir and --name),
 * and a runner that copies the database without windows. The runner works inside ExecutaComBanco
 * under the writer's lock and with no preset answer. It settles the folder and file name, passes
 * them to EfetuaCopiaSeguranca, and prints the path that call returns. An empty option value falls
 * back to the default used by the window.
 */
#include "app/backupcommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/tdmprincipal.h"
#include "maintenance/copiaseguranca.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

Subcomando SubcomandoBackup()
{
    Subcomando s;
    s.nome = QStringLiteral("backup");
    s.resumo = QStringLiteral("faz a cópia de segurança do banco de dados");
    s.descricao = QStringLiteral(
        "Faz o que faz a janela de cópia de segurança: o gbak do Firebird copia e reconstrói o\n"
        "banco de dados, que só é trocado quando o novo arquivo abre; depois o arquivo do banco é\n"
        "compactado no arquivo de backup, cujo caminho é escrito e guardado no ORBEL.ini.");
    s.opcoes = {{QStringLiteral("dir"), QStringLiteral("pasta destino (senão a pasta Backup do programa)"),
                 QStringLiteral("PASTA")},
                {QStringLiteral("name"),
                 QStringLiteral("nome do arquivo (senão BKPORBEL + ano base + _ddmmaaaahhmm.zip)"),
                 QStringLiteral("NOME.zip")}};
    // The parser gives an empty string for an option that was not given, and ExecutaBackup reads
    // an empty value as "use the default".
    s.executa = [](const QCommandLineParser &p) {
        return ExecutaBackup(p.value(QStringLiteral("dir")), p.value(QStringLiteral("name")));
    };
    return s;
}

int ExecutaBackup(const QString &pastaPedida, const QString &nomePedido)
{
    // A non-empty operation name makes ExecutaComBanco take the writer's lock before the database
    // is opened. std::nullopt leaves the scripted UI with no preset answer.
    return ExecutaComBanco(
        QStringLiteral("A cópia de segurança"), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &) {
            // the window's defaults: the Backup folder and the dated name
            const QString pasta = pastaPedida.isEmpty()
                                      ? DiretorioBackupPadrao()
                                      : PastaEscolhida(QFileInfo(pastaPedida).absoluteFilePath());
            // The default name needs the base year read from the ANOEXERCICIO parameter, so it can
            // only be built after dm has started. A given --name is used exactly as typed,
            // extension included.
            const QString nome = nomePedido.isEmpty()
                                     ? NomeBackupPadrao(dm.LeParametro(QStringLiteral("ANOEXERCICIO")),
                                                        QDateTime::currentDateTime())
                                     : nomePedido;
            const QString arquivo = EfetuaCopiaSeguranca(dm, pasta, nome);
            // Native separators are used so the printed path matches what the user's shell shows,
            // for example backslashes on Windows.
            EscreveLinha(stdout, QDir::toNativeSeparators(arquivo));
            return 0;
        });
}
