// The loaders of the kinds of resource whose objects belong to a layer above the resource manager: sounds load
// into the sound manager's slots, particle descriptions are the scene system's. Each of those layers installs its
// loader, so the manager names neither.
#pragma once

#include <memory>
#include <string>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class ResourceManager;
struct ParticleRes;

// Numbered sound slots; the sound manager is one (ResourceManager::SetSoundManager).
class ISoundLoader {
public:
    virtual ~ISoundLoader() = default;
    virtual int GetFreeSoundId() = 0;
    // Loads name + ".ogg", ".wav" or ".snd" into slot id.
    virtual bool LoadSound(unsigned int id, const std::string& name) = 0;
    virtual void ReleaseSound(unsigned int id) = 0;
};

// Reads and copies particle descriptions; the scene system installs its own at start-up.
class IParticleLoader {
public:
    virtual ~IParticleLoader() = default;
    // The description the record's file holds, with its texture when the manager has that image loaded; null when
    // the file does not load.
    virtual std::shared_ptr<PYX::pyxParticleSystem> Read(ResourceManager& manager, const ParticleRes& record) = 0;
    // A system of its own for one request, its texture loaded.
    virtual std::shared_ptr<PYX::pyxParticleSystem> Copy(const PYX::pyxParticleSystem& description) = 0;
};

// The process's particle loader (not owned); null until one is installed, and then no particle loads.
void SetParticleLoader(IParticleLoader* loader);
IParticleLoader* GetParticleLoader();

} // namespace Mivo
