// SystemRun: one run of the process's System with adjusted creators.
#include "support/SystemRun.h"

namespace Mivo {

namespace {

// Puts the System's creators back however the run ends.
class FactoryRestorer {
public:
    explicit FactoryRestorer(System& system) : mSystem(system), mSaved(system.GetFactory()) {}
    ~FactoryRestorer() { mSystem.SetFactory(mSaved); }
    FactoryRestorer(const FactoryRestorer&) = delete;
    FactoryRestorer& operator=(const FactoryRestorer&) = delete;

private:
    System& mSystem;
    SystemFactory mSaved;
};

} // namespace

int RunSystemWith(const std::string& commandLine, const std::function<void(SystemFactory&)>& adjust)
{
    System* system = System::GetInstance();
    if (system == nullptr)
        return -1;
    FactoryRestorer restorer(*system);
    if (adjust)
        adjust(system->GetFactory());
    // The raw command line, as the entry function hands it over.
    std::string line = commandLine;
    char* args[] = {&line[0], nullptr};
    return RunSystemMain(1, args, 0);
}

} // namespace Mivo
