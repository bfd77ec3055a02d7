// Clicks around the window's focus: the click that brings the window to the front acts on the button it lands on,
// while the release a loss of focus makes is no click of the player's.
#include "support/GameFixture.h"

#include "widgets/ButtonListener.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class WindowFocusClicksTest : public GameFixture {};

// A screen with one button, noting the presses and releases that reach it.
class ButtonScreen : public Widget, public ButtonListener {
public:
    ButtonScreen() : mButton(std::make_shared<ButtonWidget>(7, this)) { mButton->SetBounds(100, 100, 50, 40); }
    void AddedToManager(WidgetManager* manager) override
    {
        Widget::AddedToManager(manager);
        AddManagedWidget(mButton.get(), manager);
    }
    void ButtonPressButton(int id, int, int) override { mLog.push_back("press " + std::to_string(id)); }
    void ButtonDepress(int id) override { mLog.push_back("depress " + std::to_string(id)); }

    std::shared_ptr<ButtonWidget> mButton;
    std::vector<std::string> mLog;
};

// The press and release of the click that brings the window to the front reach the game before its focus does:
// the click acts all the same. A press whose release goes to another window taking the focus is let go by the loss,
// not by the player: the button does not act.
TEST_F(WindowFocusClicksTest, AClickActsOnTheButtonWhateverTheFocusButTheReleaseALossMakesDoesNot)
{
    for (const bool givesTheFocus : {true, false}) {
        auto screen = std::make_shared<ButtonScreen>();
        Show(screen);
        if (givesTheFocus) {
            ASSERT_TRUE(ClickThatGivesTheFocus(*screen->mButton));
        } else {
            const std::optional<TPoint<int>> at = HitPointOf(*screen->mButton);
            ASSERT_TRUE(at);
            PressAsTheWindowLosesFocus(*at);
        }
        RunFor(0.1f);
        EXPECT_TRUE(App().HasFocus());
        const std::vector<std::string> expected =
            givesTheFocus ? std::vector<std::string>{"press 7", "depress 7"} : std::vector<std::string>{"press 7"};
        EXPECT_EQ(expected, screen->mLog) << (givesTheFocus ? "the click that gave the focus" : "the focus lost");
    }
}

} // namespace
} // namespace Mivo
