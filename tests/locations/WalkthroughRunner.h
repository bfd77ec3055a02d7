// WalkthroughRunner: plays a walkthrough script (support/WalkthroughScript.h) over any chapter-location player.
// Each step looks up what it names in the screen on top at that moment, never in one held from an earlier step,
// and acts through the fixture's input (ClickButton, PressKey, ...), which clicks by the real hit test and, with
// OpenGL, where the picture shows. A step that finds no target, or whose click does not reach it or does not do
// what it is for (a take without its "take" line, a use without its "use" line), fails the test naming its line,
// and the script stops there. Trophy popups are answered before each input, wherever they come up.
#pragma once

#include "ChapterLocationFixture.h"
#include "MemoBoardPlayer.h"
#include "MinigameWins.h"
#include "support/LabyrinthDriver.h"
#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"
#include "support/WalkthroughScript.h"
#include "minigames/TrapPlayer.h"

#include "game/core/BaseObject.h"
#include "game/core/GamesBase.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/SceneOverlays.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/locations/LocationBase.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Mivo {

namespace walkthrough_detail {
// Whether a fixture plays the trap: it is one of the trap's players.
template <class B>
std::true_type PlaysTrap(const TrapPlayer<B>*);
std::false_type PlaysTrap(...);
} // namespace walkthrough_detail

// The memory board's stages are played by its own player's moves.
template <class Base>
class WalkthroughRunner : public virtual MemoBoardPlayer<Base> {
protected:
    // The folder of the scripts and their expected logs.
    static std::string WalkthroughFolder() { return std::string(QM_SOURCE_DIR) + "/tests/locations/walkthroughs"; }

    // Runs NAME.script from the game as it stands and compares the log from here on with NAME.log; a failed step or
    // a differing log is a fatal failure, with this run's log left in NAME.actual.log of the working folder. With
    // QM_WRITE_WALKTHROUGH_LOGS set the expected log is written instead (the test still fails, to be looked at).
    //
    // Chained: the script runs straight after the one before it, from that one's hand-over, rather than from its
    // own fixed start. A script whose start reaches its location by itself (the main menu's Play on a profile
    // standing there) marks where that start ends with a hand-over step, and its log holds a "hand-over" line at
    // that point; a chained run skips the steps above the mark and compares the log from the line below it.
    // Scripts without the mark start at the hand-over already and are compared whole.
    void PlayWalkthrough(const std::string& name, bool chained = false)
    {
        sWalkthroughScript script;
        std::string error;
        ASSERT_TRUE(ReadWalkthroughScript(WalkthroughFolder() + "/" + name + ".script", script, error)) << error;
        const size_t from = this->EventLog().size();
        mHandOverAt = std::string::npos;
        const bool played = RunScript(script, chained);
        std::vector<std::string> actual = ComparedLog(this->EventLog(), from);
        if (mHandOverAt != std::string::npos) {
            const size_t before = ComparedLog(std::vector<std::string>(this->EventLog().begin(),
                                                                       this->EventLog().begin() +
                                                                           static_cast<std::ptrdiff_t>(mHandOverAt)),
                                              from)
                                      .size();
            actual.insert(actual.begin() + static_cast<std::ptrdiff_t>(before), kHandOver);
        }
        const std::string expectedPath = WalkthroughFolder() + "/" + name + ".log";
        if (std::getenv("QM_WRITE_WALKTHROUGH_LOGS") != nullptr && !chained) {
            EXPECT_TRUE(WriteLogFile(expectedPath, actual)) << expectedPath;
            ADD_FAILURE() << "wrote " << expectedPath << ": look it through";
            return;
        }
        const std::string actualPath = name + ".actual.log";
        if (!played) {
            // What the game did up to the failed step tells where the script went astray.
            WriteLogFile(actualPath, actual);
            std::string tail;
            for (size_t i = actual.size() > 40 ? actual.size() - 40 : 0; i < actual.size(); ++i)
                tail += "  " + actual[i] + "\n";
            FAIL() << name << ": the log up to the failed step (its last lines; all in " << actualPath << "):\n"
                   << tail;
        }
        bool missing = false;
        std::vector<std::string> expected = ReadLogFile(expectedPath, &missing);
        ASSERT_FALSE(missing) << "no expected log " << expectedPath;
        if (chained) {
            const auto mark = std::find(expected.begin(), expected.end(), kHandOver);
            if (mark != expected.end())
                expected.erase(expected.begin(), mark + 1);
        }
        const std::string diff = DiffLogs(expected, actual);
        if (!diff.empty()) {
            WriteLogFile(actualPath, actual);
            FAIL() << name << ": the game's log differs from " << expectedPath << " (this run's in " << actualPath
                   << (chained ? ", run after the script before it" : "") << "):\n"
                   << diff;
        }
    }

    // The steps one after another; false (a failure added, naming the step) at the first that fails. Chained, the
    // steps above a hand-over are passed over.
    bool RunScript(const sWalkthroughScript& script, bool chained = false)
    {
        size_t first = 0;
        if (chained)
            for (size_t i = 0; i < script.mSteps.size(); ++i)
                if (script.mSteps[i].mVerb == "hand-over")
                    first = i + 1;
        this->AnswerTrophiesBeforeInput();
        for (size_t i = first; i < script.mSteps.size(); ++i) {
            const sScriptStep& step = script.mSteps[i];
            std::string why;
            const bool done = RunStep(step, why);
            if (!done || this->HasFatalFailure()) {
                ADD_FAILURE() << WhereIs(script, step) << ": " << (why.empty() ? "failed" : why);
                this->SetBeforeInput(nullptr);
                return false;
            }
        }
        this->SetBeforeInput(nullptr);
        return true;
    }

    bool RunStep(const sScriptStep& step, std::string& why)
    {
        const std::string& verb = step.mVerb;
        if (verb == "click")
            return ClickNamed(step.mArgs[0], why, 1);
        if (verb == "double-click")
            return ClickNamed(step.mArgs[0], why, 2);
        if (verb == "take")
            return Take(step.mArgs[0], why);
        if (verb == "use")
            return Use(step.mArgs[0], step.mArgs[1], why);
        if (verb == "put-back")
            return PutBackCarried(why);
        if (verb == "key")
            return Key(step.mArgs[0], why);
        if (verb == "type") {
            this->TypeText(step.mArgs[0]);
            this->Step();
            return true;
        }
        if (verb == "dismiss")
            return Dismiss(why);
        if (verb == "wait") {
            this->RunFor(std::strtof(step.mArgs[0].c_str(), nullptr));
            return true;
        }
        if (verb == "wait-for")
            return WaitFor(step.mArgs, why);
        if (verb == "hand-over") {
            mHandOverAt = this->EventLog().size();
            return true;
        }
        if (verb == "may-repeat")
            return true;
        if (verb == "solve")
            return Solve(why);
        if (verb == "solve-stage")
            return SolveStage(why);
        if (verb == "answer-lessons")
            return AnswerLessons(why);
        if (verb == "answer-trophies") {
            if (const auto top = std::dynamic_pointer_cast<GamesBase>(this->App().GetTopScreen()))
                this->AnswerTrophies(*top);
            return true;
        }
        if (verb == "quit-and-continue")
            return QuitAndContinueTop(why);
        why = "no such step";
        return false;
    }

    // Whether what a click, take or dismiss step acts on can be hit now, without waiting for it.
    bool StepTargetShown(const sScriptStep& step)
    {
        if (step.mVerb == "dismiss")
            return TextLayer() != nullptr;
        const std::string& name = step.mArgs.empty() ? std::string() : step.mArgs[0];
        if (step.mVerb == "click" || step.mVerb == "double-click") {
            std::shared_ptr<ButtonEx> button = NamedButton(name);
            if (!button)
                if (const std::shared_ptr<BaseObject> object = SceneObject(name); object && object->IsActive())
                    button = object->GetButton();
            return button && this->HitPointOf(*button);
        }
        if (step.mVerb == "take")
            if (const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(Top()))
                if (const std::shared_ptr<Item> item = LyingItem(*location, name))
                    return item->GetButton() && this->HitPointOf(*item->GetButton());
        return false;
    }

    // A check made where a script's mark stands (see FindScriptMark): what the script's log does not show of the game
    // at that moment.
    struct sMarkedCheck {
        std::string mMark;
        std::function<void()> mCheck;
    };

    // Plays NAME.script (chained: from its hand-over on) up to the mark and stops there, the game as the steps above
    // the mark leave it: a test starts from that moment as a player reaches it. No log is compared. False (a failure
    // added, naming the step or the mark) when the mark is not in the script or a step fails.
    bool PlayWalkthroughTo(const std::string& name, const std::string& mark, bool chained = false)
    {
        sWalkthroughScript script;
        std::vector<size_t> ends;
        if (!ReadMarkedScript(name, {mark}, script, ends))
            return false;
        const size_t first = FirstScriptStep(script, chained);
        if (ends[0] < first) {
            ADD_FAILURE() << name << ": " << mark << " stands above the hand-over";
            return false;
        }
        return RunMarkedSteps(script, first, ends[0], {});
    }

    // Plays NAME.script up to its first step of the verb ("quit-and-continue") and stops before it: the game as the
    // player leaves it there. No log is compared. False (a failure added) when the script has no such step or a step
    // before it fails.
    bool PlayWalkthroughBefore(const std::string& name, const std::string& verb)
    {
        sWalkthroughScript script;
        std::vector<size_t> none;
        if (!ReadMarkedScript(name, {}, script, none))
            return false;
        for (size_t i = 0; i < script.mSteps.size(); ++i)
            if (script.mSteps[i].mVerb == verb)
                return RunMarkedSteps(script, 0, i, {});
        ADD_FAILURE() << name << ": no step " << verb;
        return false;
    }

    // Plays NAME.script from the mark FROM up to the mark TO: for a game that stands where FROM does by other means
    // (a save continued) and is to be brought where TO does. No log is compared. False (a failure added) as
    // PlayWalkthroughTo.
    bool PlayWalkthroughBetween(const std::string& name, const std::string& from, const std::string& to)
    {
        sWalkthroughScript script;
        std::vector<size_t> at;
        if (!ReadMarkedScript(name, {from, to}, script, at))
            return false;
        if (at[1] < at[0]) {
            ADD_FAILURE() << name << ": " << to << " stands above " << from;
            return false;
        }
        return RunMarkedSteps(script, at[0], at[1], {});
    }

    // Plays NAME.script from the mark to its end: for a game that stands where the mark does by other means (a save
    // kept from an earlier build, continued). No log is compared. False (a failure added) as PlayWalkthroughTo.
    // The checks are made where their marks stand below it.
    bool PlayWalkthroughFrom(const std::string& name, const std::string& mark,
                             const std::vector<sMarkedCheck>& checks = {})
    {
        std::vector<std::string> marks = {mark};
        for (const sMarkedCheck& check : checks)
            marks.push_back(check.mMark);
        sWalkthroughScript script;
        std::vector<size_t> at;
        if (!ReadMarkedScript(name, marks, script, at))
            return false;
        std::vector<std::pair<size_t, std::function<void()>>> placed;
        for (size_t i = 0; i < checks.size(); ++i) {
            if (at[i + 1] < at[0]) {
                ADD_FAILURE() << name << ": " << checks[i].mMark << " stands above " << mark;
                return false;
            }
            placed.emplace_back(at[i + 1], checks[i].mCheck);
        }
        return RunMarkedSteps(script, at[0], script.mSteps.size(), placed);
    }

    // As PlayWalkthrough, each check made when the script reaches its mark, and the log compared whole with the
    // expected one (from the hand-over when chained). A fatal failure in a check stops the script there.
    void PlayWalkthroughChecking(const std::string& name, const std::vector<sMarkedCheck>& checks, bool chained = false)
    {
        std::vector<std::string> marks;
        for (const sMarkedCheck& check : checks)
            marks.push_back(check.mMark);
        sWalkthroughScript script;
        std::vector<size_t> at;
        ASSERT_TRUE(ReadMarkedScript(name, marks, script, at));
        const size_t first = FirstScriptStep(script, chained);
        std::vector<std::pair<size_t, std::function<void()>>> placed;
        for (size_t i = 0; i < checks.size(); ++i) {
            ASSERT_GE(at[i], first) << name << ": " << checks[i].mMark << " stands above the hand-over";
            placed.emplace_back(at[i], checks[i].mCheck);
        }
        const size_t from = this->EventLog().size();
        mMarkedHandOverAt = std::string::npos;
        const bool played = RunMarkedSteps(script, first, script.mSteps.size(), placed);
        CompareWalkthroughLog(name, from, mMarkedHandOverAt, played, chained);
    }

    // The log since the index compared with NAME.log as PlayWalkthrough compares it: a failure with the differing
    // lines, this run's log left in NAME.actual.log; with the hand-over's place in the event log, its line put in.
    void CompareWalkthroughLog(const std::string& name, size_t from, size_t handOverAt, bool played, bool chained)
    {
        std::vector<std::string> actual = ComparedLog(this->EventLog(), from);
        if (handOverAt != std::string::npos) {
            const std::vector<std::string> above(this->EventLog().begin(),
                                                 this->EventLog().begin() + static_cast<std::ptrdiff_t>(handOverAt));
            actual.insert(actual.begin() + static_cast<std::ptrdiff_t>(ComparedLog(above, from).size()), kHandOver);
        }
        const std::string actualPath = name + ".actual.log";
        if (!played) {
            WriteLogFile(actualPath, actual);
            std::string tail;
            for (size_t i = actual.size() > 40 ? actual.size() - 40 : 0; i < actual.size(); ++i)
                tail += "  " + actual[i] + "\n";
            FAIL() << name << ": the log up to the failed step (its last lines; all in " << actualPath << "):\n"
                   << tail;
        }
        const std::string expectedPath = WalkthroughFolder() + "/" + name + ".log";
        bool missing = false;
        std::vector<std::string> expected = ReadLogFile(expectedPath, &missing);
        ASSERT_FALSE(missing) << "no expected log " << expectedPath;
        if (chained) {
            const auto mark = std::find(expected.begin(), expected.end(), kHandOver);
            if (mark != expected.end())
                expected.erase(expected.begin(), mark + 1);
        }
        const std::string diff = DiffLogs(expected, actual);
        if (!diff.empty()) {
            WriteLogFile(actualPath, actual);
            FAIL() << name << ": the game's log differs from " << expectedPath << " (this run's in " << actualPath
                   << (chained ? ", run after the script before it" : "") << "):\n"
                   << diff;
        }
    }

private:
    // Where in the event log the hand-over stood in a run with marks; npos for none.
    size_t mMarkedHandOverAt = std::string::npos;

    // The script of that name and the places of the marks in it; false (a failure added) when it cannot be read
    // or a mark is not in it.
    bool ReadMarkedScript(const std::string& name, const std::vector<std::string>& marks, sWalkthroughScript& script,
                          std::vector<size_t>& at)
    {
        const std::string path = WalkthroughFolder() + "/" + name + ".script";
        std::string error;
        if (!ReadWalkthroughScript(path, script, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        at.assign(marks.size(), 0);
        for (size_t i = 0; i < marks.size(); ++i)
            if (!FindScriptMark(text.str(), script, marks[i], at[i], error)) {
                ADD_FAILURE() << error;
                return false;
            }
        return true;
    }

    // The first step played: chained, the one after the hand-over.
    static size_t FirstScriptStep(const sWalkthroughScript& script, bool chained)
    {
        size_t first = 0;
        if (chained)
            for (size_t i = 0; i < script.mSteps.size(); ++i)
                if (script.mSteps[i].mVerb == "hand-over")
                    first = i + 1;
        return first;
    }

    // The steps from the first up to the end, as RunScript plays them, each check made before the step its place
    // names (at the end, after the last); false at the first step that fails or check that fails fatally.
    bool RunMarkedSteps(const sWalkthroughScript& script, size_t first, size_t end,
                        const std::vector<std::pair<size_t, std::function<void()>>>& checks)
    {
        this->AnswerTrophiesBeforeInput();
        for (size_t i = first;; ++i) {
            for (const auto& check : checks)
                if (check.first == i) {
                    check.second();
                    if (this->HasFatalFailure()) {
                        this->SetBeforeInput(nullptr);
                        return false;
                    }
                }
            if (i >= end)
                break;
            const sScriptStep& step = script.mSteps[i];
            if (step.mVerb == "hand-over")
                mMarkedHandOverAt = this->EventLog().size();
            std::string why;
            const bool done = RunStep(step, why);
            if (!done || this->HasFatalFailure()) {
                ADD_FAILURE() << WhereIs(script, step) << ": " << (why.empty() ? "failed" : why);
                this->SetBeforeInput(nullptr);
                return false;
            }
        }
        this->SetBeforeInput(nullptr);
        return true;
    }

    static constexpr const char* kHandOver = "hand-over";
    // Where in the event log the script's hand-over step stood; npos for none.
    size_t mHandOverAt = std::string::npos;

    // Game seconds a step waits for its target to come up (a text going, a panel rising) before it fails.
    static constexpr float kTargetPatience = 20.0f;
    // Game seconds a screen may take to come (a cutscene played through, a minigame's win shown).
    static constexpr float kScreenPatience = 120.0f;

    std::shared_ptr<Widget> Top() { return this->App().GetTopScreen(); }
    std::string TopName()
    {
        const std::shared_ptr<Widget> top = Top();
        return top ? this->App().GetScreenEventName(*top) : std::string("nothing");
    }

    // Steps until the condition holds, within the game seconds; the loader's real time is waited out on the way.
    bool WaitGameTime(float seconds, const std::function<bool()>& condition)
    {
        for (int i = 0; i < static_cast<int>(seconds / this->GetStep()); ++i) {
            if (condition())
                return true;
            AnswerShownTrophy();
            this->Step();
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
        }
        return condition();
    }

    // A trophy's popup up covers the scene or the minigame (and holds a minigame still) as it would for a player,
    // who answers it.
    void AnswerShownTrophy()
    {
        if (const auto game = std::dynamic_pointer_cast<GamesBase>(Top());
            game && game->GetMenu() && game->GetMenu()->IsTrophyPopupShown())
            this->AnswerTrophy(*game);
    }

    // Game time passing for the minigames' drivers, a trophy's popup answered when it comes up.
    void RunAnswering(float seconds)
    {
        this->RunFor(seconds);
        AnswerShownTrophy();
    }

    // Whether the log has the line since the index.
    bool Logged(size_t from, const std::string& line)
    {
        const std::vector<std::string>& log = this->EventLog();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i] == line)
                return true;
        return false;
    }

    // The held item of that name a click on the strip takes (of a stack, the one on top); null when none.
    static std::shared_ptr<Item> HeldBy(TakeUseGamesBase& game, const std::string& name)
    {
        if (game.GetInventory())
            for (const Inventory::sGroup& group : game.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    if (item && item->GetName() == name)
                        return Base::OnTopOfStack(group, item);
        return nullptr;
    }

    // The buttons a screen names for the player: the menu's Play, a cutscene's Skip, the HUD's notebook, the
    // trophy room's exit.
    std::shared_ptr<ButtonEx> NamedButton(const std::string& name)
    {
        const std::shared_ptr<Widget> top = Top();
        if (const auto menu = std::dynamic_pointer_cast<TMenuScreen>(top)) {
            if (name == "Play")
                return menu->GetPlayButton();
        }
        if (const auto cutscene = std::dynamic_pointer_cast<Cutscene>(top)) {
            if (name == "Skip")
                return cutscene->GetSkipButton();
        }
        if (const auto room = std::dynamic_pointer_cast<TTrophyRoom>(top)) {
            if (name == "Exit")
                return room->GetExitButton();
        }
        if (const auto game = std::dynamic_pointer_cast<GamesBase>(top))
            if (const std::shared_ptr<TMenuWidget> hud = game->GetMenu()) {
                if (name == "Notebook")
                    return hud->GetNoteButton();
                // A minigame's HUD leaves it unwon.
                if (name == "Exit" && !std::dynamic_pointer_cast<TakeUseGamesBase>(top))
                    return hud->GetExitMinigameButton();
            }
        return nullptr;
    }

    // What the top location's current scene holds: its objects and what its container holds (the lying items).
    std::vector<std::shared_ptr<BaseObject>> SceneObjects()
    {
        const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(Top());
        if (!location || location->GetCurrentSubGame() == nullptr)
            return {};
        const TakeUseGamesBase::sSubGame& scene = *location->GetCurrentSubGame();
        std::vector<std::shared_ptr<BaseObject>> objects = scene.mObjects;
        objects.insert(objects.end(), scene.mSlots.begin(), scene.mSlots.end());
        if (scene.mContainer)
            for (const std::shared_ptr<BaseObject>& object : scene.mContainer->GetObjectList())
                if (std::find(objects.begin(), objects.end(), object) == objects.end())
                    objects.push_back(object);
        return objects;
    }

    // Whether the object goes by the name: its own, or with its parents' last names before it where its own name
    // repeats under other parents ("Paintings.01", "Lianas.01").
    static bool Named(const BaseObject& object, const std::string& name)
    {
        if (name.find('.') == std::string::npos)
            return object.GetName() == name;
        const std::string path = object.GetParentPath() + "." + object.GetName();
        return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
               path[path.size() - name.size() - 1] == '.';
    }

    // The object of that name in the top location's current scene, its active one first; null when none.
    std::shared_ptr<BaseObject> SceneObject(const std::string& name)
    {
        std::shared_ptr<BaseObject> found;
        for (const std::shared_ptr<BaseObject>& object : SceneObjects())
            if (object && Named(*object, name)) {
                if (object->IsActive())
                    return object;
                found = object;
            }
        return found;
    }

    // The item of that name lying in the scene, not one of its namesakes already held (three boards); null when
    // none.
    std::shared_ptr<Item> LyingItem(TakeUseGamesBase& location, const std::string& name)
    {
        std::shared_ptr<Item> found;
        for (const std::shared_ptr<BaseObject>& object : SceneObjects()) {
            const auto item = std::dynamic_pointer_cast<Item>(object);
            if (!item || !Named(*item, name) || Held(location, item))
                continue;
            if (item->IsActive())
                return item;
            found = item;
        }
        return found;
    }

    static bool Held(TakeUseGamesBase& location, const std::shared_ptr<Item>& item)
    {
        if (location.GetInventory())
            for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
                if (std::find(group.mItems.begin(), group.mItems.end(), item) != group.mItems.end())
                    return true;
        return false;
    }

    // The names of what can be hit in the top location's scene now, for a step that found nothing.
    std::string HitNames()
    {
        std::string names;
        for (const std::shared_ptr<BaseObject>& object : SceneObjects())
            if (object && object->GetButton() && this->HitPointOf(*object->GetButton()))
                names += (names.empty() ? "" : " ") + object->GetName();
        return " (to be hit there: " + names + ")";
    }

    // The button the name stands for on the top screen, once it can be hit; null (why set) after the patience.
    std::shared_ptr<ButtonEx> Target(const std::string& name, std::string& why)
    {
        std::shared_ptr<ButtonEx> button;
        const bool found = WaitGameTime(kTargetPatience, [&] {
            button = NamedButton(name);
            if (!button)
                if (const std::shared_ptr<BaseObject> object = SceneObject(name); object && object->IsActive())
                    button = object->GetButton();
            return button && this->HitPointOf(*button);
        });
        if (found)
            return button;
        if (!button)
            why = "no " + name + " on " + TopName() + HitNames();
        else {
            why = name + " on " + TopName() + " cannot be hit";
        }
        return nullptr;
    }

    // Clicks one after another, with no wait between them (a double click).
    bool ClickNamed(const std::string& name, std::string& why, int clicks)
    {
        const std::shared_ptr<ButtonEx> button = Target(name, why);
        if (!button)
            return false;
        for (int i = 0; i < clicks; ++i)
            if (!this->ClickButton(button)) {
                // A trophy's popup that came up as the mouse came took the click: the player answers it (the input
                // hook does, before the next click) and clicks again.
                const auto top = std::dynamic_pointer_cast<GamesBase>(Top());
                const bool popup = top && top->GetMenu() && top->GetMenu()->IsTrophyPopupShown();
                if (!popup || !this->ClickButton(button)) {
                    why = "the click did not reach " + name;
                    return false;
                }
            }
        this->RunFor(0.5f);
        return true;
    }

    bool Take(const std::string& name, std::string& why)
    {
        const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(Top());
        if (!location) {
            why = "no location on top but " + TopName();
            return false;
        }
        std::shared_ptr<ButtonEx> button;
        WaitGameTime(kTargetPatience, [&] {
            const auto item = LyingItem(*location, name);
            button = item ? item->GetButton() : nullptr;
            return button && this->HitPointOf(*button);
        });
        if (!button) {
            why = "no " + name + " lying on " + TopName() + HitNames();
            return false;
        }
        const size_t from = this->EventLog().size();
        if (!this->ClickButton(button)) {
            why = "the click did not reach " + name;
            return false;
        }
        if (!WaitGameTime(3.0f, [&] { return Logged(from, "take " + name); })) {
            why = "the click on " + name + " took nothing";
            return false;
        }
        this->RunFor(1.0f);
        return true;
    }

    bool Use(const std::string& itemName, const std::string& target, std::string& why)
    {
        const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(Top());
        if (!location) {
            why = "no location on top but " + TopName();
            return false;
        }
        const std::shared_ptr<Item> carried = location->GetCarried();
        if (!carried || carried->GetName() != itemName) {
            const std::shared_ptr<Item> held = HeldBy(*location, itemName);
            if (!held) {
                why = itemName + " is not in the inventory";
                return false;
            }
            if (!this->ClickButton(held->GetButton())) {
                why = "the click did not reach " + itemName + " in the inventory";
                return false;
            }
            this->RunFor(0.3f);
            if (!location->GetCarried() || location->GetCarried()->GetName() != itemName) {
                why = "the click on " + itemName + " in the inventory did not take it";
                return false;
            }
        }
        // As for a click, the player waits a moment for the place to come within reach (a room fading in).
        std::shared_ptr<ButtonEx> button;
        WaitGameTime(kTargetPatience, [&] {
            const std::shared_ptr<BaseObject> object = SceneObject(target);
            button = object ? object->GetButton() : nullptr;
            return button && this->HitPointOf(*button);
        });
        if (!button) {
            why = "no " + target + " on " + TopName() + HitNames();
            return false;
        }
        const size_t from = this->EventLog().size();
        if (!this->ClickButton(button)) {
            why = "the click with " + itemName + " did not reach " + target;
            return false;
        }
        if (!WaitGameTime(2.0f, [&] {
                return Logged(from, "use " + itemName + " on " + target) ||
                       Logged(from, "use " + itemName + " on " + target + " refused");
            })) {
            why = target + " took no use of " + itemName;
            return false;
        }
        this->RunFor(0.5f);
        return true;
    }

    bool PutBackCarried(std::string& why)
    {
        const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(Top());
        if (!location || !location->GetCarried()) {
            why = "nothing carried";
            return false;
        }
        const MivoVector2 at = location->GetCarried()->GetPosition();
        this->Click(at.x, at.y, 1);
        this->RunFor(1.0f);
        if (location->GetCarried()) {
            why = "the right click kept the item on the cursor";
            return false;
        }
        return true;
    }

    bool Key(const std::string& name, std::string& why)
    {
        static const std::vector<std::pair<std::string, int>> kKeys = {{"Escape", 27}, {"Enter", 13}, {"Space", 32}};
        for (const auto& key : kKeys)
            if (key.first == name) {
                this->PressKey(key.second);
                this->Step();
                return true;
            }
        why = "no key " + name;
        return false;
    }

    // The layer of the message or text up, which takes the click that sends it away; null when none is up.
    std::shared_ptr<ButtonEx> TextLayer()
    {
        const auto game = std::dynamic_pointer_cast<GamesBase>(Top());
        if (!game)
            return nullptr;
        std::vector<std::shared_ptr<ButtonEx>> layers;
        // A critical moment's picture first: it lies over the rest.
        if (const std::shared_ptr<cScreensManager> screens = game->GetScreensManager())
            if (const auto major = std::dynamic_pointer_cast<cFadingSceneScreen>(screens->GetScreen("MajorHint")))
                if (major->IsActive())
                    layers.push_back(major->GetButton());
        for (const std::shared_ptr<ButtonEx>& layer :
             {game->GetMessageLayer(), game->GetPanelLayer(), game->GetModalLayer(), game->GetHintFrameLayer()})
            layers.push_back(layer);
        // Some stay hidden and take clicks all the same: the hit test tells.
        for (const std::shared_ptr<ButtonEx>& layer : layers)
            if (layer && this->HitPointOf(*layer))
                return layer;
        return nullptr;
    }

    bool Dismiss(std::string& why)
    {
        std::shared_ptr<ButtonEx> layer;
        if (!WaitGameTime(kTargetPatience, [&] { return (layer = TextLayer()) != nullptr; })) {
            why = "no text up to click away on " + TopName();
            return false;
        }
        if (!this->ClickButton(layer)) {
            why = "the click did not reach the text";
            return false;
        }
        this->RunFor(0.5f);
        return true;
    }

    bool WaitFor(const std::vector<std::string>& args, std::string& why)
    {
        if (args[0] == "top") {
            const std::string& screen = args[1];
            if (!WaitGameTime(kScreenPatience, [&] { return TopName() == screen; })) {
                why = screen + " never came; on top: " + TopName();
                return false;
            }
            // A location (the memory board among them) is built before it is played; a minigame or cutscene is
            // played as it comes.
            const std::shared_ptr<Widget> top = Top();
            if (const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(top);
                location && (std::dynamic_pointer_cast<TLocationBase>(top) || std::dynamic_pointer_cast<TMemoBoard>(top)))
                if (!this->WaitBuilt(*location)) {
                    why = screen + " was never built";
                    return false;
                }
            return true;
        }
        if (args[0] == "name-frame") {
            const bool open = WaitGameTime(10.0f, [&] {
                const auto menu = std::dynamic_pointer_cast<TMenuScreen>(Top());
                return menu && menu->IsCreateFrameOpen();
            });
            if (!open)
                why = "the main menu asked for no name";
            return open;
        }
        // no-message
        const bool quiet = WaitGameTime(kTargetPatience, [&] {
            const auto game = std::dynamic_pointer_cast<GamesBase>(Top());
            if (!game)
                return true;
            const std::shared_ptr<Hint> message = game->GetMessageHint();
            const std::shared_ptr<Hint> hint = game->GetHintHint();
            return (!message || !message->IsShowing()) && (!hint || !hint->IsShowing());
        });
        if (!quiet) {
            why = "a message stayed up";
            if (const auto game = std::dynamic_pointer_cast<GamesBase>(Top()))
                for (const std::shared_ptr<Hint>& hint : {game->GetMessageHint(), game->GetHintHint()})
                    if (hint && hint->IsShowing())
                        why += ": " + hint->GetText();
        }
        return quiet;
    }

    sLessonInput LessonInput()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
                [this](float s) { RunAnswering(s); }};
    }

    // The fixture's clicks and clock for the minigames' drivers.
    MinigameWins::Input Hands()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](float s) { RunAnswering(s); }};
    }

    // A minigame come up: its loading done and its HUD's entrance settled.
    void SettleMinigame(GamesBase& game)
    {
        this->WaitForLoading();
        for (int i = 0; i < 50 && game.GetMenu() && game.GetMenu()->IsModeTransition(); ++i)
            this->RunFor(0.1f);
        this->RunFor(2.5f);
    }

    bool AnswerLessons(std::string& why)
    {
        const std::shared_ptr<Widget> top = Top();
        if (const auto rotate = std::dynamic_pointer_cast<TRotateGame>(top)) {
            SettleMinigame(*rotate);
            if (!Lessons::Rotate(*rotate, LessonInput())) {
                why = "the rotate game's lesson did not end";
                return false;
            }
            this->RunFor(1.0f);
            return true;
        }
        if (const auto sliders = std::dynamic_pointer_cast<SlidersMinigame>(top)) {
            SettleMinigame(*sliders);
            if (!Lessons::Sliders(*sliders, LessonInput())) {
                why = "the sliders' lesson did not end";
                return false;
            }
            return true;
        }
        if (const auto order = std::dynamic_pointer_cast<TH1OrderGame>(top)) {
            SettleMinigame(*order);
            if (!Lessons::Order(*order, LessonInput())) {
                why = "the order game's lesson did not end";
                return false;
            }
            return true;
        }
        if (const auto hidden = std::dynamic_pointer_cast<HiddenMatchingElements>(top)) {
            if (!Lessons::HiddenMatching(*hidden, LessonInput())) {
                why = "the hidden matching's lesson did not end";
                return false;
            }
            return true;
        }
        why = "no lesson known for " + TopName();
        return false;
    }

    // The search the top location's current scene is, if any.
    HOSubgame* CurrentSearch()
    {
        const auto location = std::dynamic_pointer_cast<TLocationBase>(Top());
        if (!location)
            return nullptr;
        for (HOSubgame* search : location->GetSearches())
            if (search && location->GetCurrentSubGame() == &search->GetSubGame())
                return search;
        return nullptr;
    }

    // A search under way: its lesson where new (which has the player find its first element), then every element
    // still lying, in the order the scene holds them. The lesson's element is the scene's first, so the log reads
    // the same for a new player and a returning one.
    bool SolveSearch(TLocationBase& location, HOSubgame& search, std::string& why)
    {
        if (!this->WaitUntil([&] { return search.GetList() && search.GetList()->IsActive(); })) {
            why = "the search's list never came";
            return false;
        }
        if (!Lessons::Search(location, LessonInput())) {
            why = "the search's lesson did not end";
            return false;
        }
        this->RunFor(2.0f);
        if (!search.GetSubGame().mContainer) {
            why = "the search holds nothing";
            return false;
        }
        const ObjectsContainer::ObjectList objects = search.GetSubGame().mContainer->GetObjectList();
        for (const std::shared_ptr<BaseObject>& object : objects) {
            const auto element = std::dynamic_pointer_cast<Item>(object);
            if (!element || element->GetName().compare(0, 7, "Element") != 0 || !element->IsActive())
                continue;
            const size_t from = this->EventLog().size();
            if (!this->ClickButton(element->GetButton())) {
                why = "the click did not reach " + element->GetName();
                return false;
            }
            if (!WaitGameTime(3.0f, [&] { return Logged(from, "take " + element->GetName()); })) {
                why = "the click on " + element->GetName() + " found nothing";
                return false;
            }
            this->RunFor(2.0f);
        }
        if (!WaitGameTime(kTargetPatience, [&] { return search.IsFinished(); })) {
            why = "the search did not end";
            return false;
        }
        this->RunFor(1.0f);
        return true;
    }

    // One stage of the minigame on top won; the game stays (a trap left by its HUD's exit afterwards).
    bool SolveStage(std::string& why)
    {
        const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(Top());
        if (!trap) {
            why = "no stage by stage driver for " + TopName();
            return false;
        }
        return WinTrap(*trap, why, 1);
    }

    // The melodies played back by clicks on the icicles, each once the game has played it; notes the lesson
    // already gave are not played again.
    bool PlayOrder(TH1OrderGame& game, std::string& why)
    {
        const std::weak_ptr<Widget> shown = Top();
        for (int melody = 0; melody < 10 && Top() == shown.lock(); ++melody) {
            WaitGameTime(kTargetPatience, [&] { return !game.IsBusy() || Top() != shown.lock(); });
            if (Top() != shown.lock())
                break;
            const auto notes = game.GetCurrentMelody();
            if (notes.empty())
                break;
            const size_t given = game.GetInput().size() < notes.size() ? game.GetInput().size() : 0;
            for (size_t n = given; n < notes.size(); ++n)
                if (!this->ClickClip(*game.GetOwnScene(), "_root.Stal" + std::to_string(notes[n].first + 1))) {
                    why = "the icicle of the melody's note " + std::to_string(n) + " could not be clicked";
                    return false;
                }
            this->RunFor(0.5f);
        }
        return true;
    }

    // Won through its driver; done when the minigame has left the top.
    bool Solve(std::string& why)
    {
        const std::shared_ptr<Widget> top = Top();
        const auto clickWidget = [this](int id) { return this->ClickWidget(id); };
        const auto runFor = [this](float s) { RunAnswering(s); };
        if (const auto rotate = std::dynamic_pointer_cast<TRotateGame>(top)) {
            // Stage after stage; the next one comes in once the solved one has shown itself done.
            for (int stage = 0; stage < 10; ++stage) {
                if (!SolveRotateStage(*rotate, clickWidget, runFor)) {
                    why = "the rotate game's stage " + std::to_string(stage) + " was not won";
                    return false;
                }
                if (rotate->IsAllDone())
                    break;
                this->RunFor(3.2f);
            }
        } else if (const auto order = std::dynamic_pointer_cast<TH1OrderGame>(top)) {
            if (!PlayOrder(*order, why))
                return false;
        } else if (HOSubgame* search = CurrentSearch()) {
            // The location stays on top.
            return SolveSearch(*std::dynamic_pointer_cast<TLocationBase>(top), *search, why);
        } else if (const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(top)) {
            if (!WinTrap(*trap, why))
                return false;
        } else if (const auto sliders = std::dynamic_pointer_cast<SlidersMinigame>(top);
                   sliders && !ProfileIsGameCompleted(SlidersMinigame::kClassName)) {
            // Its lesson first, where no answer-lessons came before.
            if (!MinigameWins::WinSliders(*sliders, Hands())) {
                why = "the sliders were not won";
                return false;
            }
        } else if (sliders) {
            if (!SlidersDriver::WaitForRest(*sliders, runFor)) {
                why = "the sliders never came to rest";
                return false;
            }
            for (int stage = 0; stage < 10 && !sliders->HasEnded(); ++stage) {
                this->AnswerTrophy(*sliders);
                if (!SlidersDriver::PlayStage(*sliders, clickWidget, runFor)) {
                    why = "the sliders' stage " + std::to_string(stage) + " was not won";
                    return false;
                }
            }
            if (!sliders->HasEnded()) {
                why = "the sliders did not end";
                return false;
            }
        } else if (const auto labyrinth = std::dynamic_pointer_cast<TLabirynth>(top)) {
            // Its lesson, where new, then the level's winning arrows laid and Start pressed.
            const int level = labyrinth->GetLevelFile() == TLabirynth::kSecondLevel ? 2 : 1;
            LabyrinthDriver driver(*this);
            if (!driver.PassLesson(*labyrinth) || !driver.Win(*labyrinth, level)) {
                why = "the labyrinth was not won";
                return false;
            }
        } else if (const auto hidden = std::dynamic_pointer_cast<HiddenMatchingElements>(top)) {
            if (!MinigameWins::WinHiddenMatching(*hidden, Hands())) {
                why = "the hidden matching was not won";
                return false;
            }
        } else if (const auto riddle = std::dynamic_pointer_cast<TRiddleGame>(top)) {
            if (!MinigameWins::WinRiddle(*riddle, Hands())) {
                why = "the riddles were not spelled";
                return false;
            }
        } else if (const auto matching = std::dynamic_pointer_cast<TwoMatchingMinigame>(top)) {
            const std::weak_ptr<Widget> shown = top;
            if (!MinigameWins::WinTwoMatching(*matching, Hands(), [this, shown] { return Top() == shown.lock(); })) {
                why = "the pairs were not all found";
                return false;
            }
        } else if (const auto wheels = std::dynamic_pointer_cast<TMinigameWheels2D>(top)) {
            if (!MinigameWins::WinWheels(*wheels, Hands())) {
                why = "the wheels were not turned to their goals";
                return false;
            }
        } else if (const auto board = std::dynamic_pointer_cast<TMemoBoard>(top)) {
            // The board stays on top: one stage is played, its lessons answered on the way.
            const int gems = board->GetGemCount();
            if (!board->IsInMinigame() || board->IsMinigameEnded()) {
                why = "the board game is not under way";
                return false;
            }
            this->PlayMemoStage(*board);
            if (this->HasFatalFailure() || (board->GetGemCount() == gems && !board->IsMinigameEnded())) {
                why = "the board's stage of " + std::to_string(gems) + " gems was not won";
                return false;
            }
            return true;
        } else {
            why = "no driver for " + TopName();
            return false;
        }
        const std::weak_ptr<Widget> game = top;
        const bool left = this->WaitUntil([&] {
            if (const auto shown = std::dynamic_pointer_cast<GamesBase>(Top()); shown && shown == game.lock())
                this->AnswerTrophy(*shown);
            return Top() != game.lock();
        });
        if (!left)
            why = "the won minigame stayed on top";
        return left;
    }

    // The trap's stages by their solution's steps and out through the last column, its lesson's texts clicked
    // away and its zoom onto an arrow answered by that arrow; done when the trap has left the top. Only on a base
    // that plays the trap.
    bool WinTrap(TrapMiniGame& trap, std::string& why, int stages = 10)
    {
        if constexpr (decltype(walkthrough_detail::PlaysTrap(static_cast<Base*>(nullptr)))::value) {
            const auto onTop = [&] { return Top().get() == &trap; };
            for (int round = 0; round < stages && onTop(); ++round) {
                this->WaitUntil([&] { return !onTop() || (trap.GetBoard().IsBuilt() && !trap.IsMoveRunning()); });
                if (!onTop())
                    break;
                ClickTrapTexts(trap);
                const int stage = trap.GetStage();
                if (!this->PlayMainSteps(trap)) {
                    why = "the trap's stage " + std::to_string(stage) + " could not be pushed through";
                    return false;
                }
                ClickTrapTexts(trap);
                if (!this->WalkToLastColumn(trap)) {
                    why = "the last column of the trap's stage " + std::to_string(stage) + " was out of reach";
                    return false;
                }
                this->WaitUntil([&] { return !onTop() || trap.GetStage() != stage; });
            }
            if (stages == 1) {
                // The won stage's end shown and its texts clicked away, the next one not yet begun.
                this->RunFor(8.0f);
                ClickTrapTexts(trap);
                return true;
            }
            if (onTop()) {
                why = "the trap was not won";
                return false;
            }
            return true;
        } else {
            why = "this test's player cannot play the trap";
            return false;
        }
    }

    void ClickTrapTexts(TrapMiniGame& trap)
    {
        for (int i = 0; i < 12; ++i) {
            if (trap.GetZoomObject()) {
                Lessons::ClickZoomObject(trap, LessonInput());
                this->RunFor(0.6f);
            } else if (Lessons::TextUp(trap)) {
                this->Click(512.0f, 40.0f);
                this->RunFor(0.6f);
            } else {
                return;
            }
        }
    }

    // Whether the fixture looks at what a continue shows against play (the by-sight checks do).
    template <class Fixture>
    static constexpr auto ChecksContinues(int) -> decltype(&Fixture::NoteContinued, bool())
    {
        return true;
    }
    template <class Fixture>
    static constexpr bool ChecksContinues(...)
    {
        return false;
    }

    bool QuitAndContinueTop(std::string& why)
    {
        std::shared_ptr<TakeUseGamesBase> location = std::dynamic_pointer_cast<TakeUseGamesBase>(Top());
        if (!location) {
            why = "no location on top but " + TopName();
            return false;
        }
        const std::string name = TopName();
        if constexpr (ChecksContinues<Base>(0))
            this->NoteBeforeQuit();
        const std::shared_ptr<TakeUseGamesBase> again = this->QuitAndContinue(location);
        if (!again || TopName() != name) {
            why = "Play did not continue " + name + "; on top: " + TopName();
            return false;
        }
        if constexpr (ChecksContinues<Base>(0))
            this->NoteContinued();
        return true;
    }
};

} // namespace Mivo
