// Location K played in the running game: the fresh hall, the figures and their postuments, the gate and the
// secret doors with their minigames, cutscene 8 on the first arrival behind a door, the wheels and the stone
// heads, the altar's essences, the hand-over to L, and a quit and continue after the cutscene.
#include "LocationKFixture.h"
#include "WalkthroughRunner.h"

#include "game/locations/LocationKTexts.h"

namespace Mivo {
namespace {

using LocationKTest = LocationKFixture;

// Nothing is clicked before the checks, so they pin down the starting state itself: figures in no
// container, postuments without an item, and essences and secret doors inactive.
TEST_F(LocationKTest, AFreshStartHasTheFiguresLooseAndOnlyTheCutscenePending)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetCurrentSubGame(), &k->SubGameK1());
    EXPECT_EQ(Playlist(), "TLocationK");
    EXPECT_NE(FindItem(*k, "Machete"), nullptr);
    for (const char* figure : {"HO_Human", "HO_Fish", "HO_Fire", "HO_Bird"}) {
        Item* item = FindItem(*k, figure);
        ASSERT_NE(item, nullptr) << figure;
        // A null container is what marks a loose figure. Once a figure stands on a postument its
        // container is set, as the swap test checks for the fish.
        EXPECT_EQ(item->GetContainer(), nullptr) << figure << " lies loose in K1";
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(k->GetEssenceObject(i), nullptr);
        EXPECT_FALSE(k->GetEssenceObject(i)->IsActive());
        EXPECT_FALSE(k->GetPostument(i)->GetItem());
    }
    EXPECT_FALSE(k->GetSecretDoor(0)->IsActive());
    EXPECT_FALSE(k->GetSecretDoor(1)->IsActive());
    EXPECT_EQ(k->GetFiguresPlaced(), 0);
    // Pending and finished are two separate flags: pending is true and finished false here, and
    // after the cutscene and a continue it is the other way round.
    EXPECT_TRUE(k->IsCutscene8Pending());
    // One expectation covers all these flags, so a single true one fails it, but the message does
    // not tell which.
    EXPECT_FALSE(k->AreAllFiguresPlaced() || k->AreDoorsActive() || k->AreHeadsRotated() || k->IsEssenceTaken() ||
                 k->IsCutscene8Finished() || k->IsWheelsGameWon());
    // A K2 object lives in K2 alone.
    for (const std::shared_ptr<BaseObject>& object : k->SubGameK1().mObjects)
        ASSERT_TRUE(object && object->GetName().rfind("K2", 0) != 0) << object->GetName();
    EXPECT_EQ(Played("SND_MK_CRYSTALS"), 1) << "the crystals hum";
}

// A pedestal is drawn and named, and a player clicks it before having a figure in hand: it says what it is for
// (it said nothing, and the click seemed lost), and the figures still go onto it as before.
TEST_F(LocationKTest, APedestalClickedWithNothingInHandSaysWhatItIsFor)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    // One after the other, as a player tries them.
    for (int i = 0; i < 4; ++i) {
        // The trace and the object names count from 1 and the hint table from 0, so index 2
        // belongs to K1Postument3.
        SCOPED_TRACE("pedestal " + std::to_string(i + 1));
        // The check after the click compares ids only and would pass with no text behind the id,
        // so the text itself is looked up first.
        ASSERT_FALSE(App().GetString(KTexts::kPostumentHints[i].mId).empty());
        ASSERT_EQ(k->GetCarried(), nullptr);
        ClickObject(*k, "K1Postument" + std::to_string(i + 1));
        RunFor(0.5f);
        EXPECT_EQ(Message(*k), KTexts::kPostumentHints[i].mId);
    }
    ClickAway();
    UseOn(*k, "HO_Fire", "K1Postument1");
    EXPECT_EQ(k->GetFiguresPlaced(), 1);
}

// The pairs are fire on 1, fish on 2, bird on 3 and human on 4. Fire on 3 leaves the count at 0,
// fish on 3 still 0, then fire on 1 and fish on 2 make it 2, and bird and human complete the set.
TEST_F(LocationKTest, FiguresCountOnlyOnTheirOwnPostumentAndTheFourthEndsTheLightning)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ClearSoundLog();
    UseOn(*k, "HO_Fire", "K1Postument3");
    EXPECT_EQ(Played("SND_MK_FIGURE_INSERT"), 1);
    EXPECT_EQ(k->GetFiguresPlaced(), 0) << "a wrong postument counts nothing";
    // Index 2 is K1Postument3. It must stay unlocked with a wrong figure on it, or the swap below
    // could not free it for the bird.
    EXPECT_FALSE(k->GetPostument(2)->IsLocked());
    // Putting the fire on a wrong postument is enough for step 52, while step 50 stays open until
    // the figures are set right further down.
    EXPECT_TRUE(k->IsStepDone(52));
    EXPECT_FALSE(k->IsStepDone(50));
    // Swapped: the fish takes the fire's place, the fire comes back to the player's hand.
    const auto step55 = [&k] {
        // The condition is evaluated anew at each call, so the same lambda serves before and after
        // the fire is placed. It also returns false when no hint has step 55, so only the
        // expectation of true proves that the hint exists.
        for (const auto& hint : k->GetHints())
            if (hint && hint->GetStep() == 55)
                return hint->IsConditionMet();
        return false;
    };
    EXPECT_TRUE(step55()) << "picking the fire up again is offered";
    UseOn(*k, "HO_Fish", "K1Postument3", -30.0f);
    ASSERT_NE(k->GetCarried(), nullptr);
    EXPECT_EQ(k->GetCarried()->GetName(), "HO_Fire") << "handed back";
    ASSERT_NE(FindItem(*k, "HO_Fish"), nullptr);
    EXPECT_NE(FindItem(*k, "HO_Fish")->GetContainer(), nullptr) << "standing on the postument";
    EXPECT_TRUE(k->IsStepDone(62));
    EXPECT_EQ(k->GetFiguresPlaced(), 0);
    // The two figures start from different places here: the swap left the fire in the player's
    // hand and the fish on the third postument. Moving the fish also empties that postument for
    // the bird.
    UseOn(*k, "HO_Fire", "K1Postument1");
    UseOn(*k, "HO_Fish", "K1Postument2");
    EXPECT_TRUE(k->IsStepDone(50));
    EXPECT_FALSE(step55()) << "not once the fire stands on its own";
    EXPECT_EQ(k->GetFiguresPlaced(), 2);
    EXPECT_TRUE(k->GetPostument(0)->IsLocked()) << "an own figure stays";
    UseOn(*k, "HO_Bird", "K1Postument3");
    EXPECT_FALSE(k->AreAllFiguresPlaced());
    // Cleared just before the last figure, so that both the spawn sound and the release of the hum
    // found below were logged after it.
    ClearSoundLog();
    UseOn(*k, "HO_Human", "K1Postument4");
    EXPECT_TRUE(k->AreAllFiguresPlaced());
    EXPECT_EQ(Played("SND_MK_ESSENCE_SPAWN"), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(k->GetEssenceObject(i)->IsActive());
    const std::shared_ptr<ClipBase> lightning = k->SubGameK1().mScene->GetClip("_root.Lightning");
    ASSERT_NE(lightning, nullptr);
    // 0.5 s falls short of the 0.6 s delay, and the next 0.2 s brings the total to 0.7 s, just
    // past it. Longer runs here would no longer pin the moment down.
    RunFor(0.5f);
    EXPECT_TRUE(lightning->IsVisible()) << "until 0.6 s after the fourth figure";
    RunFor(0.2f);
    EXPECT_FALSE(lightning->IsVisible());
    // The end of the hum is logged as an entry of its own, with the word release before the
    // sound's name, so the raw log is searched for the whole entry.
    const auto& log = SoundLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "release SND_MK_CRYSTALS"), log.end());
}

// K's walk by its script (walkthroughs/K.script), for a new player, whom each door game and the wheels introduce
// themselves to, and for one who has seen them.
class LocationKWalkthroughTest : public LocationKFixture,
                                 public WalkthroughRunner<ChapterLocationFixture>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    // The order is that of the postuments: entry i goes onto K1Postument i+1. The test builds the
    // names of its first checks from it, so the pairs must match the lines of the script.
    static constexpr const char* kFigures[4] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};

    bool NewPlayer() const override { return GetParam(); }
    // The class has several bases, so SetUp and TearDown state outright that the versions of
    // LocationKFixture are the ones to run.
    void SetUp() override { LocationKFixture::SetUp(); }
    void TearDown() override { LocationKFixture::TearDown(); }
};

TEST_P(LocationKWalkthroughTest, ThroughTheDoorsTheCutsceneTheWheelsAndTheFireToL)
{
    // Held weakly so that the test does not keep K alive itself. A shared pointer kept here would
    // make the expired check at the end fail even when the game had let K go.
    std::weak_ptr<TLocationK> k = Start();
    ASSERT_NE(k.lock(), nullptr);
    // Each check asks for the top screen afresh, because a continue builds a new K and a pointer
    // taken at the start would not follow it. The lambda returns a value, so it uses EXPECT:
    // GTest's ASSERT macros return without one.
    const auto top = [this] {
        const auto location = std::dynamic_pointer_cast<TLocationK>(App().GetTopScreen());
        EXPECT_NE(location, nullptr) << "K on top";
        return location;
    };
    std::vector<sMarkedCheck> checks;
    // The checks run long after this loop has ended, so i is captured by value while the rest is
    // captured by reference. Check i expects i + 1 figures, so the bird, at index 2, must bring
    // the count to 3.
    for (int i = 0; i < 4; ++i)
        checks.push_back({"use " + std::string(kFigures[i]) + " on K1Postument" + std::to_string(i + 1),
                          [&, i] { EXPECT_EQ(top()->GetFiguresPlaced(), i + 1) << kFigures[i]; }});
    // Filled at the mark in K2 and read at the shot, when K is on its way out and need not be
    // looked up as the top screen. It is weak for the same reason as k.
    std::weak_ptr<TLocationK> leaving;
    const std::vector<sMarkedCheck> later = {
        {"@figures-placed", [&] { EXPECT_TRUE(top()->AreAllFiguresPlaced()); }},
        {"@doors-awake", [&] { EXPECT_TRUE(top()->AreDoorsActive()); }},
        {"@door-1-open", [&] { EXPECT_TRUE(top()->IsDoorOpen(0)); }},
        {"@door-2-open", [&] { EXPECT_TRUE(top()->IsDoorOpen(1)); }},
        {"@behind-door-2",
         [&] {
             EXPECT_TRUE(top()->IsCutscene8Finished());
             EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameK3());
         }},
        // Behind door 2, the cutscene seen.
        {"@continued",
         [&] {
             const std::shared_ptr<TLocationK> location = top();
             ASSERT_NE(location, nullptr) << "no cutscene again";
             EXPECT_TRUE(location->IsCutscene8Finished());
             EXPECT_TRUE(location->IsDoorOpen(0) && location->IsDoorOpen(1) && location->AreAllFiguresPlaced());
             EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameK3());
         }},
        {"@heads-rotated",
         [&] {
             EXPECT_TRUE(top()->IsWheelsGameWon());
             EXPECT_TRUE(top()->AreHeadsRotated());
         }},
        {"@in-k1", [&] { EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameK1()); }},
        {"@essence-taken", [&] { EXPECT_TRUE(top()->IsEssenceTaken()); }},
        {"@in-k2",
         [&] {
             EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameK2());
             leaving = top();
         }},
        {"@shot", [&] {
             // The lock keeps K alive while the wait below polls it, and ends with the lambda,
             // before the final expired check.
             const std::shared_ptr<TLocationK> location = leaving.lock();
             ASSERT_NE(location, nullptr);
             EXPECT_FALSE(location->GetK2GotoK1()->IsActive()) << "the way back closes with the shot";
             ASSERT_TRUE(WaitUntil([&] { return location->IsLeaving(); }));
         }}};
    checks.insert(checks.end(), later.begin(), later.end());
    PlayWalkthroughChecking("K", checks);
    // A fatal failure inside a helper or a check only returns from that function, so the test has
    // to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    RunFor(0.5f);
    EXPECT_TRUE(k.expired()) << "K left the screens";
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationL");
    for (const char* game : {TwoMatchingMinigame::kClassName, SlidersMinigame::kClassName, "TMinigameWheels2D"})
        EXPECT_TRUE(ProfileIsGameCompleted(game)) << game;
}

// Bool() supplies false and true, so the whole walk runs twice, and the lambda gives each run a
// readable name in place of an index.
INSTANTIATE_TEST_SUITE_P(Introductions, LocationKWalkthroughTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NewPlayer" : "SeenBefore";
                         });

// The door games left once by the HUD's exit before they are won; the sounds and music on the way.
TEST_F(LocationKTest, LeavingTheDoorGamesFirstWinsNothingAndTheWayStillLeadsToL)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    PlaceFigures(*k);
    ASSERT_TRUE(k->AreAllFiguresPlaced());
    OpenDoors(*k, true);

    // First entry behind door 2: cutscene 8, no lava until it ends.
    ClearSoundLog();
    // The click switches K to K3 at once, underneath the cutscene. The log was cleared before it,
    // so the lava count of 0 now and 1 after the return covers this entry alone.
    ClickObject(*k, "K1SecretDoor2");
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(k->GetCurrentSubGame(), &k->SubGameK3());
    EXPECT_EQ(Played("SND_MK_LAVA"), 0);
    ASSERT_TRUE(WaitForScreen(k, 30.0f)) << "the cutscene ended";
    EXPECT_TRUE(k->IsCutscene8Finished());
    EXPECT_EQ(Played("SND_MK_LAVA"), 1);
    EXPECT_EQ(Playlist(), "TLocationK_2");

    // The wheels: left after two stages, then won.
    ClickObject(*k, "K3Altar");
    std::shared_ptr<TMinigameWheels2D> wheels = WaitForTop<TMinigameWheels2D>();
    ASSERT_NE(wheels, nullptr);
    RunFor(2.5f);
    // Skip counts as a win: the heads turn and the game is marked won. Leaving by the HUD's exit
    // button, as another test does, wins nothing.
    wheels->Skip();
    RunFor(4.0f);
    // K's pictures may come back in on the loader thread, in real time.
    WaitUntil([&] { return App().GetTopScreen() == k; });
    // The result of the wait above is not looked at, so this assertion is what stops the test when
    // K does not come back.
    ASSERT_EQ(App().GetTopScreen(), k);
    EXPECT_TRUE(k->AreHeadsRotated());
    EXPECT_TRUE(k->IsWheelsGameWon());
    // A minigame that opened would add a screen, so an unchanged count shows that the click
    // started nothing.
    const int before = App().GetScreenCount();
    ClickObject(*k, "K3Altar");
    RunFor(0.5f);
    EXPECT_EQ(App().GetScreenCount(), before) << "the altar is done with";

    // Back to K1: the hum stops; fetch the fire essence and shoot it.
    ClickObject(*k, "K3GotoK1");
    RunFor(0.5f);
    EXPECT_EQ(k->GetCurrentSubGame(), &k->SubGameK1());
    ClickObject(*k, "K1EssenceB1");
    RunFor(0.5f);
    ASSERT_TRUE(k->IsEssenceTaken());
    ASSERT_NE(FindItem(*k, "FireEssence"), nullptr);
    ClickObject(*k, "K1SecretDoor1");
    RunFor(0.5f);
    ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK2());
    EXPECT_EQ(App().GetTopScreen(), k) << "no second cutscene";
    // L's own arrival cutscene is seen already: L comes up on top.
    GetCurrentProfile()->SetBool("CutsceneL_completed", true);
    ClearSoundLog();
    UseOn(*k, "FireEssence", "K2Altar");
    EXPECT_FALSE(k->GetK2GotoK1()->IsActive()) << "the way back closes with the shot";
    EXPECT_EQ(Played("SND_MK_FIRE_BLOW"), 1);
    // The run of 1.0 s passes the 0.896 s delay by about a tenth of a second, so a noticeably
    // later explosion would be caught.
    RunFor(1.0f);
    EXPECT_EQ(Played("SND_MK_BRIDGE_CRUSH"), 1) << "the explosion 0.896 s after the shot";
    RunFor(6.5f);
    // Past L's loading screen, which loads in real time.
    const std::shared_ptr<GamesBase> next = WaitForTop<GamesBase>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetClassName(), "TLocationL");
    // This test holds k itself, so K cannot expire here as it does in the walkthrough. The leaving
    // flag is checked instead.
    EXPECT_TRUE(k->IsLeaving());
}

TEST_F(LocationKTest, AContinueAfterTheCutsceneTakesTheLaterMusicAtOnceAndReplaysNothing)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ToK3AfterTheCutscene(*k);
    ASSERT_TRUE(k->IsCutscene8Finished());
    const std::shared_ptr<TLocationK> again = QuitAndContinue(k);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Playlist(), "TLocationK_2") << Stdout();
    EXPECT_TRUE(again->IsCutscene8Finished());
    EXPECT_FALSE(again->IsCutscene8Pending());
    EXPECT_TRUE(again->IsDoorOpen(0) && again->IsDoorOpen(1) && again->AreAllFiguresPlaced());
    EXPECT_EQ(again->GetCurrentSubGame(), &again->SubGameK3());
    RunFor(1.0f);
    EXPECT_EQ(App().GetTopScreen(), again) << "no cutscene again";
    // The member and K1's list share the one loaded postument.
    bool shared = false;
    // Compared by address, not by content: two loaded copies would look alike, yet a change made
    // through the member would not reach the one in the list. The postument may sit in either
    // list, so both are searched.
    for (const auto& slot : again->SubGameK1().mSlots)
        shared = shared || slot.get() == again->GetPostument(0).get();
    for (const auto& object : again->SubGameK1().mObjects)
        shared = shared || object.get() == again->GetPostument(0).get();
    EXPECT_TRUE(shared);
    const auto& log = Stdout();
    EXPECT_EQ(log.find("There is no function info"), std::string::npos) << log;
}

TEST_F(LocationKTest, TheMacheteDrawsEachObjectsWarning)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    struct Case {
        const char* mObject;
        const char* mWarning; // empty: the scene's default reaction
    };
    const Case cases[] = {
        {"K1Painting3", "MachetePaintingsWarning"},
        {"K1Ornaments", "MacheteDeco1Warning"},
        {"HumanDeco0", "MacheteDeco1Warning"},
        {"Deco7", "MacheteDeco1Warning"},
        {"K1Postument2", "MachetePedestalWarning"},
        // Before the figures stand, the gate takes no notice.
        {"K1Gate", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mObject);
        // The pause and the click away keep the cases apart, so that the message read below
        // belongs to this object and not to the one before.
        RunFor(6.0f);
        ClickAway();
        UseOn(*k, "Machete", c.mObject);
        const std::string text = Message(*k);
        // A case with a warning names the exact text id, so K1Painting3 expects
        // K_MachetePaintingsWarning. A case without one can only require that no machete text came
        // up.
        if (*c.mWarning != 0) {
            EXPECT_EQ(text, std::string("K_") + c.mWarning);
        }
        else
            EXPECT_EQ(text.find("Machete"), std::string::npos) << text;
        // The machete may still be in hand after a refusal. It goes back first, so that the next
        // case starts with an empty hand.
        if (k->GetCarried()) {
            ASSERT_TRUE(PutCarriedItemBackByClick(*k));
        }
    }
    EXPECT_FALSE(k->ArePylonsDestroyed());
    RunFor(2.0f);
    UseOn(*k, "Machete", "K1Pylon1");
    EXPECT_FALSE(k->ArePylonsDestroyed()) << "not before the figures stand";
}

// A painting's observation comes up in the quick fade K's observations use; a second look shows its text alone.
TEST_F(LocationKTest, APaintingsObservationComesUpInTheQuickFade)
{
    const std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    for (const char* painting : {"_root.K1Painting1", "_root.K1Painting4"}) {
        SCOPED_TRACE(painting);
        RunFor(6.0f);
        ClickAway();
        // Taken before the click, because the gain in points is what shows that the look counted
        // as an observation.
        const int points = Profile()->GetPoints();
        ClickOn(*k, painting);
        EXPECT_GT(Profile()->GetPoints(), points) << "an observation";
        const std::shared_ptr<Hint> hint = k->GetHintHint();
        ASSERT_TRUE(hint && hint->IsActive());
        EXPECT_NEAR(hint->GetFadeTime(), 0.2, 1e-6);
    }
}

TEST_F(LocationKTest, WaterBeforeTheHeadsOnlyPuffsAndAsksForFireAgain)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ToK3AfterTheCutscene(*k);
    ClickObject(*k, "K3GotoK1");
    RunFor(0.5f);
    // K1EssenceB2 gives the water essence. In the other tests B1 gives fire and B4 earth, so the
    // number in the name decides what the altar will do.
    ClickObject(*k, "K1EssenceB2");
    RunFor(0.5f);
    ASSERT_TRUE(k->IsEssenceTaken());
    // The count is 0 while the step is answered and goes back to 1 once the water is spent, which
    // lets the player be sent for another essence.
    EXPECT_EQ(k->GetHintK1Essence()->GetCount(), 0) << "any essence taken answers step 210";
    ClickObject(*k, "K1EssenceB3");
    RunFor(0.2f);
    EXPECT_EQ(FindItem(*k, "AirEssence"), nullptr) << "one essence at a time";
    ClickAway();
    ClickObject(*k, "K1SecretDoor1");
    RunFor(0.5f);
    ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK2());
    const std::shared_ptr<Scene> k2 = k->SubGameK2().mScene;
    ClearSoundLog();
    UseOn(*k, "WaterEssence", "K2Altar");
    EXPECT_EQ(FindItem(*k, "WaterEssence"), nullptr) << "spent";
    EXPECT_EQ(Played("SND_MK_WATER_BLOW"), 1);
    EXPECT_TRUE(k2->GetClip("_root.Baloon1")->IsVisible());
    EXPECT_EQ(k->GetHintK1Essence()->GetCount(), 1) << "step 210 open again";
    // The effects end one after another, counted from the use: by 2.1 s the essence flag is clear,
    // by 3.1 s the message is up, and by 4.1 s the balloon is hidden.
    RunFor(2.1f);
    EXPECT_FALSE(k->IsEssenceTaken()) << "the next essence may be fetched";
    RunFor(1.0f);
    EXPECT_EQ(Message(*k), "K2_NOTHING_HAPPENED");
    RunFor(1.0f);
    EXPECT_FALSE(k2->GetClip("_root.Baloon1")->IsVisible());
    EXPECT_TRUE(k->GetK2GotoK1()->IsActive()) << "the way back stays open";
}

TEST_F(LocationKTest, TheGateOpensTheWayAndTheDoorsSlideTheirWay)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    ASSERT_FALSE(stats->GetLevels().empty());
    EXPECT_EQ(stats->GetLevels().back()->mObservationsTotal, 6) << "the observations K can reveal";
    PlaceFigures(*k);
    ClickObject(*k, "K1Gate");
    RunFor(0.5f);
    // The trace's highlight ends with its text, clicked away.
    ASSERT_TRUE(k->IsObjectZoomActive());
    // The doors are checked only after the highlight has been clicked away, so this step has to
    // succeed before the state below means anything.
    ASSERT_TRUE(EndHighlightByClick(*k));
    RunFor(0.5f);
    ASSERT_TRUE(k->AreDoorsActive());
    EXPECT_TRUE(k->IsStepDone(90));

    const std::shared_ptr<Scene> k1 = k->SubGameK1().mScene;
    // Both positions are read before the doors open, so the slide is measured as a difference and
    // does not depend on where the scene places them.
    const MivoVector2 door1 = k1->GetClip("_root.Door1")->GetTranslation();
    const MivoVector2 door2 = k1->GetClip("_root.Door2")->GetTranslation();
    OpenDoors(*k);
    RunFor(5.0f);
    const MivoVector2 moved1 = k1->GetClip("_root.Door1")->GetTranslation();
    const MivoVector2 moved2 = k1->GetClip("_root.Door2")->GetTranslation();
    // Each slides its whole way, 3 px down, once the minigame over K has closed.
    EXPECT_NEAR(moved1.x - door1.x, -40.8f, 0.1f);
    // The doors part: the first goes left by 40.8 and the second right by 57.6, hence the opposite
    // signs. Both also sink by 3, since y grows downwards.
    EXPECT_NEAR(moved2.x - door2.x, 57.6f, 0.1f);
    EXPECT_NEAR(moved1.y - door1.y, 3.0f, 0.05f);
    EXPECT_NEAR(moved2.y - door2.y, 3.0f, 0.05f);
    // With door 1 open its pointer's name starts nothing; the door leads to K2.
    const int screens = App().GetScreenCount();
    // Called directly, because a click on an open door would lead through it instead of asking for
    // its minigame.
    k->mK1StartDoorMinigame(-2);
    k->mK1StartDoorMinigame(5);
    RunFor(0.5f);
    EXPECT_EQ(App().GetScreenCount(), screens) << "both doors are open: -2 is door 1, 5 door 2";
}

TEST_F(LocationKTest, TheWheelsLightTheEyesAndTheirWinTurnsTheHeads)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ToK3AfterTheCutscene(*k);
    const std::shared_ptr<Scene> k2 = k->SubGameK2().mScene;
    const std::shared_ptr<Scene> k3 = k->SubGameK3().mScene;
    // Lit means that the fader exists and is running. A missing fader also reads as unlit, so the
    // later expectation that CatEyes4 is lit is what proves the name right.
    const auto lit = [&k3](const char* eyes) {
        const auto fader = k3->GetContentAs<TFaderInf>(eyes);
        return fader && fader->IsRunning();
    };
    // Two stages solved, then left through the HUD's exit: two eyes light.
    ClickObject(*k, "K3Altar");
    std::shared_ptr<TMinigameWheels2D> first = WaitForTop<TMinigameWheels2D>();
    ASSERT_NE(first, nullptr);
    RunFor(2.5f);
    for (int stage = 0; stage < 2; ++stage) {
        std::vector<int> values = first->GetValues();
        const int goal = first->GetGoal();
        // SolveWheels receives only the values and the list for its moves, so count, goal and
        // links must be set beforehand, and again for each stage because the number of wheels
        // changes.
        WheelsState::SetSolveParams(first->GetWheelCount(), first->GetGoal(), first->GetLinks());
        std::vector<uint8_t> moves;
        SolveWheels(values, moves);
        for (const uint8_t move : moves) {
            // Moves count wheels from 0 and the clip paths from 1, so move 0 clicks wheel 1.
            const std::shared_ptr<ClipBase> wheel =
                first->GetWheelsScene()->GetClip(TMinigameWheels2D::WheelPath(move + 1));
            ASSERT_NE(wheel, nullptr);
            const MivoVector2 at = wheel->GetTranslationAbsolute();
            Click(at.x, at.y);
            // Waits out the turn plus a margin of 0.05 s, so that the next click does not land
            // while a wheel is still turning.
            RunFor(first->GetWheelsRotationTime() + 0.05f);
        }
        EXPECT_EQ(first->GetValues(), std::vector<int>(values.size(), goal)) << "stage " << stage;
        // The next stage brings one wheel more.
        const int wheels = first->GetWheelCount();
        // Stops as soon as the wheel count changes and gives up after 1500 steps. The assertion
        // below then tells a new stage from a timeout.
        for (int i = 0; i < 1500 && first->GetWheelCount() == wheels; ++i)
            Step();
        ASSERT_EQ(first->GetWheelCount(), wheels + 1) << "stage " << stage;
        RunFor(first->GetNextStageTime() + 0.2f);
    }
    // Waits at most 50 times 0.1 s, that is 5 s, for the menu to finish changing mode before its
    // exit button is clicked.
    for (int i = 0; i < 50 && first->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    ASSERT_TRUE(ClickButton(first->GetMenu()->GetExitMinigameButton()));
    ASSERT_TRUE(WaitForScreen(k));
    EXPECT_TRUE(lit("_root.CatEyes3"));
    EXPECT_TRUE(lit("_root.CatEyes2"));
    EXPECT_FALSE(lit("_root.CatEyes4"));
    EXPECT_FALSE(k->AreHeadsRotated()) << "leaving wins nothing";
    // Drops the test's own hold on the game that was left before the altar opens another one.
    first.reset();
    RunFor(1.0f);

    ClickObject(*k, "K3Altar");
    std::shared_ptr<TMinigameWheels2D> wheels = WaitForTop<TMinigameWheels2D>();
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels, k->GetWheelsGame());
    RunFor(2.5f);
    // One head is in K2 and the other in K3. Both must turn by about 60 from the angles read here,
    // although K3 is the part the player is in.
    const float before2 = k2->GetClip("_root.HeadL1")->GetTransform()->GetRotation();
    const float before3 = k3->GetClip("_root.HeadR1")->GetTransform()->GetRotation();
    wheels->Skip();
    // Steps only until the heads are marked as rotated, so the third pair of eyes is checked at
    // that moment. The turn itself takes longer and is given 4 s below.
    for (int i = 0; i < 500 && !k->AreHeadsRotated(); ++i)
        Step();
    ASSERT_TRUE(k->AreHeadsRotated());
    EXPECT_TRUE(lit("_root.CatEyes4"));
    RunFor(4.0f);
    EXPECT_NEAR(k2->GetClip("_root.HeadL1")->GetTransform()->GetRotation() - before2, 60.0f, 1.0f);
    EXPECT_NEAR(k3->GetClip("_root.HeadR1")->GetTransform()->GetRotation() - before3, 60.0f, 1.0f);
    EXPECT_TRUE(k->IsStepDone(200));
}

TEST_F(LocationKTest, FireBeforeTheHeadsFliesIntoTheLava)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ToK3AfterTheCutscene(*k);
    ClickObject(*k, "K3GotoK1");
    RunFor(0.5f);
    ClickObject(*k, "K1EssenceB1");
    RunFor(0.5f);
    ClickObject(*k, "K1SecretDoor1");
    RunFor(0.5f);
    ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK2());
    const std::shared_ptr<Scene> k2 = k->SubGameK2().mScene;
    // Read before the essence is used, since the flight is proved by the distance from this point.
    const MivoVector2 start = k2->GetClip("_root.Projectile1")->GetTranslation();
    ClearSoundLog();
    UseOn(*k, "FireEssence", "K2Altar");
    EXPECT_EQ(FindItem(*k, "FireEssence"), nullptr) << "spent";
    EXPECT_TRUE(k2->GetClip("_root.Baloon1")->IsVisible());
    // No lava sound by 0.9 s and exactly one by 1.1 s places the impact between the two.
    RunFor(0.9f);
    EXPECT_EQ(Played("SND_MK_FIRE_TO_LAVA"), 0);
    RunFor(0.2f);
    EXPECT_EQ(Played("SND_MK_FIRE_TO_LAVA"), 1);
    const MivoVector2 end = k2->GetClip("_root.Projectile1")->GetTranslation();
    // The distance is the sum of both axes, so 30 across and 25 down would give 55 and pass.
    EXPECT_GT(std::abs(end.x - start.x) + std::abs(end.y - start.y), 50.0f) << "it flew";
    RunFor(2.0f);
    EXPECT_EQ(Message(*k), "K2_FIRE_ON_ALTAR");
    // This brings the time since the shot to 8.1 s, far beyond the 1.0 s within which the
    // explosion is heard when the heads have been turned.
    RunFor(5.0f);
    EXPECT_EQ(Played("SND_MK_BRIDGE_CRUSH"), 0) << "no explosion";
    EXPECT_FALSE(k->IsLeaving());
    EXPECT_TRUE(k->GetK2GotoK1()->IsActive());
}

TEST_F(LocationKTest, ScenesWithoutBalloonClipsPlayTheHeadsAndTheAltarAllTheSame)
{
    std::shared_ptr<TLocationK> k = Start();
    ASSERT_NE(k, nullptr);
    ToK3AfterTheCutscene(*k);
    const std::shared_ptr<Scene> k2 = k->SubGameK2().mScene;
    const std::shared_ptr<Scene> k3 = k->SubGameK3().mScene;
    // The balloons are missed on purpose here.
    SetStrictLookups(false);
    // Each removal is asserted, so the test cannot pass with the balloons still in place because
    // of a changed name. They go after the scenes are built and before the wheels or the altar are
    // used.
    for (const char* balloon : {"Baloon1", "Baloon2"})
        ASSERT_TRUE(k2->GetClip("_root")->RemoveChild(balloon));
    ASSERT_TRUE(k3->GetClip("_root")->RemoveChild("Baloon"));

    ClickObject(*k, "K3Altar");
    std::shared_ptr<TMinigameWheels2D> wheels = WaitForTop<TMinigameWheels2D>();
    ASSERT_NE(wheels, nullptr);
    RunFor(2.5f);
    wheels->Skip();
    RunFor(6.0f);
    ASSERT_TRUE(k->AreHeadsRotated());
    ClickObject(*k, "K3GotoK1");
    RunFor(0.5f);
    ClickObject(*k, "K1EssenceB4");
    RunFor(0.5f);
    ClickObject(*k, "K1SecretDoor1");
    RunFor(0.5f);
    ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK2());
    // Earth on the altar after the heads have turned brings the same message, by the same 3.1 s,
    // as water before it. The missing balloon must not hold up the message or the release of the
    // essence flag.
    UseOn(*k, "EarthEssence", "K2Altar");
    EXPECT_EQ(FindItem(*k, "EarthEssence"), nullptr) << "spent";
    RunFor(3.1f);
    EXPECT_EQ(Message(*k), "K2_NOTHING_HAPPENED");
    RunFor(2.0f);
    EXPECT_FALSE(k->IsEssenceTaken());
}

} // namespace
} // namespace Mivo
