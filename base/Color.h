// Color: a 32-bit ARGB colour kept as four unclamped int channels.
#pragma once

#include <cstdint>

namespace Mivo {

// Holds colours as separate ints, so values may leave 0..255 during arithmetic, and packs them
// into one ARGB int on request. Nothing is clamped: ToInt keeps the low eight bits of each
// channel, so 300 packs as 44.
class Color {
public:
    Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
    explicit Color(int packed)
        : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF),
          mAlpha(static_cast<int>(static_cast<uint32_t>(packed) >> 24)) {}
    // Bits above the low 24 of rgb are ignored; the alpha comes from the second argument.
    Color(int rgb, int alpha)
        : mRed((rgb >> 16) & 0xFF), mGreen((rgb >> 8) & 0xFF), mBlue(rgb & 0xFF), mAlpha(alpha) {}
    Color(int r, int g, int b) : mRed(r), mGreen(g), mBlue(b), mAlpha(255) {}
    Color(int r, int g, int b, int a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}

    int ToInt() const {
        // Alpha needs no mask, since the shift by 24 pushes its higher bits out.
        return static_cast<int>((static_cast<uint32_t>(mAlpha) << 24) | ((static_cast<uint32_t>(mRed) & 0xFF) << 16) |
                                ((static_cast<uint32_t>(mGreen) & 0xFF) << 8) | (static_cast<uint32_t>(mBlue) & 0xFF));
    }

    // Modulation: both channels scaled to 0..1 by a single-precision 1/255, the product taken in double.
    friend Color operator*(const Color& a, const Color& b) {
        // The float constant lies slightly above 1/255, so 255 times 255 still truncates to 255;
        // 128 times 128 gives 64.
        const double k = static_cast<double>(1.0f / 255.0f);
        auto mul = [k](int x, int y) { return static_cast<int>((x * k) * (y * k) * 255.0); };
        return Color(mul(a.mRed, b.mRed), mul(a.mGreen, b.mGreen), mul(a.mBlue, b.mBlue), mul(a.mAlpha, b.mAlpha));
    }
    bool operator!=(const Color& o) const {
        return mRed != o.mRed || mGreen != o.mGreen || mBlue != o.mBlue || mAlpha != o.mAlpha;
    }
    bool operator==(const Color& o) const { return !(*this != o); }

    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;
};

} // namespace Mivo
