// LeaveSweep: a location's walkthrough script played from the start of its location, left after its steps in the
// three ways a player leaves (the in-game menu's Exit and Yes, the window's close, the machine going down: the game
// thrown away and a new one booted from the files on disk as they were), continued by the main menu's Play, and
// played on from the step where the continued game stands.
//
// Each location starts from the files a player has on disk when it comes up in the whole game (its "start"): the
// twelve scripts in a row from a new profile, with the player's folder kept as each script begins. A clean run
// from the start first marks, for each step boundary, the screen on top, the location's scene and how far the
// expected log has come. After a continue the run resumes at a boundary whose screen and scene are the continued
// game's: forward over steps that only wait (the continue finished what was under way), else the latest one not
// after the leave and, for the machine going down, not after the first boundary that had the files left on disk
// (what was done after the last save is redone). Steps taken in the notebook, which no continue brings back, are
// passed over on the way forward as the waits are. A script marks with "may-repeat" a step a continue may have to
// do again (a lesson's step, a find the save does not keep, a click that starts again what a leave cut off): it is
// redone where what it acts on shows again, and what of it the save kept need not be logged again. A click that
// the clean run made twice on one thing with waits between (the first while what it waits for was under way) may,
// once a continue has finished that, do at once what the second did: the run goes on past the second.
//
// A run passes when every step does what it is for, the game's log from the resumed step on reads as the
// expected log from that boundary (lines a continue adds on its way in are leaves, screens and playlists, or the
// rest of the step under way; a mark the files keep, a hint step done or a note, is not made again by a redo),
// the location is completed as often as in the clean run, and the game printed no failed save or load.
#pragma once

#include "ChapterLocationFixture.h"
#include "WalkthroughRunner.h"
#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationE.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "scene/WidgetFader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {

enum class eSweepWay { Menu, Close, Abrupt };

inline const char* SweepWayName(eSweepWay way)
{
    return way == eSweepWay::Menu ? "Menu" : way == eSweepWay::Close ? "Close" : "Abrupt";
}

// The order of the whole game's scripts.
inline const std::vector<std::string>& SweepLocations()
{
    static const std::vector<std::string> names = {"A", "B", "MemoBoard", "D", "E", "F",
                                                   "G", "H", "I", "J", "K", "L"};
    return names;
}

// The kept walks' folder names ("A.8", "MemoBoard.5", ...), in order.
inline std::vector<std::string> KeptWalkNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "walks", error))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using SweepBase = ChapterLocationPlayer<TrapPlayer<SlidersFixture>>;

class LeaveSweep : public WalkthroughRunner<SweepBase> {
public:
    using Files = std::map<std::string, std::string>;

    // How the run leaves after a step: the way and the game seconds after it; none to play on.
    struct sLeave {
        bool mLeave = false;
        eSweepWay mWay = eSweepWay::Menu;
        float mMoment = 0.0f;
        // Left in the middle of the step instead: at its leave point of that index (as the clean run logged them,
        // see IsLeavePoint) and that many frames after it; -1 for the step's end.
        int mEvent = -1;
        int mFrames = 0;
    };

    struct sTally {
        int mLeaves = 0;     // left and continued
        int mSameFiles = 0;  // machine down with the files of a down already continued: passed over
        int mNoMenu = 0;     // the in-game menu could not be opened there
        int mRedone = 0;     // steps run again after a continue
        int mMissed = 0;     // leave points of the clean run that a step's replay did not log
        std::vector<std::string> mFailures;
    };

protected:

    void SetUp() override
    {
        ResetProcess();
        SweepBase::SetUp();
    }

    // A name the data lacks is noted for the report, not failed: the sweep is about leaving.
    bool StrictLookups() const override { return false; }

    void BeforeBoot() override
    {
        SweepBase::BeforeBoot();
        // Exactly the files the game left: nothing of an earlier life in this process stays beside them.
        std::error_code error;
        std::filesystem::remove_all(PlayerFolder(), error);
        WriteFolder(PlayerFolder(), mBootFiles);
    }

    static std::filesystem::path PlayerFolder()
    {
        return std::filesystem::path(WStringToUTF8(QueryAppDataFolder())) / "Brennick" / "Quillmere";
    }

    static Files ReadFolder(const std::filesystem::path& folder)
    {
        namespace fs = std::filesystem;
        Files files;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file())
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            files[fs::relative(it->path(), folder).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    static void WriteFolder(const std::filesystem::path& folder, const Files& files)
    {
        namespace fs = std::filesystem;
        for (const auto& [name, bytes] : files) {
            const fs::path path = folder / name;
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
        }
    }

    // ------------------------------------------------------------------ the starts

    // Where the starts are kept between runs of this program; a start is read back only by the same build.
    static std::filesystem::path StartsFolder() { return std::filesystem::path(QM_BIN_DIR) / "sweep-starts"; }

    static std::string BuildStamp()
    {
        struct stat info {};
        if (stat("/proc/self/exe", &info) != 0)
            return "unknown";
        return std::to_string(static_cast<long long>(info.st_mtime)) + "." + std::to_string(info.st_size);
    }

    static std::map<std::string, Files>& KnownStarts()
    {
        static std::map<std::string, Files> starts;
        return starts;
    }

    static bool ReadKeptStart(const std::string& name, Files& files)
    {
        namespace fs = std::filesystem;
        const fs::path folder = StartsFolder() / name;
        std::ifstream stamp(folder / "stamp");
        std::string line;
        if (!stamp || !std::getline(stamp, line) || line != BuildStamp())
            return false;
        files = ReadFolder(folder / "files");
        return true;
    }

    static void KeepStart(const std::string& name, const Files& files)
    {
        namespace fs = std::filesystem;
        KnownStarts()[name] = files;
        std::error_code error;
        const fs::path temp = StartsFolder() / (name + ".new" + std::to_string(::getpid()));
        fs::remove_all(temp, error);
        WriteFolder(temp / "files", files);
        fs::create_directories(temp, error);
        std::ofstream(temp / "stamp") << BuildStamp() << "\n";
        fs::remove_all(StartsFolder() / name, error);
        fs::rename(temp, StartsFolder() / name, error);
    }

    // The twelve scripts in a row from the new profile the game booted with, each start kept as it comes; up to
    // and without the one named, or all of them when none is.
    void PlayWholeGameKeepingStarts(const std::string& until = std::string())
    {
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_NE(WaitForBuiltMenu(), nullptr);
        for (const std::string& name : SweepLocations()) {
            KeepStart(name, ReadFolder(PlayerFolder()));
            if (name == until)
                return;
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(PlayWalkthrough(name, true));
        }
    }

    // The files a player has as the location's script begins; played for when not known.
    bool StartOf(const std::string& name, Files& files)
    {
        if (const auto known = KnownStarts().find(name); known != KnownStarts().end()) {
            files = known->second;
            return true;
        }
        if (ReadKeptStart(name, files)) {
            KnownStarts()[name] = files;
            return true;
        }
        Reboot(Files());
        PlayWholeGameKeepingStarts(name);
        if (this->HasFatalFailure())
            return false;
        files = KnownStarts()[name];
        return true;
    }

    // ------------------------------------------------------------------ the game's lives

    // A new process: what a game keeps across its lives in one process starts over.
    static void ResetProcess()
    {
        TLocationE::ResetProcessState();
        HiddenMatchingElements::ResetProcessState();
        TLocationA::ResetAmbientFirstCalls();
    }

    // The game ended and a new one booted on the files; what it printed is kept.
    void Reboot(const Files& files)
    {
        for (const std::string& miss : this->LookupMisses())
            mMissed.insert(miss);
        mOutput += this->Stdout();
        this->TearDown();
        mBootFiles = files;
        this->SetUp();
        mBootFiles.clear();
    }

    std::string AllOutput() const { return mOutput + this->Stdout(); }

    // Game seconds a window's close may take to show its question or quit: over a cutscene it asks at the end.
    static constexpr float kCloseWait = 90.0f;
    // Game seconds a continued location may take to open the screen a use before the leave had on its way.
    static constexpr float kUseScreenWait = 5.0f;

    std::shared_ptr<Widget> TopScreen() { return this->App().GetTopScreen(); }
    std::string TopScreenName()
    {
        const std::shared_ptr<Widget> top = TopScreen();
        return top ? this->App().GetScreenEventName(*top) : std::string("nothing");
    }
    int TopScene()
    {
        const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(TopScreen());
        return location ? location->GetCurrentSubGameIndex() : -1;
    }

    // Whether a player can leave from what is on top: a game screen (a location, a minigame, the board) or a
    // cutscene; for the in-game menu, a game screen with its HUD.
    bool CanLeave(eSweepWay way)
    {
        const std::shared_ptr<Widget> top = TopScreen();
        if (std::dynamic_pointer_cast<TMenuScreen>(top))
            return false;
        if (const auto game = std::dynamic_pointer_cast<GamesBase>(top))
            return way != eSweepWay::Menu || game->GetMenu() != nullptr;
        return way != eSweepWay::Menu && std::dynamic_pointer_cast<Cutscene>(top) != nullptr;
    }

    // Left the way given, then Play on the main menu (of the new game for the two ends); false with why when a
    // step of it failed, and noMenu set when the in-game menu did not open or went under a screen that came (the
    // game not left then).
    bool LeaveAndPlay(eSweepWay way, std::string& why, bool& noMenu, bool play = true)
    {
        noMenu = false;
        mKeyClosedAScreen = false;
        switch (way) {
        case eSweepWay::Menu: {
            const auto game = std::dynamic_pointer_cast<GamesBase>(TopScreen());
            const std::shared_ptr<TMenuWidget> hud = game ? game->GetMenu() : nullptr;
            if (!hud) {
                noMenu = true;
                return false;
            }
            const size_t logged = this->EventLog().size();
            this->PressKey(kEscape);
            this->Step();
            if (!hud->IsMenuOpen()) {
                noMenu = true;
                // A screen that came up as the key went (the notebook a click was opening) took it and closed.
                const std::vector<std::string>& log = this->EventLog();
                mKeyClosedAScreen = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                                                [](const std::string& line) { return line.rfind("pop ", 0) == 0; });
                return false;
            }
            // A hand-over under way may bring its next screen (a cutscene) over the open menu before its Exit or
            // Yes is pressed: there the menu is not to be had, as when it does not open.
            const auto covered = [&] { return TopScreen() != game; };
            if (!this->ClickButton(hud->GetExitButton())) {
                noMenu = covered();
                why = "the menu's Exit could not be clicked";
                return false;
            }
            this->Step();
            if (!this->ClickButton(hud->GetYesButton())) {
                noMenu = covered();
                why = "the menu's Yes could not be clicked";
                return false;
            }
            if (!this->WaitUntil([this] { return std::dynamic_pointer_cast<TMenuScreen>(TopScreen()) != nullptr; })) {
                why = "the menu's Exit did not come to the main menu; on top: " + TopScreenName();
                return false;
            }
            break;
        }
        case eSweepWay::Close: {
            const auto yesOf = [](const std::shared_ptr<Widget>& screen) -> std::shared_ptr<ButtonEx> {
                const auto game = std::dynamic_pointer_cast<GamesBase>(screen);
                return game && game->GetMenu() ? game->GetMenu()->GetYesButton() : nullptr;
            };
            std::shared_ptr<Widget> closedOn = TopScreen();
            this->CloseWindow();
            this->Step();
            // The game screen on top asks whether to quit; over a cutscene it asks once the cutscene is over. A
            // screen that a hand-over under way brings over the question hides it: the player, who sees no
            // question, closes the window again.
            bool yesMissed = false;
            // A close shows its question or quits within a cutscene's length; one that shows nothing is stuck.
            const float giveUp = this->Now() + kCloseWait;
            bool stuck = false;
            const bool quit = this->WaitUntil([&] {
                if (this->App().HasQuit())
                    return true;
                if (this->Now() > giveUp)
                    return stuck = true;
                if (const std::shared_ptr<ButtonEx> hidden = yesOf(closedOn);
                    hidden && hidden->mVisible && TopScreen() != closedOn) {
                    closedOn = TopScreen();
                    this->CloseWindow();
                    this->Step();
                    return false;
                }
                const std::shared_ptr<ButtonEx> yes = yesOf(TopScreen());
                if (yes && yes->mVisible && this->HitPointOf(*yes) && !this->ClickButton(yes))
                    yesMissed = true;
                this->Step();
                return yesMissed;
            });
            if (yesMissed) {
                why = "the close's Yes could not be clicked";
                return false;
            }
            // Nothing of the old game may outlive it.
            closedOn.reset();
            if (!quit || stuck) {
                why = "the game neither quit nor showed its question in " + std::to_string(int(kCloseWait)) +
                      " s after the window's close; on top: " + TopScreenName() + ", screens:";
                for (const std::shared_ptr<Widget>& screen : this->App().GetScreens()) {
                    const std::shared_ptr<ButtonEx> yes = yesOf(screen);
                    why += " " + this->App().GetScreenEventName(*screen) +
                           (yes && yes->mVisible ? " (its Yes shown)" : "");
                }
                return false;
            }
            this->RunFor(0.2f);
            // The files a closed game leaves are those after its shutdown.
            this->EndGame();
            Reboot(ReadFolder(PlayerFolder()));
            if (this->HasFatalFailure())
                return false;
            break;
        }
        case eSweepWay::Abrupt:
            Reboot(ReadFolder(PlayerFolder()));
            if (this->HasFatalFailure())
                return false;
            break;
        }
        return !play || PlayFromMenu(why);
    }

    // The main menu's Play clicked once it settles; true when the continue brought up a game or a cutscene.
    bool PlayFromMenu(std::string& why)
    {
        const std::shared_ptr<TMenuScreen> menu = this->SettledMenu();
        if (!menu) {
            why = "no main menu";
            return false;
        }
        if (!this->ClickButton(menu->GetPlayButton())) {
            why = "Play could not be clicked";
            return false;
        }
        // What the continue brings up: a location or minigame built, or a cutscene. A location may hand over as
        // it comes (what it had under way ends): what stays is waited for.
        const auto settled = [this] {
            const std::shared_ptr<Widget> top = TopScreen();
            if (std::dynamic_pointer_cast<TMenuScreen>(top) || TopScreenName() == "LoadingScreen")
                return false;
            if (std::dynamic_pointer_cast<Cutscene>(top))
                return true;
            if (const auto game = std::dynamic_pointer_cast<TakeUseGamesBase>(top))
                return game->GetCurrentSubGame() != nullptr && !game->IsLoadRequested() &&
                       this->App().IsLoadingSettled();
            return std::dynamic_pointer_cast<GamesBase>(top) != nullptr && this->App().IsLoadingSettled();
        };
        for (int tries = 0;; ++tries) {
            if (!this->WaitUntil(settled)) {
                why = "Play brought up no game; on top: " + TopScreenName();
                return false;
            }
            const float cameUp = this->Now();
            if (mCheckDrawn && !ShownSoon(why))
                return false;
            // A location settles as WaitBuilt has it, a search's scene too (it holds its finds in its container).
            const std::shared_ptr<Widget> top = TopScreen();
            if (!std::dynamic_pointer_cast<TakeUseGamesBase>(top))
                break;
            this->RunFor(std::max(0.0f, 1.5f - (this->Now() - cameUp)));
            if (TopScreen() == top || tries == 4)
                break;
        }
        this->AnswerTrophiesBeforeInput();
        return true;
    }

    // A line of the log the sweep may leave at: a screen pushed, popped or on top, a cutscene begun, a text,
    // panel, lesson, pointer, popup or cover shown, fading or hidden, a search won. The loader's screen comes as
    // real time goes, so it is no place the replays could find again.
    static bool IsLeavePoint(const std::string& line)
    {
        if (line.find("LoadingScreen") != std::string::npos)
            return false;
        for (const char* kind : {"push ", "pop ", "top ", "cutscene "})
            if (line.compare(0, std::char_traits<char>::length(kind), kind) == 0)
                return true;
        return IsMomentLine(line);
    }

    // The names of the items the location on top holds in its inventory and in the hand.
    std::multiset<std::string> HeldNow()
    {
        std::multiset<std::string> held;
        const auto location = std::dynamic_pointer_cast<TLocationBase>(TopScreen());
        if (!location)
            return held;
        if (location->GetInventory())
            for (const Inventory::sGroup& group : location->GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    if (item)
                        held.insert(item->GetName());
        if (const std::shared_ptr<Item> carried = location->GetCarried())
            held.insert(carried->GetName());
        return held;
    }

    // How far a solve on the screen on top has come where it is played a stage per step (the memory board's gems
    // set and its end, the trap's stages left); 0 elsewhere. A boundary is where the game stands only with it.
    int SolveProgress()
    {
        if (const auto board = std::dynamic_pointer_cast<TMemoBoard>(TopScreen()))
            return board->GetGemCount() + (board->IsMinigameEnded() ? 100 : 0);
        if (const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(TopScreen()))
            return trap->GetStagesLeft();
        return 0;
    }

    // Whether SCREEN is on top within that many seconds of game time, what it loads waited for on the way.
    bool ComesOnTop(const std::string& screen, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / this->GetStep()) && TopScreenName() != screen; ++i) {
            this->Step();
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
        }
        return TopScreenName() == screen;
    }

    // Thrown from a frame to break off a step at the leave point chosen.
    struct sLeaveNow {};

    // From now on each frame counts the leave points logged; FRAMES frames after the one of index EVENT, the step
    // under way is broken off.
    void ArmEventLeave(int event, int frames)
    {
        size_t read = this->EventLog().size();
        int count = 0;
        int wait = -1;
        this->SetAfterFrame([this, read, count, wait, event, frames]() mutable {
            const std::vector<std::string>& log = this->EventLog();
            for (; read < log.size(); ++read)
                if (IsLeavePoint(log[read]) && count++ == event && wait < 0) {
                    mLeftAt = log[read];
                    wait = frames;
                }
            if (wait == 0)
                throw sLeaveNow();
            if (wait > 0)
                --wait;
        });
    }

    void DisarmEventLeave() { this->SetAfterFrame(nullptr); }

    // A game screen that came up is drawn within a second: shown, and its cover lifted (a cover left over it, a
    // scene that never thaws to lift it, is a black screen to the player). The screen on top is read again each
    // frame: a continued location may hand over at once to the next one, and then that one must come up drawn.
    bool ShownSoon(std::string& why)
    {
        const auto settled = [&] {
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
        };
        const auto shown = [&] {
            const auto game = std::dynamic_pointer_cast<GamesBase>(TopScreen());
            if (!game)
                return true;
            const std::shared_ptr<TWidgetFader> cover = game->GetCover();
            return game->mVisible && (!cover || !cover->mVisible || cover->GetValue() < 0.05f);
        };
        // A second of the game's time once what it loads is in.
        settled();
        for (int i = 0; i < static_cast<int>(1.0f / this->GetStep()) && !shown(); ++i) {
            this->Step();
            settled();
        }
        if (shown())
            return true;
        const auto game = std::dynamic_pointer_cast<GamesBase>(TopScreen());
        why = "the continued " + TopScreenName() + " is not drawn a second after it came up" +
              (game->mVisible ? ": its cover stays over it" : ": it is hidden");
        return false;
    }

    // ------------------------------------------------------------------ the runs

    struct sBoundary {
        std::string mTop;
        int mScene = -1;
        int mProgress = 0; // SolveProgress
        std::multiset<std::string> mHeld; // HeldNow
        size_t mCursor = 0; // lines of the expected log done by here
        // Whether the progress and the items were noted (a kept walk's boundaries have only the rest).
        bool mNoted = false;
    };

    struct sScriptRun {
        std::string mName;
        sWalkthroughScript mScript;
        std::vector<std::string> mExpected; // the expected log from the start on, without the hand-over mark
        size_t mFirst = 0;                  // the first step after the script's own start
        std::vector<sBoundary> mBoundaries; // before step i, and after the last
        std::vector<std::vector<std::string>> mLeavePoints; // the leave points step i logged in the clean run
        Files mStart;
    };

    static bool Passive(const sScriptStep& step) { return step.mVerb == "wait" || step.mVerb == "wait-for"; }

    // A step the clean run took on a screen that a continue never brings back (the notebook: a continue brings
    // the game under it), so nothing of it is there to redo.
    static bool OnScreenNotContinued(const sScriptRun& run, size_t b)
    {
        return b < run.mBoundaries.size() && run.mBoundaries[b].mTop == "NotebookScreen";
    }

    static int Count(const std::vector<std::string>& lines, const std::string& prefix)
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

    bool ReadRun(const std::string& name, sScriptRun& run)
    {
        run.mName = name;
        std::string error;
        if (!ReadWalkthroughScript(WalkthroughFolder() + "/" + name + ".script", run.mScript, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        std::vector<std::string> expected = ReadLogFile(WalkthroughFolder() + "/" + name + ".log");
        const auto mark = std::find(expected.begin(), expected.end(), "hand-over");
        if (mark != expected.end())
            expected.erase(expected.begin(), mark + 1);
        run.mExpected = expected;
        for (size_t i = 0; i < run.mScript.mSteps.size(); ++i)
            if (run.mScript.mSteps[i].mVerb == "hand-over")
                run.mFirst = i + 1;
        return StartOf(name, run.mStart);
    }

    // The new game on the start's files, up to the script's first step: its location on top where the script's
    // own start does not reach it (Play clicked); the log read from there.
    bool Begin(sScriptRun& run, std::string& why)
    {
        Reboot(run.mStart);
        if (this->HasFatalFailure()) {
            why = "the game did not boot on the start's files";
            return false;
        }
        this->AnswerTrophiesBeforeInput();
        if (run.mFirst > 0) {
            for (size_t i = 0; i < run.mFirst; ++i)
                if (!this->RunStep(run.mScript.mSteps[i], why)) {
                    why = WhereIs(run.mScript, run.mScript.mSteps[i]) + ": " + why;
                    return false;
                }
        } else if (run.mName == "A") {
            // A new player's start: the script begins on the settled main menu.
            if (!this->WaitForMainMenu() || !this->WaitForBuiltMenu()) {
                why = "no main menu";
                return false;
            }
        } else {
            const std::shared_ptr<TMenuScreen> menu = this->SettledMenu();
            if (!menu || !this->ClickButton(menu->GetPlayButton())) {
                why = "no Play on the start's main menu";
                return false;
            }
            const bool came = this->WaitUntil([this] {
                const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(TopScreen());
                return location && location->GetCurrentSubGame() != nullptr && !location->IsLoadRequested() &&
                       this->App().IsLoadingSettled();
            });
            if (!came) {
                why = "Play on the start brought up no location; on top: " + TopScreenName();
                return false;
            }
            const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(TopScreen());
            if (!this->WaitBuilt(*location)) {
                why = TopScreenName() + " was never built";
                return false;
            }
        }
        mRead = this->EventLog().size();
        return true;
    }

    // The last lines of the game's log, for a failure's message.
    std::string LogTail(size_t lines = 14)
    {
        const std::vector<std::string> log = ComparedLog(this->EventLog(), 0);
        std::string tail = "; the log's last lines:";
        for (size_t i = log.size() > lines ? log.size() - lines : 0; i < log.size(); ++i)
            tail += " | " + log[i];
        return tail;
    }

    std::vector<std::string> NewLines()
    {
        std::vector<std::string> lines = ComparedLog(this->EventLog(), mRead);
        mRead = this->EventLog().size();
        return lines;
    }

    // A line of the game's log found in the expected log: the next one not yet found, or one a little after it
    // (what a timer brings may come a step earlier or later when the player waits longer).
    static constexpr size_t kWindow = 8;

    // The first line of that window not yet found that `wanted` takes.
    template <typename Wanted>
    std::optional<size_t> Ahead(const sScriptRun& run, Wanted wanted) const
    {
        for (size_t i = mCursor; i < run.mExpected.size() && i < mCursor + kWindow; ++i)
            if (mAhead.count(i) == 0 && wanted(run.mExpected[i]))
                return i;
        return std::nullopt;
    }

    bool Match(const sScriptRun& run, const std::string& line)
    {
        if (const std::optional<size_t> i = Ahead(run, [&](const std::string& expected) { return expected == line; })) {
            mAhead.insert(*i);
            mKept.erase(*i);
            Advance();
            mCompletions += line.compare(0, 10, "completed ") == 0 ? 1 : 0;
            return true;
        }
        // A kept mark that the redo made again after all (the save was older than the mark).
        for (auto it = mKept.begin(); it != mKept.end(); ++it)
            if (run.mExpected[*it] == line) {
                mKept.erase(it);
                return true;
            }
        return false;
    }

    // The cursor past what is found, and past kept marks; a kept mark the redo has gone well past is not made again.
    void Advance()
    {
        while (mAhead.count(mCursor) != 0 || mKept.count(mCursor) != 0)
            mAhead.erase(mCursor++);
        while (!mKept.empty() && *mKept.begin() + kWindow < mCursor)
            mKept.erase(mKept.begin());
    }

    // A continue that goes back to redo steps: the lines from the boundary on that the game logged before its
    // files were left and that record a mark the files keep (a hint step done, a note in the notebook, an item
    // taken into the inventory) need not come again; the redo finds the mark made and does not make it twice.
    void KeepMarks(const sScriptRun& run, size_t boundary, size_t until)
    {
        static const char* const kMarks[] = {"hint-step ", "note ", "take "};
        for (size_t i = run.mBoundaries[boundary].mCursor; i < until && i < run.mExpected.size(); ++i) {
            if (i >= mCursor && mAhead.count(i) == 0)
                continue;
            for (const char* prefix : kMarks)
                if (run.mExpected[i].compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
                    mKept.insert(i);
        }
    }

    std::string Expecting(const sScriptRun& run) const
    {
        return "the expected log's line " + std::to_string(mCursor + 1) +
               (mCursor < run.mExpected.size() ? " (\"" + run.mExpected[mCursor] + "\")" : " (its end)");
    }

    // The lines against the expected log from the cursor on; false with why at the first not found there.
    bool Follow(const sScriptRun& run, const std::vector<std::string>& lines, std::string& why)
    {
        for (const std::string& line : lines)
            if (!Match(run, line)) {
                mCompletions += line.compare(0, 10, "completed ") == 0 ? 1 : 0;
                why = "the log has \"" + line + "\" where the game was at " + Expecting(run);
                return false;
            }
        return true;
    }

    // Lines a continue makes on its way in: the leaving and the screens and music that come with the continue,
    // and otherwise only the rest of the step under way.
    bool FollowContinue(const sScriptRun& run, const std::vector<std::string>& lines, std::string& why)
    {
        static const char* const kComing[] = {"left ", "pop ", "push ", "top ", "playlist ", "cutscene "};
        for (const std::string& line : lines) {
            // A click on the in-game menu with an item in hand is offered to what lies under it, and refused.
            bool coming = line.size() > 8 && line.compare(line.size() - 8, 8, " refused") == 0;
            for (const char* prefix : kComing)
                coming = coming || line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
            if (!coming && !Match(run, line)) {
                mCompletions += line.compare(0, 10, "completed ") == 0 ? 1 : 0;
                why = "the continue logged \"" + line + "\" where the game was at " + Expecting(run);
                return false;
            }
        }
        return true;
    }

    // The expected log read from the boundary's place on; what was found after it stays found unless the run
    // goes back.
    void ReadFrom(const sScriptRun& run, size_t boundary, bool back)
    {
        // Going on, what the continue already brought stays found.
        mCursor = back ? run.mBoundaries[boundary].mCursor : std::max(mCursor, run.mBoundaries[boundary].mCursor);
        if (back)
            mAhead.clear();
        else
            for (auto it = mAhead.begin(); it != mAhead.end();)
                it = *it < mCursor ? mAhead.erase(it) : std::next(it);
        Advance();
    }

    // The clean run from the start: each boundary's screen, scene and place in the expected log.
    bool Mark(sScriptRun& run, std::string& why)
    {
        if (!Begin(run, why))
            return false;
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        run.mBoundaries.assign(steps.size() + 1, sBoundary());
        mCursor = 0;
        mAhead.clear();
        mCompletions = 0;
        run.mLeavePoints.assign(steps.size(), {});
        const auto mark = [&](size_t at) {
            run.mBoundaries[at] = {TopScreenName(), TopScene(), SolveProgress(), HeldNow(), mCursor, true};
        };
        mark(run.mFirst);
        for (size_t i = run.mFirst; i < steps.size(); ++i) {
            const size_t logged = this->EventLog().size();
            const bool ran = this->RunStep(steps[i], why);
            for (size_t l = logged; l < this->EventLog().size(); ++l)
                if (IsLeavePoint(this->EventLog()[l]))
                    run.mLeavePoints[i].push_back(this->EventLog()[l]);
            if (!ran || this->HasFatalFailure()) {
                why = "the clean run: " + WhereIs(run.mScript, steps[i]) + ": " + why;
                return false;
            }
            if (!Follow(run, NewLines(), why)) {
                why = "the clean run after " + WhereIs(run.mScript, steps[i]) + ": " + why;
                return false;
            }
            mark(i + 1);
        }
        if (mCursor != run.mExpected.size()) {
            why = "the clean run's log ends at " + Expecting(run);
            return false;
        }
        return true;
    }

    // The boundary the continued game stands at, or npos: its screen and scene those of the boundary the files
    // on disk were left at, or of one after it past steps that only wait (the continue finished what was under
    // way), or else of the latest one before it (what was done after it is redone).
    // Whether the game stands where the clean run stood at the boundary: its screen on top and its scene.
    bool Fits(const sScriptRun& run, size_t b)
    {
        const int scene = TopScene();
        return run.mBoundaries[b].mTop == TopScreenName() && (scene < 0 || run.mBoundaries[b].mScene == scene) &&
               (!run.mBoundaries[b].mNoted || run.mBoundaries[b].mProgress == SolveProgress());
    }

    size_t ResumeAt(const sScriptRun& run, size_t from)
    {
        const auto fits = [&](size_t b) { return Fits(run, b); };
        mReopen = std::string::npos;
        mBegunAnew = false;
        // A cutscene the continue plays where the script only waits past it (a hand-over's): watched to its end.
        bool waited = false;
        for (size_t b = from; b <= run.mScript.mSteps.size() && !waited; ++b)
            waited = fits(b);
        if (!waited && std::dynamic_pointer_cast<Cutscene>(TopScreen()))
            this->WaitUntil([this] {
                return !std::dynamic_pointer_cast<Cutscene>(TopScreen()) && this->App().IsLoadingSettled();
            });
        // Back, not to a wait for another screen: what brings that screen is the step before it.
        const auto waitsForOther = [&](size_t b) {
            const std::vector<sScriptStep>& steps = run.mScript.mSteps;
            return b < steps.size() && steps[b].mVerb == "wait-for" && steps[b].mArgs[0] == "top" &&
                   steps[b].mArgs[1] != TopScreenName();
        };
        for (size_t b = from;; ++b) {
            // The screen a use brought went with the leave (the close was asked of it): the player opens it again.
            // One the save still has on its way comes by itself first. A next location the use leads on to is no
            // such screen: the step that waits for it follows the hand-over's lines.
            if (fits(b) && b > run.mFirst && run.mScript.mSteps[b - 1].mVerb == "use" && waitsForOther(b) &&
                run.mScript.mSteps[b].mArgs[1].rfind("TLocation", 0) != 0) {
                const std::string& screen = run.mScript.mSteps[b].mArgs[1];
                if (ComesOnTop(screen, kUseScreenWait))
                    continue;
                sScriptStep click;
                click.mVerb = "click";
                click.mArgs = {run.mScript.mSteps[b - 1].mArgs[1]};
                if (!this->StepTargetShown(click))
                    return b;
                mReopen = b;
                return b - 1;
            }
            if (fits(b))
                return b;
            // A text the continue no longer shows was ended by it (what followed its click runs): passed too.
            const bool ended = b < run.mScript.mSteps.size() && run.mScript.mSteps[b].mVerb == "dismiss" &&
                               !this->StepTargetShown(run.mScript.mSteps[b]);
            if (b >= run.mScript.mSteps.size() ||
                !(Passive(run.mScript.mSteps[b]) || OnScreenNotContinued(run, b) || ended))
                break;
        }
        // ... or past a cutscene that ended meanwhile.
        for (size_t b = from; b < run.mScript.mSteps.size(); ++b) {
            const sScriptStep& step = run.mScript.mSteps[b];
            if (!Passive(step) && !(step.mVerb == "click" && step.mArgs[0] == "Skip"))
                break;
            if (fits(b + 1))
                return b + 1;
        }
        for (size_t b = from; b-- > run.mFirst;) {
            if (fits(b) && !waitsForOther(b))
                return b;
            // A use that brought another screen, done before the files were left: a continue comes back to the
            // location, where a player opens that screen again by clicking what the item went on (see Reopen).
            if (fits(b) && b > run.mFirst && run.mScript.mSteps[b - 1].mVerb == "use" && mReopen == std::string::npos)
                mReopen = b;
        }
        // The location's own part done (its completion logged by then): a continue may start what follows it.
        const int completions = Count(run.mExpected, "completed ");
        if (completions > 0 &&
            Count(std::vector<std::string>(run.mExpected.begin(),
                                           run.mExpected.begin() +
                                               static_cast<std::ptrdiff_t>(run.mBoundaries[from].mCursor)),
                  "completed ") == completions)
            return run.mScript.mSteps.size();
        // The game's end passed: the rest of the script only waits for the closing screens, and the continue began
        // the whole game anew (its first location pushed, as Play on a finished game does). The run is at its end.
        bool waitsOnly = run.mName != SweepLocations().front();
        for (size_t b = from; b < run.mScript.mSteps.size() && waitsOnly; ++b)
            waitsOnly = Passive(run.mScript.mSteps[b]);
        const std::vector<std::string> coming = ComparedLog(this->EventLog(), mRead);
        if (waitsOnly && std::find(coming.begin(), coming.end(), std::string("push ") + TLocationA::kClassName) !=
                             coming.end()) {
            mBegunAnew = true;
            return run.mScript.mSteps.size();
        }
        return std::string::npos;
    }

    // The use before the boundary REOPEN brought the screen the wait there is for, and the files were left after
    // it: the continued location keeps the use done, and the player opens that screen again by a click on what the
    // item went on; the run goes on from the wait. Where the click brings nothing, the use is done again from AT.
    bool Reopen(const sScriptRun& run, size_t& at, std::string& why)
    {
        const sScriptStep& use = run.mScript.mSteps[at];
        const std::string& screen = run.mScript.mSteps[at + 1].mArgs[1];
        sScriptStep click;
        click.mLine = use.mLine;
        click.mVerb = "click";
        click.mArgs = {use.mArgs[1]};
        click.mText = "click " + use.mArgs[1];
        if (!this->StepTargetShown(click))
            return true;
        ReadFrom(run, at + 1, false);
        if (!this->RunStep(click, why)) {
            why = "reopening with a click: " + why;
            return false;
        }
        if (ComesOnTop(screen, 3.0f)) {
            ++at;
            return Follow(run, NewLines(), why);
        }
        ReadFrom(run, at, true);
        return FollowContinue(run, NewLines(), why);
    }

    // A step marked may-repeat just before the boundary is done again where what it acts on shows again; resumed
    // at the marked step itself, it waits as well for what the continue brings back to point at it.
    size_t Repeated(const sScriptRun& run, size_t at)
    {
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        size_t marked = std::string::npos;
        if (at + 1 < steps.size() && steps[at + 1].mVerb == "may-repeat")
            marked = at;
        else if (at >= 1 && at < steps.size() && steps[at].mVerb == "may-repeat")
            marked = at - 1;
        else if (at >= 2 && steps[at - 1].mVerb == "may-repeat")
            marked = at - 2;
        if (marked == std::string::npos || marked < run.mFirst)
            return at;
        // What comes back may take a moment to show (a lesson starting again points at it after a while).
        this->RunFor(2.5f);
        for (int i = 0; i < static_cast<int>(3.0f / this->GetStep()); ++i) {
            if (this->StepTargetShown(steps[marked]))
                return marked;
            this->Step();
        }
        return at;
    }

    // After Play: where the run goes on, the lines of the continue followed from where the files were left
    // (FROM). False with why when the continued game stands nowhere in the script or logged what it should not.
    bool Resume(const sScriptRun& run, size_t left, size_t from, size_t& at, std::string& why, bool down = false)
    {
        at = ResumeAt(run, from);
        // A trophy's popup that the continue brings is no text to click away: it is answered as trophies are, by
        // its own step or before the next input.
        const auto game = std::dynamic_pointer_cast<GamesBase>(TopScreen());
        const bool trophy = game && game->GetMenu() && game->GetMenu()->IsTrophyPopupShown();
        if (at != std::string::npos && !trophy &&
            (at >= run.mScript.mSteps.size() || run.mScript.mSteps[at].mVerb != "dismiss")) {
            // A text the continue shows (a first visit's arrival) is clicked away first, as a player would.
            sScriptStep dismiss;
            dismiss.mVerb = "dismiss";
            if (this->StepTargetShown(dismiss) && !this->RunStep(dismiss, why))
                return false;
        }
        if (at != std::string::npos)
            at = Repeated(run, at);
        // A down between two saves leaves the location's state of the last one: where the inventory shows the
        // continue went back further than its screen tells, the run goes back to the last boundary that had it.
        const std::multiset<std::string> held = HeldNow();
        if (down && at != std::string::npos && mReopen == std::string::npos && at <= run.mScript.mSteps.size()) {
            const auto same = [&](size_t b) { return run.mBoundaries[b].mNoted && run.mBoundaries[b].mHeld == held; };
            // Only over steps that can be done again now: what they act on shows (a find taken before the files
            // were written is not back to take again).
            const auto redoable = [&](const sScriptStep& step) {
                if (step.mVerb == "take" || step.mVerb == "click" || step.mVerb == "double-click")
                    return this->StepTargetShown(step);
                if (step.mVerb == "use")
                    return held.count(step.mArgs[0]) > 0;
                return Passive(step) || step.mVerb == "put-back";
            };
            if (std::dynamic_pointer_cast<TLocationBase>(TopScreen()) && !same(at))
                for (size_t b = at; b-- > run.mFirst && Fits(run, b) && redoable(run.mScript.mSteps[b]);)
                    if (same(b)) {
                        at = b;
                        break;
                    }
        }
        // Takes and uses the continue undid (they were under way when the files were written: the item lies again
        // or is held again) are done again.
        if (at != std::string::npos && mReopen == std::string::npos) {
            const auto undone = [&](size_t boundary) {
                const sScriptStep& step = run.mScript.mSteps[boundary - 1];
                const std::string item = step.mArgs.empty() ? std::string() : step.mArgs[0];
                const sBoundary& then = run.mBoundaries[boundary];
                if (!then.mNoted)
                    return false;
                if (step.mVerb == "take")
                    return held.count(item) < then.mHeld.count(item) && this->StepTargetShown(step);
                if (step.mVerb == "use")
                    return held.count(item) > then.mHeld.count(item);
                return false;
            };
            while (at > run.mFirst && at <= run.mScript.mSteps.size() && Fits(run, at - 1) && undone(at))
                --at;
        }
        if (at == std::string::npos) {
            why = "the continued game (" + TopScreenName() + ", scene " + std::to_string(TopScene()) +
                  ") stands at no step boundary";
            return false;
        }
        // For the machine gone down, only what was logged by the boundary its files were left at.
        if (at < left)
            KeepMarks(run, at, from < left ? run.mBoundaries[from].mCursor : run.mExpected.size());
        if (from < left)
            ReadFrom(run, from, true);
        if (!FollowContinue(run, NewLines(), why))
            return false;
        // Begun anew, the closing screens were cut: what they still had to report (the location's completion at
        // the credits' end) went with the ended game, whose end the new game shows reached.
        if (mBegunAnew)
            for (size_t i = mCursor; i < run.mExpected.size(); ++i)
                mCompletions += mAhead.count(i) == 0 && run.mExpected[i].compare(0, 10, "completed ") == 0 ? 1 : 0;
        const size_t reopen = mReopen;
        ReadFrom(run, at, at < from);
        return reopen != at + 1 || Reopen(run, at, why);
    }

    // A step of a run that waits to leave or was continued; the boundary moved past it. A wait for a screen, or a
    // cutscene's skip, that the game went past while the run or the loader waited is passed over to the boundary
    // it stands at; right after a continue, a text to click away that does not come back is passed over.
    bool SweepStep(const sScriptRun& run, size_t& b, bool resumed, std::string& why)
    {
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        const auto waits = [&](const sScriptStep& step) {
            return step.mVerb == "wait" || (step.mVerb == "wait-for" && step.mArgs[0] == "top") ||
                   (step.mVerb == "click" && step.mArgs[0] == "Skip");
        };
        const sScriptStep& step = steps[b];
        // The loader's screen first: on a busy machine the game may go on past the screen waited for while the
        // loader works (the entrance's cutscene plays out as the memory board loads).
        if (waits(step) && step.mVerb != "wait" && TopScreenName() == "LoadingScreen")
            this->WaitUntil([this] { return TopScreenName() != "LoadingScreen" && this->App().IsLoadingSettled(); });
        // A screen whose coming the expected log has next, not yet logged, is still to come (the location the
        // loader brought shows a moment before its arrival's cutscene).
        const auto comes = [&](const std::string& screen) {
            const std::string push = "push " + screen;
            const std::vector<std::string> logged = ComparedLog(this->EventLog(), mRead);
            return std::find(logged.begin(), logged.end(), push) == logged.end() &&
                   Ahead(run, [&](const std::string& expected) { return expected == push; });
        };
        const bool gone = step.mVerb == "wait-for"
                              ? step.mArgs[0] == "top" && TopScreenName() != step.mArgs[1] && !comes(step.mArgs[1])
                          : step.mVerb == "click" && step.mArgs[0] == "Skip"
                              ? std::dynamic_pointer_cast<Cutscene>(TopScreen()) == nullptr
                              : false;
        if (gone)
            for (size_t a = b + 1; a <= steps.size(); ++a) {
                if (Fits(run, a)) {
                    // A cutscene that ended by itself was not skipped: its skip is not to be looked for.
                    if (step.mVerb == "click")
                        if (const std::optional<size_t> skip = Ahead(
                                run, [](const std::string& expected) { return expected.compare(0, 5, "skip ") == 0; }))
                            Match(run, run.mExpected[*skip]);
                    b = a;
                    return true;
                }
                if (a >= steps.size() || !waits(steps[a]))
                    break;
            }
        // A continue puts a carried item back by itself.
        if (step.mVerb == "put-back") {
            const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(TopScreen());
            if (location && !location->GetCarried()) {
                ++b;
                return true;
            }
        }
        // Right after a continue, a click that was to bring another screen may have gone with the leave (the
        // files were written before it took effect): the player, seeing nothing come, clicks again.
        if (resumed && step.mVerb == "wait-for" && step.mArgs[0] == "top" && b > run.mFirst &&
            (steps[b - 1].mVerb == "click" || steps[b - 1].mVerb == "double-click")) {
            const std::string& screen = step.mArgs[1];
            if (!ComesOnTop(screen, kUseScreenWait) && this->StepTargetShown(steps[b - 1]) &&
                !this->RunStep(steps[b - 1], why)) {
                why = "clicking again what was to bring " + screen + ": " + why;
                return false;
            }
        }
        if (resumed && step.mVerb == "dismiss") {
            bool shown = false;
            for (int i = 0; i < static_cast<int>(3.0f / this->GetStep()) && !shown; ++i) {
                shown = this->StepTargetShown(step);
                if (!shown)
                    this->Step();
            }
            if (!shown) {
                ++b;
                return true;
            }
        }
        if (!this->RunStep(step, why) || this->HasFatalFailure()) {
            // A text that a continue no longer shows is not there to click away.
            if (step.mVerb == "dismiss" && !this->HasFatalFailure() && why.compare(0, 7, "no text") == 0) {
                ++b;
                return true;
            }
            return false;
        }
        b = DoneAhead(run, b + 1);
        return true;
    }

    // The minigame on top as a solve step began, held until the step's boundary is read: a game that won and
    // closed still tells its win. The trap's stage then. A location, the board or the labyrinth that hand a
    // location over are only looked at while the game keeps them (a search's win and a completion are logged, and
    // a location kept past its hand-over would be a leak); whoever holds one lets it go before a leave or a reboot.
    struct sSolving {
        std::shared_ptr<Widget> mScreen;
        std::weak_ptr<Widget> mSeen;
        int mTrapStage = 0;
    };
    sSolving SolvingNow(const sScriptStep& step)
    {
        if (step.mVerb != "solve" && step.mVerb != "solve-stage")
            return sSolving();
        const std::shared_ptr<Widget> top = TopScreen();
        const bool held = !std::dynamic_pointer_cast<TLocationBase>(top) && !std::dynamic_pointer_cast<TLabirynth>(top) &&
                          !std::dynamic_pointer_cast<TMemoBoard>(top);
        sSolving now{held ? top : nullptr, top};
        if (const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(now.mScreen))
            now.mTrapStage = trap->GetStage();
        return now;
    }

    // Whether the solve begun on BEGAN has shown its win by now (PROGRESS: SolveProgress then, LOGGED: the log's
    // size then). Only the game's word counts: a won search or a completed location logged, or the solve's own
    // game won (a stage or gem on a game played a stage per step). Its screen off the top is no win: a screen
    // pushed over it, or a close that takes it down unwon, leaves the solve to do.
    bool SolveWon(const sSolving& began, const std::string& verb, int progress, size_t logged)
    {
        const std::vector<std::string>& log = this->EventLog();
        const bool said =
            std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(logged, log.size())), log.end(),
                        [](const std::string& line) {
                            return line.compare(0, 11, "won search ") == 0 || line.compare(0, 10, "completed ") == 0;
                        });
        const std::shared_ptr<Widget> solving = began.mScreen ? began.mScreen : began.mSeen.lock();
        if (said || !solving)
            return said;
        if (const auto board = std::dynamic_pointer_cast<TMemoBoard>(solving))
            return board->GetGemCount() + (board->IsMinigameEnded() ? 100 : 0) != progress;
        if (const auto trap = std::dynamic_pointer_cast<TrapMiniGame>(solving))
            return trap->GetStagesLeft() != progress || trap->GetStage() != began.mTrapStage ||
                   (trap->IsStageComplete() && (verb == "solve-stage" || trap->GetStagesLeft() < 2));
        // A win's end still to run counts: a solve never skips, and a leave runs that end.
        if (const auto wheels = std::dynamic_pointer_cast<TMinigameWheels2D>(solving))
            return wheels->IsGameFinished() || wheels->HasPendingEnd();
        if (const auto matching = std::dynamic_pointer_cast<TwoMatchingMinigame>(solving)) {
            const std::shared_ptr<TwoMatchingGame>& stages = matching->GetGame();
            return matching->IsFinishCalled() || (stages && stages->IsLastStage() && stages->IsNextStageComing());
        }
        if (const auto rotate = std::dynamic_pointer_cast<TRotateGame>(solving))
            return rotate->IsAllDone() || (rotate->IsSingleStage() && rotate->IsStageDone()) ||
                   rotate->HasPendingEnd();
        if (const auto hidden = std::dynamic_pointer_cast<HiddenMatchingElements>(solving))
            return hidden->IsWon() || hidden->HasPendingEnd();
        if (const auto riddle = std::dynamic_pointer_cast<TRiddleGame>(solving))
            return riddle->IsWon();
        if (const auto labyrinth = std::dynamic_pointer_cast<TLabirynth>(solving))
            return labyrinth->IsWon();
        if (const auto game = std::dynamic_pointer_cast<TMinigameBase>(solving))
            return game->IsMinigameCompleted() || game->HasPendingEnd() ||
                   (game->HasEnded() && game->IsStageCompleted());
        return false;
    }

    // The boundary a step broken off at a leave point leaves the game at. The step's input given, the game
    // stands past the step: it is left as after it. A solve gives many inputs: it is past only on its win's
    // evidence (SolveWon), SOLVING the screen on top as it began. LOGGED: the log's size as the step began.
    size_t LeftBoundary(const sScriptRun& run, size_t step, int inputs, int progress, size_t logged,
                        const sSolving& solving)
    {
        const std::string& verb = run.mScript.mSteps[step].mVerb;
        const std::vector<std::string>& log = this->EventLog();
        const bool solved = (verb != "solve" && verb != "solve-stage") || SolveWon(solving, verb, progress, logged);
        // A use takes two inputs (the item picked up, then the click on its target): only the second does it, and
        // an item left in the hand goes back with the continue.
        bool used = true;
        if (verb == "use" && !run.mScript.mSteps[step].mArgs.empty()) {
            const std::string use = "use " + run.mScript.mSteps[step].mArgs[0] + " on ";
            used = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(std::min(logged, log.size())), log.end(),
                               [&](const std::string& line) { return line.compare(0, use.size(), use) == 0; });
        }
        return this->GetInputsGiven() != inputs && solved && used ? step + 1 : step;
    }

    // The boundary after a click that did at once what a later click of the script on the same thing did in the
    // clean run, with only waits between them (the first came while what it waits for was under way, and a
    // continue finished that): the one after that later click, where the game stands. Else B itself.
    size_t DoneAhead(const sScriptRun& run, size_t b)
    {
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        const sScriptStep& done = steps[b - 1];
        if (done.mVerb != "click" || Fits(run, b))
            return b;
        for (size_t a = b; a < steps.size(); ++a) {
            if (steps[a].mVerb == done.mVerb && steps[a].mArgs == done.mArgs)
                return Fits(run, a + 1) ? a + 1 : b;
            if (!Passive(steps[a]))
                break;
        }
        return b;
    }

    // One run from the start: after each step from the script's first on, the chosen leave, a continue, and the
    // script on from where the continued game stands. A failure is noted and the run carries on from a clean
    // replay to the boundary after it.
    void Sweep(sScriptRun& run, const std::function<sLeave(size_t)>& choose, sTally& tally)
    {
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        std::string why;
        std::string lastLeave = "none";
        const auto fail = [&](const std::string& what) {
            tally.mFailures.push_back(run.mName + ": " + what + " (the leave before: " + lastLeave + ")" + LogTail());
        };
        size_t b = run.mFirst;
        size_t nextLeave = run.mFirst;
        std::vector<Files> filesAt(steps.size() + 1);
        int failures = 0;
        // A clean replay from the start to the boundary; the leaves go on after it. The files at each boundary
        // are this life's: a machine gone down later goes back to the first boundary that had them.
        const auto replayTo = [&](size_t to) -> bool {
            if (++failures > 12 || !Begin(run, why))
                return false;
            std::fill(filesAt.begin(), filesAt.end(), Files());
            filesAt[run.mFirst] = ReadFolder(PlayerFolder());
            for (size_t i = run.mFirst; i < to; ++i) {
                if (!this->RunStep(steps[i], why) || this->HasFatalFailure())
                    return false;
                filesAt[i + 1] = ReadFolder(PlayerFolder());
            }
            // The replay's own lines read as the clean run's were: a step may log a little more or less by its
            // end than it did then (a hand-over a frame sooner), and the boundary's place in the log would be off.
            mCursor = 0;
            mAhead.clear();
            mKept.clear();
            mCompletions = 0;
            if (!Follow(run, NewLines(), why))
                return false;
            b = to;
            nextLeave = to;
            filesAt[b] = ReadFolder(PlayerFolder());
            lastLeave = "none, after a clean replay";
            return true;
        };
        if (!Begin(run, why)) {
            fail(why);
            return;
        }
        mCompletions = 0;
        mCursor = 0;
        mAhead.clear();
        mKept.clear();
        filesAt[b] = ReadFolder(PlayerFolder());
        bool resumed = false;
        while (true) {
            const sLeave leave = b >= nextLeave ? choose(b) : sLeave();
            // A leave in the middle of a step: the step run until its leave point, and broken off there.
            std::string midStep;
            // A step that ran to its end without its leave point (the replay did not log it: it went by while a
            // continue redid the step): its index and whether it did what it is for.
            std::optional<std::pair<size_t, bool>> ranWhole;
            if (leave.mLeave && leave.mEvent >= 0 && b < steps.size()) {
                const size_t step = b;
                const int inputs = this->GetInputsGiven();
                const int progress = SolveProgress();
                sSolving solving = SolvingNow(steps[b]);
                const size_t logged = this->EventLog().size();
                bool broken = false;
                bool ran = false;
                ArmEventLeave(leave.mEvent, leave.mFrames);
                try {
                    ran = SweepStep(run, b, resumed, why);
                } catch (const sLeaveNow&) {
                    broken = true;
                }
                DisarmEventLeave();
                if (!broken) {
                    ++tally.mMissed;
                    ranWhole = std::make_pair(step, ran);
                } else {
                    resumed = false;
                    char frames[32];
                    std::snprintf(frames, sizeof frames, " +%d frames", leave.mFrames);
                    midStep = "at \"" + mLeftAt + "\"" + (leave.mFrames > 0 ? frames : "") + " in " +
                              WhereIs(run.mScript, steps[step]);
                    b = LeftBoundary(run, step, inputs, progress, logged, solving);
                    solving = sSolving();
                    if (!CanLeave(leave.mWay)) {
                        ++tally.mNoMenu;
                        if (!replayTo(step + 1))
                            break;
                        continue;
                    }
                }
            }
            if (leave.mLeave && !ranWhole && CanLeave(leave.mWay)) {
                const std::string where =
                    b == run.mFirst ? std::string("at the start") : "after " + WhereIs(run.mScript, steps[b - 1]);
                char moment[16];
                std::snprintf(moment, sizeof moment, "%.1f", leave.mMoment);
                const std::string how = std::string(SweepWayName(leave.mWay)) +
                                        (midStep.empty() ? " at +" + std::string(moment) + " s " + where : " " + midStep);
                if (leave.mMoment > 0.0f && midStep.empty())
                    this->RunFor(leave.mMoment);
                if (!Follow(run, NewLines(), why)) {
                    fail("waiting to leave " + how + ": " + why);
                    if (b >= steps.size() || !replayTo(b + 1))
                        break;
                    continue;
                }
                // The machine gone down leaves the files of the last save: the first boundary that had them.
                size_t from = b;
                if (leave.mWay == eSweepWay::Abrupt) {
                    const Files now = ReadFolder(PlayerFolder());
                    for (size_t i = run.mFirst; i <= b; ++i)
                        if (filesAt[i] == now) {
                            from = i;
                            break;
                        }
                }
                bool noMenu = false;
                if (!CanLeave(leave.mWay)) {
                    ++tally.mNoMenu;
                } else if (LeaveAndPlay(leave.mWay, why, noMenu)) {
                    ++tally.mLeaves;
                    lastLeave = how;
                    size_t at = 0;
                    if (!Resume(run, b, from, at, why, leave.mWay == eSweepWay::Abrupt)) {
                        fail(how + ": " + why);
                        if (b >= steps.size() || !replayTo(b + 1))
                            break;
                        continue;
                    }
                    tally.mRedone += at < b ? static_cast<int>(b - at) : 0;
                    // A new game begun after the game's end holds nothing of this run to leave.
                    nextLeave = mBegunAnew ? steps.size() + 1 : b + 1;
                    b = at;
                    resumed = true;
                    filesAt[b] = ReadFolder(PlayerFolder());
                    continue;
                } else if (noMenu) {
                    ++tally.mNoMenu;
                    // The game no longer stands where the script does: played again to here, and on without a leave.
                    // A step broken off for the leave has no rest to play: played again past it.
                    if (!midStep.empty()) {
                        if (!replayTo(std::min(b + 1, steps.size())))
                            break;
                        continue;
                    }
                    if (mKeyClosedAScreen) {
                        if (b >= steps.size() || !replayTo(b))
                            break;
                        nextLeave = b + 1;
                        continue;
                    }
                } else {
                    ++tally.mLeaves;
                    lastLeave = how;
                    fail(how + ": " + why);
                    if (this->HasFatalFailure() || b >= steps.size() || !replayTo(b + 1))
                        break;
                    continue;
                }
            }
            if (!ranWhole && b >= steps.size())
                break;
            const size_t step = ranWhole ? ranWhole->first : b;
            if (!(ranWhole ? ranWhole->second : SweepStep(run, b, resumed, why))) {
                fail(WhereIs(run.mScript, steps[step]) + ": " + why);
                if (this->HasFatalFailure() || !replayTo(step + 1))
                    break;
                continue;
            }
            resumed = false;
            if (!Follow(run, NewLines(), why)) {
                fail("after " + WhereIs(run.mScript, steps[step]) + ": " + why);
                if (!replayTo(b))
                    break;
                continue;
            }
            filesAt[b] = ReadFolder(PlayerFolder());
        }
        if (b >= steps.size()) {
            if (mCursor != run.mExpected.size())
                fail("the log ends at " + Expecting(run));
            const int expected = Count(run.mExpected, "completed ");
            if (mCompletions != expected)
                fail("completed " + std::to_string(mCompletions) + " times, not " + std::to_string(expected));
        } else {
            fail("the run stopped at " + WhereIs(run.mScript, steps[b]));
        }
        const std::string output = AllOutput();
        for (const char* line : {"There is no function info", "Loading boost::function failed"})
            if (output.find(line) != std::string::npos)
                fail(std::string("the game printed \"") + line + "\"");
    }

    // The machine going down at each step's end and at each of its leave points that TAKES chooses (the frames it
    // sets after the point), in one clean run from the start that notes the files on disk there; then each set of
    // files a down would leave continued once, from the boundary it was left at, to the end.
    void SweepDowns(sScriptRun& run, const std::function<bool(size_t step, int point, int& frames)>& takes,
                    sTally& tally)
    {
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        std::string why;
        const auto fail = [&](const std::string& what) {
            tally.mFailures.push_back(run.mName + ": " + what + LogTail());
        };
        struct sDown {
            Files mFiles;
            size_t mBoundary;
            size_t mFrom; // the first boundary that had these files: what was done after it is lost
            std::string mWhen;
            int mCompletions; // completions logged when the files were taken
        };
        std::vector<sDown> downs;
        std::set<Files> seen;
        // The files at each boundary the run stood at; a down goes back to the first one that had its files, the
        // inventory alone cannot tell (a tool used and kept, a find put back in its place).
        std::vector<Files> filesAt(steps.size() + 1);
        const auto note = [&](size_t boundary, const std::string& when, int more = 0) {
            if (!CanLeave(eSweepWay::Abrupt))
                return;
            Files files = ReadFolder(PlayerFolder());
            if (!seen.insert(files).second) {
                ++tally.mSameFiles;
                return;
            }
            size_t from = boundary;
            for (size_t i = run.mFirst; i <= boundary && i < filesAt.size(); ++i)
                if (!filesAt[i].empty() && filesAt[i] == files) {
                    from = i;
                    break;
                }
            downs.push_back({std::move(files), boundary, from, when, mCompletions + more});
        };
        if (!Begin(run, why)) {
            fail(why);
            return;
        }
        mCursor = 0;
        mAhead.clear();
        mKept.clear();
        mCompletions = 0;
        for (size_t b = run.mFirst; b <= steps.size();) {
            filesAt[b] = ReadFolder(PlayerFolder());
            int frames = 0;
            if (takes(b, -1, frames)) {
                note(b, b == run.mFirst ? std::string("at the start") : "after " + WhereIs(run.mScript, steps[b - 1]));
            }
            if (b == steps.size())
                break;
            const size_t step = b;
            // Each leave point of the step taken where it comes: the files then, as after the step once its input
            // is given.
            const size_t logged = this->EventLog().size();
            const int inputs = this->GetInputsGiven();
            const int progress = SolveProgress();
            const sSolving solving = SolvingNow(steps[step]);
            size_t read = logged;
            int point = 0;
            std::vector<std::pair<int, std::string>> waiting; // frames left, the point's line
            this->SetAfterFrame([&] {
                const std::vector<std::string>& log = this->EventLog();
                for (; read < log.size(); ++read) {
                    int after = 0;
                    if (IsLeavePoint(log[read]) && takes(step, point++, after))
                        waiting.emplace_back(after, log[read]);
                }
                for (auto it = waiting.begin(); it != waiting.end();) {
                    if (it->first-- > 0) {
                        ++it;
                        continue;
                    }
                    const size_t boundary = LeftBoundary(run, step, inputs, progress, logged, solving);
                    // The step's lines are followed once it ends: a completion it logged by now counts already.
                    int completed = 0;
                    for (size_t l = logged; l < log.size(); ++l)
                        completed += log[l].compare(0, 10, "completed ") == 0 ? 1 : 0;
                    note(boundary, "at \"" + it->second + "\" in " + WhereIs(run.mScript, steps[step]), completed);
                    it = waiting.erase(it);
                }
            });
            const bool ran = SweepStep(run, b, false, why);
            DisarmEventLeave();
            if (!ran) {
                fail("the run that notes the files: " + WhereIs(run.mScript, steps[step]) + ": " + why);
                return;
            }
            if (!Follow(run, NewLines(), why)) {
                fail("the run that notes the files, after " + WhereIs(run.mScript, steps[step]) + ": " + why);
                return;
            }
        }
        for (const sDown& down : downs) {
            const std::string how = "Abrupt " + down.mWhen;
            ++tally.mLeaves;
            Reboot(down.mFiles);
            if (this->HasFatalFailure())
                return;
            mKept.clear();
            ReadFrom(run, down.mBoundary, true);
            mCompletions = Count(std::vector<std::string>(run.mExpected.begin(),
                                                          run.mExpected.begin() + static_cast<std::ptrdiff_t>(mCursor)),
                                 "completed ");
            size_t at = 0;
            if (!PlayFromMenu(why) || !Resume(run, down.mBoundary, down.mFrom, at, why, true)) {
                fail(how + ": " + why);
                continue;
            }
            // Continued past the location (the files had the next one begun): its completion came before the down.
            if (at >= steps.size())
                mCompletions = std::max(mCompletions, down.mCompletions);
            tally.mRedone += static_cast<int>(down.mBoundary - std::min(at, down.mBoundary));
            bool finished = true;
            for (size_t i = at; i < steps.size() && finished;) {
                const size_t step = i;
                if (!SweepStep(run, i, i == at, why)) {
                    fail(how + ", then " + WhereIs(run.mScript, steps[step]) + ": " + why);
                    finished = false;
                } else if (!Follow(run, NewLines(), why)) {
                    fail(how + ", then after " + WhereIs(run.mScript, steps[step]) + ": " + why);
                    finished = false;
                }
            }
            if (this->HasFatalFailure())
                return;
            if (!finished)
                continue;
            if (mCursor != run.mExpected.size())
                fail(how + ": the log ends at " + Expecting(run));
            const int expected = Count(run.mExpected, "completed ");
            if (mCompletions != expected)
                fail(how + ": completed " + std::to_string(mCompletions) + " times, not " + std::to_string(expected));
        }
        const std::string output = AllOutput();
        for (const char* line : {"There is no function info", "Loading boost::function failed"})
            if (output.find(line) != std::string::npos)
                fail(std::string("the game printed \"") + line + "\"");
    }

    // ------------------------------------------------------------------ saves kept from a build

    // A player's folder left by the in-game menu at a boundary of a script, with where the script stands there:
    // its boundary, its place in the expected log, the screen and scene on top, and the step that comes next.
    struct sKeptWalk {
        Files mFiles;
        size_t mBoundary = 0;
        std::string mNext;
        std::vector<sBoundary> mBoundaries; // as the clean run of the build that kept it marked them
    };

    static std::filesystem::path KeptWalksFolder()
    {
        return std::filesystem::path(QM_SOURCE_DIR) / "tests" / "data" / "saves" / "walks";
    }

    // Played from the start to the boundary and left there by the in-game menu; the folder written.
    bool KeepWalk(sScriptRun& run, size_t boundary, const std::filesystem::path& folder, std::string& why)
    {
        if (!Begin(run, why))
            return false;
        for (size_t i = run.mFirst; i < boundary; ++i)
            if (!this->RunStep(run.mScript.mSteps[i], why))
                return false;
        bool noMenu = false;
        if (!LeaveAndPlay(eSweepWay::Menu, why, noMenu, false)) {
            why = noMenu ? "no menu" : why;
            return false;
        }
        namespace fs = std::filesystem;
        std::error_code error;
        fs::remove_all(folder, error);
        WriteFolder(folder / "player", ReadFolder(PlayerFolder()));
        std::ofstream out(folder / "where");
        out << "boundary " << boundary << "\nnext "
            << (boundary < run.mScript.mSteps.size() ? run.mScript.mSteps[boundary].mText : std::string("end")) << "\n";
        for (const sBoundary& mark : run.mBoundaries)
            out << "mark " << mark.mCursor << " " << mark.mScene << " " << mark.mTop << "\n";
        return true;
    }

    static bool ReadKeptWalk(const std::filesystem::path& folder, sKeptWalk& kept)
    {
        std::ifstream in(folder / "where");
        std::string word;
        while (in >> word) {
            if (word == "boundary") {
                in >> kept.mBoundary;
            } else if (word == "mark") {
                sBoundary mark;
                in >> mark.mCursor >> mark.mScene;
                std::getline(in, mark.mTop);
                mark.mTop = mark.mTop.empty() ? mark.mTop : mark.mTop.substr(1);
                kept.mBoundaries.push_back(mark);
            } else if (word == "next") {
                std::getline(in, kept.mNext);
                kept.mNext = kept.mNext.empty() ? kept.mNext : kept.mNext.substr(1);
            }
        }
        kept.mFiles = ReadFolder(folder / "player");
        return kept.mBoundary < kept.mBoundaries.size() && !kept.mFiles.empty();
    }

    // The kept folder booted and Play clicked; the screen then on top as T, or null (a failure is added).
    template <class T>
    std::shared_ptr<T> OpenKeptWalk(const std::string& walk)
    {
        sKeptWalk kept;
        if (!ReadKeptWalk(KeptWalksFolder() / walk, kept)) {
            ADD_FAILURE() << walk << " is not kept";
            return nullptr;
        }
        Reboot(kept.mFiles);
        std::string why;
        if (HasFatalFailure() || !PlayFromMenu(why)) {
            ADD_FAILURE() << walk << ": " << why;
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(TopScreen());
    }

    // The kept folder booted, Play clicked, and the script played on from its boundary to the end; failures are
    // added.
    void ContinueKeptWalk(const std::string& name, const sKeptWalk& kept)
    {
        sScriptRun run;
        run.mName = name;
        std::string error;
        ASSERT_TRUE(ReadWalkthroughScript(WalkthroughFolder() + "/" + name + ".script", run.mScript, error)) << error;
        std::vector<std::string> expected = ReadLogFile(WalkthroughFolder() + "/" + name + ".log");
        const auto mark = std::find(expected.begin(), expected.end(), "hand-over");
        if (mark != expected.end())
            expected.erase(expected.begin(), mark + 1);
        run.mExpected = expected;
        const std::vector<sScriptStep>& steps = run.mScript.mSteps;
        ASSERT_EQ(kept.mBoundaries.size(), steps.size() + 1) << "the script changed since the save was kept";
        ASSERT_EQ(kept.mBoundary < steps.size() ? steps[kept.mBoundary].mText : std::string("end"), kept.mNext)
            << "the script changed since the save was kept";
        run.mBoundaries = kept.mBoundaries;
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].mVerb == "hand-over")
                run.mFirst = i + 1;
        Reboot(kept.mFiles);
        ASSERT_FALSE(this->HasFatalFailure());
        std::string why;
        ASSERT_TRUE(PlayFromMenu(why)) << why;
        mCursor = run.mBoundaries[kept.mBoundary].mCursor;
        mAhead.clear();
        mKept.clear();
        mCompletions = 0;
        size_t at = 0;
        ASSERT_TRUE(Resume(run, kept.mBoundary, kept.mBoundary, at, why)) << why << LogTail();
        const size_t from = mCursor;
        for (size_t i = at; i < steps.size(); ++i) {
            ASSERT_TRUE(this->RunStep(steps[i], why))
                << WhereIs(run.mScript, steps[i]) << ": " << why << " (resumed at " << at << ")" << LogTail();
            ASSERT_FALSE(this->HasFatalFailure());
            ASSERT_TRUE(Follow(run, NewLines(), why))
                << "after " << WhereIs(run.mScript, steps[i]) << ": " << why << LogTail();
        }
        EXPECT_EQ(mCursor, run.mExpected.size()) << "the log ends at " << Expecting(run);
        EXPECT_EQ(mCompletions,
                  Count(std::vector<std::string>(run.mExpected.begin() + static_cast<std::ptrdiff_t>(from),
                                                 run.mExpected.end()),
                        "completed "));
        const std::string output = AllOutput();
        for (const char* line : {"There is no function info", "Loading boost::function failed"})
            EXPECT_EQ(output.find(line), std::string::npos) << line;
    }

    Files mBootFiles;
    std::string mOutput;
    std::set<std::string> mMissed; // names the data lacks, looked up by the games so far
    size_t mRead = 0;
    int mCompletions = 0;
    size_t mCursor = 0;        // the first line of the expected log not yet found
    size_t mReopen = std::string::npos; // ResumeAt: the wait after a use whose screen a click may open again
    bool mBegunAnew = false;            // ResumeAt: the continue began a new game after the game's end
    bool mKeyClosedAScreen = false;     // LeaveAndPlay: the Escape meant to open the menu closed a screen instead
    std::string mLeftAt;                // ArmEventLeave: the leave point the step was broken off at
    // PlayFromMenu: a continued game screen must be drawn within a second. The part of the sweep in the default
    // run leaves it out: continues through a hand-over (G to H, the entrance to the board) keep their cover up
    // for longer, a fault still open.
    bool mCheckDrawn = true;
    std::set<size_t> mAhead;   // lines after it found already
    std::set<size_t> mKept;    // marks the files keep, which a redo need not make again
};

} // namespace Mivo
