// Saves kept from earlier builds, continued by Play: every scene and object shows the picture that the same moment
// of a fresh game shows, left the same way by today's build and continued, every picture cut as there and the
// scene's things standing where they stand there; an item that showed its icon in the play shows it continued from
// either save, and every item of the inventory strip shows the picture and words the same item showed in the play.
// The walks (tests/data/saves/walks) are played by today's build from the location's start to the step the save was
// left at; the visits (tests/data/saves/<location>, old_saves_test.cpp) built fresh over the menu and left a few
// seconds in.
#include "locations/LeaveSweep.h"
#include "locations/ShownPictures.h"

#include "game/core/EarlierSavePictures.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationARows.h"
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
    // Without what comes and goes by chance: the eyes in the dark and the flying bats.
    static PictureMap WithoutChance(PictureMap map)
    {
        for (auto it = map.begin(); it != map.end();)
            it = it->first.find(".BatTree") != std::string::npos || it->first.find(" _root.Eyes") != std::string::npos
                     ? map.erase(it)
                     : std::next(it);
        return map;
    }

    // Play clicked on the files; the pictures of the screen that came up, and where they stand.
    bool ContinuedPictures(const Files& files, PictureMap& pictures, PictureMap& places, std::string& why)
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
        pictures = WithoutChance(ShownPictures(*game));
        const auto takeUse = std::dynamic_pointer_cast<TakeUseGamesBase>(game);
        mStrip = takeUse ? StripPictures(*takeUse) : PictureMap();
        places = WithoutChance(ShownPlaces(*game));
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
        mPlayed = PlayedIcons();
        if (const auto takeUse = std::dynamic_pointer_cast<TakeUseGamesBase>(TopScreen()))
            mPlayedStrip = StripPictures(*takeUse);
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
        PictureMap oldPlaces;
        ASSERT_TRUE(ContinuedPictures(kept, old, oldPlaces, why)) << name << ", the kept save: " << why;
        mOldStrip = mStrip;
        Files files;
        ASSERT_TRUE(today(files, why)) << name << ": " << why;
        PictureMap fresh;
        PictureMap freshPlaces;
        ASSERT_TRUE(ContinuedPictures(files, fresh, freshPlaces, why)) << name << ", today's save: " << why;
        mFreshStrip = mStrip;
        // A save of today's build is continued as it was written.
        EXPECT_LE(mTaken, 0) << name << ": today's save took pictures on its load";
        for (const auto& [where, id] : fresh)
            EXPECT_FALSE(IsRetiredPicture(id)) << where << " of today's build shows " << id;
        EXPECT_EQ(Differences(fresh, old), "") << name << ", pictures, today's / the kept save's";
        EXPECT_EQ(Differences(Compared(freshPlaces), Compared(oldPlaces)), "")
            << name << ", places and cuts, today's / the kept save's";
        // Every item of the strip continued, from either save, shows the picture, size and words the same item
        // showed in the play.
        EXPECT_EQ(Differences(Without(mPlayedStrip, mFreshStrip), Without(mFreshStrip, mPlayedStrip)), "")
            << name << ", the strip played / today's continued";
        EXPECT_EQ(Differences(Without(mPlayedStrip, mOldStrip), Without(mOldStrip, mPlayedStrip)), "")
            << name << ", the strip played / the kept save continued";
        // An item that showed its icon in the play that wrote today's save shows it continued, from either save.
        if (!mPlayed.empty()) {
            EXPECT_EQ(Differences(mPlayed, Without(fresh, mPlayed)), "") << name << ", played / today's continued";
            EXPECT_EQ(Differences(mPlayed, Without(old, mPlayed)), "") << name << ", played / the kept save continued";
        }
    }

    // What a continue brings to today's: where every clip stands (a thing's, an item's, a picture's, a group's)
    // and the cut of every picture, and each object's size.
    // Left out, or in part, what moves by the clock or by chance: D1's walking shadow, the jumping fish, H1's
    // fragments fallen a random way and the birds; E's animal heads peek up by chance, so only their x counts.
    static PictureMap Compared(const PictureMap& places)
    {
        static const char* const kByChance[] = {" _root.Shadow", ".Fish", " _root.Fragment", " _root.birds"};
        PictureMap compared;
        for (const auto& [where, what] : places) {
            if (std::any_of(std::begin(kByChance), std::end(kByChance),
                            [&](const char* part) { return where.find(part) != std::string::npos; }))
                continue;
            const size_t cut = std::min(what.find(" cut"), what.size());
            if (where.find(" _root.AnimalHead") != std::string::npos)
                compared.emplace(where, what.substr(0, what.find(',')) + what.substr(cut));
            else
                compared.emplace(where, what);
        }
        return compared;
    }

    // The items of the screen on top that show their icons (found in a search, or taken), at their keys among the
    // shown pictures.
    PictureMap PlayedIcons()
    {
        PictureMap icons;
        const auto takeUse = std::dynamic_pointer_cast<TakeUseGamesBase>(TopScreen());
        if (!takeUse)
            return icons;
        const PictureMap shown = ShownPictures(*takeUse);
        int index = 0;
        for (const TakeUseGamesBase::sSubGame* sub : takeUse->GetSubGames()) {
            const std::string where = "scene" + std::to_string(index++);
            if (sub == nullptr)
                continue;
            for (const std::shared_ptr<BaseObject>& object : sub->mObjects) {
                const auto item = std::dynamic_pointer_cast<Item>(object);
                const auto it = shown.find(where + " object " + (object ? object->GetName() : std::string()));
                if (item && item->GetImage() && item->GetImage() == item->GetIconImage() && it != shown.end())
                    icons.insert(*it);
            }
        }
        return icons;
    }

    // The pictures of continued at the places played names.
    static PictureMap Without(const PictureMap& continued, const PictureMap& played)
    {
        PictureMap kept;
        for (const auto& [where, what] : continued)
            if (played.count(where) != 0)
                kept.emplace(where, what);
        return kept;
    }

    static std::string Differences(const PictureMap& fresh, const PictureMap& old)
    {
        std::string differ;
        for (const auto& [where, what] : fresh) {
            const auto it = old.find(where);
            if (it == old.end())
                differ += "\n  " + where + ": " + what + " / (none)";
            else if (it->second != what)
                differ += "\n  " + where + ": " + what + " / " + it->second;
        }
        for (const auto& [where, what] : old)
            if (fresh.count(where) == 0)
                differ += "\n  " + where + ": (none) / " + what;
        return differ;
    }

    // How many pictures the continued location took from today's build on its load; -1 for another screen.
    int mTaken = -1;
    // The pictures of the walk played to the step, before it was left.
    PictureMap mPlayed;
    // The strip's items of the walk played to the step, before it was left; of the screen last continued; of the
    // kept save and of today's continued.
    PictureMap mPlayedStrip;
    PictureMap mStrip;
    PictureMap mOldStrip;
    PictureMap mFreshStrip;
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

// A camp an earlier build saved well into play (tests/data/saves/earlier_camp: the chest opened, the excavations'
// search under way), whose pictures had other sizes and whose excavations stood lower. Continued, the camp's things
// stand where today's camp stands them and are cut as today's pictures are.
class EarlierCampTest : public SavePictures {};

TEST_F(EarlierCampTest, ThingsStandAndAreCutAsToday)
{
    const Files kept = ReadFolder(fs::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "earlier_camp");
    ASSERT_EQ(kept.count("Profile_01.locsave"), 1u);
    std::string why;
    PictureMap pictures;
    PictureMap places;
    ASSERT_TRUE(ContinuedPictures(kept, pictures, places, why)) << why;
    EXPECT_GT(mTaken, 0) << "nothing of today's build taken on the load";

    Reboot(Files());
    ASSERT_TRUE(SettledMenu() && UseProfile(1)) << "no new player on the main menu";
    const std::shared_ptr<TLocationA> camp = Start<TLocationA>("TLocationA");
    ASSERT_TRUE(camp);
    RunFor(1.0f);
    const PictureMap todaysPictures = ShownPictures(*camp);
    const PictureMap todaysPlaces = ShownPlaces(*camp);

    std::string differ;
    const auto compare = [&](const std::string& key, const std::string& then, const std::string& today) {
        if (then != today)
            differ += "\n  " + key + ": " + today + " / " + then;
    };
    // Each thing's clip and the picture drawn at its place.
    for (const sSceneRow& row : ARows::kA) {
        const std::string path = std::string(row.mParent) + "." + row.mName;
        for (const std::string& key : {"scene0 thing " + path, "scene0 clip " + path + "Picture"}) {
            const auto then = places.find(key);
            const auto today = todaysPlaces.find(key);
            ASSERT_TRUE(then != places.end() && today != todaysPlaces.end()) << key;
            compare(key, then->second, today->second);
        }
    }
    // Every picture both show, cut as today's (where it stands may be play's).
    for (const auto& [key, id] : pictures) {
        const auto today = todaysPictures.find(key);
        if (today == todaysPictures.end() || today->second != id || places.count(key) == 0)
            continue;
        const auto cut = [](const std::string& place) { return place.substr(std::min(place.find(" cut"), place.size())); };
        compare(key + " (" + id + ")", cut(places.at(key)), cut(todaysPlaces.at(key)));
    }
    EXPECT_TRUE(differ.empty()) << "today's / the earlier camp's:" << differ;
}

} // namespace
} // namespace Mivo
