// TCommand and its variants: time stepping and saved forms.
#include "scene/Command.h"

#include "bindings/FunctionInfo.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include <cmath>

namespace Mivo {

TCommand::TCommand() = default;

TCommand::TCommand(const Action& action, float duration, float delay, bool saved)
    : mAction(action), mDuration(duration), mDelay(delay), mSaved(saved) {}

TCommand::TCommand(const UpdateFunction& update, float duration, float delay, bool saved)
    : mUpdateFunction(update), mDuration(duration), mDelay(delay), mSaved(saved) {}

TCommand::~TCommand() = default;

void TCommand::Update(float dt) {
    if (mDelay > 0.0f) {
        mDelay = mDelay - dt;
        if (mDelay > 0.0f)
            return;
        // The time by which this update went past the delay.
        dt = 0.0f - mDelay;
    }
    mDuration = mDuration - dt;
    // The last step is what was left, so the steps add up to the duration.
    const float step = mDuration >= 0.0f ? dt : dt + mDuration;
    // The functions are called through copies: one that stops its own command empties the member it
    // is running from.
    if (mUpdateFunction) {
        const UpdateFunction update = mUpdateFunction;
        update(step);
    }
    if (mAction) {
        const Action action = mAction;
        action();
    }
    if (mDuration <= 0.0f) {
        // By index and through copies: a finish function may add another to this list.
        for (size_t i = 0; i < mFinishFunctions.size(); ++i) {
            const Action finish = mFinishFunctions[i];
            if (finish)
                finish();
        }
    }
}

bool TCommand::IsFinished() const { return (mDuration <= 0.0f && mDelay <= 0.0f) || !mActive; }

void TCommand::Stop() {
    mDuration = 0.0f;
    mAction = nullptr;
    mUpdateFunction = nullptr;
}

void TCommand::AddFinishFunction(const Action& function) { mFinishFunctions.push_back(function); }

void TCommandUpdateCounter::Update(float dt) {
    if (mCounter > 0) {
        --mCounter;
        return;
    }
    TCommand::Update(dt);
    mCounter = -1;
}

bool TCommandUpdateCounter::IsFinished() const { return TCommand::IsFinished() && mCounter < 0; }

void TCommandWithStops::Update(float dt) {
    if (mDelay > 0.0f) {
        TCommand::Update(dt);
        // The time past the delay comes out of the first run period.
        if (mDelay < 0.0f)
            mRunTimeLeft = mRunTimeLeft + mDelay;
        return;
    }
    if (mRunTimeLeft > 0.0f) {
        mRunTimeLeft = mRunTimeLeft - dt;
        if (mRunTimeLeft >= 0.0f) {
            TCommand::Update(dt);
        } else {
            // Only the part of dt inside the run period reaches the command; the rest is pause.
            mPauseTimeLeft = mPauseTimeLeft + mRunTimeLeft;
            TCommand::Update(dt + mRunTimeLeft);
        }
        return;
    }
    mPauseTimeLeft = mPauseTimeLeft - dt;
    if (mPauseTimeLeft > 0.0f)
        return;
    const float excess = 0.0f - mPauseTimeLeft;
    mRunTimeLeft = mRunPeriod;
    mPauseTimeLeft = mPausePeriod;
    TCommand::Update(excess);
}

// Saved forms. Commands go only into binary location saves, where bound functions can be written.

namespace {

// A damaged time that is not a number or infinite would keep its command from ever ending.
void RefuseEndlessTime(float seconds)
{
    if (!std::isfinite(seconds))
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                "a command time that is not a finite number");
}

} // namespace

template <class Archive>
void TCommand::save(Archive& ar, const unsigned int) const {
    ar << mSaved;
    if (!mSaved)
        return;
    nsFunctionInfo::SaveFunctionCopy(ar, mAction);
    nsFunctionInfo::SaveFunctionCopy(ar, mUpdateFunction);
    ar << mDuration;
    const int32_t count = static_cast<int32_t>(mFinishFunctions.size());
    ar << count;
    for (const Action& finish : mFinishFunctions)
        nsFunctionInfo::SaveFunctionCopy(ar, finish);
    ar << mDelay;
    ar << mActive;
    ar << mTag;
}

template <class Archive>
void TCommand::load(Archive& ar, const unsigned int) {
    ar >> mSaved;
    if (!mSaved) {
        // Nothing was written: the command comes back with no functions and no time, and is dropped.
        mAction = nullptr;
        mUpdateFunction = nullptr;
        mDuration = 0.0f;
        mDelay = 0.0f;
        mFinishFunctions.clear();
        return;
    }
    nsFunctionInfo::LoadFunction(ar, mAction);
    nsFunctionInfo::LoadFunction(ar, mUpdateFunction);
    ar >> mDuration;
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                "negative number of finish functions");
    // Read one by one, reserving nothing: the count comes from the file.
    mFinishFunctions.clear();
    for (int32_t i = 0; i < count; ++i) {
        Action finish;
        nsFunctionInfo::LoadFunction(ar, finish);
        // Functions saved as no function come back empty; the others keep their order.
        if (finish)
            mFinishFunctions.push_back(std::move(finish));
    }
    ar >> mDelay;
    ar >> mActive;
    ar >> mTag;
    RefuseEndlessTime(mDuration);
    RefuseEndlessTime(mDelay);
}

// The variants write their own fields only when the command part says it was saved.
template <class Archive>
void TCommandUpdateCounter::serialize(Archive& ar, const unsigned int) {
    ar& boost::serialization::base_object<TCommand>(*this);
    if (mSaved)
        ar& mCounter;
}

template <class Archive>
void TCommandWithStops::serialize(Archive& ar, const unsigned int) {
    ar& boost::serialization::base_object<TCommand>(*this);
    if (!mSaved)
        return;
    ar& mRunPeriod;
    ar& mRunTimeLeft;
    ar& mPausePeriod;
    ar& mPauseTimeLeft;
    if constexpr (Archive::is_loading::value) {
        for (float seconds : {mRunPeriod, mRunTimeLeft, mPausePeriod, mPauseTimeLeft})
            RefuseEndlessTime(seconds);
    }
}

template void TCommand::save(boost::archive::binary_oarchive&, const unsigned int) const;
template void TCommand::load(boost::archive::binary_iarchive&, const unsigned int);
template void TCommandUpdateCounter::serialize(boost::archive::binary_oarchive&, const unsigned int);
template void TCommandUpdateCounter::serialize(boost::archive::binary_iarchive&, const unsigned int);
template void TCommandWithStops::serialize(boost::archive::binary_oarchive&, const unsigned int);
template void TCommandWithStops::serialize(boost::archive::binary_iarchive&, const unsigned int);

} // namespace Mivo

MIVO_EXPORT_IMPLEMENT(Mivo::TCommand)
MIVO_EXPORT_IMPLEMENT(Mivo::TCommandUpdateCounter)
MIVO_EXPORT_IMPLEMENT(Mivo::TCommandWithStops)
