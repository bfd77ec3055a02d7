// Frame cost of the inventory's flight update: twelve full stacks and three items in flight ("busy"), measured
// against the same call on an empty inventory ("empty"). Frames of the two kinds alternate; each repetition
// reports both median frame times and busy_x, their ratio, and the heap allocations counted on busy frames, on
// which nothing lands: there must be none.
// Run: cmake --build build --target bench_inventory_layout && build/bin/bench_inventory_layout
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchMedian.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"

namespace {

std::atomic<long> gAllocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The replaced new takes its memory from malloc, so free is the matching release; GCC cannot see the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace Mivo;
using Clock = std::chrono::steady_clock;

// Stacks of this height fill the twelve cells; with the three in flight the object table holds them all.
constexpr int kStack = 20;
constexpr int kFlying = 3;
// A frame at 60 Hz moves an item 16.7 pixels; reset before it could land.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerFlight = 20;

struct Shelves {
    std::shared_ptr<Inventory> mBusy = Inventory::Create();
    std::shared_ptr<Inventory> mEmpty = Inventory::Create();
    std::vector<std::shared_ptr<Item>> mFlying;

    Shelves()
    {
        mBusy->SetPosition(MivoVector2(100.0f, 690.0f));
        for (int cell = 0; cell < Inventory::kGroupCount; ++cell) {
            for (int i = 0; i < kStack; ++i) {
                std::shared_ptr<Item> item = MakeItem("Thing" + std::to_string(cell));
                mBusy->StoreItem(item);
            }
        }
        for (int i = 0; i < kFlying; ++i) {
            std::shared_ptr<Item> item = MakeItem("Thing" + std::to_string(i));
            mFlying.push_back(item);
            mBusy->PutItem(item);
        }
        Launch();
    }
    static std::shared_ptr<Item> MakeItem(const std::string& name)
    {
        return Item::Create(name.c_str(), "_root", nullptr, "", "", "", "", "");
    }
    // Far from their cells again.
    void Launch()
    {
        for (size_t i = 0; i < mFlying.size(); ++i)
            mFlying[i]->MoveTo(900.0f - 50.0f * static_cast<float>(i), 100.0f);
    }
};

double Frame(Inventory& inventory, long& allocations)
{
    const long before = gAllocations.load();
    const Clock::time_point t0 = Clock::now();
    inventory.LayoutItems(kDt);
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    allocations += gAllocations.load() - before;
    return seconds;
}

void BM_InventoryLayout(benchmark::State& state)
{
    static Shelves* shelves = new Shelves;
    std::vector<double> busy, empty;
    long busyAllocations = 0, emptyAllocations = 0;
    long round = 0;
    for (auto _ : state) {
        if (round % kFramesPerFlight == 0)
            shelves->Launch();
        // Alternating, so that neither always runs with the other's data in the cache.
        if (round++ % 2 == 0) {
            busy.push_back(Frame(*shelves->mBusy, busyAllocations));
            empty.push_back(Frame(*shelves->mEmpty, emptyAllocations));
        } else {
            empty.push_back(Frame(*shelves->mEmpty, emptyAllocations));
            busy.push_back(Frame(*shelves->mBusy, busyAllocations));
        }
    }
    if (shelves->mBusy->GetFloating().size() != static_cast<size_t>(kFlying))
        state.SkipWithError("an item landed: the frames measured the wrong thing");
    if (busyAllocations != 0)
        state.SkipWithError("the flight allocated on frames where nothing landed");
    const double b = Median(busy), e = Median(empty);
    state.counters["busy_us"] = b * 1e6;
    state.counters["empty_us"] = e * 1e6;
    state.counters["busy_x"] = e > 0.0 ? b / e : 0.0;
    state.counters["busy_allocations"] = static_cast<double>(busyAllocations);
}
BENCHMARK(BM_InventoryLayout)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
