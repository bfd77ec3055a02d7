// GameStatsCollector: records per scene object, the stack of running scenes, the events each report
// sends and to whom, stage counting, and the listeners a profile save leaves.
#include "game/frontend/TrophyTable.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/Trophy.h"
#include "support/ProfileFolder.h"
#include "support/StatsScenes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Mivo {
namespace {

class StatsCollectorTest : public ::testing::Test {
protected:
    StatsCollectorTest() {
        // The order of registration matters: the expected logs have "first" before "second" for
        // the same event.
        mStats.AddListener(std::make_shared<LoggingListener>(mLog, "first"));
        mStats.AddListener(std::make_shared<LoggingListener>(mLog, "second"));
    }

    GameStatsCollector mStats;
    // The listeners append here while a test runs. googletest builds a new fixture for each test,
    // so the log starts empty and the collector has no records.
    std::vector<std::string> mLog;
};

// Without BeginLevel there is no current record, so each call has to return quietly instead of
// using a null one. The last two calls even name a scene, but one that was never begun.
TEST_F(StatsCollectorTest, ReportsWithoutARunningSceneChangeNothing) {
    StandInScene location("TLocationA");
    mStats.AddTime(1.0f);
    mStats.SetObservationCount(3);
    mStats.ReportObservation();
    mStats.ReportTrace();
    mStats.ReportLevelLeft();
    mStats.ReportMove(true);
    mStats.ReportItemAction(false);
    mStats.ReportStageStarted();
    mStats.ReportStageEnd(true);
    mStats.ReportMinigameEnd(true);
    mStats.ReportHiddenObjectsDone(true, 2.0f);
    mStats.ReportLocationFinished(&location, true);
    mStats.EndLevel(&location);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(mStats.GetCurrent(), nullptr);
}

// Reports that take a flag are sent with both values, because the flag picks the event:
// ReportMove(false) gives WrongMove and ReportMove(true) gives CorrectMove.
TEST_F(StatsCollectorTest, EachReportSendsItsEventToEveryListenerInOrder) {
    StandInScene scene("TrapMiniGame");
    mStats.BeginLevel(&scene);
    mStats.ReportObservation();
    mStats.ReportTrace();
    mStats.ReportLevelLeft();
    mStats.ReportMove(false);
    mStats.ReportMove(true);
    mStats.ReportItemAction(true);
    mStats.ReportItemAction(false);
    mStats.ReportStageStarted();
    mStats.ReportStageEnd(false);
    mStats.ReportStageEnd(true);
    mStats.ReportMinigameEnd(false);
    mStats.ReportMinigameEnd(true);
    mStats.ReportHiddenObjectsDone(true, 1.0f);
    mStats.ReportHiddenObjectsDone(false, 1.0f);
    mStats.ReportLocationFinished(&scene, true);
    std::vector<std::string> expected;
    // The names stand in the order of the calls above, starting with the event BeginLevel itself
    // sends. Sixteen events to two listeners make 32 lines; a new report call needs its name at
    // the same place here.
    for (const char* event : {"LevelStarted", "ObservationFound", "TraceFound", "LevelLeft", "WrongMove",
                              "CorrectMove", "CorrectItemAction", "WrongItemAction", "StageStarted", "StageFailed",
                              "StageCompleted", "MinigameSkipped", "MinigameCompleted", "HiddenObjectsDone",
                              "HiddenObjectsAbandoned", "LocationFinished"}) {
        expected.push_back(std::string("first:") + event + ":TrapMiniGame");
        expected.push_back(std::string("second:") + event + ":TrapMiniGame");
    }
    EXPECT_EQ(mLog, expected);
    const std::shared_ptr<sLevelInfo> record = mStats.GetCurrent();
    EXPECT_EQ(record->mObservationsFound, 1);
    EXPECT_EQ(record->mTracesFound, 1);
    EXPECT_EQ(record->mEndedRuns, 2) << "one level left, one successful finish";
    // One failed and one completed stage end were reported; only the completed one moves the stage
    // on, from 0 to 1. ReportStageStarted does not count.
    EXPECT_EQ(record->mStage, 1);
}

// Running scenes form a stack: the minigame begun over the location receives time and reports
// until it ends, then the location is current again with its earlier counters.
TEST_F(StatsCollectorTest, AMinigameOverALocationTakesTheReportsAndHandsThemBack) {
    StandInScene location("TLocationE");
    StandInScene minigame("TrapMiniGame");
    mStats.BeginLevel(&location);
    mStats.SetObservationCount(5);
    mStats.AddTime(1.0f);
    mStats.BeginLevel(&minigame);
    mStats.AddTime(2.0f);
    mStats.ReportMove(true);
    mStats.ReportObservation();
    mStats.BeginLevel(&minigame); // already running: counted once, no event
    // One EndLevel is enough although BeginLevel was called twice, since the repeated begin added
    // no second entry to the stack.
    mStats.EndLevel(&minigame);
    mStats.AddTime(4.0f);
    mStats.ReportObservation();

    const std::shared_ptr<sLevelInfo> locationRecord = mStats.FindLevelRecord(&location);
    const std::shared_ptr<sLevelInfo> minigameRecord = mStats.FindLevelRecord(&minigame);
    EXPECT_EQ(mStats.GetCurrent(), locationRecord);
    // The location gets 1 second before the minigame and 4 after it, which makes 5; the 2 seconds
    // in between belong to the minigame alone.
    EXPECT_FLOAT_EQ(locationRecord->mTotalTime, 5.0f);
    EXPECT_EQ(locationRecord->mObservationsFound, 1);
    EXPECT_EQ(locationRecord->mObservationsTotal, 5);
    EXPECT_FLOAT_EQ(minigameRecord->mTotalTime, 2.0f);
    EXPECT_EQ(minigameRecord->mObservationsFound, 1);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "first:LevelStarted:TrapMiniGame"), 1);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "first:CorrectMove:TrapMiniGame"), 1);
    EXPECT_EQ(mLog.back(), "second:ObservationFound:TLocationE");
    // Only the location still runs. The ended minigame has left this list, yet FindLevelRecord
    // still returned its record above.
    EXPECT_EQ(mStats.GetLevels().size(), 1u);
}

// Both scenes carry the same name, so a lookup by name would hand the second object the first
// one's count of 1.
TEST_F(StatsCollectorTest, RecordsBelongToSceneObjects) {
    StandInScene first("TRotateGame");
    StandInScene second("TRotateGame");
    mStats.BeginLevel(&first);
    mStats.ReportObservation();
    mStats.EndLevel(&first);
    mStats.BeginLevel(&second);
    EXPECT_EQ(mStats.GetCurrent()->mObservationsFound, 0) << "a new object gets a new record";
    mStats.EndLevel(&second);
    // Shown again, the object finds its record with the counters kept.
    mStats.BeginLevel(&first);
    EXPECT_EQ(mStats.GetCurrent()->mObservationsFound, 1);
    EXPECT_EQ(mStats.GetCurrent()->mScene, &first);
    EXPECT_EQ(mStats.GetCurrent()->mSerial, first.GetSerial());
}

TEST_F(StatsCollectorTest, SixCompletedStagesStopAtTheLastStage) {
    StandInScene minigame("TwoMatchingMinigame");
    mStats.BeginLevel(&minigame);
    for (int stage = 0; stage < 6; ++stage) {
        mStats.AddTime(static_cast<float>(stage + 1));
        // The failed end keeps the stage index, so the next 10 seconds are added to the same
        // stage's time.
        mStats.ReportStageEnd(false); // a failed stage stays
        mStats.AddTime(10.0f);
        mStats.ReportStageEnd(true);
    }
    const std::shared_ptr<sLevelInfo> record = mStats.GetCurrent();
    EXPECT_EQ(record->mStage, 4);
    EXPECT_FLOAT_EQ(record->mStageTimes[0], 11.0f);
    EXPECT_FLOAT_EQ(record->mStageTimes[3], 14.0f);
    // The index stops at 4, so the sixth round adds to the fifth's slot: 5 + 10 from the fifth and
    // 6 + 10 from the sixth. The first slot holds 1 + 10 = 11.
    EXPECT_FLOAT_EQ(record->mStageTimes[4], 15.0f + 16.0f);
    // The short times 1 to 6 add up to 21, and six times 10 gives 60.
    EXPECT_FLOAT_EQ(record->mTotalTime, 21.0f + 60.0f);
}

TEST_F(StatsCollectorTest, FinishReportsGoToTheNamedSceneAndHiddenObjectTimesAlwaysStay) {
    StandInScene location("TLocationB");
    StandInScene unknown("TLocationC");
    mStats.BeginLevel(&location);
    // A failed finish sets the flag without counting an ended run; the successful one that follows
    // clears the flag and counts one.
    mStats.ReportLocationFinished(&location, false);
    std::shared_ptr<sLevelInfo> record = mStats.GetCurrent();
    EXPECT_TRUE(record->mFailed);
    EXPECT_EQ(record->mEndedRuns, 0);
    mStats.ReportLocationFinished(&location, true);
    EXPECT_FALSE(record->mFailed);
    EXPECT_EQ(record->mEndedRuns, 1);
    const size_t events = mLog.size();
    // This scene was never begun, so its finish must reach no listener, even though another scene
    // is running.
    mStats.ReportLocationFinished(&unknown, true);
    EXPECT_EQ(mLog.size(), events);

    // The time is stored even when the search was abandoned.
    mStats.ReportHiddenObjectsDone(false, 42.5f);
    EXPECT_FLOAT_EQ(record->mHiddenObjectsTime, 42.5f);
}

TEST(StatsCollectorProfileTest, AfterASaveTheListenersAreTheProfilesTrophiesThenTheOthersKept) {
    ProfileFolder folder;
    ProfileManager manager(0);
    manager.Load();
    ASSERT_TRUE(manager.CreateProfile(L"Oak"));
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(manager.LoadProfileByName(profile, L"Oak"));
    const std::shared_ptr<GameStatsCollector> stats = profile->GetStatsCollector();
    EXPECT_EQ(stats->GetProfile(), profile.get());
    std::vector<std::string> log;
    stats->AddListener(std::make_shared<LoggingListener>(log, "stray"));
    BuildProfileTrophies(profile);
    // The 19 trophies plus the stray listener added before them.
    EXPECT_EQ(stats->GetListeners().size(), 20u);

    // Saving twice shows up a listener list that grows with each save.
    ASSERT_TRUE(manager.SaveProfile(profile));
    ASSERT_TRUE(manager.SaveProfile(profile));
    const size_t trophies = profile->GetTrophies().size();
    ASSERT_EQ(stats->GetListeners().size(), trophies + 1) << "each trophy once, the stray one kept";
    // Compares object addresses: the listeners must be the profile's own trophies, in the same
    // order, not copies.
    for (size_t i = 0; i < trophies; ++i)
        EXPECT_EQ(dynamic_cast<Trophy*>(stats->GetListeners()[i].get()), profile->GetTrophies()[i].get()) << i;
    EXPECT_NE(dynamic_cast<LoggingListener*>(stats->GetListeners()[trophies].get()), nullptr);
    EXPECT_EQ(stats->GetProfile(), profile.get());
    // The kept listener still hears the events, once.
    log.clear();
    StandInScene location("TLocationA");
    stats->BeginLevel(&location);
    stats->ReportLocationFinished(&location, true);
    stats->EndLevel(&location);
    const auto heard = [](const std::string& line) {
        return line.find("stray:") == 0 && line.find("TLocationA") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(log.begin(), log.end(), heard), 2) << "started and finished";

    // Read from the file, the listeners are the trophies read.
    std::shared_ptr<PlayerProfile> reread;
    ASSERT_TRUE(manager.LoadProfile(reread, "Profile_01"));
    // The stray listener is not part of the saved profile, so only the 19 trophies come back and
    // the last index is 18.
    ASSERT_EQ(reread->GetStatsCollector()->GetListeners().size(), 19u);
    EXPECT_EQ(dynamic_cast<Trophy*>(reread->GetStatsCollector()->GetListeners()[18].get()),
              reread->GetTrophies()[18].get());
}

} // namespace
} // namespace Mivo
