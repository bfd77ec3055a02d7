// libFuzzer target: player profiles.
#include "fuzz/FuzzEntries.h"

#include <cstdlib>

// With QM_FUZZ_WRITE_SEEDS set, writes the seeds the game's own writer makes into that folder and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("QM_FUZZ_WRITE_SEEDS"))
        std::exit(Mivo::WriteProfileSeeds(folder) ? 0 : 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzProfile(data, size);
}
