// LocationDPlayer: location D played as a player does over any chapter location fixture: objects clicked, items
// carried from the inventory or the floor and used by a click on an object, rooms changed by their arrows, the
// minigames of the cubbies and the wheel board won by their drivers. D's walkthrough is its script,
// walkthroughs/D.script.
#pragma once

#include "ChapterLocationFixture.h"
#include "MinigameWins.h"

#include "game/core/ActiveObject.h"
#include "game/core/BaseObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/frontend/Cutscene.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationDPlayer : public virtual Base {
protected:
    // D's own forms beside the base's, which serve the other locations of a fixture that plays several.
    using Base::FindItem;
    using Base::Object;
    using Base::PickUp;
    using Base::WaitBuilt;

    // ---- the rooms' parts

    // Runs until D is on top, built, its saved state served and its cover gone.
    bool WaitBuilt(TLocationD& d, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / this->GetStep()); ++i) {
            this->Step();
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
            if (this->App().GetTopScreen().get() == &d && d.GetFireSlots().size() == 8 && !d.IsLoadRequested() &&
                !d.IsSaveRequested() && (!d.GetCover() || !d.GetCover()->mVisible)) {
                this->RunFor(0.5f);
                return true;
            }
        }
        return false;
    }

    MinigameWins::Input Hands()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](float s) { this->RunFor(s); }};
    }

    // Back in D once the minigame closed.
    void BackInD(TLocationD& d)
    {
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &d; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &d);
        this->RunFor(2.5f);
    }

    // The riddle's cubby opened: the chest's riddles spelled.
    void WinRiddle(TLocationD& d)
    {
        std::shared_ptr<TRiddleGame> riddle = this->template WaitForTop<TRiddleGame>();
        ASSERT_NE(riddle, nullptr);
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinRiddle(*riddle, Hands()));
        riddle.reset();
        ASSERT_NO_FATAL_FAILURE(BackInD(d));
    }

    // The wheel board's minigame opened from the table: every stage turned to its goal.
    void WinWheels(TLocationD& d)
    {
        std::shared_ptr<TMinigameWheels2D> wheels = this->template WaitForTop<TMinigameWheels2D>();
        ASSERT_NE(wheels, nullptr);
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinWheels(*wheels, Hands()));
        wheels.reset();
        ASSERT_NO_FATAL_FAILURE(BackInD(d));
    }

    // A right click on the carried item puts it back into the inventory.
    void PutAway(TLocationD& d)
    {
        if (!d.GetCarried())
            return;
        ASSERT_TRUE(this->PutCarriedItemBackByClick(d));
        this->RunFor(0.5f);
        ASSERT_EQ(d.GetCarried(), nullptr);
    }

    // A click on the message line closes the message it shows.
    void CloseMessage(TLocationD& d)
    {
        const std::shared_ptr<Hint> hint = d.GetHintHint();
        if (!hint || !hint->IsActive())
            return;
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        d.GetHintRect(x, y, w, h);
        this->Click(x + w * 0.5f, y + h * 0.5f);
        this->RunFor(0.5f);
        ASSERT_FALSE(hint->IsActive()) << hint->GetText() << " closed";
    }

    // The object of that name in the current room; null when there is none.
    static std::shared_ptr<ActiveObject> Object(TLocationD& d, const std::string& name)
    {
        if (d.GetCurrentSubGame() == nullptr)
            return nullptr;
        for (const std::shared_ptr<BaseObject>& object : d.GetCurrentSubGame()->mObjects)
            if (object && object->GetName() == name)
                return std::dynamic_pointer_cast<ActiveObject>(object);
        return nullptr;
    }

    // A click on the object's own button where it stands.
    void ClickObject(TLocationD& d, const std::string& name, float after = 0.3f)
    {
        // A highlight takes the next click for itself: the player ends it first.
        ASSERT_TRUE(this->EndHighlightByClick(d)) << "before " << name;
        const std::shared_ptr<ActiveObject> object = Object(d, name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
        this->RunFor(after);
    }

    // The item of that name: carried, in the inventory (the one on top of its stack), or lying in a room.
    static std::shared_ptr<Item> FindItem(TLocationD& d, const std::string& name)
    {
        if (d.GetCarried() && d.GetCarried()->GetName() == name)
            return d.GetCarried();
        // Of a stack, the one a click on its cell takes.
        if (const std::shared_ptr<Item> held = Base::Held(d, name))
            return held;
        return FindLying(d, name);
    }

    // An item of that name lying in the current room; null when none lies there.
    static std::shared_ptr<Item> FindLying(TLocationD& d, const std::string& name)
    {
        if (d.GetCurrentSubGame() && d.GetCurrentSubGame()->mContainer)
            for (const auto& object : d.GetCurrentSubGame()->mContainer->GetObjectList())
                if (const auto item = std::dynamic_pointer_cast<Item>(object); item && item->GetName() == name)
                    return item;
        return nullptr;
    }

    static int InventoryCount(TLocationD& d, const std::string& name)
    {
        int count = 0;
        if (d.GetInventory())
            for (const Inventory::sGroup& group : d.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    count += item && item->GetName() == name ? 1 : 0;
        return count;
    }

    // A click on a lying item: it flies into the inventory.
    void PickUp(TLocationD& d, const std::string& name)
    {
        const std::shared_ptr<Item> item = FindLying(d, name);
        ASSERT_NE(item, nullptr) << name;
        const int before = InventoryCount(d, name);
        ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
        this->RunFor(2.0f);
        ASSERT_EQ(InventoryCount(d, name), before + 1) << name << " picked up";
    }

    // The item taken from the inventory by a click on its cell, then a click on the object uses it there.
    void UseOn(TLocationD& d, const std::string& item, const std::string& object, float after = 0.3f)
    {
        if (!d.GetCarried() || d.GetCarried()->GetName() != item) {
            ASSERT_NO_FATAL_FAILURE(PutAway(d));
            const std::shared_ptr<Item> found = FindItem(d, item);
            ASSERT_NE(found, nullptr) << item;
            ASSERT_TRUE(this->ClickButton(found->GetButton())) << item;
            this->RunFor(0.3f);
            ASSERT_NE(d.GetCarried(), nullptr) << item << " taken";
            ASSERT_EQ(d.GetCarried()->GetName(), item);
        }
        ClickObject(d, object, after);
    }

    std::shared_ptr<TImageExRenderable> Image(TLocationD::sSubGame& room, const std::string& path)
    {
        return room.mScene ? room.mScene->GetContentAs<TImageExRenderable>(path) : nullptr;
    }

    int Played(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    int Released(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "release " + sound || line == "fade " + sound || line == "stop " + sound;
        }));
    }

    // The text id the message line shows; empty when none.
    std::string MessageText(TLocationD& d) const
    {
        const std::shared_ptr<Hint> hint = d.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }
};

} // namespace Mivo
