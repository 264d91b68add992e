// Report benchmark on a state-size home, all seventeen items in one run: one municipality's report
// as a CSV file and as a PDF (the pages the preview would show), the contest dossier of that
// municipality, the "Agrupados" report of the items that have one, then the "Separados" walk of each
// item over every municipality; wall and processor seconds side by side, the peak memory after each
// phase. It also checks that the eight named indexes are active and shows which of them the
// statements' plans use.
//   bench_relatorios [--origem HOME] [--pasta DIR] [--municipio CODIGO] [--itens 0,9,11]
// --origem names a home that holds a captured state (its database is copied, never touched);
// without it a state of 50 municipalities of 4,000 taxpayers (half deliver) is generated and
// captured first. Targets: a single-municipality report under 2 s, the dossier and "Agrupados" under
// 10 s, a walk under 30 s.

#include "capture/capturaarquivos.h"
#include "data/fbconexao.h"
#include "data/tdmprincipal.h"
#include "homebenchmark.h"
#include "reports/configuracaorelatorios.h"
#include "reports/demonstrativosmunicipais.h"
#include "reports/dossie.h"
#include "reports/engine/pintarelatorio.h"
#include "reports/exportacsv.h"
#include "reports/listascontribuintes.h"
#include "reports/listasdeclaracoes.h"
#include "reports/listasvaf.h"
#include "reports/saidapdf.h"
#include "reports/tabelarelatorios.h"
#include "shell/diretorios.h"
#include "shell/scriptedui.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace
{

double picoMemoriaMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Processor seconds of this process so far (the server runs inside it).
double processador()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void falha(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toUtf8().constData());
    std::exit(1);
}

// A state of the generator, captured headless through the capture flow.
void preparaEstado(const QString &pasta, TdmPrincipal &dm, ScriptedUi &ui)
{
    const QString arquivos = pasta + QStringLiteral("/arquivos");
    QProcess g;
    g.start(QCoreApplication::applicationDirPath() + QStringLiteral("/gerador"),
            {"--out", arquivos, "--municipios", "50", "--contribuintes", "4000", "--entrega", "50", "--ano",
             "2023"});
    if (!g.waitForFinished(-1) || g.exitCode() != 0)
        falha(QStringLiteral("o gerador falhou: ") + QString::fromLocal8Bit(g.readAllStandardError()));
    CapturaArquivos c(dm, ui);
    c.abre();
    if (!c.Captura(CapturaArquivos::Ativos, arquivos + QStringLiteral("/AT0024.zip")) ||
        !c.Captura(CapturaArquivos::Retorno, arquivos + QStringLiteral("/RT0024.zip")))
        falha(QStringLiteral("a captura falhou: ") + ui.textos().join(QStringLiteral(" | ")));
    c.fecha();
}

// Each report's statement with its parameters marked "?", for the server to plan; the form for all
// municipalities too where there is one.
QList<std::pair<int, QString>> comandos()
{
    auto posicional = [](const QString &sql) {
        return QString(sql).replace(QRegularExpression(QStringLiteral(":[A-Z_]+")), "?");
    };
    QList<std::pair<int, QString>> r;
    auto ambas = [&](int item, const DefinicaoRelatorio &d) {
        r.append({item, posicional(d.consulta.sql)});
        if (!d.consulta.sqlTodos.isEmpty())
            r.append({item, posicional(d.consulta.sqlTodos)});
    };
    ambas(0, TForm_rel_aceitas());
    ambas(1, TForm_rel_ativos());
    ambas(2, TForm_rel_entregue_fora_prazo());
    ambas(3, TForm_rel_omissos());
    ambas(4, TForm_rel_omissos_nome());
    ambas(5, TForm_rel_recusadas());
    ambas(6, TForm_rel_recusadas_nome());
    ambas(7, TForm_rel_subst_recusadas());
    ambas(8, TForm_rel_VAF_CAE());
    ambas(9, DefinicaoIndices());
    r.append({9, posicional(SqlIndicesTodos())});
    ambas(10, TForm_rel_VAF());
    ambas(10, TForm_rel_VAF_2());
    ambas(10, TForm_rel_VAF_3());
    ambas(11, DefinicaoVAF_A_Credito_Externo());
    ambas(12, DefinicaoVAF_B_Espelho());
    ambas(13, DefinicaoVAF_B_Debito());
    ambas(14, DefinicaoVAF_C());
    ambas(15, TqrptDiferenca_VAF());
    ambas(16, TForm_rel_VAF_4());
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as it is measured, also into a file
    QGuiApplication app(argc, argv);
    QString origem, pasta, municipio;
    QList<int> itens;
    for (int item = 0; item < TabelaRelatorios::Quantidade; ++item)
        itens << item;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--origem"))
            origem = a[i + 1];
        else if (a[i] == QLatin1String("--pasta"))
            pasta = a[i + 1];
        else if (a[i] == QLatin1String("--municipio"))
            municipio = a[i + 1];
        else if (a[i] == QLatin1String("--itens")) {
            itens.clear();
            for (const QString &n : a[i + 1].split(u','))
                if (const int item = n.toInt(); item >= 0 && item < TabelaRelatorios::Quantidade)
                    itens << item;
        } else
            falha(QStringLiteral("opção desconhecida: ") + a[i]);
    }
    QTemporaryDir temporario;
    if (pasta.isEmpty())
        pasta = temporario.path();
    const QString home = pasta + QStringLiteral("/home");
    preparaHomeDeBenchmark(home, origem);

    ScriptedUi ui;
    TdmPrincipal dm(ui);
    dm.Inicia();
    if (origem.isEmpty())
        preparaEstado(pasta, dm, ui);
    // the generator's deliveries run from March to June of the year after the base year
    if (dm.LeParametro(QStringLiteral("DATALIMITE_PROVISORIO")).isEmpty())
        dm.GravaParametro(QStringLiteral("DATALIMITE_PROVISORIO"), QStringLiteral("31/03/2024"));
    if (dm.LeParametro(QStringLiteral("DATALIMITE_DEFINITIVO")).isEmpty())
        dm.GravaParametro(QStringLiteral("DATALIMITE_DEFINITIVO"), QStringLiteral("15/04/2024"));

    const EstadoBenchmark estado = descreveEstado(dm, municipio);
    municipio = estado.municipio;
    std::printf("Estado: %lld contribuintes ativos, %lld declarações, %d municípios; município %s\n\n",
                estado.ativos, estado.declaracoes, int(dm.cdsMunicipios.recordCount()),
                municipio.toUtf8().constData());

    TContextoRelatorio contexto;
    SaidaPdf saida;
    ConfiguracaoRelatorios config(dm, ui, &saida, contexto);
    config.cria();
    config.mostra();
    const QString pdf = pasta + QStringLiteral("/relatorio.pdf");
    bool dentro = true;

    // Wall and processor seconds of one generation, the day folder emptied before it, and the data rows
    // of the files it wrote.
    struct Medida {
        double s = 0, proc = 0;
        int arquivos = 0, linhas = 0;
    };
    auto mede = [&](const std::function<void()> &gera) {
        QDir(PastaRelatoriosDoDia()).removeRecursively();
        ui.limpa();
        Medida m;
        QElapsedTimer t;
        t.start();
        const double p0 = processador();
        gera();
        m.s = t.nsecsElapsed() / 1e9;
        m.proc = processador() - p0;
        const QDir dia(PastaRelatoriosDoDia());
        for (const QString &nome : dia.entryList(QDir::Files)) {
            QFile f(dia.filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                m.linhas += int(f.readAll().count('\n')) - 1;
            ++m.arquivos;
        }
        return m;
    };
    auto texto = [](int item) { return TabelaRelatorios::Textos()[item].left(40).toUtf8(); };
    auto meta = [&dentro](bool atingida) {
        dentro = dentro && atingida;
        return atingida ? "" : "  ACIMA DA META";
    };

    std::printf("\n%-4s %-40s %7s %7s %7s %7s %7s %5s\n", "Item", "Relatório (um município)", "CSV s",
                "proc s", "PDF s", "proc s", "linhas", "págs");
    for (int item : itens) {
        config.escolheRelatorio(item);
        config.escolheModo(ConfiguracaoRelatorios::ApenasMunicipio);
        config.escolheMunicipio(int(config.ListaCodigos().indexOf(municipio)));
        config.marcaGeraArquivoExcel(true);
        const Medida csv = mede([&] { config.gera(); });

        config.escolheModo(ConfiguracaoRelatorios::ApenasMunicipio);
        config.marcaGeraArquivoExcel(false);
        const int antes = int(saida.relatorios().size());
        const Medida doc = mede([&] {
            config.gera();
            // the pages of this item alone (item 10 gives three reports)
            QList<const PaginasRelatorio *> estes;
            for (int i = antes; i < saida.relatorios().size(); ++i)
                estes << &saida.relatorios()[i];
            GravaPdf(estes, pdf);
        });
        int paginas = 0;
        for (int i = antes; i < saida.relatorios().size(); ++i)
            paginas += saida.relatorios()[i].quantidade();
        std::printf("%-4d %-40s %7.2f %7.2f %7.2f %7.2f %7d %5d%s\n", item, texto(item).constData(), csv.s,
                    csv.proc, doc.s, doc.proc, csv.linhas, paginas, meta(csv.s < 2 && doc.s < 2));
        QFile::remove(pdf);
    }
    std::printf("Pico de memória após os relatórios de um município: %.0f MB\n\n", picoMemoriaMb());

    // the contest dossier of the same municipality: the index, VAF A and B statements, the largest
    // falls and the omitted and refused lists in one numbered file (target: under 10 s)
    {
        const QString dossie = pasta + QStringLiteral("/dossie.pdf");
        const Medida m = mede([&] { GeraDossie(dm, ui, municipio, u'P', dossie); });
        std::printf("Dossiê de contestação (um município): %.2f s, %.2f s de processador, %lld KB%s\n", m.s,
                    m.proc, QFileInfo(dossie).size() / 1024, meta(m.s < 10));
        QFile::remove(dossie);
        std::printf("Pico de memória após o dossiê: %.0f MB\n\n", picoMemoriaMb());
    }

    std::printf("%-4s %-40s %7s %7s %8s %8s\n", "Item", "Agrupados (um arquivo)", "s", "proc s", "arquivos",
                "linhas");
    for (int item : itens) {
        if (!TabelaRelatorios::PermiteAgrupados(item))
            continue;
        config.escolheRelatorio(item);
        config.escolheModo(ConfiguracaoRelatorios::Agrupados);
        const Medida m = mede([&] { config.gera(); });
        std::printf("%-4d %-40s %7.2f %7.2f %8d %8d%s\n", item, texto(item).constData(), m.s, m.proc,
                    m.arquivos, m.linhas, meta(m.s < 10));
    }
    std::printf("Pico de memória após os relatórios agrupados: %.0f MB\n\n", picoMemoriaMb());

    std::printf("%-4s %-40s %7s %7s %8s %8s\n", "Item", "Separados (todos os municípios)", "s", "proc s",
                "arquivos", "linhas");
    for (int item : itens) {
        config.escolheRelatorio(item);
        config.escolheModo(ConfiguracaoRelatorios::Separados);
        const Medida m = mede([&] { config.gera(); });
        std::printf("%-4d %-40s %7.2f %7.2f %8d %8d%s\n", item, texto(item).constData(), m.s, m.proc,
                    m.arquivos, m.linhas, meta(m.s < 30));
    }
    std::printf("Pico de memória após os relatórios de todos os municípios: %.0f MB\n\n", picoMemoriaMb());

    // plans: the statements of the reports and the state of the eight named indexes
    FbConexao fb;
    fb.conecta(BancoConfigurado(), QString::fromLatin1(TdmPrincipal::Usuario),
               QString::fromLatin1(TdmPrincipal::Senha));
    const QStringList nomeados{"IDX_ATIVOS_MUNIC_CODIGO",  "IDX_CNAEF",
                               "IDX_MUNIC_IE_NOME",        "DECLARACOES_IE",
                               "DECLARACOES_MUNIC_CODIGO", "DECLARACOES_EXERCICIO",
                               "IDX_VAF_MUDANCA_MUNIC_1",  "IDX_DEC_SIMEI_1"};
    QSet<QString> usados;
    for (const auto &[item, sql] : comandos()) {
        const QString plano = fb.plano(sql);
        std::printf("Item %d: %s\n", item, plano.simplified().toUtf8().constData());
        for (const QString &n : nomeados)
            if (plano.contains(QRegularExpression(QStringLiteral("\\b") + n + QStringLiteral("\\b"))))
                usados.insert(n);
    }
    fb.desconecta();
    QSqlQuery q(dm.MainConnection());
    std::printf("\nÍndices nomeados:\n");
    for (const QString &n : nomeados) {
        q.prepare(QStringLiteral(
            "SELECT COALESCE(RDB$INDEX_INACTIVE, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"));
        q.addBindValue(n);
        q.exec();
        const bool existe = q.next();
        const bool ativo = existe && q.value(0).toInt() == 0;
        std::printf("  %-26s %-8s %s\n", n.toUtf8().constData(), ativo ? "ativo" : "INATIVO",
                    usados.contains(n) ? "usado pelos relatórios" : "(não usado pelos relatórios)");
        dentro = dentro && ativo;
    }
    q.finish();
    std::printf("\n%s\n", dentro ? "Todas as metas atingidas." : "Há medidas acima da meta.");
    return dentro ? 0 : 1;
}
