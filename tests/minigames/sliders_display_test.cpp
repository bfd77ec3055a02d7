// The sliders minigame in the game's OpenGL frame under X: the cover gone, the floor's tiles, the lock under the
// exit, the key block on its cells with the key on it, and the tutorial's first message over the board; every
// block's word in sight on every board; the key of a won stage flies to that stage's counter.
#include "support/GameFixture.h"
#include "support/SlidersFixture.h"
#include "support/WidgetPictures.h"

#include "game/core/Hint.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "tools/qm-data/Sliders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Mivo {
namespace {

namespace Sliders = DataGen::SlidersData;

class SlidersDisplayTest : public GameFixture {
protected:
    bool StrictLookups() const override { return true; }
    bool UseOpenGl() const override { return true; }

    // A board of the instance with its random source fixed, shown, loaded and its dust settled; null when it did
    // not load.
    std::shared_ptr<SlidersMinigame> ShowSettled(const char* instance)
    {
        auto game = std::make_shared<SlidersMinigame>(&App(), instance);
        game->SetRandomSource([] { return 0; });
        Show(game);
        if (!WaitForLoading())
            return nullptr;
        RunFor(3.0f);
        return game;
    }

    ::testing::AssertionResult Near(int x, int y, uint32_t argb, int tolerance = 12)
    {
        const std::optional<uint32_t> pixel = FramePixel(x, y);
        if (!pixel)
            return ::testing::AssertionFailure() << "no frame";
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((*pixel >> shift) & 0xFF);
            const int want = static_cast<int>((argb >> shift) & 0xFF);
            if (std::abs(got - want) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << *pixel
                                                     << ", not near " << argb;
        }
        return ::testing::AssertionSuccess();
    }

    // Whether the pixel is the ink, or the ink mixed with the band under it with the ink at least half.
    static bool MostlyInk(uint32_t pixel, uint32_t ink, uint32_t band)
    {
        float along = 0.0f;
        float length = 0.0f;
        for (int shift : {0, 8, 16}) {
            const float d = static_cast<float>((band >> shift) & 0xFF) - static_cast<float>((ink >> shift) & 0xFF);
            along += d * (static_cast<float>((pixel >> shift) & 0xFF) - static_cast<float>((ink >> shift) & 0xFF));
            length += d * d;
        }
        const float mix = length > 0.0f ? std::clamp(along / length, 0.0f, 1.0f) : 0.0f;
        if (mix > 0.5f)
            return false;
        for (int shift : {0, 8, 16}) {
            const float i = static_cast<float>((ink >> shift) & 0xFF);
            const float expected = i + mix * (static_cast<float>((band >> shift) & 0xFF) - i);
            if (std::fabs(static_cast<float>((pixel >> shift) & 0xFF) - expected) > 24.0f)
                return false;
        }
        return true;
    }
};

TEST_F(SlidersDisplayTest, BoardFloorLockKeyAndTheTutorialsMessage)
{
    ASSERT_TRUE(UseProfile(1));
    auto game = ShowSettled("Zero");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetCover(), nullptr);
    EXPECT_FALSE(game->GetCover()->mVisible) << "the cover was lifted";
    ASSERT_NE(game->GetBoard(), nullptr);
    EXPECT_EQ(game->GetPanelHint()->GetText(), "SLIDERS_TUT_LAUNCH");
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> withMessage = FramePixels(width, height);
    ASSERT_FALSE(withMessage.empty());

    // The same board once the tutorial was seen: the board as the player plays it.
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    game = ShowSettled("Zero");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetBoard(), nullptr);
    const std::vector<uint32_t> board = FramePixels(width, height);
    ASSERT_EQ(board.size(), withMessage.size());
    int changed = 0;
    for (size_t i = 0; i < board.size(); ++i)
        changed += board[i] != withMessage[i] ? 1 : 0;
    EXPECT_GT(changed, 10000) << "the message and its layer covered part of the screen";

    const SlidersMinigame::SlidersGame& b = *game->GetBoard();
    const float cell = static_cast<float>(Sliders::kBoardSize) / b.GetDimension();
    const auto centreX = [&](int col) { return static_cast<int>(Sliders::kBoardX + (col - 0.5f) * cell); };
    const auto centreY = [&](int row) { return static_cast<int>(Sliders::kBoardY + (row - 0.5f) * cell); };
    // Every tile is the first picture (the random source answers 0): the floor's colour on every empty cell.
    int tiles = 0;
    for (int r = 1; r <= b.GetDimension(); ++r)
        for (int c = 1; c <= b.GetDimension(); ++c)
            if (b.GetGrid()[r][c] == SlidersMinigame::kEmpty) {
                EXPECT_TRUE(Near(centreX(c), centreY(r), Sliders::kTileColour)) << r << "," << c;
                ++tiles;
            }
    EXPECT_GT(tiles, 0);
    // The lock hangs under the exit's column, below the board; its word in its middle, its colour by its side.
    EXPECT_TRUE(Near(centreX(b.GetExitCol()) - static_cast<int>(cell * 0.45f),
                     static_cast<int>(Sliders::kBoardY + Sliders::kBoardSize + 20), Sliders::kLockColour));
    // The key block stands in the exit's column, two cells long; the key lies just below its middle.
    const SlidersMinigame::Block& key = b.GetBlocks()[static_cast<size_t>(b.KeyBlockIndex())];
    const int keyX = centreX(key.col);
    const float keyBelowMiddle = 0.8f * Sliders::kKeySize * 0.5f - 0.8f * Sliders::kKeyHeight * 0.5f;
    const int keyY = static_cast<int>(Sliders::kBoardY + (key.row - 1 + key.length * 0.5f) * cell +
                                      keyBelowMiddle * cell / Sliders::kCellSize);
    // Beside its word, which stands in its middle.
    EXPECT_TRUE(Near(keyX - static_cast<int>(0.8f * 14.0f * cell / Sliders::kCellSize), keyY, Sliders::kKeyColour));
    for (int i = 0; i < key.length; ++i)
        EXPECT_TRUE(Near(keyX + static_cast<int>(cell * 0.35f), centreY(key.row + i) + 8, Sliders::kBlockColour)) << i;
}

// A new player met an unnamed yellow bar and an unnamed blue square: the key and the lock it slides into say what
// they are, in the lesson's words, where they are drawn on each board size.
TEST_F(SlidersDisplayTest, TheKeyAndTheLockAreNamedWhereTheyAreDrawn)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    const std::function<std::shared_ptr<ClipBase>(const std::shared_ptr<ClipBase>&, const std::string&)> find =
        [&find](const std::shared_ptr<ClipBase>& from, const std::string& name) -> std::shared_ptr<ClipBase> {
        if (!from)
            return nullptr;
        if (from->GetName() == name)
            return from;
        for (const std::shared_ptr<ClipBase>& child : from->GetChildren())
            if (const std::shared_ptr<ClipBase> found = find(child, name))
                return found;
        return nullptr;
    };
    for (const char* instance : {"Zero", "Third", "Fourth"}) {
        SCOPED_TRACE(instance);
        GetCurrentProfile()->SetInt(SlidersMinigame::ProgressKey(instance), 3);
        auto game = ShowSettled(instance);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->GetBoard(), nullptr);
        const SlidersMinigame::SlidersGame& b = *game->GetBoard();
        ASSERT_GE(b.KeyBlockIndex(), 0);
        const std::shared_ptr<ClipBase> block = b.GetBlocks()[static_cast<size_t>(b.KeyBlockIndex())].clip;
        ASSERT_NE(block, nullptr);
        const std::shared_ptr<Scene> scene = block->GetScene();
        ASSERT_NE(scene, nullptr);
        const int dimension = b.GetDimension();
        const std::string lockId = "IMAGE_MINIGAME_SLIDERS_KEY_LOCK_" + std::to_string(dimension);
        struct sNamed {
            std::shared_ptr<ClipBase> mClip;
            std::string mId;
            float mWidth;
            float mHeight;
            uint32_t mColour;
        };
        const sNamed named[] = {
            {find(block, "KeyImage"), "IMAGE_MINIGAME_SLIDERS_KEY", static_cast<float>(Sliders::kKeySize),
             static_cast<float>(Sliders::kKeySize), Sliders::kKeyColour},
            {find(scene->GetClip("_root"), "Lock"), lockId, static_cast<float>(Sliders::kBoardSize / dimension),
             static_cast<float>(Sliders::kLockHeight), Sliders::kLockColour},
        };
        for (const sNamed& n : named) {
            ASSERT_NE(n.mClip, nullptr) << n.mId;
            const std::vector<WidgetPictures::WordPoint> points = Pictures().ImageWordPoints(n.mId);
            EXPECT_GT(points.size(), 10u) << n.mId << " carries its word";
            const MivoTransform2D world = n.mClip->GetWorldTransform();
            int seen = 0;
            for (const WidgetPictures::WordPoint& point : points) {
                const MivoVector2 at = world.TransformPoint(
                    MivoVector2(point.mX + 0.5f - n.mWidth * 0.5f, point.mY + 0.5f - n.mHeight * 0.5f));
                bool here = false;
                for (int dy = -1; dy <= 1 && !here; ++dy)
                    for (int dx = -1; dx <= 1 && !here; ++dx)
                        if (const std::optional<uint32_t> pixel =
                                FramePixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy))
                            here = MostlyInk(*pixel, point.mInk, n.mColour);
                seen += here ? 1 : 0;
            }
            EXPECT_GE(seen * 10, static_cast<int>(points.size()) * 9)
                << n.mId << ": " << seen << " of " << points.size() << " points of its word show their ink";
        }
    }
}

// A block is read by its word: on every board of every instance (boards of 5, 6 and 7 cells a side, each drawn at
// its own scale), every point of every block's word shows its ink in the frame, the key block's too: neither the
// key nor an arrow lies over it, and no letter blurs into the block.
TEST_F(SlidersDisplayTest, EveryBlocksWordIsInSightOnEveryBoard)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    for (const char* instance : {"Zero", "First", "Second", "Third", "Fourth"})
        for (int stage = 1; stage <= 3; ++stage) {
            SCOPED_TRACE(std::string(instance) + " stage " + std::to_string(stage));
            GetCurrentProfile()->SetInt(SlidersMinigame::ProgressKey(instance), stage);
            auto game = ShowSettled(instance);
            ASSERT_NE(game, nullptr);
            ASSERT_NE(game->GetBoard(), nullptr);
            ASSERT_EQ(game->GetStage(), stage);
            const SlidersMinigame::SlidersGame& b = *game->GetBoard();
            ASSERT_GE(b.KeyBlockIndex(), 0);
            for (size_t i = 0; i < b.GetBlocks().size(); ++i) {
                const SlidersMinigame::Block& block = b.GetBlocks()[i];
                ASSERT_NE(block.clip, nullptr);
                std::shared_ptr<ClipBase> picture;
                for (const std::shared_ptr<ClipBase>& child : block.clip->GetChildren())
                    if (child && child->GetName() == "SliderImage")
                        picture = child;
                ASSERT_NE(picture, nullptr) << i;
                const std::string id = "IMAGE_MINIGAME_SLIDERS_BLOCK_" + std::to_string(block.length == 2 ? 2 : 3);
                const float width = Sliders::kCellSize - 4.0f;
                const float height = block.length * Sliders::kCellSize - 4.0f;
                const MivoTransform2D world = picture->GetWorldTransform();
                const std::vector<WidgetPictures::WordPoint> points = Pictures().ImageWordPoints(id);
                ASSERT_FALSE(points.empty()) << id;
                // The band the word is written on: its colour shows just above the letters' tops.
                int top = points.front().mY;
                for (const WidgetPictures::WordPoint& point : points)
                    top = std::min(top, point.mY);
                const uint32_t band = Pictures().ImagePixelAt(id, points.front().mX, top - 1) & 0xFFFFFFu;
                int words = 0;
                std::vector<std::string> missed;
                for (const WidgetPictures::WordPoint& point : points) {
                    const MivoVector2 at = world.TransformPoint(
                        MivoVector2(point.mX + 0.5f - width * 0.5f, point.mY + 0.5f - height * 0.5f));
                    ++words;
                    bool seen = false;
                    // At the point or beside it (a filtered edge), its ink, or on a board drawn smaller than the
                    // picture, its ink blended with its band at least half and half.
                    for (int dy = -1; dy <= 1 && !seen; ++dy)
                        for (int dx = -1; dx <= 1 && !seen; ++dx)
                            if (const std::optional<uint32_t> pixel =
                                    FramePixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy))
                                seen = MostlyInk(*pixel, point.mInk, band);
                    if (!seen)
                        missed.push_back("(" + std::to_string(static_cast<int>(at.x)) + ", " +
                                         std::to_string(static_cast<int>(at.y)) + ") [" + std::to_string(point.mX) +
                                         ", " + std::to_string(point.mY) + " of the picture]");
                }
                EXPECT_GT(words, 20) << id << " carries its word";
                std::string where;
                for (size_t m = 0; m < missed.size() && m < 8; ++m)
                    where += " " + missed[m];
                EXPECT_TRUE(missed.empty()) << "block " << i << (block.isKey ? " (the key block)" : "") << ": "
                                            << missed.size() << " of the " << words
                                            << " points of its word do not show their ink:" << where;
            }
        }
}

// Where the key's flight ends, not only that it starts: on the counter of the stage just won.
TEST_F(SlidersDisplayTest, TheKeyOfAWonStageFliesToThatStagesCounter)
{
    ASSERT_TRUE(UseProfile(1));
    ProfileAddCompletedGame(SlidersMinigame::kClassName);
    auto game = ShowSettled("First");
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    const int stage = game->GetStage();
    // The clock stops at the win: the flight is watched from its start.
    SlidersDriver::PlayStage(
        *game, [this](int id) { return ClickWidget(id); },
        [&](float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / GetStep() + 0.5f) && game->GetStage() == stage; ++i)
                Step();
        });
    ASSERT_NE(game->GetStage(), stage) << "the stage is won";
    const Scene& scene = *game->GetOwnScene();
    const std::shared_ptr<ClipBase> key = scene.GetClip("_root.FlyingKey");
    const std::shared_ptr<ClipBase> counter =
        scene.GetClip("_root.root2.StageCounter" + std::to_string(stage) + ".im");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(counter, nullptr);
    const MivoVector2 from = key->GetTranslationAbsolute();
    const MivoVector2 to = counter->GetTranslationAbsolute();
    RunFor(1.0f);
    const MivoVector2 at = key->GetTranslationAbsolute();
    EXPECT_GT(std::hypot(to.x - from.x, to.y - from.y), 50.0f) << "the key starts away from the counter";
    EXPECT_LT(std::hypot(at.x - to.x, at.y - to.y), 3.0f)
        << "the key ends at (" << at.x << ", " << at.y << "), its counter is at (" << to.x << ", " << to.y << ")";
}

} // namespace
} // namespace Mivo
