// The in-game menu's construction: the HUD scene from its description file, the buttons hosted in its clips with
// their hover texts and callbacks, the layers, the settings dialog, the question screen and the scene modifiers.
#include "game/core/MenuWidget.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/QuestionScreen.h"
#include "game/core/SceneOverlays.h"
#include "game/core/SettingsDialog.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/core/HudTexts.h"

namespace Mivo {

namespace {

// A click of the widget that does nothing once the widget is gone. Not saved: buttons are rebuilt with the HUD.
ButtonEx::Callback Call(const std::weak_ptr<TMenuWidget>& self, void (TMenuWidget::*member)())
{
    // The capture is weak because the widget holds its buttons and each button holds its callback:
    // a shared pointer here would close a cycle, and neither would ever be freed.
    return nsFunctionInfo::Transient([self, member] {
        // The lock also keeps the widget alive until the member returns, even if the click makes
        // its other holders let go of it.
        if (const std::shared_ptr<TMenuWidget> widget = self.lock())
            ((*widget).*member)();
    });
}

// One picture per button state, passed to MakeButton in this order. The position decides, not the
// ending of the id: "_O" is the hover picture for Continue, Exit and Settings but the pressed one
// for Yes and No.
struct sButtonImages {
    const char* mNormal;
    const char* mOver;
    const char* mPressed;
};

const sButtonImages kNoteImages = {"IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_H", "IMAGE_GUI_NOTE_H"};
const sButtonImages kTrophyImages = {"IMAGE_GUI_HAT", "IMAGE_GUI_HAT_H", "IMAGE_GUI_HAT_H"};
// The same picture for all three states, so the hint button itself does not change under the mouse
// or when pressed.
const sButtonImages kHintImages = {"IMAGE_GUI_CIRCLE_CENTER", "IMAGE_GUI_CIRCLE_CENTER", "IMAGE_GUI_CIRCLE_CENTER"};
const sButtonImages kQuestionImages = {"IMAGE_GUI_QUESTION", "IMAGE_GUI_QUESTION_H", "IMAGE_GUI_QUESTION"};
const sButtonImages kMinigameEndImages = {"IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO",
                                          "IMAGE_GUI_MINIGAME_END_BP"};
const sButtonImages kMenuImages = {"IMAGE_GUI_MENU_B_ON", "IMAGE_GUI_MENU_B_PRESS", "IMAGE_GUI_MENU_B"};
const sButtonImages kContinueImages = {"IMAGE_GUI_IGM_CONTINUE", "IMAGE_GUI_IGM_CONTINUE_O",
                                       "IMAGE_GUI_IGM_CONTINUE_P"};
const sButtonImages kExitImages = {"IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P"};
const sButtonImages kYesImages = {"IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O"};
const sButtonImages kNoImages = {"IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O"};
const sButtonImages kSettingsImages = {"IMAGE_GUI_IGM_SETTINGS", "IMAGE_GUI_IGM_SETTINGS_O",
                                       "IMAGE_GUI_IGM_SETTINGS_P"};

} // namespace

bool TMenuWidget::IsBarButton(const Widget* widget) const
{
    // Compares addresses only. Members not built yet are skipped, so a null widget gives false,
    // and so does everything before Init. The end button, the menu page's buttons and the back
    // buttons are not in the list.
    for (const std::shared_ptr<ButtonEx>& button :
         {mResetButton, mMenuButton, mNoteButton, mQuestionButton, mExitMinigameButton, mHintButton})
        if (button && static_cast<const Widget*>(button.get()) == widget)
            return true;
    return false;
}

std::shared_ptr<ButtonEx> TMenuWidget::MakeButton(const char* image, const char* over, const char* pressed)
{
    // Uses mOwner unchecked, as do the other building helpers; Init returns before reaching them
    // when there is no owner.
    const std::shared_ptr<ButtonEx> button = mOwner->CreateLayerButton(image, over, pressed, -1);
    button->SetZoomTransformed(true);
    return button;
}

void TMenuWidget::SetUpHoverText(const std::shared_ptr<ButtonEx>& button, const std::string& textId)
{
    // Both captures are weak: the button stores this callback, so a shared pointer to the button
    // itself would keep it alive for good after a rebuild had dropped it.
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    const std::weak_ptr<ButtonEx> hovered = button;
    button->SetEnterCallback(nsFunctionInfo::Transient([self, textId, hovered] {
        const std::shared_ptr<TMenuWidget> widget = self.lock();
        if (!widget)
            return;
        widget->mHoverButton = hovered;
        // With an empty id no text is set or shown, but the rest still happens: the button is
        // remembered, the sound plays and mHoverShown turns true.
        if (!textId.empty()) {
            widget->mHoverText->SetText(textId);
            widget->mHoverText->Show(20.0f);
        }
        if (MivoAppBase* app = widget->mOwner->GetApp())
            app->PlaySampleByName(Snd::SND_COMMON_GUI_OVER);
        widget->mHoverShown = true;
    }));
    button->SetLeaveCallback(nsFunctionInfo::Transient([self] {
        if (const std::shared_ptr<TMenuWidget> widget = self.lock()) {
            // Runs for buttons without a text too, so mHoverText must exist before the first
            // button can be entered or left.
            widget->mHoverText->Hide(false);
            widget->mHoverShown = false;
        }
    }));
    button->SetVisible(false);
    button->SetHitTestWhenHidden(true);
    button->mExclusiveHit = true;
}

void TMenuWidget::HostButton(const std::shared_ptr<ButtonEx>& button, const std::string& clip)
{
    // If the HUD has no clip of that name, the controler is simply dropped: the button still
    // exists and keeps its callbacks, but no clip hosts it, and nothing reports it.
    const auto controler = std::make_shared<TWidgetControler>(button);
    if (mHudScene && mHudScene->GetClip(clip))
        mHudScene->SetContent(clip, controler);
}

std::shared_ptr<ButtonEx> TMenuWidget::MakeLayer()
{
    const std::shared_ptr<ButtonEx> layer = mOwner->CreateLayerButton(nullptr, nullptr, nullptr, -1);
    // Used only when the owner has no app to ask for the screen's size.
    int width = 1024;
    int height = 768;
    if (MivoAppBase* app = mOwner->GetApp()) {
        width = app->GetWidth();
        height = app->GetHeight();
    }
    layer->SetBounds(0, 0, width, height);
    layer->SetVisible(false);
    // The opposite of the HUD's buttons, which are hit while hidden: a fresh layer covers the
    // whole screen, so it must not catch clicks until it is switched on.
    layer->SetHitTestWhenHidden(false);
    layer->mExclusiveHit = true;
    layer->SetZoomTransformed(true);
    return layer;
}

void TMenuWidget::MakeBackButtons()
{
    // The count must match the rows of the table below, since the loop runs over mBackButtons and
    // indexes the table with the same i. The row order must match kNoteBack to kQuestionBack:
    // index 2, for instance, is kMenuBack and "_root.Menu".
    mBackButtons.assign(4, nullptr);
    const struct {
        sButtonImages mImages;
        const char* mClip;
    } backs[] = {{kNoteImages, "_root.Note"}, {kTrophyImages, "_root.Reset"}, {kMenuImages, "_root.Menu"},
                 {kQuestionImages, "_root.Question"}};
    for (size_t i = 0; i < mBackButtons.size(); ++i) {
        const std::shared_ptr<ButtonEx> button =
            MakeButton(backs[i].mImages.mNormal, backs[i].mImages.mOver, backs[i].mImages.mPressed);
        SetUpHoverText(button, std::string());
        // Stored before the clip is looked up, so a clip missing from the HUD leaves the button at
        // its index and the later ones do not shift.
        mBackButtons[i] = button;
        const std::shared_ptr<ClipBase> host = mHudScene ? mHudScene->GetClip(backs[i].mClip) : nullptr;
        if (!host)
            continue;
        // The HUD scene survives a second Init, so the child of the earlier build is taken out
        // first; otherwise the clip could hold two children called "backBtn".
        host->RemoveChild("backBtn");
        host->AddChildWithContentPtr(std::make_shared<TWidgetControler>(button), "backBtn");
    }
}

std::shared_ptr<Widget> TMenuWidget::CreateSettingsDialog()
{
    const auto dialog = std::make_shared<SettingsDialog>();
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    // Closing the dialog closes the menu it was opened from.
    dialog->SetOnClose(nsFunctionInfo::Transient([self] {
        if (const std::shared_ptr<TMenuWidget> widget = self.lock())
            widget->ShowMenu(false);
    }));
    // The manager is given only a raw pointer, so the caller must hold on to the returned dialog
    // for as long as it is managed; Init keeps it in mSettings.
    mOwner->AddManagedWidget(dialog.get(), mOwner->mWidgetManager);
    return dialog;
}

void TMenuWidget::Init()
{
    // A widget read from a save has no owner to host its buttons.
    if (mOwner == nullptr)
        return;
    // Loaded once. A later Init keeps this scene and only puts new buttons into its clips.
    if (!mHudScene) {
        mHudScene = Scene::Create();
        mHudScene->SetOwner(mOwner);
        mHudScene->LoadKept(kHudFile);
        // The helper base gets a raw pointer; mHudScene is what keeps the scene alive.
        SetScene(mHudScene.get());
    }
    mNoteHover = false;
    mNoteOpen = false;
    mNoteAnimating = false;
    // Only this widget's own flag: the recharge time shared by all widgets is not touched here.
    mHintReady = true;

    // A second build replaces every button of the first.
    for (const std::shared_ptr<ButtonEx>& old :
         {mNoteButton, mResetButton, mHintButton, mQuestionButton, mExitMinigameButton, mEndButton, mMenuButton,
          mContinueButton, mExitButton, mYesButton, mNoButton, mSettingsButton, mMenuBlocker, mTrophyLayer,
          mClickBlocker})
        mOwner->ReleaseLayerButton(old);
    // Must come before MakeBackButtons, whose assign drops the old pointers. On the first build
    // the list is empty and nothing happens.
    for (const std::shared_ptr<ButtonEx>& old : mBackButtons)
        mOwner->ReleaseLayerButton(old);
    MakeBackButtons();

    // Init must run on a widget already held by a shared_ptr. Otherwise this pointer is empty and
    // the callbacks built from it do nothing.
    const std::weak_ptr<TMenuWidget> self = weak_from_this();
    const auto make = [this](const sButtonImages& images) {
        return MakeButton(images.mNormal, images.mOver, images.mPressed);
    };

    // The notebook button opens its book icon under the mouse instead of the plain hover text.
    mNoteButton = make(kNoteImages);
    // The same three settings SetUpHoverText makes, written out because this button has enter and
    // leave callbacks of its own.
    mNoteButton->SetVisible(false);
    mNoteButton->SetHitTestWhenHidden(true);
    mNoteButton->mExclusiveHit = true;
    mNoteButton->SetEnterCallback(Call(self, &TMenuWidget::OnNoteEnter));
    mNoteButton->SetLeaveCallback(Call(self, &TMenuWidget::OnNoteLeave));
    mNoteButton->SetReleaseCallback(Call(self, &TMenuWidget::OnNoteClick));
    HostButton(mNoteButton, "_root.Note");

    mResetButton = make(kTrophyImages);
    // Despite its name and its clip "_root.Reset", this button is the one for the trophies.
    mResetButton->SetReleaseCallback(Call(self, &TMenuWidget::OnTrophiesClick));
    SetUpHoverText(mResetButton, HudTexts::kCommonTrophies.mId);
    HostButton(mResetButton, "_root.Reset");

    mHintButton = make(kHintImages);
    mHintButton->SetReleaseCallback(Call(self, &TMenuWidget::OnHintClick));
    SetUpHoverText(mHintButton, std::string());
    HostButton(mHintButton, "_root.Hint");

    mQuestionButton = make(kQuestionImages);
    mQuestionButton->SetReleaseCallback(Call(self, &TMenuWidget::OnQuestionClick));
    SetUpHoverText(mQuestionButton, HudTexts::kCommonQuestion.mId);
    HostButton(mQuestionButton, "_root.Question");

    mExitMinigameButton = make(kMinigameEndImages);
    mExitMinigameButton->SetReleaseCallback(Call(self, &TMenuWidget::OnExitMinigameClick));
    SetUpHoverText(mExitMinigameButton, std::string());
    // Comes after SetUpHoverText, which has just made the button hit while hidden. The same order
    // holds for the other buttons that start without clicks.
    SetTakesClicks(mExitMinigameButton, false);
    HostButton(mExitMinigameButton, "_root.ExMin.Button");

    // Shares its pictures with the exit button above but has its own clip and its own click
    // handler.
    mEndButton = make(kMinigameEndImages);
    mEndButton->SetReleaseCallback(Call(self, &TMenuWidget::OnEndButtonClick));
    SetUpHoverText(mEndButton, std::string());
    SetTakesClicks(mEndButton, false);
    HostButton(mEndButton, "_root.MinigameEndButt.ButtonClip.Button");
    SetEndButtonLabel(false);

    mMenuButton = make(kMenuImages);
    mMenuButton->SetReleaseCallback(Call(self, &TMenuWidget::OnMenuClick));
    SetUpHoverText(mMenuButton, HudTexts::kCommonMenu.mId);
    HostButton(mMenuButton, "_root.Menu");

    // Continue closes the menu without the menu button's click sound.
    mContinueButton = make(kContinueImages);
    mContinueButton->SetReleaseCallback(nsFunctionInfo::Transient([self] {
        if (const std::shared_ptr<TMenuWidget> widget = self.lock())
            widget->ShowMenu(false);
    }));
    SetUpHoverText(mContinueButton, std::string());
    SetTakesClicks(mContinueButton, false);
    HostButton(mContinueButton, "_root.continue");

    mExitButton = make(kExitImages);
    mExitButton->SetReleaseCallback(Call(self, &TMenuWidget::OnExitClick));
    SetUpHoverText(mExitButton, std::string());
    SetTakesClicks(mExitButton, false);
    HostButton(mExitButton, "_root.exit");

    mYesButton = make(kYesImages);
    mYesButton->SetReleaseCallback(Call(self, &TMenuWidget::OnExitConfirmed));
    // Yes and No skip SetUpHoverText, so they have no hover text or hover sound and are not made
    // exclusive; hiding them is therefore done here.
    mYesButton->SetVisible(false);
    SetTakesClicks(mYesButton, false);
    HostButton(mYesButton, "_root.YESNO.YES_CLIP.YesBtn");

    mNoButton = make(kNoImages);
    mNoButton->SetReleaseCallback(Call(self, &TMenuWidget::OnNoClick));
    mNoButton->SetVisible(false);
    SetTakesClicks(mNoButton, false);
    HostButton(mNoButton, "_root.YESNO.NO_CLIP.NoBtn");

    mSettingsButton = make(kSettingsImages);
    mSettingsButton->SetReleaseCallback(Call(self, &TMenuWidget::OnSettingsClick));
    SetUpHoverText(mSettingsButton, std::string());
    SetTakesClicks(mSettingsButton, false);
    HostButton(mSettingsButton, "_root.settings");

    // Released while mSettings still owns the old dialog, because the next line may destroy it and
    // the manager was given only its raw pointer.
    mOwner->ReleaseLayerButton(mSettings);
    mSettings = CreateSettingsDialog();
    if (mSettings)
        mSettings->SetVisible(false);

    mMenuBlocker = MakeLayer();
    mTrophyLayer = MakeLayer();
    // The popup reacts to the press, not to the release as the buttons do. The other two layers
    // get no callback here.
    mTrophyLayer->mLeftPressCallback = Call(self, &TMenuWidget::OnTrophyPopupClick);
    mClickBlocker = MakeLayer();

    // Without a screens manager mQuestionScreen keeps its value, null on a first build. It is also
    // null if AddScreen returns a screen of another type, so users must check it.
    if (const std::shared_ptr<cScreensManager> screens = mOwner->GetScreensManager())
        mQuestionScreen = std::dynamic_pointer_cast<cQuestionScreen>(
            screens->AddScreen("Question", std::make_shared<cQuestionScreen>()));

    if (const std::shared_ptr<ClipBase> compass = mHudScene->GetClip("_root.Compass")) {
        const auto waver = std::make_shared<TWaver>();
        waver->mRotationAmplitude = 20.0f;
        waver->mRotationSpeed = 0.5f;
        compass->SetTransModifier(waver);
    }
    // The popup uses the fader that is the content of "_root.ControlFader", so both clips share
    // one object. If either is missing, the popup gets no fader here.
    if (const std::shared_ptr<ClipBase> trophy = mHudScene->GetClip("_root.Trophy"))
        if (const auto fader = mHudScene->GetContentAs<TFaderInf>("_root.ControlFader"))
            trophy->SetFader(fader);
}

} // namespace Mivo
