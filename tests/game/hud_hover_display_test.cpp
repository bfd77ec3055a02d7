// The HUD's hover texts in the game's OpenGL frame under X, in a location whose strip holds the machete: the text
// of each bar button the pointer comes onto is drawn, and covers neither that button's own words nor the strip's
// items, whose pictures carry their names.
#include "locations/ChapterLocationFixture.h"

#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/locations/LocationBase.h"
#include "widgets/ButtonEx.h"

#include <string>
#include <vector>

namespace Mivo {
namespace {

// Compares drawn frames to find out where each hover text lands. The occupied strip cells are
// collected once as rectangles, then the buttons are tried in turn: one frame with the pointer
// parked away from the bar, one with it on the button, and the text's box taken from the menu
// widget. Changed pixels inside that box show that the text is drawn, and the same box is then
// tested against the button's word points and the collected cells. The arrival hint is closed
// beforehand, so that it is not on screen while the bar is examined.
class HudHoverDisplayTest : public ChapterLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }
};

TEST_F(HudHoverDisplayTest, ABarButtonsTextStandsClearOfItsWordsAndOfTheStripsItems)
{
    const std::shared_ptr<TLocationBase> location = Start<TLocationBase>("TLocationK");
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    // Whatever the arrival shows is put away first.
    for (int i = 0; i < 10 && location->GetHintHint()->IsActive(); ++i) {
        // Waits before looking again, so a hint that has closed meanwhile gets no stray click; ten
        // rounds bound the wait if it stays active.
        RunFor(1.0f);
        if (location->GetHintHint()->IsActive()) {
            float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
            location->GetHintRect(x, y, width, height);
            Click(x + width * 0.5f, y + height * 0.5f);
        }
    }
    RunFor(2.0f);

    // The strip's cells that hold an item: each item's picture, with its name, fills its cell.
    const std::shared_ptr<Inventory> inventory = location->GetInventory();
    ASSERT_NE(inventory, nullptr);
    std::vector<TRect<float>> items;
    for (size_t group = 0; group < inventory->GetGroups().size(); ++group)
        if (!inventory->GetGroups()[group].mItems.empty()) {
            const MivoVector2 centre = inventory->GetCellCentre(static_cast<int>(group));
            // The cell is taken as a square, its width serving as its height: a centre of (300,
            // 700) and a width of 60 give (270, 670) to (330, 730).
            const float cell = inventory->GetCellWidth();
            items.emplace_back(centre.x - cell * 0.5f, centre.y - cell * 0.5f, cell, cell);
        }
    ASSERT_FALSE(items.empty()) << "the machete is in the strip";

    struct sCase {
        const char* mName;
        std::shared_ptr<ButtonEx> mButton;
    };
    const sCase cases[] = {
        {"Notebook", hud->GetNoteButton()},
        {"How to play", hud->GetQuestionButton()},
        {"Trophies", hud->GetResetButton()},
        {"Menu", hud->GetMenuButton()},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.mName);
        ASSERT_NE(c.mButton, nullptr);
        // Parks the pointer first, so that the previous button's text is gone from the comparison
        // frame.
        MoveTo(512.0f, 300.0f);
        RunFor(0.5f);
        const SeenFrame before = DrawFrameNow();
        const std::optional<TPoint<int>> at = HitPointOf(*c.mButton);
        ASSERT_TRUE(at.has_value()) << "the button takes no pointer";
        MoveTo(static_cast<float>(at->mX), static_cast<float>(at->mY));
        RunFor(0.5f);
        const SeenFrame frame = DrawFrameNow();
        ASSERT_TRUE(hud->IsHoverTextShown()) << "no text for the button";
        TRect<float> box;
        ASSERT_TRUE(hud->GetHoverText()->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight));
        int drawn = 0;
        // Both ends are cut to whole pixels: a box at 10.6 that is 20.2 wide ends at 30.8, so x
        // runs from 10 to 29.
        for (int y = static_cast<int>(box.mY); y < static_cast<int>(box.mY + box.mHeight); ++y)
            for (int x = static_cast<int>(box.mX); x < static_cast<int>(box.mX + box.mWidth); ++x)
                drawn += frame.At(x, y) != before.At(x, y) ? 1 : 0;
        EXPECT_GT(drawn, 20) << "the text is not drawn";
        EXPECT_GE(box.mX, 0.0f);
        EXPECT_LE(box.mX + box.mWidth, 1024.0f);
        EXPECT_GE(box.mY, 0.0f);

        // The button's own words, where its picture writes them.
        const std::vector<WidgetPictures::WordPoint> words = Pictures().OwnWordPoints(*c.mButton);
        ASSERT_FALSE(words.empty()) << "the button carries words";
        // Word points are relative to the button's corner: a corner of (40, 650) and a point of
        // (5, 6) give the pixel at (45, 656).
        const TPoint<int> corner = c.mButton->GetAbsPos();
        int covered = 0;
        for (const WidgetPictures::WordPoint& point : words)
            covered += box.Intersects(TRect<float>(static_cast<float>(corner.mX + point.mX),
                                                   static_cast<float>(corner.mY + point.mY), 1.0f, 1.0f))
                           ? 1
                           : 0;
        EXPECT_EQ(covered, 0) << "the text (" << box.mX << ", " << box.mY << ") " << box.mWidth << " x "
                              << box.mHeight << " covers the button's words at " << covered << " points";
        for (const TRect<float>& item : items)
            EXPECT_FALSE(box.Intersects(item)) << "the text (" << box.mX << ", " << box.mY << ") " << box.mWidth
                                               << " x " << box.mHeight << " covers the item at (" << item.mX
                                               << ", " << item.mY << ")";
    }
}

} // namespace
} // namespace Mivo
