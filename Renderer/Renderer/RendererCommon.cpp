// The shared renderer implementation: projections, clip rectangle, statistics, lines and the drawing
// operations that set state through the back end and hand quads to its primitives.
#include "Renderer/Renderer/RendererCommon.h"

#include <cmath>
#include <cstring>

#include "base/Utils.h"

namespace Mivo {

namespace {

// Turns drawing calls into render state plus geometry and leaves the output to back-end functions
// such as DrawLines2D and PrimImage. Fills and images first run a prologue that sets material, 2D
// projection, texture and blending, then pass size, colour and texture coordinates on.
// mProjectionKind records which matrix is loaded (1 for 2D, 2 for 3D, 0 for any other), so
// SetupOrtho and SetupPerspective must have filled the matrices before the first switch. The value
// below is 0xFFFFFFFF, opaque white, which leaves a modulated texture unchanged.
constexpr int kWhite = -1;

} // namespace

RendererCommon::RendererCommon()
{
    // Corners run top left, top right, bottom right, bottom left; BuildQuad and
    // ComputeSubTexCoords rely on this order.
    mUnitTexCoords.mCorners[0] = MivoVector2(0.0f, 0.0f);
    mUnitTexCoords.mCorners[1] = MivoVector2(1.0f, 0.0f);
    mUnitTexCoords.mCorners[2] = MivoVector2(1.0f, 1.0f);
    mUnitTexCoords.mCorners[3] = MivoVector2(0.0f, 1.0f);
    mBatch = new RenderVertex[kBatchCapacity];
}

RendererCommon::~RendererCommon()
{
    delete[] mBatch;
}

void RendererCommon::GetAppArea(int& w, int& h)
{
    GetAppSize(w, h);
}

void RendererCommon::GetViewport(int& x, int& y, int& w, int& h)
{
    x = mViewportX;
    y = mViewportY;
    w = mViewportWidth;
    h = mViewportHeight;
}

void RendererCommon::SetClipRect(float x, float y, float w, float h)
{
    mClipRect = TRect<float>(x, y, w, h);
    int appW = 0, appH = 0;
    GetAppArea(appW, appH);
    // Clipping is off when the rectangle covers the whole area. The casts cut towards zero, so x =
    // 0.9 counts as 0 and a width of 800.7 matches an area 800 wide.
    mClipping = !(int(x) == 0 && int(y) == 0 && int(w) == appW && int(h) == appH);
}

TRect<float> RendererCommon::GetClipRect()
{
    return mClipRect;
}

void RendererCommon::ResetClipRect()
{
    int appW = 0, appH = 0;
    GetAppArea(appW, appH);
    mClipRect = TRect<float>(0.0f, 0.0f, float(appW), float(appH));
    mClipping = false;
}

void RendererCommon::SetProjectionMatrix(const cMatrix4x4& m)
{
    mCurrentProjection = m;
    // Marks a matrix from elsewhere, so that the next Use2DProjection or Use3DProjection loads its
    // own again.
    mProjectionKind = 0;
}

void RendererCommon::ResetTextureStats()
{
    mTextureBytesThisFrame = 0;
    mSharedTexturesThisFrame = 0;
}

void RendererCommon::CountTextureForFrame(int& lastFrameCounted, int byteSize, long owners)
{
    // The caller keeps lastFrameCounted with its texture, so a texture drawn ten times in a frame
    // adds its bytes once. Owners are likewise judged at the first use only.
    if (lastFrameCounted == mFrameNumber)
        return;
    lastFrameCounted = mFrameNumber;
    mTextureBytesThisFrame += byteSize;
    if (owners > 1)
        ++mSharedTexturesThisFrame;
}

// ---- projections ----

bool RendererCommon::MakeOrthographic(cMatrix4x4& out, float width, float height, float nearZ, float farZ)
{
    // On failure out keeps its old contents.
    if (width <= 0.0f || height <= 0.0f)
        return false;
    cMatrix4x4 m;
    // Maps pixels to the -1 to 1 range: at width 800, x = 0 gives -1 and x = 800 gives 2 - 1 = 1.
    // The negative height factor puts y = 0 at the top, at +1.
    m.m[0] = 2.0f / width;
    m.m[5] = -2.0f / height;
    // nearZ and farZ must differ, which is not checked here. With 0 and 1, a depth of z comes out
    // as -z.
    m.m[10] = 1.0f / (nearZ - farZ);
    m.m[12] = -1.0f;
    m.m[13] = 1.0f;
    m.m[14] = nearZ / (nearZ - farZ);
    m.m[15] = 1.0f;
    out = m;
    return true;
}

bool RendererCommon::MakePerspective(cMatrix4x4& out, float fov, float aspect, float nearZ, float farZ)
{
    const float s = std::sin(fov / 2.0f);
    // A sine near zero would make the scale explode, and equal planes would divide by zero; out is
    // left untouched.
    if (std::fabs(s) < 0.001f || farZ == nearZ)
        return false;
    const float c = std::cos(fov / 2.0f);
    // The cotangent of half the angle, with fov in radians: a fov of pi / 2 gives a scale of 1.
    const float k = c / s;
    // Depth runs from 0 to 1 after the divide: for planes 1 and 101, q is 1.01, so z = 1 gives 0
    // and z = 101 gives 101 / 101 = 1.
    const float q = farZ / (farZ - nearZ);
    cMatrix4x4 m;
    // Entries not set below have to be zero; a value left in m[15] would be added to the divisor.
    for (float& f : m.m)
        f = 0.0f;
    m.m[0] = k / aspect;
    m.m[5] = k;
    m.m[10] = q;
    // Copies z into w, so that the later divide shrinks things with distance; +z points away from
    // the viewer.
    m.m[11] = 1.0f;
    m.m[14] = -nearZ * q;
    out = m;
    return true;
}

void RendererCommon::MakeLookAt(cMatrix4x4& out, const MivoVector3& eye, const MivoVector3& target,
                                const MivoVector3& up)
{
    // eye and target must differ, and up must not be parallel to the view direction, or no axis
    // can be formed from them.
    MivoVector3 z = target - eye;
    z.Normalize();
    MivoVector3 x = up.Cross(z);
    x.Normalize();
    // Needs no Normalize: z and x are already unit length and at right angles.
    const MivoVector3 y = z.Cross(x);
    cMatrix4x4 m;
    m.m[0] = x.x, m.m[1] = y.x, m.m[2] = z.x, m.m[3] = 0.0f;
    m.m[4] = x.y, m.m[5] = y.y, m.m[6] = z.y, m.m[7] = 0.0f;
    m.m[8] = x.z, m.m[9] = y.z, m.m[10] = z.z, m.m[11] = 0.0f;
    // Moves the eye to the origin. With eye (0, 0, -5), target (0, 0, 0) and up (0, 1, 0), the
    // last term is 5, so the target lies 5 units ahead.
    m.m[12] = -x.Dot(eye), m.m[13] = -y.Dot(eye), m.m[14] = -z.Dot(eye), m.m[15] = 1.0f;
    out = m;
}

void RendererCommon::SetupOrtho(int w, int h)
{
    // Only stores the matrix; while mProjectionKind is 1, Use2DProjection does not load the new
    // one. A zero or negative size keeps the previous matrix.
    MakeOrthographic(mProjection2D, float(w), float(h), 0.0f, 1.0f);
}

void RendererCommon::SetupPerspective(float fov, int w, int h)
{
    // A height of 0 would divide by zero in the aspect ratio, so the old matrix stays.
    if (h != 0)
        MakePerspective(mProjection3D, fov, float(w) / float(h), 0.0f, 1.0f);
}

void RendererCommon::Use2DProjection()
{
    if (mProjectionKind != 1) {
        SetProjectionMatrix(mProjection2D);
        // Set after the call, because SetProjectionMatrix resets the kind to 0.
        mProjectionKind = 1;
    }
}

void RendererCommon::Use3DProjection()
{
    if (mProjectionKind != 2) {
        SetProjectionMatrix(mProjection3D);
        mProjectionKind = 2;
    }
}

void RendererCommon::ReapplyProjection()
{
    // A copy, because SetProjectionMatrix takes a reference and writes mCurrentProjection itself.
    // The kind drops to 0, so the next 2D or 3D switch loads its matrix afresh.
    const cMatrix4x4 current = mCurrentProjection;
    SetProjectionMatrix(current);
}

// ---- quads ----

void RendererCommon::BuildQuad(RenderVertex* out, float x, float y, float w, float h, int argb, const Quad& tc)
{
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    // Two triangles, 0-1-3 and 1-2-3, share the diagonal from top right to bottom left and turn
    // the same way. out needs room for six vertices.
    static const int kCorners[6] = {0, 1, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const int c = kCorners[i];
        out[i].mX = xs[c];
        out[i].mY = ys[c];
        out[i].mColor = argb;
        out[i].mU = tc.mCorners[c].x;
        out[i].mV = tc.mCorners[c].y;
    }
}

void RendererCommon::BuildQuadTransformedInto(RenderVertex* out, const MivoMatrix3& m, float w, float h, int argb,
                                              const Quad& tc)
{
    // Built around (0, 0), so the matrix turns and scales the quad about its centre and its
    // translation places that centre.
    BuildQuad(out, -w / 2.0f, -h / 2.0f, w, h, argb, tc);
    for (int i = 0; i < 6; ++i) {
        // Both values are saved because mX is overwritten before mY is worked out from it. With a
        // pure translation of (100, 50), the first corner of a 20 x 10 quad goes from (-10, -5) to
        // (90, 45).
        const float x = out[i].mX;
        const float y = out[i].mY;
        out[i].mX = x * m.m[0] + y * m.m[3] + m.m[6];
        out[i].mY = x * m.m[1] + y * m.m[4] + m.m[7];
    }
}

RenderVertex* RendererCommon::BuildQuadTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc)
{
    BuildQuadTransformedInto(mQuadScratch, m, w, h, argb, tc);
    // The result is shared scratch space: the next call overwrites it, and the caller must not
    // free it.
    return mQuadScratch;
}

void RendererCommon::ComputeSubTexCoords(const Quad& tc, float x, float y, float w, float h, Quad& out)
{
    // x, y, w and h are fractions of tc, measured along its own edges, so mirrored or turned
    // coordinates work too. If u spans 0 to 0.5, x = 0.5 with w = 0.5 gives u from 0.25 to 0.5.
    // Corner 2 is not read; tc is taken to be a parallelogram.
    const MivoVector2 t0 = tc.mCorners[0];
    const MivoVector2 du = tc.mCorners[1] - t0;
    const MivoVector2 dv = tc.mCorners[3] - t0;
    const float ss[4] = {x, x + w, x + w, x};
    const float ts[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i)
        out.mCorners[i] = t0 + du * ss[i] + dv * ts[i];
}

// ---- lines ----

void RendererCommon::DrawLine(float x1, float y1, float x2, float y2, int argb)
{
    DrawLineV(MivoVector2(x1, y1), MivoVector2(x2, y2), argb);
}

void RendererCommon::DrawLineV(MivoVector2 a, MivoVector2 b, int argb)
{
    LineVertex v[2];
    // Each vertex carries the colour in both byte orders, so the back end can take the one its API
    // expects.
    const int swapped = int(SwapRedBlue(uint32_t(argb)));
    v[0].mX = a.x, v[0].mY = a.y, v[0].mColor = argb, v[0].mColorGL = swapped;
    v[1].mX = b.x, v[1].mY = b.y, v[1].mColor = argb, v[1].mColorGL = swapped;
    DrawLines2D(v, 2);
}

void RendererCommon::DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int argb)
{
    DrawLine3DV(MivoVector3(x1, y1, z1), MivoVector3(x2, y2, z2), argb);
}

void RendererCommon::DrawLine3DV(MivoVector3 a, MivoVector3 b, int argb)
{
    LineVertex v[2];
    const int swapped = int(SwapRedBlue(uint32_t(argb)));
    v[0].mX = a.x, v[0].mY = a.y, v[0].mZ = a.z, v[0].mColor = argb, v[0].mColorGL = swapped;
    v[1].mX = b.x, v[1].mY = b.y, v[1].mZ = b.z, v[1].mColor = argb, v[1].mColorGL = swapped;
    DrawLines3D(v, 2);
}

namespace {

void FillOutline(LineVertex* v, const MivoVector2* corners, int argb)
{
    const int swapped = int(SwapRedBlue(uint32_t(argb)));
    for (int i = 0; i < 4; ++i) {
        const MivoVector2& a = corners[i];
        // The remainder closes the outline: the last edge joins corner 3 to corner 0. v must hold
        // eight vertices, two per edge.
        const MivoVector2& b = corners[(i + 1) % 4];
        v[2 * i].mX = a.x, v[2 * i].mY = a.y;
        v[2 * i + 1].mX = b.x, v[2 * i + 1].mY = b.y;
    }
    for (int i = 0; i < 8; ++i) {
        v[i].mZ = 0.0f;
        v[i].mColor = argb;
        v[i].mColorGL = swapped;
    }
}

} // namespace

void RendererCommon::DrawRect(float x, float y, float w, float h, int argb)
{
    const MivoVector2 corners[4] = {MivoVector2(x, y), MivoVector2(x + w, y), MivoVector2(x + w, y + h),
                                    MivoVector2(x, y + h)};
    LineVertex v[8];
    FillOutline(v, corners, argb);
    DrawLines2D(v, 8);
}

void RendererCommon::DrawRectTransformed(const MivoMatrix3& m, float w, float h, int argb)
{
    // Centred on the origin like the transformed quads, so an outline and a fill drawn with the
    // same matrix and size coincide.
    MivoVector2 corners[4] = {MivoVector2(-w / 2, -h / 2), MivoVector2(w / 2, -h / 2), MivoVector2(w / 2, h / 2),
                              MivoVector2(-w / 2, h / 2)};
    for (MivoVector2& c : corners)
        c = m.TransformPoint(c);
    LineVertex v[8];
    FillOutline(v, corners, argb);
    DrawLines2D(v, 8);
}

void RendererCommon::DrawDebugGrid()
{
    PushWorldMatrix();
    // Replaces the caller's world matrix for the grid; the pop at the end brings it back.
    SetWorldMatrix(cMatrix4x4());
    const float e = 512.0f;
    const int white = kWhite;
    // The twelve cube edges: four along each axis.
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i choose the signs, giving (-, -), (+, -), (-, +) and (+, +), so
        // each axis gets its four parallel edges.
        const float a = (i & 1) ? e : -e;
        const float b = (i & 2) ? e : -e;
        DrawLine3D(-e, a, b, e, a, b, white);
        DrawLine3D(a, -e, b, a, e, b, white);
        DrawLine3D(a, b, -e, a, b, e, white);
    }
    const int colour = int(0xFF0000A0u);
    // The colour above with red and blue exchanged, written out by hand; change both together.
    const int swapped = int(0xFFA00000u);
    // Ends at 2 passes x 128 lines x 2 ends = 512. The scratch array needs that many places, and
    // the draw below uses kLineScratchVertices as its count.
    int n = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = -64; i < 64; ++i) {
            // Lines lie 8 units apart from -512 to 504; the loop stops before 64, so none is made
            // at +512.
            const float g = float(8 * i);
            LineVertex& a = mLineScratch[n++];
            LineVertex& b = mLineScratch[n++];
            if (pass == 0) {
                a.mX = g, a.mY = 0.0f, a.mZ = -e;
                b.mX = g, b.mY = 0.0f, b.mZ = e;
            } else {
                a.mX = -e, a.mY = 0.0f, a.mZ = g;
                b.mX = e, b.mY = 0.0f, b.mZ = g;
            }
            a.mColor = b.mColor = colour;
            a.mColorGL = b.mColorGL = swapped;
        }
    DrawLines3D(mLineScratch, kLineScratchVertices);
    PopWorldMatrix();
}

// ---- fills, images, combiners ----

// Fills leave the stages above 0 as they are.
void RendererCommon::FillPrologue()
{
    ApplyDefaultMaterial();
    Use2DProjection();
    // The operations and the texture set below take no stage argument, so the stage has to be
    // chosen first.
    SetTextureStage(0);
    SetColorOp(STAGEOP_MODULATE);
    SetAlphaOp(STAGEOP_MODULATE);
    // Without a texture the fill's look comes from the vertex colour alone.
    SetTexture(nullptr);
    SetBlendEnabled(true);
}

void RendererCommon::FillRect(float x, float y, float w, float h, int argb)
{
    FillPrologue();
    PrimFillRect(x, y, w, h, argb);
}

void RendererCommon::FillRectTransformed(const MivoMatrix3& m, float w, float h, int argb)
{
    FillPrologue();
    PrimFillRectTransformed(m, w, h, argb);
}

void RendererCommon::ImagePrologue(Image* image, bool blend)
{
    ApplyDefaultMaterial();
    Use2DProjection();
    ClearTextures(1);
    SetTextureStage(0);
    SetTexture(image);
    SetColorOp(STAGEOP_MODULATE);
    SetAlphaOp(STAGEOP_MODULATE);
    SetBlendEnabled(blend);
}

bool RendererCommon::NeedsBlend(Image* image, int argb)
{
    // Blending can be left out only for an opaque image drawn at full alpha; 0x80FFFFFF has alpha
    // 0x80 and needs it. image must not be null.
    if (!mOpaqueDrawsUnblended || !image->mOpaque || (uint32_t(argb) >> 24) != 0xFFu)
        return true;
    int src = 0, dst = 0;
    GetBlendFunc(src, dst);
    // At a source alpha of 1, these functions give source x 1 + target x 0, the same as a plain
    // copy. Another target factor, such as one that adds, would change the picture, so blending
    // stays on.
    return !((src == BLEND_SRC_ALPHA || src == BLEND_ONE) && dst == BLEND_INV_SRC_ALPHA);
}

void RendererCommon::ResolveParams(Image* image, const Mivo::DrawImageParams* params, float& w, float& h, int& argb,
                                   Quad& tc, bool& blend)
{
    // Defaults come first, so null params draw the whole image at its own size in white, with
    // blending requested.
    w = image->GetWidth();
    h = image->GetHeight();
    argb = kWhite;
    tc = *image->GetTexCoords();
    blend = true;
    if (params == nullptr)
        return;
    const int flags = params->mFlags;
    const TRect<float>& r = params->mSrcRect;
    // Pixel coordinates win when both source flags are set.
    if (flags & DRAWIMAGE_SRC_PIXELS) {
        Quad sub;
        // Has to come before the width and height flags replace w and h, which still hold the
        // image size here. In an image 64 wide, a source x of 16 and width of 32 become 0.25 and
        // 0.5.
        ComputeSubTexCoords(tc, r.mX / w, r.mY / h, r.mWidth / w, r.mHeight / h, sub);
        tc = sub;
    } else if (flags & DRAWIMAGE_SRC_TEXCOORDS) {
        tc.Set(r.mX, r.mY, r.mWidth, r.mHeight);
    }
    // The source rectangle does not alter the drawn size: 32 pixels taken from an image 64 wide
    // are stretched to 64 unless this flag gives a width.
    if (flags & DRAWIMAGE_WIDTH)
        w = params->mWidth;
    if (flags & DRAWIMAGE_HEIGHT)
        h = params->mHeight;
    if (flags & DRAWIMAGE_COLOR)
        argb = params->mColor;
    if (flags & DRAWIMAGE_BLEND)
        blend = params->mBlendEnabled;
}

void RendererCommon::DrawImage(Image* image, float x, float y, int argb)
{
    // Tested before the prologue, so a missing or pending image leaves the render state as it was.
    if (image == nullptr || image->IsPending())
        return;
    const float w = image->GetWidth();
    const float h = image->GetHeight();
    ImagePrologue(image, NeedsBlend(image, argb));
    PrimImage(image, x, y, w, h, argb, *image->GetTexCoords());
}

void RendererCommon::DrawImageTransformed(Image* image, const MivoMatrix3& m, int argb)
{
    if (image == nullptr || image->IsPending())
        return;
    const float w = image->GetWidth();
    const float h = image->GetHeight();
    ImagePrologue(image, NeedsBlend(image, argb));
    PrimImageTransformed(image, m, w, h, argb, *image->GetTexCoords());
}

void RendererCommon::DrawImageParams(Image* image, float x, float y, const Mivo::DrawImageParams* params)
{
    if (image == nullptr || image->IsPending())
        return;
    // Left unset because ResolveParams writes all five on both of its paths.
    float w, h;
    int argb;
    Quad tc;
    bool blend;
    ResolveParams(image, params, w, h, argb, tc, blend);
    // params can switch blending off, but asking for it still lets NeedsBlend drop it where it
    // makes no difference.
    ImagePrologue(image, blend && NeedsBlend(image, argb));
    PrimImage(image, x, y, w, h, argb, tc);
}

void RendererCommon::DrawImageTransformedParams(Image* image, const MivoMatrix3& m,
                                                const Mivo::DrawImageParams* params)
{
    if (image == nullptr || image->IsPending())
        return;
    float w, h;
    int argb;
    Quad tc;
    bool blend;
    ResolveParams(image, params, w, h, argb, tc, blend);
    ImagePrologue(image, blend && NeedsBlend(image, argb));
    PrimImageTransformed(image, m, w, h, argb, tc);
}

void RendererCommon::DrawImageBatch(Image* image, const SpriteRecord* records, int count)
{
    if (image == nullptr || image->IsPending())
        return;
    // One set-up serves the whole batch, so blending is on without asking NeedsBlend about single
    // records.
    ImagePrologue(image, true);
    PrimImageBatch(*image->GetTexCoords(), records, count);
}

void RendererCommon::DrawImageBatchTransformed(Image* image, const SpriteMatrixRecord* records, int count)
{
    if (image == nullptr || image->IsPending())
        return;
    ImagePrologue(image, true);
    PrimImageBatchTransformed(*image->GetTexCoords(), records, count);
}

void RendererCommon::DrawCombiner(Combiner* combiner, float x, float y, int argb)
{
    if (combiner == nullptr)
        return;
    const float w = combiner->GetWidth();
    const float h = combiner->GetHeight();
    ApplyDefaultMaterial();
    Use2DProjection();
    // Takes the place of ImagePrologue's texture and operation set-up; this method itself does not
    // touch blending. The stage count goes to the primitive along with the one set of coordinates.
    combiner->Apply(0);
    PrimCombiner(x, y, w, h, argb, *combiner->GetTexCoords(), combiner->mStageCount);
}

void RendererCommon::DrawCombinerTransformed(Combiner* combiner, const MivoMatrix3& m, int argb)
{
    if (combiner == nullptr)
        return;
    const float w = combiner->GetWidth();
    const float h = combiner->GetHeight();
    ApplyDefaultMaterial();
    Use2DProjection();
    combiner->Apply(0);
    PrimCombinerTransformed(m, w, h, argb, *combiner->GetTexCoords(), combiner->mStageCount);
}

// ---- helpers ----

void ColorToFloats(uint32_t argb, float out[4])
{
    // Alpha comes first, then red, green and blue, unlike the red-first order GL colour calls
    // take: 0x80FF0000 gives about 0.502, 1, 0, 0.
    out[0] = float((argb >> 24) & 0xFF) / 255.0f;
    out[1] = float((argb >> 16) & 0xFF) / 255.0f;
    out[2] = float((argb >> 8) & 0xFF) / 255.0f;
    out[3] = float(argb & 0xFF) / 255.0f;
}

bool IsTranslationOnly(const MivoMatrix3& m)
{
    // Entries 6 and 7 are left out because they hold the translation. The comparison is exact, so
    // a full turn computed with rounding error counts as a rotation.
    return m.m[0] == 1.0f && m.m[1] == 0.0f && m.m[2] == 0.0f && m.m[3] == 0.0f && m.m[4] == 1.0f &&
           m.m[5] == 0.0f && m.m[8] == 1.0f;
}

} // namespace Mivo
