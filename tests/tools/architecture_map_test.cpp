// The map of the code (docs/ARCHITECTURE.md) names only what exists: every file, folder, class, function and
// member it writes in backticks is in the sources, so a rename or a removal that leaves the map behind fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = QM_SOURCE_DIR;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file name of the code's folders, and every identifier their sources spell.
struct CodeIndex {
    std::set<std::string> mFileNames;
    std::set<std::string> mIdentifiers;
};

const CodeIndex& Index()
{
    static const CodeIndex index = [] {
        CodeIndex out;
        const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
        for (const char* folder : {"platform", "base", "bindings", "graphics", "Renderer", "resources", "sound",
                                   "widgets", "scene", "app", "game", "tools", "tests", "bench", "fuzz", "cmake",
                                   "scripts"})
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / folder)) {
                // This file spells the made-up names its own test asks for.
                if (!entry.is_regular_file() || entry.path().filename() == "architecture_map_test.cpp")
                    continue;
                const std::string name = entry.path().filename().string();
                out.mFileNames.insert(name);
                // The sources, and the build's files, which name the test entries ("layering.planted_...").
                const std::string extension = entry.path().extension().string();
                if (extension != ".h" && extension != ".cpp" && extension != ".inl" && extension != ".cmake" &&
                    name != "CMakeLists.txt")
                    continue;
                const std::string text = ReadFile(entry.path());
                for (std::sregex_iterator m(text.begin(), text.end(), identifier), end; m != end; ++m)
                    out.mIdentifiers.insert(m->str());
            }
        return out;
    }();
    return index;
}

// The backticked spans of the map that name a thing of the code. Left out: the made-up location X and its kin
// of the how-to sections, patterns ("libqm_*"), code samples (spaces, quotes, braces), commands and programs.
std::vector<std::string> NamedThings(const std::string& map)
{
    const std::regex span("`([^`\n]+)`");
    const std::regex madeUp(
        R"re([a-z]X(\b|[A-Z])|(^|[^A-Za-z])X(Rows|Texts|Driver)\b|(^|/)X\.|NAME|SND_X|\bkX[0-9]|[*<])re");
    const std::regex notAName(R"re([\s"'{}=,\-])re");
    const std::regex call(R"re(^([A-Za-z_:.]+)\([^)]*\)$)re");
    std::vector<std::string> things;
    for (std::sregex_iterator m(map.begin(), map.end(), span), end; m != end; ++m) {
        std::string thing = (*m)[1].str();
        if (std::regex_search(thing, madeUp))
            continue;
        std::smatch called;
        if (std::regex_match(thing, called, call))
            thing = called[1].str();
        if (std::regex_search(thing, notAName) || thing.front() == '.')
            continue;
        things.push_back(thing);
    }
    return things;
}

bool IsPath(const std::string& thing)
{
    static const std::regex extension(R"re(\.(h|cpp|inl|cmake|md|txt|sh|script|log|so)$)re");
    return thing.find('/') != std::string::npos || std::regex_search(thing, extension);
}

// A path of the tree (a folder ends in "/"; "a/B.h/.cpp" names both; "platform/SdlEvents" a header or a source),
// or a file name found somewhere in it.
bool PathExists(const std::string& path)
{
    if (path.find('/') == std::string::npos)
        return Index().mFileNames.count(path) != 0;
    const size_t both = path.find("/.");
    if (both != std::string::npos && both > 0 && path[both - 1] != '.')
        return PathExists(path.substr(0, both)) &&
               PathExists(path.substr(0, path.rfind('.', both)) + path.substr(both + 1));
    const fs::path full = kRoot / path;
    return fs::exists(full) || (!full.has_extension() && (fs::exists(full.string() + ".h") ||
                                                          fs::exists(full.string() + ".cpp")));
}

// "A::B", "a.b", "a->b": every part a name the sources spell; a test program's name ("x_test") its file.
bool SymbolExists(const std::string& symbol)
{
    const std::regex part("[A-Za-z_][A-Za-z0-9_]*");
    std::string rest = std::regex_replace(symbol, std::regex("::|->|\\.|&"), " ");
    std::istringstream parts(rest);
    std::string name;
    bool any = false;
    while (parts >> name) {
        any = true;
        if (!std::regex_match(name, part))
            return false;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "_test") == 0) {
            if (Index().mFileNames.count(name + ".cpp") == 0)
                return false;
        } else if (Index().mIdentifiers.count(name) == 0) {
            return false;
        }
    }
    return any;
}

TEST(ArchitectureMapTest, EveryFileAndNameTheMapWritesExists)
{
    const std::string map = ReadFile(kRoot / "docs" / "ARCHITECTURE.md");
    ASSERT_FALSE(map.empty());
    const std::vector<std::string> things = NamedThings(map);
    size_t paths = 0;
    for (const std::string& thing : things) {
        if (IsPath(thing)) {
            ++paths;
            EXPECT_TRUE(PathExists(thing)) << "the map names the file or folder `" << thing << "`, which is not there";
        } else {
            EXPECT_TRUE(SymbolExists(thing)) << "the map names `" << thing << "`, which no source spells";
        }
    }
    // The map is read whole: its many files and names, not a few.
    EXPECT_GT(paths, 100u);
    EXPECT_GT(things.size(), 400u);
}

// The reading itself: a made-up name or file is reported, and what stands for the made-up location X is not read.
TEST(ArchitectureMapTest, AMadeUpNameOrFileIsReported)
{
    EXPECT_TRUE(PathExists("game/core/GamesBase.h"));
    EXPECT_TRUE(PathExists("game/minigames/"));
    EXPECT_TRUE(PathExists("platform/SdlEvents"));
    EXPECT_TRUE(PathExists("game/locations/LocationB.h/.cpp"));
    EXPECT_TRUE(PathExists("LocationOrder.h"));
    EXPECT_FALSE(PathExists("game/core/NoSuchFile.h"));
    EXPECT_FALSE(PathExists("game/locations/LocationB.h/.inl"));
    EXPECT_FALSE(PathExists("NoSuchHeader.h"));
    EXPECT_TRUE(SymbolExists("TakeUseGamesBase::ButtonPressButton"));
    EXPECT_TRUE(SymbolExists("game_data_complete_test"));
    EXPECT_FALSE(SymbolExists("TakeUseGamesBase::NoSuchStep"));
    EXPECT_FALSE(SymbolExists("no_such_test"));
    EXPECT_EQ(NamedThings("`GamesBase`, `NotebookOf(app)`, `game/locations/LocationXRows.h`, `kX1[] = {}`, "
                          "`libqm_*_linked.so`, `qm-data`, `.cpp`, `TMinigameX(MivoAppBase* app, ...)`"),
              (std::vector<std::string>{"GamesBase", "NotebookOf"}));
}

} // namespace
} // namespace Mivo
