// VAF panel benchmark on a captured state: the panel of one municipality for each index type, the
// first time (a cold cache) and again, then the falls the letters ask for and the CSV file; wall
// and processor seconds side by side. Target: the panel under 1 s.
//   bench_painel --origem HOME [--municipio CODIGO] [--vezes N]
// HOME holds a captured state (its database is copied, never touched), such as the home that
// `bench_relatorios --pasta DIR` leaves in DIR/home. Without --municipio, the municipality with the
// most declarations.

#include "data/tdmprincipal.h"
#include "homebenchmark.h"
#include "reports/painelvaf.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

namespace
{

void falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
    std::exit(1);
}

struct Medida {
    double s = 0, proc = 0;
};

Medida mede(const std::function<void()> &faz)
{
    QElapsedTimer t;
    t.start();
    const std::clock_t c0 = std::clock();
    faz();
    return {t.nsecsElapsed() / 1e9, double(std::clock() - c0) / CLOCKS_PER_SEC};
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    QString origem, municipio;
    int vezes = 3;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--origem"))
            origem = a[i + 1];
        else if (a[i] == QLatin1String("--municipio"))
            municipio = a[i + 1];
        else if (a[i] == QLatin1String("--vezes"))
            vezes = std::max(1, a[i + 1].toInt());
        else
            falha(QStringLiteral("opção desconhecida: ") + a[i]);
    }
    if (origem.isEmpty())
        falha(QStringLiteral("uso: bench_painel --origem HOME [--municipio CODIGO] [--vezes N]"));

    QTemporaryDir pasta;
    preparaHomeDeBenchmark(pasta.path() + QStringLiteral("/home"), origem);
    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    // the limit dates of the generator's deliveries, when the home has none
    if (dm.LeParametro(QStringLiteral("DATALIMITE_PROVISORIO")).isEmpty())
        dm.GravaParametro(QStringLiteral("DATALIMITE_PROVISORIO"), QStringLiteral("31/03/2024"));
    if (dm.LeParametro(QStringLiteral("DATALIMITE_DEFINITIVO")).isEmpty())
        dm.GravaParametro(QStringLiteral("DATALIMITE_DEFINITIVO"), QStringLiteral("15/04/2024"));
    const EstadoBenchmark estado = descreveEstado(dm, municipio);
    municipio = estado.municipio;
    std::printf("Estado: %lld contribuintes ativos, %lld declarações; município %s\n\n", estado.ativos,
                estado.declaracoes, municipio.toUtf8().constData());

    bool dentro = true;
    try {
        std::printf("%-34s %7s %7s\n", "Medida", "s", "proc s");
        for (const QChar indice : {u'P', u'D'})
            for (int vez = 1; vez <= vezes; ++vez) {
                PainelVaf p;
                const Medida m = mede([&] { p = CalculaPainelVaf(dm, municipio, indice); });
                dentro = dentro && m.s < 1;
                std::printf("Painel %c, vez %d%-19s %7.2f %7.2f%s\n", char(indice.unicode()), vez, "", m.s,
                            m.proc, m.s < 1 ? "" : "  ACIMA DA META");
                if (vez == 1)
                    std::printf("  ativos %d, aceitas %d, recusadas %d, omissos %d, atrasadas %d; "
                                "%lld maiores VAF, %lld quedas; índice %s\n",
                                p.contagens.ativos, p.contagens.aceitas, p.contagens.recusadas,
                                p.contagens.omissos, p.contagens.atrasadas, qint64(p.maioresVaf.size()),
                                qint64(p.maioresQuedas.size()),
                                p.composicao.temIndice ? "entregue" : "não entregue");
                if (indice == u'P' && vez == vezes) {
                    const Medida csv =
                        mede([&] { GravaCsvPainel(p, pasta.path() + QStringLiteral("/painel.csv")); });
                    std::printf("%-34s %7.2f %7.2f\n", "CSV do painel", csv.s, csv.proc);
                }
            }
        QList<LinhaPainel> quedas;
        const Medida m = mede([&] { quedas = MaioresQuedasVaf(dm, municipio, 500); });
        std::printf("%-34s %7.2f %7.2f  (%lld linhas)\n", "500 maiores quedas", m.s, m.proc,
                    qint64(quedas.size()));
    } catch (const OrbelError &e) {
        falha(e.message());
    }
    std::printf("\n%s\n", dentro ? "Meta atingida: painel abaixo de 1 s." : "Painel acima da meta de 1 s.");
    return dentro ? 0 : 1;
}
