// The trophy table and its builder: nineteen trophies per profile with their texts, icons, thresholds
// (from "properties\Trophies.xml" or the defaults) and points (from the application's properties), and
// the rebuild at the end of the game.
#include "game/frontend/TrophyRules.h"
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "support/AppTestSystem.h"
#include "support/SceneFiles.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace Mivo {
namespace {

// A points table holding every trophy id but one, and the application that reads it.
class TrophyTableTest : public SceneFilesTest {
protected:
    // Writes the points file before loading it. Each row gets 100 plus its index, so row 7 gives
    // 107 and a trophy that took another row's points shows up. The last row, index 18, is left
    // out to test a missing id.
    TrophyTableTest() {
        std::string points = "<scene><variables>";
        for (const TrophyTableRow& row : GetTrophyTable())
            if (std::string(row.mTrophyId) != "SPRINTER_TROPHY")
                points += "<var name=\"" + std::string(row.mTrophyId) + "\" value=\"" +
                          std::to_string(100 + row.mIndex) + "\"/>";
        points += "</variables><root/></scene>";
        Write("properties/PointsMap.xml", points);
        mApp = mSystem.MakeApp();
        mApp->LoadPropertiesScene("PointsMap");
        mProfile = std::make_shared<PlayerProfile>();
    }

    // The position is the place in the profile's list, which equals the trophy's index after a
    // first build but not after a rebuild. A position past the end throws from at().
    template <class T>
    T& TrophyAt(size_t position) {
        T* trophy = dynamic_cast<T*>(mProfile->GetTrophies().at(position).get());
        EXPECT_NE(trophy, nullptr) << position;
        return *trophy;
    }
    // Gives the trophies' own indices in list order, which is how the rebuild test sees what
    // moved. The cast is to a reference, so an entry that is no TrophyBase throws instead of
    // giving null.
    std::vector<int> Indices() {
        std::vector<int> indices;
        for (const auto& trophy : mProfile->GetTrophies())
            indices.push_back(dynamic_cast<TrophyBase&>(*trophy).GetIndex());
        return indices;
    }

    AppTestSystem mSystem;
    std::shared_ptr<MivoAppBase> mApp;
    std::shared_ptr<PlayerProfile> mProfile;
};

TEST_F(TrophyTableTest, WithoutTheFileEveryTrophyHasItsDefaults) {
    BuildProfileTrophies(mProfile);
    // Building twice must give the same result as building once: still nineteen trophies, and
    // nineteen listeners on the collector, so that no event is counted twice.
    BuildProfileTrophies(mProfile);
    ASSERT_EQ(mProfile->GetTrophies().size(), 19u);
    EXPECT_EQ(mProfile->GetStatsCollector()->GetListeners().size(), 19u);
    for (size_t i = 0; i < 19; ++i) {
        const TrophyTableRow& row = GetTrophyTable()[i];
        TrophyBase& trophy = TrophyAt<TrophyBase>(i);
        EXPECT_EQ(trophy.GetIndex(), static_cast<int>(i));
        EXPECT_EQ(trophy.sName, row.mTitleId);
        EXPECT_EQ(trophy.sDesc, row.mDescriptionId);
        EXPECT_EQ(trophy.sIcoName, row.mIconId);
        EXPECT_TRUE(trophy.IsFree());
        // A trophy id missing from the points table gives -66 points.
        EXPECT_EQ(trophy.iPoints, i == 18 ? -66 : 100 + static_cast<int>(i)) << row.mTrophyId;
    }
    EXPECT_EQ(TrophyAt<ArchTrophy>(2).iRequired, 30);
    EXPECT_EQ(TrophyAt<AAFATrophy>(3).sMinigame, "TrapMiniGame");
    EXPECT_EQ(TrophyAt<EMUTTrophy>(5).sMinigame, "TLabirynth");
    // FLT_MAX stands for no time limit: a solved run of any ordinary length is under it.
    EXPECT_EQ(TrophyAt<EMUTTrophy>(6).fRequired, FLT_MAX);
    EXPECT_EQ(TrophyAt<EMUTTrophy>(6).m_occurs, 3);
    EXPECT_EQ(TrophyAt<ELUTTrophy>(7).iRequired, 12);
    EXPECT_EQ(TrophyAt<NoMistakeTrophy>(9).sMinigame, "TMemoBoard");
    EXPECT_EQ(TrophyAt<FishTrophy>(10).m_occurs, 16);
    EXPECT_FLOAT_EQ(TrophyAt<AMUTTrophy>(11).fRequired, 300.0f);
    EXPECT_EQ(TrophyAt<HoUnderTimeTrophy>(12).iRequired, 1);
    EXPECT_FLOAT_EQ(TrophyAt<HoUnderTimeTrophy>(12).fRequired, 60.0f);
    EXPECT_EQ(TrophyAt<TracesTrophy>(16).sName, "TROPHIES_EAGLE");
    EXPECT_EQ(TrophyAt<SpeedTrophy>(18).iRequired, 5);
}

TEST_F(TrophyTableTest, TheFileSetsThresholdsOfTrophiesBuiltAfterIt) {
    Write("properties/Trophies.xml", "<scene><variables>"
                                     "<var name=\"TROPHIES_ARCH1\" value=\"5\"/>"
                                     "<var name=\"TROPHIES_TUBE_TIME\" value=\"90.5\"/>"
                                     "<var name=\"TROPHIES_FISH_OCCURS\" value=\"20\"/>"
                                     "</variables><root/></scene>");
    BuildProfileTrophies(mProfile);
    EXPECT_EQ(TrophyAt<ArchTrophy>(0).iRequired, 5);
    EXPECT_FLOAT_EQ(TrophyAt<EMUTTrophy>(6).fRequired, 90.5f);
    // The file names the time of this trophy but not its count, so the count stays at the default.
    // The fish trophy below likewise takes 20 occurrences from the file and keeps its 8 required.
    EXPECT_EQ(TrophyAt<EMUTTrophy>(6).iRequired, 1);
    EXPECT_EQ(TrophyAt<FishTrophy>(10).m_occurs, 20);
    EXPECT_EQ(TrophyAt<FishTrophy>(10).iRequired, 8);

    // Trophies already in the profile keep the thresholds they were built with.
    Write("properties/Trophies.xml", "<scene><variables><var name=\"TROPHIES_ARCH1\" value=\"9\"/>"
                                     "</variables><root/></scene>");
    // The file now says 9, but the profile already holds its trophies, so the value of 5 from the
    // first build must stay.
    BuildProfileTrophies(mProfile);
    EXPECT_EQ(TrophyAt<ArchTrophy>(0).iRequired, 5);
}

TEST_F(TrophyTableTest, TheRebuildKeepsAchievedTrophiesFirstAndRenewsTheRest) {
    BuildProfileTrophies(mProfile);
    TrophyAt<TrophyBase>(3).bFinished = true;
    TrophyAt<TrophyBase>(10).bFinished = true;
    // A failed trophy is renewed like an untouched one: index 5 comes back free, in its place
    // among the rest.
    TrophyAt<TrophyBase>(5).bFailed = true;
    TrophyAt<ArchTrophy>(0).iTotal = 4;
    RebuildProfileTrophies(mProfile);
    // The achieved 3 and 10 lead in their old order, then the other seventeen follow by index.
    EXPECT_EQ(Indices(), (std::vector<int>{3, 10, 0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18}));
    // Positions 0 and 1 hold the achieved trophies, so the check for free ones starts at 2.
    for (size_t i = 2; i < 19; ++i)
        EXPECT_TRUE(TrophyAt<TrophyBase>(i).IsFree()) << i;
    EXPECT_TRUE(TrophyAt<TrophyBase>(0).bFinished);
    // Index 0 has moved to position 2 behind the two achieved trophies, and its count of 4 is gone
    // because it was built anew.
    EXPECT_EQ(TrophyAt<ArchTrophy>(2).iTotal, 0);
}

} // namespace
} // namespace Mivo
