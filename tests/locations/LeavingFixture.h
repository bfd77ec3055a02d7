// LeavingFixture: a location fixture drawn with OpenGL whose player leaves the game at any moment as a player can:
// the in-game menu's Exit and Yes, the window's close and its Yes, or the machine going down (the game thrown
// away and a new one booted from the files on disk as they were); then the new game's Play is clicked.
#pragma once

#include "ChapterLocationFixture.h"

#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "game/frontend/MenuScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace Mivo {

enum class eLeave { Menu, Close, Abrupt };

inline std::string LeaveName(eLeave how)
{
    return how == eLeave::Menu ? "Menu" : how == eLeave::Close ? "Close" : "Abrupt";
}

template <class Fixture>
class LeavingFixture : public Fixture {
protected:
    static constexpr int kEscapeKey = 27;

    bool UseOpenGl() const override { return true; }
    // The leaving tests look only through their clicks.
    bool DrawsOnlyWhenLooking() const override { return true; }

    void BeforeBoot() override
    {
        Fixture::BeforeBoot();
        namespace fs = std::filesystem;
        for (const auto& [name, bytes] : mKeptFiles) {
            const fs::path path = PlayerFolder() / name;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
        }
        mKeptFiles.clear();
    }

    static std::filesystem::path PlayerFolder()
    {
        return std::filesystem::path(WStringToUTF8(QueryAppDataFolder())) / "Brennick" / "Quillmere";
    }

    using Files = std::map<std::string, std::string>;

    // The player's files as a process killed now leaves them.
    static Files PlayerFiles()
    {
        namespace fs = std::filesystem;
        Files files;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(PlayerFolder(), error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file())
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            files[fs::relative(it->path(), PlayerFolder()).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    // The next Reboot starts on these files, as after a kill when they were on disk.
    void KeepFiles(const Files& files) { mKeptFiles = files; }

    // The game left the way given while the location is on screen (or covered by its cutscene). The menu's way
    // ends on the main menu; the two others end the game, and a new one is booted on the files they left.
    // Whatever the test holds of the old game must be let go first.
    void Leave(GamesBase& location, eLeave how)
    {
        switch (how) {
        case eLeave::Menu: {
            const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
            ASSERT_NE(hud, nullptr);
            this->PressKey(kEscapeKey);
            this->Step();
            ASSERT_TRUE(hud->IsMenuOpen());
            ASSERT_TRUE(this->ClickButton(hud->GetExitButton()));
            this->Step();
            ASSERT_TRUE(this->ClickButton(hud->GetYesButton()));
            ASSERT_NE(this->template WaitForTop<TMenuScreen>(20.0f), nullptr);
            return;
        }
        case eLeave::Close: {
            this->CloseWindow();
            this->Step();
            // The screen on top asks whether to quit.
            const auto top = std::dynamic_pointer_cast<GamesBase>(this->App().GetTopScreen());
            if (!this->App().HasQuit() && top && top->GetMenu() && top->GetMenu()->GetYesButton() &&
                top->GetMenu()->GetYesButton()->mVisible) {
                ASSERT_TRUE(this->ClickButton(top->GetMenu()->GetYesButton()));
            }
            ASSERT_TRUE(this->WaitUntil([this] { return this->App().HasQuit(); })) << "the game did not quit";
            this->RunFor(0.2f);
            KeepPlayerFolder();
            break;
        }
        case eLeave::Abrupt:
            KeepPlayerFolder();
            break;
        }
    }

    // A new game booted on the kept files: the fixture's own set-up, then its main menu settled.
    void Reboot()
    {
        this->TearDown();
        this->SetUp();
        ASSERT_FALSE(this->HasFatalFailure());
        ASSERT_NE(this->SettledMenu(), nullptr);
    }

    // The main menu's Play clicked: the location of the save on top and built; null when another came.
    template <class T>
    std::shared_ptr<T> PlayOn(float seconds = 30.0f)
    {
        const std::shared_ptr<TMenuScreen> menu = this->SettledMenu();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        EXPECT_TRUE(this->ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<T> location = this->template WaitForTop<T>(seconds);
        if (location) {
            EXPECT_TRUE(this->WaitBuilt(*location));
        }
        return location;
    }

private:
    void KeepPlayerFolder()
    {
        mKeptFiles = PlayerFiles();
        EXPECT_FALSE(mKeptFiles.empty()) << "the game left no files";
    }

    Files mKeptFiles;
};

} // namespace Mivo
