// The in-game menu every scene owns: TMenuIntereface (what a scene asks of it), TMenuWidget (the heads-up display
// built from "properties\Menu.xml": hint compass, menu page with its yes/no question, modes, minigame timer and
// buttons, question pages) and TMenuWidgetSpawner (the process-wide factory the scenes ask for their widget).
#pragma once

#include "game/core/SceneControlHelper.h"
#include "resources/ExportKeys.h"
#include "scene/ClipContent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boost {
namespace archive {
class binary_oarchive;
class binary_iarchive;
} // namespace archive
} // namespace boost

namespace Mivo {

class ButtonEx;
class GamesBase;
class MivoAppBase;
class Hint;
class PathWalker;
class Scene;
class TCommand;
class Widget;
class cQuestionScreen;

// "Intereface": the HUD's saved element names its base so.
class TMenuIntereface : public TRenderable {
public:
    using Callback = std::function<void()>;

    // With an owner: the owner takes the font (by resource id) and shows the cover image id while it is
    // built. Without one (a widget read from a save) nothing of the owner is touched.
    TMenuIntereface(GamesBase* owner, const char* fontId, const char* coverImageId);
    ~TMenuIntereface() override;

    TClipContent* Clone() const override { return nullptr; }
    // The HUD, drawn where the owner's scene puts the widget.
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    virtual void SetProgressVisible(bool visible);
    virtual void SetMode(int mode);
    // The animated mode change; done runs when it ends.
    virtual void ChangeMode(int mode, const Callback& done);
    virtual int GetMode() const;
    virtual void StartTimer(float seconds, const Callback& onTimeEnd);
    virtual bool RestartTimer();
    virtual void PushInputBlock();
    // The counter after the pop; never below 0.
    virtual int PopInputBlock();
    virtual void SetProgress(float value);
    // Raises the question screen's and the HUD's widgets above the owner's layers.
    virtual void RaiseWidgets();
    virtual void UseHint();
    virtual int AddPoints(int points);
    virtual void SetPoints(int points);
    virtual void ShowHoleParticles(float x, float y, bool show);
    virtual void FlashNote();
    virtual void FlyToNotebook(float x, float y);
    virtual void ShowTrophyPopup(const std::wstring& name);
    virtual std::shared_ptr<Scene> GetScene() const;
    virtual float GetTimeLeft() const;
    virtual bool IsMenuOpen() const;
    virtual bool IsInputBlocked() const;
    virtual bool IsTrophyPopupShown() const;
    virtual void BlockClicksFor(float seconds);
    virtual void SetAllButtonsLocked(bool locked);
    void LockAllButtons() { SetAllButtonsLocked(true); }
    // True while the trophies button is missing or takes no clicks: no trophy is announced then.
    virtual bool IsTrophyButtonLocked() const;
    // The top edge (screen units) of what the HUD draws across the bottom of the screen now (its bar and the
    // timer above it); FLT_MAX when it draws none. Texts placed over a scene stay above it.
    virtual float GetBarTop() const;
    // Builds the HUD.
    virtual void Init();
    virtual void DrawOverlay(Graphics* g);
    // As a clip's content the widget only draws: the owner runs its frame with UpdateF.
    void Update(float /*dt*/) override {}
    // The widget's frame, run by the owner after its scene's update.
    virtual void UpdateF(float dt);
    virtual void OnKeyDown(int key);
    virtual void SetSkipAllowed(bool allowed);
    virtual void SetEndButtonLabel(bool skip);
    virtual void Reserved1(int /*value*/) {}
    virtual void RunCallback(const Callback& callback);
    virtual void RunCallback2(const Callback& callback);
    virtual bool ReservedQuery() const { return false; }
    virtual void Reserved2(int /*value*/) {}
    virtual void Reserved3(int /*value*/) {}
    // The yes/no question; onYes runs on yes.
    virtual void ConfirmWithYesNo(const Callback& onYes);
    // While true the owner stops the player's time.
    virtual bool IsPausingTime() const;
    // Mode, mode-change flag, the shared hint recharge, and a running mode change's completion by name.
    virtual void save(boost::archive::binary_oarchive& ar) const;
    virtual void load(boost::archive::binary_iarchive& ar);
    virtual bool IsQuestionScreenShown() const;
    virtual void DrawYesNo(Graphics* g);
    // The owner left the widget manager.
    virtual void OnOwnerDetached();

    // The scene bases' names for the same operations.
    void ApplyMode(int mode, const Callback& done) { ChangeMode(mode, done); }
    bool IsQuestionOpen() const { return IsQuestionScreenShown(); }
    void SetButtonsEnabled(bool locked) { SetAllButtonsLocked(locked); }
    void RestoreButtons() { RaiseWidgets(); }
    void SetOnMinigameEnd(const Callback& onYes) { ConfirmWithYesNo(onYes); }
    bool IsHintReady() const { return IsTrophyButtonLocked(); }
    bool IsCompassReady() const { return IsTrophyPopupShown(); }
    void StartMinigameHintRecharge(float seconds, const Callback& onTimeEnd) { StartTimer(seconds, onTimeEnd); }
    void ShowMinigameEndButton(bool skip) { SetEndButtonLabel(skip); }

    GamesBase* GetOwner() const { return mOwner; }

protected:
    GamesBase* mOwner;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TMenuWidget : public TMenuIntereface, public SceneControlHelper, public std::enable_shared_from_this<TMenuWidget> {
public:
    // The HUD description file.
    static constexpr const char* kHudFile = "properties\\Menu.xml";
    static constexpr float kHintRecharge = 60.0f;
    static constexpr float kTimerLength = 60.0f;
    // The timer bar is cropped to (its width - 300) x its value + this much: its left end is always shown.
    static constexpr int kProgressShownAlways = 190;
    static constexpr float kModeChangeTime = 2.0f;

    TMenuWidget();
    explicit TMenuWidget(GamesBase* owner);
    ~TMenuWidget() override;

    // ---- TMenuIntereface

    void Draw(Graphics* g, const MivoTransform2D& m) override;
    void SetProgressVisible(bool visible) override;
    void SetMode(int mode) override;
    void ChangeMode(int mode, const Callback& done) override;
    int GetMode() const override { return mMode; }
    void StartTimer(float seconds, const Callback& onTimeEnd) override;
    bool RestartTimer() override;
    void PushInputBlock() override;
    int PopInputBlock() override;
    void SetProgress(float value) override;
    void RaiseWidgets() override;
    void UseHint() override;
    int AddPoints(int points) override;
    void SetPoints(int points) override;
    void ShowHoleParticles(float x, float y, bool show) override;
    std::shared_ptr<Scene> GetScene() const override { return mHudScene; }
    float GetTimeLeft() const override;
    bool IsMenuOpen() const override { return mMenuOpen; }
    bool IsInputBlocked() const override { return mInputBlocks > 0; }
    bool IsTrophyPopupShown() const override { return mTrophyShown; }
    void BlockClicksFor(float seconds) override;
    void SetAllButtonsLocked(bool locked) override;
    bool IsTrophyButtonLocked() const override;
    float GetBarTop() const override;
    void Init() override;
    void DrawOverlay(Graphics* g) override;
    void UpdateF(float dt) override;
    void OnKeyDown(int key) override;
    void SetSkipAllowed(bool allowed) override { mSkipAllowed = allowed; }
    void SetEndButtonLabel(bool skip) override;
    void ConfirmWithYesNo(const Callback& onYes) override;
    void save(boost::archive::binary_oarchive& ar) const override;
    void load(boost::archive::binary_iarchive& ar) override;
    bool IsQuestionScreenShown() const override;
    void DrawYesNo(Graphics* g) override;
    // The HUD's clips that stand over the scene while the menu or the trophy popup is up, in the HUD scene's order.
    void DrawOverScene(Graphics* g);
    void FlashNote() override;
    void FlyToNotebook(float x, float y) override;
    void ShowTrophyPopup(const std::wstring& name) override;
    // With custom drawing the overlay draws only the yes/no question.
    virtual void SetCustomDraw(bool custom) { mCustomDraw = custom; }
    // A passive widget's notebook icon does not open under the mouse (the notebook's own HUD).
    void SetNoteIconPassive(bool passive) { mNoteBusy = passive; }

    // ---- used by other scenes

    std::shared_ptr<ButtonEx> GetNoteButton() const { return mNoteButton; }
    std::shared_ptr<ButtonEx> GetResetButton() const { return mResetButton; }
    std::shared_ptr<ButtonEx> GetHintButton() const { return mHintButton; }
    std::shared_ptr<ButtonEx> GetQuestionButton() const { return mQuestionButton; }
    // Whether the widget is one of the bar's own buttons, whose pictures carry their words in their middle.
    bool IsBarButton(const Widget* widget) const;
    // As SetAllButtonsLocked, leaving the menu button alone.
    void SetButtonsLocked(bool locked);
    // Ends any recharge: the compass shows ready at once.
    void ResetHintRecharge();
    void ShowMinigameExit(bool show);
    void HideMinigameEndButton();
    // The flag by which the HUD decides whether to bring the end button back.
    void SetEndButtonAvailable(bool available) { mEndButtonAvailable = available; }
    void RefreshProgress();
    // Index clamped to 0..1; only with a question screen.
    void SetQuestionScene(int index, const std::shared_ptr<Scene>& scene);
    // Loads the page unless one was set and force is clear.
    void LoadQuestionScene(const std::string& path, bool force, int index);

    // ---- the in-game menu

    void ShowMenu(bool open);
    void HideMenuPage();
    void ShowYesNoQuestion(bool show, const Callback& onYes);
    // The question's text: quitting the game (the close request) or leaving to the main menu (Exit).
    void ShowQuestionText(bool quitGame);

    // ---- button callbacks

    void OnHintClick();
    void OnMenuClick();
    void OnExitClick();
    void OnExitConfirmed();
    void OnNoClick();
    void OnSettingsClick();
    void OnQuestionClick();
    void OnEndButtonClick();
    void OnExitMinigameClick();
    void OnNoteEnter();
    void OnNoteLeave();
    void OnNoteClick();
    void OnTrophyPopupClick();
    void OnTrophyTutorialDone();
    void OnTrophyLessonMessageClosed();
    void OnTrophiesClick();

    // ---- the trophy popup

    void ShowTrophy(bool show);

    // ---- the screens the HUD opens over its owner (the notebook and the trophy room)

    using ScreenMaker = std::function<std::shared_ptr<GamesBase>(MivoAppBase*)>;
    static void SetNotebookMaker(const ScreenMaker& maker);
    static void SetTrophyRoomMaker(const ScreenMaker& maker);

    // ---- state, for the owner and tests

    int GetPoints() const { return mPoints; }
    int GetInputBlockCount() const { return mInputBlocks; }
    bool IsModeTransition() const { return mModeTransition; }
    bool IsHintReadyFlag() const { return mHintReady; }
    bool IsCustomDraw() const { return mCustomDraw; }
    float GetBarValue() const { return mBarValue; }
    bool IsTimerFilling() const { return mTimerFilling; }
    bool IsTimerCounting() const { return mTimerCounting; }
    bool IsEndButtonAvailable() const { return mEndButtonAvailable; }
    bool IsProgressEnabled() const { return mProgressEnabled; }
    bool IsNoteOpen() const { return mNoteOpen; }
    bool IsNoteAnimating() const { return mNoteAnimating; }
    bool IsNoteBusy() const { return mNoteBusy; }
    bool HasNewNote() const { return mNewNote; }
    bool IsTrophyTutorialPending() const { return mTrophyTutorial; }
    float GetTrophyGuard() const { return mTrophyGuard; }
    std::shared_ptr<ButtonEx> GetTrophyLayer() const { return mTrophyLayer; }
    std::shared_ptr<PathWalker> GetNoteWalkerA() const { return mWalkerA; }
    std::shared_ptr<PathWalker> GetNoteWalkerB() const { return mWalkerB; }
    std::shared_ptr<ButtonEx> GetMenuButton() const { return mMenuButton; }
    std::shared_ptr<ButtonEx> GetContinueButton() const { return mContinueButton; }
    std::shared_ptr<ButtonEx> GetExitButton() const { return mExitButton; }
    std::shared_ptr<ButtonEx> GetSettingsButton() const { return mSettingsButton; }
    std::shared_ptr<ButtonEx> GetYesButton() const { return mYesButton; }
    std::shared_ptr<ButtonEx> GetNoButton() const { return mNoButton; }
    std::shared_ptr<ButtonEx> GetEndButton() const { return mEndButton; }
    std::shared_ptr<ButtonEx> GetExitMinigameButton() const { return mExitMinigameButton; }
    std::shared_ptr<ButtonEx> GetMenuBlocker() const { return mMenuBlocker; }
    std::shared_ptr<ButtonEx> GetClickBlocker() const { return mClickBlocker; }
    std::shared_ptr<cQuestionScreen> GetQuestionScreen() const { return mQuestionScreen; }
    const std::shared_ptr<Widget>& GetSettingsDialog() const { return mSettings; }
    std::shared_ptr<Hint> GetHoverText() const { return mHoverText; }
    // A button's text is up beside the pointer.
    bool IsHoverTextShown() const { return mHoverShown; }

    // Shared by every widget, so a recharge started in one scene goes on in the next.
    static float GetHintRechargeLeft();
    // The process-wide recharge and points countdown back to their start, for tests.
    static void ResetSharedState();

private:
    // Closes the popup for a click its guard kept, once the guard is over.
    void GiveKeptTrophyClick();
    // Whether the trophy popup's layer took the click over a bar button that takes clicks.
    bool IsBarButtonUnderPopupClick() const;
    // The recharge time left, shared by every widget.
    static float& RechargeLeft();

    // Above the hovered button and the bar, near the pointer's x: never over a button's or an item's words.
    void DrawHoverText(Graphics* g);

    // ---- construction
    std::shared_ptr<ButtonEx> MakeButton(const char* image, const char* over, const char* pressed);
    // Enter and leave show the hover text; the button is hidden, hit while hidden, a priority widget.
    void SetUpHoverText(const std::shared_ptr<ButtonEx>& button, const std::string& textId);
    void HostButton(const std::shared_ptr<ButtonEx>& button, const std::string& clip);
    std::shared_ptr<ButtonEx> MakeLayer();
    void MakeBackButtons();
    // The back buttons in the order MakeBackButtons makes them.
    static constexpr size_t kNoteBack = 0, kTrophiesBack = 1, kMenuBack = 2, kQuestionBack = 3;
    std::shared_ptr<ButtonEx> BackButton(size_t index) const;

    // ---- modes
    void HideModeClips();
    void RewindRcClips();
    void PlayClipImage(const std::string& name);
    void PlayClipImageLater(const std::string& name, float delay);
    void ShowLayoutClip(char letter, bool show);
    void StartTransitionClips(char from, char to);
    void CancelOwnCommands();
    void OnModeChangeDone();
    // A step of this widget after the delay, tracked by the owner; nothing without an owner.
    void Later(float delay, std::function<void(TMenuWidget&)> step);
    // A step of the running mode change: it does nothing once that change has ended or another has begun.
    void InTransition(float delay, std::function<void(TMenuWidget&)> step);

    // ---- hint compass
    void BeginRechargeDisplay();
    void UpdateCompass(float dt);
    void OnCompassReady();
    void SpinWheels(int set, float strength);
    int CountSegments() const;

    // ---- notebook icon
    void OpenNoteIcon();
    void OnNoteIconOpened();
    void CloseNoteIcon();
    void OnNoteIconClosed();
    void LockNoteIconFor(float seconds);
    // Pushes the screen over the owner after its leave delay; the screen's leaving releases the input block.
    void OpenScreen(const ScreenMaker& maker);
    static ScreenMaker& NotebookMaker();
    static ScreenMaker& TrophyRoomMaker();

    // ---- timer
    void SlideInEndButton();
    void OnTimeEnd();

    // ---- helpers
    void SetTakesClicks(const std::shared_ptr<ButtonEx>& button, bool takes);
    void PlayOwnerSound(const std::string& id);
    void ShowNamed(const std::string& name, bool show);
    std::shared_ptr<Widget> CreateSettingsDialog();

    std::shared_ptr<cQuestionScreen> mQuestionScreen;
    std::shared_ptr<ButtonEx> mResetButton;
    std::shared_ptr<ButtonEx> mMenuButton;
    std::shared_ptr<ButtonEx> mNoteButton;
    std::shared_ptr<ButtonEx> mMenuBlocker;
    std::shared_ptr<ButtonEx> mQuestionButton;
    std::shared_ptr<ButtonEx> mExitMinigameButton;
    std::shared_ptr<ButtonEx> mHintButton;
    std::shared_ptr<ButtonEx> mTrophyLayer;
    std::shared_ptr<ButtonEx> mClickBlocker;
    std::shared_ptr<ButtonEx> mEndButton;
    std::shared_ptr<ButtonEx> mContinueButton;
    std::shared_ptr<ButtonEx> mExitButton;
    std::shared_ptr<ButtonEx> mSettingsButton;
    std::shared_ptr<ButtonEx> mYesButton;
    std::shared_ptr<ButtonEx> mNoButton;
    std::vector<std::shared_ptr<ButtonEx>> mBackButtons;
    std::shared_ptr<Hint> mHoverText;
    // The button whose text is up: the text stands above it and the bar.
    std::weak_ptr<ButtonEx> mHoverButton;
    std::shared_ptr<Scene> mQuestionScene;
    std::shared_ptr<Widget> mSettings;
    std::shared_ptr<Scene> mHudScene;
    std::vector<std::weak_ptr<TCommand>> mSteps;
    Callback mModeDone;
    Callback mTimeEnd;
    // Runs once at the next update.
    Callback mRunOnce;
    float mBarValue = 0.0f;
    float mDuration = 0.0f;
    float mFillTarget = 0.0f;
    float mElapsed = 0.0f;
    float mClickBlockLeft = 0.0f;
    float mTrophyGuard = 0.0f;
    // A click on the popup within its guard, made as the popup came up: it closes the popup once the guard is over.
    bool mTrophyClickKept = false;
    int mPoints = 0;
    int mInputBlocks = 0;
    bool mTimerFilling = false;
    bool mTimerCounting = false;
    bool mClickBlock = false;
    bool mModeTransition = false;
    // Counts the mode changes, so that a step knows whether its own change still runs.
    int mTransitionSerial = 0;
    bool mNoteHover = false;
    bool mNoteOpen = false;
    bool mNoteAnimating = false;
    bool mNoteBusy = false;
    bool mHintReady = true;
    bool mMenuOpen = false;
    bool mNewNote = false;
    bool mTrophyShown = false;
    bool mTrophyTutorial = true;
    // The lesson on the trophies button is up (its message shows, the view zoomed onto the button).
    bool mTrophyLesson = false;
    bool mMenuAllowed = true;
    bool mHoverShown = false;
    bool mSkipAllowed = true;
    bool mEndButtonAvailable = false;
    bool mSkipUsed = false;
    bool mProgressEnabled = true;
    bool mCustomDraw = false;
    int mMode = 0;
    std::shared_ptr<PathWalker> mWalkerA;
    std::shared_ptr<PathWalker> mWalkerB;

    friend class boost::serialization::access;
    // Only the base chain: the state travels through save and load.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

class TMenuWidgetSpawner {
public:
    virtual ~TMenuWidgetSpawner() = default;
    virtual std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner);
};

// The factory every scene asks for its menu; none: scenes have no menu.
void SetMenuWidgetSpawner(const std::shared_ptr<TMenuWidgetSpawner>& spawner);
std::shared_ptr<TMenuWidgetSpawner> GetMenuWidgetSpawner();

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TMenuWidget, "TMenuWidget")
