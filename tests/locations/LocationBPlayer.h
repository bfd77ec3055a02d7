// LocationBPlayer: the temple entrance played as a player plays it, over any chapter-location player: the loose
// items, the statue, trunk and locker searched, both snakes given their pieces, a leave and continue, the crystals
// set into the eyes, the gate's search and the sliders behind its panel, the trace and the notebook, and the
// cutscene to the memory board.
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
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/NotebookScreen.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationB.h"
#include "game/minigames/MemoBoard.h"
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

template <class Base>
class LocationBPlayer : public virtual Base {
protected:
    static constexpr int kEntranceEscape = 27;

    // From the entrance on top and built, entered fresh, to the memory board on top: the scale first (the help
    // balloon of a profile that has not seen it comes there and is clicked away), the rest gathered, both snakes
    // done, then a leave and continue, the eyes filled, the search and the sliders (their tutorial when new), the
    // gate revealing the trace and its lesson on the notebook, and the cutscene.
    void PlayLocationB(std::shared_ptr<TLocationB>& b)
    {
        ASSERT_NE(b, nullptr);
        WaitForMessageGone(*b);
        // What the camp won shows here.
        this->AnswerTrophies(*b);
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*b, "StoneL"));
        ASSERT_NO_FATAL_FAILURE(UseOn(*b, "StoneL", "Scale"));
        AnswerBalloon(*b);
        EXPECT_TRUE(b->IsHelpHintShown());
        ASSERT_NO_FATAL_FAILURE(Gather(*b, true));
        ASSERT_NO_FATAL_FAILURE(UseOn(*b, "StoneK", "Tooth_Place"));
        this->RunFor(0.5f);
        this->AnswerTrophies(*b, 3.0f);

        // ---- left and continued: both snakes done, the crystals held
        const TLocationB::sState before = b->GetState();
        EXPECT_TRUE(before.mWallHoleOpen);
        b = this->QuitAndContinue(b);
        ASSERT_NE(b, nullptr) << "Play continued the entrance";
        const TLocationB::sState after = b->GetState();
        EXPECT_TRUE(after.mWallHoleOpen) << "the continue resumed with the snakes done";
        EXPECT_EQ(after.mPlacedCrystals, before.mPlacedCrystals);
        EXPECT_EQ(after.mCorrectCrystals, before.mCorrectCrystals);
        for (const char* crystal : {"BlCrys", "OrCrys", "WhCrys"})
            EXPECT_TRUE(this->InInventory(*b, crystal)) << crystal << " kept";
        EXPECT_EQ(this->App().GetTopScreen(), b);
        WaitForMessageGone(*b);

        ASSERT_NO_FATAL_FAILURE(FillEyes(*b));
        EXPECT_EQ(b->GetState().mCorrectCrystals, 4);
        this->AnswerTrophies(*b, 3.0f);

        // ---- the gate's search, then the sliders behind the risen panel
        ASSERT_NO_FATAL_FAILURE(ClickOn("GateButt"));
        this->RunFor(0.5f);
        ASSERT_NO_FATAL_FAILURE(PlaySearch(*b));
        ASSERT_TRUE(b->GetState().mHiddenObjectsDone);
        this->RunFor(2.0f);
        this->AnswerTrophies(*b, 3.0f);
        // The panel rises: the gate takes no click for 4.1 s.
        for (int i = 0; i < 100 && !b->GetGateButton()->IsActive(); ++i)
            this->RunFor(0.1f);
        ASSERT_TRUE(b->GetGateButton()->IsActive());
        ASSERT_NO_FATAL_FAILURE(ClickOn("GateButt"));
        ASSERT_NO_FATAL_FAILURE(PlaySliders(*b));
        this->RunFor(1.5f);
        this->AnswerTrophies(*b, 3.0f);
        ASSERT_TRUE(b->GetState().mSlidersSolved);
        ASSERT_NE(b->GetGateArrow(), nullptr);
        this->RunFor(4.0f);
        this->AnswerTrophies(*b, 3.0f);

        // ---- the gate reveals the trace; "TutorialHint6" zooms on the note button, the notebook is read
        ASSERT_NO_FATAL_FAILURE(ClickOn("GateButt"));
        EXPECT_TRUE(b->GetState().mTraceFound);
        for (int i = 0; i < 400 && !b->IsPanelShown(); ++i)
            this->RunFor(0.05f);
        ASSERT_TRUE(b->IsPanelShown());
        EXPECT_EQ(b->GetPanelHint()->GetText(), "B_TUTORIALHINT6");
        ASSERT_TRUE(this->ClickButton(b->GetMenu()->GetNoteButton()));
        ASSERT_NE(this->template WaitForTop<NotebookScreen>(), nullptr);
        this->RunFor(2.0f);
        this->PressKey(kEntranceEscape);
        ASSERT_TRUE(this->WaitForScreen(b));

        // ---- the way out: 2.5 s after the notebook closed the entrance leaves by itself, through the cutscene
        std::shared_ptr<Cutscene> cutscene;
        this->WaitUntil([&] {
            cutscene = std::dynamic_pointer_cast<Cutscene>(this->App().GetTopScreen());
            return cutscene != nullptr;
        });
        ASSERT_NE(cutscene, nullptr) << "the entrance leaves through its cutscene";
        EXPECT_EQ(cutscene->GetDescriptionFile(), TLocationB::kCutsceneFile);
        this->RunFor(0.5f);
        const FinishLog finished(this->EventLog());
        const std::weak_ptr<TLocationB> old = b;
        b.reset();
        cutscene.reset();
        const std::shared_ptr<TMemoBoard> board = this->template WaitForTop<TMemoBoard>(60.0f);
        ASSERT_NE(board, nullptr);
        // The cutscene leaves twice (its callback, then its own fade): the board must still come up built.
        EXPECT_TRUE(this->WaitBuilt(*board)) << "the memory board was built";
        EXPECT_TRUE(old.expired()) << "the memory board replaced the entrance";
        EXPECT_EQ(finished.Lines(), std::vector<std::string>({"TLocationB completed"}));
    }

    // The item taken from its inventory cell by a click (picked up first when it lies about), then a click with it
    // on the place of the object (or eye) of that name.
    void UseOn(TLocationB& location, const std::string& name, const std::string& object)
    {
        if (location.GetCarried() != this->FindItem(location, name)) {
            ASSERT_NO_FATAL_FAILURE(this->PickUp(location, name));
        }
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(location, name, "_root." + object));
    }

    // A carried item goes back to the strip with a right click.
    void PutBack(TLocationB& location)
    {
        if (!location.GetCarried())
            return;
        this->Click(512.0f, 200.0f, 1);
        this->RunFor(1.0f);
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

    // The three crystals into their own eyes; the critical moment shows its time and is clicked away.
    void FillEyes(TLocationB& location)
    {
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "BlCrys", "Eye_Blue"));
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "OrCrys", "Eye_Orange"));
        ASSERT_NO_FATAL_FAILURE(UseOn(location, "WhCrys", "Eye_White"));
        this->RunFor(4.5f);
        ClickAway();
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

    // The sliders "Zero" opened from the gate: their tutorial on a profile that has not seen it (each text clicked
    // away, the zoomed arrow clicked), then stage by stage by clicks on their arrows.
    void PlaySliders(TLocationB& location)
    {
        const std::shared_ptr<SlidersMinigame> sliders = this->template WaitForTop<SlidersMinigame>();
        ASSERT_NE(sliders, nullptr);
        EXPECT_EQ(sliders, location.GetSliders());
        for (int i = 0; i < 50 && sliders->GetMenu() && sliders->GetMenu()->IsModeTransition(); ++i)
            this->RunFor(0.1f);
        this->RunFor(2.5f);
        ASSERT_TRUE(Lessons::Sliders(*sliders, EntranceLessonInput())) << "the tutorial ran to its end";
        const auto clickWidget = [this](int id) { return this->ClickWidget(id); };
        const auto runFor = [this](float s) { this->RunFor(s); };
        ASSERT_TRUE(SlidersDriver::WaitForRest(*sliders, runFor));
        for (int stage = 0; stage < 10 && !sliders->HasEnded(); ++stage) {
            this->AnswerTrophy(*sliders);
            ASSERT_TRUE(SlidersDriver::PlayStage(*sliders, clickWidget, runFor)) << "stage " << stage;
        }
        ASSERT_TRUE(sliders->HasEnded());
        for (int i = 0; i < 2000 && this->App().GetTopScreen().get() != &location; ++i) {
            this->AnswerTrophy(*sliders);
            this->Step();
            // The entrance's groups may come back in on the loader thread, in real time.
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
        }
        ASSERT_EQ(this->App().GetTopScreen().get(), &location) << "back from the sliders";
    }

    // The fixture's real clicks and clock, for the minigames' lessons.
    sLessonInput EntranceLessonInput()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
                [this](float s) { this->RunFor(s); }};
    }

    // The help balloon of a profile that had not seen it, clicked away.
    void AnswerBalloon(TLocationB& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        if (!hint || !hint->IsActive() || hint->GetText() != "A_TUTORIAL_HINT_10")
            return;
        this->RunFor(0.5f);
        ClickAway();
        WaitForMessageGone(location);
        this->RunFor(0.5f);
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
