// UTF-8 at the OS and SDL boundary: conversions between wide texts (one element per
// character) and UTF-8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mivo::Platform {

// Encodes each element as one character (a UTF-16 surrogate pair as the one character it
// stands for); other invalid code points become U+FFFD.
std::string WideToUtf8(const std::wstring& text);

// Decodes UTF-8; malformed sequences become U+FFFD.
std::wstring Utf8ToWide(const std::string& text);

bool IsValidUtf8(const std::string& text);

// Decodes the character that starts at byte i and moves i past it. A malformed sequence (cut short,
// overlong, a surrogate, above U+10FFFF) answers false and moves i one byte on.
bool DecodeUtf8Char(const std::string& text, size_t& i, uint32_t& c);

// Narrow texts of unknown origin: UTF-8 when they are valid UTF-8, else each byte is a
// Latin-1 character (the low byte of a narrowed wide character).
std::wstring NarrowToWide(const std::string& text);
std::string NarrowToUtf8(const std::string& text);

} // namespace Mivo::Platform
