// D3DImage and D3DCombiner: loading (with the checkerboard for a missing picture), atlas entries, render
// targets, pixel upload and read-back, and the stage set-up of both.
#include "Renderer/Renderer/DirectX/D3DImage.h"

#include "Renderer/Renderer/DirectX/D3DRendererBase.h"
#include "base/Utils.h"

namespace Mivo {

namespace {

// A missing picture stays visible: blue where x + y is odd, red where it is even.
std::unique_ptr<uint32_t[]> Checkerboard(int& w, int& h)
{
    w = h = 32;
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[32 * 32]);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[size_t(y * 32 + x)] = ((x + y) & 1) ? 0xFF0000FFu : 0xFFFF0000u;
    return pixels;
}

} // namespace

D3DImage::~D3DImage() = default;

void D3DImage::Unload()
{
    mTexture.reset();
    // Without its texture the image has to be loaded again before it can be drawn.
    mTextureCurrent = false;
}

std::shared_ptr<D3DTexture> D3DImage::AcquireNewTexture()
{
    if (mRenderer == nullptr)
        return nullptr;
    mTexture.reset();
    mTexture = std::dynamic_pointer_cast<D3DTexture>(mRenderer->CreateTexture());
    return mTexture;
}

bool D3DImage::Apply(int stage)
{
    if (!mTexture || mRenderer == nullptr)
        return false;
    D3DRendererBase& r = *mRenderer;
    r.SetTextureStage(stage + 1);
    r.SetTexture(nullptr);
    r.SetTextureStage(stage);
    r.ApplyDefaultMaterial();
    r.SetTexCoordIndex(0);
    r.SetColorOp(STAGEOP_MODULATE);
    r.SetAlphaOp(STAGEOP_MODULATE);
    r.SetMinFilter(FILTER_LINEAR);
    r.SetMagFilter(FILTER_LINEAR);
    r.SetBlendFunc(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    return true;
}

std::shared_ptr<ImageTexture> D3DImage::AcquireTexture(int w, int h)
{
    mOpaque = false;
    std::shared_ptr<D3DTexture> texture = AcquireNewTexture();
    if (texture && !texture->Create(w, h)) {
        mTexture.reset();
        texture.reset();
    }
    return texture;
}

std::shared_ptr<ImageTexture> D3DImage::GetTexture() const
{
    return mTexture;
}

bool D3DImage::SetTexture(std::shared_ptr<ImageTexture> texture)
{
    if (texture.get() == mTexture.get())
        return true;
    mOpaque = false;
    std::shared_ptr<D3DTexture> d3d = std::dynamic_pointer_cast<D3DTexture>(texture);
    // Current once its pixels are in, whether on the device already or waiting for their turn to go.
    mTextureCurrent = d3d && d3d->GetLoadedVersion() >= d3d->GetRequestedVersion();
    mTexture = std::move(d3d);
    return true;
}

bool D3DImage::LoadFromFile(const char* path, const char* alphaPath)
{
    bool result = true;
    int w = 0, h = 0;
    std::unique_ptr<uint32_t[]> pixels = LoadImageWithAlpha(path, alphaPath, &w, &h, false);
    if (!pixels) {
        pixels = Checkerboard(w, h);
        result = false;
    }
    ScopedRendererLock lock(mRenderer);
    mOpaque = false;
    if (mTexture)
        mTexture->BumpLoadedVersion();
    if (mInAtlas) {
        // Into the page's waiting pixels; a page already on the device is not filled here, under the
        // renderer's lock that the frame waits for: the picture takes a texture of its own.
        if (mTexture && !mTexture->IsCreated()) {
            if (!mTexture->WriteRect(pixels.get(), w, h, mAtlasX, mAtlasY, mAtlasRotated))
                return false;
            pixels.reset();
        } else {
            ClearAtlasPlacement();
        }
    }
    if (!mInAtlas) {
        if (!mTexture || mTexture->IsCreated())
            AcquireNewTexture();
        if (!mTexture)
            return false;
        const bool anySize = mRenderer->SupportsNonPowerOfTwo();
        const int tw = anySize ? w : NextPowerOf2(w), th = anySize ? h : NextPowerOf2(h);
        if (tw == w && th == h) {
            const bool opaque = ArePixelsOpaque(pixels.get(), size_t(w) * size_t(h));
            if (!mTexture->AdoptPixels(pixels, w, h))
                return false;
            mTexCoords.Set(0.0f, 0.0f, 1.0f, 1.0f);
            mOpaque = opaque;
        } else if (!mTexture->Create(tw, th) || !mTexture->WriteRect(pixels.get(), w, h, 0, 0, false)) {
            return false;
        }
    }
    FinishFileLoad(w, h, path, alphaPath);
    // To the device ahead of its first draw; an atlas page once its last entry is in.
    if (mRenderer != nullptr && mTexture && mTexture->GetLoadedVersion() >= mTexture->GetRequestedVersion())
        mRenderer->QueueUpload(mTexture);
    return result;
}

bool D3DImage::SetBits(int w, int h, const uint32_t* pixels)
{
    if (pixels == nullptr || w <= 0 || h <= 0 || mRenderer == nullptr)
        return false;
    Unload();
    const bool anySize = mRenderer->SupportsNonPowerOfTwo();
    const int tw = anySize ? w : NextPowerOf2(w), th = anySize ? h : NextPowerOf2(h);
    if (!AcquireTexture(tw, th) || !mTexture->WriteRect(pixels, w, h, 0, 0, false))
        return false;
    mName.clear();
    mPath.clear();
    mStageCount = 1;
    mWidth = w;
    mHeight = h;
    mTextureCurrent = true;
    // The picture may fill only the top-left part of a texture rounded up to powers of two.
    UpdateTexCoords();
    return true;
}

bool D3DImage::Create(int w, int h)
{
    Unload();
    if (mRenderer == nullptr || w <= 0 || h <= 0)
        return false;
    const int largest = mRenderer->GetMaxTextureSize();
    const int tw = w < largest ? NextPowerOf2(w) : largest;
    const int th = h < largest ? NextPowerOf2(h) : largest;
    std::shared_ptr<D3DTexture> texture = AcquireNewTexture();
    if (!texture || !texture->CreateAsRenderTarget(tw, th))
        return false;
    const float u = largest >= w ? float(w) / float(tw) : 1.0f;
    const float v = largest >= h ? float(h) / float(th) : 1.0f;
    mTexCoords.Set(0.0f, 0.0f, u, v);
    mWidth = w;
    mHeight = h;
    mName.clear();
    mTextureCurrent = true;
    return true;
}

bool D3DImage::ReadPixels(int x, int y, int w, int h, uint32_t* out)
{
    return mTexture ? mTexture->ReadPixels(x, y, w, h, out) : false;
}

bool D3DImage::ReadKnownAlpha(int x, int y, int w, int h, uint8_t* out)
{
    return mTexture ? mTexture->ReadKeptAlpha(x, y, w, h, out) : false;
}

bool D3DImage::BeginRenderTarget()
{
    return mTexture ? mTexture->BeginRenderTarget() : false;
}

bool D3DImage::EndRenderTarget()
{
    return mTexture ? mTexture->EndRenderTarget() : false;
}

// ---- D3DCombiner ----

bool D3DCombiner::Apply(int stage)
{
    const int first = stage;
    const int second = stage + (mFirst != nullptr ? mFirst->mStageCount : 0) + 1;
    // Each part leaves its own stage current: its texture is bound there.
    if (mFirst != nullptr && mFirst->Apply(first) && mRenderer != nullptr)
        mRenderer->SetTexture(mFirst);
    if (mSecond != nullptr && mSecond->Apply(second) && mRenderer != nullptr)
        mRenderer->SetTexture(mSecond);
    if (mRenderer == nullptr)
        return true;
    D3DRendererBase& r = *mRenderer;
    r.SetTextureStage(second);
    r.SetMinFilter(FILTER_LINEAR);
    r.SetMagFilter(FILTER_LINEAR);
    r.SetBlendFunc(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    if (mColorOp >= STAGEOP_MODULATE && mColorOp <= STAGEOP_TEXTURE)
        r.SetColorOp(mColorOp);
    switch (mAlphaOp) {
    case 0: r.SetAlphaOp(STAGEOP_PREVIOUS); break;
    case 1: r.SetAlphaOp(STAGEOP_TEXTURE); break;
    case 2: r.SetAlphaOp(STAGEOP_MODULATE); break;
    default: break;
    }
    return true;
}

} // namespace Mivo
