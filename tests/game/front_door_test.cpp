// The front door on the booted game: the menu after the intro, the name frame and its name rules, the profile
// list, play through the location factory into the camp and the other rows' own classes, the quit question, and
// the trophy room.
#include "base/InputManager.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/core/SettingsDialog.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameApp.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/profile/TrophyRows.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationL.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/Trophy.h"
#include "platform/WindowEvent.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "support/CapturingGraphics.h"
#include "support/GameFixture.h"
#include "support/RotateDriver.h"
#include "widgets/ButtonEx.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace Mivo {
namespace {

const int kEnterKey = 13;
const int kEscape = 27;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, the same
// as an empty file, so a test that counts or searches in the text should first make sure that
// there is some.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts occurrences that do not overlap: the search goes on behind each match, so "aa" is found
// twice in "aaaa". The part must not be empty, because the search moves forward by its length.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Keeps the texts, and the images drawn at a point by their resource id.
class RowGraphics : public CapturingGraphics {
public:
    // One image draw in the order it was made; the id is "?" when the image is none of those the
    // test named in mKnown.
    struct Drawn {
        std::string mId;
        float mX;
        float mY;
    };

    // Takes the image draws for itself instead of passing them to the base class, and leaves the
    // draw parameters out. The texts still go through CapturingGraphics, which is where a test
    // finds them with Of().
    void SubmitImage(Image* image, float x, float y, const DrawImageParams* /*params*/) override
    {
        std::string id = "?";
        // An image does not carry its id here, so it is recognised by comparing its pointer with
        // what the resource manager holds under each known id. The loop has no early end: if two
        // known ids shared one image, the later one would be kept.
        for (const std::string& known : mKnown)
            if (GetGlobalResourceManager()->GetImage(known) == image)
                id = known;
        mImages.push_back({id, x, y});
    }

    // Has to be filled before drawing, since the ids are worked out at the moment of the draw; an
    // id added afterwards does not change the entries already kept.
    std::vector<std::string> mKnown;
    std::vector<Drawn> mImages;
};

// gtest makes a new fixture object for each test. The tests count on starting without a stored
// profile: the first name created is the one in Profile_01.xml, and the name frame comes up by
// itself until there is one.
class FrontDoorTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }

    // Compares whole log entries, so a sound whose name merely begins the same is not counted. The
    // log grows until it is cleared; callers clear it just before the action whose sounds they
    // count.
    int PlaysOf(const std::string& sound) const
    {
        return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), "play " + sound));
    }

    // Takes a number of one digit: 1 gives Profile_01.xml, while 10 would give Profile_010.xml.
    std::string ProfileFile(int number) const
    {
        return WStringToUTF8(GetAppDataFolder()) + "/Profile_0" + std::to_string(number) + ".xml";
    }

    // Creates a profile through the name frame.
    void CreateThroughFrame(TMenuScreen& menu, const std::string& name)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so a test that
        // needs the profile checks GetCurrentProfile() itself afterwards.
        ASSERT_TRUE(menu.IsCreateFrameOpen());
        // The name goes in by the keyboard and so through the edit's own filter and length limit;
        // a name with refused characters would be created without them. Enter stands for the OK
        // button.
        TypeText(name);
        PressKey(kEnterKey);
        Step();
    }

    // The memory board from the factory over the menu; with its game ended before (as stored in the current
    // profile) the exit to location D opens once the board has risen.
    std::shared_ptr<TMemoBoard> ShowMemoBoard(bool ended)
    {
        // The ended game is stored before the board is shown, so that the board comes up with it.
        // This case needs a current profile, so the caller has to create one first.
        if (ended) {
            const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
            EXPECT_NE(profile, nullptr);
            // ASSERT macros need a function returning void. Here the failure is recorded with
            // EXPECT and null is returned, and the callers assert on the result.
            if (!profile)
                return nullptr;
            profile->SetBool(TMemoBoard::kSavedKey, true);
            profile->SetInt(TMemoBoard::kItemsCountKey, 4);
            profile->SetBool(TMemoBoard::kInMinigameKey, false);
            profile->SetBool(TMemoBoard::kEndedKey, true);
            profile->SetBool(TMemoBoard::kCrystalFoundKey, true);
            profile->SetBool(TMemoBoard::kVerifyShownKey, true);
            profile->SetBool(TMemoBoard::kPickupShownKey, true);
            profile->AddCompletedGame(TMemoBoard::kTutorialName);
        }
        const auto board = std::dynamic_pointer_cast<TMemoBoard>(ShowLocation(TMemoBoard::kClassName));
        EXPECT_NE(board, nullptr);
        if (!board)
            return nullptr;
        // Out from under its cover; the arrival text of a first visit is clicked away.
        RunFor(ended ? 4.0f : 1.0f);
        // The click is made only while the text is up; without it the same click would land on the
        // board itself and could change what the test is about to look at.
        if (board->GetPanelHint()->IsActive()) {
            Click(940.0f, 450.0f);
            RunFor(0.5f);
        }
        return board;
    }
};

// Gives the table in the factory test one plain function per class. The cast also accepts a class
// derived from T and turns a null scene into false, which is why the test compares the class name
// as well.
template <class T>
bool Builds(const std::shared_ptr<GamesBase>& scene)
{
    return dynamic_cast<T*>(scene.get()) != nullptr;
}

TEST_F(FrontDoorTest, FirstStartAsksForANameWithoutCancelAndPlayStartsTheFirstLocation)
{
    // Takes the menu as soon as it is built, before its profile check has run. The two waits of
    // 1.0 s then lie on either side of the 1.5 s: at 1.0 s the frame is still closed, at 2.0 s it
    // is open.
    std::shared_ptr<TMenuScreen> menu = WaitForBuiltMenu();
    ASSERT_NE(menu, nullptr);
    RunFor(1.0f);
    EXPECT_FALSE(menu->IsCreateFrameOpen()) << "the check waits 1.5 s";
    RunFor(1.0f);
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    EXPECT_FALSE(menu->GetCancelButton()->mVisible) << "the very first profile cannot be cancelled";
    // Play must not take clicks while there is no profile to play with; the same query is expected
    // to be true once the name has been created.
    EXPECT_FALSE(menu->GetPlayButton()->GetHitTestWhenHidden());

    CreateThroughFrame(*menu, "Oak");
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Oak");
    EXPECT_FALSE(menu->IsCreateFrameOpen());
    // Read right after the creation with no waiting, so the profile has to be written as part of
    // creating it. The file holds one <iID> for each of the 19 trophies.
    const std::string file = ReadFile(ProfileFile(1));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(CountOf(file, "<iID>"), 19u) << "the trophies were built and saved";
    EXPECT_TRUE(menu->GetPlayButton()->GetHitTestWhenHidden());
    EXPECT_TRUE(menu->IsPlayerNameFrameShown());

    RunFor(1.0f);
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    EXPECT_EQ(PlaysOf("SND_COMMON_MENUCLICK"), 1);
    // The point comes from the button's clip in the menu scene, so the test follows the button if
    // the layout moves. The sound log is not cleared before the second click there: the count
    // staying at 1 shows that the click did not reach Play again.
    const MivoVector2 play = menu->GetMenuScene()->GetClip("_root.Menu.button1")->GetTranslationAbsolute();
    EXPECT_EQ(App().GetWidgetManager()->GetWidgetAt(int(play.x), int(play.y), nullptr, nullptr),
              menu->GetScreenBlocker().get())
        << "the second click of a double click hits the blocker";
    Click(play.x, play.y);
    EXPECT_EQ(PlaysOf("SND_COMMON_MENUCLICK"), 1);

    // A new game: the intro cutscene first, then the camp.
    const std::shared_ptr<Cutscene> intro = WaitForTop<Cutscene>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene1.xml");
    // Nothing clicks the intro away, so the longer limit has to cover the cutscene running to its
    // end and the camp being built after it.
    const std::shared_ptr<TLocationA> location = WaitForTop<TLocationA>(30.0f);
    ASSERT_NE(location, nullptr);
    RunFor(0.5f);
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationA");
    // The camp holds its own pictures.
    std::vector<std::string> held;
    for (const auto& group : location->mResourceGroups)
        held.push_back(group.first);
    EXPECT_NE(std::find(held.begin(), held.end(), "CampGame"), held.end());
    ResourceManager* resources = GetGlobalResourceManager();
    ASSERT_NE(resources, nullptr);
    ImageRes* background = resources->FindImageRes("IMAGE_A_BACKGROUND");
    ASSERT_NE(background, nullptr);
    // The resource entry is there whether or not its picture is loaded; the image inside it is
    // what shows that the camp's group really came in.
    EXPECT_NE(background->mImage, nullptr);
    ASSERT_NE(location->Camp().mScene, nullptr);
    EXPECT_NE(location->Camp().mScene->GetClip("_root.Menu"), nullptr);
    ASSERT_NE(location->GetMenu(), nullptr);
    EXPECT_EQ(location->GetMenu()->GetMode(), 0);
}

TEST_F(FrontDoorTest, NameRules)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Oak");
    ASSERT_NE(GetCurrentProfile(), nullptr);
    // The way to a second profile: the list opens first, and its New opens the name frame. Both
    // are called directly, since this test is about the names and not about the buttons.
    menu->OnChangeProfile();
    menu->GetProfileList()->OnNew();
    Step();
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    EXPECT_TRUE(menu->GetCancelButton()->mVisible) << "with a profile stored the frame can be cancelled";

    struct Case {
        const char* mTyped;
        const wchar_t* mText;
    };
    // Each case is typed character by character, and a refused character is skipped without ending
    // the input: "a-b.c!d" keeps its four letters. The last case is UTF-8, seven bytes for four
    // characters; its "w" can follow the escape directly because it is not a hexadecimal digit.
    const Case cases[] = {
        {" ", L""},                        // a leading space is refused
        {"two words", L"two words"},       // a space after a letter is not
        {"abcdefghijk", L"abcdefghij"},    // an eleventh character is cut
        {"a-b.c!d", L"abcd"},              // punctuation is refused
        {"x_1", L"x_1"},                   // digits and the underscore are taken
        {"\xC5\xBB\xC3\xB3\xC5\x82w", L"\u017B\u00F3\u0142w"}, // letters of other scripts are letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTyped);
        // Typing adds to what the edit already holds, so the text of the case before has to go
        // first, or the ten character limit would cut the next one short.
        menu->GetNameEdit()->SetText(L"");
        TypeText(c.mTyped);
        EXPECT_EQ(menu->GetNameEdit()->GetText(), c.mText);
    }

    // "oak" differs from the stored "Oak" only in case and still counts as taken. The check acts
    // while the name is being typed: after one step the warning shows and OK is gone, before Enter
    // is tried.
    menu->GetNameEdit()->SetText(L"");
    TypeText("oak");
    Step();
    EXPECT_TRUE(menu->GetMenuScene()->GetClip("_root.AlreadyCreatedWarning")->IsVisible());
    EXPECT_FALSE(menu->GetOkButton()->mVisible);
    EXPECT_EQ(menu->GetNameEdit()->GetText(), L"oak") << "the text stays";
    PressKey(kEnterKey);
    Step();
    EXPECT_EQ(GetProfileManager()->GetProfileCount(), 1) << "Enter creates nothing";

    menu->GetNameEdit()->SetText(L"");
    TypeText("\xC5\xBB\xC3\xB3\xC5\x82w");
    Step();
    EXPECT_TRUE(menu->GetOkButton()->mVisible);
    PressKey(kEnterKey);
    Step();
    ASSERT_EQ(GetProfileManager()->GetProfileCount(), 2);
    // A store read afresh from the files finds the name whole.
    ProfileManager reread(0);
    reread.Load();
    // The names are collected and then searched, so the test does not depend on the order in which
    // the files are read.
    std::vector<std::wstring> names;
    for (int i = 0; i < reread.GetProfileCount(); ++i) {
        std::wstring name;
        ASSERT_TRUE(reread.GetProfileName(i, name));
        names.push_back(name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), L"\u017B\u00F3\u0142w"), names.end());
}

// The two profiles are created in the manager directly, within the 1.5 s before the menu's check.
// They are then stored but neither is current, so the check opens the frame, this time with
// Cancel.
TEST_F(FrontDoorTest, StoredProfilesWithoutARememberedOneOfferCancelWhichLoadsTheFirst)
{
    std::shared_ptr<TMenuScreen> menu = WaitForBuiltMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(GetProfileManager()->CreateProfile(L"Ann"));
    ASSERT_TRUE(GetProfileManager()->CreateProfile(L"Ben"));
    RunFor(2.0f);
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    EXPECT_TRUE(menu->GetCancelButton()->mVisible);
    menu->OnCreateProfileCancel();
    ASSERT_NE(GetCurrentProfile(), nullptr);
    std::wstring first;
    // The expected name is asked from the manager at index 0 rather than written down as Ann,
    // because the rule is "the first stored one", whatever the order of the store.
    ASSERT_TRUE(GetProfileManager()->GetProfileName(0, first));
    EXPECT_EQ(GetCurrentProfile()->GetName(), first);
    EXPECT_FALSE(menu->IsCreateFrameOpen());
}

TEST_F(FrontDoorTest, ProfileList)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Solo");
    RunFor(1.0f);
    ChooseProfileWidget& list = *menu->GetProfileList();

    // One name: Delete only clicks.
    menu->OnChangeProfile();
    ASSERT_TRUE(list.mVisible);
    list.SelectRow(0);
    // The last remaining profile cannot be deleted: the button answers with its click sound, but
    // no question opens that could be confirmed.
    ClearSoundLog();
    list.OnDelete();
    EXPECT_EQ(PlaysOf("SND_COMMON_MENUCLICK"), 1);
    EXPECT_FALSE(list.IsQuestionOpen());

    // Deleting the current profile, then Exit: the first stored one becomes current.
    ASSERT_TRUE(GetProfileManager()->CreateProfile(L"Two"));
    // The second profile was created behind the list's back, so the list has to read the names
    // again before a row can be looked up in it.
    list.RefreshNames();
    const auto solo = std::find(list.GetNames().begin(), list.GetNames().end(), L"Solo");
    ASSERT_NE(solo, list.GetNames().end());
    list.SelectRow(static_cast<int>(solo - list.GetNames().begin()));
    list.OnDelete();
    ASSERT_TRUE(list.IsQuestionOpen());
    list.OnOk();
    // Between the confirmed deletion and Exit there is no current profile at all. Code that runs
    // while the list is open has to cope with null here; Exit is what sets a current one again.
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    list.OnExit();
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Two");
    EXPECT_FALSE(list.mVisible);

    // Ten names: New is silent.
    for (int i = 0; GetProfileManager()->GetProfileCount() < 10; ++i)
        ASSERT_TRUE(GetProfileManager()->CreateProfile(L"P" + std::to_wstring(i)));
    // The loop above counts stored profiles, not its own turns: "Two" was left, so P0 to P8 make
    // ten. At that number New makes no sound, opens no frame and leaves the list as it is.
    menu->OnChangeProfile();
    ClearSoundLog();
    list.OnNew();
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_TRUE(list.mVisible);
    EXPECT_FALSE(menu->IsCreateFrameOpen());
    EXPECT_TRUE(list.IsProfileNameTaken(L"two")) << "the taken-name check ignores case";
}

TEST_F(FrontDoorTest, TheFactoryBuildsEachRowsOwnClassByExactName)
{
    struct Row {
        const char* mName;
        bool (*mBuilds)(const std::shared_ptr<GamesBase>&);
    };
    // The order of the rows matters as well: their names are collected in this order and compared
    // as a whole with GetLocationClassNames(). A new location needs its row here at the same place
    // as in the game's own list.
    const Row rows[] = {
        {"TLocationA", Builds<TLocationA>}, {"TLocationB", Builds<TLocationB>}, {"TMemoBoard", Builds<TMemoBoard>},
        {"TLocationD", Builds<TLocationD>}, {"TLocationE", Builds<TLocationE>}, {"TLocationF", Builds<TLocationF>},
        {"TLocationG", Builds<TLocationG>}, {"TLocationH", Builds<TLocationH>}, {"TLocationI", Builds<TLocationI>},
        {"TLocationJ", Builds<TLocationJ>}, {"TLocationK", Builds<TLocationK>}, {"TLocationL", Builds<TLocationL>},
    };
    ASSERT_NE(WaitForMainMenu(), nullptr);
    std::vector<std::string> names;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mName);
        names.push_back(row.mName);
        const std::shared_ptr<GamesBase> built = LocationFactory::Create(row.mName, &App());
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(row.mBuilds(built)) << "the row builds its own class";
        // The name stored in a profile is the one the factory is later asked for, so a class that
        // reported another name than its row could not be continued by Play.
        EXPECT_EQ(built->GetClassName(), row.mName) << "and the profile records the row's name";
    }
    EXPECT_EQ(GameApp::GetLocationClassNames(), names);

    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Mem");
    // The match is exact: other case, a trailing space and an empty name each build nothing. The
    // blocker is looked at afterwards because a refused name that left it switched on would make
    // the menu deaf to clicks.
    EXPECT_FALSE(menu->CreateLocationByName("tlocationa"));
    EXPECT_FALSE(menu->CreateLocationByName("TLocationA "));
    EXPECT_FALSE(menu->CreateLocationByName(""));
    EXPECT_FALSE(menu->GetScreenBlocker()->GetHitTestWhenHidden()) << "no match blocks nothing";

    // A profile that stopped at the memory board continues there by Play.
    GetCurrentProfile()->SetCurrentLocation(TMemoBoard::kClassName);
    RunFor(1.0f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    const std::shared_ptr<TMemoBoard> board = WaitForTop<TMemoBoard>(30.0f);
    ASSERT_NE(board, nullptr);
    RunFor(0.5f);
    // The memory board is entered in the notebook under the letter C, and this happens on arriving
    // there by Play.
    const auto& discovered = App().GetNotebookData()->GetDiscoveredLocations();
    EXPECT_NE(std::find(discovered.begin(), discovered.end(), "C"), discovered.end());

    // The HUD's exit leads back to the menu, which builds itself again.
    board->ButtonDepress(10002);
    const std::shared_ptr<TMenuScreen> again = WaitForTop<TMenuScreen>();
    // The menu that comes back is the same object as before, so a pointer to the screen may be
    // kept across a location. Its buttons are built anew and have to be fetched again.
    ASSERT_EQ(again, menu);
}

TEST_F(FrontDoorTest, TheHudsTrophiesButtonOpensTheTrophyRoomOverTheLocation)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    auto location = ShowMemoBoard(false);
    ASSERT_NE(location, nullptr);
    ASSERT_NE(location->GetMenu(), nullptr);
    location->GetMenu()->OnTrophiesClick();
    const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
    ASSERT_NE(room, nullptr);
    // The blocks are counted, not merely on or off. Opening the room has to add exactly one, since
    // leaving it is expected to bring the count back to 0; one block too many would leave the
    // location without input.
    EXPECT_EQ(location->GetMenu()->GetInputBlockCount(), 1) << "the location waits under the room";
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(room->GetExitButton()));
    ASSERT_EQ(WaitForTop<TMemoBoard>(), location);
    RunFor(0.1f);
    EXPECT_EQ(App().GetTopScreen(), location);
    EXPECT_EQ(location->GetMenu()->GetInputBlockCount(), 0) << "leaving the room releases the location";
}

TEST_F(FrontDoorTest, EscapeAndCloseOverTheMenu)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsCreateFrameOpen());
    TypeText("Esc");
    // On the first start the name frame is the only way out: Escape, the window's close button and Alt+F4 ask
    // the quit question, and No gives the frame back with the name typed so far.
    const std::function<void()> ways[] = {[this] { PressKey(kEscape); }, [this] { CloseWindow(); },
                                          [this] { PressAltKey(VK_F4); }};
    // The three ways run one after another in the same menu, so each turn also checks that the No
    // before it gave back a working frame. The name frame closes while the question is up, and the
    // typed text has to outlast that.
    for (const std::function<void()>& ask : ways) {
        ask();
        Step();
        EXPECT_TRUE(menu->IsQuitQuestionShown());
        EXPECT_FALSE(menu->IsCreateFrameOpen());
        ASSERT_TRUE(ClickButton(menu->GetNoButton()));
        Step();
        EXPECT_FALSE(menu->IsQuitQuestionShown());
        EXPECT_TRUE(menu->IsCreateFrameOpen());
        EXPECT_EQ(menu->GetNameEdit()->GetText(), L"Esc");
    }
    EXPECT_FALSE(App().HasQuit());
    PressKey(kEnterKey);
    Step();
    ASSERT_FALSE(menu->IsCreateFrameOpen()) << "the name typed before the questions was created";
    // The mark is set only in the profile in memory. Finding it in the file after Escape shows
    // that the profile is written when the question opens, before it is answered.
    GetCurrentProfile()->SetInt("ESCAPE_MARK", 3);
    PressKey(kEscape);
    Step();
    EXPECT_TRUE(menu->IsQuitQuestionShown());
    EXPECT_NE(ReadFile(ProfileFile(1)).find("ESCAPE_MARK"), std::string::npos) << "the profile was saved";
    ASSERT_TRUE(ClickButton(menu->GetNoButton()));
    Step();
    EXPECT_FALSE(menu->IsQuitQuestionShown());
    EXPECT_FALSE(menu->IsCreateFrameOpen()) << "No over the menu opens no frame";

    // Escape over the settings closes them, and only them.
    ASSERT_TRUE(ClickButton(menu->GetSettingsButton()));
    Step();
    ASSERT_TRUE(menu->GetSettingsDialog()->mVisible);
    PressKey(kEscape);
    Step();
    EXPECT_FALSE(menu->GetSettingsDialog()->mVisible);
    EXPECT_FALSE(menu->IsQuitQuestionShown());

    // The question alone does not end the game: HasQuit() stays false until Yes is clicked, and
    // the short run after the click gives the application time to act on it.
    CloseWindow();
    Step();
    EXPECT_TRUE(menu->IsQuitQuestionShown());
    EXPECT_FALSE(App().HasQuit());
    ASSERT_TRUE(ClickButton(menu->GetYesButton()));
    RunFor(0.5f);
    EXPECT_TRUE(App().HasQuit());
}

// Which text the HUD's yes/no question shows: "quit" (the game ends on Yes) or "exit" (to the main menu).
std::string QuestionText(TMenuWidget& hud)
{
    // A clip that is missing from the HUD's scene counts as hidden, so a renamed clip shows up as
    // a wrong answer and not as a crash.
    const auto shown = [&](const char* path) {
        const std::shared_ptr<ClipBase> clip = hud.GetScene()->GetClip(path);
        return clip && clip->IsVisible();
    };
    const bool quit = shown("_root.YESNO.QuitText");
    const bool exit = shown("_root.YESNO.ExitText");
    // Exactly one of the two texts may be visible. Both or neither gives a third string, which
    // fails a comparison with either expected word and says in the message what was seen.
    return quit == exit ? "both or none" : quit ? "quit" : "exit";
}

TEST_F(FrontDoorTest, NoToTheCloseQuestionLeavesEveryScreenAnswering)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Stay");
    RunFor(1.0f);

    // The trophy room: the window's close asks, No, and its exit still leaves.
    ASSERT_TRUE(ClickButton(menu->GetTrophiesButton()));
    const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
    ASSERT_NE(room, nullptr);
    RunFor(0.5f);
    ASSERT_NE(room->GetExitButton(), nullptr);
    CloseWindow();
    Step();
    // The visible No button is taken as the sign that the question is up. The room is frozen for
    // as long as it is, and No has to undo that, or the exit button clicked next would not answer.
    ASSERT_TRUE(room->GetMenu()->GetNoButton()->mVisible);
    EXPECT_EQ(QuestionText(*room->GetMenu()), "quit");
    EXPECT_TRUE(room->IsFrozen());
    ASSERT_TRUE(ClickButton(room->GetMenu()->GetNoButton()));
    Step();
    EXPECT_FALSE(room->IsFrozen());
    ASSERT_TRUE(ClickButton(room->GetExitButton()));
    ASSERT_EQ(WaitForTop<TMenuScreen>(), menu) << "the room's exit works after No";
    // Gives the returned menu time to build itself and to get past its 1.5 s profile check before
    // the board is shown over it.
    RunFor(2.0f);

    // A location: the close question and Escape's closing of it give the scene back; its exit hands over.
    auto location = ShowMemoBoard(true);
    ASSERT_NE(location, nullptr);
    // The exit is open only because the ended game was stored in the profile beforehand; a board
    // still in play would have nothing to click here.
    ASSERT_TRUE(location->GetExit()->IsActive());
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressAltKey(VK_F4);
    Step();
    ASSERT_TRUE(hud->GetNoButton()->mVisible);
    EXPECT_EQ(QuestionText(*hud), "quit");
    PressKey(kEscape);
    Step();
    EXPECT_FALSE(hud->GetNoButton()->mVisible);
    EXPECT_FALSE(location->IsFrozen()) << "Escape closed the question as No does";
    // The question is asked a second time so that both ways of declining it, Escape and the No
    // button, are seen to unfreeze the location before the exit is used.
    CloseWindow();
    Step();
    ASSERT_TRUE(ClickButton(hud->GetNoButton()));
    Step();
    EXPECT_FALSE(location->IsFrozen());
    EXPECT_FALSE(App().HasQuit());
    ASSERT_TRUE(ClickButton(location->GetExit()->GetButton()));
    // The board's successor is location D.
    const std::shared_ptr<TLocationD> next = WaitForTop<TLocationD>(20.0f);
    ASSERT_NE(next, nullptr) << "the exit handed over after No";
    RunFor(3.0f);

    // The in-game menu's exit after No: its own question says where it goes, and Yes leaves to the menu.
    const std::shared_ptr<TMenuWidget> nextHud = next->GetMenu();
    CloseWindow();
    Step();
    ASSERT_TRUE(ClickButton(nextHud->GetNoButton()));
    Step();
    // The same key does different things: with the question up Escape closed it, with nothing open
    // it opens the in-game menu.
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(nextHud->IsMenuOpen());
    ASSERT_TRUE(ClickButton(nextHud->GetExitButton()));
    Step();
    // Both questions use the same Yes and No buttons, so the text is what tells them apart. After
    // the close question was declined this one has to say "exit", and its Yes must lead to the
    // menu without quitting.
    EXPECT_EQ(QuestionText(*nextHud), "exit");
    ASSERT_TRUE(ClickButton(nextHud->GetYesButton()));
    EXPECT_EQ(WaitForTop<TMenuScreen>(), menu) << "the in-game menu's exit works after No";
    EXPECT_FALSE(App().HasQuit());
}

TEST_F(FrontDoorTest, ALocationsHintButtonGivesAHintAndRecharges)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    // Called on the class and before the board's HUD exists, so that what an earlier HUD left in
    // the shared state cannot decide whether the hint is ready.
    TMenuWidget::ResetSharedState();
    auto location = ShowMemoBoard(false);
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(hud->GetHintButton()));
    EXPECT_EQ(PlaysOf("SND_COMMON_HINT"), 1) << "the hint was given";
    EXPECT_FALSE(hud->IsHintReadyFlag()) << "and the compass recharges";
}

TEST_F(FrontDoorTest, TheMenuComesBackWithOneSetOfButtonsAfterTheTrophyRoom)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Back");
    RunFor(1.0f);
    // Taken from the menu as first built, to compare with after its return: buttons added to the
    // old ones instead of replacing them would make the number larger.
    const size_t built = menu->mManagedWidgets.size();
    // A plain pointer, so that the test does not keep the old button alive. It serves only for
    // comparing and for asking the widget manager, and must not be used to reach the button once
    // the room is open.
    ButtonEx* oldPlay = menu->GetPlayButton().get();

    menu->OnTrophies();
    const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
    ASSERT_NE(room, nullptr);
    RunFor(0.5f);
    EXPECT_FALSE(App().GetWidgetManager()->HasWidget(oldPlay));
    room->CloseScene();
    ASSERT_EQ(WaitForTop<TMenuScreen>(), menu);
    RunFor(0.2f);
    EXPECT_EQ(menu->mManagedWidgets.size(), built);
    EXPECT_NE(menu->GetPlayButton().get(), oldPlay);
    EXPECT_TRUE(App().GetWidgetManager()->HasWidget(menu->GetPlayButton().get()));
    ASSERT_NE(menu->GetMenu(), nullptr);
    EXPECT_EQ(menu->GetMenu()->GetScene(), nullptr) << "no in-game menu, whose buttons would take clicks unseen";
    EXPECT_FALSE(menu->IsPlayerNameFrameShown());
    // The check starts over with the rebuilt menu: 0.2 s after the return the player's name is not
    // there yet, and with this wait 1.7 s have passed, which is beyond the 1.5 s.
    RunFor(1.5f);
    EXPECT_TRUE(menu->IsPlayerNameFrameShown()) << "the profile check ran again";
    ASSERT_NE(menu->GetCover(), nullptr);
    EXPECT_FALSE(menu->GetCover()->mVisible) << "the menu came out from under the cover its return built";
}

TEST_F(FrontDoorTest, TrophyRoomScrollsAndShowsOnlyAchievedFigures)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Cup");
    std::vector<std::shared_ptr<Trophy>>& trophies = CurrentTrophyList();
    ASSERT_EQ(trophies.size(), 19u);
    auto first = std::dynamic_pointer_cast<TrophyBase>(trophies[0]);
    auto second = std::dynamic_pointer_cast<TrophyBase>(trophies[1]);
    // The flags are set on the profile's own trophies before the room is made, because the room
    // takes its figures from them. One achieved and one failed trophy are enough to tell the two
    // apart.
    first->bFinished = true;
    second->bFailed = true;
    // The profile remembers the trophy's own index and not its place in the list, so it is asked
    // from the trophy at place 18, the last of the 19.
    GetCurrentProfile()->SetNewestTrophy(std::dynamic_pointer_cast<TrophyBase>(trophies[18])->GetIndex());

    auto room = std::make_shared<TTrophyRoom>(&App());
    Show(room);
    // The slider exists once the room has built itself, which makes it the sign to wait for; the
    // list position and the figures mean nothing before that.
    ASSERT_TRUE(WaitUntil([&] { return room->GetSlider() != nullptr; }));
    RunFor(0.5f);
    EXPECT_EQ(room->GetListTop(), -2295) << "the newest trophy at 18 scrolls to the end";
    // Showing the newest trophy uses it up: the profile goes back to -1, so the next visit does
    // not scroll there again.
    EXPECT_EQ(GetCurrentProfile()->GetNewestTrophy(), -1);
    // A negative delta moves down the list. The list top runs from 135 with the first row in view
    // down to -2295 at the end, and a delta far too large stops at either limit.
    room->MouseWheel(-100.0f);
    EXPECT_EQ(room->GetListTop(), -2295) << "never below the end";
    room->MouseWheel(1000.0f);
    EXPECT_EQ(room->GetListTop(), 135) << "never above the top";
    room->MouseWheel(-1.0f);
    EXPECT_EQ(room->GetListTop(), 128) << "a wheel delta of 1 is 7 pixels";

    const char* achieved = TTrophyRoom::FindTrophyClipName(first->GetIndex());
    const char* failed = TTrophyRoom::FindTrophyClipName(second->GetIndex());
    ASSERT_NE(achieved, nullptr);
    ASSERT_NE(failed, nullptr);
    // The figures' pictures carry their visibility (their clips are always shown).
    const auto figure = [&](const char* name) {
        return room->GetShowcaseScene()->GetContentAs<TImageExRenderable>(std::string("_root.") + name);
    };
    ASSERT_NE(figure(achieved), nullptr);
    ASSERT_NE(figure(failed), nullptr);
    EXPECT_TRUE(figure(achieved)->IsVisible());
    EXPECT_FALSE(figure(failed)->IsVisible());
    ASSERT_NE(room->GetFigureObject(achieved), nullptr);
    ASSERT_NE(room->GetFigureObject(failed), nullptr);
    EXPECT_TRUE(room->GetFigureObject(achieved)->IsActive()) << "achieved figures glow";
    EXPECT_FALSE(room->GetFigureObject(failed)->IsActive());
    EXPECT_FALSE(room->IsShowcaseShown()) << "the room opens on the list";
    ASSERT_TRUE(ClickButton(room->GetShowButton()));
    EXPECT_TRUE(room->IsShowcaseShown());

    // The pointer over the achieved figure lights the glow there; over the other figure it stays dark.
    const MivoVector2 at = room->GetShowcaseScene()->GetClip(std::string("_root.") + achieved)->GetTranslationAbsolute();
    const MivoVector2 other = room->GetShowcaseScene()->GetClip(std::string("_root.") + failed)->GetTranslationAbsolute();
    // The glow follows the pointer when the scene is next updated, hence the step after each move.
    // There is a single glow clip, which is moved onto the figure under the pointer, so its place
    // is compared exactly.
    MoveTo(at.x, at.y);
    Step();
    EXPECT_TRUE(figure("glow")->IsVisible());
    const MivoVector2 glow = room->GetShowcaseScene()->GetClip("_root.glow")->GetTranslationAbsolute();
    EXPECT_EQ(glow.x, at.x);
    EXPECT_EQ(glow.y, at.y);
    MoveTo(other.x, other.y);
    Step();
    EXPECT_FALSE(figure("glow")->IsVisible());
}

TEST_F(FrontDoorTest, TheTrophyRoomIsATakeUseSceneShowingTheAchievedTrophiesAndItsExitLeaves)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Cups");
    RunFor(1.0f);
    std::vector<std::shared_ptr<Trophy>>& trophies = CurrentTrophyList();
    ASSERT_GE(trophies.size(), 2u);
    auto achieved = std::dynamic_pointer_cast<TrophyBase>(trophies[1]);
    achieved->bFinished = true;

    ASSERT_TRUE(ClickButton(menu->GetTrophiesButton()));
    std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
    ASSERT_NE(room, nullptr);
    RunFor(0.5f);
    EXPECT_NE(dynamic_cast<TakeUseGamesBase*>(room.get()), nullptr);
    EXPECT_EQ(room->GetClassName(), "TTrophyRoom");
    ASSERT_EQ(room->GetCurrentSubGame(), &room->GetListPage()) << "the list page is the current sub-scene";

    // The list draws the achieved sign on the achieved trophy's row only: row 1, its top at 150 + 135.
    const sTrophyRowImages& images = GetTrophyRowImages();
    RowGraphics g;
    // Only the achieved sign is named, so the other pictures of the page are kept as "?" and fall
    // out of the search below.
    g.mKnown = {images.mOkSign};
    room->Draw(&g);
    std::vector<float> signs;
    for (const RowGraphics::Drawn& d : g.mImages)
        if (d.mId == images.mOkSign)
            signs.push_back(d.mY);
    // Row 1 has its top at 285 and the sign stands 120 below a row's top, which gives 405.
    // Comparing the whole list also shows that no other row drew the sign.
    EXPECT_EQ(signs, std::vector<float>{405.0f});

    // The showcase: the achieved trophy's figure shows, its object takes the pointer.
    ASSERT_TRUE(ClickButton(room->GetShowButton()));
    ASSERT_EQ(room->GetCurrentSubGame(), &room->GetShowcasePage());
    const char* figure = TTrophyRoom::FindTrophyClipName(achieved->GetIndex());
    ASSERT_NE(figure, nullptr);
    const auto picture = room->GetShowcaseScene()->GetContentAs<TImageExRenderable>(std::string("_root.") + figure);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsVisible());
    const std::shared_ptr<ActiveObject> object = room->GetFigureObject(figure);
    ASSERT_NE(object, nullptr);
    const auto& objects = room->GetShowcasePage().mObjects;
    // The object found by name has to be the very one in the page's list, since the pages handle
    // the pointer through those objects.
    EXPECT_NE(std::find(objects.begin(), objects.end(), object), objects.end()) << "an object of the showcase";
    EXPECT_TRUE(object->IsActive());

    // The exit button by a click: the click sound, then the menu again, and the room is gone.
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(room->GetExitButton()));
    EXPECT_EQ(PlaysOf("SND_COMMON_MENUCLICK"), 1);
    const std::weak_ptr<TTrophyRoom> old = room;
    // The test gives up its own reference; otherwise the weak pointer could never expire. From
    // here on nothing may use the reference to the showcase's objects taken above, because it
    // points into the room.
    room.reset();
    ASSERT_EQ(WaitForTop<TMenuScreen>(), menu);
    RunFor(0.2f);
    EXPECT_TRUE(old.expired());
}

TEST_F(FrontDoorTest, TheNewestTrophyAtTheTopLeavesTheListAtTheTop)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Top");
    GetCurrentProfile()->SetNewestTrophy(std::dynamic_pointer_cast<TrophyBase>(CurrentTrophyList()[0])->GetIndex());
    auto room = std::make_shared<TTrophyRoom>(&App());
    Show(room);
    // Its pictures come in on the loader thread, in real time; it builds once they are there.
    ASSERT_TRUE(WaitUntil([&] { return room->GetSlider() != nullptr; }));
    RunFor(0.5f);
    // 135 is the list top with the slider at 0: the first row is in view already, so there is
    // nothing to scroll.
    EXPECT_EQ(room->GetListTop(), 135);
}

TEST_F(FrontDoorTest, TrophyRowsShowTheFailedAndTheAchievedSign)
{
    // Trophies made up here have no texts.
    SetStrictLookups(false);
    ASSERT_NE(WaitForMainMenu(), nullptr);
    // Rows are drawn by a room, which sets their fonts when it is built.
    const TTrophyRoom room(&App());
    const sTrophyRowImages& images = GetTrophyRowImages();
    struct Case {
        bool mFailed;
        bool mFinished;
        std::vector<std::string> mSigns;
    };
    // Play never sets both flags; a row with both draws the failed sign first.
    const Case cases[] = {
        {false, false, {}},
        {true, false, {images.mFailSign}},
        {false, true, {images.mOkSign}},
        {true, true, {images.mFailSign, images.mOkSign}},
    };
    const std::vector<std::string> known = {images.mOkSign, images.mFailSign, images.mBar, images.mBarBackground};
    // The three kinds of rows draw their signs by the same rules and are therefore run through the
    // same cases. The 8 of the progress trophy is the number it requires, seen again as the second
    // figure in "8/8".
    ProgressTrophy progress(20, "TROPHY_TEST", 8);
    TimeSumTrophy timeSum(20, "TROPHY_TEST", 60.0f, 3);
    TimeEachTrophy timeEach(20, "TROPHY_TEST", 60.0f, 3);
    for (TrophyBase* trophy : std::initializer_list<TrophyBase*>{&progress, &timeSum, &timeEach}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << typeid(*trophy).name() << " failed " << c.mFailed << " achieved "
                                              << c.mFinished);
            // The trophies are reused from case to case, so both flags are written each time;
            // setting just the true ones would carry a sign over from the case before.
            trophy->bFailed = c.mFailed;
            trophy->bFinished = c.mFinished;
            RowGraphics g;
            g.mKnown = known;
            // Row top 2 x 150 - 100 = 200.
            trophy->DrawRow(2, -100, &g);
            std::vector<std::string> signs;
            for (const RowGraphics::Drawn& d : g.mImages) {
                // Leaves out the bar, its background and unnamed pictures. Both signs stand at the
                // same place, 650 across and 120 below the row's top, here 200 + 120 = 320.
                if (d.mId != images.mOkSign && d.mId != images.mFailSign)
                    continue;
                signs.push_back(d.mId);
                EXPECT_EQ(d.mX, 650.0f);
                EXPECT_EQ(d.mY, 320.0f);
            }
            // The comparison includes the order, which is the order of drawing: where both signs
            // appear, the achieved one is drawn over the failed one.
            EXPECT_EQ(signs, c.mSigns);
        }
    }

    // A progress row: its count beside the title and the bar under it; time rows have neither.
    progress.iTotal = 8;
    RowGraphics g;
    g.mKnown = known;
    progress.DrawRow(0, 135, &g);
    // The text drawn is the title with " : 8/8" behind it, so only the last six characters are
    // compared. Asking for more than six makes sure that a title is there and keeps the
    // subtraction from running below zero.
    bool counted = false;
    for (const CapturedDraw& d : g.Of(CapturedDraw::TextDraw))
        counted = counted || (d.mText.size() > 6 && d.mText.compare(d.mText.size() - 6, 6, L" : 8/8") == 0 &&
                              d.mX == 285.0f && d.mY == 225.0f);
    EXPECT_TRUE(counted);
    std::vector<std::string> drawn;
    for (const RowGraphics::Drawn& d : g.mImages) {
        drawn.push_back(d.mId);
        if (d.mId == images.mBarBackground) {
            EXPECT_EQ(d.mX, 285.0f);
            EXPECT_EQ(d.mY, 295.0f);
        }
    }
    // The places are checked only for a background that was drawn; without this line a row that
    // drew none would pass.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), images.mBarBackground), drawn.end());
    RowGraphics time;
    time.mKnown = known;
    timeSum.DrawRow(0, 135, &time);
    for (const RowGraphics::Drawn& d : time.mImages)
        EXPECT_TRUE(d.mId != images.mBar && d.mId != images.mBarBackground) << d.mId;
}

TEST_F(FrontDoorTest, TrophyRoomScrollGesturesFirstFindTheListThenScroll)
{
    std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    CreateThroughFrame(*menu, "Swipe");
    auto room = std::make_shared<TTrophyRoom>(&App());
    Show(room);
    ASSERT_TRUE(WaitUntil([&] { return room->GetSlider() != nullptr; }));
    RunFor(0.5f);
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    ASSERT_NE(input, nullptr);
    // The gestures go through the input manager to the room's listener; window and game coordinates agree here.
    struct Step {
        float mX;
        float mY;
        float mDelta;
        int mListTop;
    };
    // The steps build on one another and cannot be reordered. The slider's 100 units cover 2430
    // pixels, 24.3 each: at 10 the list has moved 243 and stands at 135 - 243 = -108; back at 6 it
    // is 145.8, cut to 145, which gives -10.
    const Step steps[] = {
        {500.0f, 300.0f, -10.0f, 135},  // a new point over the list only finds the list
        {500.0f, 300.0f, -10.0f, -108}, // at the same point: 10 of the slider's 100 are 243 pixels
        {500.0f, 300.0f, 4.0f, -10},    // and back by 4 (97 pixels)
        {50.0f, 300.0f, -10.0f, -10},   // a point left of the list
        {50.0f, 300.0f, -10.0f, -10},   // does not scroll there
        {872.0f, 624.0f, -10.0f, -10},  // the list's last pixel: a new point
        {872.0f, 624.0f, -200.0f, -2295}, // never below the end
        {873.0f, 624.0f, 10.0f, -2295},  // just right of the list
        {873.0f, 624.0f, 10.0f, -2295},
    };
    for (const Step& step : steps) {
        // A gesture at another point than the one before it only settles whether that point lies
        // over the list. Scrolling starts with the next gesture at the same point, which is why
        // the points come in pairs.
        input->ScrollGesture(step.mX, step.mY, 0.0f, step.mDelta, 0.0f, 0.0f);
        EXPECT_EQ(room->GetListTop(), step.mListTop) << step.mX << "," << step.mY << " by " << step.mDelta;
    }

    // Once the room has left, its listener is gone with it.
    App().PopScreen();
    // Lets the removal of the screen take effect. The test still holds the room itself, so its
    // list position can be read after it has left the screen.
    RunFor(0.2f);
    input->ScrollGesture(500.0f, 300.0f, 0.0f, -10.0f, 0.0f, 0.0f);
    input->ScrollGesture(500.0f, 300.0f, 0.0f, -10.0f, 0.0f, 0.0f);
    EXPECT_EQ(room->GetListTop(), -2295);
}

// Needs no booted game: these functions work from their arguments alone and are called without a
// room.
TEST(TrophyRowsTest, TheBarStaysWithinItsImage)
{
    struct Case {
        int mTotal;
        int mRequired;
        int mWidth;
    };
    // The width is the share of the required number, 300 x 4 / 8 = 150, kept between 0 and the
    // full image: 12 of 8 would be 450 and is cut to 300. A required number of 0 or less gives the
    // full bar instead of a division by it, and a negative total gives none.
    const Case cases[] = {{0, 8, 0}, {4, 8, 150}, {8, 8, 300}, {12, 8, 300}, {3, 0, 300}, {3, -2, 300}, {-1, 8, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TrophyBarWidth(300, c.mTotal, c.mRequired), c.mWidth) << c.mTotal << "/" << c.mRequired;
    // 0.3 of the slider's 100 is 7.29 pixels, cut to 7, so the top goes from 135 to 128. This is
    // also where a wheel delta of 1 takes the list.
    EXPECT_EQ(TTrophyRoom::ListTopForValue(0.3), 128);
    EXPECT_EQ(TTrophyRoom::ListTopForValue(100.0), -2295);
    // An index without a figure gives null and not an empty name, so callers check before they
    // build a clip path from it. The name comes without the "_root." that the path needs in front.
    EXPECT_EQ(TTrophyRoom::FindTrophyClipName(-1), nullptr);
    EXPECT_STREQ(TTrophyRoom::FindTrophyClipName(11), "Wheel");
}

} // namespace
} // namespace Mivo
