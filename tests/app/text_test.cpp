// Tests of the text helpers: value conversions, formatting, unescaping, UTF-8, UTFReader.
#include "base/PakInterface.h"
#include "base/TextUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace Mivo;

TEST(ConversionsTest, StringToBool)
{
    struct Case {
        const char* text;
        bool understood;
        bool value;
    };
    // Case does not matter, but the text must match in full: a leading space, an extra letter or
    // "01" is not understood and yields the default.
    const Case cases[] = {
        {"true", true, true}, {"TRUE", true, true}, {"tRuE", true, true}, {"1", true, true},
        {"false", true, false}, {"False", true, false}, {"0", true, false},
        {"yes", false, true}, {"01", false, true}, {" true", false, true}, {"", false, true}, {"truex", false, true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value proves that the output is written in
        // every case, also when the answer is false.
        bool out = !c.value;
        EXPECT_EQ(StringToBool(c.text, out, true), c.understood) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    bool out = true;
    // A null text is accepted and treated like one that is not understood.
    EXPECT_FALSE(StringToBool(nullptr, out, false));
    EXPECT_FALSE(out);
}

TEST(ConversionsTest, StringToInt)
{
    struct Case {
        const char* text;
        bool understood;
        int value;
    };
    // Digits are read up to the first character that does not fit, so "12abc" is 12 and "abc" is
    // 0, both understood. Only the lower-case prefix "0x" means hex: "0X1F" is read as decimal and
    // stops after its 0. 0xFFFFFFFF fills all 32 bits and becomes -1. Decimal values outside the
    // int range fail and give the default.
    const Case cases[] = {
        {"0x1F", true, 31}, {"0xff", true, 255}, {"0x", true, 0}, {"0x1g", true, 1},
        {"0xFFFFFFFF", true, -1}, {"0X1F", true, 0}, {"12abc", true, 12}, {"  -42", true, -42},
        {"+7", true, 7}, {"abc", true, 0}, {"", true, 0}, {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN}, {"2147483648", false, -5}, {"99999999999", false, -5},
        {"-99999999999999999999", false, -5},
    };
    for (const Case& c : cases) {
        int out = 1234;
        EXPECT_EQ(StringToInt(c.text, out, -5), c.understood) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }

    int out = 77;
    // Without the prefix the hex reader refuses the text and, unlike StringToInt, writes no
    // default.
    EXPECT_FALSE(HexStringToInt("12", out));
    EXPECT_EQ(out, 77); // untouched
    EXPECT_TRUE(HexStringToInt("0xA", out));
    EXPECT_EQ(out, 10);
}

TEST(ConversionsTest, StringToFloat)
{
    struct Case {
        const char* text;
        bool understood;
        float value;
    };
    // 1e39 fits a double but not a float, and 1e400 fits neither; both are refused and give the
    // default. Text without a number counts as 0 and is understood.
    const Case cases[] = {
        {"1.5", true, 1.5f}, {"-0.25", true, -0.25f}, {"  3e2x", true, 300.0f}, {"abc", true, 0.0f},
        {"", true, 0.0f}, {".5", true, 0.5f}, {"1e400", false, 9.0f}, {"1e39", false, 9.0f},
        {"-1e39", false, 9.0f},
    };
    for (const Case& c : cases) {
        float out = -1.0f;
        EXPECT_EQ(StringToFloat(c.text, out, 9.0f), c.understood) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    float out = 0.0f;
    // 3.4e38 lies just under the largest float, about 3.4028e38, so the range check must still let
    // it pass.
    EXPECT_TRUE(StringToFloat(std::string("3.4e38"), out, 0.0f));
    EXPECT_FLOAT_EQ(out, 3.4e38f);
}

// Each thread has four buffers used in turn. A returned pointer keeps its text through three
// further calls on the same thread; the fourth overwrites it, so a caller must copy what it needs
// for longer.
TEST(FormatShortStringTest, RingOfFourPerThreadAndCut)
{
    const char* first = FormatShortString("one %d", 1);
    const char* second = FormatShortString("two");
    FormatShortString("three");
    FormatShortString("four");
    EXPECT_STREQ(first, "one 1");
    EXPECT_STREQ(second, "two");
    // Pointers are compared, not texts: the fifth call gets the buffer of the first, so first no
    // longer reads "one 1".
    EXPECT_EQ(FormatShortString("five"), first); // the ring comes round

    std::string longText(5000, 'q');
    // Text that is too long is cut to 2047 characters and not refused.
    EXPECT_EQ(std::string(FormatShortString("%s", longText.c_str())), std::string(2047, 'q'));

    const char* mine = FormatShortString("main");
    const char* theirs = nullptr;
    std::thread other([&] { theirs = FormatShortString("other"); });
    other.join();
    // Only the two addresses are compared. The other thread has ended by now, so its text is not
    // read.
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(mine, "main");
}

TEST(TextEditTest, UnescapeText)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // The text is worked through from left to right. A backslash before n or N gives a line break,
    // and a doubled one gives a single backslash; any other escape and a lone backslash at the end
    // stay. Each pair of spaces shrinks to one, so five spaces are two pairs and a single, which
    // leaves three.
    const Case cases[] = {
        {L"a\\nb", L"a\nb"},
        {L"a\\Nb", L"a\nb"},
        {L"a\\\\b", L"a\\b"},
        {L"\\\\\\n", L"\\\n"},
        {L"a  b", L"a b"},
        {L"a   b", L"a  b"},
        {L"a    b", L"a  b"},
        {L"     ", L"   "},
        {L"end\\", L"end\\"},
        {L"\\x", L"\\x"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.in;
        UnescapeText(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(TextEditTest, SplitStringAndResolveRelativePath)
{
    std::vector<std::string> pieces{"kept"};
    // The second string is a set of separators, so the comma and the space each split on their
    // own. Empty pieces are dropped, and the results go behind what the vector already holds.
    SplitString(",a,,b c,", pieces, ", ");
    EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "b", "c"}));
    pieces.clear();
    SplitString(",,,", pieces, ",");
    EXPECT_TRUE(pieces.empty());
    std::vector<std::wstring> wide;
    SplitString(std::wstring(L"x;y"), wide, std::wstring(L";"));
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"x", L"y"}));

    struct Case {
        const char* in;
        const char* out;
    };
    // A path without "./" or ".\" is left as it is, forward slashes included. Otherwise it is
    // split at both kinds of slash, empty and "." pieces are dropped, and it is joined with
    // backslashes. Each ".." removes the name before it, or stays if there is none: in
    // a\b\..\..\..\c/./d two of them remove b and a, the third remains, giving ..\c\d.
    const Case cases[] = {
        {"a/./b/../c", "a\\c"},
        {"a/b", "a/b"},
        {"x.y/z", "x.y/z"}, // no "./" or ".\\": unchanged
        {"a/../b", "b"},    // "../" holds "./"
        {"../../x/./y", "..\\..\\x\\y"},
        {"a\\b\\..\\..\\..\\c/./d", "..\\c\\d"},
        {".\\img//p.png", "img\\p.png"},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        // The path is changed in place as well as returned, so both results are checked.
        EXPECT_EQ(ResolveRelativePath(path), c.out) << c.in;
        EXPECT_EQ(path, c.out);
    }
}

TEST(Utf8Test, Validation)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The first multi-byte entry holds sequences of two, three and four bytes. The failing ones
    // cover forms a simple check of lead and continuation bytes would let through: overlong forms,
    // surrogates and values past U+10FFFF.
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBE", true},          // U+FFFE is a noncharacter, still valid UTF-8
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"\xC0\x80", false},             // overlong zero
        {"\xE0\x80\xAF", false},         // overlong
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\x80", false},                 // stray continuation
        {"\xE2\x82", false},             // truncated
        {"\xE2\x28\xA1", false},         // bad continuation
        {"\xFF", false},
        {"\xF8\x88\x80\x80\x80", false}, // five-byte form
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUTF8(c.bytes), c.valid) << ::testing::PrintToString(c.bytes);
}

TEST(Utf8Test, Conversions)
{
    // The four characters take one, two, three and four bytes in UTF-8, so each length is
    // converted once in both directions.
    const std::wstring text = L"A\u00E9\u20AC\U0001F600";
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(WStringToUTF8(text), utf8);
    EXPECT_EQ(UTF8ToWString(utf8), text);
    // Each bad byte becomes its own U+FFFD, so the pair C0 80 gives two. The text after it goes on
    // being read.
    EXPECT_EQ(UTF8ToWString("a\xFF" "b\xC0\x80"), std::wstring(L"a\uFFFDb\uFFFD\uFFFD"));
    std::wstring bad = L"x";
    // The casts build a lone surrogate and a value past U+10FFFF, which a literal cannot hold.
    // Each is written as EF BF BD, the UTF-8 form of U+FFFD.
    bad += static_cast<wchar_t>(0xD800);
    bad += static_cast<wchar_t>(0x110000);
    EXPECT_EQ(WStringToUTF8(bad), "x\xEF\xBF\xBD\xEF\xBF\xBD");
}

namespace {

// A file on disk opened through the file layer; closed and removed at the end.
class TempFile {
public:
    explicit TempFile(const std::string& bytes)
    {
        static int counter = 0;
        // The random number separates test programs running at the same time, and the counter
        // separates files within one program.
        mPath = fs::temp_directory_path() / ("qm_text_test_" + std::to_string(std::random_device{}()) + "_" + std::to_string(counter++));
        // The stream is a temporary that closes at the end of this statement, so all bytes are on
        // disk before the file is opened below.
        std::ofstream(mPath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        mFile = PakFileOpen(mPath.string(), "rb");
    }
    ~TempFile()
    {
        // Closing comes before removal, and goes through whichever file layer is set at that
        // moment.
        if (mFile != nullptr)
            PakFileClose(mFile);
        fs::remove(mPath);
    }
    // The pointer is only lent: this object closes the file, so it must outlive any reader that
    // uses it.
    PakFile* Get() const { return mFile; }

private:
    fs::path mPath;
    PakFile* mFile = nullptr;
};

std::wstring ReadAllText(UTFReader& reader, bool* invalid = nullptr)
{
    std::wstring out;
    wchar_t c;
    bool bad = false;
    // A false answer means the end of the text or a bad sequence; the flag from that last call
    // tells which.
    while (reader.ReadChar(c, bad))
        out += c;
    if (invalid)
        *invalid = bad;
    return out;
}

} // namespace

TEST(UTFReaderTest, ByteOrderMarkDetection)
{
    struct Case {
        std::string bytes;
        int given;
        int detected;
    };
    // A complete mark overrides the given encoding, and without one the given encoding stays. Two
    // of the three UTF-8 mark bytes do not count. Entries with zero bytes carry an explicit
    // length, because a plain literal would end at the first zero.
    const Case cases[] = {
        {"\xEF\xBB\xBFx", UTFReader::kBytes, UTFReader::kUTF8Bom},
        {std::string("\xFE\xFF\0x", 4), UTFReader::kUTF16, UTFReader::kUTF16BigEndian},
        {std::string("\xFF\xFEx\0", 4), UTFReader::kUTF8, UTFReader::kUTF16},
        {"abc", UTFReader::kBytes, UTFReader::kBytes},
        {"\xEF\xBB", UTFReader::kBytes, UTFReader::kBytes},
        {"", UTFReader::kUTF16, UTFReader::kUTF16},
    };
    for (const Case& c : cases) {
        TempFile file(c.bytes);
        ASSERT_NE(file.Get(), nullptr);
        UTFReader reader(file.Get(), c.given);
        EXPECT_EQ(reader.GetEncoding(), c.detected) << ::testing::PrintToString(c.bytes);
        EXPECT_TRUE(reader.IsAtStart());
        EXPECT_EQ(PakFileTell(file.Get()), 0); // detection restores the read position
    }
}

TEST(UTFReaderTest, ReadsEachEncoding)
{
    struct Case {
        std::string bytes;
        int encoding;      // forced after attaching, or -1 to keep the detected one
        std::wstring expected;
    };
    // A UTF-16 mark settles the byte order even when the other order is forced. In the surrogate
    // entries '=' is the byte 3D, so =\xD8 is D83D in little-endian; with DE00 it gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    const Case cases[] = {
        {"\xEF\xBB\xBF" "A\xC3\xA9\xE2\x82\xAC", -1, L"A\u00E9\u20AC"},
        {"A\xC3\xA9", UTFReader::kUTF8, L"A\u00E9"},
        // Forced to bytes: the mark is still skipped, high bytes sign-extend.
        {"\xEF\xBB\xBF" "a\xE9", UTFReader::kBytes, std::wstring(L"a") + wchar_t(0xFFE9)},
        {std::string("\xFE\xFF\0A\x20\xAC", 6), UTFReader::kUTF16, L"A\u20AC"},
        {std::string("\xFF\xFE" "A\0\xAC\x20", 6), -1, L"A\u20AC"},
        {std::string("A\0\xAC\x20", 4), UTFReader::kUTF16BigEndian, L"A\u20AC"}, // no mark: little-endian
        {std::string("A\0B", 3), UTFReader::kUTF16, L"A"},                      // odd last byte
        // Characters beyond the first 65,536 arrive whole, from UTF-8 and from surrogate pairs.
        {"\xF0\x9F\x98\x80!", UTFReader::kUTF8, L"\U0001F600!"},
        {std::string("\xFF\xFE" "=\xD8\x00\xDE!\0", 8), -1, L"\U0001F600!"},
        {std::string("\xFE\xFF\xD8\x3D\xDE\x00\0!", 8), -1, L"\U0001F600!"},
        // A lone half stays one element.
        {std::string("=\xD8" "A\0", 4), UTFReader::kUTF16, std::wstring{wchar_t(0xD83D), L'A'}},
        {std::string("=\xD8" "A", 3), UTFReader::kUTF16, std::wstring(1, wchar_t(0xD83D))},
        {"\xEF\xBB\xBF\xEF\xBB\xBFz", -1, L"\uFEFFz"},                         // only the first mark goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        TempFile file(c.bytes);
        // Each case runs twice, once reading straight from the file and once from memory; both
        // ways must give the same characters.
        for (bool whole : {false, true}) {
            // Both passes share one open file, and the first leaves it at its end, so it is
            // rewound before a new reader looks for the mark.
            PakFileSeek(file.Get(), 0, 0);
            UTFReader reader(file.Get(), UTFReader::kBytes);
            if (c.encoding >= 0)
                reader.SetEncoding(c.encoding);
            if (whole) {
                ASSERT_TRUE(reader.LoadWholeFile());
                EXPECT_EQ(reader.GetSize(), static_cast<int>(c.bytes.size()));
                // Once everything is in memory the reader lets go of the file.
                EXPECT_EQ(reader.GetFile(), nullptr);
            }
            bool invalid = true;
            EXPECT_EQ(ReadAllText(reader, &invalid), c.expected) << (whole ? "memory" : "file");
            EXPECT_FALSE(invalid);
        }
    }
}

TEST(UTFReaderTest, InvalidUtf8Sequences)
{
    // The reader is stricter than IsValidUTF8, which accepts U+FFFE. It stops at the first bad
    // sequence and puts no substitute character in its place, unlike UTF8ToWString.
    const std::string cases[] = {
        "\xC0\x80",         // overlong zero
        "\xE0\x80\x80",     // overlong 3-byte
        "\xF0\x80\x80\x80", // overlong 4-byte
        "\xED\xA0\x80",     // surrogate
        "\xEF\xBF\xBE",     // U+FFFE
        "\xEF\xBF\xBF",     // U+FFFF
        "\x80",             // continuation as lead
        "\xFC\x80",         // 111111xx lead
        "\xE2\x82",         // missing continuation
        "\xE2(\xA1",        // malformed continuation
        "\xF4\x90\x80\x80", // above U+10FFFF: no wide character holds it
        "\xF8\x88\x80\x80\x80", // five-byte form, beyond Unicode too
    };
    for (const std::string& bytes : cases) {
        TempFile file("ok" + bytes);
        UTFReader reader(file.Get(), UTFReader::kUTF8);
        reader.LoadWholeFile();
        bool invalid = false;
        EXPECT_EQ(ReadAllText(reader, &invalid), L"ok") << ::testing::PrintToString(bytes);
        EXPECT_TRUE(invalid) << ::testing::PrintToString(bytes);
    }

    TempFile any("abc");
    // With an encoding number it does not handle, the reader delivers nothing and also clears the
    // flag, so the failure is not taken for bad text.
    UTFReader unknown(any.Get(), 6);
    wchar_t c;
    bool invalid = true;
    EXPECT_FALSE(unknown.ReadChar(c, invalid));
    EXPECT_FALSE(invalid);
}

TEST(UTFReaderTest, ByteScanning)
{
    struct Case {
        const char* data;
        bool found;
        int after; // position after the match
    };
    // A mismatch drops the partial match, and the byte that broke it does not begin a new one: in
    // "--->" the third dash breaks the match, and the lone ">" left over cannot complete it.
    // Positions count from the start of the buffer, so the three mark bytes are included.
    const Case cases[] = {
        {"---><", false, 0},
        {"-- -->x", true, 6},
        {"\xEF\xBB\xBF-->", true, 6},
        {"--", false, 0},
    };
    for (const Case& c : cases) {
        TempFile file(c.data);
        UTFReader reader(file.Get(), UTFReader::kUTF8);
        reader.LoadWholeFile();
        EXPECT_EQ(reader.SkipPastBytes("-->"), c.found) << c.data;
        if (c.found) {
            EXPECT_EQ(reader.GetPosition(), c.after) << c.data;
        }
    }

    TempFile file("  <tag a='1'>");
    UTFReader reader(file.Get(), UTFReader::kUTF8);
    reader.LoadWholeFile();
    unsigned char b = 0;
    // The first byte outside the set is consumed as well as returned. The next search therefore
    // starts at the t of tag.
    EXPECT_TRUE(reader.SkipWhileAnyByte(" \t", b));
    EXPECT_EQ(b, '<');
    EXPECT_TRUE(reader.SkipToAnyByte("='", b));
    EXPECT_EQ(b, '=');
    EXPECT_TRUE(reader.SkipToByte('>'));
    // SkipToByte has consumed the final '>', so nothing is left to read.
    EXPECT_FALSE(reader.ReadByte(b));
    EXPECT_FALSE(reader.SkipToByte('>'));
}

TEST(UTFReaderTest, CharacterScanning)
{
    TempFile file("\xEF\xBB\xBF  name=\xC3\xA9t\xC3\xA9;rest");
    UTFReader reader(file.Get(), UTFReader::kUTF8);
    ASSERT_TRUE(reader.LoadWholeFile());
    wchar_t c = 0;
    // The n is consumed here, which is why the text read next is "ame" and not "name".
    EXPECT_TRUE(reader.SkipWhileAnyChar(L" ", c));
    EXPECT_EQ(c, L'n');
    std::wstring text;
    EXPECT_TRUE(reader.ReadUntilAnyChar(text, c, L"=;"));
    EXPECT_EQ(text, L"ame");
    EXPECT_EQ(c, L'=');
    text.clear();
    // The stop character is consumed and handed back in c but is not part of the text. Reading
    // goes by characters, so each two-byte letter counts as one.
    EXPECT_TRUE(reader.ReadUntilAnyChar(text, c, L"=;"));
    EXPECT_EQ(text, L"\u00E9t\u00E9");
    // Reading goes on at "rest": the match ends behind "es", the t is then consumed, and the
    // searches after it meet the end and fail.
    EXPECT_TRUE(reader.SkipPastString(L"es"));
    EXPECT_TRUE(reader.SkipToChar(L't'));
    EXPECT_FALSE(reader.SkipToAnyChar(L"x", c));
    text.clear();
    EXPECT_FALSE(reader.ReadUntilAnyChar(text, c, L"x"));
}

TEST(UTFReaderTest, BufferOperations)
{
    TempFile file("0123456789");
    UTFReader reader(file.Get(), UTFReader::kUTF8);
    char head[4] = {};
    // The result counts bytes and not items: two items of two bytes give 4, where fread would give
    // 2.
    EXPECT_EQ(reader.ReadBytes(head, 2, 2), 4); // straight from the file
    EXPECT_EQ(std::string(head, 4), "0123");

    // Four bytes have already been read, yet loading takes in the file from its start and sets the
    // position to 0.
    ASSERT_TRUE(reader.LoadWholeFile());
    EXPECT_EQ(reader.GetPosition(), 0);
    EXPECT_EQ(PakFileTell(file.Get()), 0); // the file is handed back at its start
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.GetBuffer()), 10), "0123456789");

    struct SeekCase {
        int offset, origin, expected;
    };
    // The seeks build on each other. From 4, moving by 3 gives 7. With origin 2 the offset counts
    // back from the end, so 2 gives 10 - 2 = 8. Moving by -20 stops at 0, 50 stops at 10, and -3
    // from the end would be 13 and also stops at 10.
    const SeekCase seeks[] = {{4, 0, 4}, {3, 1, 7}, {2, 2, 8}, {-20, 1, 0}, {50, 0, 10}, {-3, 2, 10}};
    for (const SeekCase& s : seeks) {
        EXPECT_EQ(reader.Seek(s.offset, s.origin), 0);
        EXPECT_EQ(reader.GetPosition(), s.expected) << s.offset << "," << s.origin;
    }

    reader.Seek(8, 0);
    char tail[8] = {};
    // Eight bytes are asked for and two are left; a short read returns what there is, and the next
    // one returns 0.
    EXPECT_EQ(reader.ReadBytes(tail, 1, 8), 2);
    EXPECT_EQ(std::string(tail, 2), "89");
    EXPECT_EQ(reader.ReadBytes(tail, 1, 8), 0);

    // The byte is written at the given position, and that position is returned, also when nothing
    // is written.
    EXPECT_EQ(reader.PutBackChar(3, 0), 3);
    EXPECT_EQ(reader.GetBuffer()[3], 0);
    EXPECT_EQ(reader.PutBackChar(10, 'x'), 10); // outside the buffer: nothing written
    // One zero byte follows the data, at index 10 here; the refused write must leave it in place.
    EXPECT_EQ(reader.GetBuffer()[10], 0);

    reader.Release();
    EXPECT_EQ(reader.GetBuffer(), nullptr);
    EXPECT_EQ(reader.GetSize(), 0);
    wchar_t c;
    // After Release there is neither a buffer nor a file to read from, so reading simply answers
    // false.
    EXPECT_FALSE(reader.ReadChar(c));
}

namespace {

// A file layer that delivers at most a few bytes per read.
class ShortReadPak : public PakInterface {
public:
    size_t FRead(void* buffer, size_t size, size_t count, PakFile* file) override
    {
        // At most four bytes are delivered: with size 1 the limit is 4 items, with size 2 it is 2.
        // A size of 0 is handled first because it would divide by zero.
        size_t limit = size == 0 ? 0 : std::min(count, size_t(4) / size);
        return PakInterface::FRead(buffer, size, limit, file);
    }
};

} // namespace

TEST(UTFReaderTest, ShortReadIsReported)
{
    ShortReadPak shortPak;
    // The inner block makes the file close while the short-reading layer is still set. The old
    // layer is put back only after that, and before shortPak is destroyed.
    PakInterface* previous = SetPakInterface(&shortPak);
    {
        TempFile file("abcdefghij");
        UTFReader reader(file.Get(), UTFReader::kUTF8);
        EXPECT_FALSE(reader.LoadWholeFile());
        EXPECT_EQ(reader.GetSize(), 4); // only the bytes really read
        EXPECT_EQ(ReadAllText(reader), L"abcd");
    }
    SetPakInterface(previous);

    TempFile empty("");
    UTFReader reader(empty.Get(), UTFReader::kUTF8);
    // An empty file loads successfully; only a read shorter than the file's size counts as a
    // failure.
    EXPECT_TRUE(reader.LoadWholeFile());
    EXPECT_EQ(reader.GetSize(), 0);
    wchar_t c;
    EXPECT_FALSE(reader.ReadChar(c));
}
