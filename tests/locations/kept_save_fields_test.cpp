// Saves kept from an earlier build (tests/data/saves/walks), continued by Play and read back into their named
// fields. A location's field list put in another order, for writing and reading alike, reads each kept value into
// its neighbour and writes it back in the neighbour's place: the bytes stay the same, and only the names tell.
#include "locations/LeaveSweep.h"

#include "game/core/BaseObject.h"
#include "game/core/Inventory.h"
#include "game/core/ItemSlot.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationL.h"

#include "scene/ImageExRenderable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Mivo {
namespace {

class KeptSaveFieldsTest : public LeaveSweep {
protected:
    static std::string NameOf(const std::shared_ptr<BaseObject>& object)
    {
        return object ? object->GetName() : std::string("(none)");
    }
};

// K's flags where the walk kept them: the figures in, the first door won, then the second with cutscene 8 seen,
// then the wheels won, the heads turned and the fire essence taken.
struct sKFields {
    const char* mWalk;
    int mFiguresPlaced;
    bool mDoorsActive, mHeadsRotated, mDoorOpen1, mDoorOpen2, mEssenceTaken, mCutscenePending, mCutsceneSeen,
        mWheelsWon;
};
const sKFields kKeptK[] = {
    {"K.16", 4, true, false, true, false, false, true, false, false},
    {"K.27", 4, true, false, true, true, false, false, true, false},
    {"K.38", 4, true, true, true, true, true, false, true, true},
};

TEST_F(KeptSaveFieldsTest, KReadsEachKeptFlagAndObjectIntoItsOwnField)
{
    for (const sKFields& row : kKeptK) {
        SCOPED_TRACE(row.mWalk);
        const std::shared_ptr<TLocationK> k = OpenKeptWalk<TLocationK>(row.mWalk);
        ASSERT_NE(k, nullptr) << "on top: " << TopScreenName();
        EXPECT_EQ(k->GetFiguresPlaced(), row.mFiguresPlaced);
        EXPECT_TRUE(k->AreAllFiguresPlaced());
        EXPECT_FALSE(k->ArePylonsDestroyed());
        EXPECT_EQ(k->AreDoorsActive(), row.mDoorsActive);
        EXPECT_EQ(k->AreHeadsRotated(), row.mHeadsRotated);
        EXPECT_EQ(k->IsDoorOpen(0), row.mDoorOpen1);
        EXPECT_EQ(k->IsDoorOpen(1), row.mDoorOpen2);
        EXPECT_EQ(k->IsEssenceTaken(), row.mEssenceTaken);
        EXPECT_EQ(k->IsCutscene8Pending(), row.mCutscenePending);
        EXPECT_EQ(k->IsCutscene8Finished(), row.mCutsceneSeen);
        EXPECT_EQ(k->IsWheelsGameWon(), row.mWheelsWon);
        // The fire essence held: its bowl no longer stands there named.
        ASSERT_NE(k->GetEssenceObject(0), nullptr);
        EXPECT_EQ(k->GetEssenceObject(0)->IsShown(), !row.mEssenceTaken) << "the fire essence's bowl";
        EXPECT_EQ(NameOf(k->GetGate()), "K1Gate");
        EXPECT_EQ(NameOf(k->GetSecretDoor(0)), "K1SecretDoor1");
        EXPECT_EQ(NameOf(k->GetSecretDoor(1)), "K1SecretDoor2");
        EXPECT_EQ(NameOf(k->GetK2GotoK1()), "K2GotoK1");
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(NameOf(k->GetPostument(i)), "K1Postument" + std::to_string(i + 1));
            EXPECT_EQ(NameOf(k->GetEssenceObject(i)), "K1EssenceB" + std::to_string(i + 1));
        }
    }
}

// L's flags where the walk kept them: the chest's pipes solved with the trap not begun, then the trap won too.
struct sLFields {
    const char* mWalk;
    bool mChestWon, mTrapStarted, mTrapWon;
};
const sLFields kKeptL[] = {
    {"L.16", true, false, false},
    {"L.20", true, true, true},
};

TEST_F(KeptSaveFieldsTest, LReadsEachKeptFlagAndObjectIntoItsOwnField)
{
    for (const sLFields& row : kKeptL) {
        SCOPED_TRACE(row.mWalk);
        const std::shared_ptr<TLocationL> l = OpenKeptWalk<TLocationL>(row.mWalk);
        ASSERT_NE(l, nullptr) << "on top: " << TopScreenName();
        EXPECT_FALSE(l->IsLaunchPending());
        EXPECT_EQ(l->IsChestGameWon(), row.mChestWon);
        EXPECT_EQ(l->IsTrapGameStarted(), row.mTrapStarted);
        EXPECT_EQ(l->IsTrapGameWon(), row.mTrapWon);
        // The pipes' stages solved for the chest, as the rotate game reported them.
        EXPECT_GT(l->GetRotateLevelsSolved(), 0);
        EXPECT_EQ(NameOf(l->GetChest()), "L1Chest");
        EXPECT_EQ(NameOf(l->GetFence()), "L1Fence");
        EXPECT_EQ(NameOf(l->GetDoormat2()), "L1Doormat2");
        EXPECT_EQ(NameOf(l->GetDoors2()), "L1Doors2");
        EXPECT_EQ(NameOf(l->GetFigures()), "L1Figures");
    }
}

// The camp closed as its search was won, its trophy's popup up (an earlier build's save): the search's end had
// given the chest key, which the save holds in the strip. The continue neither gives it again nor loses it, and
// the search stays done.
TEST_F(KeptSaveFieldsTest, TheCampClosedAsItsSearchEndedHoldsTheChestKeyOnce)
{
    const size_t logged = EventLog().size();
    const std::shared_ptr<TLocationA> a = OpenKeptWalk<TLocationA>("A.20_closed_at_trophy");
    ASSERT_NE(a, nullptr) << "on top: " << TopScreenName();
    const auto keys = [&] {
        int count = 0;
        if (const std::shared_ptr<Inventory> strip = a->GetInventory()) {
            for (const Inventory::sGroup& group : strip->GetGroups())
                count += static_cast<int>(std::count_if(group.mItems.begin(), group.mItems.end(),
                                                        [](const auto& item) { return NameOf(item) == "ChestKey"; }));
            for (const Inventory::sFloating& floating : strip->GetFloating())
                count += NameOf(floating.mItem) == "ChestKey" ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(keys(), 1);
    EXPECT_TRUE(a->AreHiddenObjectsDone());
    EXPECT_TRUE(a->HO().IsFinished());
    EXPECT_FALSE(a->IsChestOpened());
    EXPECT_EQ(a->GetCurrentSubGame(), &a->Camp());
    // Long past the search's leave delay and the key's flight.
    RunFor(3.0f);
    EXPECT_EQ(keys(), 1);
    const std::vector<std::string>& log = EventLog();
    EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(std::min(logged, log.size())), log.end(),
                         std::string("take ChestKey")),
              0);
}

// G kept at its second painting, the lever not yet found: a save of the build that drew the notch on its own
// beside the big stone (where it took nothing) continues with the notch part of the stone, as today's build does.
TEST_F(KeptSaveFieldsTest, GsNotchIsPartOfTheStoneUntilTheLeverSitsInIt)
{
    const std::shared_ptr<TLocationG> g = OpenKeptWalk<TLocationG>("G.37");
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(g->IsStoneMoved());
    const std::shared_ptr<ActiveObject> notch = g->GetLeverOk();
    ASSERT_NE(notch, nullptr);
    const auto picture = g->SubGameG2().mScene->GetContentAs<TImageExRenderable>("_root.LeverOk.Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(notch->IsShown());
    EXPECT_FALSE(picture->IsVisible());
}

} // namespace
} // namespace Mivo
