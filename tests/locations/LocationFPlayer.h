// LocationFPlayer: the steps of location F's wall played as a player does, on any chapter location player: the
// cobweb cut, the masks turned to a pattern by clicks, the lockers' games won through their own input. F's
// walkthrough is its script, walkthroughs/F.script.
#pragma once

#include "ChapterLocationFixture.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationG.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Transform.h"
#include "support/LabyrinthDriver.h"
#include "support/RiddleDriver.h"
#include "widgets/ButtonEx.h"

#include <array>

namespace Mivo {

// Base: a ChapterLocationPlayer over any game fixture.
template <class Base>
class LocationFPlayer : public virtual Base {
protected:
    // A pointer shows while its object takes clicks.
    static bool Shown(const std::shared_ptr<MinigamePointer>& pointer)
    {
        return pointer && pointer->GetPointerObject() && pointer->GetPointerObject()->IsActive();
    }

    static std::string Mask(int k) { return "_root.F1MaskHook" + std::to_string(k); }

    static int Cursor() { return System::GetCursorManager()->GetCursor(); }

    // The water loops F keeps playing.
    static int WaterLoops(TLocationF& f)
    {
        const int id = GetGlobalResourceManager()->GetSoundId(TLocationF::kWaterSound);
        int loops = 0;
        for (const GamesBase::sKeptSound& kept : f.GetKeptSounds())
            loops += kept.mSoundId == id ? 1 : 0;
        return loops;
    }

    // A right click on the carried item puts it back into the inventory.
    void PutAway(TLocationF& f)
    {
        const std::shared_ptr<Item> carried = f.GetCarried();
        if (!carried)
            return;
        const MivoVector2 at = carried->GetPosition();
        this->Click(at.x, at.y, 1);
        this->RunFor(0.5f);
        ASSERT_EQ(f.GetCarried(), nullptr) << carried->GetName() << " put back";
    }

    // The machete on the cobweb, then back into the inventory: the masks can be turned from now on.
    void CutWeb(TLocationF& f)
    {
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(f, "Machete", "_root.F1Web"));
        ASSERT_TRUE(f.IsStepDone(1));
        ASSERT_NO_FATAL_FAILURE(PutAway(f));
    }

    // Clicks the masks whose bits differ, waiting out each turn; mask 3 must be oiled for its bit.
    void TurnTo(TLocationF& f, int pattern)
    {
        const int bits[3] = {4, 2, 1};
        for (int k = 0; k < 3; ++k)
            if ((f.GetMaskPattern() & bits[k]) != (pattern & bits[k])) {
                ASSERT_NO_FATAL_FAILURE(this->ClickOn(f, Mask(k + 1)));
                this->RunFor(1.6f);
            }
        ASSERT_EQ(f.GetMaskPattern(), pattern);
        this->RunFor(0.5f);
    }

    // Where the clip of the stairs stands now.
    static float StairsX(TLocationF& f, int k)
    {
        const std::shared_ptr<ClipBase> clip = f.SubGameF1().mScene->GetClip("_root.Stairs" + std::to_string(k));
        return clip ? clip->GetTransform()->GetTranslation().x : -1.0f;
    }

    // The gold piece of that number, lying in the scene.
    std::shared_ptr<Item> Gold(TLocationF& f, int n) { return this->FindItem(f, "Gold" + std::to_string(n)); }

    // A click on the gold piece: the list takes it and counts it once its flight has ended.
    void FindGold(TLocationF& f, int n)
    {
        const std::shared_ptr<Item> gold = Gold(f, n);
        ASSERT_NE(gold, nullptr) << n;
        const int before = f.GetGoldList()->GetRemaining();
        ASSERT_TRUE(this->ClickButton(gold->GetButton())) << n;
        this->RunFor(3.5f);
        ASSERT_EQ(f.GetGoldList()->GetRemaining(), before - 1) << "gold " << n;
        EXPECT_FALSE(this->InInventory(f, "Gold" + std::to_string(n)));
    }
};

} // namespace Mivo
