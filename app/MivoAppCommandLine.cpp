// MivoAppBase: the command line and its switches, mounting the data archives, and the debug help.
#include "app/MivoAppBase.h"

#include "base/InputManager.h"
#include "base/OSFunctions.h"
#include "base/OSServices.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/Utils.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace Mivo {

// Turns the process's command line into switches and flags, mounts the data archives and draws the
// debug key help. ParseCommandLine cuts the program name off the stored line and hands the rest to
// HandleCommandLine, which offers it to the cutscene and scene handlers before splitting it into
// name and value pairs for HandleDebugSwitch. SetProcessCommandLine has to come before
// ParseCommandLine, because an empty stored line yields no switches. MountPakFiles works
// independently of these and falls back to loose folders when the main archive is absent.
std::string CutsceneArgument;
bool CutsceneArgumentGiven = false;
bool SceneArgumentGiven = false;

namespace {

std::string gProcessCommandLine;

// Mounts one data archive; false when there is none at that path. An archive that is there but cannot
// be read whole is reported as the damaged file it is, before the first reader stumbles over it.
bool MountArchive(PakInterface& paks, const std::string& path) {
    std::string error;
    if (!paks.AddPakFile(path, "", &error)) {
        // A failed mount alone does not tell a missing archive from a damaged one. If the file
        // opens directly it exists, so the mount error is thrown; if not, false lets the caller
        // try its next path.
        FILE* file = OpenDiskFile(path, "rb");
        if (file == nullptr)
            return false;
        std::fclose(file);
        throw std::runtime_error("The game data is damaged: " + error);
    }
    // Relies on the archive just added being the last collection, so it must run before anything
    // else is mounted.
    error = FindEntryPastTheEnd(paks.GetCollections().back());
    if (!error.empty())
        throw std::runtime_error("The game data is damaged: " + error);
    return true;
}

// Compares the characters directly, so the result depends neither on the locale nor on the sign of
// char.
bool IsSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// " intro " gives first = 1 and last = 6, hence "intro". For blank text last stops at first and
// the result is empty.
std::string Trim(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && IsSpaceChar(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && IsSpaceChar(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

void SetProcessCommandLine(const std::string& commandLine) { gProcessCommandLine = commandLine; }
const std::string& GetProcessCommandLine() { return gProcessCommandLine; }

// Passes on every argument, argv[0] included, and replaces a null pointer with an empty string. It
// does not touch the stored line that ParseCommandLine reads.
bool MivoAppBase::ProcessCommandLine(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        HandleCommandLineArg(argv != nullptr && argv[i] != nullptr ? argv[i] : "");
    return true;
}

void MivoAppBase::ParseCommandLine() {
    const std::string& line = GetProcessCommandLine();
    size_t from = 0;
    bool skip = false;
    // A quoted program path may contain spaces, so the search for the separating space starts
    // behind the closing quote. With an unclosed quote the end of the path is unknown and no
    // switches are read.
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos)
            skip = true;
        else
            from = close + 1;
    }
    if (!skip) {
        // Only the first space is dropped; further ones travel along and are harmless, since
        // HandleCommandLine ignores empty names. For "C:\My Game\a.exe" /HO the handler receives
        // /HO.
        const size_t space = line.find(' ', from);
        if (space != std::string::npos)
            HandleCommandLine(line.substr(space + 1));
    }
    mCommandLineParsed = true;
}

// Once the cutscene or scene handler accepts the text, none of it reaches HandleDebugSwitch.
// Otherwise speed=2 "a b=c d" yields the pairs speed, 2 and a b, c d.
void MivoAppBase::HandleCommandLine(const std::string& text) {
    if (HandleCutsceneArg(text))
        return;
    if (HandleSceneArg(text))
        return;
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    // Text without a name is dropped, which makes repeated spaces and the space after a closing
    // quote do nothing.
    auto flush = [&] {
        if (!name.empty())
            HandleDebugSwitch(name, value);
        name.clear();
        value.clear();
        inValue = false;
    };
    for (char c : text) {
        // Only a closing quote ends a pair. An opening one leaves the name gathered so far intact,
        // so title="my game" still gives title the value my game.
        if (c == '"') {
            const bool closing = inQuotes;
            inQuotes = !inQuotes;
            if (closing)
                flush();
            continue;
        }
        if (c == ' ' && !inQuotes) {
            flush();
            continue;
        }
        if (c == '=') {
            inValue = true;
            continue;
        }
        (inValue ? value : name) += c;
    }
    // The last pair usually has no space behind it and would be lost without this.
    flush();
}

bool MivoAppBase::HandleCutsceneArg(const std::string& text) {
    static const std::string kSwitch = "/cutscene";
    const size_t at = text.find(kSwitch);
    if (at == std::string::npos)
        return false;
    // The switch, then one separator, then the name; without a name the switch means nothing.
    const size_t nameStart = at + kSwitch.size() + 1;
    // For "/cutscene intro" the switch is found at 0 and nameStart is 0 + 9 + 1 = 10. A bare
    // "/cutscene" has length 9, so it is refused here before substr could be given a position past
    // the end.
    if (nameStart >= text.size())
        return false;
    const std::string name = Trim(text.substr(nameStart));
    if (name.empty())
        return false;
    // Set only once a name is certain, so a refused switch leaves both globals as they were. The
    // name is the whole rest of the text, later words included.
    CutsceneArgument = name;
    CutsceneArgumentGiven = true;
    return true;
}

// Matches the switch anywhere in the text and is case-sensitive; it records only that the switch
// was given.
bool MivoAppBase::HandleSceneArg(const std::string& text) {
    if (text.find("/HO") == std::string::npos)
        return false;
    SceneArgumentGiven = true;
    return true;
}

// False means that the main archive was not found and the loose folders were registered instead,
// so it is not in itself a failure. Damaged archives leave by exception.
bool MivoAppBase::MountPakFiles() {
    PakInterface* paks = GetPakInterface();
    const std::string base = "Game";
    const std::string up = "../Resources/";
    // The copy under the Resources folder is tried only when the first path has no archive, so at
    // most one main archive is mounted.
    const bool found = MountArchive(*paks, base + ".pak") || MountArchive(*paks, up + base + ".pak");
    std::shared_ptr<OSServices> services = System::GetOSServices();
    if (found) {
        std::string chosen;
        const std::vector<std::string> languages = services ? services->GetLanguages() : std::vector<std::string>();
        // The first language in the list that has an archive wins. For "de" that means
        // Game_de.pak, then ../Resources/Game_de.pak, before the next code is tried.
        for (const std::string& code : languages) {
            const std::string name = base + "_" + code + ".pak";
            if (MountArchive(*paks, name) || MountArchive(*paks, up + name)) {
                chosen = code;
                break;
            }
        }
        if (chosen.empty()) {
            // The result is not checked: "en" is stored as the language even if no English archive
            // exists.
            if (!MountArchive(*paks, base + "_en.pak"))
                MountArchive(*paks, up + base + "_en.pak");
            chosen = "en";
        }
        if (services)
            services->SetStoredString(chosen);
        return true;
    }

    // Each pair of folders registers the language folder ahead of the common one, first for a
    // sibling of the working folder's parent level and then for a tree four levels up.
    const std::string code = services ? services->GetLanguage() : std::string("en");
    const std::string game = GetGameFolderName();
    const std::string data = GetDataFolderName();
    paks->AddSearchFolder("../" + game + "/" + data + "/Game_" + code + "/");
    paks->AddSearchFolder("../" + game + "/" + data + "/Game/");
    paks->AddSearchFolder("../../../../" + game + "/" + data + "/Game_" + code + "/");
    paks->AddSearchFolder("../../../../" + game + "/" + data + "/Game/");
    return false;
}

void MivoAppBase::DrawDebugHelp(Graphics* g, Font* font) {
    if (g == nullptr || font == nullptr)
        return;
    std::vector<std::string> right;
    std::vector<std::string> left;
    const bool debugMode = System::IsAppKeyFlagSet();
    if (debugMode) {
        right.push_back("Debug mode: enabled (press Ctrl+Alt+D to disable)");
        right.push_back("F2 - Enable/Disable profiler");
        right.push_back("F3 - Show FPS");
        right.push_back("Ctrl+C - Show/Hide console");
        right.push_back("F10 - Dump textures");
        right.push_back("Shift+F11 - Take screen shot (not implemented)");
        right.push_back("F11 - Dump resource info");
        MivoVector2 mouse;
        if (std::shared_ptr<InputManager> input = System::GetInputManager())
            mouse = input->GetMousePosition();
        left.push_back(StrFormat("Mouse: %.4g %.4g", mouse.x, mouse.y));
    } else {
        right.push_back("Debug mode: disabled (press Ctrl+Alt+D to enable)");
    }

    g->SetFont(font);
    const float lineHeight = font->GetHeight();
    const Color black(0, 0, 0, 255);
    const Color white(255, 255, 255, 255);
    // Draws eight black copies around the position, skipping the centre, then the white text. The
    // white must come last to stay on top of the outline.
    auto outlined = [&](std::wstring text, float x, float y) {
        g->SetColor(black);
        for (float dx : {-1.2f, 0.0f, 1.2f})
            for (float dy : {-1.5f, 0.0f, 1.5f})
                if (dx != 0.0f || dy != 0.0f)
                    g->DrawString(text, x + dx, y + dy, -1, nullptr);
        g->SetColor(white);
        g->DrawString(text, x, y, -1, nullptr);
    };
    float y = font->GetAscent() + 5.0f;
    for (const std::string& line : left) {
        outlined(StringToWString(line), 10.15f, y);
        y += lineHeight;
    }
    // Starts again at the top, so the right column lines up with the left one however many lines
    // that had.
    y = font->GetAscent() + 5.0f;
    for (const std::string& line : right) {
        const std::wstring text = StringToWString(line);
        // Aligns the text to the right edge: with a width of 1024 and a text 200 wide, x is 1024 -
        // 200 - 10.15 = 813.85.
        outlined(text, static_cast<float>(mWidth) - font->StringWidth(text) - 10.15f, y);
        y += lineHeight;
    }
}

} // namespace Mivo
