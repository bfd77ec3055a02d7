// The particle manager: spawning by resource id up to its hundred entries, the per-frame step that drops
// finished systems, hidden systems, and the particle operations of the scene widget built on it.
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "support/BatchGraphics.h"
#include "support/ParticleResources.h"
#include "support/StandInImage.h"
#include "support/StandInScene.h"

#include <gtest/gtest.h>

namespace Mivo {
namespace {

using PYX::pyxParticleManager;
using PYX::pyxParticleSystem;
using test::ParticleResources;

// One simulation step of a system, so an update by this time moves each system on by about one
// step.
constexpr float kManagerStep = pyxParticleSystem::kStep;

class ParticleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One second of emission with particles that live two seconds, so a burst is over after
        // about three seconds. The negative emission time of the next resource means it never ends
        // by itself.
        mResources.Add("BURST", ParticleResources::Burst(1.0f, 2.0f, 20.0f));
        mResources.Add("ENDLESS", ParticleResources::Burst(-1.0f, 0.5f, 20.0f));
        ASSERT_TRUE(mResources.Load()) << mResources.GetError();
    }

    // Returns null when the manager refuses the spawn, which happens for an unknown id and when it
    // is full. The texture is set here so that the spawned systems have an image to draw.
    std::shared_ptr<pyxParticleSystem> Spawn(const char* id, float x = 0.0f, float y = 0.0f)
    {
        std::shared_ptr<pyxParticleSystem> system = mManager.SpawnByName(id, x, y);
        if (system)
            system->SetTexture(&mTexture);
        return system;
    }

    // Declared before the manager, so it is built first and destroyed after the manager has let go
    // of its systems.
    ParticleResources mResources;
    pyxParticleManager mManager;
    StandInImage mTexture{8, 8, "spark"};
};

TEST_F(ParticleManagerTest, SpawnFiresACopyAtThePoint)
{
    const auto system = Spawn("PARTICLE_BURST", 120.0f, 80.0f);
    ASSERT_TRUE(system);
    EXPECT_EQ(1, mManager.GetCount());
    EXPECT_EQ(system, mManager.GetSystem(0));
    EXPECT_TRUE(system->mManaged);
    EXPECT_TRUE(mManager.IsDrawn(system));
    // An age of 0 and not kStopped: spawning also fires the system.
    EXPECT_EQ(0.0f, system->GetAge());
    EXPECT_EQ(MivoVector2(120.0f, 80.0f), system->GetTransform().GetTranslation());
    EXPECT_NE(system, Spawn("PARTICLE_BURST")) << "every spawn is a system of its own";

    // An unknown id, or no resource manager, gives nothing and adds nothing.
    EXPECT_FALSE(Spawn("PARTICLE_NONE"));
    // Two, because the comparison above spawned a second system. This count also proves that the
    // second spawn did not simply return null.
    EXPECT_EQ(2, mManager.GetCount());
}

TEST_F(ParticleManagerTest, HoldsAHundredSystems)
{
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(Spawn("PARTICLE_ENDLESS")) << i;
    // The spawn after the hundredth is refused. No older system is pushed out to make room, so the
    // count stays at 100.
    EXPECT_FALSE(Spawn("PARTICLE_ENDLESS"));
    EXPECT_EQ(100, mManager.GetCount());
    mManager.KillAll();
    EXPECT_EQ(0, mManager.GetCount());
    EXPECT_FALSE(mManager.GetSystem(0));
}

TEST_F(ParticleManagerTest, ABurstGoesInTheFirstUpdateAfterItsLastParticleDied)
{
    const auto first = Spawn("PARTICLE_BURST");
    const auto second = Spawn("PARTICLE_BURST");
    const auto endless = Spawn("PARTICLE_ENDLESS");
    const auto soft = Spawn("PARTICLE_BURST");
    soft->SetSoftStop(true);
    std::weak_ptr<pyxParticleSystem> watched = first;
    float time = 0.0f;
    float removedAt = -1.0f;
    int countBefore = mManager.GetCount();
    while (time < 10.0f) {
        mManager.Update(kManagerStep);
        time += kManagerStep;
        // A system still held after an update has not finished: it is either running or has particles.
        for (int i = 0; i < mManager.GetCount(); ++i) {
            const auto s = mManager.GetSystem(i);
            // States what the manager keeps: a system that has stopped, has no live particles and
            // is not in soft stop must be gone by the end of the update in which that became true.
            EXPECT_FALSE(s->GetAge() == pyxParticleSystem::kStopped && s->GetAliveCount() == 0 && !s->IsSoftStop())
                << "held at " << time;
        }
        // The test's own pointer keeps the dropped system alive, so Holds can still be asked about
        // it. The negative time marks that the removal has not been seen yet.
        if (removedAt < 0.0f && !mManager.Holds(first)) {
            removedAt = time;
            // Both bursts finish in the same update, and both go.
            EXPECT_FALSE(mManager.Holds(second));
            // Four systems become two in a single update. Removing entries while walking the list
            // must not skip the neighbour that moves up into the freed place.
            EXPECT_EQ(countBefore - 2, mManager.GetCount());
        }
        countBefore = mManager.GetCount();
    }
    // Emission ends at 1 second and the last particle lives 2 seconds more, so removal is due near
    // 3 seconds. The margins allow for whole steps and for rounding.
    EXPECT_GT(removedAt, 2.9f);
    EXPECT_LT(removedAt, 3.1f);
    // Endless and soft-stopped systems stay until everything is killed.
    EXPECT_TRUE(mManager.Holds(endless));
    EXPECT_TRUE(mManager.Holds(soft));
    EXPECT_TRUE(soft->IsFinishing());
    mManager.KillAll();
    EXPECT_FALSE(mManager.Holds(endless));
}

TEST_F(ParticleManagerTest, PausedSystemsStay)
{
    const auto system = Spawn("PARTICLE_BURST");
    // Stopping with true also discards the particles, so the system is finished at once. Only the
    // pause keeps it in the manager, and the first update after the pause ends removes it.
    system->Stop(true);
    system->SetPaused(true);
    mManager.Update(kManagerStep);
    EXPECT_TRUE(mManager.Holds(system));
    system->SetPaused(false);
    mManager.Update(kManagerStep);
    EXPECT_FALSE(mManager.Holds(system));
}

TEST_F(ParticleManagerTest, HiddenSystemsAreUpdatedButNotDrawn)
{
    const auto shown = Spawn("PARTICLE_ENDLESS", 10.0f, 0.0f);
    const auto hidden = Spawn("PARTICLE_ENDLESS", 20.0f, 0.0f);
    mManager.SetHidden(hidden, true);
    EXPECT_FALSE(mManager.IsDrawn(hidden));
    mManager.Update(0.1f);
    EXPECT_GT(hidden->GetAliveCount(), 0);

    test::BatchGraphics g;
    mManager.Render(&g);
    ASSERT_EQ(1u, g.mBatches.size());
    // Each drawn system gives one batch, so a single batch with as many sprites as the shown
    // system has particles means the hidden one was left out.
    EXPECT_EQ(static_cast<size_t>(shown->GetAliveCount()), g.mBatches[0].mSprites.size());
    mManager.SetHidden(hidden, false);
    g.mBatches.clear();
    mManager.Draw(&g, MivoTransform2D());
    EXPECT_EQ(2u, g.mBatches.size());

    // A system the manager does not hold changes nothing.
    const auto stranger = std::make_shared<pyxParticleSystem>();
    mManager.SetHidden(stranger, true);
    mManager.Remove(stranger);
    EXPECT_EQ(2, mManager.GetCount());
}

TEST_F(ParticleManagerTest, RemovalKeepsTheOrder)
{
    std::vector<std::shared_ptr<pyxParticleSystem>> systems;
    for (int i = 0; i < 4; ++i)
        systems.push_back(Spawn("PARTICLE_ENDLESS"));
    // The hidden system moves from place 2 to place 1 when its neighbour goes. Had the flags
    // stayed behind, place 2 would now hide the last system and the hidden one would be drawn.
    mManager.SetHidden(systems[2], true);
    mManager.Remove(systems[1]);
    ASSERT_EQ(3, mManager.GetCount());
    EXPECT_EQ(systems[0], mManager.GetSystem(0));
    EXPECT_EQ(systems[2], mManager.GetSystem(1));
    EXPECT_EQ(systems[3], mManager.GetSystem(2));
    EXPECT_FALSE(mManager.IsDrawn(systems[2])) << "the draw flag moves with its system";
    EXPECT_TRUE(mManager.IsDrawn(systems[3]));
}

TEST_F(ParticleManagerTest, SceneWidgetSpawnsThroughItsManager)
{
    test::StandInScene scene;
    const auto drawn = scene.SpawnParticles("PARTICLE_BURST", 5.0f, 6.0f, true);
    const auto owned = scene.SpawnParticles("PARTICLE_BURST", 5.0f, 6.0f, false);
    ASSERT_TRUE(drawn && owned);
    EXPECT_TRUE(scene.mParticles->IsDrawn(drawn));
    EXPECT_TRUE(scene.mParticles->Holds(owned));
    // With false as the last argument the manager holds the system but does not draw it, so it is
    // not drawn twice when its owner draws it.
    EXPECT_FALSE(scene.mParticles->IsDrawn(owned)) << "its owner draws it";
    EXPECT_FALSE(scene.SpawnParticles("PARTICLE_NONE", 0.0f, 0.0f, true));

    // Loaded rather than spawned: placed, not fired, not managed.
    const auto loaded = ISceneOwner::LoadParticleSystem("PARTICLE_BURST", 7.0f, 8.0f);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(MivoVector2(7.0f, 8.0f), loaded->GetTransform().GetTranslation());
    EXPECT_EQ(pyxParticleSystem::kStopped, loaded->GetAge());
    EXPECT_FALSE(loaded->mManaged);
    EXPECT_FALSE(scene.mParticles->Holds(loaded));
    EXPECT_FALSE(ISceneOwner::LoadParticleSystem("PARTICLE_NONE", 0.0f, 0.0f));

    // A scene widget without a manager starts nothing.
    class NoManager : public ISceneOwner {
    } bare;
    EXPECT_FALSE(bare.SpawnParticles("PARTICLE_BURST", 0.0f, 0.0f, true));
}

} // namespace
} // namespace Mivo
