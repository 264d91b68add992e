/*
 * Tests letter generation from a sectioned text template. A fixture adds an address and a name
 * that is awkward for CSV to the report test home, then writes the template in Windows-1252. Each
 * test calls GeraCartas and checks which taxpayers get a letter, the page texts, the PDF page
 * count and the CSV for a mail merge. The checks cover the letter kinds, the shipped template
 * being installed when none exists, and refusals that leave the old PDF and no CSV behind. The
 * command's exit codes are tested too: 2 for bad arguments, 1 for a refused run, 0 for success.
 */
#include "data/executasql.h"
#include "reports/cartas.h"
#include "shell/diretorios.h"
#include "shell/orbelerror.h"
#include "shell/win1252.h"
#include "support/executaorbel.h"
#include "support/relatoriosteste.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    // An empty array stands for a missing or unreadable file, so a comparison with expected bytes
    // just fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString &arquivo, const QByteArray &bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int paginasDoPdf(const QByteArray &pdf)
{
    // Counts page objects in the raw PDF. The \b stops "/Type /Pages" from matching, because the
    // "s" that follows is a word character, so only the leaf pages are counted.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

// The texts of a page, a wrapped text joined again.
QString texto(const PaginasRelatorio &p, int pagina)
{
    // Lines of one page joined with newlines, so a check can look across items or at where a page
    // starts and ends.
    QStringList t;
    for (const ItemPagina &i : p.paginas[pagina])
        t << QString(i.texto).replace('\n', ' ');
    return t.join('\n');
}

// The hand-made home with an address for one omitted taxpayer and a name a mail merge would split.
struct Cartas : RelatoriosTeste {
    QTemporaryDir saida;
    PedidoCartas pedido;

    // The address has two blanks before the number; the expected letter shows "RUA SÃO JOSÉ 100"
    // with one. The new taxpayer's name holds both the ";" separator and a double quote.
    Cartas()
    {
        ExecutaSql(dm->MainConnection(),
                   "UPDATE ATIVOS SET ENDERECO = 'RUA SÃO JOSÉ  100', BAIRROCONTRIBUINTE = 'CENTRO', "
                   "CEP = '30123456' WHERE IE = '0010000008'");
        ativo(*dm, "0010000013", "001", "LOJA; FILIAL \"A\"", "S", "ANA", 7.0);
        pedido.codigoMunicipio = "001";
        pedido.arquivoPdf = saida.filePath("cartas.pdf");
        pedido.arquivoCsv = saida.filePath("cartas.csv");
        pedido.dataResposta = QDate(2024, 5, 2);
    }
    // The template is saved as Windows-1252 bytes. A later check rewrites it as UTF-8 to show that
    // both encodings read the same.
    void modelo(const QString &texto)
    {
        pedido.arquivoModelo = saida.filePath("modelo.txt");
        grava(pedido.arquivoModelo, Win1252::encode(texto));
    }
    ResultadoCartas gera() { return GeraCartas(*dm, ui, pedido); }
};

const QString kModelo =
    "# {COMENTARIO} não é campo\r\n"
    "[omissos]\r\n"
    "^Ofício\r\n"
    "Prezado {NOME} ({ie}), {ENDERECO}; contador {CONTADOR}; anterior {VAF_ANTERIOR}; até "
    "{DATA_RESPOSTA} em {MUNICIPIO}.\r\n"
    "\r\n"
    "[RECUSADOS]\r\n"
    "{NOME} recusada: {MOTIVOS}, {VAF}, {CONTADOR}\r\n"
    "[QUEDAS]\r\n"
    "{NOME} caiu {QUEDA}\r\n";

} // namespace

TEST(Letters, OmittedTaxpayersGetOneLetterEachWithTheirFieldsAndTheCsvForAMailMerge)
{
    Cartas c;
    c.modelo(kModelo);
    const ResultadoCartas r = c.gera();
    // the taxpayer with two declarations in another municipality comes twice in the list: one letter
    EXPECT_EQ(r.ies, QStringList({"0010000008", "0010000009", "0010000013"}));
    // One page per letter; the PDF on disk must agree with the in-memory page count.
    EXPECT_EQ(r.paginas.quantidade(), 3);
    EXPECT_EQ(paginasDoPdf(le(c.pedido.arquivoPdf)), 3);
    const QString paginas = texto(r.paginas, 0);
    // The address is assembled as street - district - municipality - "CEP" plus a non-breaking
    // space and the code with a hyphen before the last three digits, so 30123456 becomes
    // 30123-456. Money uses a non-breaking space after "R$".
    EXPECT_TRUE(
        paginas.contains("Prezado OMEGA SERVIÇOS (0010000008), RUA SÃO JOSÉ 100 - CENTRO - ALVORADA "
                         "DO NORTE - CEP\u00A030123-456; contador MARIA CONTADORA; anterior R$\u00A00,00; "
                         "até 02/05/2024 em ALVORADA DO NORTE."))
        << paginas.toStdString();
    EXPECT_TRUE(paginas.startsWith("Ofício\n")) << paginas.toStdString();
    // the same template saved in UTF-8, as Notepad does by default
    grava(c.pedido.arquivoModelo, "\xEF\xBB\xBF" + kModelo.toUtf8());
    // The UTF-8 copy of the template must yield exactly the same first page as the Windows-1252
    // one.
    EXPECT_EQ(texto(c.gera().paginas, 0), paginas);
    EXPECT_FALSE(paginas.contains("COMENTARIO"));
    // The last page carries the page footer "Página 3 de 3".
    EXPECT_TRUE(texto(r.paginas, 2).endsWith("Página 3 de 3"));

    const QByteArray csv = le(c.pedido.arquivoCsv);
    EXPECT_TRUE(csv.contains("OMEGA SERVI\xC7OS;0010000008;")); // Windows-1252
    const QStringList linhas = Win1252::decode(csv).split("\r\n", Qt::SkipEmptyParts);
    // One header line plus one line per letter: 1 + 3 = 4.
    ASSERT_EQ(linhas.size(), 4);
    // The header lists the field names and, like each data line, ends with a ";".
    EXPECT_EQ(linhas[0], CamposCarta().join(';') + ';');
    EXPECT_TRUE(linhas[2].startsWith(
        "PI LTDA;0010000009;98.765.432/0001-09;ALVORADA DO NORTE;;;ALVORADA DO NORTE;;JOÃO CONTADOR;;;"
        "-R$ 10,00;;2023;"
        "ALVORADA DO NORTE;provisório;"))
        << linhas[2].toStdString();
    EXPECT_TRUE(linhas[2].endsWith(";02/05/2024;"));
    // quoted where the value holds the separator or a quote
    EXPECT_TRUE(linhas[3].startsWith("\"LOJA; FILIAL \"\"A\"\"\";0010000013;")) << linhas[3].toStdString();
}

TEST(Letters, RefusedAndTheShippedTemplate)
{
    Cartas c;
    // With the clerk's template removed, generation installs the copy bundled as a resource and
    // then uses it.
    QFile::remove(ArquivoModeloCartas());
    c.pedido.tipo = TipoCarta::Recusados;
    const ResultadoCartas r = c.gera();
    // installed where the clerk edits it, and one page a letter with its text
    EXPECT_EQ(le(ArquivoModeloCartas()), le(":/cartas/Cartas.txt"));
    EXPECT_EQ(r.ies, QStringList{"0010000006"});
    EXPECT_EQ(r.paginas.quantidade(), 1);
    // the letter cites the last of the two refusals
    const QStringList linhas = Win1252::decode(le(c.pedido.arquivoCsv)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[1].startsWith("ZETA;0010000006;;;;;;;CONTADOR A;07;-R$ 20,50;"))
        << linhas[1].toStdString();

    c.pedido.tipo = TipoCarta::Omissos;
    EXPECT_EQ(c.gera().paginas.quantidade(), 3);
    // falls only: the declarations that rose get no letter
    c.pedido.tipo = TipoCarta::Quedas;
    const ResultadoCartas q = c.gera();
    EXPECT_EQ(q.ies, QStringList{"0010000003"});
    EXPECT_TRUE(
        texto(q.paginas, 0).contains("declarou VAF de -R$\u00A087,25, valor inferior em R$\u00A087,25"))
        << texto(q.paginas, 0).toStdString();
}

TEST(Letters, NothingIsWrittenForAFaultyTemplateOrNoAddressee)
{
    Cartas c;
    grava(c.pedido.arquivoPdf, "antigo");
    // Checks that each refusal throws an OrbelError with the given text and writes nothing: the
    // old PDF keeps its bytes, no CSV exists and the folder still holds just the PDF and the
    // template. The directory made later is not counted, because only files are listed.
    const auto recusa = [&](const QString &esperado) {
        try {
            c.gera();
            ADD_FAILURE() << "aceitou: " << esperado.toStdString();
        } catch (const OrbelError &e) {
            EXPECT_TRUE(mensagemDe(e).contains(esperado)) << mensagemDe(e).toStdString();
        }
        EXPECT_EQ(le(c.pedido.arquivoPdf), "antigo");
        EXPECT_FALSE(QFileInfo(c.pedido.arquivoCsv).isFile());
        EXPECT_EQ(QDir(c.saida.path()).entryList(QDir::Files).size(), 2); // no temporary file left
    };
    // an unknown field in another kind's section is found too
    c.modelo(QString(kModelo).replace("{MOTIVOS}", "{MOTIVO}"));
    // An unknown field is rejected even in a section that this letter kind does not use, so the
    // whole template is checked.
    recusa("linha 7: o campo {MOTIVO} não existe");
    c.modelo("texto solto\r\n[OMISSOS]\r\n{NOME}\r\n");
    recusa("linha 1: texto antes da primeira seção");
    c.modelo("[OMISSOS]\r\n{NOME}\r\n[AVISOS]\r\n");
    recusa("seção desconhecida [AVISOS]");
    c.modelo("[RECUSADOS]\r\n{NOME}\r\n");
    recusa("não tem a seção [OMISSOS]");
    c.modelo("[OMISSOS]\r\nPrezado {NOME, {IE}\r\n");
    recusa("linha 2: há uma chave sem par");
    // About 2.1 million characters (7 per repeat times 300000), refused by size before any letter
    // is made.
    c.modelo("[OMISSOS]\r\n" + QString("{NOME} ").repeated(300000));
    recusa("KB, e um modelo tem poucos KB");
    // A directory given as the template makes the read fail.
    c.pedido.arquivoModelo = c.saida.filePath("pasta");
    ASSERT_TRUE(QDir(c.saida.path()).mkdir("pasta"));
    recusa("Confira se ele é um arquivo de texto");

    c.modelo(kModelo);
    const QString csv = c.pedido.arquivoCsv;
    c.pedido.arquivoCsv = c.saida.filePath("falta/cartas.csv");
    recusa("falta não existe. Escolha uma pasta existente");
    // a CSV that cannot be put in place must not leave the PDF changed
    c.pedido.arquivoCsv = c.saida.filePath("pasta");
    recusa("já existe uma pasta com esse nome");
    c.pedido.arquivoCsv = csv;
    c.pedido.codigoMunicipio = "002";
    c.pedido.tipo = TipoCarta::Recusados;
    recusa("Não há declarações recusadas no município");
    c.pedido.codigoMunicipio = "999";
    recusa("O município 999 não existe");
}

TEST(Letters, CommandExitStatuses)
{
    Cartas c;
    // The data module is released so that the command run as another process can use the same
    // home.
    c.dm.reset();
    const QString pdf = c.saida.filePath("linha.pdf");
    const auto roda = [&](const QStringList &args) {
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", c.home.path(), "letters"} + args);
        EXPECT_TRUE(r.normal);
        return r;
    };
    // Each argument list is a usage error and must exit with status 2: a missing or unknown kind,
    // a missing PDF, a "--top" value refused for the given kind, a bad or refused reply date, or
    // no municipality.
    for (const QStringList &args :
         {QStringList{"--municipality", "001", "--pdf", pdf},
          {"--municipality", "001", "--kind", "x", "--pdf", pdf},
          {"--municipality", "001", "--kind", "omitted"},
          {"--municipality", "001", "--kind", "omitted", "--top", "5", "--pdf", pdf},
          {"--municipality", "001", "--kind", "falls", "--top", "0", "--pdf", pdf},
          {"--municipality", "001", "--kind", "omitted", "--reply-date", "31/02/2024", "--pdf", pdf},
          {"--municipality", "001", "--kind", "omitted", "--reply-date", "01/01/2000", "--pdf", pdf},
          {"--kind", "omitted", "--pdf", pdf}})
        EXPECT_EQ(roda(args).status, 2) << args.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // A run that finds nobody to write to exits with 1 and creates no PDF.
    SaidaOrbel r = roda({"--municipality", "002", "--kind", "refused", "--pdf", pdf, "--csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("Não há declarações recusadas no município")) << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // bare --csv: beside the PDF, with its name
    r = roda({"--municipality", "001", "--kind", "omitted", "--pdf", pdf, "--csv"});
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains("3 carta(s) gravada(s)")) << r.saida.toStdString();
    EXPECT_EQ(paginasDoPdf(le(pdf)), 3);
    // The CSV named after the PDF has a header and three letter lines, so four CRLF line ends.
    EXPECT_EQ(Win1252::decode(le(c.saida.filePath("linha.csv"))).count("\r\n"), 4);
}
