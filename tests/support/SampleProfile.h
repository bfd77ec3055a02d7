// SaveSampleProfile: the profile "Oak" made by the manager, with its trophies built, one finished game and a
// notebook page, saved as Profile_01. Call it under ASSERT_NO_FATAL_FAILURE.
#pragma once

#include "game/frontend/TrophyTable.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace Mivo {

inline void SaveSampleProfile(ProfileManager& manager) {
    ASSERT_TRUE(manager.CreateProfile(L"Oak"));
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(manager.LoadProfileByName(profile, L"Oak"));
    BuildProfileTrophies(profile);
    profile->AddCompletedGame("Trophy");
    profile->SetInt("NOTEBOOK_PAGE", 3);
    ASSERT_TRUE(manager.SaveProfile(profile));
}

} // namespace Mivo
