// The game fixture itself: the booted game steps on its clock, and input reaches widgets through the real path.
#include "support/GameFixture.h"

#include "widgets/ButtonListener.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Mivo {
namespace {

class GameFixtureTest : public GameFixture {};

// A screen with one button, noting what reaches it.
class ButtonScreen : public Widget, public ButtonListener {
public:
    ButtonScreen() : mButton(std::make_shared<ButtonWidget>(7, this)) { mButton->SetBounds(100, 100, 50, 40); }
    void AddedToManager(WidgetManager* manager) override {
        Widget::AddedToManager(manager);
        AddManagedWidget(mButton.get(), manager);
    }
    void ButtonDepress(int id) override { mLog.push_back("depress " + std::to_string(id)); }
    void KeyDown(int key) override { mLog.push_back("key " + std::to_string(key)); }
    void KeyChar(int ch) override { mLog.push_back("char " + std::to_string(ch)); }

    std::shared_ptr<ButtonWidget> mButton;
    std::vector<std::string> mLog;
};

TEST_F(GameFixtureTest, BootsStepsAndClicks) {
    const float start = Now();
    RunFor(1.0f);
    EXPECT_NEAR(Now() - start, 1.0f, 1e-6f);
    auto screen = std::make_shared<ButtonScreen>();
    Show(screen);
    EXPECT_EQ(App().GetTopScreen(), screen);
    EXPECT_TRUE(ClickWidget(7));
    PressKey(27);
    TypeText("ä");
    EXPECT_EQ((std::vector<std::string>{"depress 7", "key 27", "char 27", "char 228"}), screen->mLog);
}

} // namespace
} // namespace Mivo
