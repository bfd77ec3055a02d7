// The location saves kept in tests/data/saves/walks, each continued by Play as a returning player continues it:
// the location reads its save, and what a continue does on its way in (steps under way restarted) is done; the
// location writes at once, and the bytes must be those the build that kept them wrote in tests/data/saves/kept.
// That written file is continued once more and must give that build's second bytes too, so the state read back
// is compared as well as the state written. A field written in another order, read into the wrong member, or
// given another start value changes the bytes.
#include "locations/LeaveSweep.h"

#include "base/Utils.h"
#include "game/core/LocationSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

// The kept folders of the chapter locations (the memo board is a minigame, not a location).
std::vector<std::string> KeptLocationFolders()
{
    std::vector<std::string> names = KeptWalkNames();
    // A location's walks only ("A.8"), not the memory board's.
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& name) { return name.find('.') != 1; }),
                names.end());
    return names;
}

class KeptSaveBytesTest : public LeaveSweep, public ::testing::WithParamInterface<std::string> {
protected:
    static constexpr const char* kSaveFile = "Profile_01.locsave";

    static fs::path Walk(const std::string& name)
    {
        return fs::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "walks" / name / "player";
    }
    static fs::path Bytes(const std::string& name, int pass)
    {
        return fs::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "kept" /
               (name + "." + std::to_string(pass) + ".locsave");
    }

    // The first and the second continue's bytes, from the walk's kept player folder.
    void ContinueTwice(std::string& first, std::string& second)
    {
        const Files kept = ReadFolder(Walk(GetParam()));
        ASSERT_EQ(kept.count(kSaveFile), 1u) << GetParam();
        std::string why;
        ASSERT_TRUE(ContinueAndWrite(kept, first, why)) << why;
        Files again = kept;
        again[kSaveFile] = first;
        ASSERT_TRUE(ContinueAndWrite(again, second, why)) << why;
        EXPECT_EQ(AllOutput().find("Location save not"), std::string::npos) << AllOutput();
    }

    // The game booted on the files, Play clicked, and frames run one by one until the frame in which the location
    // on top was built: that frame also read its save. The location writes at once; the file's bytes after that.
    bool ContinueAndWrite(const Files& files, std::string& written, std::string& why)
    {
        Reboot(files);
        if (HasFatalFailure()) {
            why = "the game did not boot";
            return false;
        }
        const std::shared_ptr<TMenuScreen> menu = SettledMenu();
        if (!menu || !ClickButton(menu->GetPlayButton())) {
            why = "no Play to click";
            return false;
        }
        // The location may still lie under the loading screen when it is built.
        const auto shownLocation = [this]() -> std::shared_ptr<TLocationBase> {
            for (const std::shared_ptr<Widget>& screen : App().GetScreens())
                if (const auto location = std::dynamic_pointer_cast<TLocationBase>(screen))
                    return location;
            return nullptr;
        };
        std::shared_ptr<TLocationBase> unbuilt;
        std::shared_ptr<TLocationBase> location;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (!location && std::chrono::steady_clock::now() < limit) {
            // The loader keeps real time: however many frames it takes, the build's frame draws the same numbers.
            std::srand(1);
            SeedRand(1);
            Step();
            const std::shared_ptr<TLocationBase> shown = shownLocation();
            const bool built =
                shown && shown->GetCurrentSubGame() != nullptr && !shown->GetCurrentSubGame()->mObjects.empty();
            if (shown && !built)
                unbuilt = shown;
            // Never seen unbuilt: on a busy machine it can come up and be built in one frame, this one.
            else if (built && (shown == unbuilt || !unbuilt))
                location = shown;
        }
        if (!location) {
            why = "no location was built; on top: " + TopScreenName();
            return false;
        }
        if (location->IsLoadRequested()) {
            why = "the save was not read in the frame of the build";
            return false;
        }
        location->SaveLocationState();
        if (!ReadDiskFile(UTF8ToWString((PlayerFolder() / kSaveFile).string()), written)) {
            why = "no save written";
            return false;
        }
        return true;
    }
};

TEST_P(KeptSaveBytesTest, AContinuedLocationWritesTheKeptBytes)
{
    std::string first;
    std::string second;
    ASSERT_NO_FATAL_FAILURE(ContinueTwice(first, second));
    std::string expected;
    ASSERT_TRUE(ReadDiskFile(UTF8ToWString(Bytes(GetParam(), 1).string()), expected)) << Bytes(GetParam(), 1);
    EXPECT_TRUE(first == expected) << GetParam() << ": " << first.size() << " bytes written, " << expected.size()
                                   << " kept";
    ASSERT_TRUE(ReadDiskFile(UTF8ToWString(Bytes(GetParam(), 2).string()), expected)) << Bytes(GetParam(), 2);
    EXPECT_TRUE(second == expected) << GetParam() << ", continued again: " << second.size() << " bytes written, "
                                    << expected.size() << " kept";
}

// Run by hand on the build whose bytes are to be kept.
TEST_P(KeptSaveBytesTest, DISABLED_KeepsTheBytes)
{
    std::string first;
    std::string second;
    ASSERT_NO_FATAL_FAILURE(ContinueTwice(first, second));
    fs::create_directories(Bytes(GetParam(), 1).parent_path());
    std::ofstream(Bytes(GetParam(), 1), std::ios::binary) << first;
    std::ofstream(Bytes(GetParam(), 2), std::ios::binary) << second;
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptSaveBytesTest, ::testing::ValuesIn(KeptLocationFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
} // namespace Mivo
