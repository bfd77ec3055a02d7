// Saves written by an earlier build of the game, kept in tests/data/saves: each player's folder (settings,
// profile, location save) is put in place before the boot, Play is clicked, and the location they hold is
// continued and played to its hand-over by its script. A save format change that breaks them breaks a returning player.
#include "locations/WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationK.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Mivo {
namespace {

namespace fs = std::filesystem;

using OldSaveBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

struct sOldSave {
    const char* mFolder;
    const char* mClassName;
};

const sOldSave kOldSaves[] = {
    {"camp", "TLocationA"}, {"memo_board", "TMemoBoard"}, {"location_d", "TLocationD"},
    {"location_e", "TLocationE"}, {"location_g", "TLocationG"}, {"location_k", "TLocationK"},
};

fs::path SavesFolder(const sOldSave& save)
{
    return fs::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / save.mFolder;
}

fs::path PlayerFolder()
{
    return fs::path(WStringToUTF8(QueryAppDataFolder())) / "Brennick" / "Quillmere";
}

class OldSavesTest : public WalkthroughRunner<OldSaveBase>, public ::testing::WithParamInterface<sOldSave> {
protected:
    void SetUp() override
    {
        TLocationE::ResetProcessState();
        TLocationA::ResetAmbientFirstCalls();
        OldSaveBase::SetUp();
    }

    void BeforeBoot() override
    {
        if (!mCopyIn)
            return;
        fs::create_directories(PlayerFolder());
        fs::copy(SavesFolder(GetParam()), PlayerFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // The player's folder as the game left it, copied into the source tree.
    void KeepPlayerFolder()
    {
        const fs::path to = SavesFolder(GetParam());
        fs::remove_all(to);
        fs::create_directories(to);
        fs::copy(PlayerFolder(), to, fs::copy_options::recursive);
    }

    // The location built fresh over the menu, run for a few seconds and left by the in-game menu's Exit and Yes.
    template <class T>
    void WriteSave(const std::string& className)
    {
        std::shared_ptr<T> location = this->template Start<T>(className);
        ASSERT_NE(location, nullptr);
        Profile()->SetCurrentLocation(className);
        RunFor(3.0f);
        const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
        ASSERT_NE(hud, nullptr);
        PressKey(kEscape);
        Step();
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        ASSERT_TRUE(ClickButton(hud->GetYesButton()));
        ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
        location.reset();
        RunFor(1.0f);
        KeepPlayerFolder();
    }

    // Play clicked on the main menu of a returning player: the saved location on top and built.
    template <class T>
    std::shared_ptr<T> Continue()
    {
        const std::shared_ptr<TMenuScreen> menu = SettledMenu();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        EXPECT_NE(GetCurrentProfile(), nullptr) << "the returning player is current";
        EXPECT_TRUE(ClickButton(menu->GetPlayButton()));
        std::shared_ptr<T> location = WaitForTop<T>(30.0f);
        if (location) {
            EXPECT_TRUE(OldSaveBase::WaitBuilt(*location));
        }
        return location;
    }

    bool mCopyIn = true;
};

class OldSavesWriter : public OldSavesTest {
protected:
    void SetUp() override
    {
        mCopyIn = false;
        OldSavesTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }
};

// Run by hand on the build whose saves are to be kept: writes tests/data/saves/<location>/.
TEST_P(OldSavesWriter, DISABLED_WritesTheSave)
{
    const std::string name = GetParam().mClassName;
    if (name == "TLocationA")
        WriteSave<TLocationA>(name);
    else if (name == "TMemoBoard")
        WriteSave<TMemoBoard>(name);
    else if (name == "TLocationD")
        WriteSave<TLocationD>(name);
    else if (name == "TLocationE")
        WriteSave<TLocationE>(name);
    else if (name == "TLocationG")
        WriteSave<TLocationG>(name);
    else if (name == "TLocationK")
        WriteSave<TLocationK>(name);
}

TEST_P(OldSavesTest, ContinuesToTheHandOver)
{
    ASSERT_TRUE(fs::exists(SavesFolder(GetParam()))) << SavesFolder(GetParam());
    const std::string name = GetParam().mClassName;
    // A save the game cannot read is told on its error output, and the location starts afresh.
    ::testing::internal::CaptureStderr();
    [&] {
        // Each save was left a few seconds into a fresh visit: Play continues it, and the location's script plays
        // on from its own start there (the camp's from the lesson's first step, which a continued camp brings by
        // itself), its log as expected.
        if (name == "TLocationA") {
            std::string firstStep;
            {
                const std::shared_ptr<TLocationA> camp = Continue<TLocationA>();
                ASSERT_NE(camp, nullptr);
                // The lesson's first step comes by itself.
                ASSERT_TRUE(WaitUntil([&] { return camp->IsPanelShown() && camp->IsTutorialStarted(); }));
                firstStep = camp->GetPanelHint()->GetText();
            }
            // It shows once: the chest clicked, the next step comes and the first not again.
            bool again = false;
            const auto camp = [this] { return std::dynamic_pointer_cast<TLocationA>(App().GetTopScreen()); };
            ASSERT_TRUE(PlayWalkthroughFrom(
                "A", "@first-lesson-step",
                {{"@between-lesson-steps", [&] {
                      const std::string secondStep = camp()->Camp().mScene->GetString("TutorialHint2", std::string());
                      EXPECT_TRUE(WaitUntil([&] {
                          again = again || (camp()->IsPanelShown() && camp()->GetPanelHint()->GetText() == firstStep);
                          return camp()->IsPanelShown() && camp()->GetPanelHint()->GetText() == secondStep;
                      }));
                  }},
                 {"@lesson-done", [&] {
                      EXPECT_TRUE(camp()->IsTutorialDone());
                      EXPECT_FALSE(again) << "the lesson's first step ran once";
                  }}}));
        } else if (name == "TMemoBoard") {
            ASSERT_NE(Continue<TMemoBoard>(), nullptr);
            PlayWalkthrough("MemoBoard");
        } else if (name == "TLocationD") {
            ASSERT_NE(Continue<TLocationD>(), nullptr);
            PlayWalkthrough("D", true);
        } else if (name == "TLocationE") {
            ASSERT_NE(Continue<TLocationE>(), nullptr);
            PlayWalkthrough("E", true);
        } else if (name == "TLocationG") {
            ASSERT_NE(Continue<TLocationG>(), nullptr);
            PlayWalkthrough("G");
        } else if (name == "TLocationK") {
            ASSERT_NE(Continue<TLocationK>(), nullptr);
            PlayWalkthrough("K");
        }
    }();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(errors.find("not loaded"), std::string::npos) << errors;
    for (const char* line : {"There is no function info", "Loading boost::function failed"})
        EXPECT_EQ(Stdout().find(line), std::string::npos) << line;
    EXPECT_NE(Profile()->GetCurrentLocation(), GetParam().mClassName) << "the location handed over";
}

std::string SaveName(const ::testing::TestParamInfo<sOldSave>& info)
{
    return info.param.mFolder;
}

INSTANTIATE_TEST_SUITE_P(Locations, OldSavesTest, ::testing::ValuesIn(kOldSaves), SaveName);
INSTANTIATE_TEST_SUITE_P(Locations, OldSavesWriter, ::testing::ValuesIn(kOldSaves), SaveName);

} // namespace
} // namespace Mivo
