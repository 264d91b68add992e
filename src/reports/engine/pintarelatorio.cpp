/*
 * Paints laid-out pages onto any QPainter and writes one or more reports as one PDF. PintaPagina
 * scales the page's tenths of a millimetre to whatever rectangle it is given, so the same call
 * serves every output. GravaPdf checks the destination and then runs every page of every report
 * through PintaPagina on a 1200 dpi QPdfWriter that writes into a QSaveFile. The file is committed
 * through ConcluiGravacao only after the painter has ended, and each failure on the way raises
 * OrbelError carrying the file name.
 */
#include "reports/engine/pintarelatorio.h"

#include "reports/engine/medidortexto.h"
#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

void PintaPagina(QPainter &pintor, const PaginasRelatorio &paginas, int pagina, const QRectF &area)
{
    // An out-of-range page or an empty page size paints nothing, which also keeps the divisions
    // below away from zero.
    if (pagina < 0 || pagina >= paginas.quantidade() || paginas.tamanho.isEmpty())
        return;
    // The scale is computed per axis: an A4 portrait page (2100 x 2970) painted into a 210 x 297
    // rectangle gives 0.1 on both axes.
    const double sx = area.width() / paginas.tamanho.width();
    const double sy = area.height() / paginas.tamanho.height();
    // Falls back to 72 dpi when the painter has no device.
    const double dpi = pintor.device() ? pintor.device()->logicalDpiY() : 72;
    auto mapeia = [&](const QRect &r) {
        return QRectF(area.x() + r.x() * sx, area.y() + r.y() * sy, r.width() * sx, r.height() * sy);
    };

    // fonts sized in tenths of a millimetre, whatever the device's resolution
    QVector<QFont> fontes;
    for (const Fonte &f : paginas.fontes) {
        QFont q = FonteQt(f);
        // A point is 254/72 tenths of a millimetre, times sy in device units, turned back into
        // points at the device's dpi. When the area matches the physical sheet, sy * 254 / dpi is
        // about 1, so 8 pt stays about 8 pt.
        q.setPointSizeF(f.pontos * sy * 254.0 / dpi);
        fontes.append(q);
    }
    const MedidorFonte medidor;

    pintor.save();
    pintor.setPen(Qt::black);
    pintor.setBrush(Qt::NoBrush);
    int fonteAtual = -1;
    for (const ItemPagina &i : paginas.paginas[pagina]) {
        const QRectF r = mapeia(i.caixa);
        switch (i.tipo) {
        case ItemPagina::Tipo::Regua:
            pintor.fillRect(r, Qt::black);
            break;
        case ItemPagina::Tipo::Retangulo: {
            QPen caneta(Qt::black);
            // A rectangle's text carries its pen width in millimetres: times 10 gives tenths,
            // times sy gives device units.
            caneta.setWidthF(i.texto.toDouble() * 10 * sy);
            pintor.setPen(caneta);
            pintor.drawRect(r);
            pintor.setPen(Qt::black);
            break;
        }
        case ItemPagina::Tipo::Texto: {
            // A font index outside the list leaves the previous font in place.
            if (i.fonte != fonteAtual && i.fonte < fontes.size()) {
                pintor.setFont(fontes[i.fonte]);
                fonteAtual = i.fonte;
            }
            // TextSingleLine is used because the lines are split and placed one by one below.
            const int flags = int(i.alinhamento) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
            const QFontMetricsF fm(pintor.font(), pintor.device());
            const QStringList linhas = i.texto.split(u'\n');
            // The line step comes from the measurer on the unscaled font, as in layout, so lines
            // fall where the layout counted them.
            const double passo = medidor.alturaLinha(paginas.fontes.value(i.fonte)) * sy;
            for (int l = 0; l < linhas.size(); ++l) {
                const QRectF rl(r.x(), r.y() + l * passo, r.width(), passo);
                // a text wider than its box is cut at the box, as on the screen of the layout
                const bool corta = fm.horizontalAdvance(linhas[l]) > r.width() + 0.5;
                if (corta) {
                    pintor.save();
                    // The clip is widened by one line above and below, so only the width is
                    // limited and glyphs are not cut vertically.
                    pintor.setClipRect(rl.adjusted(0, -passo, 0, passo));
                }
                pintor.drawText(rl, flags, linhas[l]);
                if (corta)
                    pintor.restore();
            }
            break;
        }
        }
    }
    pintor.restore();
}

void GravaPdf(const PaginasRelatorio &paginas, const QString &arquivo)
{
    // The single report goes through the list version.
    GravaPdf(QList<const PaginasRelatorio *>{&paginas}, arquivo);
}

namespace
{

QPageLayout leiaute(const PaginasRelatorio &p)
{
    return QPageLayout(QPageSize(QPageSize::A4), p.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

void GravaPdf(const QList<const PaginasRelatorio *> &relatorios, const QString &arquivo)
{
    // every page goes out through here: a name that is the database's never gets a PDF
    ConfereDestino(arquivo);
    const QString erro = QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(arquivo);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw OrbelError(erro + QStringLiteral("\r\n") + f.errorString());
    {
        // The writer lives in this block so it is destroyed, finishing the PDF, before the file is
        // committed.
        QPdfWriter pdf(&f);
        pdf.setCreator(QStringLiteral("ORBEL"));
        pdf.setResolution(1200);
        // The first report with pages sets the title and the first page's layout, because the
        // first page exists before any newPage call.
        const PaginasRelatorio *primeiro = nullptr;
        for (const PaginasRelatorio *r : relatorios)
            if (r && r->quantidade() > 0) {
                primeiro = r;
                break;
            }
        if (primeiro) {
            pdf.setTitle(primeiro->titulo);
            pdf.setPageLayout(leiaute(*primeiro));
        }
        QPainter pintor;
        if (!pintor.begin(&pdf))
            throw OrbelError(erro);
        bool primeira = true;
        for (const PaginasRelatorio *r : relatorios) {
            if (!r)
                continue;
            for (int p = 0; p < r->quantidade(); ++p) {
                if (!primeira) {
                    // The layout is set before newPage, so each report's pages take that report's
                    // orientation.
                    pdf.setPageLayout(leiaute(*r));
                    if (!pdf.newPage())
                        throw OrbelError(erro);
                }
                primeira = false;
                // The target is the device's page in device units; with zero margins this is the
                // whole A4 sheet.
                PintaPagina(pintor, *r, p, QRectF(0, 0, pdf.width(), pdf.height()));
            }
        }
        pintor.end();
    }
    if (!ConcluiGravacao(f))
        throw OrbelError(erro + QStringLiteral("\r\n") + f.errorString());
}
