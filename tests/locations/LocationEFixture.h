// LocationEFixture: the game booted to its menu with profile 1, location E shown over it (built directly, or
// through the factory and Play once E has its row) and played by clicks: objects and items by their buttons,
// items carried from the inventory and used by a click on the object, the in-game menu's exit to save.
#pragma once

#include "ChapterLocationFixture.h"

#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/Hint.h"
#include "game/locations/LocationE.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/FaderInf.h"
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

    // A click where nothing is, to end a message or a reveal's highlight.
    void ClickAway()
    {
        Click(512.0f, 40.0f);
        RunFor(0.5f);
    }
};

} // namespace Mivo
