// The camp's story handlers one by one: every use row with its message, sound and result, the chest and casket
// before and after opening, the path without the torch, the rotate game left by its exit, saves made during the
// tutorial and after the chest, and the one-time help balloon.
#include "support/GameFixture.h"
#include "support/RotateDriver.h"

#include "bindings/FunctionInfo.h"
#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/LocationFactory.h"
#include "game/locations/LocationA.h"
#include "game/minigames/RotateGame.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class CampStoryTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        TLocationA::ResetAmbientFirstCalls();
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
        GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    }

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

    // The camp built, out from under its cover, its entry text clicked away (on a new profile that click starts the
    // tutorial, whose first step comes half a second later).
    std::shared_ptr<TLocationA> StartCamp()
    {
        auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
        if (!camp)
            return nullptr;
        Show(camp);
        EXPECT_TRUE(WaitBuilt(*camp));
        RunFor(1.5f);
        const std::shared_ptr<Hint> entry = camp->GetPanelHint();
        if (entry && entry->IsShowing() && entry->GetText() == "A_START") {
            Click(512.0f, 300.0f);
            Step();
        }
        return camp;
    }

    void Leave()
    {
        App().PopScreen();
        RunFor(0.2f);
    }

    static std::shared_ptr<ActiveObject> Object(const std::string& name)
    {
        BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
        return object ? std::dynamic_pointer_cast<ActiveObject>(object->GetSelfObject()) : nullptr;
    }

    static std::shared_ptr<Item> NamedItem(const std::string& name)
    {
        auto item = std::make_shared<Item>();
        item->SetName(name);
        return item;
    }

    // The id the camp scene names the text by.
    std::string TextId(const TLocationA& camp, const std::string& name) const
    {
        return const_cast<TLocationA&>(camp).Camp().mScene->GetString(name, std::string());
    }

    std::string ShownText(const TLocationA& camp) const
    {
        const std::shared_ptr<Hint> hint = camp.GetHintHint();
        return hint && hint->IsShowing() ? hint->GetText() : std::string();
    }

    // A sound the device has no free channel for is still logged (the fixture's silent instance): the tones
    // still sounding in the device's real time need no waiting out.
    void QuietThenClearSoundLog()
    {
        RunFor(0.1f);
        ClearSoundLog();
    }

    int Plays(const std::string& sound) const
    {
        return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), "play " + sound));
    }

    // The tutorial that closing the entry text started, run by clicks: the chest, then the excavations.
    void RunTutorial(TLocationA& camp)
    {
        ASSERT_TRUE(camp.IsTutorialStarted());
        RunFor(0.6f);
        ASSERT_TRUE(ClickButton(camp.GetObject(TLocationA::ObjChest)->GetButton()));
        RunFor(2.1f);
        ASSERT_TRUE(ClickButton(camp.GetObject(TLocationA::ObjExcavations)->GetButton()));
        RunFor(0.2f);
        ASSERT_TRUE(camp.IsTutorialDone());
    }

    // The excavations' click of the tutorial's last step opened the dig search: every find clicked.
    void FinishSearch(TLocationA& camp)
    {
        RunFor(2.0f);
        ASSERT_EQ(camp.GetCurrentSubGame(), &camp.HO().GetSubGame());
        for (const HOSubgame::sItemDesc& element : camp.HO().GetItems()) {
            BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, element.mObjectVar));
            ASSERT_NE(object, nullptr) << element.mObjectVar;
            ASSERT_TRUE(ClickButton(object->GetButton())) << element.mObjectVar;
            RunFor(1.0f);
        }
        RunFor(3.0f);
        ASSERT_TRUE(camp.AreHiddenObjectsDone());
        camp.CloseMessageLayers();
    }
};

struct sUseRow {
    const char* mObject;
    const char* mItem;
    bool mChestOpened;
    eUseResult mResult;
    // The camp scene's text name, empty for none.
    const char* mText;
    const char* mSound;
};

TEST_F(CampStoryTest, EveryUseRowGivesItsMessageSoundAndResult)
{
    ProfileAddCompletedGame("TLocationA");
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    const sUseRow rows[] = {
        {"Chest", "Machete", false, UseWrongItem, "ChestWarning2", ""},
        {"Chest", "ShedKey", false, UseWrongItem, "KeyNotFit", "SND_COMMON_WRONG_KEY"},
        {"Chest", "Unnamed", false, UseNotHandled, "", ""},
        {"casket", "Machete", false, UseWrongItem, "CasketWarningA", ""},
        {"casket", "ChestKey", false, UseWrongItem, "CasketKeyWarning", "SND_COMMON_WRONG_KEY"},
        {"casket", "ShedKey", false, UseWrongItem, "CasketKey2Warning", ""},
        {"casket", "Unnamed", false, UseNotHandled, "", ""},
        {"shed", "Machete", false, UseWrongItem, "ShedWarning1", ""},
        {"shed", "ChestKey", false, UseWrongItem, "KeyNotFit", "SND_COMMON_BAD_KEY"},
        {"shed", "Unnamed", false, UseNotHandled, "", ""},
        {"path", "ChestKey", false, UseNotHandled, "", ""},
        {"tents", "Machete", false, UseWrongItem, "FuriedWarning", ""},
        {"cloths", "Machete", false, UseWrongItem, "FuriedWarning", ""},
        {"table", "Machete", false, UseWrongItem, "FuriedWarning", ""},
        {"table", "ShedKey", false, UseNotHandled, "", ""},
        {"bottle", "Machete", false, UseWrongItem, "BottleWarning", ""},
        {"wallRuins", "Machete", false, UseWrongItem, "RelicsWarning", ""},
        {"ruins", "Machete", false, UseWrongItem, "RelicsWarning", ""},
        {"statues2", "Machete", false, UseWrongItem, "RelicsWarning", ""},
        {"statues3", "Machete", false, UseWrongItem, "RelicsWarning", ""},
        {"ceramics", "Machete", false, UseWrongItem, "RelicsWarning", ""},
        {"ceramics", "ChestKey", false, UseNotHandled, "", ""},
        // The key opens the chest; afterwards the shed's key is told the chest is open.
        {"Chest", "ChestKey", false, UseDone, "", "SND_COMMON_CHEST_OPEN_01"},
        {"Chest", "ShedKey", true, UseWrongItem, "ChestOpenedWarning", "SND_COMMON_WRONG_KEY"},
    };
    const auto check = [&](const sUseRow& row) {
        SCOPED_TRACE(std::string(row.mObject) + " <- " + row.mItem);
        const std::shared_ptr<ActiveObject> object = Object(row.mObject);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->GetUseHandler());
        EXPECT_EQ(camp->IsChestOpened(), row.mChestOpened);
        camp->CloseMessageLayers();
        RunFor(0.1f);
        QuietThenClearSoundLog();
        std::shared_ptr<Item> item = NamedItem(row.mItem);
        EXPECT_EQ(object->GetUseHandler()(*object, item), row.mResult);
        if (*row.mText != '\0') {
            EXPECT_FALSE(TextId(*camp, row.mText).empty());
            EXPECT_EQ(ShownText(*camp), TextId(*camp, row.mText));
        }
        if (*row.mSound != '\0')
            EXPECT_EQ(Plays(row.mSound), 1);
        else
            EXPECT_EQ(Plays("SND_COMMON_WRONG_KEY") + Plays("SND_COMMON_BAD_KEY"), 0);
        RunFor(0.1f);
    };
    for (const sUseRow& row : rows)
        check(row);
    EXPECT_TRUE(camp->IsChestOpened());
    EXPECT_EQ(camp->GetObject(TLocationA::ObjChest)->GetDescription(), TextId(*camp, "OpenedChestContext"));

    // The large chest's handler is bound to nothing in the camp but answers as the chest did once.
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"ChestKey", "KeyNotFit"}, {"Machete", "ChestWarning"}}) {
        std::shared_ptr<Item> item = NamedItem(name);
        EXPECT_EQ(camp->mLargeChestTst(*camp->GetObject(TLocationA::ObjChest), item), UseWrongItem) << name;
        EXPECT_EQ(ShownText(*camp), TextId(*camp, text)) << name;
    }

    // The rotate game won: a tenth of a second later the casket opens with the shed's key at its place.
    ASSERT_TRUE(camp->IsCasketClosed());
    camp->RotateGameWon(1, true);
    float waited = 0.0f;
    for (; waited < 1.0f && !camp->IsCasketOpened(); waited += GetStep())
        Step();
    ASSERT_TRUE(camp->IsCasketOpened());
    EXPECT_NEAR(waited, 0.1f, 2.0f * GetStep());
    const std::shared_ptr<Item> shedKey = camp->GetItem(TLocationA::ItemShedKey);
    ASSERT_NE(shedKey, nullptr);
    const MivoVector2 at = shedKey->GetTransform() ? shedKey->GetTransform()->GetTranslationAbsolute()
                                                   : shedKey->GetPosition();
    // Placed at (980, 390), it has just set off for the inventory in the frame that placed it.
    EXPECT_LT(std::hypot(at.x - 980.0f, at.y - 390.0f), 15.0f) << at.x << ", " << at.y;
    const sUseRow opened[] = {
        {"casket", "Machete", true, UseWrongItem, "CasketWarningB", ""},
        {"casket", "ChestKey", true, UseWrongItem, "CasketOpenedWarning", "SND_COMMON_WRONG_KEY"},
        {"casket", "ShedKey", true, UseWrongItem, "CasketKey2Warning", ""},
        {"casket", "Unnamed", true, UseNotHandled, "", ""},
    };
    for (const sUseRow& row : opened)
        check(row);
}

TEST_F(CampStoryTest, TheChestTriesOnlyWhileClosedAndTheClearedPathWantsTheTorch)
{
    ProfileAddCompletedGame("TLocationA");
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    QuietThenClearSoundLog();
    const std::shared_ptr<ActiveObject> chest = camp->GetObject(TLocationA::ObjChest);
    ASSERT_TRUE(ClickButton(chest->GetButton()));
    RunFor(0.2f);
    chest->GetClickHandler()(*chest);
    EXPECT_GE(Plays("SND_COMMON_CHEST_TRY"), 1);

    // The path: nothing before the machete, the warning after it without the torch.
    const std::shared_ptr<ActiveObject> path = camp->GetObject(TLocationA::ObjPath);
    camp->CloseMessageLayers();
    path->GetClickHandler()(*path);
    EXPECT_TRUE(ShownText(*camp).empty());
    std::shared_ptr<Item> machete = NamedItem("Machete");
    QuietThenClearSoundLog();
    EXPECT_EQ(path->GetUseHandler()(*path, machete), UseDone);
    EXPECT_EQ(Plays("SND_COMMON_BUSH_CUT_01"), 1);
    EXPECT_EQ(ShownText(*camp), TextId(*camp, "PathCleared")) << "the second trace is noted by the build";
    EXPECT_TRUE(camp->IsPathCleared());
    EXPECT_FALSE(path->GetUseHandler());
    EXPECT_TRUE(path->GetDescription().empty());
    RunFor(0.5f);
    camp->CloseMessageLayers();
    ASSERT_TRUE(ClickButton(path->GetButton()));
    RunFor(1.0f);
    EXPECT_EQ(ShownText(*camp), TextId(*camp, "NeedTorchWarning"));
    EXPECT_FALSE(camp->IsLeaving());
}

TEST_F(CampStoryTest, LeavingTheRotateGameByItsExitKeepsTheCasketClosedAndRestartsTheIdleWait)
{
    ProfileAddCompletedGame("TLocationA");
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjCasket)->GetButton()));
    const std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->GetSceneFile(), "properties/SceneA_Rotate.xml");
    WaitForLoading();
    for (int i = 0; i < 50 && rotate->GetMenu() && rotate->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    RunFor(1.0f);
    camp->SetIdleTime(3.0f);
    ASSERT_TRUE(ClickButton(rotate->GetMenu()->GetExitMinigameButton()));
    EXPECT_FLOAT_EQ(camp->GetIdleTime(), 30.0f);
    ASSERT_EQ(WaitForTop<TLocationA>(), camp);
    RunFor(0.5f);
    EXPECT_TRUE(camp->IsCasketClosed());
    EXPECT_FALSE(camp->IsCasketOpened());
    EXPECT_NE(camp->GetMinigamePointer(), nullptr);
}

TEST_F(CampStoryTest, ASaveInTutorialStepThreeBringsStepOneBackTwoSecondsAfterTheRestore)
{
    std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    RunFor(0.6f);
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjChest)->GetButton()));
    RunFor(2.1f);
    ASSERT_TRUE(camp->GetObject(TLocationA::ObjExcavations)->IsActive()) << "in step 3";
    camp->SaveState();
    Leave();
    camp.reset();

    const std::shared_ptr<TLocationA> restored = StartCamp();
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsTutorialStarted());
    EXPECT_FALSE(restored->IsTutorialDone());
    EXPECT_FALSE(restored->GetObject(TLocationA::ObjCasket)->IsActive());
    EXPECT_FALSE(restored->GetObject(TLocationA::ObjExcavations)->IsActive());
    ASSERT_NE(restored->GetMinigamePointer(), nullptr);
    EXPECT_FALSE(restored->GetMinigamePointer()->GetPointerObject()->IsActive()) << "\"M1\" hidden";
    // StartCamp ran 1.5 s past the restore: step 1 comes half a second later.
    EXPECT_FALSE(restored->IsPanelShown());
    RunFor(0.7f);
    EXPECT_TRUE(restored->IsPanelShown()) << "step 1 again";
    // Its chest click leads on as before.
    ASSERT_TRUE(ClickButton(restored->GetObject(TLocationA::ObjChest)->GetButton()));
    RunFor(2.1f);
    EXPECT_TRUE(restored->GetObject(TLocationA::ObjExcavations)->IsActive());
}

TEST_F(CampStoryTest, ASaveAfterTheChestBringsItBackOpenedWithTheMacheteAndItsHandlersByName)
{
    ProfileAddCompletedGame("TLocationA");
    std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    {
        // No handle of this camp may outlive it.
        const std::shared_ptr<ActiveObject> chest = camp->GetObject(TLocationA::ObjChest);
        std::shared_ptr<Item> key = NamedItem("ChestKey");
        ASSERT_EQ(chest->GetUseHandler()(*chest, key), UseDone);
    }
    RunFor(2.0f);
    camp->SaveState();
    Leave();
    camp.reset();

    // A restored minigame pointer looks for its hover looks under its own path, where the rebuilt scene has
    // them no more: those two misses are the pointer's, not the camp's.
    SetStrictLookups(false);
    ClearLookupMisses();
    const std::shared_ptr<TLocationA> restored = StartCamp();
    ASSERT_NE(restored, nullptr);
    for (const std::string& miss : LookupMisses())
        EXPECT_TRUE(miss == "clip _root.M1.OVER" || miss == "clip _root.M1.OUT") << miss;
    SetStrictLookups(true);
    EXPECT_TRUE(restored->IsChestOpened());
    bool machete = false;
    for (const Inventory::sGroup& group : restored->GetInventory()->GetGroups())
        for (const std::shared_ptr<Item>& item : group.mItems)
            machete = machete || (item && item->GetName() == "Machete");
    EXPECT_TRUE(machete) << "where it was: in the inventory";
    const std::shared_ptr<ActiveObject> back = restored->GetObject(TLocationA::ObjChest);
    EXPECT_EQ(back->GetDescription(), TextId(*restored, "OpenedChestContext"));
    QuietThenClearSoundLog();
    std::shared_ptr<Item> shedKey = NamedItem("ShedKey");
    EXPECT_EQ(back->GetUseHandler()(*back, shedKey), UseWrongItem);
    EXPECT_EQ(ShownText(*restored), TextId(*restored, "ChestOpenedWarning")) << "the restored handler sees the flag";
}

TEST_F(CampStoryTest, TheHelpBalloonComesOnceAfterThirtyIdleSecondsAndNeverDuringTheTutorial)
{
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    RunTutorial(*camp);
    FinishSearch(*camp);
    ASSERT_FALSE(camp->IsHelpHintShown());
    // The finds' pick-ups and the key's flight were the last actions; a hint balloon up keeps the wait full.
    RunFor(20.0f);
    EXPECT_FALSE(camp->IsHelpHintShown());

    // The menu and its leave question, then the question page, opened and closed by clicks: each gives the full
    // wait again, not the rest of it.
    const std::shared_ptr<TMenuWidget> hud = camp->GetMenu();
    camp->SetIdleTime(5.0f);
    ASSERT_TRUE(ClickButton(hud->GetMenuButton()));
    ASSERT_TRUE(hud->IsMenuOpen());
    RunFor(10.0f);
    EXPECT_FALSE(camp->IsHelpHintShown());
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    RunFor(10.0f);
    EXPECT_FALSE(camp->IsHelpHintShown());
    ASSERT_TRUE(ClickButton(hud->GetNoButton()));
    ASSERT_FALSE(hud->IsMenuOpen());
    RunFor(25.0f);
    EXPECT_FALSE(camp->IsHelpHintShown()) << "the menu restarted the wait";
    ASSERT_TRUE(ClickButton(hud->GetMenuButton()));
    ASSERT_TRUE(ClickButton(hud->GetContinueButton()));
    ASSERT_FALSE(hud->IsMenuOpen());
    // The camp gives its HUD no page of its own; one handed to it opens by the question button.
    hud->LoadQuestionScene("properties/QuestionHints/Rotate.xml", true, 0);
    camp->SetIdleTime(5.0f);
    ASSERT_TRUE(ClickButton(hud->GetQuestionButton()));
    RunFor(0.6f);
    ASSERT_TRUE(hud->IsQuestionScreenShown());
    RunFor(10.0f);
    EXPECT_FALSE(camp->IsHelpHintShown());
    Click(100.0f, 100.0f);
    RunFor(0.6f);
    ASSERT_FALSE(hud->IsQuestionScreenShown());
    RunFor(25.0f);
    EXPECT_FALSE(camp->IsHelpHintShown()) << "the question restarted the wait";
    camp->ShowMessage("A_TUTORIAL_HINT_9", 15, 0.0f);
    ASSERT_TRUE(camp->IsHintActive() || camp->IsSecondHintActive() || camp->GetMenu()->IsInputBlocked() ||
                camp->GetMessageHint());
    RunFor(15.0f);
    camp->CloseMessageLayers();
    RunFor(10.0f);
    EXPECT_FALSE(camp->IsHelpHintShown());
    RunFor(21.0f);
    EXPECT_TRUE(camp->IsHelpHintShown());
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TLocationA::kHelpHintShown, false));
    EXPECT_EQ(ShownText(*camp), "A_TUTORIAL_HINT_10");
    ASSERT_NE(camp->GetPointArrow(), nullptr);
    EXPECT_NEAR(camp->GetPointArrow()->GetTargetX(), 50.0f, 1.0f) << "it points at (50, 50)";
    EXPECT_NEAR(camp->GetPointArrow()->GetTargetY(), 50.0f, 1.0f);
    Leave();

    // A profile that saw the balloon but not the tutorial: the tutorial runs, the balloon stays away.
    ASSERT_TRUE(UseProfile(2));
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    GetCurrentProfile()->SetBool(TLocationA::kHelpHintShown, true);
    const std::shared_ptr<TLocationA> second = StartCamp();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsTutorialDone());
    RunTutorial(*second);
    FinishSearch(*second);
    RunFor(35.0f);
    EXPECT_NE(ShownText(*second), "A_TUTORIAL_HINT_10");
}

TEST_F(CampStoryTest, ObservationsAreNotedOnceAndTheFirstOneClosedTeachesTheNotebookOnce)
{
    ProfileAddCompletedGame("TLocationA");
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    const std::shared_ptr<NotebookInfo> notebook = App().GetNotebookData();
    ASSERT_NE(notebook, nullptr);
    struct Row {
        TLocationA::eObject mObject;
        const char* mText;
        const char* mNote;
    };
    const Row rows[] = {
        {TLocationA::ObjWallRuins, "Observation1", "A_Observation1"},
        {TLocationA::ObjStatues3, "Observation2", "A_Observation2"},
        {TLocationA::ObjCeramics, "Observation3", "A_Observation3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mNote);
        camp->CloseMessageLayers();
        RunFor(0.2f);
        ASSERT_TRUE(ClickButton(camp->GetObject(row.mObject)->GetButton()));
        EXPECT_EQ(ShownText(*camp), TextId(*camp, row.mText));
        EXPECT_TRUE(notebook->HasNote(row.mNote));
        EXPECT_FALSE(camp->GetObject(row.mObject)->GetClickHandler()) << "once";
        // Closing the message: the notebook's lesson, once per profile.
        camp->CloseMessageLayers();
        RunFor(0.2f);
        const std::shared_ptr<Hint> panel = camp->GetPanelHint();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->IsShowing(), row.mObject == TLocationA::ObjWallRuins);
        if (panel->IsShowing()) {
            EXPECT_EQ(panel->GetText(), TextId(*camp, "TutorialHint9"));
        }
        camp->HidePanel();
        RunFor(0.2f);
        EXPECT_TRUE(ProfileIsGameCompleted(TLocationA::kObservationTutorial));
    }
    EXPECT_FALSE(camp->GetObject(TLocationA::ObjStatues2)->GetClickHandler()) << "the other statue too";
}

// A camp that notes the sounds it asks for with their volumes.
class VolumeCamp : public TLocationA {
public:
    using TLocationA::TLocationA;
    bool PlaySound(const std::string& name, int pan, double volume, bool looping, float stopAfter,
                   bool fadeOnStop) override
    {
        mPlayed.emplace_back(name, volume);
        return TLocationA::PlaySound(name, pan, volume, looping, stopAfter, fadeOnStop);
    }
    std::vector<std::pair<std::string, double>> mPlayed;
};

TEST_F(CampStoryTest, TheTreesAndAnimalsAreSilentOnTheirFirstCallThenPlayTheirOwnSoundsAtThreeVolumes)
{
    ProfileAddCompletedGame("TLocationA");
    auto camp = std::make_shared<VolumeCamp>(&App());
    Show(camp);
    ASSERT_TRUE(WaitBuilt(*camp));
    camp->mPlayed.clear();
    const std::vector<std::string> trees = {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03"};
    const std::vector<std::string> animals = {"SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                                              "SND_COMMON_BIRD_01",   "SND_COMMON_BIRD_02",   "SND_COMMON_BIRD_03"};
    for (int i = 0; i < 60; ++i) {
        camp->mMakeTreesSound();
        camp->mMakeAnimalSound();
    }
    ASSERT_EQ(camp->mPlayed.size(), 120u) << "the build's calls were the silent first ones";
    std::set<double> volumes;
    std::set<std::string> names;
    for (size_t i = 0; i < camp->mPlayed.size(); ++i) {
        const auto& [name, volume] = camp->mPlayed[i];
        const std::vector<std::string>& own = i % 2 == 0 ? trees : animals;
        EXPECT_NE(std::find(own.begin(), own.end(), name), own.end()) << name;
        volumes.insert(std::round(volume * 10.0) / 10.0);
        EXPECT_NEAR(volume * 10.0, std::round(volume * 10.0), 1e-6);
        names.insert(name);
    }
    EXPECT_EQ(volumes, (std::set<double>{0.4, 0.5, 0.6}));
    EXPECT_EQ(names.size(), 9u) << "every sound of both lists came up";
}

// A camp whose scene has lost its two flying flocks before the build looks them up.
class FlocklessCamp : public VolumeCamp {
public:
    using VolumeCamp::VolumeCamp;

protected:
    void BuildScene() override
    {
        if (const std::shared_ptr<ClipBase> root = Camp().mScene->GetClip("_root")) {
            root->RemoveChild("birdsL");
            root->RemoveChild("birdsR");
        }
        VolumeCamp::BuildScene();
    }
};

TEST_F(CampStoryTest, WithoutItsFlocksTheBirdsLoopStillCallsAndComesRoundAgain)
{
    ProfileAddCompletedGame("TLocationA");
    // The two flocks are missing on purpose here.
    SetStrictLookups(false);
    auto camp = std::make_shared<FlocklessCamp>(&App());
    Show(camp);
    ASSERT_TRUE(WaitBuilt(*camp));
    ASSERT_EQ(camp->GetBirds(TLocationA::BirdsL), nullptr);
    ASSERT_EQ(camp->GetBirds(TLocationA::BirdsR), nullptr);
    camp->mPlayed.clear();
    // The first flight waits 2 to 6 s, each next one 12 to 16 s.
    RunFor(6.0f + 3 * 16.0f + 0.5f);
    const auto calls = std::count_if(camp->mPlayed.begin(), camp->mPlayed.end(),
                                     [](const auto& played) { return played.first == "SND_COMMON_NETOPEREK"; });
    EXPECT_GE(calls, 4);
    for (const auto& played : camp->mPlayed) {
        if (played.first == "SND_COMMON_NETOPEREK") {
            EXPECT_DOUBLE_EQ(played.second, 1.0);
        }
    }
}

} // namespace
} // namespace Mivo
