// StartSpin: turns a transform at a constant angular speed for a while, as a per-frame command.
#pragma once

#include <memory>

namespace Mivo {

class TCommand;
class TCommandManager;
class TTransform;

// speed in degrees per second; duration and delay in seconds. With no transform a new one is made and
// held by the command.
std::shared_ptr<TCommand> StartSpin(TCommandManager& manager, std::shared_ptr<TTransform> transform, float speed,
                                    float duration, float delay);

} // namespace Mivo
