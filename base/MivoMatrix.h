// MivoMatrix3 and cMatrix4x4: row-major float matrices for row vectors (translation in the last row).
#pragma once

#include "base/MivoVector.h"

#include <cmath>

namespace Mivo {

// Points are row vectors multiplied from the left, so in A * B the effect of A comes first. The x
// and y translation sit in m[6] and m[7].
class MivoMatrix3 {
public:
    MivoMatrix3() { SetIdentity(); }

    void SetIdentity() {
        // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix stored row by row.
        for (int i = 0; i < 9; ++i)
            m[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    }

    float Get(int row, int col) const { return m[row * 3 + col]; }
    // Returns a pointer to the row's first element, so matrix[2][0] is m[6]. Neither index is
    // checked.
    float* operator[](int row) { return m + row * 3; }
    const float* operator[](int row) const { return m + row * 3; }

    MivoVector2 GetTranslation() const { return MivoVector2(m[6], m[7]); }
    // The third column is not used and nothing is divided by it, so this suits matrices whose last
    // column is 0, 0, 1. With a scale of 2 and a translation of (10, 5), the point (3, 4) becomes
    // (16, 13).
    MivoVector2 TransformPoint(const MivoVector2& p) const {
        return MivoVector2(p.x * m[0] + p.y * m[3] + m[6], p.x * m[1] + p.y * m[4] + m[7]);
    }

    MivoMatrix3 operator*(const MivoMatrix3& o) const {
        // The product is built in a separate matrix, so both operands stay intact while they are
        // read; that is what lets operator*= assign the result to its own left side.
        MivoMatrix3 r;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                r.m[row * 3 + col] = m[row * 3 + 0] * o.m[0 * 3 + col] + m[row * 3 + 1] * o.m[1 * 3 + col] +
                                     m[row * 3 + 2] * o.m[2 * 3 + col];
        return r;
    }
    MivoMatrix3& operator*=(const MivoMatrix3& o) {
        *this = *this * o;
        return *this;
    }
    bool operator==(const MivoMatrix3& o) const {
        // Elements are compared exactly, so two matrices that differ only by rounding are unequal.
        for (int i = 0; i < 9; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }

    static MivoMatrix3 MakeTranslation(float tx, float ty) {
        MivoMatrix3 r;
        r.m[6] = tx;
        r.m[7] = ty;
        return r;
    }
    static MivoMatrix3 MakeRotation(float angle) {
        MivoMatrix3 r;
        MakeRotation(r, angle);
        return r;
    }
    // Writes all nine elements, so the earlier content of out does not matter. A positive angle
    // turns (1, 0) into (cos, sin), towards +y, which is the opposite sense to
    // MivoTransform2D::MakeRotation.
    static void MakeRotation(MivoMatrix3& out, float angle) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        out.m[0] = c;
        out.m[1] = s;
        out.m[2] = 0.0f;
        out.m[3] = -s;
        out.m[4] = c;
        out.m[5] = 0.0f;
        out.m[6] = 0.0f;
        out.m[7] = 0.0f;
        out.m[8] = 1.0f;
    }
    // The scale is multiplied on the right and so acts after what the matrix already does,
    // translation included: a translation of (10, 20) followed by Scale(2, 3) becomes (20, 60).
    void Scale(float sx, float sy) {
        MivoMatrix3 s;
        s.m[0] = sx;
        s.m[4] = sy;
        *this *= s;
    }
    void Translate(float tx, float ty) { *this *= MakeTranslation(tx, ty); }

    // m00 m01 m02 / m10 m11 m12 / m20 m21 m22
    float m[9];
};

} // namespace Mivo

// Kept outside the engine namespace, as the renderers have always named it.
class cMatrix4x4 {
public:
    cMatrix4x4() { SetIdentity(); }

    void SetIdentity() {
        // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix.
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    float* operator[](int row) { return m + row * 4; }
    const float* operator[](int row) const { return m + row * 4; }
    // Points at the sixteen floats inside this object, row by row, so it is valid only as long as
    // the matrix lives.
    float* Data() { return m; }
    const float* Data() const { return m; }

    cMatrix4x4 operator*(const cMatrix4x4& o) const {
        cMatrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                r.m[row * 4 + col] = m[row * 4 + 0] * o.m[0 * 4 + col] + m[row * 4 + 1] * o.m[1 * 4 + col] +
                                     m[row * 4 + 2] * o.m[2 * 4 + col] + m[row * 4 + 3] * o.m[3 * 4 + col];
        return r;
    }
    cMatrix4x4& operator*=(const cMatrix4x4& o) {
        *this = *this * o;
        return *this;
    }
    bool operator==(const cMatrix4x4& o) const {
        for (int i = 0; i < 16; ++i)
            if (m[i] != o.m[i])
                return false;
        return true;
    }

    // Treats v as having a fourth component of 1 and ignores the fourth column, so there is no
    // perspective divide.
    Mivo::MivoVector3 TransformPoint(const Mivo::MivoVector3& v) const {
        return Mivo::MivoVector3(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12],
                                 v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                                 v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]);
    }

    static cMatrix4x4 MakeScale(float sx, float sy, float sz) {
        cMatrix4x4 r;
        r.m[0] = sx;
        r.m[5] = sy;
        r.m[10] = sz;
        return r;
    }
    static cMatrix4x4 MakeTranslation(float tx, float ty, float tz) {
        cMatrix4x4 r;
        r.m[12] = tx;
        r.m[13] = ty;
        r.m[14] = tz;
        return r;
    }
    static cMatrix4x4 MakeRotationZ(float angle) {
        cMatrix4x4 r;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Wipes the identity set by the constructor; the z and w diagonal entries must then be put
        // back below, or z and the translation of later products would be lost.
        for (float& f : r.m)
            f = 0.0f;
        r.m[0] = c;
        r.m[1] = s;
        r.m[4] = -s;
        r.m[5] = c;
        r.m[10] = 1.0f;
        r.m[15] = 1.0f;
        return r;
    }

    float m[16];
};
