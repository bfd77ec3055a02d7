// IZoomManager: the part of the zoom manager that widgets use: mapping a scene point to where it
// shows on the drawn picture, and the current view transform.
#pragma once

#include "graphics/MivoTransform2D.h"
#include "graphics/MivoVector.h"

namespace Mivo {

class IZoomManager {
public:
    virtual ~IZoomManager() = default;

    virtual MivoVector2 SceneToDisplay(float x, float y) = 0;
    virtual MivoTransform2D GetViewTransform() = 0;
};

} // namespace Mivo
