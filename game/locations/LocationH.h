// TLocationH: the cave of three parts. In the hall H1 the machete and the order minigame bring the stalactite
// down and open the way to the side cave H2, where stones rebuild the stairs and three chest minigames give
// statues; the statues raise the hall's doors and the trap minigame behind them opens the way to the gate cave
// H3. There sixteen gems are searched, the gems and three keys unlock the gate, and cutscene 6 leads to I.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationHRows.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {

class ChangeLocationPtr;
class Cutscene;
class HiddenMatchingElements;
class HiddenObjectsList;
class MinigamePointer;
class SlidersMinigame;
class TH1OrderGame;
class TRotateGame;
class TWaver;
class TrapMiniGame;

class TLocationH : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationH";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kCutscene6 = "properties\\Cutscenes\\Cutscene6.xml";
    static constexpr const char* kGemListName = "HHO";
    static constexpr int kGemCount = 16;

    static constexpr const auto& kH1Items = HRows::kH1Items;
    static constexpr const auto& kH2Items = HRows::kH2Items;
    static constexpr const auto& kKeyH2 = HRows::kKeyH2;
    static constexpr const auto& kKeyH1 = HRows::kKeyH1;
    static constexpr const auto& kStatute = HRows::kStatute;
    static constexpr const auto& kSmallKey = HRows::kSmallKey;
    static constexpr const auto& kGemsItem = HRows::kGemsItem;
    static constexpr const auto& kGems = HRows::kGems;

    // The gate of H3.
    enum eGateState : int32_t { GateClosed = 0, GateGemsInserted = 1, GateUnlocked = 2 };

    // Without an application, a location save's surrogate.
    explicit TLocationH(MivoAppBase* app = nullptr);
    ~TLocationH() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void Update() override;
    // The frame's reset, then a new gem list and H1 current.
    void mReset() override;
    void OnItemPicked() override;

    // H's switch between its sub-scenes: the gem list or the inventory in the HUD, the notebook's first marks.
    void GoToSubScene(sSubGame* target);

    // ---- handlers, registered by name

    // "Chees" (chest), here and in mCheesWin: saves name these handlers so.
    void mCheesTrigger(ActiveObject& object);
    void mH1ChestClick(ActiveObject& object);
    void mH3Trace(ActiveObject& object);
    void mH1Observation1(ActiveObject& object);
    void mH3Observation2(ActiveObject& object);
    void mStalactitesClick(ActiveObject& object);
    void mGoToH1(ActiveObject& object);
    void mGoToH2(ActiveObject& object);
    void mGoToH3(ActiveObject& object);
    void mGateClick(ActiveObject& object);
    void mChest1Minigame(ActiveObject& object);
    void mChest2Minigame(ActiveObject& object);
    void mChest3Minigame(ActiveObject& object);

    eUseResult mStalactitesTest(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mThickStalactitesTest(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mRelicsTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mGateTest(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mChestH1Test(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mPedestalTst1(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mPedestalTst2(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mPedestalTst3(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mPedestalTst4(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mReliefTest(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mStairsTest(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mGateKeyTest1(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mGateKeyTest2(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mGateKeyTest3(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest1(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest2(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest3(ActiveObject& object, std::shared_ptr<Item>& item);

    void mChestCallback2();
    void mCheesWin();
    void mHReturnFromMinigame();
    void mLaunchOrderMinigame();
    void mOnHiddenCompleted();
    void mSpawnItemsAfterHO();
    void mMakeEyes();
    void mFinalAction();
    void mShowCutsceneOnEnd();
    void mGoNextScene();
    void mChestCallback1(bool won);
    void mChestCallback3(int level, bool won);
    void mMakeBat(float delay);
    void mH2SpawnFigure(float x, float y);
    void mStalProgressFun(int stage);
    void mSetStalWaver(std::shared_ptr<TWaver> waver);

    // Every saved field with its start value, in the save's order; Fields writes and reads them. The gate's
    // state is saved as an int32.
    struct sSavedFields {
        bool mTrapWon = false;
        int32_t mStalStagesLeft = 4;
        bool mPassageToH2Open = false;
        bool mH1ChestOpened = false;
        bool mGemSearchStarted = false;
        bool mGemSearchDone = false;
        bool mObservation2Revealed = false;
        bool mTrace1Revealed = false;
        bool mDoorsOpened = false;
        int32_t mStatuesPlaced = 1;
        int32_t mChest1Result = 0;
        int32_t mChest2Result = 0;
        int32_t mChest3Level = 0;
        bool mChestOpened[3] = {false, false, false};
        bool mH1Unvisited = false;
        bool mH2Unvisited = false;
        bool mH3Unvisited = false;
        eGateState mGateState = GateClosed;
        int32_t mKeysMissing = 3;
        int32_t mStairsStones = 0;
        std::shared_ptr<HiddenObjectsList> mGemList;
        std::array<std::shared_ptr<Item>, kGemCount> mGems;
        // Saved and loaded, used by nothing: they are part of the save's format.
        int32_t mReserved[4] = {0, 0, 0, 0};
        HintPtr mHintThinStal;
        HintPtr mHintChest1;
        HintPtr mHintChest2;
        HintPtr mHintChest3;
        std::shared_ptr<Item> mSmallKey;
        std::shared_ptr<ChangeLocationPtr> mArrowToH2;
        std::shared_ptr<ChangeLocationPtr> mArrowToH3;
        // The two are never set: written as empty pointers, part of the save's format.
        std::shared_ptr<ChangeLocationPtr> mArrowReserved1;
        std::shared_ptr<ChangeLocationPtr> mArrowReserved2;
        std::shared_ptr<ChangeLocationPtr> mArrowToI;
        std::shared_ptr<MinigamePointer> mChest1Pointer;
        std::shared_ptr<MinigamePointer> mChest2Pointer;
        std::shared_ptr<MinigamePointer> mChest3Pointer;
        std::shared_ptr<MinigamePointer> mCorridorPointer;
        std::shared_ptr<ActiveObject> mGate;
        std::shared_ptr<ActiveObject> mGateKey1;
        std::shared_ptr<ActiveObject> mGateKey2;
        std::shared_ptr<ActiveObject> mGateKey3;
        std::shared_ptr<ActiveObject> mThickStal;
        std::shared_ptr<ActiveObject> mCorridor;
        std::shared_ptr<ActiveObject> mChest1;
        std::shared_ptr<ActiveObject> mChest2;
        std::shared_ptr<ActiveObject> mChest3;
        std::shared_ptr<ActiveObject> mH3TraceObject;
        std::shared_ptr<ActiveObject> mThinStal;
        bool mKeyInHole[3] = {false, false, false};
    };

    // ---- for tests

    sSubGame& SubGameH1() { return mSubGameH1; }
    sSubGame& SubGameH2() { return mSubGameH2; }
    sSubGame& SubGameH3() { return mSubGameH3; }
    bool IsTrapWon() const { return mF.mTrapWon; }
    int32_t GetStalStagesLeft() const { return mF.mStalStagesLeft; }
    bool IsPassageToH2Open() const { return mF.mPassageToH2Open; }
    bool IsH1ChestOpened() const { return mF.mH1ChestOpened; }
    bool IsGemSearchStarted() const { return mF.mGemSearchStarted; }
    bool IsGemSearchDone() const { return mF.mGemSearchDone; }
    bool IsObservation2Revealed() const { return mF.mObservation2Revealed; }
    bool IsTrace1Revealed() const { return mF.mTrace1Revealed; }
    bool AreDoorsOpened() const { return mF.mDoorsOpened; }
    int32_t GetStatuesPlaced() const { return mF.mStatuesPlaced; }
    bool IsChestOpened(int i) const { return mF.mChestOpened[static_cast<size_t>(i & 3) % 3]; }
    bool IsUnvisited(int sub) const { return sub == 0 ? mF.mH1Unvisited : sub == 1 ? mF.mH2Unvisited : mF.mH3Unvisited; }
    eGateState GetGateState() const { return mF.mGateState; }
    int32_t GetKeysMissing() const { return mF.mKeysMissing; }
    int32_t GetStairsStones() const { return mF.mStairsStones; }
    bool IsKeyInHole(int i) const { return mF.mKeyInHole[static_cast<size_t>(i & 3) % 3]; }
    const std::shared_ptr<HiddenObjectsList>& GetGemList() const { return mF.mGemList; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrowToH3() const { return mF.mArrowToH3; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrowToI() const { return mF.mArrowToI; }
    const std::shared_ptr<MinigamePointer>& GetChestPointer(int i) const
    {
        return i == 0 ? mF.mChest1Pointer : i == 1 ? mF.mChest2Pointer : mF.mChest3Pointer;
    }
    const std::shared_ptr<MinigamePointer>& GetCorridorPointer() const { return mF.mCorridorPointer; }
    const std::shared_ptr<TH1OrderGame>& GetOrderGame() const { return mOrderGame; }
    const std::shared_ptr<TrapMiniGame>& GetTrapGame() const { return mTrapGame; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;
    // The gem list read back is the one the search goes on with.
    void AfterRead() override;
    void LoadOwnState(boost::archive::binary_iarchive& ar) override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void BuildH1();
    void BuildH2();
    void BuildH3();
    void SetUpGemList();
    // The gem list into H3's "_root.List".
    void BindGemList();
    // The text of the scene's variable, "" when it has none.
    static std::string Text(const std::shared_ptr<Scene>& scene, const char* name);
    void Say(const std::shared_ptr<Scene>& scene, const char* name);
    void Consume(std::shared_ptr<Item>& item);
    bool GemSearchRunning() const { return mF.mGemSearchStarted && !mF.mGemSearchDone; }

    void OpenPassageToH2();
    // The hall as play left it: the fragments sunk after the cut, the thick stalactite's place named as the way to
    // H2 once it has fallen, the doors gone up into the rock once raised.
    void ShowFragmentSunk(int n);
    void ShowWayToH2();
    void ShowDoorsRaised();
    eUseResult PlaceStatue(ActiveObject& pedestal, std::shared_ptr<Item>& item, int n);
    void OpenDoors();
    void LaunchChestGame(int i);
    void OpenChest(int i, const std::shared_ptr<ActiveObject>& chest);
    eUseResult TestChestItem(std::shared_ptr<Item>& item, int i);
    void InsertGems();
    eUseResult PutKeyInHole(std::shared_ptr<Item>& item, const std::shared_ptr<ActiveObject>& hole, int i);
    void RevealTrace1(ActiveObject& object, bool noReward);

    sSubGame mSubGameH1;
    sSubGame mSubGameH2;
    sSubGame mSubGameH3;
    sSavedFields mF;

    // Not saved.
    std::shared_ptr<TrapMiniGame> mTrapGame;
    std::shared_ptr<TH1OrderGame> mOrderGame;
    std::shared_ptr<HiddenMatchingElements> mChest1Game;
    std::shared_ptr<SlidersMinigame> mChest2Game;
    std::shared_ptr<TRotateGame> mChest3Game;
    std::shared_ptr<Cutscene> mCutscene;
};

} // namespace Mivo
