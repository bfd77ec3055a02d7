// Location E in the game's OpenGL frame under X: E3's table centre risen 52 pixels 4.0 s after the statues'
// second stage, and E4's list drawn where its scene puts it, its entries over the HUD's bar.
#include "LocationEFixture.h"
#include "SearchListFrames.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationEDisplayTest : public LocationEFixture {
protected:
    bool UseOpenGl() const override { return true; }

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
};

TEST_F(LocationEDisplayTest, TheTableCentreAndTheFigureRiseWithTheSecondStage)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    e->SwitchToSubScene(&e->E3());
    RunFor(1.0f);
    ClickAway();
    RunFor(1.0f);
    // Beside the figure, on the table centre's flat colour.
    const int x = DataGen::kETableCenterX + 33;
    const int y = DataGen::kETableCenterY;
    ASSERT_TRUE(FramePixel(x, y).has_value()) << "no frame to read";
    EXPECT_TRUE(Near(x, y, DataGen::kETableCenterColour)) << std::hex << FramePixel(x, y).value_or(0);
    const std::shared_ptr<Item> figure = FindItem(*e, "Figure");
    ASSERT_NE(figure, nullptr);
    const float figureY = figure->GetPosition().y;

    const struct {
        const char* mItem;
        const char* mStatue;
    } offerings[] = {{"Statute", "E3Statute1"}, {"Hat", "E3Statute2"}, {"BowlWater", "E3Statute1"},
                     {"Fruits", "E3Statute2"}};
    for (const auto& offering : offerings) {
        std::shared_ptr<Item> item =
            e->CreateItem({offering.mItem, offering.mItem, (std::string(offering.mItem) + "Def").c_str()});
        ASSERT_NE(item, nullptr) << offering.mItem;
        const std::shared_ptr<ActiveObject> statue = Active(e->E3(), offering.mStatue);
        ASSERT_NE(statue, nullptr);
        ASSERT_EQ(static_cast<int>(statue->GetUseHandler()(*statue, item)), 1) << offering.mItem;
    }
    ASSERT_EQ(e->Fields().statueStages, 2);
    RunFor(4.0f);
    ClickAway();
    EXPECT_TRUE(Near(x, y - 52, DataGen::kETableCenterColour)) << std::hex << FramePixel(x, y - 52).value_or(0);
    EXPECT_FALSE(Near(x, y + 15, DataGen::kETableCenterColour)) << std::hex << FramePixel(x, y + 15).value_or(0);
    EXPECT_NEAR(figure->GetPosition().y, figureY - 52.0f, 1.0f);
    EXPECT_TRUE(figure->IsPickable());

    // E4's list stands where its scene's "_root.List" is.
    e->SwitchToSubScene(&e->E4());
    std::shared_ptr<Item> placed = e->CreateItem(TLocationE::kFigureItem);
    const std::shared_ptr<ActiveObject> shelf = Active(e->E4(), "E4StoneShelf1");
    ASSERT_NE(shelf, nullptr);
    ASSERT_EQ(static_cast<int>(shelf->GetUseHandler()(*shelf, placed)), 1);
    RunFor(2.0f);
    const MivoVector2 at = e->Fields().E4HiddenObjects->GetPosition();
    EXPECT_NEAR(at.x, DataGen::kEListX, 1.0f);
    EXPECT_NEAR(at.y, DataGen::kEListY, 1.0f);
    // Its entries are drawn on the HUD's bar, not under it.
    HiddenObjectsList& list = *e->Fields().E4HiddenObjects;
    ASSERT_FALSE(list.GetTypes().empty());
    ASSERT_TRUE(WaitUntil([&] { return list.IsActive(); })) << "shown once the HUD changed to the list";
    RunFor(0.2f);
    const auto [shown, without] = FramesWithAndWithoutList(list, [this] { return DrawFrameNow(); });
    for (int i = 0; i < static_cast<int>(list.GetTypes().size()); ++i) {
        const sTextBox box = EntryBox(list, i);
        EXPECT_GT(ChangedPixels(shown, without, box), box.Area() / 10.0f) << "entry " << i << " at " << box.Text();
    }
}

} // namespace
} // namespace Mivo
