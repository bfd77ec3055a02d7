// ClipTriangles: four passes, one per edge of the clip rectangle, each cutting the triangle list and
// writing the pieces inside with the source winding.
#include "Renderer/Renderer/TriangleClipper.h"

#include <cmath>
#include <cstring>

#include "Renderer/Renderer/RendererCommon.h"

namespace Mivo {

namespace {

// Half-width, in position units, of the band around an edge line where a vertex counts as on it.
// Such a vertex is kept as it is instead of being cut a hair's breadth away, which avoids sliver
// triangles.
constexpr float kOnEdge = 0.01f;
enum { kOutside = 0, kOnLine = 1, kInside = 2 };

} // namespace

// The order of the points picks the inside: from (0, 20) to (1, 20) the normal is (0, 1) and the
// offset -20, so y = 25 gives distance 5. The points must differ, because the normal is divided by
// its length.
ClipEdge::ClipEdge(const MivoVector2& p0, const MivoVector2& p1) : mP0(p0), mP1(p1), mDir(p1 - p0)
{
    MivoVector2 n(-mDir.y, mDir.x);
    const float len = n.Length();
    mNormal = MivoVector2(n.x / len, n.y / len);
    mOffset = -mNormal.Dot(mP0);
}

// Crossing both sides with mDir removes the position along the edge and leaves t alone. The edge
// counts as an endless line and t is not clamped, so it lies in 0..1 only when A and B are on
// opposite sides.
bool ClipEdge::Intersect(const MivoVector2& a, const MivoVector2& b, float& t) const
{
    const MivoVector2 s = b - a;
    const float c = s.x * mDir.y - mDir.x * s.y;
    if (c == 0.0f) {
        t = 0.0f;
        return false;
    }
    const MivoVector2 w = mP0 - a;
    t = (w.x * mDir.y - mDir.x * w.y) / c;
    return true;
}

void LerpColorBytes(const unsigned char* a, const unsigned char* b, unsigned char* out, float t)
{
    // With t in 0..1 the result stays between the two bytes: 10 and 20 at t = 0.25 give 12.5,
    // stored as 12.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(int(float(a[i]) + (float(b[i]) - float(a[i])) * t));
}

void LerpVertex(const RenderVertex& a, const RenderVertex& b, RenderVertex& out, float t)
{
    out.mX = a.mX + (b.mX - a.mX) * t;
    out.mY = a.mY + (b.mY - a.mY) * t;
    out.mZ = 0.0f;
    out.mU = a.mU + t * (b.mU - a.mU);
    out.mV = a.mV + t * (b.mV - a.mV);
    unsigned char ca[4], cb[4], co[4];
    // Blending byte by byte works for any channel order and keeps one channel from carrying into
    // the next.
    std::memcpy(ca, &a.mColor, 4);
    std::memcpy(cb, &b.mColor, 4);
    LerpColorBytes(ca, cb, co, t);
    std::memcpy(&out.mColor, co, 4);
    std::memcpy(ca, &a.mColorGL, 4);
    std::memcpy(cb, &b.mColorGL, 4);
    LerpColorBytes(ca, cb, co, t);
    std::memcpy(&out.mColorGL, co, 4);
}

bool RendererCommon::ClipTriangles(const RenderVertex* vertices, int triangleCount, std::vector<RenderVertex>& out)
{
    const size_t count = triangleCount > 0 ? size_t(triangleCount) * 3 : 0;
    // The input must not point into out, which is overwritten here and then serves as a working
    // list.
    out.assign(vertices, vertices + count);
    const float x = mClipRect.mX, y = mClipRect.mY, w = mClipRect.mWidth, h = mClipRect.mHeight;
    // The edges run right, down, left and up so that each normal points into the rectangle. With x
    // = 10 and w = 100, the right edge gives a vertex at 120 the distance -10, outside.
    const ClipEdge edges[4] = {
        ClipEdge(MivoVector2(0.0f, y), MivoVector2(1.0f, y)),
        ClipEdge(MivoVector2(x + w, 0.0f), MivoVector2(x + w, 1.0f)),
        ClipEdge(MivoVector2(1.0f, y + h), MivoVector2(0.0f, y + h)),
        ClipEdge(MivoVector2(x, 1.0f), MivoVector2(x, 0.0f)),
    };

    bool clipped = false;
    std::vector<RenderVertex>* src = &out;
    std::vector<RenderVertex>* dst = &mClipPass;
    for (const ClipEdge& edge : edges) {
        const size_t n = src->size();
        mClipClasses.resize(n);
        int inside = 0, outside = 0;
        for (size_t i = 0; i < n; ++i) {
            const RenderVertex& v = (*src)[i];
            const float d = edge.Distance(MivoVector2(v.mX, v.mY));
            unsigned char c = kOnLine;
            if (d < -kOnEdge)
                c = kOutside, ++outside;
            else if (d > kOnEdge)
                c = kInside, ++inside;
            mClipClasses[i] = c;
        }
        // Nothing is strictly inside this edge, so no area is left. Empty input ends here too, and
        // returns true.
        if (inside == 0) {
            out.clear();
            return true;
        }
        if (outside == 0) {
            // The copy is needed even when nothing is cut, since each pass must leave its result
            // in dst for the swap.
            dst->assign(src->begin(), src->end());
        } else {
            clipped = true;
            // Edges (k, k+1), (k+1, k+2), (k+2, k) per triangle, each with its new vertex or -1.
            mClipEdgeVertex.resize(n);
            mClipNewVertices.clear();
            for (size_t k = 0; k + 2 < n; k += 3)
                for (int e = 0; e < 3; ++e) {
                    const int i = int(k) + e;
                    const int j = int(k) + (e + 1) % 3;
                    const unsigned char ci = mClipClasses[i], cj = mClipClasses[j];
                    int index = -1;
                    // Only a strict crossing makes a vertex. Its ends lie on opposite sides, so
                    // the segment cannot be parallel and Intersect's result needs no check.
                    if ((ci == kInside && cj == kOutside) || (ci == kOutside && cj == kInside)) {
                        const RenderVertex& a = (*src)[i];
                        const RenderVertex& b = (*src)[j];
                        float t = 0.0f;
                        edge.Intersect(MivoVector2(a.mX, a.mY), MivoVector2(b.mX, b.mY), t);
                        RenderVertex v;
                        LerpVertex(a, b, v, t);
                        // An index stays valid when push_back moves the list; a pointer would not.
                        index = int(mClipNewVertices.size());
                        mClipNewVertices.push_back(v);
                    }
                    mClipEdgeVertex[k + e] = index;
                }
            // One triangle becomes two at most, so twice the input is enough room for put, which
            // does not check.
            dst->resize(n * 2);
            size_t written = 0;
            auto put = [&](const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
                (*dst)[written++] = a;
                (*dst)[written++] = b;
                (*dst)[written++] = c;
            };
            for (size_t k = 0; k + 2 < n; k += 3) {
                const RenderVertex* v[3] = {&(*src)[k], &(*src)[k + 1], &(*src)[k + 2]};
                const unsigned char* cls = &mClipClasses[k];
                const int cut[3] = {mClipEdgeVertex[k], mClipEdgeVertex[k + 1], mClipEdgeVertex[k + 2]};
                const int cuts = (cut[0] >= 0) + (cut[1] >= 0) + (cut[2] >= 0);
                if (cuts == 0) {
                    // Without a crossing, inside and outside vertices cannot both occur, so one
                    // inside vertex means the whole triangle stays. Otherwise it only touches the
                    // line or lies beyond it, and is dropped.
                    if (cls[0] == kInside || cls[1] == kInside || cls[2] == kInside)
                        put(*v[0], *v[1], *v[2]);
                } else if (cuts == 1) {
                    // Edge e runs from vertex e to vertex e+1; the third vertex lies on the edge line.
                    const int e = cut[0] >= 0 ? 0 : (cut[1] >= 0 ? 1 : 2);
                    const RenderVertex& nv = mClipNewVertices[size_t(cut[e])];
                    const int from = e, to = (e + 1) % 3;
                    const RenderVertex* tri[3] = {v[0], v[1], v[2]};
                    // The new vertex takes the outside one's slot, which keeps the winding.
                    if (cls[from] == kInside)
                        tri[to] = &nv;
                    else
                        tri[from] = &nv;
                    put(*tri[0], *tri[1], *tri[2]);
                } else if (cuts == 2) {
                    // The lone vertex b is where the two cut edges meet.
                    const int uncut = cut[0] < 0 ? 0 : (cut[1] < 0 ? 1 : 2);
                    // The uncut edge joins the other two vertices: if it is edge 1 (vertices 1 and
                    // 2), b is 0, a is 2 and c is 1. Then p lies on a-b and q on b-c.
                    const int b = (uncut + 2) % 3;
                    const int a = (b + 2) % 3;
                    const int c = (b + 1) % 3;
                    const RenderVertex& p = mClipNewVertices[size_t(cut[a])];
                    const RenderVertex& q = mClipNewVertices[size_t(cut[b])];
                    if (cls[b] == kInside) {
                        put(p, *v[b], q);
                    } else {
                        // With b cut off, the quad a, p, q, c remains and is split along a-q.
                        put(*v[a], p, q);
                        put(*v[a], q, *v[c]);
                    }
                }
            }
            dst->resize(written);
        }
        std::swap(src, dst);
    }
    // Four passes end where they began.
    return clipped;
}

} // namespace Mivo
