// Check box tests: every press toggles and reports, SetChecked with and without a report, and the
// three ways of drawing.
#include "support/RecordingRenderer.h"
#include "support/StandInApp.h"
#include "support/StandInImage.h"
#include "widgets/Checkbox.h"
#include "widgets/CheckboxListener.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Drives check boxes through presses and SetChecked, and compares what the listener logged and
// what the renderer recorded with exact strings. The listener turns a report into text such as "4
// on", so one comparison covers the id, the new state and the order. The drawing test installs a
// recording renderer for its own scope, and clears the recorded calls before a draw so that
// earlier draws don't count.
class CheckboxLogListener : public CheckboxListener {
public:
    void CheckboxChecked(int id, bool checked) override {
        mLog.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }
    std::vector<std::string> mLog;
};

TEST(CheckboxTest, EveryPressTogglesWhateverTheButtonAndReports) {
    StandInApp app;
    CheckboxLogListener listener;
    Checkbox box(nullptr, nullptr, 4, &listener);
    EXPECT_TRUE(box.GetShowFingerFlag());
    int callbacks = 0;
    // Counts separately from the listener: the four presses below give four reports but two
    // callbacks, from click counts 1 and 2.
    box.mClickCallback = [&](Widget*) { ++callbacks; };
    box.MouseDown(1, 1, 1);  // left
    box.MouseDown(1, 1, -1); // right
    box.MouseDown(1, 1, 2);  // left double
    box.MouseDown(1, 1, 3);  // middle
    EXPECT_EQ((std::vector<std::string>{"4 on", "4 off", "4 on", "4 off"}), listener.mLog);
    EXPECT_EQ(2, callbacks) << "the click callback runs for left presses only";

    listener.mLog.clear();
    // The second argument decides whether the listener hears of the change; the state changes
    // either way.
    box.SetChecked(true, false);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(listener.mLog.empty());
    box.SetChecked(false, true);
    EXPECT_EQ(std::vector<std::string>{"4 off"}, listener.mLog);

    Checkbox silent(nullptr, nullptr, 1, nullptr);
    silent.MouseDown(0, 0, 1);
    EXPECT_TRUE(silent.IsChecked());
}

TEST(CheckboxTest, DrawsImagesRegionsOrAPlainBox) {
    RecordingRenderer renderer;
    ScopedAppRenderer scoped(&renderer);
    Graphics g;
    StandInImage off(16, 16, "OFF");
    StandInImage on(16, 16, "ON");

    auto draws = [&](Checkbox& box) {
        renderer.ClearCalls();
        box.Draw(&g);
        std::vector<std::string> out;
        for (const std::string& call : renderer.GetCalls({"DrawImageParams", "FillRectTransformed", "DrawLine"}))
            out.push_back(call.rfind("Fill", 0) == 0 ? DescribeFill(call) : call.substr(0, call.find(",{")));
        return out;
    };

    Checkbox two(&off, &on, 1, nullptr);
    two.Resize(IRect(0, 0, 16, 16));
    EXPECT_EQ(std::vector<std::string>{"DrawImageParams(OFF,0,0"}, draws(two));
    two.SetChecked(true, false);
    EXPECT_EQ(std::vector<std::string>{"DrawImageParams(ON,0,0"}, draws(two));

    Checkbox strip(&off, nullptr, 2, nullptr);
    strip.Resize(IRect(0, 0, 8, 16));
    // One image holds both states side by side: the left 8 columns unchecked, the right 8 checked.
    strip.mUncheckedRect = IRect(0, 0, 8, 16);
    strip.mCheckedRect = IRect(8, 0, 8, 16);
    strip.SetChecked(true, false);
    renderer.ClearCalls();
    strip.Draw(&g);
    const std::vector<std::string> region = renderer.GetCalls({"DrawImageParams"});
    ASSERT_EQ(1u, region.size());
    EXPECT_NE(std::string::npos, region[0].find("(8,0,8,16)")) << region[0];

    // With just the checked image set, an unchecked box draws nothing; it does not fall back to
    // the plain box.
    Checkbox half(nullptr, &on, 3, nullptr);
    half.Resize(IRect(0, 0, 16, 16));
    EXPECT_TRUE(draws(half).empty());

    Checkbox plain(nullptr, nullptr, 4, nullptr);
    // The inner fill is inset by one pixel on each side, so 10 becomes 10 - 2 = 8. Checking adds
    // two lines over the same two fills.
    plain.Resize(IRect(0, 0, 10, 10));
    EXPECT_EQ((std::vector<std::string>{"fill 0,0,10,10 0xFFFFFFFF", "fill 1,1,8,8 0xFF505050"}),
              draws(plain));
    plain.SetChecked(true, false);
    EXPECT_EQ((std::vector<std::string>{"fill 0,0,10,10 0xFFFFFFFF", "fill 1,1,8,8 0xFF505050",
                                         "DrawLine(1,1,8,8,0xFFFFFF00)", "DrawLine(9,1,1,8,0xFFFFFF00)"}),
              draws(plain));
}

} // namespace
} // namespace Mivo
