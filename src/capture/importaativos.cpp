/*
 * Imports a fixed-width file of active taxpayers into ATIVOS, all inside the capture's
 * transaction. VerificaAtivos runs first: it checks the file, works out the expected progress
 * count in kilobytes, and finds whether the file holds one municipality or more. If rows for those
 * municipalities already exist, it asks the user and deletes them, or empties the base.
 * ProgressoImportaAtivosExecute then checks and inserts each line, skipping any CNPJ already
 * known. Only on a complete run does it seed MUNIC_TOTAIS and record the last file.
 */
#include "capture/importaativos.h"

#include "capture/camposfixos.h"
#include "capture/conferetipoarquivo.h"
#include "capture/linhaativo.h"
#include "data/aguarde.h"
#include "data/executasql.h"
#include "data/insercaoemlote.h"
#include "data/tdmprincipal.h"
#include "maintenance/esvaziabase.h"
#include "shell/formatacao.h"
#include "shell/leitorlinhas.h"
#include "shell/orbelerror.h"
#include "shell/tspprogress.h"
#include "shell/userinterface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <set>

namespace
{

// The parameter positions are looked up by the names LinhaAtivo::nome gives, so each of those
// names must appear here as a placeholder.
const QString kInsert = QStringLiteral(
    "INSERT INTO ATIVOS (MUNIC_CODIGO, IE, CNAEF_ID, DESMEMBRAMENTO, CODUF, NOMECOMER, NRCRC, UFCRC, "
    "CPFCONTAD, "
    "CGCCONTAD, ENDERECO, NOMCONTAD, DDDCONTAD, TELEFCONTAD, RAMALCONTAD, VLADICANT, OUTENTANT, REGRECATU, "
    "ENDCONTADOR, UFCONTAD, NOMEMUNICCONTAD, BAIRROCONTAD, CEPCONTAD, BAIRROCONTRIBUINTE, MAILRESPONSAVEL, "
    "MUNIC_ANTERIOR_CONTRIB, ENTRADAANT, SAIDAANT, OBRIGADO, CNPJ, CEP ) VALUES (:MUNIC_CODIGO, :IE, "
    ":CNAEF_ID, "
    ":DESMEMBRAMENTO, :CODUF, :NOMECOMER, :NRCRC, :UFCRC, :CPFCONTAD, :CGCCONTAD, :ENDERECO, :NOMCONTAD, "
    ":DDDCONTAD, :TELEFCONTAD, :RAMALCONTAD, :VLADICANT, :OUTENTANT, :REGRECATU, :ENDCONTADOR, :UFCONTAD, "
    ":NOMEMUNICCONTAD, :BAIRROCONTAD, :CEPCONTAD, :BAIRROCONTRIBUINTE, :MAILRESPONSAVEL, "
    ":MUNIC_ANTERIOR_CONTRIB, "
    ":ENTRADAANT, :SAIDAANT, :OBRIGADO, :CNPJ , :CEP)");

// True only for the Sim button; Nao or any other answer the dialog returns counts as a refusal.
bool pergunta(UserInterface &ui, const QString &texto)
{
    return ui.mensagem(QString(), texto, UserInterface::Icone::Pergunta,
                       UserInterface::Botoes(UserInterface::Sim) | UserInterface::Nao) == UserInterface::Sim;
}

// The refusal text for a line of this file; the return import passes true where this passes false.
QString recusa(qint64 linha, const QString &motivo)
{
    return RecusaNaLinha(false, linha, motivo);
}

// Every line, not only the first ones: as long as the layout (a cut line would store empty
// municipality, CNAE and CNPJ) and of a registered municipality. Trimming may take the blanks of
// the last fields, so the municipality code (517-519) is where a line may end.
void confere(QStringView l, qint64 numero, const QSet<QString> &cadastrados, QString &municipioConferido)
{
    // Both bounds are checked, but the message cites only the longest length allowed.
    if (l.size() < kMinimoLinhaAtivo || l.size() > kMaiorRegistroAtivo)
        throw OrbelError(
            recusa(numero, QStringLiteral("ela tem %1 caracteres, e a de um contribuinte ativo tem %2")
                               .arg(l.size())
                               .arg(kMaiorRegistroAtivo)));
    const QString municipio = LinhaAtivo::municipio(l);
    // Consecutive lines of the same municipality skip the set lookup; municipioConferido starts
    // empty, so the first line is always looked up.
    if (municipio == municipioConferido)
        return;
    if (!cadastrados.contains(municipio))
        throw OrbelError(recusa(numero, QStringLiteral("o município \"%1\" (posições 517 a 519) não está "
                                                       "cadastrado")
                                            .arg(municipio)));
    // Updated only after the code has been found among the registered ones.
    municipioConferido = municipio;
}

} // namespace

// The delete runs in the given transaction, so the rows come back if the capture is rolled back.
void ExcluiAtivosMunicipio(TransacaoEmLote &tx, TdmPrincipal &dm, const QString &municipio)
{
    const Aguarde aguarde(dm, QStringLiteral("Excluindo ativos do município..."));
    InsercaoEmLote c(tx, QStringLiteral("DELETE FROM ATIVOS WHERE MUNIC_CODIGO = ?"));
    c.setTexto(0, municipio);
    c.executa();
}

// Queries the main connection rather than the capture's transaction; true when at least one row
// has that CNPJ. ErroGrave passes unchanged, and any other exception becomes an OrbelError with a
// generic prefix.
bool ExisteAtivoCNPJ(TdmPrincipal &dm, const QString &cnpj)
{
    try {
        QSqlQuery q =
            ExecutaSql(dm.MainConnection(), QStringLiteral("SELECT * FROM ATIVOS WHERE CNPJ = ?"), {cnpj});
        return q.next();
    } catch (const ErroGrave &) {
        throw; // the operation stops using the connection
    } catch (const std::exception &e) {
        throw OrbelError(QStringLiteral("Ocorreu um erro ao executar o sistema\r") + mensagemDe(e));
    }
}

// Returns whether to go on and the expected progress count. A refused question returns false but
// still carries the count.
Verificacao VerificaAtivos(ContextoCaptura &ctx)
{
    const QString &arquivo = ctx.arquivoTexto;
    if (!QFileInfo(arquivo).isFile()) {
        ctx.ui.erro(QString(), QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não existe!"));
        return {false, 0};
    }
    ConfereTipoArquivo(ctx.dm, arquivo, QFileInfo(ctx.arquivo).fileName(), false);
    // the progress counts the kilobytes read, never below one: a small file must not fail for its size
    Verificacao v{true, int(std::max<qint64>(1, (TdmPrincipal::TamanhoArquivo(arquivo) + 1023) / 1024))};

    QStringList municipios;
    {
        const Aguarde aguarde(ctx.dm, QStringLiteral("Lendo arquivo de ativos..."));
        LeitorLinhas leitor(arquivo, kMaiorLinhaLida);
        QString linha;
        // Two distinct codes are enough to choose between the branches below, so reading stops
        // there. Blank lines are skipped and never counted.
        while (municipios.size() < 2 && ProximaLinhaCaptura(leitor, linha, false)) {
            const QStringView l = CamposFixos::aparaLinha(linha);
            if (l.isEmpty())
                continue;
            const QString m = LinhaAtivo::municipio(l);
            if (!municipios.contains(m))
                municipios << m;
        }
    }
    const QSqlDatabase db = ctx.dm.MainConnection();
    // One municipality: only that municipality's rows are counted and, if the user agrees,
    // deleted.
    if (municipios.size() == 1) {
        QSqlQuery q = ExecutaSql(
            db, QStringLiteral("SELECT COUNT(ATIVOS.IE) FROM ATIVOS WHERE ATIVOS.MUNIC_CODIGO = ?"),
            {municipios.first()});
        if (q.next() && q.value(0).toInt() > 0) {
            // Closes the count's result before the deletion writes.
            q.finish();
            if (!pergunta(ctx.ui, QStringLiteral("Já existem dados deste município na base de dados.\r"
                                                 "Deseja apagá-los e importar os dados novamente?")))
                return {false, v.contagemEsperada};
            ExcluiAtivosMunicipio(ctx.tx(), ctx.dm, municipios.first());
        }
    } else if (municipios.size() == 2) {
        QSqlQuery q = ExecutaSql(db, QStringLiteral("SELECT COUNT(ATIVOS.IE) FROM ATIVOS"));
        if (q.next() && q.value(0).toInt() > 0) {
            q.finish();
            if (!pergunta(ctx.ui, QStringLiteral("Já existem dados de municípios na base de dados.\r"
                                                 "Deseja apagá-los e importar os dados novamente?")))
                return {false, v.contagemEsperada};
            // the clean-up's statement, in the capture's transaction: committed with the import
            const Aguarde aguarde(ctx.dm, QStringLiteral("Limpando base de dados..."));
            for (const QString &sql : ComandosEsvaziaBase(QStringLiteral("A"))) {
                InsercaoEmLote c(ctx.tx(), sql);
                c.executa();
            }
            // Tells the rest of the capture that the base was emptied in this transaction.
            ctx.esvaziouBase = true;
        }
    }
    return v;
}

ResultadoCarga ProgressoImportaAtivosExecute(ContextoCaptura &ctx, TSPProgress &progresso)
{
    TConfigApp &config = ctx.dm.ConfigApp();
    const QString &arquivo = ctx.arquivoTexto;
    if (!QFileInfo(arquivo).isFile()) {
        ctx.ui.erro(QString(), QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não existe!"));
        return ResultadoCarga::Falhou;
    }
    const QDateTime inicio = QDateTime::currentDateTime();
    if (config.VersaoTeste)
        config.GravaLog(QStringLiteral("Captura de Ativos. Hora de início: ") + Formatacao::agora());

    TransacaoEmLote &transacao = ctx.tx();
    // one lookup a line, in memory: the CNPJs stored now (the replaced ones already gone, in this
    // transaction) and the ones inserted by this run
    QSet<QString> cnpjs;
    {
        // Runs in the capture's transaction, so rows deleted by VerificaAtivos are not loaded.
        // NULL CNPJs are left out of the set.
        InsercaoEmLote q(transacao, QStringLiteral("SELECT CNPJ FROM ATIVOS WHERE CNPJ IS NOT NULL"));
        q.executa();
        while (q.proxima())
            cnpjs.insert(q.texto(0));
    }

    ResultadoCarga resultado = ResultadoCarga::Completa;
    std::set<QString> municipios;
    {
        InsercaoEmLote insercao(transacao, kInsert);
        // The parameter index of each column is found once, not on every line.
        std::array<int, LinhaAtivo::TotalColunas> indices;
        for (int c = 0; c < LinhaAtivo::TotalColunas; ++c)
            indices[c] = insercao.indice(QLatin1String(LinhaAtivo::nome(c)));

        const QSet<QString> cadastrados = MunicipiosCadastrados(ctx.dm);
        QString municipioConferido;
        LeitorLinhas leitor(arquivo, kMaiorLinhaLida);
        QString bruta;
        qint64 kbLidos = 0;
        // A failing line sets pedidoParada and continues to this test, so the loop also ends
        // through it.
        while (!ctx.paradaPedida() && ProximaLinhaCaptura(leitor, bruta, false)) {
            ctx.linhaAtual = leitor.numeroLinha();
            ctx.ui.processaEventos();
            const QStringView linha = CamposFixos::aparaLinha(bruta);
            if (!linha.isEmpty()) {
                ++ctx.registrosLidos;
                // Called outside the try: a line of the wrong length or an unregistered
                // municipality throws straight out, without the diagnostic dialog below.
                confere(linha, leitor.numeroLinha(), cadastrados, municipioConferido);
                // Declared before the try so the handler can list whatever values were read; if le
                // itself threw, those are a default LinhaAtivo's.
                LinhaAtivo a;
                try {
                    a = LinhaAtivo::le(linha);
                    municipios.insert(a[LinhaAtivo::MUNIC_CODIGO]);
                    for (int c = 0; c < LinhaAtivo::TotalColunas; ++c) {
                        if (LinhaAtivo::numerica(c))
                            insercao.setTextoOuNulo(indices[c], a.valores[c]);
                        else
                            insercao.setTexto(indices[c], a.valores[c]);
                    }
                    // A CNPJ already stored or inserted earlier in this run is skipped without
                    // notice. Its municipality has already been added to municipios and the line
                    // has been counted in registrosLidos.
                    if (!cnpjs.contains(a[LinhaAtivo::CNPJ])) {
                        insercao.executa();
                        cnpjs.insert(a[LinhaAtivo::CNPJ]);
                    }
                } catch (const EAbortProgress &) {
                    // The abort and ErroGrave propagate unchanged; only other exceptions become
                    // the diagnostic below.
                    throw;
                } catch (const ErroGrave &) {
                    throw; // the operation stops using the connection
                } catch (const std::exception &e) {
                    QString diagnostico = QStringLiteral(
                        "GENTILEZA ENVIAR O PRINT COM ESTE ERRO PARA O SETOR DE DESENVOLVIMENTO.\n\r");
                    for (int c = 0; c < LinhaAtivo::TotalColunas; ++c) {
                        if (c)
                            diagnostico += QStringLiteral("\n\r");
                        diagnostico +=
                            QLatin1String(LinhaAtivo::nome(c)) + QStringLiteral("   -   ") + a.valores[c];
                    }
                    ctx.ui.mensagem(QString(), Formatacao::semControles(diagnostico, true),
                                    UserInterface::Icone::Nenhum, UserInterface::Ok);
                    // The IE is cut from positions 1 to 13 of the raw line for the error text,
                    // while the log uses the parsed value.
                    const QString ie = CamposFixos::campo(linha, 1, 13).trimmed().toString();
                    const QString log =
                        Formatacao::agora() + QStringLiteral(" - ") +
                        QStringLiteral("Importação de ativos, linha %1 do IE ").arg(leitor.numeroLinha()) +
                        a[LinhaAtivo::IE] + QStringLiteral(" [{D8D317D6-7DFF-488A-BF74-D04F21F48115}] - ") +
                        mensagemDe(e);
                    config.GravaLog(log);
                    ctx.ui.mensagem(QString(), Formatacao::semControles(log, true),
                                    UserInterface::Icone::Nenhum, UserInterface::Ok);
                    // nothing of this capture stays: the flow rolls it back
                    // what the line carries may hold a NUL, which would cut off the line number
                    ctx.ui.erro(QString(), Formatacao::semControles(
                                               ie + u' ' + mensagemDe(e) + QStringLiteral("\r\n") +
                                                   DescreveLinha(leitor.numeroLinha(), QString(), ie) + u' ' +
                                                   BancoNaoAlterado(),
                                               true));
                    // Makes the loop stop; Falhou keeps the totals rows and the last-file record
                    // from being written below.
                    ctx.pedidoParada = true;
                    resultado = ResultadoCarga::Falhou;
                    // Skips the progress update for the failing line.
                    continue;
                }
            }
            // progress by the bytes read: the bar and the time left follow the file itself
            const qint64 kb = (leitor.bytesLidos() + 1023) / 1024;
            if (kb > kbLidos) {
                progresso.Increment(int(kb - kbLidos));
                kbLidos = kb;
            }
        }
        // A stop request with no failing line makes the result Interrompida.
        if (resultado == ResultadoCarga::Completa && ctx.paradaPedida())
            resultado = ResultadoCarga::Interrompida;
    }

    // only a file read to its end is kept, so only then its municipalities get their totals row
    if (resultado == ResultadoCarga::Completa) {
        // Inserts only when the municipality has no row yet; RDB$DATABASE supplies the single row
        // to select from. The code is bound twice because the two placeholders are positional, and
        // the CAST gives the parameter its type.
        InsercaoEmLote totais(
            transacao, QStringLiteral("INSERT INTO MUNIC_TOTAIS (MUNIC_CODIGO) SELECT CAST(? AS VARCHAR(3)) "
                                      "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT MUNIC_CODIGO FROM "
                                      "MUNIC_TOTAIS WHERE MUNIC_CODIGO = ?)"));
        // A std::set holds each code once, so each gets at most one insert attempt.
        for (const QString &m : municipios) {
            totais.setTexto(0, m);
            totais.setTexto(1, m);
            totais.executa();
        }
    }
    // only a capture that will be kept names its file as the last one
    if (resultado == ResultadoCarga::Completa && ctx.gravaUltimoArquivo)
        ctx.gravaUltimoArquivo(0, QFileInfo(ctx.arquivo).fileName());
    // Start and end times and the duration are logged only in the test version.
    if (config.VersaoTeste) {
        config.GravaLog(QStringLiteral("Captura de ativos. Hora de término: ") + Formatacao::agora());
        const qint64 ms = inicio.msecsTo(QDateTime::currentDateTime());
        config.GravaLog(QStringLiteral("Tempo gasto (Ativos): ") + Formatacao::duracao(ms));
    }
    return resultado;
}
