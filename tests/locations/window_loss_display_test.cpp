// The built game's window taken from it in the camp, from outside: destroyed by another client (XDestroyWindow, as
// `xdotool windowclose` does) or its connection cut by the server (XKillClient, as xkill does). The game ran from
// a player folder kept at a step of the camp's walkthrough, on the test's own X server. It must end by itself,
// with no signal and no crash: saved as a close answered Yes saves when its window was destroyed (status 0), at
// once with Xlib's status 1 when its connection went. The files it left are then booted in a fixture, continued by
// Play and played to the camp's end. Before, Xlib's default handlers called exit() under the game's running
// threads: a hang on the loader's lock, or glibc's abort on a corrupted heap, and no save.
#include "locations/LeaveSweep.h"
#include "support/GameProcess.h"
#include "support/GameWindowRun.h"
#include "support/ScopedEnvironment.h"
#include "support/ShownPictures.h"
#include "support/XWindows.h"

#include "game/core/LocationSave.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Mivo {
namespace {

struct sTakenCase {
    const char* mName;
    // The xdotool or xkill command, the window's id after it.
    const char* mCommand;
    int mExitCode;
    // The game's own line on stderr.
    const char* mLine;
};

class WindowLossDisplay : public LeaveSweep, public ::testing::WithParamInterface<sTakenCase> {
protected:
    std::string DataFolder() const { return mFolder.Path() + "/data/Brennick/Quillmere"; }
    std::string SavePath() const { return DataFolder() + "/Profile_01.locsave"; }

    // The save file's identity: a write replaces the file by a new one.
    ino_t SaveInode() const
    {
        struct stat st {};
        return stat(SavePath().c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    }

    ScratchFolder mFolder{"qm-window-loss-"};
};

TEST_P(WindowLossDisplay, TheGameEndsWithoutASignalAndItsFilesPlayOnToTheCampsEnd)
{
    ASSERT_TRUE(GameWindowRun::ToolsReady());
    ASSERT_TRUE(Shell("command -v xkill > /dev/null 2>&1")) << "xkill is missing (package x11-utils)";
    ASSERT_FALSE(mFolder.Path().empty());
    const WindowPicture menu = DataPicture("images/menu/Background.png");
    const WindowPicture camp = DataPicture("images/locations/a/Background.png");
    ASSERT_GT(menu.mWidth, 0) << "the generated data (run qm-data)";
    ASSERT_GT(camp.mWidth, 0) << "the generated data (run qm-data)";
    // A player who has opened the chest and stands in the camp.
    sKeptWalk kept;
    ASSERT_TRUE(ReadKeptWalk(KeptWalksFolder() / "A.24", kept));
    WriteFolder(DataFolder(), kept.mFiles);

    {
        std::optional<GameWindowRun> run;
        {
            // The fixture's own game has SDL's dummy window; the built game takes the display.
            ScopedEnvironment environment;
            environment.Unset("SDL_VIDEODRIVER");
            run.emplace(mFolder.Path(), "game");
        }
        GameWindowRun& game = *run;
        ASSERT_TRUE(game.WaitForWindow());
        ASSERT_TRUE(game.WaitUntil("the main menu", [&](const WindowPicture& seen) { return MainMenuShown(seen, menu); }));
        ASSERT_TRUE(game.WaitUntil(
            "the camp", [&](const WindowPicture& seen) { return ShareShowing(seen, camp, 0, 0, {380, 400, 520, 470, 5}) > 0.9; },
            [&] { game.Click(800, 250); }));
        // The camp, built from its save, writes it anew once: the files settle.
        ASSERT_TRUE(WaitUntil([&] {
            const ino_t seen = SaveInode();
            Pause(2000);
            return seen != ino_t(0) && seen == SaveInode();
        })) << "the camp's save never settled";

        const std::string window = FindShownWindow(mFolder.Path(), "Quillmere");
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(Shell(std::string(GetParam().mCommand) + " " + window + " > /dev/null 2>&1"));
        // No question can wait for an answer: the bound only catches a hang.
        const int code = game.WaitForExit();
        const std::string log = game.Log();
        EXPECT_EQ(code, GetParam().mExitCode) << "128 and more: a signal\n" << log;
        EXPECT_NE(log.find(GetParam().mLine), std::string::npos) << log;
        for (const char* fault : {"X Error of failed request", "malloc", "corrupted", "double free", "Aborted",
                                  "Segmentation", "not written"})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault << " in:\n" << log;
    }

    // The files left are whole: the save is read as a save, the profile still stands in the camp.
    Files left = ReadFolder(DataFolder());
    std::string body;
    EXPECT_EQ(CheckLocationSaveFile(left["Profile_01.locsave"], body), eLocationSaveCheck::Accepted);
    EXPECT_NE(left["Profile_01.xml"].find("TLocationA"), std::string::npos);
    ASSERT_FALSE(HasFailure());
    kept.mFiles = left;
    ContinueKeptWalk("A", kept);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowLossDisplay,
    ::testing::Values(sTakenCase{"Destroyed", "xdotool windowclose", 0, "window was destroyed from outside"},
                      sTakenCase{"ClientKilled", "xkill -id", 1, "connection to the X server was lost"}),
    [](const ::testing::TestParamInfo<sTakenCase>& info) { return std::string(info.param.mName); });

} // namespace
} // namespace Mivo
