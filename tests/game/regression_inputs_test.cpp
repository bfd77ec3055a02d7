// The inputs that once found faults in the readers, kept in tests/regression/<reader>/, replayed through the
// readers' entry points in the booted game: each one runs without a crash or a sanitizer report, and the game
// stays up.
#include "support/FuzzEntries.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

#include "app/MivoAppBase.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

struct Reader {
    const char* mFolder;
    int (*mEntry)(const uint8_t*, size_t);
};

class RegressionInputsDamagedTest : public GameFixture, public cFuzzGame, public ::testing::WithParamInterface<Reader> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UseProfile(1));
        SetFuzzGame(this);
    }
    void TearDown() override
    {
        SetFuzzGame(nullptr);
        GameFixture::TearDown();
    }

    MivoAppBase& FuzzApp() override { return App(); }
    void FuzzShow(const std::shared_ptr<Widget>& screen) override
    {
        Show(screen);
        EXPECT_TRUE(WaitForLoading());
    }
    void FuzzRunFor(float seconds) override { RunFor(seconds); }
    void FuzzClick(float x, float y) override { Click(x, y); }
    std::string FuzzFolder() override { return mFolder.Path(); }

    test::TempFolder mFolder;
};

TEST_P(RegressionInputsDamagedTest, EveryKeptInputRunsThroughItsReader)
{
    const std::filesystem::path folder = std::filesystem::path(QM_SOURCE_DIR) / "tests/regression" / GetParam().mFolder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << folder;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().mEntry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        // The game is still there to take the next one.
        EXPECT_NE(App().GetTopScreen(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, RegressionInputsDamagedTest,
                         ::testing::Values(Reader{"location_save", FuzzLocationSave},
                                           Reader{"minigame_scene", FuzzMinigameScene},
                                           Reader{"minigame_progress", FuzzMinigameProgress}),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.mFolder); });

} // namespace
} // namespace Mivo
