// GlFramebuffer: one frame buffer object with an optional depth renderbuffer (render targets and texture
// read-back), and the decoder of block-compressed (DXT1 to DXT5) texture data used by the read-back.
#pragma once

#include <cstdint>
#include <memory>

namespace Mivo {

class GlRenderer;
class GlTexture;

class GlFramebuffer {
public:
    // Frame buffer objects of this renderer; null takes the System's renderer at Create.
    explicit GlFramebuffer(GlRenderer* renderer = nullptr);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool Create();
    bool CreateWithDepth(int w, int h);
    bool Bind();
    bool Unbind();
    // Makes the texture the first colour attachment; true when the frame buffer is complete.
    bool AttachTexture(GlTexture* texture);
    // Bytes red, green, blue, alpha of the bound frame buffer, rows as GL keeps them (bottom row first).
    bool ReadPixels(int x, int y, int w, int h, void* out);
    void Release();

    unsigned GetName() const { return mName; }
    unsigned GetDepthName() const { return mDepthName; }
    bool IsBound() const { return sBound == this; }
    // Whether the renderer that made the names still has its device.
    bool IsAlive() const { return Live() != nullptr; }
    // The frame buffer bound at the moment; null for the window's.
    static GlFramebuffer* GetBound() { return sBound; }

private:
    // The renderer while its device objects live; null once it has shut down.
    GlRenderer* Live() const;

    unsigned mName = 0;
    unsigned mDepthName = 0;
    GlRenderer* mRenderer = nullptr;
    // The renderer's device token: once it has expired the names belong to a context that is gone.
    std::weak_ptr<int> mRendererToken;
    int mWidth = -1;
    int mHeight = -1;

    static GlFramebuffer* sBound;
};

// Block-compressed texture formats (ImageTexture format numbers).
constexpr int kFormatDxt1 = 2;
constexpr int kFormatDxt2 = 3;
constexpr int kFormatDxt3 = 4;
constexpr int kFormatDxt4 = 5;
constexpr int kFormatDxt5 = 6;

struct BlockRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const BlockRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Bytes of one 4 x 4 block of a compressed format; 0 for others.
int DxtBlockBytes(int format);
// Widens a rectangle to whole 4 x 4 blocks.
BlockRect AlignRectToBlocks(int x, int y, int w, int h);
// Decodes one block into four rows of four ARGB values, outPitch bytes apart.
void DecodeDxtBlock(const uint8_t* block, int format, uint32_t* out, int outPitch);
// Decodes a w x h area (multiples of 4) of DXT1, DXT3 or DXT5 data whose block rows are dataPitch bytes apart.
bool DecodeDxtImage(int format, const uint8_t* data, int w, int h, int dataPitch, uint32_t* out);
// The requested rectangle out of data starting at the aligned rectangle's first block.
bool ReadCompressedRect(const uint8_t* data, int format, int dataPitch, const BlockRect& requested,
                        const BlockRect& aligned, uint32_t* out);

} // namespace Mivo
