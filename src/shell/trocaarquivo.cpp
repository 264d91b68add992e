/*
 * Swaps a new database file in for the live one with a single rename. The old file is kept under a
 * second name until a check supplied by the caller passes, and is put back if the check fails. The
 * folder clean-ups recover from a swap or a restore cut short, and PontoDeMorte lets a test kill
 * the process between steps.
 */
#include "shell/trocaarquivo.h"

#include "shell/orbelerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace
{

// Reads the error left by the last system call, so it must be called right after the call that
// failed.
QString erroDoSistema()
{
#ifdef Q_OS_WIN
    return QStringLiteral("erro %1 do sistema").arg(GetLastError());
#else
    return QString::fromLocal8Bit(std::strerror(errno));
#endif
}

// The one step: `para` is replaced whole, never missing, never half written.
bool substitui(const QString &de, const QString &para, QString *erro)
{
#ifdef Q_OS_WIN
    const bool ok = MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(de).utf16()),
                                reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(para).utf16()),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    // On POSIX, rename replaces an existing target in one step.
    const bool ok = ::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
#endif
    if (!ok)
        *erro = erroDoSistema();
    return ok;
}

// A second name for the live file costs nothing and leaves the live name in place; a file system
// without links gets a copy.
bool guardaDeLado(const QString &vivo, const QString &deLado, QString *erro)
{
    // A link fails when the target name exists, so a leftover side copy is removed first.
    QFile::remove(deLado);
#ifdef Q_OS_WIN
    if (CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(deLado).utf16()),
                        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(vivo).utf16()), nullptr))
        return true;
#else
    // The hard link shares the old data. The later rename gives the live name to the new file,
    // while the side name still holds the old one.
    if (::link(QFile::encodeName(vivo).constData(), QFile::encodeName(deLado).constData()) == 0)
        return true;
#endif
    if (QFile::copy(vivo, deLado))
        return true;
    *erro = erroDoSistema();
    QFile::remove(deLado);
    return false;
}

} // namespace

bool SubstituiArquivo(const QString &de, const QString &para, QString *erro)
{
    return substitui(de, para, erro);
}

QString ArquivoDeLado(const QString &vivo)
{
    return vivo + QStringLiteral(".anterior");
}

QStringList TemporariosDoBanco()
{
    return {kCopiaGbak, kBancoRefeito, kBancoRestaurado, kBancoNovo};
}

void PontoDeMorte(const char *nome)
{
    // Read once per process; the process dies only when the variable equals this point's name.
    static const QByteArray pedido = qgetenv("ORBEL_MORRE_EM");
    if (pedido.isEmpty() || pedido != nome)
        return;
#ifdef Q_OS_WIN
    TerminateProcess(GetCurrentProcess(), 137);
#else
    ::raise(SIGKILL);
#endif
    std::_Exit(137);
}

void TrocaArquivo(const QString &novo, const QString &vivo, const std::function<void()> &aposTroca)
{
    const bool haVivo = QFileInfo::exists(vivo);
    const QString deLado = ArquivoDeLado(vivo);
    QString erro;
    if (haVivo) {
        QFile::setPermissions(novo, QFile::permissions(vivo)); // a server must still open it
        if (!guardaDeLado(vivo, deLado, &erro))
            throw OrbelError(QStringLiteral("Não foi possível guardar uma cópia do banco de dados atual %1 "
                                            "antes de substituí-lo: %2")
                                 .arg(QDir::toNativeSeparators(vivo), erro));
    }
    PontoDeMorte("troca-guardado");
    if (!substitui(novo, vivo, &erro)) {
        // The live file was not touched, so only the side copy is dropped.
        if (haVivo)
            QFile::remove(deLado);
        throw OrbelError(QStringLiteral("Não foi possível colocar o novo banco de dados em %1: %2")
                             .arg(QDir::toNativeSeparators(vivo), erro));
    }
    PontoDeMorte("troca-substituido");
    if (aposTroca) {
        try {
            // The check runs on the file in place. Any exception restores the old file, or removes
            // the new one when there was no old one, and is then rethrown; a failed restore is
            // ignored.
            aposTroca();
        } catch (...) {
            QString e;
            if (haVivo)
                substitui(deLado, vivo, &e);
            else
                QFile::remove(vivo);
            throw;
        }
    }
    PontoDeMorte("troca-provado");
    if (haVivo)
        QFile::remove(deLado);
}

QStringList ArrumaPastaDoBanco(const QString &vivo)
{
    QStringList avisos;
    const QFileInfo fi(vivo);
    QDir pasta = fi.absoluteDir();
    if (!pasta.exists())
        return avisos;
    // set-aside copies: the current name and the dated ones of earlier versions, newest first
    const QFileInfoList deLado =
        pasta.entryInfoList({fi.fileName() + QStringLiteral(".anterior*")}, QDir::Files, QDir::Time);
    // Example: the live file is missing and two side copies exist. The newest is renamed to the
    // live name, and since the live file now exists, the older one is deleted. If a rename fails,
    // the next copy is tried.
    for (const QFileInfo &d : deLado) {
        if (!QFileInfo::exists(vivo)) {
            QString erro;
            if (substitui(d.absoluteFilePath(), vivo, &erro))
                avisos << QStringLiteral(
                              "O banco de dados %1 não existia: foi recuperado de %2, guardado por "
                              "uma troca que não terminou.")
                              .arg(QDir::toNativeSeparators(vivo), d.fileName());
            continue;
        }
        if (QFile::remove(d.absoluteFilePath()))
            avisos << QStringLiteral("Removida a cópia %1 do banco de dados anterior, deixada por uma troca "
                                     "que não terminou.")
                          .arg(d.fileName());
    }
    // Temporary names are relative to the database's folder.
    for (const QString &t : TemporariosDoBanco())
        if (pasta.exists(t) && pasta.remove(t))
            avisos << QStringLiteral(
                          "Removido o arquivo temporário %1, deixado por uma cópia de segurança ou "
                          "restauração interrompida.")
                          .arg(t);
    return avisos;
}

QStringList ArrumaPastaTemporaria(const QString &temp)
{
    QStringList avisos;
    // Every folder under temp whose name starts with the restore prefix is removed with its
    // contents.
    const QFileInfoList pastas =
        QDir(temp).entryInfoList({kPastaRestauracao + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &d : pastas)
        if (QDir(d.absoluteFilePath()).removeRecursively())
            avisos << QStringLiteral(
                          "Removida a pasta temporária %1, deixada por uma restauração interrompida.")
                          .arg(d.fileName());
    return avisos;
}
