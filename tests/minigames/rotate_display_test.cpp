// The rotate minigame in the game's OpenGL frame under X: location H's first stage, 5 x 6 cells of 84 units
// scaled to a field 420 high with the cover gone; the first piece of the way in the oil colour once a turn joins
// it to the entry while a piece off the way stays white; a click anywhere on a piece of any level, scaled down
// or not, turns that piece alone; the tutorial's first message over the board; the spout's words in sight over the
// oil of a won stage; and the lesson's pointers on what their words name, clear of those words.
#include "support/GameFixture.h"

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/RotateTexts.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "support/RotateDriver.h"
#include "support/WidgetPictures.h"
#include "widgets/ButtonEx.h"
#include "tools/qm-data/Rotate.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Rotate = DataGen::RotateLayout;

class RotateDisplayTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    bool UseOpenGl() const override { return true; }

    std::shared_ptr<TRotateGame> Open(bool tutorialDone)
    {
        if (tutorialDone)
            ProfileAddCompletedGame(TRotateGame::kClassName);
        auto game = std::make_shared<TRotateGame>(&App(), DataGen::kRotateSceneH);
        Show(game);
        WaitForLoading();
        return game;
    }

    ::testing::AssertionResult Near(int x, int y, uint32_t argb, int tolerance = 10)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return ::testing::AssertionFailure() << "no frame";
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((*pixel >> shift) & 0xFF);
            const int want = static_cast<int>((argb >> shift) & 0xFF);
            if (std::abs(got - want) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << *pixel
                                                     << ", not near " << argb;
        }
        return ::testing::AssertionSuccess();
    }

    // A piece is drawn in its own colours, or all in the oil's once the oil runs through it.
    static uint32_t InOil(uint32_t argb)
    {
        const uint32_t oil[3] = {PipeTile::kOilBlue, PipeTile::kOilGreen, PipeTile::kOilRed};
        uint32_t out = argb & 0xFF000000u;
        for (int i = 0; i < 3; ++i)
            out |= (((argb >> (8 * i)) & 0xFFu) * oil[i] / 255u) << (8 * i);
        return out;
    }
    bool ShowsGround(int x, int y) { return Near(x, y, Rotate::kCellColour) || Near(x, y, InOil(Rotate::kCellColour)); }
    bool ShowsPipe(int x, int y) { return Near(x, y, Rotate::kPipeColour) || Near(x, y, InOil(Rotate::kPipeColour)); }

    // Where a clip's picture is drawn, centred on the clip at its scale.
    TRect<float> PictureOf(TRotateGame& game, const std::string& path)
    {
        const std::shared_ptr<ClipBase> clip = game.GetOwnScene()->GetClip(path);
        const auto picture = clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
        if (!picture)
            return {};
        const MivoTransform2D world = clip->GetTransform()->GetWorldTransform();
        const float width = static_cast<float>(picture->GetWidth()) * std::fabs(world.GetScale().x);
        const float height = static_cast<float>(picture->GetHeight()) * std::fabs(world.GetScale().y);
        return TRect<float>(world.GetTranslation().x - width * 0.5f, world.GetTranslation().y - height * 0.5f, width,
                            height);
    }

    // The screen point of a place in a cell, given in the cell picture's own units from its top left corner.
    static void CellPoint(const TRotateGame& game, int column, int row, float u, float v, int& x, int& y)
    {
        const float s = game.GetFieldScale();
        const float left = Rotate::kCentreX + (game.GetOriginX() + column * game.GetCellWidth() - 42.0f) * s;
        const float top = Rotate::kCentreY + (game.GetOriginY() + row * game.GetCellHeight() - 42.0f) * s;
        x = static_cast<int>(left + u * s);
        y = static_cast<int>(top + v * s);
    }
};

TEST_F(RotateDisplayTest, TheFieldIs420HighAndTheJoinedPieceTakesTheOilColour)
{
    ASSERT_TRUE(UseProfile(1));
    std::srand(3);
    SeedRand(3);
    auto game = Open(true);
    RunFor(1.0f);
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover is gone";

    // 5 x 6 cells of 84: origin (-168, -210), scaled by 420 / 504.
    ASSERT_EQ(game->GetWidth(), 5);
    ASSERT_EQ(game->GetHeight(), 6);
    EXPECT_EQ(game->GetCellWidth(), Rotate::kCellSize);
    EXPECT_EQ(game->GetOriginX(), -168);
    EXPECT_EQ(game->GetOriginY(), -210);
    EXPECT_FLOAT_EQ(game->GetFieldScale(), 420.0f / 504.0f);

    // A spot of every cell that neither pipe, wheel nor label covers in any turn shows the cell's picture, from
    // the top row to the bottom one: the field is 420 high.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) {
            int x = 0;
            int y = 0;
            CellPoint(*game, c, r, 16.0f, 26.0f, x, y);
            EXPECT_TRUE(ShowsGround(x, y)) << c << ", " << r;
        }
    int x = 0;
    int y = 0;
    CellPoint(*game, 0, 5, 16.0f, 80.0f, x, y);
    EXPECT_TRUE(ShowsGround(x, y)) << "the bottom row's lower edge";
    EXPECT_NEAR(y, Rotate::kCentreY + 210, 8);
    EXPECT_FALSE(ShowsGround(x, Rotate::kCentreY + 216)) << "below the field";

    // Every piece is drawn open where the puzzle has it open: the middle of each side of the cell shows the pipe
    // (white or oil) exactly there, and the ground where it is closed.
    auto expectDrawnAsOpen = [&](const char* when) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c) {
                const PipeTile& piece = game->GetGrid().TileAt(c, r);
                const float u[4] = {42.0f, 78.0f, 42.0f, 6.0f};
                const float v[4] = {6.0f, 42.0f, 78.0f, 42.0f};
                for (int d = 0; d < 4; ++d) {
                    int px = 0;
                    int py = 0;
                    CellPoint(*game, c, r, u[d], v[d], px, py);
                    EXPECT_EQ(ShowsPipe(px, py), piece.HasOpening(d))
                        << when << ": " << c << ", " << r << " side " << d;
                    EXPECT_NE(ShowsGround(px, py), piece.HasOpening(d))
                        << when << ": " << c << ", " << r << " side " << d;
                }
            }
    };
    expectDrawnAsOpen("scrambled");

    // The first cell of the way, turned until it opens towards the entry.
    const std::vector<sRotatePathCell> path = RotatePathOf(*game);
    ASSERT_FALSE(path.empty());
    const sRotatePathCell first = path.front();
    const PipeTile& tile = game->GetGrid().TileAt(first.mColumn, first.mRow);
    const int id = TRotateGame::kFirstButtonId + first.mRow * game->GetWidth() + first.mColumn;
    // At least one turn: a piece that starts joined is first turned away.
    for (int turns = 0; turns < 8 && (turns == 0 || !tile.HasOpening(first.mIn)); ++turns) {
        ASSERT_TRUE(ClickWidget(id));
        RunFor(0.3f);
    }
    ASSERT_TRUE(tile.HasOpening(first.mIn));
    RunFor(0.2f);
    CellPoint(*game, first.mColumn, first.mRow, 42.0f, 42.0f, x, y);
    EXPECT_TRUE(Near(x, y, 0xFFB4E632u, 6)) << "oil (180, 230, 50)";
    expectDrawnAsOpen("turned");

    // A piece that the oil does not reach stays white.
    bool checked = false;
    for (int r = 0; r < 6 && !checked; ++r)
        for (int c = 0; c < 5 && !checked; ++c) {
            const auto tube = game->GetOwnScene()->GetContentAs<TImageExRenderable>(
                StrFormat("_root.Rotate.Pipes.Pipe[%d][%d].tubeIm", r, c));
            if (!tube || tube->GetFinalColor().mGreen != 255 || tube->GetFinalColor().mBlue != 255)
                continue;
            CellPoint(*game, c, r, 42.0f, 42.0f, x, y);
            EXPECT_TRUE(Near(x, y, 0xFFFFFFFFu, 6)) << c << ", " << r;
            checked = true;
        }
    EXPECT_TRUE(checked) << "some piece is off the oil's way";
}

// Every piece of every generated level, at its cells' size or scaled down (H's first stage), turns
// when it is clicked anywhere its cell is drawn, near its corners and edges as in its middle, and no other turns.
TEST_F(RotateDisplayTest, AClickAnywhereOnAPieceTurnsThatPieceAndNoOther)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(TRotateGame::kClassName);
    struct Level {
        const char* mScene;
        int mStages;
    };
    const Level levels[] = {{DataGen::kRotateSceneH, 3}, {DataGen::kRotateSceneI, 2}, {DataGen::kRotateSceneL, 3}};
    // In the cell picture's own units: its corners and the middles of its sides, 4 units inside.
    const float u[] = {4.0f, 80.0f, 4.0f, 80.0f, 42.0f, 80.0f, 42.0f, 4.0f};
    const float v[] = {4.0f, 4.0f, 80.0f, 80.0f, 4.0f, 42.0f, 80.0f, 42.0f};
    bool sawScaledDown = false;
    for (const Level& level : levels)
        for (int stage = 0; stage < level.mStages; ++stage) {
            SCOPED_TRACE(std::string(level.mScene) + " stage " + std::to_string(stage));
            GetCurrentProfile()->SetInt(std::string(level.mScene) + TRotateGame::kClassName, stage);
            std::srand(5);
            SeedRand(5);
            auto game = std::make_shared<TRotateGame>(&App(), level.mScene);
            Show(game);
            WaitForLoading();
            ASSERT_TRUE(WaitUntil([&] { return game->GetBuildCount() > 0 && game->GetWidth() > 0; }));
            RunFor(1.0f);
            ASSERT_EQ(game->GetStage(), stage);
            sawScaledDown = sawScaledDown || game->GetFieldScale() < 0.99f;
            const int width = game->GetWidth();
            const int height = game->GetHeight();
            // Each piece's turns so far; a turn is a quarter of its openings' way round.
            auto openings = [&] {
                std::vector<int> state;
                for (int r = 0; r < height; ++r)
                    for (int c = 0; c < width; ++c) {
                        const PipeTile& tile = game->GetGrid().TileAt(c, r);
                        state.push_back(tile.mOpeningA * 4 + tile.mOpeningB);
                    }
                return state;
            };
            // Each round clicks one place on every piece; a piece takes no click while it turns.
            for (size_t k = 0; k < std::size(u) && game->GetStage() == stage; ++k) {
                for (int r = 0; r < height; ++r)
                    for (int c = 0; c < width; ++c) {
                        if (game->GetStage() != stage)
                            break; // a turn joined the way by chance: the stage is won
                        int x = 0;
                        int y = 0;
                        CellPoint(*game, c, r, u[k], v[k], x, y);
                        std::vector<int> expected = openings();
                        PipeTile& target = game->GetGrid().TileAt(c, r);
                        PipeTile turned = target;
                        turned.Rotate();
                        expected[static_cast<size_t>(r * width + c)] = turned.mOpeningA * 4 + turned.mOpeningB;
                        Click(static_cast<float>(x), static_cast<float>(y));
                        EXPECT_EQ(openings(), expected)
                            << "piece " << c << ", " << r << " clicked at (" << x << ", " << y << ")";
                    }
                RunFor(TRotateGame::kTurnTime + 0.05f);
            }
            // Left by the HUD's exit, as a player leaves.
            ASSERT_NE(game->GetMenu(), nullptr);
            ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
            ASSERT_TRUE(WaitUntil([&] { return App().GetTopScreen() != game; }));
        }
    EXPECT_TRUE(sawScaledDown) << "some level draws its pieces smaller than their cells";
}

TEST_F(RotateDisplayTest, TheTutorialsFirstMessageIsDrawnOverTheBoard)
{
    ASSERT_TRUE(UseProfile(1));
    auto game = Open(false);
    // Built on the first update; the message comes 0.1 s later and fades in.
    for (int i = 0; i < 100 && game->GetBuildCount() == 0; ++i)
        Step();
    Step();
    int cx = 0;
    int cy = 0;
    CellPoint(*game, 1, 1, 16.0f, 26.0f, cx, cy);
    ASSERT_TRUE(ShowsGround(cx, cy)) << "the board is drawn before the message";
    EXPECT_EQ(game->GetTutorialStep(), 0);
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> before = FramePixels(width, height);
    RunFor(1.5f);
    EXPECT_EQ(game->GetTutorialStep(), 1);
    EXPECT_TRUE(game->IsPanelShown());
    int w = 0;
    int h = 0;
    const std::vector<uint32_t> after = FramePixels(w, h);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(after.empty());
    // Pixels of the board that the message covers: inside the grid's rows and columns.
    int covered = 0;
    for (int y = Rotate::kCentreY - 200; y < Rotate::kCentreY + 200; ++y)
        for (int x = Rotate::kCentreX - 270; x < Rotate::kCentreX + 270; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (i < after.size() && before[i] != after[i])
                ++covered;
        }
    EXPECT_GT(covered, 2000) << "the message over the grid";
}


// A stage won: the oil stands in the spout's lower half, and the spout still reads "Spout" above it.
TEST_F(RotateDisplayTest, TheSpoutsWordsStayInSightOverTheOilOnceAStageIsWon)
{
    ASSERT_TRUE(UseProfile(1));
    auto game = Open(true);
    ASSERT_TRUE(WaitUntil([&] { return game->GetBuildCount() > 0; }));
    RunFor(1.0f);
    ASSERT_TRUE(SolveRotateStage(*game, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
    ASSERT_EQ(game->GetStage(), 1);
    RunFor(1.0f);
    const std::shared_ptr<ClipBase> oil = game->GetOwnScene()->GetClip("_root.Rotate.Oil");
    ASSERT_TRUE(oil && oil->IsVisible()) << "the oil stands at the spout";
    const TRect<float> spout = PictureOf(*game, "_root.Rotate.Spout");
    ASSERT_GT(spout.mWidth, 0.0f);
    const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints("IMAGE_ROTATE_SPOUT");
    ASSERT_FALSE(words.empty()) << "the spout carries words";
    Step();
    int hidden = 0;
    for (const WidgetPictures::WordPoint& point : words) {
        const int x = static_cast<int>(spout.mX) + point.mX;
        const int y = static_cast<int>(spout.mY) + point.mY;
        bool seen = false;
        for (int dy = -1; dy <= 1 && !seen; ++dy)
            for (int dx = -1; dx <= 1 && !seen; ++dx)
                seen = Near(x + dx, y + dy, point.mInk, 40);
        hidden += seen ? 0 : 1;
    }
    EXPECT_LE(hidden, 6) << hidden << " of the " << words.size() << " points of the spout's words are hidden";
}

// Each scene's stages won by clicks, as a player plays them through.
class RotateStagesWonTest : public RotateDisplayTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::shared_ptr<TRotateGame> OpenBoard()
    {
        if (!UseProfile(1))
            return nullptr;
        ProfileAddCompletedGame(TRotateGame::kClassName);
        auto game = std::make_shared<TRotateGame>(&App(), GetParam());
        if (std::string(GetParam()) == DataGen::kRotateSceneA)
            game->SetSingleStage();
        Show(game);
        return WaitForLoading() ? game : nullptr;
    }

    // Wins every stage; after each win, once its oil has reached the outlet, calls back with the stage's number.
    void PlayThrough(TRotateGame& game, const std::function<void(int)>& afterWin)
    {
        for (int stage = 0;; ++stage) {
            SCOPED_TRACE("stage " + std::to_string(stage + 1));
            ASSERT_TRUE(WaitUntil([&] { return game.GetBuildCount() > stage; }));
            RunFor(1.0f);
            ASSERT_TRUE(
                SolveRotateStage(game, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
            // The outlet's oil shows from 1.15 s on; the next stage comes at 3.1 s.
            RunFor(1.4f);
            afterWin(stage);
            // After the last stage the board stays until 3.0 s; otherwise the next is built at 3.1 s.
            if (game.IsAllDone() || game.IsSingleStage())
                break;
            ASSERT_TRUE(WaitUntil([&] { return game.GetBuildCount() > stage + 1; }));
        }
    }

    // Points of the picture's words not seen where the clip draws it (turned by nothing, scaled as drawn).
    int HiddenWords(TRotateGame& game, const std::string& clip, const std::string& imageId, int imageWidth)
    {
        const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(imageId);
        const TRect<float> picture = PictureOf(game, clip);
        const float scale = picture.mWidth / static_cast<float>(imageWidth);
        int hidden = 0;
        for (const WidgetPictures::WordPoint& point : words) {
            const int x = static_cast<int>(picture.mX + static_cast<float>(point.mX) * scale);
            const int y = static_cast<int>(picture.mY + static_cast<float>(point.mY) * scale);
            bool seen = false;
            for (int dy = -1; dy <= 1 && !seen; ++dy)
                for (int dx = -1; dx <= 1 && !seen; ++dx)
                    seen = Near(x + dx, y + dy, point.mInk, 40);
            hidden += seen ? 0 : 1;
        }
        return hidden;
    }
};

// The oil the outlet shows keeps its word in sight, whichever column the way leaves by (under the rightmost the
// HUD's torch stood over it).
TEST_P(RotateStagesWonTest, TheOutletsOilShowsItsWordOnceEachStageIsWon)
{
    const std::shared_ptr<TRotateGame> game = OpenBoard();
    ASSERT_NE(game, nullptr);
    const size_t words = Pictures().ImageWordPoints("IMAGE_ROTATE_OIL").size();
    ASSERT_GT(words, 0u) << "the oil carries words";
    PlayThrough(*game, [&](int) {
        const std::shared_ptr<ClipBase> oil = game->GetOwnScene()->GetClip("_root.Rotate.Out.Oil");
        ASSERT_TRUE(oil && oil->IsVisible()) << "the oil stands at the outlet";
        Step();
        const int hidden = HiddenWords(*game, "_root.Rotate.Out.Oil", "IMAGE_ROTATE_OIL", 40);
        EXPECT_LE(hidden * 20, static_cast<int>(words))
            << hidden << " of the " << words << " points of the outlet oil's words are hidden";
    });
}

// The rusty hinges a new board shows count the stages it plays: a board of two stages shows no third waiting hinge
// that its end leaves rusty.
TEST_P(RotateStagesWonTest, TheRustyHingesCountTheStagesToPlay)
{
    const std::shared_ptr<TRotateGame> game = OpenBoard();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return game->GetBuildCount() > 0; }));
    RunFor(1.0f);
    Step();
    // A hinge not yet mended does not read "Hinge" (a mended one's words show, under the glow of the next).
    const int words = static_cast<int>(Pictures().ImageWordPoints("IMAGE_ROTATE_HINGE").size());
    ASSERT_GT(words, 0);
    int rusty = 0;
    for (int k = 1; k <= 3; ++k) {
        const std::string clip = "_root.Rotate.Hinges.Hinge" + std::to_string(k);
        if (game->GetOwnScene()->GetClip(clip))
            rusty += HiddenWords(*game, clip, "IMAGE_ROTATE_HINGE", 60) * 2 > words ? 1 : 0;
    }
    EXPECT_EQ(rusty, game->IsSingleStage() ? 1 : game->GetStageCount())
        << "rusty hinges on a board of " << game->GetStageCount() << " stages";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RotateStagesWonTest,
                         ::testing::Values(DataGen::kRotateSceneA, DataGen::kRotateSceneH, DataGen::kRotateSceneI,
                                           DataGen::kRotateSceneL),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(1, "AHIL"[info.index]);
                         });

// A new player's lesson, clicked through: the pointers that come with its words on "Mix anew" and on the next
// rusty hinge end on those pictures, as far as they bob either way, not beside them.
class RotateLessonPointerTest : public RotateDisplayTest, public ::testing::WithParamInterface<const char*> {
protected:
    void ExpectPointerEndsOn(TRotateGame& game, const TRect<float>& picture, const char* what)
    {
        const std::shared_ptr<HintArrow> arrow = game.GetPointArrow();
        ASSERT_TRUE(arrow && arrow->GetHint()->IsActive()) << "a pointer comes with the words on " << what;
        ASSERT_GT(picture.mWidth, 0.0f) << what << " is drawn";
        for (float bob : {-1.0f, 1.0f}) {
            float x = 0.0f;
            float y = 0.0f;
            ASSERT_TRUE(arrow->GetArrowTip(bob, x, y));
            EXPECT_TRUE(x > picture.mX && x < picture.mX + picture.mWidth && y > picture.mY &&
                        y < picture.mY + picture.mHeight)
                << "the pointer ends at (" << x << ", " << y << "), " << what << " is drawn at (" << picture.mX
                << ", " << picture.mY << ") " << picture.mWidth << " x " << picture.mHeight;
        }
    }

    // Sends the lesson's words away by a click on them.
    void ClickWords(TRotateGame& game)
    {
        TRect<float> box;
        if (game.GetHintHint() && game.GetHintHint()->IsShowing() &&
            game.GetHintHint()->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight))
            Click(box.mX + box.mWidth * 0.5f, box.mY + box.mHeight * 0.5f);
        else
            Click(512.0f, 384.0f);
    }
};

TEST_P(RotateLessonPointerTest, ThePointersWithTheWordsEndOnMixAnewAndOnTheNextRustyHinge)
{
    ASSERT_TRUE(UseProfile(1));
    std::srand(7);
    SeedRand(7);
    auto game = std::make_shared<TRotateGame>(&App(), GetParam());
    if (std::string(GetParam()) == DataGen::kRotateSceneA)
        game->SetSingleStage();
    Show(game);
    ASSERT_TRUE(WaitForLoading());
    ASSERT_TRUE(WaitUntil([&] { return game->GetTutorialStep() == 1 && game->IsPanelShown(); }));
    RunFor(1.0f);
    Click(512.0f, 384.0f);
    ASSERT_TRUE(WaitUntil([&] { return game->GetTutorialStep() == 2 && game->GetZoomObject() != nullptr; }));
    RunFor(1.0f);
    // The pipe the lesson waits for, clicked where it is drawn.
    int x = 0;
    int y = 0;
    CellPoint(*game, 0, 0, 42.0f, 42.0f, x, y);
    Click(static_cast<float>(x), static_cast<float>(y));
    ASSERT_TRUE(WaitUntil([&] { return game->GetTutorialStep() == 4; }));
    RunFor(1.0f);
    ExpectPointerEndsOn(*game, PictureOf(*game, "_root.ResetArea.Img"), "Mix anew");
    // Its words name the button by the words drawn on it.
    ASSERT_TRUE(game->GetHintHint() && game->GetHintHint()->IsShowing());
    EXPECT_NE(game->GetHintHint()->GetWideText().find(L"\"Mix anew\""), std::wstring::npos)
        << "the lesson names the button otherwise than its words: "
        << WStringToUTF8(game->GetHintHint()->GetWideText());
    ClickWords(*game);
    ASSERT_TRUE(WaitUntil([&] { return game->GetTutorialStep() == 6; }));
    RunFor(1.0f);
    // The rusty hinge's picture turns: it stands where the freed one will.
    ExpectPointerEndsOn(*game, PictureOf(*game, "_root.Rotate.Hinges.Hinge2"), "the rusty hinge");
    ClickWords(*game);
    ASSERT_TRUE(WaitUntil([&] { return game->GetTutorialStep() == 7; }));
    RunFor(1.0f);
    // The pointer at the "How to play" button and the words about it: neither covers the other.
    const std::shared_ptr<HintArrow> pointer = game->GetObjectArrow();
    ASSERT_TRUE(pointer && pointer->GetHint()->IsShowing()) << "a pointer at the How to play button";
    TRect<float> box;
    ASSERT_TRUE(game->GetHintHint() && game->GetHintHint()->IsShowing() &&
                game->GetHintHint()->GetDrawnBox(box.mX, box.mY, box.mWidth, box.mHeight));
    EXPECT_EQ(game->GetHintHint()->GetText(), RotateTexts::kRotateHint6.mId);
    for (const TRect<float>& area : pointer->GetDrawnAreas())
        EXPECT_FALSE(area.Intersects(box)) << "the pointer at (" << area.mX << ", " << area.mY << ") "
                                           << area.mWidth << " x " << area.mHeight << " over the words at ("
                                           << box.mX << ", " << box.mY << ") " << box.mWidth << " x "
                                           << box.mHeight;
    const std::shared_ptr<ButtonEx> question = game->GetMenu() ? game->GetMenu()->GetQuestionButton() : nullptr;
    ASSERT_NE(question, nullptr);
    const TPoint<int> at = question->GetAbsPos();
    EXPECT_TRUE(pointer->GetTargetX() >= at.mX && pointer->GetTargetX() < at.mX + question->mWidth &&
                pointer->GetTargetY() >= at.mY && pointer->GetTargetY() < at.mY + question->mHeight)
        << "the pointer points at the How to play button";
    // Its arrow, wherever it bobs, ends on the button and leaves the button's words in sight.
    float nearX = 0.0f, nearY = 0.0f;
    ASSERT_TRUE(pointer->GetArrowTip(1.0f, nearX, nearY));
    EXPECT_TRUE(nearX >= at.mX && nearX < at.mX + question->mWidth && nearY >= at.mY &&
                nearY < at.mY + question->mHeight)
        << "the arrow's point at (" << nearX << ", " << nearY << ") off the How to play button";
    const std::vector<WidgetPictures::WordPoint> words = Pictures().ImageWordPoints(question->mButtonImageId);
    ASSERT_FALSE(words.empty()) << "the How to play button carries words";
    const Image* arrowPicture = GetGlobalResourceManager()->GetImage("IMAGE_ARROW");
    ASSERT_NE(arrowPicture, nullptr);
    float nx = pointer->GetTargetX() - pointer->GetFrameX();
    float ny = pointer->GetTargetY() - pointer->GetFrameY();
    const float length = std::hypot(nx, ny);
    ASSERT_GT(length, 0.0f);
    nx /= length;
    ny /= length;
    int covered = 0;
    for (const float bob : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        float tipX = 0.0f, tipY = 0.0f;
        ASSERT_TRUE(pointer->GetArrowTip(bob, tipX, tipY));
        for (const WidgetPictures::WordPoint& point : words) {
            // The word's point in the arrow picture's own units: rows down from its point, columns across.
            const float dx = static_cast<float>(at.mX + point.mX) + 0.5f - tipX;
            const float dy = static_cast<float>(at.mY + point.mY) + 0.5f - tipY;
            const float row = -(dx * nx + dy * ny);
            const float column = arrowPicture->GetWidth() * 0.5f - dx * ny + dy * nx;
            if (row >= 0.0f && Pictures().ImageOpaqueAt("IMAGE_ARROW", static_cast<int>(std::floor(column)),
                                                        static_cast<int>(std::floor(row))))
                ++covered;
        }
    }
    EXPECT_EQ(covered, 0) << "the arrow lies over the How to play button's words at " << covered << " points";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RotateLessonPointerTest,
                         ::testing::Values(DataGen::kRotateSceneA, DataGen::kRotateSceneH, DataGen::kRotateSceneI,
                                           DataGen::kRotateSceneL),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(1, std::string(info.param)[16]);
                         });

} // namespace
} // namespace Mivo
