// Scene-object handles and the 256-slot object table they index.
#include "game/core/BaseObjectHandle.h"
#include "game/core/BaseObjectTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace Mivo {
namespace {

// Stand-in objects: only their addresses are stored, never dereferenced.
class ObjectTableTest : public ::testing::Test {
protected:
    // The table is static and outlives each test, so its slots are emptied here. Otherwise the
    // test that expects an empty table would depend on the order of the tests.
    void TearDown() override
    {
        for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
            BaseObjectTable::SetSlot(i, nullptr);
    }
    // n has to lie from 0 to 7. Different numbers give different addresses, which is what the
    // comparisons rely on.
    BaseObject* Fake(int n) { return reinterpret_cast<BaseObject*>(&mStorage[n]); }

    long mStorage[8] = {};
};

TEST_F(ObjectTableTest, HandlesCompareByIndexOnly)
{
    EXPECT_EQ(BaseObjectHandle(), BaseObjectHandle());
    EXPECT_EQ(BaseObjectHandle(), BaseObjectHandle(-1));
    EXPECT_TRUE(BaseObjectHandle().IsEmpty());
    EXPECT_EQ(BaseObjectHandle(300).GetIndex(), 300); // kept unchecked
    EXPECT_EQ(BaseObjectHandle(300), BaseObjectHandle(300));
    EXPECT_NE(BaseObjectHandle(3), BaseObjectHandle(4));
    // The handle takes any index; the range is checked in the lookup, which gives null for 300.
    EXPECT_EQ(BaseObjectHandle::GetObjectAt(300), nullptr);
}

TEST_F(ObjectTableTest, StartsEmptyAndLooksUpOnlyValidSlots)
{
    for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
        ASSERT_EQ(BaseObjectHandle::GetObjectAt(i), nullptr) << i;
    EXPECT_EQ(BaseObjectTable::FindFreeSlot(), 0);

    BaseObjectTable::SetSlot(255, Fake(0));
    BaseObjectTable::SetSlot(0, Fake(1));
    // Both end slots, an empty one, the first index beyond either end, and the extremes of int.
    const std::pair<int32_t, BaseObject*> cases[] = {
        {255, Fake(0)}, {0, Fake(1)}, {7, nullptr},      {-1, nullptr},
        {256, nullptr}, {INT_MAX, nullptr}, {INT_MIN, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseObjectHandle::GetObjectAt(c.first), c.second) << c.first;
    EXPECT_FALSE(BaseObjectTable::SetSlot(256, Fake(2)));
    EXPECT_FALSE(BaseObjectTable::SetSlot(-1, Fake(2)));
}

TEST_F(ObjectTableTest, ButtonIdsMapBackToObjects)
{
    BaseObjectTable::SetSlot(0, Fake(0));
    BaseObjectTable::SetSlot(255, Fake(1));
    const std::pair<int, BaseObject*> cases[] = {
        {999, nullptr}, {1000, Fake(0)}, {1255, Fake(1)}, {1256, nullptr}};
    // A button id is 1000 plus the slot: 1255 gives slot 255, while 999 gives -1 and so no object.
    for (const auto& c : cases)
        EXPECT_EQ(BaseObjectHandle::GetObjectAt(c.first - 1000), c.second) << c.first;
}

TEST_F(ObjectTableTest, AReusedSlotNamesTheNewerObject)
{
    // Fills slots 0 to 4, with Fake(i) in slot i.
    for (int i = 0; i < 5; ++i)
        BaseObjectTable::SetSlot(BaseObjectTable::FindFreeSlot(), Fake(i));
    const BaseObjectHandle old(3);
    EXPECT_EQ(old.GetObject(), Fake(3));

    // Only the slot's own object empties it.
    EXPECT_FALSE(BaseObjectTable::ClearSlotIf(3, Fake(4)));
    EXPECT_TRUE(BaseObjectTable::ClearSlotIf(3, Fake(3)));
    EXPECT_EQ(old.GetObject(), nullptr);

    const int slot = BaseObjectTable::FindFreeSlot(); // the lowest empty one
    ASSERT_EQ(slot, 3);
    BaseObjectTable::SetSlot(slot, Fake(7));
    EXPECT_EQ(BaseObjectHandle::GetObjectAt(3), Fake(7));
    // A handle holds nothing but the index, so the old one equals a new one for the slot and now
    // leads to Fake(7). Code that keeps a handle cannot tell that the object was replaced.
    EXPECT_EQ(old, BaseObjectHandle(slot));
}

TEST_F(ObjectTableTest, NewObjectsTakeTheLowestSlotUntilTheTableIsFull)
{
    // Eight addresses fill 256 slots, so the table accepts the same object more than once.
    for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
        ASSERT_EQ(BaseObjectTable::Insert(Fake(i % 8)), i);
    EXPECT_EQ(BaseObjectTable::FindFreeSlot(), -1);
    // The 257th object stays outside the table.
    EXPECT_EQ(BaseObjectTable::Insert(Fake(1)), -1);
    EXPECT_EQ(BaseObjectHandle::GetObjectAt(255), Fake(255 % 8));

    // Slot 17 holds Fake(17 % 8), which is Fake(1). Clearing takes effect only with that pointer,
    // and the next insert then fills the gap.
    EXPECT_TRUE(BaseObjectTable::ClearSlotIf(17, Fake(17 % 8)));
    EXPECT_EQ(BaseObjectTable::Insert(Fake(5)), 17);
}

TEST_F(ObjectTableTest, LoadedObjectsTakeTheirSavedSlotOnlyWhenEmpty)
{
    EXPECT_TRUE(BaseObjectTable::InsertAt(200, Fake(1)));
    EXPECT_EQ(BaseObjectHandle::GetObjectAt(200), Fake(1));
    // A taken slot or a bad index is a broken save; the table is left as it was.
    EXPECT_FALSE(BaseObjectTable::InsertAt(200, Fake(2)));
    EXPECT_EQ(BaseObjectHandle::GetObjectAt(200), Fake(1));
    for (int bad : {-1, 256})
        EXPECT_FALSE(BaseObjectTable::InsertAt(bad, Fake(2))) << bad;
    // Slot 0 is still the lowest free one: neither the object at 200 nor the refused inserts
    // changed where the search begins.
    EXPECT_EQ(BaseObjectTable::Insert(Fake(3)), 0);
}

} // namespace
} // namespace Mivo
