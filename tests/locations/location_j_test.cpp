// Location J as a player meets it: the statues and their pieces, the gate with its search, the trace, and the
// labyrinth that leads on to K; its own fields through a quit and continue.
#include "ChapterLocationFixture.h"

#include "tools/qm-data/LocationJData.h"

#include "game/core/ActiveObject.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/Labirynth.h"

namespace Mivo {
namespace {

class LocationJTest : public ChapterLocationFixture {
protected:
    std::shared_ptr<TLocationJ> StartJ() { return Start<TLocationJ>("TLocationJ"); }
};

TEST_F(LocationJTest, AFreshSetUpHasItsObjectsPiecesAndCounts)
{
    const std::shared_ptr<TLocationJ> j = StartJ();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->GetPiecesMissing(), (std::array<int32_t, 12>{2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(j->GetPiecesPlaced(), 0);
    ASSERT_NE(j->GetGate(), nullptr);
    ASSERT_NE(j->GetTrace(), nullptr);
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(FindItem(*j, "Piece" + std::to_string(n)), nullptr) << n;
    EXPECT_TRUE(InInventory(*j, "Machete"));
    std::cout << Stdout() << std::endl;
}

} // namespace
} // namespace Mivo
