// LocationFFixture: location F started from the factory on a profile that has learnt the minigames F opens, and
// the steps of its wall played as a player does: the cobweb cut, the masks turned to a pattern by clicks, the
// lockers' games won through their own input. LocationFPlayer holds the steps and the whole walk through F on any
// chapter location player, for F's own tests and for runs through the whole game.
#pragma once

#include "ChapterLocationFixture.h"

#include "app/ICursorManager.h"
#include "app/System.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/locations/LocationF.h"
#include "game/locations/LocationG.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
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
    // From F on top and built, entered fresh as E hands over (the machete its only item), to G on top after the
    // labyrinth: the cobweb, the riddle of locker 2 and its oil, the pairs of locker 1 and the silver key, the
    // chest, the gold search with a quit and continue after its third piece, the figure, the gate and the
    // labyrinth. The minigames' lessons are played through when the profile has not seen them yet. Ends with f
    // reset and the old F gone.
    void PlayLocationF(std::shared_ptr<TLocationF>& f)
    {
        ASSERT_NE(f, nullptr);
        ASSERT_NO_FATAL_FAILURE(CutWeb(*f));

        // Pattern 4: stairs 3 reach locker 2 and its riddle gives the oil.
        ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
        this->ClickOn(*f, "_root.F1Locker2");
        ASSERT_NO_FATAL_FAILURE(WinRiddle(*f));
        this->RunFor(3.0f);
        ASSERT_TRUE(this->InInventory(*f, "Oil"));
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*f, "Oil", "_root.F1MaskHook3"));
        EXPECT_TRUE(f->IsMask3Oiled());
        EXPECT_FALSE(this->InInventory(*f, "Oil"));
        EXPECT_TRUE(f->IsStepDone(30));

        // Pattern 1: stairs 1 reach locker 1, whose pairs leave the silver key.
        ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 1));
        this->ClickOn(*f, "_root.F1Locker1");
        ASSERT_NO_FATAL_FAILURE(WinMatching(*f));
        // The HUD back in its inventory layout.
        this->RunFor(3.0f);
        ASSERT_TRUE(f->GetLockerOpen()[0]);
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*f, "SilverKey"));

        // Pattern 2: the chest slides out; the key opens it; the bowl starts the search.
        ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 2));
        this->RunFor(1.0f);
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*f, "SilverKey", "_root.F1Chest"));
        ASSERT_TRUE(f->IsChestOpen());
        ASSERT_NO_FATAL_FAILURE(PutAway(*f));
        const std::shared_ptr<Item> bowl = this->FindItem(*f, "Bowl");
        ASSERT_NE(bowl, nullptr);
        ASSERT_TRUE(this->ClickButton(bowl->GetButton()));
        for (int i = 0; i < 2000 && !f->IsGoldSearchActive(); ++i)
            this->Step();
        ASSERT_TRUE(f->IsGoldSearchActive());
        this->RunFor(2.0f);
        for (int n = 1; n <= 3; ++n)
            ASSERT_NO_FATAL_FAILURE(FindGold(*f, n));

        // A quit and continue in the middle of the search: the wall and the list as they were.
        const std::array<bool, 16> flags = f->GetFlags();
        const std::array<int32_t, 3> turns = f->GetMaskTurns();
        const std::array<MivoVector2, 3> hooks = f->GetMaskHookPositions();
        f = this->QuitAndContinue(f);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetFlags(), flags);
        EXPECT_EQ(f->GetMaskTurns(), turns);
        EXPECT_EQ(f->GetMaskPattern(), 2);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[k].x, hooks[k].x);
            EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[k].y, hooks[k].y);
        }
        ASSERT_NE(f->GetGoldList(), nullptr);
        EXPECT_EQ(f->GetGoldList()->GetName(), "FHO");
        EXPECT_EQ(f->GetGoldList()->GetRemaining(), 3);
        EXPECT_EQ(f->GetGoldList()->GetTypes()[0].mFound, 3);
        EXPECT_TRUE(f->IsGoldSearchActive());
        EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
        ASSERT_NE(this->Object("F1Figure"), nullptr);
        EXPECT_TRUE(static_cast<bool>(this->Object("F1Figure")->GetClickHandler()))
            << "the figure still to be observed";
        EXPECT_EQ(WaterLoops(*f), 1);
        for (int n = 4; n <= 6; ++n)
            ASSERT_NO_FATAL_FAILURE(FindGold(*f, n));
        this->RunFor(3.0f);
        EXPECT_FALSE(f->IsGoldSearchActive());
        ASSERT_TRUE(this->InInventory(*f, "GoldKeyB"));
        EXPECT_FALSE(this->InInventory(*f, "Bowl"));
        this->RunFor(6.0f);

        // The figure observed once.
        this->ClickOn(*f, "_root.F1Figure");
        EXPECT_FALSE(static_cast<bool>(this->Object("F1Figure")->GetClickHandler()));
        this->RunFor(10.0f);

        // Gold key B into the gate with stairs 2 out, then the gate clicked twice: the key turns, then F is left.
        ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
        const int hits = this->Played("SND_COMMON_HAMER_HIT");
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*f, "GoldKeyB", "_root.F1Gate"));
        EXPECT_TRUE(f->IsKeyInserted());
        EXPECT_EQ(this->Played("SND_COMMON_HAMER_HIT"), hits + 1);
        const std::shared_ptr<ClipBase> gate = f->SubGameF1().mScene->GetClip("_root.Gate");
        ASSERT_NE(gate, nullptr);
        const float gateY = gate->GetTransform()->GetTranslation().y;
        const int rotations = this->Played("SND_MF_KEY_ROTATE");
        this->ClickOn(*f, "_root.F1Gate");
        EXPECT_TRUE(f->IsKeyTurned());
        EXPECT_EQ(this->Played("SND_MF_KEY_ROTATE"), rotations + 1);
        this->ClickOn(*f, "_root.F1Gate");
        EXPECT_FALSE(f->IsLeaving()) << "not while the key turns";
        this->RunFor(1.2f);
        EXPECT_TRUE(f->IsGateOpen());
        ASSERT_NE(f->GetGatePointer(), nullptr);
        this->RunFor(3.0f);
        EXPECT_NEAR(gate->GetTransform()->GetTranslation().y, gateY - 105.0f, 1.0f);
        this->ClickOn(*f, "_root.F1Gate");
        EXPECT_TRUE(f->IsLeaving());
        EXPECT_EQ(WaterLoops(*f), 0) << "the gate's click stops F's loops";

        // The labyrinth, then G.
        const std::shared_ptr<TLabirynth> labyrinth = this->template WaitForTop<TLabirynth>();
        ASSERT_NE(labyrinth, nullptr);
        EXPECT_EQ(labyrinth, f->GetLabyrinth());
        EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kDefaultLevel);
        const std::shared_ptr<GamesBase> next = std::dynamic_pointer_cast<GamesBase>(labyrinth->GetNextLocation());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetClassName(), TLocationF::kNextClassName);
        // The continued F reported its finish once, as a success.
        if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector()) {
            const std::shared_ptr<sLevelInfo> record = stats->FindLevelRecord(f.get());
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->mEndedRuns, 1);
            EXPECT_FALSE(record->mFailed);
        }
        const std::weak_ptr<TLocationF> old = f;
        f.reset();
        LabyrinthDriver driver(*this);
        ASSERT_TRUE(driver.Win(*labyrinth, 1));
        const std::shared_ptr<TLocationG> g = this->template WaitForTop<TLocationG>(20.0f);
        ASSERT_NE(g, nullptr) << "G follows the labyrinth";
        EXPECT_EQ(g, next);
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "F left the screens";
        EXPECT_EQ(System::GetCursorManager()->GetCursorImage(TLocationF::kBowlCursor), nullptr)
            << "the bowl left the cursor table with F";
    }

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

    // The riddle of locker 2 spelled by clicks, its lesson first for a profile that has not seen it; back in F
    // once it closed.
    void WinRiddle(TLocationF& f)
    {
        const std::shared_ptr<TRiddleGame> riddle = this->template WaitForTop<TRiddleGame>();
        ASSERT_NE(riddle, nullptr);
        this->RunFor(2.5f);
        ASSERT_TRUE(PassRiddleLesson(*riddle, [this](float x, float y) { this->Click(x, y); },
                                     [this](int id) { return this->ClickWidget(id); },
                                     [this](float s) { this->RunFor(s); }));
        ASSERT_TRUE(SolveRiddleChest(*riddle, [this](int id) { return this->ClickWidget(id); },
                                     [this](float s) { this->RunFor(s); }));
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &f; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &f);
    }

    // The lesson of a profile that has not seen it: its first text clicked away, the pair it zooms on clicked,
    // its last text clicked away.
    void PassMatchingLesson(TwoMatchingMinigame& matching)
    {
        if (ProfileIsGameCompleted(TwoMatchingMinigame::kClassName))
            return;
        this->Click(512.0f, 330.0f);
        this->RunFor(1.0f);
        TwoMatchingGame::Elem* a = nullptr;
        TwoMatchingGame::Elem* b = nullptr;
        ASSERT_TRUE(matching.GetGame() && matching.GetGame()->FindPair(a, b));
        ASSERT_TRUE(this->ClickWidget(a->mButton->mId));
        this->RunFor(1.0f);
        ASSERT_TRUE(this->ClickWidget(b->mButton->mId));
        this->RunFor(1.0f);
        this->Click(512.0f, 330.0f);
        this->RunFor(1.0f);
        ASSERT_TRUE(ProfileIsGameCompleted(TwoMatchingMinigame::kClassName)) << "the lesson ended";
    }

    // The pairs of "Third" found by clicks on their pictures, stage by stage, its lesson first for a profile
    // that has not seen it.
    void WinMatching(TLocationF& f)
    {
        const std::shared_ptr<TwoMatchingMinigame> matching = this->template WaitForTop<TwoMatchingMinigame>();
        ASSERT_NE(matching, nullptr);
        EXPECT_EQ(matching->GetInstance(), "Third");
        this->RunFor(2.5f);
        ASSERT_NO_FATAL_FAILURE(PassMatchingLesson(*matching));
        for (int guard = 0; guard < 200 && this->App().GetTopScreen() == matching && matching->GetGame(); ++guard) {
            TwoMatchingGame::Elem* a = nullptr;
            TwoMatchingGame::Elem* b = nullptr;
            if (matching->GetGame()->GetCurrent() == nullptr) {
                this->RunFor(0.5f);
                continue;
            }
            if (matching->GetGame()->IsLocked() || !matching->GetGame()->FindPair(a, b)) {
                this->RunFor(0.5f);
                continue;
            }
            ASSERT_TRUE(this->ClickWidget(a->mButton->mId));
            ASSERT_TRUE(this->ClickWidget(b->mButton->mId));
            this->RunFor(2.0f);
        }
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &f; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &f);
    }
};

class LocationFFixture : public LocationFPlayer<ChapterLocationFixture> {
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
};

} // namespace Mivo
