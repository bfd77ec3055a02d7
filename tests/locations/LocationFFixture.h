// LocationFFixture: location F started from the factory on a profile that has learnt the minigames F opens, and
// played by LocationFPlayer.
#pragma once

#include "ChapterLocationFixture.h"
#include "LocationFPlayer.h"

#include "game/locations/LocationF.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/ProfileAccess.h"

namespace Mivo {

class LocationFFixture : public LocationFPlayer<ChapterLocationFixture> {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A player who reached F has met these games before.
        for (const char* game : {TRiddleGame::kTutorialName, TwoMatchingMinigame::kClassName, TLabirynth::kClassName})
            ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationF> StartF() { return Start<TLocationF>(TLocationF::kClassName); }
};

} // namespace Mivo
