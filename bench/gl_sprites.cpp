// Sprites from one atlas page: a frame drawn through Graphics and the OpenGL back end against the same
// quads sent in one raw OpenGL draw call, in the same process. Runs under Xvfb (llvmpipe).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "graphics/Graphics.h"
#include "platform/GlApi.h"
#include "platform/GlTestWindow.h"

namespace {

using namespace Mivo;
namespace E = Platform::GlEnum;

constexpr int kSprites = 4000;

struct Scene {
    void* window = nullptr;
    std::unique_ptr<GlWinRenderer> renderer;
    std::shared_ptr<Image> page;
    std::vector<SpriteRecord> sprites;
    std::vector<RenderVertex> raw;
};

Renderer* gRenderer = nullptr;
Renderer* BenchRenderer()
{
    return gRenderer;
}

Scene* GetScene()
{
    static Scene* scene = [] {
        auto* s = new Scene;
        s->window = Platform::CreateGlTestWindow(1024, 768);
        if (s->window == nullptr)
            return s;
        s->renderer = std::make_unique<GlWinRenderer>();
        OsWinData data(s->window);
        if (!s->renderer->Init(&data, 1024, 768)) {
            s->renderer.reset();
            return s;
        }
        gRenderer = s->renderer.get();
        SetRendererSource(&BenchRenderer);
        s->page = s->renderer->CreateImage();
        std::vector<uint32_t> pixels(256 * 256);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        s->page->SetBits(256, 256, pixels.data());
        for (int i = 0; i < kSprites; ++i) {
            SpriteRecord r;
            r.mX = float((i * 37) % 990);
            r.mY = float((i * 53) % 740);
            r.mWidth = r.mHeight = 32.0f;
            r.mSrcRect = TRect<float>(float(i % 8) / 8.0f, float((i / 8) % 8) / 8.0f, 0.125f, 0.125f);
            s->sprites.push_back(r);
        }
        // The same quads, built once, for the raw draw.
        for (const SpriteRecord& r : s->sprites) {
            const float xs[6] = {r.mX, r.mX + 32, r.mX, r.mX + 32, r.mX + 32, r.mX};
            const float ys[6] = {r.mY, r.mY, r.mY + 32, r.mY, r.mY + 32, r.mY + 32};
            for (int k = 0; k < 6; ++k) {
                RenderVertex v;
                v.mX = xs[k];
                v.mY = ys[k];
                v.mU = r.mSrcRect.mX + (xs[k] > r.mX ? 0.125f : 0.0f);
                v.mV = r.mSrcRect.mY + (ys[k] > r.mY ? 0.125f : 0.0f);
                v.mColorGL = -1;
                s->raw.push_back(v);
            }
        }
        return s;
    }();
    return scene;
}

// One frame of the sprites through Graphics and the back end.
void DrawEngineFrame(Scene* s)
{
    s->renderer->BeginFrame();
    {
        Graphics g;
        g.DrawImageBatch(s->page.get(), s->sprites.data(), int(s->sprites.size()));
    }
    Platform::GetSystemGlApi().Finish();
    s->renderer->EndFrame();
}

// The same quads in one raw draw call. The frame is opened so both ways bind the page and swap alike.
void DrawRawFrame(Scene* s)
{
    Platform::GlApi& gl = Platform::GetSystemGlApi();
    s->renderer->BeginFrame();
    s->renderer->SetTexture(s->page.get());
    gl.EnableClientState(E::VERTEX_ARRAY);
    gl.EnableClientState(E::COLOR_ARRAY);
    gl.EnableClientState(E::TEXTURE_COORD_ARRAY);
    gl.VertexPointer(2, E::FLOAT, sizeof(RenderVertex), &s->raw[0].mX);
    gl.ColorPointer(4, E::UNSIGNED_BYTE, sizeof(RenderVertex), &s->raw[0].mColorGL);
    gl.TexCoordPointer(2, E::FLOAT, sizeof(RenderVertex), &s->raw[0].mU);
    gl.DrawArrays(E::TRIANGLES, 0, int(s->raw.size()));
    gl.Finish();
    s->renderer->EndFrame();
}

void BM_SpritesThroughGraphics(benchmark::State& state)
{
    Scene* s = GetScene();
    if (!s->renderer) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    for (auto _ : state) {
        DrawEngineFrame(s);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpritesThroughGraphics)->Unit(benchmark::kMillisecond);

void BM_SpritesRawDrawCall(benchmark::State& state)
{
    Scene* s = GetScene();
    if (!s->renderer) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    for (auto _ : state) {
        DrawRawFrame(s);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpritesRawDrawCall)->Unit(benchmark::kMillisecond);

// Both ways in alternation, reported as the ratio engine time / raw time.
void BM_SpritesRatio(benchmark::State& state)
{
    Scene* s = GetScene();
    if (!s->renderer) {
        state.SkipWithError("no OpenGL display");
        return;
    }
    double engine = 0.0, raw = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        DrawEngineFrame(s);
        auto t1 = Clock::now();
        DrawRawFrame(s);
        auto t2 = Clock::now();
        engine += std::chrono::duration<double>(t1 - t0).count();
        raw += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["engine_over_raw"] = raw > 0.0 ? engine / raw : 0.0;
}
BENCHMARK(BM_SpritesRatio)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
