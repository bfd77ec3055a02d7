// Location J in the game's OpenGL frame under X: the gate appears with the tenth piece, not before.
#include "ChapterLocationFixture.h"

#include "tools/qm-data/SceneJ.h"

#include "game/locations/LocationJ.h"

#include <cstdlib>

namespace Mivo {
namespace {

class LocationJDisplayTest : public ChapterLocationFixture {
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

} // namespace
} // namespace Mivo
