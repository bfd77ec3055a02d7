// TakeUseGamesBase: the objects, item slots and items of the sub-scenes, and the take, use and put-back logic
// with its scoring.
#include "game/core/TakeUseGamesBase.h"

#include "app/GameEvents.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ObjectDefs.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"

#include <algorithm>

namespace Mivo {

namespace {

constexpr float kIdleAfterAction = 30.0f;
constexpr float kMessageFade = 0.2f;
// The hint time when a definition has no key for it: -1 for a plain object, 6 for a slot.
constexpr int kObjectHintTime = -1;
constexpr int kSlotHintTime = 6;
const char* const kDefaultClickSound = Snd::SND_COMMON_CLICK;

// An empty id or an absent resource manager counts as unknown. Objects then keep the image they
// have, while items are refused altogether.
bool IsKnownImage(const std::string& id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && !id.empty() && resources->HasImage(id);
}

// The definition with the defaults of the objects (or the slots) where a key is missing.
PickableDef ReadObjectDef(const Scene* scene, const char* defName, bool slot)
{
    PickableDef defaults;
    defaults.mWidth = 32;
    defaults.mHeight = 32;
    defaults.mHintTime = slot ? kSlotHintTime : kObjectHintTime;
    defaults.mClickSound = kDefaultClickSound;
    defaults.mSnapItem = true;
    PickableDef def = defaults;
    // Without a scene or a definition name the plain defaults are returned: 32 by 32, the common
    // click sound and snapping on.
    if (scene != nullptr && defName != nullptr) {
        ObjectDef object;
        scene->GetObjectDef(defName, object, defaults);
        // Assigns the ObjectDef part as a whole and leaves the fields that PickableDef adds at
        // their defaults. The second read below fills in just three of those, so the object part
        // comes from the first read alone.
        static_cast<ObjectDef&>(def) = object;
        PickableDef pickable;
        scene->GetPickableDef(defName, pickable, defaults);
        def.mSnapItem = pickable.mSnapItem;
        def.mItemShiftX = pickable.mItemShiftX;
        def.mItemShiftY = pickable.mItemShiftY;
    }
    return def;
}

// Where the item is seen, which may differ from its logical position; the latter serves when there
// is no transform. UseCarriedItem aims with this point.
MivoVector2 DrawnAt(const Item& item)
{
    return item.GetTransform() ? item.GetTransform()->GetTranslationAbsolute() : item.GetPosition();
}

} // namespace

// ---------------------------------------------------------------- creation

std::shared_ptr<ActiveObject> TakeUseGamesBase::AddActiveObject(const char* parentPath, const char* name, int x, int y,
                                                                int width, int height, const std::string& description,
                                                                const ActiveObject::ClickHandler& clickHandler)
{
    if (mCurrentSubGame == nullptr)
        return nullptr;
    const std::shared_ptr<ActiveObject> object = ActiveObject::Create(name, parentPath, mCurrentSubGame->mScene);
    object->SetOwner(this);
    object->EnsureButton(false);
    object->SetPosition(static_cast<float>(x), static_cast<float>(y));
    object->SetClickHandler(clickHandler);
    object->SetDescription(description);
    // The position in this list matters: UseCarriedItem walks it from the back, so an object added
    // later gets the first try at a carried item.
    mCurrentSubGame->mObjects.push_back(object);
    mCurrentSubGame->mContainer->AddObject(object);
    // A clip with a position of its own overrides the x and y given by the caller.
    SnapToClip(object);
    object->SetSize(width, height, false);
    return object;
}

// The object is made at 0, 0 and relies on the clip under its name for its place. It gets no click
// handler here.
std::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObject(const char* parentPath, const char* name,
                                                                   const char* defName)
{
    const Scene* scene = mCurrentSubGame != nullptr ? mCurrentSubGame->mScene.get() : nullptr;
    const PickableDef def = ReadObjectDef(scene, defName, false);
    const std::shared_ptr<ActiveObject> object =
        AddActiveObject(parentPath, name, 0, 0, def.mWidth, def.mHeight, def.mHint, nullptr);
    if (!object)
        return nullptr;
    object->SetHoverText(def.mContext);
    object->SetHintTime(def.mHintTime);
    object->SetGlimmering(def.mGlimmering);
    object->SetClickSound(def.mClickSound);
    // Each image is replaced only if its id is known, so a definition naming a missing picture
    // does not blank the object.
    if (IsKnownImage(def.mHitImage))
        object->SetImage(def.mHitImage, false);
    if (const std::shared_ptr<ButtonEx> button = object->GetButton()) {
        if (IsKnownImage(def.mOverImage))
            button->mOverImageId = def.mOverImage;
        if (IsKnownImage(def.mOnImage))
            button->mDownImageId = def.mOnImage;
    }
    return object;
}

// Builds a slot from its definition, with the slot defaults. It is entered in the sub-game's
// slots, objects and container, because the use logic finds slots through the common object list.
std::shared_ptr<ItemSlot> TakeUseGamesBase::CreateObjectFromDef(
    const char* parentPath, const char* name, const char* defName, ItemCondition* accept, ItemCondition* correct,
    const std::function<void(ItemSlot&, std::shared_ptr<Item>&, bool)>& handler)
{
    if (mCurrentSubGame == nullptr)
        return nullptr;
    const PickableDef def = ReadObjectDef(mCurrentSubGame->mScene.get(), defName, true);
    const std::shared_ptr<ItemSlot> slot = ItemSlot::Create(name, parentPath, mCurrentSubGame->mScene);
    slot->SetOwner(this);
    slot->EnsureButton(false);
    slot->SetPosition(0.0f, 0.0f);
    SnapToClip(slot);
    // The slot takes ownership of both raw conditions through new shared pointers. The caller must
    // not delete them or pass the same pointer for another slot.
    if (accept != nullptr)
        slot->SetAcceptCondition(std::shared_ptr<ItemCondition>(accept));
    if (correct != nullptr)
        slot->SetCorrectCondition(std::shared_ptr<ItemCondition>(correct));
    if (!def.mHint.empty())
        slot->SetDescription(def.mHint);
    slot->SetOnCorrect(handler);
    mCurrentSubGame->mSlots.push_back(slot);
    mCurrentSubGame->mObjects.push_back(slot);
    mCurrentSubGame->mContainer->AddObject(slot);
    slot->SetSize(def.mWidth, def.mHeight, false);
    slot->SetHoverText(def.mContext);
    slot->SetHintTime(def.mHintTime);
    slot->SetDescription(def.mHint);
    slot->SetGlimmering(def.mGlimmering);
    slot->SetFollow(def.mSnapItem);
    slot->SetItemOffset(MivoVector2(def.mItemShiftX, def.mItemShiftY));
    if (IsKnownImage(def.mHitImage))
        slot->SetImage(def.mHitImage, false);
    return slot;
}

// Moves the object to where its clip stands in the scene. The object is made to render only when
// it was actually moved.
void TakeUseGamesBase::SnapToClip(const std::shared_ptr<BaseObject>& object)
{
    if (!object)
        return;
    const std::shared_ptr<ClipBase> clip = object->GetClip();
    if (!clip)
        return;
    const MivoVector2 at = clip->GetTranslationAbsolute();
    // A clip at exactly 0, 0 counts as having no position, and the object stays where it is. One
    // at 0, 120 does move it, since both coordinates must be zero to be ignored.
    if (at.x == 0.0f && at.y == 0.0f)
        return;
    object->SetPosition(at.x, at.y);
    object->SetRenderFlag(true);
}

std::shared_ptr<Item> TakeUseGamesBase::CreateItemFromDef(const sItemDescriptor& descriptor, const char* parentPath)
{
    if (mScene == nullptr || mCurrentSubGame == nullptr || descriptor.mName == nullptr)
        return nullptr;
    ItemDef def;
    // Name and type are set first because the same definition is passed as the defaults of the
    // read.
    def.mName = descriptor.mName;
    def.mType = descriptor.mType;
    // A missing "Glimmering" key gives false.
    mScene->GetItemDef(descriptor.mDef != nullptr ? descriptor.mDef : "", def, def);
    // All three images must be known before the item is created, so a bad definition leaves
    // nothing behind in the object table.
    if (!IsKnownImage(def.mTex) || !IsKnownImage(def.mIcon) || !IsKnownImage(def.mLay))
        return nullptr;
    const std::shared_ptr<Item> item =
        Item::Create(descriptor.mName, parentPath != nullptr ? parentPath : "_root", mCurrentSubGame->mScene,
                     def.mLay, def.mIcon, def.mTex, def.mPickSound, def.mDropSound);
    // A negative index means the item has no place in the object table, and taking it later goes
    // by that index.
    if (!item || item->GetIndex() < 0)
        return nullptr;
    item->SetType(descriptor.mType != nullptr ? descriptor.mType : "");
    item->SetHoverText(def.mContext);
    item->SetOwner(this);
    item->EnsureButton(false);
    item->ChangeState(Item::StateInScene);
    item->SetGlimmering(def.mGlimmering);
    item->SetDescription(def.mHint);
    item->SetGatherSound(def.mGatherSound);
    return item;
}

// Adds the item to the container but not to the sub-game's object list; PlaceObjectRecorded does
// the latter. The clip's position, if it has one, wins over x and y.
bool TakeUseGamesBase::PlaceObject(const std::shared_ptr<Item>& item, float x, float y, bool snapToClip)
{
    if (!item || mCurrentSubGame == nullptr)
        return false;
    item->MoveTo(x, y);
    if (snapToClip)
        SnapToClip(item);
    return mCurrentSubGame->mContainer->AddObject(item);
}

// Places the item and takes it up at once, so it goes through the whole pick-up: pick steps,
// hidden object lists and, with an active inventory, the score. The result speaks of the placing,
// not of whether the item reached the inventory.
bool TakeUseGamesBase::PlaceItem(std::shared_ptr<Item> item, int x, int y, bool snapToClip)
{
    if (!item || !PlaceObject(item, static_cast<float>(x), static_cast<float>(y), snapToClip))
        return false;
    TakeItem(item.get());
    // TakeItem may already have stored the item or given it to a list; only one still on the
    // cursor is sent on.
    if (mCarried) {
        mCarried->StartFloating();
        mInventory->PutItem(mCarried);
    }
    return true;
}

bool TakeUseGamesBase::PlaceItemByName(const sItemDescriptor& descriptor, int x, int y, bool snapToClip)
{
    return PlaceItem(CreateItem(descriptor), x, y, snapToClip);
}

// The out-parameter holds the created item even when placing it fails, so test the result and not
// the pointer.
bool TakeUseGamesBase::PlaceNewItem(const sItemDescriptor& descriptor, int x, int y, std::shared_ptr<Item>& out,
                                    bool snapToClip)
{
    out = CreateItem(descriptor);
    return out && PlaceItem(out, x, y, snapToClip);
}

// Puts the item straight into the inventory without TakeItem, so no pick step is counted and
// neither score nor combo changes.
bool TakeUseGamesBase::GiveItem(const sItemDescriptor& descriptor, std::shared_ptr<Item>& out)
{
    out = CreateItem(descriptor);
    return out && AddToInventory(out);
}

bool TakeUseGamesBase::AddToInventory(std::shared_ptr<Item> item)
{
    return mInventory && mInventory->StoreItem(item);
}

// Creates the item, then makes sure that its list exists and adds an entry to it. On the first
// call for a name the list is made, given a clip and started; a second call finds it and just adds
// the entry. Another name gets a list of its own, but mHiddenObjects keeps the first.
std::shared_ptr<Item> TakeUseGamesBase::AddHiddenItem(const sItemDescriptor& descriptor, const char* parentPath,
                                                      const char* listName, const std::string& typeName)
{
    const std::shared_ptr<Item> item = CreateItemFromDef(descriptor, parentPath);
    if (!item || !PlaceObjectAtOrigin(item, true))
        return nullptr;
    const std::string name = listName != nullptr ? listName : "";
    std::shared_ptr<HiddenObjectsList> made;
    if (!mHiddenObjectsCreated) {
        made = MakeHiddenObjectsList(name);
        mHiddenObjects = made;
        mHiddenObjectsCreated = true;
        mHiddenObjectsName = name;
    }
    // The scene's first list is made registered: it gets its clip and starts as a list made here would.
    std::shared_ptr<HiddenObjectsList> list = FindHiddenObjectsList(name);
    // A list that was found and not made just now is already set up; starting it again or
    // replacing its clip's content must be avoided.
    if (!list || list == made) {
        list = made ? made : MakeHiddenObjectsList(name);
        if (list) {
            // A clip of the list's name already under the root is reused, and a new one is added
            // only when there is none.
            std::shared_ptr<ClipBase> clip = mScene != nullptr ? mScene->GetClip("_root." + name) : nullptr;
            if (!clip && mScene != nullptr)
                clip = mScene->AddClone("_root", Clip::Create(name, nullptr));
            if (clip) {
                clip->SetContentPtr(list);
                clip->SetTranslationXY(400.0f, 600.0f);
            }
            list->Start();
        }
    }
    if (list)
        list->AddHiddenObject(typeName, typeName);
    return item;
}

std::shared_ptr<HiddenObjectsList> TakeUseGamesBase::MakeHiddenObjectsList(const std::string& name)
{
    if (std::shared_ptr<HiddenObjectsList> list = HiddenObjectsList::Create(GetSelfPtr(), name))
        return list;
    // A scene not yet shared (no screen holds it) still keeps its list's entries; the list plays no sounds.
    auto list = std::make_shared<HiddenObjectsList>(name);
    // Registered by hand, so that FindHiddenObjectsList can find it for the next item of the same
    // list.
    AddHiddenObjectsList(list);
    return list;
}

void TakeUseGamesBase::SetHiddenObjectsCreated(bool created)
{
    mHiddenObjectsCreated = created;
    // Dropping the pointer with the flag lets the next hidden item make a first list again.
    if (!created)
        mHiddenObjects.reset();
}

// ---------------------------------------------------------------- the scene loader's owner

std::shared_ptr<ISceneItem> TakeUseGamesBase::CreateItemFromDef(const char* name, const char* type, const char* def,
                                                                const std::string& parentPath)
{
    return CreateItemFromDef(sItemDescriptor{name, type, def}, parentPath.c_str());
}

// The loader's way to a hidden item: the definition is already read, so only the image checks and
// the setup of CreateItemFromDef are repeated. The item is also recorded among the sub-game's
// objects, which AddHiddenItem does not do itself.
void TakeUseGamesBase::AddHiddenObject(const ItemDef& def, const std::string& parentPath, const std::string& listName,
                                       const std::string& inventoryNameId)
{
    if (mCurrentSubGame == nullptr || def.mName == nullptr || !IsKnownImage(def.mLay) || !IsKnownImage(def.mIcon) ||
        !IsKnownImage(def.mTex))
        return;
    const std::shared_ptr<Item> item = Item::Create(def.mName, parentPath.c_str(), mCurrentSubGame->mScene, def.mLay,
                                                    def.mIcon, def.mTex, def.mPickSound, def.mDropSound);
    if (!item || item->GetIndex() < 0)
        return;
    item->SetType(def.mType != nullptr ? def.mType : "");
    item->SetOwner(this);
    item->EnsureButton(false);
    item->ChangeState(Item::StateInScene);
    item->SetGlimmering(def.mGlimmering);
    item->SetDescription(def.mHint);
    item->SetGatherSound(def.mGatherSound);
    PlaceObjectRecorded(item, true);
    std::shared_ptr<HiddenObjectsList> list = FindHiddenObjectsList(listName);
    if (!list) {
        list = MakeHiddenObjectsList(listName);
        // Just the first list becomes mHiddenObjects; later ones are reached by name.
        if (list && !mHiddenObjectsCreated) {
            mHiddenObjects = list;
            mHiddenObjectsCreated = true;
            mHiddenObjectsName = listName;
        }
    }
    // The entry shows the inventory name's text and counts the item's type.
    if (list)
        list->AddHiddenObject(inventoryNameId.empty() ? item->GetType() : inventoryNameId, item->GetType());
}

void TakeUseGamesBase::PlaceObjectRecorded(const std::shared_ptr<ISceneItem>& object, bool recorded)
{
    // The loader hands over a general scene item; anything that is not an Item is ignored.
    const std::shared_ptr<Item> item = std::dynamic_pointer_cast<Item>(object);
    if (!item || mCurrentSubGame == nullptr)
        return;
    PlaceObject(item, 0.0f, 0.0f, true);
    if (recorded)
        mCurrentSubGame->mObjects.push_back(item);
}

// ---------------------------------------------------------------- taking, using, putting back

void TakeUseGamesBase::KeepOnCursor(Item& item)
{
    // This state is also what UseCarriedItem checks later to tell an item that was used up from
    // one put into a slot.
    item.ChangeState(Item::StateCarried);
    item.BringButtonToFront();
    item.SetNoHoverHint(true);
}

bool TakeUseGamesBase::TakeItemById(int id)
{
    // Button ids are table indexes shifted by a fixed base, so subtracting the base gives the
    // object's index.
    BaseObject* object = BaseObject::GetByIndex(id - BaseObject::kButtonIdBase);
    if (dynamic_cast<Item*>(object) == nullptr)
        return false;
    return TakeItem(object);
}

// Takes an item onto the cursor from one of two places. From a container it is simply lifted out,
// with no pick step or score. From the scene it counts as a pick-up, may be claimed by a hidden
// object list, and otherwise flies to the inventory or stays on the cursor.
bool TakeUseGamesBase::TakeItem(BaseObject* p)
{
    Item* item = dynamic_cast<Item*>(p);
    if (mCurrentSubGame == nullptr || item == nullptr || !item->IsPickable())
        return false;
    // With an item in hand and the inventory inactive there is nowhere to put the old one, so the
    // new one is refused.
    if (mCarried && mInventory && !mInventory->IsActive())
        return false;
    // The cursor carries one item at a time, so the previous one is sent back before mCarried is
    // overwritten.
    DropCarriedItem();
    if (const std::shared_ptr<ItemContainer> container = item->GetContainer()) {
        mCarried = container->TakeItem(item->GetIndex());
        if (!mCarried)
            return false;
        mCarried->BringButtonToFront();
        mCarried->SetNoHoverHint(true);
        OnItemTaken(true, false);
        return true;
    }
    const std::shared_ptr<BaseObject> taken = mCurrentSubGame->mContainer->TakeObject(item->GetIndex());
    mCarried = std::dynamic_pointer_cast<Item>(taken);
    // The object has already left the container by now; one that is not an Item is put back so
    // that it is not lost.
    if (!mCarried) {
        if (taken)
            mCurrentSubGame->mContainer->AddObject(taken);
        return false;
    }
    // The item may leave the cursor below; the pick-up works on it throughout.
    const std::shared_ptr<Item> picked = mCarried;
    if (AreGameEventsHeard())
        NoteGameEvent("take", picked->GetName());
    NotifyHintsPicked(mCarried);
    picked->SetFrontParticle("PARTICLE_COMMON_ITEM_PICK_UP");
    // Offers the item to the hidden object lists. One that claims it can empty mCarried, and then
    // the score and the inventory below are skipped.
    OnItemTaken(false, true);
    if (mCarried) {
        if (mInventory && mInventory->IsActive()) {
            AddScore(GetActionPoints());
            mIdleTime = kIdleAfterAction;
            ++mCombo;
            mCarried->StartFloating();
            mCarried->PlayGatherSound();
            // A second pointer, so that the item can be put back in hand if the inventory does not
            // accept it.
            const std::shared_ptr<Item> flying = mCarried;
            if (mInventory->PutItem(mCarried)) {
                mCarried.reset();
                return true;
            }
            mCarried = flying;
            // The inventory had no room for it, so the item stays on the cursor. The score and
            // combo for finding it are kept.
            KeepOnCursor(*mCarried);
        } else {
            KeepOnCursor(*mCarried);
        }
    }
    return true;
}

// Offers the carried item to the objects under it, the last added first, until one handles it. If
// none does, the item goes back to the inventory when pressed over it or over nothing, and stays
// in hand with a message when the player aimed at something. The result is true when the press was
// dealt with, refusals included.
bool TakeUseGamesBase::UseCarriedItem()
{
    if (!mCarried || mCurrentSubGame == nullptr || !mItemActionsEnabled)
        return false;
    ClearGears();
    mCarried->SetShowGlow(false);
    mCarried->SetNoHoverHint(false);
    // Name, point and pointer are taken before the walk, because a handler may empty mCarried.
    const std::string itemName = mCarried->GetName();
    const MivoVector2 p = DrawnAt(*mCarried);
    const std::shared_ptr<Item> used = mCarried;
    const std::shared_ptr<GameStatsCollector> stats = GetCurrentProfile() ? CurrentStatsCollector() : nullptr;

    // A snapshot: handlers may add or remove objects, or switch the sub-scene, during the walk.
    const std::vector<std::shared_ptr<BaseObject>> objects = mCurrentSubGame->mObjects;
    bool hitAny = false;
    // A shown object that waits for its step (the notch before the lever sits in it) takes no item, but the player
    // aimed at it: the item is not put back as if pressed on nothing.
    bool hitWaiting = false;
    bool handled = false;
    for (auto it = objects.rbegin(); it != objects.rend() && mCarried; ++it) {
        BaseObject* o = it->get();
        // The carried item lies under its own point.
        if (o == nullptr || o == mCarried.get())
            continue;
        if (!o->ContainsPoint(p.x, p.y)) {
            hitWaiting = hitWaiting || (o->IsShown() && !o->IsActive() && o->CoversPoint(p.x, p.y));
            // Inside the outline that names a thing (the water framed round its picture) the player aimed at it
            // as much as on its words: not a press on nothing.
            hitWaiting = hitWaiting || (o->IsShown() && o->EnclosesPoint(p.x, p.y));
            continue;
        }
        hitAny = true;
        // Only active objects (item slots among them) are asked to use an item.
        auto* active = dynamic_cast<ActiveObject*>(o);
        if (active == nullptr)
            continue;
        const std::shared_ptr<BaseObject> keep = *it;
        const eUseResult r = active->UseItem(mCarried);
        // The object has no interest in this item, so the try is reported as failed and the
        // objects beneath it get their turn.
        if (r == UseNotHandled) {
            if (stats)
                stats->ReportItemAction(false);
            continue;
        }
        handled = true;
        if (AreGameEventsHeard())
            NoteGameEvent("use", itemName + " on " + o->GetName() + (r == UseDone ? "" : " refused"));
        // The object's click callback runs whether the item was accepted or refused, since the
        // object was pressed in both cases.
        if (const std::shared_ptr<ButtonEx> button = o->GetButton()) {
            if (button->mClickCallback)
                button->mClickCallback(button.get());
        }
        // UseItem may have consumed the item, so it is called only if still in hand.
        if (mCarried && r == UseDone)
            mCarried->CallOnUsed();
        NotifyHintsUsed(itemName.c_str(), *o);
        if (stats)
            stats->ReportItemAction(r == UseDone);
        // A success scores and raises the combo, while a refusal resets it: two successes and a
        // refusal take it from 2 to 0. The idle time is restarted by success alone.
        if (r == UseDone) {
            AddScore(GetActionPoints());
            mIdleTime = kIdleAfterAction;
            ++mCombo;
        } else {
            mCombo = 0;
        }
        OnItemActionDone(true, false);
        // One press is handled by one object; those further down are not asked.
        break;
    }
    if (!mCarried) {
        // The handler used the item up (one put into a slot has changed its state): it leaves the scene, or it would
        // stay drawn where it was used, over what the use brought out, and keep its hidden button there.
        if (used && used->GetState() == Item::StateCarried)
            ForgetUsedItem(used);
        return true;
    }
    // The item was handled but not consumed, so it stays on the cursor, in front of whatever the
    // handler brought up.
    if (handled) {
        mCarried->BringButtonToFront();
        return true;
    }
    // Checked after the objects, so an object that handles the item at the same point comes before
    // the inventory.
    if (mInventory && mInventory->IsActive() && mInventory->IsPointOver(p)) {
        DropCarriedItem();
        OnItemActionDone(false, true);
        return true;
    }
    if (!hitAny && !hitWaiting) {
        // A press on nothing puts the item back, as the right button does: left on the pointer it would take every
        // later press for another try, and the player could click nothing else without being told why.
        if (!DropCarriedItem() || mCarried)
            return false;
        OnItemActionDone(false, true);
        return true;
    }
    if (mScene != nullptr) {
        std::string text;
        // The message is shown only if the scene defines this text; the item stays in hand either
        // way.
        if (mScene->GetStringVar("DefaultCantUse", text, std::string()))
            ShowMessage(text, kMessageFade, nullptr);
    }
    OnItemActionDone(false, false);
    return true;
}

// Sends the item towards the inventory. True means that the drop was tried, not that the item left
// the cursor, so a caller that needs to know tests mCarried afterwards, as UseCarriedItem does.
bool TakeUseGamesBase::DropCarriedItem()
{
    if (!mCarried || mCurrentSubGame == nullptr || !mItemActionsEnabled)
        return false;
    mCarried->SetShowGlow(false);
    mCarried->SetNoHoverHint(false);
    mCarried->StartFloating();
    if (mInventory)
        mInventory->PutItem(mCarried);
    ClearGears();
    return true;
}

// Opens and unlocks the inventory just for the drop, so that an item can return while the
// inventory is closed to the player. Both states are restored afterwards, so no early return may
// be added in between.
void TakeUseGamesBase::ReturnCarriedItem()
{
    if (!mInventory)
        return;
    const bool active = mInventory->IsActive();
    const bool locked = mInventory->IsLocked();
    mInventory->mSetActive(true);
    mInventory->SetLocked(false);
    DropCarriedItem();
    mInventory->mSetActive(active);
    mInventory->SetLocked(locked);
}

// The use may switch the inventory on or off through its handlers; the state from before the call
// is put back.
void TakeUseGamesBase::RetryUse()
{
    if (!mInventory)
        return;
    const bool active = mInventory->IsActive();
    UseCarriedItem();
    mInventory->mSetActive(active);
}

// Removes the item from the sub-game's objects before detaching its clip and releasing its button.
// The list may have held a strong pointer, so the caller must keep its own for the duration of the
// call.
void TakeUseGamesBase::ForgetUsedItem(const std::shared_ptr<Item>& item)
{
    if (mCurrentSubGame != nullptr) {
        std::vector<std::shared_ptr<BaseObject>>& objects = mCurrentSubGame->mObjects;
        objects.erase(std::remove(objects.begin(), objects.end(), item), objects.end());
    }
    item->DetachFromClip();
    item->ReleaseButton();
}

void TakeUseGamesBase::ClearGears()
{
    if (mScene == nullptr)
        return;
    // Only the children are removed, so the clip itself stays for later use.
    if (const std::shared_ptr<ClipBase> gears = mScene->GetClip("_root.Gears"))
        gears->RemoveAllChildren();
}

// Shows a message if the item matches by name, or by type when asked. True tells the caller that
// it matched, even if the text variable is missing and the message is empty. The item itself is
// not changed.
bool TakeUseGamesBase::WarnIfItem(std::shared_ptr<Item>& item, const char* name, const char* textVar, bool byType)
{
    if (!item || name == nullptr)
        return false;
    if ((byType ? item->GetType() : item->GetName()) != name)
        return false;
    const std::string text = mScene != nullptr && textVar != nullptr ? mScene->GetString(textVar, "") : std::string();
    ShowMessage(text, kMessageFade, nullptr);
    return true;
}

void TakeUseGamesBase::OnItemPicked()
{
    if (!mCarried)
        return;
    // By index, reading the size each time: a list that takes the item may register or drop lists.
    for (size_t i = 0; i < mHiddenObjectsLists.size() && mCarried; ++i)
        if (const std::shared_ptr<HiddenObjectsList> list = mHiddenObjectsLists[i].lock())
            if (list->TryPickItem(mCarried))
                break;
}

// TakeItem passes true, false for an item lifted from a container and false, true for one picked
// up in the scene. Here both lead to the hidden object lists.
void TakeUseGamesBase::OnItemTaken(bool, bool)
{
    OnItemPicked();
}

// Does nothing here. UseCarriedItem passes true, false when an object handled the item, accepted
// or refused; false, true when it was put back; and false, false when nothing under it could use
// it.
void TakeUseGamesBase::OnItemActionDone(bool, bool) {}

} // namespace Mivo
