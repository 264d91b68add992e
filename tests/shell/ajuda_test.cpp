/*
 * Tests the help window: the message shown when no help file is installed, opening at the topic of
 * a context number, navigation back and by topic list, installing over a read-only file, and
 * attaching the window to the modal window that was active. janelaAjuda finds the visible
 * top-level window named "frmAjuda" and ancoras reads the anchor kept in each topic item's user
 * data. Each test starts from an empty temporary home, so one test's help file does not reach
 * another.
 */
#include "shell/diretorios.h"
#include "shell/orbelerror.h"
#include "shell/scriptedui.h"
#include "shell/widgets/ajuda.h"
#include "support/temphome.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{
// Returns the visible help window, or null when there is none.
QWidget *janelaAjuda()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmAjuda" && w->isVisible())
            return w;
    return nullptr;
}

// Lists the anchors of all topics, in list order.
QStringList ancoras(const QListWidget *topicos)
{
    QStringList r;
    for (int i = 0; i < topicos->count(); ++i)
        r << topicos->item(i)->data(Qt::UserRole).toString();
    return r;
}
} // namespace

TEST(Help, WithoutTheFileTheUserIsTold)
{
    auto home = TempHome::vazio();
    ScriptedUi ui;
    // Context 1 with no help file must give exactly one message and no window.
    MostraAjuda(1, &ui);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_EQ(ui.mensagens()[0].texto, QString("Não há arquivo de ajuda"));
    EXPECT_FALSE(janelaAjuda());
}

TEST(Help, OpensAtTheTopicOfTheContextAndNavigates)
{
    auto home = TempHome::vazio();
    InstalaAjuda(DiretorioSistema() + "ORBEL.HLP");
    ScriptedUi ui;
    // Context 4 must open at anchor "topico4", with the list showing "Captura de arquivos".
    MostraAjuda(4, &ui);
    EXPECT_TRUE(ui.mensagens().isEmpty());
    QWidget *janela = janelaAjuda();
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->windowTitle(), QString("Ajuda"));
    EXPECT_FALSE(janela->isModal());
    auto *texto = janela->findChild<QTextBrowser *>("txtAjuda");
    auto *topicos = janela->findChild<QListWidget *>("lstTopicos");
    ASSERT_TRUE(texto && topicos);
    // Lets pending events run so the browser has scrolled to the anchor before the scroll bar is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(texto->source().fragment(), QString("topico4"));
    EXPECT_GT(texto->verticalScrollBar()->value(), 0);
    EXPECT_EQ(topicos->currentItem()->text(), QString("Captura de arquivos"));
    EXPECT_TRUE(texto->toPlainText().contains("Consulta de declarações")); // read as UTF-8
    // every context the program asks for has its topic
    const QStringList lista = ancoras(topicos);
    for (const char *a : {"topico1", "topico4", "topico44"})
        EXPECT_TRUE(lista.contains(a)) << a;
    EXPECT_GE(lista.size(), 10);

    // a second request reuses the window; back returns to the previous topic
    MostraAjuda(44, &ui);
    // A second request reuses the same window instead of opening another.
    EXPECT_EQ(janelaAjuda(), janela);
    EXPECT_EQ(texto->source().fragment(), QString("topico44"));
    auto *voltar = janela->findChild<QToolButton *>("btnVoltar");
    ASSERT_TRUE(voltar->isEnabled());
    voltar->click();
    EXPECT_EQ(texto->source().fragment(), QString("topico4"));

    topicos->setCurrentRow(0);
    // Selecting row 0 and emitting its click must load the first topic's anchor.
    emit topicos->itemClicked(topicos->item(0));
    EXPECT_EQ(texto->source().fragment(), QString("topico1"));
    janela->close();
}

TEST(Help, InstallReplacesAnOldFileAndReportsAFolderItCannotWrite)
{
    auto home = TempHome::vazio();
    const QString destino = home.arquivo("ORBEL.HLP");
    {
        QFile velho(destino);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo");
    }
    // The old file is made read-only for its owner; installing must still replace it.
    QFile::setPermissions(destino, QFile::ReadOwner);
    InstalaAjuda(destino);
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    EXPECT_TRUE(conteudo.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(conteudo.contains("name=\"topico44\""));
    EXPECT_TRUE(QFileInfo(destino).isWritable()); // the next setup can replace it again

    // A destination folder that does not exist makes installation throw.
    EXPECT_THROW(InstalaAjuda(home.arquivo("nao/existe/ORBEL.HLP")), OrbelError);
}

TEST(Help, ShowsOverTheModalWindowThatAskedForIt)
{
    auto home = TempHome::vazio();
    InstalaAjuda(DiretorioSistema() + "ORBEL.HLP");
    QWidget principal;
    principal.show();
    {
        QDialog modal(&principal);
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        QApplication::setActiveWindow(&modal);
        ASSERT_EQ(QApplication::activeModalWidget(), &modal);
        // No UI is passed here; the window must still open with the modal dialog active.
        MostraAjuda(4);
        QWidget *janela = janelaAjuda();
        ASSERT_TRUE(janela);
        // a window of the modal one: not blocked by it, kept above it
        EXPECT_TRUE(janela->isWindow());
        // The help window is a top-level window whose parent is the modal dialog.
        EXPECT_EQ(janela->parentWidget(), &modal);
    }
    EXPECT_FALSE(janelaAjuda()) << "it goes with the window it belonged to";
    // After the dialog is gone, a new request opens a new window.
    MostraAjuda(1);
    ASSERT_TRUE(janelaAjuda());
    janelaAjuda()->close();
}
