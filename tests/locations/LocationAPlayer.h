// LocationAPlayer: the lesson of a continued camp played as a player plays it, over any chapter-location player.
// The camp's walkthrough is its script, walkthroughs/A.script.
#pragma once

#include "ChapterLocationFixture.h"
#include "FinishLog.h"
#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"

#include "base/IZoomManager.h"
#include "base/System.h"
#include "base/TextUtils.h"
#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/HintArrow.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/minigames/RotateGame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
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

    static std::string CampText(TLocationA& camp, const std::string& name)
    {
        return camp.Camp().mScene->GetString(name, std::string());
    }
};

} // namespace Mivo
