#include "support/banco.h"
#include "support/capturateste.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Sample data whose codes are missing from the lookup tables shows blank descriptions in the
// browsers and reports; every code the generator writes must be one of the seed's.
TEST(SampleData, UsesOnlyCodesOfTheLookupTables)
{
    QTemporaryDir arquivos;
    QProcess g;
    g.start(ORBEL_GERADOR, {"--out", arquivos.path(), "--municipios", "3", "--contribuintes", "150", "--seed",
                            "11", "--ano", "2023"});
    ASSERT_TRUE(g.waitForFinished(120000));
    ASSERT_EQ(g.exitCode(), 0);
    CapturaTeste t;
    ASSERT_TRUE(t.captura(CapturaArquivos::Ativos, arquivos.filePath("AT0024.zip")));
    ASSERT_TRUE(t.captura(CapturaArquivos::Retorno, arquivos.filePath("RT0024.zip")));
    t.dm.reset();

    BancoDeTeste b(t.home.banco());
    ASSERT_GT(b.conta("ATIVOS"), 0);
    ASSERT_GT(b.conta("DECLARACOES"), 0);
    for (const char *tabela : {"ATIVOS", "DECLARACOES"})
        EXPECT_EQ(
            b.conta(tabela, "CNAEF_ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CNAEF C WHERE C.CNAEF_ID = " +
                                QString(tabela) + ".CNAEF_ID AND C.DESMEMBRAMENTO = " + QString(tabela) +
                                ".DESMEMBRAMENTO)"),
            0)
            << tabela;
    EXPECT_EQ(b.conta("ATIVOS", "REGRECATU IS NOT NULL AND NOT EXISTS (SELECT 1 FROM REGIMES R WHERE "
                                "R.REG_CODIGO = ATIVOS.REGRECATU)"),
              0);
    EXPECT_EQ(b.conta("DECLARACOES", "REG_CODIGO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM REGIMES R WHERE "
                                     "R.REG_CODIGO = DECLARACOES.REG_CODIGO)"),
              0);
    EXPECT_EQ(b.conta("DECLARACOES", "TIPO_CONTRIB_CODIGO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TIPOS T "
                                     "WHERE T.TIPO_CONTRIB_CODIGO = DECLARACOES.TIPO_CONTRIB_CODIGO)"),
              0);
    EXPECT_EQ(b.conta("DECLARACOES", "NOT EXISTS (SELECT 1 FROM MUNICIPIOS M WHERE M.MUNIC_CODIGO = "
                                     "DECLARACOES.MUNIC_CODIGO)"),
              0);
}
