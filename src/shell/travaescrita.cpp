/*
 * Keeps one lock file per program folder for this process. The first holder creates a QLockFile
 * and records it with a count. Later holders in the same process only raise the count, and the
 * last one to end drops the QLockFile, which releases the file.
 */
#include "shell/travaescrita.h"

#include "shell/diretorios.h"
#include "shell/orbelerror.h"

#include <QDir>
#include <QHash>
#include <QLockFile>

namespace
{
// The count is how many TravaEscrita objects share the lock; at zero the entry is removed.
struct Mantida {
    std::shared_ptr<QLockFile> trava;
    int vezes = 0;
};

// the locks this process holds, by file; the program has one thread
QHash<QString, Mantida> &mantidas()
{
    static QHash<QString, Mantida> m;
    return m;
}
} // namespace

QString TravaEscrita::arquivo(const QString &pasta)
{
    return QDir(pasta).filePath(QStringLiteral("ORBEL.lock"));
}

TravaEscrita::TravaEscrita(const QString &operacao) : TravaEscrita(operacao, DiretorioSistema())
{
}

TravaEscrita::TravaEscrita(const QString &operacao, const QString &pasta)
    : m_arquivo(QDir::cleanPath(arquivo(pasta)))
{
    // Keyed by the cleaned path, so different spellings of one folder that clean to the same path
    // nest instead of locking twice.
    Mantida &m = mantidas()[m_arquivo];
    if (m.vezes > 0) {
        ++m.vezes;
        return;
    }
    auto trava = std::make_shared<QLockFile>(m_arquivo);
    // a backup of a large database takes minutes: only a dead holder makes the lock stale
    trava->setStaleLockTime(0);
    // tryLock(0) does not wait, so a folder in use fails at once. On either failure, the entry
    // made by the lookup above is removed.
    if (!trava->tryLock(0)) {
        const QLockFile::LockError erro = trava->error();
        mantidas().remove(m_arquivo);
        if (erro == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, aplicacao;
            trava->getLockInfo(&pid, &host, &aplicacao);
            throw OrbelError(
                QStringLiteral("O ORBEL está em uso por outra operação que grava o banco de dados "
                               "(captura, cópia de segurança, restauração ou limpeza; processo %1).\r\n"
                               "%2 não foi feita. Aguarde o fim da outra operação e tente novamente.")
                    .arg(pid)
                    .arg(operacao));
        }
        throw OrbelError(QStringLiteral("Não foi possível criar o arquivo de trava %1: verifique a permissão "
                                        "de gravação na pasta do ORBEL.\r\n%2 não foi feita.")
                             .arg(QDir::toNativeSeparators(m_arquivo), operacao));
    }
    m.trava = std::move(trava);
    m.vezes = 1;
}

TravaEscrita::~TravaEscrita()
{
    auto it = mantidas().find(m_arquivo);
    if (it == mantidas().end() || --it->vezes > 0)
        return;
    mantidas().erase(it); // the QLockFile's end removes the file
}
