// The camp: the intro cutscene of a new game, the build's objects and their start states for a fresh and for a
// taught profile, its registered handlers, and its own fields in the location save.
#include "support/GameFixture.h"

#include "tools/qm-data/Camp.h"

#include "app/MivoAppBase.h"
#include "base/OSFunctions.h"
#include "bindings/FunctionInfo.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/LocationSave.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationA.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace Data = DataGen::CampData;

// Each test picks its profile with UseProfile, then gets its camp from StartCamp or, for the
// intro, through the menu's Play button. That order matters: StartCamp sets the intro flag on
// whichever profile is current at that moment.
class CampTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    void BeforeBoot() override { WriteLastPlayer(1); }

    void SetUp() override
    {
        GameFixture::SetUp();
        // The sound loops' first calls are silent once per program run; every test is a run of its own here.
        TLocationA::ResetAmbientFirstCalls();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the main menu on screen.
        ASSERT_NE(WaitForMainMenu(), nullptr);
    }

    // Runs until the camp stands built on top with its load request served.
    bool WaitBuilt(TLocationA& camp, float seconds = 10.0f)
    {
        // The limit is a count of steps, cut down to a whole number: with a step of 0.25 s the
        // default 10 s gives 40 passes. Time spent in WaitForLoading does not use up passes.
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            // The loader works in real time, the steps do not.
            if (!App().IsLoadingSettled())
                WaitForLoading();
            // The chest stands for the whole build, as it is null until the camp has been built.
            // The other two conditions rule out a camp that is still covered by another screen and
            // one whose load request is still open.
            if (App().GetTopScreen().get() == &camp && camp.GetObject(TLocationA::ObjChest) &&
                !camp.IsLoadRequested())
                return true;
        }
        // Running out of steps records no failure here; the callers wrap the call in an EXPECT.
        return false;
    }

    // A camp from the factory over the menu, its intro already seen by the profile; its entry text clicked away
    // unless asked to stay (on a new profile that click starts the tutorial).
    std::shared_ptr<TLocationA> StartCamp(bool closeEntryText = true)
    {
        // The flag has to be set before the camp is shown, or the cutscene would come up on top
        // and WaitBuilt would have to outlast it. Without a current profile there is nowhere to
        // store it and the intro still plays.
        if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
            profile->SetBool(TLocationA::kCutsceneDone, true);
        // GoogleTest's ASSERT macros need a function that returns void, so this helper records the
        // failure with EXPECT and hands back null. The calling test then stops on its own
        // ASSERT_NE.
        auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
        EXPECT_NE(camp, nullptr) << "the factory's row is the camp's";
        if (!camp)
            return nullptr;
        Show(camp);
        // A failed wait is recorded but the camp is still returned, so a caller's null check does
        // not prove that the build finished.
        EXPECT_TRUE(WaitBuilt(*camp));
        // Out from under its cover, which takes the clicks while it fades.
        RunFor(1.5f);
        // The click goes out only while the text is up; otherwise it would land on whatever the
        // scene has at that point. The step after it lets the camp act on the click before the
        // test reads its state.
        if (closeEntryText && EntryTextShown(*camp)) {
            Click(512.0f, 300.0f);
            Step();
        }
        return camp;
    }

    static bool EntryTextShown(const TLocationA& camp)
    {
        // Compares the text's id, not its localized wording, so another text in the same panel
        // counts as not shown. The first two conditions guard against a camp without a panel hint.
        return camp.GetPanelHint() && camp.GetPanelHint()->IsShowing() && camp.GetPanelHint()->GetText() == "A_START";
    }

    // Plays through the cutscene that is on top (its last frames included) until the camp is back on top.
    std::shared_ptr<TLocationA> SitThroughIntro()
    {
        // The wait goes by screen type, so the result is null if no camp has reached the top
        // within 30 s. The build starts only after the cutscene has left, hence the second wait
        // below.
        const std::shared_ptr<TLocationA> camp = WaitForTop<TLocationA>(30.0f);
        if (camp) {
            EXPECT_TRUE(WaitBuilt(*camp));
        }
        return camp;
    }

    // Both the fresh and the taught test walk this list, expecting the objects inactive in one and
    // active in the other. The excavations and the casket follow the same pattern but are checked
    // by name in each test.
    static const std::vector<TLocationA::eObject>& TutorialLocked()
    {
        static const std::vector<TLocationA::eObject> objects = {
            TLocationA::ObjCloths,   TLocationA::ObjWallRuins, TLocationA::ObjPath,    TLocationA::ObjTraces,
            TLocationA::ObjStatues2, TLocationA::ObjStatues3,  TLocationA::ObjCeramics};
        return objects;
    }

    // Without a HUD the list is empty, and a loop over it would check nothing; the fresh-profile
    // test therefore asserts the size of 3 before its loop.
    std::vector<std::shared_ptr<ButtonEx>> HudButtons(const TLocationA& camp) const
    {
        const std::shared_ptr<TMenuWidget> hud = camp.GetMenu();
        if (!hud)
            return {};
        return {hud->GetResetButton(), hud->GetHintButton(), hud->GetQuestionButton()};
    }
};

// The name a handler was bound under; empty for an empty or unregistered one.
template <class Sig>
std::string HandlerName(std::function<Sig> handler)
{
    if (!handler)
        return std::string();
    // The wrapper holds the address of the by-value parameter, so it must not outlive this call.
    // The lookup goes by the function the handler holds, which lets a test name a handler it only
    // has as a std::function.
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(&handler);
    const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
    // A handler without a record yields a text of its own, so it can never match the empty string
    // that the expected tables use for "no handler".
    return record != nullptr ? record->GetName() : "(unregistered)";
}

// Follows the player's way in: Play, cutscene, camp, back to the menu, and Play once more. The
// first half shows when the intro flag and the notes are written, the second that they hold for a
// new camp instance.
TEST_F(CampTest, ANewProfilesPlayShowsTheIntroThenTheCampAndASecondPlaySkipsIt)
{
    ASSERT_TRUE(UseProfile(1));
    std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
    ASSERT_NE(menu, nullptr);
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));

    const std::shared_ptr<Cutscene> intro = WaitForTop<Cutscene>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene1.xml");
    EXPECT_FALSE(GetCurrentProfile()->GetBool(TLocationA::kCutsceneDone, false)) << "seen only once it has ended";
    const std::vector<std::shared_ptr<Widget>>& screens = App().GetScreens();
    // The size check guards the index below: with menu, camp and cutscene on the stack, 3 - 2
    // gives 1, the camp. With a single screen the unsigned subtraction would wrap round to a huge
    // index.
    ASSERT_GE(screens.size(), 2u);
    const auto under = std::dynamic_pointer_cast<TLocationA>(screens[screens.size() - 2]);
    ASSERT_NE(under, nullptr);
    // Lets frames pass with the cutscene on top, so the null chest below shows that the build is
    // held back and not merely one frame late.
    RunFor(1.0f);
    EXPECT_EQ(under->GetObject(TLocationA::ObjChest), nullptr) << "the camp is built once the cutscene has left";
    const std::shared_ptr<TLocationA> camp = SitThroughIntro();
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->GetCutscene(), intro);
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TLocationA::kCutsceneDone, false));
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationA");

    const std::shared_ptr<NotebookInfo> notebook = App().GetNotebookData();
    ASSERT_NE(notebook, nullptr);
    // Nothing has been clicked in the camp yet, so entering it is enough to write both notes. The
    // two trace flags below go with them, which is why the save test expects both to be true in a
    // camp nobody has played.
    EXPECT_TRUE(notebook->HasNote("A_SignHint0"));
    EXPECT_TRUE(notebook->HasNote("A_SignHint1"));
    EXPECT_TRUE(GetCurrentProfile()->GetBool("NOTEBOOK_LOC_DISCOV_A", false));
    EXPECT_TRUE(camp->IsFirstTraceNoted());
    EXPECT_TRUE(camp->IsSecondTraceNoted());
    // Holds both when there is no message hint at all and when there is one that is not active.
    EXPECT_FALSE(camp->GetMessageHint() && camp->IsHintActive()) << "the notes' messages were closed";

    // Back to the menu through the HUD's menu, then Play again: the stored camp comes back without the intro.
    camp->Close();
    // Compares pointers: the menu that comes back must be the very screen that was left, so the
    // second Play is pressed on the same object.
    ASSERT_EQ(WaitForTop<TMenuScreen>(), menu);
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    const std::shared_ptr<TLocationA> again = WaitForTop<TLocationA>();
    ASSERT_NE(again, nullptr);
    // The first camp is still held by this test, so its address cannot have been reused. A
    // different pointer proves a new instance, whose state must come from what was stored.
    EXPECT_NE(again, camp);
    EXPECT_TRUE(WaitBuilt(*again));
    EXPECT_EQ(again->GetCutscene(), nullptr) << "no intro the second time";
}

// A first start: nobody has played yet.
class CampWithoutAProfileTest : public CampTest {
protected:
    // Replaces the base hook, which would write player 1 as the last player.
    void BeforeBoot() override {}
};

TEST_F(CampWithoutAProfileTest, TheIntroPlaysEveryTime)
{
    // The second round is the one that matters: with no profile to keep the seen flag, the intro
    // has to come up again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // StartCamp would not serve here, since it expects the camp to get built without an intro
        // in front of it.
        auto camp = std::make_shared<TLocationA>(&App());
        Show(camp);
        const std::shared_ptr<Cutscene> intro = WaitForTop<Cutscene>();
        ASSERT_NE(intro, nullptr);
        ASSERT_EQ(SitThroughIntro(), camp);
        // Takes the camp off the stack, so that the next round's waits cannot be met by this
        // round's screens.
        App().PopScreen();
        RunFor(0.2f);
    }
}

TEST_F(CampTest, AFreshProfileFindsTheTutorialLockedObjectsDisabledAndTheHudInert)
{
    ASSERT_TRUE(UseProfile(1));
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    EXPECT_FALSE(camp->IsTutorialDone());
    EXPECT_FALSE(camp->IsHelpHintShown());
    EXPECT_TRUE(camp->HasPendingTutorialStep());
    for (TLocationA::eObject object : TutorialLocked()) {
        ASSERT_NE(camp->GetObject(object), nullptr) << object;
        EXPECT_FALSE(camp->GetObject(object)->IsActive()) << camp->GetObject(object)->GetName();
    }
    EXPECT_FALSE(camp->GetObject(TLocationA::ObjExcavations)->IsActive());
    EXPECT_FALSE(camp->GetObject(TLocationA::ObjCasket)->IsActive());
    EXPECT_TRUE(camp->GetObject(TLocationA::ObjChest)->IsActive());
    ASSERT_NE(camp->GetMinigamePointer(), nullptr);
    // The pointer exists on a fresh profile too, but its object is inactive; the taught test
    // expects the same object active.
    EXPECT_FALSE(camp->GetMinigamePointer()->GetPointerObject()->IsActive());

    const std::vector<std::shared_ptr<ButtonEx>> buttons = HudButtons(*camp);
    ASSERT_EQ(buttons.size(), 3u);
    for (const std::shared_ptr<ButtonEx>& button : buttons) {
        ASSERT_NE(button, nullptr);
        // This flag is how the tests read whether a HUD button is live: false on all three for a
        // fresh profile, true for a taught one.
        EXPECT_FALSE(button->GetHitTestWhenHidden());
    }
    // The hint and the question do nothing when clicked.
    ClearSoundLog();
    ClickMiddleOf(*camp->GetMenu()->GetHintButton());
    ClickMiddleOf(*camp->GetMenu()->GetQuestionButton());
    RunFor(0.2f);
    // Looks for the two sounds by name instead of expecting an empty log, because other sounds of
    // the running camp may be logged in the same 0.2 s.
    for (const std::string& sound : SoundLog()) {
        EXPECT_NE(sound, "play SND_COMMON_HINT");
        EXPECT_NE(sound, "play SND_COMMON_MENUCLICK");
    }
    EXPECT_FALSE(camp->GetMenu()->IsQuestionScreenShown());
}

TEST_F(CampTest, ATaughtProfileFindsEverythingEnabledAndThePointerShown)
{
    ASSERT_TRUE(UseProfile(1));
    // Must come before StartCamp, as the completed game is what makes the camp start with its
    // tutorial done and its objects enabled.
    ProfileAddCompletedGame("TLocationA");
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    EXPECT_TRUE(camp->IsTutorialDone());
    EXPECT_TRUE(camp->IsHelpHintShown()) << "it need not be shown";
    EXPECT_FALSE(camp->HasPendingTutorialStep());
    for (TLocationA::eObject object : TutorialLocked())
        EXPECT_TRUE(camp->GetObject(object)->IsActive()) << camp->GetObject(object)->GetName();
    EXPECT_TRUE(camp->GetObject(TLocationA::ObjExcavations)->IsActive());
    EXPECT_TRUE(camp->GetObject(TLocationA::ObjCasket)->IsActive());
    ASSERT_NE(camp->GetMinigamePointer(), nullptr);
    EXPECT_TRUE(camp->GetMinigamePointer()->GetPointerObject()->IsActive());
    ASSERT_NE(camp->GetMinigamePointer()->GetClip(), nullptr);
    EXPECT_TRUE(camp->GetMinigamePointer()->GetClip()->IsVisible()) << "\"M1\" shown";
    for (const std::shared_ptr<ButtonEx>& button : HudButtons(*camp))
        EXPECT_TRUE(button && button->GetHitTestWhenHidden());
    // The question button answers a click.
    ClearSoundLog();
    EXPECT_TRUE(ClickButton(camp->GetMenu()->GetQuestionButton()));
    RunFor(0.2f);
    // The same sound must be absent in the fresh-profile test, so the pair shows that the click's
    // effect depends on the profile.
    EXPECT_NE(std::find(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_MENUCLICK"), SoundLog().end());
}

TEST_F(CampTest, TheBuildCreatesTheTwentyOneObjectsWithTheirDefinitionsAndHandlers)
{
    ASSERT_TRUE(UseProfile(1));
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    // One expected object: its clip's parent path, its name, and the registered names of its click
    // and use handlers. An empty name means that the object must have no such handler.
    struct Row {
        const char* mParent;
        const char* mName;
        const char* mClick;
        const char* mUse;
    };
    // The order is part of the check: index i means the same object here, in Data::kObjects and in
    // the camp's mObjects. An object added to the build needs its row at the same place in each.
    const Row rows[] = {
        {"_root.tent", "path", "TLocationA::mPathTriggerFunc", "TLocationA::mPathTestFunc"},
        {"_root.tent", "traces", "TLocationA::mTracesTriggerFunc", ""},
        {"_root.tent", "tents", "", "TLocationA::mTentsTestFunc"},
        {"_root.tent", "shed", "", "TLocationA::mShedTestFunc"},
        {"_root.tent", "cloths", "TLocationA::mClothsTriggerFunc", "TLocationA::mClothsTestFunc"},
        {"_root.tent", "table", "", "TLocationA::mTableTestFunc"},
        {"_root.tent", "chest", "", ""},
        {"_root.tent", "bottle", "", "TLocationA::mBottleTestFunc"},
        {"_root.tent", "casket", "TLocationA::mCasketTrigger", "TLocationA::mCasketTestFunc"},
        {"_root.dig", "wallRuins", "TLocationA::mObservation1", "TLocationA::mRelicsTestFunc"},
        {"_root.dig", "ruins", "", "TLocationA::mRelicsTestFunc"},
        {"_root.dig", "statues2", "TLocationA::mObservation2", "TLocationA::mRelicsTestFunc"},
        {"_root.dig", "statues3", "TLocationA::mObservation2", "TLocationA::mRelicsTestFunc"},
        {"_root.dig", "ceramics", "TLocationA::mObservation3", "TLocationA::mRelicsTestFunc"},
        {"_root.dig", "spade", "", ""},
        {"_root.dig", "spatula1", "", ""},
        {"_root.dig", "spatula2", "", ""},
        {"_root.dig", "smallbrush", "", ""},
        {"_root.dig", "largebrush", "", ""},
        {"_root.chests", "Chest", "TLocationA::mChestClick", "TLocationA::mChestTst"},
        {"_root", "Excavations", "TLocationA::mExcavationsClick", ""},
    };
    // Compares the numbers of entries, not of bytes. It stops the test before the loop could read
    // past the shorter table.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), sizeof(Data::kObjects) / sizeof(Data::kObjects[0]));
    // The camp's own objects come first in its list, in the build's order, before the pointers'.
    const std::vector<std::shared_ptr<BaseObject>>& objects = camp->Camp().mObjects;
    // At least 21 and not exactly 21, because the pointers' objects follow in the same list.
    ASSERT_GE(objects.size(), 21u);
    for (size_t i = 0; i < 21; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.mName);
        const auto object = std::dynamic_pointer_cast<ActiveObject>(objects[i]);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetName(), row.mName);
        EXPECT_EQ(object->GetParentPath(), row.mParent);
        // The definition's size and place, as the data gives them.
        const DataGen::sRowPlace& place = Data::kObjects[i];
        // Makes sure the data row belongs to this object before its numbers are used. The name is
        // wrapped in a std::string so that the characters are compared.
        EXPECT_EQ(Data::RowOf(place).mName, std::string(row.mName));
        EXPECT_EQ(object->GetWidth(), place.mWidth);
        EXPECT_EQ(object->GetHeight(), place.mHeight);
        EXPECT_FLOAT_EQ(object->GetPosition().x, static_cast<float>(place.mX));
        EXPECT_FLOAT_EQ(object->GetPosition().y, static_cast<float>(place.mY));
        EXPECT_EQ(HandlerName(object->GetClickHandler()), row.mClick);
        EXPECT_EQ(HandlerName(object->GetUseHandler()), row.mUse);
    }
    const std::shared_ptr<ButtonEx> excavations = camp->GetObject(TLocationA::ObjExcavations)->GetButton();
    ASSERT_NE(excavations, nullptr);
    EXPECT_EQ(excavations->GetOverCursor(), TLocationA::kOperateCursor);
    // The traces' and the tents' descriptions come from the notes written during the build.
    EXPECT_EQ(camp->GetObject(TLocationA::ObjTraces)->GetDescription(), "A_SIGNHINT2");
    EXPECT_EQ(camp->GetObject(TLocationA::ObjTents)->GetDescription(), "A_EMPTYTENTHINT");
    EXPECT_EQ(camp->GetObject(TLocationA::ObjPath)->GetDescription(), "A_PATHDENSEHINT");
    for (int i = 0; i < TLocationA::BirdsCount; ++i)
        EXPECT_NE(camp->GetBirds(static_cast<TLocationA::eBirds>(i)), nullptr);
    EXPECT_NE(camp->GetChangeLocationPtr(), nullptr);
    EXPECT_NE(camp->GetCriticalMoments(), nullptr);
    EXPECT_EQ(camp->HO().GetItems().size(), 6u);
    EXPECT_EQ(HandlerName(camp->HO().GetOnFinished()), "TLocationA::mOnHoCompleted");
    // The HUD's torch waits for the shed.
    const std::shared_ptr<TImageExRenderable> torch =
        camp->GetMenu()->GetScene()->GetContentAs<TImageExRenderable>("_root.Torch");
    // Checked for null first, so a renamed clip fails here and is not taken for a hidden torch.
    ASSERT_NE(torch, nullptr);
    EXPECT_FALSE(torch->IsVisible());
}

TEST_F(CampTest, EveryTextTheCampShowsIsInItsLoadedFiles)
{
    ASSERT_TRUE(UseProfile(1));
    const std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    // The scene's strings name texts of the localized files the build loaded.
    const char* const strings[] = {
        "EmptyTentHint",    "SignHint2",          "PathDenseHint",    "TutorialHint1",     "TutorialHint2",
        "TutorialHint9",    "NeedTorchWarning",   "Observation1",     "Observation2",      "Observation3",
        "OpenedChestContext", "ChestWarning2",    "ChestOpenedWarning", "KeyNotFit",       "CasketWarningA",
        "CasketWarningB",   "CasketOpenedWarning", "CasketKeyWarning", "CasketKey2Warning", "ShedWarning1",
        "OpenedShedHint",   "PathCleared",        "PathCleared2",     "FuriedWarning",     "BottleWarning",
        "RelicsWarning",    "ChestWarning"};
    std::wstring text;
    for (const char* name : strings) {
        // A text is found in two steps: the scene maps the name to a text id, then the application
        // maps the id to the localized text. The empty default makes a name missing from the scene
        // fail on the next line.
        const std::string id = camp->Camp().mScene->GetString(name, std::string());
        EXPECT_FALSE(id.empty()) << name;
        EXPECT_TRUE(App().GetString(id, text) && !text.empty()) << name << " -> " << id;
    }
    // Texts named by id: the help hint, the notes' contents, the dig site's start, the critical moment.
    for (const char* id : {"A_TUTORIAL_HINT_10", "A_NOTE_TRACE_1", "A_NOTE_TRACE_2", "A_NOTE_OBS_1", "A_NOTE_OBS_2",
                           "A_NOTE_OBS_3", "A_HO_START", "A_CRITICAL_MOMENT"})
        EXPECT_TRUE(App().GetString(id, text) && !text.empty()) << id;
    // The dig site's list shows its entries by their labels' texts.
    ASSERT_FALSE(camp->HO().GetItems().empty());
    // The list is asserted non-empty first, since a loop over no items would pass without checking
    // a label.
    for (const auto& item : camp->HO().GetItems())
        EXPECT_TRUE(App().GetString(item.mLabel, text) && !text.empty()) << item.mLabel;
    // The objects' descriptions.
    for (const std::shared_ptr<BaseObject>& object : camp->Camp().mObjects) {
        // Objects without a description are passed over. For the others the id must be found, but
        // unlike above the text itself may be empty.
        if (object && !object->GetDescription().empty()) {
            EXPECT_TRUE(App().GetString(object->GetDescription(), text)) << object->GetName();
        }
    }
}

TEST_F(CampTest, ASaveSurrogateIsMadeWithoutSideEffects)
{
    const int screens = App().GetScreenCount();
    // Made without an application, unlike the camps that are shown. It must have no HUD, no
    // objects and no place on the screen stack, yet already offer its sub-games.
    TLocationA surrogate;
    EXPECT_EQ(surrogate.GetMenu(), nullptr);
    EXPECT_EQ(surrogate.GetCurrentSubGame(), &surrogate.Camp());
    EXPECT_EQ(surrogate.GetSubGames().size(), 2u) << "the camp and the dig site, in the save's order";
    // Compared by address: the list must point into this instance's own members, in the order
    // camp, then dig site.
    EXPECT_EQ(surrogate.GetSubGames()[1], &surrogate.HO().GetSubGame());
    EXPECT_TRUE(surrogate.Camp().mObjects.empty());
    EXPECT_EQ(App().GetScreenCount(), screens);
}

TEST_F(CampTest, TheAmbientLoopsWaitTheirFirstTurnAndStopWithTheCamp)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    // Cleared before the camp is created, so the counts below cover its first moments as well.
    ClearSoundLog();
    std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    // Counts log entries that start with the prefix; rfind with position 0 matches only at the
    // beginning. For "SND_COMMON_BIRD_" an entry must begin with "play SND_COMMON_BIRD_", whatever
    // follows.
    const auto count = [this](const std::string& prefix) {
        int n = 0;
        for (const std::string& sound : SoundLog())
            n += sound.rfind("play " + prefix, 0) == 0 ? 1 : 0;
        return n;
    };
    const auto ambient = [&] {
        return count("SND_COMMON_TREES_") + count("SND_COMMON_ANIMAL_") + count("SND_COMMON_BIRD_");
    };
    EXPECT_EQ(ambient(), 0) << "the first calls of a run are silent";
    // StartCamp has already run 1.5 s since the build, which is still short of the 2 s minimum. A
    // longer pause in that helper could break this check.
    EXPECT_EQ(count("SND_COMMON_NETOPEREK"), 0) << "the birds wait 2 to 6 s";
    const MivoVector2 left = camp->GetBirds(TLocationA::BirdsL)->GetTranslation();
    const MivoVector2 right = camp->GetBirds(TLocationA::BirdsR)->GetTranslation();
    // Just over the 13 s within which each loop must come round, so shortening it would make the
    // count below unreliable.
    RunFor(13.5f);
    EXPECT_GE(ambient(), 2) << "each sound loop came round again within 13 s";
    EXPECT_GE(count("SND_COMMON_NETOPEREK"), 1);
    // Either flock will do, as the test does not fix which one flies first; the third flock is not
    // looked at.
    const bool flew = camp->GetBirds(TLocationA::BirdsL)->GetTranslation().x != left.x ||
                      camp->GetBirds(TLocationA::BirdsR)->GetTranslation().x != right.x;
    EXPECT_TRUE(flew) << "one flock crossed the sky";

    App().PopScreen();
    RunFor(0.2f);
    // Drops the test's own reference, which would otherwise keep the camp alive after it has left
    // the screen stack.
    camp.reset();
    ClearSoundLog();
    // Longer than both the 13 s of the sound loops and the 6 s of the birds, so a timer still
    // running would show up in the log.
    RunFor(20.0f);
    EXPECT_EQ(ambient() + count("SND_COMMON_NETOPEREK"), 0) << "no loop fires once the camp has left";
}

TEST_F(CampTest, ItsOwnFieldsComeBackInANewInstanceAndAnotherClassesSaveRestoresNothing)
{
    ASSERT_TRUE(UseProfile(1));
    // The entry text clicked away starts the tutorial: a flag that only the save can bring back.
    std::shared_ptr<TLocationA> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(camp->IsTutorialStarted());
    camp->SaveState();
    std::string bytes;
    ASSERT_TRUE(ReadDiskFile(GetLocationSavePath(*GetCurrentProfile()), bytes));
    ASSERT_GE(bytes.size(), 4u);
    // The casts matter where char is signed: there the byte 0x80 reads as -128 and would not equal
    // 128.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x80);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x71);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 0xA4);
    App().PopScreen();
    RunFor(0.2f);
    // With the screen popped and this reference dropped, nothing in the test holds the first camp,
    // so what the next one knows has to come from the save and the profile.
    camp.reset();

    const std::shared_ptr<TLocationA> restored = StartCamp();
    ASSERT_NE(restored, nullptr);
    // Pairs each value with its expected one and a name, so that a failure says which flag came
    // back wrong.
    struct Flag {
        const char* mName;
        bool mValue;
        bool mExpected;
    };
    // The eleven flags, in the save's order.
    const Flag flags[] = {
        {"shed", restored->IsShedFlagSet(), false},
        {"chest opened", restored->IsChestOpened(), false},
        {"casket opened", restored->IsCasketOpened(), false},
        {"casket closed", restored->IsCasketClosed(), true},
        {"torch lit", restored->IsTorchLit(), false},
        {"second trace", restored->IsSecondTraceNoted(), true},
        {"first trace", restored->IsFirstTraceNoted(), true},
        {"path cleared", restored->IsPathCleared(), false},
        {"tutorial done", restored->IsTutorialDone(), false},
        {"help hint shown", restored->IsHelpHintShown(), false},
        {"tutorial started", restored->IsTutorialStarted(), true},
    };
    for (const Flag& flag : flags)
        EXPECT_EQ(flag.mValue, flag.mExpected) << flag.mName;
    EXPECT_EQ(restored->GetCommand(), nullptr);
    // The twelve objects are the restored sub-scene's, and their handlers reach the live camp: the first camp is
    // gone, and so is the instance the save was read into.
    const std::vector<std::shared_ptr<BaseObject>>& objects = restored->Camp().mObjects;
    for (int i = 0; i < TLocationA::ObjCount; ++i) {
        const std::shared_ptr<ActiveObject>& object = restored->GetObject(static_cast<TLocationA::eObject>(i));
        ASSERT_NE(object, nullptr) << i;
        // Pointer comparison: the camp's quick-access objects must be the same instances as those
        // in the restored list, not copies or leftovers from another camp.
        EXPECT_NE(std::find(objects.begin(), objects.end(), object), objects.end()) << object->GetName();
    }
    const std::shared_ptr<ActiveObject>& traces = restored->GetObject(TLocationA::ObjTraces);
    EXPECT_EQ(HandlerName(traces->GetClickHandler()), "TLocationA::mTracesTriggerFunc");
    // The build has already given this description, so it is emptied first. Otherwise the check
    // two lines down would pass even if the handler did nothing.
    traces->SetDescription(std::string());
    traces->GetClickHandler()(*traces);
    EXPECT_EQ(traces->GetDescription(), "A_SIGNHINT2");
    // ObjChest is the "Chest" under _root.chests, whose use handler this is, and not the "chest"
    // under _root.tent, which has no handlers.
    EXPECT_EQ(HandlerName(restored->GetObject(TLocationA::ObjChest)->GetUseHandler()), "TLocationA::mChestTst");
    // The paths must stand in the order of eBirds, because the same index picks the path and the
    // flock.
    const char* const birdClips[] = {"_root.birdsL", "_root.birdsR", "_root.birdsU"};
    for (int i = 0; i < TLocationA::BirdsCount; ++i) {
        const std::shared_ptr<ClipBase>& birds = restored->GetBirds(static_cast<TLocationA::eBirds>(i));
        ASSERT_NE(birds, nullptr);
        EXPECT_EQ(restored->Camp().mScene->GetClip(birdClips[i]), birds) << birdClips[i];
    }
    ASSERT_NE(restored->GetMinigamePointer(), nullptr);
    // The owner must be the camp now on screen; a pointer restored with the save could still refer
    // to the instance the save was read into.
    EXPECT_EQ(restored->GetMinigamePointer()->GetOwner().get(), restored.get());
    ASSERT_NE(restored->GetChangeLocationPtr(), nullptr);
    EXPECT_EQ(restored->HO().GetItems().size(), 6u);
    EXPECT_EQ(HandlerName(restored->HO().GetOnFinished()), "TLocationA::mOnHoCompleted");

    // Another location's save over it: the next camp restores nothing and plays from its start.
    App().PopScreen();
    RunFor(0.2f);
    const std::shared_ptr<GamesBase> other = ShowLocation("TLocationB");
    ASSERT_NE(other, nullptr);
    RunFor(1.0f);
    const std::wstring save = GetLocationSavePath(*GetCurrentProfile());
    // Removing the camp's file first means that the read below can only succeed if the other
    // location has written its own.
    ASSERT_TRUE(DeleteDiskFile(save));
    other->SaveLocationState();
    std::string otherBytes;
    ASSERT_TRUE(ReadDiskFile(save, otherBytes)) << "the other location's save is written";
    App().PopScreen();
    RunFor(0.2f);
    // The entry text is left up on purpose: clicking it away starts the tutorial, and the check
    // that it has not started would then fail.
    const std::shared_ptr<TLocationA> fresh = StartCamp(false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(EntryTextShown(*fresh));
    EXPECT_FALSE(fresh->IsTutorialStarted());
    EXPECT_TRUE(fresh->HasPendingTutorialStep());
}

} // namespace
} // namespace Mivo
