// StartSpin: a per-frame rotation handed to a command manager.
#include "scene/SpinCommand.h"

#include "bindings/BoundCall.h"
#include "scene/CommandManager.h"
#include "scene/Transform.h"

namespace Mivo {

std::shared_ptr<TCommand> StartSpin(TCommandManager& manager, std::shared_ptr<TTransform> transform, float speed,
                                    float duration, float delay) {
    if (!transform)
        transform = std::make_shared<TTransform>();
    // The spin has no registered name: a saved spin comes back as a command that only runs out its time.
    TCommand::UpdateFunction spin = nsFunctionInfo::Transient([transform, speed](float dt) {
        transform->Rotate(dt * speed);
    });
    return manager.AddUpdateCommand(spin, duration, delay);
}

} // namespace Mivo
