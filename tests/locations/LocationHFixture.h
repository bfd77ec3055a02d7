// LocationHFixture: H started through the location factory and played as a player does: objects clicked, items
// picked up and used by clicks, the minigames played by their drivers (the trap by its solution steps, the
// sliders by their search, the pipes and the golden lids by their hints), their lessons clicked through where
// the profile has not seen them, the in-game menu's exit and the main menu's Play. LocationHPlayer is that play
// over any chapter location player with the trap's player, and holds H's whole walk to I; LocationHFixture boots
// the game on a profile that has seen the minigames' lessons.
#pragma once

#include "ChapterLocationFixture.h"
#include "minigames/TrapGameFixture.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RotateDriver.h"
#include "support/MinigameLessons.h"
#include "support/SlidersFixture.h"

#include "bindings/FunctionInfo.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileAccess.h"
#include "game/core/ScreensManager.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/NotebookData.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

// Base: a ChapterLocationPlayer over a TrapPlayer (ChapterLocationPlayer<TrapPlayer<SlidersFixture>> in H's own
// tests and the whole game's run).
template <class Base>
class LocationHPlayer : public virtual Base {
protected:
    // From H on top and built, fresh as G hands it over, to I on top: the halls, the order game, the chests' three
    // games, the statues, the trap (left once by the HUD's exit), the gem search with a quit and continue in its
    // middle, the gate and cutscene 6. The lessons of the minigames are clicked through where the profile has not
    // seen them. h is reset, and the old H checked gone.
    void PlayLocationH(std::shared_ptr<TLocationH>& h);

    // ---- H's own helpers

    // What a continue must bring back of the search and the own fields.
    struct sSearchState {
        std::vector<int> mFound;
        std::vector<std::pair<std::string, MivoVector2>> mLying;
        std::vector<int> mFields;

        static sSearchState Of(TLocationH& location)
        {
            sSearchState state;
            if (location.GetGemList())
                for (const auto& entry : location.GetGemList()->GetTypes())
                    state.mFound.push_back(entry.mFound);
            for (const auto& object : location.SubGameH3().mObjects)
                if (const auto item = std::dynamic_pointer_cast<Item>(object))
                    state.mLying.emplace_back(item->GetName(), item->GetPosition());
            std::sort(state.mLying.begin(), state.mLying.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            state.mFields = {location.IsTrapWon(),
                             location.GetStalStagesLeft(),
                             location.IsPassageToH2Open(),
                             location.IsH1ChestOpened(),
                             location.IsGemSearchStarted(),
                             location.IsGemSearchDone(),
                             location.IsObservation2Revealed(),
                             location.IsTrace1Revealed(),
                             location.AreDoorsOpened(),
                             location.GetStatuesPlaced(),
                             location.IsChestOpened(0),
                             location.IsChestOpened(1),
                             location.IsChestOpened(2),
                             location.IsUnvisited(0),
                             location.IsUnvisited(1),
                             location.IsUnvisited(2),
                             location.GetGateState(),
                             location.GetKeysMissing(),
                             location.GetStairsStones(),
                             location.IsKeyInHole(0),
                             location.IsKeyInHole(1),
                             location.IsKeyInHole(2),
                             location.GetArrowToH3() != nullptr,
                             location.GetArrowToI() != nullptr,
                             location.GetCorridorPointer() != nullptr};
            return state;
        }
    };

    // The fixture's real clicks and clock for the minigames' lessons.
    sLessonInput LessonInput()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
                [this](float s) { this->RunFor(s); }};
    }

    // The object of that name in the current sub-scene; null when there is none.
    static std::shared_ptr<BaseObject> InScene(TLocationH& location, const std::string& name)
    {
        if (location.GetCurrentSubGame() == nullptr)
            return nullptr;
        for (const std::shared_ptr<BaseObject>& object : location.GetCurrentSubGame()->mObjects)
            if (object && object->GetName() == name)
                return object;
        return nullptr;
    }

    void ClickObject(TLocationH& location, const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(EndHighlight(location));
        const std::shared_ptr<BaseObject> object = InScene(location, name);
        ASSERT_NE(object, nullptr) << "no object " << name;
        ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
        this->RunFor(0.3f);
    }

    // Held or on its way into the inventory.
    static int CountInInventory(TLocationH& location, const std::string& name)
    {
        int count = 0;
        if (!location.GetInventory())
            return 0;
        for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                count += item && item->GetName() == name ? 1 : 0;
        for (const Inventory::sFloating& flying : location.GetInventory()->GetFloating())
            count += flying.mItem && flying.mItem->GetName() == name ? 1 : 0;
        return count;
    }

    // A click on the lying item: it flies into the inventory, or a gem into the search's list.
    void Gather(TLocationH& location, const std::string& name)
    {
        const std::shared_ptr<Item> item = std::dynamic_pointer_cast<Item>(InScene(location, name));
        ASSERT_NE(item, nullptr) << name << " lies in the sub-scene";
        ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
        this->RunFor(2.0f);
    }

    // The item taken from the inventory by a click on its cell, then used by a click on the object.
    void UseOn(TLocationH& location, const std::string& item, const std::string& object)
    {
        const std::shared_ptr<Item> held = this->Held(location, item);
        ASSERT_NE(held, nullptr) << item << " in the inventory";
        if (location.GetCarried() != held) {
            ASSERT_TRUE(this->ClickButton(held->GetButton())) << item;
            this->RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), held) << item << " taken";
        }
        ClickObject(location, object);
        this->RunFor(0.3f);
        // What is still carried goes back with a right click on it.
        if (const std::shared_ptr<Item> carried = location.GetCarried()) {
            const MivoVector2 at = carried->GetPosition();
            this->Click(at.x, at.y, 1);
            ASSERT_EQ(location.GetCarried(), nullptr) << carried->GetName() << " put back";
        }
    }

    // A reveal's highlight ends with its message, which a click on the message's box ends; a highlight without a
    // message ends with a click anywhere.
    void EndHighlight(TLocationH& location)
    {
        if (!location.IsObjectZoomActive())
            return;
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        if (hint && hint->IsActive()) {
            float x = 0.0f;
            float y = 0.0f;
            float w = 0.0f;
            float h = 0.0f;
            location.GetHintRect(x, y, w, h);
            this->Click(x + w * 0.5f, y + h * 0.5f);
            this->RunFor(0.5f);
        } else {
            ClickAway();
        }
        ASSERT_FALSE(location.IsObjectZoomActive()) << "the highlight ended with a click";
    }

    // The text id the hint box shows now; empty when it shows none.
    static std::string Message(TLocationH& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }

    // A click on an empty spot: a reveal's highlight or message goes.
    void ClickAway()
    {
        this->Click(640.0f, 40.0f);
        this->RunFor(0.5f);
    }

    // How often the sound was started, looping or not.
    int Heard(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    // Pending commands of the location bound to the registered name.
    static int PendingCalls(TLocationH& location, const std::string& name)
    {
        const auto named = [&name](std::function<void()> action) {
            if (!action)
                return false;
            nsFunctionInfo::sFunWrapperImpl<void()> wrapper(&action);
            const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
            return record != nullptr && record->GetName() == name;
        };
        int count = 0;
        for (const auto& command : location.GetCommandManager().GetCommands()) {
            if (!command)
                continue;
            bool found = named(command->mAction);
            for (const auto& finish : command->mFinishFunctions)
                found = found || named(finish);
            count += found ? 1 : 0;
        }
        return count;
    }

    // Waits until the HUD has ended its change of layout.
    void WaitForHud(TLocationH& location)
    {
        for (int i = 0; i < 60 && location.GetMenu() && location.GetMenu()->IsModeTransition(); ++i)
            this->RunFor(0.1f);
    }

    template <class T>
    std::shared_ptr<T> OpenByClick(TLocationH& location, const std::string& object)
    {
        ClickObject(location, object);
        std::shared_ptr<T> game = this->template WaitForTop<T>();
        if (game) {
            this->RunFor(0.5f);
            for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
                this->RunFor(0.1f);
        }
        return game;
    }

    // Back in the location with the HUD in its inventory layout.
    void BackIn(TLocationH& location)
    {
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &location; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &location);
        WaitForHud(location);
    }

    // The melodies of the order minigame played back by clicks on its icicles, each once the game has played it;
    // notes the lesson already gave are not played again.
    void PlayOrder(TLocationH& location, TH1OrderGame& game)
    {
        for (int melody = 0; melody < 3; ++melody) {
            for (int i = 0; i < 400 && game.IsBusy(); ++i)
                this->RunFor(0.05f);
            ASSERT_FALSE(game.IsBusy());
            const auto notes = game.GetCurrentMelody();
            const size_t given = game.GetInput().size() < notes.size() ? game.GetInput().size() : 0;
            for (size_t n = given; n < notes.size(); ++n)
                ASSERT_TRUE(this->ClickClip(*game.GetOwnScene(), "_root.Stal" + std::to_string(notes[n].first + 1)));
            ASSERT_EQ(location.GetStalStagesLeft(), 2 - melody) << "a stage per melody";
        }
    }

    // The machete on the thin stalactite and the order minigame skipped: the way to H2 is open.
    void OpenPassage(TLocationH& location)
    {
        UseOn(location, "Machete", "ThinStal");
        const std::shared_ptr<TH1OrderGame> order = this->template WaitForTop<TH1OrderGame>(5.0f);
        ASSERT_NE(order, nullptr);
        this->RunFor(1.0f);
        order->Skip();
        BackIn(location);
        ASSERT_TRUE(location.IsPassageToH2Open());
    }

    // The trap's lesson texts clicked away, and its zoom onto the right arrow answered by that arrow.
    void ClickTrapTexts(TrapMiniGame& trap)
    {
        for (int i = 0; i < 12; ++i) {
            if (trap.GetZoomObject()) {
                // The lesson's zoom onto the right arrow: its click moves her.
                EXPECT_TRUE(Lessons::ClickZoomObject(trap, LessonInput()));
                this->RunFor(0.6f);
            } else if (Lessons::TextUp(trap)) {
                this->ClickText();
            } else {
                return;
            }
        }
    }

    // The trap's stage played by its solution's steps and out through the last column, the lesson's texts
    // clicked away on the way.
    void PlayTrapStage(TrapMiniGame& trap)
    {
        for (int k = 0; k < 300 && !(trap.GetBoard().IsBuilt() && !trap.IsMoveRunning()); ++k)
            this->RunFor(0.1f);
        ClickTrapTexts(trap);
        const int stage = trap.GetStage();
        ASSERT_TRUE(this->PlayMainSteps(trap)) << "stage " << stage;
        ClickTrapTexts(trap);
        ASSERT_TRUE(this->WalkToLastColumn(trap)) << "stage " << stage;
    }
};

template <class Base>
void LocationHPlayer<Base>::PlayLocationH(std::shared_ptr<TLocationH>& location)
{
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<Scene> h1 = location->SubGameH1().mScene;
    const sLessonInput lesson = LessonInput();
    const auto click = [this](int id) { return this->ClickWidget(id); };
    const auto run = [this](float s) { this->RunFor(s); };

    // H1: the relief and the closed chest looked at, the loose things, the cut, the order game played.
    ClickObject(*location, "Relief");
    EXPECT_GT(location->GetObservationPoints(), 0) << "the relief's observation";
    this->RunFor(4.0f);
    ClickAway();
    // The sound log holds what earlier locations played too.
    const int tries = Heard("SND_COMMON_CHEST_TRY");
    ClickObject(*location, "Chest");
    EXPECT_EQ(Heard("SND_COMMON_CHEST_TRY"), tries + 1);
    this->RunFor(3.0f);
    ClickAway();
    Gather(*location, "Key");
    Gather(*location, "Stone1");
    Gather(*location, "Stone2");
    UseOn(*location, "Machete", "ThinStal");
    const std::shared_ptr<TH1OrderGame> order = this->template WaitForTop<TH1OrderGame>(5.0f);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(Lessons::Order(*order, lesson));
    ASSERT_NO_FATAL_FAILURE(PlayOrder(*location, *order));
    EXPECT_TRUE(location->IsPassageToH2Open());
    BackIn(*location);
    ClickObject(*location, "ThickStal");
    ASSERT_EQ(location->GetCurrentSubGame(), &location->SubGameH2());

    // H2: the key, the stones on the stairs, the three chests.
    Gather(*location, "Key");
    Gather(*location, "Stone3");
    Gather(*location, "Stone4");
    for (int n = 1; n <= 4; ++n)
        UseOn(*location, "Stone", "Stairs");
    ASSERT_EQ(location->GetStairsStones(), 4);

    const std::shared_ptr<HiddenMatchingElements> lids = OpenByClick<HiddenMatchingElements>(*location, "Chest1");
    ASSERT_NE(lids, nullptr);
    ASSERT_TRUE(Lessons::HiddenMatching(*lids, lesson));
    ASSERT_TRUE(PlayHiddenMatching(*lids, click, run));
    BackIn(*location);
    EXPECT_TRUE(location->IsChestOpened(0));

    const std::shared_ptr<SlidersMinigame> sliders = OpenByClick<SlidersMinigame>(*location, "Chest2");
    ASSERT_NE(sliders, nullptr);
    ASSERT_TRUE(Lessons::Sliders(*sliders, lesson));
    for (int stage = 0; stage < 10 && !location->IsChestOpened(1); ++stage)
        ASSERT_TRUE(SlidersDriver::PlayStage(*sliders, click, run)) << stage;
    BackIn(*location);

    const std::shared_ptr<TRotateGame> pipes = OpenByClick<TRotateGame>(*location, "Chest3");
    ASSERT_NE(pipes, nullptr);
    EXPECT_EQ(pipes->GetSceneFile(), "properties/SceneH_Rotate1.xml");
    ASSERT_TRUE(Lessons::Rotate(*pipes, lesson));
    for (int stage = 0; stage < 5 && !location->IsChestOpened(2); ++stage) {
        ASSERT_TRUE(SolveRotateStage(*pipes, click, run)) << stage;
        this->RunFor(3.2f);
    }
    BackIn(*location);
    this->RunFor(2.5f);
    EXPECT_EQ(CountInInventory(*location, "Statute"), 3);

    // H1: three statues raise the doors once, with the critical moment.
    ClickObject(*location, "Entrance");
    ASSERT_EQ(location->GetCurrentSubGame(), &location->SubGameH1());
    UseOn(*location, "Statute", "Pedestal1");
    UseOn(*location, "Statute", "Pedestal2");
    const std::shared_ptr<ClipBase> doors = h1->GetClip("_root.Doors");
    ASSERT_NE(doors, nullptr);
    const float closed = doors->GetTranslationAbsolute().y;
    UseOn(*location, "Statute", "Pedestal4");
    EXPECT_EQ(location->GetStatuesPlaced(), 4);
    EXPECT_TRUE(location->AreDoorsOpened());
    ASSERT_NE(location->GetMajorHintScreen(), nullptr);
    EXPECT_EQ(location->GetMajorHintScreen()->GetScene(), location->GetCriticalMoments());
    this->RunFor(3.0f);
    EXPECT_NEAR(doors->GetTranslationAbsolute().y - closed, -195.0f, 2.0f);
    this->RunFor(1.0f);
    ClickAway();
    EXPECT_TRUE(h1->GetClip("_root.M1") && h1->GetClip("_root.M1")->IsVisible());

    // The corridor's trap: stage 1 solved, then left by the HUD's exit; the corridor stays closed and the next
    // opening goes on with stage 2.
    std::shared_ptr<TrapMiniGame> trap = OpenByClick<TrapMiniGame>(*location, "Corridor");
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap, location->GetTrapGame());
    ASSERT_EQ(trap->GetStage(), 1);
    ASSERT_NO_FATAL_FAILURE(PlayTrapStage(*trap));
    this->RunFor(8.0f);
    ClickTrapTexts(*trap);
    ASSERT_TRUE(this->ClickButton(trap->GetMenu()->GetExitMinigameButton()));
    BackIn(*location);
    EXPECT_FALSE(location->IsTrapWon());
    trap.reset();
    trap = OpenByClick<TrapMiniGame>(*location, "Corridor");
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->GetStage(), 2) << "the solved stage stays solved";
    for (int stage = 0; stage < 6 && !location->IsTrapWon(); ++stage) {
        ASSERT_NO_FATAL_FAILURE(PlayTrapStage(*trap)) << stage;
        this->RunFor(8.0f);
    }
    ASSERT_TRUE(location->IsTrapWon());
    trap.reset();
    BackIn(*location);
    EXPECT_TRUE(h1->GetClip("_root.ArrowH3") && h1->GetClip("_root.ArrowH3")->IsVisible());
    EXPECT_FALSE(h1->GetClip("_root.M1") && h1->GetClip("_root.M1")->IsVisible());
    ClickObject(*location, "Corridor");
    ASSERT_EQ(location->GetCurrentSubGame(), &location->SubGameH3());

    // H3: the small key, the paintings, then the gem search.
    Gather(*location, "SmallKey");
    EXPECT_EQ(CountInInventory(*location, "SmallKey"), 1);
    ClickObject(*location, "Painting1");
    EXPECT_TRUE(location->IsObservation2Revealed());
    this->RunFor(4.0f);
    ClickAway();
    const int observed = location->GetObservationPoints();
    ClickObject(*location, "Painting2");
    EXPECT_EQ(location->GetObservationPoints(), observed) << "the paintings' observation comes once";
    this->RunFor(4.0f);
    ClickAway();
    ClickObject(*location, "GateAct");
    ASSERT_TRUE(location->IsGemSearchStarted());
    WaitForHud(*location);
    EXPECT_EQ(location->GetMenu()->GetMode(), 1) << "the list in place of the inventory";
    const auto pick = [&](int i) {
        const std::shared_ptr<BaseObject> gem = InScene(*location, TLocationH::kGems[i].mName);
        ASSERT_NE(gem, nullptr) << i;
        ASSERT_TRUE(this->ClickButton(gem->GetButton())) << i;
        this->RunFor(3.0f);
    };
    for (int i = 0; i < 8; ++i)
        pick(i);
    // Leaving H3 shows the inventory, coming back the list.
    ClickObject(*location, "Entrance");
    WaitForHud(*location);
    EXPECT_EQ(location->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(location->GetInventory()->IsActive());
    ClickObject(*location, "Corridor");
    WaitForHud(*location);
    EXPECT_EQ(location->GetMenu()->GetMode(), 1);

    // A quit and continue in the middle of the search: the gems found, those lying and the own fields are back.
    const sSearchState before = sSearchState::Of(*location);
    ASSERT_EQ(before.mFound, (std::vector<int>{4, 4, 0, 0}));
    location = this->QuitAndContinue(location);
    ASSERT_NE(location, nullptr);
    ASSERT_EQ(location->GetCurrentSubGame(), &location->SubGameH3());
    WaitForHud(*location);
    const sSearchState after = sSearchState::Of(*location);
    EXPECT_EQ(after.mFound, before.mFound);
    EXPECT_EQ(after.mLying.size(), before.mLying.size());
    for (size_t i = 0; i < std::min(after.mLying.size(), before.mLying.size()); ++i) {
        EXPECT_EQ(after.mLying[i].first, before.mLying[i].first);
        EXPECT_NEAR(after.mLying[i].second.x, before.mLying[i].second.x, 0.5f) << after.mLying[i].first;
        EXPECT_NEAR(after.mLying[i].second.y, before.mLying[i].second.y, 0.5f) << after.mLying[i].first;
    }
    EXPECT_EQ(after.mFields, before.mFields);
    EXPECT_EQ(location->GetMenu()->GetMode(), 1) << "the list again";
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mMakeBat"), 1);
    EXPECT_EQ(PendingCalls(*location, "TLocationH::mMakeEyes"), 1);

    for (int i = 8; i < TLocationH::kGemCount - 1; ++i)
        pick(i);
    // The last one: as the search ends the player leaves for H1 before the HUD has changed back.
    const std::shared_ptr<BaseObject> last = InScene(*location, TLocationH::kGems[TLocationH::kGemCount - 1].mName);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(this->ClickButton(last->GetButton()));
    for (int i = 0; i < 1000 && !location->IsGemSearchDone(); ++i)
        this->Step();
    ASSERT_TRUE(location->IsGemSearchDone());
    EXPECT_EQ(Message(*location), "H3_AllGems");
    ClickObject(*location, "Entrance");
    WaitForHud(*location);
    this->RunFor(1.0f);
    EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameH1()) << "the player stays where he went";
    EXPECT_EQ(location->GetMenu()->GetMode(), 0);
    EXPECT_EQ(CountInInventory(*location, "Gems"), 1) << "placed in H3 and handed over";

    // The small key opens H1's chest, which gives the third key.
    UseOn(*location, "SmallKey", "Chest");
    this->RunFor(2.0f);
    EXPECT_EQ(CountInInventory(*location, "Key"), 3);
    ClickObject(*location, "Corridor");
    ASSERT_EQ(location->GetCurrentSubGame(), &location->SubGameH3());

    // The gate: the gems, a key in a hole, one on the gate, one in the last hole.
    UseOn(*location, "Gems", "GateAct");
    EXPECT_EQ(location->GetGateState(), TLocationH::GateGemsInserted);
    UseOn(*location, "Key", "GateKeyAct3");
    UseOn(*location, "Key", "GateAct");
    EXPECT_TRUE(location->IsKeyInHole(0));
    EXPECT_TRUE(location->IsKeyInHole(2));
    UseOn(*location, "Key", "GateKeyAct2");
    ASSERT_EQ(location->GetGateState(), TLocationH::GateUnlocked);
    this->RunFor(5.5f);
    ClickAway();

    // The end: the trace shown without points, its message clicked away, the note, cutscene 6, then I.
    const std::shared_ptr<NotebookInfo> notebook = this->App().GetNotebookData();
    ASSERT_NE(notebook, nullptr);
    const int tracePoints = location->GetTracePoints();
    ClickObject(*location, "GateAct");
    EXPECT_TRUE(location->IsTrace1Revealed());
    EXPECT_EQ(location->GetTracePoints(), tracePoints) << "no points for a trace shown at the end";
    this->RunFor(0.5f);
    EXPECT_EQ(location->GetCutscene(), nullptr) << "the end waits for the trace's message";
    ClickAway();
    const std::shared_ptr<Cutscene> cutscene = this->template WaitForTop<Cutscene>(3.0f);
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene6.xml");
    const auto& notes = notebook->GetNotes();
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const NotebookNote& note) { return note.mName == "CUTSCENE6_TEXT"; }),
              1);
    const std::weak_ptr<TLocationH> old = location;
    location.reset();
    ASSERT_NE(this->template WaitForTop<TLocationI>(60.0f), nullptr) << "I in H's place";
    this->RunFor(1.0f);
    EXPECT_TRUE(old.expired()) << "H left the screens";
}

class LocationHFixture : public LocationHPlayer<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>> {
protected:
    // The walkthrough meets the lessons as a new player does; the other tests have seen them.
    virtual bool LessonsSeen() const { return true; }

    void SetUp() override
    {
        TrapPlayer<SlidersFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        mSlidersProfile = UseProfile(1);
        ASSERT_NE(mSlidersProfile, nullptr);
        if (LessonsSeen())
            for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                                     HiddenMatchingElements::kClassName, TH1OrderGame::kClassName})
                ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationH> Start() { return ChapterLocationPlayer::Start<TLocationH>("TLocationH"); }
};

} // namespace Mivo
