// libFuzzer target: the trap game's levels.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzTrapLevel(data, size);
}
