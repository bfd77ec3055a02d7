// The memory board in the game's OpenGL frame under X: the cover gone, each gem's colour in its hole at rest, a
// tutorial message drawn, and the board below its rest place while it falls.
#include "support/LocationFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/BouncingBody.h"
#include "scene/WidgetFader.h"
#include "tools/qm-data/MemoBoardData.h"
#include "widgets/ButtonEx.h"

#include <cstdlib>

namespace Mivo {
namespace {

namespace Memo = DataGen::MemoBoardData;

class MemoBoardDisplayTest : public LocationFixture {
protected:
    bool StrictLookups() const override { return true; }
    bool UseOpenGl() const override { return true; }

    bool Near(int x, int y, uint32_t argb, int tolerance = 12)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return false;
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((*pixel >> shift) & 0xFF) - static_cast<int>((argb >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    }
    std::shared_ptr<TMemoBoard> StartBoard()
    {
        const auto board = std::dynamic_pointer_cast<TMemoBoard>(StartByName("TMemoBoard", 1));
        EXPECT_NE(board, nullptr);
        if (board) {
            RunFor(0.3f);
            // The arrival text is clicked away.
            Click(940.0f, 450.0f);
            RunFor(0.5f);
        }
        return board;
    }
    // The chink that holds the crystal.
    static std::shared_ptr<ActiveObject> Chink(TMemoBoard& board)
    {
        for (const std::shared_ptr<BaseObject>& object : board.GetOwnSubGame().mObjects)
            if (object && object->GetName() == "Chink")
                return std::dynamic_pointer_cast<ActiveObject>(object);
        return nullptr;
    }
};

TEST_F(MemoBoardDisplayTest, TheGemsShowInTheirHolesAndATutorialMessageIsDrawn)
{
    const auto board = StartBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetCover(), nullptr);
    EXPECT_FALSE(board->GetCover()->mVisible) << "the cover was lifted";
    ASSERT_EQ(board->GetGemCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const TMemoBoard::sHole& hole = board->GetHoleOffsets()[static_cast<size_t>(k)];
        const uint32_t colour = Memo::kGemColours[board->GetGemImage(k) - 1];
        // A sparkle may lie on a few of the gem's pixels: most of them show its colour.
        int matching = 0;
        for (int dy = -8; dy <= 8; dy += 8)
            for (int dx = -8; dx <= 8; dx += 8)
                matching += Near(509 + hole.x + dx, 285 + hole.y + dy, colour) ? 1 : 0;
        EXPECT_GE(matching, 6) << "gem " << k << " at " << hole.x << ", " << hole.y;
    }
    // Between the holes the board shows its own colour.
    EXPECT_TRUE(Near(509, 285 - 130, Memo::kBoardColour));

    int width = 0;
    int height = 0;
    const std::vector<uint32_t> before = FramePixels(width, height);
    board->ShowPickupGemsMessage();
    RunFor(0.5f);
    const std::vector<uint32_t> after = FramePixels(width, height);
    ASSERT_EQ(before.size(), after.size());
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT(changed, 2000u) << "the message is drawn";
}

// The accept button shows as soon as the crystal is set: a press where it is drawn launches the board (its lesson
// zooms onto the button), and the next press drops the board.
TEST_F(MemoBoardDisplayTest, TheAcceptButtonShownOnceTheCrystalIsSetLaunchesTheBoard)
{
    const auto board = StartBoard();
    ASSERT_NE(board, nullptr);
    const std::shared_ptr<ActiveObject> chink = Chink(*board);
    ASSERT_NE(chink, nullptr);
    ASSERT_TRUE(ClickObject(*chink));
    RunFor(0.2f);
    ASSERT_TRUE(PickUp("HiddenCrystal"));
    ASSERT_TRUE(UseItemOn("HiddenCrystal", "HiddenCrystalSlot"));
    RunFor(0.3f);
    ASSERT_FALSE(board->IsInMinigame());
    ASSERT_TRUE(ClickObject(*board->GetAcceptButton())) << "the accept button is drawn and takes the press";
    RunFor(0.5f);
    EXPECT_TRUE(board->IsInMinigame()) << "the press launched the board";
    EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_LAUNCH");
    ASSERT_TRUE(ClickObject(*board->GetAcceptButton()));
    for (int i = 0; i < 300 && board->GetBoardBody()->GetPosition().y < 285.0f + 40.0f; ++i)
        Step();
    EXPECT_GT(board->GetBoardBody()->GetPosition().y, 285.0f + 40.0f) << "the second press dropped the board";
}

// An item taken from the strip and pressed on nothing goes back into its cell: left on the pointer it would take
// the next presses (the chink's here) for more tries and do nothing.
TEST_F(MemoBoardDisplayTest, AnItemPressedOnNothingGoesBackAndTheNextPressActs)
{
    const auto board = StartBoard();
    ASSERT_NE(board, nullptr);
    Item* machete = FindItem("Machete");
    ASSERT_NE(machete, nullptr);
    ASSERT_TRUE(ClickObject(*machete));
    Step();
    ASSERT_EQ(board->GetCarried().get(), machete);
    Click(900.0f, 500.0f);
    Step();
    EXPECT_EQ(board->GetCarried(), nullptr) << "the press on nothing put the machete back";
    RunFor(1.5f);
    const std::shared_ptr<ActiveObject> chink = Chink(*board);
    ASSERT_NE(chink, nullptr);
    ASSERT_TRUE(ClickObject(*chink));
    RunFor(0.2f);
    EXPECT_NE(FindItem("HiddenCrystal"), nullptr) << "the chink gave its crystal";
}

TEST_F(MemoBoardDisplayTest, MidFallTheBoardIsBelowItsRestPlace)
{
    ASSERT_TRUE(UseProfile(1));
    GetCurrentProfile()->SetBool(TMemoBoard::kSavedKey, true);
    GetCurrentProfile()->SetInt(TMemoBoard::kItemsCountKey, 2);
    GetCurrentProfile()->SetBool(TMemoBoard::kInMinigameKey, true);
    GetCurrentProfile()->SetBool(TMemoBoard::kCrystalFoundKey, true);
    GetCurrentProfile()->SetBool(TMemoBoard::kVerifyShownKey, true);
    GetCurrentProfile()->SetBool(TMemoBoard::kPickupShownKey, true);
    GetCurrentProfile()->AddCompletedGame(TMemoBoard::kTutorialName);
    ASSERT_TRUE(SaveCurrentProfile());
    const auto board = StartBoard();
    ASSERT_NE(board, nullptr);
    // Just below the board at rest: the wall.
    const int below = 285 + Memo::kBoardHeight / 2 + 20;
    EXPECT_FALSE(Near(509, below, Memo::kBoardColour)) << "at rest";
    RunFor(1.0f);
    ASSERT_TRUE(board->GetAcceptButton()->IsActive());
    ASSERT_TRUE(ClickObject(*board->GetAcceptButton()));
    for (int i = 0; i < 300 && board->GetBoardBody()->GetPosition().y < 285.0f + 40.0f; ++i)
        Step();
    ASSERT_FALSE(board->IsStageActive()) << "still falling";
    Step();
    EXPECT_TRUE(Near(509, below, Memo::kBoardColour)) << "the board fell below its rest place";
}

} // namespace
} // namespace Mivo
