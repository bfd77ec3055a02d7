// TMinigameWheels2D: the scene: attach and detach, the scene file and its variables, the wheel and reset
// objects, the player's presses, the wheels' and arms' animations, glows, dust, and the letter's ambience.
#include "game/minigames/Wheels2D.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/WheelsObject.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/ObjectDefs.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Mivo {

namespace {

const char* const kLocalizedTexts = "properties\\localized\\Wheels2D.xml";
const char* const kQuestionPage = "properties/QuestionHints/Wheels.xml";
// InitScene and SetUpStage start these two loops, and RemovedFromManager stops them by the same
// ids, so an id changed in only one of those places would leave a loop playing after the game is
// detached.
const char* const kRotateLoop = Snd::SOUND_WHEELS_ROTATE_LOOP;
const char* const kMoveLoop = Snd::SOUND_WHEELS_MOVE_LOOP;
// The buttons are centred on their wheels once the first frame has placed the clips.
constexpr float kAlignDelay = 0.002f;
// Added to mNextStageTime so that the buttons are aligned and enabled after the new wheel's spawn,
// which SetUpStage queues for mNextStageTime itself.
constexpr float kAfterMoveDelay = 0.01f;
constexpr float kSpinStep = 0.1f;

// The whole text must be a number.
bool ParseInt(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    // strtol skips leading blanks but stops at trailing ones, so " 12" passes while "12 " and
    // "12a" fail. A number too big for long comes back as the largest or smallest long and fails
    // the range test, which also makes the cast to int lossless. On failure out is left as it was.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || value < -1000000L || value > 1000000L)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseFloat(const std::string& text, float& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // isfinite turns away the infinity that strtof returns on overflow, and the words "inf" and
    // "nan", which strtof reads as numbers.
    if (end == nullptr || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

} // namespace

// Arms are numbered from 1 while mValues and mWheelObjects count from 0, so arm 3 belongs to index
// 2. OnWheelPressed reads the number back from the last character of this path, which therefore
// has to stay a single digit at the end.
std::string TMinigameWheels2D::ArmPath(int arm)
{
    return "_root.Table.Arm" + std::to_string(arm);
}

std::string TMinigameWheels2D::WheelPath(int arm)
{
    return ArmPath(arm) + ".Wheel";
}

// For a letter other than D or K the name is empty and InitScene loads no file. The scene
// variables then take their default values.
std::string TMinigameWheels2D::GetSceneFile() const
{
    return mLetter == "D" || mLetter == "K" ? "properties\\SceneWheels2D_" + mLetter + ".xml" : std::string();
}

// The actions passed here capture this without owning it. Going through the tracked commands
// matters because StartSceneInit and RemovedFromManager clear those when the scene is rebuilt or
// the game is detached.
TMinigameWheels2D::CommandPtr TMinigameWheels2D::Later(float delay, const Action& action)
{
    return AddTrackedCommand(nsFunctionInfo::Transient(action), 0.0f, delay);
}

// Takes an index from 0 and adds 1 for the arm's path. The result is never null, so
// RotateWheelsToValues and SpinWheels use it without a test. The substitute is a new object on
// each call and keeps no rotation from one call to the next.
std::shared_ptr<TTransform> TMinigameWheels2D::WheelTransform(int index) const
{
    std::shared_ptr<TTransform> transform = mWheelsScene ? mWheelsScene->GetTransform(WheelPath(index + 1)) : nullptr;
    // A wheel the scene lacks still turns, without effect.
    return transform ? transform : std::make_shared<TTransform>();
}

void TMinigameWheels2D::StartFaderNamed(const std::string& name)
{
    StartFader(name, 0.0f, false);
}

void TMinigameWheels2D::PlaySceneSound(const std::string& id, bool looping, float playTime)
{
    PlaySound(id, 0, 1.0, looping, playTime, false);
}

// ---------------------------------------------------------------- attach, detach, frame

void TMinigameWheels2D::AddedToManager(WidgetManager* manager)
{
    TakeUseGamesBase::AddedToManager(manager);
    // The popup covers the screen until the last step of InitScene fades it out; InitScene itself
    // runs only after the delay set in StartSceneInit.
    RaisePopupWidget();
    StartSceneInit();
}

void TMinigameWheels2D::RemovedFromManager(WidgetManager* manager)
{
    TakeUseGamesBase::RemovedFromManager(manager);
    // Pending commands hold a plain this pointer and LavaBlow queues itself again each time it
    // runs, so the queues are emptied before the sounds are stopped. Otherwise a queued step could
    // still act on the detached game.
    mTrackedCommands.clear();
    mCommands.RemoveAll();
    StopSound(kRotateLoop, true);
    StopSound(kMoveLoop, true);
    // The key joins the letter and the class name, so each letter's scene keeps its own wheel
    // count. Without a current profile nothing is stored.
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetInt(mLetter + GetClassName() + "_LAST_WHEELS_NR", mLastWheelsNr);
}

void TMinigameWheels2D::UpdateF(float dt)
{
    TakeUseGamesBase::UpdateF(dt);
    MarkDirty();
}

void TMinigameWheels2D::Draw(Graphics* g)
{
    // Only the table's scene once it is the scene of the frame.
    DrawSceneFrame(g, mScene != nullptr && mScene == mWheelsScene.get() ? mWheelsScene.get() : nullptr, mCarried);
}

void TMinigameWheels2D::GetResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back(kGroup);
    atlases.push_back(kAtlas);
    mLaunchGroups.AppendTo(groups, atlases);
}

void TMinigameWheels2D::ReleaseObjects()
{
    // The copy keeps the objects alive through the loop and lets the reset button go through the
    // same steps without being added to mWheelObjects.
    std::vector<std::shared_ptr<TWheelsObject>> objects = mWheelObjects;
    if (mResetButton)
        objects.push_back(mResetButton);
    for (const std::shared_ptr<TWheelsObject>& object : objects) {
        Widget* button = object->GetButton().get();
        // mManagedWidgets holds plain pointers, so the button has to leave that list before the
        // object that shares its ownership is released.
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), button),
                              mManagedWidgets.end());
        if (button->mWidgetManager != nullptr)
            button->mWidgetManager->RemoveWidget(button);
    }
    mWheelObjects.clear();
    mResetButton.reset();
}

// The buttons of the previous scene are released before the new scene replaces it. InitScene then
// fills both mWheelObjects and mResetButton again from empty.
void TMinigameWheels2D::mReset()
{
    TakeUseGamesBase::mReset();
    ReleaseObjects();
    mWheelsScene = Scene::Create();
    SetCurrentSubGame(&mWheels);
}

void TMinigameWheels2D::StartSceneInit()
{
    // Steps left from an earlier start are dropped before InitScene is queued, so that none of
    // them acts on the scene about to be built, and the state of a pending close is cleared with
    // them.
    mTrackedCommands.clear();
    mCommands.RemoveAll();
    mPendingEnd = nullptr;
    mCloseQueued = false;
    mCloseReports.Drop();
    AddCommand(nsFunctionInfo::Transient([this] { InitScene(); }), GetLeaveDelay());
}

// ---------------------------------------------------------------- scene initialisation

void TMinigameWheels2D::ReadSceneVariables()
{
    const Scene& scene = *mWheelsScene;
    const auto readInt = [&scene](const char* name, int fallback) {
        int value = fallback;
        if (!ParseInt(scene.GetString(name, ""), value)) {
            std::fprintf(stderr, "TMinigameWheels2D: scene variable %s is missing or not a number; %d is used\n",
                         name, fallback);
            value = fallback;
        }
        return value;
    };
    const auto readFloat = [&scene](const char* name, float fallback) {
        float value = fallback;
        if (!ParseFloat(scene.GetString(name, ""), value) || value < 0.0f) {
            std::fprintf(stderr, "TMinigameWheels2D: scene variable %s is missing or not a number; %g is used\n",
                         name, static_cast<double>(fallback));
            // A negative number parses well and is already in value at this point, so the fallback
            // has to be written again. Zero is accepted, which is why the code dividing by these
            // times tests them first.
            value = fallback;
        }
        return value;
    };
    // The solver holds at most 7 wheels and the game starts with 4.
    mMaxWheels = std::clamp(readInt("MaxWheels", kDefaultMaxWheels), kFirstWheels, kMostWheels);
    mWheelsRotationTime = readFloat("WheelsRotationTime", kDefaultWheelsRotationTime);
    mNextStageTime = readFloat("NextStageTime", kDefaultNextStageTime);
    // No turn at all would leave the stage solved for ever.
    mComplexity = std::max(readInt("Complexity", kDefaultComplexity), 1);
    mResetTime = readFloat("ResetTime", kDefaultResetTime);
}

void TMinigameWheels2D::InitScene()
{
    mReset();
    mWheelsScene->SetOwner(this);
    MivoAppBase* app = mApp != nullptr ? mApp : GetMivoApp();
    if (app != nullptr)
        app->LoadProperties(kLocalizedTexts, false);
    const std::string file = GetSceneFile();
    if (!file.empty())
        mWheelsScene->Load(file);
    if (mMenu)
        mWheelsScene->ReplaceWithContent("_root.Menu", mMenu, "Menu", true);
    // The scene becomes current only after the file is loaded and the menu put in place. The
    // variables are read after loading too, because mMaxWheels decides how many wheel objects are
    // made below.
    SetScene(mWheelsScene.get());
    ReadSceneVariables();

    mWheelCount = kFirstWheels;
    SetGoal(1);

    if (mLetter == "D") {
        SetVisible("_root.background2", false);
        SetVisible("_root.lava.img", false);
        SetParticlesActive("_root.lava.LavaFire_1", true);
        SetParticlesActive("_root.lava.LavaFire_2", true);
    } else if (mLetter == "K") {
        SetVisible("_root.background1", false);
        for (int i = 1; i <= 12; ++i)
            SetParticlesActive("_root.Fire_" + std::to_string(i), true);
        // Starts four independent chains, one for each blow, with random first delays so that they
        // do not erupt together. LavaBlow keeps each chain going.
        for (int blow = 1; blow <= 4; ++blow)
            Later(RandFloat(3.0f), [this, blow] { LavaBlow(blow); });
    }

    ObjectDef wheelDef;
    mWheelsScene->GetObjectDef("WheelButtonDef", wheelDef, ObjectDef());
    mValues.clear();
    // Objects and values are made for the largest wheel count at once. A later stage then only
    // raises mWheelCount and enables one more object, and no index below mMaxWheels falls outside
    // either list.
    for (int arm = 1; arm <= mMaxWheels; ++arm) {
        auto wheel = std::make_shared<TWheelsObject>(*this, ArmPath(arm), "Wheel", wheelDef);
        wheel->SetPressHandler([this](TWheelsObject& object) { OnWheelPressed(object); });
        mWheelObjects.push_back(wheel);
        wheel->SetClickHandler([this](TWheelsObject& object) { OnWheelClicked(object); });
        wheel->SetMouseEnterHandler([this, arm](TWheelsObject&) { ShowWheelGlow(arm); });
        wheel->SetMouseLeaveHandler([this, arm](TWheelsObject&) { HideWheelGlow(arm); });
        mValues.push_back(0);
    }
    for (int i = mWheelCount; i < static_cast<int>(mWheelObjects.size()); ++i)
        mWheelObjects[i]->SetEnabled(false);

    ObjectDef resetDef;
    mWheelsScene->GetObjectDef("ResetButtonDef", resetDef, ObjectDef());
    mResetButton = std::make_shared<TWheelsObject>(*this, "_root.Table", "ResetButton", resetDef);
    mResetButton->SetPressHandler([this](TWheelsObject& object) { OnResetPressed(object); });

    // A count stored beyond the last stage resumes at the last stage.
    mLastWheelsNr = std::clamp(mLastWheelsNr, kFirstWheels, mMaxWheels);
    // A stored count of 6 with a first stage of 4 wheels gives two solved stages. They are
    // replayed through StageCompleted in place of setting the count directly.
    const int solvedStages = mLastWheelsNr - kFirstWheels;
    for (int stage = 0; stage < solvedStages; ++stage)
        StageCompleted(true, true);

    Later(kAlignDelay, [this] { AlignWheelButtons(); });
    GenerateLinks();
    Scramble(mComplexity);
    // The loop lasts exactly as long as the opening turn of the wheels, and the closing sound is
    // delayed by the same time, so the two meet without a gap.
    PlaySceneSound(kRotateLoop, true, mWheelsRotationTime);
    PlaySoundDelayed(mWheelsRotationTime, Snd::SOUND_WHEELS_ROTATE_END);
    RotateWheelsToValues(mWheelsRotationTime);
    // No fade here: the glows take their state at once, since there is no earlier position to
    // change from.
    UpdateGoodGlows(false);
    StatsReportStageStarted();

    if (mMenu) {
        mMenu->SetMode(0);
        mMenu->ChangeMode(2, [this] { OfferEndButton(); });
        mMenu->SetEndButtonLabel(false);
    }
    ShowMajorHint(false);
    if (mMenu)
        mMenu->ShowMinigameExit(true);
    // InitScene can run again for the same game object; the flag keeps the start sound to the
    // first time.
    if (!mStartSoundPlayed) {
        PlaySceneSound(Snd::SND_COMMON_MG_START);
        mStartSoundPlayed = true;
    }
    // The rules' page, unless the menu has one already.
    if (mMenu)
        mMenu->LoadQuestionScene(kQuestionPage, false, 0);
    ShowTutorialStep(0);
    // The cover that hid the scene while it was built fades away.
    FadeOutPopupWidget();
}

// ---------------------------------------------------------------- input

void TMinigameWheels2D::OnWheelPressed(TWheelsObject& object)
{
    const std::string& path = object.GetParentPath();
    // The path of the third arm ends in '3', which gives index 2. A character below '1' gives a
    // negative index and is refused, as is a wheel beyond those in play.
    const int index = path.empty() ? -1 : path.back() - '1';
    if (index < 0 || index >= mWheelCount)
        return;
    // Input stays off while the wheels turn, so a second press cannot start from a half-finished
    // turn. The values are tested for a solution right away, but its consequence waits until the
    // turn has been seen. When solved, input is not given back here; SetUpStage does that once the
    // next stage stands.
    DisableInput();
    TurnWheel(mTurnForward, index, true);
    // Forward is the resting state of the flag. Only a right click changes it, just before it
    // calls this method, so a left press needs to set nothing.
    mTurnForward = true;
    UpdateGoodGlows(true);
    if (IsSolved())
        Later(mWheelsRotationTime, [this] { StageCompleted(false, true); });
    else
        Later(mWheelsRotationTime, [this] { EnableInput(); });
}

void TMinigameWheels2D::OnWheelClicked(TWheelsObject& object)
{
    mTurnForward = false;
    OnWheelPressed(object);
}

void TMinigameWheels2D::OnResetPressed(TWheelsObject& /*object*/)
{
    DisableInput();
    Scramble(mComplexity);
    RotateWheelsToValues(mResetTime);
    // The spins are whole turns laid over the turn to the new values, so they add show without
    // changing where the wheels come to rest.
    SpinWheels(mResetTime);
    UpdateGoodGlows(true);
    Later(mResetTime, [this] { EnableInput(); });
    PlaySceneSound(Snd::SOUND_WHEELS_RESET);
    // The abandoned attempt is reported as not successful before the new one is reported as
    // started.
    StatsReportStageEnd(false);
    StatsReportStageStarted();
}

void TMinigameWheels2D::ShowWheelGlow(int arm)
{
    SetVisible(WheelPath(arm) + ".Glow", true);
}

void TMinigameWheels2D::HideWheelGlow(int arm)
{
    SetVisible(WheelPath(arm) + ".Glow", false);
}

void TMinigameWheels2D::DisableInput()
{
    for (const std::shared_ptr<TWheelsObject>& wheel : mWheelObjects)
        wheel->SetEnabled(false);
    if (mResetButton)
        mResetButton->SetEnabled(false);
}

void TMinigameWheels2D::EnableInput()
{
    // Objects beyond mWheelCount are disabled explicitly, so a wheel not yet in play cannot be
    // pressed. The count must therefore be up to date before this is called.
    for (size_t i = 0; i < mWheelObjects.size(); ++i)
        mWheelObjects[i]->SetEnabled(static_cast<int>(i) < mWheelCount);
    if (mResetButton)
        mResetButton->SetEnabled(true);
}

// ---------------------------------------------------------------- wheels and glows

void TMinigameWheels2D::RotateWheelsToValues(float seconds)
{
    for (int i = 0; i < mWheelCount && i < static_cast<int>(mValues.size()); ++i) {
        const std::shared_ptr<TTransform> wheel = WheelTransform(i);
        // A value is a quarter turn and the half step puts the mark in the middle of its quarter:
        // values 0 to 3 rest at 45, 135, 225 and 315 degrees.
        const float target = (static_cast<float>(mValues[i]) + 0.5f) * 90.0f;
        float delta = target - wheel->GetRotation();
        // Takes the shorter way round. From 315 to 45 degrees the difference is -270, which
        // becomes +90, so a step from value 3 to 0 goes on forward by one quarter.
        if (delta > 180.0f && delta < 360.0f)
            delta -= 360.0f;
        if (delta < -180.0f && delta > -360.0f)
            delta += 360.0f;
        if (seconds > 0.0f)
            StartRotation(wheel, delta / seconds, seconds, 0.0f, false);
        else
            wheel->Rotate(delta);
    }
}

void TMinigameWheels2D::SpinWheels(float seconds)
{
    const float half = seconds * 0.5f;
    if (!(half > 0.0f))
        return;
    for (int i = 0; i < mWheelCount; ++i) {
        const std::shared_ptr<TTransform> wheel = WheelTransform(i);
        // Each rotation covers 360 degrees in half the time, and the last may start at the half,
        // so all end by the full time. For 1 second, six rotations start at 0, 0.1 and so on to
        // 0.5. The small tolerance keeps the last start from being lost to rounding.
        for (int k = 0; k * kSpinStep <= half + 1e-4f; ++k)
            StartRotation(wheel, 360.0f / half, half, k * kSpinStep, false);
    }
}

void TMinigameWheels2D::UpdateGoodGlows(bool animate)
{
    for (int i = 0; i < mWheelCount; ++i)
        UpdateGoodGlow(i, animate);
}

void TMinigameWheels2D::UpdateGoodGlow(int index, bool animate)
{
    if (!mWheelsScene || index >= static_cast<int>(mValues.size()))
        return;
    const auto glow = mWheelsScene->GetContentAs<TImageExRenderable>(WheelPath(index + 1) + ".GoodGlow");
    if (!glow)
        return;
    const bool good = mValues[index] == mGoal;
    glow->SetOwnColor(Color(static_cast<int>(mGoalColor)));
    if (!animate) {
        glow->mSetVisible(good);
        if (good)
            glow->GetFader()->SetValue(1.0f);
        return;
    }
    if (good)
        glow->mSetVisible(true);
    const std::shared_ptr<TFader> fader = glow->GetFader();
    glow->SetColorize(true);
    // Over kGlowFadeTime the steps of rate * dt add up to about 1, up or down. A glow that comes
    // on is made visible before its fade, while one that goes out stays visible until the later
    // command hides it.
    const float rate = (good ? 1.0f : -1.0f) / kGlowFadeTime;
    AddTrackedUpdateCommand(nsFunctionInfo::Transient([fader, rate](float dt) {
                                fader->SetValue(fader->GetValue() + rate * dt);
                            }),
                            kGlowFadeTime, 0.0f);
    // good is captured by value: the command applies the result of this call even if mValues has
    // changed by then.
    Later(kGlowHideDelay, [glow, good] { glow->mSetVisible(good); });
}

void TMinigameWheels2D::HideGoodGlows()
{
    for (int i = 0; i < mWheelCount; ++i) {
        const auto glow = mWheelsScene ? mWheelsScene->GetContentAs<TImageExRenderable>(WheelPath(i + 1) + ".GoodGlow")
                                       : nullptr;
        if (!glow || !glow->IsVisible())
            continue;
        const std::shared_ptr<TFader> fader = glow->GetFader();
        glow->SetColorize(true);
        AddTrackedUpdateCommand(nsFunctionInfo::Transient([fader](float dt) {
                                    fader->SetValue(fader->GetValue() - dt / kGlowFadeTime);
                                }),
                                kGlowFadeTime, 0.0f);
        Later(kGlowHideDelay, [glow] { glow->mSetVisible(false); });
    }
}

// ---------------------------------------------------------------- stages

void TMinigameWheels2D::SetUpStage(bool fast, int wheelCount)
{
    // The count is set first because PlaceArm, AlignWheelButtons, EnableInput and
    // RotateWheelsToValues all work from it. With fast the stage stands when the call returns;
    // otherwise it builds up over mNextStageTime with input off.
    mWheelCount = wheelCount;
    DisableInput();
    if (!fast)
        StopDust(wheelCount - 1);
    for (int arm = 1; arm < wheelCount; ++arm)
        PlaceArm(arm, fast);
    // The new arm goes straight to its place by the same rule PlaceArm uses for the others: for 5
    // wheels 72 * 4.5 = 324 degrees, equal to 360 - 36.
    if (const std::shared_ptr<TTransform> arm = mWheelsScene ? mWheelsScene->GetTransform(ArmPath(wheelCount)) : nullptr)
        arm->SetRotation(360.0f - 180.0f / static_cast<float>(wheelCount));
    const std::string newArm = ArmPath(wheelCount);
    if (fast) {
        SpawnWheel(newArm, true);
        EnableInput();
        return;
    }
    PlaySceneSound(kMoveLoop, true, mNextStageTime);
    PlaySoundDelayed(mNextStageTime, Snd::SOUND_WHEELS_MOVE_END);
    Later(mNextStageTime, [this, newArm] { SpawnWheel(newArm, false); });
    Later(mNextStageTime + kAfterMoveDelay, [this] {
        AlignWheelButtons();
        EnableInput();
        StartDust();
    });
    RotateWheelsToValues(mNextStageTime);
}

void TMinigameWheels2D::PlaceArm(int arm, bool fast)
{
    const std::shared_ptr<TTransform> transform = mWheelsScene ? mWheelsScene->GetTransform(ArmPath(arm)) : nullptr;
    if (!transform)
        return;
    // Arms sit in the middle of equal sectors. Going from 4 to 5 wheels, arm 1 moves from 45 to 36
    // degrees and arm 4 from 315 to 252. Each target shrinks as wheels are added, so the
    // difference is forced negative and the arms close up in one direction.
    const float target = 360.0f / static_cast<float>(mWheelCount) * (static_cast<float>(arm) - 0.5f);
    const float delta = -std::fabs(target - transform->GetRotation());
    if (fast)
        transform->Rotate(delta);
    else if (mNextStageTime > 0.0f)
        StartRotation(transform, delta / mNextStageTime, mNextStageTime, 0.0f, false);
    else
        transform->Rotate(delta);
}

void TMinigameWheels2D::SpawnWheel(const std::string& armPath, bool fast)
{
    // The arm of a wheel not yet in play stays out of sight until its wheel is made.
    if (const std::shared_ptr<ClipBase> arm = mWheelsScene ? mWheelsScene->GetClip(armPath) : nullptr)
        arm->SetVisible(true);
    StartFaderNamed(armPath + ".WheelFader");
    if (fast)
        return;
    FireParticles(armPath + ".CreateEffect");
    PlaySceneSound(Snd::SOUND_WHEELS_WHEEL_SPAWN);
}

void TMinigameWheels2D::AlignWheelButtons()
{
    if (!mWheelsScene)
        return;
    for (int i = 0; i < mWheelCount && i < static_cast<int>(mWheelObjects.size()); ++i) {
        const std::shared_ptr<TWheelsObject>& wheel = mWheelObjects[i];
        if (const std::shared_ptr<ClipBase> clip = mWheelsScene->GetClip(wheel->GetParentPath() + ".Wheel")) {
            // The absolute position is needed because a wheel's clip lies under its rotating arm,
            // while the button is placed in game coordinates and does not follow the arm by
            // itself.
            const MivoVector2 at = clip->GetTranslationAbsolute();
            wheel->SetPosition(at.x, at.y);
        }
    }
    // The reset button sits on its parent clip, placed once the clips have their places.
    if (mResetButton)
        if (const std::shared_ptr<ClipBase> clip = mWheelsScene->GetClip(mResetButton->GetParentPath())) {
            const MivoVector2 at = clip->GetTranslationAbsolute();
            mResetButton->SetPosition(at.x, at.y);
        }
}

void TMinigameWheels2D::StartDust()
{
    for (int arm = 1; arm <= mMaxWheels; ++arm)
        SetParticlesActive(WheelPath(arm) + ".Dust", true);
}

void TMinigameWheels2D::StopDust(int arms)
{
    for (int arm = 1; arm <= arms; ++arm)
        SetParticlesActive(WheelPath(arm) + ".Dust", false);
}

void TMinigameWheels2D::LavaBlow(int index)
{
    FireParticles("_root.lava.LavaBlow_" + std::to_string(index));
    // Queues its own next run, so the chain goes on until the tracked commands are cleared. The
    // added second keeps two blows of the same index apart.
    Later(RandFloat(3.0f) + 1.0f, [this, index] { LavaBlow(index); });
}

} // namespace Mivo
