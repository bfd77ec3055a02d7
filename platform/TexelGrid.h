// Whether a textured quad lands its texels one on one on window pixels, where the texture filter cannot
// change the picture: the OpenGL back end and the Direct3D stand-in then sample the nearest texel, which a
// software rasterizer fills at a fraction of the cost of a linear sample.
#pragma once

#include <cmath>

namespace Mivo::Platform {

// How far a computed position may lie from where it is meant to be, in pixels or texels.
constexpr float kPixelEdge = 1.0f / 1024.0f;

// The corners of a quad, in the order top-left, top-right, bottom-right, bottom-left: window pixels x, y
// (edges on whole numbers) and texture coordinates s, t in texels (texel edges on whole numbers).
struct TexelQuad {
    float x[4], y[4], s[4], t[4];
};

// True when the quad is axis-aligned on both grids, its corners sit on pixel and texel edges, and it steps
// one texel per pixel: every pixel centre then falls on a texel centre, where linear filtering gives the
// nearest texel unchanged.
inline bool TexelsOnPixels(const TexelQuad& q)
{
    constexpr float kEdge = kPixelEdge;
    const auto same = [](float a, float b) { return std::fabs(a - b) <= kEdge; };
    const auto whole = [](float v) { return std::fabs(v - std::nearbyint(v)) <= kEdge; };
    // Rows and columns of pixels and of texels run together.
    if (!same(q.y[0], q.y[1]) || !same(q.y[3], q.y[2]) || !same(q.x[0], q.x[3]) || !same(q.x[1], q.x[2]))
        return false;
    if (!same(q.t[0], q.t[1]) || !same(q.t[3], q.t[2]) || !same(q.s[0], q.s[3]) || !same(q.s[1], q.s[2]))
        return false;
    const float width = std::fabs(q.x[1] - q.x[0]), height = std::fabs(q.y[3] - q.y[0]);
    if (width < 1.0f || height < 1.0f || !same(std::fabs(q.s[1] - q.s[0]), width) ||
        !same(std::fabs(q.t[3] - q.t[0]), height))
        return false;
    return whole(q.x[0]) && whole(q.y[0]) && whole(q.x[2]) && whole(q.y[2]) && whole(q.s[0]) && whole(q.t[0]);
}

// Whether a quad with corners top-left, top-right, bottom-right, bottom-left (window pixels, either way up) is
// a rectangle on the pixel grid's axes that holds the rectangle left..right x top..bottom: then every pixel
// centre of that rectangle lies half a pixel inside the quad, drawn whatever the rules for pixels on edges.
inline bool RectangleCovers(const float x[4], const float y[4], float left, float top, float right, float bottom)
{
    const auto same = [](float a, float b) { return std::fabs(a - b) <= kPixelEdge; };
    if (!same(y[0], y[1]) || !same(y[3], y[2]) || !same(x[0], x[3]) || !same(x[1], x[2]))
        return false;
    const bool xRises = x[0] < x[1], yRises = y[0] < y[3];
    const float innerLeft = xRises ? std::fmax(x[0], x[3]) : std::fmax(x[1], x[2]);
    const float innerRight = xRises ? std::fmin(x[1], x[2]) : std::fmin(x[0], x[3]);
    const float innerTop = yRises ? std::fmax(y[0], y[1]) : std::fmax(y[3], y[2]);
    const float innerBottom = yRises ? std::fmin(y[3], y[2]) : std::fmin(y[0], y[1]);
    return innerLeft <= left + kPixelEdge && innerRight >= right - kPixelEdge && innerTop <= top + kPixelEdge &&
           innerBottom >= bottom - kPixelEdge;
}

} // namespace Mivo::Platform
