// LocationEFixture: the game booted to its menu with profile 1, location E shown over it (built directly, or
// through the factory and Play once E has its row) and played by clicks: objects and items by their buttons,
// items carried from the inventory and used by a click on the object, the in-game menu's exit to save.
#pragma once

#include "ChapterLocationFixture.h"

#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/Hint.h"
#include "game/core/ScreensManager.h"
#include "game/locations/LocationE.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Transform.h"
#include "tools/qm-data/LocationEData.h"

#include <string>

namespace Mivo {

class LocationEFixture : public ChapterLocationFixture {
protected:
    void SetUp() override
    {
        TLocationE::ResetProcessState();
        ChapterLocationFixture::SetUp();
    }

    // E shown over the menu and built (its save, when there is one, served).
    std::shared_ptr<TLocationE> StartE()
    {
        auto location = std::make_shared<TLocationE>(&App());
        Show(location);
        EXPECT_TRUE(WaitBuilt(*location));
        return location;
    }

    // Escape, the in-game menu's exit and its Yes: the save is written and E leaves.
    void ExitThroughMenu(std::shared_ptr<TLocationE>& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        ASSERT_NE(hud, nullptr);
        PressKey(kEscape);
        Step();
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        ASSERT_TRUE(ClickButton(hud->GetYesButton()));
        ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
        const std::weak_ptr<TLocationE> old = location;
        location.reset();
        RunFor(0.5f);
        ASSERT_TRUE(old.expired()) << "the old location left";
    }

    // Saved through the menu's exit, then a new E built from the save.
    std::shared_ptr<TLocationE> Reload(std::shared_ptr<TLocationE>& location)
    {
        ExitThroughMenu(location);
        return StartE();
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
        ASSERT_TRUE(ClickButton(object->GetButton())) << name;
        RunFor(0.3f);
    }

    // The item carried (taken from the inventory by a click on its cell), then a click on the object's place.
    void UseOn(TLocationE& location, const std::string& item, const std::string& object)
    {
        const std::shared_ptr<Item> found = FindItem(location, item);
        ASSERT_NE(found, nullptr) << item;
        if (location.GetCarried() != found) {
            if (location.GetCarried())
                location.ReturnCarriedItem();
            ASSERT_TRUE(ClickButton(found->GetButton())) << item;
            RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), found) << item << " taken";
        }
        const std::shared_ptr<BaseObject> target = In(*location.GetCurrentSubGame(), object);
        ASSERT_NE(target, nullptr) << object;
        const MivoVector2 at = target->GetPosition();
        Click(at.x, at.y);
        RunFor(0.3f);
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
        const auto& log = SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    void ToSubScene(TLocationE& e, int sub)
    {
        e.SwitchToSubScene(&e.SubGame(sub - 1));
        RunFor(0.5f);
        ASSERT_EQ(e.GetCurrentSubGame(), &e.SubGame(sub - 1));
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
        e.ReturnCarriedItem();
        ClickObject(e, "E1Stones");
        RunFor(2.0f);
        ASSERT_TRUE(InInventory(e, "Rock"));
        PickUp(e, "Statute");
        PickUp(e, "Scale");
        ClickObject(e, "E1GotoE2");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E2());
        UseOn(e, "Scale", "E2Balance");
        ASSERT_TRUE(e.Fields().scaleOnBalance);
        UseOn(e, "Rock", "E2Balance");
        ASSERT_TRUE(e.Fields().rockOnBalance);
        PickUp(e, "Hammer");
        for (int blow = 1; blow <= 5; ++blow) {
            UseOn(e, "Hammer", "E2Balance");
            if (blow < 5) {
                RunFor(0.5f);
                EXPECT_TRUE(Visible(e, 2, "_root.Rock" + std::to_string(blow + 1))) << blow;
                EXPECT_FALSE(Visible(e, 2, "_root.Rock" + std::to_string(blow))) << blow;
                EXPECT_FALSE(e.IsStepDone(60)) << blow;
            }
        }
        // The last blow holds the hammer for 0.501 s.
        EXPECT_FALSE(e.GetItemActionsEnabled());
        RunFor(0.5f);
        EXPECT_TRUE(e.GetItemActionsEnabled());
        EXPECT_TRUE(e.IsStepDone(60));
        EXPECT_TRUE(Visible(e, 2, "_root.Balance4"));
        e.ReturnCarriedItem();
        PickUp(e, "BetterRock");
        EXPECT_TRUE(Visible(e, 2, "_root.Balance2")) << "the empty scale again";
        EXPECT_FALSE(Visible(e, 2, "_root.Balance4"));
        UseOn(e, "Machete", "E2Root");
        RunFor(2.0f);
        EXPECT_TRUE(InInventory(e, "RootStick"));
        EXPECT_EQ(NameOfCarried(e), "Machete") << "the machete stays in hand";
        e.ReturnCarriedItem();
        ClickObject(e, "E2GotoE1");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E1());
        UseOn(e, "RootStick", "E1Branch");
        EXPECT_FALSE(InInventory(e, "RootStick"));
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
                ASSERT_TRUE(ClickButton(item->GetButton())) << name;
                RunFor(0.2f);
                ASSERT_EQ(e.GetCarried(), nullptr) << name << " went to the list";
            }
        RunFor(4.0f);
    }

    // E5's search started by its balloon going and played to the end.
    void SearchE5(TLocationE& e)
    {
        ClickObject(e, "E1Lianas");
        ASSERT_EQ(e.GetCurrentSubGame(), &e.E5());
        EXPECT_FALSE(e.GetInventory()->IsActive()) << "the list replaces the inventory";
        EXPECT_FALSE(e.Fields().E5HiddenObjects->IsStarted()) << "not before its balloon went";
        RunFor(1.0f);
        ClickAway();
        RunFor(1.0f);
        ASSERT_TRUE(e.Fields().E5HiddenObjects->IsStarted());
        PickAll(e, {"R", "RR", "G"}, 4);
        PickAll(e, {"Y"}, 4);
        RunFor(3.0f);
        EXPECT_TRUE(e.Fields().e5SearchDone);
        EXPECT_TRUE(InInventory(e, "Fruits"));
    }

    // The statues given their pairs (statuette and hat, then water and fruits); the figure taken.
    void Statues(TLocationE& e)
    {
        ToSubScene(e, 2);
        PickUp(e, "Hat");
        ToSubScene(e, 3);
        PickUp(e, "Bowl");
        UseOn(e, "Statute", "E3Statute1");
        EXPECT_EQ(e.Fields().statueStages, 0) << "half a pair moves nothing";
        UseOn(e, "Hat", "E3Statute2");
        EXPECT_EQ(e.Fields().statueStages, 1);
        ToSubScene(e, 2);
        UseOn(e, "Bowl", "E2Stream");
        RunFor(2.0f);
        ASSERT_TRUE(InInventory(e, "BowlWater"));
        ToSubScene(e, 3);
        UseOn(e, "BowlWater", "E3Statute1");
        UseOn(e, "Fruits", "E3Statute2");
        EXPECT_EQ(e.Fields().statueStages, 2);
        RunFor(3.5f);
        EXPECT_NE(e.Fields().figureItem, nullptr) << "not before 4.0 s";
        RunFor(0.5f);
        EXPECT_EQ(e.Fields().figureItem, nullptr);
        PickUp(e, "Figure");
    }

    // A click where nothing is, to end a message or a reveal's highlight.
    void ClickAway()
    {
        Click(512.0f, 40.0f);
        RunFor(0.5f);
    }
};

} // namespace Mivo
