// ChooseProfileWidget: building the list on its scene, selecting, deleting and choosing profiles, and
// drawing the names.
#include "game/frontend/ChooseProfileWidget.h"

#include "app/MivoAppBase.h"
#include "game/frontend/ProfileNames.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/RenderableString.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "game/core/SoundIds.h"

namespace Mivo {

namespace {

const char* const kClickSound = Snd::SND_COMMON_MENUCLICK;
const char* const kOverSound = Snd::SND_COMMON_GUI_OVER;
const char* const kRowImage = "IMAGE_MM_PROFILES_BUTT";
const char* const kLoadFailedClip = "_root.LoadFailedWarning";
const char* const kDeleteNameClip = "_root.YESNO.Name";

Image* FindImage(const char* id)
{
    ResourceManager* resources = GetGlobalResourceManager();
    return resources != nullptr && resources->HasImage(id) ? resources->GetImage(id) : nullptr;
}

} // namespace

ChooseProfileWidget::ChooseProfileWidget() : mScene(Scene::Create())
{
    mListImage = FindImage("IMAGE_MM_PROFILES_LIST");
    if (mListImage != nullptr) {
        int width = 0;
        int height = 0;
        GetAppSize(width, height);
        Resize(IRect(0, 0, width, height));
    }
}

ChooseProfileWidget::~ChooseProfileWidget() = default;

void ChooseProfileWidget::PlaySample(const char* id)
{
    if (MivoAppBase* app = GetMivoApp())
        app->PlaySampleByName(id);
}

std::shared_ptr<ButtonEx> ChooseProfileWidget::GetRowButton(int row) const
{
    return row >= 0 && row < kRows ? mRowButtons[static_cast<size_t>(row)] : nullptr;
}

void ChooseProfileWidget::SetClipVisible(const char* path, bool visible)
{
    if (const std::shared_ptr<ClipBase> clip = mScene->GetClip(path))
        clip->SetVisible(visible);
}

std::shared_ptr<ButtonEx> ChooseProfileWidget::CreateClipButton(const std::string& clip, const char* image,
                                                                const char* over, const char* pressed)
{
    auto button = std::make_shared<ButtonEx>(kButtonId, this);
    if (const Image* picture = FindImage(image))
        button->Resize(IRect(0, 0, static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())));
    mScene->SetContent(clip, std::make_shared<TWidgetControler>(button));
    button->mButtonImageId = image;
    button->mOverImageId = over;
    button->mDownImageId = pressed;
    button->Widget::SetVisible(false);
    button->SetHitTestWhenHidden(false);
    button->SetEnterCallback([] { PlaySample(kOverSound); });
    AddManagedWidget(button.get(), mWidgetManager);
    return button;
}

void ChooseProfileWidget::ReleaseButtons()
{
    std::vector<std::shared_ptr<ButtonEx>> old(mRowButtons.begin(), mRowButtons.end());
    for (const auto& button : {mNewButton, mDeleteButton, mOkButton, mExitButton, mBlocker})
        old.push_back(button);
    for (const std::shared_ptr<ButtonEx>& button : old) {
        if (!button)
            continue;
        if (mWidgetManager != nullptr && mWidgetManager->HasWidget(button.get()))
            mWidgetManager->RemoveWidget(button.get());
        mManagedWidgets.erase(std::remove(mManagedWidgets.begin(), mManagedWidgets.end(), button.get()),
                              mManagedWidgets.end());
    }
    mRowButtons.fill(nullptr);
    mRowClips.fill(nullptr);
    mNewButton.reset();
    mDeleteButton.reset();
    mOkButton.reset();
    mExitButton.reset();
    mBlocker.reset();
}

void ChooseProfileWidget::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    ReleaseButtons();
    mScene = Scene::Create();
    mScene->Load(kSceneFile);

    const std::shared_ptr<ClipBase> rows = mScene->GetClip("_root.ProfileButtons");
    for (int i = 0; i < kRows; ++i) {
        const std::string name = "Button_" + std::to_string(i);
        std::shared_ptr<Clip> row = rows ? rows->AddClone(Clip::CreateNamed(name)) : nullptr;
        mRowClips[static_cast<size_t>(i)] = row;
        std::shared_ptr<ButtonEx> button = CreateClipButton("_root.ProfileButtons." + name, kRowImage, kRowImage, kRowImage);
        button->SetReleaseCallback([this, i] { SelectRow(i); });
        button->SetEnterCallback([this, i] { OnRowHover(i, true); });
        button->SetLeaveCallback([this, i] { OnRowHover(i, false); });
        mRowButtons[static_cast<size_t>(i)] = button;
        if (row) {
            row->Translate(MivoVector2(0.0f, 45.0f * static_cast<float>(i)));
            row->SetVisible(false);
        }
    }

    mNewButton = CreateClipButton("_root.BUTTONS.New", "IMAGE_MM_PLAYER_BUTT", "IMAGE_MM_PLAYER_BUTT_H",
                                  "IMAGE_MM_PLAYER_BUTT_O");
    mDeleteButton = CreateClipButton("_root.BUTTONS.Delete", "IMAGE_MM_PLAYER_BUTT", "IMAGE_MM_PLAYER_BUTT_H",
                                     "IMAGE_MM_PLAYER_BUTT_O");
    mOkButton = CreateClipButton("_root.Ok", "IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O");
    mExitButton = CreateClipButton("_root.Exit", "IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O");
    mNewButton->SetReleaseCallback([this] { OnNew(); });
    mDeleteButton->SetReleaseCallback([this] { OnDelete(); });
    mOkButton->SetReleaseCallback([this] { OnOk(); });
    mExitButton->SetReleaseCallback([this] { OnExit(); });

    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    mBlocker = std::make_shared<ButtonEx>(kBlockerId, this);
    mBlocker->Resize(IRect(0, 0, width, height));
    mBlocker->SetRect(IRect(0, 0, width, height));
    mBlocker->Widget::SetVisible(false);
    mBlocker->SetHitTestWhenHidden(false);
    AddManagedWidget(mBlocker.get(), mWidgetManager);

    RefreshNames();
}

void ChooseProfileWidget::RemovedFromManager(WidgetManager* manager) { Widget::RemovedFromManager(manager); }

void ChooseProfileWidget::RefreshNames()
{
    mNames.clear();
    const std::shared_ptr<ProfileManager> store = GetProfileManager();
    if (!store)
        return;
    for (int i = 0; i < store->GetProfileCount(); ++i) {
        std::wstring name;
        if (store->GetProfileName(i, name))
            mNames.push_back(name);
    }
}

void ChooseProfileWidget::Show(bool show, bool notify)
{
    Widget::SetVisible(show);
    if (!mRowButtons[0])
        return;
    ShowDeleteQuestion(false);
    ShowLoadFailed(false);
    if (show)
        RefreshNames();
    else if (notify && mOnClosed)
        mOnClosed();
    for (const auto& button : {mNewButton, mDeleteButton, mOkButton, mExitButton})
        button->SetHitTestWhenHidden(show);
    for (const std::shared_ptr<ButtonEx>& row : mRowButtons)
        row->SetHitTestWhenHidden(show);
}

void ChooseProfileWidget::ShowDeleteQuestion(bool show)
{
    mQuestionOpen = show;
    // The question names the player it deletes.
    if (show && RowHoldsName(mSelectedIndex) && mScene)
        if (const std::shared_ptr<ClipBase> clip = mScene->GetClip(kDeleteNameClip))
            if (const auto text = std::dynamic_pointer_cast<TRenderableString>(clip->GetContent()))
                text->SetText(mNames[static_cast<size_t>(mSelectedIndex)]);
    SetClipVisible("_root.YESNO", show);
    if (mBlocker)
        mBlocker->SetHitTestWhenHidden(show);
    SetClipVisible("_root.BUTTONS", !show);
    if (show && mWidgetManager != nullptr) {
        for (const auto& widget : {mBlocker, mExitButton, mOkButton})
            if (widget)
                mWidgetManager->BringToFront(widget.get());
    }
}

void ChooseProfileWidget::ShowLoadFailed(bool show) { SetClipVisible(kLoadFailedClip, show); }

bool ChooseProfileWidget::IsLoadFailedShown() const
{
    const std::shared_ptr<ClipBase> clip = mScene->GetClip(kLoadFailedClip);
    return clip && clip->IsVisible();
}

void ChooseProfileWidget::OnRowHover(int row, bool entering)
{
    if (!entering) {
        mHoverIndex = -1;
        return;
    }
    mHoverIndex = row;
    if (RowHoldsName(row))
        PlaySample(kOverSound);
}

void ChooseProfileWidget::SelectRow(int row)
{
    if (row >= 0)
        PlaySample(kClickSound);
    ShowLoadFailed(false);
    mSelectedIndex = row;
    for (const std::shared_ptr<ClipBase>& clip : mRowClips)
        if (clip)
            clip->SetVisible(false);
    if (RowHoldsName(row) && mRowClips[static_cast<size_t>(row)])
        mRowClips[static_cast<size_t>(row)]->SetVisible(true);
}

void ChooseProfileWidget::OnDelete()
{
    PlaySample(kClickSound);
    if (mNames.size() > 1 && RowHoldsName(mSelectedIndex))
        ShowDeleteQuestion(true);
}

void ChooseProfileWidget::OnNew()
{
    if (mNames.size() >= static_cast<size_t>(kRows))
        return;
    PlaySample(kClickSound);
    Show(false, false);
    if (mOnNewProfile)
        mOnNewProfile();
}

void ChooseProfileWidget::OnOk()
{
    PlaySample(kClickSound);
    if (mQuestionOpen) {
        ConfirmDelete();
        return;
    }
    const int count = static_cast<int>(mNames.size());
    if (mSelectedIndex >= count)
        mSelectedIndex = count - 1;
    if (mSelectedIndex < 0)
        mSelectedIndex = 0;
    if (RowHoldsName(mSelectedIndex)) {
        SaveCurrentProfile();
        if (!LoadProfileByName(mNames[static_cast<size_t>(mSelectedIndex)])) {
            // The list stays open: the player picks another profile or makes a new one.
            ShowLoadFailed(true);
            return;
        }
        if (mOnProfileChosen)
            mOnProfileChosen();
    }
    Show(false, true);
}

void ChooseProfileWidget::ConfirmDelete()
{
    ShowDeleteQuestion(false);
    if (RowHoldsName(mSelectedIndex))
        DeleteProfileByName(mNames[static_cast<size_t>(mSelectedIndex)]);
    RefreshNames();
    // Quietly: no sound for the cleared selection.
    mSelectedIndex = -1;
    for (const std::shared_ptr<ClipBase>& clip : mRowClips)
        if (clip)
            clip->SetVisible(false);
    if (mNames.empty())
        OnNew();
}

void ChooseProfileWidget::OnExit()
{
    PlaySample(kClickSound);
    if (mQuestionOpen) {
        ShowDeleteQuestion(false);
        return;
    }
    if (!GetCurrentProfile()) {
        std::wstring first;
        const std::shared_ptr<ProfileManager> store = GetProfileManager();
        if (store && store->GetProfileName(0, first))
            LoadProfileByName(first);
        if (!GetCurrentProfile()) {
            ShowLoadFailed(!mNames.empty());
            return;
        }
    }
    const std::wstring current = GetCurrentProfile()->GetName();
    for (const std::wstring& name : mNames) {
        if (name == current) {
            Show(false, true);
            return;
        }
    }
    OnOk();
}

bool ChooseProfileWidget::IsProfileNameTaken(const std::wstring& name) const { return IsNameInList(mNames, name); }

void ChooseProfileWidget::Draw(Graphics* g)
{
    mScene->Draw(g);
    ResourceManager* resources = GetGlobalResourceManager();
    Font* font = resources != nullptr ? resources->FindFont("FONT_PLAYER_NAME_CHOOSE") : nullptr;
    if (font == nullptr)
        return;
    g->SetFont(font);
    const float middle = static_cast<float>(mWidth) / 2.0f;
    for (size_t i = 0; i < mNames.size(); ++i) {
        const int y = 165 + 45 * static_cast<int>(i);
        if (y >= 615)
            break;
        std::wstring name = mNames[i];
        g->SetColor(Color(128, 128, 128));
        g->DrawString(name, middle - 1.0f, static_cast<float>(y) - 1.0f + font->GetDescent(), 0, nullptr);
        if (static_cast<int>(i) == mSelectedIndex)
            g->SetColor(Color(255, 64, 64));
        else if (static_cast<int>(i) == mHoverIndex)
            g->SetColor(Color(192, 192, 255));
        else
            g->SetColor(Color(255, 255, 255));
        g->DrawString(name, middle, static_cast<float>(y) + font->GetDescent(), 0, nullptr);
    }
}

} // namespace Mivo
