// TLabirynth and the shared integer clamp.
#include "game/minigames/Labirynth.h"

namespace Mivo {

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

TLabirynth::~TLabirynth() = default;

} // namespace Mivo
