// Platform helpers under the OS services: UTF-8 conversion, case-insensitive paths,
// folder listings, replacing writes and thread priorities.
#include <unistd.h>

#include "platform/Files.h"
#include "platform/ThreadPriority.h"
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Mivo::Platform {
namespace {

namespace fs = std::filesystem;

TEST(PlatformUtf8, RoundTripsAndReplacesMalformedBytes)
{
    const std::wstring wide = L"\u017B\u00F3\u0142w \u00F1 \u65E5\u672C \U0001F422";
    const std::string utf8 = WideToUtf8(wide);
    EXPECT_EQ(utf8, "\xC5\xBB\xC3\xB3\xC5\x82w \xC3\xB1 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\xA2");
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_TRUE(IsValidUtf8(utf8));

    const std::pair<std::string, std::wstring> bad[] = {
        {"a\xC3", L"a\uFFFD"},             // cut short
        {"\xC0\xAF", L"\uFFFD\uFFFD"},     // overlong
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xFF" "b", L"\uFFFD" "b"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(IsValidUtf8(c.first));
        EXPECT_EQ(Utf8ToWide(c.first), c.second);
    }
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");

    // UTF-16 units from UTF-16 data: a pair is one character, a lone or reversed half is not.
    const std::pair<std::wstring, std::string> units[] = {
        {{wchar_t(0xD83D), wchar_t(0xDC22)}, "\xF0\x9F\x90\xA2"},
        {{wchar_t(0xDC22), wchar_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{wchar_t(0xD83D), L'x'}, "\xEF\xBF\xBDx"},
    };
    for (const auto& c : units)
        EXPECT_EQ(WideToUtf8(c.first), c.second);
}

TEST(PlatformUtf8, NarrowTextsFallBackToLatin1)
{
    EXPECT_EQ(NarrowToWide("Se\xC3\xB1or"), L"Se\u00F1or");
    EXPECT_EQ(NarrowToWide("Se\xF1or"), L"Se\u00F1or");
    EXPECT_EQ(NarrowToUtf8("Se\xF1or"), "Se\xC3\xB1or");
    EXPECT_EQ(NarrowToUtf8("plain"), "plain");
}

class PlatformFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRoot = fs::temp_directory_path() /
                ("qm_platform_files_" + std::to_string(getpid()) + "_" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "Fonts");
        for (const char* name : {"b.txt", "A.txt", "a.txt", "C.dat"})
            std::ofstream(mRoot / "Fonts" / name) << name;
    }
    void TearDown() override { fs::remove_all(mRoot); }
    fs::path mRoot;
};

TEST_F(PlatformFilesTest, ListsSortedAndPrefersTheExactName)
{
    EXPECT_EQ(ListFolder((mRoot / "Fonts").string()),
              (std::vector<std::string>{"A.txt", "C.dat", "a.txt", "b.txt"}));
    EXPECT_TRUE(ListFolder((mRoot / "none").string()).empty());

    const std::string root = mRoot.string();
    const std::pair<std::string, std::string> cases[] = {
        {"/fonts/a.txt", "/Fonts/a.txt"},   // exact name wins over A.txt
        {"/FONTS/A.txt", "/Fonts/A.txt"},
        {"/fonts/A.TXT", "/Fonts/A.txt"},   // no exact name: the first match in sorted order
        {"\\fonts\\B.TXT", "/Fonts/b.txt"},
        {"/fonts/c.DAT", "/Fonts/C.dat"},
        {"/fonts/new.bin", "/Fonts/new.bin"}, // a missing last name keeps its spelling
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePathCase(root + c.first), root + c.second) << c.first;
    EXPECT_EQ(ResolvePathCase(root + "/nofolder/x.txt"), "");
}

// The lookup keeps a folder's names once the folder has settled: a name added or removed there later is still
// seen, as the folder's times move with it.
TEST_F(PlatformFilesTest, KeptFolderNamesFollowTheFolder)
{
    const std::string fonts = (mRoot / "Fonts").string();
    struct stat st {};
    ASSERT_EQ(stat(fonts.c_str(), &st), 0);
    SetFolderSettleSeconds(0);
    // Settled: the clock is past the second the folder last changed in.
    while (time(nullptr) <= st.st_ctim.tv_sec)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    EXPECT_EQ(ResolvePathCase(fonts + "/D.BIN"), fonts + "/D.BIN");
    EXPECT_EQ(ResolvePathCase(fonts + "/B.TXT"), fonts + "/b.txt");
    std::ofstream(mRoot / "Fonts" / "d.bin") << "d";
    EXPECT_EQ(ResolvePathCase(fonts + "/D.BIN"), fonts + "/d.bin");
    fs::remove(mRoot / "Fonts" / "b.txt");
    EXPECT_EQ(ResolvePathCase(fonts + "/B.TXT"), fonts + "/B.TXT");
    SetFolderSettleSeconds(3);
}

// A write replaces the whole file or leaves the old one as it was, with no temporary file left.
TEST_F(PlatformFilesTest, ReplacingWritesAreAllOrNothing)
{
    const std::string file = (mRoot / "Fonts" / "b.txt").string();
    const std::string longer(4096, 'x');
    ASSERT_TRUE(ReplaceFile(file, longer.data(), longer.size()));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(file, read));
    EXPECT_EQ(read, longer);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the player's files are the player's alone";

    const std::vector<std::string> before = ListFolder((mRoot / "Fonts").string());
    // The disk refuses the bytes halfway (a file-size limit stands in for a full disk).
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string tooLong(8192, 'y');
    const bool replaced = ReplaceFile(file, tooLong.data(), tooLong.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(replaced);
    ASSERT_TRUE(ReadWholeFile(file, read));
    EXPECT_EQ(read, longer);
    EXPECT_EQ(ListFolder((mRoot / "Fonts").string()), before);

    // A missing folder, or a folder in the file's place.
    EXPECT_FALSE(ReplaceFile((mRoot / "none" / "x.txt").string(), "a", 1));
    EXPECT_FALSE(ReplaceFile((mRoot / "Fonts").string(), "a", 1));
    EXPECT_EQ(ListFolder(mRoot.string()), (std::vector<std::string>{"Fonts"}));
    EXPECT_FALSE(ReadWholeFile((mRoot / "none.txt").string(), read));
}

// Asked to, a write of bytes the file already holds leaves it (the same file stays); any difference on disk, in a
// byte, in length or in wider permissions, is written over. Unasked, the file is always replaced.
TEST_F(PlatformFilesTest, AFileHoldingTheBytesIsLeftAndAnyOtherIsReplaced)
{
    const std::string file = (mRoot / "Fonts" / "settings.xml").string();
    const std::string bytes = "<settings volume=\"7\"/>";
    ASSERT_TRUE(ReplaceFile(file, bytes.data(), bytes.size(), true));
    const auto inode = [&file] {
        struct stat st {};
        return stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));
    ASSERT_TRUE(ReplaceFile(file, bytes.data(), bytes.size(), true));
    EXPECT_EQ(inode(), written) << "the same bytes were written again";
    ASSERT_TRUE(ReplaceFile(file, bytes.data(), bytes.size()));
    EXPECT_NE(inode(), written) << "a plain replace writes the file anew";

    const struct {
        const char* what;
        std::string onDisk;
        unsigned mode;
    } cases[] = {
        {"a byte changed", "<settings volume=\"8\"/>", 0600},
        {"cut short", "<settings volume=", 0600},
        {"longer", bytes + "\n", 0600},
        {"readable by others", bytes, 0644},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << c.onDisk;
        fs::permissions(file, fs::perms(c.mode));
        const ino_t before = inode();
        ASSERT_TRUE(ReplaceFile(file, bytes.data(), bytes.size(), true)) << c.what;
        std::string read;
        ASSERT_TRUE(ReadWholeFile(file, read));
        EXPECT_EQ(read, bytes) << c.what;
        EXPECT_NE(inode(), before) << c.what;
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    }
    EXPECT_EQ(ListFolder((mRoot / "Fonts").string()),
              (std::vector<std::string>{"A.txt", "C.dat", "a.txt", "b.txt", "settings.xml"}))
        << "no temporary file left";
}

TEST(PlatformThreadPriority, NiceOffsetsFollowThePriorityOrder)
{
    const std::pair<int, int> cases[] = {{-15, 19}, {-2, 10}, {-1, 5}, {0, 0}, {1, -5}, {2, -10}};
    for (const auto& c : cases)
        EXPECT_EQ(NiceOffsetForPriority(c.first), c.second) << c.first;
    // Lowering a thread's own priority needs no privilege.
    bool lowered = false;
    std::thread worker([&] { lowered = SetCurrentThreadPriority(-1); });
    worker.join();
    EXPECT_TRUE(lowered);
}

} // namespace
} // namespace Mivo::Platform
