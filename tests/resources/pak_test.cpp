// Pak archives and the file layer: round trips through the writer, name lookup,
// overriding, entry reads and seeks, broken archives, loose files and the stream buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "resources/PakStream.h"
#include "resources/PakWriter.h"

namespace fs = std::filesystem;
using namespace Mivo;

namespace {

// Gives a test its own folder and deletes it with its contents at the end of the scope. The tests
// declare it before the PakInterface, so the layer is destroyed first and the folder after it.
class PakTempFolder {
public:
    PakTempFolder()
    {
        static std::atomic<int> counter{0};
        // The seed, a counter shared by all instances and the object's address together keep
        // folders apart, both within one run and between test programs running at the same time.
        mPath = fs::temp_directory_path() /
                ("qm_pak_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 std::to_string(counter++) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(mPath);
    }
    ~PakTempFolder()
    {
        std::error_code ec;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program. A folder that cannot be removed is simply left behind.
        fs::remove_all(mPath, ec);
    }
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }
    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Creating the parent folders first lets tests name nested paths such as
    // "one/QmPakTestData/Loose.TXT" in an empty folder.
    fs::create_directories(fs::path(path).parent_path());
    // Opening for output replaces what the file held, so tests can write one path again and again
    // with different lengths.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds an archive from pairs of name and text, writes it into the folder and returns its path,
// ready for AddPakFile. Failures are reported but do not stop the calling test.
std::string WritePak(const PakTempFolder& dir, const std::string& file,
                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    PakWriter writer;
    for (const auto& [name, data] : entries) {
        std::string error;
        EXPECT_TRUE(writer.AddFile(name, data, &error)) << error;
    }
    std::string path = dir / file;
    std::string error;
    // Each char is widened on its own, which gives the right path as long as the path is plain
    // ASCII.
    EXPECT_TRUE(writer.Write(std::wstring(path.begin(), path.end()), &error)) << error;
    return path;
}

std::string ReadAll(PakInterface& pak, const std::string& name)
{
    PakFile* f = pak.FOpen(name, "rb");
    // The marker text keeps a missing entry apart from an empty one, which gives an empty string.
    if (f == nullptr)
        return "<missing>";
    std::string out;
    char buffer[7]; // small on purpose: several reads per entry
    size_t n;
    // With an element size of 1 the result counts bytes, so a short last read is appended
    // correctly and 0 ends the loop.
    while ((n = pak.FRead(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    pak.FClose(f);
    return out;
}

// Every byte of a known archive, unscrambled, for hand-made corruptions.
std::vector<uint8_t> Plain(const std::vector<uint8_t>& scrambled)
{
    std::vector<uint8_t> out = scrambled;
    // XOR with the same key byte undoes itself, so this loop turns scrambled bytes plain and plain
    // bytes scrambled. It does not depend on a byte's position, so it works on shortened archives
    // as well.
    for (uint8_t& b : out)
        b ^= kPakXorKey;
    return out;
}

} // namespace

TEST(PakFormat, WriterProducesTheDocumentedLayout)
{
    PakWriter writer;
    ASSERT_TRUE(writer.AddFile("images/A.png", Bytes("xyz")));
    std::vector<uint8_t> plain = Plain(writer.Build());
    // Numbers are stored with the low byte first. A directory entry holds no offset: the data
    // blocks follow the end mark in directory order, so a reader finds an entry's data by adding
    // up the sizes of the entries before it.
    std::vector<uint8_t> expected = {0xC0, 0x4A, 0xC0, 0xBA, 0, 0, 0, 0,      // magic, version
                                     0x00, 12};                               // flags, name length
    std::string name = "images\\A.png";                                       // stored with "\"
    expected.insert(expected.end(), name.begin(), name.end());
    for (uint8_t b : {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})                   // size, time stamp
        expected.push_back(b);
    expected.push_back(0x80);                                                 // end of directory
    for (char c : std::string("xyz"))
        expected.push_back(uint8_t(c));
    EXPECT_EQ(plain, expected);
}

TEST(PakInterfaceTest, RoundTripFindsEntriesUnderEveryFormOfTheirName)
{
    PakTempFolder dir;
    std::string binary;
    // Every byte value occurs once, including zero, carriage return and line feed, so any text
    // translation or stop at a zero byte would change the result.
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    std::string pak = WritePak(dir, "Game.pak",
                               {{"images\\Foo.png", "foo bytes"},
                                {"sounds\\a.wav", binary},
                                {"Empty.txt", ""},
                                {"properties\\localized\\Common.xml", "<Workbook/>"}});
    PakInterface layer;
    std::string error;
    ASSERT_TRUE(layer.AddPakFile(pak, "", &error)) << error;

    struct Case {
        const char* request;
        std::string expected;
    };
    // The requests differ from the stored names in case, separators and dot parts but lead to the
    // same keys. In ".\images\..\sounds//a.wav" the dot and the empty part drop out and ".."
    // removes "images", which leaves SOUNDS\A.WAV.
    const Case cases[] = {
        {"images\\Foo.png", "foo bytes"},
        {"IMAGES/FOO.PNG", "foo bytes"},
        {"images/foo.png", "foo bytes"},
        {".\\images\\..\\sounds//a.wav", binary},
        {"./images/./Foo.png", "foo bytes"},
        {"sounds/x/../A.WAV", binary},
        {"Empty.txt", ""},
        {"Properties/Localized/common.XML", "<Workbook/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(layer, c.request), c.expected) << c.request;
        EXPECT_TRUE(layer.FileExists(c.request)) << c.request;
    }
    EXPECT_EQ(layer.FOpen("images/Bar.png", "rb"), nullptr);
    EXPECT_FALSE(layer.FileExists("images/Bar.png"));
    ASSERT_EQ(layer.GetCollections().size(), 1u);
    EXPECT_EQ(layer.GetCollections().front().mEntries.size(), 4u);
}

TEST(PakInterfaceTest, NormalizePathResolvesSeparatorsDotsAndCase)
{
    // A ".." removes the part before it, and stays when there is nothing left to remove: in
    // "a/../../x" the first one takes away "a", the second is kept, and the key is "..\X". Only a
    // whole part counts, so "..b" is an ordinary name.
    const std::pair<const char*, const char*> cases[] = {
        {".\\images\\..\\Sounds//a.wav", "SOUNDS\\A.WAV"},
        {"./a/b.txt", "A\\B.TXT"},
        {"a/./b/.\\c", "A\\B\\C"},
        {"a/b/../../c", "C"},
        {"../Resources/Game.pak", "..\\RESOURCES\\GAME.PAK"},
        {"a/../../x", "..\\X"},
        {"a\\..b", "A\\..B"},
        {"/abs/Path", "\\ABS\\PATH"},
        {"\xE9t\xE9.txt", "\xE9T\xE9.TXT"}, // only ASCII letters change case
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PakInterface::NormalizePath(in), out) << in;

    // No fixed key buffer: long names keep every character.
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "folder" + std::to_string(i) + "/";
    longName += "file.bin";
    std::string key = PakInterface::NormalizePath(longName);
    EXPECT_GT(key.size(), 300u);
    // The last 18 characters are a separator, the 8 of FOLDER39, another separator and the 8 of
    // FILE.BIN. The whole key has 358 characters, so the end would be missing if it were cut at
    // 300.
    EXPECT_EQ(key.substr(key.size() - 18), "\\FOLDER39\\FILE.BIN");
}

TEST(PakInterfaceTest, LaterArchiveOverridesEarlierOne)
{
    PakTempFolder dir;
    // The shared entry is spelled "a.txt" here and "A.TXT" in the second archive. The override
    // therefore works on the normalized key, and the order of the AddPakFile calls decides which
    // one wins.
    std::string first = WritePak(dir, "Game.pak", {{"a.txt", "first"}, {"only1.txt", "one"}});
    std::string second = WritePak(dir, "Game_en.pak", {{"A.TXT", "second!"}, {"only2.txt", "two"}});
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(first));
    ASSERT_TRUE(layer.AddPakFile(second));
    EXPECT_EQ(ReadAll(layer, "a.txt"), "second!");
    EXPECT_EQ(ReadAll(layer, "only1.txt"), "one");
    EXPECT_EQ(ReadAll(layer, "only2.txt"), "two");
}

TEST(PakInterfaceTest, EmptyDirectoryMountsWithNoEntries)
{
    PakTempFolder dir;
    std::string path = WritePak(dir, "Empty.pak", {});
    // Nine bytes are the smallest valid archive: 4 of magic, 4 of version and the end mark of the
    // directory.
    EXPECT_EQ(ReadFile(path).size(), 9u);
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(path));
    EXPECT_TRUE(layer.GetCollections().front().mEntries.empty());
}

TEST(PakInterfaceTest, SeekTellAndEofFollowTheArchiveRules)
{
    PakTempFolder dir;
    std::string hundred(100, 'x');
    for (int i = 0; i < 100; ++i)
        hundred[i] = char('0' + i % 10);
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(WritePak(dir, "s.pak", {{"h.bin", hundred}})));
    PakFile* f = layer.FOpen("h.bin", "rb");
    ASSERT_NE(f, nullptr);

    struct Case {
        long offset;
        int origin;
        long position;
    };
    // The cases run in order on one handle, so (-10, 1) starts from the 40 set just before and
    // gives 30. An offset from the end is subtracted, unlike in C's fseek: 5 gives 100 - 5 = 95,
    // while -5 gives 105. The result is then held between 0 and the size, so 105 becomes 100.
    const Case cases[] = {{0, 2, 100}, {5, 2, 95}, {-5, 2, 100}, {-5, 0, 0}, {500, 0, 100}, {40, 0, 40}, {-10, 1, 30},
                          {1000, 1, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(layer.FSeek(f, c.offset, c.origin), 0);
        EXPECT_EQ(layer.FTell(f), c.position) << c.offset << "/" << c.origin;
    }
    layer.FSeek(f, 0, 2);
    // The end is reported as soon as the position reaches it; unlike with C's feof, no failed read
    // has to come first.
    EXPECT_TRUE(layer.FEof(f));
    char buffer[16];
    EXPECT_EQ(layer.FRead(buffer, 1, 16, f), 0u);

    // Whole elements only; the position still advances by every byte read.
    layer.FSeek(f, 95, 0);
    // Five bytes remain at position 95. They make one whole element of 4 bytes, and the fifth byte
    // is read without being counted, which is why the position ends at 100.
    EXPECT_EQ(layer.FRead(buffer, 4, 4, f), 1u);
    EXPECT_EQ(layer.FTell(f), 100);
    layer.FSeek(f, 10, 0);
    EXPECT_EQ(layer.FRead(buffer, 3, 2, f), 2u);
    EXPECT_EQ(std::string(buffer, 6), "012345");
    layer.FClose(f);
}

TEST(PakInterfaceTest, CharacterReadsSkipCarriageReturns)
{
    PakTempFolder dir;
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(WritePak(dir, "c.pak", {{"crlf.txt", "a\r\n"}, {"lines.txt", "one\r\ntwo\nthree"},
                                                         {"cr.txt", "\r\r"}})));
    PakFile* f = layer.FOpen("crlf.txt", "rb");
    EXPECT_EQ(layer.FGetC(f), 97);
    // The carriage return at position 1 is passed over within this one call, so the caller sees 10
    // directly after 97.
    EXPECT_EQ(layer.FGetC(f), 10);
    EXPECT_EQ(layer.FGetC(f), -1);
    // Nothing is stored by UnGetC: the byte read again is the archive's.
    EXPECT_EQ(layer.UnGetC('Z', f), 'Z');
    EXPECT_EQ(layer.FGetC(f), 10);
    layer.FClose(f);

    f = layer.FOpen("cr.txt", "rb");
    // Skipping carriage returns runs into the end of the entry here, and that must give -1 like
    // any other end.
    EXPECT_EQ(layer.FGetC(f), -1);
    layer.FClose(f);

    f = layer.FOpen("lines.txt", "rb");
    char line[8];
    ASSERT_NE(layer.FGetS(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "one\n");
    // A size of 4 leaves room for three characters and the closing zero. The line feed does not
    // fit and stays in the entry, so the next call returns it as a line of its own.
    ASSERT_NE(layer.FGetS(line, 4, f), nullptr);
    EXPECT_STREQ(line, "two");
    ASSERT_NE(layer.FGetS(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "\n");
    ASSERT_NE(layer.FGetS(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "three");
    // A null result means that the end was reached before any character was stored. The last line
    // without a line feed was still returned by the call before.
    EXPECT_EQ(layer.FGetS(line, sizeof line, f), nullptr);
    layer.FClose(f);
}

TEST(PakInterfaceTest, WritingModesAndSearchFoldersGoToDisk)
{
    PakTempFolder dir;
    // The prefix puts the entry under the folder's own path, so one name reaches both.
    std::string prefix = PakInterface::NormalizePath(dir.Path().string()) + "\\";
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(WritePak(dir, "w.pak", {{"out.txt", "archived"}}), prefix));
    std::string name = dir / "out.txt";
    EXPECT_EQ(ReadAll(layer, name), "archived");

    PakFile* w = layer.FOpen(name, "wb");
    ASSERT_NE(w, nullptr);
    // A null mRecord marks a handle on a disk file; a handle on an archive entry points to its
    // record.
    EXPECT_EQ(w->mRecord, nullptr);
    layer.FClose(w);
    EXPECT_TRUE(fs::exists(name));
    // The name now exists in both places, and the file on disk is empty. Getting the archived text
    // shows that reading prefers the archive even after a write to the same name.
    EXPECT_EQ(ReadAll(layer, name), "archived");

    // Loose files: the current folder first, then each search folder in order.
    WriteFile(dir / "one/QmPakTestData/Loose.TXT", Bytes("from one"));
    WriteFile(dir / "two/qmpaktestdata/loose.txt", Bytes("from two"));
    WriteFile(dir / "two/qmpaktestdata/second.txt", Bytes("second"));
    EXPECT_FALSE(layer.AddSearchFolder(""));
    EXPECT_TRUE(layer.AddSearchFolder(dir / "one/"));
    EXPECT_TRUE(layer.AddSearchFolder(dir / "two/"));
    // On a disk that tells case apart, the exact spelling exists only under "two". The file under
    // "one" still wins, so an earlier folder matched without regard to case comes before an exact
    // match in a later one.
    EXPECT_EQ(ReadAll(layer, "qmpaktestdata/loose.txt"), "from one");
    EXPECT_EQ(ReadAll(layer, "QmPakTestData\\second.txt"), "second");
    EXPECT_TRUE(layer.FileExists("qmpaktestdata/second.txt"));
    EXPECT_FALSE(layer.FileExists("qmpaktestdata/third.txt"));
}

TEST(PakInterfaceTest, BrokenArchivesAreRefusedWithoutEntries)
{
    PakWriter writer;
    ASSERT_TRUE(writer.AddFile("a.txt", std::string("hello")));
    ASSERT_TRUE(writer.AddFile("b.txt", std::string("world")));
    const std::vector<uint8_t> good = Plain(writer.Build());
    const size_t endFlag = good.size() - 11; // the 0x80 before the ten data bytes

    // Both helpers work on a copy of the plain bytes, so each case starts from the same intact
    // archive and carries one kind of damage.
    auto withByte = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> v = good;
        v[at] = value;
        return v;
    };
    auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + long(length)); };
    struct Case {
        const char* what;
        std::vector<uint8_t> plain;
    };
    // The positions follow from the layout with "a.txt" as the first entry: its flags are at 8,
    // the name length at 9, the name at 10 to 14 and the size from 15. A cut at 12 therefore ends
    // inside the name and one at 17 inside the size, and a length of 250 reaches past the 57 bytes
    // of the archive.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"three bytes", cut(3)},
        {"bad magic", withByte(0, 0x00)},
        {"bad version", withByte(4, 1)},
        {"header only", cut(8)},
        {"cut in a name", cut(12)},
        {"cut in a size", cut(17)},
        {"no end flag", cut(endFlag)},
        {"name runs past the end", withByte(9, 250)},
    };
    PakTempFolder dir;
    for (const Case& c : cases) {
        // The damage is made in plain bytes and scrambled afterwards, so the reader sees exactly
        // the intended values once it has undone the XOR.
        std::vector<uint8_t> scrambled = c.plain;
        for (uint8_t& b : scrambled)
            b ^= kPakXorKey;
        std::string path = dir / "broken.pak";
        WriteFile(path, scrambled);
        PakInterface layer;
        std::string error;
        EXPECT_FALSE(layer.AddPakFile(path, "", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Some cases, such as the missing end mark, hold a complete record for a.txt before the
        // damage. It must not be found either, so a refused archive adds nothing at all. FOpen
        // also looks on disk, so the test needs a current folder without an a.txt.
        EXPECT_EQ(layer.FOpen("a.txt", "rb"), nullptr) << c.what;
    }

    PakInterface layer;
    std::string error;
    EXPECT_FALSE(layer.AddPakFile(dir / "missing.pak", "", &error));
    EXPECT_NE(error.find("missing.pak"), std::string::npos);
}

TEST(PakInterfaceTest, TruncatedDataCountsOnlyTheBytesReallyRead)
{
    PakWriter writer;
    ASSERT_TRUE(writer.AddFile("a.txt", std::string("hello")));
    ASSERT_TRUE(writer.AddFile("b.txt", std::string("world")));
    std::vector<uint8_t> bytes = writer.Build();
    // The directory stays whole, so the archive still mounts. Of the 57 bytes 54 remain, and the
    // data of b.txt starts at 52, which leaves two of its five bytes.
    bytes.resize(bytes.size() - 3); // "wo" of b.txt remains
    PakTempFolder dir;
    WriteFile(dir / "t.pak", bytes);
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(dir / "t.pak"));
    EXPECT_EQ(ReadAll(layer, "a.txt"), "hello");
    PakFile* f = layer.FOpen("b.txt", "rb");
    char buffer[5] = {};
    EXPECT_EQ(layer.FRead(buffer, 1, 5, f), 2u);
    EXPECT_EQ(std::string(buffer, 2), "wo");
    // The position moves by the two bytes that were read, not by the five requested or by the size
    // in the directory.
    EXPECT_EQ(layer.FTell(f), 2);
    EXPECT_EQ(layer.FGetC(f), -1);
    // One element of 5 bytes is requested and no bytes are left, so no whole element can be
    // counted.
    EXPECT_EQ(layer.FRead(buffer, 5, 1, f), 0u);
    layer.FClose(f);

    // Every truncation of a valid archive either mounts or is refused; none crashes.
    std::vector<uint8_t> full = writer.Build();
    for (size_t length = 0; length <= full.size(); ++length) {
        WriteFile(dir / "cut.pak", std::vector<uint8_t>(full.begin(), full.begin() + long(length)));
        PakInterface cutLayer;
        if (cutLayer.AddPakFile(dir / "cut.pak")) {
            // Mounting needs the complete directory with its end mark, which is 47 of the 57 bytes
            // here; the ten data bytes may be partly or wholly missing.
            EXPECT_GE(length, full.size() - 10);
            // The texts are not compared, since they depend on the cut; the two calls show that
            // reading from a shortened archive comes to an end.
            ReadAll(cutLayer, "a.txt");
            ReadAll(cutLayer, "b.txt");
        }
    }
}

TEST(PakInterfaceTest, ConcurrentReadersOfOneArchiveDoNotInterleave)
{
    std::string a(50000, 'a');
    std::string b(50000, 'b');
    for (size_t i = 0; i < a.size(); ++i) {
        // The two entries use different letters, a to m and A to Q, so a byte that slips from one
        // reader to the other is bound to cause a mismatch.
        a[i] = char('a' + i % 13);
        b[i] = char('A' + i % 17);
    }
    PakTempFolder dir;
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(WritePak(dir, "c.pak", {{"a.bin", a}, {"b.bin", b}})));
    std::atomic<int> mismatches{0};
    // Each round opens its own handle, so the threads share the layer but no PakFile. ReadAll
    // takes 7 bytes at a time, about 7143 reads per round, which gives the threads many chances to
    // cross. Mismatches are counted atomically and checked after both threads have ended.
    auto reader = [&](const std::string& name, const std::string& expected) {
        for (int round = 0; round < 20; ++round) {
            if (ReadAll(layer, name) != expected)
                ++mismatches;
        }
    };
    std::thread t1(reader, "a.bin", a);
    std::thread t2(reader, "b.bin", b);
    t1.join();
    t2.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// Small reads are served from a block of the file kept between them, large ones straight from the file: reads of
// every size, at positions on either side of a block's edge and taking turns between two entries, give each
// entry's own bytes.
TEST(PakInterfaceTest, ReadsOfAnySizeAnywhereGiveTheEntrysBytes)
{
    std::string a(200000, '\0');
    std::string b(150000, '\0');
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = char(i * 7 + i / 251);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = char(i * 13 + i / 257);
    PakTempFolder dir;
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(WritePak(dir, "s.pak", {{"a.bin", a}, {"b.bin", b}})));
    PakFile* fa = layer.FOpen("a.bin", "rb");
    PakFile* fb = layer.FOpen("b.bin", "rb");
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    // The list covers single bytes, a read across 65536 (65530 + 12), one that ends exactly at the
    // end of the first entry (131000 + 69000) and several that ask for more than is left.
    const struct {
        long position;
        size_t bytes;
    } reads[] = {{0, 1}, {1, 7}, {65530, 12}, {65536, 65536}, {3, 65535}, {131000, 69000},
                 {199990, 100}, {60000, 4096}, {100, 200000}, {149999, 5}};
    auto check = [&](PakFile* file, const std::string& expected, long position, size_t bytes) {
        ASSERT_EQ(layer.FSeek(file, position, 0), 0);
        // The expected text starts at the position really reached. Seeking to 199990 in the entry
        // of 150000 bytes stops at 150000, where substr gives an empty string; with the requested
        // position it would throw.
        const long from = layer.FTell(file);
        std::string got(bytes, '\0');
        // The string is cut to the number of bytes delivered, so a read that stops at the end of
        // the entry compares equal to the shorter substr.
        got.resize(layer.FRead(&got[0], 1, bytes, file));
        EXPECT_EQ(got, expected.substr(size_t(from), bytes)) << position << " + " << bytes;
    };
    // One entry's reads in a row, then the two entries' reads taking turns.
    for (const auto& r : reads)
        check(fa, a, r.position, r.bytes);
    // A whole entry in reads of an odd size: some fall across a block's edge, and each still reads whole.
    ASSERT_EQ(layer.FSeek(fb, 0, 0), 0);
    std::string whole;
    char piece[13];
    size_t n;
    while ((n = layer.FRead(piece, 1, sizeof piece, fb)) == sizeof piece)
        whole.append(piece, n);
    // The loop ends at the first short read without storing it, so the rest is added here: 150000
    // is 11538 pieces of 13 and 6 bytes more. Had the size been a multiple of 13, n would be 0 and
    // nothing would be added.
    whole.append(piece, n);
    EXPECT_EQ(whole, b);
    // Reads of the two entries alternate, so a block kept from one of them must not be handed out
    // for the other.
    for (const auto& r : reads) {
        check(fb, b, r.position, r.bytes);
        check(fa, a, r.position, r.bytes);
    }
    layer.FClose(fa);
    layer.FClose(fb);
}

TEST(PakFreeFunctions, UseTheProcessWideLayerOrTheDiskWithoutOne)
{
    PakTempFolder dir;
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(WritePak(dir, "f.pak", {{"doc\\note.txt", "archived note"}})));
    WriteFile(dir / "disk.txt", Bytes("disk text"));

    // The layer is a local object, so the process-wide pointer has to be put back before it goes
    // out of scope. The earlier pointer is kept for that.
    PakInterface* previous = SetPakInterface(&layer);
    PakFile* f = PakFileOpenW(L"DOC/NOTE.TXT", L"rb");
    ASSERT_NE(f, nullptr);
    PakFileSeek(f, 0, 2);
    EXPECT_EQ(PakFileTell(f), 13);
    PakFileSeek(f, 9, 0);
    char buffer[8] = {};
    // The text has 13 characters, so from position 9 just the 4 of "note" are left, although 8 are
    // requested.
    EXPECT_EQ(PakFileRead(buffer, 1, 8, f), 4u);
    EXPECT_TRUE(PakFileEof(f));
    EXPECT_EQ(PakFileClose(f), 0);

    ipakstream buf;
    ASSERT_TRUE(buf.Open(L"doc/note.txt"));
    std::istream in(&buf);
    std::string word;
    in >> word;
    EXPECT_EQ(word, "archived");
    EXPECT_FALSE(buf.Open(L"doc/none.txt"));

    SetPakInterface(nullptr);
    // Without a layer the functions look only on disk, where no such file exists, so the name that
    // opened before now gives null.
    EXPECT_EQ(PakFileOpen("doc/note.txt", "rb"), nullptr);
    f = PakFileOpen(dir / "disk.txt", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->mRecord, nullptr);
    EXPECT_EQ(PakFileRead(buffer, 1, 4, f), 4u);
    EXPECT_EQ(std::string(buffer, 4), "disk");
    // Four bytes have already been read through this handle, yet the stream delivers the whole
    // text, so building the buffer on an open handle starts again at the beginning.
    ipakstream direct(f);
    std::istream rest(&direct);
    // The extra parentheses around the first argument are needed: without them the compiler would
    // take this line for the declaration of a function.
    std::string tail((std::istreambuf_iterator<char>(rest)), std::istreambuf_iterator<char>());
    EXPECT_EQ(tail, "disk text");
    // A handle passed to the stream buffer is still the test's own to close.
    EXPECT_EQ(PakFileClose(f), 0);
    SetPakInterface(previous);
}

// A disk path of wide characters reaches the disk as UTF-8, with the layer and without it.
TEST(PakFreeFunctions, WideDiskPathsOutsideLatin1ReachTheDisk)
{
    PakTempFolder dir;
    // The literal is split because "d" is a hexadecimal digit: written in one piece, it would be
    // read as part of the escape before it.
    const std::string folder = dir / "\xC5\x81\xC3\xB3" "d\xC5\xBA"; // Łódź
    WriteFile(folder + "/\xC5\xBC\xC3\xB3\xC5\x82w.txt", Bytes("turtle"));      // żółw.txt
    const std::wstring wide = UTF8ToWString(folder) + L"/\u017C\u00F3\u0142w.txt";
    PakInterface layer;
    PakInterface* previous = SetPakInterface(&layer);
    // Both routes must turn the wide path into the same UTF-8 name, so the same file is opened
    // once through the layer and once through the plain disk functions.
    for (bool withLayer : {true, false}) {
        SetPakInterface(withLayer ? &layer : nullptr);
        PakFile* f = PakFileOpenW(wide, L"rb");
        ASSERT_NE(f, nullptr) << "layer " << withLayer;
        char buffer[6] = {};
        EXPECT_EQ(PakFileRead(buffer, 1, 6, f), 6u);
        EXPECT_EQ(PakFileClose(f), 0);
        ipakstream stream;
        EXPECT_TRUE(stream.Open(wide)) << "layer " << withLayer;
    }
    SetPakInterface(previous);
}

TEST(PakWriterTest, RefusesNamesTheGameCouldNotFind)
{
    PakWriter writer;
    std::string error;
    EXPECT_TRUE(writer.AddFile("dir/Name.txt", std::string("x"), &error)) << error;
    EXPECT_EQ(writer.GetEntries().back().mName, "dir\\Name.txt");
    // The second name differs from the stored "dir\Name.txt" only in case and would give the same
    // key, so it is a duplicate. The names with dots, a double separator or a separator at the end
    // do not survive normalizing as written. A length of 256 does not fit in the single length
    // byte.
    const std::string bad[] = {"", "DIR\\NAME.TXT", "a/./b", "a/../b", "a//b", "dir/", std::string(256, 'n')};
    for (const std::string& name : bad) {
        error.clear();
        EXPECT_FALSE(writer.AddFile(name, std::string("y"), &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // 255 is the largest value of the length byte, so this is the longest name that can be stored.
    EXPECT_TRUE(writer.AddFile(std::string(255, 'n'), std::string("y")));
    // Only the two accepted names are counted, so a refused one leaves nothing behind in the
    // writer.
    EXPECT_EQ(writer.GetEntries().size(), 2u);
}
