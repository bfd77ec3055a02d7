// The game application: its own command manager, stepped while the window has focus; and the booted game: the
// settings InitGame fixes, the first screens, the close request and its retry, the quit question's saving, and
// the hand-over to a location with the music fade.
#include "base/ICursorManager.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/MenuScreen.h"
#include "game/profile/TrophyRows.h"
#include "game/frontend/WowScreen.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "support/AppTestSystem.h"
#include "support/GameFixture.h"
#include "support/GameProcess.h"
#include "support/SceneCoreScreen.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Drives a GameApp in two ways. The first fixture puts a bare GameApp on a test system whose clock
// it moves by hand, and sums the steps given to one command to see which frames reach the command
// manager. The second boots the game and steps its frames, and where the quit question matters it
// swaps in a menu spawner so that the test, not a player, gives the answer. Many expectations hold
// only between two particular steps, so the order of stepping and checking is part of each test.
class GameAppCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mApp = std::make_shared<GameApp>();
        mSystem.MakeApp(mApp);
        // Sums the steps the manager hands out, so mElapsed is the time in seconds that commands
        // have seen: one frame of 50 ms adds 0.05.
        mApp->GetCommandManager().AddUpdateCommand([this](float step) { mElapsed += step; }, 10.0f, 0.0f);
        mApp->UpdateFrame(); // starts the frame clock
    }
    // One frame of the main loop, ms milliseconds after the last.
    void Frame(uint32_t ms) {
        // The clock has to move first, because the frame's step is the time since the previous
        // UpdateFrame.
        mSystem.Advance(ms);
        mApp->UpdateFrame();
    }

    // Declared before mApp, so it is destroyed after the fixture has let go of its reference to
    // the app.
    AppTestSystem mSystem;
    std::shared_ptr<GameApp> mApp;
    float mElapsed = 0.0f;
};

TEST_F(GameAppCommandsTest, CommandsRunOnlyWhileTheWindowHasFocus) {
    Frame(50);
    EXPECT_FLOAT_EQ(0.05f, mElapsed);

    // Minimised: the frame update still runs, the commands wait.
    mApp->SetMinimized(true);
    ASSERT_FALSE(mApp->HasFocus());
    Frame(50);
    // Calls the update directly too: had it reached the commands, its 0.05 would show in the sum.
    mApp->UpdateApp(0.05f);
    EXPECT_FLOAT_EQ(0.05f, mElapsed);

    mApp->SetMinimized(false);
    Frame(50);
    // 0.05 + 0.05: the 50 ms spent minimised are dropped, not made up for in the first frame with
    // focus.
    EXPECT_FLOAT_EQ(0.1f, mElapsed);

    // Inactive: no frame update at all.
    mApp->SetActive(false);
    Frame(50);
    EXPECT_FLOAT_EQ(0.1f, mElapsed);
    mApp->SetActive(true);
    Frame(30);
    // 0.1 + 0.03. If the inactive 50 ms were carried into this frame, the sum would be 0.18.
    EXPECT_FLOAT_EQ(0.13f, mElapsed);
}

// ---------------------------------------------------------------- the booted game

// A menu whose yes/no question waits for the test's answer.
class QuestionMenu : public TMenuWidget {
public:
    explicit QuestionMenu(GamesBase* owner) : TMenuWidget(owner) {}
    // Keeps the callback without calling it, so nothing that depends on a yes happens until the
    // test runs mOnYes itself. A second question replaces the kept callback and raises the count.
    void ConfirmWithYesNo(const Callback& onYes) override
    {
        ++mAsked;
        mOnYes = onYes;
    }
    int mAsked = 0;
    Callback mOnYes;
};

// Remembers the last menu it made, so a test can reach the menu that a scene was given. mLast is
// null until the first Spawn, which is why the tests assert it before use.
class QuestionMenuSpawner : public TMenuWidgetSpawner {
public:
    std::shared_ptr<TMenuWidget> Spawn(GamesBase* owner) override
    {
        mLast = std::make_shared<QuestionMenu>(owner);
        return mLast;
    }
    std::shared_ptr<QuestionMenu> mLast;
};

class GameAppTest : public GameFixture {
protected:
    // The settings file says: no custom cursors.
    void BeforeBoot() override { WriteSettings({{"CustomCursors", 0}}); }

    // Frames until the start-up screens have settled on the main menu.
    std::shared_ptr<Widget> SettleOnMenu()
    {
        const std::shared_ptr<Widget> menu = WaitForMainMenu();
        Step();
        return menu;
    }

    // A scene of the scene base with a menu whose question the test answers.
    std::shared_ptr<SceneCoreScreen> ShowQuestionScene()
    {
        auto scene = std::make_shared<SceneCoreScreen>(&App());
        Show(scene);
        return scene;
    }

    // A fresh spawner for each test, as gtest builds a new fixture object every time, so no
    // question count carries over. It is used where a test hands it to a MenuSpawnerScope.
    std::shared_ptr<QuestionMenuSpawner> mQuestions = std::make_shared<QuestionMenuSpawner>();
};

TEST_F(GameAppTest, BootFixesTheGameSettings)
{
    EXPECT_EQ(App().GetInitGameCalls(), 1);
    EXPECT_EQ(App().GetTitle(), L"Quillmere");
    // The optional property file beside the game was read.
    EXPECT_EQ(App().GetString("RUNTIME_BUILD"), L"qm-data");
    EXPECT_EQ(App().GetPropertyInt("CORRECT_ACTION_POINTS"), 100) << "the points table";

    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    ASSERT_NE(cursors, nullptr);
    EXPECT_TRUE(cursors->GetCustomCursors()) << "on until a profile becomes current, whatever the settings said";
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    for (const GameCursorImage& entry : GameApp::GetCursorImages()) {
        // Guards the comparison below, which would also pass if both lookups gave null.
        EXPECT_NE(cursors->GetCursorImage(static_cast<unsigned>(entry.mId)), nullptr) << entry.mImage;
        EXPECT_EQ(cursors->GetCursorImage(static_cast<unsigned>(entry.mId)), resources->GetImage(entry.mImage));
    }
    // Gathers each id that has an image, in rising order, so an extra cursor fails the test as
    // surely as a lacking one.
    std::vector<int> set;
    for (unsigned id = 0; id < NUM_CURSORS; ++id)
        if (cursors->GetCursorImage(id) != nullptr)
            set.push_back(static_cast<int>(id));
    EXPECT_EQ(set, (std::vector<int>{0, 1, 2, 13, 14}));

    EXPECT_EQ(PlayerProfile::GetLocationNames().size(), 12u);
    PlayerProfile profile;
    profile.SetCurrentLocation("TMemoBoard");
    EXPECT_EQ(profile.GetCurrentLocation(), "TMemoBoard");
    for (const char* refused : {"TLocationC", "TrapMiniGame", "", "tlocationa"}) {
        // The profile already holds an accepted name, so a refusal shows as that name staying in
        // place.
        profile.SetCurrentLocation(refused);
        EXPECT_EQ(profile.GetCurrentLocation(), "TMemoBoard") << refused;
    }
    // Ties two lists together: a class name that GameApp lists but the profile refuses fails here,
    // so a new location must be known to both.
    for (const std::string& name : GameApp::GetLocationClassNames()) {
        profile.SetCurrentLocation(name);
        EXPECT_EQ(profile.GetCurrentLocation(), name);
    }

    // The last manifest, with the images of the trophy rows, and the playlists.
    const sTrophyRowImages& rows = GetTrophyRowImages();
    EXPECT_EQ(rows.mOkSign, "IMAGE_TROP_OK_SIGN");
    EXPECT_EQ(rows.mFailSign, "IMAGE_TROP_FAIL_SIGN");
    EXPECT_EQ(rows.mBar, "IMAGE_TROP_BAR");
    EXPECT_EQ(rows.mBarBackground, "IMAGE_TROP_BAR_BKG");
    // The names above are only strings; this asks whether the resources have an image under each.
    for (const std::string& id : {rows.mOkSign, rows.mFailSign, rows.mBar, rows.mBarBackground})
        EXPECT_TRUE(resources->HasImage(id)) << id;
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    ASSERT_NE(music, nullptr);
    for (const char* list : {"TMenuScreen", "Credits", "Cutscene1", "Cutscene2", "Cutscene7", "Cutscene9",
                             "Cutscene10", "DEFAULT"})
        EXPECT_EQ(music->GetPlaylists().count(list), 1u) << list;

    const std::shared_ptr<NotebookInfo> notebook = App().GetNotebookData();
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetChapters().size(), 8u);
    EXPECT_EQ(notebook->GetLocations().size(), 25u);
}

TEST_F(GameAppTest, TheSplashHandsOverToTheIntroScreenAndItToTheMenu)
{
    // The limit turns a boot that never reaches the intro into a failed assert instead of an
    // endless loop. Stopping at the first frame with an intro screen matters, because the pointer
    // is null again once the menu has settled.
    for (int i = 0; i < 6000 && !App().GetIntroScreen(); ++i)
        Step();
    ASSERT_NE(App().GetIntroScreen(), nullptr);

    const std::shared_ptr<Widget> top = SettleOnMenu();
    EXPECT_TRUE(App().WasIntroStarted());
    ASSERT_NE(std::dynamic_pointer_cast<TMenuScreen>(top), nullptr);
    EXPECT_EQ(App().GetIntroScreen(), nullptr) << "the settled menu released the intro screen";
    EXPECT_EQ(App().GetScreenCount(), 1) << "the splash and the intro left the stack";
    EXPECT_EQ(System::GetMusicInterface()->GetCurrentPlaylist().mName, "TMenuScreen");
}

TEST_F(GameAppTest, ACloseRequestOverTheLoadingScreenIsTriedAgainTwoSecondsLater)
{
    // In place before ShowQuestionScene builds its scene, so that the scene's menu comes from
    // mQuestions.
    MenuSpawnerScope spawner(mQuestions);
    Show(App().CreateLoadingScreen(false));
    App().CloseRequested();
    Step();
    RunFor(1.0f);
    EXPECT_FALSE(App().HasQuit());

    // Without focus the retry waits.
    App().SetMinimized(true);
    RunFor(3.0f);
    App().SetMinimized(false);
    // Shown only after the close request: the retry must look at the screen on top when it fires,
    // not the one that was there at the request.
    const std::shared_ptr<SceneCoreScreen> scene = ShowQuestionScene();
    ASSERT_NE(mQuestions->mLast, nullptr);
    // One second ran before the window was minimised, and the three without focus do not count.
    // This brings the wait to about 1.9 seconds and the next 0.2 to about 2.1, either side of the
    // two-second mark.
    RunFor(0.9f);
    EXPECT_EQ(mQuestions->mLast->mAsked, 0);
    RunFor(0.2f);
    EXPECT_EQ(mQuestions->mLast->mAsked, 1) << "the retry found a scene that asks";
    EXPECT_FALSE(App().HasQuit()) << "only the player's answer quits";
    EXPECT_TRUE(scene->IsFrozen());
}

TEST_F(GameAppTest, ConfirmingTheQuitQuestionSavesAndQuits)
{
    MenuSpawnerScope spawner(mQuestions);
    const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
    ASSERT_NE(profile, nullptr);
    profile->SetInt("QUIT_MARK", 7);
    const std::string file = WStringToUTF8(GetAppDataFolder()) + "/Profile_01.xml";
    // The mark is so far only in memory; its absence here makes its later presence proof of a new
    // write.
    ASSERT_EQ(ReadFile(file).find("QUIT_MARK"), std::string::npos);

    std::shared_ptr<SceneCoreScreen> scene = ShowQuestionScene();
    App().CloseRequested();
    ASSERT_NE(mQuestions->mLast, nullptr);
    ASSERT_EQ(mQuestions->mLast->mAsked, 1);
    EXPECT_TRUE(scene->IsFrozen());
    EXPECT_FALSE(App().HasQuit());
    // Taken before the answer, so that only a save caused by the yes is counted.
    const int saves = scene->mSaves;

    mQuestions->mLast->mOnYes();
    EXPECT_EQ(scene->mSaves, saves + 1);
    EXPECT_FALSE(scene->IsFrozen());
    EXPECT_TRUE(App().HasQuit());
    EXPECT_EQ(ReadFile(file).find("QUIT_MARK"), std::string::npos) << "not before the scene goes";

    App().RemoveScreen(scene.get());
    Step();
    // The test's own reference keeps the scene alive after it has left the app, so it must be
    // dropped before the file is read: the profile is written when the scene goes.
    scene.reset();
    EXPECT_NE(ReadFile(file).find("QUIT_MARK"), std::string::npos) << "the scene saved the profile when it went";
}

TEST_F(GameAppTest, ACloseRequestOverASceneWithoutMenuDoesNothing)
{
    MenuSpawnerScope spawner(nullptr);
    const auto scene = std::make_shared<SceneCoreScreen>(&App());
    ASSERT_EQ(scene->GetMenu(), nullptr);
    Show(scene);
    App().CloseRequested();
    // Well past the two seconds after which a request over the loading screen is tried again, so a
    // retry would have shown by now.
    RunFor(5.0f);
    EXPECT_FALSE(App().HasQuit());
    EXPECT_EQ(scene->mSaves, 0);
}

TEST_F(GameAppTest, SwitchingToALocationReplacesALoneScreenAndFadesTheSong)
{
    const std::shared_ptr<Widget> menu = SettleOnMenu();
    ASSERT_EQ(App().GetScreenCount(), 1);
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    const int song = music->GetCurrentSongId();
    ASSERT_GE(song, 0) << "the menu's playlist plays";

    const auto location = std::make_shared<Widget>();
    App().SwitchToLocation(location);
    ASSERT_NE(music->FindSong(song), nullptr);
    // Checked before any frame runs, so the fade must have been started by the SwitchToLocation
    // call itself.
    EXPECT_LT(music->FindSong(song)->mFadeDuration, 0.0f) << "the song fades out";
    EXPECT_EQ(music->GetCurrentSongId(), song) << "and stays current: the playlist goes on";
    // The menu is a scene: the push waits on its commands.
    Step();
    Step();
    EXPECT_EQ(App().GetTopScreen(), location);
    // The local pointer still owns the menu, so its address is valid to look up even though the
    // app has let it go.
    EXPECT_FALSE(App().GetWidgetManager()->HasWidget(menu.get())) << "the lone screen left the widget tree";
}

TEST_F(GameAppTest, SwitchingFromASceneWaitsForItAndKeepsItHidden)
{
    SettleOnMenu();
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    const int song = music->GetCurrentSongId();
    ASSERT_GE(song, 0);

    const auto scene = std::make_shared<SceneCoreScreen>(&App());
    App().PushScreen(scene, false);
    Step();
    ASSERT_EQ(App().GetTopScreen(), scene);
    // The second screen is what sets this test apart from the one before: here the old top is
    // hidden and disabled but stays in the widget tree, where a lone screen is taken out.
    ASSERT_EQ(App().GetScreenCount(), 2);

    const auto location = std::make_shared<Widget>();
    App().SwitchToLocation(location);
    EXPECT_LT(music->FindSong(song)->mFadeDuration, 0.0f);
    EXPECT_EQ(scene->GetTrackedCommands().size(), 2u) << "the push waits on the scene's commands";
    // No frame has run since the switch, so the scene is still on top; the two steps below let the
    // waiting push happen.
    EXPECT_EQ(App().GetTopScreen(), scene);
    Step();
    Step();
    EXPECT_EQ(App().GetTopScreen(), location);
    EXPECT_TRUE(App().GetWidgetManager()->HasWidget(scene.get())) << "the old top stays in the tree";
    EXPECT_FALSE(scene->mVisible);
    EXPECT_TRUE(scene->mDisabled);
}

} // namespace
} // namespace Mivo
