// The walkthrough scripts played with OpenGL in a real window, each click landing where the frame shows its
// target's picture and the target the topmost widget there, the same steps and the same expected logs as on the
// null renderer. Before each click the frame is checked (carried items inside the inventory strip, no HUD over the
// object clicked, no lesson pointer left over a board that takes input; a lesson that waits for one click is
// answered on its object, its pointer stands on it and its text leaves it in sight; a location lesson's mouse picture
// lies over no other thing to click; no picture covers or dims the words on a thing or on what was set into it, nor
// a stack's count those of an item in the strip, and no thing's picture lies over another's where a click would go
// to the other; a thing drawn before its step, clicked once on its picture with nothing in hand, answers in words).
// One case per location, so that they run side by side; each ends at its hand-over with the profile standing at the
// next location (the last on the menu after the credits). Frames are drawn only when a click looks at them.
#include "SightChecks.h"
#include "WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"

#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationL.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using SightBase = SightChecks<ChapterLocationPlayer<TrapPlayer<GameFixture>>>;

class ScriptsOnScreenTest : public WalkthroughRunner<SightBase> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        // E keeps state of the process's last E.
        TLocationE::ResetProcessState();
        SightBase::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
        DrawOnlyWhenLooking();
        CheckFramesBeforeClicks();
        CheckWaitingThingsAnswer();
        ASSERT_NE(WaitForMainMenu(), nullptr);
        mBegan = std::chrono::steady_clock::now();
    }

    // What every case holds at its end: the profile standing at the next location (none after the credits),
    // nothing saved without its handler, no name the data lacks, and clicks made by sight, each on a picture of its
    // target's own (a message's or the trophy popup's drawn box for a layer that clicks it away).
    void ExpectHandedOverTo(const std::string& next, const std::string& script)
    {
        ASSERT_NE(GetCurrentProfile(), nullptr);
        if (next.empty()) {
            EXPECT_TRUE(GetCurrentProfile()->GetCurrentLocation().empty() ||
                        GetCurrentProfile()->GetCurrentLocation() == "None");
        } else {
            EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), next);
        }
        EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
        EXPECT_EQ(LookupMisses(), std::vector<std::string>());
        EXPECT_GT(GetClicksBySight(), 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mBegan).count();
        std::cout << ::testing::UnitTest::GetInstance()->current_test_info()->name() << " by sight: "
                  << GetClicksBySight() << " clicks (" << GetClicksWithoutPicture()
                  << " on targets without a picture), " << Now() << " s of game time in " << seconds << " s\n";
        std::string without;
        for (const std::string& target : ClickedWithoutPicture())
            without += "\n  " + target;
        std::cout << "clicked without a picture of their own:" << without << "\n";
        EXPECT_EQ(GetClicksWithoutPicture(), 0)
            << script << ": clicked without a picture of their own:" << without;
    }

private:
    std::chrono::steady_clock::time_point mBegan;
};

// A first start: the menu asks for a name.
TEST_F(ScriptsOnScreenTest, TheCampFromTheNameFrame)
{
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    PlayWalkthrough("A");
    ASSERT_FALSE(HasFatalFailure());
    ExpectHandedOverTo("TLocationB", "A");
}

// Profile 1 as a new player standing in the location: the main menu's Play continues it, as the scripts begin.
class ScriptsFromPlayOnScreenTest : public ScriptsOnScreenTest, public ::testing::WithParamInterface<const char*> {
protected:
    void BeforeBoot() override { WriteLastPlayer(1); }
};

TEST_P(ScriptsFromPlayOnScreenTest, FromTheMainMenusPlay)
{
    ASSERT_NE(SettledMenu(), nullptr);
    ASSERT_NE(GetCurrentProfile(), nullptr);
    GetCurrentProfile()->SetCurrentLocation(std::string("TLocation") + GetParam());
    PlayWalkthrough(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    ExpectHandedOverTo(GetParam() == std::string("D") ? "TLocationE" : "TLocationF", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Locations, ScriptsFromPlayOnScreenTest, ::testing::Values("D", "E"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

struct sFromStart {
    const char* mScript;
    // Where the script hands over; empty for the menu after the credits.
    const char* mNext;
};

void PrintTo(const sFromStart& start, std::ostream* out)
{
    *out << start.mScript;
}

// Profile 1 as a new player, the location of the script started from the factory over the menu, as its script
// begins: at the hand-over from the location before it.
class ScriptsFromStartOnScreenTest : public ScriptsOnScreenTest, public ::testing::WithParamInterface<sFromStart> {
protected:
    void SetUp() override
    {
        ScriptsOnScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(UseProfile(1), nullptr);
    }

    // The location of the script's name, built and on top; false when it did not come.
    bool StartLocation(const std::string& script)
    {
        if (script == "B")
            return Start<TLocationB>("TLocationB") != nullptr;
        if (script == "MemoBoard")
            return Start<TMemoBoard>(TMemoBoard::kClassName) != nullptr;
        if (script == "F")
            return Start<TLocationF>("TLocationF") != nullptr;
        if (script == "G")
            return Start<TLocationG>("TLocationG") != nullptr;
        if (script == "H")
            return Start<TLocationH>("TLocationH") != nullptr;
        if (script == "I")
            return Start<TLocationI>("TLocationI") != nullptr;
        if (script == "J")
            return Start<TLocationJ>("TLocationJ") != nullptr;
        if (script == "K")
            return Start<TLocationK>("TLocationK") != nullptr;
        return Start<TLocationL>("TLocationL") != nullptr;
    }
};

TEST_P(ScriptsFromStartOnScreenTest, FromTheHandOver)
{
    ASSERT_TRUE(StartLocation(GetParam().mScript));
    PlayWalkthrough(GetParam().mScript);
    ASSERT_FALSE(HasFatalFailure());
    ExpectHandedOverTo(GetParam().mNext, GetParam().mScript);
}

std::string ScriptName(const ::testing::TestParamInfo<sFromStart>& info)
{
    return info.param.mScript;
}

INSTANTIATE_TEST_SUITE_P(Locations, ScriptsFromStartOnScreenTest,
                         ::testing::Values(sFromStart{"B", "TMemoBoard"}, sFromStart{"MemoBoard", "TLocationD"},
                                           sFromStart{"F", "TLocationG"}, sFromStart{"G", "TLocationH"},
                                           sFromStart{"H", "TLocationI"}, sFromStart{"I", "TLocationJ"},
                                           sFromStart{"J", "TLocationK"}, sFromStart{"K", "TLocationL"},
                                           sFromStart{"L", ""}),
                         ScriptName);

} // namespace
} // namespace Mivo
