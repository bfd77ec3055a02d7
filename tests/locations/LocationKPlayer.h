// LocationKPlayer: location K played by clicks from its fresh arrival to L: the figures on their postuments, the
// gate, the two secret doors' games (the matching by its pair hint, the sliders by their moves), cutscene 8 behind
// door 2 (a quit and continue after it), the wheels by their solver, and the fire essence shot from K2's altar.
// Location K's own walkthrough and the whole game's run share it.
#pragma once

#include "ChapterLocationFixture.h"

#include "MinigameWins.h"

#include "support/SlidersFixture.h"

#include "game/core/ItemSlot.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/locations/LocationK.h"
#include "game/locations/LocationL.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsSolver.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

template <class Base>
class LocationKPlayer : public virtual Base {
protected:
    // From K on top and built, fresh as the labyrinth hands it over, to L on top (its arrival cutscene may come over
    // it at once); k is reset and the old K gone. One quit and continue after cutscene 8.
    void PlayLocationK(std::shared_ptr<TLocationK>& k)
    {
        ASSERT_NE(k, nullptr);
        // The figures on their own postuments.
        const char* const figures[4] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(figures[i]);
            ASSERT_NO_FATAL_FAILURE(this->PickUp(*k, figures[i]));
            ASSERT_NO_FATAL_FAILURE(KUseOn(*k, figures[i], "K1Postument" + std::to_string(i + 1)));
            EXPECT_EQ(k->GetFiguresPlaced(), i + 1);
        }
        ASSERT_TRUE(k->AreAllFiguresPlaced());
        // The critical moment shows its time out, and a click takes its layer away.
        this->RunFor(4.0f);
        KClickAway();

        // The gate; its trace's text blocks the scene while it shows.
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K1Gate"));
        this->RunFor(8.0f);
        KClickAway();
        ASSERT_TRUE(k->AreDoorsActive());

        // Door 1: the matching.
        this->RunFor(2.0f);
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K1SecretDoor1"));
        if (const auto matching = this->template WaitForTop<TwoMatchingMinigame>()) {
            ASSERT_NO_FATAL_FAILURE(KWinMatching(*matching));
        }
        ASSERT_NO_FATAL_FAILURE(KBackIn(*k));
        ASSERT_TRUE(k->IsDoorOpen(0));

        // Door 2: the sliders.
        this->RunFor(2.0f);
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K1SecretDoor2"));
        if (const auto sliders = this->template WaitForTop<SlidersMinigame>()) {
            ASSERT_NO_FATAL_FAILURE(KWinSliders(*sliders));
        }
        ASSERT_NO_FATAL_FAILURE(KBackIn(*k));
        ASSERT_TRUE(k->IsDoorOpen(1));

        // The first way through door 2: cutscene 8.
        this->RunFor(4.0f);
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K1SecretDoor2"));
        ASSERT_NE(this->template WaitForTop<Cutscene>(), nullptr) << "cutscene 8";
        ASSERT_NO_FATAL_FAILURE(KBackIn(*k));
        ASSERT_TRUE(k->IsCutscene8Finished());
        ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK3());

        // Left and continued: behind door 2, the cutscene seen.
        k = this->QuitAndContinue(k);
        ASSERT_NE(k, nullptr);
        EXPECT_TRUE(k->IsCutscene8Finished());
        EXPECT_TRUE(k->IsDoorOpen(0) && k->IsDoorOpen(1) && k->AreAllFiguresPlaced());
        ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK3());
        this->RunFor(1.0f);
        ASSERT_EQ(this->App().GetTopScreen(), k) << "no cutscene again";

        // The wheels turn the heads.
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K3Altar"));
        if (const auto wheels = this->template WaitForTop<TMinigameWheels2D>()) {
            ASSERT_NO_FATAL_FAILURE(KWinWheels(*wheels));
        }
        ASSERT_NO_FATAL_FAILURE(KBackIn(*k));
        ASSERT_TRUE(k->IsWheelsGameWon());
        for (int i = 0; i < 500 && !k->AreHeadsRotated(); ++i)
            this->Step();
        ASSERT_TRUE(k->AreHeadsRotated());
        this->RunFor(4.0f);

        // The fire essence from K1, shot from K2's altar.
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K3GotoK1"));
        this->RunFor(0.5f);
        ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK1());
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K1EssenceB1"));
        this->RunFor(0.5f);
        ASSERT_TRUE(k->IsEssenceTaken());
        ASSERT_NO_FATAL_FAILURE(KClickObject(*k, "K1SecretDoor1"));
        this->RunFor(0.5f);
        ASSERT_EQ(k->GetCurrentSubGame(), &k->SubGameK2());
        ASSERT_NO_FATAL_FAILURE(KUseOn(*k, "FireEssence", "K2Altar"));
        EXPECT_FALSE(k->GetK2GotoK1()->IsActive()) << "the way back closes with the shot";
        this->RunFor(7.5f);
        EXPECT_TRUE(k->IsLeaving());

        const std::weak_ptr<TLocationK> old = k;
        k.reset();
        const std::shared_ptr<TLocationL> l = this->template WaitForTop<TLocationL>(60.0f);
        ASSERT_NE(l, nullptr) << "L follows K";
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "K left the screens";
    }

    // Back on K once the game or cutscene over it has closed.
    void KBackIn(TLocationK& k)
    {
        // Whatever K reloads comes in on the loader thread, in real time.
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &k; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &k);
        this->RunFor(1.0f);
    }

    // A click on an empty spot of every sub-scene: a reveal's highlight or message goes.
    void KClickAway()
    {
        this->Click(250.0f, 230.0f);
        this->RunFor(0.5f);
    }

    // A click on the object's own button in the current sub-scene.
    void KClickObject(TLocationK& k, const std::string& name)
    {
        ASSERT_NE(k.GetCurrentSubGame(), nullptr);
        for (const std::shared_ptr<BaseObject>& object : k.GetCurrentSubGame()->mObjects)
            if (object && object->GetName() == name) {
                ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
                this->Step();
                return;
            }
        FAIL() << "no object " << name;
    }

    // The held item taken by a click on its cell, then used by a click on the object. A postument is clicked off
    // its centre, where a figure standing there does not cover it.
    void KUseOn(TLocationK& k, const std::string& item, const std::string& object)
    {
        const std::shared_ptr<Item> held = this->Held(k, item);
        ASSERT_NE(held, nullptr) << item << " held";
        if (k.GetCarried() != held) {
            ASSERT_TRUE(this->ClickButton(held->GetButton())) << item;
            this->RunFor(0.3f);
            ASSERT_EQ(k.GetCarried(), held) << item << " taken from the inventory";
        }
        if (object.rfind("K1Postument", 0) != 0) {
            ASSERT_NO_FATAL_FAILURE(KClickObject(k, object));
            this->RunFor(0.5f);
            return;
        }
        const std::shared_ptr<ClipBase> clip = k.GetCurrentSubGame()->mScene->GetClip("_root." + object);
        ASSERT_NE(clip, nullptr) << object;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        this->Click(at.x + 30.0f, at.y + 30.0f);
        this->RunFor(0.5f);
    }

    MinigameWins::Input KInput()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](float s) { this->RunFor(s); }};
    }

    // The pairs found by clicks on their pictures, as the pair hint shows them, until the game closes.
    void KWinMatching(TwoMatchingMinigame& matching)
    {
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinTwoMatching(matching, KInput(), [this, &matching] {
            return this->App().GetTopScreen().get() == &matching;
        }));
    }

    // Each stage by the arrows of its moves until the game closes.
    void KWinSliders(SlidersMinigame& sliders)
    {
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinSliders(sliders, KInput()));
    }

    // Each stage by its solver's moves, clicked on the wheels, until the game closes.
    void KWinWheels(TMinigameWheels2D& wheels)
    {
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinWheels(wheels, KInput()));
    }
};

} // namespace Mivo
