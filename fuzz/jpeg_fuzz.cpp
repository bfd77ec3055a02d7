// libFuzzer target: JPEG pictures (truncated files, huge sizes).
#include "fuzz/FuzzEntries.h"

#include <cstdlib>

// With QM_FUZZ_WRITE_SEEDS and QM_FUZZ_PICTURES set, writes the smallest PNG files below QM_FUZZ_PICTURES as
// jpg files into QM_FUZZ_WRITE_SEEDS and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("QM_FUZZ_WRITE_SEEDS");
    const char* pictures = std::getenv("QM_FUZZ_PICTURES");
    if (folder != nullptr && pictures != nullptr)
        std::exit(Mivo::WritePictureSeeds(pictures, folder, "jpg") > 0 ? 0 : 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzJpeg(data, size);
}
