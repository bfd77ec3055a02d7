// Location G in the game's OpenGL frame under X: the riddle doors' picture over the dungeon's wall until the riddle
// is won, the wall after; in the cenote the search list's first label drawn where "_root.List" stands; a figure put
// into a slot of the dungeon drawn in it, a wrong one as a right one.
#include "LocationGFixture.h"

#include "graphics/Font.h"
#include "tools/qm-data/SceneG.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationGDisplayTest : public LocationGFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
    static bool Near(uint32_t pixel, uint32_t argb, int tolerance = 8)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }

    // The frame's pixels in the box, row by row.
    std::vector<uint32_t> Box(int x, int y, int width, int height)
    {
        std::vector<uint32_t> pixels;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                pixels.push_back(FramePixel(x + i, y + j).value_or(0));
        return pixels;
    }
};

TEST_F(LocationGDisplayTest, TheRiddleDoorsPictureGivesWayToTheWallOnceTheRiddleIsWon)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Step();
    ASSERT_TRUE(FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY).has_value()) << "no frame to read";
    const uint32_t before = *FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY);
    EXPECT_TRUE(Near(before, DataGen::kG1RiddleColour)) << std::hex << before;
    WinRiddle(*g);
    ClickAway();
    RunFor(1.0f);
    Step();
    const uint32_t after = *FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY);
    EXPECT_TRUE(Near(after, DataGen::kG1BackgroundColour)) << std::hex << after;
}

// A new player clicks the doors where their picture is drawn, in its middle, not on the words in its corner.
TEST_F(LocationGDisplayTest, AClickInTheMiddleOfTheRiddleDoorsOpensTheRiddle)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Step();
    ASSERT_TRUE(FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY).has_value()) << "no frame to read";
    ASSERT_TRUE(Near(*FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY), DataGen::kG1RiddleColour))
        << "the doors are drawn there";
    Click(static_cast<float>(DataGen::kG1RiddleX), static_cast<float>(DataGen::kG1RiddleY));
    EXPECT_NE(WaitForTop<TRiddleGame>(3.0f), nullptr) << "one click on the doors opens the riddle";
}

TEST_F(LocationGDisplayTest, TheSearchListsFirstLabelIsDrawnAtTheListsPlace)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    ToCenote(*g);
    ClickAway();
    RunFor(2.5f);
    const std::shared_ptr<HiddenObjectsList> list = g->GetSearchList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsStarted());
    ASSERT_TRUE(list->IsActive());
    Font* font = HiddenObjectsList::GetFont();
    ASSERT_NE(font, nullptr);
    Step();
    const MivoVector2 at = list->GetPosition();
    EXPECT_NEAR(at.x, static_cast<float>(DataGen::kG2ListX), 1.0f);
    EXPECT_NEAR(at.y, static_cast<float>(DataGen::kG2ListY), 1.0f);
    // The first entry's line: from its text origin, as wide as its text, as high as the font's line.
    const MivoVector2 entry = list->GetEntryPosition(0);
    const int x = static_cast<int>(at.x + entry.x);
    const int height = static_cast<int>(font->GetHeight());
    const int y = static_cast<int>(at.y + entry.y) - height;
    const int width = std::max(8, static_cast<int>(font->StringWidth(list->GetEntryText(list->GetTypes()[0]))));
    const std::vector<uint32_t> shown = Box(x, y, width, height + 4);
    list->mSetActive(false);
    Step();
    const std::vector<uint32_t> hidden = Box(x, y, width, height + 4);
    list->mSetActive(true);
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != hidden[i] ? 1 : 0;
    EXPECT_GT(differing, width / 4) << "the label's letters";
}

TEST_F(LocationGDisplayTest, AFigurePutIntoASlotIsDrawnThereRightOrWrongAfterAContinue)
{
    std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    OpenFigureSlots(*g);
    g = QuitAndContinue(g);
    ASSERT_NE(g, nullptr);
    RunFor(1.0f);
    // The middle of each slot, where its figure sits, with the slot empty and with a figure in it.
    const auto middle = [&](int slot) {
        const MivoVector2 at = g->GetFigureSlot(slot)->GetTransform()->GetTranslationAbsolute();
        return Box(static_cast<int>(at.x) - 10, static_cast<int>(at.y) - 10, 20, 20);
    };
    Step();
    const std::vector<uint32_t> empty[] = {middle(0), middle(1)};
    UseOn(*g, "FigureTurtle", "BirdSlot", 1);
    UseOn(*g, "FigureSpider", "SpiderSlot", 1);
    ASSERT_EQ(g->GetFiguresPlaced(), 1);
    RunFor(1.0f);
    Step();
    const std::vector<uint32_t> held[] = {middle(0), middle(1)};
    for (int slot : {0, 1}) {
        int differing = 0;
        for (size_t i = 0; i < held[slot].size(); ++i)
            differing += held[slot][i] != empty[slot][i] ? 1 : 0;
        EXPECT_GT(differing, 300) << "slot " << slot << ": the figure drawn over the empty slot";
    }
}

// A figure set in its hollow leaves the hollow's words in sight, both lines of "Spider hollow" and "Turtle hollow".
TEST_F(LocationGDisplayTest, AFigureSetInItsHollowLeavesTheHollowsWordsInSight)
{
    std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    OpenFigureSlots(*g);
    UseOn(*g, "FigureBird", "BirdSlot", 1);
    UseOn(*g, "FigureSpider", "SpiderSlot", 1);
    UseOn(*g, "FigureTurtle", "TurtleSlot", 1);
    RunFor(1.0f);
    Step();
    const char* const hollows[] = {"IMAGE_G1_BIRD_HOLLOW", "IMAGE_G1_SPIDER_HOLLOW", "IMAGE_G1_TURTLE_HOLLOW"};
    for (int slot = 0; slot < 3; ++slot) {
        const std::vector<WidgetPictures::WordPoint> points = Pictures().ImageWordPoints(hollows[slot]);
        ASSERT_GT(points.size(), 20u) << hollows[slot];
        const std::shared_ptr<ItemSlot>& hollow = g->GetFigureSlot(slot);
        ASSERT_NE(hollow, nullptr);
        const MivoVector2 at = hollow->GetTransform()->GetTranslationAbsolute();
        const float left = at.x - static_cast<float>(hollow->GetWidth()) / 2.0f;
        const float top = at.y - static_cast<float>(hollow->GetHeight()) / 2.0f;
        int covered = 0;
        for (const WidgetPictures::WordPoint& point : points) {
            const std::optional<uint32_t> pixel =
                FramePixel(static_cast<int>(left) + point.mX, static_cast<int>(top) + point.mY);
            ASSERT_TRUE(pixel.has_value());
            covered += Near(*pixel, 0xFF000000u | point.mInk, 40) ? 0 : 1;
        }
        EXPECT_EQ(covered, 0) << hollows[slot] << ": " << covered << " of " << points.size()
                              << " points of its words covered";
    }
}

} // namespace
} // namespace Mivo
