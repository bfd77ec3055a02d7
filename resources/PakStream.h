// ipakstream: a read-only stream buffer serving one whole file of the file layer
// from memory, for readers written against standard input streams.
#pragma once

#include <memory>
#include <streambuf>
#include <string>

namespace Mivo {

struct PakFile;

class ipakstream : public std::streambuf {
public:
    // Reads the whole of an open file (not closed here); null leaves the buffer empty.
    explicit ipakstream(PakFile* file = nullptr);
    ~ipakstream() override;
    ipakstream(const ipakstream&) = delete;
    ipakstream& operator=(const ipakstream&) = delete;

    // Drops any previous buffer, opens the name with PakFileOpenW "rb", reads it whole
    // and closes it; true when a buffer exists.
    bool Open(const std::wstring& name);
    bool HasBuffer() const { return mBuffer != nullptr; }
    size_t GetSize() const { return mSize; }

private:
    void ReadWhole(PakFile* file);

    std::unique_ptr<char[]> mBuffer;
    size_t mSize = 0;
};

} // namespace Mivo
