// SystemRun: runs the process's own System (the game's real start-up path: platform, application,
// settings store, main loop, shutdown) inside the test process, with some of its creators replaced
// for that one run.
#pragma once

#include "base/System.h"

#include <functional>
#include <string>

namespace Mivo {

// Puts the System's creators back however the scope ends.
class SystemFactoryScope {
public:
    explicit SystemFactoryScope(System& system) : mSystem(system), mSaved(system.GetFactory()) {}
    ~SystemFactoryScope() { mSystem.SetFactory(mSaved); }
    SystemFactoryScope(const SystemFactoryScope&) = delete;
    SystemFactoryScope& operator=(const SystemFactoryScope&) = delete;

private:
    System& mSystem;
    SystemFactory mSaved;
};

// adjust changes a copy of the System's creators for the run; they are restored afterwards. Answers
// Main's exit code, or -1 when the process has no System.
int RunSystemWith(const std::string& commandLine, const std::function<void(SystemFactory&)>& adjust);

} // namespace Mivo
