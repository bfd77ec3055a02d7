// SettingsDialog: building the controls on the scene's clips, showing and hiding them with the dialog, and
// passing every change on to the application, the cursor manager and the main loop.
#include "game/core/SettingsDialog.h"

#include "app/MivoAppBase.h"
#include "app/WinMainLoop.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "widgets/Checkbox.h"
#include "widgets/Slider.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

namespace Mivo {

namespace {

// Shows the volume, cursor and window-mode options over the current screen and applies each change
// at once. Being added to a widget manager runs Init, which loads the scene and registers the
// controls as widgets placed on its clips. From then on SetVisible keeps the controls in step with
// the dialog and reads their values afresh, while the listener methods pass the player's changes
// on to the application, the cursor manager or the main loop's window mode. mReady tells a
// player's click on a box from changes made while the dialog is being built or reopened.
const char* const kClickSound = Snd::SND_COMMON_MENUCLICK;
const char* const kWarningClip = "_root.FullscreenWarning";

// Null when there is no resource manager or it doesn't have the image. The callers then use a size
// of 0 or leave the control unsized.
Image* FindImage(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && resources->HasImage(id) ? resources->GetImage(id) : nullptr;
}

bool CustomCursorsOn()
{
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    return cursors && cursors->GetCustomCursors();
}

// Without a main loop the game counts as windowed.
bool WindowedNow()
{
    const WinMainLoop* loop = WinMainLoop::GetInstance();
    return loop == nullptr || loop->IsWindowedNow();
}

float MusicVolume()
{
    MivoAppBase* app = GetMivoApp();
    return app != nullptr ? app->GetMusicVolume() : 0.0f;
}

float SfxVolume()
{
    MivoAppBase* app = GetMivoApp();
    return app != nullptr ? app->GetSfxVolume() : 0.0f;
}

} // namespace

// The scene exists from construction on, so Draw and SetClipVisible can use it before Init has
// loaded anything into it.
SettingsDialog::SettingsDialog() : mScene(Scene::Create()) {}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    Init();
}

void SettingsDialog::Update()
{
    Widget::Update();
    MarkDirty();
}

void SettingsDialog::UpdateF(float /*dt*/) {}

void SettingsDialog::Draw(Graphics* g) { mScene->Draw(g); }

void SettingsDialog::MouseDownButton(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) {}

void SettingsDialog::MouseUpAt(int /*x*/, int /*y*/) {}

void SettingsDialog::PlayClick()
{
    if (MivoAppBase* app = GetMivoApp())
        app->PlaySampleByName(kClickSound);
}

void SettingsDialog::SetClipVisible(const char* path, bool visible)
{
    if (const std::shared_ptr<ClipBase> clip = mScene->GetClip(path))
        clip->SetVisible(visible);
}

// The clip marks the middle of the track's top edge, so only x is shifted by half the width: a
// track 200 wide on a clip at x 500 starts at x 400. Without the clip the slider is still made and
// registered, but not placed.
std::shared_ptr<Slider> SettingsDialog::MakeSlider(int id, const char* clip, double value)
{
    Image* track = FindImage("IMAGE_MM_SLIDERS_BCKG");
    auto slider = std::make_shared<Slider>(track, FindImage("IMAGE_MM_SLIDER_THUMB"), id, this);
    slider->SetRange(0.0, 100.0);
    slider->SetThumbScale(kThumbScale);
    if (const std::shared_ptr<ClipBase> spot = mScene->GetClip(clip)) {
        const MivoVector2 at = spot->GetTranslationAbsolute();
        const int width = track != nullptr ? static_cast<int>(track->GetWidth()) : 0;
        const int height = track != nullptr ? static_cast<int>(track->GetHeight()) : 0;
        slider->Resize(IRect(static_cast<int>(at.x) - width / 2, static_cast<int>(at.y), width, height));
    }
    if (ResourceManager* resources = GetGlobalResourceManager())
        slider->mValueFont = resources->FindFont("FONT_TROPHY_FONT");
    slider->mDrawValueText = true;
    slider->SetValue(value);
    AddManagedWidget(slider.get(), mWidgetManager);
    return slider;
}

// Here the clip marks the top left corner, unlike the sliders' clips, and the size comes from the
// checked picture.
std::shared_ptr<Checkbox> SettingsDialog::MakeCheckbox(int id, const char* clip, bool checked)
{
    Image* on = FindImage("IMAGE_MM_CHECKBOX_ON");
    auto box = std::make_shared<Checkbox>(FindImage("IMAGE_MM_CHECKBOX_OFF"), on, id, this);
    if (const std::shared_ptr<ClipBase> spot = mScene->GetClip(clip)) {
        const MivoVector2 at = spot->GetTranslationAbsolute();
        box->Resize(IRect(static_cast<int>(at.x), static_cast<int>(at.y),
                          on != nullptr ? static_cast<int>(on->GetWidth()) : 0,
                          on != nullptr ? static_cast<int>(on->GetHeight()) : 0));
    }
    box->SetChecked(checked, false);
    AddManagedWidget(box.get(), mWidgetManager);
    return box;
}

void SettingsDialog::Init()
{
    // False while the boxes are made and given their first state, so that a CheckboxChecked call
    // in that time plays no click.
    mReady = false;
    MivoAppBase* app = GetMivoApp();
    const int width = app != nullptr ? app->GetWidth() : 1024;
    const int height = app != nullptr ? app->GetHeight() : 768;
    Resize(IRect(0, 0, width, height));
    mScene->LoadKept(kSceneFile);

    // A button over the whole dialog whose release takes the fullscreen warning away. It stays
    // hidden as a widget; SetVisible only switches whether it takes clicks while hidden. It is
    // registered before the other controls so that they come after it.
    mWarningCatcher = std::make_shared<ButtonEx>(0, this);
    mWarningCatcher->Resize(IRect(0, 0, width, height));
    mWarningCatcher->SetRect(IRect(0, 0, width, height));
    mWarningCatcher->Widget::SetVisible(false);
    mWarningCatcher->SetHitTestWhenHidden(false);
    mWarningCatcher->SetReleaseCallback([this] { ShowFullscreenWarning(false); });
    AddManagedWidget(mWarningCatcher.get(), mWidgetManager);

    mMusicSlider = MakeSlider(kMusicVolumeId, "_root.musicVolumeSlider", MusicVolume());
    mSoundSlider = MakeSlider(kSoundVolumeId, "_root.soundVolumeSlider", SfxVolume());
    mCursorBox = MakeCheckbox(kCursorBoxId, "_root.cursorCheckbox", CustomCursorsOn());
    mDisplayBox = MakeCheckbox(kDisplayBoxId, "_root.fullscreenCheckbox", WindowedNow());
    if (app != nullptr && !app->IsFullscreenSupported())
        SetClipVisible("_root.FullscreenDisable", true);

    mExitButton = std::make_shared<ButtonEx>(kExitButtonId, this);
    mExitButton->mButtonImageId = "IMAGE_GUI_IGM_EXIT";
    mExitButton->mOverImageId = "IMAGE_GUI_IGM_EXIT_O";
    mExitButton->mDownImageId = "IMAGE_GUI_IGM_EXIT_P";
    if (const Image* picture = FindImage("IMAGE_GUI_IGM_EXIT"))
        mExitButton->Resize(IRect(0, 0, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())));
    // The widget itself stays hidden, because the scene shows the button as the content of its
    // exit clip. Clicks reach it through the hit test for hidden widgets, which SetVisible turns
    // on.
    mExitButton->Widget::SetVisible(false);
    mExitButton->SetHitTestWhenHidden(false);
    mExitButton->SetReleaseCallback([this] { Close(); });
    mExitButton->SetEnterCallback([app] {
        if (app != nullptr)
            app->PlaySampleByName(Snd::SND_COMMON_GUI_OVER);
    });
    AddManagedWidget(mExitButton.get(), mWidgetManager);
    mScene->SetContent("_root.exit", std::make_shared<TWidgetControler>(mExitButton));
    SetClipVisible("_root.exit", true);
    mReady = true;
}

void SettingsDialog::SetVisible(bool visible)
{
    Widget::SetVisible(visible);
    // SetVisible can be called before Init has made the controls. The exit button is the last one
    // Init makes, so once it is there the others are too.
    if (!mExitButton)
        return;
    mWarningCatcher->SetHitTestWhenHidden(visible);
    mExitButton->SetHitTestWhenHidden(visible);
    mMusicSlider->SetVisible(visible);
    mSoundSlider->SetVisible(visible);
    mCursorBox->SetVisible(visible);
    mDisplayBox->SetVisible(visible);
    if (visible) {
        // Volumes, cursor and window mode may have changed elsewhere while the dialog was hidden,
        // so the controls take the current values again.
        mCursorBox->SetChecked(CustomCursorsOn(), false);
        mDisplayBox->SetChecked(WindowedNow(), false);
        mMusicSlider->SetValue(MusicVolume());
        mSoundSlider->SetValue(SfxVolume());
        if (mWidgetManager != nullptr) {
            // Brought up one after another, the catcher first, so that it ends up below the real
            // controls and doesn't take their clicks.
            for (Widget* control : {static_cast<Widget*>(mWarningCatcher.get()), static_cast<Widget*>(mExitButton.get()),
                                    static_cast<Widget*>(mMusicSlider.get()), static_cast<Widget*>(mSoundSlider.get()),
                                    static_cast<Widget*>(mCursorBox.get()), static_cast<Widget*>(mDisplayBox.get())})
                mWidgetManager->BringToFront(control);
        }
        // On hiding, the controls go back to the values in force, and the warning is taken away so
        // that it isn't still up at the next opening.
        mMusicSlider->SetValue(MusicVolume());
        mSoundSlider->SetValue(SfxVolume());
        mDisplayBox->SetChecked(WindowedNow(), false);
        ShowFullscreenWarning(false);
    }
    // Set last: when the dialog is shown again after hiding, mReady is still false while the boxes
    // are set above, and no click is played for them.
    mReady = visible;
}

// Passes on the slider's plain value and leaves the ranged one unused. None of the sliders Init
// makes has the master volume's id.
void SettingsDialog::SliderVal(int id, double value, double /*rangedValue*/)
{
    MivoAppBase* app = GetMivoApp();
    if (app == nullptr)
        return;
    const float volume = static_cast<float>(value);
    switch (id) {
    case kMasterVolumeId: app->SetMasterVolume(volume); break;
    case kMusicVolumeId: app->SetMusicVolume(volume); break;
    case kSoundVolumeId: app->SetSfxVolume(volume); break;
    default: break;
    }
}

void SettingsDialog::SliderReleased(int id)
{
    // So the new effect volume can be heard.
    if (id == kSoundVolumeId)
        PlayClick();
}

void SettingsDialog::CheckboxChecked(int id, bool checked)
{
    if (mReady)
        PlayClick();
    // A checked box means windowed. Comparing with the present mode skips calls that would change
    // nothing.
    if (id == kDisplayBoxId && checked != WindowedNow()) {
        MivoAppBase* app = GetMivoApp();
        // Going to windowed mode is allowed in any case, going to fullscreen only if the
        // application supports it. If it doesn't, unchecking the box in windowed mode comes to the
        // other branch, which checks it again and shows the warning.
        if (!mDisplayBox || checked || (app != nullptr && app->IsFullscreenSupported())) {
            if (app != nullptr)
                app->SetWindowedRequest(checked);
        } else {
            // Set back quietly: the player's click has already been heard.
            mDisplayBox->SetChecked(true, false);
            ShowFullscreenWarning(true);
        }
    }
    if (id == kCursorBoxId)
        if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
            cursors->SetCustomCursors(checked);
}

// Nothing to do here: the exit button and the warning catcher work through their release
// callbacks.
void SettingsDialog::ButtonDepress(int /*id*/) {}

void SettingsDialog::ShowFullscreenWarning(bool show) { SetClipVisible(kWarningClip, show); }

// The dialog is already hidden when the callback runs, so the callback may bring up whatever comes
// next.
void SettingsDialog::Close()
{
    PlayClick();
    SetVisible(false);
    if (mOnClose)
        mOnClose();
}

} // namespace Mivo
