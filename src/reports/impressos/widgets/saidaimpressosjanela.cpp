/*
 * Sends printouts from the GUI to a preview or a printer, using the chosen QPrinter when one is
 * set; when that printer writes to a file, the printouts are gathered and written as one PDF by
 * conclui.
 */
#include "reports/impressos/widgets/saidaimpressosjanela.h"

#include "reports/engine/pintarelatorio.h"
#include "reports/engine/widgets/visualizarelatorio.h"

#include <QApplication>
#include <QPrinter>

void SaidaImpressosJanela::visualiza(const PaginasRelatorio &paginas)
{
    if (m_impressora)
        VisualizaRelatorio(paginas, *m_impressora, QApplication::activeWindow());
    else
        VisualizaRelatorio(paginas, QApplication::activeWindow());
}

void SaidaImpressosJanela::imprime(const PaginasRelatorio &paginas)
{
    if (m_impressora && !m_impressora->outputFileName().isEmpty())
        m_paraArquivo << paginas;
    else if (m_impressora)
        ImprimeRelatorio(paginas, *m_impressora);
    else
        ImprimeRelatorio(paginas);
}

void SaidaImpressosJanela::conclui()
{
    if (m_paraArquivo.isEmpty())
        return;
    // exchange empties the member, so a second conclui writes nothing; the pointers stay valid
    // because relatorios lives until GravaPdf returns.
    const QList<PaginasRelatorio> relatorios = std::exchange(m_paraArquivo, {});
    QList<const PaginasRelatorio *> todos;
    for (const PaginasRelatorio &p : relatorios)
        todos << &p;
    GravaPdf(todos, m_impressora->outputFileName());
}
