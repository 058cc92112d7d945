// davaro2000 - engineering calculator for process plant design.
#include "app/startsound.h"

#include "platform/programmodule.h"

#include <string>

bool PlayStartSound(QObject *owner, const char *source)
{
    std::string reason;
    void *module = OpenProgramModule(kStartSoundModule, reason);
    const auto play = reinterpret_cast<StartSoundEntry>(ProgramModuleEntry(module, kStartSoundEntry));
    return play && play(owner, source);
}
