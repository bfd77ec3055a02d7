// System: the process entry object that owns the platform services; every other part reaches the
// services through its static accessors, which hand out shared copies (empty while a service does
// not exist).
#pragma once

#include <memory>

namespace Mivo {

class IApplication;
class InputManager;
class ICursorManager;
class IZoomManager;

class System {
public:
    virtual ~System();

    static std::shared_ptr<IApplication> GetApplication();
    static std::shared_ptr<InputManager> GetInputManager();
    static std::shared_ptr<ICursorManager> GetCursorManager();
    static std::shared_ptr<IZoomManager> GetZoomManager();

    // The one System of the process (not owned here); null until one is installed.
    static System* GetInstance();
    static void SetInstance(System* system);

protected:
    System() = default;

    std::shared_ptr<IApplication> mApplication;
    std::shared_ptr<InputManager> mInputManager;
    std::shared_ptr<ICursorManager> mCursorManager;
    std::shared_ptr<IZoomManager> mZoomManager;
};

} // namespace Mivo
