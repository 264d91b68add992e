/*
 * Checks a return file before it is captured and clears the data it would replace. VerificaRetorno
 * confirms that the file exists and has the right type, then reads lines until it has seen two
 * distinct municipality codes, and marks the index as final ("D") or provisional ("P"). With one
 * municipality it offers to delete that municipality's rows through ExcluiRetornoMunicipio. With
 * two or more it offers to empty the base with the "R" clean-up statements. Every delete runs in
 * the capture's transaction from ctx.tx(), so it stands or falls with the import, and a refusal
 * returns with the result's first member false.
 */
#include "capture/verificaretorno.h"

#include "capture/camposfixos.h"
#include "capture/conferetipoarquivo.h"
#include "data/aguarde.h"
#include "data/executasql.h"
#include "data/insercaoemlote.h"
#include "data/tabelasretorno.h"
#include "data/tdmprincipal.h"
#include "maintenance/esvaziabase.h"
#include "shell/leitorlinhas.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// True only when the clerk answers Sim; Nao or any other reply counts as a refusal.
bool pergunta(UserInterface &ui, const QString &texto)
{
    return ui.mensagem(QString(), texto, UserInterface::Icone::Pergunta,
                       UserInterface::Botoes(UserInterface::Sim) | UserInterface::Nao) == UserInterface::Sim;
}

// Binds each value through setTexto at its 0-based position, in list order, then runs the
// statement in the batch transaction; an empty list runs it with no parameters.
void executa(TransacaoEmLote &tx, const QString &sql, const QStringList &valores)
{
    InsercaoEmLote c(tx, sql);
    for (int i = 0; i < valores.size(); ++i)
        c.setTexto(i, valores.at(i));
    c.executa();
}

} // namespace

// Removes what was imported for one municipality. The per-declaration tables go first, found
// through DECLARACOES, which must still hold the declarations for the subqueries to match; then
// come DECLARACOES itself and the municipality's totals, indexes and VAF tables. MUNIC_INDICES,
// MUNIC_VAFA and MUNIC_VAFB are limited to tipoIndice, so a final capture leaves provisional rows
// in place, and the reverse.
void ExcluiRetornoMunicipio(TransacaoEmLote &tx, TdmPrincipal &dm, const QString &municipio,
                            const QString &tipoIndice)
{
    Aguarde aguarde(dm, QStringLiteral("Excluindo declarações do Município..."));
    // one statement per table, whatever the number of declarations; the trigger on DECLARACOES
    // takes each declaration's own rows along
    for (const char *tabela : TabelasRetorno::kSimplesPorDeclaracao)
        executa(tx,
                QStringLiteral("DELETE FROM %1 WHERE DEC_ID IN (SELECT DECLARACOES.DEC_ID FROM DECLARACOES "
                               "WHERE DECLARACOES.MUNIC_CODIGO = ?)")
                    .arg(QLatin1String(tabela)),
                {municipio});
    // This comes only after the per-declaration tables, because deleting these rows first would
    // leave the subqueries above matching nothing.
    executa(tx, QStringLiteral("DELETE FROM DECLARACOES WHERE MUNIC_CODIGO = ?"), {municipio});

    aguarde.mostra(QStringLiteral("Excluindo totais do Município..."));
    executa(tx, QStringLiteral("DELETE FROM MUNIC_TOTAIS WHERE MUNIC_CODIGO = ?"), {municipio});
    executa(tx, QStringLiteral("DELETE FROM MUNIC_INDICES WHERE MUNIC_CODIGO = ? AND INDICE_CODIGO = ?"),
            {municipio, tipoIndice});
    executa(tx, QStringLiteral("DELETE FROM MUNIC_VAFA WHERE MUNIC_CODIGO = ? AND TIPOINDICE = ?"),
            {municipio, tipoIndice});
    // Here the index comes first in the list, matching the order of the placeholders in this
    // statement.
    executa(tx, QStringLiteral("DELETE FROM MUNIC_VAFB WHERE VAFB_INDICE = ? AND  MUNIC_ORIGEM = ?"),
            {tipoIndice, municipio});
    for (const TabelasRetorno::DetalheMunicipio &d : TabelasRetorno::kDetalhesPorMunicipio)
        executa(tx,
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(QLatin1String(d.tabela), QLatin1String(d.coluna)),
                {municipio});
    executa(tx, QStringLiteral("DELETE FROM VAF_MUDANCA_MUNIC WHERE VMM_COD_MUNIC_CONTRIBUINTE = ?"),
            {municipio});
}

// tipoIndice may be null; when given, it receives "D" or "P" even if the clerk then refuses the
// clean-up. Throws OrbelError when the file is missing, and ConfereTipoArquivo runs before any
// line is read.
Verificacao VerificaRetorno(ContextoCaptura &ctx, QString *tipoIndice)
{
    const QString &arquivo = ctx.arquivoTexto;
    if (!QFileInfo(arquivo).isFile()) {
        ctx.ui.erro(QString(), QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não existe!"));
        throw OrbelError(QStringLiteral("Operation aborted")); // the capture stops here, already told why
    }
    ConfereTipoArquivo(ctx.dm, arquivo, QFileInfo(ctx.arquivo).fileName(), true);
    // the progress counts the kilobytes read, never below one: a small file must not fail for its size
    Verificacao v{true, int(std::max<qint64>(1, (TdmPrincipal::TamanhoArquivo(arquivo) + 1023) / 1024))};
    QStringList municipios;
    bool definitivo = false;
    {
        const Aguarde aguarde(ctx.dm, QStringLiteral("Lendo arquivo de retorno..."));
        LeitorLinhas leitor(arquivo, kMaiorLinhaLida);
        QString bruta;
        // Reading stops at the second distinct code, because two are enough to know the file spans
        // several municipalities, so a large file is not read through.
        while (municipios.size() < 2 && ProximaLinhaCaptura(leitor, bruta, true)) {
            const QStringView l = CamposFixos::aparaLinha(bruta);
            if (l.isEmpty())
                continue;
            // One line with 17 in this field marks the whole capture as final, and definitivo
            // never goes back to false.
            definitivo = definitivo || CamposFixos::campo(l, 1, 2) == u"17";
            // Blank lines were skipped above, so they add no code to the list.
            const QString m = CamposFixos::texto(l, 3, 5);
            if (!municipios.contains(m))
                municipios << m;
            // Keeps the window responsive while the file is read.
            ctx.ui.processaEventos();
        }
    }
    if (tipoIndice)
        *tipoIndice = definitivo ? QStringLiteral("D") : QStringLiteral("P");
    const QSqlDatabase db = ctx.dm.MainConnection();
    if (municipios.size() == 1) {
        QSqlQuery q = ExecutaSql(
            db,
            QStringLiteral(
                "SELECT COUNT(DECLARACOES.DEC_ID) FROM DECLARACOES WHERE DECLARACOES.MUNIC_CODIGO = ?"),
            {municipios.first()});
        // An empty result counts as no data.
        const bool tem = q.next() && q.value(0).toInt() > 0;
        // Releases the result set before any delete runs on the same connection.
        q.finish();
        if (tem) {
            if (!pergunta(ctx.ui, QStringLiteral("Já existem dados deste município na base de dados.\r"
                                                 "Deseja apagá-los e importar os dados novamente?")))
                return {false, v.contagemEsperada};
            ExcluiRetornoMunicipio(ctx.tx(), ctx.dm, municipios.first(),
                                   definitivo ? QStringLiteral("D") : QStringLiteral("P"));
        }
    } else if (municipios.size() == 2) {
        // With several municipalities, any declaration at all counts, not only those of the codes
        // seen.
        QSqlQuery q = ExecutaSql(db, QStringLiteral("SELECT COUNT(DECLARACOES.DEC_ID) FROM DECLARACOES"));
        const bool tem = q.next() && q.value(0).toInt() > 0;
        q.finish();
        if (tem) {
            if (!pergunta(ctx.ui, QStringLiteral("Já existem dados de municípios na base de dados.\r"
                                                 "Deseja apagá-los e importar os dados novamente?")))
                return {false, v.contagemEsperada};
            // the clean-up's statements, in the capture's transaction: committed with the import
            const Aguarde aguarde(ctx.dm, QStringLiteral("Limpando base de dados..."));
            for (const QString &sql : ComandosEsvaziaBase(QStringLiteral("R")))
                executa(ctx.tx(), sql, {});
            // Tells the caller that the whole base was emptied, not just one municipality.
            ctx.esvaziouBase = true;
        }
    }
    return v;
}
