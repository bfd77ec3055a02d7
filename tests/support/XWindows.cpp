// XWindows: xwininfo's list of the root window's children and a window's size, parsed; xdotool's window
// search; the BMP and xwd readers.
#include "support/XWindows.h"

#include "support/GameProcess.h"

#include <algorithm>
#include <sstream>

namespace Mivo {

namespace {

// Each byte goes through uint8_t first, since a char of 0x80 or more could sign-extend and spoil
// the upper bits. Indexing is unchecked, so callers make sure that at + 3 lies inside b.
uint32_t Le32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint32_t Be32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// Counts the zero bits below the mask's lowest set bit: 0x00FF0000 gives 16. A zero mask gives 0;
// without that test the loop would not end.
int MaskShift(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

// Asks for xwininfo alone, so true says nothing about xdotool, which FindShownWindow needs.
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
        // A window's line needs both an id and a quoted name; the root's own line also carries an
        // id, so it is dropped by its wording.
        if (id == std::string::npos || open == std::string::npos || line.find("root window") != std::string::npos)
            continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        // A line such as 0x1e00003 "Game": ... gives the id 0x1e00003 and the name Game.
        windows.push_back({line.substr(id, line.find(' ', id) - id), line.substr(open + 1, close - open - 1)});
    }
    return windows;
}

// The anchors make the whole name match, but xdotool reads the title as a regular expression, so a
// dot in it matches any character. Of several matches the first line wins.
std::string FindShownWindow(const std::string& scratch, const std::string& title)
{
    const std::string out = scratch + "/search.txt";
    if (!Shell("xdotool search --onlyvisible --name '^" + title + "$' > " + out + " 2>/dev/null"))
        return std::string();
    std::istringstream lines(ReadFile(out));
    std::string first;
    std::getline(lines, first);
    return Trimmed(first);
}

WindowPicture ReadBmp(const std::string& bytes, std::string& error)
{
    WindowPicture p;
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) {
        error = "not a BMP";
        return p;
    }
    const int w = int(Le32(bytes, 18)), h = int(int32_t(Le32(bytes, 22)));
    // The bit count is a 16-bit field, so the mask drops the two bytes after it.
    const uint32_t offset = Le32(bytes, 10), bits = Le32(bytes, 28) & 0xFFFF;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16.
    const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
    // A negative height, which marks a top-down BMP, is refused. The exact size match keeps the
    // pixel loop inside bytes.
    if (w <= 0 || h <= 0 || bits != 24 || offset != 54 || bytes.size() != 54 + stride * size_t(h) ||
        Le32(bytes, 2) != bytes.size()) {
        error = "unexpected BMP header or size";
        return p;
    }
    p.mWidth = w;
    p.mHeight = h;
    p.mPixels.resize(size_t(w) * size_t(h));
    // Stored bottom row first.
    for (int y = 0; y < h; ++y) {
        const size_t row = 54 + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red: bytes 10 20 30 (hex) become 0x302010.
            const size_t at = row + size_t(x) * 3;
            p.mPixels[size_t(y) * size_t(w) + size_t(x)] =
                uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
        }
    }
    return p;
}

WindowPicture ReadXwd(const std::string& bytes, std::string& error)
{
    WindowPicture p;
    if (bytes.size() < 100) {
        error = "short xwd file";
        return p;
    }
    const uint32_t headerSize = Be32(bytes, 0), version = Be32(bytes, 4), format = Be32(bytes, 8);
    const int w = int(Be32(bytes, 16)), h = int(Be32(bytes, 20));
    const uint32_t byteOrder = Be32(bytes, 28), bitsPerPixel = Be32(bytes, 44), bytesPerLine = Be32(bytes, 48);
    const uint32_t red = Be32(bytes, 56), green = Be32(bytes, 60), blue = Be32(bytes, 64), colours = Be32(bytes, 76);
    // Pixels start after the header and the colour map, whose entries take 12 bytes each.
    const size_t data = size_t(headerSize) + size_t(colours) * 12;
    if (version != 7 || format != 2 || bitsPerPixel != 32 || w <= 0 || h <= 0 ||
        bytes.size() < data + size_t(bytesPerLine) * size_t(h)) {
        error = "unexpected xwd layout";
        return p;
    }
    p.mWidth = w;
    p.mHeight = h;
    p.mPixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = data + size_t(y) * bytesPerLine + size_t(x) * 4;
            // The header is read big-endian, but the pixels follow the byte order it names, 0
            // being least significant byte first.
            const uint32_t v = byteOrder == 0 ? Le32(bytes, at) : Be32(bytes, at);
            // With a green mask of 0xFF00, 0x102030 gives 0x20. The packing below expects channels
            // of 8 bits.
            const uint32_t r = (v & red) >> MaskShift(red), g = (v & green) >> MaskShift(green),
                           b = (v & blue) >> MaskShift(blue);
            p.mPixels[size_t(y) * size_t(w) + size_t(x)] = r << 16 | g << 8 | b;
        }
    return p;
}

void WindowSize(const std::string& scratch, const std::string& window, int& w, int& h)
{
    // Cleared first, so a failed command leaves 0, 0.
    w = h = 0;
    const std::string out = scratch + "/info.txt";
    if (!Shell("xwininfo -id " + window + " > " + out + " 2>/dev/null"))
        return;
    std::istringstream lines(ReadFile(out));
    std::string line;
    while (std::getline(lines, line)) {
        // A blank line makes the search return npos; capping it at the line's size gives an empty
        // text where substr would otherwise throw.
        const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        // Matches only at the start of the text, so a label that merely contains the word is
        // passed over. stoi skips the blanks before the number.
        if (text.rfind("Width:", 0) == 0)
            w = std::stoi(text.substr(6));
        else if (text.rfind("Height:", 0) == 0)
            h = std::stoi(text.substr(7));
    }
}

} // namespace Mivo
