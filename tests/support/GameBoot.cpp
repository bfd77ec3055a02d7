// GameBoot: the start-up through the process's System, the stepped clock, and the shutdown.
#include "support/GameBoot.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/OSFunctions.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/Threads.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/MenuWidget.h"
#include "game/profile/SaveNotices.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/profile/TrophyRows.h"
#include "game/minigames/PathFinder.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/DecodedPictureMemo.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "platform/GlApi.h"
#include "platform/InputEvents.h"
#include "scene/BouncingBody.h"
#include "scene/RandomRange.h"
#include "scene/Scene.h"
#include "scene/SceneOwner.h"
#include "sound/DSoundManager.h"
#include "support/SystemRun.h"
#include "support/UnseenFramesGlApi.h"
#include "widgets/WidgetManager.h"

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace Mivo {

namespace {

const char* const kTestPack = "GameTest.pak";

// How long a wait for the game may take in real time before it counts as a hang: far above what a machine busy
// with other builds and sanitizers needs, so only a stuck game runs it out.
constexpr std::chrono::minutes kBootHangGuard(3);

// A game's pictures are large blocks, which glibc hands back to the kernel as they are freed and takes as fresh
// pages, a fault each, for the next ones: games booted one after another in a process (a leave sweep, a location's
// walkthrough) spent as much on that as on the rest of their loading. The process keeps what it freed instead.
void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// Every boot loads the same pictures again from the same files, and the suite boots the game in thousands of
// processes: each picture is decoded once for all of them and kept, decoded, in a folder of the build (about
// 300 MB for the whole game), where a boot reads it back in a fraction of the time its decoding takes.
void DecodePicturesOnce()
{
    ImageLib::DecodedPictureMemo::SetFolder(QM_PICTURE_MEMO_DIR);
}

} // namespace

// ---------------------------------------------------------------- the application

bool FixtureGameApp::MountPakFiles()
{
    const bool mounted = GameApp::MountPakFiles();
    if (PakInterface* paks = GetPakInterface()) {
        paks->AddPakFile(kTestPack);
        for (const std::string& pak : mOverPaks)
            paks->AddPakFile(pak);
    }
    return mounted;
}

void FixtureGameApp::InitGame()
{
    ++mInitGameCalls;
    GameApp::InitGame();
}

void FixtureGameApp::DrawFrame()
{
    ++sFramesRun;
    if (++mFramesUndrawn < mDrawEvery) {
        if (mGl != nullptr) {
            mGl->SetUnseen(true);
            GameApp::DrawFrame();
            mGl->SetUnseen(false);
        }
        return;
    }
    mFramesUndrawn = 0;
    GameApp::DrawFrame();
}

void FixtureGameApp::DrawNow()
{
    ++sFramesRun;
    mFramesUndrawn = 0;
    // A widget draws only while marked dirty, as each frame's Draw marks them all; a second look without a frame
    // between draws them all again too.
    if (const std::shared_ptr<WidgetManager> widgets = GetWidgetManager())
        widgets->MarkAllDirty();
    GameApp::DrawFrame();
}

std::shared_ptr<Image> FixtureGameApp::GetFrameImage()
{
    if (IsFrameBehind())
        DrawNow();
    return GameApp::GetFrameImage();
}

float FixtureGameApp::GetLoadingProgress()
{
    return mLoadingProgress ? *mLoadingProgress : GameApp::GetLoadingProgress();
}

bool FixtureGameApp::IsLoadingSettled()
{
    // The done flag stays set when the game shows no loading screen; the signal and the screen tell.
    return !IsBackgroundLoading() && InterlockedCompareExchangeValue(&mLoadFinishedSignal, 0, 0) == 0 &&
           !mLoadingScreen && mInitGameCalls > 0;
}

// ---------------------------------------------------------------- the boot

// The window's main loop, counting the snapshots it is asked for.
struct GameBoot::MainLoop : public WinMainLoop {
    void TakeSnapshot() override
    {
        ++mSnapshots;
        WinMainLoop::TakeSnapshot();
    }
    int mSnapshots = 0;
};

// The platform services on the stepped clock; message boxes are noted instead of shown.
struct GameBoot::Services : public WinServices {
    void MessageBox(const std::string& text) override
    {
        std::fprintf(stderr, "message box: %s\n", text.c_str());
        mMessages.push_back(text);
    }
    std::vector<std::string> mMessages;
};

GameBoot::GameBoot() = default;

GameBoot::~GameBoot()
{
    if (mPaks || mStarted)
        Shutdown();
}

bool GameBoot::Start(const Options& options, std::string& error)
{
    System* system = System::GetInstance();
    if (system == nullptr) {
        error = "the process has no System";
        return false;
    }
    KeepFreedMemory();
    DecodePicturesOnce();
    mNowMs = kStartMs;
    // The game's archives go into a file layer of the boot's own.
    mPaks = std::make_unique<PakInterface>();
    mPreviousPaks = SetPakInterface(mPaks.get());

    mCommandLine = options.mOpenGl ? "-gl" : "-null_renderer";
    if (!options.mExtraCommandLine.empty())
        mCommandLine += " " + options.mExtraCommandLine;
    // The switches of an earlier boot in this process do not carry over.
    CutsceneArgument.clear();
    CutsceneArgumentGiven = false;
    mPreviousProcessCommandLine = GetProcessCommandLine();
    SetProcessCommandLine("quillmere " + mCommandLine);
    MivoAppBase::ResetFrameClock();

    SystemFactoryScope factoryScope(*system);
    SystemFactory& factory = system->GetFactory();
    factory.mServices = [this] {
        mServices = std::make_shared<Services>();
        mServices->SetTimeSource([this] { return mNowMs.load(); });
        return mServices;
    };
    factory.mMainLoop = [this] {
        mLoop = std::make_shared<MainLoop>();
        return mLoop;
    };
    const auto wrapSounds = options.mWrapSounds;
    factory.mSound = [this, wrapSounds](const std::shared_ptr<OSServices>& services) {
        std::shared_ptr<SoundManager> sounds = std::make_shared<DSoundManager>(services);
        mSounds = wrapSounds ? wrapSounds(sounds) : sounds;
        return mSounds;
    };
    factory.mApplication = [this, overPaks = options.mOverPaks] {
        mApp = std::make_shared<FixtureGameApp>();
        mApp->SetUnseenFrames(mGl.get());
        mApp->SetOverPaks(overPaks);
        return mApp;
    };
    if (options.mOpenGl) {
        // Around whatever OpenGL the test put in place.
        Platform::GlApi& current = Platform::GetGameGlApi();
        mPreviousGl = &current == &Platform::GetSystemGlApi() ? nullptr : &current;
        mGl = std::make_unique<UnseenFramesGlApi>(current);
        Platform::SetGameGlApi(mGl.get());
    }

    char* args[] = {&mCommandLine[0], nullptr};
    bool run = false;
    const int code = system->StartUp(1, args, 0, run);
    // The rest of the run keeps the creators it was made with; the process's own come back now.
    mStarted = mApp != nullptr;
    if (!run || mLoop == nullptr) {
        error = "the game did not start (" + std::to_string(code) + ")";
        return false;
    }
    return true;
}

void GameBoot::Shutdown()
{
    if (mStarted) {
        if (System* system = System::GetInstance())
            system->Shutdown();
        mStarted = false;
    }
    mLoop.reset();
    mApp.reset();
    mSounds.reset();
    mServices.reset();
    GuiGraphics::ReleaseInstance();
    if (mGl) {
        Platform::SetGameGlApi(mPreviousGl);
        mGl.reset();
        mPreviousGl = nullptr;
    }
    ResetProcessState();
    if (mPaks) {
        SetPakInterface(mPreviousPaks);
        mPaks.reset();
        SetProcessCommandLine(mPreviousProcessCommandLine);
    }
    MivoAppBase::ResetFrameClock();
}

void GameBoot::ResetProcessState()
{
    SetCurrentProfile(nullptr);
    SetCurrentScene(nullptr);
    GamesBase::ClearTrophyNotices();
    ClearSaveNotices();
    TakeUseGamesBase::ResetGlimmer();
    BouncingBody::ResetGlobals();
    TMenuWidget::ResetSharedState();
    cPathFinder::ResetGenerations();
    Scene::ResetRunState();
    ResetRandomRange();
    // Fonts and pictures the game handed to its classes go with its resource manager.
    HiddenObjectsList::SetFont(nullptr);
    HiddenObjectsList::SetCrossOutImage(std::string());
    Inventory::SetCountFont(nullptr);
    Hint::SetFont(nullptr);
    Highlighting::SetSpotImage(nullptr);
    SetTrophyRowFonts(nullptr, nullptr);
}

void* GameBoot::Window() const
{
    return mLoop ? mLoop->GetWindow() : nullptr;
}

void GameBoot::RunFor(float seconds)
{
    const long steps = std::lround(seconds * 1000.0f / static_cast<float>(mStepMs));
    for (long i = 0; i < steps; ++i)
        Step();
}

void GameBoot::Step()
{
    if (!mLoop)
        return;
    mNowMs += mStepMs;
    mLoop->RunOnePass();
}

bool GameBoot::WaitForLoading()
{
    if (!mApp)
        return false;
    // A guard against a hang, not a measure.
    const auto limit = std::chrono::steady_clock::now() + kBootHangGuard;
    while (std::chrono::steady_clock::now() < limit) {
        Step();
        if (mApp->IsLoadingSettled())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void GameBoot::Click(float x, float y)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const MivoVector2 at = zoom ? zoom->SceneToWindow(x, y) : MivoVector2(x, y);
    const int wx = static_cast<int>(std::lround(at.x));
    const int wy = static_cast<int>(std::lround(at.y));
    Platform::PostMouseMotion(Window(), wx, wy);
    Step();
    Platform::PostMouseButton(Window(), 0, true, wx, wy);
    Step();
    Platform::PostMouseButton(Window(), 0, false, wx, wy);
    Step();
}

int GameBoot::GetSnapshotCount() const
{
    return mLoop ? mLoop->mSnapshots : 0;
}

const std::vector<std::string>& GameBoot::Messages() const
{
    static const std::vector<std::string> none;
    return mServices ? mServices->mMessages : none;
}

} // namespace Mivo
