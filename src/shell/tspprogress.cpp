/*
 * Runs long work inside a display that the UserInterface creates, turning the work's reports into
 * a percentage, a bar and time estimates. Executa keeps the display in m_janela only while it runs
 * and calls OnExecute from inside it. The work calls Increment, which redraws now and then, pumps
 * events and raises EAbortProgress on a confirmed cancel, while the display's timer calls
 * timerTimer. Execute wraps Executa and shows ordinary failures.
 */
#include "shell/tspprogress.h"

#include "shell/formatacao.h"
#include "shell/userinterface.h"

#include <cmath>

TSPProgress::TSPProgress(UserInterface &ui) : m_ui(ui)
{
}

TSPProgress::~TSPProgress() = default;

void TSPProgress::setMessage(const QString &texto)
{
    m_message = texto;
    if (m_janela)
        m_janela->setMensagem(texto);
}

void TSPProgress::setMaxCount(int n)
{
    m_maxCount = n;
    m_posicao = 0;
    m_contador = 0;
}

DesfechoProgresso TSPProgress::Executa()
{
    std::unique_ptr<JanelaProgresso> janela = m_ui.criaJanelaProgresso();
    m_janela = janela.get();
    m_inicio = QDateTime::currentDateTime();
    m_contador = 0;
    m_redesenhos = 0;
    DesfechoProgresso desfecho;
    m_cancelado = false;
    m_janela->setMensagem(m_message);
    m_janela->atualiza(AbsoluteInc ? QString() : QStringLiteral("0%"), 0, QStringLiteral("00:00:00"));
    m_redesenhos = 0;
    m_janela->executa(
        Caption, CanCancel,
        [&] {
            // nothing may leave through the display's event loop: what ended the work is kept
            try {
                if (OnExecute)
                    OnExecute(*this);
                m_janela->beep();
            } catch (const EAbortProgress &) {
                desfecho.estado = DesfechoProgresso::Cancelado;
                m_cancelado = true;
            } catch (...) {
                desfecho.estado = DesfechoProgresso::Falhou;
                desfecho.erro = std::current_exception();
            }
        },
        [this] { timerTimer(); });
    // The display is destroyed with janela when this function returns, so the pointer is cleared
    // before then and nothing reaches it after the run.
    m_janela = nullptr;
    return desfecho;
}

bool TSPProgress::Execute()
{
    const DesfechoProgresso desfecho = Executa();
    // A cancel also returns false; cancelado() tells it apart from a failure.
    if (desfecho.estado != DesfechoProgresso::Falhou)
        return desfecho.concluido();
    try {
        desfecho.relanca();
    } catch (const ErroGrave &) {
        throw;
    } catch (const std::exception &e) {
        m_ui.mostraErro(mensagemDe(e));
    }
    return false;
}

void TSPProgress::Increment(int n)
{
    m_posicao += n;
    // Redraws only when the countdown is spent, then waits MaxCount/500 calls: with MaxCount
    // 10000, one call in 21 redraws, and below 500 every call redraws.
    if (m_contador <= 0) {
        if (m_maxCount == 0)
            throw OrbelError(QStringLiteral("SPProgress: Falta informar o valor de MaxCount"));
        atualizaTela();
        m_contador = m_maxCount / 500;
    } else {
        --m_contador;
    }
    m_ui.processaEventos();
    if (m_janela && m_janela->cancelamentoPedido()) {
        if (m_ui.mensagem(QString(), QStringLiteral("Confirma o cancelamento do processo?"),
                          UserInterface::Icone::Pergunta,
                          UserInterface::Botoes(UserInterface::Sim) | UserInterface::Nao) ==
            UserInterface::Sim)
            throw EAbortProgress();
        // Answering No takes the request back, so the question is not asked again on the next
        // call.
        m_janela->limpaCancelamento();
    }
}

void TSPProgress::atualizaTela()
{
    ++m_redesenhos;
    if (!m_janela)
        return;
    // Position 250 of 1000 gives 25.0, shown as 25%.
    const double fracao = double(m_posicao) / m_maxCount * 100.0;
    // the callers' counts are estimates from the file's size: past the estimate the work is
    // still under way, so the display stays at 100% rather than counting on beyond it
    const int percentual = std::min(100, int(std::nearbyint(fracao))); // halves to the even neighbour
    const qint64 decorrido = m_inicio.msecsTo(QDateTime::currentDateTime());
    // Total estimate: 30 s for 250 steps with MaxCount 1000 is 120 ms a step, so 120 s.
    const double porPasso = m_posicao > 0 ? double(decorrido) / m_posicao : 0;
    const QString estimado = Formatacao::duracao(qint64(std::max(m_maxCount, m_posicao) * porPasso));
    const QString inc = AbsoluteInc ? QStringLiteral("%1/%2").arg(m_posicao).arg(m_maxCount)
                                    : QStringLiteral("%1%").arg(std::max(0, percentual));
    m_janela->atualiza(inc, std::min(100, std::max(0, percentual)), estimado);
    m_ui.processaEventos();
}

void TSPProgress::timerTimer()
{
    if (!m_janela)
        return;
    const qint64 decorrido = m_inicio.msecsTo(QDateTime::currentDateTime());
    // Remaining time assumes the pace so far; before the first step it shows zero.
    const qint64 restante =
        m_posicao > 0 ? qint64(double(m_maxCount - m_posicao) * decorrido / m_posicao) : 0;
    m_janela->atualizaTempos(Formatacao::duracao(decorrido), Formatacao::duracao(restante));
    m_ui.processaEventos();
}
