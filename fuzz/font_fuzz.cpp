// libFuzzer target: bitmap font descriptions.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzFont(data, size);
}
