// Location I in the game's OpenGL frame under X: in I3 the first island shows until the cenote's search is
// done, and the second one after it.
#include "ChapterLocationFixture.h"

#include "tools/qm-data/LocationIData.h"

#include "game/locations/LocationI.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationIDisplayTest : public ChapterLocationFixture {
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

TEST_F(LocationIDisplayTest, TheSecondIslandReplacesTheFirstWhenTheCenotesSearchIsDone)
{
    // Only the frames read are worth drawing.
    App().SetDrawEvery(25);
    const std::shared_ptr<TLocationI> i = Start<TLocationI>("TLocationI");
    ASSERT_NE(i, nullptr);
    // The way to I3 open, then the door clicked.
    i->mWinTrap();
    i->mWinSliders(1);
    i->mI1AllowI3();
    ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    RunFor(1.0f);
    App().SetDrawEvery(1);
    Step();
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    // Inside each island's picture, away from its centre where the texts may stand.
    const int x1 = DataGen::kIIslands1X - 50;
    const int y1 = DataGen::kIIslands1Y - 30;
    const int x2 = DataGen::kIIslands2X - 50;
    const int y2 = DataGen::kIIslands2Y - 30;
    EXPECT_TRUE(Near(x1, y1, DataGen::kIIslands1Colour)) << std::hex << FramePixel(x1, y1).value_or(0);
    EXPECT_FALSE(Near(x2, y2, DataGen::kIIslands2Colour)) << std::hex << FramePixel(x2, y2).value_or(0);

    i->mI3WinHO();
    App().SetDrawEvery(25);
    RunFor(10.0f);
    App().SetDrawEvery(1);
    Step();
    EXPECT_FALSE(Near(x1, y1, DataGen::kIIslands1Colour)) << std::hex << FramePixel(x1, y1).value_or(0);
    EXPECT_TRUE(Near(x2, y2, DataGen::kIIslands2Colour)) << std::hex << FramePixel(x2, y2).value_or(0);
}

} // namespace
} // namespace Mivo
