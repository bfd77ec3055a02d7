// libFuzzer target: MP3 songs, streamed and mixed by the music player.
#include "fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzMp3(data, size);
}
