// LocationAPlayer: the camp played as a player plays it, over any chapter-location player: a new game started
// from the name frame (the name typed, Play clicked, the intro skipped), then the tutorial, the dig search, the
// chest, a leave and continue, the casket's pipes, the shed and the path to the temple entrance.
#pragma once

#include "ChapterLocationFixture.h"
#include "FinishLog.h"
#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"

#include "app/IZoomManager.h"
#include "app/System.h"
#include "app/TextUtils.h"
#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/MenuScreen.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/minigames/RotateGame.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {

template <class Base>
class LocationAPlayer : public virtual Base {
protected:
    static constexpr int kCampEnter = 13;

    // From the boot with no profile: the name frame comes up by itself, the name is typed and confirmed with
    // Enter, Play is clicked and the intro cutscene skipped by its button; the camp on top and built.
    std::shared_ptr<TLocationA> StartNewGame(const std::string& name)
    {
        const std::shared_ptr<TMenuScreen> menu = this->WaitForBuiltMenu();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        for (int i = 0; i < 50 && !menu->IsCreateFrameOpen(); ++i)
            this->RunFor(0.1f);
        EXPECT_TRUE(menu->IsCreateFrameOpen()) << "a first start asks for a name";
        if (!menu->IsCreateFrameOpen())
            return nullptr;
        this->TypeText(name);
        this->PressKey(kCampEnter);
        this->Step();
        const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
        EXPECT_NE(profile, nullptr);
        if (!profile)
            return nullptr;
        EXPECT_EQ(WStringToUTF8(profile->GetName()), name);
        EXPECT_FALSE(menu->IsCreateFrameOpen());
        // The menu's entries slide in and settle before they take clicks.
        this->RunFor(1.0f);
        EXPECT_TRUE(this->ClickButton(menu->GetPlayButton()));
        const std::shared_ptr<Cutscene> intro = this->template WaitForTop<Cutscene>(20.0f);
        EXPECT_NE(intro, nullptr) << "a new game opens with the intro";
        if (intro) {
            this->RunFor(1.0f);
            if (intro->GetSkipButton() && this->App().GetTopScreen() == intro) {
                EXPECT_TRUE(this->ClickButton(intro->GetSkipButton()));
            }
        }
        std::shared_ptr<TLocationA> camp = this->template WaitForTop<TLocationA>(60.0f);
        EXPECT_NE(camp, nullptr);
        if (!camp)
            return nullptr;
        EXPECT_TRUE(this->WaitBuilt(*camp));
        EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), TLocationA::kClassName);
        return camp;
    }

    // From the camp on top and built, as a new game or a continue brings it, to the temple entrance on top: the
    // tutorial (when not done yet), the search, the chest, then a leave and continue with the machete won, the
    // casket's rotate game (its tutorial when new), the shed's torch and the path cut free.
    void PlayLocationA(std::shared_ptr<TLocationA>& a)
    {
        ASSERT_NE(a, nullptr);
        if (!a->IsTutorialDone()) {
            // A fresh camp shows its entry text; a continued one brings the lesson's first step by itself.
            if (a->GetPanelHint()->IsShowing() && a->GetPanelHint()->GetText() == "A_START") {
                ASSERT_NO_FATAL_FAILURE(PlayCampTutorial(*a));
            } else {
                ASSERT_NO_FATAL_FAILURE(PlayContinuedCampTutorial(*a));
            }
        }
        ASSERT_TRUE(a->IsTutorialDone());
        EXPECT_TRUE(ProfileIsGameCompleted(TLocationA::kClassName));
        EXPECT_TRUE(a->GetObject(TLocationA::ObjPath)->IsActive());

        // ---- the dig search gives the chest key
        if (!a->AreHiddenObjectsDone()) {
            // The lesson's last click on the dig site already opened it.
            if (a->GetCurrentSubGame() != &a->HO().GetSubGame()) {
                ASSERT_TRUE(this->ClickButton(a->GetObject(TLocationA::ObjExcavations)->GetButton()));
            }
            this->RunFor(2.0f);
            ASSERT_EQ(a->GetCurrentSubGame(), &a->HO().GetSubGame());
            for (const HOSubgame::sItemDesc& element : a->HO().GetItems()) {
                const std::shared_ptr<Item> item = this->FindItem(*a, element.mObjectVar);
                ASSERT_NE(item, nullptr) << element.mObjectVar;
                ASSERT_TRUE(this->ClickObjectButton(*item)) << element.mObjectVar;
                this->RunFor(1.0f);
            }
            this->RunFor(3.0f);
            ASSERT_TRUE(a->AreHiddenObjectsDone());
            ASSERT_EQ(a->GetCurrentSubGame(), &a->Camp());
            this->RunFor(2.0f);
            // The search's trophy; the profile's first teaches the trophies button.
            this->AnswerTrophies(*a);
        }
        ASSERT_TRUE(this->InInventory(*a, "ChestKey") || a->IsChestOpened());
        EXPECT_TRUE(a->GetMenu()->GetHintButton()->GetHitTestWhenHidden()) << "back once the tutorial ended";

        // ---- the chest gives the machete
        ASSERT_FALSE(a->IsChestOpened());
        ASSERT_FALSE(this->InInventory(*a, "Machete"));
        CampQuietSounds();
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*a, "ChestKey", "_root.chests.Chest"));
        this->RunFor(0.2f);
        ASSERT_TRUE(a->IsChestOpened());
        EXPECT_EQ(CampPlays("SND_COMMON_CHEST_OPEN_01"), 1);
        // Placed at (300, 300), it flies into the inventory at once.
        this->RunFor(1.5f);
        ASSERT_TRUE(this->InInventory(*a, "Machete"));

        // ---- left and continued: the chest stays open, the machete held
        a = this->QuitAndContinue(a);
        ASSERT_NE(a, nullptr) << "Play continued the camp";
        EXPECT_TRUE(a->IsTutorialDone());
        EXPECT_TRUE(a->AreHiddenObjectsDone());
        EXPECT_TRUE(a->IsChestOpened()) << "the continue resumed with the chest open";
        EXPECT_TRUE(this->InInventory(*a, "Machete")) << "the machete kept";
        EXPECT_FALSE(a->IsCasketOpened());
        EXPECT_EQ(this->App().GetTopScreen(), a) << "no intro again";

        // ---- the casket opens through the pipes
        ASSERT_TRUE(this->ClickButton(a->GetObject(TLocationA::ObjCasket)->GetButton()));
        const std::shared_ptr<TRotateGame> rotate = this->template WaitForTop<TRotateGame>();
        ASSERT_NE(rotate, nullptr);
        this->WaitForLoading();
        for (int i = 0; i < 50 && rotate->GetMenu() && rotate->GetMenu()->IsModeTransition(); ++i)
            this->RunFor(0.1f);
        this->RunFor(2.5f);
        // Its tutorial on a new profile: each message clicked away, the first piece clicked when the view zooms
        // on it.
        ASSERT_TRUE(Lessons::Rotate(*rotate, CampLessonInput()));
        this->RunFor(1.0f);
        ASSERT_TRUE(SolveRotateStage(*rotate, [this](int id) { return this->ClickWidget(id); },
                                     [this](float s) { this->RunFor(s); }));
        ASSERT_EQ(this->template WaitForTop<TLocationA>(20.0f), a);
        this->RunFor(1.0f);
        ASSERT_TRUE(a->IsCasketOpened());
        this->RunFor(1.5f);
        ASSERT_TRUE(this->InInventory(*a, "ShedKey"));
        // The pipes' trophy, whose popup lies over the camp until answered.
        this->AnswerTrophies(*a);
        // The opened casket answers no more.
        ASSERT_TRUE(this->ClickButton(a->GetObject(TLocationA::ObjCasket)->GetButton()));
        this->RunFor(1.0f);
        EXPECT_EQ(this->App().GetTopScreen(), a) << "no second rotate game";
        EXPECT_EQ(a->GetRotateGame(), rotate);

        // ---- the shed: the critical moment, then the torch
        CampQuietSounds();
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*a, "ShedKey", "_root.tent.shed"));
        this->RunFor(0.2f);
        EXPECT_EQ(CampPlays("SND_COMMON_SHED_OPEN"), 1);
        EXPECT_EQ(CampPlays("SND_COMMON_TORCH_GET"), 1);
        EXPECT_FALSE(a->IsTorchLit()) << "the critical moment first";
        for (int i = 0; i < 100 && !a->IsTorchLit(); ++i) {
            this->Click(512.0f, 384.0f);
            this->RunFor(0.5f);
        }
        ASSERT_TRUE(a->IsTorchLit());
        const std::shared_ptr<TImageExRenderable> torch =
            a->GetMenu()->GetScene()->template GetContentAs<TImageExRenderable>("_root.Torch");
        ASSERT_NE(torch, nullptr);
        EXPECT_TRUE(torch->IsVisible());

        // ---- the machete clears the path and shows the arrow; a double click on the path leads on
        const std::shared_ptr<ChangeLocationPtr> arrow = a->GetChangeLocationPtr();
        ASSERT_NE(arrow, nullptr);
        ASSERT_NE(arrow->GetClip(), nullptr);
        EXPECT_FALSE(arrow->GetClip()->IsVisible()) << "no way on through the thicket";
        CampQuietSounds();
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*a, "Machete", "_root.tent.path"));
        this->RunFor(0.2f);
        ASSERT_TRUE(a->IsPathCleared());
        EXPECT_EQ(a->GetChangeLocationPtr(), arrow);
        EXPECT_TRUE(arrow->GetClip()->IsVisible()) << "the arrow over the cleared path";
        EXPECT_EQ(CampPlays("SND_COMMON_MACRO_PTR"), 1);
        this->RunFor(1.0f);
        // The machete goes back to the strip with a right click.
        if (a->GetCarried()) {
            this->Click(512.0f, 300.0f, 1);
            this->RunFor(1.0f);
        }
        ASSERT_FALSE(a->GetCarried());
        CampQuietSounds();
        const FinishLog finished(this->EventLog());
        const std::shared_ptr<ButtonEx> path = a->GetObject(TLocationA::ObjPath)->GetButton();
        ASSERT_TRUE(this->ClickButton(path));
        ASSERT_TRUE(this->ClickButton(path));
        this->RunFor(1.0f);
        EXPECT_TRUE(a->IsLeaving());
        const std::shared_ptr<TLocationB> next = this->template WaitForTop<TLocationB>(10.0f);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(CampPlays("SND_COMMON_NEXT_LOCATION"), 1);
        const std::weak_ptr<TLocationA> old = a;
        a.reset();
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "the camp was let go";
        const std::vector<std::shared_ptr<Widget>>& screens = this->App().GetScreens();
        EXPECT_EQ(std::count_if(screens.begin(), screens.end(),
                                [](const std::shared_ptr<Widget>& s) {
                                    return std::dynamic_pointer_cast<TLocationA>(s) != nullptr;
                                }),
                  0)
            << "the camp was replaced";
        EXPECT_EQ(finished.Lines(), std::vector<std::string>({"TLocationA completed"}))
            << "once, for the double click too";
    }

    // The camp's tutorial: the entry text clicked away starts step 1 half a second later; the chest, then the
    // dig site, each clicked where the zoom points.
    void PlayCampTutorial(TLocationA& camp)
    {
        ASSERT_FALSE(camp.IsTutorialStarted());
        ASSERT_TRUE(camp.GetPanelHint()->IsShowing());
        EXPECT_EQ(camp.GetPanelHint()->GetText(), "A_START");
        this->Click(512.0f, 300.0f);
        ASSERT_TRUE(camp.IsTutorialStarted());
        this->RunFor(0.4f);
        EXPECT_FALSE(camp.IsPanelShown());
        this->RunFor(0.2f);
        ASSERT_TRUE(camp.IsPanelShown()) << "TutorialHint1 up";
        EXPECT_EQ(camp.GetPanelHint()->GetText(), CampText(camp, "TutorialHint1"));
        ExpectCampZoomOn(camp, TLocationA::ObjChest);
        ASSERT_TRUE(this->ClickButton(camp.GetObject(TLocationA::ObjChest)->GetButton()));
        this->RunFor(1.9f);
        EXPECT_FALSE(camp.GetObject(TLocationA::ObjExcavations)->IsActive());
        EXPECT_FALSE(camp.GetMenu()->GetHintButton()->GetHitTestWhenHidden()) << "inert between the steps too";
        this->RunFor(0.2f);
        ASSERT_TRUE(camp.GetObject(TLocationA::ObjExcavations)->IsActive()) << "step 3 came 2.0 s later";
        EXPECT_TRUE(camp.IsPanelShown());
        EXPECT_EQ(camp.GetPanelHint()->GetText(), CampText(camp, "TutorialHint2"));
        ExpectCampZoomOn(camp, TLocationA::ObjExcavations);
        ASSERT_TRUE(this->ClickButton(camp.GetObject(TLocationA::ObjExcavations)->GetButton()));
        this->RunFor(0.2f);
        ASSERT_TRUE(camp.IsTutorialDone());
    }

    // The lesson of a camp continued before it was done: its first step comes by itself, the chest and then the
    // excavations are clicked as each step shows them, and each step shows once.
    void PlayContinuedCampTutorial(TLocationA& camp)
    {
        const std::string hint1 = CampText(camp, "TutorialHint1");
        const auto showing = [&camp](const std::string& text) {
            return camp.IsPanelShown() && camp.GetPanelHint()->GetText() == text;
        };
        int firstSteps = 0;
        bool wasShown = false;
        const auto note = [&] {
            const bool now = showing(hint1);
            if (now && !wasShown)
                ++firstSteps;
            wasShown = now;
        };
        for (int i = 0; i < 1000 && !showing(hint1); ++i)
            this->Step();
        note();
        ASSERT_TRUE(showing(hint1)) << "the lesson's first step came";
        ASSERT_TRUE(this->ClickButton(camp.GetObject(TLocationA::ObjChest)->GetButton()));
        for (int i = 0; i < 250; ++i) {
            this->Step();
            note();
        }
        ASSERT_TRUE(camp.GetObject(TLocationA::ObjExcavations)->IsActive()) << "the third step";
        EXPECT_TRUE(showing(CampText(camp, "TutorialHint2")));
        ASSERT_TRUE(this->ClickButton(camp.GetObject(TLocationA::ObjExcavations)->GetButton()));
        for (int i = 0; i < 300; ++i) {
            this->Step();
            note();
        }
        ASSERT_TRUE(camp.IsTutorialDone());
        EXPECT_EQ(firstSteps, 1) << "the lesson's first step ran once";
    }

    // The fixture's real clicks and clock, for the minigames' lessons.
    sLessonInput CampLessonInput()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
                [this](float s) { this->RunFor(s); }};
    }

    // The dummy audio device plays in real time while the steps run faster: the tones still sounding are let
    // end, so that a free channel takes the sound to be counted.
    void CampQuietSounds()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        this->RunFor(0.1f);
        this->ClearSoundLog();
    }

    int CampPlays(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    static std::string CampText(TLocationA& camp, const std::string& name)
    {
        return camp.Camp().mScene->GetString(name, std::string());
    }

    // The tutorial's zoom: its arrow points at the object, whose button alone takes the click that goes on.
    static void ExpectCampZoomOn(TLocationA& camp, TLocationA::eObject which)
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

} // namespace Mivo
