// The temple entrance in the game's OpenGL frame under X: the cover gone, the green crystal shown in its eye,
// the warning of crossed crystals drawn, and the gate glowing once the fourth crystal is right; the snakes' words
// whole while their eyes blink; the stone locker drawn and named once the rock has broken it open.
#include "TempleEntranceFixture.h"

#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "support/WidgetPictures.h"
#include "tools/qm-data/Images.h"
#include "tools/qm-data/TempleEntrance.h"

#include <cstdlib>
#include <string>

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

// A snake is read by the word on the plate along its top. Once its piece is in, its eyes blink on the band below:
// through a blink, every point of the plate and its letters shows in the frame as the snake's picture has it.
// The rock hides the locker's closed picture; the opened locker stands drawn in its place with its words, so the
// stick is seen where it goes: a click by sight finds the locker there and the stick brings out the white crystal.
// (Before, the place showed the bare background.)
TEST_F(TempleEntranceDisplayTest, TheStoneLockerOpenedByTheRockIsDrawnAndNamedWhereTheStickGoes)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    for (const char* loose : {"Rock", "Stick"})
        ASSERT_NO_FATAL_FAILURE(PickUp(*location, loose));
    ASSERT_NO_FATAL_FAILURE(UseOn(*location, "Rock", "StoneLocker"));
    RunFor(1.0f);
    const std::shared_ptr<ActiveObject> locker = Object("StoneLocker");
    ASSERT_NE(locker, nullptr);
    ASSERT_TRUE(locker->IsActive());
    const std::shared_ptr<ButtonEx> button = locker->GetButton();
    ASSERT_NE(button, nullptr);
    const SeenFrame frame = DrawFrameNow();
    const TPoint<int> corner = button->GetAbsPos();
    int words = 0;
    int seen = 0;
    for (const WidgetPictures::WordPoint& point : Pictures().OwnWordPoints(*button)) {
        ++words;
        const std::optional<uint32_t> there = frame.At(corner.mX + point.mX, corner.mY + point.mY);
        bool near = there.has_value();
        for (int shift : {0, 8, 16})
            near = near && std::abs(static_cast<int>((*there >> shift) & 0xFFu) -
                                    static_cast<int>((point.mInk >> shift) & 0xFFu)) <= 24;
        seen += near ? 1 : 0;
    }
    EXPECT_GT(words, 20) << "the opened locker's picture writes its name";
    EXPECT_EQ(seen, words) << "the frame shows the opened locker's words";
    EXPECT_TRUE(SeenPointOf(*button, frame, corner.mX + button->mWidth / 2, corner.mY + button->mHeight / 2))
        << "the frame shows the opened locker where it is hit";
    ASSERT_NO_FATAL_FAILURE(UseOn(*location, "Stick", "StoneLocker"));
    RunFor(0.5f);
    EXPECT_NE(FindItem(*location, "WhCrys"), nullptr) << "the stick brought the white crystal out";
}

TEST_F(TempleEntranceDisplayTest, TheSnakesWordsStayWholeWhileTheirEyesBlink)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    Gather(*location);
    CompleteSnakes(*location);
    ASSERT_NE(location->GetCurrentSubGame(), nullptr);
    const std::shared_ptr<Scene> scene = location->GetCurrentSubGame()->mScene;
    ASSERT_NE(scene, nullptr);
    struct sSnake {
        int mRow;
        const char* mPicture;
        const char* mEyes;
    };
    const sSnake snakes[] = {{BRows::Snake1, "IMAGE_B_SNAKE_1", "_root.Snake_1_Eyes_Fader.EyesOn"},
                             {BRows::Snake2, "IMAGE_B_SNAKE_2", "_root.Snake_2_Eyes_Fader.EyesOn"}};
    float brightest[2] = {0.0f, 0.0f};
    int covered[2] = {0, 0};
    std::string where[2];
    // The sparkles of the signs the pieces bring rise past the snakes for a while; the eyes blink again every 20 to 35
    // seconds, each blink fading in and out within three and a half.
    RunFor(6.0f);
    for (int step = 0; step < 160 && (brightest[0] < 0.95f || brightest[1] < 0.95f); ++step) {
        RunFor(0.25f);
        for (int s = 0; s < 2; ++s) {
            const std::shared_ptr<ClipBase> eyes = scene->FindClip(snakes[s].mEyes, 0);
            const auto fader = eyes ? std::dynamic_pointer_cast<TFader>(eyes->GetContent()) : nullptr;
            if (!fader || fader->GetValue() <= 0.0f)
                continue;
            brightest[s] = std::max(brightest[s], fader->GetValue());
            const DataGen::sRowPlace& place = kGatePlaces[snakes[s].mRow];
            const int left = place.mX - place.mWidth / 2;
            const int top = place.mY - place.mHeight / 2;
            // The plate and its letters: the caption's colours in the snake's top band.
            for (int y = 0; y < place.mHeight / 4; ++y)
                for (int x = 0; x < place.mWidth; ++x) {
                    const uint32_t own = Pictures().ImagePixelAt(snakes[s].mPicture, x, y) & 0xFFFFFFu;
                    if (own != (DataGen::kCaptionPlate & 0xFFFFFFu) && own != (DataGen::kCaptionInk & 0xFFFFFFu))
                        continue;
                    // At the point or beside it: the picture's pixels are read in its own units.
                    bool seen = false;
                    for (int dy = -1; dy <= 1 && !seen; ++dy)
                        for (int dx = -1; dx <= 1 && !seen; ++dx)
                            seen = Near(left + x + dx, top + y + dy, own, 24);
                    if (!seen && covered[s]++ == 0)
                        where[s] = "(" + std::to_string(left + x) + ", " + std::to_string(top + y) + ")";
                }
        }
    }
    for (int s = 0; s < 2; ++s) {
        EXPECT_GT(brightest[s], 0.9f) << snakes[s].mPicture << ": its eyes lit";
        EXPECT_EQ(covered[s], 0) << snakes[s].mPicture << ": its word's plate hidden at " << covered[s]
                                 << " points looked at, first at " << where[s];
    }
}

} // namespace
} // namespace Mivo
