// TTestLocation: its scene files, objects, handlers and hint steps.
#include "support/TTestLocation.h"

#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "graphics/GuiGraphics.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

namespace Mivo {

TTestLocation::TTestLocation(MivoAppBase* app) : TakeUseGamesBase(app), mBellClicks(0), mDoorOpened(false)
{
    RegisterSubGames(&mRoom, &mHall, &mHO.GetSubGame());
}

// mBellClicks and mDoorOpened have no initialiser in the class, so both constructors must set
// them.
TTestLocation::TTestLocation() : mBellClicks(0), mDoorOpened(false)
{
    RegisterSubGames(&mRoom, &mHall, &mHO.GetSubGame());
}

TTestLocation::~TTestLocation()
{
    // The objects go before the sub-scenes that hold their scenes.
    mDoor.reset();
    // Left to the members' own order, mHO would be destroyed before the objects declared ahead of
    // it; the explicit resets empty them while all three sub-scenes still exist.
    mChest.reset();
    mToHall.reset();
    mToRoom.reset();
    mBell.reset();
    mLock.reset();
    mChestPointer.reset();
    mHallArrow.reset();
    mToHO.reset();
}

void TTestLocation::StartSceneInit()
{
    // The lambda holds a bare this, so the queued step does not keep the location alive.
    AddCommand(nsFunctionInfo::Transient([this] { InitScene(); }), 0.0f);
}

void TTestLocation::CloseScene()
{
    AddCommand(nsFunctionInfo::Transient([this] { LeaveScreen(); }), GetLeaveDelay());
}

void TTestLocation::Draw(Graphics* g)
{
    TakeUseGamesBase::Draw(g);
    // With no current sub-scene, or one without a scene, the frame draws just the base and the
    // overlay.
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene)
        mCurrentSubGame->mScene->Draw(g);
    DrawOverlay(GuiGraphics::GetInstance(g));
}

void TTestLocation::UpdateF(float dt)
{
    TakeUseGamesBase::UpdateF(dt);
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene)
        mCurrentSubGame->mScene->Update(dt);
    if (mInventory)
        mInventory->LayoutItems(dt);
    mHO.UpdateCursor();
}

// Runs first in InitScene, so the location can be built again from nothing. The asked names and
// the door flag start afresh, but the counters of clicks, completed searches and failed loads run
// on across resets.
void TTestLocation::mReset()
{
    mRoom.Reset();
    mHall.Reset();
    mDoor.reset();
    mChest.reset();
    mToHall.reset();
    mToRoom.reset();
    mBell.reset();
    mLock.reset();
    mChestPointer.reset();
    mHallArrow.reset();
    mAsked.clear();
    mToHO.reset();
    mHO.Reset();
    mDoorOpened = false;
    TakeUseGamesBase::mReset();
}

void TTestLocation::SaveState()
{
    TakeUseGamesBase::SaveState();
    SaveLocationState();
}

void TTestLocation::SaveTakeUseState(boost::archive::binary_oarchive& ar)
{
    // LoadTakeUseState must read in this same order: a binary archive holds no field names, so a
    // swapped or added value on one side shifts everything after it.
    ar << mDoorOpened;
    mHO.Save(ar);
    // After the sub-scenes and commands: the pointers share their clips, objects and slide.
    ar << mChestPointer << mHallArrow;
}

void TTestLocation::LoadTakeUseState(boost::archive::binary_iarchive& ar)
{
    ar >> mDoorOpened;
    mHO.Load(ar);
    ar >> mChestPointer >> mHallArrow;
    // Gives the first object of that name, skipping empty entries, or null. The cast of a null
    // stays null, so an object absent from the save leaves its field empty.
    const auto find = [](const sSubGame& s, const std::string& name) -> std::shared_ptr<BaseObject> {
        for (const std::shared_ptr<BaseObject>& object : s.mObjects)
            if (object && object->GetName() == name)
                return object;
        return nullptr;
    };
    // The object fields are not written themselves; they are found by the names InitScene created
    // them with, each in the sub-scene that was current then. Renaming an object or moving it
    // means changing both places.
    mDoor = std::dynamic_pointer_cast<ActiveObject>(find(mRoom, "Door"));
    mChest = std::dynamic_pointer_cast<ActiveObject>(find(mRoom, "Chest"));
    mToHall = std::dynamic_pointer_cast<ActiveObject>(find(mRoom, "ToHall"));
    mBell = std::dynamic_pointer_cast<ActiveObject>(find(mHall, "Bell"));
    mToRoom = std::dynamic_pointer_cast<ActiveObject>(find(mHall, "ToRoom"));
    mToHO = std::dynamic_pointer_cast<ActiveObject>(find(mHall, "ToHO"));
    // Emptied first so that a slot from before the load cannot linger when no "Lock" is found.
    mLock.reset();
    for (const std::shared_ptr<ItemSlot>& slot : mRoom.mSlots)
        if (slot && slot->GetName() == "Lock")
            mLock = slot;
}

void TTestLocation::RegisterSavedClass(boost::archive::binary_oarchive& ar)
{
    // Boost must know a derived class that is saved through a base pointer. The saving and loading
    // overloads have to register the same classes in the same order, since the archive identifies
    // them by number.
    ar.register_type<TTestLocation>();
}

void TTestLocation::RegisterSavedClass(boost::archive::binary_iarchive& ar)
{
    ar.register_type<TTestLocation>();
}

// Passes on just the base part; the fields of this class travel through SaveTakeUseState and
// LoadTakeUseState.
template <class Archive>
void TTestLocation::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
}

// The template's body is in this source alone, so both archive versions are instantiated here for
// other sources to link with.
template void TTestLocation::serialize(boost::archive::binary_oarchive&, const unsigned int);
template void TTestLocation::serialize(boost::archive::binary_iarchive&, const unsigned int);

// Builds the location in dependent steps: reset, load both scene files, create each sub-scene's
// objects while it is current, then add hints, place the inventory, show the room and request the
// load and save.
void TTestLocation::InitScene()
{
    mReset();
    using std::placeholders::_1;
    using std::placeholders::_2;
    for (sSubGame* s : {&mRoom, &mHall}) {
        s->mScene->SetOwner(this);
        // Items of a scene file land in the sub-scene being loaded.
        SetCurrentSubGame(s);
        s->mScene->Load(s == &mRoom ? kRoomFile : kHallFile);
    }

    // CreateActiveObject takes no sub-scene, so the current one decides where an object goes: the
    // calls up to the next SetCurrentSubGame fill the room, the later ones the hall.
    SetCurrentSubGame(&mRoom);
    mDoor = CreateActiveObject("_root", "Door", "DoorDef");
    if (mDoor)
        mDoor->SetUseHandler(nsFunctionInfo::Bind(&TTestLocation::mDoorUse, this, _1, _2));
    mChest = CreateActiveObject("_root", "Chest", "ChestDef");
    if (mChest)
        mChest->SetUseHandler(nsFunctionInfo::Bind(&TTestLocation::mChestUse, this, _1, _2));
    mToHall = CreateActiveObject("_root", "ToHall", "ArrowDef");
    if (mToHall)
        mToHall->SetClickHandler(nsFunctionInfo::Bind(&TTestLocation::mToHallClick, this, _1));
    mLock = CreateObjectFromDef("_root", "Lock", "LockDef", new ItemNameCondition("Gem"), nullptr, nullptr);
    if (mChest)
        mChest->SetClickHandler(nsFunctionInfo::Bind(&TTestLocation::mChestClick, this, _1));
    // The pointer and the arrow are given mChest and mToHall, so those must be created before
    // them.
    mChestPointer = AddMinigamePointer("PtrChest", mChest, false);
    mHallArrow = AddChangeLocationPtr("ArrowToHall", "Arrow", "SND_COMMON_LOCATION_PTR", mToHall, false);

    SetCurrentSubGame(&mHall);
    mBell = CreateActiveObject("_root", "Bell", "BellDef");
    if (mBell)
        mBell->SetClickHandler(nsFunctionInfo::Bind(&TTestLocation::mBellClick, this, _1));
    mToRoom = CreateActiveObject("_root", "ToRoom", "ArrowDef");
    if (mToRoom)
        mToRoom->SetClickHandler(nsFunctionInfo::Bind(&TTestLocation::mToRoomClick, this, _1));

    mToHO = CreateActiveObject("_root", "ToHO", "ArrowDef");
    if (mToHO)
        mToHO->SetClickHandler(nsFunctionInfo::Bind(&TTestLocation::mToHOClick, this, _1));
    mHO.LoadElements(kHOFile, GetSelfPtr());
    mHO.SetOnFinished(nsFunctionInfo::Bind(&TTestLocation::mHoCompleted, this));

    // The hints form a chain by number: 10 picks the key, 20 uses it on the door and requires 10,
    // 30 clicks the bell and requires 20. The location hint names "ToHall" as the way from room to
    // hall.
    AddPickHint(10, &mRoom, "Key", 1);
    AddUseHint(20, &mRoom, "Key", "Door", 1, RequiredHint::Create(10));
    AddClickHint(30, &mHall, "Bell", 1, RequiredHint::Create(20));
    AddLocationHint(&mRoom, "ToHall", &mHall);

    // The inventory strip lies in the room's clip "Inventory".
    mRoom.mScene->SetContent("_root.Inventory", mInventory);
    if (const std::shared_ptr<ClipBase> strip = mRoom.mScene->GetClip("_root.Inventory"))
        mInventory->SetPosition(strip->GetTranslationAbsolute());

    // Creating the hall's objects left the hall current, so the room has to be chosen again.
    SwitchSubGame(&mRoom);
    RequestLoad();
    RequestSave();
    BeginScene();
}

// A key opens the door and is used up. Without an item the answer is UseNotHandled; with another
// one it is UseWrongItem if WarnIfItem answers true for "Gem", else UseNotHandled.
eUseResult TTestLocation::mDoorUse(ActiveObject& door, std::shared_ptr<Item>& item)
{
    mAsked.push_back(door.GetName());
    if (!item)
        return UseNotHandled;
    if (item->GetName() == "Key") {
        // The key stays in the lock.
        mDoorOpened = true;
        // Deactivate before the resets: item is a reference to the caller's pointer and is null
        // afterwards.
        item->mSetActive(false);
        item.reset();
        mCarried.reset();
        return UseDone;
    }
    return WarnIfItem(item, "Gem", "GemDoorWarning", false) ? UseWrongItem : UseNotHandled;
}

// Accepts anything of type "Coin" and the item named "Key", but unlike mDoorUse leaves the item
// with the caller and changes no state beyond the asked names.
eUseResult TTestLocation::mChestUse(ActiveObject& chest, std::shared_ptr<Item>& item)
{
    mAsked.push_back(chest.GetName());
    if (item && (item->GetType() == "Coin" || item->GetName() == "Key"))
        return UseDone;
    return UseNotHandled;
}

void TTestLocation::mToHallClick(ActiveObject&)
{
    SwitchSubGame(&mHall);
}

void TTestLocation::mToRoomClick(ActiveObject&)
{
    SwitchSubGame(&mRoom);
}

void TTestLocation::mBellClick(ActiveObject&)
{
    ++mBellClicks;
}

void TTestLocation::mChestClick(ActiveObject&)
{
    ++mChestClicks;
}

void TTestLocation::mToHOClick(ActiveObject&)
{
    SwitchSubGame(&mHO.GetSubGame());
    // mCurrentSubGame is read after the switch, so Start is given the sub-scene that is current by
    // then; mHoCompleted keeps the same order on the way back.
    mHO.Start(mCurrentSubGame);
}

void TTestLocation::mHoCompleted()
{
    ++mHoCompletions;
    SwitchSubGame(&mHall);
    mHO.Start(mCurrentSubGame);
    // A finished search leaves the inventory to the location: it returns with the normal layout.
    if (mMenu)
        mMenu->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
    else if (mInventory)
        mInventory->mSetActive(true);
}

void TTestLocation::OnItemPicked()
{
    mHO.Activate();
    TakeUseGamesBase::OnItemPicked();
}

// Each member bound with nsFunctionInfo::Bind in InitScene has its line here; a new handler needs
// one too.
MIVO_REGISTER_HANDLER(TTestLocation, mDoorUse);
MIVO_REGISTER_HANDLER(TTestLocation, mChestUse);
MIVO_REGISTER_HANDLER(TTestLocation, mToHallClick);
MIVO_REGISTER_HANDLER(TTestLocation, mToRoomClick);
MIVO_REGISTER_HANDLER(TTestLocation, mBellClick);
MIVO_REGISTER_HANDLER(TTestLocation, mChestClick);
MIVO_REGISTER_HANDLER(TTestLocation, mToHOClick);
MIVO_REGISTER_HANDLER(TTestLocation, mHoCompleted);

} // namespace Mivo
