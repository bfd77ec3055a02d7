// LocationHFixture: the game booted on a profile that has seen the minigames' tutorials, with H started through
// the location factory and played as a player does: objects clicked, items picked up and used by clicks, the
// minigames played by their drivers (the trap by its solution steps, the sliders by their search, the pipes and
// the golden lids by their hints), the in-game menu's exit and the main menu's Play.
#pragma once

#include "minigames/TrapGameFixture.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RotateDriver.h"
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
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/NotebookData.h"
#include "game/locations/LocationH.h"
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
#include <string>
#include <vector>

namespace Mivo {

class LocationHFixture : public TrapPlayer<SlidersFixture> {
protected:
    static constexpr int kEscape = 27;

    void SetUp() override
    {
        TrapPlayer<SlidersFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        mSlidersProfile = UseProfile(1);
        ASSERT_NE(mSlidersProfile, nullptr);
        // Tutorials seen: the walk plays the games themselves.
        for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                                 HiddenMatchingElements::kClassName, TH1OrderGame::kClassName})
            ProfileAddCompletedGame(game);
    }

    // Runs until the location is on top, built, its saved state served and its cover gone.
    bool WaitBuilt(TLocationH& location, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
            if (App().GetTopScreen().get() == &location && location.GetCurrentSubGame() != nullptr &&
                !location.GetCurrentSubGame()->mObjects.empty() && !location.IsLoadRequested()) {
                RunFor(1.5f);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<TLocationH> Start()
    {
        auto location = std::dynamic_pointer_cast<TLocationH>(LocationFactory::Create("TLocationH", &App()));
        EXPECT_NE(location, nullptr) << "the factory's row is the real class";
        if (!location)
            return nullptr;
        Show(location);
        EXPECT_TRUE(WaitBuilt(*location));
        return location;
    }

    // Escape, the in-game menu's exit and Yes; then the main menu's Play continues the profile's location.
    std::shared_ptr<TLocationH> QuitAndContinue(std::shared_ptr<TLocationH>& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        EXPECT_NE(hud, nullptr);
        if (!hud)
            return nullptr;
        PressKey(kEscape);
        Step();
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        EXPECT_TRUE(ClickButton(hud->GetYesButton()));
        const std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        const std::weak_ptr<TLocationH> old = location;
        location.reset();
        RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "the old location left";
        // The null renderer's pictures have no pixels for the entries' hit masks: Play is run directly.
        menu->OnPlay();
        const std::shared_ptr<TLocationH> again = WaitForTop<TLocationH>(20.0f);
        if (again) {
            EXPECT_TRUE(WaitBuilt(*again));
        }
        return again;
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
        if (location.IsObjectZoomActive())
            location.CancelHintAndZoom();
        const std::shared_ptr<BaseObject> object = InScene(location, name);
        ASSERT_NE(object, nullptr) << "no object " << name;
        ASSERT_TRUE(ClickButton(object->GetButton())) << name;
        RunFor(0.3f);
    }

    static std::shared_ptr<Item> InInventory(TLocationH& location, const std::string& name)
    {
        if (location.GetInventory())
            for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    if (item && item->GetName() == name)
                        return item;
        return nullptr;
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

    // A click on the lying item: it flies into the inventory.
    void PickUp(TLocationH& location, const std::string& name)
    {
        const std::shared_ptr<Item> item = std::dynamic_pointer_cast<Item>(InScene(location, name));
        ASSERT_NE(item, nullptr) << name << " lies in the sub-scene";
        ASSERT_TRUE(ClickButton(item->GetButton())) << name;
        RunFor(2.0f);
    }

    // The item taken from the inventory by a click on its cell, then used by a click on the object.
    void UseOn(TLocationH& location, const std::string& item, const std::string& object)
    {
        const std::shared_ptr<Item> held = InInventory(location, item);
        ASSERT_NE(held, nullptr) << item << " in the inventory";
        if (location.GetCarried() != held) {
            ASSERT_TRUE(ClickButton(held->GetButton())) << item;
            RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), held) << item << " taken";
        }
        ClickObject(location, object);
        RunFor(0.3f);
        if (location.GetCarried())
            location.ReturnCarriedItem();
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
        Click(640.0f, 40.0f);
        RunFor(0.5f);
    }

    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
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
            RunFor(0.1f);
    }

    template <class T>
    std::shared_ptr<T> OpenByClick(TLocationH& location, const std::string& object)
    {
        ClickObject(location, object);
        std::shared_ptr<T> game = WaitForTop<T>();
        if (game) {
            RunFor(0.5f);
            for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
                RunFor(0.1f);
        }
        return game;
    }

    // Back in the location with the HUD in its inventory layout.
    void BackIn(TLocationH& location)
    {
        for (int i = 0; i < 100 && App().GetTopScreen().get() != &location; ++i)
            RunFor(0.1f);
        ASSERT_EQ(App().GetTopScreen().get(), &location);
        WaitForHud(location);
    }

    // The melodies of the order minigame played back by clicks on its icicles, each once the game has played it.
    void PlayOrder(TLocationH& location, TH1OrderGame& game)
    {
        const std::shared_ptr<Scene> h1 = location.SubGameH1().mScene;
        for (int melody = 0; melody < 3; ++melody) {
            for (int i = 0; i < 400 && game.IsBusy(); ++i)
                RunFor(0.05f);
            ASSERT_FALSE(game.IsBusy());
            const auto notes = game.GetCurrentMelody();
            for (const auto& note : notes)
                ASSERT_TRUE(ClickClip(*game.GetOwnScene(), "_root.Stal" + std::to_string(note.first + 1)));
            ASSERT_EQ(location.GetStalStagesLeft(), 2 - melody) << "a stage per melody";
        }
    }

    // The machete on the thin stalactite and the order minigame skipped: the way to H2 is open.
    void OpenPassage(TLocationH& location)
    {
        UseOn(location, "Machete", "ThinStal");
        const std::shared_ptr<TH1OrderGame> order = WaitForTop<TH1OrderGame>(5.0f);
        ASSERT_NE(order, nullptr);
        RunFor(1.0f);
        order->Skip();
        BackIn(location);
        ASSERT_TRUE(location.IsPassageToH2Open());
    }
};

} // namespace Mivo
