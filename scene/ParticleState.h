// The running state of a particle system inside a location save: a presence byte, then the resource name,
// colours, flags, transform and scale. Reading makes the system anew by name through the current scene.
#pragma once

#include <memory>

namespace boost {
namespace archive {
class binary_iarchive;
class binary_oarchive;
} // namespace archive
} // namespace boost

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

void SaveParticleState(boost::archive::binary_oarchive& ar, const std::shared_ptr<PYX::pyxParticleSystem>& system);
// Without a current scene the pointer keeps its value and takes the state read; with one it becomes the
// system made anew (empty when the resource cannot be had). The particles in flight are not saved.
void LoadParticleState(boost::archive::binary_iarchive& ar, std::shared_ptr<PYX::pyxParticleSystem>& system);

} // namespace Mivo
