// Location G in the game's OpenGL frame under X: the riddle doors' picture over the dungeon's wall until the riddle
// is won, the wall after, and their pointer on them; in the cenote the search list's first label drawn where
// "_root.List" stands; a figure put into a slot of the dungeon drawn in it, a wrong one as a right one; the raft
// named where the planks lay once it is built; G's scenery (the fish, the moved stone's shadow, the hollows'
// closers) drawn so that what lies under it shows through.
#include "LocationGFixture.h"
#include "SceneryLooks.h"

#include "graphics/Font.h"
#include "scene/Scene.h"
#include "tools/qm-data/SceneG.h"
#include "widgets/ButtonEx.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

namespace Mivo {
namespace {

class LocationGDisplayTest : public SceneryLooks<LocationGFixture> {
protected:
    bool UseOpenGl() const override { return true; }

    // Within a few steps per channel of the colour (0xAARRGGBB; alpha ignored).
    static bool Near(uint32_t pixel, uint32_t argb, int tolerance = 8)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((argb >> shift) & 0xFFu)) >
                tolerance)
                return false;
        return true;
    }

    // How many of the points where the object's own picture writes its words show their ink in the frame, leaving
    // out the points of the other's words (standing in the same place).
    int WordsSeen(const SeenFrame& frame, BaseObject& object, int& points, BaseObject* other = nullptr)
    {
        const std::shared_ptr<ButtonEx> button = object.GetButton();
        points = 0;
        if (!button)
            return 0;
        std::set<std::pair<int, int>> others;
        if (other != nullptr && other->GetButton())
            for (const WidgetPictures::WordPoint& point : Pictures().OwnWordPoints(*other->GetButton()))
                others.insert({point.mX, point.mY});
        const TPoint<int> corner = button->GetAbsPos();
        int seen = 0;
        for (const WidgetPictures::WordPoint& point : Pictures().OwnWordPoints(*button)) {
            if (others.count({point.mX, point.mY}) != 0)
                continue;
            ++points;
            const std::optional<uint32_t> pixel = frame.At(corner.mX + point.mX, corner.mY + point.mY);
            seen += pixel && Near(*pixel, point.mInk, 40) ? 1 : 0;
        }
        return seen;
    }

    // The frame's pixels in the box, row by row.
    std::vector<uint32_t> Box(int x, int y, int width, int height)
    {
        std::vector<uint32_t> pixels;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                pixels.push_back(FramePixel(x + i, y + j).value_or(0));
        return pixels;
    }
};

TEST_F(LocationGDisplayTest, TheRiddleDoorsPictureGivesWayToTheWallOnceTheRiddleIsWon)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Step();
    ASSERT_TRUE(FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY).has_value()) << "no frame to read";
    const uint32_t before = *FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY);
    EXPECT_TRUE(Near(before, DataGen::kG1RiddleColour)) << std::hex << before;
    WinRiddle(*g);
    ClickAway();
    RunFor(1.0f);
    Step();
    const uint32_t after = *FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY);
    EXPECT_TRUE(Near(after, DataGen::kG1BackgroundColour)) << std::hex << after;
}

// A new player clicks the doors where their picture is drawn, in its middle, not on the words in its corner.
TEST_F(LocationGDisplayTest, AClickInTheMiddleOfTheRiddleDoorsOpensTheRiddle)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Step();
    ASSERT_TRUE(FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY).has_value()) << "no frame to read";
    ASSERT_TRUE(Near(*FramePixel(DataGen::kG1RiddleX, DataGen::kG1RiddleY), DataGen::kG1RiddleColour))
        << "the doors are drawn there";
    Click(static_cast<float>(DataGen::kG1RiddleX), static_cast<float>(DataGen::kG1RiddleY));
    EXPECT_NE(WaitForTop<TRiddleGame>(3.0f), nullptr) << "one click on the doors opens the riddle";
}

TEST_F(LocationGDisplayTest, TheSearchListsFirstLabelIsDrawnAtTheListsPlace)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    ToCenote(*g);
    ClickAway();
    RunFor(2.5f);
    const std::shared_ptr<HiddenObjectsList> list = g->GetSearchList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsStarted());
    ASSERT_TRUE(list->IsActive());
    Font* font = HiddenObjectsList::GetFont();
    ASSERT_NE(font, nullptr);
    Step();
    const MivoVector2 at = list->GetPosition();
    EXPECT_NEAR(at.x, static_cast<float>(DataGen::kG2ListX), 1.0f);
    EXPECT_NEAR(at.y, static_cast<float>(DataGen::kG2ListY), 1.0f);
    // The first entry's line: from its text origin, as wide as its text, as high as the font's line.
    const MivoVector2 entry = list->GetEntryPosition(0);
    const int x = static_cast<int>(at.x + entry.x);
    const int height = static_cast<int>(font->GetHeight());
    const int y = static_cast<int>(at.y + entry.y) - height;
    const int width = std::max(8, static_cast<int>(font->StringWidth(list->GetEntryText(list->GetTypes()[0]))));
    const std::vector<uint32_t> shown = Box(x, y, width, height + 4);
    list->mSetActive(false);
    Step();
    const std::vector<uint32_t> hidden = Box(x, y, width, height + 4);
    list->mSetActive(true);
    int differing = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != hidden[i] ? 1 : 0;
    EXPECT_GT(differing, width / 4) << "the label's letters";
}

TEST_F(LocationGDisplayTest, AFigurePutIntoASlotIsDrawnThereRightOrWrongAfterAContinue)
{
    std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    OpenFigureSlots(*g);
    g = QuitAndContinue(g);
    ASSERT_NE(g, nullptr);
    RunFor(1.0f);
    // The middle of each slot, where its figure sits, with the slot empty and with a figure in it.
    const auto middle = [&](int slot) {
        const MivoVector2 at = g->GetFigureSlot(slot)->GetTransform()->GetTranslationAbsolute();
        return Box(static_cast<int>(at.x) - 10, static_cast<int>(at.y) - 10, 20, 20);
    };
    Step();
    const std::vector<uint32_t> empty[] = {middle(0), middle(1)};
    UseOn(*g, "FigureTurtle", "BirdSlot", 1);
    UseOn(*g, "FigureSpider", "SpiderSlot", 1);
    ASSERT_EQ(g->GetFiguresPlaced(), 1);
    RunFor(1.0f);
    Step();
    const std::vector<uint32_t> held[] = {middle(0), middle(1)};
    for (int slot : {0, 1}) {
        int differing = 0;
        for (size_t i = 0; i < held[slot].size(); ++i)
            differing += held[slot][i] != empty[slot][i] ? 1 : 0;
        EXPECT_GT(differing, 300) << "slot " << slot << ": the figure drawn over the empty slot";
    }
}

// A figure set in its hollow leaves the hollow's words in sight, both lines of "Spider hollow" and "Turtle hollow".
TEST_F(LocationGDisplayTest, AFigureSetInItsHollowLeavesTheHollowsWordsInSight)
{
    std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    OpenFigureSlots(*g);
    UseOn(*g, "FigureBird", "BirdSlot", 1);
    UseOn(*g, "FigureSpider", "SpiderSlot", 1);
    UseOn(*g, "FigureTurtle", "TurtleSlot", 1);
    RunFor(1.0f);
    Step();
    const char* const hollows[] = {"IMAGE_G1_BIRD_HOLLOW", "IMAGE_G1_SPIDER_HOLLOW", "IMAGE_G1_TURTLE_HOLLOW"};
    for (int slot = 0; slot < 3; ++slot) {
        const std::vector<WidgetPictures::WordPoint> points = Pictures().ImageWordPoints(hollows[slot]);
        ASSERT_GT(points.size(), 20u) << hollows[slot];
        const std::shared_ptr<ItemSlot>& hollow = g->GetFigureSlot(slot);
        ASSERT_NE(hollow, nullptr);
        const MivoVector2 at = hollow->GetTransform()->GetTranslationAbsolute();
        const float left = at.x - static_cast<float>(hollow->GetWidth()) / 2.0f;
        const float top = at.y - static_cast<float>(hollow->GetHeight()) / 2.0f;
        int covered = 0;
        for (const WidgetPictures::WordPoint& point : points) {
            const std::optional<uint32_t> pixel =
                FramePixel(static_cast<int>(left) + point.mX, static_cast<int>(top) + point.mY);
            ASSERT_TRUE(pixel.has_value());
            covered += Near(*pixel, 0xFF000000u | point.mInk, 40) ? 0 : 1;
        }
        EXPECT_EQ(covered, 0) << hollows[slot] << ": " << covered << " of " << points.size()
                              << " points of its words covered";
    }
}

// The riddle's pointer stands on the doors its click opens, all the way through its bob, and a click on it opens
// the riddle.
TEST_F(LocationGDisplayTest, TheRiddlesPointerStandsOnTheDoorsItOpens)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    // Come to its place.
    for (int i = 0; i < 50 && g->GetRiddlePointer()->GetSlideCommand(); ++i)
        RunFor(0.1f);
    ASSERT_EQ(g->GetRiddlePointer()->GetSlideCommand(), nullptr);
    const std::shared_ptr<ButtonEx> doors = g->GetRiddleDoor()->GetButton();
    const std::shared_ptr<ActiveObject> pointer = g->GetRiddlePointer()->GetPointerObject();
    ASSERT_NE(doors, nullptr);
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(pointer->GetButton(), nullptr);
    const TPoint<int> door = doors->GetAbsPos();
    std::string off;
    for (int i = 0; i < 40 && off.empty(); ++i) {
        RunFor(0.1f);
        const std::shared_ptr<ButtonEx> own = pointer->GetButton();
        const TPoint<int> at = own->GetAbsPos();
        // Its area bobs with it.
        if (at.mX < door.mX || at.mY < door.mY || at.mX + own->mWidth > door.mX + doors->mWidth ||
            at.mY + own->mHeight > door.mY + doors->mHeight)
            off = "the pointer at (" + std::to_string(at.mX) + ", " + std::to_string(at.mY) + "), " +
                  std::to_string(own->mWidth) + " x " + std::to_string(own->mHeight) + ", off the doors at (" +
                  std::to_string(door.mX) + ", " + std::to_string(door.mY) + "), " + std::to_string(doors->mWidth) +
                  " x " + std::to_string(doors->mHeight);
    }
    EXPECT_EQ(off, "");
    ASSERT_TRUE(ClickButton(pointer->GetButton()));
    EXPECT_NE(WaitForTop<TRiddleGame>(3.0f), nullptr) << "a click on the pointer opens the riddle";
}

// Once the rope has bound the planks into a raft, the words at the water's edge name the raft; the planks' words
// are gone with the planks.
TEST_F(LocationGDisplayTest, TheBuiltRaftIsNamedWhereThePlanksLay)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    FinishSearch(*g);
    const std::shared_ptr<Item> lever = FindItem(*g, "Lever");
    ASSERT_NE(lever, nullptr);
    ASSERT_TRUE(ClickButton(lever->GetButton()));
    RunFor(2.0f);
    Give(*g, TLocationG::kRope);
    UseOn(*g, "Lever", "StoneTrigg", 2);
    ClickAway();
    ClickObject(*g, "LeverOk");
    RunFor(1.5f);
    ClickAway();
    UseOn(*g, "Rope", "PlanksTrigg", 2);
    RunFor(1.5f);
    ClickAway();
    ASSERT_TRUE(g->GetRaftBorder()->IsActive()) << "the raft is built";
    const SeenFrame frame = DrawFrameNow();
    int planksPoints = 0;
    int raftPoints = 0;
    // The raft lies where the planks lay: its own letters are not the planks'.
    const int planks = WordsSeen(frame, *g->GetPlanks(), planksPoints, g->GetRaftBorder().get());
    const int raft = WordsSeen(frame, *g->GetRaftBorder(), raftPoints);
    ASSERT_GT(raftPoints, 10) << "the raft has words of its own";
    ASSERT_GT(planksPoints, 10) << "the planks have words of their own, not the raft's";
    EXPECT_EQ(raft, raftPoints) << "the raft's words in sight";
    EXPECT_EQ(planks, 0) << "of the planks' " << planksPoints << " word points, seen over the raft";
}

// The scenery of G that no click uses, seen where it is drawn: what lies under it shows through it, so a player
// does not take it for a thing to click (the fish in its jump, the shadow the moved stone leaves, the hollows'
// closers the wheel slides aside).
struct sSceneryCase {
    const char* mName;
    const char* mPath;
    const char* mImage;
    int mWidth;
    int mHeight;
    // Only the middle of a turning picture is judged.
    int mReach;
};

void PrintTo(const sSceneryCase& scenery, std::ostream* out)
{
    *out << scenery.mName;
}

class GSceneryDisplayTest : public LocationGDisplayTest, public ::testing::WithParamInterface<sSceneryCase> {
protected:
    // Played by clicks to where the scenery is drawn; the scene it is drawn in.
    Scene* PlayTo(TLocationG& g, const std::string& name)
    {
        if (name == "fish") {
            ToCenote(g);
            ClickAway();
            // In the middle of a jump, away from the splashes where it leaves and meets the water.
            Scene& scene = *g.SubGameG2().mScene;
            for (int i = 0; i < 1500; ++i) {
                Step();
                const auto fish = scene.GetContentAs<TImageExRenderable>("_root.Fish.imClip.im");
                const auto clip = scene.GetClip("_root.Fish.imClip");
                const auto out = scene.GetClip("_root.Fish.jumpOut");
                const auto in = scene.GetClip("_root.Fish.jumpIn");
                if (!fish || !clip || !out || !in || !fish->IsVisible())
                    continue;
                const MivoVector2 at = clip->GetTranslationAbsolute();
                const auto away = [&at](const MivoVector2& from) {
                    return std::hypot(at.x - from.x, at.y - from.y) > 30.0f;
                };
                if (away(out->GetTranslationAbsolute()) && away(in->GetTranslationAbsolute()))
                    return &scene;
            }
            ADD_FAILURE() << "no fish jumped";
            return nullptr;
        }
        if (name == "shadow") {
            FinishSearch(g);
            const std::shared_ptr<Item> lever = FindItem(g, "Lever");
            if (!lever || !ClickButton(lever->GetButton()))
                return nullptr;
            RunFor(2.0f);
            UseOn(g, "Lever", "StoneTrigg", 2);
            ClickAway();
            ClickObject(g, "LeverOk");
            RunFor(2.0f);
            ClickAway();
            return g.SubGameG2().mScene.get();
        }
        OpenFigureSlots(g);
        RunFor(1.0f);
        return g.SubGameG1().mScene.get();
    }
};

TEST_P(GSceneryDisplayTest, LetsWhatLiesUnderItShowThrough)
{
    const sSceneryCase& scenery = GetParam();
    // The fish jumps in each scene within a few seconds.
    SetAmbientRandom({nullptr, [](float) { return 0.0f; }, [] { return 0; }});
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Scene* scene = PlayTo(*g, scenery.mName);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string> faults =
        NotSeenThrough(*scene, scenery.mPath, scenery.mImage, scenery.mWidth, scenery.mHeight, scenery.mReach);
    EXPECT_TRUE(faults.empty()) << faults.size() << " points, the first " << faults.front();
}

INSTANTIATE_TEST_SUITE_P(G, GSceneryDisplayTest,
                         ::testing::Values(sSceneryCase{"fish", "_root.Fish.imClip", "IMAGE_G_FISH", 40, 20, 3},
                                           sSceneryCase{"shadow", "_root.StalShadow", "IMAGE_G2_SHADOW", 120, 60, -1},
                                           sSceneryCase{"closer", "_root.Closer2", "IMAGE_G1_CLOSER", 46, 46, -1}),
                         [](const ::testing::TestParamInfo<sSceneryCase>& info) { return std::string(info.param.mName); });

} // namespace
} // namespace Mivo
