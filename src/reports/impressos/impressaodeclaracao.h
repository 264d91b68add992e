#pragma once

#include "reports/impressos/impressos.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TdmPrincipal;

// Where the printouts of a declaration go: the preview (which returns only when closed, so the
// next printout waits for it) or a printer in the GUI, one PDF file on the command line.
class SaidaImpressos
{
  public:
    virtual ~SaidaImpressos() = default;
    virtual void visualiza(const PaginasRelatorio &paginas) = 0;
    virtual void imprime(const PaginasRelatorio &paginas) = 0;
    // After the last printout of a run that had no error.
    virtual void conclui() {}
};

// The six items of the print dialog, each known by the digit it is remembered by, in the order
// they are printed.
namespace ItensImpressao
{
enum Item { Vaf = 1, Damef, Entradas, Saidas, VafDetalhes, Historico };
constexpr int Quantidade = 6;

QString Legenda(int item); // the check box's caption: "VAF / Exclusões", ...
// The remembered form: each checked digit followed by ";", in the items' order ("1;2;6;").
QString Texto(const QList<int> &itens);
// The items whose digit occurs anywhere in the remembered text, in order.
QList<int> DoTexto(const QString &texto);
} // namespace ItensImpressao

// The remembered choices of the print dialog (RELATMARCADOSDEC and DIRETOIMPDEC).
struct EscolhaImpressao {
    QList<int> itens;
    bool direto = false; // "Enviar direto para a impressora"

    static EscolhaImpressao Le(TdmPrincipal &dm);
    void grava(TdmPrincipal &dm) const;
};

// REG_CODIGO read as a whole number; none when it is not one (empty, letters, a fraction).
std::optional<int> RegimeInteiro(const QVariant &regCodigo);
// "Damef - Entradas" and "Damef - Saídas" exist only for the complete DAMEF regimes.
inline bool TemEntradasSaidas(int regime)
{
    return regime < 4;
}
// The layout of each item for the declaration's regime, in the items' order (items out of 1-6 are
// ignored, each item once).
QList<Impresso> EscolheImpressos(const QList<int> &itens, int regime);

// The printing of one declaration without a window: attach every detail set and load the one
// declaration, tell its regime, produce the chosen printouts one after the other, and go back to
// the detached state (at the latest when the object goes away, also after an error).
class ImpressaoDeclaracao
{
  public:
    using Montador = std::function<PaginasRelatorio(Impresso, TdmPrincipal &, const QDateTime &)>;

    explicit ImpressaoDeclaracao(TdmPrincipal &dm, Montador montador = MontaImpresso);
    ~ImpressaoDeclaracao();
    ImpressaoDeclaracao(const ImpressaoDeclaracao &) = delete;
    ImpressaoDeclaracao &operator=(const ImpressaoDeclaracao &) = delete;

    // Attaches the seventeen details and loads only this declaration; false when there is none.
    bool carrega(qlonglong decId);
    qlonglong decId() const { return m_decId; }
    // REG_CODIGO of the loaded declaration as a whole number; none when it is not one, and then
    // avisoRegime() says so for the clerk.
    std::optional<int> regime() const;
    QString avisoRegime() const;

    // Lays out each chosen item's printout and sends it to the preview or to the printer, in the
    // items' order; an error ends the remaining ones and reaches the caller.
    void imprime(const QList<int> &itens, bool direto, SaidaImpressos &saida);

    // Back to the detached state; nothing to do when nothing was attached.
    void solta();

  private:
    TdmPrincipal &m_dm;
    Montador m_montador;
    qlonglong m_decId = 0;
    bool m_ligado = false;
};
