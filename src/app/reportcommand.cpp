/*
 * Builds "report". The parser lambda checks the item against TabelaRelatorios and requires exactly
 * one municipality mode and at most one output. It fills a PedidoRelatorio whose mode and index
 * are kept as ints. ExecutaRelatorio picks the output object: SaidaPdf, SaidaJanela, or none for
 * CSV. It converts the request into a PedidoGeracao, looks up the municipality name and runs
 * GeraRelatorios. Only the PDF output needs a separate write once generation is over.
 */
#include "app/reportcommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/tdmprincipal.h"
#include "reports/configuracaorelatorios.h"
#include "reports/geracaorelatorio.h"
#include "reports/saidapdf.h"
#include "reports/tabelarelatorios.h"
#include "reports/widgets/saidajanela.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <cstdio>
#include <memory>

Subcomando SubcomandoRelatorio()
{
    Subcomando s;
    s.nome = QStringLiteral("report");
    s.resumo = QStringLiteral("gera um relatório de controle sem abrir janelas");
    s.descricao = QStringLiteral(
        "Gera um dos relatórios da janela de impressão, com as mesmas verificações, mensagens e\n"
        "arquivos: CSV na pasta do dia (Relatórios/aaaammdd), PDF com as páginas da visualização,\n"
        "ou a impressora padrão. Com todos os municípios os arquivos são sempre CSV.");
    s.opcoes = {
        {QStringLiteral("item"), QStringLiteral("número do relatório na lista da janela (0 a 16)"),
         QStringLiteral("N")},
        {QStringLiteral("municipality"), QStringLiteral("apenas o município de código CODIGO"),
         QStringLiteral("CODIGO")},
        {QStringLiteral("all-separate"), QStringLiteral("todos os municípios, um arquivo por município")},
        {QStringLiteral("all-grouped"),
         QStringLiteral("todos os municípios num arquivo (itens 10, 11, 15, 16)")},
        OpcaoIndice(),
        {QStringLiteral("csv"), QStringLiteral("exporta para arquivo CSV")},
        {QStringLiteral("pdf"), QStringLiteral("grava as páginas num arquivo PDF"),
         QStringLiteral("ARQUIVO")},
        {QStringLiteral("printer"), QStringLiteral("envia direto para a impressora padrão")}};
    s.aplicacao = Subcomando::Aplicacao::Desenho;
    s.executa = [](const QCommandLineParser &p) {
        PedidoRelatorio r;
        if (!p.isSet(QStringLiteral("item")))
            throw ErroDeUso(QStringLiteral("Informe o relatório com --item."));
        bool ok = false;
        r.item = p.value(QStringLiteral("item")).toInt(&ok);
        // TabelaRelatorios::Quantidade is an exclusive upper bound; the message names 0 to 16.
        if (!ok || r.item < 0 || r.item >= TabelaRelatorios::Quantidade)
            throw ErroDeUso(QStringLiteral("Item de relatório inválido: %1 (de 0 a 16)")
                                .arg(p.value(QStringLiteral("item"))));
        // The flags are counted as ints, so none or more than one mode is refused with the same
        // message.
        const int modos = int(p.isSet(QStringLiteral("municipality"))) +
                          int(p.isSet(QStringLiteral("all-separate"))) +
                          int(p.isSet(QStringLiteral("all-grouped")));
        if (modos != 1)
            throw ErroDeUso(
                QStringLiteral("Informe um, e só um, de --municipality, --all-separate e --all-grouped."));
        r.modo = p.isSet(QStringLiteral("municipality"))   ? ConfiguracaoRelatorios::ApenasMunicipio
                 : p.isSet(QStringLiteral("all-separate")) ? ConfiguracaoRelatorios::Separados
                                                           : ConfiguracaoRelatorios::Agrupados;
        r.municipio = p.value(QStringLiteral("municipality"));
        // Any index other than D maps to 0, the provisório index, in PedidoRelatorio's 0/1 form.
        r.indice = IndicePedido(p) == u'D' ? 1 : 0;
        // Zero outputs is allowed at this point because the mode decides later: for all
        // municipalities, no output flag means CSV.
        const int saidas = int(p.isSet(QStringLiteral("csv"))) + int(p.isSet(QStringLiteral("pdf"))) +
                           int(p.isSet(QStringLiteral("printer")));
        if (saidas > 1)
            throw ErroDeUso(QStringLiteral("Informe só uma saída: --csv, --pdf ou --printer."));
        // With no output flag the ternary falls through to Csv.
        r.saida = p.isSet(QStringLiteral("pdf"))       ? PedidoRelatorio::Pdf
                  : p.isSet(QStringLiteral("printer")) ? PedidoRelatorio::Impressora
                                                       : PedidoRelatorio::Csv;
        r.pdf = p.value(QStringLiteral("pdf"));
        if (r.modo == ConfiguracaoRelatorios::Agrupados && !TabelaRelatorios::PermiteAgrupados(r.item))
            throw ErroDeUso(QStringLiteral("--all-grouped só vale para os itens 10, 11, 15 e 16."));
        // With all municipalities, --pdf or --printer is refused, while an implicit or explicit
        // --csv passes.
        if (r.modo != ConfiguracaoRelatorios::ApenasMunicipio && r.saida != PedidoRelatorio::Csv)
            throw ErroDeUso(QStringLiteral(
                "Com todos os municípios os relatórios são sempre gravados em CSV: use --csv."));
        // Only a single municipality needs an output named explicitly.
        if (r.modo == ConfiguracaoRelatorios::ApenasMunicipio && saidas == 0)
            throw ErroDeUso(QStringLiteral("Informe a saída: --csv, --pdf ARQUIVO ou --printer."));
        return ExecutaRelatorio(r);
    };
    return s;
}

int ExecutaRelatorio(const PedidoRelatorio &p)
{
    return ExecutaComBanco(QString(), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &ui) {
        // For CSV, saida stays null and g.csv carries the choice to GeraRelatorios instead.
        std::unique_ptr<SaidaRelatorio> saida;
        // A typed pointer to the SaidaPdf is kept so its grava can be called after ownership moves
        // into the base-typed saida.
        SaidaPdf *pdf = nullptr;
        if (p.saida == PedidoRelatorio::Pdf) {
            auto s = std::make_unique<SaidaPdf>();
            pdf = s.get();
            saida = std::move(s);
        } else if (p.saida == PedidoRelatorio::Impressora) {
            saida = std::make_unique<SaidaJanela>(ui);
        }

        PedidoGeracao g;
        g.item = p.item;
        g.modo = ModoMunicipios(p.modo);
        // Turns the stored 0/1 back into the character the generation expects.
        g.indice = p.indice == 1 ? u'D' : u'P';
        g.csv = p.saida == PedidoRelatorio::Csv;
        g.impressora = p.saida == PedidoRelatorio::Impressora;
        g.saida = saida.get();
        // The municipality name is looked up first, so an unknown code ends with 1 before any
        // generation starts.
        if (g.modo == ModoMunicipios::ApenasMunicipio) {
            const std::optional<QString> nome = NomeDoMunicipio(dm, p.municipio);
            if (!nome) {
                EscreveLinha(
                    stderr,
                    QStringLiteral("O município %1 não existe na tabela de municípios.").arg(p.municipio));
                return 1;
            }
            g.codigoMunicipio = p.municipio;
            g.nomeMunicipio = *nome;
        }
        TContextoRelatorio contexto;
        // Only Recusada turns into exit status 1; every other result counts as done.
        if (GeraRelatorios(dm, ui, contexto, g) == ResultadoGeracao::Recusada)
            return 1; // the refusal was shown
        // pdf is set only for the PDF output, the one case that needs an explicit write after the
        // pages are generated.
        if (pdf) {
            pdf->grava(p.pdf);
            EscreveLinha(stdout, QStringLiteral("Relatório gravado em ") + p.pdf);
        }
        return 0;
    });
}
