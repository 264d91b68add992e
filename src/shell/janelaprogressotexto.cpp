/*
 * Progress is reported as text on a stream instead of in a window. executa runs the work
 * synchronously, and the work calls setMensagem and atualiza. On a terminal each update redraws
 * one line with '\r'; otherwise it prints a full line only at each 10% step. Cancellation can be
 * triggered after a set number of updates.
 */
#include "shell/janelaprogressotexto.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

void JanelaProgressoTexto::executa(const QString &caption, bool podeCancelar,
                                   const std::function<void()> &trabalho, const std::function<void()> &)
{
    m_caption = caption.isEmpty() ? QStringLiteral("Processando") : caption;
    m_podeCancelar = podeCancelar;
    m_cancelado = false;
    m_mostrado.clear();
    trabalho();
    // The newline ends the line that '\r' kept redrawing.
    if (m_saida && isatty(fileno(m_saida)))
        std::fputc('\n', m_saida);
}

void JanelaProgressoTexto::setMensagem(const QString &texto)
{
    if (m_saida && !texto.isEmpty())
        std::fprintf(m_saida, "%s\n", texto.toUtf8().constData());
}

void JanelaProgressoTexto::atualiza(const QString &inc, int, const QString &estimado)
{
    ++m_atualizacoes;
    m_ultimoInc = inc;
    // Cancellation happens exactly at the m_cancelaEm-th update, and only when cancelling is
    // allowed.
    if (m_podeCancelar && m_cancelaEm > 0 && m_atualizacoes == m_cancelaEm)
        m_cancelado = true;
    if (!m_saida || inc == m_mostrado)
        return;
    m_mostrado = inc;
    const QByteArray linha =
        m_caption.toUtf8() + ' ' + inc.toUtf8() + " (estimado " + estimado.toUtf8() + ')';
    if (isatty(fileno(m_saida))) {
        std::fprintf(m_saida, "\r%s", linha.constData());
    } else {
        bool ok = false;
        // For example, "45%" gives 45 and is skipped, while "50%" is printed; text that is not a
        // number is always printed.
        const int pct = QStringView(inc).chopped(inc.endsWith(u'%') ? 1 : 0).trimmed().toInt(&ok);
        if (ok && pct % 10 != 0)
            return;
        std::fprintf(m_saida, "%s\n", linha.constData());
    }
    std::fflush(m_saida);
}
