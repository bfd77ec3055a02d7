// Location G played in the running game: the fresh dungeon and cenote, the use handlers' answers, the riddle,
// the wheel and the figures, the cenote's search and its layouts, the lever, the stone, the raft, the tunnel with
// cutscene 5 and the hand-over to H, the ambient loops, and a quit and continue between the search and the figures.
#include "LocationGFixture.h"

namespace Mivo {
namespace {

using LocationGTest = LocationGFixture;

TEST_F(LocationGTest, AFreshStartShowsTheDungeonWithTheRiddlePointerAndTheCenoteShut)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCurrentSubGame(), &g->SubGameG1());
    ASSERT_NE(g->GetRiddlePointer(), nullptr);
    EXPECT_TRUE(g->IsRiddlePointerShown());
    ASSERT_NE(g->GetWheelButton(), nullptr);
    EXPECT_FALSE(g->GetWheelButton()->IsActive());
    for (const auto& off : {g->GetPlanks(), g->GetLeverOk(), g->GetRaftBorder(), g->GetRaftOnWater()}) {
        ASSERT_NE(off, nullptr);
        EXPECT_FALSE(off->IsActive()) << off->GetName();
    }
    EXPECT_TRUE(g->IsG1DiscoveryPending());
    EXPECT_TRUE(g->IsG2DiscoveryPending());
    EXPECT_EQ(g->GetFiguresPlaced(), 0);
    EXPECT_TRUE(InInventory(*g, "Machete"));
    EXPECT_EQ(PlayedAny(TLocationG::kFireSound), 1);
}

} // namespace
} // namespace Mivo
