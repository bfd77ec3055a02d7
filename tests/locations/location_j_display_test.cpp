// Location J in the game's OpenGL frame under X: the gate appears with the tenth piece, not before; a click on it
// while the critical moment's picture shows or fades is not lost.
#include "ChapterLocationFixture.h"
#include "WalkthroughRunner.h"

#include "tools/qm-data/SceneJ.h"

#include "game/core/SceneOverlays.h"
#include "game/locations/LocationJ.h"

#include <cstdlib>

namespace Mivo {
namespace {

bool NearColour(const std::optional<uint32_t>& pixel, uint32_t argb, int tolerance = 8)
{
    if (!pixel)
        return false;
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((*pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
            tolerance)
            return false;
    return true;
}

class LocationJDisplayTest : public ChapterLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }

    bool Near(int x, int y, uint32_t argb) { return NearColour(FramePixel(x, y), argb); }
};

TEST_F(LocationJDisplayTest, TheGatesColourShowsAfterTheTenthPieceAndNotBefore)
{
    const std::shared_ptr<TLocationJ> j = Start<TLocationJ>("TLocationJ");
    ASSERT_NE(j, nullptr);
    Step();
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    const int x = DataGen::kJGateX;
    const int y = DataGen::kJGateY + 60;
    const int statueOf[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    for (int piece = 1; piece <= 10; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(Near(x, y, DataGen::kJGateColour)) << std::hex << FramePixel(x, y).value_or(0);
        std::shared_ptr<Item> item = FindItem(*j, "Piece" + std::to_string(piece));
        ASSERT_NE(item, nullptr);
        const std::shared_ptr<ActiveObject> statue = Object("J1Statute" + std::to_string(statueOf[piece - 1]));
        ASSERT_NE(statue, nullptr);
        ASSERT_EQ(static_cast<int>(statue->GetUseHandler()(*statue, item)), 1);
        RunFor(0.2f);
    }
    // Its fade in, and the critical moment's message over the middle of the screen.
    RunFor(1.0f);
    EXPECT_TRUE(Near(x, y, DataGen::kJGateColour)) << std::hex << FramePixel(x, y).value_or(0);
}

class LocationJGateClickTest : public WalkthroughRunner<ChapterLocationFixture>,
                               public ::testing::WithParamInterface<bool> {
protected:
    bool UseOpenGl() const override { return true; }
};

// The gate clicked where it is drawn, beside the critical moment's picture, while the picture shows and while it
// fades after its time: the first click leads into the gate's search.
TEST_P(LocationJGateClickTest, TheFirstClickOnTheNewGateLeadsIntoItsSearch)
{
    const bool fading = GetParam();
    // Not held: the walk leaves J and continues it.
    ASSERT_NE(Start<TLocationJ>("TLocationJ"), nullptr);
    ASSERT_TRUE(PlayWalkthroughTo("J", "use Piece6 on J1Statute5"));
    const std::shared_ptr<TLocationJ> j = std::dynamic_pointer_cast<TLocationJ>(App().GetTopScreen());
    ASSERT_NE(j, nullptr);
    ASSERT_NE(j->GetGate(), nullptr);
    const std::shared_ptr<cFadingSceneScreen> moment = j->GetMajorHintScreen();
    ASSERT_NE(moment, nullptr);
    ASSERT_TRUE(moment->IsActive()) << "the critical moment shows";
    if (fading) {
        for (int i = 0; i < 1000 && moment->GetTimeLeft() > 0.0f; ++i)
            Step();
        Step();
        ASSERT_TRUE(moment->IsActive()) << "still fading";
    }
    // Where the gate's colour is drawn (the picture of the moment stands in the middle of the screen).
    const int x = DataGen::kJGateX;
    const int y = DataGen::kJGateY + 60;
    ASSERT_TRUE(NearColour(FramePixel(x, y), DataGen::kJGateColour)) << std::hex << FramePixel(x, y).value_or(0);
    Click(static_cast<float>(x), static_cast<float>(y));
    RunFor(0.5f);
    EXPECT_EQ(j->GetCurrentSubGame(), &j->GateSearch().GetSubGame()) << "the click entered the search";
}

INSTANTIATE_TEST_SUITE_P(WhileTheMomentShowsAndFades, LocationJGateClickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Fading" : "Showing");
                         });

} // namespace
} // namespace Mivo
