// The first start of the built game as a new player makes it, under X with the mouse and the keyboard alone
// (xdotool) and an empty per-user folder: splashes, intro and menu; the name frame without Cancel; a typed name
// and Enter write the profile with its trophies; play shows the intro and then the camp, also in a screenshot; a
// restart greets the player and play continues in the camp, whose tutorial waits for clicks on its objects; a
// window close asks, and Yes ends the game with exit code 0. Every wait is on what the window shows or on a file, never a fixed time.
#include "support/GameProcess.h"
#include "support/GameWindowRun.h"
#include "support/ShownPictures.h"
#include "support/XWindows.h"

#include "tools/qm-data/Camp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {
namespace {

constexpr int kWaitMs = kGameWindowWaitMs;

int ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class FirstStartDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GameWindowRun::ToolsReady());
        ASSERT_FALSE(mFolder.Path().empty());
        mMenu = DataPicture("images/menu/Background.png");
        mNameFrame = DataPicture("images/menu/CreateProfile.png");
        mQuitQuestion = DataPicture("images/menu/QuitQuestion.png");
        mCamp = DataPicture("images/locations/a/Background.png");
        for (const WindowPicture* picture : {&mMenu, &mNameFrame, &mQuitQuestion, &mCamp})
            ASSERT_GT(picture->mWidth, 0) << "the generated data (run qm-data)";
    }

    std::string DataFolder() const { return mFolder.Path() + "/data/Brennick/Quillmere"; }

    // The menu's background around its player name frame at (200, 110) and below it.
    bool MenuShown(const WindowPicture& seen) const
    {
        return MainMenuShown(seen, mMenu);
    }
    // The name frame (520 x 240, centred): its top and bottom edges.
    bool NameFrameShown(const WindowPicture& seen) const
    {
        return ShareShowing(seen, mNameFrame, 252, 264, {262, 265, 762, 266, 6}) > 0.8 &&
               ShareShowing(seen, mNameFrame, 252, 264, {262, 502, 762, 503, 6}) > 0.8;
    }
    // The player name frame (320 x 90 at (200, 110)) covers the menu's background along its top edge.
    bool PlayerFrameShown(const WindowPicture& seen) const
    {
        return ShareShowing(seen, mMenu, 0, 0, {60, 66, 340, 67, 6}) < 0.2;
    }
    bool QuitQuestionShown(const WindowPicture& seen) const
    {
        return ShareShowing(seen, mQuitQuestion, 302, 274, {312, 275, 712, 276, 6}) > 0.8;
    }
    // The HUD's menu page (a 420 x 360 panel, centred) covers the location along its top edge.
    static bool MenuPageOver(const WindowPicture& seen, const WindowPicture& background)
    {
        return ShareShowing(seen, background, 0, 0, {322, 205, 702, 206, 6}) < 0.2;
    }
    // The HUD's yes/no question (a 420 x 220 panel, centred) likewise.
    static bool QuestionOver(const WindowPicture& seen, const WindowPicture& background)
    {
        return ShareShowing(seen, background, 0, 0, {322, 275, 702, 276, 6}) < 0.2;
    }
    // The camp's background where none of its objects stands: between the chest, the dig site and the casket,
    // clear of the chest also while the tutorial's first step zooms onto it.
    bool CampShown(const WindowPicture& seen) const
    {
        return ShareShowing(seen, mCamp, 0, 0, {380, 400, 520, 470, 5}) > 0.9;
    }
    bool ShotShowsCamp(const WindowPicture& shot) const
    {
        return shot.mWidth == 1024 && ShareShowing(shot, mCamp, 0, 0, {380, 400, 520, 470, 2}) > 0.97;
    }

    ScratchFolder mFolder{"qm-first-start-"};
    WindowPicture mMenu;
    WindowPicture mNameFrame;
    WindowPicture mQuitQuestion;
    WindowPicture mCamp;
};

TEST_F(FirstStartDisplay, ANewPlayerNamesAProfilePlaysAndComesBackToIt)
{
    const std::string profile = DataFolder() + "/Profile_01.xml";
    {
        SCOPED_TRACE("first start");
        GameWindowRun game(mFolder.Path(), "first");
        ASSERT_TRUE(game.WaitForWindow());
        // Splashes and intro first; the menu then asks for a name, without Cancel.
        ASSERT_TRUE(game.WaitUntil("the name frame over the menu",
                                   [&](const WindowPicture& seen) { return MenuShown(seen) && NameFrameShown(seen); }));
        // Cancel would stand at (722, 454); the name frame's own panel shows there.
        EXPECT_GT(ShareShowing(game.Dump(), mNameFrame, 252, 264, {710, 448, 734, 472, 3}), 0.9) << "no Cancel";

        game.Keys("type --delay 80 Ada");
        game.Keys("key Return");
        const auto start = std::chrono::steady_clock::now();
        while (CountOf(ReadFile(profile), "<iID>") < 19 && ElapsedMs(start) < kWaitMs)
            Pause(100);
        const std::string written = ReadFile(profile);
        EXPECT_EQ(CountOf(written, "<iID>"), 19u) << "the trophies were built and saved";
        ASSERT_TRUE(game.WaitUntil("the greeting", [&](const WindowPicture& seen) {
            return PlayerFrameShown(seen) && !NameFrameShown(seen);
        }));

        // Play: the intro, then the camp, its background also in a screenshot.
        ASSERT_TRUE(game.WaitUntil(
            "the camp", [&](const WindowPicture& seen) { return CampShown(seen); }, [&] { game.Click(800, 250); }));
        // The screenshot key writes the frame; a shot taken while something passes over the location is taken
        // again.
        const std::string shotPath = DataFolder() + "/Screenshot.bmp";
        WindowPicture shot;
        for (int attempt = 0; attempt < 10 && !ShotShowsCamp(shot); ++attempt) {
            std::filesystem::remove(shotPath);
            game.Keys("key --clearmodifiers ctrl+shift+s");
            shot = WindowPicture();
            std::string error;
            const auto pressed = std::chrono::steady_clock::now();
            while (shot.mWidth == 0 && ElapsedMs(pressed) < kWaitMs / 10) {
                Pause(50);
                shot = ReadBmp(ReadFile(shotPath), error);
            }
        }
        ASSERT_EQ(shot.mWidth, 1024) << game.Log();
        EXPECT_TRUE(ShotShowsCamp(shot));

        // A window close over the location asks, and Yes saves and ends the game.
        ASSERT_TRUE(game.WaitUntil(
            "the question over the location",
            [&](const WindowPicture& seen) { return QuestionOver(seen, mCamp); },
            [&] { game.Keys("key alt+F4"); }));
        for (int attempt = 0; attempt < 10 && !game.HasExited(); ++attempt) {
            game.Click(432, 420);
            for (int i = 0; i < 40 && !game.HasExited(); ++i)
                Pause(100);
        }
        ASSERT_EQ(game.WaitForExit(), 0) << game.Log();
        EXPECT_NE(ReadFile(profile).find("TLocationA"), std::string::npos);
    }
    {
        SCOPED_TRACE("restart");
        GameWindowRun game(mFolder.Path(), "again");
        ASSERT_TRUE(game.WaitForWindow());
        ASSERT_TRUE(game.WaitUntil("the greeting", [&](const WindowPicture& seen) {
            return MenuShown(seen) && PlayerFrameShown(seen);
        }));
        EXPECT_FALSE(NameFrameShown(game.Dump())) << "no name asked";
        EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/Profile_02.xml"));

        // Play continues where the player left.
        ASSERT_TRUE(game.WaitUntil(
            "the camp", [&](const WindowPicture& seen) { return CampShown(seen); }, [&] { game.Click(800, 250); }));
        // The restored camp starts its tutorial again: a zoom onto the chest, then one onto the excavations, each
        // waiting for a click on its object.
        const struct {
            const char* mWhat;
            uint32_t mColour;
            int mArea;
        } zooms[] = {{"the zoom onto the chest", DataGen::CampData::kChest, 110 * 60},
                     {"the zoom onto the excavations", DataGen::CampData::kExcavations, 160 * 75}};
        for (const auto& zoom : zooms) {
            std::pair<int, int> at;
            ASSERT_TRUE(game.WaitUntil(zoom.mWhat, [&](const WindowPicture& seen) {
                // Larger than it stands unzoomed.
                return ColourPatch(seen, zoom.mColour, at) > zoom.mArea * 5 / 4;
            }));
            game.Click(at.first, at.second);
            Pause(500);
        }
        // Back to the menu through the HUD: its menu button, the menu page's exit and Yes.
        ASSERT_TRUE(game.WaitUntil(
            "the HUD's menu page", [&](const WindowPicture& seen) { return MenuPageOver(seen, mCamp); },
            [&] { game.Click(960, 718); }));
        ASSERT_TRUE(game.WaitUntil(
            "the question to leave",
            [&](const WindowPicture& seen) {
                return !MenuPageOver(seen, mCamp) && QuestionOver(seen, mCamp);
            },
            [&] { game.Click(512, 468); }));
        ASSERT_TRUE(game.WaitUntil(
            "the main menu again", [&](const WindowPicture& seen) { return MenuShown(seen); },
            [&] { game.Click(432, 420); }));
        // A window close over the menu asks; Yes ends the game.
        ASSERT_TRUE(game.WaitUntil(
            "the quit question", [&](const WindowPicture& seen) { return QuitQuestionShown(seen); },
            [&] { game.Keys("key alt+F4"); }));
        for (int attempt = 0; attempt < 10 && !game.HasExited(); ++attempt) {
            game.Click(422, 434);
            for (int i = 0; i < 40 && !game.HasExited(); ++i)
                Pause(100);
        }
        EXPECT_EQ(game.WaitForExit(), 0) << game.Log();
    }
}

} // namespace
} // namespace Mivo
