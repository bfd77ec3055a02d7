// GameBoot: the game started inside this process through its real start-up path (the process's System, the
// window's main loop, GameApp with the test pack mounted) on a stepped clock, and shut down again with the
// process-wide state put back as a fresh process has it. Free of gtest: the test fixture (GameFixture) and the
// fuzz targets that need a running game both boot through it.
#pragma once

#include "app/WinMainLoop.h"
#include "app/WinServices.h"
#include "game/frontend/GameApp.h"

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

class Image;
class OSServices;
class UnseenFramesGlApi;
class PakInterface;
class SoundManager;
namespace Platform {
class GlApi;
}

// GameApp with the test pack mounted beside the game's archives.
class FixtureGameApp : public GameApp {
public:
    bool MountPakFiles() override;
    void InitGame() override;

    // Nothing of the first load or a later one is still on its way.
    bool IsLoadingSettled();
    // The loading progress the game reads, in place of the loader's, until cleared.
    float GetLoadingProgress() override;
    void SetLoadingProgress(std::optional<float> progress) { mLoadingProgress = progress; }
    int GetInitGameCalls() const { return mInitGameCalls; }
    // Frames still run their updates and the game's drawing, but only every n-th one fills its pixels (with
    // OpenGL; the null renderer skips the others' drawing): for tests that look at few frames.
    void DrawFrame() override;
    void SetDrawEvery(int frames) { mDrawEvery = std::max(1, frames); }
    // Draws the frame now, whatever SetDrawEvery says.
    void DrawNow();
    // The last frame run was not drawn: what is on screen is older than the game.
    bool IsFrameBehind() const { return mFramesUndrawn > 0; }
    // Counts the frames every game of the process ran, drawn or not: a frame read stays as read while it stands.
    static uint64_t FramesRun() { return sFramesRun; }
    // A reader of the frame, the game's own (a snapshot) or a test's, gets the game as it stands.
    std::shared_ptr<Image> GetFrameImage() override;
    // The OpenGL the game draws through, whose fills the frames not drawn leave out.
    void SetUnseenFrames(UnseenFramesGlApi* gl) { mGl = gl; }
    // Archives mounted after the game's and the test pack: their files stand in for the data's of the same name.
    void SetOverPaks(std::vector<std::string> paks) { mOverPaks = std::move(paks); }

private:
    UnseenFramesGlApi* mGl = nullptr;
    std::vector<std::string> mOverPaks;
    int mInitGameCalls = 0;
    int mDrawEvery = 1;
    int mFramesUndrawn = 0;
    static inline uint64_t sFramesRun = 0;
    std::optional<float> mLoadingProgress;
};

class GameBoot {
public:
    static constexpr uint32_t kStartMs = 1000;

    struct Options {
        // With OpenGL in a real window; else the null renderer.
        bool mOpenGl = false;
        // Added to the command line after the renderer switch (for example "/cutscene FILE").
        std::string mExtraCommandLine;
        // Wraps the sound manager the game gets (the tests log what it plays); the game's own when empty.
        std::function<std::shared_ptr<SoundManager>(std::shared_ptr<SoundManager>)> mWrapSounds;
        // Archives (paths) mounted over the data: a file in one stands in for the data's file of its name.
        std::vector<std::string> mOverPaks;
    };

    GameBoot();
    // Shuts the game down when it still runs.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // Starts the process's System on the stepped clock, HOME and the drivers as the caller set them; false, with
    // the reason in `error`, when the game does not run. The start-up groups may still be loading.
    bool Start(const Options& options, std::string& error);
    // The game shut down, the file layer, the command line and the process-wide state put back.
    void Shutdown();
    bool IsStarted() const { return mStarted; }

    FixtureGameApp* App() const { return mApp.get(); }
    const std::shared_ptr<FixtureGameApp>& AppPtr() const { return mApp; }
    // The window the input goes to; null before the start.
    void* Window() const;

    // One frame, the clock advanced by the step first.
    void Step();
    // As many frames as the game time takes at the step, rounded.
    void RunFor(float seconds);
    // Steps until the background loader is done and its end was taken up; false after the hang guard's real time.
    bool WaitForLoading();
    // A press and release of the left button at game coordinates, through SDL's queue as a player's, a frame after
    // the move and after each event.
    void Click(float x, float y);

    uint32_t NowMs() const { return mNowMs.load(); }
    uint32_t StepMs() const { return mStepMs; }
    void SetStepMs(uint32_t ms) { mStepMs = std::max<uint32_t>(1, ms); }

    // The snapshots of the screen the main loop was asked for, and the message boxes the game wanted to show.
    int GetSnapshotCount() const;
    const std::vector<std::string>& Messages() const;

    // The process-wide state one game leaves for the next in this process, put back as a fresh process has it.
    static void ResetProcessState();

private:
    struct MainLoop;
    struct Services;

    std::unique_ptr<PakInterface> mPaks;
    PakInterface* mPreviousPaks = nullptr;
    std::string mCommandLine;
    std::string mPreviousProcessCommandLine;
    std::shared_ptr<FixtureGameApp> mApp;
    std::shared_ptr<MainLoop> mLoop;
    std::shared_ptr<Services> mServices;
    std::shared_ptr<SoundManager> mSounds;
    // With OpenGL, the game's renderer draws through it; the one it replaced comes back at the shutdown.
    std::unique_ptr<UnseenFramesGlApi> mGl;
    Platform::GlApi* mPreviousGl = nullptr;
    bool mStarted = false;
    // Read by the services' clock on any thread.
    std::atomic<uint32_t> mNowMs{kStartMs};
    uint32_t mStepMs = 10;
};

} // namespace Mivo
