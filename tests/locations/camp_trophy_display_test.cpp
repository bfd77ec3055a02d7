// The camp's trophies in the game's OpenGL frame under X, answered the ways a player answers them: a new player who
// closes the trophies lesson's message instead of opening the trophy room still walks on through the cleared path;
// and a trophy won in the dig search leaves the HUD's bar drawn as it was, however its popup is answered.
#include "WalkthroughRunner.h"

#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "scene/Clip.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/frontend/TrophyRoom.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// How the player answers the trophy the search gave.
enum class eAnswer {
    Room,          // the lesson's trophies button clicked, the room looked into and left by its exit
    LessonMessage, // the lesson's message clicked away
    Popup,         // the lesson seen on an earlier day: the popup clicked away after its first second
};

class CampTrophyDisplayTest : public WalkthroughRunner<ChapterLocationPlayer<GameFixture>> {
protected:
    bool UseOpenGl() const override { return true; }
    bool StrictLookups() const override { return true; }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
    }

    // A new player's camp by its script, from the name frame through the lesson to the dig search's start.
    std::shared_ptr<TLocationA> ThroughTheLesson()
    {
        EXPECT_NE(WaitForMainMenu(), nullptr);
        EXPECT_NE(WaitForBuiltMenu(), nullptr);
        if (!PlayWalkthroughTo("A", "@lesson-done"))
            return nullptr;
        return std::dynamic_pointer_cast<TLocationA>(App().GetTopScreen());
    }

    // The fixture's real clicks and clock, for the pipes' lesson.
    sLessonInput LessonInput()
    {
        return {[this](float x, float y) { Click(x, y); }, [this](int id) { return ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return ClickClip(scene, path); },
                [this](float s) { RunFor(s); }};
    }

    // Runs until a trophy popup or its lesson is up on the camp; false when none came.
    bool WaitForTrophy(TLocationA& camp, float seconds = 30.0f)
    {
        for (float waited = 0.0f; waited < seconds && !camp.GetMenu()->IsTrophyPopupShown(); waited += 0.1f)
            RunFor(0.1f);
        return camp.GetMenu()->IsTrophyPopupShown();
    }

    // The lesson's message clicked where it is drawn, once its pointer was seen on the trophies button it names.
    void CloseLessonMessage(TLocationA& camp)
    {
        ASSERT_TRUE(camp.GetMenu()->IsTrophyTutorialPending()) << "the lesson, not the plain popup";
        ASSERT_TRUE(camp.GetHintHint()->IsShowing()) << "the lesson's message";
        RunFor(1.0f);
        const std::shared_ptr<HintArrow> arrow = camp.GetObjectArrow();
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->GetHint() && arrow->GetHint()->IsShowing()) << "the lesson shows its pointer";
        const int px = static_cast<int>(arrow->GetTargetX());
        const int py = static_cast<int>(arrow->GetTargetY());
        EXPECT_EQ(App().GetWidgetManager()->GetWidgetAt(px, py, nullptr, nullptr), camp.GetMenu()->GetResetButton().get())
            << "the pointer at (" << px << ", " << py << ") stands on the trophies button";
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        camp.GetHintRect(x, y, width, height);
        ASSERT_GT(width, 0.0f);
        ASSERT_GT(height, 0.0f);
        Click(x + width / 2.0f, y + height / 2.0f);
        RunFor(0.5f);
    }

    void Answer(TLocationA& camp, eAnswer how)
    {
        switch (how) {
        case eAnswer::Room:
            ASSERT_TRUE(camp.GetMenu()->IsTrophyTutorialPending());
            ASSERT_TRUE(AnswerTrophy(camp));
            break;
        case eAnswer::LessonMessage:
            ASSERT_NO_FATAL_FAILURE(CloseLessonMessage(camp));
            break;
        case eAnswer::Popup:
            ASSERT_FALSE(camp.GetMenu()->IsTrophyTutorialPending());
            RunFor(1.1f);
            ExpectTheCupAboveTheTitle();
            // On the popup's frame, centred at (512, 200).
            Click(512.0f, 200.0f);
            RunFor(0.5f);
            break;
        }
        EXPECT_FALSE(camp.GetMenu()->IsTrophyPopupShown()) << "the popup answered";
    }

    // The popup (its frame centred at (512, 200), the title written at y 220) shows the trophy won: a gold cup in
    // the frame's upper half, its bowl and its foot, where the frame was once plain.
    void ExpectTheCupAboveTheTitle()
    {
        MoveTo(900.0f, 600.0f);
        Step();
        const uint32_t gold = 0xFFE8B830u;
        for (const auto& [x, y] : {std::pair<int, int>{512, 140}, {500, 150}, {524, 150}, {512, 180}, {500, 188}}) {
            const std::optional<uint32_t> pixel = FramePixel(x, y);
            ASSERT_TRUE(pixel.has_value()) << "no frame to read";
            for (int shift : {0, 8, 16})
                EXPECT_LE(std::abs(static_cast<int>((*pixel >> shift) & 0xFFu) - static_cast<int>((gold >> shift) & 0xFFu)),
                          24)
                    << "the cup at (" << x << ", " << y << "): " << std::hex << *pixel;
        }
        // Beside the cup, the frame.
        const std::optional<uint32_t> beside = FramePixel(420, 150);
        ASSERT_TRUE(beside.has_value());
        EXPECT_NE(*beside & 0xFFFFFFu, gold & 0xFFFFFFu);
    }

    // The dig search played by clicks on its finds, back in the camp when it returns. The lesson's last click on
    // the dig site already opened it: the dig site, hidden behind the search, is clicked only when it did not.
    void PlaySearch(TLocationA& camp)
    {
        if (camp.GetCurrentSubGame() != &camp.HO().GetSubGame()) {
            ASSERT_TRUE(ClickButton(camp.GetObject(TLocationA::ObjExcavations)->GetButton()));
        }
        RunFor(2.0f);
        ASSERT_EQ(camp.GetCurrentSubGame(), &camp.HO().GetSubGame());
        for (const HOSubgame::sItemDesc& element : camp.HO().GetItems()) {
            const std::shared_ptr<Item> item = FindItem(camp, element.mObjectVar);
            ASSERT_NE(item, nullptr) << element.mObjectVar;
            ASSERT_TRUE(ClickObjectButton(*item)) << element.mObjectVar;
            RunFor(1.0f);
        }
        for (int i = 0; i < 100 && camp.GetCurrentSubGame() != &camp.Camp(); ++i)
            RunFor(0.1f);
        ASSERT_TRUE(camp.AreHiddenObjectsDone());
    }

    // The bar's bottom rows, below the buttons and the inventory's cells, with the pointer away from the HUD.
    std::vector<uint32_t> BarPixels()
    {
        MoveTo(512.0f, 300.0f);
        Step();
        std::vector<uint32_t> pixels;
        for (int y = 754; y <= 766; y += 4)
            for (int x = 0; x < 1024; x += 6)
                pixels.push_back(FramePixel(x, y).value_or(0));
        return pixels;
    }

    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int differing = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a[i] >> shift) & 0xFFu) - static_cast<int>((b[i] >> shift) & 0xFFu)) >
                    24) {
                    ++differing;
                    break;
                }
        return differing;
    }
};

TEST_F(CampTrophyDisplayTest, ANewPlayerWhoClosesTheTrophyLessonWalksThroughTheClearedPathWithoutTheRoom)
{
    std::shared_ptr<TLocationA> a = ThroughTheLesson();
    ASSERT_NE(a, nullptr);
    StartScreenLog();

    // The search's trophy is the profile's first: its lesson points at the trophies button, and the player
    // closes its message instead.
    ASSERT_NO_FATAL_FAILURE(PlaySearch(*a));
    ASSERT_TRUE(WaitForTrophy(*a)) << "the quick search's trophy";
    ASSERT_NO_FATAL_FAILURE(Answer(*a, eAnswer::LessonMessage));
    EXPECT_TRUE(ProfileIsGameCompleted("Trophy")) << "the lesson was seen";

    // The chest, the casket's pipes (its trophy a plain popup now), the shed and the machete on the path.
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*a, "ChestKey", "_root.chests.Chest"));
    RunFor(2.0f);
    ASSERT_TRUE(a->IsChestOpened()) << "the scene takes clicks again";
    ASSERT_TRUE(InInventory(*a, "Machete"));
    ASSERT_TRUE(ClickButton(a->GetObject(TLocationA::ObjCasket)->GetButton()));
    const std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
    ASSERT_NE(rotate, nullptr);
    WaitForLoading();
    for (int i = 0; i < 50 && rotate->GetMenu() && rotate->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    RunFor(2.5f);
    ASSERT_TRUE(Lessons::Rotate(*rotate, LessonInput()));
    RunFor(1.0f);
    ASSERT_TRUE(SolveRotateStage(*rotate, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
    ASSERT_EQ(WaitForTop<TLocationA>(20.0f), a);
    ASSERT_TRUE(WaitForTrophy(*a)) << "the pipes' trophy";
    ASSERT_NO_FATAL_FAILURE(Answer(*a, eAnswer::Popup));
    RunFor(1.0f);
    ASSERT_TRUE(InInventory(*a, "ShedKey"));
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*a, "ShedKey", "_root.tent.shed"));
    for (int i = 0; i < 100 && !a->IsTorchLit(); ++i) {
        Click(512.0f, 384.0f);
        RunFor(0.5f);
    }
    ASSERT_TRUE(a->IsTorchLit());
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*a, "Machete", "_root.tent.path"));
    RunFor(1.0f);
    ASSERT_TRUE(a->IsPathCleared());
    if (a->GetCarried()) {
        Click(512.0f, 300.0f, 1);
        RunFor(1.0f);
    }
    ASSERT_FALSE(a->GetCarried());

    // The hint sparkles on the path; where the path is drawn, its button is hit, and one click leads on.
    ASSERT_TRUE(ClickButton(a->GetMenu()->GetHintButton()));
    RunFor(1.0f);
    const std::shared_ptr<ButtonEx> path = a->GetObject(TLocationA::ObjPath)->GetButton();
    ASSERT_NE(path, nullptr);
    for (const auto& [x, y] : {std::pair<int, int>{900, 250}, {920, 300}, {960, 200}})
        EXPECT_EQ(App().GetWidgetManager()->GetWidgetAt(x, y, nullptr, nullptr), path.get()) << x << ", " << y;
    Click(900.0f, 250.0f);
    const std::shared_ptr<TLocationB> next = WaitForTop<TLocationB>(10.0f);
    EXPECT_NE(next, nullptr) << "the temple entrance follows the click on the path";
    for (const std::string& screen : ScreenLog())
        EXPECT_EQ(screen.find("TrophyRoom"), std::string::npos) << "the trophy room was never opened";
}

class CampSearchTrophyDisplayTest : public CampTrophyDisplayTest, public ::testing::WithParamInterface<eAnswer> {};

TEST_P(CampSearchTrophyDisplayTest, ATrophyWonInTheSearchLeavesTheHudBarDrawnAsBefore)
{
    std::shared_ptr<TLocationA> a = ThroughTheLesson();
    ASSERT_NE(a, nullptr);
    if (GetParam() == eAnswer::Popup)
        ProfileAddCompletedGame("Trophy");
    RunFor(2.0f);
    const std::vector<uint32_t> before = BarPixels();

    ASSERT_NO_FATAL_FAILURE(PlaySearch(*a));
    ASSERT_TRUE(WaitForTrophy(*a)) << "the quick search's trophy";
    ASSERT_NO_FATAL_FAILURE(Answer(*a, GetParam()));
    for (int i = 0; i < 100 && (a->GetMenu()->IsModeTransition() || a->GetMenu()->IsInputBlocked()); ++i)
        RunFor(0.1f);
    RunFor(3.0f);
    ASSERT_EQ(App().GetTopScreen(), a);
    const std::vector<uint32_t> after = BarPixels();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_LE(Differing(before, after), static_cast<int>(before.size()) / 100)
        << "the bar's bottom rows differ from those before the search";
}

INSTANTIATE_TEST_SUITE_P(Answers, CampSearchTrophyDisplayTest,
                         ::testing::Values(eAnswer::Room, eAnswer::LessonMessage, eAnswer::Popup),
                         [](const ::testing::TestParamInfo<eAnswer>& info) {
                             switch (info.param) {
                             case eAnswer::Room:
                                 return std::string("LessonAnsweredInTheRoom");
                             case eAnswer::LessonMessage:
                                 return std::string("LessonMessageClosed");
                             case eAnswer::Popup:
                                 return std::string("PopupClickedAway");
                             }
                             return std::string();
                         });

// The dig search ends with the quick search's trophy, and two seconds later the casket's pointer slides in from
// 100 px below: the popup comes up in the very frame it starts. However the popup is answered (clicked away, or the
// lesson's trophies button and the room's exit), the pointer stands at its place when the camp shows again, its
// picture drawn there and its area hit there, bobbing about it as a pointer does.
class CampPointerTrophyDisplayTest : public CampTrophyDisplayTest, public ::testing::WithParamInterface<eAnswer> {
protected:
    // The most a bobbing pointer stands off its place.
    static constexpr int kBob = 41;
};

TEST_P(CampPointerTrophyDisplayTest, APointerCaughtSlidingInByThePopupStandsAtItsPlaceOnceThePopupIsGone)
{
    std::shared_ptr<TLocationA> a = ThroughTheLesson();
    ASSERT_NE(a, nullptr);
    if (GetParam() == eAnswer::Popup)
        ProfileAddCompletedGame("Trophy");
    RunFor(2.0f);
    ASSERT_NO_FATAL_FAILURE(PlaySearch(*a));
    ASSERT_TRUE(WaitForTrophy(*a)) << "the quick search's trophy";
    const std::shared_ptr<MinigamePointer> pointer = a->GetMinigamePointer();
    ASSERT_TRUE(pointer && pointer->GetClip() && pointer->GetPointerObject());
    const MivoVector2 place = pointer->GetStartPosition();
    ASSERT_TRUE(pointer->GetClip()->IsVisible() && pointer->GetClip()->GetTranslation().y > place.y + 50.0f)
        << "the popup came up as the pointer began to slide in";

    const std::shared_ptr<TMenuWidget> hud = a->GetMenu();
    if (GetParam() == eAnswer::Popup) {
        RunFor(1.1f);
        ASSERT_TRUE(ClickButton(hud->GetTrophyLayer()));
    } else {
        ASSERT_TRUE(ClickButton(hud->GetResetButton()));
        const std::shared_ptr<TTrophyRoom> room = WaitForTop<TTrophyRoom>();
        ASSERT_NE(room, nullptr);
        RunFor(1.0f);
        ASSERT_TRUE(ClickButton(room->GetExitButton()));
        for (int i = 0; i < 1000 && App().GetTopScreen() != a; ++i)
            Step();
        ASSERT_EQ(App().GetTopScreen(), a);
    }
    ASSERT_FALSE(hud->IsTrophyPopupShown());

    // The frame the camp shows again: the clip at its place; what is drawn and hit lies about it by the bob only.
    const std::shared_ptr<ButtonEx> area = pointer->GetPointerObject()->GetButton();
    ASSERT_NE(area, nullptr);
    EXPECT_NEAR(pointer->GetClip()->GetTranslation().y, place.y, 0.5f);
    MoveTo(512.0f, 700.0f);
    const SeenFrame frame = DrawFrameNow();
    const int shownY = area->GetAbsPos().mY;
    // At rest once the bob has died away.
    RunFor(6.0f);
    const TPoint<int> rest = area->GetAbsPos();
    const int restX = rest.mX + area->mWidth / 2;
    const int restY = rest.mY + area->mHeight / 2;
    EXPECT_LE(std::abs(shownY - rest.mY), kBob) << "the area stands " << shownY - rest.mY << " px from its place";
    const std::optional<TPoint<int>> seen = SeenPointOf(*area, frame, restX, restY);
    ASSERT_TRUE(seen.has_value()) << "the pointer is drawn and hit nowhere";
    EXPECT_LE(std::abs(seen->mY - restY), kBob) << "the pointer is drawn and hit " << seen->mY - restY
                                                << " px from the middle of its place";
}

INSTANTIATE_TEST_SUITE_P(Answers, CampPointerTrophyDisplayTest, ::testing::Values(eAnswer::Room, eAnswer::Popup),
                         [](const ::testing::TestParamInfo<eAnswer>& info) {
                             return std::string(info.param == eAnswer::Room ? "LessonAnsweredInTheRoom"
                                                                            : "PopupClickedAway");
                         });

// The dig search's finds clicked where each is drawn, one every 1.2 s as a player goes from find to find: each
// click takes its find, the one before still flying to the list or landing in it.
TEST_F(CampTrophyDisplayTest, EveryFindClickedWhileTheLastStillFliesIsTaken)
{
    const std::shared_ptr<TLocationA> camp = ThroughTheLesson();
    ASSERT_NE(camp, nullptr);
    if (camp->GetCurrentSubGame() != &camp->HO().GetSubGame()) {
        ASSERT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjExcavations)->GetButton()));
    }
    RunFor(2.0f);
    ASSERT_EQ(camp->GetCurrentSubGame(), &camp->HO().GetSubGame());
    const std::shared_ptr<HiddenObjectsList> list = camp->HO().GetList();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> lost;
    for (const HOSubgame::sItemDesc& element : camp->HO().GetItems()) {
        const std::shared_ptr<Item> item = FindItem(*camp, element.mObjectVar);
        ASSERT_NE(item, nullptr) << element.mObjectVar;
        const size_t from = EventLog().size();
        // Where its picture is drawn, by the hit test.
        const std::optional<TPoint<int>> at = HitPointOf(*item->GetButton());
        ASSERT_TRUE(at.has_value()) << element.mObjectVar << " can be hit nowhere";
        Click(static_cast<float>(at->mX), static_cast<float>(at->mY));
        RunFor(1.2f);
        bool taken = false;
        for (size_t i = from; i < EventLog().size(); ++i)
            taken = taken || EventLog()[i] == "take " + element.mObjectVar;
        if (!taken)
            lost.push_back(element.mObjectVar);
    }
    EXPECT_TRUE(lost.empty()) << "clicks that took nothing: " << ::testing::PrintToString(lost);
}

} // namespace
} // namespace Mivo
