// Process facts: id, environment variables, the default locale's name.
#pragma once

#include <cstdint>
#include <string>

namespace Mivo::Platform {

uint32_t GetProcessId();

// out = the variable's value; false when it is not set.
bool GetEnvironmentValue(const std::string& name, std::string& out);

// Switches the C library to the system's default locale, takes its name, and switches back to "C".
std::string QueryDefaultLocaleName();

} // namespace Mivo::Platform
