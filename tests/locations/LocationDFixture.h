// LocationDFixture: the game booted to its menu with profile 1 current and location D shown over it, built, its
// saved state served and its cover gone; D played as a player does: objects clicked, items carried from the
// inventory or the floor and used by a click on an object, rooms changed by their arrows.
#pragma once

#include "support/GameFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/BaseObject.h"
#include "game/core/Hint.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationD.h"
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

class LocationDFixture : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }

    // Runs until D is on top, built, its saved state served and its cover gone.
    bool WaitBuilt(TLocationD& d, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
            if (App().GetTopScreen().get() == &d && d.GetFireSlots().size() == 8 && !d.IsLoadRequested() &&
                !d.IsSaveRequested() && (!d.GetCover() || !d.GetCover()->mVisible)) {
                RunFor(0.5f);
                return true;
            }
        }
        return false;
    }

    // A new D shown over the menu and built.
    std::shared_ptr<TLocationD> StartD()
    {
        auto d = std::make_shared<TLocationD>(&App());
        Show(d);
        EXPECT_TRUE(WaitBuilt(*d)) << "D was not built";
        return d;
    }

    // D's screen taken off and let go: the next StartD reads the save the last one left.
    void Leave(std::shared_ptr<TLocationD>& d)
    {
        const std::weak_ptr<TLocationD> old = d;
        App().PopScreen();
        d.reset();
        RunFor(0.3f);
        EXPECT_TRUE(old.expired()) << "the old location left";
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
        if (d.IsObjectZoomActive())
            d.CancelHintAndZoom();
        const std::shared_ptr<ActiveObject> object = Object(d, name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(ClickButton(object->GetButton())) << name;
        RunFor(after);
    }

    // The item of that name: carried, in the inventory, or lying in a room.
    static std::shared_ptr<Item> FindItem(TLocationD& d, const std::string& name)
    {
        if (d.GetCarried() && d.GetCarried()->GetName() == name)
            return d.GetCarried();
        if (d.GetInventory())
            for (const Inventory::sGroup& group : d.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    if (item && item->GetName() == name)
                        return item;
        if (d.GetCurrentSubGame() && d.GetCurrentSubGame()->mContainer)
            for (const auto& object : d.GetCurrentSubGame()->mContainer->GetObjectList())
                if (const auto item = std::dynamic_pointer_cast<Item>(object); item && item->GetName() == name)
                    return item;
        return nullptr;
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
        ASSERT_TRUE(ClickButton(item->GetButton())) << name;
        RunFor(2.0f);
        ASSERT_EQ(InventoryCount(d, name), before + 1) << name << " picked up";
    }

    // The item taken from the inventory by a click on its cell, then a click on the object uses it there.
    void UseOn(TLocationD& d, const std::string& item, const std::string& object, float after = 0.3f)
    {
        if (!d.GetCarried() || d.GetCarried()->GetName() != item) {
            const std::shared_ptr<Item> found = FindItem(d, item);
            ASSERT_NE(found, nullptr) << item;
            ASSERT_TRUE(ClickButton(found->GetButton())) << item;
            RunFor(0.3f);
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
        const auto& log = SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    int Released(const std::string& sound) const
    {
        const auto& log = SoundLog();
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
