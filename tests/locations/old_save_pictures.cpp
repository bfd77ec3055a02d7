// Saves kept from earlier builds, continued by Play: every scene and object shows the picture that the same moment
// of a fresh game shows, left the same way by today's build and continued. The walks (tests/data/saves/walks) are
// played by today's build from the location's start to the step the save was left at; the visits
// (tests/data/saves/<location>, old_saves_test.cpp) built fresh over the menu and left a few seconds in.
#include "locations/LeaveSweep.h"
#include "locations/ShownPictures.h"

#include "game/core/EarlierSavePictures.h"
#include "game/locations/LocationBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

class SavePictures : public LeaveSweep {
protected:
    // Play clicked on the files; the pictures of the screen that came up.
    bool ContinuedPictures(const Files& files, PictureMap& pictures, std::string& why)
    {
        Reboot(files);
        if (HasFatalFailure()) {
            why = "the game did not boot";
            return false;
        }
        if (!PlayFromMenu(why))
            return false;
        const auto game = std::dynamic_pointer_cast<GamesBase>(TopScreen());
        if (!game) {
            why = "no game screen on top but " + TopScreenName();
            return false;
        }
        pictures = ShownPictures(*game);
        // What comes and goes by chance: the eyes in the dark and the flying bats.
        for (auto it = pictures.begin(); it != pictures.end();)
            it = it->first.find(".BatTree") != std::string::npos || it->first.find(" _root.Eyes") != std::string::npos
                     ? pictures.erase(it)
                     : std::next(it);
        const auto location = std::dynamic_pointer_cast<TLocationBase>(game);
        mTaken = location ? location->GetPicturesTakenOnLoad() : -1;
        return true;
    }

    // Today's build played from the location's start to the boundary and left there by the in-game menu.
    bool FreshFiles(const std::string& location, size_t boundary, Files& files, std::string& why)
    {
        sScriptRun run;
        if (!ReadRun(location, run)) {
            why = "no start of " + location;
            return false;
        }
        if (!Begin(run, why))
            return false;
        for (size_t i = run.mFirst; i < boundary; ++i)
            if (!RunStep(run.mScript.mSteps[i], why)) {
                why = WhereIs(run.mScript, run.mScript.mSteps[i]) + ": " + why;
                return false;
            }
        bool noMenu = false;
        if (!LeaveAndPlay(eSweepWay::Menu, why, noMenu, false)) {
            why = noMenu ? "no menu to leave by" : why;
            return false;
        }
        files = ReadFolder(PlayerFolder());
        return true;
    }

    // The location of the class built fresh over the menu, run for a few seconds and left by the in-game menu's
    // Exit and Yes, as the visits were kept.
    bool FreshVisitFiles(const std::string& className, Files& files, std::string& why)
    {
        Reboot(Files());
        if (HasFatalFailure() || !SettledMenu() || !UseProfile(1)) {
            why = "no new player on the main menu";
            return false;
        }
        std::shared_ptr<TLocationBase> location = Start<TLocationBase>(className);
        if (!location) {
            why = "no " + className + " built";
            return false;
        }
        Profile()->SetCurrentLocation(className);
        RunFor(3.0f);
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        PressKey(kEscape);
        Step();
        if (!hud || !hud->IsMenuOpen() || !ClickButton(hud->GetExitButton())) {
            why = "no in-game menu to leave by";
            return false;
        }
        Step();
        if (!ClickButton(hud->GetYesButton()) || !WaitForTop<TMenuScreen>()) {
            why = "the leave did not come to the main menu";
            return false;
        }
        location.reset();
        RunFor(1.0f);
        files = ReadFolder(PlayerFolder());
        return true;
    }

    // The kept save's and today's save's pictures, continued; failures added for each place they differ.
    void Compare(const std::string& name, const Files& kept, const std::function<bool(Files&, std::string&)>& today)
    {
        std::string why;
        PictureMap old;
        ASSERT_TRUE(ContinuedPictures(kept, old, why)) << name << ", the kept save: " << why;
        Files files;
        ASSERT_TRUE(today(files, why)) << name << ": " << why;
        PictureMap fresh;
        ASSERT_TRUE(ContinuedPictures(files, fresh, why)) << name << ", today's save: " << why;
        // A save of today's build is continued as it was written.
        EXPECT_LE(mTaken, 0) << name << ": today's save took pictures on its load";
        std::string differ;
        for (const auto& [where, id] : fresh) {
            EXPECT_FALSE(IsRetiredPicture(id)) << where << " of today's build shows " << id;
            const auto it = old.find(where);
            if (it == old.end())
                differ += "\n  " + where + ": " + id + " / (none)";
            else if (it->second != id)
                differ += "\n  " + where + ": " + id + " / " + it->second;
        }
        for (const auto& [where, id] : old)
            if (fresh.count(where) == 0)
                differ += "\n  " + where + ": (none) / " + id;
        EXPECT_TRUE(differ.empty()) << name << ", today's / the kept save's:" << differ;
    }

    // How many pictures the continued location took from today's build on its load; -1 for another screen.
    int mTaken = -1;
};

class OldSavePicturesTest : public SavePictures, public ::testing::WithParamInterface<std::string> {};

TEST_P(OldSavePicturesTest, ContinuedShowsTodaysPictures)
{
    const std::string name = GetParam();
    sKeptWalk kept;
    ASSERT_TRUE(ReadKeptWalk(KeptWalksFolder() / name, kept)) << name;
    Compare(name, kept.mFiles, [&](Files& files, std::string& why) {
        return FreshFiles(name.substr(0, name.find('.')), kept.mBoundary, files, why);
    });
}

INSTANTIATE_TEST_SUITE_P(Saves, OldSavePicturesTest, ::testing::ValuesIn(KeptWalkNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

struct sOldVisit {
    const char* mFolder;
    const char* mClassName;
};
const sOldVisit kOldVisits[] = {
    {"camp", "TLocationA"},       {"location_d", "TLocationD"}, {"location_e", "TLocationE"},
    {"location_g", "TLocationG"}, {"location_k", "TLocationK"},
};

class OldVisitPicturesTest : public SavePictures, public ::testing::WithParamInterface<sOldVisit> {};

TEST_P(OldVisitPicturesTest, ContinuedShowsTodaysPictures)
{
    const Files kept = ReadFolder(fs::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / GetParam().mFolder);
    ASSERT_EQ(kept.count("Profile_01.locsave"), 1u) << GetParam().mFolder;
    Compare(GetParam().mFolder, kept, [&](Files& files, std::string& why) {
        return FreshVisitFiles(GetParam().mClassName, files, why);
    });
}

INSTANTIATE_TEST_SUITE_P(Saves, OldVisitPicturesTest, ::testing::ValuesIn(kOldVisits),
                         [](const ::testing::TestParamInfo<sOldVisit>& info) { return info.param.mFolder; });

} // namespace
} // namespace Mivo
