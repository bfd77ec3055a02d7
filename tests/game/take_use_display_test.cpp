// The test location in the game's OpenGL frame under X: the cover hides the room until the state load has
// been served, and a carried item is drawn at the pointer in a zoomed view.
#include "app/IZoomManager.h"
#include "app/System.h"
#include "game/core/Item.h"
#include "support/TakeUseFixture.h"

namespace Mivo {
namespace {

constexpr uint32_t kKeyLying = 0xD04030u;
constexpr uint32_t kKeyIcon = 0x30D040u;

class TakeUseDisplayTest : public TakeUseFixture {
protected:
    bool UseOpenGl() const override { return true; }
    void TearDown() override
    {
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
            zoom->SetZoom(0.0);
            zoom->Recalculate();
        }
        TakeUseFixture::TearDown();
    }
};

TEST_F(TakeUseDisplayTest, TheCoverLiftsAfterTheLoadRequest)
{
    mLocation = std::make_shared<TTestLocation>(&App());
    Show(mLocation);
    Step();
    EXPECT_EQ(FramePixel(150, 500), std::optional<uint32_t>(0x000000u)) << "black on entry";
    mLocation->ButtonDepress(10001);
    RunFor(0.1f);
    EXPECT_NE(FramePixel(150, 500), std::optional<uint32_t>(kKeyLying));
    RunFor(0.4f);
    EXPECT_EQ(FramePixel(150, 500), std::optional<uint32_t>(kKeyLying)) << "the room shows";
}

TEST_F(TakeUseDisplayTest, ACarriedItemIsDrawnAtThePointerWhenZoomed)
{
    StartLocation();
    RunFor(1.0f);
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    ASSERT_TRUE(zoom);
    zoom->SetZoom(1.0);
    zoom->SetCenter(400.0f, 400.0f);
    zoom->Recalculate();
    ASSERT_NO_FATAL_FAILURE(Carry("Key"));
    MoveTo(600.0f, 300.0f);
    Step();
    EXPECT_EQ(FramePixel(600, 300), std::optional<uint32_t>(kKeyIcon));
}

} // namespace
} // namespace Mivo
