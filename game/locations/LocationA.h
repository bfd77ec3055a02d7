// TLocationA: the excavation camp, the first playable location: tents, a shed, a chest, a casket and a dig
// site with its hidden-object search. A new profile sees the intro cutscene first; the tutorial keeps most of
// the camp inert until it ends.
#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/LocationARows.h"
#include "game/locations/LocationBase.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ChangeLocationPtr;
class ClipBase;
class Cutscene;
class MinigamePointer;
class TCommand;
class TRotateGame;

class TLocationA : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationA";
    static constexpr const char* kSceneFile = ARows::kSceneFiles[0];
    static constexpr const char* kHOFile = "properties\\SceneA_HO.xml";
    static constexpr const char* kCutsceneDone = "CutsceneA_completed";
    static constexpr const char* kHelpHintShown = "bHelpHintShowed";
    static constexpr const char* kObservationTutorial = "ObservationTutorial";
    static constexpr const char* kRotateFile = "properties/SceneA_Rotate.xml";
    // The over-cursor of objects that can be operated.
    static constexpr int kOperateCursor = 13;

    // The twelve saved objects, in their save order.
    enum eObject {
        ObjWallRuins,
        ObjPath,
        ObjTents,
        ObjSpade,
        ObjChest,
        ObjCloths,
        ObjCasket,
        ObjStatues2,
        ObjStatues3,
        ObjCeramics,
        ObjTraces,
        ObjExcavations,
        ObjCount
    };
    enum eItem { ItemChestKey, ItemShedKey, ItemMachete, ItemCount };
    enum eBirds { BirdsL, BirdsR, BirdsU, BirdsCount };

    // Without an application, a location save's surrogate.
    explicit TLocationA(MivoAppBase* app = nullptr);
    ~TLocationA() override;

    // The camp's saved fields with their start values, in the save's order.
    struct sSavedFields {
        std::shared_ptr<cHintBase> mCasketHint;
        std::shared_ptr<cHintBase> mExcavationsHint;
        // Never set by the camp: always false.
        bool mShedFlag = false;
        bool mChestOpened = false;
        bool mCasketOpened = false;
        // The casket still starts the minigame; false once opened.
        bool mCasketClosed = true;
        bool mTorchLit = false;
        bool mSecondTraceNoted = false;
        bool mFirstTraceNoted = false;
        bool mPathCleared = false;
        bool mTutorialDone = false;
        bool mHelpHintShown = false;
        bool mTutorialStarted = false;
        std::shared_ptr<ActiveObject> mWallRuins;
        std::shared_ptr<ActiveObject> mPath;
        std::shared_ptr<ActiveObject> mTents;
        std::shared_ptr<ActiveObject> mSpade;
        std::shared_ptr<ActiveObject> mChest;
        std::shared_ptr<ActiveObject> mCloths;
        std::shared_ptr<ActiveObject> mCasket;
        std::shared_ptr<ActiveObject> mStatues2;
        std::shared_ptr<ActiveObject> mStatues3;
        std::shared_ptr<ActiveObject> mCeramics;
        std::shared_ptr<ActiveObject> mTraces;
        std::shared_ptr<ActiveObject> mExcavations;
        std::array<std::shared_ptr<Item>, ItemCount> mItems;
        // Never set by the camp: always empty.
        std::shared_ptr<TCommand> mCommand;
        std::array<std::shared_ptr<ClipBase>, BirdsCount> mBirds;
        std::shared_ptr<MinigamePointer> mMinigamePointer;
        std::shared_ptr<ChangeLocationPtr> mChangeLocationPtr;
        bool mHiddenObjectsDone = false;
    };

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    // The search takes a picked item first.
    void OnItemPicked() override;
    // A hint balloon was hidden: the tutorial starts once.
    void OnPanelClosed() override;
    // A restored camp whose tutorial did not end starts it again.
    void CancelPending() override;

    // ---- named handlers: actions
    void mMakeBirds();
    void mMoveSky();
    void mEnableTorch();
    void mShowCutscene();
    void mOnHoCompleted();
    void mObservationHint();
    void mOpenCasket();
    void mGoToNextLevelNow();
    void mMakeAnimalSound();
    void mMakeTreesSound();
    void mSpawnKey();
    // ---- named handlers: item uses
    eUseResult mRelicsTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mShedTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mTentsTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mClothsTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mTableTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mBottleTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mCasketTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mPathTestFunc(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mLargeChestTst(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mChestTst(ActiveObject& object, std::shared_ptr<Item>& item);
    // ---- named handlers: clicks
    void mChestClick(ActiveObject& object);
    void mTracesTriggerFunc(ActiveObject& object);
    void mPathTriggerFunc(ActiveObject& object);
    void mClothsTriggerFunc(ActiveObject& object);
    void mCasketTrigger(ActiveObject& object);
    void mObservation1(ActiveObject& object);
    void mObservation2(ActiveObject& object);
    void mObservation3(ActiveObject& object);
    void mExcavationsClick(ActiveObject& object);

    // The rotate game's outcome: the casket opens 0.1 s after the last stage; any close restarts the idle wait.
    void RotateGameWon(int stage, bool allDone);
    void RotateGameLeft();

    // ---- accessors
    sSubGame& Camp() { return mCamp; }
    HOSubgame& HO() { return mHO; }
    const std::shared_ptr<ActiveObject>& GetObject(eObject which) const;
    const std::shared_ptr<Item>& GetItem(eItem which) const { return mF.mItems[which]; }
    const std::shared_ptr<ClipBase>& GetBirds(eBirds which) const { return mF.mBirds[which]; }
    const std::shared_ptr<cHintBase>& GetCasketHint() const { return mF.mCasketHint; }
    const std::shared_ptr<cHintBase>& GetExcavationsHint() const { return mF.mExcavationsHint; }
    const std::shared_ptr<TCommand>& GetCommand() const { return mF.mCommand; }
    const std::shared_ptr<MinigamePointer>& GetMinigamePointer() const { return mF.mMinigamePointer; }
    const std::shared_ptr<ChangeLocationPtr>& GetChangeLocationPtr() const { return mF.mChangeLocationPtr; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const std::shared_ptr<TRotateGame>& GetRotateGame() const { return mRotateGame; }
    bool HasPendingTutorialStep() const { return static_cast<bool>(mPendingStep); }
    bool IsShedFlagSet() const { return mF.mShedFlag; }
    bool IsChestOpened() const { return mF.mChestOpened; }
    bool IsCasketOpened() const { return mF.mCasketOpened; }
    bool IsCasketClosed() const { return mF.mCasketClosed; }
    bool IsTorchLit() const { return mF.mTorchLit; }
    bool IsSecondTraceNoted() const { return mF.mSecondTraceNoted; }
    bool IsFirstTraceNoted() const { return mF.mFirstTraceNoted; }
    bool IsPathCleared() const { return mF.mPathCleared; }
    bool IsTutorialDone() const { return mF.mTutorialDone; }
    bool IsHelpHintShown() const { return mF.mHelpHintShown; }
    bool IsTutorialStarted() const { return mF.mTutorialStarted; }
    bool AreHiddenObjectsDone() const { return mF.mHiddenObjectsDone; }
    // The first-call flags of the two sound loops, one per program run.
    static void ResetAmbientFirstCalls();

protected:
    // The intro cutscene first on a profile's first visit, else the build.
    void BeginLocation() override;
    // The help-hint countdown once the tutorial ended.
    void UpdateLocation(float dt) override;
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    // The three own clicks of the HUD that the tutorial makes inert (false) and gives back (true).
    void SetHudButtonsReacting(bool reacting);
    void SetTutorialLocked(bool locked);
    // The second trace's note and the path's description.
    void NoteSecondTrace();
    // The tutorial's steps.
    void TutorialStep1();
    void TutorialStep2();
    void TutorialStep3();
    void TutorialStep4();
    // The camp scene's text by name.
    std::string CampText(const std::string& name) const;
    void AddTraceNote(const char* name, const char* content);
    // The camp scene's text by name as a message.
    void ShowCampMessage(const std::string& name);
    // Started and not yet done.
    bool InTutorial() const;
    void Observe(ActiveObject& object, const char* text, const char* note, const char* content);

    sSubGame mCamp;
    HOSubgame mHO;
    sSavedFields mF;
    std::function<void()> mPendingStep;
    // The camp stands built or restored: a text hidden while it is built or read back starts nothing.
    bool mReady = false;
    std::shared_ptr<TRotateGame> mRotateGame;
    std::shared_ptr<Cutscene> mCutscene;
};

} // namespace Mivo
