// AppTestSystem: a System for application tests with a stepped clock, a recording renderer, the
// zoom manager set to a given output, a settings store whose files go to a temporary per-user folder
// and a recording music player;
// AppTestApp: an application base with empty game hooks.
#pragma once

#include "app/MivoAppBase.h"
#include "app/WinServices.h"
#include "app/WinZoomManager.h"
#include "base/IMainLoop.h"
#include "base/System.h"
#include "sound/MusicInterface.h"
#include "support/RecordingRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class ProfileManager;

// Screen size and full-screen answers are the test's.
class AppTestRenderer : public RecordingRenderer {
public:
    bool IsFullscreen() override { return mFullscreen; }
    bool SupportsRenderTargets() override { return mRenderTargets; }
    std::shared_ptr<Image> CreateImage() override;
    bool HasWaitingUploads() override { return mWaitingUploads; }

    bool mFullscreen = false;
    bool mWaitingUploads = false;
    bool mRenderTargets = false;
    bool mFailCreateImage = false;
};

class AppTestServices : public WinServices {
public:
    int GetScreenWidth() override { return mScreenWidth; }
    int GetScreenHeight() override { return mScreenHeight; }
    void MessageBox(const std::string& text) override { mMessages.push_back(text); }
    std::vector<std::string> GetLanguages() override { return mLanguages; }
    std::string GetLanguage() override { return mLanguages.empty() ? "en" : mLanguages.front(); }

    int mScreenWidth = 1024;
    int mScreenHeight = 768;
    std::vector<std::string> mMessages;
    std::vector<std::string> mLanguages{"en"};
};

class AppTestMusic : public MusicInterface {
public:
    bool LoadMusic(int, const std::string&) override { return false; }
    void SetVolume(float v) override { mCalls.push_back("SetVolume(" + RecordingRenderer::FormatFloat(v) + ")"); }
    void SetMasterVolume(float v) override {
        mCalls.push_back("SetMasterVolume(" + RecordingRenderer::FormatFloat(v) + ")");
    }
    void PauseAllMusic() override { mCalls.push_back("PauseAllMusic()"); }
    void ResumeAllMusic() override { mCalls.push_back("ResumeAllMusic()"); }
    void StopAllMusic() override { mCalls.push_back("StopAllMusic()"); }
    void Update(float) override {}

    std::vector<std::string> mCalls;
};

// A main loop that initialises and starts the application, then runs a given number of frames.
class AppTestMainLoop : public IMainLoop {
public:
    explicit AppTestMainLoop(int frames) : mFrames(frames) {}
    void Init() override;
    void Run() override;
    void Shutdown() override { ++mShutdowns; }
    bool IsFullScreen() override { return false; }

    int mFrames;
    int mFramesRun = 0;
    int mShutdowns = 0;
    // Called before each frame with its number.
    std::function<void(int)> mBeforeFrame;
};

class AppTestApp : public MivoAppBase {
public:
    void LoadAppProperties() override {}
    void LoadResourceFiles() override {}
    void StartGame() override {}
    std::string GetGameFolderName() override { return "2dGame"; }
    void LoadWindowTitle(std::wstring& title) override { title = L"Test"; }
    void GetAtlasTexturesPath(std::string& path) override { path = "properties/atlases/textures"; }
    void GetExtraTexturesPath(std::string&) override {}
    void InitGame() override {}
    std::shared_ptr<Widget> CreateLoadingScreen(bool) override { return mLoadingScreen; }
    void GetTitleResourceGroups(NameList&, NameList&) override {}
    void GetCommonResourceGroups(NameList&, NameList&) override {}

    using MivoAppBase::mLoadedCount;
    using MivoAppBase::mLoadingTotal;
    using MivoAppBase::mMasterVolume;
    using MivoAppBase::mScreens;
    std::shared_ptr<Widget> mLoadingScreen;
};

// Installs itself as the System for the test's lifetime; services are made in the constructor.
class AppTestSystem : public System {
public:
    AppTestSystem();
    ~AppTestSystem() override;

    void InitPlatform() override {}

    // Output size of the zoom manager (full screen or windowed) and the game size 1024 x 768.
    void SetOutput(int w, int h, bool fullScreen);
    // Installs the application (a new AppTestApp unless one is given).
    std::shared_ptr<MivoAppBase> MakeApp(std::shared_ptr<MivoAppBase> app = nullptr);

    void SetTime(uint32_t ms) { mNow = ms; }
    void Advance(uint32_t ms) { mNow += ms; }

    using System::mApplication;
    using System::mConfiguration;
    using System::mCursorManager;
    using System::mInputManager;
    using System::mMainLoop;
    using System::mMusic;
    using System::mOSServices;
    using System::mRenderer;
    using System::mResourceManager;
    using System::mSound;
    using System::mZoomManager;

    std::shared_ptr<AppTestServices> mServices;
    std::shared_ptr<AppTestRenderer> mRecorder;
    std::shared_ptr<AppTestMusic> mMusicRecorder;
    std::shared_ptr<WinZoomManager> mZoom;
    std::shared_ptr<ProfileManager> mStore;
    // The per-user folder while the test runs; removed at its end.
    std::wstring mDataFolder;

private:
    System* mPrevious;
    std::wstring mPreviousDataFolder;
    uint32_t mNow = 1000;
};

} // namespace Mivo
