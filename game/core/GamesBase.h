// GamesBase: the scene base of every location, minigame, cutscene and scene-like screen. On top of the scene
// widget it holds the text boxes and hint visuals, the in-game menu, the sounds it keeps playing, named
// timers, the tracked delayed steps that belong to its saved state, the hidden-object lists it drives, and
// the per-frame bookkeeping of every scene: the player's time, trophy announcements, scene-local screens.
#pragma once

#include "base/MivoVector.h"
#include "base/TRect.h"
#include "game/core/GameBaseWidget.h"
#include "game/core/SceneControlHelper.h"
#include "game/profile/GameStatsCollector.h"
#include "widgets/HintHost.h"

#include <boost/serialization/access.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class BaseObject;
class ButtonEx;
class Clip;
class HiddenObjectsList;
class Highlighting;
class Hint;
class HintArrow;
class HoleHint;
class Image;
class Path;
class Scene;
class SoundInstance;
class TClipContent;
class TFaderInf;
class TMenuWidget;
class Widget;
class cFadingSceneScreen;
class cScreen;
class cScreensManager;

// Shared resource ids of the scenes' reveals.
extern const char* const SND_COMMON_HMMM_01;
extern const char* const SND_COMMON_HMMM_02;
extern const char* const PARTICLE_COMMON_OBSERVABLE;
extern const char* const PARTICLE_COMMON_TRACE;

class GamesBase : public TGameBaseWidget, public SceneControlHelper, public IStatsScene, public IHintScene {
public:
    using Action = std::function<void()>;
    // Runs a kept action and forgets it first: what it runs may keep a new one, and a second call finds nothing.
    static void RunOnce(Action& action)
    {
        if (!action)
            return;
        const Action run = std::move(action);
        action = nullptr;
        run();
    }
    using UpdateFunction = std::function<void(float)>;
    // The widget's visibility and the scene widget's fader starter beside the operations by name.
    using SceneControlHelper::SetVisible;
    using SceneControlHelper::StartFader;
    using TGameBaseWidget::StartFader;
    using Widget::SetVisible;

    struct sSimpleTimer {
        float mElapsed = 0.0f;
        std::string mName;
    };
    struct sKeptSound {
        std::shared_ptr<SoundInstance> mInstance;
        int mSoundId = -1;
    };
    struct sNewTrophyInfo {
        std::wstring mName;
        float mCountdown = 1.0f;
    };

    // The updates after which a scene asks the main loop for a snapshot of the screen.
    static constexpr int kSnapshotFrame = 10;

    // Without an application no property is read. The menu comes from the menu spawner, when one is set.
    explicit GamesBase(MivoAppBase* app);
    // What a location save's reader builds before it reads into the live scene: no menu is asked for.
    GamesBase();
    ~GamesBase() override;

    // ---- widget and scene-widget operations

    // Cover, the statistics' level begun, the first trophy announcement postponed by 10 s, finished cleared.
    void AddedToManager(WidgetManager* manager) override;
    // The statistics' level ended, the exclusive hit test off, the detach action, the menu told, hints and
    // zooms cancelled, the kept sounds faded out, the current scene cleared when it is this one. A cursor
    // move running ends. The texts taken down on the way out run neither their end actions nor the
    // panel-closed hook.
    void RemovedFromManager(WidgetManager* manager) override;
    // Makes this scene the current one.
    void Update() override;
    // See the file comment; the order is the scenes' shared contract.
    void UpdateF(float dt) override;
    // The menu first (it opens on Escape), then the scene widget's handling.
    void KeyDown(int key) override;
    // A release inside a showing hint box ends it; the hidden-object lists hear of it as a misclick.
    void MouseUpAt(int x, int y) override;
    // A started scene saves when another screen is pushed over it.
    void OnCoveredBy(Widget* widget) override;
    // The hint box, messages, arrows, panel, scene-local screens and the menu, above the widgets.
    void DrawOverlay(Graphics* g) override;
    // The one draw order of every scene screen, locations and minigames alike: the widget's graphics state, the
    // scene with the carried item in its "_root.Picked" for this draw only, then the particles and the overlay
    // (the overlay first when asked). Nothing at all without a scene.
    void DrawSceneFrame(Graphics* g, Scene* scene, const std::shared_ptr<TClipContent>& carried = nullptr,
                        bool overlayBeforeParticles = false);

    // Started cleared, particles killed, every command removed, the lists emptied, the menu rebuilt, the kept
    // sounds released, the level reported left when resetting from the start button, the scene let go.
    void mReset() override;
    // SaveState, closing set, finished cleared, then the closing sequence.
    void Close() override;
    // 0, and the first queued trophy announcement waits one more second.
    float GetLeaveDelay() override;
    float GetTransitionDelay() { return GetLeaveDelay(); }

    // ---- introduced operations

    // The scene's class name; every location overrides it.
    std::string GetClassName() const override;
    int GetSerial() const override { return mSerial; }
    std::shared_ptr<IHintBox> GetHintBox() override;
    // Answers the hint button; false: no hint.
    virtual bool ShowHint();
    // Minigames finish with no score.
    virtual void Skip();
    // The question button without a question scene.
    virtual void OnQuestionButton();
    void OnHelpButton() { OnQuestionButton(); }
    // Closing clear, finished set, the closing sequence without SaveState.
    virtual void Finish();
    virtual bool IsFinished() const;
    virtual void RefreshCarriedItem();
    virtual void RefreshInventory();
    virtual void OnModalClick();
    // Locations write their save here.
    virtual void SaveState();
    // The game screens under this one save as they stand, from the bottom up: a location saved when its minigame
    // covered it, and the minigame has reported into it since (a melody played, a stage won) while the minigame
    // keeps its own progress in the profile. Called before this screen's own save on every way out of the game.
    void SaveScreensBeneath();
    // The first step of SaveScreensBeneath: what the leave must not lose is settled now, so that the saves
    // beneath and the profile hold it (a win whose closing sequence still runs, progress the game keeps in the
    // profile). Nothing in the base.
    virtual void SettleBeforeLeave();
    // What SaveScreensBeneath asks of a screen under the top: its save as when it was covered, brought up to date.
    virtual void SaveUnderCover();
    // The destructor saves the current profile.
    virtual void RequestProfileSave();
    void SetSaveProfileOnDestroy() { RequestProfileSave(); }
    virtual void OnLocationLoadFailed();
    virtual void SaveOwnState(boost::archive::binary_oarchive& ar);
    virtual void LoadOwnState(boost::archive::binary_iarchive& ar);

    // ---- the location save (LocationSave.cpp)

    // A notice about the saves still to be shown goes into the hint box of the scene on top.
    void ShowSaveNotice();
    // The layers that put a text away take clicks once it can be read: while it comes up they let them through.
    void PassClicksUnderTextsComingUp();
    // The event log's "shown", "fading" and "hidden" lines for texts, panels, popups, pointers and the cover.
    void NoteMoments();
    // The notice of the failed writes not yet clicked away, in the hint box until the player clicks it; the end
    // action runs when it ends; closing tells it as the game closes. False when there is none.
    bool ShowNotWrittenNotice(const Action& endAction, bool closing = false);
    // The text id of the failed writes' notice up in the hint box; empty when none is.
    const std::string& GetNotWrittenShown() const { return mNotWrittenShown; }
    // Writes the current profile's location save from this started scene.
    virtual void SaveLocationState();
    // Reads the current profile's location save into this scene when it is intact; a save that breaks off
    // while it is read leaves the scene set up anew.
    virtual void LoadLocationState();
    void SaveLocation() { SaveLocationState(); }
    void LoadLocation() { LoadLocationState(); }
    // The scene base's part of the saved state.
    void SaveSceneState(boost::archive::binary_oarchive& ar);
    void LoadSceneState(boost::archive::binary_iarchive& ar);

    // Sounds by resource id. A looping sound is kept until it is stopped by name, by its stop-after time
    // (above 0 and below the largest float), or when the scene leaves; one-shots release themselves.
    virtual bool PlaySound(const std::string& name, int pan = 0, double volume = 1.0, bool looping = false,
                           float stopAfter = 0.0f, bool fadeOnStop = false);
    virtual void PlaySoundDelayed(float delay, const std::string& name, int pan = 0, double volume = 1.0,
                                  bool looping = false, float stopAfter = 0.0f, bool fadeOnStop = false);
    // Stops every kept sound of that id; answers how many kept sounds are left.
    virtual int StopSound(const std::string& name, bool fade = false);
    // The menu gets the action for its yes/no question and the scene stands still.
    virtual void SetMenuEndAction(const Action& action);
    void AskQuit(const Action& action) { SetMenuEndAction(action); }
    // The menu's yes/no question closed without its yes: a scene the close question stopped goes on as it was.
    void OnYesNoDeclined();
    bool IsQuitQuestionOpen() const { return mQuitQuestionOpen; }
    // The window close's question taken away unanswered, as its No does.
    void WithdrawQuitQuestion();
    // The application's close request calls it first.
    virtual void BeforeQuitQuestion();
    // Two hooks: the second runs when a panel closes.
    virtual void OnMessageClosed();
    virtual void OnPanelClosed();
    // The hook after a showing hint balloon was hidden, by its other name.
    void OnHintHidden() { OnPanelClosed(); }
    void OnIdleHint() { OnPanelClosed(); }
    virtual void StopCursorMove();
    virtual bool PlaySoundId(int soundId, int pan = 0, double volume = 1.0, bool looping = false,
                             float stopAfter = 0.0f, bool fadeOnStop = false);
    // A tracked step that calls PlaySoundId (a scene's own override included) after the delay.
    virtual void PlaySoundIdDelayed(float delay, int soundId, int pan = 0, double volume = 1.0,
                                    bool looping = false, float stopAfter = 0.0f, bool fadeOnStop = false);

    // ---- sounds

    // Stopped with a fade of 0.01 per sound update, or released at once.
    void StopKeptSound(const std::shared_ptr<SoundInstance>& instance, bool fade);
    void StopAllSounds(bool fade);
    void StopLoopedSounds(bool fade) { StopAllSounds(fade); }
    void ReleaseKeptSounds();
    const std::vector<sKeptSound>& GetKeptSounds() const { return mKeptSounds; }

    // ---- delayed steps

    // A plain delayed call; not kept.
    CommandPtr AddCommand(const Action& action, float delay);
    CommandPtr AddCommand(const Action& action, float duration, float delay, bool saved = true);
    // Kept in the tracked list until its finish functions run, so a pending step is saved with the scene.
    CommandPtr AddTrackedCommand(const Action& action, float duration, float delay);
    CommandPtr AddTrackedUpdateCommand(const UpdateFunction& update, float duration, float delay);
    bool RemoveTrackedCommand(std::weak_ptr<TCommand> command);
    // Withdraws a tracked step that has not finished; false for one that is not tracked.
    bool CancelTrackedCommand(const CommandPtr& command);
    // Out of the tracked list and the command manager, tracked or not, and forgotten.
    void WithdrawCommand(CommandPtr& command);
    // Empties the tracked list from the last step back; with finish each step is first run to its end.
    void StopTrackedCommands(bool finish);
    const std::vector<CommandPtr>& GetTrackedCommands() const { return mTrackedCommands; }
    // A story step under way that a save must never cut in half (a cutscene over the location, a critical
    // moment's text): its end, a call bound by name, waits in the command manager, held, and goes into every save
    // made meanwhile. EndStoryStep runs it once; a location continued from such a save runs it at its first
    // update (FinishStoryStepsInFlight), so the step is either not begun or done.
    CommandPtr BeginStoryStep(const Action& end);
    void EndStoryStep(const CommandPtr& step);
    void FinishStoryStepsInFlight();
    // Writes the tracked list; the command manager's lists go with the widget state.
    void SaveTrackedCommands(boost::archive::binary_oarchive& ar);
    // Reads a tracked list in place of the current one; each step leaves it again when it finishes.
    void LoadTrackedCommands(boost::archive::binary_iarchive& ar);

    // Delayed switches of scene objects, tracked and bound by name, so a pending one is saved.
    void AddDelayedCallWithArg(const std::string& name, float delay, float faderTime, bool restart);
    void AddDelayedHandler(const std::string& name, float delay, bool visible);
    void SetVisibleLater(const std::string& name, bool visible, float delay) { AddDelayedHandler(name, delay, visible); }
    void AddDelayedParticlesSwitch(const std::string& name, float delay, bool active);
    void SetParticlesPausedLater(const std::string& name, bool paused, float delay)
    {
        AddDelayedParticlesSwitch(name, delay, !paused);
    }
    void AddDelayedSceneParticlesSwitch(const std::string& name, const std::weak_ptr<Scene>& scene, float delay,
                                        bool active);
    // Particles put on the object after the delay; not saved.
    void AddDelayedCall(float delay, const std::string& particleName, const std::string& objectName,
                        Scene* scene = nullptr);

    // Moves the pointer along the path for the duration with input locked.
    void MoveCursorAlongPath(const std::shared_ptr<Path>& path, float duration);
    void UpdateCursorPath(float dt);
    bool IsCursorMoving() const { return static_cast<bool>(mCursorPath); }

    // ---- scene control by name beyond SceneControlHelper

    void StartFaderNoResult(std::string name, float seconds, bool restart);
    void StartSceneFaderNoResult(std::string name, std::weak_ptr<Scene> scene, float seconds, bool restart);

    // Particles at the absolute position of an object's clip, drawn by the manager or by their owner (as
    // SpawnParticles); empty without the scene or the clip.
    std::shared_ptr<PYX::pyxParticleSystem> SpawnParticlesAtObject(const std::string& particleName,
                                                                   const std::string& objectName,
                                                                   bool drawnByManager);
    // Particles that follow the object: a new child clip of the object (unnamed unless a name is given) holds
    // them.
    void AttachParticleClip(const std::string& particleName, const std::string& objectName,
                            const std::string& clipName = std::string());
    // The same in the given scene (the own one when none is given), with a system no manager keeps; the
    // object's clip, empty when the clip or the particles are missing.
    virtual std::shared_ptr<Clip> AttachParticlesToObject(const std::string& particleName,
                                                          const std::string& objectName, Scene* scene = nullptr);
    // An endless fader of the image with its fade times, in a new node of the tree when one is given.
    static std::shared_ptr<TFaderInf> CreateFaderInf(const std::string& imageId, float fadeInTime,
                                                     float fadeOutTime,
                                                     const std::shared_ptr<TTransformTree>& tree = nullptr);
    // Fired at (x, y); not kept by any manager (empty when missing).
    static std::shared_ptr<PYX::pyxParticleSystem> LoadParticleSystem(const std::string& name, float x, float y);
    // A button of the scene's font whose listener is the scene, with the three images (empty ids allowed),
    // sized to the first image and added to the scene's widget manager; transparent without images.
    std::shared_ptr<ButtonEx> CreateLayerButton(const char* image, const char* overImage, const char* onImage,
                                                int id);
    // The button of the scene's button definition, placed, drawn and hidden with the clip "_root." + name.
    std::shared_ptr<ButtonEx> CreateWidgetControler(const std::string& name, const std::string& definition);
    void ReleaseWidgetControler(const std::string& name);
    // Takes a widget the scene added (a layer button, a dialog) out of the widget manager and out of the
    // widgets that leave with the scene.
    void ReleaseLayerButton(const std::shared_ptr<Widget>& widget);

    // ---- the scene's state

    // Its menu's first mode, its layers, and started.
    void BeginScene(bool setMenuMode = true);
    void ShowMajorHint(bool setMenuMode) { BeginScene(setMenuMode); }
    // The last step of a closing: the screens above the bottom one go when closing, else this scene.
    void LeaveScreen();
    void RemoveFromScreens() { LeaveScreen(); }
    void CloseSelf() { LeaveScreen(); }
    bool IsStarted() const { return mStarted; }
    bool IsClosing() const { return mClosingScene; }
    void SetDetachAction(const Action& action) { mDetachAction = action; }

    // ---- hint box, messages and modal layers

    // What a scene asks the hint box to show. Duration 0: from the text's length; -1: a day.
    struct sHintRequest {
        std::string mTextId;
        std::string mIconId;
        int mDuration = 0;
        float mFadeTime = 0.5f;
        Action mEndAction;
    };

    // Shows the request in the hint box, or ends the hint when its text is empty or already up; the seconds
    // it shows, 0 when nothing is shown.
    float ShowHintText(const sHintRequest& request);
    float ShowMessage(const std::string& textId, int duration = 0, float fadeTime = 0.5f);
    float ShowMessage(const std::string& textId, float fadeTime, const Action& endAction);
    float ShowMessage(const std::string& textId, int duration, float fadeTime, const Action& endAction);
    // The text stays until the player clicks anywhere; then the end action runs.
    void ShowModalMessage(const std::string& textId, const Action& endAction);
    // Ends whatever hint is up; its end action runs now, once.
    virtual void EndHint();
    // Replaces the end action of the hint box's text: it runs once, when the message layers close. One a save
    // can hold is a story step: a location continued from a save made while the text showed runs it.
    void SetHintEndAction(const Action& action);
    void CloseMessageLayers() { EndHint(); }
    // A passing comment (a timed text the player may click away) goes at once; a modal text stays.
    void DropPassingMessage();
    // The point arrow fades, the view is let go, the menu's buttons unlocked, then EndHint.
    void CancelHint();
    // The panel closed and the menu's buttons unlocked.
    void HideHintLayers();
    // Creates the five layers (all of them anew with recreate) and the major hint screen, and raises them,
    // the scene's screens and the menu above everything.
    virtual void ShowModalLayer(bool recreate);
    void ShowModalLayerAgain() { ShowModalLayer(true); }
    void ComputeHintRect();

    // ---- hint panel, highlights, reveals and zooms

    // The panel with portrait and dimming for the duration; clicking it away or its time ends it and runs the
    // end action once.
    void ShowPanel(const std::string& textId, float duration, float fadeTime, const Action& endAction);
    // The panel without portrait or dimming, until clicked.
    void ShowLongMessage(const std::string& textId, const Action& endAction);
    void HidePanel();
    // Closing the next panel highlights this point.
    void SetPanelHighlightPoint(float x, float y);
    // Darkens the screen for the duration (then OnModalClick ends it); with a hole at (x, y).
    void ShowHighlight(float duration, uint8_t alpha, float fadeTime);
    void ShowHighlightAt(float x, float y, float duration, uint8_t alpha, int holeSize, float fadeTime);
    void ShowSpotlight(float x, float y, float duration, uint8_t alpha, int holeSize, float fadeTime)
    {
        ShowHighlightAt(x, y, duration, alpha, holeSize, fadeTime);
    }
    // Shows the scene file for its "DisplayTime" (300 s without one) in the major hint screen.
    void ShowTimedMessage(const std::shared_ptr<Scene>& scene);
    // Run when the timed message's screen has gone.
    void SetTimedMessageCallback(const Action& action);
    // A trace: points (unless noPoints), sound, the text, a highlight around the point, statistics and the
    // notebook; the seconds the text shows.
    float RevealTrace(float x, float y, const std::string& location, const std::string& name,
                      const std::string& content, const std::string& textId, float fadeTime, bool noPoints);
    // An observation of the object named by name: points, sound, the text, particles on the object,
    // statistics and the notebook.
    void RevealObservation(float x, float y, const std::string& location, const std::string& name,
                           const std::string& content, const std::string& textId, float fadeTime);
    // The texts base + "1", base + "2", ... that exist, as one notebook entry.
    void AddNotebookTexts(const std::string& baseId, const std::string& location);
    void AddNumberedNote(const std::string& baseId, const std::string& location)
    {
        AddNotebookTexts(baseId, location);
    }
    void AddCutsceneNotes(const std::string& baseId, const std::string& location)
    {
        AddNotebookTexts(baseId, location);
    }
    void ZoomToRect(float x, float y, float width, float height);
    // Only flagged widgets take clicks until the object's button is clicked; then the end action runs once.
    void ZoomToObject(const std::shared_ptr<Widget>& button, const Action& endAction, const std::string& arrowText,
                      double zoom);
    void ZoomToObjectDefault(const std::shared_ptr<Widget>& button) { ZoomToObject(button, nullptr, "", 1.0); }
    void ZoomToPoint(const std::string& textId, float x, float y, const Action& endAction, bool catchClicks,
                     bool arrowFrame);
    void EndObjectHighlight(Widget* button);
    // A click elsewhere while a zoom waits for its object: the pointer pulses and a sound plays, so the click is
    // seen to be refused, not lost.
    void RefuseLessonClick();
    // A zoom waits for its object: the text up stays, neither timed out nor clicked away, until the click comes.
    bool LessonWaits() const { return GetZoomObject() && mZoomEndAction && !mTextEndsWait; }
    // The text up is the waiting lesson's own: a save notice shown meanwhile comes and goes as it always does.
    bool HoldsLessonText() const;
    // The long message up as the lesson began to wait is its text: it stays as a lesson's text does.
    bool HoldsLessonPanel() const;
    // The text up closes the waiting lesson too (a lesson the player may decline): a click on it ends both.
    void LetTextEndTheWait() { mTextEndsWait = true; }
    virtual void CancelHintAndZoom();
    // Moves the text now showing to where its box covers none of the areas (of the scene, and of the game area as
    // the overlay draws it): its own place when it can, else the nearest place just below or above one of them;
    // the next text goes back to its own place.
    // Then, among the places that leave those areas in sight, the one covering the fewest of the things (scene
    // coordinates), nearest its own place.
    void KeepHintClearOf(const std::vector<TRect<float>>& sceneAreas,
                         const std::vector<TRect<float>>& gameAreas = {},
                         const std::vector<TRect<float>>& sceneThings = {});
    // The areas (scene coordinates) where the game area draws them.
    static std::vector<TRect<float>> ScenesToGame(const std::vector<TRect<float>>& areas);
    // The top nearest OWN for a text (BOX gives its box for a top) that leaves the areas in sight, first to last
    // as many as it can, and then covers the fewest of the things, within BOTTOM; none where no top fits.
    static std::optional<float> ClearOfAll(const std::function<TRect<float>(float)>& box, float own, float bottom,
                                           const std::vector<TRect<float>>& shown,
                                           const std::vector<TRect<float>>& things);
    // The top nearest OWN where the box of a text (BOX gives it for a top) stays on a screen HEIGHT tall and covers
    // none of the first COUNT areas: OWN itself, or just below or above one of the areas; none where no top does.
    static std::optional<float> ClearTop(const std::function<TRect<float>(float)>& box, float own, float height,
                                         const std::vector<TRect<float>>& areas, size_t count);
    // How far down a text moved out of the way may reach: the top of the HUD's bar, else the screen's HEIGHT.
    float PlayAreaBottom(float height) const;
    // What every text of the scene leaves in sight: a board's title, its question and its pieces; none by default.
    virtual std::vector<TRect<float>> GetAreasKeptClear() const { return {}; }
    // Words a lesson's pointer and text leave in sight when they can, as they do the things a player clicks; none by
    // default.
    virtual std::vector<TRect<float>> GetWordsKeptInSight() const { return {}; }
    // The boxes (scene coordinates) of the things in play a lesson's text keeps clear of where it can, after the
    // areas above and the words kept in sight: a place's things that take clicks.
    virtual std::vector<TRect<float>> GetThingsInPlay() const { return {}; }
    // Keeps a lesson's text clear of the game areas, the areas kept clear and the words kept in sight, and of as
    // many things in play as it can besides.
    void KeepLessonClearOf(const std::vector<TRect<float>>& gameAreas);
    // Where the lesson's pointer at an object is drawn while it is up (game coordinates); none otherwise.
    std::vector<TRect<float>> ObjectPointerShown() const;
    // Whether the screen draws the object now: its own, not hidden (and, in a location, of the place shown).
    virtual bool ShowsObject(const BaseObject& object) const;
    // The box around the widgets given (none are skipped); empty without any.
    static std::vector<TRect<float>> AreaAround(const std::vector<Widget*>& widgets);

    // Class-wide placement of the hint box (offsets from the top centre), its wrap width, and the portrait
    // drawn beside the panel; set once by the application.
    static void SetHintPosition(float x, float y);
    static void GetHintPosition(float& x, float& y);
    static void SetHintWidth(float width);
    static float GetHintWidth();
    static void SetPortraitImage(const std::string& imageId);

    // ---- timers

    void StartTimer(const std::string& name);
    // Removes the first timer of the name; its seconds, 0 without one.
    float StopTimer(const std::string& name);
    float GetTimerTime(const std::string& name) const;
    float GetTimer(const std::string& name) const { return GetTimerTime(name); }
    void SetTimerTime(const std::string& name, float seconds);
    void SetTimer(const std::string& name, float seconds) { SetTimerTime(name, seconds); }

    // ---- hidden-object lists

    void AddHiddenObjectsList(const std::weak_ptr<HiddenObjectsList>& list);
    void RemoveHiddenObjectsList(const std::weak_ptr<HiddenObjectsList>& list);
    std::shared_ptr<HiddenObjectsList> FindHiddenObjectsList(const std::string& name) const;

    // ---- trophy announcements (process-wide queue)

    static void QueueNewTrophyNotice(const std::wstring& name, int value);
    static void ClearTrophyNotices();
    static const std::vector<std::shared_ptr<sNewTrophyInfo>>& GetTrophyNotices();
    // A loaded location brings its queue with it.
    static void ReplaceTrophyNotices(std::vector<std::shared_ptr<sNewTrophyInfo>> notices);
    static void PostponeTrophyAnnouncement(float seconds);
    static void PostponeIdleTimer(float seconds) { PostponeTrophyAnnouncement(seconds); }
    // When the first announcement has run out: it goes and the scene moves again.
    void EndTrophyAnnouncement();
    void ReleaseModalState() { EndTrophyAnnouncement(); }

    // ---- accessors

    std::shared_ptr<Hint> GetMessageHint() const { return mMessageHint; }
    std::shared_ptr<Hint> GetHintHint() const { return mHintBox; }
    std::shared_ptr<Hint> GetPanelHint() const { return mPanelText; }
    std::shared_ptr<HintArrow> GetPointArrow() const { return mPointArrow; }
    std::shared_ptr<HintArrow> GetObjectArrow() const { return mObjectArrow; }
    std::shared_ptr<Highlighting> GetHighlighting() const { return mHighlighting; }
    std::shared_ptr<TMenuWidget> GetMenu() const { return mMenu; }
    std::shared_ptr<cScreensManager> GetScreensManager() const { return mScreens; }
    MivoVector2 GetPointerPosition() const;
    // Moves the pointer (game coordinates).
    void SetPointerPosition(float x, float y);
    // The cover is the scene's transition pop-up.
    void RaisePopupWidget() { BringCoverToFront(); }
    void ClosePopupWidget() { HideCover(); }
    void RemovePopupWidget() { ClosePopupWidget(); }
    int GetObservationPoints() const { return mObservationPoints; }
    int GetTracePoints() const { return mTracePoints; }
    bool IsObjectZoomActive() const { return mObjectZoomActive; }
    // The object a zoom waits for the click on; null when no zoom waits.
    std::shared_ptr<Widget> GetZoomObject() const { return mZoomObject.lock(); }
    // The text id a waiting lesson names its click with; empty when it has none.
    const std::string& GetLessonWords() const { return mLessonWords; }
    void SetCoverImageId(const std::string& id) { mCoverImageId = id; }
    // Set by the in-game menu while its menu is open.
    void SetMenuFlag(bool open) { mMenuFlag = open; }
    bool GetMenuFlag() const { return mMenuFlag; }
    void SetCloseHintOnClick(bool close) { mCloseHintOnClick = close; }
    void SetHintRect(float x, float y, float width, float height);
    int GetFirstFramesLeft() const { return mFirstFrames; }
    void GetHintRect(float& x, float& y, float& width, float& height) const;
    bool IsPanelShown() const { return mPanelShown; }
    bool IsPanelPortraitShown() const { return mPanelPortrait; }
    bool IsPanelDimmed() const { return mPanelDimming; }
    std::shared_ptr<ButtonEx> GetBlockingLayer() const { return mBlockingLayer; }
    std::shared_ptr<ButtonEx> GetHintFrameLayer() const { return mHintFrameLayer; }
    std::shared_ptr<ButtonEx> GetModalLayer() const { return mModalLayer; }
    std::shared_ptr<ButtonEx> GetPanelLayer() const { return mPanelLayer; }
    std::shared_ptr<ButtonEx> GetMessageLayer() const { return mMessageLayer; }
    std::shared_ptr<cFadingSceneScreen> GetMajorHintScreen() const { return mMajorHintScreen; }

    // Every scene ever constructed gets the next number, from 1.
    static int GetSerialCount();
    // Shutdown: the menu spawner and the trophy announcements go.
    static void ReleaseSceneGlobals();
    // Message and hint colours (0 keeps the text box's own), for every scene made afterwards.
    static void SetMessageColor(uint32_t argb);
    static void SetHintColor(uint32_t argb);

protected:
    // withMenu: the menu spawner is asked for the scene's menu.
    GamesBase(MivoAppBase* app, bool withMenu);
    // For a scene built through its default constructor: its menu from the menu spawner, when it has none.
    void SpawnMenu();
    // Classes without an export key (the test scenes) make themselves known to the location save's archives.
    virtual void RegisterSavedClass(boost::archive::binary_oarchive& ar);
    virtual void RegisterSavedClass(boost::archive::binary_iarchive& ar);
    // After a load broke off: the scene's set-up runs again, and nothing is read this time.
    virtual void RestartAfterFailedLoad();

    // The scene's pointer motion ends with its scene, so input never stays locked.
    void EndCursorMove();
    // Current when this scene is current, then none.
    void ForgetCurrentScene();
    void EmptyHiddenObjectsLists();
    void ClearExclusiveHitTest();
    void UpdateTrophyAnnouncement(float dt);
    // A layer button of the scene: invisible, exclusive, over the rectangle, in front.
    std::shared_ptr<ButtonEx> PrepareLayer(std::shared_ptr<ButtonEx> layer, bool recreate, int x, int y, int width,
                                           int height);
    // The panel, the highlights and the dimming, in the overlay.
    void DrawPanel(Graphics* g);
    // The heroine's picture beside the panel's text, when it shows, and where it is drawn.
    Image* PanelPortrait() const;
    TPoint<float> PanelPortraitPlace(const Image& portrait) const;
    // Whether the point lies on the panel's text box or portrait as drawn.
    bool PanelDrawnAt(int x, int y) const;
    // Zooms back to the whole game area over half a second.
    void ZoomOut();
    // The menu's buttons take no clicks while locked.
    void LockMenuButtons(bool locked);
    // Where the pointer's mouse picture stands for the point (x, y) of the game area: 120 pixels from it in x and y
    // towards the area's centre, unless the pointer would then lie over another piece a player clicks (any but the
    // target and what lies at the point); then the way nearest to that one that covers the fewest.
    void ArrowStart(const HintArrow& arrow, const Widget* target, float x, float y, bool showFrame, float& startX,
                    float& startY) const;
    // Counts how many of the points (game coordinates) a piece of this screen or its HUD takes a click at, but the
    // target and those at (x, y). The pieces are found once, so one counter serves every way tried.
    std::function<int(const std::vector<MivoVector2>&)> PiecesUnder(const Widget* target, float x, float y) const;
    // The next hint box shows this far below the current placement, once.
    static void UseAlternateHintPositionOnce(float down);
    // The next hint box shows at its own placement, whatever an earlier zoom asked for it.
    static void CancelAlternateHintPosition();
    // A point of the window's own pixels in game coordinates through the current view.
    static MivoVector2 WindowToGame(float x, float y);
    // A point where widgets and clips stand, as the overlay draws it on the game area: the arrows, the hole
    // particles and the hint box's placement follow what the player sees, whatever the window's size.
    static MivoVector2 SceneToGame(float x, float y);
    // A point in the top middle of the screen, where a hint box would cover it.
    static bool IsUnderHintBox(const MivoVector2& point);
    bool IsAnnouncementBlocked(bool& coverVisible) const;

    std::shared_ptr<Hint> mMessageHint;
    std::shared_ptr<HintArrow> mPointArrow;
    std::shared_ptr<HintArrow> mObjectArrow;
    Action mZoomEndAction;
    // The object ZoomToObject waits for.
    std::weak_ptr<Widget> mZoomObject;
    std::string mLessonWords;
    std::shared_ptr<Hint> mHintBox;
    CommandPtr mHintEndCommand;
    // The text's time ran out while a lesson waited: it goes when the wait ends.
    bool mHintOverdue = false;
    bool mTextEndsWait = false;
    Action mHintEndAction;
    // The held end step of a text another text replaces goes without running, as its end action does.
    void DropHintEndStep();
    // The story step SetHintEndAction holds for the end action, until it runs or another text replaces it.
    CommandPtr mHintEndStep;
    std::shared_ptr<ButtonEx> mHintFrameLayer;
    // The failed writes' notice this scene shows; it goes only when the player clicks it.
    std::string mNotWrittenShown;
    // The notice up is told as the game closes.
    bool mNotWrittenClosing = false;
    // The last save notice shown: it is no lesson's text, so a waiting lesson does not hold it.
    std::string mNoticeText;
    void RetextNotWrittenNotice(const std::string& textId);
    std::shared_ptr<ButtonEx> mBlockingLayer;
    bool mCloseHintOnClick;
    std::shared_ptr<Highlighting> mHighlighting;
    std::shared_ptr<HoleHint> mHoleHint;
    std::shared_ptr<ButtonEx> mModalLayer;
    bool mObjectZoomActive;
    std::shared_ptr<cFadingSceneScreen> mMajorHintScreen;
    std::shared_ptr<Hint> mPanelText;
    CommandPtr mPanelCommand;
    // The long message up when a lesson began to wait, and whether its time ran out during the wait.
    bool mLessonPanel = false;
    bool mPanelOverdue = false;
    // The hint's and the long message's boxes as drawn at the height Y where each is placed (game coordinates):
    // the hint's text's top, the middle of the long message's lines.
    TRect<float> HintBoxAt(float y);
    TRect<float> PanelBoxAt(float y) const;
    // Moves the long message up as KeepHintClearOf moves the hint's text.
    void KeepPanelClearOf(const std::vector<TRect<float>>& sceneAreas, const std::vector<TRect<float>>& gameAreas,
                          const std::vector<TRect<float>>& sceneThings);
    Action mPanelEndAction;
    bool mPanelHighlight;
    float mPanelHighlightX;
    float mPanelHighlightY;
    int mPanelX;
    int mPanelY;
    int mPanelDefaultX;
    int mPanelDefaultY;
    bool mPanelShown;
    bool mPanelPortrait;
    bool mPanelDimming;
    bool mPanelFlag;
    CommandPtr mZoomOutCommand;
    std::shared_ptr<ButtonEx> mPanelLayer;
    std::shared_ptr<ButtonEx> mMessageLayer;
    int mObservationPoints;
    int mTracePoints;
    // Left to the scenes.
    int mLimit;
    std::shared_ptr<Path> mCursorPath;
    CommandPtr mCursorPathCommand;
    float mCursorPathTime;
    float mCursorPathDuration;
    std::shared_ptr<TMenuWidget> mMenu;
    bool mMenuResetPending;
    bool mStarted;
    float mHintRectX;
    float mHintRectY;
    float mHintRectWidth;
    float mHintRectHeight;
    std::vector<std::weak_ptr<HiddenObjectsList>> mHiddenObjectsLists;
    // Left to the location scripts.
    std::string mSceneString;
    bool mClosingScene;
    bool mFinished;
    int mFirstFrames;
    uint32_t mMomentsSeen = 0; // NoteMoments: what was over the scene at the last update
    std::vector<CommandPtr> mTrackedCommands;
    std::vector<sKeptSound> mKeptSounds;
    std::vector<sSimpleTimer> mTimers;
    Action mDetachAction;
    int mSerial;
    std::shared_ptr<cScreensManager> mScreens;
    bool mSaveProfileOnExit;
    bool mMenuFlag = false;
    // Set while the close question holds the scene; the frozen flag from before it comes back on No.
    bool mQuitQuestionOpen = false;
    bool mFrozenBeforeQuestion = false;
    // Set while the scene leaves the widget manager: what its texts would start next (a lesson's next step, a
    // message's follow-up) belongs to a scene no longer shown, and would build widgets into a manager it has left.
    bool mLeavingManager = false;

private:
    friend class boost::serialization::access;
    // Nothing of its own: the location save writes the scene's state. Derived scenes name it as their base.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// The current scene as a scene base; null when none is, or when it is another kind of scene widget.
GamesBase* GetCurrentGamesBase();

} // namespace Mivo
