// Reading an atlas file: 2,500 and 25,000 entries placed on records a manifest declared, each read
// into a fresh resource manager. Reported as the ratio of the two times, which is about 10 when the
// read is linear in its entry count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "graphics/NullRenderer.h"
#include "resources/ResourceManager.h"

namespace {

using namespace Mivo;

constexpr int kSmall = 2500;
constexpr int kLarge = 25000;
constexpr int kEntriesPerPage = 250;

NullRenderer gRenderer;
Renderer* BenchRenderer()
{
    return &gRenderer;
}

// The manifest and atlas file of one size, written once into a temporary folder.
struct AtlasFiles {
    std::string mManifest;
    std::string mAtlas;
};

class Folder {
public:
    Folder()
    {
        std::random_device random;
        mPath = std::filesystem::temp_directory_path() / ("qm-atlas-bench-" + std::to_string(random()));
        std::filesystem::create_directories(mPath);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = mPath / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

private:
    std::filesystem::path mPath;
};

Folder& BenchFolder()
{
    static Folder folder;
    return folder;
}

AtlasFiles MakeFiles(int entries)
{
    std::string manifest = "<ResourceManifest>\n<Resources id=\"Bench\">\n<SetDefaults path=\"images\" idprefix=\"\"/>\n";
    std::string atlas = "<AtlasSet>\n";
    for (int i = 0; i < entries; ++i) {
        const std::string name = "Entry" + std::to_string(i);
        manifest += "<Image id=\"IMAGE_" + name + "\" path=\"bench/" + name + "\"/>\n";
        if (i % kEntriesPerPage == 0)
            atlas += (i == 0 ? "" : "</Atlas>\n") + std::string("<Atlas width=\"1024\" height=\"1024\">\n");
        const int cell = i % kEntriesPerPage;
        atlas += "<Image path=\"images/bench/" + name + "\" X=\"" + std::to_string(cell % 16 * 64) + "\" Y=\"" +
                 std::to_string(cell / 16 * 64) + "\" W=\"64\" H=\"64\"><ID id=\"IMAGE_" + name + "\"/></Image>\n";
    }
    manifest += "</Resources>\n</ResourceManifest>\n";
    atlas += "</Atlas>\n</AtlasSet>\n";
    const std::string size = std::to_string(entries);
    return {BenchFolder().Write("manifest" + size + ".xml", manifest),
            BenchFolder().Write("atlas" + size + ".xml", atlas)};
}

const AtlasFiles& Files(int entries)
{
    static const AtlasFiles small = MakeFiles(kSmall);
    static const AtlasFiles large = MakeFiles(kLarge);
    return entries == kSmall ? small : large;
}

// Seconds for one atlas read into a manager that has just read the manifest; negative on failure.
double TimeOneRead(int entries)
{
    SetRendererSource(&BenchRenderer);
    const AtlasFiles& files = Files(entries);
    ResourceManager manager;
    if (!manager.LoadManifest(files.mManifest))
        return -1.0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const bool read = manager.LoadAtlasFile(files.mAtlas.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return read ? seconds : -1.0;
}

void BM_AtlasRead(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double seconds = TimeOneRead(entries);
        if (seconds < 0.0) {
            state.SkipWithError("the atlas file did not read");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_AtlasRead)->Arg(kSmall)->Arg(kLarge)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both sizes in alternation, reported as large time / small time (10 means linear).
void BM_AtlasReadRatio(benchmark::State& state)
{
    double small = 0.0;
    double large = 0.0;
    for (auto _ : state) {
        const double s = TimeOneRead(kSmall);
        const double l = TimeOneRead(kLarge);
        if (s < 0.0 || l < 0.0) {
            state.SkipWithError("the atlas file did not read");
            return;
        }
        small += s;
        large += l;
    }
    state.counters["large_over_small"] = small > 0.0 ? large / small : 0.0;
}
BENCHMARK(BM_AtlasReadRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
