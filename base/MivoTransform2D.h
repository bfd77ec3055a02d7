// MivoTransform2D: a 3x3 row-vector matrix that carries its scale and rotation along as bookkeeping.
#pragma once

#include "base/MivoMatrix.h"
#include "base/MivoVector.h"

namespace Mivo {

class MivoTransform2D {
public:
    // Single-precision 2*pi; rotations are wrapped against exactly this value.
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kPi = 3.1415927f;

    MivoTransform2D() { SetIdentity(); }
    explicit MivoTransform2D(bool identity) {
        Clear();
        if (identity)
            SetIdentity();
    }

    void SetIdentity();
    static MivoTransform2D& MakeIdentity(MivoTransform2D& t) {
        t.SetIdentity();
        return t;
    }
    void Clear();

    static MivoTransform2D MakeTranslation(float x, float y);
    static MivoTransform2D MakeScale(float sx, float sy);
    static MivoTransform2D MakeRotation(float radians);
    static MivoTransform2D MakeRotationDegrees(float degrees);

    MivoTransform2D operator*(const MivoTransform2D& o) const;
    MivoTransform2D& operator*=(const MivoTransform2D& o) {
        *this = *this * o;
        return *this;
    }

    void Translate(float x, float y) { *this = *this * MakeTranslation(x, y); }
    void Scale(float sx, float sy) { *this = *this * MakeScale(sx, sy); }
    void Rotate(float degrees) { *this = *this * MakeRotationDegrees(degrees); }
    void SetRotation(float radians);
    void SetRotationDegrees(float degrees) { SetRotation(degrees * kPi / 180.0f); }

    MivoVector2 GetTranslation() const { return MivoVector2(m[6], m[7]); }
    void SetTranslation(const MivoVector2& t) {
        m[6] = t.x;
        m[7] = t.y;
    }
    void SetTranslationXY(float x, float y) {
        m[6] = x;
        m[7] = y;
    }
    MivoVector2 GetScale() const { return MivoVector2(mScaleX, mScaleY); }
    float GetRotation() const { return mRotRad; }

    // Looks only at the bookkeeping fields, never at the matrix.
    bool IsPureTranslation() const { return mScaleX == 1.0f && mScaleY == 1.0f && mRotRad == 0.0f; }
    // Compares translation, rotation and scale; the upper 2x3 of the matrix is not looked at.
    bool operator==(const MivoTransform2D& o) const {
        return m[6] == o.m[6] && m[7] == o.m[7] && mRotRad == o.mRotRad && mScaleX == o.mScaleX &&
               mScaleY == o.mScaleY;
    }
    bool operator!=(const MivoTransform2D& o) const { return !(*this == o); }

    void TransformPoint(MivoVector2& out, const MivoVector2& in) const {
        const float x = in.x * m[0] + in.y * m[3] + m[6];
        const float y = in.x * m[1] + in.y * m[4] + m[7];
        out.x = x;
        out.y = y;
    }
    MivoVector2 TransformPoint(const MivoVector2& in) const {
        MivoVector2 out;
        TransformPoint(out, in);
        return out;
    }

    void Invert();
    MivoMatrix3 GetMatrix() const;
    cMatrix4x4 ToMatrix4x4() const;

    float* operator[](int row) { return m + row * 3; }
    const float* operator[](int row) const { return m + row * 3; }

    // m00 m01 m02 / m10 m11 m12 / m20 m21 m22, then the bookkeeping fields.
    float m[9];
    float mScaleX;
    float mScaleY;
    float mRotRad;
};

// Wraps an angle into [0, 2*pi) the way every rotation product does.
float WrapRotation(float radians);

// Identity used where a draw is given no transform.
extern const MivoTransform2D gIdentityTransform2D;

} // namespace Mivo
