// Location I in the game's OpenGL frame under X: in I3 the first island shows until the cenote's search is
// done, and the second one after it; the crushed barrel's boards lie apart at their places in I1.
#include "ChapterLocationFixture.h"

#include "tools/qm-data/SceneI.h"

#include "game/locations/LocationI.h"

#include "scene/Clip.h"
#include "widgets/ButtonEx.h"

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

class LocationIDisplayTest : public ChapterLocationFixture {
protected:
    bool UseOpenGl() const override { return true; }

    bool Near(int x, int y, uint32_t argb, int tolerance = 8)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return false;
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((*pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }
};

TEST_F(LocationIDisplayTest, TheSecondIslandReplacesTheFirstWhenTheCenotesSearchIsDone)
{
    const std::shared_ptr<TLocationI> i = Start<TLocationI>("TLocationI");
    ASSERT_NE(i, nullptr);
    // The way to I3 open, then the door clicked.
    i->mWinTrap();
    i->mWinSliders(1);
    i->mI1AllowI3();
    ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    RunFor(1.0f);
    Step();
    ASSERT_TRUE(FramePixel(0, 0).has_value()) << "no frame to read";
    // Inside each island's picture, away from its centre where the texts may stand and from its top where its
    // outline's words stand.
    const int x1 = DataGen::kIIslands1X - 50;
    const int y1 = DataGen::kIIslands1Y + 30;
    const int x2 = DataGen::kIIslands2X - 50;
    const int y2 = DataGen::kIIslands2Y + 30;
    EXPECT_TRUE(Near(x1, y1, DataGen::kIIslands1Colour)) << std::hex << FramePixel(x1, y1).value_or(0);
    EXPECT_FALSE(Near(x2, y2, DataGen::kIIslands2Colour)) << std::hex << FramePixel(x2, y2).value_or(0);

    i->mI3WinHO();
    RunFor(10.0f);
    Step();
    EXPECT_FALSE(Near(x1, y1, DataGen::kIIslands1Colour)) << std::hex << FramePixel(x1, y1).value_or(0);
    EXPECT_TRUE(Near(x2, y2, DataGen::kIIslands2Colour)) << std::hex << FramePixel(x2, y2).value_or(0);
}

TEST_F(LocationIDisplayTest, TheCrushedBarrelsBoardsLieApartAtTheirPlacesAndEachIsPickedUp)
{
    const std::shared_ptr<TLocationI> i = Start<TLocationI>("TLocationI");
    ASSERT_NE(i, nullptr);
    i->mWinTrap();
    i->mWinSliders(1);
    i->mI1AllowI3();
    // The stone from I3, then back to the barrel in I1.
    ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(PickUp(*i, "Stone"));
    ClickOn(*i, "_root.I1Trigg");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    RunFor(1.0f);

    // The boards' places as drawn before the barrel breaks.
    Scene& scene = *i->SubGameI1().mScene;
    std::vector<std::pair<int, int>> places;
    for (int n = 1; n <= 3; ++n) {
        const std::shared_ptr<ClipBase> clip = scene.GetClip("_root.Board" + std::to_string(n));
        ASSERT_NE(clip, nullptr) << n;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        places.emplace_back(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    Step();
    std::vector<uint32_t> before;
    for (const auto& [x, y] : places) {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        ASSERT_TRUE(pixel.has_value()) << "no frame to read";
        before.push_back(*pixel);
    }

    ASSERT_NO_FATAL_FAILURE(UseItemOn(*i, "Stone", "_root.Barrel"));
    ASSERT_TRUE(i->IsBarrelCrushed());
    RunFor(2.0f);
    Step();
    std::vector<std::shared_ptr<Item>> boards;
    std::set<std::pair<int, int>> centres;
    for (const std::shared_ptr<BaseObject>& o : i->SubGameI1().mObjects)
        if (const auto board = std::dynamic_pointer_cast<Item>(o); board && board->GetName() == "Board")
            boards.push_back(board);
    ASSERT_EQ(boards.size(), 3u);
    for (size_t n = 0; n < boards.size(); ++n) {
        const auto [x, y] = places[n];
        const std::shared_ptr<ButtonEx> button = boards[n]->GetButton();
        ASSERT_NE(button, nullptr);
        const TPoint<int> corner = button->GetAbsPos();
        const std::pair<int, int> centre(corner.mX + button->mWidth / 2, corner.mY + button->mHeight / 2);
        EXPECT_EQ(centre, places[n]) << "board " << n + 1 << " lies at its place";
        centres.insert(centre);
        EXPECT_NE(FramePixel(x, y).value_or(before[n]), before[n]) << "board " << n + 1 << " drawn at its place";
    }
    EXPECT_EQ(centres.size(), 3u) << "none lies on another";

    for (const std::shared_ptr<Item>& board : boards) {
        ASSERT_TRUE(ClickButton(board->GetButton()));
        RunFor(2.0f);
    }
    EXPECT_TRUE(i->IsStepDone(70)) << "all three boards picked up";
}

} // namespace
} // namespace Mivo
