// libFuzzer target: location saves, read by the location they name inside the booted game.
#include "fuzz/FuzzEntries.h"
#include "fuzz/FuzzGame.h"

#include <cstdio>
#include <cstdlib>

// With QM_FUZZ_WRITE_SEEDS set, writes a save of every location into that folder and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Mivo::BootFuzzGame();
    if (const char* folder = std::getenv("QM_FUZZ_WRITE_SEEDS")) {
        const int written = Mivo::WriteLocationSaveSeeds(folder);
        std::printf("%d location saves written\n", written);
        Mivo::EndFuzzGame(written > 0 ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzLocationSave(data, size);
}
