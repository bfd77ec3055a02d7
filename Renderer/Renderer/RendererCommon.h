// RendererCommon: the renderer implementation every real back end shares: projections, clip rectangle,
// viewport, texture statistics, quad and line building, batching and triangle clipping. Back ends supply
// device set-up, state and the drawing primitives.
#pragma once

#include <vector>

#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace Mivo {

class RendererCommon : public Renderer {
public:
    static constexpr int kBatchCapacity = 1152;
    static constexpr int kLineScratchVertices = 512;

    RendererCommon();
    ~RendererCommon() override;

    void GetViewport(int& x, int& y, int& w, int& h) override;
    void SetClipRect(float x, float y, float w, float h) override;
    TRect<float> GetClipRect() override;
    void ResetClipRect() override;
    void DrawLine(float x1, float y1, float x2, float y2, int argb) override;
    void DrawLineV(MivoVector2 a, MivoVector2 b, int argb) override;
    void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int argb) override;
    void DrawLine3DV(MivoVector3 a, MivoVector3 b, int argb) override;
    void DrawRectTransformed(const MivoMatrix3& m, float w, float h, int argb) override;
    void DrawRect(float x, float y, float w, float h, int argb) override;
    void FillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) override;
    void FillRect(float x, float y, float w, float h, int argb) override;
    void DrawImageBatchTransformed(Image* image, const SpriteMatrixRecord* records, int count) override;
    void DrawImageBatch(Image* image, const SpriteRecord* records, int count) override;
    void DrawImageTransformed(Image* image, const MivoMatrix3& m, int argb) override;
    void DrawImageTransformedParams(Image* image, const MivoMatrix3& m, const Mivo::DrawImageParams* params) override;
    void DrawImage(Image* image, float x, float y, int argb) override;
    void DrawImageParams(Image* image, float x, float y, const Mivo::DrawImageParams* params) override;
    void DrawCombinerTransformed(Combiner* combiner, const MivoMatrix3& m, int argb) override;
    void DrawCombiner(Combiner* combiner, float x, float y, int argb) override;
    void DrawDebugGrid() override;
    void SetProjectionMatrix(const cMatrix4x4& m) override;
    // Off, every picture is blended as drawn: the reference the unblended opaque draws must equal.
    void SetOpaqueDrawsUnblended(bool on) { mOpaqueDrawsUnblended = on; }
    int GetTextureBytesThisFrame() override { return mTextureBytesThisFrame; }
    int GetSharedTexturesThisFrame() override { return mSharedTexturesThisFrame; }
    void ResetTextureStats() override;
    void ResetDevice() override {}

    // The primitives each back end supplies.
    virtual void ApplyDefaultMaterial() = 0;
    virtual void PrimFillRect(float x, float y, float w, float h, int argb) = 0;
    virtual void PrimFillRectTransformed(const MivoMatrix3& m, float w, float h, int argb) = 0;
    virtual void PrimImage(Image* image, float x, float y, float w, float h, int argb, const Quad& tc) = 0;
    virtual void PrimImageTransformed(Image* image, const MivoMatrix3& m, float w, float h, int argb,
                                      const Quad& tc) = 0;
    virtual void PrimImageBatchTransformed(const Quad& tc, const SpriteMatrixRecord* records, int count) = 0;
    virtual void PrimImageBatch(const Quad& tc, const SpriteRecord* records, int count) = 0;
    virtual void PrimCombiner(float x, float y, float w, float h, int argb, const Quad& tc, int stageCount) = 0;
    virtual void PrimCombinerTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc,
                                         int stageCount) = 0;

    static bool MakeOrthographic(cMatrix4x4& out, float width, float height, float nearZ, float farZ);
    static bool MakePerspective(cMatrix4x4& out, float fov, float aspect, float nearZ, float farZ);
    static void MakeLookAt(cMatrix4x4& out, const MivoVector3& eye, const MivoVector3& target, const MivoVector3& up);

    void SetupOrtho(int w, int h);
    void SetupPerspective(float fov, int w, int h);
    void Use2DProjection();
    void Use3DProjection();
    void ReapplyProjection();

    static void BuildQuad(RenderVertex* out, float x, float y, float w, float h, int argb, const Quad& tc);
    static void BuildQuadTransformedInto(RenderVertex* out, const MivoMatrix3& m, float w, float h, int argb,
                                         const Quad& tc);
    RenderVertex* BuildQuadTransformed(const MivoMatrix3& m, float w, float h, int argb, const Quad& tc);
    static void ComputeSubTexCoords(const Quad& tc, float x, float y, float w, float h, Quad& out);

    // Cuts the triangles against the clip rectangle into out; true when anything was cut or dropped.
    bool ClipTriangles(const RenderVertex* vertices, int triangleCount, std::vector<RenderVertex>& out);

    bool IsClipping() const { return mClipping; }
    int GetFrameNumber() const { return mFrameNumber; }
    const cMatrix4x4& Get2DProjection() const { return mProjection2D; }
    const cMatrix4x4& Get3DProjection() const { return mProjection3D; }
    const cMatrix4x4& GetCurrentProjection() const { return mCurrentProjection; }
    int GetProjectionKind() const { return mProjectionKind; }
    const RenderVertex* GetQuadScratch() const { return mQuadScratch; }

protected:
    // The game-area size clipping compares against.
    static void GetAppArea(int& w, int& h);
    // Counts a texture in this frame's statistics once per frame.
    void CountTextureForFrame(int& lastFrameCounted, int byteSize, long owners);
    // The sprites of a batch as quads in the batch buffer (build writes one from its record and its source
    // coordinates), handed to flush a group at a time: a group ends once one more quad would fill the buffer.
    template <class Record, class Build, class Flush>
    void BatchSprites(const Quad& tc, const Record* records, int count, Build build, Flush flush);

    cMatrix4x4 mProjection2D;
    cMatrix4x4 mProjection3D;
    cMatrix4x4 mCurrentProjection;
    int mProjectionKind = 0;
    bool mClipping = false;
    bool mFrameOpen = false;
    TRect<float> mClipRect;
    int mViewportWidth = 0;
    int mViewportHeight = 0;
    int mViewportX = 0;
    int mViewportY = 0;
    int mBatchCapacity = kBatchCapacity;
    int mTextureBytesThisFrame = 0;
    int mSharedTexturesThisFrame = 0;
    int mFrameNumber = 0;
    bool mOpaqueDrawsUnblended = true;
    Quad mUnitTexCoords;
    RenderVertex mQuadScratch[6];
    LineVertex mLineScratch[kLineScratchVertices];
    RenderVertex* mBatch = nullptr;

    // Clipper lists: the output handed to the back end, and the scratch of the passes.
    std::vector<RenderVertex> mClipOutput;
    std::vector<RenderVertex> mClipPass;
    std::vector<unsigned char> mClipClasses;
    std::vector<RenderVertex> mClipNewVertices;
    std::vector<int> mClipEdgeVertex;

private:
    void FillPrologue();
    void ImagePrologue(Image* image, bool blend);
    // False where blending the image changes nothing: an opaque picture at full alpha under the usual alpha
    // blend covers what is under it as an unblended draw does (a software rasterizer then skips reading it).
    bool NeedsBlend(Image* image, int argb);
    void ResolveParams(Image* image, const Mivo::DrawImageParams* params, float& w, float& h, int& argb, Quad& tc,
                       bool& blend);
};

template <class Record, class Build, class Flush>
void RendererCommon::BatchSprites(const Quad& tc, const Record* records, int count, Build build, Flush flush)
{
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const Record& r = records[i];
        Quad sub;
        ComputeSubTexCoords(tc, r.mSrcRect.mX, r.mSrcRect.mY, r.mSrcRect.mWidth, r.mSrcRect.mHeight, sub);
        build(mBatch + written, r, sub);
        written += 6;
        if (written + 6 >= mBatchCapacity || i == count - 1) {
            flush(mBatch, written);
            written = 0;
        }
    }
}

// Alpha, red, green, blue, each / 255.
void ColorToFloats(uint32_t argb, float out[4]);
bool IsTranslationOnly(const MivoMatrix3& m);

} // namespace Mivo
