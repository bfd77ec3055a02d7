// Picture decoding: a table of small pictures made here in every format (PNG and JPEG written with
// libpng and libjpeg, TGA and GIF built byte by byte), broken files, and the choice of reader.
#include <png.h>

#include <cstdio>

#include <jpeglib.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "graphics/DecodedPictureMemo.h"
#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace {

using Bytes = std::vector<uint8_t>;
using DecodedImage = ImageLib::Image;

// ---- PNG written with libpng ----

struct PngSpec {
    // The defaults describe one 8-bit RGB pixel, so a small fixture needs to set nothing but its
    // rows.
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<png_color> palette;
    // Alpha by palette index. It may be shorter than the palette, and the entries past its end are
    // opaque.
    std::vector<png_byte> trns;
    // Packed rows as libpng expects them (16-bit samples big-endian).
    std::vector<Bytes> rows;
};

// libpng calls this for each piece of output, and the pointer registered with png_set_write_fn
// comes back as the target vector.
void AppendPng(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writes the picture into memory and gives an empty vector when libpng reports an error, so
// callers can tell failure by emptiness.
Bytes WritePng(const PngSpec& s)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so the jump target has to be set before the
    // first call that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return Bytes();
    }
    png_set_write_fn(png, &out, &AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bitDepth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before the transparency that refers to its entries. Both are
    // skipped when empty, as for plain RGB or grey pictures.
    if (!s.palette.empty())
        png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trns.empty())
        png_set_tRNS(png, info, s.trns.data(), int(s.trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // libpng takes non-const row pointers although it leaves the caller's pixels as they are,
    // hence the cast.
    for (const Bytes& r : s.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    // This call makes all the passes of an interlaced picture by itself, so the rows are given
    // plain and from top to bottom in both cases.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// ---- JPEG written with libjpeg ----

struct JpegDest {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and the callbacks
    // cast it to the whole JpegDest.
    jpeg_destination_mgr mgr;
    Bytes* out;
    JOCTET buffer[4096];
};

void JpegInitDest(j_compress_ptr c)
{
    JpegDest* d = reinterpret_cast<JpegDest*>(c->dest);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
}

// Called when the buffer is full. libjpeg's rule is that the whole buffer is to be written,
// whatever the manager's counters say at that moment. Returning FALSE would suspend the
// compression.
boolean JpegEmpty(j_compress_ptr c)
{
    JpegDest* d = reinterpret_cast<JpegDest*>(c->dest);
    d->out->insert(d->out->end(), d->buffer, d->buffer + sizeof d->buffer);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

// Called at the end, when the buffer is partly filled. With 4000 bytes still free, the first 96 of
// the 4096 are written.
void JpegTerm(j_compress_ptr c)
{
    JpegDest* d = reinterpret_cast<JpegDest*>(c->dest);
    d->out->insert(d->out->end(), d->buffer, d->buffer + (sizeof d->buffer - d->mgr.free_in_buffer));
}

// A picture whose every pixel is the given sample(s): 1 (grey) or 3 (RGB) components; with
// noisyFrom, rows from there on are random.
Bytes WriteJpeg(int w, int h, const std::vector<uint8_t>& pixel, int noisyFrom = -1)
{
    Bytes out;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before the compressor is created. The standard one ends
    // the process on a fatal error, so no error result has to be passed on from here.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    JpegDest dest;
    dest.out = &out;
    dest.mgr.init_destination = &JpegInitDest;
    dest.mgr.empty_output_buffer = &JpegEmpty;
    dest.mgr.term_destination = &JpegTerm;
    c.dest = &dest.mgr;
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = int(pixel.size());
    c.in_color_space = pixel.size() == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Chooses the JPEG's own colour space from the input's, so it has to follow the input
    // settings; the quality comes after it because this call would reset it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    Bytes row;
    for (int x = 0; x < w; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    // A fixed seed gives the same noise, and so the same file, on each run.
    std::mt19937 rng(1);
    // jpeg_write_scanlines moves next_scanline on, which is what ends the loop. Rows before
    // noisyFrom reuse the same plain row; from there on it is filled anew for each line.
    while (c.next_scanline < c.image_height) {
        if (noisyFrom >= 0 && int(c.next_scanline) >= noisyFrom)
            for (uint8_t& v : row)
                v = uint8_t(rng());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Flushes the last bytes through JpegTerm, so it must come before the result is used.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return out;
}

// ---- TGA built by hand ----

Bytes MakeTga(int w, int h, uint8_t depth, uint8_t descriptor, const std::vector<uint32_t>& pixels)
{
    // An 18-byte header with type 2, uncompressed true colour, and sizes stored low byte first.
    // The sizes are not compared with the pixels given, which lets the broken cases ask for
    // mismatches.
    Bytes b(18, 0);
    b[2] = 2;
    b[12] = uint8_t(w);
    b[13] = uint8_t(w >> 8);
    b[14] = uint8_t(h);
    b[15] = uint8_t(h >> 8);
    b[16] = depth;
    b[17] = descriptor;
    // Four bytes are written per pixel, low byte first, which gives blue, green, red, alpha for an
    // ARGB value. This holds whatever depth the header states.
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(p >> (8 * i)));
    return b;
}

// ---- GIF built by hand, with an LZW encoder of the classic kind ----

class BitWriter {
public:
    // Packs codes from the lowest bit up, as GIF does. At most 7 bits are left over from earlier
    // calls and a code has up to 12, so the 32-bit store has room.
    void Put(int code, int size)
    {
        mAcc |= uint32_t(code) << mCount;
        mCount += size;
        while (mCount >= 8) {
            mBytes.push_back(uint8_t(mAcc));
            mAcc >>= 8;
            mCount -= 8;
        }
    }
    Bytes Finish()
    {
        // Sends out the last incomplete byte with zero bits on top. The leftover bits are not
        // cleared, so this is meant as the last call on a writer.
        if (mCount > 0)
            mBytes.push_back(uint8_t(mAcc));
        return mBytes;
    }

private:
    Bytes mBytes;
    uint32_t mAcc = 0;
    int mCount = 0;
};

// Encodes a non-empty list of indices. With a minimum code size of 3, the clear code is 8, the end
// code 9, the first new entry 10, and codes start at 4 bits.
Bytes LzwEncode(const Bytes& indices, int minCodeSize)
{
    BitWriter bw;
    const int clear = 1 << minCodeSize;
    int size = minCodeSize + 1;
    int next = clear + 2;
    // Maps a known sequence's code and the index that follows it to the code of the longer
    // sequence.
    std::map<std::pair<int, int>, int> dict;
    bw.Put(clear, size);
    int w = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int c = indices[i];
        // As long as the sequence is known, it is extended and nothing is written; the code goes
        // out at the first index that makes it unknown.
        const auto it = dict.find({w, c});
        if (it != dict.end()) {
            w = it->second;
            continue;
        }
        bw.Put(w, size);
        // A full table takes no more entries and sends no clear code (a "deferred clear").
        if (next < 4096) {
            // The width grows when the entry being added no longer fits: adding entry 16 at 4 bits
            // makes the next code 5 bits wide. A decoder adds its entries one code later, so it
            // reaches the same width at the same place.
            if (next >= (1 << size) && size < 12)
                ++size;
            dict[{w, c}] = next++;
        }
        w = c;
    }
    bw.Put(w, size);
    // After the last code the decoder adds one more entry and may widen its codes, so the end code
    // has to follow the same rule even though no entry is added here.
    if (next >= (1 << size) && size < 12)
        ++size;
    bw.Put(clear + 1, size);
    return bw.Finish();
}

// Cuts the data into blocks with a length byte in front: 600 bytes become 255, 255 and 90. A zero
// length closes the list, and empty data gives just that zero.
void PutSubBlocks(Bytes& out, const Bytes& data)
{
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    out.push_back(0);
}

void PutLE16(Bytes& out, int v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Every index must be below 1 << minCodeSize, since larger values are control codes; the default
// of 3 fits the eight colours used here.
struct GifFrame {
    int width;
    int height;
    Bytes indices; // in stream order (interlaced frames give their rows in pass order)
    bool interlaced = false;
    int minCodeSize = 3;
};

// The global table holds colourBits-sized entries (1 << colourBits; 0 for no table).
Bytes MakeGif(int colourBits, const std::vector<uint32_t>& colours, int transparent,
              const std::vector<GifFrame>& frames)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    // The screen takes the size of the first frame, so at least one frame is needed.
    PutLE16(b, frames[0].width);
    PutLE16(b, frames[0].height);
    // The top bit announces a global table and the low bits hold its size exponent less one: 3
    // gives 0x82, a table of 8 entries.
    b.push_back(colourBits > 0 ? uint8_t(0x80 | (colourBits - 1)) : 0);
    b.push_back(0);
    b.push_back(0);
    for (int i = 0; colourBits > 0 && i < (1 << colourBits); ++i) {
        // Colours the caller did not give are filled with black to keep the table at its full
        // length. The alpha of the given ones is dropped, because the table stores three bytes per
        // colour.
        const uint32_t c = i < int(colours.size()) ? colours[size_t(i)] : 0;
        b.push_back(uint8_t(c >> 16));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c));
    }
    // A comment and an application extension come first: both are read through.
    b.insert(b.end(), {0x21, 0xFE, 3, 'h', 'i', '!', 0});
    b.insert(b.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    // The flag byte of 1 marks the index as transparent. A negative index leaves the whole
    // extension out.
    if (transparent >= 0)
        b.insert(b.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparent), 0});
    for (const GifFrame& f : frames) {
        b.push_back(',');
        PutLE16(b, 0);
        PutLE16(b, 0);
        PutLE16(b, f.width);
        PutLE16(b, f.height);
        // The interlace bit is the only flag used: no frame has a colour table of its own.
        b.push_back(f.interlaced ? 0x40 : 0);
        b.push_back(uint8_t(f.minCodeSize));
        PutSubBlocks(b, LzwEncode(f.indices, f.minCodeSize));
    }
    b.push_back(';');
    return b;
}

const std::vector<uint32_t> kGifColours = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                           0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF};

// ---- The decode table ----

struct Sample {
    int x;
    int y;
    uint32_t argb;
};

// One picture with the reader to use and some pixels to look at. The bytes come from a function,
// so a fixture is made inside the test that names its case.
struct DecodeCase {
    std::string name;
    std::function<Bytes()> make;
    std::unique_ptr<DecodedImage> (*decode)(ImageLib::Reader&);
    int width;
    int height;
    std::vector<Sample> samples;
    int tolerance; // per channel; lossy formats only
};

// The reader is given a pointer to the bytes, so they must stay in place until the decoder
// returns.
std::unique_ptr<DecodedImage> DecodeBytes(const Bytes& bytes,
                                          std::unique_ptr<DecodedImage> (*decode)(ImageLib::Reader&))
{
    ImageLib::MemoryReader reader(bytes.data(), bytes.size());
    return decode(reader);
}

// Compares alpha, red, green and blue separately. For 0xC8 against 0xC6 the difference is 2, fine
// at a tolerance of 3; a tolerance of 0 asks for equal values.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

PngSpec InterlacedRgb()
{
    PngSpec s;
    // Nine is one more than the 8 by 8 pattern of PNG interlacing, so the passes meet incomplete
    // blocks at the right and bottom edges.
    s.width = 9;
    s.height = 9;
    s.interlaced = true;
    for (int y = 0; y < 9; ++y) {
        Bytes row;
        // Each pixel tells its own position, so one put in the wrong place has the wrong colour:
        // (3, 5) is 60, 100, 8, or 0x3C6408.
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), uint8_t(x + y)});
        s.rows.push_back(row);
    }
    return s;
}

std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    // The two alpha values cover the first two palette entries. Index 0 becomes fully transparent
    // but keeps its red, giving 0x00FF0000; index 1 gets alpha 0x80; indices 2 and 3 are opaque.
    cases.push_back({"png_palette_with_transparency",
                     [] {
                         PngSpec s;
                         s.width = 4;
                         s.height = 2;
                         s.bitDepth = 8;
                         s.colourType = PNG_COLOR_TYPE_PALETTE;
                         s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
                         s.trns = {0, 128};
                         s.rows = {{0, 1, 2, 3}, {3, 2, 1, 0}};
                         return WritePng(s);
                     },
                     &ImageLib::DecodePNG,
                     4,
                     2,
                     {{0, 0, 0x00FF0000}, {1, 0, 0x8000FF00}, {2, 0, 0xFF0000FF}, {3, 0, 0xFFFFFFFF},
                      {0, 1, 0xFFFFFFFF}, {3, 1, 0x00FF0000}},
                     0});
    cases.push_back({"png_interlaced_rgb",
                     [] { return WritePng(InterlacedRgb()); },
                     &ImageLib::DecodePNG,
                     9,
                     9,
                     {{0, 0, 0xFF000000}, {8, 8, 0xFFA0A010}, {3, 5, 0xFF3C6408}, {1, 7, 0xFF148C08},
                      {7, 2, 0xFF8C2809}},
                     0});
    // Each 16-bit sample is brought down to its high byte: 0x1234 gives 0x12, 0xABCD gives 0xAB,
    // and the alpha 0x8000 gives 0x80.
    cases.push_back({"png_16bit_rgba_reduced",
                     [] {
                         PngSpec s;
                         s.width = 2;
                         s.height = 1;
                         s.bitDepth = 16;
                         s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
                         s.rows = {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x80, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
                         return WritePng(s);
                     },
                     &ImageLib::DecodePNG,
                     2,
                     1,
                     {{0, 0, 0x8012ABFF}, {1, 0, 0x00000000}},
                     0});
    // The byte 0x1B holds the four pixels 00, 01, 10, 11. Two bits are stretched to eight by a
    // factor of 85, so 1 becomes 0x55 and 2 becomes 0xAA.
    cases.push_back({"png_grey_2bit_expanded",
                     [] {
                         PngSpec s;
                         s.width = 4;
                         s.height = 1;
                         s.bitDepth = 2;
                         s.colourType = PNG_COLOR_TYPE_GRAY;
                         s.rows = {{0x1B}}; // 0, 1, 2, 3
                         return WritePng(s);
                     },
                     &ImageLib::DecodePNG,
                     4,
                     1,
                     {{0, 0, 0xFF000000}, {1, 0, 0xFF555555}, {2, 0, 0xFFAAAAAA}, {3, 0, 0xFFFFFFFF}},
                     0});
    // The grey of 100 is copied to red, green and blue as 0x64, and the alpha of 50 is 0x32.
    cases.push_back({"png_grey_alpha",
                     [] {
                         PngSpec s;
                         s.width = 1;
                         s.height = 1;
                         s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
                         s.rows = {{100, 50}};
                         return WritePng(s);
                     },
                     &ImageLib::DecodePNG,
                     1,
                     1,
                     {{0, 0, 0x32646464}},
                     0});
    cases.push_back({"jpeg_grey_sample_64", [] { return WriteJpeg(16, 8, {64}); }, &ImageLib::DecodeJPEG, 16, 8,
                     {{0, 0, 0xFF404040}, {15, 7, 0xFF404040}}, 1});
    // The colours pass through JPEG's own colour space and back with rounding on the way, so this
    // case has a wider tolerance than the grey one.
    cases.push_back({"jpeg_colour", [] { return WriteJpeg(8, 16, {200, 100, 50}); }, &ImageLib::DecodeJPEG, 8, 16,
                     {{0, 0, 0xFFC86432}, {7, 15, 0xFFC86432}}, 3});
    // The values 1 and 3 have zero alpha and must still come back as they are: this decoder may
    // not clear the colour of transparent pixels.
    cases.push_back({"tga_top_left_with_alpha",
                     [] { return MakeTga(3, 2, 32, 0x28, {1, 2, 3, 0x80FF0000, 0xFF00FF00, 0x00000000}); },
                     &ImageLib::DecodeTGA,
                     3,
                     2,
                     {{0, 0, 1}, {2, 0, 3}, {0, 1, 0x80FF0000}, {1, 1, 0xFF00FF00}},
                     0});
    // A transparent pixel becomes plain 0 and not its table colour with the alpha taken away,
    // which for index 5 would be 0x0000FFFF.
    cases.push_back({"gif_transparent_index_5",
                     [] {
                         return MakeGif(3, kGifColours, 5, {{4, 3, {5, 1, 2, 5, 3, 5, 5, 4, 6, 7, 0, 5}}});
                     },
                     &ImageLib::DecodeGIF,
                     4,
                     3,
                     {{0, 0, 0}, {1, 0, 0xFFFF0000}, {3, 0, 0}, {1, 1, 0}, {3, 1, 0xFFFFFF00},
                      {0, 2, 0xFFFF00FF}, {3, 2, 0}},
                     0});
    // At height 3 the second pass, which starts at row 4, has no rows at all. The first gives row
    // 0, the third row 2 and the last row 1.
    cases.push_back({"gif_interlaced_height_3",
                     [] {
                         // Stream order of the rows: 0, 2, 1.
                         return MakeGif(3, kGifColours, -1, {{2, 3, {1, 1, 3, 3, 2, 2}, true}});
                     },
                     &ImageLib::DecodeGIF,
                     2,
                     3,
                     {{0, 0, 0xFFFF0000}, {1, 1, 0xFF00FF00}, {0, 2, 0xFF0000FF}},
                     0});
    cases.push_back({"gif_two_images_gives_first",
                     [] {
                         return MakeGif(3, kGifColours, -1, {{2, 2, {1, 2, 3, 4}}, {3, 1, {7, 7, 7}}});
                     },
                     &ImageLib::DecodeGIF,
                     2,
                     2,
                     {{0, 0, 0xFFFF0000}, {1, 1, 0xFFFFFF00}},
                     0});
    return cases;
}

TEST(DecodeTable, EveryFormatDecodesItsFixtures)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        // An empty result means the fixture itself could not be written, which is told apart here
        // from a decoder that fails.
        ASSERT_FALSE(bytes.empty());
        const std::unique_ptr<DecodedImage> image = DecodeBytes(bytes, c.decode);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mWidth, c.width);
        EXPECT_EQ(image->mHeight, c.height);
        ASSERT_NE(image->mBits, nullptr);
        for (const Sample& s : c.samples) {
            // The pixels lie row by row from the top with no padding, so row y starts at y times
            // the width.
            const uint32_t got = image->mBits[size_t(s.y) * size_t(image->mWidth) + size_t(s.x)];
            EXPECT_TRUE(Near(got, s.argb, c.tolerance))
                << "pixel (" << s.x << ", " << s.y << ") is " << std::hex << got << ", expected " << s.argb;
        }
    }
}

TEST(DecodePng, InterlacedMatchesTheSameRowsWrittenPlain)
{
    PngSpec plain = InterlacedRgb();
    plain.interlaced = false;
    const auto a = DecodeBytes(WritePng(InterlacedRgb()), &ImageLib::DecodePNG);
    const auto b = DecodeBytes(WritePng(plain), &ImageLib::DecodePNG);
    ASSERT_TRUE(a && b);
    // All 81 pixels of the 9 by 9 pictures are compared, where the table above looks at five.
    EXPECT_TRUE(std::equal(a->mBits.get(), a->mBits.get() + 81, b->mBits.get()));
}

// A larger GIF with long runs and repeats, so that the LZW tables grow, chain and meet the
// code-equals-next-free case; every pixel is compared.
TEST(DecodeGif, LongerStreamDecodesExactly)
{
    const int w = 40;
    const int h = 30;
    Bytes indices;
    // The first ten rows are one run of colour 3. After the code 3 the encoder at once sends 10,
    // an entry the decoder has yet to make. Below them come bands three pixels wide that shift
    // every four rows.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices.push_back(uint8_t(y < 10 ? 3 : (x / 3 + y / 4) % 8));
    const auto image = DecodeBytes(MakeGif(3, kGifColours, -1, {{w, h, indices}}), &ImageLib::DecodeGIF);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(image->mBits[size_t(i)], kGifColours[indices[size_t(i)]]) << "pixel " << i;
}

// Enough varied pixels to fill the 4096-entry table; the encoder then goes on without a clear
// code, and every later pixel must still come out right.
TEST(DecodeGif, FullTableWithoutClearCodeKeepsDecoding)
{
    const int w = 160;
    const int h = 160;
    Bytes indices;
    // A generator written out here gives the same pixels on every run and platform. The unsigned
    // arithmetic wraps by definition, and the index is taken from the higher bits because the low
    // ones repeat quickly.
    uint32_t seed = 12345;
    for (int i = 0; i < w * h; ++i) {
        seed = seed * 1103515245u + 12345u;
        indices.push_back(uint8_t((seed >> 16) % 8));
    }
    const auto image = DecodeBytes(MakeGif(3, kGifColours, -1, {{w, h, indices}}), &ImageLib::DecodeGIF);
    ASSERT_NE(image, nullptr);
    for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(image->mBits[size_t(i)], kGifColours[indices[size_t(i)]]) << "pixel " << i;
}

TEST(DecodeGif, InterlacedRowsFollowTheFourPasses)
{
    const int h = 10;
    // The four passes at height 10: rows 0 and 8, then 4, then 2 and 6, then the odd rows. The
    // rows are fed to the encoder in this order.
    const int order[h] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    Bytes indices;
    for (int row : order)
        for (int x = 0; x < 2; ++x)
            indices.push_back(uint8_t(row % 8));
    const auto image =
        DecodeBytes(MakeGif(3, kGifColours, -1, {{2, h, indices, true}}), &ImageLib::DecodeGIF);
    ASSERT_NE(image, nullptr);
    // Every row has the colour of its number modulo 8, so neighbouring rows differ and a row in
    // the wrong place is seen.
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(image->mBits[size_t(y) * 2 + 1], kGifColours[size_t(y % 8)]) << "row " << y;
}

// ---- Refusals and broken files ----

Bytes WithPngChunkFixed(Bytes png, size_t chunkStart)
{
    // Recomputes the CRC of the chunk whose length field starts at chunkStart.
    const uint32_t length = uint32_t(png[chunkStart]) << 24 | uint32_t(png[chunkStart + 1]) << 16 |
                            uint32_t(png[chunkStart + 2]) << 8 | png[chunkStart + 3];
    // The checksum covers the four type bytes and the data but not the length field. For the
    // header chunk at 8, with 13 bytes of data, it is stored at 29.
    const uLong crc = crc32(0, png.data() + chunkStart + 4, uInt(length + 4));
    const size_t at = chunkStart + 8 + length;
    for (int i = 0; i < 4; ++i)
        png[at + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// Takes a sound 2 by 2 picture and changes just the size in its header, so the pixel data no
// longer fit what the header claims.
Bytes PngWithSize(uint32_t w, uint32_t h)
{
    PngSpec s;
    s.width = 2;
    s.height = 2;
    s.rows = {Bytes(6, 7), Bytes(6, 9)};
    Bytes png = WritePng(s);
    // IHDR data starts at 16: width, then height, big-endian.
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = uint8_t(w >> (24 - 8 * i));
        png[20 + size_t(i)] = uint8_t(h >> (24 - 8 * i));
    }
    // The first chunk starts right after the 8-byte signature. Without a new checksum the file
    // could be refused for that alone, and the size would go untested.
    return WithPngChunkFixed(png, 8);
}

Bytes Truncated(Bytes b, size_t keep)
{
    // The smaller of the two lengths is used, so a length past the end leaves the bytes alone
    // instead of adding zeros.
    b.resize(std::min(keep, b.size()));
    return b;
}

Bytes Flipped(Bytes b, size_t at)
{
    // Exclusive or with a value other than zero is sure to change the byte, which writing a fixed
    // value would not be. The position must lie inside the data.
    b[at] ^= 0x5A;
    return b;
}

struct BrokenCase {
    std::string name;
    Bytes bytes;
    std::unique_ptr<DecodedImage> (*decode)(ImageLib::Reader&);
};

std::vector<BrokenCase> BrokenCases()
{
    const Bytes png = WritePng(InterlacedRgb());
    const Bytes jpeg = WriteJpeg(16, 16, {10, 20, 30});
    const Bytes gif = MakeGif(3, kGifColours, -1, {{4, 4, Bytes(16, 2)}});
    const std::vector<uint32_t> four(4, 0xFFFFFFFF);
    // Offset of the image descriptor's width in that GIF: header 13, table 24, extensions 7 + 19, ',' + 4.
    const size_t gifWidthAt = 13 + 24 + 7 + 19 + 5;

    // The cuts and sizes are chosen to fall just where a check is needed. The TGA cut at 18 + 15
    // lacks one byte of its 16 bytes of pixels. The large PNG would need 16000 * 16000 * 4 bytes,
    // about a gigabyte. The corrupted PNG byte lies ahead of the 12-byte end chunk and the 4-byte
    // checksum, so in the compressed data.
    std::vector<BrokenCase> cases = {
        {"empty png", {}, &ImageLib::DecodePNG},
        {"png signature only", Truncated(png, 8), &ImageLib::DecodePNG},
        {"png cut in its data", Truncated(png, png.size() / 2), &ImageLib::DecodePNG},
        {"png data corrupted", Flipped(png, png.size() - 20), &ImageLib::DecodePNG},
        {"png of absurd width", PngWithSize(0x7FFFFFFF, 2), &ImageLib::DecodePNG},
        {"png of zero height", PngWithSize(2, 0), &ImageLib::DecodePNG},
        {"png too large to allocate", PngWithSize(16000, 16000), &ImageLib::DecodePNG},
        {"jpeg empty", {}, &ImageLib::DecodeJPEG},
        {"jpeg not a jpeg", Bytes(100, 0x42), &ImageLib::DecodeJPEG},
        {"jpeg header cut", Truncated(jpeg, 30), &ImageLib::DecodeJPEG},
        {"tga header short", Truncated(MakeTga(2, 2, 32, 0x28, four), 10), &ImageLib::DecodeTGA},
        {"tga pixels short", Truncated(MakeTga(2, 2, 32, 0x28, four), 18 + 15), &ImageLib::DecodeTGA},
        {"tga bottom-left origin", MakeTga(2, 2, 32, 0x08, four), &ImageLib::DecodeTGA},
        {"tga 24-bit", MakeTga(2, 2, 24, 0x28, four), &ImageLib::DecodeTGA},
        {"tga zero width", MakeTga(0, 2, 32, 0x28, {}), &ImageLib::DecodeTGA},
        {"tga huge size, no pixels", MakeTga(65535, 65535, 32, 0x28, {}), &ImageLib::DecodeTGA},
        {"gif wrong signature", Flipped(gif, 3), &ImageLib::DecodeGIF},
        {"gif without image", {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}, &ImageLib::DecodeGIF},
        {"gif cut in its colour table", Truncated(gif, 20), &ImageLib::DecodeGIF},
        {"gif cut in an extension", Truncated(gif, 13 + 24 + 4), &ImageLib::DecodeGIF},
        {"gif negative width", [&] {
             Bytes b = gif;
             // Both bytes at 0xFF make 65535, which is -1 when the field is read as a signed
             // 16-bit number.
             b[gifWidthAt] = 0xFF;
             b[gifWidthAt + 1] = 0xFF;
             return b;
         }(),
         &ImageLib::DecodeGIF},
        {"gif zero height", [&] {
             Bytes b = gif;
             b[gifWidthAt + 2] = 0;
             b[gifWidthAt + 3] = 0;
             return b;
         }(),
         &ImageLib::DecodeGIF},
        {"gif code size too large", [&] {
             Bytes b = gif;
             // Width, height and flags take five bytes, so this is the minimum code size. With 12
             // the first code would have 13 bits, above GIF's limit of 12.
             b[gifWidthAt + 5] = 12;
             return b;
         }(),
         &ImageLib::DecodeGIF},
    };
    return cases;
}

TEST(DecodeBroken, BrokenFilesGiveNull)
{
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeBytes(c.bytes, c.decode), nullptr);
    }
}

TEST(DecodeBroken, TruncatedJpegStillGivesItsFullSize)
{
    // The first 16 rows are plain and take few bytes, while the noise below fills nearly all of
    // the file. A cut at two thirds therefore falls in the noise and leaves the first pixel
    // readable.
    const Bytes jpeg = WriteJpeg(64, 64, {10, 200, 30}, 16);
    const auto image = DecodeBytes(Truncated(jpeg, jpeg.size() * 2 / 3), &ImageLib::DecodeJPEG);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 64);
    EXPECT_EQ(image->mHeight, 64);
    EXPECT_TRUE(Near(image->mBits[0], 0xFF0AC81E, 3));
}

TEST(DecodeBroken, GifIndicesOutsideTheTableAndShortStreamsGiveTransparentBlack)
{
    // A table of 2 colours, indices up to 7.
    const auto outside = DecodeBytes(MakeGif(1, kGifColours, -1, {{4, 1, {0, 1, 6, 7}}}), &ImageLib::DecodeGIF);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->mBits[0], 0xFF000000u);
    EXPECT_EQ(outside->mBits[1], 0xFFFF0000u);
    // Indices 6 and 7 are valid codes at the frame's code size of 3 but lie past the two-colour
    // table, so they give 0 and not some opaque colour.
    EXPECT_EQ(outside->mBits[2], 0u);
    EXPECT_EQ(outside->mBits[3], 0u);

    // No colour table at all.
    const auto noTable = DecodeBytes(MakeGif(0, {}, -1, {{2, 1, {1, 2}}}), &ImageLib::DecodeGIF);
    ASSERT_NE(noTable, nullptr);
    EXPECT_EQ(noTable->mBits[0], 0u);

    // The data ends after a few pixels: the rest stay transparent black.
    Bytes gif = MakeGif(3, kGifColours, -1, {{8, 8, Bytes(64, 1)}});
    // The 10 is the image descriptor with its comma and the 1 is the code size byte, so this is
    // the length byte of the first data block.
    const size_t dataAt = 13 + 24 + 7 + 19 + 10 + 1;
    gif.resize(dataAt + 1 + 2);
    // The length is set to the two bytes that are left, so the block itself is whole and only the
    // stream ends early. Its four 4-bit codes are clear, 1, 10 and 11, which give 1 + 2 + 3 = 6 of
    // the 64 pixels.
    gif[dataAt] = 2;
    const auto shortStream = DecodeBytes(gif, &ImageLib::DecodeGIF);
    ASSERT_NE(shortStream, nullptr);
    EXPECT_EQ(shortStream->mBits[0], 0xFFFF0000u);
    EXPECT_EQ(shortStream->mBits[63], 0u);

    // A code beyond the next free code stops the decoding.
    Bytes bad = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    // A frame of two pixels with a minimum code size of 2. The table has black and white, so the
    // literal 1 gives a white first pixel.
    bad.insert(bad.end(), {',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2});
    // Codes (3 bits, LSB first): clear 4, literal 1, then 7 (beyond next free 6).
    BitWriter bw;
    bw.Put(4, 3);
    bw.Put(1, 3);
    bw.Put(7, 3);
    PutSubBlocks(bad, bw.Finish());
    bad.push_back(';');
    const auto stopped = DecodeBytes(bad, &ImageLib::DecodeGIF);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->mBits[0], 0xFFFFFFFFu);
    // The bad code gives no pixel, and the one decoded before it is kept.
    EXPECT_EQ(stopped->mBits[1], 0u);
}

// Random damage to valid files of every format: any result is fine, a crash or a read out of
// bounds is not (this runs under AddressSanitizer too).
TEST(DecodeBroken, RandomDamageNeverCrashes)
{
    std::vector<std::pair<Bytes, std::unique_ptr<DecodedImage> (*)(ImageLib::Reader&)>> originals = {
        {WritePng(InterlacedRgb()), &ImageLib::DecodePNG},
        {WriteJpeg(24, 16, {90, 60, 30}), &ImageLib::DecodeJPEG},
        {MakeGif(3, kGifColours, 2, {{12, 9, Bytes(108, 3), true}}), &ImageLib::DecodeGIF},
        {MakeTga(3, 3, 32, 0x28, std::vector<uint32_t>(9, 0x11223344)), &ImageLib::DecodeTGA},
    };
    // The seed is fixed, so a failing round can be run again with the same damage.
    std::mt19937 rng(4357);
    for (auto& [original, decode] : originals) {
        for (int round = 0; round < 150; ++round) {
            Bytes b = original;
            // One to four bytes are overwritten, and about a third of the rounds also cut the
            // file, possibly down to nothing.
            const int edits = 1 + int(rng() % 4);
            for (int e = 0; e < edits; ++e)
                b[rng() % b.size()] = uint8_t(rng());
            if (rng() % 3 == 0)
                b.resize(rng() % b.size());
            const auto image = DecodeBytes(b, decode);
            // Null is an accepted answer, but a picture that is returned must have a positive size
            // and pixels.
            if (image) {
                ASSERT_GT(image->mWidth, 0);
                ASSERT_GT(image->mHeight, 0);
                ASSERT_NE(image->mBits, nullptr);
            }
        }
    }
}

// ---- Reader choice through the file layer ----

class DecodeFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder's name holds the test's name and a random number, so tests running at the
        // same time do not share files.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDir = std::filesystem::temp_directory_path() /
               (std::string("qm_decode_") + info->name() + "_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path p = mDir / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when its path is returned. Binary mode keeps the bytes from being changed as
        // line ends.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return p.string();
    }
    std::string Path(const std::string& name) const { return (mDir / name).string(); }

    std::filesystem::path mDir;
};

TEST_F(DecodeFiles, ExtensionChoosesTheReader)
{
    // Same base name in two formats, told apart by their pixel.
    Write("pic.tga", MakeTga(1, 1, 32, 0x28, {0xFF111111}));
    Write("pic.png", [] {
        PngSpec s;
        s.rows = {{0x22, 0x22, 0x22}};
        return WritePng(s);
    }());

    struct Case {
        const char* request;
        uint32_t pixel; // 0: no image
    };
    // The two files differ in their pixel, so the value read back tells which reader was used,
    // beyond the fact that one was.
    const Case cases[] = {
        {"pic", 0xFF111111},      // no extension: TGA is tried first
        {"pic.PNG", 0xFF222222},  // capitals: only the PNG reader, on "pic.png"
        {"pic.Tga", 0xFF111111},
        {"pic.gif", 0},           // the reader of that extension finds nothing
        {"pic.jpeg", 0},          // not one of the four: no reader at all
        {"missing.png", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const auto image = ImageLib::GetImage(Path(c.request));
        if (c.pixel == 0) {
            EXPECT_EQ(image, nullptr);
        } else {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->mBits[0], c.pixel);
        }
    }
}

TEST_F(DecodeFiles, DotInAFolderNameIsNoExtension)
{
    // Taking the last dot of the whole path would give "v2/pic" as the extension, and no reader
    // would be tried.
    std::filesystem::create_directories(mDir / "set.v2");
    Write("set.v2/pic.gif", MakeGif(3, kGifColours, -1, {{1, 1, {4}}}));
    const auto image = ImageLib::GetImage(Path("set.v2/pic"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mBits[0], 0xFFFFFF00u);
}

TEST_F(DecodeFiles, EachReaderReadsItsFile)
{
    const std::string jpg = Write("a.jpg", WriteJpeg(8, 8, {64}));
    const auto image = ImageLib::GetJPEGImage(jpg);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(Near(image->mBits[0], 0xFF404040, 1));
    // The file is there but holds a JPEG, so the PNG reader must refuse it by its content.
    EXPECT_EQ(ImageLib::GetPNGImage(jpg), nullptr);
    EXPECT_EQ(ImageLib::GetTGAImage(Path("none.tga")), nullptr);
}

// Kept in the process, or as files in a folder that later processes read.
TEST_F(DecodeFiles, MemoKnowsAPictureByItsBytesNotItsName)
{
    using ImageLib::DecodedPictureMemo;
    // The memo's settings are shared by the whole process. The destructor puts them back even when
    // an assertion leaves the test early, and it runs before TearDown removes the folder.
    struct Off {
        ~Off()
        {
            DecodedPictureMemo::SetBudget(0);
            DecodedPictureMemo::SetFolder(std::string());
        }
    } off;
    const auto grey = [](uint8_t v) {
        PngSpec s;
        s.rows = {{v, v, v}};
        return WritePng(s);
    };
    const std::string kept = Path("kept");
    // One kind of store is switched on per round, so a result kept in memory cannot hide a fault
    // of the folder, or the other way round.
    for (const bool inFolder : {false, true}) {
        SCOPED_TRACE(inFolder ? "in a folder" : "in memory");
        DecodedPictureMemo::SetBudget(inFolder ? 0 : size_t(1) << 20);
        DecodedPictureMemo::SetFolder(inFolder ? kept : std::string());
        const std::string path = Write("pic.png", grey(0x22));
        auto first = ImageLib::GetImage(path);
        ASSERT_NE(first, nullptr);
        // A caller may change the pixels it got; the next load must not see that.
        first->mBits[0] = 0;
        auto again = ImageLib::GetImage(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->mBits[0], 0xFF222222u);
        // Rewritten under the same name, with as many bytes and likely the same modification time.
        Write("pic.png", grey(0x33));
        auto changed = ImageLib::GetImage(path);
        ASSERT_NE(changed, nullptr);
        EXPECT_EQ(changed->mBits[0], 0xFF333333u);
        // With the file gone there are no bytes to know the picture by, so a kept copy must not be
        // handed out for its name.
        std::filesystem::remove(path);
        EXPECT_EQ(ImageLib::GetImage(path), nullptr);
    }

    // A kept file cut short or overwritten (a full disk, a process killed) is decoded anew.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(kept), std::filesystem::directory_iterator()), 2);
    // The same bytes as in the folder round, so the memo has a kept file for them and must notice
    // that it is damaged.
    const std::string path = Write("pic.png", grey(0x22));
    for (const auto& file : std::filesystem::directory_iterator(kept))
        std::filesystem::resize_file(file.path(), std::filesystem::file_size(file.path()) - 1);
    auto cut = ImageLib::GetImage(path);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->mBits[0], 0xFF222222u);
    for (const auto& file : std::filesystem::directory_iterator(kept)) {
        // The length is read before the file is opened, since opening it empties it. The garbage
        // has the same length as the kept data, so a check of the size alone would not find it.
        const auto size = std::filesystem::file_size(file.path());
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << std::string(size, '\x5a');
    }
    auto garbage = ImageLib::GetImage(path);
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->mBits[0], 0xFF222222u);
}

} // namespace
} // namespace Mivo
