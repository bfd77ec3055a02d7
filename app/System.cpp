// System: the global instance pointer and the service accessors.
#include "app/System.h"

#include "app/IApplication.h"
#include "app/ICursorManager.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"

namespace Mivo {

namespace {
System* gSystem = nullptr;
}

System::~System() {
    if (gSystem == this)
        gSystem = nullptr;
}

System* System::GetInstance() { return gSystem; }
void System::SetInstance(System* system) { gSystem = system; }

std::shared_ptr<IApplication> System::GetApplication() {
    return gSystem ? gSystem->mApplication : std::shared_ptr<IApplication>();
}
std::shared_ptr<InputManager> System::GetInputManager() {
    return gSystem ? gSystem->mInputManager : std::shared_ptr<InputManager>();
}
std::shared_ptr<ICursorManager> System::GetCursorManager() {
    return gSystem ? gSystem->mCursorManager : std::shared_ptr<ICursorManager>();
}
std::shared_ptr<IZoomManager> System::GetZoomManager() {
    return gSystem ? gSystem->mZoomManager : std::shared_ptr<IZoomManager>();
}

} // namespace Mivo
