// LocationLPlayer: the pipes of L's chest solved by clicks, their introduction first for a new player. L's
// walkthrough is its script, walkthroughs/L.script.
#pragma once

#include "ChapterLocationFixture.h"

#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"

#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationL.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/ProfileAccess.h"

#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationLPlayer : public virtual Base {
protected:
    // The rotate game on top solved stage by stage through clicks (its introduction first for a new player);
    // stages: how many, 0 for all.
    void LSolveRotate(TRotateGame& rotate, int stages)
    {
        this->RunFor(2.5f);
        const sLessonInput input = {
            [this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
            [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
            [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
            [this](float s) { this->RunFor(s); }};
        ASSERT_TRUE(Lessons::Rotate(rotate, input)) << "the pipes' introduction ended";
        for (int stage = 0; (stages == 0 || stage < stages) && !rotate.IsAllDone(); ++stage) {
            ASSERT_TRUE(SolveRotateStage(
                rotate, [this](int id) { return this->ClickWidget(id); }, [this](float s) { this->RunFor(s); }))
                << "stage " << stage;
            if (!rotate.IsAllDone())
                this->RunFor(3.2f);
        }
        this->RunFor(3.5f);
    }
};

} // namespace Mivo
