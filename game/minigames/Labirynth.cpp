// TLabirynth: the scene build, input routing, the run and the exit reactions, the hint, the tutorial and the
// close; the shared integer clamp.
#include "game/minigames/Labirynth.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/GameApp.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/minigames/LabirynthTexts.h"


namespace Mivo {

// Runs the labyrinth minigame around a cLabLevel. InitScene builds the scene, loads the level file
// and hooks up the callbacks; each update then hands the level the pointer and the time unless the
// scene is frozen. The start button sends the character off, and the level answers at the exit
// through OnExitReached and after a walk back through OnWalkBackDone, which frees the button
// again. A win or a skip closes the scene, and AddCloseSteps reads which it was. Until the profile
// lists the game, TutorialStep leads through five steps, with mTutorialLock keeping clicks from
// the level.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

namespace {

// Indexed by tutorial step minus one: steps 1 to 4 each show a text, step 5 has none.
const char* const kTutorialTexts[] = {LabTexts::kLabirynthHint1.mId, LabTexts::kLabirynthHint2.mId,
                                      LabTexts::kLabirynthHint3.mId, LabTexts::kLabirynthHint4.mId};
// The square the tutorial's zooms frame around a point.
constexpr float kZoomSide = 200.0f;
// The free square the tutorial's point marks: drawn only while the tutorial waits for its click.
constexpr const char* kTutorialSquare = "_root.ArrowTutorialPoint.Square";

} // namespace

TLabirynth::TLabirynth() : mLevelFile(kDefaultLevel) {}

TLabirynth::TLabirynth(MivoAppBase* app) : TMinigameBase(app), mLevelFile(kDefaultLevel) {}

TLabirynth::~TLabirynth()
{
    // The level's callbacks point into this scene.
    if (mLevel) {
        // The scene was given mLevel too, so the level may live on after this object; without
        // owner and spawner its sounds and effects do nothing.
        mLevel->SetOwner(nullptr);
        mLevel->SetSpawner(nullptr);
        mLevel->SetKeysMissingCallback(nullptr);
        mLevel->SetAllKeysCallback(nullptr);
        mLevel->SetWalkBackDoneCallback(nullptr);
    }
}

// ---------------------------------------------------------------- scene operations

void TLabirynth::OnAttached()
{
    ClosePopupWidget();
    // Marks the next InitScene as the first since attaching; a later one puts the menu straight
    // into minigame mode.
    mFirstInit = true;
    mWon = false;
    mSkipped = false;
}

void TLabirynth::OnDetaching()
{
    // Both are loops and would otherwise play on after the scene has gone.
    StopSound(cLabLevel::kSoundMoving);
    StopSound(cLabLevel::kSoundReset);
}

void TLabirynth::UpdateF(float dt)
{
    TMinigameBase::UpdateF(dt);
    // A frozen scene moves neither cursor nor level, so the character, the hint and the countdown
    // to the walk back all wait.
    if (mLevel && !IsFrozen()) {
        const MivoVector2 pointer = GetPointerPosition();
        mLevel->SetCursor(pointer.x, pointer.y);
        mLevel->Tick(dt);
    }
    MarkDirty();
}

void TLabirynth::MouseDownButton(int x, int y, int button, int clicks)
{
    mMouseDown = true;
    mRightButton = button == 1;
    TMinigameBase::MouseDownButton(x, y, button, clicks);
}

void TLabirynth::MouseUpAt(int x, int y)
{
    // The lock holds back only the level; the base class still gets the release.
    if (!mTutorialLock && mLevel) {
        // The release's own point: the one the tutorial presses is where its point lies, wherever the pointer is.
        mLevel->SetCursor(static_cast<float>(x), static_cast<float>(y));
        mLevel->Click();
    }
    mMouseDown = false;
    TMinigameBase::MouseUpAt(x, y);
}

void TLabirynth::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
}

std::shared_ptr<PYX::pyxParticleSystem> TLabirynth::Spawn(const std::string& name, float x, float y)
{
    // The level fires the returned system itself, in its own SpawnParticles.
    return SpawnParticles(name, x, y, false);
}

// ---------------------------------------------------------------- build

void TLabirynth::InitScene()
{
    mReset();
    StopSound(cLabLevel::kSoundMoving);
    StopSound(cLabLevel::kSoundReset);
    PlayStartSound();
    StatsReportStageStarted();
    LoadLocalizedFile(kPropertiesFile);
    // Made once and kept when the scene is built again; loading the level file below gives it
    // fresh grids and a new character.
    if (!mLevel) {
        mLevel = std::make_shared<cLabLevel>(this);
        mLevel->SetOwner(this);
    }
    mSubGame.Reset();
    SetCurrentSubGame(&mSubGame);
    LoadOwnScene(kSceneFile);
    Scene& scene = *mSubGame.mScene;
    if (mMenu)
        scene.ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
    scene.ReplaceWithContent("_root.Lab", mLevel, "Lab", true);

    mArrowTutorialPoint = CreateActiveObject("_root", "ArrowTutorialPoint", "ArrowTutorialPointDef");
    if (mArrowTutorialPoint) {
        mArrowTutorialPoint->mSetActive(false);
        mArrowTutorialPoint->SetDescription("");
    }

    ResourceManager* resources = GetGlobalResourceManager();
    // Without the tileset the build ends here: no level file is loaded and no start button is
    // made.
    if (resources == nullptr || resources->FindImageRes(kTileset) == nullptr)
        return;
    mLevel->SetTileset(kTileset);

    // Set on each build, because the level empties both exit callbacks as it uses them.
    mLevel->SetAllKeysCallback([this] { OnExitReached(true); });
    mLevel->SetKeysMissingCallback([this] { OnExitReached(false); });
    mLevel->SetWalkBackDoneCallback([this] { OnWalkBackDone(); });
    mLevel->SetKeyImage(scene.GetClip("_root.FancyKey"));
    mLevel->SetArrowImage(scene.GetClip("_root.FancyArrow"));
    if (const std::shared_ptr<ClipBase> shift = scene.GetClip("_root.PlayerShift"))
        mLevel->SetCharacterOffset(shift->GetTranslation().x, shift->GetTranslation().y);
    mLevel->LoadLevel(mLevelFile);

    ShowMajorHint(mFirstInit);
    LoadQuestionScene(kQuestionScene);
    SwitchSubGame(&mSubGame);
    if (mMenu)
        mMenu->SetMode(mFirstInit ? 0 : kMinigameMode);

    // A game the profile does not list yet starts with the tutorial and locked menu buttons; step
    // 5 adds it to the profile and unlocks them.
    if (!ProfileIsGameCompleted(kClassName)) {
        if (mMenu) {
            mMenu->ChangeMode(kMinigameMode, nullptr);
            mMenu->SetButtonsLocked(true);
        }
        AddTrackedCommand(nsFunctionInfo::Transient([this] { TutorialStep(1); }), 0.0f, 0.1f);
    } else if (mFirstInit && mMenu) {
        // The hint recharge is handed to the mode change to start from there; with the tutorial it
        // waits for step 5.
        mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] { StartHintRecharge(); }));
    }
    // The labyrinth ends by a win or a skip only.
    if (mMenu)
        mMenu->ShowMinigameExit(false);

    mStartButton = CreateWidgetControler("StartButton", "StartBtnDef");
    if (mStartButton) {
        mStartButton->SetReleaseCallback([this] { OnStartButton(); });
        mStartButton->SetHitTestWhenHidden(true);
    }
    mFirstInit = false;
    // While this flag is set Tick ignores the exit. Clearing it here also covers a character kept
    // from before because the level file was refused.
    mLevel->GetCharacter().SetStoppedAtExit(false);
}

// ---------------------------------------------------------------- play

void TLabirynth::StartRun(cLabLevel& level)
{
    // Stays off until the level's OnWalkBackDone, so arrows cannot be laid or turned during a run.
    level.SetInputEnabled(false);
    cLabCharacter& character = level.GetCharacter();
    // Tries directions 0 to 3 in turn and stops at the first that gets the character moving; one
    // already moving is left alone.
    for (int direction = 0; direction < 4 && !character.IsMoving(); ++direction)
        character.Move(direction);
    // The level stops this loop itself, on reaching the exit or on a bump.
    level.PlayLoop(cLabLevel::kSoundMoving);
}

void TLabirynth::OnStartButton()
{
    if (!mLevel)
        return;
    StartRun(*mLevel);
    // One run at a time: the button takes no press until the character is back.
    if (mStartButton)
        mStartButton->SetHitTestWhenHidden(false);
}

void TLabirynth::OnWalkBackDone()
{
    if (mStartButton)
        mStartButton->SetHitTestWhenHidden(true);
    // Tick emptied this callback when it used it; without setting it again, a second arrival with
    // keys missing would bring no message.
    if (mLevel)
        mLevel->SetKeysMissingCallback([this] { OnExitReached(false); });
}

void TLabirynth::OnExitReached(bool allKeys)
{
    if (allKeys) {
        // The flag keeps a second call from closing twice, and it is set before CloseScene because
        // the close steps read it.
        if (!mWon) {
            mWon = true;
            CloseScene();
        }
        PlaySound(kFinishSound);
        return;
    }
    // Only the message and the sparkle happen here; the level starts the walk back itself once
    // this returns.
    ShowMessage(kNotEnoughKeys, 0, 0.2f);
    FireParticles("_root.FancyKey.Sparkle");
}

bool TLabirynth::ShowHint()
{
    // The level moves and draws this system along the way to the exit. The answer is true even
    // when no way is found.
    if (mLevel)
        mLevel->ShowHint(SpawnParticles("PARTICLE_LAB_ARROW", 0.0f, 0.0f, false));
    return true;
}

bool TLabirynth::HasOpenHint()
{
    // More than a query: each call plays the hint sound.
    PlaySound(Snd::SOUND_LAB_HINT);
    return true;
}

// ---------------------------------------------------------------- tutorial

void TLabirynth::TutorialStep(int step)
{
    // Each step passes the next one on as the continuation of its message or zoom, so the order of
    // the tutorial lies in these calls.
    mTutorialStep = step;
    switch (step) {
    case 1:
        mTutorialLock = true;
        ShowLongMessage(kTutorialTexts[0], nsFunctionInfo::Transient([this] { TutorialStep(2); }));
        break;
    case 2: {
        const MivoVector2 key = mLevel ? mLevel->FindFirstKey() : MivoVector2(512.0f, 384.0f);
        // A 200 x 200 square around the key: a centre at (172, 124) gives the corner (72, 24).
        ZoomToRect(key.x - kZoomSide / 2.0f, key.y - kZoomSide / 2.0f, kZoomSide, kZoomSide);
        ShowModalMessage(kTutorialTexts[1], nsFunctionInfo::Transient([this] { TutorialStep(3); }));
        break;
    }
    case 3:
        if (!mArrowTutorialPoint || !mArrowTutorialPoint->GetButton()) {
            // Without its point the tutorial cannot ask for the press: it goes on without it.
            TutorialStep(4);
            break;
        }
        mArrowTutorialPoint->mSetActive(true);
        ShowTutorialSquare(true);
        // This message has no continuation; the tutorial goes on through the one given to
        // ZoomToObject.
        ShowModalMessage(kTutorialTexts[2], nullptr);
        ZoomToObject(mArrowTutorialPoint->GetButton(), nsFunctionInfo::Transient([this] { TutorialStep(4); }), "",
                     1.0);
        break;
    case 4: {
        CancelHint();
        if (mArrowTutorialPoint) {
            EndObjectHighlight(mArrowTutorialPoint->GetButton().get());
            mArrowTutorialPoint->mSetActive(false);
            ShowTutorialSquare(false);
            // The scene's own press and release at the point lay the arrow there.
            const std::shared_ptr<ClipBase> clip = mSubGame.mScene->GetClip("_root.ArrowTutorialPoint");
            if (clip) {
                const MivoVector2 at = clip->GetTranslationAbsolute();
                // The lock has to be open for this one click, or MouseUpAt would not pass it to
                // the level; it closes again right after.
                mTutorialLock = false;
                MouseDownButton(static_cast<int>(at.x), static_cast<int>(at.y), 0, 1);
                MouseUpAt(static_cast<int>(at.x), static_cast<int>(at.y));
            }
        }
        mTutorialLock = true;
        if (const std::shared_ptr<ClipBase> start = mSubGame.mScene->GetClip("_root.StartButton")) {
            const MivoVector2 at = start->GetTranslationAbsolute();
            ZoomToRect(at.x - kZoomSide / 2.0f, at.y - kZoomSide / 2.0f, kZoomSide, kZoomSide);
        }
        ShowLongMessage(kTutorialTexts[3], nsFunctionInfo::Transient([this] { TutorialStep(5); }));
        break;
    }
    case 5:
        if (mArrowTutorialPoint)
            EndObjectHighlight(mArrowTutorialPoint->GetButton().get());
        StartHintRecharge();
        // InitScene looks up the same name, so later builds leave the tutorial out.
        ProfileAddCompletedGame(kClassName);
        if (mMenu)
            mMenu->SetButtonsLocked(false);
        mTutorialLock = false;
        break;
    default:
        break;
    }
}

void TLabirynth::ShowTutorialSquare(bool show)
{
    if (const std::shared_ptr<ClipBase> square = mSubGame.mScene ? mSubGame.mScene->GetClip(kTutorialSquare) : nullptr)
        if (const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(square->GetContent()))
            picture->mSetVisible(show);
}

// ---------------------------------------------------------------- end

void TLabirynth::Skip()
{
    if (mLevel)
        mLevel->GetCharacter().Halt();
    // The flags are set before CloseScene because AddCloseSteps reads them; the lock keeps further
    // clicks from the level while the scene closes.
    mWon = false;
    mSkipped = true;
    mTutorialLock = true;
    CloseScene();
}

void TLabirynth::OnCloseQueued()
{
    if (const FinishCallback onFinished = GetOnFinished())
        onFinished();
}

void TLabirynth::AddCloseSteps(TCommand& close)
{
    if (mNextLocation && (mWon || mSkipped)) {
        const std::shared_ptr<Widget> next = mNextLocation;
        MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
        // Captures the app and the next screen by value instead of this object, so the step does
        // not need the scene to be alive.
        close.AddFinishFunction(nsFunctionInfo::Transient([app, next] {
            if (app != nullptr)
                app->PushScreen(next, false);
        }));
        FadeOutCurrentMusic();
        // Cleared so that a second close cannot push the same screen again; the step above holds
        // its own reference.
        mNextLocation.reset();
    }
    AddLeaveStep(close);
    // A skip moves on to the next screen like a win, but is reported with mWon false.
    AddReportSteps(close, mWon, mWon);
}

} // namespace Mivo
