// libFuzzer target: sounds in WAVE and AU files, loaded into their buffers.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzWav(data, size);
}
