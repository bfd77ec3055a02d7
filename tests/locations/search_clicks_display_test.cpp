// The locations' searches played by clicks on their objects' pictures at a quick player's pace, in the game's OpenGL
// frame under X: every click that lands where an object not yet found is drawn finds it, whatever the time between
// the clicks and however long or uneven the frames are.
#include "ChapterLocationFixture.h"
#include "SearchListFrames.h"
#include "WalkthroughRunner.h"

#include "base/InputManager.h"
#include "base/System.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// A pace of play: seconds from one click to the next, and the frames' lengths in turn.
struct sPace {
    float mSpacing;
    std::vector<int> mFrameMs;
};

std::string PaceText(const sPace& pace)
{
    std::ostringstream out;
    out << pace.mSpacing << " s apart, frames of";
    for (const int ms : pace.mFrameMs)
        out << " " << ms;
    out << " ms";
    return out.str();
}

void PrintTo(const sPace& pace, std::ostream* out)
{
    *out << PaceText(pace);
}

class SearchClicksDisplayTest : public WalkthroughRunner<ChapterLocationFixture> {
protected:
    bool UseOpenGl() const override { return true; }

    // One frame of the pace's frames in turn.
    void PacedStep(const sPace& pace)
    {
        SetStep(static_cast<float>(pace.mFrameMs[mFrame++ % pace.mFrameMs.size()]) * 0.001f);
        Step();
    }
    void PacedRun(const sPace& pace, float until)
    {
        while (Now() < until)
            PacedStep(pace);
    }

    // The point nearest the middle of the object's box where the frame shows its picture; none when it shows
    // nowhere. The hit test is not asked: the player clicks what is drawn.
    std::optional<TPoint<int>> DrawnPointOf(ButtonEx& button, const SeenFrame& frame)
    {
        const TPoint<int> corner = button.GetAbsPos();
        const int w = std::max(1, button.mWidth);
        const int h = std::max(1, button.mHeight);
        std::optional<TPoint<int>> best;
        long bestDistance = 0;
        const int step = std::max(1, std::min(w, h) / 12);
        for (int y = corner.mY; y < corner.mY + h; y += step)
            for (int x = corner.mX; x < corner.mX + w; x += step) {
                const long distance =
                    long(x - corner.mX - w / 2) * (x - corner.mX - w / 2) + long(y - corner.mY - h / 2) * (y - corner.mY - h / 2);
                if (best && distance >= bestDistance)
                    continue;
                if (Pictures().ShowsAt(button, frame, x, y, x - corner.mX, y - corner.mY)) {
                    best = TPoint<int>(x, y);
                    bestDistance = distance;
                }
            }
        return best;
    }

    // Items the list has taken: found, pulsing or on their way.
    static int Taken(const HiddenObjectsList& list)
    {
        int taken = static_cast<int>(list.GetPulsing().size() + list.GetFlying().size());
        for (const HiddenObjectsList::sHiddenType& entry : list.GetTypes())
            taken += entry.mFound;
        return taken;
    }

    // The search's objects (by name) clicked in the given order at the pace; one line for each click on a drawn
    // object not yet found that found nothing, and for an object not drawn when its turn came.
    // oneFrame: the mouse's move, press and release of each click reach the game in one frame, as a click made
    // in one go (a tool, a quick hand) does when the frames are long.
    std::vector<std::string> PlaySearch(const std::shared_ptr<HiddenObjectsList>& list,
                                        const std::vector<std::string>& names, const sPace& pace,
                                        bool oneFrame = false)
    {
        std::vector<std::string> faults;
        if (!list)
            return {"no list"};
        float next = Now();
        for (const std::string& name : names) {
            PacedRun(pace, next);
            next = Now() + pace.mSpacing;
            BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name));
            if (object == nullptr || !object->GetButton()) {
                faults.push_back(name + ": no object");
                continue;
            }
            const std::shared_ptr<ButtonEx> button = object->GetButton();
            const SeenFrame frame = DrawFrameNow();
            const std::optional<TPoint<int>> at = DrawnPointOf(*button, frame);
            if (!at) {
                faults.push_back(name + " not drawn at " + std::to_string(Now()));
                continue;
            }
            const int before = Taken(*list);
            const float when = Now();
            if (oneFrame) {
                if (!ClickInOneFrame({button})) {
                    faults.push_back(name + " drawn but not hit at " + std::to_string(when));
                    continue;
                }
            } else {
                SetClickingBySight(false);
                Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
                SetClickingBySight(true);
            }
            if (Taken(*list) != before + 1) {
                std::ostringstream out;
                out << name << " clicked at (" << at->mX << ", " << at->mY << ") " << when
                    << " s found nothing; the point now hits "
                    << (App().GetWidgetManager()->GetWidgetAt(at->mX, at->mY, nullptr, nullptr) == button.get()
                            ? "the object"
                            : "another widget");
                faults.push_back(out.str());
            }
        }
        return faults;
    }

    // A hidden-object subgame's objects, in the given order of its elements.
    static std::vector<std::string> Names(HOSubgame& search, const std::vector<int>& order)
    {
        std::vector<std::string> names;
        for (const int element : order)
            names.push_back(search.GetItems().at(static_cast<size_t>(element)).mObjectVar);
        return names;
    }

    // The camp after its cutscene, for a player who has done a search before, its start text put away.
    std::shared_ptr<TLocationA> ShowCamp()
    {
        ProfileAddCompletedGame(HOSubgame::kTutorialDone);
        GetCurrentProfile()->SetBool(TLocationA::kCutsceneDone, true);
        auto camp = std::dynamic_pointer_cast<TLocationA>(LocationFactory::Create("TLocationA", &App()));
        if (!camp)
            return nullptr;
        Show(camp);
        EXPECT_TRUE(WaitForLoading());
        RunFor(2.0f);
        const std::shared_ptr<Hint> entry = camp->GetPanelHint();
        if (entry && entry->IsShowing() && entry->GetText() == "A_START") {
            Click(512.0f, 300.0f);
            RunFor(1.0f);
        }
        return camp;
    }

    std::shared_ptr<TLocationA> CampAtTheSearch()
    {
        ProfileAddCompletedGame("TLocationA");
        const std::shared_ptr<TLocationA> camp = ShowCamp();
        if (!camp)
            return nullptr;
        EXPECT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjExcavations)->GetButton()));
        // The search's start text is still up: the first click is made while it shows.
        RunFor(1.0f);
        return camp;
    }

    // A point of the search's picture where no object lies, for clicks that find nothing.
    std::optional<TPoint<int>> BarePointOf(const TLocationA& camp)
    {
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        for (int y = 200; y < 560; y += 20)
            for (int x = 120; x < 900; x += 20)
                if (manager->GetWidgetAt(x, y, nullptr, nullptr) == &camp)
                    return TPoint<int>(x, y);
        return std::nullopt;
    }

    // Clicks on a point of the search's picture where no object lies, at a quick player's pace.
    void WrongClicks(const TPoint<int>& bare, int count)
    {
        for (int i = 0; i < count; ++i) {
            Click(static_cast<float>(bare.mX), static_cast<float>(bare.mY));
            RunFor(0.3f);
        }
    }

    // The camp's search with its texts gone and its list shown in the HUD.
    std::shared_ptr<TLocationA> CampSearchSettled()
    {
        const std::shared_ptr<TLocationA> camp = CampAtTheSearch();
        if (!camp)
            return nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            return !camp->GetHintHint()->IsActive() && !camp->GetPanelHint()->IsActive() && camp->HO().GetList() &&
                   camp->HO().GetList()->IsActive();
        }));
        return camp;
    }

    // The middle of a search object's picture under the start text's drawn box (none when nothing lies there).
    static std::optional<TPoint<int>> ObjectUnderText(TLocationA& camp, const Hint& text)
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        if (!text.GetDrawnBox(left, top, width, height))
            return std::nullopt;
        for (const HOSubgame::sItemDesc& desc : camp.HO().GetItems()) {
            BaseObject* object = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, desc.mObjectVar));
            if (object == nullptr || !object->GetButton())
                continue;
            ButtonEx& button = *object->GetButton();
            const TPoint<int> corner = button.GetAbsPos();
            const int x = corner.mX + button.mWidth / 2;
            const int y = corner.mY + button.mHeight / 2;
            if (x >= left && x < left + width && y >= top && y < top + height)
                return TPoint<int>(x, y);
        }
        return std::nullopt;
    }

    size_t mFrame = 0;
};

TEST_F(SearchClicksDisplayTest, EveryClickOnADrawnObjectOfTheCampsSearchFindsIt)
{
    DrawOnlyWhenLooking();
    const sPace paces[] = {
        {1.15f, {16}}, {1.15f, {10}}, {1.15f, {33}}, {1.15f, {50}}, {1.15f, {10, 50, 16, 33, 7}},
        {0.9f, {16}},  {1.0f, {16}},  {1.1f, {16}},  {1.2f, {16}},  {1.3f, {16}}, {1.5f, {16}},
    };
    for (const sPace& pace : paces) {
        const std::shared_ptr<TLocationA> camp = CampAtTheSearch();
        ASSERT_NE(camp, nullptr);
        ASSERT_EQ(camp->GetCurrentSubGame(), &camp->HO().GetSubGame());
        mFrame = 0;
        for (const std::string& fault : PlaySearch(camp->HO().GetList(), Names(camp->HO(), {0, 1, 2, 3, 4, 5}), pace))
            ADD_FAILURE() << PaceText(pace) << ": " << fault;
        SetStep(0.01f);
        App().RemoveScreen(camp.get());
        RunFor(0.5f);
    }
}

// The same with long frames, and with each click's move, press and release arriving together in one frame, as on a
// loaded machine: a click 1.2 to 1.3 s after the last find, while that find still pulses, finds its object.
TEST_F(SearchClicksDisplayTest, EveryClickOnTheCampsSearchFindsItInLongFramesAndWhenAClickComesWhole)
{
    DrawOnlyWhenLooking();
    const struct {
        sPace mPace;
        bool mOneFrame;
    } cases[] = {
        {{1.3f, {300}}, false}, {{1.3f, {16, 700, 33}}, false}, {{1.3f, {16}}, true},
        {{1.3f, {300}}, true},  {{1.2f, {1000}}, true},         {{1.3f, {16, 450, 100, 7}}, true},
    };
    for (const auto& c : cases) {
        const std::shared_ptr<TLocationA> camp = CampAtTheSearch();
        ASSERT_NE(camp, nullptr);
        ASSERT_EQ(camp->GetCurrentSubGame(), &camp->HO().GetSubGame());
        mFrame = 0;
        for (const std::string& fault : PlaySearch(camp->HO().GetList(), Names(camp->HO(), {0, 1, 2, 3, 4, 5}), c.mPace, c.mOneFrame))
            ADD_FAILURE() << PaceText(c.mPace) << (c.mOneFrame ? ", each click in one frame" : "") << ": " << fault;
        SetStep(0.01f);
        App().RemoveScreen(camp.get());
        RunFor(0.5f);
    }
}

// Four quick clicks beside the search's objects throw the pointer for a second, the mouse taking no clicks meanwhile.
// A trophy's popup that falls due then freezes the scene: it must not come up under a thrown pointer that its
// freeze stops, leaving the mouse locked and the popup deaf to every click.
TEST_F(SearchClicksDisplayTest, ATrophyPopupDueWhileThePointerIsThrownAnswersItsClick)
{
    DrawOnlyWhenLooking();
    // The trophies' lesson seen: its popup is the plain one, clicked anywhere on its frame.
    ProfileAddCompletedGame("Trophy");
    // A popup waits for the texts to go, and the list to be shown in the HUD.
    const std::shared_ptr<TLocationA> camp = CampSearchSettled();
    ASSERT_NE(camp, nullptr);
    RunFor(1.0f);
    const std::optional<TPoint<int>> bare = BarePointOf(*camp);
    ASSERT_TRUE(bare) << "no point of the search's picture without an object";
    // The trophy is won now; its popup falls due a second later, while the clicks below have the pointer thrown.
    GamesBase::QueueNewTrophyNotice(L"Sharp eyes", 0);
    // The first after the pause only starts the count.
    for (int i = 0; i < 5; ++i) {
        Click(static_cast<float>(bare->mX), static_cast<float>(bare->mY));
        RunFor(0.1f);
    }
    ASSERT_TRUE(camp->IsCursorMoving()) << "quick clicks beside the objects throw the pointer";
    for (float waited = 0.0f; waited < 10.0f && !camp->GetMenu()->IsTrophyPopupShown(); waited += 0.1f)
        RunFor(0.1f);
    ASSERT_TRUE(camp->GetMenu()->IsTrophyPopupShown());
    // Past the popup's first second, which keeps it up; then a click on its frame.
    RunFor(1.2f);
    Click(512.0f, 200.0f);
    RunFor(0.5f);
    EXPECT_FALSE(camp->GetMenu()->IsTrophyPopupShown()) << "the click on the popup did not answer it";
    EXPECT_FALSE(System::GetInputManager()->IsInputLocked()) << "the mouse is still locked";
    EXPECT_FALSE(camp->IsCursorMoving());
}

// Wrong clicks in a search throw the pointer when four come each within two seconds of the one before; a click
// after a longer pause only starts the count again, and is not one of the four.
TEST_F(SearchClicksDisplayTest, AClickAfterAPauseStartsTheWrongClicksCountWithoutCountingItself)
{
    DrawOnlyWhenLooking();
    const std::shared_ptr<TLocationA> camp = CampSearchSettled();
    ASSERT_NE(camp, nullptr);
    RunFor(2.5f);
    const std::optional<TPoint<int>> bare = BarePointOf(*camp);
    ASSERT_TRUE(bare) << "no point of the search's picture without an object";
    const std::shared_ptr<HiddenObjectsList> list = camp->HO().GetList();
    const auto wrongClicks = [&](int count) { WrongClicks(*bare, count); };
    wrongClicks(3);
    EXPECT_FALSE(camp->IsCursorMoving()) << "three wrong clicks threw the pointer";
    RunFor(2.5f);
    wrongClicks(4);
    EXPECT_FALSE(camp->IsCursorMoving()) << "the click after the pause was counted as the first of four";
    EXPECT_EQ(list->GetClickCount(), 3);
    ClearSoundLog();
    wrongClicks(1);
    EXPECT_TRUE(camp->IsCursorMoving()) << "four quick wrong clicks after the one that started the count";
    EXPECT_EQ(std::count(SoundLog().begin(), SoundLog().end(), "play SOUND_PENALTY"), 1);
}

// The window loses its focus while the player holds the button down on the search's picture: the release the loss
// makes is no click of the player's, and does not count as a wrong click.
TEST_F(SearchClicksDisplayTest, TheReleaseALossOfFocusMakesIsNoWrongClick)
{
    DrawOnlyWhenLooking();
    const std::shared_ptr<TLocationA> camp = CampSearchSettled();
    ASSERT_NE(camp, nullptr);
    RunFor(2.5f);
    const std::optional<TPoint<int>> bare = BarePointOf(*camp);
    ASSERT_TRUE(bare) << "no point of the search's picture without an object";
    const std::shared_ptr<HiddenObjectsList> list = camp->HO().GetList();
    // The first after the pause only starts the count: three quick ones leave two counted.
    WrongClicks(*bare, 3);
    ASSERT_EQ(list->GetClickCount(), 2);
    PressAsTheWindowLosesFocus(*bare);
    RunFor(0.3f);
    EXPECT_EQ(list->GetClickCount(), 2) << "the release the loss of focus made counted as a wrong click";
    EXPECT_FALSE(camp->IsCursorMoving());
}

// Another window takes the focus just as a click reaches the game: its press, and its release too or not (then the
// release goes to the other window), come in the same frame as the loss of focus. The click counts, whether what it
// hits acts on the press (an object of the search, found) or on the release (the HUD's menu button, which opens the
// menu); and with the focus back, the next click finds the next object.
TEST_F(SearchClicksDisplayTest, AClickAsTheWindowLosesItsFocusCounts)
{
    DrawOnlyWhenLooking();
    for (const bool onMenu : {false, true})
        for (const bool released : {true, false}) {
            const std::string what = std::string(onMenu ? "the menu button" : "an object") +
                                     (released ? ", released before the loss" : ", released elsewhere");
            const std::shared_ptr<TLocationA> camp = CampSearchSettled();
            ASSERT_NE(camp, nullptr);
            const std::shared_ptr<HiddenObjectsList> list = camp->HO().GetList();
            const std::vector<std::string> names = Names(camp->HO(), {0, 1});
            BaseObject* first = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, names[0]));
            ASSERT_NE(first, nullptr);
            const int before = Taken(*list);
            ASSERT_TRUE(
                ClickAsTheWindowLosesFocus(onMenu ? camp->GetMenu()->GetMenuButton() : first->GetButton(), released))
                << what;
            RunFor(0.5f);
            if (onMenu) {
                EXPECT_TRUE(camp->GetMenu()->IsMenuOpen()) << what << ": the menu did not open";
            } else {
                EXPECT_EQ(Taken(*list), before + 1) << what << ": the object was not found";
                for (const std::string& fault : PlaySearch(list, {names[1]}, {1.3f, {16}}))
                    ADD_FAILURE() << what << ": " << fault;
            }
            SetStep(0.01f);
            App().RemoveScreen(camp.get());
            RunFor(0.5f);
        }
}

// G's cenote, F's gold and J's relics, each from where a player reaches it, at a slow machine's paces: long frames,
// and each click's move, press and release together in one of them.
struct sOtherSearch {
    const char* mLocation;
    sPace mPace;
    bool mOneFrame;
};

void PrintTo(const sOtherSearch& search, std::ostream* out)
{
    *out << search.mLocation << ", " << PaceText(search.mPace) << (search.mOneFrame ? ", each click in one frame" : "");
}

class OtherSearchClicksTest : public SearchClicksDisplayTest, public testing::WithParamInterface<sOtherSearch> {};

TEST_P(OtherSearchClicksTest, EveryClickOnADrawnObjectOfTheSearchFindsIt)
{
    DrawOnlyWhenLooking();
    const sOtherSearch& search = GetParam();
    const std::string location = search.mLocation;
    std::shared_ptr<HiddenObjectsList> list;
    std::vector<std::string> names;
    if (location == "G") {
        ProfileAddCompletedGame(TRiddleGame::kTutorialName);
        const std::shared_ptr<TLocationG> g = Start<TLocationG>(TLocationG::kClassName);
        ASSERT_NE(g, nullptr);
        RunFor(1.0f);
        ASSERT_TRUE(PlayWalkthroughTo("G", "@list-up"));
        list = g->GetSearchList();
        for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 10, 6})
            names.push_back("Elem" + std::to_string(n));
    } else if (location == "F") {
        const std::shared_ptr<TLocationF> f = Start<TLocationF>(TLocationF::kClassName);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(PlayWalkthroughTo("F", "@chest-open"));
        BaseObject* bowl = BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, "Bowl"));
        ASSERT_NE(bowl, nullptr);
        ASSERT_TRUE(ClickButton(bowl->GetButton()));
        RunFor(4.0f);
        ASSERT_TRUE(f->IsGoldSearchActive());
        list = f->GetGoldList();
        for (int n = 1; n <= 6; ++n)
            names.push_back("Gold" + std::to_string(n));
    } else {
        ProfileAddCompletedGame(HOSubgame::kTutorialDone);
        // Not held: the walk leaves J and continues it.
        ASSERT_NE(Start<TLocationJ>(TLocationJ::kClassName), nullptr);
        ASSERT_TRUE(PlayWalkthroughTo("J", "@in-the-search"));
        const std::shared_ptr<TLocationJ> j = std::dynamic_pointer_cast<TLocationJ>(App().GetTopScreen());
        ASSERT_NE(j, nullptr);
        ASSERT_EQ(j->GetCurrentSubGame(), &j->GateSearch().GetSubGame());
        list = j->GateSearch().GetList();
        std::vector<int> all(j->GateSearch().GetItems().size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        names = Names(j->GateSearch(), all);
    }
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsStarted());
    ASSERT_FALSE(names.empty());
    mFrame = 0;
    for (const std::string& fault : PlaySearch(list, names, search.mPace, search.mOneFrame))
        ADD_FAILURE() << fault;
    SetStep(0.01f);
    EXPECT_TRUE(WaitUntil([&] { return list->GetPulsing().empty() && list->GetFlying().empty(); }));
    EXPECT_EQ(list->GetRemaining(), 0) << "every object found";
}

INSTANTIATE_TEST_SUITE_P(Paces, OtherSearchClicksTest,
                         testing::Values(sOtherSearch{"G", {1.3f, {300}}, true},
                                         sOtherSearch{"G", {1.2f, {16, 700, 33}}, false},
                                         sOtherSearch{"F", {1.3f, {300}}, true},
                                         sOtherSearch{"F", {1.2f, {16, 700, 33}}, false},
                                         sOtherSearch{"J", {1.3f, {300}}, true},
                                         sOtherSearch{"J", {1.2f, {16, 700, 33}}, false}),
                         [](const testing::TestParamInfo<sOtherSearch>& info) {
                             return std::string(info.param.mLocation) +
                                    (info.param.mOneFrame ? "_WholeClicksInFramesOf300ms" : "_UnevenFrames");
                         });

TEST_F(SearchClicksDisplayTest, AClickOnTheStartTextOnlyPutsItAway)
{
    DrawOnlyWhenLooking();
    const std::shared_ptr<TLocationA> camp = CampAtTheSearch();
    ASSERT_NE(camp, nullptr);
    const std::shared_ptr<Hint> text = camp->GetPanelHint();
    ASSERT_TRUE(text && text->IsShowing());
    DrawFrameNow();
    // A point of the text's box over one of the search's objects: what the player sees there is the text.
    const std::optional<TPoint<int>> onText = ObjectUnderText(*camp, *text);
    ASSERT_TRUE(onText) << "no object of the camp's search lies under its start text";
    const int before = Taken(*camp->HO().GetList());
    SetClickingBySight(false);
    Click(static_cast<float>(onText->mX), static_cast<float>(onText->mY));
    SetClickingBySight(true);
    RunFor(1.5f);
    EXPECT_FALSE(text->IsShowing());
    EXPECT_EQ(Taken(*camp->HO().GetList()), before) << "an object was found by the click that put the text away";
}

// The start text comes up over the search: in its first moments, nearly invisible, a click on an object under it is
// a click on what the player sees there, and finds the object; the text stays and goes on coming up.
TEST_F(SearchClicksDisplayTest, AClickOnAnObjectUnderTheStartTextComingUpFindsIt)
{
    DrawOnlyWhenLooking();
    ProfileAddCompletedGame("TLocationA");
    const std::shared_ptr<TLocationA> camp = ShowCamp();
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjExcavations)->GetButton()));
    const std::shared_ptr<Hint> text = camp->GetPanelHint();
    ASSERT_TRUE(WaitUntil([&] { return text->IsShowing(); }));
    ASSERT_LT(text->GetAlpha(), 64) << "the text was well up before the test saw it";
    DrawFrameNow();
    const std::optional<TPoint<int>> at = ObjectUnderText(*camp, *text);
    ASSERT_TRUE(at) << "no object of the camp's search lies under its start text";
    const int before = Taken(*camp->HO().GetList());
    SetClickingBySight(false);
    Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
    SetClickingBySight(true);
    EXPECT_EQ(Taken(*camp->HO().GetList()), before + 1) << "the click on the object under the text coming up was lost";
    EXPECT_TRUE(text->IsShowing()) << "the text coming up was put away";
}

// The start text put away fades for a moment over the search: a click on an object under it then finds it.
TEST_F(SearchClicksDisplayTest, AClickOnAnObjectUnderTheFadingStartTextFindsIt)
{
    DrawOnlyWhenLooking();
    for (const bool timedOut : {false, true}) {
        const std::shared_ptr<TLocationA> camp = CampAtTheSearch();
        ASSERT_NE(camp, nullptr);
        const std::shared_ptr<Hint> text = camp->GetPanelHint();
        ASSERT_TRUE(text && text->IsShowing());
        DrawFrameNow();
        const std::optional<TPoint<int>> at = ObjectUnderText(*camp, *text);
        ASSERT_TRUE(at) << "no object of the camp's search lies under its start text";
        SetClickingBySight(false);
        if (timedOut)
            ASSERT_TRUE(WaitUntil([&] { return !text->IsShowing(); }));
        else
            Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
        ASSERT_TRUE(text->IsActive() && !text->IsShowing()) << "the text is not fading";
        const int before = Taken(*camp->HO().GetList());
        Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
        SetClickingBySight(true);
        EXPECT_EQ(Taken(*camp->HO().GetList()), before + 1)
            << (timedOut ? "the text's time out: " : "the text clicked away: ")
            << "a click on the object under the fading text found nothing";
        SetStep(0.01f);
        App().RemoveScreen(camp.get());
        RunFor(0.5f);
    }
}

// The camp's first lesson: the chest is clicked as its step asks, then the excavations, where the next step will
// point, a second later. Their picture is drawn there all through the pause before that step; the click must take
// the player into the search, whether the frames are short or long (a loaded machine, where each frame stands for
// less game time than it took and the pause lasts longer).
class LessonPauseClicksTest : public SearchClicksDisplayTest, public testing::WithParamInterface<sPace> {};

TEST_P(LessonPauseClicksTest, TheExcavationsClickedASecondAfterTheLessonsChestTakeThePlayerIn)
{
    DrawOnlyWhenLooking();
    const sPace& pace = GetParam();
    const std::shared_ptr<TLocationA> camp = ShowCamp();
    ASSERT_NE(camp, nullptr);
    ASSERT_FALSE(HasFailure()) << "the camp did not load";
    ASSERT_TRUE(camp->IsTutorialStarted());
    ASSERT_FALSE(camp->IsTutorialDone());
    // The lesson points at the chest: clicked there, as it asks.
    ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjChest)->GetButton()));
    const std::shared_ptr<ButtonEx> excavations = camp->GetObject(TLocationA::ObjExcavations)->GetButton();
    ASSERT_NE(excavations, nullptr);
    const auto inSearch = [&] { return camp->GetCurrentSubGame() == &camp->HO().GetSubGame(); };
    std::vector<float> missed;
    float next = Now() + pace.mSpacing;
    while (missed.size() < 8 && !inSearch()) {
        PacedRun(pace, next);
        next = Now() + pace.mSpacing;
        const std::optional<TPoint<int>> at = DrawnPointOf(*excavations, DrawFrameNow());
        ASSERT_TRUE(at) << "the excavations are not drawn at " << Now() << " s";
        const float when = Now();
        SetClickingBySight(false);
        Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
        SetClickingBySight(true);
        if (!inSearch())
            missed.push_back(when);
    }
    std::ostringstream lost;
    for (const float when : missed)
        lost << " " << when;
    EXPECT_TRUE(missed.empty()) << missed.size() << " clicks on the drawn excavations did nothing, at" << lost.str()
                                << " s";
    EXPECT_TRUE(inSearch());
    EXPECT_TRUE(camp->IsTutorialDone());
}

// A second between the clicks, with short frames, long ones (each stands for 0.1 s of game time at most) and both.
INSTANTIATE_TEST_SUITE_P(Paces, LessonPauseClicksTest,
                         testing::Values(sPace{1.0f, {16}}, sPace{1.0f, {300}}, sPace{1.0f, {16, 250, 33}}),
                         [](const testing::TestParamInfo<sPace>& info) {
                             std::string name;
                             for (const int ms : info.param.mFrameMs)
                                 name += (name.empty() ? "" : "_") + std::to_string(ms);
                             return "frames_" + name + "_ms";
                         });

// The camp's list stands on the HUD's red strip: an entry found by a click is struck through so that it is seen at
// a glance there (an orange stroke was not), and the entries still open show no stroke.
TEST_F(SearchClicksDisplayTest, AFoundEntryIsStruckThroughAtAGlanceOnTheStrip)
{
    DrawOnlyWhenLooking();
    const std::shared_ptr<TLocationA> camp = CampAtTheSearch();
    ASSERT_NE(camp, nullptr);
    const std::shared_ptr<HiddenObjectsList> list = camp->HO().GetList();
    ASSERT_NE(list, nullptr);
    for (const std::string& fault : PlaySearch(camp->HO().GetList(), Names(camp->HO(), {0}), {1.2f, {16}}))
        ADD_FAILURE() << fault;
    SetStep(0.01f);
    ASSERT_TRUE(WaitUntil([&] { return list->GetPulsing().empty() && list->GetFlying().empty(); }));
    const auto [shown, without] = FramesWithAndWithoutList(*list, [this] { return DrawFrameNow(); });
    ASSERT_FALSE(shown.Empty());
    int found = 0;
    for (const std::string& fault : StrikeFaults(*list, shown, without, found))
        ADD_FAILURE() << fault;
    EXPECT_EQ(found, 1) << "the object clicked";
}

} // namespace
} // namespace Mivo
