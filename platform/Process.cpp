// Process facts over POSIX and the C library.
#include "platform/Process.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>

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
    const char* name = std::setlocale(LC_ALL, "");
    std::string result = name != nullptr ? name : "";
    std::setlocale(LC_ALL, "C");
    return result;
}

} // namespace Mivo::Platform
