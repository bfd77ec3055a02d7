// Application settings: reading and writing the store, clamping of stored values, texts and the
// settings store's values.
#include "support/AppTestSystem.h"

#include "game/profile/ProfileManager.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { mApp = std::static_pointer_cast<AppTestApp>(mSystem.MakeApp()); }
    // A missing or unreadable key comes back as -999, a value the tests do not store, so absence
    // can be told from a stored 0.
    int Stored(const std::string& key) {
        int value = -999;
        mSystem.mStore->GetInt(key, &value, -999);
        return value;
    }

    AppTestSystem mSystem;
    std::shared_ptr<AppTestApp> mApp;
};

TEST_F(SettingsTest, FirstStartWithAnEmptyStore) {
    mApp->ReadSettings();
    EXPECT_FLOAT_EQ(1.0f, mApp->GetMasterVolume());
    EXPECT_FLOAT_EQ(1.0f, mApp->GetMusicVolume());
    EXPECT_FLOAT_EQ(1.0f, mApp->GetSfxVolume());
    EXPECT_FALSE(mApp->IsMuted());
    // Reading raises the InProgress mark and WriteSettings lowers it again, so a store still
    // holding 1 belongs to a run that has not written its settings.
    EXPECT_EQ(1, Stored("InProgress"));
    // The store was written: a new one reads it back from the per-user folder.
    ProfileManager reread(0);
    reread.Load();
    int inProgress = 0;
    EXPECT_TRUE(reread.GetInt("InProgress", &inProgress, 0));
    EXPECT_EQ(1, inProgress);
}

TEST_F(SettingsTest, WritingTruncatesPercentagesAndClearsInProgress) {
    // 0.567 is 56.7 percent; the fraction is cut off and not rounded, so 56 is stored and not 57.
    mApp->SetMasterVolume(0.567f);
    mApp->SetMusicVolume(0.25f);
    mApp->SetSfxVolume(1.0f);
    mApp->WriteSettings();
    EXPECT_EQ(56, Stored("MasterVolume"));
    EXPECT_EQ(25, Stored("MusicVolume"));
    EXPECT_EQ(100, Stored("SfxVolume"));
    EXPECT_EQ(0, Stored("Muted"));
    EXPECT_EQ(0, Stored("InProgress"));
}

struct StoredCase {
    const char* master;
    const char* muted;
    float masterVolume;
    int muteCount;
};

// A hand-edited store never gives a volume outside 0..1 or a negative mute count.
TEST_F(SettingsTest, StoredValuesAreClampedWhenRead) {
    // 150 percent is cut to 1.0 and -20 is raised to 0.0, while 40 passes through as 0.4. Text
    // that is no number falls back to the defaults, full volume and a mute count of 0.
    const StoredCase cases[] = {
        {"150", "0", 1.0f, 0}, {"-20", "-3", 0.0f, 0}, {"40", "2", 0.4f, 2}, {"abc", "x", 1.0f, 0},
    };
    for (const StoredCase& c : cases) {
        // A fresh system for each case keeps the values stored by one case from reaching the next.
        AppTestSystem system;
        auto app = std::static_pointer_cast<AppTestApp>(system.MakeApp());
        system.mStore->SetString("MasterVolume", c.master);
        system.mStore->SetString("Muted", c.muted);
        app->ReadSettings();
        EXPECT_FLOAT_EQ(c.masterVolume, app->GetMasterVolume()) << c.master;
        EXPECT_EQ(c.muteCount, app->GetMuteCount()) << c.muted;
    }
}

TEST_F(SettingsTest, EveryKeyIsQualifiedByTheStore) {
    // Both pointers must name the same new store, because Stored looks in mStore and has to see
    // what the application writes.
    mSystem.mStore = std::make_shared<ProfileManager>(2);
    mSystem.mConfiguration = mSystem.mStore;
    mApp->WriteSettings();
    // Stored hands its key over unchanged, so the value is found only under the prefixed name.
    // Store 0 adds no prefix, which is why the other tests can use bare keys.
    EXPECT_EQ(100, Stored("2.MasterVolume"));
    EXPECT_EQ(-999, Stored("MasterVolume"));
    EXPECT_EQ("plain", ProfileManager(0).QualifyKey("plain"));
}

TEST_F(SettingsTest, UnmuteWithoutMuteReappliesTheVolume) {
    mSystem.mMusic = mSystem.mMusicRecorder;
    mApp->SetMasterVolume(0.5f);
    // Calls recorded while setting up are dropped, so that the comparison below sees just what
    // Unmute does.
    mSystem.mMusicRecorder->mCalls.clear();
    mApp->Unmute(false);
    // The count stays at 0 and does not drop to -1, yet the volume is still sent and the music
    // resumed.
    EXPECT_EQ(0, mApp->GetMuteCount());
    EXPECT_EQ((std::vector<std::string>{"SetMasterVolume(0.5)", "ResumeAllMusic()"}),
              mSystem.mMusicRecorder->mCalls);
}

TEST_F(SettingsTest, StringTableLookups) {
    std::wstring out = L"unchanged";
    // An empty key leaves the output alone, whereas an unknown key is copied into it as its own
    // text. Both answer false.
    EXPECT_FALSE(mApp->GetString("", out));
    EXPECT_EQ(L"unchanged", out);
    EXPECT_FALSE(mApp->GetString("ABC", out));
    EXPECT_EQ(L"ABC", out);
    EXPECT_EQ(L"fallback", mApp->GetString("", std::string("fallback")));
    mApp->AddString("TITLE", L"First");
    // Adding a key a second time replaces its text.
    mApp->AddString("TITLE", L"Later");
    EXPECT_EQ(L"Later", mApp->GetString("TITLE"));
    EXPECT_EQ(L"Later", mApp->GetString("TITLE", std::string("fallback")));
}

TEST_F(SettingsTest, PropertyIntWithoutPropertiesSceneIsOne) {
    EXPECT_EQ(1, mApp->GetPropertyInt("COMBO_LENGTH"));
    // A scene that cannot be found leaves the answer at 1, the same as before any load.
    mApp->LoadPropertiesScene("NoSuchScene");
    EXPECT_EQ(1, mApp->GetPropertyInt("COMBO_LENGTH"));
}

TEST(ProfileManagerTest, KeepsValuesAsTextAndAnswersWhetherOneWasRead) {
    ProfileManager store(0);
    int number = 0;
    bool flag = false;
    std::string text;
    // A failed read still writes the given default to the output; the return value alone tells a
    // default from a stored value.
    EXPECT_FALSE(store.GetInt("n", &number, 7));
    EXPECT_EQ(7, number);
    store.SetInt("n", -12);
    EXPECT_TRUE(store.GetInt("n", &number, 7));
    EXPECT_EQ(-12, number);
    // The whole text has to be a number here, unlike StringToInt, which accepts "12abc" as 12.
    store.SetString("n", "12x");
    EXPECT_FALSE(store.GetInt("n", &number, 7));
    EXPECT_EQ(7, number);
    store.SetBool("b", true);
    EXPECT_TRUE(store.GetBool("b", &flag, false));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(store.GetString("missing", text, "def"));
    EXPECT_EQ("def", text);
}

} // namespace
} // namespace Mivo
