// Location K in the game's OpenGL frame under X: the hall's lightning shows until 0.6 s after the fourth figure
// stands on its postument, the hall behind it after.
#include "LocationKFixture.h"

#include <cstdlib>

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

} // namespace
} // namespace Mivo
