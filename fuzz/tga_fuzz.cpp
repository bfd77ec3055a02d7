// libFuzzer target: TGA pictures.
#include "fuzz/FuzzEntries.h"

// Writes its seeds when asked (QM_FUZZ_WRITE_SEEDS, QM_FUZZ_PICTURES) and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Mivo::WritePictureSeedsIfAsked("tga");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzTga(data, size);
}
