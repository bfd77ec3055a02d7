// The game's window on a real X display: the built game run as a child process (title, full-screen
// size, one instance, SIGTERM, no window possible), and the window size per stored screen mode.
#include "app/InputListeners.h"
#include "app/WinZoomManager.h"
#include "base/InputManager.h"
#include "base/System.h"
#include "game/frontend/GameApp.h"
#include "game/profile/ProfileManager.h"
#include "support/GameProcess.h"
#include "support/SystemRun.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

struct XGeometry {
    int mX = -1;
    int mY = -1;
    int mWidth = 0;
    int mHeight = 0;
    bool mViewable = false;
};

int FieldAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// which: "-id <window>" or "-root".
XGeometry QueryGeometry(const std::string& scratch, const std::string& which) {
    const std::string out = scratch + "/info.txt";
    XGeometry g;
    if (!Shell("xwininfo " + which + " > " + out + " 2>/dev/null"))
        return g;
    const std::string text = ReadFile(out);
    g.mX = FieldAfter(text, "Absolute upper-left X:");
    g.mY = FieldAfter(text, "Absolute upper-left Y:");
    g.mWidth = FieldAfter(text, "Width:");
    g.mHeight = FieldAfter(text, "Height:");
    g.mViewable = text.find("IsViewable") != std::string::npos;
    return g;
}

XGeometry GeometryOf(const std::string& scratch, const std::string& id) { return QueryGeometry(scratch, "-id " + id); }
XGeometry RootGeometry(const std::string& scratch) { return QueryGeometry(scratch, "-root"); }

// The shown top-level windows with this title.
std::vector<std::string> ShownWindowsNamed(const std::string& scratch, const std::string& title) {
    std::vector<std::string> ids;
    for (const XWindow& w : TopLevelWindows(scratch))
        if (w.mName == title && GeometryOf(scratch, w.mId).mViewable)
            ids.push_back(w.mId);
    return ids;
}

// The shown windows with this title once the program shows one; empty when it ends first.
std::vector<std::string> WaitForWindow(const std::string& scratch, const std::string& title, const ChildProcess& owner) {
    std::vector<std::string> ids;
    WaitUntil([&] {
        ids = ShownWindowsNamed(scratch, title);
        return !ids.empty() || owner.HasExited();
    });
    return ids;
}

class GameWindowDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(XToolsPresent()) << "xwininfo is missing (package x11-utils)";
        mFolder.emplace("qm-window-");
        mScratch = mFolder->Path();
        ASSERT_FALSE(mScratch.empty());
    }
    void TearDown() override { mFolder.reset(); }

    // environment: shell words put before the game's own variables ("NAME=value ", or "unset NAME; ").
    std::string Command(const std::string& environment = std::string()) const {
        return GameCommand(QM_BIN_DIR, mScratch, "-null_renderer", environment);
    }

    std::optional<ScratchFolder> mFolder;
    std::string mScratch;
};

TEST_F(GameWindowDisplay, OneFullScreenWindowTitledFromTheDataUntilSigterm) {
    ChildProcess game(mScratch, "game", Command());
    ASSERT_TRUE(game.Started());

    const std::vector<std::string> shown = WaitForWindow(mScratch, "Quillmere", game);
    ASSERT_EQ(shown.size(), 1u) << game.Log();
    // Still running after its window came up: frames go on until a close request.
    Pause(300);
    EXPECT_FALSE(game.HasExited());

    // No screen mode stored yet: the game starts full screen, over the whole screen.
    const XGeometry root = RootGeometry(mScratch);
    const XGeometry window = GeometryOf(mScratch, shown.front());
    EXPECT_EQ(window.mX, 0);
    EXPECT_EQ(window.mY, 0);
    EXPECT_EQ(window.mWidth, root.mWidth);
    EXPECT_EQ(window.mHeight, root.mHeight);

    game.Signal("TERM");
    EXPECT_EQ(game.Wait(), 0) << game.Log();
    EXPECT_TRUE(ShownWindowsNamed(mScratch, "Quillmere").empty());
}

TEST_F(GameWindowDisplay, SecondStartExitsAndRaisesTheFirstWindow) {
    ChildProcess game(mScratch, "game", Command());
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(WaitForWindow(mScratch, "Quillmere", game).size(), 1u) << game.Log();

    // Another program's window over the game.
    ChildProcess cover(mScratch, "cover", "exec xmessage -name cover -geometry 300x200+10+10 cover");
    ASSERT_EQ(WaitForWindow(mScratch, "cover", cover).size(), 1u) << "xmessage (package x11-utils) did not start";
    ASSERT_NE(TopLevelWindows(mScratch).front().mName, "Quillmere");

    ChildProcess second(mScratch, "second", Command());
    EXPECT_EQ(second.Wait(), 0) << second.Log();
    EXPECT_FALSE(game.HasExited());

    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<XWindow> windows = TopLevelWindows(mScratch);
        return !windows.empty() && windows.front().mName == "Quillmere";
    })) << "the first window was not raised";
    EXPECT_EQ(ShownWindowsNamed(mScratch, "Quillmere").size(), 1u);

    cover.Signal("TERM");
    game.Signal("TERM");
    EXPECT_EQ(game.Wait(), 0);
}

TEST_F(GameWindowDisplay, NoWindowPossibleEndsWithAMessageInsteadOfIdling) {
    // A session without any display, and a video driver that cannot start.
    const std::string environments[] = {"unset DISPLAY WAYLAND_DISPLAY; ", "SDL_VIDEODRIVER=no-such-driver "};
    int run = 0;
    for (const std::string& environment : environments) {
        SCOPED_TRACE(environment);
        const std::string tag = "game" + std::to_string(++run);
        ChildProcess game(mScratch, tag, Command(environment));
        ASSERT_TRUE(game.Started());
        const int code = game.Wait();
        EXPECT_NE(code, -1) << "still running without a window";
        EXPECT_NE(code, 0);
        const std::string log = game.Log();
        EXPECT_NE(log.find("The game window could not be created"), std::string::npos) << log;
    }
}

// The game application, which notes its window's geometry once the window is shown and then quits.
class ProbeGameApp : public GameApp {
public:
    explicit ProbeGameApp(std::string scratch) : mScratch(std::move(scratch)) {}

    void UpdateApp(float dt) override {
        GameApp::UpdateApp(dt);
        ++mFrames;
        if (HasQuit())
            return;
        mListeners.clear();
        const std::vector<std::string> shown = ShownWindowsNamed(mScratch, "Quillmere");
        mWindowCount = static_cast<int>(shown.size());
        if (mWindowCount == 1)
            mGeometry = GeometryOf(mScratch, shown.front());
        if (std::shared_ptr<InputManager> input = System::GetInputManager())
            for (const std::shared_ptr<InputListenerInterface>& listener : input->GetListeners())
                mListeners.push_back(dynamic_cast<WinZoomInputListener*>(listener.get())   ? "zoom"
                                     : dynamic_cast<WidgManInputListener*>(listener.get()) ? "widgets"
                                     : dynamic_cast<MivoAppInputListener*>(listener.get()) ? "application"
                                                                                           : "other");
        if (mWindowCount == 1 || mFrames > 400)
            Quit();
    }

    std::string mScratch;
    int mFrames = 0;
    int mWindowCount = 0;
    XGeometry mGeometry;
    std::vector<std::string> mListeners;
};

struct ScreenModeCase {
    int mScreenMode;
    bool mFullScreen;
};

void PrintTo(const ScreenModeCase& c, std::ostream* out) { *out << "ScreenMode " << c.mScreenMode; }

class ScreenModeDisplay : public GameWindowDisplay, public ::testing::WithParamInterface<ScreenModeCase> {};

// No switch sets the screen mode from outside yet, so the stored setting is preset in-process.
TEST_P(ScreenModeDisplay, StoredScreenModeSetsTheClientAreaAndListenersAreInOrder) {
    setenv("XDG_RUNTIME_DIR", mScratch.c_str(), 1);
    setenv("XDG_DATA_HOME", (mScratch + "/data").c_str(), 1);

    // Made inside Main, as the game's own is: the application takes the System's resource manager.
    std::shared_ptr<ProbeGameApp> app;
    const std::string scratch = mScratch;
    const int mode = GetParam().mScreenMode;
    const int result = RunSystemWith("-null_renderer", [&app, scratch, mode](SystemFactory& factory) {
        factory.mApplication = [&app, scratch] {
            app = std::make_shared<ProbeGameApp>(scratch);
            return app;
        };
        factory.mConfiguration = [mode](int argument) {
            auto store = std::make_shared<ProfileManager>(argument);
            store->Load();
            store->SetInt(store->QualifyKey("ScreenMode"), mode);
            return store;
        };
    });

    EXPECT_EQ(result, 0);
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->mWindowCount, 1);
    // Every key reaches the zoom keys first, then the widgets, then the application's own keys.
    EXPECT_EQ(app->mListeners, (std::vector<std::string>{"zoom", "widgets", "application"}));
    if (GetParam().mFullScreen) {
        const XGeometry root = RootGeometry(mScratch);
        EXPECT_EQ(app->mGeometry.mX, 0);
        EXPECT_EQ(app->mGeometry.mY, 0);
        EXPECT_EQ(app->mGeometry.mWidth, root.mWidth);
        EXPECT_EQ(app->mGeometry.mHeight, root.mHeight);
    } else {
        EXPECT_EQ(app->mGeometry.mWidth, 1024);
        EXPECT_EQ(app->mGeometry.mHeight, 768);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenModeDisplay, ::testing::Values(ScreenModeCase{0, false}, ScreenModeCase{1, true}),
                         [](const ::testing::TestParamInfo<ScreenModeCase>& info) {
                             return info.param.mFullScreen ? std::string("FullScreen") : std::string("Windowed");
                         });

} // namespace
} // namespace Mivo
