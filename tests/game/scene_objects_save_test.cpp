// Saved forms of the scene objects, written and read back in one memory archive as a location save holds them:
// the restored objects keep their fields, take their table slots and buttons again, re-link their items, and
// their restored handlers act on the restored objects. A changed check value stops the load.
#include "game/core/BaseObjectTable.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "game/core/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "support/SceneObjectsFixture.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <sstream>

namespace Mivo {
namespace {

// What the test saves: everything reachable from these pointers.
struct Saved {
    std::shared_ptr<ObjectsContainer> mContainer;
    std::shared_ptr<Inventory> mInventory;
    std::shared_ptr<ActiveObject> mHotspot;
    std::shared_ptr<Item> mKey;
    std::shared_ptr<Item> mGem;
    std::shared_ptr<ItemSlot> mSlot;
    std::shared_ptr<Item> mStored;
    std::shared_ptr<ItemCondition> mCondition;
};

template <class Archive>
void Transfer(Archive& ar, Saved& s)
{
    ar& s.mContainer& s.mInventory& s.mHotspot& s.mKey& s.mGem& s.mSlot& s.mStored& s.mCondition;
}

class SceneObjectsSaveTest : public SceneObjectsFixture {
protected:
    // The game's objects of a small location; gem held by the slot, the stored item in the inventory.
    Saved MakeObjects()
    {
        Saved s;
        s.mContainer = std::make_shared<ObjectsContainer>();
        s.mInventory = MakeInventory();
        s.mHotspot = MakeHotspot("Hotspot", 101, 41);
        s.mHotspot->SetDescription("TEST_DESCRIPTION");
        s.mHotspot->SetHoverText("TEST_HOVER");
        s.mHotspot->SetClickSound("SND_SOT_CLICK");
        // The base's form: the active object's would fetch the image for its mask, and the headless resource
        // manager makes a stand-in for any name it is asked for.
        s.mHotspot->BaseObject::SetImage("IMAGE_SOT_GONE", false);
        s.mKey = MakeItem("Key");
        s.mKey->SetType("metal");
        s.mKey->SetStateMask(2, "IMAGE_SOT_HIT");
        s.mKey->SetScale(1.5f);
        s.mKey->SetOnUsed(nsFunctionInfo::Bind(&ItemsUseAnimations::mHammerAnim, std::placeholders::_1,
                                               std::placeholders::_2));
        s.mGem = MakeItem("Gem", true);
        s.mSlot = MakeSlot("Lock");
        s.mSlot->SetCorrectCondition(std::make_shared<ItemNameCondition>("Gem"));
        s.mSlot->SetSwap(true);
        s.mSlot->SetItemOffset(MivoVector2(3.0f, 4.0f));
        std::shared_ptr<Item> gem = s.mGem;
        EXPECT_TRUE(s.mSlot->PutItem(gem));
        s.mStored = MakeItem("Ring");
        std::shared_ptr<Item> stored = s.mStored;
        EXPECT_TRUE(s.mInventory->StoreItem(stored));
        s.mCondition = std::make_shared<ItemTypeCondition>("metal");
        // Handlers bound by name to the other objects.
        s.mHotspot->SetEnterHandler(nsFunctionInfo::Bind(&BaseObject::mSetActive, std::shared_ptr<BaseObject>(s.mKey),
                                                         false));
        s.mHotspot->SetLeaveHandler(nsFunctionInfo::Bind(&ItemSlot::mLockSlot, s.mSlot, true));
        for (const std::shared_ptr<BaseObject>& object :
             std::vector<std::shared_ptr<BaseObject>>{s.mHotspot, s.mKey, s.mSlot})
            s.mContainer->AddObject(object);
        return s;
    }
    std::string Save(Saved& s)
    {
        std::ostringstream out(std::ios::binary);
        {
            boost::archive::binary_oarchive ar(out);
            Transfer(ar, s);
        }
        return out.str();
    }
    // Read back with the stored-pointer list as a location load keeps it.
    Saved Load(const std::string& bytes)
    {
        sStoredPtrScope scope;
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in);
        Saved s;
        Transfer(ar, s);
        return s;
    }
    // The originals go first: a location load starts from a reset scene, and slots must be free.
    void Drop(Saved& s)
    {
        GetScene()->SetContent("_root.Inventory", nullptr);
        s = Saved();
        for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
            ASSERT_EQ(BaseObjectTable::GetSlot(i), nullptr) << i;
    }
};

TEST_F(SceneObjectsSaveTest, RestoredObjectsKeepTheirFieldsSlotsButtonsAndLinks)
{
    const std::string outputBefore = Stdout();
    Saved original = MakeObjects();
    const int hotspotIndex = original.mHotspot->GetIndex();
    const int keyIndex = original.mKey->GetIndex();
    const int slotIndex = original.mSlot->GetIndex();
    const std::string bytes = Save(original);
    Drop(original);

    Saved s = Load(bytes);
    ASSERT_TRUE(s.mHotspot && s.mKey && s.mGem && s.mSlot && s.mStored && s.mInventory && s.mContainer);
    EXPECT_EQ(Stdout(), outputBefore) << "nothing printed: every handler was registered";

    // Fields, slots and buttons.
    EXPECT_EQ(s.mHotspot->GetIndex(), hotspotIndex);
    EXPECT_EQ(BaseObject::GetByIndex(hotspotIndex), s.mHotspot.get());
    EXPECT_EQ(BaseObject::GetByIndex(keyIndex), s.mKey.get());
    EXPECT_EQ(BaseObject::GetByIndex(slotIndex), s.mSlot.get());
    EXPECT_EQ(s.mHotspot->GetName(), "Hotspot");
    EXPECT_EQ(s.mHotspot->GetDescription(), "TEST_DESCRIPTION");
    EXPECT_EQ(s.mHotspot->GetHoverText(), "TEST_HOVER");
    EXPECT_EQ(s.mHotspot->GetClickSound(), "SND_SOT_CLICK");
    EXPECT_EQ(s.mHotspot->GetOwner(), mScreen.get());
    ASSERT_TRUE(s.mHotspot->GetButton());
    EXPECT_EQ(s.mHotspot->GetButton()->mId, 1000 + hotspotIndex);
    EXPECT_EQ(s.mHotspot->GetWidth(), 101) << "a button whose image is gone gets its saved size";
    EXPECT_EQ(s.mHotspot->GetButton()->mWidth, 101);
    EXPECT_EQ(s.mHotspot->GetButton()->mX, 200.0f - 50.0f);
    EXPECT_EQ(s.mHotspot->GetSelf(), s.mHotspot);
    EXPECT_EQ(s.mKey->GetType(), "metal");
    EXPECT_EQ(s.mKey->GetStateMask(2), "IMAGE_SOT_HIT");
    EXPECT_EQ(s.mKey->GetScale(), 1.5f);
    EXPECT_EQ(s.mKey->GetState(), Item::StateInScene);
    EXPECT_EQ(s.mKey->GetPosition().x, 400.0f);

    // Containers and their items link up again; shared objects stay shared.
    EXPECT_EQ(s.mSlot->GetHeldItem(), s.mGem);
    EXPECT_EQ(s.mGem->GetContainer(), s.mSlot);
    EXPECT_EQ(s.mGem->GetState(), Item::StateInSlot);
    EXPECT_TRUE(s.mSlot->IsCorrect());
    EXPECT_TRUE(s.mSlot->GetSwap());
    EXPECT_EQ(s.mSlot->GetItemOffset().y, 4.0f);
    EXPECT_EQ(s.mSlot->GetParticle(), "PARTICLE_COMMON_ITEM_PICK_UP");
    std::shared_ptr<Item> probe = s.mGem;
    EXPECT_TRUE((*s.mSlot->GetCorrectCondition())(probe));
    EXPECT_TRUE(s.mInventory->HasItem(s.mStored->GetIndex()));
    EXPECT_EQ(s.mStored->GetContainer(), s.mInventory);
    EXPECT_EQ(s.mStored->GetState(), Item::StateInInventory);
    EXPECT_EQ(s.mInventory->GetGroups()[0].mName, "Ring");
    EXPECT_EQ(s.mContainer->GetObjectList(),
              (ObjectsContainer::ObjectList{s.mHotspot, s.mKey, s.mSlot}));
    EXPECT_TRUE((*s.mCondition)(s.mKey));

    // Restored handlers act on the restored objects.
    s.mHotspot->GetEnterHandler()();
    EXPECT_FALSE(s.mKey->IsActive());
    s.mHotspot->GetLeaveHandler()();
    EXPECT_TRUE(s.mSlot->IsLocked());
    ASSERT_TRUE(s.mKey->GetOnUsed());
    s.mKey->CallOnUsed();
    EXPECT_EQ(s.mKey->GetTransform()->GetChildCount(), 1);
    RunFor(1.1f);
    EXPECT_EQ(s.mKey->GetTransform()->GetChildCount(), 0);
    EXPECT_EQ(Stdout(), outputBefore);
}

TEST_F(SceneObjectsSaveTest, AChangedCheckValueOrATakenSlotStopsTheLoad)
{
    // Objects outside the scene: a failed load inside the scene graph's own saved form is not this test's.
    mSceneless = true;
    Saved original = MakeObjects();
    const std::string bytes = Save(original);

    // The slots are still taken by the originals.
    EXPECT_THROW(Load(bytes), int);
    Drop(original);

    const std::string guard("\x78\x56\x34\x12", 4);
    size_t at = bytes.find(guard);
    ASSERT_NE(at, std::string::npos);
    int guards = 0;
    for (; at != std::string::npos; at = bytes.find(guard, at + 1), ++guards) {
        std::string broken = bytes;
        broken[at] = '\x79';
        try {
            Load(broken);
            ADD_FAILURE() << "the check value at " << at << " was not read";
        } catch (int value) {
            EXPECT_EQ(value, 0);
        }
        for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
            ASSERT_EQ(BaseObjectTable::GetSlot(i), nullptr) << "a failed load keeps no object: check value " << guards;
    }
    EXPECT_GT(guards, 10);
    Saved s = Load(bytes);
    EXPECT_TRUE(s.mHotspot);
}

TEST_F(SceneObjectsSaveTest, TheObjectsHandlersAreRegisteredUnderTheirNames)
{
    using nsFunctionInfo::Bind;
    using nsFunctionInfo::cFunctionInfoBase;
    using nsFunctionInfo::sFunWrapperImpl;
    const std::shared_ptr<Item> key = MakeItem("Key");
    const std::shared_ptr<ItemSlot> slot = MakeSlot("Lock");
    const std::shared_ptr<Inventory> inventory = MakeInventory();
    struct Case {
        std::function<void()> mClosed;
        const char* mName;
    };
    const Case closed[] = {
        {Bind(&BaseObject::mSetActive, std::shared_ptr<BaseObject>(key), false), "BaseObject::mSetActive"},
        {Bind(&BaseObject::mSetActive, static_cast<BaseObject*>(key.get()), true), "BaseObject::mSetActive"},
        {Bind(&Inventory::mSetActive, inventory, false), "Inventory::mSetActive"},
        {Bind(&ItemSlot::mLockSlot, slot, true), "ItemSlot::mLockSlot"},
    };
    for (const Case& c : closed) {
        std::function<void()> f = c.mClosed;
        const sFunWrapperImpl<void()> wrapper(&f);
        const cFunctionInfoBase* record = cFunctionInfoBase::FindByTarget(wrapper);
        ASSERT_NE(record, nullptr) << c.mName;
        EXPECT_EQ(record->GetName(), c.mName);
    }
    struct OnUsedCase {
        Item::OnUsed mOnUsed;
        const char* mName;
    };
    const OnUsedCase animations[] = {
        {Bind(&ItemsUseAnimations::mHammerAnim, std::placeholders::_1, std::placeholders::_2),
         "ItemsUseAnimations::mHammerAnim"},
        {Bind(&ItemsUseAnimations::mMacheteAnim, std::placeholders::_1, std::placeholders::_2),
         "ItemsUseAnimations::mMacheteAnim"},
    };
    for (const OnUsedCase& c : animations) {
        Item::OnUsed f = c.mOnUsed;
        const char* name = c.mName;
        const sFunWrapperImpl<void(std::shared_ptr<TTransformTree>, TCommandManager&)> wrapper(&f);
        const cFunctionInfoBase* record = cFunctionInfoBase::FindByTarget(wrapper);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->GetName(), name);
        EXPECT_EQ(record->GetTargetKind(wrapper), nsFunctionInfo::BindFree);
    }
}

} // namespace
} // namespace Mivo
