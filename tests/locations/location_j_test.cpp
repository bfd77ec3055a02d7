// Location J as a player meets it: the statues and their pieces, the gate with its search, the trace, and the
// labyrinth that leads on to K; its own fields through a quit and continue.
#include "LocationJPlayer.h"
#include "WalkthroughRunner.h"

#include "tools/qm-data/SceneJ.h"

#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/core/SceneOverlays.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/Labirynth.h"
#include "game/profile/ProfileAccess.h"
#include "scene/FaderInf.h"
#include "scene/Transform.h"
#include "support/LabyrinthDriver.h"
#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

// Shared base for the tests below, which mix two ways of driving the location: calling J's
// handlers directly, and clicking or playing J's script as a player would.
class LocationJTest : public LocationJPlayer<ChapterLocationFixture> {
protected:
    std::shared_ptr<TLocationJ> StartJ() { return Start<TLocationJ>("TLocationJ"); }
};

TEST_F(LocationJTest, AFreshSetUpHasItsObjectsPiecesAndCounts)
{
    const std::shared_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j, nullptr);
    // The index is the colour, one less than the statue's number: Piece1 on J1Statute1 lowers
    // entry 0. The entries add up to ten, one for each piece, and the last five colours need none
    // from the start.
    EXPECT_EQ(j->GetPiecesMissing(), (std::array<int32_t, 12>{2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(j->GetPiecesPlaced(), 0);
    ASSERT_NE(j->GetGate(), nullptr);
    ASSERT_NE(j->GetTrace(), nullptr);
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(FindItem(*j, "Piece" + std::to_string(n)), nullptr) << n;
    EXPECT_TRUE(InInventory(*j, "Machete"));
    EXPECT_EQ(Stdout(), "");
}

// J's walk by its script (walkthroughs/J.script): for a new player, whom the search and the labyrinth introduce
// themselves to, and for one who has met them before (in F and the earlier searches).
class LocationJWalkthroughTest : public LocationJTest,
                                 public WalkthroughRunner<ChapterLocationFixture>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the new player, whose profile stays as the fixture leaves it. For
    // false, both introductions are marked as completed, which has to happen after the base set-up
    // and before the test body starts J.
    void SetUp() override
    {
        LocationJTest::SetUp();
        if (HasFatalFailure() || GetParam())
            return;
        ProfileAddCompletedGame(TLabirynth::kClassName);
        ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    }
    // The class reaches the fixture through two bases, so the override names the one whose
    // tear-down runs, matching SetUp.
    void TearDown() override { LocationJTest::TearDown(); }
};

TEST_P(LocationJWalkthroughTest, TheTenPiecesOpenTheGateWhoseSearchAndTraceLeadThroughTheLabyrinthToK)
{
    // Held weakly because the script quits and continues J half way and leaves it at the end. A
    // strong pointer here would keep the first J alive and make the expiry check at the end fail.
    std::weak_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j.lock(), nullptr);
    // Looks J up afresh for every check, since the continue puts another object on top. It uses
    // EXPECT because a lambda that returns a value cannot contain a fatal ASSERT.
    const auto top = [this] {
        const auto location = std::dynamic_pointer_cast<TLocationJ>(App().GetTopScreen());
        EXPECT_NE(location, nullptr) << "J on top";
        return location;
    };
    // Before the tenth piece the gate waits.
    const auto gateWaits = [&] {
        EXPECT_FALSE(top()->GetGateHint()->IsConditionMet()) << "the gate waits for the ten pieces";
        EXPECT_FALSE(JFader(*top(), "_root.Gate1")->mRunning);
    };
    // These four carry values from one check to a later one. The lambdas capture them by reference
    // and run inside PlayWalkthroughChecking, so they must be declared in the test body and
    // outlive that call.
    std::array<int32_t, 12> missing{};
    float gateY = 0.0f;
    std::weak_ptr<TLocationJ> left;
    std::shared_ptr<Widget> next;
    std::vector<sMarkedCheck> checks = {
        {"@gate-idle",
         [&] {
             EXPECT_EQ(top()->GetCurrentSubGame(), &top()->SubGameJ1());
             ASSERT_NE(top()->GetGateHint(), nullptr);
             gateWaits();
         }}};
    // Each piece on its statue: used up, counted, its hint step done.
    const int order[10] = {10, 3, 1, 5, 8, 2, 9, 4, 7, 6};
    // The order has to be the one in which the script sets the pieces, since the placed count is
    // expected to be i + 1. The first round is Piece10 on J1Statute1, giving a count of 1 and hint
    // step 200.
    for (int i = 0; i < 10; ++i) {
        const int piece = order[i];
        const std::string name = "Piece" + std::to_string(piece);
        // The loop's own values are captured by copy because they are gone by the time the check
        // runs; the rest is captured by reference.
        checks.push_back({"use " + name + " on J1Statute" + std::to_string(JStatueOf(piece)), [&, i, piece, name] {
                              SCOPED_TRACE(name);
                              EXPECT_FALSE(InInventory(*top(), name)) << "used up";
                              EXPECT_EQ(top()->GetCarried(), nullptr);
                              EXPECT_EQ(top()->GetPiecesPlaced(), i + 1);
                              EXPECT_TRUE(top()->IsStepDone(piece * 20));
                              // Snapshot just before the continue. With pieces 10, 3, 1, 5 and 8
                              // set, the counts left are 0, 0, 2, 0, 1, 1, 1 and then zeros, five
                              // in all.
                              if (i == 4)
                                  missing = top()->GetPiecesMissing();
                              // The tenth piece is left out because it sets the gate going.
                              if (i < 9)
                                  gateWaits();
                          }});
    }
    const std::vector<sMarkedCheck> later = {
        // Half way: the continue keeps the counts and the pieces left.
        {"@continued",
         [&] {
             ASSERT_NE(top(), nullptr);
             EXPECT_EQ(top()->GetPiecesPlaced(), 5);
             EXPECT_EQ(top()->GetPiecesMissing(), missing);
             EXPECT_NE(FindItem(*top(), "Piece" + std::to_string(order[5])), nullptr);
             EXPECT_FALSE(InInventory(*top(), "Piece" + std::to_string(order[0])));
         }},
        {"@gate-shown",
         [&] {
             EXPECT_EQ(top()->GetPiecesMissing(), (std::array<int32_t, 12>{}));
             EXPECT_TRUE(JFader(*top(), "_root.Gate1")->mRunning) << "the gate shows at the tenth piece";
             EXPECT_TRUE(top()->GetGateHint()->IsConditionMet());
         }},
        {"@in-the-search",
         [&] {
             EXPECT_EQ(top()->GetCurrentSubGame(), &top()->GateSearch().GetSubGame());
             // The height before the gate opens, kept for the comparison once the search has
             // ended.
             gateY = top()->SubGameJ1().mScene->GetClip("_root.Gate1")->GetTransform()->GetTranslation().y;
         }},
        // Its end opens the gate.
        {"@searched",
         [&] {
             const std::shared_ptr<TLocationJ> location = top();
             // Remembered while J is still on top: at the labyrinth check top() would find another
             // screen and fail.
             left = location;
             EXPECT_TRUE(location->IsSearchDone());
             EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameJ1());
             EXPECT_NE(location->GetGatePointer(), nullptr);
             EXPECT_TRUE(location->GetGateHint()->IsDone());
             // Screen y grows downwards, so rising means a smaller y.
             EXPECT_NEAR(location->SubGameJ1().mScene->GetClip("_root.Gate1")->GetTransform()->GetTranslation().y,
                         gateY - 100.0f, 1.0f)
                 << "risen by 100 px";
             EXPECT_TRUE(location->GetInventory()->IsActive()) << "the items are usable again";
         }},
        // Without the trace found, the gate reveals it and the labyrinth waits for its message.
        {"@trace",
         [&] {
             EXPECT_TRUE(top()->IsTraceShown());
             EXPECT_FALSE(top()->IsLeaving()) << "the hand-over waits for the trace's message";
         }},
        {"@labyrinth", [&] {
             const auto labyrinth = std::dynamic_pointer_cast<TLabirynth>(App().GetTopScreen());
             const std::shared_ptr<TLocationJ> location = left.lock();
             ASSERT_NE(labyrinth, nullptr);
             ASSERT_NE(location, nullptr);
             EXPECT_EQ(labyrinth, location->GetLabyrinth());
             EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kSecondLevel);
             // Kept as a strong pointer so that the screen on top after the walk can be compared
             // with this very object, not merely with its class name.
             next = labyrinth->GetNextLocation();
             ASSERT_NE(next, nullptr);
             EXPECT_EQ(std::dynamic_pointer_cast<GamesBase>(next)->GetClassName(), "TLocationK");
             EXPECT_TRUE(location->IsLeaving());
         }}};
    // The list does not follow the order of play: the continue's check stands behind all ten
    // pieces but expects five placed.
    checks.insert(checks.end(), later.begin(), later.end());
    PlayWalkthroughChecking("J", checks);
    // A fatal failure inside a check ends that lambda alone, so the test has to stop here itself
    // before it relies on what the checks stored.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(App().GetTopScreen(), next) << "K follows the labyrinth";
    RunFor(0.5f);
    // Proves that nothing still owns the J that was started. The strong pointers taken in the
    // checks were local to their lambdas.
    EXPECT_TRUE(j.expired()) << "J left the screens";
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationK");
    // For the player who has seen them before, SetUp already recorded both, so these two lines
    // prove the recording for the new player alone.
    EXPECT_TRUE(ProfileIsGameCompleted(TLabirynth::kClassName));
    EXPECT_TRUE(ProfileIsGameCompleted(HOSubgame::kTutorialDone));
    EXPECT_EQ(Stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(Introductions, LocationJWalkthroughTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NewPlayer" : "SeenBefore";
                         });

TEST_F(LocationJTest, TheStatuesTakeThePiecesOfTheirColoursOnly)
{
    const std::shared_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j, nullptr);
    struct Case {
        const char* mItem;
        const char* mStatue;
        // The handler's answer as a number: 0 when the statue does not take the piece, 1 when the
        // piece is set, 2 for the machete.
        int mResult;
        // The colour whose count is looked at, and its count after.
        int mColour;
        int mMissing;
        // A running total over the rows so far, not the effect of this row alone.
        int mPlaced;
    };
    // The rows share one J, so their order matters. Piece1 is refused by statue 2 and stays
    // usable, then lowers colour 0 from 2 to 1, and Piece10 brings it to 0. Statues 8 and 12
    // refuse Piece2 although their own counts are zero from the start.
    const Case cases[] = {
        {"Piece1", "J1Statute2", 0, 1, 2, 0},  {"Piece1", "J1Statute1", 1, 0, 1, 1},
        {"Piece10", "J1Statute1", 1, 0, 0, 2}, {"Piece3", "J1Statute3", 0, 1, 2, 2},
        {"Piece2", "J1Statute8", 0, 2, 2, 2},  {"Piece2", "J1Statute12", 0, 2, 2, 2},
        {"Machete", "J1Statute9", 2, 2, 2, 2}, {"Machete", "J1Statute1", 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mItem) + " on " + c.mStatue);
        // Looked up again for every row and not const, because the handler clears this pointer
        // when it uses the piece up.
        std::shared_ptr<Item> item = FindItem(*j, c.mItem);
        ASSERT_NE(item, nullptr);
        const std::shared_ptr<ActiveObject> statue = Object(c.mStatue);
        ASSERT_NE(statue, nullptr);
        EXPECT_EQ(static_cast<int>(j->mJ1StatUse(*statue, item)), c.mResult);
        EXPECT_EQ(item == nullptr, c.mResult == 1) << "a set piece is used up, any other item stays";
        EXPECT_EQ(j->GetPiecesMissing()[static_cast<size_t>(c.mColour)], c.mMissing);
        EXPECT_EQ(j->GetPiecesPlaced(), c.mPlaced);
    }
    EXPECT_TRUE(JFader(*j, "_root.Color0")->mRunning) << "colour 0 complete";
    EXPECT_FALSE(JFader(*j, "_root.Color1")->mRunning);
    // Two of ten pieces are set, so a completed colour alone must not bring the gate.
    EXPECT_FALSE(JFader(*j, "_root.Gate1")->mRunning);

    // The gate: the machete is warned off, anything else is not its business.
    std::shared_ptr<Item> machete = FindItem(*j, "Machete");
    std::shared_ptr<Item> piece = FindItem(*j, "Piece2");
    EXPECT_EQ(static_cast<int>(j->mJ1GateUse(*j->GetGate(), machete)), 2);
    EXPECT_EQ(static_cast<int>(j->mJ1GateUse(*j->GetGate(), piece)), 0);
}

TEST_F(LocationJTest, AStatuePairAndTheReliefsGiveOneObservationEach)
{
    std::shared_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j, nullptr);
    // Each observation's text comes up in the quick fade J's observations use, not the slow default.
    const auto expectQuickFade = [&j](const char* what) {
        const std::shared_ptr<Hint> hint = j->GetHintHint();
        ASSERT_TRUE(hint && hint->IsActive()) << what;
        EXPECT_NEAR(hint->GetFadeTime(), 0.2, 1e-6) << what;
    };
    ClickOn(*j, "_root.J1Statute1");
    // Twelve statues share six flags, two neighbours to a flag: statues 1 and 2 both belong to
    // entry 0, statue 12 to entry 5. Clicking statue 2 after statue 1 therefore changes nothing.
    EXPECT_EQ(j->GetObservationsDone(), (std::array<bool, 6>{true, false, false, false, false, false}));
    expectQuickFade("the first statue pair");
    ClickOn(*j, "_root.J1Statute2");
    ClickOn(*j, "_root.J1Statute12");
    EXPECT_EQ(j->GetObservationsDone(), (std::array<bool, 6>{true, false, false, false, false, true}));
    EXPECT_FALSE(j->AreReliefsObserved());
    // The observation's highlight takes the clicks while it lasts.
    RunFor(10.0f);
    ClickOn(*j, "_root.J1Relief2");
    EXPECT_TRUE(j->AreReliefsObserved());
    expectQuickFade("the reliefs");
    RunFor(10.0f);
    // A second relief shares the flag of the first, which must simply stay set.
    ClickOn(*j, "_root.J1Relief3");
    EXPECT_TRUE(j->AreReliefsObserved());
    RunFor(10.0f);
    // The trace found by the player: the gate will not reveal it again.
    ClickOn(*j, "_root.J1Trace");
    EXPECT_TRUE(j->IsTraceShown());
    EXPECT_FALSE(j->GetTrace()->IsActive());

    // All of it comes back with a continue.
    j = QuitAndContinue(j);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->GetObservationsDone(), (std::array<bool, 6>{true, false, false, false, false, true}));
    EXPECT_TRUE(j->AreReliefsObserved());
    EXPECT_TRUE(j->IsTraceShown());
    ASSERT_NE(j->GetTrace(), nullptr);
    EXPECT_FALSE(j->GetTrace()->IsActive());
    // Observing must not touch the statues' counts, so they are still those of a fresh start.
    EXPECT_EQ(j->GetPiecesMissing(), (std::array<int32_t, 12>{2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo
