// The labyrinth's frames in the game's OpenGL window under X: a wall tile's labelled frame where the tiles are
// drawn from, an arrow on its cell after a click, the character gone from the start after Start, and the
// tutorial's first message over the board.
#include "support/GameFixture.h"
#include "support/LabyrinthDriver.h"

#include "game/minigames/Labirynth.h"
#include "game/profile/ProfileAccess.h"
#include "tools/qm-data/Labyrinth.h"

#include <cstdlib>

namespace Mivo {
namespace {

using namespace DataGen::LabyrinthData;

class LabyrinthDisplayTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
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

    // The pixels of a square around the point, as drawn in the last frame.
    std::vector<uint32_t> Patch(int x, int y, int half = 4)
    {
        std::vector<uint32_t> pixels;
        for (int dy = -half; dy <= half; dy += 2)
            for (int dx = -half; dx <= half; dx += 2)
                pixels.push_back(FramePixel(x + dx, y + dy).value_or(0));
        return pixels;
    }

    std::shared_ptr<TLabirynth> Open(bool tutorialDone)
    {
        EXPECT_TRUE(UseProfile(1));
        if (tutorialDone)
            ProfileAddCompletedGame(TLabirynth::kClassName);
        auto game = std::make_shared<TLabirynth>(&App());
        Show(game);
        EXPECT_TRUE(WaitForLoading());
        return game;
    }
};

TEST_F(LabyrinthDisplayTest, TilesArrowsAndTheCharacterAreDrawnWhereTheLevelPutsThem)
{
    auto game = Open(true);
    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.WaitForBoard(*game));
    RunFor(1.5f);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    const std::shared_ptr<cLabLevel> level = game->GetLevel();
    const int ox = static_cast<int>(level->GetOriginX());
    const int oy = static_cast<int>(level->GetOriginY());
    EXPECT_EQ(ox, static_cast<int>(kLabX) - 400);
    EXPECT_EQ(oy, static_cast<int>(kLabY) - 280);

    // Tile (0, 0) is all walls: frame 12, drawn from (origin + 29, origin + 51); away from its label.
    ASSERT_EQ(level->GetTile(0, 0), 12);
    EXPECT_TRUE(Near(ox + 29 + 60, oy + 51 + 60, TileColour(12)))
        << std::hex << FramePixel(ox + 89, oy + 111).value_or(0);
    // A free tile of the corridor's row shows frame 15 or a wall frame: tile (3, 1) is a wall below free cells.
    const int tile = level->GetTile(3, 1);
    EXPECT_TRUE(Near(ox + 3 * 80 + 29 + 60, oy + 80 + 51 + 60, TileColour(tile))) << tile;

    // An arrow laid by a click shows on its cell.
    const int ax = 10 * 40 + ox + 18;
    const int ay = 3 * 40 + oy + 20;
    const std::vector<uint32_t> before = Patch(ax, ay);
    ASSERT_TRUE(driver.LayArrows(*game, {{10, 3, 3}}));
    RunFor(0.2f);
    EXPECT_NE(Patch(ax, ay), before) << "the arrow's picture";

    // Started, the character leaves its start.
    const int cx = static_cast<int>(level->GetCharacterOffsetX() + level->GetCharacter().GetPosition().x) + ox;
    const int cy = static_cast<int>(level->GetCharacterOffsetY() + level->GetCharacter().GetPosition().y) + oy;
    const std::vector<uint32_t> standing = Patch(cx, cy);
    ASSERT_TRUE(driver.PressStart(*game));
    RunFor(1.0f);
    EXPECT_GT(level->GetCharacter().GetCellX(), level->GetStartX());
    EXPECT_NE(Patch(cx, cy), standing) << "the start is empty now";
}

TEST_F(LabyrinthDisplayTest, TheTutorialsFirstMessageIsDrawnOverTheBoard)
{
    auto game = Open(false);
    for (int i = 0; i < 300 && game->GetTutorialStep() < 1; ++i)
        Step();
    ASSERT_EQ(game->GetTutorialStep(), 1);
    RunFor(1.0f);
    ASSERT_TRUE(FramePixel(0, 0).has_value());
    ASSERT_NE(game->GetCover(), nullptr);
    // The long message is the panel: the frame with it differs from the frame once it is clicked away (the
    // next step's text is a box of another size and place), over a sizeable area.
    EXPECT_TRUE(game->IsPanelShown());
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> shown = FramePixels(width, height);
    ASSERT_FALSE(shown.empty());
    Click(512.0f, 384.0f);
    RunFor(1.5f);
    EXPECT_EQ(game->GetTutorialStep(), 2);
    const std::vector<uint32_t> after = FramePixels(width, height);
    ASSERT_EQ(after.size(), shown.size());
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != after[i] ? 1 : 0;
    EXPECT_GT(differing, 5000) << "the panel was drawn";
}

} // namespace
} // namespace Mivo
