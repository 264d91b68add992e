/*
 * Prepares and runs a backup into a zip archive. Small helpers give the default folder and name,
 * normalize a picked folder and vet an archive name, and EfetuaCopiaSeguranca ties them together.
 * It checks every input and the destination before the long gbak reorganization in LimpaLixo. It
 * then hands a ProcessaBackup in backup mode to the supplied runner, which compresses the database
 * file into the archive. Only after the runner reports success is the archive path written to the
 * ini under ORBEL/Backup and the success message shown.
 */
#include "maintenance/copiaseguranca.h"

#include "data/tdmprincipal.h"
#include "maintenance/limpalixo.h"
#include "maintenance/processabackup.h"
#include "shell/diretorios.h"
#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/plataforma.h"
#include "shell/travaescrita.h"
#include "shell/userinterface.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

bool ProcessaSemJanela(ProcessaBackup &p)
{
    // Runs the work on the calling thread with no window; the result is executa's, true only when
    // no error was recorded.
    return p.executa();
}

QString DiretorioBackupPadrao()
{
    const QString pasta = DiretorioSistema() + QStringLiteral("Backup/");
    QDir().mkpath(pasta);
    return pasta;
}

QString NomeBackupPadrao(const QString &anoBase, const QDateTime &agora)
{
    // The pattern gives day, month, four-digit year, hours and minutes, followed by the lower-case
    // extension that ConfereNomeBackup demands.
    return QStringLiteral("BKPORBEL") + anoBase + agora.toString(QStringLiteral("_ddMMyyyyhhmm")) +
           QStringLiteral(".zip");
}

QString PastaEscolhida(const QString &pasta)
{
    if (pasta.isEmpty())
        return {};
    QString p = pasta;
    // The separator follows the text: any backslash means Windows style, otherwise '/'. For
    // D:\Dados this gives D:\Dados\.
    const QChar separador = p.contains(u'\\') ? u'\\' : u'/';
    if (p.size() == 3 && p[1] == u':')
        p = p.left(2);
    if (!p.endsWith(separador))
        p += separador;
    return p;
}

QString ConfereNomeBackup(const QString &nome)
{
    const QString n = nome.trimmed();
    QString motivo;
    // Device names match on the whole name, with or without an extension, in any case: CON.zip and
    // con.zip fail, while CONSOLE.zip passes because no dot follows CON.
    static const QRegularExpression reservado(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression proibidos(QStringLiteral("[<>:\"|?*\\x00-\\x1f]"));
    // The checks run in this order and only the first failing one is reported. For example, "
    // dados.ZIP " trims to dados.ZIP and fails the lower-case .zip rule, while ".zip" alone fails
    // the length test.
    if (n.contains(u'/') || n.contains(u'\\') || n == QLatin1String(".") || n == QLatin1String(".."))
        motivo = QStringLiteral("o nome não pode ter pastas; escolha a pasta em Diretório Destino");
    else if (!n.endsWith(QLatin1String(".zip"), Qt::CaseSensitive) || n.size() <= 4)
        motivo = QStringLiteral("o nome deve terminar em .zip (minúsculas), como a restauração exige");
    else if (reservado.match(n).hasMatch())
        motivo = QStringLiteral("%1 é um nome reservado do Windows").arg(n.section(u'.', 0, 0));
    else if (proibidos.match(n).hasMatch() || n.endsWith(u'.'))
        motivo = QStringLiteral("o nome tem caracteres que o Windows não aceita em nomes de arquivo");
    if (!motivo.isEmpty())
        throw OrbelError(QStringLiteral("Nome de arquivo de backup inválido: \"%1\": %2.").arg(n, motivo));
    return n;
}

namespace
{
// A folder we cannot write into would only be found out after the whole gbak cycle.
void confirmaGravavel(const QString &pasta)
{
    QDir().mkpath(pasta);
    // QTemporaryFile replaces XXXXXX with a unique suffix and deletes the probe when it goes out
    // of scope, so nothing is left behind; failing to open it means the folder cannot be written.
    QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral("orbel-teste-XXXXXX")));
    // isDir catches a path that exists as a plain file, where the mkpath above cannot create a
    // folder.
    if (!QFileInfo(pasta).isDir() || !teste.open())
        throw OrbelError(QStringLiteral("Não é possível gravar na pasta destino %1.\r\nEscolha uma pasta com "
                                        "permissão de gravação e espaço livre.")
                             .arg(QDir::toNativeSeparators(pasta)));
}
} // namespace

// Every cheap refusal comes before LimpaLixo, which disconnects and rebuilds the database. The ini
// is written only after processa returns true, so any failure leaves the recorded Backup entry
// unchanged.
QString EfetuaCopiaSeguranca(TdmPrincipal &dm, const QString &pasta, const QString &nome,
                             const ExecutaProcessamento &processa)
{
    // Both guards live until the function returns, covering the gbak cycle and the compression
    // alike.
    const TravaEscrita trava(QStringLiteral("A cópia de segurança"));
    const Plataforma::ParadaPorSinal parada;
    // checked before the gbak cycle, which may take minutes on a large database
    if (pasta.trimmed().isEmpty() || nome.trimmed().isEmpty())
        throw OrbelError(
            QStringLiteral("Favor informar o caminho completo do backup:\r\n- Diretório\r\n- Nome "
                           "Arquivo"));
    const QString nomeValido = ConfereNomeBackup(nome);
    confirmaGravavel(pasta);
    const QString ini = ArquivoIni();
    if (LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database")).trimmed().isEmpty())
        throw OrbelError(QStringLiteral("Não foi possível recuperar o caminho da base de dados"));

    dm.ConfigApp().GravaLog(QStringLiteral("Iniciou limpa lixo..."));
    LimpaLixo(dm, QStringLiteral("SYSDBA"), QStringLiteral("plumwater"));
    dm.ConfigApp().GravaLog(QStringLiteral("Finalizou limpa lixo..."));

    // The setting is read again after the cycle instead of reusing the check above; an empty value
    // raises the same error.
    const QString banco = LeIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Database"));
    if (banco.trimmed().isEmpty())
        throw OrbelError(QStringLiteral("Não foi possível recuperar o caminho da base de dados"));
    // PastaEscolhida guarantees the trailing separator, so D:\Dados and bk.zip join as
    // D:\Dados\bk.zip.
    const QString arquivo = PastaEscolhida(pasta) + nomeValido;
    ProcessaBackup p(dm.ui(), ProcessaBackup::Modo::Backup, arquivo, banco.trimmed());
    // A false from the runner carries the text the processing recorded, which becomes this error.
    if (!processa(p))
        throw OrbelError(p.erro());
    GravaIni(ini, QStringLiteral("ORBEL"), QStringLiteral("Backup"), arquivo);
    dm.ui().informa(QStringLiteral("Backup finalizado"),
                    QStringLiteral("Arquivo de backup criado com sucesso!"));
    return arquivo;
}
