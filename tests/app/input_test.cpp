// Input manager: dispatch order, held keys and buttons, the lock, window messages, capture and polling.
#include "app/InputListeners.h"
#include "app/Win32InputManager.h"
#include "app/WinZoomManager.h"
#include "platform/WindowEvent.h"
#include "support/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Records every event with a name, into a log shared by several listeners.
class LogListener : public InputListenerInterface {
public:
    LogListener(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
    void OnKeyDown(int k) override { Add("down " + std::to_string(k)); }
    void OnKeyUp(int k) override { Add("up " + std::to_string(k)); }
    void OnKeyChar(int c) override { Add("char " + std::to_string(c)); }
    void OnMouseMove(float x, float y, float, float) override {
        Add("move " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }
    void OnLeftButtonDown() override { Add("ldown"); }
    void OnLeftButtonUp() override { Add("lup"); }
    void OnRightButtonDown() override { Add("rdown"); }
    void OnRightButtonUp() override { Add("rup"); }
    void OnMiddleButtonUp() override { Add("mup"); }
    void OnMouseWheel(float n) override { Add("wheel " + std::to_string(static_cast<int>(n))); }
    void OnMouseEnterWindow() override { Add("enter"); }
    void OnMouseLeaveWindow() override { Add("leave"); }

private:
    void Add(const std::string& s) { mLog->push_back(mName + ":" + s); }
    std::string mName;
    std::vector<std::string>* mLog;
};

struct InputFixture : ::testing::Test {
    InputFixture() {
        zoom = std::make_shared<WinZoomManager>();
        zoom->SetGameSize(1024, 768);
        zoom->SetOutputSize(1024, 768, false);
        zoom->Setup();
        input.SetZoomManager(zoom);
        input.SetWindowSystem(&windows);
        input.SetWindowQuery([this] { return static_cast<void*>(&windows); });
        a = std::make_shared<LogListener>("a", &log);
        b = std::make_shared<LogListener>("b", &log);
        input.AddListener(a);
        input.AddListener(b);
    }
    void Msg(uint32_t m, int x, int y, uint32_t wp = 0) { input.HandleWindowMessage(m, MakeLParam(x, y), wp, &windows); }

    std::shared_ptr<WinZoomManager> zoom;
    FakeWindowSystem windows;
    Win32InputManager input;
    std::vector<std::string> log;
    std::shared_ptr<LogListener> a, b;
};

TEST_F(InputFixture, EveryListenerGetsEveryEventInOrder) {
    input.HandleWindowMessage(WM_KEYDOWN, 0, 65, &windows);
    input.HandleWindowMessage(WM_CHAR, 0, 97, &windows);
    input.HandleWindowMessage(WM_SYSKEYUP, 0, 65, &windows);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 65", "b:down 65", "a:char 97", "b:char 97", "a:up 65", "b:up 65"}));

    log.clear();
    input.RemoveListener(a);
    input.HandleWindowMessage(WM_KEYDOWN, 0, 66, &windows);
    EXPECT_EQ(log, (std::vector<std::string>{"b:down 66"}));
}

TEST_F(InputFixture, StandardListenersZoomThenWidgetsThenApplication) {
    // The zoom listener acts first: by the time the others see the key, the zoom has moved.
    ZoomViewDescription d;
    d.mFull = ZoomRect(0, 0, 1024, 768);
    d.mCloseUp = ZoomRect(0, 0, 512, 384);
    zoom->SetViewTransform(d);
    zoom->Recalculate();
    Win32InputManager manager;
    manager.SetZoomManager(zoom);
    std::vector<double> seen;
    struct Probe : InputListenerInterface {
        Probe(WinZoomManager* z, std::vector<double>* s) : mZ(z), mSeen(s) {}
        void OnKeyDown(int) override { mSeen->push_back(mZ->GetZoom()); }
        WinZoomManager* mZ;
        std::vector<double>* mSeen;
    };
    manager.AddListener(std::make_shared<WinZoomInputListener>(zoom.get()));
    manager.AddListener(std::make_shared<Probe>(zoom.get(), &seen));
    manager.KeyDown(187);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 0.05, 1e-9);
}

TEST_F(InputFixture, HeldKeysOnceAndReleasedOnceEach) {
    input.KeyDown(16);
    input.KeyDown(65);
    input.KeyDown(65); // auto-repeat: dispatched again, held once
    input.KeyDown(17);
    EXPECT_EQ(input.GetHeldKeys(), (std::vector<int>{16, 65, 17}));
    EXPECT_TRUE(input.IsShiftDown());
    EXPECT_TRUE(input.IsCtrlDown());
    EXPECT_FALSE(input.IsAltDown());
    Msg(WM_LBUTTONDOWN, 10, 10);
    log.clear();
    input.ReleaseAll(); // what a display-mode switch does
    EXPECT_TRUE(input.GetHeldKeys().empty());
    EXPECT_FALSE(input.IsAnyButtonDown());
    EXPECT_EQ(log, (std::vector<std::string>{"a:up 16", "b:up 16", "a:up 65", "b:up 65", "a:up 17", "b:up 17",
                                             "a:lup", "b:lup"}));
}

TEST_F(InputFixture, MouseMessagesConvertAndCapture) {
    Msg(WM_MOUSEMOVE, 30, 40);
    Msg(WM_MOUSEMOVE, 30, 40); // same place: one move
    Msg(WM_LBUTTONDOWN, 30, 40);
    Msg(WM_RBUTTONDOWN, 31, 40);
    Msg(WM_LBUTTONUP, 31, 40);
    EXPECT_TRUE(input.IsMouseCaptured()); // the right button is still held
    Msg(WM_RBUTTONUP, 2000, -5);          // released outside the window, still arrives
    EXPECT_FALSE(input.IsMouseCaptured());
    EXPECT_EQ(log, (std::vector<std::string>{"a:move 30,40", "b:move 30,40", "a:ldown", "b:ldown", "a:move 31,40",
                                             "b:move 31,40", "a:rdown", "b:rdown", "a:lup", "b:lup",
                                             "a:move 2000,-5", "b:move 2000,-5", "a:rup", "b:rup"}));
    EXPECT_EQ(windows.mCalls, (std::vector<std::string>{"capture", "release"}));
    const MivoVector2 p = input.GetMousePosition();
    EXPECT_FLOAT_EQ(p.x, 2000);
    EXPECT_FLOAT_EQ(p.y, -5);

    // Wheel points are screen coordinates; the delta is in notches of 120.
    log.clear();
    const uint32_t wp = static_cast<uint32_t>(static_cast<uint16_t>(-240)) << 16;
    Msg(WM_MOUSEWHEEL, 100 + 7, 50 + 8, wp);
    EXPECT_EQ(log, (std::vector<std::string>{"a:move 7,8", "b:move 7,8", "a:wheel -2", "b:wheel -2"}));
}

TEST_F(InputFixture, LockedInputKeepsKeysDropsMouse) {
    Msg(WM_MOUSEMOVE, 5, 5);
    input.LockInput();
    log.clear();
    Msg(WM_MOUSEMOVE, 50, 60);
    Msg(WM_LBUTTONDOWN, 50, 60);
    input.HandleWindowMessage(WM_KEYDOWN, 0, 27, &windows);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down 27", "b:down 27"}));
    EXPECT_TRUE(input.IsAnyButtonDown()); // the button state follows the mouse anyway
    EXPECT_FLOAT_EQ(input.GetMousePosition().x, 5);
    input.UnlockInput();
    Msg(WM_MOUSEMOVE, 50, 60);
    EXPECT_FLOAT_EQ(input.GetMousePosition().x, 50);
    EXPECT_EQ(windows.mCalls.front(), "clip 5,5");
    EXPECT_NE(std::find(windows.mCalls.begin(), windows.mCalls.end(), "unclip"), windows.mCalls.end());
}

// The game moves the pointer with the input locked (the misclick penalty throws it); once unlocked, a press made
// where it was left, without a move, lands there: the listeners (the widget manager among them, which takes a press
// at the last place it was told) hear that place before the press, whether or not the press's point equals it.
TEST_F(InputFixture, APressWhereTheGameLeftThePointerLandsThere) {
    struct Case {
        const char* mName;
        int mPressX;
        int mPressY;
    };
    const Case cases[] = {{"exactly there", 200, 100}, {"a pixel off", 201, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Msg(WM_MOUSEMOVE, 5, 5);
        input.LockInput();
        input.SetMousePosition(200.0f, 100.0f);
        input.UnlockInput();
        Msg(WM_LBUTTONDOWN, c.mPressX, c.mPressY);
        Msg(WM_LBUTTONUP, c.mPressX, c.mPressY);
        const auto down = std::find(log.begin(), log.end(), "a:ldown");
        ASSERT_NE(down, log.end());
        const auto lastMove = std::find_if(std::make_reverse_iterator(down), log.rend(),
                                           [](const std::string& e) { return e.rfind("a:move ", 0) == 0; });
        ASSERT_NE(lastMove, log.rend()) << "no place heard before the press";
        EXPECT_EQ(*lastMove, "a:move " + std::to_string(c.mPressX) + "," + std::to_string(c.mPressY));
        log.clear();
    }
}

TEST_F(InputFixture, BlockedMouseIgnored) {
    input.SetMouseBlockedQuery([] { return true; });
    Msg(WM_MOUSEMOVE, 50, 60);
    Msg(WM_LBUTTONDOWN, 50, 60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(input.IsAnyButtonDown());
}

TEST_F(InputFixture, SetMousePositionMovesSystemCursor) {
    input.SetMousePosition(10, 20);
    EXPECT_EQ(windows.mCalls, (std::vector<std::string>{"warp 110,70"}));
    input.SetMousePosition(10, 20);
    EXPECT_EQ(windows.mCalls.size(), 1u);
}

// The pointer put somewhere by the game comes back there with the motion message of the system's warp, through
// a zoom and a letterboxed screen, and that motion presses nothing.
TEST_F(InputFixture, AWarpLandsThroughZoomAndLetterboxAndItsMotionPressesNothing) {
    struct Case {
        const char* mName;
        int mOutputWidth;
        int mOutputHeight;
        bool mFullScreen;
        double mZoom;
    };
    const Case cases[] = {
        {"windowed", 1024, 768, false, 0.0},
        {"letterboxed", 1280, 1024, true, 0.0},
        {"wide bars", 1920, 1080, true, 0.0},
        {"zoomed", 1024, 768, false, 1.0},
        {"zoomed and letterboxed", 1280, 1024, true, 1.0},
    };
    std::vector<std::string> warps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        zoom->SetOutputSize(c.mOutputWidth, c.mOutputHeight, c.mFullScreen);
        zoom->Setup();
        ZoomViewDescription view;
        view.mFull = ZoomRect(0, 0, 1024, 768);
        view.mCloseUp = ZoomRect(0, 0, 512, 384);
        zoom->SetViewTransform(view);
        zoom->SetZoom(c.mZoom);
        zoom->SetCenter(400.0f, 300.0f);
        zoom->Recalculate();
        Msg(WM_MOUSEMOVE, 1, 1);
        windows.mCalls.clear();
        log.clear();
        input.SetMousePosition(357.0f, 95.0f);
        ASSERT_EQ(windows.mCalls.size(), 1u);
        int sx = 0;
        int sy = 0;
        ASSERT_EQ(std::sscanf(windows.mCalls[0].c_str(), "warp %d,%d", &sx, &sy), 2);
        warps.push_back(windows.mCalls[0]);
        // The fake window's client area starts at (100, 50) on the screen.
        Msg(WM_MOUSEMOVE, sx - 100, sy - 50);
        const MivoVector2 p = input.GetMousePosition();
        EXPECT_NEAR(p.x, 357.0f, 1.0f);
        EXPECT_NEAR(p.y, 95.0f, 1.0f);
        EXPECT_FALSE(input.IsAnyButtonDown());
        for (const std::string& entry : log)
            EXPECT_EQ(entry.find("down"), std::string::npos) << entry;
    }
    std::sort(warps.begin(), warps.end());
    // A full screen has no close-up: zoomed and letterboxed is letterboxed.
    EXPECT_EQ(std::unique(warps.begin(), warps.end()) - warps.begin(), 4) << "each screen puts the point elsewhere";
}

TEST_F(InputFixture, PollMouseEntersAndLeavesOnce) {
    zoom->SetOutputSize(1280, 1024, true);
    zoom->Recalculate(); // draw rectangle (0, 32, 1280, 960)
    windows.mGlobalX = 100 + 640;
    windows.mGlobalY = 50 + 500;
    input.PollMouse();
    input.PollMouse();
    windows.mGlobalY = 50 + 10; // into the top bar
    input.PollMouse();
    input.PollMouse();
    windows.mGlobalY = 50 + 500;
    windows.mOver = false; // another window on top
    input.PollMouse();
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "b:enter", "a:leave", "b:leave"}));
    EXPECT_FALSE(input.IsMouseInWindow());
}

} // namespace
} // namespace Mivo
