// Frame cost of 4,000 two-pixel sprites from one atlas page, drawn through Graphics two ways: one
// DrawImageBatch call ("batch"), and 4,000 DrawImage calls of atlas entries ("image", as the scene graph
// draws). Each frame is measured against a baseline in the same run, in alternation:
//   BM_Cpu*: building and submitting the frame on the recording GL (draw calls counted, not formatted),
//            against a plain loop that writes the same vertices and submits them in the renderer's runs;
//   BM_Gpu*: on the OpenGL back end until glFinish, against the same quads drawn from a static vertex
//            buffer. The clear and the swap stay outside the timed part.
//   BM_CpuDx9Images: per-image frames on the Direct3D 9 back end against the same on the OpenGL back end,
//            both on the recording GL (goal: dx9_image_x within 2).
//   BM_Dx9Frames: both ways on the Direct3D 9 back end ("-dx9", the device over OpenGL) against the same
//            ways on the OpenGL back end, frames of the two back ends in alternation.
// Each repetition reports the median frame time of each way and batch_x and image_x, the ratios to the
// baseline; the _mean, _median, _stddev and _cv rows give each figure's spread over the repetitions, and
// a table at the end sums up the ratios (goals: gpu batch_x within 1.1, image_x within 2).
// Run: cmake --build build --target bench_gl_sprites &&
//      xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_gl_sprites
// Without a display the Gpu benchmarks report an error and the Cpu ones still run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "base/Color.h"
#include "base/Utils.h"
#include "bench/BenchMedian.h"
#include "graphics/Graphics.h"
#include "graphics/RendererChoice.h"
#include "platform/D3DStandIn.h"
#include "platform/GlApi.h"
#include "tests/support/GlRecordingApi.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/ThreadCheckedGlApi.h"

namespace {

using namespace Mivo;
namespace E = Platform::GlEnum;
using Clock = std::chrono::steady_clock;

constexpr int kSprites = 4000;
constexpr int kSpriteSize = 2;
// The page holds a grid of entries, each kSpriteSize pixels square, kEntryPitch pixels apart.
constexpr int kPageSize = 64;
constexpr int kEntryPitch = 4;
constexpr int kEntriesPerRow = kPageSize / kEntryPitch;
constexpr int kEntries = kEntriesPerRow * kEntriesPerRow;
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kVertices = kSprites * 6;

// The recording GL with its draw calls counted instead of written out, so that the figures are the
// engine's work rather than the recorder's text formatting.
class CountingGlApi : public Platform::GlRecordingApi {
public:
    void DrawArrays(Platform::GlEnumValue, int, int count) override
    {
        ++mDraws;
        mDrawnVertices += count;
    }

    long mDraws = 0;
    long mDrawnVertices = 0;
};

// One renderer with the atlas page, its entries and the sprites of a frame.
struct SpriteScene {
    std::shared_ptr<RendererCommon> mRenderer;
    std::shared_ptr<Image> mPage;
    std::vector<std::shared_ptr<Image>> mEntries;
    std::vector<SpriteRecord> mRecords;
    std::vector<int> mEntryOfSprite;
    // The baseline's vertex stream; the static buffer is filled from it once.
    std::vector<RenderVertex> mStream;
};

Renderer* gRenderer = nullptr;
Renderer* BenchRenderer()
{
    return gRenderer;
}

void UseRenderer(SpriteScene& scene)
{
    gRenderer = scene.mRenderer.get();
    SetRendererSource(&BenchRenderer);
}

// The vertices of count records from first on, as the back end builds them (red and blue swapped).
void WriteQuads(const SpriteScene& scene, int first, int count, RenderVertex* out)
{
    for (int i = first; i < first + count; ++i) {
        const SpriteRecord& r = scene.mRecords[size_t(i)];
        const float x0 = r.mX, y0 = r.mY, x1 = r.mX + r.mWidth, y1 = r.mY + r.mHeight;
        const float u0 = r.mSrcRect.mX, v0 = r.mSrcRect.mY;
        const float u1 = u0 + r.mSrcRect.mWidth, v1 = v0 + r.mSrcRect.mHeight;
        const int colour = int(SwapRedBlue(uint32_t(r.mColor)));
        auto put = [&out, colour](float x, float y, float u, float v) {
            out->mX = x;
            out->mY = y;
            out->mU = u;
            out->mV = v;
            out->mColorGL = colour;
            ++out;
        };
        put(x0, y0, u0, v0);
        put(x1, y0, u1, v0);
        put(x0, y1, u0, v1);
        put(x1, y0, u1, v0);
        put(x1, y1, u1, v1);
        put(x0, y1, u0, v1);
    }
}

// Fills the scene on a started renderer: a page of distinct colours, one image per entry sharing the
// page texture (as an atlas load leaves them), and sprites spread over the screen.
void BuildScene(SpriteScene& scene)
{
    scene.mPage = scene.mRenderer->CreateImage();
    // The colours only tell the entries apart: their byte order does not matter.
    std::vector<uint32_t> pixels(kPageSize * kPageSize);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    scene.mPage->SetBits(kPageSize, kPageSize, pixels.data());
    for (int e = 0; e < kEntries; ++e) {
        std::shared_ptr<Image> entry = scene.mRenderer->CreateImage();
        entry->SetTexture(scene.mPage->GetTexture());
        entry->SetAtlasPlacement((e % kEntriesPerRow) * kEntryPitch, (e / kEntriesPerRow) * kEntryPitch, false,
                                 kSpriteSize, kSpriteSize);
        entry->FinishLoad("", "");
        scene.mEntries.push_back(entry);
    }
    const float unit = 1.0f / float(kPageSize);
    for (int i = 0; i < kSprites; ++i) {
        const int e = (i * 7) % kEntries;
        SpriteRecord r;
        r.mX = float((i * 37) % (kScreenW - kSpriteSize));
        r.mY = float((i * 53) % (kScreenH - kSpriteSize));
        r.mWidth = r.mHeight = float(kSpriteSize);
        r.mSrcRect = TRect<float>(float((e % kEntriesPerRow) * kEntryPitch) * unit,
                                  float((e / kEntriesPerRow) * kEntryPitch) * unit, kSpriteSize * unit,
                                  kSpriteSize * unit);
        scene.mRecords.push_back(r);
        scene.mEntryOfSprite.push_back(e);
    }
    scene.mStream.resize(kVertices);
    WriteQuads(scene, 0, kSprites, scene.mStream.data());
}

void DrawBatch(SpriteScene& scene)
{
    Graphics g;
    g.DrawImageBatch(scene.mPage.get(), scene.mRecords.data(), kSprites);
}

void DrawImages(SpriteScene& scene)
{
    Graphics g;
    g.SetColor(Color(255, 255, 255, 255));
    for (int i = 0; i < kSprites; ++i) {
        const SpriteRecord& r = scene.mRecords[size_t(i)];
        g.DrawImage(scene.mEntries[size_t(scene.mEntryOfSprite[size_t(i)])].get(), r.mX, r.mY);
    }
}

// The page bound and the arrays pointed at the baseline's vertices (client memory, or a bound buffer
// when base is an offset into it).
void PointArrays(SpriteScene& scene, Platform::GlApi& gl, const RenderVertex* base)
{
    // The states an image draw sets.
    Renderer& r = *scene.mRenderer;
    scene.mRenderer->Use2DProjection();
    r.ClearTextures(1);
    r.SetTextureStage(0);
    r.SetTexture(scene.mPage.get());
    r.SetColorOp(STAGEOP_MODULATE);
    r.SetAlphaOp(STAGEOP_MODULATE);
    r.SetBlendEnabled(true);
    const uintptr_t at = reinterpret_cast<uintptr_t>(base);
    auto field = [at](size_t offset) { return reinterpret_cast<const void*>(at + offset); };
    // The renderer may have left another unit's coordinates selected.
    gl.ClientActiveTexture(E::TEXTURE0);
    gl.EnableClientState(E::VERTEX_ARRAY);
    gl.EnableClientState(E::COLOR_ARRAY);
    gl.EnableClientState(E::TEXTURE_COORD_ARRAY);
    gl.VertexPointer(2, E::FLOAT, sizeof(RenderVertex), field(offsetof(RenderVertex, mX)));
    gl.ColorPointer(4, E::UNSIGNED_BYTE, sizeof(RenderVertex), field(offsetof(RenderVertex, mColorGL)));
    gl.TexCoordPointer(2, E::FLOAT, sizeof(RenderVertex), field(offsetof(RenderVertex, mU)));
}

// Times frames of three kinds in rotation (so that none always follows another) and reports each kind's
// median frame time and the two ratios to the first kind. Medians, because a frame that the system
// preempted would otherwise weigh on one kind alone.
template <typename Frame>
void RunRatios(benchmark::State& state, Frame&& frame)
{
    std::vector<double> seconds[3];
    long round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int kind = int((round + k) % 3);
            seconds[kind].push_back(frame(kind));
        }
        ++round;
    }
    const double base = Median(seconds[0]), batch = Median(seconds[1]), image = Median(seconds[2]);
    state.counters["base_ms"] = base * 1e3;
    state.counters["batch_ms"] = batch * 1e3;
    state.counters["image_ms"] = image * 1e3;
    state.counters["batch_x"] = base > 0.0 ? batch / base : 0.0;
    state.counters["image_x"] = base > 0.0 ? image / base : 0.0;
}

// ---- the frame on the recording GL ----

// The baseline writes and submits the quads in runs as long as the renderer's, so that both keep their
// vertices in the same small buffer and neither pays for memory traffic the other does not.
constexpr int kQuadsPerRun = (RendererCommon::kBatchCapacity - 1) / 6;

struct CpuScene {
    CountingGlApi mGl;
    SpriteScene mScene;
    std::vector<RenderVertex> mRun = std::vector<RenderVertex>(kQuadsPerRun * 6);
    bool mStarted = false;
};

int gWindowStandIn = 0;

CpuScene& GetCpuScene()
{
    static CpuScene* cpu = [] {
        auto* c = new CpuScene;
        c->mScene.mRenderer = std::make_shared<GlWinRenderer>(c->mGl);
        OsWinData data(&gWindowStandIn);
        c->mStarted = c->mScene.mRenderer->Init(&data, kScreenW, kScreenH);
        if (c->mStarted)
            BuildScene(c->mScene);
        return c;
    }();
    return *cpu;
}

// What one frame sent to GL.
struct FrameCalls {
    long mCalls = 0;
    long mDraws = 0;
    long mVertices = 0;
};

// Seconds spent in one frame of the given kind (0 baseline, 1 batch, 2 per image), the frame's opening
// and closing not counted.
double CpuFrame(CpuScene& cpu, int kind, FrameCalls* calls = nullptr)
{
    SpriteScene& scene = cpu.mScene;
    UseRenderer(scene);
    scene.mRenderer->BeginFrame();
    cpu.mGl.ClearCalls();
    cpu.mGl.mDraws = cpu.mGl.mDrawnVertices = 0;
    const Clock::time_point t0 = Clock::now();
    if (kind == 0) {
        PointArrays(scene, cpu.mGl, cpu.mRun.data());
        for (int first = 0; first < kSprites; first += kQuadsPerRun) {
            const int count = std::min(kQuadsPerRun, kSprites - first);
            WriteQuads(scene, first, count, cpu.mRun.data());
            cpu.mGl.DrawArrays(E::TRIANGLES, 0, count * 6);
        }
    } else if (kind == 1) {
        DrawBatch(scene);
    } else {
        DrawImages(scene);
    }
    const Clock::time_point t1 = Clock::now();
    benchmark::ClobberMemory();
    if (calls != nullptr) {
        calls->mDraws = cpu.mGl.mDraws;
        calls->mCalls = cpu.mGl.mDraws + long(cpu.mGl.GetCalls().size());
        calls->mVertices = cpu.mGl.mDrawnVertices;
    }
    scene.mRenderer->EndFrame();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_CpuFrames(benchmark::State& state)
{
    CpuScene& cpu = GetCpuScene();
    if (!cpu.mStarted) {
        state.SkipWithError("the renderer did not start on the recording GL");
        return;
    }
    FrameCalls calls[3];
    for (int kind = 0; kind < 3; ++kind)
        CpuFrame(cpu, kind, &calls[kind]);
    if (calls[1].mVertices != kVertices || calls[2].mVertices != kVertices) {
        state.SkipWithError("a way drew another number of vertices than the baseline");
        return;
    }
    RunRatios(state, [&](int kind) { return CpuFrame(cpu, kind); });
    state.counters["batch_draws"] = double(calls[1].mDraws);
    state.counters["image_draws"] = double(calls[2].mDraws);
    state.counters["batch_gl_calls"] = double(calls[1].mCalls);
    state.counters["image_gl_calls"] = double(calls[2].mCalls);
}
BENCHMARK(BM_CpuFrames)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(10)->ReportAggregatesOnly();

// ---- Direct3D 9 against OpenGL on the recording GL ----

// The Direct3D 9 back end on its own recording GL, made through the stand-in's library setup.
struct CpuDx9Scene {
    CountingGlApi mGl;
    SpriteScene mScene;
    bool mStarted = false;
};

int gDx9WindowStandIn = 0;

CpuDx9Scene& GetCpuDx9Scene()
{
    static CpuDx9Scene* cpu = [] {
        auto* c = new CpuDx9Scene;
        const Platform::D3DSetup previous = Platform::GetLibraryD3DSetup();
        Platform::D3DSetup setup;
        setup.mGl = &c->mGl;
        Platform::SetLibraryD3DSetup(setup);
        c->mScene.mRenderer = std::dynamic_pointer_cast<D3D9Renderer>(CreateRendererFromCommandLine("quillmere -dx9"));
        OsWinData data(&gDx9WindowStandIn);
        c->mStarted = c->mScene.mRenderer && c->mScene.mRenderer->Init(&data, kScreenW, kScreenH);
        Platform::SetLibraryD3DSetup(previous);
        if (c->mStarted) {
            c->mScene.mRenderer->SetViewport(0, 0, kScreenW, kScreenH);
            BuildScene(c->mScene);
        }
        return c;
    }();
    return *cpu;
}

// Seconds of one per-image frame (the frame's opening and closing not counted, the draws it leaves in the
// Direct3D batch flushed by its end are).
double CpuImageFrame(SpriteScene& scene, long* draws = nullptr, CountingGlApi* gl = nullptr)
{
    UseRenderer(scene);
    scene.mRenderer->BeginFrame();
    if (gl != nullptr)
        gl->mDraws = gl->mDrawnVertices = 0;
    const Clock::time_point t0 = Clock::now();
    DrawImages(scene);
    scene.mRenderer->EndFrame();
    const Clock::time_point t1 = Clock::now();
    if (gl != nullptr) {
        gl->ClearCalls();
        if (draws != nullptr)
            *draws = gl->mDraws;
    }
    return std::chrono::duration<double>(t1 - t0).count();
}

// Per-image frames on the Direct3D 9 back end against the same frames on the OpenGL back end, both on the
// recording GL, in alternation: dx9_image_x (goal 2).
void BM_CpuDx9Images(benchmark::State& state)
{
    CpuScene& gl = GetCpuScene();
    CpuDx9Scene& dx9 = GetCpuDx9Scene();
    if (!gl.mStarted || !dx9.mStarted) {
        state.SkipWithError("a renderer did not start on the recording GL");
        return;
    }
    long glDraws = 0, dx9Draws = 0;
    CpuImageFrame(gl.mScene, &glDraws, &gl.mGl);
    CpuImageFrame(dx9.mScene, &dx9Draws, &dx9.mGl);
    std::vector<double> seconds[2];
    long round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const int kind = int((round + k) % 2);
            seconds[kind].push_back(kind == 0 ? CpuImageFrame(gl.mScene, nullptr, &gl.mGl)
                                              : CpuImageFrame(dx9.mScene, nullptr, &dx9.mGl));
        }
        ++round;
    }
    const double base = Median(seconds[0]), image = Median(seconds[1]);
    state.counters["gl_image_ms"] = base * 1e3;
    state.counters["dx9_image_ms"] = image * 1e3;
    state.counters["dx9_image_x"] = base > 0.0 ? image / base : 0.0;
    state.counters["gl_draws"] = double(glDraws);
    state.counters["dx9_draws"] = double(dx9Draws);
}
BENCHMARK(BM_CpuDx9Images)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(10)->ReportAggregatesOnly();

// ---- the frame on OpenGL ----

// Buffer objects are not part of the renderer's table; the baseline looks them up itself.
constexpr Platform::GlEnumValue kArrayBuffer = 0x8892;
constexpr Platform::GlEnumValue kStaticDraw = 0x88E4;
using GenBuffersFn = void (*)(int, unsigned*);
using BindBufferFn = void (*)(Platform::GlEnumValue, unsigned);
using BufferDataFn = void (*)(Platform::GlEnumValue, std::ptrdiff_t, const void*, Platform::GlEnumValue);

struct GpuScene {
    void* mWindow = nullptr;
    SpriteScene mScene;
    BindBufferFn mBindBuffer = nullptr;
    unsigned mBuffer = 0;
    const char* mError = nullptr;
};

double GpuFrame(GpuScene& gpu, int kind, std::vector<unsigned char>* pixels = nullptr)
{
    SpriteScene& scene = gpu.mScene;
    Platform::GlApi& gl = Platform::GetSystemGlApi();
    UseRenderer(scene);
    scene.mRenderer->BeginFrame();
    gl.Finish();
    const Clock::time_point t0 = Clock::now();
    if (kind == 0) {
        gpu.mBindBuffer(kArrayBuffer, gpu.mBuffer);
        PointArrays(scene, gl, nullptr);
        gl.DrawArrays(E::TRIANGLES, 0, kVertices);
        gpu.mBindBuffer(kArrayBuffer, 0);
    } else if (kind == 1) {
        DrawBatch(scene);
    } else {
        DrawImages(scene);
    }
    gl.Finish();
    const Clock::time_point t1 = Clock::now();
    if (pixels != nullptr) {
        pixels->resize(size_t(kScreenW) * kScreenH * 4);
        gl.ReadPixels(0, 0, kScreenW, kScreenH, pixels->data());
    }
    scene.mRenderer->EndFrame();
    return std::chrono::duration<double>(t1 - t0).count();
}

GpuScene& GetGpuScene()
{
    static GpuScene* gpu = [] {
        auto* g = new GpuScene;
        g->mWindow = Platform::CreateGlTestWindow(kScreenW, kScreenH);
        if (g->mWindow == nullptr) {
            g->mError = "no OpenGL display";
            return g;
        }
        g->mScene.mRenderer = std::make_shared<GlWinRenderer>();
        OsWinData data(g->mWindow);
        if (!g->mScene.mRenderer->Init(&data, kScreenW, kScreenH)) {
            g->mError = "the OpenGL renderer did not start";
            return g;
        }
        // Frames as fast as they go: a display's refresh rate is not what is measured.
        g->mScene.mRenderer->SetVSync(false);
        BuildScene(g->mScene);
        Platform::GlApi& gl = Platform::GetSystemGlApi();
        auto gen = reinterpret_cast<GenBuffersFn>(gl.GetProcAddress("glGenBuffers"));
        auto bufferData = reinterpret_cast<BufferDataFn>(gl.GetProcAddress("glBufferData"));
        g->mBindBuffer = reinterpret_cast<BindBufferFn>(gl.GetProcAddress("glBindBuffer"));
        if (gen == nullptr || bufferData == nullptr || g->mBindBuffer == nullptr) {
            g->mError = "no vertex buffer objects";
            return g;
        }
        gen(1, &g->mBuffer);
        g->mBindBuffer(kArrayBuffer, g->mBuffer);
        bufferData(kArrayBuffer, std::ptrdiff_t(sizeof(RenderVertex) * g->mScene.mStream.size()),
                   g->mScene.mStream.data(), kStaticDraw);
        g->mBindBuffer(kArrayBuffer, 0);
        // The three ways must draw the same picture, or the ratios compare different work.
        std::vector<unsigned char> pictures[3];
        for (int kind = 0; kind < 3; ++kind)
            GpuFrame(*g, kind, &pictures[kind]);
        if (pictures[1] != pictures[0] || pictures[2] != pictures[0])
            g->mError = "the three ways draw different pictures";
        return g;
    }();
    return *gpu;
}

void BM_GpuFrames(benchmark::State& state)
{
    GpuScene& gpu = GetGpuScene();
    if (gpu.mError != nullptr) {
        state.SkipWithError(gpu.mError);
        return;
    }
    RunRatios(state, [&](int kind) { return GpuFrame(gpu, kind); });
}
BENCHMARK(BM_GpuFrames)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(10)->ReportAggregatesOnly();

// ---- the frame on the Direct3D 9 back end against OpenGL ----

// The OpenGL renderer's calls pass through here, so that its context can be made current again after the
// Direct3D device's frames, which run on a context of their own.
class ResumableGlApi : public ThreadCheckedGlApi {
public:
    ResumableGlApi() : ThreadCheckedGlApi(Platform::GetSystemGlApi()) {}

    bool CreateContext(void* window, Platform::GlContextInfo& info) override
    {
        const bool made = ThreadCheckedGlApi::CreateContext(window, info);
        mWindow = window;
        mContext = info.mContext;
        return made;
    }
    void Resume() { MakeCurrent(mWindow, mContext); }

private:
    void* mWindow = nullptr;
    void* mContext = nullptr;
};

struct Dx9Scene {
    void* mGlWindow = nullptr;
    void* mDx9Window = nullptr;
    ResumableGlApi mGl;
    SpriteScene mOpenGl;
    SpriteScene mDx9;
    const char* mError = nullptr;
};

Dx9Scene& GetDx9Scene()
{
    static Dx9Scene* scene = [] {
        auto* s = new Dx9Scene;
        s->mGlWindow = Platform::CreateGlTestWindow(kScreenW, kScreenH);
        s->mDx9Window = Platform::CreateGlTestWindow(kScreenW, kScreenH);
        if (s->mGlWindow == nullptr || s->mDx9Window == nullptr) {
            s->mError = "no OpenGL display";
            return s;
        }
        s->mOpenGl.mRenderer = std::make_shared<GlWinRenderer>(s->mGl);
        OsWinData glData(s->mGlWindow);
        if (!s->mOpenGl.mRenderer->Init(&glData, kScreenW, kScreenH)) {
            s->mError = "the OpenGL renderer did not start";
            return s;
        }
        BuildScene(s->mOpenGl);
        // The game's own choice for "-dx9", on the machine's OpenGL.
        Platform::ResetLibraryD3DSetup();
        s->mDx9.mRenderer = std::dynamic_pointer_cast<D3D9Renderer>(CreateRendererFromCommandLine("quillmere -dx9"));
        OsWinData dxData(s->mDx9Window);
        if (!s->mDx9.mRenderer || !s->mDx9.mRenderer->Init(&dxData, kScreenW, kScreenH)) {
            s->mError = "the Direct3D 9 renderer did not start";
            return s;
        }
        s->mDx9.mRenderer->SetViewport(0, 0, kScreenW, kScreenH);
        BuildScene(s->mDx9);
        return s;
    }();
    return *scene;
}

// Seconds of one frame of a way (1 batch, 2 per image) on one back end, until its context has finished.
double Dx9Frame(Dx9Scene& scene, bool dx9, int way)
{
    SpriteScene& sprites = dx9 ? scene.mDx9 : scene.mOpenGl;
    Platform::GlApi& gl = Platform::GetSystemGlApi();
    if (!dx9)
        scene.mGl.Resume();
    UseRenderer(sprites);
    sprites.mRenderer->BeginFrame();
    gl.Finish();
    const Clock::time_point t0 = Clock::now();
    if (way == 1)
        DrawBatch(sprites);
    else
        DrawImages(sprites);
    // The device's own context is current after its calls.
    gl.Finish();
    const Clock::time_point t1 = Clock::now();
    sprites.mRenderer->EndFrame();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Dx9Frames(benchmark::State& state)
{
    Dx9Scene& scene = GetDx9Scene();
    if (scene.mError != nullptr) {
        state.SkipWithError(scene.mError);
        return;
    }
    // Four kinds in rotation: OpenGL batch, OpenGL images, Direct3D 9 batch, Direct3D 9 images.
    std::vector<double> seconds[4];
    long round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            const int kind = int((round + k) % 4);
            seconds[kind].push_back(Dx9Frame(scene, kind >= 2, kind % 2 == 0 ? 1 : 2));
        }
        ++round;
    }
    const double glBatch = Median(seconds[0]), glImage = Median(seconds[1]);
    const double dxBatch = Median(seconds[2]), dxImage = Median(seconds[3]);
    state.counters["gl_batch_ms"] = glBatch * 1e3;
    state.counters["gl_image_ms"] = glImage * 1e3;
    state.counters["dx9_batch_ms"] = dxBatch * 1e3;
    state.counters["dx9_image_ms"] = dxImage * 1e3;
    state.counters["batch_x"] = glBatch > 0.0 ? dxBatch / glBatch : 0.0;
    state.counters["image_x"] = glImage > 0.0 ? dxImage / glImage : 0.0;
}
BENCHMARK(BM_Dx9Frames)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(10)->ReportAggregatesOnly();

// The usual console output, then the six ratios in one table with their spread over the repetitions.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : benchmark::ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Aggregate && !run.error_occurred)
                for (const auto& counter : run.counters)
                    mFigures[run.run_name.function_name][counter.first][run.aggregate_name] = counter.second.value;
    }

    void PrintSummary() const
    {
        struct Line {
            const char* mBenchmark;
            const char* mLabel;
            const char* mCounter;
            double mGoal;
        };
        const Line lines[] = {{"BM_CpuFrames", "cpu  batch", "batch_x", 0.0},
                              {"BM_CpuFrames", "cpu  image", "image_x", 0.0},
                              {"BM_CpuDx9Images", "cpu  dx9 image", "dx9_image_x", 2.0},
                              {"BM_GpuFrames", "gpu  batch", "batch_x", 1.1},
                              {"BM_GpuFrames", "gpu  image", "image_x", 2.0},
                              {"BM_Dx9Frames", "dx9  batch", "batch_x", 0.0},
                              {"BM_Dx9Frames", "dx9  image", "image_x", 0.0}};
        std::printf("\nRatio to the baseline (cpu: a plain vertex loop, gpu: a static vertex buffer, dx9: the same "
                    "way on OpenGL; cpu dx9 image: per-image frames of OpenGL on the recording GL) over the repetitions:\n            median  mean +- stddev    cv\n");
        for (const Line& line : lines) {
            const auto bench = mFigures.find(line.mBenchmark);
            if (bench == mFigures.end() || bench->second.count(line.mCounter) == 0) {
                std::printf("  %s  not measured\n", line.mLabel);
                continue;
            }
            std::map<std::string, double> f = bench->second.at(line.mCounter);
            std::printf("  %s  %6.3f  %6.3f +- %5.3f  %5.1f%%", line.mLabel, f["median"], f["mean"], f["stddev"],
                        f["cv"] * 100.0);
            if (line.mGoal > 0.0)
                std::printf("   goal %.1f: %s", line.mGoal, f["median"] <= line.mGoal ? "met" : "not met");
            std::printf("\n");
        }
    }

private:
    // Benchmark, counter, aggregate: value.
    std::map<std::string, std::map<std::string, std::map<std::string, double>>> mFigures;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
