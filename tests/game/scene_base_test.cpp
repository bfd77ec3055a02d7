// The scene base in the running game: the reserved buttons and Escape, closing and finishing, the snapshot
// of the tenth update, a closed scene leaving the stack and being destroyed, trophy announcements, the
// player's time, timers, and the pointer moved along a path.
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include "base/InputManager.h"
#include "base/System.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Path.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <cmath>

namespace Mivo {
namespace {

class SceneBaseTest : public GameFixture {
protected:
    std::shared_ptr<SceneCoreScreen> ShowScene()
    {
        auto scene = std::make_shared<SceneCoreScreen>(&App());
        Show(scene);
        return scene;
    }
};

TEST_F(SceneBaseTest, ReservedButtonsEscapeClosingAndTheStackLettingGo)
{
    // The start-up's own screens come first, so the stack below the test's scenes stands still.
    ASSERT_NE(WaitForMainMenu(), nullptr);
    auto scene = ShowScene();
    EXPECT_EQ(App().GetTopScreen(), scene);
    EXPECT_EQ(GetCurrentGamesBase(), scene.get());

    // The start button's id, pressed the way a scene's own start button presses it.
    const std::shared_ptr<ButtonEx> start = scene->CreateLayerButton(nullptr, nullptr, nullptr, 10001);
    start->SetBounds(0, 0, 100, 50);
    ASSERT_TRUE(ClickWidget(10001));
    EXPECT_EQ(scene->mStarts, 1);
    EXPECT_FALSE(scene->IsStarting()) << "starting is set only during the set-up";

    PressKey(27);
    EXPECT_EQ(scene->mEscapes, 1);

    // Finish runs the closing without saving; the close button saves once.
    scene->Finish();
    EXPECT_TRUE(scene->IsFinished());
    EXPECT_EQ(scene->mSaves, 0);
    EXPECT_EQ(scene->mCloses, 1);

    auto stay = std::make_shared<SceneCoreScreen>(&App());
    auto closer = std::make_shared<SceneCoreScreen>(&App());
    Show(stay);
    Show(closer);
    const std::shared_ptr<ButtonEx> close = closer->CreateLayerButton(nullptr, nullptr, nullptr, 10002);
    close->SetBounds(200, 0, 100, 50);
    ASSERT_TRUE(ClickWidget(10002));
    EXPECT_EQ(closer->mSaves, 1);
    EXPECT_EQ(closer->mCloses, 1);
    EXPECT_TRUE(closer->IsClosing());
    EXPECT_FALSE(closer->IsClosingInProgress());

    // Closing pops every screen above the bottom one; nothing else holds them, so they are destroyed.
    const std::weak_ptr<SceneCoreScreen> closed = closer;
    const std::weak_ptr<SceneCoreScreen> covered = stay;
    closer.reset();
    stay.reset();
    Step();
    Step();
    EXPECT_EQ(App().GetScreenCount(), 1);
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(covered.expired());
}

TEST_F(SceneBaseTest, OnlyTheTenthUpdateAsksForASnapshot)
{
    const int before = GetSnapshotCount();
    auto scene = ShowScene();
    // Show ran one frame: the scene's first update.
    for (int update = 2; update <= 9; ++update)
        Step();
    EXPECT_EQ(GetSnapshotCount(), before);
    Step();
    EXPECT_EQ(GetSnapshotCount(), before + 1);
    RunFor(1.0f);
    EXPECT_EQ(GetSnapshotCount(), before + 1);
}

TEST_F(SceneBaseTest, CoveredStartedSceneSavesAndARemovedScreenIsNotTouchedOnceGone)
{
    auto scene = ShowScene();
    Show(std::make_shared<SceneCoreScreen>(&App()));
    EXPECT_EQ(scene->mSaves, 0) << "not started: nothing to save";

    auto started = ShowScene();
    started->BeginScene();
    EXPECT_TRUE(started->IsStarted());
    Show(std::make_shared<SceneCoreScreen>(&App()));
    EXPECT_EQ(started->mSaves, 1);

    // A removal queued for a screen that is gone before it runs does nothing.
    auto loose = std::make_shared<SceneCoreScreen>(&App());
    App().RemoveScreen(loose.get());
    const int screens = App().GetScreenCount();
    loose.reset();
    Step();
    EXPECT_EQ(App().GetScreenCount(), screens);
}

TEST_F(SceneBaseTest, TrophyWaitsForTheHintAndForANewScene)
{
    MenuSpawnerScope spawner;
    UseProfile(1);
    auto scene = ShowScene();
    auto* menu = dynamic_cast<RecordingMenu*>(scene->GetMenu().get());
    ASSERT_NE(menu, nullptr);
    // The menu gives the scene a cover; a shown cover holds announcements back, as the scene's set-up does.
    ASSERT_NE(scene->GetCover(), nullptr);
    scene->HideCover();

    // Without a hint: one second after it was gained.
    const float gained = Now();
    GamesBase::QueueNewTrophyNotice(L"First", 3);
    EXPECT_EQ(GetCurrentProfile()->GetNewestTrophy(), 3);
    while (menu->mShown.empty() && Now() - gained < 5.0f)
        Step();
    EXPECT_NEAR(Now() - gained, 1.0f, 0.015f);
    EXPECT_TRUE(scene->IsFrozen()) << "the scene stands still while the trophy shows";
    scene->EndTrophyAnnouncement();
    EXPECT_FALSE(scene->IsFrozen());
    EXPECT_TRUE(GamesBase::GetTrophyNotices().empty());

    // During a hint (2 s shown, 0.8 s fades): never while the hint shows, at the first check after it.
    scene->GetHintHint()->Show(2.0f);
    const float hinted = Now();
    GamesBase::QueueNewTrophyNotice(L"Second", 4);
    while (menu->mShown.size() < 2 && Now() - hinted < 10.0f) {
        Step();
        if (menu->mShown.size() == 2) {
            EXPECT_FALSE(scene->GetHintHint()->IsActive());
        }
    }
    ASSERT_EQ(menu->mShown.size(), 2u);
    EXPECT_EQ(menu->mShown[1], L"Second");
    EXPECT_GE(Now() - hinted, 3.6f);
    EXPECT_NEAR(Now() - hinted, 4.0f, 0.05f);
    scene->EndTrophyAnnouncement();

    // A scene attached while it waits puts it off by ten seconds.
    const float queued = Now();
    GamesBase::QueueNewTrophyNotice(L"Third", 5);
    auto next = ShowScene();
    next->HideCover();
    auto* nextMenu = dynamic_cast<RecordingMenu*>(next->GetMenu().get());
    ASSERT_NE(nextMenu, nullptr);
    while (nextMenu->mShown.empty() && Now() - queued < 20.0f)
        Step();
    EXPECT_NEAR(Now() - queued, 11.0f, 0.05f);
    next->EndTrophyAnnouncement();

    // Choosing a profile drops what waits.
    GamesBase::QueueNewTrophyNotice(L"Fourth", 6);
    EXPECT_EQ(GamesBase::GetTrophyNotices().size(), 1u);
    UseProfile(2);
    EXPECT_TRUE(GamesBase::GetTrophyNotices().empty());
}

TEST_F(SceneBaseTest, AnAchievedTrophyReachesTheSceneQueue)
{
    auto profile = UseProfile(1);
    // What a trophy's achievement calls.
    QueueTrophyPopup(L"Gained", 7);
    ASSERT_EQ(GamesBase::GetTrophyNotices().size(), 1u);
    EXPECT_EQ(GamesBase::GetTrophyNotices().front()->mName, L"Gained");
    EXPECT_EQ(GamesBase::GetTrophyNotices().front()->mCountdown, 1.0f);
    EXPECT_EQ(profile->GetNewestTrophy(), 7);
}

TEST_F(SceneBaseTest, AClipIsClickedWhereTheViewShowsIt)
{
    ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
    auto scene = std::make_shared<SceneCoreScreen>(&App());
    ASSERT_TRUE(scene->LoadSceneFile());
    Show(scene);
    const std::shared_ptr<ButtonEx> door = scene->CreateLayerButton(nullptr, nullptr, nullptr, 77);
    door->SetBounds(290, 390, 20, 20);
    int pressed = 0;
    door->mLeftPressCallback = [&pressed] { ++pressed; };
    ASSERT_TRUE(ClickClip(*scene->GetOwnScene(), "_root.Door"));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(ClickClip(*scene->GetOwnScene(), "_root.Missing"));
}

TEST_F(SceneBaseTest, WithoutAMenuNoTrophyShowsAndTimeCountsEveryFrame)
{
    MenuSpawnerScope none(nullptr);
    auto profile = UseProfile(1);
    auto scene = ShowScene();
    EXPECT_EQ(scene->GetMenu(), nullptr);
    scene->StartTimer("search");
    const float active = profile->GetActiveTime();
    GamesBase::QueueNewTrophyNotice(L"Unseen", 1);
    RunFor(3.0f);
    EXPECT_NEAR(profile->GetActiveTime() - active, 3.0f, 1e-3f);
    EXPECT_NEAR(scene->GetTimerTime("search"), 3.0f, 1e-3f);
    EXPECT_EQ(GamesBase::GetTrophyNotices().size(), 1u);
    EXPECT_FALSE(scene->IsFrozen());
}

TEST_F(SceneBaseTest, TimersByNameAndRegisteredHiddenObjectLists)
{
    auto scene = ShowScene();
    scene->StartTimer("a");
    RunFor(0.5f);
    scene->StartTimer("b");
    RunFor(0.5f);
    scene->SetTimerTime("missing", 9.0f);
    EXPECT_EQ(scene->GetTimerTime("missing"), 0.0f);
    EXPECT_NEAR(scene->GetTimerTime("a"), 1.0f, 1e-3f);
    EXPECT_NEAR(scene->StopTimer("b"), 0.5f, 1e-3f);
    EXPECT_EQ(scene->StopTimer("b"), 0.0f);

    auto list = std::make_shared<HiddenObjectsList>("Keys");
    scene->AddHiddenObjectsList(list);
    scene->AddHiddenObjectsList(list);
    {
        auto gone = std::make_shared<HiddenObjectsList>("Gone");
        scene->AddHiddenObjectsList(gone);
    }
    EXPECT_EQ(scene->FindHiddenObjectsList("Keys"), list);
    EXPECT_EQ(scene->FindHiddenObjectsList("Gone"), nullptr);
    Click(500.0f, 300.0f);
    // Updated every frame; a list without a scene of its own counts no misclick.
    EXPECT_EQ(list->GetClickCount(), 0) << "the expired list skipped";
    EXPECT_GT(list->GetClickTimer(), 0.0f);

    // A release inside a showing hint box ends it, once it can be read: coming up, it lets clicks through.
    scene->GetHintHint()->Show(5.0f);
    RunFor(static_cast<float>(scene->GetHintHint()->GetFadeTime()));
    // Drawing the box placed its rectangle at the top centre.
    float x, y, w, h;
    scene->GetHintRect(x, y, w, h);
    Click(100.0f, 100.0f);
    EXPECT_TRUE(scene->GetHintHint()->IsActive());
    Click(x + w / 2.0f, y + h / 2.0f);
    // Ended: it fades out.
    const std::shared_ptr<Hint> hint = scene->GetHintHint();
    EXPECT_GE(hint->GetElapsed(), hint->GetEnd() - hint->GetFadeTime());
    RunFor(static_cast<float>(hint->GetFadeTime()) + 0.1f);
    EXPECT_FALSE(hint->IsActive());
    EXPECT_EQ(list->GetClickCount(), 0);
}

TEST_F(SceneBaseTest, PointerFollowsThePathWithInputLockedAndIsFreedByEveryEnd)
{
    auto scene = ShowScene();
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    ASSERT_NE(input, nullptr);
    // A straight Bézier chain in absolute points, as the misclick penalty builds its curves.
    auto path = std::make_shared<cBezierPath>();
    for (float x : {100.0f, 166.0f, 233.0f, 300.0f})
        path->AddPoint(MivoVector2(x, 100.0f));
    path->mDuration = 2.0f;
    scene->MoveCursorAlongPath(path, 2.0f);
    EXPECT_TRUE(input->IsInputLocked());
    RunFor(1.0f);
    EXPECT_NEAR(input->GetMousePosition().x, 200.0f, 2.0f);
    RunFor(1.05f);
    EXPECT_FALSE(input->IsInputLocked());
    EXPECT_FALSE(scene->IsCursorMoving());
    EXPECT_TRUE(scene->GetTrackedCommands().empty());

    // A motion of no time locks, moves nothing and ends at the next update.
    scene->MoveCursorAlongPath(path, 0.0f);
    EXPECT_TRUE(input->IsInputLocked());
    Step();
    EXPECT_FALSE(input->IsInputLocked());

    // Reset, detach and destruction end a running motion.
    scene->MoveCursorAlongPath(path, 5.0f);
    scene->mReset();
    EXPECT_FALSE(input->IsInputLocked());
    scene->MoveCursorAlongPath(path, 5.0f);
    Show(std::make_shared<SceneCoreScreen>(&App()));
    EXPECT_FALSE(input->IsInputLocked()) << "the covered scene left the widget manager";
    {
        SceneCoreScreen loose(&App());
        loose.MoveCursorAlongPath(path, 5.0f);
        EXPECT_TRUE(input->IsInputLocked());
    }
    EXPECT_FALSE(input->IsInputLocked());
}

} // namespace
} // namespace Mivo
