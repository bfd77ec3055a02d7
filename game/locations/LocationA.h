// TLocationA: the excavation camp, the first playable location: tents, a shed, a chest, a casket and a dig
// site with its hidden-object search. A new profile sees the intro cutscene first; the tutorial keeps most of
// the camp inert until it ends.
#pragma once

#include "game/core/HOSubgame.h"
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
    static constexpr const char* kSceneFile = "properties\\SceneA.xml";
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

    TLocationA();
    explicit TLocationA(MivoAppBase* app);
    ~TLocationA() override;

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void GetMinigameResourceGroups(NameList& groups, NameList& atlases) override;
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
    const std::shared_ptr<ActiveObject>& GetObject(eObject which) const { return mObjects[which]; }
    const std::shared_ptr<Item>& GetItem(eItem which) const { return mItems[which]; }
    const std::shared_ptr<ClipBase>& GetBirds(eBirds which) const { return mBirds[which]; }
    const std::shared_ptr<cHintBase>& GetCasketHint() const { return mCasketHint; }
    const std::shared_ptr<cHintBase>& GetExcavationsHint() const { return mExcavationsHint; }
    const std::shared_ptr<TCommand>& GetCommand() const { return mCommand; }
    const std::shared_ptr<MinigamePointer>& GetMinigamePointer() const { return mMinigamePointer; }
    const std::shared_ptr<ChangeLocationPtr>& GetChangeLocationPtr() const { return mChangeLocationPtr; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    const std::shared_ptr<TRotateGame>& GetRotateGame() const { return mRotateGame; }
    bool HasPendingTutorialStep() const { return static_cast<bool>(mPendingStep); }
    bool IsShedFlagSet() const { return mShedFlag; }
    bool IsChestOpened() const { return mChestOpened; }
    bool IsCasketOpened() const { return mCasketOpened; }
    bool IsCasketClosed() const { return mCasketClosed; }
    bool IsTorchLit() const { return mTorchLit; }
    bool IsSecondTraceNoted() const { return mSecondTraceNoted; }
    bool IsFirstTraceNoted() const { return mFirstTraceNoted; }
    bool IsPathCleared() const { return mPathCleared; }
    bool IsTutorialDone() const { return mTutorialDone; }
    bool IsHelpHintShown() const { return mHelpHintShown; }
    bool IsTutorialStarted() const { return mTutorialStarted; }
    bool AreHiddenObjectsDone() const { return mHiddenObjectsDone; }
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
    void WriteState(boost::archive::binary_oarchive& ar) override;
    void ReadState(boost::archive::binary_iarchive& ar) override;

private:
    MIVO_LOCATION_SERIALIZE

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
    std::string CurrentText(const std::string& name) const;
    void AddTraceNote(const char* name, const char* content);
    // The camp scene's text by name as a message.
    void ShowCampMessage(const std::string& name);
    // Started and not yet done.
    bool InTutorial() const;
    void Observe(ActiveObject& object, const char* text, const char* note, const char* content);
    // The warning for the machete; any other item is not this object's business.
    eUseResult MacheteWarning(std::shared_ptr<Item>& item, const char* text);

    sSubGame mCamp;
    HOSubgame mHO;
    std::shared_ptr<cHintBase> mCasketHint;
    std::shared_ptr<cHintBase> mExcavationsHint;
    bool mShedFlag;
    bool mChestOpened;
    bool mCasketOpened;
    bool mCasketClosed;
    bool mTorchLit;
    bool mSecondTraceNoted;
    bool mFirstTraceNoted;
    bool mPathCleared;
    bool mTutorialDone;
    bool mHelpHintShown;
    bool mTutorialStarted;
    std::function<void()> mPendingStep;
    // The camp stands built or restored: a text hidden while it is built or read back starts nothing.
    bool mReady = false;
    std::array<std::shared_ptr<ActiveObject>, ObjCount> mObjects;
    std::array<std::shared_ptr<Item>, ItemCount> mItems;
    std::shared_ptr<TCommand> mCommand;
    std::shared_ptr<TRotateGame> mRotateGame;
    std::array<std::shared_ptr<ClipBase>, BirdsCount> mBirds;
    std::shared_ptr<MinigamePointer> mMinigamePointer;
    std::shared_ptr<ChangeLocationPtr> mChangeLocationPtr;
    std::shared_ptr<Cutscene> mCutscene;
    bool mHiddenObjectsDone;
};

} // namespace Mivo
