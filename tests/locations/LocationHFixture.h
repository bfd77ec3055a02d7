// LocationHFixture: the game booted on a profile that has seen the minigames' lessons, with H started through the
// location factory and played by LocationHPlayer.
#pragma once

#include "ChapterLocationPlayer.h"
#include "LocationHPlayer.h"
#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "game/locations/LocationH.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "game/profile/ProfileAccess.h"

namespace Mivo {

class LocationHFixture : public LocationHPlayer<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>> {
protected:
    // The walkthrough meets the lessons as a new player does; the other tests have seen them.
    virtual bool LessonsSeen() const { return true; }

    void SetUp() override
    {
        TrapPlayer<SlidersFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        mSlidersProfile = UseProfile(1);
        ASSERT_NE(mSlidersProfile, nullptr);
        if (LessonsSeen())
            for (const char* game : {TrapMiniGame::kClassName, SlidersMinigame::kClassName, TRotateGame::kClassName,
                                     HiddenMatchingElements::kClassName, TH1OrderGame::kClassName})
                ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationH> Start() { return ChapterLocationPlayer::Start<TLocationH>("TLocationH"); }
};

} // namespace Mivo
