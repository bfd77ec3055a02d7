// SwapPacer: holds buffer swaps to the display's refresh rate while vertical sync is on, for drivers that
// accept a swap interval and then swap at once (software OpenGL, some compositors and remote desktops).
#pragma once

#include <chrono>
#include <functional>

namespace Mivo::Platform {

class SwapPacer {
public:
    using Duration = std::chrono::nanoseconds;
    // A monotonic clock, and a sleep of the calling thread; tests inject both.
    using Clock = std::function<Duration()>;
    using Sleep = std::function<void(Duration)>;

    // The refresh rate assumed when the display reports none.
    static constexpr int kDefaultRefreshRate = 60;

    // On the steady clock with real sleeps.
    SwapPacer();
    SwapPacer(Clock clock, Sleep sleep);

    // Empty functions put back the steady clock and real sleeps.
    void SetClock(Clock clock, Sleep sleep);

    // Refresh periods between swaps: 0 swaps at once and paces nothing.
    void SetInterval(int interval);
    int GetInterval() const { return mInterval; }

    // In Hz, as the display reports it; 0 or less is taken as kDefaultRefreshRate.
    void SetRefreshRate(int hz);
    Duration GetPeriod() const { return mPeriod; }

    // Runs swap, then sleeps for what is left of interval refresh periods since the previous swap returned.
    // A driver that waits for the retrace itself has used the period up, so nothing is added then.
    void Swap(const std::function<void()>& swap);

private:
    Clock mClock;
    Sleep mSleep;
    int mInterval = 0;
    Duration mPeriod;
    Duration mLastReturn{0};
    bool mHaveLastReturn = false;
};

} // namespace Mivo::Platform
