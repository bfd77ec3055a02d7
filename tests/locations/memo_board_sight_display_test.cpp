// Clicks by sight on the memory board while the gems move: a point chosen from a frame holds only while nothing
// has played on since.
#include "MemoBoardPlayer.h"

#include "game/minigames/MemoBoard.h"
#include "game/profile/ProfileAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class MemoBoardSightTest : public MemoBoardPlayer<ChapterLocationFixture> {
protected:
    bool UseOpenGl() const override { return true; }
};

// The frame a gem is first seen in shows it in its hole as the board lifts; the frame's check then plays on (as a
// check's own click and its words do) until the board has landed and the gems lie on the floor. The click on the
// gem is aimed where it lies now, not where the old frame showed it, and picks it up.
TEST_F(MemoBoardSightTest, AGemThatFellWhileItsFrameWasCheckedIsClickedWhereItLies)
{
    ASSERT_NO_FATAL_FAILURE(this->SaveProfileInTheBoardGame(TMemoBoard::kMinGems));
    const std::shared_ptr<TMemoBoard> board = Start<TMemoBoard>(TMemoBoard::kClassName);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(PressMemoAcceptWhenReady(*board));
    ASSERT_FALSE(board->IsStageActive()) << "the board has not fallen yet";

    const std::shared_ptr<Widget> gem = board->GetGemButton(0);
    ASSERT_NE(gem, nullptr);
    const TPoint<int> before = gem->GetAbsPos();
    int checks = 0;
    SetFrameCheck([&](const SeenFrame&, Widget&) {
        // The gems come to rest a moment after the board.
        if (checks++ == 0) {
            EXPECT_TRUE(WaitForMemoLanding(*board));
            RunFor(2.0f);
        }

        return std::vector<std::string>();
    });
    ASSERT_TRUE(ClickWidget(TMemoBoard::kGemButtonBase));
    SetFrameCheck(nullptr);
    EXPECT_EQ(checks, 2) << "the point is chosen again once after the check played on";
    const TPoint<int> after = gem->GetAbsPos();
    EXPECT_TRUE(before.mX != after.mX || before.mY != after.mY) << "the gem did not move while its frame was checked";
    EXPECT_EQ(board->GetDraggedGem(), board->GetGemBody(0));
}

} // namespace
} // namespace Mivo
