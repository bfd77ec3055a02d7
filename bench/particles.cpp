// Frame cost of the particle code: 100 systems of 500 live particles each take one simulation step and
// build their sprite batches ("systems"), measured against a plain loop that does the same per-particle
// work on copies of the same records ("plain"). Frames of the two kinds alternate; each repetition reports
// both median frame times and systems_x, their ratio.
// Run: cmake --build build --target bench_particles && build/bin/bench_particles
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchMedian.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "scene/pyxParticleSystem.h"

namespace {

using namespace Mivo;
using PYX::pyxParticle;
using PYX::pyxParticleSystem;
using Clock = std::chrono::steady_clock;

constexpr int kSystems = 100;

// A texture that is only measured.
class BenchImage : public Image {
public:
    BenchImage()
    {
        mWidth = 8;
        mHeight = 8;
    }
    bool LoadFromFile(const char*, const char*) override { return false; }
    bool Create(int, int) override { return false; }
    bool SetBits(int, int, const uint32_t*) override { return false; }
    bool Apply(int) override { return false; }
};

// Takes the batches and draws nothing, so that only the particle code is timed.
class DiscardingGraphics : public Graphics {
public:
    void SubmitImageBatchMatrix(Image*, SpriteMatrixRecord* records, int count) override
    {
        benchmark::DoNotOptimize(records);
        mSprites += count;
    }
    long mSprites = 0;
};

struct Scene {
    BenchImage mTexture;
    std::vector<std::unique_ptr<pyxParticleSystem>> mSystems;
    // The baseline's copies of the records and its sprites.
    std::vector<std::vector<pyxParticle>> mRecords;
    std::vector<SpriteMatrixRecord> mSprites = std::vector<SpriteMatrixRecord>(pyxParticleSystem::kMaxParticles);
    DiscardingGraphics mGraphics;
};

Scene& GetScene()
{
    static Scene* scene = [] {
        auto* s = new Scene;
        PYX::TPyxParticleSystemInfo info;
        info.nEmission = 100000.0f;
        info.fLifetime = -1.0f;
        info.fParticleLifeMin = info.fParticleLifeMax = 1.0e6f;
        info.fSpread = 6.2831855f;
        info.fSpeedMin = 0.5f;
        info.fSpeedMax = 1.5f;
        info.fGravityMin = info.fGravityMax = 0.01f;
        info.fRadialAccelMin = info.fRadialAccelMax = 0.01f;
        info.fSizeStart = 1.0f;
        info.fSizeEnd = 2.0f;
        info.fSpinEnd = 1.0f;
        info.m_colors[0] = PYX::pyxColor(1.0f, 0.5f, 0.25f, 1.0f);
        info.m_colors[1] = PYX::pyxColor(0.25f, 0.5f, 1.0f, 0.0f);
        info.m_colorsActive = 2;
        for (int i = 0; i < kSystems; ++i) {
            auto system = std::make_unique<pyxParticleSystem>();
            system->SetInfo(info);
            system->SetTexture(&s->mTexture);
            system->FireAt(float(i * 10), 300.0f, 0.0f);
            system->UpdateParticles(pyxParticleSystem::kStep);
            std::vector<pyxParticle> records;
            for (int p = 0; p < system->GetAliveCount(); ++p)
                records.push_back(system->GetParticle(p));
            s->mRecords.push_back(std::move(records));
            s->mSystems.push_back(std::move(system));
        }
        return s;
    }();
    return *scene;
}

double SystemsFrame(Scene& s)
{
    const Clock::time_point t0 = Clock::now();
    for (auto& system : s.mSystems)
        system->Update(pyxParticleSystem::kStep);
    for (auto& system : s.mSystems)
        system->Render(&s.mGraphics);
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

uint32_t Byte(float v)
{
    return static_cast<uint32_t>(static_cast<int>(v * 255.0f)) & 0xFFu;
}

// The same per-particle work written straight: move, age, grow, spin and colour each record, then fill
// its sprite.
double PlainFrame(Scene& s)
{
    const float dt = pyxParticleSystem::kStep;
    const Clock::time_point t0 = Clock::now();
    for (std::vector<pyxParticle>& records : s.mRecords) {
        for (pyxParticle& p : records) {
            p.mAge += dt;
            const float length = std::sqrt(p.mLocation.x * p.mLocation.x + p.mLocation.y * p.mLocation.y);
            const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
            const float rx = p.mLocation.x * inverse, ry = p.mLocation.y * inverse;
            p.mVelocity.x += (rx * p.mRadialAccel - ry * p.mTangentialAccel) * dt;
            p.mVelocity.y += (ry * p.mRadialAccel + rx * p.mTangentialAccel + p.mGravity) * dt;
            p.mLocation.x += p.mVelocity.x;
            p.mLocation.y += p.mVelocity.y;
            p.mSpin += p.mSpinDelta * dt;
            p.mSize += p.mSizeDelta * dt;
            p.mColor.r = p.mColorStart[0].r + p.mColorDelta[0].r * p.mAge;
            p.mColor.g = p.mColorStart[0].g + p.mColorDelta[0].g * p.mAge;
            p.mColor.b = p.mColorStart[0].b + p.mColorDelta[0].b * p.mAge;
            p.mColor.a = p.mColorStart[0].a + p.mColorDelta[0].a * p.mAge;
        }
        for (size_t i = 0; i < records.size(); ++i) {
            const pyxParticle& p = records[i];
            SpriteMatrixRecord& sprite = s.mSprites[i];
            MivoMatrix3::MakeRotation(sprite.mMatrix, p.mSpin * p.mAge);
            sprite.mMatrix.Scale(p.mSize, p.mSize);
            const MivoVector2 at = p.mBirthTransform.TransformPoint(MivoVector2(p.mLocation.x, p.mLocation.y));
            sprite.mMatrix.Translate(at.x, at.y);
            sprite.mWidth = 8.0f;
            sprite.mHeight = 8.0f;
            sprite.mSrcRect = TRect<float>(0.0f, 0.0f, 1.0f, 1.0f);
            sprite.mColor = static_cast<int>(Byte(p.mColor.a) << 24 | Byte(p.mColor.r) << 16 |
                                             Byte(p.mColor.g) << 8 | Byte(p.mColor.b));
        }
        s.mGraphics.SubmitImageBatchMatrix(&s.mTexture, s.mSprites.data(), int(records.size()));
    }
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_ParticleFrames(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<double> systems, plain;
    long round = 0;
    for (auto _ : state) {
        // Alternating, so that neither always runs with the other's data in the cache.
        if (round++ % 2 == 0) {
            systems.push_back(SystemsFrame(scene));
            plain.push_back(PlainFrame(scene));
        } else {
            plain.push_back(PlainFrame(scene));
            systems.push_back(SystemsFrame(scene));
        }
    }
    const double s = Median(systems), p = Median(plain);
    state.counters["systems_ms"] = s * 1e3;
    state.counters["plain_ms"] = p * 1e3;
    state.counters["systems_x"] = p > 0.0 ? s / p : 0.0;
    state.counters["particles"] = double(kSystems * pyxParticleSystem::kMaxParticles);
}
BENCHMARK(BM_ParticleFrames)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
