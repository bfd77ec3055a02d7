// cFaderControler2: a per-frame command that moves a fader's value at a fixed rate. It holds the fader
// weakly: a command whose fader is gone runs out its time without effect. Its per-frame member is
// registered by name, so a running fade is saved with the location and resumes.
#pragma once

#include <boost/serialization/access.hpp>

#include <memory>

namespace Mivo {

class TCommand;
class TCommandManager;
class TFader;

// "Controler": the saves name its handler so ("cFaderControler2::mUpdate").
class cFaderControler2 {
public:
    cFaderControler2() = default;
    cFaderControler2(const std::weak_ptr<TFader>& target, float rate) : mRate(rate), mTarget(target) {}
    virtual ~cFaderControler2();

    // Each start reads the fader's value at the call and schedules the fade on the manager for the
    // duration (seconds) after the delay. A duration of 0 or less sets the end value at once; a fader that
    // is gone gets a command that only runs out its time.
    // To 1 when fading in, to 0 otherwise.
    static std::shared_ptr<TCommand> Start(const std::weak_ptr<TFader>& fader, TCommandManager& manager, bool fadeIn,
                                           float duration, float delay);
    static std::shared_ptr<TCommand> StartTo(const std::weak_ptr<TFader>& fader, TCommandManager& manager,
                                             float target, float duration, float delay);
    static std::shared_ptr<TCommand> StartBy(const std::weak_ptr<TFader>& fader, TCommandManager& manager,
                                             float change, float duration, float delay);

    // dt in seconds.
    void mUpdate(float dt);

    float GetRate() const { return mRate; }
    std::shared_ptr<TFader> GetTarget() const { return mTarget.lock(); }

private:
    static std::shared_ptr<TCommand> Schedule(const std::shared_ptr<TFader>& fader, TCommandManager& manager,
                                              float change, float duration, float delay);

    // Value units per second.
    float mRate = 0.0f;
    std::weak_ptr<TFader> mTarget;

    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo
