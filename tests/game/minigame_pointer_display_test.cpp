// The minigame pointer over the test location's chest in the game's OpenGL frame under X: shown, it is drawn
// 100 pixels low and stands at its place once its slide-in is over.
#include "game/core/MinigamePointer.h"
#include "scene/Clip.h"
#include "support/TakeUseFixture.h"

namespace Mivo {
namespace {

// The sideways pointer's look away from the mouse.
constexpr uint32_t kPointerSide = 0x40C080u;

class MinigamePointerDisplayTest : public TakeUseFixture {
protected:
    bool UseOpenGl() const override { return true; }
};

TEST_F(MinigamePointerDisplayTest, AShownPointerIsInPlaceAfterItsSlide)
{
    StartLocation();
    RunFor(1.0f);
    const std::shared_ptr<MinigamePointer> pointer = mLocation->GetChestPointer();
    ASSERT_TRUE(pointer && pointer->GetClip());
    const MivoVector2 at = pointer->GetClip()->GetTranslationAbsolute();
    const int x = static_cast<int>(at.x) + 10;
    const int y = static_cast<int>(at.y) + 10;
    EXPECT_NE(FramePixel(x, y), std::optional<uint32_t>(kPointerSide)) << "hidden";

    pointer->mMinigamePointerEnable(true);
    Step();
    EXPECT_NE(FramePixel(x, y), std::optional<uint32_t>(kPointerSide)) << "still low";
    EXPECT_EQ(FramePixel(x, y + 100), std::optional<uint32_t>(kPointerSide)) << "100 pixels low";
    RunFor(0.25f);
    EXPECT_EQ(FramePixel(x, y), std::optional<uint32_t>(kPointerSide)) << "in place";
}

} // namespace
} // namespace Mivo
