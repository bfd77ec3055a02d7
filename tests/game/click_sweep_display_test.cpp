// The click sweep: on every screen the game can show, each button a player can see and reach is clicked at
// its centre through the window's input path and must react: its own handler runs or the screen changes. The
// game draws with OpenGL here because the buttons take their sizes and hit masks from their pictures.
#include "game/core/Hint.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/NotebookScreen.h"
#include "game/frontend/PlayerProfile.h"
#include "game/frontend/ProfileManager.h"
#include "game/frontend/QuestionScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationB.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonListener.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Mivo {
namespace {

class ClickSweepTest;

// A screen of the game and how to bring it up on a freshly booted game.
struct SweepScreen {
    const char* mName;
    std::function<void(ClickSweepTest&)> mReach;
    // When set, exactly this many buttons may take clicks: a question or a menu page keeps the rest from them.
    int mReachable = 0;
};

void PrintTo(const SweepScreen& screen, std::ostream* out)
{
    *out << screen.mName;
}

// Passes every report on to the button's own listener, counting the presses and releases.
class CountingListener : public ButtonListener {
public:
    CountingListener(ButtonListener* inner, std::shared_ptr<int> count) : mInner(inner), mCount(std::move(count)) {}
    void ButtonPressButton(int id, int button, int clicks) override
    {
        ++*mCount;
        mInner->ButtonPressButton(id, button, clicks);
    }
    void ButtonDepress(int id) override
    {
        ++*mCount;
        mInner->ButtonDepress(id);
    }
    void ButtonDownTick(int id) override { mInner->ButtonDownTick(id); }
    void ButtonMouseEnter(int id) override { mInner->ButtonMouseEnter(id); }
    void ButtonMouseLeave(int id) override { mInner->ButtonMouseLeave(id); }
    void ButtonMouseMove(int id, int x, int y) override { mInner->ButtonMouseMove(id, x, y); }
    void ButtonMouseDrag(int id, int x, int y) override { mInner->ButtonMouseDrag(id, x, y); }

private:
    ButtonListener* mInner;
    std::shared_ptr<int> mCount;
};

class ClickSweepTest : public GameFixture, public ::testing::WithParamInterface<SweepScreen> {
public:
    using GameFixture::App;
    using GameFixture::FramePixel;
    using GameFixture::Show;
    using GameFixture::Click;
    using GameFixture::SettledMenu;
    using GameFixture::PressKey;
    using GameFixture::TypeText;
    using GameFixture::WaitForTop;

    bool StrictLookups() const override { return true; }

    // ---- reaching the screens

    // Game time passes; a screen loading its groups waits for the loader thread, which keeps real time.
    void Settle(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / GetStep()); ++i) {
            Step();
            if (!App().IsLoadingSettled())
                WaitForLoading();
        }
    }

    // The main menu with a profile made through the name frame, settled.
    std::shared_ptr<TMenuScreen> MenuWithProfile(const char* name = "Ann")
    {
        // On the first start the profile check opens the name frame without Cancel.
        std::shared_ptr<TMenuScreen> menu = SettledMenu();
        if (!menu || !menu->IsCreateFrameOpen()) {
            ADD_FAILURE() << "the first start asks for no name";
            return menu;
        }
        TypeText(name);
        PressKey(13);
        RunFor(1.5f);
        return menu;
    }

    // Location D continued by Play, out from under its cover, its arrival text clicked away.
    std::shared_ptr<TLocationD> Location()
    {
        const std::shared_ptr<TLocationD> location = Played<TLocationD>(TLocationD::kClassName);
        if (!location)
            ADD_FAILURE() << "no location D";
        return location;
    }

    // The main menu with a second profile made and its profile list opened.
    std::shared_ptr<TMenuScreen> MenuWithProfileList()
    {
        std::shared_ptr<TMenuScreen> menu = MenuWithProfile();
        if (!menu || !GetProfileManager()->CreateProfile(L"Ben")) {
            ADD_FAILURE() << "no second profile";
            return nullptr;
        }
        menu->OnChangeProfile();
        Settle(1.0f);
        return menu;
    }

    // The camp, a new game's first location, past its intro, out from under its cover and its entry text clicked
    // away: the tutorial's first step shows.
    std::shared_ptr<TLocationA> Camp()
    {
        const std::shared_ptr<TMenuScreen> menu = MenuWithProfile();
        if (!menu)
            return nullptr;
        EXPECT_TRUE(ClickButton(menu->GetPlayButton()));
        if (!WaitForTop<Cutscene>())
            return nullptr;
        const std::shared_ptr<TLocationA> camp = WaitForTop<TLocationA>(30.0f);
        Settle(2.5f);
        if (camp && camp->GetPanelHint() && camp->GetPanelHint()->IsShowing()) {
            Click(512.0f, 300.0f);
            Settle(1.5f);
        }
        return camp;
    }

    // The menu's Play continuing at the location of that class.
    template <class T>
    std::shared_ptr<T> Played(const char* className)
    {
        const std::shared_ptr<TMenuScreen> menu = MenuWithProfile();
        if (!menu)
            return nullptr;
        GetCurrentProfile()->SetCurrentLocation(className);
        EXPECT_TRUE(ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<T> location = WaitForTop<T>(30.0f);
        Settle(2.5f);
        // The arrival text of a first visit is clicked away, as a player does.
        if (location && location->GetPanelHint()->IsActive()) {
            Click(940.0f, 450.0f);
            Settle(0.5f);
        }
        return location;
    }

    // Location D continued from the profile's current location, its first room built.
    std::shared_ptr<TLocationD> LocationD()
    {
        const std::shared_ptr<TMenuScreen> menu = MenuWithProfile();
        if (!menu)
            return nullptr;
        GetCurrentProfile()->SetCurrentLocation(TLocationD::kClassName);
        EXPECT_TRUE(ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<TLocationD> d = WaitForTop<TLocationD>(30.0f);
        Settle(2.5f);
        return d;
    }

    // The temple entrance from the factory, out from under its cover.
    std::shared_ptr<TLocationB> Entrance()
    {
        if (!MenuWithProfile())
            return nullptr;
        auto entrance = std::dynamic_pointer_cast<TLocationB>(LocationFactory::Create("TLocationB", &App()));
        if (!entrance)
            return nullptr;
        Show(entrance);
        Settle(3.0f);
        return WaitForTop<TLocationB>(30.0f);
    }

    // A location with its in-game menu opened.
    std::shared_ptr<TLocationD> LocationWithMenu()
    {
        std::shared_ptr<TLocationD> location = Location();
        if (!location)
            return nullptr;
        location->GetMenu()->OnMenuClick();
        Settle(1.0f);
        return location;
    }

    template <class T>
    static const char* ClassName()
    {
        if constexpr (std::is_same_v<T, TMinigameWheels2D>)
            return "TMinigameWheels2D";
        else if constexpr (std::is_same_v<T, TRiddleGame>)
            return TRiddleGame::kTutorialName;
        else
            return T::kClassName;
    }

    template <class T>
    std::shared_ptr<T> Minigame(bool lessonDone)
    {
        std::shared_ptr<TLocationD> host = Location();
        if (!host)
            return nullptr;
        if (lessonDone)
            ProfileAddCompletedGame(ClassName<T>());
        if constexpr (std::is_same_v<T, TwoMatchingMinigame>) {
            // The locations that open it are real ones: it comes over the host as they push it.
            App().PushScreen(std::make_shared<TwoMatchingMinigame>(&App(), "Third"), false);
        } else if constexpr (std::is_same_v<T, TRotateGame>) {
            App().PushScreen(std::make_shared<TRotateGame>(&App(), "properties/SceneI_Rotate.xml"), false);
        } else if constexpr (std::is_same_v<T, TRiddleGame>) {
            App().PushScreen(std::make_shared<TRiddleGame>(&App(), true, "F", "Riddle_F"), false);
        } else if constexpr (std::is_same_v<T, HiddenMatchingElements>) {
            App().PushScreen(std::make_shared<HiddenMatchingElements>(&App()), false);
        } else if constexpr (std::is_same_v<T, TMinigameWheels2D>) {
            // They come over the host as a location pushes them.
            App().PushScreen(std::make_shared<TMinigameWheels2D>(&App(), "D"), false);
        } else {
            // The trap, likewise.
            App().PushScreen(std::make_shared<TrapMiniGame>(&App(), "I"), false);
        }
        std::shared_ptr<T> game = WaitForTop<T>();
        Settle(3.0f);
        return game;
    }

    // ---- the sweep

    struct Target {
        std::string mName;
        int mX;
        int mY;
    };

    // Every widget that can take the mouse, front to back in the order the hit test visits them.
    static void CollectFrontToBack(WidgetContainer& container, std::vector<Widget*>& out)
    {
        const WidgetList children = container.GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Widget* widget = *it;
            if (!(widget->mVisible || widget->mHitTestWhenHidden) || widget->mDisabled)
                continue;
            CollectFrontToBack(*widget, out);
            out.push_back(widget);
        }
    }

    // Names a button the same way on every boot (its place can differ by a pixel while it sways).
    static std::string Describe(ButtonWidget& button)
    {
        std::ostringstream name;
        name << "button " << button.mId;
        if (!button.mButtonImageId.empty())
            name << " " << button.mButtonImageId;
        name << " " << button.mWidth << "x" << button.mHeight;
        return name.str();
    }

    // The buttons a player sees and can reach now, front to back; full-screen click catchers are not buttons.
    std::vector<std::pair<ButtonWidget*, Target>> Buttons(std::vector<Widget*>* order = nullptr)
    {
        std::vector<Widget*> widgets;
        CollectFrontToBack(*App().GetWidgetManager(), widgets);
        const int width = 1024;
        const int height = 768;
        std::vector<std::pair<ButtonWidget*, Target>> buttons;
        for (Widget* widget : widgets) {
            auto* button = dynamic_cast<ButtonWidget*>(widget);
            if (button == nullptr || !button->mMouseVisible)
                continue;
            const TPoint<int> at = button->GetAbsPos();
            if (at.mX <= 0 && at.mY <= 0 && at.mX + button->mWidth >= width && at.mY + button->mHeight >= height)
                continue;
            buttons.push_back({button, {Describe(*button), at.mX + button->mWidth / 2, at.mY + button->mHeight / 2}});
        }
        if (order != nullptr)
            *order = widgets;
        return buttons;
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& button : Buttons())
            names.push_back(button.second.mName);
        return names;
    }

    // Counts every run of the button's own handlers: its callbacks when it has any, else its listener.
    std::shared_ptr<int> Instrument(ButtonWidget& button)
    {
        auto count = std::make_shared<int>(0);
        bool own = false;
        auto wrap = [&](std::function<void()>& callback) {
            if (!callback)
                return;
            own = true;
            callback = [inner = callback, count] {
                ++*count;
                const std::function<void()> call = inner;
                call();
            };
        };
        if (auto* ex = dynamic_cast<ButtonEx*>(&button)) {
            wrap(ex->mLeftPressCallback);
            wrap(ex->mLeftReleaseCallback);
        }
        if (button.mClickCallback) {
            own = true;
            button.mClickCallback = [inner = button.mClickCallback, count](Widget* widget) {
                ++*count;
                const Widget::ClickCallback call = inner;
                call(widget);
            };
        }
        if (!own && button.mButtonListener != nullptr) {
            mListeners.push_back(std::make_unique<CountingListener>(button.mButtonListener, count));
            button.mButtonListener = mListeners.back().get();
        }
        return count;
    }

    // Boots the game afresh and brings the screen up again.
    void Reboot(const SweepScreen& screen)
    {
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        screen.mReach(*this);
    }

    void Sweep(const SweepScreen& screen)
    {
        screen.mReach(*this);
        ASSERT_FALSE(HasFailure()) << "the screen did not come up";
        const std::vector<std::string> names = Names();
        ASSERT_FALSE(names.empty()) << "no button to click";
        bool changed = false;
        int clicked = 0;
        std::vector<std::string> baseline = names;
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i] + " (" + std::to_string(i) + ")");
            if (changed) {
                ASSERT_NO_FATAL_FAILURE(Reboot(screen));
                baseline = Names();
            }
            // The same button after a fresh start: the one with its name, as many of that name before it.
            const int occurrence = static_cast<int>(std::count(names.begin(), names.begin() + i, names[i]));
            std::vector<Widget*> order;
            const auto buttons = Buttons(&order);
            auto found = buttons.end();
            int seen = 0;
            for (auto it = buttons.begin(); it != buttons.end(); ++it)
                if (it->second.mName == names[i] && seen++ == occurrence) {
                    found = it;
                    break;
                }
            if (found == buttons.end()) {
                ADD_FAILURE() << "the screen came up without it";
                changed = true;
                continue;
            }
            ButtonWidget* button = found->first;
            const Target target = found->second;
            Widget* hit = App().GetWidgetManager()->GetWidgetAt(target.mX, target.mY, nullptr, nullptr);
            if (hit != button) {
                const auto hitAt = std::find(order.begin(), order.end(), hit);
                const auto buttonAt = std::find(order.begin(), order.end(), button);
                // Something in front of it (a dialog, a question) takes the click: not reachable on this screen.
                if (hit != nullptr && hitAt < buttonAt) {
                    changed = false;
                    continue;
                }
                ADD_FAILURE() << "not hit at its centre (" << target.mX << ", " << target.mY << ")"
                              << (hit != nullptr ? " but behind something" : "");
                changed = false;
                continue;
            }
            ++clicked;
            std::printf("%s: clicking %s\n", screen.mName, names[i].c_str());
            const std::shared_ptr<int> count = Instrument(*button);
            const std::shared_ptr<Widget> top = App().GetTopScreen();
            const int screens = App().GetScreenCount();
            Click(static_cast<float>(target.mX), static_cast<float>(target.mY));
            Settle(0.1f);
            changed = App().GetTopScreen() != top || App().GetScreenCount() != screens || Names() != baseline;
            EXPECT_TRUE(*count > 0 || changed) << "the click changed nothing and ran no handler";
            // Whatever the click started settles before the next button is looked at.
            Settle(1.0f);
            changed = changed || App().GetTopScreen() != top || App().GetScreenCount() != screens || Names() != baseline;
        }
        EXPECT_GT(clicked, 0) << "something in front of every button";
        if (screen.mReachable > 0) {
            EXPECT_EQ(clicked, screen.mReachable) << "buttons beside the question or the menu page take clicks";
        }
        std::printf("%s: %d of %zu buttons clicked, the others behind something\n", screen.mName, clicked, names.size());
    }

protected:
    bool UseOpenGl() const override { return true; }
    void SetUp() override
    {
        GameFixture::SetUp();
        // The sweep looks at no pixel: most frames run their updates without the cost of drawing, and nothing it
        // waits for needs steps finer than a twentieth of a second.
        App().SetDrawEvery(10);
        SetStep(0.05f);
    }

private:
    std::vector<std::unique_ptr<CountingListener>> mListeners;
};

std::vector<SweepScreen> SweepScreens()
{
    return {
        {"FirstStart",
         [](ClickSweepTest& t) {
             const auto menu = t.SettledMenu();
             ASSERT_TRUE(menu && menu->IsCreateFrameOpen());
             t.TypeText("Ann");
             t.Settle(0.2f);
         }},
        {"MainMenu", [](ClickSweepTest& t) { ASSERT_TRUE(t.MenuWithProfile()); }},
        {"NameFrame",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfile();
             ASSERT_TRUE(menu);
             menu->OnChangeProfile();
             menu->GetProfileList()->OnNew();
             t.Settle(0.5f);
             ASSERT_TRUE(menu->IsCreateFrameOpen());
             t.TypeText("Ben");
             t.Settle(0.2f);
         }},
        {"ProfileList",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfileList();
             ASSERT_TRUE(menu);
             ASSERT_TRUE(menu->GetProfileList()->mVisible);
         }},
        {"DeleteQuestion",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfileList();
             ASSERT_TRUE(menu);
             menu->GetProfileList()->SelectRow(1);
             menu->GetProfileList()->OnDelete();
             t.Settle(0.5f);
             ASSERT_TRUE(menu->GetProfileList()->IsQuestionOpen());
         },
         2},
        {"QuitQuestion",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfile();
             ASSERT_TRUE(menu);
             menu->OnQuit();
             t.Settle(0.5f);
             ASSERT_TRUE(menu->IsQuitQuestionShown());
         },
         2},
        {"SettingsFromTheMenu",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfile();
             ASSERT_TRUE(menu);
             menu->OpenSettings();
             t.Settle(0.5f);
         }},
        {"TrophyRoom",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfile();
             ASSERT_TRUE(menu);
             menu->OnTrophies();
             ASSERT_TRUE(t.WaitForTop<TTrophyRoom>());
             t.Settle(1.5f);
         }},
        {"Credits",
         [](ClickSweepTest& t) {
             const auto menu = t.MenuWithProfile();
             ASSERT_TRUE(menu);
             menu->OnCredits();
             ASSERT_TRUE(t.WaitForTop<Cutscene>());
             t.Settle(1.5f);
         }},
        {"Camp", [](ClickSweepTest& t) { ASSERT_TRUE(t.Camp()); }},
        {"MemoBoard", [](ClickSweepTest& t) { ASSERT_TRUE(t.Played<TMemoBoard>("TMemoBoard")); }},
        {"LocationD", [](ClickSweepTest& t) { ASSERT_TRUE(t.LocationD()); }},
        {"TempleEntrance", [](ClickSweepTest& t) { ASSERT_TRUE(t.Entrance()); }},
        {"InGameMenu",
         [](ClickSweepTest& t) {
             const auto location = t.LocationWithMenu();
             ASSERT_TRUE(location);
             ASSERT_TRUE(location->GetMenu()->IsMenuOpen());
         },
         3},
        {"SettingsInPlay",
         [](ClickSweepTest& t) {
             const auto location = t.LocationWithMenu();
             ASSERT_TRUE(location);
             location->GetMenu()->OnSettingsClick();
             t.Settle(0.5f);
         }},
        {"ExitQuestionInPlay",
         [](ClickSweepTest& t) {
             const auto location = t.LocationWithMenu();
             ASSERT_TRUE(location);
             location->GetMenu()->OnExitClick();
             t.Settle(0.5f);
         },
         2},
        {"CloseQuestionInPlay",
         [](ClickSweepTest& t) {
             ASSERT_TRUE(t.Location());
             t.App().CloseRequested();
             t.Settle(0.5f);
         },
         2},
        // A minigame's question button opens its rule pages (a location's shows a text panel without buttons).
        {"RulePages",
         [](ClickSweepTest& t) {
             const auto game = t.Minigame<TMinigameWheels2D>(true);
             ASSERT_TRUE(game);
             game->GetMenu()->OnQuestionClick();
             t.Settle(1.5f);
             ASSERT_TRUE(game->GetMenu()->IsQuestionScreenShown());
         }},
        {"Notebook",
         [](ClickSweepTest& t) {
             const auto location = t.Location();
             ASSERT_TRUE(location);
             ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
             location->GetMenu()->OnNoteClick();
             ASSERT_TRUE(t.WaitForTop<NotebookScreen>());
             t.Settle(1.5f);
         }},
        {"NotebookLesson",
         [](ClickSweepTest& t) {
             const auto location = t.Location();
             ASSERT_TRUE(location);
             location->GetMenu()->OnNoteClick();
             ASSERT_TRUE(t.WaitForTop<NotebookScreen>());
             t.Settle(1.5f);
             // Past the first message, which a click anywhere closes: the next step points at a map icon.
             t.Click(512.0f, 384.0f);
             t.Settle(1.5f);
         }},
        {"Wheels", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TMinigameWheels2D>(true)); }},
        {"WheelsLesson", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TMinigameWheels2D>(false)); }},
        {"Trap", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TrapMiniGame>(true)); }},
        {"TrapLesson", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TrapMiniGame>(false)); }},
        {"TwoMatching", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TwoMatchingMinigame>(true)); }},
        {"Rotate", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TRotateGame>(true)); }},
        {"RotateLesson", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TRotateGame>(false)); }},
        {"Riddle", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TRiddleGame>(true)); }},
        {"RiddleLesson", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TRiddleGame>(false)); }},
        {"HiddenMatching",
         [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<HiddenMatchingElements>(true)); }},
        {"HiddenMatchingLesson",
         [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<HiddenMatchingElements>(false)); }},
        {"TwoMatchingLesson",
         [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TwoMatchingMinigame>(false)); }},
    };
}

TEST_P(ClickSweepTest, EveryVisibleButtonReacts)
{
    Sweep(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, ClickSweepTest, ::testing::ValuesIn(SweepScreens()),
                         [](const ::testing::TestParamInfo<SweepScreen>& info) { return info.param.mName; });

using MinigameEndTabTest = ClickSweepTest;

// The end tab waits just outside the right edge, slides wholly into the screen when the countdown has run out,
// and takes the click there.
TEST_F(MinigameEndTabTest, LiesInsideTheScreenOnceSlidIn)
{
    const std::shared_ptr<TMinigameWheels2D> game = Minigame<TMinigameWheels2D>(true);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetMenu(), nullptr);
    TMenuWidget& menu = *game->GetMenu();
    ButtonEx& tab = *menu.GetEndButton();
    EXPECT_GE(tab.GetAbsPos().mX, 1024) << "out of sight before";

    SetStep(0.1f);
    for (int i = 0; i < 900 && !menu.IsEndButtonAvailable(); ++i)
        Step();
    ASSERT_TRUE(menu.IsEndButtonAvailable());
    Settle(2.0f);
    const TPoint<int> at = tab.GetAbsPos();
    EXPECT_GE(at.mX, 0);
    EXPECT_LE(at.mX + tab.mWidth, 1024);
    EXPECT_GE(at.mY, 0);
    EXPECT_LE(at.mY + tab.mHeight, 768);
    const std::shared_ptr<ClipBase> label = menu.GetScene()->GetClip("_root.MinigameEndButt.ButtonClip.FinishText");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_LT(label->GetTranslationAbsolute().x, 1024.0f);

    const int x = at.mX + tab.mWidth / 2;
    const int y = at.mY + tab.mHeight / 2;
    ASSERT_EQ(App().GetWidgetManager()->GetWidgetAt(x, y, nullptr, nullptr), &tab);
    Click(static_cast<float>(x), static_cast<float>(y));
    EXPECT_TRUE(game->IsGameFinished());
}

} // namespace
} // namespace Mivo
