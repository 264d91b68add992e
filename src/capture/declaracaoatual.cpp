/*
 * Tracks the declaration being read from a return file and decides what each record writes,
 * without touching the database itself. CamposCabecalho keeps header fields by name, numbered in
 * the order first given. DeclaracaoAtual fills these fields on inicia (record 0A) and guarda,
 * resets them through limpaCabecalho, and advances the number only in declaracaoGravada. evento
 * folds each record 10 into the situation, the first delivery date and the per-number history
 * counter, and returns an Escrita telling the caller which writes to issue. situacaoGravada
 * remembers what the row holds, so an update that would change nothing is skipped.
 */
#include "capture/declaracaoatual.h"

#include "capture/conversoesretorno.h"
#include "shell/formatacao.h"

#include <QDateTime>

using namespace RegistrosDeclaracao;

void CamposCabecalho::poe(const QString &nome, const QVariant &valor)
{
    // insere gives the field's number; a number equal to the current value count is a first-seen
    // name, so its value is appended and names and values stay aligned by index.
    const int i = m_nomes.insere(nome);
    if (size_t(i) == m_valores.size())
        m_valores.push_back(valor);
    else
        m_valores[size_t(i)] = valor;
}

QVariant CamposCabecalho::value(const QString &nome) const
{
    const int i = m_nomes.indice(nome);
    // A name never given yields an invalid QVariant instead of reading past the values.
    return i >= 0 ? m_valores[size_t(i)] : QVariant();
}

DeclaracaoAtual::DeclaracaoAtual(double proximo, std::map<double, qint64> historicos,
                                 const QString &retornoCodigo)
    : m_proximo(proximo), m_atual(proximo), m_historicos(std::move(historicos)),
      m_retornoCodigo(retornoCodigo)
{
    // a record 02 before any 0A still gets the current number, never 0
    m_cabecalho.poe(QStringLiteral("DEC_ID"), m_atual);
    m_cabecalho.poe(QStringLiteral("RETORNO_CODIGO"), m_retornoCodigo);
    // The blank text fields and today's dates are set here too, so the first declaration's row has
    // them before any record sets them.
    limpaCabecalho();
}

void DeclaracaoAtual::inicia(const Atribuicoes &campos)
{
    m_detalhesGravados = false;
    m_situacaoConhecida = false;
    // m_proximo advances only in declaracaoGravada, so a second 0A with no row written in between
    // reuses the same number.
    m_atual = m_proximo;
    m_cabecalho.poe(QStringLiteral("DEC_ID"), m_atual);
    m_cabecalho.poe(QStringLiteral("RETORNO_CODIGO"), m_retornoCodigo);
    guarda(campos);
    limpaCabecalho();
}

void DeclaracaoAtual::guarda(const Atribuicoes &campos)
{
    for (const Atribuicao &x : campos)
        m_cabecalho.poe(x.parametro, x.valor);
}

void DeclaracaoAtual::declaracaoGravada()
{
    m_primeiraEntrega = QDate();
    m_situacao.clear();
    limpaCabecalho();
    // The number moves on only after a row is written: a run starting at 501 writes its first row
    // as 501 and the next 0A takes 502.
    m_proximo += 1;
}

void DeclaracaoAtual::somaOutrasEntradas(QStringView campo)
{
    // The carried text and the new field are parsed as numbers, added and formatted back,
    // left-padded with zeros to 15 characters; if they parse to 100 and 25, the stored text is
    // numeroDecimal(125) padded to fifteen. A longer result is not cut, since rightJustified does
    // not truncate by default.
    const double o = ConversoesRetorno::Valor(m_anteriores.outras) + ConversoesRetorno::Valor(campo);
    m_anteriores.outras = Formatacao::numeroDecimal(o).rightJustified(15, u'0');
}

void DeclaracaoAtual::limpaCabecalho()
{
    static const QString textos[] = {QStringLiteral("MUNIC_CODIGO"),   QStringLiteral("DEC_NOME"),
                                     QStringLiteral("DAMEF_CODIGO"),   QStringLiteral("TIPO_CONTRIB_CODIGO"),
                                     QStringLiteral("REG_CODIGO"),     QStringLiteral("DEC_SUBSTITUICAO"),
                                     QStringLiteral("DEC_MUDOUMUNIC"), QStringLiteral("DEC_PROTOCOLO"),
                                     QStringLiteral("DEC_IRREGULAR"),  QStringLiteral("ESCRITA_CONTABIL"),
                                     QStringLiteral("CNAEF_ID"),       QStringLiteral("DESMEMBRAMENTO"),
                                     QStringLiteral("NOME_MUNICIPIO")};
    static const QString datas[] = {QStringLiteral("DEC_ENTREGA_DATA"), QStringLiteral("DEC_PRIM_ENTREGA"),
                                    QStringLiteral("DEC_PROCESSAMENTO")};
    for (const QString &c : textos)
        m_cabecalho.poe(c, QString());
    // DEC_EXERCICIO resets to the integer 0, not to an empty text.
    m_cabecalho.poe(QStringLiteral("DEC_EXERCICIO"), 0);
    // the clock is read at most a few times a second: reading it costs more than a line
    if (!m_relogio.isValid() || m_relogio.elapsed() >= 250) {
        const QDateTime agora = QDateTime::currentDateTime();
        m_hoje = agora.date();
        // Milliseconds are dropped so the stored hour holds whole seconds.
        m_horaAtual = QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
        m_relogio.start();
    }
    // All three date fields get the same cached day, refreshed at most every 250 ms.
    for (const QString &c : datas)
        m_cabecalho.poe(c, m_hoje);
    m_cabecalho.poe(QStringLiteral("DEC_ENTREGA_HORA"), m_horaAtual);
}

void DeclaracaoAtual::situacaoGravada(const QString &situacao)
{
    // Records what the row now holds, the situation just written and the first delivery date at
    // this moment, for evento to compare against.
    m_situacaoConhecida = true;
    m_situacaoNoBanco = situacao;
    m_primeiraNoBanco = m_primeiraEntrega;
}

DeclaracaoAtual::Escrita DeclaracaoAtual::evento(const Evento &e)
{
    Escrita w;
    // The first event's delivery date sticks until declaracaoGravada clears it, so every later
    // event reports the same DEC_PRIM_ENTREGA.
    if (!m_primeiraEntrega.isValid())
        m_primeiraEntrega = e.entrega;
    w.primeiraEntrega = m_primeiraEntrega;
    // The detail rows are flagged once per declaration; inicia resets the flag.
    if (!m_detalhesGravados) {
        m_detalhesGravados = true;
        w.detalhes = true;
    }
    bool recusa = false;
    // Every error slot is checked; one refusal code is enough to refuse the event.
    for (const QString &s : e.erros)
        recusa = recusa || RecusaDeclaracao(s);
    // Once "E" the situation stays; otherwise it follows this event. Refused then accepted gives R
    // then E; accepted then refused gives E and E.
    if (m_situacao != QLatin1String("E"))
        m_situacao = recusa ? QStringLiteral("R") : QStringLiteral("E");
    // An accepted event asks for the complete update, which writes "E" and the current first
    // delivery; situacaoGravada then lets the check below see the row as current, so no separate
    // situation update follows.
    if (m_situacao == QLatin1String("E") && !recusa) {
        w.atualizacaoCompleta = true;
        m_ultimoRegimeCompleto = e.regime;
        situacaoGravada(QStringLiteral("E"));
    }
    // the situation update is skipped when the row already holds what it would write
    if (!m_situacaoConhecida || m_situacaoNoBanco != m_situacao || m_primeiraNoBanco != m_primeiraEntrega) {
        w.situacao = true;
        w.situacaoNova = m_situacao;
        situacaoGravada(m_situacao);
    }
    // numbers of this run can only meet rows left by earlier ones
    w.historico = ++m_historicos[m_atual];
    // while the last complete event was of regime 58 the carried other entries start from zero
    if (m_ultimoRegimeCompleto == QLatin1String("58"))
        m_anteriores.outras = QStringLiteral("000000000000000");
    return w;
}
