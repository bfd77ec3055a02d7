// Cost of the sliders hint's search: SlidersGame::Solve from the start of each of the fifteen generated levels
// ("solve"), measured against the generator's breadth-first search over the same positions ("bfs"), which
// finds a shortest solution. Each repetition reports both medians per level and solve_x, their ratio, and
// moves_x, how much longer the hint's solutions are than the shortest ones.
// Run: cmake --build build --target bench_sliders_hint && build/bin/bench_sliders_hint
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchMedian.h"
#include "game/minigames/SlidersMinigame.h"
#include "tools/qm-data/Sliders.h"

namespace {

using namespace Mivo;
using Clock = std::chrono::steady_clock;
namespace Data = DataGen::SlidersData;

std::vector<Data::sLevel> Levels()
{
    std::vector<Data::sLevel> levels;
    for (int instance = 0; instance < 5; ++instance)
        for (int stage = 1; stage <= 3; ++stage)
            levels.push_back(Data::Level(instance, stage));
    return levels;
}

std::unique_ptr<SlidersMinigame::SlidersGame> BoardOf(const Data::sLevel& level)
{
    auto board = std::make_unique<SlidersMinigame::SlidersGame>(nullptr, level.mDimension);
    board->SetExit(level.mDimension + 1, level.mExit);
    for (const Data::sBlock& b : level.mBlocks)
        board->AddBlock(b.mRow, b.mCol, b.mGoalRow, b.mGoalCol, b.mHorizontal, b.mLength, b.mKey);
    return board;
}

void BM_SlidersHint(benchmark::State& state)
{
    const std::vector<Data::sLevel> levels = Levels();
    std::vector<double> solve;
    std::vector<double> bfs;
    size_t moves = 0;
    size_t shortest = 0;
    for (auto _ : state) {
        solve.clear();
        bfs.clear();
        moves = shortest = 0;
        for (const Data::sLevel& level : levels) {
            const std::unique_ptr<SlidersMinigame::SlidersGame> board = BoardOf(level);
            std::vector<SlidersMinigame::SlidersGame::Move_> found;
            const auto t0 = Clock::now();
            board->Solve(found);
            const auto t1 = Clock::now();
            const int length = Data::ShortestSolution(level);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(found.data());
            moves += found.size();
            shortest += length > 0 ? static_cast<size_t>(length) : 0;
            solve.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            bfs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
    }
    const double solveUs = Median(solve);
    const double bfsUs = Median(bfs);
    state.counters["solve_us"] = solveUs;
    state.counters["bfs_us"] = bfsUs;
    state.counters["solve_x"] = bfsUs > 0.0 ? solveUs / bfsUs : 0.0;
    state.counters["moves_x"] = shortest > 0 ? static_cast<double>(moves) / static_cast<double>(shortest) : 0.0;
}

BENCHMARK(BM_SlidersHint)->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
