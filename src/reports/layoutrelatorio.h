#pragma once

#include "reports/definicaorelatorio.h"

#include <QHash>

// The layout of a control report, built from its definition for one generation: the page header
// every control report shares (department, base year, title, the definition's header line,
// "Município:", moment of printing), the column titles, groups, detail and summary.
class LayoutRelatorio : public Relatorio
{
  public:
    static constexpr double Linha = MontadorBandas::Linha;

    LayoutRelatorio(DefinicaoRelatorio definicao, const TContextoRelatorio &contexto);

    const DefinicaoRelatorio &definicao() const { return m_definicao; }
    // The name the "Município:" line shows when it comes from the first row (set once the data
    // is open).
    void setMunicipio(const QString &nome) { m_municipio = nome; }
    // The first row of the data, kept once it is open: a summary may print values of it.
    void setPrimeiraLinha(const CursorRelatorio &cursor);
    QVariant primeiraLinha(const QString &campo) const { return m_primeiraLinha.value(campo.toUpper()); }

  private:
    void cabecalho(const TContextoRelatorio &contexto);
    // The name in the current row; between pages and after the last row the last one seen.
    QString municipioDaLinha(const QStringList &campos);

    DefinicaoRelatorio m_definicao;
    QString m_municipio;
    QString m_ultimoMunicipio;
    QHash<QString, QVariant> m_primeiraLinha;
};

// Where the pages of a report go when they are not exported: the preview window or the printer in
// the GUI, a PDF file on the command line.
class SaidaRelatorio
{
  public:
    virtual ~SaidaRelatorio() = default;
    virtual void visualiza(LayoutRelatorio &layout) = 0;
    virtual void imprime(LayoutRelatorio &layout) = 0;
};
