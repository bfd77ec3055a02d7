// The generated data of the trophies: every id of the game's trophy table has its points in the points
// table, its title and description in the language archive, and "properties\Trophies.xml" loads from
// the game's archive with thresholds the builder reads.
#include "game/frontend/TrophyRules.h"
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "support/AppTestSystem.h"
#include "support/GamePaks.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

class GameTrophiesDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mPaks.IsMounted()) << mPaks.GetError();
        mApp = mSystem.MakeApp();
        mApp->LoadProperties("properties/localized/Common.xml", true);
        mApp->LoadPropertiesScene("PointsMap");
    }

    ScopedGamePaks mPaks{false};
    AppTestSystem mSystem;
    std::shared_ptr<MivoAppBase> mApp;
};

TEST_F(GameTrophiesDataTest, EveryTrophyHasPointsAndTexts) {
    for (const TrophyTableRow& row : GetTrophyTable()) {
        SCOPED_TRACE(row.mTrophyId);
        EXPECT_GT(mApp->GetPropertyInt(row.mTrophyId), 0);
        std::wstring text;
        EXPECT_TRUE(mApp->GetString(row.mTitleId, text));
        EXPECT_TRUE(mApp->GetString(row.mDescriptionId, text));
    }
    // The scoring names of the points table are still there.
    EXPECT_EQ(mApp->GetPropertyInt("CORRECT_ACTION_POINTS"), 100);
}

TEST_F(GameTrophiesDataTest, TheBuilderReadsTheGeneratedThresholds) {
    std::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->Load(kTrophiesFile)) << scene->GetErrorText();
    int required = 0;
    EXPECT_TRUE(scene->GetIntVar("TROPHIES_ARCH1", required, -1));

    auto profile = std::make_shared<PlayerProfile>();
    BuildProfileTrophies(profile);
    ASSERT_EQ(profile->GetTrophies().size(), 19u);
    for (const auto& stored : profile->GetTrophies()) {
        auto& trophy = dynamic_cast<TrophyBase&>(*stored);
        const TrophyTableRow& row = GetTrophyTable()[static_cast<size_t>(trophy.GetIndex())];
        EXPECT_EQ(trophy.iPoints, mApp->GetPropertyInt(row.mTrophyId));
        EXPECT_EQ(trophy.GetTitle().find(L"NO TEXT:"), std::wstring::npos) << row.mTitleId;
        EXPECT_EQ(trophy.GetDescription().find(L"NO DESC:"), std::wstring::npos) << row.mDescriptionId;
    }
    EXPECT_EQ(dynamic_cast<ArchTrophy&>(*profile->GetTrophies()[0]).iRequired, required);
}

} // namespace
} // namespace Mivo
