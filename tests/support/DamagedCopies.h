// Damaged copies of a small valid file for the corruption tests of the readers: every shorter
// prefix, and a fixed set of single-byte changes at every position (or at a fixed sample of them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Mivo {
namespace test {

// Bytes that matter to text and binary readers alike: zero, all bits, the sign bit, markup and
// list punctuation, digits that make numbers huge or negative, a line break.
inline const std::string& DamageBytes()
{
    static const std::string bytes("\x00\xFF\x80\x7F"
                                   "9-\"'<>/=(),; \n",
                                   18);
    return bytes;
}

// Calls visit(bytes, what) for every prefix shorter than original (every `truncationStep`-th
// length), then at every `positionStep`-th position for each damage byte that differs from the
// original byte, and for the original byte with its lowest bit flipped.
template <class Visit>
void ForEachDamagedCopy(const std::string& original, Visit visit, size_t positionStep = 1, size_t truncationStep = 1)
{
    for (size_t length = 0; length < original.size(); length += truncationStep)
        visit(original.substr(0, length), "cut to " + std::to_string(length));
    for (size_t at = 0; at < original.size(); at += positionStep) {
        std::string changes = DamageBytes();
        changes += static_cast<char>(original[at] ^ 1);
        for (char c : changes) {
            if (c == original[at])
                continue;
            std::string copy = original;
            copy[at] = c;
            visit(copy, "byte " + std::to_string(at) + " = " + std::to_string(static_cast<uint8_t>(c)));
        }
    }
}

} // namespace test
} // namespace Mivo
