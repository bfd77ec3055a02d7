// The camp played as a player plays it, from a new profile's Play to the temple entrance: the tutorial, the dig
// search, the chest, the casket's pipes, the shed and the path, by real clicks only; and the camp's use
// handlers over every item they know.
#include "support/LocationFixture.h"
#include "support/RotateDriver.h"

#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/minigames/RotateGame.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {
namespace {

// Notes every location finished, "completed" or "left".
class FinishListener : public StatsListener {
public:
    explicit FinishListener(std::vector<std::string>& log) : mLog(log) {}
    void OnLocationFinished(sLevelInfo& level) override
    {
        mLog.push_back(level.mClassName + (level.mFailed ? " left" : " completed"));
    }

private:
    std::vector<std::string>& mLog;
};

class CampWalkthroughTest : public LocationFixture {
protected:
    // Any name the camp looks up and the data lacks fails the walk where it happens.
    bool StrictLookups() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        TLocationA::ResetAmbientFirstCalls();
        ASSERT_NE(WaitForMainMenu(), nullptr);
    }

    // Steps (the loader settling in real time) until the camp stands built with its load served.
    bool WaitBuilt(TLocationA& camp, float seconds = 10.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
            if (App().GetTopScreen().get() == &camp && camp.GetObject(TLocationA::ObjChest) &&
                !camp.IsLoadRequested())
                return true;
        }
        return false;
    }

    bool InInventory(TLocationA& camp, const std::string& name) const
    {
        if (!camp.GetInventory())
            return false;
        for (const Inventory::sGroup& group : camp.GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item && item->GetName() == name)
                    return true;
        return false;
    }

    // The dummy audio device plays in real time while the steps run faster: the tones still sounding are let
    // end, so that a free channel takes the sound to be counted.
    void QuietThenClearSoundLog()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RunFor(0.1f);
        ClearSoundLog();
    }

    int Plays(const std::string& sound) const
    {
        return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), "play " + sound));
    }
};

TEST_F(CampWalkthroughTest, FromANewProfilesPlayToTheTempleEntrance)
{
    ASSERT_TRUE(UseProfile(1));
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    // The null renderer's pictures have no pixels for the menu's hit masks: its play entry is run directly.
    RunFor(0.5f);
    menu->OnPlay();
    ASSERT_NE(WaitForTop<Cutscene>(), nullptr);
    const std::shared_ptr<TLocationA> camp = WaitForTop<TLocationA>(60.0f);
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(WaitBuilt(*camp));
    RunFor(1.5f);
    ASSERT_FALSE(camp->IsTutorialStarted());

    // ---- the tutorial: a hint balloon hidden starts step 1 half a second later
    camp->ShowPanel("A_TUTORIAL_HINT_10", 30.0f, 0.0f, nullptr);
    Step();
    Click(512.0f, 300.0f);
    ASSERT_TRUE(camp->IsTutorialStarted());
    RunFor(0.4f);
    EXPECT_FALSE(camp->IsPanelShown());
    RunFor(0.2f);
    ASSERT_TRUE(camp->IsPanelShown()) << "TutorialHint1 up";
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjChest)->GetButton()));
    RunFor(1.9f);
    EXPECT_FALSE(camp->GetObject(TLocationA::ObjExcavations)->IsActive());
    RunFor(0.2f);
    ASSERT_TRUE(camp->GetObject(TLocationA::ObjExcavations)->IsActive()) << "step 3 came 2.0 s later";
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjExcavations)->GetButton()));
    RunFor(0.2f);
    ASSERT_TRUE(camp->IsTutorialDone());
    EXPECT_TRUE(ProfileIsGameCompleted("TLocationA"));
    EXPECT_TRUE(camp->GetObject(TLocationA::ObjPath)->IsActive());

    // ---- the dig search gives the chest key
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjExcavations)->GetButton()));
    RunFor(2.0f);
    ASSERT_EQ(camp->GetCurrentSubGame(), &camp->HO().GetSubGame());
    for (const HOSubgame::sItemDesc& element : camp->HO().GetItems()) {
        Item* item = FindItem(element.mObjectVar);
        ASSERT_NE(item, nullptr) << element.mObjectVar;
        ASSERT_TRUE(ClickObject(*item)) << element.mObjectVar;
        RunFor(1.0f);
    }
    RunFor(3.0f);
    ASSERT_TRUE(camp->AreHiddenObjectsDone());
    ASSERT_EQ(camp->GetCurrentSubGame(), &camp->Camp());
    RunFor(2.0f);
    ASSERT_TRUE(InInventory(*camp, "ChestKey"));

    // ---- the chest gives the machete
    ASSERT_FALSE(camp->IsChestOpened());
    ASSERT_FALSE(InInventory(*camp, "Machete"));
    QuietThenClearSoundLog();
    ASSERT_TRUE(UseItemOn("ChestKey", "chests.Chest"));
    RunFor(0.2f);
    ASSERT_TRUE(camp->IsChestOpened());
    EXPECT_EQ(Plays("SND_COMMON_CHEST_OPEN_01"), 1);
    // Placed at (300, 300), it flies into the inventory at once.
    RunFor(1.5f);
    ASSERT_TRUE(InInventory(*camp, "Machete"));

    // ---- the casket opens through the pipes
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjCasket)->GetButton()));
    const std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
    ASSERT_NE(rotate, nullptr);
    WaitForLoading();
    for (int i = 0; i < 50 && rotate->GetMenu() && rotate->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    RunFor(2.5f);
    // Its tutorial on a new profile: each message clicked away, the first piece clicked when the view zooms on it.
    for (int i = 0; i < 20 && rotate->IsTutorial() && !ProfileIsGameCompleted(TRotateGame::kClassName); ++i) {
        if (rotate->GetTutorialStep() == 2)
            ClickWidget(TRotateGame::kFirstButtonId);
        else
            Click(512.0f, 700.0f);
        RunFor(0.7f);
    }
    RunFor(1.0f);
    ASSERT_TRUE(SolveRotateStage(*rotate, [this](int id) { return ClickWidget(id); },
                                 [this](float s) { RunFor(s); }));
    ASSERT_EQ(WaitForTop<TLocationA>(20.0f), camp);
    RunFor(1.0f);
    ASSERT_TRUE(camp->IsCasketOpened());
    RunFor(1.5f);
    ASSERT_TRUE(InInventory(*camp, "ShedKey"));

    // ---- the shed: the critical moment, then the torch
    QuietThenClearSoundLog();
    ASSERT_TRUE(UseItemOn("ShedKey", "tent.shed"));
    RunFor(0.2f);
    EXPECT_EQ(Plays("SND_COMMON_SHED_OPEN"), 1);
    EXPECT_EQ(Plays("SND_COMMON_TORCH_GET"), 1);
    EXPECT_FALSE(camp->IsTorchLit()) << "the critical moment first";
    for (int i = 0; i < 100 && !camp->IsTorchLit(); ++i) {
        Click(512.0f, 384.0f);
        RunFor(0.5f);
    }
    ASSERT_TRUE(camp->IsTorchLit());
    const std::shared_ptr<TImageExRenderable> torch =
        camp->GetMenu()->GetScene()->GetContentAs<TImageExRenderable>("_root.Torch");
    ASSERT_NE(torch, nullptr);
    EXPECT_TRUE(torch->IsVisible());

    // ---- the machete clears the path; a double click on it leads on
    ASSERT_TRUE(UseItemOn("Machete", "tent.path"));
    RunFor(0.2f);
    ASSERT_TRUE(camp->IsPathCleared());
    ASSERT_NE(camp->GetChangeLocationPtr(), nullptr);
    RunFor(1.0f);
    // The machete goes back to the strip with a right click.
    if (camp->GetCarried()) {
        Click(512.0f, 300.0f, 1);
        RunFor(1.0f);
    }
    ASSERT_FALSE(camp->GetCarried());
    QuietThenClearSoundLog();
    std::vector<std::string> finished;
    const auto listener = std::make_shared<FinishListener>(finished);
    ASSERT_NE(CurrentStatsCollector(), nullptr);
    CurrentStatsCollector()->AddListener(listener);
    const std::shared_ptr<ButtonEx> path = camp->GetObject(TLocationA::ObjPath)->GetButton();
    ASSERT_TRUE(ClickButton(path));
    ASSERT_TRUE(ClickButton(path));
    RunFor(1.0f);
    EXPECT_TRUE(camp->IsLeaving());
    const std::shared_ptr<TLocationB> next = WaitForTop<TLocationB>(10.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Plays("SND_COMMON_NEXT_LOCATION"), 1);
    const std::vector<std::shared_ptr<Widget>>& screens = App().GetScreens();
    EXPECT_EQ(std::count_if(screens.begin(), screens.end(),
                            [](const std::shared_ptr<Widget>& s) { return std::dynamic_pointer_cast<TLocationA>(s) != nullptr; }),
              0)
        << "the camp was replaced";
    EXPECT_EQ(finished, std::vector<std::string>({"TLocationA completed"})) << "once, for the double click too";
    QuietThenClearSoundLog();
    RunFor(20.0f);
    // The camp's birds ended too; the entrance's bat flies with the same sound, so that one is not counted.
    for (const char* loop : {"SND_COMMON_TREES_", "SND_COMMON_ANIMAL_"})
        for (const std::string& sound : SoundLog())
            EXPECT_EQ(sound.find(loop), std::string::npos) << sound;
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

} // namespace
} // namespace Mivo
