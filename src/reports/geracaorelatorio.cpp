/*
 * Runs reports from their definitions. GeraRelatorios checks the request, fills the shared
 * TContextoRelatorio in place and calls the chosen report operation once, once per municipality,
 * or once for all of them. Each run ends in GeraRelatorio, which prepares the statement through
 * PreparaConsulta, opens it under a busy notice and wraps it in a cursor. It then sends the layout
 * to a CSV file, the printer or the preview. The query object belongs to the data module and is
 * reused between runs, which is why every preparation first finishes it.
 */
#include "reports/geracaorelatorio.h"

#include "data/tdmprincipal.h"
#include "reports/cursorcamposdeclarados.h"
#include "reports/exportacsv.h"
#include "reports/layoutrelatorio.h"
#include "reports/tabelarelatorios.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>

#include <memory>

namespace
{

QString avisoDe(const DefinicaoRelatorio &d, const TContextoRelatorio &c, bool todos)
{
    // All-municipalities form: the definition's own avisoTodos text when set, otherwise aviso with
    // a fixed suffix. The single-municipality notice names the municipality from the context.
    if (todos)
        return d.avisoTodos.isEmpty() ? d.aviso + QStringLiteral(" de TODOS OS MUNICÍPIOS.") : d.avisoTodos;
    return d.aviso + QStringLiteral(" de ") + c.NomeMunicipio + QStringLiteral(". Por favor aguarde.  ");
}

bool nomeia(const QString &sql, const QString &parametro)
{
    // The trailing \b stops a parameter from matching a longer name: `ANO` is not found in a
    // statement that only has `:ANOBASE`.
    return sql.contains(
        QRegularExpression(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(parametro))));
}

} // namespace

bool PreparaConsulta(QSqlQuery &q, const ConsultaRelatorio &consulta, const TContextoRelatorio &c)
{
    // The all-municipalities statement is used only when the definition has one and the context
    // asks for all; otherwise the single-municipality statement runs even in an all mode.
    const bool todos = !consulta.sqlTodos.isEmpty() && c.TodosMunicipios();
    PreparaConsulta(q, todos ? consulta.sqlTodos : consulta.sql, consulta, c);
    return todos;
}

void PreparaConsulta(QSqlQuery &q, const QString &sql, const ConsultaRelatorio &consulta,
                     const TContextoRelatorio &c)
{
    // Releases any result the shared query still holds from an earlier report before it is
    // prepared again.
    q.finish();
    if (!q.prepare(sql))
        throw OrbelError(q.lastError().text());
    // Only parameters the chosen statement actually names are bound. A parameter tied to no
    // context value (ValorContexto::Nenhum) binds its constant instead.
    for (const ParametroConsulta &p : consulta.parametros)
        if (nomeia(sql, p.nome))
            q.bindValue(u':' + p.nome,
                        p.valor == ValorContexto::Nenhum ? p.constante : ValorParaConsulta(c, p.valor));
}

QDate DataLimiteDoIndice(TdmPrincipal &dm, QChar indice)
{
    // Any index other than 'D' reads the provisional key; DataLimiteExigida is what restricts the
    // index to 'P' or 'D'.
    const QString chave =
        indice == u'D' ? QStringLiteral("DATALIMITE_DEFINITIVO") : QStringLiteral("DATALIMITE_PROVISORIO");
    const QString texto = dm.LeParametro(chave).trimmed();
    // A blank or whitespace-only parameter gives a null date, which callers treat as "not set".
    return texto.isEmpty() ? QDate() : Formatacao::leData(texto);
}

QDate DataLimiteExigida(TdmPrincipal &dm, QChar indice)
{
    // The index is checked before the date, so a missing index is reported even when no limit date
    // is set.
    if (indice != u'P' && indice != u'D')
        throw OrbelError(QStringLiteral("Favor informar o índice"));
    const QDate limite = DataLimiteDoIndice(dm, indice);
    if (limite.isNull())
        throw OrbelError(
            QStringLiteral("Favor inserir data limite na tela de configutrações de parametros."));
    return limite;
}

std::optional<QString> NomeDoMunicipio(TdmPrincipal &dm, const QString &codigo)
{
    const ClientDataSet &municipios = dm.cdsMunicipios;
    // Linear scan by string comparison of the code; the first matching row wins.
    for (int linha = 0; linha < municipios.recordCount(); ++linha)
        if (municipios.valor(linha, QStringLiteral("MUNIC_CODIGO")).toString() == codigo)
            return municipios.valor(linha, QStringLiteral("MUNIC_NOME")).toString();
    return std::nullopt;
}

void GeraRelatorio(const DefinicaoRelatorio &d, ExecucaoRelatorio &exec)
{
    const TContextoRelatorio &c = exec.contexto;
    QSqlQuery &q = exec.dm.SQLRel();
    LayoutRelatorio layout(d, c);
    if (exec.momento.isValid())
        layout.setDataHoraImpressao(exec.momento);

    std::unique_ptr<CursorConsulta> consulta;
    std::unique_ptr<CursorCamposDeclarados> declarados;
    bool aviso = false;
    // on every path: no notice left open, no transaction held behind the report
    struct Encerra {
        ExecucaoRelatorio &exec;
        LayoutRelatorio &layout;
        bool &aviso;
        ~Encerra()
        {
            if (aviso)
                exec.ui.aguarde(QString());
            layout.setCursor(nullptr);
            exec.dm.SQLRel().finish();
        }
    } encerra{exec, layout, aviso};

    // The prepared form decides which notice text is shown.
    const bool todos = PreparaConsulta(q, d.consulta, c);

    if (!d.aviso.isEmpty()) {
        exec.ui.aguarde(avisoDe(d, c, todos));
        aviso = true;
    }
    // Lets the notice paint before exec() blocks the interface.
    exec.ui.processaEventos();
    if (!q.exec())
        throw OrbelError(q.lastError().text());
    consulta = std::make_unique<CursorConsulta>(q);
    CursorRelatorio *cursor = consulta.get();
    // With declared fields, a CursorCamposDeclarados wraps the query cursor, and every later read
    // (layout, municipality, CSV) goes through the wrapper.
    if (!d.consulta.campos.isEmpty()) {
        declarados = std::make_unique<CursorCamposDeclarados>(*consulta, d.consulta.campos);
        cursor = declarados.get();
    }
    cursor->reinicia(); // the first row arrives under the notice
    if (aviso)
        exec.ui.aguarde(QString());
    // Cleared so the guard does not close an already closed notice.
    aviso = false;
    exec.ui.processaEventos();

    layout.setCursor(cursor);
    layout.setPrimeiraLinha(*cursor);
    // The header's municipality is read through valorSeguinte right after reinicia, before the
    // layout or the export reads any row.
    if (d.municipio.origem == MunicipioCabecalho::Origem::DaPrimeiraLinha)
        layout.setMunicipio(Formatacao::textoSimples(cursor->valorSeguinte(d.municipio.campo)));

    if (exec.geraArquivoExcel) {
        // The file name is the municipality code followed by the definition's file name: code "0"
        // (grouped mode) and "rel.csv" give "0rel.csv". Refusal can happen only when AvisaUsuario
        // is set, that is, for one municipality.
        if (ExportaCSV(exec.ui, *cursor, c.CodigoMunicipio + d.arquivo, c.AvisaUsuario, exec.dia).isEmpty())
            exec.recusada = true;
        return;
    }
    // Reached only for a single municipality without CSV; there is then no fallback when the
    // request carries no output.
    if (!exec.saida)
        throw OrbelError(
            QStringLiteral("Não há onde mostrar o relatório: escolha a exportação para arquivo."));
    if (exec.diretoImpressora)
        exec.saida->imprime(layout);
    else
        exec.saida->visualiza(layout);
}

ResultadoGeracao GeraRelatorios(TdmPrincipal &dm, UserInterface &ui, TContextoRelatorio &c,
                                const PedidoGeracao &p)
{
    // The limit date is checked before the municipality choice, so both problems report the index
    // first.
    const QDate limite = DataLimiteExigida(dm, p.indice);
    if (p.modo == ModoMunicipios::ApenasMunicipio && p.codigoMunicipio.isEmpty())
        throw OrbelError(QStringLiteral("Favor selecionar o município"));

    c.AnoBase = dm.LeParametro(QStringLiteral("ANOEXERCICIO"));
    c.Indice = p.indice;
    c.DataLimite = limite;
    c.Modo = p.modo;
    // Only the single-municipality mode lets ExportaCSV refuse or announce; the other modes rely
    // on the closing message below.
    c.AvisaUsuario = p.modo == ModoMunicipios::ApenasMunicipio;

    bool recusada = false;
    auto executa = [&](bool separados) {
        ExecucaoRelatorio exec{dm, ui, c};
        // The all-municipalities modes always write files. The printer is used only for one
        // municipality with CSV not chosen.
        exec.geraArquivoExcel = p.modo != ModoMunicipios::ApenasMunicipio || p.csv;
        exec.diretoImpressora = p.modo == ModoMunicipios::ApenasMunicipio && !p.csv && p.impressora;
        exec.saida = p.saida;
        exec.dia = p.dia;
        exec.momento = p.momento;
        ui.processaEventos();
        TabelaRelatorios::Operacao(p.item, separados)(exec);
        // A refusal in any run marks the whole generation as refused.
        recusada = recusada || exec.recusada;
    };

    switch (p.modo) {
    case ModoMunicipios::Agrupados:
        // Grouped mode runs under code "0", which also prefixes the file name.
        c.CodigoMunicipio = QStringLiteral("0");
        c.NomeMunicipio = QStringLiteral("Todos os Municípios");
        // When the report does not allow grouping, nothing runs, yet the closing message below is
        // still shown.
        if (TabelaRelatorios::PermiteAgrupados(p.item))
            executa(false);
        break;
    case ModoMunicipios::Separados: {
        ClientDataSet &municipios = dm.cdsMunicipios;
        for (int linha = 0; linha < municipios.recordCount(); ++linha) {
            c.CodigoMunicipio = municipios.valor(linha, QStringLiteral("MUNIC_CODIGO")).toString();
            c.NomeMunicipio = municipios.valor(linha, QStringLiteral("MUNIC_NOME")).toString();
            executa(true);
            if (p.item == TabelaRelatorios::Indices)
                break; // one file for every municipality
            ui.processaEventos();
        }
        break;
    }
    case ModoMunicipios::ApenasMunicipio:
        c.CodigoMunicipio = p.codigoMunicipio;
        c.NomeMunicipio = p.nomeMunicipio;
        executa(false);
        // Returns before the closing message; ExportaCSV or the output has already informed the
        // clerk.
        return recusada ? ResultadoGeracao::Recusada : ResultadoGeracao::Concluida;
    }

    QString pasta = QDir::toNativeSeparators(PastaRelatoriosDoDia(p.dia));
    // Drops the trailing separator so the message shows a plain folder path.
    pasta.chop(1);
    ui.informa(QStringLiteral("Finalização da Exportação"),
               QStringLiteral("Relatórios exportados com sucesso!\r\nArquivos salvos na pastas: ") + pasta);
    if (ui.pergunta(QStringLiteral("Confirme"), QStringLiteral("Abrir pasta com os Relatórios?")))
        ui.abrePasta(PastaRelatoriosDoDia(p.dia));
    return recusada ? ResultadoGeracao::Recusada : ResultadoGeracao::Concluida;
}
