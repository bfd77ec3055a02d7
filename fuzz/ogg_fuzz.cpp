// libFuzzer target: Ogg Vorbis songs streamed and mixed by the music player, and loaded as sounds. Its mutator
// reseals the changed pages: a page whose checksum fails is skipped whole, so plain byte changes would never
// reach the stream's headers (its rate, its channels) or its packets.
#include "fuzz/FuzzEntries.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int /*seed*/)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    Mivo::ResealOggPages(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Mivo::FuzzOgg(data, size);
}
