// The bat that crosses a location and the fish that jumps in it, on a scene of the running game with the random
// draws fixed by the test.
#include "support/HudScene.h"

#include "game/frontend/AmbientEffects.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/SceneVar.h"

#include <cmath>

namespace Mivo {
namespace {

class AmbientEffectsTest : public HudFixture {
protected:
    // The draws set by a test are not part of the scene, so they are reset here; otherwise the
    // fixed values would carry over into the next test.
    void TearDown() override
    {
        SetAmbientRandom({});
        HudFixture::TearDown();
    }

    Scene& Own() { return *mScene->GetOwnScene(); }

    void SetVar(const std::string& name, const std::string& value)
    {
        Own().AddVar(name, std::make_shared<sVar>(value));
    }

    // "_root.Fish" with its body (one child), the two water points and the picture.
    void BuildFish()
    {
        // The clips without content serve only as nodes with a position. No translation is set on
        // the two water points, which is why the landing expected later is simply the jump
        // distance with its sign.
        const std::shared_ptr<ClipBase> root = Own().GetRoot();
        const std::shared_ptr<Clip> fish = root->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "Fish");
        const std::shared_ptr<Clip> body = fish->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "imClip");
        body->AddChildWithContentPtr(std::make_shared<TImageExRenderable>("IMAGE_GUI_NOTE_OPEN"), "im");
        fish->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "jumpOut");
        fish->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "jumpIn");
    }
};

TEST_F(AmbientEffectsTest, NoFishJumpsWithoutACountOrItsClips)
{
    ShowHud();
    EXPECT_FLOAT_EQ(LaunchJumpingFish(mScene.get()), 10.0f) << "no count";
    SetVar("FishJumpCount", "0");
    // From here the clips exist, so only the count, first zero and then negative, can hold the
    // jump back.
    BuildFish();
    EXPECT_FLOAT_EQ(LaunchJumpingFish(mScene.get()), 10.0f);
    SetVar("FishJumpCount", "-2");
    EXPECT_FLOAT_EQ(LaunchJumpingFish(mScene.get()), 10.0f);
    // Cleared so that the sound check at the end speaks for the last launch alone.
    ClearSoundLog();
    SetVar("FishJumpCount", "1");
    // An assertion, because with the clip still there the count of 1 would allow a real jump and
    // the following checks would mislead.
    ASSERT_TRUE(Own().GetClip("_root.Fish")->RemoveChild("jumpIn"));
    EXPECT_FLOAT_EQ(LaunchJumpingFish(mScene.get()), 10.0f) << "a missing water point";
    EXPECT_EQ(Played("SND_COMMON_FISH_JUMP"), 0);
}

TEST_F(AmbientEffectsTest, OneJumpDefinedIsAlwaysJumpOne)
{
    ShowHud();
    BuildFish();
    SetVar("FishJumpCount", "1");
    SetVar("FishJumpLeft_1", "true");
    SetVar("FishJumpDist_1", "80");
    // Jump 2 is fully defined but lies beyond the count of 1. Its other direction and distance
    // would show in the landing point if a draw selected it.
    SetVar("FishJumpLeft_2", "false");
    SetVar("FishJumpDist_2", "300");
    // The same clips are launched again in each round, so the later rounds also check that a jump
    // starts properly after the fish was put away at (-100, -100).
    for (const int draw : {0, 5, 12345}) {
        SCOPED_TRACE(draw);
        SetAmbientRandom({nullptr, [](float) { return 0.0f; }, [draw] { return draw; }});
        ClearSoundLog();
        LaunchJumpingFish(mScene.get());
        // Read before any time runs: the launch itself places the landing point. Left with a
        // distance of 80 gives x = -80.
        const MivoVector2 landing = Own().GetClip("_root.Fish.jumpIn")->GetTranslation();
        EXPECT_FLOAT_EQ(landing.x, -80.0f);
        EXPECT_FLOAT_EQ(landing.y, 0.0f);
        EXPECT_EQ(Played("SND_COMMON_FISH_JUMP"), 1);
        // The fish ends its jump at the landing point and is put out of sight afterwards.
        RunFor(3.0f);
        // The body's position is relative to the fish clip, so it still shows the landing point
        // although the whole fish has been moved away.
        const MivoVector2 body = Own().GetClip("_root.Fish.imClip")->GetTranslation();
        EXPECT_NEAR(body.x, -80.0f, 1.0f);
        EXPECT_NEAR(body.y, 0.0f, 1.0f);
        const MivoVector2 away = Own().GetClip("_root.Fish")->GetTranslationAbsolute();
        EXPECT_FLOAT_EQ(away.x, -100.0f);
        EXPECT_FLOAT_EQ(away.y, -100.0f);
        EXPECT_EQ(Played("SND_COMMON_FISH_JUMP_BACK"), 1);
    }
}

TEST_F(AmbientEffectsTest, TheNextJumpComesThreeSecondsAroundItsTime)
{
    ShowHud();
    BuildFish();
    SetVar("FishJumpCount", "2");
    // No draws are fixed and no next time is set, so real random values are sampled; the accepted
    // range from 3 up to 9 lies three seconds either side of 6.
    for (int i = 0; i < 40; ++i) {
        const float next = LaunchJumpingFish(mScene.get());
        EXPECT_GE(next, 3.0f);
        EXPECT_LT(next, 9.0f);
    }
    SetVar("FishJumpNextTime", "20");
    // Half of the maximum is the middle of the range, so the result falls exactly on the
    // configured 20 seconds.
    SetAmbientRandom({nullptr, [](float max) { return max / 2.0f; }, nullptr});
    EXPECT_FLOAT_EQ(LaunchJumpingFish(mScene.get()), 20.0f);
}

TEST_F(AmbientEffectsTest, ASecondBatReplacesTheFirstAndFliesAtAThousandUnitsASecond)
{
    ShowHud();
    // Constant draws give both bats the same flight, so the second lasts as long as the first and
    // the times below can be worked out from `first`.
    SetAmbientRandom({[](int) { return 0; }, [](float max) { return max / 4.0f; }, nullptr});
    const std::shared_ptr<Clip> parent =
        Own().GetRoot()->AddChildWithContentPtr(std::shared_ptr<TClipContent>(), "FlyingBat");
    // An empty image name and a missing parent are each refused. Neither may play the sound, as
    // the count of 1 further down includes these calls.
    EXPECT_FALSE(LaunchFlyingBat(mScene.get(), "", "SND_COMMON_NETOPEREK", nullptr, parent));
    EXPECT_FALSE(LaunchFlyingBat(mScene.get(), "IMAGE_NETOPEREK", "SND_COMMON_NETOPEREK", nullptr, nullptr));

    float first = 0.0f;
    ASSERT_TRUE(LaunchFlyingBat(mScene.get(), "IMAGE_NETOPEREK", "SND_COMMON_NETOPEREK", &first, parent));
    const auto bat = Own().GetContentAs<TImageExRenderable>("_root.FlyingBat.BatTree");
    ASSERT_NE(bat, nullptr);
    // Without a loaded image the width counts as 0 and the expected path is just the screen. With
    // a screen of 1000 and an image of 100 it is 1200 units, or 1.2 seconds.
    const float w = bat->GetImage() != nullptr ? bat->GetImage()->GetOriginalWidth() : 0.0f;
    const float width = static_cast<float>(App().GetWidth());
    // Straight across at the same height: from -w to W + w.
    EXPECT_NEAR(first, (width + 2.0f * w) / 1000.0f, 1e-4f);
    EXPECT_FLOAT_EQ(parent->GetChildren().front()->GetScale().x, 2.0f);
    EXPECT_EQ(Played("SND_COMMON_NETOPEREK"), 1);

    RunFor(0.5f);
    float second = 0.0f;
    ASSERT_TRUE(LaunchFlyingBat(mScene.get(), "IMAGE_NETOPEREK", "SND_COMMON_NETOPEREK", &second, parent));
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    const std::shared_ptr<ClipBase> newer = parent->GetChildren().front();
    // Half a second has already passed, so this stops 0.1 seconds after the first bat's flight
    // would have ended, while the second still has about 0.4 seconds to go.
    RunFor(first - 0.5f + 0.1f);
    ASSERT_EQ(parent->GetChildren().size(), 1u) << "the first bat's end leaves the second alone";
    EXPECT_EQ(parent->GetChildren().front(), newer);
    // Carries the second bat about 0.2 seconds past its own end.
    RunFor(0.6f);
    EXPECT_TRUE(parent->GetChildren().empty()) << "gone when its flight ends";
}

} // namespace
} // namespace Mivo
