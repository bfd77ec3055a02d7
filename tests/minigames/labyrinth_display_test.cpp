// The labyrinth's frames in the game's OpenGL window under X: every cell drawn as the wall or floor its level says,
// on the very square its clicks use (each clicked where it is drawn), each tileset frame's walls against its
// tile's wall bytes, an arrow on its cell after a click, the character gone from the start after Start, and the
// tutorial's first message over the board.
#include "support/GameFixture.h"
#include "support/LabyrinthDriver.h"

#include "game/minigames/Labirynth.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Image.h"
#include "scene/ImageExRenderable.h"
#include "tools/qm-data/Labyrinth.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using namespace DataGen::LabyrinthData;

std::string Hex(uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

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

    std::shared_ptr<TLabirynth> Open(bool tutorialDone, int levelNumber = 1)
    {
        EXPECT_TRUE(UseProfile(1));
        if (tutorialDone)
            ProfileAddCompletedGame(TLabirynth::kClassName);
        auto game = std::make_shared<TLabirynth>(&App());
        if (levelNumber == 2)
            game->SetLevelFile(TLabirynth::kSecondLevel);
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

    // Tile (0, 0) is all walls, drawn on its own square; a free cell of the corridor is floor.
    ASSERT_EQ(level->GetTile(0, 0), 12);
    EXPECT_TRUE(Near(ox + 20, oy + 20, kWallColour)) << std::hex << FramePixel(ox + 20, oy + 20).value_or(0);
    ASSERT_TRUE(level->IsFree(10, 3));
    EXPECT_TRUE(Near(ox + 10 * 40 + 20, oy + 3 * 40 + 30, kFloorColour));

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

// A player reads the maze off the screen: each cell shows floor or wall as its level says, on the square where its
// clicks land, so a click on a drawn free cell lays (and the next turns) the arrow of that very cell, and a click on
// a drawn wall lays none. Both levels, every cell.
TEST_F(LabyrinthDisplayTest, EveryCellIsDrawnWhereItsClicksLandAndTakesItsOwnArrow)
{
    for (const int levelNumber : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        auto game = Open(true, levelNumber);
        LabyrinthDriver driver(*this);
        ASSERT_TRUE(driver.WaitForBoard(*game));
        RunFor(0.5f);
        const std::shared_ptr<cLabLevel> level = game->GetLevel();
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> frame = FramePixels(width, height);
        ASSERT_FALSE(frame.empty()) << "no frame to read";
        const int ox = static_cast<int>(level->GetOriginX());
        const int oy = static_cast<int>(level->GetOriginY());
        const auto floorAt = [&](int x, int y) {
            const uint32_t pixel = frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) -
                             static_cast<int>((kFloorColour >> shift) & 0xFFu)) > 8)
                    return false;
            return true;
        };
        const int columns = 2 * level->GetWidth();
        const int rows = 2 * level->GetHeight();
        // What the frame shows of each cell, every third point of its square's edge band (a key or the traveller
        // stands in the middle of a cell).
        std::vector<int> drawnFree(static_cast<size_t>(columns * rows), 0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                int floor = 0;
                int other = 0;
                for (int py = 1; py < 40; py += 3)
                    for (int px = 1; px < 40; px += 3)
                        if (px < 6 || py < 6 || px > 34 || py > 34)
                            ++(floorAt(ox + x * 40 + px, oy + y * 40 + py) ? floor : other);
                EXPECT_TRUE(floor == 0 || other == 0) << "cell (" << x << ", " << y << ") is drawn part floor ("
                                                      << floor << " points), part not (" << other << ")";
                EXPECT_EQ(floor > 0, level->IsFree(x, y)) << "cell (" << x << ", " << y << ") drawn as "
                                                          << (floor > 0 ? "floor" : "wall");
                drawnFree[static_cast<size_t>(y * columns + x)] = floor > 0 ? 1 : 0;
            }
        // Clicked in the middle of what is drawn there, over the cells a click reaches.
        const auto arrows = [&] {
            int n = 0;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    n += level->GetArrow(x, y) ? 1 : 0;
            return n;
        };
        for (int y = 2; y < rows - 2; ++y)
            for (int x = 4; x < columns - 2; ++x) {
                const int before = arrows();
                const float cx = static_cast<float>(ox + x * 40 + 20);
                const float cy = static_cast<float>(oy + y * 40 + 20);
                Click(cx, cy);
                const std::shared_ptr<cLabArrow> laid = level->GetArrow(x, y);
                if (drawnFree[static_cast<size_t>(y * columns + x)] == 0) {
                    EXPECT_EQ(arrows(), before) << "a click on the wall drawn at (" << x << ", " << y << ")";
                    continue;
                }
                ASSERT_TRUE(laid) << "a click on the floor drawn at (" << x << ", " << y << ") laid no arrow there";
                EXPECT_EQ(arrows(), before + 1) << "(" << x << ", " << y << ")";
                int ways = 0;
                for (int d = 0; d < 4; ++d)
                    ways += level->IsFreeInDirection(x, y, d) ? 1 : 0;
                const int was = laid->mDirection;
                Click(cx, cy);
                if (ways > 1) {
                    EXPECT_NE(laid->mDirection, was) << "the arrow at (" << x << ", " << y << ") did not turn";
                }
                EXPECT_EQ(arrows(), before + 1) << "(" << x << ", " << y << ")";
            }
        App().PopScreen();
        RunFor(0.5f);
    }
}

// Each of the sixteen tileset frames, drawn centred on its point off its tile's middle as the level draws it, shows
// its tile's four cells as its wall bytes say: a wall cell all wall, a free cell all floor, nothing outside the
// tile's square.
TEST_F(LabyrinthDisplayTest, EachTilesetFrameShowsItsWallBytesOnItsTilesSquare)
{
    auto game = Open(true);
    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.WaitForBoard(*game));
    const std::shared_ptr<TImageExRenderable>& tileset = game->GetLevel()->GetTileset();
    ASSERT_TRUE(tileset);
    Image* image = tileset->GetImage();
    ASSERT_NE(image, nullptr);
    int imageWidth = 0;
    int imageHeight = 0;
    ASSERT_TRUE(image->GetLoadedSize(imageWidth, imageHeight));
    std::vector<uint32_t> bits(static_cast<size_t>(imageWidth) * static_cast<size_t>(imageHeight));
    ASSERT_TRUE(image->GetBits(bits.data(), imageWidth * imageHeight * 4));
    const int frameWidth = tileset->GetWidth();
    const int frameHeight = tileset->GetHeight();
    const int columns = std::max(1, tileset->GetColumns());
    // The tile's corner within its frame: the frame's middle lies (29, 51) from the corner.
    const int cornerX = frameWidth / 2 - (cLabLevel::kTileSize / 2 - 11);
    const int cornerY = frameHeight / 2 - (cLabLevel::kTileSize / 2 + 11);
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16, 24})
            if (std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) > 8)
                return false;
        return true;
    };
    for (int index = 0; index < 16; ++index) {
        const int left = (index % columns) * frameWidth;
        const int top = (index / columns) * frameHeight;
        const auto pixel = [&](int x, int y) -> uint32_t {
            if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight)
                return 0u;
            return bits[static_cast<size_t>(top + y) * static_cast<size_t>(imageWidth) + static_cast<size_t>(left + x)];
        };
        int wrong = 0;
        std::string first;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x) {
                const int tx = x - cornerX;
                const int ty = y - cornerY;
                if (tx >= 0 && ty >= 0 && tx < cLabLevel::kTileSize && ty < cLabLevel::kTileSize)
                    continue;
                if ((pixel(x, y) >> 24) != 0 && wrong++ == 0)
                    first = "drawn outside its tile at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        for (int quarter = 0; quarter < 4; ++quarter) {
            const bool wall = cLabLevel::kTilePatterns[index][quarter] != 0;
            for (int y = 0; y < cLabLevel::kCellSize; ++y)
                for (int x = 0; x < cLabLevel::kCellSize; ++x) {
                    const int fx = cornerX + (quarter % 2) * cLabLevel::kCellSize + x;
                    const int fy = cornerY + (quarter / 2) * cLabLevel::kCellSize + y;
                    const uint32_t p = pixel(fx, fy);
                    const bool ok = (p >> 24) == 0xFFu && near(p, kFloorColour) != wall;
                    if (!ok && wrong++ == 0)
                        first = std::string(wall ? "wall" : "free") + " cell " + std::to_string(quarter) +
                                " shows " + Hex(p) +
                                " at (" + std::to_string(fx) + ", " + std::to_string(fy) + ")";
                }
        }
        EXPECT_EQ(wrong, 0) << "tile " << index << ": " << wrong << " pixels wrong, first " << first;
    }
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
