// The monotonic millisecond clock, as a 32-bit wrapping counter like the multimedia timer.
#include "platform/Clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace Mivo::Platform {

uint32_t SystemTimeMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void SleepMilliseconds(int ms)
{
    if (ms < 0)
        return;
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace Mivo::Platform
