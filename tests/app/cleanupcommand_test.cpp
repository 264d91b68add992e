/*
 * Runs the clean-up subcommand against a seeded temporary home that holds one taxpayer in ATIVOS
 * and one declaration in DECLARACOES, and checks its exit statuses and what it empties. Usage
 * errors give 2. A refused confirmation gives 1 and leaves a full dump of the database unchanged.
 * Only "--returns --yes" gives 0, emptying DECLARACOES while ATIVOS keeps its row.
 */
#include "support/banco.h"
#include "support/executaorbel.h"
#include "support/temphome.h"

#include <gtest/gtest.h>

// The clean-up without a window: one choice, the window's question, and nothing emptied unless it
// is answered Yes.
TEST(CleanupCommand, AsksAsTheWindowAndEmptiesOnlyTheChosenKind)
{
    TempHome home = TempHome::seeded();
    {
        BancoDeTeste b(home.banco());
        b.executa("INSERT INTO ATIVOS (IE, MUNIC_CODIGO, NOMECOMER, CNPJ) VALUES ('10', '001', 'ALFA', '1')");
        b.executa("INSERT INTO DECLARACOES (DEC_ID, DEC_EXERCICIO, DEC_IE, DEC_NOME, MUNIC_CODIGO, "
                  "DEC_SITUACAO, REG_CODIGO, TIPO_CONTRIB_CODIGO) VALUES (1, 2023, '10', 'ALFA', '001', "
                  "'E', '01', '0')");
    }
    const QString antes = DespejaBanco(home.banco());
    const QStringList base{"--home", home.path(), "cleanup"};

    // Choosing no kind at all, and naming every kind at once, are both usage errors with status 2.
    for (const QStringList &uso : {QStringList{}, QStringList{"--all", "--returns", "--yes"}}) {
        const SaidaOrbel r = ExecutaOrbel(base + uso);
        EXPECT_EQ(r.status, 2) << r.erros.toStdString();
    }
    // Without --yes the window's question is printed on stderr with the answer No.
    const SaidaOrbel nao = ExecutaOrbel(base + QStringList{"--returns"});
    EXPECT_EQ(nao.status, 1);
    EXPECT_TRUE(nao.erros.contains("Confirma limpeza dos dados selecionados? -> Não"))
        << nao.erros.toStdString();
    EXPECT_TRUE(nao.erros.contains("nada foi apagado"));
    EXPECT_EQ(DespejaBanco(home.banco()), antes);

    const SaidaOrbel sim = ExecutaOrbel(base + QStringList{"--returns", "--yes"});
    EXPECT_EQ(sim.status, 0) << sim.erros.toStdString();
    BancoDeTeste b(home.banco());
    EXPECT_EQ(b.conta("DECLARACOES"), 0);
    EXPECT_EQ(b.conta("ATIVOS"), 1);
}
