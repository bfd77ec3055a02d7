// libFuzzer target: scene, library and timeline files.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzSceneFile(data, size);
}
