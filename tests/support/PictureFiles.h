// Small picture and texture files written by the tests into their scratch folders: a gradient TGA and a
// DXT5 ".dds" with its 128-byte header.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Mivo {

inline bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// An uncompressed, top-row-first 32-bit TGA whose pixel (x, y) is opaque with red x and green y (0xFF00yyxx
// read as ARGB: 0xFF, x, y, 0).
inline std::vector<uint8_t> GradientTga(int w, int h)
{
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(w), bytes[13] = uint8_t(w >> 8), bytes[14] = uint8_t(h), bytes[15] = uint8_t(h >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes.insert(bytes.end(), {0x00, uint8_t(y), uint8_t(x), 0xFF});
    return bytes;
}

// The ARGB value GradientTga gives (x, y).
inline uint32_t GradientPixel(int x, int y)
{
    return 0xFF000000u | uint32_t(uint8_t(x)) << 16 | uint32_t(uint8_t(y)) << 8;
}

// One DXT5 block of a single opaque colour (RGB565) and alpha.
inline std::vector<uint8_t> SolidDxt5Block(uint16_t rgb565, uint8_t alpha)
{
    return {alpha, alpha, 0, 0, 0, 0, 0, 0, uint8_t(rgb565), uint8_t(rgb565 >> 8), uint8_t(rgb565), uint8_t(rgb565 >> 8),
            0, 0, 0, 0};
}

// A ".dds" of w x h DXT5 pixels: a header the loaders skip, then the blocks row by row; block (bx, by) takes
// the colour colour(bx, by) (RGB565) and is opaque.
template <class Colour>
std::vector<uint8_t> Dxt5File(int w, int h, Colour colour)
{
    std::vector<uint8_t> bytes(128, 0xEE);
    for (int by = 0; by < (h + 3) / 4; ++by)
        for (int bx = 0; bx < (w + 3) / 4; ++bx) {
            const std::vector<uint8_t> block = SolidDxt5Block(colour(bx, by), 0xFF);
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
    return bytes;
}

} // namespace Mivo
