// qm-pak: packs a folder, lists and prints entries, and refuses bad input with a message;
// its archives read back byte for byte through the game's file layer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/PakInterface.h"

namespace fs = std::filesystem;
using namespace Mivo;

namespace {

// Gives each test a scratch folder of its own and runs the real qm-pak program in it through the
// shell.
class QmPakTest : public ::testing::Test {
protected:
    QmPakTest()
    {
        // The object's address alone could repeat when a later fixture reuses the memory. The
        // counter keeps the names apart within one process.
        static std::atomic<int> counter{0};
        mDir = fs::temp_directory_path() /
               ("qm_pak_tool_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                std::to_string(counter++));
        fs::create_directories(mDir);
    }
    ~QmPakTest() override
    {
        // The error code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    std::string P(const std::string& name) const { return (mDir / name).string(); }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before qm-pak is started.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Reads the whole file unchanged. A file that cannot be opened gives an empty string.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static std::string Quote(const std::string& s)
    {
        // Inside single quotes the shell takes everything literally except the quote itself, which
        // has to close, escape and reopen: it's becomes 'it'\''s'. This also keeps the backslashes
        // in entry names intact.
        std::string out = "'";
        for (char c : s)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

    // Runs qm-pak; answers its exit code, leaves standard output and error in mOut and mErr.
    int Run(const std::vector<std::string>& args)
    {
        std::string command = Quote(std::string(QM_BIN_DIR) + "/qm-pak");
        for (const std::string& a : args)
            command += " " + Quote(a);
        // The shell empties both files on each run, so mOut and mErr hold the latest run only.
        // They lie beside the src folder and so never get packed.
        command += " >" + Quote(P("out.bin")) + " 2>" + Quote(P("err.txt"));
        int status = std::system(command.c_str());
        mOut = ReadFile(P("out.bin"));
        mErr = ReadFile(P("err.txt"));
        // A shell that did not end normally gives -1, which no expected exit code of 0 can match.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path mDir;
    std::string mOut;
    std::string mErr;
};

std::string AllBytes()
{
    // Builds 40 * 256 = 10240 bytes. Each round holds every byte value once in another order:
    // round 0 starts 0, 1, 2, 3 and round 1 starts 1, 0, 3, 2. Zero bytes and line ends are
    // therefore covered.
    std::string s;
    for (int round = 0; round < 40; ++round)
        for (int i = 0; i < 256; ++i)
            s += char(i ^ round);
    return s;
}

} // namespace

TEST_F(QmPakTest, CreateListAndCatRoundTrip)
{
    const std::string binary = AllBytes();
    WriteFile(P("src/Images/Foo.png"), "png bytes");
    WriteFile(P("src/sounds/deep/Tone.wav"), binary);
    // An empty file must still become an entry, listed with size 0.
    WriteFile(P("src/readme.txt"), "");
    ASSERT_EQ(Run({"create", P("Game.pak"), P("src")}), 0) << mErr;

    ASSERT_EQ(Run({"list", P("Game.pak")}), 0) << mErr;
    EXPECT_EQ(mOut, "Images\\Foo.png\t9\nreadme.txt\t0\nsounds\\deep\\Tone.wav\t" + std::to_string(binary.size()) +
                        "\n");

    // Lookup ignores case, takes either slash and resolves dots. In the third name "x/.." and
    // "DEEP/.." cancel out, which leaves sounds/deep/tone.wav.
    const std::pair<const char*, std::string> names[] = {
        {"Images\\Foo.png", "png bytes"},
        {"images/foo.PNG", "png bytes"},
        {"./sounds/x/../DEEP/../deep/tone.wav", binary},
        {".\\Sounds\\Deep\\Tone.wav", binary},
        {"README.TXT", ""},
    };
    for (const auto& [name, expected] : names) {
        ASSERT_EQ(Run({"cat", P("Game.pak"), name}), 0) << name << ": " << mErr;
        EXPECT_EQ(mOut, expected) << name;
    }

    // The same bytes through the game's file layer.
    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(P("Game.pak")));
    for (const auto& [name, expected] : names) {
        PakFile* f = layer.FOpen(name, "rb");
        ASSERT_NE(f, nullptr) << name;
        // Ten bytes more than expected, so that an entry read too long shows up as a longer
        // string.
        std::string got(expected.size() + 10, '\0');
        got.resize(layer.FRead(got.data(), 1, got.size(), f));
        layer.FClose(f);
        EXPECT_EQ(got, expected) << name;
    }
}

TEST_F(QmPakTest, LaterArchiveOverridesThroughTheFileLayer)
{
    WriteFile(P("base/texts/a.txt"), "base version");
    WriteFile(P("base/texts/b.txt"), "only in base");
    WriteFile(P("lang/Texts/A.TXT"), "language version");
    ASSERT_EQ(Run({"create", P("Game.pak"), P("base")}), 0) << mErr;
    ASSERT_EQ(Run({"create", P("Game_en.pak"), P("lang")}), 0) << mErr;

    PakInterface layer;
    ASSERT_TRUE(layer.AddPakFile(P("Game.pak")));
    // The order matters: the archive added last wins for a name that both contain, even though the
    // case differs here.
    ASSERT_TRUE(layer.AddPakFile(P("Game_en.pak")));
    auto read = [&](const std::string& name) {
        PakFile* f = layer.FOpen(name, "rb");
        // A marker text makes a missing entry fail the comparison readably.
        if (f == nullptr)
            return std::string("<missing>");
        char buffer[64];
        std::string s(buffer, layer.FRead(buffer, 1, sizeof buffer, f));
        layer.FClose(f);
        return s;
    };
    EXPECT_EQ(read("texts/a.txt"), "language version");
    // The second archive has no such entry, so the lookup falls back to the first.
    EXPECT_EQ(read("TEXTS\\B.TXT"), "only in base");
}

TEST_F(QmPakTest, BadInputExitsNonZeroWithAMessage)
{
    WriteFile(P("src/a.txt"), "a");
    ASSERT_EQ(Run({"create", P("Game.pak"), P("src")}), 0) << mErr;
    std::string good = ReadFile(P("Game.pak"));
    // Twelve bytes are the header, the flags, the name length and two letters of the name, so the
    // cut falls inside the name.
    WriteFile(P("truncated.pak"), good.substr(0, 12));
    WriteFile(P("notpak.pak"), "plain text, not an archive");
    // The directory: header (8), then for "a.txt" flags, name length, name (5), size (4), time (8); then
    // the end flag at 27 and the data byte.
    const auto scrambled = [](uint32_t plain) { return char(plain ^ kPakXorKey); };
    // 8 + 1 + 1 + 5 + 4 + 8 = 27 bytes, then the end flag and one data byte. The offsets used
    // below hold only for this layout.
    ASSERT_EQ(good.size(), 29u);
    WriteFile(P("noendflag.pak"), good.substr(0, 27));
    std::string cleared = good;
    // With the end flag cleared, the reader expects another entry where only the data byte is
    // left.
    cleared[27] = scrambled(0);
    WriteFile(P("clearedflag.pak"), cleared);
    // Keeps the complete directory and drops only the data byte, so the entry ends one byte past
    // the file.
    WriteFile(P("datacut.pak"), good.substr(0, 28));
    std::string huge = good;
    // The size field starts at 8 + 1 + 1 + 5 = 15. Read low byte first, the new value is
    // 0x7FFFFFFF, far more than the file holds.
    huge.replace(15, 4, {scrambled(0xFF), scrambled(0xFF), scrambled(0xFF), scrambled(0x7F)});
    WriteFile(P("hugeentry.pak"), huge);

    struct Case {
        std::vector<std::string> args;
        const char* inMessage;
    };
    // Each case pairs the arguments with a part of the message expected on standard error. Asking
    // cat for the path of Game.pak itself shows that a file existing on disk does not stand in for
    // an entry.
    const std::vector<Case> cases = {
        {{"list", P("missing.pak")}, "missing.pak"},
        {{"cat", P("missing.pak"), "a.txt"}, "missing.pak"},
        {{"list", P("truncated.pak")}, "broken"},
        {{"list", P("noendflag.pak")}, "broken: its directory runs past the end"},
        {{"list", P("clearedflag.pak")}, "broken: its directory runs past the end"},
        {{"list", P("datacut.pak")}, "truncated: entry 'a.txt' ends at byte 29 of a 28-byte file"},
        {{"list", P("hugeentry.pak")}, "truncated: entry 'a.txt'"},
        {{"cat", P("datacut.pak"), "a.txt"}, "truncated"},
        {{"list", P("notpak.pak")}, "not a pak archive"},
        {{"cat", P("Game.pak"), "b.txt"}, "no entry 'b.txt'"},
        {{"cat", P("Game.pak"), P("Game.pak")}, "no entry"},
        {{"create", P("out.pak"), P("no_such_folder")}, "not a folder"},
        {{"create", P("no_such_folder/out.pak"), P("src")}, "cannot write"},
        {{"frobnicate"}, "usage"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Run(c.args), 0) << c.args[0];
        EXPECT_NE(mErr.find(c.inMessage), std::string::npos) << c.args[0] << ": " << mErr;
        // Nothing may reach standard output on failure, so partial output cannot be mistaken for a
        // result.
        EXPECT_TRUE(mOut.empty()) << c.args[0];
    }
}
