#include "support/SourceNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace Mivo {
namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

// The calls whose literal arguments are text ids.
const std::set<std::string>& TextCalls()
{
    static const std::set<std::string> calls = {
        "ShowMessage", "ShowMessageLater", "ShowModalMessage", "ShowLongMessage", "ShowText", "SetText",
        "SetHoverText", "SetTargetText", "SetDescription", "SetHint", "GetString", "ZoomToPoint",
        "ZoomTutorialToPoint", "ShowTutorialModalMessage", "ShowTutorialLongMessage", "AddNote", "Text",
        // A numbered family's prefix: the notebook takes the texts numbered after it.
        "AddNotebookTexts", "AddNumberedNote", "AddCutsceneNotes", "RevealTrace", "RevealObservation"};
    return calls;
}

// The source without comments, character literals emptied and every string literal's contents masked, at the
// same offsets, so brackets can be counted.
std::string Masked(const std::string& source, std::vector<std::pair<size_t, std::string>>& literals)
{
    std::string out = source;
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            while (i < source.size() && source[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const size_t end = source.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? source.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        } else if (c == '\'') {
            size_t j = i + 1;
            while (j < source.size() && source[j] != '\'')
                j += source[j] == '\\' ? 2 : 1;
            for (size_t k = i; k <= j && k < source.size(); ++k)
                out[k] = ' ';
            i = j + 1;
        } else if (c == '"') {
            std::string value;
            size_t j = i + 1;
            while (j < source.size() && source[j] != '"' && source[j] != '\n') {
                if (source[j] == '\\' && j + 1 < source.size()) {
                    value += source[j + 1];
                    out[j] = 'x';
                    out[j + 1] = 'x';
                    j += 2;
                } else {
                    value += source[j];
                    out[j++] = 'x';
                }
            }
            literals.emplace_back(i, value);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifier that ends at the position, spaces before the position skipped.
std::string IdentifierBefore(const std::string& masked, size_t end)
{
    while (end > 0 && IsSpace(masked[end - 1]))
        --end;
    size_t begin = end;
    while (begin > 0 && IsIdentifierChar(masked[begin - 1]))
        --begin;
    return masked.substr(begin, end - begin);
}

// Just past the closing quote of the literal that opens at the position (its contents are masked).
size_t LiteralEnd(const std::string& masked, size_t at)
{
    const size_t close = masked.find('"', at + 1);
    return close == std::string::npos ? masked.size() : close + 1;
}

// The name of the call whose brackets hold the position; empty outside any call of the statement.
std::string EnclosingCall(const std::string& masked, size_t at)
{
    int depth = 0;
    for (size_t i = at; i-- > 0;) {
        const char c = masked[i];
        if (c == ')' || c == ']') {
            ++depth;
        } else if (c == '[') {
            if (depth == 0)
                return std::string();
            --depth;
        } else if (c == '(') {
            if (depth > 0) {
                --depth;
                continue;
            }
            return IdentifierBefore(masked, i);
        } else if (depth == 0 && (c == ';' || c == '{' || c == '}')) {
            return std::string();
        }
    }
    return std::string();
}

// The constant a literal initializes, alone or in a braced list ("kTutorialTexts" for
// const char* const kTutorialTexts[] = {"A", "B"}); empty for anything else.
std::string InitializedConstant(const std::string& masked, size_t at)
{
    int braces = 0;
    for (size_t i = at; i-- > 0;) {
        const char c = masked[i];
        if (c == '}') {
            ++braces;
        } else if (c == '{') {
            if (braces > 0)
                --braces;
        } else if (c == '(' || c == ')' || c == ';') {
            return std::string();
        } else if (c == '=' && braces == 0) {
            // A comparison is no initialization.
            if (i > 0 && std::string("=!<>").find(masked[i - 1]) != std::string::npos)
                return std::string();
            size_t end = i;
            while (end > 0 && (IsSpace(masked[end - 1]) || masked[end - 1] == '[' || masked[end - 1] == ']'))
                --end;
            return IdentifierBefore(masked, end);
        }
    }
    return std::string();
}

// True when the literal is joined to other text with "+" on either side: only part of a name.
bool IsPartOfName(const std::string& masked, size_t at, size_t length)
{
    size_t before = at;
    while (before > 0 && IsSpace(masked[before - 1]))
        --before;
    size_t after = at + length;
    while (after < masked.size() && IsSpace(masked[after]))
        ++after;
    // std::string("name") + ...: the sum starts after the bracket.
    if (after < masked.size() && masked[after] == ')' && EnclosingCall(masked, at) == "string") {
        ++after;
        while (after < masked.size() && IsSpace(masked[after]))
            ++after;
    }
    return (before > 0 && masked[before - 1] == '+') || (after < masked.size() && masked[after] == '+');
}

// True when the literal is compared with (== or !=): a value, not a lookup.
bool IsCompared(const std::string& masked, size_t at, size_t length)
{
    size_t before = at;
    while (before > 0 && IsSpace(masked[before - 1]))
        --before;
    size_t after = at + length;
    while (after < masked.size() && IsSpace(masked[after]))
        ++after;
    const auto comparison = [&masked](size_t from) {
        return from + 1 < masked.size() && (masked[from] == '=' || masked[from] == '!') && masked[from + 1] == '=';
    };
    return (before >= 2 && comparison(before - 2)) || comparison(after);
}

// True for the value of a constant named "...Prefix": the start of names made from it.
bool IsPrefixConstant(const std::string& masked, size_t at)
{
    size_t end = at;
    while (end > 0 && IsSpace(masked[end - 1]))
        --end;
    if (end == 0 || masked[end - 1] != '=')
        return false;
    --end;
    while (end > 0 && IsSpace(masked[end - 1]))
        --end;
    return end >= 6 && masked.compare(end - 6, 6, "Prefix") == 0;
}

// Calls that make a name of the literal (a number or letter appended), or look a clip up quietly because it
// may be absent.
const std::set<std::string>& NotALookup()
{
    static const std::set<std::string> calls = {"Format", "StrFormat", "FindClip", "GetTransform"};
    return calls;
}

// The names of the clips the source makes itself (Clip::Create("name", ...)): paths through them are not data.
using Literals = std::vector<std::pair<size_t, std::string>>;

std::set<std::string> MadeClips(const std::string& masked, const Literals& literals)
{
    std::set<std::string> made;
    for (const auto& literal : literals) {
        const size_t call = masked.rfind("Clip::Create", literal.first);
        if (call != std::string::npos && masked.find_first_not_of(" (", call + 12) == literal.first)
            made.insert(literal.second);
    }
    return made;
}

bool ThroughMadeClip(const std::string& path, const std::set<std::string>& made)
{
    size_t at = 0;
    while ((at = path.find('.', at)) != std::string::npos) {
        const size_t end = path.find('.', at + 1);
        if (made.count(path.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1)) != 0)
            return true;
        ++at;
    }
    return false;
}

const std::regex& TextIdForm()
{
    static const std::regex form("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
    return form;
}

} // namespace

std::string SourceOwner(const std::string& folder, const std::string& fileName)
{
    const std::string stem = fileName.substr(0, fileName.find('.'));
    if (folder == "locations") {
        if (stem == "LocationBase")
            return "location frame";
        // The name tables take a rows header's objects, definitions and families from its rows.
        if (EndsWith(stem, "Rows"))
            return std::string();
        if (stem.size() > 8 && StartsWith(stem, "Location"))
            return std::string("TLocation") + stem[8];
        return std::string();
    }
    if (folder == "minigames") {
        const std::pair<const char*, const char*> owners[] = {
            {"MemoBoard", "TMemoBoard"},       {"HiddenMatching", "HiddenMatchingElements"},
            {"Lab", "TLabirynth"},             {"PathFinder", "TLabirynth"},
            {"PathSearch", "TLabirynth"},      {"OrderGame", "TH1OrderGame"},
            {"Riddle", "TRiddleGame"},         {"Rotate", "TRotateGame"},
            {"PipeGrid", "TRotateGame"},       {"Sliders", "SlidersMinigame"},
            {"Trap", "TrapMiniGame"},          {"TwoMatching", "TwoMatchingMinigame"},
            {"Wheels", "TMinigameWheels2D"},   {"MinigameBase", "minigame frame"}};
        for (const auto& owner : owners)
            if (StartsWith(stem, owner.first))
                return owner.second;
        return std::string();
    }
    if (folder == "frontend")
        // The ambient effects run on whichever location's scene is up.
        return stem == "AmbientEffects" ? "ambient effects" : "front end";
    if (folder == "core")
        return "game core";
    return std::string();
}

namespace {

// The kind a name's prefix gives (the ids of the manifests by their families, clip paths by their root);
// false for none.
bool KindOfPrefix(const std::string& name, eNameKind& kind)
{
    // No sound: the game names them only through game/core/SoundIds.h, which the name tables read whole.
    if (StartsWith(name, "IMAGE_"))
        kind = eNameKind::Image;
    else if (StartsWith(name, "PARTICLE_") || StartsWith(name, "PAR_") || StartsWith(name, "RIDDLE_PARTICLE_"))
        kind = eNameKind::Particle;
    else if (StartsWith(name, "MUSIC_"))
        kind = eNameKind::Music;
    else if (StartsWith(name, "FONT_"))
        kind = eNameKind::Font;
    else if (StartsWith(name, "_root."))
        kind = eNameKind::Clip;
    else
        return false;
    return true;
}

// A file of properties/: atlases, levels and other files; localized files widen the table's text files and
// scene files its scene files.
void AddFile(NameTable& table, const std::string& name)
{
    std::string normal = name;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const std::string base = normal.substr(normal.find_last_of('/') + 1);
    if (normal.find("/atlases/") != std::string::npos)
        table.Add(eNameKind::Atlas, name);
    else if (normal.find("/MinigameInstances/") != std::string::npos)
        table.Add(eNameKind::Level, name);
    else
        table.Add(eNameKind::File, name);
    if (normal.find("/localized/") != std::string::npos)
        table.mTextFiles.push_back(name);
    else if (StartsWith(base, "Scene") || normal.find("/QuestionHints/") != std::string::npos ||
             normal.find("/CryticMoments/") != std::string::npos)
        table.mSceneFiles.push_back(name);
}

// A resource group's name: given to a group call, or pushed onto a list of groups.
bool IsGroupArgument(const std::string& masked, size_t at, const std::string& call)
{
    static const std::set<std::string> calls = {"AddResourceGroup", "LoadGroup", "IsGroupLoaded", "GetResGroup",
                                                "GetResGroupInstance", "StartLoadingGroup"};
    if (calls.count(call) != 0)
        return true;
    if (call != "push_back")
        return false;
    // The receiver: "groups.push_back(" or "groups->push_back(".
    const size_t open = masked.rfind("push_back", at);
    std::string receiver = IdentifierBefore(masked, open >= 1 && masked[open - 1] == '.' ? open - 1
                                                    : open >= 2 && masked[open - 1] == '>' ? open - 2 : open);
    std::transform(receiver.begin(), receiver.end(), receiver.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return receiver.find("group") != std::string::npos;
}

// "HO_HumanDef": a definition's name.
bool IsDefinitionName(const std::string& name)
{
    return EndsWith(name, "Def") && std::isupper(static_cast<unsigned char>(name[0])) &&
           std::all_of(name.begin(), name.end(), IsIdentifierChar);
}

// "prefix" + std::to_string(n), with + "suffix" after it or not.
bool NumberedBySum(const std::string& masked, size_t at, const std::string& name, const Literals& literals,
                   NameTable::Family& family)
{
    static const std::regex sum("^\\s*\\+\\s*(std::)?to_string\\s*\\(");
    const size_t end = LiteralEnd(masked, at);
    std::smatch match;
    const std::string after = masked.substr(end, 64);
    if (!std::regex_search(after, match, sum))
        return false;
    // The bracket of to_string closed, then perhaps + "suffix".
    int depth = 1;
    size_t i = end + static_cast<size_t>(match.length(0));
    for (; i < masked.size() && depth > 0; ++i)
        depth += masked[i] == '(' ? 1 : masked[i] == ')' ? -1 : 0;
    const auto skipSpaces = [&masked](size_t at) {
        while (at < masked.size() && IsSpace(masked[at]))
            ++at;
        return at;
    };
    i = skipSpaces(i);
    family.mPrefix = name;
    family.mSuffix.clear();
    if (i < masked.size() && masked[i] == '+') {
        // Only a literal may follow, ending the argument.
        i = skipSpaces(i + 1);
        const auto suffix = std::find_if(literals.begin(), literals.end(),
                                         [i](const std::pair<size_t, std::string>& l) { return l.first == i; });
        if (suffix == literals.end())
            return false;
        family.mSuffix = suffix->second;
        i = skipSpaces(LiteralEnd(masked, i));
    }
    // The whole argument of a lookup, not a part kept for more.
    const std::string call = EnclosingCall(masked, at);
    return i < masked.size() && (masked[i] == ')' || masked[i] == ',') && !call.empty() &&
           NotALookup().count(call) == 0;
}

// A name numbered by Format("...%d...", n) or "prefix" + std::to_string(n): its family, when its kind is known.
void AddFamily(NameTable& table, const std::string& masked, size_t at, const std::string& name, bool withSceneNames,
               const Literals& literals)
{
    const std::string call = EnclosingCall(masked, at);
    NameTable::Family family;
    if (call == "Format" || call == "StrFormat" || call == "Numbered") {
        // A numbered name looked up quietly may be absent.
        const size_t start = masked.rfind(call, at);
        if (start != std::string::npos && NotALookup().count(EnclosingCall(masked, start)) != 0)
            return;
        const size_t number = name.find("%d");
        if (number == std::string::npos || name.find('%', number + 2) != std::string::npos ||
            name.find('%') != number)
            return;
        family.mPrefix = name.substr(0, number);
        family.mSuffix = name.substr(number + 2);
    } else if (!NumberedBySum(masked, at, name, literals, family)) {
        return;
    }
    if (family.mPrefix.empty() || !KindOfPrefix(family.mPrefix, family.mKind) ||
        (family.mKind == eNameKind::Clip && !withSceneNames))
        return;
    if (std::find(table.mFamilies.begin(), table.mFamilies.end(), family) == table.mFamilies.end())
        table.mFamilies.push_back(family);
}

} // namespace

void AddSourceNames(NameTable& table, const std::string& source, bool withSceneNames)
{
    Literals literals;
    const std::string masked = Masked(source, literals);
    const std::set<std::string> made = MadeClips(masked, literals);
    for (const auto& literal : literals) {
        const std::string& name = literal.second;
        const size_t at = literal.first;
        AddFamily(table, masked, at, name, withSceneNames, literals);
        const std::string call = EnclosingCall(masked, at);
        const size_t length = LiteralEnd(masked, at) - at;
        if (name.empty() || name.find('%') != std::string::npos || IsPartOfName(masked, at, length) ||
            IsCompared(masked, at, length) || IsPrefixConstant(masked, at) || NotALookup().count(call) != 0)
            continue;
        const char last = name.back();
        if (last == '_' || last == '.' || last == '\\' || last == '/')
            continue;
        eNameKind kind;
        if (KindOfPrefix(name, kind)) {
            if (kind != eNameKind::Clip || (withSceneNames && !ThroughMadeClip(name, made)))
                table.Add(kind, name);
        } else if ((StartsWith(name, "properties\\") || StartsWith(name, "properties/")) &&
                   (EndsWith(name, ".xml") || EndsWith(name, ".bin"))) {
            AddFile(table, name);
        } else if (call == "SceneText" || call == "ShowSceneText") {
            if (withSceneNames)
                table.Add(eNameKind::Variable, name);
        } else if (IsGroupArgument(masked, at, call)) {
            table.Add(eNameKind::Group, name);
        } else if (IsDefinitionName(name)) {
            if (withSceneNames)
                table.Add(eNameKind::Definition, name);
        }
    }
}

std::vector<std::string> LiteralTextIds(const std::string& source)
{
    Literals literals;
    const std::string masked = Masked(source, literals);
    std::vector<std::string> ids;
    for (const auto& literal : literals) {
        const std::string& name = literal.second;
        const size_t at = literal.first;
        const size_t length = LiteralEnd(masked, at) - at;
        const std::string call = EnclosingCall(masked, at);
        if (IsPartOfName(masked, at, length) || IsCompared(masked, at, length) || NotALookup().count(call) != 0)
            continue;
        if (std::regex_match(name, TextIdForm()) &&
            (TextCalls().count(call) != 0 || InitializedConstant(masked, at).find("Text") != std::string::npos))
            ids.push_back(name);
    }
    return ids;
}

void AddGameSourceNames(std::vector<NameTable>& tables, const std::string& sourceRoot)
{
    namespace fs = std::filesystem;
    const size_t given = tables.size();
    for (const char* folder : {"locations", "minigames", "frontend", "core"}) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(sourceRoot) / "game" / folder))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            const std::string owner = SourceOwner(folder, path.filename().string());
            if (owner.empty())
                continue;
            auto found = std::find_if(tables.begin(), tables.end(),
                                      [&owner](const NameTable& t) { return t.mOwner == owner; });
            if (found == tables.end()) {
                tables.emplace_back();
                tables.back().mOwner = owner;
                found = tables.end() - 1;
            }
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // The shared frames work on whichever scene their screen has: their clips and definitions belong
            // to no one table.
            const bool shared = owner == "location frame" || owner == "ambient effects" ||
                                owner == "minigame frame" || owner == "game core";
            AddSourceNames(*found, text.str(), !shared);
        }
    }
    // An owner whose sources name only what has a list of its own (the ambient effects play only sounds) has no
    // table.
    tables.erase(std::remove_if(tables.begin() + static_cast<std::ptrdiff_t>(given), tables.end(),
                                [](const NameTable& t) { return t.mNames.empty() && t.mFamilies.empty(); }),
                 tables.end());
}

} // namespace Mivo
