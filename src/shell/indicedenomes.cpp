/*
 * IndiceDeNomes maps names to numbers through a hash of their text. In front of it sits a 256-slot
 * cache keyed by the address of the string's characters.
 */
#include "shell/indicedenomes.h"

#include <cstdint>

IndiceDeNomes::Lembrado &IndiceDeNomes::lugar(const QString &nome) const
{
    if (!m_porEndereco)
        m_porEndereco = std::make_unique<std::array<Lembrado, 256>>();
    const auto a = reinterpret_cast<std::uintptr_t>(nome.constData());
    // Two address bit ranges are mixed into one slot; a different string landing on the same slot
    // just replaces it.
    return (*m_porEndereco)[((a >> 3) ^ (a >> 11)) & 255];
}

int IndiceDeNomes::indice(const QString &nome) const
{
    Lembrado &l = lugar(nome);
    // A number found (0 or more) stays valid forever; a remembered -1 holds only until insere
    // numbers another name.
    if (l.geracao >= 0 && l.nome.constData() == nome.constData() && l.nome.size() == nome.size() &&
        (l.indice >= 0 || l.geracao == m_geracao))
        return l.indice;
    const auto it = m_porTexto.constFind(nome);
    l.nome = nome;
    l.indice = it == m_porTexto.cend() ? -1 : *it;
    l.geracao = m_geracao;
    return l.indice;
}

int IndiceDeNomes::insere(const QString &nome)
{
    const int i = indice(nome);
    if (i >= 0)
        return i;
    const int novo = int(m_nomes.size());
    m_nomes << nome;
    m_porTexto.insert(nome, novo);
    ++m_geracao; // every name remembered as absent is looked up again
    return novo;
}
