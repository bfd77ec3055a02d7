// The decoded picture, byte sources over memory and the file layer, and the choice of reader
// by extension.
#include "graphics/ImageDecoders.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "base/PakInterface.h"
#include "graphics/DecodedPictureMemo.h"

namespace Mivo {
namespace ImageLib {

namespace {

// Reads an open file-layer handle; closes it when done.
class PakReader : public Reader {
public:
    // Takes over the handle. Copying is deleted below because two readers on one handle would
    // close it twice.
    explicit PakReader(PakFile* file) : mFile(file) {}
    ~PakReader() override { PakFileClose(mFile); }
    PakReader(const PakReader&) = delete;
    PakReader& operator=(const PakReader&) = delete;

    size_t Read(void* buffer, size_t bytes) override { return PakFileRead(buffer, 1, bytes, mFile); }

private:
    PakFile* mFile;
};

using Decoder = std::unique_ptr<Image> (*)(Reader&);

// kind names the reader for the memo.
std::unique_ptr<Image> DecodeFile(const std::string& fileName, const char* kind, Decoder decode)
{
    PakFile* file = PakFileOpen(fileName, "rb");
    if (file == nullptr)
        return nullptr;
    if (!DecodedPictureMemo::IsOn()) {
        // The reader closes the file when this scope ends, whether decode gave a picture or null.
        PakReader reader(file);
        return decode(reader);
    }
    // The memo knows a picture by its bytes, so they are read whole first.
    std::vector<uint8_t> bytes;
    {
        // The inner scope closes the file before the lookup and the decode, which need only the
        // bytes.
        PakReader reader(file);
        uint8_t chunk[64 * 1024];
        for (size_t n; (n = reader.Read(chunk, sizeof chunk)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::unique_ptr<Image> kept = DecodedPictureMemo::Find(kind, bytes))
        return kept;
    MemoryReader reader(bytes.data(), bytes.size());
    std::unique_ptr<Image> image = decode(reader);
    // Only a successful decode is kept, so a broken file is decoded again each time it is asked
    // for.
    if (image)
        DecodedPictureMemo::Keep(kind, bytes, *image);
    return image;
}

std::string ToLower(std::string s)
{
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

Image::Image(int w, int h, bool zeroed) : mWidth(w), mHeight(h)
{
    // Each side is widened before the multiplication, so the product is not formed in int. Neither
    // side may be negative.
    const size_t count = size_t(w) * size_t(h);
    mBits.reset(zeroed ? new uint32_t[count]() : new uint32_t[count]);
}

size_t MemoryReader::Read(void* buffer, size_t bytes)
{
    // mPos never passes mSize, so the subtraction cannot wrap. With 10 bytes and mPos at 8, a
    // request for 4 copies 2 and the next one returns 0.
    const size_t n = std::min(bytes, mSize - mPos);
    // An empty source may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (n > 0)
        std::memcpy(buffer, mData + mPos, n);
    mPos += n;
    return n;
}

std::unique_ptr<Image> GetTGAImage(const std::string& fileName)
{
    return DecodeFile(fileName, "tga", &DecodeTGA);
}

std::unique_ptr<Image> GetJPEGImage(const std::string& fileName)
{
    return DecodeFile(fileName, "jpg", &DecodeJPEG);
}

std::unique_ptr<Image> GetPNGImage(const std::string& fileName)
{
    return DecodeFile(fileName, "png", &DecodePNG);
}

std::unique_ptr<Image> GetGIFImage(const std::string& fileName)
{
    return DecodeFile(fileName, "gif", &DecodeGIF);
}

std::unique_ptr<Image> GetImage(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t sep = path.find_last_of("/\\");
    std::string base = path;
    std::string ext;
    // A dot counts only after the last separator: "a.b/c" has no extension, while "a/b.PNG" splits
    // into "a/b" and ".png".
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
        base = path.substr(0, dot);
        ext = ToLower(path.substr(dot));
    }

    struct Format {
        const char* ext;
        std::unique_ptr<Image> (*read)(const std::string&);
    };
    // The order matters for a path without an extension: the first format that decodes wins.
    static const Format kFormats[] = {
        {".tga", &GetTGAImage},
        {".jpg", &GetJPEGImage},
        {".png", &GetPNGImage},
        {".gif", &GetGIFImage},
    };
    for (const Format& format : kFormats) {
        // An unknown extension skips every entry and so ends at the null below.
        if (!ext.empty() && ext != format.ext)
            continue;
        if (std::unique_ptr<Image> image = format.read(base + format.ext))
            return image;
    }
    return nullptr;
}

} // namespace ImageLib
} // namespace Mivo
