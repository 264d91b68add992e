#include "shell/plataforma.h"

#include <QtGlobal>

#include <csignal>
#ifndef Q_OS_WIN
#include <cerrno>
#include <signal.h>
#endif

namespace Plataforma
{

void EncerraNosSinaisDeTermino()
{
#ifndef Q_OS_WIN
    for (const int sinal : {SIGINT, SIGTERM}) {
        struct sigaction atual {
        };
        // an ignored signal stays ignored (nohup, a shell's background job)
        if (sigaction(sinal, nullptr, &atual) == 0 && atual.sa_handler != SIG_IGN)
            signal(sinal, SIG_DFL);
    }
#endif
    // Windows has no such signals to reset; console events keep their default handling.
}

namespace
{
// what a signal handler may touch
volatile std::sig_atomic_t g_parada = 0;
const int kSinais[] = {SIGINT, SIGTERM};

extern "C" void pedeParada(int sinal)
{
    if (g_parada) {
        // asked twice: the clerk wants it gone now; the database was not committed
        std::signal(sinal, SIG_DFL);
        std::raise(sinal);
        return;
    }
    g_parada = 1;
}

#ifndef Q_OS_WIN
struct sigaction g_anteriores[2];
bool g_ignorado[2];
#else
void (*g_anteriores[2])(int);
#endif
} // namespace

bool ProcessoVivo(qint64 pid)
{
#ifndef Q_OS_WIN
    if (pid <= 0)
        return false;
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    // Windows keeps a running capture's open files from being deleted anyway
    Q_UNUSED(pid);
    return false;
#endif
}

ParadaPorSinal::ParadaPorSinal()
{
    g_parada = 0;
    for (int i = 0; i < 2; ++i) {
#ifndef Q_OS_WIN
        sigaction(kSinais[i], nullptr, &g_anteriores[i]);
        // an ignored signal stays ignored (nohup, a shell's background job)
        g_ignorado[i] = g_anteriores[i].sa_handler == SIG_IGN;
        if (g_ignorado[i])
            continue;
        struct sigaction nova {
        };
        nova.sa_handler = pedeParada;
        sigemptyset(&nova.sa_mask);
        sigaction(kSinais[i], &nova, nullptr);
#else
        g_anteriores[i] = std::signal(kSinais[i], pedeParada);
#endif
    }
}

ParadaPorSinal::~ParadaPorSinal()
{
    for (int i = 0; i < 2; ++i) {
#ifndef Q_OS_WIN
        if (!g_ignorado[i])
            sigaction(kSinais[i], &g_anteriores[i], nullptr);
#else
        std::signal(kSinais[i], g_anteriores[i]);
#endif
    }
}

bool ParadaPorSinal::pedida()
{
    return g_parada != 0;
}

} // namespace Plataforma
