// Location J as a player meets it: the statues and their pieces, the gate with its search, the trace, and the
// labyrinth that leads on to K; its own fields through a quit and continue.
#include "LocationJPlayer.h"
#include "WalkthroughRunner.h"

#include "tools/qm-data/LocationJData.h"

#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "widgets/ButtonEx.h"
#include "game/core/ProfileAccess.h"
#include "game/core/ScreensManager.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/Labirynth.h"
#include "scene/FaderInf.h"
#include "scene/Transform.h"
#include "support/LabyrinthDriver.h"

namespace Mivo {
namespace {

class LocationJTest : public LocationJPlayer<ChapterLocationFixture> {
protected:
    std::shared_ptr<TLocationJ> StartJ() { return Start<TLocationJ>("TLocationJ"); }
};

TEST_F(LocationJTest, AFreshSetUpHasItsObjectsPiecesAndCounts)
{
    const std::shared_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j, nullptr);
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
    void SetUp() override
    {
        LocationJTest::SetUp();
        if (HasFatalFailure() || GetParam())
            return;
        ProfileAddCompletedGame(TLabirynth::kClassName);
        ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    }
    void TearDown() override { LocationJTest::TearDown(); }
};

TEST_P(LocationJWalkthroughTest, TheTenPiecesOpenTheGateWhoseSearchAndTraceLeadThroughTheLabyrinthToK)
{
    std::weak_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j.lock(), nullptr);
    PlayWalkthrough("J");
    ASSERT_FALSE(HasFatalFailure());
    RunFor(0.5f);
    EXPECT_TRUE(j.expired()) << "J left the screens";
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationK");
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
        int mResult;
        // The colour whose count is looked at, and its count after.
        int mColour;
        int mMissing;
        int mPlaced;
    };
    const Case cases[] = {
        {"Piece1", "J1Statute2", 0, 1, 2, 0},  {"Piece1", "J1Statute1", 1, 0, 1, 1},
        {"Piece10", "J1Statute1", 1, 0, 0, 2}, {"Piece3", "J1Statute3", 0, 1, 2, 2},
        {"Piece2", "J1Statute8", 0, 2, 2, 2},  {"Piece2", "J1Statute12", 0, 2, 2, 2},
        {"Machete", "J1Statute9", 2, 2, 2, 2}, {"Machete", "J1Statute1", 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mItem) + " on " + c.mStatue);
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
    EXPECT_EQ(j->GetPiecesMissing(), (std::array<int32_t, 12>{2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo
