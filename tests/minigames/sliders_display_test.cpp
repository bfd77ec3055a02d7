// The sliders minigame in the game's OpenGL frame under X: the cover gone, the floor's tiles, the lock under the
// exit, the key block on its cells with the key on it, and the tutorial's first message over the board; the key
// of a won stage flies to that stage's counter.
#include "support/GameFixture.h"
#include "support/SlidersFixture.h"

#include "game/core/Hint.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "tools/qm-data/Sliders.h"

#include <cmath>
#include <cstdlib>

namespace Mivo {
namespace {

namespace Sliders = DataGen::SlidersData;

class SlidersDisplayTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    bool UseOpenGl() const override { return true; }

    ::testing::AssertionResult Near(int x, int y, uint32_t argb, int tolerance = 12)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return ::testing::AssertionFailure() << "no frame";
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((*pixel >> shift) & 0xFF);
            const int want = static_cast<int>((argb >> shift) & 0xFF);
            if (std::abs(got - want) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << *pixel
                                                     << ", not near " << argb;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SlidersDisplayTest, BoardFloorLockKeyAndTheTutorialsMessage)
{
    ASSERT_TRUE(UseProfile(1));
    auto game = std::make_shared<SlidersMinigame>(&App(), "Zero");
    game->SetRandomSource([] { return 0; });
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    // The new board's dust has settled.
    RunFor(3.0f);
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover was lifted";
    ASSERT_NE(game->GetBoard(), nullptr);
    EXPECT_EQ(game->GetPanelHint()->GetText(), "SLIDERS_TUT_LAUNCH");
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> withMessage = FramePixels(width, height);
    ASSERT_FALSE(withMessage.empty());

    // The same board once the tutorial was seen: the board as the player plays it.
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    game = std::make_shared<SlidersMinigame>(&App(), "Zero");
    game->SetRandomSource([] { return 0; });
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    RunFor(3.0f);
    ASSERT_NE(game->GetBoard(), nullptr);
    const std::vector<uint32_t> board = FramePixels(width, height);
    ASSERT_EQ(board.size(), withMessage.size());
    int changed = 0;
    for (size_t i = 0; i < board.size(); ++i)
        changed += board[i] != withMessage[i] ? 1 : 0;
    EXPECT_GT(changed, 10000) << "the message and its layer covered part of the screen";

    const SlidersMinigame::SlidersGame& b = *game->GetBoard();
    const float cell = static_cast<float>(Sliders::kBoardSize) / b.GetDimension();
    const auto centreX = [&](int col) { return static_cast<int>(Sliders::kBoardX + (col - 0.5f) * cell); };
    const auto centreY = [&](int row) { return static_cast<int>(Sliders::kBoardY + (row - 0.5f) * cell); };
    // Every tile is the first picture (the random source answers 0): the floor's colour on every empty cell.
    int tiles = 0;
    for (int r = 1; r <= b.GetDimension(); ++r)
        for (int c = 1; c <= b.GetDimension(); ++c)
            if (b.GetGrid()[r][c] == SlidersMinigame::kEmpty) {
                EXPECT_TRUE(Near(centreX(c), centreY(r), Sliders::kTileColour)) << r << "," << c;
                ++tiles;
            }
    EXPECT_GT(tiles, 0);
    // The lock hangs under the exit's column, below the board.
    EXPECT_TRUE(Near(centreX(b.GetExitCol()), static_cast<int>(Sliders::kBoardY + Sliders::kBoardSize + 20),
                     Sliders::kLockColour));
    // The key block stands in the exit's column, two cells long; the key sits on its middle.
    const SlidersMinigame::Block& key = b.GetBlocks()[static_cast<size_t>(b.KeyBlockIndex())];
    const int keyX = centreX(key.col);
    const int keyY = static_cast<int>(Sliders::kBoardY + (key.row - 1 + key.length * 0.5f) * cell);
    EXPECT_TRUE(Near(keyX, keyY, Sliders::kKeyColour));
    for (int i = 0; i < key.length; ++i)
        EXPECT_TRUE(Near(keyX + static_cast<int>(cell * 0.35f), centreY(key.row + i) + 8, Sliders::kBlockColour)) << i;
}

// Where the key's flight ends, not only that it starts: on the counter of the stage just won.
TEST_F(SlidersDisplayTest, TheKeyOfAWonStageFliesToThatStagesCounter)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    auto game = std::make_shared<SlidersMinigame>(&App(), "First");
    game->SetRandomSource([] { return 0; });
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    RunFor(3.0f);
    for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    const int stage = game->GetStage();
    // The clock stops at the win: the flight is watched from its start.
    SlidersDriver::PlayStage(
        *game, [this](int id) { return ClickWidget(id); },
        [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / GetStep() + 0.5f) && game->GetStage() == stage; ++i)
                Step();
        });
    ASSERT_NE(game->GetStage(), stage) << "the stage is won";
    const Scene& scene = *game->GetOwnScene();
    const std::shared_ptr<ClipBase> key = scene.GetClip("_root.FlyingKey");
    const std::shared_ptr<ClipBase> counter =
        scene.GetClip("_root.root2.StageCounter" + std::to_string(stage) + ".im");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(counter, nullptr);
    const MivoVector2 from = key->GetTranslationAbsolute();
    const MivoVector2 to = counter->GetTranslationAbsolute();
    RunFor(1.0f);
    const MivoVector2 at = key->GetTranslationAbsolute();
    EXPECT_GT(std::hypot(to.x - from.x, to.y - from.y), 50.0f) << "the key starts away from the counter";
    EXPECT_LT(std::hypot(at.x - to.x, at.y - to.y), 3.0f)
        << "the key ends at (" << at.x << ", " << at.y << "), its counter is at (" << to.x << ", " << to.y << ")";
}

} // namespace
} // namespace Mivo
