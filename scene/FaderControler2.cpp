// cFaderControler2: the starts, the per-frame step, the saved form and the registered name.
#include "scene/FaderControler2.h"

#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "scene/CommandManager.h"
#include "scene/Fader.h"
#include "scene/SceneArchive.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/weak_ptr.hpp>

namespace Mivo {

// Fades a fader by adding a fixed rate times the frame time to its value. The three starts turn
// their goal into a change from the present value and hand it to Schedule, which divides it by the
// duration, binds a controller to mUpdate and queues that on the command manager. The controller
// keeps no clock: the command's duration decides when the fade stops.
cFaderControler2::~cFaderControler2() = default;

std::shared_ptr<TCommand> cFaderControler2::Schedule(const std::shared_ptr<TFader>& fader, TCommandManager& manager,
                                                     float change, float duration, float delay)
{
    // The caller still gets a command of the same length, so whatever waits on it keeps its
    // timing.
    if (!fader)
        return manager.AddUpdateCommand(TCommand::UpdateFunction(), duration, delay);
    float rate = 0.0f;
    // Guards the division. With no duration the whole change lands here, before any delay, and the
    // rate stays 0.
    if (duration > 0.0f)
        rate = change / duration;
    else
        fader->SetValue(fader->GetValue() + change);
    const auto controller = std::make_shared<cFaderControler2>(fader, rate);
    const TCommand::UpdateFunction update =
        nsFunctionInfo::Bind(&cFaderControler2::mUpdate, controller, std::placeholders::_1);
    return manager.AddUpdateCommand(update, duration, delay);
}

std::shared_ptr<TCommand> cFaderControler2::Start(const std::weak_ptr<TFader>& fader, TCommandManager& manager,
                                                  bool fadeIn, float duration, float delay)
{
    const std::shared_ptr<TFader> live = fader.lock();
    // Fading out from 0.8 over 2 s gives a change of -0.8 and a rate of -0.4 per second. The value
    // is read now, not after the delay, so a change made meanwhile shifts the end value.
    const float change = live ? (fadeIn ? 1.0f : 0.0f) - live->GetValue() : 0.0f;
    return Schedule(live, manager, change, duration, delay);
}

std::shared_ptr<TCommand> cFaderControler2::StartTo(const std::weak_ptr<TFader>& fader, TCommandManager& manager,
                                                    float target, float duration, float delay)
{
    const std::shared_ptr<TFader> live = fader.lock();
    const float change = live ? target - live->GetValue() : 0.0f;
    return Schedule(live, manager, change, duration, delay);
}

std::shared_ptr<TCommand> cFaderControler2::StartBy(const std::weak_ptr<TFader>& fader, TCommandManager& manager,
                                                    float change, float duration, float delay)
{
    return Schedule(fader.lock(), manager, change, duration, delay);
}

void cFaderControler2::mUpdate(float dt)
{
    // Adds to the present value instead of setting a computed one, so fades running together on
    // one fader add up.
    if (const std::shared_ptr<TFader> fader = mTarget.lock())
        fader->SetValue(fader->GetValue() + mRate * dt);
}

template <class Archive>
void cFaderControler2::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::make_nvp("m_rate", mRate);
    ar& boost::serialization::make_nvp("m_target", mTarget);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(cFaderControler2)

// Saved fades carry this name and their controller.
MIVO_REGISTER_HANDLER(cFaderControler2, mUpdate);

} // namespace Mivo
