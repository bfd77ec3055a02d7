// The system's millisecond clock and sleeping.
#pragma once

#include <cstdint>

namespace Mivo::Platform {

// Milliseconds of the monotonic clock (since boot), cut to 32 bits: wraps after 2^32 ms.
uint32_t SystemTimeMs();

// Sleeps the calling thread; 0 yields, negative values do nothing.
void SleepMilliseconds(int ms);

} // namespace Mivo::Platform
