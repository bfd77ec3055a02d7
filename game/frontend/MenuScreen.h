// TMenuScreen: the main menu. Built on the scene "properties\SceneMainMenu.xml" with invisible buttons over
// its clips: play or continue (through the location factory), settings, quit with a yes/no question, the
// trophy room, the credits, and the profile side: the new-profile frame with its name field, the player name
// frame and the profile list.
#pragma once

#include "game/core/GamesBase.h"
#include "widgets/EditListener.h"

#include <memory>
#include <string>

namespace Mivo {

class ButtonEx;
class ChooseProfileWidget;
class EditWidget;
class GameApp;
class Scene;
class SettingsDialog;

class TMenuScreen : public GamesBase, public EditListener {
public:
    static constexpr const char* kSceneFile = "properties\\SceneMainMenu.xml";
    static constexpr int kNameEditId = 6543;
    static constexpr int kFrameButtonId = 8765;
    static constexpr int kMaxNameChars = 10;
    // Seconds after the build at which the profile check runs.
    static constexpr float kProfileCheckDelay = 1.5f;

    // Only the font: everything else is built by SceneInit.
    explicit TMenuScreen(MivoAppBase* app = nullptr);
    ~TMenuScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    // Keeps the OK button's visibility current; the scene base's own update is not run.
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(int ch) override;
    void KeyDown(int key) override;
    void GetResourceGroups(NameList& groups, NameList& atlases) override;
    void StartSceneInit() override;
    void CloseScene() override;
    virtual void OpenSettings();
    std::string GetClassName() const override { return "TMenuScreen"; }
    virtual void ShowCreateProfileFrame(bool show);

    // The name field's events.
    void EditWidgetText(int /*id*/, const std::wstring& text) override { OnNameEntered(text); }
    bool AllowKey(int id, int key) override;
    bool AllowChar(int id, wchar_t ch) override;
    bool AllowText(int id, const std::wstring& text, bool* acceptable) override;
    void EditLostFocus(int id) override;

    void SceneInit();
    void OnMenuSettled();
    void OnQuit();
    void ShowQuitQuestion(bool show);
    void OnQuitYes();
    void OnQuitNo();
    void OnTrophies();
    void OnCredits();

    // Location factory and play.
    bool CreateLocationByName(const char* className);
    bool Play();
    void OnPlay();

    // The profile side.
    void OnNameEntered(const std::wstring& text);
    void OnCreateProfileOk();
    void OnCreateProfileCancel();
    void ShowNameTakenWarning(bool show);
    // The notice that the typed profile could not be created; hidden by the next change of the text.
    void ShowCreateFailedWarning(bool show);
    bool IsCreateFailedWarningShown() const;
    void EnablePlay();
    void ShowPlayerNameFrame();
    void HidePlayerNameFrame();
    void OnChangeProfile();
    void OnProfileListClosed();
    void RestoreOrAskProfile();
    // The start-up check at once, when a click comes before its time (a returning player clicks Play while the
    // menu slides in); it runs once per build.
    void RunPendingProfileCheck();
    // Opens the profile list with its notice that a profile could not be loaded.
    void OpenListAfterFailedLoad();

    bool IsCreateFrameOpen() const { return mCreateFrameOpen; }
    bool IsPlayerNameFrameShown() const;
    bool IsQuitQuestionShown() const;
    const std::shared_ptr<Scene>& GetMenuScene() const { return mMenuScene; }
    const std::shared_ptr<EditWidget>& GetNameEdit() const { return mNameEdit; }
    const std::shared_ptr<ButtonEx>& GetOkButton() const { return mOkButton; }
    const std::shared_ptr<ButtonEx>& GetCancelButton() const { return mCancelButton; }
    const std::shared_ptr<ButtonEx>& GetYesButton() const { return mYesButton; }
    const std::shared_ptr<ButtonEx>& GetNoButton() const { return mNoButton; }
    const std::shared_ptr<ButtonEx>& GetPlayButton() const { return mPlayButton; }
    const std::shared_ptr<ButtonEx>& GetSettingsButton() const { return mSettingsButton; }
    const std::shared_ptr<ButtonEx>& GetQuitButton() const { return mQuitButton; }
    const std::shared_ptr<ButtonEx>& GetTrophiesButton() const { return mTrophiesButton; }
    const std::shared_ptr<ButtonEx>& GetCreditsButton() const { return mCreditsButton; }
    const std::shared_ptr<ButtonEx>& GetScreenBlocker() const { return mScreenBlocker; }
    const std::shared_ptr<ButtonEx>& GetQuestionBlocker() const { return mQuestionBlocker; }
    const std::shared_ptr<ButtonEx>& GetChangeProfileButton() const { return mChangeProfileButton; }
    const std::shared_ptr<ChooseProfileWidget>& GetProfileList() const { return mProfileList; }
    const std::shared_ptr<SettingsDialog>& GetSettingsDialog() const { return mSettingsDialog; }

private:
    std::shared_ptr<ButtonEx> CreateMenuEntry(const char* clip, const std::function<void()>& onClick);
    std::shared_ptr<ButtonEx> CreateBlocker();
    void CreateNameFrameWidgets();
    std::shared_ptr<ButtonEx> CreateFrameButton(const char* clip, const char* image, const char* over,
                                                const std::function<void()>& onClick);
    // The clip slides by (dx, dy) from its place and back at the velocity for the time.
    void SlideIn(const char* clip, float dx, float dy, float vx, float vy, float seconds);
    // The widgets of the previous build leave the widget manager, so a rebuild leaves one set.
    void ReleaseWidgets();
    void SetClipVisible(const char* path, bool visible);
    void PlayClick();
    void PlayOver();
    void FocusMenu();
    bool IsNameTaken(const std::wstring& name) const;
    GameApp* GetGameApp() const;

    bool mCreateFrameOpen = false;
    // The text whose profile could not be created, while its notice shows.
    std::wstring mCreateFailedText;
    // The new-profile frame the quit question closed for its time, with the name typed in it.
    bool mFrameUnderQuestion = false;
    std::wstring mNameUnderQuestion;
    bool mInitialisedOnce = false;
    // The profile check of this build has run.
    bool mProfileChecked = false;
    std::shared_ptr<Scene> mMenuScene;
    std::shared_ptr<EditWidget> mNameEdit;
    std::shared_ptr<ButtonEx> mOkButton;
    std::shared_ptr<ButtonEx> mCancelButton;
    std::shared_ptr<ButtonEx> mYesButton;
    std::shared_ptr<ButtonEx> mNoButton;
    std::shared_ptr<ButtonEx> mQuestionBlocker;
    std::shared_ptr<ButtonEx> mPlayButton;
    std::shared_ptr<ButtonEx> mSettingsButton;
    std::shared_ptr<ButtonEx> mQuitButton;
    std::shared_ptr<ButtonEx> mTrophiesButton;
    std::shared_ptr<ButtonEx> mCreditsButton;
    std::shared_ptr<ButtonEx> mScreenBlocker;
    std::shared_ptr<SettingsDialog> mSettingsDialog;
    std::shared_ptr<ChooseProfileWidget> mProfileList;
    std::shared_ptr<ButtonEx> mChangeProfileButton;
};

} // namespace Mivo
