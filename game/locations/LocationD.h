// TLocationD: the chapter-2 location of three rooms. D1 holds the fires that turn red rubies black, the wheel
// board and the gate out; D2 the stone faces that take black eyes and open the cubbies of the riddle and the
// matching pictures; D3 the cubby behind ten hidden buttons. Cutscene 3 and location E follow the gate.
#pragma once

#include "game/locations/LocationBase.h"
#include "game/locations/LocationDRows.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ChangeLocationPtr;
class Cutscene;
class HiddenObjectsList;
class MinigamePointer;
class TCommand;
class TImageExRenderable;
class TMinigameWheels2D;
class TRiddleGame;
class TwoMatchingMinigame;

class TLocationD : public TLocationBase {
public:
    static constexpr const char* kClassName = "TLocationD";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene3.xml";
    // The minigames that load groups of their own at launch, by their names in the description.
    static constexpr const char* kWheelsLaunch = "Wheels";
    static constexpr const char* kRiddleLaunch = "Riddle";

    static constexpr const auto& kBlackRuby = DRows::kBlackRuby;
    static constexpr const auto& kRubies = DRows::kRubies;
    static constexpr const auto& kWheel = DRows::kWheel;
    // The order the button list shows its entries in.
    static constexpr int kButtonOrder[10] = {1, 8, 5, 9, 3, 7, 2, 4, 6, 10};

    enum ePuzzleFlag {
        wheelsReady,
        scratchTraceFound,
        skeletonObserved,
        reliefsObserved,
        gateOpened,
        exitTraceChecked,
        d1NotEntered,
        d2NotEntered,
        d3NotEntered,
        wheelOnAxis1,
        wheelOnAxis2,
        wheelOnAxis3,
        wheelOnAxis4,
        kFlagCount
    };
    enum ePuzzleCounter { blackRubiesTaken, wheelsMounted, buttonsPressed, wheelsPicked, kCounterCount };

    // Without an application, a location save's surrogate.
    explicit TLocationD(MivoAppBase* app = nullptr);
    ~TLocationD() override;

    // D's saved fields with their start values, in the save's order.
    struct sSavedFields {
        std::array<bool, kFlagCount> mPuzzleFlags = StartFlags();
        std::array<int32_t, kCounterCount> mPuzzleCounters{};
        std::shared_ptr<ActiveObject> mExitObject;
        std::shared_ptr<ActiveObject> mTableObject;
        std::vector<std::shared_ptr<ActiveObject>> mFireSlots;
        std::vector<std::shared_ptr<ActiveObject>> mFrontCircles;
        std::shared_ptr<ActiveObject> mCentralCircle;
        std::shared_ptr<MinigamePointer> mWheelsPointer;
        std::shared_ptr<TCommand> mShadowCommand;
        std::shared_ptr<ActiveObject> mD2BackArrowObject;
        std::shared_ptr<ActiveObject> mStonyPlate1;
        std::shared_ptr<ActiveObject> mStonyPlate2;
        std::shared_ptr<MinigamePointer> mRiddlePointer;
        std::shared_ptr<MinigamePointer> mMatchingPointer;
        std::shared_ptr<ActiveObject> mCubby1;
        std::shared_ptr<ActiveObject> mCubby2;
        std::shared_ptr<ActiveObject> mSkeleton;
        std::vector<std::shared_ptr<ActiveObject>> mPaintings;
        std::shared_ptr<HiddenObjectsList> mButtonList;
        std::shared_ptr<ActiveObject> mLastButton;
        std::vector<MivoVector2> mGlowWormPath;
        std::shared_ptr<ChangeLocationPtr> mArrowD1toD2;
        std::shared_ptr<ChangeLocationPtr> mArrowD1toD3;
        std::shared_ptr<ChangeLocationPtr> mArrowD2toD1;
        std::shared_ptr<ChangeLocationPtr> mArrowD3toD1;
        std::shared_ptr<ChangeLocationPtr> mExitArrow;
        HintPtr mCubby1Hint;
        HintPtr mCubby2Hint;
        HintPtr mWheelsPointerHint;
        bool mSceneReady = false;
        bool mObservationTutorialTried = false;

        // All flags false but the small wheel's axis: the small wheel sits on its axis from the start.
        static constexpr std::array<bool, kFlagCount> StartFlags()
        {
            std::array<bool, kFlagCount> flags{};
            flags[wheelOnAxis1] = true;
            return flags;
        }
    };

    std::string GetClassName() const override { return kClassName; }
    const sLocationDesc& GetDesc() const override;
    // The modal layer's click: the observation tutorial, once, on the first click in D2 after the build.
    void OnModalClick() override;
    // Wheels picked up from a scene are counted; the third brings the critical moment.
    void OnItemPicked() override;
    void OnItemTaken(bool fromContainer, bool fromScene) override;
    // A click on a fire whose black ruby is ready says it is too hot to take by hand.
    void OnObjectClicked(ActiveObject& object) override;
    // A button found in D3's search is named by its list entry.
    std::string WaitingWords(const BaseObject& object) const override;

    // Every change of D's room goes through here: the fire's crackle and the shadow belong to D1, the button
    // list to D3, the arrival flags are cleared.
    void SwitchToSubScene(sSubGame* target);
    // All flags false but the small wheel's axis; the counters 0.
    void ResetPuzzleState();

    // ---- named handlers
    void mShowObservableTutorial(int step);
    void mMakeBat();
    void mMakeGlowWorm();
    void mMakeMovingShadow();
    void mMakeEyes();
    void mGotoD1(ActiveObject& object);
    void mGotoD2(ActiveObject& object);
    void mGotoD3(ActiveObject& object);
    void mD1AxisClick(ActiveObject& object);
    void mD1LaunchWheelsClick(ActiveObject& object);
    void mD1TableClick(ActiveObject& object);
    void mD1CentralCircleClick(ActiveObject& object);
    void mD1ExitClick(ActiveObject& object);
    eUseResult mD1FireUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD1CentralCircleUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD1ScratchUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD1CircleUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD1AxisUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mD1ScratchClick(ActiveObject& object);
    void mD1BlackRubyFromFire(std::weak_ptr<ActiveObject> slot, std::shared_ptr<TImageExRenderable> black,
                              std::shared_ptr<TImageExRenderable> red);
    void mD1ChangeFireHint(int kind);
    void mD1WheelsGameExit(int stages);
    void mD1WheelsGameWon();
    void mD1CheckExitTrace();
    void mD2PlaySpider();
    // "Rubys", "Cubbys" below: saves name these handlers so.
    void mD2CheckRubys();
    void mD2OpenDoors();
    void mD2EnableCubbys();
    void mD2Face2Click(ActiveObject& object);
    void mD2Face1Click(ActiveObject& object);
    void mD2Cubby1Click(ActiveObject& object);
    void mD2Cubby2Click(ActiveObject& object);
    void mD2SkeletonClick(ActiveObject& object);
    void mD2ReliefsClick(ActiveObject& object);
    eUseResult mD2Face2Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD1Face2Use(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD2CubbyUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD2StonyPlateUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD2SkeletonUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD2ReliefsUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mD2ReturnRuby(int x, int y);
    void mD2Game1Win(bool won);
    void mD2Game2Win(bool won);
    void mD2CubbyOpen(int cubby);
    void mD3CubbyClick(ActiveObject& object);
    void mD3ButtonClick(ActiveObject& object);
    eUseResult mD3PaintingsUse(ActiveObject& object, std::shared_ptr<Item>& item);
    eUseResult mD3CubbyUse(ActiveObject& object, std::shared_ptr<Item>& item);
    void mShowCutsceneOnEnd();
    void mGoNextScene();

    // ---- for tests
    sSubGame& D1() { return d1; }
    sSubGame& D2() { return d2; }
    sSubGame& D3() { return d3; }
    bool GetFlag(ePuzzleFlag flag) const { return mF.mPuzzleFlags[flag]; }
    void SetFlag(ePuzzleFlag flag, bool value) { mF.mPuzzleFlags[flag] = value; }
    int32_t GetCounter(ePuzzleCounter counter) const { return mF.mPuzzleCounters[counter]; }
    void SetCounter(ePuzzleCounter counter, int32_t value) { mF.mPuzzleCounters[counter] = value; }
    bool IsSceneReady() const { return mF.mSceneReady; }
    bool WasObservationTutorialTried() const { return mF.mObservationTutorialTried; }
    void SetObservationTutorialTried(bool tried) { mF.mObservationTutorialTried = tried; }
    const std::shared_ptr<ActiveObject>& GetExitObject() const { return mF.mExitObject; }
    const std::shared_ptr<ActiveObject>& GetTableObject() const { return mF.mTableObject; }
    const std::vector<std::shared_ptr<ActiveObject>>& GetFireSlots() const { return mF.mFireSlots; }
    const std::vector<std::shared_ptr<ActiveObject>>& GetFrontCircles() const { return mF.mFrontCircles; }
    const std::shared_ptr<ActiveObject>& GetCentralCircle() const { return mF.mCentralCircle; }
    const std::shared_ptr<MinigamePointer>& GetWheelsPointer() const { return mF.mWheelsPointer; }
    const std::shared_ptr<TCommand>& GetShadowCommand() const { return mF.mShadowCommand; }
    const std::shared_ptr<TMinigameWheels2D>& GetWheelsGame() const { return mWheelsGame; }
    const std::shared_ptr<ActiveObject>& GetD2BackArrowObject() const { return mF.mD2BackArrowObject; }
    const std::shared_ptr<ActiveObject>& GetStonyPlate(int i) const
    {
        return i == 0 ? mF.mStonyPlate1 : mF.mStonyPlate2;
    }
    const std::shared_ptr<MinigamePointer>& GetRiddlePointer() const { return mF.mRiddlePointer; }
    const std::shared_ptr<MinigamePointer>& GetMatchingPointer() const { return mF.mMatchingPointer; }
    const std::shared_ptr<ActiveObject>& GetCubby(int i) const { return i == 0 ? mF.mCubby1 : mF.mCubby2; }
    const std::shared_ptr<ActiveObject>& GetSkeleton() const { return mF.mSkeleton; }
    const std::vector<std::shared_ptr<ActiveObject>>& GetPaintings() const { return mF.mPaintings; }
    const std::shared_ptr<HiddenObjectsList>& GetButtonList() const { return mF.mButtonList; }
    const std::shared_ptr<HiddenObjectsList>& GetListContent() const { return mListContent; }
    const std::vector<MivoVector2>& GetGlowWormPath() const { return mF.mGlowWormPath; }
    const std::shared_ptr<ChangeLocationPtr>& GetArrow(int i) const { return *mArrows[static_cast<size_t>(i)]; }
    const std::shared_ptr<ChangeLocationPtr>& GetExitArrow() const { return mF.mExitArrow; }
    const HintPtr& GetCubbyHint(int i) const { return i == 0 ? mF.mCubby1Hint : mF.mCubby2Hint; }
    const HintPtr& GetWheelsPointerHint() const { return mF.mWheelsPointerHint; }
    const std::shared_ptr<TRiddleGame>& GetRiddleGame() const { return mRiddleGame; }
    const std::shared_ptr<TwoMatchingMinigame>& GetMatchingGame() const { return mMatchingGame; }
    const std::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    // Fields a test sets to distinct values before a round trip.
    void SetGlowWormPath(const std::vector<MivoVector2>& path) { mF.mGlowWormPath = path; }

protected:
    void ResetOwnState() override;
    void BuildScene() override;
    void AddHints() override;
    void StartStory() override;
    // The saved list bound into D3 again, a wheel left unpickable by a dropped step made pickable.
    void AfterRead() override;

private:
    MIVO_LOCATION_SERIALIZE
    MIVO_LOCATION_FIELDS

    void BuildD1();
    void BuildD2();
    void BuildD3();
    bool In(const sSubGame& s) const { return mCurrentSubGame == &s; }
    void ShowText(const std::string& textId, float fade = 0.2f);
    void FireSlotClick(ActiveObject& slot);
    void RevealScratchTrace(ActiveObject& object, bool withoutScore);
    void UpdateWheelBoard();
    void OpenGate();
    void LeaveLocation();
    void StopShadow();
    void StartButtonSearch();
    void OpenD3Cubby();
    void EndButtonSearch();
    void CheckWheelsPicked();
    void LaunchCubbyGame(const std::shared_ptr<GamesBase>& game);
    void RejectRedRubies(ActiveObject& face, const char* description, const char* glow,
                         std::initializer_list<std::shared_ptr<TImageExRenderable>> reds,
                         std::initializer_list<int> offsets);
    eUseResult PutLastBlackRuby(ActiveObject& face, const std::shared_ptr<TImageExRenderable>& black,
                                std::shared_ptr<Item>& item, const char* glow);
    // A cubby's game won: its pointer and the cubby off, then the cubby opened.
    void CubbyGameWon(int cubby, const std::shared_ptr<MinigamePointer>& pointer,
                      const std::shared_ptr<ActiveObject>& object);
    // The ruby images of a face's sockets in D2.
    std::shared_ptr<TImageExRenderable> D2Image(const std::string& path) const;
    // The item of the record made at the point and handed to the player.
    void GiveAt(const sItemDescriptor& record, const MivoVector2& at, bool snapToClip);
    // A command on the location's manager after the delay.
    void Later(const Action& action, float delay);

    sSubGame d1;
    sSubGame d2;
    sSubGame d3;

    sSavedFields mF;

    // Not saved.
    const std::array<std::shared_ptr<ChangeLocationPtr>*, 5> mArrows = {
        &mF.mArrowD1toD2, &mF.mArrowD1toD3, &mF.mArrowD2toD1, &mF.mArrowD3toD1, &mF.mExitArrow};
    // The list bound into D3's scene; stays when the search ends and mButtonList lets go.
    std::shared_ptr<HiddenObjectsList> mListContent;
    std::shared_ptr<TMinigameWheels2D> mWheelsGame;
    std::shared_ptr<TRiddleGame> mRiddleGame;
    std::shared_ptr<TwoMatchingMinigame> mMatchingGame;
    std::shared_ptr<Cutscene> mCutscene;
    bool mPickedFromScene = false;
};

} // namespace Mivo
