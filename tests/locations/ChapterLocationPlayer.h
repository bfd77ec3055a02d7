// ChapterLocationPlayer: a chapter location played as a player does over any game fixture: started from the
// factory over the main menu and built, items picked up and used by clicks, the in-game menu's exit and the main
// menu's Play to quit and continue, trophy popups answered.
#pragma once

#include "support/GameFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/BaseObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/locations/LocationBase.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Mivo {

// The play of a chapter location over any game fixture: started from the factory, continued from the main menu,
// items picked up and used by clicks. Walkthroughs on their own fixtures (sliders, trap) share it.
template <class Base>
class ChapterLocationPlayer : public Base {
protected:
    static constexpr int kEscape = 27;

    // Runs until the location is on top, built, its saved state served and its cover gone.
    template <class T>
    bool WaitBuilt(T& location, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / this->GetStep()); ++i) {
            this->Step();
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
            if (this->App().GetTopScreen().get() == &location && location.GetCurrentSubGame() != nullptr &&
                !location.GetCurrentSubGame()->mObjects.empty() && !location.IsLoadRequested()) {
                this->RunFor(1.5f);
                return true;
            }
        }
        return false;
    }

    // The location of that class from the factory, shown over the menu and built.
    template <class T>
    std::shared_ptr<T> Start(const std::string& className)
    {
        auto location = std::dynamic_pointer_cast<T>(LocationFactory::Create(className, &this->App()));
        EXPECT_NE(location, nullptr) << "the factory's row is the real class";
        if (!location)
            return nullptr;
        this->Show(location);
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
        this->PressKey(kEscape);
        this->Step();
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(this->ClickButton(hud->GetExitButton()));
        this->Step();
        EXPECT_TRUE(this->ClickButton(hud->GetYesButton()));
        const std::shared_ptr<TMenuScreen> menu = this->template WaitForTop<TMenuScreen>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        const std::weak_ptr<T> old = location;
        location.reset();
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "the old location left";
        EXPECT_TRUE(this->ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<T> again = this->template WaitForTop<T>(20.0f);
        if (again) {
            EXPECT_TRUE(WaitBuilt(*again));
        }
        return again;
    }

    // A trophy won shows its popup: the profile's first teaches the trophies button, which the player clicks,
    // looks into the trophy room and leaves it by its exit; a later one is clicked away after its first second,
    // unless a click it took in that second closed it then.
    // False when no popup is up.
    bool AnswerTrophy(GamesBase& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        if (!hud || !hud->IsTrophyPopupShown() || mAnsweringTrophy)
            return false;
        mAnsweringTrophy = true;
        const std::shared_ptr<void> answered(nullptr, [this](void*) { mAnsweringTrophy = false; });
        if (hud->IsTrophyTutorialPending()) {
            EXPECT_TRUE(this->ClickButton(hud->GetResetButton()));
            const std::shared_ptr<TTrophyRoom> room = this->template WaitForTop<TTrophyRoom>();
            EXPECT_NE(room, nullptr) << "the trophies button opens the room";
            if (!room)
                return false;
            this->RunFor(1.0f);
            EXPECT_TRUE(this->ClickButton(room->GetExitButton()));
            for (int i = 0; i < 1000 && this->App().GetTopScreen().get() != &location; ++i)
                this->Step();
            EXPECT_EQ(this->App().GetTopScreen().get(), &location) << "the room's exit leads back";
        } else {
            this->RunFor(1.1f);
            // A click the popup took in its first second (one meant for the scene as it came up) has closed it.
            if (hud->IsTrophyPopupShown()) {
                EXPECT_TRUE(this->ClickButton(hud->GetTrophyLayer()));
            }
        }
        this->RunFor(0.5f);
        EXPECT_FALSE(hud->IsTrophyPopupShown());
        return true;
    }

    // Every trophy still to be announced answered as it comes up (a trophy won on one screen shows on the next, a
    // few seconds later when a cover or a message holds it back); gives up after the seconds.
    void AnswerTrophies(GamesBase& location, float seconds = 10.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.1f) && !GamesBase::GetTrophyNotices().empty(); ++i)
            if (!AnswerTrophy(location))
                this->RunFor(0.1f);
    }

    // The item of that name held by the inventory; null when it holds none.
    // The held item of that name a click on its cell takes: of a stack, the one on top where the cell is hit.
    static std::shared_ptr<Item> Held(TLocationBase& location, const std::string& name)
    {
        if (!location.GetInventory())
            return nullptr;
        for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item && item->GetName() == name)
                    return OnTopOfStack(group, item);
        return nullptr;
    }
    static std::shared_ptr<Item> OnTopOfStack(const Inventory::sGroup& group, const std::shared_ptr<Item>& item)
    {
        MivoAppBase* app = GetMivoApp();
        const std::shared_ptr<WidgetManager> manager = app ? app->GetWidgetManager() : nullptr;
        const std::shared_ptr<ButtonEx> button = item->GetButton();
        if (!manager || !button)
            return item;
        const TPoint<int> corner = button->GetAbsPos();
        const Widget* hit =
            manager->GetWidgetAt(corner.mX + button->mWidth / 2, corner.mY + button->mHeight / 2, nullptr, nullptr);
        for (const std::shared_ptr<Item>& other : group.mItems)
            if (other && other->GetName() == item->GetName() && other->GetButton().get() == hit)
                return other;
        return item;
    }

    static bool InInventory(TLocationBase& location, const std::string& name)
    {
        return Held(location, name) != nullptr;
    }

    // The item of that name lying in the current sub-scene or held by the inventory; null when there is none.
    static std::shared_ptr<Item> FindItem(TLocationBase& location, const std::string& name)
    {
        if (const auto carried = location.GetCarried(); carried && carried->GetName() == name)
            return carried;
        if (const std::shared_ptr<Item> held = Held(location, name))
            return held;
        // Lying in the scene: the object table knows it.
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object != nullptr ? std::dynamic_pointer_cast<Item>(object->GetSelfObject()) : nullptr;
    }

    // A click on the lying item: it flies into the inventory. One given straight into the inventory needs none.
    void PickUp(TLocationBase& location, const std::string& name)
    {
        const std::shared_ptr<Item> item = FindItem(location, name);
        ASSERT_NE(item, nullptr) << name;
        if (InInventory(location, name))
            return;
        const MivoVector2 at = item->GetPosition();
        ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
        this->RunFor(2.0f);
        ASSERT_TRUE(InInventory(location, name)) << name << " picked up at " << at.x << ", " << at.y;
    }

    // A click on the item's inventory cell takes it; a click on the clip uses it there, or, when the clip's object
    // does not cover its own middle (a ring, an outline), where the object's button is hit.
    void UseItemOn(TLocationBase& location, const std::string& name, const std::string& clipPath)
    {
        const std::shared_ptr<Item> item = FindItem(location, name);
        ASSERT_NE(item, nullptr) << name;
        if (location.GetCarried() != item) {
            ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
            this->RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), item) << name << " taken from the inventory";
        }
        const std::shared_ptr<ClipBase> clip = location.GetCurrentSubGame()->mScene->GetClip(clipPath);
        ASSERT_NE(clip, nullptr) << clipPath;
        MivoVector2 at = clip->GetTranslationAbsolute();
        const std::string objectName = clipPath.substr(clipPath.rfind('.') + 1);
        if (const BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, objectName)))
            if (object->GetButton() && !object->CoversPoint(at.x, at.y))
                if (const std::optional<TPoint<int>> hit = this->HitPointOf(*object->GetButton()))
                    at = MivoVector2(static_cast<float>(hit->mX), static_cast<float>(hit->mY));
        this->Click(at.x, at.y);
        this->RunFor(0.5f);
    }

    // Clicks the object's button at its centre, or where the widget manager finds it when something lies over its
    // centre (a player clicks the part that shows); false (a failure added) when it is hit nowhere.
    bool ClickObjectButton(BaseObject& object)
    {
        const std::shared_ptr<ButtonEx> button = object.GetButton();
        if (!button) {
            ADD_FAILURE() << object.GetName() << " has no button";
            return false;
        }
        // Pictures have no size on the null renderer: ClickButton gives a button of one pixel room to be hit.
        if (button->mWidth <= 1 || button->mHeight <= 1)
            return this->ClickButton(button);
        const TPoint<int> at = button->GetAbsPos();
        const auto hits = [&](int x, int y) {
            return this->App().GetWidgetManager()->GetWidgetAt(x, y, nullptr, nullptr) == button.get();
        };
        int x = at.mX + button->mWidth / 2;
        int y = at.mY + button->mHeight / 2;
        for (int dy = 0; !hits(x, y) && dy < button->mHeight; dy += 3)
            for (int dx = 0; dx < button->mWidth; dx += 3)
                if (hits(at.mX + dx, at.mY + dy)) {
                    x = at.mX + dx;
                    y = at.mY + dy;
                    break;
                }
        if (!hits(x, y)) {
            ADD_FAILURE() << object.GetName() << " is hit nowhere on its rectangle at (" << at.mX << ", " << at.mY
                          << ")";
            return false;
        }
        this->Click(static_cast<float>(x), static_cast<float>(y));
        return true;
    }

    void ClickOn(TLocationBase& location, const std::string& clipPath)
    {
        ASSERT_TRUE(this->ClickClip(*location.GetCurrentSubGame()->mScene, clipPath)) << clipPath;
        this->RunFor(0.5f);
    }

    // The location's object of that name; null when there is none.
    static std::shared_ptr<ActiveObject> Object(const std::string& name)
    {
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object != nullptr ? std::dynamic_pointer_cast<ActiveObject>(object->GetSelfObject()) : nullptr;
    }

    int Played(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    static std::shared_ptr<PlayerProfile> Profile() { return GetCurrentProfile(); }

    // Any trophy popup on the top screen answered before each input, as a player does whatever the script meant
    // to click: for runs over several locations, whose trophies come where no one location's script expects them.
    void AnswerTrophiesBeforeInput()
    {
        this->SetBeforeInput([this] {
            const auto top = std::dynamic_pointer_cast<GamesBase>(this->App().GetTopScreen());
            if (!top || mAnsweringTrophy)
                return;
            // One about to come up is waited for, so that it does not take the click meant for the scene; one
            // held back by a message or a cover stays queued.
            const std::shared_ptr<TMenuWidget> hud = top->GetMenu();
            for (int i = 0; i < 150 && hud && !hud->IsTrophyPopupShown() && !GamesBase::GetTrophyNotices().empty() &&
                            GamesBase::GetTrophyNotices().front()->mCountdown < 1.5f;
                 ++i)
                this->Step();
            // Whatever the HUD started meanwhile (a note flying to the notebook) ends before the click.
            if (AnswerTrophy(*top))
                for (int i = 0; i < 1000 && hud->IsInputBlocked(); ++i)
                    this->Step();
        });
    }

private:
    bool mAnsweringTrophy = false;
};

} // namespace Mivo
