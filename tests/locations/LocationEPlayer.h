// LocationEPlayer: location E played by clicks over any chapter location fixture: objects and items by their
// buttons, items carried from the inventory and used by a click on the object's place, put back by a right click,
// the searches' items picked, the gates' minigames won by their drivers. E's walkthrough is its script,
// walkthroughs/E.script.
#pragma once

#include "ChapterLocationFixture.h"
#include "MinigameWins.h"

#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/SceneOverlays.h"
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
        ASSERT_NE(target->GetButton(), nullptr) << object;
        // Where its picture takes the click: an outline's open middle takes none.
        const std::optional<TPoint<int>> at = this->HitPointOf(*target->GetButton());
        ASSERT_TRUE(at.has_value()) << object << " takes no click";
        this->Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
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

    // A click where nothing is, to end a message or a reveal's highlight.
    void ClickAway()
    {
        this->Click(512.0f, 40.0f);
        this->RunFor(0.5f);
    }
};

} // namespace Mivo
