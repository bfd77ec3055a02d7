// Trophies: the rules of the counting bases and of the thirteen classes, run as scripts of statistics
// events through a collector, and what achieving one does (points, popup, newest trophy).
#include "game/frontend/TrophyRules.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ExportKeys.h"
#include "support/ProfileFolder.h"
#include "support/StatsScenes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <map>
#include <sstream>

namespace Mivo {
namespace {

// A script step: "scene:Class" starts a scene (ending the previous one of that class), "end:Class" ends it,
// "time:S" adds seconds, "finish:ok" / "finish:fail" report the running location finished, "ho:S" /
// "hoquit:S" a hidden-object search done or abandoned after S seconds, "obs=N" / "traces=N" the scene's
// totals, and the other words the reports of their name.
class TrophyScript {
public:
    // The parameter is moved from here, so the body must register the member.
    explicit TrophyScript(std::shared_ptr<TrophyBase> trophy) : mTrophy(std::move(trophy)) {
        mStats.AddListener(mTrophy);
    }
    // The collector was given raw scene pointers, and mScenes is destroyed before mStats because
    // it is declared later. Ending the scenes first tells the collector to let go of them while
    // they still exist.
    ~TrophyScript() {
        for (auto& scene : mScenes)
            mStats.EndLevel(scene.second.get());
    }

    // Splits the script at white space, so line breaks and extra blanks between steps make no
    // difference. A failed assertion inside Step leaves only that step, and the next word still
    // runs.
    void Run(const std::string& script) {
        std::istringstream words(script);
        std::string word;
        while (words >> word)
            Step(word);
    }

    // "free", "achieved" or "failed", then the count of the counting base.
    std::string State() const {
        // Finished is looked at before failed, so a trophy with both flags set would read as
        // achieved.
        std::string state = mTrophy->bFinished ? "achieved" : mTrophy->bFailed ? "failed" : "free";
        // The three counting bases each have their own iTotal, so the trophy is tried against one
        // after another. A trophy built on none of them gives the bare word without a number.
        if (auto* p = dynamic_cast<ProgressTrophy*>(mTrophy.get()))
            return state + " " + std::to_string(p->iTotal);
        if (auto* s = dynamic_cast<TimeSumTrophy*>(mTrophy.get()))
            return state + " " + std::to_string(s->iTotal);
        if (auto* e = dynamic_cast<TimeEachTrophy*>(mTrophy.get()))
            return state + " " + std::to_string(e->iTotal);
        return state;
    }

private:
    // Runs one word of a script against the collector. A step that names a scene, such as "end:",
    // expects an earlier "scene:" step for that class, since the map lookup with [] would
    // otherwise make an empty entry.
    void Step(const std::string& word) {
        // Cuts at the first colon or equals sign: "time:50" gives "time" and "50", "obs=4" gives
        // "obs" and "4". A plain word such as "won" has neither, so it is the whole verb with an
        // empty argument.
        const size_t colon = word.find_first_of(":=");
        const std::string verb = word.substr(0, colon);
        const std::string arg = colon == std::string::npos ? std::string() : word.substr(colon + 1);
        if (verb == "scene") {
            // The old scene of this class is ended before the next line replaces it, because the
            // map holds the reference that keeps it alive. Scenes of other classes are not ended,
            // so "scene:TLocationB" leaves TLocationA open.
            if (mScenes.count(arg))
                mStats.EndLevel(mScenes[arg].get());
            mScenes[arg] = std::make_shared<StandInScene>(arg);
            mStats.BeginLevel(mScenes[arg].get());
            // Later "finish" steps report for this scene. It is the one started last, and an "end"
            // step does not change it.
            mRunning = arg;
        } else if (verb == "end") {
            mStats.EndLevel(mScenes[arg].get());
        } else if (verb == "time") {
            mStats.AddTime(std::stof(arg));
        } else if (verb == "finish") {
            // Only the exact word "ok" reports success; "fail" or any other argument reports a
            // failed finish.
            mStats.ReportLocationFinished(mScenes[mRunning].get(), arg == "ok");
        } else if (verb == "ho" || verb == "hoquit") {
            mStats.ReportHiddenObjectsDone(verb == "ho", std::stof(arg));
        } else if (verb == "obs") {
            mStats.SetObservationCount(std::stoi(arg));
        } else if (verb == "traces") {
            mStats.SetTraceCount(std::stoi(arg));
        } else {
            // Built once and shared by all scripts, so the entries take the collector as a
            // parameter instead of capturing the one of the first script.
            static const std::map<std::string, std::function<void(GameStatsCollector&)>> reports = {
                {"observation", [](GameStatsCollector& s) { s.ReportObservation(); }},
                {"trace", [](GameStatsCollector& s) { s.ReportTrace(); }},
                {"left", [](GameStatsCollector& s) { s.ReportLevelLeft(); }},
                {"move", [](GameStatsCollector& s) { s.ReportMove(true); }},
                {"wrongmove", [](GameStatsCollector& s) { s.ReportMove(false); }},
                {"item", [](GameStatsCollector& s) { s.ReportItemAction(true); }},
                {"wrongitem", [](GameStatsCollector& s) { s.ReportItemAction(false); }},
                {"stage", [](GameStatsCollector& s) { s.ReportStageStarted(); }},
                {"won", [](GameStatsCollector& s) { s.ReportStageEnd(true); }},
                {"lost", [](GameStatsCollector& s) { s.ReportStageEnd(false); }},
                {"solved", [](GameStatsCollector& s) { s.ReportMinigameEnd(true); }},
                {"skipped", [](GameStatsCollector& s) { s.ReportMinigameEnd(false); }},
            };
            auto found = reports.find(verb);
            // A misspelt step must stop here, as the line after it would use the end iterator.
            // This form of assertion returns from the function, which is why Step returns void.
            ASSERT_NE(found, reports.end()) << "unknown step " << word;
            found->second(mStats);
        }
    }

    std::shared_ptr<TrophyBase> mTrophy;
    GameStatsCollector mStats;
    // Keyed by class name, so there is at most one scene of a class at a time.
    std::map<std::string, std::shared_ptr<StandInScene>> mScenes;
    std::string mRunning;
};

// One row of the rule table. The trophy is made by a function so that the row holds a recipe and
// the trophy starts fresh when the row runs; mState is compared with the text that State() gives.
struct RuleCase {
    const char* mName;
    std::function<std::shared_ptr<TrophyBase>()> mMake;
    std::string mScript;
    const char* mState;
};

// Repeat("stage won", 2) gives "stage won stage won " with a blank at the end, which the script
// reader skips.
std::string Repeat(const std::string& words, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += words + " ";
    return out;
}

TEST(TrophyRulesTest, ScriptsOfEventsEndInTheirStates) {
    // Two finishes with a summed time under 120 s. In the "speed" row the failed 50 s is left out
    // and 60 + 59 = 119 achieves it; with the 50 s it would be 169. In the next row 70 + 50 is
    // exactly 120, which is not under the limit.
    auto runner = [] { return std::make_shared<SpeedTrophy>("TROPHIES_RUNNER", 10, 120.0f, 2); };
    // One solved run is needed out of three. Two skips leave one run, which is still enough, so
    // the trophy stays free; the third leaves none and fails it, and the solve after that no
    // longer counts.
    auto tube = [] { return std::make_shared<EMUTTrophy>(10, "TRotateGame", "TROPHIES_TUBE", FLT_MAX, 1, 3); };
    // The rows pair a script that just passes a rule with one that just breaks it. For the wheels,
    // 100 + 250 = 350 goes over 300 and fails with the count back at 0. For the riddle, a stage of
    // exactly 80 s misses the limit of 80, while 79 s makes it.
    const RuleCase cases[] = {
        // Observations count until a location is finished with some left unrevealed.
        {"arch", [] { return std::make_shared<ArchTrophy>(10, "TROPHIES_ARCH1", 3); },
         "scene:TLocationA obs=4 observation observation finish:ok", "free 0"},
        {"arch all found", [] { return std::make_shared<ArchTrophy>(10, "TROPHIES_ARCH1", 3); },
         "scene:TLocationA obs=2 observation observation finish:ok scene:TLocationB observation", "achieved 3"},
        {"maya in a row", [] { return std::make_shared<MayaTrophy>(10, "TROPHIES_MAYA1", 2); },
         "scene:TLocationA item wrongitem item", "free 1"},
        {"maya", [] { return std::make_shared<MayaTrophy>(10, "TROPHIES_MAYA1", 2); },
         "scene:TLocationA item wrongitem item item", "achieved 2"},
        {"traces left behind", [] { return std::make_shared<TracesTrophy>(10, 4); },
         "scene:TLocationA traces=2 trace finish:ok", "failed 1"},
        {"sliders", [] { return std::make_shared<SlidersTrophy>(10, 2); },
         "scene:SlidersMinigame solved scene:SlidersMinigame solved", "achieved 2"},
        {"sliders ignores other names", [] { return std::make_shared<SlidersTrophy>(10, 1); },
         "scene:SlidersMinigameX solved left skipped scene:slidersminigame solved", "free 0"},
        {"sliders left", [] { return std::make_shared<SlidersTrophy>(10, 2); },
         "scene:SlidersMinigame solved left", "failed 1"},
        // Nine stage completions with nothing counted leave 7 to come, fewer than the 8 needed.
        {"fish 8/16 after 9", [] { return std::make_shared<FishTrophy>(10, 8, 16); },
         "scene:TwoMatchingMinigame " + Repeat("stage wrongmove won", 9), "failed 0"},
        {"fish 8/16 after 8", [] { return std::make_shared<FishTrophy>(10, 8, 16); },
         "scene:TwoMatchingMinigame " + Repeat("stage wrongmove won", 8), "free 0"},
        {"fish clean", [] { return std::make_shared<FishTrophy>(10, 8, 16); },
         "scene:TwoMatchingMinigame " + Repeat("stage move won", 8), "achieved 8"},
        // A wrong move zeroes the count even after the trophy is achieved.
        {"fish achieved then a mistake", [] { return std::make_shared<FishTrophy>(10, 1, 16); },
         "scene:TwoMatchingMinigame stage won scene:TLocationA wrongmove", "achieved 0"},
        {"fish in a left minigame", [] { return std::make_shared<FishTrophy>(10, 1, 16); },
         "scene:TwoMatchingMinigame left stage won", "free 0"},
        {"no mistake", [] { return std::make_shared<NoMistakeTrophy>(10, "TH1OrderGame", "TROPHIES_SOUNDS", 3); },
         "scene:TH1OrderGame move move scene:TLocationA wrongmove scene:TH1OrderGame move", "achieved 3"},
        {"no mistake wrong", [] { return std::make_shared<NoMistakeTrophy>(10, "TMemoBoard", "TROPHIES_CRYS", 3); },
         "scene:TMemoBoard move wrongmove move", "failed 1"},
        {"trap", [] { return std::make_shared<AAFATrophy>(10, 2); },
         "scene:TrapMiniGame solved scene:TrapMiniGame skipped", "failed 1"},
        // Locations in a row whose summed time stays under the limit; a failed finish counts nothing.
        {"speed", runner,
         "scene:TLocationA time:50 finish:fail scene:TMemoBoard time:60 finish:ok scene:TLocationL time:59 "
         "finish:ok",
         "achieved 2"},
        {"speed over the limit starts over", runner,
         "scene:TLocationA time:70 finish:ok scene:TLocationB time:50 finish:ok scene:TLocationC time:1 finish:ok",
         "free 0"},
        {"wheels", [] { return std::make_shared<AMUTTrophy>(10, 300.0f, 2); },
         "scene:TMinigameWheels2D time:100 solved scene:TMinigameWheels2D time:250 solved", "failed 0"},
        {"labyrinth", [] { return std::make_shared<EMUTTrophy>(10, "TLabirynth", "TROPHIES_LABIRYNTH", 120.0f, 2, 2); },
         "scene:TLabirynth time:30 solved scene:TLabirynth time:119 solved", "achieved 2"},
        {"tube achieved by one run", tube,
         "scene:TRotateGame time:100000 solved", "achieved 1"},
        {"tube two skips", tube,
         "scene:TRotateGame skipped skipped", "free 0"},
        {"tube three skips", tube,
         "scene:TRotateGame skipped skipped skipped solved", "failed 0"},
        {"riddle 12/12 fails on a failed stage", [] { return std::make_shared<ELUTTrophy>(10, 80.0f, 12, 12); },
         "scene:TRiddleGame lost", "failed 0"},
        {"riddle skipped", [] { return std::make_shared<ELUTTrophy>(10, 80.0f, 1, 12); },
         "scene:TRiddleGame skipped time:79 won", "achieved 1"},
        {"riddle stage at the limit", [] { return std::make_shared<ELUTTrophy>(10, 80.0f, 2, 12); },
         "scene:TRiddleGame time:10 won time:80 won", "failed 0"},
        {"hunter slow search starts over", [] { return std::make_shared<HoUnderTimeTrophy>(10, 60.0f); },
         "scene:TLocationA ho:75 hoquit:10", "free 0"},
        {"hunter", [] { return std::make_shared<HoUnderTimeTrophy>(10, 60.0f); }, "scene:TLocationA ho:75 ho:59",
         "achieved 1"},
        {"all hunter slow", [] { return std::make_shared<AllHoUnderTimeTrophy>(10, 60.0f, 3); },
         "scene:TLocationA ho:10 ho:75", "failed 0"},
        {"all hunter abandoned", [] { return std::make_shared<AllHoUnderTimeTrophy>(10, 60.0f, 3); },
         "scene:TLocationA ho:10 hoquit:1", "failed 0"},
    };
    for (const RuleCase& c : cases) {
        // Every row has its own trophy and collector, so no row depends on the ones before it and
        // rows can be added or moved freely.
        TrophyScript script(c.mMake());
        script.Run(c.mScript);
        // A mismatch is reported with the row's name and the loop goes on, so one run shows all
        // the rows that differ.
        EXPECT_EQ(script.State(), c.mState) << c.mName;
    }
}

// The bare class names are the keys of the profile files.
TEST(TrophyModelTest, EveryTrophyClassRegistersItsExportKey) {
    // The keys are spelt out as text, so a class renamed without keeping its old key is caught
    // here.
    for (const char* key : {"ArchTrophy", "MayaTrophy", "TracesTrophy", "SlidersTrophy", "FishTrophy", "SpeedTrophy",
                            "AMUTTrophy", "EMUTTrophy", "ELUTTrophy", "NoMistakeTrophy", "AAFATrophy",
                            "HoUnderTimeTrophy", "AllHoUnderTimeTrophy"})
        EXPECT_TRUE(IsExportKeyRegistered(key)) << key;
}

TEST(TrophyModelTest, CountingBasesJudgeRunsAtTheLimit) {
    TimeEachTrophy each(10, "T", 60.0f, 1);
    // The same 60 s at a limit of 60 is given twice, differing only in the flag: with true the run
    // neither counts nor fails the trophy, with false it fails it.
    each.AddRun(60.0f, true);
    EXPECT_FALSE(each.bFinished);
    EXPECT_FALSE(each.bFailed);
    each.AddRun(60.0f, false);
    EXPECT_TRUE(each.bFailed);
    EXPECT_EQ(each.iTotal, 0);

    TimeSumTrophy sum(10, "T", 100.0f, 3);
    sum.AddRun(40.0f, false);
    // 40 + 60 reaches the limit of 100 exactly, and that already fails the trophy. The run counted
    // before is taken back too, so the count ends at 0.
    sum.AddRun(60.0f, false);
    EXPECT_TRUE(sum.bFailed);
    EXPECT_FLOAT_EQ(sum.fTotal, 100.0f);
    EXPECT_EQ(sum.iTotal, 0);
    sum.ResetRun();
    EXPECT_FLOAT_EQ(sum.fTotal, 100.0f) << "a failed trophy keeps its sums";

    ProgressTrophy one(10, "T", 1);
    // The count is compared on each step, so with one required the first step already achieves the
    // trophy.
    one.Increment();
    EXPECT_TRUE(one.bFinished);
}

class TrophyAchievedTest : public ::testing::Test {
protected:
    TrophyAchievedTest() {
        mProfile = std::make_shared<PlayerProfile>();
        SetCurrentProfile(mProfile);
        // Starts each test with an empty queue, so the exact comparisons below see only popups of
        // the test itself.
        mNotices.mQueued.clear();
    }
    // The current profile is shared by the whole process. Without clearing it, the next test would
    // still reach this one's profile.
    ~TrophyAchievedTest() override { SetCurrentProfile(nullptr); }

    RecordingTrophyNotices mNotices;
    std::shared_ptr<PlayerProfile> mProfile;
};

TEST_F(TrophyAchievedTest, AchievingAddsThePointsOnceAndQueuesThePopup) {
    auto trophy = std::make_shared<ArchTrophy>(150, "TROPHIES_ARCH1", 1);
    // The id is what the profile keeps as its newest trophy and what the popup carries, hence the
    // 2 and the "#2" below.
    trophy->iID = 2;
    trophy->MarkAchieved();
    // Neither the second achievement nor the late failure may change anything: the points stay at
    // 150 instead of 300, and one popup is queued.
    trophy->MarkAchieved();
    trophy->MarkFailed();
    EXPECT_TRUE(trophy->bFinished);
    EXPECT_FALSE(trophy->bFailed);
    EXPECT_EQ(mProfile->GetPoints(), 150);
    EXPECT_EQ(mProfile->GetNewestTrophy(), 2);
    // Without a string table the title shows its id.
    EXPECT_EQ(mNotices.mQueued, (std::vector<std::string>{"NO TEXT:TROPHIES_ARCH1 #2"}));
    EXPECT_EQ(trophy->GetDescription(), L"NO DESC:NO DESCRIPTION");
}

TEST_F(TrophyAchievedTest, AFailedTrophyIsNeverAchieved) {
    auto trophy = std::make_shared<TimeSumTrophy>(150, "TROPHIES_WHEEL", 300.0f, 1);
    trophy->MarkFailed();
    trophy->MarkAchieved();
    // MarkFailed leaves the sum at the limit of 300. This run must be ignored, or the sum would
    // read 301.
    trophy->AddRun(1.0f, false);
    EXPECT_FALSE(trophy->bFinished);
    EXPECT_EQ(mProfile->GetPoints(), 0);
    EXPECT_TRUE(mNotices.mQueued.empty());
    EXPECT_FLOAT_EQ(trophy->fTotal, 300.0f);
}

TEST_F(TrophyAchievedTest, EventsOfTheCurrentProfileReachItsTrophies) {
    auto trophy = std::make_shared<AAFATrophy>(75, 1);
    trophy->iID = 3;
    // Adding the trophy to the profile is the only link made here, so the test also shows that
    // AddTrophy makes it listen to the profile's collector.
    mProfile->AddTrophy(trophy);
    StandInScene trap("TrapMiniGame");
    CurrentStatsCollector()->BeginLevel(&trap);
    StatsReportMinigameEnd(true);
    // The scene is a local that dies before the fixture's profile does, so it is ended while it
    // still exists.
    CurrentStatsCollector()->EndLevel(&trap);
    EXPECT_TRUE(trophy->bFinished);
    EXPECT_EQ(mProfile->GetPoints(), 75);
    EXPECT_EQ(mNotices.mQueued, (std::vector<std::string>{"NO TEXT:TROPHIES_TRAP #3"}));
}

} // namespace
} // namespace Mivo
