// libFuzzer target: the minigames' scene files, each minigame built on one inside the booted game.
#include "fuzz/FuzzEntries.h"
#include "fuzz/FuzzGame.h"

#include <cstdlib>

// With QM_FUZZ_WRITE_SEEDS set, writes the game's own scene file of each minigame into that folder and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Mivo::BootFuzzGame();
    if (const char* folder = std::getenv("QM_FUZZ_WRITE_SEEDS"))
        Mivo::EndFuzzGame(Mivo::WriteMinigameSceneSeeds(folder) > 0 ? 0 : 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzMinigameScene(data, size);
}
