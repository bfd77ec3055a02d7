// MinigameLessons: a new player's first meeting with a minigame's lesson, clicked through as the lesson asks
// (its texts clicked away, the object it zooms onto clicked), through the caller's real clicks and clock. The
// games' own drivers then play on from where the lesson left the board. Each does nothing for a profile that has
// already seen that lesson, so a walkthrough calls them whether or not it has.
//
//     const sLessonInput input = {...};   // the fixture's Click, ClickWidget, ClickButton, ClickClip, RunFor
//     ASSERT_TRUE(Lessons::Sliders(*sliders, input));
#pragma once

#include "game/core/GamesBase.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

struct sLessonInput {
    std::function<void(float, float)> click;
    std::function<bool(int)> clickWidget;
    std::function<bool(const std::shared_ptr<ButtonEx>&)> clickButton;
    std::function<bool(Scene&, const std::string&)> clickClip;
    std::function<void(float)> runFor;
};

namespace Lessons {

// A click on the object a zoom waits for; false when none waits or the click misses it.
inline bool ClickZoomObject(const GamesBase& game, const sLessonInput& in)
{
    const std::shared_ptr<Widget> object = game.GetZoomObject();
    if (const auto button = std::dynamic_pointer_cast<ButtonEx>(object))
        return in.clickButton(button);
    if (const auto button = std::dynamic_pointer_cast<ButtonWidget>(object))
        return in.clickWidget(button->mId);
    return false;
}

// A text of the scene is up: the panel, or the hint box before it fades.
inline bool TextUp(const GamesBase& game)
{
    const std::shared_ptr<Hint> hint = game.GetHintHint();
    return game.IsPanelShown() || (hint && hint->IsShowing());
}

// The texts clicked away; the zoom onto a block's arrow answered by that arrow, which moves the block.
inline bool Sliders(SlidersMinigame& game, const sLessonInput& in)
{
    for (int i = 0; i < 20 && !game.IsTutorialDone(); ++i) {
        if (game.GetZoomObject()) {
            // The lesson's zoom onto the first arrow that can move its block.
            if (!ClickZoomObject(game, in))
                return false;
        } else {
            in.click(512.0f, 400.0f);
        }
        in.runFor(1.5f);
    }
    return game.IsTutorialDone();
}

// The texts clicked away; the zoom onto the first piece answered by a click on it, which turns it. The later
// zoom onto the HUD's question button only shows it: its text lies over it and a click anywhere goes on.
inline bool Rotate(TRotateGame& game, const sLessonInput& in)
{
    for (int i = 0; i < 20 && !ProfileIsGameCompleted(TRotateGame::kClassName); ++i) {
        const std::shared_ptr<Widget> object = game.GetZoomObject();
        if (object && object == game.GetFirstTileButton()) {
            // The zoom onto the first piece.
            if (!ClickZoomObject(game, in))
                return false;
        } else {
            in.click(512.0f, 700.0f);
        }
        in.runFor(0.7f);
    }
    return ProfileIsGameCompleted(TRotateGame::kClassName);
}

// The first cell the lesson zooms onto, its text, then the cell's twin: the lesson's pair is found, and its
// last two texts are clicked away.
inline bool HiddenMatching(HiddenMatchingElements& game, const sLessonInput& in)
{
    if (ProfileIsGameCompleted(HiddenMatchingElements::kClassName))
        return true;
    for (int i = 0; i < 100 && !game.GetZoomObject(); ++i)
        in.runFor(0.1f);
    // The zoom onto the first cell.
    if (game.GetElements().empty() || !ClickZoomObject(game, in))
        return false;
    in.runFor(0.1f);
    in.click(512.0f, 700.0f);
    in.runFor(0.1f);
    const auto& elements = game.GetElements();
    int twin = -1;
    for (int j = 1; j < static_cast<int>(elements.size()) && twin < 0; ++j)
        if (!elements[j]->mMatched && elements[j]->mSymbol == elements[0]->mSymbol)
            twin = j;
    if (twin < 0 || !in.clickWidget(HiddenMatchingElements::kFirstButtonId + twin))
        return false;
    // The pair is judged a second after the click.
    in.runFor(1.2f);
    for (int i = 0; i < 10 && !ProfileIsGameCompleted(HiddenMatchingElements::kClassName); ++i) {
        in.click(512.0f, 700.0f);
        in.runFor(0.3f);
    }
    for (int i = 0; i < 100 && game.IsBusy(); ++i)
        in.runFor(0.1f);
    return ProfileIsGameCompleted(HiddenMatchingElements::kClassName);
}

// The first text, the first icicle that starts the melody, then the melody's first note, which the game keeps as
// the player's first note, and the last text.
inline bool Order(TH1OrderGame& game, const sLessonInput& in)
{
    if (!game.IsTutorialPending())
        return true;
    Scene& scene = *game.GetOwnScene();
    const auto icicle = [](int index) { return "_root.Stal" + std::to_string(index + 1); };
    in.runFor(0.3f);
    in.click(512.0f, 400.0f);
    in.runFor(1.0f);
    if (!in.clickClip(scene, icicle(0)))
        return false;
    for (int i = 0; i < 400 && game.IsBusy(); ++i)
        in.runFor(0.05f);
    in.runFor(0.5f);
    if (game.GetCurrentMelody().empty() || !in.clickClip(scene, icicle(game.GetCurrentMelody()[0].first)))
        return false;
    in.runFor(1.0f);
    // The lesson's zoom waits for its own icicle.
    if (game.GetZoomObject() && ClickZoomObject(game, in))
        in.runFor(1.0f);
    for (int i = 0; i < 5 && game.IsTutorialPending(); ++i) {
        in.click(512.0f, 400.0f);
        in.runFor(0.5f);
    }
    return !game.IsTutorialPending();
}

// The search's texts clicked away; the zoom onto the first item answered by a click on it, which finds it.
inline bool Search(TakeUseGamesBase& owner, const sLessonInput& in)
{
    if (ProfileIsGameCompleted(HOSubgame::kTutorialDone))
        return true;
    for (int i = 0; i < 60; ++i) {
        if (owner.GetZoomObject()) {
            // The zoom onto the first item.
            if (!ClickZoomObject(owner, in))
                return false;
            in.runFor(1.0f);
        } else if (TextUp(owner)) {
            in.click(512.0f, 400.0f);
        } else if (ProfileIsGameCompleted(HOSubgame::kTutorialDone)) {
            break;
        }
        in.runFor(0.5f);
    }
    return ProfileIsGameCompleted(HOSubgame::kTutorialDone);
}

} // namespace Lessons

} // namespace Mivo
