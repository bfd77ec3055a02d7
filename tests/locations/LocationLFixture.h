// LocationLFixture: location L started from the factory on a profile that has learnt the pipes and the trap (or on a
// new player's profile).
#pragma once

#include "ChapterLocationFixture.h"
#include "LocationLPlayer.h"

#include "minigames/TrapPlayer.h"
#include "support/SlidersFixture.h"

#include "game/locations/LocationL.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"

namespace Mivo {

// On the base the whole game's run plays on.
class LocationLFixture : public LocationLPlayer<ChapterLocationPlayer<TrapPlayer<SlidersFixture>>> {
protected:
    // A new player meets the pipes' introduction and L's arrival cutscene.
    virtual bool NewPlayer() const { return false; }

    void SetUp() override
    {
        TrapPlayer<SlidersFixture>::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
        if (NewPlayer())
            return;
        // A profile that reached L has learnt the pipes and the trap.
        ProfileAddCompletedGame(TRotateGame::kClassName);
        ProfileAddCompletedGame(TrapMiniGame::kClassName);
    }

    // L without its arrival cutscene.
    std::shared_ptr<TLocationL> StartL()
    {
        Profile()->SetBool(TLocationL::kIntroFlag, true);
        return Start<TLocationL>("TLocationL");
    }
};

} // namespace Mivo
