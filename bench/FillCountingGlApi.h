// FillCountingGlApi: passes every OpenGL call on and, while counting, adds up the pixels each frame asks the
// driver to fill: triangles as their area in the viewport (and scissor), clears as the scissor or viewport,
// frame-buffer copies as their destination. Lines are left out. Frames end at each buffer swap. The triangles'
// pixels drawn with blending on are counted apart too: each costs the rasterizer a read of what lies under it.
// So are the draws, and the pixels of draws that a later unblended rectangle of the same frame covers whole
// (drawn for nothing: an unblended quad writes every pixel it covers, whatever its texture holds).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/ThreadCheckedGlApi.h"

namespace Mivo {

// Shadows the slice of OpenGL state that decides where triangles land (matrices, viewport,
// scissor, blending, vertex array), so it can work out filled areas on the CPU without asking the
// driver. The state calls update the shadow whether or not counting is on, so counting can start
// mid-run with the right values. While counting, draws, clears and blits add to sums for the
// current frame; SwapBuffers folds those into the running totals and empties them. The per-frame
// getters divide the totals by the frames swapped since StartCounting, so the order is start, some
// swaps, stop, read.
class FillCountingGlApi : public ThreadCheckedGlApi {
public:
    using ThreadCheckedGlApi::ThreadCheckedGlApi;

    // Counting runs between these; the figures count whole frames only.
    void StartCounting()
    {
        // The shadowed state and mSwaps keep their values here: the first must go on matching the
        // context, and callers take differences of the second across a time window.
        mCounting = true;
        mFramePixels = 0;
        mPixels = 0;
        mBlendedPixels = 0;
        mFrameBlended = 0;
        mFrames = 0;
        mDraws = 0;
        mCoveredPixels = 0;
        mFrameDraws.clear();
    }
    // The totals stay readable afterwards. Pixels gathered since the last swap remain in the frame
    // sums and do not enter the averages.
    void StopCounting() { mCounting = false; }
    // The test on mFrames gives 0 instead of a division by zero when no swap has come since
    // StartCounting.
    double PixelsPerFrame() const { return mFrames > 0 ? mPixels / mFrames : 0.0; }
    double BlendedPixelsPerFrame() const { return mFrames > 0 ? mBlendedPixels / mFrames : 0.0; }
    double DrawsPerFrame() const { return mFrames > 0 ? double(mDraws) / double(mFrames) : 0.0; }
    double CoveredPixelsPerFrame() const { return mFrames > 0 ? mCoveredPixels / mFrames : 0.0; }
    // Passes on only the first triangle draw of each frame (to tell a frame's content from its overhead).
    void KeepFirstDrawOnly(bool only) { mFirstDrawOnly = only; }
    long Frames() const { return mFrames; }
    // Every swap, counted or not.
    long Swaps() const { return mSwaps; }

    void SwapBuffers(void* window) override
    {
        // The covered pixels can be worked out only now, since any draw up to the swap may still
        // hide an earlier one. This must run before the list and the frame sums are emptied below.
        if (mCounting) {
            mPixels += mFramePixels;
            mBlendedPixels += mFrameBlended;
            mDraws += long(mFrameDraws.size());
            mCoveredPixels += CoveredInFrame();
            ++mFrames;
        }
        // Emptied even when not counting, so nothing left from a stopped count reaches a later
        // one, and mDrawsThisFrame lets the next frame's first draw through again.
        mFrameDraws.clear();
        mFramePixels = 0;
        mFrameBlended = 0;
        mDrawsThisFrame = 0;
        ++mSwaps;
        ThreadCheckedGlApi::SwapBuffers(window);
    }
    void Enable(GlEnumValue cap) override
    {
        if (cap == Platform::GlEnum::SCISSOR_TEST)
            mScissorOn = true;
        if (cap == Platform::GlEnum::BLEND)
            mBlendOn = true;
        ThreadCheckedGlApi::Enable(cap);
    }
    void Disable(GlEnumValue cap) override
    {
        if (cap == Platform::GlEnum::SCISSOR_TEST)
            mScissorOn = false;
        if (cap == Platform::GlEnum::BLEND)
            mBlendOn = false;
        ThreadCheckedGlApi::Disable(cap);
    }
    void Viewport(int x, int y, int w, int h) override
    {
        mViewport = {x, y, w, h};
        ThreadCheckedGlApi::Viewport(x, y, w, h);
    }
    void Scissor(int x, int y, int w, int h) override
    {
        mScissor = {x, y, w, h};
        ThreadCheckedGlApi::Scissor(x, y, w, h);
    }
    void MatrixMode(GlEnumValue mode) override
    {
        mProjectionMode = mode == kProjection;
        ThreadCheckedGlApi::MatrixMode(mode);
    }
    void LoadIdentity() override
    {
        Current() = Identity();
        ThreadCheckedGlApi::LoadIdentity();
    }
    void LoadMatrixf(const float* m) override
    {
        std::copy(m, m + 16, Current().begin());
        ThreadCheckedGlApi::LoadMatrixf(m);
    }
    void MultMatrixf(const float* m) override
    {
        Matrix b;
        std::copy(m, m + 16, b.begin());
        // The new matrix goes on the right, as in OpenGL, so the latest transform is the first to
        // act on a vertex. Swapping the operands would move scaled or nested content to the wrong
        // place.
        Current() = Multiply(Current(), b);
        ThreadCheckedGlApi::MultMatrixf(m);
    }
    void Scalef(float x, float y, float z) override
    {
        Matrix b = Identity();
        b[0] = x, b[5] = y, b[10] = z;
        Current() = Multiply(Current(), b);
        ThreadCheckedGlApi::Scalef(x, y, z);
    }
    void Ortho(double l, double r, double b, double t, double n, double f) override
    {
        Matrix o = Identity();
        // Maps l..r and b..t onto -1..1. With l = 0 and r = 1024 the scale is 2/1024 and the
        // offset -1, so x = 0 gives -1 and x = 1024 gives 1.
        o[0] = float(2.0 / (r - l));
        o[5] = float(2.0 / (t - b));
        o[10] = float(-2.0 / (f - n));
        o[12] = float(-(r + l) / (r - l));
        o[13] = float(-(t + b) / (t - b));
        o[14] = float(-(f + n) / (f - n));
        Current() = Multiply(Current(), o);
        ThreadCheckedGlApi::Ortho(l, r, b, t, n, f);
    }
    void VertexPointer(int size, GlEnumValue type, int stride, const void* pointer) override
    {
        mVertexSize = size;
        // A stride of 0 means tightly packed in OpenGL, so it becomes the size of one vertex: 8
        // bytes for two floats. CountTriangles can then step by mVertexStride without a special
        // case.
        mVertexStride = stride != 0 ? stride : int(sizeof(float)) * size;
        // Just the address is kept, and the vertices are read at draw time, so the array has to
        // stay alive until the draw. The type is not stored: CountTriangles reads floats.
        mVertices = static_cast<const unsigned char*>(pointer);
        ThreadCheckedGlApi::VertexPointer(size, type, stride, pointer);
    }
    void DrawArrays(GlEnumValue mode, int first, int count) override
    {
        // The counter moves only for triangle draws while the switch is on. A dropped draw returns
        // before the counting too, so the figures describe what the driver was really given.
        if (mode == Platform::GlEnum::TRIANGLES && mFirstDrawOnly && ++mDrawsThisFrame > 1)
            return;
        if (mCounting && mode == Platform::GlEnum::TRIANGLES && mVertices != nullptr)
            CountTriangles(first, count);
        ThreadCheckedGlApi::DrawArrays(mode, first, count);
    }
    void Clear(unsigned int mask) override
    {
        // A clear without the colour bit, such as depth alone, adds nothing.
        if (mCounting && (mask & Platform::GlEnum::COLOR_BUFFER_BIT) != 0)
            mFramePixels += mScissorOn ? Area(mScissor) : Area(mViewport);
        ThreadCheckedGlApi::Clear(mask);
    }
    void BindFramebuffer(GlEnumValue target, unsigned int name) override
    {
        // Draws into another target neither cover nor are covered by the window's.
        mFrameDraws.clear();
        ThreadCheckedGlApi::BindFramebuffer(target, name);
    }
    bool BlitFramebuffer(int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1, int dy1,
                         GlEnumValue filter) override
    {
        // The corners may come in swapped order to mirror the image, which makes the product
        // negative: 0,768 to 1024,0 gives -786432, counted as 786432.
        if (mCounting)
            mFramePixels += std::fabs(double(dx1 - dx0) * double(dy1 - dy0));
        return ThreadCheckedGlApi::BlitFramebuffer(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, filter);
    }

private:
    using Matrix = std::array<float, 16>; // column by column, as OpenGL keeps it
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Point {
        double x, y;
    };
    // One triangle draw as it lands in the viewport and scissor: its pixels and their bounding box; a
    // rectangle when those fill the box (an axis-aligned quad).
    struct Draw {
        // Summed over the draw's triangles after clipping, so triangles that overlap within one
        // draw count twice.
        double pixels = 0.0;
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        bool blended = false;
        bool rectangle = false;
    };

    // The pixels of this frame's draws that a later unblended rectangle contains whole.
    double CoveredInFrame() const
    {
        // The inner loop starts after i because only later draws can hide this one, and it stops
        // at the first match so a draw hidden several times counts once. Three opaque 1024x768
        // quads in a row give 2 * 786432 = 1572864: the first two are covered, the last is not.
        // The work grows with the square of the draws in a frame.
        double covered = 0.0;
        for (size_t i = 0; i < mFrameDraws.size(); ++i) {
            const Draw& d = mFrameDraws[i];
            for (size_t j = i + 1; j < mFrameDraws.size(); ++j) {
                const Draw& c = mFrameDraws[j];
                if (!c.blended && c.rectangle && c.x0 <= d.x0 && c.y0 <= d.y0 && c.x1 >= d.x1 && c.y1 >= d.y1) {
                    covered += d.pixels;
                    break;
                }
            }
        }
        return covered;
    }
    static constexpr GlEnumValue kProjection = 0x1701;

    static Matrix Identity()
    {
        Matrix m{};
        m[0] = m[5] = m[10] = m[15] = 1.0f;
        return m;
    }
    static Matrix Multiply(const Matrix& a, const Matrix& b)
    {
        Matrix r{};
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                // Element (row, c) sits at c * 4 + row, so this sums row `row` of a times column c
                // of b.
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a[size_t(k * 4 + row)] * b[size_t(c * 4 + k)];
                r[size_t(c * 4 + row)] = sum;
            }
        return r;
    }
    // Negative sizes count as empty; without the clamp two of them would multiply to a positive
    // area.
    static double Area(const Rect& r) { return double(std::max(r.w, 0)) * double(std::max(r.h, 0)); }
    // A reference, so that loads and multiplications change the selected matrix in place.
    Matrix& Current() { return mProjectionMode ? mProjection : mModelView; }

    // The polygon's part on the inner side of one edge of the rectangle.
    template <class Inside, class Cross>
    static std::vector<Point> ClipEdge(const std::vector<Point>& in, Inside inside, Cross cross)
    {
        // Walks the edges in order, keeping inside corners and adding a point where an edge
        // changes side. A triangle with one corner outside thus becomes four points, still in
        // winding order, which the area sum needs. Empty input gives empty output, as the loop
        // with its modulo does not run.
        std::vector<Point> out;
        for (size_t i = 0; i < in.size(); ++i) {
            const Point& a = in[i];
            const Point& b = in[(i + 1) % in.size()];
            if (inside(a))
                out.push_back(a);
            if (inside(a) != inside(b))
                out.push_back(cross(a, b));
        }
        return out;
    }

    void CountTriangles(int first, int count)
    {
        // Projection times model-view, worked out once because neither can change within a draw.
        const Matrix mvp = Multiply(mProjection, mModelView);
        Rect box = mViewport;
        if (mScissorOn) {
            // The overlap of viewport and scissor. A 1024x768 viewport at 0,0 with a 2000x50
            // scissor at 100,100 gives x 100..1024 and y 100..150, a 924x50 box. When they do not
            // meet, a size comes out zero or negative and the draw is left out below.
            const int x0 = std::max(box.x, mScissor.x), y0 = std::max(box.y, mScissor.y);
            const int x1 = std::min(box.x + box.w, mScissor.x + mScissor.w);
            const int y1 = std::min(box.y + box.h, mScissor.y + mScissor.h);
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        if (box.w <= 0 || box.h <= 0)
            return;
        const double left = box.x, right = box.x + box.w, bottom = box.y, top = box.y + box.h;
        Draw draw;
        draw.blended = mBlendOn;
        // Inverted bounds, so the first point replaces both ends.
        draw.x0 = draw.y0 = 1e30;
        draw.x1 = draw.y1 = -1e30;
        // Vertices left over after the last whole triangle are ignored, as OpenGL does: a count of
        // 7 gives two triangles.
        for (int t = first; t + 2 < first + count; t += 3) {
            std::vector<Point> poly;
            for (int k = 0; k < 3; ++k) {
                // Missing components stay 0, so two-component vertices lie at z = 0. A fourth
                // component is not read; the matrix product below takes w as 1.
                float v[3] = {0.0f, 0.0f, 0.0f};
                std::memcpy(v, mVertices + size_t(t + k) * size_t(mVertexStride),
                            sizeof(float) * size_t(std::min(mVertexSize, 3)));
                double clip[4];
                for (int row = 0; row < 4; ++row)
                    clip[row] = double(mvp[size_t(row)]) * v[0] + double(mvp[size_t(4 + row)]) * v[1] +
                                double(mvp[size_t(8 + row)]) * v[2] + double(mvp[size_t(12 + row)]);
                // Guards the division below against a zero w.
                const double w = clip[3] != 0.0 ? clip[3] : 1.0;
                // From -1..1 to window pixels: 0 in a 1024 wide viewport at x = 0 becomes 512.
                // This uses the viewport and not the clipped box, because a scissor cuts pixels
                // away without moving the picture.
                poly.push_back({mViewport.x + (clip[0] / w + 1.0) * 0.5 * mViewport.w,
                                mViewport.y + (clip[1] / w + 1.0) * 0.5 * mViewport.h});
            }
            // ClipEdge calls these only for an edge whose ends lie on different sides of the line,
            // so the two coordinates differ and the divisor is not zero.
            const auto atX = [](const Point& a, const Point& b, double x) {
                return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
            };
            const auto atY = [](const Point& a, const Point& b, double y) {
                return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
            };
            poly = ClipEdge(poly, [&](const Point& p) { return p.x >= left; },
                            [&](const Point& a, const Point& b) { return atX(a, b, left); });
            poly = ClipEdge(poly, [&](const Point& p) { return p.x <= right; },
                            [&](const Point& a, const Point& b) { return atX(a, b, right); });
            poly = ClipEdge(poly, [&](const Point& p) { return p.y >= bottom; },
                            [&](const Point& a, const Point& b) { return atY(a, b, bottom); });
            poly = ClipEdge(poly, [&](const Point& p) { return p.y <= top; },
                            [&](const Point& a, const Point& b) { return atY(a, b, top); });
            // The shoelace sum, twice the signed area. For (0,0), (1024,0), (1024,768) the terms
            // are 0, 786432 and 0, so the area is 393216. The sign follows the winding, hence the
            // fabs; a polygon clipped away entirely gives 0.
            double twice = 0.0;
            for (size_t i = 0; i < poly.size(); ++i) {
                const Point& a = poly[i];
                const Point& b = poly[(i + 1) % poly.size()];
                twice += a.x * b.y - b.x * a.y;
            }
            mFramePixels += std::fabs(twice) * 0.5;
            // Blended pixels are a part of mFramePixels, not an addition to it.
            if (mBlendOn)
                mFrameBlended += std::fabs(twice) * 0.5;
            draw.pixels += std::fabs(twice) * 0.5;
            // The clipped points are used, so a quad reaching past the window has bounds that end
            // at the window's edge and can be matched by a full-window quad.
            for (const Point& p : poly) {
                draw.x0 = std::min(draw.x0, p.x), draw.y0 = std::min(draw.y0, p.y);
                draw.x1 = std::max(draw.x1, p.x), draw.y1 = std::max(draw.y1, p.y);
            }
        }
        // A draw with no visible area is not listed, so it does not count in DrawsPerFrame either.
        if (draw.pixels <= 0.0)
            return;
        // Two triangles that fill their bounding box to within half a pixel, which leaves room for
        // rounding. A 64x64 quad has box and pixels both 4096; turned by 45 degrees its box is
        // 8192, so it is no rectangle and cannot cover others.
        draw.rectangle = count == 6 && std::fabs((draw.x1 - draw.x0) * (draw.y1 - draw.y0) - draw.pixels) < 0.5;
        mFrameDraws.push_back(draw);
    }

    bool mFirstDrawOnly = false;
    int mDrawsThisFrame = 0;
    bool mCounting = false;
    double mFramePixels = 0.0;
    double mPixels = 0.0;
    double mFrameBlended = 0.0;
    double mBlendedPixels = 0.0;
    // Kept in drawing order, which CoveredInFrame relies on to tell later from earlier.
    std::vector<Draw> mFrameDraws;
    long mDraws = 0;
    double mCoveredPixels = 0.0;
    // Blending and the scissor test start disabled in a new OpenGL context, so false matches until
    // Enable is seen.
    bool mBlendOn = false;
    long mFrames = 0;
    long mSwaps = 0;
    bool mScissorOn = false;
    // Both are empty until the first calls set them, so draws count no pixels before a Viewport
    // call.
    Rect mViewport, mScissor;
    bool mProjectionMode = false;
    Matrix mProjection = Identity(), mModelView = Identity();
    int mVertexSize = 3;
    int mVertexStride = 12;
    const unsigned char* mVertices = nullptr;
};

} // namespace Mivo
