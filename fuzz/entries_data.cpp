// Fuzz entries of the data readers: scenes, playlists, particles, cutscenes, manifests, atlases, fonts, archives,
// profiles and settings, and the minigames' level files. Each reads the bytes as the game reads that file.
#include "fuzz/FuzzEntries.h"
#include "fuzz/FuzzFiles.h"

#include "base/PakInterface.h"
#include "base/Utils.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/TrophyTable.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/LabLevel.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapBoard.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileArchive.h"
#include "game/profile/ProfileManager.h"
#include "graphics/SimpleFont.h"
#include "platform/Utf8Text.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceRecords.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "sound/AudiereMusicInterface.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Mivo {

namespace {

std::string Text(const uint8_t* data, size_t size)
{
    // The length is passed along, so zero bytes inside the input stay in the text instead of
    // ending it.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The text split at line ends.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is `<=` so that a line end at the very end still yields a last, empty line: for
    // "ab\ncd\n", of size 6, start goes 0, 3, 6 and the result is "ab", "cd", "". An empty text
    // gives one empty line, and a '\r' stays in its line.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

int FuzzSceneFile(const uint8_t* data, size_t size)
{
    // The reader opens the bare name through the file layer that Input installs, so the input must
    // live until Load returns. Declared first, it also outlives the scene.
    const Fuzz::Input input("scene.xml", data, size);
    std::shared_ptr<Scene> scene = Scene::Create();
    scene->Load("scene.xml");
    return 0;
}

int FuzzPlaylists(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("SetList.xml", data, size);
    const std::string& path = input.Path();
    // One player for the run, as the game has: each file replaces the lists read before it.
    static AudiereMusicInterface music;
    music.LoadPlaylists(path);
    return 0;
}

int FuzzParticleFile(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("particle.psi", data, size);
    const std::string& path = input.Path();
    PYX::pyxParticleSystem system;
    system.LoadFromFile(path.c_str(), false);
    return 0;
}

int FuzzCutscene(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("cutscene.xml", data, size);
    const std::string& path = input.Path();
    Cutscene cutscene(nullptr, path, std::string());
    cutscene.PreLoadMap();
    return 0;
}

int FuzzManifest(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("manifest.xml", data, size);
    const std::string& path = input.Path();
    ResourceManager manager;
    manager.LoadManifest(path);
    return 0;
}

int FuzzAtlas(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("atlas.xml", data, size);
    const std::string& path = input.Path();
    ResourceManager manager;
    try {
        // Only ResourceManagerException counts as a refusal; another exception leaves the entry
        // and ends the run as a finding.
        manager.LoadAtlasFile(path.c_str());
    } catch (const ResourceManagerException&) {
        // The reader's own answer to numbers no page can hold.
    }
    return 0;
}

int FuzzFont(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("font.txt", data, size);
    const std::string& path = input.Path();
    // The manager lives for the whole run while the font is new for each input. The lookup is set
    // before Load, so the font has it while reading.
    static ResourceManager manager;
    SimpleFont font;
    font.SetImageLookup(FontImagesOf(manager));
    if (font.Load("FONT_FUZZ", path)) {
        font.StringWidth(L"AB_ x");
        font.GetLineSpacing();
    }
    return 0;
}

int FuzzPak(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("data.pak", data, size);
    const std::string& path = input.Path();
    PakInterface pak;
    // A refused archive ends the entry here, because front() below needs at least one collection.
    if (!pak.AddPakFile(path))
        return 0;
    FindEntryPastTheEnd(pak.GetCollections().front());
    std::vector<char> buffer(4096);
    for (const PakRecord& record : pak.GetCollections().front().mEntries) {
        PakFile* file = pak.FOpen(record.mName, "rb");
        if (file == nullptr)
            continue;
        // A block shorter than the buffer ends the entry: 10000 bytes come as 4096, 4096 and 1808,
        // while 8192 bytes need a third read that returns 0. The element size is 1, so the result
        // compares directly with the buffer's byte count.
        while (pak.FRead(buffer.data(), 1, buffer.size(), file) == buffer.size()) {
        }
        pak.FClose(file);
    }
    return 0;
}

int FuzzProfile(const uint8_t* data, size_t size)
{
    // Both readers take the text itself, so no Input is made and the file layer stays as it was.
    // The name is read on its own first, then the whole profile from the same text, whatever the
    // first read gave.
    const std::string text = Text(data, size);
    std::wstring name;
    ReadProfileArchiveName(text, name);
    PlayerProfile profile;
    ReadProfileArchive(text, profile);
    return 0;
}

int FuzzSettings(const uint8_t* data, size_t size)
{
    // The settings file in a folder of its own, read as the game's start reads them; the game's folder after.
    static const std::string folder = [] {
        const std::string path = Fuzz::Folder() + "settings";
        std::filesystem::create_directories(path);
        return path;
    }();
    // The folder above must exist by now, since Input creates the file but not the folders in its
    // name.
    const Fuzz::Input input("settings/globalcfg.xml", data, size);
    const std::wstring previous = GetAppDataFolder();
    SetAppDataFolder(Platform::Utf8ToWide(folder));
    {
        // The inner block destroys the manager before the previous folder comes back, so whatever
        // its destructor does still meets the scratch folder.
        ProfileManager manager(0);
        manager.Load();
    }
    SetAppDataFolder(previous);
    return 0;
}

bool WriteProfileSeeds(const char* folder)
{
    std::filesystem::create_directories(folder);
    SetAppDataFolder(Platform::Utf8ToWide(folder));
    ProfileManager manager(0);
    manager.Load();
    std::shared_ptr<PlayerProfile> profile;
    if (!manager.CreateProfile(L"Oak") || !manager.LoadProfileByName(profile, L"Oak"))
        return false;
    BuildProfileTrophies(profile);
    profile->AddCompletedGame("Trophy");
    profile->SetInt("NOTEBOOK_PAGE", 3);
    // The settings refer to the profile by its id; the && below writes them only once the profile
    // itself is saved.
    manager.SetString("CurrentProfilePath", profile->GetId());
    return manager.SaveProfile(profile) && manager.Save();
}

int FuzzTrapLevel(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("trap.lvl", data, size);
    const std::string& path = input.Path();
    TrapBoard board;
    board.LoadLevel(path);
    return 0;
}

int FuzzLabyrinthLevel(const uint8_t* data, size_t size)
{
    cLabLevel level;
    // This reader takes the bytes directly, so no file is written.
    level.LoadLevelData(data, size);
    return 0;
}

int FuzzSlidersLevel(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("sliders.xml", data, size);
    SlidersMinigame game(nullptr, "FUZZ");
    game.ReadLevelFile("sliders.xml");
    return 0;
}

int FuzzTwoMatchingLevel(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("matching.xml", data, size);
    TwoMatchingMinigame game(nullptr, "FUZZ");
    game.LoadLevel("matching.xml");
    return 0;
}

int FuzzHiddenMatchingLevels(const uint8_t* data, size_t size)
{
    const Fuzz::Input input("hidden_matching.xml", data, size);
    // Clears what an earlier input left in the process, so that the result depends on this file
    // alone.
    HiddenMatchingElements::ResetProcessState();
    std::string error;
    HiddenMatchingElements::ReadLevels("hidden_matching.xml", &error);
    return 0;
}

int FuzzRotateRows(const uint8_t* data, size_t size)
{
    TRotateGame::HintTable table;
    int row = 0;
    for (const std::string& line : Lines(Text(data, size))) {
        // Eight new zeros for each line, so one row's kinds do not carry into the next; the hint
        // table is kept across the lines.
        std::vector<int> kinds(8, 0);
        TRotateGame::ReadRowKinds(line, kinds);
        // The row index wraps at 8, so a long input stays within eight rows: ten lines go to rows
        // 0 to 7, then 0 and 1 again.
        TRotateGame::ReadHintRow(line, row++ % 8, 8, table);
    }
    return 0;
}

int FuzzOrderMelody(const uint8_t* data, size_t size)
{
    for (const std::string& line : Lines(Text(data, size)))
        TH1OrderGame::ParseMelody(line);
    return 0;
}

} // namespace Mivo
