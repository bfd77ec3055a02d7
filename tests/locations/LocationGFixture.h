// LocationGFixture: the game booted on a profile that has seen the riddle's lesson, with G started through the
// location factory and played by LocationGPlayer.
#pragma once

#include "ChapterLocationFixture.h"
#include "LocationGPlayer.h"

#include "game/frontend/AmbientEffects.h"
#include "game/locations/LocationG.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/ProfileAccess.h"

namespace Mivo {

class LocationGFixture : public LocationGPlayer<ChapterLocationFixture> {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The lesson seen: the walk spells the riddles themselves.
        ProfileAddCompletedGame(TRiddleGame::kTutorialName);
    }

    void TearDown() override
    {
        SetAmbientRandom({});
        ChapterLocationFixture::TearDown();
    }

    // G from the factory, built, with the HUD's change back from the search layout (2 s from the build) over.
    std::shared_ptr<TLocationG> StartG()
    {
        std::shared_ptr<TLocationG> g = Start<TLocationG>(TLocationG::kClassName);
        RunFor(1.0f);
        return g;
    }
};

} // namespace Mivo
