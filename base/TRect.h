// TRect and TPoint: half-open rectangles and points of float or int coordinates.
#pragma once

#include "base/MivoTransform2D.h"
#include "base/MivoVector.h"

#include <algorithm>
#include <type_traits>

namespace Mivo {

template <typename T>
class TPoint {
public:
    TPoint() : mX(0), mY(0) {}
    TPoint(T x, T y) : mX(x), mY(y) {}
    bool operator==(const TPoint& o) const { return mX == o.mX && mY == o.mY; }
    bool operator!=(const TPoint& o) const { return !(*this == o); }

    T mX;
    T mY;
};

// Covers [mX, mX+mWidth) x [mY, mY+mHeight).
template <typename T>
class TRect {
public:
    TRect() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    TRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    bool operator==(const TRect& o) const {
        return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }

    // Rectangles that only touch do not intersect.
    bool Intersects(const TRect& o) const {
        if (mX >= End(o.mX, o.mWidth) || mY >= End(o.mY, o.mHeight) || End(mX, mWidth) <= o.mX)
            return false;
        return End(mY, mHeight) > o.mY;
    }

    // A zero width or height is kept (touching edges); a negative one becomes the empty rectangle.
    TRect Intersection(const TRect& o) const {
        const T x = std::max(mX, o.mX);
        const T y = std::max(mY, o.mY);
        const Wide w = std::min(End(mX, mWidth), End(o.mX, o.mWidth)) - x;
        const Wide h = std::min(End(mY, mHeight), End(o.mY, o.mHeight)) - y;
        if (w < 0 || h < 0)
            return TRect();
        return TRect(x, y, static_cast<T>(w), static_cast<T>(h));
    }

    bool Contains(T x, T y) const { return x >= mX && x < End(mX, mWidth) && y >= mY && y < End(mY, mHeight); }

    TRect Scale(const MivoVector2& s) const {
        return TRect(static_cast<T>(mX * s.x), static_cast<T>(mY * s.y), static_cast<T>(mWidth * s.x),
                     static_cast<T>(mHeight * s.y));
    }

    TRect TransformedBounds(const MivoTransform2D& t) const {
        const float x = static_cast<float>(mX), y = static_cast<float>(mY);
        const float r = static_cast<float>(mX + mWidth), b = static_cast<float>(mY + mHeight);
        const MivoVector2 corners[4] = {MivoVector2(x, y), MivoVector2(r, y), MivoVector2(x, b), MivoVector2(r, b)};
        MivoVector2 p;
        t.TransformPoint(p, corners[0]);
        float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
        for (int i = 1; i < 4; ++i) {
            t.TransformPoint(p, corners[i]);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return TRect(static_cast<T>(minX), static_cast<T>(minY), static_cast<T>(maxX - minX),
                     static_cast<T>(maxY - minY));
    }

    T mX;
    T mY;
    T mWidth;
    T mHeight;

private:
    // Edges summed in a wider type: an int rectangle near the ends of its range must not overflow.
    using Wide = std::conditional_t<std::is_integral_v<T>, long long, T>;
    static Wide End(T at, T length) { return static_cast<Wide>(at) + static_cast<Wide>(length); }
};

using FRect = TRect<float>;
using IRect = TRect<int>;

} // namespace Mivo
