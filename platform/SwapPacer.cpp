// Pacing of buffer swaps: the rest of the refresh period is slept after a swap that came back early.
#include "platform/SwapPacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace Mivo::Platform {

namespace {

SwapPacer::Duration SteadyNow()
{
    return std::chrono::duration_cast<SwapPacer::Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void RealSleep(SwapPacer::Duration d)
{
    std::this_thread::sleep_for(d);
}

} // namespace

SwapPacer::SwapPacer() : SwapPacer(Clock(), Sleep()) {}

SwapPacer::SwapPacer(Clock clock, Sleep sleep)
{
    SetClock(std::move(clock), std::move(sleep));
    SetRefreshRate(0);
}

void SwapPacer::SetClock(Clock clock, Sleep sleep)
{
    mClock = clock ? std::move(clock) : Clock(&SteadyNow);
    mSleep = sleep ? std::move(sleep) : Sleep(&RealSleep);
    // A time of the other clock means nothing here.
    mHaveLastReturn = false;
}

void SwapPacer::SetInterval(int interval)
{
    mInterval = std::max(interval, 0);
}

void SwapPacer::SetRefreshRate(int hz)
{
    const int rate = hz > 0 ? hz : kDefaultRefreshRate;
    mPeriod = Duration((std::chrono::nanoseconds(std::chrono::seconds(1)).count() + rate / 2) / rate);
}

void SwapPacer::Swap(const std::function<void()>& swap)
{
    swap();
    if (mInterval == 0) {
        mHaveLastReturn = false;
        return;
    }
    Duration now = mClock();
    const Duration target = mPeriod * mInterval;
    if (mHaveLastReturn) {
        // A clock that went back counts as no time gone; the wait never exceeds the target.
        const Duration elapsed = std::max(now - mLastReturn, Duration(0));
        if (elapsed < target) {
            mSleep(target - elapsed);
            now = mClock();
        }
    }
    mLastReturn = now;
    mHaveLastReturn = true;
}

} // namespace Mivo::Platform
