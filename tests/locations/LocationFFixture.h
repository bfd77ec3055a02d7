// LocationFFixture: location F started from the factory on a profile that has learnt the minigames F opens, and
// the steps of its wall played as a player does: the cobweb cut, the masks turned to a pattern by clicks, the
// lockers' games won through their own input.
#pragma once

#include "ChapterLocationFixture.h"

#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/LocationF.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "scene/Transform.h"
#include "support/RiddleDriver.h"
#include "widgets/ButtonEx.h"

namespace Mivo {

class LocationFFixture : public ChapterLocationFixture {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A player who reached F has met these games before.
        for (const char* game : {TRiddleGame::kTutorialName, TwoMatchingMinigame::kClassName, TLabirynth::kClassName})
            ProfileAddCompletedGame(game);
    }

    std::shared_ptr<TLocationF> StartF() { return Start<TLocationF>(TLocationF::kClassName); }

    // A pointer shows while its object takes clicks.
    static bool Shown(const std::shared_ptr<MinigamePointer>& pointer)
    {
        return pointer && pointer->GetPointerObject() && pointer->GetPointerObject()->IsActive();
    }

    static std::string Mask(int k) { return "_root.F1MaskHook" + std::to_string(k); }

    // A right click on the carried item puts it back into the inventory.
    void PutAway(TLocationF& f)
    {
        const std::shared_ptr<Item> carried = f.GetCarried();
        if (!carried)
            return;
        const MivoVector2 at = carried->GetPosition();
        Click(at.x, at.y, 1);
        RunFor(0.5f);
        ASSERT_EQ(f.GetCarried(), nullptr) << carried->GetName() << " put back";
    }

    // The machete on the cobweb, then back into the inventory: the masks can be turned from now on.
    void CutWeb(TLocationF& f)
    {
        ASSERT_NO_FATAL_FAILURE(UseItemOn(f, "Machete", "_root.F1Web"));
        ASSERT_TRUE(f.IsStepDone(1));
        ASSERT_NO_FATAL_FAILURE(PutAway(f));
    }

    // Clicks the masks whose bits differ, waiting out each turn; mask 3 must be oiled for its bit.
    void TurnTo(TLocationF& f, int pattern)
    {
        const int bits[3] = {4, 2, 1};
        for (int k = 0; k < 3; ++k)
            if ((f.GetMaskPattern() & bits[k]) != (pattern & bits[k])) {
                ASSERT_NO_FATAL_FAILURE(ClickOn(f, Mask(k + 1)));
                RunFor(1.6f);
            }
        ASSERT_EQ(f.GetMaskPattern(), pattern);
        RunFor(0.5f);
    }

    // Where the clip of the stairs stands now.
    static float StairsX(TLocationF& f, int k)
    {
        const std::shared_ptr<ClipBase> clip = f.SubGameF1().mScene->GetClip("_root.Stairs" + std::to_string(k));
        return clip ? clip->GetTransform()->GetTranslation().x : -1.0f;
    }

    // The riddle of locker 2 spelled by clicks; back in F once it closed.
    void WinRiddle(TLocationF& f)
    {
        const std::shared_ptr<TRiddleGame> riddle = WaitForTop<TRiddleGame>();
        ASSERT_NE(riddle, nullptr);
        RunFor(2.5f);
        ASSERT_TRUE(SolveRiddleChest(*riddle, [this](int id) { return ClickWidget(id); },
                                     [this](float s) { RunFor(s); }));
        for (int i = 0; i < 3000 && App().GetTopScreen().get() != &f; ++i)
            Step();
        ASSERT_EQ(App().GetTopScreen().get(), &f);
    }

    // The pairs of "Third" found by clicks on their pictures, stage by stage.
    void WinMatching(TLocationF& f)
    {
        const std::shared_ptr<TwoMatchingMinigame> matching = WaitForTop<TwoMatchingMinigame>();
        ASSERT_NE(matching, nullptr);
        EXPECT_EQ(matching->GetInstance(), "Third");
        RunFor(2.5f);
        for (int guard = 0; guard < 200 && App().GetTopScreen() == matching && matching->GetGame(); ++guard) {
            TwoMatchingGame::Elem* a = nullptr;
            TwoMatchingGame::Elem* b = nullptr;
            TwoMatchingGame::Stage* stage = matching->GetGame()->GetCurrent();
            if (stage == nullptr) {
                RunFor(0.5f);
                continue;
            }
            // Pictures have no size on the null renderer: the board's buttons get their place on screen.
            for (TwoMatchingGame::Elem& elem : stage->mElements)
                elem.mButton->SetBounds(static_cast<int>(elem.mX) - 36, static_cast<int>(elem.mY) - 36, 72, 72);
            if (matching->GetGame()->IsLocked() || !matching->GetGame()->FindPair(a, b)) {
                RunFor(0.5f);
                continue;
            }
            ASSERT_TRUE(ClickWidget(a->mButton->mId));
            ASSERT_TRUE(ClickWidget(b->mButton->mId));
            RunFor(2.0f);
        }
        for (int i = 0; i < 3000 && App().GetTopScreen().get() != &f; ++i)
            Step();
        ASSERT_EQ(App().GetTopScreen().get(), &f);
    }
};

} // namespace Mivo
