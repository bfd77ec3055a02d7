// SlidersFixture: the sliders minigame opened over the fixture's game with a profile (its groups loaded, a fixed
// random source, the finish callback counted), and PlaySlidersStage, which plays the board's current stage to
// the key's exit by real clicks on the blocks' arrow buttons along the hint search's moves. Walkthroughs of the
// locations that open the sliders reuse it.
#pragma once

#include "support/GameFixture.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/minigames/SlidersMinigame.h"
#include "resources/ResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class SlidersFixture : public GameFixture {
protected:
    // The minigame pushed over the top screen and built; tutorialSeen marks the tutorial done first.
    std::shared_ptr<SlidersMinigame> OpenSliders(const std::string& instance, bool tutorialSeen = true)
    {
        if (!mSlidersProfile)
            mSlidersProfile = UseProfile(1);
        if (tutorialSeen && !ProfileIsGameCompleted(SlidersMinigame::kClassName))
            ProfileAddCompletedGame(SlidersMinigame::kClassName);
        auto game = std::make_shared<SlidersMinigame>(&App(), instance);
        game->SetRandomSource([] { return 7; });
        game->SetOnFinished([this] { ++mSlidersFinished; });
        Widget::NameList groups;
        Widget::NameList atlases;
        game->GetResourceGroups(groups, atlases);
        if (ResourceManager* resources = GetGlobalResourceManager())
            for (const std::string& atlas : atlases)
                EXPECT_TRUE(resources->LoadAtlasFile(atlas)) << atlas;
        for (const std::string& group : groups)
            EXPECT_TRUE(LoadGroup(group)) << group;
        Show(game);
        RunFor(0.3f);
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        return game;
    }

    // Waits until no block slides; false after the seconds.
    bool WaitForSlidersRest(SlidersMinigame& game, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f); ++i) {
            if (!game.GetBoard() || !game.GetBoard()->IsMoving())
                return true;
            RunFor(0.05f);
        }
        return false;
    }

    // Clicks the arrows of the search's moves, then pushes the key out; false when the board has no solution or
    // a click finds no arrow. The key is on its way into the lock when it returns.
    bool PlaySlidersStage(SlidersMinigame& game)
    {
        const std::shared_ptr<SlidersMinigame::SlidersGame> board = game.GetBoard();
        if (!board)
            return false;
        std::vector<SlidersMinigame::SlidersGame::Move_> moves;
        if (!board->Solve(moves))
            return false;
        moves.push_back({board->KeyBlockIndex(), 1, 0});
        for (const auto& move : moves) {
            if (!WaitForSlidersRest(game))
                return false;
            const int id = (move.direction > 0 ? SlidersMinigame::kArrowForwardId : SlidersMinigame::kArrowBackId) +
                           move.block;
            if (!ClickWidget(id))
                return false;
        }
        return true;
    }

    std::shared_ptr<PlayerProfile> mSlidersProfile;
    int mSlidersFinished = 0;
};

} // namespace Mivo
