// UTF-8 conversions for the platform boundary.
#include "platform/Utf8Text.h"

#include <cstdint>

namespace Mivo::Platform {

namespace {

// Converts between UTF-8 bytes and wide strings, one character at a time. DecodeUtf8Char is the
// single decoder, stepped through a text by both the conversion and the validity check. Encoding
// ends here, where surrogates and values above 0x10FFFF turn into 0xFFFD, so the output is always
// valid UTF-8. The Narrow functions check the whole text first, so one bad byte makes every byte
// of it count as a character of its own.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// The caller keeps i below s.size(). After false, c may hold a half-built value and must not be
// used.
bool DecodeUtf8Char(const std::string& s, size_t& i, uint32_t& c)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int extra;
    uint32_t min;
    if (b < 0x80) {
        c = b;
        ++i;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1; c = b & 0x1F; min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2; c = b & 0x0F; min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3; c = b & 0x07; min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // i + extra is the index of the last byte needed: a three-byte lead at index 4 needs a size of
    // at least 7.
    if (i + extra >= s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets the byte that broke the sequence start a
            // character itself.
            ++i;
            return false;
        }
        c = (c << 6) | (n & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += extra + 1;
    return true;
}

std::string WideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        // A pair of UTF-16 units that reached a wide string is still one character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const uint32_t low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        uint32_t c = 0;
        if (DecodeUtf8Char(text, i, c))
            out += static_cast<wchar_t>(c);
        else
            out += static_cast<wchar_t>(0xFFFD);
    }
    return out;
}

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        uint32_t c = 0;
        if (!DecodeUtf8Char(text, i, c))
            return false;
    }
    return true;
}

std::wstring NarrowToWide(const std::string& text)
{
    if (IsValidUtf8(text))
        return Utf8ToWide(text);
    std::wstring out;
    out.reserve(text.size());
    for (char ch : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return out;
}

std::string NarrowToUtf8(const std::string& text)
{
    if (IsValidUtf8(text))
        return text;
    // A lone byte E9 becomes U+00E9 and leaves as C3 A9.
    return WideToUtf8(NarrowToWide(text));
}

} // namespace Mivo::Platform
