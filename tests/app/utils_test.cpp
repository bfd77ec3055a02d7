// Tests of the common helpers: the generator, strings, formatting, paths, folders, bytes.
#include "base/Utils.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace Mivo;

namespace {

// Restores the global generator's start-up seed after a test that reseeds it.
struct GlobalSeedGuard {
    // As a destructor this also runs when a failed ASSERT returns from the test early, so later
    // tests don't inherit the seed.
    ~GlobalSeedGuard() { SeedRand(static_cast<int>(MTRand::kDefaultSeed)); }
};

fs::path MakeTempFolder(const char* name)
{
    // The random suffix keeps test runs at the same time from sharing a folder. Should a number
    // repeat, the old contents are removed before the folder is made again.
    fs::path dir = fs::temp_directory_path() / (std::string("qm_utils_") + name + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(MTRandTest, MatchesReferenceTwisterWithTopBitCleared)
{
    MTRand rng(4357);
    EXPECT_EQ(rng.Next(), 2146374468u);
    EXPECT_EQ(rng.Next(), 699692587u);
    EXPECT_EQ(rng.Next(), 1213834231u);

    // Several regenerations of the state against the standard library's MT19937.
    for (unsigned seed : {4357u, 1u, 0xDEADBEEFu}) {
        MTRand ours(seed);
        std::mt19937 reference(seed);
        // The twister refills its state every 624 draws, so 2000 draws run through three full
        // blocks and into a fourth. The mask drops the top bit, leaving results from 0 to
        // 2147483647.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours.Next(), reference() & 0x7FFFFFFFu) << "seed " << seed << " draw " << i;
    }
}

TEST(MTRandTest, SeedZeroBehavesAsDefaultSeed)
{
    MTRand zero(0), standard(4357);
    // One draw moves this generator ahead of the other. The sequences below match only if
    // reseeding resets the position as well as the state, and 700 draws carry the check past one
    // refill.
    zero.Next();
    zero.SRand(0); // reseeding restarts the sequence too
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(zero.Next(), standard.Next());
}

TEST(MTRandTest, NextIntAndNextFloatScaleOneDraw)
{
    MTRand a(99), b(99);
    for (int i = 0; i < 50; ++i) {
        // The twin with the same seed supplies the raw value. The two stay in step only while each
        // scaled call uses exactly one draw, so an extra or missing draw breaks every later
        // comparison.
        unsigned raw = b.Next();
        EXPECT_EQ(a.NextInt(7), raw % 7);
        raw = b.Next();
        // The scaling is done in double and narrowed once at the end. Doing it in float could
        // round differently and fail this exact comparison.
        EXPECT_EQ(a.NextFloat(2.5f), static_cast<float>(2.5 * (raw / 2147483647.0)));
    }
    // A range of zero answers 0 instead of dividing by zero.
    EXPECT_EQ(a.NextInt(0), 0u);
}

TEST(GlobalRandTest, ZeroArgumentsDrawNothing)
{
    GlobalSeedGuard guard;
    SeedRand(1234);
    MTRand mirror(1234);

    EXPECT_EQ(RandInt(0), 0);
    EXPECT_EQ(RandFloat(0.0f), 0.0f);
    // The mirror has drawn nothing yet, so a match here proves that the two zero-argument calls
    // above left the global sequence where it was.
    EXPECT_EQ(Rand(), mirror.Next());

    for (int i = 0; i < 100; ++i) {
        int value = RandInt(10);
        EXPECT_EQ(static_cast<unsigned>(value), mirror.NextInt(10));
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10);
        float f = RandFloat(1.0f);
        EXPECT_EQ(f, mirror.NextFloat(1.0f));
        EXPECT_GE(f, 0.0f);
        // The upper bound is included, because the largest draw, 2147483647, scales to exactly 1.
        // RandInt(10), being a remainder, stops at 9.
        EXPECT_LE(f, 1.0f);
    }

    SeedRand(0);
    MTRand standard(4357);
    EXPECT_EQ(Rand(), standard.Next());
}

TEST(BytesTest, HashAndByteHelpers)
{
    EXPECT_EQ(HashBytes("abc", 3), 0x1E763B95u);
    EXPECT_EQ(HashBytes("", 0), 0xF4A93EF4u);
    // With a length of zero, a null pointer is accepted and hashes like empty text.
    EXPECT_EQ(HashBytes(nullptr, 0), 0xF4A93EF4u);
    const unsigned char high[] = {0xFF, 0x80};
    EXPECT_NE(HashBytes(high, 2), HashBytes("\x7F\x80", 2)); // bytes count as unsigned

    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    // The low half comes first and the high half second.
    EXPECT_EQ(MakeInt64(0x89ABCDEFu, 0x01234567u), 0x0123456789ABCDEFull);
    // Only the lowest and third bytes trade places: BB and DD swap, while AA and CC stay.
    EXPECT_EQ(SwapRedBlue(0xAABBCCDDu), 0xAADDCCBBu);
    EXPECT_EQ(Identity(42), 42);

    // Powers of two: no answer for zero or a negative size; sizes stop at 2^30 instead of overflowing.
    const std::pair<int, int> next[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128},
                                        {(1 << 30) - 1, 1 << 30}, {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30}};
    // Exact powers stay as they are and other sizes round up, so 64 gives 64 and 65 gives 128.
    // Above 2^30 the answer is smaller than the input, which callers sizing a buffer must allow
    // for.
    for (const auto& c : next)
        EXPECT_EQ(NextPowerOf2(c.first), c.second) << c.first;
    for (int n : {1, 2, 1024, 1 << 30})
        EXPECT_TRUE(IsPowerOf2(n)) << n;
    // Zero has no bit set and INT_MIN has just one, so a bare single-bit test would accept both.
    // The sign has to be checked too.
    for (int n : {0, -2, 3, 48, INT_MIN})
        EXPECT_FALSE(IsPowerOf2(n)) << n;
}

TEST(NumbersTest, DataValuesBecomeIntsTruncatedAndClamped)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Converting an out-of-range double or a NaN to int is undefined in C++, so the limits must be
    // applied before the cast. 2147483647.5 still truncates to INT_MAX, and NaN becomes 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {2.9, 2},          {-2.9, -2},       {0.0, 0},
        {3e9, INT_MAX},    {-3e9, INT_MIN},  {2147483647.5, INT_MAX},
        {2147483648.0, INT_MAX}, {-2147483648.5, INT_MIN}, {-2147483649.0, INT_MIN},
        {inf, INT_MAX},    {-inf, INT_MIN},  {std::nan(""), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;
        // The float form agrees wherever the float holds the same value.
        if (static_cast<double>(static_cast<float>(c.value)) == c.value || std::isnan(c.value)) {
            // Values a float can't hold are skipped: 2147483647.5 would round to 2147483648. NaN
            // never equals itself, so the condition lets it in separately.
            EXPECT_EQ(TruncateToInt(static_cast<float>(c.value)), c.expected) << c.value;
        }
    }
    // This is the largest float below 2^31, so it must come through without being clamped.
    EXPECT_EQ(TruncateToInt(2147483520.0f), 2147483520);
}

TEST(StringsTest, WideningNarrowingCaseAndTrim)
{
    // Each byte becomes the character with the same number, so 0xE9 turns into U+00E9 and isn't
    // read as UTF-8.
    EXPECT_EQ(StringToWString("a\xE9\xFF"), std::wstring(L"a\u00E9\u00FF"));
    // Narrowing keeps the low byte alone: U+20AC becomes 0xAC. Text with characters above U+00FF
    // therefore doesn't survive a round trip.
    EXPECT_EQ(WStringToString(std::wstring(L"a\u20AC\u00E9")), std::string("a\xAC\xE9"));
    EXPECT_EQ(StringToUpper("abc-Xyz1"), "ABC-XYZ1");
    EXPECT_EQ(StringToLower("ABC-xYZ1"), "abc-xyz1");
    EXPECT_EQ(TrimWString(L" \t hello world\r\n"), L"hello world");
    EXPECT_EQ(TrimWString(L"   \t\n"), L"");
    EXPECT_EQ(TrimWString(L""), L"");
    EXPECT_EQ(CountLines(""), 1);
    // The count is the number of newlines plus one, so a trailing newline adds an empty last line
    // and empty text is one line.
    EXPECT_EQ(CountLines("a\nb\n"), 3);
}

TEST(StringsTest, StrFormatKeepsLongTexts)
{
    for (size_t length : {0u, 159u, 160u, 161u, 500u, 5000u}) {
        std::string text(length, 'x');
        EXPECT_EQ(StrFormat("%s", text.c_str()), text) << length;
    }
    // Both passes see the same arguments.
    std::string long1(300, 'a');
    EXPECT_EQ(StrFormat("%d:%s:%d", 7, long1.c_str(), -3), "7:" + long1 + ":-3");
    EXPECT_EQ(StrFormat("%.2f/%x", 1.5, 255u), "1.50/ff");
}

TEST(StringsTest, ComparisonHelpers)
{
    // True means equal, the reverse of strcmp, where equality is 0.
    EXPECT_TRUE(CStringCompare("Image", "Image"));
    EXPECT_FALSE(CStringCompare("Image", "image"));
    EXPECT_FALSE(CStringCompare(nullptr, "x"));
    EXPECT_TRUE(CStringCompare(std::string("Font"), "Font"));

    StringLess noCase, exact(false);
    // False in both directions makes the two spellings equivalent, so an ordered container using
    // the default comparison treats them as one key.
    EXPECT_FALSE(noCase("abc", "ABC"));
    EXPECT_FALSE(noCase("ABC", "abc"));
    EXPECT_TRUE(noCase("abc", "ABD"));
    EXPECT_TRUE(exact("ABC", "abc"));
    EXPECT_FALSE(exact("abc", "ABC"));
    EXPECT_TRUE(noCase("ab", "abc"));
}

TEST(PathsTest, FileNameDirExtension)
{
    struct Case {
        std::string path;
        std::string nameNoExt, name, dir, dirWithSep, noExt, noTrailing;
    };
    // Both slash kinds separate folders and the last one of either kind counts. "a/b\c.d.e" splits
    // at the backslash into "a/b" and "c.d.e", and the name then loses only its last extension,
    // leaving "c.d".
    const Case cases[] = {
        {"a/b/c.txt", "c", "c.txt", "a/b", "a/b/", "a/b/c", "a/b/c.txt"},
        {"c.txt", "c", "c.txt", "", "", "c", "c.txt"},
        {"a.b/c", "c", "c", "a.b", "a.b/", "a", "a.b/c"},
        {"noext", "noext", "noext", "", "", "noext", "noext"},
        {"a\\b/c", "c", "c", "a\\b", "a\\b/", "a\\b/c", "a\\b/c"},
        {"a/b\\c.d.e", "c.d", "c.d.e", "a/b", "a/b\\", "a/b\\c.d", "a/b\\c.d.e"},
        {"a..b", "a.", "a..b", "", "", "a..b", "a..b"},
        {".txt", "", ".txt", "", "", ".txt", ".txt"},
        {"dir/", "", "", "dir", "dir/", "dir/", "dir"},
    };
    for (const Case& c : cases) {
        // All rows share the same checks, so the trace names the path behind a failure.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileName(c.path, true), c.nameNoExt);
        EXPECT_EQ(GetFileName(c.path), c.name);
        EXPECT_EQ(GetPathDir(c.path), c.dir);
        EXPECT_EQ(GetPathDir(c.path, true), c.dirWithSep);
        EXPECT_EQ(RemoveExtension(c.path), c.noExt);
        EXPECT_EQ(RemoveTrailingSlash(c.path), c.noTrailing);
        // The wide forms agree.
        EXPECT_EQ(GetFileName(StringToWString(c.path), true), StringToWString(c.nameNoExt));
        EXPECT_EQ(GetPathDir(StringToWString(c.path), true), StringToWString(c.dirWithSep));
        EXPECT_EQ(RemoveTrailingSlash(StringToWString(c.path)), StringToWString(c.noTrailing));
    }
}

TEST(PathsTest, PathsEqualIgnoresCaseAndSeparators)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Separators are skipped wherever they stand, not just treated alike. "Images/Bg.png" thus
    // equals "imagesbg.png", and a path of slashes alone equals the empty one.
    const Case cases[] = {
        {"Images/Bg.png", "images\\\\bg.png", true},
        {"Images/Bg.png", "imagesbg.png", true},
        {"a/b/", "A\\B", true},
        {"", "///", true},
        {"a/b", "a/c", false},
        {"a/b", "a/bc", false},
        {"abc", "ab", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathsEqual(std::string(c.a), std::string(c.b)), c.equal) << c.a << " vs " << c.b;
        // Both orders are tried because either path may run out first, as with "abc" and "ab".
        EXPECT_EQ(PathsEqual(std::string(c.b), std::string(c.a)), c.equal) << c.b << " vs " << c.a;
        EXPECT_EQ(PathsEqual(StringToWString(c.a), StringToWString(c.b)), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(PathsTest, GetPathFromResolvesLeadingDotComponents)
{
    struct Case {
        const wchar_t* relative;
        const wchar_t* base;
        const wchar_t* expected;
    };
    // Each leading ".." removes one folder from the end of the base: "../../a.png" from
    // "/home/u/q/" drops q, then u, and gives "/home/a.png". A ".." after a real name, as in
    // "x\..\y", is left in place.
    const Case cases[] = {
        {L"..\\x.txt", L"C:\\game\\data\\", L"C:\\game\\x.txt"},
        {L"x\\..\\y", L"base\\", L"base\\x\\..\\y"},
        {L"D:\\abs.txt", L"C:\\game", L"D:\\abs.txt"},
        {L"./a/b.png", L"/home/u/q", L"/home/u/q/a/b.png"},
        {L"../../a.png", L"/home/u/q/", L"/home/a.png"},
        {L"/etc/x", L"/home/u", L"/etc/x"},
        {L"a/b", L"", L"a/b"},
        {L"a/b", L"base\\", L"base\\a\\b"},
        {L"..\\..\\x", L"game\\", L"..\\x"},
        {L"..\\x", L"..\\", L"..\\..\\x"},
        {L"..\\..\\x", L"C:\\", L"C:\\x"},
        {L"file.txt", L"C:\\game", L"C:\\game\\file.txt"},
    };
    // When the base has no folder left to remove, a drive root stays put, but a relative base
    // keeps the remaining "..". An absolute first argument ignores the base, and a missing
    // separator is added in the base's own style.
    for (const Case& c : cases)
        EXPECT_EQ(GetPathFrom(std::wstring(c.relative), std::wstring(c.base)), c.expected) << WStringToString(c.relative);

    EXPECT_EQ(GetPathFrom(std::string("..\\x.txt"), std::string("C:\\game\\data\\")), "C:\\game\\x.txt");

    std::wstring working = GetWorkingFolder();
    // Stops here if the folder is unknown, since the expected path below is built from it.
    ASSERT_FALSE(working.empty());
    EXPECT_EQ(GetFullPath(L"sub/f.txt"), working + L"/sub/f.txt");
}

TEST(PathsTest, GetRelativePath)
{
    struct Case {
        const wchar_t* base;
        const wchar_t* target;
        const wchar_t* expected;
    };
    // The answer is ".\", then one "..\" for each base folder below the shared part, then the rest
    // of the target. From "C:\game\data\" to "C:\game\img\a.png" only data is left over, giving
    // ".\..\img\a.png".
    const Case cases[] = {
        {L"C:\\game\\data\\", L"C:\\game\\img\\a.png", L".\\..\\img\\a.png"},
        {L"C:\\game\\data\\sub\\", L"C:\\game\\img\\a.png", L".\\..\\..\\img\\a.png"},
        {L"C:\\game\\", L"c:\\GAME\\img\\a.png", L".\\img\\a.png"},
        {L"C:\\ab\\", L"C:\\ac\\x", L".\\..\\ac\\x"},
        {L"C:\\ab\\", L"C:\\a\\x", L".\\..\\a\\x"},
        {L"C:\\a", L"C:\\a\\x", L".\\x"},
        {L"C:\\game\\data\\\\", L"C:\\game\\x", L".\\..\\x"},
        {L"/home/u/", L"/home/u/", L".\\"},
        {L"D:\\x\\", L"C:\\x\\", L""},
        {L"abc\\", L"abd.txt", L".\\..\\abd.txt"},
    };
    // Folders match as whole names without regard to case, so "C:\ab\" and "C:\ac\x" share only
    // the drive. Different drives have no relative path and give an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(GetRelativePath(c.base, c.target), c.expected) << WStringToString(c.base) << " -> " << WStringToString(c.target);
}

TEST(FoldersTest, MakeDirsCreatesEveryLevelWithOwnerOnlyAccess)
{
    fs::path root = MakeTempFolder("makedirs");
    std::wstring deep = StringToWString(root.string()) + L"/one\\two/thr\u00E9e";
    MakeDirs(deep);
    // On disk the wide U+00E9 becomes the two UTF-8 bytes C3 A9. The literal is split before the
    // final e because a hex escape would otherwise take that letter as another digit.
    fs::path made = root / "one" / "two" / "thr\xC3\xA9" "e";
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(Platform::FolderExists(made.string()));
    EXPECT_FALSE(Platform::FileExists(made.string()));
    MakeDirs(deep + L"/"); // existing folders are fine
    EXPECT_TRUE(fs::is_directory(made));

    // Looks at the topmost folder MakeDirs had to create, so the access rule is checked on a
    // parent and not just on the deepest level.
    auto perms = fs::status(root / "one").permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    // The access grant leaves the user's own permissions as they are.
    EXPECT_TRUE(GrantEveryoneAccess(StringToWString(made.string())));
    EXPECT_EQ(fs::status(made).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    fs::remove_all(root);
}

TEST(FoldersTest, AppDataFolderEndsInSeparator)
{
    // The folder is a process-wide setting, so the current value is kept for the last line of the
    // test.
    const std::wstring saved = GetAppDataFolder();
    SetAppDataFolder(L"/data/Brennick/Game");
    EXPECT_EQ(GetAppDataFolder(), L"/data/Brennick/Game/");
    SetAppDataFolder(L"/data/x/");
    EXPECT_EQ(GetAppDataFolder(), L"/data/x/");
    SetAppDataFolder(L"C:\\data\\");
    // The profile folder follows the same setting. A closing backslash already counts as a
    // separator, so no slash is added.
    EXPECT_EQ(GetProfileFolder(), L"C:\\data\\");
    SetAppDataFolder(saved.empty() ? L"/" : saved);
}
