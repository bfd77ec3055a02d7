// ItemSlot: putting, taking and swapping items, the change handlers, and the saved form.
#include "game/core/ItemSlot.h"

#include "bindings/FunctionInfoRecord.h"
#include "game/core/Item.h"
#include "resources/ArchiveSupport.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

namespace Mivo {

namespace {

// Holds at most one item in mItem. An incoming item must pass the lock, the filter and the accept
// condition, and only after it is in is it judged right or wrong, so a wrong item can stay held.
// The handlers run once mItem has been updated, and a swap sends the old item out the same way as
// an ordinary take.
const char* const kSlotParticle = "PARTICLE_COMMON_ITEM_PICK_UP";

} // namespace

ItemSlot::ItemSlot()
    : mLocked(false), mRejected(false), mCorrect(false), mSwap(false), mFollow(false), mFireParticle(true)
{
}

ItemSlot::ItemSlot(const char* name, const char* parentPath, const std::shared_ptr<Scene>& scene)
    : ActiveObject(name, parentPath, scene), mLocked(false), mRejected(false), mCorrect(false), mSwap(false),
      mFollow(false), mFireParticle(true), mParticle(kSlotParticle)
{
}

ItemSlot::~ItemSlot()
{
    // A copy shares the held item, but the item's link names the slot it was put into.
    if (mItem && mItem->GetContainer().get() == static_cast<ItemContainer*>(this))
        mItem->ResetContainer();
}

std::shared_ptr<ItemSlot> ItemSlot::Create(const char* name, const char* parentPath,
                                           const std::shared_ptr<Scene>& scene)
{
    auto slot = std::make_shared<ItemSlot>(name, parentPath, scene);
    slot->mSelf = slot;
    return slot;
}

bool ItemSlot::PutItem(std::shared_ptr<Item>& item)
{
    // An item that still links to a container is refused, so it must leave the old one first.
    if (!mActive || !item || item->GetContainer() || mLocked)
        return false;
    // Cleared before the handlers run, so one of them can set it during this put and turn the
    // result to false.
    mRejected = false;
    if (mAcceptFilter && !mAcceptFilter(item))
        return false;
    if (mAcceptCondition && !(*mAcceptCondition)(item))
        return false;
    if (mItem && !mSwap)
        return false;
    // Frees the caller's pointer, which stays empty after a plain put and receives the old item
    // after a swap.
    std::shared_ptr<Item> incoming = std::move(item);
    item.reset();
    incoming->ChangeState(Item::StateInSlot);
    if (mItem)
        item = GetItem();
    mItem = incoming;
    mItem->SetContainer(GetLinkRef());
    mItem->StopFloating();
    if (mFollow) {
        // With the slot at (100, 50) and an offset of (5, -3), the item lands at (105, 47).
        const MivoVector2 p = GetPosition();
        mItem->SetPosition(p.x + mItemOffset.x, p.y + mItemOffset.y);
    }
    // A second owner keeps the item alive if a handler empties the slot.
    std::shared_ptr<Item> held = mItem;
    // Without a correct condition, whatever was accepted counts as right.
    mCorrect = !mCorrectCondition || (*mCorrectCondition)(held);
    if (mOnCorrect && mCorrect) {
        if (mFireParticle)
            held->SpawnParticle(mParticle.c_str(), true);
        mOnCorrect(*this, held, true);
    }
    // A handler may have taken the item again.
    if (mOnItemChanged && mItem) {
        held = mItem;
        mOnItemChanged(*this, held, true);
    }
    // False here does not mean the item was refused: a wrong or rejected one has already left the
    // caller's pointer.
    return mCorrect && !mRejected;
}

std::shared_ptr<Item> ItemSlot::GetItem()
{
    if (!mActive || mLocked || !mItem)
        return nullptr;
    // The link and mItem are cleared before the handlers run, so they see an empty slot and a free
    // item. mCorrect still describes the item going out, so mOnCorrect hears only of right ones
    // leaving.
    std::shared_ptr<Item> item = mItem;
    item->ChangeState(Item::StateCarried);
    item->ResetContainer();
    mItem.reset();
    if (mCorrect && mOnCorrect)
        mOnCorrect(*this, item, false);
    if (mOnItemChanged)
        mOnItemChanged(*this, item, false);
    // Empty if a handler passed its reference on to a put that took the item.
    return item;
}

std::shared_ptr<Item> ItemSlot::TakeItem(int objectId)
{
    if (!mActive || mLocked || !mItem || mItem->GetIndex() != objectId)
        return nullptr;
    return GetItem();
}

bool ItemSlot::RemoveItem(int objectId)
{
    if (!mItem || mItem->GetIndex() != objectId)
        return false;
    // The item's state is left as it was, unlike in GetItem.
    mItem->ResetContainer();
    mItem.reset();
    return true;
}

bool ItemSlot::HasItem(int objectId)
{
    return mItem && mItem->GetIndex() == objectId;
}

void ItemSlot::SetBlocked(bool blocked)
{
    // Both bases declare SetBlocked, and an unqualified call would recurse into this one.
    BaseObject::SetBlocked(blocked);
    if (mItem)
        mItem->BaseObject::SetBlocked(blocked);
}

eUseResult ItemSlot::UseItem(std::shared_ptr<Item>& item)
{
    const eUseResult result = ActiveObject::UseItem(item);
    if (result != UseNotHandled)
        return result;
    // A wrong item that stayed in the slot and a refused one both give UseWrongItem.
    return PutItem(item) ? UseDone : UseWrongItem;
}

void ItemSlot::SetPosition(float x, float y)
{
    BaseObject::SetPosition(x, y);
    // Deliberately the slot's own point, without the offset the item got when it was put in: the locations
    // that move slots rely on it.
    if (mFollow && mItem)
        mItem->SetPosition(x, y);
}

void ItemSlot::DrawObject(Graphics* g)
{
    if (!mVisible || !mActive || !mUnblocked)
        return;
    ActiveObject::DrawObject(g);
    if (mItem)
        mItem->DrawFromContainer(g);
}

// Clears the pointers and callbacks only; the flags, offset and particle name keep their values.
void ItemSlot::AbandonLoad()
{
    ActiveObject::AbandonLoad();
    mAcceptCondition.reset();
    mCorrectCondition.reset();
    mAcceptFilter = nullptr;
    mItem.reset();
    mOnCorrect = nullptr;
    mOnItemChanged = nullptr;
}

// The order must match load exactly, guards included, because the binary archive stores no field
// names.
template <class Archive>
void ItemSlot::save(Archive& ar, const unsigned int) const
{
    ar << boost::serialization::make_nvp("ActiveObject", boost::serialization::base_object<ActiveObject>(*this));
    ar << boost::serialization::make_nvp("ItemContainer", boost::serialization::base_object<ItemContainer>(*this));
    CheckArchiveGuard(ar);
    ar << mAcceptCondition << mCorrectCondition;
    nsFunctionInfo::SaveFunction(ar, mAcceptFilter);
    ar << mLocked << mRejected << mItem << mCorrect << mSwap << mFollow << mFireParticle << mItemOffset;
    nsFunctionInfo::SaveFunction(ar, mOnCorrect);
    nsFunctionInfo::SaveFunction(ar, mOnItemChanged);
    ar << mParticle;
    CheckArchiveGuard(ar);
}

template <class Archive>
void ItemSlot::load(Archive& ar, const unsigned int)
{
    ar >> boost::serialization::make_nvp("ActiveObject", boost::serialization::base_object<ActiveObject>(*this));
    LoadRest([&] {
        ar >> boost::serialization::make_nvp("ItemContainer", boost::serialization::base_object<ItemContainer>(*this));
        CheckArchiveGuard(ar);
        ar >> mAcceptCondition >> mCorrectCondition;
        nsFunctionInfo::LoadFunction(ar, mAcceptFilter);
        ar >> mLocked >> mRejected >> mItem >> mCorrect >> mSwap >> mFollow >> mFireParticle >> mItemOffset;
        nsFunctionInfo::LoadFunction(ar, mOnCorrect);
        nsFunctionInfo::LoadFunction(ar, mOnItemChanged);
        ar >> mParticle;
        CheckArchiveGuard(ar);
        // The item's link is set again here, to this slot's own anchor.
        if (mItem)
            mItem->SetContainer(GetLinkRef());
    });
}

// The bodies are visible only in this file, so the archive types in use must be instantiated here.
template void ItemSlot::save<boost::archive::binary_oarchive>(boost::archive::binary_oarchive&,
                                                              const unsigned int) const;
template void ItemSlot::load<boost::archive::binary_iarchive>(boost::archive::binary_iarchive&, const unsigned int);

MIVO_REGISTER_HANDLER(ItemSlot, mLockSlot);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::ItemSlot)
