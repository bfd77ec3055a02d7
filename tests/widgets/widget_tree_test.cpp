// Widget tree tests: z-order bands, re-ordering, removal during the update walk, ownership on
// removal, dirty marking with occlusion, colours and digits.
#include "support/RecordingRenderer.h"
#include "support/StandInApp.h"
#include "support/StandInImage.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Logs its name on each visit of one of the two update walks, chosen by mLogUpdateF, and can then
// run a hook that changes the tree in the middle of the walk.
class TestWidget : public Widget {
public:
    explicit TestWidget(std::string name, int z = 0, std::vector<std::string>* log = nullptr)
        : mName(std::move(name)), mLog(log) {
        // Set before the widget gets a parent, because insertion picks the band from it.
        mZOrder = z;
    }
    ~TestWidget() override {
        // The count lives outside the widget so that it can be read after the deletion; the int
        // must outlive the widget.
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }
    void Update() override {
        Widget::Update();
        if (!mLogUpdateF)
            Logged();
    }
    // UpdateF has no once-per-frame guard of its own, so it shows every visit of the walk.
    void UpdateF(float) override {
        if (mLogUpdateF)
            Logged();
    }
    // The name goes in before the hook runs, so a widget that removes itself in the hook still
    // shows as visited.
    void Logged() {
        if (mLog != nullptr)
            mLog->push_back(mName);
        if (mOnUpdate)
            mOnUpdate();
    }
    void OrderInManagerChanged() override { ++mOrderChanges; }

    std::string mName;
    std::vector<std::string>* mLog;
    std::function<void()> mOnUpdate;
    int* mDestroyed = nullptr;
    int mOrderChanges = 0;
    bool mLogUpdateF = false;
};

// Joins the names in list order, which is bottom to top. The cast is unchecked, so each child of
// the container must be a TestWidget.
std::string Order(WidgetContainer& c) {
    std::string out;
    for (Widget* w : c.mWidgets)
        out += static_cast<TestWidget*>(w)->mName;
    return out;
}

// Children a(z0) b(z1) c(z0) d(z2) e(z1) added in that order give the bands a c | b e | d.
class ZOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto* w : {&a, &b, &c, &d, &e})
            root.AddWidget(w);
    }
    // Declared before the children so that it is destroyed after them: each child can still take
    // itself out of its parent.
    TestWidget root{"root"};
    TestWidget a{"a", 0}, b{"b", 1}, c{"c", 0}, d{"d", 2}, e{"e", 1};
};

TEST_F(ZOrderTest, InsertionKeepsBandsAndPutsNewcomersOnTopOfTheirBand) {
    EXPECT_EQ("acbed", Order(root));
    TestWidget f("f", 1);
    // f shares band 1 with b and e, so it lands after e but stays under d in band 2.
    root.AddWidget(&f);
    EXPECT_EQ("acbefd", Order(root));
    root.AddWidget(&f); // already a child: nothing changes
    EXPECT_EQ("acbefd", Order(root));
    root.RemoveWidget(&f);
}

TEST_F(ZOrderTest, ReorderingStaysInsideTheBand) {
    struct Case {
        const char* what;
        std::function<void()> op;
        const char* expected;
    };
    // The cases build on each other: each starts from the order the one before left, so they can't
    // be shuffled. A reference in another band can't pull a widget out of its own: a lower one
    // sends it to the bottom of its band, a higher one to the top. In the last case c, asked in
    // front of d, only passes a, and "cabed" becomes "acbed".
    const std::vector<Case> cases = {
        {"front within band", [&] { root.BringToFront(&b); }, "acebd"},
        {"back within band", [&] { root.BringToBack(&e); }, "acebd"},
        {"back of the top band", [&] { root.BringToBack(&d); }, "acebd"},
        {"behind an equal", [&] { root.PutBehind(&c, &a); }, "caebd"},
        {"in front of an equal", [&] { root.PutInFront(&a, &c); }, "caebd"},
        {"in front of a lower reference", [&] { root.PutInFront(&e, &a); }, "caebd"},
        {"behind a higher reference", [&] { root.PutBehind(&a, &d); }, "caebd"},
        {"reference not a child goes on top of the band", [&] { root.PutBehind(&e, &root); }, "cabed"},
        {"behind a lower reference", [&] { root.PutBehind(&b, &c); }, "cabed"},
        {"in front of a higher reference", [&] { root.PutInFront(&c, &d); }, "acbed"},
    };
    for (const Case& cs : cases) {
        cs.op();
        EXPECT_EQ(cs.expected, Order(root)) << cs.what;
    }
    EXPECT_GT(b.mOrderChanges, 0);
    TestWidget stranger("x");
    root.BringToFront(&stranger); // not a child: silent
    EXPECT_EQ(0, stranger.mOrderChanges);
}

// A rearrangement moves only the children named, into the places they held, and keeps the bands sorted.
TEST_F(ZOrderTest, RearrangingPermutesOnlyTheChildrenNamedInTheirOwnPlaces) {
    TestWidget stranger("x");
    struct Case {
        std::vector<Widget*> order;
        const char* expected;
    };
    // These cases also run on from one another. In the second, d, e and b hold the last three
    // places; sorting by band while keeping the given order within a band makes that e, b, d, so
    // "cabed" becomes "caebd".
    const std::vector<Case> cases = {
        {{&c, &a}, "cabed"},                 // a and c change places within band 0
        {{&d, &e, &b}, "caebd"},             // by band first: e and b as given, d stays on top
        {{&b, &e, &stranger, &b}, "cabed"},  // a stranger and a repeat are passed over
        {{&d, &e, &c, &b, &a}, "caebd"},     // all of them
    };
    for (const Case& cs : cases) {
        root.Rearrange(cs.order);
        EXPECT_EQ(cs.expected, Order(root));
    }
}

TEST_F(ZOrderTest, IsBelowFollowsDrawingOrderDepthFirst) {
    TestWidget inner("i");
    c.AddWidget(&inner);
    EXPECT_TRUE(root.IsBelow(&a, &b));
    EXPECT_FALSE(root.IsBelow(&b, &a));
    EXPECT_TRUE(root.IsBelow(&inner, &b)); // c's subtree comes before b
    EXPECT_TRUE(root.IsBelow(&c, &inner)); // a container before its children
    TestWidget stranger("x");
    EXPECT_FALSE(root.IsBelow(&stranger, &a));
    // A widget outside the tree is below nothing, itself included, so the search must find it
    // before comparing.
    EXPECT_FALSE(root.IsBelow(&stranger, &stranger));
    c.RemoveWidget(&inner);
}

// Runs one manager update over three top-level siblings while the middle one changes the tree.
struct UpdateScript {
    const char* what;
    // The action runs from inside self's update, after first has been visited and before last has.
    std::function<void(StandInApp&, TestWidget& first, TestWidget& self, TestWidget& last)> action;
    // Names in the order visited during the first frame, the one in which the action runs.
    std::vector<std::string> expected;
};

TEST(WidgetUpdateTest, EverySiblingUpdatesOnceWhileTheTreeChanges) {
    // A removed widget is missing from the log only if its turn had not come: the earlier sibling
    // is already logged when it goes, the later one never is. Moves are harder. Sending 3 to the
    // back puts it before 1, in the part already walked, yet it must still be visited, and 1 and 2
    // must not be visited again.
    const std::vector<UpdateScript> scripts = {
        {"nothing", [](StandInApp&, TestWidget&, TestWidget&, TestWidget&) {}, {"1", "2", "3"}},
        {"removes itself",
         [](StandInApp& app, TestWidget&, TestWidget& self, TestWidget&) { app.Manager().RemoveWidget(&self); },
         {"1", "2", "3"}},
        {"removes the later sibling",
         [](StandInApp& app, TestWidget&, TestWidget&, TestWidget& last) { app.Manager().RemoveWidget(&last); },
         {"1", "2"}},
        {"removes the earlier sibling",
         [](StandInApp& app, TestWidget& first, TestWidget&, TestWidget&) { app.Manager().RemoveWidget(&first); },
         {"1", "2", "3"}},
        {"removes itself and the later sibling",
         [](StandInApp& app, TestWidget&, TestWidget& self, TestWidget& last) {
             app.Manager().RemoveWidget(&self);
             app.Manager().RemoveWidget(&last);
         },
         {"1", "2"}},
        {"brings itself to the front",
         [](StandInApp& app, TestWidget&, TestWidget& self, TestWidget&) { app.Manager().BringToFront(&self); },
         {"1", "2", "3"}},
        {"sends the later sibling to the back",
         [](StandInApp& app, TestWidget&, TestWidget&, TestWidget& last) { app.Manager().BringToBack(&last); },
         {"1", "2", "3"}},
        {"sends the later sibling to the back and removes itself",
         [](StandInApp& app, TestWidget&, TestWidget& self, TestWidget& last) {
             app.Manager().BringToBack(&last);
             app.Manager().RemoveWidget(&self);
         },
         {"1", "2", "3"}},
    };
    // Both walks are tried because Update's once-per-frame guard could hide a second visit in the
    // plain one; the timed walk would log it.
    for (const bool timed : {false, true}) {
        for (const UpdateScript& script : scripts) {
            // Each script gets its own manager and widgets, as the actions leave the tree changed.
            // The widgets are declared after the app and so are destroyed while the manager still
            // exists.
            StandInApp app;
            std::vector<std::string> log;
            TestWidget w1("1", 0, &log), w2("2", 0, &log), w3("3", 0, &log);
            for (auto* w : {&w1, &w2, &w3}) {
                w->mLogUpdateF = timed;
                app.Manager().AddWidget(w);
            }
            auto frame = [&] { timed ? app.Manager().UpdateFrameF(0.1f) : app.Manager().UpdateFrame(); };
            w2.mOnUpdate = [&] { script.action(app, w1, w2, w3); };
            frame();
            EXPECT_EQ(script.expected, log) << script.what << (timed ? " (UpdateF)" : "");
            // Without the hook the second frame walks a tree that stays still, which shows whether
            // the first left the walk in a bad state.
            w2.mOnUpdate = nullptr;
            log.clear();
            frame();
            // Only the count is compared, since the order now depends on the script: after a
            // self-removal two widgets remain, so two names are expected.
            EXPECT_EQ(app.Manager().mWidgets.size(), log.size()) << script.what << ": second frame";
        }
    }
}

TEST(WidgetUpdateTest, DisabledSubtreesAreNotUpdatedAndUpdateRunsOncePerFrame) {
    StandInApp app;
    std::vector<std::string> log;
    TestWidget parent("p", 0, &log), child("c", 0, &log), other("o", 0, &log);
    parent.AddWidget(&child);
    app.Manager().AddWidget(&parent);
    app.Manager().AddWidget(&other);
    app.Manager().UpdateFrame();
    EXPECT_EQ((std::vector<std::string>{"p", "c", "o"}), log);
    // Updating a subtree again in the same frame does not run Update twice.
    log.clear();
    // The walk is started by hand on the subtree, with no new frame begun, so the silence comes
    // from the per-frame guard.
    ModalFlags flags;
    app.Manager().InitModalFlags(flags);
    parent.UpdateAll(flags);
    EXPECT_TRUE(log.empty());

    parent.SetDisabled(true);
    // This is a new frame, as the logged "o" proves, so p and c are missing because of the
    // disabling and not because of the guard.
    app.Manager().UpdateFrame();
    EXPECT_EQ((std::vector<std::string>{"o"}), log);
    app.Manager().RemoveWidget(&parent);
    app.Manager().RemoveWidget(&other);
}

TEST(WidgetOwnershipTest, RemoveAllWidgetsDeletesOnlyWidgetsNoSharedPointerOwns) {
    int destroyed = 0;
    TestWidget root("root");
    auto shared = std::make_shared<TestWidget>("s");
    shared->mDestroyed = &destroyed;
    // No shared pointer holds this widget or its child, so the removal below deletes both; neither
    // pointer may be used after it.
    auto* raw = new TestWidget("r");
    raw->mDestroyed = &destroyed;
    auto* rawChild = new TestWidget("rc");
    rawChild->mDestroyed = &destroyed;
    raw->AddWidget(rawChild);
    root.AddWidget(shared.get());
    root.AddWidget(raw);

    root.RemoveAllWidgets(true, true);
    EXPECT_TRUE(root.mWidgets.empty());
    EXPECT_EQ(2, destroyed); // raw and its child
    // The container holds a plain pointer and no share: the only reference is still the test's
    // own, so the reset below destroys the widget and brings the count to 3.
    EXPECT_EQ(1, shared.use_count());
    EXPECT_EQ(nullptr, shared->mParent);
    EXPECT_TRUE(shared->IsSharedOwned());
    shared.reset();
    EXPECT_EQ(3, destroyed);
}

TEST(WidgetOwnershipTest, DestroyingEitherEndOfALinkLeavesNoDanglingPointer) {
    StandInApp app;
    // Held on the heap so that it can first outlive a parent and later be destroyed before one.
    auto child = std::make_unique<TestWidget>("c");
    {
        TestWidget parent("p");
        parent.AddWidget(child.get());
        app.Manager().AddWidget(&parent);
        EXPECT_EQ(&app.Manager(), child->mWidgetManager);
        app.Manager().MouseMove(1, 1);
    } // parent leaves the manager and forgets its child
    EXPECT_EQ(nullptr, child->mParent);
    EXPECT_EQ(nullptr, child->mWidgetManager);
    EXPECT_TRUE(app.Manager().mWidgets.empty());

    TestWidget parent("p");
    parent.AddWidget(child.get());
    child.reset(); // the child removes itself from its parent
    EXPECT_TRUE(parent.mWidgets.empty());
}

TEST(WidgetOwnershipTest, ManagedWidgetsLeaveTheManagerWithTheirOpener) {
    StandInApp app;
    // Both live on the stack, so leaving the manager must unlink them without deleting them.
    TestWidget scene("scene"), popup("popup");
    app.Manager().AddWidget(&scene);
    scene.AddManagedWidget(&popup, &app.Manager());
    // A null widget is ignored: the order checked next holds just the scene and the popup on top
    // of it.
    scene.AddManagedWidget(nullptr, &app.Manager());
    EXPECT_EQ("scenepopup", Order(app.Manager()));
    app.Manager().RemoveWidget(&scene);
    EXPECT_TRUE(app.Manager().mWidgets.empty());
    EXPECT_EQ(nullptr, popup.mWidgetManager);
}

// Top-level layout for the dirty tests: a large opaque backdrop, an opaque panel over part of it and a
// small widget on the panel; an unrelated widget elsewhere on top.
class DirtyTest : public ::testing::Test {
protected:
    // The panel spans 100 to 400 inside the backdrop's 0 to 500, and the small widget 150 to 200
    // inside the panel. The far one starts at 800 and overlaps none of them.
    void SetUp() override {
        backdrop.Resize(IRect(0, 0, 500, 500));
        panel.Resize(IRect(100, 100, 300, 300));
        small.Resize(IRect(150, 150, 50, 50));
        far.Resize(IRect(800, 600, 50, 50));
        for (auto* w : {&backdrop, &panel, &small, &far})
            app.Manager().AddWidget(w);
        // Marks left by the set-up would otherwise be counted in the tests.
        Clear();
    }
    void TearDown() override { app.Manager().RemoveAllWidgets(); }
    // Resets the manager's own flag along with those of the top-level widgets, since a mark on a
    // widget also reaches the manager.
    void Clear() {
        app.Manager().mDirty = false;
        for (Widget* w : app.Manager().mWidgets)
            w->mDirty = false;
    }
    // Names of the dirty top-level widgets from bottom to top, so "Ps" means the panel and the
    // small widget above it.
    std::string Dirty() {
        std::string out;
        for (Widget* w : app.Manager().mWidgets)
            if (w->mDirty)
                out += static_cast<TestWidget*>(w)->mName;
        return out;
    }
    StandInApp app;
    TestWidget backdrop{"B"}, panel{"P"}, small{"s"}, far{"f"};
};

TEST_F(DirtyTest, MarkDirtyPropagatesUpwardToOverlappingWidgetsOnly) {
    // Marks spread only to what is drawn later and overlaps: the small widget must be redrawn over
    // the panel, while the backdrop beneath and the far widget stay clean.
    panel.MarkDirty();
    EXPECT_EQ("Ps", Dirty());
    EXPECT_TRUE(app.Manager().mDirty);
}

TEST_F(DirtyTest, FullDirtyStopsBelowTheFirstOpaqueCover) {
    small.MarkDirtyFull();
    EXPECT_EQ("Ps", Dirty()); // the panel covers the small widget, so the backdrop stays clean
    Clear();
    // A panel with transparencies no longer hides what is under it, so the downward search goes on
    // to the backdrop. The setting stays on for the hiding step below.
    panel.mHasTransparencies = true;
    small.MarkDirtyFull();
    EXPECT_EQ("BPs", Dirty());
    Clear();
    panel.SetVisible(false); // hiding marks what was under it
    EXPECT_EQ("BPs", Dirty());
}

TEST_F(DirtyTest, DrawScreenDrawsOnlyDirtyTopLevelWidgets) {
    EXPECT_FALSE(app.Manager().DrawScreen());
    far.MarkDirty();
    // Drawing uses up the mark: the call returns true because something was dirty, and no
    // top-level widget is left dirty.
    EXPECT_TRUE(app.Manager().DrawScreen());
    EXPECT_EQ("", Dirty());
}

TEST(WidgetColorTest, SetColorGrowsTheTableWithOpaqueBlack) {
    TestWidget w("w");
    // Index 5 needs six entries, so the five before it are filled in.
    w.SetColor(5, Color(1, 2, 3, 4));
    ASSERT_EQ(6u, w.mColors.size());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Color(0, 0, 0, 255), w.mColors[static_cast<size_t>(i)]);
    EXPECT_EQ(Color(1, 2, 3, 4), w.GetColor(5));
    // Reads outside the table, one past its end or negative, give the same opaque black and don't
    // grow it; GetColorOr gives the caller's colour instead.
    EXPECT_EQ(Color(0, 0, 0, 255), w.GetColor(6));
    EXPECT_EQ(Color(0, 0, 0, 255), w.GetColor(-1));
    EXPECT_EQ(Color(9, 9, 9), w.GetColorOr(7, Color(9, 9, 9)));
    // SetColors replaces the whole table: the six entries shrink to two, rather than the first two
    // being overwritten.
    const int rgba[2][4] = {{10, 20, 30, 40}, {50, 60, 70, 80}};
    w.SetColors(rgba, 2);
    EXPECT_EQ(2u, w.mColors.size());
    EXPECT_EQ(Color(50, 60, 70, 80), w.GetColor(1));
}

TEST(WidgetDigitsTest, CountDigits) {
    TestWidget w("w");
    // Zero still takes one digit, and the pairs 9, 10 and 99, 100 sit on each side of a step. The
    // largest int has ten digits, where counting with a growing int power of ten would overflow.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {-5, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3},
                                                    {2147483647, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, w.CountDigits(c.first)) << c.first;
}

TEST(WidgetDigitsTest, DrawDigitsShowsOneCellPerDigit) {
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    StandInImage strip(100, 12, "DIGITS");
    // The cell width comes from this: 100 pixels for ten digits gives cells 10 wide.
    ASSERT_EQ(100, strip.GetPixelWidth());
    TestWidget w("w");
    Graphics g;
    struct Case {
        int number;
        std::vector<std::string> expected;
    };
    // Each digit clips to its cell and shifts the whole strip left by digit times 10. Cells start
    // 12 apart, 10 plus the spacing of 2, so 407 has cells at 10, 22 and 34 and strips at 10 - 40
    // = -30, 22 - 0 = 22 and 34 - 70 = -36.
    const std::vector<Case> cases = {
        {0, {"SetClipRect(10,20,10,12)", "x=10"}},
        {407, {"SetClipRect(10,20,10,12)", "x=-30", "SetClipRect(22,20,10,12)", "x=22",
               "SetClipRect(34,20,10,12)", "x=-36"}},
    };
    for (const Case& c : cases) {
        renderer.ClearCalls();
        w.DrawDigits(&g, c.number, 10, 20, &strip, 2);
        std::vector<std::string> got;
        // Both kinds of call are fetched in one list, so the comparison also checks that each clip
        // is set before its digit is drawn.
        for (const std::string& call : renderer.GetCalls({"SetClipRect", "DrawImageParams"})) {
            if (call.rfind("DrawImageParams", 0) == 0) {
                // DrawImageParams(image,x,y,...): keep the x only.
                const size_t first = call.find(',');
                // The x lies between the first two commas, which relies on the image's printed
                // name having no comma.
                const size_t second = call.find(',', first + 1);
                got.push_back("x=" + call.substr(first + 1, second - first - 1));
            } else {
                got.push_back(call);
            }
        }
        EXPECT_EQ(c.expected, got) << c.number;
    }
}

} // namespace
} // namespace Mivo
