// TLocationI: the flooded cave. In I1 the trap wakes the place, two doors open by their minigames, a trace comes
// before I3, a stone crushes a barrel for three boards and broken stalactites lead to a search; in I2 the boards
// mend a bridge and free a plank, the machete cuts roots; in I3 a thick root opens a second search, and
// stalactites, roots and plank make a raft to the gate, whose minigame and cutscene 7 lead on to J.
#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/LocationBase.h"
#include "game/locations/LocationIRows.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ActiveObject;
class ChangeLocationPtr;
class Cutscene;
class HiddenMatchingElements;
class Item;
class MinigamePointer;
class TrapMiniGame;

class TLocationI : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationI";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kRotateScene = "properties/SceneI_Rotate.xml";
    static constexpr const char* kSlidersInstance = "Third";
    static constexpr const char* kCutscene7 = "properties\\Cutscenes\\Cutscene7.xml";
    static constexpr const auto& kLongPlank = IRows::kLongPlank;
    static constexpr const auto& kStalsAll = IRows::kStalsAll;
    static constexpr const auto& kThinRoots = IRows::kThinRoots;
    static constexpr const auto& kThickRoot = IRows::kThickRoot;
    static constexpr const auto& kStones = IRows::kStones;
    static constexpr const auto& kBoards = IRows::kBoards;
    // The fish wait this long while neither I2 nor I3 is current.
    static constexpr float kFishPoll = 5.0f;

    // The raft on "Island2".
    enum eRaftStage : int32_t { RaftNothing = 0, RaftStals = 1, RaftRoots = 2 };

    // Without an application, a location save's surrogate.
    explicit TLocationI(MivoAppBase* app = nullptr);
    ~TLocationI() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void OnItemPicked() override;

    // ---- operations the handlers share (not registered)

    void LaunchDoorGame(int door);
    void GotoI2();
    void GotoI3();
    void RevealI1Trace(ActiveObject& object, bool automatic);
    void GoNextLocation();

    // ---- handlers, registered by name

    void mStalsClick(ActiveObject& object);
    void mStartTrap(ActiveObject& pointer);
    void mGate1Click(ActiveObject& door);
    void mGate2Click(ActiveObject& door);
    void mShelfClick(ActiveObject& shelf);
    void mGotoI1Click(ActiveObject& trigger);
    void mI1Trace(ActiveObject& trace);
    void mIslands1Click(ActiveObject& island);
    void mIslands2Click(ActiveObject& island);
    void mI3GateClick(ActiveObject& gate);
    void mI3GateClickNextLocation(ActiveObject& gate);
    void mI3ReliefClick(ActiveObject& relief);
    eUseResult mBarrelTest(ActiveObject& barrel, std::shared_ptr<Item>& item);
    eUseResult mStalsTest(ActiveObject& object, std::shared_ptr<Item>& item);
    // "Statute": saves name this handler so, as the scene file names the statues.
    eUseResult mTestStatute(ActiveObject& statue, std::shared_ptr<Item>& item);
    eUseResult mIslands1Test(ActiveObject& island, std::shared_ptr<Item>& item);
    eUseResult mIslands2Test(ActiveObject& island, std::shared_ptr<Item>& item);
    eUseResult mRootsTest(ActiveObject& roots, std::shared_ptr<Item>& item);
    eUseResult mBridgeTest(ActiveObject& bridge, std::shared_ptr<Item>& item);
    eUseResult mI3RootTest(ActiveObject& root, std::shared_ptr<Item>& item);
    eUseResult mI3BridgeTest(ActiveObject& bridge, std::shared_ptr<Item>& item);
    eUseResult mI3BigIslandTest(ActiveObject& island, std::shared_ptr<Item>& item);
    eUseResult mI3ReliefTest(ActiveObject& relief, std::shared_ptr<Item>& item);
    void mStalsWin();
    void mI3WinHO();
    void mSpawnAllStals();
    void mI1AllowI3();
    void mWinTrap();
    void mOnMinigameExit();
    void mI3StartHO();
    void mI3OnGateMinigameFinished();
    void mShowCutsceneOnEnd();
    // Cutscene 7's end, a story step: a continue from a save written while it played hands over at once.
    void mGoNextScene();
    void mMakeAnimalSound();
    void mMakeTreesSound();
    // I1's glint loops, each queuing its own next run by its name.
    void mI1ParticleEff1() { GlintLoop(1); }
    void mI1ParticleEff2() { GlintLoop(2); }
    void mI1ParticleEff3() { GlintLoop(3); }
    void mI1ParticleEff4() { GlintLoop(4); }
    void mI1ParticleEff5() { GlintLoop(5); }
    void mI1ParticleEff6() { GlintLoop(6); }
    void mI1ParticleEff7() { GlintLoop(7); }
    void mWinSliders(int door);
    void mFishAnim(float seconds);

    // ---- for tests

    sSubGame& SubGameI1() { return mSubGameI1; }
    sSubGame& SubGameI2() { return mSubGameI2; }
    sSubGame& SubGameI3() { return mSubGameI3; }
    HOSubgame& StalsSearch() { return mStalsHO; }
    HOSubgame& CenoteSearch() { return mCenoteHO; }
    const std::shared_ptr<TrapMiniGame>& GetTrapGame() const { return mTrapGame; }
    const std::shared_ptr<GamesBase>& GetDoorGame(int door) const { return mDoorGames[door == 0 ? 0 : 1]; }
    const std::shared_ptr<HiddenMatchingElements>& GetGateGame() const { return mGateGame; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const std::shared_ptr<MinigamePointer>& GetTrapPointer() const { return mF.mTrapPointer; }
    const std::shared_ptr<MinigamePointer>& GetDoorPointer(int door) const
    {
        return door == 0 ? mF.mDoor1Pointer : mF.mDoor2Pointer;
    }
    const std::shared_ptr<MinigamePointer>& GetGatePointer() const { return mF.mGatePointer; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrowI2() const { return mF.mArrowI2; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrowI1FromI3() const { return mF.mArrowI1FromI3; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrowJ() const { return mF.mArrowJ; }
    const std::shared_ptr<ActiveObject>& GetI1Trigg() const { return mF.mI1Trigg; }
    const std::shared_ptr<ActiveObject>& GetDoor(int door) const { return door == 0 ? mF.mI2Door : mF.mI3Door; }
    const std::shared_ptr<ActiveObject>& GetPlankTrigg() const { return mF.mPlankTrigg; }
    const std::shared_ptr<ActiveObject>& GetBigRockTrigg() const { return mF.mBigRockTrigg; }
    const std::shared_ptr<ActiveObject>& GetBrokenStals() const { return mF.mBrokenStals; }
    const std::shared_ptr<ActiveObject>& GetI3Island() const { return mF.mI3Island; }
    const std::shared_ptr<ActiveObject>& GetIsland2() const { return mF.mIsland2; }
    const std::shared_ptr<ActiveObject>& GetMovedRaft() const { return mF.mMovedRaft; }
    const std::shared_ptr<ActiveObject>& GetStatute(int i) const { return mF.mStatutes[static_cast<size_t>(i) % 3]; }
    const std::shared_ptr<ActiveObject>& GetI3Gate() const { return mF.mI3Gate; }
    const std::shared_ptr<ActiveObject>& GetI3Relief() const { return mF.mI3Relief; }
    const HintPtr& GetHintTrap() const { return mF.mHintTrap; }
    const HintPtr& GetHintStals() const { return mF.mHintStals; }
    const HintPtr& GetHintDoor(int door) const { return mF.mHintDoors[door == 0 ? 0 : 1]; }
    bool IsStalsHODone() const { return mF.mStalsHODone; }
    bool IsDoorOpen(int door) const { return mF.mDoorOpen[door == 0 ? 0 : 1]; }
    bool IsTrapGameWon() const { return mF.mTrapGameWon; }
    bool IsLaunchPending() const { return mF.mLaunchPending; }
    bool IsTrapGameStarted() const { return mF.mTrapGameStarted; }
    bool IsTraceFound() const { return mF.mTraceFound; }
    bool IsI3Allowed() const { return mF.mI3Allowed; }
    int32_t GetBoardsOnBridge() const { return mF.mBoardsOnBridge; }
    bool GetReservedFlag() const { return mF.mReservedFlag; }
    bool IsCenoteHODone() const { return mF.mCenoteHODone; }
    eRaftStage GetRaftStage() const { return mF.mRaftStage; }
    bool IsPlankPlaced() const { return mF.mPlankPlaced; }
    bool IsOnIsland() const { return mF.mOnIsland; }
    bool IsBarrelCrushed() const { return mF.mBarrelCrushed; }

    // The saved fields with their start values, in the save's order; the two searches' own fields follow them.
    struct sSavedFields {
        std::shared_ptr<MinigamePointer> mTrapPointer;
        std::shared_ptr<MinigamePointer> mDoor1Pointer;
        std::shared_ptr<MinigamePointer> mDoor2Pointer;
        std::shared_ptr<ChangeLocationPtr> mArrowI2;
        std::shared_ptr<ChangeLocationPtr> mArrowI3;
        std::shared_ptr<ChangeLocationPtr> mArrowI1FromI2;
        std::shared_ptr<ChangeLocationPtr> mArrowI1FromI3;
        std::shared_ptr<ChangeLocationPtr> mArrowJ;
        std::shared_ptr<ActiveObject> mI1Trigg;
        bool mStalsHODone = false;
        bool mDoorOpen[2] = {false, false};
        bool mTrapGameWon = false;
        bool mLaunchPending = false;
        bool mTrapGameStarted = false;
        bool mTraceFound = false;
        bool mI3Allowed = false;
        int32_t mBoardsOnBridge = 0;
        // Kept for the save's format: nothing sets it.
        bool mReservedFlag = false;
        bool mCenoteHODone = false;
        eRaftStage mRaftStage = RaftNothing;
        bool mPlankPlaced = false;
        bool mOnIsland = false;
        bool mBarrelCrushed = false;
        std::shared_ptr<ActiveObject> mI2Door;
        std::shared_ptr<ActiveObject> mI3Door;
        std::shared_ptr<ActiveObject> mPlankTrigg;
        std::shared_ptr<ActiveObject> mBigRockTrigg;
        std::shared_ptr<ActiveObject> mBrokenStals;
        std::shared_ptr<ActiveObject> mI3Island;
        std::shared_ptr<ActiveObject> mIsland2;
        std::shared_ptr<ActiveObject> mMovedRaft;
        std::shared_ptr<ActiveObject> mI3Stairs;
        std::array<std::shared_ptr<ActiveObject>, 3> mStatutes;
        std::shared_ptr<ActiveObject> mI3Gate;
        std::shared_ptr<ActiveObject> mI3Relief;
        std::shared_ptr<ActiveObject> mI1Trace;
        HintPtr mHintTrap;
        HintPtr mHintStals;
        std::array<HintPtr, 2> mHintDoors;
        std::shared_ptr<MinigamePointer> mGatePointer;
    };
    sSavedFields& Saved() { return mF; }

    // The process-wide first-call flags of the two sound pickers, set at start-up.
    static bool IsTreesFirstCall();
    static bool IsAnimalFirstCall();

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void BuildI1();
    void BuildI2();
    void BuildI3();
    // The item of the descriptor placed where the object stands, the machete kept in the player's hand.
    void CutFrom(ActiveObject& object, const sItemDescriptor& descriptor);
    // The item leaves the game.
    void Consume(std::shared_ptr<Item>& item);
    bool StartSceneFader(const std::string& path);
    bool InI2OrI3() const;
    // One sound picker's run: played from the table unless this is its first run in I2 or I3.
    void PickSound(bool& firstCall, const char* const* names, int count, void (TLocationI::*self)());
    // One of I1's glint loops (numbered from 1, as its handler): its next run queued, then, while I1 is current,
    // its glints.
    void GlintLoop(int loop);

    sSubGame mSubGameI1;
    sSubGame mSubGameI2;
    sSubGame mSubGameI3;
    HOSubgame mStalsHO;
    HOSubgame mCenoteHO;

    // Not saved.
    std::shared_ptr<TrapMiniGame> mTrapGame;
    std::array<std::shared_ptr<GamesBase>, 2> mDoorGames;
    std::shared_ptr<HiddenMatchingElements> mGateGame;
    std::shared_ptr<Cutscene> mCutscene;

    sSavedFields mF;
};

} // namespace Mivo
