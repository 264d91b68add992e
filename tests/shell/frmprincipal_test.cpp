/*
 * Tests the main window: notices read from Msgs.dat with their pictures and styles, the version
 * and base-year labels, exit confirmation and cleanup of the scratch folder, the Ctrl+F4 shortcut,
 * entries enabled by registering a window, the About dialog's scrolling credits, the test-version
 * banner, and MostraJanela freeing windows even after an error. The Janela fixture holds an empty
 * temporary home, a scripted UI that answers questions from a queue, the config and a base year
 * read through a callback, so a test can change it and ask the window to refresh. The helper
 * windows count live instances in g_vivas, so a test can check that each one was destroyed.
 */
#include "shell/configapp.h"
#include "shell/diretorios.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"
#include "shell/widgets/frmprincipal.h"
#include "shell/widgets/frmsobre.h"
#include "shell/widgets/mostrajanela.h"
#include "support/temphome.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// Writes the bytes to the path; a failed open is not checked.
void grava(const QString &p, const QByteArray &b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}
// Number of helper windows alive; returns to zero once every one is destroyed.
int g_vivas = 0;
// Windows that count themselves and close, or fail, as soon as their loop runs.
struct DialogoQueFecha : QDialog {
    explicit DialogoQueFecha(QWidget *pai) : QDialog(pai)
    {
        ++g_vivas;
        // Runs once the dialog's own event loop is running, checks it is the active modal window,
        // then closes it.
        QTimer::singleShot(0, this, [this] {
            EXPECT_EQ(QApplication::activeModalWidget(), this);
            accept();
        });
    }
    ~DialogoQueFecha() override { --g_vivas; }
};
struct JanelaQueFalha : QWidget {
    JanelaQueFalha(const QString &erro, QWidget *pai) : QWidget(pai)
    {
        ++g_vivas;
        // Throws from inside the running event loop, so the handling of an error raised while the
        // window runs is exercised.
        QTimer::singleShot(0, this, [erro] { throw OrbelError(erro); });
    }
    ~JanelaQueFalha() override { --g_vivas; }
};
struct Janela {
    TempHome home = TempHome::vazio();
    ScriptedUi ui;
    TConfigApp config;
    QString ano = "2023";
    std::unique_ptr<TfrmPrincipal> w;
    void cria()
    {
        QDir().mkpath(DiretorioBin());
        // The year callback reads ano on every call, so changing it later takes effect on the next
        // refresh.
        w = std::make_unique<TfrmPrincipal>(config, ui, [this] { return ano; });
        w->resize(1200, 900);
        w->preparaExibicao();
    }
};
} // namespace

TEST(MainWindow, ShowsIdentityNoticesAndTheBaseYearOfNow)
{
    Janela j;
    QDir().mkpath(DiretorioBin());
    // Each line starts with a flag digit and then the text; the blank line yields no notice, so
    // two are expected.
    grava(DiretorioBin() + "Msgs.dat", "1Primeiro\r\n\r\n0Segundo\r\n");
    j.cria();
    // pictures missing: loading stops with an error box, the window stays usable
    ASSERT_EQ(j.ui.mensagens().size(), 1);
    EXPECT_EQ(j.ui.mensagens()[0].titulo, QString("Erro"));
    EXPECT_EQ(j.w->avisos().size(), 2);

    Janela k;
    k.cria();
    // The title and label carry the same version text.
    EXPECT_EQ(k.w->windowTitle(), QString("ORBEL - Orbelia - Versão 4.00.13"));
    EXPECT_EQ(k.w->findChild<QLabel *>("lbVersao")->text(), QString("Versão: 4.00.13"));
    EXPECT_EQ(k.w->findChild<QLabel *>("lblAnoExercicio")->text(), QString("Ano Base: 2023"));
    // The test-version banner stays hidden when the config does not ask for it.
    EXPECT_FALSE(k.w->findChild<QLabel *>("lbVersaoTeste")->isVisibleTo(k.w.get()));
    k.ano = "2021";
    k.w->AtualizaAnoBase();
    EXPECT_EQ(k.w->findChild<QLabel *>("lblAnoExercicio")->text(), QString("Ano Base: 2021"));
    k.w->atualizaRelogio();
    EXPECT_TRUE(k.w->findChild<QLabel *>("lbData")->text().startsWith("Data e hora do seu computador: "));
}

TEST(MainWindow, NoticesGetTheirPicturesAndStyles)
{
    Janela j;
    QDir().mkpath(DiretorioBin());
    // Both notice pictures exist here, so loading gives no error message.
    for (const char *n : {"Item.bmp", "ItemDisable.bmp"}) {
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(DiretorioBin() + n, "BMP");
    }
    grava(DiretorioBin() + "Msgs.dat", "1Primeiro\r\n\r\n0Segundo\r\n");
    j.cria();
    ASSERT_EQ(j.w->avisos().size(), 2);
    const auto &a = j.w->avisos();
    ASSERT_TRUE(a[0].rotulo && a[1].rotulo);
    EXPECT_TRUE(a[0].rotulo->font().bold());
    EXPECT_FALSE(a[0].rotulo->font().italic());
    // Flag 1 gives bold black text, flag 0 italic gray, each with its own picture file.
    EXPECT_EQ(a[0].rotulo->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(a[1].rotulo->font().italic());
    EXPECT_FALSE(a[1].rotulo->font().bold());
    EXPECT_EQ(a[1].rotulo->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(a[1].rotulo->text(), QString("Segundo"));
    EXPECT_TRUE(a[0].rotulo->wordWrap());
    EXPECT_TRUE(a[0].figura->property("arquivo").toString().endsWith("Item.bmp"));
    EXPECT_TRUE(a[1].figura->property("arquivo").toString().endsWith("ItemDisable.bmp"));
    EXPECT_TRUE(j.ui.mensagens().isEmpty());
}

TEST(MainWindow, ExitAsksAndEmptiesTheScratchFolder)
{
    Janela j;
    j.cria();
    QDir().mkpath(DiretorioTemp());
    grava(DiretorioTemp() + "PT0019924.txt", "x");
    j.w->show();

    // Answering no keeps the window open and the scratch file in place.
    j.ui.enfileira(UserInterface::Nao);
    EXPECT_FALSE(j.w->close());
    EXPECT_EQ(j.ui.mensagens().last().texto, QString("Deseja sair do sistema ?"));
    EXPECT_EQ(j.ui.mensagens().last().titulo, QString("Confirme"));
    EXPECT_TRUE(QFile::exists(DiretorioTemp() + "PT0019924.txt"));

    // A subfolder is created before the accepted exit; files are removed, but the folder stays.
    QDir().mkpath(DiretorioTemp() + "sub");
    j.ui.enfileira(UserInterface::Sim);
    EXPECT_TRUE(j.w->close());
    EXPECT_FALSE(QFile::exists(DiretorioTemp() + "PT0019924.txt"));
    j.w.reset();
    EXPECT_TRUE(QDir(DiretorioTemp()).exists()); // a subfolder keeps temp in place
    QDir().rmdir(DiretorioTemp() + "sub");

    Janela k;
    k.cria();
    QDir().mkpath(DiretorioTemp());
    k.ui.enfileira(UserInterface::Sim);
    k.w->show();
    EXPECT_TRUE(k.w->close());
    k.w.reset();
    // With nothing left inside, the scratch folder itself is removed on exit.
    EXPECT_FALSE(QDir(DiretorioTemp()).exists());
}

TEST(MainWindow, CtrlF4AsksToLeaveAsTheMenuDoes)
{
    Janela j;
    j.cria();
    // two actions on one key make Qt drop the key as ambiguous
    int comAtalho = 0;
    for (QAction *a : j.w->findChildren<QAction *>())
        comAtalho += a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4);
    // Exactly one action may carry the key.
    EXPECT_EQ(comAtalho, 1);
    j.w->show();
    QApplication::setActiveWindow(j.w.get());
    // Waits until the window is active, so the key reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.w.get()));
    j.ui.enfileira(UserInterface::Nao);
    QTest::keyClick(j.w.get(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_FALSE(j.ui.mensagens().isEmpty());
    EXPECT_EQ(j.ui.mensagens().last().texto, QString("Deseja sair do sistema ?"));
    // After a no, the window remains visible.
    EXPECT_TRUE(j.w->isVisible());
}

TEST(MainWindow, EntriesWithoutAWindowAreDisabledAndRegisteredOnesOpen)
{
    Janela j;
    j.cria();
    auto *capturar = j.w->findChild<QToolButton *>("sbtnCapturar");
    ASSERT_TRUE(capturar);
    // An entry with no registered window is disabled until one is registered.
    EXPECT_FALSE(capturar->isEnabled());
    int aberturas = 0;
    j.w->registraJanela("Capturar", [&] { ++aberturas; });
    EXPECT_TRUE(capturar->isEnabled());
    capturar->click();
    // The toolbar button and the menu action both run the registered opener.
    j.w->findChild<QAction *>("Capturar1")->trigger();
    EXPECT_EQ(aberturas, 2);
    EXPECT_FALSE(j.w->findChild<QAction *>("mnuBackup")->isEnabled());
    EXPECT_FALSE(j.w->findChild<QAction *>("mnuSobre")->isVisible());

    j.w->findChild<QAction *>("actSobre")->trigger();
    EXPECT_EQ(j.w->sobre()->lblVersao->text(), QString("Versão: 4.00.13"));
    const int antes = j.w->sobre()->deslocamento();
    // Gives the credits timer time to run before the offset is compared.
    QTest::qWait(200);
    EXPECT_LT(j.w->sobre()->deslocamento(), antes); // the credits scroll
}

TEST(MainWindow, TestVersionShowsTheBannerAndClosesWithoutAsking)
{
    Janela j;
    j.config.VersaoTeste = true;
    j.cria();
    EXPECT_TRUE(j.w->findChild<QLabel *>("lbVersaoTeste")->isVisibleTo(j.w.get()));
    j.w->show();
    // In the test version closing asks nothing and leaves no message.
    EXPECT_TRUE(j.w->close());
    EXPECT_TRUE(j.ui.mensagens().isEmpty());
}

TEST(MainWindow, WindowsOpenModallyAndAreFreedAlsoAfterAnError)
{
    // The counter back at zero shows the dialog was freed after it closed.
    MostraJanela<DialogoQueFecha>();
    EXPECT_EQ(g_vivas, 0);

    Janela j;
    j.cria();
    // The error thrown inside the window must become one error box with its text, and the window
    // must still be freed.
    j.w->registraJanela("Relatorios", [] { MostraJanela<JanelaQueFalha>(QString("Falha ao gerar")); });
    j.w->findChild<QToolButton *>("sbtnRelatorios")->click();
    EXPECT_EQ(g_vivas, 0);
    ASSERT_EQ(j.ui.mensagens().size(), 1);
    EXPECT_EQ(j.ui.mensagens()[0].titulo, QString("Erro"));
    EXPECT_EQ(j.ui.mensagens()[0].texto, QString("Falha ao gerar"));
}
