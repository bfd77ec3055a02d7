// Triangle clipping against the clip rectangle: untouched, dropped and cut triangles, interpolation,
// the on-edge tolerance and winding.
#include <gtest/gtest.h>

#include <cstring>

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/TriangleClipper.h"
#include "support/GlRecordingApi.h"

namespace Mivo {
namespace {

// A quad as two triangles, u and v running 0..1 across it, colour blue at x0 and red at x1.
std::vector<RenderVertex> MakeQuad(float x0, float y0, float x1, float y1)
{
    // Corners run 0 (x0,y0), 1 (x1,y0), 2 (x1,y1), 3 (x0,y1). The triangles 0-1-3 and 1-2-3 share
    // the diagonal 1-3 and wind the same way, which the winding test relies on.
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const int order[6] = {0, 1, 3, 1, 2, 3};
    std::vector<RenderVertex> v(6);
    for (int i = 0; i < 6; ++i) {
        const int c = order[i];
        v[i].mX = xs[c];
        v[i].mY = ys[c];
        v[i].mU = (c == 1 || c == 2) ? 1.0f : 0.0f;
        v[i].mV = (c >= 2) ? 1.0f : 0.0f;
        v[i].mColor = (c == 1 || c == 2) ? int(0xFFFF0000u) : int(0xFF0000FFu);
        // The same colour as mColor with the red and blue bytes swapped.
        v[i].mColorGL = (c == 1 || c == 2) ? int(0xFF0000FFu) : int(0xFFFF0000u);
    }
    return v;
}

// Twice the triangle's area; the sign tells the winding, so callers wanting the area take the
// absolute value and halve it.
float SignedArea(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c)
{
    return (b.mX - a.mX) * (c.mY - a.mY) - (c.mX - a.mX) * (b.mY - a.mY);
}

class ClipperTest : public ::testing::Test {
protected:
    // Returns what ClipTriangles returns: the tests expect true once anything was cut or dropped,
    // false when the list passed untouched. mOut is filled in both cases.
    bool Clip(const std::vector<RenderVertex>& in, float x, float y, float w, float h)
    {
        mRenderer.SetClipRect(x, y, w, h);
        return mRenderer.ClipTriangles(in.data(), int(in.size() / 3), mOut);
    }

    Platform::GlRecordingApi mGl;
    GlWinRenderer mRenderer{mGl};
    std::vector<RenderVertex> mOut;
};

TEST_F(ClipperTest, QuadInsideComesBackUnchanged)
{
    const std::vector<RenderVertex> quad = MakeQuad(10, 10, 50, 50);
    EXPECT_FALSE(Clip(quad, 0, 0, 100, 100));
    ASSERT_EQ(quad.size(), mOut.size());
    // Compared byte for byte, so even a rounding difference in an untouched vertex fails.
    EXPECT_EQ(0, std::memcmp(quad.data(), mOut.data(), quad.size() * sizeof(RenderVertex)));
}

TEST_F(ClipperTest, QuadOutsideOrTouchingFromOutsideComesBackEmpty)
{
    struct Case {
        float x0, y0, x1, y1;
    };
    // The last three only share an edge with the rectangle (x = 0, y = 0, x = 100) and must leave
    // no zero-area slivers.
    const Case cases[] = {{200, 200, 300, 300}, {-50, 10, 0, 50}, {10, -40, 50, 0}, {100, 10, 150, 50}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Clip(MakeQuad(c.x0, c.y0, c.x1, c.y1), 0, 0, 100, 100)) << c.x0 << "," << c.y0;
        EXPECT_TRUE(mOut.empty());
    }
}

TEST_F(ClipperTest, HalfClippedQuadKeepsRightHalfWithInterpolatedCoordinates)
{
    // The rectangle spans x 50..250 and y 0..200, so only its left edge cuts.
    EXPECT_TRUE(Clip(MakeQuad(0, 0, 100, 100), 50, 0, 200, 200));
    ASSERT_FALSE(mOut.empty());
    ASSERT_EQ(0u, mOut.size() % 3);
    float area = 0.0f;
    for (size_t i = 0; i < mOut.size(); ++i) {
        const RenderVertex& v = mOut[i];
        EXPECT_GE(v.mX, 50.0f - 1e-3f);
        EXPECT_LE(v.mX, 100.0f + 1e-3f);
        // u follows x: the cut runs through the middle of the texture.
        EXPECT_NEAR(v.mX / 100.0f, v.mU, 1e-4f);
        EXPECT_NEAR(v.mY / 100.0f, v.mV, 1e-4f);
        if (v.mX < 50.01f) {
            // Half-way from blue to red, byte by byte, truncated.
            const uint32_t c = uint32_t(mOut[i].mColor);
            EXPECT_EQ(0xFFu, c >> 24);
            EXPECT_EQ(127u, (c >> 16) & 0xFF);
            EXPECT_EQ(127u, c & 0xFF);
        }
        if (i % 3 == 2)
            area += std::fabs(SignedArea(mOut[i - 2], mOut[i - 1], mOut[i])) / 2.0f;
    }
    // The diagonal meets x = 50 at y = 50: the first triangle keeps 1250, the second 3750,
    // together 5000. A gap or an overlap between the pieces would change the sum.
    EXPECT_NEAR(50.0f * 100.0f, area, 0.5f);
}

TEST_F(ClipperTest, VertexWithinToleranceCountsAsOnTheEdge)
{
    const std::vector<RenderVertex> quad = MakeQuad(9.995f, 10, 50, 50);
    EXPECT_FALSE(Clip(quad, 10, 0, 100, 100));
    EXPECT_EQ(quad.size(), mOut.size());
    // The vertex stays where it was, 0.005 outside, and is not moved onto the edge.
    EXPECT_FLOAT_EQ(9.995f, mOut[0].mX);
    // Beyond the tolerance it is cut.
    EXPECT_TRUE(Clip(MakeQuad(9.9f, 10, 50, 50), 10, 0, 100, 100));
}

TEST_F(ClipperTest, WindingIsKeptAndOnlyOutsideTrianglesAreDropped)
{
    std::vector<RenderVertex> list = MakeQuad(-40, 10, 60, 50);
    const std::vector<RenderVertex> outside = MakeQuad(200, 10, 240, 50);
    list.insert(list.end(), outside.begin(), outside.end());
    // Taken from the input, so the test holds for either winding.
    const float sign = SignedArea(list[0], list[1], list[2]) > 0 ? 1.0f : -1.0f;
    EXPECT_TRUE(Clip(list, 0, 0, 100, 100));
    ASSERT_EQ(0u, mOut.size() % 3);
    ASSERT_FALSE(mOut.empty());
    for (size_t i = 0; i < mOut.size(); i += 3) {
        // Strictly greater, so triangles without area fail too.
        EXPECT_GT(sign * SignedArea(mOut[i], mOut[i + 1], mOut[i + 2]), 0.0f) << "triangle " << i / 3;
        // The first quad ends at x = 60 and the second starts at 200, so a larger x means a piece
        // of the second survived.
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(mOut[i + k].mX, 100.0f);
    }
}

TEST(ClipEdgeTest, ParallelSegmentGivesZero)
{
    const ClipEdge edge(MivoVector2(0, 5), MivoVector2(1, 5));
    // A start value other than 0 shows that Intersect writes t even when it returns false.
    float t = 7.0f;
    EXPECT_FALSE(edge.Intersect(MivoVector2(0, 1), MivoVector2(10, 1), t));
    EXPECT_EQ(0.0f, t);
    EXPECT_TRUE(edge.Intersect(MivoVector2(0, 0), MivoVector2(0, 10), t));
    // t is the fraction along the segment passed in: y = 5 lies half-way from 0 to 10.
    EXPECT_FLOAT_EQ(0.5f, t);
}

} // namespace
} // namespace Mivo
