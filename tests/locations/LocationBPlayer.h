// LocationBPlayer: steps of the temple entrance played as a player plays them, over any chapter-location player:
// the loose items gathered, the statue, trunk and locker searched, the snakes given their pieces, the gate's search.
// The entrance's walkthrough is its script, walkthroughs/B.script.
#pragma once

#include "ChapterLocationFixture.h"
#include "FinishLog.h"
#include "support/MinigameLessons.h"
#include "support/SlidersFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/NotebookScreen.h"
#include "game/locations/LocationB.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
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

template <class Base>
class LocationBPlayer : public virtual Base {
protected:
    static constexpr int kEntranceEscape = 27;

    // The item taken from its inventory cell by a click (picked up first when it lies about), then a click with it
    // on the place of the object (or eye) of that name.
    void UseOn(TLocationB& location, const std::string& name, const std::string& object)
    {
        if (location.GetCarried() != this->FindItem(location, name)) {
            ASSERT_NO_FATAL_FAILURE(this->PickUp(location, name));
        }
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(location, name, "_root." + object));
    }

    // Clicks the object's own button where it is placed.
    void ClickOn(const std::string& name)
    {
        const std::shared_ptr<ActiveObject> object = this->Object(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
        this->RunFor(0.5f);
    }

    // Statue, trunk and locker searched, the loose items and what they gave picked up (the scale's stone only
    // when it is not in its place yet).
    void Gather(TLocationB& location, bool scaleDone = false)
    {
        for (const char* item : {"BlCrys", "StoneL", "Rock", "Stick"}) {
            if (!scaleDone || std::string(item) != "StoneL") {
                ASSERT_NO_FATAL_FAILURE(this->PickUp(location, item));
            }
        }
        ASSERT_NO_FATAL_FAILURE(ClickOn("UseStatue_ShowTooth"));
        this->RunFor(2.0f);
        ASSERT_NO_FATAL_FAILURE(this->PickUp(location, "StoneK"));
        ASSERT_NO_FATAL_FAILURE(ClickOn("UseTrunk_ShowOrCrystal"));
        ASSERT_NO_FATAL_FAILURE(this->PickUp(location, "OrCrys"));
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "Rock", "StoneLocker"));
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "Stick", "StoneLocker"));
        ASSERT_NO_FATAL_FAILURE(this->PickUp(location, "WhCrys"));
    }

    // Both snakes given their pieces: all four eyes open.
    void CompleteSnakes(TLocationB& location)
    {
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "StoneK", "Tooth_Place"));
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "StoneL", "Scale"));
        this->RunFor(0.5f);
    }

    // The search played by clicks on its finds; back in the entrance when it returns.
    void PlaySearch(TLocationB& location)
    {
        this->RunFor(0.5f);
        ASSERT_EQ(location.GetCurrentSubGame(), &location.HO().GetSubGame());
        // The search's start text holds the clicks while it shows.
        WaitForMessageGone(location);
        for (const HOSubgame::sItemDesc& element : location.HO().GetItems()) {
            const std::shared_ptr<Item> item = this->FindItem(location, element.mObjectVar);
            ASSERT_NE(item, nullptr) << element.mObjectVar;
            ASSERT_TRUE(this->ClickButton(item->GetButton())) << element.mObjectVar;
            this->RunFor(1.0f);
        }
        this->RunFor(3.0f);
        ASSERT_EQ(location.GetCurrentSubGame(), &location.Entrance());
    }

    void WaitForMessageGone(TLocationB& location, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.1f); ++i) {
            const std::shared_ptr<Hint> message = location.GetMessageHint();
            const std::shared_ptr<Hint> hint = location.GetHintHint();
            if ((!message || !message->IsActive()) && (!hint || !hint->IsActive()))
                return;
            this->RunFor(0.1f);
        }
    }

    void ClickAway()
    {
        this->Click(512.0f, 620.0f);
        this->RunFor(0.5f);
    }

    int Played(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    // The dummy audio device plays in real time while the steps run faster: the tones still sounding are let
    // end, so that a free channel takes the sound to be counted.
    void QuietThenClearSoundLog()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        this->RunFor(0.1f);
        this->ClearSoundLog();
    }

    // The text id the hint box shows now; empty when it shows none.
    static std::string Message(TLocationB& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }
};

} // namespace Mivo
