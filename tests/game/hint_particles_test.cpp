// The marks that hints leave on the test location: their particles end with the spiral that carries them, their
// clips are taken away, and a save made while they run neither keeps them for ever nor grows by them.
#include "support/LocationSaveFixture.h"

#include "scene/Clip.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "support/TTestLocation.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class HintParticlesTest : public LocationSaveFixture {
protected:
    // The particle systems of the hints' clips in every sub-scene.
    std::vector<std::shared_ptr<PYX::pyxParticleSystem>> HintSystems() const
    {
        std::vector<std::shared_ptr<PYX::pyxParticleSystem>> systems;
        for (TakeUseGamesBase::sSubGame* subGame : {&mLocation->Room(), &mLocation->Hall()}) {
            const std::shared_ptr<ClipBase> root = subGame->mScene ? subGame->mScene->GetClip("_root") : nullptr;
            if (!root)
                continue;
            for (const std::shared_ptr<ClipBase>& child : root->GetChildren()) {
                const auto controler = std::dynamic_pointer_cast<TParticleControler>(child->GetContent());
                if (controler && controler->GetSystem() &&
                    controler->GetSystem()->mName.rfind("PARTICLE_COMMON_HINT", 0) == 0)
                    systems.push_back(controler->GetSystem());
            }
        }
        return systems;
    }

    int LiveParticles() const
    {
        int alive = 0;
        for (const auto& system : HintSystems())
            alive += system->GetAliveCount();
        return alive;
    }

    // The location settled after its entry, and the size of the save it writes then.
    size_t StartAndSave()
    {
        StartLocation();
        RunFor(1.0f);
        mLocation->SaveState();
        return ReadSave().size();
    }

    void ShowThreeHints()
    {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(mLocation->ShowNextHint()) << i;
            RunFor(0.5f);
        }
        EXPECT_EQ(HintSystems().size(), 3u);
        EXPECT_GT(LiveParticles(), 0);
    }
};

TEST_F(HintParticlesTest, ThreeHintsLeaveNoLiveParticleAfterTenSeconds)
{
    const size_t plain = StartAndSave();
    ShowThreeHints();
    RunFor(10.0f);
    EXPECT_TRUE(HintSystems().empty()) << "the hints' clips are taken away";
    EXPECT_EQ(LiveParticles(), 0);
    mLocation->SaveState();
    EXPECT_EQ(ReadSave().size(), plain) << "the save does not grow by the hints shown";
}

TEST_F(HintParticlesTest, HintsRunningAtASaveStillEndAfterTheLoad)
{
    const size_t plain = StartAndSave();
    ShowThreeHints();
    mLocation->SaveState();
    EXPECT_GT(ReadSave().size(), plain);

    StartLocation();
    EXPECT_EQ(mLocation->GetLoadFailures(), 0);
    EXPECT_EQ(HintSystems().size(), 3u) << "the running hints come back";
    RunFor(10.0f);
    EXPECT_TRUE(HintSystems().empty()) << "and their removal with them";
    EXPECT_EQ(LiveParticles(), 0);
    mLocation->SaveState();
    EXPECT_EQ(ReadSave().size(), plain);
    // Every saved step was a named call.
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo
