// What a frame at rest costs the game against the floor (bench_frame_floor: a bare SDL window that clears,
// draws one full-window textured quad from a 1024x768 texture and swaps, paced to 60 Hz), run alternately on
// the same display: the game's first screen (the main menu) and a location (built and alone on top, no cutscene
// over it), with -gl, -dx9 and -dx8. Each run
// is a process of its own; after a second at rest it measures CPU milliseconds per frame and frames per second
// over a window, then the pixels the next frames ask OpenGL to fill (triangles, clears and copies, counted
// by bench/FillCountingGlApi.h in both programs; apart, the game's pixels drawn with blending on, its draws, and the
// pixels it draws under a later opaque rectangle that covers them whole). Each repetition reports both programs' figures and their
// ratios; the table at the end gives each ratio's min, median and max over the rounds (goals: cpu_x at most
// 1.3, fps_x at least 0.9, pixels_x at most 1.2).
// Run: cmake --build build --target bench_frame_cost bench_frame_floor qm-game-data &&
//      cd build/bin && xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_frame_cost
// QM_FRAME_COST_ROUNDS (default 5) and QM_FRAME_COST_SECONDS (default 4) set the rounds and the window,
// QM_FRAME_COST_LOCATION the location's class (default TLocationB). QM_FRAME_COST_FIRST_DRAW_ONLY=1 lets only the
// first draw of each game frame (its full-window background) through: the game's cost beside its content.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/OSFunctions.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bench/BenchMedian.h"
#include "bench/BenchProcess.h"
#include "bench/FillCountingGlApi.h"
#include "game/core/GamesBase.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/profile/ProfileManager.h"
#include "graphics/Renderer.h"
#include "platform/GlApi.h"

namespace {

using namespace Mivo;
using namespace Mivo::Bench;
using Clock = std::chrono::steady_clock;

constexpr auto kSettle = std::chrono::seconds(1);
constexpr int kCountedFrames = 10;

double WindowSeconds()
{
    return double(EnvInt("QM_FRAME_COST_SECONDS", 4));
}

struct Figures {
    bool mOk = false;
    double mCpuMs = 0;
    double mFps = 0;
    double mPixels = 0;
    double mBlendedPixels = 0; // the game's only: the pixels drawn with blending on
    double mDraws = 0;         // the game's only: triangle draws a frame
    double mCoveredPixels = 0; // the game's only: pixels a later unblended rectangle covers whole
};

// The game at rest as a returning player sees it (a profile made before the start, so the menu opens with no
// new-profile frame over it): once the main menu shows alone (and, for a location, once that is shown) it settles for a
// second, measures, counts the pixels of a few frames and quits.
class MeasuredGameApp : public GameApp {
public:
    MeasuredGameApp(FillCountingGlApi& gl, std::string location) : mGl(gl), mLocation(std::move(location)) {}

    void InitGame() override
    {
        GameApp::InitGame();
        mRestingSince = Clock::now();
    }

    void UpdateApp(float dt) override
    {
        const Clock::time_point now = Clock::now();
        if (mStarted == Clock::time_point())
            mStarted = now;
        GameApp::UpdateApp(dt);
        if (now - mStarted > std::chrono::seconds(120))
            Quit();
        if (mRestingSince == Clock::time_point())
            return;
        // At rest means on the main menu alone, the intro gone.
        if (!mOnMenu) {
            const std::shared_ptr<TMenuScreen> menu = std::dynamic_pointer_cast<TMenuScreen>(GetTopScreen());
            mOnMenu = menu && !menu->IsCreateFrameOpen() && !GetIntroScreen() && GetScreenCount() == 1;
            mRestingSince = now;
            return;
        }
        if (now - mRestingSince < kSettle)
            return;
        switch (mStage) {
        case kSettling:
            if (!mLocation.empty()) {
                std::shared_ptr<GamesBase> location = LocationFactory::Create(mLocation, this);
                if (!location) {
                    Quit();
                    return;
                }
                PushScreen(location, true);
                mPushed = location.get();
                mLocation.clear();
                mRestingSince = now;
                return;
            }
            // A location rests once built and alone on top (no cutscene or message over it).
            if (mPushed != nullptr && !IsAtRest(mPushed)) {
                mRestingSince = now;
                return;
            }
            mStage = kMeasuring;
            mWindowStart = now;
            mCpuStart = ProcessCpuSeconds();
            mSwapsStart = mGl.Swaps();
            return;
        case kMeasuring:
            if (std::chrono::duration<double>(now - mWindowStart).count() < WindowSeconds())
                return;
            {
                const double wall = std::chrono::duration<double>(now - mWindowStart).count();
                const long frames = mGl.Swaps() - mSwapsStart;
                mFigures.mCpuMs = frames > 0 ? (ProcessCpuSeconds() - mCpuStart) * 1000.0 / double(frames) : 0.0;
                mFigures.mFps = double(frames) / wall;
            }
            mGl.StartCounting();
            mStage = kCounting;
            return;
        case kCounting:
            if (mGl.Frames() < kCountedFrames)
                return;
            mGl.StopCounting();
            mFigures.mPixels = mGl.PixelsPerFrame();
            mFigures.mBlendedPixels = mGl.BlendedPixelsPerFrame();
            mFigures.mDraws = mGl.DrawsPerFrame();
            mFigures.mCoveredPixels = mGl.CoveredPixelsPerFrame();
            mFigures.mOk = mFigures.mFps > 0;
            Quit();
            return;
        }
    }

    Figures mFigures;

private:
    enum Stage { kSettling, kMeasuring, kCounting };
    FillCountingGlApi& mGl;
    bool IsAtRest(GamesBase* location)
    {
        auto* frame = dynamic_cast<TakeUseGamesBase*>(location);
        return GetTopScreen().get() == location && frame != nullptr && frame->GetCurrentSubGame() != nullptr &&
               !frame->GetCurrentSubGame()->mObjects.empty() && !frame->IsLoadRequested();
    }

    std::string mLocation;
    GamesBase* mPushed = nullptr;
    Stage mStage = kSettling;
    bool mOnMenu = false;
    Clock::time_point mStarted, mRestingSince, mWindowStart;
    double mCpuStart = 0;
    long mSwapsStart = 0;
};

Figures ReadFigures(const std::string& text)
{
    Figures f;
    std::istringstream in(text);
    f.mOk = bool(in >> f.mCpuMs >> f.mFps >> f.mPixels);
    if (f.mOk && !(in >> f.mBlendedPixels >> f.mDraws >> f.mCoveredPixels))
        f.mBlendedPixels = f.mDraws = f.mCoveredPixels = 0;
    return f;
}

Figures RunFloor()
{
    const std::string floor = (BinFolder() / "bench_frame_floor").string();
    const std::string seconds = std::to_string(int(WindowSeconds()));
    return ReadFigures(RunChild([&](int out) {
        dup2(out, STDOUT_FILENO);
        execl(floor.c_str(), floor.c_str(), seconds.c_str(), static_cast<char*>(nullptr));
        _exit(3);
    }));
}

Figures RunGame(const std::string& switches, const std::string& location)
{
    const Scratch scratch("qm-frame-cost-");
    const std::string text = RunChild([&](int out) {
        scratch.WriteWindowedSettings(true);
        FillCountingGlApi gl(Platform::GetSystemGlApi());
        gl.KeepFirstDrawOnly(EnvInt("QM_FRAME_COST_FIRST_DRAW_ONLY", 0) != 0);
        Platform::SetGameGlApi(&gl);
        const std::shared_ptr<MeasuredGameApp> app = RunGameApp<MeasuredGameApp>(
            switches, [&] { return std::make_shared<MeasuredGameApp>(gl, location); });
        if (app != nullptr && app->mFigures.mOk) {
            const Figures& f = app->mFigures;
            const std::string figures = std::to_string(f.mCpuMs) + " " + std::to_string(f.mFps) + " " +
                                        std::to_string(f.mPixels) + " " + std::to_string(f.mBlendedPixels) + " " +
                                        std::to_string(f.mDraws) + " " + std::to_string(f.mCoveredPixels);
            if (write(out, figures.data(), figures.size()) < 0)
                _exit(2);
        }
    });
    return ReadFigures(text);
}

struct Ratios {
    std::vector<double> mCpu, mFps, mPixels;
};
std::map<std::string, Ratios> gRatios;

void FrameCost(benchmark::State& state, const char* switches, const char* location)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        const Figures floor = RunFloor();
        const Figures game = RunGame(switches, location);
        if (!floor.mOk || !game.mOk) {
            state.SkipWithError(!floor.mOk ? "the floor did not run" : "the game did not come to rest");
            return;
        }
        state.SetIterationTime(WindowSeconds());
        state.counters["floor_cpu_ms"] = floor.mCpuMs;
        state.counters["floor_fps"] = floor.mFps;
        state.counters["floor_pixels"] = floor.mPixels;
        state.counters["game_cpu_ms"] = game.mCpuMs;
        state.counters["game_fps"] = game.mFps;
        state.counters["game_pixels"] = game.mPixels;
        state.counters["game_blended_pixels"] = game.mBlendedPixels;
        state.counters["game_draws"] = game.mDraws;
        state.counters["game_covered_pixels"] = game.mCoveredPixels;
        state.counters["cpu_x"] = game.mCpuMs / floor.mCpuMs;
        state.counters["fps_x"] = game.mFps / floor.mFps;
        state.counters["pixels_x"] = game.mPixels / floor.mPixels;
        Ratios& r = gRatios[std::string(switches) + (*location != 0 ? " location" : " menu")];
        r.mCpu.push_back(game.mCpuMs / floor.mCpuMs);
        r.mFps.push_back(game.mFps / floor.mFps);
        r.mPixels.push_back(game.mPixels / floor.mPixels);
    }
}

void Register()
{
    const int rounds = EnvInt("QM_FRAME_COST_ROUNDS", 5);
    const char* const switches[] = {"-gl", "-dx9", "-dx8"};
    // The entrance opens no cutscene on arrival, so it comes to rest on its own.
    const char* location = std::getenv("QM_FRAME_COST_LOCATION");
    const std::pair<const char*, const char*> scenes[] = {{"menu", ""},
                                                          {"location", location != nullptr ? location : "TLocationB"}};
    for (const auto& scene : scenes)
        for (const char* s : switches)
            benchmark::RegisterBenchmark((std::string("FrameCost/") + scene.first + "/" + (s + 1)).c_str(),
                                         FrameCost, s, scene.second)
                ->Iterations(1)
                ->Repetitions(rounds)
                ->ReportAggregatesOnly(false)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
}

void PrintTable()
{
    std::printf("\n%-16s %-28s %-28s %-28s\n", "game / floor", "cpu_x min median max", "fps_x min median max",
                "pixels_x min median max");
    for (auto& [name, r] : gRatios) {
        const auto cell = [](std::vector<double>& v) {
            char text[64];
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            const double low = *lo, high = *hi;
            std::snprintf(text, sizeof text, "%.2f %.2f %.2f", low, Median(v), high);
            return std::string(text);
        };
        std::printf("%-16s %-28s %-28s %-28s\n", name.c_str(), cell(r.mCpu).c_str(), cell(r.mFps).c_str(),
                    cell(r.mPixels).c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
