// The built game under X on each back end ("-gl", "-dx9", "-dx8"): Ctrl+Shift+S writes Screenshot.bmp into the
// per-user folder showing the frame on screen, upright and complete; Alt+Enter to a window and back keeps
// drawing; and the Direct3D back ends show what OpenGL shows.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// The id of the shown top-level window with this title, empty when there is none.
std::string FindWindow(const std::string& scratch, const std::string& title)
{
    const std::string out = scratch + "/search.txt";
    if (!Shell("xdotool search --onlyvisible --name '^" + title + "$' > " + out + " 2>/dev/null"))
        return std::string();
    std::istringstream lines(ReadFile(out));
    std::string first;
    std::getline(lines, first);
    return Trimmed(first);
}

struct Picture {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels; // 0xRRGGBB, rows top to bottom

    uint32_t At(int x, int y) const { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }
};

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

// A 24-bit BMP as the game writes it; error names what is wrong.
Picture ReadBmp(const std::string& bytes, std::string& error)
{
    Picture p;
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) {
        error = "not a BMP";
        return p;
    }
    const int w = int(Le32(bytes, 18)), h = int(int32_t(Le32(bytes, 22)));
    const uint32_t offset = Le32(bytes, 10), bits = Le32(bytes, 28) & 0xFFFF;
    const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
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
            const size_t at = row + size_t(x) * 3;
            p.mPixels[size_t(y) * size_t(w) + size_t(x)] =
                uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
        }
    }
    return p;
}

int MaskShift(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A ZPixmap window dump of xwd with 32 bits per pixel (a 24-bit TrueColor screen).
Picture ReadXwd(const std::string& bytes, std::string& error)
{
    Picture p;
    if (bytes.size() < 100) {
        error = "short xwd file";
        return p;
    }
    const uint32_t headerSize = Be32(bytes, 0), version = Be32(bytes, 4), format = Be32(bytes, 8);
    const int w = int(Be32(bytes, 16)), h = int(Be32(bytes, 20));
    const uint32_t byteOrder = Be32(bytes, 28), bitsPerPixel = Be32(bytes, 44), bytesPerLine = Be32(bytes, 48);
    const uint32_t red = Be32(bytes, 56), green = Be32(bytes, 60), blue = Be32(bytes, 64), colours = Be32(bytes, 76);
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
            const uint32_t v = byteOrder == 0 ? Le32(bytes, at) : Be32(bytes, at);
            const uint32_t r = (v & red) >> MaskShift(red), g = (v & green) >> MaskShift(green),
                           b = (v & blue) >> MaskShift(blue);
            p.mPixels[size_t(y) * size_t(w) + size_t(x)] = r << 16 | g << 8 | b;
        }
    return p;
}

int Channel(uint32_t v, int shift)
{
    return int((v >> shift) & 0xFF);
}

// Whether a window pixel lies within tolerance of the range of the screenshot's pixels around (x, y):
// scaling with linear filtering mixes neighbours at edges.
bool MatchesAround(const Picture& shot, double x, double y, uint32_t seen, int tolerance)
{
    const int cx = int(x), cy = int(y);
    for (int shift : {16, 8, 0}) {
        int lo = 255, hi = 0;
        for (int j = std::max(0, cy - 1); j <= std::min(shot.mHeight - 1, cy + 1); ++j)
            for (int i = std::max(0, cx - 1); i <= std::min(shot.mWidth - 1, cx + 1); ++i) {
                lo = std::min(lo, Channel(shot.At(i, j), shift));
                hi = std::max(hi, Channel(shot.At(i, j), shift));
            }
        const int c = Channel(seen, shift);
        if (c < lo - tolerance || c > hi + tolerance)
            return false;
    }
    return true;
}

// The window's size from xwininfo; 0, 0 when it cannot be read.
void WindowSize(const std::string& scratch, const std::string& window, int& w, int& h)
{
    w = h = 0;
    const std::string out = scratch + "/info.txt";
    if (!Shell("xwininfo -id " + window + " > " + out + " 2>/dev/null"))
        return;
    std::istringstream lines(ReadFile(out));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (text.rfind("Width:", 0) == 0)
            w = std::stoi(text.substr(6));
        else if (text.rfind("Height:", 0) == 0)
            h = std::stoi(text.substr(7));
    }
}

// What one run of the game showed: the window in full screen, the screenshot, the window after Alt+Enter and
// after a second Alt+Enter.
struct GameCapture {
    Picture mFullScreen;
    Picture mShot;
    Picture mWindowed;
    Picture mBack;
};

Picture DumpWindow(const std::string& scratch, const std::string& window, const std::string& name)
{
    std::string error;
    EXPECT_TRUE(Shell("xwd -silent -id " + window + " > " + scratch + "/" + name));
    const Picture p = ReadXwd(ReadFile(scratch + "/" + name), error);
    EXPECT_TRUE(error.empty()) << name << ": " << error;
    return p;
}

// Alt+Enter, then frames of the new size until the window has w x h.
void ToggleAndWait(const std::string& scratch, const std::string& window, int w, int h)
{
    int cw = 0, ch = 0;
    for (int attempt = 0; attempt < 5 && !(cw == w && ch == h); ++attempt) {
        Shell("xdotool windowfocus --sync " + window + " > /dev/null 2>&1");
        Shell("xdotool key --clearmodifiers alt+Return > /dev/null 2>&1");
        for (int i = 0; i < 40 && !(cw == w && ch == h); ++i) {
            Pause(50);
            WindowSize(scratch, window, cw, ch);
        }
    }
    EXPECT_EQ(cw, w);
    EXPECT_EQ(ch, h);
    // A few frames at the new size.
    Pause(700);
}

void CaptureGame(const std::string& sw, GameCapture& out)
{
    const ScratchFolder folder("qm-screenshot-");
    const std::string& scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());
    const std::string shotPath = scratch + "/data/Brennick/Quillmere/Screenshot.bmp";
    // The pointer in the bar above the picture, away from the sampled area.
    Shell("xdotool mousemove 0 0 > /dev/null 2>&1");
    ChildProcess game(scratch, "game", GameCommand(QM_BIN_DIR, scratch, sw, "HOME=" + scratch + " "));
    ASSERT_TRUE(game.Started());
    std::string window;
    for (int i = 0; i < 400 && window.empty() && !game.HasExited(); ++i) {
        window = FindWindow(scratch, "Quillmere");
        if (window.empty())
            Pause(50);
    }
    ASSERT_FALSE(window.empty()) << game.Log();
    // The main menu holds still once the splashes (about 2.5 s), the intro (2 s) and its slide-in are over;
    // a key too early would photograph a picture that is still changing.
    Pause(9000);
    ASSERT_FALSE(game.HasExited()) << game.Log();

    for (int attempt = 0; attempt < 10 && !std::filesystem::exists(shotPath); ++attempt) {
        Shell("xdotool windowfocus --sync " + window + " > /dev/null 2>&1");
        Shell("xdotool key --clearmodifiers ctrl+shift+s > /dev/null 2>&1");
        for (int i = 0; i < 40 && !std::filesystem::exists(shotPath); ++i)
            Pause(50);
    }
    ASSERT_TRUE(std::filesystem::exists(shotPath)) << game.Log();
    // The writer may still be busy with the file: wait until its size stops changing.
    uintmax_t size = 0;
    for (int i = 0; i < 40; ++i) {
        Pause(50);
        const uintmax_t now = std::filesystem::file_size(shotPath);
        if (now == size && now > 54)
            break;
        size = now;
    }
    out.mFullScreen = DumpWindow(scratch, window, "full.xwd");
    std::string error;
    out.mShot = ReadBmp(ReadFile(shotPath), error);
    EXPECT_TRUE(error.empty()) << error;

    // The first start is full screen: to the game's own window size and back.
    ToggleAndWait(scratch, window, 1024, 768);
    out.mWindowed = DumpWindow(scratch, window, "windowed.xwd");
    ToggleAndWait(scratch, window, out.mFullScreen.mWidth, out.mFullScreen.mHeight);
    out.mBack = DumpWindow(scratch, window, "back.xwd");
    game.Signal("TERM");
    EXPECT_EQ(game.Wait(), 0) << game.Log();
}

// The game area scaled to fit the window, aspect kept, centred between black bars: every sampled window pixel
// lies within tolerance of the screenshot around the place it shows.
void ExpectWindowShowsTheShot(const Picture& shot, const Picture& seen)
{
    ASSERT_GT(seen.mWidth, 0);
    const double scale = std::min(double(seen.mWidth) / shot.mWidth, double(seen.mHeight) / shot.mHeight);
    const double left = (seen.mWidth - shot.mWidth * scale) / 2, top = (seen.mHeight - shot.mHeight * scale) / 2;
    int sampled = 0, wrong = 0;
    std::ostringstream firsts;
    for (int gy = 4; gy < shot.mHeight - 4; gy += 7)
        for (int gx = 4; gx < shot.mWidth - 4; gx += 7) {
            const int wx = int(left + (gx + 0.5) * scale), wy = int(top + (gy + 0.5) * scale);
            // The pointer's corner of the window.
            if (wx < 64 && wy < 64)
                continue;
            const double sx = (wx + 0.5 - left) / scale - 0.5, sy = (wy + 0.5 - top) / scale - 0.5;
            ++sampled;
            if (!MatchesAround(shot, sx, sy, seen.At(wx, wy), 16) && ++wrong <= 5)
                firsts << "\nwindow " << wx << "," << wy << " shows " << std::hex << seen.At(wx, wy)
                              << ", screenshot " << std::dec << int(sx) << "," << int(sy) << " has " << std::hex
                              << shot.At(int(sx), int(sy));
        }
    EXPECT_GT(sampled, 10000);
    // The main menu's particles and glows keep moving between the screenshot and the window's dump: a few
    // samples there may differ, a wrongly placed, scaled or stale picture differs almost everywhere.
    EXPECT_LE(wrong, sampled / 100) << "of " << sampled << firsts.str();
    // The bars stay black.
    if (top >= 1) {
        EXPECT_EQ(seen.At(seen.mWidth / 2, 0), 0u);
        EXPECT_EQ(seen.At(seen.mWidth / 2, seen.mHeight - 1), 0u);
    }
}

// Two window pictures of one size equal within 2 per channel, apart from a band of width pixels around the
// edges of the drawn game area, where linearly filtered scaling clamps differently on Direct3D.
void ExpectSamePicture(const Picture& want, const Picture& got, int ring)
{
    ASSERT_EQ(want.mWidth, got.mWidth);
    ASSERT_EQ(want.mHeight, got.mHeight);
    const double scale = std::min(want.mWidth / 1024.0, want.mHeight / 768.0);
    const int x0 = int((want.mWidth - 1024 * scale) / 2), y0 = int((want.mHeight - 768 * scale) / 2);
    const int x1 = want.mWidth - x0, y1 = want.mHeight - y0;
    int differing = 0, compared = 0;
    std::ostringstream firsts;
    for (int y = 0; y < want.mHeight; ++y)
        for (int x = 0; x < want.mWidth; ++x) {
            const bool inRing = x >= x0 - ring && x < x1 + ring && y >= y0 - ring && y < y1 + ring &&
                                !(x >= x0 + ring && x < x1 - ring && y >= y0 + ring && y < y1 - ring);
            if (inRing || (x < 64 && y < 64))
                continue;
            ++compared;
            const uint32_t a = want.At(x, y), b = got.At(x, y);
            bool close = true;
            for (int shift : {16, 8, 0})
                close = close && std::abs(Channel(a, shift) - Channel(b, shift)) <= 2;
            if (!close && ++differing <= 5)
                firsts << "\nat " << x << "," << y << ": " << std::hex << b << " want " << a;
        }
    // As above: the menu's moving particles and pulsing glows may differ (more between two runs, which
    // catch them at different moments), a wrong or stale picture differs almost everywhere.
    EXPECT_LE(differing, compared / 20) << "of " << compared << firsts.str();
}

TEST(GameDisplay, EveryBackEndScreenshotsTheFrameKeepsDrawingAcrossAltEnterAndShowsTheSamePicture)
{
    ASSERT_TRUE(Shell("xdotool version > /dev/null 2>&1")) << "xdotool is missing";
    ASSERT_TRUE(Shell("command -v xwd > /dev/null 2>&1")) << "xwd is missing (package x11-apps)";
    ASSERT_TRUE(Shell("command -v xwininfo > /dev/null 2>&1")) << "xwininfo is missing (package x11-utils)";
    GameCapture openGl;
    for (const char* sw : {"-gl", "-dx9", "-dx8"}) {
        SCOPED_TRACE(sw);
        GameCapture run;
        CaptureGame(sw, run);
        if (HasFatalFailure())
            return;
        // The whole game area, every row, more than a blank screen.
        EXPECT_EQ(run.mShot.mWidth, 1024);
        EXPECT_EQ(run.mShot.mHeight, 768);
        std::vector<uint32_t> colours(run.mShot.mPixels);
        std::sort(colours.begin(), colours.end());
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 2);
        ExpectWindowShowsTheShot(run.mShot, run.mFullScreen);
        // In a window the game area is drawn at its own size, then full screen again as before.
        ExpectWindowShowsTheShot(run.mShot, run.mWindowed);
        ExpectSamePicture(run.mFullScreen, run.mBack, 0);
        if (std::string(sw) == "-gl")
            openGl = run;
        else
            ExpectSamePicture(openGl.mFullScreen, run.mFullScreen, 2);
    }
}

} // namespace
} // namespace Mivo
