// "How to play" in a game saved by an earlier build, whose rooms had no start text then: continued by Play, the
// room the player stands in answers the HUD's question button with today's text, and shows nothing by itself.
#include "locations/LeaveSweep.h"

#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationBTexts.h"
#include "game/locations/LocationFTexts.h"
#include "game/locations/LocationGTexts.h"
#include "game/locations/LocationHTexts.h"
#include "game/locations/LocationITexts.h"
#include "game/locations/LocationJTexts.h"
#include "game/locations/LocationKTexts.h"
#include "game/locations/LocationLTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace Mivo {
namespace {

struct sKeptRoom {
    // A walk kept in tests/data/saves/walks, left in the location's first room.
    const char* mWalk;
    const char* mStartText;
};

void PrintTo(const sKeptRoom& row, std::ostream* out)
{
    *out << row.mWalk;
}

const sKeptRoom kKeptRooms[] = {
    {"B.0", BTexts::kStart.mId},   {"F.0", FTexts::kStart.mId},   {"G.0", GTexts::kG1Start.mId},
    {"H.0", HTexts::kH1Start.mId}, {"I.0", ITexts::kI1Start.mId}, {"J.0", JTexts::kStart.mId},
    {"K.0", KTexts::kK1Start.mId}, {"L.0", LTexts::kStart.mId},
};

class HowToPlayContinuedTest : public LeaveSweep, public ::testing::WithParamInterface<sKeptRoom> {};

TEST_P(HowToPlayContinuedTest, TheRoomOfAnEarlierBuildsSaveAnswersWithTodaysText)
{
    const auto place = OpenKeptWalk<TakeUseGamesBase>(GetParam().mWalk);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(place, nullptr) << TopScreenName();
    ASSERT_EQ(place->GetCurrentSubGameIndex(), 0);
    ASSERT_NE(place->GetMenu(), nullptr);
    RunFor(1.5f);
    const std::shared_ptr<Hint> panel = place->GetPanelHint();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsActive() && panel->GetText() == GetParam().mStartText) << "the text came up by itself";

    ASSERT_TRUE(ClickButton(place->GetMenu()->GetQuestionButton()));
    RunFor(0.5f);
    ASSERT_TRUE(panel->IsShowing()) << "nothing answers \"How to play\"";
    EXPECT_EQ(panel->GetText(), GetParam().mStartText);
}

INSTANTIATE_TEST_SUITE_P(Saves, HowToPlayContinuedTest, ::testing::ValuesIn(kKeptRooms),
                         [](const ::testing::TestParamInfo<sKeptRoom>& info) {
                             std::string name = info.param.mWalk;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
} // namespace Mivo
