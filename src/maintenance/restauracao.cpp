/*
 * Restores a database backup from a .zip file: it checks the file name, keeps a TravaEscrita and a
 * Plataforma::ParadaPorSinal alive for the whole run, and closes the database connection. It then
 * hands a restore-mode ProcessaBackup to the caller's `processa`, reconnects, and records the file
 * under ORBEL/Restore in the ini, whether the run returned or threw.
 */
#include "maintenance/restauracao.h"

#include "data/tdmprincipal.h"
#include "maintenance/processabackup.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/plataforma.h"
#include "shell/travaescrita.h"

bool RestauraCopiaSeguranca(TdmPrincipal &dm, const QString &arquivo, const ExecutaProcessamento &processa)
{
    if (arquivo.trimmed().isEmpty())
        throw OrbelError(QStringLiteral("Favor Selecionar arquivo a ser restaurado"));
    // The check is case-sensitive, so "copia.ZIP" is refused.
    if (!arquivo.endsWith(QLatin1String(".zip"), Qt::CaseSensitive))
        throw OrbelError(QStringLiteral("Arquivo deve ter a extensão .zip"));
    const TravaEscrita trava(QStringLiteral("A restauração"));
    const Plataforma::ParadaPorSinal parada;
    const QString ini = ArquivoIni();
    const QString banco = LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database"));
    // The connection is closed before ProcessaBackup is built and reopened on every exit.
    dm.Desconectar();
    bool ok = false;
    try {
        ProcessaBackup p(dm.ui(), ProcessaBackup::Modo::Restauracao, arquivo, banco);
        ok = processa(p);
    } catch (...) {
        // A throwing run still reconnects and records the file before the exception goes on.
        dm.Conectar();
        GravaIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Restore"), arquivo);
        throw;
    }
    dm.Conectar();
    GravaIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Restore"), arquivo);
    return ok;
}
