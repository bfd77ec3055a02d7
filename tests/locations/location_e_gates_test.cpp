// Location E's gates and its way out: the better rock wakes gates 1 and 3, their minigames open them (the HUD's
// exit opens nothing), three axe blows free gate 2 and its sliders, and the open gate 2 leads through the
// footprints' trace and cutscene 4 to location F; played from Play on a profile that stands in E.
#include "LocationEFixture.h"
#include "WalkthroughRunner.h"

#include "base/System.h"
#include "game/frontend/Cutscene.h"
#include "game/profile/GameStatsCollector.h"
#include "sound/MusicInterface.h"
#include "support/HiddenMatchingDriver.h"

namespace Mivo {
namespace {

// Notes "completed" or "left" for every location finished.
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

class LocationEGatesTest : public LocationEFixture {
protected:
    void SetUp() override
    {
        LocationEFixture::SetUp();
        if (HasFatalFailure())
            return;
        ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
        ProfileAddCompletedGame(SlidersMinigame::kClassName);
        ProfileAddCompletedGame(HiddenMatchingElements::kClassName);
    }

    // E continued by the main menu's Play, as the profile stands in E.
    std::shared_ptr<TLocationE> PlayIntoE()
    {
        Profile()->SetCurrentLocation(TLocationE::kClassName);
        const std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        EXPECT_TRUE(this->ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<TLocationE> e = WaitForTop<TLocationE>(20.0f);
        EXPECT_NE(e, nullptr) << "the factory's row is E";
        if (!e)
            return nullptr;
        EXPECT_TRUE(WaitBuilt(*e));
        return e;
    }

    // The profile's listeners are set anew when a level starts: listening from now on.
    void Listen()
    {
        mFinished.clear();
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector())
            stats->AddListener(std::make_shared<FinishListener>(mFinished));
    }

    // The lianas cut and the better rock on the raised button.
    void WakeGates(TLocationE& e)
    {
        if (e.Fields().lianasOnTable) {
            UseOn(e, "Machete", "E1Table");
            ASSERT_TRUE(PutCarriedItemBackByClick(e));
        }
        if (!FindItem(e, "BetterRock")) {
            ASSERT_TRUE(e.AddToInventory(e.CreateItem(TLocationE::kBetterRockItem)));
        }
        UseOn(e, "BetterRock", "E1Button");
        ASSERT_NE(e.Fields().e1Gates[0], nullptr);
        ASSERT_TRUE(static_cast<bool>(e.Fields().e1Gates[0]->GetClickHandler())) << "awake";
        ASSERT_NE(e.GetMajorHintScreen(), nullptr);
        EXPECT_EQ(e.GetMajorHintScreen()->GetScene(), e.GetCriticalMoments()) << "critical moment E1";
        // The critical moment shows its time, then a click takes its layer away.
        RunFor(4.0f);
        ClickAway();
    }

    void GiveAxe(TLocationE& e)
    {
        if (!FindItem(e, "Axe")) {
            ASSERT_TRUE(e.AddToInventory(e.CreateItem(TLocationE::kAxeItem)));
        }
    }

    // A click on the gate, and the minigame it pushes, built.
    template <class T>
    std::shared_ptr<T> OpenGate(TLocationE& e, const char* gate)
    {
        ClickObject(e, gate);
        const std::shared_ptr<T> game = WaitForTop<T>();
        EXPECT_NE(game, nullptr) << gate;
        RunFor(2.5f);
        return game;
    }

    void BackInE(TLocationE& e)
    {
        RunFor(4.0f);
        // E's pictures may come back in on the loader thread, in real time.
        WaitUntil([&] { return App().GetTopScreen().get() == &e; });
        ASSERT_EQ(App().GetTopScreen().get(), &e);
        ClickAway();
    }

    // A click in the middle of the object's place whatever lies over it now (the trace's message catching
    // clicks, the cover or the cutscene of the way out): a player's click there while E is being left.
    void ClickOver(TLocationE& e, const std::string& name)
    {
        const std::shared_ptr<BaseObject> object = In(*e.GetCurrentSubGame(), name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_NE(object->GetButton(), nullptr) << name;
        ClickMiddleOf(*object->GetButton());
        RunFor(0.3f);
    }

    std::vector<std::string> mFinished;
};

TEST_F(LocationEGatesTest, AGatesResultCountsOnceAndTheRootTakesThreeBlows)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    WakeGates(*e);
    const TLocationE::sSavedFields& f = e->Fields();
    const int stone = Played("SND_COMMON_STONE_MOVE");
    e->mE1WinSliders(0);
    e->mE1WinSliders(0);
    EXPECT_EQ(Played("SND_COMMON_STONE_MOVE"), stone + 1) << "the second result changes nothing";
    EXPECT_TRUE(f.gateOpen[0]);
    EXPECT_FALSE(f.gateOpen[1]);
    EXPECT_EQ(f.e1Gates[0]->GetHoverText(), "E1_GOTOE3_CONTEXT");
    RunFor(3.5f);

    GiveAxe(*e);
    const std::shared_ptr<ActiveObject> root = Active(e->E1(), "E1Root");
    ASSERT_NE(root, nullptr);
    for (int blow = 1; blow <= 2; ++blow) {
        UseOn(*e, "Axe", "E1Root");
        EXPECT_EQ(f.axeCuts, blow);
        EXPECT_FALSE(root->IsActive()) << blow;
        RunFor(0.25f);
        EXPECT_TRUE(root->IsActive()) << "clickable again 0.5 s after blow " << blow;
        EXPECT_EQ(e->GetCarried(), FindItem(*e, "Axe")) << "the axe is kept in hand";
    }
    EXPECT_FALSE(static_cast<bool>(f.e1Gates[1]->GetClickHandler()));
    // The third: the carried axe held for 1.1 s, then the gate free.
    UseOn(*e, "Axe", "E1Root");
    EXPECT_EQ(f.axeCuts, 3);
    EXPECT_FALSE(e->GetItemActionsEnabled());
    EXPECT_FALSE(root->IsActive());
    RunFor(0.7f);
    EXPECT_FALSE(e->GetItemActionsEnabled());
    RunFor(0.3f);
    EXPECT_TRUE(e->GetItemActionsEnabled());
    EXPECT_FALSE(root->IsActive()) << "for good";
    EXPECT_TRUE(static_cast<bool>(f.e1Gates[1]->GetClickHandler()));
    EXPECT_FALSE(Visible(*e, 1, "_root.Root"));
    EXPECT_GE(Played("SND_COMMON_ROOT_CUT"), 2);
    EXPECT_EQ(Played("SND_COMMON_ROOT_CUT_LAST"), 1);

    ASSERT_TRUE(PutCarriedItemBackByClick(*e));
    for (const char* item : {"Machete", "Hammer"}) {
        std::shared_ptr<Item> used = std::string(item) == "Hammer" ? e->CreateItem({"Hammer", "Hammer", "HammerDef"})
                                                                    : FindItem(*e, item);
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(e->mE1RootUse(*root, used), UseWrongItem) << item;
        EXPECT_EQ(Message(*e), std::string("E1_") + item + "BigRootWarning");
    }
    EXPECT_TRUE(LookupMisses().empty());
}

// With the games' lessons seen E's script is the same, and ends in F.
class LocationELessonsSeenTest : public LocationEGatesTest, public WalkthroughRunner<ChapterLocationFixture> {};

TEST_F(LocationELessonsSeenTest, TheSameScriptEndsInF)
{
    Profile()->SetCurrentLocation(TLocationE::kClassName);
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    PlayWalkthrough("E");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationF");
    EXPECT_TRUE(LookupMisses().empty());
}

TEST_F(LocationEGatesTest, TheGatesGamesLeftOpenNothingAndTheTraceComesBeforeCutsceneFourAndF)
{
    std::shared_ptr<TLocationE> e = PlayIntoE();
    ASSERT_NE(e, nullptr);
    WakeGates(*e);
    EXPECT_TRUE(e->Fields().buttonPressed);

    // Gate 1: its matching pictures left by the HUD's exit open nothing; the next click opens a new game.
    std::shared_ptr<TwoMatchingMinigame> matching = OpenGate<TwoMatchingMinigame>(*e, "E1Gate1");
    ASSERT_NE(matching, nullptr);
    EXPECT_EQ(matching->GetInstance(), "Second");
    ASSERT_TRUE(ClickButton(matching->GetMenu()->GetExitMinigameButton()));
    BackInE(*e);
    EXPECT_FALSE(e->Fields().gateOpen[0]) << "leaving wins nothing";
    const std::weak_ptr<TwoMatchingMinigame> first = matching;
    matching.reset();
    // This time by its pointer, which opens what the gate opens.
    matching = OpenGate<TwoMatchingMinigame>(*e, "M1");
    ASSERT_NE(matching, nullptr);
    EXPECT_NE(matching, first.lock()) << "a new instance";
    matching->Skip();
    matching.reset();
    BackInE(*e);
    ASSERT_TRUE(e->Fields().gateOpen[0]);
    EXPECT_TRUE(e->GetInventory()->IsActive()) << "the inventory back after the win";

    // Gate 3 by the hidden matching driver: its first stage, the HUD's exit in the second (the gate stays
    // shut), and a new game from the second stage to the win.
    std::shared_ptr<HiddenMatchingElements> hidden = OpenGate<HiddenMatchingElements>(*e, "E1Gate3");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetStage(), 0);
    ASSERT_TRUE(SolveHiddenMatchingStage(*hidden, [this](int id) { return ClickWidget(id); },
                                         [this](float s) { RunFor(s); }));
    RunFor(5.0f);
    ASSERT_EQ(hidden->GetStage(), 1);
    ASSERT_TRUE(ClickButton(hidden->GetMenu()->GetExitMinigameButton()));
    hidden.reset();
    BackInE(*e);
    EXPECT_FALSE(e->Fields().gateOpen[2]);
    EXPECT_TRUE(e->GetInventory()->IsActive()) << "the inventory back after leaving a game";
    hidden = OpenGate<HiddenMatchingElements>(*e, "E1Gate3");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetStage(), 1) << "the stage it was left in";
    ASSERT_TRUE(PlayHiddenMatching(*hidden, [this](int id) { return ClickWidget(id); },
                                   [this](float s) { RunFor(s); }));
    hidden.reset();
    BackInE(*e);
    ASSERT_TRUE(e->Fields().gateOpen[2]);
    EXPECT_EQ(Profile()->GetInt("TLocationEHiddenMatchingElements", -1), 2);

    // Through the open gates into E3 and E4.
    ClickObject(*e, "E1Gate1");
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E3());
    ClickObject(*e, "E3GotoE1");
    ClickObject(*e, "E1Gate3");
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E4());
    ClickObject(*e, "E4GotoE1");

    // The root gone and gate 2's sliders won.
    e->mE1AxeFinal();
    e->mE1WinSliders(1);
    RunFor(3.5f);
    ASSERT_TRUE(e->Fields().gateOpen[1]);

    // Gate 2 with the footprints unclicked: the trace first, then E leaves as its message closes.
    ASSERT_FALSE(e->Fields().footprintsRevealed);
    Listen();
    ClickObject(*e, "E1Gate2");
    EXPECT_TRUE(e->Fields().footprintsRevealed);
    EXPECT_TRUE(mFinished.empty()) << "not before the trace's message closes";
    ClickOver(*e, "E1Gate2");
    EXPECT_TRUE(mFinished.empty()) << "a second click while it shows leaves nothing";
    // The trace's message runs its time.
    for (int i = 0; i < 3000 && mFinished.empty(); ++i) {
        Step();
        ASSERT_EQ(std::dynamic_pointer_cast<Cutscene>(App().GetTopScreen()), nullptr) << "no cutscene yet";
    }
    EXPECT_EQ(mFinished, (std::vector<std::string>{"TLocationE completed"})) << "reported before the cutscene";
    EXPECT_TRUE(e->IsLeavingE());
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene, e->GetCutscene4());
    EXPECT_TRUE(e->GetTrackedCommands().empty()) << "the tracked list emptied";
    const auto ambient = [this] {
        int n = 0;
        for (const char* id : {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03",
                               "SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                               "SND_COMMON_BIRD_01", "SND_COMMON_BIRD_02", "SND_COMMON_BIRD_03"})
            n += Played(id);
        return n;
    };
    const int sounds = ambient();
    ClickOver(*e, "E1Gate2");
    const std::weak_ptr<TLocationE> old = e;
    const TLocationE* oldE = e.get();
    e.reset();
    std::shared_ptr<GamesBase> next;
    bool musicFading = false;
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    for (int i = 0; i < 3000; ++i) {
        Step();
        if (music)
            if (const Song* song = music->FindSong(music->GetCurrentSongId()))
                musicFading = musicFading || song->mFadeDuration < 0.0f;
        // F's groups come in on the loader's thread, in real time.
        if (!App().IsLoadingSettled())
            WaitForLoading();
        next = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
        if (next && next.get() != oldE && next != cutscene)
            break;
    }
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetClassName(), "TLocationF");
    EXPECT_TRUE(musicFading) << "the music fades at the hand-over";
    EXPECT_EQ(ambient(), sounds) << "no ambient tick after leaving";
    EXPECT_EQ(mFinished, (std::vector<std::string>{"TLocationE completed"})) << "once";
    RunFor(2.0f);
    EXPECT_TRUE(old.expired()) << "F replaced E";
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationF");
    EXPECT_TRUE(LookupMisses().empty());
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

TEST_F(LocationEGatesTest, AGameSavedAfterGateOneAndTwoCutsKeepsBothAndTheThirdBlowFreesGateTwo)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    WakeGates(*e);
    std::shared_ptr<TwoMatchingMinigame> matching = OpenGate<TwoMatchingMinigame>(*e, "E1Gate1");
    ASSERT_NE(matching, nullptr);
    matching->Skip();
    matching.reset();
    BackInE(*e);
    ASSERT_TRUE(e->Fields().gateOpen[0]);
    GiveAxe(*e);
    UseOn(*e, "Axe", "E1Root");
    RunFor(0.6f);
    UseOn(*e, "Axe", "E1Root");
    RunFor(0.6f);
    ASSERT_TRUE(PutCarriedItemBackByClick(*e));
    ASSERT_EQ(e->Fields().axeCuts, 2);

    e = Reload(e);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Fields().gateOpen[0]);
    EXPECT_EQ(e->Fields().axeCuts, 2);
    ASSERT_NE(e->Fields().arrows[2], nullptr);
    ClickObject(*e, "E1Gate1");
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E3()) << "gate 1 leads on";
    ClickObject(*e, "E3GotoE1");
    UseOn(*e, "Axe", "E1Root");
    RunFor(1.5f);
    EXPECT_EQ(e->Fields().axeCuts, 3);
    EXPECT_TRUE(static_cast<bool>(e->Fields().e1Gates[1]->GetClickHandler()));
    ASSERT_TRUE(PutCarriedItemBackByClick(*e));
    std::shared_ptr<SlidersMinigame> sliders = OpenGate<SlidersMinigame>(*e, "E1Gate2");
    EXPECT_NE(sliders, nullptr) << "gate 2 free";
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

TEST_F(LocationEGatesTest, WithTheFootprintsSeenTheOpenGateTwoLeavesAtOnceAndOnlyOnce)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    ClickObject(*e, "E1Footprints");
    ASSERT_TRUE(e->Fields().footprintsRevealed);
    RunFor(6.0f);
    ClickAway();
    // The root gone and gate 2's sliders won.
    e->mE1AxeFinal();
    e->mE1WinSliders(1);
    RunFor(3.5f);
    Listen();
    const int steps = Played("SND_COMMON_NEXT_LOCATION");
    ClickObject(*e, "E1Gate2");
    EXPECT_TRUE(e->IsLeavingE());
    EXPECT_EQ(mFinished, (std::vector<std::string>{"TLocationE completed"}));
    EXPECT_EQ(Played("SND_COMMON_NEXT_LOCATION"), steps + 1);
    ClickOver(*e, "E1Gate2");
    EXPECT_EQ(mFinished.size(), 1u) << "once";
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(App().GetScreenCount(), 3) << "the menu, E and one cutscene";
    EXPECT_EQ(Played("SND_COMMON_NEXT_LOCATION"), steps + 1);
}

} // namespace
} // namespace Mivo
