// Process facts: id, environment variables, the default locale's name.
#pragma once

#include <cstdint>
#include <string>

namespace Mivo::Platform {

uint32_t GetProcessId();

// out = the variable's value; false when it is not set.
bool GetEnvironmentValue(const std::string& name, std::string& out);

// The name of the default locale the environment chooses (LC_ALL, LC_*, LANG), without switching the
// process locale. "C", "POSIX" and a locale the system does not have answer "C.UTF-8".
std::string QueryDefaultLocaleName();

} // namespace Mivo::Platform
