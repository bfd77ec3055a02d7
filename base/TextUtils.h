// Text helpers for the data readers: value conversions, short formatting, unescaping,
// path tidying, UTF-8 conversions, and UTFReader, the character reader under the XML
// and font parsers.
#pragma once

#include <cstdint>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {

struct PakFile;

// ---------------------------------------------------------------- conversions
// Each answers whether the text was understood; when not, out holds the default.

bool StringToBool(const char* text, bool& out, bool defaultValue);
bool HexStringToInt(const char* text, int& out); // "0x..." only; out untouched otherwise
bool StringToInt(const char* text, int& out, int defaultValue);
bool StringToFloat(const char* text, float& out, float defaultValue);

inline bool StringToBool(const std::string& text, bool& out, bool defaultValue) { return StringToBool(text.c_str(), out, defaultValue); }
inline bool StringToInt(const std::string& text, int& out, int defaultValue) { return StringToInt(text.c_str(), out, defaultValue); }
inline bool StringToFloat(const std::string& text, float& out, float defaultValue) { return StringToFloat(text.c_str(), out, defaultValue); }

// printf-style into a ring of four per-thread buffers, cut to 2047 characters. The
// text stays valid until the fourth later call on the same thread.
const char* FormatShortString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "\\\\" -> "\\", "\\n"/"\\N" -> line feed, two spaces -> one; pairs do not overlap.
void UnescapeText(std::wstring& text);

// Appends the non-empty pieces between any of the delimiter characters.
void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& delimiters);
void SplitString(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters);

// A locale object of that name, for one check of letters; the classic locale when the system has no
// such locale. The process locale stays as it is.
std::locale MakeLocale(const std::string& name);

// Resolves "." and ".." pieces of a path holding "./" or ".\\" and joins with "\\".
std::string& ResolveRelativePath(std::string& path);
inline std::string& SplitPath(std::string& path) { return ResolveRelativePath(path); }

// ---------------------------------------------------------------- UTF-8

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool IsValidUTF8(const char* data, size_t length);
inline bool IsValidUTF8(const std::string& text) { return IsValidUTF8(text.data(), text.size()); }

// One wide element per character; malformed bytes become U+FFFD.
std::wstring UTF8ToWString(const std::string& text);
// Characters that are not Unicode scalar values become U+FFFD.
std::string WStringToUTF8(const std::wstring& text);

// ---------------------------------------------------------------- UTFReader

// Reads characters from a file of the file layer, usually after loading it whole.
// Each character is one wchar_t, whole: a four-byte UTF-8 sequence or a UTF-16 surrogate pair
// gives one element.
class UTFReader {
public:
    enum Encoding : int {
        kUTF8 = 0,
        kBytes = 1,         // one byte per character, sign-extended
        kUTF8Bom = 2,
        kUTF16 = 3,         // little-endian unless a byte-order mark says otherwise
        kUTF16Alt = 4,
        kUTF16BigEndian = 5,
    };

    UTFReader();
    UTFReader(PakFile* file, int encoding);
    ~UTFReader();

    UTFReader(const UTFReader&) = delete;
    UTFReader& operator=(const UTFReader&) = delete;

    void Attach(PakFile* file, int encoding);
    void DetectEncoding();
    void SetEncoding(int encoding) { mEncoding = encoding; }
    int GetEncoding() const { return mEncoding; }

    // Reads the attached file into memory and detaches it. False when the file
    // could not be read whole; the buffer then holds what was read.
    bool LoadWholeFile();
    void Release();

    unsigned char* GetBuffer() { return mBuffer.get(); }
    const unsigned char* GetBuffer() const { return mBuffer.get(); }
    int GetSize() const { return mSize; }
    int GetPosition() const { return mPosition; }
    PakFile* GetFile() const { return mFile; }
    bool IsAtStart() const { return mAtStart; }

    int PutBackChar(int pos, unsigned char byte);
    int ReadBytes(void* destination, int elementSize, int count); // bytes copied
    int Seek(int offset, int origin);

    // Raw bytes, for callers that scan tags.
    bool ReadByte(unsigned char& out);
    bool SkipToByte(unsigned char byte);
    bool SkipToAnyByte(const char* set, unsigned char& out);
    bool SkipWhileAnyByte(const char* set, unsigned char& out);
    bool SkipPastBytes(const char* text);

    // Characters in the reader's encoding; false at the end or on an invalid sequence.
    bool ReadChar(wchar_t& out, bool& invalid);
    bool ReadChar(wchar_t& out);
    bool SkipToChar(wchar_t ch);
    bool SkipToAnyChar(const wchar_t* set, wchar_t& out);
    bool SkipWhileAnyChar(const wchar_t* set, wchar_t& out);
    bool ReadUntilAnyChar(std::wstring& text, wchar_t& out, const wchar_t* set);
    bool SkipPastString(const wchar_t* text);

private:
    bool GetRawByte(unsigned char& out);
    void UnreadBytes(int count);
    void SkipBOM();
    void StartRawRead();
    bool ReadUTF8Char(wchar_t& out, bool& invalid);
    bool ReadUTF16Char(wchar_t& out);
    bool ReadUTF16Unit(unsigned& unit);

    PakFile* mFile = nullptr;
    int32_t mSize = 0;
    std::unique_ptr<unsigned char[]> mBuffer;
    int32_t mPosition = 0;
    bool mAtStart = true;
    bool mSwapBytes = false;
    int32_t mEncoding = kUTF8;
};

} // namespace Mivo
