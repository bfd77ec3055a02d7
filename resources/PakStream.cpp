// The whole-file stream buffer over the file layer.
#include "resources/PakStream.h"

#include "base/PakInterface.h"

namespace Mivo {

// Copies a whole file into memory and serves it as the stream's get area, which is never refilled.
ipakstream::ipakstream(PakFile* file)
{
    ReadWhole(file);
}

ipakstream::~ipakstream() = default;

bool ipakstream::Open(const std::wstring& name)
{
    // Cleared first, so a failed open leaves no pointers into the freed buffer.
    mBuffer.reset();
    mSize = 0;
    setg(nullptr, nullptr, nullptr);
    PakFile* file = PakFileOpenW(name, L"rb");
    ReadWhole(file);
    if (file != nullptr)
        PakFileClose(file);
    return HasBuffer();
}

void ipakstream::ReadWhole(PakFile* file)
{
    if (file == nullptr)
        return;
    PakFileSeek(file, 0, 2);
    long size = PakFileTell(file);
    PakFileSeek(file, 0, 0);
    if (size < 0)
        size = 0;
    mBuffer = std::make_unique<char[]>(size_t(size) + 1);
    // The read's result, not the measured size, sets where the get area ends.
    mSize = size > 0 ? PakFileRead(mBuffer.get(), 1, size_t(size), file) : 0;
    setg(mBuffer.get(), mBuffer.get(), mBuffer.get() + mSize);
}

} // namespace Mivo
