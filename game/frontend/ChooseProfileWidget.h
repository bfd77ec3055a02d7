// ChooseProfileWidget: the main menu's list of player profiles, over the scene "properties/ProfilesWidget.xml":
// ten name rows, New, Delete (behind a yes/no question), Ok and Exit, and the check whether a typed name is
// already taken.
#pragma once

#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ButtonEx;
class ClipBase;
class Image;
class ProfileManager;
class Scene;

class ChooseProfileWidget : public Widget, public ButtonListener {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kSceneFile = "properties/ProfilesWidget.xml";
    static constexpr int kRows = 10;
    static constexpr int kButtonId = 15005;
    static constexpr int kBlockerId = 45345402;

    ChooseProfileWidget();
    ~ChooseProfileWidget() override;

    // The scene, the rows and the buttons, then the names.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    // Every button works through its callbacks.
    void ButtonDepress(int /*id*/) override {}
    virtual void Show(bool show, bool notify);

    bool IsProfileNameTaken(const std::wstring& name) const;
    void RefreshNames();
    void SetOnNewProfile(const Callback& callback) { mOnNewProfile = callback; }
    void SetOnProfileChosen(const Callback& callback) { mOnProfileChosen = callback; }
    void SetOnClosed(const Callback& callback) { mOnClosed = callback; }

    void SelectRow(int row);
    void OnRowHover(int row, bool entering);
    void OnDelete();
    void OnNew();
    void OnOk();
    void OnExit();
    void ConfirmDelete();
    void ShowDeleteQuestion(bool show);
    // The notice that the chosen profile cannot be loaded; the next choice or showing hides it.
    void ShowLoadFailed(bool show);
    bool IsLoadFailedShown() const;

    const std::vector<std::wstring>& GetNames() const { return mNames; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    int GetHoverIndex() const { return mHoverIndex; }
    bool IsQuestionOpen() const { return mQuestionOpen; }
    const std::shared_ptr<Scene>& GetScene() const { return mScene; }
    std::shared_ptr<ButtonEx> GetRowButton(int row) const;
    const std::shared_ptr<ButtonEx>& GetNewButton() const { return mNewButton; }
    const std::shared_ptr<ButtonEx>& GetDeleteButton() const { return mDeleteButton; }
    const std::shared_ptr<ButtonEx>& GetOkButton() const { return mOkButton; }
    const std::shared_ptr<ButtonEx>& GetExitButton() const { return mExitButton; }

private:
    std::shared_ptr<ButtonEx> CreateClipButton(const std::string& clip, const char* image, const char* over,
                                               const char* pressed);
    // Removes the buttons a previous build added, so a rebuild leaves one set in the widget manager.
    void ReleaseButtons();
    bool RowHoldsName(int row) const { return row >= 0 && row < static_cast<int>(mNames.size()); }
    void SetClipVisible(const char* path, bool visible);
    static void PlaySample(const char* id);

    std::shared_ptr<Scene> mScene;
    std::array<std::shared_ptr<ButtonEx>, kRows> mRowButtons;
    std::array<std::shared_ptr<ClipBase>, kRows> mRowClips;
    std::shared_ptr<ButtonEx> mDeleteButton;
    std::shared_ptr<ButtonEx> mNewButton;
    std::shared_ptr<ButtonEx> mOkButton;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mBlocker;
    Image* mListImage = nullptr;
    int mHoverIndex = -1;
    int mSelectedIndex = -1;
    bool mQuestionOpen = false;
    Callback mOnNewProfile;
    Callback mOnProfileChosen;
    Callback mOnClosed;
    std::vector<std::wstring> mNames;
};

} // namespace Mivo
