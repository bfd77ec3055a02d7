// The twelve walkthrough scripts played in a row, as one player plays the whole game: from a new profile named in
// the name frame, each location's script straight after the one before it, to the credits and the main menu, and
// then Play starting the camp afresh. Each script's part of the log is compared with its own expected log.
//
// A script run after the one before it starts at that one's hand-over (its location on top and built) instead
// of its own fixed start: the scripts that reach their location by themselves (D and E, from the main menu's
// Play on a profile standing there) mark the end of that start with a hand-over step, and their part of the log
// is compared from the matching line of their expected log (see WalkthroughRunner::PlayWalkthrough).
#include "locations/FinishLog.h"
#include "locations/WalkthroughRunner.h"
#include "minigames/TrapGameFixture.h"
#include "support/SlidersFixture.h"

#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using ScriptsBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class WholeGameScriptsTest : public WalkthroughRunner<ScriptsBase> {
protected:
    // The boot with no profile: the main menu asks for a name.
    void SetUp() override
    {
        ScriptsBase::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
    }
};

TEST_F(WholeGameScriptsTest, TheTwelveScriptsInARowFromANewProfileToTheCreditsAndAFreshStart)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    const FinishLog finished(EventLog());
    for (const char* name : {"A", "B", "MemoBoard", "D", "E", "F", "G", "H", "I", "J", "K", "L"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(PlayWalkthrough(name, true));
    }

    // The credits over, the menu; every location left once by its quit and continued, then finished once.
    std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>(60.0f);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> finishes;
    for (const char* location : {"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE", "TLocationF",
                                 "TLocationG", "TLocationH", "TLocationI", "TLocationJ", "TLocationK", "TLocationL"}) {
        finishes.push_back(std::string(location) + " left");
        finishes.push_back(std::string(location) + " completed");
    }
    EXPECT_EQ(finished.Lines(), finishes);
    EXPECT_TRUE(Profile()->GetCurrentLocation().empty() || Profile()->GetCurrentLocation() == "None")
        << "no location to continue: " << Profile()->GetCurrentLocation();

    // Play starts the camp afresh, with its intro.
    RunFor(2.0f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    ASSERT_NE(WaitForTop<Cutscene>(20.0f), nullptr);
    const std::shared_ptr<TLocationA> again = WaitForTop<TLocationA>(60.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(WaitBuilt(*again));
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
}

} // namespace
} // namespace Mivo
