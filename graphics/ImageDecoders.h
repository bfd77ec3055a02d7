// Picture decoding: TGA and GIF readers of our own, PNG over libpng and JPEG over libjpeg,
// each reading through the pak file layer, and the choice of reader by extension.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Mivo {
namespace ImageLib {

// A decoded picture: mWidth * mHeight pixels 0xAARRGGBB (bytes blue, green, red, alpha), rows top
// to bottom.
class Image {
public:
    Image() = default;
    // Pixels all 0, or as the allocation left them for a reader that writes every one.
    Image(int w, int h, bool zeroed = true);
    virtual ~Image() = default;

    int mWidth = 0;
    int mHeight = 0;
    std::unique_ptr<uint32_t[]> mBits;
};

// A source of file bytes; the readers decode from one of these.
class Reader {
public:
    virtual ~Reader() = default;
    // Up to bytes bytes; fewer only at the end of the data.
    virtual size_t Read(void* buffer, size_t bytes) = 0;
};

// Bytes held in memory (not owned).
class MemoryReader : public Reader {
public:
    MemoryReader(const void* data, size_t size) : mData(static_cast<const uint8_t*>(data)), mSize(size) {}
    size_t Read(void* buffer, size_t bytes) override;

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

// Each returns the picture, or null for a file that is missing, refused or broken.
std::unique_ptr<Image> DecodeTGA(Reader& in);
std::unique_ptr<Image> DecodeGIF(Reader& in);
std::unique_ptr<Image> DecodeJPEG(Reader& in);
std::unique_ptr<Image> DecodePNG(Reader& in);

// The same readers on a named file, opened through the file layer.
std::unique_ptr<Image> GetTGAImage(const std::string& fileName);
std::unique_ptr<Image> GetJPEGImage(const std::string& fileName);
std::unique_ptr<Image> GetPNGImage(const std::string& fileName);
std::unique_ptr<Image> GetGIFImage(const std::string& fileName);

// Without an extension every reader is tried (TGA, JPEG, PNG, GIF) on the path plus its own
// extension; with one of ".tga", ".jpg", ".png", ".gif" (any case) only that reader, on the base
// plus the lower-case extension; any other extension gives null.
std::unique_ptr<Image> GetImage(const std::string& path);

} // namespace ImageLib
} // namespace Mivo
