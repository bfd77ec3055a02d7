// libFuzzer target: the hidden-matching game's level table.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzHiddenMatchingLevels(data, size);
}
