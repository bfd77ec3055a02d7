// TLocationK: the hall K1 with its four postuments, gate and two secret doors, and the altar rooms K2 and K3
// behind them. Figures end the lightning and free the essences; the doors' minigames open the way; cutscene 8
// shows the kidnappers; the wheels in K3 turn the stone heads, and the fire essence on K2's altar then brings
// the bridge down and hands over to L.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationKRows.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ChangeLocationPtr;
class ItemSlot;
class MinigamePointer;
class TMinigameWheels2D;

class TLocationK : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationK";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);

    static constexpr const auto& kFigures = KRows::kFigureItems;
    static constexpr const auto& kEssences = KRows::kEssenceItems;
    static constexpr const char* kElements[4] = {"Fire", "Water", "Air", "Earth"};
    static constexpr const char* kEssenceParticles[4] = {"PARTICLE_MK_ESSENCE_FIRE", "PARTICLE_MK_ESSENCE_WATER",
                                                         "PARTICLE_MK_ESSENCE_AIR", "PARTICLE_MK_ESSENCE_EARTH"};
    // Each postument's own figure, by postument.
    // "Postument" (a pedestal), here and in the handlers: the scene files and saves name them so.
    static constexpr const char* kPostumentFigures[4] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};
    // Door slides, pixels per second.
    static constexpr float kDoorSpeed[2] = {-0.85f * 16.0f, 1.2f * 16.0f};
    static constexpr float kDoorSeconds = 3.0f;

    // Without an application, a location save's surrogate.
    explicit TLocationK(MivoAppBase* app = nullptr);
    ~TLocationK() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;

    // K's own switch between its sub-scenes: the lava hum, cutscene 8 on the first arrival behind a door, the
    // altar pointer's reminder in K3.
    void ChangeSubGame(sSubGame* target);
    // "TLocationK", or "TLocationK_2" once cutscene 8 has been seen.
    void SelectLocationPlaylist();

    // ---- handlers, registered by name

    void mGoToK1();
    void mGoToK2();
    void mGoToK3();
    void mGotoK1(ActiveObject& object);
    void mGotoK2(ActiveObject& object);
    void mGotoK3(ActiveObject& object);
    // "Cutscen": saves name this handler so.
    void mK2K3CutscenFinished();
    void mShowLavaBlow(float delay);
    void mMoveKidnapperHand(float delay);
    void mK1GateClick(ActiveObject& object);
    void mK1DoorClick(ActiveObject& object);
    void mK1PaintingClick(ActiveObject& object);
    void mK1OnFigureOK(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    void mK1OnAnyFigure(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    void mK1PostumentClick(ActiveObject& object);
    eUseResult mK1GateUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK1Pylon1Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK1Pylon2Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK1PedestalUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK1DecoUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK1OrnamentsUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK1PaintingsUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mK1DisableLightning();
    void mK1EndLightning();
    void mK1StartDoorMinigame(int slot);
    void mK1DoorMinigameWin(int slot);
    eUseResult mK1DestroyPylons();
    void mK23HeadDecoClick(ActiveObject& object);
    void mK23TargetClick(ActiveObject& object);
    void mK23GateClick(ActiveObject& object);
    eUseResult mK23HeadDecoUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK23BigHeadUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK23TargetUse(ActiveObject& object, std::shared_ptr<Item>& item);
    // "mm": saves name this handler so.
    void mmK2AltarClick(ActiveObject& object);
    eUseResult mK2AltarUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mK2Altar(std::shared_ptr<Item>& item);
    void mK2FinishScene();
    void mK2ClearEssence(int element);
    void mK2ClearEssences();
    void mK2LaunchParticles(bool headsRotated);
    void mK2LaunchParticles2(int kind);
    void mK2StopParticles2(int kind);
    void mK2PauseParticles();
    void mK2Explosion();
    void mK2ExplosionActions1();
    void mK2ExplosionActions2();
    void mKRotateHeads();
    // "Baloon": saves name these handlers so, as the scene files name the balloons.
    void mShowBaloonK3(bool show);
    void mShowBaloonK2(int number, bool show);
    void mK3AltarClick(ActiveObject& object);
    eUseResult mK3AltarUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mK3LaunchWheelsgame();
    void mK3WheelsGameWon();
    void mK3WheelsGameExit(int progress);
    void mKReturnFromMinigame();

    // ---- for tests

    sSubGame& SubGameK1() { return mSubGameK1; }
    sSubGame& SubGameK2() { return mSubGameK2; }
    sSubGame& SubGameK3() { return mSubGameK3; }
    int32_t GetFiguresPlaced() const { return mF.mFiguresPlaced; }
    bool AreAllFiguresPlaced() const { return mF.mAllFiguresPlaced; }
    bool ArePylonsDestroyed() const { return mF.mPylonsDestroyed; }
    bool AreDoorsActive() const { return mF.mK1DoorsActive; }
    bool AreHeadsRotated() const { return mF.mHeadsRotated; }
    bool IsDoorOpen(int slot) const { return mF.mDoorOpen[slot == 0 ? 0 : 1]; }
    bool IsEssenceTaken() const { return mF.mEssenceTaken; }
    bool IsCutscene8Pending() const { return mF.mCutscene8Pending; }
    bool IsCutscene8Finished() const { return mF.mCutscene8Finished; }
    bool IsWheelsGameWon() const { return mF.mWheelsGameWon; }
    const std::shared_ptr<TMinigameWheels2D>& GetWheelsGame() const { return mWheelsGame; }
    const std::shared_ptr<GamesBase>& GetDoorGame(int slot) const { return mDoorGames[slot == 0 ? 0 : 1]; }
    const std::shared_ptr<ItemSlot>& GetPostument(int index) const { return mF.mK1Postuments[index & 3]; }
    const std::shared_ptr<ActiveObject>& GetEssenceObject(int index) const { return mF.mK1Essences[index & 3]; }
    const std::shared_ptr<ActiveObject>& GetSecretDoor(int slot) const
    {
        return slot == 0 ? mF.mK1SecretDoor1 : mF.mK1SecretDoor2;
    }
    const std::shared_ptr<ActiveObject>& GetGate() const { return mF.mK1Gate; }
    const std::shared_ptr<ActiveObject>& GetK2GotoK1() const { return mF.mK2GotoK1; }
    const std::shared_ptr<MinigamePointer>& GetGatePointer() const { return mF.mK1GatePointer; }
    const std::shared_ptr<MinigamePointer>& GetDoorPointer(int slot) const
    {
        return slot == 0 ? mF.mK1Door1Pointer : mF.mK1Door2Pointer;
    }
    const HintPtr& GetHintK1Essence() const { return mF.mHintK1Essence; }
    const HintPtr& GetHintK1Gate() const { return mF.mHintK1Gate; }
    MivoVector2 GetProjectilePos(int index) const { return mProjectilePos[index == 0 ? 0 : 1]; }

    // The saved fields with their start values, in the save's order.
    struct sSavedFields {
        std::shared_ptr<MinigamePointer> mK1GatePointer;
        std::shared_ptr<MinigamePointer> mK1Door1Pointer;
        std::shared_ptr<MinigamePointer> mK1Door2Pointer;
        std::shared_ptr<ChangeLocationPtr> mArrowK2;
        std::shared_ptr<ChangeLocationPtr> mArrowK3;
        std::shared_ptr<ActiveObject> mK1Gate;
        std::shared_ptr<ActiveObject> mK1SecretDoor1;
        std::shared_ptr<ActiveObject> mK1SecretDoor2;
        std::shared_ptr<ActiveObject> mK1Pylon1;
        std::shared_ptr<ActiveObject> mK1Pylon2;
        std::array<std::shared_ptr<ItemSlot>, 4> mK1Postuments;
        std::array<std::shared_ptr<ActiveObject>, 4> mK1Essences;
        std::shared_ptr<ActiveObject> mK2Target;
        std::shared_ptr<ActiveObject> mK3Target;
        std::shared_ptr<ActiveObject> mK2GotoK1;
        std::shared_ptr<ChangeLocationPtr> mArrowK1;
        std::shared_ptr<MinigamePointer> mK3AltarPointer;
        HintPtr mHintK1Door1;
        HintPtr mHintK1Door2;
        HintPtr mHintK3Altar;
        HintPtr mHintK1Gate;
        HintPtr mHintK1Essence;
        std::shared_ptr<ActiveObject> mK2AltarObject;
        std::shared_ptr<ActiveObject> mK3AltarObject;

        int32_t mFiguresPlaced = 0;
        bool mAllFiguresPlaced = false;
        bool mPylonsDestroyed = false;
        bool mK1DoorsActive = false;
        bool mHeadsRotated = false;
        bool mDoorOpen[2] = {false, false};
        bool mPaintingObserved[4] = {false, false, false, false};
        bool mK23TargetObserved = false;
        bool mEssenceTaken = false;
        bool mCutscene8Pending = false;
        bool mK23GateObserved = false;
        bool mWheelsGameWon = false;
        bool mCutscene8Finished = false;
    };

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;
    // A game continued after cutscene 8 goes on with the later music at once; a held essence's bowl hides.
    void AfterRead() override;
    // The hidden doors and the essence bowls name themselves before their step.
    std::string WaitingWords(const BaseObject& object) const override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void BuildK1();
    void BuildK23(bool k3);
    // The scenes of K2 and K3, by their records.
    std::shared_ptr<Scene> SceneK2() const { return mSubGameK2.mScene; }
    std::shared_ptr<Scene> SceneK3() const { return mSubGameK3.mScene; }
    bool InK1() const { return mCurrentSubGame == &mSubGameK1; }
    // An essence's bowl in K1, with its words and glimmer, while its essence is there to take (index 0..3).
    void ShowK1Essence(int index, bool shown);
    // Plays once at once when the delay is used up, else queues itself: the lava and hand loops' shared rule.
    bool QueueLoop(void (TLocationK::*loop)(float), float delay);
    void PlayLavaHum();
    // The effect particle of an essence kind for the heads' present state.
    std::string EffectParticle(int kind) const;
    // A look at the passage, from K2 or K3: its observation the first time, else the scene's text again.
    void ObservePassage(ActiveObject& object, const char* textVar);

    sSubGame mSubGameK1;
    sSubGame mSubGameK2;
    sSubGame mSubGameK3;

    // Not saved.
    std::array<MivoVector2, 2> mProjectilePos{};
    std::shared_ptr<TMinigameWheels2D> mWheelsGame;
    std::array<std::shared_ptr<GamesBase>, 2> mDoorGames;

    sSavedFields mF;
};

} // namespace Mivo
