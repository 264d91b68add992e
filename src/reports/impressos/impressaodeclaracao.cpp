/*
 * Turns the print dialog's checked items into printouts of one declaration. The item list is
 * remembered as digit text in two parameters, each item is mapped to a layout by the declaration's
 * regime, and the layouts are produced one after another and sent to a SaidaImpressos.
 * ImpressaoDeclaracao must carrega a declaration before imprime. carrega marks the detail sets as
 * attached, and solta, called directly or by the destructor, detaches them once. imprime prints
 * nothing when REG_CODIGO is not a whole number.
 */
#include "reports/impressos/impressaodeclaracao.h"

#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"

#include <QDateTime>

namespace ItensImpressao
{

QString Legenda(int item)
{
    switch (item) {
    case Vaf:
        return QStringLiteral("VAF / Exclusões");
    case Damef:
        return QStringLiteral("Damef - Resumo");
    case Entradas:
        return QStringLiteral("Damef - Entradas");
    case Saidas:
        return QStringLiteral("Damef - Saídas");
    case VafDetalhes:
        return QStringLiteral("VAF - Detalhamentos");
    case Historico:
        return QStringLiteral("Histórico de entregas");
    }
    return {};
}

// Walking from 1 to Quantidade, instead of walking the list, keeps the items' order and drops
// duplicates and out-of-range values: {6, 1, 1, 9} becomes "1;6;".
QString Texto(const QList<int> &itens)
{
    QString texto;
    for (int item = 1; item <= Quantidade; ++item)
        if (itens.contains(item))
            texto += QString::number(item) + u';';
    return texto;
}

// Only single digits are looked for, so the separators don't matter: "1;2;6;" and "126" both give
// 1, 2, 6.
QList<int> DoTexto(const QString &texto)
{
    QList<int> itens;
    for (int item = 1; item <= Quantidade; ++item)
        if (texto.contains(QString::number(item)))
            itens << item;
    return itens;
}

} // namespace ItensImpressao

namespace
{
const QString kMarcados = QStringLiteral("RELATMARCADOSDEC");
const QString kDireto = QStringLiteral("DIRETOIMPDEC");

bool simplesNacional(int regime)
{
    return regime == 58 || regime == 59;
}
} // namespace

EscolhaImpressao EscolhaImpressao::Le(TdmPrincipal &dm)
{
    EscolhaImpressao e;
    e.itens = ItensImpressao::DoTexto(dm.LeParametro(kMarcados));
    // Only an exact "S" means direct printing; empty or any other text means preview.
    e.direto = dm.LeParametro(kDireto) == u"S";
    return e;
}

void EscolhaImpressao::grava(TdmPrincipal &dm) const
{
    dm.GravaParametro(kDireto, direto ? QStringLiteral("S") : QStringLiteral("N"));
    dm.GravaParametro(kMarcados, ItensImpressao::Texto(itens));
}

std::optional<int> RegimeInteiro(const QVariant &regCodigo)
{
    bool ok = false;
    // The text is trimmed first, so " 58 " gives 58; "", "5.8" or "A" fail toInt and give none.
    const int regime = regCodigo.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return regime;
}

QList<Impresso> EscolheImpressos(const QList<int> &itens, int regime)
{
    using namespace ItensImpressao;
    QList<Impresso> impressos;
    for (int item = 1; item <= Quantidade; ++item) {
        if (!itens.contains(item))
            continue;
        // Example for regime 58: Vaf becomes VafSN, and Damef becomes DamefSimplificada because 58
        // > 3.
        switch (item) {
        case Vaf:
            impressos << (simplesNacional(regime) ? Impresso::VafSN : Impresso::Vaf);
            break;
        case Damef:
            impressos << (regime > 3 ? Impresso::DamefSimplificada : Impresso::DamefDebCred);
            break;
        case Entradas:
            impressos << Impresso::DamefEntradas;
            break;
        case Saidas:
            impressos << Impresso::DamefSaidas;
            break;
        case VafDetalhes:
            // Regimes 58 and 59 get VafOutrasEntradas; every other regime gets
            // VafOutrasEntradasSN, whose layout opens the per-type sets.
            impressos << (simplesNacional(regime) ? Impresso::VafOutrasEntradas
                                                  : Impresso::VafOutrasEntradasSN);
            break;
        case Historico:
            impressos << Impresso::Historico;
            break;
        }
    }
    return impressos;
}

ImpressaoDeclaracao::ImpressaoDeclaracao(TdmPrincipal &dm, Montador montador)
    : m_dm(dm), m_montador(std::move(montador))
{
}

ImpressaoDeclaracao::~ImpressaoDeclaracao()
{
    // A throw out of a destructor would end the program, above all while already unwinding, hence
    // the catch.
    try {
        solta();
    } catch (const std::exception &) {
        // already unwinding from the error that matters, or the connection is gone; the next
        // DesligaDetalhesDeclaracao of the browser or the data module puts the sets back
    }
}

bool ImpressaoDeclaracao::carrega(qlonglong decId)
{
    ClientDataSet &d = m_dm.cdsDeclaracoes;
    // Set before the data module is touched, so if anything below throws, solta still detaches.
    m_ligado = true;
    m_decId = decId;
    // The set is closed before its statement and parameters change; limpaParametros drops the
    // parameters of an earlier statement.
    d.close();
    d.limpaParametros();
    d.setCommandText(QStringLiteral("SELECT * FROM DECLARACOES WHERE DEC_ID = :DEC_ID"));
    d.setParametro(QStringLiteral("DEC_ID"), decId);
    m_dm.LigaDetalhesDeclaracao(); // opens it with this statement: only one row's details are read
    // True only when a row with this DEC_ID exists.
    return !d.isEmpty();
}

std::optional<int> ImpressaoDeclaracao::regime() const
{
    return RegimeInteiro(m_dm.cdsDeclaracoes.valor(QStringLiteral("REG_CODIGO")));
}

QString ImpressaoDeclaracao::avisoRegime() const
{
    const ClientDataSet &d = m_dm.cdsDeclaracoes;
    return QStringLiteral(
               "A declaração da inscrição %1 tem o regime de recolhimento \"%2\", que não é um "
               "número inteiro.\r\nOs impressos dependem do regime; nada foi impresso. Verifique o "
               "arquivo de retorno de onde ela foi capturada.")
        .arg(d.texto(QStringLiteral("DEC_IE")).trimmed(), d.texto(QStringLiteral("REG_CODIGO")));
}

void ImpressaoDeclaracao::imprime(const QList<int> &itens, bool direto, SaidaImpressos &saida)
{
    // Checked before the first printout, so a bad regime prints none of the items rather than some
    // of them.
    const std::optional<int> r = regime();
    if (!r)
        throw OrbelError(avisoRegime());
    for (Impresso impresso : EscolheImpressos(itens, *r)) {
        // Each printout takes the time at which it is laid out, so a later one can show a later
        // time while a preview is held open.
        const PaginasRelatorio paginas = m_montador(impresso, m_dm, QDateTime::currentDateTime());
        if (direto)
            saida.imprime(paginas);
        else
            saida.visualiza(paginas);
    }
    // Not reached when a printout throws, so outputs that gather pages finish only a run without
    // error.
    saida.conclui();
}

void ImpressaoDeclaracao::solta()
{
    if (!m_ligado)
        return;
    // Cleared before DesligaDetalhesDeclaracao, so a second call returns at once, and if the
    // detach throws, the destructor does not try it again.
    m_ligado = false;
    m_dm.DesligaDetalhesDeclaracao();
}
