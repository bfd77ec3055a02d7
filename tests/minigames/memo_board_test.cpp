// The memory board in the running game, played through the fixture's input: the build and the hole glimmer,
// the fall, the gems and their judging, the story from the chink to the exit, leaving and coming back, skip and
// the effects.
#include "support/LocationFixture.h"
#include "support/StatsScenes.h"

#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/minigames/MemoBoard.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "tools/qm-data/MemoBoardData.h"
#include "widgets/ButtonEx.h"
#include "widgets/Widget.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Mivo {
namespace {

class MemoBoardTest : public LocationFixture {
protected:
    bool StrictLookups() const override { return true; }

    // The board from the factory on profile 1 (with its progress keys set first when given), built and set up.
    std::shared_ptr<TMemoBoard> Start(const std::function<void(PlayerProfile&)>& before = nullptr)
    {
        if (before) {
            const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
            before(*profile);
        }
        const auto board = std::dynamic_pointer_cast<TMemoBoard>(StartByName("TMemoBoard", 1));
        EXPECT_NE(board, nullptr);
        if (board) {
            CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
            RunFor(0.1f);
        }
        return board;
    }
    // The stored progress of a player who left with the board game at this point.
    static std::function<void(PlayerProfile&)> Stored(int count, bool inMinigame, bool ended, bool tutorialDone)
    {
        return [=](PlayerProfile& profile) {
            profile.SetBool(TMemoBoard::kSavedKey, true);
            profile.SetInt(TMemoBoard::kItemsCountKey, count);
            profile.SetBool(TMemoBoard::kInMinigameKey, inMinigame);
            profile.SetBool(TMemoBoard::kEndedKey, ended);
            profile.SetBool(TMemoBoard::kCrystalFoundKey, true);
            profile.SetBool(TMemoBoard::kVerifyShownKey, tutorialDone);
            profile.SetBool(TMemoBoard::kPickupShownKey, tutorialDone);
            if (tutorialDone)
                profile.AddCompletedGame(TMemoBoard::kTutorialName);
        };
    }
    static MivoVector2 HolePoint(const TMemoBoard& board, int k)
    {
        const MivoVector2 at = board.GetBoardBody()->GetPosition();
        const TMemoBoard::sHole& hole = board.GetHoleOffsets()[static_cast<size_t>(k)];
        return MivoVector2(at.x + static_cast<float>(hole.x), at.y + static_cast<float>(hole.y));
    }
    // Presses the accept button by a click where it is.
    bool ClickAccept(TMemoBoard& board) { return ClickObject(*board.GetAcceptButton()); }
    // Until the stage is active (the board has landed); false after the seconds.
    bool WaitForLanding(TMemoBoard& board, float seconds = 5.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f) && !board.IsStageActive(); ++i)
            RunFor(0.05f);
        return board.IsStageActive();
    }
    // Gem k picked up by a click on it, carried to the point and dropped by a click there.
    void CarryGem(TMemoBoard& board, int k, const MivoVector2& to)
    {
        ASSERT_TRUE(ClickWidget(TMemoBoard::kGemButtonBase + k)) << "gem " << k;
        ASSERT_EQ(board.GetDraggedGem(), board.GetGemBody(k));
        MoveTo(to.x, to.y);
        Step();
        Click(to.x, to.y);
        Step();
    }
    // Clicks away a modal message or balloon by a click on its layer.
    void DismissMessage() { Click(512.0f, 700.0f); Step(); }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            const std::string name = e.substr(2, e.rfind(':') - 2);
            if (name != "LevelStarted" && name != "LevelLeft")
                events.push_back(name);
        }
        return events;
    }
    int Played(const std::string& sound) const
    {
        return static_cast<int>(std::count(SoundLog().begin(), SoundLog().end(), "play " + sound));
    }

    std::vector<std::string> mEvents;
};

TEST_F(MemoBoardTest, AFreshVisitShowsTwoGemsInTheirHolesAndGlimmersWithTheHoleHint)
{
    const std::string before = TakeUseGamesBase::GetGlimmerParticle();
    EXPECT_EQ(before, "PARTICLE_COMMON_GLIMMERING");
    const auto board = Start();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TakeUseGamesBase::GetGlimmerParticle(), "PARTICLE_HOLE_HINT");
    EXPECT_EQ(board->GetGemCount(), 2);
    EXPECT_FALSE(board->IsCrystalFound());
    EXPECT_FALSE(board->IsInMinigame());
    EXPECT_FALSE(board->GetAcceptButton()->IsActive());
    EXPECT_FALSE(board->GetExit()->IsActive());
    for (int k = 0; k < 2; ++k) {
        const MivoVector2 at = board->GetGemBody(k)->GetPosition();
        const MivoVector2 hole = HolePoint(*board, k);
        EXPECT_FLOAT_EQ(at.x, hole.x);
        EXPECT_FLOAT_EQ(at.y, hole.y);
        EXPECT_TRUE(board->IsGemInItsHole(k));
    }
    EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().x, 509.0f);
    EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().y, 285.0f);
    EXPECT_FLOAT_EQ(BouncingBody::GetFloorY(), 565.0f);
    EXPECT_FLOAT_EQ(BouncingBody::sLeftWall, 357.0f);
    EXPECT_FLOAT_EQ(BouncingBody::sRightWall, 667.0f);

    ASSERT_NE(QuitToMenu(), nullptr);
    EXPECT_EQ(TakeUseGamesBase::GetGlimmerParticle(), before) << "other scenes glimmer as before";
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TMemoBoard::kSavedKey, false));
    EXPECT_EQ(GetCurrentProfile()->GetInt(TMemoBoard::kItemsCountKey, 0), 2);
}

} // namespace
} // namespace Mivo
