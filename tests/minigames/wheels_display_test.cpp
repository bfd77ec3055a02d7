// The wheels minigame drawn by OpenGL in a real window: the four wheels at their values' angles, the good
// glow in the goal's colour, five arms at their angles after a solved stage, and the rule in sight: each wheel's mark
// points at a notch in the colour of the orientation it shows, and the goal's sign in the middle has the goal's.
#include "WheelsSceneFixture.h"

#include "game/core/Hint.h"
#include "tools/qm-data/Wheels.h"

#include <cmath>
#include <cstdlib>

namespace Mivo {
namespace {

using Wheels = DataGen::WheelsLayout;

class WheelsDisplayTest : public WheelsSceneTest {
protected:
    bool UseOpenGl() const override { return true; }
    // Real frames are slow to draw: fewer of them over the same game time.
    void SetUp() override
    {
        WheelsSceneTest::SetUp();
        SetStep(0.04f);
    }

    // The point at the distance along the direction (degrees, counter-clockwise on the screen) from (x, y).
    static MivoVector2 Along(float x, float y, float degrees, float distance)
    {
        const float radians = degrees * 3.14159265f / 180.0f;
        return MivoVector2(x + distance * std::cos(radians), y - distance * std::sin(radians));
    }
    static MivoVector2 WheelCentre(float armDegrees)
    {
        return Along(Wheels::kTableX, Wheels::kTableY, armDegrees, Wheels::kArmLength);
    }
    // The frame's pixel is the colour within the tolerance on each channel.
    ::testing::AssertionResult PixelIs(const MivoVector2& at, uint32_t rgb, int tolerance = 12)
    {
        const std::optional<uint32_t> pixel = FramePixel(static_cast<int>(std::lround(at.x)),
                                                         static_cast<int>(std::lround(at.y)));
        if (!pixel)
            return ::testing::AssertionFailure() << "no frame";
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((*pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) >
                tolerance)
                return ::testing::AssertionFailure()
                       << std::hex << "0x" << *pixel << " at (" << at.x << ", " << at.y << "), not 0x" << rgb;
        return ::testing::AssertionSuccess();
    }
};

constexpr uint32_t kMark = Wheels::kMarkColour & 0xFFFFFFu;
constexpr uint32_t kWheel = Wheels::kWheelColour & 0xFFFFFFu;
constexpr uint32_t kGoodGlow = 0xDC00EFu;
constexpr uint32_t kArm = 0x8A6A3Au;
// On the stick, clear of the table's top and of the HUD's pictures at the left edge of the middle.
constexpr float kArmSample = 130.0f;

TEST_F(WheelsDisplayTest, WheelsShowTheirValuesAndTheGoalGlows)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    // Wheel a shows value a - 1; only wheel 2 shows the goal, 1.
    game->SetValues({0, 1, 2, 3});
    game->RotateWheelsToValues(0.0f);
    game->UpdateGoodGlows(false);
    RunFor(0.1f);
    // The frame is read once nothing is loading behind it (slow on a loaded machine).
    ASSERT_TRUE(WaitForLoading());

    for (int arm = 1; arm <= 4; ++arm) {
        SCOPED_TRACE(arm);
        const float armAngle = 90.0f * (arm - 0.5f);
        const float wheelAngle = 90.0f * ((arm - 1) + 0.5f);
        const MivoVector2 centre = WheelCentre(armAngle);
        // The mark points the wheel's way; the opposite side is the plain wheel.
        EXPECT_TRUE(PixelIs(Along(centre.x, centre.y, armAngle + wheelAngle, Wheels::kMarkOffset), kMark));
        EXPECT_TRUE(PixelIs(Along(centre.x, centre.y, armAngle + wheelAngle + 180.0f, Wheels::kMarkOffset), kWheel));
        EXPECT_TRUE(PixelIs(Along(centre.x, centre.y, armAngle + wheelAngle + 90.0f, Wheels::kMarkOffset), kWheel));
        const MivoVector2 ring = Along(centre.x, centre.y, armAngle + 90.0f,
                                       (Wheels::kGoodGlowInner + Wheels::kGoodGlowOuter) * 0.5f);
        if (arm == 2)
            EXPECT_TRUE(PixelIs(ring, kGoodGlow)) << "the goal's colour";
        else
            EXPECT_FALSE(PixelIs(ring, kGoodGlow, 40)) << "no glow off the goal";
    }
}

TEST_F(WheelsDisplayTest, FiveArmsStandAtTheirAnglesAfterAStage)
{
    const auto game = Open("D");
    ASSERT_NE(game, nullptr);
    RunFor(1.0f);
    ASSERT_TRUE(WaitForLoading());
    for (int arm = 1; arm <= 4; ++arm)
        EXPECT_TRUE(PixelIs(Along(Wheels::kTableX, Wheels::kTableY, 90.0f * (arm - 0.5f), kArmSample), kArm)) << arm;

    std::vector<int> values(4, game->GetGoal());
    values[0] = (values[0] + 3) % 4;
    values[game->GetLinks()[0]] = (values[game->GetLinks()[0]] + 3) % 4;
    game->SetValues(values);
    ClickWheel(*game, 1);
    RunFor(game->GetWheelsRotationTime() + TMinigameWheels2D::kNextStageDelay + game->GetNextStageTime() + 0.2f);
    ASSERT_EQ(game->GetWheelCount(), 5);
    ASSERT_TRUE(WaitForLoading());
    for (int arm = 1; arm <= 5; ++arm) {
        SCOPED_TRACE(arm);
        EXPECT_TRUE(PixelIs(Along(Wheels::kTableX, Wheels::kTableY, 72.0f * (arm - 0.5f), kArmSample), kArm));
        // And its wheel at the arm's end.
        const MivoVector2 centre = WheelCentre(72.0f * (arm - 0.5f));
        EXPECT_FALSE(PixelIs(centre, kArm, 40));
    }
    EXPECT_FALSE(PixelIs(Along(Wheels::kTableX, Wheels::kTableY, 45.0f, kArmSample), kArm)) << "the old first angle";
}

// What "lines up" means is drawn: round each wheel a notch for each orientation in that goal's colour, the mark
// pointing at the one of the orientation shown, and the goal's sign above the RESET stone in the goal's colour from
// the first stage on. A wheel turned by a click points at its next notch.
TEST_F(WheelsDisplayTest, EachMarkPointsAtTheNotchOfItsColourAndTheMiddleShowsTheGoals)
{
    const auto game = Open("K");
    ASSERT_NE(game, nullptr);
    RunFor(1.5f);
    ASSERT_TRUE(WaitForLoading());
    const float notch = (Wheels::kNotchInner + Wheels::kNotchOuter) * 0.5f;
    const auto expectNotches = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int arm = 1; arm <= 4; ++arm) {
            SCOPED_TRACE(arm);
            const float armAngle = 90.0f * (arm - 0.5f);
            const MivoVector2 centre = WheelCentre(armAngle);
            const int value = game->GetValues()[static_cast<size_t>(arm - 1)];
            const float markAngle = armAngle + 90.0f * (value + 0.5f);
            EXPECT_TRUE(PixelIs(Along(centre.x, centre.y, markAngle, Wheels::kMarkOffset), kMark));
            EXPECT_TRUE(PixelIs(Along(centre.x, centre.y, markAngle, notch),
                                Wheels::kGoalColours[value] & 0xFFFFFFu)) << "the notch the mark points at";
        }
    };
    expectNotches("scrambled");
    const uint32_t goal = Wheels::kGoalColours[game->GetGoal()] & 0xFFFFFFu;
    EXPECT_TRUE(PixelIs(MivoVector2(Wheels::kTableX + 22.0f, Wheels::kTableY + Wheels::kSignY), goal))
        << "the goal's sign";

    ClickWheel(*game, 1);
    RunFor(game->GetWheelsRotationTime() + 0.3f);
    ASSERT_EQ(game->GetWheelCount(), 4);
    ASSERT_TRUE(WaitForLoading());
    expectNotches("wheel 1 turned");
}

TEST_F(WheelsDisplayTest, AFirstGameDrawsItsTutorialsMessageOverTheTable)
{
    const auto game = Open("D", kNoStoredCount, std::string(), false);
    ASSERT_NE(game, nullptr);
    RunFor(1.5f);
    ASSERT_TRUE(WaitForLoading());
    ASSERT_TRUE(game->GetPanelHint()->IsActive());
    EXPECT_EQ(game->GetPanelHint()->GetText(), "WHEELS2D_TUT_LAUNCH");
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> with = FramePixels(width, height);
    ASSERT_FALSE(with.empty());
    game->HidePanel();
    RunFor(1.0f);
    int width2 = 0;
    int height2 = 0;
    const std::vector<uint32_t> without = FramePixels(width2, height2);
    ASSERT_EQ(with.size(), without.size());
    // The message stands over the scene: many pixels of the frame's middle band change when it goes.
    int changed = 0;
    for (int y = height / 4; y < 3 * height / 4; y += 4)
        for (int x = width / 4; x < 3 * width / 4; x += 4)
            changed += with[static_cast<size_t>(y * width + x)] != without[static_cast<size_t>(y * width + x)] ? 1 : 0;
    EXPECT_GT(changed, 200) << "the message was drawn";
}

} // namespace
} // namespace Mivo
