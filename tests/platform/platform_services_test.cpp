// Platform helpers under the OS services: UTF-8 conversion, case-insensitive paths,
// folder listings and thread priorities.
#include "platform/Files.h"
#include "platform/ThreadPriority.h"
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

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
                ("qm_platform_files_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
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
        {"\\fonts\\B.TXT", "/Fonts/b.txt"},
        {"/fonts/c.DAT", "/Fonts/C.dat"},
        {"/fonts/new.bin", "/Fonts/new.bin"}, // a missing last name keeps its spelling
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePathCase(root + c.first), root + c.second) << c.first;
    EXPECT_EQ(ResolvePathCase(root + "/nofolder/x.txt"), "");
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
