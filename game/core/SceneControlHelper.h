// SceneControlHelper: what a scene script changes in its scene file by the names of its variables: show or
// hide a content, pause, resume or restart a particle effect, run a fader. Each operation acts on the own
// scene, or (the workers) on a scene given as a weak pointer. None of them throws: a missing scene, name or a
// content of another kind makes them do nothing and answer false or an empty pointer.
#pragma once

#include <memory>
#include <string>

namespace Mivo {

class Scene;
class TFaderInf;

class SceneControlHelper {
public:
    // Names are taken by value so that the registered handlers can be bound with them.
    bool SetVisible(std::string name, bool visible);
    bool SetParticlesActive(std::string name, bool active);
    bool SetParticlesPaused(std::string name, bool paused) { return SetParticlesActive(std::move(name), !paused); }
    bool FireParticles(std::string name);
    std::shared_ptr<TFaderInf> StartFader(std::string name, float seconds, bool restart);

    // By the content's kind: an image's, a fader's (enabled) or a frame's visible flag, a particle controller's
    // system paused when hidden, else the clip itself. True once the clip was found.
    bool SetContentVisible(std::string name, std::weak_ptr<Scene> scene, bool visible);
    // True when the particle controller was found.
    bool SetSceneParticlesActive(std::string name, std::weak_ptr<Scene> scene, bool active);
    bool SetSceneParticlesPaused(std::string name, std::weak_ptr<Scene> scene, bool paused)
    {
        return SetSceneParticlesActive(std::move(name), std::move(scene), !paused);
    }
    // Restarts the emission from age 0.
    bool FireSceneParticles(std::string name, std::weak_ptr<Scene> scene);
    // With restart the fader fades in and loops; then it is advanced by the seconds.
    std::shared_ptr<TFaderInf> StartSceneFader(std::string name, std::weak_ptr<Scene> scene, float seconds,
                                               bool restart);

    // The fader turns to the direction at once, or at the end of its current phase; nothing for an empty name.
    void SetFaderValue(std::string name, bool direction, bool atOnce);

    Scene* GetScene() const { return mScene; }
    void SetScene(Scene* scene) { mScene = scene; }

protected:
    // The scene the script works on; not owned. Null until the scene file is loaded.
    Scene* mScene = nullptr;

private:
    // A weak pointer to the own scene; empty without one.
    std::weak_ptr<Scene> OwnScene() const;
};

} // namespace Mivo
