// The one application object, for the layers below the application base.
#include "base/IApplication.h"

namespace Mivo {

namespace {
IApplication* gCurrentApplication = nullptr;
}

IApplication* GetCurrentApplication() { return gCurrentApplication; }

void SetCurrentApplication(IApplication* app) { gCurrentApplication = app; }

} // namespace Mivo
