// Particles in a real OpenGL frame under Xvfb: a burst fired at a known point shows its texture's colour
// inside its emission cone and nowhere else, and additive drawing brightens what lies below.
#include "base/Utils.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/GlApi.h"
#include "scene/pyxParticleSystem.h"
#include "support/GlDisplayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Mivo {
namespace {

using PYX::pyxParticleSystem;
using PYX::TPyxParticleSystemInfo;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFireX = 300.0f;
constexpr float kFireY = 300.0f;
// Half the cone, radians.
constexpr float kHalfSpread = 0.3f;

class ParticleDisplayTest : public GlDisplayFixture {
protected:
    void SetUp() override
    {
        GlDisplayFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A 4 x 4 green square.
        mTexture = mRenderer->CreateImage();
        std::vector<uint32_t> pixels(16, SwapRedBlue(0xFF00FF00u));
        ASSERT_TRUE(mTexture->SetBits(4, 4, pixels.data()));
    }

    // The texture goes before the renderer it lives in.
    void TearDown() override
    {
        mTexture.reset();
        GlDisplayFixture::TearDown();
    }

    // A burst to the right, spread over the cone, fired at the known point and run for half a second.
    std::unique_ptr<pyxParticleSystem> Burst(bool additive)
    {
        TPyxParticleSystemInfo info;
        info.nEmission = 300.0f;
        info.fLifetime = 0.5f;
        info.fParticleLifeMin = info.fParticleLifeMax = 2.0f;
        info.fDirection = 1.5707964f;
        info.fSpread = 2.0f * kHalfSpread;
        info.fSpeedMin = 4.0f;
        info.fSpeedMax = 6.0f;
        info.fSizeStart = info.fSizeEnd = 1.0f;
        info.m_colors[0] = info.m_colors[1] = PYX::pyxColor(1.0f, 1.0f, 1.0f, 1.0f);
        info.m_colorsActive = 2;
        info.mbAdditiveBlend = additive;
        auto system = std::make_unique<pyxParticleSystem>();
        system->SetInfo(info);
        system->SetTexture(mTexture);
        system->FireAt(kFireX, kFireY, 0.0f);
        for (int frame = 0; frame < 30; ++frame)
            system->Update(1.0f / 60.0f);
        return system;
    }

    // The back buffer, rows top to bottom.
    std::vector<Rgb> ReadFrame()
    {
        std::vector<unsigned char> bytes(size_t(kWidth) * kHeight * 4);
        Platform::GetSystemGlApi().ReadPixels(0, 0, kWidth, kHeight, bytes.data());
        std::vector<Rgb> frame(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = &bytes[(size_t(kHeight - 1 - y) * kWidth + x) * 4];
                frame[size_t(y) * kWidth + x] = Rgb{p[0], p[1], p[2]};
            }
        return frame;
    }

    // Within the cone from the fire point, widened by the birth jitter, half a sprite and filtering.
    static bool InCone(int x, int y)
    {
        const float dx = float(x) - kFireX;
        const float dy = float(y) - kFireY;
        const float margin = 7.0f;
        return dx > -margin && std::fabs(dy) <= std::tan(kHalfSpread) * std::max(dx, 0.0f) + margin;
    }

    std::shared_ptr<Image> mTexture;
};

TEST_F(ParticleDisplayTest, BurstShowsItsTextureInsideItsConeOnly)
{
    const auto system = Burst(false);
    ASSERT_GT(system->GetAliveCount(), 100);
    ASSERT_TRUE(mRenderer->BeginFrame());
    {
        Graphics g;
        system->Render(&g);
    }
    const std::vector<Rgb> frame = ReadFrame();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb p = frame[size_t(y) * kWidth + x];
            const bool green = p.g > 40 && p.r < 20 && p.b < 20;
            const bool lit = p.r > 8 || p.g > 8 || p.b > 8;
            if (InCone(x, y))
                inside += green;
            else
                outside += lit;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(0, outside);
    // The farthest particles have flown 15 steps of 4 to 6 pixels.
    ExpectPixel(int(kFireX) - 20, int(kFireY), Rgb{0, 0, 0});
    ExpectPixel(int(kFireX) + 150, int(kFireY), Rgb{0, 0, 0});
    ASSERT_TRUE(mRenderer->EndFrame());
}

TEST_F(ParticleDisplayTest, AdditiveDrawingBrightensTheBackground)
{
    const Rgb grey{80, 80, 80};
    for (bool additive : {true, false}) {
        SCOPED_TRACE(additive ? "additive" : "normal");
        const auto system = Burst(additive);
        ASSERT_TRUE(mRenderer->BeginFrame());
        {
            Graphics g;
            g.SetColor(Color(grey.r, grey.g, grey.b));
            g.FillRect(0, 0, float(kWidth), float(kHeight));
            system->Render(&g);
        }
        const std::vector<Rgb> frame = ReadFrame();
        int brighter = 0, darker = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb p = frame[size_t(y) * kWidth + x];
                if (!InCone(x, y)) {
                    ASSERT_TRUE(Near(p, grey, 2)) << x << "," << y;
                    continue;
                }
                brighter += p.g > 200 && p.r >= grey.r - 2 && p.b >= grey.b - 2;
                darker += p.r < 20 && p.b < 20;
            }
        if (additive) {
            EXPECT_GT(brighter, 200);
            EXPECT_EQ(0, darker) << "adding never darkens";
        } else {
            EXPECT_EQ(0, brighter);
            EXPECT_GT(darker, 200) << "opaque particles cover the grey";
        }
        ASSERT_TRUE(mRenderer->EndFrame());
    }
}

} // namespace
} // namespace Mivo
