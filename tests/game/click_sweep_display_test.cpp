// The click sweep: on every screen the game can show, each button a player can see and reach is clicked at
// its centre through the window's input path and must react: its own handler runs or the screen changes. The
// game draws with OpenGL here because the buttons take their sizes and hit masks from their pictures.
#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/core/QuestionScreen.h"
#include "game/frontend/ChooseProfileWidget.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/NotebookScreen.h"
#include "game/frontend/TrophyRoom.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationD.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "support/GameFixture.h"
#include "support/LauncherGroups.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonListener.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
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

    // instance: the two-matching level; "Second" begins with turned and mirrored pictures.
    template <class T>
    std::shared_ptr<T> Minigame(bool lessonDone, const char* instance = "Third")
    {
        std::shared_ptr<TLocationD> host = Location();
        if (!host)
            return nullptr;
        if (lessonDone)
            ProfileAddCompletedGame(ClassName<T>());
        if constexpr (std::is_same_v<T, TwoMatchingMinigame>) {
            // The locations that open it are real ones: it comes over the host as they push it.
            App().PushScreen(std::make_shared<TwoMatchingMinigame>(&App(), instance), false);
        } else if constexpr (std::is_same_v<T, TRotateGame>) {
            App().PushScreen(std::make_shared<TRotateGame>(&App(), "properties/SceneI_Rotate.xml"), false);
        } else if constexpr (std::is_same_v<T, TRiddleGame>) {
            App().PushScreen(LaunchedRiddle(&App(), true, "F"), false);
        } else if constexpr (std::is_same_v<T, HiddenMatchingElements>) {
            App().PushScreen(std::make_shared<HiddenMatchingElements>(&App()), false);
        } else if constexpr (std::is_same_v<T, TLabirynth>) {
            App().PushScreen(std::make_shared<TLabirynth>(&App()), false);
        } else if constexpr (std::is_same_v<T, SlidersMinigame>) {
            App().PushScreen(std::make_shared<SlidersMinigame>(&App(), "First"), false);
        } else if constexpr (std::is_same_v<T, TH1OrderGame>) {
            App().PushScreen(std::make_shared<TH1OrderGame>(&App()), false);
        } else if constexpr (std::is_same_v<T, TMinigameWheels2D>) {
            // They come over the host as a location pushes them.
            App().PushScreen(LaunchedWheels(&App(), "D"), false);
        } else {
            // The trap, likewise.
            App().PushScreen(std::make_shared<TrapMiniGame>(&App(), "I"), false);
        }
        std::shared_ptr<T> game = WaitForTop<T>();
        Settle(3.0f);
        return game;
    }

    // The trap's arrow buttons show only a glow under the mouse: the arrow its scene draws in each one's place, as
    // turned there, is what a player sees of it.
    std::shared_ptr<TrapMiniGame> Trap(bool lessonDone)
    {
        const std::shared_ptr<TrapMiniGame> game = Minigame<TrapMiniGame>(lessonDone);
        if (!game)
            return nullptr;
        for (const std::shared_ptr<ButtonEx>& button : game->GetArrowButtons()) {
            const int k = button->mId - TrapMiniGame::kArrowUpId + 1;
            const std::shared_ptr<ClipBase> arrow = game->GetTrapScene()->GetClip("_root.Arrows." + std::to_string(k) + ".Arrow");
            if (!arrow) {
                ADD_FAILURE() << "no arrow drawn for button " << button->mId;
                continue;
            }
            const float turn = arrow->GetWorldTransform().GetRotation() - button->mTransform.GetRotation();
            // Drawn on the inner end of the button's area, nearer her than its middle.
            const std::shared_ptr<ClipBase> place =
                game->GetTrapScene()->GetClip("_root.Arrows." + std::to_string(k) + ".Glow");
            const MivoVector2 apart = place ? arrow->GetWorldTransform().GetTranslation() -
                                                  place->GetWorldTransform().GetTranslation()
                                            : MivoVector2(0.0f, 0.0f);
            const MivoVector2 own =
                MivoTransform2D::MakeRotation(-button->mTransform.GetRotation()).TransformPoint(apart);
            Pictures().AddSceneLook(button->mId, "IMAGE_MINIGAME_TRAP_ARROW", turn * 180.0f / MivoTransform2D::kPi,
                                    own.x, own.y);
        }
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

    // What a reachable button's turn did: whether the screen changed (the next button needs a fresh game).
    using ButtonTurn = std::function<bool(ButtonWidget& button, const Target& target, const std::vector<Widget*>& order)>;

    // Brings the screen up and gives each button a player can reach on it its turn, on a fresh game whenever the
    // last turn changed the screen; answers how many took their turn.
    int ForEachReachable(const SweepScreen& screen, const ButtonTurn& turn)
    {
        screen.mReach(*this);
        if (HasFailure()) {
            ADD_FAILURE() << "the screen did not come up";
            return 0;
        }
        const std::vector<std::string> names = Names();
        if (names.empty()) {
            ADD_FAILURE() << "no button to click";
            return 0;
        }
        bool changed = false;
        int reached = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i] + " (" + std::to_string(i) + ")");
            if (changed) {
                Reboot(screen);
                if (HasFatalFailure())
                    return reached;
            }
            changed = false;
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
                if (hit != nullptr && hitAt < buttonAt)
                    continue;
                ADD_FAILURE() << "not hit at its centre (" << target.mX << ", " << target.mY << ")"
                              << (hit != nullptr ? " but behind something" : "");
                continue;
            }
            ++reached;
            std::printf("%s: clicking %s\n", screen.mName, names[i].c_str());
            changed = turn(*button, target, order);
        }
        return reached;
    }

    // Whether the screen is no longer the one the turn began on.
    struct ScreenState {
        std::shared_ptr<Widget> mTop;
        int mScreens = 0;
        std::vector<std::string> mNames;
        // Every layer that is up, taking clicks yet or not: a text coming up lets clicks through for a moment, and
        // is a change all the same.
        size_t mLayers = 0;
    };
    size_t LayersUp()
    {
        std::vector<Widget*> widgets;
        CollectFrontToBack(*App().GetWidgetManager(), widgets);
        return widgets.size();
    }
    ScreenState State() { return {App().GetTopScreen(), App().GetScreenCount(), Names(), LayersUp()}; }
    bool ChangedSince(const ScreenState& before)
    {
        return App().GetTopScreen() != before.mTop || App().GetScreenCount() != before.mScreens ||
               Names() != before.mNames || LayersUp() != before.mLayers;
    }

    void Sweep(const SweepScreen& screen)
    {
        const int clicked = ForEachReachable(screen, [this](ButtonWidget& button, const Target& target,
                                                            const std::vector<Widget*>&) {
            const std::shared_ptr<int> count = Instrument(button);
            const ScreenState before = State();
            Click(static_cast<float>(target.mX), static_cast<float>(target.mY));
            Settle(0.1f);
            const bool changed = ChangedSince(before);
            EXPECT_TRUE(*count > 0 || changed) << "the click changed nothing and ran no handler";
            // Whatever the click started settles before the next button is looked at.
            Settle(1.0f);
            return changed || ChangedSince(before);
        });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(clicked, 0) << "something in front of every button";
        if (screen.mReachable > 0) {
            EXPECT_EQ(clicked, screen.mReachable) << "buttons beside the question or the menu page take clicks";
        }
        std::printf("%s: %d buttons clicked, the others behind something\n", screen.mName, clicked);
    }

    // ---- the edge sweep: a button takes presses wherever its picture is drawn, up to its drawn edges, and none
    // beyond them

    // Where the frame shows the button's own picture, looked at over its box and half as much again around it (a
    // picture drawn turned or scaled reaches past its box).
    struct SeenArea {
        int mLeft = 0;
        int mTop = 0;
        std::vector<TPoint<int>> mPoints;
        // The points where its own picture, fully drawn, would show.
        size_t mExpected = 0;
        // Whether the frame shows at least half of its picture (one that fades in and out may show only its
        // caption).
        bool Shown() const { return mPoints.size() * 2 >= mExpected; }
    };

    bool ShowsButton(ButtonWidget& button, const SeenFrame& frame, int x, int y)
    {
        // The point in the button's own coordinates, as the hit test hands it over.
        const TPoint<int> corner = button.GetAbsPos();
        return Pictures().ShowsAt(button, frame, x, y, x - corner.mX, y - corner.mY);
    }

    SeenArea SeenAreaOf(ButtonWidget& button, const SeenFrame& frame)
    {
        SeenArea area;
        const TPoint<int> corner = button.GetAbsPos();
        const int w = std::max(1, button.mWidth);
        const int h = std::max(1, button.mHeight);
        area.mLeft = std::max(0, corner.mX - w / 2);
        area.mTop = std::max(0, corner.mY - h / 2);
        const int right = std::min(frame.mWidth, corner.mX + w + w / 2);
        const int bottom = std::min(frame.mHeight, corner.mY + h + h / 2);
        // Every px of a small button; a large one's edges are found to the px by the walk out from its points.
        const int step = std::max(1, std::max(w, h) / 160);
        for (int y = area.mTop; y < bottom; y += step)
            for (int x = area.mLeft; x < right; x += step) {
                if (ShowsButton(button, frame, x, y))
                    area.mPoints.emplace_back(x, y);
                if (Pictures().OpaqueAt(button, x - corner.mX, y - corner.mY))
                    ++area.mExpected;
            }
        return area;
    }

    // The pixels the button's box covers on the screen, turned and scaled about its picture's centre as it is drawn.
    static TRect<int> BoxOnScreen(ButtonWidget& button)
    {
        const TPoint<int> at = button.GetAbsPos();
        const TPoint<float> centre = button.PictureCentre();
        const MivoTransform2D turn = button.mHitTransform ? *button.mHitTransform : MivoTransform2D();
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const float x : {0.0f, static_cast<float>(button.mWidth)})
            for (const float y : {0.0f, static_cast<float>(button.mHeight)}) {
                const MivoVector2 p = turn.TransformPoint(MivoVector2(x - centre.mX, y - centre.mY));
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
        const int x0 = static_cast<int>(std::floor(at.mX + centre.mX + left + 0.5f));
        const int y0 = static_cast<int>(std::floor(at.mY + centre.mY + top + 0.5f));
        const int x1 = static_cast<int>(std::floor(at.mX + centre.mX + right - 0.5f));
        const int y1 = static_cast<int>(std::floor(at.mY + centre.mY + bottom - 0.5f));
        return TRect<int>(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    struct EdgePoint {
        std::string mWhere;
        TPoint<int> mInside;
        // A few px beyond the drawn edge, where the frame no longer shows the picture; empty off the screen.
        std::optional<TPoint<int>> mOutside;
    };

    static constexpr int kInset = 3;
    static constexpr int kBeyond = 3;

    // Near each corner and the middle of each side of the drawn picture: the seen point furthest that way (for a
    // side, within the middle band across it), a couple of px in; and the first point past it, walking out, where
    // the picture no longer shows, a few px further on.
    std::vector<EdgePoint> EdgePointsOf(ButtonWidget& button, const SeenFrame& frame, const SeenArea& area)
    {
        std::vector<EdgePoint> edges;
        if (area.mPoints.empty())
            return edges;
        int left = area.mPoints.front().mX, right = left, top = area.mPoints.front().mY, bottom = top;
        long sumX = 0, sumY = 0;
        for (const TPoint<int>& p : area.mPoints) {
            left = std::min(left, p.mX);
            right = std::max(right, p.mX);
            top = std::min(top, p.mY);
            bottom = std::max(bottom, p.mY);
            sumX += p.mX;
            sumY += p.mY;
        }
        const long n = static_cast<long>(area.mPoints.size());
        const int cx = static_cast<int>(sumX / n);
        const int cy = static_cast<int>(sumY / n);
        struct Way {
            const char* mName;
            int mDx, mDy;
        };
        const Way ways[] = {{"top left corner", -1, -1}, {"top side", 0, -1},    {"top right corner", 1, -1},
                            {"right side", 1, 0},        {"bottom right corner", 1, 1}, {"bottom side", 0, 1},
                            {"bottom left corner", -1, 1}, {"left side", -1, 0}};
        // A button without a hit mask takes its whole box, a round picture's transparent corners too: beyond it
        // means beyond the drawn picture's bounding rectangle, found walking out from the middle of each of its sides.
        const auto walkOut = [&](int x, int y, int dx, int dy) {
            for (int t = 1; t <= 24 && ShowsButton(button, frame, x + dx, y + dy); ++t) {
                x += dx;
                y += dy;
            }
            return TPoint<int>(x + (1 + kBeyond) * dx, y + (1 + kBeyond) * dy);
        };
        const int midX = (left + right) / 2;
        const int midY = (top + bottom) / 2;
        // Its box counts too: a picture its scene draws smaller than the box leaves the rest of the box to it.
        const TRect<int> drawnBox = BoxOnScreen(button);
        const int boxLeft = std::min(walkOut(left, midY, -1, 0).mX, drawnBox.mX - 1 - kBeyond);
        const int boxRight = std::max(walkOut(right, midY, 1, 0).mX, drawnBox.mX + drawnBox.mWidth + kBeyond);
        const int boxTop = std::min(walkOut(midX, top, 0, -1).mY, drawnBox.mY - 1 - kBeyond);
        const int boxBottom = std::max(walkOut(midX, bottom, 0, 1).mY, drawnBox.mY + drawnBox.mHeight + kBeyond);
        for (const Way& way : ways) {
            // A side's middle band: an eighth of the picture's extent across, at least a few px.
            const int band = way.mDx == 0 ? std::max(3, (right - left) / 8) : std::max(3, (bottom - top) / 8);
            const TPoint<int>* best = nullptr;
            long bestReach = 0;
            for (const TPoint<int>& p : area.mPoints) {
                if (way.mDx == 0 && std::abs(p.mX - cx) > band)
                    continue;
                if (way.mDy == 0 && std::abs(p.mY - cy) > band)
                    continue;
                const long reach = long(p.mX - cx) * way.mDx + long(p.mY - cy) * way.mDy;
                if (best == nullptr || reach > bestReach) {
                    best = &p;
                    bestReach = reach;
                }
            }
            if (best == nullptr)
                continue;
            EdgePoint edge;
            edge.mWhere = way.mName;
            const TPoint<int> in(best->mX - kInset * way.mDx, best->mY - kInset * way.mDy);
            edge.mInside = ShowsButton(button, frame, in.mX, in.mY) ? in : *best;
            if (!button.mUseHitMask) {
                const TPoint<int> out(way.mDx < 0 ? boxLeft : way.mDx > 0 ? boxRight : edge.mInside.mX,
                                      way.mDy < 0 ? boxTop : way.mDy > 0 ? boxBottom : edge.mInside.mY);
                if (out.mX >= 0 && out.mY >= 0 && out.mX < frame.mWidth && out.mY < frame.mHeight &&
                    !ShowsButton(button, frame, out.mX, out.mY))
                    edge.mOutside = out;
            }
            for (int t = 1; button.mUseHitMask && t <= 24; ++t) {
                const int x = best->mX + t * way.mDx;
                const int y = best->mY + t * way.mDy;
                if (ShowsButton(button, frame, x, y))
                    continue;
                const TPoint<int> out(x + kBeyond * way.mDx, y + kBeyond * way.mDy);
                if (out.mX >= 0 && out.mY >= 0 && out.mX < frame.mWidth && out.mY < frame.mHeight &&
                    !ShowsButton(button, frame, out.mX, out.mY))
                    edge.mOutside = out;
                break;
            }
            const bool again = std::any_of(edges.begin(), edges.end(), [&](const EdgePoint& e) {
                return e.mInside.mX == edge.mInside.mX && e.mInside.mY == edge.mInside.mY;
            });
            if (!again)
                edges.push_back(edge);
        }
        return edges;
    }

    // Where a button is placed, to tell when a press has set it moving.
    struct Placement {
        float mX = 0.0f;
        float mY = 0.0f;
        float mTurn = 0.0f;
        bool MovedFrom(const Placement& o) const
        {
            return std::abs(mX - o.mX) >= 1.0f || std::abs(mY - o.mY) >= 1.0f || std::abs(mTurn - o.mTurn) >= 0.02f;
        }
    };
    static Placement PlacementOf(ButtonWidget& button)
    {
        return {button.mX, button.mY, button.mTransform.GetRotation()};
    }

    // Lets a move the button was set on end (bounded: a swaying button never rests); answers whether the screen
    // changed meanwhile, which may have taken the button away.
    bool SettleWhileMoving(ButtonWidget& button, const ScreenState& before, const std::function<bool()>& gone)
    {
        for (int i = 0; i < 20; ++i) {
            const Placement was = PlacementOf(button);
            Settle(0.25f);
            if (ChangedSince(before) || gone())
                return true;
            if (!PlacementOf(button).MovedFrom(was))
                return false;
        }
        return false;
    }

    static std::string At(const TPoint<int>& p)
    {
        return "(" + std::to_string(p.mX) + ", " + std::to_string(p.mY) + ")";
    }

    void EdgeSweep(const SweepScreen& screen)
    {
        int pressed = 0;
        const int buttons = ForEachReachable(screen, [&](ButtonWidget& button, const Target&,
                                                        const std::vector<Widget*>& order) {
            if (!Pictures().HasPicture(button)) {
                std::printf("%s: %s has no picture of its own to be seen by\n", screen.mName,
                            Describe(button).c_str());
                return false;
            }
            // Handlers that run on the press itself; one that runs only on a release sees nothing of it.
            const auto* ex = dynamic_cast<ButtonEx*>(&button);
            const bool ownCallbacks =
                button.mClickCallback || (ex != nullptr && (ex->mLeftPressCallback || ex->mLeftReleaseCallback));
            const bool pressHandler =
                ownCallbacks ? ex != nullptr && static_cast<bool>(ex->mLeftPressCallback) : button.mButtonListener != nullptr;
            const std::shared_ptr<int> count = Instrument(button);
            const ScreenState before = State();
            WidgetManager& manager = *App().GetWidgetManager();
            struct StepBack {
                ClickSweepTest& mTest;
                ~StepBack() { mTest.SetStep(kSweepStep); }
            } stepBack{*this};
            const auto buttonAt = std::find(order.begin(), order.end(), &button);
            // A press that builds the screen anew (the trap's lever starts its stage over) replaces the button by
            // one of the same name: the rest of its turn goes to a fresh game.
            const std::weak_ptr<Widget> alive = button.weak_from_this();
            const bool owned = !alive.expired();
            const auto gone = [&] { return (owned && alive.expired()) || button.mParent == nullptr; };
            std::vector<std::string> done;
            // One frame for its points while the button stays where the frame showed it: the presses take barely
            // any game time, so a button that sways or pulses stays put. A press that sets it moving (an arrow
            // sliding its block) lets the move end, and the rest of its points are read from a new frame.
            for (int reading = 0; reading < 8; ++reading) {
                SetStep(kSweepStep);
                if (reading > 0 && (SettleWhileMoving(button, before, gone) || gone()))
                    return true;
                SeenFrame frame = DrawFrameNow();
                SeenArea area = SeenAreaOf(button, frame);
                // A picture that fades in and out (the notebook's icon flashing while a new note waits) is looked
                // at, a little later each time, until it shows as a player sees it at the flash's peak.
                for (int look = 0; look < 30 && !area.Shown(); ++look) {
                    Settle(0.05f);
                    if (ChangedSince(before) || gone())
                        return true;
                    frame = DrawFrameNow();
                    area = SeenAreaOf(button, frame);
                }
                const std::vector<EdgePoint> edges = EdgePointsOf(button, frame, area);
                if (edges.empty()) {
                    ADD_FAILURE() << "its picture is seen nowhere in the frame";
                    return false;
                }
                const Placement seenAt = PlacementOf(button);
                SetStep(0.001f);
                // First what the hit test gives at every point (a press may build the screen anew), then the presses.
                std::vector<const EdgePoint*> toPress;
                for (const EdgePoint& edge : edges) {
                    if (std::find(done.begin(), done.end(), edge.mWhere) != done.end())
                        continue;
                    SCOPED_TRACE(edge.mWhere);
                    if (edge.mOutside) {
                        Widget* beyond = manager.GetWidgetAt(edge.mOutside->mX, edge.mOutside->mY, nullptr, nullptr);
                        EXPECT_NE(beyond, &button)
                            << "the hit test takes it at " << At(*edge.mOutside) << ", beyond its " << edge.mWhere
                            << " where the frame does not show it (its picture is seen up to " << At(edge.mInside)
                            << ")";
                    }
                    Widget* there = manager.GetWidgetAt(edge.mInside.mX, edge.mInside.mY, nullptr, nullptr);
                    if (there == &button) {
                        toPress.push_back(&edge);
                        continue;
                    }
                    done.push_back(edge.mWhere);
                    // A widget in front whose own picture is drawn there covers it rightly.
                    const auto thereAt = std::find(order.begin(), order.end(), there);
                    auto* front = dynamic_cast<ButtonWidget*>(there);
                    if (there != nullptr && thereAt < buttonAt && front != nullptr &&
                        ShowsButton(*front, frame, edge.mInside.mX, edge.mInside.mY))
                        continue;
                    ADD_FAILURE() << "where its picture is seen at " << At(edge.mInside) << " the hit test gives "
                                  << (there == nullptr ? std::string("nothing")
                                                       : (dynamic_cast<ButtonWidget*>(there) != nullptr
                                                              ? Describe(*dynamic_cast<ButtonWidget*>(there))
                                                              : std::string(typeid(*there).name())))
                                  << " (" << Pictures().Describe(button, edge.mInside.mX - button.GetAbsPos().mX,
                                                                 edge.mInside.mY - button.GetAbsPos().mY)
                                  << ")";
                }
                bool moved = false;
                for (const EdgePoint* edge : toPress) {
                    done.push_back(edge->mWhere);
                    SCOPED_TRACE(edge->mWhere);
                    const int presses = *count;
                    const TPoint<int> off = edge->mOutside.value_or(TPoint<int>(0, 0));
                    const bool reached = PressAndSlideOff(button, edge->mInside, off);
                    EXPECT_TRUE(reached) << "the press at " << At(edge->mInside) << " did not reach it";
                    if (reached && pressHandler) {
                        EXPECT_GT(*count, presses) << "the press at " << At(edge->mInside) << " ran no handler of it";
                    }
                    ++pressed;
                    if (ChangedSince(before) || gone())
                        return true;
                    if ((moved = PlacementOf(button).MovedFrom(seenAt)))
                        break;
                }
                if (!moved)
                    break;
            }
            SetStep(kSweepStep);
            Settle(0.3f);
            return ChangedSince(before) || gone();
        });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(buttons, 0) << "something in front of every button";
        std::printf("%s: %d buttons pressed at %d points near their drawn edges\n", screen.mName, buttons, pressed);
    }

protected:
    bool UseOpenGl() const override { return true; }
    void SetUp() override
    {
        GameFixture::SetUp();
        // Nothing the sweep waits for needs steps finer than a twentieth of a second.
        SetStep(kSweepStep);
        // The HUD's notebook button shows its opening, closing and flashing animations in its place.
        Pictures().AddLook("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_OPEN", 4);
        Pictures().AddLook("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_CLOSED", 4);
        Pictures().AddLook("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_FLASH");
    }
    static constexpr float kSweepStep = 0.05f;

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
        {"Trap", [](ClickSweepTest& t) { ASSERT_TRUE(t.Trap(true)); }},
        {"TrapLesson", [](ClickSweepTest& t) { ASSERT_TRUE(t.Trap(false)); }},
        {"TwoMatching", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TwoMatchingMinigame>(true)); }},
        {"TwoMatchingTurned",
         [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TwoMatchingMinigame>(true, "Second")); }},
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
        {"Labyrinth", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TLabirynth>(true)); }},
        {"Sliders", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<SlidersMinigame>(true)); }},
        {"Order", [](ClickSweepTest& t) { ASSERT_TRUE(t.Minigame<TH1OrderGame>(true)); }},
    };
}

TEST_P(ClickSweepTest, EveryVisibleButtonReacts)
{
    Sweep(GetParam());
}

// Each button a player can reach takes a press near each corner and the middle of each side of what is drawn for
// it, and the hit test does not give it a few px beyond its drawn edges.
TEST_P(ClickSweepTest, EveryVisibleButtonAnswersUpToItsDrawnEdges)
{
    EdgeSweep(GetParam());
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
