// XWindows: xwininfo's list of the root window's children, parsed.
#include "support/XWindows.h"

#include "support/GameProcess.h"

#include <sstream>

namespace Mivo {

bool XToolsPresent() { return Shell("xwininfo -version > /dev/null 2>&1"); }

std::vector<XWindow> TopLevelWindows(const std::string& scratch) {
    const std::string out = scratch + "/tree.txt";
    std::vector<XWindow> windows;
    if (!Shell("xwininfo -root -children > " + out + " 2>/dev/null"))
        return windows;
    std::istringstream lines(ReadFile(out));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t id = line.find("0x");
        const size_t open = line.find('"');
        if (id == std::string::npos || open == std::string::npos || line.find("root window") != std::string::npos)
            continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        windows.push_back({line.substr(id, line.find(' ', id) - id), line.substr(open + 1, close - open - 1)});
    }
    return windows;
}

} // namespace Mivo
