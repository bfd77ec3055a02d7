// Geometric clipping of triangle lists against the clip rectangle: the edge lines and vertex blending the
// common renderer's ClipTriangles uses.
#pragma once

#include "base/MivoVector.h"
#include "graphics/Renderer.h"

namespace Mivo {

// One rectangle edge as a line through P0 and P1; points at positive distance are inside.
class ClipEdge {
public:
    ClipEdge(const MivoVector2& p0, const MivoVector2& p1);

    float Distance(const MivoVector2& q) const { return mNormal.Dot(q) + mOffset; }
    // Where segment A-B meets the edge line, as A + t (B - A); false (t = 0) for a parallel segment.
    bool Intersect(const MivoVector2& a, const MivoVector2& b, float& t) const;

    MivoVector2 mP0;
    MivoVector2 mP1;
    MivoVector2 mDir;
    MivoVector2 mNormal;
    float mOffset;
};

// Each byte a + (b - a) t, truncated.
void LerpColorBytes(const unsigned char* a, const unsigned char* b, unsigned char* out, float t);
// Position, texture coordinates and both colour words blended; z is 0.
void LerpVertex(const RenderVertex& a, const RenderVertex& b, RenderVertex& out, float t);

} // namespace Mivo
