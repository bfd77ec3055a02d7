// GameWindowRun: the built game in a window, driven with xdotool and watched through window dumps.
#include "support/GameWindowRun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace Mivo {

namespace {

// Measured on the steady clock, so a change of the system time during a long wait neither shortens
// nor stretches it.
int ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

} // namespace

// The game is started here already, since mGame launches its command when it is constructed. HOME
// points into the scratch folder, and the space after it separates it from the game's own
// variables that follow. mWindow stays empty until WaitForWindow finds the window, so that call
// has to come before any dump, click or key.
GameWindowRun::GameWindowRun(const std::string& scratch, const std::string& tag)
    : mScratch(scratch), mGame(scratch, tag, GameCommand(QM_BIN_DIR, scratch, "", "HOME=" + scratch + " "))
{
}

::testing::AssertionResult GameWindowRun::ToolsReady()
{
    if (!Shell("xdotool version > /dev/null 2>&1"))
        return ::testing::AssertionFailure() << "xdotool is missing";
    if (!Shell("command -v xwd > /dev/null 2>&1"))
        return ::testing::AssertionFailure() << "xwd is missing (package x11-apps)";
    if (!XToolsPresent())
        return ::testing::AssertionFailure() << "xwininfo is missing (package x11-utils)";
    Shell("xdotool mousemove 0 0 > /dev/null 2>&1");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameWindowRun::WaitForWindow()
{
    const auto start = std::chrono::steady_clock::now();
    // The search ends when a window is found, the game exits or the time is up. Checking for the
    // exit makes a game that dies at start-up fail at once with its log instead of using up the
    // whole bound. A second call returns success immediately, as mWindow is already set.
    while (mWindow.empty() && !mGame.HasExited() && ElapsedMs(start) < kGameWindowWaitMs) {
        mWindow = FindShownWindow(mScratch, "Quillmere");
        if (mWindow.empty())
            Pause(50);
    }
    if (mWindow.empty())
        return ::testing::AssertionFailure() << "no window\n" << mGame.Log();
    return ::testing::AssertionSuccess();
}

// Each dump overwrites the same window.xwd, so two runs that share a scratch folder must not dump
// at the same time. When xwd fails, a default-constructed picture comes back and the error text is
// dropped, so the conditions given to WaitUntil have to cope with such a picture.
WindowPicture GameWindowRun::Dump()
{
    const std::string file = mScratch + "/window.xwd";
    std::string error;
    if (!Shell("xwd -silent -id " + mWindow + " > " + file + " 2>/dev/null"))
        return WindowPicture();
    return ReadXwd(ReadFile(file), error);
}

::testing::AssertionResult GameWindowRun::WaitUntil(const std::string& what,
                                                    const std::function<bool(const WindowPicture&)>& shows,
                                                    const std::function<void()>& act)
{
    const auto start = std::chrono::steady_clock::now();
    auto acted = start;
    if (act)
        act();
    // Counts the matching dumps in a row. Results of yes, no, yes, yes take it through 1, 0, 1, 2,
    // so the wait succeeds on the fourth dump.
    int held = 0;
    while (ElapsedMs(start) < kGameWindowWaitMs) {
        if (mGame.HasExited())
            return ::testing::AssertionFailure() << "the game ended waiting for " << what << "\n" << mGame.Log();
        held = shows(Dump()) ? held + 1 : 0;
        if (held == 2)
            return ::testing::AssertionSuccess();
        // Repeats act once more than 4000 ms have passed since it last returned. As it may run
        // several times, even between the two matching dumps, act must be something that does no
        // harm when repeated.
        if (act && ElapsedMs(acted) > 4000) {
            act();
            acted = std::chrono::steady_clock::now();
        }
        Pause(100);
    }
    return ::testing::AssertionFailure() << "the window never showed " << what;
}

// Maps a point of the 1024x768 game area to the window, where the area is scaled evenly and
// centred. In a 1280x768 window the scale is min(1.25, 1) = 1 and the left margin is 128, so gx
// 100 lands on int(128 + 100.5) = 228. The added 0.5 aims at the middle of the game pixel, and the
// size is asked on each click, so a resized window still maps correctly.
void GameWindowRun::Click(int gx, int gy)
{
    int w = 0;
    int h = 0;
    WindowSize(mScratch, mWindow, w, h);
    const double scale = std::min(w / 1024.0, h / 768.0);
    const int wx = int((w - 1024 * scale) / 2 + (gx + 0.5) * scale);
    const int wy = int((h - 768 * scale) / 2 + (gy + 0.5) * scale);
    ClickWindowPoint(wx, wy);
}

void GameWindowRun::ClickWindowPoint(int wx, int wy)
{
    // One xdotool run does the move, the press and the release, with a tenth of a second between
    // them so that they arrive apart. The result is ignored: a click that failed shows only in a
    // later wait.
    Shell("xdotool mousemove --window " + mWindow + " " + std::to_string(wx) + " " + std::to_string(wy) +
          " sleep 0.1 mousedown 1 sleep 0.1 mouseup 1 > /dev/null 2>&1");
}

void GameWindowRun::Keys(const std::string& xdotoolArguments)
{
    // Waits for the window to have the focus before anything is typed, otherwise the keys could go
    // to another window. The arguments are pasted into the shell command as they are, so the
    // caller does any quoting.
    Shell("xdotool windowfocus --sync " + mWindow + " > /dev/null 2>&1");
    Shell("xdotool " + xdotoolArguments + " > /dev/null 2>&1");
}

// Looks at the top left pixel of each 2x2 block; an odd last row or column is left out. A 10x10
// patch starting at (0, 0) gives 25 hits, a result of 100 and the centre (4, 4). Two separate
// patches of the same colour give a centre between them.
int ColourPatch(const WindowPicture& seen, uint32_t argb, std::pair<int, int>& centre)
{
    long long sumX = 0;
    long long sumY = 0;
    int count = 0;
    for (int y = 0; y + 1 < seen.mHeight; y += 2)
        for (int x = 0; x + 1 < seen.mWidth; x += 2) {
            const uint32_t pixel = seen.At(x, y);
            bool near = true;
            // Blue, green and red may each differ by up to 6, so a wanted 100 accepts 94 to 106.
            // Alpha is not compared.
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((pixel >> shift) & 0xFF) - int((argb >> shift) & 0xFF)) <= 6;
            if (near) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    // Without a hit the centre keeps the caller's value, so check the returned count before using
    // it.
    if (count > 0)
        centre = {int(sumX / count), int(sumY / count)};
    return count * 4;
}

} // namespace Mivo
