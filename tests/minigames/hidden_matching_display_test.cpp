// The hidden matching minigame in the game's OpenGL frame under X: the 4 x 4 board of the second stage, 2.6 s
// after it started, with the cover gone: every lid rests gold on its cell, the face on board row 3 between them,
// and the tutorial's first message drawn over the scene, clear of the lid it points at.
#include "support/GameFixture.h"

#include "base/Utils.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/RandomRange.h"
#include "scene/WidgetFader.h"
#include "tools/qm-data/HiddenMatching.h"
#include "widgets/ButtonEx.h"

#include <cstdlib>
#include <vector>

namespace Mivo {
namespace {

namespace Data = DataGen::HiddenMatchingData;

class HiddenMatchingDisplayTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    bool UseOpenGl() const override { return true; }

    void SetUp() override
    {
        HiddenMatchingElements::ResetProcessState();
        GameFixture::SetUp();
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        HiddenMatchingElements::ResetProcessState();
    }

    // The second stage's game, its board 2.6 s after the start; the frame's pixels.
    std::vector<uint32_t> BoardAt2_6(bool tutorialDone, std::shared_ptr<HiddenMatchingElements>& game)
    {
        std::srand(5);
        SeedRand(5);
        ResetRandomRange();
        if (tutorialDone)
            ProfileAddCompletedGame(HiddenMatchingElements::kClassName);
        game = std::make_shared<HiddenMatchingElements>(&App());
        Show(game);
        WaitForLoading();
        for (int i = 0; i < 200 && game->GetElements().empty(); ++i)
            Step();
        const float start = Now();
        RunFor(2.6f - (Now() - start));
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels = FramePixels(width, height);
        mWidth = width;
        return pixels;
    }

    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
    }

    static bool Near(uint32_t pixel, uint32_t argb, int tolerance = 12)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((argb >> shift) & 0xFF)) >
                tolerance)
                return false;
        return true;
    }

    int mWidth = 0;
};

TEST_F(HiddenMatchingDisplayTest, TheSecondBoardRestsGoldOnEveryCellAroundItsFaceUnderTheTutorialsMessage)
{
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    ASSERT_TRUE(profile);
    profile->SetCurrentLocation("TLocationI");
    profile->SetInt("TLocationIHiddenMatchingElements", 1);

    std::shared_ptr<HiddenMatchingElements> game;
    const std::vector<uint32_t> tutorial = BoardAt2_6(false, game);
    ASSERT_FALSE(tutorial.empty()) << "no frame to read";
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover is gone";
    ASSERT_EQ(game->GetStage(), 1);
    ASSERT_EQ(game->GetColumns(), 4);
    ASSERT_EQ(game->GetRows(), 4);
    EXPECT_EQ(game->GetOrigin().x, 190.0f);
    EXPECT_EQ(game->GetOrigin().y, 35.0f);

    // The same board without the tutorial.
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(0.5f);
    game.reset();
    std::shared_ptr<HiddenMatchingElements> plain;
    const std::vector<uint32_t> without = BoardAt2_6(true, plain);
    ASSERT_EQ(without.size(), tutorial.size());
    // The two frames hold the same board; the message covers the top of one, the HUD's recharging bar (started
    // only once the tutorial is done) a cell of the bottom row of the other.
    int lids = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4 - r % 2; ++c) {
            const MivoVector2 at = plain->GetCellPosition(static_cast<float>(c), static_cast<float>(r));
            const uint32_t pixel = At(without, static_cast<int>(at.x), static_cast<int>(at.y));
            const uint32_t other = At(tutorial, static_cast<int>(at.x), static_cast<int>(at.y));
            if (r == 3 && c == 1) {
                EXPECT_TRUE(Near(pixel, Data::kFaceColour) && Near(other, Data::kFaceColour))
                    << "the face, not " << std::hex << pixel;
                continue;
            }
            EXPECT_TRUE(Near(pixel, Data::kLidColour) || Near(other, Data::kLidColour))
                << "cell " << c << "-" << r << " is " << std::hex << pixel << " and " << other;
            ++lids;
        }
    EXPECT_EQ(lids, 24);

    // The message box at the top of the screen, clear of the lid the lesson points at.
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < mWidth; ++x)
            if (!Near(At(without, x, y), At(tutorial, x, y), 4))
                ++differing;
    EXPECT_GT(differing, 5000) << "the tutorial's message over the scene";
    // The lesson's arrow lies on the lid's middle: the lid shows around it.
    const MivoVector2 first = plain->GetCellPosition(0.0f, 0.0f);
    int gold = 0;
    int looked = 0;
    for (int dy = -40; dy <= 40; dy += 8)
        for (int dx = -40; dx <= 40; dx += 8)
            if (std::abs(dx) + std::abs(dy) <= 40) {
                ++looked;
                gold += Near(At(tutorial, static_cast<int>(first.x) + dx, static_cast<int>(first.y) + dy),
                             Data::kLidColour)
                            ? 1
                            : 0;
            }
    EXPECT_GT(gold * 3, looked) << "the first lid in sight beside the pointer";
}

} // namespace
} // namespace Mivo
