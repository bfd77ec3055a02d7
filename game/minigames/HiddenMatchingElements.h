// HiddenMatchingElements: the pairs game on a lattice of diamond cells that locations E, H and I open. Golden
// lids hide twelve symbols; two cells opened with the same symbol stay open and fly their points to the stage
// counter. Two stages whose sizes come from the level definitions file, a pair hint, a skip that reveals the
// board and finishes as a win, a tutorial on the first game, the stage kept per launching location.
#pragma once

#include "base/MivoVector.h"
#include "game/minigames/MinigameBase.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ButtonWidget;
class Clip;
class ClipBase;

class HiddenMatchingElements : public TMinigameBase {
public:
    using ResultCallback = std::function<void(bool)>;

    static constexpr const char* kClassName = "HiddenMatchingElements";
    static constexpr const char* kSceneFile = "properties\\SceneHiddenMatchingElements.xml";
    static constexpr const char* kLevelsFile =
        "properties\\MinigameInstances\\HiddenMatchingElements\\LevelsDefinition.xml";
    static constexpr const char* kTextsFile = "properties\\localized\\HiddenMatchingElements.xml";
    static constexpr const char* kQuestionScene = "properties/QuestionHints/HiddenMatchingEl.xml";
    static constexpr const char* kGroup = "HiddenMatchingElements";
    static constexpr const char* kAtlas = "properties/atlases/Minigame_HiddenMatching_atlas.xml";
    static constexpr const char* kPointsProperty = "HIDDEN_MATCHING_ELEMENTS";
    static constexpr const char* kBoard = "_root.Board";
    static constexpr const char* kLidImage = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_GOLDEN_PLATE";
    static constexpr const char* kHoleImage = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_BACKGROUND_HOLE";
    static constexpr const char* kFaceImage = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_FACE";
    static constexpr const char* kSymbolImagePrefix = "IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_SYMBOL_";
    static constexpr int kSymbols = 12;
    static constexpr int kFirstButtonId = 100;
    static constexpr float kCellSize = 120.0f;
    static constexpr float kOriginX = 190.0f;
    static constexpr float kOriginY = 35.0f;
    static constexpr float kDropTime = 2.5f;
    static constexpr float kMismatchDelay = 2.0f;
    static constexpr float kMatchUnlockDelay = 0.5f;
    static constexpr float kStageEndDelay = 2.0f;
    static constexpr float kTutorialDelay = 2.0f;

    // One cell that hides a symbol.
    struct Element {
        unsigned int mSymbol = 0;
        int mRow = 0;
        int mColumn = 0;
        bool mMatched = false;
        std::shared_ptr<ButtonWidget> mButton;
        std::shared_ptr<Clip> mHole;
        std::shared_ptr<Clip> mLid;
        std::shared_ptr<Clip> mSymbolClip;
    };

    // One stage's board: cells in an even row, and rows (the board has 2 x rows - 1).
    struct sLevel {
        int mColumns = 0;
        int mRows = 0;
    };

    // For archives and tests: nothing is read, inserted or registered.
    HiddenMatchingElements();
    // next: the scene pushed after a won game; may be empty (the locations pass none).
    explicit HiddenMatchingElements(MivoAppBase* app, const std::shared_ptr<GamesBase>& next = nullptr);
    ~HiddenMatchingElements() override;

    std::string GetClassName() const override { return kClassName; }

    // ---- the scene operations

    void Update() override;
    void InitScene() override;
    // The pair hint; true in every case.
    bool ShowHint() override;
    // The board, which the lesson's texts leave in sight.
    std::vector<TRect<float>> GetAreasKeptClear() const override;
    // Reveals every cell, drops the board and finishes as a win.
    void Skip() override;
    void ButtonPress(int id) override;

    void SetOnFinished(const ResultCallback& onFinished) { mOnResult = onFinished; }

    // ---- the level table, shared by every game of the process

    // Reads the file once per process; false (and the text in error) when it fails, the table then stays as read.
    static bool ReadLevels(const std::string& path, std::string* error = nullptr);
    static const sLevel& GetLevel(int stage);
    static bool AreLevelsRead();
    // The level table, its read flag and the cell spacing forgotten, as at the process start.
    static void ResetProcessState();

    // ---- the board

    void StartStage(int stage);
    void ClearBoard();
    void GeneratePairs();
    void BuildBoard();
    float DropInBoard();
    float DropOutBoard();
    MivoVector2 GetCellPosition(float column, float row) const;
    MivoVector2 GetElementCell(int index) const;
    // The lid's name: column and row joined by "-".
    static std::string LidName(int column, int row);

    // ---- play

    void RevealElement(int index, bool withSound);
    void ShowSymbol(int index);
    void HideElement(int index);
    void PlayLid(int index, bool backwards);
    bool CheckPair();
    void OnPairMatched();
    void SealPair(int a, int b);
    // stage: the stage the pair was matched in; its counter and its multiplier hold even when the stage has
    // ended before the points arrive.
    void FlyPoints(int a, int b, int stage);
    void AwardPairPoints(const MivoVector2& at, int stage);
    void UpdateStageCounters();
    void OnStageFinished();
    void FinishWon();
    void TutorialStep(int step, bool matched);
    void StartHintRechargeIfCompleted();

    // Delayed calls bind these.
    void ResetFlag() { mBusy = false; }
    void ClearBusy() { ResetFlag(); }

    // ---- state

    void SetBusy(bool busy) { mBusy = busy; }
    bool IsBusy() const { return mBusy; }
    int GetStage() const { return mProgress; }
    const std::vector<std::shared_ptr<Element>>& GetElements() const { return mElements; }
    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    float GetScale() const { return mScale; }
    MivoVector2 GetOrigin() const { return MivoVector2(mBoardX, mBoardY); }
    int GetPairsLeft() const { return mPairsLeft; }
    bool IsOneOpen() const { return mOneOpen; }
    // The element open alone, -1 when none is.
    int GetOpenCell() const { return mOneOpen ? mFirst : -1; }
    // The two elements the last hint marked; -1 where it marked none.
    std::pair<int, int> GetLastHint() const { return mLastHint; }
    bool IsWon() const { return mWon; }
    bool HasFacePending() const { return mFacePending; }
    // The face's cell of the current board, (-1, -1) without one.
    MivoVector2 GetFaceCell() const { return mFaceCell; }
    const ResultCallback& GetOnFinished() const { return mOnResult; }
    std::shared_ptr<ClipBase> GetBoardClip() const;

protected:
    // The next location named in the profile when one is held.
    void OnAttached() override;
    // The stage stored before the base's leave.
    bool StoresProgressFirst() const override { return true; }
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;
    // The leave, then the next location when won; no statistics reports.
    void AddCloseSteps(TCommand& close) override;
    // The next location is let go.
    void OnCloseQueued() override { mNextLocation.reset(); }

private:
    // A plain delayed call of this scene, not saved.
    void Later(float delay, std::function<void()> step);
    void RemoveFromRoot(const std::weak_ptr<ClipBase>& clip);
    std::shared_ptr<Clip> AddBoardClip(const std::string& imageId, const std::string& name, float column, float row,
                                       bool turned);

    std::vector<std::shared_ptr<Element>> mElements;
    int mColumns = 0;
    int mRows = 0;
    float mScale = 1.0f;
    float mBoardX = kOriginX;
    float mBoardY = kOriginY;
    bool mBusy = false;
    bool mFacePending = false;
    int mPairsLeft = 0;
    ResultCallback mPairResult;
    bool mOneOpen = false;
    int mFirst = 0;
    int mSecond = 0;
    std::shared_ptr<GamesBase> mNextLocation;
    bool mWon = false;
    bool mFinishing = false;
    bool mSkipping = false;
    ResultCallback mOnResult;
    MivoVector2 mFaceCell = MivoVector2(-1.0f, -1.0f);
    std::pair<int, int> mLastHint = {-1, -1};
};

} // namespace Mivo
