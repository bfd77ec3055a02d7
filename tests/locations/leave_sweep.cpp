// The game left at the end of every step of every location's walkthrough and at every leave point in it (each
// screen pushed, popped or on top, cutscene begun, text, panel, lesson, pointer, popup or cover shown, fading or
// hidden, search won: LeaveSweep::IsLeavePoint), at its frame and a few frames later, by the in-game menu, the
// window's close and the machine going down, and continued by Play (see LeaveSweep.h).
//
// Its own program with its own CTest entries (tests/CMakeLists.txt): LeaveSweepStarts keeps each location's start
// for the others; LeaveSweepStepsTest leaves once after every step, the way and a fixed moment going round, and
// runs with the other tests; LeaveSweepPartTest leaves once at every step's end and leave point, the way and
// frames going round, and LeaveSweepTest at every one in each way and frames, one entry per location, way and
// frames: both are labelled "sweep" (scripts/test.sh --sweep).
#include "locations/LeaveSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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

// The frames after a leave point at which the sweep leaves: the point's own, and a few later, where what it
// began (a fade, a popup coming up) is under way.
const std::vector<int>& SweepFrames()
{
    static const std::vector<int> frames = {0, 6};
    return frames;
}

class LeaveSweepRun : public LeaveSweep {
protected:
    // The script NAME's clean run marked, SWEEP run over it (it says what it swept, for the report), and what the
    // runs found reported: a failure for each fault or failed load.
    void Sweeping(const std::string& name, const std::string& what,
                  const std::function<std::string(sScriptRun& run, sTally& tally)>& sweep)
    {
        const auto started = std::chrono::steady_clock::now();
        ::testing::internal::CaptureStderr();
        sScriptRun run;
        std::string why;
        sTally tally;
        const bool marked = ReadRun(name, run) && Mark(run, why);
        const std::string swept = marked ? sweep(run, tally) : std::string();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(marked) << name << ": " << why;
        if (errors.find("not loaded") != std::string::npos)
            tally.mFailures.push_back(name + ": a failed load: " + errors);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::string report = Report(name + " " + what + swept, tally, seconds);
        for (const std::string& miss : LookupMisses())
            mMissed.insert(miss);
        for (const std::string& miss : mMissed)
            report += "\n  (looked up and missing from the data: " + miss + ")";
        std::printf("%s\n", report.c_str());
        EXPECT_TRUE(tally.mFailures.empty()) << report;
    }

    // PICK sets each leave's way and frames from the step and the point (-1 for the step's end). Where STAYS is
    // set, the menu's way and the window's close are left in runs of the script from its start, each leaving once
    // in or after each step: run 0 at each step's end, run r at each step's leave point r - 1
    // (LeaveSweep::IsLeavePoint), while a step has points left. Where DOWNS is set, the machine's downs are taken in
    // one run that notes the files on disk at each of their points, each set continued once.
    void Run(const std::string& name, const std::string& what, bool stays, bool downs,
             const std::function<void(sLeave& leave, size_t step, int point)>& pick)
    {
        Sweeping(name, what, [&](sScriptRun& run, sTally& tally) {
            size_t points = 0;
            size_t runs = 1;
            for (const std::vector<std::string>& step : run.mLeavePoints) {
                points += step.size();
                runs = std::max(runs, step.size() + 1);
            }
            if (downs)
                SweepDowns(run,
                           [&](size_t step, int point, int& frames) {
                               sLeave leave;
                               pick(leave, step, point);
                               frames = leave.mFrames;
                               return leave.mWay == eSweepWay::Abrupt;
                           },
                           tally);
            for (size_t r = 0; stays && r < runs && !HasFatalFailure(); ++r)
                Sweep(run,
                      [&](size_t b) {
                          sLeave leave;
                          const int point = static_cast<int>(r) - 1;
                          if (r > 0 && (b >= run.mLeavePoints.size() || run.mLeavePoints[b].size() < r))
                              return leave;
                          pick(leave, b, point);
                          leave.mLeave = leave.mWay != eSweepWay::Abrupt;
                          leave.mEvent = point;
                          return leave;
                      },
                      tally);
            return " (" + std::to_string(run.mScript.mSteps.size()) + " steps, " + std::to_string(points) +
                   " leave points in them, " + std::to_string(runs) + " runs)";
        });
    }
};

// ---------------------------------------------------------------- the sweep's own rule

class LeaveSweepRule : public LeaveSweep {};

// A solve broken off is past only on its game's win: the riddle taken down by its HUD's exit, with an input given
// since the solve began, is still to do; the riddle spelled is past.
TEST_F(LeaveSweepRule, ASolveIsPastOnlyOnItsWin)
{
    sScriptRun run;
    std::string marking;
    ASSERT_TRUE(ReadRun("F", run) && Mark(run, marking)) << marking;
    const std::vector<sScriptStep>& steps = run.mScript.mSteps;
    size_t solve = run.mFirst;
    while (solve < steps.size() && steps[solve].mVerb != "solve")
        ++solve;
    ASSERT_LT(solve, steps.size());
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win ? "spelled" : "exited");
        std::string why;
        ASSERT_TRUE(Begin(run, why)) << why;
        for (size_t i = run.mFirst; i < solve; ++i)
            ASSERT_TRUE(RunStep(steps[i], why)) << WhereIs(run.mScript, steps[i]) << ": " << why;
        const auto riddle = std::dynamic_pointer_cast<TRiddleGame>(TopScreen());
        ASSERT_TRUE(riddle) << TopScreenName();
        const int inputs = GetInputsGiven();
        const int progress = SolveProgress();
        const size_t logged = EventLog().size();
        const sSolving solving = SolvingNow(steps[solve]);
        if (win) {
            ASSERT_TRUE(RunStep(steps[solve], why)) << why;
        } else {
            ASSERT_TRUE(ClickButton(riddle->GetMenu()->GetExitMinigameButton()));
            ASSERT_TRUE(WaitUntil([&] { return TopScreen() != riddle && App().IsLoadingSettled(); }));
        }
        EXPECT_EQ(LeftBoundary(run, solve, inputs, progress, logged, solving), win ? solve + 1 : solve);
    }
}

// ---------------------------------------------------------------- the part run with the other tests

// The game seconds after a step's end at which the part leaves: at once, as a fade ends, as a timed text ends.
const std::vector<float>& PartMoments()
{
    static const std::vector<float> moments = {0.0f, 0.5f, 2.5f};
    return moments;
}

class LeaveSweepStepsTest : public LeaveSweepRun, public ::testing::WithParamInterface<std::string> {};

// Every step's end left once in one run: the way goes round with the step, the moment with every third.
TEST_P(LeaveSweepStepsTest, EveryStepLeftOnce)
{
    mCheckDrawn = false;
    Sweeping(GetParam(), "each step once", [this](sScriptRun& run, sTally& tally) {
        Sweep(run,
              [](size_t b) {
                  sLeave leave;
                  leave.mLeave = true;
                  leave.mWay = static_cast<eSweepWay>(b % 3);
                  leave.mMoment = PartMoments()[(b / 3) % PartMoments().size()];
                  return leave;
              },
              tally);
        return std::string();
    });
}

INSTANTIATE_TEST_SUITE_P(Locations, LeaveSweepStepsTest, ::testing::ValuesIn(SweepLocations()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class LeaveSweepPartTest : public LeaveSweepRun, public ::testing::WithParamInterface<std::string> {};

// Every step's end and every leave point left once: the way goes round with the point, the frames with every
// third.
TEST_P(LeaveSweepPartTest, EveryLeavePointLeftOnce)
{
    Run(GetParam(), "each leave point once", true, true, [](sLeave& leave, size_t step, int point) {
        const size_t turn = step + static_cast<size_t>(point + 1);
        leave.mWay = static_cast<eSweepWay>(turn % 3);
        leave.mFrames = SweepFrames()[(turn / 3) % SweepFrames().size()];
    });
}

INSTANTIATE_TEST_SUITE_P(Locations, LeaveSweepPartTest, ::testing::ValuesIn(SweepLocations()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// ---------------------------------------------------------------- the full sweep

using SweepCase = std::tuple<std::string, eSweepWay, int>;

class LeaveSweepTest : public LeaveSweepRun, public ::testing::WithParamInterface<SweepCase> {};

// One way and one count of frames: every step's end and every leave point left that way.
TEST_P(LeaveSweepTest, LeftAtEveryLeavePoint)
{
    const auto [name, way, frames] = GetParam();
    char what[64];
    std::snprintf(what, sizeof what, "%s at +%d frames", SweepWayName(way), frames);
    Run(name, what, way != eSweepWay::Abrupt, way == eSweepWay::Abrupt,
        [way = way, frames = frames](sLeave& leave, size_t, int) {
        leave.mWay = way;
        leave.mFrames = frames;
    });
}

std::string CaseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    const auto [name, way, frames] = info.param;
    return name + "_" + SweepWayName(way) + "_" + std::to_string(frames);
}

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepCase> cases;
    for (const std::string& name : SweepLocations())
        for (const eSweepWay way : {eSweepWay::Menu, eSweepWay::Close, eSweepWay::Abrupt})
            for (const int frames : SweepFrames())
                cases.emplace_back(name, way, frames);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveSweepTest, ::testing::ValuesIn(SweepCases()), CaseName);

} // namespace
} // namespace Mivo
