/*
 * Stores the items of a laid-out page in packed form and reads them back, renumbers the page
 * footers of several reports as one document, and dumps pages as plain text. acrescenta appends an
 * item's characters to the page's one text buffer and records where they start and how many there
 * are. item rebuilds the full ItemPagina from that record. trocaTexto also only appends, so the
 * buffer grows with each replacement. NumeraDocumento relies on this to rewrite every footer once
 * all pages exist.
 */
#include "reports/engine/paginasrelatorio.h"

namespace
{

// Turns tenths of a millimetre into millimetres with one decimal: 325 gives "32.5" and -5 gives
// "-0.5".
QString mm(int decimos)
{
    return QString::number(decimos / 10.0, 'f', 1);
}

// Backslashes are escaped first, so the ones added for quotes and newlines are not doubled: a text
// `a"b` becomes `"a\"b"`.
QString entreAspas(QString t)
{
    t.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return u'"' + t + u'"';
}

} // namespace

ItemPagina PaginaRelatorio::item(int i) const
{
    const Compacto &c = m_itens[i];
    ItemPagina r;
    r.tipo = ItemPagina::Tipo(c.tipo);
    r.fonte = c.fonte;
    r.alinhamento = c.alinhamento;
    r.banda = c.banda;
    r.caixa = QRect(c.x, c.y, c.largura, c.altura);
    // The item's slice of the shared buffer, taken from its recorded start and length.
    r.texto = m_textos.mid(qsizetype(c.inicio), c.tamanho);
    return r;
}

void PaginaRelatorio::acrescenta(const ItemPagina &item)
{
    // a page is under 3 m and a text of one item under 64 K characters
    const QString texto = item.texto.left(0xFFFF);
    // The start is the buffer's size before the append on the next line, so the item's characters
    // are exactly the ones added there.
    m_itens.append(Compacto{qint16(item.caixa.x()), qint16(item.caixa.y()), qint16(item.caixa.width()),
                            qint16(item.caixa.height()), item.banda, item.alinhamento, quint8(item.tipo),
                            item.fonte, quint16(texto.size()), quint32(m_textos.size())});
    m_textos += texto;
}

void PaginaRelatorio::trocaTexto(int i, const QString &texto)
{
    // the old characters stay unused in the buffer: a page number is a few of them
    const QString t = texto.left(0xFFFF);
    Compacto &c = m_itens[i];
    c.inicio = quint32(m_textos.size());
    c.tamanho = quint16(t.size());
    m_textos += t;
}

QString TextoNumeroPagina(int pagina, int total)
{
    return QStringLiteral("Página %1 de %2").arg(pagina).arg(total);
}

int NumeraDocumento(QList<PaginasRelatorio> &relatorios)
{
    int total = 0;
    for (const PaginasRelatorio &r : relatorios)
        total += r.quantidade();
    int pagina = 0;
    for (PaginasRelatorio &r : relatorios) {
        // indexOf gives -1 when a report has no page-number band. Item bands are unsigned, so no
        // item matches and that report's pages are counted but left as they are.
        const int banda = int(r.bandas.indexOf(kBandaNumeroPagina));
        for (PaginaRelatorio &p : r.paginas) {
            // The count runs across all reports: with reports of 2 and 3 pages, the second
            // report's first page reads "Página 3 de 5".
            ++pagina;
            for (int i = 0; i < p.quantidade(); ++i)
                if (const ItemPagina item = p.item(i);
                    item.banda == banda && item.tipo == ItemPagina::Tipo::Texto)
                    p.trocaTexto(i, TextoNumeroPagina(pagina, total));
        }
    }
    return total;
}

QString Despejo(const PaginasRelatorio &paginas)
{
    QString r;
    // The two-string arg fills %1 with the quoted title and %2 with the orientation, then the int
    // arg fills %3.
    r += QStringLiteral("relatório %1 A4 %2 %3 páginas\n")
             .arg(entreAspas(paginas.titulo),
                  paginas.paisagem ? QStringLiteral("paisagem") : QStringLiteral("retrato"))
             .arg(paginas.quantidade());
    for (int p = 0; p < paginas.quantidade(); ++p) {
        r += QStringLiteral("página %1\n").arg(p + 1);
        for (const ItemPagina &i : paginas.paginas[p]) {
            // value gives an empty name for a band index outside the list.
            r += QStringLiteral("  ") + paginas.bandas.value(i.banda) + u' ';
            switch (i.tipo) {
            case ItemPagina::Tipo::Texto:
                r += QStringLiteral("texto");
                break;
            case ItemPagina::Tipo::Regua:
                r += QStringLiteral("regua");
                break;
            case ItemPagina::Tipo::Retangulo:
                r += QStringLiteral("retangulo");
                break;
            }
            r += u' ' + mm(i.caixa.x()) + u' ' + mm(i.caixa.y()) + u' ' + mm(i.caixa.width()) + u' ' +
                 mm(i.caixa.height());
            if (i.tipo == ItemPagina::Tipo::Texto) {
                const auto a = Qt::Alignment(i.alinhamento);
                // Right wins over centre, and anything else prints as E (left).
                r += a & Qt::AlignRight     ? QStringLiteral(" D ")
                     : a & Qt::AlignHCenter ? QStringLiteral(" C ")
                                            : QStringLiteral(" E ");
                r += entreAspas(i.texto);
            }
            r += u'\n';
        }
    }
    return r;
}
