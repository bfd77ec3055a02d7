// The test location in the game's OpenGL frame under X, saved and read back by a new instance: the frame looks
// as it did before the save.
#include "support/LocationSaveFixture.h"

#include "game/core/Item.h"
#include "game/core/ItemSlot.h"

#include <optional>
#include <vector>

namespace Mivo {
namespace {

constexpr uint32_t kKeyIcon = 0x30D040u;

class LocationSaveDisplayTest : public LocationSaveFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // The frame on a grid of points.
    std::vector<std::optional<uint32_t>> Sample()
    {
        std::vector<std::optional<uint32_t>> pixels;
        for (int y = 16; y < 768; y += 48)
            for (int x = 16; x < 1024; x += 48)
                pixels.push_back(FramePixel(x, y));
        return pixels;
    }
};

TEST_F(LocationSaveDisplayTest, AReloadedLocationLooksAsItDidBeforeTheSave)
{
    StartLocation();
    // No random sparkle in the samples.
    mLocation->SetGlimmerEnabled(false);
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    std::shared_ptr<Item> gem = ItemPtr("Gem");
    ASSERT_TRUE(gem);
    ASSERT_TRUE(mLocation->GetLock()->PutItem(gem));
    // The cover is gone, the key has landed in its cell and the sparks of its flight have faded.
    RunFor(5.0f);
    const std::vector<std::optional<uint32_t>> before = Sample();
    ASSERT_TRUE(before.front().has_value()) << "no frame to read";
    const MivoVector2 icon = FindItem("Key")->GetPosition();
    EXPECT_EQ(FramePixel(static_cast<int>(icon.x), static_cast<int>(icon.y)), std::optional<uint32_t>(kKeyIcon));
    mLocation->SaveState();

    StartLocation();
    RunFor(1.0f);
    const std::vector<std::optional<uint32_t>> after = Sample();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "sample " << i;
    EXPECT_EQ(FramePixel(static_cast<int>(icon.x), static_cast<int>(icon.y)), std::optional<uint32_t>(kKeyIcon));
}

} // namespace
} // namespace Mivo
