// Tracked delayed steps in the running game: when a step leaves the list, cancelling, stopping every step,
// and pending switches of scene objects written into a save by name and acting on the live scene once read.
#include "support/GameFixture.h"
#include "support/OutputCapture.h"
#include "support/SceneCoreScreen.h"

#include "bindings/StoredPtr.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/SceneOwner.h"
#include "scene/pyxParticleSystem.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <sstream>

namespace Mivo {
namespace {

class TrackedCommandsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadResources(SceneCoreScreen::kManifest, SceneCoreScreen::kGroup));
        mScreen = ShowLoadedScene();
    }
    void TearDown() override
    {
        mScreen.reset();
        GameFixture::TearDown();
    }
    std::shared_ptr<SceneCoreScreen> ShowLoadedScene()
    {
        auto screen = std::make_shared<SceneCoreScreen>(&App());
        EXPECT_TRUE(screen->LoadSceneFile());
        Show(screen);
        return screen;
    }

    // The scene as a location save holds it: the scene object, its scene file, its widget state (the command
    // manager) and its tracked steps. The save fails the test when a step is written as no function.
    std::string Save(SceneCoreScreen& screen)
    {
        std::ostringstream out(std::ios::binary);
        SaveWithoutUnregisteredHandlers([&] {
            boost::archive::binary_oarchive ar(out, boost::archive::no_header);
            ar.register_type<SceneCoreScreen>();
            GamesBase* self = &screen;
            ar << self;
            ar << screen.GetOwnScene();
            screen.SaveWidgetState(ar);
            screen.SaveTrackedCommands(ar);
        });
        return out.str();
    }
    // Read into the live scene: what referred to the saved scene and its scene file now refers to these.
    void Load(SceneCoreScreen& live, const std::string& bytes)
    {
        sStoredPtrScope scope;
        std::istringstream in(bytes, std::ios::binary);
        boost::archive::binary_iarchive ar(in, boost::archive::no_header);
        ar.register_type<SceneCoreScreen>();
        GamesBase* surrogate = nullptr;
        ar >> surrogate;
        std::unique_ptr<GamesBase> owned(surrogate);
        std::shared_ptr<Scene> scene;
        ar >> scene;
        live.LoadWidgetState(ar);
        live.LoadTrackedCommands(ar);
        ReplaceStoredSharedPtrs(scene, live.GetOwnScene());
        ReplaceStoredRawPtrs(surrogate, &live);
    }

    std::shared_ptr<SceneCoreScreen> mScreen;
};

TEST_F(TrackedCommandsTest, ADelayedStepRunsOnceAndLeavesTheListInThatUpdate)
{
    int runs = 0;
    const auto command = mScreen->AddTrackedCommand([&runs] { ++runs; }, 0.0f, 2.0f);
    const auto other = mScreen->AddTrackedCommand([] {}, 0.0f, 5.0f);
    // From here: the boot's wait for its groups ran the clock for as long as the loader took.
    const float added = Now();
    EXPECT_EQ(mScreen->GetTrackedCommands(), (std::vector<GamesBase::CommandPtr>{command, other}));
    RunFor(1.98f);
    EXPECT_EQ(runs, 0);
    while (runs == 0 && Now() - added < 10.0f) {
        Step();
        EXPECT_EQ(mScreen->GetTrackedCommands().size(), runs == 0 ? 2u : 1u);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(command->IsFinished());
    EXPECT_EQ(mScreen->GetTrackedCommands(), (std::vector<GamesBase::CommandPtr>{other}));
    RunFor(4.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(mScreen->GetTrackedCommands().empty());
}

TEST_F(TrackedCommandsTest, CancellingTakesAStepOutOnceAndOnlyATrackedOne)
{
    int runs = 0;
    const auto command = mScreen->AddTrackedCommand([&runs] { ++runs; }, 0.0f, 1.0f);
    EXPECT_TRUE(mScreen->CancelTrackedCommand(command));
    EXPECT_TRUE(mScreen->GetTrackedCommands().empty());
    EXPECT_FALSE(mScreen->CancelTrackedCommand(command));
    const auto plain = mScreen->AddCommand([] {}, 1.0f);
    EXPECT_FALSE(mScreen->CancelTrackedCommand(plain));
    RunFor(2.0f);
    EXPECT_EQ(runs, 0);

    // Its last pass still counts: a step due in the next update runs then, and never again.
    const auto due = mScreen->AddTrackedCommand([&runs] { ++runs; }, 0.0f, 0.005f);
    EXPECT_TRUE(mScreen->CancelTrackedCommand(due));
    RunFor(1.0f);
    EXPECT_EQ(runs, 1);

    // A step that never finishes stays listed.
    const auto stopped = mScreen->AddTrackedCommand([] {}, 0.0f, 1.0f);
    stopped->mActive = false;
    RunFor(2.0f);
    EXPECT_EQ(mScreen->GetTrackedCommands().size(), 1u);
}

TEST_F(TrackedCommandsTest, StoppingEveryStepWithOrWithoutRunningItsEnd)
{
    std::vector<std::string> log;
    mScreen->AddTrackedCommand([&log] { log.push_back("first"); }, 0.0f, 1.0f);
    mScreen->AddTrackedUpdateCommand([&log](float) { log.push_back("step"); }, 0.03f, 0.0f)
        ->AddFinishFunction([&log] { log.push_back("end"); });
    mScreen->StopTrackedCommands(true);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "step", "step", "end", "first"}));
    EXPECT_TRUE(mScreen->GetTrackedCommands().empty());
    RunFor(2.0f);
    EXPECT_EQ(log.size(), 5u) << "nothing runs again";

    mScreen->AddTrackedCommand([&log] { log.push_back("dropped"); }, 0.0f, 0.5f);
    mScreen->StopTrackedCommands(false);
    RunFor(1.0f);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(TrackedCommandsTest, RunningEveryStepToItsEndLeavesALoopsNextRunPending)
{
    // An ambient loop: each run schedules the next one. Opening the notebook runs the steps to their end; the
    // ambience goes on under it and after it.
    int runs = 0;
    std::function<void()> loop;
    loop = [&] {
        ++runs;
        mScreen->AddTrackedCommand(loop, 0.0f, 3.0f);
    };
    mScreen->AddTrackedCommand(loop, 0.0f, 3.0f);
    mScreen->StopTrackedCommands(true);
    EXPECT_EQ(runs, 1) << "the step tracked at the stop ran once, its successor not yet";
    EXPECT_EQ(mScreen->GetTrackedCommands().size(), 1u) << "the successor waits";
    RunFor(3.1f);
    EXPECT_EQ(runs, 2) << "the loop goes on";
    // Stopping without running them ends the loop.
    mScreen->StopTrackedCommands(false);
    RunFor(7.0f);
    EXPECT_EQ(runs, 2);
}

TEST_F(TrackedCommandsTest, PendingSwitchesAreSavedByNameAndActOnTheLiveScene)
{
    const auto glow = mScreen->GetOwnScene()->GetContentAs<TFaderInf>("_root.Glow");
    ASSERT_NE(glow, nullptr);
    mScreen->SetFaderValue("_root.Glow", false, true);
    mScreen->AddDelayedHandler("_root.Door", 2.0f, false);
    mScreen->AddDelayedParticlesSwitch("_root.Sparks", 2.0f, false);
    mScreen->AddDelayedCallWithArg("_root.Glow", 2.0f, 0.0f, true);
    RunFor(1.0f);
    const std::string before = Stdout();
    const std::string bytes = Save(*mScreen);
    EXPECT_EQ(Stdout(), before) << "the save printed";

    auto live = ShowLoadedScene();
    Load(*live, bytes);
    ASSERT_EQ(live->GetTrackedCommands().size(), 3u);
    Scene& scene = *live->GetOwnScene();
    const auto door = scene.GetContentAs<TImageExRenderable>("_root.Door");
    const auto sparks = scene.GetContentAs<TParticleControler>("_root.Sparks")->GetSystem();
    const auto liveGlow = scene.GetContentAs<TFaderInf>("_root.Glow");
    liveGlow->SetDirection(false);
    RunFor(0.95f);
    EXPECT_TRUE(door->IsVisible());
    EXPECT_FALSE(sparks->IsPaused());
    EXPECT_FALSE(liveGlow->IsFadingIn());
    RunFor(0.1f);
    EXPECT_FALSE(door->IsVisible());
    EXPECT_TRUE(sparks->IsPaused());
    EXPECT_TRUE(liveGlow->IsFadingIn());
    EXPECT_TRUE(live->GetTrackedCommands().empty()) << "the loaded steps leave the list as they finish";
    // The saved scene's own objects are untouched by the loaded steps.
    EXPECT_TRUE(mScreen->GetOwnScene()->GetContentAs<TImageExRenderable>("_root.Door")->IsVisible());
    EXPECT_EQ(Stdout(), before);
}

TEST_F(TrackedCommandsTest, APendingSwitchOfAGivenSceneActsOnTheLiveOne)
{
    mScreen->AddDelayedSceneParticlesSwitch("_root.Sparks", mScreen->GetOwnScene(), 1.0f, false);
    const std::string bytes = Save(*mScreen);
    auto live = ShowLoadedScene();
    Load(*live, bytes);
    const auto sparks = live->GetOwnScene()->GetContentAs<TParticleControler>("_root.Sparks")->GetSystem();
    RunFor(0.95f);
    EXPECT_FALSE(sparks->IsPaused());
    RunFor(0.1f);
    EXPECT_TRUE(sparks->IsPaused());
}

TEST_F(TrackedCommandsTest, EngineStepsAreSavedAsNothingSilentlyAndLoadEmpty)
{
    mScreen->AddDelayedCall(1.0f, "PARTICLE_COMMON_HINT", "_root.Door");
    mScreen->PlaySoundDelayed(1.0f, "SND_TEST_LOOP");
    ASSERT_TRUE(mScreen->PlaySound("SND_TEST_LOOP", 0, 1.0, true, 1.0f));
    ASSERT_EQ(mScreen->GetTrackedCommands().size(), 3u);
    const std::string bytes = Save(*mScreen);

    auto live = ShowLoadedScene();
    Load(*live, bytes);
    ASSERT_EQ(live->GetTrackedCommands().size(), 3u);
    const auto door = std::dynamic_pointer_cast<Clip>(live->GetOwnScene()->GetClip("_root.Door"));
    const int children = door->GetChildCount();
    ClearSoundLog();
    RunFor(1.5f);
    EXPECT_EQ(door->GetChildCount(), children);
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_TRUE(live->GetTrackedCommands().empty());
}

} // namespace
} // namespace Mivo
