// GameWindowRun: the built game run in a window of the tests' X display and driven from outside, as a player
// drives it: window dumps (xwd) looked at, clicks and keys sent with xdotool, signals, the exit code.
#pragma once

#include "support/GameProcess.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Mivo {

// A bound for each wait that only a stuck game reaches: a machine busy with other builds draws the game (on
// Mesa's software renderer) many times slower than a quiet one, and loads the camp in minutes.
constexpr int kGameWindowWaitMs = 300000;

// One run of the game in a window, without a renderer switch, as a player starts it; its per-user data under
// <scratch>/data.
class GameWindowRun {
public:
    GameWindowRun(const std::string& scratch, const std::string& tag);

    // Whether xdotool, xwd and xwininfo are there (naming the one that is not); the pointer is then put in a
    // corner, away from everything a test looks at.
    static ::testing::AssertionResult ToolsReady();

    // Waits for the game's window; false (with the log) when none came.
    ::testing::AssertionResult WaitForWindow();
    WindowPicture Dump();
    // Polls the window until the condition holds on two dumps in a row (a picture in passing does not count);
    // between the polls, act (a click that may not have been taken yet) runs every few seconds.
    ::testing::AssertionResult WaitUntil(const std::string& what,
                                         const std::function<bool(const WindowPicture&)>& shows,
                                         const std::function<void()>& act = nullptr);
    // A press and a release of the left button at a point of the game area.
    void Click(int gx, int gy);
    // The same at a point of the window (as a dump shows it).
    void ClickWindowPoint(int wx, int wy);
    // Keys and typed text go to the focused window.
    void Keys(const std::string& xdotoolArguments);
    void Signal(const std::string& name) { mGame.Signal(name); }

    // The exit code, or -1 when the game did not end within the wait.
    int WaitForExit() { return mGame.Wait(kGameWindowWaitMs / 25); }
    bool HasExited() const { return mGame.HasExited(); }
    std::string Log() const { return mGame.Log(); }

private:
    std::string mScratch;
    ChildProcess mGame;
    std::string mWindow;
};

// How many pixels of the dump show the colour (counted on every other row and column, times four), and their
// centre in the dump's own coordinates.
int ColourPatch(const WindowPicture& seen, uint32_t argb, std::pair<int, int>& centre);

} // namespace Mivo
