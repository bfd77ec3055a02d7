// The operating-system services and the free OS functions: clock, language pick,
// environment, per-user folder, working folder and disk-file lookup.
#include "app/WinServices.h"
#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "support/FolderReplaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    // Makes and creates a uniquely named folder under the system's temporary folder.
    // create_directories throws when it fails, so a test does not go on without its folder.
    TempFolder()
    {
        // One counter serves the whole process. A TempFolder declared inside a loop can get the
        // same stack address in each round, so the address alone could repeat a name; the counter
        // makes it differ.
        static int counter = 0;
        mPath = fs::temp_directory_path() /
                ("qm_services_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(++counter));
        fs::create_directories(mPath);
    }
    ~TempFolder()
    {
        // With an error code remove_all reports failure instead of throwing. An exception leaving
        // the destructor would end the whole test program; this way a folder that cannot be
        // removed just stays behind.
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    const fs::path& Path() const { return mPath; }
    // Creates or overwrites a file below the folder, making its parent folders first. The relative
    // path is UTF-8, so names with letters outside ASCII can be given as bytes.
    void Touch(const std::string& relative, const std::string& content = "x") const
    {
        const fs::path file = mPath / fs::u8path(relative);
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the content has
        // been handed to the file before Touch returns.
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    fs::path mPath;
};

// Reads from the current position to the end and leaves the file open; the caller closes it. fread
// returns 0 at the end and on an error alike, so a read error shows up as a shorter text.
std::string ReadAll(FILE* f)
{
    std::string text;
    char buffer[64];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // A value of nullopt removes the variable, while an empty string sets it to empty; the tests
    // below need both states. The old value is copied before Apply, because changing the
    // environment may invalidate the pointer getenv returned.
    EnvOverride(const char* name, std::optional<std::string> value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        Apply(value);
    }
    // When the variable was unset before, mOld is still nullopt and Apply removes it again rather
    // than leaving it empty.
    ~EnvOverride() { Apply(mOld); }

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            setenv(mName.c_str(), value->c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    std::string mName;
    std::optional<std::string> mOld;
};

// Restores the working folder after a test changes it.
class WorkingFolderGuard {
public:
    // Remembers the folder at construction, so it must be made before the test calls
    // SetCurrentDir. Declared after a TempFolder it is destroyed first, and the process leaves the
    // folder before that is deleted.
    WorkingFolderGuard() : mOld(GetCurrentDir()) {}
    ~WorkingFolderGuard() { SetCurrentDir(mOld); }

private:
    std::wstring mOld;
};

TEST(WinServicesClock, SteppedClockWrapsAt32Bits)
{
    WinServices services;
    uint32_t now = 0xFFFFFFF0u;
    // The lambda reads now by reference at each call, so changing the variable moves the clock
    // without setting the source again.
    services.SetTimeSource([&] { return now; });
    const uint32_t before = services.GetTimeMs();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    now += 0x20; // wraps
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which 32 bits keep 0x10. Subtracting the old time, 0x10
    // - 0xFFFFFFF0, wraps the same way and gives 0x20 again.
    const uint32_t after = services.GetTimeMs();
    EXPECT_EQ(after, 0x10u);
    EXPECT_EQ(after - before, 0x20u); // unsigned difference still measures the step

    services.SetTimeSource(nullptr);
    now = 5;
    const uint32_t a = services.GetTimeMs();
    const uint32_t b = services.GetTimeMs();
    // The difference is unsigned: one millisecond backwards would give 0xFFFFFFFF, far above the
    // limit. Comparing a and b directly would fail if the counter wrapped between the two calls.
    EXPECT_LT(b - a, 0x80000000u); // the system clock does not run backwards
}

TEST(WinServicesClock, SleepGoesToTheInjectedSleeper)
{
    WinServices services;
    std::vector<int> slept;
    // The sleeper only notes the milliseconds, so the test takes no real time and can check each
    // request in order.
    services.SetSleeper([&](int ms) { slept.push_back(ms); });
    services.Sleep(1);
    services.Sleep(2);
    EXPECT_EQ(slept, (std::vector<int>{1, 2}));
}

TEST(WinServicesIdle, AllocateWaitsInStepsOf50WhileScreensUpdate)
{
    WinServices services;
    std::vector<int> slept;
    int busyAnswers = 3;
    services.SetSleeper([&](int ms) { slept.push_back(ms); });
    // The decrement comes after the comparison: the answers for 3, 2 and 1 are busy, the one for 0
    // is idle. That makes three sleeps before the block is allocated, and each later query also
    // answers idle.
    services.SetBusyQuery([&] { return busyAnswers-- > 0; });
    void* block = services.AllocateWhenIdle(64);
    ASSERT_NE(block, nullptr);
    // Writes over the whole requested size, so a block that is too small can be noticed by the
    // heap or a memory checker.
    std::memset(block, 0xAB, 64);
    // The block belongs to the caller and is released with free, not delete.
    std::free(block);
    EXPECT_EQ(slept, (std::vector<int>{50, 50, 50}));
    // A negative size gives null. The query answers idle by now, so this call has nothing to wait
    // for.
    EXPECT_EQ(services.AllocateWhenIdle(-1), nullptr);
}

TEST(WinServicesLanguage, PickRuleOverNames)
{
    // Each case pairs file names, in the order they are examined, with the code expected. The code
    // is what stands between the last '_' and the dot, and it counts only with two letters; when
    // no name gives one the answer is "en".
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"Game.pak", "Game_en.pak", "Game_fr.pak"}, "fr"},
        {{"Game.pak", "Game_eng.pak"}, "en"},
        {{}, "en"},
        {{"Game_deu.pak", "Game_pl.pak"}, "pl"},    // three letters are skipped
        {{"Game_.pak", "Game_fr.pak"}, "en"},       // an empty code ends the search
        {{"Game_de.pak", "Game_fr.pak"}, "de"},     // the first one wins
        {{"Game_x_ru.pak"}, "ru"},                  // the last '_' before the dot
        {{"Game_en"}, "en"},                        // no dot: skipped
    };
    for (const auto& c : cases)
        EXPECT_EQ(WinServices::PickLanguage(c.first), c.second);
}

TEST(WinServicesLanguage, FolderListingIsSortedAndFilteredByPattern)
{
    // Here the files really exist and FindLanguage lists them itself. The fourth case creates "fr"
    // before "de" and still expects "de", since the sorted listing puts Game_de.pak first.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"Game.pak", "Game_en.pak", "Game_fr.pak"}, "fr"},
        {{"Game.pak", "Game_eng.pak"}, "en"},
        {{}, "en"},
        {{"Game_fr.pak", "Game_de.pak"}, "de"},          // created out of order, listed sorted
        {{"Other_es.pak", "Game_it.txt", "Game_en.pak"}, "en"}, // not "Game_*.pak"
        {{"GAME_nl.PAK"}, "nl"},                          // the pattern ignores case
    };
    for (const auto& c : cases) {
        // A new folder for each case, so files of an earlier case cannot take part in the pick.
        TempFolder folder;
        for (const std::string& name : c.first)
            folder.Touch(name);
        EXPECT_EQ(WinServices::FindLanguage(folder.Path().wstring()), c.second);
    }
}

TEST(WinServicesLanguage, LanguagesListHoldsTheLanguage)
{
    WinServices services;
    // The language depends on the files around the program, so the test compares the answers with
    // each other instead of with a fixed code.
    const std::string language = services.GetLanguage();
    EXPECT_EQ(services.GetLanguage(), language); // cached
    EXPECT_EQ(services.GetLanguages(), std::vector<std::string>{language});
    EXPECT_EQ(services.GetStoredString(), "");
    services.SetStoredString("fr");
    EXPECT_EQ(services.GetStoredString(), "fr");
}

TEST(WinServicesEnvironment, ReadsWholeValuesAndReportsMissingOnes)
{
    WinServices services;
    // 700 characters, to show that a long value comes back whole and is not cut to a small buffer.
    const std::string longValue(700, 'v');
    EnvOverride longVar("QM_TEST_LONG", longValue);
    EnvOverride missing("QM_TEST_MISSING", std::nullopt);
    EnvOverride empty("QM_TEST_EMPTY", std::string());

    // The output is filled with "stale" before each call to show that it is overwritten even when
    // the call returns false. A variable set to an empty value is reported just like a missing
    // one.
    std::string out = "stale";
    EXPECT_TRUE(services.GetEnvironmentVariable("QM_TEST_LONG", out));
    EXPECT_EQ(out, longValue);
    out = "stale";
    EXPECT_FALSE(services.GetEnvironmentVariable("QM_TEST_MISSING", out));
    EXPECT_EQ(out, "");
    out = "stale";
    EXPECT_FALSE(services.GetEnvironmentVariable("QM_TEST_EMPTY", out));
    EXPECT_EQ(out, "");
}

TEST(WinServicesProcess, FactsAboutThisProcess)
{
    WinServices services;
    EXPECT_NE(services.GetProcessId(), 0u);
    const std::wstring path = services.GetModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], L'/');
    EXPECT_EQ(path, GetExecutablePath());
    // The folder comes without a trailing slash, so the separator has to be added when the path is
    // put together again.
    EXPECT_EQ(GetExecutableFolder() + L"/" + GetExecutableName(), path); // no extension here
    // rfind with position 0 can match only at the very start, so this asks whether the name begins
    // with "app_tests".
    EXPECT_EQ(GetExecutableName().rfind(L"app_tests", 0), 0u); // the test binary itself

    const std::string locale = services.GetLocaleName();
    EXPECT_FALSE(locale.empty());
    // setlocale with a null name only asks for the current locale and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C"); // never switched
    EXPECT_EQ(services.GetLocaleName(), locale);
}

// The locale's name comes from the environment as the C library reads it; "C", "POSIX" and a locale
// the system lacks stand for "C.UTF-8". The process locale is never switched, and the answer always
// makes a locale that knows letters outside ASCII.
TEST(WinServicesProcess, LocaleNameFromTheEnvironment)
{
    // All of these can sway the locale's name, so each is saved and cleared first; otherwise the
    // settings of the machine running the test would leak into the cases.
    const char* const variables[] = {"LC_ALL", "LANG", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE",
                                      "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                                      "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : variables) {
        if (const char* value = std::getenv(name))
            saved.emplace_back(name, value);
        // The value was copied into saved above, since the pointer from getenv may not outlive
        // this call.
        unsetenv(name);
    }
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* expected; // null: a name of several categories
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "C.UTF-8"},
        {"C", nullptr, nullptr, "C.UTF-8"},
        {"POSIX", nullptr, nullptr, "C.UTF-8"},
        {nullptr, nullptr, "C.utf8", "C.utf8"},
        {"C", nullptr, "C.utf8", "C.UTF-8"},         // LC_ALL wins over LANG
        {"", nullptr, "C.utf8", "C.utf8"},           // an empty LC_ALL is no choice
        {"xx_XX.UTF-8", nullptr, nullptr, "C.UTF-8"}, // not on this system
        {nullptr, "C.UTF-8", nullptr, nullptr},      // letters from one category, the rest plain C
    };
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The checks in this loop are EXPECT and not ASSERT: an ASSERT would return from the test at
    // once and skip restoring the environment below.
    for (const Case& c : cases) {
        const std::string what = std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                                 (c.lang ? c.lang : "-");
        // Every case sets or removes all three variables, so nothing from the case before remains.
        // Null removes the variable, which differs from setting it to "".
        c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
        c.lcCtype ? setenv("LC_CTYPE", c.lcCtype, 1) : unsetenv("LC_CTYPE");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        const std::string name = Platform::QueryDefaultLocaleName();
        // When categories differ, the C library joins them into one long name of "category=locale"
        // parts. The other parts depend on the system, so only the LC_CTYPE part is looked for.
        if (c.expected != nullptr)
            EXPECT_EQ(name, c.expected) << what;
        else
            EXPECT_NE(name.find("LC_CTYPE=C.UTF-8"), std::string::npos) << what << ": " << name;
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << what;
        // U+0142 is a letter outside ASCII, which the plain "C" locale does not count as one. The
        // digit below shows that the locale really tells letters apart and does not accept
        // everything.
        EXPECT_TRUE(std::isalpha(L'\u0142', MakeLocale(name))) << what << ": " << name;
        EXPECT_FALSE(std::isalpha(L'1', MakeLocale(name))) << what;
    }
    // A name the system does not know makes the classic locale, without throwing.
    EXPECT_FALSE(std::isalpha(L'\u0142', MakeLocale("xx_XX.UTF-8")));

    // Clears what the last case left before the saved values return, so variables that were unset
    // at the start end up unset too.
    for (const char* name : variables)
        unsetenv(name);
    for (const auto& v : saved)
        setenv(v.first.c_str(), v.second.c_str(), 1);
}

TEST(WinServicesTasks, PostedTasksAreDroppedUncalled)
{
    WinServices services;
    // Each lambda holds a copy of the token, so its use count tells how many lambdas are still
    // alive. A task kept in some queue would hold the count above 1 even if it never ran.
    auto token = std::make_shared<int>(0);
    bool called = false;
    services.PostTask(TaskInfo{}, [token, &called] { called = true; });
    services.PostTaskLater([token, &called] { called = true; });
    services.PostTaskLaterAgain([token, &called] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(token.use_count(), 1); // every copy was destroyed
    EXPECT_EQ(services.Unused1(), 0);
    EXPECT_FALSE(services.Unused2());
    EXPECT_EQ(services.Unused3(), 0);
    EXPECT_EQ(services.BeginTimerPeriod(), 0);
    EXPECT_EQ(services.EndTimerPeriod(), 0);
}

TEST(WinServicesHeadless, MessageBoxGoesToStderrWithoutADisplay)
{
    // SDL_VIDEODRIVER=dummy in this executable's environment.
    WinServices services;
    ::testing::internal::CaptureStderr();
    services.MessageBox("Disk full");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("2D Game Message"), std::string::npos);
    EXPECT_NE(printed.find("Disk full"), std::string::npos);
}

TEST(WinServicesHeadless, ClipboardRoundTripWithoutADisplay)
{
    WinServices services;
    // SetClipboardText reports success as 1. ASSERT stops here on failure, because reading the
    // text back would then tell nothing.
    ASSERT_EQ(services.SetClipboardText("abc"), 1);
    EXPECT_EQ(services.GetClipboardText(), L"abc");
    // A narrowed Latin-1 text (not UTF-8) keeps its characters.
    ASSERT_EQ(services.SetClipboardText("Se\xF1or"), 1);
    // The byte F1 followed by "or" is not valid UTF-8, so the text is taken byte by byte as
    // Latin-1, where F1 is U+00F1.
    EXPECT_EQ(services.GetClipboardText(), L"Se\u00F1or");
    EXPECT_GT(services.GetScreenWidth(), 0);
    EXPECT_GT(services.GetScreenHeight(), 0);
}

TEST(OSFunctionsAppData, FromXdgDataHomeElseHome)
{
    struct Case {
        std::optional<std::string> xdg, home;
        std::wstring expected;
    };
    // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative it gives way to HOME
    // with "/.local/share" added. A trailing slash is dropped from either, and without both the
    // answer is empty. The bytes are read as UTF-8: C5 BB becomes U+017B.
    const Case cases[] = {
        {std::string("/x/data/"), std::string("/home/u"), L"/x/data"},
        {std::string("/x/data"), std::nullopt, L"/x/data"},
        {std::nullopt, std::string("/home/u"), L"/home/u/.local/share"},
        {std::string(""), std::string("/home/u/"), L"/home/u/.local/share"},
        {std::string("relative/data"), std::string("/home/u"), L"/home/u/.local/share"},
        {std::string("/home/\xC5\xBB\xC3\xB3\xC5\x82w"), std::nullopt, L"/home/\u017B\u00F3\u0142w"},
        {std::nullopt, std::nullopt, L""},
    };
    for (const Case& c : cases) {
        // Both overrides end with the round, so each case starts from the real environment again.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(QueryAppDataFolder(), c.expected);
    }
}

TEST(OSFunctionsFolders, WorkingFolderOfAnyLength)
{
    TempFolder folder;
    fs::path deep = folder.Path();
    // Twelve levels of 40 letters and a separator add 12 * 41 = 492 characters. The length is
    // spread over levels because one file name may usually hold no more than 255 bytes.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    ASSERT_GT(deep.native().size(), 300u);

    WorkingFolderGuard guard;
    ASSERT_TRUE(SetCurrentDir(deep.wstring()));
    // The system reports the working folder with symbolic links resolved, and the temporary folder
    // may lie behind one; canonical resolves the expected path the same way.
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(deep));
    EXPECT_FALSE(SetCurrentDir(folder.Path().wstring() + L"/missing"));
    EXPECT_FALSE(SetCurrentDir(L""));
}

TEST(OSFunctionsOpenDiskFile, FindsFilesWhateverTheCaseAndSeparators)
{
    TempFolder folder;
    folder.Touch("Data/Sub/File.TXT", "loose");
    folder.Touch("Data/\xC5\xBB\xC3\xB3\xC5\x82w.txt", "turtle"); // Żółw.txt
    const std::string base = folder.Path().string();

    // The same file spelled exactly, in lower case, with backslashes and mixed case, and with "."
    // and ".." steps inside the path.
    const std::string found[] = {
        base + "/Data/Sub/File.TXT",
        base + "/data/sub/file.txt",
        base + "\\DATA\\sub\\FILE.txt",
        base + "/Data/./Sub/../Sub/file.Txt",
    };
    for (const std::string& path : found) {
        FILE* f = OpenDiskFile(path, "rb");
        // ASSERT rather than EXPECT, because ReadAll and fclose must not be given a null file.
        ASSERT_NE(f, nullptr) << path;
        EXPECT_EQ(ReadAll(f), "loose");
        std::fclose(f);
    }

    // Relative to the working folder, wide variant, non-ASCII letters in another case.
    WorkingFolderGuard guard;
    ASSERT_TRUE(SetCurrentDir(folder.Path().wstring()));
    // Against the name on disk, the first letter changes from upper to lower case and the next two
    // from lower to upper, so matching has to fold case both ways and beyond ASCII.
    FILE* f = OpenDiskFile(std::wstring(L"data\\\u017C\u00D3\u0141W.TXT"), std::wstring(L"rt"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadAll(f), "turtle");
    std::fclose(f);

    const std::string missing[] = {base + "/Data/Sub/Other.txt", base + "/Nowhere/File.TXT", ""};
    for (const std::string& path : missing)
        EXPECT_EQ(OpenDiskFile(path, "rb"), nullptr) << path;
    // The file exists, so the null result comes from the empty mode.
    EXPECT_EQ(OpenDiskFile(base + "/Data/Sub/File.TXT", ""), nullptr);
}

TEST(OSFunctionsOpenDiskFile, WritingReplacesAnExistingFileOfAnyCase)
{
    TempFolder folder;
    folder.Touch("Saves/Profile_01.xml", "old");
    const std::string base = folder.Path().string();

    // The existing file is found under another spelling and overwritten in place; a plain fopen on
    // a case-sensitive disk would fail here, as there is no folder "saves".
    FILE* f = OpenDiskFile(base + "\\saves\\PROFILE_01.XML", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    // No such file exists yet: the new one gets the name as asked for, but lands in the existing
    // "Saves" folder instead of a second one named "SAVES".
    f = OpenDiskFile(base + "/SAVES/fresh.bin", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path() / "Saves"))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order. Sorting by bytes puts the capital 'P' before 'f'; a
    // second profile file differing only in case would show up as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Profile_01.xml", "fresh.bin"}));
    std::ifstream in(folder.Path() / "Saves" / "Profile_01.xml");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
}

TEST(OSFunctionsDeleteDiskFile, DeletesFilesOnly)
{
    TempFolder folder;
    folder.Touch("Dir/Save.locsave");
    const std::wstring base = folder.Path().wstring();
    EXPECT_TRUE(DeleteDiskFile(base + L"\\dir\\save.LOCSAVE"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Dir" / "Save.locsave"));
    EXPECT_FALSE(DeleteDiskFile(base + L"/Dir/Save.locsave"));
    // The folder is empty by now, so it is refused for being a folder and not for what it holds.
    EXPECT_FALSE(DeleteDiskFile(base + L"/Dir"));
    EXPECT_FALSE(DeleteDiskFile(L""));
}

// Saves asked for in one frame: each file reaches the disk once, with its last bytes, when the outermost gathering
// closes, in the order the files were first asked for; until then the disk holds the files as they were, yet
// this thread's reads see the new bytes (what is kept is written first). A failed write is told when it is made.
TEST(OSFunctionsGatheredWrites, EachFileIsWrittenOnceWithItsLastBytesWhenTheFrameEnds)
{
    TempFolder folder;
    folder.Touch("Profile_01.xml", "old profile");
    folder.Touch("other.txt", "other");
    const std::string narrow = folder.Path().string();
    const std::wstring base = folder.Path().wstring() + L"/";
    const std::wstring profile = base + L"Profile_01.xml", save = base + L"Profile_01.locsave";
    // Reads through a plain ifstream on purpose: ReadDiskFile would first write out what is kept,
    // and the test could not see the disk as it still was.
    const auto onDisk = [&folder](const char* name) {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    };
    FolderReplaces replaces(narrow);
    ASSERT_TRUE(replaces.IsWatching());
    int failures = 0;
    const auto failed = [&failures] { ++failures; };

    {
        const DiskWriteGathering frame;
        {
            const DiskWriteGathering nested;
            // The profile is asked for twice around the save. It keeps its first place in the
            // order but takes the later bytes, so the close writes "profile 2" and then "save 1".
            ReplaceDiskFileGathered(profile, "profile 1", failed);
            ReplaceDiskFileGathered(save, "save 1", failed);
            ReplaceDiskFileGathered(profile, "profile 2", failed);
        }
        EXPECT_EQ(onDisk("Profile_01.xml"), "old profile") << "an inner gathering writes nothing";
        EXPECT_EQ(onDisk("Profile_01.locsave"), "(none)");
        EXPECT_TRUE(replaces.Take().empty());
    }
    EXPECT_EQ(onDisk("Profile_01.xml"), "profile 2");
    EXPECT_EQ(onDisk("Profile_01.locsave"), "save 1");
    EXPECT_EQ(replaces.Take(), (std::vector<std::string>{"Profile_01.xml", "Profile_01.locsave"}));

    // Bytes the file holds already are not written again; outside a gathering a write is made at once.
    {
        const DiskWriteGathering frame;
        // These are the bytes the file got from the first gathering, so closing this one leaves
        // the disk alone.
        ReplaceDiskFileGathered(profile, "profile 2", failed);
    }
    EXPECT_TRUE(replaces.Take().empty()) << "an unchanged file was written";
    ReplaceDiskFileGathered(save, "save 2", failed);
    EXPECT_EQ(onDisk("Profile_01.locsave"), "save 2");
    EXPECT_EQ(replaces.Take(), std::vector<std::string>{"Profile_01.locsave"});

    // What reads a kept file, or does anything else to the files, finds them as if written when asked.
    const struct {
        const char* what;
        std::function<void()> act;
    } others[] = {
        {"reading it",
         [&] {
             std::string bytes;
             EXPECT_TRUE(ReadDiskFile(profile, bytes));
             EXPECT_EQ(bytes, "profile 3");
         }},
        {"asking whether it exists",
         [&] {
             // Null is accepted in place of a failure callback. The file is removed again
             // directly, so that a later round does not find it.
             ReplaceDiskFileGathered(base + L"new.txt", "new", nullptr);
             EXPECT_TRUE(DiskFileExists(base + L"new.txt"));
             fs::remove(folder.Path() / "new.txt");
         }},
        {"opening it", [&] {
             FILE* file = OpenDiskFile(profile, L"rb");
             ASSERT_NE(file, nullptr);
             EXPECT_EQ(ReadAll(file), "profile 3");
             std::fclose(file);
         }},
        {"deleting another file", [&] { EXPECT_TRUE(DeleteDiskFile(base + L"other.txt")); }},
        {"replacing another file at once", [&] { EXPECT_TRUE(ReplaceDiskFile(base + L"other.txt", "x")); }},
        {"listing the folder", [&] { EXPECT_FALSE(ListDiskFolder(base).empty()); }},
    };
    for (const auto& other : others) {
        // One round deletes this file and another replaces its content, so it is put back before
        // each.
        folder.Touch("other.txt", "other");
        // Drops the names noted so far, among them those from the resetting writes at the end of
        // the previous round.
        replaces.Take();
        {
            const DiskWriteGathering frame;
            ReplaceDiskFileGathered(profile, "profile 3", failed);
            ReplaceDiskFileGathered(save, "save 3", failed);
            other.act();
            // Checked while the gathering is still open, so it was the action and not the close
            // that brought the bytes to disk.
            EXPECT_EQ(onDisk("Profile_01.xml"), "profile 3") << other.what;
            EXPECT_EQ(onDisk("Profile_01.locsave"), "save 3") << other.what;
        }
        const std::vector<std::string> names = replaces.Take();
        // The range of two names taken below needs at least two entries, so the test stops here if
        // there are fewer.
        ASSERT_GE(names.size(), 2u) << other.what;
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2),
                  (std::vector<std::string>{"Profile_01.xml", "Profile_01.locsave"}))
            << other.what << ": the kept files go first, each once";
        // The close must not write again what the action already forced out.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Profile_01.xml"), 1) << other.what;
        // Puts the older bytes back. Without this the next round would ask for "profile 3" on a
        // file that already holds it, and unchanged files are not written.
        ReplaceDiskFile(profile, "profile 2");
        ReplaceDiskFile(save, "save 2");
    }
    EXPECT_EQ(failures, 0);

    // A folder that takes no file: the old file stays, and the failure is told at the close, once.
    for (const Platform::eWriteRefusal how : {Platform::eWriteRefusal::ReadOnly, Platform::eWriteRefusal::Full}) {
        replaces.Take();
        // The refusal has to last until the gathering has closed, because that is when the write
        // is tried.
        Platform::SetFolderRefusingWrites(narrow, how);
        {
            const DiskWriteGathering frame;
            ReplaceDiskFileGathered(profile, "profile 4", failed);
            ReplaceDiskFileGathered(profile, "profile 5", failed);
            EXPECT_EQ(failures, 0) << "told before the write was tried";
        }
        Platform::SetFolderRefusingWrites(std::string());
        // Two requests for one file end in a single write, so its failure is told once and not
        // twice.
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(onDisk("Profile_01.xml"), "profile 2");
        EXPECT_TRUE(replaces.Take().empty());
        // Starts the count again, so the second kind of refusal is also checked for exactly one
        // failure.
        failures = 0;
    }
}

} // namespace
} // namespace Mivo
