#include "reports/impressos/widgets/saidaimpressosjanela.h"

#include "reports/engine/widgets/visualizarelatorio.h"

#include <QApplication>

void SaidaImpressosJanela::visualiza(const PaginasRelatorio &paginas)
{
    VisualizaRelatorio(paginas, QApplication::activeWindow());
}

void SaidaImpressosJanela::imprime(const PaginasRelatorio &paginas)
{
    if (m_impressora)
        ImprimeRelatorio(paginas, *m_impressora);
    else
        ImprimeRelatorio(paginas);
}
