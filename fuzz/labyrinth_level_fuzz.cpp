// libFuzzer target: the labyrinth's levels.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzLabyrinthLevel(data, size);
}
