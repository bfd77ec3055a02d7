// TCommand and its variants: time stepping and saved forms.
#include "scene/Command.h"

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
        dt = -mDelay;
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
    const float excess = -mPauseTimeLeft;
    mRunTimeLeft = mRunPeriod;
    mPauseTimeLeft = mPausePeriod;
    TCommand::Update(excess);
}

} // namespace Mivo
