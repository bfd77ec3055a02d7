// The in-game menu page with its settings and yes/no question, the hint button with its compass recharge and
// wheels, and the question button with its rule pages.
#include "game/core/MenuWidget.h"

#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "game/core/QuestionScreen.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

namespace Mivo {

namespace {

// The menu page's objects, shown while the page is up.
const char* const kMenuPage[] = {"_root.continue", "_root.settings",  "_root.exit",    "_root.MenuSquare",
                                 "_root.MenuImg",  "_root.continueIm", "_root.settingsIm", "_root.exitIm"};
// Parent clip of the recharge segments. Its children are reached by name as ".1", ".2" and so on,
// counted from 1, while GetChild counts the same ones from 0.
const char* const kSegments = "_root.CompassIm.Load";

// Runs the fader once in that direction from its start and holds it at the end.
void FadeOnce(const std::shared_ptr<TFaderInf>& fader, bool fadeIn)
{
    fader->SetLoop(false);
    fader->SetCycles(0);
    fader->SetFadeIn(fadeIn);
    fader->Start();
}

} // namespace

// ---------------------------------------------------------------- the in-game menu

void TMenuWidget::ShowMenu(bool open)
{
    if (!mHudScene || !mContinueButton)
        return;
    // Only opening can be refused here. Closing goes through even while clicks are blocked, so a
    // page that is up can still be taken down.
    if (open && (mClickBlock || !mMenuAllowed))
        return;
    const std::shared_ptr<ClipBase> trophy = mHudScene->GetClip("_root.Trophy");
    if (open) {
        if (mOwner != nullptr) {
            mOwner->RefreshInventory();
            mOwner->ShowModalLayer(false);
        }
        // Hidden without touching mTrophyShown, so that closing brings the trophy back only if it
        // was out before.
        if (trophy)
            trophy->Show(false);
    } else if (trophy && mTrophyShown) {
        trophy->Show(true);
    }
    for (const std::shared_ptr<ButtonEx>& button : {mContinueButton, mExitButton, mSettingsButton, mMenuBlocker})
        SetTakesClicks(button, open);
    for (const char* name : kMenuPage)
        ShowNamed(name, open);
    // Buttons and clips above are set on every call, because HideMenuPage may have taken them down
    // while mMenuOpen stayed true. What follows belongs to a real change of state only, so that
    // each pushed input block is popped once.
    if (mMenuOpen == open)
        return;
    mMenuOpen = open;
    if (open) {
        PushInputBlock();
        if (mOwner != nullptr)
            mOwner->SetMenuFlag(true);
        SpinWheels(3, 1.0f);
    } else {
        if (mOwner != nullptr)
            mOwner->SetMenuFlag(false);
        PopInputBlock();
    }
}

// Clears the page but leaves the menu open in the books: mMenuOpen, the owner's flag and the input
// block stay, and the blocker goes on taking clicks. The settings or the question can then stand
// in the page's place until ShowMenu(false) ends it all.
void TMenuWidget::HideMenuPage()
{
    for (const std::shared_ptr<ButtonEx>& button : {mContinueButton, mExitButton, mSettingsButton})
        SetTakesClicks(button, false);
    SetTakesClicks(mMenuBlocker, true);
    for (const char* name : kMenuPage)
        ShowNamed(name, false);
}

void TMenuWidget::ShowYesNoQuestion(bool show, const Callback& onYes)
{
    if (!mHudScene)
        return;
    // Read before SetVisible below changes it. The end of the method needs it to tell a question
    // really put away from a call that found none, such as Escape on the plain menu.
    const bool wasShown = mYesButton && mYesButton->mVisible;
    if (const std::shared_ptr<ClipBase> question = mHudScene->GetClip("_root.YESNO"))
        question->Show(show);
    // The question answers even while a lesson lets only its own object take clicks.
    if (mYesButton) {
        mYesButton->SetVisible(show);
        SetTakesClicks(mYesButton, show);
        // Hiding passes a null callback, which also drops the last question's action.
        mYesButton->SetReleaseCallback(onYes);
        mYesButton->mExclusiveHit = show;
    }
    if (mNoButton) {
        mNoButton->SetVisible(show);
        SetTakesClicks(mNoButton, show);
        mNoButton->mExclusiveHit = show;
    }
    WidgetManager* manager = mOwner != nullptr ? mOwner->mWidgetManager : nullptr;
    // Raised only when the button belongs to the owner's own manager, since BringToFront is asked
    // of that one.
    if (show && manager != nullptr)
        for (const std::shared_ptr<ButtonEx>& button : {mYesButton, mNoButton})
            if (button && button->mWidgetManager == manager)
                manager->BringToFront(button.get());
    // Hidden without its yes (No, Escape): whatever the question held goes on.
    if (!show && wasShown && mOwner != nullptr)
        mOwner->OnYesNoDeclined();
}

// Both texts sit in the same question clip and get opposite states, so one replaces the other.
// OnExitClick asks with false, ConfirmWithYesNo with true.
void TMenuWidget::ShowQuestionText(bool quitGame)
{
    if (!mHudScene)
        return;
    if (const std::shared_ptr<ClipBase> text = mHudScene->GetClip("_root.YESNO.ExitText"))
        text->Show(!quitGame);
    if (const std::shared_ptr<ClipBase> text = mHudScene->GetClip("_root.YESNO.QuitText"))
        text->Show(quitGame);
}

void TMenuWidget::OnMenuClick()
{
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    ShowMenu(true);
}

void TMenuWidget::OnExitClick()
{
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    if (!mMenuOpen)
        return;
    HideMenuPage();
    ShowQuestionText(false);
    // The yes button keeps this callback, so it holds the widget weakly: it neither keeps the
    // widget alive nor acts once the widget is gone.
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    ShowYesNoQuestion(true, nsFunctionInfo::Transient([self] {
                          if (const std::shared_ptr<TMenuWidget> widget = self.lock())
                              widget->OnExitConfirmed();
                      }));
}

void TMenuWidget::OnExitConfirmed()
{
    // Must come before mMenuOpen is forced below: ShowMenu gives back the menu's own input block
    // only while the flag still tells of an open menu.
    ShowMenu(false);
    // Blocked for good while the scene leaves to the main menu.
    mMenuOpen = true;
    PushInputBlock();
    if (mOwner != nullptr)
        mOwner->ButtonDepress(TGameBaseWidget::kCloseButtonId);
}

void TMenuWidget::OnNoClick()
{
    ShowYesNoQuestion(false, nullptr);
    ShowMenu(false);
    // ShowMenu clears the flag only if the menu was open. A question from ConfirmWithYesNo can be
    // up without that, when ShowMenu refused to open, so the flag is cleared here as well.
    if (mOwner != nullptr)
        mOwner->SetMenuFlag(false);
}

void TMenuWidget::OnSettingsClick()
{
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    if (!mMenuOpen)
        return;
    HideMenuPage();
    if (!mSettings)
        return;
    if (mOwner != nullptr && mOwner->mWidgetManager != nullptr && mSettings->mWidgetManager == mOwner->mWidgetManager)
        mOwner->mWidgetManager->BringToFront(mSettings.get());
    mSettings->SetVisible(true);
}

// Escape puts away the settings and the question first, then toggles the menu. With either of them
// up in place of the page mMenuOpen is still true, so one press closes everything rather than
// going back to the page.
void TMenuWidget::OnKeyDown(int key)
{
    if (key != 27 || mClickBlock)
        return;
    if (mSettings)
        mSettings->SetVisible(false);
    ShowYesNoQuestion(false, nullptr);
    ShowMenu(!mMenuOpen);
}

void TMenuWidget::ConfirmWithYesNo(const Callback& onYes)
{
    // Without a yes button the question could never be answered: the action runs at once.
    if (!mHudScene || !mYesButton) {
        if (onYes)
            onYes();
        return;
    }
    if (mSettings)
        mSettings->SetVisible(false);
    // Opening the menu takes the input block and sets the owner's flag; HideMenuPage then leaves
    // only the question in view. If the menu was already open, no second block is taken.
    OnMenuClick();
    HideMenuPage();
    // The owner's one confirmation is the window's close request: its yes ends the game.
    ShowQuestionText(true);
    ShowYesNoQuestion(true, onYes);
}

// ---------------------------------------------------------------- hint compass

void TMenuWidget::OnHintClick()
{
    // ShowHint is asked last and its refusal ends the click, so a hint that could not be given
    // costs no recharge.
    if (!mHintReady || mOwner == nullptr || !mOwner->ShowHint())
        return;
    PlayOwnerSound(Snd::SND_COMMON_HINT);
    RechargeLeft() = kHintRecharge;
    BeginRechargeDisplay();
}

// Gives 0 without a scene or the segments' clip, which turns the loops over segments into no-ops.
int TMenuWidget::CountSegments() const
{
    const std::shared_ptr<ClipBase> load = mHudScene ? mHudScene->GetClip(kSegments) : nullptr;
    return load ? load->GetChildCount() : 0;
}

void TMenuWidget::BeginRechargeDisplay()
{
    if (!mHudScene)
        return;
    const float left = RechargeLeft();
    // The wheels spin in proportion to what is left: half a recharge gives strength 0.5. A counter
    // at exactly zero counts as full strength, not as standstill.
    SpinWheels(1, left == 0.0f ? 1.0f : left / kHintRecharge);
    if (const auto glow = mHudScene->GetContentAs<TFaderInf>("_root.Compass.Glow"))
        glow->SetDirection(false);
    const auto refFader = mHudScene->GetContentAs<TFaderInf>("_root.HintRefFader");
    const std::shared_ptr<ClipBase> text = mHudScene->GetClip("_root.HintText");
    if (refFader && text) {
        FadeOnce(refFader, false);
        text->SetFader(refFader);
    }
    FireParticles("_root.HintParticleB");
    SetParticlesActive("_root.HintParticleB", true);
    const int n = CountSegments();
    // Segment i + 1 stands for the share (n - i) / n, and only those within the remaining share
    // fade in. With 4 segments and 0.6 left, the shares are 1, 0.75, 0.5 and 0.25, so segments 3
    // and 4 appear.
    for (int i = 0; i < n; ++i)
        if (static_cast<float>(n - i) / static_cast<float>(n) <= left / kHintRecharge)
            if (const auto segment =
                    mHudScene->GetContentAs<TFaderInf>(std::string(kSegments) + "." + std::to_string(i + 1)))
                FadeOnce(segment, true);
    // Also tells UpdateCompass that the display has begun, so it does not start it again on the
    // next update.
    mHintReady = false;
}

void TMenuWidget::UpdateCompass(float dt)
{
    if (!mHudScene)
        return;
    // A reference, so the subtraction below lowers the counter itself.
    float& left = RechargeLeft();
    // Idle only when both agree. An empty counter with the hint not yet ready still goes on to
    // OnCompassReady.
    if (left <= 0.0f && mHintReady)
        return;
    left -= dt;
    if (left <= 0.0f) {
        left = 0.0f;
        OnCompassReady();
        return;
    }
    // A recharge begun in another scene shows here first.
    if (mHintReady)
        BeginRechargeDisplay();
    const std::shared_ptr<ClipBase> load = mHudScene->GetClip(kSegments);
    // The count is 0 when load is null, so load->GetChild below is never reached without a clip.
    const int n = CountSegments();
    for (int i = 0; i < n; ++i) {
        if (static_cast<float>(n - i) / static_cast<float>(n) > left / kHintRecharge) {
            const auto segment =
                mHudScene->GetContentAs<TFaderInf>(std::string(kSegments) + "." + std::to_string(i + 1));
            // Only a segment standing at full value starts its fade out. One already fading is
            // below 1, so it is not restarted on each update.
            if (segment && segment->GetValue() == 1.0f)
                FadeOnce(segment, false);
        } else if (const std::shared_ptr<ClipBase> child = load->GetChild(i)) {
            child->Show(true);
        }
    }
}

// Turns the compass from recharging to ready. The flag is set even without a scene; everything
// after it is display.
void TMenuWidget::OnCompassReady()
{
    mHintReady = true;
    if (!mHudScene)
        return;
    const std::shared_ptr<ClipBase> text = mHudScene->GetClip("_root.HintText");
    if (text)
        text->Show(true);
    if (const auto glow = mHudScene->GetContentAs<TFaderInf>("_root.Compass.Glow")) {
        glow->SetLoop(true);
        glow->SetFadeIn(true);
        glow->Start();
    }
    if (const std::shared_ptr<ClipBase> compass = mHudScene->GetClip("_root.Compass")) {
        compass->ApplyTransModifier();
        const auto waver = std::make_shared<TWaver>();
        waver->mRotationAmplitude = 20.0f;
        waver->mRotationSpeed = 0.5f;
        compass->SetTransModifier(waver);
    }
    const auto refFader = mHudScene->GetContentAs<TFaderInf>("_root.HintRefFader");
    if (text && refFader) {
        text->SetFader(refFader);
        FadeOnce(refFader, true);
        text->SetScale(0.1f);
        if (mOwner != nullptr) {
            const TGameBaseWidget::CommandPtr grow =
                mOwner->StartScale2(text->GetTransform(), 5.0f, 5.0f, 0.2f, 0.0f, false);
            // The command may outlive the scene, hence the weak pointer. The finish function sets
            // the scale to exactly 1, whatever the growth left.
            const std::weak_ptr<ClipBase> weakText = text;
            if (grow)
                grow->AddFinishFunction(nsFunctionInfo::Transient([weakText] {
                    if (const std::shared_ptr<ClipBase> grown = weakText.lock())
                        grown->SetScale(1.0f);
                }));
        }
    }
    FireParticles("_root.HintParticleA");
    SetParticlesActive("_root.HintParticleA", true);
    const int n = CountSegments();
    for (int i = 1; i <= n; ++i)
        if (const auto segment = mHudScene->GetContentAs<TFaderInf>(std::string(kSegments) + "." + std::to_string(i)))
            segment->SetValue(0.0f);
}

// Runs the ready display even if the hint was ready already.
void TMenuWidget::ResetHintRecharge()
{
    RechargeLeft() = 0.0f;
    OnCompassReady();
}

void TMenuWidget::SpinWheels(int set, float strength)
{
    if (!mHudScene)
        return;
    for (int wheel = 1; wheel <= 2; ++wheel) {
        const std::shared_ptr<ClipBase> clip =
            mHudScene->GetClip("_root.Wheel" + std::to_string(set) + "_" + std::to_string(wheel));
        const auto rotator = clip ? std::dynamic_pointer_cast<TRotator>(clip->GetTransModifier()) : nullptr;
        if (!rotator)
            continue;
        // The two wheels of a set turn against each other: strength 0.5 gives 100 and -100. Clips
        // without a TRotator were skipped above.
        rotator->mSpeed = (wheel == 1 ? 200.0f : -200.0f) * strength;
        rotator->SetDamping(0.25f);
        rotator->Reset();
    }
}

// Plays only the sound and the wheels; the recharge counter is left alone, unlike in OnHintClick.
void TMenuWidget::UseHint()
{
    PlayOwnerSound(Snd::SND_COMMON_HINT);
    SpinWheels(1, 1.0f);
}

void TMenuWidget::ShowHoleParticles(float x, float y, bool show)
{
    if (show) {
        // The sound follows 0.1 seconds later as a command of the owner, while the particles fire
        // at once. Without an owner only the sound is dropped.
        if (mOwner != nullptr) {
            GamesBase* owner = mOwner;
            mOwner->AddCommand(
                nsFunctionInfo::Transient([owner] { owner->PlaySound(Snd::SND_COMMON_HIGHLIGHT, 0, 1.0); }), 0.1f);
        }
        if (mHudScene)
            if (const std::shared_ptr<ClipBase> hole = mHudScene->GetClip("_root.HoleParticles"))
                hole->SetTranslationXY(x, y);
        FireParticles("_root.HoleParticles.1");
        FireParticles("_root.HoleParticles.2");
    } else {
        SetParticlesActive("_root.HoleParticles.1", false);
        SetParticlesActive("_root.HoleParticles.2", false);
    }
}

// ---------------------------------------------------------------- question pages

void TMenuWidget::SetQuestionScene(int index, const std::shared_ptr<Scene>& scene)
{
    if (!mQuestionScreen)
        return;
    mQuestionScreen->SetScene(index, scene);
    mQuestionScene = scene;
}

void TMenuWidget::LoadQuestionScene(const std::string& path, bool force, int index)
{
    // A page already set is kept unless force is given.
    if (mQuestionScene && !force)
        return;
    const std::shared_ptr<Scene> page = Scene::Create();
    page->SetOwner(mOwner);
    // The page is handed over only after a successful load, so a failed one leaves the earlier
    // page in use.
    if (page->Load(path))
        SetQuestionScene(index, page);
}

void TMenuWidget::OnQuestionClick()
{
    PlayOwnerSound(Snd::SND_COMMON_MENUCLICK);
    // The widget's own rule page goes first; without a page or a screen the owner answers the
    // button.
    if (mQuestionScene && mQuestionScreen)
        mQuestionScreen->Show();
    else if (mOwner != nullptr)
        mOwner->OnQuestionButton();
}

} // namespace Mivo
