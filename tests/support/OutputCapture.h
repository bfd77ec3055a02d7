// Standard output captured around a piece of work, and the check that a save wrote no handler as unregistered.
#pragma once

#include <functional>
#include <string>

namespace Mivo {

// Everything the action printed on standard output (not nestable: one capture at a time).
std::string CaptureStdout(const std::function<void()>& action);

// Runs a save under capture and fails the current test when it printed the binding layer's "There is no function
// info" (a saved handler that no registration recognises). Returns the output, which is also echoed.
std::string SaveWithoutUnregisteredHandlers(const std::function<void()>& save);

} // namespace Mivo
