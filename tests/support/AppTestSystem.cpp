// AppTestSystem: the services of application tests.
#include "support/AppTestSystem.h"

#include "base/IApplication.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/profile/ProfileManager.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

#include <unistd.h>
#include <string>

namespace Mivo {

// The base call comes first, so it runs even when the test makes the creation fail.
std::shared_ptr<Image> AppTestRenderer::CreateImage() {
    std::shared_ptr<Image> image = RecordingRenderer::CreateImage();
    if (mFailCreateImage)
        return nullptr;
    return image;
}

void AppTestMainLoop::Init() {
    std::shared_ptr<IApplication> app = System::GetApplication();
    app->Init();
    app->Start();
}

void AppTestMainLoop::Run() {
    std::shared_ptr<IApplication> app = System::GetApplication();
    // Quitting is tested before each frame, so a mBeforeFrame hook that quits still gets its own
    // frame updated and drawn.
    for (int i = 0; i < mFrames && !app->HasQuit(); ++i) {
        if (mBeforeFrame)
            mBeforeFrame(i);
        app->UpdateFrame();
        app->Draw();
        ++mFramesRun;
    }
}

// The initialisers note the previous System and data folder before the body replaces them.
AppTestSystem::AppTestSystem()
    : mServices(std::make_shared<AppTestServices>()), mRecorder(std::make_shared<AppTestRenderer>()),
      mMusicRecorder(std::make_shared<AppTestMusic>()), mZoom(std::make_shared<WinZoomManager>()),
      mStore(std::make_shared<ProfileManager>(0)), mPrevious(System::GetInstance()),
      mPreviousDataFolder(GetAppDataFolder()) {
    // The process id keeps side-by-side test processes apart: with address randomisation off (the sanitizer
    // runs) they all see the same addresses.
    static std::atomic<int> counter{0};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("qm_app_test_" + std::to_string(getpid()) + "_" +
                                          std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                                          std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    mDataFolder = UTF8ToWString(folder.string()) + L"/";
    SetAppDataFolder(mDataFolder);
    // The clock moves just by SetTime and Advance. The lambda holds this, so the services must not
    // be asked for the time once this object is gone.
    mServices->SetTimeSource([this] { return mNow; });
    // The System's own pointers and the typed ones share the same objects: what a test sets
    // through mRecorder or mZoom, the application sees.
    mOSServices = mServices;
    mRenderer = mRecorder;
    mZoomManager = mZoom;
    mConfiguration = mStore;
    mResourceManager = std::make_shared<ResourceManager>();
    System::SetInstance(this);
    // As the game's start-up does before anything draws; a System run by an earlier test left them installed.
    InstallHooks();
    MivoAppBase::ResetFrameClock();
    SetOutput(1024, 768, false);
}

AppTestSystem::~AppTestSystem() {
    // The application shuts down and is released while this System and its services are still
    // installed, since its code may call them.
    if (mApplication)
        mApplication->Shutdown();
    mApplication.reset();
    mResourceManager.reset();
    System::SetInstance(mPrevious);
    SetGlobalResourceManager(nullptr);
    SetAppDataFolder(mPreviousDataFolder);
    // With an error code the removal does not throw, which would end the process in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(WStringToUTF8(mDataFolder), ignored);
}

// The game size stays 1024 x 768, centred at 512, 384; just the output varies. Setup comes after
// the values it works from.
void AppTestSystem::SetOutput(int w, int h, bool fullScreen) {
    mZoom->SetGameSize(1024, 768);
    mZoom->SetCenter(512.0f, 384.0f);
    mZoom->SetZoom(0.0);
    mZoom->SetOutputSize(w, h, fullScreen);
    mZoom->Setup();
    mRecorder->mFullscreen = fullScreen;
    mServices->mScreenWidth = w;
    mServices->mScreenHeight = h;
}

// Stores the application without starting it; AppTestMainLoop::Init does that.
std::shared_ptr<MivoAppBase> AppTestSystem::MakeApp(std::shared_ptr<MivoAppBase> app) {
    if (!app)
        app = std::make_shared<AppTestApp>();
    mApplication = app;
    return app;
}

} // namespace Mivo
