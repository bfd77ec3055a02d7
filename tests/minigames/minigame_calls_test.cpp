// The delayed calls of the memo board and the order game in the running game: the pickup tutorial's modal
// message and the water sparkle.
#include "support/GameFixture.h"

#include "game/core/Hint.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"

namespace Mivo {
namespace {

class MinigameCallsTest : public GameFixture {
protected:
    // The screen sits behind the loading screen, its commands waiting, until the loader thread is done with
    // its groups: that takes real time, so the delays are counted from when it is on top.
    void ShowLoaded(const std::shared_ptr<Widget>& screen)
    {
        Show(screen);
        ASSERT_TRUE(WaitForLoading());
        ASSERT_EQ(App().GetTopScreen(), screen);
    }
};

TEST_F(MinigameCallsTest, MemoBoardShowsThePickupMessageAfterItsDelay)
{
    auto board = std::make_shared<TMemoBoard>(&App());
    ShowLoaded(board);
    board->SchedulePickupGemsMessage(1.4f);
    RunFor(1.3f);
    EXPECT_TRUE(board->GetHintHint()->GetText().empty());
    RunFor(0.2f);
    EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_PICKUP_GEMS");
    EXPECT_EQ(App().GetString("MEMO_TUT_PICKUP_GEMS"), L"Pick up the gems that fell out of the board.");
}

TEST_F(MinigameCallsTest, OrderGameStartsTheWaterSparkleAtThePoint)
{
    auto order = std::make_shared<TH1OrderGame>(&App());
    ShowLoaded(order);
    const std::shared_ptr<PYX::pyxParticleManager> particles = order->GetParticleManager();
    const int before = particles->GetCount();
    order->ScheduleWaterSparkle(0.5f, 300.0f, 400.0f);
    RunFor(0.45f);
    EXPECT_EQ(particles->GetCount(), before);
    RunFor(0.1f);
    ASSERT_EQ(particles->GetCount(), before + 1);
    const std::shared_ptr<PYX::pyxParticleSystem> sparkle = particles->GetSystem(before);
    EXPECT_TRUE(particles->IsDrawn(sparkle)) << "drawn by the manager";
    EXPECT_FLOAT_EQ(sparkle->GetTransform().GetTranslation().x, 300.0f);
    EXPECT_FLOAT_EQ(sparkle->GetTransform().GetTranslation().y, 400.0f);
}

} // namespace
} // namespace Mivo
