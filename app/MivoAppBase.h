// MivoAppBase: the base of the game's application object: start-up, the frame's time step and
// drawing, focus and automatic mute, quitting, settings and volumes, texts and property files, the
// command line and the data archives.
#pragma once

#include "app/ScreenStack.h"
#include "base/IZoomManager.h"
#include "resources/ResourceGroups.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Mivo {

class Font;
class Graphics;
class GuiGraphics;
class Image;
class IPlayerSettings;
class Renderer;
class ResourceManager;
class Scene;
class SoundInstance;
class WidgetManager;

// Something the application deletes after the next drawn frame.
class DeferredObject {
public:
    virtual ~DeferredObject() = default;
};

// The command-line state scenes and the game's start read.
extern std::string CutsceneArgument;
extern bool CutsceneArgumentGiven;
extern bool SceneArgumentGiven;

// The process's command line with the program name first, as the entry function received it.
void SetProcessCommandLine(const std::string& commandLine);
const std::string& GetProcessCommandLine();

class MivoAppBase : public ScreenManager, public IResourceLoadingHost {
public:
    MivoAppBase();
    ~MivoAppBase() override;

    // Application interface.
    bool ProcessCommandLine(int argc, char** argv) override;
    void Init() override;
    void Start() override;
    void Shutdown() override;
    float UpdateFrame() override;
    void Draw() override;
    void Quit() override;
    void CloseRequested() override;
    void EndSession() override;
    void OnScreenEvent() override {}
    bool HasQuit() override { return mQuit || mSystemEnding; }
    bool WantsFullScreen() override;
    bool IsActive() override { return mActive; }
    void SetActive(bool active) override;
    void SetMinimized(bool minimized) override;
    bool HasFocus() override { return mHasFocus; }
    bool AllowsScreenSaver() override { return false; }
    bool AllowsMonitorPowerOff() override { return false; }
    bool IsMouseInputBlocked() override { return mMouseInputBlocked; }
    bool ExitsWhenAlreadyRunning() override { return true; }
    std::wstring GetTitle() override { return mTitle; }
    std::wstring GetString(const std::string& id) override;
    int GetWidth() override { return mWidth; }
    int GetHeight() override { return mHeight; }
    void OnTimer() override {}
    void DisplayModeChanged(bool fullScreen) override;
    void SetFullScreenEnabled(bool enabled) override { mFullScreenEnabled = enabled; }
    void SetWindowedPossible(bool possible) override { mWindowedPossible = possible; }
    void SetFullScreenWanted(bool wanted) override { mFullScreenWanted = wanted; }
    bool AllowsRestore() override { return true; }
    void SetOptionFlag(bool on) override { mOptionFlag = on; }
    bool GetOptionFlag() override { return mOptionFlag; }
    bool IsSleepingBetweenFrames() override { return mSleepingBetweenFrames; }
    std::string GetCompanyName() override { return mCompanyName; }
    std::string GetProductName() override { return mProductName; }
    bool HasScreenImage() override { return mUsesScreenImage; }
    bool DefaultFullScreen() override { return true; }
    int GetIconResourceId() override { return 101; }
    std::shared_ptr<IZoomManager> CreateZoomManager() override;
    void ApplyWidgetZoomView(Widget* widget) override;
    std::shared_ptr<Image> GetScreenImage() override { return mScreenImage; }
    std::shared_ptr<Image> GetFrameImage() override;
    // While set, every frame goes through the screen image even when it could go straight to the window.
    void SetScreenImagePassForced(bool forced) { mScreenImagePassForced = forced; }
    // Whether the last frame was drawn into the screen image (and scaled into the window from it).
    bool LastFrameUsedScreenImage() const { return mScreenImageCurrent; }
    void ToggleWindowed() override { mFullScreenWanted = !mFullScreenWanted; }
    // False when the game cannot leave windowed mode.
    bool IsFullscreenSupported() const { return mFullScreenEnabled; }
    // The main loop switches the display mode at its next pass; Alt+Enter flips the same request.
    void SetWindowedRequest(bool windowed) { mFullScreenWanted = !windowed; }
    bool IsWindowedPossible() override { return mWindowedPossible; }
    void SaveScreenshot() override;

    // Screen manager operations extended here.
    bool ShowLoadingScreen(int total) override;
    std::shared_ptr<WidgetManager> GetWidgetManager() override { return mWidgetManager; }
    void UpdateApp(float dt) override;

    // The loader's host. A group that fails keeps its reason, which ends the game at the next frame
    // (ThrowLoadFailure), on either thread's load.
    bool LoadResourceGroup(const char* group) override;
    bool BeginLoading(int total) override { return ShowLoadingScreen(total); }
    void LoadingFinished() override { SignalLoadingFinished(); }

    virtual void DisplayModeHook(bool /*fullScreen*/) {}
    virtual cResInstance GetResourceGroup(const std::string& name);
    virtual void WriteSettings();
    virtual void ReadSettings();
    virtual void ShowMessage(const std::string& text);
    virtual void QueueDeferredDelete(DeferredObject* object);
    virtual void PreShutdown() {}
    virtual void ParseCommandLine();
    virtual void HandleCommandLine(const std::string& text);
    virtual void HandleDebugSwitch(const std::string& /*name*/, const std::string& /*value*/) {}
    virtual bool HandleCutsceneArg(const std::string& text);
    virtual bool HandleSceneArg(const std::string& text);
    virtual void PlaySample(const std::string& id, int pan, float volume, bool looping);
    virtual void PlaySampleByName(const std::string& id);
    virtual std::shared_ptr<SoundInstance> PlaySampleId(int number, int pan, float volume, bool looping);
    virtual std::shared_ptr<SoundInstance> PlaySampleIdPan(int number, int pan, bool looping);
    virtual std::shared_ptr<SoundInstance> PlaySampleIdLooped(int number, bool looping);
    virtual void ReleaseSample(SoundInstance* instance);
    virtual float GetMasterVolume() { return mMasterVolume; }
    virtual float GetMusicVolume() { return mMusicVolume; }
    virtual float GetSfxVolume() { return mSfxVolume; }
    virtual bool IsMuted() { return mMuteCount > 0; }
    virtual void SetMasterVolume(float volume);
    virtual void SetMusicVolume(float volume);
    virtual void SetSfxVolume(float volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual void ApplyProfileSettings(const std::shared_ptr<IPlayerSettings>& profile);
    virtual float GetLoadingProgress();
    virtual void GotFocusHook() {}
    virtual void LostFocusInput();
    virtual void DrawFrame();
    virtual void OnCloseRequest() {}
    // Quitting without the player's answer; the game saves first.
    virtual void ForceQuit() {}
    virtual void HandleCommandLineArg(const std::string& /*argument*/) {}
    virtual void DrawDebugHelp(Graphics* g, Font* font);
    // True when the main archive was mounted; an archive that is there but damaged throws with the reason.
    virtual bool MountPakFiles();
    virtual void LoadAppProperties() = 0;
    virtual void LoadResourceFiles() = 0;
    virtual void StartGame() = 0;
    virtual std::string GetGameFolderName() = 0;
    virtual std::string GetDataFolderName() { return "data"; }
    virtual void LoadWindowTitle(std::wstring& title) = 0;
    virtual void GetAtlasTexturesPath(std::string& path) = 0;
    virtual void GetExtraTexturesPath(std::string& path) = 0;

    void StartUp();
    void RehupFocus();
    void ProcessDeferredDeletes();
    // A manifest that cannot be read ends the process (non-zero exit code, the error on stderr).
    void LoadResourceManifest(const std::string& fileName);
    Renderer* GetRenderer();
    int GetFramesPerSecond() const { return mFramesPerSecond; }
    float GetFrameTime() const override { return mLastFrameTime; }
    float GetTimeScale() const { return mTimeScale; }
    int GetMuteCount() const { return mMuteCount; }
    int GetAutoMuteCount() const { return mAutoMuteCount; }
    bool IsDebugInfoShown() const { return mShowDebugInfo; }
    void SetDebugInfoShown(bool on) { mShowDebugInfo = on; }

    // Texts.
    void AddString(const std::string& id, const std::wstring& text);
    bool GetString(const std::string& id, std::wstring& out);
    // GetString as the layers below the application reach it.
    bool LookUpString(const std::string& id, std::wstring& out) override { return GetString(id, out); }
    std::wstring GetString(const std::string& id, const std::string& def);
    // GetString without counting a miss: for asking whether the table has the id.
    bool FindString(const std::string& id, std::wstring& out);

    // Property files.
    bool LoadProperties(const std::string& fileName, bool required);
    // Loads "properties/<name>.xml" as the scene of numeric tuning values ("PointsMap").
    void LoadPropertiesScene(const std::string& name);
    // 1 before a properties scene is loaded; -66 for a name the scene lacks.
    int GetPropertyInt(const std::string& name);

    // The previous time of the time step survives from call to call; tests start it afresh.
    static void ResetFrameClock();

protected:
    void DrawDebugInfo(Graphics& g);
    // The widget tree and the overlay into the screen image, as one frame of its own.
    void DrawIntoScreenImage(GuiGraphics* overlay);
    // Main thread: throws the first group failure's reason once no background load runs.
    void ThrowLoadFailure();

    std::shared_ptr<Image> mScreenImage;
    bool mUsesScreenImage = true;
    // The screen image holds the last drawn frame.
    bool mScreenImageCurrent = false;
    bool mScreenImagePassForced = false;
    // Written by the loader thread while the main loop reads them.
    std::atomic<bool> mSleepingBetweenFrames{false};
    bool mActive = true;
    bool mMinimized = false;
    bool mHasFocus = true;
    std::shared_ptr<WidgetManager> mWidgetManager;
    std::atomic<int> mLoadingTotal{0};
    std::atomic<int> mLoadedCount{0};
    float mLastFrameTime = 0.0f;
    int mFrameCounter = 0;
    float mSecondAccumulator = 0.0f;
    int mFramesPerSecond = 0;
    bool mShowDebugInfo = false;
    std::wstring mTitle = L"MivoApp";
    bool mOptionFlag = true;
    int mRandomSeed = 0;
    std::string mCompanyName;
    std::string mProductName = "Product";
    int mWidth = 1024;
    int mHeight = 768;
    float mMasterVolume = 1.0f;
    float mMusicVolume = 0.85f;
    float mSfxVolume = 0.85f;
    bool mCommandLineParsed = false;
    // Read by Quit on whichever thread calls it.
    std::atomic<std::thread::id> mMainThreadId{std::thread::id()};
    bool mMouseInputBlocked = false;
    // Quit and load-abort cross between the main thread and the loader thread.
    std::atomic<bool> mQuit{false};
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    float mTimeScale = 1.0f;
    std::list<DeferredObject*> mDeferredDeletes;
    std::atomic<bool> mLoadAbort{false};
    std::mutex mLoadFailureLock;
    std::string mLoadFailure;
    std::map<std::string, std::wstring> mStrings;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<Scene> mPropertiesScene;
    std::atomic<bool> mSystemEnding{false};
    bool mFullScreenEnabled = true;
    bool mWindowedPossible = true;
    bool mFullScreenWanted = false;
};

// The one application object (not owned), null before its construction and after its destruction.
MivoAppBase* GetMivoApp();

} // namespace Mivo
