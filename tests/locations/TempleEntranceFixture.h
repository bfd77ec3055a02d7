// TempleEntranceFixture: the game booted to its main menu with profile 1 current (unless a test clears them, the
// sliders' tutorial seen and the help balloon shown), the temple entrance started from the factory and played
// through LocationBPlayer's steps as a player does.
#pragma once

#include "ChapterLocationFixture.h"
#include "FinishLog.h"
#include "LocationBPlayer.h"
#include "support/SlidersFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationB.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Mivo {

class TempleEntranceFixture : public LocationBPlayer<ChapterLocationPlayer<SlidersFixture>> {
protected:
    void SetUp() override
    {
        ChapterLocationPlayer::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(WaitForMainMenu(), nullptr);
        mSlidersProfile = UseProfile(1);
        ASSERT_NE(mSlidersProfile, nullptr);
        if (SlidersTutorialSeen())
            ProfileAddCompletedGame(SlidersMinigame::kClassName);
        if (HelpBalloonSeen())
            mSlidersProfile->SetBool(TLocationB::kHelpHintShown, true);
    }

    // A test of the help balloon answers false: the profile has not seen it.
    virtual bool HelpBalloonSeen() const { return true; }
    // A walk as a new player's answers false: the sliders teach their rules first.
    virtual bool SlidersTutorialSeen() const { return true; }

    // The entrance from the factory, shown over the menu and built.
    std::shared_ptr<TLocationB> Start() { return ChapterLocationPlayer::Start<TLocationB>("TLocationB"); }
};

} // namespace Mivo
