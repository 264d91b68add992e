/*
 * Writes report rows as semicolon-separated Windows-1252 text and places exports in a per-day
 * folder. ExportaCSV checks the request only when it may talk to the clerk, creates the day
 * folder, and then passes the cursor to GravaArquivoCsv. GravaArquivoCsv builds the whole text in
 * memory, encodes it once and writes it through a QSaveFile.
 */
#include "reports/exportacsv.h"

#include "reports/engine/cursorrelatorio.h"
#include "shell/diretorios.h"
#include "shell/formatacao.h"
#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"
#include "shell/win1252.h"

#include <QDir>
#include <QSaveFile>

namespace
{
// Window title shared by both refusal messages of ExportaCSV.
const QString kFalha = QStringLiteral("Falha na Exportação");

// A value a spreadsheet reads as one cell: quoted, its quotes doubled, when it holds the separator,
// a quote or a line break.
QString Celula(const QString &valor)
{
    // Example: `a;b` becomes `"a;b"` and `say "hi"` becomes `"say ""hi"""`; a value holding none
    // of the four characters comes back unchanged.
    if (!valor.contains(u';') && !valor.contains(u'"') && !valor.contains(u'\r') && !valor.contains(u'\n'))
        return valor;
    return u'"' + QString(valor).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}
} // namespace

void GravaArquivoCsv(CursorRelatorio &dados, const QString &caminho, bool aspas)
{
    ConfereDestino(caminho);
    QString texto;
    const QStringList colunas = dados.campos();
    // Header cells get the same quoting as values, and every cell, the last one included, ends
    // with ';', so a row of three values reads `a;b;c;`.
    for (const QString &c : colunas)
        texto += (aspas ? Celula(c) : c) + u';';
    texto += QStringLiteral("\r\n");
    while (dados.proxima()) {
        // The column count comes from the header, so every line has as many cells as there are
        // column names.
        for (int i = 0; i < colunas.size(); ++i) {
            const QString valor = Formatacao::textoSimples(dados.valor(i));
            texto += (aspas ? Celula(valor) : valor) + u';';
        }
        texto += QStringLiteral("\r\n");
    }
    QSaveFile arquivo(caminho);
    // Any of the three steps failing (opening, writing, or ConcluiGravacao returning false) raises
    // the same error, with the native path and QSaveFile's error text.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Win1252::encode(texto)) < 0 ||
        !ConcluiGravacao(arquivo))
        throw OrbelError(QStringLiteral("Não foi possível gravar o arquivo %1.\r\n%2")
                             .arg(QDir::toNativeSeparators(caminho), arquivo.errorString()));
}

QString PastaRelatoriosDoDia(const QDate &dia)
{
    // The day is written as eight digits (year, month, day), so the day folders sort by date.
    return DiretorioSistema() + QStringLiteral("Relatórios/") + dia.toString(QStringLiteral("yyyyMMdd")) +
           u'/';
}

QString ExportaCSV(UserInterface &ui, CursorRelatorio &dados, const QString &nomeArquivo, bool avisa,
                   const QDate &dia, bool emEdicao)
{
    const QString pasta = PastaRelatoriosDoDia(dia);
    // Emptiness is checked before the edit state, so an empty set that is also under edit gets the
    // no-data message. Without `avisa`, neither refusal happens.
    if (avisa && !dados.temSeguinte()) {
        ui.erro(kFalha, QStringLiteral("Não existem dados para serem exportados."));
        return {};
    }
    if (avisa && emEdicao) {
        ui.erro(kFalha,
                QStringLiteral("Para exportar a tabela é necessário terminar a manutenção dos dados antes."));
        return {};
    }

    const QString caminho = pasta + nomeArquivo;
    // The folder is created only after both checks, so a refused export leaves no folder behind;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        throw OrbelError(
            QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
    // The default `aspas` = false is used here, so exported files are never quoted.
    GravaArquivoCsv(dados, caminho);

    if (avisa)
        ui.informa(QStringLiteral("Finalização da Exportação"),
                   QStringLiteral("Relatório exportado com sucesso!\r\nFoi criado o arquivo ") +
                       QDir::toNativeSeparators(caminho) + u'.');
    return caminho;
}
