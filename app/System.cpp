// System: the run of the program and its shutdown order. The instance and its service accessors are base/System.cpp's,
// as the layers below this one ask for the services.
#include "base/System.h"

#include "app/WinServices.h"
#include "base/IApplication.h"
#include "base/IConfiguration.h"
#include "base/ICursorManager.h"
#include "base/IMainLoop.h"
#include "base/IZoomManager.h"
#include "base/InputManager.h"
#include "base/OSFunctions.h"
#include "base/OSServices.h"
#include "base/Utils.h"
#include "graphics/Renderer.h"
#include "graphics/SimpleFont.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"

#include <cstdio>
#include <exception>

namespace Mivo {

namespace {

void SystemAppSize(int& width, int& height) {
    std::shared_ptr<IApplication> app = System::GetApplication();
    if (app) {
        width = app->GetWidth();
        height = app->GetHeight();
    } else {
        width = 1024;
        height = 768;
    }
}

bool AppHasScreenImage() {
    std::shared_ptr<IApplication> app = System::GetApplication();
    return app && app->HasScreenImage();
}

bool AppIsUpdatingScreens() {
    std::shared_ptr<IApplication> app = System::GetApplication();
    return app && app->IsReleasingResources();
}

// Every failure that reaches the top ends up here: the text goes to the user and to stderr.
void ReportFatal(const std::shared_ptr<OSServices>& services, const std::string& text) {
    if (services) {
        services->MessageBox(text); // also written to stderr
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace

System::~System() {
    // Main ran but its shutdown did not (no application was made): shut down now.
    if (mRunning)
        Shutdown();
    if (GetInstance() == this)
        SetInstance(nullptr);
}

void System::InstallHooks() {
    SetRendererSource(&System::GetRendererPointer);
    SetAppSizeSource(&SystemAppSize);
    if (auto services = std::dynamic_pointer_cast<WinServices>(mOSServices))
        services->SetBusyQuery(&AppIsUpdatingScreens);
    SimpleFont::SetScreenImageQuery(&AppHasScreenImage);
    if (mResourceManager) {
        // Fonts are bitmap fonts from their descriptor files.
        InstallBitmapFontFactory(*mResourceManager);
        if (mSound)
            mResourceManager->SetSoundManager(mSound.get());
    }
}

int System::Main(int argc, char** argv, int profileArgument) {
    bool run = false;
    int exitCode = StartUp(argc, argv, profileArgument, run);
    if (!mApplication)
        return exitCode;
    if (run) {
        try {
            mMainLoop->Run();
        } catch (const std::exception& e) {
            ReportFatal(mOSServices, e.what());
            exitCode = 1;
        }
    }
    Shutdown();
    return exitCode;
}

int System::StartUp(int argc, char** argv, int profileArgument, bool& run) {
    run = false;
    mArgv = argv;
    mArgc = argc;
    mRunning = true;

    InitPlatform();
    // The locale's name is fixed here, before the loader or any other thread of ours runs.
    if (mOSServices)
        mOSServices->GetLocaleName();

    mResourceManager = std::make_shared<ResourceManager>();
    InstallHooks();

    // A failure leaves the working folder as it is.
    SetCurrentDir(GetExecutableFolder());

    try {
        if (mFactory.mApplication)
            mApplication = mFactory.mApplication();
        else if (GameSideCreators().mApplication)
            mApplication = GameSideCreators().mApplication();
    } catch (const std::exception& e) {
        ReportFatal(mOSServices, e.what());
        mApplication.reset();
    }
    if (!mApplication)
        return -1;

    // Without a home folder there is no per-user folder: nothing is written rather than written to "/".
    const std::wstring base = QueryAppDataFolder();
    if (base.empty()) {
        SetAppDataFolder(std::wstring());
    } else {
        const std::wstring path = base + L"/" + StringToWString(mApplication->GetCompanyName()) + L"/" +
                                  StringToWString(mApplication->GetProductName());
        MakeDirs(path);
        GrantEveryoneAccess(path);
        SetAppDataFolder(path + L"/");
    }

    mZoomManager = mApplication->CreateZoomManager();

    if (mFactory.mConfiguration)
        mConfiguration = mFactory.mConfiguration(profileArgument);
    else if (GameSideCreators().mConfiguration)
        mConfiguration = GameSideCreators().mConfiguration(profileArgument);

    if (mOSServices)
        mOSServices->BeginTimerPeriod();
    if (mCursorManager)
        mCursorManager->CreateBuiltInCursors();
    if (mZoomManager)
        mZoomManager->Setup();

    int exitCode = 0;
    try {
        if (mApplication->ProcessCommandLine(argc, argv)) {
            if (mMainLoop) {
                mMainLoop->Init();
                run = true;
            } else {
                ReportFatal(mOSServices, "no main loop: the platform cannot run a frame loop");
                exitCode = 2;
            }
        }
    } catch (const std::exception& e) {
        ReportFatal(mOSServices, e.what());
        exitCode = 1;
    }
    return exitCode;
}

void System::Shutdown() {
    mRunning = false;
    if (mApplication)
        mApplication->Shutdown();
    if (mMainLoop)
        mMainLoop->Shutdown();
    if (mZoomManager)
        mZoomManager->Hook();
    if (mCursorManager)
        mCursorManager->DestroyBuiltInCursors();
    if (mOSServices)
        mOSServices->EndTimerPeriod();

    mMainLoop.reset();
    mApplication.reset();
    mResourceManager.reset();
    mOSServices.reset();
    mInputManager.reset();
    mCursorManager.reset();
    mConfiguration.reset();
    mMusic.reset();
    mSound.reset();
    mZoomManager.reset();
    if (mRenderer)
        mRenderer->Shutdown();
    mRenderer.reset();
}

int RunSystemMain(int argc, char** argv, int profileArgument) {
    System* system = System::GetInstance();
    if (system == nullptr)
        return -1;
    return system->Main(argc, argv, profileArgument);
}

} // namespace Mivo
