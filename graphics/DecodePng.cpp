// The PNG reader over libpng: every colour type expanded to bytes blue, green, red, alpha;
// 16-bit channels reduced to 8 and interlaced files de-interlaced.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace ImageLib {

namespace {

void ReadThroughReader(png_structp png, png_bytep data, png_size_t length)
{
    Reader* in = static_cast<Reader*>(png_get_io_ptr(png));
    if (in->Read(data, length) != length)
        png_error(png, "Read Error");
}

// Everything that must survive a library error jump lives here, reached through a pointer.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<Image> image;
    std::vector<png_bytep> rows;
};

// Runs between setjmp and the end of the read; a library error leaves through png_error.
bool ReadPng(PngRead& r)
{
    png_read_info(r.png, r.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!IsSaneImageSize(width, height))
        return false;

    png_set_expand(r.png);
    png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(r.png);
    png_set_bgr(r.png);
    png_set_strip_16(r.png);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != size_t(width) * 4)
        return false;

    // Every row is read below, and a read that fails drops the picture.
    r.image = std::make_unique<Image>(int(width), int(height), false);
    r.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        r.rows[y] = reinterpret_cast<png_bytep>(r.image->mBits.get() + size_t(y) * width);
    // The whole picture at once: interlaced files need every pass over every row.
    png_read_image(r.png, r.rows.data());
    png_read_end(r.png, nullptr);
    return true;
}

} // namespace

std::unique_ptr<Image> DecodePNG(Reader& in)
{
    // On the heap so that nothing the error jump returns to was changed in a register.
    const std::unique_ptr<PngRead> r = std::make_unique<PngRead>();
    r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (r->png == nullptr)
        return nullptr;
    r->info = png_create_info_struct(r->png);
    if (r->info == nullptr) {
        png_destroy_read_struct(&r->png, nullptr, nullptr);
        return nullptr;
    }
    png_set_user_limits(r->png, kMaxImageSide, kMaxImageSide);
    png_set_read_fn(r->png, &in, &ReadThroughReader);

    if (setjmp(png_jmpbuf(r->png))) {
        png_destroy_read_struct(&r->png, &r->info, nullptr);
        return nullptr;
    }
    const bool ok = ReadPng(*r);
    png_destroy_read_struct(&r->png, &r->info, nullptr);
    if (!ok)
        return nullptr;
    return std::move(r->image);
}

} // namespace ImageLib
} // namespace Mivo
