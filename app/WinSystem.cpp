// WinSystem: the default service creators and the platform start-up order; the process's one
// System, made by static initialisation.
#include "app/WinSystem.h"

#include "app/Win32InputManager.h"
#include "app/WinCursorManager.h"
#include "app/WinMainLoop.h"
#include "app/WinServices.h"
#include "graphics/RendererChoice.h"
#include "sound/AudiereMusicInterface.h"
#include "sound/DSoundManager.h"

namespace Mivo {

WinSystem::WinSystem() { mFactory = DefaultFactory(); }

WinSystem::~WinSystem() = default;

SystemFactory WinSystem::DefaultFactory() {
    SystemFactory factory;
    factory.mServices = [] { return std::make_shared<WinServices>(); };
    factory.mInput = [] { return std::make_shared<Win32InputManager>(); };
    factory.mCursor = [] { return std::make_shared<WinCursorManager>(); };
    factory.mMainLoop = [] { return std::make_shared<WinMainLoop>(); };
    factory.mMusic = [] { return std::make_shared<AudiereMusicInterface>(); };
    factory.mSound = [](const std::shared_ptr<OSServices>& services) {
        // The services live as long as the manager, which holds them.
        auto* win = dynamic_cast<WinServices*>(services.get());
        return std::make_shared<DSoundManager>(
            services, [win]() -> void* { return win != nullptr ? win->GetWindow() : nullptr; });
    };
    factory.mRenderer = [](const std::string& commandLine) { return CreateRendererFromCommandLine(commandLine); };
    // Application and settings store: the game's (GameSideCreators).
    return factory;
}

void WinSystem::InitPlatform() {
    if (mFactory.mServices)
        mOSServices = mFactory.mServices();
    if (mFactory.mInput)
        mInputManager = mFactory.mInput();
    if (mFactory.mCursor)
        mCursorManager = mFactory.mCursor();
    if (mFactory.mMainLoop)
        mMainLoop = mFactory.mMainLoop();
    if (mFactory.mMusic)
        mMusic = mFactory.mMusic();
    if (mFactory.mSound)
        mSound = mFactory.mSound(mOSServices);

    // The renderer switches are read from the raw command line, the first argument.
    const std::string commandLine = (mArgc > 0 && mArgv != nullptr && mArgv[0] != nullptr) ? mArgv[0] : "";
    if (mFactory.mRenderer)
        mRenderer = mFactory.mRenderer(commandLine);
}

namespace {

// The process's System lives from static initialisation to static destruction.
struct SystemInstaller {
    SystemInstaller() : mOwner(std::make_shared<WinSystem>()) { System::SetInstance(mOwner.get()); }
    std::shared_ptr<System> mOwner;
};

SystemInstaller gSystemInstaller;

} // namespace

} // namespace Mivo
