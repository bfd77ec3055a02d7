// cLabLevel: the labyrinth's level. This first form holds the arrow particle system the labyrinth sets on it.
#pragma once

#include <memory>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class cLabLevel {
public:
    cLabLevel() = default;
    virtual ~cLabLevel() = default;

    void SetArrowParticles(const std::shared_ptr<PYX::pyxParticleSystem>& particles) { mArrowParticles = particles; }
    const std::shared_ptr<PYX::pyxParticleSystem>& GetArrowParticles() const { return mArrowParticles; }

private:
    std::shared_ptr<PYX::pyxParticleSystem> mArrowParticles;
};

} // namespace Mivo
