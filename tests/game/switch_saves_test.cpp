// A place coming up and left again, played by clicks: the files its build and its leave save reach the disk at
// most once a frame each, though the profile is saved more than once in the same frame on the way.
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/core/MenuWidget.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/frontend/MenuScreen.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "support/FolderReplaces.h"
#include "support/GameFixture.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class SwitchSavesTest : public GameFixture {
protected:
    void BeforeBoot() override { WriteLastPlayer(1); }
};

TEST_F(SwitchSavesTest, APlaceComingAndLeftWritesEachFileAtMostOnceAFrame)
{
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->IsCreateFrameOpen());
    const std::string id = GetCurrentProfile()->GetId();
    GetCurrentProfile()->SetCurrentLocation("TLocationB");
    RunFor(1.0f);

    FolderReplaces replaces(WStringToUTF8(GetProfileFolder()));
    ASSERT_TRUE(replaces.IsWatching());
    int frames = 0;
    std::map<std::string, int> written;
    std::string twice;
    SetAfterFrame([&] {
        ++frames;
        std::map<std::string, int> thisFrame;
        for (const std::string& name : replaces.Take()) {
            ++written[name];
            if (++thisFrame[name] == 2)
                twice += " " + name + " in frame " + std::to_string(frames);
        }
    });

    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    std::shared_ptr<TakeUseGamesBase> place;
    ASSERT_TRUE(WaitUntil([&] {
        place = std::dynamic_pointer_cast<TakeUseGamesBase>(App().GetTopScreen());
        return place != nullptr && place->GetCurrentSubGame() != nullptr && !place->IsLoadRequested() &&
               App().IsLoadingSettled();
    }));
    RunFor(1.0f);
    const std::shared_ptr<TMenuWidget> hud = place->GetMenu();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(ClickButton(hud->GetMenuButton()));
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    ASSERT_EQ(WaitForTop<TMenuScreen>(), menu);
    RunFor(1.0f);
    SetAfterFrame(nullptr);

    EXPECT_EQ(twice, "") << "a file written more than once in a frame";
    EXPECT_GT(written[id + ".xml"], 0) << "the profile was saved";
    EXPECT_GT(written[id + ".locsave"], 0) << "the place was saved";
}

} // namespace
} // namespace Mivo
