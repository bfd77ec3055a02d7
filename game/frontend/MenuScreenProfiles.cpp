// TMenuScreen, the profile side: the new-profile frame with its name field and the name rules, the player
// name frame, and the check 1.5 s after the build whether the last player comes back.
#include "game/frontend/MenuScreen.h"

#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/ProfileNames.h"
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/TransModifiers.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

namespace Mivo {

namespace {

const int kEnterKey = 13;
const char* const kCreateFailedClip = "_root.CreateFailedWarning";
const int kEscapeKey = 27;

// Tries the name font first and falls back to the default one, so a data set without the first
// still gives a readable field. The result is null without a resource manager, and also when
// neither font is found.
Font* NameFont()
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return nullptr;
    // "PLYER": the data names the font so.
    if (Font* font = resources->FindFont("FONT_PLYER_NAME_TYPE"))
        return font;
    return resources->FindFont("FONT_DEFAULT");
}

} // namespace

// Needs mMenuScene, which it uses without a test, so the scene must be loaded before. The button
// starts hidden, and ShowCreateProfileFrame and Update decide when it appears. Both callbacks hold
// a plain pointer to this screen, so the button must not fire after the screen is gone.
std::shared_ptr<ButtonEx> TMenuScreen::CreateFrameButton(const char* clip, const char* image, const char* over,
                                                         const std::function<void()>& onClick)
{
    auto button = std::make_shared<ButtonEx>(kFrameButtonId, this);
    button->Resize(IRect(700, 390, 80, 80));
    auto controler = std::make_shared<TWidgetControler>(button);
    controler->SetDrawWidget(false);
    mMenuScene->SetContent(clip, controler);
    button->SetFont(GetFont());
    button->Widget::SetVisible(false);
    button->mButtonImageId = image;
    button->mOverImageId = over;
    // The pressed picture is the normal one, so a press looks like leaving the hover state.
    button->mDownImageId = image;
    button->SetReleaseCallback(onClick);
    button->SetEnterCallback([this] { PlayOver(); });
    return button;
}

void TMenuScreen::CreateNameFrameWidgets()
{
    mNameEdit = std::make_shared<EditWidget>(kNameEditId, this);
    mNameEdit->SetFont(NameFont());
    // The field takes its place from a marker clip, read once here. Moving the clip later does not
    // move the field, and without the clip it lands at (0, 0).
    MivoVector2 at(0.0f, 0.0f);
    if (const std::shared_ptr<ClipBase> spot = mMenuScene->GetClip("_root.CreateProfileFrame.EditWidget"))
        at = spot->GetTranslationAbsolute();
    mNameEdit->Resize(IRect(static_cast<int>(at.x), static_cast<int>(at.y), 360, 50));
    mNameEdit->mDrawBackground = false;
    mNameEdit->mDrawOutline = false;
    mNameEdit->Widget::SetVisible(false);
    mNameEdit->SetMaxChars(kMaxNameChars);

    mOkButton = CreateFrameButton("_root.CreateProfileFrame.OKButtH", "IMAGE_OK_SIGN", "IMAGE_OK_SIGN_H",
                                  [this] { OnCreateProfileOk(); });
    mCancelButton = CreateFrameButton("_root.CreateProfileFrame.FailButtH", "IMAGE_FAIL_SIGN", "IMAGE_FAIL_SIGN_H",
                                      [this] { OnCreateProfileCancel(); });
}

// Without a profile list no name counts as taken. Update tests the list itself for that reason and
// keeps OK hidden while there is none.
bool TMenuScreen::IsNameTaken(const std::wstring& name) const
{
    return mProfileList && mProfileList->IsProfileNameTaken(name);
}

// Opens or closes the frame as one unit: field, buttons, blocker, clip and focus change together,
// so callers should not switch these parts one by one. Closing returns early and leaves the typed
// text in the field, which is emptied at the next opening.
void TMenuScreen::ShowCreateProfileFrame(bool show)
{
    if (mNameEdit)
        mNameEdit->Widget::SetVisible(show);
    // OK is hidden in both directions. On opening the field is emptied, and Update brings the
    // button back once the name is usable.
    if (mOkButton)
        mOkButton->Widget::SetVisible(false);
    if (mCancelButton) {
        const std::shared_ptr<ProfileManager> store = GetProfileManager();
        // The very first profile cannot be cancelled.
        const bool offer = show && !(store && store->GetProfileCount() == 0);
        mCancelButton->Widget::SetVisible(offer);
        mCancelButton->SetDisabled(!offer);
    }
    mCreateFrameOpen = show;
    // The notice clip sits directly under _root, not inside the frame's clip, so hiding the frame
    // would not take it away.
    ShowCreateFailedWarning(false);
    if (mScreenBlocker)
        mScreenBlocker->SetHitTestWhenHidden(show);
    SetClipVisible("_root.CreateProfileFrame", show);
    if (!show) {
        FocusMenu();
        return;
    }
    // The blocker has just started to take clicks, so the two buttons are raised above the other
    // widgets to stay reachable.
    if (mWidgetManager != nullptr) {
        for (const std::shared_ptr<ButtonEx>& button : {mOkButton, mCancelButton})
            if (button)
                mWidgetManager->BringToFront(button.get());
        if (mNameEdit)
            mWidgetManager->SetFocus(mNameEdit.get());
    }
    if (mNameEdit)
        mNameEdit->SetText(L"");
}

// Recomputes OK from the trimmed text, so a name of blanks alone keeps it hidden. While the field
// is hidden nothing is touched, and the state set by ShowCreateProfileFrame holds.
void TMenuScreen::Update()
{
    if (!mNameEdit || !mNameEdit->mVisible || !mOkButton)
        return;
    const std::wstring name = TrimWString(mNameEdit->GetText());
    mOkButton->Widget::SetVisible(!name.empty() && mProfileList && !IsNameTaken(name));
}

bool TMenuScreen::AllowKey(int /*id*/, int key)
{
    // The name field holds the keyboard while the frame is open: Escape asks the quit question from here.
    if (key == kEscapeKey) {
        OnQuit();
        return false;
    }
    // OK may still show the state from before the last typed character, so it is recomputed before
    // Enter relies on it. A successful creation hides OK, and a later OnNameEntered for the same
    // key then returns at once.
    if (key == kEnterKey) {
        Update();
        if (mOkButton && mOkButton->mVisible)
            OnCreateProfileOk();
    }
    return true;
}

// The rule gets the text as it stands before this character, so it can depend on what is already
// typed.
bool TMenuScreen::AllowChar(int /*id*/, wchar_t ch)
{
    return IsNameCharAllowed(ch, mNameEdit ? mNameEdit->GetText() : std::wstring());
}

// A taken name is still let into the field, since it may be the start of a longer free one. Only
// the flag and the warning tell that it cannot be used yet.
bool TMenuScreen::AllowText(int /*id*/, const std::wstring& text, bool* acceptable)
{
    const bool taken = IsNameTaken(TrimWString(text));
    if (acceptable != nullptr)
        *acceptable = !taken;
    ShowNameTakenWarning(taken);
    // Every key passes here; only another name ends the notice.
    if (text != mCreateFailedText)
        ShowCreateFailedWarning(false);
    return true;
}

void TMenuScreen::EditLostFocus(int /*id*/) { ShowNameTakenWarning(false); }

// This clip also lies outside the frame's clip, and ShowCreateProfileFrame does not touch it. Code
// that closes the frame has to hide the warning itself.
void TMenuScreen::ShowNameTakenWarning(bool show) { SetClipVisible("_root.AlreadyCreatedWarning", show); }

void TMenuScreen::ShowCreateFailedWarning(bool show) { SetClipVisible(kCreateFailedClip, show); }

bool TMenuScreen::IsCreateFailedWarningShown() const
{
    const std::shared_ptr<ClipBase> clip = mMenuScene ? mMenuScene->GetClip(kCreateFailedClip) : nullptr;
    return clip && clip->IsVisible();
}

// A hidden OK button means that the name is not acceptable or the frame is closed, so the event is
// dropped.
void TMenuScreen::OnNameEntered(const std::wstring& text)
{
    if (mOkButton && !mOkButton->mVisible)
        return;
    const std::wstring name = TrimWString(text);
    if (name.empty())
        return;
    if (IsNameTaken(name))
        ShowNameTakenWarning(true);
    else
        OnCreateProfileOk();
}

// Enter, the OK button and the field's own event all end here. The name is trimmed before it is
// stored, so " Ann " becomes "Ann".
void TMenuScreen::OnCreateProfileOk()
{
    PlayClick();
    FocusMenu();
    if (!mNameEdit || mNameEdit->GetText().empty())
        return;
    if (CreateAndSelectProfile(TrimWString(mNameEdit->GetText()))) {
        ShowCreateProfileFrame(false);
        // Trophies and idle timers are set up before the save, so whatever they change in the new
        // profile goes into its first file.
        BuildProfileTrophies(GetCurrentProfile());
        ClearIdleTimers();
        SaveCurrentProfile();
        EnablePlay();
        ShowPlayerNameFrame();
        ShowNameTakenWarning(false);
        return;
    }
    // No free slot for a listed name or a file that cannot be written: the frame stays open, and says so.
    ShowNameTakenWarning(false);
    ShowCreateFailedWarning(true);
    // Kept untrimmed, because AllowText compares it with the raw text of the field. A trimmed copy
    // would differ at once for "Ann " and end the notice too early.
    mCreateFailedText = mNameEdit->GetText();
}

// Cancel must leave the player with a profile: the current one, else the first stored one, else a
// choice from the list. With no stored profile at all the frame stays open.
void TMenuScreen::OnCreateProfileCancel()
{
    PlayClick();
    FocusMenu();
    if (GetCurrentProfile()) {
        ShowCreateProfileFrame(false);
        ShowPlayerNameFrame();
    } else if (const std::shared_ptr<ProfileManager> store = GetProfileManager()) {
        std::wstring first;
        if (store->GetProfileName(0, first) && LoadProfileByName(first)) {
            ShowCreateProfileFrame(false);
            ShowPlayerNameFrame();
        } else if (store->GetProfileCount() > 0) {
            // The first profile cannot be loaded: the list lets the player pick another.
            ShowCreateProfileFrame(false);
            OpenListAfterFailedLoad();
        }
    }
    ShowNameTakenWarning(false);
}

void TMenuScreen::OpenListAfterFailedLoad()
{
    if (!mProfileList)
        return;
    mProfileList->Show(true, false);
    mProfileList->ShowLoadFailed(true);
}

void TMenuScreen::EnablePlay()
{
    SetClipVisible("_root.Menu.NewGameImg", true);
    if (mPlayButton)
        mPlayButton->SetHitTestWhenHidden(true);
}

// The button's hit-test flag is the only record of whether the frame is shown. It changes as soon
// as a slide starts, not when it ends.
bool TMenuScreen::IsPlayerNameFrameShown() const
{
    return mChangeProfileButton && mChangeProfileButton->GetHitTestWhenHidden();
}

// Does nothing while the frame is already shown, so a changed name appears only after
// HidePlayerNameFrame has run, as OnChangeProfile does first.
void TMenuScreen::ShowPlayerNameFrame()
{
    const std::shared_ptr<ClipBase> frame = mMenuScene ? mMenuScene->GetClip("_root.PlayerNameFrame") : nullptr;
    if (IsPlayerNameFrameShown() || !frame || !mChangeProfileButton)
        return;
    // With the frame at y = 100, drop is 300: it jumps up to -200, then moves at 600 per second
    // for 0.5 s, which is 300, and lands at 100 again.
    const float drop = frame->GetTranslationAbsolute().y + 200.0f;
    frame->Translate(0.0f, -drop);
    frame->SetVisible(true);
    const CommandPtr move = StartMove(frame, 0.0f, 2.0f * drop, 0.5f, 0.0f, false);
    auto waver = std::make_shared<TWaver>();
    waver->mAmplitudeY = 50.0f;
    waver->mSpeedY = 10.0f;
    waver->SetWaveFactor(0.025f);
    // The waver is attached only after the slide, so the two motions do not mix. The callback
    // shares ownership of the frame and the waver, which keeps both alive until then.
    if (move)
        move->AddFinishFunction(nsFunctionInfo::Transient([frame, waver] {
            waver->Reset();
            frame->SetTransModifier(waver);
        }));
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile()) {
        for (const char* path : {"_root.PlayerNameFrame.name", "_root.PlayerNameFrame.nameShadow"})
            if (const std::shared_ptr<ClipBase> clip = mMenuScene->GetClip(path))
                if (auto text = std::dynamic_pointer_cast<TRenderableString>(clip->GetContent()))
                    text->SetText(profile->GetName());
    }
    mChangeProfileButton->SetHitTestWhenHidden(true);
}

void TMenuScreen::HidePlayerNameFrame()
{
    const std::shared_ptr<ClipBase> frame = mMenuScene ? mMenuScene->GetClip("_root.PlayerNameFrame") : nullptr;
    if (!IsPlayerNameFrameShown() || !frame)
        return;
    const float drop = frame->GetTranslationAbsolute().y + 200.0f;
    const CommandPtr move = StartMove(frame, 0.0f, -2.0f * drop, 0.5f, 0.0f, false);
    // The slide moves the frame up by drop. Once hidden, it is put back by the same amount, so
    // that the next ShowPlayerNameFrame measures from the proper resting place.
    if (move)
        move->AddFinishFunction(nsFunctionInfo::Transient([frame, drop] {
            frame->SetVisible(false);
            frame->Translate(0.0f, drop);
        }));
    mChangeProfileButton->SetHitTestWhenHidden(false);
}

void TMenuScreen::OnChangeProfile()
{
    PlayClick();
    HidePlayerNameFrame();
    if (mProfileList)
        mProfileList->Show(true, false);
}

void TMenuScreen::OnProfileListClosed()
{
    // The list may have been opened without a profile (the last one could not be loaded).
    if (GetCurrentProfile())
        EnablePlay();
    // Shown even without a profile, because its button is the way back to the list.
    ShowPlayerNameFrame();
}

void TMenuScreen::RunPendingProfileCheck()
{
    if (!mProfileChecked)
        RestoreOrAskProfile();
}

// Tries the gentlest way first: a profile already loaded, then the last player's, then the list,
// and the new-profile frame last. Play is switched off only when the first two fail.
void TMenuScreen::RestoreOrAskProfile()
{
    // Set before any of the returns, so RunPendingProfileCheck does not start the check again
    // whichever way it ends.
    mProfileChecked = true;
    if (GetCurrentProfile()) {
        ShowPlayerNameFrame();
        return;
    }
    std::wstring last;
    const std::shared_ptr<ProfileManager> store = GetProfileManager();
    if (store && store->GetCurrentProfileName(last) && LoadProfileByName(last)) {
        EnablePlay();
        ShowPlayerNameFrame();
        return;
    }
    if (mPlayButton)
        mPlayButton->SetHitTestWhenHidden(false);
    // The last player's file is damaged (and reported): the player picks another profile or makes one.
    if (store && store->HasCurrentProfileFile() && store->GetProfileCount() > 0) {
        OpenListAfterFailedLoad();
        return;
    }
    ShowCreateProfileFrame(true);
}

} // namespace Mivo
