// DecodedPictureMemo: pictures decoded once in the process, handed out again as copies when the same file
// bytes come back. Off unless turned on; the test programs turn it on because they boot the game many times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Mivo {
namespace ImageLib {

class Image;
class Reader;

class DecodedPictureMemo {
public:
    // One of the picture readers; the same bytes read by another reader are another picture.
    using Decoder = std::unique_ptr<Image> (*)(Reader&);

    // Keeps decoded pixels up to maxBytes (the least recently used go first); 0 turns the memo off and frees it.
    static void SetBudget(size_t maxBytes);
    static bool IsOn();

    // A copy of what the decoder made of exactly these file bytes, or null when it is not kept.
    static std::unique_ptr<Image> Find(Decoder decoder, const std::vector<uint8_t>& fileBytes);
    // Keeps a copy of the picture the decoder made of these file bytes.
    static void Keep(Decoder decoder, const std::vector<uint8_t>& fileBytes, const Image& image);
};

} // namespace ImageLib
} // namespace Mivo
