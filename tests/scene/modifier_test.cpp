// Transform modifiers: the waver's swing and its dying away, the rotator's spin settling at its minimum or
// maximum, the scaler's pulse, the clamped dampings, and a clip that draws through its modifier.
#include "scene/Clip.h"
#include "scene/TransModifiers.h"
#include "support/SquareContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Mivo {
namespace {

// Drives the modifiers by hand with fixed time steps and compares their fields and matrices with
// values worked out from formulas. Update does the work: it advances the time or angle, applies
// damping and rebuilds what GetMatrix returns, so the checks follow an Update. Amplitudes and
// speeds are plain fields, while dampings go through setters that limit them. The last test
// follows the chain from a root clip's Update, through a child's modifier, to the transform its
// content is drawn with.
constexpr float kTwoPi = 6.2831853f;

TEST(ModifierTest, WaverSwingsOnASine)
{
    TWaver waver;
    waver.mAmplitudeX = 10.0f;
    waver.mSpeedX = kTwoPi;
    // Twenty steps of 0.05 s make one full period at this speed, so both sides of the swing and
    // the return to zero are covered.
    for (int i = 1; i <= 20; ++i) {
        waver.Update(0.05f);
        const float t = 0.05f * float(i);
        EXPECT_NEAR(10.0f * std::sin(kTwoPi * t), waver.GetMatrix().GetTranslation().x, 1e-3f) << t;
        EXPECT_FLOAT_EQ(0.0f, waver.GetMatrix().GetTranslation().y);
    }

    // Rocking: 15 x sin(pi t) degrees.
    TWaver rock;
    rock.mRotationAmplitude = 15.0f;
    rock.mRotationSpeed = kTwoPi / 2.0f;
    // Half a second at pi per second is the sine's peak: the full 15 degrees, about 0.2618 in
    // radians.
    rock.Update(0.5f);
    EXPECT_NEAR(15.0f * kTwoPi / 360.0f, rock.GetMatrix().GetRotation(), 1e-4f);
    EXPECT_EQ(MivoVector2(0, 0), rock.GetMatrix().GetTranslation());

    // Reset restarts the phase only; a disabled waver keeps its last transform.
    waver.Reset();
    EXPECT_FLOAT_EQ(0.0f, waver.mTime);
    waver.Update(0.25f);
    const MivoTransform2D last = waver.GetMatrix();
    waver.mEnabled = false;
    waver.Update(0.1f);
    EXPECT_EQ(last, waver.GetMatrix());
    EXPECT_FLOAT_EQ(0.25f, waver.mTime);
}

TEST(ModifierTest, DampedWaveDiesAwayAndFinishesOnce)
{
    TWaver waver;
    waver.mAmplitudeX = 10.0f;
    waver.mSpeedX = kTwoPi;
    waver.SetXDamping(0.01f);
    int finishes = 0;
    int finishedAt = 0;
    int frame = 0;
    // The captures are references, so finishedAt takes the loop counter's value at the moment
    // Update makes the call. That is why frame is declared outside the loop.
    waver.SetFinishFunction([&] {
        ++finishes;
        finishedAt = frame;
    });
    float expected = 10.0f;
    for (frame = 1; frame <= 400; ++frame) {
        waver.Update(0.01f);
        if (expected != 0.0f) {
            // Each step keeps 99%: 10, 9.9, 9.801 and so on. Multiplying alone would leave an ever
            // smaller tail, so anything under 0.5 is cut to exactly zero, which gives the wave a
            // definite end.
            expected = expected * (1.0f - 0.01f * (0.01f / 0.01f));
            if (std::fabs(expected) < 0.5f)
                expected = 0.0f;
        }
        ASSERT_FLOAT_EQ(expected, waver.mAmplitudeX) << frame;
    }
    // The loop goes on for 101 updates after the wave has ended, so one call also means no
    // repeats.
    EXPECT_EQ(1, finishes);
    // 10 x 0.99^n falls below 0.5 at n = 299.
    EXPECT_EQ(299, finishedAt);
    EXPECT_EQ(MivoVector2(0, 0), waver.GetMatrix().GetTranslation());
    // A copy takes the finish function along.
    TWaver fresh;
    // No amplitude is set, so there is nothing left to swing and the first Update already
    // finishes. Clone returns a raw pointer that the caller has to own.
    fresh.SetFinishFunction([&finishes] { ++finishes; });
    std::unique_ptr<TWaver> copy(fresh.Clone());
    copy->Update(0.01f);
    EXPECT_EQ(2, finishes);
}

TEST(ModifierTest, DampingSettersClamp)
{
    TWaver waver;
    waver.SetWaveFactor(-3.0f);
    EXPECT_FLOAT_EQ(0.0f, waver.GetWaveFactor());
    waver.SetWaveFactor(2.0f);
    EXPECT_FLOAT_EQ(1.0f, waver.GetWaveFactor());
    waver.SetXDamping(0.25f);
    EXPECT_FLOAT_EQ(0.25f, waver.GetXDamping());
    waver.SetRotDamping(7.0f);
    EXPECT_FLOAT_EQ(1.0f, waver.GetRotDamping());

    TRotator rotator;
    // The rotator's range is -1000 to 1, not 0 to 1: negative damping is valid and speeds the spin
    // up.
    rotator.SetDamping(-5000.0f);
    EXPECT_FLOAT_EQ(-1000.0f, rotator.GetDamping());
    rotator.SetDamping(3.0f);
    EXPECT_FLOAT_EQ(1.0f, rotator.GetDamping());
    rotator.SetDamping(-0.5f);
    EXPECT_FLOAT_EQ(-0.5f, rotator.GetDamping());

    TScaler scaler;
    scaler.SetXDamping(-1.0f);
    scaler.SetYDamping(1.5f);
    EXPECT_FLOAT_EQ(0.0f, scaler.GetXDamping());
    EXPECT_FLOAT_EQ(1.0f, scaler.GetYDamping());
}

TEST(ModifierTest, RotatorSpinsPastAFullTurnAndSettlesAtItsBounds)
{
    TRotator rotator;
    // Degrees per second: 90 x 0.1 x 20 steps gives 180, and 30 more steps add 270. The angle is
    // not wrapped at 360, so it reads 450, while the matrix shows the remaining quarter turn.
    rotator.mSpeed = 90.0f;
    for (int i = 0; i < 20; ++i)
        rotator.Update(0.1f);
    EXPECT_NEAR(180.0f, rotator.mAngle, 1e-3f);
    for (int i = 0; i < 30; ++i)
        rotator.Update(0.1f);
    EXPECT_NEAR(450.0f, rotator.mAngle, 1e-3f);
    // The matrix turns by the angle; dt 0 rebuilds the same rotation.
    const MivoTransform2D before = rotator.GetMatrix();
    rotator.Update(0.0f);
    EXPECT_NEAR(450.0f, rotator.mAngle, 1e-3f);
    EXPECT_EQ(before, rotator.GetMatrix());
    EXPECT_NEAR(kTwoPi / 4.0f, rotator.GetMatrix().GetRotation(), 1e-4f);
    rotator.Reset();
    EXPECT_FLOAT_EQ(0.0f, rotator.mAngle);

    struct Case {
        float mSpeed;
        float mDamping;
        float mMin;
        float mMax;
        float mEnd;
    };
    // The first spin slows from 100 to its minimum of 20, with the largest float as a maximum out
    // of reach. The second speeds up from 1 to its maximum of 200.
    const Case cases[] = {{100.0f, 0.5f, 20.0f, 3.4028235e38f, 20.0f}, {1.0f, -1.0f, 0.0f, 200.0f, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mEnd);
        TRotator spin;
        spin.mSpeed = c.mSpeed;
        spin.SetDamping(c.mDamping);
        spin.mMinSpeed = c.mMin;
        spin.mMaxSpeed = c.mMax;
        float previous = spin.mSpeed;
        int frames = 0;
        // Damping falling to zero marks the spin as settled. The frame limit turns one that does
        // not settle into a failed check instead of an endless loop.
        while (spin.GetDamping() != 0.0f && frames < 100000) {
            spin.Update(0.05f);
            ++frames;
            if (spin.GetDamping() != 0.0f) {
                // Monotonic until it settles.
                EXPECT_EQ(c.mDamping > 0.0f, spin.mSpeed < previous);
                previous = spin.mSpeed;
            }
        }
        EXPECT_LT(frames, 100000);
        EXPECT_EQ(c.mEnd, spin.mSpeed);
        spin.Update(0.05f);
        EXPECT_EQ(c.mEnd, spin.mSpeed);
    }
}

TEST(ModifierTest, ScalerPulsesAndADampedOneStopsAtOnce)
{
    TScaler scaler;
    scaler.mAmplitudeX = 0.25f;
    scaler.mSpeedX = kTwoPi / 2.0f;
    // 1 + 0.25 x sin(pi x 0.5) = 1.25. One more second brings the time to 1.5, where the sine is
    // -1 and the scale 0.75.
    scaler.Update(0.5f);
    EXPECT_NEAR(1.25f, scaler.GetMatrix().GetScale().x, 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, scaler.GetMatrix().GetScale().y);
    scaler.Update(1.0f);
    EXPECT_NEAR(0.75f, scaler.GetMatrix().GetScale().x, 1e-5f);

    TScaler damped = scaler;
    damped.SetXDamping(0.001f);
    // So slight a damping could not wear 0.25 down in one step; the small amplitude is cut
    // straight to zero.
    damped.Update(0.1f);
    EXPECT_FLOAT_EQ(0.0f, damped.mAmplitudeX);
    EXPECT_EQ(MivoTransform2D(), damped.GetMatrix());

    // Reset stops the pulse for good.
    scaler.Reset();
    scaler.Update(0.5f);
    EXPECT_FLOAT_EQ(1.0f, scaler.GetMatrix().GetScale().x);
    EXPECT_FLOAT_EQ(0.0f, scaler.mAmplitudeX);
}

TEST(ModifierTest, ClipDrawsThroughItsModifierAndUpdatesIt)
{
    const auto root = Clip::CreateNamed("_root");
    const auto clip = root->AddChildWithContent(std::make_shared<SquareContent>(), "waving");
    clip->SetTranslation(100.0f, 50.0f);
    auto waver = std::make_shared<TWaver>();
    waver->mAmplitudeY = 8.0f;
    waver->mSpeedY = kTwoPi;
    clip->SetTransModifier(waver);
    // A quarter second is the swing's peak, so y becomes 50 + 8 = 58. The update has to come
    // before the draw, which uses the matrix built here.
    root->Update(0.25f);
    root->DrawAtOrigin(nullptr);
    const auto* square = dynamic_cast<SquareContent*>(clip->GetContent().get());
    ASSERT_NE(nullptr, square);
    EXPECT_NEAR(100.0f, square->mDrawn.GetTranslation().x, 1e-4f);
    EXPECT_NEAR(58.0f, square->mDrawn.GetTranslation().y, 1e-4f);
    // A copied clip carries its own modifier.
    const auto copy = clip->Clone();
    // With a shared modifier, updating both clips would advance its time twice per frame.
    ASSERT_NE(waver, copy->GetTransModifier());
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<TWaver>(copy->GetTransModifier()));
}

} // namespace
} // namespace Mivo
