// Leaving from inside L's pipes through the in-game menu (Escape, Exit, Yes) in the game's OpenGL frame under X,
// as a new player meets them with the pipes' lesson up; then Play continues L, whose pipes can still be won.
#include "LocationLFixture.h"

namespace Mivo {
namespace {

class MinigameLeaveDisplayTest : public LocationLFixture {
protected:
    bool UseOpenGl() const override { return true; }
    bool NewPlayer() const override { return true; }

    // A click at the middle of a button that has its picture's size and hit mask: it lands only where the picture is.
    void ClickDrawn(const std::shared_ptr<ButtonEx>& button, const char* what)
    {
        ASSERT_NE(button, nullptr) << what;
        ASSERT_GT(button->mWidth, 1) << what << " has no picture";
        ASSERT_TRUE(ClickButton(button)) << what;
    }
};

TEST_F(MinigameLeaveDisplayTest, LeavingThePipesDuringTheirLessonAndPlayingOnWinsThem)
{
    std::shared_ptr<TLocationL> l = StartL();
    ASSERT_NE(l, nullptr);
    ClickOn(*l, "_root.L1Toolbox");
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "Pincers"));
    ClickOn(*l, "_root.L1Doormat");
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "Key"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "Key", "_root.L1Doors"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*l, "Pincers", "_root.L1Fence"));
    RunFor(1.0f);
    ClickOn(*l, "_root.L1Chest");
    std::weak_ptr<TRotateGame> rotate;
    {
        const std::shared_ptr<TRotateGame> game = WaitForTop<TRotateGame>();
        ASSERT_NE(game, nullptr) << "the chest opens the pipes";
        RunFor(2.5f);
        ASSERT_TRUE(Lessons::TextUp(*game)) << "the pipes' lesson talks to a new player";
        rotate = game;
    }

    // Only the screens hold L and its pipes now, as when a player plays.
    const std::weak_ptr<TLocationL> oldL = l;
    l.reset();
    {
        const std::shared_ptr<TMenuWidget> hud = rotate.lock()->GetMenu();
        ASSERT_NE(hud, nullptr);
        PressKey(kEscape);
        Step();
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_NO_FATAL_FAILURE(ClickDrawn(hud->GetExitButton(), "Exit"));
        Step();
        ASSERT_NO_FATAL_FAILURE(ClickDrawn(hud->GetYesButton(), "Yes"));
        // The pointer stays on the window while the game leaves, as a player's does.
        MoveTo(512.0f, 300.0f);
    }
    std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>(20.0f);
    ASSERT_NE(menu, nullptr) << "Yes leads to the main menu";
    RunFor(1.0f);
    EXPECT_TRUE(rotate.expired()) << "the pipes left with L";
    EXPECT_TRUE(oldL.expired()) << "L left the screens";
    EXPECT_FALSE(ProfileIsGameCompleted(TRotateGame::kClassName)) << "the lesson was not seen to its end";

    ASSERT_NO_FATAL_FAILURE(ClickDrawn(menu->GetPlayButton(), "Play"));
    menu.reset();
    l = WaitForTop<TLocationL>(30.0f);
    ASSERT_NE(l, nullptr) << "Play continues L";
    ASSERT_TRUE(WaitBuilt(*l));
    EXPECT_TRUE(l->IsStepDone(50)) << "the fence stays cut";
    EXPECT_TRUE(l->GetChest()->IsActive());
    EXPECT_FALSE(l->IsChestGameWon());

    // The chest opens the pipes again, their lesson from its start, and every stage is won.
    ClickOn(*l, "_root.L1Chest");
    const std::shared_ptr<TRotateGame> again = WaitForTop<TRotateGame>();
    ASSERT_NE(again, nullptr) << "the chest opens the pipes again";
    ASSERT_NO_FATAL_FAILURE(LSolveRotate(*again, 0));
    ASSERT_EQ(WaitForTop<TLocationL>(), l);
    EXPECT_TRUE(l->IsChestGameWon());
    EXPECT_TRUE(ProfileIsGameCompleted(TRotateGame::kClassName));
    RunFor(3.0f);
    ASSERT_NO_FATAL_FAILURE(PickUp(*l, "DoorHandle"));
}

} // namespace
} // namespace Mivo
