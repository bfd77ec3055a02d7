// Material, Image, Combiner and ImageTexture bodies shared by every back end; atlas texture
// coordinates; the pixel loaders over the picture decoders; the BMP writer.
#include "graphics/Image.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/OSFunctions.h"
#include "base/PakInterface.h"
#include "base/Utils.h"
#include "graphics/DecodeBatch.h"
#include "graphics/ImageDecoders.h"

namespace Mivo {

namespace {

// Bytes of the ".dds" header that precedes the payload.
constexpr long kDdsHeaderBytes = 128;
// A ".jpg" that exists but does not decode (perhaps still being written) is retried this often.
constexpr int kJpgRetries = 5;

} // namespace

// ---- Material ----

bool Material::Contains(const Material* material) const
{
    return material == this;
}

float Material::GetWidth() const
{
    return float(mWidth);
}

float Material::GetHeight() const
{
    return float(mHeight);
}

int Material::GetPixelWidth() const
{
    return mWidth;
}

int Material::GetPixelHeight() const
{
    return mHeight;
}

Quad* Material::GetTexCoords()
{
    return &mTexCoords;
}

// ---- Combiner ----

bool Combiner::Contains(const Material* material) const
{
    if (material == this)
        return true;
    // Each operand is asked through its own Contains, and a null operand counts as not containing
    // the material.
    return (mFirst != nullptr && mFirst->Contains(material)) || (mSecond != nullptr && mSecond->Contains(material));
}

// ---- Image ----

bool ArePixelsOpaque(const uint32_t* pixels, size_t n)
{
    if (pixels == nullptr)
        return false;
    // The AND keeps an alpha bit only if every pixel has it, and the starting mask removes the
    // colour bits. Alphas 0xFF and 0x80 leave 0x80000000, so the answer is false. With n zero and
    // a non-null pointer the answer is true.
    uint32_t all = 0xFF000000u;
    for (size_t i = 0; i < n; ++i)
        all &= pixels[i];
    return all == 0xFF000000u;
}

// The size falls back to 1 x 1, not zero. The atlas placement is kept; ClearAtlasPlacement resets
// that.
void Image::Unload()
{
    mOpaque = false;
    mResource = nullptr;
    mRowOffset = 0;
    mName.clear();
    mPath.clear();
    mPowerOfTwo = false;
    mStageCount = 0;
    mAlphaOp = 0;
    mWidth = 1;
    mHeight = 1;
}

float Image::GetWidth() const
{
    if (mResource == nullptr)
        return float(mWidth);
    const float explicitWidth = mResource->GetExplicitWidth();
    // An explicit width of -1 means that none is set. Any other value wins over the pixel width.
    if (explicitWidth != -1.0f)
        return explicitWidth;
    if (mResource->IsIPhoneSpecific()) {
        // A width of 640 at scale 2 gives 320. The result is stored in the resource, so this const
        // getter changes an object outside the image, and the stored value takes precedence over
        // mWidth from then on.
        const float w = float(mWidth) / mResource->GetIPhoneScale();
        mResource->SetExplicitWidth(w);
        return w;
    }
    return float(mWidth);
}

float Image::GetHeight() const
{
    if (mResource == nullptr)
        return float(mHeight);
    const float explicitHeight = mResource->GetExplicitHeight();
    if (explicitHeight != -1.0f)
        return explicitHeight;
    if (mResource->IsIPhoneSpecific()) {
        const float h = float(mHeight) / mResource->GetIPhoneScale();
        mResource->SetExplicitHeight(h);
        return h;
    }
    return float(mHeight);
}

int Image::GetPixelWidth() const
{
    // Adding a half before truncation rounds to the nearest whole number: 100.4 gives 100 and
    // 100.5 gives 101. The result follows GetWidth, so it can differ from mWidth when a resource
    // is attached.
    return int(GetWidth() + 0.5f);
}

int Image::GetPixelHeight() const
{
    return int(GetHeight() + 0.5f);
}

std::shared_ptr<ImageTexture> Image::AcquireTexture(int, int)
{
    return nullptr;
}

std::shared_ptr<ImageTexture> Image::GetTexture() const
{
    return nullptr;
}

bool Image::SetTexture(std::shared_ptr<ImageTexture>)
{
    return false;
}

bool Image::IsTextureCurrent() const
{
    return true;
}

int Image::GetTextureFormat() const
{
    const std::shared_ptr<ImageTexture> texture = GetTexture();
    // Zero stands for having no texture.
    return texture ? texture->mFormat : 0;
}

void Image::FinishLoad(const std::string& name, const std::string& path)
{
    // The size, the atlas placement and the texture must be set before this call, since the
    // coordinates are computed from all three.
    UpdateTexCoords();
    mStageCount = 1;
    // An image in an atlas does not count as a power of two whatever its own size, because it
    // covers only part of its texture.
    mPowerOfTwo = !mInAtlas && IsPowerOf2(mWidth) && IsPowerOf2(mHeight);
    mName = name;
    mPath = path;
}

void Image::FinishFileLoad(int w, int h, const char* path, const char* alphaPath)
{
    mWidth = w;
    mHeight = h;
    mTextureCurrent = true;
    // The colour path becomes mName and the alpha path becomes mPath, with null turned into an
    // empty string. The size is set first because FinishLoad derives the coordinates from it.
    FinishLoad(path != nullptr ? path : "", alphaPath != nullptr ? alphaPath : "");
}

bool Image::ReadPixels(int, int, int, int, uint32_t*)
{
    return false;
}

void Image::UpdateTexCoords()
{
    // Coordinates are fractions of the whole texture. A 64 x 32 image at (128, 0) in a 256 x 256
    // atlas gets x 0.5, y 0, width 0.25 and height 0.125; held turned, it gets width 0.125 and
    // height 0.25. With no texture the divisors stay 1, so the values remain in pixels until this
    // runs again with one.
    const float w = float(mWidth);
    const float h = float(mHeight);
    const float x0 = mInAtlas ? float(mAtlasX) : 0.0f;
    const float y0 = mInAtlas ? float(mAtlasY) : 0.0f;
    float tw = 1.0f;
    float th = 1.0f;
    if (const std::shared_ptr<ImageTexture> texture = GetTexture()) {
        // A texture not sized yet must not turn the coordinates into infinities.
        if (texture->GetWidth() > 0)
            tw = float(texture->GetWidth());
        if (texture->GetHeight() > 0)
            th = float(texture->GetHeight());
    }
    if (!mAtlasRotated) {
        mTexCoords.Set(x0 / tw, y0 / th, w / tw, h / th);
        return;
    }
    // The atlas holds the image turned a quarter: it covers h x w atlas pixels, and the image's
    // top-left corner is the region's top-right corner.
    mTexCoords.Set(x0 / tw, y0 / th, h / tw, w / th);
    mTexCoords.RotateCorners();
    mTexCoords.RotateCorners();
    mTexCoords.RotateCorners();
}

// The w and h given here are the upright size of the image, also when rotated is true. The texture
// coordinates do not follow until UpdateTexCoords runs.
void Image::SetAtlasPlacement(int x, int y, bool rotated, int w, int h)
{
    mAtlasX = x;
    mAtlasY = y;
    mAtlasRotated = rotated;
    mInAtlas = true;
    mWidth = w;
    mHeight = h;
}

// The size and the texture coordinates keep their atlas values until they are set again.
void Image::ClearAtlasPlacement()
{
    mAtlasX = 0;
    mAtlasY = 0;
    mAtlasRotated = false;
    mInAtlas = false;
}

float Image::GetOriginalWidth() const
{
    return mResource != nullptr ? mResource->GetCellWidth() : GetWidth();
}

float Image::GetOriginalHeight() const
{
    return mResource != nullptr ? mResource->GetCellHeight() : GetHeight();
}

ImageAnimation* Image::GetAnimation() const
{
    return mResource != nullptr ? mResource->GetAnimation() : nullptr;
}

int Image::GetAnimFrame(int time) const
{
    return mResource != nullptr ? mResource->GetAnimFrame(time) : 0;
}

int Image::GetHotSpotX() const
{
    return mResource != nullptr ? mResource->GetHotSpotX() : 0;
}

int Image::GetHotSpotY() const
{
    return mResource != nullptr ? mResource->GetHotSpotY() : 0;
}

bool Image::GetLoadedSize(int& w, int& h) const
{
    // Whether there is a texture, asked first without fetching it: on Direct3D the fetch sends the waiting
    // pixels to the device.
    if (HasTexture() || GetTexture()) {
        // These are the stored pixel dimensions, not the resource's explicit or scaled size that
        // GetWidth and GetHeight may return.
        w = mWidth;
        h = mHeight;
        return true;
    }
    w = 0;
    h = 0;
    return false;
}

namespace {

// The image's w x h pixels upright through a reader of texture rectangles; the atlas may hold them turned a
// quarter, h pixels wide and w high.
template <class T, class Reader>
bool ReadUpright(int x, int y, int w, int h, bool turned, T* buffer, Reader read)
{
    if (!turned)
        return read(x, y, w, h, buffer);
    // The turned region is read into a scratch buffer first, with the sides exchanged, so a failed
    // read leaves the caller's buffer untouched.
    std::vector<T> region(size_t(w) * size_t(h));
    if (!read(x, y, h, w, region.data()))
        return false;
    // Image rows run down the region's columns, starting from the rightmost. With w 3 and h 2 the
    // region is 2 wide and 3 high: image pixel (0, 0) comes from index 1, the region's top right,
    // the end of that image row from index 5, and the start of the second row from index 0.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            buffer[size_t(i) * w + j] = region[size_t(j) * h + (h - 1 - i)];
    return true;
}

} // namespace

bool Image::GetBits(uint32_t* buffer, int bufferBytes)
{
    const int w = mWidth;
    const int h = mHeight;
    // The buffer size is in bytes, four per pixel, and the product is taken in 64 bits so that
    // large sides cannot wrap and pass the test.
    if (buffer == nullptr || w < 0 || h < 0 || int64_t(bufferBytes) < int64_t(w) * h * 4)
        return false;
    // Inside an atlas the rectangle starts at the placement; otherwise it starts at column 0 and
    // row mRowOffset.
    return ReadUpright(mInAtlas ? mAtlasX : 0, mInAtlas ? mAtlasY : mRowOffset, w, h, mInAtlas && mAtlasRotated,
                       buffer, [this](int x, int y, int rw, int rh, uint32_t* out) {
                           return ReadPixels(x, y, rw, rh, out);
                       });
}

bool Image::GetAlpha(uint8_t* buffer, int bufferBytes)
{
    const int w = mWidth;
    const int h = mHeight;
    if (buffer == nullptr || w < 0 || h < 0 || int64_t(bufferBytes) < int64_t(w) * h)
        return false;
    // The alpha-only read is tried first; if it fails, the full pixels are fetched and their top
    // bytes kept, at four times the memory.
    if (ReadUpright(mInAtlas ? mAtlasX : 0, mInAtlas ? mAtlasY : mRowOffset, w, h, mInAtlas && mAtlasRotated, buffer,
                    [this](int x, int y, int rw, int rh, uint8_t* out) { return ReadKnownAlpha(x, y, rw, rh, out); }))
        return true;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    if (!GetBits(pixels.data(), w * h * 4))
        return false;
    for (size_t i = 0; i < pixels.size(); ++i)
        buffer[i] = uint8_t(pixels[i] >> 24);
    return true;
}

// ---- ImageTexture ----

bool ImageTexture::Load(const char* path, int w, int h)
{
    // The version is set before the loaders run and goes back to 0 if both fail, so a failed load
    // does not count as the requested version. The compressed form is tried before the ordinary
    // picture.
    mLoadedVersion = mRequestedVersion;
    if (LoadDds(path, w, h))
        return true;
    if (LoadImage(path, w, h))
        return true;
    mLoadedVersion = 0;
    return false;
}

bool ImageTexture::DumpToFile(const char*)
{
    return false;
}

int ImageTexture::CompressedByteSize(int w, int h)
{
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return 0;
    // Blocks cover 4 x 4 pixels, and partial ones count in full: 5 x 3 needs 2 x 1 blocks. Sizes
    // out of range give 0, which OpenCompressed treats as a refusal.
    return ((w + 3) / 4) * ((h + 3) / 4) * kCompressedBlockBytes;
}

// On success the caller owns the open file, which stands at the first payload byte. The size comes
// from the caller, as the header is skipped unread. On failure neither the members nor the output
// arguments change.
PakFile* ImageTexture::OpenCompressed(const char* path, int w, int h, int& dataSize, int& format)
{
    const int expected = CompressedByteSize(w, h);
    if (path == nullptr || expected == 0)
        return nullptr;
    PakFile* file = PakFileOpen(path, "rb");
    if (file == nullptr)
        return nullptr;
    // Seeking to the end (origin 2) and asking the position gives the file size. A file shorter
    // than the header yields a negative payload and is refused by the same test.
    PakFileSeek(file, 0, 2);
    const long payload = PakFileTell(file) - kDdsHeaderBytes;
    // The device copies exactly one top level of blocks; a shorter payload would be read past.
    if (payload < expected) {
        PakFileClose(file);
        return nullptr;
    }
    PakFileSeek(file, kDdsHeaderBytes, 0);
    mWidth = w;
    mHeight = h;
    dataSize = expected;
    format = kFormatCompressed;
    return file;
}

// ---- Pixel loaders ----

bool IsSaneImageSize(int64_t w, int64_t h)
{
    // The sides are checked before they are multiplied, so the 64-bit product cannot overflow.
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

bool RectFitsInside(int x, int y, int w, int h, int width, int height)
{
    // The position is compared with width - w because x + w could overflow for a large x. An empty
    // rectangle exactly on the far edge, x equal to width, still fits.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && w <= width && h <= height && x <= width - w &&
           y <= height - h;
}

namespace {

// A picture decoded before it is asked for. Null pixels record that decoding was tried and failed,
// and a matching load uses the entry up.
struct DecodedAhead {
    std::string mPath;
    std::unique_ptr<uint32_t[]> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    bool mSwapped = false; // bytes red, green, blue, alpha already
};

void SwapAllRedBlue(uint32_t* bits, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bits[i] = SwapRedBlue(bits[i]);
}

// Each thread has its own list, so no lock is needed, but the load must run on the thread that
// decoded ahead. Unused entries stay until DropImagesDecodedAhead.
thread_local std::vector<DecodedAhead> tDecodedAhead;

} // namespace

void DecodeImageAhead(const std::string& path, bool swapToRGBA)
{
    DecodedAhead entry;
    // A batch's picture is taken here, where waiting for its helper holds no lock; one that did not decode is
    // kept as such, so the load does not try it again under the lock.
    DecodeBatch* batch = DecodeBatch::ForThisThread();
    // Take answering true with null pixels means that the batch had the path but could not decode
    // it, and such an entry is stored. If the batch does not have the path, LoadImageBits is
    // asked, and its failure stores nothing. That call also takes out an earlier entry for the
    // same path, which is then added again below.
    if (!(batch != nullptr && batch->Take(path, entry.mPixels, entry.mWidth, entry.mHeight)) &&
        !LoadImageBits(path.c_str(), entry.mPixels, &entry.mWidth, &entry.mHeight, false))
        return;
    if (entry.mPixels && swapToRGBA) {
        SwapAllRedBlue(entry.mPixels.get(), size_t(entry.mWidth) * size_t(entry.mHeight));
        entry.mSwapped = true;
    }
    entry.mPath = path;
    tDecodedAhead.push_back(std::move(entry));
}

void DropImagesDecodedAhead()
{
    tDecodedAhead.clear();
}

bool LoadImageBits(const char* path, std::unique_ptr<uint32_t[]>& pixels, int* width, int* height,
                   bool swapToRGBA)
{
    if (path == nullptr)
        return false;
    for (auto ahead = tDecodedAhead.begin(); ahead != tDecodedAhead.end(); ++ahead) {
        // Paths are compared as exact text, extension included, so the load must use the same
        // spelling as the decode ahead.
        if (ahead->mPath != path)
            continue;
        if (!ahead->mPixels) {
            // The recorded failure is used up as well, so the next load of this path tries the
            // decoders again.
            tDecodedAhead.erase(ahead);
            return false;
        }
        // Exchanging red and blue twice restores the original, so one swap converts in either
        // direction.
        if (swapToRGBA != ahead->mSwapped)
            SwapAllRedBlue(ahead->mPixels.get(), size_t(ahead->mWidth) * size_t(ahead->mHeight));
        if (width != nullptr)
            *width = ahead->mWidth;
        if (height != nullptr)
            *height = ahead->mHeight;
        // The pixels are moved out before the erase, which destroys the entry.
        pixels = std::move(ahead->mPixels);
        tDecodedAhead.erase(ahead);
        return true;
    }
    if (DecodeBatch* batch = DecodeBatch::ForThisThread()) {
        int w = 0, h = 0;
        if (batch->Take(path, pixels, w, h)) {
            // The batch has already tried this path and failed, so the decoders below are not
            // asked again.
            if (!pixels)
                return false;
            if (swapToRGBA) {
                const size_t count = size_t(w) * size_t(h);
                uint32_t* bits = pixels.get();
                for (size_t i = 0; i < count; ++i)
                    bits[i] = SwapRedBlue(bits[i]);
            }
            if (width != nullptr)
                *width = w;
            if (height != nullptr)
                *height = h;
            return true;
        }
    }
    std::string base(path);
    const size_t dot = base.rfind('.');
    const size_t slash = base.rfind('/');
    const size_t backslash = base.rfind('\\');
    // A path with no dot is compared whole. The comparison is case-sensitive.
    const std::string dotText = dot == std::string::npos ? base : base.substr(dot);
    // BMP is not a picture format here, and compressed textures have their own loader.
    if (dotText == ".bmp" || dotText == ".dds")
        return false;
    // The dot is an extension only if it follows the last separator: "images/pic.png" becomes
    // "images/pic", while "pack.v2/pic" stays whole. The decoders receive the path without its
    // extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        (backslash == std::string::npos || dot > backslash))
        base.erase(dot);

    std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(base);
    for (int attempt = 0; !image && attempt < kJpgRetries; ++attempt) {
        PakFile* jpg = PakFileOpen(base + ".jpg", "rb");
        // With no ".jpg" present there is nothing to wait for, so a missing picture costs no
        // sleep.
        if (jpg == nullptr)
            break;
        PakFileClose(jpg);
        SleepMs(1);
        image = ImageLib::GetImage(base);
    }
    if (!image || !image->mBits || image->mWidth <= 0 || image->mHeight <= 0)
        return false;

    if (swapToRGBA) {
        const size_t count = size_t(image->mWidth) * size_t(image->mHeight);
        uint32_t* bits = image->mBits.get();
        for (size_t i = 0; i < count; ++i)
            bits[i] = SwapRedBlue(bits[i]);
    }
    if (width != nullptr)
        *width = image->mWidth;
    if (height != nullptr)
        *height = image->mHeight;
    pixels = std::move(image->mBits);
    return true;
}

std::unique_ptr<uint32_t[]> LoadImageWithAlpha(const char* colourPath, const char* alphaPath, int* width,
                                               int* height, bool swapToRGBA)
{
    std::unique_ptr<uint32_t[]> colour;
    int w = 0;
    int h = 0;
    const bool hasAlphaPath = alphaPath != nullptr && alphaPath[0] != '\0';
    // If the colour picture does not load, the alpha picture alone can stand in for it. Null is
    // returned when that fails too, with width and height left unwritten.
    if (!LoadImageBits(colourPath, colour, &w, &h, swapToRGBA)) {
        if (!hasAlphaPath)
            return nullptr;
        std::unique_ptr<uint32_t[]> alpha;
        if (!LoadImageBits(alphaPath, alpha, &w, &h, swapToRGBA))
            return nullptr;
        const size_t count = size_t(w) * size_t(h);
        // The low byte becomes the alpha and the colour bits stay: 0xFF404040 turns into
        // 0x40404040. For a grey picture the red and blue order makes no difference.
        for (size_t i = 0; i < count; ++i)
            alpha[i] = (alpha[i] & 0x00FFFFFFu) | ((alpha[i] & 0xFFu) << 24);
        colour = std::move(alpha);
    } else if (hasAlphaPath) {
        std::unique_ptr<uint32_t[]> alpha;
        int aw = 0;
        int ah = 0;
        // An alpha picture that fails to load or differs in size is ignored, and the colour
        // picture keeps its own alpha.
        if (LoadImageBits(alphaPath, alpha, &aw, &ah, swapToRGBA) && aw == w && ah == h) {
            const size_t count = size_t(w) * size_t(h);
            // Colour 0xFF112233 with alpha picture pixel 0xFF808080 gives 0x80112233.
            for (size_t i = 0; i < count; ++i)
                colour[i] = (colour[i] & 0x00FFFFFFu) | ((alpha[i] & 0xFFu) << 24);
        }
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return colour;
}

// The underscore goes before the extension: "images/pic.png" gives "images/pic_.png". A dot in a
// folder name does not count, so "pack.v2/pic" gives "pack.v2/pic_".
std::string AlphaCompanionPath(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return path + "_";
    return path.substr(0, dot) + "_" + path.substr(dot);
}

// ---- BMP writer ----

namespace {

// Bytes are written low first whatever the host's byte order, and bits above the lowest 16 are
// dropped.
void PutLE16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t v)
{
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

} // namespace

bool WriteBmpFile(const uint32_t* pixels, int width, int height, int strideBytes, const char* path,
                  bool reverseRows)
{
    if (pixels == nullptr || path == nullptr || width <= 0 || height <= 0 || int64_t(strideBytes) < int64_t(width) * 4)
        return false;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint64_t dataBytes = uint64_t(rowBytes) * uint32_t(height);
    // The whole file, 54 header bytes included, must fit a signed 32-bit size. This is tested
    // before opening, so a refused picture creates no file.
    if (dataBytes > 0x7FFFFFFFu - 54)
        return false;
    FILE* file = OpenDiskFile(std::string(path), std::string("wb"));
    if (file == nullptr)
        return false;

    // The header is 14 bytes of file header followed by 40 bytes of picture header, and the field
    // order is fixed by the format.
    std::vector<uint8_t> header;
    header.reserve(54);
    header.push_back('B');
    header.push_back('M');
    PutLE32(header, uint32_t(54 + dataBytes));
    PutLE32(header, 0);
    PutLE32(header, 54);
    PutLE32(header, 40);
    PutLE32(header, uint32_t(width));
    // A positive height means that rows are stored bottom first, so the first row written appears
    // at the bottom.
    PutLE32(header, uint32_t(height));
    PutLE16(header, 1);
    PutLE16(header, 24);
    PutLE32(header, 0);
    PutLE32(header, uint32_t(dataBytes));
    PutLE32(header, 0);
    PutLE32(header, 0);
    PutLE32(header, 0);
    PutLE32(header, 0);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();

    std::vector<uint8_t> row(rowBytes, 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
    for (int n = 0; ok && n < height; ++n) {
        // With reverseRows the last source row is written first, which shows a top-down buffer
        // upright; without it the buffer must already run bottom-up.
        const int r = reverseRows ? height - 1 - n : n;
        const uint8_t* src = bytes + size_t(r) * size_t(strideBytes);
        // Three of each pixel's four bytes are copied and the last is dropped. The padding at the
        // end of the row is never written to, so it keeps its initial zeros.
        for (int x = 0; x < width; ++x)
            std::memcpy(&row[size_t(x) * 3], src + size_t(x) * 4, 3);
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // The file is closed even after a failed write. Closing flushes buffered data, so an error
    // here also means an incomplete file, which stays on disk.
    if (std::fclose(file) != 0)
        ok = false;
    return ok;
}

} // namespace Mivo
