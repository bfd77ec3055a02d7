// The GIF reader: the first image of a GIF87a or GIF89a file, LZW-decoded, with the transparent
// index of its graphic control extension and interlaced row order.
#include <cstring>

#include "graphics/Image.h"
#include "graphics/ImageDecoders.h"

namespace Mivo {
namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;

bool ReadByte(Reader& in, uint8_t& b)
{
    return in.Read(&b, 1) == 1;
}

bool ReadLE16(Reader& in, int& v)
{
    uint8_t b[2];
    if (in.Read(b, 2) != 2)
        return false;
    v = int16_t(uint16_t(b[0] | (b[1] << 8)));
    return true;
}

// Every index of the 256 possible maps to a pixel; indices beyond the table give transparent black.
bool ReadColourTable(Reader& in, int flags, uint32_t (&palette)[256])
{
    std::memset(palette, 0, sizeof palette);
    const int entries = 1 << ((flags & 7) + 1);
    uint8_t rgb[256 * 3];
    if (in.Read(rgb, size_t(entries) * 3) != size_t(entries) * 3)
        return false;
    for (int i = 0; i < entries; ++i)
        palette[i] = 0xFF000000u | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return true;
}

// Reads the data sub-blocks of an extension through to their terminator; the first block's bytes
// are kept (up to its length) for the graphic control extension.
bool SkipSubBlocks(Reader& in, uint8_t* first = nullptr, int* firstLength = nullptr)
{
    bool isFirst = true;
    for (;;) {
        uint8_t length;
        if (!ReadByte(in, length))
            return false;
        if (length == 0)
            return true;
        uint8_t block[255];
        if (in.Read(block, length) != length)
            return false;
        if (isFirst && first != nullptr) {
            std::memcpy(first, block, length);
            *firstLength = length;
        }
        isFirst = false;
    }
}

// Codes packed least significant bit first into length-prefixed sub-blocks.
class CodeReader {
public:
    explicit CodeReader(Reader& in) : mIn(in) {}

    // False once the data sub-blocks run out.
    bool Next(int size, int& code)
    {
        while (mBitCount < size) {
            if (mBlockLeft == 0) {
                if (mEnded || !ReadByte(mIn, mBlockLeft) || mBlockLeft == 0) {
                    mEnded = true;
                    return false;
                }
            }
            uint8_t b;
            if (!ReadByte(mIn, b)) {
                mEnded = true;
                return false;
            }
            --mBlockLeft;
            mBits |= uint32_t(b) << mBitCount;
            mBitCount += 8;
        }
        code = int(mBits & ((1u << size) - 1));
        mBits >>= size;
        mBitCount -= size;
        return true;
    }

private:
    Reader& mIn;
    uint32_t mBits = 0;
    int mBitCount = 0;
    uint8_t mBlockLeft = 0;
    bool mEnded = false;
};

// Places pixels left to right, rows in plain or interlaced order.
class PixelSink {
public:
    PixelSink(Image& image, bool interlaced) : mImage(image), mInterlaced(interlaced)
    {
        mRowStep = interlaced ? 8 : 1;
    }

    bool Full() const { return mRow < 0; }

    void Put(uint32_t pixel)
    {
        if (mRow < 0)
            return;
        mImage.mBits[size_t(mRow) * size_t(mImage.mWidth) + size_t(mX)] = pixel;
        if (++mX < mImage.mWidth)
            return;
        mX = 0;
        mRow += mRowStep;
        while (mRow >= mImage.mHeight) {
            // Passes of the GIF interlace: every 8th row from 0, from 4, every 4th from 2, every 2nd from 1.
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            if (!mInterlaced || ++mPass >= 4) {
                mRow = -1;
                return;
            }
            mRow = kStart[mPass];
            mRowStep = kStep[mPass];
        }
    }

private:
    Image& mImage;
    bool mInterlaced;
    int mPass = 0;
    int mRow = 0;
    int mRowStep;
    int mX = 0;
};

std::unique_ptr<Image> DecodeImageData(Reader& in, const uint32_t (&globalPalette)[256], int transparent)
{
    int left, top, width, height;
    uint8_t flags;
    if (!ReadLE16(in, left) || !ReadLE16(in, top) || !ReadLE16(in, width) || !ReadLE16(in, height) ||
        !ReadByte(in, flags))
        return nullptr;
    if (!IsSaneImageSize(width, height))
        return nullptr;
    uint32_t palette[256];
    if (flags & 0x80) {
        if (!ReadColourTable(in, flags, palette))
            return nullptr;
    } else {
        std::memcpy(palette, globalPalette, sizeof palette);
    }
    if (transparent >= 0)
        palette[transparent] = 0;

    uint8_t minCodeSize;
    if (!ReadByte(in, minCodeSize) || minCodeSize < 1 || minCodeSize > 11)
        return nullptr;

    auto image = std::make_unique<Image>(width, height);
    PixelSink sink(*image, (flags & 0x40) != 0);
    CodeReader codes(in);

    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int codeSize = minCodeSize + 1;
    int nextFree = clear + 2;
    uint16_t prefix[kMaxCodes] = {};
    uint8_t suffix[kMaxCodes] = {};
    uint8_t stack[kMaxCodes + 1];
    for (int i = 0; i < clear; ++i)
        suffix[i] = uint8_t(i);

    int previous = -1;
    int firstChar = 0;
    int code;
    while (!sink.Full() && codes.Next(codeSize, code)) {
        if (code > nextFree || code == end)
            break;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (previous < 0) {
            sink.Put(palette[suffix[code]]);
            previous = code;
            firstChar = suffix[code];
            continue;
        }
        const int incoming = code;
        int sp = 0;
        if (code == nextFree) {
            stack[sp++] = uint8_t(firstChar);
            code = previous;
        }
        // Every table entry's prefix is below the entry, so the chain ends; the bound is a guard.
        while (code >= clear && sp < kMaxCodes) {
            stack[sp++] = suffix[code];
            code = prefix[code];
        }
        firstChar = suffix[code];
        stack[sp++] = uint8_t(firstChar);
        // A full table takes no new entries until the encoder sends a clear code (a "deferred
        // clear"); the codes in between are still valid and decode as usual.
        if (nextFree < kMaxCodes) {
            prefix[nextFree] = uint16_t(previous);
            suffix[nextFree] = uint8_t(firstChar);
            ++nextFree;
            if (nextFree % (1 << codeSize) == 0 && nextFree < kMaxCodes)
                ++codeSize;
        }
        previous = incoming;
        while (sp > 0)
            sink.Put(palette[stack[--sp]]);
    }
    // Pixels the stream never reached stay transparent black.
    return image;
}

} // namespace

std::unique_ptr<Image> DecodeGIF(Reader& in)
{
    uint8_t signature[6];
    if (in.Read(signature, 6) != 6)
        return nullptr;
    if (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0)
        return nullptr;

    int screenWidth, screenHeight;
    uint8_t screen[3];
    if (!ReadLE16(in, screenWidth) || !ReadLE16(in, screenHeight) || in.Read(screen, 3) != 3)
        return nullptr;
    uint32_t globalPalette[256] = {};
    if ((screen[0] & 0x80) && !ReadColourTable(in, screen[0], globalPalette))
        return nullptr;

    int transparent = -1;
    uint8_t introducer;
    while (ReadByte(in, introducer) && introducer != ';') {
        if (introducer == '!') {
            uint8_t label;
            if (!ReadByte(in, label))
                return nullptr;
            uint8_t first[255];
            int firstLength = 0;
            if (!SkipSubBlocks(in, first, &firstLength))
                return nullptr;
            if (label == 0xF9 && firstLength >= 4 && (first[0] & 1))
                transparent = first[3];
        } else if (introducer == ',') {
            return DecodeImageData(in, globalPalette, transparent);
        }
    }
    return nullptr;
}

} // namespace ImageLib
} // namespace Mivo
