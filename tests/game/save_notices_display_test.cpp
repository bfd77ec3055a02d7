// What a player is told about saves, in the game's OpenGL frame under X: a save folder that turned read-only or
// full (the file layer refusing its writes) shows a notice when the player leaves a location for the main menu,
// and before the game closes on a quit; it names what was not saved, says the old files are kept, and stays until
// the player clicks it away, while the old files stay as they were. A damaged location save is kept beside the new
// one and the camp starts over with a notice.
#include "locations/ChapterLocationFixture.h"

#include "base/OSFunctions.h"
#include "base/Utils.h"
#include "game/core/Hint.h"
#include "game/core/LocationSave.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/SaveNotices.h"
#include "platform/Files.h"
#include "platform/Utf8Text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace Mivo {
namespace {

constexpr const char* kDamagedKept = "SAVE_DAMAGED_KEPT";

std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(Platform::WideToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveNoticesFixture : public ChapterLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }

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

    static int Changed(const std::vector<std::optional<uint32_t>>& a, const std::vector<std::optional<uint32_t>>& b)
    {
        int changed = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            changed += a[i] != b[i] ? 1 : 0;
        return changed;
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

    // The per-user folder as the file layer names it, without its last "/".
    std::string Folder() const
    {
        const std::string save = Platform::WideToUtf8(SavePath());
        return save.substr(0, save.rfind('/'));
    }
    // Every file in the folder, by name: the old files, and any temporary file a failed write left.
    std::map<std::string, std::string> FolderFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] =
                    ReadBytes(Platform::Utf8ToWide(entry.path().string()));
        return files;
    }

    // The notice stays put, inside its frame and drawn; the row across it, for a look once it has gone.
    std::vector<std::optional<uint32_t>> ExpectNoticeStays(GamesBase& scene, const std::string& textId)
    {
        // Long after any timed hint would have run out.
        RunFor(30.0f);
        EXPECT_TRUE(ShowsNotice(scene, textId)) << textId << " went by itself";
        const Hint& box = *scene.GetHintHint();
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        scene.GetHintRect(x, y, width, height);
        EXPECT_LE(box.GetTotalWidth(), width) << "the text runs out of its frame";
        EXPECT_LE(box.GetTextHeight(), height) << "the text runs out of its frame";
        EXPECT_GE(x, 0.0f);
        EXPECT_GE(y, 0.0f);
        EXPECT_LE(x + width, 1024.0f);
        EXPECT_LE(y + height, 768.0f);
        const std::vector<std::optional<uint32_t>> shown = HintRow(scene);
        EXPECT_TRUE(shown.front().has_value()) << "no frame to read";
        return shown;
    }

    // A click on the notice takes it away for good.
    void ClickNoticeAway(GamesBase& scene, const std::vector<std::optional<uint32_t>>& shown)
    {
        ASSERT_TRUE(ClickButton(scene.GetHintFrameLayer())) << "the notice takes no click";
        ASSERT_TRUE(WaitUntil([&] { return !scene.GetHintHint()->IsActive(); })) << "the click left it up";
        RunFor(1.0f);
        EXPECT_GE(Changed(shown, HintRow(scene)), 5) << "the notice was not drawn";
        RunFor(5.0f);
        EXPECT_FALSE(scene.GetHintHint()->IsActive()) << "the notice came again";
        EXPECT_EQ(GetNotWrittenNotice(), "");
    }
};

// ---------------------------------------------------------------- a folder that takes no save

struct sRefusedCase {
    const char* mName;
    const char* mLocation;
    Platform::eWriteRefusal mRefusal;
};

class SaveNotWrittenDisplay : public SaveNoticesFixture, public ::testing::WithParamInterface<sRefusedCase> {
protected:
    void TearDown() override
    {
        Platform::SetFolderRefusingWrites(std::string());
        SaveNoticesFixture::TearDown();
    }
    void Spoil() { Platform::SetFolderRefusingWrites(Folder(), GetParam().mRefusal); }
    void Mend() { Platform::SetFolderRefusingWrites(std::string()); }
};

TEST_P(SaveNotWrittenDisplay, LeavingTellsWhatWasNotSavedUntilTheNoticeIsClicked)
{
    // The location played, left and continued: its save, the profile and the settings lie in the folder.
    std::shared_ptr<TLocationBase> location = Start<TLocationBase>(GetParam().mLocation);
    ASSERT_NE(location, nullptr);
    location = QuitAndContinue(location);
    ASSERT_NE(location, nullptr);
    const std::map<std::string, std::string> before = FolderFiles();
    std::string body;
    ASSERT_EQ(CheckLocationSaveFile(ReadBytes(SavePath()), body), eLocationSaveCheck::Accepted);
    ASSERT_EQ(before.count(Profile()->GetId() + ".xml"), 1u);
    ASSERT_EQ(before.count(std::string(ProfileManager::kGlobalId) + ".xml"), 1u);
    EXPECT_FALSE(location->GetHintHint()->IsActive() && !location->GetNotWrittenShown().empty())
        << "a save that was written is not told";
    Spoil();

    // Leaving: the main menu tells that the place's save, the profile and the settings were not written.
    std::shared_ptr<TMenuScreen> menu = LeaveToMenu(*location);
    ASSERT_NE(menu, nullptr);
    location.reset();
    const std::string all = NotWrittenTextId(kAllSavedFiles);
    ASSERT_TRUE(WaitUntil([&] { return ShowsNotice(*menu, all); })) << "no notice on the main menu";
    const std::wstring text = App().GetString(all);
    for (const wchar_t* part : {L"progress in this place", L"profile", L"settings", L"kept", L"space on the disk",
                                L"save folder"})
        EXPECT_NE(text.find(part), std::wstring::npos) << Platform::WideToUtf8(text);
    const std::vector<std::optional<uint32_t>> shown = ExpectNoticeStays(*menu, all);
    EXPECT_EQ(FolderFiles(), before) << "the old files changed, or a temporary file was left";
    ClickNoticeAway(*menu, shown);

    // The game goes on: with the folder whole again, Play continues from the old save, and nothing is told.
    Mend();
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    location = WaitForTop<TLocationBase>(20.0f);
    ASSERT_NE(location, nullptr);
    ASSERT_TRUE(WaitBuilt(*location));
    EXPECT_EQ(location->GetNotWrittenShown(), "");
    EXPECT_EQ(CheckLocationSaveFile(ReadBytes(SavePath()), body), eLocationSaveCheck::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveNotWrittenDisplay,
                         ::testing::Values(sRefusedCase{"CampReadOnly", "TLocationA", Platform::eWriteRefusal::ReadOnly},
                                           sRefusedCase{"KFull", "TLocationK", Platform::eWriteRefusal::Full}),
                         [](const ::testing::TestParamInfo<sRefusedCase>& info) { return info.param.mName; });

using SaveNotWrittenOnQuitDisplay = SaveNotWrittenDisplay;

TEST_P(SaveNotWrittenOnQuitDisplay, TheGameEndsOnceTheNoticeIsClicked)
{
    std::shared_ptr<TLocationBase> location = Start<TLocationBase>(GetParam().mLocation);
    ASSERT_NE(location, nullptr);
    const std::map<std::string, std::string> before = FolderFiles();
    Spoil();

    // The window's close and Yes: the notice shows, and the game waits for it. It says that its click closes the
    // game, as it does: not that the game goes on.
    CloseWindow();
    Step();
    ASSERT_TRUE(ClickButton(location->GetMenu()->GetYesButton()));
    const std::string all = NotWrittenTextId(kAllSavedFiles, true);
    ASSERT_TRUE(WaitUntil([&] { return ShowsNotice(*location, all) || App().HasQuit(); }))
        << "told: " << location->GetHintHint()->GetText();
    ASSERT_FALSE(App().HasQuit()) << "the game closed before the player was told";
    const std::wstring text = App().GetString(all);
    for (const wchar_t* part : {L"progress in this place", L"profile", L"settings", L"kept", L"space on the disk",
                                L"save folder", L"close the game"})
        EXPECT_NE(text.find(part), std::wstring::npos) << Platform::WideToUtf8(text);
    EXPECT_EQ(text.find(L"go on"), std::wstring::npos) << Platform::WideToUtf8(text);
    const std::vector<std::optional<uint32_t>> shown = ExpectNoticeStays(*location, all);
    EXPECT_FALSE(App().HasQuit());
    EXPECT_EQ(FolderFiles(), before);

    ASSERT_TRUE(ClickButton(location->GetHintFrameLayer()));
    EXPECT_TRUE(WaitUntil([&] { return App().HasQuit(); })) << "the game does not end after the notice";
    EXPECT_EQ(FolderFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveNotWrittenOnQuitDisplay,
                         ::testing::Values(sRefusedCase{"CampFull", "TLocationA", Platform::eWriteRefusal::Full}),
                         [](const ::testing::TestParamInfo<sRefusedCase>& info) { return info.param.mName; });

// ---------------------------------------------------------------- what the player can do

// Every notice of a failed write, going on or closing, tells the player what to do about it: free space on the disk,
// or the rights on the save folder, which it names; and it fits inside its frame on the screen.
TEST_F(SaveNoticesFixture, EachNotWrittenNoticeSaysWhatToDoAndFitsItsFrame)
{
    std::shared_ptr<TLocationBase> location = Start<TLocationBase>("TLocationA");
    ASSERT_NE(location, nullptr);
    RunFor(2.0f);
    std::string folder = Platform::WideToUtf8(GetAppDataFolder());
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(Platform::WideToUtf8(SavePath()).compare(0, folder.size(), folder), 0) << "the saves lie in it";
    for (const bool closing : {false, true})
        for (unsigned files = 1; files <= kAllSavedFiles; ++files) {
            const std::string id = NotWrittenTextId(files, closing);
            SCOPED_TRACE(id);
            const std::string text = Platform::WideToUtf8(App().GetString(id));
            for (const char* part : {"space on the disk", "write to the save folder", "Click here"})
                EXPECT_NE(text.find(part), std::string::npos) << text;
            EXPECT_NE(text.find(folder + "."), std::string::npos) << "the folder is not named: " << text;
            EXPECT_EQ(text.find('%'), std::string::npos) << text;

            NoteNotWritten(files);
            // The closing words, as the game's close asks for them.
            if (closing) {
                ASSERT_TRUE(location->ShowNotWrittenNotice(nullptr, true));
            }
            ASSERT_TRUE(WaitUntil([&] { return ShowsNotice(*location, id); })) << "not shown";
            RunFor(1.0f);
            const Hint& box = *location->GetHintHint();
            float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
            location->GetHintRect(x, y, width, height);
            EXPECT_LE(box.GetTotalWidth(), width) << "the text runs out of its frame";
            EXPECT_LE(box.GetTextHeight(), height) << "the text runs out of its frame";
            EXPECT_GE(x, 0.0f);
            EXPECT_GE(y, 0.0f);
            EXPECT_LE(x + width, 1024.0f);
            EXPECT_LE(y + height, 768.0f) << "the frame runs off the screen";
            float drawnX = 0.0f, drawnY = 0.0f, drawnWidth = 0.0f, drawnHeight = 0.0f;
            DrawFrameNow();
            ASSERT_TRUE(box.GetDrawnBox(drawnX, drawnY, drawnWidth, drawnHeight)) << "not drawn";
            EXPECT_GE(drawnX, 0.0f);
            EXPECT_GE(drawnY, 0.0f);
            EXPECT_LE(drawnX + drawnWidth, 1024.0f) << "the words run off the screen";
            EXPECT_LE(drawnY + drawnHeight, 768.0f) << "the words run off the screen";
            // Shown here with no step after it: its click puts it away and the game goes on.
            ASSERT_TRUE(ClickButton(location->GetHintFrameLayer())) << "the notice takes no click";
            ASSERT_TRUE(WaitUntil([&] { return !location->GetHintHint()->IsActive(); })) << "the notice stays";
            EXPECT_EQ(GetNotWrittenNotice(), "");
        }
}

// ---------------------------------------------------------------- a damaged location save

using DamagedSaveDisplay = SaveNoticesFixture;

TEST_F(DamagedSaveDisplay, TheDamagedSaveIsKeptAndTheCampStartsOverWithANotice)
{
    std::shared_ptr<TLocationBase> camp = Start<TLocationBase>("TLocationA");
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
    ASSERT_TRUE(WaitUntil([&] { return ShowsNotice(*camp, kDamagedKept); })) << "never shown";
    RunFor(1.0f);
    ASSERT_TRUE(ShowsNotice(*camp, kDamagedKept));
    const std::vector<std::optional<uint32_t>> shown = HintRow(*camp);
    ASSERT_TRUE(shown.front().has_value()) << "no frame to read";
    // Its time runs out, once.
    ASSERT_TRUE(WaitUntil([&] { return !camp->GetHintHint()->IsActive(); })) << "the notice stays for ever";
    RunFor(1.0f);
    EXPECT_GE(Changed(shown, HintRow(*camp)), 5) << "the notice is not drawn";
    RunFor(2.0f);
    EXPECT_FALSE(camp->GetHintHint()->IsActive()) << "the notice came again";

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
