// The order minigame in the game's OpenGL frame under X: the cover gone, the first icicle dipped below its place
// while the game sounds its note, every icicle's name in sight, the plate that sinks as a melody is played back
// reading that melody's number, and a right and a wrong icicle told apart by sight.
#include "support/GameFixture.h"

#include "game/minigames/OrderGame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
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
    // Lit as it sings its note of the melody.
    EXPECT_TRUE(Near(x, below, Order::kIcicleRightColour)) << "dipped while it sounds";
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

// Each melody played back by clicks on its icicles sinks one plate to the water: the one reading that melody's
// number, told from the other plates' by the points where their words differ.
TEST_F(OrderDisplayTest, ThePlateThatSinksAsAMelodyIsPlayedBackReadsThatMelody)
{
    const std::shared_ptr<TH1OrderGame> game = ShowBoard();
    ASSERT_NE(game, nullptr);
    const auto idOf = [](int melody) { return "IMAGE_ORDER_MELODY_" + std::to_string(melody); };
    for (int melody = 1; melody <= 3; ++melody) {
        SCOPED_TRACE("melody " + std::to_string(melody));
        for (int i = 0; i < 400 && game->IsBusy(); ++i)
            RunFor(0.05f);
        ASSERT_FALSE(game->IsBusy()) << "the game plays the melody and waits";
        const auto heights = [&] {
            std::vector<float> ys;
            for (int n = 1; n <= 3; ++n) {
                const std::shared_ptr<ClipBase> plate =
                    game->GetOwnScene()->GetClip("_root.Stal" + std::to_string(n) + "Bkg");
                ys.push_back(plate ? plate->GetTransform()->GetWorldTransform().GetTranslation().y : 0.0f);
            }
            return ys;
        };
        const std::vector<float> before = heights();
        for (const TH1OrderGame::Note& note : game->GetCurrentMelody())
            ASSERT_TRUE(ClickClip(*game->GetOwnScene(), "_root.Stal" + std::to_string(note.first + 1)));
        ASSERT_EQ(game->GetMelodiesLeft(), 3 - melody);
        // It starts after 0.5 s and moves for 0.5 s.
        RunFor(1.2f);
        // The plate that went down is the one that sank.
        const std::vector<float> after = heights();
        std::shared_ptr<ClipBase> sunk;
        for (int n = 1; n <= 3; ++n)
            if (after[static_cast<size_t>(n - 1)] > before[static_cast<size_t>(n - 1)] + 50.0f) {
                ASSERT_EQ(sunk, nullptr) << "one plate sinks";
                sunk = game->GetOwnScene()->GetClip("_root.Stal" + std::to_string(n) + "Bkg");
            }
        ASSERT_NE(sunk, nullptr) << "a plate sank";
        const MivoVector2 at = sunk->GetTransform()->GetWorldTransform().GetTranslation();
        ASSERT_GT(at.y, Order::kWaterLevel - 60.0f) << "a plate sank to the water";
        const std::string id = idOf(melody);
        const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(id);
        ASSERT_FALSE(words.empty());
        const int left = static_cast<int>(at.x) - 48;
        const int top = static_cast<int>(at.y) - 32;
        Step();
        int points = 0;
        int seen = 0;
        for (const WidgetPictures::WordPoint& point : words) {
            bool own = true;
            for (int other = 1; other <= 3; ++other)
                own = own && (other == melody ||
                              Pictures().ImagePixelAt(idOf(other), point.mX, point.mY) !=
                                  Pictures().ImagePixelAt(id, point.mX, point.mY));
            if (!own)
                continue;
            ++points;
            bool ink = false;
            for (int dy = -1; dy <= 1 && !ink; ++dy)
                for (int dx = -1; dx <= 1 && !ink; ++dx)
                    ink = Near(left + point.mX + dx, top + point.mY + dy, point.mInk, 40);
            seen += ink ? 1 : 0;
        }
        ASSERT_GT(points, 0) << "the plates' words differ";
        // The water's sparkle may lie over a point or two as the plate lands.
        EXPECT_GE(seen * 3, points * 2) << "the sunk plate shows " << seen << " of the " << points
                                         << " points where \"Melody " << melody << "\" differs from the others";
    }
}

// Without sound a right and a wrong icicle still look apart: the wrong one clicked flashes red, the right one clicked
// lights green, each for the time it sways.
TEST_F(OrderDisplayTest, ARightAndAWrongIcicleLookApart)
{
    const std::shared_ptr<TH1OrderGame> game = ShowBoard();
    ASSERT_NE(game, nullptr);
    const auto waitForPlayer = [&] {
        for (int i = 0; i < 400 && game->IsBusy(); ++i)
            RunFor(0.05f);
        return !game->IsBusy();
    };
    ASSERT_TRUE(waitForPlayer()) << "the game plays the melody and waits";
    const int right = game->GetCurrentMelody().front().first;
    const int wrong = (right + 1) % TH1OrderGame::kIcicles;
    // Below the words along the icicle's top, in its lower half (where it is while it dips and sways).
    const auto x = [](int icicle) { return static_cast<int>(Order::kIcicleX + Order::kIcicleStep * icicle); };
    const int y = static_cast<int>(Order::kIcicleY) + 50;
    const struct {
        int mIcicle;
        uint32_t mColour;
        const char* mWhat;
    } clicks[] = {{wrong, Order::kIcicleWrongColour, "the wrong icicle"},
                  {right, Order::kIcicleRightColour, "the right icicle"}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.mWhat);
        ASSERT_TRUE(waitForPlayer());
        ASSERT_TRUE(Near(x(click.mIcicle), y, Order::kIcicleColour)) << "at rest";
        ASSERT_TRUE(ClickClip(*game->GetOwnScene(), "_root.Stal" + std::to_string(click.mIcicle + 1)));
        RunFor(0.2f);
        EXPECT_TRUE(Near(x(click.mIcicle), y, click.mColour, 40))
            << std::hex << FramePixel(x(click.mIcicle), y).value_or(0) << " wanted " << click.mColour;
        // Back to its own look once it has swayed.
        RunFor(1.0f);
        EXPECT_TRUE(Near(x(click.mIcicle), y, Order::kIcicleColour)) << std::hex
                                                                     << FramePixel(x(click.mIcicle), y).value_or(0);
    }
}

} // namespace
} // namespace Mivo
