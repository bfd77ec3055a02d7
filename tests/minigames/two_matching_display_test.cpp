// The two-matching minigame in the game's OpenGL frame under X: stage 0's board, the glow behind a selected
// element, the pair smaller and on its way 1.4 s after the second click, and the slot's picture at 2.0 s.
#include "support/GameFixture.h"

#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "tools/qm-data/TwoMatching.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mivo {
namespace {

namespace TwoMatching = DataGen::TwoMatchingData;

class TwoMatchingDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
    ::testing::AssertionResult Near(int x, int y, uint32_t argb, int tolerance = 8)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return ::testing::AssertionFailure() << "no frame";
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((*pixel >> shift) & 0xFF);
            const int want = static_cast<int>((argb >> shift) & 0xFF);
            if (std::abs(got - want) > tolerance)
                return ::testing::AssertionFailure() << std::hex << "pixel (" << std::dec << x << ", " << y
                                                     << ") is " << std::hex << *pixel << ", not near " << argb;
        }
        return ::testing::AssertionSuccess();
    }

    // Green well above red and blue, as picture 2 is, also under the additive sparkle of the match particles.
    ::testing::AssertionResult Greenish(int x, int y)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return ::testing::AssertionFailure() << "no frame";
        const int r = static_cast<int>((*pixel >> 16) & 0xFF);
        const int g = static_cast<int>((*pixel >> 8) & 0xFF);
        const int b = static_cast<int>(*pixel & 0xFF);
        if (g - std::max(r, b) > 80)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << *pixel;
    }

    static int Id(int index) { return TwoMatchingGame::kFirstButtonId + index; }
};

TEST_F(TwoMatchingDisplayTest, BoardGlowFlightAndSlot)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
    auto minigame = std::make_shared<TwoMatchingMinigame>(&App(), "First");
    // The screen loads its group and atlas behind the loading screen, as the game does; the cover fades away
    // once the scene is built.
    Show(minigame);
    ASSERT_TRUE(WaitForLoading());
    RunFor(0.5f);
    ASSERT_TRUE(minigame->GetGame());
    auto& elements = minigame->GetGame()->GetCurrent()->mElements;

    // Stage 0: pictures 1, 2, 3, 4, 2, 5 on their supports, each picture 10 units above its support's centre.
    const int pictures[] = {1, 2, 3, 4, 2, 5};
    for (size_t i = 0; i < elements.size(); ++i) {
        const int x = static_cast<int>(elements[i].mX);
        const int y = static_cast<int>(elements[i].mY);
        EXPECT_TRUE(Near(x, y - 10, TwoMatching::PictureColour(pictures[i]))) << i;
        EXPECT_TRUE(Near(x, y + 45, TwoMatching::kSupport)) << i;
        EXPECT_EQ(elements[i].mButton->mWidth, TwoMatching::kPictureSize) << i;
    }
    const int x1 = static_cast<int>(elements[1].mX);
    const int y1 = static_cast<int>(elements[1].mY);
    EXPECT_TRUE(Near(x1 + 70, y1 + 20, TwoMatching::kBackground));

    // A real click selects: the glow shows around the support.
    ASSERT_TRUE(ClickWidget(Id(1)));
    EXPECT_TRUE(Near(x1 + 70, y1 + 20, TwoMatching::kGlow, 12));
    EXPECT_TRUE(Near(x1, y1 - 10, TwoMatching::PictureColour(2)));

    // The pair: 1.4 s later both have left their places, smaller than they were.
    ASSERT_TRUE(ClickWidget(Id(4)));
    const float second = Now();
    RunFor(1.4f - (Now() - second));
    for (int index : {1, 4}) {
        const Clip& clip = *elements[static_cast<size_t>(index)].mClip;
        const MivoVector2 at = clip.GetTranslationAbsolute();
        const float scale = std::fabs(clip.GetScale().x);
        EXPECT_LT(scale, 0.95f) << index;
        EXPECT_GT(std::fabs(at.y - elements[static_cast<size_t>(index)].mY), 20.0f) << index;
        EXPECT_FALSE(Near(static_cast<int>(elements[static_cast<size_t>(index)].mX),
                          static_cast<int>(elements[static_cast<size_t>(index)].mY) - 10,
                          TwoMatching::PictureColour(2)))
            << index << " left its place";
        EXPECT_TRUE(Greenish(static_cast<int>(at.x), static_cast<int>(at.y - 10.0f * scale)))
            << index << " is drawn where it flies";
        // At full size the support would reach 55 units below the centre.
        EXPECT_FALSE(Near(static_cast<int>(at.x), static_cast<int>(at.y + 55.0f), TwoMatching::kSupport)) << index;
    }

    // At 2.0 s the first slot shows the pair's picture, unscaled, over its counter support.
    RunFor(2.0f - (Now() - second));
    const int sx = static_cast<int>(TwoMatching::kSlotX);
    const int sy = static_cast<int>(TwoMatching::kSlotY);
    EXPECT_TRUE(Near(sx, sy - 5, TwoMatching::PictureColour(2)));
    EXPECT_TRUE(Near(sx - 38, sy - 5, TwoMatching::PictureColour(2))) << "the picture is not scaled down";
    EXPECT_TRUE(Near(sx, sy + 38, TwoMatching::kCounterSupport));
}

TEST_F(TwoMatchingDisplayTest, AMirroredElementKeepsItsButtonSize)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
    // Stage 0 of "Second": element 3 is mirrored, element 2 is not.
    auto minigame = std::make_shared<TwoMatchingMinigame>(&App(), "Second");
    Show(minigame);
    ASSERT_TRUE(WaitForLoading());
    RunFor(0.5f);
    const auto& elements = minigame->GetGame()->GetCurrent()->mElements;
    EXPECT_EQ(elements[3].mButton->mWidth, TwoMatching::kPictureSize);
    EXPECT_EQ(elements[3].mButton->mWidth, elements[2].mButton->mWidth);
    EXPECT_EQ(elements[3].mButton->mHeight, elements[2].mButton->mHeight);
    EXPECT_TRUE(ClickWidget(Id(3)));
    EXPECT_NE(minigame->GetGame()->GetSelected(), nullptr);
    // Mirrored, the label band still runs along the top and the middle keeps the picture's colour.
    EXPECT_TRUE(Near(static_cast<int>(elements[3].mX), static_cast<int>(elements[3].mY) - 10,
                     TwoMatching::PictureColour(9)));
}

} // namespace
} // namespace Mivo
