// Clicks by sight on the memory board while the gems move: a point chosen from a frame holds only while nothing
// has played on since. The accept button, drawn under the gems and taking the clicks before them, covers no gem or
// hole where they rest.
#include "MemoBoardPlayer.h"

#include "tools/qm-data/MemoBoardData.h"

#include "game/minigames/MemoBoard.h"
#include "game/profile/ProfileAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class MemoBoardSightTest : public MemoBoardPlayer<ChapterLocationFixture> {
protected:
    bool UseOpenGl() const override { return true; }

    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 24)
                return false;
        return true;
    }

    // The points of the frame inside the accept button's box where the hit test gives the accept button and the
    // frame shows a gem or a hole of the board there instead of the button: what a player sees of a gem or a hole
    // under the button's hit area. Counts the frames looked at while the button took clicks.
    std::vector<std::string> GemsAndHolesUnderAccept(TMemoBoard& board, int& looked)
    {
        std::vector<std::string> under;
        const std::shared_ptr<ActiveObject> accept = board.GetAcceptButton();
        if (!accept || !accept->IsActive() || !accept->GetButton())
            return under;
        ++looked;
        const SeenFrame frame = DrawFrameNow();
        const std::shared_ptr<ButtonEx> button = accept->GetButton();
        const TPoint<int> corner = button->GetAbsPos();
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        for (int y = corner.mY; y < corner.mY + button->mHeight; ++y)
            for (int x = corner.mX; x < corner.mX + button->mWidth; ++x) {
                const std::optional<uint32_t> seen = frame.At(x, y);
                if (!seen || manager->GetWidgetAt(x, y, nullptr, nullptr) != button.get())
                    continue;
                std::string what;
                if (Near(*seen, kHoleColour))
                    what = "a hole";
                for (int k = 0; k < board.GetGemCount(); ++k)
                    if (Near(*seen, DataGen::MemoBoardData::kGemColours[board.GetGemImage(k) - 1] & 0xFFFFFFu))
                        what = "gem " + std::to_string(k);
                if (!what.empty())
                    under.push_back(what + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            }
        return under;
    }

    // The board's holes as its picture draws them.
    static constexpr uint32_t kHoleColour = 0x3A2E22u;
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

// Four gems, looked at wherever a player leaves them while the accept button takes clicks: in their holes before
// the fall, where they land, and carried by clicks into every free hole of the board and onto the button itself,
// whence a gem falls to the floor. Nowhere does the button's hit area lie over a gem or a hole the frame shows, so
// the button coming after the gems in the click order takes no click meant for one; each gem is picked up by a click
// on it wherever it lies, and the button's own click (a check with gems out of place) reaches it.
TEST_F(MemoBoardSightTest, TheAcceptButtonsHitAreaLiesOverNoGemOrHoleWhereTheyRest)
{
    ASSERT_NO_FATAL_FAILURE(this->SaveProfileInTheBoardGame(TMemoBoard::kMaxGems));
    const std::shared_ptr<TMemoBoard> board = Start<TMemoBoard>(TMemoBoard::kClassName);
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 700 && !board->GetAcceptButton()->IsActive(); ++i)
        RunFor(0.01f);
    RunFor(1.0f);
    int looked = 0;
    std::vector<std::string> under = GemsAndHolesUnderAccept(*board, looked);
    EXPECT_EQ(looked, 1) << "the button takes clicks over the gems in their holes";
    ASSERT_TRUE(PressMemoAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForMemoLanding(*board));
    RunFor(2.0f);
    for (const std::string& point : GemsAndHolesUnderAccept(*board, looked))
        under.push_back("landed: " + point);

    const TPoint<int> acceptCorner = board->GetAcceptButton()->GetButton()->GetAbsPos();
    const MivoVector2 onAccept(static_cast<float>(acceptCorner.mX + board->GetAcceptButton()->GetButton()->mWidth / 2),
                               static_cast<float>(acceptCorner.mY + board->GetAcceptButton()->GetButton()->mHeight / 2));
    const MivoVector2 own = HolePoint(*board, 0);
    int carried = 0;
    for (const auto& hole : TMemoBoard::kHoles) {
        const MivoVector2 at = board->GetBoardBody()->GetPosition();
        const MivoVector2 to(at.x + static_cast<float>(hole[0]), at.y + static_cast<float>(hole[1]));
        // Its own hole might win the stage.
        if ((to.x == own.x && to.y == own.y) || !board->IsPointFree(to.x, to.y) || !board->IsStageActive())
            continue;
        ASSERT_NO_FATAL_FAILURE(CarryGem(*board, 0, to));
        EXPECT_TRUE(board->IsStageActive());
        ++carried;
        RunFor(0.5f);
        for (const std::string& point : GemsAndHolesUnderAccept(*board, looked))
            under.push_back("in hole (" + std::to_string(hole[0]) + ", " + std::to_string(hole[1]) + "): " + point);
    }
    EXPECT_GE(carried, TMemoBoard::kHoleCount - TMemoBoard::kMaxGems);
    ASSERT_NO_FATAL_FAILURE(CarryGem(*board, 0, onAccept));
    RunFor(3.0f);
    for (const std::string& point : GemsAndHolesUnderAccept(*board, looked))
        under.push_back("let go on the button: " + point);
    EXPECT_EQ(under, std::vector<std::string>());

    // The button's click reaches it where it is drawn: a check with a gem out of place.
    ASSERT_TRUE(board->IsStageActive());
    ClearSoundLog();
    ASSERT_TRUE(ClickObjectButton(*board->GetAcceptButton()));
    RunFor(0.5f);
    bool checked = false;
    for (const std::string& line : SoundLog())
        checked = checked || line.find(Snd::SOUND_MEMO_VERIFY) != std::string::npos;
    EXPECT_TRUE(checked) << "the accept button's click made a check";
}

} // namespace
} // namespace Mivo
