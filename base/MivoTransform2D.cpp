// MivoTransform2D products, rotation wrap and inversion.
#include "base/MivoTransform2D.h"

#include <cmath>

namespace Mivo {

const MivoTransform2D gIdentityTransform2D;

float WrapRotation(float radians) {
    // Most products already lie in range, where fmod would return the angle as it is.
    if (radians >= 0.0f && radians < MivoTransform2D::kTwoPi)
        return radians;
    // fmod keeps the sign of its input, so -1.5 stays -1.5 and needs a full turn added, giving
    // about 4.783.
    float r = std::fmod(radians, MivoTransform2D::kTwoPi);
    if (r < 0.0f)
        r += MivoTransform2D::kTwoPi;
    return r;
}

// The matrix and the bookkeeping fields are reset together, because IsPureTranslation and the
// comparison read the fields.
void MivoTransform2D::SetIdentity() {
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mRotRad = 0.0f;
}

// Leaves everything zero, m[8] and the scales included, so this is a blank to be filled and not a
// neutral transform.
void MivoTransform2D::Clear() {
    for (float& f : m)
        f = 0.0f;
    mScaleX = 0.0f;
    mScaleY = 0.0f;
    mRotRad = 0.0f;
}

MivoTransform2D MivoTransform2D::MakeTranslation(float x, float y) {
    MivoTransform2D t;
    t.m[6] = x;
    t.m[7] = y;
    return t;
}

MivoTransform2D MivoTransform2D::MakeScale(float sx, float sy) {
    MivoTransform2D t(false);
    t.m[0] = sx;
    t.m[4] = sy;
    // The blank starts with 0 here; without the 1, a product with this on the left would lose the
    // right side's translation.
    t.m[8] = 1.0f;
    t.mScaleX = sx;
    t.mScaleY = sy;
    t.mRotRad = 0.0f;
    return t;
}

// Built from the negated angle, so positive angles turn counter-clockwise on a y-down screen.
MivoTransform2D MivoTransform2D::MakeRotation(float radians) {
    MivoTransform2D t(false);
    const float c = std::cos(-radians);
    const float s = std::sin(-radians);
    t.m[0] = c;
    t.m[1] = s;
    t.m[3] = -s;
    t.m[4] = c;
    t.m[8] = 1.0f;
    t.mScaleX = 1.0f;
    t.mScaleY = 1.0f;
    // The bookkeeping keeps the caller's angle, not the negated one used for the matrix. For a
    // quarter turn the matrix sends (1, 0) to (0, -1) while the field holds about 1.571.
    t.mRotRad = WrapRotation(radians);
    return t;
}

MivoTransform2D MivoTransform2D::MakeRotationDegrees(float degrees) {
    return MakeRotation(degrees * kPi / 180.0f);
}

MivoTransform2D MivoTransform2D::operator*(const MivoTransform2D& o) const {
    MivoTransform2D r(false);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row * 3 + col] = m[row * 3 + 0] * o.m[col] + m[row * 3 + 1] * o.m[3 + col] +
                                 m[row * 3 + 2] * o.m[6 + col];
    // Scale and rotation are carried over from the factors, not worked out from the matrix.
    // Rotations of 4 and 3 add to 7 and wrap to about 0.717.
    r.mScaleX = mScaleX * o.mScaleX;
    r.mScaleY = mScaleY * o.mScaleY;
    r.mRotRad = WrapRotation(mRotRad + o.mRotRad);
    return r;
}

// Turns by the difference from the recorded angle: from 1.0 to 1.5 it multiplies in a rotation of
// 0.5. The translation is taken out first and put back after, since the product would otherwise
// swing it around the origin.
void MivoTransform2D::SetRotation(float radians) {
    const float tx = m[6];
    const float ty = m[7];
    m[6] = 0.0f;
    m[7] = 0.0f;
    *this = *this * MakeRotation(radians - mRotRad);
    m[6] = tx;
    m[7] = ty;
}

void MivoTransform2D::Invert() {
    // All nine elements are copied first because the results overwrite them. For a scale of (2, 4)
    // with translation (10, 0), det is 8, so m[0] is 4 / 8 = 0.5 and m[6] is -40 / 8 = -5.
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[3], e = m[4], f = m[5];
    const float g = m[6], h = m[7], i = m[8];
    float det = a * (e * i - f * h) + b * (f * g - d * i) + c * (d * h - e * g);
    // A singular matrix still gives finite numbers rather than infinities.
    if (std::fabs(det) < 0.001f)
        det = 0.001f;
    m[0] = (e * i - f * h) / det;
    m[1] = (c * h - b * i) / det;
    m[2] = (b * f - c * e) / det;
    m[3] = (f * g - d * i) / det;
    m[4] = (a * i - c * g) / det;
    m[5] = (c * d - a * f) / det;
    m[6] = (d * h - e * g) / det;
    m[7] = (b * g - a * h) / det;
    m[8] = (a * e - b * d) / det;
}

MivoMatrix3 MivoTransform2D::GetMatrix() const {
    MivoMatrix3 r;
    for (int i = 0; i < 9; ++i)
        r.m[i] = m[i];
    return r;
}

// The 2D translation moves from the third row to the fourth, m[6] to m[12]; the z row and column
// stay identity, so z passes through unchanged.
cMatrix4x4 MivoTransform2D::ToMatrix4x4() const {
    cMatrix4x4 r;
    r.m[0] = m[0];
    r.m[1] = m[1];
    r.m[4] = m[3];
    r.m[5] = m[4];
    r.m[12] = m[6];
    r.m[13] = m[7];
    return r;
}

} // namespace Mivo
