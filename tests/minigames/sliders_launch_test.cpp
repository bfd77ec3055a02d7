// The stand-in locations left carry no sliders object: every sliders instance opens from its real location.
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

TEST_F(StandInLaunchTest, NoStandInLeftOpensTheSliders)
{
    for (const char* name : {"TMemoBoard"}) {
        auto other = ShowStandIn(name);
        RunFor(0.2f);
        EXPECT_EQ(other->GetObjectButton("_root.Sliders"), nullptr) << name;
        App().PopScreen();
        RunFor(0.2f);
    }
}

} // namespace
} // namespace Mivo
