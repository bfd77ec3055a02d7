// ChapterLocationFixture: the game booted to its main menu with profile 1 current and every lookup strict, played
// by the chapter location player.
#pragma once

#include "ChapterLocationPlayer.h"
#include "support/GameFixture.h"

namespace Mivo {

class ChapterLocationFixture : public ChapterLocationPlayer<GameFixture> {
protected:
    // Every name the locations, their minigames and cutscenes look up is in the generated data.
    bool StrictLookups() const override { return true; }
    // Player 1 comes back: the menu makes the profile current, and Play continues where it stands.
    void BeforeBoot() override { WriteLastPlayer(1); }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
    }
};

} // namespace Mivo
