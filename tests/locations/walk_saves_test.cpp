// Saves written by an earlier build, kept in tests/data/saves/walks: each location's walkthrough left by the
// in-game menu at its start, at two later steps and at a few steps chosen for their state, the player's folder
// (settings, profile, location save) kept with where the script stood. Each is booted, continued by Play and
// played by the rest of its script to the location's end, its log read as the expected log from there. A save
// format change that breaks them breaks a returning player.
#include "locations/LeaveSweep.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

class KeptWalkTest : public LeaveSweep, public ::testing::WithParamInterface<std::string> {};

TEST_P(KeptWalkTest, ContinuedByPlayToTheLocationsEnd)
{
    sKeptWalk kept;
    ASSERT_TRUE(ReadKeptWalk(KeptWalksFolder() / GetParam(), kept)) << GetParam();
    ::testing::internal::CaptureStderr();
    ContinueKeptWalk(GetParam().substr(0, GetParam().find('.')), kept);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("not loaded"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Saves, KeptWalkTest, ::testing::ValuesIn(KeptWalkNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Run by hand on the build whose saves are to be kept: each location's script left at its start and at about a
// third and two thirds of its steps, where its own location is on top.
class KeptWalkWriter : public LeaveSweep, public ::testing::WithParamInterface<std::string> {};

TEST_P(KeptWalkWriter, DISABLED_KeepsTheSaves)
{
    sScriptRun run;
    std::string why;
    ASSERT_TRUE(ReadRun(GetParam(), run));
    ASSERT_TRUE(Mark(run, why)) << why;
    const size_t steps = run.mScript.mSteps.size();
    std::string own;
    for (const sBoundary& boundary : run.mBoundaries)
        if (own.empty() && boundary.mTop.compare(0, 9, "TLocation") == 0)
            own = boundary.mTop;
    if (GetParam() == "MemoBoard")
        own = "TMemoBoard";
    for (const size_t wanted : {run.mFirst, run.mFirst + (steps - run.mFirst) / 3,
                                run.mFirst + 2 * (steps - run.mFirst) / 3}) {
        size_t at = wanted;
        while (at < steps && run.mBoundaries[at].mTop != own)
            ++at;
        ASSERT_LT(at, steps);
        ASSERT_TRUE(KeepWalk(run, at, KeptWalksFolder() / (GetParam() + "." + std::to_string(at)), why))
            << GetParam() << " at " << at << ": " << why;
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, KeptWalkWriter, ::testing::ValuesIn(SweepLocations()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Saves kept beside the thirds, where saved fields lying next to each other in the save, of one type, hold
// different values, so that a value read into its neighbour shows: in the kept bytes when the write and the read
// drift apart, by name (kept_save_fields_test.cpp) when one field list reorders both.
struct sDistinctSave {
    const char* mLocation;
    size_t mBoundary;
};
const sDistinctSave kDistinctSaves[] = {
    // The chest's pipes solved, the inner door's trap not begun.
    {"L", 16},
    // The heads turned and the fire essence taken, the passage's gate not looked at.
    {"K", 38},
};

class KeptDistinctWalkWriter : public LeaveSweep, public ::testing::WithParamInterface<sDistinctSave> {};

// Run by hand, as the writer above, on the build whose saves are to be kept; it writes only these folders.
TEST_P(KeptDistinctWalkWriter, DISABLED_KeepsTheSave)
{
    const std::string name = std::string(GetParam().mLocation) + "." + std::to_string(GetParam().mBoundary);
    sScriptRun run;
    std::string why;
    ASSERT_TRUE(ReadRun(GetParam().mLocation, run));
    ASSERT_TRUE(Mark(run, why)) << why;
    ASSERT_TRUE(KeepWalk(run, GetParam().mBoundary, KeptWalksFolder() / name, why)) << name << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(Locations, KeptDistinctWalkWriter, ::testing::ValuesIn(kDistinctSaves),
                         [](const ::testing::TestParamInfo<sDistinctSave>& info) {
                             return std::string(info.param.mLocation) + "_" + std::to_string(info.param.mBoundary);
                         });

} // namespace
} // namespace Mivo
