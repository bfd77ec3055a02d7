// The inputs that once found faults in the readers, kept in tests/regression/<reader>/, replayed through the
// readers' fuzz entries in the booted game: each one runs without a crash or a sanitizer report, and the game
// stays up. Every kept folder and every fuzz target has its entry, so what the replay runs is what the target ran.
#include "fuzz/FuzzEntries.h"
#include "support/FixtureFuzzGame.h"
#include "support/TempFolder.h"

#include "app/MivoAppBase.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

const fs::path kSource(QM_SOURCE_DIR);

const sFuzzEntry* FindEntry(const std::string& reader)
{
    for (const sFuzzEntry& entry : FuzzEntryTable())
        if (reader == entry.mReader)
            return &entry;
    return nullptr;
}

// The entries with inputs kept for them.
std::vector<sFuzzEntry> KeptReaders()
{
    std::vector<sFuzzEntry> kept;
    for (const sFuzzEntry& entry : FuzzEntryTable())
        if (fs::is_directory(kSource / "tests/regression" / entry.mReader))
            kept.push_back(entry);
    return kept;
}

TEST(RegressionInputs, EveryKeptFolderAndFuzzTargetHasItsEntry)
{
    int folders = 0;
    for (const auto& folder : fs::directory_iterator(kSource / "tests/regression")) {
        ++folders;
        EXPECT_NE(FindEntry(folder.path().filename().string()), nullptr)
            << folder.path() << " holds inputs no entry replays";
    }
    EXPECT_GT(folders, 0);
    int targets = 0;
    const std::string suffix = "_fuzz";
    for (const auto& file : fs::directory_iterator(kSource / "fuzz")) {
        const std::string stem = file.path().stem().string();
        if (file.path().extension() != ".cpp" || stem.size() <= suffix.size() ||
            stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ++targets;
        EXPECT_NE(FindEntry(stem.substr(0, stem.size() - suffix.size())), nullptr)
            << file.path() << " fuzzes a reader the replay does not know";
    }
    EXPECT_EQ(targets, static_cast<int>(FuzzEntryTable().size())) << "a fuzz target for every entry";
}

class RegressionInputsDamagedTest : public FixtureFuzzGame, public ::testing::WithParamInterface<sFuzzEntry> {};

TEST_P(RegressionInputsDamagedTest, EveryKeptInputRunsThroughItsReader)
{
    const fs::path folder = kSource / "tests/regression" / GetParam().mReader;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().mEntry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        // The game is still there to take the next one.
        EXPECT_NE(App().GetTopScreen(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, RegressionInputsDamagedTest, ::testing::ValuesIn(KeptReaders()),
                         [](const ::testing::TestParamInfo<sFuzzEntry>& info) { return std::string(info.param.mReader); });

} // namespace
} // namespace Mivo
