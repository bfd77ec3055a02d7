// The end of the game in the game's OpenGL frame under X: after the last door of L (reached by L's script) and
// cutscene 10, the credits' first frame shows its title picture.
#include "LocationLFixture.h"
#include "WalkthroughRunner.h"

#include "game/frontend/Cutscene.h"

namespace Mivo {
namespace {

class LocationLDisplayTest : public LocationLFixture,
                             public WalkthroughRunner<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>> {
protected:
    bool UseOpenGl() const override { return true; }
};

TEST_F(LocationLDisplayTest, TheCreditsAfterTheLastDoorShowTheirTitlePicture)
{
    ASSERT_NE(StartL(), nullptr);
    // L's script to the handle in the inner door.
    ASSERT_TRUE(PlayWalkthroughTo("L", "@inner-door-open"));
    const std::shared_ptr<Cutscene> last = WaitForTop<Cutscene>(30.0f);
    ASSERT_NE(last, nullptr);
    std::shared_ptr<Cutscene> credits;
    WaitUntil([&] {
        auto top = std::dynamic_pointer_cast<Cutscene>(App().GetTopScreen());
        if (top && top != last)
            credits = top;
        return credits != nullptr;
    });
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->GetDescriptionFile(), "properties\\Cutscenes\\Credits.xml");
    // Past the scene's cover, still on the first frame: the title picture, 400 x 200 centred on (512, 300).
    for (int i = 0; i < 1000 && !credits->IsRunning(); ++i)
        Step();
    RunFor(0.6f);
    Step();
    ASSERT_EQ(credits->GetCurrentFrameIndex(), 0);
    const std::optional<uint32_t> title = FramePixel(322, 210);
    ASSERT_TRUE(title.has_value()) << "no frame to read";
    EXPECT_NE(*title, 0u);
    EXPECT_EQ(FramePixel(701, 389), title);
    EXPECT_EQ(FramePixel(306, 300), std::optional<uint32_t>(0u)) << "beside the picture, the black background";
}

} // namespace
} // namespace Mivo
