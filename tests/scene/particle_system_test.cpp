// Particle systems: the random source, the fixed step, emission, the deferred fire, the states with and
// without soft stop, shapes, motion, colour keys, tint and scale, and the sprite batch they draw.
#include "base/Utils.h"
#include "graphics/Image.h"
#include "scene/RandomRange.h"
#include "scene/pyxParticleSystem.h"
#include "support/BatchGraphics.h"
#include "support/ParticleResources.h"
#include "support/StandInImage.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace Mivo {
namespace {

using PYX::pyxColor;
using PYX::pyxParticle;
using PYX::pyxParticleSystem;
using PYX::TPyxParticleSystemInfo;
using test::BatchGraphics;
using test::ParticleResources;

constexpr float kSystemStep = pyxParticleSystem::kStep;

// Steps run so far, read from the sound clock, which every step advances.
int Steps(const pyxParticleSystem& s)
{
    // The clock is a sum of float steps and can end just below a whole multiple. Rounding gives 3
    // for a quotient of 2.9999, where a plain cast would give 2.
    return static_cast<int>(std::lround(s.GetSoundClock() / kSystemStep));
}

// A system with the settings, fired at the origin.
std::unique_ptr<pyxParticleSystem> Fired(const TPyxParticleSystemInfo& info)
{
    // The delay of 0 makes the fire happen at once, so the system comes back with age 0 but
    // without particles; these appear in the first step.
    auto s = std::make_unique<pyxParticleSystem>();
    s->SetInfo(info);
    s->FireAt(0.0f, 0.0f, 0.0f);
    return s;
}

TEST(RandomRangeTest, SequenceSeedsAndBounds)
{
    ResetRandomRange();
    // With the bounds 0 and 65535 the result is the raw upper half of the state. One draw from
    // state 0 gives 2531011, and shifted right by 16 that is 38. From seed 1 the state becomes
    // 2745024, which gives 41.
    EXPECT_EQ(38.0f, RandomRange(0.0f, 65535.0f)) << "unseeded, the state starts at 0";
    SeedRandom(1);
    EXPECT_EQ(41.0f, RandomRange(0.0f, 65535.0f));
    EXPECT_EQ(5.0f, RandomRange(5.0f, 5.0f));
    for (int i = 0; i < 2000; ++i) {
        const float unit = RandomRange(0.0f, 1.0f);
        ASSERT_TRUE(unit >= 0.0f && unit <= 1.0f) << unit;
        // Bounds in the wrong order are accepted and give a value between them.
        const float reversed = RandomRange(10.0f, 2.0f);
        ASSERT_TRUE(reversed >= 2.0f && reversed <= 10.0f) << reversed;
    }
    // The top of the generator's range reaches the upper end.
    SeedRandom(1);
    bool reachedMax = false;
    // The output has 65536 possible values, so 200000 draws hit each about three times on average.
    // The loop ends at the first 1.0.
    for (int i = 0; i < 200000 && !reachedMax; ++i)
        reachedMax = RandomRange(0.0f, 1.0f) == 1.0f;
    EXPECT_TRUE(reachedMax);
}

TEST(RandomRangeTest, FirstSystemSeedsFromTheGlobalGeneratorOnce)
{
    ResetRandomRange();
    SeedRand(777);
    MTRand twin(777);
    // The first system takes one number from the global generator as its seed. The twin, seeded
    // alike, supplies the same number, and this line does by hand the one step that the next
    // RandomRange call makes.
    const uint32_t state = twin.Next() * 214013u + 2531011u;
    pyxParticleSystem first;
    EXPECT_EQ(static_cast<float>(state >> 16), RandomRange(0.0f, 65535.0f));

    SeedRandom(1);
    pyxParticleSystem second;
    pyxParticleSystem copy(first);
    // Still the first value after seed 1, so neither the new system nor the copy has seeded the
    // source again or drawn from it.
    EXPECT_EQ(41.0f, RandomRange(0.0f, 65535.0f)) << "later systems do not reseed";
}

TEST(InvSqrtTest, MatchesTheBitPatterns)
{
    // Input and result bits: one refinement with the factor 0.4999.
    const uint32_t table[][2] = {
        {0x3F800000, 0x3F7F96F8}, {0x40000000, 0x3F34FE2F}, {0x40800000, 0x3EFF96F8}, {0x3E800000, 0x3FFF96F8},
        {0x41200000, 0x3EA1A625}, {0x42C80000, 0x3DCC813D}, {0x4640E6B6, 0x3C1359A6}, {0x358637BD, 0x4479D36F},
        {0x3F000000, 0x3FB4FE2F}, {0x40400000, 0x3F13B04C},
    };
    for (const auto& row : table) {
        float x;
        // Copies the bits between float and integer without breaking the aliasing rules. Bits are
        // compared because the function is an approximation to be kept exactly: for 1.0 it gives
        // about 0.9984, not 1.
        std::memcpy(&x, &row[0], sizeof x);
        const float y = PYX::InvSqrt(x);
        uint32_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        EXPECT_EQ(row[1], bits) << x;
    }
    PYX::pyxVector zero;
    zero.Normalize();
    // A vector without length has no direction. It must stay zero instead of turning into NaN,
    // which would spread to particle positions.
    EXPECT_EQ(PYX::pyxVector(0.0f, 0.0f), zero);
}

TEST(ParticleSystemTest, StepsAtAFixedThirtiethOfASecond)
{
    auto s = Fired(ParticleResources::Burst(10.0f, 1.0f, 0.0f));
    std::vector<int> steps;
    for (int frame = 0; frame < 3; ++frame) {
        const int before = Steps(*s);
        // Frames of 0.02 seconds add up to 0.02, then 0.04, which pays for one step and leaves
        // 0.0067, then 0.0267. That gives the steps 0, 1, 0 and the remainder checked below.
        s->Update(0.02f);
        steps.push_back(Steps(*s) - before);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 0}), steps);
    EXPECT_NEAR(0.0266667f, s->GetAccumulator(), 1e-6f);

    // A long frame runs several steps; a frame of unbounded time ends.
    s->Update(0.1f);
    // The remainder of 0.0267 and the frame of 0.1 make 0.1267 seconds, enough for three more
    // steps after the first one.
    EXPECT_EQ(4, Steps(*s));
    s->Update(INFINITY);
    s->Update(NAN);
    // Infinity or NaN left in the accumulator would never go away, so it has to be back at 0 after
    // such frames.
    EXPECT_EQ(0.0f, s->GetAccumulator());
}

TEST(ParticleSystemTest, EmissionCarriesItsResidue)
{
    auto s = Fired(ParticleResources::Burst(10.0f, 5.0f, 45.0f));
    std::vector<int> emitted;
    for (int step = 0; step < 6; ++step) {
        const int before = s->GetAliveCount();
        s->UpdateParticles(kSystemStep);
        emitted.push_back(s->GetAliveCount() - before);
    }
    // 45 a second make 1.5 a step. The first step emits 1 and the one a fire promises, and carries
    // 0.5. The second has 2.0 and emits 2, the third emits 1 and carries 0.5 again, and so on.
    EXPECT_EQ((std::vector<int>{2, 2, 1, 2, 1, 2}), emitted);
    EXPECT_EQ(64, s->GetStorageSize()) << "storage grows by 64 at least";

    // No emission at all still gives the one particle a fire promises.
    auto once = Fired(ParticleResources::Burst(10.0f, 5.0f, 0.0f));
    once->UpdateParticles(kSystemStep);
    once->UpdateParticles(kSystemStep);
    EXPECT_EQ(1, once->GetAliveCount());
}

TEST(ParticleSystemTest, StorageIsCappedAndTheExcessIsLost)
{
    auto s = Fired(ParticleResources::Burst(10.0f, 5.0f, 1.0e6f));
    // One step asks for about 33333 particles, more than the system may hold.
    s->UpdateParticles(kSystemStep);
    EXPECT_EQ(pyxParticleSystem::kMaxParticles, s->GetAliveCount());
    EXPECT_EQ(pyxParticleSystem::kMaxParticles, s->GetStorageSize());
    s->UpdateParticles(kSystemStep);
    EXPECT_EQ(pyxParticleSystem::kMaxParticles, s->GetAliveCount());

    // A huge or broken emission rate neither crashes nor emits.
    for (float emission : {-50.0f, NAN, 3.0e38f}) {
        // The largest rate would mean about 1e37 particles a step, far beyond what an int can
        // hold, and NaN fails every comparison, so a plain "too many" test does not catch it.
        auto odd = Fired(ParticleResources::Burst(10.0f, 5.0f, emission));
        odd->UpdateParticles(kSystemStep);
        EXPECT_LE(odd->GetAliveCount(), pyxParticleSystem::kMaxParticles) << emission;
    }
}

TEST(ParticleSystemTest, DeferredFireWaitsItsDelay)
{
    pyxParticleSystem s;
    s.SetInfo(ParticleResources::Burst(10.0f, 5.0f, 0.0f));
    s.FireAt(30.0f, 40.0f, 0.05f);
    s.UpdateParticles(kSystemStep);
    EXPECT_EQ(pyxParticleSystem::kStopped, s.GetAge());
    // One step takes 1/30 second off the delay of 0.05. Until the rest runs out the system has not
    // moved to the place it will fire at.
    EXPECT_NEAR(0.0166667f, s.GetFireDelay(), 1e-6f);
    EXPECT_EQ(MivoVector2(0.0f, 0.0f), s.GetTransform().GetTranslation());
    // The delay runs out within this step. The same step moves the system, starts its age and
    // emits the first particle.
    s.UpdateParticles(kSystemStep);
    EXPECT_EQ(MivoVector2(30.0f, 40.0f), s.GetTransform().GetTranslation());
    EXPECT_GE(s.GetAge(), 0.0f);
    EXPECT_EQ(0.0f, s.GetFireDelay());
    EXPECT_EQ(1, s.GetAliveCount());

    // Paused, the delay does not count down; a copy does not inherit it.
    pyxParticleSystem paused;
    paused.FireAt(1.0f, 2.0f, 0.05f);
    pyxParticleSystem copy(paused);
    EXPECT_EQ(0.0f, copy.GetFireDelay());
    paused.SetPaused(true);
    for (int i = 0; i < 5; ++i)
        paused.UpdateParticles(kSystemStep);
    EXPECT_EQ(0.05f, paused.GetFireDelay());
    EXPECT_EQ(pyxParticleSystem::kStopped, paused.GetAge());
}

TEST(ParticleSystemTest, AFireInsideAStepDelaysTheNextStep)
{
    pyxParticleSystem s;
    s.SetInfo(ParticleResources::Burst(10.0f, 5.0f, 0.0f));
    s.FireAt(0.0f, 0.0f, 0.01f);
    s.Update(kSystemStep);
    // The accumulator ends one step below zero instead of at zero. The next update only brings it
    // back to zero, so the count stays at 1, and the update after that runs the second step.
    EXPECT_NEAR(-kSystemStep, s.GetAccumulator(), 1e-7f);
    s.Update(kSystemStep);
    EXPECT_EQ(1, Steps(s));
    s.Update(kSystemStep);
    EXPECT_EQ(2, Steps(s));
}

TEST(ParticleSystemTest, StatesWithAndWithoutSoftStop)
{
    // Timed: ages, then stops by itself.
    auto timed = Fired(ParticleResources::Burst(0.5f, 5.0f, 10.0f));
    EXPECT_EQ(0.0f, timed->GetAge());
    EXPECT_FALSE(timed->IsFinishing());
    // 14 steps are 0.467 seconds, just short of the emission time of 0.5. Two more pass it, and
    // the age becomes kStopped.
    for (int i = 0; i < 14; ++i)
        timed->UpdateParticles(kSystemStep);
    EXPECT_GT(timed->GetAge(), 0.45f);
    for (int i = 0; i < 2; ++i)
        timed->UpdateParticles(kSystemStep);
    EXPECT_EQ(pyxParticleSystem::kStopped, timed->GetAge());
    const int alive = timed->GetAliveCount();
    timed->UpdateParticles(kSystemStep);
    // The particles live 5 seconds, so none dies during this test and an equal count means that
    // nothing was emitted.
    EXPECT_EQ(alive, timed->GetAliveCount()) << "a stopped system emits nothing, its particles fly on";

    // Endless: never ages, emits until stopped.
    auto endless = Fired(ParticleResources::Burst(-1.0f, 5.0f, 30.0f));
    for (int i = 0; i < 100; ++i)
        endless->UpdateParticles(kSystemStep);
    EXPECT_EQ(pyxParticleSystem::kEndless, endless->GetAge());
    EXPECT_FLOAT_EQ(3.4028235e38f, endless->GetTotalDuration());
    EXPECT_EQ(FLT_MAX, endless->GetTotalDuration());
    // The total is the emission time and the particle life together, here 2 and 5. An endless
    // system has no such sum and reports FLT_MAX.
    EXPECT_FLOAT_EQ(7.0f, Fired(ParticleResources::Burst(2.0f, 5.0f, 1.0f))->GetTotalDuration());
    endless->FinishEmission();
    EXPECT_EQ(pyxParticleSystem::kStopped, endless->GetAge());

    // Soft stop: the end of the emission time only sets finishing; the age keeps its value; a fire restarts.
    auto soft = Fired(ParticleResources::Burst(0.1f, 5.0f, 30.0f));
    soft->SetSoftStop(true);
    for (int i = 0; i < 10; ++i)
        soft->UpdateParticles(kSystemStep);
    EXPECT_TRUE(soft->IsFinishing());
    const float age = soft->GetAge();
    // The age stops where the emission ended and does not become kStopped, so code that looks at
    // the age alone would take this system for a running one. IsFinishing tells the difference.
    EXPECT_GE(age, 0.1f);
    const int softAlive = soft->GetAliveCount();
    soft->UpdateParticles(kSystemStep);
    EXPECT_EQ(age, soft->GetAge());
    EXPECT_EQ(softAlive, soft->GetAliveCount());
    soft->Fire();
    EXPECT_EQ(0.0f, soft->GetAge());
    EXPECT_FALSE(soft->IsFinishing());
    soft->UpdateParticles(kSystemStep);
    EXPECT_GT(soft->GetAliveCount(), softAlive);

    // Soft stop set before the first fire: emits at age -2 until stopped.
    pyxParticleSystem early;
    early.SetInfo(ParticleResources::Burst(1.0f, 5.0f, 30.0f));
    early.SetSoftStop(true);
    early.UpdateParticles(kSystemStep);
    EXPECT_EQ(pyxParticleSystem::kStopped, early.GetAge());
    // 30 a second give one particle in this step, and the extra first one comes too, although the
    // system was never fired.
    EXPECT_EQ(2, early.GetAliveCount());
    EXPECT_TRUE(early.Stop(true));
    EXPECT_EQ(0, early.GetAliveCount());
    early.UpdateParticles(kSystemStep);
    EXPECT_EQ(0, early.GetAliveCount());
}

TEST(ParticleSystemTest, PausedSystemsKeepTheirParticlesMoving)
{
    TPyxParticleSystemInfo info = ParticleResources::Burst(1.0f, 5.0f, 30.0f);
    info.fDirection = 1.5707964f;
    // Speeds are distances per step, not per second: a speed of 3 moves the particle 3 units in
    // one step, as the check below shows.
    info.fSpeedMin = info.fSpeedMax = 3.0f;
    auto s = Fired(info);
    s->UpdateParticles(kSystemStep);
    const float age = s->GetAge();
    const int alive = s->GetAliveCount();
    const float x = s->GetParticle(0).mLocation.x;
    s->SetPaused(true);
    s->UpdateParticles(kSystemStep);
    // A pause stops the age and the emission but not the particles, which go on moving.
    EXPECT_EQ(age, s->GetAge());
    EXPECT_EQ(alive, s->GetAliveCount());
    EXPECT_NEAR(x + 3.0f, s->GetParticle(0).mLocation.x, 1e-4f);
    s->Fire();
    EXPECT_FALSE(s->IsPaused());
}

TEST(ParticleSystemTest, ParticlesAreBornInsideTheirShape)
{
    struct Case {
        int mShape;
        float mA, mB;
    };
    for (const Case& c : {Case{0, 0.0f, 0.0f}, Case{1, 40.0f, 10.0f}, Case{2, 30.0f, 5.0f}}) {
        SCOPED_TRACE(c.mShape);
        TPyxParticleSystemInfo info = ParticleResources::Burst(10.0f, 5.0f, 3000.0f);
        info.vecLocation = PYX::pyxVector(100.0f, 50.0f);
        info.m_emiterShape = c.mShape;
        info.m_shapeSizeA = c.mA;
        info.m_shapeSizeB = c.mB;
        auto s = Fired(info);
        s->UpdateParticles(kSystemStep);
        // 100 a step, and the one a fire promises.
        ASSERT_EQ(101, s->GetAliveCount());
        float maxX = 0.0f, maxY = 0.0f;
        for (int i = 0; i < s->GetAliveCount(); ++i) {
            const float dx = s->GetParticle(i).mLocation.x - 100.0f;
            const float dy = s->GetParticle(i).mLocation.y - 50.0f;
            maxX = std::max(maxX, std::fabs(dx));
            maxY = std::max(maxY, std::fabs(dy));
            if (c.mShape == 1) {
                // The ellipse equation with the two sizes as half axes. A point on the rim gives
                // exactly 1, and the small excess allows for float rounding.
                EXPECT_LE((dx * dx) / (c.mA * c.mA) + (dy * dy) / (c.mB * c.mB), 1.0001f);
            }
        }
        // Shape 0 ignores the sizes and scatters particles up to 2 units from the centre in each
        // direction. The other shapes reach as far as their sizes.
        const float a = c.mShape == 0 ? 2.0f : c.mA;
        const float b = c.mShape == 0 ? 2.0f : c.mB;
        EXPECT_LE(maxX, a + 1e-3f);
        EXPECT_LE(maxY, b + 1e-3f);
        EXPECT_GT(maxX, a * 0.5f) << "the shape is used, not just its centre";
    }
}

TEST(ParticleSystemTest, DirectionSpeedAndAccelerations)
{
    struct Case {
        float mDirection;
        bool mRelative;
        PYX::pyxVector mStep;
    };
    // 0 points up the screen, pi/2 to the right; relative turns by a quarter (the emitter never moves).
    for (const Case& c : {Case{0.0f, false, {0.0f, -4.0f}}, Case{1.5707964f, false, {4.0f, 0.0f}},
                          Case{0.0f, true, {4.0f, 0.0f}}}) {
        TPyxParticleSystemInfo info = ParticleResources::Burst(10.0f, 5.0f, 0.0f);
        info.fDirection = c.mDirection;
        info.bRelative = c.mRelative;
        info.fSpeedMin = info.fSpeedMax = 4.0f;
        info.m_emiterShape = 1; // no jitter: born exactly at the emitter
        auto s = Fired(info);
        s->UpdateParticles(kSystemStep);
        // The place after the birth step is the starting point, so the differences below measure
        // exactly one step of motion.
        const PYX::pyxVector born = s->GetParticle(0).mLocation;
        s->UpdateParticles(kSystemStep);
        EXPECT_NEAR(c.mStep.x, s->GetParticle(0).mLocation.x - born.x, 1e-4f) << c.mDirection;
        EXPECT_NEAR(c.mStep.y, s->GetParticle(0).mLocation.y - born.y, 1e-4f) << c.mDirection;
    }

    // Gravity pulls down per second; a particle right on the emitter gets no radial or tangential push.
    TPyxParticleSystemInfo info = ParticleResources::Burst(10.0f, 5.0f, 0.0f);
    info.m_emiterShape = 1;
    info.fRadialAccelMin = info.fRadialAccelMax = 90.0f;
    info.fTangentialAccelMin = info.fTangentialAccelMax = 90.0f;
    auto still = Fired(info);
    for (int i = 0; i < 10; ++i)
        still->UpdateParticles(kSystemStep);
    // The push follows the direction from the emitter to the particle. At the emitter that is a
    // zero vector, which Normalize leaves at zero, so the particle does not move at all.
    EXPECT_EQ(PYX::pyxVector(0.0f, 0.0f), still->GetParticle(0).mLocation);

    info.fRadialAccelMin = info.fRadialAccelMax = 0.0f;
    info.fTangentialAccelMin = info.fTangentialAccelMax = 0.0f;
    info.fGravityMin = info.fGravityMax = 30.0f;
    auto falling = Fired(info);
    falling->UpdateParticles(kSystemStep);
    falling->UpdateParticles(kSystemStep);
    // A gravity of 30 adds 30/30 = 1 to the speed in each step. After one step of motion both
    // speed and place are 1, so the speed changes before the particle moves. The other order would
    // leave the place at 0.
    EXPECT_NEAR(1.0f, falling->GetParticle(0).mVelocity.y, 1e-5f);
    EXPECT_NEAR(1.0f, falling->GetParticle(0).mLocation.y, 1e-5f);
}

TEST(ParticleSystemTest, ColourKeysDivideTheLife)
{
    const pyxColor red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1);
    struct Case {
        int mKeys;
        float mLife;
        float mAge;
        pyxColor mWant;
    };
    // Two keys over a life of 2; four keys with periods 1/3 and 1/2 make three equal segments.
    const Case cases[] = {
        {2, 2.0f, 1.0f, pyxColor(0.5f, 0.0f, 0.5f, 1.0f)},
        {4, 3.0f, 1.0f, green},
        {4, 3.0f, 1.5f, pyxColor(0.0f, 0.5f, 0.5f, 1.0f)},
        {4, 3.0f, 2.5f, pyxColor(0.5f, 0.5f, 1.0f, 1.0f)},
        {3, 3.0f, 2.0f, pyxColor(0.0f, 0.5f, 0.5f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mKeys) + " keys at " + std::to_string(c.mAge));
        TPyxParticleSystemInfo info = ParticleResources::Burst(10.0f, c.mLife, 0.0f);
        info.m_colorsActive = c.mKeys;
        info.m_colors[0] = red;
        // With two active keys the second colour is the end of the life, so it must be blue there.
        // With more keys it is the one in between.
        info.m_colors[1] = c.mKeys == 2 ? blue : green;
        info.m_colors[2] = blue;
        info.m_colors[3] = white;
        auto s = Fired(info);
        s->UpdateParticles(kSystemStep);
        ASSERT_EQ(1, s->GetAliveCount());
        EXPECT_EQ(1.0f, s->GetParticle(0).mColor.r);
        // A particle has age 0 after the step that bore it, so 1.5 seconds take 45 further steps.
        // With four keys over 3 seconds, green is reached at 1 and blue at 2, so 1.5 is halfway
        // between them. With three keys, blue comes only at 3, so halfway is at 2.
        const int steps = static_cast<int>(std::lround(c.mAge / kSystemStep));
        for (int i = 0; i < steps; ++i)
            s->UpdateParticles(kSystemStep);
        const pyxColor got = s->GetParticle(0).mColor;
        EXPECT_NEAR(c.mWant.r, got.r, 1e-4f);
        EXPECT_NEAR(c.mWant.g, got.g, 1e-4f);
        EXPECT_NEAR(c.mWant.b, got.b, 1e-4f);
        EXPECT_NEAR(c.mWant.a, got.a, 1e-4f);
    }
}

TEST(ParticleSystemTest, ScaleTintAndClipColour)
{
    pyxParticleSystem s;
    EXPECT_EQ(1.0f, s.GetScale());
    // The scale is held between 0.01 and 100. A scale of 0 would make the particles vanish.
    s.SetScale(1000.0f);
    EXPECT_EQ(100.0f, s.GetScale());
    s.SetScale(0.0f);
    EXPECT_EQ(0.01f, s.GetScale());

    s.SetTintRGBA(255, 128, 0, 255);
    s.SetClipColorRGBA(255, 255, 255, 128);
    float r, g, b, a;
    // The effective colour is the product of tint and clip colour, channel by channel. 128 of 255
    // is 0.502, which the tolerance of 0.003 accepts as a half.
    s.GetEffectiveColor(r, g, b, a);
    EXPECT_EQ(1.0f, r);
    EXPECT_NEAR(0.5f, g, 0.003f);
    EXPECT_EQ(0.0f, b);
    EXPECT_NEAR(0.5f, a, 0.003f);
    // Channels outside 0 to 1 are cut to the nearest end, so 2 becomes 1 and -1 becomes 0. The
    // clip colour is stored apart and keeps its value.
    s.SetTint(2.0f, -1.0f, 0.25f, 1.0f);
    s.GetTint(r, g, b, a);
    EXPECT_EQ(1.0f, r);
    EXPECT_EQ(0.0f, g);
    s.GetClipColor(r, g, b, a);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, a);
}

class ParticleRenderTest : public ::testing::Test {
protected:
    // Width and height differ, so a swap of the two in the sprite record would be noticed.
    StandInImage mTexture{16, 8, "spark"};
};

TEST_F(ParticleRenderTest, OneBatchOfSpritesPlacedByTheBirthTransform)
{
    TPyxParticleSystemInfo info = ParticleResources::Burst(10.0f, 5.0f, 0.0f);
    info.vecLocation = PYX::pyxVector(10.0f, 10.0f);
    info.m_emiterShape = 1;
    info.fSizeStart = info.fSizeEnd = 2.0f;
    // Both keys have the same colour, so the expected sprite colour does not depend on the
    // particle's age.
    info.m_colors[0] = info.m_colors[1] = pyxColor(1.0f, 0.5f, 0.25f, 1.0f);
    info.mbAdditiveBlend = true;
    auto s = Fired(info);
    s->SetTexture(&mTexture);
    s->SetScale(1.5f);
    s->SetTint(1.0f, 1.0f, 1.0f, 0.5f);

    BatchGraphics g;
    s->Render(&g);
    EXPECT_TRUE(g.mBatches.empty()) << "no live particle, nothing drawn";

    s->UpdateParticles(kSystemStep);
    // Moved with its particles: a quarter turn, then a translation.
    Mivo::MivoTransform2D place = MivoTransform2D::MakeRotation(1.5707964f) * MivoTransform2D::MakeTranslation(200, 100);
    s->SetTransform(place, false);
    g.SetTranslation(5.0f, 0.0f);
    s->Render(&g);
    ASSERT_EQ(1u, g.mBatches.size());
    const BatchGraphics::Batch& batch = g.mBatches[0];
    EXPECT_EQ(&mTexture, batch.mImage);
    ASSERT_EQ(1u, batch.mSprites.size());
    const SpriteMatrixRecord& sprite = batch.mSprites[0];
    EXPECT_EQ(16.0f, sprite.mWidth);
    EXPECT_EQ(8.0f, sprite.mHeight);
    EXPECT_EQ(0.0f, sprite.mSrcRect.mX);
    EXPECT_EQ(0.0f, sprite.mSrcRect.mY);
    // The source rectangle is given in fractions of the image, so 1 means its full width and not
    // one pixel.
    EXPECT_EQ(1.0f, sprite.mSrcRect.mWidth);
    EXPECT_EQ(1.0f, sprite.mSrcRect.mHeight);
    // Packed as alpha, red, green, blue, with fractions cut off: the tint's half alpha is 127.5
    // and becomes 7F, red is FF, green 127.5 becomes 7F, and blue 63.75 becomes 3F.
    EXPECT_EQ(0x7FFF7F3Fu, static_cast<uint32_t>(sprite.mColor));
    // Turned by the birth rotation, scaled by size x scale, at the emitter plus the graphics translation.
    EXPECT_NEAR(0.0f, sprite.mMatrix.m[0], 1e-5f);
    // The start size of 2 times the scale of 1.5. The quarter turn moves it off the diagonal of
    // the matrix, which is why the entry before is 0.
    EXPECT_NEAR(3.0f, std::fabs(sprite.mMatrix.m[1]), 1e-5f);
    // 200 from the system's place and 5 from the graphics. The location of 10 in the settings does
    // not show up in the drawn position.
    EXPECT_NEAR(205.0f, sprite.mMatrix.m[6], 1e-4f);
    EXPECT_NEAR(100.0f, sprite.mMatrix.m[7], 1e-4f);
    EXPECT_EQ(BLEND_ONE, batch.mState.mDstBlend) << "additive";
    EXPECT_TRUE(batch.mState.mColorizeImages);
    EXPECT_TRUE(batch.mState.mLinearFilter);
    EXPECT_FALSE(batch.mState.mSnapToPixels);
    EXPECT_EQ(1, batch.mState.mWrapMode);
    // The state's own colour stays white because each sprite carries its full colour. Any other
    // value would tint the particles a second time.
    EXPECT_EQ(Color(255, 255, 255, 255), batch.mState.mColor);

    // Kept particles stay where they were born; the others jump with the emitter.
    s->MoveTo(0.0f, 0.0f, true);
    g.SetTranslation(0.0f, 0.0f);
    g.mBatches.clear();
    s->Render(&g);
    EXPECT_NEAR(200.0f, g.mBatches[0].mSprites[0].mMatrix.m[6], 1e-4f);
    s->MoveTo(0.0f, 0.0f, false);
    g.mBatches.clear();
    s->Render(&g);
    EXPECT_NEAR(0.0f, g.mBatches[0].mSprites[0].mMatrix.m[6], 1e-4f);
}

TEST_F(ParticleRenderTest, SystemsShareOneBatchThatNeverShrinks)
{
    auto big = Fired(ParticleResources::Burst(10.0f, 5.0f, 3000.0f));
    auto small = Fired(ParticleResources::Burst(10.0f, 5.0f, 0.0f));
    for (auto* s : {big.get(), small.get()}) {
        s->SetTexture(&mTexture);
        s->UpdateParticles(kSystemStep);
    }
    BatchGraphics g;
    big->Render(&g);
    small->Render(&g);
    ASSERT_EQ(2u, g.mBatches.size());
    EXPECT_EQ(101u, g.mBatches[0].mSprites.size());
    // The large system is drawn first, so sprites left over from its 101 would show up in this
    // count.
    EXPECT_EQ(1u, g.mBatches[1].mSprites.size());
    EXPECT_EQ(BLEND_INV_SRC_ALPHA, g.mBatches[1].mState.mDstBlend);
}

TEST(ParticleSystemTest, CopiesAreIndependent)
{
    auto s = Fired(ParticleResources::Burst(10.0f, 5.0f, 60.0f));
    s->mName = "PARTICLE_X";
    s->UpdateParticles(kSystemStep);
    pyxParticleSystem copy(*s);
    EXPECT_TRUE(copy.IsCopy());
    EXPECT_FALSE(s->IsCopy());
    EXPECT_EQ("PARTICLE_X", copy.mName);
    EXPECT_EQ(s->GetAliveCount(), copy.GetAliveCount());
    // The copy starts with the particles alive at that moment and goes on emitting by itself.
    // About two more appear in it, while the original keeps its count.
    copy.UpdateParticles(kSystemStep);
    EXPECT_GT(copy.GetAliveCount(), s->GetAliveCount());
}

} // namespace
} // namespace Mivo
