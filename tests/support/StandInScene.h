// StandInScene: a scene widget as the scene graph sees it, for tests. It owns a scene (with a "_root" clip)
// and a real particle manager; a frame updates the scene and then the manager with the widget current, and
// drawing draws the scene and then the manager's systems. Its scene saves and loads as a location's does.
#pragma once

#include "scene/SceneOwner.h"

#include <memory>
#include <string>

namespace PYX {
class pyxParticleManager;
}

namespace Mivo {

class Clip;
class Graphics;
class Scene;

namespace test {

class StandInScene : public ISceneOwner {
public:
    StandInScene();
    ~StandInScene() override;

    std::shared_ptr<PYX::pyxParticleManager> GetParticleManager() const override { return mParticles; }

    void Update(float dt);
    void Draw(Graphics* g);
    std::shared_ptr<Clip> GetRoot() const;

    // The scene in a binary archive.
    std::string Save() const;
    // Clears the free particles and reads the scene back, with this widget current.
    void Load(const std::string& bytes);

    std::shared_ptr<Scene> mScene;
    std::shared_ptr<PYX::pyxParticleManager> mParticles;
};

} // namespace test
} // namespace Mivo
