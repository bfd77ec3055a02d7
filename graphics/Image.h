// Materials, images, combiners and the textures they share: the renderer-independent bases every
// back end derives from, plus the shared pixel loaders and the BMP writer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Quad.h"

namespace Mivo {

struct PakFile;
class ImageAnimation;
class ImageTexture;

// What an image reads from the resource record that owns it. The resource layer's image record
// implements it; an image without a record answers from its own size.
class ImageRecord {
public:
    virtual ~ImageRecord() = default;

    // "W" / "H": -1 when the record gives no explicit size.
    virtual float GetExplicitWidth() const = 0;
    virtual float GetExplicitHeight() const = 0;
    virtual void SetExplicitWidth(float w) = 0;
    virtual void SetExplicitHeight(float h) = 0;
    virtual bool IsIPhoneSpecific() const = 0;
    virtual float GetIPhoneScale() const = 0;
    // The size of one cell of the image's rows x cols grid.
    virtual float GetCellWidth() const = 0;
    virtual float GetCellHeight() const = 0;
    virtual int GetHotSpotX() const = 0;
    virtual int GetHotSpotY() const = 0;
    virtual ImageAnimation* GetAnimation() = 0;
    // The animation's cell for a time, in whatever unit the caller uses.
    virtual int GetAnimFrame(int time) = 0;
};

// Anything the renderer can texture from.
class Material {
public:
    Material() = default;
    virtual ~Material() = default;

    virtual void Unload() = 0;
    // Prepares the texture stages for this material from the given stage on.
    virtual bool Apply(int stage) = 0;
    virtual bool Contains(const Material* material) const;
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual int GetPixelWidth() const;
    virtual int GetPixelHeight() const;
    virtual Quad* GetTexCoords();

    const std::string& GetName() const { return mName; }
    // Scrolling renderables switch to repeat wrapping when this is true.
    bool IsPowerOfTwo() const { return mPowerOfTwo; }
    int16_t GetStageCount() const { return mStageCount; }

    int mAlphaOp = 0;
    int mWidth = 1;
    int mHeight = 1;
    std::string mName;
    std::string mPath;
    // Corners top-left, top-right, bottom-right, bottom-left.
    Quad mTexCoords;
    bool mPowerOfTwo = false;
    int16_t mStageCount = 0;
};

// A drawable picture: a texture of its own or a region of an atlas texture.
class Image : public Material {
public:
    Image() = default;

    // Forgets the picture; the atlas placement stays until the back end clears it.
    void Unload() override;
    float GetWidth() const override;
    float GetHeight() const override;
    int GetPixelWidth() const override;
    int GetPixelHeight() const override;

    virtual std::shared_ptr<ImageTexture> AcquireTexture(int w, int h);
    virtual std::shared_ptr<ImageTexture> GetTexture() const;
    virtual bool SetTexture(std::shared_ptr<ImageTexture> texture);
    virtual bool IsTextureCurrent() const;
    virtual bool LoadFromFile(const char* path, const char* alphaPath) = 0;
    virtual bool Create(int w, int h) = 0;
    // Pixels are w * h 32-bit values in the byte order the back end wants.
    virtual bool SetBits(int w, int h, const uint32_t* pixels) = 0;
    virtual int GetTextureFormat() const;
    virtual void FinishLoad(const std::string& name, const std::string& path);
    // The end of every back end's file load: the picture's size, current, named after its file.
    void FinishFileLoad(int w, int h, const char* path, const char* alphaPath);
    virtual void* PassThrough(void* p) { return p; }
    virtual bool IsPending() const { return mPending; }
    // Reads a rectangle of the image's texture as 0xAARRGGBB values.
    virtual bool ReadPixels(int x, int y, int w, int h, uint32_t* out);
    // The alpha of a rectangle of the image's texture when the back end knows it without reading the device.
    virtual bool ReadKnownAlpha(int, int, int, int, uint8_t*) { return false; }
    virtual bool HasTexture() const { return false; }
    virtual void UpdateTexCoords();
    virtual void SetPending(bool pending) { mPending = pending; }
    virtual void SetTextureCurrent(bool current) { mTextureCurrent = current; }

    // w and h are the image's own size, not the size it takes in the atlas.
    void SetAtlasPlacement(int x, int y, bool rotated, int w, int h);
    void ClearAtlasPlacement();

    float GetOriginalWidth() const;
    float GetOriginalHeight() const;
    ImageAnimation* GetAnimation() const;
    int GetAnimFrame(int time) const;
    int GetHotSpotX() const;
    int GetHotSpotY() const;

    // The pixel size when the image has a texture; 0, 0 and false otherwise.
    bool GetLoadedSize(int& w, int& h) const;
    // Copies the image's pixels (0xAARRGGBB, rows top to bottom, upright even when the atlas holds
    // them turned) into a buffer of at least w * h * 4 bytes.
    bool GetBits(uint32_t* buffer, int bufferBytes);
    // The alpha of the same pixels, w * h bytes: known to the back end when it can, read from the pixels else.
    bool GetAlpha(uint8_t* buffer, int bufferBytes);

    ImageRecord* mResource = nullptr;
    int mAtlasX = 0;
    int mAtlasY = 0;
    bool mAtlasRotated = false;
    bool mInAtlas = false;
    // First texture row of the image inside its own texture.
    int mRowOffset = 0;
    bool mTextureCurrent = false;
    // A pending image is skipped by every draw.
    bool mPending = false;
    // Every texel of its own texture is fully opaque (known from the file's pixels when the texture holds
    // exactly them); false whenever that is not known.
    bool mOpaque = false;
};

// Whether every one of the n pixels (32-bit, alpha in the top byte) is fully opaque.
bool ArePixelsOpaque(const uint32_t* pixels, size_t n);

// Two materials combined in two texture stages.
class Combiner : public Material {
public:
    Combiner() { mAlphaOp = 2; }

    bool Contains(const Material* material) const override;

    int mColorOp = 0;
    // Not owned.
    Material* mFirst = nullptr;
    Material* mSecond = nullptr;
};

// The renderer's texture object, shared by the images drawn from it.
class ImageTexture {
public:
    // mFormat values.
    static constexpr int kFormatPixels = 0;
    static constexpr int kFormatCompressed = 6;
    // Bytes of one 4 x 4 block of the compressed (DXT5) format.
    static constexpr int kCompressedBlockBytes = 16;

    ImageTexture() = default;
    virtual ~ImageTexture() = default;

    virtual int GetWidth() const { return mWidth; }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetByteSize() const { return mByteSize; }
    // Whether the device texture exists with no pixel data waiting.
    virtual bool IsCreated() const = 0;
    // Makes the device texture from the waiting data.
    virtual bool Upload() = 0;
    // The compressed form first, then the picture formats; a failure leaves the loaded version 0.
    virtual bool Load(const char* path, int w, int h);
    virtual bool DumpToFile(const char* path);
    virtual void SetRequestedVersion(int version) { mRequestedVersion = version; }
    virtual int GetRequestedVersion() const { return mRequestedVersion; }
    virtual int GetLoadedVersion() const { return mLoadedVersion; }
    virtual int BumpLoadedVersion() { return ++mLoadedVersion; }
    virtual void SetLoadedVersion(int version) { mLoadedVersion = version; }
    virtual int GetFormat() const { return mFormat; }
    virtual bool Create(int w, int h) { return CreateEmpty(w, h); }
    // An empty (zeroed) w x h texture.
    virtual bool CreateEmpty(int w, int h) = 0;
    // path is the picture path; the compressed file is path + ".dds".
    virtual bool LoadDds(const char* path, int w, int h) = 0;
    // Through LoadImageBits.
    virtual bool LoadImage(const char* path, int w, int h) = 0;

    // Opens a compressed texture file (path already ends in ".dds") positioned at its payload,
    // past the 128-byte header. The size comes from the caller. dataSize is the payload of the
    // top level, ((w + 3) / 4) * ((h + 3) / 4) blocks: a file whose payload is shorter, or a size
    // that is not positive, gives null. The caller closes the file with PakFileClose.
    PakFile* OpenCompressed(const char* path, int w, int h, int& dataSize, int& format);
    // Bytes of the compressed top level of a w x h texture; 0 for sizes out of range.
    static int CompressedByteSize(int w, int h);

    int mRequestedVersion = 0;
    int mLoadedVersion = 0;
    int mWidth = 1;
    int mHeight = 1;
    int mByteSize = 0;
    int mFormat = kFormatPixels;
};

// Largest side and pixel count a picture may have; larger sizes are taken as broken files.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(8192) * 8192;
bool IsSaneImageSize(int64_t w, int64_t h);
// True when the w x h rectangle at (x, y) lies within a width x height area. Safe for any ints: data
// files can hold numbers near the limits, and a sum that wraps would pass a naive check.
bool RectFitsInside(int x, int y, int w, int h, int width, int height);

// Decodes a picture file (TGA, JPEG, PNG or GIF, tried by extension) into 32-bit pixels. The pixels
// are 0xAARRGGBB (bytes blue, green, red, alpha), or with swapToRGBA bytes red, green, blue, alpha.
// ".bmp" and ".dds" paths are refused.
bool LoadImageBits(const char* path, std::unique_ptr<uint32_t[]>& pixels, int* width, int* height,
                   bool swapToRGBA);
// Decodes a picture now, outside any lock, for the next LoadImageBits of the same path on this thread, which
// takes it instead of decoding while it holds the renderer's lock; a picture of this thread's decode batch is
// taken from it here (waiting for its helper if need be). A path that does not decode is left to that call,
// unless the batch tried it already. With swapToRGBA the bytes are put in the order red, green, blue, alpha
// here too, for a load that asks for them so. DropImagesDecodedAhead frees what no load took.
void DecodeImageAhead(const std::string& path, bool swapToRGBA = false);
void DropImagesDecodedAhead();
// The colour picture with its alpha taken from the first byte of a same-sized alpha picture; the
// alpha picture alone when the colour one is missing; null when neither loads. alphaPath may be
// null or empty.
std::unique_ptr<uint32_t[]> LoadImageWithAlpha(const char* colourPath, const char* alphaPath, int* width,
                                               int* height, bool swapToRGBA);
// The alpha companion of a picture path: "_" before the extension, or appended without one.
std::string AlphaCompanionPath(const std::string& path);
// Writes a 24-bit BMP; reverseRows stores buffer row 0 last. False (nothing written) for a size
// below 1, a stride shorter than a row, or a file that cannot be opened.
bool WriteBmpFile(const uint32_t* pixels, int width, int height, int strideBytes, const char* path,
                  bool reverseRows);

} // namespace Mivo
