// ISceneOwner: what the scene graph needs of the scene widget that owns a scene. The scene base implements
// it, so the scene graph does not depend on the adventure core; operations are added as the scene graph
// comes to call them. GetCurrentScene: the scene widget being updated, process-wide.
#pragma once

namespace Mivo {

class ISceneOwner {
public:
    virtual ~ISceneOwner() = default;
};

// The current scene widget, null until one is set.
ISceneOwner* GetCurrentScene();
void SetCurrentScene(ISceneOwner* scene);

} // namespace Mivo
