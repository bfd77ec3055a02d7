// LocationLPlayer: location L played by clicks from its fresh arrival to the end of the game: the arrival
// cutscene, the toolbox, doormat, door and fence (a quit and continue after them), the chest's pipes along their
// way, the inner door's trap by its solution's steps, the handle on the inner door, cutscene 10 and the credits,
// down to the main menu. Location L's own walkthrough and the whole game's run share it; the base must play the
// trap (TrapPlayer).
#pragma once

#include "ChapterLocationFixture.h"

#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"

#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationL.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/TrapMiniGame.h"

#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationLPlayer : public virtual Base {
protected:
    // From L on top and built, fresh as K hands it over, to the main menu after the credits; l is reset and the old
    // L gone. One quit and continue once the fence is open.
    void PlayLocationL(std::shared_ptr<TLocationL>& l)
    {
        ASSERT_NO_FATAL_FAILURE(LPlayToTheInnerDoor(l));
        const std::shared_ptr<Cutscene> last = this->template WaitForTop<Cutscene>(30.0f);
        ASSERT_NE(last, nullptr) << "cutscene 10";
        EXPECT_EQ(last->GetDescriptionFile(), "properties\\Cutscenes\\Cutscene10.xml");
        const std::weak_ptr<TLocationL> old = l;
        l.reset();
        // The credits load their own pictures: the wait goes through the loading, whatever it takes.
        std::shared_ptr<Cutscene> credits;
        this->WaitUntil([&] {
            const auto top = std::dynamic_pointer_cast<Cutscene>(this->App().GetTopScreen());
            if (top && top != last)
                credits = top;
            return credits != nullptr;
        });
        ASSERT_NE(credits, nullptr) << "the credits";
        EXPECT_EQ(credits->GetDescriptionFile(), "properties\\Cutscenes\\Credits.xml");
        ASSERT_NE(this->template WaitForTop<TMenuScreen>(120.0f), nullptr) << "the main menu after the credits";
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "L left the screens";
    }

    // From L fresh to the handle used on the inner door, which ends the game.
    void LPlayToTheInnerDoor(std::shared_ptr<TLocationL>& l)
    {
        ASSERT_NE(l, nullptr);
        ASSERT_NO_FATAL_FAILURE(LWaitForArrival(*l));

        // The toolbox gives the pincers, the doormat the key; the key opens the door, the pincers the fence.
        this->ClickOn(*l, "_root.L1Toolbox");
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*l, "Pincers"));
        this->ClickOn(*l, "_root.L1Doormat");
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*l, "Key"));
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*l, "Key", "_root.L1Doors"));
        EXPECT_FALSE(this->InInventory(*l, "Key")) << "the key is used up";
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*l, "Pincers", "_root.L1Fence"));
        EXPECT_FALSE(this->InInventory(*l, "Pincers"));
        this->RunFor(1.0f);

        // Left and continued: the chain up to the fence stays.
        l = this->QuitAndContinue(l);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->IsStepDone(50));
        for (const auto& on : {l->GetChest(), l->GetFigures(), l->GetDoors2()})
            EXPECT_TRUE(on && on->IsActive()) << (on ? on->GetName() : std::string("?"));
        EXPECT_FALSE(l->GetFence()->IsActive());
        this->RunFor(1.0f);

        // The chest's pipes, every stage; the handle lies at the chest after the win.
        this->ClickOn(*l, "_root.L1Chest");
        if (const auto rotate = this->template WaitForTop<TRotateGame>()) {
            ASSERT_NO_FATAL_FAILURE(LSolveRotate(*rotate, 0));
        }
        ASSERT_EQ(this->template WaitForTop<TLocationL>().get(), l.get());
        EXPECT_TRUE(l->IsChestGameWon());
        this->RunFor(3.0f);
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*l, "DoorHandle"));

        // The inner door's trap, stage by stage.
        this->ClickOn(*l, "_root.L1Doors2");
        if (const auto trap = this->template WaitForTop<TrapMiniGame>()) {
            EXPECT_EQ(trap->GetLetter(), "L");
            ASSERT_NO_FATAL_FAILURE(LWinTrap(*l, *trap));
        }
        ASSERT_EQ(this->template WaitForTop<TLocationL>().get(), l.get());
        this->RunFor(2.0f);
        EXPECT_TRUE(l->IsTrapGameWon());

        // The handle opens the inner door.
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*l, "DoorHandle", "_root.L1Doors2"));
        EXPECT_FALSE(this->InInventory(*l, "DoorHandle"));
    }

    // A first arrival plays cutscene 9 over L before L builds; L is on top and built once it is over (and at once
    // on a later arrival).
    void LWaitForArrival(TLocationL& l) { ASSERT_TRUE(this->WaitBuilt(l, 120.0f)) << "L built after its arrival"; }

    // The rotate game on top solved stage by stage through clicks (its introduction first for a new player);
    // stages: how many, 0 for all.
    void LSolveRotate(TRotateGame& rotate, int stages)
    {
        this->RunFor(2.5f);
        const sLessonInput input = {
            [this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
            [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
            [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
            [this](float s) { this->RunFor(s); }};
        ASSERT_TRUE(Lessons::Rotate(rotate, input)) << "the pipes' introduction ended";
        for (int stage = 0; (stages == 0 || stage < stages) && !rotate.IsAllDone(); ++stage) {
            ASSERT_TRUE(SolveRotateStage(
                rotate, [this](int id) { return this->ClickWidget(id); }, [this](float s) { this->RunFor(s); }))
                << "stage " << stage;
            if (!rotate.IsAllDone())
                this->RunFor(3.2f);
        }
        this->RunFor(3.5f);
    }

    // Each stage of the trap by its solution's steps, then out through the last column.
    void LWinTrap(TLocationL& l, TrapMiniGame& trap)
    {
        this->RunFor(2.5f);
        for (int round = 0; round < 8 && !l.IsTrapGameWon(); ++round) {
            for (int k = 0; k < 300 && !(trap.GetBoard().IsBuilt() && !trap.IsMoveRunning()); ++k)
                this->RunFor(0.1f);
            const int stage = trap.GetStage();
            ASSERT_TRUE(this->PlayMainSteps(trap)) << "stage " << stage;
            ASSERT_TRUE(this->WalkToLastColumn(trap)) << "stage " << stage;
            for (int k = 0; k < 300 && trap.GetStage() == stage && !l.IsTrapGameWon(); ++k)
                this->RunFor(0.1f);
        }
        ASSERT_TRUE(l.IsTrapGameWon());
    }
};

} // namespace Mivo
