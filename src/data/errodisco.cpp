/*
 * Sorts the engine's errors into disk failures and the rest. EhErroDisco walks a Firebird status
 * vector, or searches the text of Qt's driver error, for I/O and out-of-space signs.
 * LancaErroFirebird joins the context and the server's text and throws ErroDisco or OrbelError to
 * match, so callers of the native API and of Qt reach the same kinds of error.
 */
#include "data/errodisco.h"

#include "data/fbconexao.h"

#include <cerrno>
#include <ibase.h>

namespace
{

// The error numbers of the system that mean the disk (or the allowed size) is used up.
bool semEspaco(intptr_t numero)
{
    // EDQUOT exists only on some systems, so it is tested only where it is defined.
    return numero == ENOSPC || numero == EFBIG
#ifdef EDQUOT
           || numero == EDQUOT
#endif
        ;
}

} // namespace

ErroDisco::ErroDisco(const QString &textoServidor, bool cheio, const QString &arquivo)
    : ErroGrave(textoServidor), m_cheio(cheio), m_arquivo(arquivo)
{
}

// Each entry of the vector is a tag followed by its arguments, and the pointer moves past as many
// slots as the tag takes.
bool EhErroDisco(const intptr_t *status, bool *cheio, QString *arquivo)
{
    bool io = false, espaco = false;
    QString nome;
    int textosDoIo = -1; // the string arguments after isc_io_error: the operation, then the file
    for (const intptr_t *p = status; p && *p != isc_arg_end;) {
        switch (*p) {
        case isc_arg_gds:
            // After isc_io_error the strings are counted: the first names the operation, the
            // second the file.
            if (p[1] == isc_io_error) {
                io = true;
                textosDoIo = 0;
            } else if (p[1] == isc_io_write_err || p[1] == isc_io_create_err || p[1] == isc_io_close_err ||
                       p[1] == isc_io_read_err || p[1] == isc_io_32bit_exceeded_err) {
                io = true;
                textosDoIo = -1;
            } else {
                textosDoIo = -1;
            }
            p += 2;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
            // Example: isc_io_error, then "write", then a path. The count reaches 1 on "write" and
            // 2 on the path, which becomes `nome`.
            if (textosDoIo >= 0 && ++textosDoIo == 2)
                nome = QString::fromUtf8(reinterpret_cast<const char *>(p[1]));
            p += 2;
            break;
        // A counted string takes two slots after its tag, the length and then the pointer.
        case isc_arg_cstring:
            p += 3;
            break;
        // A system error number marks an I/O error on its own, but only when it means the disk or
        // a limit ran out.
        case isc_arg_unix:
            espaco = espaco || semEspaco(p[1]);
            io = io || espaco;
            p += 2;
            break;
        case isc_arg_warning:
            p = nullptr; // what follows are warnings
            break;
        default:
            p += 2;
            break;
        }
    }
    // `cheio` and `arquivo` are left untouched when the error is not an I/O error.
    if (!io)
        return false;
    if (cheio)
        *cheio = espaco;
    if (arquivo)
        *arquivo = nome;
    return true;
}

bool EhErroDisco(const QString &texto, bool *cheio)
{
    // An out-of-space text also counts as an I/O error, so `cheio` is never true unless the
    // function returns true.
    const bool espaco = texto.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive) ||
                        texto.contains(QLatin1String("Disk quota exceeded"), Qt::CaseInsensitive) ||
                        texto.contains(QLatin1String("File too large"), Qt::CaseInsensitive);
    const bool io = espaco || texto.contains(QLatin1String("I/O error"), Qt::CaseInsensitive) ||
                    texto.contains(QLatin1String("Error while trying to write"), Qt::CaseInsensitive) ||
                    texto.contains(QLatin1String("write error"), Qt::CaseInsensitive);
    if (io && cheio)
        *cheio = espaco;
    return io;
}

void LancaErroFirebird(const intptr_t *status, const QString &contexto)
{
    const QString texto = contexto.isEmpty() ? TextoErroFirebird(status)
                                             : contexto + QStringLiteral("\r\n") + TextoErroFirebird(status);
    bool cheio = false;
    QString arquivo;
    if (EhErroDisco(status, &cheio, &arquivo))
        throw ErroDisco(texto, cheio, arquivo);
    throw OrbelError(texto);
}
