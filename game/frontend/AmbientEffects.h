// Small living touches of the locations: a bat that crosses the screen and a fish that jumps out of the water,
// placed by the scene's variables.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Mivo {

class ClipBase;
class GamesBase;
class TGameBaseWidget;

// A new bat "BatTree" under the parent flies across the screen and is gone when it leaves; false without a parent
// or an image id. The flight's seconds go to duration when it is given.
bool LaunchFlyingBat(TGameBaseWidget* scene, const std::string& imageId, const std::string& soundId, float* duration,
                     const std::shared_ptr<ClipBase>& parent);

// One jump of "_root.Fish" of the scene's current scene; the seconds until the next jump should start.
float LaunchJumpingFish(GamesBase* scene);

// The draws of both effects; an empty member draws from the game's shared generator (jump index from rand).
struct sAmbientRandom {
    std::function<int(int)> mRandInt;
    std::function<float(float)> mRandFloat;
    std::function<int()> mRand;
};
void SetAmbientRandom(const sAmbientRandom& random);

} // namespace Mivo
