// Process facts over POSIX and the C library.
#include "platform/Process.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <locale>

namespace Mivo::Platform {

uint32_t GetProcessId()
{
    return static_cast<uint32_t>(getpid());
}

bool GetEnvironmentValue(const std::string& name, std::string& out)
{
    out.clear();
    if (name.empty() || name.find('=') != std::string::npos)
        return false;
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return false;
    out = value;
    return true;
}

std::string QueryDefaultLocaleName()
{
    // A locale object reads the environment as setlocale would, but leaves the process locale alone:
    // other threads may be converting numbers meanwhile.
    std::string name;
    try {
        name = std::locale("").name();
    } catch (const std::exception&) {
        // The environment names a locale this system does not have.
    }
    // The plain C locale knows no letters outside ASCII; its UTF-8 form knows them all.
    if (name.empty() || name == "C" || name == "POSIX")
        name = "C.UTF-8";
    return name;
}

} // namespace Mivo::Platform
