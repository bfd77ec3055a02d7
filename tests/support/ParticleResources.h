// ParticleResources: particle resources for tests. Descriptions are written to a temporary folder with the
// game's own archive code, declared in a manifest and read by a real resource manager, which becomes the
// global one for the life of the object.
#pragma once

#include "resources/ResourceManager.h"
#include "scene/pyxParticleSystemInfo.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace test {

class ParticleResources {
public:
    ParticleResources();
    ~ParticleResources();

    // Writes the description as "<id>.psi" (XML, or binary) and declares it as "PARTICLE_<id>".
    void Add(const std::string& id, const PYX::TPyxParticleSystemInfo& info, bool binary = false);
    // A file of the given bytes declared as "PARTICLE_<id>".
    void AddRaw(const std::string& id, const std::string& bytes);
    // Writes the manifest and loads it; false (and the error) when the manager reports one.
    bool Load();

    ResourceManager& GetManager() { return *mManager; }
    std::string GetError() const { return mManager->GetErrorText(); }
    const TempFolder& GetFolder() const { return mFolder; }

    // A burst: emits for lifetime seconds, particles live particleLife seconds; two white keys.
    static PYX::TPyxParticleSystemInfo Burst(float lifetime, float particleLife, float emission);

private:
    TempFolder mFolder;
    std::shared_ptr<ResourceManager> mManager;
    std::vector<std::string> mLines;
};

} // namespace test
} // namespace Mivo
