// pyxVector and InvSqrt: the particle code's own 2D vector, normalised through the bit-level inverse
// square root estimate.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace PYX {

// One refinement of the 0x5F3759DF estimate. The factor is 0.4999 rather than 0.5, as the particle
// files were tuned against it; the bits go through memcpy.
inline float InvSqrt(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - y * (x * 0.4999f * y));
}

struct pyxVector {
    pyxVector() : x(0.0f), y(0.0f) {}
    pyxVector(float ax, float ay) : x(ax), y(ay) {}

    pyxVector operator+(const pyxVector& o) const { return pyxVector(x + o.x, y + o.y); }
    pyxVector operator-(const pyxVector& o) const { return pyxVector(x - o.x, y - o.y); }
    pyxVector operator*(float s) const { return pyxVector(x * s, y * s); }
    pyxVector& operator+=(const pyxVector& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    bool operator==(const pyxVector& o) const { return x == o.x && y == o.y; }

    // The zero vector stays zero (its huge factor multiplies zeros).
    pyxVector& Normalize()
    {
        const float factor = InvSqrt(x * x + y * y);
        x *= factor;
        y *= factor;
        return *this;
    }
    // atan2 (y, x): 0 for the zero vector.
    float Angle() const { return std::atan2(y, x); }
    // The angle between the two directions.
    float Angle(const pyxVector& other) const
    {
        pyxVector a = *this;
        pyxVector b = other;
        a.Normalize();
        b.Normalize();
        float dot = a.x * b.x + a.y * b.y;
        dot = dot < -1.0f ? -1.0f : (dot > 1.0f ? 1.0f : dot);
        return std::acos(dot);
    }

    float x;
    float y;
};

} // namespace PYX
