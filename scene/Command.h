// TCommand: one timed step run by a command manager: a delayed call, a per-frame function for a
// while, or both, with functions to call when its time is used up; and the two variants archives hold.
#pragma once

#include "resources/ExportKeys.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Mivo {

class TCommand {
public:
    using Action = std::function<void()>;
    using UpdateFunction = std::function<void(float)>;

    // Used only when a command is read from an archive.
    TCommand();
    TCommand(const Action& action, float duration, float delay, bool saved = true);
    TCommand(const UpdateFunction& update, float duration, float delay, bool saved = true);
    virtual ~TCommand();

    // Advances the command by dt seconds.
    virtual void Update(float dt);
    virtual bool IsFinished() const;

    // Ends the command early: its finish functions run at its next update once the delay is over.
    void Stop();
    void AddFinishFunction(const Action& function);

    // Called on every update once the delay is over; may be empty.
    Action mAction;
    // Called with the step time on every update once the delay is over; may be empty.
    UpdateFunction mUpdateFunction;
    // Run time left after the delay, in seconds.
    float mDuration = 0.0f;
    // Called in order on the update in which the duration is used up.
    std::vector<Action> mFinishFunctions;
    // Kept in archives; nothing else reads it.
    std::string mTag;
    // Time left before the command starts, in seconds.
    float mDelay = 0.0f;
    // Cleared to cancel: the manager then drops the command without calling anything.
    bool mActive = true;
    // Whether the command's state goes into an archive.
    bool mSaved = true;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// A command that lets a number of updates pass before it runs as a plain command.
class TCommandUpdateCounter : public TCommand {
public:
    TCommandUpdateCounter() = default;

    void Update(float dt) override;
    bool IsFinished() const override;

    // Updates still to skip; -1 once the command has started.
    int32_t mCounter = 0;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// A command whose time runs only during run periods, with pauses between them.
class TCommandWithStops : public TCommand {
public:
    TCommandWithStops() = default;

    void Update(float dt) override;

    float mRunPeriod = 0.0f;
    float mRunTimeLeft = 0.0f;
    float mPausePeriod = 0.0f;
    float mPauseTimeLeft = 0.0f;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::TCommand, "TCommand")
MIVO_EXPORT_KEY(Mivo::TCommandUpdateCounter, "TCommandUpdateCounter")
MIVO_EXPORT_KEY(Mivo::TCommandWithStops, "TCommandWithStops")
