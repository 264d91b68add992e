/*
 * Builds the "panel" subcommand: its options and help text, plus a parser lambda that turns the
 * command line into a PedidoPainel. ExecutaPainel then opens the database through ExecutaComBanco
 * and computes the VAF panel for one municipality and index with CalculaPainelVaf. It writes the
 * panel either as a PNG figure or as a CSV file. The lambda makes sure exactly one output with a
 * non-blank file name was given before any database work starts, and ExecutaPainel relies on that.
 */
#include "app/panelcommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "reports/painelvaf.h"
#include "reports/widgets/visaopainelvaf.h"
#include "shell/scriptedui.h"

#include <QDir>

Subcomando SubcomandoPainel()
{
    Subcomando s;
    s.nome = QStringLiteral("panel");
    s.resumo = QStringLiteral("grava o painel do VAF de um município como figura ou CSV");
    s.descricao = QStringLiteral(
        "Grava o painel do VAF da janela de impressão para um município e um índice: a composição\n"
        "do VAF com o índice, os vinte maiores VAF, as vinte maiores quedas em relação ao ano\n"
        "anterior e as contagens de ativos, aceitas, recusadas, omissos e fora do prazo. Como\n"
        "figura PNG, igual à da janela, ou como arquivo CSV para o Excel. Nada é alterado no banco.");
    s.opcoes = {
        OpcaoMunicipio(),
        OpcaoIndice(),
        {QStringLiteral("png"), QStringLiteral("grava o painel como figura PNG"), QStringLiteral("ARQUIVO")},
        {QStringLiteral("csv"), QStringLiteral("grava os números do painel em CSV"),
         QStringLiteral("ARQUIVO")}};
    s.aplicacao = Subcomando::Aplicacao::Widgets; // the chart is drawn by Qt Charts
    s.executa = [](const QCommandLineParser &p) {
        PedidoPainel r;
        r.municipio = MunicipioPedido(p);
        r.indice = IndicePedido(p);
        const bool png = p.isSet(QStringLiteral("png")), csv = p.isSet(QStringLiteral("csv"));
        // Equal flags mean both or neither were given, so one test covers both mistakes and the
        // ternary picks the message: both set gets "só uma saída", none set gets "Informe a
        // saída".
        if (png == csv)
            throw ErroDeUso(png ? QStringLiteral("Informe só uma saída: --png ARQUIVO ou --csv ARQUIVO.")
                                : QStringLiteral("Informe a saída: --png ARQUIVO ou --csv ARQUIVO."));
        r.png = p.value(QStringLiteral("png")).trimmed();
        r.csv = p.value(QStringLiteral("csv")).trimmed();
        // An option that was not given yields an empty value, so only the chosen one is checked;
        // for example `--png "  "` trims to empty and is refused here.
        if ((png ? r.png : r.csv).isEmpty())
            throw ErroDeUso(QStringLiteral("Informe o nome do arquivo em --%1.")
                                .arg(png ? QStringLiteral("png") : QStringLiteral("csv")));
        return ExecutaPainel(r);
    };
    return s;
}

int ExecutaPainel(const PedidoPainel &pedido)
{
    return ExecutaComBanco(QString(), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &) {
        const PainelVaf painel = CalculaPainelVaf(dm, pedido.municipio, pedido.indice);
        // The parser leaves exactly one of the two names non-empty, so an empty png means the CSV
        // was asked for.
        const QString arquivo = pedido.png.isEmpty() ? pedido.csv : pedido.png;
        if (pedido.png.isEmpty())
            GravaCsvPainel(painel, arquivo);
        else
            GravaPngPainel(painel, arquivo);
        // The message uses the name and code held by the computed panel, and native separators so
        // the path reads as the platform writes it.
        EscreveLinha(stdout, QStringLiteral("Painel do VAF de %1 (%2) gravado em %3")
                                 .arg(painel.nomeMunicipio, painel.codigoMunicipio,
                                      QDir::toNativeSeparators(arquivo)));
        return 0;
    });
}
