// A place coming up, played by clicks: the files saved on the way reach the disk at most once a frame each, though
// the profile is saved more than once in the same frame.
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "game/frontend/Cutscene.h"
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

TEST_F(SwitchSavesTest, ANewPlayersFirstPlayWritesEachFileAtMostOnceAFrame)
{
    const std::shared_ptr<TMenuScreen> menu = SettledMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->IsCreateFrameOpen());
    const std::string id = GetCurrentProfile()->GetId();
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

    // A new player's first Play: the menu saves the profile, and the camp, built under its intro, records itself
    // as the player's place in the same frame.
    ASSERT_TRUE(ClickButton(menu->GetPlayButton()));
    ASSERT_NE(WaitForTop<Cutscene>(30.0f), nullptr);
    RunFor(1.0f);
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationA");
    SetAfterFrame(nullptr);

    EXPECT_EQ(twice, "") << "a file written more than once in a frame";
    EXPECT_GT(written[id + ".xml"], 0) << "the profile was saved";
}

} // namespace
} // namespace Mivo
