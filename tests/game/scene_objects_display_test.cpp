// Scene objects with real pictures, in the game's OpenGL frame under X: sizes taken from the pictures, the hit
// test of ContainsPoint against the generated alpha columns, and where items are drawn in a zoomed view: lying in
// the scene at their clip, which the view shows where the zoom puts it; in the inventory at their cell in screen
// coordinates, whatever the zoom, with the count box over a stack of two.
#include "base/IZoomManager.h"
#include "base/System.h"
#include "support/SceneObjectsFixture.h"

namespace Mivo {
namespace {

class SceneObjectsDisplayTest : public SceneObjectsFixture {
protected:
    bool UseOpenGl() const override { return true; }
    void SetUp() override
    {
        SceneObjectsFixture::SetUp();
        if (HasFatalFailure())
            return;
        mScreen->HideCover();
        Step();
    }
    void TearDown() override
    {
        // The next test starts from the whole view.
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
            zoom->SetZoom(0.0);
            zoom->Recalculate();
        }
        SceneObjectsFixture::TearDown();
    }
};

constexpr uint32_t kObjectsKeyLying = 0xE04040u;
constexpr uint32_t kObjectsKeyIcon = 0x40E040u;
constexpr uint32_t kCountBox = 0xFFFF64u;

TEST_F(SceneObjectsDisplayTest, PicturesSizeTheObjectsAndTheAlphaThresholdIsExclusive)
{
    const std::shared_ptr<Item> key = MakeItem("Key");
    EXPECT_EQ(key->GetWidth(), 32) << "the button is sized by the placed picture";
    EXPECT_EQ(key->GetHeight(), 32);
    key->ChangeState(Item::StateCarried);
    EXPECT_EQ(key->GetWidth(), 40) << "carried, by the icon";

    const std::shared_ptr<ActiveObject> masked = MakeHotspot("Lock", 1, 1);
    ASSERT_TRUE(masked->SetImage(kHitImage, false));
    ASSERT_EQ(masked->GetWidth(), 64);
    const float left = 600.0f - 32.0f, top = 300.0f - 32.0f;
    struct Case {
        float mX;
        bool mInside;
    };
    // Columns 0..31 clear, 32..47 at alpha 128, 48..63 at 129.
    for (const Case& c : {Case{10, false}, Case{31, false}, Case{32, false}, Case{47, false}, Case{48, true},
                          Case{63, true}, Case{64, true}})
        EXPECT_EQ(masked->ContainsPoint(left + c.mX, top + 20), c.mInside) << "column " << c.mX;
    EXPECT_FALSE(masked->ContainsPoint(left + 65, top + 20)) << "right of the rectangle";
}

TEST_F(SceneObjectsDisplayTest, ZoomedSceneItemsAndUnzoomedInventoryItems)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    ASSERT_TRUE(zoom);
    // A full-screen view has no close-up: the game area as a window of its own size.
    zoom->SetOutputSize(1024, 768, false);
    ZoomViewDescription view;
    view.mFull = ZoomRect(0, 0, 1024, 768);
    view.mCloseUp = ZoomRect(0, 0, 512, 384);
    zoom->SetViewTransform(view);
    // A pending change of the output size would set the view again.
    zoom->Recalculate();
    zoom->SetZoom(1.0);
    zoom->SetCenter(400.0f, 300.0f);
    zoom->Recalculate();

    const std::shared_ptr<Item> key = MakeItem("Key");
    Step();
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    // The frame is the game area before the view is cut from it: the lying key is at its clip, and the view
    // shows that point at the zoom's place for it.
    const MivoVector2 clip = ClipPosition("Key");
    EXPECT_EQ(*FramePixel(static_cast<int>(clip.x), static_cast<int>(clip.y)), kObjectsKeyLying);
    EXPECT_EQ(*FramePixel(static_cast<int>(clip.x) + 22, static_cast<int>(clip.y)), kObjectsKeyLying);
    EXPECT_NE(*FramePixel(static_cast<int>(clip.x) + 26, static_cast<int>(clip.y)), kObjectsKeyLying);
    const MivoVector2 shown = zoom->SceneToDisplay(clip);
    EXPECT_NEAR(shown.x, 512.0f, 0.5f);
    EXPECT_NEAR(shown.y, 384.0f, 0.5f);

    // In the inventory: at its cell centre in screen coordinates, whatever the zoom.
    const std::shared_ptr<Inventory> inventory = MakeInventory();
    std::shared_ptr<Item> stored = key;
    ASSERT_TRUE(inventory->StoreItem(stored));
    Step();
    const MivoVector2 cell = inventory->GetCellCentre(0);
    EXPECT_EQ(*FramePixel(static_cast<int>(cell.x), static_cast<int>(cell.y)), kObjectsKeyIcon);
    EXPECT_NE(*FramePixel(static_cast<int>(cell.x) + 24, static_cast<int>(cell.y)), kObjectsKeyIcon)
        << "at its own size";
    EXPECT_NE(*FramePixel(static_cast<int>(clip.x), static_cast<int>(clip.y)), kObjectsKeyLying) << "no longer lying";

    // A second of the same name: the count box over the cell.
    const MivoVector2 corner = inventory->GetPosition();
    EXPECT_NE(*FramePixel(static_cast<int>(corner.x) + 4, static_cast<int>(corner.y) + 26), kCountBox);
    const std::shared_ptr<Item> second = MakeItem("Key");
    std::shared_ptr<Item> more = second;
    ASSERT_TRUE(inventory->StoreItem(more));
    ASSERT_NE(Inventory::GetCountFont(), nullptr);
    Step();
    EXPECT_EQ(*FramePixel(static_cast<int>(corner.x) + 4, static_cast<int>(corner.y) + 26), kCountBox);
    EXPECT_EQ(*FramePixel(static_cast<int>(corner.x) + 16, static_cast<int>(corner.y) + 26), kCountBox);
}

} // namespace
} // namespace Mivo
