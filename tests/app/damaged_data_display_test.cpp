// The built game on generated data with one file damaged, on both renderers: each case ends with its
// reason and a non-zero exit, without a crash, a sanitizer report or an allocation sized by the damage;
// with a display, SIGTERM ends the fatal message's box and the game at once.
#include "base/PakInterface.h"
#include "platform/MessageBox.h"
#include "resources/PakWriter.h"
#include "support/GameProcess.h"
#include "support/OggPages.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

const char* const kMessageCaption = "2D Game Message";
// Fifteen minutes: a bound only a stuck game reaches, also sanitized on a busy machine.
constexpr int kPatientSeconds = 900;

// The archives as qm-data wrote them: entry names as stored, in archive order.
struct Archive {
    std::vector<std::pair<std::string, std::string>> mEntries;
};

Archive ReadArchive(const std::string& path)
{
    Archive archive;
    PakInterface paks;
    std::string error;
    if (!paks.AddPakFile(path, std::string(), &error))
        return archive;
    for (const PakRecord& r : paks.GetCollections().back().mEntries) {
        PakFile* file = paks.FOpen(r.mName, "rb");
        std::string bytes(size_t(r.mSize), '\0');
        bytes.resize(file != nullptr ? paks.FRead(bytes.data(), 1, bytes.size(), file) : 0);
        paks.FClose(file);
        archive.mEntries.emplace_back(r.mName, bytes);
    }
    return archive;
}

std::string Packed(const Archive& archive)
{
    PakWriter writer;
    for (const auto& [name, bytes] : archive.mEntries)
        writer.AddFile(name, bytes);
    const std::vector<uint8_t> built = writer.Build();
    return std::string(built.begin(), built.end());
}

std::string& Entry(Archive& archive, const std::string& name)
{
    for (auto& entry : archive.mEntries)
        if (entry.first == name)
            return entry.second;
    static std::string none;
    ADD_FAILURE() << "no entry " << name;
    return none;
}

void ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

struct DamageCase {
    const char* mName;
    // Damages the main archive's entries, or (when mPacked is set) its packed bytes.
    std::function<void(Archive&)> mEntries;
    std::function<void(std::string&)> mPacked;
    const char* mReason;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.mName; }

const std::vector<DamageCase>& Cases()
{
    static const std::vector<DamageCase> cases = {
        {"AtlasEntryNearTheIntLimit",
         [](Archive& a) {
             ReplaceFirst(Entry(a, "properties\\atlases\\TitleScreen_atlas.xml"), "X=\"2\"", "X=\"2147483640\"");
         },
         nullptr, "Atlas entry images/title/LoadBar at (2147483640, 2)"},
        {"AtlasEntryWiderThanItsPage",
         [](Archive& a) {
             ReplaceFirst(Entry(a, "properties\\atlases\\Common_atlas_1.xml"), "W=\"160\"", "W=\"5000\"");
         },
         nullptr, "Atlas entry images/common/HintHole"},
        {"CursorOf100000By100000",
         [](Archive& a) {
             ReplaceFirst(Entry(a, "properties\\atlases\\Common_atlas_1.xml"), "<Atlas width=\"512\" height=\"512\">",
                          "<Atlas width=\"512\" height=\"512\">\n    <Image path=\"images/cursors/GameCursor\" X=\"0\" "
                          "Y=\"0\" W=\"100000\" H=\"100000\"><ID id=\"IMAGE_GAME_CURSOR\"/></Image>");
         },
         nullptr, "Atlas entry images/cursors/GameCursor at (0, 0), 100000 x 100000"},
        // 2^26 samples (128 MB) pass every size limit of the sound device. The title group is loaded
        // before the first frame on every build, so the sounds join it to be read at start-up.
        {"OggLongerThanItsFile",
         [](Archive& a) {
             std::string& ogg = Entry(a, "sounds\\SND_COMMON_HINT.ogg");
             ogg = test::WithLastGranule(ogg, int64_t(1) << 26);
             ReplaceFirst(Entry(a, "properties\\KesaVoran_res_sounds.xml"), "id=\"CommonGame1\"", "id=\"TitleScreen\"");
         },
         nullptr, "Failed to load sound: sounds/SND_COMMON_HINT"},
        {"GamePakCutShort", nullptr, [](std::string& pak) { pak.resize(pak.size() - 100); },
         "The game data is damaged: 'Game.pak' is truncated"},
        {"GamePakDirectoryCutShort", nullptr, [](std::string& pak) { pak.resize(200); },
         "The game data is damaged: 'Game.pak' is broken: its directory runs past the end of the file"},
    };
    return cases;
}

class DamagedDataDisplay : public ::testing::TestWithParam<DamageCase> {
protected:
    // The game and its archives are copied once; the game reads its data beside its own file.
    static void SetUpTestSuite()
    {
        sFolder.emplace("qm-damaged-");
        const fs::path game = fs::path(sFolder->Path()) / "game";
        std::error_code error;
        fs::create_directories(game, error);
        fs::create_hard_link(fs::path(QM_BIN_DIR) / "quillmere", game / "quillmere", error);
        if (error)
            fs::copy_file(fs::path(QM_BIN_DIR) / "quillmere", game / "quillmere", error);
        fs::copy_file(fs::path(QM_BIN_DIR) / "Game_en.pak", game / "Game_en.pak", error);
        sMain = ReadArchive(std::string(QM_BIN_DIR) + "/Game.pak");
    }
    static void TearDownTestSuite() { sFolder.reset(); }

    void SetUp() override
    {
        ASSERT_FALSE(sFolder->Path().empty());
        ASSERT_TRUE(fs::exists(GameFolder() + "/quillmere"));
        ASSERT_FALSE(sMain.mEntries.empty()) << "no generated Game.pak in " << QM_BIN_DIR;
        Archive damaged = sMain;
        if (GetParam().mEntries)
            GetParam().mEntries(damaged);
        std::string packed = Packed(damaged);
        if (GetParam().mPacked)
            GetParam().mPacked(packed);
        std::ofstream(GameFolder() + "/Game.pak", std::ios::binary | std::ios::trunc) << packed;
    }

    static std::string GameFolder() { return sFolder->Path() + "/game"; }

    // Each run in a folder of its own (the child's exit code is kept there). Allocations are capped below
    // what the damage would ask for and well above what the game needs (it runs within 32 MB), so an
    // allocation sized by the damage is a sanitizer report.
    static std::string Command(const std::string& run, const std::string& arguments, const std::string& video)
    {
        fs::create_directories(run);
        return GameCommand(GameFolder(), run, arguments,
                           video + "ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=0:max_allocation_size_mb=64 "
                                   "UBSAN_OPTIONS=print_stacktrace=1 ");
    }

    static void ExpectCleanEnd(int code, const std::string& log)
    {
        EXPECT_NE(code, -1) << "still running\n" << log;
        EXPECT_NE(code, 0) << log;
        EXPECT_NE(log.find(GetParam().mReason), std::string::npos) << log;
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
    }

    static std::optional<ScratchFolder> sFolder;
    static Archive sMain;
};

std::optional<ScratchFolder> DamagedDataDisplay::sFolder;
Archive DamagedDataDisplay::sMain;

TEST_P(DamagedDataDisplay, NullRendererWithoutADisplayEndsWithTheReason)
{
    const std::string run = sFolder->Path() + "/" + GetParam().mName + "-null";
    ChildProcess game(run, "game", Command(run, "-null_renderer", "SDL_VIDEODRIVER=dummy "));
    ASSERT_TRUE(game.Started());
    // A sanitized build on a busy machine takes minutes; only a game that is stuck runs out this bound.
    const int code = game.Wait(kPatientSeconds * 40);
    ExpectCleanEnd(code, game.Log());
}

// The fatal message waits for an answer; SIGTERM is the answer here, and the game ends on it, before the box's own
// time limit would end it.
TEST_P(DamagedDataDisplay, OpenGlShowsTheReasonUntilSigterm)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(XToolsPresent()) << "xwininfo is missing (package x11-utils)";
    const std::string run = sFolder->Path() + "/" + GetParam().mName + "-gl";
    ChildProcess game(run, "game", Command(run, "-gl", ""));
    ASSERT_TRUE(game.Started());
    auto boxShown = [&run] {
        for (const XWindow& w : TopLevelWindows(run))
            if (w.mName == kMessageCaption)
                return true;
        return false;
    };
    // The game names the box on stderr as it opens it; a sanitized build on a busy machine takes minutes to get
    // there, so only a game that is stuck runs out this bound. The box's window follows within its own time
    // limit, after which the game ends.
    const std::string opening = std::string(kMessageCaption) + ": ";
    ASSERT_TRUE(WaitUntil([&] { return game.Log().find(opening) != std::string::npos || game.HasExited(); },
                          kPatientSeconds))
        << "the game neither failed nor ended\n" << game.Log();
    // The box's own limit runs out no earlier than this.
    const auto boxLimit = std::chrono::steady_clock::now() + std::chrono::milliseconds(Platform::kMessageBoxTimeoutMs);
    WaitUntil([&] { return boxShown() || game.HasExited(); });
    ASSERT_TRUE(boxShown()) << "no message box\n" << game.Log();
    ASSERT_FALSE(game.HasExited()) << "the box waits for an answer\n" << game.Log();

    // Ended by the signal, not by the box's limit: the wait ends a second before that limit.
    game.Signal("TERM");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(boxLimit - std::chrono::steady_clock::now());
    const int code = game.Wait(std::max(0, int(left.count()) - 1000) / 25);
    ExpectCleanEnd(code, game.Log());
    EXPECT_FALSE(boxShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDataDisplay, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             return std::string(info.param.mName);
                         });

} // namespace
} // namespace Mivo
