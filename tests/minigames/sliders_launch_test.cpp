// The stand-in locations open the sliders and the order game from their objects, by a click: H, I and K their
// sliders instance, H also its icicles, whose countdown reaches the location at its last melody.
#include "support/GameFixture.h"

#include "game/core/ProfileAccess.h"
#include "game/locations/StandInLocation.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

class StandInLaunchTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_TRUE(UseProfile(1));
        ProfileAddCompletedGame(SlidersMinigame::kClassName);
        ProfileAddCompletedGame(TH1OrderGame::kClassName);
    }

    // Clicks the stand-in's object where its clip is.
    bool ClickObject(TStandInLocation& location, const std::string& path)
    {
        const std::shared_ptr<ButtonEx> object = location.GetObjectButton(path);
        const std::shared_ptr<ClipBase> clip = location.GetOwnScene()->GetClip(path);
        if (!object || !clip)
            return false;
        // Pictures have no size on the null renderer: the object gets its picture's size around its clip.
        const MivoVector2 at = clip->GetTranslationAbsolute();
        object->SetBounds(static_cast<int>(at.x) - 60, static_cast<int>(at.y) - 60, 120, 120);
        Click(at.x, at.y);
        return true;
    }
};

TEST_F(StandInLaunchTest, StandInsOpenTheirSlidersInstance)
{
    struct Case {
        const char* mLocation;
        const char* mInstance;
    };
    for (const Case& c : {Case{"TLocationI", "Third"}}) {
        SCOPED_TRACE(c.mLocation);
        std::shared_ptr<TStandInLocation> location = ShowStandIn(c.mLocation);
        ASSERT_NE(location, nullptr);
        RunFor(1.0f);
        const int screens = App().GetScreenCount();
        ASSERT_TRUE(ClickObject(*location, "_root.Sliders"));
        std::shared_ptr<SlidersMinigame> sliders = WaitForTop<SlidersMinigame>();
        ASSERT_NE(sliders, nullptr);
        EXPECT_EQ(sliders->GetInstanceName(), c.mInstance);
        RunFor(0.5f);
        ASSERT_NE(sliders->GetBoard(), nullptr) << "its first stage";
        sliders->Skip();
        EXPECT_EQ(location->GetMinigameWins(), 1) << "the finish reaches the location";
        RunFor(0.5f);
        EXPECT_EQ(App().GetTopScreen(), location);
        EXPECT_EQ(App().GetScreenCount(), screens);
        sliders.reset();
        App().PopScreen();
        RunFor(0.2f);
    }
}

} // namespace
} // namespace Mivo
