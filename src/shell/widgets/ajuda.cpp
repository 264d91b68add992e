/*
 * Shows the program's help, an HTML file read from the system folder, in one shared window with a
 * topic list built from the file's anchors. MostraAjuda checks the file, takes the window that
 * asked as the owner, reparents the window held in g_janela to it and opens the anchor for the
 * context number. abre reloads the file only when it changed. Navigation goes through the text
 * browser's source, and each change of source selects the matching topic in the list.
 */
#include "shell/widgets/ajuda.h"

#include "shell/diretorios.h"
#include "shell/userinterface.h"
#include "shell/widgets/qtui.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The help window: topics on the left, the text on the right, back and forward as in a browser.
class JanelaAjuda : public QWidget
{
  public:
    JanelaAjuda()
    {
        setObjectName(QStringLiteral("frmAjuda"));
        setWindowTitle(QStringLiteral("Ajuda"));
        // With delete on close, g_janela, a QPointer, becomes null once the window is closed, so
        // the next call builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false); // closing the main window still ends the program
        resize(860, 600);

        auto *voltar = new QToolButton(this);
        voltar->setObjectName(QStringLiteral("btnVoltar"));
        voltar->setText(QStringLiteral("< Voltar"));
        voltar->setEnabled(false);
        auto *avancar = new QToolButton(this);
        avancar->setObjectName(QStringLiteral("btnAvancar"));
        avancar->setText(QStringLiteral("Avançar >"));
        avancar->setEnabled(false);
        auto *inicio = new QToolButton(this);
        inicio->setObjectName(QStringLiteral("btnInicio"));
        inicio->setText(QStringLiteral("Início"));

        m_topicos = new QListWidget(this);
        m_topicos->setObjectName(QStringLiteral("lstTopicos"));
        m_texto = new QTextBrowser(this);
        m_texto->setObjectName(QStringLiteral("txtAjuda"));
        m_texto->setOpenExternalLinks(true);

        auto *barra = new QHBoxLayout;
        barra->addWidget(voltar);
        barra->addWidget(avancar);
        barra->addWidget(inicio);
        barra->addStretch();
        auto *divisao = new QSplitter(this);
        divisao->addWidget(m_topicos);
        divisao->addWidget(m_texto);
        divisao->setStretchFactor(1, 1);
        divisao->setSizes({220, 640});
        auto *raiz = new QVBoxLayout(this);
        raiz->addLayout(barra);
        raiz->addWidget(divisao);

        connect(voltar, &QToolButton::clicked, m_texto, &QTextBrowser::backward);
        connect(avancar, &QToolButton::clicked, m_texto, &QTextBrowser::forward);
        // The Início button goes to the anchor of context 1, topico1.
        connect(inicio, &QToolButton::clicked, this, [this] { vaiPara(AncoraAjuda(1)); });
        connect(m_texto, &QTextBrowser::backwardAvailable, voltar, &QToolButton::setEnabled);
        connect(m_texto, &QTextBrowser::forwardAvailable, avancar, &QToolButton::setEnabled);
        // Both activation and a single click open the topic, so the keyboard and the mouse both
        // reach it.
        connect(m_topicos, &QListWidget::itemActivated, this,
                [this](QListWidgetItem *item) { vaiPara(item->data(Qt::UserRole).toString()); });
        connect(m_topicos, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { vaiPara(item->data(Qt::UserRole).toString()); });
        // Every change of source, whether from a link, the list or back and forward, selects the
        // matching topic.
        connect(m_texto, &QTextBrowser::sourceChanged, this, &JanelaAjuda::marcaTopico);
    }

    void abre(const QString &arquivo, const QString &ancora)
    {
        if (m_arquivo != arquivo) {
            m_arquivo = arquivo;
            // A new file starts a fresh history, so Back never returns to a page of another file;
            // listaTopicos then reads the document that setSource has just loaded.
            m_texto->clearHistory();
            m_texto->setSource(QUrl::fromLocalFile(arquivo), QTextDocument::HtmlResource);
            listaTopicos();
        }
        vaiPara(ancora);
    }

  private:
    void vaiPara(const QString &ancora)
    {
        QUrl url = QUrl::fromLocalFile(m_arquivo);
        url.setFragment(ancora);
        m_texto->setSource(url, QTextDocument::HtmlResource);
    }

    // One entry per "topicoN" anchor, named after the text of the line that holds it.
    void listaTopicos()
    {
        static const QRegularExpression nome(QStringLiteral("^topico\\d+$"));
        m_topicos->clear();
        // Walks every text fragment of every block; an anchor named topico followed by digits,
        // such as topico12, adds an item showing the trimmed text of its block and keeping the
        // anchor name as data.
        for (QTextBlock b = m_texto->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QStringList ancoras = it.fragment().charFormat().anchorNames();
                for (const QString &a : ancoras) {
                    if (!nome.match(a).hasMatch())
                        continue;
                    auto *item = new QListWidgetItem(b.text().trimmed(), m_topicos);
                    item->setData(Qt::UserRole, a);
                }
            }
        }
    }

    void marcaTopico(const QUrl &url)
    {
        for (int i = 0; i < m_topicos->count(); ++i)
            if (m_topicos->item(i)->data(Qt::UserRole).toString() == url.fragment()) {
                m_topicos->setCurrentRow(i);
                return;
            }
    }

    QString m_arquivo;
    QListWidget *m_topicos = nullptr;
    QTextBrowser *m_texto = nullptr;
};

QPointer<JanelaAjuda> g_janela;

} // namespace

QString AncoraAjuda(int contexto)
{
    // Context 3 gives the anchor topico3.
    return QStringLiteral("topico%1").arg(contexto);
}

void MostraAjuda(int contexto, UserInterface *ui)
{
    const QString arquivo = DiretorioSistema() + QStringLiteral("ORBEL.HLP");
    const QFileInfo info(arquivo);
    if (!info.isFile() || !info.isReadable()) {
        // With no user interface given, a local QtUi shows the warning.
        QtUi propria;
        (ui ? ui : &propria)
            ->mensagem(QStringLiteral("Ajuda"), QStringLiteral("Não há arquivo de ajuda"),
                       UserInterface::Icone::Aviso, UserInterface::Ok);
        return;
    }
    // help belongs to the window that asked for it: a modal window blocks every window but its
    // own, and a window of its own stays above it
    QWidget *dono =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // When the help window itself is active, its own parent stays the owner, so asking again from
    // inside help does not try to make it its own parent.
    if (dono && dono->objectName() == QLatin1String("frmAjuda"))
        dono = dono->parentWidget();
    if (!g_janela)
        g_janela = new JanelaAjuda;
    // Reparenting a widget hides it and can move it, so a window that was showing keeps its
    // previous geometry.
    if (g_janela->parentWidget() != dono) {
        const QRect onde = g_janela->geometry();
        const bool visivel = g_janela->isVisible();
        g_janela->setParent(dono, Qt::Window);
        if (visivel)
            g_janela->setGeometry(onde);
    }
    g_janela->abre(info.absoluteFilePath(), AncoraAjuda(contexto));
    g_janela->show();
    g_janela->raise();
    g_janela->activateWindow();
}
