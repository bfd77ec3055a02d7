// The twelve walkthrough scripts played in a row, as one player plays the whole game: from a new profile named in
// the name frame, each location's script straight after the one before it, to the credits and the main menu, the
// profile kept with its trophies and without its progress, the trophy room showing them, and then Play starting the
// camp afresh. Each script's part of the log is compared with its own expected log.
//
// A script run after the one before it starts at that one's hand-over (its location on top and built) instead
// of its own fixed start: the scripts that reach their location by themselves (D and E, from the main menu's
// Play on a profile standing there) mark the end of that start with a hand-over step, and their part of the log
// is compared from the matching line of their expected log (see WalkthroughRunner::PlayWalkthrough).
#include "locations/FinishLog.h"
#include "locations/WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/locations/LocationA.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/Trophy.h"
#include "scene/ImageExRenderable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using ScriptsBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class WholeGameScriptsTest : public WalkthroughRunner<ScriptsBase> {
protected:
    // The indices of the profile's trophies won.
    static std::vector<int> Achieved(PlayerProfile& profile)
    {
        std::vector<int> achieved;
        for (const std::shared_ptr<Trophy>& trophy : profile.GetTrophies())
            if (const auto base = std::dynamic_pointer_cast<TrophyBase>(trophy); base && base->bFinished)
                achieved.push_back(base->GetIndex());
        return achieved;
    }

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

    // The profile kept without its progress, in memory and on disk, with the trophies the game earned.
    RunFor(2.0f);
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->GetCurrentLocation().empty() || profile->GetCurrentLocation() == "None")
        << "no location to continue: " << profile->GetCurrentLocation();
    EXPECT_FALSE(std::filesystem::exists(WStringToUTF8(GetProfileFilePath("Profile_01.locsave"))));
    const std::vector<int> achieved = Achieved(*profile);
    EXPECT_FALSE(achieved.empty()) << "a whole game earns trophies";
    {
        ProfileManager manager(0);
        manager.Load();
        std::shared_ptr<PlayerProfile> reread;
        ASSERT_TRUE(manager.LoadProfile(reread, "Profile_01"));
        EXPECT_EQ(WStringToUTF8(reread->GetName()), "Oak");
        EXPECT_TRUE(reread->GetCurrentLocation().empty() || reread->GetCurrentLocation() == "None")
            << "no location to continue: " << reread->GetCurrentLocation();
        EXPECT_EQ(Achieved(*reread), achieved) << "the file keeps the trophies";
    }

    // The trophy room shows them.
    ASSERT_TRUE(ClickButton(menu->GetTrophiesButton()));
    const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
    ASSERT_NE(room, nullptr);
    RunFor(0.5f);
    for (const int index : achieved) {
        const char* clip = TTrophyRoom::FindTrophyClipName(index);
        ASSERT_NE(clip, nullptr) << index;
        const auto figure = room->GetShowcaseScene()->GetContentAs<TImageExRenderable>(std::string("_root.") + clip);
        ASSERT_NE(figure, nullptr) << clip;
        EXPECT_TRUE(figure->IsVisible()) << clip;
    }
    ASSERT_TRUE(ClickButton(room->GetExitButton()));
    menu = WaitForTop<TMenuScreen>();
    ASSERT_NE(menu, nullptr);

    // Play starts the camp afresh, with its intro.
    RunFor(2.0f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    ASSERT_NE(WaitForTop<Cutscene>(20.0f), nullptr);
    const std::shared_ptr<TLocationA> again = WaitForTop<TLocationA>(60.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(WaitBuilt(*again));
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
    EXPECT_EQ(Stdout().find("Loading boost::function failed"), std::string::npos);
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

} // namespace
} // namespace Mivo
