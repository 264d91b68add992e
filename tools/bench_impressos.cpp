// Printout benchmark on a state-size home: for a declaration of each regime family it loads the
// declaration as the browser's print action does (every detail attached, one row), lays out the six
// items of the print dialog with the layouts the dialog would choose and writes them into one PDF,
// three times, printing the seconds of each step. Target: all six under 1 s.
//   bench_impressos --origem HOME [--pasta DIR]
// --origem names a home holding a captured state (its database is copied, never touched), such as
// the one `bench_relatorios --pasta DIR` leaves in DIR/home.

#include "data/tdmprincipal.h"
#include "homebenchmark.h"
#include "reports/engine/pintarelatorio.h"
#include "reports/impressos/impressaodeclaracao.h"
#include "shell/scriptedui.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

void falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString origem, pasta;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--origem"))
            origem = a[i + 1];
        else if (a[i] == QLatin1String("--pasta"))
            pasta = a[i + 1];
        else
            falha(QStringLiteral("opção desconhecida: ") + a[i]);
    }
    if (origem.isEmpty())
        falha(QStringLiteral("uso: bench_impressos --origem HOME [--pasta DIR]"));
    QTemporaryDir temporario;
    if (pasta.isEmpty())
        pasta = temporario.path();
    const QString home = pasta + QStringLiteral("/home");
    preparaHomeDeBenchmark(home, origem);

    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();

    QSqlQuery q(dm.MainConnection());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM DECLARACOES"));
    q.next();
    std::printf("%lld declarações\n", q.value(0).toLongLong());
    // the first declaration of each regime
    q.exec(QStringLiteral("SELECT MIN(DEC_ID), REG_CODIGO FROM DECLARACOES GROUP BY REG_CODIGO ORDER BY 2"));
    QList<std::pair<qint64, int>> escolhidas;
    while (q.next())
        escolhidas.append({q.value(0).toLongLong(), q.value(1).toString().toInt()});
    q.finish();

    double pior = 0;
    for (const auto &[id, regime] : escolhidas) {
        for (int vez = 1; vez <= 3; ++vez) {
            QElapsedTimer t;
            t.start();
            dm.cdsDeclaracoes.close();
            dm.cdsDeclaracoes.setCommandText(
                QStringLiteral("SELECT * FROM DECLARACOES WHERE DEC_ID = :DEC_ID"));
            dm.cdsDeclaracoes.setParametro(QStringLiteral("DEC_ID"), id);
            dm.LigaDetalhesDeclaracao();
            const double carga = t.nsecsElapsed() / 1e9;
            QList<PaginasRelatorio> paginas;
            int total = 0;
            // the six items, as the dialog leaves out the two that the regime does not have
            QList<int> seis{1, 2, 5, 6};
            if (TemEntradasSaidas(regime))
                seis << 3 << 4;
            for (Impresso i : EscolheImpressos(seis, regime)) {
                paginas << MontaImpresso(i, dm, QDateTime::currentDateTime());
                total += paginas.last().quantidade();
            }
            const double montagem = t.nsecsElapsed() / 1e9 - carga;
            QList<const PaginasRelatorio *> todas;
            for (const PaginasRelatorio &p : paginas)
                todas << &p;
            GravaPdf(todas, pasta + QStringLiteral("/declaracao_%1.pdf").arg(id));
            const double tudo = t.nsecsElapsed() / 1e9;
            pior = std::max(pior, tudo);
            std::printf("DEC_ID %lld regime %02d, vez %d: carga %.3f s, %lld impressos em %d páginas %.3f s, "
                        "com o PDF %.3f s\n",
                        id, regime, vez, carga, qint64(paginas.size()), total, montagem, tudo);
            dm.DesligaDetalhesDeclaracao();
        }
    }
    std::printf("pior: %.3f s (alvo: abaixo de 1 s)\n", pior);
    return pior < 1 ? 0 : 1;
}
