#pragma once

// What differs between the systems the program runs on, behind one small seam.
#include <QtGlobal>

namespace Plataforma
{
// Ends the process at once, as for any program, when it is asked to stop (SIGINT, SIGTERM). The
// database client answers those signals on its own by closing every attachment from a thread of
// its own and letting the process run on with dead connections; racing an exit (the display gone
// at logout) it can spin for ever holding the database file. The client installs its handlers on
// the first attachment, so this runs after connecting. The engine's careful writes keep the file
// sound, and a capture cut short is redone with replacement.
void EncerraNosSinaisDeTermino();

// Whether a process of that number runs now. Always false on Windows, where the open files of a
// running process cannot be deleted anyway.
bool ProcessoVivo(qint64 pid);

// While it lives, a first SIGINT or SIGTERM (Ctrl+C in a console) only asks the work to stop, so
// that it can roll back and clean up; a second one ends the process at once, as before. The
// earlier handling comes back when it goes.
class ParadaPorSinal
{
  public:
    ParadaPorSinal();
    ~ParadaPorSinal();
    ParadaPorSinal(const ParadaPorSinal &) = delete;
    ParadaPorSinal &operator=(const ParadaPorSinal &) = delete;

    // Whether a signal asked the work to stop since this was made.
    static bool pedida();
};
} // namespace Plataforma
