// SIGTERM is the end of the player's session: the built game, run in a window and played with xdotool from a
// player folder kept at a step of the camp's walkthrough, gets it at the main menu, in the camp after Play and in
// the camp's pipes game. Each time it ends with status 0 without asking anything, its files written as a close
// answered Yes writes them: the location's save whole, the profile still there, and in the camp a new save.
#include "support/GameProcess.h"
#include "support/GameWindowRun.h"
#include "support/ShownPictures.h"
#include "support/XWindows.h"

#include "game/core/LocationSave.h"
#include "tools/qm-data/Camp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace Mivo {
namespace {

enum class eWhere { MainMenu, Camp, Minigame };

struct sTermCase {
    const char* mName;
    eWhere mWhere;
};

class SessionTermDisplay : public ::testing::TestWithParam<sTermCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameWindowRun::ToolsReady());
        ASSERT_FALSE(mFolder.Path().empty());
        mMenu = DataPicture("images/menu/Background.png");
        mCamp = DataPicture("images/locations/a/Background.png");
        mPipes = DataPicture("images/minigames/rotate/Background.png");
        for (const WindowPicture* picture : {&mMenu, &mCamp, &mPipes})
            ASSERT_GT(picture->mWidth, 0) << "the generated data (run qm-data)";
        // A player who has opened the chest and stands in the camp, its pipes still closed.
        const std::filesystem::path kept =
            std::filesystem::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "walks" / "A.24" / "player";
        std::filesystem::create_directories(DataFolder());
        std::filesystem::copy(kept, DataFolder(), std::filesystem::copy_options::recursive);
    }

    std::string DataFolder() const { return mFolder.Path() + "/data/Brennick/Quillmere"; }
    std::string SavePath() const { return DataFolder() + "/Profile_01.locsave"; }

    // The save file's identity: a write replaces the file by a new one.
    ino_t SaveInode() const
    {
        struct stat st {};
        return stat(SavePath().c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    }

    bool CampShown(const WindowPicture& seen) const
    {
        return ShareShowing(seen, mCamp, 0, 0, {380, 400, 520, 470, 5}) > 0.9;
    }
    // The pipes game's background in its top-left corner, clear of its grid and of any lesson over it.
    bool PipesShown(const WindowPicture& seen) const
    {
        return ShareShowing(seen, mPipes, 0, 0, {10, 10, 150, 100, 5}) > 0.8;
    }

    ScratchFolder mFolder{"qm-session-term-"};
    WindowPicture mMenu;
    WindowPicture mCamp;
    WindowPicture mPipes;
};

TEST_P(SessionTermDisplay, TheGameSavesAndEndsWithoutAQuestion)
{
    GameWindowRun game(mFolder.Path(), "game");
    ASSERT_TRUE(game.WaitForWindow());
    ASSERT_TRUE(game.WaitUntil("the main menu", [&](const WindowPicture& seen) { return MainMenuShown(seen, mMenu); }));
    ino_t before = SaveInode();
    ASSERT_NE(before, ino_t(0));

    if (GetParam().mWhere != eWhere::MainMenu) {
        // Play: the camp, built from its save, settles.
        ASSERT_TRUE(game.WaitUntil(
            "the camp", [&](const WindowPicture& seen) { return CampShown(seen); }, [&] { game.Click(800, 250); }));
        ASSERT_TRUE(WaitUntil([&] {
            const ino_t seen = SaveInode();
            Pause(2000);
            return seen != ino_t(0) && seen == SaveInode();
        })) << "the camp's save never settled";
        before = SaveInode();
    }
    if (GetParam().mWhere == eWhere::Minigame) {
        // The casket opens the pipes game, which covers the camp: the camp writes its save first.
        std::pair<int, int> casket;
        ASSERT_GT(ColourPatch(game.Dump(), DataGen::CampData::kCasket, casket), 0) << "no casket to click";
        ASSERT_TRUE(game.WaitUntil(
            "the pipes game", [&](const WindowPicture& seen) { return PipesShown(seen); },
            [&] { game.ClickWindowPoint(casket.first, casket.second); }));
        ASSERT_TRUE(WaitUntil([&] { return SaveInode() != before; })) << "the camp was not saved as it was covered";
    }
    game.Signal("TERM");
    // Bounded far above the moment the game takes: no question waits for an answer.
    EXPECT_EQ(game.WaitForExit(), 0) << game.Log();

    std::string body;
    EXPECT_EQ(CheckLocationSaveFile(ReadFile(SavePath()), body), eLocationSaveCheck::Accepted);
    EXPECT_NE(ReadFile(DataFolder() + "/Profile_01.xml").find("TLocationA"), std::string::npos);
    // The camp on top writes its save anew, as a close answered Yes does; the menu and a minigame over the camp
    // leave the one the camp wrote.
    if (GetParam().mWhere == eWhere::Camp) {
        EXPECT_NE(SaveInode(), before) << "the camp was not saved at the session's end";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SessionTermDisplay,
                         ::testing::Values(sTermCase{"MainMenu", eWhere::MainMenu}, sTermCase{"Camp", eWhere::Camp},
                                           sTermCase{"Minigame", eWhere::Minigame}),
                         [](const ::testing::TestParamInfo<sTermCase>& info) { return info.param.mName; });

} // namespace
} // namespace Mivo
