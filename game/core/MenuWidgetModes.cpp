// The in-game menu's layouts (modes 0 and 1 the adventure layout, 2 the minigame layout) with their two-second
// transition, and the minigame timer bar with the minigame's end and exit buttons.
#include "game/core/MenuWidget.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/Transform.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Mivo {

namespace {

// Numbers of the images in the scene, counted from 1: thirteen each of "C_" and "RC_", twelve in
// each of the transition sets "EE_", "ES_" and "SE_".
constexpr int kModeAnimations = 13;
constexpr int kTransitionFrames = 12;
constexpr const char* kEndButtonClip = "_root.MinigameEndButt.ButtonClip";

// "I" is the adventure layout entered with its "RC" images rewound.
char ModeLetter(int mode)
{
    // An unknown mode gives a blank, which ShowLayoutClip takes as no layout to show.
    switch (mode) {
    case 0:
        return 'I';
    case 1:
        return 'E';
    case 2:
        return 'S';
    default:
        return ' ';
    }
}

std::string Numbered(const std::string& prefix, int number)
{
    return prefix + std::to_string(number);
}

} // namespace

// ---------------------------------------------------------------- mode clips

void TMenuWidget::HideModeClips()
{
    ShowNamed("_root.Progress", false);
    ShowNamed("_root.E", false);
    ShowNamed("_root.S", false);
    for (int i = 1; i <= kModeAnimations; ++i) {
        ShowNamed(Numbered("_root.C_", i), false);
        ShowNamed(Numbered("_root.RC_", i), false);
    }
    for (int i = 1; i <= kTransitionFrames; ++i) {
        ShowNamed(Numbered("_root.EE_", i), false);
        ShowNamed(Numbered("_root.ES_", i), false);
        ShowNamed(Numbered("_root.SE_", i), false);
    }
}

// Shows the "RC" images held at their start, without playing them.
void TMenuWidget::RewindRcClips()
{
    if (!mHudScene)
        return;
    for (int i = 1; i <= kModeAnimations; ++i)
        if (const auto image = mHudScene->GetContentAs<TImageExRenderable>(Numbered("_root.RC_", i))) {
            image->mSetVisible(true);
            image->Rewind();
            image->Pause();
        }
}

void TMenuWidget::PlayClipImage(const std::string& name)
{
    if (!mHudScene)
        return;
    if (const auto image = mHudScene->GetContentAs<TImageExRenderable>(name)) {
        image->mSetVisible(true);
        image->Rewind();
        image->Play();
    }
}

void TMenuWidget::PlayClipImageLater(const std::string& name, float delay)
{
    if (!mHudScene)
        return;
    // The image is shown now, held at its start, and plays only after the delay.
    if (const auto image = mHudScene->GetContentAs<TImageExRenderable>(name)) {
        image->mSetVisible(true);
        image->Rewind();
        image->Pause();
    }
    // Queued as a step of the transition, so it does nothing if that transition is cut short.
    InTransition(delay, [name](TMenuWidget& widget) { widget.PlayClipImage(name); });
}

// Gives the smallest y, the highest edge on screen, among the bars in view, or FLT_MAX when none
// is. Callers must expect that value.
float TMenuWidget::GetBarTop() const
{
    float top = FLT_MAX;
    if (!mHudScene)
        return top;
    const auto topOf = [&](const std::string& layout, const std::string& path) {
        const std::shared_ptr<ClipBase> parent = layout.empty() ? nullptr : mHudScene->GetClip(layout);
        const std::shared_ptr<ClipBase> clip = mHudScene->GetClip(path);
        const auto image = mHudScene->GetContentAs<TImageExRenderable>(path);
        // A bar counts only if its layout clip, its own clip and its image are all visible; the
        // layout is asked separately because the bar's own flag can stay set inside a hidden
        // parent.
        if ((parent && !parent->IsVisible()) || !clip || !clip->IsVisible() || !image || !image->IsVisible())
            return;
        // The image is drawn centred on its clip's point.
        const MivoTransform2D world =
            clip->GetTransform() ? clip->GetTransform()->GetWorldTransform() : MivoTransform2D();
        // The absolute scale keeps the height positive for a mirrored clip. An image 100 high at
        // scale 0.5 and y 700 is 50 high, so its top is 675.
        const float height = static_cast<float>(image->GetHeight()) * std::fabs(world.GetScale().y);
        top = std::min(top, world.GetTranslation().y - height / 2.0f);
    };
    for (const char letter : {'E', 'S'})
        topOf(std::string("_root.") + letter, std::string("_root.") + letter + ".Bar");
    // The timer bar lies directly under the root, so the empty layout name skips the parent test.
    topOf(std::string(), "_root.Progress");
    return top;
}

void TMenuWidget::ShowLayoutClip(char letter, bool show)
{
    // Mode 0 shares the "E" clip. Its only difference is the rewinding, which is done when it is
    // shown, not when it is hidden.
    if (letter == 'I') {
        if (show)
            RewindRcClips();
        letter = 'E';
    }
    if (letter != ' ')
        ShowNamed(std::string("_root.") + letter, show);
}

void TMenuWidget::StartTransitionClips(char from, char to)
{
    if (from == 'I')
        from = 'E';
    if (to == 'I')
        to = 'E';
    if (from == 'S' && to == 'S')
        from = 'E';
    for (int i = 1; i <= kTransitionFrames; ++i)
        PlayClipImageLater(Numbered(std::string("_root.") + from + to + "_", i), 0.08f * static_cast<float>(i - 1));
}

// ---------------------------------------------------------------- modes

void TMenuWidget::InTransition(float delay, std::function<void(TMenuWidget&)> step)
{
    // Two tests guard each step when its time comes: the flag stops steps of a transition that has
    // ended, and the serial stops those of an older one from running inside a newer one.
    const int serial = mTransitionSerial;
    Later(delay, [serial, step](TMenuWidget& widget) {
        if (widget.mModeTransition && widget.mTransitionSerial == serial)
            step(widget);
    });
}

// Switches the layout at once, with no animation. It also ends a running transition, whose done
// callback is dropped without being called.
void TMenuWidget::SetMode(int mode)
{
    if (!mProgressEnabled && mode == 2)
        return;
    // A transition cut short releases the block it took; its own release is among the steps cancelled below.
    if (mModeTransition)
        PopInputBlock();
    mModeTransition = false;
    mMode = mode;
    mModeDone = nullptr;
    HideModeClips();
    ShowLayoutClip(ModeLetter(mode), true);
    CancelOwnCommands();
}

void TMenuWidget::ChangeMode(int mode, const Callback& done)
{
    // Nothing to animate, so done is called right away. With the timer bar disabled the menu falls
    // back to mode 0: a request for mode 2 then ends in mode 0 and still calls done.
    if (mode == mMode || (!mProgressEnabled && mode == 2)) {
        if (!mProgressEnabled)
            SetMode(0);
        if (done)
            done();
        return;
    }
    // Without an owner there is nothing to run the animation: the change happens at once.
    if (mOwner == nullptr || mModeTransition) {
        if (done)
            done();
        SetMode(mode);
        return;
    }
    mModeDone = done;
    mModeTransition = true;
    // The new number makes steps left from earlier transitions stale.
    ++mTransitionSerial;
    const char from = ModeLetter(mMode);
    const char to = ModeLetter(mode);
    HideModeClips();
    ShowLayoutClip(from, true);
    // The "C" images play over the old layout when leaving modes 1 and 2, but not mode 0.
    if (mMode != 0)
        for (int i = 1; i <= kModeAnimations; ++i)
            PlayClipImage(Numbered("_root.C_", i));

    // The old layout stands until 0.4 seconds, then the twelve transition images take over. The
    // last of them starts at 0.4 + 0.88 = 1.28 seconds, before the new layout replaces them at
    // 1.5. Changing one of these times means checking the others.
    InTransition(0.4f, [](TMenuWidget& widget) { widget.HideModeClips(); });
    InTransition(0.4f, [](TMenuWidget& widget) { widget.RewindRcClips(); });
    InTransition(0.4f, [from](TMenuWidget& widget) { widget.ShowLayoutClip(from, false); });
    InTransition(0.4f, [from, to](TMenuWidget& widget) { widget.StartTransitionClips(from, to); });
    InTransition(1.5f, [](TMenuWidget& widget) { widget.HideModeClips(); });
    InTransition(1.5f, [to](TMenuWidget& widget) { widget.ShowLayoutClip(to, true); });
    // Entering mode 0 leaves the "RC" images rewound by ShowLayoutClip; the other modes play them
    // and hide them just before the end.
    if (mode != 0) {
        InTransition(1.5f, [](TMenuWidget& widget) {
            for (int i = 1; i <= kModeAnimations; ++i)
                widget.PlayClipImage(Numbered("_root.RC_", i));
        });
        InTransition(1.99f, [](TMenuWidget& widget) {
            for (int i = 1; i <= kModeAnimations; ++i) {
                widget.ShowNamed(Numbered("_root.RC_", i), false);
                widget.ShowNamed(Numbered("_root.C_", i), false);
            }
        });
    }
    // Released once, by OnModeChangeDone at the end or by SetMode if the transition is cut short.
    PushInputBlock();
    InTransition(kModeChangeTime, [](TMenuWidget& widget) { widget.OnModeChangeDone(); });
    // Already the new mode while the animation still runs: OnModeChangeDone reads it to show the
    // final layout.
    mMode = mode;
    if (mode != 2)
        mTimerCounting = false;
}

void TMenuWidget::OnModeChangeDone()
{
    mModeTransition = false;
    // The new layout as it stands at the end, whatever ran before: the owner may have fast-forwarded the steps
    // from the last one back, and those of the ended transition do nothing any more.
    HideModeClips();
    ShowLayoutClip(ModeLetter(mMode), true);
    // Only this transition's steps are dropped later: done may already have started the next one.
    std::vector<std::weak_ptr<TCommand>> finished = std::move(mSteps);
    mSteps.clear();
    if (mModeDone) {
        // Moved out and cleared before the call, because done may start another transition that
        // stores its own callback; clearing afterwards would wipe that one.
        const Callback done = std::move(mModeDone);
        mModeDone = nullptr;
        done();
    }
    // Popped after done, so that if done starts the next transition its block is already in place
    // and input does not open in between.
    PopInputBlock();
    // Waits a moment because this method is itself run by one of those steps.
    Later(0.05f, [finished](TMenuWidget& widget) {
        if (widget.mOwner == nullptr)
            return;
        for (const std::weak_ptr<TCommand>& step : finished)
            if (const std::shared_ptr<TCommand> command = step.lock())
                widget.mOwner->CancelTrackedCommand(command);
    });
}

// ---------------------------------------------------------------- timer

void TMenuWidget::SetProgressVisible(bool visible)
{
    // Only sets the switch that the mode and timer methods read; the bar on screen does not change
    // here.
    mProgressEnabled = visible;
}

void TMenuWidget::StartTimer(float /*seconds*/, const Callback& onTimeEnd)
{
    // A call during the filling is ignored and the earlier callback stays.
    if (mTimerFilling)
        return;
    if (mProgressEnabled && mMode != 2) {
        const std::weak_ptr<TMenuWidget> self = weak_from_this();
        ChangeMode(2, nsFunctionInfo::Transient([self, onTimeEnd] {
                       if (const std::shared_ptr<TMenuWidget> widget = self.lock())
                           widget->StartTimer(kTimerLength, onTimeEnd);
                   }));
        return;
    }
    // An end button on offer but not used slides in again and no timer starts. Once the skip was
    // used, the button is put away and a new run begins.
    if (mEndButtonAvailable) {
        if (!mSkipUsed) {
            SlideInEndButton();
            return;
        }
        HideMinigameEndButton();
    }
    if (mProgressEnabled)
        ShowNamed("_root.Progress", true);
    mTimeEnd = onTimeEnd;
    // A full bar of the same length needs no refill; only the callback has been replaced.
    if (mDuration == kTimerLength && mBarValue == 1.0f)
        return;
    mTimerFilling = true;
    mTimerCounting = false;
    // The bar refills from zero up to where it stood: at 0.4 it climbs to 0.4 again, and an empty
    // one climbs to 1.
    mFillTarget = mBarValue > 0.0f ? mBarValue : 1.0f;
    mBarValue = 0.0f;
    mDuration = kTimerLength;
}

// Refills to the full bar and keeps the callback given to StartTimer. Returns false, with nothing
// changed, while a filling runs or outside the minigame layout.
bool TMenuWidget::RestartTimer()
{
    if (mTimerFilling || mMode != 2)
        return false;
    if (mEndButtonAvailable)
        HideMinigameEndButton();
    if (mProgressEnabled)
        ShowNamed("_root.Progress", true);
    mTimerFilling = true;
    mFillTarget = 1.0f;
    mTimerCounting = false;
    return true;
}

float TMenuWidget::GetTimeLeft() const
{
    // Never negative: once more time has passed than the duration, the answer is 0.
    return std::clamp(mDuration - mElapsed, 0.0f, FLT_MAX);
}

void TMenuWidget::SetProgress(float value)
{
    if (!mHudScene)
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    if (const auto bar = mHudScene->GetContentAs<TImageExRenderable>("_root.Progress")) {
        // Crops the image from its left edge. At width 1000 and value 0.5 that is 700 * 0.5 = 350
        // plus kProgressShownAlways, so even an empty bar keeps that strip in view.
        const float width =
            static_cast<float>(bar->GetWidth() - 300) * value + static_cast<float>(kProgressShownAlways);
        bar->SetSourceRect(0.0f, 0.0f, width, static_cast<float>(bar->GetHeight()));
    }
    ShowNamed("_root.Progress", true);
}

void TMenuWidget::RefreshProgress()
{
    SetProgress(mBarValue);
    if (mEndButtonAvailable || (mBarValue == 0.0f && mSkipAllowed))
        SlideInEndButton();
}

void TMenuWidget::OnTimeEnd()
{
    if (mTimeEnd)
        mTimeEnd();
    const std::shared_ptr<ClipBase> bar = mHudScene ? mHudScene->GetClip("_root.Progress") : nullptr;
    if (bar && mOwner != nullptr) {
        const MivoVector2 at = bar->GetTranslationAbsolute();
        const std::shared_ptr<ClipBase> root = mHudScene->GetRoot();
        const std::shared_ptr<PYX::pyxParticleSystem> system =
            GamesBase::LoadParticleSystem("PARTICLE_COMMON_ON_TIME_END", at.x + 47.0f, at.y - 16.0f);
        std::shared_ptr<Clip> spark;
        // Hung under the root rather than the bar, which is hidden at the end of this method while
        // the spark is still moving.
        if (system && root)
            spark = root->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), std::string());
        if (MivoAppBase* app = mOwner->GetApp())
            app->PlaySampleByName(Snd::SND_COMMON_ON_TIME_END);
        if (spark) {
            spark->SetTranslationAbsolute(at.x + 47.0f, at.y - 16.0f);
            const auto walker = std::make_shared<PathWalker>(spark);
            walker->AddLinePath(LinePath(0.8f, 0.0f, -60.0f))
                .AddLinePath(LinePath(0.8f, 0.0f, 60.0f))
                .AddLinePath(LinePath(0.8f, 0.0f, -60.0f))
                .AddLinePath(LinePath(0.8f, 0.0f, 60.0f));
            PathWalker::Start(walker, mOwner->GetCommandManager(), 0.0f);
            const std::weak_ptr<ClipBase> weakRoot = root;
            const std::weak_ptr<Clip> weakSpark = spark;
            // Removal waits for the walker's own duration, so a changed path needs no second
            // number here. The weak pointers cover a scene that goes away first.
            mOwner->AddCommand(nsFunctionInfo::Transient([weakRoot, weakSpark] {
                                   const std::shared_ptr<ClipBase> parent = weakRoot.lock();
                                   const std::shared_ptr<Clip> child = weakSpark.lock();
                                   if (parent && child)
                                       parent->RemoveChildPtr(child);
                               }),
                               walker->GetDuration());
        }
    }
    if (mSkipAllowed)
        SlideInEndButton();
    ShowNamed("_root.Progress", false);
}

// ---------------------------------------------------------------- minigame buttons

void TMenuWidget::SetEndButtonLabel(bool skip)
{
    if (!mHudScene)
        return;
    if (const std::shared_ptr<ClipBase> text = mHudScene->GetClip(std::string(kEndButtonClip) + ".SkipText"))
        text->Show(skip);
    if (const std::shared_ptr<ClipBase> text = mHudScene->GetClip(std::string(kEndButtonClip) + ".FinishText"))
        text->Show(!skip);
}

void TMenuWidget::SlideInEndButton()
{
    SetTakesClicks(mEndButton, true);
    const std::shared_ptr<ClipBase> clip = mHudScene ? mHudScene->GetClip(kEndButtonClip) : nullptr;
    if (clip && mOwner != nullptr) {
        // Put back to its start first, so repeated calls do not add one move to another.
        clip->SetTranslationXY(0.0f, 0.0f);
        const TGameBaseWidget::CommandPtr move =
            mOwner->StartMove(clip->GetTransform(), -360.0f, 0.0f, 0.15f, 0.0f, false);
        const auto waver = std::make_shared<TWaver>();
        waver->mAmplitudeY = -30.0f;
        waver->mSpeedY = 10.0f;
        waver->SetWaveFactor(0.025f);
        const std::weak_ptr<ClipBase> weakClip = clip;
        // The waver is attached only when the slide has finished, and reset there so that its
        // swing starts at that moment.
        if (move)
            move->AddFinishFunction(nsFunctionInfo::Transient([weakClip, waver] {
                if (const std::shared_ptr<ClipBase> target = weakClip.lock()) {
                    waver->Reset();
                    target->SetTransModifier(waver);
                }
            }));
    }
    mEndButtonAvailable = true;
}

void TMenuWidget::HideMinigameEndButton()
{
    SetTakesClicks(mEndButton, false);
    mSkipUsed = false;
    const std::shared_ptr<ClipBase> clip = mHudScene ? mHudScene->GetClip(kEndButtonClip) : nullptr;
    if (clip && mOwner != nullptr) {
        mOwner->StartMove(clip->GetTransform(), 108.0f, 0.0f, 0.5f, 0.0f, false);
        mEndButtonAvailable = false;
    }
}

void TMenuWidget::OnEndButtonClick()
{
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    if (mOwner != nullptr)
        mOwner->Skip();
    SetTakesClicks(mEndButton, false);
    HideMinigameEndButton();
    // HideMinigameEndButton clears both flags, so they must be set after it. Together they tell
    // StartTimer that the skip was used and a new run may begin.
    mEndButtonAvailable = true;
    mSkipUsed = true;
}

void TMenuWidget::OnExitMinigameClick()
{
    // The minigame is not finished in the middle of a layout change.
    if (mModeTransition)
        return;
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    if (mOwner != nullptr)
        mOwner->Finish();
}

void TMenuWidget::ShowMinigameExit(bool show)
{
    // Clip and button change together; if the button is missing, the clip is left as it is.
    if (!mHudScene || !mExitMinigameButton)
        return;
    ShowNamed("_root.ExMin", show);
    SetTakesClicks(mExitMinigameButton, show);
}

} // namespace Mivo
