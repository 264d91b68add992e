/*
 * Defines the `dossier` subcommand, which writes one municipality's contest dossier to a PDF
 * without opening windows. Parsing checks the municipality, the index letter and a non-blank
 * --pdf. ExecutaDossie then calls GeraDossie inside ExecutaComBanco and reports where the file
 * went. Because the subcommand asks for the Desenho application, the runner creates a
 * QGuiApplication, on the offscreen platform unless one is already chosen.
 */
#include "app/dossiercommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "reports/dossie.h"
#include "shell/scriptedui.h"

#include <QDir>

Subcomando SubcomandoDossie()
{
    Subcomando s;
    s.nome = QStringLiteral("dossier");
    s.resumo = QStringLiteral("gera o dossiê de contestação do índice de um município em PDF");
    s.descricao = QStringLiteral(
        "Gera num arquivo PDF o dossiê de contestação do índice de um município: uma capa com a\n"
        "composição do VAF, as contagens de contribuintes, as maiores quedas do VAF e os omissos e\n"
        "recusados que tiveram VAF no ano anterior; um sumário; e, como os relatórios os imprimem,\n"
        "o índice, os demonstrativos do VAF A e do VAF B, as maiores quedas do comparativo do VAF e\n"
        "as relações de omissos e de recusadas por inscrição estadual. As páginas são numeradas do\n"
        "começo ao fim do arquivo. O arquivo só é gravado inteiro.");
    s.opcoes = {OpcaoMunicipio(),
                OpcaoIndice(),
                {QStringLiteral("pdf"), QStringLiteral("arquivo PDF a gravar"), QStringLiteral("ARQUIVO")}};
    s.aplicacao = Subcomando::Aplicacao::Desenho;
    s.executa = [](const QCommandLineParser &p) {
        const QString municipio = MunicipioPedido(p);
        const QChar indice = IndicePedido(p);
        const QString pdf = p.value(QStringLiteral("pdf"));
        // Only a blank value is refused here. The path itself is passed on as typed, untrimmed, so
        // surrounding spaces stay part of the file name.
        if (pdf.trimmed().isEmpty())
            throw ErroDeUso(QStringLiteral("Informe o arquivo do dossiê com --pdf ARQUIVO."));
        return ExecutaDossie(municipio, indice, pdf);
    };
    return s;
}

int ExecutaDossie(const QString &municipio, QChar indice, const QString &pdf)
{
    // An empty operation name takes no writer's lock, and std::nullopt leaves the scripted UI with
    // no preset answer.
    return ExecutaComBanco(QString(), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &ui) {
        GeraDossie(dm, ui, municipio, indice, pdf);
        // The confirmation is printed only after GeraDossie returns. An exception skips it and
        // reaches ExecutaComBanco's handlers instead.
        EscreveLinha(stdout, QStringLiteral("Dossiê gravado em ") + QDir::toNativeSeparators(pdf));
        return 0;
    });
}
