// The sliders' hint in the game's OpenGL frame under X, in the window a player gets (full screen on a 1280 x 1024
// screen): once spent, it leaves its sparkles over the block it names. (The boards' lessons are checked in
// lesson_targets_display_test.cpp.)
#include "support/GameFixture.h"

#include "game/core/MenuWidget.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class SlidersHintDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

    // The board pushed over the game as its location pushes it, built and its cover gone.
    std::shared_ptr<SlidersMinigame> Open()
    {
        auto game = std::make_shared<SlidersMinigame>(&App(), "Zero");
        Show(game);
        EXPECT_TRUE(WaitForLoading());
        for (int i = 0; i < 300 && (!game->GetCover() || game->GetCover()->mVisible); ++i)
            RunFor(0.05f);
        RunFor(1.0f);
        return game;
    }
};

TEST_F(SlidersHintDisplayTest, TheSpentHintsSparklesStandOnTheMovesOfTheBlockItNames)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    const std::shared_ptr<SlidersMinigame> opened = Open();
    SlidersMinigame& game = *opened;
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
