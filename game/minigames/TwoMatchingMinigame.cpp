// TwoMatchingMinigame: construction, the scene start, the level loader, the tutorial, hints, statistics,
// finishing, skipping, closing and the dust between stages.
#include "game/minigames/TwoMatchingMinigame.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"
#include "game/minigames/TwoMatchingTexts.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

const char* const kStartSound = Snd::SND_COMMON_MG_START;
const char* const kFinishSound = Snd::SND_COMMON_MG_FINISH;
const char* const kDustSound = Snd::SOUND_MINIGAME_TWOMATCHING_DUST;
// How far the lesson's text goes down when it would cover the picture it points at (the zoom's own drop).
constexpr float kLessonTextDrop = 350.0f;
// Indexed by the tutorial step itself: steps 0 to 3 show entries 0 to 3, and step 4 shows no text.
// Inserting a text means renumbering the cases in TutorialStep.
const char* const kTutorialTexts[] = {
    TwoMatchingTexts::kTwomatchingTutorial1.mId, TwoMatchingTexts::kTwomatchingTutorial2.mId,
    TwoMatchingTexts::kTwomatchingTutorial3.mId, TwoMatchingTexts::kTwomatchingTutorial4.mId};
// From FinishGame to CloseScene, which then waits GetLeaveDelay() on top before the widget closes
// itself.
constexpr float kCloseDelay = 2.0f;
constexpr float kTimerSeconds = 60.0f;
// The menu's minigame layout.
constexpr int kMinigameMode = 2;

struct sDustStart {
    const char* mParticle;
    float mX;
    float mY;
    float mDelay;
};

// The two ENTER clouds start at once at the sides; the rest follow 1.2 s later, still inside the
// 3.0 s that ScheduleNextStage leaves before the next board.
const sDustStart kDust[] = {
    {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R", 1000.0f, 600.0f, 0.0f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", 330.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", 668.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L", 20.0f, 600.0f, 0.0f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", 330.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", 668.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_SHINY_STAR", 512.0f, 330.0f, 1.2f},
};

void ZoomBack(float duration)
{
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, duration);
}

} // namespace

TwoMatchingMinigame::TwoMatchingMinigame() : mStageReached(0), mFinishCalled(false) {}

TwoMatchingMinigame::TwoMatchingMinigame(MivoAppBase* app, const std::string& instance)
    : TakeUseGamesBase(app), mInstance(instance), mStageReached(0), mFinishCalled(false)
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        SetFont(resources->FindFont("FONT_DEFAULT"));
    // Both names hold one scene: what InitScene loads into mOwnScene is what Draw reaches through
    // mCurrentSubGame.
    mOwnScene = mSubGame.mScene;
    if (app != nullptr)
        app->LoadProperties(kPropertiesFile, false);
    SetCurrentSubGame(&mSubGame);
    // Read once, here; LoadLevel and InitScene use the member later. Without a profile it stays 0,
    // the first stage.
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        mStageReached = profile->GetInt(GetProgressKey(), 0);
}

TwoMatchingMinigame::~TwoMatchingMinigame()
{
    SetCurrentSubGame(nullptr);
    mSubGame.Reset();
    // The game lets go of its buttons while this scene still is one.
    mGame.reset();
}

void TwoMatchingMinigame::AddedToManager(WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    StartSceneInit();
}

// Saves the stage index for the next visit: leaving during the third stage stores 2. When no level
// was loaded there is no game, and the progress already saved is left alone. Setting the menu back
// to mode 0 also matters to InitScene, which plays the start sound just in that mode.
void TwoMatchingMinigame::RemovedFromManager(WidgetManager* manager)
{
    TakeUseGamesBase::RemovedFromManager(manager);
    if (mMenu)
        mMenu->SetMode(0);
    if (mGame)
        if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
            profile->SetInt(GetProgressKey(), static_cast<int>(mGame->GetCurrentStage()));
}

void TwoMatchingMinigame::UpdateF(float dt)
{
    TakeUseGamesBase::UpdateF(dt);
    MarkDirty();
}

void TwoMatchingMinigame::Draw(Graphics* g)
{
    DrawSceneFrame(g, mCurrentSubGame != nullptr ? mCurrentSubGame->mScene.get() : nullptr, mCarried);
}

void TwoMatchingMinigame::KeyDown(int key)
{
    TakeUseGamesBase::KeyDown(key);
}

void TwoMatchingMinigame::GetResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

void TwoMatchingMinigame::mReset()
{
    TakeUseGamesBase::mReset();
    StartSceneInit();
}

// An empty command serves as a timer: its finish function builds the scene once GetLeaveDelay()
// has passed. Both being added to the manager and a reset come through here.
void TwoMatchingMinigame::StartSceneInit()
{
    const CommandPtr start = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    start->AddFinishFunction(nsFunctionInfo::Transient([this] { InitScene(); }));
}

// The first run loads the scene and the level and resumes at the saved stage; a later run, with
// mGame present, just rebuilds the current board. If the level could not be loaded mGame stays
// null, so a later run tries the loading again.
void TwoMatchingMinigame::InitScene()
{
    // Has to be asked before the mode changes further down.
    if (mMenu && mMenu->GetMode() == 0)
        PlaySound(kStartSound);
    if (!mGame) {
        // The base version is named on purpose: this class's own mReset would schedule InitScene
        // once more.
        TakeUseGamesBase::mReset();
        mOwnScene->SetOwner(this);
        mOwnScene->Clear();
        mOwnScene->Load(kSceneFile);
        if (mMenu)
            mOwnScene->ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
        SetCurrentSubGame(&mSubGame);
        LoadLevel(std::string(kLevelFolder) + mInstance + ".xml");
        if (mGame) {
            mGame->SetOnAllStagesDone(nsFunctionInfo::Transient([this] { FinishGame(); }));
            // With 2 saved, this starts stage 2 and then fills the slots of stages 0 and 1. The
            // board it builds also gives the elements their buttons, which the tutorial below
            // needs for its zoom.
            mGame->RestoreProgress(static_cast<unsigned int>(mStageReached));
        }
    } else {
        if (mMenu)
            mMenu->Init();
        SetCurrentSubGame(&mSubGame);
        // StartStage and not SetStage: the stage stays the same, so no new stage start goes to the
        // statistics. The selection and the lock are cleared.
        mGame->StartStage();
    }
    ShowMajorHint(false);
    if (mMenu) {
        mMenu->LoadQuestionScene(kQuestionScene, false, 0);
        mMenu->ShowMinigameExit(true);
        mMenu->SetMode(0);
        // The clock starts from the callback of the mode change, not here.
        mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] { StartMinigameTimer(); }));
    }
    // Nothing else lifts the cover that hides the scene while it is built: without this the board stays black.
    StartCoverFadeOut();
    StartTutorialIfNeeded();
}

// Turns the children of _root.Board into stages and their picture children into elements, in clip
// order. Both failing returns come before mGame is created, so a null mGame is the sign of a
// failed load that the other methods test for.
bool TwoMatchingMinigame::LoadLevel(const std::string& path)
{
    const std::shared_ptr<Scene> level = Scene::Create();
    // A level that cannot be read leaves the minigame without a game: skipping or leaving still closes it.
    if (!level->Load(path))
        return false;
    const std::shared_ptr<ClipBase> board = level->GetClip("_root.Board");
    if (!board)
        return false;
    mGame = std::make_shared<TwoMatchingGame>(mWidgetManager, this);
    // The saved value is signed and the index is not: -1 would turn into a huge index, so it is
    // raised to 0 first.
    mGame->SetCurrentStage(static_cast<unsigned int>(std::max(mStageReached, 0)));
    // StartStage hangs its clips under the board clip, so the game must hold the one that sits in
    // the scene. If the scene gives none back, the game keeps the clip it made itself.
    if (const std::shared_ptr<Clip> copy = mOwnScene->AddClone("_root.Board", mGame->GetBoardClip()))
        mGame->SetBoardClip(copy);
    for (const std::shared_ptr<ClipBase>& stageClip : board->GetChildren()) {
        if (!stageClip)
            continue;
        TwoMatchingGame::Stage stage;
        const MivoVector2 origin = stageClip->GetTranslation();
        for (const std::shared_ptr<ClipBase>& child : stageClip->GetChildren()) {
            if (!child)
                continue;
            const auto image = std::dynamic_pointer_cast<TImageExRenderable>(child->GetContent());
            if (!image)
                continue;
            TwoMatchingGame::Elem elem;
            const MivoVector2 at = child->GetTranslation();
            // The clip StartStage makes for a stage is new and has no offset of its own, so the
            // offset goes into each element: a stage at 100 with a child at 40 gives 140.
            elem.mX = origin.x + at.x;
            elem.mY = origin.y + at.y;
            // fmod keeps the sign, so -390 becomes -30 here and 330 after the addition.
            float rotation = std::fmod(child->GetRotation(), 360.0f);
            if (rotation < 0.0f)
                rotation += 360.0f;
            // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in a float;
            // it becomes 0 to keep the range half open.
            elem.mRotation = rotation < 360.0f ? rotation : 0.0f;
            // The horizontal scale alone is kept, with its sign for mirroring; StartStage uses its
            // absolute value as the vertical one.
            elem.mScale = child->GetScale().x;
            elem.mImage = image->GetResourceId();
            stage.mElements.push_back(elem);
        }
        // A stage clip without pictures is added too, with no elements, so that stage indices keep
        // following the clips.
        mGame->AddStage(stage);
    }
    return true;
}

// Asked for twice, by the menu's mode change and by the last tutorial step. During the tutorial
// the first request does nothing, so a new player's time begins after the lesson.
void TwoMatchingMinigame::StartMinigameTimer()
{
    if (IsTutorialCompleted() && mMenu)
        mMenu->StartTimer(kTimerSeconds, nullptr);
}

// Kept under the class name, not under mInstance: a lesson finished in one instance counts for the
// others of the same profile.
bool TwoMatchingMinigame::IsTutorialCompleted() const
{
    return ProfileIsGameCompleted(kClassName);
}

void TwoMatchingMinigame::StartTutorialIfNeeded()
{
    if (!IsTutorialCompleted())
        TutorialStep(0);
}

std::vector<TRect<float>> TwoMatchingMinigame::GetAreasKeptClear() const
{
    // After the last stage the index equals the number of stages, so it must be checked before it
    // is used.
    if (!mGame || mGame->GetCurrentStage() >= mGame->GetStages().size())
        return {};
    std::vector<Widget*> cells;
    for (const TwoMatchingGame::Elem& elem : mGame->GetStages()[mGame->GetCurrentStage()].mElements)
        cells.push_back(elem.mButton.get());
    return AreaAround(cells);
}

// Each step hands the next one on as a callback: 0 introduces, 1 and 2 point at the first and
// second picture of the pair, 3 shows the closing text, 4 records the lesson and starts normal
// play.
void TwoMatchingMinigame::TutorialStep(int step)
{
    TwoMatchingGame::Elem* first = nullptr;
    TwoMatchingGame::Elem* second = nullptr;
    switch (step) {
    case 0:
        ShowLongMessage(kTutorialTexts[0], nsFunctionInfo::Transient([this] { TutorialStep(1); }));
        break;
    case 1:
    case 2: {
        const bool paired = mGame && mGame->FindPair(first, second);
        const TwoMatchingGame::Elem* target = !paired ? nullptr : step == 1 ? first : second;
        // The text must not hide the picture it asks for: over a picture of the top row it goes lower, and
        // otherwise it stays in its place (the zoom of the step before moved it for this one).
        if (target != nullptr && target->mButton) {
            const ButtonWidget& button = *target->mButton;
            if (IsUnderHintBox(MivoVector2(button.mX + button.mWidth * 0.5f, button.mY + button.mHeight * 0.5f)))
                UseAlternateHintPositionOnce(kLessonTextDrop);
            else
                CancelAlternateHintPosition();
        }
        // The message gets no callback because the zoom below is what leads to the next step.
        ShowModalMessage(kTutorialTexts[step], nullptr);
        // Without a pair the tutorial goes on without the zoom.
        if (target != nullptr) {
            ZoomToObject(target->mButton, nsFunctionInfo::Transient([this, step] { TutorialStep(step + 1); }), "",
                         1.0);
        } else {
            TutorialStep(step + 1);
        }
        break;
    }
    case 3:
        CancelHint();
        ShowLongMessage(kTutorialTexts[3], nsFunctionInfo::Transient([this] { TutorialStep(4); }));
        break;
    case 4:
        // Must come first: StartMinigameTimer and OnMatchDone both test this mark, and without it
        // there would be no clock, no dust and no next stage.
        ProfileAddCompletedGame(kClassName);
        StartMinigameTimer();
        OnMatchDone();
        break;
    default:
        break;
    }
}

// Called when a matched pair arrives and again by the last tutorial step. During the lesson the
// first call just zooms back; the second, made once the lesson is recorded, brings the dust and
// the next stage.
void TwoMatchingMinigame::OnMatchDone()
{
    ZoomBack(1.0f);
    if (!IsTutorialCompleted())
        return;
    SpawnDust();
    if (mGame)
        mGame->ScheduleNextStage();
}

bool TwoMatchingMinigame::ShowHint()
{
    TwoMatchingGame::Elem* first = nullptr;
    TwoMatchingGame::Elem* second = nullptr;
    if (!mGame || !mGame->FindPair(first, second))
        return false;
    ZoomBack(0.3f);
    // The wait equals the length of the zoom back, so the highlight comes when the view has
    // returned.
    AddCommand(nsFunctionInfo::Transient([this] { ShowHintHighlight(); }), 0.0f, 0.3f, false);
    return true;
}

void TwoMatchingMinigame::ShowHintHighlight()
{
    TwoMatchingGame::Elem* first = nullptr;
    TwoMatchingGame::Elem* second = nullptr;
    // The pair is looked up afresh, since the board may have changed during the delay.
    if (!mGame || !mGame->FindPair(first, second) || !first->mButton || !second->mButton)
        return;
    const ButtonWidget& a = *first->mButton;
    const ButtonWidget& b = *second->mButton;
    UpdateHighlightPos(a.mX + a.mWidth * 0.5f, a.mY + a.mHeight * 0.5f, b.mX + b.mWidth * 0.5f,
                       b.mY + b.mHeight * 0.5f);
}

void TwoMatchingMinigame::Finish()
{
    SettleBeforeLeave();
    CloseScene();
}

void TwoMatchingMinigame::SettleBeforeLeave()
{
    // The last pair is matched but its 3.0 s wait is still running: leaving now would drop the
    // finish, so it is made up here.
    if (!mFinishCalled && mGame && mGame->IsLastStage() && mGame->IsNextStageComing())
        FinishGame();
    // Reported while this game is still the statistics' current level, before the profile is written.
    if (mFinishCalled)
        ReportEnd(mGame && mGame->IsLastStage());
}

void TwoMatchingMinigame::ReportEnd(bool lastStage)
{
    mEndReports.Hold(lastStage, lastStage);
    mEndReports.Send();
}

void TwoMatchingMinigame::FinishGame()
{
    if (mFinishCalled)
        return;
    if (mMenu)
        mMenu->HideMinigameEndButton();
    // Set before the callback, so that a call coming back in through mOnFinished ends at the check
    // above.
    mFinishCalled = true;
    if (mOnFinished)
        mOnFinished(1);
    PlaySound(kFinishSound);
    AddCommand(nsFunctionInfo::Transient([this] { CloseScene(); }), 0.0f, kCloseDelay, false);
}

// Gives up the whole minigame, not just the current stage.
void TwoMatchingMinigame::Skip()
{
    SpawnDust();
    FinishGame();
}

// Reached directly from Finish and, 2.0 s late, from FinishGame; mCloseQueued lets just the first
// of them queue the closing.
void TwoMatchingMinigame::CloseScene()
{
    if (mCloseQueued)
        return;
    mCloseQueued = true;
    // Without a level the location could never finish its puzzle: leaving counts as the skip it is.
    if (!mGame && !mFinishCalled) {
        mFinishCalled = true;
        if (mOnFinished)
            mOnFinished(1);
    }
    // Taken now and copied into the callback, so a stage change during the leave delay does not
    // alter the report.
    const bool last = mGame && mGame->IsLastStage();
    const CommandPtr close = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    close->AddFinishFunction(nsFunctionInfo::Transient([this, last] { ReportEnd(last); }));
    close->AddFinishFunction(nsFunctionInfo::Transient([this] { CloseSelf(); }));
}

// Clicks are judged on the press. The lower bound is tested here and the upper one in
// OnElementClicked: id 487113 is element 3.
void TwoMatchingMinigame::ButtonPress(int id)
{
    if (mGame && id >= TwoMatchingGame::kFirstButtonId)
        mGame->OnElementClicked(id);
}

void TwoMatchingMinigame::ButtonDepress(int id)
{
    TakeUseGamesBase::ButtonDepress(id);
}

void TwoMatchingMinigame::SpawnDust()
{
    for (const sDustStart& dust : kDust)
        SpawnParticleLater(dust.mParticle, dust.mX, dust.mY, dust.mDelay, true);
    PlaySound(kDustSound);
}

// Moves made during the tutorial count neither for the statistics nor for points.
void TwoMatchingMinigame::ReportMove(bool correct)
{
    if (!IsTutorialCompleted())
        return;
    StatsReportMove(correct);
    if (correct && mMenu) {
        MivoAppBase* app = GetApp() != nullptr ? GetApp() : GetMivoApp();
        if (app != nullptr)
            mMenu->AddPoints(app->GetPropertyInt(kPointsProperty));
    }
}

void TwoMatchingMinigame::ReportStageStarted()
{
    if (IsTutorialCompleted())
        StatsReportStageStarted();
}

// LockStage calls this while the index still names the stage just won. Of four stages, 0 to 2 are
// reported here; for stage 3 the end button is hidden instead, and its end goes out through
// ReportEnd.
void TwoMatchingMinigame::ReportStageEnd()
{
    if (!IsTutorialCompleted() || !mGame)
        return;
    if (!mGame->IsLastStage())
        StatsReportStageEnd(true);
    else if (mMenu)
        mMenu->HideMinigameEndButton();
}

} // namespace Mivo
