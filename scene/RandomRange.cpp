// RandomRange: the linear congruential generator and its seeding.
#include "scene/RandomRange.h"

#include "base/Utils.h"

#include <cstdint>

namespace Mivo {

namespace {

// Main thread only; not saved.
uint32_t sRandomState = 0;
bool sSeeded = false;

} // namespace

float RandomRange(float min, float max)
{
    sRandomState = sRandomState * 214013u + 2531011u;
    const uint32_t r = sRandomState >> 16;
    // 1/65535 rounded to single precision, so r = 65535 reaches max; the sum is taken in double and
    // rounded once.
    const double scaled = static_cast<double>(r) * 1.5259021893143654e-05;
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * scaled);
}

void SeedRandom(unsigned seed)
{
    sRandomState = seed != 0 ? seed : Rand();
}

void SeedRandomOnce()
{
    if (sSeeded)
        return;
    sSeeded = true;
    SeedRandom(0);
}

void ResetRandomRange()
{
    sRandomState = 0;
    sSeeded = false;
}

} // namespace Mivo
