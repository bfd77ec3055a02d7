// Frame cost of a location-sized clip tree: 300 image clips from one atlas page in ten groups, every
// seventh image half faded and every fifth clip turned, drawn through the scene graph ("scene") against
// the same images with the same matrices and colours drawn directly through Graphics, once with the
// graphics state each image content sets before its draw ("direct") and once with that state set a single
// time for the whole frame ("bare").
//   BM_CpuTree: on the recording GL (draw calls counted, not formatted);
//   BM_GpuTree: on the OpenGL back end until glFinish.
// The three ways are timed in rotation; each repetition reports the median frame time of each, scene_x,
// the scene graph's ratio to the direct draw (goal: at most 1.2), and bare_x, its ratio to the bare one.
//   BM_NamedSiblings: 5,000 and 20,000 named children added to one clip as the loader adds them, in
//   rotation, each name checked against its siblings; per_child_x is the cost of one addition among 20,000 over one among 5,000 (about
//   1 when the check does not walk the siblings, about 4 when it does).
// Run: cmake --build build --target bench_scene_contents &&
//      xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_scene_contents
// Without a display the Gpu benchmark reports an error and the Cpu one still runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "Renderer/Renderer/OsData.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "platform/GlApi.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "tests/support/GlRecordingApi.h"
#include "tests/support/GlTestWindow.h"

namespace {

using namespace Mivo;
using Clock = std::chrono::steady_clock;

constexpr int kGroups = 10;
constexpr int kClipsPerGroup = 30;
constexpr int kPageSize = 256;
constexpr int kEntrySize = 32;
constexpr int kEntriesPerRow = kPageSize / kEntrySize;
constexpr int kEntries = kEntriesPerRow * kEntriesPerRow;
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// GL with its draw calls counted instead of written out.
class DrawCountingGl : public Platform::GlRecordingApi {
public:
    void DrawArrays(Platform::GlEnumValue, int, int count) override { mVertices += count; }
    long mVertices = 0;
};

// Atlas entries declared under ids, as an atlas load leaves them.
class BenchResources : public ResourceManager {
public:
    void Declare(const std::string& id, const std::shared_ptr<Image>& image)
    {
        auto record = std::make_unique<ImageRes>();
        record->mId = id;
        record->mImage = image;
        record->mCellWidth = image->GetWidth();
        record->mCellHeight = image->GetHeight();
        image->mResource = record.get();
        mImageMap[id] = std::move(record);
    }
};

// One image draw of the direct way.
struct DirectDraw {
    Image* mImage;
    MivoTransform2D mMatrix;
    Color mColor;
};

struct TreeScene {
    std::shared_ptr<GlWinRenderer> mRenderer;
    std::shared_ptr<BenchResources> mResources;
    std::shared_ptr<Image> mPage;
    std::shared_ptr<Scene> mScene;
    std::vector<DirectDraw> mDirect;
    const char* mError = nullptr;
};

Renderer* gRenderer = nullptr;
Renderer* BenchRenderer()
{
    return gRenderer;
}

void Use(TreeScene& tree)
{
    gRenderer = tree.mRenderer.get();
    SetRendererSource(&BenchRenderer);
    SetGlobalResourceManager(tree.mResources);
}

// The page, its entries and the tree, on a started renderer.
void Build(TreeScene& tree)
{
    Use(tree);
    tree.mResources = std::make_shared<BenchResources>();
    SetGlobalResourceManager(tree.mResources);
    tree.mPage = tree.mRenderer->CreateImage();
    std::vector<uint32_t> pixels(kPageSize * kPageSize);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | uint32_t((i / kEntrySize) * 2654435761u >> 8);
    tree.mPage->SetBits(kPageSize, kPageSize, pixels.data());
    tree.mRenderer->BeginFrame();
    tree.mRenderer->EndFrame();
    for (int e = 0; e < kEntries; ++e) {
        std::shared_ptr<Image> entry = tree.mRenderer->CreateImage();
        entry->SetTexture(tree.mPage->GetTexture());
        entry->SetAtlasPlacement((e % kEntriesPerRow) * kEntrySize, (e / kEntriesPerRow) * kEntrySize, false,
                                 kEntrySize, kEntrySize);
        entry->FinishLoad("", "");
        if (!entry->IsTextureCurrent())
            tree.mError = "an atlas entry's texture is not current";
        tree.mResources->Declare("IMAGE_BENCH_" + std::to_string(e), entry);
    }

    tree.mScene = Scene::Create();
    const auto root = Clip::Create("_root", tree.mScene);
    tree.mScene->SetRoot(root);
    int n = 0;
    for (int g = 0; g < kGroups; ++g) {
        const auto group = root->AddChildWithContent(nullptr, "Group" + std::to_string(g));
        group->SetTranslation(float(60 + (g % 5) * 200), float(150 + (g / 5) * 400));
        for (int c = 0; c < kClipsPerGroup; ++c, ++n) {
            auto image = std::make_shared<TImageExRenderable>("IMAGE_BENCH_" + std::to_string((n * 7) % kEntries));
            if (n % 7 == 0)
                image->GetFader()->SetValue(0.5f);
            const auto clip = group->AddChildWithContentPtr(image, "Clip" + std::to_string(c));
            clip->SetTranslation(float((c % 6) * 30), float((c / 6) * 30));
            if (n % 5 == 0)
                clip->SetRotation(float(n * 11 % 360));
        }
    }

    // The direct way draws the same images with the world matrices and colours the tree gives them.
    n = 0;
    for (const auto& group : root->GetChildren()) {
        for (const auto& child : group->GetChildren()) {
            auto image = std::dynamic_pointer_cast<TImageExRenderable>(child->GetContent());
            const Color c(255, 255, 255, n++ % 7 == 0 ? 127 : 255);
            tree.mDirect.push_back({image->GetImage(), child->GetWorldTransform(), c});
        }
    }
}

void DrawScene(TreeScene& tree)
{
    Graphics g;
    tree.mScene->Draw(&g);
    GuiGraphics::GetInstance(&g)->Flush();
}

// The direct draws. With perImageState each image sets the state the image content sets before its draw;
// otherwise that state is set once for the frame.
void DrawDirect(TreeScene& tree, bool perImageState)
{
    Graphics g;
    g.SetSnapToPixels(true);
    g.SetWrapMode(WRAP_CLAMP);
    g.SetLinearFilter(true);
    const TRect<float> source(0.0f, 0.0f, float(kEntrySize), float(kEntrySize));
    for (const DirectDraw& d : tree.mDirect) {
        g.SetColor(d.mColor);
        if (perImageState) {
            g.SetDrawMode(0);
            g.SetColorizeImages(false);
            g.SetBlendEnabled(true);
            g.SetLinearFilter(true);
            g.SetSnapToPixels(true);
            g.SetWrapMode(WRAP_CLAMP);
        }
        g.DrawImageRegionTransformed(d.mImage, d.mMatrix, source, 0.0f, 0.0f);
    }
}

enum Way { kBare, kDirect, kScene, kWays };

void DrawWay(TreeScene& tree, int way)
{
    if (way == kScene)
        DrawScene(tree);
    else
        DrawDirect(tree, way == kDirect);
}

double Median(std::vector<double>& t)
{
    if (t.empty())
        return 0.0;
    std::nth_element(t.begin(), t.begin() + std::ptrdiff_t(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// The ways timed in rotation, so that none always follows another; median frame times and the ratios.
template <typename Frame>
void ReportRatios(benchmark::State& state, Frame&& frame)
{
    std::vector<double> times[kWays];
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < kWays; ++k) {
            const int way = (round + k) % kWays;
            times[way].push_back(frame(way));
        }
        ++round;
    }
    const double bare = Median(times[kBare]), direct = Median(times[kDirect]), scene = Median(times[kScene]);
    state.counters["bare_ms"] = bare * 1e3;
    state.counters["direct_ms"] = direct * 1e3;
    state.counters["scene_ms"] = scene * 1e3;
    state.counters["scene_x"] = direct > 0.0 ? scene / direct : 0.0;
    state.counters["bare_x"] = bare > 0.0 ? scene / bare : 0.0;
}

// ---- the frame on the recording GL ----

struct CpuTree {
    DrawCountingGl mGl;
    TreeScene mTree;
};

int gWindowStandIn = 0;

CpuTree& GetCpuTree()
{
    static CpuTree* cpu = [] {
        auto* c = new CpuTree;
        c->mTree.mRenderer = std::make_shared<GlWinRenderer>(c->mGl);
        OsWinData data(&gWindowStandIn);
        if (!c->mTree.mRenderer->Init(&data, kScreenW, kScreenH))
            c->mTree.mError = "the renderer did not start on the recording GL";
        else
            Build(c->mTree);
        return c;
    }();
    return *cpu;
}

double CpuFrame(CpuTree& cpu, int way, long* vertices = nullptr)
{
    Use(cpu.mTree);
    cpu.mTree.mRenderer->BeginFrame();
    cpu.mGl.ClearCalls();
    cpu.mGl.mVertices = 0;
    const Clock::time_point t0 = Clock::now();
    DrawWay(cpu.mTree, way);
    const Clock::time_point t1 = Clock::now();
    benchmark::ClobberMemory();
    cpu.mTree.mRenderer->EndFrame();
    if (vertices != nullptr)
        *vertices = cpu.mGl.mVertices;
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_CpuTree(benchmark::State& state)
{
    CpuTree& cpu = GetCpuTree();
    if (cpu.mTree.mError != nullptr) {
        state.SkipWithError(cpu.mTree.mError);
        return;
    }
    for (int way = 0; way < kWays; ++way) {
        long vertices = 0;
        CpuFrame(cpu, way, &vertices);
        if (vertices != kGroups * kClipsPerGroup * 6) {
            state.SkipWithError("a way drew another number of vertices");
            return;
        }
    }
    ReportRatios(state, [&](int way) { return CpuFrame(cpu, way); });
}
BENCHMARK(BM_CpuTree)->Unit(benchmark::kMillisecond)->Iterations(1500)->Repetitions(10)->ReportAggregatesOnly();

// ---- the frame on OpenGL ----

struct GpuTree {
    void* mWindow = nullptr;
    TreeScene mTree;
};

double GpuFrame(GpuTree& gpu, int way, std::vector<unsigned char>* pixels = nullptr)
{
    Platform::GlApi& gl = Platform::GetSystemGlApi();
    Use(gpu.mTree);
    gpu.mTree.mRenderer->BeginFrame();
    gl.Finish();
    const Clock::time_point t0 = Clock::now();
    DrawWay(gpu.mTree, way);
    gl.Finish();
    const Clock::time_point t1 = Clock::now();
    if (pixels != nullptr) {
        pixels->resize(size_t(kScreenW) * kScreenH * 4);
        gl.ReadPixels(0, 0, kScreenW, kScreenH, pixels->data());
    }
    gpu.mTree.mRenderer->EndFrame();
    return std::chrono::duration<double>(t1 - t0).count();
}

GpuTree& GetGpuTree()
{
    static GpuTree* gpu = [] {
        auto* g = new GpuTree;
        g->mWindow = Platform::CreateGlTestWindow(kScreenW, kScreenH);
        if (g->mWindow == nullptr) {
            g->mTree.mError = "no OpenGL display";
            return g;
        }
        g->mTree.mRenderer = std::make_shared<GlWinRenderer>();
        OsWinData data(g->mWindow);
        if (!g->mTree.mRenderer->Init(&data, kScreenW, kScreenH)) {
            g->mTree.mError = "the OpenGL renderer did not start";
            return g;
        }
        // Frames as fast as they go: a display's refresh rate is not what is measured.
        g->mTree.mRenderer->SetVSync(false);
        Build(g->mTree);
        // The ways must draw the same picture, or the ratios compare different work. The first frame only
        // warms up: a fresh texture's filtering is settled by the first draw that binds it.
        std::vector<unsigned char> pictures[kWays];
        GpuFrame(*g, kScene, nullptr);
        for (int way = 0; way < kWays; ++way)
            GpuFrame(*g, way, &pictures[way]);
        if (pictures[kBare] != pictures[kScene] || pictures[kDirect] != pictures[kScene])
            g->mTree.mError = "the ways draw different pictures";
        return g;
    }();
    return *gpu;
}

void BM_GpuTree(benchmark::State& state)
{
    GpuTree& gpu = GetGpuTree();
    if (gpu.mTree.mError != nullptr) {
        state.SkipWithError(gpu.mTree.mError);
        return;
    }
    ReportRatios(state, [&](int way) { return GpuFrame(gpu, way); });
}
BENCHMARK(BM_GpuTree)->Unit(benchmark::kMillisecond)->Iterations(150)->Repetitions(10)->ReportAggregatesOnly();

// ---- adding named siblings ----

constexpr int kFewSiblings = 5000;
constexpr int kManySiblings = 20000;

// Seconds to add count named children to a new clip as the scene loader does: each clip points to its parent
// first and joins the list when complete. The names are made beforehand.
double AddSiblings(const std::vector<std::string>& names, int count)
{
    const auto parent = Clip::CreateNamed("Parent");
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < count; ++i) {
        const auto child = Clip::CreateNamed(names[size_t(i)]);
        child->SetParent(parent);
        benchmark::DoNotOptimize(parent->AddChild(child));
    }
    const Clock::time_point t1 = Clock::now();
    if (parent->GetChildCount() != count || parent->AddChildWithContent(nullptr, names[0]))
        return -1.0;
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_NamedSiblings(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < kManySiblings; ++i)
        names.push_back("Sibling" + std::to_string(i));
    std::vector<double> few, many;
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool large = (round + k) % 2 == 1;
            const double t = AddSiblings(names, large ? kManySiblings : kFewSiblings);
            if (t < 0.0) {
                state.SkipWithError("a duplicate name was taken or a sibling refused");
                return;
            }
            (large ? many : few).push_back(t);
        }
        ++round;
    }
    const double small = Median(few), large = Median(many);
    state.counters["few_ms"] = small * 1e3;
    state.counters["many_ms"] = large * 1e3;
    state.counters["per_child_x"] =
        small > 0.0 ? (large / kManySiblings) / (small / kFewSiblings) : 0.0;
}
BENCHMARK(BM_NamedSiblings)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
