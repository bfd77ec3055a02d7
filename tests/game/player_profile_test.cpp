// PlayerProfile's values by key and their text forms, its defaults and trophies, and the current
// profile's free functions: choosing, saving, the location reached and the end-of-game reset.
#include "base/ICursorManager.h"
#include "game/frontend/TrophyRules.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "support/AppTestSystem.h"
#include "support/ProfileFolder.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// The tests use a PlayerProfile first as a free-standing object and then as the current profile
// behind the free functions. The standalone tests set typed values and read them back through the
// getters or, with this helper, as the raw text in the profile's map. The CurrentProfileTest cases
// run an application over a store in a scratch folder, so a change can be checked in the live
// object, in the folder's files and through a second ProfileManager that loads them again. The
// location names are static in PlayerProfile, so the fixture registers them before each test and
// clears them afterwards.
std::string Stored(const PlayerProfile& profile, const std::string& key) {
    auto found = profile.GetVars().find(key);
    // The marker keeps an absent key apart from a key stored with empty text.
    return found == profile.GetVars().end() ? "<missing>" : WStringToUTF8(found->second);
}

TEST(PlayerProfileTest, ANewProfileHasTheDefaults) {
    PlayerProfile profile;
    EXPECT_EQ(profile.GetCurrentLocation(), "None");
    EXPECT_EQ(profile.GetName(), L"Player");
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 1.0f);
    EXPECT_TRUE(profile.IsCustomCursor());
    EXPECT_TRUE(profile.IsFullscreen());
    // The defaults above live in members, so reading them leaves the map of values empty.
    EXPECT_TRUE(profile.GetVars().empty());
    EXPECT_EQ(profile.GetPoints(), 0);
    EXPECT_EQ(profile.GetNewestTrophy(), -1);
    EXPECT_NE(profile.GetStatsCollector(), nullptr);
}

TEST(PlayerProfileTest, ValuesAreWrittenAsText) {
    PlayerProfile profile;
    profile.SetFloat("a", 0.75f);
    profile.SetFloat("b", 0.1f);
    profile.SetFloat("c", 3.4028235e38f);
    profile.SetBool("t", true);
    profile.SetBool("f", false);
    profile.SetInt("i", -12);
    profile.SetString("s", "TLocationE");
    EXPECT_EQ(Stored(profile, "a"), "0.75");
    // 0.1f has no exact binary form, so nine significant digits are kept, enough to get the
    // identical float back. An exact value such as 0.75 gets no padding.
    EXPECT_EQ(Stored(profile, "b"), "0.100000001");
    EXPECT_EQ(Stored(profile, "c"), "3.40282347e+38");
    EXPECT_EQ(Stored(profile, "t"), "1");
    EXPECT_EQ(Stored(profile, "f"), "0");
    EXPECT_EQ(Stored(profile, "i"), "-12");
    EXPECT_EQ(profile.GetString("s", ""), "TLocationE");
    EXPECT_FLOAT_EQ(profile.GetFloat("b", 0.0f), 0.1f);
    // This is the largest finite float. It is compared exactly, because text that rounded it
    // upwards would overflow when read back.
    EXPECT_EQ(profile.GetFloat("c", 0.0f), 3.4028235e38f);
}

// Each stored text read as each type: the whole text converts or the default comes back.
TEST(PlayerProfileTest, ConversionsTakeTheWholeText) {
    struct Case {
        const char* mText;
        bool mIsInt;
        int mInt;
        bool mIsBool;
        bool mBool;
        bool mIsFloat;
        float mFloat;
    };
    // Only "0" and "1" count as bools here, so "-7" is an int but no bool and "true" is neither.
    // "99999999999" is too large for a 32-bit int and falls back to the default, yet it still
    // reads as a float.
    const Case cases[] = {
        {"1", true, 1, true, true, true, 1.0f},
        {"0", true, 0, true, false, true, 0.0f},
        {"-7", true, -7, false, false, true, -7.0f},
        {"0.5", false, 0, false, false, true, 0.5f},
        {"true", false, 0, false, false, false, 0.0f},
        {"12x", false, 0, false, false, false, 0.0f},
        {" 3", false, 0, false, false, false, 0.0f},
        {"3 ", false, 0, false, false, false, 0.0f},
        {"", false, 0, false, false, false, 0.0f},
        {"99999999999", false, 0, false, false, true, 99999999999.0f},
        {"abc", false, 0, false, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        PlayerProfile profile;
        profile.SetString("k", c.mText);
        // These starting values differ from the defaults passed below (42, true, 9.0f). A failed
        // conversion must therefore write the default into the output: for "12x", i has to end as
        // 42 and not stay 0.
        int i = 0;
        bool b = false;
        float f = 0.0f;
        EXPECT_EQ(profile.TryGetInt("k", i, 42), c.mIsInt) << c.mText;
        EXPECT_EQ(i, c.mIsInt ? c.mInt : 42) << c.mText;
        EXPECT_EQ(profile.GetInt("k", 42), c.mIsInt ? c.mInt : 42) << c.mText;
        EXPECT_EQ(profile.TryGetBool("k", b, true), c.mIsBool) << c.mText;
        EXPECT_EQ(b, c.mIsBool ? c.mBool : true) << c.mText;
        EXPECT_EQ(profile.GetBool("k", true), c.mIsBool ? c.mBool : true) << c.mText;
        EXPECT_EQ(profile.TryGetFloat("k", f, 9.0f), c.mIsFloat) << c.mText;
        EXPECT_FLOAT_EQ(profile.GetFloat("k", 9.0f), c.mIsFloat ? c.mFloat : 9.0f) << c.mText;
    }
    PlayerProfile profile;
    std::string text = "unchanged";
    // A missing key also overwrites the output with the default, so "unchanged" must not survive
    // the call.
    EXPECT_FALSE(profile.TryGetString("missing", text, "def"));
    EXPECT_EQ(text, "def");
    EXPECT_EQ(profile.GetInt("missing", 5), 5);
}

TEST(PlayerProfileTest, StringsNarrowEachCharacterToItsLowByte) {
    ProfileFolder folder;
    ProfileManager store(0);
    // Values are held as wide strings, so the byte 0xE9 becomes one character and must come back
    // as the same single byte. Reading it as UTF-8 would fail, since 0xE9 announces two more bytes
    // that are not there.
    store.GetGlobalProfile()->SetString("k", "caf\xE9");
    EXPECT_EQ(store.GetGlobalProfile()->GetString("k", ""), "caf\xE9");
    ASSERT_TRUE(store.Save());
    // The second manager has only the file to go by, so this proves the round trip through the
    // disk and not just through memory.
    ProfileManager reread(0);
    reread.Load();
    EXPECT_EQ(reread.GetGlobalProfile()->GetString("k", ""), "caf\xE9");
}

TEST(PlayerProfileTest, TrophiesAreAddedOncePerIndexAndBecomeListeners) {
    PlayerProfile profile;
    auto first = std::make_shared<ArchTrophy>(10, "TROPHIES_ARCH1", 7);
    first->iID = 0;
    // A different class with an index already taken: the index alone decides, so this one is
    // dropped. The next trophy repeats the class and text under index 14 and is accepted.
    auto sameIndex = std::make_shared<MayaTrophy>(10, "TROPHIES_MAYA1", 7);
    sameIndex->iID = 0;
    auto other = std::make_shared<MayaTrophy>(10, "TROPHIES_MAYA1", 7);
    other->iID = 14;
    profile.AddTrophyIfMissing(first);
    profile.AddTrophyIfMissing(sameIndex);
    profile.AddTrophyIfMissing(other);
    ASSERT_EQ(profile.GetTrophies().size(), 2u);
    // FindTrophy takes a trophy's index and returns its position in the list: index 14 was added
    // second, so it is at position 1.
    EXPECT_EQ(profile.FindTrophy(14), 1);
    EXPECT_EQ(profile.FindTrophy(3), -1);
    // The rejected trophy must not be listening either, or it would go on receiving events without
    // being in the list.
    EXPECT_EQ(profile.GetStatsCollector()->GetListeners().size(), 2u);
    profile.AddCompletedGame("TMinigameWheels2D");
    EXPECT_TRUE(profile.IsGameCompleted("TMinigameWheels2D"));
    // Names must match in full; a prefix of a completed game's name does not count.
    EXPECT_FALSE(profile.IsGameCompleted("TMinigameWheels"));
}

// ---------------------------------------------------------------- the current profile

class CurrentProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mApp = mSystem.MakeApp();
        mSystem.mStore->Load();
        // TLocationC and TrapMiniGame are absent from this list, and the location test below
        // relies on both being refused.
        PlayerProfile::SetLocationNames({"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE",
                                         "TLocationF", "TLocationG", "TLocationH", "TLocationI", "TLocationJ",
                                         "TLocationK", "TLocationL"});
    }
    void TearDown() override { PlayerProfile::SetLocationNames({}); }

    AppTestSystem mSystem;
    // After the system: its folder is the one in force.
    ProfileFolder mFolder;
    RecordingTrophyNotices mNotices;
    std::shared_ptr<MivoAppBase> mApp;
};

TEST_F(CurrentProfileTest, EveryFunctionIsSafeWithoutAProfile) {
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    EXPECT_EQ(CurrentStatsCollector(), nullptr);
    EXPECT_TRUE(CurrentTrophyList().empty());
    StatsReportMove(true);
    StatsReportStageEnd(true);
    StatsReportStageStarted();
    StatsReportMinigameEnd(false);
    StatsReportHiddenObjectsDone(true, 3.0f);
    StatsReportLocationFinished(nullptr, true);
    StatsReportMenuEvent();
    ProfileAddCompletedGame("Trophy");
    EXPECT_FALSE(ProfileIsGameCompleted("Trophy"));
    EXPECT_FALSE(LoadProfileByName(L"Nobody"));
    EXPECT_FALSE(SelectProfileIfExists(L"Nobody"));
    EXPECT_FALSE(DeleteProfileByName(L"Nobody"));
    QueueTrophyPopup(L"Title", 3);
    // The notice reaches the recorder although no profile is chosen; only the functions that need
    // a profile do nothing.
    EXPECT_EQ(mNotices.mQueued, (std::vector<std::string>{"Title #3"}));
    // Only the settings are written.
    EXPECT_FALSE(SaveCurrentProfile());
    EXPECT_EQ(mFolder.List(), (std::vector<std::string>{"globalcfg.xml"}));
}

TEST_F(CurrentProfileTest, ChoosingAProfileAppliesItsSettingsAndDropsWaitingNotices) {
    ASSERT_TRUE(mSystem.mStore->CreateProfile(L"Oak"));
    std::shared_ptr<PlayerProfile> oak;
    ASSERT_TRUE(mSystem.mStore->LoadProfileByName(oak, L"Oak"));
    // The volumes differ from the default of 1.0 and from each other, so a setting that was not
    // applied, or was swapped with the other, shows up below.
    oak->SetMusicVolume(0.25f);
    oak->SetSoundVolume(0.5f);
    ASSERT_TRUE(mSystem.mStore->SaveProfile(oak));

    // Setting up may already have cleared notices, so the test measures the increase: choosing a
    // profile clears them exactly once.
    const int clears = mNotices.mClears;
    ASSERT_TRUE(LoadProfileByName(L"Oak"));
    EXPECT_EQ(mNotices.mClears, clears + 1);
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_FLOAT_EQ(mApp->GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(mApp->GetSfxVolume(), 0.5f);

    // Saving takes the application's volumes back and records the current profile's id.
    mApp->SetMusicVolume(0.75f);
    EXPECT_TRUE(SaveCurrentProfile());
    ProfileManager reread(0);
    reread.Load();
    std::wstring name;
    ASSERT_TRUE(reread.GetCurrentProfileName(name));
    EXPECT_EQ(name, L"Oak");
    std::shared_ptr<PlayerProfile> saved;
    ASSERT_TRUE(reread.LoadProfileByName(saved, L"Oak"));
    EXPECT_FLOAT_EQ(saved->GetMusicVolume(), 0.75f);

    // Deleting the current profile leaves none current.
    EXPECT_TRUE(DeleteProfileByName(L"Oak"));
    EXPECT_EQ(GetCurrentProfile(), nullptr);
}

TEST_F(CurrentProfileTest, EnteringALocationRecordsAndSavesIt) {
    ASSERT_TRUE(CreateAndSelectProfile(L"Oak"));
    std::shared_ptr<PlayerProfile> oak = GetCurrentProfile();
    ASSERT_NE(oak, nullptr);
    oak->SetCurrentLocation("TrapMiniGame");
    // An unregistered name is ignored: the location stays at its default and nothing of it gets
    // into the file.
    EXPECT_EQ(oak->GetCurrentLocation(), "None");
    EXPECT_EQ(mFolder.Read("Profile_01.xml").find("TrapMiniGame"), std::string::npos);

    oak->SetCurrentLocation("TMemoBoard");
    // No save is called here; setting the location on the current profile writes its file at once.
    EXPECT_NE(mFolder.Read("Profile_01.xml").find("<msCurLocation>TMemoBoard</msCurLocation>"), std::string::npos);
    // A profile that is not current changes without being written.
    PlayerProfile other;
    other.SetCurrentLocation("TLocationE");
    EXPECT_EQ(other.GetCurrentLocation(), "TLocationE");
    other.SetCurrentLocation("TLocationC");
    EXPECT_EQ(other.GetCurrentLocation(), "TLocationE");
}

TEST_F(CurrentProfileTest, TheEndOfTheGameForgetsProgressButKeepsPointsAndTrophies) {
    ASSERT_TRUE(CreateAndSelectProfile(L"Oak"));
    std::shared_ptr<PlayerProfile> oak = GetCurrentProfile();
    auto trophy = std::make_shared<ArchTrophy>(100, "TROPHIES_ARCH1", 1);
    oak->AddTrophy(trophy);
    oak->AddPoints(250);
    oak->AddCompletedGame("Trophy");
    oak->SetInt("NOTEBOOK_PAGE", 4);
    oak->SetCurrentLocation("TLocationB");
    mFolder.Write("Profile_01.locsave", "save");

    // Nothing is saved explicitly after this call, so what the second manager reads below was
    // written by ClearVars itself.
    oak->ClearVars();
    EXPECT_FALSE(mFolder.Exists("Profile_01.locsave"));
    // The same object stays current, so pointers to it held elsewhere remain valid for the running
    // game.
    EXPECT_EQ(GetCurrentProfile(), oak);
    ProfileManager reread(0);
    reread.Load();
    std::shared_ptr<PlayerProfile> saved;
    ASSERT_TRUE(reread.LoadProfileByName(saved, L"Oak"));
    // The location becomes empty text, not the "None" a new profile starts with, so code that
    // tests for no location has to expect both.
    EXPECT_EQ(saved->GetCurrentLocation(), "");
    EXPECT_FALSE(saved->HasVar("NOTEBOOK_PAGE"));
    EXPECT_EQ(saved->GetPoints(), 250);
    EXPECT_TRUE(saved->IsGameCompleted("Trophy"));
    EXPECT_EQ(saved->GetTrophies().size(), 1u);
    EXPECT_EQ(mSystem.mStore->GetProfileCount(), 1);
}

} // namespace
} // namespace Mivo
