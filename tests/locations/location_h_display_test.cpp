// Location H in the game's OpenGL frame under X: the gems of H3 lie half transparent until the first click on the
// gate starts their search, the cut of the thin stalactite lights its place while the hall darkens, the cut's
// comment does not come back when the order game it opened is left, an opened chest of H2 or of H1 looks open, and
// the stairs' steps stand inside the staircase's outline. Played by the walkthrough's clicks: the fragments cut
// from the thin stalactite sink, the thick stalactite's place is named as the way to H2 once it has fallen, the
// third chest stands on the finished stairs, and the doors are named while closed and gone once raised.
#include "locations/LocationHFixture.h"
#include "locations/WalkthroughRunner.h"

#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "support/WidgetPictures.h"
#include "tools/qm-data/SceneH.h"

#include <cstdlib>

namespace Mivo {
namespace {

// How both fixtures below read colours.
struct HFrameColours {
    static int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFFu); }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
    static bool Near(uint32_t pixel, uint32_t argb, int tolerance = 10)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(pixel, shift) - Channel(argb, shift)) > tolerance)
                return false;
        return true;
    }
};

class LocationHDisplayTest : public LocationHFixture, protected HFrameColours {
protected:
    using HFrameColours::Channel;
    using HFrameColours::Near;
    bool UseOpenGl() const override { return true; }
    // It looks by FramePixel and its clicks, which draw the frame they read.
    bool DrawsOnlyWhenLooking() const override { return true; }

    // An opened chest shows another picture over most of the place it showed closed.
    static void ExpectLooksOpen(const std::vector<uint32_t>& closed, const std::vector<uint32_t>& open)
    {
        ASSERT_EQ(open.size(), closed.size());
        size_t changed = 0;
        for (size_t i = 0; i < open.size(); ++i)
            changed += Near(open[i], closed[i]) ? 0 : 1;
        EXPECT_GT(changed * 2, open.size()) << "the opened chest looks as it did closed: " << changed << " of "
                                            << open.size() << " points changed";
    }

    // Half of each: the colour at alpha 128 over the background.
    static uint32_t Half(uint32_t over, uint32_t under)
    {
        uint32_t mixed = 0xFF000000u;
        for (int shift : {0, 8, 16})
            mixed |= static_cast<uint32_t>((Channel(over, shift) * 128 + Channel(under, shift) * 127) / 255) << shift;
        return mixed;
    }

};

TEST_F(LocationHDisplayTest, AGemIsHalfTransparentBeforeTheFirstGateClickAndOpaqueAfter)
{
    const std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    h->GoToSubScene(&h->SubGameH3());
    RunFor(1.0f);
    const int x = DataGen::HGemX(0);
    const int y = DataGen::HGemY(0);
    Step();
    ASSERT_TRUE(FramePixel(x, y).has_value()) << "no frame to read";
    const uint32_t half = Half(DataGen::kHGemColour, DataGen::kH3BackgroundColour);
    EXPECT_TRUE(Near(*FramePixel(x, y), half)) << std::hex << *FramePixel(x, y) << " wanted " << half;

    ClickObject(*h, "GateAct");
    ASSERT_TRUE(h->IsGemSearchStarted());
    RunFor(0.5f);
    EXPECT_TRUE(Near(*FramePixel(x, y), DataGen::kHGemColour)) << std::hex << *FramePixel(x, y);
}

TEST_F(LocationHDisplayTest, TheCutLightsTheHighlightPointAndDarkensTheCorner)
{
    const std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    Step();
    const int cornerX = 20;
    const int cornerY = 250;
    ASSERT_TRUE(FramePixel(cornerX, cornerY).has_value()) << "no frame to read";
    EXPECT_TRUE(Near(*FramePixel(cornerX, cornerY), DataGen::kH1BackgroundColour)) << std::hex
                                                                                  << *FramePixel(cornerX, cornerY);
    UseOn(*h, "Machete", "ThinStal");
    RunFor(0.4f);
    const uint32_t lit = *FramePixel(DataGen::kHHighlightX, DataGen::kHHighlightY);
    const uint32_t corner = *FramePixel(cornerX, cornerY);
    EXPECT_TRUE(Near(lit, DataGen::kH1BackgroundColour, 24)) << "lit: " << std::hex << lit;
    for (int shift : {0, 8, 16})
        EXPECT_LT(Channel(corner, shift), Channel(DataGen::kH1BackgroundColour, shift) / 2)
            << "darkened: " << std::hex << corner;
}

TEST_F(LocationHDisplayTest, TheCutsCommentIsGoneWhenTheOrderGameIsLeft)
{
    const std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    UseOn(*h, "Machete", "ThinStal");
    ASSERT_EQ(Message(*h), "H1_StalHit");
    const std::shared_ptr<TH1OrderGame> order = WaitForTop<TH1OrderGame>(5.0f);
    ASSERT_NE(order, nullptr);
    // Left as soon as its HUD has come in, while the comment would still have seconds to run.
    for (int i = 0; i < 100 && order->GetMenu() && order->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(order->GetMenu()->GetExitMinigameButton()));
    BackIn(*h);
    RunFor(0.5f);
    EXPECT_EQ(Message(*h), "");
    // Across the top of the hall, where the message box stands, the hall's own wall shows.
    int wall = 0;
    int samples = 0;
    for (int x = 250; x <= 770; x += 20, ++samples)
        wall += Near(FramePixel(x, 60).value_or(0), DataGen::kH1BackgroundColour) ? 1 : 0;
    EXPECT_EQ(wall, samples) << "the message box is drawn over the hall";
}

// A chest of H2 opened by its board's win looks open: the middle of its place, below the words of its outline,
// shows another picture than the closed chest's.
TEST_F(LocationHDisplayTest, AChestOfH2OpenedByItsBoardLooksOpen)
{
    const std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenPassage(*h));
    ClickObject(*h, "ThickStal");
    ASSERT_TRUE(WaitUntil([&] { return h->GetCurrentSubGame() == &h->SubGameH2(); }));
    RunFor(1.0f);
    // Chest 2 (450, 450), 100 x 80: its middle below the outline's top plate.
    const auto middle = [this] {
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> frame = FramePixels(width, height);
        std::vector<uint32_t> pixels;
        for (int y = 440; y < 486; y += 2)
            for (int x = 406; x < 495; x += 2)
                if (static_cast<size_t>(y * width + x) < frame.size())
                    pixels.push_back(frame[static_cast<size_t>(y * width + x)]);
        return pixels;
    };
    const std::vector<uint32_t> closed = middle();
    ASSERT_FALSE(closed.empty()) << "no frame to read";
    const std::shared_ptr<SlidersMinigame> sliders = OpenByClick<SlidersMinigame>(*h, "Chest2");
    ASSERT_NE(sliders, nullptr);
    for (int stage = 0; stage < 10 && !h->IsChestOpened(1); ++stage)
        ASSERT_TRUE(PlaySlidersStage(*sliders)) << stage;
    ASSERT_TRUE(h->IsChestOpened(1));
    RunFor(3.0f);
    BackIn(*h);
    RunFor(1.0f);
    ExpectLooksOpen(closed, middle());
}

// H1's chest opened by the small key looks open: most of its place below the words of its outline shows another
// picture than before (the key it gives lies in its middle).
TEST_F(LocationHDisplayTest, TheChestOfH1OpenedByTheSmallKeyLooksOpen)
{
    const std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    h->GoToSubScene(&h->SubGameH3());
    RunFor(1.0f);
    Gather(*h, "SmallKey");
    ASSERT_EQ(CountInInventory(*h, "SmallKey"), 1);
    h->GoToSubScene(&h->SubGameH1());
    RunFor(1.0f);
    // The chest's place (80 x 60) below its outline's top plate.
    const int left = DataGen::kHChestX - 38;
    const int right = DataGen::kHChestX + 38;
    const int top = DataGen::kHChestY - 14;
    const int bottom = DataGen::kHChestY + 28;
    const std::vector<uint32_t> closed = FrameBox(left, top, right, bottom);
    ASSERT_FALSE(closed.empty()) << "no frame to read";
    UseOn(*h, "SmallKey", "Chest");
    ASSERT_TRUE(h->IsH1ChestOpened());
    RunFor(1.0f);
    ExpectLooksOpen(closed, FrameBox(left, top, right, bottom));
}

// The four stones laid on the stairs by clicks fill the staircase's outline and reach no lower: just under its foot
// the cave's wall shows.
TEST_F(LocationHDisplayTest, TheStairsStepsStandInsideTheStaircase)
{
    const std::shared_ptr<TLocationH> h = Start();
    ASSERT_NE(h, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenPassage(*h));
    Gather(*h, "Stone1");
    Gather(*h, "Stone2");
    ClickObject(*h, "ThickStal");
    ASSERT_TRUE(WaitUntil([&] { return h->GetCurrentSubGame() == &h->SubGameH2(); }));
    RunFor(1.0f);
    Gather(*h, "Stone3");
    Gather(*h, "Stone4");
    const int left = DataGen::kHStairsX - DataGen::kHStairsWidth / 2 + 4;
    const int right = DataGen::kHStairsX + DataGen::kHStairsWidth / 2 - 4;
    const int foot = DataGen::kHStairsY + DataGen::kHStairsHeight / 2;
    const std::vector<uint32_t> below = FrameBox(left, foot + 1, right, foot + 8);
    ASSERT_FALSE(below.empty()) << "no frame to read";
    for (int n = 1; n <= 4; ++n)
        UseOn(*h, "Stone", "Stairs");
    ASSERT_EQ(h->GetStairsStones(), 4);
    RunFor(1.0f);
    const std::vector<uint32_t> after = FrameBox(left, foot + 1, right, foot + 8);
    ASSERT_EQ(after.size(), below.size());
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += Near(after[i], below[i]) ? 0 : 1;
    EXPECT_EQ(changed, 0u) << changed << " points under the staircase's foot changed as the steps were laid";
    // And the steps fill it: just above its foot they show.
    const std::vector<uint32_t> inside = FrameBox(left, foot - 8, right, foot - 2);
    size_t filled = 0;
    for (size_t i = 0; i < inside.size(); ++i)
        filled += Near(inside[i], below[i]) ? 0 : 1;
    EXPECT_GT(filled * 2, inside.size()) << "the lowest step stands at the staircase's foot";
}

// H played by the walkthrough's clicks, each thing read in the frame by its picture and its words.
class LocationHPlayedDisplayTest : public LocationHFixture,
                                   public WalkthroughRunner<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>>,
                                   protected HFrameColours {
protected:
    using HFrameColours::Near;
    // The walkthrough meets the lessons as a new player does.
    bool LessonsSeen() const override { return false; }
    bool UseOpenGl() const override { return true; }
    void SetUp() override
    {
        LocationHFixture::SetUp();
        if (HasFatalFailure())
            return;
        DrawOnlyWhenLooking();
    }
    void TearDown() override { LocationHFixture::TearDown(); }

    std::shared_ptr<TLocationH> Top() { return std::dynamic_pointer_cast<TLocationH>(App().GetTopScreen()); }

    // The picture's top-left corner where its clip stands (centred there).
    static TPoint<int> Corner(const ClipBase& clip, int width, int height)
    {
        const MivoVector2 at = clip.GetTranslationAbsolute();
        return {static_cast<int>(at.x) - width / 2, static_cast<int>(at.y) - height / 2};
    }

    // The points of the picture (every other one) the frame shows, its corner at the point.
    int ShownPoints(const SeenFrame& frame, const std::string& id, TPoint<int> corner, int width, int height)
    {
        int shown = 0;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2)
                shown += Pictures().ImageOpaqueAt(id, x, y) &&
                                 Pictures().ShowsImageAt(id, frame, corner.mX + x, corner.mY + y, corner.mX, corner.mY)
                             ? 1
                             : 0;
        return shown;
    }

    // The share (0..1) of the picture's word points the frame shows, its corner at the point.
    double ShownWords(const SeenFrame& frame, const std::string& id, TPoint<int> corner)
    {
        const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(id);
        if (words.empty())
            return 0.0;
        int shown = 0;
        for (const WidgetPictures::WordPoint& point : words)
            shown += Pictures().ShowsImageAt(id, frame, corner.mX + point.mX, corner.mY + point.mY, corner.mX,
                                             corner.mY)
                         ? 1
                         : 0;
        return static_cast<double>(shown) / static_cast<double>(words.size());
    }
};

TEST_F(LocationHPlayedDisplayTest, WhatTheHallAndTheSideCaveDrawIsWhatPlayLeftThere)
{
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(PlayWalkthroughTo("H", "@passage-open"));
    std::shared_ptr<TLocationH> h = Top();
    ASSERT_NE(h, nullptr);
    RunFor(1.0f);
    ASSERT_EQ(h->GetCurrentSubGame(), &h->SubGameH1());
    const std::shared_ptr<Scene> h1 = h->SubGameH1().mScene;
    ASSERT_NE(h1, nullptr);
    SeenFrame frame = DrawFrameNow();
    ASSERT_FALSE(frame.Empty()) << "no frame to read";

    // The fragments the cut dropped sank into the water: none lies drawn where it fell.
    for (int n = 1; n <= 4; ++n) {
        const std::shared_ptr<ClipBase> fragment = h1->GetClip("_root.Fragment" + std::to_string(n));
        ASSERT_NE(fragment, nullptr) << n;
        EXPECT_EQ(ShownPoints(frame, "IMAGE_MH_FRAGMENT", Corner(*fragment, 20, 30), 20, 30), 0)
            << "fragment " << n << " drawn where it fell";
    }

    // The thick stalactite has fallen: its place reads as the way to the side cave, no longer as the stalactite.
    const std::shared_ptr<ClipBase> thick = h1->GetClip("_root.ThickStal");
    const auto thickOutline = h1->GetContentAs<TImageExRenderable>("_root.ThickStal.Picture");
    ASSERT_TRUE(thick && thickOutline);
    const TPoint<int> thickCorner = Corner(*thick, thickOutline->GetWidth(), thickOutline->GetHeight());
    EXPECT_GE(ShownWords(frame, DataGen::kHWayToH2Picture, thickCorner), 0.9) << "the way to the side cave named";
    // The outline the build gives the thick stalactite, naming it: of its word points where the two outlines
    // differ, hardly any shows it.
    const std::string stalactite = "IMAGE_MH1_FIND_THICKSTAL";
    int differing = 0;
    int named = 0;
    for (const WidgetPictures::WordPoint& point : Pictures().ImageWordPoints(stalactite))
        if (Pictures().ImagePixelAt(stalactite, point.mX, point.mY) !=
            Pictures().ImagePixelAt(DataGen::kHWayToH2Picture, point.mX, point.mY)) {
            ++differing;
            named += Pictures().ShowsImageAt(stalactite, frame, thickCorner.mX + point.mX, thickCorner.mY + point.mY,
                                             thickCorner.mX, thickCorner.mY)
                         ? 1
                         : 0;
        }
    EXPECT_LE(named * 10, differing) << "the fallen stalactite still named: " << named << " of " << differing
                                     << " points where its words differ";

    // The closed doors are named over the corridor.
    const std::shared_ptr<ClipBase> doors = h1->GetClip("_root.Doors");
    ASSERT_NE(doors, nullptr);
    EXPECT_GE(ShownWords(frame, "IMAGE_MH_DOORS", Corner(*doors, 120, 160)), 0.9) << "the closed doors named";

    // The stairs finished, the third chest stands on their top: no cave wall shows between the two.
    h.reset();
    ASSERT_TRUE(PlayWalkthroughBetween("H", "@passage-open", "@stairs"));
    h = Top();
    ASSERT_NE(h, nullptr);
    RunFor(1.0f);
    ASSERT_EQ(h->GetCurrentSubGame(), &h->SubGameH2());
    ASSERT_EQ(h->GetStairsStones(), 4);
    frame = DrawFrameNow();
    const int stairsTop = DataGen::kHStairsY - DataGen::kHStairsHeight / 2;
    int wall = 0;
    int looked = 0;
    for (int y = stairsTop - 8; y < stairsTop - 2; y += 2)
        for (int x = DataGen::kHStairsX - 30; x <= DataGen::kHStairsX + 30; x += 4, ++looked) {
            const uint32_t pixel = frame.At(x, y).value_or(0);
            wall += Near(pixel, DataGen::kH2BackgroundColour) ? 1 : 0;
        }
    EXPECT_EQ(wall, 0) << wall << " of " << looked << " points just above the stairs show the cave's wall";

    // Raised, the doors are gone up into the rock.
    h.reset();
    ASSERT_TRUE(PlayWalkthroughBetween("H", "@stairs", "@doors-up"));
    h = Top();
    ASSERT_NE(h, nullptr);
    RunFor(1.0f);
    ASSERT_EQ(h->GetCurrentSubGame(), &h->SubGameH1());
    ASSERT_TRUE(h->AreDoorsOpened());
    frame = DrawFrameNow();
    EXPECT_EQ(ShownPoints(frame, "IMAGE_MH_DOORS", Corner(*doors, 120, 160), 120, 160), 0)
        << "the raised doors drawn beside the relief";
}

} // namespace
} // namespace Mivo
