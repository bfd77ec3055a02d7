// ChapterLocationFixture: the game booted to its main menu with profile 1 current, a chapter location started
// from the factory over the menu and played as a player does: items picked up and used by clicks, the in-game
// menu's exit and the main menu's Play to quit and continue.
#pragma once

#include "support/GameFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/BaseObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationBase.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ChapterLocationFixture : public GameFixture {
protected:
    static constexpr int kEscape = 27;

    // Every name the locations, their minigames and cutscenes look up is in the generated data.
    bool StrictLookups() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }

    // Runs until the location is on top, built, its saved state served and its cover gone.
    template <class T>
    bool WaitBuilt(T& location, float seconds = 20.0f)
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

    // The location of that class from the factory, shown over the menu and built.
    template <class T>
    std::shared_ptr<T> Start(const std::string& className)
    {
        auto location = std::dynamic_pointer_cast<T>(LocationFactory::Create(className, &App()));
        EXPECT_NE(location, nullptr) << "the factory's row is the real class";
        if (!location)
            return nullptr;
        Show(location);
        EXPECT_TRUE(WaitBuilt(*location));
        return location;
    }

    // The in-game menu's exit and its Yes, then the main menu's Play: the location continued from its save.
    template <class T>
    std::shared_ptr<T> QuitAndContinue(std::shared_ptr<T>& location)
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
        const std::weak_ptr<T> old = location;
        location.reset();
        RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "the old location left";
        menu->OnPlay();
        const std::shared_ptr<T> again = WaitForTop<T>(20.0f);
        if (again) {
            EXPECT_TRUE(WaitBuilt(*again));
        }
        return again;
    }

    // The item of that name lying in the current sub-scene or held by the inventory; null when there is none.
    static std::shared_ptr<Item> FindItem(TLocationBase& location, const std::string& name)
    {
        if (const auto carried = location.GetCarried(); carried && carried->GetName() == name)
            return carried;
        if (location.GetInventory())
            for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    if (item && item->GetName() == name)
                        return item;
        // Lying in the scene: the object table knows it.
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object != nullptr ? std::dynamic_pointer_cast<Item>(object->GetSelfObject()) : nullptr;
    }

    static bool InInventory(TLocationBase& location, const std::string& name)
    {
        if (!location.GetInventory())
            return false;
        for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item && item->GetName() == name)
                    return true;
        return false;
    }

    // A click on the lying item: it flies into the inventory. One given straight into the inventory needs none.
    void PickUp(TLocationBase& location, const std::string& name)
    {
        const std::shared_ptr<Item> item = FindItem(location, name);
        ASSERT_NE(item, nullptr) << name;
        if (InInventory(location, name))
            return;
        const MivoVector2 at = item->GetPosition();
        ASSERT_TRUE(ClickButton(item->GetButton())) << name;
        RunFor(2.0f);
        ASSERT_TRUE(InInventory(location, name)) << name << " picked up at " << at.x << ", " << at.y;
    }

    // A click on the item's inventory cell takes it; a click on the clip uses it there.
    void UseItemOn(TLocationBase& location, const std::string& name, const std::string& clipPath)
    {
        const std::shared_ptr<Item> item = FindItem(location, name);
        ASSERT_NE(item, nullptr) << name;
        if (location.GetCarried() != item) {
            ASSERT_TRUE(ClickButton(item->GetButton())) << name;
            RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), item) << name << " taken from the inventory";
        }
        const std::shared_ptr<ClipBase> clip = location.GetCurrentSubGame()->mScene->GetClip(clipPath);
        ASSERT_NE(clip, nullptr) << clipPath;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        Click(at.x, at.y);
        RunFor(0.5f);
    }

    void ClickOn(TLocationBase& location, const std::string& clipPath)
    {
        ASSERT_TRUE(ClickClip(*location.GetCurrentSubGame()->mScene, clipPath)) << clipPath;
        RunFor(0.5f);
    }

    // The location's object of that name; null when there is none.
    static std::shared_ptr<ActiveObject> Object(const std::string& name)
    {
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object != nullptr ? std::dynamic_pointer_cast<ActiveObject>(object->GetSelfObject()) : nullptr;
    }

    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    static std::shared_ptr<PlayerProfile> Profile() { return GetCurrentProfile(); }
};

} // namespace Mivo
