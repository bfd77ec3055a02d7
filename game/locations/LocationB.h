// TLocationB: the temple entrance, the second location of the first chapter: snakes, crystal eyes, a stone
// locker, a dig search and the gate, which leads through the sliders and a cutscene to the memory board. Birds,
// a bat and glowing snake eyes fill the pauses; a help balloon comes once per profile.
#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/LocationBRows.h"
#include "game/locations/LocationBase.h"
#include "game/profile/LocationOrder.h"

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
    static constexpr const char* kSceneFile = BRows::kSceneFiles[0];
    static constexpr const char* kHOFile = "properties\\SceneB_HO.xml";
    static constexpr const char* kHelpHintShown = "bHelpHintShowed";
    static constexpr const char* kSlidersInstance = "Zero";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene2.xml";
    // The over-cursor of the gate once it can be operated.
    static constexpr int kOperateCursor = 13;
    static constexpr float kHelpHintIdle = 30.0f;
    // The four eyes, in the order of their rows.
    enum eEye { EyeGreen, EyeBlue, EyeOrange, EyeWhite, EyeCount };

    // Without an application, a location save's surrogate.
    explicit TLocationB(MivoAppBase* app = nullptr);
    ~TLocationB() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    // The search takes a picked item first.
    void OnItemPicked() override;
    // The ambient bat; only its next flight while no sub-scene is current.
    virtual void makeanimbat();

    // ---- named handlers: clicks
    void trunkuse(ActiveObject& object);
    // "statuteuse", "leftsnakeint" below: saves name these handlers so.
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

    // ---- the story's steps that are not saved by name
    void mStartHiddenObjects();
    void mLaunchSliders();
    void mOnSlidersFinished();
    void mOpenSlidersGate();
    void mShowTraceTutorial();
    void mOnNoteButtonZoomed();
    void mEndTraceTutorial();
    void mScheduleLeave(float delay);
    void mLeaveThroughGate();
    void mShowCutscene();
    void mGoToMemoBoard();
    void mShowHelpHintOnce();
    void mBlinkSnakeEyes(bool left);

    // The entrance's saved fields with their start values, in the save's order.
    struct sSavedFields {
        bool mBlueEyeReward = true;
        // The green crystal sits in its eye from the start: its put earns nothing.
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
        // The leave through the gate while the trace lesson it waits for runs; bound by name, so a save keeps it.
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
    };
    // The saved story state, for tests.
    using sState = sSavedFields;
    const sState& GetState() const { return mF; }
    void SetState(const sState& state) { mF = state; }

    sSubGame& Entrance() { return mSubGame; }
    HOSubgame& HO() { return mHiddenObjects; }
    const std::shared_ptr<TCommand>& GetSpareCommandA() const { return mF.mSpareCommandA; }
    const std::shared_ptr<TCommand>& GetSpareCommandB() const { return mF.mSpareCommandB; }
    const std::function<void()>& GetAfterTraceStep() const { return mF.mAfterTraceStep; }
    const std::shared_ptr<ItemSlot>& GetEye(eEye eye) const;
    const std::shared_ptr<ChangeLocationPtr>& GetGateArrow() const { return mF.mGateArrow; }
    const std::shared_ptr<ActiveObject>& GetLeftSnake() const { return mF.mLeftSnake; }
    const std::shared_ptr<ActiveObject>& GetRightSnake() const { return mF.mRightSnake; }
    const std::shared_ptr<ActiveObject>& GetGateButton() const { return mF.mGateButton; }
    const std::shared_ptr<ActiveObject>& GetChildrenTrace() const { return mF.mChildrenTrace; }
    const std::shared_ptr<MinigamePointer>& GetGatePointer() const { return mF.mGatePointer; }
    const std::shared_ptr<cHintBase>& GetCrystalHint(eEye eye) const;
    const std::shared_ptr<SlidersMinigame>& GetSliders() const { return mSliders; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    bool IsHelpHintShown() const { return mF.mHelpHintShown; }
    bool IsLeavingThroughGate() const { return mGateLeaveStarted; }
    // The scene "B"'s string by name; empty when it has none.
    std::string EntranceText(const std::string& name) const;

protected:
    // At the attach: the build.
    void BeginLocation() override;
    // The help balloon's countdown and a redraw.
    void UpdateLocation(float dt) override;
    void ResetOwnState() override;
    std::vector<sSceneRow> RowsMadeLater() const override;
    void BuildScene() override;
    void AddHints() override;
    // A save of an earlier build holds the opened locker with its closed picture only.
    void LoadOwnState(boost::archive::binary_iarchive& ar) override;
    // The locker as the rock left it: its opened picture drawn, and found and hit by it.
    void ShowOpenedLocker(BaseObject& locker);
    // A continue in the middle of the trace lesson starts the lesson again.
    void CancelPending() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    // A new eye slot of the scene "B" taking any crystal and matching its own, swapping.
    std::shared_ptr<ItemSlot> MakeEye(const sSceneRow& row, const char* crystal,
                                      void (TLocationB::*handler)(ItemSlot&, std::shared_ptr<Item>&, bool));
    // The four eyes' shared body: the reward once, the glow and lock for a right crystal, then the count.
    void EyeChanged(ItemSlot& slot, bool in, bool& reward, const char* glow);
    void mCountCrystal(bool in);
    // A click on a snake still waiting for its piece: the glow of its place, unless it runs already.
    void GlowAtSnake(const std::shared_ptr<ActiveObject>& snake, const char* glowPath);
    // A snake given its piece: the sound, the piece used up, its use object off, the signs shown and sparkling.
    void CompleteSnake(ActiveObject& place, std::shared_ptr<Item>& item, bool left);
    // A picture of the current sub-scene shown or hidden; nothing without it.
    void ShowPicture(const std::string& path, bool visible);
    void StartGlow(const std::string& faderPath);
    // The HUD's question and reset buttons, off while the trace lesson runs.
    void SetLessonButtonsDisabled(bool disabled);
    // Where the object is drawn.
    static MivoVector2 AbsolutePosition(const BaseObject& object);

    sSubGame mSubGame;
    HOSubgame mHiddenObjects;
    sSavedFields mF;

    std::shared_ptr<SlidersMinigame> mSliders;
    std::shared_ptr<Cutscene> mCutscene;
    // Set by the leave through the gate: a second gate click (a double click) starts no second one. Not saved.
    bool mGateLeaveStarted = false;
};

} // namespace Mivo
