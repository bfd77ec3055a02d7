// The camp played as a player plays it, from a first start's name frame to the temple entrance, by its script
// (walkthroughs/A.script): the name typed, Play, the intro, the tutorial, the dig search, the chest, a leave and
// continue, the casket's pipes, the shed and the path, by real clicks only, with what the log does not show looked
// at on the way; and the first tutorial step coming untouched.
#include "WalkthroughRunner.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "game/core/HintArrow.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "scene/ImageExRenderable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class CampWalkthroughTest : public WalkthroughRunner<ChapterLocationPlayer<GameFixture>> {
protected:
    // Any name the camp looks up and the data lacks fails the walk where it happens.
    bool StrictLookups() const override { return true; }

    // The boot with no profile: the main menu asks for a name.
    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        TLocationA::ResetAmbientFirstCalls();
    }

    std::shared_ptr<TLocationA> Camp() { return std::dynamic_pointer_cast<TLocationA>(App().GetTopScreen()); }

    // A sound the device has no free channel for is still logged (the fixture's silent instance): the tones
    // still sounding in the device's real time need no waiting out.
    void QuietSounds()
    {
        RunFor(0.1f);
        ClearSoundLog();
    }

    int Plays(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    static std::string Text(TLocationA& camp, const std::string& name)
    {
        return camp.Camp().mScene->GetString(name, std::string());
    }

    // The tutorial's zoom: its arrow points at the object, whose button alone takes the click that goes on.
    static void ExpectZoomOn(TLocationA& camp, TLocationA::eObject which)
    {
        const std::shared_ptr<ButtonEx> button = camp.GetObject(which)->GetButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->mExclusiveHit) << camp.GetObject(which)->GetName();
        ASSERT_NE(camp.GetObjectArrow(), nullptr);
        const TPoint<int> at = button->GetAbsPos();
        // Where the button's middle is drawn, whatever the window's size.
        MivoVector2 middle(static_cast<float>(at.mX + button->mWidth / 2),
                           static_cast<float>(at.mY + button->mHeight / 2));
        if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
            middle = zoom->SceneToDisplay(middle.x, middle.y);
        EXPECT_NEAR(camp.GetObjectArrow()->GetTargetX(), middle.x, 2.0f) << camp.GetObject(which)->GetName();
        EXPECT_NEAR(camp.GetObjectArrow()->GetTargetY(), middle.y, 2.0f) << camp.GetObject(which)->GetName();
    }
};

// The script from the name frame to the entrance; then the camp's loops are heard no more.
TEST_F(CampWalkthroughTest, FromANewProfilesPlayToTheTempleEntrance)
{
    // The start-up settled on the menu: what the script logs starts there.
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    std::shared_ptr<TRotateGame> pipes;
    std::shared_ptr<ChangeLocationPtr> arrow;
    std::weak_ptr<TLocationA> left;
    PlayWalkthroughChecking(
        "A",
        {{"@arrived",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              ASSERT_NE(camp, nullptr);
              EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), TLocationA::kClassName);
              EXPECT_FALSE(camp->IsTutorialStarted());
              EXPECT_TRUE(camp->GetPanelHint()->IsShowing());
              EXPECT_EQ(camp->GetPanelHint()->GetText(), "A_START");
          }},
         {"@first-lesson-step",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              EXPECT_TRUE(camp->IsTutorialStarted());
              ASSERT_TRUE(camp->IsPanelShown()) << "TutorialHint1 up";
              EXPECT_EQ(camp->GetPanelHint()->GetText(), Text(*camp, "TutorialHint1"));
              ExpectZoomOn(*camp, TLocationA::ObjChest);
          }},
         {"@between-lesson-steps",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              // Already clickable: a click in the pause takes the player in, as the next step asks.
              EXPECT_TRUE(camp->GetObject(TLocationA::ObjExcavations)->IsActive());
              EXPECT_FALSE(camp->GetMenu()->GetHintButton()->GetHitTestWhenHidden()) << "inert between the steps";
              ASSERT_TRUE(WaitUntil([&] {
                  return camp->IsPanelShown() && camp->GetPanelHint()->GetText() == Text(*camp, "TutorialHint2");
              }));
              EXPECT_TRUE(camp->IsPanelShown());
              EXPECT_EQ(camp->GetPanelHint()->GetText(), Text(*camp, "TutorialHint2"));
              ExpectZoomOn(*camp, TLocationA::ObjExcavations);
          }},
         {"@lesson-done",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              EXPECT_TRUE(camp->IsTutorialDone());
              EXPECT_TRUE(ProfileIsGameCompleted(TLocationA::kClassName));
              EXPECT_TRUE(camp->GetObject(TLocationA::ObjPath)->IsActive());
          }},
         {"@searched",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              EXPECT_TRUE(camp->AreHiddenObjectsDone());
              EXPECT_EQ(camp->GetCurrentSubGame(), &camp->Camp());
              EXPECT_TRUE(camp->GetMenu()->GetHintButton()->GetHitTestWhenHidden()) << "back once the lesson ended";
              EXPECT_FALSE(camp->IsChestOpened());
              QuietSounds();
          }},
         {"@chest-opened",
          [&] {
              EXPECT_TRUE(Camp()->IsChestOpened());
              EXPECT_EQ(Plays("SND_COMMON_CHEST_OPEN_01"), 1);
          }},
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              ASSERT_NE(camp, nullptr);
              EXPECT_TRUE(camp->IsTutorialDone());
              EXPECT_TRUE(camp->AreHiddenObjectsDone());
              EXPECT_TRUE(camp->IsChestOpened()) << "the continue resumed with the chest open";
              EXPECT_FALSE(camp->IsCasketOpened());
          }},
         {"@casket-opened",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              EXPECT_TRUE(camp->IsCasketOpened());
              pipes = camp->GetRotateGame();
              // The opened casket answers no more.
              if (HitPointOf(*camp->GetObject(TLocationA::ObjCasket)->GetButton())) {
                  EXPECT_TRUE(ClickButton(camp->GetObject(TLocationA::ObjCasket)->GetButton()));
                  RunFor(1.0f);
              }
              EXPECT_EQ(App().GetTopScreen(), camp) << "no second rotate game";
              EXPECT_EQ(camp->GetRotateGame(), pipes);
              QuietSounds();
          }},
         {"@shed-opened",
          [&] {
              EXPECT_EQ(Plays("SND_COMMON_SHED_OPEN"), 1);
              EXPECT_EQ(Plays("SND_COMMON_TORCH_GET"), 1);
              EXPECT_FALSE(Camp()->IsTorchLit()) << "the critical moment first";
          }},
         {"@torch-lit",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              EXPECT_TRUE(camp->IsTorchLit());
              const auto torch = camp->GetMenu()->GetScene()->GetContentAs<TImageExRenderable>("_root.Torch");
              ASSERT_NE(torch, nullptr);
              EXPECT_TRUE(torch->IsVisible());
              arrow = camp->GetChangeLocationPtr();
              ASSERT_NE(arrow, nullptr);
              ASSERT_NE(arrow->GetClip(), nullptr);
              EXPECT_FALSE(arrow->GetClip()->IsVisible()) << "no way on through the thicket";
              QuietSounds();
          }},
         {"@path-cleared",
          [&] {
              const std::shared_ptr<TLocationA> camp = Camp();
              EXPECT_TRUE(camp->IsPathCleared());
              EXPECT_EQ(camp->GetChangeLocationPtr(), arrow);
              EXPECT_TRUE(arrow->GetClip()->IsVisible()) << "the arrow over the cleared path";
              EXPECT_EQ(Plays("SND_COMMON_MACRO_PTR"), 1);
          }},
         {"@leaving",
          [&] {
              left = Camp();
              QuietSounds();
          }},
         {"@entrance", [&] {
              EXPECT_EQ(Plays("SND_COMMON_NEXT_LOCATION"), 1);
              RunFor(0.5f);
              EXPECT_TRUE(left.expired()) << "the camp was let go";
              for (const std::shared_ptr<Widget>& screen : App().GetScreens())
                  EXPECT_EQ(std::dynamic_pointer_cast<TLocationA>(screen), nullptr) << "the camp was replaced";
          }}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Oak");
    EXPECT_TRUE(ProfileIsGameCompleted(TRotateGame::kClassName)) << "the rotate game's lesson was answered";
    ASSERT_NE(std::dynamic_pointer_cast<TLocationB>(App().GetTopScreen()), nullptr);
    QuietSounds();
    RunFor(20.0f);
    // The camp's birds ended too; the entrance's bat flies with the same sound, so that one is not counted.
    for (const char* loop : {"SND_COMMON_TREES_", "SND_COMMON_ANIMAL_"})
        for (const std::string& sound : SoundLog())
            EXPECT_EQ(sound.find(loop), std::string::npos) << sound;
    EXPECT_EQ(LookupMisses(), std::vector<std::string>());
}

TEST_F(CampWalkthroughTest, ANewProfilesFirstTutorialStepComesUntouchedSoonAfterArriving)
{
    ASSERT_NE(WaitForMainMenu(), nullptr);
    ASSERT_NE(WaitForBuiltMenu(), nullptr);
    ASSERT_TRUE(PlayWalkthroughTo("A", "@arrived"));
    const std::shared_ptr<TLocationA> camp = Camp();
    ASSERT_NE(camp, nullptr);

    // Nothing clicked: the entry text goes by itself and the first step follows.
    const std::string hint1 = Text(*camp, "TutorialHint1");
    float waited = 0.0f;
    for (; waited < 20.0f && !(camp->IsPanelShown() && camp->GetPanelHint()->GetText() == hint1); waited += 0.1f)
        RunFor(0.1f);
    ASSERT_LT(waited, 20.0f) << "no first step within 20 s of arriving";
    EXPECT_TRUE(camp->GetPanelHint()->IsShowing());
    EXPECT_EQ(App().GetTopScreen(), camp) << "nothing over it";
    ExpectZoomOn(*camp, TLocationA::ObjChest);
}

} // namespace
} // namespace Mivo
