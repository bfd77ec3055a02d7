// ISceneOwner: what the scene graph needs of the scene widget that owns a scene. The scene base implements
// it, so the scene graph does not depend on the adventure core; operations are added as the scene graph
// comes to call them. GetCurrentScene: the scene widget being updated, process-wide.
#pragma once

#include <memory>
#include <string>

namespace PYX {
class pyxParticleManager;
class pyxParticleSystem;
} // namespace PYX

namespace Mivo {

class ISceneOwner {
public:
    virtual ~ISceneOwner() = default;

    // The scene widget's particle manager; empty when it has none.
    virtual std::shared_ptr<PYX::pyxParticleManager> GetParticleManager() const { return nullptr; }

    // A system of the particle resource, spawned on the particle manager at (x, y). With drawnByManager
    // false the manager still steps and removes it, but its owner draws it. Empty when none was started.
    std::shared_ptr<PYX::pyxParticleSystem> SpawnParticles(const std::string& name, float x, float y,
                                                           bool drawnByManager);
    // A new system of the particle resource, placed at (x, y) and not fired; empty when there is none.
    static std::shared_ptr<PYX::pyxParticleSystem> LoadParticleSystem(const std::string& name, float x, float y);
};

// The current scene widget, null until one is set.
ISceneOwner* GetCurrentScene();
void SetCurrentScene(ISceneOwner* scene);

} // namespace Mivo
