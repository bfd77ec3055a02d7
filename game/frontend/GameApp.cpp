// GameApp: the game's names, notebook table, files and start-up groups, the settings fixed at InitGame, the
// screens it starts and hands over to, and the close request.
#include "game/frontend/GameApp.h"

#include "app/WinMainLoop.h"
#include "base/ICursorManager.h"
#include "base/OSFunctions.h"
#include "base/System.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/NotebookScreen.h"
#include "game/frontend/SplashScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/profile/TrophyRows.h"
#include "game/frontend/WowScreen.h"
#include "game/profile/CommonTexts.h"
#include "game/profile/LocationOrder.h"
#include "game/profile/NotebookData.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/SaveNotices.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "widgets/Widget.h"

#include <algorithm>
#include <cfenv>
#include <filesystem>

namespace Mivo {

namespace {

// The notebook's chapters and their locations, in order.
const char* const kChapters[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
const char* const kChapter1[] = {"A", "B"};
const char* const kChapter2[] = {"C", "D1", "D2", "D3"};
const char* const kChapter3[] = {"E1", "E2", "E3", "E4", "E5"};
const char* const kChapter4[] = {"F", "G1", "G2"};
const char* const kChapter5[] = {"H1", "H2", "H3"};
const char* const kChapter6[] = {"I1", "I2", "I3"};
const char* const kChapter7[] = {"J", "K1", "K2", "K3"};
const char* const kChapter8[] = {"L"};

template <size_t N>
void AddChapterLocations(NotebookInfo& notebook, const char* chapter, const char* const (&ids)[N])
{
    notebook.AddLocations(chapter, ids, static_cast<int>(N));
}

Image* FindImage(ResourceManager* resources, const char* id)
{
    return resources != nullptr && resources->HasImage(id) ? resources->GetImage(id) : nullptr;
}

} // namespace

GameApp::GameApp() : mNotebook(std::make_shared<NotebookInfo>())
{
    mCompanyName = "Brennick";
    mProductName = "Quillmere";
    mWidth = 1024;
    mHeight = 768;

    mNotebook->AddChapters(kChapters, static_cast<int>(sizeof(kChapters) / sizeof(kChapters[0])));
    AddChapterLocations(*mNotebook, "1", kChapter1);
    AddChapterLocations(*mNotebook, "2", kChapter2);
    AddChapterLocations(*mNotebook, "3", kChapter3);
    AddChapterLocations(*mNotebook, "4", kChapter4);
    AddChapterLocations(*mNotebook, "5", kChapter5);
    AddChapterLocations(*mNotebook, "6", kChapter6);
    AddChapterLocations(*mNotebook, "7", kChapter7);
    AddChapterLocations(*mNotebook, "8", kChapter8);
    // The hidden-object lists lay their entries out over this panel.
    HiddenObjectsList::SetPanelSize(710, 50);
}

GameApp::~GameApp()
{
    mIntroScreen.reset();
    mNotebook.reset();
}

const std::vector<GameCursorImage>& GameApp::GetCursorImages()
{
    static const std::vector<GameCursorImage> images = {
        {0, "IMAGE_GAME_CURSOR"},
        {1, "IMAGE_HAND_CURSOR"},
        {2, "IMAGE_DRAGGING_CURSOR"},
        {13, "IMAGE_GAME_MAGNIFY_CURSOR"},
        {14, "IMAGE_GAME_LEGS_CURSOR"},
    };
    return images;
}

const std::vector<std::string>& GameApp::GetLocationClassNames()
{
    static const std::vector<std::string> names(kLocationClassNames.begin(), kLocationClassNames.end());
    return names;
}

// ---------------------------------------------------------------- life of the run

void GameApp::Init()
{
    MivoAppBase::Init();
    // Only now is this the one copy of the game running, so no other copy is writing these files.
    RemoveStaleProfileTemporaries();
}

void GameApp::Shutdown()
{
    MivoAppBase::Shutdown();
    mNotebook.reset();
    SetMenuWidgetSpawner(nullptr);
    TMenuWidget::SetTrophyRoomMaker(nullptr);
    TMenuWidget::SetNotebookMaker(nullptr);
}

void GameApp::ForceQuit() { SaveAndQuit(); }

void GameApp::UpdateApp(float dt)
{
    MivoAppBase::UpdateApp(dt);
    if (HasFocus())
        mCommandManager.Update(dt);
}

void GameApp::LoadNotebookFromProfile()
{
    if (mNotebook)
        mNotebook->LoadFromProfile();
}

void GameApp::ApplyProfileSettings(const std::shared_ptr<IPlayerSettings>& profile)
{
    LoadNotebookFromProfile();
    MivoAppBase::ApplyProfileSettings(profile);
}

// ---------------------------------------------------------------- start-up files and groups

void GameApp::LoadAppProperties()
{
    LoadProperties("properties/localized/TeamNames.xml", true);
    LoadProperties("properties/localized/Common.xml", true);
    NameSaveFolderInNotices(*this);
    // Asked as required only to learn whether it was read: neither copy is needed.
    if (!LoadProperties("RuntimeProperties.xml", true))
        LoadProperties("../Resources/RuntimeProperties.xml", false);
}

void GameApp::LoadResourceFiles()
{
    LoadResourceManifest("properties/KesaVoran_res.xml");
    LoadResourceManifest("properties/KesaVoran_res_fonts.xml");
    LoadResourceManifest("properties/KesaVoran_res_mgBackgr.xml");
    LoadResourceManifest("properties/KesaVoran_res_sounds.xml");
    LoadPropertiesScene("PointsMap");
}

void GameApp::GetTitleResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("TitleScreen");
    atlases.push_back("properties/atlases/TitleScreen_atlas.xml");
}

void GameApp::GetCommonResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("CommonGame1");
    groups.push_back("LocalizedRes");
    groups.push_back("FontsRes");
    atlases.push_back("properties/atlases/Common_atlas_1.xml");
    atlases.push_back("properties/atlases/LocalizedRes_atlas.xml");
    atlases.push_back("properties/atlases/FontsRes_atlas.xml");
}

void GameApp::LoadWindowTitle(std::wstring& title) { title = GetString(CommonTexts::kTitleOfTheGame.mId); }

std::shared_ptr<Widget> GameApp::CreateLoadingScreen(bool titleVariant)
{
    return std::make_shared<LoadingScreen>(this, titleVariant);
}

// ---------------------------------------------------------------- InitGame: once the common groups are in

void GameApp::InitGame()
{
    LoadGameFiles();
    SetSceneSettings();
    SetProfileSettings();
    SetCursorImages();
    // This platform's default mode is the one the game wants: round to nearest, every exception masked.
    std::fesetenv(FE_DFL_ENV);
}

void GameApp::LoadGameFiles()
{
    LoadResourceManifest("properties/2DGame_res2.xml");
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->LoadPlaylists("properties/SetList.xml");
    // On until a profile becomes current and brings its own choice.
    if (std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCustomCursors(true);
}

void GameApp::SetSceneSettings()
{
    ResourceManager* resources = GetGlobalResourceManager();
    // Every scene made from now on gets its in-game menu from here.
    SetMenuWidgetSpawner(std::make_shared<TMenuWidgetSpawner>());
    // The HUD's trophies button opens the trophy room over the scene.
    TMenuWidget::SetTrophyRoomMaker(
        [](MivoAppBase* app) -> std::shared_ptr<GamesBase> { return std::make_shared<TTrophyRoom>(app); });
    // The notebook button opens the notebook.
    TMenuWidget::SetNotebookMaker(
        [](MivoAppBase* app) -> std::shared_ptr<GamesBase> { return std::make_shared<NotebookScreen>(app); });
    WinMainLoop::SetGameGlobalsReleaser(&GamesBase::ReleaseSceneGlobals);
    // The highlight a hint puts over an object.
    Highlighting::SetSpotImage(FindImage(resources, "IMAGE_HINTHOLE"));
    // The signs and the progress bar of the trophy room's rows.
    SetTrophyRowImages({"IMAGE_TROP_OK_SIGN", "IMAGE_TROP_FAIL_SIGN", "IMAGE_TROP_BAR", "IMAGE_TROP_BAR_BKG"});
    // The item counts of the inventory: its font may be missing, then no counts are drawn.
    Inventory::SetCountFont(resources != nullptr ? resources->FindFont("FONT_ITEM_COUNT") : nullptr);
    Inventory::SetCountColors(Color(200, 0, 0, 255), Color(255, 255, 100, 255));
    // The hidden-object lists' font and the stroke over their found entries.
    HiddenObjectsList::SetFont(resources != nullptr ? resources->FindFont("FONT_HIDDEN_LIST") : nullptr);
    HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
    ActiveObject::sSavedFlag = true;
    Item::sFloatingParticle = "PARTICLE_ITEM_FLOATING";
    // The scenes' texts: the hint font, the frame of the hint box, where it stands, the portrait beside the
    // panel, the hint arrows and the width texts wrap at. A font that did not load leaves the texts undrawn
    // rather than stopping the game.
    Hint::SetFont(resources != nullptr ? resources->FindFont("FONT_HINT_FONT") : nullptr);
    Hint::SetFrameImages("IMAGE_GUI_FRAME_BORDER_UPPER", "IMAGE_GUI_FRAME_CORNER_UPPER_RIGHT");
    // Room between the frame's border and the lines inside it, so the words never touch the border.
    Hint::SetMargins(12, 4);
    GamesBase::SetHintPosition(0.0f, 50.0f);
    GamesBase::SetPortraitImage("IMAGE_GUI_KESA_FULL");
    HintArrow::SetImages("IMAGE_ARROW", "IMAGE_GUI_POINTING_FRAME", "IMAGE_GUI_MOUSE2", "IMAGE_GUI_MOUSE3",
                         "IMAGE_GUI_MOUSE1");
    // The pointers over minigames and exits: their cursors and the minigame pointer's hover text.
    MinigamePointer::SetTargetCursor(13);
    ChangeLocationPtr::SetTargetCursor(14);
    MinigamePointer::SetTargetText(CommonTexts::kMinigamePointerContext.mId);
    GamesBase::SetHintWidth(600.0f);
}

void GameApp::SetProfileSettings()
{
    // The scenes that count as the player's location.
    PlayerProfile::SetLocationNames(GetLocationClassNames());
}

void GameApp::SetCursorImages()
{
    std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    ResourceManager* resources = GetGlobalResourceManager();
    if (!cursors)
        return;
    for (const GameCursorImage& entry : GetCursorImages())
        cursors->SetCursorImage(entry.mId, FindImage(resources, entry.mImage));
}

// ---------------------------------------------------------------- screens

void GameApp::StartGame()
{
    if (CutsceneArgumentGiven) {
        PushScreen(std::make_shared<Cutscene>(this, CutsceneArgument, "properties\\SceneCutscene.xml"), false);
        return;
    }
    PushScreen(std::make_shared<TSplashScreen>(this), false);
}

void GameApp::ShowWowScreen()
{
    mIntroScreen = std::make_shared<WowScreen>(this);
    PushScreen(mIntroScreen, false);
}

void GameApp::ReleaseIntroScreen()
{
    RemoveScreen(mIntroScreen.get());
    mIntroScreen.reset();
}

void GameApp::SwitchToLocation(const std::shared_ptr<Widget>& screen)
{
    // Play clicked before the menu settled: the intro screen it keeps under it until then goes now, so the
    // menu is the base the location returns to.
    const bool removePrevious = GetScreenCount() - (mIntroScreen ? 1 : 0) == 1;
    ReleaseIntroScreen();
    auto* scene = dynamic_cast<GamesBase*>(GetTopScreen().get());
    if (scene != nullptr) {
        const float delay = scene->GetLeaveDelay();
        // Not part of the scene's saved state: the hand-over is over before anything reads the save.
        scene->AddTrackedCommand(nsFunctionInfo::Transient([this, screen, removePrevious] {
                                     PushScreen(screen, removePrevious);
                                 }),
                                 0.0f, delay);
        scene->AddTrackedCommand(nsFunctionInfo::Transient([this] { EmptyCallback(); }), 0.0f, delay);
    } else {
        PushScreen(screen, removePrevious);
    }
    FadeOutCurrentMusic();
}

// ---------------------------------------------------------------- closing

void GameApp::OnCloseRequest()
{
    const std::shared_ptr<Widget> top = GetTopScreen();
    if (!top)
        return;
    // The main menu answers with its own quit question.
    if (auto* menu = dynamic_cast<TMenuScreen*>(top.get())) {
        menu->OnQuit();
        return;
    }
    if (auto* scene = dynamic_cast<GamesBase*>(top.get())) {
        scene->BeforeQuitQuestion();
        scene->AskQuit(nsFunctionInfo::Transient([this] { SaveAndQuit(); }));
        WatchQuitQuestion(top);
        return;
    }
    // A screen that cannot ask (splash, intro, loading): ask again later.
    mCommandManager.AddCommand(nsFunctionInfo::Transient([this] { OnCloseRequest(); }), 0.0f, kCloseRetryDelay);
}

void GameApp::WatchQuitQuestion(const std::weak_ptr<Widget>& asked)
{
    const std::shared_ptr<GamesBase> scene = std::dynamic_pointer_cast<GamesBase>(asked.lock());
    if (!scene || !scene->IsQuitQuestionOpen() || HasQuit())
        return;
    if (GetTopScreen() != scene) {
        scene->WithdrawQuitQuestion();
        OnCloseRequest();
        return;
    }
    mCommandManager.AddCommand(nsFunctionInfo::Transient([this, asked] { WatchQuitQuestion(asked); }), 0.0f,
                               kCloseQuestionWatch);
}

void GameApp::SaveForClose()
{
    if (auto* scene = dynamic_cast<GamesBase*>(GetTopScreen().get())) {
        scene->Unfreeze();
        scene->SaveScreensBeneath();
        scene->SaveState();
        scene->SetSaveProfileOnDestroy();
    }
}

void GameApp::SaveAndQuit()
{
    SaveForClose();
    // A save that failed on the way out is told before the window goes: the game ends when the player has
    // clicked the notice away. The saves are written now, not at the frame's end, to know.
    WriteGatheredFiles();
    auto* scene = dynamic_cast<GamesBase*>(GetTopScreen().get());
    if (scene != nullptr && !GetNotWrittenNotice().empty()) {
        // The question goes first: its blocker would keep the notice from the click that ends it. Shown anew
        // even when the same notice is up, so that its end is the game's.
        scene->WithdrawQuitQuestion();
        scene->EndHint();
        if (scene->ShowNotWrittenNotice(nsFunctionInfo::Transient([this] { Quit(); }), true))
            return;
    }
    Quit();
}

void GameApp::EndSession()
{
    // The session ends under the game: saved as a close answered Yes would be, with no question and no notice.
    if (!HasQuit()) {
        SaveForClose();
        SaveCurrentProfile();
    }
    MivoAppBase::EndSession();
}

void FadeOutCurrentMusic()
{
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        music->StopCurrentMusic(true);
}

void CreateGameApplication(std::shared_ptr<IApplication>& out) { out = std::make_shared<GameApp>(); }

namespace {

// The System makes the game's application when its factory names none; the application layer names no game class.
const bool gGameApplicationCreator = (GameSideCreators().mApplication = [] {
    std::shared_ptr<IApplication> app;
    CreateGameApplication(app);
    return app;
}, true);

} // namespace

} // namespace Mivo

namespace Mivo {

std::string GameApp::GetScreenEventName(Widget& screen)
{
    std::string name;
    if (const auto* scene = dynamic_cast<const IStatsScene*>(&screen))
        name = scene->GetClassName();
    else
        name = MivoAppBase::GetScreenEventName(screen);
    if (const auto* cutscene = dynamic_cast<const Cutscene*>(&screen))
        name += " " + Cutscene::FileStem(cutscene->GetDescriptionFile());
    return name;
}

} // namespace Mivo
