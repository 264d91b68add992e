#include "support/banco.h"
#include "support/capturateste.h"
#include "support/executaorbel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Sample data whose codes are missing from the lookup tables shows blank descriptions in the
// browsers and reports; every code the generator writes must be one of the seed's.
TEST(SampleData, UsesOnlyCodesOfTheLookupTables)
{
    QTemporaryDir arquivos;
    ASSERT_TRUE(ExecutaGerador(
        arquivos.path(), {"--municipios", "3", "--contribuintes", "150", "--seed", "11", "--ano", "2023"}));
    CapturaTeste t;
    ASSERT_TRUE(t.captura(CapturaArquivos::Ativos, arquivos.filePath("AT0024.zip")));
    ASSERT_TRUE(t.captura(CapturaArquivos::Retorno, arquivos.filePath("RT0024.zip")));
    t.dm.reset();

    BancoDeTeste b(t.home.banco());
    ASSERT_GT(b.conta("ATIVOS"), 0);
    ASSERT_GT(b.conta("DECLARACOES"), 0);
    // table, its code, the lookup table and its key
    const char *codigos[][4] = {{"ATIVOS", "REGRECATU", "REGIMES", "REG_CODIGO"},
                                {"DECLARACOES", "REG_CODIGO", "REGIMES", "REG_CODIGO"},
                                {"DECLARACOES", "TIPO_CONTRIB_CODIGO", "TIPOS", "TIPO_CONTRIB_CODIGO"},
                                {"DECLARACOES", "MUNIC_CODIGO", "MUNICIPIOS", "MUNIC_CODIGO"},
                                {"ATIVOS", "MUNIC_CODIGO", "MUNICIPIOS", "MUNIC_CODIGO"}};
    for (const auto &c : codigos)
        EXPECT_EQ(
            b.conta(c[0], QString("%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %3 R WHERE R.%4 = %1.%2)")
                              .arg(c[0], c[1], c[2], c[3])),
            0)
            << c[0] << "." << c[1];
    for (const char *tabela : {"ATIVOS", "DECLARACOES"})
        EXPECT_EQ(
            b.conta(tabela, QString("CNAEF_ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CNAEF C WHERE "
                                    "C.CNAEF_ID = %1.CNAEF_ID AND C.DESMEMBRAMENTO = %1.DESMEMBRAMENTO)")
                                .arg(tabela)),
            0)
            << tabela;
}
