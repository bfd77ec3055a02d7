// Button tests: the scripted press, drag off and release, down ticks, right clicks, callbacks,
// over cursor and hint, the hit rectangle, transform and mask, and the frame look.
#include "support/RecordingRenderer.h"
#include "support/StandInApp.h"
#include "support/WidgetLogTest.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonListener.h"
#include "widgets/HintHost.h"
#include "widgets/HitMask.h"
#include "widgets/WidgetManager.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using Log = std::vector<std::string>;

class RecordingListener : public ButtonListener {
public:
    explicit RecordingListener(Log* log) : mLog(log) {}
    void Note(const std::string& s) { mLog->push_back(s); }
    void ButtonPressButton(int id, int button, int clicks) override {
        Note("press " + std::to_string(id) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
        ButtonListener::ButtonPressButton(id, button, clicks);
    }
    void ButtonPress(int id) override { Note("pressed " + std::to_string(id)); }
    void ButtonDepress(int id) override { Note("depress " + std::to_string(id)); }
    void ButtonDownTick(int id) override { Note("tick " + std::to_string(id)); }
    void ButtonMouseEnter(int id) override { Note("enter " + std::to_string(id)); }
    void ButtonMouseLeave(int id) override { Note("leave " + std::to_string(id)); }
    void ButtonMouseMove(int id, int x, int y) override {
        Note("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void ButtonMouseDrag(int id, int x, int y) override {
        Note("drag " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    Log* mLog;
};

class ButtonTest : public WidgetLogTest {
protected:
    void SetUp() override {
        // The button sits in a panel so that every coordinate it gets must be local through both.
        panel.Resize(IRect(100, 100, 400, 400));
        button.SetBounds(50, 50, 100, 40);
        button.mLeftPressCallback = [this] { log.push_back("cb left-press"); };
        button.mRightPressCallback = [this] { log.push_back("cb right-press"); };
        button.SetReleaseCallback([this] { log.push_back("cb left-release"); });
        button.SetEnterCallback([this] { log.push_back("cb enter"); });
        button.SetLeaveCallback([this] { log.push_back("cb leave"); });
        panel.AddWidget(&button);
        app.Manager().AddWidget(&panel);
    }

    RecordingListener listener{&log};
    Widget panel;
    ButtonEx button{7, &listener};
};

TEST_F(ButtonTest, PressDragOffReleaseIsACancelledClickAndTicksOnlyWhileOver) {
    M().MouseMove(160, 160);
    M().MouseDown(160, 160, 1);
    M().UpdateFrame();
    EXPECT_EQ((Log{"cb enter", "enter 7", "move 7 10,10", "cb left-press", "press 7 b0 c1", "pressed 7", "tick 7"}),
              Take());
    EXPECT_TRUE(button.IsButtonDown());

    M().MouseMove(400, 400); // held: a drag, off the button
    M().UpdateFrame();
    EXPECT_EQ((Log{"drag 7 250,250", "cb leave", "leave 7"}), Take());
    EXPECT_FALSE(button.IsButtonDown());
    EXPECT_TRUE(button.mIsDown);

    M().MouseMove(170, 165); // back over it
    M().UpdateFrame();
    EXPECT_EQ((Log{"cb enter", "enter 7", "tick 7"}), Take());

    M().MouseMove(400, 400);
    M().MouseUp(400, 400, 1); // released off the button: no click
    M().UpdateFrame();
    EXPECT_EQ((Log{"drag 7 250,250", "cb leave", "leave 7"}), Take());
    EXPECT_FALSE(button.mIsDown);

    M().MouseMove(160, 160);
    M().MouseDown(160, 160, 1);
    M().MouseUp(162, 161, 1); // released over it: a click, in the button's own coordinates
    EXPECT_EQ((Log{"cb enter", "enter 7", "move 7 10,10", "cb left-press", "press 7 b0 c1", "pressed 7",
                   "cb left-release", "depress 7", "move 7 12,11"}),
              Take());
}

TEST_F(ButtonTest, RightSingleAndDoubleClicks) {
    M().MouseMove(160, 160);
    Take();
    M().MouseDown(160, 160, -1);
    M().MouseUp(160, 160, -1);
    EXPECT_EQ((Log{"cb right-press", "press 7 b1 c1", "pressed 7", "depress 7"}), Take());
    M().MouseDown(160, 160, -2);
    M().MouseUp(160, 160, -1);
    EXPECT_EQ((Log{"cb right-press", "press 7 b1 c2", "pressed 7", "depress 7"}), Take());
    M().MouseDown(160, 160, 2);
    M().MouseUp(160, 160, 1);
    EXPECT_EQ((Log{"cb left-press", "press 7 b0 c2", "pressed 7", "cb left-release", "depress 7"}), Take());
    M().MouseDown(160, 160, 3);
    M().MouseUp(160, 160, 3);
    EXPECT_EQ((Log{"press 7 b2 c1", "pressed 7", "depress 7"}), Take());
}

// A player's release counts whatever the focus (the click that brings the window to the front comes before the
// focus does); the release a loss of focus makes is the platform's, and reports nothing but the callback.
TEST_F(ButtonTest, AReleaseWithoutFocusIsAClickButTheOneALossOfFocusMakesIsNot) {
    M().MouseMove(160, 160);
    M().MouseDown(160, 160, 1);
    Take();
    M().LostFocus();
    M().MouseUp(160, 160, 1);
    EXPECT_EQ((Log{"cb left-release", "depress 7"}), Take());

    M().MouseDown(160, 160, 1);
    Take();
    M().ReleaseForFocusLoss([this] { M().MouseUp(160, 160, 1); });
    EXPECT_EQ((Log{"cb left-release"}), Take());
}

TEST_F(ButtonTest, OverCursorAppliesAtOnceAndIsRestored) {
    button.mShowFinger = true;
    button.SetOverCursor(13); // custom cursors are on: the hand would fight it
    EXPECT_FALSE(button.mShowFinger);
    M().MouseMove(160, 160);
    EXPECT_EQ(13, app.Cursors().GetCursor());
    button.SetOverCursor(14);
    button.SetOverCursor(-1);
    EXPECT_EQ(-1, button.GetOverCursor());
    M().MouseMove(400, 400);
    EXPECT_EQ((std::vector<int>{13, 14, 0}), app.Cursors().mCursorCalls);

    // Set while already over: takes effect at once; leaving restores the cursor from before.
    app.Cursors().SetCursor(2);
    app.Cursors().mCursorCalls.clear();
    M().MouseMove(160, 160);
    button.SetOverCursor(13);
    M().MouseMove(400, 400);
    EXPECT_EQ((std::vector<int>{13, 2}), app.Cursors().mCursorCalls);
}

class FakeHintBox : public IHintBox {
public:
    explicit FakeHintBox(Log* log) : mLog(log) {}
    void SetText(const std::string& text) override { mLog->push_back("hint text " + text); }
    void Show(float seconds) override { mLog->push_back("hint show " + std::to_string(static_cast<int>(seconds))); }
    void Hide(bool keep) override { mLog->push_back(std::string("hint hide ") + (keep ? "1" : "0")); }
    Log* mLog;
};

class FakeScene : public IHintScene {
public:
    std::shared_ptr<IHintBox> GetHintBox() override { return mBox; }
    std::shared_ptr<IHintBox> mBox;
};

TEST_F(ButtonTest, HintShowsOnEnterAndHidesOnLeaveOnlyIfStillTheScenesBox) {
    FakeScene scene;
    scene.mBox = std::make_shared<FakeHintBox>(&log);
    button.SetScene(&scene);
    button.mHintText = "HINT_GATE";
    M().MouseMove(160, 160);
    M().MouseMove(400, 400);
    EXPECT_EQ((Log{"cb enter", "enter 7", "hint text HINT_GATE", "hint show 5", "move 7 10,10", "cb leave",
                   "leave 7", "hint hide 0"}),
              Take());
    M().MouseMove(160, 160);
    scene.mBox = std::make_shared<FakeHintBox>(&log); // the scene changed its box meanwhile
    M().MouseMove(400, 400);
    EXPECT_EQ((Log{"cb enter", "enter 7", "hint text HINT_GATE", "hint show 5", "move 7 10,10", "cb leave",
                   "leave 7"}),
              Take());
}

TEST(ButtonHitTest, RectangleEdgesAndTheHitMaskThreshold) {
    RecordingListener* none = nullptr;
    ButtonEx button(1, none);
    button.SetBounds(0, 0, 4, 2);
    // The hit rectangle includes its far edges; the base rectangle test does not.
    EXPECT_TRUE(button.IsPointVisible(4, 2));
    EXPECT_FALSE(button.IsPointVisible(5, 0));
    EXPECT_FALSE(button.IsPointVisible(-1, 0));
    EXPECT_FALSE(button.Widget::ContainsInset(4, 0));

    // A mask image the resource manager cannot give is empty and rejects every point.
    button.SetHitMaskImage("IMAGE_MISSING");
    ASSERT_NE(nullptr, button.mHitMask);
    EXPECT_EQ(ButtonEx::kHitMaskThreshold, button.mHitMask->mThreshold);
    EXPECT_EQ("IMAGE_MISSING", button.mHitMaskImageId);
    EXPECT_TRUE(button.IsPointVisible(1, 0)); // use-hit-mask still off
    button.SetUseHitMask(true);
    EXPECT_FALSE(button.IsPointVisible(1, 0));

    // Alpha must be above the threshold: 150 is rejected, 151 accepted. The mask is 4x1 pixels of an
    // image 8x2 units in size.
    const uint32_t pixels[4] = {0x96FFFFFFu, 0x97000000u, 0x00FFFFFFu, 0xFF000000u};
    ASSERT_TRUE(button.mHitMask->BuildFromPixels(pixels, 4, 1, 8.0f, 2.0f));
    button.SetBounds(0, 0, 8, 2);
    struct Case {
        int x, y;
        bool hit;
    };
    const std::vector<Case> cases = {{0, 0, false}, {1, 1, false}, {2, 0, true}, {3, 1, true},
                                     {4, 0, false}, {6, 0, true},  {7, 1, true}, {8, 0, false},
                                     {2, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.hit, button.IsPointVisible(c.x, c.y)) << c.x << "," << c.y;

    button.mHitMask->mEnabled = false; // a disabled mask accepts everything inside it
    EXPECT_TRUE(button.IsPointVisible(0, 0));
    button.SetUseHitMask(false);
    button.mHitMask->mEnabled = true;
    EXPECT_TRUE(button.IsPointVisible(0, 0));

    HitMask mask;
    EXPECT_FALSE(mask.BuildFromImage(nullptr));
    EXPECT_FALSE(mask.Test(0, 0, 0));
}

TEST(ButtonHitTest, EveryWayOfSizingMakesTheWholeButtonClickable) {
    StandInApp app;
    struct Case {
        const char* mHow;
        std::function<void(ButtonWidget&)> mSize;
    };
    const Case cases[] = {
        {"Resize", [](ButtonWidget& b) { b.Resize(IRect(100, 100, 40, 20)); }},
        {"ResizeTo", [](ButtonWidget& b) { b.ResizeTo(100.0f, 100.0f, 40, 20); }},
        {"SetBounds", [](ButtonWidget& b) { b.SetBounds(100, 100, 40, 20); }},
        {"Move then Resize", [](ButtonWidget& b) {
             b.Move(100.0f, 100.0f);
             b.Resize(IRect(100, 100, 40, 20));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mHow);
        ButtonWidget button(1, nullptr);
        c.mSize(button);
        app.Manager().AddWidget(&button);
        for (const auto& at : {std::make_pair(100, 100), std::make_pair(120, 110), std::make_pair(139, 119)})
            EXPECT_EQ(&button, app.Manager().GetWidgetAt(at.first, at.second, nullptr, nullptr))
                << at.first << "," << at.second;
        EXPECT_EQ(nullptr, app.Manager().GetWidgetAt(141, 110, nullptr, nullptr));
        app.Manager().RemoveWidget(&button);
    }

    // A hit rectangle of its own survives a move, and the next new size replaces it.
    ButtonEx button(1, nullptr);
    button.Resize(IRect(0, 0, 40, 20));
    button.SetRect(IRect(0, 0, 10, 10));
    button.Move(100.0f, 100.0f);
    app.Manager().AddWidget(&button);
    EXPECT_EQ(&button, app.Manager().GetWidgetAt(105, 105, nullptr, nullptr));
    EXPECT_EQ(nullptr, app.Manager().GetWidgetAt(130, 115, nullptr, nullptr));
    button.Resize(IRect(100, 100, 60, 30));
    EXPECT_EQ(&button, app.Manager().GetWidgetAt(155, 125, nullptr, nullptr));
    app.Manager().RemoveWidget(&button);
}

TEST(ButtonHitTest, HitTransformTurnsTheClickableArea) {
    StandInApp app;
    ButtonWidget button(1, nullptr);
    button.SetBounds(100, 100, 40, 20);
    button.mHitTransform = std::make_shared<MivoTransform2D>(MivoTransform2D::MakeRotationDegrees(90.0f));
    app.Manager().AddWidget(&button);
    // Turned a quarter about its centre (120, 110), the button stands 20 wide and 40 high.
    EXPECT_EQ(&button, app.Manager().GetWidgetAt(120, 95, nullptr, nullptr));
    EXPECT_EQ(&button, app.Manager().GetWidgetAt(112, 125, nullptr, nullptr));
    EXPECT_EQ(nullptr, app.Manager().GetWidgetAt(135, 110, nullptr, nullptr));
    button.mHitTransform.reset();
    EXPECT_EQ(&button, app.Manager().GetWidgetAt(135, 110, nullptr, nullptr));
    EXPECT_EQ(nullptr, app.Manager().GetWidgetAt(120, 95, nullptr, nullptr));
    app.Manager().RemoveWidget(&button);
}

// A button drawn with a scale (and a turn) about its centre takes clicks wherever it is drawn and nowhere else,
// as a clip that holds it places it.
TEST(ButtonHitTest, TheHitAreaFollowsTheTransformTheButtonIsDrawnWith) {
    StandInApp app;
    ButtonWidget button(1, nullptr);
    button.SetBounds(0, 0, 84, 84);
    app.Manager().AddWidget(&button);
    struct Case {
        const char* mWhat;
        MivoTransform2D mTransform;
        int mX, mY;
        bool mHit;
    };
    // Centred on (200, 200): 84 wide unscaled, 140 at 5/3, 70 at 5/6.
    auto placed = [](float scale, float degrees) {
        MivoTransform2D t = MivoTransform2D::MakeRotationDegrees(degrees);
        t.Scale(scale, scale);
        t.Translate(200.0f, 200.0f);
        return t;
    };
    const Case cases[] = {
        {"unscaled, inside a corner", placed(1.0f, 0.0f), 159, 241, true},
        {"unscaled, just outside", placed(1.0f, 0.0f), 156, 200, false},
        {"scaled up, near its left edge", placed(5.0f / 3.0f, 0.0f), 133, 200, true},
        {"scaled up, near its corner", placed(5.0f / 3.0f, 0.0f), 266, 266, true},
        {"scaled up, just outside", placed(5.0f / 3.0f, 0.0f), 272, 200, false},
        {"scaled down, near its edge", placed(5.0f / 6.0f, 0.0f), 233, 200, true},
        {"scaled down, where the unscaled one reached", placed(5.0f / 6.0f, 0.0f), 239, 200, false},
        {"scaled down, a neighbour's corner", placed(5.0f / 6.0f, 0.0f), 238, 238, false},
        {"scaled up and turned an eighth, its corner now above", placed(5.0f / 3.0f, 45.0f), 200, 106, true},
        {"scaled up and turned an eighth, where its corner was", placed(5.0f / 3.0f, 45.0f), 265, 265, false},
        // Turned a half it covers the same pixels, 158 to 241: a pixel counts by its centre, as it is drawn.
        {"turned a half, its first drawn column", placed(1.0f, 180.0f), 158, 200, true},
        {"turned a half, just past its last drawn column", placed(1.0f, 180.0f), 242, 200, false},
    };
    for (const Case& c : cases) {
        button.SetTransform(c.mTransform);
        // The clip centres the button on its place.
        button.Move(200.0f - 42.0f, 200.0f - 42.0f);
        EXPECT_EQ(app.Manager().GetWidgetAt(c.mX, c.mY, nullptr, nullptr) == &button, c.mHit)
            << c.mWhat << " at (" << c.mX << ", " << c.mY << ")";
    }
    // A plain move leaves the whole unscaled button to the clicks.
    button.SetTransform(MivoTransform2D::MakeTranslation(200.0f, 200.0f));
    EXPECT_EQ(button.mHitTransform, nullptr);
    app.Manager().RemoveWidget(&button);
}

// A font 8 units per character with ascent 12 that writes down what it is asked to draw.
class RecordingFont : public Font {
public:
    RecordingFont() { mAscent = 12; }
    bool Load(const std::string&, const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) override { return 8.0f * static_cast<float>(text.size()); }
    void DrawString(Graphics* g, float x, float y, const MivoTransform2D&, std::wstring&,
                    const Color&) override {
        char buf[96];
        std::snprintf(buf, sizeof buf, "label %g,%g %08X", x, y, static_cast<unsigned>(g->GetColor().ToInt()));
        mCalls.push_back(buf);
    }
    std::vector<std::string> mCalls;
};

// The fills of a frame as "x,y,w,h colour", read back from the renderer's centred fills.
std::vector<std::string> Fills(const RecordingRenderer& renderer) {
    std::vector<std::string> out;
    for (const std::string& call : renderer.GetCalls({"FillRectTransformed"})) {
        float m[9];
        float w = 0, h = 0;
        unsigned colour = 0;
        if (std::sscanf(call.c_str(), "FillRectTransformed([%g,%g,%g,%g,%g,%g,%g,%g,%g],%g,%g,0x%X)", &m[0], &m[1],
                        &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &w, &h, &colour) != 12) {
            out.push_back("unparsed " + call);
            continue;
        }
        char buf[96];
        std::snprintf(buf, sizeof buf, "%g,%g,%g,%g %08X", m[6] - w / 2, m[7] - h / 2, w, h, colour);
        out.push_back(buf);
    }
    return out;
}

TEST(ButtonDrawTest, FrameLookReleasedPressedAndInverted) {
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    RecordingFont font;
    ButtonWidget button(1, nullptr);
    button.SetBounds(0, 0, 100, 30);
    button.mLabel = L"OK";
    button.SetFont(&font);
    button.SetFont(nullptr); // ignored
    button.SetColor(ButtonWidget::COLOR_LABEL_HILITE, Color(255, 0, 0));
    const std::vector<std::string> released = {
        "0,0,100,30 FFD4D4D4", "0,0,99,1 FFFFFFFF",  "0,0,1,29 FFFFFFFF",  "0,29,100,1 FF000000",
        "99,0,1,30 FF000000",  "1,28,98,1 FF848484", "98,1,1,28 FF848484"};
    const std::vector<std::string> pressed = {
        "0,0,100,30 FFD4D4D4", "0,0,99,1 FF000000",  "0,0,1,29 FF000000", "0,29,100,1 FFFFFFFF",
        "99,0,1,30 FFFFFFFF",  "1,1,97,1 FF848484", "1,1,1,27 FF848484"};
    struct Case {
        const char* what;
        bool down, over, inverted;
        std::vector<std::string> fills;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"released", false, false, false, released, "label 42,19.5 FF000000"},
        {"hovered", false, true, false, released, "label 42,19.5 FFFF0000"},
        {"held outside", true, false, false, released, "label 42,19.5 FF000000"},
        {"pressed", true, true, false, pressed, "label 43,20.5 FFFF0000"},
        {"inverted at rest", false, false, true, pressed, "label 43,20.5 FF000000"},
        {"inverted pressed", true, true, true, released, "label 42,19.5 FFFF0000"},
    };
    for (const Case& c : cases) {
        button.mIsDown = c.down;
        button.mIsOver = c.over;
        button.mInverted = c.inverted;
        renderer.ClearCalls();
        font.mCalls.clear();
        Graphics g;
        button.Draw(&g);
        EXPECT_EQ(c.fills, Fills(renderer)) << c.what;
        EXPECT_EQ((std::vector<std::string>{c.label}), font.mCalls) << c.what;
    }

    // Only a disabled image: still the frame look. Frame no-draw keeps just the label; no-draw nothing.
    button.mIsDown = button.mIsOver = button.mInverted = false;
    button.mDisabledImageId = "IMAGE_DISABLED";
    renderer.ClearCalls();
    Graphics g;
    button.Draw(&g);
    EXPECT_EQ(released, Fills(renderer));
    button.mFrameNoDraw = true;
    renderer.ClearCalls();
    font.mCalls.clear();
    button.Draw(&g);
    EXPECT_TRUE(Fills(renderer).empty());
    EXPECT_EQ(1u, font.mCalls.size());
    button.mBtnNoDraw = true;
    renderer.ClearCalls();
    font.mCalls.clear();
    button.Draw(&g);
    EXPECT_TRUE(renderer.GetCalls().empty());
    EXPECT_TRUE(font.mCalls.empty());
}

TEST(ButtonDrawTest, ImageLookWithoutLoadedImagesStillDrawsTheLabel) {
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    RecordingFont font;
    ButtonWidget button(1, nullptr);
    button.SetBounds(0, 0, 100, 30);
    button.mLabel = L"OK";
    button.SetFont(&font);
    button.mButtonImageId = "IMAGE_UNKNOWN";
    Graphics g;
    button.Draw(&g);
    EXPECT_TRUE(Fills(renderer).empty());
    EXPECT_EQ((std::vector<std::string>{"label 42,19.5 FF000000"}), font.mCalls);
}

} // namespace
} // namespace Mivo
