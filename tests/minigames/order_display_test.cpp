// The order minigame in the game's OpenGL frame under X: the cover gone, the first icicle dipped below its place
// while the game sounds its note, and every icicle's name in sight.
#include "support/GameFixture.h"

#include "game/minigames/OrderGame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/WidgetFader.h"
#include "support/WidgetPictures.h"
#include "tools/qm-data/Order.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Mivo {
namespace {

namespace Order = DataGen::OrderData;

class OrderDisplayTest : public GameFixture {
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

    // The order board shown for a player who has played it before (no lesson), its cover lifting.
    std::shared_ptr<TH1OrderGame> ShowBoard()
    {
        if (!UseProfile(1))
            return nullptr;
        ProfileAddCompletedGame(TH1OrderGame::kClassName);
        auto game = std::make_shared<TH1OrderGame>(&App());
        Show(game);
        if (!WaitForLoading())
            return nullptr;
        RunFor(0.5f);
        return game;
    }
};

TEST_F(OrderDisplayTest, TheSoundingIcicleDipsBelowItsPlace)
{
    const std::shared_ptr<TH1OrderGame> game = ShowBoard();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover was lifted";
    const int first = game->GetCurrentMelody().front().first;
    const int x = static_cast<int>(Order::kIcicleX + Order::kIcicleStep * first);
    // Just under the icicle's lower end at rest.
    const int below = static_cast<int>(Order::kIcicleY + Order::kIcicleHeight / 2 + 10);
    const int inside = static_cast<int>(Order::kIcicleY);
    EXPECT_TRUE(Near(x, inside, Order::kIcicleColour));
    EXPECT_TRUE(Near(x, below, Order::kBackgroundColour)) << "at rest";

    // The melody starts 2 s after the build; its first note dips for half a second at 50 px/s.
    ClearSoundLog();
    for (int i = 0; i < 300 && std::find(SoundLog().begin(), SoundLog().end(),
                                         "play SND_ORDER_SOUND" + std::to_string(first + 1)) == SoundLog().end();
         ++i)
        RunFor(0.01f);
    RunFor(0.4f);
    EXPECT_TRUE(Near(x, below, Order::kIcicleColour)) << "dipped while it sounds";
}

// Each icicle the player clicks reads "Icicle", in sight while the melody waits for the player.
TEST_F(OrderDisplayTest, EveryIcicleShowsItsName)
{
    ASSERT_NE(ShowBoard(), nullptr);
    const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints("IMAGE_ORDER_ICICLE");
    ASSERT_FALSE(words.empty()) << "the icicle's picture carries no words";
    for (int n = 0; n < 8; ++n) {
        const int left = static_cast<int>(Order::kIcicleX + Order::kIcicleStep * n) - Order::kIcicleWidth / 2;
        const int top = static_cast<int>(Order::kIcicleY) - Order::kIcicleHeight / 2;
        int seen = 0;
        for (const WidgetPictures::WordPoint& point : words)
            seen += Near(left + point.mX, top + point.mY, point.mInk, 40) ? 1 : 0;
        EXPECT_GE(seen * 10, static_cast<int>(words.size()) * 9) << "icicle " << n + 1 << ": " << seen << " of "
                                                                 << words.size() << " points of its words seen";
    }
}

} // namespace
} // namespace Mivo
