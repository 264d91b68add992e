#include "shell/indicedenomes.h"

#include <gtest/gtest.h>

// Names found by address must never answer for another text that comes to live at that address.
TEST(NameIndex, NamesAreFoundByTextWhateverStringCarriesThem)
{
    IndiceDeNomes nomes;
    const QString a = QStringLiteral("DEC_ID");
    EXPECT_EQ(nomes.indice(a), -1);
    EXPECT_EQ(nomes.insere(a), 0);
    EXPECT_EQ(nomes.insere(QStringLiteral("VALOR")), 1);
    EXPECT_EQ(nomes.insere(QString("DEC_") + "ID"), 0);
    for (int i = 0; i < 2000; ++i) {
        // short-lived strings, freed and allocated again, often at the same address
        const QString n = QString("COLUNA_%1").arg(i % 7);
        EXPECT_EQ(nomes.insere(n), 2 + i % 7);
        EXPECT_EQ(nomes.indice(QString("COLUNA_%1").arg((i + 1) % 7)), i < 6 ? -1 : 2 + (i + 1) % 7);
        EXPECT_EQ(nomes.indice(a), 0);
    }
    EXPECT_EQ(nomes.tamanho(), 9);
    EXPECT_EQ(nomes.nome(1), QString("VALOR"));
    EXPECT_EQ(nomes.indice(QString()), -1);
    // a name looked up while absent is found once numbered, through the same string
    const QString depois = QStringLiteral("DEPOIS");
    EXPECT_EQ(nomes.indice(depois), -1);
    EXPECT_EQ(nomes.insere(QString("DEP") + "OIS"), 9);
    EXPECT_EQ(nomes.indice(depois), 9);
}
