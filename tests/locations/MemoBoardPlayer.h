// MemoBoardPlayer: the memory board's stages played as a player plays them, over any chapter-location player: each
// gem carried home by clicks, the board game's lessons answered when new; and the board's objects and finds looked
// up by name.
#pragma once

#include "ChapterLocationFixture.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/CommonTexts.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Mivo {

template <class Base>
class MemoBoardPlayer : public virtual Base {
protected:
    // The profile of a player who left in the board game with this many gems, its lessons all seen.
    void SaveProfileInTheBoardGame(int gems)
    {
        const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->SetBool(TMemoBoard::kSavedKey, true);
        profile->SetInt(TMemoBoard::kItemsCountKey, gems);
        profile->SetBool(TMemoBoard::kInMinigameKey, true);
        profile->SetBool(TMemoBoard::kEndedKey, false);
        profile->SetBool(TMemoBoard::kCrystalFoundKey, true);
        profile->SetBool(TMemoBoard::kVerifyShownKey, true);
        profile->SetBool(TMemoBoard::kPickupShownKey, true);
        profile->AddCompletedGame(TMemoBoard::kTutorialName);
        ASSERT_TRUE(SaveCurrentProfile());
    }

    // One stage from its laid-out gems: accept drops the board (its first press ends the launch lesson's zoom),
    // the gems land and each is carried home; the lessons of a new player answered on the way. Returns once the
    // next stage is laid out or the game has ended.
    void PlayMemoStage(TMemoBoard& board)
    {
        const int gems = board.GetGemCount();
        ASSERT_TRUE(PressMemoAcceptWhenReady(board));
        this->RunFor(1.5f);
        AnswerMemoLessons(board);
        ASSERT_TRUE(WaitForMemoLanding(board));
        AnswerMemoLessons(board);
        // A gem that fell into its own hole needs no carrying: the stage is won once all are home.
        for (int moves = 0; moves < 3 * gems && board.IsStageActive(); ++moves) {
            // A trophy won on the way may come up over the gems: answered first, as a player does.
            this->AnswerTrophy(board);
            // Gems that all landed in their own holes: one lifted and put back wins, as its drop checks them all.
            bool home = true;
            for (int k = 0; k < gems; ++k)
                home = home && board.IsGemInItsHole(k);
            if (home) {
                ASSERT_NO_FATAL_FAILURE(CarryGem(board, 0, HolePoint(board, 0)));
                continue;
            }
            const int k = NextGemToCarry(board);
            if (k >= 0) {
                ASSERT_NO_FATAL_FAILURE(CarryGem(board, k, HolePoint(board, k)));
                EXPECT_TRUE(board.IsGemInItsHole(k)) << k;
            } else {
                // Every way home is blocked (a gem lies over another's hole or over the gem itself): one gem is put
                // into some other free hole first.
                const std::pair<int, int> move = GemToMoveAside(board);
                ASSERT_GE(move.first, 0) << "no gem can be moved";
                MivoVector2 to = HolePoint(board, move.second >= 0 ? move.second : move.first);
                if (move.second < 0)
                    to.y -= 150.0f;
                ASSERT_NO_FATAL_FAILURE(CarryGem(board, move.first, to));
                this->RunFor(2.0f);
            }
            AnswerMemoLessons(board);
        }
        EXPECT_FALSE(board.IsStageActive()) << "the last gem carried home wins without accept";
        this->RunFor(gems < TMemoBoard::kMaxGems ? 5.2f : 3.2f);
        this->AnswerTrophies(board, 3.0f);
        if (gems < TMemoBoard::kMaxGems) {
            EXPECT_EQ(board.GetGemCount(), gems + 1);
        }
    }

    // The board game's lessons of a new player: the pick-up text clicked away, the check's zoom answered on the
    // accept button, the reset balloon clicked away. Each is answered once per call.
    void AnswerMemoLessons(TMemoBoard& board)
    {
        std::vector<std::string> answered;
        for (int i = 0; i < 4; ++i) {
            const std::shared_ptr<Hint> hint = board.GetHintHint();
            if (!hint || !hint->IsActive())
                return;
            const std::string text = hint->GetText();
            if (std::find(answered.begin(), answered.end(), text) != answered.end())
                return;
            if (text == "MEMO_TUT_VERIFY" && board.IsTutorialMessageOpen()) {
                EXPECT_TRUE(this->ClickObjectButton(*board.GetAcceptButton()));
            } else if (text == CommonTexts::kMemoTutPickupGems.mId || text == "MEMO_TUT_RESET") {
                DismissMemoMessage();
            } else {
                return;
            }
            answered.push_back(text);
            this->RunFor(0.3f);
        }
    }

    // Until the accept button takes clicks, then a click on it; false when it never does.
    bool PressMemoAcceptWhenReady(TMemoBoard& board)
    {
        for (int i = 0; i < 700 && !board.GetAcceptButton()->IsActive(); ++i)
            this->RunFor(0.01f);
        return board.GetAcceptButton()->IsActive() && this->ClickObjectButton(*board.GetAcceptButton());
    }

    // Until the stage is active (the board has landed); false after the seconds.
    bool WaitForMemoLanding(TMemoBoard& board, float seconds = 5.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f) && !board.IsStageActive(); ++i)
            this->RunFor(0.05f);
        return board.IsStageActive();
    }

    static MivoVector2 HolePoint(const TMemoBoard& board, int k)
    {
        const MivoVector2 at = board.GetBoardBody()->GetPosition();
        const TMemoBoard::sHole& hole = board.GetHoleOffsets()[static_cast<size_t>(k)];
        return MivoVector2(at.x + static_cast<float>(hole.x), at.y + static_cast<float>(hole.y));
    }

    // Whether some of gem k shows, so that a click there takes it (another gem may lie over the rest of it).
    bool GemShows(TMemoBoard& board, int k)
    {
        const std::shared_ptr<Widget> button = board.GetGemButton(k);
        return button && this->HitPointOf(*button).has_value();
    }

    // The next gem a player would carry home: one out of place that shows where it is and whose hole is free; -1
    // when there is none.
    int NextGemToCarry(TMemoBoard& board)
    {
        for (int k = 0; k < board.GetGemCount(); ++k) {
            if (board.IsGemInItsHole(k))
                continue;
            const MivoVector2 hole = HolePoint(board, k);
            if (GemShows(board, k) && board.IsPointFree(hole.x, hole.y))
                return k;
        }
        return -1;
    }

    // A gem to move out of the way, and where to put it: a free hole not its own (-1 for none: it is let go above
    // the board, to fall elsewhere). One out of place that shows; else one lying over all of a gem out of place,
    // put where it does not block that gem's way home. -1s when there is none.
    std::pair<int, int> GemToMoveAside(TMemoBoard& board)
    {
        int shown = -1;
        std::pair<int, int> uncover(-1, -1);
        for (int k = 0; k < board.GetGemCount(); ++k) {
            if (board.IsGemInItsHole(k))
                continue;
            if (GemShows(board, k)) {
                shown = k;
                if (const int hole = FreeHoleBut(board, k); hole >= 0)
                    return {k, hole};
                continue;
            }
            const MivoVector2 at = board.GetGemBody(k)->GetPosition();
            const Widget* top = this->App().GetWidgetManager()->GetWidgetAt(static_cast<int>(at.x),
                                                                            static_cast<int>(at.y), nullptr, nullptr);
            for (int other = 0; other < board.GetGemCount(); ++other)
                if (other != k && top == board.GetGemButton(other).get())
                    uncover = {other, FreeHoleBut(board, other, k)};
        }
        return shown >= 0 ? std::pair<int, int>(shown, -1) : uncover;
    }

    // The first free hole of the stage's gems other than gem k's own and the one kept free; -1 when there is none.
    static int FreeHoleBut(const TMemoBoard& board, int k, int keptFree = -1)
    {
        for (int hole = 0; hole < board.GetGemCount(); ++hole) {
            const MivoVector2 point = HolePoint(board, hole);
            if (hole != k && hole != keptFree && board.IsPointFree(point.x, point.y))
                return hole;
        }
        return -1;
    }

    // Gem k picked up by a click on it, carried to the point and dropped by a click there.
    void CarryGem(TMemoBoard& board, int k, const MivoVector2& to)
    {
        ASSERT_TRUE(this->ClickWidget(TMemoBoard::kGemButtonBase + k)) << "gem " << k;
        ASSERT_EQ(board.GetDraggedGem(), board.GetGemBody(k));
        this->MoveTo(to.x, to.y);
        this->Step();
        this->Click(to.x, to.y);
        this->Step();
    }

    // Clicks away a modal message or balloon by a click on its layer, beside the board.
    void DismissMemoMessage()
    {
        this->Click(940.0f, 450.0f);
        this->Step();
    }

    // The board's object of that name in its sub-scene; null when there is none.
    static std::shared_ptr<ActiveObject> MemoObject(TMemoBoard& board, const std::string& name)
    {
        for (const std::shared_ptr<BaseObject>& object : board.GetOwnSubGame().mObjects)
            if (object && object->GetName() == name)
                return std::dynamic_pointer_cast<ActiveObject>(object);
        return nullptr;
    }

    static bool MemoHeld(TMemoBoard& board, const std::string& name)
    {
        if (board.GetInventory())
            for (const Inventory::sGroup& group : board.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    if (item && item->GetName() == name)
                        return true;
        return false;
    }
};

} // namespace Mivo
