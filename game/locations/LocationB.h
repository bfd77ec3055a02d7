// TLocationB: the temple entrance, the second location of the first chapter: snakes, crystal eyes, a stone
// locker, a dig search and the gate. Its saved fields and its named handlers; the play comes with its scene.
#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/LocationBase.h"

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ChangeLocationPtr;
class Cutscene;
class ItemSlot;
class MinigamePointer;
class SlidersMinigame;
class TCommand;

class TLocationB : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationB";
    static constexpr const char* kSceneFile = "properties\\SceneB.xml";
    static constexpr const char* kHOFile = "properties\\SceneB_HO.xml";

    TLocationB();
    explicit TLocationB(MivoAppBase* app);
    ~TLocationB() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void GetMinigameResourceGroups(NameList& groups, NameList& atlases) override;
    // The search takes a picked item first.
    void OnItemPicked() override;
    // The ambient bat; only its next flight while no sub-scene is current.
    virtual void makeanimbat();

    // ---- named handlers: clicks
    void trunkuse(ActiveObject& object);
    void statuteuse(ActiveObject& object);
    void leftsnakeclick(ActiveObject& object);
    void rightsnakeclick(ActiveObject& object);
    void gateclick(ActiveObject& object);
    void childrentrace(ActiveObject& object);
    // ---- named handlers: eye slots
    void blueeye(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    void orangeEye(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    void greenEye(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    void whiteEye(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    void eyeInOut(ItemSlot& slot, std::shared_ptr<Item>& item, bool in);
    // ---- named handlers: item uses
    eUseResult leftsnakeint(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult rightsnakeinit(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult wallholeuse(ActiveObject& object, std::shared_ptr<Item>& item);
    // ---- named handlers: others
    void showtrace(ActiveObject& object, bool shown);
    void makeanimalsound();
    // Registered under "TLocationB::makeanimbat": calls the virtual operation.
    void MakeAnimBatForward() { makeanimbat(); }
    void mOnHoCompleted();
    void mActivateSlidersGate();

    // The saved story state, in the save's order, for tests.
    struct sState {
        bool mBlueEyeReward = true;
        bool mGreenEyeReward = false;
        bool mOrangeEyeReward = true;
        bool mWhiteEyeReward = true;
        bool mTraceFound = false;
        bool mHelpHintShown = true;
        bool mWallHoleOpen = false;
        bool mHiddenObjectsDone = false;
        int32_t mCorrectCrystals = 0;
        int32_t mPlacedCrystals = 0;
        bool mSlidersSolved = false;
    };
    sState GetState() const;
    void SetState(const sState& state);

    sSubGame& Entrance() { return mSubGame; }
    HOSubgame& HO() { return mHiddenObjects; }
    const std::shared_ptr<TCommand>& GetSpareCommandA() const { return mSpareCommandA; }
    const std::shared_ptr<TCommand>& GetSpareCommandB() const { return mSpareCommandB; }
    const std::function<void()>& GetAfterTraceStep() const { return mAfterTraceStep; }
    void SetAfterTraceStep(const std::function<void()>& step) { mAfterTraceStep = step; }

protected:
    // At the attach: the bat's first flight 5 to 15 s later, then the build.
    void BeginLocation() override;
    void ResetOwnState() override;
    void BuildScene() override {}
    void WriteState(boost::archive::binary_oarchive& ar) override;
    void ReadState(boost::archive::binary_iarchive& ar) override;

private:
    MIVO_LOCATION_SERIALIZE

    sSubGame mSubGame;
    HOSubgame mHiddenObjects;
    bool mBlueEyeReward = true;
    bool mGreenEyeReward = false;
    bool mOrangeEyeReward = true;
    bool mWhiteEyeReward = true;
    bool mTraceFound = false;
    bool mHelpHintShown = true;
    std::shared_ptr<ChangeLocationPtr> mGateArrow;
    std::shared_ptr<ActiveObject> mLeftSnake;
    std::shared_ptr<ActiveObject> mRightSnake;
    std::shared_ptr<ActiveObject> mGateButton;
    std::shared_ptr<ActiveObject> mChildrenTrace;
    // Never filled: saved as two null pointers in their place.
    std::shared_ptr<TCommand> mSpareCommandA;
    std::shared_ptr<TCommand> mSpareCommandB;
    // Holds only the unregistered leave step, so it saves empty.
    std::function<void()> mAfterTraceStep;
    std::shared_ptr<ItemSlot> mGreenEye;
    std::shared_ptr<ItemSlot> mBlueEye;
    std::shared_ptr<ItemSlot> mOrangeEye;
    std::shared_ptr<ItemSlot> mWhiteEye;
    bool mWallHoleOpen = false;
    bool mHiddenObjectsDone = false;
    int32_t mCorrectCrystals = 0;
    int32_t mPlacedCrystals = 0;
    bool mSlidersSolved = false;
    std::shared_ptr<MinigamePointer> mGatePointer;
    std::shared_ptr<cHintBase> mBlueCrystalHint;
    std::shared_ptr<cHintBase> mOrangeCrystalHint;
    std::shared_ptr<cHintBase> mWhiteCrystalHint;

    std::shared_ptr<SlidersMinigame> mSliders;
    std::shared_ptr<Cutscene> mCutscene;
};

} // namespace Mivo
