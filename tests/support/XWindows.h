// XWindows: the top-level windows of the X display the tests run on, read with xwininfo (package
// x11-utils), for tests that watch a program's windows from outside.
#pragma once

#include <string>
#include <vector>

namespace Mivo {

struct XWindow {
    std::string mId;
    std::string mName;
};

// Whether xwininfo can be run.
bool XToolsPresent();

// Top-level windows, topmost first (xwininfo lists the root's children that way). scratch: a folder
// for the tool's output.
std::vector<XWindow> TopLevelWindows(const std::string& scratch);

} // namespace Mivo
