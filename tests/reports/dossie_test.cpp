/*
 * Tests the dossier: MontaDossie returns a list of laid-out reports, with the cover first and the
 * contents second. Page numbers must run on across every report, and the contents must list the
 * first page of each report that follows them. GeraDossie writes the PDF, and when it refuses or
 * fails it must leave an existing file exactly as it was. Both tests build on RelatoriosTeste,
 * which supplies the data module and a user interface that records its messages.
 */
#include "reports/dossie.h"
#include "reports/engine/paginasrelatorio.h"
#include "shell/orbelerror.h"
#include "support/relatoriosteste.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The texts of a band, all pages of a report, in order.
QStringList textos(const PaginasRelatorio &r, const QString &banda)
{
    // Keeps only text items whose band index maps, through r.bandas, to the given band name, in
    // page order and then item order.
    QStringList t;
    for (const PaginaRelatorio &p : r.paginas)
        for (const ItemPagina &i : p)
            if (i.tipo == ItemPagina::Tipo::Texto && r.bandas.value(i.banda) == banda)
                t << i.texto;
    return t;
}

QByteArray conteudo(const QString &arquivo)
{
    QFile f(arquivo);
    // A missing or unreadable file reads as the marker "(nenhum)", so a comparison fails visibly
    // instead of matching an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nenhum)");
}

} // namespace

TEST(Dossie, PagesRunThroughTheDocumentAndTheContentsPointWhereEachPartStarts)
{
    RelatoriosTeste t;
    const QList<PaginasRelatorio> d = MontaDossie(*t.dm, t.ui, "001", u'P', QDateTime({2024, 4, 1}, {9, 0}));
    ASSERT_GT(d.size(), 9); // cover, contents, the index, three VAF A statements, ...
    // The total page count is needed first, because every page number text names both its own
    // number and this total.
    int total = 0;
    for (const PaginasRelatorio &r : d)
        total += r.quantidade();

    QStringList numeros, esperados;
    QStringList inicios; // the first page of each report after the contents
    for (const PaginasRelatorio &r : d) {
        // The cover and contents are skipped by address. Each later report starts at the count of
        // pages seen so far plus one: after a one-page cover and one-page contents, the next
        // report starts at 3.
        if (&r != &d[0] && &r != &d[1])
            inicios << QString::number(esperados.size() + 1);
        for (int p = 0; p < r.quantidade(); ++p)
            esperados << TextoNumeroPagina(int(esperados.size()) + 1, total);
        numeros << textos(r, kBandaNumeroPagina);
    }
    EXPECT_EQ(numeros, esperados);

    QStringList paginasNoSumario;
    // Page numbers in the contents are the right-aligned detail texts of its first page only, so
    // the contents are expected to fit on one page.
    for (const ItemPagina &i : d[1].paginas[0])
        if (d[1].bandas.value(i.banda) == "detalhe" && i.alinhamento == Qt::AlignRight)
            paginasNoSumario << i.texto;
    EXPECT_EQ(paginasNoSumario, inicios);

    // the cover counts a taxpayer once, though the omitted list prints it once per declaration it has
    // elsewhere; a null previous-year value is not a value
    const QStringList capa = textos(d[0], "detalhe");
    const auto linha = [&](const QString &rotulo) {
        // Takes the label's last occurrence plus the two texts after it and joins them with "|",
        // giving the label followed by its two values.
        return capa.mid(capa.lastIndexOf(rotulo), 3).join(u'|');
    };
    EXPECT_EQ(linha("Omissos"), "Omissos|1|-10");
    EXPECT_EQ(linha("Recusados"), "Recusados|0|0");
}

TEST(Dossie, RefusalsAndFailuresLeaveTheFileAsItWas)
{
    RelatoriosTeste t;
    const QString pdf = t.home.arquivo("dossie.pdf");
    QFile f(pdf);
    // The file starts with the 8 bytes "anterior", so any later write, even a partial one, would
    // show in conteudo.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("anterior") == 8);
    f.close();
    // Returns the OrbelError message, or an empty string when GeraDossie throws nothing.
    const auto erro = [&](const QString &municipio, const QString &arquivo) -> QString {
        try {
            GeraDossie(*t.dm, t.ui, municipio, u'P', arquivo);
        } catch (const OrbelError &e) {
            return e.message();
        }
        return {};
    };

    EXPECT_EQ(erro("999", pdf), "O município 999 não existe na tabela de municípios.");
    // A path inside a folder that does not exist must fail with a message naming the path, and the
    // folder must not be created.
    EXPECT_TRUE(erro("001", t.home.arquivo("nao/existe/dossie.pdf")).contains("nao/existe/dossie.pdf"));
    t.dm->GravaParametro("DATALIMITE_PROVISORIO", "");
    EXPECT_EQ(erro("001", pdf), "Favor inserir data limite na tela de configutrações de parametros.");
    EXPECT_EQ(conteudo(pdf), "anterior");
    EXPECT_FALSE(QDir(t.home.arquivo("nao")).exists());
    // No wait indicator may be left showing after an error.
    EXPECT_TRUE(t.ui.aguardeAtual().isEmpty());

    t.dm->GravaParametro("DATALIMITE_PROVISORIO", "15/03/2024");
    EXPECT_EQ(erro("001", pdf), "");
    EXPECT_TRUE(conteudo(pdf).startsWith("%PDF-"));
    EXPECT_TRUE(t.ui.mensagens().isEmpty());
    EXPECT_TRUE(t.ui.aguardeAtual().isEmpty());
    // Only the final file is left in home, so no other file whose name contains "dossie" remains
    // after a successful run.
    EXPECT_EQ(QDir(t.home.path()).entryList({"*dossie*"}, QDir::Files), QStringList{"dossie.pdf"});
}
