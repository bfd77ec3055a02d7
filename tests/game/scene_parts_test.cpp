// The scene base's smaller parts: the reserved buttons of the scene widget, the text boxes' clock and the
// scene-local screens.
#include "game/core/GameBaseWidget.h"
#include "game/core/Hint.h"
#include "game/core/SceneOverlays.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

// Notes what the reserved buttons reach and the flags set while they run.
class NotingWidget : public TGameBaseWidget {
public:
    void StartSceneInit() override { mLog.push_back(std::string("start") + (mStarting ? " starting" : "")); }
    void CloseScene() override { mLog.push_back(std::string("close") + (mClosing ? " closing" : "")); }
    void OnEscape() override { mLog.push_back("escape"); }
    std::vector<std::string> mLog;
};

TEST(SceneWidget, ReservedButtonsAndEscape)
{
    NotingWidget widget;
    widget.ButtonDepress(10001);
    widget.ButtonDepress(10002);
    widget.ButtonDepress(10003);
    widget.KeyDown(27);
    widget.KeyDown(13);
    widget.ButtonDepress(10004);
    EXPECT_EQ(widget.mLog, (std::vector<std::string>{"start starting", "close closing", "escape", "escape"}));
    EXPECT_FALSE(widget.IsStarting());
    EXPECT_FALSE(widget.IsClosingInProgress());
    // Without a cover there is nothing to hide or raise.
    widget.HideCover();
    widget.BringCoverToFront();
    EXPECT_EQ(widget.GetCover(), nullptr);
}

TEST(HintClock, ShowHoldFadeAndHide)
{
    Hint hint;
    // Never shown: the clock runs and the alpha rises over the fade time.
    EXPECT_TRUE(hint.IsActive());
    hint.Update(0.4f);
    EXPECT_EQ(hint.GetAlpha(), 127);

    hint.Show(2.0f);
    struct Row {
        float mAt;
        int mAlpha;
        bool mActive;
    } const rows[] = {{0.4f, 127, true}, {1.0f, 255, true}, {2.8f, 255, true}, {3.2f, 127, true}, {3.7f, 0, false}};
    float at = 0.0f;
    for (const Row& row : rows) {
        hint.Update(row.mAt - at);
        at = row.mAt;
        SCOPED_TRACE(row.mAt);
        EXPECT_NEAR(hint.GetAlpha(), row.mAlpha, 1);
        EXPECT_EQ(hint.IsActive(), row.mActive);
    }
    hint.Show(2.0f);
    hint.Hide(true);
    EXPECT_EQ(hint.GetAlpha(), 255);
    EXPECT_TRUE(hint.IsActive());
    hint.Hide(false);
    EXPECT_FALSE(hint.IsActive());

    // A timed box that was never shown is not active.
    Hint box;
    box.SetTimed(true);
    EXPECT_FALSE(box.IsActive());
}

class NotingScreen : public cScreen {
public:
    void Init() override { ++mInits; }
    int mInits = 0;
};

TEST(SceneScreens, ByNameActivationAndItsOneShotHandler)
{
    cScreensManager screens(nullptr);
    auto first = std::make_shared<NotingScreen>();
    auto second = std::make_shared<NotingScreen>();
    EXPECT_EQ(screens.AddScreen("Panel", first), first);
    EXPECT_EQ(screens.AddScreen("Panel", second), first) << "the name keeps its screen";
    EXPECT_EQ(first->mInits, 2);
    EXPECT_EQ(second->mInits, 0);
    EXPECT_EQ(first->mManager, &screens);

    auto widget = std::make_shared<Widget>();
    first->mWidgets.push_back(widget);
    int handled = 0;
    first->SetOnDeactivated([&handled] { ++handled; });
    first->Hide();
    EXPECT_TRUE(widget->mDisabled);
    first->Hide();
    first->Show();
    first->Hide();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(widget->mDisabled);
    screens.Clear();
    EXPECT_EQ(first->mManager, nullptr);
    EXPECT_EQ(screens.GetScreen("Panel"), nullptr);
}

} // namespace
} // namespace Mivo
