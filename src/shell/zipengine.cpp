/*
 * Extracts and adds files in zip archives through libzip, turning its errors into Portuguese
 * messages for the clerk and logging libzip's English text for support. Archives are held in Zip,
 * which discards them on destruction, so an exception leaves an archive opened for writing
 * unchanged; changes are written only by an explicit zip_close. extrai checks names, sizes and
 * free space for the whole archive before writing anything, then writes every entry flat into one
 * folder, while adiciona puts one file into an archive. Progress goes out through optional
 * callbacks, each called only when set.
 */
#include "shell/zipengine.h"
#include "shell/textodomotor.h"

#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStorageInfo>
#include <zip.h>

#include <array>
#include <cerrno>
#include <memory>

namespace
{

// zip_discard closes without writing pending changes, so an early return or an exception never
// writes a half-made archive.
struct FechaZip {
    void operator()(zip_t *z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FechaZip>;

// The clerk reads Portuguese; libzip's own English text follows in brackets for whoever supports them.
QString textoCodigoZip(int codigo)
{
    // Codes not listed share one generic message.
    switch (codigo) {
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("arquivo compactado em vários volumes não é aceito");
    case ZIP_ER_RENAME:
        return QStringLiteral("não foi possível renomear o arquivo temporário");
    case ZIP_ER_CLOSE:
        return QStringLiteral("não foi possível fechar o arquivo compactado");
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("erro ao posicionar no arquivo");
    case ZIP_ER_READ:
        return QStringLiteral("erro de leitura");
    case ZIP_ER_WRITE:
        return QStringLiteral("erro de gravação");
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("o arquivo compactado está corrompido");
    case ZIP_ER_NOENT:
        return QStringLiteral("arquivo não encontrado");
    case ZIP_ER_EXISTS:
        return QStringLiteral("o arquivo já existe");
    case ZIP_ER_OPEN:
        return QStringLiteral("não foi possível abrir o arquivo");
    case ZIP_ER_TMPOPEN:
        return QStringLiteral("não foi possível criar o arquivo temporário");
    case ZIP_ER_MEMORY:
        return QStringLiteral("memória insuficiente");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("método de compactação não suportado");
    case ZIP_ER_EOF:
        return QStringLiteral("o arquivo compactado está incompleto");
    case ZIP_ER_NOZIP:
        return QStringLiteral("não é um arquivo compactado (zip)");
    case ZIP_ER_REMOVE:
        return QStringLiteral("não foi possível apagar o arquivo");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("o arquivo compactado está protegido por senha");
    case ZIP_ER_RDONLY:
        return QStringLiteral("o arquivo compactado é somente leitura");
    case ZIP_ER_INUSE:
        return QStringLiteral("o arquivo está em uso");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("operação cancelada");
    default:
        return QStringLiteral("erro no arquivo compactado");
    }
}

// The system's part of an error, where it is one a clerk can act on.
QString textoSistema(int erroSistema)
{
    // An empty result leaves the message without a system part.
    switch (erroSistema) {
    case ENOSPC:
        return QStringLiteral("disco cheio");
    case EACCES:
    case EPERM:
        return QStringLiteral("acesso negado");
    case EROFS:
        return QStringLiteral("disco somente leitura");
    case ENOENT:
        return QStringLiteral("arquivo ou pasta não encontrado");
    default:
        return {};
    }
}

QString textoErro(zip_error_t *e)
{
    QString texto = textoCodigoZip(zip_error_code_zip(e));
    // The system part is added only when libzip marks the detail as an errno value.
    if (zip_error_system_type(e) == ZIP_ET_SYS) {
        const QString sistema = textoSistema(zip_error_code_system(e));
        if (!sistema.isEmpty())
            texto += QStringLiteral(": ") + sistema;
    }
    // libzip's own words are English: support finds them in the log
    GravaLogSuporte(QStringLiteral("libzip: ") + QString::fromLocal8Bit(zip_error_strerror(e)));
    return texto;
}

QString erroZip(int codigo)
{
    // Builds a libzip error from a bare code, as zip_open returns it, so it goes through the same
    // text and log as the others.
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const QString texto = textoErro(&e);
    zip_error_fini(&e);
    return texto;
}

QString erroZip(zip_t *z)
{
    return textoErro(zip_get_error(z));
}

Zip abre(const QString &arquivo, int modo)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), modo, &erro);
    if (!z)
        throw OrbelError(
            QStringLiteral("Não foi possível abrir o arquivo compactado %1: %2").arg(arquivo, erroZip(erro)));
    return Zip(z);
}

// Only the last part of a stored name counts: folders are dropped and nothing can climb out.
QString nomeSemPasta(const char *bruto)
{
    // Backslashes count as separators too. Example: "dados\sub/../x.dbf" gives "x.dbf"; "pasta/"
    // gives an empty name, as do "." and "..", and callers skip those entries.
    QString nome = QString::fromUtf8(bruto);
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    if (nome == QLatin1String(".") || nome == QLatin1String(".."))
        return {};
    return nome;
}

} // namespace

void ZipEngine::mensagem(int codigo, const QString &texto)
{
    if (aoMensagem)
        aoMensagem(codigo, texto);
}

// A failed open goes to the message callback and returns 0 instead of throwing; ZIP_CHECKCONS also
// has libzip check the archive's consistency on opening.
int ZipEngine::conta(const QString &arquivo)
{
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!z) {
        mensagem(erro, erroZip(erro));
        return 0;
    }
    // A negative count means an error and also yields 0.
    const zip_int64_t n = zip_get_num_entries(z, 0);
    zip_discard(z);
    return n < 0 ? 0 : int(n);
}

int ZipEngine::extrai(const QString &arquivo, const QString &pasta, qint64 maximoPorEntrada)
{
    Zip z = abre(arquivo, ZIP_RDONLY);
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    // The count includes folder entries and any entry skipped later.
    if (aoTotalArquivos)
        aoTotalArquivos(int(n));
    QDir().mkpath(pasta);
    // everything is checked before the first byte is written: an archive that would fill the
    // disk, or whose entries would overwrite one another once their folders are dropped, is
    // refused whole
    qint64 total = 0;
    QHash<QString, QString> nomes; // flattened name -> name as stored
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !st.name)
            continue;
        const QString nome = nomeSemPasta(st.name);
        if (nome.isEmpty())
            continue;
        const QString guardado = QString::fromUtf8(st.name);
        // Names clash once folders are dropped: "a/x.txt" and "b/x.txt" both become x.txt, and the
        // whole archive is refused.
        if (nomes.contains(nome))
            throw ArquivoCompactadoRecusado(
                QStringLiteral("O arquivo compactado %1 tem duas entradas que seriam gravadas como "
                               "%2 (\"%3\" e \"%4\"); nenhuma foi extraída.")
                    .arg(QFileInfo(arquivo).fileName(), nome, nomes.value(nome), guardado));
        nomes.insert(nome, guardado);
        // An entry whose size libzip does not report keeps its name in the clash check but adds
        // nothing to the total.
        if (!(st.valid & ZIP_STAT_SIZE))
            continue;
        // A limit of 0 or less means no limit per entry. Sizes in the message are truncated to
        // whole MB: 5,500,000 bytes reads as 5 MB.
        if (maximoPorEntrada > 0 && qint64(st.size) > maximoPorEntrada)
            throw ArquivoCompactadoRecusado(
                QStringLiteral("A entrada %1 do arquivo compactado %2 se expande em %3 "
                               "MB, mais que os %4 MB que um arquivo desse tipo pode "
                               "ter; nada foi extraído.")
                    .arg(nome, QFileInfo(arquivo).fileName())
                    .arg(qint64(st.size) / (1024 * 1024))
                    .arg(maximoPorEntrada / (1024 * 1024)));
        total += qint64(st.size);
    }
    const QStorageInfo disco(pasta);
    // The check is skipped when the volume cannot be queried or reports negative free space.
    if (disco.isValid() && disco.bytesAvailable() >= 0 && total > disco.bytesAvailable())
        throw ArquivoCompactadoRecusado(
            QStringLiteral("O arquivo compactado %1 se expande em %2 MB, mais que o espaço livre "
                           "de %3 MB na pasta %4; nada foi extraído.")
                .arg(QFileInfo(arquivo).fileName())
                .arg(total / (1024 * 1024))
                .arg(disco.bytesAvailable() / (1024 * 1024))
                .arg(QDir::toNativeSeparators(pasta)));
    if (aoTotalBytes)
        aoTotalBytes(total);

    // Counts the files actually written, folder entries excluded; it is the return value.
    int escritos = 0;
    std::array<char, 65536> buffer;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !st.name)
            continue;
        const QString nome = nomeSemPasta(st.name);
        if (nome.isEmpty())
            continue; // a folder entry
        if (aoNovoArquivo)
            aoNovoArquivo(nome, qint64(st.size));
        zip_file_t *f = zip_fopen_index(z.get(), i, 0);
        if (!f)
            throw OrbelError(
                QStringLiteral("Não foi possível ler %1 em %2: %3").arg(nome, arquivo, erroZip(z.get())));
        // written under a temporary name and renamed at the end: no half file under the real name
        QSaveFile saida(QDir(pasta).filePath(nome));
        if (!saida.open(QIODevice::WriteOnly)) {
            zip_fclose(f);
            throw OrbelError(QStringLiteral("Não foi possível gravar ") + saida.fileName());
        }
        qint64 feitos = 0;
        for (;;) {
            // Reads at most 64 KiB at a time; a negative result is a data error, zero the end of
            // the entry.
            const zip_int64_t lidos = zip_fread(f, buffer.data(), buffer.size());
            if (lidos < 0) {
                GravaLogSuporte(QStringLiteral("libzip: ") + nome + QStringLiteral(": ") +
                                QString::fromLocal8Bit(zip_file_strerror(f)));
                zip_fclose(f);
                throw OrbelError(
                    QStringLiteral("Arquivo compactado danificado (%1): os dados não puderam ser lidos.")
                        .arg(nome));
            }
            if (lidos == 0)
                break;
            // never more than the entry declares: the free-space check above counted on it
            if ((st.valid & ZIP_STAT_SIZE) && feitos + lidos > qint64(st.size)) {
                zip_fclose(f);
                throw OrbelError(
                    QStringLiteral("Arquivo compactado danificado (%1): a entrada é maior do que declara")
                        .arg(nome));
            }
            if (saida.write(buffer.data(), lidos) != lidos) {
                zip_fclose(f);
                throw OrbelError(QStringLiteral("Não foi possível gravar ") + saida.fileName());
            }
            feitos += lidos;
            // Reports the bytes done in the current entry, starting again from zero for each
            // entry.
            if (aoProgresso)
                aoProgresso(feitos);
        }
        zip_fclose(f);
        if (!ConcluiGravacao(saida))
            throw OrbelError(QStringLiteral("Não foi possível gravar ") + saida.fileName());
        ++escritos;
    }
    if (aoFimLote)
        aoFimLote();
    return escritos;
}

// ZIP_CREATE opens the archive when it exists and creates it otherwise; its folder is created
// first.
void ZipEngine::adiciona(const QString &arquivo, const QString &caminhoArquivo)
{
    const QFileInfo fi(caminhoArquivo);
    if (!fi.isFile())
        throw OrbelError(QStringLiteral("Arquivo não encontrado: ") + caminhoArquivo);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    Zip z = abre(arquivo, ZIP_CREATE);
    // Start 0 and length -1 take the whole file; libzip reads it when the archive is written at
    // zip_close.
    zip_source_t *fonte =
        zip_source_file(z.get(), QFile::encodeName(fi.absoluteFilePath()).constData(), 0, -1);
    if (!fonte)
        throw OrbelError(QStringLiteral("Não foi possível ler ") + caminhoArquivo);
    const QByteArray nome = fi.fileName().toUtf8();
    if (aoTotalArquivos)
        aoTotalArquivos(1);
    if (aoTotalBytes)
        aoTotalBytes(fi.size());
    if (aoNovoArquivo)
        aoNovoArquivo(fi.fileName(), fi.size());
    // ZIP_FL_OVERWRITE replaces an entry of the same name, so adding a file again updates it
    // rather than failing; only the file name is stored, without its folders.
    const zip_int64_t indice =
        zip_file_add(z.get(), nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        // libzip does not take the source when the add fails, so it is freed here.
        zip_source_free(fonte);
        throw OrbelError(QStringLiteral("Não foi possível incluir %1 em %2: %3")
                             .arg(caminhoArquivo, arquivo, erroZip(z.get())));
    }
    // deflate at its usual level: the highest one took much longer on a state-size database for about
    // 2% less size
    zip_set_file_compression(z.get(), indice, ZIP_CM_DEFLATE, 6);
    // libzip reports the share of the archive written; one file goes in, so that is its share
    struct Andamento {
        ZipEngine *engine;
        qint64 tamanho;
    } andamento{this, fi.size()};
    // andamento lives on the stack until zip_close below, which is when libzip calls back; 0.005
    // asks for a call about every half percent. Example: for a 10 MB file, a fraction of 0.25
    // reports 2.5 MB done.
    zip_register_progress_callback_with_state(
        z.get(), 0.005,
        [](zip_t *, double fracao, void *estado) {
            auto *a = static_cast<Andamento *>(estado);
            if (a->engine->aoProgresso)
                a->engine->aoProgresso(qint64(fracao * double(a->tamanho)));
        },
        nullptr, &andamento);
    // Released first because zip_close frees the archive on success; on failure the archive stays
    // open and is discarded here after its error is read.
    zip_t *bruto = z.release();
    if (zip_close(bruto) != 0) {
        const QString erro = erroZip(bruto);
        zip_discard(bruto);
        // The error goes both to the message callback and into the exception.
        mensagem(1, erro);
        throw OrbelError(
            QStringLiteral("Não foi possível gravar o arquivo compactado %1: %2").arg(arquivo, erro));
    }
    if (aoFimLote)
        aoFimLote();
}
