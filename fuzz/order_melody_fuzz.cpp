// libFuzzer target: the order game's melodies.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzOrderMelody(data, size);
}
