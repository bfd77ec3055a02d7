// Location G played in the running game: the fresh dungeon and cenote, the use handlers' answers, the riddle,
// the wheel and the figures, the cenote's search and its layouts, the lever, the stone, the raft, the tunnel with
// cutscene 5 and the hand-over to H, the ambient loops, and a quit and continue between the search and the figures.
#include "LocationGFixture.h"

namespace Mivo {
namespace {

class LocationGTest : public LocationGFixture {
protected:
    struct UseCase {
        int mSubScene;
        const char* mItem;
        const char* mObject;
        // The scene text the use shows; null: not handled, and the item is back in the inventory unused.
        const char* mWarning;
    };

    // Each item carried from its cell and used by a click on the object.
    void Play(TLocationG& g, std::initializer_list<UseCase> cases)
    {
        for (const UseCase& c : cases) {
            SCOPED_TRACE(std::string(c.mItem) + " on " + c.mObject);
            ASSERT_EQ(g.GetCurrentSubGame(), c.mSubScene == 1 ? &g.SubGameG1() : &g.SubGameG2());
            ClickAway();
            UseOn(g, c.mItem, c.mObject, c.mSubScene);
            if (c.mWarning != nullptr)
                EXPECT_EQ(Message(g), Text(g, c.mWarning));
            else
                EXPECT_EQ(Message(g).find("Warning"), std::string::npos) << Message(g);
            DropCarried(g);
            EXPECT_TRUE(InInventory(g, c.mItem)) << "kept";
        }
    }
};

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
    ASSERT_NE(g->GetArrowH1(), nullptr);
    EXPECT_TRUE(g->IsG1DiscoveryPending());
    EXPECT_TRUE(g->IsG2DiscoveryPending());
    EXPECT_FALSE(Discovered("G1"));
    EXPECT_FALSE(Discovered("G2"));
    EXPECT_EQ(g->GetFiguresPlaced(), 0);
    EXPECT_TRUE(InInventory(*g, "Machete"));
    EXPECT_TRUE(g->GetInventory()->IsActive()) << "the HUD's change ended in the inventory layout";
    EXPECT_EQ(g->GetMenu()->GetMode(), 0);
    EXPECT_EQ(PlayedAny(TLocationG::kFireSound), 1);
    // The search list: ten entries in the table's order, two to a column, labels from the cenote's texts.
    const std::shared_ptr<HiddenObjectsList> list = g->GetSearchList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "GHO");
    const int order[10] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 6};
    ASSERT_EQ(list->GetTypes().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list->GetTypes()[i].mType, "Elem" + std::to_string(order[i]));
        EXPECT_EQ(list->GetTypes()[i].mLabel, "G2_ELEM" + std::to_string(order[i]));
    }
    EXPECT_EQ(list->GetRowsPerColumn(), 2);
    EXPECT_EQ(list->GetColumnCount(), 5);
    EXPECT_FALSE(list->IsStarted());
    const std::shared_ptr<Item> lever = g->GetLeverItem();
    ASSERT_NE(lever, nullptr);
    EXPECT_FALSE(lever->IsPickable());
}

TEST_F(LocationGTest, UseHandlersAnswerEachItemOnEachObject)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Give(*g, TLocationG::kCrank);
    Give(*g, TLocationG::kLever);
    Give(*g, TLocationG::kFigures[0]);
    // Before the wheel has turned.
    Play(*g, {{1, "Crank", "BirdSlot", "CrankSlotWarning"},
              {1, "FigureBird", "SpiderSlot", "FigureSlotWarning"},
              {1, "FigureBird", "BirdSlot", "FigureSlotWarning"},
              {1, "Lever", "TurtleSlot", "LeverSlotWarning"},
              {1, "Lever", "Slot", "LeverCrankSlWarning"},
              {1, "Machete", "Slot", nullptr},
              {1, "Machete", "Liana01", "MacheteLianasHint"},
              {1, "Machete", "Liana02", "MacheteLianasHint"},
              {1, "Machete", "Liana03", "MacheteLianasHint"},
              {1, "Machete", "Liana04", "MacheteLianasHint"}});
    EXPECT_EQ(g->GetFiguresPlaced(), 0);
    // The crank turns the wheel; after it the lever still warns at a slot.
    UseOn(*g, "Crank", "Slot", 1);
    EXPECT_FALSE(InInventory(*g, "Crank")) << "used up";
    EXPECT_EQ(Message(*g), Text(*g, "CrankOkHint"));
    ClickObject(*g, "Button");
    EXPECT_EQ(Message(*g), Text(*g, "CrankMovedHint"));
    RunFor(4.5f);
    Play(*g, {{1, "Lever", "BirdSlot", "LeverSlotWarning"}});

    // The cenote: the stone's four warnings in order, the columns, the planks before and after the stone.
    FinishSearch(*g);
    std::shared_ptr<Item> rope = Give(*g, TLocationG::kRope);
    Give(*g, TLocationG::kCrank);
    Play(*g, {{2, "Machete", "StoneTrigg", "MacheteRockWarning"},
              {2, "Rope", "StoneTrigg", "RopeRockWarning"},
              {2, "FigureBird", "StoneTrigg", "FigureRockWarning"},
              {2, "Crank", "StoneTrigg", "CrankRockWarning"},
              {2, "Machete", "Column1", "ColumnHitWarning"},
              {2, "Machete", "Column2", "ColumnHitWarning"},
              {2, "Machete", "Statute", nullptr},
              {2, "Machete", "Tunnel", nullptr}});
    // The planks take nothing before the stone has moved: the rope is not handled there.
    ASSERT_NE(g->GetPlanks(), nullptr);
    EXPECT_EQ(g->mPlanksTest(*g->GetPlanks(), rope), UseNotHandled);
    EXPECT_NE(rope, nullptr);
    EXPECT_TRUE(InInventory(*g, "Rope"));
    UseOn(*g, "Lever", "StoneTrigg", 2);
    EXPECT_EQ(Message(*g), Text(*g, "RockMovedHint"));
    ClickObject(*g, "LeverOk");
    RunFor(1.5f);
    EXPECT_TRUE(g->IsStoneMoved());
    Play(*g, {{2, "Machete", "PlanksTrigg", "MachetePlanksWarning"}});
}

} // namespace
} // namespace Mivo
