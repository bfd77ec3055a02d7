// Profile files in the per-user folder: the list of the ten slots, creating and deleting profiles,
// names that survive a save and a load, the trophies a new profile's file holds, and writes that fail.
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/Trophy.h"
#include "support/ProfileFolder.h"
#include "support/SampleProfile.h"

#include <gtest/gtest.h>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <filesystem>

namespace Mivo {
namespace {

// These tests drive ProfileManager against real files in a scratch folder and judge it mainly by
// what a second manager finds there. A profile's slot, counted from 0, gives its id and file name,
// while its displayed name is stored inside the file, so the tests place files by slot and look
// profiles up by name. A manager is loaded before its list is used, and changes made on disk are
// seen by the managers loaded after them. Later tests damage, cut short or block files to show
// what is listed, what falls back to defaults and what stays untouched.
class ProfileManagerTest : public ::testing::Test {
protected:
    // What a new manager lists, as "name@slot".
    std::vector<std::string> Listed() const {
        // A new manager is used on purpose of the check: it knows only the files, so the result
        // cannot come from the list the tested manager keeps in memory.
        ProfileManager manager(0);
        manager.Load();
        std::vector<std::string> list;
        for (const ProfileEntry& entry : manager.GetEntries())
            list.push_back(WStringToUTF8(entry.mName) + "@" + std::to_string(entry.mSlot));
        return list;
    }
    // Writes a profile of that name under the slot's id.
    void WriteProfile(int slot, const std::wstring& name) const {
        auto profile = std::make_shared<PlayerProfile>();
        profile->SetName(name);
        // This bypasses CreateProfile and its choice of a slot, so a test can leave gaps or repeat
        // a name. Slot 3 ends up in Profile_04.xml. A failed assertion here leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(ProfileManager(0).WriteProfileFile(profile, MakeProfileId(slot)));
    }

    ProfileFolder mFolder;
};

TEST_F(ProfileManagerTest, CreateDeleteAndTheNextFreeSlot) {
    ProfileManager manager(0);
    manager.Load();
    for (const wchar_t* name : {L"Oak", L"Birch", L"Cedar"})
        ASSERT_TRUE(manager.CreateProfile(name));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Oak@0", "Birch@1", "Cedar@2"}));
    EXPECT_TRUE(mFolder.Exists("Profile_01.xml"));

    // The player's location save goes with the profile.
    mFolder.Write("Profile_02.locsave", "save");
    EXPECT_TRUE(manager.DeleteProfile(L"Birch", ".locsave"));
    EXPECT_FALSE(mFolder.Exists("Profile_02.xml"));
    EXPECT_FALSE(mFolder.Exists("Profile_02.locsave"));
    // Without a save file it is no error.
    EXPECT_TRUE(manager.DeleteProfile(L"Cedar", ".locsave"));
    // The first deletion took Cedar off the list, so the same name is now unknown.
    EXPECT_FALSE(manager.DeleteProfile(L"Cedar", ".locsave"));
    ASSERT_TRUE(manager.CreateProfile(L"Cedar"));
    EXPECT_EQ(manager.GetProfileCount(), 2);

    // Slots 1 and 2 were both free when Cedar was created again, and the lowest one is taken, so
    // Cedar moves from slot 2 to slot 1.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Oak@0", "Cedar@1"}));
    ProfileManager fresh(0);
    fresh.Load();
    ASSERT_TRUE(fresh.DeleteProfile(L"Cedar", ".locsave"));
    ASSERT_TRUE(fresh.CreateProfile(L"Elm"));
    ASSERT_TRUE(fresh.CreateProfile(L"Ash"));
    // The rule also holds for a manager that learned the slots from disk: Elm fills slot 1, freed
    // by Cedar, and Ash gets slot 2.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Oak@0", "Elm@1", "Ash@2"}));
}

TEST_F(ProfileManagerTest, AFreshManagerListsTheRemainingSlotsAndReusesTheGap) {
    {
        // This manager ends with the block, so whatever follows depends on the files alone.
        ProfileManager manager(0);
        manager.Load();
        for (const wchar_t* name : {L"Oak", L"Birch", L"Cedar"})
            ASSERT_TRUE(manager.CreateProfile(name));
        ASSERT_TRUE(manager.DeleteProfile(L"Birch", ".locsave"));
    }
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Oak@0", "Cedar@2"}));
    ProfileManager manager(0);
    manager.Load();
    int slot = -1;
    ASSERT_TRUE(manager.FindFreeSlot(slot));
    // Ids count from 1 and slots from 0, so the gap at slot 1 is Profile_02.
    EXPECT_EQ(MakeProfileId(slot), "Profile_02");
    ASSERT_TRUE(manager.CreateProfile(L"Larch"));
    EXPECT_TRUE(mFolder.Exists("Profile_02.xml"));
}

TEST_F(ProfileManagerTest, TenProfilesLeaveNoSlotAndWriteNothing) {
    ProfileManager manager(0);
    manager.Load();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(manager.CreateProfile(L"Player " + std::to_wstring(i)));
    EXPECT_EQ(mFolder.Read("Profile_10.xml").empty(), false);
    // The listing is taken while all ten slots are full, so a file left by the refused eleventh
    // creation would show as a difference.
    const std::vector<std::string> before = mFolder.List();
    int slot = -1;
    EXPECT_FALSE(manager.FindFreeSlot(slot));
    EXPECT_FALSE(manager.CreateProfile(L"Eleventh"));
    EXPECT_EQ(mFolder.List(), before);
    EXPECT_EQ(manager.GetProfileCount(), 10);
}

TEST_F(ProfileManagerTest, TwoFilesWithOneNameListOnceAndTheHiddenFileIsNotReplaced) {
    WriteProfile(3, L"Twin");
    WriteProfile(1, L"Twin");
    WriteProfile(0, L"Solo");
    // The files were written in the order 3, 1, 0, but the list follows the slots, and of two
    // equal names the lower slot wins.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Solo@0", "Twin@1"}));
    ProfileManager manager(0);
    manager.Load();
    // Slot 3 is not listed, but its file is still there.
    ASSERT_TRUE(manager.CreateProfile(L"New"));
    ASSERT_TRUE(manager.CreateProfile(L"Newer"));
    // "New" takes slot 2, and "Newer" must pass over slot 3 to reach 4. A search that looked only
    // at the list would find slot 3 free and overwrite the hidden Twin.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Solo@0", "Twin@1", "New@2", "Newer@4"}));
}

TEST_F(ProfileManagerTest, ListLookupsAndKeys) {
    WriteProfile(4, L"Rowan");
    ProfileManager manager(0);
    manager.Load();
    std::wstring name = L"unchanged";
    // The number is a position in the list, not a slot: the one profile sits in slot 4 but at
    // position 0. Out-of-range positions leave the output as it was.
    EXPECT_FALSE(manager.GetProfileName(-1, name));
    EXPECT_FALSE(manager.GetProfileName(1, name));
    EXPECT_EQ(name, L"unchanged");
    EXPECT_TRUE(manager.GetProfileName(0, name));
    EXPECT_EQ(name, L"Rowan");
    // Names compare exactly.
    EXPECT_FALSE(manager.HasProfileNamed(L"rowan"));
    ProfileEntry entry;
    ASSERT_TRUE(manager.FindProfileByName(L"Rowan", entry));
    EXPECT_EQ(entry.mSlot, 4);

    EXPECT_EQ(manager.QualifyKey("MusicVolume"), "MusicVolume");
    // Manager 0 uses keys as they are, while another number becomes a prefix that keeps its
    // settings apart.
    EXPECT_EQ(ProfileManager(2).QualifyKey("MusicVolume"), "2.MusicVolume");
    EXPECT_EQ(MakeProfileId(9), "Profile_10");
    EXPECT_EQ(ProfileManager::MakeProfileFileName(0), "Profile_01.xml");
}

TEST_F(ProfileManagerTest, ANonLatinNameSurvivesASaveAndALoad) {
    // The characters take one, two or three bytes in UTF-8: U+017B is written as C5 BB and U+6771
    // as E6 9D B1.
    const std::wstring name = L"\u017b\u00f3\u0142w \u6771\u4eac"; // Żółw 東京
    {
        ProfileManager manager(0);
        manager.Load();
        ASSERT_TRUE(manager.CreateProfile(name));
    }
    // UTF-8 on disk, in the per-user folder of $XDG_DATA_HOME.
    EXPECT_NE(mFolder.Read("Profile_01.xml").find("\xC5\xBB\xC3\xB3\xC5\x82w \xE6\x9D\xB1\xE4\xBA\xAC"),
              std::string::npos);
    ProfileManager manager(0);
    manager.Load();
    ASSERT_TRUE(manager.HasProfileNamed(name));
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(manager.LoadProfileByName(profile, name));
    EXPECT_EQ(profile->GetName(), name);
    // The id comes from the slot and not from the name, so file names stay plain ASCII whatever
    // the player types.
    EXPECT_EQ(profile->GetId(), "Profile_01");
}

TEST_F(ProfileManagerTest, ANewProfileHoldsNineteenTrophiesAndRewritesItsFileUnchanged) {
    ProfileManager manager(0);
    manager.Load();
    // A fatal failure inside the helper would return only from the helper; this wrapper stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(SaveSampleProfile(manager));
    const std::string written = mFolder.Read("Profile_01.xml");
    EXPECT_EQ(CountItems(written, "mTrophies"), 19);
    EXPECT_EQ(CountItems(written, "m_completedGames"), 1);
    for (const char* key : {"ArchTrophy", "AllHoUnderTimeTrophy", "ELUTTrophy"})
        EXPECT_NE(written.find(key), std::string::npos) << key;

    std::shared_ptr<PlayerProfile> reread;
    ASSERT_TRUE(manager.LoadProfile(reread, "Profile_01"));
    ASSERT_EQ(reread->GetTrophies().size(), 19u);
    ASSERT_TRUE(manager.SaveProfile(reread));
    // Loading and saving must give the same bytes, so no field is lost, reordered or rounded on
    // the way. The third profile repeats this from the file that was itself rewritten.
    EXPECT_EQ(mFolder.Read("Profile_01.xml"), written);
    std::shared_ptr<PlayerProfile> third;
    ASSERT_TRUE(manager.LoadProfile(third, "Profile_01"));
    ASSERT_TRUE(manager.SaveProfile(third));
    EXPECT_EQ(mFolder.Read("Profile_01.xml"), written);
}

TEST_F(ProfileManagerTest, UnreadableFilesAreListedByFileNameOrLeftOut) {
    WriteProfile(0, L"Oak");
    // No archive header: listed under its file name, but cannot be loaded.
    mFolder.Write("Profile_02.xml", "not an archive");
    // A header without a name: left out.
    const std::string oak = mFolder.Read("Profile_01.xml");
    // The file is cut just before its name element, so the archive header is intact but no name
    // can be read.
    mFolder.Write("Profile_03.xml", oak.substr(0, oak.find("<name>")));
    // The damaged file keeps its place at slot 1 and shows its whole file name, while the nameless
    // one in slot 2 does not appear.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Oak@0", "Profile_02.xml@1"}));
    ProfileManager manager(0);
    manager.Load();
    std::shared_ptr<PlayerProfile> profile;
    EXPECT_FALSE(manager.LoadProfileByName(profile, L"Profile_02.xml"));
    EXPECT_EQ(profile, nullptr);
    // A damaged body is no profile either, and a missing file none at all.
    mFolder.Write("Profile_01.xml", oak.substr(0, oak.size() / 2));
    EXPECT_FALSE(manager.LoadProfile(profile, "Profile_01"));
    EXPECT_FALSE(manager.LoadProfile(profile, "Profile_07"));
}

TEST_F(ProfileManagerTest, DeletingTakesTheTemporariesAlongAndAnswersFalseWhenAFileStays) {
    WriteProfile(0, L"Oak");
    WriteProfile(1, L"Ash");
    // What killed writes left of Ash's files, and files that are not the game's.
    for (const char* name : {"Profile_02.locsave", "Profile_02.xml.Ab12Cd", "Profile_02.locsave.Zz99Yy",
                             "Profile_02.xml.bak", "Profile_02.xml.Ab12C"})
        mFolder.Write(name, "x");
    ProfileManager manager(0);
    manager.Load();
    EXPECT_TRUE(manager.DeleteProfile(L"Ash", ".locsave"));
    // Temporaries carry a suffix of six characters, as in ".Ab12Cd", and those are removed.
    // ".Ab12C" has five and ".bak" three, so both stay.
    EXPECT_EQ(mFolder.List(), (std::vector<std::string>{"Profile_01.xml", "Profile_02.xml.Ab12C", "Profile_02.xml.bak"}));

    // A save that cannot be deleted keeps the profile whole and listed.
    std::filesystem::create_directories(mFolder.File("Profile_01.locsave/inside"));
    EXPECT_FALSE(manager.DeleteProfile(L"Oak", ".locsave"));
    EXPECT_TRUE(manager.HasProfileNamed(L"Oak"));
    EXPECT_TRUE(mFolder.Exists("Profile_01.xml"));
    EXPECT_FALSE(manager.DeleteProfile(L"Elm", ".locsave")) << "not listed";
}

TEST_F(ProfileManagerTest, CurrentProfileNameFollowsTheStoredId) {
    ProfileManager manager(0);
    manager.Load();
    std::wstring name;
    EXPECT_FALSE(manager.GetCurrentProfileName(name));
    ASSERT_TRUE(manager.CreateProfile(L"Oak"));
    manager.SetString("CurrentProfilePath", "Profile_01");
    ASSERT_TRUE(manager.GetCurrentProfileName(name));
    EXPECT_EQ(name, L"Oak");
    ASSERT_TRUE(manager.DeleteProfile(L"Oak", ".locsave"));
    // The stored id still says Profile_01, but no such profile exists any more, so a leftover id
    // yields no name.
    EXPECT_FALSE(manager.GetCurrentProfileName(name));
    // An id reaching outside the folder reads nothing.
    manager.SetString("CurrentProfilePath", "../Quillmere/Profile_01");
    EXPECT_FALSE(manager.GetCurrentProfileName(name));
}

// ---------------------------------------------------------------- the settings file

TEST_F(ProfileManagerTest, SettingsAreWrittenToGlobalcfgAndReadBack) {
    {
        ProfileManager store(0);
        store.Load();
        store.SetInt("MasterVolume", 40);
        store.SetBool("Muted", true);
        store.SetString("CurrentProfilePath", "Profile_03");
        ASSERT_TRUE(store.Save());
    }
    const std::string file = mFolder.Read("globalcfg.xml");
    EXPECT_NE(file.find("<name>Global Configuration Profile</name>"), std::string::npos);
    EXPECT_EQ(CountItems(file, "mTrophies"), 0);
    ProfileManager store(0);
    store.Load();
    int volume = 0;
    bool muted = false;
    std::string id;
    // The default of 100 differs from the stored 40, so a lookup that missed could not pass for a
    // hit.
    EXPECT_TRUE(store.GetInt("MasterVolume", &volume, 100));
    EXPECT_EQ(volume, 40);
    EXPECT_TRUE(store.GetBool("Muted", &muted, false));
    EXPECT_TRUE(muted);
    EXPECT_TRUE(store.GetString("CurrentProfilePath", id, ""));
    EXPECT_EQ(id, "Profile_03");
    // The global profile is not a player.
    EXPECT_EQ(store.GetProfileCount(), 0);
}

// The settings copies in "m_Vars" win over the members; copies that do not convert give defaults, and
// a file that does not read at all gives a store of defaults.
TEST_F(ProfileManagerTest, SettingsCopiesInTheValuesWinAndBadOnesGiveDefaults) {
    {
        ProfileManager store(0);
        store.Load();
        store.SetInt("MasterVolume", 40);
        ASSERT_TRUE(store.Save());
    }
    // Each variant below is made from this intact text, so the damages do not add up.
    const std::string good = mFolder.Read("globalcfg.xml");
    // The text between the first "from" and the next "to" after it replaced.
    auto replaced = [&good](const std::string& from, const std::string& to, const std::string& value) {
        const size_t open = good.find(from);
        EXPECT_NE(open, std::string::npos) << from;
        const size_t close = good.find(to, open + from.size());
        // Both markers stay and only the text between them changes: with "<mfSoundVolume>", its
        // closing tag and "abc", the element becomes <mfSoundVolume>abc</mfSoundVolume>.
        return good.substr(0, open + from.size()) + value + good.substr(close);
    };
    auto withCopy = [&replaced](const std::string& key, const std::string& value) {
        // The newline and three tabs must match the archive's indentation exactly, or the search
        // finds nothing and the expectation above reports it.
        return replaced("<first>" + key + "</first>\n\t\t\t<second>", "</second>", value);
    };
    // The element itself holds 1.
    EXPECT_FLOAT_EQ(std::stof(good.substr(good.find("<mfMusicVolume>") + 15)), 1.0f);

    mFolder.Write("globalcfg.xml", withCopy("mfMusicVolume", "0.5"));
    ProfileManager halfMusic(0);
    halfMusic.Load();
    EXPECT_FLOAT_EQ(halfMusic.GetGlobalProfile()->GetMusicVolume(), 0.5f);

    mFolder.Write("globalcfg.xml", withCopy("mfSoundVolume", "abc"));
    ProfileManager badCopy(0);
    badCopy.Load();
    int volume = 0;
    // A copy that does not convert costs only its own setting: the volume falls back to 1.0, while
    // MasterVolume keeps its 40.
    EXPECT_TRUE(badCopy.GetInt("MasterVolume", &volume, 100)) << "the file still loads";
    EXPECT_EQ(volume, 40);
    EXPECT_FLOAT_EQ(badCopy.GetGlobalProfile()->GetSoundVolume(), 1.0f);

    mFolder.Write("globalcfg.xml", withCopy("m_customCursor", "true"));
    ProfileManager badFlag(0);
    badFlag.Load();
    // "true" is not the "1" or "0" that bools are stored as, so the result here is the default,
    // which happens to be true as well.
    EXPECT_TRUE(badFlag.GetGlobalProfile()->IsCustomCursor());

    // This time the element itself is damaged, not its copy. The archive reader fails on it, and
    // the entire file is given up.
    const std::string badElement = replaced("<mfSoundVolume>", "</mfSoundVolume>", "abc");
    mFolder.Write("globalcfg.xml", badElement);
    ProfileManager broken(0);
    broken.Load();
    EXPECT_FALSE(broken.GetInt("MasterVolume", &volume, 100));
    // The variable still held 40 from the store before, so 100 shows that the default was written
    // into it.
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(WStringToUTF8(broken.GetGlobalProfile()->GetName()), "Global Configuration Profile");
    // ... and is written anew at the next save.
    EXPECT_TRUE(broken.Save());
    EXPECT_NE(mFolder.Read("globalcfg.xml"), badElement);
}

// A trophy of a class without export key makes the archive fail halfway through the profile.
class UnregisteredTrophy : public TrophyBase {
public:
    void DrawRow(int, int, Graphics*) override {}

private:
    // Boost reaches the private serialize function through this friend.
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        // Writes the base class's fields, and also tells Boost how the two classes are related,
        // which it needs for pointers to the base.
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
    }
};

TEST_F(ProfileManagerTest, AWriteThatFailsMidwayKeepsTheOldFile) {
    ProfileManager manager(0);
    manager.Load();
    ASSERT_TRUE(manager.CreateProfile(L"Oak"));
    const std::string before = mFolder.Read("Profile_01.xml");
    const std::vector<std::string> files = mFolder.List();
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(manager.LoadProfile(profile, "Profile_01"));
    // The added points would appear in the file if any part of the new state replaced the old.
    profile->AddPoints(500);
    // The profile holds trophies as base pointers, and Boost throws when it meets an unregistered
    // class behind one. SaveProfile has to turn that into false.
    profile->AddTrophy(std::make_shared<UnregisteredTrophy>());
    EXPECT_FALSE(manager.SaveProfile(profile));
    EXPECT_EQ(mFolder.Read("Profile_01.xml"), before);
    // The listing must match too, since new content is first written under a temporary name that a
    // failed write has to clear away.
    EXPECT_EQ(mFolder.List(), files) << "no temporary file is left behind";

    // Without a per-user folder nothing is written anywhere.
    SetAppDataFolder(L"");
    EXPECT_FALSE(ProfileManager(0).Save());
}

} // namespace
} // namespace Mivo
