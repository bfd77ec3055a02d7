// Command line: the cutscene and scene switches, debug switches, skipping the program name, and
// mounting the data archives or the loose development folders.
#include "support/AppTestSystem.h"

#include "base/OSFunctions.h"
#include "base/PakInterface.h"
#include "resources/PakWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Mivo {
namespace {

// Stores each debug switch as "name=value" in the order it is handed over, so a test can compare
// the whole list at once, including switches that came with no value.
class SwitchApp : public AppTestApp {
public:
    void HandleDebugSwitch(const std::string& name, const std::string& value) override {
        mSwitches.push_back(name + "=" + value);
    }
    std::vector<std::string> mSwitches;
};

class CommandLineTest : public ::testing::Test {
protected:
    // The cutscene and scene results are globals that outlive a fixture, so they are cleared
    // before each test. MakeApp is given an existing SwitchApp here, which lets the tests read
    // mSwitches through mApp.
    void SetUp() override {
        CutsceneArgument.clear();
        CutsceneArgumentGiven = false;
        SceneArgumentGiven = false;
        mApp = std::make_shared<SwitchApp>();
        mSystem.MakeApp(mApp);
    }

    AppTestSystem mSystem;
    std::shared_ptr<SwitchApp> mApp;
};

// One switch text with its expected outcome; name stays empty where given is false.
struct CutsceneCase {
    const char* text;
    bool given;
    const char* name;
};

// Extra blanks before the name and blanks or tabs after it are dropped, and another switch may
// come first. A switch followed by blanks alone counts as not given.
TEST_F(CommandLineTest, CutsceneSwitchTakesTheNameAfterOneSeparator) {
    const CutsceneCase cases[] = {
        {"/cutscene intro.xml", true, "intro.xml"},
        {"/cutscene  props.xml", true, "props.xml"},
        {"/cutscene intro.xml \t", true, "intro.xml"},
        {"-gl /cutscene outro.xml", true, "outro.xml"},
        {"/cutscene", false, ""},
        {"/cutscene ", false, ""},
        {"/cutscene    ", false, ""},
        {"-gl", false, ""},
    };
    for (const CutsceneCase& c : cases) {
        // Without this reset, a row that expects no cutscene would still see the flag and name of
        // the row before it.
        CutsceneArgument.clear();
        CutsceneArgumentGiven = false;
        EXPECT_EQ(c.given, mApp->HandleCutsceneArg(c.text)) << c.text;
        EXPECT_EQ(c.given, CutsceneArgumentGiven) << c.text;
        EXPECT_EQ(c.name, CutsceneArgument) << c.text;
    }
}

TEST_F(CommandLineTest, SwitchesAreReadAfterTheProgramName) {
    SetProcessCommandLine("\"C:/Program Files/Game/game.exe\" /HO");
    mApp->ParseCommandLine();
    EXPECT_TRUE(SceneArgumentGiven);

    // The opening quote is never closed, so the rest of the line counts as the program name and
    // /cutscene is not seen as a switch.
    SetProcessCommandLine("\"C:/Program Files/Game/game.exe /cutscene a.xml");
    SceneArgumentGiven = false;
    mApp->ParseCommandLine();
    EXPECT_FALSE(CutsceneArgumentGiven);

    // "b c" ends at its closing quote and is reported with an empty value, which leaves =2 without
    // a name. In "d=e f" the quotes enclose the equals sign, so it splits into d and "e f".
    SetProcessCommandLine("game.exe a=1 \"b c\"=2 \"d=e f\" =g");
    mApp->ParseCommandLine();
    // A closing quote ends a switch; what follows without a name is dropped.
    EXPECT_EQ((std::vector<std::string>{"a=1", "b c=", "d=e f"}), mApp->mSwitches);
    SetProcessCommandLine("");
}

// Runs a test with a fresh file layer in a fresh working folder; both are restored after.
class MountTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        mPrevious = GetPakInterface();
        SetPakInterface(&mPaks);
        mOldDir = GetCurrentDir();
        // The test name keeps the tests of one run in separate folders, and remove_all clears what
        // an interrupted run may have left under the same name.
        mDir = std::filesystem::temp_directory_path() /
               ("qm_mount_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir / "bin");
        // Archives are written into this working folder, while the loose folders lie beside it
        // under 2dGame/data.
        SetCurrentDir(mDir.wstring() + L"/bin");
    }
    void TearDown() override {
        // The working folder is left before it is deleted, since Windows refuses to remove a
        // current directory. The previous file layer goes back while mPaks still exists.
        SetCurrentDir(mOldDir);
        SetPakInterface(mPrevious);
        std::filesystem::remove_all(mDir);
    }
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    void WritePak(const std::string& file, const std::string& entry, const std::string& text) {
        PakWriter writer;
        std::string error;
        ASSERT_TRUE(writer.AddFile(entry, std::vector<uint8_t>(text.begin(), text.end()), &error)) << error;
        ASSERT_TRUE(writer.Write((mDir / "bin" / file).wstring(), &error)) << error;
    }
    // Reads through the current global file layer, so the result shows what was mounted. At most
    // 64 bytes come back, and a file that is not found gives "<missing>", which differs from an
    // empty one.
    std::string Read(const std::string& name) {
        PakFile* file = PakFileOpen(name, "rb");
        if (file == nullptr)
            return "<missing>";
        char buffer[64] = {};
        const size_t n = PakFileRead(buffer, 1, sizeof(buffer), file);
        PakFileClose(file);
        return std::string(buffer, n);
    }

    PakInterface mPaks;
    PakInterface* mPrevious = nullptr;
    std::wstring mOldDir;
    std::filesystem::path mDir;
};

// German is listed first but has no archive, so English is mounted and recorded.
TEST_F(MountTest, MainAndLanguageArchivesAreMountedAndTheLanguageRecorded) {
    WritePak("Game.pak", "properties/main.txt", "main");
    WritePak("Game_en.pak", "properties/lang.txt", "english");
    mSystem.mServices->mLanguages = {"de", "en"};
    EXPECT_TRUE(mApp->MountPakFiles());
    EXPECT_EQ("main", Read("properties/main.txt"));
    EXPECT_EQ("english", Read("properties/lang.txt"));
    EXPECT_EQ("en", mSystem.mServices->GetStoredString());
}

// An archive that is there but cannot be read whole is named as damaged, rather than leaving the
// game to fail later on the first file it misses.
TEST_F(MountTest, ADamagedArchiveIsReportedAsSuch) {
    WritePak("Game.pak", "properties/main.txt", "main");
    WritePak("Game_en.pak", "properties/lang.txt", "english");
    std::ifstream in(mDir / "bin/Game.pak", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string language = "Game_en.pak";
    struct Case {
        const char* what;
        std::string file;
        std::string bytes;
        const char* reason;
    };
    // Each damaged file is cut from the intact main archive or replaced by text. The last row puts
    // main archive bytes under the language name, so the message must name the file at fault.
    const Case cases[] = {
        {"data cut short", "Game.pak", good.substr(0, good.size() - 1), "truncated: entry 'properties\\main.txt'"},
        {"directory cut short", "Game.pak", good.substr(0, 12), "its directory runs past the end"},
        {"not an archive", "Game.pak", "plain text", "not a pak archive"},
        {"the language archive cut short", language, good.substr(0, good.size() - 2), "'Game_en.pak' is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both archives are rewritten because the round before left one damaged; the last row
        // needs a whole Game.pak to get as far as the language archive.
        WritePak("Game.pak", "properties/main.txt", "main");
        WritePak("Game_en.pak", "properties/lang.txt", "english");
        std::ofstream(mDir / "bin" / c.file, std::ios::binary) << c.bytes;
        // A new layer for each round keeps earlier mounts out. It dies with the iteration, so the
        // global pointer is set back to mPaks below.
        PakInterface paks;
        SetPakInterface(&paks);
        try {
            mApp->MountPakFiles();
            ADD_FAILURE() << "mounted";
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("The game data is damaged"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
        SetPakInterface(&mPaks);
    }
}

// The result is false because no archive was mounted, yet files from both the main and the
// language folder can be read, and no language is recorded.
TEST_F(MountTest, WithoutArchivesTheLooseFoldersAreSearched) {
    std::filesystem::create_directories(mDir / "2dGame/data/Game_de/properties");
    std::filesystem::create_directories(mDir / "2dGame/data/Game/properties");
    std::ofstream(mDir / "2dGame/data/Game_de/properties/lang.txt") << "deutsch";
    std::ofstream(mDir / "2dGame/data/Game/properties/main.txt") << "loose";
    mSystem.mServices->mLanguages = {"de"};
    EXPECT_FALSE(mApp->MountPakFiles());
    EXPECT_EQ("loose", Read("properties/main.txt"));
    EXPECT_EQ("deutsch", Read("properties/lang.txt"));
    EXPECT_EQ("", mSystem.mServices->GetStoredString());
}

} // namespace
} // namespace Mivo
