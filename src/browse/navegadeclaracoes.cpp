/*
 * Drives the declarations browser's data without a window: every change of list goes through
 * defineSql, which closes cdsDeclaracoes, builds its statement from a condition fragment, binds
 * the base year and the optional search text and reopens it. defineSql also keeps the fragment and
 * the text, so volta can give the same list again after printing. abre and ligaDetalhesDoNavegador
 * attach the VAF, history, history errors and stock sets to the current row and make the list
 * read-only, and fecha undoes the read-only flag. relatorios loads one declaration for printing
 * and, whether it ends normally or throws, calls volta to restore the details, the list and the
 * current row.
 */
#include "browse/navegadeclaracoes.h"

#include "browse/pesquisa.h"
#include "data/executasql.h"
#include "data/tdmprincipal.h"
#include "reports/impressos/impressaodeclaracao.h"
#include "shell/conversao.h"
#include "shell/userinterface.h"

NavegaDeclaracoes::NavegaDeclaracoes(TdmPrincipal &dm, UserInterface &ui) : m_dm(dm), m_ui(ui)
{
}

// Close, give the statement, open. The base year is read at each statement and bound, as is the text.
void NavegaDeclaracoes::defineSql(const QString &condicao, const QString &valor)
{
    m_condicao = condicao;
    m_valor = valor;
    ClientDataSet &d = m_dm.cdsDeclaracoes;
    d.close();
    d.limpaParametros();
    // The condition is pasted right before the year clause, so it is either empty or ends in " AND
    // ": "DEC_SITUACAO ='E' AND " gives "... WHERE DEC_SITUACAO ='E' AND
    // DECLARACOES.DEC_EXERCICIO=:ANO ORDER BY ...".
    d.setCommandText(QStringLiteral("SELECT * FROM DECLARACOES WHERE ") + condicao +
                     QStringLiteral("DECLARACOES.DEC_EXERCICIO=:ANO ORDER BY DECLARACOES.DEC_IE,DEC_NOME"));
    d.setParametro(QStringLiteral("ANO"), StrToInt(m_dm.LeParametro(QStringLiteral("ANOEXERCICIO"))));
    // A null valor means the condition has no :TEXTO placeholder, so nothing is bound for it.
    if (!valor.isNull())
        d.setParametro(QStringLiteral("TEXTO"), valor);
    d.open(m_dm.MainConnection());
}

void NavegaDeclaracoes::abre()
{
    m_dm.DesligaDetalhesDeclaracao();
    // An empty condition lists every declaration of the base year.
    defineSql(QString());
    ligaDetalhesDoNavegador();
}

// Only what the browser shows follows the current row.
void NavegaDeclaracoes::ligaDetalhesDoNavegador()
{
    m_dm.cdsDec_Vaf.setMestreParametros(&m_dm.cdsDeclaracoes);
    m_dm.cdsDec_Historico.setMestreParametros(&m_dm.cdsDeclaracoes);
    // The errors follow the current history row, not the declaration, so this detail hangs two
    // levels down.
    m_dm.cdsHist_Erros.setMestreParametros(&m_dm.cdsDec_Historico);
    m_dm.cdsDec_Estoque.setMestreParametros(&m_dm.cdsDeclaracoes);
    m_dm.cdsDeclaracoes.setSomenteLeitura(true);
}

QString NavegaDeclaracoes::titulo() const
{
    QSqlQuery q = ExecutaSql(m_dm.MainConnection(), QStringLiteral("SELECT COUNT(*) FROM DECLARACOES"));
    const qlonglong n = q.next() ? q.value(0).toLongLong() : 0;
    return QStringLiteral("Declarações (%1 REGISTROS)").arg(n);
}

bool NavegaDeclaracoes::pesquisa(Campo campo, const QString &texto, bool pressionado)
{
    // A refused search leaves the list as it is and returns the button's earlier state; "all"
    // reopens the whole year and releases the button.
    switch (ClassificaPesquisa(texto, m_ui)) {
    case Pesquisa::Refusada:
        return pressionado;
    case Pesquisa::Todos:
        defineSql(QString());
        return false;
    case Pesquisa::Prefixo:
        break;
    }
    const CondicaoPrefixo c =
        Prefixo(campo == InscricaoEstadual ? QStringLiteral("DEC_IE") : QStringLiteral("DEC_NOME"), texto);
    // The prefix condition gets " AND " so that defineSql can append the year clause after it.
    defineSql(c.sql + QStringLiteral(" AND "), c.valor);
    return true;
}

void NavegaDeclaracoes::status(Status s)
{
    // Todas gives an empty condition; any of the three replaces a search condition, since only
    // this statement is stored.
    defineSql(s == Aceitas     ? QStringLiteral("DEC_SITUACAO ='E' AND ")
              : s == Recusadas ? QStringLiteral("DEC_SITUACAO ='R' AND ")
                               : QString());
}

void NavegaDeclaracoes::fecha()
{
    m_dm.cdsDeclaracoes.setSomenteLeitura(false);
    m_dm.LiberaCursores(); // a half-read list must not hold the tables a capture switches indexes on
}

void NavegaDeclaracoes::relatorios(const Dialogo &dialogo)
{
    ClientDataSet &d = m_dm.cdsDeclaracoes;
    if (!d.active() || d.isEmpty())
        return;
    // Id and row are taken before loading, so that volta can find the same declaration in the list
    // read again.
    const QVariant decId = d.valor(QStringLiteral("DEC_ID"));
    const int linha = d.recNo();
    try {
        ImpressaoDeclaracao impressao(m_dm);
        if (!impressao.carrega(decId.toLongLong())) {
            m_ui.avisa(QStringLiteral("Impressão de declarações"),
                       QStringLiteral("A declaração %1 não está mais no banco de dados; a lista será lida "
                                      "de novo.")
                           .arg(decId.toLongLong()));
        } else if (const std::optional<int> regime = impressao.regime()) {
            dialogo(impressao, TemEntradasSaidas(*regime));
        } else {
            m_ui.avisa(QStringLiteral("Impressão de declarações"), impressao.avisoRegime());
        }
        impressao.solta();
    } catch (...) {
        // The browser is put back before the error goes on to the caller.
        volta(decId, linha);
        throw;
    }
    volta(decId, linha);
}

// The browser's state again after printing: the four details, the statement in force read again
// (with the search text or the status it had) and the row the clerk was on.
void NavegaDeclaracoes::volta(const QVariant &decId, int linha)
{
    ClientDataSet &d = m_dm.cdsDeclaracoes;
    // A master on cdsDec_Do shows that the print loading left the details attached.
    if (m_dm.cdsDec_Do.mestreParametros())
        m_dm.DesligaDetalhesDeclaracao(); // an error may have left every detail attached
    ligaDetalhesDoNavegador();
    defineSql(m_condicao, m_valor);
    // Fetches further rows until the saved row index is loaded or the set has no more.
    while (d.recordCount() <= linha && d.buscaMais()) {
    }
    // If the same index still holds the same id it is used directly; otherwise the list has
    // changed and the row is found by DEC_ID.
    if (linha >= 0 && linha < d.recordCount() && d.valor(linha, QStringLiteral("DEC_ID")) == decId)
        d.setRecNo(linha);
    else
        d.locate({QStringLiteral("DEC_ID")}, {decId});
}
