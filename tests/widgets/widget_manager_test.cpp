// Widget manager tests: the hit-test table, over/enter/leave tracking, press, drag and release,
// right clicks, focus and Tab keys, scrolling, disabling, popups, base modal and deferred overlays.
#include "support/StandInApp.h"
#include "support/WidgetLogTest.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Log = std::vector<std::string>;

// A widget that writes every event it gets into a shared log, prefixed with its name.
class LogWidget : public Widget {
public:
    LogWidget(std::string name, Log* log, IRect rect = IRect()) : mName(std::move(name)), mLog(log) {
        Resize(rect);
    }
    void Note(const std::string& text) {
        if (mLog != nullptr)
            mLog->push_back(mName + " " + text);
    }
    static std::string XY(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void MouseMove(int x, int y) override { Note("move " + XY(x, y)); }
    void MouseDownButton(int x, int y, int button, int clicks) override {
        Widget::MouseDownButton(x, y, button, clicks);
        Note("down " + XY(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    }
    void MouseUpButton(int x, int y, int button, int clicks) override {
        Note("up " + XY(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    }
    void MouseDrag(int x, int y) override { Note("drag " + XY(x, y)); }
    void MouseWheel(float delta) override { Note("wheel " + std::to_string(static_cast<int>(delta))); }
    void RightClickNotify() override { Note("rightclick"); }
    void GotFocus() override {
        Widget::GotFocus();
        Note("gotfocus");
    }
    void LostFocus() override {
        Widget::LostFocus();
        Note("lostfocus");
    }
    void KeyChar(int ch) override { Note("char " + std::to_string(ch)); }
    void KeyDown(int key) override {
        Note("keydown " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(int key) override { Note("keyup " + std::to_string(key)); }
    void Scroll(float dx, float dy) override { Note("scroll " + XY(static_cast<int>(dx), static_cast<int>(dy))); }
    bool IsSlider() override { return mIsSlider; }
    void Draw(Graphics*) override {
        Note("draw");
        for (int priority : mOverlays)
            mWidgetManager->DeferOverlay(this, priority);
    }
    void DrawOverlayPriority(Graphics*, int priority) override { Note("overlay " + std::to_string(priority)); }

    std::string mName;
    Log* mLog;
    bool mIsSlider = false;
    std::vector<int> mOverlays;
};

std::string NameOf(Widget* w) { return w == nullptr ? "none" : static_cast<LogWidget*>(w)->mName; }

// One screen with a widget per hit-test rule.
class HitTestTree {
public:
    explicit HitTestTree(StandInApp& app) : mApp(app) {
        screen.Resize(IRect(0, 0, 1024, 768));
        app.Manager().AddWidget(&screen);
        screen.AddWidget(&under);
        screen.AddWidget(&disabledCover);
        disabledCover.SetDisabled(true);
        inset.mMouseInsetLeft = inset.mMouseInsetTop = inset.mMouseInsetRight = inset.mMouseInsetBottom = 10;
        screen.AddWidget(&inset);
        hidden.mVisible = false;
        hidden.SetHitTestWhenHidden(true);
        hidden.AddWidget(&hiddenChild);
        screen.AddWidget(&hidden);
        hiddenPlain.mVisible = false;
        screen.AddWidget(&hiddenPlain);
        restricted.mMouseRestricted = true;
        marked.mMarked = true;
        restricted.AddWidget(&marked);
        restricted.AddWidget(&unmarked);
        screen.AddWidget(&restricted);
        nested.AddWidget(&deep);
        screen.AddWidget(&nested);
        mouseInvisible.mMouseVisible = false;
        screen.AddWidget(&mouseInvisible);
        noMouse.mWidgetFlagsMod.mRemoveFlags = WIDGETFLAGS_ALLOW_MOUSE;
        noMouse.AddWidget(&noMouseChild);
        screen.AddWidget(&noMouse);
        zoomed.SetZoomTransformed(true);
        screen.AddWidget(&zoomed);
    }
    ~HitTestTree() { mApp.Manager().RemoveWidget(&screen); }

    StandInApp& mApp;
    LogWidget screen{"screen", nullptr};
    LogWidget under{"under", nullptr, IRect(100, 100, 100, 100)};
    LogWidget disabledCover{"disabledCover", nullptr, IRect(100, 100, 100, 100)};
    LogWidget inset{"inset", nullptr, IRect(300, 100, 100, 100)};
    LogWidget hidden{"hidden", nullptr, IRect(500, 100, 100, 100)};
    LogWidget hiddenChild{"hiddenChild", nullptr, IRect(10, 10, 20, 20)};
    LogWidget hiddenPlain{"hiddenPlain", nullptr, IRect(700, 100, 100, 100)};
    LogWidget restricted{"restricted", nullptr, IRect(100, 400, 300, 100)};
    LogWidget marked{"marked", nullptr, IRect(0, 0, 100, 100)};
    LogWidget unmarked{"unmarked", nullptr, IRect(150, 0, 100, 100)};
    LogWidget nested{"nested", nullptr, IRect(500, 400, 200, 200)};
    LogWidget deep{"deep", nullptr, IRect(50, 50, 50, 50)};
    LogWidget mouseInvisible{"mouseInvisible", nullptr, IRect(800, 400, 100, 100)};
    LogWidget noMouse{"noMouse", nullptr, IRect(100, 600, 100, 100)};
    LogWidget noMouseChild{"noMouseChild", nullptr, IRect(0, 0, 50, 50)};
    LogWidget zoomed{"zoomed", nullptr, IRect(900, 0, 100, 100)};
};

TEST(HitTest, Table) {
    StandInApp app;
    HitTestTree tree(app);
    // The zoom maps scene points to half their distance from (800, 0): (1000, 100) shows at (100, 50).
    app.Zoom().mScale = 0.5f;
    app.Zoom().mOffsetX = 800.0f;
    tree.zoomed.Move(50.0f, 0.0f);
    struct Case {
        int x, y;
        const char* expected;
        int localX, localY;
    };
    const std::vector<Case> cases = {
        {150, 150, "under", 50, 50},          // a disabled cover does not block
        {305, 105, "screen", 305, 105},       // inside the rectangle but in the insets
        {310, 110, "inset", 10, 10},          // first point past the insets
        {389, 189, "inset", 89, 89},          // last point before the far insets
        {390, 150, "screen", 390, 150},
        {550, 150, "hidden", 50, 50},         // hidden but hit-testable
        {515, 115, "hiddenChild", 5, 5},      // and it passes the search on to its children
        {750, 150, "screen", 750, 150},       // plain hidden widgets are not hit
        {150, 450, "marked", 50, 50},         // a mouse-restricted parent lets marked children through
        {300, 450, "restricted", 200, 50},    // but not unmarked ones; it restricts only its children
        {560, 460, "deep", 10, 10},           // nested: local to the deepest widget
        {510, 410, "nested", 10, 10},
        {850, 450, "screen", 850, 450},       // not mouse-visible
        {120, 620, "screen", 120, 620},       // no accept-mouse flag: neither it nor its children
        {1000, 100, "zoomed", 50, 50},        // mapped through the zoom before the tests
        {60, 50, "screen", 60, 50},           // inside its own rectangle, but it maps far away
        {-1, 0, "none", 0, 0},
    };
    for (const Case& c : cases) {
        int lx = 0;
        int ly = 0;
        Widget* hit = app.Manager().GetWidgetAt(c.x, c.y, &lx, &ly);
        EXPECT_EQ(c.expected, NameOf(hit)) << c.x << "," << c.y;
        if (hit != nullptr) {
            EXPECT_EQ(c.localX, lx) << c.x << "," << c.y;
            EXPECT_EQ(c.localY, ly) << c.x << "," << c.y;
        }
    }
}

TEST(HitTest, NothingBelowTheBaseModalWidgetAndTheExclusiveFlag) {
    StandInApp app;
    Log log;
    LogWidget below("below", &log, IRect(0, 0, 1024, 768));
    LogWidget dialog("dialog", &log, IRect(300, 300, 200, 200));
    LogWidget button("button", &log, IRect(10, 10, 50, 50));
    dialog.AddWidget(&button);
    app.Manager().AddWidget(&below);
    app.Manager().AddWidget(&dialog);
    app.Manager().mBaseModalWidget = &dialog;
    app.Manager().mBelowModalFlagsMod = app.Manager().mDefaultBelowModalFlagsMod;
    EXPECT_EQ("none", NameOf(app.Manager().GetWidgetAt(100, 100, nullptr, nullptr)));
    EXPECT_EQ("button", NameOf(app.Manager().GetWidgetAt(315, 315, nullptr, nullptr)));
    EXPECT_EQ("dialog", NameOf(app.Manager().GetWidgetAt(400, 400, nullptr, nullptr)));

    app.Manager().mExclusiveHitTest = true;
    EXPECT_EQ("none", NameOf(app.Manager().GetWidgetAt(315, 315, nullptr, nullptr)));
    button.mExclusiveHit = true; // found although its parent is not exclusive
    EXPECT_EQ("button", NameOf(app.Manager().GetWidgetAt(315, 315, nullptr, nullptr)));
    EXPECT_EQ("none", NameOf(app.Manager().GetWidgetAt(400, 400, nullptr, nullptr)));

    // Removing the base-modal widget clears it.
    app.Manager().RemoveWidget(&dialog);
    EXPECT_EQ(nullptr, app.Manager().mBaseModalWidget);
    app.Manager().RemoveWidget(&below);
}

// Two side-by-side widgets on a screen, plus a nested one in a panel.
class InputTest : public WidgetLogTest {
protected:
    void SetUp() override {
        screen.AddWidget(&a);
        screen.AddWidget(&b);
        panel.AddWidget(&inner);
        screen.AddWidget(&panel);
        app.Manager().AddWidget(&screen);
        app.Manager().AddWidget(&other);
    }

    LogWidget screen{"screen", nullptr, IRect(0, 0, 800, 600)};
    LogWidget a{"a", &log, IRect(100, 100, 100, 100)};
    LogWidget b{"b", &log, IRect(300, 100, 100, 100)};
    LogWidget panel{"panel", nullptr, IRect(500, 300, 200, 200)};
    LogWidget inner{"inner", &log, IRect(40, 40, 50, 50)};
    LogWidget other{"other", &log, IRect(900, 700, 50, 50)};
};

TEST_F(InputTest, EnterMoveAndLeaveFollowTheMouse) {
    M().MouseMove(150, 150);
    M().MouseMove(160, 150);
    M().MouseMove(160, 150); // no move when the position did not change
    M().MouseMove(310, 110);
    M().MouseExit(0, 0);
    EXPECT_EQ((Log{"a enter", "a move 50,50", "a move 60,50", "a leave", "b enter", "b move 10,10", "b leave"}),
              Take());
    EXPECT_EQ(nullptr, M().mOverWidget);
    EXPECT_FALSE(b.mIsOver);
}

TEST_F(InputTest, PressDragOffAndBackThenRelease) {
    M().MouseMove(150, 150);
    M().MouseDown(150, 150, 1);
    M().MouseDrag(250, 150); // off the widget: it leaves but keeps the drags
    EXPECT_EQ(nullptr, M().mOverWidget);
    M().MouseMove(260, 150); // a move while a button is held is a drag
    M().MouseDrag(190, 150); // back on it: it is the over widget again
    EXPECT_EQ(&a, M().mOverWidget);
    M().MouseUp(190, 150, 1);
    EXPECT_EQ((Log{"a enter", "a move 50,50", "a down 50,50 b0 c1", "a drag 150,50", "a leave", "a drag 160,50",
                   "a drag 90,50", "a enter", "a up 90,50 b0 c1"}),
              Take());
    EXPECT_EQ(nullptr, M().mLastDownWidget);
    EXPECT_FALSE(a.mIsDown);
}

TEST_F(InputTest, ReleaseElsewhereStillGoesToThePressedWidgetInItsOwnCoordinates) {
    M().MouseMove(560, 360);
    M().MouseDown(560, 360, 1);
    M().MouseDrag(150, 150);
    M().MouseUp(150, 150, 1);
    // Local through all parents: the panel's (500, 300) and the inner widget's (40, 40).
    EXPECT_EQ((Log{"inner enter", "inner move 20,20", "inner down 20,20 b0 c1", "inner drag -390,-190",
                   "inner leave", "inner up -390,-190 b0 c1", "a enter", "a move 50,50"}),
              Take());
}

TEST_F(InputTest, PressOnAnotherWidgetReleasesTheFirstWithLocalCoordinates) {
    M().MouseMove(560, 360);
    M().MouseDown(560, 360, 1);
    M().MouseDown(560, 360, -1); // second button on the same widget: still the last-down widget
    EXPECT_EQ(&inner, M().mLastDownWidget);
    EXPECT_EQ(3, M().mDownButtons);
    M().MouseUp(560, 360, 1); // releasing left clears is-down although right is held
    EXPECT_FALSE(inner.mIsDown);
    EXPECT_EQ(&inner, M().mLastDownWidget);
    Take();
    M().MouseUp(560, 360, -1);
    M().MouseDown(560, 360, 1);
    M().MouseMove(150, 150);
    M().MouseDown(150, 150, 1); // another widget: the first gets its release first
    EXPECT_EQ((Log{"inner up 20,20 b1 c1", "inner down 20,20 b0 c1", "inner drag -390,-190", "inner leave",
                   "a enter", "a move 50,50", "inner up -390,-190 b0 c1", "a down 50,50 b0 c1"}),
              Take());
}

TEST_F(InputTest, RightSingleClickNotifiesEveryTopLevelWidgetFirst) {
    LogWidget top("top", &log, IRect(0, 0, 10, 10));
    M().AddWidget(&top);
    M().MouseDown(150, 150, -1);
    EXPECT_EQ((Log{"top rightclick", "other rightclick", "a enter", "a move 50,50", "a down 50,50 b1 c1"}), Take());
    M().MouseUp(150, 150, -1);
    M().MouseDown(150, 150, -2);
    EXPECT_EQ((Log{"a up 50,50 b1 c1", "a down 50,50 b1 c2"}), Take());
    M().MouseUp(150, 150, -1);
    M().MouseDown(150, 150, 3);
    M().MouseUp(150, 150, 3);
    M().MouseDown(150, 150, 2);
    EXPECT_EQ((Log{"a up 50,50 b1 c1", "a down 50,50 b2 c1", "a up 50,50 b2 c1", "a down 50,50 b0 c2"}), Take());
    M().RemoveWidget(&top);
}

TEST_F(InputTest, FocusKeysWheelAndCtrlTab) {
    a.mWantsFocus = true;
    a.mTabNext = &b;
    a.mTabPrev = &inner;
    M().mDefaultTab = &other;
    M().MouseDown(150, 150, 1);
    M().MouseUp(150, 150, 1);
    M().MouseDown(950, 10, 1); // empty space: focus stays
    M().MouseUp(950, 10, 1);
    EXPECT_EQ(&a, M().mFocusWidget);
    Take();

    M().MouseWheel(120.0f);
    M().KeyChar('x');
    M().KeyUp(9); // plain Tab goes to the focus widget
    app.Input().Hold(17);
    M().KeyUp(9);   // Ctrl+Tab: swallowed
    M().KeyChar(9); // Ctrl+Tab as a character: the default tab widget
    app.Input().Release(17);
    M().KeyDown(9); // Tab moves the focus on
    EXPECT_EQ((Log{"a wheel 120", "a char 120", "a keyup 9", "other char 9", "a keydown 9", "a lostfocus",
                   "b gotfocus"}),
              Take());
    EXPECT_EQ(&b, M().mFocusWidget);
    b.mTabPrev = &a;
    app.Input().Hold(16);
    M().KeyDown(9); // Shift+Tab goes back
    EXPECT_EQ(&a, M().mFocusWidget);
    app.Input().Release(16);

    // The application losing focus takes it from the widget and gives it back.
    Take();
    M().LostFocus();
    M().LostFocus();
    M().GotFocus();
    EXPECT_EQ((Log{"a lostfocus", "a gotfocus"}), Take());
    M().SetFocus(nullptr);
    EXPECT_EQ(nullptr, M().mFocusWidget);
    LogWidget detached("detached", &log);
    M().SetFocus(&detached); // not in this manager: no focus
    EXPECT_EQ(nullptr, M().mFocusWidget);
}

TEST_F(InputTest, DisablingAndEnablingUnderTheMouse) {
    a.mShowFinger = true;
    M().MouseMove(150, 150);
    EXPECT_EQ(CURSOR_HAND, app.Cursors().GetCursor());
    a.SetDisabled(true);
    EXPECT_EQ(nullptr, M().mOverWidget);
    EXPECT_EQ(CURSOR_POINTER, app.Cursors().GetCursor());
    a.SetDisabled(false);
    EXPECT_EQ(&a, M().mOverWidget);
    EXPECT_EQ((Log{"a enter", "a move 50,50", "a leave", "a enter", "a move 50,50"}), Take());
    // Already enabled: the position is still sent again.
    M().mOverWidget = nullptr;
    a.mIsOver = false;
    a.SetDisabled(false);
    EXPECT_EQ((Log{"a enter", "a move 50,50"}), Take());

    // Disabling the pressed widget releases its buttons.
    M().MouseDown(150, 150, 1);
    Take();
    a.SetDisabled(true);
    EXPECT_EQ((Log{"a leave", "a up 50,50 b0 c1"}), Take());
    EXPECT_EQ(nullptr, M().mLastDownWidget);
    EXPECT_EQ(0, M().mDownButtons);
}

TEST_F(InputTest, VisibilityAndTreeChangesRehupTheMouse) {
    M().MouseMove(150, 150);
    LogWidget cover("cover", &log, IRect(50, 50, 200, 200));
    screen.AddWidget(&cover);
    cover.SetVisible(false);
    cover.SetVisible(true);
    screen.RemoveWidget(&cover);
    EXPECT_EQ((Log{"a enter", "a move 50,50", "a leave", "cover enter", "cover move 100,100", "cover leave",
                   "a enter", "a move 50,50", "a leave", "cover enter", "cover move 100,100", "cover leave"}),
              Take());
}

TEST_F(InputTest, FirstScrollEventSelectsTheSliderTheSecondScrolls) {
    b.mIsSlider = true;
    M().ScrollAt(150.0f, 150.0f, 0, 0, 1.0f, 1.0f); // over a, which is no slider
    M().ScrollAt(150.0f, 150.0f, 0, 0, 1.0f, 1.0f);
    M().ScrollAt(310.0f, 110.0f, 0, 0, 2.0f, 3.0f);
    M().ScrollAt(310.0f, 110.0f, 0, 0, 4.0f, 5.0f);
    EXPECT_EQ((Log{"b scroll 4,5"}), Take());
    M().RemoveWidget(&screen); // the scroll target must not dangle
    EXPECT_EQ(nullptr, M().mScrollTarget);
}

TEST_F(InputTest, AWidgetLeavingTheManagerLeavesNoPointerBehind) {
    inner.mWantsFocus = true;
    inner.mIsSlider = true;
    M().MouseMove(560, 360);
    M().MouseDown(560, 360, 1);
    M().ScrollAt(560.0f, 360.0f, 0, 0, 0, 0);
    M().mBaseModalWidget = &inner;
    M().mDefaultTab = &inner;
    PreModalInfo info;
    info.mBaseModalWidget = &inner;
    info.mPrevFocusWidget = &inner;
    M().mPreModalInfoList.push_back(info);
    ASSERT_EQ(&inner, M().mOverWidget);
    ASSERT_EQ(&inner, M().mLastDownWidget);
    ASSERT_EQ(&inner, M().mFocusWidget);
    ASSERT_EQ(&inner, M().mScrollTarget);
    Take();

    M().RemoveWidget(&screen); // inner leaves with its ancestors
    EXPECT_EQ(nullptr, inner.mWidgetManager);
    for (Widget* w : {M().mOverWidget, M().mLastDownWidget, M().mFocusWidget, M().mBaseModalWidget, M().mDefaultTab,
                      M().mScrollTarget, M().mPreModalInfoList.front().mBaseModalWidget,
                      M().mPreModalInfoList.front().mPrevFocusWidget})
        EXPECT_EQ(nullptr, w);
    // Held buttons are released to it on the way out.
    EXPECT_EQ((Log{"inner leave", "inner up 20,20 b0 c1", "inner lostfocus"}), Take());
}

// A screen whose own leaving runs a handler while it is still in the manager's list: a leaving scene that builds a
// widget (the mouse is looked at again) or takes the focus. Once it has left, the manager names nothing of it.
class LeavingScreen : public LogWidget {
public:
    using LogWidget::LogWidget;
    void RemovedFromManager(WidgetManager* manager) override {
        LogWidget::RemovedFromManager(manager);
        if (mOnLeave)
            mOnLeave(*manager, *this);
    }
    std::function<void(WidgetManager&, LeavingScreen&)> mOnLeave;
};

TEST(LeavingWidget, HandlersOfItsLeavingLeaveNoPointerToItOrItsChildren) {
    struct Case {
        const char* name;
        int x, y;
        std::function<void(WidgetManager&, LeavingScreen&, Widget& built)> onLeave;
        // What the mouse's later moves make heard.
        Log after;
    };
    const Log overBuilt = {"built enter", "built move 10,10", "built leave"};
    const std::vector<Case> cases = {
        {"builds a widget with the mouse over it", 50, 50,
         [](WidgetManager& m, LeavingScreen&, Widget& built) { m.AddWidget(&built); }, overBuilt},
        {"builds a widget with the mouse over its child", 150, 150,
         [](WidgetManager& m, LeavingScreen&, Widget& built) { m.AddWidget(&built); }, overBuilt},
        {"takes the focus", 50, 50, [](WidgetManager& m, LeavingScreen& self, Widget&) { m.SetFocus(&self); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInApp app;
        WidgetManager& m = app.Manager();
        Log log;
        LogWidget built("built", &log, IRect(900, 700, 50, 50));
        LeavingScreen screen("screen", &log, IRect(0, 0, 800, 600));
        LogWidget child("child", &log, IRect(100, 100, 100, 100));
        screen.AddWidget(&child);
        m.AddWidget(&screen);
        m.MouseMove(c.x, c.y);
        screen.mOnLeave = [&](WidgetManager& manager, LeavingScreen& self) { c.onLeave(manager, self, built); };
        m.RemoveWidget(&screen);
        EXPECT_FALSE(m.HasWidget(&screen));
        for (Widget* held : {m.mOverWidget, m.mLastDownWidget, m.mFocusWidget, m.mBaseModalWidget}) {
            EXPECT_NE(&screen, held);
            EXPECT_NE(&child, held);
        }
        EXPECT_FALSE(screen.mIsOver);
        EXPECT_FALSE(child.mIsOver);
        // The mouse goes on over what is left; the screen and its child hear nothing of it.
        log.clear();
        m.MouseMove(910, 710);
        m.MouseMove(60, 60);
        EXPECT_EQ(c.after, log);
        m.RemoveAllWidgets();
    }
}

// A passing layer over the screen (a cover lifting) keeps the left clicks it takes; once it lets their point go,
// each is given to what lay under it, following that widget where it has moved. Clicks of a layer that leaves with
// its screen, and clicks kept too long, are not given.
TEST_F(InputTest, ALayerThatKeepsClicksGivesThemOnceItLetsTheirPointGo) {
    LogWidget cover{"cover", &log, IRect(0, 0, 800, 600)};
    cover.mKeepsClicks = true;
    const auto click = [this](int x, int y, int code) {
        M().MouseDown(x, y, code);
        M().MouseUp(x, y, code);
    };
    // The presses and releases the log holds, taken from it.
    const auto clicks = [this] {
        Log out;
        for (const std::string& line : Take())
            if (line.find(" down ") != std::string::npos || line.find(" up ") != std::string::npos)
                out.push_back(line);
        return out;
    };

    struct Case {
        const char* mWhat;
        std::function<void()> mMeanwhile;
        Log mGiven;
    };
    const Log given{"a down 50,50 b0 c1", "a up 50,50 b0 c1"};
    const Case cases[] = {
        {"lifted", [] {}, given},
        {"the target moved on", [&] { a.Move(120.0f, 100.0f); }, given},
        {"the layer left with its screen", [&] { M().RemoveWidget(&cover); }, {}},
        {"another screen came on top", [&] { M().SetFocus(&screen); }, {}},
        {"kept too long", [&] { M().UpdateFrameF(WidgetManager::kKeptClickLife + 0.1f); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        a.Move(100.0f, 100.0f);
        cover.SetVisible(true);
        M().AddWidget(&cover);
        M().SetFocus(nullptr);
        click(150, 150, 1);
        click(150, 150, -1);
        M().UpdateFrameF(0.01f);
        EXPECT_EQ((Log{"cover down 150,150 b0 c1", "cover up 150,150 b0 c1", "cover down 150,150 b1 c1",
                       "cover up 150,150 b1 c1"}),
                  clicks())
            << "held while the layer takes the point";
        c.mMeanwhile();
        cover.SetVisible(false);
        M().UpdateFrameF(0.01f);
        EXPECT_EQ(c.mGiven, clicks()) << "the left click alone, once the layer let it go";
        M().RemoveWidget(&cover);
        M().MouseExit(0, 0);
        Take();
    }
}

TEST_F(InputTest, APressOutsideThePopupClosesIt) {
    LogWidget popup("popup", &log, IRect(600, 600, 100, 100));
    M().AddWidget(&popup);
    M().mPopupCommandWidget = &popup;
    M().MouseDown(650, 650, 1);
    M().MouseUp(650, 650, 1);
    EXPECT_TRUE(M().HasWidget(&popup));
    M().MouseDown(150, 150, 1);
    EXPECT_FALSE(M().HasWidget(&popup));
    EXPECT_EQ(nullptr, M().mPopupCommandWidget);
}

TEST_F(InputTest, OverlaysDrawInPriorityOrderAndBeforeHigherPriorityWidgets) {
    screen.mLog = &log;
    screen.mOverlays = {5, 1, 5};
    other.mPriority = 3;
    other.mOverlays = {2};
    panel.mVisible = false;
    a.mVisible = b.mVisible = false;
    M().MarkAllDirty();
    EXPECT_TRUE(M().DrawScreen());
    EXPECT_EQ((Log{"screen draw", "screen overlay 1", "other draw", "other overlay 2", "screen overlay 5",
                   "screen overlay 5"}),
              Take());
    EXPECT_TRUE(M().mDeferredOverlayWidgets.empty());
    EXPECT_EQ(WidgetManager::kNoOverlayPriority, M().mMinDeferredOverlayPriority);
    EXPECT_FALSE(M().DrawScreen()); // nothing dirty: nothing drawn
}

TEST_F(InputTest, UpdateAndDrawFlagsBelowTheBaseModalWidget) {
    struct FlagWidget : LogWidget {
        using LogWidget::LogWidget;
        void UpdateAll(ModalFlags& flags) override {
            Note("flags " + std::to_string(flags.GetFlags() & mWidgetFlagsMod.Apply(~0)));
            LogWidget::UpdateAll(flags);
        }
    };
    FlagWidget low("low", &log), modal("modal", &log), high("high", &log);
    M().RemoveAllWidgets();
    for (auto* w : {&low, &modal, &high})
        M().AddWidget(w);
    M().mBelowModalFlagsMod.mRemoveFlags = WIDGETFLAGS_UPDATE;
    M().mBaseModalWidget = &modal;
    M().UpdateFrame();
    EXPECT_EQ((Log{"low flags 60", "modal flags 61", "high flags 61"}), Take());
    M().RemoveAllWidgets();
}

} // namespace
} // namespace Mivo
