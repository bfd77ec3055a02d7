// LocationHPlayer: location H played as a player does, over any chapter location player with the trap's player:
// objects clicked, items picked up and used by clicks, the minigames played by their drivers (the trap by its
// solution steps, the sliders by their search, the pipes and the golden lids by their hints), their lessons clicked
// through where the profile has not seen them, the in-game menu's exit and the main menu's Play. H's walkthrough is
// its script, walkthroughs/H.script.
#pragma once

#include "ChapterLocationFixture.h"
#include "minigames/TrapPlayer.h"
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
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/SceneOverlays.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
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
        // A highlight takes the next click for itself: the player ends it first.
        ASSERT_TRUE(this->EndHighlightByClick(location)) << "before " << name;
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
};

} // namespace Mivo
