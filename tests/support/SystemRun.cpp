// SystemRun: one run of the process's System with adjusted creators.
#include "support/SystemRun.h"

namespace Mivo {

int RunSystemWith(const std::string& commandLine, const std::function<void(SystemFactory&)>& adjust)
{
    System* system = System::GetInstance();
    if (system == nullptr)
        return -1;
    SystemFactoryScope restorer(*system);
    if (adjust)
        adjust(system->GetFactory());
    // The raw command line, as the entry function hands it over.
    std::string line = commandLine;
    char* args[] = {&line[0], nullptr};
    return RunSystemMain(1, args, 0);
}

} // namespace Mivo
