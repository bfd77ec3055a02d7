// libFuzzer target: the strings tables (workbooks of texts).
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzStrings(data, size);
}
