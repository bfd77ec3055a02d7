// A binary archive's bytes held in memory, read with the checks the archive library leaves out: lengths
// beyond the data and boolean bytes other than 0 or 1 end the read before anything is reserved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

namespace Mivo {

// The library reads a string's or container's length and reserves that much before it reads the contents,
// and takes a bool from whatever byte it finds. In the archives the game reads, every 8-byte value is such a
// length and every single byte a bool, apart from the contents that directly follow a length (a string's
// characters, a fixed array's numbers): so an 8-byte value larger than the bytes left, or a single byte other
// than 0 or 1, stops the read with an archive error. A std::vector of plain numbers has an item version between
// its count and its numbers, which are read as one block: two ints would be taken for a length, so such lists
// are saved element by element.
class cArchiveBytes : public std::streambuf {
public:
    // The bytes stay owned by the caller and must outlive the buffer.
    explicit cArchiveBytes(const std::string& bytes);

    // From here on single bytes are booleans; the archive's own header has bytes of other values.
    void CheckBooleans() { mCheckBooleans = true; }
    // The bytes read so far.
    size_t Offset() const { return static_cast<size_t>(gptr() - eback()); }

protected:
    std::streamsize xsgetn(char* s, std::streamsize n) override;

private:
    bool mCheckBooleans = false;
    // The length read last, whose contents may follow at once; -1 when the last read was no length.
    std::streamsize mLength = -1;
};

// Damage met while objects are read that must not stop the read at once: an exception thrown there would
// have the archive free an object that other pointers read already share. The reader drops the bad part and
// reports it; whoever started the load fails it once the archive is done.
void ReportDamagedData(const char* what);
// The first report since the last call, or empty.
std::string TakeDamagedData();

} // namespace Mivo
