// Scene control by name on the test pack's "SceneCoreTest" scene: what showing and hiding does to each kind
// of content, particles paused, resumed and restarted, faders started and turned, buttons and particles put on
// objects, and the registered names of the scene operations.
#include "support/GameFixture.h"
#include "support/SceneCoreScreen.h"

#include "bindings/FunctionInfo.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/RectRenderable.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleSystem.h"
#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

// Shows a SceneCoreScreen but does not read its scene file. Each test calls LoadSceneFile itself,
// which lets the first one try the operations on a scene that has no clips yet.
class SceneControlTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function, so control still
        // comes back here. Without this check the loading below would run on a game that did not
        // start.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
        mScreen = std::make_shared<SceneCoreScreen>(&App());
        Show(mScreen);
    }
    void TearDown() override
    {
        // The fixture object outlives TearDown, so the member would keep the screen alive past the
        // end of the game. Dropping it must come before the base TearDown.
        mScreen.reset();
        GameFixture::TearDown();
    }
    // Dereferences the screen and its scene unchecked, so it may be called only once SetUp has
    // created mScreen.
    Scene& SceneOf() { return *mScreen->GetOwnScene(); }
    // Looks the controller up afresh on every call and gives null when the path holds no particle
    // controller. Callers that dereference the result rely on the ASSERT made after loading.
    std::shared_ptr<PYX::pyxParticleSystem> Sparks()
    {
        const auto controler = SceneOf().GetContentAs<TParticleControler>("_root.Sparks");
        return controler ? controler->GetSystem() : nullptr;
    }

    std::shared_ptr<SceneCoreScreen> mScreen;
};

TEST_F(SceneControlTest, ShowingAndHidingActsOnEachKindOfContent)
{
    // Before the scene file is read nothing is found and nothing throws.
    EXPECT_FALSE(mScreen->SetVisible("_root.Door", false));
    EXPECT_FALSE(mScreen->SetParticlesActive("_root.Sparks", false));
    EXPECT_FALSE(mScreen->FireParticles("_root.Sparks"));
    EXPECT_EQ(mScreen->StartFader("_root.Glow", 1.0f, true), nullptr);
    // This call returns nothing to compare; the test only needs it to come back without throwing.
    mScreen->SetFaderValue("_root.Glow", false, true);

    ASSERT_TRUE(mScreen->LoadSceneFile()) << SceneOf().GetErrorText();
    ASSERT_NE(Sparks(), nullptr) << "the particle clip";
    // Lets the particles age, so that a restart can later be told from a mere resume.
    RunFor(0.5f);

    // One row for each kind of content. SetVisible reaches each kind through a different flag, so
    // every row brings its own way of reading the result.
    struct Row {
        const char* mPath;
        // The content's own flag, read back; a content-less clip answers with the clip's visibility.
        std::function<bool(Scene&)> mShown;
    };
    const Row rows[] = {
        {"_root.Door", [](Scene& s) { return s.GetContentAs<TImageExRenderable>("_root.Door")->IsVisible(); }},
        {"_root.Glow", [](Scene& s) { return s.GetContentAs<TFaderInf>("_root.Glow")->mRunning; }},
        {"_root.Sparks",
         [](Scene& s) { return !s.GetContentAs<TParticleControler>("_root.Sparks")->GetSystem()->IsPaused(); }},
        {"_root.Panel", [](Scene& s) { return s.GetContentAs<TFrameRenderable>("_root.Panel")->IsVisible(); }},
        {"_root.Plain", [](Scene& s) { return s.GetClip("_root.Plain")->IsVisible(); }},
    };
    // Each row must start shown, or the hidden check after it would prove no change. Each also
    // ends shown, which leaves the particles running for the steps after the loop.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mPath);
        EXPECT_TRUE(row.mShown(SceneOf()));
        EXPECT_TRUE(mScreen->SetVisible(row.mPath, false));
        EXPECT_FALSE(row.mShown(SceneOf()));
        // Only the clip without content of its own is hidden as a clip.
        EXPECT_EQ(SceneOf().GetClip(row.mPath)->IsVisible(), std::string(row.mPath) != "_root.Plain");
        EXPECT_TRUE(mScreen->SetVisible(row.mPath, true));
        EXPECT_TRUE(row.mShown(SceneOf()));
    }
    EXPECT_FALSE(mScreen->SetVisible("_root.Missing", true));

    // Shown again the particles go on; firing starts them over.
    const float age = Sparks()->GetAge();
    // With an age of zero a restarted system could not be younger, and the EXPECT_LT below could
    // never hold.
    ASSERT_GT(age, 0.0f);
    mScreen->SetVisible("_root.Sparks", false);
    // Time passes only while the particles are hidden, and no frame runs between showing them and
    // reading the age. An unchanged age therefore means the hidden system stood still and was not
    // restarted.
    RunFor(0.2f);
    mScreen->SetVisible("_root.Sparks", true);
    EXPECT_FLOAT_EQ(Sparks()->GetAge(), age);
    EXPECT_TRUE(mScreen->FireParticles("_root.Sparks"));
    EXPECT_LT(Sparks()->GetAge(), age);
    EXPECT_FALSE(mScreen->SetParticlesPaused("_root.Door", true)) << "no particle controller";
    EXPECT_TRUE(mScreen->SetParticlesPaused("_root.Sparks", true));
    EXPECT_TRUE(Sparks()->IsPaused());
    // The two calls take opposite flags: true pauses in SetParticlesPaused and resumes in
    // SetParticlesActive.
    EXPECT_TRUE(mScreen->SetParticlesActive("_root.Sparks", true));
    EXPECT_FALSE(Sparks()->IsPaused());

    // The workers act on the scene they are given; one that is gone is nothing.
    std::weak_ptr<Scene> gone;
    {
        auto other = Scene::Create();
        gone = other;
    }
    // The screen's own scene does contain _root.Door, so a false here also shows that the worker
    // does not fall back on that scene when the given one has expired.
    EXPECT_FALSE(mScreen->SetContentVisible("_root.Door", gone, false));
    EXPECT_FALSE(mScreen->SetSceneParticlesActive("_root.Sparks", gone, false));
    EXPECT_EQ(mScreen->StartSceneFader("_root.Glow", gone, 1.0f, true), nullptr);
    EXPECT_TRUE(mScreen->SetSceneParticlesPaused("_root.Sparks", mScreen->GetOwnScene(), true));
    EXPECT_TRUE(Sparks()->IsPaused());
}

TEST_F(SceneControlTest, FadersStartTurnAndKeepTheirDirection)
{
    ASSERT_TRUE(mScreen->LoadSceneFile());
    const auto glow = SceneOf().GetContentAs<TFaderInf>("_root.Glow");
    ASSERT_NE(glow, nullptr);

    // Turned at once to fading out, no more looping.
    mScreen->SetFaderValue("_root.Glow", false, true);
    EXPECT_FALSE(glow->IsFadingIn());
    // An empty name does nothing, even beside an unnamed fader.
    mScreen->SetFaderValue("", true, true);
    // The call asked for fading in, so if it had reached this fader the direction would now read
    // true.
    EXPECT_FALSE(glow->IsFadingIn());

    // Without restart only the time moves; with it the fader fades in and loops.
    const bool looping = glow->IsLooping();
    // The earlier SetFaderValue left the fader fading out. That makes the direction a usable
    // witness: it stays false without restart and turns true with it.
    EXPECT_EQ(mScreen->StartFader("_root.Glow", 0.25f, false), glow);
    EXPECT_FALSE(glow->IsFadingIn());
    EXPECT_EQ(glow->IsLooping(), looping);
    EXPECT_EQ(mScreen->StartFader("_root.Glow", 0.25f, true), glow);
    EXPECT_TRUE(glow->IsFadingIn());
    EXPECT_TRUE(glow->IsLooping());
    EXPECT_EQ(mScreen->StartFader("_root.Door", 0.25f, true), nullptr) << "an image is no fader";
}

TEST_F(SceneControlTest, ButtonsAndParticlesPutOnObjects)
{
    ASSERT_TRUE(mScreen->LoadSceneFile());
    const std::shared_ptr<ButtonEx> button = mScreen->CreateWidgetControler("ButtonSpot", "DoorButtonDef");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->mId, 42);
    EXPECT_EQ(button->mButtonImageId, "IMAGE_SCT_BUTTON");
    EXPECT_EQ(button->mLabel, L"Open");
    EXPECT_TRUE(button->GetHitTestWhenHidden());
    // The button is checked against its clip only after a frame has run. The clip's centre is at
    // 900, 700, so a button 64 wide would have its left edge at 900 - 32 = 868.
    Step();
    // Centred on its clip (the null renderer's pictures have no size of their own).
    EXPECT_EQ(button->mX, 900.0f - static_cast<float>(button->mWidth) * 0.5f);
    EXPECT_EQ(button->mY, 700.0f - static_cast<float>(button->mHeight) * 0.5f);

    // The clip holds the button until it lets go.
    const std::weak_ptr<ButtonEx> held = button;
    // The local shared pointer is still in scope, so letting go must give up the clip's hold
    // without destroying the button.
    mScreen->ReleaseWidgetControler("ButtonSpot");
    EXPECT_FALSE(held.expired()) << "the test still holds it";

    const auto door = std::dynamic_pointer_cast<Clip>(SceneOf().GetClip("_root.Door"));
    const int children = door->GetChildCount();
    mScreen->AttachParticleClip("PARTICLE_COMMON_HINT", "_root.Door");
    // The count taken before is also the index of the new child: with 2 children before, the new
    // one is child 2 and the count 3. The ASSERT keeps GetChild below within range.
    ASSERT_EQ(door->GetChildCount(), children + 1);
    EXPECT_NE(std::dynamic_pointer_cast<TParticleControler>(door->GetChild(children)->GetContent()), nullptr);
    mScreen->AttachParticleClip("PARTICLE_COMMON_HINT", "_root.Missing");

    const auto at = mScreen->SpawnParticlesAtObject("PARTICLE_COMMON_HINT", "_root.Door", true);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->GetTransform().GetTranslation(), MivoVector2(300.0f, 400.0f));
    EXPECT_EQ(mScreen->SpawnParticlesAtObject("PARTICLE_COMMON_HINT", "_root.Missing", true), nullptr);
    // Gives null for an unknown particle name even though the clip exists. On success the result
    // is the clip that carries the particles, not the particle system.
    EXPECT_EQ(mScreen->AttachParticlesToObject("PARTICLE_NONE", "_root.Door"), nullptr);
    EXPECT_EQ(mScreen->AttachParticlesToObject("PARTICLE_COMMON_HINT", "_root.Door"), door);
    EXPECT_EQ(GamesBase::LoadParticleSystem("PARTICLE_NONE", 0.0f, 0.0f), nullptr);

    const auto tree = std::make_shared<TTransformTree>();
    // The two times differ so that swapping fade-in and fade-out would be noticed. The fader is
    // also added to the tree passed in, as its only child here.
    const auto fader = GamesBase::CreateFaderInf("IMAGE_SCT_GLOW", 0.5f, 0.75f, tree);
    EXPECT_EQ(fader->GetFadeInTime(), 0.5f);
    EXPECT_EQ(fader->GetFadeOutTime(), 0.75f);
    ASSERT_EQ(tree->GetChildCount(), 1);
    EXPECT_EQ(tree->GetChild(0)->GetRenderable(), fader);
}

TEST(SceneHandlers, TheTenNamesAreTheSceneOperations)
{
    using namespace nsFunctionInfo;
    SceneCoreScreen scene;
    const std::weak_ptr<Scene> none;
    // Pairs each bound call with the name its target is registered under. The names do not always
    // match the sense of the flag: mPauseParticleA stands for SetParticlesActive, where true lets
    // the particles run. The scene is bound by raw pointer, so it has to outlive the array.
    const std::pair<std::function<void()>, const char*> bound[] = {
        {Bind<GamesBase>(&SceneControlHelper::SetVisible, &scene, std::string("a"), true), "GamesBase::mEnableImageA"},
        {Bind<GamesBase>(&SceneControlHelper::SetContentVisible, &scene, std::string("a"), none, true),
         "GamesBase::mEnableImageB"},
        {Bind<GamesBase>(&SceneControlHelper::StartFader, &scene, std::string("a"), 1.0f, true),
         "GamesBase::mStartFaderA"},
        {Bind<GamesBase>(&SceneControlHelper::StartSceneFader, &scene, std::string("a"), none, 1.0f, true),
         "GamesBase::mStartFaderB"},
        {Bind<GamesBase>(&GamesBase::StartFaderNoResult, &scene, std::string("a"), 1.0f, true),
         "GamesBase::mStartFaderNRA"},
        {Bind<GamesBase>(&GamesBase::StartSceneFaderNoResult, &scene, std::string("a"), none, 1.0f, true),
         "GamesBase::mStartFaderNRB"},
        {Bind<GamesBase>(&SceneControlHelper::SetParticlesActive, &scene, std::string("a"), true),
         "GamesBase::mPauseParticleA"},
        {Bind<GamesBase>(&SceneControlHelper::SetSceneParticlesActive, &scene, std::string("a"), none, true),
         "GamesBase::mPauseParticleB"},
        {Bind<GamesBase>(&SceneControlHelper::FireParticles, &scene, std::string("a")), "GamesBase::mFireParticle"},
        {Bind<GamesBase>(&SceneControlHelper::SetFaderValue, &scene, std::string("a"), true, false),
         "GamesBase::mFinishFader"},
    };
    for (const auto& entry : bound) {
        SCOPED_TRACE(entry.second);
        ASSERT_NE(cFunctionInfoBase::FindByName(entry.second), nullptr);
        const sFunWrapperImpl<void()> wrapper(const_cast<std::function<void()>*>(&entry.first));
        // Searches the other way round, from the bound function to its record, so name and target
        // are shown to belong to the same entry. The wrapper wants a non-const pointer, hence the
        // cast on the const loop entry.
        const cFunctionInfoBase* record = cFunctionInfoBase::FindByTarget(wrapper);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetName(), entry.second);
        EXPECT_EQ(record->GetTargetKind(wrapper), BindRawArgs);
        // Bound to a scene whose scene file is not read, the call does nothing.
        entry.first();
    }
    // Ending in a registered name is not enough for a match.
    EXPECT_EQ(cFunctionInfoBase::FindByName("TakeUseGamesBase::mEnableImageA"), nullptr);
}

} // namespace
} // namespace Mivo
