// TTestLocation: a small take-and-use location of two sub-scenes (a room with a door, a chest, a lock and a
// passage to a hall with a bell, a minigame pointer over the chest and an arrow over the way to the hall) built
// from generated scene files, for the tests that play on a location.
#pragma once

#include "game/core/HOSubgame.h"
#include "game/core/TakeUseGamesBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class TTestLocation : public TakeUseGamesBase {
public:
    static constexpr const char* kRoomFile = "properties/SceneTestRoom.xml";
    static constexpr const char* kHallFile = "properties/SceneTestHall.xml";
    static constexpr const char* kManifest = "properties/test/SceneTestLocation_res.xml";
    static constexpr const char* kGroup = "SceneTestLocation";
    // The hidden-object search reached from the hall.
    static constexpr const char* kHOFile = "properties/SceneTestHO.xml";
    static constexpr const char* kHOManifest = "properties/test/SceneTestHO_res.xml";
    static constexpr const char* kHOGroup = "SceneTestHO";

    explicit TTestLocation(MivoAppBase* app);
    // A location save's surrogate.
    TTestLocation();
    ~TTestLocation() override;

    std::string GetClassName() const override { return "TTestLocation"; }
    // The scene initialisation runs as the next delayed step.
    void StartSceneInit() override;
    void mReset() override;
    // Leaves the screen stack after the leave delay.
    void CloseScene() override;
    // The current sub-scene under the particles and the overlay.
    void Draw(Graphics* g) override;
    // The current sub-scene's animations and the inventory's flights; no in-game menu drives them here.
    void UpdateF(float dt) override;
    // The carried item back, then the location save.
    void SaveState() override;
    // Counted, so the tests see a rejected save.
    void OnLocationLoadFailed() override { ++mLoadFailures; }
    // The location's own fields: whether the door was opened.
    void SaveTakeUseState(boost::archive::binary_oarchive& ar) override;
    // Reads them and finds the location's objects again in the loaded sub-scenes.
    void LoadTakeUseState(boost::archive::binary_iarchive& ar) override;

    // Loads both scene files, creates the objects and the hint steps, shows the room and asks for the state.
    void InitScene();

    // Handlers, registered by name.
    eUseResult mDoorUse(ActiveObject& door, std::shared_ptr<Item>& item);
    eUseResult mChestUse(ActiveObject& chest, std::shared_ptr<Item>& item);
    void mToHallClick(ActiveObject& object);
    void mToRoomClick(ActiveObject& object);
    void mBellClick(ActiveObject& object);
    void mChestClick(ActiveObject& object);
    void mToHOClick(ActiveObject& object);
    // The search's completion: back to the hall.
    void mHoCompleted();

    // The search takes picked items first.
    void OnItemPicked() override;

    sSubGame& Room() { return mRoom; }
    sSubGame& Hall() { return mHall; }
    std::shared_ptr<ActiveObject> GetDoor() const { return mDoor; }
    std::shared_ptr<ActiveObject> GetChest() const { return mChest; }
    std::shared_ptr<ActiveObject> GetToHall() const { return mToHall; }
    std::shared_ptr<ActiveObject> GetBell() const { return mBell; }
    std::shared_ptr<ItemSlot> GetLock() const { return mLock; }
    // Names of the objects whose use handler was asked, in order.
    const std::vector<std::string>& GetAskedObjects() const { return mAsked; }
    int GetBellClicks() const { return mBellClicks; }
    // Both start hidden.
    std::shared_ptr<MinigamePointer> GetChestPointer() const { return mChestPointer; }
    std::shared_ptr<ChangeLocationPtr> GetHallArrow() const { return mHallArrow; }
    int GetChestClicks() const { return mChestClicks; }
    HOSubgame& HO() { return mHO; }
    std::shared_ptr<ActiveObject> GetToHO() const { return mToHO; }
    int GetHoCompletions() const { return mHoCompletions; }
    bool IsDoorOpened() const { return mDoorOpened; }
    int GetLoadFailures() const { return mLoadFailures; }

protected:
    // The class has no export key: the saves' archives learn it from here.
    void RegisterSavedClass(boost::archive::binary_oarchive& ar) override;
    void RegisterSavedClass(boost::archive::binary_iarchive& ar) override;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    sSubGame mRoom;
    sSubGame mHall;
    std::shared_ptr<ActiveObject> mDoor;
    std::shared_ptr<ActiveObject> mChest;
    std::shared_ptr<ActiveObject> mToHall;
    std::shared_ptr<ActiveObject> mToRoom;
    std::shared_ptr<ActiveObject> mBell;
    std::shared_ptr<ItemSlot> mLock;
    std::vector<std::string> mAsked;
    int mBellClicks;
    std::shared_ptr<MinigamePointer> mChestPointer;
    std::shared_ptr<ChangeLocationPtr> mHallArrow;
    int mChestClicks = 0;
    HOSubgame mHO;
    std::shared_ptr<ActiveObject> mToHO;
    int mHoCompletions = 0;
    bool mDoorOpened;
    int mLoadFailures = 0;
};

} // namespace Mivo
