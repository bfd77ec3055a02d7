// The built game when its X server goes away (a session ended under it): the game ends at once with exit status 1,
// as Xlib ends it. Before, Xlib's exit ran the static shutdown under the game's running threads, and glibc aborted
// on a corrupted heap.
#include "support/GameProcess.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Mivo {
namespace {

TEST(GameDisplayLoss, TheGameEndsWithStatusOneAndNoCrashWhenItsXServerGoes)
{
    ASSERT_TRUE(Shell("command -v xwd > /dev/null 2>&1")) << "xwd is missing (package x11-apps)";
    const ScratchFolder folder("qm-display-loss-");
    const std::string& scratch = folder.Path();
    ASSERT_FALSE(scratch.empty());

    // An X server of the test's own, to take away; it writes its display number once it takes connections.
    ChildProcess server(scratch, "xvfb",
                        "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>" + scratch + "/display");
    ASSERT_TRUE(server.Started());
    std::string number;
    WaitUntil([&] {
        number = Trimmed(ReadFile(scratch + "/display"));
        return !number.empty() || server.HasExited();
    });
    ASSERT_FALSE(number.empty()) << server.Log();
    const std::string display = "DISPLAY=:" + number + " ";

    ChildProcess game(scratch, "game", GameCommand(QM_BIN_DIR, scratch, "-gl", display + "HOME=" + scratch + " "));
    ASSERT_TRUE(game.Started());
    // A drawn frame: the window exists and the game watches its connection.
    const std::string window = scratch + "/window.xwd";
    const bool drawn = WaitUntil([&] {
        if (game.HasExited())
            return true;
        std::string error;
        const WindowPicture picture =
            ReadXwd(Shell(display + "xwd -silent -root > " + window + " 2>/dev/null") ? ReadFile(window) : "", error);
        return error.empty() && std::any_of(picture.mPixels.begin(), picture.mPixels.end(),
                                            [](uint32_t p) { return (p & 0xFFFFFFu) != 0; });
    });
    ASSERT_TRUE(drawn && !game.HasExited()) << game.Log();

    // As a session's end takes it.
    server.Signal("TERM");
    EXPECT_EQ(game.Wait(), 1) << game.Log();
    const std::string log = game.Log();
    EXPECT_NE(log.find("connection to the X server was lost"), std::string::npos) << log;
    for (const char* crash : {"malloc", "corrupted", "double free", "Aborted", "Segmentation"})
        EXPECT_EQ(log.find(crash), std::string::npos) << crash << " in:\n" << log;
}

} // namespace
} // namespace Mivo
