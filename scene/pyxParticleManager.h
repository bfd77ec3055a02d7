// pyxParticleManager: the free-standing particle systems of one scene widget, spawned by particle resource
// id, stepped every frame and dropped once they have stopped and their last particle has died.
#pragma once

#include <array>
#include <memory>

namespace Mivo {
class Graphics;
class MivoTransform2D;
} // namespace Mivo

namespace PYX {

class pyxParticleSystem;

class pyxParticleManager {
public:
    static constexpr int kMaxSystems = 100;

    pyxParticleManager();
    virtual ~pyxParticleManager();
    pyxParticleManager(const pyxParticleManager&) = delete;
    pyxParticleManager& operator=(const pyxParticleManager&) = delete;

    // A new system of the resource, fired at (x, y); empty when the manager is full or the resource cannot
    // be had.
    std::shared_ptr<pyxParticleSystem> SpawnByName(const char* name, float x, float y);
    // A hidden system is still stepped and removed here, but drawn by its owner.
    void SetHidden(const std::shared_ptr<pyxParticleSystem>& system, bool hidden);
    // Later entries move down, keeping their order.
    void Remove(const std::shared_ptr<pyxParticleSystem>& system);
    // Steps every system and removes those that have stopped, have no live particle, no soft stop and are
    // not paused.
    void Update(float dt);
    // The systems not hidden, in spawn order.
    void Render(Mivo::Graphics* g);
    // The same as Render; the transform is not used.
    virtual void Draw(Mivo::Graphics* g, const Mivo::MivoTransform2D& m);
    void KillAll();
    // While disabled KillAll keeps every system: a scene rebuilt under running effects lets them play on.
    void SetKillAllEnabled(bool enabled) { mKillAllEnabled = enabled; }
    bool IsKillAllEnabled() const { return mKillAllEnabled; }

    int GetCount() const { return mCount; }
    std::shared_ptr<pyxParticleSystem> GetSystem(int index) const;
    // False for a hidden system and for one not held here.
    bool IsDrawn(const std::shared_ptr<pyxParticleSystem>& system) const;
    bool Holds(const std::shared_ptr<pyxParticleSystem>& system) const { return Find(system) >= 0; }

private:
    struct Entry {
        std::shared_ptr<pyxParticleSystem> mSystem;
        bool mDrawn = false;
    };

    int Find(const std::shared_ptr<pyxParticleSystem>& system) const;
    void RemoveAt(int index);

    std::array<Entry, kMaxSystems> mEntries;
    int mCount;
    bool mKillAllEnabled = true;
};

} // namespace PYX
