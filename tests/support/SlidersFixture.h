// SlidersFixture: the sliders minigame opened over the fixture's game with a profile (its groups loaded, a fixed
// random source, the finish callback counted), and PlaySlidersStage, which plays the board's current stage to
// the key's exit by real clicks on the blocks' arrow buttons along the hint search's moves. Walkthroughs of the
// locations that open the sliders reuse it.
#pragma once

#include "support/GameFixture.h"

#include "game/core/MenuWidget.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

// The same as free functions over the caller's real clicks and clock, for fixtures of other kinds (the
// walkthroughs of the locations that open the sliders).
namespace SlidersDriver {

// Waits until no block slides; false after the seconds.
inline bool WaitForRest(SlidersMinigame& game, const std::function<void(float)>& runFor, float seconds = 20.0f)
{
    for (int i = 0; i < static_cast<int>(seconds / 0.05f); ++i) {
        if (!game.GetBoard() || !game.GetBoard()->IsMoving())
            return true;
        runFor(0.05f);
    }
    return false;
}

// Clicks the arrows of the search's moves and waits until the stage is over: the next stage's board is in
// play, or the game has ended. False when the board has no solution, a click finds no arrow, or the stage does
// not end.
inline bool PlayStage(SlidersMinigame& game, const std::function<bool(int)>& clickWidget,
                      const std::function<void(float)>& runFor)
{
    std::vector<SlidersMinigame::SlidersGame::Move_> moves;
    int key = -1;
    std::weak_ptr<SlidersMinigame::SlidersGame> played;
    {
        // Not held across frames: the next stage's board replaces it.
        const std::shared_ptr<SlidersMinigame::SlidersGame> board = game.GetBoard();
        if (!board || !board->Solve(moves))
            return false;
        key = board->KeyBlockIndex();
        played = board;
    }
    // The search stops with the key right above the exit; on the board that last slide down already takes it
    // out. A key that starts above the exit needs its own push.
    if (moves.empty() || moves.back().block != key || moves.back().direction != 1)
        moves.push_back({key, 1, 0});
    const int stage = game.GetStage();
    for (const auto& move : moves) {
        if (!WaitForRest(game, runFor))
            return false;
        const int id = (move.direction > 0 ? SlidersMinigame::kArrowForwardId : SlidersMinigame::kArrowBackId) +
                       move.block;
        if (!clickWidget(id))
            return false;
    }
    for (int i = 0; i < 300; ++i) {
        if (game.HasEnded() || (game.GetStage() != stage && !played.lock() && game.GetBoard()))
            return true;
        runFor(0.05f);
    }
    return false;
}

} // namespace SlidersDriver

class SlidersFixture : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }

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
        if (ResourceManager* resources = GetGlobalResourceManager()) {
            for (const char* atlas : atlases)
                EXPECT_TRUE(resources->LoadAtlasFile(atlas)) << atlas;
        }
        for (const char* group : groups)
            EXPECT_TRUE(LoadGroup(group)) << group;
        Show(game);
        RunFor(0.3f);
        for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        return game;
    }

    bool WaitForSlidersRest(SlidersMinigame& game, float seconds = 20.0f)
    {
        return SlidersDriver::WaitForRest(game, [this](float s) { RunFor(s); }, seconds);
    }

    bool PlaySlidersStage(SlidersMinigame& game)
    {
        return SlidersDriver::PlayStage(game, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); });
    }

    std::shared_ptr<PlayerProfile> mSlidersProfile;
    int mSlidersFinished = 0;
};

} // namespace Mivo
