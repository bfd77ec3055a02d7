// The temple entrance in the game's OpenGL frame under X: the cover gone, the green crystal shown in its eye,
// the warning of crossed crystals drawn, and the gate glowing once the fourth crystal is right.
#include "TempleEntranceFixture.h"

#include "scene/WidgetFader.h"
#include "tools/qm-data/TempleEntrance.h"

#include <cstdlib>

namespace Mivo {
namespace {

using namespace DataGen::TempleEntranceData;

class TempleEntranceDisplayTest : public TempleEntranceFixture {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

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

    static int Brightness(uint32_t rgb)
    {
        return static_cast<int>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF));
    }

    // The summed brightness of a small square of the frame.
    int SquareBrightness(int cx, int cy)
    {
        int sum = 0;
        for (int y = cy - 4; y <= cy + 4; y += 2)
            for (int x = cx - 4; x <= cx + 4; x += 2)
                sum += Brightness(FramePixel(x, y).value_or(0));
        return sum;
    }

    // The pixels of the band where the hint box shows its text.
    std::vector<uint32_t> MessageBand()
    {
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> frame = FramePixels(width, height);
        std::vector<uint32_t> band;
        for (int y = 40; y < 76 && y < height; ++y)
            for (int x = 212; x < 812 && x < width; ++x)
                band.push_back(frame[static_cast<size_t>(y * width + x)]);
        return band;
    }

    // The crystal carried, then put into the eye (the clicks are the walkthrough's; here only the pixels count).
    void Put(TLocationB& location, const std::string& crystal, TLocationB::eEye eye)
    {
        const std::shared_ptr<Item> item = FindItem(location, crystal);
        ASSERT_NE(item, nullptr) << crystal;
        if (location.GetCarried() != item) {
            ASSERT_TRUE(location.TakeItem(item.get())) << crystal;
        }
        ASSERT_NE(location.GetEye(eye), nullptr);
        location.GetEye(eye)->UseItem(location.GetCarriedRef());
        RunFor(0.3f);
    }
};

TEST_F(TempleEntranceDisplayTest, TheGreenEyeTheWarningOfCrossedCrystalsAndTheGlowOfTheFourthRightOne)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    EXPECT_TRUE(!location->GetCover() || !location->GetCover()->mVisible) << "the cover is gone";
    EXPECT_TRUE(Near(380, 420, kBackground)) << std::hex << FramePixel(380, 420).value_or(0);
    // The green crystal in its eye, between the eye's words along its top and its own along its foot.
    EXPECT_TRUE(Near(410, 113, kGreenCrystal)) << std::hex << FramePixel(410, 113).value_or(0);

    Gather(*location);
    CompleteSnakes(*location);
    Put(*location, "BlCrys", TLocationB::EyeBlue);
    Put(*location, "WhCrys", TLocationB::EyeOrange);
    RunFor(1.0f);
    const std::vector<uint32_t> quiet = MessageBand();
    Put(*location, "OrCrys", TLocationB::EyeWhite);
    ASSERT_EQ(Message(*location), "B_CRISTALSINCORECT");
    RunFor(0.7f);
    const std::vector<uint32_t> warned = MessageBand();
    ASSERT_EQ(quiet.size(), warned.size());
    size_t differing = 0;
    for (size_t i = 0; i < quiet.size(); ++i)
        differing += quiet[i] != warned[i];
    EXPECT_GT(differing, 200u) << "the warning is drawn";
    WaitForMessageGone(*location);
    RunFor(1.0f);

    // The gate before, then the crystals set right: the white one swaps the orange one back into the hand.
    const int gateX = kGatePlaces[BRows::GateButt].mX;
    const int gateY = kGatePlaces[BRows::GateButt].mY + 40;
    const int dark = SquareBrightness(gateX, gateY);
    Put(*location, "WhCrys", TLocationB::EyeWhite);
    Put(*location, "OrCrys", TLocationB::EyeOrange);
    ASSERT_EQ(location->GetState().mCorrectCrystals, 4);
    // The critical moment covers the middle for its time; the glow pulses on after it.
    RunFor(5.5f);
    ClickAway();
    RunFor(1.0f);
    int brightest = 0;
    for (int i = 0; i < 12; ++i) {
        brightest = std::max(brightest, SquareBrightness(gateX, gateY));
        RunFor(0.1f);
    }
    EXPECT_GT(brightest, dark + 25 * 3 * 10) << "the gate glows";
}

} // namespace
} // namespace Mivo
