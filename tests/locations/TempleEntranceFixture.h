// TempleEntranceFixture: the game booted to its main menu with profile 1 current (the sliders' tutorial seen and,
// unless a test clears it, the help balloon shown), the temple entrance started from the factory and played as a
// player does: items picked up and used by clicks, objects clicked, the crystals set into the eyes, the search
// and the sliders played, and the location's sounds, messages and finish reports counted.
#pragma once

#include "support/SlidersFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationB.h"
#include "game/minigames/SlidersMinigame.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {

// Notes every location finished, "completed" or "left".
class EntranceFinishListener : public StatsListener {
public:
    explicit EntranceFinishListener(std::vector<std::string>& log) : mLog(log) {}
    void OnLocationFinished(sLevelInfo& level) override
    {
        mLog.push_back(level.mClassName + (level.mFailed ? " left" : " completed"));
    }

private:
    std::vector<std::string>& mLog;
};

class TempleEntranceFixture : public SlidersFixture {
protected:
    static constexpr int kEscape = 27;

    void SetUp() override
    {
        SlidersFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        mSlidersProfile = UseProfile(1);
        ASSERT_NE(mSlidersProfile, nullptr);
        ProfileAddCompletedGame(SlidersMinigame::kClassName);
        if (HelpBalloonSeen())
            mSlidersProfile->SetBool(TLocationB::kHelpHintShown, true);
    }

    // A test of the help balloon answers false: the profile has not seen it.
    virtual bool HelpBalloonSeen() const { return true; }

    // Runs until the entrance is on top, built, its saved state served and its cover gone.
    bool WaitBuilt(TLocationB& location, float seconds = 20.0f)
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

    // The entrance from the factory, shown over the menu and built.
    std::shared_ptr<TLocationB> Start()
    {
        auto location = std::dynamic_pointer_cast<TLocationB>(LocationFactory::Create("TLocationB", &App()));
        EXPECT_NE(location, nullptr) << "the factory's row is the real class";
        if (!location)
            return nullptr;
        Show(location);
        EXPECT_TRUE(WaitBuilt(*location));
        return location;
    }

    // The in-game menu's exit and its Yes, then the main menu's Play: the entrance continued from its save.
    std::shared_ptr<TLocationB> QuitAndContinue(std::shared_ptr<TLocationB>& location)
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
        const std::weak_ptr<TLocationB> old = location;
        location.reset();
        RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "the old entrance left";
        menu->OnPlay();
        const std::shared_ptr<TLocationB> again = WaitForTop<TLocationB>(20.0f);
        if (again)
            EXPECT_TRUE(WaitBuilt(*again));
        return again;
    }

    static std::shared_ptr<Item> FindItem(const std::string& name)
    {
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object != nullptr ? std::dynamic_pointer_cast<Item>(object->GetSelfObject()) : nullptr;
    }

    static std::shared_ptr<ActiveObject> Object(const std::string& name)
    {
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object != nullptr ? std::dynamic_pointer_cast<ActiveObject>(object->GetSelfObject()) : nullptr;
    }

    static bool InInventory(TLocationB& location, const std::string& name)
    {
        if (!location.GetInventory())
            return false;
        for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item && item->GetName() == name)
                    return true;
        return false;
    }

    // A click on the lying item: it flies into the inventory.
    void PickUp(TLocationB& location, const std::string& name)
    {
        if (InInventory(location, name))
            return;
        const std::shared_ptr<Item> item = FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(ClickButton(item->GetButton())) << name;
        RunFor(2.0f);
        ASSERT_TRUE(InInventory(location, name)) << name << " picked up";
    }

    // The item taken from its inventory cell by a click (picked up first when it lies about), then a click with it
    // on the place of the object (or eye) of that name.
    void UseOn(TLocationB& location, const std::string& name, const std::string& object)
    {
        const std::shared_ptr<Item> item = FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        if (location.GetCarried() != item) {
            PickUp(location, name);
            ASSERT_TRUE(ClickButton(item->GetButton())) << name;
            RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), item) << name << " taken from the inventory";
        }
        const std::shared_ptr<ClipBase> clip = location.Entrance().mScene->GetClip("_root." + object);
        ASSERT_NE(clip, nullptr) << object;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        Click(at.x, at.y);
        RunFor(0.5f);
    }

    // A carried item goes back to the strip with a right click.
    void PutBack(TLocationB& location)
    {
        if (!location.GetCarried())
            return;
        Click(512.0f, 200.0f, 1);
        RunFor(1.0f);
    }

    // Clicks the object's own button where it is placed.
    void ClickOn(const std::string& name)
    {
        const std::shared_ptr<ActiveObject> object = Object(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(ClickButton(object->GetButton())) << name;
        RunFor(0.5f);
    }

    // Statue, trunk and locker searched, the loose items and what they gave picked up.
    void Gather(TLocationB& location)
    {
        for (const char* item : {"BlCrys", "StoneL", "Rock", "Stick"})
            PickUp(location, item);
        ClickOn("UseStatue_ShowTooth");
        RunFor(2.0f);
        PickUp(location, "StoneK");
        ClickOn("UseTrunk_ShowOrCrystal");
        PickUp(location, "OrCrys");
        UseOn(location, "Rock", "StoneLocker");
        UseOn(location, "Stick", "StoneLocker");
        PickUp(location, "WhCrys");
    }

    // Both snakes given their pieces: all four eyes open.
    void CompleteSnakes(TLocationB& location)
    {
        UseOn(location, "StoneK", "Tooth_Place");
        UseOn(location, "StoneL", "Scale");
        RunFor(0.5f);
    }

    // The three crystals into their own eyes; the critical moment shows its time and is clicked away.
    void FillEyes(TLocationB& location)
    {
        UseOn(location, "BlCrys", "Eye_Blue");
        UseOn(location, "OrCrys", "Eye_Orange");
        UseOn(location, "WhCrys", "Eye_White");
        RunFor(4.5f);
        ClickAway();
    }

    // The search played by clicks on its finds; back in the entrance when it returns.
    void PlaySearch(TLocationB& location)
    {
        RunFor(0.5f);
        ASSERT_EQ(location.GetCurrentSubGame(), &location.HO().GetSubGame());
        // The search's start text holds the clicks while it shows.
        WaitForMessageGone(location);
        for (const HOSubgame::sItemDesc& element : location.HO().GetItems()) {
            const std::shared_ptr<Item> item = FindItem(element.mObjectVar);
            ASSERT_NE(item, nullptr) << element.mObjectVar;
            ASSERT_TRUE(ClickButton(item->GetButton())) << element.mObjectVar;
            RunFor(1.0f);
        }
        RunFor(3.0f);
        ASSERT_EQ(location.GetCurrentSubGame(), &location.Entrance());
    }

    // The sliders "Zero" opened from the gate and played stage by stage by clicks on their arrows.
    void PlaySliders(TLocationB& location)
    {
        const std::shared_ptr<SlidersMinigame> sliders = WaitForTop<SlidersMinigame>();
        ASSERT_NE(sliders, nullptr);
        EXPECT_EQ(sliders, location.GetSliders());
        for (int i = 0; i < 50 && sliders->GetMenu() && sliders->GetMenu()->IsModeTransition(); ++i)
            RunFor(0.1f);
        RunFor(2.5f);
        for (int stage = 0; stage < 10 && !sliders->HasEnded(); ++stage)
            ASSERT_TRUE(PlaySlidersStage(*sliders)) << "stage " << stage;
        ASSERT_TRUE(sliders->HasEnded());
        for (int i = 0; i < 2000 && App().GetTopScreen().get() != &location; ++i)
            Step();
        ASSERT_EQ(App().GetTopScreen().get(), &location) << "back from the sliders";
    }

    void WaitForMessageGone(TLocationB& location, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.1f); ++i) {
            const std::shared_ptr<Hint> message = location.GetMessageHint();
            const std::shared_ptr<Hint> hint = location.GetHintHint();
            if ((!message || !message->IsActive()) && (!hint || !hint->IsActive()))
                return;
            RunFor(0.1f);
        }
    }

    void ClickAway()
    {
        Click(512.0f, 620.0f);
        RunFor(0.5f);
    }

    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    // The dummy audio device plays in real time while the steps run faster: the tones still sounding are let
    // end, so that a free channel takes the sound to be counted.
    void QuietThenClearSoundLog()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RunFor(0.1f);
        ClearSoundLog();
    }

    // The text id the hint box shows now; empty when it shows none.
    static std::string Message(TLocationB& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }
};

} // namespace Mivo
