// TH1OrderGame: the scene build, the melodies played and repeated, the icicles' wobble, dip and sounds, the
// sinking backgrounds of completed melodies, the hint, skip, tutorial and the machete cursor.
#include "game/minigames/OrderGame.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/minigames/OrderTexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

const char* const kPlayMelodySound = Snd::SND_ORDER_PLAY_MELODY;
const char* const kBadMoveSound = Snd::SND_ORDER_BAD_MOVE;
const char* const kCounterSound = Snd::SND_ORDER_COUNTER;
const char* const kIcicleSoundPrefix = Snd::SND_ORDER_SOUND;
const char* const kGoodParticle = "PARTICLE_DIDAZ_H_SOUND_EFFECT_GOOD";
const char* const kBadParticle = "PARTICLE_DIDAZ_H_SOUND_EFFECT_BAD";
// RunTutorialStep reads its first three texts from the scene's strings; this last one is passed on
// as a text id.
const char* const kLastTutorialText = OrderTexts::kOrderHint4.mId;
constexpr float kTutorialDelay = 0.1f;
constexpr float kPi = 3.14159265f;

// Clip names count from one while indices count from zero, so index 0 gives "_root.Stal1Img".
std::string IcicleImage(int index)
{
    return "_root.Stal" + std::to_string(index + 1) + "Img";
}

} // namespace

// The oscillation values repeat the defaults that InitScene uses when the scene lacks them. The
// progress belongs to the base, so it is set in the body and not in the initializer list.
TH1OrderGame::TH1OrderGame()
    : mOscillationSpeed(100.0f), mOscillationScale(5.0f), mOscillationDamping(0.05f), mBusy(false),
      mStarted(false), mTutorialPending(true), mRandom([] { return std::rand(); })
{
    mProgress = kMelodies;
}

TH1OrderGame::TH1OrderGame(MivoAppBase* app)
    : TMinigameBase(app, kProgressKey, kMelodies), mOscillationSpeed(100.0f), mOscillationScale(5.0f),
      mOscillationDamping(0.05f), mBusy(false), mStarted(false), mTutorialPending(true),
      mRandom([] { return std::rand(); })
{
    // A damaged profile value would name a melody that does not exist.
    mProgress = std::clamp(mProgress, 0, kMelodies);
}

// ApplyCursor put a plain image pointer into this cursor slot, so it is taken out again before the
// game goes. The cursor manager may already be gone at shutdown, hence the check.
TH1OrderGame::~TH1OrderGame()
{
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursorImage(kCursor, nullptr);
}

void TH1OrderGame::SetRandomSource(RandomSource random)
{
    // Calling an empty std::function throws, so an empty source is replaced by std::rand and
    // MelodyCompleted can call it unchecked.
    mRandom = random ? std::move(random) : RandomSource([] { return std::rand(); });
}

// Cuts the text at blanks and each piece at its first colon: "0:1.5   2:0.5" gives the notes (0,
// 1.5) and (2, 0.5). Notes keep the order of the text.
TH1OrderGame::Melody TH1OrderGame::ParseMelody(const std::string& text)
{
    Melody melody;
    size_t at = 0;
    while (at < text.size()) {
        // Blanks are spaces and control characters.
        while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
            ++at;
        size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ')
            ++end;
        // Blanks at the end of the text leave an empty piece, which has no colon and is dropped
        // like other stray words.
        const std::string piece = text.substr(at, end - at);
        at = end;
        const size_t colon = piece.find(':');
        if (colon == std::string::npos)
            continue;
        // Text that does not start with a number reads as 0, so ":1" is a note of icicle 0 with a
        // pause of one second.
        const int index = std::atoi(piece.substr(0, colon).c_str());
        const float pause = static_cast<float>(std::atof(piece.substr(colon + 1).c_str()));
        // No icicle answers another index.
        if (index < 0 || index >= kIcicles)
            continue;
        // The pause becomes the delay of a command in PlayNextNote, so negative, infinite and NaN
        // values are turned into 0.
        melody.emplace_back(index, std::isfinite(pause) ? std::max(pause, 0.0f) : 0.0f);
    }
    // A melody without notes could never be repeated.
    if (melody.empty() && text != kDefaultMelody)
        return ParseMelody(kDefaultMelody);
    // Comparing with the default text above ends the recursion after one step, whatever the
    // default holds.
    return melody;
}

// ---------------------------------------------------------------- frame operations

void TH1OrderGame::OnDetaching()
{
    // ApplyCursor may have left the machete chosen on the last update, and nothing later in this
    // class would undo that. The image stays in its slot until the destructor.
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(0);
}

void TH1OrderGame::Update()
{
    // The cursor is chosen again on each update, because the HUD can open or close a menu, rules
    // page or popup without telling this class.
    TMinigameBase::Update();
    ApplyCursor();
}

void TH1OrderGame::ApplyCursor()
{
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    if (!cursors)
        return;
    // The image is fetched while the slot is empty, so a picture that is not available yet is
    // simply tried again on the next update.
    if (cursors->GetCursorImage(kCursor) == nullptr)
        if (ResourceManager* resources = GetGlobalResourceManager())
            if (Image* image = resources->GetImage(kCursorImage))
                cursors->SetCursorImage(kCursor, image);
    // With no HUD bound nothing can cover the scene, so that case counts as quiet.
    const bool hudQuiet =
        !mMenu || (!mMenu->IsMenuOpen() && !mMenu->IsQuestionScreenShown() && !mMenu->IsTrophyPopupShown());
    cursors->SetCursor(hudQuiet && cursors->GetCustomCursors() ? kCursor : 0);
}

void TH1OrderGame::GetOwnResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("MacroH1");
    groups.push_back("MacroHOrder");
    atlases.push_back("properties/atlases/Location_H1_atlas.xml");
}

void TH1OrderGame::mReset()
{
    // The base goes first because it replaces the own scene. BeginInit comes through here too, so
    // InitScene must call SetScene again once the new scene is loaded.
    TMinigameBase::mReset();
    // Until the next build the helpers have no scene to work on.
    SetScene(nullptr);
}

void TH1OrderGame::ButtonDepress(int id)
{
    // The icicles' own buttons: their clicks are the icicles' handlers.
    if (id >= 1000 && id <= 1009)
        return;
    TMinigameBase::ButtonDepress(id);
}

void TH1OrderGame::AddCloseSteps(TCommand& close)
{
    // The progress is read while the close command is being put together, not when it runs. After
    // the last melody it is 0 and both reports say true; after a skip with 2 left both say false.
    const bool all = mProgress < 1;
    AddReportSteps(close, all, all);
    AddLeaveStep(close);
}

int TH1OrderGame::MelodyIndex() const
{
    // 3 left gives index 0, 2 gives 1 and 1 gives 2. With 0 left the first modulo wraps to 0, and
    // adding kMelodies before the second one brings a negative remainder back into range: 4 left
    // gives -1, then 2.
    return ((kMelodies - mProgress) % kMelodies + kMelodies) % kMelodies;
}

// ---------------------------------------------------------------- build

void TH1OrderGame::InitScene()
{
    BeginInit();
    mBusy = false;
    mStarted = false;
    LoadLocalizedFile(kTextsFile);
    LoadOwnScene(kSceneFile);
    // Has to follow BeginInit, whose reset cleared the helpers' scene.
    SetScene(mSubGame.mScene.get());
    Scene& scene = *mSubGame.mScene;
    // The backgrounds of the melodies already played have sunk.
    for (int n = 3; n >= 2; --n)
        if (mProgress < n)
            if (const std::shared_ptr<ClipBase> background = scene.GetClip("_root.Stal" + std::to_string(n) + "Bkg"))
                background->SetVisible(false);
    // The scene names the melodies Sequence1 to Sequence3; a missing one becomes the default
    // melody.
    for (int i = 0; i < kMelodies; ++i)
        mMelodies[i] = ParseMelody(scene.GetString("Sequence" + std::to_string(i + 1), kDefaultMelody));
    mCurrentMelody = mMelodies[MelodyIndex()];
    // "Oscilation" and, below, "Icycle": the scene file's variables are spelled so.
    mOscillationDamping = scene.GetFloat("OscilationDamping", 0.05f);
    mOscillationScale = scene.GetFloat("OscilationScale", 5.0f);
    mOscillationSpeed = scene.GetFloat("OscilationSpeed", 100.0f);
    BindSceneWidgets();

    for (int n = 1; n <= kIcicles; ++n) {
        const std::string name = "Stal" + std::to_string(n);
        // The result can be null when the scene lacks the icicle, so users of mIcicles check it
        // first. The handler captures n by value, since the loop variable is gone by the time of a
        // click.
        mIcicles[n - 1] = CreateActiveObject("_root", name.c_str(), (name + "Def").c_str());
        if (mIcicles[n - 1])
            mIcicles[n - 1]->SetClickHandler(
                nsFunctionInfo::Transient([this, n](ActiveObject&) { OnIcicleClicked(n - 1); }));
    }
    ApplyCursor();

    LoadQuestionScene(kQuestionScene);
    StatsReportStageStarted();
    ShowMajorHint(true);
    if (mMenu)
        mMenu->ShowMinigameExit(true);
    // The flag can only go from true to false here, so a rebuild after the lesson does not bring
    // the tutorial back.
    mTutorialPending = mTutorialPending && !IsTutorialDone();
    PlayStartSound();
    if (!mTutorialPending) {
        if (mMenu)
            mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] { StartHintRecharge(); }));
        // The game opens with the melody itself, and with mStarted set the first click after it
        // already counts as a note. In the tutorial branch mStarted stays false, and the first
        // click only starts the melody.
        PlayMelody(false);
        mStarted = true;
    } else {
        if (mMenu)
            mMenu->ChangeMode(kMinigameMode, nullptr);
        AddTrackedCommand(nsFunctionInfo::Transient([this] { RunTutorialStep(1); }), 0.0f, kTutorialDelay);
    }
}

// ---------------------------------------------------------------- melodies

void TH1OrderGame::PlayMelody(bool restart)
{
    // Without a restart the notes already given stay, which lets HasOpenHint go on from the
    // player's place.
    if (restart)
        mInput.clear();
    mCurrentMelody = mMelodies[MelodyIndex()];
    // PlayNextNote eats up this copy; mCurrentMelody stays whole as the measure for the player's
    // clicks.
    mPlayQueue = mCurrentMelody;
    AddTrackedCommand(nsFunctionInfo::Transient([this] { PlayNextNote(); }), 0.0f, kMelodyDelay);
    // Busy covers the two seconds before the first note as well, so a click in that gap is not
    // taken as input.
    mBusy = true;
}

void TH1OrderGame::PlayNextNote()
{
    // A melody does not begin under a trophy's popup, where the player would miss it: it waits for the popup to go.
    if (!mPlayQueue.empty() && mPlayQueue.size() == mCurrentMelody.size() && mMenu && mMenu->IsTrophyPopupShown()) {
        // A queue as long as the melody means no note has sounded yet. The queue and the busy flag
        // stay as they are, so the wait repeats until the popup is gone.
        AddTrackedCommand(nsFunctionInfo::Transient([this] { PlayNextNote(); }), 0.0f, kMelodyDelay);
        return;
    }
    if (!mPlayQueue.empty()) {
        // Copied, because the erase below would invalidate a reference and the pause is still
        // needed after it.
        const Note note = mPlayQueue.front();
        SoundIcicle(note.first, true);
        mPlayQueue.erase(mPlayQueue.begin());
        // The pause follows its own note: in the default melody icicle 0 sounds at once and icicle
        // 2 1.5 seconds later. After the last note one more call finds the queue empty, so the
        // final pause also passes before the player's turn.
        AddTrackedCommand(nsFunctionInfo::Transient([this] { PlayNextNote(); }), 0.0f, note.second);
        return;
    }
    mBusy = false;
    // Called through a copy, because tutorial step 3 clears mOnMelodyPlayed while it is running
    // and would otherwise destroy the function being executed.
    if (const std::function<void()> played = mOnMelodyPlayed)
        played();
}

void TH1OrderGame::OnIcicleClicked(int index)
{
    if (index < 0 || index >= kIcicles)
        return;
    if (mBusy) {
        // While the melody plays the icicle only sways: the player sees the click land and waits.
        Wobble(index);
        return;
    }
    // This click is not added to the input; it only asks for the melody.
    if (!mStarted) {
        mStarted = true;
        for (int i = 0; i < kIcicles; ++i)
            Wobble(i);
        PlaySound(kPlayMelodySound);
        PlayMelody(true);
        return;
    }
    mInput.push_back(index);
    // The input must be a beginning of the melody. If that starts 0, 2, 1, then 0, 2 passes and 0,
    // 1 fails at its second note. The length test comes first so that the loop cannot read past
    // the melody's end.
    bool same = mInput.size() <= mCurrentMelody.size();
    for (size_t i = 0; same && i < mInput.size(); ++i)
        same = mInput[i] == mCurrentMelody[i].first;
    if (!same) {
        SoundIcicle(index, false);
        // The restart drops the whole input, right notes included, and blocks further clicks until
        // the melody has been played.
        PlayMelody(true);
        StatsReportMove(false);
        PlaySound(kBadMoveSound);
        return;
    }
    SoundIcicle(index, true);
    StatsReportMove(true);
    if (mInput.size() == mCurrentMelody.size())
        MelodyCompleted();
}

void TH1OrderGame::Wobble(int index)
{
    const std::shared_ptr<ClipBase> picture = mSubGame.mScene->GetClip(IcicleImage(index));
    if (!picture)
        return;
    const auto waver = std::make_shared<TWaver>();
    waver->mRotationAmplitude = mOscillationScale;
    // The scene gives the speed in degrees of phase per second.
    waver->mRotationSpeed = mOscillationSpeed * kPi / 180.0f;
    // With the default speed of 100 the phase advances about 1.745 radians per second, a full
    // cycle in 3.6 seconds.
    waver->SetRotDamping(mOscillationDamping);
    picture->SetTransModifier(waver);
}

void TH1OrderGame::SoundIcicle(int index, bool good)
{
    if (index < 0 || index >= kIcicles)
        return;
    Wobble(index);
    // The sound ids count from one like the clips: index 0 plays the prefix followed by "1".
    PlaySound(kIcicleSoundPrefix + std::to_string(index + 1));
    ShowIcicleLook(index, good ? kIcicleRightImage : kIcicleWrongImage);
    const std::shared_ptr<ClipBase> picture = mSubGame.mScene->GetClip(IcicleImage(index));
    if (!picture)
        return;
    const Scene& scene = *mSubGame.mScene;
    const float speed = scene.GetFloat("IcycleMoveSpeed", 50.0f);
    const float half = scene.GetFloat("IcycleMoveTime", 1.0f) * 0.5f;
    // Two opposite moves of equal length, the second delayed by the first one's time, bring the
    // icicle back to its place. With the defaults each runs at speed 50 for half a second.
    StartMove(picture->GetTransform(), 0.0f, speed, half, 0.0f, false);
    StartMove(picture->GetTransform(), 0.0f, -speed, half, half, false);
    const MivoVector2 at = picture->GetTranslationAbsolute();
    SpawnParticles(good ? kGoodParticle : kBadParticle, at.x, at.y, true);
}

void TH1OrderGame::ShowIcicleLook(int index, const char* imageId)
{
    const std::shared_ptr<TImageExRenderable> picture =
        mSubGame.mScene ? mSubGame.mScene->GetContentAs<TImageExRenderable>(IcicleImage(index)) : nullptr;
    if (!picture)
        return;
    picture->SetImage(imageId);
    // If the icicle sounds at 0 and again at 0.6 seconds with a move time of 1, the command at 1.0
    // finds look 1 outdated and does nothing; the one at 1.6 restores the picture.
    const int look = ++mLooks[index];
    // Held weakly, since a rebuild may replace the scene before the command runs; the command then
    // does nothing.
    const std::weak_ptr<TImageExRenderable> shown = picture;
    AddTrackedCommand(nsFunctionInfo::Transient([this, index, look, shown] {
                          if (const std::shared_ptr<TImageExRenderable> icicle = shown.lock())
                              if (mLooks[index] == look)
                                  icicle->SetImage(kIcicleImage);
                      }),
                      0.0f, mSubGame.mScene->GetFloat("IcycleMoveTime", 1.0f));
}

void TH1OrderGame::MelodyCompleted()
{
    StatsReportStageEnd(true);
    // Set before the callback and kept through the last melody's closing wait, so clicks in that
    // time only make an icicle sway.
    mBusy = true;
    mInput.clear();
    const Scene& scene = *mSubGame.mScene;
    // The number is the melodies left before this one is taken off: with 3 left Stal3Bkg sinks,
    // and later builds hide it.
    if (const std::shared_ptr<ClipBase> background = scene.GetClip("_root.Stal" + std::to_string(mProgress) + "Bkg")) {
        const MivoVector2 at = background->GetTranslationAbsolute();
        const float water = scene.GetFloat("WaterLevel", 400.0f);
        // One of four speeds: 200, 210, 220 or 230.
        const float speed = 200.0f + 10.0f * static_cast<float>(std::abs(mRandom()) % 4);
        StartMove(background->GetTransform(), 0.0f, speed, 0.5f, 0.5f, false);
        // Travel time to the water plus the half second before the move starts: a distance of 100
        // at speed 200 gives 1 second. Sound and sparkle share this moment.
        const float meet = std::fabs(at.y - water) / speed + 0.5f;
        PlaySoundDelayed(meet, kCounterSound);
        ScheduleWaterSparkle(meet, at.x, water);
    }
    // Runs before the count goes down, so the location receives 3, 2, 1. The copy keeps the
    // function alive if the callback sets another one.
    if (const std::function<void(int)> onMelody = mOnMelody)
        onMelody(mProgress);
    mProgress -= 1;
    if (mProgress <= 0) {
        SetMinigameCompleted(true);
        PlaySoundDelayed(0.5f, kFinishSound);
        // Set before the command is queued, so that an exit during the wait can run the end at
        // once. It goes straight to CloseScene because the callback and the finish sound are
        // already dealt with above.
        SetPendingEnd([this] { CloseScene(); });
        AddTrackedCommand(nsFunctionInfo::Transient([this] { RunPendingEnd(); }), 0.0f, kCloseDelay);
        return;
    }
    PlayMelody(true);
}

bool TH1OrderGame::HasOpenHint()
{
    if (mBusy)
        return false;
    PlayMelody(false);
    // The notes the player has already given are not played again.
    const size_t given = std::min(mInput.size(), mPlayQueue.size());
    // The first note is still kMelodyDelay away, so the queue can be shortened here. With 2 of 7
    // notes given, 5 remain and playing resumes at the third, which is also the next click
    // expected.
    mPlayQueue.erase(mPlayQueue.begin(), mPlayQueue.begin() + static_cast<std::ptrdiff_t>(given));
    return true;
}

void TH1OrderGame::Skip()
{
    // Keeps a second skip from calling the location back again. After a win the count is 0, so the
    // loop below does nothing and only the close is brought forward.
    if (HasEnded() || IsCloseQueued())
        return;
    for (int left = mProgress; left >= 1; --left)
        if (const std::function<void(int)> onMelody = mOnMelody)
            onMelody(left);
    // No clicks or hints are taken while the queued close waits to run.
    mBusy = true;
    CloseScene();
}

// ---------------------------------------------------------------- tutorial

void TH1OrderGame::RunTutorialStep(int step)
{
    const Scene& scene = *mSubGame.mScene;
    const std::shared_ptr<ButtonEx> first = mIcicles[0] ? mIcicles[0]->GetButton() : nullptr;
    // Steps 1 and 4 go on through their message's callback, step 2 when the melody has been
    // played, and step 3 through the zoom's callback.
    switch (step) {
    case 1:
        ShowLongMessage(scene.GetString("TutorialHint1", std::string()),
                        nsFunctionInfo::Transient([this] { RunTutorialStep(2); }));
        break;
    case 2:
        ShowModalMessage(scene.GetString("TutorialHint2", std::string()), nullptr);
        // The zoom waits for the icicle, so a click on another one is seen to be refused; the icicle's own click
        // then starts the melody.
        if (first)
            ZoomToObject(first, nsFunctionInfo::Transient([this] { CancelHint(); }), "", 1.0);
        // The player's click on the icicle starts the first melody.
        mOnMelodyPlayed = nsFunctionInfo::Transient([this] { RunTutorialStep(3); });
        break;
    case 3:
        // Without this, each later melody would bring the lesson back to this step.
        mOnMelodyPlayed = nullptr;
        CancelHint();
        if (first)
            EndObjectHighlight(first.get());
        ShowModalMessage(scene.GetString("TutorialHint3", std::string()), nullptr);
        if (first)
            ZoomToObject(first, nsFunctionInfo::Transient([this] { RunTutorialStep(4); }), "", 1.0);
        if (mMenu)
            mMenu->SetAllButtonsLocked(true);
        break;
    case 4:
        CancelHint();
        ShowModalMessage(kLastTutorialText, nsFunctionInfo::Transient([this] { RunTutorialStep(5); }));
        break;
    case 5:
        mTutorialPending = false;
        // The lesson locked the HUD's buttons; the game goes on with them.
        if (mMenu)
            mMenu->SetAllButtonsLocked(false);
        CompleteTutorial();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- water sparkle

void TH1OrderGame::ScheduleWaterSparkle(float delay, float x, float waterLevel)
{
    // The position is captured by value: x was read before the background began to move, and the
    // sparkle belongs at that spot on the water.
    AddTrackedCommand(nsFunctionInfo::Transient([this, x, waterLevel] { StartWaterSparkle(x, waterLevel); }), 0.0f,
                      delay);
}

void TH1OrderGame::StartWaterSparkle(float x, float y)
{
    SpawnParticles(kWaterSparkle, x, y, true);
}

} // namespace Mivo
