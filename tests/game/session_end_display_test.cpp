// The built game when its session ends under it: its X server goes away, or it gets SIGTERM. Each case runs
// the game on an X server of its own (a private Xvfb), waits for its window, ends the session and waits for
// the game's exit with a generous bound. A game whose server is gone used to spin for ever in its shutdown,
// waiting for the server's answer, and SIGTERM could not end it then.
#include "support/GameProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace Mivo {
namespace {

// Generous: the machine may be busy with other builds.
constexpr int kStartWaitMs = 60000;
// Attempts of 25 ms: far above the two seconds the game takes, far below "for ever".
constexpr int kExitAttempts = 800;

int SessionElapsedMs(std::chrono::steady_clock::time_point since)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

enum class eEnd { ServerKilled, Terminated };

class SessionEndDisplay : public ::testing::TestWithParam<eEnd> {};

TEST_P(SessionEndDisplay, TheGameEnds)
{
    if (!XToolsPresent() || !Shell("command -v Xvfb > /dev/null 2>&1"))
        GTEST_SKIP() << "no X tools or no Xvfb";
    ScratchFolder scratch("qm-session-end");
    ASSERT_FALSE(scratch.Path().empty());

    // The server writes its display number once it listens.
    const std::string numberFile = scratch.Path() + "/display";
    ChildProcess server(scratch.Path(), "xvfb",
                        "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> " + numberFile);
    ASSERT_TRUE(server.Started());
    std::string display;
    const auto serverStart = std::chrono::steady_clock::now();
    while (display.empty() && !server.HasExited() && SessionElapsedMs(serverStart) < kStartWaitMs) {
        const std::string number = ReadFile(numberFile);
        if (number.find('\n') != std::string::npos)
            display = ":" + Trimmed(number);
        else
            Pause(20);
    }
    ASSERT_FALSE(display.empty()) << "no X server\n" << server.Log();

    ScopedEnvironment environment;
    environment.Set("DISPLAY", display);
    ChildProcess game(scratch.Path(), "game",
                      GameCommand(QM_BIN_DIR, scratch.Path(), "", "HOME=" + scratch.Path() + " DISPLAY=" + display + " "));
    ASSERT_TRUE(game.Started());
    std::string window;
    const auto gameStart = std::chrono::steady_clock::now();
    while (window.empty() && !game.HasExited() && SessionElapsedMs(gameStart) < kStartWaitMs) {
        window = FindShownWindow(scratch.Path(), "Quillmere");
        if (window.empty())
            Pause(50);
    }
    ASSERT_FALSE(window.empty()) << "no window\n" << game.Log();

    if (GetParam() == eEnd::ServerKilled)
        server.Signal("KILL");
    else
        game.Signal("TERM");
    const int code = game.Wait(kExitAttempts);
    ASSERT_NE(code, -1) << "the game did not end\n" << game.Log();
    // Without its server: Xlib's status (1), the process ended at once without its shutdown.
    if (GetParam() == eEnd::ServerKilled)
        EXPECT_EQ(code, 1) << game.Log();
    else
        EXPECT_EQ(code, 0) << game.Log();
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionEndDisplay, ::testing::Values(eEnd::ServerKilled, eEnd::Terminated),
                         [](const ::testing::TestParamInfo<eEnd>& info) {
                             return info.param == eEnd::ServerKilled ? std::string("ServerKilled")
                                                                     : std::string("Terminated");
                         });

} // namespace
} // namespace Mivo
