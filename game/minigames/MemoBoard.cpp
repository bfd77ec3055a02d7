// TMemoBoard: construction, the screen-stack steps, drawing, the carried gem's pointer and the progress kept in
// the player profile.
#include "game/minigames/MemoBoard.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/frontend/LocationFactory.h"
#include "game/profile/CommonTexts.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Mivo {

namespace {

// The pointer's box while a gem is carried, and where it is put back when it leaves it.
constexpr float kPointerLeft = 356.0f;
constexpr float kPointerRight = 668.0f;
constexpr float kPointerBottom = 566.0f;
constexpr float kPointerTop = 94.0f;
constexpr float kPointerTopBack = 95.0f;

// The C library's generator in the random-shuffle form: entry i changes place with one of entries 0..i.
template <class T, size_t N>
void RandomShuffle(std::array<T, N>& values)
{
    for (size_t i = 1; i < N; ++i) {
        const size_t j = static_cast<size_t>(std::rand() & 0x7fff) % (i + 1);
        std::swap(values[i], values[j]);
    }
}

} // namespace

TMemoBoard::TMemoBoard()
    : mGemCount(kMaxGems), mGemImageOrder{1, 2, 3, 4, 5, 6, 7}, mGemGroup(std::make_shared<TTransformTree>()),
      mScene(Scene::Create()), mCrystalFound(false), mShuffleHoles(true), mStageWon(false), mStageActive(false),
      mBoardRestHeight(0.0f), mTransitionDelay(0.0f), mVerifyTutorialShown(false), mPickupTutorialShown(false),
      mInMinigame(false), mHintStepsAdded(false), mFreeMistakes(1), mTutorialMessageOpen(false),
      mMinigameEnded(false), mLeaving(false), mGlimmerReplaced(false)
{
    for (const auto& hole : kHoles)
        mHoleOffsets.push_back({hole[0], hole[1]});
}

TMemoBoard::TMemoBoard(MivoAppBase* app)
    : TMinigameBase(app), mGemCount(kMaxGems), mGemImageOrder{1, 2, 3, 4, 5, 6, 7},
      mGemGroup(std::make_shared<TTransformTree>()), mScene(Scene::Create()), mCrystalFound(false),
      mShuffleHoles(true), mStageWon(false), mStageActive(false), mBoardRestHeight(0.0f), mTransitionDelay(0.0f),
      mVerifyTutorialShown(false), mPickupTutorialShown(false), mInMinigame(false), mHintStepsAdded(false),
      mFreeMistakes(1), mTutorialMessageOpen(false), mMinigameEnded(false), mLeaving(false), mGlimmerReplaced(false)
{
    for (const auto& hole : kHoles)
        mHoleOffsets.push_back({hole[0], hole[1]});
    RandomShuffle(mGemImageOrder);
    mVerifyTutorialShown = ProfileIsGameCompleted(kTutorialName);
    mPickupTutorialShown = mVerifyTutorialShown;
}

TMemoBoard::~TMemoBoard()
{
    // The gem buttons and the widgets of the objects belong to this container; let them go first.
    mDraggedGem.reset();
    for (auto& body : mGemBodies)
        if (body)
            body->ClearHitFunctions();
    if (mBoardBody) {
        mBoardBody->ClearHitFunctions();
        mBoardBody->ClearStopFunctions();
    }
}

MivoAppBase* TMemoBoard::GetBoardApp() const
{
    return mApp != nullptr ? mApp : GetMivoApp();
}

std::shared_ptr<TakeUseGamesBase> TMemoBoard::Self()
{
    return GetSelfPtr();
}

std::shared_ptr<ClipBase> TMemoBoard::SceneClip(const std::string& path) const
{
    return mScene ? mScene->GetClip(path) : nullptr;
}

void TMemoBoard::SetProgressFlags(int gemCount, bool inMinigame, bool ended, bool crystalFound)
{
    mGemCount = gemCount;
    mInMinigame = inMinigame;
    mMinigameEnded = ended;
    mCrystalFound = crystalFound;
}

int TMemoBoard::FindHoleIndex(const sHole& hole)
{
    for (int i = 0; i < kHoleCount; ++i)
        if (kHoles[i][0] == hole.x && kHoles[i][1] == hole.y)
            return i;
    return -1;
}

std::shared_ptr<Widget> TMemoBoard::GetGemButton(int k) const
{
    return k >= 0 && k < kMaxGems ? mGemButtons[static_cast<size_t>(k)] : nullptr;
}

// ---------------------------------------------------------------- screen stack

void TMemoBoard::OnAttached()
{
    RemovePopupWidget();
    mTransitionDelay = GetLeaveDelay();
    if (!mGlimmerReplaced) {
        mSavedHintParticle = SetGlimmerParticle(kHoleHintParticle);
        mGlimmerReplaced = true;
    }
    if (MivoAppBase* app = GetBoardApp())
        if (const std::shared_ptr<NotebookInfo> notebook = NotebookOf(app))
            notebook->MarkLocationDiscovered("C");
    LoadProgress();
}

void TMemoBoard::OnDetaching()
{
    // The last stage won and the board still closing: its results count now, as the closing's end would count
    // them, and the saved board is done with its game.
    if (mClosingBoardGame && mInMinigame) {
        StatsReportMove(mStageWon);
        StatsReportStageEnd(mStageWon);
        StatsReportMinigameEnd(mStageWon);
        mInMinigame = false;
    }
}

void TMemoBoard::OnDetached()
{
    if (mGlimmerReplaced) {
        SetGlimmerParticle(mSavedHintParticle);
        mGlimmerReplaced = false;
    }
}

void TMemoBoard::SaveState()
{
    // The board keeps no location save: its progress goes into the profile, written now, so that the window's
    // close (or a cover) leaves it on disk as it stands.
    SaveProgress();
    SaveCurrentProfile();
    TMinigameBase::SaveState();
}

int TMemoBoard::ReadGemCount(const std::shared_ptr<PlayerProfile>& profile, int fallback)
{
    // Without the saved mark the other keys are not this board's progress: a fresh start.
    const int count =
        profile && profile->GetBool(kSavedKey, false) ? profile->GetInt(kItemsCountKey, fallback) : kMinGems;
    // A damaged or edited profile must not overrun the gem arrays.
    return std::clamp(count, kMinGems, kMaxGems);
}

void TMemoBoard::LoadProgress()
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    if (profile->GetBool(kSavedKey, false)) {
        mInMinigame = profile->GetBool(kInMinigameKey, mInMinigame);
        mGemCount = ReadGemCount(profile, mGemCount);
        mMinigameEnded = profile->GetBool(kEndedKey, mMinigameEnded);
        mCrystalFound = profile->GetBool(kCrystalFoundKey, mCrystalFound);
        mCrystalSet = profile->GetBool(kCrystalSetKey, mCrystalSet);
        mVerifyTutorialShown = profile->GetBool(kVerifyShownKey, mVerifyTutorialShown);
        mPickupTutorialShown = profile->GetBool(kPickupShownKey, mPickupTutorialShown);
        // Left in the middle of the second or third stage: straight back into the board game. Only for a
        // stored count: the count a board is made with would put every first visit into the game.
        if (!mMinigameEnded && !mInMinigame && mGemCount > kMinGems)
            mInMinigame = true;
    }
}

void TMemoBoard::SaveProgress()
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    profile->SetBool(kSavedKey, true);
    // A skip or a win still closing the board game is kept as its end will leave it: a continue never comes back
    // to half of it.
    const bool ended = mMinigameEnded || mClosingBoardGame;
    profile->SetBool(kInMinigameKey, mInMinigame && !ended);
    profile->SetInt(kItemsCountKey, mGemCount);
    profile->SetBool(kEndedKey, ended);
    profile->SetBool(kCrystalFoundKey, mCrystalFound);
    profile->SetBool(kCrystalSetKey, mCrystalSet);
    profile->SetBool(kVerifyShownKey, mVerifyTutorialShown);
    profile->SetBool(kPickupShownKey, mPickupTutorialShown);
}

// ---------------------------------------------------------------- frames

void TMemoBoard::Update()
{
    TMinigameBase::Update();
    if (mStageActive && mDraggedGem) {
        const MivoVector2 at = GetPointerPosition();
        // Both sides at once: two warps from the same reading would undo each other in a corner.
        float x = at.x;
        float y = at.y;
        if (x < kPointerLeft)
            x = kLeftWall;
        else if (x > kPointerRight)
            x = kRightWall;
        if (y > kPointerBottom)
            y = kFloorY;
        else if (y < kPointerTop)
            y = kPointerTopBack;
        if (x != at.x || y != at.y)
            SetPointerPosition(x, y);
        mDraggedGem->SetPosition(x, y);
        mDraggedGem->Stop();
    }
    FollowBoard();
    MarkDirty();
}

void TMemoBoard::UpdateF(float dt)
{
    TMinigameBase::UpdateF(dt);
    // A frozen scene (a question over it) stands still, its falling bodies too.
    if (IsFrozen())
        return;
    if (mBoardBody)
        mBoardBody->Update(dt);
    FollowBoard();
    for (int k = 0; k < mGemCount && k < kMaxGems; ++k)
        if (mGemBodies[static_cast<size_t>(k)])
            mGemBodies[static_cast<size_t>(k)]->Update(dt);
    if (mInventory)
        mInventory->LayoutItems(dt);
}

void TMemoBoard::FollowBoard()
{
    if (!mBoardBody || !mScene)
        return;
    if (const std::shared_ptr<ClipBase> accept = mScene->GetClip("_root.AcceptButton")) {
        const MivoVector2 at = mBoardBody->GetPosition();
        accept->SetTranslation(at.x - 3.0f, at.y - 47.0f);
    }
}

void TMemoBoard::BeforeSceneDrawn(Scene& /*current*/)
{
    if (!mScene)
        return;
    Scene& scene = *mScene;
    // The carried gem once more over everything.
    scene.SetContent("_root.DraggingItem",
                     mDraggedGem ? std::static_pointer_cast<TClipContent>(mDraggedGem->GetTransform()) : nullptr);
    scene.SetContent("_root.MemoItems", mGemGroup);
    scene.SetContent("_root.Spider1", mSpiderClip);
    scene.SetContent("_root.Spider2", mSecondSpider);
}

void TMemoBoard::MouseUpAt(int x, int y)
{
    if (mDraggedGem)
        DropGem();
    TMinigameBase::MouseUpAt(x, y);
}

void TMemoBoard::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("MemoGame");
    atlases.push_back("properties/atlases/Location_C_atlas.xml");
}

void TMemoBoard::StartSceneInit()
{
    if (mBoardBody)
        mBoardBody->ClearStopFunctions();
    // Shared by every scene with falling bodies: set again for each stage.
    BouncingBody::SetFloorY(kFloorY);
    BouncingBody::sLeftWall = kLeftWall;
    BouncingBody::sRightWall = kRightWall;
    SetupStage();
}

void TMemoBoard::BeforeQuitQuestion()
{
    if (mDraggedGem) {
        mDraggedGem->Wake();
        mDraggedGem.reset();
        if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
            cursors->SetCursorVisible(true);
    }
    TMinigameBase::BeforeQuitQuestion();
}

// ---------------------------------------------------------------- the pickup tutorial

void TMemoBoard::SchedulePickupGemsMessage(float delay)
{
    AddTrackedCommand(nsFunctionInfo::Transient([this] { ShowPickupGemsMessage(); }), 0.0f, delay);
}

void TMemoBoard::ShowPickupGemsMessage()
{
    ShowModalMessage(CommonTexts::kMemoTutPickupGems.mId, nullptr);
}

namespace {
const LocationRegistrar kMemoBoardRow(TMemoBoard::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TMemoBoard>(app); });
}

} // namespace Mivo
