// The TGA reader: uncompressed 32-bit pictures stored top row first with 8 alpha bits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace ImageLib {

namespace {

constexpr size_t kTgaHeaderBytes = 18;
// Descriptor: top-left origin (bit 5) and 8 alpha bits.
constexpr uint8_t kTopLeftWithAlpha = 0x28;

} // namespace

std::unique_ptr<Image> DecodeTGA(Reader& in)
{
    uint8_t header[kTgaHeaderBytes];
    if (in.Read(header, sizeof header) != sizeof header)
        return nullptr;
    // ID length, colour map and image type are not looked at: the pixels follow the header.
    const int width = header[12] | (header[13] << 8);
    const int height = header[14] | (header[15] << 8);
    const uint8_t depth = header[16];
    const uint8_t descriptor = header[17];
    if (depth != 32 || descriptor != kTopLeftWithAlpha)
        return nullptr;
    if (!IsSaneImageSize(width, height))
        return nullptr;

    // Read in slices so that a header claiming a huge picture over a tiny file costs nothing.
    const size_t total = size_t(width) * size_t(height) * 4;
    std::vector<uint8_t> data;
    constexpr size_t kSlice = size_t(1) << 20;
    while (data.size() < total) {
        const size_t want = std::min(kSlice, total - data.size());
        const size_t had = data.size();
        data.resize(had + want);
        const size_t got = in.Read(data.data() + had, want);
        // A file shorter than its pixels is broken; refuse it rather than invent the rest.
        if (got != want)
            return nullptr;
    }
    auto image = std::make_unique<Image>(width, height);
    // TGA stores blue, green, red, alpha: already our byte order.
    std::memcpy(image->mBits.get(), data.data(), total);
    return image;
}

} // namespace ImageLib
} // namespace Mivo
