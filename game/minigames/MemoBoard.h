// TMemoBoard: location C, the memory board. A carved board with seventeen holes hangs behind a gate; once the
// big crystal from the chink sits in its slot, gems lie in some holes, the board drops, the gems scatter and the
// player carries each back to its own hole: three stages of two, three and four gems, then the exit to
// location D opens. It plays as a minigame on the HUD but is a location of the chain; it writes no location
// save, only the seven "MEMO_" keys of the player profile.
#pragma once

#include "game/minigames/MinigameBase.h"
#include "game/profile/LocationOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class BouncingBody;
class ChangeLocationPtr;
class ClipBase;
class Clip;
class Item;
class MinigamePointer;
class PathWalker;
class PlayerProfile;
class TTransformTree;
class Widget;

class TMemoBoard : public TMinigameBase {
public:
    static constexpr const char* kClassName = "TMemoBoard";
    static constexpr const char* kNextClassName = NextLocationAfter(kClassName);
    // The profile's completed-games entry of the tutorial.
    static constexpr const char* kTutorialName = "MemoGame";
    static constexpr const char* kHoleHintParticle = "PARTICLE_HOLE_HINT";

    // The progress keys, in the order they are written.
    static constexpr const char* kSavedKey = "MEMO_SAVED";
    static constexpr const char* kInMinigameKey = "MEMO_IN_MINIGAME";
    static constexpr const char* kItemsCountKey = "MEMO_ITEMS_COUNT";
    static constexpr const char* kEndedKey = "MEMO_MINIGAME_ENDED";
    static constexpr const char* kCrystalFoundKey = "MEMO_HIDDEN_CRYSTAL_FOUND";
    // Set into its slot, the launcher not yet used.
    static constexpr const char* kCrystalSetKey = "MEMO_HIDDEN_CRYSTAL_SET";
    static constexpr const char* kVerifyShownKey = "MEMO_TUTORIAL_VERIF_DISP";
    static constexpr const char* kPickupShownKey = "MEMO_TUTORIAL_PICKUP_DISP";

    static constexpr int kHoleCount = 17;
    static constexpr int kMaxGems = 4;
    static constexpr int kMinGems = 2;
    static constexpr int kGemImages = 7;
    // Offsets of the holes from the board's centre.
    static constexpr int32_t kHoles[kHoleCount][2] = {
        {-77, -104}, {72, -107}, {-55, -46}, {50, -46},  {-72, 10},  {66, 10},  {-114, 44}, {-34, 42}, {29, 43},
        {110, 47},   {-2, 79},   {-130, 136}, {-65, 130}, {-35, 135}, {29, 134}, {59, 130}, {124, 138}};
    static constexpr float kBoardX = 509.0f;
    static constexpr float kBoardY = 285.0f;
    static constexpr float kFloorY = 565.0f;
    static constexpr float kLeftWall = 357.0f;
    static constexpr float kRightWall = 667.0f;

    static constexpr int kGemButtonBase = 9850;
    static constexpr int kResetButtonId = 9857;
    static constexpr int kAcceptButtonId = 10004;

    struct sHole {
        int32_t x;
        int32_t y;
        bool operator==(const sHole& other) const { return x == other.x && y == other.y; }
    };

    // For archives and tests: nothing is read, inserted or registered.
    TMemoBoard();
    explicit TMemoBoard(MivoAppBase* app);
    ~TMemoBoard() override;

    std::string GetClassName() const override { return kClassName; }
    std::string GetTutorialName() const override { return kTutorialName; }

    // ---- the scene operations

    // The board's progress into the profile, which the window's close saves.
    void SaveState() override;
    // While a gem is carried the pointer stays on the board's area and the gem follows it.
    void Update() override;
    void UpdateF(float dt) override;
    void MouseUpAt(int x, int y) override;
    // The physics floor and walls, then the stage set-up; the scene itself is built by InitScene.
    void StartSceneInit() override;
    void Skip() override;
    // A carried gem falls before the question shows.
    void BeforeQuitQuestion() override;
    bool HasOpenHint() override;
    void ButtonDepress(int id) override;

    // The scene build (queued by the attach).
    void InitScene() override;

    // ---- progress

    void LoadProgress();
    void SaveProgress();
    // "MEMO_ITEMS_COUNT" as the scene build reads it: 2 without a profile or without "MEMO_SAVED", always
    // within 2..4.
    static int ReadGemCount(const std::shared_ptr<PlayerProfile>& profile, int fallback);

    // ---- the board

    void CreateBoard(int n);
    void AddGem();
    void SetupStage();
    void StartFall();
    void LiftBoard(float vy);
    void BeginFall();
    void ReleaseBodies();
    // The fall's pending step withdrawn and the board's coming to rest no longer listened to: a landing after a
    // skip would make the ended stage playable again.
    void CancelFall();
    void StopBodies();
    void OnBoardHit(BouncingBody* body, int side);
    void OnBoardStopped();
    void OnGemHit(BouncingBody* gem, int side);
    void KickGem(BouncingBody* gem, int side);
    void BoardBang();
    void ResetShakes();
    // The accept button rides on the board.
    void FollowBoard();

    // ---- gems and judging

    void PickUpGem(int id);
    void DropGem();
    bool IsGemInItsHole(int k) const;
    bool IsPointFree(float x, float y) const;
    bool FindFreeHole(MivoVector2& out) const;
    bool CheckGems(bool show);
    void Verify();
    void StageWon();
    void CrystalsDisappear();
    void MoveGemsAway();
    float SolveForSkip();
    void PressReset();
    void PressAccept();

    // ---- story

    void OnChinkClick(ActiveObject& chink);
    eUseResult OnCrystalSlotUse(ActiveObject& slot, std::shared_ptr<Item>& item);
    void CreateLauncher();
    void LaunchBoardGame(ActiveObject& launcher);
    void ZoomToAccept();
    void StartHintRechargeIfCompleted();
    void OnVerifyTutorialClosed();
    void OnResetTutorialClosed();
    void EndBoardGame();
    void OnBoardGameEnded();
    void OnExitClick(ActiveObject& exit);
    void GoToLocationD();

    // ---- effects

    void CrystalsAppear(const char* particleName);
    void ShowGems();
    void HideGems();
    void SpawnOnGems(const char* particleName, int n);
    void ShowGlows();
    void HideGlows();
    void PlaceGlow(int k);
    void SparkleLoop();
    void BatLoop();
    void CreateSpider();
    void SpiderLoop();

    // The pickup tutorial's modal message, without a callback, after the delay (a tracked step).
    void SchedulePickupGemsMessage(float delay);
    void ShowPickupGemsMessage();

    // ---- state

    int GetGemCount() const { return mGemCount; }
    int GetGemImage(int k) const { return mGemImageOrder[static_cast<size_t>(k)]; }
    const std::vector<sHole>& GetHoleOffsets() const { return mHoleOffsets; }
    // The table entry of a hole offset; -1 for none.
    static int FindHoleIndex(const sHole& hole);
    const std::shared_ptr<BouncingBody>& GetBoardBody() const { return mBoardBody; }
    const std::shared_ptr<BouncingBody>& GetGemBody(int k) const { return mGemBodies[static_cast<size_t>(k)]; }
    const std::shared_ptr<TTransformTree>& GetGemTree(int k) const { return mGemTrees[static_cast<size_t>(k)]; }
    const std::shared_ptr<TTransformTree>& GetGemGroup() const { return mGemGroup; }
    const std::shared_ptr<BouncingBody>& GetDraggedGem() const { return mDraggedGem; }
    std::shared_ptr<Widget> GetGemButton(int k) const;
    const std::shared_ptr<ActiveObject>& GetBoardObject(int i) const { return mBoardObjects[static_cast<size_t>(i)]; }
    const std::shared_ptr<ActiveObject>& GetAcceptButton() const { return mAcceptButton; }
    const std::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    const std::shared_ptr<ActiveObject>& GetCrystalSlot() const { return mCrystalSlot; }
    const std::shared_ptr<ActiveObject>& GetLauncher() const { return mLauncher; }
    const std::shared_ptr<ActiveObject>& GetExit() const { return mExit; }
    const std::shared_ptr<ChangeLocationPtr>& GetExitArrow() const { return mExitArrow; }
    const std::shared_ptr<Clip>& GetSpiderClip() const { return mSpiderClip; }
    const std::shared_ptr<Scene>& GetScene() const { return mScene; }
    const std::string& GetSavedHintParticle() const { return mSavedHintParticle; }
    bool IsCrystalFound() const { return mCrystalFound; }
    bool IsStageActive() const { return mStageActive; }
    bool IsStageWon() const { return mStageWon; }
    bool IsInMinigame() const { return mInMinigame; }
    bool IsMinigameEnded() const { return mMinigameEnded; }
    bool IsVerifyTutorialShown() const { return mVerifyTutorialShown; }
    bool IsPickupTutorialShown() const { return mPickupTutorialShown; }
    bool IsTutorialMessageOpen() const { return mTutorialMessageOpen; }
    int GetFreeMistakes() const { return mFreeMistakes; }
    // For tests: the flags as the profile would bring them.
    void SetProgressFlags(int gemCount, bool inMinigame, bool ended, bool crystalFound);

protected:
    // No cover to fade, the hole glimmer, the notebook's "C", the progress read.
    void OnAttached() override;
    // The results of a board game still closing, then (StoresProgressFirst) the progress written.
    void OnDetaching() override;
    bool StoresProgressFirst() const override { return true; }
    void StoreProgress() override { SaveProgress(); }
    // After the base's leave: the glimmer particle put back.
    void OnDetached() override;
    // The carried gem, the gems, the spiders.
    void BeforeSceneDrawn(Scene& scene) override;
    void GetOwnResourceGroups(NameList& groups, NameList& atlases) override;
    // Back to the menu, as a location leaves: the screen popped, the location reported left; once.
    void AddCloseSteps(TCommand& close) override;

private:
    void SetBoardObjectsEnabled(bool enabled);
    void SetAcceptEnabled(bool enabled);
    void CreateResetButton();
    void CreateCrystalSlot();
    void CreateAcceptButton();
    void ShowAcceptGlow(bool show);
    void ShowResetGlow(bool show);
    void ShowAcceptImage(bool show);
    // The crystal drawn in its slot once it is set.
    void ShowSetCrystal(bool show);
    void AddStageHints();
    // Gem k's own hole point on the screen, by the board body's position.
    MivoVector2 OwnHolePoint(int k) const;
    void ShowStageImages(int stage, bool fadeIn);
    void PlaceGemsInHoles();
    void SetHoleGlimmering(int tableIndex, bool glimmering);
    MivoAppBase* GetBoardApp() const;
    std::shared_ptr<ClipBase> SceneClip(const std::string& path) const;
    std::shared_ptr<TakeUseGamesBase> Self();

    // Cleared at construction, released at destruction, never read.
    std::shared_ptr<void> mSpareHolder;
    int32_t mGemCount;
    std::array<int32_t, kGemImages> mGemImageOrder;
    std::shared_ptr<TTransformTree> mBoardTree;
    std::shared_ptr<BouncingBody> mBoardBody;
    std::array<std::shared_ptr<TTransformTree>, kMaxGems> mGemTrees;
    std::shared_ptr<TTransformTree> mGemGroup;
    std::array<std::shared_ptr<BouncingBody>, kMaxGems> mGemBodies;
    std::array<std::shared_ptr<Widget>, kMaxGems> mGemButtons;
    std::shared_ptr<BouncingBody> mDraggedGem;
    std::shared_ptr<TTransformTree> mHighlightTree;
    std::shared_ptr<Clip> mSpiderClip;
    std::shared_ptr<Clip> mSecondSpider;
    std::shared_ptr<Scene> mScene;
    std::shared_ptr<ClipBase> mBangParticleClip;
    // Never filled.
    std::vector<std::shared_ptr<void>> mSpareList;
    std::vector<sHole> mHoleOffsets;
    bool mCrystalFound;
    // The crystal in its slot before the launch: the board comes back with its launcher, not its chink.
    bool mCrystalSet = false;
    bool mShuffleHoles;
    bool mStageWon;
    bool mStageActive;
    float mBoardRestHeight;
    std::shared_ptr<ActiveObject> mCrystalSlot;
    std::shared_ptr<MinigamePointer> mLauncherPointer;
    std::shared_ptr<ActiveObject> mLauncher;
    float mTransitionDelay;
    std::array<std::shared_ptr<ActiveObject>, kHoleCount + 1> mBoardObjects;
    std::shared_ptr<TTransformTree> mBangTree;
    // Cleared at construction and never set.
    std::array<std::shared_ptr<void>, 2> mSpareHandles;
    std::shared_ptr<ActiveObject> mAcceptButton;
    std::shared_ptr<ActiveObject> mResetButton;
    std::string mSavedHintParticle;
    std::vector<CommandPtr> mGlowCommands;
    bool mVerifyTutorialShown;
    bool mPickupTutorialShown;
    bool mInMinigame;
    bool mHintStepsAdded;
    std::shared_ptr<ActiveObject> mExit;
    std::shared_ptr<ChangeLocationPtr> mExitArrow;
    int32_t mFreeMistakes;
    bool mTutorialMessageOpen;
    CommandPtr mPendingSetup;
    // The next step of a lift and fall still to come.
    CommandPtr mFallStep;
    bool mMinigameEnded;
    // From a skip or the last stage's win until the board game has ended: saved as ended.
    bool mClosingBoardGame = false;
    // Set by the first hand-over or close; a second click does nothing.
    bool mLeaving;
    // Whether this object replaced the glimmer particle (and so puts it back).
    bool mGlimmerReplaced;
};

} // namespace Mivo
