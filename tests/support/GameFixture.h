// GameFixture: the game booted inside the test process through its real start-up path (the process's
// System, the window's main loop, GameApp) on the null renderer, or with OpenGL for display tests, with SDL's
// dummy drivers and the generated data plus the test pack, HOME and the XDG folders on a fresh temporary
// folder. Frames run on a stepped clock; input goes through SDL's event queue, the window's messages, the
// input manager and the widget manager, as a player's would. Sounds started are logged, standard output is
// captured, and display tests read the frame's pixels. Every lookup of a name the data lacks is noted, and fails
// the test in strict mode; the random generators start seeded, and process-wide state is put back after each game.
//
//     class DoorTest : public GameFixture {};
//     TEST_F(DoorTest, ...) { Show(scene); ClickClip(*scene->GetScene(), "_root.Door"); RunFor(2.0f); ... }
#pragma once

#include "base/TRect.h"
#include "support/GameBoot.h"
#include "support/GameProcess.h"
#include "support/WidgetPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

class ButtonEx;
class ClipBase;
class GamesBase;
class PakInterface;
class cResInstance;
class PlayerProfile;
class Scene;
class TakeUseGamesBase;
class TMenuScreen;
class Widget;
class WinMainLoop;

// An image a scene's clip draws unturned, its box in game coordinates.
struct sDrawnPicture {
    std::string mImageId;
    TRect<int> mBox;
};

// The images a clip and the clips under it draw (an item set into a slot with its slot), shown and unturned, each
// with its box in game coordinates, in their drawing order; steady only: those drawn opaque and unscaled too; with faders: the pictures faders draw at their
// full value as well.
void CollectDrawnImages(const ClipBase& clip, std::vector<sDrawnPicture>& out, bool steadyOnly = false,
                        bool withFaders = false);

class GameFixture : public ::testing::Test {
    // Plays the labyrinth through the fixture's input.
    friend class LabyrinthDriver;

protected:
    GameFixture();
    ~GameFixture() override;

    // Boots the game and waits for the start-up groups; a failure fails the test.
    void SetUp() override;
    void TearDown() override;
    // Display tests answer true: the game draws with OpenGL in a real window (under Xvfb).
    virtual bool UseOpenGl() const { return false; }
    // Added to the command line after the renderer switch (for example "/cutscene FILE").
    virtual std::string ExtraCommandLine() const { return std::string(); }
    // Runs before the boot, once HOME and the XDG folders point into the test's scratch folder.
    virtual void BeforeBoot() {}
    // Archives the boot mounts over the data (a file in one stands in for the data's file of its name).
    virtual std::vector<std::string> OverPaks() const { return {}; }
    // Writes the values (by unqualified key) into the settings file the boot reads; for BeforeBoot.
    static void WriteSettings(const std::vector<std::pair<std::string, int>>& values);
    // Writes profile `number` (as UseProfile names it) as the last run's player; for BeforeBoot. The menu's
    // start-up check makes it current, as for a returning player, instead of asking for a new profile's name.
    static void WriteLastPlayer(int number);
    // The game ends as a process that quits ends it, its shutdown run (what it writes on the way out is on disk);
    // the test's folders stay for a look until TearDown.
    void EndGame();

    // ---- time

    // One frame, the clock advanced by the step first.
    void Step();
    // Frames covering the seconds (rounded to whole steps).
    void RunFor(float seconds);
    // 0.01 s unless set; whole milliseconds.
    void SetStep(float seconds);
    float GetStep() const { return static_cast<float>(mBoot.StepMs()) * 0.001f; }
    // Seconds of game time since the boot.
    float Now() const { return static_cast<float>(mBoot.NowMs() - kStartMs) * 0.001f; }
    // Steps until the background loader is done and its end was taken up; false after three minutes of real time.
    bool WaitForLoading();
    // Steps until the condition holds, waiting out any loading on the way (the loader keeps real time, not the
    // stepped clock); false after three minutes of real time, a guard against a hang and not a measure.
    bool WaitUntil(const std::function<bool()>& condition);
    // Steps until the start-up has settled on the main menu (the intro screen released); the menu, or null
    // after a minute of game time.
    std::shared_ptr<Widget> WaitForMainMenu();
    // Steps until the main menu is on top and built (its Play button and profile list made); the menu, or null
    // (a failure added) after 6000 steps.
    std::shared_ptr<TMenuScreen> WaitForBuiltMenu();
    // The built menu with its profile check run (1.5 s after its build) and its column settled.
    std::shared_ptr<TMenuScreen> SettledMenu();

    // ---- screens, resources, profiles

    FixtureGameApp& App() { return *mBoot.App(); }
    // Pushed over the top screen (removing it from the widget manager) and shown by the next frame.
    void Show(const std::shared_ptr<Widget>& screen);
    // Steps until a screen of the type is on top; the screen, or null (a failure added) after the seconds of game
    // time. A screen loading its groups waits for the loader thread, which keeps real time, not the stepped clock.
    template <class T>
    std::shared_ptr<T> WaitForTop(float seconds = 10.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            if (auto top = std::dynamic_pointer_cast<T>(App().GetTopScreen()))
                return top;
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        ADD_FAILURE() << "the screen did not come up";
        return nullptr;
    }
    // Steps until the given screen is on top, waiting out any loading screen in between; false (a failure added)
    // after the given game time.
    bool WaitForScreen(const std::shared_ptr<Widget>& screen, float seconds = 10.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            if (App().GetTopScreen() == screen)
                return true;
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
        ADD_FAILURE() << "the screen did not come up";
        return false;
    }
    // The location of a factory row, made by the factory and shown as Show does, its groups loaded; null (a
    // failure added) when the factory makes none.
    std::shared_ptr<GamesBase> ShowLocation(const std::string& className);
    // Loads a resource group of the data at once and holds it loaded for the test; false when there is none.
    bool LoadGroup(const std::string& name);
    // Reads a manifest (of the test pack) and loads one of its groups at once; false when either fails.
    bool LoadResources(const std::string& manifest, const std::string& group);
    // "Profile_0n" current, read from its file or made anew.
    std::shared_ptr<PlayerProfile> UseProfile(int number);

    // ---- input, in game coordinates (those of the widgets); each posts its events and runs a frame per event

    void MoveTo(float x, float y);
    void Click(float x, float y, int button = 0);
    // The point of the widget nearest its centre where the widget manager's hit test finds it (with its picture's
    // hit mask, under whatever covers it); empty when there is none.
    std::optional<TPoint<int>> HitPointOf(Widget& target);
    // Clicks the button with this id at its hit point; fails the test and answers false when no such button is
    // there or no point of it can be hit.
    bool ClickWidget(int id);
    // Clicks the button at its hit point; answers whether the press reached it (false when no point of the button
    // can be hit within kClickPatience seconds of game time, or without a button).
    [[nodiscard]] bool ClickButton(const std::shared_ptr<ButtonEx>& button);
    // Clicks the buttons one after another at their hit points with no frame between the clicks, as a quick
    // player's clicks (a double click, two buttons in a row) arrive together when a frame is slow; then one frame
    // takes them all. Answers whether every button had a point where the hit test finds it (each waits as a single
    // click does); false, with what lies there printed, when one has none.
    [[nodiscard]] bool ClickInOneFrame(const std::vector<std::shared_ptr<ButtonEx>>& buttons);
    // A click at the button's hit point as another window takes the focus: the press (and its release, when
    // releasedBeforeTheLoss, else the release goes to the other window) and the loss of focus reach the game in one
    // frame, the focus coming back the next. False when no point of the button can be hit.
    [[nodiscard]] bool ClickAsTheWindowLosesFocus(const std::shared_ptr<ButtonEx>& button, bool releasedBeforeTheLoss);
    // A press at the point as another window takes the focus: the loss comes in the press's frame, and the release
    // the game gets is the one the loss makes, the player's going to the other window; the focus comes back the next
    // frame.
    void PressAsTheWindowLosesFocus(const TPoint<int>& at);
    // A click at the widget's hit point that brings the window back to the front: the window a frame without the
    // focus, then the press, the release and the focus's return in one frame, as a window manager sends a click on a
    // window behind another. False when no point of the widget can be hit.
    [[nodiscard]] bool ClickThatGivesTheFocus(Widget& target);
    // Clicks the middle of the widget's box whatever the hit test finds there: for checks that a click on a
    // hidden or disabled button does nothing.
    void ClickMiddleOf(Widget& widget);
    // Presses the mouse at a point already chosen, slides it to another with the button held and lets go there: a
    // click the player thinks better of, which leaves the screen as it was. Answers whether the press reached the
    // target (false, with what lies there printed, when the hit test gives another widget or none at the point).
    [[nodiscard]] bool PressAndSlideOff(Widget& target, const TPoint<int>& at, const TPoint<int>& releaseAt);
    // Clicks where the clip's position is shown through the current view; false when the scene lacks it.
    bool ClickClip(Scene& scene, const std::string& path);
    // A right click on the item the location carries on the pointer, where the hit test finds it: the item goes
    // back into the inventory. Answers whether it went (false, with why printed, when nothing is carried, the item
    // cannot be hit, or it stays on the pointer).
    [[nodiscard]] bool PutCarriedItemBackByClick(TakeUseGamesBase& location);
    // Ends the highlight of a hint or reveal as a player does: a click on its message's box while the message
    // shows, else a click on the layer that takes the click ending it. Answers whether no highlight is left
    // (false, with why printed, when neither can be clicked).
    [[nodiscard]] bool EndHighlightByClick(GamesBase& scene);
    void PressKey(int virtualKey);
    // The key pressed and released while Alt is held (Alt+F4 asks to close the window).
    void PressAltKey(int virtualKey);
    // The close button of the window's frame.
    void CloseWindow();
    void TypeText(const std::string& utf8);

    // ---- what the game did

    // The one log of what the game did since the boot, line by line in order: what the game itself writes
    // through its event sink ("top TLocationA", "take Machete", "use ChestKey on Chest", "completed TLocationA",
    // ...) and what its sound manager was asked ("sound play NAME", ...). The logs below are views of it.
    const std::vector<std::string>& EventLog() const;
    // "play NAME", "play NAME looping", "fade NAME", "release NAME", in order: the log's sound lines since the
    // last clear.
    const std::vector<std::string>& SoundLog() const;
    // Each volume a played sound was given, with the sound's name, in order; cleared with the log.
    const std::vector<std::pair<std::string, float>>& SoundVolumes() const;
    void ClearSoundLog();
    // The game's standard output so far.
    std::string Stdout() const;
    // The last frame's pixel at game coordinates as 0xRRGGBB; empty without OpenGL or a screen image.
    std::optional<uint32_t> FramePixel(int x, int y);
    // The whole last frame, rows of game coordinates top to bottom, as 0xRRGGBB; empty as FramePixel.
    std::vector<uint32_t> FramePixels(int& width, int& height);
    // The frame's pixels of a box (right and bottom excluded), every other point.
    std::vector<uint32_t> FrameBox(int left, int top, int right, int bottom);
    // Message boxes the game wanted to show.
    const std::vector<std::string>& Messages() const;
    // The snapshots of the screen the main loop was asked for.
    int GetSnapshotCount() const;
    // From now on the top screen's class name ("TLocationA", "TMenuScreen", "Cutscene Credits", ...), the one on
    // top now first, then each the log's "top" lines name as another screen comes on top.
    void StartScreenLog();
    const std::vector<std::string>& ScreenLog() const;
    // Runs before each click, key or text of the input functions until cleared, not again for the input it makes
    // itself: what a player does first whatever came up (a trophy's popup answered).
    void SetBeforeInput(std::function<void()> beforeInput) { mBeforeInput = std::move(beforeInput); }
    // Run after every frame the fixture steps; it may throw to break off what the test was doing.
    void SetAfterFrame(std::function<void()> afterFrame) { mAfterFrame = std::move(afterFrame); }
    // The test's inputs given (clicks, keys, typed text) since the boot, each counted as its first press goes to
    // the game: one broken off before that (the hook answering a trophy, the wait for its target) is not given.
    int GetInputsGiven() const { return mInputsGiven; }

    // ---- clicks by sight (OpenGL): a click lands where the drawn frame shows the target's own picture and the hit
    // test finds the target on top; the frame is checked first (SetFrameCheck). A click-away layer under a message
    // box the game draws from code is clicked inside that box, seen by its border. A target without a picture of its
    // own (another full-screen layer, a bare hot spot) is clicked at its hit point as without OpenGL.

    // On with OpenGL unless a test turns it off.
    bool IsClickingBySight() const { return UseOpenGl() && mBySight; }
    void SetClickingBySight(bool on) { mBySight = on; }
    // Frames are drawn only when the test looks (a click by sight, FramePixels, DrawFrameNow), each look drawing
    // the game as it stands; the frames between run the game's drawing with their pixels left unfilled, which is
    // most of what a frame costs the software renderer.
    void DrawOnlyWhenLooking() { App().SetDrawEvery(1 << 30); }
    // Every frame drawn, as the game draws them: for a test that reads frames some other way.
    void DrawEveryFrame() { App().SetDrawEvery(1); }
    // Whether each game the fixture boots draws only when the test looks, from its start-up on: with OpenGL
    // unless a fixture answers false.
    virtual bool DrawsOnlyWhenLooking() const { return UseOpenGl(); }
    // The frame as the game stands, drawn now without time passing; empty without OpenGL.
    SeenFrame DrawFrameNow();
    // The point nearest (nearX, nearY) where the hit test finds the target and the frame shows its picture around
    // the point; empty when there is none.
    std::optional<TPoint<int>> SeenPointOf(Widget& target, const SeenFrame& frame, int nearX, int nearY);
    // Runs on the frame each click by sight is chosen from, with its target; every fault it answers fails the test.
    using FrameCheck = std::function<std::vector<std::string>(const SeenFrame& frame, Widget& target)>;
    void SetFrameCheck(FrameCheck check) { mFrameCheck = std::move(check); }
    WidgetPictures& Pictures() { return mPictures; }
    // How many clicks were chosen by sight, and how many of their targets had no picture to be seen by.
    int GetClicksBySight() const { return mClicksBySight; }
    int GetClicksWithoutPicture() const { return static_cast<int>(mClickedWithoutPicture.size()); }
    // Those targets, one line each (what the widget is and where), in the order they were clicked.
    const std::vector<std::string>& ClickedWithoutPicture() const { return mClickedWithoutPicture; }

    // ---- lookups of names the data lacks (images, stand-in images, sounds, music, fonts, particles, texts, clips,
    // definitions)

    // Strict: each miss fails the test where it happens. Off unless the fixture (StrictLookups) or the test
    // (SetStrictLookups) turns it on; misses are noted either way.
    virtual bool StrictLookups() const { return false; }
    void SetStrictLookups(bool strict);
    bool IsStrictLookups() const;
    // "image NAME", "clip _root.X", ... in order since the boot (or the last clear).
    std::vector<std::string> LookupMisses() const;
    void ClearLookupMisses();

    // ---- random numbers

    // Rand, C rand and SeedRandom's generator as a fresh process booted on the fixture's clock has them. The
    // fixture puts them there before the boot, and Rand and C rand there again after it, so a test draws the
    // same numbers from them on every run, whatever ran before it.
    static void RestartGenerators();
    // Seeds all three with the seed, for a test that wants other numbers.
    static void SeedGenerators(unsigned seed);

    static constexpr uint32_t kStartMs = GameBoot::kStartMs;
    // Game seconds a click waits for its target to come within reach.
    static constexpr float kClickPatience = 2.0f;

private:
    void PostAndStep(bool posted);
    // A press and release at the target's hit point; whether the press reached it.
    bool ClickAtHitPoint(Widget& target);
    // The point a click by sight lands on for the target, near (nearX, nearY), waiting up to kClickPatience for it
    // to show; the frame's checks run on the frame it was chosen from, and a check that played the game on has the
    // point chosen again from a new frame. Empty (a message printed) when it never shows.
    std::optional<TPoint<int>> SightPoint(Widget& target, int nearX, int nearY);
    // One look for it: the point and the frame it was chosen from, the frame's checks not run.
    std::optional<TPoint<int>> SightPointIn(Widget& target, int nearX, int nearY, SeenFrame& frame);
    // The press and release at a point already chosen; whether the press reached the target.
    bool PressAt(Widget& target, const TPoint<int>& at);
    void RawClick(float x, float y, int button);
    // The message boxes drawn from code (a hint's or a long message's frame) that the target, one of the top
    // location's click-away layers, takes clicks over: such a box is the picture a player clicks it by. Edges in
    // game coordinates, as the frame is drawn; none when the target is no such layer or no box shows.
    std::vector<TRect<int>> DrawnBoxesOf(Widget& target);
    // The pictures a scene's clips draw for a target with no picture of its own (the trophy popup's frame over its
    // click-away layer, the pictures over a critical moment's layer, the picture of a pointer whose area follows
    // it). Empty for any other target.
    std::vector<sDrawnPicture> DrawnPicturesOf(Widget& target);
    // A picture of the target's own to be seen by, or a drawn box or picture standing for one.
    bool HasOwnPicture(Widget& target);
    void BeforeInput();
    // PostAndStep for the event that gives an input to the game (a click's or a key's press, typed text).
    void GiveAndStep(bool posted);
    void* Window() const;
    // The last frame as FramePixels gives it, read once for all the looks at it until the next frame: a test
    // looking at many of its pixels one by one reads it once.
    const std::vector<uint32_t>& LastFrame(int& width, int& height);

    struct Misses;
    std::shared_ptr<Misses> mMisses;

    struct Environment;
    struct Capture;
    std::unique_ptr<Environment> mEnvironment;
    std::unique_ptr<Capture> mCapture;
    GameBoot mBoot;
    struct Sounds;
    std::shared_ptr<Sounds> mSounds;
    struct Events;
    std::shared_ptr<Events> mEvents;
    // Groups stay loaded while someone holds them.
    std::vector<std::shared_ptr<cResInstance>> mHeldGroups;
    std::function<void()> mBeforeInput;
    bool mInBeforeInput = false;
    std::function<void()> mAfterFrame;
    int mInputsGiven = 0;
    bool mBySight = true;
    FrameCheck mFrameCheck;
    WidgetPictures mPictures;
    std::vector<uint32_t> mFrame;
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    // FixtureGameApp::FramesRun() when mFrame was read; none yet.
    std::optional<uint64_t> mFrameRead;
    int mClicksBySight = 0;
    std::vector<std::string> mClickedWithoutPicture;
};

} // namespace Mivo
