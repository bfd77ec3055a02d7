// The game left at every step of every location's walkthrough, at once, 0.5 s and 2.5 s of game time after it,
// by the in-game menu, the window's close and the machine going down, and continued by Play (see LeaveSweep.h).
//
// Its own program with its own CTest entries (tests/CMakeLists.txt): LeaveSweepStarts keeps each location's start
// for the others; LeaveSweepPartTest leaves once after every step, the way and moment going round by the step's
// place, and runs with the other tests; LeaveSweepTest is the full sweep, labelled "sweep" (scripts/test.sh
// --sweep), one run per location, way and moment that leaves after every step.
#include "locations/LeaveSweep.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace Mivo {
namespace {

class LeaveSweepStarts : public LeaveSweep {};

// The whole game from a new profile, each location's start kept in the build folder for the runs after it.
TEST_F(LeaveSweepStarts, EachLocationsStartKeptFromTheWholeGame)
{
    PlayWholeGameKeepingStarts();
}

std::string Report(const std::string& what, const LeaveSweep::sTally& tally, double seconds)
{
    char line[256];
    std::snprintf(line, sizeof line, "%s: %d leaves and continues, %d downs on files already continued, %d without "
                                     "a menu to open, %d steps redone, %zu failures, %.0f s",
                  what.c_str(), tally.mLeaves, tally.mSameFiles, tally.mNoMenu, tally.mRedone,
                  tally.mFailures.size(), seconds);
    std::string text = line;
    for (const std::string& failure : tally.mFailures)
        text += "\n  " + failure;
    return text;
}

class LeaveSweepRun : public LeaveSweep {
protected:
    // The chain of leaves the choice makes, or the machine's downs at every moment where none is given.
    void Run(const std::string& name, const std::string& what, const std::function<sLeave(size_t)>& choose)
    {
        const auto started = std::chrono::steady_clock::now();
        ::testing::internal::CaptureStderr();
        sScriptRun run;
        std::string why;
        sTally tally;
        const bool marked = ReadRun(name, run) && Mark(run, why);
        if (marked && choose)
            Sweep(run, choose, tally);
        else if (marked)
            SweepDowns(run, tally);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(marked) << name << ": " << why;
        if (errors.find("not loaded") != std::string::npos)
            tally.mFailures.push_back(name + ": a failed load: " + errors);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::string report = Report(name + " " + what, tally, seconds);
        for (const std::string& miss : LookupMisses())
            mMissed.insert(miss);
        for (const std::string& miss : mMissed)
            report += "\n  (looked up and missing from the data: " + miss + ")";
        std::printf("%s\n", report.c_str());
        EXPECT_TRUE(tally.mFailures.empty()) << report;
    }
};

// ---------------------------------------------------------------- the part run with the other tests

class LeaveSweepPartTest : public LeaveSweepRun, public ::testing::WithParamInterface<std::string> {};

// Every step left once: the way goes round with the step, the moment with every third.
TEST_P(LeaveSweepPartTest, EveryStepLeftOnce)
{
    Run(GetParam(), "each step once", [](size_t b) {
        sLeave leave;
        leave.mLeave = true;
        leave.mWay = static_cast<eSweepWay>(b % 3);
        leave.mMoment = SweepMoments()[(b / 3) % 3];
        return leave;
    });
}

INSTANTIATE_TEST_SUITE_P(Locations, LeaveSweepPartTest, ::testing::ValuesIn(SweepLocations()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// ---------------------------------------------------------------- the full sweep

using SweepCase = std::tuple<std::string, eSweepWay, float>;

class LeaveSweepTest : public LeaveSweepRun, public ::testing::WithParamInterface<SweepCase> {};

// The menu's way and the window's close leave after every step in one run for each moment; the machine's downs
// take every step's moments in one run, each set of files left continued once.
TEST_P(LeaveSweepTest, LeftAfterEveryStep)
{
    const auto [name, way, moment] = GetParam();
    if (way == eSweepWay::Abrupt) {
        Run(name, "Abrupt at every moment", nullptr);
        return;
    }
    char what[64];
    std::snprintf(what, sizeof what, "%s at +%.1f s", SweepWayName(way), moment);
    Run(name, what, [way = way, moment = moment](size_t) {
        sLeave leave;
        leave.mLeave = true;
        leave.mWay = way;
        leave.mMoment = moment;
        return leave;
    });
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    const auto [name, way, moment] = info.param;
    char text[64];
    if (way == eSweepWay::Abrupt)
        std::snprintf(text, sizeof text, "%s_Abrupt", name.c_str());
    else
        std::snprintf(text, sizeof text, "%s_%s_%d", name.c_str(), SweepWayName(way), static_cast<int>(moment * 10));
    return text;
}

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepCase> cases;
    for (const std::string& name : SweepLocations()) {
        for (const eSweepWay way : {eSweepWay::Menu, eSweepWay::Close})
            for (const float moment : SweepMoments())
                cases.emplace_back(name, way, moment);
        cases.emplace_back(name, eSweepWay::Abrupt, 0.0f);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveSweepTest, ::testing::ValuesIn(SweepCases()), CaseName);

} // namespace
} // namespace Mivo
