// GameApp: the game's names, files and start-up groups; the front end's screens join it later.
#include "game/frontend/GameApp.h"

#include "app/ICursorManager.h"
#include "app/System.h"
#include "app/WinMainLoop.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "sound/MusicInterface.h"
#include "widgets/Widget.h"

namespace Mivo {

namespace {

// The screen shown until the front end's splash screen exists: the studio logo the title load shows
// first, over black.
class BlankScreen : public Widget {
public:
    void Draw(Graphics* g) override {
        Widget::Draw(g);
        g->SetColor(Color(0, 0, 0));
        g->FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
        ResourceManager* resources = GetGlobalResourceManager();
        Image* logo = resources != nullptr && resources->HasImage("IMAGE_LOAD_SCR_LOGO_BRENNICK")
                          ? resources->GetImage("IMAGE_LOAD_SCR_LOGO_BRENNICK")
                          : nullptr;
        if (logo != nullptr) {
            g->SetColor(Color(255, 255, 255));
            g->DrawImage(logo, 0.0f, 0.0f);
        }
    }
};

} // namespace

GameApp::GameApp() {
    mCompanyName = "Brennick";
    mProductName = "Quillmere";
    mWidth = 1024;
    mHeight = 768;
}

GameApp::~GameApp() = default;

const std::vector<GameCursorImage>& GameApp::GetCursorImages() {
    static const std::vector<GameCursorImage> images = {
        {0, "IMAGE_GAME_CURSOR"},
        {1, "IMAGE_HAND_CURSOR"},
        {2, "IMAGE_DRAGGING_CURSOR"},
        {13, "IMAGE_GAME_MAGNIFY_CURSOR"},
        {14, "IMAGE_GAME_LEGS_CURSOR"},
    };
    return images;
}

void GameApp::Shutdown() {
    MivoAppBase::Shutdown();
    SetMenuWidgetSpawner(nullptr);
}

void GameApp::UpdateApp(float dt) {
    MivoAppBase::UpdateApp(dt);
    if (HasFocus())
        mCommandManager.Update(dt);
}

void GameApp::LoadAppProperties() {
    LoadProperties("properties/localized/TeamNames.xml", true);
    LoadProperties("properties/localized/Common.xml", true);
    if (!LoadProperties("RuntimeProperties.xml", true))
        LoadProperties("../Resources/RuntimeProperties.xml", false);
}

void GameApp::LoadResourceFiles() {
    LoadResourceManifest("properties/KesaVoran_res.xml");
    LoadResourceManifest("properties/KesaVoran_res_fonts.xml");
    LoadResourceManifest("properties/KesaVoran_res_mgBackgr.xml");
    LoadResourceManifest("properties/KesaVoran_res_sounds.xml");
    LoadPropertiesScene("PointsMap");
}

void GameApp::StartGame() {
    std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    ResourceManager* resources = GetGlobalResourceManager();
    if (cursors && resources)
        for (const GameCursorImage& entry : GetCursorImages())
            if (resources->HasImage(entry.mImage))
                cursors->SetCursorImage(entry.mId, resources->GetImage(entry.mImage));
    // The splash screen (or the cutscene named on the command line) arrives with the front end; until
    // then a blank screen keeps the stack from emptying, which would end the program.
    PushScreen(std::make_shared<BlankScreen>(), true);
}

void GameApp::InitGame() {
    LoadResourceManifest("properties/2DGame_res2.xml");
    if (std::shared_ptr<MusicInterface> music = System::GetMusicInterface()) {
        music->LoadPlaylists("properties/SetList.xml");
        // Standing in for the main menu, which selects its own playlist when it opens.
        music->SelectPlaylist("TMenuScreen");
    }
    // The scenes that count as the player's location.
    PlayerProfile::SetLocationNames({"TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE", "TLocationF",
                                     "TLocationG", "TLocationH", "TLocationI", "TLocationJ", "TLocationK",
                                     "TLocationL"});
    // The item counts of the inventory: its font may be missing, then no counts are drawn.
    ResourceManager* resources = GetGlobalResourceManager();
    Inventory::SetCountFont(resources != nullptr ? resources->FindFont("FONT_ITEM_COUNT") : nullptr);
    Inventory::SetCountColors(Color(200, 0, 0, 255), Color(255, 255, 100, 255));
    ActiveObject::sSavedFlag = true;
    Item::sFloatingParticle = "PARTICLE_ITEM_FLOATING";
    // Every scene made from now on gets its in-game menu from here.
    SetMenuWidgetSpawner(std::make_shared<TMenuWidgetSpawner>());
    WinMainLoop::SetGameGlobalsReleaser(&GamesBase::ReleaseSceneGlobals);
}

// The blank screen has no closing sequence to run, so the request ends the program at once.
void GameApp::OnCloseRequest() { Quit(); }

void GameApp::LoadWindowTitle(std::wstring& title) { title = GetString("TITLE_OF_THE_GAME"); }

std::shared_ptr<Widget> GameApp::CreateLoadingScreen(bool /*firstLoad*/) { return nullptr; }

void GameApp::GetTitleResourceGroups(NameList& groups, NameList& atlases) {
    groups.push_back("TitleScreen");
    atlases.push_back("properties/atlases/TitleScreen_atlas.xml");
}

void GameApp::GetCommonResourceGroups(NameList& groups, NameList& atlases) {
    groups.push_back("CommonGame1");
    groups.push_back("LocalizedRes");
    groups.push_back("FontsRes");
    atlases.push_back("properties/atlases/Common_atlas_1.xml");
    atlases.push_back("properties/atlases/LocalizedRes_atlas.xml");
    atlases.push_back("properties/atlases/FontsRes_atlas.xml");
}

void CreateGameApplication(std::shared_ptr<IApplication>& out) { out = std::make_shared<GameApp>(); }

} // namespace Mivo
