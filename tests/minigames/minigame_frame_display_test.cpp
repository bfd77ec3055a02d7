// The test minigame's first frame in the game's OpenGL frame under X: its scene drawn with the cover lifted, and
// the tutorial's message box over it.
#include "TestMinigame.h"

#include "support/GameFixture.h"

#include <cstdlib>

namespace Mivo {
namespace {

class MinigameFrameDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
    bool Near(int x, int y, uint32_t argb, int tolerance = 8)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return false;
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((*pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }
};

TEST_F(MinigameFrameDisplayTest, TheFirstFrameShowsTheSceneAndTheTutorialsMessageWithoutTheCover)
{
    ASSERT_TRUE(UseProfile(1));
    auto game = std::make_shared<TTestMinigame>(&App());
    Show(game);
    RunFor(1.5f);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // The scene shows through where the message is not: the cover is gone.
    for (const auto& at : {std::make_pair(300, 400), std::make_pair(700, 450), std::make_pair(512, 300)})
        EXPECT_TRUE(Near(at.first, at.second, DataGen::kTestMinigameBackground))
            << at.first << ", " << at.second << ": " << std::hex << FramePixel(at.first, at.second).value_or(0);

    // The message box covers the top centre.
    float x, y, width, height;
    game->GetHintRect(x, y, width, height);
    ASSERT_GT(width, 0.0f);
    int covered = 0;
    const int row = static_cast<int>(y + height / 2.0f);
    for (int column : {-200, -100, 0, 100, 200})
        covered += Near(static_cast<int>(x + width / 2.0f) + column, row, DataGen::kTestMinigameBackground) ? 0 : 1;
    EXPECT_GE(covered, 4) << "the box over the scene at row " << row;
}

} // namespace
} // namespace Mivo
