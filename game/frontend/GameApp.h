// GameApp: the game's application object: its names and size, property files, window title,
// resource manifests and start-up groups, the cursor images it hands the cursor manager, and its own
// command manager.
#pragma once

#include "app/MivoAppBase.h"
#include "game/frontend/NotebookData.h"
#include "scene/CommandManager.h"

namespace Mivo {

// One cursor id with the image the game draws for it.
struct GameCursorImage {
    int mId;
    const char* mImage;
};

class GameApp : public MivoAppBase {
public:
    GameApp();
    ~GameApp() override;

    void Shutdown() override;
    void UpdateApp(float dt) override;

    void LoadAppProperties() override;
    void LoadResourceFiles() override;
    void StartGame() override;
    std::string GetGameFolderName() override { return "2dGame"; }
    void LoadWindowTitle(std::wstring& title) override;
    void OnCloseRequest() override;
    void GetAtlasTexturesPath(std::string& path) override { path = "properties/atlases/textures"; }
    void GetExtraTexturesPath(std::string& /*path*/) override {}
    void HandleCommandLineArg(const std::string& argument) override { MivoAppBase::HandleCommandLineArg(argument); }
    bool MountPakFiles() override { return MivoAppBase::MountPakFiles(); }

    // Runs once, when the common groups of start-up have loaded: the last manifest and the music's playlists.
    void InitGame() override;
    std::shared_ptr<Widget> CreateLoadingScreen(bool firstLoad) override;
    void GetTitleResourceGroups(NameList& groups, NameList& atlases) override;
    void GetCommonResourceGroups(NameList& groups, NameList& atlases) override;

    // The cursor images of the game, by cursor id.
    static const std::vector<GameCursorImage>& GetCursorImages();

    // The application's own delayed calls; they wait while the window has no focus.
    TCommandManager& GetCommandManager() { return mCommandManager; }
    NotebookData* GetNotebookData() override { return &mNotebook; }

private:
    TCommandManager mCommandManager;
    NotebookData mNotebook;
};

} // namespace Mivo
