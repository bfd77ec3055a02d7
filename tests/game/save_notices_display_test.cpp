// What a player is told about saves, in the game's OpenGL frame under X: a save folder that turned read-only or
// full shows a notice in the hint box when the player leaves the camp for the main menu, and before the game
// closes on a quit, while the old files stay as they were; a damaged location save is kept beside the new one
// and the camp starts over with a notice.
#include "locations/ChapterLocationFixture.h"

#include "base/OSFunctions.h"
#include "game/core/Hint.h"
#include "game/core/LocationSave.h"
#include "game/profile/ProfileManager.h"
#include "platform/Utf8Text.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Mivo {
namespace {

constexpr const char* kNotWritten = "SAVE_NOT_WRITTEN";
constexpr const char* kDamagedKept = "SAVE_DAMAGED_KEPT";

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(Platform::WideToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveNoticesFixture : public ChapterLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }

    std::shared_ptr<TLocationBase> StartCamp() { return Start<TLocationBase>("TLocationA"); }

    static bool ShowsNotice(GamesBase& scene, const std::string& textId)
    {
        const std::shared_ptr<Hint> box = scene.GetHintHint();
        return box && box->IsShowing() && box->GetText() == textId;
    }

    // The frame across the middle of the hint box.
    std::vector<std::optional<uint32_t>> HintRow(GamesBase& scene)
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        scene.GetHintRect(x, y, width, height);
        std::vector<std::optional<uint32_t>> row;
        for (int i = 1; i < 16; ++i)
            row.push_back(FramePixel(static_cast<int>(x + width * static_cast<float>(i) / 16.0f),
                                     static_cast<int>(y + height / 2.0f)));
        return row;
    }

    // The notice comes up on that scene and is drawn: the hint box's row differs from the frame once it has gone.
    void ExpectNoticeOnScreen(GamesBase& scene, const std::string& textId)
    {
        ASSERT_TRUE(WaitUntil([&] { return ShowsNotice(scene, textId); })) << textId << " never shown";
        RunFor(1.0f);
        ASSERT_TRUE(ShowsNotice(scene, textId));
        const std::vector<std::optional<uint32_t>> shown = HintRow(scene);
        ASSERT_TRUE(shown.front().has_value()) << "no frame to read";
        // Its time runs out.
        ASSERT_TRUE(WaitUntil([&] { return !scene.GetHintHint()->IsActive(); })) << "the notice stays for ever";
        RunFor(1.0f);
        const std::vector<std::optional<uint32_t>> gone = HintRow(scene);
        int changed = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            changed += shown[i] != gone[i] ? 1 : 0;
        EXPECT_GE(changed, 5) << textId << " is not drawn";
        // Once per failure.
        RunFor(2.0f);
        EXPECT_FALSE(scene.GetHintHint()->IsActive()) << "the notice came again";
    }

    // The in-game menu's exit and its Yes: the main menu.
    std::shared_ptr<TMenuScreen> LeaveToMenu(TLocationBase& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        EXPECT_NE(hud, nullptr);
        if (!hud)
            return nullptr;
        PressKey(kEscape);
        Step();
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        EXPECT_TRUE(ClickButton(hud->GetYesButton()));
        return WaitForTop<TMenuScreen>();
    }

    std::wstring SavePath() const { return GetLocationSavePath(*Profile()); }
    std::wstring ProfilePath() const { return GetProfileFilePath(Profile()->GetId() + ".xml"); }
};

// ---------------------------------------------------------------- a folder that takes no save

enum class eFolder { ReadOnly, Full };

class SaveNotWrittenDisplay : public SaveNoticesFixture, public ::testing::WithParamInterface<eFolder> {
protected:
    // The per-user folder is a small file system of its own, so that it can turn read-only, or fill up, as a
    // real one does; mounting needs root (as CI runs).
    void BeforeBoot() override
    {
        mFolder = Platform::WideToUtf8(QueryAppDataFolder());
        std::error_code ignored;
        std::filesystem::create_directories(mFolder, ignored);
        mMounted = mount("tmpfs", mFolder.c_str(), "tmpfs", 0, "size=8m,mode=0700") == 0;
        SaveNoticesFixture::BeforeBoot();
    }
    void TearDown() override
    {
        SaveNoticesFixture::TearDown();
        if (mMounted)
            umount2(mFolder.c_str(), MNT_DETACH);
    }

    // The folder stops taking writes: remounted read-only, or filled to its last byte.
    bool Spoil()
    {
        if (GetParam() == eFolder::ReadOnly)
            return mount(nullptr, mFolder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=8m,mode=0700") == 0;
        FILE* filler = std::fopen((mFolder + "/filler").c_str(), "wb");
        if (filler == nullptr)
            return false;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        const bool full = errno == ENOSPC;
        std::fclose(filler);
        // What the last block left.
        filler = std::fopen((mFolder + "/filler2").c_str(), "wb");
        if (filler != nullptr) {
            std::setvbuf(filler, nullptr, _IONBF, 0);
            while (std::fwrite("x", 1, 1, filler) == 1) {
            }
            std::fclose(filler);
        }
        return full;
    }

    std::string mFolder;
    bool mMounted = false;
};

TEST_P(SaveNotWrittenDisplay, TheNoticeShowsOnLeavingAndBeforeQuitting)
{
    if (!mMounted)
        GTEST_SKIP() << "a small file system of the test's own needs root";
    // The camp played, left and continued: its save and the profile lie in the folder.
    std::shared_ptr<TLocationBase> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    std::shared_ptr<TMenuScreen> menu = LeaveToMenu(*camp);
    ASSERT_NE(menu, nullptr);
    camp.reset();
    RunFor(0.5f);
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    camp = WaitForTop<TLocationBase>(20.0f);
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(WaitBuilt(*camp));
    const std::string save = ReadBytes(SavePath());
    const std::string profile = ReadBytes(ProfilePath());
    std::string body;
    ASSERT_EQ(CheckLocationSaveFile(save, body), eLocationSaveCheck::Accepted);
    ASSERT_FALSE(profile.empty());
    EXPECT_FALSE(camp->GetHintHint()->IsActive() && camp->GetHintHint()->GetText() == kNotWritten)
        << "a save that was written is not told";
    ASSERT_TRUE(Spoil());

    // Leaving: the main menu tells.
    menu = LeaveToMenu(*camp);
    ASSERT_NE(menu, nullptr);
    camp.reset();
    ExpectNoticeOnScreen(*menu, kNotWritten);
    EXPECT_EQ(ReadBytes(SavePath()), save);
    EXPECT_EQ(ReadBytes(ProfilePath()), profile);

    // Play: the camp continues from the old save.
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    camp = WaitForTop<TLocationBase>(20.0f);
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(WaitBuilt(*camp));
    ASSERT_TRUE(WaitUntil([&] { return !camp->GetHintHint()->IsActive(); }));

    // Quitting: the notice shows and the game ends after it, not before.
    CloseWindow();
    Step();
    ASSERT_TRUE(ClickButton(camp->GetMenu()->GetYesButton()));
    Step();
    EXPECT_FALSE(App().HasQuit()) << "the game closed before the player was told";
    EXPECT_TRUE(ShowsNotice(*camp, kNotWritten));
    RunFor(1.0f);
    EXPECT_TRUE(ShowsNotice(*camp, kNotWritten));
    EXPECT_FALSE(App().HasQuit());
    // Its time runs out, and the game ends.
    EXPECT_TRUE(WaitUntil([&] { return App().HasQuit(); })) << "the game does not end after the notice";
    EXPECT_EQ(ReadBytes(SavePath()), save);
    EXPECT_EQ(ReadBytes(ProfilePath()), profile);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveNotWrittenDisplay, ::testing::Values(eFolder::ReadOnly, eFolder::Full),
                         [](const ::testing::TestParamInfo<eFolder>& info) {
                             return info.param == eFolder::ReadOnly ? std::string("ReadOnly") : std::string("Full");
                         });

// ---------------------------------------------------------------- a damaged location save

using DamagedSaveDisplay = SaveNoticesFixture;

TEST_F(DamagedSaveDisplay, TheDamagedSaveIsKeptAndTheCampStartsOverWithANotice)
{
    std::shared_ptr<TLocationBase> camp = StartCamp();
    ASSERT_NE(camp, nullptr);
    std::shared_ptr<TMenuScreen> menu = LeaveToMenu(*camp);
    ASSERT_NE(menu, nullptr);
    camp.reset();
    RunFor(0.5f);

    // One byte of the body changes on the disk.
    std::string damaged = ReadBytes(SavePath());
    ASSERT_GT(damaged.size(), kLocationSaveHeaderSize + 100);
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    {
        std::ofstream out(Platform::WideToUtf8(SavePath()), std::ios::binary | std::ios::trunc);
        out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    }

    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    camp = WaitForTop<TLocationBase>(20.0f);
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(WaitBuilt(*camp));
    ExpectNoticeOnScreen(*camp, kDamagedKept);

    // The damaged copy lies beside the save, byte for byte; the camp's next save is whole and leaves it alone.
    EXPECT_EQ(ReadBytes(SavePath() + L".damaged"), damaged) << "the damaged save was not kept";
    menu = LeaveToMenu(*camp);
    ASSERT_NE(menu, nullptr);
    camp.reset();
    RunFor(0.5f);
    std::string body;
    EXPECT_EQ(CheckLocationSaveFile(ReadBytes(SavePath()), body), eLocationSaveCheck::Accepted);
    EXPECT_EQ(ReadBytes(SavePath() + L".damaged"), damaged);
    EXPECT_FALSE(menu->GetHintHint()->IsActive()) << "a save that was written is not told";
}

} // namespace
} // namespace Mivo
