// libFuzzer target: scene files whose animations and timelines play inside the booted game.
#include "fuzz/FuzzEntries.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Mivo::BootFuzzGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzTimelinePlay(data, size);
}
