// Fuzz entries of the readers that need a running game: location saves, and the minigames' scene files and stored
// progress. Each runs inside the game the caller hands over (SetFuzzGame).
#include "fuzz/FuzzEntries.h"

#include "app/MivoAppBase.h"
#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "game/core/GamesBase.h"
#include "game/frontend/Cutscene.h"
#include "graphics/GuiGraphics.h"
#include "game/core/LocationSave.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "platform/Files.h"
#include "resources/PakWriter.h"
#include "scene/ArchiveBytes.h"
#include "scene/Scene.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/serialization/string.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Mivo {

namespace {

// Turns fuzzer bytes into files or stored values and lets a running game read them through its own
// screens. The entries work on the game held in sGame, so SetFuzzGame has to come first; while it
// is null they return 0 untouched. Each puts its input where the game will look (the profile's
// save, a mounted archive, a profile integer or a scratch file), builds a screen on it and hands
// that to PlayAndLeave, which shows it, runs frames and takes it down. The seed writers go the
// other way and collect valid inputs from the game itself.
cFuzzGame* sGame = nullptr;
// Numbers the archives FuzzMinigameScene writes (scene0.pak, scene1.pak and so on), so a new one
// never overwrites a file mounted earlier in the same process.
int sPaks = 0;

// The class name at the start of a location save's body; empty when the file or the name cannot be read.
std::string SavedClassName(const std::string& file)
{
    std::string body;
    if (CheckLocationSaveFile(file, body) != eLocationSaveCheck::Accepted)
        return std::string();
    try {
        // The fields come in archive order: the format number is read only to get past it to the
        // name.
        cArchiveBytes bytes(body);
        boost::archive::binary_iarchive ar(bytes);
        int32_t format = 0;
        std::string name;
        ar >> format >> name;
        return name;
    } catch (...) {
        // Boost throws on a bad header or on bytes that end too early. The empty name tells
        // FuzzLocationSave to skip the input.
        return std::string();
    }
}

// Pops the screen only while it is still on top: one that closed itself during play is gone
// already, and a second pop would take the screen below it. The half second of frames afterwards
// lets the game run on without it before the next input.
void Leave(const std::shared_ptr<Widget>& screen)
{
    MivoAppBase& app = sGame->FuzzApp();
    if (app.GetTopScreen() == screen)
        app.PopScreen();
    sGame->FuzzRunFor(0.5f);
}

// Shown, played a moment with a few clicks, and left.
void PlayAndLeave(const std::shared_ptr<Widget>& screen, bool click)
{
    sGame->FuzzShow(screen);
    sGame->FuzzRunFor(1.0f);
    // With clicks a run takes 1.0 + 3 * 0.2 + 0.5 = 2.1 seconds of game time, without them 1.5.
    // The frames after each click let its effects play before the next one.
    if (click) {
        static const float kPlaces[][2] = {{512.0f, 384.0f}, {100.0f, 100.0f}, {900.0f, 650.0f}};
        for (const auto& at : kPlaces) {
            sGame->FuzzClick(at[0], at[1]);
            sGame->FuzzRunFor(0.2f);
        }
    }
    Leave(screen);
}

// The bytes as a file of the scratch folder, found by its path on disk whatever archives the game mounted.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = sGame->FuzzFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open or write leaves the stream in a failed state, and callers take the empty path
    // as a sign to skip. The stream closes on return, before the game opens the file.
    return out ? path : std::string();
}

// A screen that shows one scene file and plays it: its animations and timelines run with the game's frames.
class cFuzzSceneScreen : public GamesBase {
public:
    explicit cFuzzSceneScreen(MivoAppBase* app) : GamesBase(app) {}

    // Nothing is set up here because LoadSceneFile has already installed the scene before the
    // screen is shown.
    void StartSceneInit() override {}
    void CloseScene() override { LeaveScreen(); }
    void Draw(Graphics* g) override
    {
        GamesBase::Draw(g);
        if (mOwnScene)
            mOwnScene->Draw(g);
        DrawParticles(g);
        DrawOverlay(GuiGraphics::GetInstance(g));
    }

    // Has to be called before the screen is shown. The owner is set ahead of Load, so it is in
    // place while the file is being read.
    void LoadSceneFile(const std::string& file)
    {
        mOwnScene = Scene::Create();
        mOwnScene->SetOwner(this);
        mOwnScene->Load(file);
        SetScene(mOwnScene.get());
    }

private:
    // Keeps the scene alive: SetScene is handed only a raw pointer to it.
    std::shared_ptr<Scene> mOwnScene;
};

// Pairs a minigame with the scene file name an archive must carry to replace its scene. mMake is a
// plain function pointer, so the lambdas in the table cannot capture anything.
struct sMinigameKind {
    const char* mScene;
    std::shared_ptr<Widget> (*mMake)(MivoAppBase* app);
};

// The order is part of the input format: the first byte of a seed is an index into this table.
// Moving or inserting a row makes stored inputs open a different minigame.
const sMinigameKind kMinigameKinds[] = {
    {TH1OrderGame::kSceneFile, [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TH1OrderGame>(a); }},
    {"properties/SceneMemo.xml", [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TMemoBoard>(a); }},
    {"properties/SceneRiddle_D.xml",
     [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TRiddleGame>(a, true, "D", "Riddle_D"); }},
    {TLabirynth::kSceneFile, [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TLabirynth>(a); }},
    {SlidersMinigame::kSceneFile,
     [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<SlidersMinigame>(a, "Zero"); }},
    {"properties/SceneL_Rotate.xml",
     [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TRotateGame>(a, "properties/SceneL_Rotate.xml"); }},
    {TrapMiniGame::kSceneFile, [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TrapMiniGame>(a, "H"); }},
    {TwoMatchingMinigame::kSceneFile,
     [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TwoMatchingMinigame>(a, "First"); }},
    {HiddenMatchingElements::kSceneFile,
     [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<HiddenMatchingElements>(a); }},
    {"properties\\SceneWheels2D_D.xml",
     [](MivoAppBase* a) -> std::shared_ptr<Widget> { return std::make_shared<TMinigameWheels2D>(a, "D"); }},
};
constexpr size_t kMinigameKindCount = sizeof(kMinigameKinds) / sizeof(kMinigameKinds[0]);

} // namespace

// Does nothing unless the environment names a folder. Otherwise the bytes go to root/reader/name
// and replace a file already there; errors are not reported, so keeping an input cannot fail the
// caller.
void KeepRegressionInput(const std::string& reader, const std::string& name, const std::string& bytes)
{
    const char* const root = std::getenv("QM_KEEP_REGRESSION_INPUTS");
    if (root == nullptr || *root == '\0')
        return;
    const std::filesystem::path folder = std::filesystem::path(root) / reader;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Stores the bare pointer without taking ownership, so the game has to outlive the entries' use of
// it.
void SetFuzzGame(cFuzzGame* game)
{
    sGame = game;
}

int FuzzLocationSave(const uint8_t* data, size_t size)
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (sGame == nullptr || !profile)
        return 0;
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string name = SavedClassName(file);
    // Only a name the factory knows goes further, so the profile's save is not touched for other
    // inputs.
    if (name.empty() || !LocationFactory::IsRegistered(name))
        return 0;
    {
        // The inner block closes the stream, which puts the bytes on disk before the location is
        // created.
        std::ofstream out(WStringToUTF8(GetLocationSavePath(*profile)), std::ios::binary | std::ios::trunc);
        out << file;
    }
    const std::shared_ptr<GamesBase> location = LocationFactory::Create(name, &sGame->FuzzApp());
    if (location)
        PlayAndLeave(location, false);
    return 0;
}

int WriteLocationSaveSeeds(const std::string& folder)
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (sGame == nullptr || !profile)
        return 0;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path save = WStringToUTF8(GetLocationSavePath(*profile));
    int written = 0;
    for (const std::string& name : LocationFactory::GetRegisteredNames()) {
        // Each location starts afresh, not from the one before's save.
        std::filesystem::remove(save, error);
        const std::shared_ptr<GamesBase> location = LocationFactory::Create(name, &sGame->FuzzApp());
        if (!location)
            continue;
        sGame->FuzzShow(location);
        sGame->FuzzRunFor(2.0f);
        // Saved while the location is still on screen, after two seconds of play, so the seed
        // holds a state the game really reached.
        location->SaveState();
        Leave(location);
        if (std::filesystem::exists(save, error) &&
            std::filesystem::copy_file(save, std::filesystem::path(folder) / (name + kLocationSaveExtension),
                                       std::filesystem::copy_options::overwrite_existing, error))
            ++written;
    }
    // Clears the last location's save, which would otherwise stay behind in the profile.
    std::filesystem::remove(save, error);
    return written;
}

int WriteMinigameSceneSeeds(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int written = 0;
    for (size_t i = 0; i < kMinigameKindCount; ++i) {
        PakFile* file = PakFileOpen(kMinigameKinds[i].mScene, "rb");
        if (file == nullptr)
            continue;
        // The table index goes in front of the scene's bytes, matching the selector byte that
        // FuzzMinigameScene takes off.
        std::string bytes(1, static_cast<char>(i));
        char buffer[4096];
        size_t got = 0;
        while ((got = PakFileRead(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        PakFileClose(file);
        std::ofstream out(std::filesystem::path(folder) / ("scene_" + std::to_string(i)), std::ios::binary);
        if (out << bytes)
            ++written;
    }
    return written;
}

int FuzzMinigameScene(const uint8_t* data, size_t size)
{
    if (sGame == nullptr || size == 0)
        return 0;
    // With ten rows, a first byte of 12 gives 12 % 10 = 2, the riddle game. The remaining bytes
    // are the scene file, which may be empty.
    const sMinigameKind& kind = kMinigameKinds[data[0] % kMinigameKindCount];
    // Mounted over the game's archives: the scene file's name now reads these bytes.
    PakWriter pak;
    if (!pak.AddFile(kind.mScene, std::string(reinterpret_cast<const char*>(data + 1), size - 1)))
        return 0;
    const std::string path = sGame->FuzzFolder() + "/scene" + std::to_string(sPaks++) + ".pak";
    if (!pak.Write(UTF8ToWString(path)) || GetPakInterface() == nullptr || !GetPakInterface()->AddPakFile(path))
        return 0;
    PlayAndLeave(kind.mMake(&sGame->FuzzApp()), true);
    return 0;
}

int FuzzMinigameProgress(const uint8_t* data, size_t size)
{
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // One byte selects the game and four hold the progress, so anything shorter is skipped.
    if (sGame == nullptr || !profile || size < 5)
        return 0;
    int32_t progress = 0;
    // Reads the number low byte first, starting from its top byte: 01 02 00 00 becomes 0x0201, or
    // 513. Shifting as unsigned keeps large values clear of signed overflow.
    for (int i = 3; i >= 0; --i)
        progress = static_cast<int32_t>((static_cast<uint32_t>(progress) << 8) | data[1 + i]);
    // Stored under the game's key before it is made: the game reads it when it is constructed.
    MivoAppBase* app = &sGame->FuzzApp();
    const bool rotate = data[0] % 2 == 0;
    const char* const rotateScene = "properties/SceneH_Rotate1.xml";
    // The key starts with the same string the constructor gets below: the scene path for the
    // rotate game, "D" for the riddle.
    profile->SetInt(rotate ? std::string(rotateScene) + TRotateGame::kClassName
                           : std::string("D") + TRiddleGame::kClassName,
                    progress);
    std::shared_ptr<TMinigameBase> game;
    if (rotate)
        game = std::make_shared<TRotateGame>(app, rotateScene);
    else
        game = std::make_shared<TRiddleGame>(app, true, "D", "Riddle_D");
    PlayAndLeave(game, true);
    return 0;
}

int FuzzCutscenePlay(const uint8_t* data, size_t size)
{
    if (sGame == nullptr)
        return 0;
    const std::string path = WriteScratchFile("cutscene.xml", data, size);
    if (path.empty())
        return 0;
    // As the game's own "/cutscene FILE" plays one: its frames run, and the clicks skip through them.
    PlayAndLeave(std::make_shared<Cutscene>(&sGame->FuzzApp(), path, "properties\\SceneCutscene.xml"), true);
    return 0;
}

int FuzzTimelinePlay(const uint8_t* data, size_t size)
{
    if (sGame == nullptr)
        return 0;
    const std::string path = WriteScratchFile("timeline.xml", data, size);
    if (path.empty())
        return 0;
    auto screen = std::make_shared<cFuzzSceneScreen>(&sGame->FuzzApp());
    // Loaded straight from its path, with no archive mounted, and before the screen is shown.
    screen->LoadSceneFile(path);
    PlayAndLeave(screen, true);
    return 0;
}

} // namespace Mivo
