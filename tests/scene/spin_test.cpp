// StartSpin: the angle a spin adds over its duration, its delay, and the transform it makes itself.
#include "scene/SpinCommand.h"

#include "scene/CommandManager.h"
#include "scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Mivo {
namespace {

// The angle in degrees, wrapped into (-180, 180].
float Wrapped(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    if (a <= -180.0f)
        a += 360.0f;
    return a;
}

TEST(SpinTest, TurnsBySpeedTimesDurationAfterTheDelay) {
    struct Case {
        float speed, duration, delay, dt;
        float angle;
    };
    for (const Case& c : {Case{-120.0f, 0.4f, 0.0f, 0.1f, -48.0f}, Case{-120.0f, 0.4f, 0.0f, 0.15f, -48.0f},
                          Case{90.0f, 1.0f, 0.5f, 0.25f, 90.0f}, Case{30.0f, 0.5f, 0.0f, 2.0f, 15.0f}}) {
        SCOPED_TRACE(std::to_string(c.speed) + " deg/s for " + std::to_string(c.duration) + " s, dt " +
                     std::to_string(c.dt));
        TCommandManager manager;
        auto transform = std::make_shared<TTransform>();
        auto command = StartSpin(manager, transform, c.speed, c.duration, c.delay);
        ASSERT_TRUE(command);
        EXPECT_EQ(c.delay, command->mDelay);
        for (float t = 0.0f; t < c.delay; t += c.dt) {
            manager.Update(c.dt);
            if (t + c.dt < c.delay) {
                EXPECT_EQ(0.0f, transform->GetRotationRad());
            }
        }
        for (int i = 0; i < 20; ++i)
            manager.Update(c.dt);
        EXPECT_NEAR(c.angle, Wrapped(transform->GetRotation()), 1e-3f);
        EXPECT_TRUE(manager.GetCommands().empty());
    }
}

TEST(SpinTest, WithoutATransformTheCommandHoldsANewOne) {
    TCommandManager manager;
    auto command = StartSpin(manager, nullptr, 45.0f, 1.0f, 0.0f);
    ASSERT_TRUE(command);
    // The per-frame function runs on a transform that only the command keeps alive.
    manager.Update(0.5f);
    manager.Update(0.5f);
    EXPECT_TRUE(manager.GetCommands().empty());
}

} // namespace
} // namespace Mivo
