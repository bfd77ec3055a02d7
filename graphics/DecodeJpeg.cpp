// The JPEG reader over libjpeg: grey or colour pictures, read through our own source manager so
// that files come from the pak layer; a truncated file still gives a picture of its full size.
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace ImageLib {

namespace {

constexpr size_t kInputBlock = 4096;

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// The library's own file source, over a Reader.
struct JpegSource {
    jpeg_source_mgr mgr;
    Reader* in;
    JOCTET buffer[kInputBlock];
    bool startOfFile;
};

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegSource*>(cinfo->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
    size_t n = src->in->Read(src->buffer, kInputBlock);
    if (n == 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A premature end: pretend the picture ends here.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->mgr.next_input_byte = src->buffer;
    src->mgr.bytes_in_buffer = n;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (count > long(src->bytes_in_buffer)) {
        count -= long(src->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr)
{
}

// State that must stay valid across the error jump.
struct JpegRead {
    jpeg_decompress_struct cinfo;
    JpegError error;
    JpegSource source;
    std::unique_ptr<Image> image;
    std::vector<JSAMPLE> line;
};

bool ReadJpeg(JpegRead& r)
{
    jpeg_decompress_struct& cinfo = r.cinfo;
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    const int components = cinfo.output_components;
    if (!IsSaneImageSize(cinfo.output_width, cinfo.output_height) || components < 1)
        return false;
    // Colour output takes three samples a pixel, so a pixel must hold at least that.
    if (components != 1 && components < 3)
        return false;

    r.image = std::make_unique<Image>(width, height);
    r.line.resize(size_t(width) * size_t(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = r.line.data();
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        uint32_t* out = r.image->mBits.get() + size_t(y) * size_t(width);
        const JSAMPLE* p = r.line.data();
        if (components == 1) {
            for (int x = 0; x < width; ++x) {
                const uint32_t v = p[x];
                out[x] = 0xFF000000u | v << 16 | v << 8 | v;
            }
        } else {
            // The first three samples of each pixel; a four-sample (CMYK) line still keeps its columns.
            for (int x = 0; x < width; ++x, p += components)
                out[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

std::unique_ptr<Image> DecodeJPEG(Reader& in)
{
    // On the heap so that nothing the error jump returns to was changed in a register.
    const std::unique_ptr<JpegRead> r = std::make_unique<JpegRead>();
    r->cinfo.err = jpeg_std_error(&r->error.mgr);
    r->error.mgr.error_exit = &ErrorExit;
    if (setjmp(r->error.jump)) {
        jpeg_destroy_decompress(&r->cinfo);
        return nullptr;
    }
    jpeg_create_decompress(&r->cinfo);
    r->source.in = &in;
    r->source.startOfFile = true;
    r->source.mgr.init_source = &InitSource;
    r->source.mgr.fill_input_buffer = &FillInputBuffer;
    r->source.mgr.skip_input_data = &SkipInputData;
    r->source.mgr.resync_to_restart = &jpeg_resync_to_restart;
    r->source.mgr.term_source = &TermSource;
    r->source.mgr.bytes_in_buffer = 0;
    r->source.mgr.next_input_byte = nullptr;
    r->cinfo.src = &r->source.mgr;

    const bool ok = ReadJpeg(*r);
    jpeg_destroy_decompress(&r->cinfo);
    if (!ok)
        return nullptr;
    return std::move(r->image);
}

} // namespace ImageLib
} // namespace Mivo
