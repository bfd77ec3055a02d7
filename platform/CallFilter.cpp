// FilterCalls: the lines of a recorded call log picked by call name.
#include "platform/CallFilter.h"

namespace Mivo::Platform {

std::vector<std::string> FilterCalls(const std::vector<std::string>& calls, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find('('));
        for (const std::string& n : names)
            if (n == name) {
                out.push_back(call);
                break;
            }
    }
    return out;
}

} // namespace Mivo::Platform
