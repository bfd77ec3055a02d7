// libFuzzer target: the rotate game's rows and hint rows.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzRotateRows(data, size);
}
