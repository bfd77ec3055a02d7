// The game started on a damaged profile or settings file: it reaches the main menu, names the file on stderr,
// leaves every file as it was, and lets the player go on with another profile. Also the game's own
// temporary files that writes killed midway leave behind, removed at the next start.
#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/core/LocationSave.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "support/GameFixture.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <random>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace Mivo {
namespace {

const int kEnter = 13;

using Files = std::map<std::string, std::string>;

// The per-user folder the boot will use, before the boot.
std::wstring UserFolder() { return QueryAppDataFolder() + L"/Brennick/Quillmere/"; }

Files ReadFolder(const std::wstring& folder) {
    Files files;
    for (const std::wstring& name : ListDiskFolder(folder))
        files[WStringToUTF8(name)] = ReadFile(WStringToUTF8(folder + name));
    return files;
}

// Three players, Ben the last one, as a previous run left them: settings with the values a start writes.
void WritePlayers() {
    const std::wstring folder = UserFolder();
    MakeDirs(folder);
    const std::wstring previous = GetAppDataFolder();
    SetAppDataFolder(folder);
    ProfileManager store(0);
    store.Load();
    for (const wchar_t* name : {L"Ann", L"Ben", L"Cy"}) {
        ASSERT_TRUE(store.CreateProfile(name));
        std::shared_ptr<PlayerProfile> profile;
        ASSERT_TRUE(store.LoadProfileByName(profile, name));
        BuildProfileTrophies(profile);
        profile->AddCompletedGame("Trophy");
        ASSERT_TRUE(store.SaveProfile(profile));
    }
    store.SetString("CurrentProfilePath", "Profile_02");
    store.SetInt("InProgress", 1);
    ASSERT_TRUE(store.Save());
    SetAppDataFolder(previous);
}

struct Damage {
    const char* mName;
    std::string (*mApply)(const std::string& whole);
};

std::string CutAt(const std::string& whole, int percent) { return whole.substr(0, whole.size() * percent / 100); }

// The first number of the first match's group 1 replaced.
std::string Renumbered(const std::string& whole, const std::string& pattern, const std::string& number) {
    std::smatch match;
    if (!std::regex_search(whole, match, std::regex(pattern)))
        return whole;
    return whole.substr(0, static_cast<size_t>(match.position(1))) + number +
           whole.substr(static_cast<size_t>(match.position(1) + match.length(1)));
}

const Damage kDamages[] = {
    {"CutInsideTheLastEndTag",
     [](const std::string& w) { return w.substr(0, w.rfind("</boost_serialization>") + 12); }},
    {"Cut10", [](const std::string& w) { return CutAt(w, 10); }},
    {"Cut20", [](const std::string& w) { return CutAt(w, 20); }},
    {"Cut30", [](const std::string& w) { return CutAt(w, 30); }},
    {"Cut40", [](const std::string& w) { return CutAt(w, 40); }},
    {"Cut50", [](const std::string& w) { return CutAt(w, 50); }},
    {"Cut60", [](const std::string& w) { return CutAt(w, 60); }},
    {"Cut70", [](const std::string& w) { return CutAt(w, 70); }},
    {"Cut80", [](const std::string& w) { return CutAt(w, 80); }},
    {"Cut90", [](const std::string& w) { return CutAt(w, 90); }},
    // The first trophy class's id in a profile; the settings hold no trophy, so the last class id there.
    {"ChangedClassId",
     [](const std::string& w) {
         if (w.find("class_name=") != std::string::npos)
             return Renumbered(w, "class_id=\"(\\d+)\" class_name=", "40");
         const size_t last = w.rfind("class_id=\"");
         return w.substr(0, last) + Renumbered(w.substr(last), "class_id=\"(\\d+)\"", "40");
     }},
    {"CountOf300000000", [](const std::string& w) { return Renumbered(w, "<count>(\\d+)</count>", "300000000"); }},
    {"Empty", [](const std::string&) { return std::string(); }},
    {"NotXml", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\x00\x00 not a profile", 24); }},
    {"InvalidUtf8InTheName",
     [](const std::string& w) {
         const size_t name = w.find("<name>") + 6;
         return w.substr(0, name) + "\xC3\x28\xFF" + w.substr(name);
     }},
};

struct DamagedStart {
    const Damage* mDamage;
    bool mSettings; // globalcfg.xml rather than the last player's file
};

std::string CaseName(const ::testing::TestParamInfo<DamagedStart>& info) {
    return std::string(info.param.mSettings ? "Settings" : "LastProfile") + info.param.mDamage->mName;
}

std::vector<DamagedStart> AllCases() {
    std::vector<DamagedStart> cases;
    for (bool settings : {false, true})
        for (const Damage& damage : kDamages)
            cases.push_back({&damage, settings});
    return cases;
}

class DamagedProfilesAtStart : public GameFixture, public ::testing::WithParamInterface<DamagedStart> {
protected:
    std::string DamagedFile() const { return GetParam().mSettings ? "globalcfg.xml" : "Profile_02.xml"; }

    void BeforeBoot() override {
        WritePlayers();
        const std::string path = WStringToUTF8(UserFolder()) + DamagedFile();
        const std::string whole = ReadFile(path);
        const std::string damaged = GetParam().mDamage->mApply(whole);
        ASSERT_NE(damaged, whole) << "the damage did not apply";
        ASSERT_TRUE(ReplaceDiskFile(UTF8ToWString(path), damaged));
        mBefore = ReadFolder(UserFolder());
        ::testing::internal::CaptureStderr();
        mCapturing = true;
    }
    void TearDown() override {
        StopCapture();
        GameFixture::TearDown();
    }
    std::string StopCapture() {
        if (mCapturing)
            mStderr = ::testing::internal::GetCapturedStderr();
        mCapturing = false;
        return mStderr;
    }

    std::shared_ptr<TMenuScreen> SettledMenu() {
        auto menu = std::dynamic_pointer_cast<TMenuScreen>(WaitForMainMenu());
        if (menu)
            RunFor(2.0f);
        return menu;
    }

    Files mBefore;
    bool mCapturing = false;
    std::string mStderr;
};

TEST_P(DamagedProfilesAtStart, TheMenuComesUpAndNoFileIsRewrittenFromIt) {
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    const std::string errors = StopCapture();
    EXPECT_NE(errors.find(DamagedFile()), std::string::npos) << errors;
    EXPECT_EQ(GetCurrentProfile(), nullptr);

    Files after = ReadFolder(UserFolder());
    // Damaged settings give defaults and are written anew; every other file stays as it was, the damaged
    // profile too.
    if (GetParam().mSettings) {
        mBefore.erase("globalcfg.xml");
        after.erase("globalcfg.xml");
    }
    EXPECT_EQ(after, mBefore);

    ChooseProfileWidget& list = *menu->GetProfileList();
    if (GetParam().mSettings) {
        // No last player is known: the name frame, whose Cancel takes the first profile.
        ASSERT_TRUE(menu->IsCreateFrameOpen());
        menu->OnCreateProfileCancel();
    } else {
        // The list is open and says why; another player goes on.
        ASSERT_TRUE(list.mVisible);
        EXPECT_TRUE(list.IsLoadFailedShown());
        EXPECT_FALSE(menu->IsCreateFrameOpen());
        list.SelectRow(0);
        list.OnOk();
    }
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Ann");
    EXPECT_FALSE(list.mVisible);
    EXPECT_TRUE(menu->IsPlayerNameFrameShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProfilesAtStart, ::testing::ValuesIn(AllCases()), CaseName);

// ---------------------------------------------------------------- the notices

class ProfileNoticesTest : public GameFixture {
protected:
    std::shared_ptr<TMenuScreen> SettledMenu() {
        auto menu = std::dynamic_pointer_cast<TMenuScreen>(WaitForMainMenu());
        if (menu)
            RunFor(2.0f);
        return menu;
    }
};

class DamagedListedProfileTest : public ProfileNoticesTest {
protected:
    void BeforeBoot() override {
        WritePlayers();
        // Ben's file keeps its name but loses its end.
        const std::string path = WStringToUTF8(UserFolder()) + "Profile_02.xml";
        const std::string whole = ReadFile(path);
        ASSERT_TRUE(ReplaceDiskFile(UTF8ToWString(path), whole.substr(0, whole.size() - 40)));
    }
};

TEST_F(DamagedListedProfileTest, ChoosingItSaysSoAndAnotherStillLoads) {
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ChooseProfileWidget& list = *menu->GetProfileList();
    ASSERT_TRUE(list.mVisible);
    ASSERT_EQ(list.GetNames(), (std::vector<std::wstring>{L"Ann", L"Ben", L"Cy"}));
    list.SelectRow(2);
    EXPECT_FALSE(list.IsLoadFailedShown()) << "a new choice hides the notice";
    list.SelectRow(1);
    list.OnOk();
    EXPECT_TRUE(list.IsLoadFailedShown());
    EXPECT_TRUE(list.mVisible);
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    // Exit takes the first profile, which loads.
    list.OnExit();
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Ann");
    EXPECT_FALSE(list.mVisible);
}

// Ten files, two of one name: nine listed, so the list offers New, but no slot is free.
class NoFreeSlotTest : public ProfileNoticesTest {
protected:
    void BeforeBoot() override {
        const std::wstring folder = UserFolder();
        MakeDirs(folder);
        const std::wstring previous = GetAppDataFolder();
        SetAppDataFolder(folder);
        ProfileManager store(0);
        for (int slot = 0; slot < ProfileManager::kSlotCount; ++slot) {
            auto profile = std::make_shared<PlayerProfile>();
            profile->SetName(slot == 9 ? L"P0" : L"P" + std::to_wstring(slot));
            ASSERT_TRUE(store.WriteProfileFile(profile, MakeProfileId(slot)));
        }
        SetAppDataFolder(previous);
    }
};

TEST_F(NoFreeSlotTest, ANameThatCannotBeCreatedIsToldOnTheFrame) {
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    ASSERT_EQ(GetProfileManager()->GetProfileCount(), 9);
    TypeText("Zed");
    PressKey(kEnter);
    Step();
    EXPECT_TRUE(menu->IsCreateFrameOpen());
    EXPECT_TRUE(menu->IsCreateFailedWarningShown());
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    // The next key hides it again.
    TypeText("a");
    Step();
    EXPECT_FALSE(menu->IsCreateFailedWarningShown());
}

// ---------------------------------------------------------------- writes killed midway

// A child process writes the profile, its location save and the settings in a loop until it is killed at
// a random moment, 30 times. Each time every file is whole; the next start removes the temporaries.
class KilledWritesTest : public ProfileNoticesTest {
protected:
    void BeforeBoot() override {
        WritePlayers();
        const std::wstring folder = UserFolder();
        const std::wstring previous = GetAppDataFolder();
        SetAppDataFolder(folder);
        ProfileManager store(0);
        store.Load();
        std::shared_ptr<PlayerProfile> profile;
        ASSERT_TRUE(store.LoadProfile(profile, "Profile_01"));
        // Two versions of each file, written in turn.
        std::vector<std::pair<std::wstring, std::string>> writes;
        for (int round = 0; round < 2; ++round) {
            profile->AddPoints(100);
            std::string bytes;
            ASSERT_TRUE(store.WriteProfileFile(profile, "Profile_01"));
            ASSERT_TRUE(ReadDiskFile(folder + L"Profile_01.xml", bytes));
            writes.emplace_back(folder + L"Profile_01.xml", bytes);
            writes.emplace_back(folder + L"Profile_01.locsave",
                                MakeLocationSaveFile(std::string(4096 * (round + 1), static_cast<char>('a' + round))));
            store.SetInt("MusicVolume", 10 + round);
            ASSERT_TRUE(store.Save());
            ASSERT_TRUE(ReadDiskFile(folder + L"globalcfg.xml", bytes));
            writes.emplace_back(folder + L"globalcfg.xml", bytes);
        }
        for (const auto& write : writes) {
            mWritten[write.first].push_back(write.second);
            ASSERT_TRUE(ReplaceDiskFile(write.first, write.second));
        }

        std::mt19937 random(47);
        for (int round = 0; round < 30; ++round) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (size_t i = 0;; i = (i + 1) % writes.size())
                    ReplaceDiskFile(writes[i].first, writes[i].second);
            }
            usleep(std::uniform_int_distribution<useconds_t>(1000, 15000)(random));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            for (const auto& file : mWritten) {
                std::string bytes;
                ASSERT_TRUE(ReadDiskFile(file.first, bytes));
                EXPECT_NE(std::find(file.second.begin(), file.second.end(), bytes), file.second.end())
                    << WStringToUTF8(file.first) << " is not whole after round " << round;
            }
            std::shared_ptr<PlayerProfile> reread;
            EXPECT_TRUE(store.LoadProfile(reread, "Profile_01"));
            std::string save;
            std::string body;
            ASSERT_TRUE(ReadDiskFile(folder + L"Profile_01.locsave", save));
            EXPECT_EQ(CheckLocationSaveFile(save, body), eLocationSaveCheck::Accepted);
        }
        // One left on purpose, whatever the rounds left, and files that are not the game's temporaries.
        for (const char* name : {"Profile_03.locsave.Ab12Cd", "Profile_01.xml.bak", "globalcfg.xml.old", "notes.txt"})
            ASSERT_TRUE(ReplaceDiskFile(folder + UTF8ToWString(name), "x"));
        SetAppDataFolder(previous);
    }

    std::map<std::wstring, std::vector<std::string>> mWritten;
};

TEST_F(KilledWritesTest, EveryFileStaysWholeAndTheNextStartRemovesTheTemporaries) {
    ASSERT_NE(SettledMenu(), nullptr);
    const std::regex temporary("(globalcfg\\.xml|Profile_\\d\\d\\.(xml|locsave))\\.[A-Za-z0-9]{6}");
    std::vector<std::string> names;
    for (const auto& file : ReadFolder(UserFolder())) {
        EXPECT_FALSE(std::regex_match(file.first, temporary)) << file.first;
        names.push_back(file.first);
    }
    for (const char* kept : {"Profile_01.xml.bak", "globalcfg.xml.old", "notes.txt"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
    // The last player comes back whole.
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Ben");
}

} // namespace
} // namespace Mivo
