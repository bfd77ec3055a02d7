// DecodedPictureMemo: pictures decoded once, handed out again as copies when the same file bytes come back:
// kept in the process, or in a folder that processes run one after another or side by side share. Off unless
// turned on; the test programs turn it on because they boot the game thousands of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace ImageLib {

class Image;

class DecodedPictureMemo {
public:
    // Keeps decoded pixels up to maxBytes (the least recently used go first); 0 turns the memo off and frees it.
    static void SetBudget(size_t maxBytes);
    // Keeps decoded pixels as files in this folder as well (made when missing); empty turns that off. Files that
    // cannot be read back whole are decoded anew, and one that cannot be written is simply not kept.
    static void SetFolder(const std::string& folder);
    static bool IsOn();

    // A copy of what the reader of this kind of file ("png") made of exactly these file bytes, or null when it is
    // not kept. The same bytes read by another reader are another picture.
    static std::unique_ptr<Image> Find(const char* kind, const std::vector<uint8_t>& fileBytes);
    // Keeps a copy of the picture the reader of this kind made of these file bytes.
    static void Keep(const char* kind, const std::vector<uint8_t>& fileBytes, const Image& image);
};

} // namespace ImageLib
} // namespace Mivo
