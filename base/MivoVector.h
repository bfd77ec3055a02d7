// MivoVector2 and MivoVector3: the float vectors of layout, animation and the renderers.
#pragma once

#include <cmath>

namespace Mivo {

// Float vectors used as plain values: the arithmetic operators return new vectors, while *= and
// Normalize change the one they are called on. Comparison is exact, component by component and
// without a tolerance, so two results reached by different calculations can compare unequal.
// Normalizing gives length 1 up to rounding, except for a zero vector.
class MivoVector2 {
public:
    MivoVector2() : x(0.0f), y(0.0f) {}
    MivoVector2(float ax, float ay) : x(ax), y(ay) {}

    float Dot(const MivoVector2& o) const { return x * o.x + y * o.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
    MivoVector2 operator*(float s) const { return MivoVector2(x * s, y * s); }
    // Multiplies component by component, unlike operator*, which scales both by one number: (2, 3)
    // *= (4, 5) gives (8, 15).
    MivoVector2& operator*=(const MivoVector2& o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    MivoVector2 operator+(const MivoVector2& o) const { return MivoVector2(x + o.x, y + o.y); }
    MivoVector2 operator-(const MivoVector2& o) const { return MivoVector2(x - o.x, y - o.y); }
    bool operator!=(const MivoVector2& o) const { return x != o.x || y != o.y; }
    bool operator==(const MivoVector2& o) const { return !(*this != o); }

    // A zero vector has no direction; it stays as it is rather than turning into NaNs.
    void Normalize() {
        const float lenSq = x * x + y * y;
        // Components so small that their squares underflow to 0, such as 1e-30, also count as zero
        // here.
        if (lenSq == 0.0f)
            return;
        const float inv = 1.0f / std::sqrt(lenSq);
        x *= inv;
        y *= inv;
    }
    MivoVector2 Normalized() const {
        const float len = Length();
        if (len == 0.0f)
            return *this;
        return MivoVector2(x / len, y / len);
    }

    float x;
    float y;
};

class MivoVector3 {
public:
    MivoVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    MivoVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    // The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and the
    // other way round (0, 0, -1).
    MivoVector3 Cross(const MivoVector3& o) const {
        return MivoVector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    float Dot(const MivoVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    MivoVector3 operator-(const MivoVector3& o) const { return MivoVector3(x - o.x, y - o.y, z - o.z); }
    bool operator==(const MivoVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const MivoVector3& o) const { return !(*this == o); }

    // Same rule as MivoVector2: a zero vector is left unchanged.
    void Normalize() {
        const float lenSq = x * x + y * y + z * z;
        if (lenSq == 0.0f)
            return;
        const float inv = 1.0f / std::sqrt(lenSq);
        x *= inv;
        y *= inv;
        z *= inv;
    }

    float x;
    float y;
    float z;
};

} // namespace Mivo
