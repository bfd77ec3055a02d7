// A new player's first boards in the game's OpenGL frame under X, in the window a player gets (full screen on a
// 1280 x 1024 screen): each board's lesson points at one of its pieces, and a click where that piece is drawn
// moves it; the sliders' hint, once spent, leaves its sparkles over the block it names.
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// A piece of a board: where its picture is drawn and the widget that should take a click there.
struct sPiece {
    MivoVector2 mAt;
    Widget* mWidget;
    std::string mName;
};

struct sBoardCase {
    const char* mName;
    // The board as its location makes it.
    std::function<std::shared_ptr<TMinigameBase>(MivoAppBase*)> mMake;
    std::function<std::vector<sPiece>(TMinigameBase&)> mPieces;
    // What a player can see of the board; a click on a piece changes it.
    std::function<std::string(TMinigameBase&)> mState;
};

void PrintTo(const sBoardCase& c, std::ostream* out) { *out << c.mName; }

// ---- F's riddle: the teeth of the word after its given first letter, each picture over its tooth's click area.

std::vector<sPiece> RiddlePieces(TMinigameBase& base)
{
    auto& game = dynamic_cast<TRiddleGame&>(base);
    std::vector<sPiece> pieces;
    for (int p = 1; p < game.GetAnswerLength(); ++p) {
        const size_t slot = static_cast<size_t>(game.GetFirstSlot() + p);
        // The tooth's picture is centred on its clip.
        const std::shared_ptr<ClipBase> tooth = game.GetOwnScene()->GetClip("_root.Teeth.t" + std::to_string(slot + 1));
        if (tooth && slot < game.GetToothButtons().size())
            pieces.push_back({tooth->GetTranslationAbsolute(), game.GetToothButtons()[slot].get(),
                              "tooth " + std::to_string(p)});
    }
    return pieces;
}

std::string RiddleState(TMinigameBase& base)
{
    auto& game = dynamic_cast<TRiddleGame&>(base);
    std::wstring shown;
    for (int p = 0; p < game.GetAnswerLength(); ++p)
        shown += game.GetLetters()[0][static_cast<size_t>(p)];
    return std::string(shown.begin(), shown.end());
}

// ---- the temple gate's sliders in B: the two arrows of every block, where their pictures stand.

std::vector<sPiece> SlidersPieces(TMinigameBase& base)
{
    auto& game = dynamic_cast<SlidersMinigame&>(base);
    std::vector<sPiece> pieces;
    if (!game.GetBoard())
        return pieces;
    const auto& blocks = game.GetBoard()->GetBlocks();
    for (size_t i = 0; i < blocks.size(); ++i)
        for (int which = 0; which < 2; ++which) {
            const std::shared_ptr<ClipBase> holder =
                blocks[i].clip ? blocks[i].clip->FindChild(which == 1 ? "Button2Transform" : "Button1Transform")
                               : nullptr;
            if (holder && blocks[i].buttons[which])
                pieces.push_back({holder->GetTranslationAbsolute(), blocks[i].buttons[which].get(),
                                  "block " + std::to_string(i) + (which == 1 ? " forward" : " back")});
        }
    return pieces;
}

std::string SlidersState(TMinigameBase& base)
{
    auto& game = dynamic_cast<SlidersMinigame&>(base);
    std::ostringstream out;
    if (game.GetBoard())
        for (const auto& block : game.GetBoard()->GetBlocks())
            out << block.row << "," << block.col << " ";
    return out.str();
}

// ---- H's order game: the eight icicles.

std::vector<sPiece> OrderPieces(TMinigameBase& base)
{
    auto& game = dynamic_cast<TH1OrderGame&>(base);
    std::vector<sPiece> pieces;
    for (int i = 0; i < 8; ++i) {
        const std::shared_ptr<ClipBase> picture =
            game.GetOwnScene()->GetClip("_root.Stal" + std::to_string(i + 1) + "Img");
        const std::shared_ptr<ActiveObject>& icicle = game.GetIcicle(i);
        if (picture && icicle && icicle->GetButton())
            pieces.push_back({picture->GetTranslationAbsolute(), icicle->GetButton().get(),
                              "icicle " + std::to_string(i + 1)});
    }
    return pieces;
}

std::string OrderState(TMinigameBase& base)
{
    auto& game = dynamic_cast<TH1OrderGame&>(base);
    return std::string(game.IsStarted() ? "melody started" : "waiting") + (game.IsBusy() ? ", playing" : "");
}

// ---- L's pipes: every piece of the grid.

std::vector<sPiece> RotatePieces(TMinigameBase& base)
{
    auto& game = dynamic_cast<TRotateGame&>(base);
    std::vector<sPiece> pieces;
    for (int r = 0; r < game.GetHeight(); ++r)
        for (int c = 0; c < game.GetWidth(); ++c) {
            const PipeTile& tile = game.GetGrid().TileAt(c, r);
            const std::shared_ptr<ButtonWidget> button = game.GetTileButton(c, r);
            if (tile.mClip && button)
                pieces.push_back({tile.mClip->GetTranslationAbsolute(), button.get(),
                                  "pipe " + std::to_string(c) + "," + std::to_string(r)});
        }
    return pieces;
}

std::string RotateState(TMinigameBase& base)
{
    auto& game = dynamic_cast<TRotateGame&>(base);
    std::ostringstream out;
    for (int r = 0; r < game.GetHeight(); ++r)
        for (int c = 0; c < game.GetWidth(); ++c) {
            const PipeTile& tile = game.GetGrid().TileAt(c, r);
            out << static_cast<int>(tile.mOpeningA) << static_cast<int>(tile.mOpeningB) << " ";
        }
    return out.str();
}

const sBoardCase kBoards[] = {
    {"F riddle", [](MivoAppBase* app) { return LaunchedRiddle(app, true, "F"); },
     RiddlePieces, RiddleState},
    {"B sliders", [](MivoAppBase* app) { return std::make_shared<SlidersMinigame>(app, "Zero"); }, SlidersPieces,
     SlidersState},
    {"H order", [](MivoAppBase* app) { return std::make_shared<TH1OrderGame>(app); }, OrderPieces, OrderState},
    {"L pipes", [](MivoAppBase* app) { return std::make_shared<TRotateGame>(app, "properties/SceneL_Rotate.xml"); },
     RotatePieces, RotateState},
};

class BoardLessonsDisplayTest : public GameFixture, public ::testing::WithParamInterface<sBoardCase> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

    // The board pushed over the game as its location pushes it, built and its cover gone.
    std::shared_ptr<TMinigameBase> Open(const sBoardCase& board)
    {
        std::shared_ptr<TMinigameBase> game = board.mMake(&App());
        Show(game);
        EXPECT_TRUE(WaitForLoading());
        for (int i = 0; i < 300 && (!game->GetCover() || game->GetCover()->mVisible); ++i)
            RunFor(0.05f);
        RunFor(1.0f);
        return game;
    }

    // The widget a click at the point reaches.
    Widget* TopWidgetAt(const MivoVector2& at)
    {
        int localX = 0;
        int localY = 0;
        return App().GetWidgetManager()->GetWidgetAt(static_cast<int>(at.x), static_cast<int>(at.y), &localX,
                                                     &localY);
    }
};

TEST_P(BoardLessonsDisplayTest, TheLessonPointsAtAPieceAndAClickWhereItIsDrawnMovesIt)
{
    const sBoardCase& board = GetParam();
    ASSERT_TRUE(UseProfile(1));
    const std::shared_ptr<TMinigameBase> game = Open(board);
    ASSERT_FALSE(game->IsTutorialDone()) << "a new player meets the lesson";

    // The lesson's first text clicked away; then it points at the piece to click.
    for (int i = 0; i < 10 && !game->GetZoomObject(); ++i) {
        Click(512.0f, 384.0f);
        RunFor(1.0f);
    }
    ASSERT_NE(game->GetZoomObject(), nullptr) << "the lesson waits for a piece";
    const std::shared_ptr<HintArrow> pointer = game->GetObjectArrow();
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(pointer->GetHint()->IsActive()) << "the lesson's arrow is drawn";
    const MivoVector2 tip(pointer->GetTargetX(), pointer->GetTargetY());

    // The piece drawn where the arrow points.
    const std::vector<sPiece> pieces = board.mPieces(*game);
    ASSERT_FALSE(pieces.empty());
    const sPiece* pointed = nullptr;
    float nearest = 1e9f;
    for (const sPiece& piece : pieces) {
        const float d = std::hypot(piece.mAt.x - tip.x, piece.mAt.y - tip.y);
        if (d < nearest) {
            nearest = d;
            pointed = &piece;
        }
    }
    ASSERT_NE(pointed, nullptr);
    ASSERT_LT(nearest, 16.0f) << "the arrow points at (" << tip.x << ", " << tip.y << "), the nearest piece, "
                              << pointed->mName << ", is drawn at (" << pointed->mAt.x << ", " << pointed->mAt.y
                              << ")";
    ASSERT_EQ(TopWidgetAt(pointed->mAt), pointed->mWidget)
        << pointed->mName << " takes a click where it is drawn";

    const std::string before = board.mState(*game);
    Click(pointed->mAt.x, pointed->mAt.y);
    RunFor(1.0f);
    EXPECT_NE(board.mState(*game), before) << "the board answered the click on " << pointed->mName;
    EXPECT_EQ(game->GetZoomObject(), nullptr) << "the lesson went on";
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardLessonsDisplayTest, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<sBoardCase>& info) {
                             std::string name = info.param.mName;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

class SlidersHintDisplayTest : public BoardLessonsDisplayTest {};

TEST_F(SlidersHintDisplayTest, TheSpentHintsSparklesStandOnTheMovesOfTheBlockItNames)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    const std::shared_ptr<TMinigameBase> base = Open(kBoards[1]);
    auto& game = dynamic_cast<SlidersMinigame&>(*base);
    const std::shared_ptr<TMenuWidget> hud = game.GetMenu();
    ASSERT_NE(hud, nullptr);
    // The compass charges for a minute after the board's start.
    SetStep(0.05f);
    for (int i = 0; i < 100 && !hud->IsHintReadyFlag(); ++i)
        RunFor(1.0f);
    SetStep(0.01f);
    ASSERT_TRUE(hud->IsHintReadyFlag());
    ASSERT_TRUE(ClickButton(hud->GetHintButton()));
    RunFor(0.1f);
    const std::shared_ptr<SlidersMinigame::SlidersGame> board = game.GetBoard();
    ASSERT_NE(board, nullptr);
    const std::vector<SlidersMinigame::SlidersGame::Move_>& moves = board->GetLastSolution();
    ASSERT_FALSE(moves.empty()) << "the hint found the way out";
    const size_t shown = moves.size() <= 3 ? 1 : moves.size() <= 5 ? 2 : moves.size() == 6 ? 3 : 4;

    // The sparkles show once each arrow has travelled its move; they wait on the arrow's clip.
    RunFor(static_cast<float>(shown) + 3.0f);
    const float cellSize = SlidersMinigame::BoardSize() / static_cast<float>(board->GetDimension());
    Scene& scene = *game.GetOwnScene();
    for (size_t j = 1; j <= shown; ++j) {
        const SlidersMinigame::SlidersGame::Move_& move = moves[j - 1];
        const SlidersMinigame::Block& block = board->GetBlocks()[static_cast<size_t>(move.block)];
        // The block's leading cell, where its picture stands now, moved on by the hint's move.
        const MivoVector2 centre = block.clip->GetTranslationAbsolute();
        const float lead = ((static_cast<float>(block.length) * 0.5f - 0.5f) + static_cast<float>(move.cells)) *
                           cellSize * static_cast<float>(move.direction);
        const MivoVector2 cell(centre.x + (block.isHorizontal ? lead : 0.0f),
                               centre.y + (block.isHorizontal ? 0.0f : lead));
        const std::shared_ptr<ClipBase> sparkles = scene.GetClip("_root.root3.Hint" + std::to_string(j) + ".par");
        ASSERT_NE(sparkles, nullptr) << j;
        const MivoVector2 at = sparkles->GetTranslationAbsolute();
        EXPECT_LT(std::fabs(at.x - cell.x), cellSize * 0.5f)
            << "move " << j << " of block " << move.block << ": sparkles at (" << at.x << ", " << at.y
            << "), the cell it ends on at (" << cell.x << ", " << cell.y << ")";
        EXPECT_LT(std::fabs(at.y - cell.y), cellSize * 0.5f) << "move " << j;
    }
}

} // namespace
} // namespace Mivo
