// Location D in the game's OpenGL frame under X: a ruby half burnt in its fire, red and black blended at the
// slot, with the machete's warning drawn in the message box over the room; the shadow that walks past D1 lets the
// wall show through it.
#include "LocationDFixture.h"
#include "SceneryLooks.h"

#include "SearchListFrames.h"
#include "tools/qm-data/SceneD.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationDDisplayTest : public SceneryLooks<LocationDFixture> {
protected:
    bool UseOpenGl() const override { return true; }
    // It looks by FramePixel and its clicks, which draw the frame they read.
    bool DrawsOnlyWhenLooking() const override { return true; }

    // As the play tests do it, but the item goes into the hand directly: the frame's letterbox is the display's.
    void Use(TLocationD& d, const std::string& item, const std::string& object)
    {
        const std::shared_ptr<Item> found = FindItem(d, item);
        ASSERT_NE(found, nullptr) << item;
        if (d.GetCarried() != found) {
            ASSERT_TRUE(d.TakeItem(found.get())) << item;
        }
        ClickObject(d, object, 0.0f);
    }

    // Into D3, the cubby opened and its first button found by clicks: the search's list as it stands then.
    void FindTheFirstButton(TLocationD& d, std::shared_ptr<HiddenObjectsList>& list)
    {
        ClickObject(d, "D1GotoD3");
        ASSERT_EQ(d.GetCurrentSubGame(), &d.D3());
        list = d.GetButtonList();
        ASSERT_NE(list, nullptr);
        ClickObject(d, "Cubby", 2.2f);
        ClickObject(d, "Button1", 1.5f);
    }

    static int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }

    bool Near(uint32_t pixel, uint32_t argb, int tolerance = 8)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(pixel, shift) - Channel(argb, shift)) > tolerance)
                return false;
        return true;
    }
};

TEST_F(LocationDDisplayTest, HalfWayThroughTheBurnTheSlotShowsRedAndBlackBlendedAndTheWarningIsDrawn)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    const int x = DataGen::kDFireX + DataGen::kDFireStep;
    const int y = DataGen::kDFireY;
    Step();
    ASSERT_TRUE(FramePixel(x, y).has_value()) << "no frame to read";
    EXPECT_TRUE(Near(*FramePixel(x, y), DataGen::kDD1Background)) << "an empty slot: " << std::hex << *FramePixel(x, y);

    PickUp(*d, "Ruby");
    // The ruby into the fire, then a warning of the machete on the empty fire beside it, in the message box.
    Use(*d, "Ruby", "Fire2");
    const auto redRuby = Image(d->D1(), "_root.Fire2.red");
    ASSERT_TRUE(redRuby && redRuby->IsVisible()) << "the ruby went into the fire";
    const float start = Now();
    Use(*d, "Machete", "Fire1");
    RunFor(1.5f - (Now() - start));
    // Half way: red and black over the wall, each at about half strength. Red lifts the red channel above
    // the wall's, black pulls the others below.
    const uint32_t blended = *FramePixel(x, y);
    const uint32_t wall = DataGen::kDD1Background;
    EXPECT_GT(Channel(blended, 16) - Channel(blended, 8), Channel(wall, 16) - Channel(wall, 8) + 20)
        << "red shows: " << std::hex << blended;
    EXPECT_LT(Channel(blended, 16), Channel(DataGen::kDRedRubyColour, 16) - 80) << "black darkens it: " << std::hex
                                                                                << blended;
    EXPECT_LT(Channel(blended, 8), Channel(wall, 8) - 6) << std::hex << blended;
    EXPECT_LT(Channel(blended, 0), Channel(wall, 0)) << std::hex << blended;

    EXPECT_EQ(MessageText(*d), "D_USE_MACHETE_FIRE");
    float hx, hy, width, height;
    d->GetHintRect(hx, hy, width, height);
    ASSERT_GT(width, 0.0f);
    const int row = static_cast<int>(hy + height / 2.0f);
    int covered = 0;
    int columns = 0;
    for (int column = static_cast<int>(hx) + 10; column < static_cast<int>(hx + width) - 10; column += 40) {
        ++columns;
        const std::optional<uint32_t> now = FramePixel(column, row);
        covered += now && !Near(*now, DataGen::kDD1Background) ? 1 : 0;
    }
    EXPECT_GT(covered, columns / 2) << "the box over the room at row " << row;
}

TEST_F(LocationDDisplayTest, TheCubbiesShowWhereTheDoorsStoodAndTheGateStandsHigherAfterTheWheels)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    ProfileAddCompletedGame("ObservationTutorial");
    ClickObject(*d, "D1GotoD2", 0.5f);
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
    const int y = DataGen::kDDoorsY;
    Step();
    ASSERT_TRUE(FramePixel(DataGen::kDCubby1X, y).has_value()) << "no frame to read";
    for (int x : {DataGen::kDCubby1X, DataGen::kDCubby2X})
        EXPECT_TRUE(Near(*FramePixel(x, y), DataGen::kDDoorsColour)) << "the doors: " << std::hex << *FramePixel(x, y);

    // The third black eye: the doors go down 330 and the cubbies show.
    for (const char* face : {"Face2", "Face2", "Face4"}) {
        std::shared_ptr<Item> black = d->CreateItem(TLocationD::kBlackRuby);
        if (std::string(face) == "Face4")
            d->mD1Face2Use(*Object(*d, face), black);
        else
            d->mD2Face2Use(*Object(*d, face), black);
    }
    RunFor(4.5f);
    for (int x : {DataGen::kDCubby1X, DataGen::kDCubby2X}) {
        // Beside the lock in the cubby's middle.
        const uint32_t at = *FramePixel(x - 45, y + 40);
        EXPECT_TRUE(Near(at, DataGen::kDCubbyColour)) << "a cubby: " << std::hex << at;
    }

    // D1: the gate 3 s after the wheels' win, 155 higher.
    d->CloseMessageLayers();
    ClickObject(*d, "D2GotoD1", 0.5f);
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D1());
    const int gateX = DataGen::kDGateX;
    const int gateBottom = DataGen::kDGateY + 95;
    Step();
    EXPECT_TRUE(Near(*FramePixel(gateX, gateBottom), DataGen::kDGateColour)) << std::hex << *FramePixel(gateX, gateBottom);
    d->mD1WheelsGameWon();
    RunFor(3.0f);
    EXPECT_TRUE(Near(*FramePixel(gateX, gateBottom), DataGen::kDD1Background))
        << "the gate's foot rose: " << std::hex << *FramePixel(gateX, gateBottom);
    EXPECT_TRUE(Near(*FramePixel(gateX, gateBottom - 155), DataGen::kDGateColour))
        << "to 155 higher: " << std::hex << *FramePixel(gateX, gateBottom - 155);
}

// A button of D3's search found by a click: its list entry is struck out and stays readable, most of its letters
// showing as they did before the crossing-out bar was laid over them.
TEST_F(LocationDDisplayTest, AStruckOutEntryOfTheSearchStaysReadableUnderItsBar)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    std::shared_ptr<HiddenObjectsList> list;
    ASSERT_NO_FATAL_FAILURE(FindTheFirstButton(*d, list));
    int index = -1;
    for (size_t i = 0; i < list->GetTypes().size(); ++i)
        if (list->GetTypes()[i].mType == "Button1")
            index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    ASSERT_EQ(list->GetTypes()[static_cast<size_t>(index)].mFound, 1);
    ASSERT_TRUE(list->GetStrikeOut());
    const sTextBox box = EntryBox(*list, index);
    // The frame as drawn, then without the bar, then without the list: the letters are what the list adds.
    const SeenFrame struck = DrawFrameNow();
    HiddenObjectsList::SetCrossOutImage("");
    const auto [bare, without] = FramesWithAndWithoutList(*list, [this] { return DrawFrameNow(); });
    HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
    ASSERT_FALSE(struck.Empty());
    int letters = 0;
    int kept = 0;
    int barred = 0;
    for (int y = static_cast<int>(box.mTop); y < static_cast<int>(box.mBottom); ++y)
        for (int x = static_cast<int>(box.mLeft); x < static_cast<int>(box.mRight); ++x) {
            const uint32_t was = bare.At(x, y).value_or(0);
            const uint32_t now = struck.At(x, y).value_or(0);
            barred += Near(was, now, 24) ? 0 : 1;
            if (Near(was, without.At(x, y).value_or(0), 24))
                continue;
            ++letters;
            kept += Near(was, now, 24) ? 1 : 0;
        }
    ASSERT_GT(letters, 30) << "no entry drawn at " << box.Text();
    EXPECT_GT(barred, 0) << "the entry is not struck out";
    EXPECT_GE(kept * 4, letters * 3) << kept << " of the entry's " << letters << " letter pixels show under the bar";
}

// Found by a click, a button's entry is crossed by a stroke at least two pixels thick from end to end, seen at a
// glance; the entries still open show none.
TEST_F(LocationDDisplayTest, AFoundEntryIsStruckThroughAtAGlanceAndOpenOnesAreNot)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    std::shared_ptr<HiddenObjectsList> list;
    ASSERT_NO_FATAL_FAILURE(FindTheFirstButton(*d, list));
    const auto [shown, without] = FramesWithAndWithoutList(*list, [this] { return DrawFrameNow(); });
    ASSERT_FALSE(shown.Empty());
    int found = 0;
    for (const std::string& fault : StrikeFaults(*list, shown, without, found))
        ADD_FAILURE() << fault;
    EXPECT_EQ(found, 1) << "the button clicked";
    EXPECT_GT(list->GetTypes().size(), 1u);
}

// The shadow that walks past in D1 now and then is scenery no click uses: the wall and whatever stands under it
// show through, so a player does not take it for a thing to click.
TEST_F(LocationDDisplayTest, TheWalkingShadowLetsWhatLiesUnderItShowThrough)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D1());
    ASSERT_NE(d->D1().mScene, nullptr);
    const std::vector<std::string> faults = NotSeenThrough(*d->D1().mScene, "_root.Shadow", "IMAGE_D1_SHADOW", 60, 200);
    EXPECT_TRUE(faults.empty()) << faults.size() << " points, the first " << faults.front();
}

} // namespace
} // namespace Mivo
