// Text helpers for the data readers and UTFReader, the character reader with
// byte-order-mark detection.
#include "base/TextUtils.h"

#include "base/Utils.h"
#include "platform/Utf8Text.h"

#include "base/PakInterface.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>

namespace Mivo {

// ---------------------------------------------------------------- conversions

bool StringToBool(const char* text, bool& out, bool defaultValue)
{
    // Only a full match counts, so "10" or " 1" ends at the default below. Null text goes there as
    // well.
    if (text != nullptr) {
        if (CompareNoCase(text, "true") == 0 || std::strcmp(text, "1") == 0) {
            out = true;
            return true;
        }
        if (CompareNoCase(text, "false") == 0 || std::strcmp(text, "0") == 0) {
            out = false;
            return true;
        }
    }
    // The false result is what tells a default taken for unreadable text from the same value read
    // out of the text.
    out = defaultValue;
    return false;
}

// Accepts only a lower-case "0x" at the very start, with no sign or space before it, and stops at
// the first character that is not a hex digit. On false, out is left untouched, and StringToInt
// goes on to its decimal reading.
bool HexStringToInt(const char* text, int& out)
{
    if (text == nullptr || text[0] != '0' || text[1] != 'x')
        return false;
    uint32_t value = 0;
    for (const char* p = text + 2;; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<unsigned>(*p - '0');
        else if (*p >= 'A' && *p <= 'F')
            digit = static_cast<unsigned>(*p - 'A' + 10);
        else if (*p >= 'a' && *p <= 'f')
            digit = static_cast<unsigned>(*p - 'a' + 10);
        else
            break;
        value = (value << 4) | digit; // a 32-bit value: longer texts keep the last eight digits
    }
    // The bits are kept and the sign follows from them: "0xFFFFFFFF" gives -1.
    out = static_cast<int>(value);
    return true;
}

bool StringToInt(const char* text, int& out, int defaultValue)
{
    if (text == nullptr) {
        out = defaultValue;
        return false;
    }
    // Hex has to be tried first: the base 10 parse below would stop at the "x" and read "0x1F" as
    // 0 instead of 31.
    if (HexStringToInt(text, out))
        return true;
    // strtoll sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long long value = std::strtoll(text, nullptr, 10);
    // long long is wider than int, so a text such as "3000000000" parses without ERANGE and must
    // be caught by the int limits.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        out = defaultValue;
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool StringToFloat(const char* text, float& out, float defaultValue)
{
    if (text == nullptr) {
        out = defaultValue;
        return false;
    }
    errno = 0;
    double value = std::strtod(text, nullptr);
    // The constant is the largest finite float; a finite double beyond it has no defined
    // conversion to float. Infinity and NaN are not finite, so they pass this test and reach the
    // cast.
    if (errno == ERANGE || (std::isfinite(value) && std::fabs(value) > 3.4028234663852886e38)) {
        out = defaultValue;
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// Returns a buffer the caller must not free. Four buffers per thread are used in turn, so a result
// holds through the next three calls on that thread and the fourth overwrites it. Text longer than
// 2047 characters is cut; a null format gives an empty string.
const char* FormatShortString(const char* format, ...)
{
    // Per thread, so the loader thread never overwrites the main thread's text.
    thread_local char buffers[4][2048];
    thread_local int next = 0;
    char* buffer = buffers[next];
    next = (next + 1) % 4;
    buffer[0] = 0;
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        if (std::vsnprintf(buffer, sizeof(buffers[0]), format, args) < 0)
            buffer[0] = 0;
        va_end(args);
    }
    return buffer;
}

// One pass from left to right, in which each pair is consumed whole. Because the double backslash
// is tested first, two backslashes followed by n become one backslash and the letter n, not a line
// break. Pairs of spaces halve: three spaces leave two, four leave two.
void UnescapeText(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        if (i + 1 < text.size()) {
            wchar_t d = text[i + 1];
            if (c == L'\\' && d == L'\\') {
                out += L'\\';
                i += 2;
                continue;
            }
            if (c == L'\\' && (d == L'n' || d == L'N')) {
                out += L'\n';
                i += 2;
                continue;
            }
            if (c == L' ' && d == L' ') {
                out += L' ';
                i += 2;
                continue;
            }
        }
        out += c;
        ++i;
    }
    text.swap(out);
}

namespace {

// Appends the non-empty pieces to out without clearing it. With "," as delimiter, "a,,b" gives "a"
// and "b", since the gap between the commas has no length. A delimiter at either end adds nothing
// for the same reason.
template <class Str>
void SplitInto(const Str& text, std::vector<Str>& out, const Str& delimiters)
{
    size_t start = 0;
    // start may equal the size, after a trailing delimiter or for empty text; that last round
    // finds an empty piece and moves start past the end, which stops the loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == Str::npos)
            end = text.size();
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& delimiters)
{
    SplitInto(text, out, delimiters);
}

void SplitString(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters)
{
    SplitInto(text, out, delimiters);
}

// Changes path in place and returns the same string. A path without "./" or ".\" comes back
// exactly as given, separators included; otherwise it is rebuilt with backslashes, and doubled,
// leading and trailing separators vanish because SplitString drops empty pieces.
std::string& ResolveRelativePath(std::string& path)
{
    if (path.find("./") == std::string::npos && path.find(".\\") == std::string::npos)
        return path;
    std::vector<std::string> pieces;
    SplitString(path, pieces, "\\/");
    std::vector<std::string> kept;
    for (const std::string& piece : pieces) {
        if (piece == ".")
            continue;
        // A ".." removes the folder before it, so "a/b/../c" becomes "a\c". With nothing left to
        // remove it is kept, so "../../a" keeps both steps up.
        if (piece == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            continue;
        }
        kept.push_back(piece);
    }
    std::string joined;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            joined += '\\';
        joined += kept[i];
    }
    path = joined;
    return path;
}

std::locale MakeLocale(const std::string& name)
{
    // The std::locale constructor throws for a name the system does not know; the classic "C"
    // locale then stands in, so callers get a usable locale either way.
    try {
        return std::locale(name.c_str());
    } catch (const std::exception&) {
        return std::locale::classic();
    }
}

// ---------------------------------------------------------------- UTF-8
// One implementation, shared with the platform boundary.

bool IsValidUTF8(const char* data, size_t length)
{
    // The length is passed on, so zero bytes inside the data are checked too instead of ending the
    // text.
    return Platform::IsValidUtf8(std::string(data, length));
}

std::wstring UTF8ToWString(const std::string& text)
{
    return Platform::Utf8ToWide(text);
}

std::string WStringToUTF8(const std::wstring& text)
{
    return Platform::WideToUtf8(text);
}

// ---------------------------------------------------------------- UTFReader

UTFReader::UTFReader() = default;

UTFReader::UTFReader(PakFile* file, int encoding)
{
    Attach(file, encoding);
}

UTFReader::~UTFReader() = default;

// Starts over on another file and drops any loaded buffer. The reader only borrows the file:
// neither Release nor LoadWholeFile closes it, so it must stay open while attached. The given
// encoding is a fallback that a byte-order mark overrides.
void UTFReader::Attach(PakFile* file, int encoding)
{
    mBuffer.reset();
    mSize = 0;
    mSwapBytes = false;
    mFile = file;
    mEncoding = encoding;
    mAtStart = true;
    if (mFile != nullptr) {
        // A byte-order mark counts only at the start of the file; when attached further in, the
        // same bytes are ordinary data.
        mAtStart = PakFileTell(mFile) == 0;
        DetectEncoding();
    }
    mPosition = 0;
}

void UTFReader::DetectEncoding()
{
    unsigned char head[3] = {0, 0, 0};
    size_t got = 0;
    if (mFile != nullptr) {
        long saved = PakFileTell(mFile);
        // The mark is looked for at offset 0 wherever the file stands, and the position is put
        // back, so detection consumes nothing and the mark is still there for the read functions
        // to skip.
        PakFileSeek(mFile, 0, 0);
        got = PakFileRead(head, 1, 3, mFile);
        PakFileSeek(mFile, saved, 0);
    } else if (mBuffer) {
        got = static_cast<size_t>(std::min(mSize, 3));
        std::memcpy(head, mBuffer.get(), got);
    }
    if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        mEncoding = kUTF8Bom;
    else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        mEncoding = kUTF16BigEndian;
    else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        mEncoding = kUTF16;
}

// Moves the reader from the file to memory. True means the buffer holds the whole file, or that
// one was loaded before; false means no file, a size out of range or a short read, after which the
// bytes that did arrive can still be read.
bool UTFReader::LoadWholeFile()
{
    bool complete = mBuffer != nullptr;
    if (mFile != nullptr && !mBuffer) {
        complete = false;
        PakFileSeek(mFile, 0, 2);
        long size = PakFileTell(mFile);
        PakFileSeek(mFile, 0, 0);
        // Positions and sizes are 32-bit here, and one more byte is allocated for the terminator.
        if (size >= 0 && size < INT_MAX) {
            mBuffer.reset(new unsigned char[static_cast<size_t>(size) + 1]);
            size_t got = size > 0 ? PakFileRead(mBuffer.get(), 1, static_cast<size_t>(size), mFile) : 0;
            // Only the bytes really read count; the terminator helps parsers that scan.
            mSize = static_cast<int32_t>(got);
            mBuffer[got] = 0;
            complete = got == static_cast<size_t>(size);
        }
    }
    if (mFile != nullptr) {
        // The file is rewound and let go without closing it. Reading continues from byte 0 of the
        // buffer, even if the file had been partly read.
        PakFileSeek(mFile, 0, 0);
        mPosition = 0;
        mFile = nullptr;
    }
    return complete;
}

void UTFReader::Release()
{
    mBuffer.reset();
    mSize = 0;
    mPosition = 0;
    mFile = nullptr;
    mSwapBytes = false;
}

// Overwrites one loaded byte in place and does not move the read position. Without a buffer, or
// with pos outside the loaded bytes, nothing changes; pos is returned in each case.
int UTFReader::PutBackChar(int pos, unsigned char byte)
{
    if (mBuffer && pos >= 0 && pos < mSize)
        mBuffer[pos] = byte;
    return pos;
}

// Returns bytes, not elements. The two sources differ at the end of the data: with 10 bytes left,
// a request for three 4-byte elements copies all 10 from the buffer, while an archive entry counts
// whole elements only and reports 8.
int UTFReader::ReadBytes(void* destination, int elementSize, int count)
{
    if (elementSize <= 0 || count <= 0)
        return 0;
    if (mBuffer) {
        long long wanted = static_cast<long long>(elementSize) * count;
        long long available = mSize - mPosition;
        int n = static_cast<int>(std::max(0LL, std::min(wanted, available)));
        std::memcpy(destination, mBuffer.get() + mPosition, static_cast<size_t>(n));
        mPosition += n;
        return n;
    }
    if (mFile != nullptr)
        return static_cast<int>(PakFileRead(destination, static_cast<size_t>(elementSize), static_cast<size_t>(count), mFile)) * elementSize;
    return 0;
}

// In the buffer, origin 2 counts back from the end as it does for archive entries: offset 10 in
// 100 bytes goes to 90. The target is clamped to 0..mSize, which keeps ReadBytes and GetRawByte
// within the buffer.
int UTFReader::Seek(int offset, int origin)
{
    if (mBuffer) {
        long long target = mPosition;
        if (origin == 0)
            target = offset;
        else if (origin == 1)
            target = static_cast<long long>(mPosition) + offset;
        else if (origin == 2)
            target = static_cast<long long>(mSize) - offset;
        mPosition = static_cast<int32_t>(std::clamp<long long>(target, 0, mSize));
        return 0;
    }
    if (mFile != nullptr)
        return PakFileSeek(mFile, offset, origin);
    return -1;
}

// The single source of bytes for the decoders below, from the buffer if there is one, else from
// the file. It knows nothing of byte-order marks.
bool UTFReader::GetRawByte(unsigned char& out)
{
    if (mBuffer) {
        if (mPosition >= mSize)
            return false;
        out = mBuffer[mPosition++];
        return true;
    }
    return mFile != nullptr && PakFileRead(&out, 1, 1, mFile) == 1;
}

// count must not exceed the bytes just consumed. It undoes lookahead in SkipBOM and the UTF-16
// reader.
void UTFReader::UnreadBytes(int count)
{
    if (count <= 0)
        return;
    if (mBuffer)
        mPosition = std::max(0, mPosition - count);
    else if (mFile != nullptr)
        PakFileSeek(mFile, -count, 1);
}

void UTFReader::SkipBOM()
{
    unsigned char b[3];
    int n = 0;
    while (n < 3 && GetRawByte(b[n]))
        ++n;
    if (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return;
    // A UTF-16 mark is two bytes long, so the third byte read is already data and goes back.
    if (n == 3 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE))) {
        UnreadBytes(1);
        return;
    }
    UnreadBytes(n);
}

// Every byte-wise read calls this first, so the mark is skipped once, before the first byte. The
// UTF-8 and UTF-16 character readers do not use it; they drop the mark themselves after decoding
// it.
void UTFReader::StartRawRead()
{
    if (mAtStart) {
        SkipBOM();
        mAtStart = false;
    }
}

bool UTFReader::ReadByte(unsigned char& out)
{
    StartRawRead();
    return GetRawByte(out);
}

// The byte found is consumed, so the next read starts after it. If it never comes, the data is
// read to its end.
bool UTFReader::SkipToByte(unsigned char byte)
{
    StartRawRead();
    unsigned char c;
    while (GetRawByte(c)) {
        if (c == byte)
            return true;
    }
    return false;
}

bool UTFReader::SkipToAnyByte(const char* set, unsigned char& out)
{
    StartRawRead();
    unsigned char c;
    while (GetRawByte(c)) {
        // strchr also finds the terminator of the set, so without the zero test a zero byte would
        // match every set.
        if (c != 0 && std::strchr(set, c) != nullptr) {
            out = c;
            return true;
        }
    }
    return false;
}

// The first byte outside the set is consumed and handed back in out, so the caller must take it
// from there. A zero byte is never in the set and ends the skip.
bool UTFReader::SkipWhileAnyByte(const char* set, unsigned char& out)
{
    StartRawRead();
    unsigned char c;
    while (GetRawByte(c)) {
        if (c == 0 || std::strchr(set, c) == nullptr) {
            out = c;
            return true;
        }
    }
    return false;
}

bool UTFReader::SkipPastBytes(const char* text)
{
    StartRawRead();
    size_t length = std::strlen(text);
    if (length == 0)
        return true;
    size_t matched = 0;
    unsigned char c;
    while (GetRawByte(c)) {
        if (c == static_cast<unsigned char>(text[matched])) {
            if (++matched == length)
                return true;
        } else {
            matched = 0;
        }
    }
    return false;
}

// Combines the low byte first, so bytes 41 00 give 0x0041; swapping for the other order is left to
// ReadUTF16Char. A single byte left at the end is put back and reported as no unit.
bool UTFReader::ReadUTF16Unit(unsigned& unit)
{
    unsigned char lo, hi;
    if (!GetRawByte(lo))
        return false;
    if (!GetRawByte(hi)) {
        UnreadBytes(1);
        return false;
    }
    unit = lo | (static_cast<unsigned>(hi) << 8);
    return true;
}

bool UTFReader::ReadUTF16Char(wchar_t& out)
{
    for (;;) {
        unsigned unit;
        if (!ReadUTF16Unit(unit))
            return false;
        // Units are read low byte first, so the mark FF FE arrives as 0xFEFF and needs no swap,
        // while FE FF arrives as 0xFFFE and turns swapping on for the units that follow.
        if (mAtStart && (unit == 0xFEFF || unit == 0xFFFE)) {
            mSwapBytes = unit == 0xFFFE;
            mAtStart = false;
            continue;
        }
        if (mSwapBytes)
            unit = ((unit & 0xFF) << 8) | (unit >> 8);
        // A surrogate pair is one character: wide characters hold every code point whole. A lone
        // half stays as it is.
        unsigned low;
        // For example, 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // If the second unit is no low half, its two bytes go back and are read as the next
        // character.
        if (unit >= 0xD800 && unit <= 0xDBFF && ReadUTF16Unit(low)) {
            if (mSwapBytes)
                low = ((low & 0xFF) << 8) | (low >> 8);
            if (low >= 0xDC00 && low <= 0xDFFF)
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            else
                UnreadBytes(2);
        }
        out = static_cast<wchar_t>(unit);
        return true;
    }
}

// False with invalid untouched means the data ended between characters; false with invalid set
// means a malformed or cut-off sequence, whose bytes read so far stay consumed. For example, E2 82
// AC starts with 0x2, grows to 0x82 and ends as 0x20AC.
bool UTFReader::ReadUTF8Char(wchar_t& out, bool& invalid)
{
    for (;;) {
        unsigned char b;
        if (!GetRawByte(b))
            return false;
        uint32_t value;
        if (b < 0x80) {
            value = b;
        } else {
            int extra;
            // The smallest value that needs this many bytes. It rejects overlong forms: C0 80
            // decodes to 0, below 0x80.
            uint32_t minimum;
            if ((b & 0xE0) == 0xC0) {
                extra = 1;
                minimum = 0x80;
                value = b & 0x1F;
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2;
                minimum = 0x800;
                value = b & 0x0F;
            } else if ((b & 0xF8) == 0xF0) {
                extra = 3;
                minimum = 0x10000;
                value = b & 0x07;
            } else if ((b & 0xFC) == 0xF8) {
                extra = 4;
                minimum = 0x200000;
                value = b & 0x03;
            } else {
                invalid = true;
                return false;
            }
            for (int k = 0; k < extra; ++k) {
                unsigned char c;
                if (!GetRawByte(c) || (c & 0xC0) != 0x80) {
                    invalid = true;
                    return false;
                }
                value = (value << 6) | (c & 0x3F);
            }
            // Wide characters hold the whole value, so one beyond Unicode cannot be kept.
            if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF ||
                value > 0x10FFFF) {
                invalid = true;
                return false;
            }
        }
        // Only a mark before the first character is dropped; later the same value is returned as a
        // character.
        if (value == 0xFEFF && mAtStart) {
            mAtStart = false;
            continue;
        }
        out = static_cast<wchar_t>(value);
        return true;
    }
}

bool UTFReader::ReadChar(wchar_t& out, bool& invalid)
{
    invalid = false;
    bool ok;
    // Relies on the numeric order of the encoding constants: values outside kUTF8..kUTF16BigEndian
    // are refused, and what is neither kBytes nor at least kUTF16 is read as UTF-8.
    if (mEncoding > kUTF16BigEndian || mEncoding < kUTF8) {
        return false;
    } else if (mEncoding == kBytes) {
        unsigned char b;
        ok = ReadByte(b);
        // A byte from 0x80 up gets 0xFF above it, so 0xE9 becomes 0xFFE9; comparisons and sets
        // must use that value.
        if (ok)
            out = static_cast<wchar_t>(b < 0x80 ? b : (0xFF00u | b));
    } else if (mEncoding >= kUTF16) {
        ok = ReadUTF16Char(out);
    } else {
        ok = ReadUTF8Char(out, invalid);
    }
    // After the first character, 0xFEFF is no longer taken for a mark.
    if (ok)
        mAtStart = false;
    return ok;
}

// Drops the invalid flag, so the skip and read functions below return false alike for the end of
// the data and for malformed UTF-8.
bool UTFReader::ReadChar(wchar_t& out)
{
    bool invalid;
    return ReadChar(out, invalid);
}

bool UTFReader::SkipToChar(wchar_t ch)
{
    wchar_t c;
    while (ReadChar(c)) {
        if (c == ch)
            return true;
    }
    return false;
}

namespace {
// wcschr would match a zero character with the terminator of the set. A null set contains nothing,
// so SkipToAnyChar then runs to the end and SkipWhileAnyChar stops at the first character.
bool InSet(const wchar_t* set, wchar_t c)
{
    return c != 0 && set != nullptr && std::wcschr(set, c) != nullptr;
}
} // namespace

bool UTFReader::SkipToAnyChar(const wchar_t* set, wchar_t& out)
{
    wchar_t c;
    while (ReadChar(c)) {
        if (InSet(set, c)) {
            out = c;
            return true;
        }
    }
    return false;
}

bool UTFReader::SkipWhileAnyChar(const wchar_t* set, wchar_t& out)
{
    wchar_t c;
    while (ReadChar(c)) {
        if (!InSet(set, c)) {
            out = c;
            return true;
        }
    }
    return false;
}

// Appends to text without clearing it. The delimiter is consumed and goes to out, not into text.
// On false, text still holds what was read, which is how a last piece without a delimiter arrives,
// and out is unchanged.
bool UTFReader::ReadUntilAnyChar(std::wstring& text, wchar_t& out, const wchar_t* set)
{
    wchar_t c;
    while (ReadChar(c)) {
        if (InSet(set, c)) {
            out = c;
            return true;
        }
        text += c;
    }
    return false;
}

// Compares decoded characters, so the text matches whatever the file's encoding; an empty text
// succeeds without reading. On success the next read starts right after the match.
bool UTFReader::SkipPastString(const wchar_t* text)
{
    size_t length = std::wcslen(text);
    if (length == 0)
        return true;
    size_t matched = 0;
    wchar_t c;
    while (ReadChar(c)) {
        if (c == text[matched]) {
            if (++matched == length)
                return true;
        } else {
            matched = 0;
        }
    }
    return false;
}

} // namespace Mivo
