// libFuzzer target: playlists.
#include "fuzz/FuzzEntries.h"

// Passes libFuzzer's bytes to the playlist reader's entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzPlaylists(data, size);
}
