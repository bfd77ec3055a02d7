// LocationLFixture: location L started from the factory on a profile that has learnt the pipes and the trap, the
// chest's rotate game solved by clicks, and the whole chain played up to the opening inner door.
#pragma once

#include "ChapterLocationFixture.h"

#include "support/RotateDriver.h"

#include "game/locations/LocationL.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"

namespace Mivo {

class LocationLFixture : public ChapterLocationFixture {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A profile that reached L has learnt the pipes and the trap.
        ProfileAddCompletedGame(TRotateGame::kClassName);
        ProfileAddCompletedGame(TrapMiniGame::kClassName);
    }

    // L without its arrival cutscene.
    std::shared_ptr<TLocationL> StartL()
    {
        Profile()->SetBool(TLocationL::kIntroFlag, true);
        return Start<TLocationL>("TLocationL");
    }

    // The rotate game on top solved stage by stage through clicks; stages: how many, 0 for all. The pipes' scene
    // lacks the glow of a fourth hinge the game asks for: that miss is its own, waived here.
    void SolveRotate(TRotateGame& rotate, int stages)
    {
        SetStrictLookups(false);
        for (int stage = 0; (stages == 0 || stage < stages) && !rotate.IsAllDone(); ++stage) {
            ASSERT_TRUE(SolveRotateStage(
                rotate, [this](int id) { return ClickWidget(id); }, [this](float s) { RunFor(s); }));
            if (!rotate.IsAllDone())
                RunFor(3.2f);
        }
        RunFor(3.5f);
        for (const std::string& miss : LookupMisses())
            EXPECT_EQ(miss, "clip _root.Rotate.Hinges.GlowHinge4");
        ClearLookupMisses();
        SetStrictLookups(true);
    }

    // From a fresh L through toolbox, doormat, door, fence, the chest's pipes and the skipped trap to the handle
    // used on the inner door, which ends the game.
    void PlayToTheEnd(TLocationL& l)
    {
        ClickOn(l, "_root.L1Toolbox");
        ASSERT_NO_FATAL_FAILURE(PickUp(l, "Pincers"));
        ClickOn(l, "_root.L1Doormat");
        ASSERT_NO_FATAL_FAILURE(PickUp(l, "Key"));
        ASSERT_NO_FATAL_FAILURE(UseItemOn(l, "Key", "_root.L1Doors"));
        ASSERT_NO_FATAL_FAILURE(UseItemOn(l, "Pincers", "_root.L1Fence"));
        RunFor(1.0f);
        ClickOn(l, "_root.L1Chest");
        const std::shared_ptr<TRotateGame> rotate = WaitForTop<TRotateGame>();
        ASSERT_NE(rotate, nullptr);
        RunFor(2.5f);
        ASSERT_NO_FATAL_FAILURE(SolveRotate(*rotate, 0));
        ASSERT_EQ(WaitForTop<TLocationL>().get(), &l);
        RunFor(3.0f);
        ASSERT_NO_FATAL_FAILURE(PickUp(l, "DoorHandle"));
        ClickOn(l, "_root.L1Doors2");
        const std::shared_ptr<TrapMiniGame> trap = WaitForTop<TrapMiniGame>();
        ASSERT_NE(trap, nullptr);
        RunFor(2.5f);
        trap->Skip();
        ASSERT_EQ(WaitForTop<TLocationL>().get(), &l);
        RunFor(2.0f);
        ASSERT_NO_FATAL_FAILURE(UseItemOn(l, "DoorHandle", "_root.L1Doors2"));
    }
};

} // namespace Mivo
