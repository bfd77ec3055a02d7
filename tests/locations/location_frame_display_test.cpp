// The test frame location in the game's OpenGL frame under X: the scene, not the cover, once it is built (at
// once when the cover goes at the attach, after the fade when it goes with the load); a carried item drawn at
// the pointer only while it is carried, under the HUD's panel that follows its place; a message drawn over the scene.
#include "TestFrameLocationDefs.h"

#include "support/TakeUseFixture.h"

#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"

#include <cstdlib>

namespace Mivo {
namespace {

// The key's icon, which a carried item shows (the test location's "IMAGE_TL_KEY_ICON").
constexpr uint32_t kKeyColour = 0xFF30D040u;

class LocationFrameDisplayTest : public TestLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }
    // It looks by FramePixel and its clicks, which draw the frame they read.
    bool DrawsOnlyWhenLooking() const override { return true; }

    void SetUp() override
    {
        TestLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UseProfile(1));
    }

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

    bool ShowsBackground(int x, int y) { return Near(x, y, DataGen::kTestFrameBackground); }

    // Pixels of the colour in the square of the half size around (x, y).
    int CountNear(int x, int y, int half, uint32_t argb)
    {
        int count = 0;
        for (int dy = -half; dy <= half; dy += 2)
            for (int dx = -half; dx <= half; dx += 2)
                count += Near(x + dx, y + dy, argb) ? 1 : 0;
        return count;
    }

    std::shared_ptr<TTestFrameLocation> StartBuilt(bool coverOffAtAttach)
    {
        auto location = std::make_shared<TTestFrameLocation>(&App(), coverOffAtAttach);
        Show(location);
        WaitUntil([&] { return location->mBuilds != 0; });
        EXPECT_EQ(location->mBuilds, 1);
        return location;
    }
};

TEST_F(LocationFrameDisplayTest, TheSceneShowsOnceBuiltNotTheCover)
{
    const std::pair<int, int> spots[] = {{100, 100}, {600, 150}, {300, 450}};
    // The cover gone at the attach: the first frame after the build is the scene.
    auto lifted = StartBuilt(true);
    Step();
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    for (const auto& at : spots)
        EXPECT_TRUE(ShowsBackground(at.first, at.second))
            << at.first << ", " << at.second << ": " << std::hex << FramePixel(at.first, at.second).value_or(0);
    App().RemoveScreen(lifted.get());
    Step();
    lifted.reset();

    // The cover fading once the load is served: the scene once it has gone.
    auto fading = StartBuilt(false);
    Step();
    ASSERT_NE(fading->GetCover(), nullptr);
    for (int i = 0; i < 200 && fading->GetCover()->mVisible; ++i)
        Step();
    Step();
    for (const auto& at : spots)
        EXPECT_TRUE(ShowsBackground(at.first, at.second))
            << at.first << ", " << at.second << ": " << std::hex << FramePixel(at.first, at.second).value_or(0);
}

TEST_F(LocationFrameDisplayTest, ACarriedItemIsDrawnAtThePointerOnlyWhileCarriedAndAMessageOverTheScene)
{
    auto location = StartBuilt(true);
    RunFor(0.5f);
    const int x = 620;
    const int y = 420;
    ASSERT_TRUE(ShowsBackground(x, y));
    // A spot of the HUD's panel, "_root.Menu", a node after "_root.Picked" in the scene.
    const int px = 190;
    const int py = 752;
    const std::optional<uint32_t> panel = FramePixel(px, py);
    ASSERT_TRUE(panel.has_value());
    ASSERT_FALSE(ShowsBackground(px, py)) << "the panel is drawn there";

    // Taken with the strip off, so it stays on the pointer instead of flying into the inventory.
    Item* key = dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, "Key")));
    ASSERT_NE(key, nullptr);
    location->GetInventory()->mSetActive(false);
    ASSERT_TRUE(location->TakeItem(key));
    MoveTo(static_cast<float>(x), static_cast<float>(y));
    Step();
    EXPECT_TRUE(Near(x, y, kKeyColour)) << std::hex << FramePixel(x, y).value_or(0);
    EXPECT_GT(CountNear(x, y, 30, kKeyColour), 10) << "the key at the pointer";
    ASSERT_NE(location->Frame().mScene->GetClip("_root.Picked"), nullptr);
    EXPECT_EQ(location->Frame().mScene->GetClip("_root.Picked")->GetContent(), nullptr)
        << "the place of the carried item is empty between frames";

    // Over the panel the key passes under it.
    MoveTo(static_cast<float>(px + 10), static_cast<float>(py + 8));
    Step();
    ASSERT_EQ(location->GetCarried().get(), key);
    EXPECT_EQ(FramePixel(px, py), panel) << std::hex << FramePixel(px, py).value_or(0);
    EXPECT_FALSE(Near(px, py, kKeyColour));
    MoveTo(static_cast<float>(x), static_cast<float>(y));
    Step();
    EXPECT_GT(CountNear(x, y, 30, kKeyColour), 10) << "the key at the pointer again";

    location->GetInventory()->mSetActive(true);
    ASSERT_TRUE(PutCarriedItemBackByClick(*location));
    EXPECT_FALSE(location->GetCarried());
    // Back into the strip, by its flight.
    RunFor(1.5f);
    EXPECT_EQ(CountNear(x, y, 30, kKeyColour), 0) << "nothing carried, nothing drawn there";
    // Up and left of the pointer, which draws from its tip down and right.
    EXPECT_TRUE(ShowsBackground(x - 12, y - 12));

    // The bell's message, drawn over the scene in the hint box.
    ASSERT_TRUE(ClickClip(*location->Frame().mScene, "_root.Bell"));
    RunFor(1.0f);
    float hx, hy, width, height;
    location->GetHintRect(hx, hy, width, height);
    ASSERT_GT(width, 0.0f);
    int covered = 0;
    const int row = static_cast<int>(hy + height / 2.0f);
    for (int column : {-200, -100, 0, 100, 200})
        covered += ShowsBackground(static_cast<int>(hx + width / 2.0f) + column, row) ? 0 : 1;
    EXPECT_GE(covered, 4) << "the box over the scene at row " << row;
}

} // namespace
} // namespace Mivo
