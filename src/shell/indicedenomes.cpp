#include "shell/indicedenomes.h"

#include <cstdint>

IndiceDeNomes::Lembrado &IndiceDeNomes::lugar(const QString &nome) const
{
    if (!m_porEndereco)
        m_porEndereco = std::make_unique<std::array<Lembrado, 256>>();
    const auto a = reinterpret_cast<std::uintptr_t>(nome.constData());
    return (*m_porEndereco)[((a >> 3) ^ (a >> 11)) & 255];
}

int IndiceDeNomes::indice(const QString &nome) const
{
    Lembrado &l = lugar(nome);
    if (l.indice >= 0 && l.nome.constData() == nome.constData() && l.nome.size() == nome.size())
        return l.indice;
    const auto it = m_porTexto.constFind(nome);
    if (it == m_porTexto.cend())
        return -1; // not remembered: the name may be given later
    l.nome = nome;
    l.indice = *it;
    return *it;
}

int IndiceDeNomes::insere(const QString &nome)
{
    const int i = indice(nome);
    if (i >= 0)
        return i;
    const int novo = int(m_nomes.size());
    m_nomes << nome;
    m_porTexto.insert(nome, novo);
    return novo;
}
