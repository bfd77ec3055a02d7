// Cost of a location save and its load on a state of the test location's kind (two sub-scenes of objects and
// items, an inventory, hint steps sharing a condition, timers, pending named calls): the location-save path
// ("file": the body built in memory, framed by its header and hash, written through a temporary file renamed
// over the old save, then read, checked and loaded into the live scene with its surrogates re-pointed) against
// the same state written to and read from a memory archive ("memory"). Each repetition reports both medians
// and file_x, their ratio.
// Run: cmake --build build --target bench_location_save && build/bin/bench_location_save
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "bench/BenchMedian.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Scene.h"
#include "tests/support/TTestLocation.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>

namespace {

using namespace Mivo;
using Clock = std::chrono::steady_clock;

constexpr int kObjectsPerSubGame = 24;
constexpr int kItemsPerSubGame = 8;
constexpr int kSteps = 40;
constexpr int kPendingCalls = 10;

// The test location filled by code, since no scene file is read here.
class BenchLocation : public TTestLocation {
public:
    void Populate()
    {
        using std::placeholders::_1;
        int step = 0;
        const SharedCnd shared = RequiredHint::Create(1);
        for (sSubGame* s : {&Room(), &Hall()}) {
            s->mScene->SetOwner(this);
            for (int i = 0; i < kObjectsPerSubGame; ++i) {
                const std::string name = "Object" + std::to_string(step) + "_" + std::to_string(i);
                auto object = std::make_shared<ActiveObject>(name.c_str(), "_root", s->mScene);
                object->SetSelf(object);
                object->SetClickHandler(nsFunctionInfo::Bind(&TTestLocation::mBellClick, this, _1));
                s->mObjects.push_back(object);
            }
            for (int i = 0; i < kItemsPerSubGame; ++i) {
                const std::string name = "Item" + std::to_string(step) + "_" + std::to_string(i);
                std::shared_ptr<Item> item = Item::Create(name.c_str(), "_root", s->mScene, "", "", "", "", "");
                s->mObjects.push_back(item);
                if (i % 2 == 0)
                    mInventory->StoreItem(item);
            }
            for (int i = 0; i < kSteps / 2; ++i, ++step)
                AddPickHint(step, s, "Item" + std::to_string(i), 1, shared);
        }
        SetCurrentSubGame(&Hall());
        for (int i = 0; i < kPendingCalls; ++i) {
            StartTimer("Timer" + std::to_string(i));
            AddDelayedHandler("_root.Object0_" + std::to_string(i), 100.0f, false);
        }
        mStarted = true;
    }

    std::string SaveToMemory()
    {
        std::ostringstream out(std::ios::binary);
        {
            boost::archive::binary_oarchive ar(out);
            RegisterSavedClass(ar);
            SaveOwnState(ar);
        }
        return out.str();
    }
    void LoadFromMemory(const std::string& bytes)
    {
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in);
        RegisterSavedClass(ar);
        LoadOwnState(ar);
    }

protected:
    void RegisterSavedClass(boost::archive::binary_oarchive& ar) override { ar.register_type<BenchLocation>(); }
    void RegisterSavedClass(boost::archive::binary_iarchive& ar) override { ar.register_type<BenchLocation>(); }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TTestLocation>(*this);
    }
};

struct World {
    std::string mFolder;
    std::shared_ptr<BenchLocation> mLocation = std::make_shared<BenchLocation>();

    World()
    {
        char folder[] = "/tmp/bench_location_save.XXXXXX";
        if (mkdtemp(folder) != nullptr)
            mFolder = folder;
        SetAppDataFolder(UTF8ToWString(mFolder + "/"));
        auto profile = std::make_shared<PlayerProfile>();
        profile->SetId("Profile_01");
        profile->SetName(L"Bench");
        SetCurrentProfile(profile);
        mLocation->Populate();
    }
};

double Time(const std::function<void()>& work)
{
    const Clock::time_point t0 = Clock::now();
    work();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_LocationSave(benchmark::State& state)
{
    static World* world = new World;
    BenchLocation& location = *world->mLocation;
    std::vector<double> file, memory;
    long round = 0;
    for (auto _ : state) {
        const auto viaFile = [&] {
            location.SaveLocationState();
            location.LoadLocationState();
        };
        const auto viaMemory = [&] { location.LoadFromMemory(location.SaveToMemory()); };
        // Alternating, so that neither always runs with the other's data in the cache.
        if (round++ % 2 == 0) {
            file.push_back(Time(viaFile));
            memory.push_back(Time(viaMemory));
        } else {
            memory.push_back(Time(viaMemory));
            file.push_back(Time(viaFile));
        }
    }
    if (location.GetHints().size() != static_cast<size_t>(kSteps) ||
        location.GetCurrentSubGame() != &location.Hall())
        state.SkipWithError("the state did not come back whole");
    const double f = Median(file), m = Median(memory);
    state.counters["file_us"] = f * 1e6;
    state.counters["memory_us"] = m * 1e6;
    state.counters["file_x"] = m > 0.0 ? f / m : 0.0;
    state.counters["bytes"] = static_cast<double>(location.SaveToMemory().size());
}
BENCHMARK(BM_LocationSave)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
