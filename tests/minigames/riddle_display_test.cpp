// The riddle chest in the game's OpenGL frame under X, the cover gone: the first letter of the word in the fixed
// letters' yellow on the first tooth the word uses, every other letter white, one tooth apart; a tooth the hint
// fixes turns yellow when its letter lands.
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"

#include "base/Utils.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/WidgetFader.h"
#include "tools/qm-data/Riddle.h"

#include <cstdlib>
#include <vector>

namespace Mivo {
namespace {

using Layout = DataGen::RiddleLayout;

class RiddleDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

    static bool Near(uint32_t pixel, uint32_t rgb, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    }

    // Pixels of the colour in the letters' band (below the background's label) between the two x values.
    int Count(const std::vector<uint32_t>& frame, int width, int height, int left, int right, uint32_t rgb)
    {
        int count = 0;
        for (int y = Layout::kAnswerY - 4; y < Layout::kAnswerY + 40 && y < height; ++y)
            for (int x = std::max(0, left); x < right && x < width; ++x)
                count += Near(frame[static_cast<size_t>(y * width + x)], rgb, 6);
        return count;
    }
};

TEST_F(RiddleDisplayTest, TheFirstLetterIsYellowOnTheWordsFirstToothAndTheOthersWhite)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(TRiddleGame::kTutorialName);
    std::srand(5);
    auto game = LaunchedRiddle(&App(), true, "F");
    App().AddString("ANSWER_F_1", L"PIANO");
    Show(game);
    WaitForLoading();
    RunFor(1.5f);
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover is gone";
    ASSERT_EQ(game->GetAnswerLength(), 5);
    ASSERT_EQ(game->GetToothWidth(), Layout::kToothWidth);

    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = FramePixels(width, height);
    ASSERT_FALSE(frame.empty()) << "no frame to read";
    const uint32_t yellow = 0xFEFE62u;
    const uint32_t white = 0xFFFFFFu;
    // The letters stand one tooth width apart from where the word starts, on slot 1 of 8.
    const int w = Layout::kToothWidth;
    int firstYellow = -1;
    int lastYellow = -1;
    for (int x = 0; x < width; ++x)
        if (Count(frame, width, height, x, x + 1, yellow) > 0) {
            if (firstYellow < 0)
                firstYellow = x;
            lastYellow = x;
        }
    ASSERT_GE(firstYellow, 0) << "no letter in the fixed colour";

    const int slotLeft = Layout::kAnswerX + w * game->GetFirstSlot();
    EXPECT_GT(firstYellow, slotLeft) << "on the word's first tooth";
    EXPECT_LT(lastYellow, slotLeft + w);
    EXPECT_LT(lastYellow - firstYellow, w) << "one letter";
    const int centre = (firstYellow + lastYellow) / 2;
    EXPECT_EQ(Count(frame, width, height, centre - w / 2, centre + w / 2, white), 0) << "the first letter";
    for (int k = 1; k < 5; ++k) {
        const int at = centre + k * w;
        EXPECT_GT(Count(frame, width, height, at - w / 3, at + w / 3, white), 0) << "letter " << k + 1 << " white";
        EXPECT_EQ(Count(frame, width, height, at - w / 2, at + w / 2, yellow), 0) << "letter " << k + 1;
    }

    // A tooth the hint fixes turns yellow when its letter lands, a second later.
    ASSERT_FALSE(game->WrongLetters().empty());
    ASSERT_TRUE(game->ShowHint());
    RunFor(1.2f);
    const std::vector<uint32_t> hinted = FramePixels(width, height);
    int fixed = 0;
    for (int p = 1; p < 5; ++p) {
        const int at = centre + p * w;
        const int yellows = Count(hinted, width, height, at - w / 3, at + w / 3, yellow);
        if (game->IsToothLocked(p)) {
            ++fixed;
            EXPECT_GT(yellows, 0) << "fixed letter " << p + 1;
        } else {
            EXPECT_EQ(yellows, 0) << "letter " << p + 1;
        }
    }
    EXPECT_GE(fixed, 1);
}

} // namespace
} // namespace Mivo
