// GameApp: the game's application object: its identity and size, the notebook model with the chapter table,
// the start-up files and groups, the engine settings fixed once the common groups are in, the first screens,
// the hand-over to locations with the music fade, the loading screen, and the answer to a window close
// (ask the player, save, quit). Its own command manager runs delayed calls while the window has focus.
#pragma once

#include "app/MivoAppBase.h"
#include "game/profile/NotebookData.h"
#include "scene/CommandManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class WowScreen;

// One cursor id with the image the game draws for it.
struct GameCursorImage {
    int mId;
    const char* mImage;
};

class GameApp : public MivoAppBase, public INotebookOwner {
public:
    // Seconds after which a close request that no screen could answer is tried again.
    static constexpr float kCloseRetryDelay = 2.0f;
    // Seconds between two looks at whether the close's question is still on top.
    static constexpr float kCloseQuestionWatch = 0.1f;

    GameApp();
    ~GameApp() override;

    // The application's set-up once this copy runs alone; also clears what killed writes left behind.
    void Init() override;
    void Shutdown() override;
    void ForceQuit() override;
    void EndSession() override;
    // The base's frame update, then the application's own commands while the window has focus.
    void UpdateApp(float dt) override;

    void InitGame() override;
    std::shared_ptr<Widget> CreateLoadingScreen(bool titleVariant) override;
    void GetTitleResourceGroups(NameList& groups, NameList& atlases) override;
    void GetCommonResourceGroups(NameList& groups, NameList& atlases) override;
    std::shared_ptr<NotebookInfo> GetNotebookData() override { return mNotebook; }
    void LoadNotebookFromProfile() override;
    // The notebook first, then the base's volumes and cursors.
    void ApplyProfileSettings(const std::shared_ptr<IPlayerSettings>& profile) override;
    void OnCloseRequest() override;
    void HandleCommandLineArg(const std::string& argument) override { MivoAppBase::HandleCommandLineArg(argument); }
    bool MountPakFiles() override { return MivoAppBase::MountPakFiles(); }
    void LoadAppProperties() override;
    void LoadResourceFiles() override;
    void StartGame() override;
    std::string GetGameFolderName() override { return "2dGame"; }
    void LoadWindowTitle(std::wstring& title) override;
    void GetAtlasTexturesPath(std::string& path) override { path = "properties/atlases/textures"; }
    void GetExtraTexturesPath(std::string& /*path*/) override {}
    // Scenes by their statistics name ("TLocationA"), cutscenes with their file ("Cutscene Credits").
    std::string GetScreenEventName(Widget& screen) override;

    // The end of the splash sequence: the intro screen goes over it.
    void ShowWowScreen();
    // The main menu is current: the intro screen leaves the stack.
    void ReleaseIntroScreen();
    // Pushes the location, after the top scene's leave delay, and fades the current song.
    void SwitchToLocation(const std::shared_ptr<Widget>& screen);
    // The player confirmed the quit question: the top scene saves, the profile is saved when the scene goes,
    // and the game quits.
    void SaveAndQuit();
    // What a close saves: the scene on top (a location writes its save) and, as it goes, the profile.
    void SaveForClose();
    // The action of commands that only have to take time.
    void EmptyCallback() {}

    std::shared_ptr<WowScreen> GetIntroScreen() const { return mIntroScreen; }
    // The intro cutscene starts at most once per run: true the first time only.
    bool TakeIntroStart() { return !std::exchange(mIntroStarted, true); }
    bool WasIntroStarted() const { return mIntroStarted; }
    // The cursor images of the game, by cursor id.
    static const std::vector<GameCursorImage>& GetCursorImages();
    // The location classes a profile may record as its current location, in order.
    static const std::vector<std::string>& GetLocationClassNames();
    // The application's own delayed calls; they wait while the window has no focus.
    TCommandManager& GetCommandManager() { return mCommandManager; }

private:
    // The steps of InitGame, in their order.
    void LoadGameFiles();
    void SetSceneSettings();
    void SetProfileSettings();
    void SetCursorImages();
    // While the close's question is open on the scene: one that another screen came over (a screen it had begun
    // to open as the close came) is no longer seen, so it goes and the close is asked of what is on top.
    void WatchQuitQuestion(const std::weak_ptr<Widget>& asked);

    std::shared_ptr<NotebookInfo> mNotebook;
    std::shared_ptr<WowScreen> mIntroScreen;
    bool mIntroStarted = false;
    TCommandManager mCommandManager;
};

// The current song fades out at the music's fade speed; the playlist goes on.
void FadeOutCurrentMusic();

// The game's application, as the System makes it at start-up.
void CreateGameApplication(std::shared_ptr<IApplication>& out);

} // namespace Mivo
