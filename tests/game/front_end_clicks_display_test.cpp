// What a player meets in the front end, clicked where it is drawn in the game's OpenGL window under X: Play
// clicked by a returning player while the menu still slides in, clicks made while a screen's cover lifts or a trophy
// pops up, the HUD's question button in a location, and the options set for one player surviving a new player made
// and deleted beside them.
#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/OSFunctions.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/core/SettingsDialog.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/NotebookScreen.h"
#include "game/frontend/TrophyTable.h"
#include "game/locations/LocationA.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "scene/WidgetFader.h"
#include "support/GameFixture.h"
#include "widgets/ButtonEx.h"
#include "widgets/Checkbox.h"
#include "widgets/Slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace Mivo {
namespace {

constexpr int kEnter = 13;

// The per-user folder the boot will use, before the boot.
std::wstring UserFolder() { return QueryAppDataFolder() + L"/Brennick/Quillmere/"; }

// "Ada", the last player of an earlier run, with her trophies, last seen in the location.
void WriteReturningPlayer(const std::string& location)
{
    const std::wstring folder = UserFolder();
    MakeDirs(folder);
    const std::wstring previous = GetAppDataFolder();
    SetAppDataFolder(folder);
    PlayerProfile::SetLocationNames(GameApp::GetLocationClassNames());
    ProfileManager store(0);
    store.Load();
    ASSERT_TRUE(store.CreateProfile(L"Ada"));
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(store.LoadProfileByName(profile, L"Ada"));
    BuildProfileTrophies(profile);
    profile->AddCompletedGame("Trophy");
    profile->SetCurrentLocation(location);
    ASSERT_EQ(profile->GetCurrentLocation(), location);
    ASSERT_TRUE(store.SaveProfile(profile));
    store.SetString("CurrentProfilePath", "Profile_01");
    ASSERT_TRUE(store.Save());
    SetAppDataFolder(previous);
}

class FrontEndClicksDisplayTest : public GameFixture {
protected:
    bool UseOpenGl() const override { return true; }

    // Steps until a scene of the class is on top, waiting out the loader (in real time); false after 20 s of game
    // time. Frames in between are not looked at: only every tenth is drawn.
    bool WaitForScene(const std::string& className)
    {
        bool shown = false;
        for (int i = 0; i < static_cast<int>(20.0f / GetStep()) && !shown; ++i) {
            const auto* top = dynamic_cast<GamesBase*>(App().GetTopScreen().get());
            shown = top != nullptr && top->GetClassName() == className;
            if (shown)
                break;
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        return shown;
    }

    // A click at the middle of the widget as it stands in the game area.
    void ClickCentre(Widget& widget)
    {
        const TPoint<int> at = widget.GetAbsPos();
        Click(static_cast<float>(at.mX + widget.mWidth / 2), static_cast<float>(at.mY + widget.mHeight / 2));
    }
};

class ReturningToJDisplayTest : public FrontEndClicksDisplayTest {
protected:
    void BeforeBoot() override { WriteReturningPlayer("TLocationJ"); }
};

// A returning player knows where Play is and clicks it as soon as the column has slid in, before the menu's
// start-up check (1.5 s after its build) has made the last player current again.
TEST_F(ReturningToJDisplayTest, PlayClickedWhileTheMenuSettlesContinuesTheLastLocation)
{
    const std::shared_ptr<TMenuScreen> menu = WaitForBuiltMenu();
    ASSERT_NE(menu, nullptr);
    RunFor(0.6f);
    ASSERT_EQ(GetCurrentProfile(), nullptr) << "the click must come before the start-up check";
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    EXPECT_TRUE(WaitForScene("TLocationJ")) << "the first click on Play continues in J";
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Ada");
    EXPECT_EQ(App().GetIntroScreen(), nullptr);
    EXPECT_EQ(App().GetScreenCount(), 2);
}


// A returning player's files as an earlier walk through the game left them (tests/data/saves/walks), before the boot.
void CopyWalkSave(const std::string& walk)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "walks" / walk / "player";
    const fs::path to(WStringToUTF8(UserFolder()));
    std::error_code error;
    fs::create_directories(to, error);
    ASSERT_FALSE(error) << to;
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error))
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << from;
}

struct sWalkStart {
    const char* mWalk;
    const char* mLocation;
};

void PrintTo(const sWalkStart& start, std::ostream* out) { *out << start.mWalk; }

class ReturningFromWalkDisplayTest : public FrontEndClicksDisplayTest,
                                     public ::testing::WithParamInterface<sWalkStart> {
protected:
    void BeforeBoot() override { CopyWalkSave(GetParam().mWalk); }
};

// Players with a game in F to H reported clicking Play twice on every start. The first click comes as soon as
// the column stands whole in the window, while it still wobbles and the intro screen is still held under the menu:
// that click alone continues the game.
TEST_P(ReturningFromWalkDisplayTest, PlayClickedAsSoonAsItIsWholeContinuesTheGame)
{
    const std::shared_ptr<TMenuScreen> menu = WaitForBuiltMenu();
    ASSERT_NE(menu, nullptr);
    const std::shared_ptr<ButtonEx> play = menu->GetPlayButton();
    ASSERT_NE(play, nullptr);
    const int width = App().GetWidth();
    for (int frame = 0; frame < 600 && play->GetAbsPos().mX + play->mWidth > width; ++frame)
        Step();
    ASSERT_LE(play->GetAbsPos().mX + play->mWidth, width) << "Play never came whole into the window";
    ASSERT_NE(App().GetIntroScreen(), nullptr) << "the click must come before the menu settles";
    ASSERT_TRUE(ClickButton(play));
    EXPECT_TRUE(WaitForScene(GetParam().mLocation)) << "the first click on Play continues the game";
    EXPECT_EQ(App().GetIntroScreen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, ReturningFromWalkDisplayTest,
                         ::testing::Values(sWalkStart{"D.23", "TLocationD"}, sWalkStart{"F.20", "TLocationF"},
                                           sWalkStart{"G.18", "TLocationG"}, sWalkStart{"H.45", "TLocationH"}),
                         [](const ::testing::TestParamInfo<sWalkStart>& info) {
                             std::string name = info.param.mWalk;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A screen fades in as its cover lifts (0.4 s): what shows through is what the player clicks. Each click is made
// at the middle of the button's picture while the cover is half lifted, where the hit test finds the cover; once the
// cover is gone the same point is the button's.
class CoverLiftingDisplayTest : public FrontEndClicksDisplayTest {
protected:
    void BeforeBoot() override { WriteReturningPlayer("TLocationF"); }

    // Steps until the scene of the class is on top with its cover half lifted; the scene, or null.
    std::shared_ptr<GamesBase> WaitForLiftingCover(const std::string& className)
    {
        for (int i = 0; i < static_cast<int>(30.0f / GetStep()); ++i) {
            const auto top = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
            const std::shared_ptr<TWidgetFader> cover = top ? top->GetCover() : nullptr;
            if (top && top->GetClassName() == className && cover && cover->mVisible && cover->GetValue() < 0.6f &&
                cover->GetValue() > 0.1f)
                return top;
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        ADD_FAILURE() << className << " did not come up under a lifting cover";
        return nullptr;
    }

    // A click at the middle of the button's picture, which the player sees through the cover: the hit test finds
    // the cover there, and the button once the cover is out of it.
    void ClickUnderTheCover(GamesBase& scene, ButtonEx& button)
    {
        const TPoint<int> corner = button.GetAbsPos();
        const int x = corner.mX + button.mWidth / 2;
        const int y = corner.mY + button.mHeight / 2;
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        Widget& cover = *scene.GetCover();
        ASSERT_EQ(manager->GetWidgetAt(x, y, nullptr, nullptr), &cover) << "the cover takes it";
        cover.mMouseVisible = false;
        Widget* under = manager->GetWidgetAt(x, y, nullptr, nullptr);
        cover.mMouseVisible = true;
        ASSERT_EQ(under, &button) << "the button under the cover";
        SetClickingBySight(false);
        Click(static_cast<float>(x), static_cast<float>(y));
        SetClickingBySight(true);
    }
};

// The location comes up after Play; the player clicks the notebook as soon as it shows through.
TEST_F(CoverLiftingDisplayTest, TheNotebookClickedAsTheLocationFadesInOpensOnceItHasFadedIn)
{
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    const std::shared_ptr<GamesBase> location = WaitForLiftingCover("TLocationF");
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<ButtonEx> note = location->GetMenu()->GetNoteButton();
    ClickUnderTheCover(*location, *note);
    EXPECT_NE(WaitForTop<NotebookScreen>(2.0f), nullptr) << "the click made while the cover lifted";
}

// A trophy won in the location pops up just as the player clicks. The click, made in the popup's first second, keeps
// it up for that second and then closes it: before, it did nothing, and the player had to click again.
TEST_F(CoverLiftingDisplayTest, AClickAsATrophyPopsUpClosesItOnceItsFirstSecondIsOver)
{
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    ASSERT_TRUE(WaitForScene("TLocationF"));
    const auto location = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    QueueTrophyPopup(L"Collector", 1);
    bool shown = false;
    for (int i = 0; i < static_cast<int>(30.0f / GetStep()) && !shown; ++i) {
        Step();
        shown = hud->IsTrophyPopupShown();
    }
    ASSERT_TRUE(shown) << "the popup came up";
    ASSERT_TRUE(ClickButton(hud->GetTrophyLayer()));
    ASSERT_GT(hud->GetTrophyGuard(), 0.0f) << "the click came in the popup's first second";
    EXPECT_TRUE(hud->IsTrophyPopupShown()) << "up for its first second";
    RunFor(1.0f);
    EXPECT_FALSE(hud->IsTrophyPopupShown()) << "the click closed it once its first second was over";
}

// The camp with its tutorial done, on top and settled, its arrival text clicked away.
class HudQuestionDisplayTest : public FrontEndClicksDisplayTest {};

TEST_F(HudQuestionDisplayTest, TheQuestionButtonInALocationShowsItsIntroductionAgain)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame("TLocationA");
    GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
    auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
    ASSERT_NE(camp, nullptr);
    Show(camp);
    ASSERT_TRUE(WaitForScene("TLocationA"));
    RunFor(2.0f);
    const std::shared_ptr<Hint> panel = camp->GetPanelHint();
    ASSERT_NE(panel, nullptr);
    if (panel->IsShowing() && panel->GetText() == "A_START") {
        Click(512.0f, 300.0f);
        RunFor(1.0f);
    }
    ASSERT_FALSE(panel->IsShowing());

    ClearSoundLog();
    ASSERT_TRUE(ClickButton(camp->GetMenu()->GetQuestionButton()));
    RunFor(0.5f);
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SND_COMMON_MENUCLICK"), 1);
    EXPECT_TRUE(panel->IsShowing()) << "the camp's introduction again";
    EXPECT_EQ(panel->GetText(), "A_START");
}

class PlayerOptionsDisplayTest : public FrontEndClicksDisplayTest {
protected:
    void BeforeBoot() override { WriteReturningPlayer("None"); }

    bool CustomCursors()
    {
        const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
        return cursors && cursors->GetCustomCursors();
    }
};

// Ada sets her options, makes a new player Bo and deletes him again: she comes back with her own options, and Bo
// had started with them too.
TEST_F(PlayerOptionsDisplayTest, OptionsSetForAPlayerOutliveANewPlayerMadeAndDeleted)
{
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(GetCurrentProfile(), nullptr);
    ASSERT_EQ(GetCurrentProfile()->GetName(), L"Ada");
    ASSERT_TRUE(CustomCursors());
    ASSERT_FLOAT_EQ(App().GetMusicVolume(), 1.0f);

    // Music at about a quarter (a click on the track), the game's own cursors off.
    ASSERT_TRUE(ClickButton(menu->GetSettingsButton()));
    const std::shared_ptr<SettingsDialog> dialog = menu->GetSettingsDialog();
    ASSERT_TRUE(dialog->mVisible);
    Slider& music = *dialog->GetMusicSlider();
    const TPoint<int> track = music.GetAbsPos();
    Click(static_cast<float>(track.mX + music.mWidth / 4), static_cast<float>(track.mY + music.mHeight / 2));
    ClickCentre(*dialog->GetCursorBox());
    const float volume = App().GetMusicVolume();
    ASSERT_LT(volume, 0.5f);
    ASSERT_FALSE(CustomCursors());
    ASSERT_TRUE(ClickButton(dialog->GetExitButton()));
    ASSERT_FALSE(dialog->mVisible);

    // Bo, made through the list's New and the name frame.
    const std::shared_ptr<ChooseProfileWidget> list = menu->GetProfileList();
    RunFor(1.0f);
    ASSERT_TRUE(ClickButton(menu->GetChangeProfileButton()));
    ASSERT_TRUE(list->mVisible);
    ASSERT_TRUE(ClickButton(list->GetNewButton()));
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    TypeText("Bo");
    PressKey(kEnter);
    ASSERT_NE(GetCurrentProfile(), nullptr);
    ASSERT_EQ(GetCurrentProfile()->GetName(), L"Bo");
    EXPECT_FLOAT_EQ(App().GetMusicVolume(), volume) << "a new player starts with the options in force";
    EXPECT_FALSE(CustomCursors());

    // Bo deleted from the list (his row, Delete, OK), and the list left: Ada again.
    RunFor(1.0f);
    ASSERT_TRUE(ClickButton(menu->GetChangeProfileButton()));
    ASSERT_TRUE(list->mVisible);
    ASSERT_EQ(list->GetNames(), (std::vector<std::wstring>{L"Ada", L"Bo"}));
    ASSERT_TRUE(ClickButton(list->GetRowButton(1)));
    ASSERT_TRUE(ClickButton(list->GetDeleteButton()));
    ASSERT_TRUE(ClickButton(list->GetOkButton()));
    ASSERT_EQ(list->GetNames(), (std::vector<std::wstring>{L"Ada"}));
    ASSERT_TRUE(ClickButton(list->GetExitButton()));
    ASSERT_FALSE(list->mVisible);
    ASSERT_NE(GetCurrentProfile(), nullptr);
    ASSERT_EQ(GetCurrentProfile()->GetName(), L"Ada");
    EXPECT_FLOAT_EQ(App().GetMusicVolume(), volume);
    EXPECT_FALSE(CustomCursors());

    // As the dialog shows them.
    RunFor(1.0f);
    ASSERT_TRUE(ClickButton(menu->GetSettingsButton()));
    ASSERT_TRUE(dialog->mVisible);
    EXPECT_FALSE(dialog->GetCursorBox()->IsChecked());
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->GetMusicSlider()->GetValue()), volume);
}

} // namespace
} // namespace Mivo
