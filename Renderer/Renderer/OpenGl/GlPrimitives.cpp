// The OpenGL drawing primitives: quads into the scratch and batch buffers, screen scale and pixel
// snapping, clipping, and client-array draws whose pointers are set only when they change.
#include <cmath>

#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "base/Utils.h"
#include "platform/TexelGrid.h"

namespace Mivo {

namespace E = Platform::GlEnum;

namespace {

// Distance in bytes from one vertex to the next, as the GL pointer calls take it.
constexpr int kStride = int(sizeof(RenderVertex));
constexpr int kLineStride = int(sizeof(LineVertex));

} // namespace

namespace {

// The common quad, plus the colour word this back end reads (red and blue swapped).
void SetGlColour(RenderVertex* out, int argb)
{
    // GL reads the colour as the bytes red, green, blue, alpha. On a little-endian machine
    // 0xFF102030 has to become 0xFF302010 to lie in memory as 10 20 30 FF.
    const int colour = int(SwapRedBlue(uint32_t(argb)));
    for (int i = 0; i < 6; ++i)
        out[i].mColorGL = colour;
}

// Positions to window pixels, in place; at scale (1, 1) every product would be the position itself.
template <typename Vertex>
void ScaleToScreen(Vertex* vertices, int count, const MivoVector2& scale)
{
    if (scale.x == 1.0f && scale.y == 1.0f)
        return;
    for (int i = 0; i < count; ++i) {
        vertices[i].mX *= scale.x;
        vertices[i].mY *= scale.y;
    }
}

} // namespace

void GlRenderer::BuildQuadGl(RenderVertex* out, float x, float y, float w, float h, int argb, const Quad& tc)
{
    BuildQuad(out, x, y, w, h, argb, tc);
    SetGlColour(out, argb);
}

void GlRenderer::BuildQuadTransformedGl(RenderVertex* out, const MivoMatrix3& m, float w, float h, int argb,
                                        const Quad& tc)
{
    BuildQuadTransformedInto(out, m, w, h, argb, tc);
    SetGlColour(out, argb);
}

// Snapping is switched off first: the flag may still be set from an earlier image, and
// DrawTriangles would then move this rectangle to that image's place.
void GlRenderer::PrimFillRect(float x, float y, float w, float h, int argb)
{
    mSnapActive = false;
    BuildQuadGl(mQuadScratch, x, y, w, h, argb, mUnitTexCoords);
    DrawTrianglesClipped(mQuadScratch, 6);
}

void GlRenderer::PrimFillRectTransformed(const MivoMatrix3& m, float w, float h, int argb)
{
    mSnapActive = false;
    BuildQuadTransformedGl(mQuadScratch, m, w, h, argb, mUnitTexCoords);
    DrawTrianglesClipped(mQuadScratch, 6);
}

// The snap state is worked out before the quad is built. The quad keeps its unsnapped positions
// for clipping, and DrawTriangles puts in the snapped corners at the end.
void GlRenderer::PrimImage(Image* image, float x, float y, float w, float h, int argb, const Quad& tc)
{
    SnapImageRect(image, x, y, w, h);
    BuildQuadGl(mQuadScratch, x, y, w, h, argb, tc);
    DrawTrianglesClipped(mQuadScratch, 6);
}

void GlRenderer::PrimImageTransformed(Image* image, const MivoMatrix3& m, float w, float h, int argb, const Quad& tc)
{
    SnapImageTransformed(image, m, w, h);
    BuildQuadTransformedGl(mQuadScratch, m, w, h, argb, tc);
    DrawTrianglesClipped(mQuadScratch, 6);
}

void GlRenderer::PrimImageBatch(const Quad& tc, const SpriteRecord* records, int count)
{
    // A batch can come down to one sprite, whose six vertices DrawTriangles would take for a
    // snapped image if the flag were left on.
    mSnapActive = false;
    BatchSprites(
        tc, records, count,
        [this](RenderVertex* out, const SpriteRecord& r, const Quad& sub) {
            BuildQuadGl(out, r.mX, r.mY, r.mWidth, r.mHeight, r.mColor, sub);
        },
        [this](RenderVertex* vertices, int n) { DrawTrianglesClipped(vertices, n); });
}

void GlRenderer::PrimImageBatchTransformed(const Quad& tc, const SpriteMatrixRecord* records, int count)
{
    mSnapActive = false;
    BatchSprites(
        tc, records, count,
        [this](RenderVertex* out, const SpriteMatrixRecord& r, const Quad& sub) {
            BuildQuadTransformedGl(out, r.mMatrix, r.mWidth, r.mHeight, r.mColor, sub);
        },
        [this](RenderVertex* vertices, int n) { DrawTrianglesClipped(vertices, n); });
}

// Goes past DrawTrianglesClipped, so the software clipping and the pixel snapping have no part in
// it.
void GlRenderer::PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int stageCount)
{
    BuildQuadGl(mQuadScratch, x, y, w, h, argb, tc);
    DrawMultiTexturedQuad(mQuadScratch, stageCount);
}

void GlRenderer::PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                         int stageCount)
{
    BuildQuadTransformedGl(mQuadScratch, m, w, h, argb, tc);
    DrawMultiTexturedQuad(mQuadScratch, stageCount);
}

// Clips in the caller's coordinates, before DrawTriangles scales them to window pixels. A quad
// clipped away entirely draws nothing.
void GlRenderer::DrawTrianglesClipped(RenderVertex* vertices, int count)
{
    if (!mClipping) {
        DrawTriangles(vertices, count);
        return;
    }
    // The clipper works on whole triangles, so a list with a vertex too many or too few is not
    // drawn at all.
    if (count % 3 != 0)
        return;
    // A clipped quad may still have six vertices; with snapping on, they would be overwritten with
    // the full rectangle and the clipping lost.
    if (ClipTriangles(vertices, count / 3, mClipOutput))
        mSnapActive = false;
    if (!mClipOutput.empty())
        DrawTriangles(mClipOutput.data(), int(mClipOutput.size()));
}

// The flags mirror GL's state so that arrays already on are not switched on again. Passing false
// does not switch the coordinates off; the line methods do that themselves.
void GlRenderer::EnableArrays(bool texCoords)
{
    if (texCoords && !mTexCoordArrayEnabled) {
        mGl.EnableClientState(E::TEXTURE_COORD_ARRAY);
        mTexCoordArrayEnabled = true;
    }
    if (!mColorArrayEnabled) {
        mGl.EnableClientState(E::COLOR_ARRAY);
        mColorArrayEnabled = true;
    }
    if (!mVertexArrayEnabled) {
        mGl.EnableClientState(E::VERTEX_ARRAY);
        mVertexArrayEnabled = true;
    }
}

// Skipping an unchanged pointer is sound because GL reads client arrays at the draw call, not
// here: the scratch buffer can be refilled and drawn again from the same address.
void GlRenderer::SetVertexArray(const void* pointer, int stride, int size)
{
    if (pointer == mVertexPointer && stride == mVertexStride && size == mVertexSize)
        return;
    mVertexPointer = pointer;
    mVertexStride = stride;
    mVertexSize = size;
    mGl.VertexPointer(size, E::FLOAT, stride, pointer);
}

void GlRenderer::SetColorArray(const void* pointer, int stride)
{
    if (pointer == mColorPointer && stride == mColorStride)
        return;
    mColorPointer = pointer;
    mColorStride = stride;
    mGl.ColorPointer(4, E::UNSIGNED_BYTE, stride, pointer);
}

// Changes the vertices in place, so a buffer must be rebuilt before it is drawn again, or it would
// be scaled twice.
void GlRenderer::DrawTriangles(RenderVertex* vertices, int count)
{
    EnableArrays(true);
    // Corner and size are already in window pixels, so they replace the positions and no scaling
    // follows. The order is top-left, top-right, bottom-left, then top-right, bottom-right,
    // bottom-left, as the quads are built.
    if (mSnapActive && count == 6) {
        const MivoVector2 c = mSnapCorner;
        const float w = mSnapWidth, h = mSnapHeight;
        const float xs[6] = {c.x, c.x + w, c.x, c.x + w, c.x + w, c.x};
        const float ys[6] = {c.y, c.y, c.y + h, c.y, c.y + h, c.y + h};
        for (int i = 0; i < 6; ++i)
            vertices[i].mX = xs[i], vertices[i].mY = ys[i];
    } else {
        ScaleToScreen(vertices, count, mScreenScale);
    }
    SetColorArray(&vertices[0].mColorGL, kStride);
    SetVertexArray(&vertices[0].mX, kStride, 2);
    SetTexCoordPointer(&vertices[0].mU, kStride, 0);
    // Has to follow the scaling or snapping above, because the filter is chosen from the final
    // positions.
    if (count == 6)
        ChooseQuadFilter(vertices);
    if (mWaitingClear != 0)
        SettleWaitingClear(vertices, count);
    mGl.DrawArrays(E::TRIANGLES, 0, count);
}

// Drops the colour part of a delayed clear when this quad paints over everything anyway. Other
// parts, such as depth, are still sent, and this happens before the draw call so that the clear
// cannot erase the quad.
void GlRenderer::SettleWaitingClear(const RenderVertex* vertices, int count)
{
    // Without blending, alpha test or outlines every pixel the quad covers takes its colour and alpha.
    const bool opaque = !mBlendEnabled && (!mAlphaTestEnabled || mAlphaFunc == ALPHAFUNC_ALWAYS) && mFillSolid;
    if ((mWaitingClear & E::COLOR_BUFFER_BIT) != 0 && count == 6 && opaque && QuadCoversFrameBuffer(vertices))
        mWaitingClear &= ~unsigned(E::COLOR_BUFFER_BIT);
    SendWaitingClear();
}

// Answers false whenever coverage is not certain; that costs only a clear that might have been
// spared, while a wrong true would leave old pixels standing.
bool GlRenderer::QuadCoversFrameBuffer(const RenderVertex* quad)
{
    // The clear covers the whole frame buffer bound: the window's or the render target's texture.
    int width = 0, height = 0;
    GlFramebuffer* bound = GlFramebuffer::GetBound();
    if (mRenderTarget) {
        const std::shared_ptr<GlTexture>& texture = mRenderTarget->GetGlTexture();
        // The size is taken from the target's texture, so the frame buffer bound must be that
        // texture's own.
        if (!texture || bound == nullptr || bound != texture->GetFramebuffer().get())
            return false;
        width = texture->GetWidth();
        height = texture->GetHeight();
    } else if (bound != nullptr || !GetWindowPixelSize(width, height)) {
        return false;
    }
    // Nothing is drawn outside the viewport.
    const int* v = mSentViewport;
    // The viewport must reach every edge: with a frame buffer 800 wide, a viewport from 0 with
    // width 799 already fails.
    if (width <= 0 || height <= 0 || v[0] > 0 || v[1] > 0 || v[0] + v[2] < width || v[1] + v[3] < height)
        return false;
    // Two triangles sharing the diagonal of one quad, as the quads are built.
    const auto samePlace = [quad](int a, int b) { return quad[a].mX == quad[b].mX && quad[a].mY == quad[b].mY; };
    if (!samePlace(1, 3) || !samePlace(2, 5))
        return false;
    // The model-view as sent (depth turned over after it), then the projection; both must be affine.
    const float* mv = mModelView.m;
    const float* p = mProjection.m;
    if (mv[3] != 0.0f || mv[7] != 0.0f || mv[11] != 0.0f || mv[15] != 1.0f || p[3] != 0.0f || p[7] != 0.0f ||
        p[11] != 0.0f || p[15] != 1.0f)
        return false;
    // These vertices go round the quad: top-left, top-right, bottom-right, bottom-left.
    const int corner[4] = {0, 1, 4, 2};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const RenderVertex& q = quad[corner[i]];
        // The quad lies at z = 0, so the matrix elements that multiply z are left out.
        const float ex = q.mX * mv[0] + q.mY * mv[4] + mv[12];
        const float ey = q.mX * mv[1] + q.mY * mv[5] + mv[13];
        const float ez = -(q.mX * mv[2] + q.mY * mv[6] + mv[14]);
        const float cx = ex * p[0] + ey * p[4] + ez * p[8] + p[12];
        const float cy = ex * p[1] + ey * p[5] + ez * p[9] + p[13];
        // The test below is a negated less-than, so a depth that is not a number also gives false.
        const float cz = ex * p[2] + ey * p[6] + ez * p[10] + p[14];
        // Inside the depth range with room to spare, or clipping could take part of it.
        if (!(std::fabs(cz) < 1.0f - Platform::kPixelEdge))
            return false;
        // Maps -1..1 onto the viewport: with v[0] = 0 and v[2] = 800, cx = 0.5 lands at 600.
        x[i] = float(v[0]) + (cx + 1.0f) * 0.5f * float(v[2]);
        y[i] = float(v[1]) + (cy + 1.0f) * 0.5f * float(v[3]);
    }
    return Platform::RectangleCovers(x, y, 0.0f, 0.0f, float(width), float(height));
}

// Uses point filtering where the texels fall exactly on pixels, as linear filtering could then
// only blur. The requested filters are kept apart from those in use, so the next quad that does
// not line up goes back to linear.
void GlRenderer::ChooseQuadFilter(const RenderVertex* quad)
{
    StageState& s = mStages[0];
    if (mCurrentStage != 0 || !s.mTexture || s.mName == 0)
        return;
    int minFilter = s.mReqMinFilter, magFilter = s.mReqMagFilter;
    if ((minFilter == FILTER_LINEAR || magFilter == FILTER_LINEAR) && QuadTexelsOnPixels(quad))
        minFilter = magFilter = FILTER_POINT;
    if (minFilter == s.mMinFilter && magFilter == s.mMagFilter)
        return;
    s.mMinFilter = minFilter;
    s.mMagFilter = magFilter;
    SendFilters(minFilter, magFilter);
    // GL keeps filters with the texture object, so the texture has to remember what was last sent
    // for it.
    s.mTexture->mMinFilter = minFilter;
    s.mTexture->mMagFilter = magFilter;
}

bool GlRenderer::QuadTexelsOnPixels(const RenderVertex* quad) const
{
    // The test looks at stage 0 only, so it cannot speak for a quad that also draws from a second
    // texture.
    if (mStageCount > 1 && mStages[1].mName != 0)
        return false;
    // Positions go through the model-view and projection (row vectors), then the viewport; a projective
    // matrix never maps texels on pixels.
    if (!mPixelMatrixKnown) {
        // The product is kept between quads, so code that changes the model-view or the projection
        // must clear mPixelMatrixKnown.
        mPixelMatrix = mModelView * mProjection;
        mPixelMatrixKnown = true;
    }
    const cMatrix4x4& m = mPixelMatrix;
    if (m.m[3] != 0.0f || m.m[7] != 0.0f || m.m[11] != 0.0f || m.m[15] != 1.0f)
        return false;
    const float texW = float(mStages[0].mTexture->GetWidth()), texH = float(mStages[0].mTexture->GetHeight());
    // The quad's corners top-left, top-right, bottom-right and bottom-left are its vertices 0, 1, 4 and 2.
    const int corner[4] = {0, 1, 4, 2};
    Platform::TexelQuad q;
    for (int i = 0; i < 4; ++i) {
        const RenderVertex& v = quad[corner[i]];
        const MivoVector3 p = m.TransformPoint(MivoVector3(v.mX, v.mY, 0.0f));
        // Positions become window pixels and coordinates become texels, so that both can be
        // compared in the same unit: u = 0.5 on a texture 256 wide is texel 128.
        q.x[i] = float(mSentViewport[0]) + (p.x + 1.0f) * 0.5f * float(mSentViewport[2]);
        q.y[i] = float(mSentViewport[1]) + (p.y + 1.0f) * 0.5f * float(mSentViewport[3]);
        q.s[i] = v.mU * texW;
        q.t[i] = v.mV * texH;
    }
    return Platform::TexelsOnPixels(q);
}

void GlRenderer::DrawMultiTexturedQuad(RenderVertex* vertices, int stageCount)
{
    // The whole clear is sent without asking whether the quad covers the frame buffer.
    SendWaitingClear();
    EnableArrays(true);
    ScaleToScreen(vertices, 6, mScreenScale);
    SetColorArray(&vertices[0].mColorGL, kStride);
    SetVertexArray(&vertices[0].mX, kStride, 2);
    // A combiner's own stage count stays 0 while its images are bound from stage 0 on: without a count
    // every leading stage with a texture takes this quad's coordinates, never those of an earlier draw.
    if (stageCount <= 0) {
        // Counting starts at 1, so stage 0 always gets coordinates. With textures on stages 0 and
        // 1 and none on stage 2 the count ends at 2.
        stageCount = 1;
        while (stageCount < mStageCount && mStages[stageCount].mName != 0)
            ++stageCount;
    }
    // All stages read the same coordinates from the same vertices.
    for (int stage = 0; stage < stageCount; ++stage)
        SetTexCoordPointer(&vertices[0].mU, kStride, stage);
    mGl.DrawArrays(E::TRIANGLES, 0, 6);
}

void GlRenderer::DrawLines2D(LineVertex* vertices, int count)
{
    mSnapActive = false;
    Use2DProjection();
    ClearTextures(0);
    // The coordinate array may still point at the buffer of an earlier quad, and GL would go on
    // reading from it for the line vertices if it stayed enabled.
    if (mTexCoordArrayEnabled) {
        mGl.DisableClientState(E::TEXTURE_COORD_ARRAY);
        mTexCoordArrayEnabled = false;
    }
    EnableArrays(false);
    ScaleToScreen(vertices, count, mScreenScale);
    SetColorArray(&vertices[0].mColorGL, kLineStride);
    SetVertexArray(&vertices[0].mX, kLineStride, 2);
    SendWaitingClear();
    mGl.DrawArrays(E::LINES, 0, count);
}

// Positions are in 3D space and go to GL with three components, so the screen scale is not applied
// as it is in DrawLines2D.
void GlRenderer::DrawLines3D(LineVertex* vertices, int count)
{
    Use3DProjection();
    ClearTextures(0);
    if (mTexCoordArrayEnabled) {
        mGl.DisableClientState(E::TEXTURE_COORD_ARRAY);
        mTexCoordArrayEnabled = false;
    }
    EnableArrays(false);
    SetColorArray(&vertices[0].mColorGL, kLineStride);
    SetVertexArray(&vertices[0].mX, kLineStride, 3);
    SendWaitingClear();
    mGl.DrawArrays(E::LINES, 0, count);
}

// Takes mSnapWidth and mSnapHeight, which the caller must have set, to the size of one cell when
// they are less than 0.9 pixels away. For an image 256 wide with 4 columns, 64.6 becomes 64 and 65
// stays.
void GlRenderer::SnapNativeSize(Image* image)
{
    int cols = 1, rows = 1;
    if (image != nullptr && image->mResource != nullptr) {
        // The record's cell size is the pixel size divided by cols and rows.
        const float cw = image->mResource->GetCellWidth();
        const float ch = image->mResource->GetCellHeight();
        // Adding 0.5 rounds to the nearest count, since the cell size may be a fraction: 100 /
        // 33.33 gives 3 columns. A cell width of 0 keeps the single column and avoids the
        // division.
        if (cw > 0.0f)
            cols = int(float(image->mWidth) / cw + 0.5f);
        if (ch > 0.0f)
            rows = int(float(image->mHeight) / ch + 0.5f);
    }
    // A count is 0 when the cell is more than twice as large as the image; the size is then left
    // as scaled.
    if (image == nullptr || cols <= 0 || rows <= 0)
        return;
    const float nativeW = float(image->mWidth / cols);
    const float nativeH = float(image->mHeight / rows);
    if (std::fabs(mSnapWidth - nativeW) < 0.9f)
        mSnapWidth = nativeW;
    if (std::fabs(mSnapHeight - nativeH) < 0.9f)
        mSnapHeight = nativeH;
}

// Computes the place in window pixels that DrawTriangles will use. The corner is rounded to a
// whole pixel: x = 10.3 at scale 1.5 is 15.45 and becomes 15.
void GlRenderer::SnapImageRect(Image* image, float x, float y, float w, float h)
{
    mSnapActive = mSnapToPixels && mScaleDiffers;
    if (!mSnapActive)
        return;
    const MivoVector2 p(x * mScreenScale.x, y * mScreenScale.y);
    mSnapCorner = MivoVector2(float(int(p.x + 0.5f)), float(int(p.y + 0.5f)));
    mSnapWidth = w * mScreenScale.x;
    mSnapHeight = h * mScreenScale.y;
    SnapNativeSize(image);
}

void GlRenderer::SnapImageTransformed(Image* image, const MivoMatrix3& m, float w, float h)
{
    // A rotated or scaled quad has no upright rectangle to snap, so only a pure translation
    // qualifies.
    mSnapActive = mSnapToPixels && mScaleDiffers && IsTranslationOnly(m);
    if (!mSnapActive)
        return;
    const MivoVector2 p(m.m[6] * mScreenScale.x, m.m[7] * mScreenScale.y);
    mSnapWidth = w * mScreenScale.x;
    mSnapHeight = h * mScreenScale.y;
    SnapNativeSize(image);
    // The translation is the centre of the image, so the corner must wait for the final size from
    // SnapNativeSize. For a centre at 100 and a width of 64 it is int(100 - 32 + 0.5) = 68.
    mSnapCorner = MivoVector2(float(int(p.x - mSnapWidth / 2.0f + 0.5f)), float(int(p.y - mSnapHeight / 2.0f + 0.5f)));
}

} // namespace Mivo
