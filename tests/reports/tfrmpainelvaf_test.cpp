/*
 * Tests the VAF panel window, the report window's button that opens it, the letters dialog, the
 * declarations browser started on one taxpayer, and the command-line "panel" command. The Painel
 * fixture builds the window from the fixed sample in Exemplo and installs two recorders: a static
 * opening hook that collects the registration of each declaration a row opens, and an output that
 * counts previews. Tests drive widgets with clicks and keys, then check what was recorded, the
 * files left in a temporary folder and the messages kept by the scripted UI. The command test runs
 * the program as a separate process and reads its exit status, output and errors.
 */
#include "browse/widgets/frmdeclaracoes.h"
#include "reports/layoutrelatorio.h"
#include "reports/widgets/tdlgcartas.h"
#include "reports/widgets/tfrmconfig.h"
#include "reports/widgets/tfrmpainelvaf.h"
#include "reports/widgets/visaopainelvaf.h"
#include "support/executaorbel.h"
#include "support/relatoriosteste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// Report output that only counts previews and drops prints, so a test can tell whether a click
// produced a report.
struct SaidaGuardada : SaidaRelatorio {
    int visualizados = 0;
    void visualiza(LayoutRelatorio &) override { ++visualizados; }
    void imprime(LayoutRelatorio &) override {}
};

// A panel of the hand-made home's municipality 001, its lists naming declarations that exist.
PainelVaf Exemplo()
{
    PainelVaf p;
    p.codigoMunicipio = QStringLiteral("001");
    p.nomeMunicipio = QStringLiteral("MUNICÍPIO DE TESTE");
    p.anoBase = QStringLiteral("2023");
    p.dataLimite = QDate(2024, 3, 15);
    // The sixth value equals 1234567.5 + 2000 + 30000 - 4500 - 600.
    p.composicao = {1234567.5, 2000, 30000, 4500, -600, 1261467.5, 0.0123456, true};
    for (int i = 0; i < 20; ++i) {
        // Registrations cycle through seven values, padded to two digits: row i ends in i % 7 + 1,
        // so row 2 gives "0010000003" and row 4 gives "0010000005", which the row tests below
        // expect.
        const QString ie = QStringLiteral("00100000%1").arg(i % 7 + 1, 2, 10, QLatin1Char('0'));
        p.maioresVaf << LinhaPainel{ie, QStringLiteral("CONTRIBUINTE %1").arg(i), 1000000.0 - i, 0, 0};
        // The last amount is the first minus the second, e.g. row 0 has 10, 5000 and -4990.
        p.maioresQuedas << LinhaPainel{ie, QStringLiteral("QUEDA %1").arg(i), 10, 5000.0 + i,
                                       10 - 5000.0 - i};
    }
    p.contagens = {12, 7, 2, 3, 1};
    return p;
}

// Members are destroyed in reverse order, so the window goes before the output and the list it
// writes into.
struct Painel : RelatoriosTeste {
    SaidaGuardada saida;
    QStringList abertas;
    std::unique_ptr<TfrmPainelVaf> w;
    QTemporaryDir pasta;
    Painel()
    {
        // The hook is static and captures this fixture, so it is set before the window exists and
        // cleared in the destructor, leaving no later test writing into a destroyed fixture.
        TfrmPainelVaf::defineAberturaDeclaracao([this](TdmPrincipal &, const QString &ie) { abertas << ie; });
        w = std::make_unique<TfrmPainelVaf>(*dm, Exemplo(), &saida, nullptr);
        w->show();
    }
    ~Painel() { TfrmPainelVaf::defineAberturaDeclaracao({}); }
    QString arquivo(const QString &nome) const { return pasta.filePath(nome); }
};

} // namespace

TEST(PanelWindow, RowsOpenTheirDeclarationAndCountsTheirList)
{
    Painel p;
    QTableWidget *quedas = p.w->visao->grdMaioresQuedas;
    quedas->setFocus();
    // Enter on row 2 of the drops list must open that row's registration, "0010000003".
    quedas->setCurrentCell(2, 1);
    QTest::keyClick(quedas, Qt::Key_Return);
    QTableWidget *maiores = p.w->visao->grdMaioresVaf;
    const QRect linha = maiores->visualRect(maiores->model()->index(4, 1));
    // A single click followed by a double click on row 4; the expected list holds only one entry
    // from this list, "0010000005".
    QTest::mouseClick(maiores->viewport(), Qt::LeftButton, {}, linha.center());
    QTest::mouseDClick(maiores->viewport(), Qt::LeftButton, {}, linha.center());
    EXPECT_EQ(p.abertas, (QStringList{"0010000003", "0010000005"}));
    EXPECT_EQ(p.saida.visualizados, 0); // Enter reached no button of the window

    // counts open the lists of their municipality and index, through the report generation
    for (int contagem : {VisaoPainelVaf::Ativos, VisaoPainelVaf::Omissos, VisaoPainelVaf::Atrasadas}) {
        // Each count button must produce at least one more preview; on failure the UI texts are
        // printed to show what went wrong.
        const int antes = p.saida.visualizados;
        p.w->visao->btnContagens[contagem]->click();
        EXPECT_GT(p.saida.visualizados, antes) << contagem << p.ui.textos().join('\n').toStdString();
    }
    // Checks the report item used for the refused count, which has no button click above.
    EXPECT_EQ(TfrmPainelVaf::itemDaContagem(VisaoPainelVaf::Recusadas), 6);
}

TEST(PanelWindow, ReportWindowOpensThePanelOfItsMunicipalityAndIndex)
{
    RelatoriosTeste t;
    SaidaGuardada saida;
    TfrmConfig config(*t.dm, &saida, nullptr);
    config.show();
    // Limits the report to one municipality, picks report item 10 and index item 1, then the
    // municipality by its name.
    config.rgMunicipio->item(ConfiguracaoRelatorios::ApenasMunicipio)->click();
    config.rdgRelatorios->item(10)->click(); // a report that chooses the index
    config.cmbIndice->item(1)->click();
    config.cbbMunic->setCurrentText(QStringLiteral("ALVORADA DO NORTE"));
    PainelVaf aberto;
    // whatever opens is closed, so that a wrong window fails the test instead of waiting forever
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == &config)
                continue;
            // The panel is copied out before the window closes, so the checks below still have it.
            if (auto *painel = qobject_cast<TfrmPainelVaf *>(w))
                aberto = painel->painel();
            w->close();
        }
    });
    config.btnPainelVaf->click();
    // The chosen name must resolve to municipality "001", and index item 1 to 'D'.
    EXPECT_EQ(aberto.codigoMunicipio, QString("001"));
    EXPECT_EQ(aberto.indice, QChar(u'D'));
    // No wait message may be left open once the panel closes.
    EXPECT_TRUE(t.ui.aguardeAtual().isEmpty());
}

TEST(PanelWindow, ExportsWriteTheChosenFileOrNothing)
{
    Painel p;
    // Queues the answer the next file dialog will give.
    p.ui.enfileiraArquivo(p.arquivo("painel.png"));
    p.w->btnExportarPng->click();
    const QImage imagem(p.arquivo("painel.png"));
    ASSERT_FALSE(imagem.isNull()) << p.ui.textos().join('\n').toStdString();
    EXPECT_GE(imagem.width(), 1200);
    // every row of both lists is in the picture: it is taller than the window's lists
    EXPECT_GE(imagem.height(), 900);

    p.ui.enfileiraArquivo(QString()); // the clerk gives up
    p.w->btnExportarCsv->click();
    // An empty answer must leave no CSV file in the folder.
    EXPECT_TRUE(QDir(p.pasta.path()).entryList({"*.csv"}).isEmpty());
    p.ui.enfileiraArquivo(p.arquivo("painel.csv"));
    p.w->btnExportarCsv->click();
    EXPECT_TRUE(QFile::exists(p.arquivo("painel.csv"))) << p.ui.textos().join('\n').toStdString();

    // Clears earlier messages so the last one is the error of this export.
    p.ui.limpa();
    // A folder that does not exist, so writing must fail and the message must name the path.
    p.ui.enfileiraArquivo(QStringLiteral("/sem/pasta/painel.png"));
    p.w->btnExportarPng->click();
    ASSERT_FALSE(p.ui.mensagens().isEmpty());
    EXPECT_TRUE(p.ui.mensagens().last().texto.contains("/sem/pasta/painel.png"));
}

TEST(PanelWindow, LettersDialogGathersTheRequest)
{
    ScriptedUi ui;
    PedidoCartas inicial;
    inicial.codigoMunicipio = QStringLiteral("001");
    inicial.arquivoPdf = QStringLiteral("/tmp/rel/001_Cartas_Omissos.pdf");
    TdlgCartas d(ui, inicial, nullptr);
    // The maximum is disabled for the initial kind and becomes usable once the drops kind is
    // chosen.
    EXPECT_FALSE(d.spnMaximo->isEnabled());
    d.rbQuedas->click();
    d.spnMaximo->setValue(35);
    d.chkCsv->setChecked(true);
    PedidoCartas p = d.pedido();
    EXPECT_EQ(p.tipo, TipoCarta::Quedas);
    EXPECT_EQ(p.maximo, 35);
    // The default name follows the kind: "Omissos" becomes "Quedas", and the CSV gets the same
    // stem.
    EXPECT_EQ(p.arquivoPdf, QString("/tmp/rel/001_Cartas_Quedas.pdf"));
    EXPECT_EQ(p.arquivoCsv, QString("/tmp/rel/001_Cartas_Quedas.csv"));
    // The default reply date is fifteen days from today.
    EXPECT_EQ(p.dataResposta, QDate::currentDate().addDays(15));

    // a name the clerk typed stays when the kind changes, and gets its extension
    QTest::keyClicks(d.edtPdf, "x");
    // A real keystroke comes first, so the field has been typed in before its text is replaced.
    d.edtPdf->setText(QStringLiteral("/tmp/rel/avisos"));
    d.rbRecusados->click();
    p = d.pedido();
    EXPECT_EQ(p.arquivoPdf, QString("/tmp/rel/avisos.pdf"));
    EXPECT_EQ(p.arquivoCsv, QString("/tmp/rel/avisos.csv"));
}

TEST(PanelWindow, DeclarationsBrowserOpensOnTheTaxpayer)
{
    RelatoriosTeste t;
    // The browser must open positioned on the given registration with its filter button pressed.
    TfrmDeclaracoes w(*t.dm, t.ui, QStringLiteral("0010000005"), nullptr);
    ASSERT_GE(t.dm->cdsDeclaracoes.recordCount(), 1);
    EXPECT_EQ(t.dm->cdsDeclaracoes.valor(QStringLiteral("DEC_IE")).toString(), QString("0010000005"));
    EXPECT_TRUE(w.sbtnFiltro->isChecked());
    w.close();
}

TEST(PanelCommand, WritesWithoutADisplayAndRefusesWhatItCannotDo)
{
    RelatoriosTeste t;
    // Frees the test's own data module, so the command runs on the home without it held open here.
    t.dm.reset();
    QTemporaryDir pasta;
    const auto roda = [&](const QStringList &args) {
        const SaidaOrbel r = ExecutaOrbel(QStringList{"--home", t.home.path(), "panel"} + args);
        // Every run must end normally, not by a crash, whatever status it returns.
        EXPECT_TRUE(r.normal);
        return r;
    };
    // Each of these is refused with status 2: no municipality, no output file, both outputs at
    // once, and an unknown index letter.
    for (const QStringList &args : {QStringList{"--png", "x.png"}, QStringList{"--municipality", "001"},
                                    QStringList{"--municipality", "001", "--png", "x.png", "--csv", "x.csv"},
                                    QStringList{"--municipality", "001", "--index", "X", "--png", "x.png"}})
        EXPECT_EQ(roda(args).status, 2) << args.join(' ').toStdString();

    const QString png = pasta.filePath("painel.png");
    SaidaOrbel r = roda({"--municipality", "001", "--index", "D", "--png", png});
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    // On success the output names the written file in the platform's native separators.
    EXPECT_TRUE(r.saida.contains(QDir::toNativeSeparators(png))) << r.saida.toStdString();

    const QString csv = pasta.filePath("painel.csv");
    r = roda({"--municipality", "001", "--csv", csv});
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(csv));

    // A folder that cannot be written gives status 1 and an error text.
    r = roda({"--municipality", "001", "--png", "/sem/pasta/painel.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.contains("Não foi possível")) << r.erros.toStdString();
    // An unknown municipality gives status 1, an error and no file.
    r = roda({"--municipality", "999", "--png", pasta.filePath("outro.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.erros.isEmpty());
    EXPECT_FALSE(QFile::exists(pasta.filePath("outro.png")));
}
