// Item slots in the running game: what a put answers and which handlers it calls under each condition, swapping,
// locking, taking, following, blocking, copies, and the item conditions.
#include "support/SceneObjectsFixture.h"

#include "scene/pyxParticleManager.h"
#include "widgets/ButtonEx.h"

#include <functional>
#include <vector>

namespace Mivo {
namespace {

// Puts items into a slot, takes them out again and checks the answers, the item's state and
// container, and a log written by the slot's two handlers. Because the log is compared whole, it
// fixes which handlers run and in which order: correct before changed, and on a swap the old
// item's exit before the new one's entry. Both handlers capture the fixture, so TearDown releases
// the slot while the fixture still lives.
class ItemSlotTest : public SceneObjectsFixture {
protected:
    void SetUp() override
    {
        SceneObjectsFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeLoggingSlot();
    }
    // A fresh slot on the lock's clip whose handlers write the log.
    void MakeLoggingSlot()
    {
        mSlot.reset();
        mLog.clear();
        mRejectInChanged = false;
        mSlot = MakeSlot("Lock");
        mSlot->SetOnCorrect([this](ItemSlot&, std::shared_ptr<Item>& item, bool in) {
            mLog.push_back(std::string("correct ") + item->GetName() + (in ? " in" : " out"));
        });
        mSlot->SetOnItemChanged([this](ItemSlot& slot, std::shared_ptr<Item>& item, bool in) {
            mLog.push_back(std::string("changed ") + item->GetName() + (in ? " in" : " out"));
            // Rejecting happens once the item is in, so it changes the answer of PutItem but not
            // the fact that the slot keeps the item.
            if (mRejectInChanged && in)
                slot.SetRejected(true);
        });
    }
    void TearDown() override
    {
        mSlot.reset();
        SceneObjectsFixture::TearDown();
    }
    int ParticleCount() const { return mScreen->GetParticleManager()->GetCount(); }

public:
    // Public because the table in the first test reaches mRejectInChanged through an ItemSlotTest
    // reference. A TEST_F body belongs to a derived class, and C++ does not let it use a protected
    // member through a reference to the base.
    std::shared_ptr<ItemSlot> mSlot;
    std::vector<std::string> mLog;
    bool mRejectInChanged = false;
};

TEST_F(ItemSlotTest, WhatAPutAnswersAndWhichHandlersItCalls)
{
    // mResult and mTakenIn are separate because a put can answer false and still keep the item: a
    // Key under a Gem correct condition is held, with just the change handler called. A failed
    // accept condition leaves the item with the caller and calls no handler.
    struct Case {
        const char* mTitle;
        std::function<void(ItemSlot&, ItemSlotTest&)> mSetUp;
        bool mResult;
        bool mTakenIn;
        std::vector<std::string> mLog;
        bool mParticle;
    };
    const auto keyName = std::make_shared<ItemNameCondition>("Key");
    const auto gemName = std::make_shared<ItemNameCondition>("Gem");
    const std::vector<Case> cases = {
        {"no correct condition: every item is right", [](ItemSlot&, ItemSlotTest&) {}, true, true,
         {"correct Key in", "changed Key in"}, true},
        {"a right item without the particle",
         [keyName](ItemSlot& s, ItemSlotTest&) {
             s.SetCorrectCondition(keyName);
             s.SetFireParticle(false);
         },
         true, true, {"correct Key in", "changed Key in"}, false},
        {"a wrong item is taken in but is not right",
         [gemName](ItemSlot& s, ItemSlotTest&) { s.SetCorrectCondition(gemName); }, false, true, {"changed Key in"},
         false},
        {"the change handler rejects a right item", [](ItemSlot&, ItemSlotTest& t) { t.mRejectInChanged = true; },
         false, true, {"correct Key in", "changed Key in"}, true},
        {"the accept condition refuses",
         [gemName](ItemSlot& s, ItemSlotTest&) { s.SetAcceptCondition(gemName); }, false, false, {}, false},
        {"the accept filter refuses",
         [](ItemSlot& s, ItemSlotTest&) { s.SetAcceptFilter([](std::shared_ptr<Item>&) { return false; }); }, false,
         false, {}, false},
        {"a locked slot refuses", [](ItemSlot& s, ItemSlotTest&) { s.mLockSlot(true); }, false, false, {}, false},
        {"an inactive slot refuses", [](ItemSlot& s, ItemSlotTest&) { s.mSetActive(false); }, false, false, {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTitle);
        // A new slot per case keeps conditions, lock and inactivity from reaching the next one.
        MakeLoggingSlot();
        c.mSetUp(*mSlot, *this);
        std::shared_ptr<Item> key = MakeItem("Key");
        const std::shared_ptr<Item> kept = key;
        // Particles of earlier cases may still be counted, so the check is against the number just
        // before the put.
        const int particles = ParticleCount();
        EXPECT_EQ(mSlot->PutItem(key), c.mResult);
        EXPECT_EQ(!key, c.mTakenIn);
        EXPECT_EQ(mSlot->HasItem(kept->GetIndex()), c.mTakenIn);
        EXPECT_EQ(kept->GetState(), c.mTakenIn ? Item::StateInSlot : Item::StateInScene);
        EXPECT_EQ(kept->GetContainer() == mSlot, c.mTakenIn);
        EXPECT_EQ(mLog, c.mLog);
        EXPECT_EQ(ParticleCount() > particles, c.mParticle);
    }
}

TEST_F(ItemSlotTest, UseReportsOneForARightItemAndTwoForAWrongOne)
{
    mSlot->SetCorrectCondition(std::make_shared<ItemTypeCondition>("metal"));
    std::shared_ptr<Item> key = MakeItem("Key");
    EXPECT_EQ(mSlot->UseItem(key), UseWrongItem);
    // The slot kept the wrong item, so GetItem can hand it out as carried; unlike GetHeldItem it
    // empties the slot and calls the change handler.
    const std::shared_ptr<Item> out = mSlot->GetItem();
    ASSERT_EQ(out->GetName(), "Key");
    EXPECT_EQ(out->GetState(), Item::StateCarried);
    EXPECT_EQ(mLog, (std::vector<std::string>{"changed Key in", "changed Key out"})) << "a wrong item is not right";

    std::shared_ptr<Item> again = out;
    again->SetType("metal");
    mLog.clear();
    EXPECT_EQ(mSlot->UseItem(again), UseDone);
    EXPECT_EQ(mSlot->TakeItem(out->GetIndex()), out);
    EXPECT_EQ(mLog, (std::vector<std::string>{"correct Key in", "changed Key in", "correct Key out", "changed Key out"}));

    // The object's own use handler decides first.
    mSlot->SetUseHandler([](ActiveObject&, std::shared_ptr<Item>&) { return UseDone; });
    std::shared_ptr<Item> third = out;
    EXPECT_EQ(mSlot->UseItem(third), UseDone);
    // The handler's answer replaced the put: the item would have been right, yet the slot stays
    // empty.
    EXPECT_FALSE(mSlot->GetHeldItem());
}

TEST_F(ItemSlotTest, SwappingHandsTheOldItemBackAfterItsHandlers)
{
    std::shared_ptr<Item> key = MakeItem("Key");
    const std::shared_ptr<Item> first = key;
    ASSERT_TRUE(mSlot->PutItem(key));
    std::shared_ptr<Item> gem = MakeItem("Gem", true);
    const std::shared_ptr<Item> second = gem;
    EXPECT_FALSE(mSlot->PutItem(gem)) << "occupied";
    EXPECT_EQ(gem, second);

    mSlot->SetSwap(true);
    mLog.clear();
    // With swapping on, a successful put into an occupied slot leaves this pointer filled, so
    // callers must go by the result and not by an emptied pointer.
    EXPECT_TRUE(mSlot->PutItem(gem));
    EXPECT_EQ(gem, first) << "the old item comes back through the caller's pointer";
    EXPECT_EQ(first->GetState(), Item::StateCarried);
    EXPECT_FALSE(first->GetContainer());
    EXPECT_EQ(mSlot->GetHeldItem(), second);
    EXPECT_EQ(mLog, (std::vector<std::string>{"correct Key out", "changed Key out", "correct Gem in", "changed Gem in"}));
}

TEST_F(ItemSlotTest, ALockedSlotKeepsItsItemButRemoveStillWorks)
{
    std::shared_ptr<Item> key = MakeItem("Key");
    const std::shared_ptr<Item> kept = key;
    ASSERT_TRUE(mSlot->PutItem(key));
    mSlot->mLockSlot(true);
    mLog.clear();
    EXPECT_FALSE(mSlot->GetItem());
    EXPECT_FALSE(mSlot->TakeItem(kept->GetIndex()));
    EXPECT_FALSE(mSlot->RemoveItem(kept->GetIndex() + 1));
    EXPECT_TRUE(mSlot->RemoveItem(kept->GetIndex()));
    EXPECT_FALSE(mSlot->GetHeldItem());
    EXPECT_FALSE(kept->GetContainer());
    EXPECT_TRUE(mLog.empty()) << "removing calls no handler";

    // An item another container still holds is refused.
    mSlot->mLockSlot(false);
    const std::shared_ptr<ItemSlot> other = MakeSlot("Hotspot");
    std::shared_ptr<Item> again = kept;
    ASSERT_TRUE(other->PutItem(again));
    again = kept;
    // mSlot is unlocked and empty here, which leaves the item's link to the other slot as the
    // reason for the refusal.
    EXPECT_FALSE(mSlot->PutItem(again));
}

TEST_F(ItemSlotTest, AFollowingSlotPlacesItsItemAndMovesIt)
{
    mSlot->SetFollow(true);
    mSlot->SetItemOffset(MivoVector2(5.0f, -7.0f));
    std::shared_ptr<Item> key = MakeItem("Key");
    const std::shared_ptr<Item> kept = key;
    ASSERT_TRUE(mSlot->PutItem(key));
    // The offset (5, -7) is added to the slot's own place at (600, 300).
    EXPECT_EQ(kept->GetPosition().x, 605.0f);
    EXPECT_EQ(kept->GetPosition().y, 293.0f);
    mSlot->SetPosition(650.0f, 320.0f);
    EXPECT_EQ(kept->GetPosition().x, 650.0f) << "moving the slot drops the offset";
    EXPECT_EQ(kept->GetPosition().y, 320.0f);

    mSlot->SetBlocked(true);
    // Blocking passes from the slot to the item it holds, and so does unblocking.
    EXPECT_FALSE(mSlot->IsUnblocked());
    EXPECT_FALSE(kept->IsUnblocked());
    mSlot->SetBlocked(false);
    EXPECT_TRUE(kept->IsUnblocked());
}

TEST_F(ItemSlotTest, OnlyTheSlotItsItemNamesUnlinksItWhenItGoes)
{
    std::shared_ptr<Item> key = MakeItem("Key");
    const std::shared_ptr<Item> kept = key;
    ASSERT_TRUE(mSlot->PutItem(key));
    {
        // The copy shares the held item and has the handlers, but the item's link names the
        // original. When the copy dies at the end of this block it must not clear that link, or
        // the item would lose a slot that still holds it.
        const ItemSlot copy(*mSlot);
        EXPECT_EQ(copy.GetHeldItem(), kept);
        EXPECT_EQ(copy.GetOnItemChanged() != nullptr, true);
    }
    EXPECT_EQ(kept->GetContainer(), mSlot) << "a copy leaves the link alone";
    EXPECT_NE(mSlot->GetButton()->mParent, nullptr) << "and the button";
    mSlot.reset();
    EXPECT_TRUE(kept->GetContainerRef().expired());
    // expired() alone proves little, since it is also true once the slot is destroyed. A weak_ptr
    // to a dead object still differs in owner order from an empty one, so being equivalent in both
    // directions shows that the link was reset.
    EXPECT_FALSE(kept->GetContainerRef().owner_before(std::weak_ptr<ItemContainer>()) ||
                 std::weak_ptr<ItemContainer>().owner_before(kept->GetContainerRef()))
        << "the owning slot reset the link";
}

TEST_F(ItemSlotTest, ConditionsCompareNameOrTypeExactly)
{
    std::shared_ptr<Item> key = MakeItem("Key");
    key->SetType("metal");
    std::shared_ptr<Item> none;
    struct Case {
        std::shared_ptr<ItemCondition> mCondition;
        bool mOnKey;
    };
    // The lower-case "key" fails, so case counts; a type given as a name fails too, and the other
    // way round, so the two conditions read different fields.
    for (const Case& c : {Case{std::make_shared<ItemNameCondition>("Key"), true},
                          Case{std::make_shared<ItemNameCondition>("key"), false},
                          Case{std::make_shared<ItemNameCondition>("metal"), false},
                          Case{std::make_shared<ItemTypeCondition>("metal"), true},
                          Case{std::make_shared<ItemTypeCondition>("Key"), false}}) {
        EXPECT_EQ((*c.mCondition)(key), c.mOnKey);
        // A null item matches none of the conditions, and they must cope with it without
        // dereferencing it.
        EXPECT_FALSE((*c.mCondition)(none));
    }
}

} // namespace
} // namespace Mivo
