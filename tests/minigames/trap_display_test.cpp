// The trap board in the game's OpenGL frame under X: the N x N floor in alternating tiles with its end column,
// the pieces on their cells, and the heroine one cell on half a second after a move to the right.
#include "TrapGameFixture.h"

#include "tools/qm-data/TrapData.h"

namespace Mivo {
namespace {

class TrapDisplayTest : public TrapGameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // The frame's pixel at the cell's centre moved by (dx, dy) pixels.
    uint32_t PixelOf(TrapMiniGame& game, int x, int y, float dx = 0.0f, float dy = 0.0f)
    {
        const MivoVector2 at = game.CellScreenPosition(x, y);
        const std::optional<uint32_t> pixel = FramePixel(static_cast<int>(at.x + dx), static_cast<int>(at.y + dy));
        EXPECT_TRUE(pixel.has_value());
        return pixel.value_or(0u) & 0xFFFFFFu;
    }
};

uint32_t Rgb(uint32_t argb)
{
    return argb & 0xFFFFFFu;
}

TEST_F(TrapDisplayTest, BoardPiecesAndAStepToTheRight)
{
    using namespace DataGen::TrapColours;
    auto game = Open("TestPush");
    MoveTo(5.0f, 5.0f);
    RunFor(0.6f);
    const int n = game->GetBoard().GetDimension();
    ASSERT_EQ(5, n);
    // A tile's corner, away from the piece on it and from the arrows around the heroine at (2, 2).
    const float corner = DataGen::kTrapBoardSize / static_cast<float>(n) * 0.4f;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1)
                continue;
            const bool odd = (x + y) % 2 == 1;
            const uint32_t expected = x == n - 1 ? (odd ? kEndWhite : kEndRed) : (odd ? kBlockWhite : kBlockRed);
            EXPECT_EQ(Rgb(expected), PixelOf(*game, x, y, -corner, -corner)) << "tile " << x << "/" << y;
        }
    }
    EXPECT_EQ(Rgb(kHeroine), PixelOf(*game, 2, 2));
    EXPECT_EQ(Rgb(kStatueRock), PixelOf(*game, 2, 3));
    EXPECT_EQ(Rgb(kBlockRed), PixelOf(*game, 1, 1));

    EXPECT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_RIGHT));
    MoveTo(5.0f, 5.0f);
    RunFor(0.5f);
    EXPECT_EQ(Rgb(kHeroine), PixelOf(*game, 3, 2));
    EXPECT_EQ(Rgb(kBlockRed), PixelOf(*game, 2, 2));
    EXPECT_EQ(Rgb(kStatueRock), PixelOf(*game, 2, 3));
}

// Without the tests' preloading: the scene's own group and atlas load in the background when it is shown.
class TrapOwnGroupDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
};

TEST_F(TrapOwnGroupDisplayTest, TheSceneLoadsItsGroupAndAtlas)
{
    using namespace DataGen::TrapColours;
    auto game = std::make_shared<TrapMiniGame>(&App(), "TestPush");
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    MoveTo(5.0f, 5.0f);
    RunFor(0.6f);
    const MivoVector2 heroine = game->CellScreenPosition(2, 2);
    EXPECT_EQ(Rgb(kHeroine), FramePixel(static_cast<int>(heroine.x), static_cast<int>(heroine.y)).value_or(0));
    const MivoVector2 tile = game->CellScreenPosition(0, 0);
    EXPECT_EQ(Rgb(kBlockRed), FramePixel(static_cast<int>(tile.x), static_cast<int>(tile.y)).value_or(0));
}

} // namespace
} // namespace Mivo
