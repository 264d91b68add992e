#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// Names numbered 0, 1, 2... in the order they were first given. Rows look names up by the
// thousand: a name seen before at the same address (a literal in the code, or a string kept
// alive) is found by that address without hashing its text. The index keeps a copy of every name
// it remembers by address, so that memory cannot be reused for another text meanwhile.
class IndiceDeNomes
{
  public:
    // The name's number, or -1 when it was never given.
    int indice(const QString &nome) const;
    // The name's number, numbering it when new.
    int insere(const QString &nome);
    int tamanho() const { return int(m_nomes.size()); }
    const QString &nome(int i) const { return m_nomes.at(i); }

  private:
    struct Lembrado {
        QString nome;
        int indice = -1;
        int geracao = -1; // an absent name is remembered only until a name is numbered
    };
    Lembrado &lugar(const QString &nome) const;

    QHash<QString, int> m_porTexto;
    QStringList m_nomes;
    int m_geracao = 0;
    mutable std::unique_ptr<std::array<Lembrado, 256>> m_porEndereco;
};
