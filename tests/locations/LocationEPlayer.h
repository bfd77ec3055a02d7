// LocationEPlayer: location E played by clicks over any chapter location fixture: objects and items by their
// buttons, items carried from the inventory and used by a click on the object's place, put back by a right click,
// the searches' items picked, the gates' minigames won by their drivers; and the whole of E, from its arrival to
// location F, as one script shared by E's own walkthrough and the whole game's.
#pragma once

#include "ChapterLocationFixture.h"
#include "MinigameWins.h"

#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/Hint.h"
#include "game/core/ScreensManager.h"
#include "game/frontend/Cutscene.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationF.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Transform.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationEPlayer : public virtual Base {
protected:
    // From E on top and built, entered fresh as D hands over (the machete held, nothing done), to F on top after
    // cutscene 4: the lianas, the balance and the bridge, E5's search, the better rock on the button, gates 1 and
    // 3 by their minigames, the statues and E4's search, the axe on the root, gate 2 by its sliders, the
    // footprints' trace on the way out. Once, with E5's search done, the game is left through the in-game menu
    // and continued with Play, and goes on from there. e is reset and the old E gone.
    void PlayLocationE(std::shared_ptr<TLocationE>& e)
    {
        ASSERT_NE(e, nullptr);
        ASSERT_NO_FATAL_FAILURE(ToTheBridge(*e));
        ASSERT_NO_FATAL_FAILURE(SearchE5(*e));
        ClickObject(*e, "E5GotoE1");
        this->RunFor(1.0f);
        ASSERT_EQ(e->GetCurrentSubGame(), &e->E1());

        // Left and continued: the search stays done, its fruits and the bridge kept.
        std::shared_ptr<TLocationE> again = this->QuitAndContinue(e);
        ASSERT_NE(again, nullptr) << "E continued";
        e = again;
        again.reset();
        EXPECT_TRUE(e->Fields().e5SearchDone) << "the search stays done";
        EXPECT_TRUE(this->InInventory(*e, "Fruits"));
        EXPECT_TRUE(Visible(*e, 1, "_root.Branch")) << "the bridge stays";
        ASSERT_EQ(e->GetCurrentSubGame(), &e->E1());

        // The better rock on the button wakes the gates.
        ASSERT_NO_FATAL_FAILURE(UseOn(*e, "BetterRock", "E1Button"));
        ASSERT_TRUE(static_cast<bool>(e->Fields().e1Gates[0]->GetClickHandler())) << "the gates awake";
        // The critical moment shows its time, then a click takes its layer away.
        this->RunFor(4.0f);
        ClickAway();

        // Gate 1 by its matching pictures, gate 3 by its hidden matching.
        ClickObject(*e, "E1Gate1");
        ASSERT_NO_FATAL_FAILURE(WinMatching(*e));
        ASSERT_TRUE(e->Fields().gateOpen[0]);
        ClickObject(*e, "E1Gate3");
        ASSERT_NO_FATAL_FAILURE(WinHiddenMatching(*e));
        ASSERT_TRUE(e->Fields().gateOpen[2]);

        // The statues given their pairs through the open gate 1; the figure starts E4's search behind gate 3.
        ASSERT_NO_FATAL_FAILURE(GiveTheStatuesTheirPairs(*e));
        ClickObject(*e, "E3GotoE1");
        ClickObject(*e, "E1Gate3");
        ASSERT_EQ(e->GetCurrentSubGame(), &e->E4());
        ASSERT_NO_FATAL_FAILURE(UseOn(*e, "Figure", "E4StoneShelf1"));
        ASSERT_TRUE(e->Fields().e4SearchActive);
        this->RunFor(2.0f);
        ASSERT_NO_FATAL_FAILURE(PickAll(*e, {"Bat", "Bird", "Spider", "Snake"}, 3));
        this->RunFor(3.0f);
        ASSERT_FALSE(e->Fields().e4SearchActive);
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*e, "Axe"));
        // The critical moment of the axe.
        this->RunFor(4.0f);
        ClickAway();
        ClickObject(*e, "E4GotoE1");
        ASSERT_EQ(e->GetCurrentSubGame(), &e->E1());

        // Three blows free gate 2; its sliders open it.
        for (int blow = 1; blow <= 3; ++blow) {
            ASSERT_NO_FATAL_FAILURE(UseOn(*e, "Axe", "E1Root"));
            this->RunFor(0.5f);
        }
        this->RunFor(1.0f);
        ASSERT_EQ(e->Fields().axeCuts, 3);
        ASSERT_NO_FATAL_FAILURE(PutAway(*e));
        ClickObject(*e, "E1Gate2");
        ASSERT_NO_FATAL_FAILURE(WinSliders(*e));
        ASSERT_TRUE(e->Fields().gateOpen[1]);

        // Through gate 2: the footprints' trace first if still unfound (its message holds every click for its
        // time), then cutscene 4 and F.
        ClickObject(*e, "E1Gate2");
        const std::shared_ptr<Cutscene> cutscene = this->template WaitForTop<Cutscene>(30.0f);
        ASSERT_NE(cutscene, nullptr) << "cutscene 4";
        const std::weak_ptr<TLocationE> old = e;
        e.reset();
        ASSERT_NE(this->template WaitForTop<TLocationF>(60.0f), nullptr) << "F came up";
        this->RunFor(1.0f);
        EXPECT_TRUE(old.expired()) << "F replaced E";
    }

    // ---- the gates' games

    MinigameWins::Input Hands()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](float s) { this->RunFor(s); }};
    }

    // Back in E once the minigame closed, its last text clicked away.
    void BackInE(TLocationE& e)
    {
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &e; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &e);
        this->RunFor(4.0f);
        ClickAway();
    }

    // The minigame a gate opened, built and shown.
    template <class T>
    std::shared_ptr<T> Opened()
    {
        const std::shared_ptr<T> game = this->template WaitForTop<T>();
        EXPECT_NE(game, nullptr);
        this->RunFor(2.5f);
        return game;
    }

    void WinMatching(TLocationE& e)
    {
        std::shared_ptr<TwoMatchingMinigame> matching = Opened<TwoMatchingMinigame>();
        ASSERT_NE(matching, nullptr);
        const std::weak_ptr<TwoMatchingMinigame> game = matching;
        ASSERT_TRUE(MinigameWins::WinTwoMatching(*matching, Hands(), [this, game] {
            return this->App().GetTopScreen() == game.lock();
        }));
        matching.reset();
        ASSERT_NO_FATAL_FAILURE(BackInE(e));
    }

    void WinHiddenMatching(TLocationE& e)
    {
        std::shared_ptr<HiddenMatchingElements> hidden = Opened<HiddenMatchingElements>();
        ASSERT_NE(hidden, nullptr);
        ASSERT_TRUE(MinigameWins::WinHiddenMatching(*hidden, Hands()));
        hidden.reset();
        ASSERT_NO_FATAL_FAILURE(BackInE(e));
    }

    void WinSliders(TLocationE& e)
    {
        std::shared_ptr<SlidersMinigame> sliders = Opened<SlidersMinigame>();
        ASSERT_NE(sliders, nullptr);
        ASSERT_TRUE(MinigameWins::WinSliders(*sliders, Hands()));
        sliders.reset();
        ASSERT_NO_FATAL_FAILURE(BackInE(e));
    }

    // ---- the rooms

    // The statuette and the hat, then the water and the fruits, given to the statues through the open gate 1;
    // the figure they give taken. Starts and ends in E3.
    void GiveTheStatuesTheirPairs(TLocationE& e)
    {
        ClickObject(e, "E1GotoE2");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E2());
        ASSERT_NO_FATAL_FAILURE(this->PickUp(e, "Hat"));
        ClickObject(e, "E2GotoE1");
        ClickObject(e, "E1Gate1");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E3());
        ASSERT_NO_FATAL_FAILURE(this->PickUp(e, "Bowl"));
        ASSERT_NO_FATAL_FAILURE(UseOn(e, "Statute", "E3Statute1"));
        EXPECT_EQ(e.Fields().statueStages, 0) << "half a pair moves nothing";
        ASSERT_NO_FATAL_FAILURE(UseOn(e, "Hat", "E3Statute2"));
        ASSERT_EQ(e.Fields().statueStages, 1);
        ClickObject(e, "E3GotoE1");
        ClickObject(e, "E1GotoE2");
        ASSERT_NO_FATAL_FAILURE(UseOn(e, "Bowl", "E2Stream"));
        this->RunFor(2.0f);
        ASSERT_TRUE(this->InInventory(e, "BowlWater"));
        ClickObject(e, "E2GotoE1");
        ClickObject(e, "E1Gate1");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E3());
        ASSERT_NO_FATAL_FAILURE(UseOn(e, "BowlWater", "E3Statute1"));
        ASSERT_NO_FATAL_FAILURE(UseOn(e, "Fruits", "E3Statute2"));
        ASSERT_EQ(e.Fields().statueStages, 2);
        this->RunFor(4.0f);
        ASSERT_NO_FATAL_FAILURE(this->PickUp(e, "Figure"));
    }

    // A right click on the carried item puts it back into the inventory.
    void PutAway(TLocationE& e)
    {
        const std::shared_ptr<Item> carried = e.GetCarried();
        if (!carried)
            return;
        const MivoVector2 at = carried->GetPosition();
        this->Click(at.x, at.y, 1);
        this->RunFor(0.5f);
        ASSERT_EQ(e.GetCarried(), nullptr) << carried->GetName() << " put back";
    }

    // The object of that name in the sub-scene's list; null when it has none.
    static std::shared_ptr<BaseObject> In(TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        for (const std::shared_ptr<BaseObject>& object : subGame.mObjects)
            if (object && object->GetName() == name)
                return object;
        return nullptr;
    }

    static std::shared_ptr<ActiveObject> Active(TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return std::dynamic_pointer_cast<ActiveObject>(In(subGame, name));
    }

    // A click on the object's button in the current sub-scene.
    void ClickObject(TLocationE& location, const std::string& name)
    {
        const std::shared_ptr<BaseObject> object = In(*location.GetCurrentSubGame(), name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
        this->RunFor(0.3f);
    }

    // The item carried (taken from the inventory by a click on its cell), then a click on the object's place.
    void UseOn(TLocationE& location, const std::string& item, const std::string& object)
    {
        const std::shared_ptr<Item> found = this->FindItem(location, item);
        ASSERT_NE(found, nullptr) << item;
        if (location.GetCarried() != found) {
            ASSERT_NO_FATAL_FAILURE(PutAway(location));
            ASSERT_TRUE(this->ClickButton(found->GetButton())) << item;
            this->RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), found) << item << " taken";
        }
        const std::shared_ptr<BaseObject> target = In(*location.GetCurrentSubGame(), object);
        ASSERT_NE(target, nullptr) << object;
        const MivoVector2 at = target->GetPosition();
        this->Click(at.x, at.y);
        this->RunFor(0.3f);
    }

    // The text id the hint box shows now; empty when it shows none.
    static std::string Message(TLocationE& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }

    // Plays of the sound, looping or not.
    int Played(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    bool Visible(TLocationE& e, int sub, const std::string& clip)
    {
        const std::shared_ptr<ClipBase> c = e.SubGame(sub - 1).mScene->GetClip(clip);
        if (!c || !c->IsVisible())
            return false;
        if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(c->GetContent()))
            return image->IsVisible();
        return true;
    }

    // Through the lianas, the rock, the balance's five blows and the root stick to the bridge over to E5.
    void ToTheBridge(TLocationE& e)
    {
        UseOn(e, "Machete", "E1Table");
        ASSERT_FALSE(e.Fields().lianasOnTable);
        ASSERT_NO_FATAL_FAILURE(PutAway(e));
        ClickObject(e, "E1Stones");
        this->RunFor(2.0f);
        ASSERT_TRUE(this->InInventory(e, "Rock"));
        this->PickUp(e, "Statute");
        this->PickUp(e, "Scale");
        ClickObject(e, "E1GotoE2");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E2());
        UseOn(e, "Scale", "E2Balance");
        ASSERT_TRUE(e.Fields().scaleOnBalance);
        UseOn(e, "Rock", "E2Balance");
        ASSERT_TRUE(e.Fields().rockOnBalance);
        this->PickUp(e, "Hammer");
        for (int blow = 1; blow <= 5; ++blow) {
            UseOn(e, "Hammer", "E2Balance");
            if (blow < 5) {
                this->RunFor(0.5f);
                EXPECT_TRUE(Visible(e, 2, "_root.Rock" + std::to_string(blow + 1))) << blow;
                EXPECT_FALSE(Visible(e, 2, "_root.Rock" + std::to_string(blow))) << blow;
                EXPECT_FALSE(e.IsStepDone(60)) << blow;
            }
        }
        // The last blow holds the hammer for 0.501 s.
        EXPECT_FALSE(e.GetItemActionsEnabled());
        this->RunFor(0.5f);
        EXPECT_TRUE(e.GetItemActionsEnabled());
        EXPECT_TRUE(e.IsStepDone(60));
        EXPECT_TRUE(Visible(e, 2, "_root.Balance4"));
        ASSERT_NO_FATAL_FAILURE(PutAway(e));
        this->PickUp(e, "BetterRock");
        EXPECT_TRUE(Visible(e, 2, "_root.Balance2")) << "the empty scale again";
        EXPECT_FALSE(Visible(e, 2, "_root.Balance4"));
        UseOn(e, "Machete", "E2Root");
        this->RunFor(2.0f);
        EXPECT_TRUE(this->InInventory(e, "RootStick"));
        EXPECT_EQ(NameOfCarried(e), "Machete") << "the machete stays in hand";
        ASSERT_NO_FATAL_FAILURE(PutAway(e));
        ClickObject(e, "E2GotoE1");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E1());
        UseOn(e, "RootStick", "E1Branch");
        EXPECT_FALSE(this->InInventory(e, "RootStick"));
        EXPECT_TRUE(Visible(e, 1, "_root.Branch"));
    }

    static std::string NameOfCarried(TLocationE& e) { return e.GetCarried() ? e.GetCarried()->GetName() : ""; }

    // Every item of the family's numbers picked by a click on it.
    void PickAll(TLocationE& e, std::initializer_list<const char*> families, int count, int first = 1)
    {
        for (const char* family : families)
            for (int i = first; i <= count; ++i) {
                const std::string name = family + std::to_string(i);
                const std::shared_ptr<BaseObject> item = In(*e.GetCurrentSubGame(), name);
                ASSERT_NE(item, nullptr) << name;
                ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
                this->RunFor(0.2f);
                ASSERT_EQ(e.GetCarried(), nullptr) << name << " went to the list";
            }
        this->RunFor(4.0f);
    }

    // E5's search started by its balloon going and played to the end.
    void SearchE5(TLocationE& e)
    {
        ClickObject(e, "E1Lianas");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E5());
        EXPECT_FALSE(e.GetInventory()->IsActive()) << "the list replaces the inventory";
        EXPECT_FALSE(e.Fields().E5HiddenObjects->IsStarted()) << "not before its balloon went";
        this->RunFor(1.0f);
        ClickAway();
        this->RunFor(1.0f);
        ASSERT_TRUE(e.Fields().E5HiddenObjects->IsStarted());
        PickAll(e, {"R", "RR", "G"}, 4);
        PickAll(e, {"Y"}, 4);
        this->RunFor(3.0f);
        EXPECT_TRUE(e.Fields().e5SearchDone);
        EXPECT_TRUE(this->InInventory(e, "Fruits"));
    }

    // A click where nothing is, to end a message or a reveal's highlight.
    void ClickAway()
    {
        this->Click(512.0f, 40.0f);
        this->RunFor(0.5f);
    }
};

} // namespace Mivo
