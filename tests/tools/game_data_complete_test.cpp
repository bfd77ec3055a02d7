// Every name the game's tables list is found in the generated Game.pak and Game_en.pak, and a copy of the data
// with one name taken out is reported with exactly that name.
#include "base/PakInterface.h"
#include "resources/PakWriter.h"
#include "support/GameDataCheck.h"
#include "support/GameNameTables.h"
#include "support/GamePaks.h"
#include "support/SourceNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

const char* const kGamePaks[] = {"Game.pak", "Game_en.pak"};

std::string BinPath(const std::string& name)
{
    return std::string(QM_BIN_DIR) + "/" + name;
}

std::string ReadEntry(PakInterface& paks, const PakRecord& record)
{
    std::string bytes(static_cast<size_t>(record.mSize), '\0');
    PakFile* file = paks.FOpen(record.mName, "rb");
    if (file == nullptr)
        return std::string();
    paks.FRead(&bytes[0], 1, bytes.size(), file);
    paks.FClose(file);
    return bytes;
}

// Returns false to leave the entry out; may change its bytes.
using EntryEdit = std::function<bool(const std::string& name, std::string& bytes)>;

// Both archives copied entry by entry into the folder through the edit, and mounted from there.
bool MountEditedCopy(PakInterface& copy, const test::TempFolder& folder, const EntryEdit& edit, std::string& error)
{
    for (const char* name : kGamePaks) {
        PakInterface original;
        if (!original.AddPakFile(BinPath(name), std::string(), &error))
            return false;
        PakWriter writer;
        for (const PakRecord& record : original.GetCollections().front().mEntries) {
            std::string bytes = ReadEntry(original, record);
            if (edit(record.mName, bytes) && !writer.AddFile(record.mName, bytes, &error))
                return false;
        }
        const std::string path = folder.Path() + "/" + name;
        if (!writer.Write(std::wstring(path.begin(), path.end()), &error) ||
            !copy.AddPakFile(path, std::string(), &error))
            return false;
    }
    return true;
}

// Without the lines holding the marker.
std::string WithoutLines(const std::string& text, const std::string& marker)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.find(marker) == std::string::npos)
            out += line;
        at = end;
    }
    return out;
}

std::string Normalized(const std::string& name)
{
    return PakInterface::NormalizePath(name);
}

TEST(GameDataCompleteTest, EveryNameOfTheGameTablesIsInTheGeneratedData)
{
    // The game's own archives, never the test pack.
    ScopedGamePaks paks(false);
    ASSERT_TRUE(paks.IsMounted()) << paks.GetError();
    const std::vector<NameTable> tables = GameNameTables(QM_SOURCE_DIR);

    // The tables are whole: every location, the memory board, the minigames and the front end, each naming
    // more than its owner.
    std::set<std::string> owners;
    size_t names = 0;
    for (const NameTable& table : tables) {
        owners.insert(table.mOwner);
        names += table.mNames.size();
        EXPECT_FALSE(table.mNames.empty()) << table.mOwner;
    }
    for (const char* owner : {"front end", "TLocationA", "TLocationB", "TMemoBoard", "TLocationD", "TLocationE",
                              "TLocationF", "TLocationG", "TLocationH", "TLocationI", "TLocationJ", "TLocationK",
                              "TLocationL", "TLabirynth", "SlidersMinigame", "TrapMiniGame", "TwoMatchingMinigame",
                              "HiddenMatchingElements", "TH1OrderGame", "TRiddleGame D", "TRiddleGame F",
                              "TRiddleGame G", "TRotateGame A", "TRotateGame H", "TRotateGame I", "TRotateGame L",
                              "TMinigameWheels2D D", "TMinigameWheels2D K"})
        EXPECT_EQ(owners.count(owner), 1u) << owner;
    EXPECT_GT(names, 1500u);
    // Every kind of name is among them; the music the game names through its playlists.
    std::set<eNameKind> kinds;
    for (const NameTable& table : tables)
        for (const auto& name : table.mNames)
            kinds.insert(name.first);
    for (eNameKind kind : {eNameKind::File, eNameKind::Level, eNameKind::Atlas, eNameKind::Group, eNameKind::Image,
                           eNameKind::Sound, eNameKind::Particle, eNameKind::Font, eNameKind::Playlist,
                           eNameKind::Text, eNameKind::Clip, eNameKind::Definition, eNameKind::Variable})
        EXPECT_EQ(kinds.count(kind), 1u) << NameKindName(kind);

    const std::vector<NameMiss> misses = FindMissingNames(paks.Paks(), tables);
    EXPECT_TRUE(misses.empty()) << misses.size() << " names are missing:\n" << DescribeMisses(misses);
}

// The names a source spells out, by what it does with them; parts of names, quiet lookups and clips the source
// makes itself are no lookups of data.
TEST(GameDataCompleteTest, SourceNamesAreTakenByTheirUse)
{
    const char* const kTextsSource =
        "ShowMessage(\"K1_GATE_HINT\"); Save(\"MEMO_SAVED\"); ShowText(Lower(\"K1_OTHER\"));"
        "const char* const kTutorialTexts[] = {\"TUT_1\", \"TUT_2\"}; const char* const kKey = \"KEY_SAVED\";"
        "static constexpr const char* kPickupText = \"PICK_UP\"; AddCutsceneNotes(\"CUTSCENE4_TEXT\", \"E1\");"
        "if (text == \"K1_SAID\") {} Show(\"K1_PART_\" + n); SetText(Format(\"K1_N%d\", n));";
    EXPECT_EQ(LiteralTextIds(kTextsSource),
              (std::vector<std::string>{"K1_GATE_HINT", "TUT_1", "TUT_2", "PICK_UP", "CUTSCENE4_TEXT"}));
    struct Case {
        const char* mSource;
        std::vector<std::pair<eNameKind, std::string>> mNames;
    };
    using K = eNameKind;
    const Case cases[] = {
        // Sounds have their one list, game/core/SoundIds.h: a source's are not taken.
        {"PlaySound(\"SND_MK_LAVA\", 0); StopSound(\"SOUND_GATE_MOVE\");", {}},
        {"GetImage(\"IMAGE_X\"); Fire(\"PARTICLE_Y\", \"PAR_Z\"); Font(\"FONT_F\"); Music(\"MUSIC_M\");",
         {{K::Image, "IMAGE_X"}, {K::Particle, "PARTICLE_Y"}, {K::Particle, "PAR_Z"}, {K::Font, "FONT_F"},
          {K::Music, "MUSIC_M"}}},
        {"scene->GetClip(\"_root.Gate\"); CreateActiveObject(\"_root\", \"Gate\", \"GateDef\");"
         "ShowMessage(SceneText(\"CrankOkHint\")); const sItemDescriptor kKey = {\"Key\", \"Key\", \"KeyDef\"};",
         {{K::Clip, "_root.Gate"}, {K::Definition, "GateDef"}, {K::Variable, "CrankOkHint"},
          {K::Definition, "KeyDef"}}},
        // Texts have their rows (the texts headers): a source's are not taken, LiteralTextIds finds them.
        {kTextsSource, {}},
        {"Load(\"properties\\\\SceneK1.xml\"); Load(\"properties/localized/K1.xml\");"
         "Atlas(\"properties/atlases/K_atlas.xml\"); Level(\"properties\\\\MinigameInstances\\\\L\\\\1.bin\");",
         {{K::File, "properties\\SceneK1.xml"}, {K::File, "properties/localized/K1.xml"},
          {K::Atlas, "properties/atlases/K_atlas.xml"}, {K::Level, "properties\\MinigameInstances\\L\\1.bin"}}},
        {"Play(\"SND_A_\" + n); Play(std::string(\"SND_B\") + \"_2\"); GetClip(Format(\"_root.Stone%d\", i));"
         "GetTransform(\"_root.Hand\"); const char* const kSoundPrefix = \"SND_C\";",
         {}},
        {"groups.push_back(\"MacroK1\"); cutscene->AddResourceGroup(\"Cutscene8\"); names.push_back(\"Other\");"
         "mGroups->push_back(\"Notebook\"); groups.push_back(letter == \"D\" ? \"MacroD3\" : \"MacroK3\");",
         {{K::Group, "MacroK1"}, {K::Group, "Cutscene8"}, {K::Group, "Notebook"}, {K::Group, "MacroD3"},
          {K::Group, "MacroK3"}}},
        // Families: a number made into the name, looked up whole.
        {"FireParticles(Format(\"_root.lava_%d\", n)); SetVisible(\"_root.Sign\" + std::to_string(i), true);"
         "Show(\"_root.Arm\" + std::to_string(i) + \".Wheel\", s); Fire(Format(\"PARTICLE_S%d_OK\", n));",
         {}},
        {"auto c = Clip::Create(\"Flying\", s); SetPaused(\"_root.Flying.Effect\"); // Fire(\"PARTICLE_D\")\n"
         "/* GetClip(\"_root.E\") */ char q = '\"'; Fire(\"PARTICLE_E\");",
         {{K::Particle, "PARTICLE_E"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mSource);
        NameTable table;
        AddSourceNames(table, c.mSource);
        EXPECT_EQ(table.mNames, c.mNames);
    }
    NameTable families;
    AddSourceNames(families, cases[7].mSource);
    using F = NameTable::Family;
    EXPECT_EQ(families.mFamilies, (std::vector<F>{{K::Clip, "_root.lava_", ""}, {K::Clip, "_root.Sign", ""},
                                                  {K::Clip, "_root.Arm", ".Wheel"},
                                                  {K::Particle, "PARTICLE_S", "_OK"}}));
    // Parts kept for more, or looked up quietly, make no family.
    NameTable parts;
    AddSourceNames(parts, "const std::string pole = \"_root.pole_\" + std::to_string(i); FindClip(pole + \"a\");"
                          "Fire(\"_root.Sign\" + std::to_string(n) + part);"
                          "Get(\"_root.W\" + std::to_string(s) + \"_\" + std::to_string(w));"
                          "GetTransform(Format(\"_root.Hand%d\", i));");
    for (const F& family : parts.mFamilies)
        ADD_FAILURE() << family.mPrefix << "<n>" << family.mSuffix;
    NameTable table;
    AddSourceNames(table, "Load(\"properties\\\\SceneK1.xml\"); Texts(\"properties/localized/K1.xml\");");
    EXPECT_EQ(table.mSceneFiles, std::vector<std::string>{"properties\\SceneK1.xml"});
    EXPECT_EQ(table.mTextFiles, std::vector<std::string>{"properties/localized/K1.xml"});
    NameTable shared;
    AddSourceNames(shared, "GetClip(\"_root.Menu\"); Object(\"MacheteDef\"); SceneText(\"Hint\");"
                           "Fire(\"PARTICLE_X\");",
                   false);
    EXPECT_EQ(shared.mNames, (std::vector<std::pair<eNameKind, std::string>>{{eNameKind::Particle, "PARTICLE_X"}}));
}

struct RemovedName {
    eNameKind mKind;
    const char* mName;
    // The archive entry changed, and the line marker removed from it; no marker: the entry goes.
    const char* mEntry;
    const char* mLineMarker;
};

// The game's sources below the folder (.cpp and .h), each line with its comment cut off, as a check reads them.
struct SourceLine {
    std::string mWhere;
    std::string mLine;
    std::string mCode;
};

std::vector<std::filesystem::path> GameSources(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(QM_SOURCE_DIR) / folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".cpp" || extension == ".h")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<SourceLine> SourceLines(const std::filesystem::path& file)
{
    std::vector<SourceLine> lines;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        lines.push_back({std::filesystem::relative(file, QM_SOURCE_DIR).string() + ":" + std::to_string(number), line,
                         line.substr(0, line.find("//"))});
    return lines;
}

// The sounds' one list holds every sound the game plays only while the game spells none itself: a literal sound id
// in the game's code would be a name the data check never sees.
TEST(GameDataCompleteTest, TheGameNamesSoundsOnlyThroughTheirList)
{
    const std::regex literal("\"(SND|SOUND)_[A-Za-z0-9_]*\"");
    const std::vector<std::filesystem::path> files = GameSources("game");
    for (const std::filesystem::path& file : files)
        for (const SourceLine& line : SourceLines(file))
            if (std::regex_search(line.mCode, literal))
                ADD_FAILURE() << line.mWhere << ": " << line.mLine
                              << "\n  (name the sound in game/core/SoundIds.h and use its constant)";
    EXPECT_GT(files.size(), 100u);
}

// Items are spelled once, in the rows headers (game/locations/LocationXRows.h, game/core/ItemRows.h), which the game
// places them from and qm-data writes their definitions from: an item written out anywhere else in the game, as a
// descriptor or by its definition, would be a second spelling that qm-data does not read.
TEST(GameDataCompleteTest, TheGameNamesItemsOnlyThroughTheirRows)
{
    const std::regex descriptor(R"re(\{\s*"[^"]*",\s*"[^"]*",\s*"([A-Za-z0-9_]*Def)"\s*\})re");
    const std::regex declared(R"re(sItemDescriptor\s+\w+(\[[^\]]*\])?\s*=\s*\{)re");
    const auto isRows = [](const std::filesystem::path& path) {
        const std::string name = path.filename().string();
        return name.size() > 6 && name.compare(name.size() - 6, 6, "Rows.h") == 0;
    };
    // Every item's definition, as its rows spell it.
    std::set<std::string> definitions;
    std::vector<std::filesystem::path> others;
    for (const std::filesystem::path& file : GameSources("game")) {
        if (!isRows(file)) {
            others.push_back(file);
            continue;
        }
        std::string text;
        for (const SourceLine& line : SourceLines(file))
            text += line.mCode + "\n";
        for (size_t at = text.find("sItemDescriptor "); at != std::string::npos;
             at = text.find("sItemDescriptor ", at + 1)) {
            const std::string rest = text.substr(at, text.find(';', at) - at);
            for (std::sregex_iterator m(rest.begin(), rest.end(), descriptor), end; m != end; ++m)
                definitions.insert("\"" + (*m)[1].str() + "\"");
        }
    }
    EXPECT_GT(definitions.size(), 100u);
    EXPECT_EQ(definitions.count("\"MacheteDef\""), 1u);
    for (const std::filesystem::path& file : others)
        for (const SourceLine& line : SourceLines(file)) {
            bool found = std::regex_search(line.mCode, descriptor) || std::regex_search(line.mCode, declared);
            for (const std::string& definition : definitions)
                found = found || line.mCode.find(definition) != std::string::npos;
            if (found)
                ADD_FAILURE() << line.mWhere << ": " << line.mLine
                              << "\n  (give the item a row in its location's rows header and use that)";
        }
    EXPECT_GT(others.size(), 100u);
}

// Texts are spelled once, in the texts headers (game/locations/LocationXTexts.h and kin, game/profile/CommonTexts.h
// for the common workbook's own), which the game names them from and qm-data writes the localized workbooks from: a
// text id, or the prefix of a numbered family of texts, written out in the game's code or in qm-data beside its
// header would be a second spelling the other side does not read; and a text id the game shows from a literal of
// its own has no row at all.
TEST(GameDataCompleteTest, TheGameNamesTextsOnlyThroughTheirRows)
{
    const std::regex row(R"re(\{\s*"([^"]+)",\s*")re");
    const std::regex prefix(R"re(const\s+char\s*\*\s*(const\s+)?\w+\s*=\s*"([A-Z0-9_]+)")re");
    // A text shown through a scene variable: {"Variable", {"ID", "words"}}.
    const std::regex variable(R"re(\{\s*"([^"]+)",\s*\{)re");
    const auto isTexts = [](const std::filesystem::path& path) {
        const std::string name = path.filename().string();
        return name.size() > 7 && name.compare(name.size() - 7, 7, "Texts.h") == 0;
    };
    // Quoted whole ("\"ID\"") or as a literal's start ("\"PREFIX").
    std::set<std::string> ids;
    std::vector<std::filesystem::path> others;
    for (const std::string folder : {"game", "tools/qm-data"})
        for (const std::filesystem::path& file : GameSources(folder)) {
            if (!isTexts(file)) {
                others.push_back(file);
                continue;
            }
            // A row's id and words may stand on lines of their own.
            std::string code;
            for (const SourceLine& line : SourceLines(file))
                code += line.mCode + "\n";
            for (std::sregex_iterator m(code.begin(), code.end(), row), end; m != end; ++m)
                EXPECT_TRUE(ids.insert("\"" + (*m)[1].str() + "\"").second) << file << ": " << (*m)[1];
            for (std::sregex_iterator m(code.begin(), code.end(), prefix), end; m != end; ++m)
                EXPECT_TRUE(ids.insert("\"" + (*m)[2].str()).second) << file << ": " << (*m)[2];
            for (std::sregex_iterator m(code.begin(), code.end(), variable), end; m != end; ++m)
                EXPECT_TRUE(ids.insert("\"" + (*m)[1].str() + "\"").second) << file << ": " << (*m)[1];
        }
    EXPECT_GT(ids.size(), 300u);
    for (const char* id : {"\"K2_FIRE_ON_ALTAR\"", "\"LABIRYNTH_HINT_1\"", "\"TITLE_OF_THE_GAME\"",
                           "\"SAVE_NOT_WRITTEN_PROFILE_SETTINGS\"", "\"TRAP_TUTORIAL_1\"", "\"CUTSCENE5_TEXT",
                           "\"BadMove\""})
        EXPECT_EQ(ids.count(id), 1u) << id;
    for (const std::filesystem::path& file : others) {
        const std::vector<SourceLine> lines = SourceLines(file);
        for (const SourceLine& line : lines)
            for (const std::string& id : ids)
                if (line.mCode.find(id) != std::string::npos)
                    ADD_FAILURE() << line.mWhere << ": " << line.mLine
                                  << "\n  (name the text by its row in its texts header)";
        if (file.string().find("/tools/") != std::string::npos)
            continue;
        // Nor does the game build a row's id from a part of it ("SAVE_NOT_WRITTEN" + "_PROFILE"): a part kept or
        // added to (a name given to a call, as a list's "D3_HO", is no id).
        const std::regex literal(
            R"re((?:[=+]\s*"|^\s*")([A-Z][A-Z0-9]*(_[A-Z0-9]+)+)"|"([A-Z][A-Z0-9]*(_[A-Z0-9]+)+)"\s*\+)re");
        for (const SourceLine& line : lines)
            for (std::sregex_iterator m(line.mCode.begin(), line.mCode.end(), literal), end; m != end; ++m) {
                const std::string part = "\"" + ((*m)[1].matched ? (*m)[1] : (*m)[3]).str() + "_";
                const auto above = ids.lower_bound(part);
                if (above != ids.end() && above->compare(0, part.size(), part) == 0)
                    ADD_FAILURE() << line.mWhere << ": " << line.mLine << "\n  (builds the id of " << *above
                                  << " from a part of it: name the row)";
            }
        std::string source;
        for (const SourceLine& line : lines)
            source += line.mLine + "\n";
        for (const std::string& id : LiteralTextIds(source))
            ADD_FAILURE() << file << ": shows the text " << id << " by a literal"
                          << "\n  (give it a row in its part's texts header and name it by that)";
    }
    EXPECT_GT(others.size(), 150u);
}

// A location's hint chain reads as one table of steps (AddHintSteps): a step added by its own call, or a hint made
// and added by hand (F's pattern steps were), would be a chain written step by step again.
TEST(GameDataCompleteTest, LocationsWriteTheirHintChainsAsTables)
{
    const std::regex call(R"re(\bAdd(Pick|Click|Use|Pattern)?Hint\s*\(|make_shared<PatternHint>)re");
    size_t files = 0;
    for (const std::filesystem::path& file : GameSources("game/locations")) {
        const std::string name = file.filename().string();
        if (file.extension() != ".cpp" || name.rfind("LocationBase", 0) == 0)
            continue;
        ++files;
        for (const SourceLine& line : SourceLines(file))
            if (std::regex_search(line.mCode, call))
                ADD_FAILURE() << line.mWhere << ": " << line.mLine
                              << "\n  (give the step a row in the location's AddHintSteps table)";
    }
    EXPECT_GT(files, 10u);
}

TEST(GameDataCompleteTest, ACopyWithOneNameRemovedIsReportedWithThatName)
{
    const RemovedName cases[] = {
        {eNameKind::Level, "properties\\MinigameInstances\\Labirynth\\2.bin",
         "properties\\MinigameInstances\\Labirynth\\2.bin", nullptr},
        {eNameKind::Sound, "SOUND_LAB_MOVING", "properties\\2DGame_res2.xml", "\"SOUND_LAB_MOVING\""},
        {eNameKind::Text, "LABIRYNTH_NOT_ENOUGH_KEYS", "properties\\localized\\Labirynth.xml",
         ">LABIRYNTH_NOT_ENOUGH_KEYS<"},
        {eNameKind::Clip, "_root.Torch", "properties\\Menu.xml", "name=\"Torch\""},
        // An item's definition, named by the location's code.
        {eNameKind::Definition, "BowlDef", "properties\\SceneF1.xml", "\"BowlDef\""},
        // A member of a family a location's rows header declares.
        {eNameKind::Definition, "K1Postument2Def", "properties\\SceneK1.xml", "\"K1Postument2Def\""},
        // A variable the code reads, and the text it gives.
        {eNameKind::Variable, "CrankOkHint", "properties\\SceneG1.xml", "\"CrankOkHint\""},
        // A picture a scene names, as the scene's load reports it.
        {eNameKind::Image, "IMAGE_A_SHED", "properties\\2DGame_res2.xml", "\"IMAGE_A_SHED\""},
        // A picture the code names whose id is still declared but whose file is gone.
        {eNameKind::Image, "IMAGE_LAB_TILESET", "images\\minigames\\labirynth\\Tileset.png", nullptr},
        // Every clip of a family the code numbers.
        {eNameKind::Clip, "_root.Stairs<n>", "properties\\SceneH2.xml", "<Image name=\"Stairs"},
        // A text only the location's code names.
        {eNameKind::Text, "D2_GOOD_RUBY", "properties\\localized\\D2.xml", ">D2_GOOD_RUBY<"},
        // A text a definition of the data names.
        {eNameKind::Text, "F1Web_HINT", "properties\\localized\\F1.xml", ">F1Web_HINT<"},
        {eNameKind::Font, "FONT_DUNGEON_RIDDLE_ANSWER", "properties\\KesaVoran_res_fonts.xml",
         "\"FONT_DUNGEON_RIDDLE_ANSWER\""},
    };
    const std::vector<NameTable> tables = GameNameTables(QM_SOURCE_DIR);
    for (const RemovedName& c : cases) {
        SCOPED_TRACE(c.mName);
        test::TempFolder folder;
        PakInterface copy;
        std::string error;
        bool edited = false;
        const EntryEdit edit = [&](const std::string& name, std::string& bytes) {
            if (Normalized(name) != Normalized(c.mEntry))
                return true;
            edited = true;
            if (c.mLineMarker == nullptr)
                return false;
            const std::string before = bytes;
            bytes = WithoutLines(bytes, c.mLineMarker);
            edited = bytes != before;
            return true;
        };
        ASSERT_TRUE(MountEditedCopy(copy, folder, edit, error)) << error;
        ASSERT_TRUE(edited) << "the copy still has the name";

        const std::vector<NameMiss> misses = FindMissingNames(copy, tables);
        ASSERT_FALSE(misses.empty());
        for (const NameMiss& miss : misses) {
            EXPECT_EQ(miss.mKind, c.mKind) << DescribeMisses(misses);
            EXPECT_EQ(miss.mName, c.mName) << DescribeMisses(misses);
        }
    }
}

} // namespace
} // namespace Mivo
