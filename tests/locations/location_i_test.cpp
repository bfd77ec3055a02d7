// Location I as a player meets it: the trap that wakes I1, the two doors and their games, the trace before I3,
// the barrel, bridge, roots and raft, both searches, the gate and the hand-over to J; its own fields through a
// quit and continue, and its ambient loops.
#include "ChapterLocationFixture.h"

#include "tools/qm-data/LocationIData.h"

#include "app/Utils.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/NotebookData.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "support/HiddenMatchingDriver.h"
#include "support/RotateDriver.h"
#include "widgets/ButtonEx.h"

namespace Mivo {
namespace {

class LocationITest : public ChapterLocationFixture {
protected:
    std::shared_ptr<TLocationI> StartI() { return Start<TLocationI>("TLocationI"); }

    static bool ImageShown(Scene& scene, const std::string& path)
    {
        const auto image = scene.GetContentAs<TImageExRenderable>(path);
        return image && image->IsVisible();
    }

    static int Pending(TLocationI& i, void (TLocationI::*handler)())
    {
        (void)handler;
        return static_cast<int>(i.GetTrackedCommands().size());
    }
};

TEST_F(LocationITest, AFreshSetUpShowsOnlyTheTrapPointerAndGivesTheMachete)
{
    const std::shared_ptr<TLocationI> i = StartI();
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    EXPECT_TRUE(InInventory(*i, "Machete"));
    ASSERT_NE(i->GetTrapPointer(), nullptr);
    EXPECT_TRUE(i->GetTrapPointer()->GetClip()->IsVisible());
    for (int door = 0; door < 2; ++door) {
        ASSERT_NE(i->GetDoorPointer(door), nullptr) << door;
        EXPECT_FALSE(i->GetDoorPointer(door)->GetClip()->IsVisible()) << door;
    }
    EXPECT_FALSE(i->GetBigRockTrigg()->IsActive());
    EXPECT_FALSE(i->GetIsland2()->IsActive());
    EXPECT_FALSE(i->GetMovedRaft()->IsActive());
    EXPECT_NE(FindItem(*i, "Stone"), nullptr);
    EXPECT_NE(FindItem(*i, "LongPlank"), nullptr);
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo
