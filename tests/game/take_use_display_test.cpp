// The test location in the game's OpenGL frame under X: the cover hides the room until the state load has
// been served, and a carried item is drawn at the pointer in a zoomed view.
#include "base/IZoomManager.h"
#include "base/System.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "support/TakeUseFixture.h"

namespace Mivo {
namespace {

constexpr uint32_t kKeyLying = 0xD04030u;
constexpr uint32_t kTakeUseKeyIcon = 0x30D040u;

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
    EXPECT_EQ(FramePixel(600, 300), std::optional<uint32_t>(kTakeUseKeyIcon));
}

// The player's own way through: take an item by clicking it, carry it from its cell, miss with it, use it.
TEST_F(TakeUseDisplayTest, TakeCarryMissAndUseByClicks)
{
    StartLocation();
    RunFor(1.0f);
    Item* key = FindItem("Key");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(PickUp("Key"));
    EXPECT_EQ(key->GetContainer().get(), static_cast<ItemContainer*>(mLocation->GetInventory().get()))
        << "taken into the inventory";
    EXPECT_EQ(Menu().mPoints, std::vector<int>({100}));

    ASSERT_TRUE(ClickObject(*key));
    RunFor(0.2f);
    ASSERT_TRUE(mLocation->GetCarried()) << "carried from its cell";
    EXPECT_EQ(mLocation->GetCarried().get(), key);

    // A miss over nothing puts it back into the strip (the next click acts on the scene); one over an object that
    // refuses it says so and keeps it on the pointer.
    Click(600.0f, 100.0f);
    RunFor(0.2f);
    EXPECT_FALSE(mLocation->GetCarried());
    RunFor(2.0f);
    ASSERT_TRUE(ClickObject(*key));
    RunFor(0.2f);
    ASSERT_TRUE(mLocation->GetCarried());
    Click(900.0f, 200.0f);
    RunFor(0.2f);
    EXPECT_TRUE(mLocation->GetCarried()) << "the way to the hall refuses the key";
    EXPECT_TRUE(mLocation->GetMessageHint()->IsActive());

    // Used on the door: consumed, and the step is done.
    ASSERT_TRUE(UseItemOn("Key", "Door"));
    RunFor(0.2f);
    EXPECT_FALSE(mLocation->GetCarried());
    EXPECT_TRUE(mLocation->IsStepDone(20));
}

} // namespace
} // namespace Mivo
