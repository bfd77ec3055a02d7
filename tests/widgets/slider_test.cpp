// Slider tests: thumb geometry with a scaled track, jumps reported on release, dragging with
// clamping, the wheel, ranged values and their text, and the zero-length cases.
#include "support/RecordingRenderer.h"
#include "support/StandInApp.h"
#include "support/StandInImage.h"
#include "widgets/Slider.h"
#include "widgets/SliderListener.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {
namespace {

// Moves sliders by press, drag, wheel and direct setting, and checks the value, the reports and
// the drawing against hand-worked numbers. The listener logs reports as text, and reading the log
// through Take empties it, so a later check sees what happened since. Most numbers come from the
// travel, which is the scaled track length less the thumb length: 200 - 20 = 180 for the slider
// shared by the tests. Drawing is checked through a recording renderer that is installed for the
// length of a test.
class SliderLogListener : public SliderListener {
public:
    void SliderVal(int id, double value, double ranged) override {
        char buf[64];
        // %g drops trailing zeros, so the expected strings read 0.5 and 1 rather than 0.500000.
        std::snprintf(buf, sizeof buf, "val %d %g %g", id, value, ranged);
        mLog.push_back(buf);
    }
    void SliderReleased(int id) override { mLog.push_back("released " + std::to_string(id)); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(mLog);
        return out;
    }
    std::vector<std::string> mLog;
};

class TextFont : public Font {
public:
    TextFont() {
        mHeight = 10;
        mAscent = 8;
    }
    bool Load(const std::string&, const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) override { return 6.0f * static_cast<float>(text.size()); }
    void DrawString(Graphics*, float x, float y, const MivoTransform2D&, std::wstring& text, const Color&) override {
        // Narrows the text character by character, which is enough for the digits drawn here. The
        // position loses its fraction.
        mDrawn.push_back(std::string(text.begin(), text.end()) + " at " + std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)));
    }
    std::vector<std::string> mDrawn;
};

class SliderTest : public ::testing::Test {
protected:
    // The thumb is declared before the slider that points to it, and so outlives it. The same goes
    // for the listener.
    SliderTest() : thumb(20, 10, "THUMB"), slider(nullptr, &thumb, 9, &listener) {
        slider.Resize(IRect(0, 0, 200, 20));
    }
    StandInApp app;
    SliderLogListener listener;
    StandInImage thumb;
    Slider slider;
};

TEST_F(SliderTest, IsTheSliderTheScrollGestureLooksFor) { EXPECT_TRUE(slider.IsSlider()); }

TEST_F(SliderTest, TrackClickJumpsWithoutAReportAndTheReleaseSendsTheValue) {
    // The press is off the thumb, so the value jumps to the pointer's share of the track, 100 /
    // 200. The listener hears nothing until the button is released.
    slider.MouseDown(100, 5, 1);
    EXPECT_DOUBLE_EQ(0.5, slider.GetValue());
    EXPECT_TRUE(listener.mLog.empty());
    slider.MouseUpAt(100, 5);
    EXPECT_EQ((std::vector<std::string>{"val 9 0.5 0.5", "released 9"}), listener.Take());
    EXPECT_EQ(CURSOR_POINTER, app.Cursors().GetCursor());
}

TEST_F(SliderTest, DraggingTheThumbClampsAndReportsOnlyChanges) {
    // Travel 180; the thumb covers 0..19 at value 0.
    slider.MouseDown(5, 5, 1);
    EXPECT_EQ(CURSOR_DRAGGING, app.Cursors().GetCursor());
    EXPECT_TRUE(slider.mDragging);
    // The press took hold 5 pixels into the thumb, and that offset is kept: (95 - 5) / 180 = 0.5.
    slider.MouseDrag(95, 5);
    EXPECT_DOUBLE_EQ(0.5, slider.GetValue());
    slider.MouseDrag(500, 5);
    // The value is already 1 from the drag to 500, so this one is not reported. Three reports come
    // from four drags.
    slider.MouseDrag(600, 5);
    slider.MouseDrag(-300, 5);
    EXPECT_EQ((std::vector<std::string>{"val 9 0.5 0.5", "val 9 1 1", "val 9 0 0"}), listener.Take());
    slider.MouseLeave();
    EXPECT_EQ(CURSOR_DRAGGING, app.Cursors().GetCursor()) << "leaving while dragging keeps the grab cursor";
    slider.MouseUpAt(0, 5);
    EXPECT_FALSE(slider.mDragging);
    // The release reports the value once more, although the last drag had already sent 0.
    EXPECT_EQ((std::vector<std::string>{"val 9 0 0", "released 9"}), listener.Take());
}

TEST_F(SliderTest, ScaledTrackShiftsTheThumbAndShortensItsTravel) {
    // Scale 0.5 on 200 pixels: the thumb travels over the middle 100 pixels minus its own 20.
    slider.SetThumbScale(0.5f);
    // The margin is (200 - 100) / 2 = 50 and the travel 100 - 20 = 80, so the thumb's left edge at
    // value 1 is 50 + 80 = 130.
    slider.SetValue(1.0);
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    Graphics g;
    slider.Draw(&g);
    const std::vector<std::string> draws = renderer.GetCalls({"DrawImageParams"});
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(0u, draws[0].find("DrawImageParams(THUMB,130,5,")) << draws[0];

    // The thumb's pixels 130..149 are shifted by the margin of 50 onto 80..99 of the travel.
    slider.MouseMove(135, 5);
    EXPECT_EQ(CURSOR_DRAGGING, app.Cursors().GetCursor());
    slider.MouseMove(125, 5);
    EXPECT_EQ(CURSOR_POINTER, app.Cursors().GetCursor());
    // A jump is measured against the scaled track, not the travel: (75 - 50) / 100 = 0.25.
    slider.MouseDown(75, 5, 1);
    EXPECT_DOUBLE_EQ(0.25, slider.GetValue());
}

TEST_F(SliderTest, WheelMovesByTravelFractionsAndClamps) {
    // The wheel amount is divided by the travel: 45 / 180 = 0.25. The second scroll by 1000 finds
    // the value already at 1 and reports nothing.
    slider.Scroll(45.0f, 0.0f);
    EXPECT_DOUBLE_EQ(0.25, slider.GetValue());
    slider.Scroll(1000.0f, 0.0f);
    slider.Scroll(1000.0f, 0.0f);
    EXPECT_EQ((std::vector<std::string>{"val 9 0.25 0.25", "val 9 1 1"}), listener.Take());

    Slider vertical(nullptr, &thumb, 3, &listener);
    vertical.mHorizontal = false;
    vertical.Resize(IRect(0, 0, 20, 110));
    // A vertical slider takes the second amount and ignores the first: 50 / (110 - 10) = 0.5,
    // where 10 is the thumb's height.
    vertical.Scroll(500.0f, 50.0f);
    EXPECT_DOUBLE_EQ(0.5, vertical.GetValue());
}

TEST_F(SliderTest, RangedValuesAndTheirText) {
    slider.SetRange(0.0, 100.0);
    slider.SetRangedValue(25.0);
    EXPECT_DOUBLE_EQ(0.25, slider.GetValue());
    EXPECT_DOUBLE_EQ(25.0, slider.GetRangedValue());
    slider.SetRangedValue(250.0);
    EXPECT_DOUBLE_EQ(1.0, slider.GetValue());

    slider.SetRange(-10.0, 10.0);
    // The range may start below zero: (-5 + 10) / 20 = 0.25.
    slider.SetRangedValue(-5.0);
    EXPECT_DOUBLE_EQ(0.25, slider.GetValue());

    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    TextFont font;
    slider.SetRange(0.0, 100.0);
    slider.SetRangedValue(25.0);
    slider.mValueFont = &font;
    slider.mDrawValueText = true;
    Graphics g;
    slider.Draw(&g);
    // "25" is two characters of 6 pixels, so centring it on the slider gives x = (200 - 12) / 2 =
    // 94.
    EXPECT_EQ(std::vector<std::string>{"25 at 94,12"}, font.mDrawn);
}

TEST_F(SliderTest, ZeroLengthCasesLeaveTheValueUnchanged) {
    slider.SetValue(0.4);
    // With equal ends there is no span to divide by, so setting a ranged value does nothing, and
    // reading one gives the common end, 5.
    slider.SetRange(5.0, 5.0);
    slider.SetRangedValue(7.0);
    EXPECT_DOUBLE_EQ(0.4, slider.GetValue());
    EXPECT_DOUBLE_EQ(5.0, slider.GetRangedValue());

    // A slider of no width: a click is no jump.
    Slider empty(nullptr, nullptr, 2, &listener);
    empty.SetValue(0.4);
    empty.MouseDown(3, 0, 1);
    empty.Scroll(5.0f, 5.0f);
    EXPECT_DOUBLE_EQ(0.4, empty.GetValue());
    // The listener is shared by both sliders, so this also shows that SetValue and SetRangedValue
    // send no report.
    EXPECT_TRUE(listener.mLog.empty());
}

// Where the scaled travel (scale x length - thumb) is zero or negative, neither a drag nor the wheel
// moves the value or reports anything.
TEST_F(SliderTest, NoTravelMeansNoDragOrWheel) {
    struct Case {
        const char* what;
        bool horizontal;
        int width, height;
        float scale;
        int thumbLength;
    };
    // The travels are, in order, 0, -60, -20, -10, -220, -10 and -120. Zero would mean a division
    // by zero, and a negative travel would turn the direction of movement round.
    const Case cases[] = {
        {"thumb as long as the track", true, 200, 20, 1.0f, 200},
        {"thumb longer than the track", true, 200, 20, 1.0f, 260},
        {"track scaled to nothing", true, 200, 20, 0.0f, 20},
        {"track scaled below the thumb", true, 200, 20, 0.05f, 20},
        {"negative scale", true, 200, 20, -1.0f, 20},
        {"vertical, thumb longer than the track", false, 20, 50, 1.0f, 60},
        {"vertical, negative scale", false, 20, 200, -0.5f, 20},
    };
    for (const Case& c : cases) {
        StandInImage thumbImage(c.horizontal ? c.thumbLength : 10, c.horizontal ? 10 : c.thumbLength, "THUMB");
        Slider s(nullptr, &thumbImage, 4, &listener);
        s.mHorizontal = c.horizontal;
        s.Resize(IRect(0, 0, c.width, c.height));
        s.SetThumbScale(c.scale);
        s.SetValue(0.4);
        // Set directly, so the drags below are taken as drags without depending on where a press
        // would land.
        s.mDragging = true;
        // Positions before, on and beyond the track, given for both axes, so the same loop serves
        // horizontal and vertical sliders.
        for (int p : {-500, -1, 0, 7, 150, 900}) {
            s.MouseDrag(p, p);
            s.Scroll(float(p), float(p));
        }
        EXPECT_DOUBLE_EQ(0.4, s.GetValue()) << c.what;
        EXPECT_TRUE(listener.Take().empty()) << c.what;
    }
}

TEST_F(SliderTest, TrackIsDrawnAsEndCellsAndAClippedRepeatedMiddle) {
    StandInImage track(30, 8, "TRACK");
    Slider s(&track, nullptr, 1, &listener);
    s.Resize(IRect(0, 0, 45, 20));
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    Graphics g;
    s.Draw(&g);
    std::vector<std::string> got;
    // Image calls are cut before their ",{" part, while clip calls have none and stay whole. Both
    // are kept in one list because their order matters.
    for (const std::string& call : renderer.GetCalls({"DrawImageParams", "SetClipRect"}))
        got.push_back(call.substr(0, call.find(",{") == std::string::npos ? call.size() : call.find(",{")));
    // Cells are 10 x 8 at y 6; (45 - 10 - 1) / 10 = 3 middle cells.
    const std::vector<std::string> expected = {
        "DrawImageParams(TRACK,0,6",  "SetClipRect(10,6,25,8)",   "DrawImageParams(TRACK,10,6",
        "DrawImageParams(TRACK,20,6", "DrawImageParams(TRACK,30,6", "SetClipRect(0,0,1024,768)",
        "DrawImageParams(TRACK,35,6"};
    EXPECT_EQ(expected, got);

    // A track image narrower than three pixels has no cells to draw.
    StandInImage thin(2, 8, "THIN");
    Slider t(&thin, nullptr, 1, &listener);
    t.Resize(IRect(0, 0, 45, 20));
    renderer.ClearCalls();
    t.Draw(&g);
    EXPECT_TRUE(renderer.GetCalls({"DrawImageParams"}).empty());
}

} // namespace
} // namespace Mivo
