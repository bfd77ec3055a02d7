// Swap pacing on an injected clock: with vertical sync on, swaps that come back at once are held one refresh
// period apart; a swap that waited for the retrace itself gets nothing added; with it off nothing waits.
// Also the software rasterizer's thread count the game window starts with.
#include "platform/SwapPacer.h"
#include "platform/GlApi.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace Mivo::Platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// 1/60 s to the nanosecond.
constexpr nanoseconds k60Hz{16666667};

// A clock that moves only when told to: by the swap's own cost and by the pacer's sleeps.
struct FakeTime {
    nanoseconds mNow{1000000000};
    std::vector<nanoseconds> mSleeps;

    SwapPacer Pacer()
    {
        return SwapPacer([this] { return mNow; },
                         [this](nanoseconds d) {
                             mSleeps.push_back(d);
                             mNow += d;
                         });
    }
    // Swaps count times, each swap costing cost; answers the time they took.
    nanoseconds Swaps(SwapPacer& pacer, int count, nanoseconds cost)
    {
        const nanoseconds start = mNow;
        for (int i = 0; i < count; ++i)
            pacer.Swap([this, cost] { mNow += cost; });
        return mNow - start;
    }
};

struct PacingCase {
    const char* mName;
    int mInterval;
    int mReportedHz;
    nanoseconds mSwapCost;
    nanoseconds mTenSwaps; // after one swap that sets the start
};

class SwapPacerCases : public ::testing::TestWithParam<PacingCase> {};

TEST_P(SwapPacerCases, TenSwapsTakeTheirPeriods)
{
    const PacingCase& c = GetParam();
    FakeTime time;
    SwapPacer pacer = time.Pacer();
    pacer.SetInterval(c.mInterval);
    pacer.SetRefreshRate(c.mReportedHz);
    time.Swaps(pacer, 1, c.mSwapCost);
    EXPECT_EQ(time.Swaps(pacer, 10, c.mSwapCost), c.mTenSwaps);
    for (nanoseconds sleep : time.mSleeps)
        EXPECT_GT(sleep, nanoseconds(0)) << "a zero sleep still gives the processor away";
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, SwapPacerCases,
    ::testing::Values(
        // A swap that returns at once, on a display that reports no rate: 60 Hz.
        PacingCase{"VSyncOnInstantSwap", 1, 0, nanoseconds(0), 10 * k60Hz},
        PacingCase{"VSyncOnInstantSwapAt60Hz", 1, 60, nanoseconds(0), 10 * k60Hz},
        // The driver waited for the retrace: nothing is added.
        PacingCase{"VSyncOnSwapTakesAPeriod", 1, 60, k60Hz, 10 * k60Hz},
        PacingCase{"VSyncOnSwapSlowerThanAPeriod", 1, 60, milliseconds(25), 10 * milliseconds(25)},
        // Only what is left of the period is slept.
        PacingCase{"VSyncOnSwapTakesHalfAPeriod", 1, 60, milliseconds(8), 10 * k60Hz},
        PacingCase{"VSyncOffInstantSwap", 0, 60, nanoseconds(0), nanoseconds(0)},
        PacingCase{"VSyncOffSlowSwap", 0, 60, milliseconds(3), 10 * milliseconds(3)},
        PacingCase{"TwoRetracesPerSwap", 2, 60, nanoseconds(0), 20 * k60Hz},
        PacingCase{"DisplayReports144Hz", 1, 144, nanoseconds(0), 10 * nanoseconds(6944444)},
        PacingCase{"NegativeRateIsUnknown", 1, -1, nanoseconds(0), 10 * k60Hz}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.mName); });

TEST(SwapPacer, SleepsWhatIsLeftOfThePeriodAfterTheSwap)
{
    FakeTime time;
    SwapPacer pacer = time.Pacer();
    pacer.SetInterval(1);
    EXPECT_EQ(pacer.GetPeriod(), k60Hz);
    time.Swaps(pacer, 1, nanoseconds(0));
    EXPECT_TRUE(time.mSleeps.empty()) << "the first swap has nothing to be held apart from";
    // Work between the swaps counts towards the period, as the swap's own time does.
    time.mNow += milliseconds(5);
    time.Swaps(pacer, 1, milliseconds(2));
    ASSERT_EQ(time.mSleeps.size(), 1u);
    EXPECT_EQ(time.mSleeps[0], k60Hz - milliseconds(7));
}

TEST(SwapPacer, ALongFrameIsNotMadeUpByFasterOnes)
{
    FakeTime time;
    SwapPacer pacer = time.Pacer();
    pacer.SetInterval(1);
    time.Swaps(pacer, 1, nanoseconds(0));
    time.mNow += milliseconds(500); // a frame that loaded something
    EXPECT_EQ(time.Swaps(pacer, 1, nanoseconds(0)), nanoseconds(0));
    EXPECT_EQ(time.Swaps(pacer, 3, nanoseconds(0)), 3 * k60Hz);
}

TEST(SwapPacer, SwitchingVSyncTakesEffectAtTheNextSwap)
{
    FakeTime time;
    SwapPacer pacer = time.Pacer();
    pacer.SetInterval(1);
    time.Swaps(pacer, 3, nanoseconds(0));
    pacer.SetInterval(0);
    EXPECT_EQ(time.Swaps(pacer, 5, nanoseconds(0)), nanoseconds(0));
    // Back on: the first swap starts the count afresh, the next ones are held apart.
    pacer.SetInterval(1);
    EXPECT_EQ(time.Swaps(pacer, 1, nanoseconds(0)), nanoseconds(0));
    EXPECT_EQ(time.Swaps(pacer, 2, nanoseconds(0)), 2 * k60Hz);
    pacer.SetInterval(-1);
    EXPECT_EQ(pacer.GetInterval(), 0) << "a negative interval paces nothing";
}

TEST(SwapPacer, AClockThatGoesBackNeverMakesAWaitLongerThanThePeriod)
{
    FakeTime time;
    SwapPacer pacer = time.Pacer();
    pacer.SetInterval(1);
    time.Swaps(pacer, 1, nanoseconds(0));
    time.mNow -= milliseconds(200);
    time.Swaps(pacer, 1, nanoseconds(0));
    ASSERT_EQ(time.mSleeps.size(), 1u);
    EXPECT_EQ(time.mSleeps[0], k60Hz);
}

TEST(SwapPacer, ANewClockStartsTheCountAfresh)
{
    FakeTime first, second;
    SwapPacer pacer = first.Pacer();
    pacer.SetInterval(1);
    first.Swaps(pacer, 2, nanoseconds(0));
    pacer.SetClock([&second] { return second.mNow; }, [&second](nanoseconds d) { second.mNow += d; });
    EXPECT_EQ(second.Swaps(pacer, 1, nanoseconds(0)), nanoseconds(0));
    EXPECT_EQ(second.Swaps(pacer, 10, nanoseconds(0)), 10 * k60Hz);
}

// The software rasterizer's threads: two at most by default, and the user's own choice stands.
TEST(SoftwareRasterizerThreads, TwoAtMostUnlessTheUserChose)
{
    ScopedEnvironment environment;
    environment.Unset("LP_NUM_THREADS");
    const int cores = int(std::thread::hardware_concurrency());
    EXPECT_EQ(LimitSoftwareRasterizerThreads(), cores >= 2 ? 2 : 1);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), cores >= 2 ? "2" : "1");
    environment.Set("LP_NUM_THREADS", "7");
    EXPECT_EQ(LimitSoftwareRasterizerThreads(), 7);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
}

} // namespace
} // namespace Mivo::Platform
