#include "shell/plataforma.h"

#include <QtGlobal>

#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#endif

namespace Plataforma
{

namespace
{
std::atomic<bool> g_pedida{false};
int g_vigias = 0; // ParadaPorSinal objects alive; the program has one thread

#ifdef Q_OS_WIN
BOOL WINAPI anotaConsole(DWORD evento)
{
    if (evento != CTRL_C_EVENT && evento != CTRL_BREAK_EVENT && evento != CTRL_CLOSE_EVENT)
        return FALSE;
    g_pedida = true;
    return TRUE;
}
#else
void anota(int)
{
    g_pedida = true;
}
#endif

void instala(bool vigiar)
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(anotaConsole, vigiar ? TRUE : FALSE);
#else
    for (const int sinal : {SIGINT, SIGTERM}) {
        struct sigaction atual {
        };
        // an ignored signal stays ignored (nohup, a shell's background job)
        if (sigaction(sinal, nullptr, &atual) != 0 || atual.sa_handler == SIG_IGN)
            continue;
        struct sigaction nova {
        };
        nova.sa_handler = vigiar ? &anota : SIG_DFL;
        sigemptyset(&nova.sa_mask);
        sigaction(sinal, &nova, nullptr);
    }
#endif
}
} // namespace

void EncerraNosSinaisDeTermino()
{
#ifndef Q_OS_WIN
    instala(g_vigias > 0);
#endif
    // Windows has no such signals to reset; console events keep their default handling.
}

ParadaPorSinal::ParadaPorSinal()
{
    if (g_vigias++ == 0) {
        g_pedida = false;
        instala(true);
    }
}

ParadaPorSinal::~ParadaPorSinal()
{
    if (--g_vigias == 0)
        instala(false);
}

bool ParadaPedida()
{
    return g_pedida;
}

} // namespace Plataforma
