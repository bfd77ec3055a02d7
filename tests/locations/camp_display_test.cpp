// The camp's first frame in the game's OpenGL frame under X: its pictures with the cover lifted, an item in the
// inventory strip and a message box over the scene.
#include "support/GameFixture.h"

#include "tools/qm-data/Camp.h"

#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationA.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Mivo {
namespace {

namespace Data = DataGen::CampData;

class CampDisplayTest : public GameFixture {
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

    // Settles the frame: the loader finishes in real time, the steps do not.
    void Settle(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
    }
};

TEST_F(CampDisplayTest, TheFirstFrameShowsTheCampItsInventoryAndAMessageWithoutTheCover)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    Settle(2.0f);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";

    // Below the label bands: the background, the locked chest and the casket.
    const struct {
        const char* mName;
        int mX;
        int mY;
        uint32_t mColour;
    } samples[] = {
        {"background", 420, 440, Data::kBackground},
        {"Chest", 250, 440, Data::kChest},
        {"casket", 560, 342, Data::kCasket},
    };
    for (const auto& s : samples)
        EXPECT_TRUE(Near(s.mX, s.mY, s.mColour)) << s.mName << ": " << std::hex << FramePixel(s.mX, s.mY).value_or(0);

    // A chest key handed over lands in the inventory strip.
    std::shared_ptr<Item> key;
    ASSERT_TRUE(camp->GiveItem({"ChestKey", "ChestKey", "ChestKeyDef"}, key));
    ASSERT_NE(key, nullptr);
    Settle(2.0f);
    const MivoVector2 at = key->GetTransform() ? key->GetTransform()->GetTranslationAbsolute() : key->GetPosition();
    EXPECT_GT(at.y, 600.0f) << "in the strip at the bottom";
    EXPECT_TRUE(Near(static_cast<int>(at.x), static_cast<int>(at.y) + 8, Data::kChestKeyIcon))
        << std::hex << FramePixel(static_cast<int>(at.x), static_cast<int>(at.y) + 8).value_or(0);

    // A message: its box covers the scene where it stands.
    camp->ShowMessage("A_EMPTYTENTHINT", 0, 0.0f);
    Settle(0.5f);
    float x, y, width, height;
    camp->GetHintRect(x, y, width, height);
    ASSERT_GT(width, 0.0f);
    ASSERT_GT(height, 0.0f);
    const int row = static_cast<int>(y + height / 2.0f);
    int covered = 0;
    int columns = 0;
    for (int column = static_cast<int>(x) + 10; column < static_cast<int>(x + width) - 10; column += 40) {
        ++columns;
        const std::optional<uint32_t> now = FramePixel(column, row);
        covered += now && !Near(column, row, Data::kBackground) ? 1 : 0;
    }
    EXPECT_GT(covered, columns / 2) << "the box over the scene at row " << row;
}

} // namespace
} // namespace Mivo
