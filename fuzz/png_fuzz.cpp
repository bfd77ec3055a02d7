// libFuzzer target: PNG pictures (truncated files, huge sizes).
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzPng(data, size);
}
