/*
 * These functions derive the program folder and the paths under it. A folder set with
 * DefineDiretorioSistema is used; otherwise the executable's folder is used. Every folder ends in
 * '/'. The Database setting of ORBEL.ini is classified in a fixed order: blank, then a server
 * ("host:path") via ServidorDoBanco, then an absolute path, and only then a relative path, which
 * is placed under the program folder. LimpaTempAbandonado empties the temp folder only while it
 * holds a TravaEscrita, so a running writer is left alone.
 */
#include "shell/diretorios.h"

#include "shell/inifile.h"
#include "shell/orbelerror.h"
#include "shell/travaescrita.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
// Empty means the executable's folder.
QString g_sistema;

QString comBarra(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
} // namespace

void DefineDiretorioSistema(const QString &folder)
{
    // A relative folder is resolved against the current folder at the time of this call, not
    // later.
    g_sistema =
        folder.isEmpty() ? QString() : comBarra(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString DiretorioSistema()
{
    if (g_sistema.isEmpty())
        return comBarra(QCoreApplication::applicationDirPath());
    return g_sistema;
}

QString DiretorioTemp()
{
    return DiretorioSistema() + QStringLiteral("temp/");
}
QString DiretorioBin()
{
    return DiretorioSistema() + QStringLiteral("bin/");
}
QString ArquivoIni()
{
    return DiretorioSistema() + QStringLiteral("ORBEL.ini");
}

void EsvaziaDiretorio(const QString &folder)
{
    const QString pasta = comBarra(folder);
    // "C:/" has 3 characters and "/" has 1, so any root is left alone.
    if (pasta.size() <= 3)
        return; // never a drive or file-system root
    QDir dir(pasta);
    const auto files = dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : files) {
        if (fi.isHidden() || !fi.isFile())
            continue;
        QFile f(fi.absoluteFilePath());
        // Write permission is added first, so read-only files can be deleted too.
        f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
        f.remove();
    }
}

QString ResolveBanco(const QString &configuracao)
{
    const QString c = configuracao.trimmed();
    if (c.isEmpty())
        return c;
    if (!ServidorDoBanco(c).isEmpty())
        return c;
    QString caminho = c;
    caminho.replace(u'\\', u'/');
    // A colon at index 1 marks a drive letter, as in "C:\dados". For example, "dados\x.fdb"
    // becomes the program folder plus "dados/x.fdb".
    if (c.indexOf(u':') == 1 || caminho.startsWith(u'/') || QFileInfo(caminho).isAbsolute())
        return c;
    return QDir::cleanPath(DiretorioSistema() + caminho);
}

QString ServidorDoBanco(const QString &configuracao)
{
    const QString c = configuracao.trimmed();
    // one letter before the colon is a drive; anything longer names a server
    const qsizetype dois = c.indexOf(u':');
    // For example, "srv:/db/x.fdb" has its colon at 3 and gives "srv". "C:\x" has its colon at 1,
    // and a text with no colon gives -1; both give an empty result.
    return dois > 1 ? c.left(dois) : QString();
}

QString BancoConfigurado()
{
    return ResolveBanco(LeIni(ArquivoIni(), QStringLiteral("ORBEL"), QStringLiteral("Database")));
}

QString ConfiguracaoDoBanco(const QString &arquivo, const QString &pasta)
{
    const QString base = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    const QString caminho = QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath());
    // The added '/' stops "/a/bc" from counting as inside "/a/b".
    if (!caminho.startsWith(base + u'/'))
        return arquivo;
    // For example, pasta "/p" and arquivo "/p/dados/x.fdb" give "dados/x.fdb" with native
    // separators.
    return QDir::toNativeSeparators(caminho.mid(base.size() + 1));
}

void LimpaTempAbandonado()
{
    if (!QFileInfo(DiretorioTemp()).isDir())
        return;
    try {
        // a capture running now holds the folder, and its files with it
        const TravaEscrita trava(QStringLiteral("A limpeza da pasta temp"));
        EsvaziaDiretorio(DiretorioTemp());
    } catch (const OrbelError &) {
        // in use: whoever holds it empties the folder when done
    }
}
