// MinigameWins: the minigames a location opens, played to their win as a player does, through the caller's real
// clicks and clock, whether or not the profile has seen their tutorial: each tutorial is read through first
// (its texts clicked away, its zoomed object clicked), then the game is won by its driver. For the location
// walkthroughs.
#pragma once

#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsSolver.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RiddleDriver.h"
#include "support/SlidersFixture.h"
#include "widgets/ButtonEx.h"

#include <functional>
#include <vector>

namespace Mivo {
namespace MinigameWins {

// The player's hands: a click at a point, a click on a widget by its id, and the clock.
struct Input {
    std::function<void(float, float)> click;
    std::function<bool(int)> clickWidget;
    std::function<void(float)> runFor;
};

// The chest's riddles spelled, after its lesson where new.
inline bool WinRiddle(TRiddleGame& game, const Input& in)
{
    return PassRiddleLesson(game, in.click, in.clickWidget, in.runFor) &&
           SolveRiddleChest(game, in.clickWidget, in.runFor);
}

// Every pair of every stage clicked by the pair hint's search; the tutorial's texts clicked away and its two
// zoomed pictures (a pair) clicked first. Ends when the game left the top (onTop false).
inline bool WinTwoMatching(TwoMatchingMinigame& game, const Input& in, const std::function<bool()>& onTop)
{
    if (!ProfileIsGameCompleted(TwoMatchingMinigame::kClassName)) {
        TwoMatchingGame::Stage* stage = game.GetGame() ? game.GetGame()->GetCurrent() : nullptr;
        if (stage == nullptr)
            return false;
        in.click(512.0f, 330.0f);
        in.runFor(0.5f);
        TwoMatchingGame::Elem* a = nullptr;
        TwoMatchingGame::Elem* b = nullptr;
        if (!game.GetGame()->FindPair(a, b) || !in.clickWidget(a->mButton->mId))
            return false;
        in.runFor(0.5f);
        if (!in.clickWidget(b->mButton->mId))
            return false;
        in.runFor(0.5f);
        in.click(512.0f, 330.0f);
        in.runFor(0.5f);
        if (!ProfileIsGameCompleted(TwoMatchingMinigame::kClassName))
            return false;
    }
    for (int guard = 0; guard < 400 && onTop(); ++guard) {
        TwoMatchingGame::Stage* stage = game.GetGame() ? game.GetGame()->GetCurrent() : nullptr;
        TwoMatchingGame::Elem* a = nullptr;
        TwoMatchingGame::Elem* b = nullptr;
        if (stage == nullptr || game.GetGame()->IsLocked()) {
            in.runFor(0.5f);
            continue;
        }
        if (!game.GetGame()->FindPair(a, b)) {
            in.runFor(0.5f);
            continue;
        }
        if (!in.clickWidget(a->mButton->mId) || !in.clickWidget(b->mButton->mId))
            return false;
        in.runFor(2.0f);
    }
    return !onTop();
}

// The wheel's clip on the wheels' scene; its centre takes the turn.
inline bool ClickWheel(TMinigameWheels2D& game, int wheel, const Input& in)
{
    const std::shared_ptr<ClipBase> clip = game.GetWheelsScene()->GetClip(TMinigameWheels2D::WheelPath(wheel));
    if (!clip)
        return false;
    const MivoVector2 at = clip->GetTranslationAbsolute();
    in.click(at.x, at.y);
    return true;
}

// Every stage turned to its goal along the solver's forward turns; the tutorial's texts clicked away and its
// zoomed wheel clicked first.
inline bool WinWheels(TMinigameWheels2D& game, const Input& in)
{
    if (!ProfileIsGameCompleted("TMinigameWheels2D")) {
        in.click(100.0f, 100.0f);
        in.runFor(1.0f);
        in.click(100.0f, 100.0f);
        in.runFor(0.5f);
        if (!ClickWheel(game, 1, in))
            return false;
        in.runFor(1.0f);
        in.click(100.0f, 100.0f);
        in.runFor(0.5f);
        if (!ProfileIsGameCompleted("TMinigameWheels2D"))
            return false;
        in.runFor(game.GetWheelsRotationTime() + 0.05f);
    }
    for (int stage = 0; stage < 10 && !game.IsGameFinished(); ++stage) {
        const std::vector<int> values = game.GetValues();
        WheelsState::SetSolveParams(game.GetWheelCount(), game.GetGoal(), game.GetLinks());
        std::vector<uint8_t> moves;
        SolveWheels(values, moves);
        for (const uint8_t move : moves) {
            if (!ClickWheel(game, move + 1, in))
                return false;
            in.runFor(game.GetWheelsRotationTime() + 0.05f);
        }
        // The next stage brings one wheel more; the last one finishes the game.
        const int wheels = game.GetWheelCount();
        for (int i = 0; i < 150 && game.GetWheelCount() == wheels && !game.IsGameFinished(); ++i)
            in.runFor(0.05f);
        if (!game.IsGameFinished())
            in.runFor(game.GetNextStageTime() + 0.2f);
    }
    return game.IsGameFinished();
}

// Every stage of the sliders played to the key's exit; the tutorial's texts clicked away and its zoomed arrow
// (the first that moves a block) clicked first.
inline bool WinSliders(SlidersMinigame& game, const Input& in)
{
    for (int i = 0; i < 50 && game.GetMenu() && game.GetMenu()->IsModeTransition(); ++i)
        in.runFor(0.1f);
    if (!ProfileIsGameCompleted(SlidersMinigame::kClassName)) {
        in.click(512.0f, 400.0f);
        in.runFor(1.0f);
        const auto board = game.GetBoard();
        if (!board)
            return false;
        int id = -1;
        const auto& blocks = board->GetBlocks();
        for (size_t i = 0; i < blocks.size() && id < 0; ++i)
            for (int which = 0; which < 2 && id < 0; ++which)
                if (SlidersMinigame::SlidersGame::CountFree(board->GetGrid(), blocks[i], which == 0 ? -1 : 1) > 0)
                    id = (which == 0 ? SlidersMinigame::kArrowBackId : SlidersMinigame::kArrowForwardId) +
                         static_cast<int>(i);
        if (id < 0 || !in.clickWidget(id))
            return false;
        in.runFor(1.0f);
        for (int i = 0; i < 3; ++i) {
            in.click(512.0f, 400.0f);
            in.runFor(1.5f);
        }
        if (!ProfileIsGameCompleted(SlidersMinigame::kClassName))
            return false;
    }
    for (int stage = 0; stage < 10 && !game.HasEnded(); ++stage)
        if (!SlidersDriver::PlayStage(game, in.clickWidget, in.runFor))
            return false;
    return game.HasEnded();
}

// The hidden matching board's stages to the win; its tutorial walked through with the first cell and its twin,
// each text clicked away.
inline bool WinHiddenMatching(HiddenMatchingElements& game, const Input& in)
{
    if (!ProfileIsGameCompleted(HiddenMatchingElements::kClassName)) {
        in.runFor(HiddenMatchingElements::kTutorialDelay);
        const auto& elements = game.GetElements();
        int twin = -1;
        for (int j = 1; j < static_cast<int>(elements.size()) && twin < 0; ++j)
            if (elements[j]->mSymbol == elements[0]->mSymbol)
                twin = j;
        if (twin < 0 || !in.clickWidget(HiddenMatchingElements::kFirstButtonId))
            return false;
        in.runFor(0.1f);
        in.click(512.0f, 700.0f);
        in.runFor(0.1f);
        if (!in.clickWidget(HiddenMatchingElements::kFirstButtonId + twin))
            return false;
        in.runFor(0.1f);
        for (int i = 0; i < 4 && !ProfileIsGameCompleted(HiddenMatchingElements::kClassName); ++i) {
            in.click(512.0f, 700.0f);
            in.runFor(0.3f);
        }
        if (!ProfileIsGameCompleted(HiddenMatchingElements::kClassName))
            return false;
        in.runFor(1.2f);
    }
    return PlayHiddenMatching(game, in.clickWidget, in.runFor);
}

} // namespace MinigameWins
} // namespace Mivo
