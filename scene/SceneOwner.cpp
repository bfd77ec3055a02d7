// The process-wide current scene widget, and the particle operations every scene widget offers.
#include "scene/SceneOwner.h"

#include "resources/ResourceManager.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"

namespace Mivo {

namespace {
// Main thread only: the scene widgets set it while they update.
ISceneOwner* gCurrentScene = nullptr;
} // namespace

// Holds one process-wide pointer to the current scene widget, kept and returned as given, without
// ownership. Scene widgets get particle systems in two ways: spawned through their own manager,
// which goes on stepping them, or requested from the global resource manager without involving a
// particle manager.
ISceneOwner* GetCurrentScene()
{
    return gCurrentScene;
}

void SetCurrentScene(ISceneOwner* scene)
{
    gCurrentScene = scene;
}

std::shared_ptr<PYX::pyxParticleSystem> ISceneOwner::SpawnParticles(const std::string& name, float x, float y,
                                                                     bool drawnByManager)
{
    const std::shared_ptr<PYX::pyxParticleManager> manager = GetParticleManager();
    if (!manager)
        return nullptr;
    std::shared_ptr<PYX::pyxParticleSystem> system = manager->SpawnByName(name.c_str(), x, y);
    if (system && !drawnByManager)
        manager->SetHidden(system, true);
    return system;
}

std::shared_ptr<PYX::pyxParticleSystem> ISceneOwner::LoadParticleSystem(const std::string& name, float x, float y)
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr)
        return nullptr;
    std::shared_ptr<PYX::pyxParticleSystem> system;
    // Any exception from the lookup ends here as an empty pointer, so a caller tests the result,
    // as with a missing resource manager, and needs no handler.
    try {
        system = resources->RequireParticle(name);
    } catch (...) {
        return nullptr;
    }
    if (system)
        system->MoveTo(x, y, false);
    return system;
}

} // namespace Mivo
