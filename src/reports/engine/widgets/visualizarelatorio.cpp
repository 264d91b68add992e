#include "reports/engine/widgets/visualizarelatorio.h"

#include "reports/engine/pintarelatorio.h"
#include "shell/orbelerror.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTimer>

namespace
{

void preparaImpressora(QPrinter &impressora, const PaginasRelatorio &paginas)
{
    impressora.setFullPage(true);
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         paginas.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
    if (!paginas.titulo.isEmpty())
        impressora.setDocName(paginas.titulo);
}

// Paints every page; false when the device refused a page.
bool pinta(QPainter &pintor, QPrinter &impressora, const PaginasRelatorio &paginas)
{
    const QRectF area(QPointF(0, 0), impressora.paperRect(QPrinter::DevicePixel).size());
    for (int p = 0; p < paginas.quantidade(); ++p) {
        if (p > 0 && !impressora.newPage())
            return false;
        PintaPagina(pintor, paginas, p, area);
    }
    return true;
}

// Qt's preview keeps the middle of the page in view whenever it is resized, so maximizing the
// window left the clerk halfway down the first page: until the clerk moves the view, every resize
// goes back to the top.
class ComecaNoTopo : public QObject
{
  public:
    explicit ComecaNoTopo(QAbstractScrollArea *vista) : QObject(vista), m_vista(vista)
    {
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Resize:
            QTimer::singleShot(0, m_vista, [v = m_vista] {
                v->verticalScrollBar()->setValue(v->verticalScrollBar()->minimum());
            });
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            m_vista->removeEventFilter(this);
            m_vista->viewport()->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QAbstractScrollArea *m_vista;
};

} // namespace

void VisualizaRelatorio(const PaginasRelatorio &paginas, QWidget *pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    VisualizaRelatorio(paginas, impressora, pai);
}

void VisualizaRelatorio(const PaginasRelatorio &paginas, QPrinter &impressora, QWidget *pai)
{
    preparaImpressora(impressora, paginas);
    QPrintPreviewDialog janela(&impressora, pai);
    if (!paginas.titulo.isEmpty())
        janela.setWindowTitle(paginas.titulo);
    QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, &janela, [&paginas](QPrinter *destino) {
        QPainter pintor;
        if (pintor.begin(destino))
            pinta(pintor, *destino, paginas);
    });
    janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
    // a whole page on a laptop's screen has letters too small to read: open at the page's width,
    // through the dialog's own action so its tool bar shows the mode in force. Set before the first
    // showing, so the view starts at the top of the first page.
    auto *previa = janela.findChild<QPrintPreviewWidget *>();
    if (auto *largura = janela.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        largura->trigger();
    else if (previa)
        previa->fitToWidth();
    if (auto *vista = previa ? previa->findChild<QAbstractScrollArea *>() : nullptr)
        new ComecaNoTopo(vista);
    janela.exec();
}

void ImprimeRelatorio(const PaginasRelatorio &paginas)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull())
        throw OrbelError(QStringLiteral("Nenhuma impressora padrão está definida.\r\n"
                                        "Instale uma impressora ou escolha a impressora padrão do sistema "
                                        "e tente de novo."));
    QPrinter impressora(padrao, QPrinter::HighResolution);
    ImprimeRelatorio(paginas, impressora);
}

void ImprimeRelatorio(const PaginasRelatorio &paginas, QPrinter &impressora)
{
    preparaImpressora(impressora, paginas);
    const QString nome =
        impressora.printerName().isEmpty() ? impressora.outputFileName() : impressora.printerName();
    const QString erro = QStringLiteral("Não foi possível imprimir o relatório na impressora \"%1\".\r\n"
                                        "Verifique se ela está ligada e disponível e tente de novo.")
                             .arg(nome);
    QPainter pintor;
    if (!pintor.begin(&impressora))
        throw OrbelError(erro);
    const bool ok = pinta(pintor, impressora, paginas);
    pintor.end();
    if (!ok || impressora.printerState() == QPrinter::Error)
        throw OrbelError(erro);
}
