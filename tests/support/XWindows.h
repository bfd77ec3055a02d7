// XWindows: the top-level windows of the X display the tests run on, read with xwininfo (package
// x11-utils) and xdotool, for tests that watch a program's windows from outside, and the pictures of
// window dumps (xwd) and of the game's screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The id of the shown top-level window with this title (xdotool), empty when there is none.
std::string FindShownWindow(const std::string& scratch, const std::string& title);

// The window's size from xwininfo; 0, 0 when it cannot be read.
void WindowSize(const std::string& scratch, const std::string& window, int& w, int& h);

// A picture read from a file: a window dump or a screenshot.
struct WindowPicture {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels; // 0xRRGGBB, rows top to bottom

    uint32_t At(int x, int y) const { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }
};

// A 24-bit BMP as the game writes it; error names what is wrong.
WindowPicture ReadBmp(const std::string& bytes, std::string& error);
// A ZPixmap window dump of xwd with 32 bits per pixel (a 24-bit TrueColor screen).
WindowPicture ReadXwd(const std::string& bytes, std::string& error);

} // namespace Mivo
