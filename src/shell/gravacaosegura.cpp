/*
 * These helpers make a file either whole or unchanged, even when the disk is full. ConcluiGravacao
 * flushes a QSaveFile before committing, so a failed flush discards the temporary file instead of
 * replacing the target. AcrescentaInteiro remembers the file size, appends, and cuts the file back
 * to that size on a short write. ConfereDestino checks a destination before any work starts,
 * raising OrbelError in three cases: the folder is missing, the path names the program's ORBEL.ini
 * or its configured database, or the path is a folder.
 */
#include "shell/gravacaosegura.h"

#include "shell/diretorios.h"
#include "shell/orbelerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool ConcluiGravacao(QSaveFile &arquivo)
{
    if (!arquivo.flush()) {
        arquivo.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    return arquivo.commit();
}

bool AcrescentaInteiro(QFile &arquivo, const char *dados, long long tamanho)
{
    // The size is taken before writing, so the file can be cut back to exactly it.
    const qint64 antes = arquivo.size();
    if (arquivo.write(dados, tamanho) == tamanho)
        return true;
    arquivo.resize(antes);
    return false;
}

void ConfereDestino(const QString &arquivo)
{
    const QFileInfo destino(arquivo);
    if (!destino.absoluteDir().exists())
        throw OrbelError(
            QStringLiteral("Não foi possível gravar o arquivo %1: a pasta %2 não existe. Escolha "
                           "uma pasta existente e tente de novo.")
                .arg(QDir::toNativeSeparators(arquivo), QDir::toNativeSeparators(destino.absolutePath())));
    // a file chosen over the program's own would replace the database or its settings with a report
    const QString alvo = destino.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, and a new file cannot be one of
    // the program's own.
    if (!alvo.isEmpty()) {
        QStringList proprios{ArquivoIni()};
        try {
            // BancoConfigurado raises an error when ORBEL.ini is missing; the database is then
            // simply not checked.
            proprios << BancoConfigurado();
        } catch (const OrbelError &) {
            // no settings file: no database of ours to protect either
        }
        for (const QString &p : std::as_const(proprios))
            if (QFileInfo(p).canonicalFilePath() == alvo)
                throw OrbelError(
                    QStringLiteral("Não foi possível gravar o arquivo %1: ele é um arquivo do próprio "
                                   "ORBEL (o banco de dados ou as configurações). Escolha outro "
                                   "nome de arquivo e tente de novo.")
                        .arg(QDir::toNativeSeparators(arquivo)));
    }
    if (destino.isDir())
        throw OrbelError(QStringLiteral("Não foi possível gravar o arquivo %1: já existe uma pasta com esse "
                                        "nome. Escolha outro nome de arquivo e tente de novo.")
                             .arg(QDir::toNativeSeparators(arquivo)));
}
