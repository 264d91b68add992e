/*
 * Tests LayoutRelatorio, which lays out a DefinicaoRelatorio over a row cursor and returns pages
 * of items tagged by band. The first test checks where column headers land from their widths, how
 * several fields share one column, and how conditional totals are summed per group and overall.
 * The second test checks a column read from a second named cursor, and that an unknown total or
 * column name makes the constructor throw.
 */
#include "reports/layoutrelatorio.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using P = PecaLinha;

// Texts of one band, across every page and in print order; items that are not text are skipped.
QStringList textos(const PaginasRelatorio &p, const QString &banda)
{
    QStringList r;
    for (const PaginaRelatorio &pagina : p.paginas)
        for (const ItemPagina &i : pagina)
            if (i.tipo == ItemPagina::Tipo::Texto && p.bandas[i.banda] == banda)
                r << i.texto;
    return r;
}

// Box of the first item on the first page whose band and text match, or nullopt when there is
// none.
std::optional<QRect> caixa(const PaginasRelatorio &p, const QString &banda, const QString &texto)
{
    for (const ItemPagina &i : p.paginas[0])
        if (p.bandas[i.banda] == banda && i.texto == texto)
            return i.caixa;
    return std::nullopt;
}

// A null value that still carries the Double type, unlike the untyped QVariant() used for an empty
// last name.
const QVariant nulo = QVariant(QMetaType(QMetaType::Double));

// Two groups of rows whose VAF is positive, zero, negative or null; S is summed by the VAF's sign.
DefinicaoRelatorio definicao()
{
    DefinicaoRelatorio d;
    d.titulo = "Teste";
    d.tituloPagina = {"Lista até ", ValorContexto::DataLimite};
    d.linhaCabecalho = {{"Índice: ", ValorContexto::NomeIndice},
                        {"Data limite : ", ValorContexto::DataLimite}};
    d.municipio = {MunicipioCabecalho::Origem::DaLinha, "MUNIC_NOME"};
    d.colunas = {{"IE", "IE", 26},
                 {"Nome", QStringList{"NOME", "SOBRENOME"}, 50},
                 {"S", "S", 30, kInteiro, Qt::AlignRight},
                 {"VAF", "VAF", 30, kInteiro, Qt::AlignRight}};
    // Each filtered total tests the sign of VAF on its row and is reset at the start of every
    // group "g".
    const auto se = [](TotalRelatorio t, FiltroTotal::Condicao c) { return t.se(c, "VAF").doGrupo("g"); };
    d.totais = {se(TotalRelatorio::contagem("compoe"), FiltroTotal::PositivoOuZero),
                se(TotalRelatorio::soma("sCompoe", "S"), FiltroTotal::PositivoOuZero),
                se(TotalRelatorio::contagem("naoCompoe"), FiltroTotal::Negativo),
                se(TotalRelatorio::soma("sNaoCompoe", "S"), FiltroTotal::Negativo).absoluto(),
                TotalRelatorio::contagem("todas").doGrupo("g"),
                TotalRelatorio::soma("geral", "VAF"),
                TotalRelatorio::contagem("zeros").se(FiltroTotal::Zero, "VAF"),
                TotalRelatorio::contagem("naoNulos").se(FiltroTotal::NaoNulo, "VAF")};
    GrupoRelatorio g;
    g.nome = "g";
    g.campos = {"G"};
    g.cabecalho.linhas = {{P::rotulo("Grupo:", 15).negrito(), P::campo("G", 20)}};
    g.rodape.reguaAcima = true;
    // The sums use .sob("S") to take the S column's box and align right. "Total:" uses
    // .antesDe("S") to end just left of that column.
    g.rodape.linhas = {{P::rotulo("Compõe:", 20), P::total("compoe"), P::total("sCompoe").sob("S").direita()},
                       {P::rotulo("Não compõe:", 20), P::total("naoCompoe"),
                        P::rotulo("Total:", 20).antesDe("S"),
                        P::total("sNaoCompoe").sob("S").direita().comMascara(kInteiro)},
                       {P::total("todas")}};
    g.rodape.espacoApos = 3;
    d.grupos = {g};
    d.sumario.linhas = {{P::total("geral").comMascara(kInteiro), P::total("zeros"), P::total("naoNulos")}};
    return d;
}

} // namespace

TEST(ReportDefinition, ColumnsPlacedFromTheirWidthsAndTotalsKeptByTheEngine)
{
    CursorMemoria dados({"G", "IE", "NOME", "SOBRENOME", "S", "VAF", "MUNIC_NOME"},
                        {{"A", "1", "ANA", "LIMA", 100.0, 1500.0, "ALVORADA"},
                         {"A", "2", "BIA", QVariant(), 200.0, 0.0, "ALVORADA"},
                         {"A", "3", "CAIO", "", -300.0, -2000.4, "ALVORADA"},
                         {"A", "4", "DUDA", "", 400.0, nulo, "ALVORADA"},
                         {"B", "5", "EVA", "", -1000.0, -1.0, "BELA VISTA"}});
    TContextoRelatorio c;
    c.Indice = u'D';
    c.DataLimite = QDate(2024, 3, 31);
    LayoutRelatorio rel(definicao(), c);
    rel.setCursor(&dados);
    const PaginasRelatorio p = rel.monta();

    const QStringList cabecalho = textos(p, "cabecalho_pagina");
    for (const char *t :
         {"Lista até 31/03/2024", "Índice: Definitivo", "Data limite : 31/03/2024", "Município: ALVORADA"})
        EXPECT_TRUE(cabecalho.contains(QString::fromUtf8(t))) << t;
    // x from the widths, 1 mm apart, from the 10 mm margin
    EXPECT_EQ(caixa(p, "cabecalho_colunas", "IE"), QRect(100, 370, 260, 45));
    EXPECT_EQ(caixa(p, "cabecalho_colunas", "Nome"), QRect(370, 370, 500, 45));
    EXPECT_EQ(caixa(p, "cabecalho_colunas", "VAF"), QRect(1190, 370, 300, 45));
    // several fields under one title: blanks between, the empty ones left out
    EXPECT_EQ(textos(p, "detalhe").mid(0, 8),
              QStringList({"1", "ANA LIMA", "100", "1.500", "2", "BIA", "200", "0"}));

    // zero composes, null counts nowhere, negatives in absolute value; each group from zero
    EXPECT_EQ(textos(p, "rodape_g"),
              QStringList({"Compõe:", "2", "300", "Não compõe:", "1", "Total:", "300", "4", "Compõe:", "0",
                           "0", "Não compõe:", "1", "Total:", "1.000", "1"}));
    // a piece under a column takes its box; one before it ends 1 mm to its left
    EXPECT_EQ(caixa(p, "rodape_g", "Total:")->right() + 1, 880 - 10);
    EXPECT_EQ(caixa(p, "rodape_g", "1.000")->left(), 880);
    // VAF summed over all rows is 1500 + 0 - 2000.4 - 1 = -501.4, shown as "-501". One VAF is
    // zero, and four of the five are not null.
    EXPECT_EQ(textos(p, "sumario"), QStringList({"-501", "1", "4"}));
}

TEST(ReportDefinition, ColumnFromANamedSourceAndUnknownNamesRefused)
{
    CursorMemoria linhas({"IE"}, {{"1"}, {"2"}});
    CursorMemoria outra({"NOME"}, {{"DE OUTRA ORIGEM"}});
    // The other source is placed on its first row before layout; each detail row then reads "NOME"
    // from that current row.
    outra.reinicia();
    outra.proxima();
    DefinicaoRelatorio d;
    d.titulo = "Origens";
    d.colunas = {{"IE", "IE", 20}, ColunaRelatorio("Nome", "NOME", 50).daOrigem("outra")};
    TContextoRelatorio c;
    LayoutRelatorio rel(d, c);
    rel.adicionaOrigem("outra", &outra);
    rel.setCursor(&linhas);
    EXPECT_EQ(textos(rel.monta(), "detalhe"), QStringList({"1", "DE OUTRA ORIGEM", "2", "DE OUTRA ORIGEM"}));

    // "semDeclaracao" names no total, and "Sem coluna" names no column; both are refused when the
    // layout is built.
    d.sumario.linhas = {{P::total("semDeclaracao")}};
    EXPECT_THROW((LayoutRelatorio{d, c}), std::exception);
    d.sumario.linhas = {{P::rotulo("x", 5).sob("Sem coluna")}};
    EXPECT_THROW((LayoutRelatorio{d, c}), std::exception);
}
