// TTestMinigame: a minigame of a few stages, each won by a call, built with the frame's common steps on the test
// pack's "properties/SceneTestMinigame.xml"; its tutorial is one modal message. For the tests of the frame.
#pragma once

#include "game/minigames/MinigameBase.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Scene.h"
#include "tools/qm-data/TestMinigame.h"

#include <string>

namespace Mivo {

class TTestMinigame : public TMinigameBase {
public:
    static constexpr const char* kClassName = "TTestMinigame";
    static constexpr const char* kProgressKey = "TestMinigame_STAGES_WON";
    static constexpr const char* kTutorialText = "TEST_MG_TUTORIAL";

    explicit TTestMinigame(MivoAppBase* app) : TMinigameBase(app, kProgressKey, 0) {}

    std::string GetClassName() const override { return kClassName; }

    void UpdateF(float dt) override
    {
        ++mUpdates;
        TMinigameBase::UpdateF(dt);
    }

    void InitScene() override
    {
        mUpdatesAtInit = mUpdates;
        BeginInit();
        LoadLocalizedFile(DataGen::kTestMinigameTexts);
        LoadOwnScene(DataGen::kTestMinigameScene);
        BindSceneWidgets();
        GetOwnScene()->GetIntVar("Stages", mStages, 1);
        StatsReportStageStarted();
        EnterMinigameMode(true);
        if (!IsTutorialDone())
            ShowModalMessage(kTutorialText, [this] { CompleteTutorial(); });
        PlayStartSound();
        LoadQuestionScene(DataGen::kTestMinigameQuestion);
    }

    bool HasOpenHint() override
    {
        ++mHints;
        return true;
    }

    // The current stage won; the last one wins the game.
    void WinStage()
    {
        ++mProgress;
        if (mProgress < mStages) {
            StatsReportStageEnd(true);
            StatsReportStageStarted();
            return;
        }
        SetMinigameCompleted(true);
        EndGame(true);
    }

    int mUpdates = 0;
    // The updates begun when the build ran; -1 before it.
    int mUpdatesAtInit = -1;
    int mHints = 0;
    int mStages = 1;
};

} // namespace Mivo
