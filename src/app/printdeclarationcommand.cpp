/*
 * Builds "print-declaration". The parser lambda turns --dec-id, --items and exactly one of --pdf
 * or --printer into a PedidoImpressaoDeclaracao. ExecutaImpressaoDeclaracao loads the declaration
 * through ImpressaoDeclaracao and requires that its regime be known. It drops the entries and
 * exits items when TemEntradasSaidas rejects that regime, then hands the printouts to one of two
 * SaidaImpressos sinks. ParaPdf collects every page set and writes one PDF after printing, while
 * ParaImpressora sends each printout straight to ImprimeRelatorio.
 */
#include "app/printdeclarationcommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/tdmprincipal.h"
#include "reports/engine/pintarelatorio.h"
#include "reports/engine/widgets/visualizarelatorio.h"
#include "reports/impressos/impressaodeclaracao.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <QDir>

namespace
{

// "1,2,6" into the items; a usage error for anything but digits 1 to 6.
QList<int> leItens(const QString &lista)
{
    // Empty parts are not skipped, so "1,,2" produces an empty part that fails toInt and refuses
    // the whole list. Duplicates such as "1,1" are kept as given.
    QList<int> itens;
    for (const QString &parte : lista.split(u',')) {
        bool ok = false;
        const int item = parte.trimmed().toInt(&ok);
        // ItensImpressao::Quantidade is the upper bound; the message text names 1 to 6 to match
        // the dialog.
        if (!ok || item < 1 || item > ItensImpressao::Quantidade)
            throw ErroDeUso(QStringLiteral("Item inválido em --items: \"%1\". Use os números de 1 a 6 "
                                           "separados por vírgula (por exemplo 1,2,6).")
                                .arg(parte.trimmed()));
        itens << item;
    }
    return itens;
}

// Every printout kept in order, for one PDF file in which each starts on a new page.
struct ParaPdf : SaidaImpressos {
    // Appending stores a copy of each PaginasRelatorio, in the order the printouts arrive.
    QList<PaginasRelatorio> relatorios;
    // Preview and print both only collect, since the command line has no preview window and every
    // printout must end up in the same file.
    void visualiza(const PaginasRelatorio &p) override { relatorios << p; }
    void imprime(const PaginasRelatorio &p) override { relatorios << p; }
    void grava(const QString &arquivo) const
    {
        // These pointers point into relatorios itself; grava is const, so the list is not changed
        // while GravaPdf uses them.
        QList<const PaginasRelatorio *> todos;
        for (const PaginasRelatorio &p : relatorios)
            todos << &p;
        GravaPdf(todos, arquivo);
    }
};

struct ParaImpressora : SaidaImpressos {
    // Preview and print both go straight to the printer, one ImprimeRelatorio call per printout.
    void visualiza(const PaginasRelatorio &p) override { ImprimeRelatorio(p); }
    void imprime(const PaginasRelatorio &p) override { ImprimeRelatorio(p); }
};

} // namespace

Subcomando SubcomandoImprimeDeclaracao()
{
    Subcomando s;
    s.nome = QStringLiteral("print-declaration");
    s.resumo = QStringLiteral("imprime uma declaração nos impressos da janela de declarações");
    s.descricao = QStringLiteral(
        "Gera os impressos de uma declaração como o botão \"Relatórios\" da janela de declarações,\n"
        "com a mesma escolha de modelo pelo regime de recolhimento: todos num arquivo PDF, cada um\n"
        "começando numa página nova, ou na impressora padrão. Os itens são os da janela:\n"
        "1 VAF / Exclusões, 2 Damef - Resumo, 3 Damef - Entradas, 4 Damef - Saídas,\n"
        "5 VAF - Detalhamentos, 6 Histórico de entregas; os itens 3 e 4 só existem para regime\n"
        "até 3. As escolhas guardadas pela janela não mudam.");
    s.opcoes = {
        {QStringLiteral("dec-id"), QStringLiteral("número da declaração (DEC_ID)"), QStringLiteral("N")},
        {QStringLiteral("items"), QStringLiteral("itens a imprimir, de 1 a 6, separados por vírgula"),
         QStringLiteral("LISTA")},
        {QStringLiteral("pdf"), QStringLiteral("grava os impressos num arquivo PDF"),
         QStringLiteral("ARQUIVO")},
        {QStringLiteral("printer"), QStringLiteral("envia direto para a impressora padrão")}};
    s.aplicacao = Subcomando::Aplicacao::Desenho;
    s.executa = [](const QCommandLineParser &p) {
        PedidoImpressaoDeclaracao r;
        if (!p.isSet(QStringLiteral("dec-id")))
            throw ErroDeUso(QStringLiteral("Informe a declaração com --dec-id N."));
        bool ok = false;
        // A negative or unknown number passes this check and is caught later, when carrega finds
        // no declaration.
        r.decId = p.value(QStringLiteral("dec-id")).trimmed().toLongLong(&ok);
        if (!ok)
            throw ErroDeUso(
                QStringLiteral("Número de declaração inválido: \"%1\" (--dec-id espera um número).")
                    .arg(p.value(QStringLiteral("dec-id"))));
        // Missing and blank values are caught here, so they get the hint with an example instead
        // of leItens's "Item inválido" message.
        if (!p.isSet(QStringLiteral("items")) || p.value(QStringLiteral("items")).trimmed().isEmpty())
            throw ErroDeUso(QStringLiteral("Informe os itens a imprimir com --items (por exemplo 1,2,6)."));
        r.itens = leItens(p.value(QStringLiteral("items")));
        const bool pdf = p.isSet(QStringLiteral("pdf"));
        const bool impressora = p.isSet(QStringLiteral("printer"));
        // As in the panel command, equal flags mean both or neither output was given.
        if (pdf == impressora)
            throw ErroDeUso(pdf ? QStringLiteral("Informe só uma saída: --pdf ARQUIVO ou --printer.")
                                : QStringLiteral("Informe a saída: --pdf ARQUIVO ou --printer."));
        r.pdf = p.value(QStringLiteral("pdf"));
        if (pdf && r.pdf.trimmed().isEmpty())
            throw ErroDeUso(QStringLiteral("Informe o nome do arquivo PDF em --pdf."));
        return ExecutaImpressaoDeclaracao(r);
    };
    return s;
}

int ExecutaImpressaoDeclaracao(const PedidoImpressaoDeclaracao &pedido)
{
    return ExecutaComBanco(QString(), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &) {
        ImpressaoDeclaracao impressao(dm);
        if (!impressao.carrega(pedido.decId)) {
            EscreveLinha(stderr, QStringLiteral("A declaração %1 não existe.").arg(pedido.decId));
            return 1;
        }
        // Without a regime no printout model can be chosen; the notice text has its CRLF line ends
        // turned into LF for the console.
        const std::optional<int> regime = impressao.regime();
        if (!regime) {
            EscreveLinha(stderr,
                         impressao.avisoRegime().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            return 1;
        }
        QList<int> itens = pedido.itens;
        // For example, a regime 4 declaration asked for "1,3,4" loses items 3 and 4 with one
        // warning each and prints only item 1. Asked for "3,4", it is left with nothing and ends
        // with 1.
        if (!TemEntradasSaidas(*regime)) {
            for (int item : {int(ItensImpressao::Entradas), int(ItensImpressao::Saidas)})
                if (itens.removeAll(item) > 0)
                    EscreveLinha(stderr, QStringLiteral("Aviso: o item %1 (%2) só existe para regime de "
                                                        "recolhimento até 3; a declaração tem regime %3 e "
                                                        "ele foi deixado de fora.")
                                             .arg(item)
                                             .arg(ItensImpressao::Legenda(item))
                                             .arg(*regime));
            if (itens.isEmpty()) {
                EscreveLinha(stderr, QStringLiteral("Nenhum dos itens pedidos existe para esta declaração; "
                                                    "nada foi impresso."));
                return 1;
            }
        }
        if (pedido.pdf.isEmpty()) {
            ParaImpressora impressora;
            impressao.imprime(itens, true, impressora);
            EscreveLinha(stdout, QStringLiteral("Impressos enviados para a impressora padrão."));
        } else {
            ParaPdf pdf;
            impressao.imprime(itens, true, pdf);
            impressao.solta();
            // The file is written only after every item has been collected, so all printouts land
            // in one PDF, each on new pages.
            pdf.grava(pedido.pdf);
            EscreveLinha(stdout,
                         QStringLiteral("Impressos gravados em ") + QDir::toNativeSeparators(pedido.pdf));
        }
        return 0;
    });
}
