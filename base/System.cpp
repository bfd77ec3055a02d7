// System: the one instance and its service accessors, which every layer asks for the services. The run of the
// program (Main, StartUp, Shutdown) is the application's, app/System.cpp.
#include "base/System.h"

namespace Mivo {

namespace {

System* gSystem = nullptr;

} // namespace

System* System::GetInstance() { return gSystem; }
void System::SetInstance(System* system) { gSystem = system; }

std::shared_ptr<IApplication> System::GetApplication() {
    return gSystem ? gSystem->mApplication : std::shared_ptr<IApplication>();
}
std::shared_ptr<OSServices> System::GetOSServices() {
    return gSystem ? gSystem->mOSServices : std::shared_ptr<OSServices>();
}
std::shared_ptr<InputManager> System::GetInputManager() {
    return gSystem ? gSystem->mInputManager : std::shared_ptr<InputManager>();
}
std::shared_ptr<ICursorManager> System::GetCursorManager() {
    return gSystem ? gSystem->mCursorManager : std::shared_ptr<ICursorManager>();
}
std::shared_ptr<IMainLoop> System::GetMainLoop() {
    return gSystem ? gSystem->mMainLoop : std::shared_ptr<IMainLoop>();
}
std::shared_ptr<MusicInterface> System::GetMusicInterface() {
    return gSystem ? gSystem->mMusic : std::shared_ptr<MusicInterface>();
}
std::shared_ptr<SoundManager> System::GetSoundManager() {
    return gSystem ? gSystem->mSound : std::shared_ptr<SoundManager>();
}
std::shared_ptr<IZoomManager> System::GetZoomManager() {
    return gSystem ? gSystem->mZoomManager : std::shared_ptr<IZoomManager>();
}
std::shared_ptr<Renderer> System::GetRenderer() {
    return gSystem ? gSystem->mRenderer : std::shared_ptr<Renderer>();
}
Renderer* System::GetRendererPointer() {
    return gSystem ? gSystem->mRenderer.get() : nullptr;
}
std::shared_ptr<ResourceManager> System::GetResourceManager() {
    return gSystem ? gSystem->mResourceManager : std::shared_ptr<ResourceManager>();
}
std::shared_ptr<IConfiguration> System::GetConfiguration() {
    return gSystem ? gSystem->mConfiguration : std::shared_ptr<IConfiguration>();
}

void System::EndWithoutShutdown() {
    if (gSystem)
        gSystem->mRunning = false;
}

bool System::IsAppKeyFlagSet() {
    return false;
}

SystemFactory& GameSideCreators() {
    // Made on first use: the registrations run during static initialisation, in no set order.
    static SystemFactory creators;
    return creators;
}

} // namespace Mivo
