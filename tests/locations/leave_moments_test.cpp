// The game left once at a chosen moment of a location's walkthrough, where a continue lost or repeated a step of
// its story, and continued by Play: the location still finishes, its log reads as the expected log from where the
// continued game stands, it is completed once, and no save or load failed (see LeaveSweep.h).
#include "locations/LeaveSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace Mivo {
namespace {

struct sMoment {
    const char* mLocation;
    const char* mStep; // the step the game is left after: a mark of the script or its first step written so
    eSweepWay mWay;
    float mMoment;     // game seconds after it
    const char* mName;
    // Or left in the steps after it, at the first leave point logged so (LeaveSweep::IsLeavePoint), that many
    // frames after it.
    const char* mEvent = nullptr;
    int mFrames = 0;
};

const sMoment kMoments[] = {
    // The crystal set into its slot: the board comes back with its launcher.
    {"MemoBoard", "use HiddenCrystal on HiddenCrystalSlot", eSweepWay::Menu, 0.0f, "MemoBoardCrystalSetMenu"},
    {"MemoBoard", "use HiddenCrystal on HiddenCrystalSlot", eSweepWay::Close, 0.0f, "MemoBoardCrystalSetClose"},
    // The board game launched: the window's close keeps the board's progress.
    {"MemoBoard", "@launched", eSweepWay::Close, 0.5f, "MemoBoardLaunchedClose"},
    // F's gate key left turning: the continue ends its turn, and the next click on the gate leads on at once.
    {"F", "@key-turned", eSweepWay::Menu, 0.0f, "FGateKeyTurningMenu"},
    // Inside the labyrinth that F's gate opened: F counts once, when the labyrinth is through.
    {"F", "@labyrinth", eSweepWay::Menu, 0.5f, "FInTheLabyrinthMenu"},
    // The window closed as the camp's search is won and closes (its trophy on its way: the player folder that
    // showed a trophy's popup saved over it is a kept walk, A.20_closed_at_trophy), and as F's critical moment
    // shows after the sixth gold piece: each continues drawn, taking clicks, to its end.
    {"A", "take Element6", eSweepWay::Close, 0.0f, "CampSearchWonClose", "won search properties\\SceneA_HO.xml", 6},
    {"F", "take Gold6", eSweepWay::Close, 0.0f, "FCriticalMomentClose", "shown moment", 0},
    {"F", "take Gold6", eSweepWay::Close, 0.0f, "FCriticalMomentFadingInClose", "shown moment", 6},
    // The window closed as the camp comes up after Play, its intro not yet begun: the intro shows on the next Play.
    {"A", "click Play", eSweepWay::Close, 0.0f, "CampBeforeItsIntroClose", "shown message", 0},
    {"D", "use Machete on Fire2", eSweepWay::Close, 0.0f, "DMacheteOnFire3Close", "shown text", 6},
    {"H", "answer-lessons", eSweepWay::Close, 0.0f, "HOrderGameWonClose", "shown trophy", 6},
};

void PrintTo(const sMoment& moment, std::ostream* out)
{
    *out << moment.mName;
}

class LeaveMomentTest : public LeaveSweep, public ::testing::WithParamInterface<sMoment> {};

TEST_P(LeaveMomentTest, ContinuedTheLocationFinishesOnce)
{
    const sMoment& moment = GetParam();
    ::testing::internal::CaptureStderr();
    sScriptRun run;
    std::string why;
    sTally tally;
    const bool marked = ReadRun(moment.mLocation, run) && Mark(run, why);
    std::ifstream file(WalkthroughFolder() + "/" + moment.mLocation + ".script");
    std::stringstream text;
    text << file.rdbuf();
    size_t boundary = 0;
    const bool found = marked && FindScriptMark(text.str(), run.mScript, moment.mStep, boundary, why);
    // The leave point: in the first of the three steps from the boundary on that logged it in the clean run.
    size_t at = boundary;
    int point = -1;
    for (size_t b = boundary; found && moment.mEvent != nullptr && point < 0 && b < run.mLeavePoints.size() &&
                              b < boundary + 3;
         ++b) {
        const std::vector<std::string>& points = run.mLeavePoints[b];
        const auto it = std::find(points.begin(), points.end(), moment.mEvent);
        if (it != points.end()) {
            at = b;
            point = static_cast<int>(it - points.begin());
        }
    }
    if (moment.mEvent != nullptr) {
        EXPECT_GE(point, 0) << "no \"" << moment.mEvent << "\" after " << moment.mStep;
    }
    if (found && boundary > 0)
        Sweep(run,
              [&](size_t b) {
                  sLeave leave;
                  leave.mLeave = b == at;
                  leave.mWay = moment.mWay;
                  leave.mMoment = moment.mMoment;
                  leave.mEvent = point;
                  leave.mFrames = moment.mFrames;
                  return leave;
              },
              tally);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(marked) << why;
    ASSERT_TRUE(found) << why;
    ASSERT_GT(boundary, 0u) << moment.mStep << " stands above the first step";
    EXPECT_EQ(tally.mLeaves, 1) << "left once (" << tally.mMissed << " leave points missed, " << tally.mNoMenu
                                << " without a menu)";
    EXPECT_EQ(errors.find("not loaded"), std::string::npos) << errors;
    for (const std::string& failure : tally.mFailures)
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Moments, LeaveMomentTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<sMoment>& info) { return info.param.mName; });

} // namespace
} // namespace Mivo
