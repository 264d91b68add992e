/*
 * Defines the `letters` subcommand, which writes one municipality's letters to a PDF and,
 * optionally, the recipients to a CSV. The help text lists the template fields from CamposCarta,
 * wrapped into lines of about 80 characters. The parse step fills a PedidoCartas, checking each
 * option in turn. Any bad or conflicting value raises ErroDeUso, which the runner turns into exit
 * status 2. ExecutaCartas then calls GeraCartas inside ExecutaComBanco with no writer's lock and
 * prints the letter count and the files written. Like `dossier`, it runs under the Desenho
 * application.
 */
#include "app/letterscommand.h"

#include "app/execucaocomando.h"
#include "app/subcomando.h"

#include "data/tdmprincipal.h"
#include "shell/formatacao.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <QDir>
#include <QFileInfo>

Subcomando SubcomandoCartas()
{
    Subcomando s;
    s.nome = QStringLiteral("letters");
    s.resumo = QStringLiteral("gera as cartas aos contribuintes omissos, recusados ou com queda do VAF");
    // the field names a few to a line, as the rest of the help is laid out
    QStringList campos;
    QString linha;
    for (const QString &c : CamposCarta()) {
        // The test runs before a field is added, so a line is closed when the next field would
        // push it past 80 characters. Each field adds its size plus three for the braces and
        // space, so a line can end slightly past 80: a 78-character line plus a 2-letter field is
        // not closed and grows to 83. A first field longer than 80 pushes an empty line.
        if (linha.size() + c.size() > 80) {
            campos << linha.trimmed();
            linha.clear();
        }
        linha += u'{' + c + QStringLiteral("} ");
    }
    // The last, partly filled line is pushed after the loop; with no fields at all this adds one
    // empty line.
    campos << linha.trimmed();
    // %1 takes the field lines joined by a newline and two spaces, matching the indentation of the
    // %1 line in the text.
    s.descricao =
        QStringLiteral(
            "Gera, para um município, uma carta por contribuinte pedindo a entrega ou a retificação\n"
            "da declaração, num arquivo PDF com uma carta por página:\n"
            "  omitted  os omissos (os da relação de omissos por inscrição estadual);\n"
            "  refused  as declarações recusadas sem declaração aceita (a carta cita a última\n"
            "           entrega recusada e os seus motivos);\n"
            "  falls    as maiores quedas do VAF em relação ao ano anterior (--top, 20 por padrão).\n"
            "O texto vem do modelo Cartas.txt da pasta do programa, que o funcionário pode alterar\n"
            "(Windows-1252 ou UTF-8); ele é criado com o texto padrão quando não existe. O modelo tem\n"
            "uma seção por tipo, [OMISSOS], [RECUSADOS] e [QUEDAS]; cada linha é uma linha ou um\n"
            "parágrafo da carta (^ no início centraliza em negrito, > alinha à direita, # é comentário)\n"
            "e os campos entre chaves são trocados pelos dados de cada contribuinte:\n"
            "  %1\n"
            "A data de resposta ({DATA_RESPOSTA}) é a de --reply-date, ou daqui a 15 dias.\n"
            "--csv grava também os destinatários, para mala direta, num arquivo CSV (Windows-1252,\n"
            "separado por \";\", uma coluna por campo) com o nome do PDF e a extensão .csv;\n"
            "--csv-file escolhe outro nome. Nada é gravado quando o modelo tem um campo desconhecido\n"
            "ou não há destinatários.")
            .arg(campos.join(QStringLiteral("\n  ")));
    s.opcoes = {OpcaoMunicipio(),
                {QStringLiteral("kind"),
                 QStringLiteral("destinatários: omitted (omissos), refused (recusados) ou falls "
                                "(maiores quedas do VAF)"),
                 QStringLiteral("TIPO")},
                {QStringLiteral("top"), QStringLiteral("quantas das maiores quedas (falls; padrão 20)"),
                 QStringLiteral("N"), QStringLiteral("20")},
                OpcaoIndice(QStringLiteral("índice provisório (P, o padrão) ou definitivo (D), para o "
                                           "campo {INDICE}")),
                {QStringLiteral("reply-date"),
                 QStringLiteral("data até a qual responder (padrão: daqui a 15 dias)"),
                 QStringLiteral("DD/MM/AAAA")},
                {QStringLiteral("pdf"), QStringLiteral("arquivo PDF das cartas"), QStringLiteral("ARQUIVO")},
                {QStringLiteral("csv"),
                 QStringLiteral("grava também os destinatários em CSV, ao lado do PDF (.csv)")},
                {QStringLiteral("csv-file"), QStringLiteral("grava os destinatários no arquivo CSV indicado"),
                 QStringLiteral("ARQUIVO")}};
    s.aplicacao = Subcomando::Aplicacao::Desenho;
    s.executa = [](const QCommandLineParser &p) {
        PedidoCartas r;
        r.codigoMunicipio = MunicipioPedido(p);
        // The kind is trimmed and lower-cased, so `--kind " Falls"` reads as falls. With no --kind
        // the value is empty, and the message asks for the option instead of calling the value
        // invalid.
        const QString tipo = p.value(QStringLiteral("kind")).trimmed().toLower();
        if (tipo == QLatin1String("omitted"))
            r.tipo = TipoCarta::Omissos;
        else if (tipo == QLatin1String("refused"))
            r.tipo = TipoCarta::Recusados;
        else if (tipo == QLatin1String("falls"))
            r.tipo = TipoCarta::Quedas;
        else
            throw ErroDeUso(
                p.isSet(QStringLiteral("kind"))
                    ? QStringLiteral("Tipo de carta inválido: %1 (omitted, refused ou falls).")
                          .arg(p.value(QStringLiteral("kind")))
                    : QStringLiteral("Informe o tipo de carta com --kind omitted, refused ou falls."));
        bool ok = false;
        // --top has a default of 20, so this parse and range check run even when the option is
        // absent. `--top 0` and `--top x` both fail it.
        r.maximo = p.value(QStringLiteral("top")).trimmed().toInt(&ok);
        if (!ok || r.maximo < 1)
            throw ErroDeUso(QStringLiteral("Número inválido em --top: %1 (um número a partir de 1).")
                                .arg(p.value(QStringLiteral("top"))));
        // isSet tells whether the user actually typed --top, because the value always carries the
        // default. Even `--top 20` with another kind is refused.
        if (p.isSet(QStringLiteral("top")) && r.tipo != TipoCarta::Quedas)
            throw ErroDeUso(QStringLiteral("--top só vale para --kind falls."));
        // --index has its own help text here but the same P default, so {INDICE} uses the
        // provisional index unless D is given.
        r.indice = IndicePedido(p);
        // Without --reply-date, dataResposta is not set here.
        if (p.isSet(QStringLiteral("reply-date"))) {
            try {
                // leData reports a bad date as OrbelError. It is rethrown as a usage error so the
                // exit status is 2 and the message names the option.
                r.dataResposta = Formatacao::leData(p.value(QStringLiteral("reply-date")).trimmed());
            } catch (const OrbelError &) {
                throw ErroDeUso(QStringLiteral("Data inválida em --reply-date: %1 (use DD/MM/AAAA).")
                                    .arg(p.value(QStringLiteral("reply-date"))));
            }
            // a letter asking for an answer by a day already gone is a date mistyped
            if (r.dataResposta < QDate::currentDate())
                throw ErroDeUso(QStringLiteral("A data de resposta %1 já passou: informe em --reply-date uma "
                                               "data a partir de hoje.")
                                    .arg(Formatacao::data(r.dataResposta)));
        }
        // Unlike --pdf in `dossier`, the path is stored trimmed.
        r.arquivoPdf = p.value(QStringLiteral("pdf")).trimmed();
        if (r.arquivoPdf.isEmpty())
            throw ErroDeUso(QStringLiteral("Informe o arquivo PDF das cartas com --pdf ARQUIVO."));
        // --csv and --csv-file exclude each other. With neither, arquivoCsv stays empty and
        // ExecutaCartas prints no CSV line.
        if (p.isSet(QStringLiteral("csv")) && p.isSet(QStringLiteral("csv-file")))
            throw ErroDeUso(QStringLiteral("Informe só um de --csv e --csv-file."));
        if (p.isSet(QStringLiteral("csv"))) {
            // completeBaseName drops only the last suffix, so `cartas.final.pdf` gives
            // `cartas.final.csv` in the PDF's folder.
            const QFileInfo pdf(r.arquivoPdf);
            r.arquivoCsv = pdf.dir().filePath(pdf.completeBaseName() + QStringLiteral(".csv"));
        } else if (p.isSet(QStringLiteral("csv-file"))) {
            r.arquivoCsv = p.value(QStringLiteral("csv-file")).trimmed();
            if (r.arquivoCsv.isEmpty())
                throw ErroDeUso(QStringLiteral("Informe o nome do arquivo CSV em --csv-file."));
        }
        // Both paths are compared in absolute form, so `--pdf a.pdf --csv-file ./a.pdf` is caught.
        // With --csv the clash happens only when the PDF name already ends in .csv: `--pdf x.csv
        // --csv` gives x.csv for both.
        if (!r.arquivoCsv.isEmpty() &&
            QFileInfo(r.arquivoCsv).absoluteFilePath() == QFileInfo(r.arquivoPdf).absoluteFilePath())
            throw ErroDeUso(QStringLiteral("O arquivo CSV não pode ser o próprio PDF."));
        return ExecutaCartas(r);
    };
    return s;
}

int ExecutaCartas(const PedidoCartas &pedido)
{
    // No writer's lock is taken and the scripted UI gets no preset answer.
    return ExecutaComBanco(QString(), std::nullopt, [&](TdmPrincipal &dm, ScriptedUi &ui) {
        const ResultadoCartas r = GeraCartas(dm, ui, pedido);
        // Both lines are printed only after GeraCartas returns; an exception skips them and is
        // handled by ExecutaComBanco.
        EscreveLinha(stdout, QStringLiteral("%1 carta(s) gravada(s) em %2")
                                 .arg(r.cartas)
                                 .arg(QDir::toNativeSeparators(pedido.arquivoPdf)));
        if (!pedido.arquivoCsv.isEmpty())
            EscreveLinha(stdout, QStringLiteral("Destinatários gravados em ") +
                                     QDir::toNativeSeparators(pedido.arquivoCsv));
        return 0;
    });
}
