// The trap board in the game's OpenGL frame under X: the N x N floor in alternating tiles with its end column,
// the pieces on their cells, and the heroine one cell on half a second after a move to the right.
#include "TrapPlayer.h"

#include "tools/qm-data/TrapData.h"

#include "base/MivoTransform2D.h"
#include "game/core/MenuWidget.h"
#include "game/core/QuestionScreen.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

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

    // The share of the arrow glow's opaque pixels (or the image's) that the frame shows where the picture, turned by
    // the degrees about the arrow's place, puts them.
    float GlowShown(const SeenFrame& frame, const MivoTransform2D& place, float degrees,
                    const char* imageId = "IMAGE_MINIGAME_TRAP_ARROW_GLOW")
    {
        Image* glow = GetGlobalResourceManager()->GetImage(imageId);
        int columns = 0;
        int rows = 0;
        if (glow == nullptr || !glow->GetLoadedSize(columns, rows)) {
            ADD_FAILURE() << "no " << imageId;
            return 0.0f;
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(columns) * static_cast<size_t>(rows));
        if (!glow->GetBits(pixels.data(), columns * rows * 4)) {
            ADD_FAILURE() << "the pixels of " << imageId;
            return 0.0f;
        }
        const float sx = glow->GetWidth() / static_cast<float>(columns);
        const float sy = glow->GetHeight() / static_cast<float>(rows);
        const MivoTransform2D turned = MivoTransform2D::MakeRotationDegrees(degrees) * place;
        int opaque = 0;
        int matching = 0;
        for (int v = 0; v < rows; ++v)
            for (int u = 0; u < columns; ++u) {
                const uint32_t own = pixels[static_cast<size_t>(v) * static_cast<size_t>(columns) + static_cast<size_t>(u)];
                if ((own >> 24) < 250)
                    continue;
                const MivoVector2 at = turned.TransformPoint(MivoVector2((u + 0.5f) * sx - glow->GetWidth() * 0.5f,
                                                                         (v + 0.5f) * sy - glow->GetHeight() * 0.5f));
                const std::optional<uint32_t> seen =
                    frame.At(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
                ++opaque;
                bool near = seen.has_value();
                for (const int shift : {0, 8, 16})
                    near = near && std::abs(static_cast<int>((own >> shift) & 0xFFu) -
                                            static_cast<int>((*seen >> shift) & 0xFFu)) <= 40;
                matching += near ? 1 : 0;
            }
        return opaque == 0 ? 0.0f : static_cast<float>(matching) / static_cast<float>(opaque);
    }

    // The share of the image's word points that the frame shows in their ink, the image drawn centred on the
    // clip's place (its turn and scale with it); 0 for an image without words.
    float WordsRead(const SeenFrame& frame, const std::string& imageId, const MivoTransform2D& place)
    {
        Image* image = GetGlobalResourceManager()->GetImage(imageId);
        const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(imageId);
        if (image == nullptr || words.empty())
            return 0.0f;
        int read = 0;
        for (const WidgetPictures::WordPoint& point : words) {
            const MivoVector2 at = place.TransformPoint(MivoVector2(point.mX + 0.5f - image->GetWidth() * 0.5f,
                                                                    point.mY + 0.5f - image->GetHeight() * 0.5f));
            // A scaled picture's letter may land a pixel off.
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const std::optional<uint32_t> seen =
                        frame.At(static_cast<int>(std::floor(at.x)) + dx, static_cast<int>(std::floor(at.y)) + dy);
                    near = seen.has_value();
                    for (const int shift : {0, 8, 16})
                        near = near && std::abs(static_cast<int>((point.mInk >> shift) & 0xFFu) -
                                                static_cast<int>((*seen >> shift) & 0xFFu)) <= 40;
                }
            read += near ? 1 : 0;
        }
        return static_cast<float>(read) / static_cast<float>(words.size());
    }

    MivoTransform2D WorldOf(TrapMiniGame& game, const std::string& path)
    {
        const std::shared_ptr<ClipBase> clip = game.GetTrapScene()->GetClip(path);
        EXPECT_TRUE(clip) << path;
        return clip ? clip->GetWorldTransform() : MivoTransform2D();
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

// Under the mouse each arrow button shows its glow turned its arrow's way: up as the picture stands, down half a
// turn, left a quarter turn and right a quarter turn back.
TEST_F(TrapDisplayTest, EachArrowShowsItsGlowTurnedItsWay)
{
    auto game = Open("TestPush");
    RunFor(0.6f);
    const float turns[4] = {0.0f, 180.0f, 90.0f, -90.0f};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("arrow " + std::to_string(k));
        const std::shared_ptr<ClipBase> place = game->GetTrapScene()->GetClip("_root.Arrows." + std::to_string(k));
        ASSERT_TRUE(place);
        const MivoTransform2D world = place->GetWorldTransform();
        const MivoVector2 centre = world.GetTranslation();
        // Pointed at where the arrow stands, as a player does.
        MoveTo(centre.x, centre.y);
        Widget* there = App().GetWidgetManager()->GetWidgetAt(static_cast<int>(centre.x), static_cast<int>(centre.y),
                                                              nullptr, nullptr);
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(dynamic_cast<ButtonWidget*>(there)->mId, TrapMiniGame::kArrowUpId + k - 1);
        RunFor(0.1f);
        const SeenFrame frame = DrawFrameNow();
        const float asked = GlowShown(frame, world, turns[k - 1]);
        EXPECT_GT(asked, 0.95f) << "the glow is not seen turned by " << turns[k - 1];
        if (k > 1) {
            EXPECT_GT(asked, GlowShown(frame, world, 0.0f) + 0.02f) << "the glow is seen as well unturned";
        }
    }
}

// The next stage's board takes the pointer as soon as it stands: nothing unseen lies over it, and the arrow under
// the pointer glows. I's trap has two stages.
TEST_F(TrapDisplayTest, TheSecondStagesArrowsGlowUnderThePointerOnceItsBoardStands)
{
    DrawOnlyWhenLooking();
    auto game = Open("I");
    ASSERT_EQ(1, game->GetStage());
    ASSERT_TRUE(PlayMainSteps(*game));
    ASSERT_TRUE(WalkToLastColumn(*game));
    ASSERT_TRUE(WaitUntil([&] { return game->GetStage() == 2 && game->GetBoard().IsBuilt() && !game->IsMoveRunning(); }));
    const std::shared_ptr<ClipBase> place = game->GetTrapScene()->GetClip("_root.Arrows.1");
    ASSERT_TRUE(place);
    const MivoTransform2D world = place->GetWorldTransform();
    const MivoVector2 centre = world.GetTranslation();
    MoveTo(centre.x, centre.y);
    Widget* there = App().GetWidgetManager()->GetWidgetAt(static_cast<int>(centre.x), static_cast<int>(centre.y),
                                                          nullptr, nullptr);
    ASSERT_NE(dynamic_cast<ButtonWidget*>(there), nullptr) << "something without a picture lies over the arrow";
    EXPECT_EQ(dynamic_cast<ButtonWidget*>(there)->mId, TrapMiniGame::kArrowUpId);
    EXPECT_GT(GlowShown(DrawFrameNow(), world, 0.0f), 0.95f) << "the arrow under the pointer does not glow";
}

// Pointed at, an arrow's glow shows over it; the glow still says which arrow it is, before a move and after one
// that leaves the pointer on an arrow of her new cell.
TEST_F(TrapDisplayTest, AnArrowUnderThePointerKeepsItsName)
{
    auto game = Open("TestPush");
    RunFor(0.6f);
    const float turns[4] = {0.0f, 180.0f, 90.0f, -90.0f};
    const auto named = [&](int k) {
        const std::string place = "_root.Arrows." + std::to_string(k);
        const SeenFrame frame = DrawFrameNow();
        return std::max(WordsRead(frame, "IMAGE_MINIGAME_TRAP_ARROW", WorldOf(*game, place + ".Arrow")),
                        WordsRead(frame, "IMAGE_MINIGAME_TRAP_ARROW_GLOW", WorldOf(*game, place + ".Glow")));
    };
    for (int k = 1; k <= 4; ++k) {
        const MivoVector2 centre = WorldOf(*game, "_root.Arrows." + std::to_string(k)).GetTranslation();
        MoveTo(centre.x, centre.y);
        RunFor(0.1f);
        ASSERT_GT(GlowShown(DrawFrameNow(), WorldOf(*game, "_root.Arrows." + std::to_string(k)), turns[k - 1]), 0.95f);
        EXPECT_GT(named(k), 0.9f) << "arrow " << k << " glows without its name";
    }
    // Up a cell and down again: the pointer stays where the down arrow was clicked, over her new cell's arrows.
    ASSERT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_UP));
    RunFor(0.6f);
    ASSERT_TRUE(ClickWidget(TrapMiniGame::kArrowUpId + TRAP_DOWN));
    RunFor(0.6f);
    ASSERT_EQ(2, game->GetBoard().GetHeroY());
    int glowing = 0;
    for (int k = 1; k <= 4; ++k) {
        if (GlowShown(DrawFrameNow(), WorldOf(*game, "_root.Arrows." + std::to_string(k)), turns[k - 1]) < 0.95f)
            continue;
        ++glowing;
        EXPECT_GT(named(k), 0.9f) << "after the moves arrow " << k << " glows without its name";
    }
    EXPECT_EQ(1, glowing) << "arrows glowing after the moves";
}

// The arrows beside her leave the words of the pieces around her as they were: I's first board, with her below,
// left of and above the rock.
TEST_F(TrapDisplayTest, HerArrowsLeaveTheWordsOfThePiecesBesideHerReadable)
{
    auto game = Open("I");
    RunFor(0.6f);
    ASSERT_EQ(6, game->GetBoard().GetDimension());
    const std::string rock = "_root.tremble.BoardBlocks.1/3";
    // The words' pixels as the frame shows them, the picture centred on its clip.
    const auto wordPixels = [&](const std::string& imageId, const std::string& path) {
        Image* image = GetGlobalResourceManager()->GetImage(imageId);
        const MivoTransform2D place = WorldOf(*game, path);
        const SeenFrame frame = DrawFrameNow();
        std::vector<uint32_t> pixels;
        for (const WidgetPictures::WordPoint& point : Pictures().ImageWordPoints(imageId)) {
            const MivoVector2 at = place.TransformPoint(MivoVector2(point.mX + 0.5f - image->GetWidth() * 0.5f,
                                                                    point.mY + 0.5f - image->GetHeight() * 0.5f));
            pixels.push_back(
                frame.At(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y))).value_or(0u) &
                0xFFFFFFu);
        }
        return pixels;
    };
    const auto changed = [](const std::vector<uint32_t>& seen, const std::vector<uint32_t>& alone) {
        int count = 0;
        for (size_t i = 0; i < seen.size() && i < alone.size(); ++i)
            count += seen[i] != alone[i] ? 1 : 0;
        return count;
    };
    MoveTo(5.0f, 5.0f);
    RunFor(0.1f);
    // Seen with her two cells away, and hers on a board of her own.
    const std::vector<uint32_t> rockAlone = wordPixels("IMAGE_MINIGAME_TRAP_STATUE_2", rock);
    ASSERT_FALSE(rockAlone.empty());
    const struct {
        int mX;
        int mY;
    } cells[] = {{1, 4}, {0, 3}, {1, 2}};
    for (const auto& cell : cells) {
        ASSERT_TRUE(WalkTo(*game, cell.mX, cell.mY)) << cell.mX << "/" << cell.mY;
        MoveTo(5.0f, 5.0f);
        RunFor(0.1f);
        EXPECT_EQ(0, changed(wordPixels("IMAGE_MINIGAME_TRAP_STATUE_2", rock), rockAlone))
            << "of the rock's word points covered with her on " << cell.mX << "/" << cell.mY;
    }
}

// Her four arrows stand alike around her, each drawn inside its own click area (the game's 60 x 64 about the
// arrow's place, turned with it) and inside no other; the areas keep clear of each other. A click on what is drawn
// of an arrow moves her its way.
TEST_F(TrapDisplayTest, HerFourArrowsStandAlikeEachOnItsOwnClickArea)
{
    auto game = Open("TestPush");
    RunFor(0.6f);
    MoveTo(5.0f, 5.0f);
    RunFor(0.1f);
    const float areaWidth = 60.0f;
    const float areaHeight = 64.0f;
    const float turns[4] = {0.0f, 180.0f, 90.0f, -90.0f};
    const std::vector<std::shared_ptr<ButtonEx>> buttons = game->GetArrowButtons();
    ASSERT_EQ(4u, buttons.size());
    const auto widgetAt = [&](const MivoVector2& at) {
        return App().GetWidgetManager()->GetWidgetAt(static_cast<int>(std::floor(at.x)),
                                                     static_cast<int>(std::floor(at.y)), nullptr, nullptr);
    };
    const MivoVector2 her = game->CellScreenPosition(game->GetBoard().GetHeroX(), game->GetBoard().GetHeroY());
    Image* arrow = GetGlobalResourceManager()->GetImage("IMAGE_MINIGAME_TRAP_ARROW");
    ASSERT_NE(arrow, nullptr);
    int columns = 0;
    int rows = 0;
    ASSERT_TRUE(arrow->GetLoadedSize(columns, rows));
    std::vector<uint32_t> pixels(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    ASSERT_TRUE(arrow->GetBits(pixels.data(), columns * rows * 4));
    // What is drawn of each arrow (its opaque points, on screen) and the point of it nearest its middle.
    std::vector<MivoVector2> drawnMiddles;
    std::vector<float> reaches;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("arrow " + std::to_string(k));
        Widget* own = buttons[static_cast<size_t>(k - 1)].get();
        const MivoTransform2D drawn = WorldOf(*game, "_root.Arrows." + std::to_string(k) + ".Arrow");
        const MivoVector2 middle = drawn.GetTranslation();
        reaches.push_back(std::hypot(middle.x - her.x, middle.y - her.y));
        int outside = 0;
        float nearest = 1e9f;
        MivoVector2 chosen = middle;
        for (int v = 0; v < rows; ++v)
            for (int u = 0; u < columns; ++u) {
                if ((pixels[static_cast<size_t>(v) * static_cast<size_t>(columns) + static_cast<size_t>(u)] >> 24) < 250)
                    continue;
                const MivoVector2 at = drawn.TransformPoint(MivoVector2(u + 0.5f - columns * 0.5f, v + 0.5f - rows * 0.5f));
                outside += widgetAt(at) != own ? 1 : 0;
                const float off = std::hypot(at.x - middle.x, at.y - middle.y);
                if (off < nearest) {
                    nearest = off;
                    chosen = at;
                }
            }
        EXPECT_EQ(0, outside) << "of the arrow's drawn points take no click of its own";
        // Drawn pointing away from her, as its glow turns.
        EXPECT_GT(GlowShown(DrawFrameNow(), MivoTransform2D::MakeTranslation(middle.x, middle.y), turns[k - 1],
                            "IMAGE_MINIGAME_TRAP_ARROW"),
                  0.95f)
            << "the arrow is not seen turned by " << turns[k - 1];
        drawnMiddles.push_back(chosen);
        // Every inner point of its area, a pixel in from the edges, is its own.
        const MivoTransform2D area = MivoTransform2D::MakeRotationDegrees(turns[k - 1]) *
                                     WorldOf(*game, "_root.Arrows." + std::to_string(k));
        int taken = 0;
        for (float y = -areaHeight / 2 + 1.5f; y < areaHeight / 2 - 1; y += 1.0f)
            for (float x = -areaWidth / 2 + 1.5f; x < areaWidth / 2 - 1; x += 1.0f)
                taken += widgetAt(area.TransformPoint(MivoVector2(x, y))) != own ? 1 : 0;
        EXPECT_EQ(0, taken) << "of its click area's points go to another";
    }
    for (size_t k = 1; k < reaches.size(); ++k)
        EXPECT_NEAR(reaches[0], reaches[k], 0.5f) << "arrow " << k + 1 << " stands apart from the up arrow";
    // Up and back, left and back, right and back, then down onto the rock below her, pushing it.
    const struct {
        int mArrow;
        int mDx;
        int mDy;
    } clicks[] = {{TRAP_UP, 0, -1}, {TRAP_DOWN, 0, 1}, {TRAP_LEFT, -1, 0}, {TRAP_RIGHT, 1, 0},
                  {TRAP_RIGHT, 1, 0}, {TRAP_LEFT, -1, 0}, {TRAP_DOWN, 0, 1}};
    for (const auto& click : clicks) {
        const int x = game->GetBoard().GetHeroX();
        const int y = game->GetBoard().GetHeroY();
        // The arrows move with her: the drawn point is taken where she stands now.
        const MivoVector2 offset = drawnMiddles[static_cast<size_t>(click.mArrow)] - her;
        const MivoVector2 now = game->CellScreenPosition(x, y);
        Click(now.x + offset.x, now.y + offset.y);
        RunFor(0.8f);
        EXPECT_EQ(x + click.mDx, game->GetBoard().GetHeroX()) << "arrow " << click.mArrow + 1;
        EXPECT_EQ(y + click.mDy, game->GetBoard().GetHeroY()) << "arrow " << click.mArrow + 1;
    }
}

// The trap's rules take two pages. The button that turns them is a bare hit area below the page, so each page
// draws a tab there saying where it turns; a click on the tab turns the page and leaves the rules open.
TEST_F(TrapDisplayTest, TheRulesTurnToTheirSecondPageByTheTabDrawnBelowThePage)
{
    auto game = Open("TestPush");
    RunFor(2.5f);
    const std::shared_ptr<TMenuWidget> menu = game->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickButton(menu->GetQuestionButton()));
    RunFor(0.6f);
    const std::shared_ptr<cQuestionScreen> screen = menu->GetQuestionScreen();
    ASSERT_TRUE(screen != nullptr && screen->IsShown());
    ASSERT_EQ(screen->GetPage(), 0);
    const char* const tabs[] = {"IMAGE_GUI_QUESTION_NEXT", "IMAGE_GUI_QUESTION_FIRST"};
    for (int turn = 0; turn < 2; ++turn) {
        const int page = screen->GetPage();
        const TPoint<int> at = screen->GetPageButton()->GetAbsPos();
        const int middleX = at.mX + screen->GetPageButton()->mWidth / 2;
        const int middleY = at.mY + screen->GetPageButton()->mHeight / 2;
        const SeenFrame frame = DrawFrameNow();
        EXPECT_TRUE(Pictures().ShowsImageAt(tabs[page], frame, middleX, middleY, at.mX, at.mY))
            << "page " << page << " shows no tab where its page button lies";
        const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(tabs[page]);
        const auto seen = std::count_if(words.begin(), words.end(), [&](const WidgetPictures::WordPoint& point) {
            return frame.At(at.mX + point.mX, at.mY + point.mY) == point.mInk;
        });
        EXPECT_FALSE(words.empty());
        EXPECT_GE(seen * 10, static_cast<long>(words.size()) * 9) << "the tab's words on page " << page;
        // The timer bar below the board still reads beside the tab.
        const std::vector<WidgetPictures::WordPoint> bar = Pictures().ImageWordPoints("IMAGE_GUI_PROGRESS");
        // Its top-left corner, where the HUD's scene lays it.
        const TPoint<int> barAt(312, 630);
        EXPECT_FALSE(bar.empty());
        EXPECT_EQ(std::count_if(bar.begin(), bar.end(), [&](const WidgetPictures::WordPoint& point) {
                      return frame.At(barAt.mX + point.mX, barAt.mY + point.mY) != point.mInk;
                  }), 0) << "of the timer bar's words hidden on page " << page;
        Click(static_cast<float>(middleX), static_cast<float>(middleY));
        RunFor(0.1f);
        EXPECT_EQ(screen->GetPage(), 1 - page);
        EXPECT_TRUE(screen->IsShown()) << "the tab turns the page and does not close the rules";
    }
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
