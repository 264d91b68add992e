#pragma once

#include "shell/indicedenomes.h"

#include <QString>
#include <QStringList>
#include <vector>

// The detail values of a declaration gathered from records 03, 04, 06 and 09 until its first
// record 10, and the subtotals and totals computed when they are written. A value no record set
// reads as 0. Tables and columns are numbered once (the tables in the order of Tabelas(), the
// columns in the order they are first given, numbers kept for the whole run), so the writing
// takes the values by number.
class DetalhesPendentes
{
  public:
    struct Grupo; // the column names of one entry or exit table's subtotals

    // The twelve tables in the order they are written.
    static const QStringList &Tabelas();

    DetalhesPendentes();

    void define(const QString &tabela, const QString &coluna, double valor);
    double valor(const QString &tabela, const QString &coluna) const;

    // A table's number (its place in Tabelas()), -1 when nothing was ever given for it.
    int tabela(const QString &nome) const { return m_nomesTabelas.indice(nome); }
    // The columns of table `t` that were given or computed, by number; every other column is 0.
    const std::vector<int> &dados(int t) const { return m_tabelas.at(size_t(t)).dados; }
    double valorEm(int t, int coluna) const { return m_tabelas[size_t(t)].valores[size_t(coluna)]; }
    const QString &nomeColuna(int t, int coluna) const { return m_tabelas[size_t(t)].colunas.nome(coluna); }

    // Computes the derived columns of every table for writing, in the order the rows are written:
    // DRO results, DO total, the entry/exit subtotals (with the "without credit/debit" columns at 0)
    // accumulated into the DEC_ENTRADASSAIDAS totals, the Simples total of entries (kept as given
    // for regime "58"), the stock totals. `regimeRegistro10` is positions 66-67 of the record 10.
    void calculaTotais(const QString &regimeRegistro10);

    // Everything back to 0 for the next declaration (or one table, after its row was written).
    void limpa();
    void limpa(const QString &tabela);
    void limpa(int t);

  private:
    struct Tabela {
        IndiceDeNomes colunas;
        std::vector<double> valores; // by column number
        std::vector<char> dado;      // whether the column was given since the last clearing
        std::vector<int> dados;      // the given columns, in the order given
        double &ref(const QString &coluna);
        double lido(const QString &coluna) const;
        void limpa();
    };
    Tabela &em(const QString &tabela);
    void subtotais(Tabela &v, Tabela &es, const Grupo &g, bool entrada);

    IndiceDeNomes m_nomesTabelas;
    std::vector<Tabela> m_tabelas;
};
