// Value types: colour packing and modulation, rectangles, vectors, matrices, transforms and quads.
#include "base/Color.h"
#include "base/MivoMatrix.h"
#include "base/MivoTransform2D.h"
#include "base/TRect.h"
#include "graphics/Quad.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Mivo;

namespace {

const float kPi = 3.14159265f;

// Checks are absolute and non-fatal, so a wrong x still lets y be reported. Callers widen the
// tolerance to 1e-4 where chained float operations build up more rounding.
void ExpectVec(const MivoVector2& v, float x, float y, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
}

} // namespace

TEST(Color, PackedConstructorsAndToInt) {
    // The single packed int holds alpha in the top byte, then red, green and blue: FF, 10, 20, 30
    // hex give 255, 16, 32, 48. The literal exceeds the range of int, hence the cast.
    Color c(static_cast<int>(0xFF102030u));
    EXPECT_EQ(c.mRed, 16);
    EXPECT_EQ(c.mGreen, 32);
    EXPECT_EQ(c.mBlue, 48);
    EXPECT_EQ(c.mAlpha, 255);

    // Alpha 128 sets the sign bit. Unpacking has to mask after a signed shift, or sign extension
    // would yield -128.
    Color half(static_cast<int>(0x80000000u));
    EXPECT_EQ(half.mRed, 0);
    EXPECT_EQ(half.mAlpha, 128);

    Color white(-1);
    EXPECT_EQ(white.ToInt(), -1);

    Color rgbAlpha(0x123456, 300); // alpha kept unchanged, even out of range
    EXPECT_EQ(rgbAlpha.mRed, 0x12);
    EXPECT_EQ(rgbAlpha.mBlue, 0x56);
    EXPECT_EQ(rgbAlpha.mAlpha, 300);

    // Components are stored unclamped and narrowed only when packed: 300 is 0x12C, so the red byte
    // becomes 0x2C. The three-argument form leaves alpha at 255.
    Color big(300, 0, 0);
    EXPECT_EQ(big.mRed, 300);
    EXPECT_EQ(static_cast<uint32_t>(big.ToInt()), 0xFF2C0000u);

    Color def;
    EXPECT_EQ(static_cast<uint32_t>(def.ToInt()), 0xFF000000u);
}

TEST(Color, ModulationAndComparison) {
    // Expected values follow a * b / 255: 128 * 128 / 255 is 64.25, stored as 64. Replacing the
    // division with a shift by 8 would turn 255 x 255 into 254 and darken colours multiplied by
    // white.
    struct Case {
        int a, b, expected;
    } cases[] = {{255, 255, 255}, {128, 255, 128}, {0, 255, 0}, {128, 128, 64}, {1, 1, 0}};
    for (const Case& k : cases) {
        Color r = Color(k.a, k.a, k.a, k.a) * Color(k.b, k.b, k.b, k.b);
        EXPECT_EQ(r.mRed, k.expected) << k.a << " x " << k.b;
        EXPECT_EQ(r.mAlpha, k.expected);
    }
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
    // Alpha takes part in the comparison, and one differing component is enough.
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
}

TEST(TRect, IntersectsAndIntersection) {
    TRect<float> a(0, 0, 10, 10);
    // This rectangle starts at x = 10, exactly where a ends. Intersects uses strict comparisons,
    // so a shared edge does not count as overlap in either direction.
    TRect<float> touching(10, 0, 5, 10);
    EXPECT_FALSE(a.Intersects(touching));
    EXPECT_FALSE(touching.Intersects(a));
    EXPECT_FALSE(a.Intersects(TRect<float>(0, 10, 5, 5)));
    EXPECT_TRUE(a.Intersects(TRect<float>(9.5f, 9.5f, 5, 5)));

    const TRect<float> edge = a.Intersection(touching);
    EXPECT_EQ(edge, TRect<float>(10, 0, 0, 10)); // zero width keeps its position

    // With a real gap the edges would cross (left 20, right 10), and the result is the default
    // rectangle rather than one with negative width.
    EXPECT_EQ(a.Intersection(TRect<float>(20, 20, 5, 5)), TRect<float>());
    // The overlap spans x from max(0, 5) to min(10, 15) and y from max(0, -5) to min(10, 5).
    EXPECT_EQ(a.Intersection(TRect<float>(5, -5, 10, 10)), TRect<float>(5, 0, 5, 5));

    TRect<int> ia(0, 0, 4, 4);
    EXPECT_EQ(ia.Intersection(TRect<int>(2, 2, 4, 4)), TRect<int>(2, 2, 2, 2));
}

TEST(TRect, ScaleAndTransformedBounds) {
    // Position and size are both multiplied, so the rectangle scales about the origin and not
    // about its own corner.
    EXPECT_EQ(TRect<float>(1, 2, 3, 4).Scale(MivoVector2(2, 3)), TRect<float>(2, 6, 6, 12));

    const TRect<float> r(0, 0, 10, 20);
    const TRect<float> b = r.TransformedBounds(MivoTransform2D::MakeRotationDegrees(90));
    // A quarter turn maps (x, y) to (y, -x).
    EXPECT_NEAR(b.mX, 0.0f, 1e-4f);
    // Corner (10, 0) lands on (0, -10) and (0, 20) on (20, 0). The bounds must therefore come from
    // the minimum and maximum over the transformed corners, since the old top-left is no longer
    // the minimum.
    EXPECT_NEAR(b.mY, -10.0f, 1e-4f);
    EXPECT_NEAR(b.mWidth, 20.0f, 1e-4f);
    EXPECT_NEAR(b.mHeight, 10.0f, 1e-4f);

    const TRect<float> moved = r.TransformedBounds(MivoTransform2D::MakeTranslation(5, 6));
    EXPECT_EQ(moved, TRect<float>(5, 6, 10, 20));
}

TEST(MivoVector, OperationsAndZeroNormalisation) {
    MivoVector2 v(3, 4);
    EXPECT_FLOAT_EQ(v.Dot(MivoVector2(1, 2)), 11.0f);
    ExpectVec(v.Normalized(), 0.6f, 0.8f);
    v.Normalize();
    ExpectVec(v, 0.6f, 0.8f);

    MivoVector2 m(2, 3);
    m *= MivoVector2(4, 5);
    ExpectVec(m, 8, 15);
    ExpectVec(MivoVector2(1, 2) + MivoVector2(3, 4), 4, 6);
    ExpectVec(MivoVector2(1, 2) - MivoVector2(3, 5), -2, -3);
    ExpectVec(MivoVector2(1, 2) * 3.0f, 3, 6);
    EXPECT_TRUE(MivoVector2(1, 2) != MivoVector2(1, 3));
    EXPECT_FALSE(MivoVector2(1, 2) != MivoVector2(1, 2));

    // A zero vector stays zero instead of becoming NaN.
    MivoVector2 zero;
    zero.Normalize();
    ExpectVec(zero, 0, 0);
    ExpectVec(MivoVector2().Normalized(), 0, 0);
    MivoVector3 zero3;
    zero3.Normalize();
    // Exact equality also rules out NaN, which never compares equal to anything.
    EXPECT_EQ(zero3, MivoVector3());

    MivoVector3 x(1, 0, 0), y(0, 1, 0);
    // Operand order matters: swapping the factors flips the sign of the result.
    EXPECT_EQ(x.Cross(y), MivoVector3(0, 0, 1));
    EXPECT_EQ(y.Cross(x), MivoVector3(0, 0, -1));
    MivoVector3 n(0, 3, 4);
    n.Normalize();
    EXPECT_NEAR(n.z, 0.8f, 1e-6f);
}

TEST(MivoMatrix3, RowVectorConvention) {
    // Translate then scale: the translation is applied first, then scaled.
    MivoMatrix3 m = MivoMatrix3::MakeTranslation(10, 20);
    m.Scale(2, 3);
    // (1 + 10) * 2 = 22 and (1 + 20) * 3 = 63. Scaling first would give 12 and 23.
    ExpectVec(m.TransformPoint(MivoVector2(1, 1)), 22, 63);
    ExpectVec(m.GetTranslation(), 20, 60);
    // Storage is row by row with the translation in the last row, so [2][0] is element 6 and Get
    // takes row, then column.
    EXPECT_FLOAT_EQ(m[2][0], m.m[6]);
    EXPECT_FLOAT_EQ(m.Get(2, 1), 60.0f);

    ExpectVec(MivoMatrix3::MakeRotation(kPi / 2).TransformPoint(MivoVector2(1, 0)), 0, 1);

    MivoMatrix3 a = MivoMatrix3::MakeRotation(0.3f);
    // Translate multiplies on the right, which makes it the last step applied to a point.
    a.Translate(5, 0);
    const MivoMatrix3 b = MivoMatrix3::MakeRotation(0.3f) * MivoMatrix3::MakeTranslation(5, 0);
    EXPECT_EQ(a, b);
}

TEST(MivoTransform2D, RotationIsWrappedIntoOneTurn) {
    struct Case {
        // Stored angles start at 0 and stay below a full turn, so exactly one turn becomes 0. The
        // fourth case is more than two turns negative, which a single addition of 2 pi would not
        // bring into range.
        float angle, stored;
    } cases[] = {
        {-kPi / 2, 3 * kPi / 2}, {6.2831855f, 0.0f}, {kPi, kPi}, {-6.2831855f * 2 - 0.5f, 6.2831855f - 0.5f},
        {7.0f, 7.0f - 6.2831855f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MivoTransform2D::MakeRotation(c.angle).GetRotation(), c.stored, 1e-5f) << c.angle;

    // Products wrap the sum of the two rotations.
    const MivoTransform2D p = MivoTransform2D::MakeRotation(5.0f) * MivoTransform2D::MakeRotation(2.0f);
    EXPECT_NEAR(p.GetRotation(), 7.0f - 6.2831855f, 1e-5f);
    const MivoTransform2D q = MivoTransform2D::MakeRotationDegrees(90) * MivoTransform2D::MakeRotationDegrees(-180);
    EXPECT_NEAR(q.GetRotation(), 3 * kPi / 2, 1e-5f);
}

TEST(MivoTransform2D, DirectionAndBookkeeping) {
    // Positive angles turn (1, 0) up on a y-down screen, the other way from MivoMatrix3.
    ExpectVec(MivoTransform2D::MakeRotationDegrees(90).TransformPoint(MivoVector2(1, 0)), 0, -1);

    MivoTransform2D t;
    // Each call appends a step, and Rotate takes degrees whereas MakeRotation takes radians. Point
    // (1, 0) is scaled to (2, 0), turned to (0, -2), then moved to (10, 18).
    t.Scale(2, 3);
    t.Rotate(90);
    t.Translate(10, 20);
    ExpectVec(t.GetScale(), 2, 3);
    EXPECT_NEAR(t.GetRotation(), kPi / 2, 1e-6f);
    ExpectVec(t.TransformPoint(MivoVector2(1, 0)), 10, 18);
    EXPECT_FALSE(t.IsPureTranslation());
    EXPECT_TRUE(MivoTransform2D::MakeTranslation(4, 5).IsPureTranslation());

    // SetRotation is absolute about the origin and keeps the translation.
    MivoTransform2D r = MivoTransform2D::MakeRotationDegrees(30);
    r.SetTranslationXY(7, 8);
    // The angle becomes 90, not 30 + 90.
    r.SetRotationDegrees(90);
    EXPECT_NEAR(r.GetRotation(), kPi / 2, 1e-5f);
    ExpectVec(r.GetTranslation(), 7, 8);
    ExpectVec(r.TransformPoint(MivoVector2(1, 0)), 7, 7, 1e-4f);

    const MivoTransform2D s = MivoTransform2D::MakeScale(2, 4);
    EXPECT_FLOAT_EQ(s.m[0], 2);
    EXPECT_FLOAT_EQ(s.m[4], 4);
    EXPECT_FLOAT_EQ(s.m[8], 1);

    // Passing false zeroes the matrix and the scale field, while true builds the identity.
    MivoTransform2D cleared(false);
    EXPECT_FLOAT_EQ(cleared.m[0], 0);
    EXPECT_FLOAT_EQ(cleared.mScaleX, 0);
    EXPECT_FLOAT_EQ(MivoTransform2D(true).m[0], 1);
}

TEST(MivoTransform2D, EqualityLooksOnlyAtTranslationRotationAndScale) {
    MivoTransform2D a, b;
    // These cells lie outside the translation, and writing them directly leaves the stored
    // rotation and scale untouched, so equality does not notice.
    b.m[0] = 5;
    b.m[1] = 3;
    b.m[5] = 9;
    EXPECT_TRUE(a == b);
    // Element 7 is the y translation, which is compared.
    b.m[7] = 1;
    EXPECT_FALSE(a == b);
}

TEST(MivoTransform2D, InvertRegularAndSingular) {
    MivoTransform2D t = MivoTransform2D::MakeScale(2, 4);
    t.Rotate(30);
    t.Translate(5, -7);
    // Invert works in place, so a copy keeps the forward transform for the round trip.
    MivoTransform2D inv = t;
    inv.Invert();
    ExpectVec(inv.TransformPoint(t.TransformPoint(MivoVector2(3, 9))), 3, 9, 1e-4f);
    // Bookkeeping fields are not inverted.
    EXPECT_FLOAT_EQ(inv.mScaleX, 2);

    // Determinant 0: divided by 0.001 instead of producing infinities.
    MivoTransform2D singular = MivoTransform2D::MakeScale(0, 1);
    singular.Invert();
    for (float f : singular.m)
        EXPECT_TRUE(std::isfinite(f));
    // Adjugate of diag(0, 1, 1) is diag(1, 0, 0).
    EXPECT_NEAR(singular.m[0], 1000.0f, 0.01f);
    EXPECT_FLOAT_EQ(singular.m[4], 0.0f);

    // A tiny negative determinant is replaced by +0.001 as well.
    MivoTransform2D negative = MivoTransform2D::MakeScale(-0.0001f, 1);
    negative.Invert();
    // The adjugate is diag(1, -0.0001, -0.0001). Dividing by 0.001 gives 1000 and -0.1.
    EXPECT_NEAR(negative.m[0], 1000.0f, 0.01f);
    EXPECT_NEAR(negative.m[4], -0.1f, 1e-4f);
}

TEST(MivoTransform2D, ToMatrix4x4AndGetMatrix) {
    MivoTransform2D t = MivoTransform2D::MakeRotationDegrees(45);
    t.Translate(3, 4);
    // The conversion has to preserve this type's turning direction; rebuilding from the angle with
    // MivoMatrix3::MakeRotation would turn the other way.
    const cMatrix4x4 m = t.ToMatrix4x4();
    const MivoVector3 p = m.TransformPoint(MivoVector3(2, 1, 0));
    const MivoVector2 q = t.TransformPoint(MivoVector2(2, 1));
    EXPECT_NEAR(p.x, q.x, 1e-5f);
    EXPECT_NEAR(p.y, q.y, 1e-5f);
    EXPECT_FLOAT_EQ(m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(m[3][3], 1.0f);
    ExpectVec(t.GetMatrix().TransformPoint(MivoVector2(2, 1)), q.x, q.y);
}

TEST(cMatrix4x4, ProductsAndBuilders) {
    // The left factor applies first: 1 * 2 + 1 = 3, 1 * 3 + 2 = 5, 1 * 4 + 3 = 7.
    const cMatrix4x4 m = cMatrix4x4::MakeScale(2, 3, 4) * cMatrix4x4::MakeTranslation(1, 2, 3);
    const MivoVector3 p = m.TransformPoint(MivoVector3(1, 1, 1));
    EXPECT_EQ(p, MivoVector3(3, 5, 7));
    const MivoVector3 r = cMatrix4x4::MakeRotationZ(kPi / 2).TransformPoint(MivoVector3(1, 0, 5));
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
    EXPECT_NEAR(r.z, 5, 1e-6f);
    cMatrix4x4 id;
    // A default matrix is the identity, so it can seed an accumulated product.
    id *= m;
    EXPECT_EQ(id, m);
}

TEST(Quad, CornersRotationAndMap) {
    // Arguments are x, y, width, height. Corners run top-left, top-right, bottom-right,
    // bottom-left with y pointing down.
    Quad q(10, 20, 30, 40);
    ExpectVec(q.GetCorner(0), 10, 20);
    ExpectVec(q.GetCorner(1), 40, 20);
    ExpectVec(q.GetCorner(2), 40, 60);
    ExpectVec(q.GetCorner(3), 10, 60);
    ExpectVec(q.GetCorner(4), 0, 0);
    // As unsigned, -1 becomes the largest value, so an upper bound check alone covers it. Invalid
    // indices yield the zero vector.
    ExpectVec(q.GetCorner(static_cast<unsigned>(-1)), 0, 0);

    Quad r = q;
    // Each corner takes the position of the one before it, and corner 0 takes that of corner 3.
    r.RotateCorners();
    ExpectVec(r.GetCorner(0), 10, 60);
    ExpectVec(r.GetCorner(1), 10, 20);

    // Half of a texture region, mapped through the region's corners.
    const Quad region(0.5f, 0.25f, 0.25f, 0.5f);
    // The argument is in fractions of the region: the left edge is 0.5 + 0.5 * 0.25 = 0.625 and
    // the bottom is 0.25 + 1 * 0.5 = 0.75.
    const Quad mapped = region.Map(Quad(0.5f, 0, 0.5f, 1));
    ExpectVec(mapped.GetCorner(0), 0.625f, 0.25f);
    ExpectVec(mapped.GetCorner(1), 0.75f, 0.25f);
    ExpectVec(mapped.GetCorner(2), 0.75f, 0.75f);
    ExpectVec(mapped.GetCorner(3), 0.625f, 0.75f);

    // Mapping through a rotated region follows the rotation.
    Quad rotated(0, 0, 1, 1);
    rotated.RotateCorners();
    // Horizontal fractions run from corner 0 at (0, 1) towards corner 1 at (0, 0), so halfway is
    // (0, 0.5). Vertical fractions run towards corner 3 at (1, 1).
    const Quad left = rotated.Map(Quad(0, 0, 0.5f, 1));
    ExpectVec(left.GetCorner(0), 0, 1);
    ExpectVec(left.GetCorner(1), 0, 0.5f);
    ExpectVec(left.GetCorner(2), 1, 0.5f);
}
