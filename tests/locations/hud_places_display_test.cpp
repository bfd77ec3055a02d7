// The HUD keeps to its places, in the game's OpenGL frame under X: in J each of the ten pieces takes the click where
// it is drawn; nothing the HUD draws lies over a clickable object of J, L, the pipe game, B or any room of D, E, F
// and H, nor over its own "Hint ready" caption; and the compass stays round its hint button through many hints and
// a leave and continue.
// What a part of the HUD draws is read from the frame: the same still frame with and without that part.
#include "ChapterLocationFixture.h"
#include "TempleEntranceFixture.h"

#include "game/core/Hint.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationH.h"
#include "game/locations/LocationJ.h"
#include "game/locations/LocationL.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/ProfileAccess.h"
#include "scene/WidgetContents.h"
#include "support/TextBoxes.h"
#include "tools/qm-data/Rotate.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace Mivo {
namespace {

// The pixels one frame draws differently from another.
struct sMask {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<bool> mSet;

    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight && mSet[static_cast<size_t>(y * mWidth + x)];
    }
};

sMask Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int height)
{
    sMask mask;
    mask.mWidth = width;
    mask.mHeight = height;
    mask.mSet.assign(a.size(), false);
    if (a.size() != b.size())
        return mask;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFFu) - static_cast<int>((b[i] >> shift) & 0xFFu)) > 24)
                mask.mSet[i] = true;
    return mask;
}

// Reads what parts of the HUD draw over the screen on top.
template <class Base>
class HudPlaces : public Base {
protected:
    bool UseOpenGl() const override { return true; }

    // A frame drawn after a step too short for anything to move.
    std::vector<uint32_t> StillFrame(int& width, int& height)
    {
        const float step = this->GetStep();
        this->SetStep(0.001f);
        this->Step();
        this->SetStep(step);
        return this->FramePixels(width, height);
    }

    // The still frame with only the HUD's top-level parts that keep picks, each as it was.
    std::vector<uint32_t> FrameWith(TMenuWidget& hud, const std::function<bool(const std::string&)>& keep,
                                    int& width, int& height)
    {
        std::vector<std::pair<std::shared_ptr<ClipBase>, bool>> was;
        if (hud.GetScene())
            for (const std::shared_ptr<ClipBase>& part : hud.GetScene()->GetRoot()->GetChildren()) {
                was.emplace_back(part, part->IsVisible());
                if (!keep(part->GetName()))
                    part->Show(false);
            }
        std::vector<uint32_t> frame = StillFrame(width, height);
        for (const auto& [part, visible] : was)
            part->Show(visible);
        return frame;
    }

    // What the picked parts of the HUD draw over the screen. What the scene moves by itself meanwhile (a fish
    // jumping, a particle) differs between two frames without the HUD as well: it is left out, with a margin for
    // how far it moved.
    sMask Footprint(TMenuWidget& hud, const std::function<bool(const std::string&)>& keep)
    {
        int width = 0;
        int height = 0;
        const auto nothing = [](const std::string&) { return false; };
        const std::vector<uint32_t> none = FrameWith(hud, nothing, width, height);
        const std::vector<uint32_t> some = FrameWith(hud, keep, width, height);
        const std::vector<uint32_t> noneAgain = FrameWith(hud, nothing, width, height);
        sMask mask = Difference(none, some, width, height);
        const sMask moving = Difference(none, noneAgain, width, height);
        const int margin = 8;
        for (int y = 0; y < moving.mHeight; ++y)
            for (int x = 0; x < moving.mWidth; ++x)
                if (moving.At(x, y))
                    for (int v = std::max(0, y - margin); v <= std::min(mask.mHeight - 1, y + margin); ++v)
                        for (int u = std::max(0, x - margin); u <= std::min(mask.mWidth - 1, x + margin); ++u)
                            mask.mSet[static_cast<size_t>(v * mask.mWidth + u)] = false;
        return mask;
    }

    static bool IsCaption(const std::string& part) { return part == "HintText"; }
};

// ---------------------------------------------------------------- the HUD beside the scenes' objects

class HudBesideObjectsTest;

struct sPlacesRow {
    const char* mName;
    std::function<std::shared_ptr<TakeUseGamesBase>(HudBesideObjectsTest&)> mReach;
    // Objects that must take every click on them themselves.
    std::vector<std::string> mTargets;
};

void PrintTo(const sPlacesRow& row, std::ostream* out)
{
    *out << row.mName;
}

class HudBesideObjectsTest : public HudPlaces<ChapterLocationFixture>, public ::testing::WithParamInterface<sPlacesRow> {
public:
    template <class T>
    std::shared_ptr<T> StartLocation(const char* className)
    {
        return Start<T>(className);
    }

    // The location started, then the way-objects named clicked one by one, as a player walks from room to room.
    template <class T>
    std::shared_ptr<T> WalkTo(const char* className, const std::vector<std::string>& ways)
    {
        std::shared_ptr<T> location = Start<T>(className);
        for (const std::string& way : ways) {
            if (!location || !location->GetCurrentSubGame())
                return nullptr;
            std::shared_ptr<BaseObject> object;
            for (const std::shared_ptr<BaseObject>& candidate : location->GetCurrentSubGame()->mObjects)
                if (candidate && candidate->GetName() == way)
                    object = candidate;
            const TakeUseGamesBase::sSubGame* from = location->GetCurrentSubGame();
            EXPECT_NE(object, nullptr) << way;
            if (!object || !ClickObjectButton(*object))
                return nullptr;
            RunFor(2.0f);
            EXPECT_NE(location->GetCurrentSubGame(), from) << way << " leads to another room";
        }
        return location;
    }

    // A room's opening text or a message up on arrival holds every click: the player clicks each away (a search
    // tells what to find once the opening text went).
    void CloseMessages(TakeUseGamesBase& screen)
    {
        for (int i = 0; i < 5; ++i) {
            const std::shared_ptr<Hint> message = screen.GetHintHint();
            const std::shared_ptr<Hint> panel = screen.GetPanelHint();
            if (panel && panel->IsActive() && screen.GetPanelLayer()) {
                // The panel's layer lies over the whole screen.
                const ButtonEx& layer = *screen.GetPanelLayer();
                Click(layer.mX + static_cast<float>(layer.mWidth) / 2.0f,
                      layer.mY + static_cast<float>(layer.mHeight) / 2.0f);
            } else if (message && message->IsActive()) {
                float x = 0.0f;
                float y = 0.0f;
                float w = 0.0f;
                float h = 0.0f;
                screen.GetHintRect(x, y, w, h);
                Click(x + w * 0.5f, y + h * 0.5f);
            } else {
                return;
            }
            RunFor(1.5f);
        }
        ADD_FAILURE() << "messages keep coming";
    }

    // A room the story opens later, reached by the location's own switch (the one its doors and arrows call).
    template <class T>
    std::shared_ptr<T> JumpTo(const char* className, const std::function<void(T&)>& go)
    {
        std::shared_ptr<T> location = Start<T>(className);
        if (!location)
            return nullptr;
        go(*location);
        RunFor(2.0f);
        return location;
    }

    std::shared_ptr<TRotateGame> OpenPipes(const char* sceneFile)
    {
        ProfileAddCompletedGame(TRotateGame::kClassName);
        auto game = std::make_shared<TRotateGame>(&App(), sceneFile);
        Show(game);
        WaitForLoading();
        RunFor(1.5f);
        return game;
    }

    // Every point of the button where a click hits it by its own geometry (its hit mask, when it has one).
    static std::vector<std::pair<int, int>> HitPoints(ButtonEx& button)
    {
        std::vector<std::pair<int, int>> points;
        const TPoint<int> corner = button.GetAbsPos();
        for (int y = 0; y < button.mHeight; y += 2)
            for (int x = 0; x < button.mWidth; x += 2)
                if (button.IsPointVisible(x, y))
                    points.emplace_back(corner.mX + x, corner.mY + y);
        return points;
    }

    // The HUD's buttons, hosted in its scene, and its layers over the whole screen.
    static std::set<const Widget*> HudWidgets(TMenuWidget& hud)
    {
        std::set<const Widget*> widgets = {hud.GetTrophyLayer().get(), hud.GetMenuBlocker().get(),
                                           hud.GetClickBlocker().get()};
        std::vector<std::shared_ptr<ClipBase>> clips;
        if (hud.GetScene())
            clips.push_back(hud.GetScene()->GetRoot());
        while (!clips.empty()) {
            const std::shared_ptr<ClipBase> clip = clips.back();
            clips.pop_back();
            if (const auto host = std::dynamic_pointer_cast<TWidgetControler>(clip->GetContent()))
                widgets.insert(host->GetWidget().get());
            for (const std::shared_ptr<ClipBase>& child : clip->GetChildren())
                clips.push_back(child);
        }
        widgets.erase(nullptr);
        return widgets;
    }

    bool TakesClicks(ButtonEx& button)
    {
        return App().GetWidgetManager()->HasWidget(&button) && (button.mVisible || button.GetHitTestWhenHidden()) &&
               button.mMouseVisible && !button.mDisabled;
    }
};

std::vector<std::string> Pieces()
{
    std::vector<std::string> names;
    for (int n = 1; n <= 10; ++n)
        names.push_back("Piece" + std::to_string(n));
    return names;
}

using Reach = std::function<std::shared_ptr<TakeUseGamesBase>(HudBesideObjectsTest&)>;

// A room of the location reached from its first by clicking the ways named.
template <class T>
Reach Walk(std::vector<std::string> ways)
{
    return [ways](HudBesideObjectsTest& t) { return t.WalkTo<T>(T::kClassName, ways); };
}

// A room the story opens later, switched to as the location's doors and arrows switch.
template <class T>
Reach Jump(std::function<void(T&)> go)
{
    return [go](HudBesideObjectsTest& t) { return t.JumpTo<T>(T::kClassName, go); };
}

const sPlacesRow kPlacesRows[] = {
    {"J", [](HudBesideObjectsTest& t) { return t.StartLocation<TLocationJ>("TLocationJ"); }, Pieces()},
    {"B", [](HudBesideObjectsTest& t) { return t.StartLocation<TLocationB>("TLocationB"); }, {}},
    {"L", [](HudBesideObjectsTest& t) { return t.StartLocation<TLocationL>("TLocationL"); }, {"L1Toolbox"}},
    {"Pipes", [](HudBesideObjectsTest& t) { return t.OpenPipes(DataGen::kRotateSceneL); }, {"ResetArea"}},
    {"D1", Walk<TLocationD>({}), {"Fire1", "Fire8"}},
    {"D2", Walk<TLocationD>({"D1GotoD2"}), {"Skeleton"}},
    {"D3", Walk<TLocationD>({"D1GotoD3"}), {}},
    {"E1", Walk<TLocationE>({}), {"E1GotoE2", "E1Stones"}},
    {"E2", Walk<TLocationE>({"E1GotoE2"}), {"E2GotoE1"}},
    {"E3", Jump<TLocationE>([](TLocationE& e) { e.SwitchToSubScene(&e.SubGame(2)); }), {"E3GotoE1"}},
    {"E4", Jump<TLocationE>([](TLocationE& e) { e.SwitchToSubScene(&e.SubGame(3)); }), {"E4GotoE1"}},
    {"E5", Jump<TLocationE>([](TLocationE& e) { e.SwitchToSubScene(&e.SubGame(4)); }), {"E5GotoE1"}},
    {"F1", Walk<TLocationF>({}), {"F1Stairs3A"}},
    {"H1", Walk<TLocationH>({}), {"Chest"}},
    {"H2", Jump<TLocationH>([](TLocationH& h) { h.GoToSubScene(&h.SubGameH2()); }), {"Entrance"}},
    {"H3", Jump<TLocationH>([](TLocationH& h) { h.GoToSubScene(&h.SubGameH3()); }), {"Entrance", "Ametyst1", "Opal1"}},
};

TEST_P(HudBesideObjectsTest, NothingOfTheHudLiesOverAClickableObjectOrTheHintCaption)
{
    const sPlacesRow& row = GetParam();
    const std::shared_ptr<TakeUseGamesBase> screen = row.mReach(*this);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetCurrentSubGame(), nullptr);
    CloseMessages(*screen);
    const std::shared_ptr<TMenuWidget> hud = screen->GetMenu();
    ASSERT_NE(hud, nullptr);
    // Away from everything, so that no object shows its hover look; the caption faded in.
    MoveTo(512.0f, 2.0f);
    RunFor(1.0f);
    ASSERT_TRUE(hud->IsHintReadyFlag());

    const sMask all = Footprint(*hud, [](const std::string&) { return true; });
    ASSERT_NE(all.mWidth, 0) << "no frame to read";
    const sMask caption = Footprint(*hud, [](const std::string& part) { return IsCaption(part); });
    const sMask rest = Footprint(*hud, [](const std::string& part) { return !IsCaption(part); });
    int captionPixels = 0;
    int captionCovered = 0;
    std::ostringstream firstCovered;
    for (int y = 0; y < caption.mHeight; ++y)
        for (int x = 0; x < caption.mWidth; ++x)
            if (caption.At(x, y)) {
                ++captionPixels;
                if (rest.At(x, y) && captionCovered++ == 0)
                    firstCovered << ", first at (" << x << ", " << y << ")";
            }
    EXPECT_GT(captionPixels, 100) << "the \"Hint ready\" caption shows";
    EXPECT_EQ(captionCovered, 0) << "pixels of the \"Hint ready\" caption under the rest of the HUD"
                                 << firstCovered.str();

    const std::set<const Widget*> hudWidgets = HudWidgets(*hud);
    ASSERT_EQ(hudWidgets.count(hud->GetHintButton().get()), 1u);
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    std::set<std::string> targetsSeen;
    for (const std::shared_ptr<BaseObject>& object : screen->GetCurrentSubGame()->mObjects) {
        const std::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
        if (!button || !TakesClicks(*button))
            continue;
        const bool target =
            std::find(row.mTargets.begin(), row.mTargets.end(), object->GetName()) != row.mTargets.end();
        int underHud = 0;
        int takenByHud = 0;
        int takenByOther = 0;
        std::ostringstream sample;
        const std::vector<std::pair<int, int>> points = HitPoints(*button);
        for (const auto& [x, y] : points) {
            Widget* hit = manager->GetWidgetAt(x, y, nullptr, nullptr);
            const bool hudDraws = all.At(x, y);
            const bool hudTakes = hudWidgets.count(hit) != 0;
            underHud += hudDraws ? 1 : 0;
            takenByHud += hudTakes ? 1 : 0;
            takenByOther += target && hit != button.get() ? 1 : 0;
            if ((hudDraws || hudTakes || (target && hit != button.get())) && sample.tellp() == 0)
                sample << " first at (" << x << ", " << y << ")";
        }
        SCOPED_TRACE(object->GetName() + sample.str());
        EXPECT_EQ(underHud, 0) << "of " << points.size() << " points drawn over by the HUD";
        EXPECT_EQ(takenByHud, 0) << "of " << points.size() << " points whose click the HUD takes";
        if (target) {
            targetsSeen.insert(object->GetName());
            EXPECT_FALSE(points.empty()) << "a target with nothing to click";
            EXPECT_EQ(takenByOther, 0) << "of " << points.size() << " points whose click another widget takes";
        }
    }
    for (const std::string& name : row.mTargets)
        EXPECT_EQ(targetsSeen.count(name), 1u) << name << " takes no clicks";
}

INSTANTIATE_TEST_SUITE_P(Scenes, HudBesideObjectsTest, ::testing::ValuesIn(kPlacesRows),
                         [](const ::testing::TestParamInfo<sPlacesRow>& info) { return info.param.mName; });

// The player's own clicks: every piece of J goes into the inventory from where it lies.
TEST_F(HudBesideObjectsTest, EachPieceOfJIsPickedUpByAClickOnIt)
{
    const std::shared_ptr<TLocationJ> j = StartLocation<TLocationJ>("TLocationJ");
    ASSERT_NE(j, nullptr);
    for (const std::string& piece : Pieces()) {
        const std::shared_ptr<Item> item = FindItem(*j, piece);
        ASSERT_NE(item, nullptr) << piece;
        ASSERT_TRUE(ClickButton(item->GetButton())) << piece;
        RunFor(1.0f);
        EXPECT_TRUE(InInventory(*j, piece)) << piece;
    }
}

// The trap's lever sets a stage up again: a player stuck on a stage looks for it, so in every location's trap it
// is drawn and takes its clicks clear of the HUD's compass.
TEST_F(HudBesideObjectsTest, TheTrapsLeverLiesClearOfTheHud)
{
    ProfileAddCompletedGame(TrapMiniGame::kClassName);
    for (const char* letter : {"H", "I", "L"}) {
        SCOPED_TRACE(letter);
        auto game = std::make_shared<TrapMiniGame>(&App(), letter);
        Show(game);
        WaitForLoading();
        RunFor(1.5f);
        const std::shared_ptr<TMenuWidget> hud = game->GetMenu();
        ASSERT_NE(hud, nullptr);
        MoveTo(512.0f, 2.0f);
        RunFor(1.0f);
        const std::shared_ptr<ClipBase> clip = game->GetTrapScene()->GetClip("_root.tremble.Lever");
        ASSERT_NE(clip, nullptr);
        const auto host = std::dynamic_pointer_cast<TWidgetControler>(clip->GetContent());
        ASSERT_NE(host, nullptr);
        const auto lever = std::dynamic_pointer_cast<ButtonEx>(host->GetWidget());
        ASSERT_NE(lever, nullptr);
        ASSERT_TRUE(TakesClicks(*lever));
        const sMask all = Footprint(*hud, [](const std::string&) { return true; });
        ASSERT_NE(all.mWidth, 0) << "no frame to read";
        const std::set<const Widget*> hudWidgets = HudWidgets(*hud);
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        const std::vector<std::pair<int, int>> points = HitPoints(*lever);
        int underHud = 0;
        int notTaken = 0;
        std::ostringstream sample;
        for (const auto& [x, y] : points) {
            const bool hudDraws = all.At(x, y);
            const bool other = manager->GetWidgetAt(x, y, nullptr, nullptr) != lever.get();
            underHud += hudDraws ? 1 : 0;
            notTaken += other ? 1 : 0;
            if ((hudDraws || other) && sample.tellp() == 0)
                sample << " first at (" << x << ", " << y << ")";
        }
        EXPECT_FALSE(points.empty()) << "a lever with nothing to click";
        EXPECT_EQ(underHud, 0) << "of " << points.size() << " points of the lever drawn over by the HUD" << sample.str();
        EXPECT_EQ(notTaken, 0) << "of " << points.size() << " points of the lever whose click another widget takes"
                               << sample.str();
    }
}

// A board's "Leave" leaves it unsolved: its word stands whole on the button that takes the click.
TEST_F(HudBesideObjectsTest, TheBoardsLeaveButtonHoldsItsWord)
{
    const std::shared_ptr<TRotateGame> game = OpenPipes(DataGen::kRotateSceneL);
    ASSERT_NE(game, nullptr);
    const std::shared_ptr<TMenuWidget> hud = game->GetMenu();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetScene(), nullptr);
    const std::shared_ptr<ClipBase> textClip = hud->GetScene()->GetClip("_root.ExMin.ExitText");
    const std::shared_ptr<ClipBase> hostClip = hud->GetScene()->GetClip("_root.ExMin.Button");
    ASSERT_NE(textClip, nullptr);
    ASSERT_NE(hostClip, nullptr);
    ASSERT_TRUE(ShownDeep(*textClip)) << "the board shows its Leave";
    const auto text = std::dynamic_pointer_cast<TRenderableString>(textClip->GetContent());
    const auto host = std::dynamic_pointer_cast<TWidgetControler>(hostClip->GetContent());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(host, nullptr);
    const auto button = std::dynamic_pointer_cast<ButtonEx>(host->GetWidget());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(TakesClicks(*button));
    const TPoint<int> corner = button->GetAbsPos();
    const sTextBox frame{static_cast<float>(corner.mX), static_cast<float>(corner.mY),
                         static_cast<float>(corner.mX + button->mWidth), static_cast<float>(corner.mY + button->mHeight)};
    const sTextLines laid = LayOutText(*text, *textClip);
    ASSERT_FALSE(laid.mBoxes.empty());
    for (const sTextBox& line : laid.mBoxes)
        EXPECT_TRUE(line.Inside(frame, 1.0f)) << "the word at " << line.Text() << " runs out of its button at "
                                               << frame.Text();
}

// ---------------------------------------------------------------- the compass through many hints

class CompassPlaceTest : public HudPlaces<TempleEntranceFixture> {
protected:
    // The compass is drawn round the middle of its hint button, nowhere else.
    ::testing::AssertionResult CompassAtHome(TMenuWidget& hud)
    {
        const std::shared_ptr<ButtonEx> hint = hud.GetHintButton();
        if (!hint)
            return ::testing::AssertionFailure() << "no hint button";
        const TPoint<int> corner = hint->GetAbsPos();
        const float cx = static_cast<float>(corner.mX) + static_cast<float>(hint->mWidth) / 2.0f;
        const float cy = static_cast<float>(corner.mY) + static_cast<float>(hint->mHeight) / 2.0f;
        const sMask compass = Footprint(hud, [](const std::string& part) { return part == "Compass"; });
        // Its widest picture, the glow, is 140 square: turned any way, it stays within half its diagonal.
        const float reach = 100.0f;
        int pixels = 0;
        int outside = 0;
        double sumX = 0.0;
        double sumY = 0.0;
        std::ostringstream sample;
        for (int y = 0; y < compass.mHeight; ++y)
            for (int x = 0; x < compass.mWidth; ++x) {
                if (!compass.At(x, y))
                    continue;
                ++pixels;
                sumX += x;
                sumY += y;
                if (std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) > reach) {
                    if (outside++ == 0)
                        sample << " first at (" << x << ", " << y << ")";
                }
            }
        if (pixels < 1000)
            return ::testing::AssertionFailure() << "the compass is hardly drawn: " << pixels << " pixels";
        const double mx = sumX / pixels;
        const double my = sumY / pixels;
        if (outside > 0 || std::hypot(mx - cx, my - cy) > 4.0)
            return ::testing::AssertionFailure()
                   << outside << " of " << pixels << " compass pixels lie outside its place round (" << cx << ", "
                   << cy << ")" << sample.str() << "; their middle is (" << mx << ", " << my << ")";
        return ::testing::AssertionSuccess();
    }

    // A hint by a click on the hint button, then the recharge waited out.
    void TakeHint(TMenuWidget& hud)
    {
        ASSERT_TRUE(hud.IsHintReadyFlag());
        ASSERT_TRUE(ClickButton(hud.GetHintButton()));
        RunFor(0.5f);
        ASSERT_FALSE(hud.IsHintReadyFlag()) << "the hint was given and the compass recharges";
        // The minute of the recharge in longer steps.
        const float step = GetStep();
        SetStep(0.05f);
        for (int i = 0; i < 700 && !hud.IsHintReadyFlag(); ++i)
            RunFor(0.1f);
        SetStep(step);
        ASSERT_TRUE(hud.IsHintReadyFlag()) << "the recharge ends";
        // The ready compass rocks on for a while.
        RunFor(1.3f);
    }

    // The in-game menu's exit and its Yes, then the main menu's Play, all clicked: the entrance continued.
    std::shared_ptr<TLocationB> LeaveAndContinue(std::shared_ptr<TLocationB>& b)
    {
        const std::shared_ptr<TMenuWidget> hud = b->GetMenu();
        PressKey(kEntranceEscape);
        Step();
        EXPECT_TRUE(hud->IsMenuOpen());
        EXPECT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        EXPECT_TRUE(ClickButton(hud->GetYesButton()));
        const std::shared_ptr<TMenuScreen> menu = WaitForTop<TMenuScreen>();
        if (!menu)
            return nullptr;
        b.reset();
        // The menu's entries slide in and settle before they take clicks.
        RunFor(1.5f);
        EXPECT_TRUE(ClickButton(menu->GetPlayButton()));
        std::shared_ptr<TLocationB> again = WaitForTop<TLocationB>(20.0f);
        if (again) {
            EXPECT_TRUE(WaitBuilt(*again));
        }
        return again;
    }
};

TEST_F(CompassPlaceTest, TheCompassStaysRoundItsHintButtonThroughHintsAndAContinue)
{
    std::shared_ptr<TLocationB> b = Start();
    ASSERT_NE(b, nullptr);
    WaitForMessageGone(*b);
    MoveTo(512.0f, 2.0f);
    EXPECT_TRUE(CompassAtHome(*b->GetMenu())) << "at the start";
    for (int hint = 1; hint <= 3; ++hint) {
        SCOPED_TRACE("hint " + std::to_string(hint));
        ASSERT_NO_FATAL_FAILURE(TakeHint(*b->GetMenu()));
        EXPECT_TRUE(CompassAtHome(*b->GetMenu()));
    }

    b = LeaveAndContinue(b);
    ASSERT_NE(b, nullptr);
    WaitForMessageGone(*b);
    AnswerTrophies(*b);
    MoveTo(512.0f, 2.0f);
    EXPECT_TRUE(CompassAtHome(*b->GetMenu())) << "after the continue";
    ASSERT_NO_FATAL_FAILURE(TakeHint(*b->GetMenu()));
    EXPECT_TRUE(CompassAtHome(*b->GetMenu())) << "after a hint past the continue";
}

} // namespace
} // namespace Mivo
