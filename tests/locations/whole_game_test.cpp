// The whole game played once as a player plays it: a new profile named in the name frame, Play, every
// location's own walkthrough in turn (each left once through the in-game menu and continued), the end of the
// game with its cutscenes and credits, the trophy room from the menu, and Play starting the camp afresh.
#include "locations/FinishLog.h"
#include "locations/LocationAPlayer.h"
#include "locations/LocationBPlayer.h"
#include "locations/MemoBoardPlayer.h"
#include "locations/LocationDPlayer.h"
#include "locations/LocationEPlayer.h"
#include "locations/LocationFFixture.h"
#include "locations/LocationGFixture.h"
#include "locations/LocationHFixture.h"
#include "locations/LocationIFixture.h"
#include "locations/LocationJPlayer.h"
#include "locations/LocationKPlayer.h"
#include "locations/LocationLPlayer.h"
#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

#include "app/Utils.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/core/GamesBase.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/Trophy.h"
#include "game/frontend/TrophyRoom.h"
#include "scene/ImageExRenderable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using WholeGameBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

// Chains the players of all twelve locations into one run of a single game. Every player is built
// on the same WholeGameBase, which the class holds once, so profile, clock, screen log and event
// log are shared and each walkthrough goes on from the state the one before it left. The test
// starts a new game, plays the camp directly and passes the other locations through Play in story
// order; that order can't change, as each wait expects the screen the previous hand-over brings.
// What was recorded on the way is compared only at the end.
class WholeGameTest : public LocationAPlayer<WholeGameBase>,
                      public LocationBPlayer<WholeGameBase>,
                      public MemoBoardPlayer<WholeGameBase>,
                      public LocationDPlayer<WholeGameBase>,
                      public LocationEPlayer<WholeGameBase>,
                      public LocationFPlayer<WholeGameBase>,
                      public LocationGPlayer<WholeGameBase>,
                      public LocationHPlayer<WholeGameBase>,
                      public LocationIPlayer<WholeGameBase>,
                      public LocationJPlayer<WholeGameBase>,
                      public LocationKPlayer<WholeGameBase>,
                      public LocationLPlayer<WholeGameBase> {
protected:
    // Gives the class one final SetUp whichever of its bases have their own; the qualified call
    // runs the shared base's set-up once and bypasses any a player might add.
    void SetUp() override { WholeGameBase::SetUp(); }

    // The next location of the hand-over, on top and built, then played by its own walkthrough; its old
    // instance gone once the walkthrough handed over.
    template <class T, class Walkthrough>
    void Play(Walkthrough walkthrough)
    {
        std::shared_ptr<T> location = this->template WaitForTop<T>(60.0f);
        ASSERT_NE(location, nullptr);
        ASSERT_TRUE(WholeGameBase::WaitBuilt(*location));
        // Follows the instance that is on top at entry without keeping it alive, even if the
        // walkthrough puts another one into location.
        const std::weak_ptr<T> first = location;
        walkthrough(location);
        // A fatal failure inside the walkthrough returns only from the function it happened in, so
        // it has to be looked up here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // The walkthrough gets the pointer by reference and has to leave it empty at the
        // hand-over; a pointer still held here could keep the location alive and spoil the check
        // for leftovers below.
        EXPECT_EQ(location, nullptr);
        RunFor(0.5f);
        // The message is built only when the check fails, that is while the instance still exists,
        // so lock() has an object to ask for its name.
        EXPECT_TRUE(first.expired()) << first.lock()->GetClassName() << " left behind";
    }

    // Turns the literals into strings, so that the comparisons go by content and not by pointer.
    static std::vector<std::string> Expected(std::initializer_list<const char*> names)
    {
        return std::vector<std::string>(names.begin(), names.end());
    }
};

TEST_F(WholeGameTest, FromANewProfileThroughEveryLocationToTheCreditsAndAFreshStart)
{
    const auto began = std::chrono::steady_clock::now();
    AnswerTrophiesBeforeInput();
    // Comes before the new game starts because the expected list opens with the splash screen, the
    // WowScreen and the first menu, ahead of the camp.
    StartScreenLog();

    std::shared_ptr<TLocationA> camp = StartNewGame("Tess");
    ASSERT_NE(camp, nullptr);
    // Set up before the camp is played, since the first line expected of it is the camp's own
    // quit.
    const FinishLog finished(EventLog());
    {
        // The camp doesn't go through Play, as StartNewGame has already returned it. The variable
        // camp lives to the end of the test, so the instance can only expire if PlayLocationA lets
        // go of it.
        const std::weak_ptr<TLocationA> first = camp;
        PlayLocationA(camp);
        ASSERT_FALSE(HasFatalFailure());
        RunFor(0.5f);
        EXPECT_TRUE(first.expired()) << "the camp left behind";
    }
    // An assertion that fails inside Play ends Play alone; the macro ends the test too, so that
    // the next location isn't waited for after a broken hand-over.
    ASSERT_NO_FATAL_FAILURE(Play<TLocationB>([this](std::shared_ptr<TLocationB>& location) { PlayLocationB(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TMemoBoard>([this](std::shared_ptr<TMemoBoard>& location) { PlayMemoBoard(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationD>([this](std::shared_ptr<TLocationD>& location) { PlayLocationD(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationE>([this](std::shared_ptr<TLocationE>& location) { PlayLocationE(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationF>([this](std::shared_ptr<TLocationF>& location) { PlayLocationF(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationG>([this](std::shared_ptr<TLocationG>& location) { PlayLocationG(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationH>([this](std::shared_ptr<TLocationH>& location) { PlayLocationH(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationI>([this](std::shared_ptr<TLocationI>& location) { PlayLocationI(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationJ>([this](std::shared_ptr<TLocationJ>& location) { PlayLocationJ(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationK>([this](std::shared_ptr<TLocationK>& location) { PlayLocationK(location); }));
    ASSERT_NO_FATAL_FAILURE(Play<TLocationL>([this](std::shared_ptr<TLocationL>& location) { PlayLocationL(location); }));

    // ---- after the credits: the menu, the profile kept without its progress
    std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>(60.0f);
    ASSERT_NE(menu, nullptr);
    RunFor(2.0f);
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(std::filesystem::exists(WStringToUTF8(GetProfileFilePath("Profile_01.locsave"))));
    // Trophies that are not a TrophyBase are passed over, and the indices keep the profile's own
    // order, which the comparison with the reread profile depends on.
    std::vector<int> achieved;
    for (const std::shared_ptr<Trophy>& trophy : profile->GetTrophies())
        if (const auto base = std::dynamic_pointer_cast<TrophyBase>(trophy); base && base->bFinished)
            achieved.push_back(base->GetIndex());
    // Without this an empty list would let the later checks pass for nothing: two empty lists are
    // equal, and the loop over the trophy room would not run.
    EXPECT_FALSE(achieved.empty()) << "a whole game earns trophies";
    {
        // A second manager loads the profile from disk, so these checks see what was saved and not
        // the live object.
        ProfileManager manager(0);
        manager.Load();
        std::shared_ptr<PlayerProfile> reread;
        ASSERT_TRUE(manager.LoadProfile(reread, "Profile_01"));
        EXPECT_EQ(WStringToUTF8(reread->GetName()), "Tess");
        // Both an empty name and "None" count as having no location to continue.
        EXPECT_TRUE(reread->GetCurrentLocation().empty() || reread->GetCurrentLocation() == "None")
            << "no location to continue: " << reread->GetCurrentLocation();
        std::vector<int> kept;
        for (const std::shared_ptr<Trophy>& trophy : reread->GetTrophies())
            if (const auto base = std::dynamic_pointer_cast<TrophyBase>(trophy); base && base->bFinished)
                kept.push_back(base->GetIndex());
        EXPECT_EQ(kept, achieved) << "the file keeps the trophies";
    }

    // ---- the trophy room shows them
    ASSERT_TRUE(ClickButton(menu->GetTrophiesButton()));
    const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
    ASSERT_NE(room, nullptr);
    RunFor(0.5f);
    for (const int index : achieved) {
        const char* clip = TTrophyRoom::FindTrophyClipName(index);
        // Has to stop the test on null, because the next line appends the name to a string.
        ASSERT_NE(clip, nullptr) << index;
        const auto figure = room->GetShowcaseScene()->GetContentAs<TImageExRenderable>(std::string("_root.") + clip);
        ASSERT_NE(figure, nullptr) << clip;
        EXPECT_TRUE(figure->IsVisible()) << clip;
    }
    ASSERT_TRUE(ClickButton(room->GetExitButton()));
    // The menu is fetched again after the trophy room, so that Play is pressed on the screen now
    // on top.
    menu = WaitForTop<TMenuScreen>();
    ASSERT_NE(menu, nullptr);
    RunFor(2.0f);

    // ---- Play starts the camp afresh, with its intro
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    // The intro is awaited before the camp because the camp is on top for a moment before its
    // cutscene as well; waiting for the camp first could match that moment. A continued camp shows
    // no intro, so the cutscene also tells a fresh start from a continue.
    ASSERT_NE(WaitForTop<Cutscene>(20.0f), nullptr);
    const std::shared_ptr<TLocationA> again = WaitForTop<TLocationA>(60.0f);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(WholeGameBase::WaitBuilt(*again));

    // ---- what the run left
    // Each location left once by its quit, then finished once.
    const std::vector<std::string> finishes = Expected({
        "TLocationA left", "TLocationA completed", "TLocationB left", "TLocationB completed", "TMemoBoard left",
        "TMemoBoard completed", "TLocationD left", "TLocationD completed", "TLocationE left", "TLocationE completed",
        "TLocationF left", "TLocationF completed", "TLocationG left", "TLocationG completed", "TLocationH left",
        "TLocationH completed", "TLocationI left", "TLocationI completed", "TLocationJ left", "TLocationJ completed",
        "TLocationK left", "TLocationK completed", "TLocationL left", "TLocationL completed",
    });
    // Order counts as well as content. The camp started afresh above is neither left nor finished,
    // so it adds no line to the twenty-four.
    EXPECT_EQ(finished.Lines(), finishes);
    // Each location's minigames over it, its leave through the main menu and its continue; the loading screen
    // shows or not as the loader's real time goes, so it is left out.
    const std::vector<std::string> screens = Expected({
        "TSplashScreen", "WowScreen", "TMenuScreen", "TLocationA", "Cutscene Cutscene1", "TLocationA", "TTrophyRoom",
        "TLocationA", "TMenuScreen", "TLocationA", "TRotateGame", "TLocationA", "TLocationB", "TMenuScreen",
        "TLocationB", "SlidersMinigame", "TLocationB", "NotebookScreen", "TLocationB", "Cutscene Cutscene2",
        "TMemoBoard", "TMenuScreen", "TMemoBoard", "TLocationD", "TRiddleGame", "TLocationD", "TMenuScreen",
        "TLocationD", "TwoMatchingMinigame", "TLocationD", "TMinigameWheels2D", "TLocationD", "Cutscene Cutscene3",
        "TLocationE", "TMenuScreen", "TLocationE", "TwoMatchingMinigame", "TLocationE", "HiddenMatchingElements",
        "TLocationE", "SlidersMinigame", "TLocationE", "Cutscene Cutscene4", "TLocationF", "TRiddleGame",
        "TLocationF", "TwoMatchingMinigame", "TLocationF", "TMenuScreen", "TLocationF", "TLabirynth", "TLocationG",
        "TRiddleGame", "TLocationG", "TMenuScreen", "TLocationG", "Cutscene Cutscene5", "TLocationH", "TH1OrderGame",
        "TLocationH", "HiddenMatchingElements", "TLocationH", "SlidersMinigame", "TLocationH", "TRotateGame",
        "TLocationH", "TrapMiniGame", "TLocationH", "TrapMiniGame", "TLocationH", "TMenuScreen", "TLocationH",
        "Cutscene Cutscene6", "TLocationI", "TrapMiniGame", "TLocationI", "SlidersMinigame", "TLocationI",
        "TRotateGame", "TLocationI", "TMenuScreen", "TLocationI", "HiddenMatchingElements", "TLocationI",
        "Cutscene Cutscene7", "TLocationJ", "TMenuScreen", "TLocationJ", "TLabirynth", "TLocationK",
        "TwoMatchingMinigame", "TLocationK", "SlidersMinigame", "TLocationK", "Cutscene Cutscene8", "TLocationK",
        "TMenuScreen", "TLocationK", "TMinigameWheels2D", "TLocationK", "TLocationL", "Cutscene Cutscene9",
        "TLocationL", "TMenuScreen", "TLocationL", "TRotateGame", "TLocationL", "TrapMiniGame", "TLocationL",
        "Cutscene Cutscene10", "Cutscene Credits", "TMenuScreen", "TTrophyRoom", "TMenuScreen", "TLocationA",
        "Cutscene Cutscene1", "TLocationA",
    });
    std::vector<std::string> log = ScreenLog();
    // Has to come before the count of continues below, which looks at direct neighbours: a loading
    // screen between the menu and a location would hide the pair.
    log.erase(std::remove(log.begin(), log.end(), "LoadingScreen"), log.end());
    // Runs to the end of the longer list and fills the shorter with "(none)", so missing and
    // surplus screens are both reported. One screen too many shifts all that follow, so the first
    // index reported is the one to look at.
    for (size_t i = 0; i < std::max(log.size(), screens.size()); ++i)
        EXPECT_EQ(i < log.size() ? log[i] : "(none)", i < screens.size() ? screens[i] : "(none)") << "screen " << i;
    int continued = 0;
    // Counts each menu with the same screen on both sides: TLocationB, TMenuScreen, TLocationB
    // adds one, while the first menu, between WowScreen and TLocationA, adds none, nor do those
    // around the trophy room. The bounds keep both neighbours in range, even for an empty log.
    for (size_t i = 1; i + 1 < log.size(); ++i)
        continued += log[i] == "TMenuScreen" && log[i - 1] == log[i + 1] ? 1 : 0;
    EXPECT_EQ(continued, 12) << "every location left once through the menu and continued";
    const std::string out = Stdout();
    EXPECT_EQ(out.find("There is no function info"), std::string::npos);
    EXPECT_EQ(out.find("Loading boost::function failed"), std::string::npos);
    // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
    // names that were missed.
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
    // Real time is only printed next to the game time and never checked, so a slow machine can't
    // fail the test here.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "The whole game: " << Now() << " s of game time in " << seconds << " s\n";
}

} // namespace
} // namespace Mivo

