// Location J as a player meets it: the statues and their pieces, the gate with its search, the trace, and the
// labyrinth that leads on to K; its own fields through a quit and continue.
#include "ChapterLocationFixture.h"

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

class LocationJTest : public ChapterLocationFixture {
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

// The statue each piece goes on.
int StatueOf(int piece)
{
    static const int kStatues[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
    return kStatues[piece - 1];
}

std::string Statue(int n)
{
    return "_root.J1Statute" + std::to_string(n);
}

std::shared_ptr<TFaderInf> Fader(TLocationJ& j, const std::string& path)
{
    return j.SubGameJ1().mScene->GetContentAs<TFaderInf>(path);
}

TEST_F(LocationJTest, TheTenPiecesInAnyOrderOpenTheGateWhoseSearchAndTraceLeadThroughTheLabyrinthToK)
{
    // A profile that reached J has learnt the labyrinth and the searches.
    ProfileAddCompletedGame(TLabirynth::kClassName);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    std::shared_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j, nullptr);
    // Before the tenth piece the gate does nothing.
    ClickOn(*j, "_root.J1Gate");
    RunFor(0.5f);
    EXPECT_EQ(j->GetCurrentSubGame(), &j->SubGameJ1());
    ASSERT_NE(j->GetGateHint(), nullptr);

    const int order[10] = {10, 3, 1, 5, 8, 2, 9, 4, 7, 6};
    for (int i = 0; i < 10; ++i) {
        const int piece = order[i];
        const std::string name = "Piece" + std::to_string(piece);
        SCOPED_TRACE(name);
        EXPECT_FALSE(j->GetGateHint()->IsConditionMet()) << "step 300 waits for the ten use steps";
        EXPECT_FALSE(Fader(*j, "_root.Gate1")->mRunning);
        ASSERT_NO_FATAL_FAILURE(PickUp(*j, name));
        ClearSoundLog();
        ASSERT_NO_FATAL_FAILURE(UseItemOn(*j, name, Statue(StatueOf(piece))));
        EXPECT_FALSE(InInventory(*j, name)) << "used up";
        EXPECT_EQ(j->GetCarried(), nullptr);
        EXPECT_EQ(j->GetPiecesPlaced(), i + 1);
        if (i == 0) {
            EXPECT_EQ(Played(TLocationJ::kPieceSound), 1);
        }
        EXPECT_TRUE(j->IsStepDone(piece * 20));
        if (i == 4) {
            // Half way: a quit and continue keeps the counts and the pieces left.
            const std::array<int32_t, 12> missing = j->GetPiecesMissing();
            j = QuitAndContinue(j);
            ASSERT_NE(j, nullptr);
            EXPECT_EQ(j->GetPiecesPlaced(), 5);
            EXPECT_EQ(j->GetPiecesMissing(), missing);
            EXPECT_NE(FindItem(*j, "Piece" + std::to_string(order[5])), nullptr);
            EXPECT_FALSE(InInventory(*j, "Piece" + std::to_string(order[0])));
        }
    }
    EXPECT_EQ(j->GetPiecesMissing(), (std::array<int32_t, 12>{}));
    EXPECT_TRUE(Fader(*j, "_root.Gate1")->mRunning) << "the gate shows at the tenth piece";
    EXPECT_TRUE(j->GetGateHint()->IsConditionMet());
    ASSERT_NE(j->GetMajorHintScreen(), nullptr);
    EXPECT_EQ(j->GetMajorHintScreen()->GetScene(), j->GetCriticalMoments());
    RunFor(6.0f);

    // The gate leads into the search; its end opens the gate.
    ClickOn(*j, "_root.J1Gate");
    RunFor(0.5f);
    ASSERT_EQ(j->GetCurrentSubGame(), &j->GateSearch().GetSubGame());
    // The HUD turns to the search's list first.
    for (int i = 0; i < 1000 && !j->GateSearch().GetList()->IsActive(); ++i)
        Step();
    ASSERT_TRUE(j->GateSearch().GetList()->IsActive());
    const std::shared_ptr<ClipBase> gate = j->SubGameJ1().mScene->GetClip("_root.Gate1");
    ASSERT_NE(gate, nullptr);
    const float gateY = gate->GetTransform()->GetTranslation().y;
    for (int n = 1; n <= DataGen::kJSearchElements; ++n) {
        auto* find = dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, "Element" + std::to_string(n))));
        ASSERT_NE(find, nullptr) << n;
        ASSERT_TRUE(ClickButton(find->GetButton())) << n;
        RunFor(3.0f);
    }
    RunFor(1.0f);
    EXPECT_TRUE(j->IsSearchDone()) << j->GateSearch().GetList()->GetRemaining() << " " << j->GateSearch().IsFinished()
                                   << SoundLog().size();
    EXPECT_EQ(j->GetCurrentSubGame(), &j->SubGameJ1());
    ASSERT_NE(j->GetGatePointer(), nullptr);
    EXPECT_TRUE(j->GetGateHint()->IsDone());
    EXPECT_NEAR(gate->GetTransform()->GetTranslation().y, gateY - 100.0f, 1.0f) << "risen by 100 px in 1 s";
    RunFor(1.0f);
    EXPECT_TRUE(j->GetInventory()->IsActive()) << "the items are usable again";

    // Without the trace found, the gate reveals it and the labyrinth waits for its message.
    ASSERT_FALSE(j->IsTraceShown());
    ClickOn(*j, "_root.J1Gate");
    EXPECT_TRUE(j->IsTraceShown());
    EXPECT_FALSE(j->IsLeaving()) << "the hand-over waits for the trace's message";
    // The message clicked away.
    Click(500.0f, 520.0f);
    RunFor(0.5f);
    const std::shared_ptr<TLabirynth> labyrinth = WaitForTop<TLabirynth>();
    ASSERT_NE(labyrinth, nullptr);
    EXPECT_EQ(labyrinth, j->GetLabyrinth());
    EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kSecondLevel);
    ASSERT_NE(labyrinth->GetNextLocation(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<GamesBase>(labyrinth->GetNextLocation())->GetClassName(), "TLocationK");
    EXPECT_TRUE(j->IsLeaving());

    const std::weak_ptr<TLocationJ> old = j;
    const std::shared_ptr<Widget> k = labyrinth->GetNextLocation();
    j.reset();
    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.Win(*labyrinth, 2));
    EXPECT_TRUE(WaitForScreen(k)) << "K follows the labyrinth";
    RunFor(0.5f);
    EXPECT_TRUE(old.expired()) << "J left the screens";
}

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
    EXPECT_TRUE(Fader(*j, "_root.Color0")->mRunning) << "colour 0 complete";
    EXPECT_FALSE(Fader(*j, "_root.Color1")->mRunning);
    EXPECT_FALSE(Fader(*j, "_root.Gate1")->mRunning);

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
    ClickOn(*j, "_root.J1Statute1");
    EXPECT_EQ(j->GetObservationsDone(), (std::array<bool, 6>{true, false, false, false, false, false}));
    ClickOn(*j, "_root.J1Statute2");
    ClickOn(*j, "_root.J1Statute12");
    EXPECT_EQ(j->GetObservationsDone(), (std::array<bool, 6>{true, false, false, false, false, true}));
    EXPECT_FALSE(j->AreReliefsObserved());
    // The observation's highlight takes the clicks while it lasts.
    RunFor(10.0f);
    ClickOn(*j, "_root.J1Relief2");
    EXPECT_TRUE(j->AreReliefsObserved());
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
