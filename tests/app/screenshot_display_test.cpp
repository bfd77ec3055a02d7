// The built game under X on each back end ("-gl", "-dx9", "-dx8"): Ctrl+Shift+S writes Screenshot.bmp into the
// per-user folder showing the frame on screen, upright and complete; Alt+Enter to a window and back keeps
// drawing; and the Direct3D back ends show what OpenGL shows.
#include "support/GameProcess.h"
#include "support/ShownPictures.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

int Channel(uint32_t v, int shift)
{
    return int((v >> shift) & 0xFF);
}

// What one run of the game showed: the window in full screen, the screenshot, the window after Alt+Enter and
// after a second Alt+Enter.
struct GameCapture {
    WindowPicture mFullScreen;
    WindowPicture mShot;
    WindowPicture mWindowed;
    WindowPicture mBack;
};

WindowPicture DumpWindow(const std::string& scratch, const std::string& window, const std::string& name)
{
    std::string error;
    EXPECT_TRUE(Shell("xwd -silent -id " + window + " > " + scratch + "/" + name));
    const WindowPicture p = ReadXwd(ReadFile(scratch + "/" + name), error);
    EXPECT_TRUE(error.empty()) << name << ": " << error;
    return p;
}

int CountDiffering(const WindowPicture& want, const WindowPicture& got, int ring, int& compared,
                   std::ostringstream& firsts);

// Waits until the window's picture holds still over the span: drawn (not all black), and two dumps the span
// apart agree but for the menu's moving particles. A loaded machine draws late, so this follows the picture.
bool WaitForStillPicture(const std::string& scratch, const std::string& window, int spanMs)
{
    return WaitUntil([&] {
        const WindowPicture before = DumpWindow(scratch, window, "before.xwd");
        Pause(spanMs);
        const WindowPicture after = DumpWindow(scratch, window, "after.xwd");
        if (before.mWidth == 0 || before.mWidth != after.mWidth || before.mHeight != after.mHeight ||
            std::all_of(after.mPixels.begin(), after.mPixels.end(), [](uint32_t p) { return (p & 0xFFFFFFu) == 0; }))
            return false;
        int compared = 0;
        std::ostringstream ignored;
        return CountDiffering(before, after, 0, compared, ignored) <= compared / 20;
    });
}

// Alt+Enter, then frames of the new size until the window has w x h. A busy machine takes long to switch, and a
// second Alt+Enter while it does would switch back: the key is pressed again only when it was not taken (the size
// unchanged for a long while).
void ToggleAndWait(const std::string& scratch, const std::string& window, int w, int h)
{
    int cw = 0, ch = 0;
    for (int attempt = 0; attempt < 3 && !(cw == w && ch == h); ++attempt) {
        Shell("xdotool windowfocus --sync " + window + " > /dev/null 2>&1");
        Shell("xdotool key --clearmodifiers alt+Return > /dev/null 2>&1");
        WaitUntil([&] {
            WindowSize(scratch, window, cw, ch);
            return cw == w && ch == h;
        }, 40);
    }
    EXPECT_EQ(cw, w);
    EXPECT_EQ(ch, h);
    // Frames at the new size.
    EXPECT_TRUE(WaitForStillPicture(scratch, window, 300));
}

// menu: the main menu's background, as the data holds it.
void CaptureGame(const std::string& sw, const WindowPicture& menu, GameCapture& out)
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
    WaitUntil([&] {
        window = FindShownWindow(scratch, "Quillmere");
        return !window.empty() || game.HasExited();
    });
    ASSERT_FALSE(window.empty()) << game.Log();
    // The main menu holds still once the splashes, the intro and its slide-in are over; a key too early would
    // photograph a picture that is still changing. The studio logo also holds still for seconds, longer on a
    // busy machine, so the wait is for the menu's own background first.
    ASSERT_TRUE(WaitUntil([&] { return MainMenuShown(DumpWindow(scratch, window, "menu.xwd"), menu); }))
        << game.Log();
    ASSERT_TRUE(WaitForStillPicture(scratch, window, 3000)) << game.Log();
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
void ExpectWindowShowsTheShot(const WindowPicture& shot, const WindowPicture& seen)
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
            if (!NearAround(shot, int(sx), int(sy), seen.At(wx, wy), 16) && ++wrong <= 5)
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

// The pixels of two window pictures of one size that differ by more than 2 on a channel, apart from a band
// of ring pixels around the edges of the drawn game area, where linearly filtered scaling clamps differently
// on Direct3D, and the pointer's corner; the first few go to firsts.
int CountDiffering(const WindowPicture& want, const WindowPicture& got, int ring, int& compared,
                   std::ostringstream& firsts)
{
    const double scale = std::min(want.mWidth / 1024.0, want.mHeight / 768.0);
    const int x0 = int((want.mWidth - 1024 * scale) / 2), y0 = int((want.mHeight - 768 * scale) / 2);
    const int x1 = want.mWidth - x0, y1 = want.mHeight - y0;
    int differing = 0;
    compared = 0;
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
    return differing;
}

// Two window pictures of one size equal within 2 per channel (see CountDiffering).
void ExpectSamePicture(const WindowPicture& want, const WindowPicture& got, int ring)
{
    ASSERT_EQ(want.mWidth, got.mWidth);
    ASSERT_EQ(want.mHeight, got.mHeight);
    int compared = 0;
    std::ostringstream firsts;
    const int differing = CountDiffering(want, got, ring, compared, firsts);
    // As above: the menu's moving particles and pulsing glows may differ (more between two runs, which
    // catch them at different moments), a wrong or stale picture differs almost everywhere.
    EXPECT_LE(differing, compared / 20) << "of " << compared << firsts.str();
}

TEST(GameDisplay, EveryBackEndScreenshotsTheFrameKeepsDrawingAcrossAltEnterAndShowsTheSamePicture)
{
    ASSERT_TRUE(Shell("xdotool version > /dev/null 2>&1")) << "xdotool is missing";
    ASSERT_TRUE(Shell("command -v xwd > /dev/null 2>&1")) << "xwd is missing (package x11-apps)";
    ASSERT_TRUE(Shell("command -v xwininfo > /dev/null 2>&1")) << "xwininfo is missing (package x11-utils)";
    const WindowPicture menu = DataPicture("images/menu/Background.png");
    ASSERT_GT(menu.mWidth, 0) << "the generated data (run qm-data)";
    GameCapture openGl;
    for (const char* sw : {"-gl", "-dx9", "-dx8"}) {
        SCOPED_TRACE(sw);
        GameCapture run;
        CaptureGame(sw, menu, run);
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
