// Minigames on damaged numbers: clip places in their scene files that are not finite or far beyond the screen,
// the sliders' tuning values that are not finite or huge, and stored progress outside the levels. Each game is
// built, clicked and left; its places stay finite and within reach, its tuning usable, its stage one of its own.
#include "fuzz/FuzzEntries.h"
#include "support/FixtureFuzzGame.h"
#include "support/TempFolder.h"

#include "base/PakInterface.h"
#include "base/TextUtils.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/MemoBoard.h"
#include "game/minigames/OrderGame.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <climits>
#include <cmath>
#include <functional>
#include <regex>

namespace Mivo {
namespace {

// Puts a bad number into the data a minigame reads, runs the game through a fuzz entry and checks
// it while it is up. GameFile fetches the scene text and ReplaceAll damages it, so the bad values
// are kept as text. A test sets its checks in mWhileShown before it calls the entry, because the
// entry builds and leaves the game before it returns. WhileShown then runs those checks from
// inside the entry. The progress test skips the scene text and passes raw bytes instead.
const char* const kBadNumbers[] = {"nan", "inf", "-inf", "3e9", "-2147483648", "1e38"};

// The scene file as the game's archives hold it.
std::string GameFile(const std::string& name)
{
    std::string bytes;
    // A file that does not open gives an empty string, not a failure. The callers notice it: an
    // empty text holds no "transx", and replacing in it changes nothing.
    PakFile* file = PakFileOpen(name, "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    size_t got = 0;
    // Appending by the count read keeps zero bytes and cuts the last, shorter chunk at its true
    // end.
    while ((got = PakFileRead(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    PakFileClose(file);
    return bytes;
}

std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& with)
{
    // The pattern is a regular expression and the replacement a format, in which $1 is the first
    // group. With trans$1="nan", transx="12" becomes transx="nan" and transy="7" becomes
    // transy="nan". Text without a match comes back unchanged.
    return std::regex_replace(text, std::regex(pattern), with);
}

class DamagedNumbersTest : public FixtureFuzzGame {
protected:
    // The places are looked at while the game is up, before it is left.
    void WhileShown(Widget& screen) override
    {
        if (mWhileShown) {
            // Half a second of play lets the game update with the damaged values before they are
            // checked.
            RunFor(0.5f);
            mWhileShown(screen);
        }
    }

    // Every widget's place, from the top of the widget tree down, finite and within reach.
    void ExpectPlacesWithinReach(const std::string& what)
    {
        size_t widgets = 0;
        // A std::function and not an auto lambda, since the walk has to call itself by name for
        // the children of each widget.
        std::function<void(const WidgetContainer&)> walk = [&](const WidgetContainer& container) {
            for (Widget* w : container.GetChildren()) {
                ++widgets;
                EXPECT_TRUE(std::isfinite(w->mX) && std::fabs(w->mX) <= Widget::kReach) << what << " " << w->mX;
                EXPECT_TRUE(std::isfinite(w->mY) && std::fabs(w->mY) <= Widget::kReach) << what << " " << w->mY;
                walk(*w);
            }
        };
        walk(*App().GetWidgetManager());
        // Without this count an empty tree would pass, as the loop would have checked nothing.
        EXPECT_GT(widgets, 0u) << what;
    }

    // The tests store lambdas that capture loop variables by reference, so one is valid just for
    // its own pass and must be replaced before the next entry call.
    std::function<void(Widget&)> mWhileShown;
};

// Byte 0 of an entry's input picks the game: order, memory board, riddle, labyrinth, sliders.
struct SceneCase {
    const char* mName;
    uint8_t mKind;
    const char* mScene;
};

class MinigameScenePlacesDamagedTest : public DamagedNumbersTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(MinigameScenePlacesDamagedTest, PlacesNotFiniteOrFarAwayAreHeldWithinReach)
{
    const SceneCase& c = GetParam();
    const std::string original = GameFile(c.mScene);
    // Stops the test when the scene has no place to damage; the passes below would otherwise run
    // an undamaged scene and prove nothing.
    ASSERT_NE(original.find("transx"), std::string::npos) << c.mScene;
    for (const char* bad : kBadNumbers) {
        SCOPED_TRACE(bad);
        // Every clip of the scene moved there at once, on both axes.
        const std::string damaged = ReplaceAll(original, "trans([xy])=\"[^\"]*\"", std::string("trans$1=\"") + bad + "\"");
        mWhileShown = [&](Widget&) { ExpectPlacesWithinReach(std::string(c.mName) + " " + bad); };
        // The length-and-character constructor keeps the kind byte even when it is 0, which a C
        // string would take for its end.
        const std::string input = std::string(1, static_cast<char>(c.mKind)) + damaged;
        // Called ahead of the entry, so the input has been handed over even if the entry crashes
        // on it.
        KeepRegressionInput("minigame_scene", std::string(c.mName) + "_places_" + bad, input);
        FuzzMinigameScene(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Games, MinigameScenePlacesDamagedTest,
                         ::testing::Values(SceneCase{"Order", 0, TH1OrderGame::kSceneFile},
                                           SceneCase{"MemoBoard", 1, "properties/SceneMemo.xml"},
                                           SceneCase{"Riddle", 2, "properties/SceneRiddle_D.xml"},
                                           SceneCase{"Labyrinth", 3, TLabirynth::kSceneFile},
                                           SceneCase{"Sliders", 4, SlidersMinigame::kSceneFile}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.mName); });

using SlidersTuningDamagedTest = DamagedNumbersTest;

TEST_F(SlidersTuningDamagedTest, TuningNotFiniteOrHugeIsRefused)
{
    const std::string original = GameFile(SlidersMinigame::kSceneFile);
    for (const char* name : {"BoardCellSize", "BoardSize", "SlidingSpeed", "NoOfDifferentTiles"}) {
        for (const char* bad : kBadNumbers) {
            SCOPED_TRACE(std::string(name) + " = " + bad);
            // The tuning is static and outlives a game. Setting usable values first keeps what one
            // pass left behind out of the next.
            SlidersMinigame::SetTuning(64.0f, 384.0f, 4.0f, 3);
            const std::string damaged = ReplaceAll(original, std::string("name=\"") + name + "\" value=\"[^\"]*\"",
                                                   std::string("name=\"") + name + "\" value=\"" + bad + "\"");
            // Fails if the scene does not hold this name followed directly by its value, in which
            // case nothing would have been damaged.
            ASSERT_NE(damaged, original);
            mWhileShown = [&](Widget&) {
                const float cell = SlidersMinigame::BoardCellSize();
                const float board = SlidersMinigame::BoardSize();
                const float speed = SlidersMinigame::SlidingSpeed();
                EXPECT_TRUE(std::isfinite(cell) && cell > 0.0f && cell <= SlidersMinigame::kMaxTunedSize) << cell;
                EXPECT_TRUE(std::isfinite(board) && board > 0.0f && board <= SlidersMinigame::kMaxTunedSize)
                    << board;
                EXPECT_TRUE(std::isfinite(speed) && speed > 0.0f) << speed;
                EXPECT_GE(SlidersMinigame::NoOfDifferentTiles(), 1);
                EXPECT_LE(SlidersMinigame::NoOfDifferentTiles(), SlidersMinigame::kMaxTiles);
                ExpectPlacesWithinReach(std::string(name) + " " + bad);
            };
            // Byte 4 is the sliders' kind, the same number as in the scene table above.
            const std::string input = std::string(1, '\x04') + damaged;
            KeepRegressionInput("minigame_scene", std::string("Sliders_") + name + "_" + bad, input);
            FuzzMinigameScene(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        }
    }
}

// Stored progress of the rotate pipes and the riddle chest outside their levels: each starts one of its stages.
using StoredProgressDamagedTest = DamagedNumbersTest;

TEST_F(StoredProgressDamagedTest, ProgressOutsideTheLevelsStartsAStageOfTheGame)
{
    for (const uint8_t kind : {uint8_t(0), uint8_t(1)}) {
        for (const int32_t stored : {INT_MAX, -1, 100, 3}) {
            SCOPED_TRACE(std::string(kind == 0 ? "rotate " : "riddle ") + std::to_string(stored));
            // Set by the hook and checked after the entry; if no game came up, the expectations
            // inside the hook would be skipped without a failure.
            bool looked = false;
            mWhileShown = [&](Widget& screen) {
                looked = true;
                if (auto* rotate = dynamic_cast<TRotateGame*>(&screen)) {
                    EXPECT_GE(rotate->GetBuildCount(), 1);
                    EXPECT_GE(rotate->GetStageCount(), 1);
                    EXPECT_GE(rotate->GetProgress(), 0);
                    // Progress counts from 0, so the stage count itself is already out of range.
                    EXPECT_LT(rotate->GetProgress(), rotate->GetStageCount());
                } else if (auto* riddle = dynamic_cast<TRiddleGame*>(&screen)) {
                    EXPECT_GE(riddle->GetProgress(), 0);
                    EXPECT_LT(riddle->GetProgress(), TRiddleGame::kRiddles);
                } else {
                    ADD_FAILURE() << "another game came up";
                }
            };
            uint8_t input[5] = {kind, 0, 0, 0, 0};
            // The stored number follows the kind byte, lowest byte first: 100 becomes 64 00 00 00
            // in hex and -1 becomes FF FF FF FF. The cast to unsigned comes before the shift so
            // that a negative number shifts as plain bits.
            for (int i = 0; i < 4; ++i)
                input[1 + i] = static_cast<uint8_t>((static_cast<uint32_t>(stored) >> (8 * i)) & 0xFFu);
            KeepRegressionInput("minigame_progress",
                                (kind == 0 ? std::string("rotate_") : std::string("riddle_")) + std::to_string(stored),
                                std::string(reinterpret_cast<const char*>(input), sizeof(input)));
            FuzzMinigameProgress(input, sizeof(input));
            EXPECT_TRUE(looked);
        }
    }
}

} // namespace
} // namespace Mivo
