#pragma once

#include "reports/impressos/impressaodeclaracao.h"

class QPrinter;

// The print dialog's output: the maximised preview, or the printer chosen with "Impressora..."
// (the default printer until one is chosen; the preview prints on the chosen one too). A printer that writes
// a file gets every printout of the run in that one file: printed one by one, each would replace the one
// before.
class SaidaImpressosJanela : public SaidaImpressos
{
  public:
    void visualiza(const PaginasRelatorio &paginas) override;
    void imprime(const PaginasRelatorio &paginas) override;
    void conclui() override;
    void setImpressora(QPrinter *impressora) { m_impressora = impressora; }

  private:
    QPrinter *m_impressora = nullptr;
    QList<PaginasRelatorio> m_paraArquivo;
};
