// Location K in the game's OpenGL frame under X: the hall's lightning shows, named, until 0.6 s after the fourth
// figure stands on its postument, the hall behind it after; a hidden door whose game is won is drawn open, also
// after a continue; K3's lava and its blows are seen above the HUD's bar.
#include "LocationKFixture.h"

#include "tools/qm-data/Hud.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Mivo {
namespace {

class LocationKDisplayTest : public LocationKFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
    bool Near(uint32_t pixel, uint32_t argb, int tolerance = 8)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }


    // How many of the pixels are near the colour.
    int CountNear(const std::vector<uint32_t>& pixels, uint32_t argb)
    {
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [&](uint32_t pixel) { return Near(pixel, argb, 16); }));
    }

    // The part of each hidden doorway that its door leaves as it slides open (door 1 goes left, door 2 right),
    // below the words in the frame's corner and beside the arrow at its foot.
    std::vector<uint32_t> LeftOpen(int slot)
    {
        const int top = DataGen::kK1DoorY - 15;
        const int bottom = DataGen::kK1DoorY + DataGen::kK1DoorSize / 2 - 5;
        if (slot == 0) {
            const int right = DataGen::kK1Door1X + DataGen::kK1DoorSize / 2 - 6;
            return FrameBox(right - 14, top, right, bottom);
        }
        const int left = DataGen::kK1Door2X - DataGen::kK1DoorSize / 2 + 6;
        return FrameBox(left, top, left + 16, bottom);
    }
};

TEST_F(LocationKDisplayTest, TheLightningShowsUntilJustAfterTheFourthFigure)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    const int x = DataGen::kK1LightningX;
    const int y = DataGen::kK1LightningY;
    // Beside the lightning, where only the hall shows.
    const int hallX = x - DataGen::kK1LightningWidth / 2 - 40;
    Step();
    ASSERT_TRUE(FramePixel(x, y).has_value()) << "no frame to read";
    EXPECT_TRUE(Near(*FramePixel(x, y), DataGen::kK1LightningColour)) << std::hex << *FramePixel(x, y);
    EXPECT_TRUE(Near(*FramePixel(hallX, y), DataGen::kK1BackgroundColour)) << std::hex << *FramePixel(hallX, y);

    UseOn(*k, "HO_Fire", "K1Postument1");
    UseOn(*k, "HO_Fish", "K1Postument2");
    UseOn(*k, "HO_Bird", "K1Postument3");
    UseOn(*k, "HO_Human", "K1Postument4");
    ASSERT_TRUE(k->AreAllFiguresPlaced());
    RunFor(0.5f);
    EXPECT_TRUE(Near(*FramePixel(x, y), DataGen::kK1LightningColour)) << "0.5 s after: " << std::hex
                                                                        << *FramePixel(x, y);
    RunFor(0.2f);
    // The critical moment may dim the whole hall: the lightning's place then looks like the hall beside it.
    const uint32_t at = *FramePixel(x, y);
    EXPECT_FALSE(Near(at, DataGen::kK1LightningColour)) << std::hex << at;
    EXPECT_TRUE(Near(at, *FramePixel(hallX, y))) << std::hex << at << " beside " << *FramePixel(hallX, y);
}

// The lightning says what it is while it crosses the hall; once it has ended nothing is named where it stood.
TEST_F(LocationKDisplayTest, TheLightningIsNamedWhileItShows)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    const int left = DataGen::kK1LightningX - DataGen::kK1LightningWidth / 2 + 2;
    const int top = DataGen::kK1LightningY - DataGen::kK1LightningHeight / 2 + 2;
    const int right = left + DataGen::kK1LightningWidth - 4;
    const int bottom = top + DataGen::kK1LightningHeight - 4;
    Step();
    const std::vector<uint32_t> shown = FrameBox(left, top, right, bottom);
    ASSERT_FALSE(shown.empty()) << "no frame to read";
    const int lightning = CountNear(shown, DataGen::kK1LightningColour);
    EXPECT_GT(lightning, static_cast<int>(shown.size()) / 2) << "the lightning's colour";
    EXPECT_GT(static_cast<int>(shown.size()) - lightning, 150) << "words written on the lightning";

    UseOn(*k, "HO_Fire", "K1Postument1");
    UseOn(*k, "HO_Fish", "K1Postument2");
    UseOn(*k, "HO_Bird", "K1Postument3");
    UseOn(*k, "HO_Human", "K1Postument4");
    ASSERT_TRUE(k->AreAllFiguresPlaced());
    RunFor(0.8f);
    // The critical moment may dim the whole hall: its place looks like the hall beside it, all of it.
    const uint32_t hall = *FramePixel(left - 40, DataGen::kK1LightningY);
    const std::vector<uint32_t> gone = FrameBox(left, top, right, bottom);
    EXPECT_EQ(CountNear(gone, hall), static_cast<int>(gone.size())) << "something left where the lightning stood";
}

// A hidden door whose game is won slides aside from its dark doorway, and stands so in the continued game.
TEST_F(LocationKDisplayTest, AHiddenDoorWhoseGameIsWonIsDrawnOpenAlsoAfterAContinue)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlaceFigures(*k));
    RunFor(0.5f);
    for (int slot : {0, 1}) {
        const std::vector<uint32_t> closed = LeftOpen(slot);
        ASSERT_FALSE(closed.empty()) << "no frame to read";
        EXPECT_GT(CountNear(closed, DataGen::kK1DoorColour), static_cast<int>(closed.size()) * 9 / 10)
            << "door " << slot + 1 << " closed";
    }
    ASSERT_NO_FATAL_FAILURE(OpenDoors(*k));
    RunFor(3.5f);
    for (int slot : {0, 1}) {
        const std::vector<uint32_t> open = LeftOpen(slot);
        EXPECT_GT(CountNear(open, DataGen::kK1DoorwayColour), static_cast<int>(open.size()) * 9 / 10)
            << "door " << slot + 1 << " open";
    }
    k = QuitAndContinue(k);
    ASSERT_NE(k, nullptr);
    RunFor(1.0f);
    for (int slot : {0, 1}) {
        const std::vector<uint32_t> open = LeftOpen(slot);
        EXPECT_GT(CountNear(open, DataGen::kK1DoorwayColour), static_cast<int>(open.size()) * 9 / 10)
            << "door " << slot + 1 << " open after the continue";
    }
}

// Once the fire essence is taken its bowl names nothing, also in the continued game: the words went with the
// essence.
TEST_F(LocationKDisplayTest, ATakenEssencesBowlNamesNothing)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlaceFigures(*k));
    const std::shared_ptr<ClipBase> bowl = k->GetCurrentSubGame()->mScene->GetClip("_root.K1EssenceB1");
    ASSERT_NE(bowl, nullptr);
    const MivoVector2 at = bowl->GetTranslationAbsolute();
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const std::vector<uint32_t> named = FrameBox(x - 28, y - 28, x + 28, y + 28);
    ASSERT_FALSE(named.empty()) << "no frame to read";
    EXPECT_GT(static_cast<int>(named.size()) - CountNear(named, DataGen::kK1BackgroundColour), 150)
        << "the bowl's words before the essence is taken";

    ASSERT_NO_FATAL_FAILURE(ClickObject(*k, "K1EssenceB1"));
    RunFor(2.0f);
    ASSERT_NE(FindItem(*k, "FireEssence"), nullptr) << "the essence taken";
    const std::vector<uint32_t> left = FrameBox(x - 28, y - 28, x + 28, y + 28);
    EXPECT_GT(CountNear(left, DataGen::kK1BackgroundColour), static_cast<int>(left.size()) * 97 / 100)
        << "something still named where the essence was";
    k = QuitAndContinue(k);
    ASSERT_NE(k, nullptr);
    RunFor(1.0f);
    const std::vector<uint32_t> continued = FrameBox(x - 28, y - 28, x + 28, y + 28);
    EXPECT_GT(CountNear(continued, DataGen::kK1BackgroundColour), static_cast<int>(continued.size()) * 97 / 100)
        << "named again in the continued game";
}

// Behind door 2 the lava is seen as the floor's lowest band, above the HUD's bar, and its blows puff on it in
// sight: they once fired from under the bar, a sliver of fire without a lava to come from.
TEST_F(LocationKDisplayTest, K3sLavaAndItsBlowsAreSeenAboveTheHud)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ASSERT_NO_FATAL_FAILURE(ToK3AfterTheCutscene(*k));
    ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK3());
    // Between the HUD's compass and its torch, a few rows into the band.
    const int left = DataGen::kHudCornerRight + 20;
    const int right = DataGen::kHudTorchX - 40;
    const std::vector<uint32_t> band = FrameBox(left, DataGen::kLavaTop + 2, right, DataGen::kLavaTop + 8);
    ASSERT_FALSE(band.empty()) << "no frame to read";
    // A blow may puff over part of it.
    EXPECT_GT(CountNear(band, DataGen::kLavaColour), static_cast<int>(band.size()) / 2) << "the lava";

    // The blows come every few seconds: one of them is seen on the lava's surface within twelve.
    const uint32_t hall = *FramePixel(DataGen::LavaBlowX(1), DataGen::kLavaTop - 60);
    int seen = 0;
    for (int frame = 0; frame < 120 && seen < 20; ++frame) {
        RunFor(0.1f);
        for (int n = 1; n <= 4; ++n) {
            const std::vector<uint32_t> surface =
                FrameBox(DataGen::LavaBlowX(n) - 30, DataGen::kLavaTop - 24, DataGen::LavaBlowX(n) + 30,
                         DataGen::kHudBarTop - 1);
            seen = std::max(seen, static_cast<int>(surface.size()) - CountNear(surface, hall) -
                                      CountNear(surface, DataGen::kLavaColour));
        }
    }
    EXPECT_GE(seen, 20) << "no blow seen on the lava";
}

} // namespace
} // namespace Mivo
