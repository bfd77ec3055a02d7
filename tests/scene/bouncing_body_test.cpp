// BouncingBody: falling and landing, the body units, coming to rest, walls, the command that runs it, and a
// body without a transform.
#include "scene/BouncingBody.h"

#include "scene/CommandManager.h"
#include "scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Mivo {
namespace {

// The shared settings at their defaults for each test, and back to what they were afterwards.
class BouncingBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSaved = {BouncingBody::GetFloorY(), BouncingBody::GetGravity(), BouncingBody::sLeftWall,
                  BouncingBody::sRightWall};
        BouncingBody::SetFloorY(682.0f);
        BouncingBody::SetGravity(9.8f);
        BouncingBody::sLeftWall = 0.0f;
        BouncingBody::sRightWall = 768.0f;
    }
    void TearDown() override {
        BouncingBody::SetFloorY(mSaved[0]);
        BouncingBody::SetGravity(mSaved[1]);
        BouncingBody::sLeftWall = mSaved[2];
        BouncingBody::sRightWall = mSaved[3];
    }

    // A 20 x 40 body on a transform at (x, y) that logs its bounces and its stops.
    std::shared_ptr<BouncingBody> MakeBody(float x, float y) {
        mTransform = std::make_shared<TTransform>();
        mTransform->SetTranslation(x, y);
        auto body = std::make_shared<TSimplePhysic>(20.0f, 40.0f, mTransform);
        body->AddHitFunction([this](BouncingBody* hit, TCollisionType side) {
            mHits.push_back({side, hit->GetVelocity()});
        });
        body->AddStopFunction([this] { ++mStops; });
        return body;
    }

    struct Hit {
        TCollisionType mSide;
        MivoVector2 mVelocityBefore;
    };
    std::shared_ptr<TTransform> mTransform;
    std::vector<Hit> mHits;
    int mStops = 0;

private:
    std::vector<float> mSaved;
};

TEST_F(BouncingBodyTest, FallingBodyLandsOnTheFloorAndBouncesBackSlower) {
    auto body = MakeBody(300.0f, 600.0f);
    EXPECT_EQ(MivoVector2(300.0f, 600.0f), body->GetPosition());
    int frames = 0;
    while (mHits.empty() && frames < 100) {
        body->Update(0.02f);
        ++frames;
    }
    ASSERT_EQ(1u, mHits.size());
    EXPECT_EQ(BouncingBody::SideFloor, mHits[0].mSide);
    EXPECT_EQ(662.0f, body->GetPosition().y);
    EXPECT_EQ(MivoVector2(300.0f, 662.0f), mTransform->GetTranslation());
    const float before = mHits[0].mVelocityBefore.y;
    EXPECT_GT(before, 0.0f);
    EXPECT_FLOAT_EQ(-before * 0.4472136f, body->GetVelocity().y);
    // In the air the rest test cannot pass; on the way up the body moves away again.
    EXPECT_EQ(0, mStops);
    body->Update(0.02f);
    EXPECT_LT(body->GetPosition().y, 662.0f);
}

TEST_F(BouncingBodyTest, VelocityIsInBodyUnitsOfTheGameSize) {
    BouncingBody::SetFloorY(100000.0f);
    auto body = MakeBody(100.0f, 100.0f);
    body->SetVelocity(10.0f, 0.0f);
    body->Update(1.0f);
    // A horizontal 1 is 1024 / 80 pixels per second; gravity pulls by half of 9.8 x 768 / 20 in the second.
    EXPECT_FLOAT_EQ(228.0f, body->GetPosition().x);
    EXPECT_FLOAT_EQ(100.0f + BouncingBody::ToScreenY(4.9f), body->GetPosition().y);
    EXPECT_FLOAT_EQ(9.8f, body->GetVelocity().y);
    EXPECT_TRUE(mHits.empty());
}

TEST_F(BouncingBodyTest, BodyLyingOnTheFloorComesToRestInOneShortStep) {
    auto body = MakeBody(300.0f, 662.0f);
    body->SetVelocity(0.3f, 0.0f);
    body->Update(0.02f);
    ASSERT_EQ(1u, mHits.size());
    EXPECT_EQ(BouncingBody::SideFloor, mHits[0].mSide);
    EXPECT_NEAR(0.134f, body->GetVelocity().x, 1e-3f);
    EXPECT_NEAR(-0.088f, body->GetVelocity().y, 1e-3f);
    EXPECT_TRUE(body->IsAtRest());
    EXPECT_EQ(1, mStops);
    // At rest the update does nothing, until something wakes the body.
    const MivoVector2 resting = body->GetPosition();
    body->Update(0.5f);
    EXPECT_EQ(resting, body->GetPosition());
    body->Wake();
    body->Update(0.02f);
    EXPECT_EQ(2, mStops);
}

TEST_F(BouncingBodyTest, WallsKeepTheBodyInsideUnlessWallBounceIsOff) {
    BouncingBody::SetFloorY(100000.0f);
    auto body = MakeBody(300.0f, 100.0f);
    body->SetPosition(900.0f, 200.0f);
    // The centre sits on the wall; the box overlaps it until the next step.
    EXPECT_EQ(MivoVector2(768.0f, 200.0f), body->GetPosition());
    EXPECT_EQ(MivoVector2(768.0f, 200.0f), mTransform->GetTranslation());
    EXPECT_EQ(IRect(758, 180, 20, 40), body->GetRect());
    body->SetVelocity(2.0f, 0.0f);
    body->Update(0.01f);
    ASSERT_EQ(1u, mHits.size());
    EXPECT_EQ(BouncingBody::SideRightWall, mHits[0].mSide);
    EXPECT_EQ(758.0f, body->GetPosition().x);
    EXPECT_FLOAT_EQ(-2.0f, body->GetVelocity().x);

    body->SetPosition(5.0f, 200.0f);
    body->Update(0.01f);
    ASSERT_EQ(2u, mHits.size());
    EXPECT_EQ(BouncingBody::SideLeftWall, mHits[1].mSide);
    EXPECT_EQ(10.0f, body->GetPosition().x);
    EXPECT_FLOAT_EQ(2.0f, body->GetVelocity().x);

    body->SetWallBounce(false);
    body->SetVelocity(-50.0f, 0.0f);
    body->Update(0.1f);
    EXPECT_EQ(2u, mHits.size());
    EXPECT_LT(body->GetPosition().x, 0.0f);
}

TEST_F(BouncingBodyTest, CommandOfDurationZeroRunsForEver) {
    auto body = MakeBody(300.0f, 100.0f);
    TCommandManager manager;
    BouncingBody::Start(body, manager, 0.0f);
    ASSERT_EQ(1u, manager.GetCommands().size());
    EXPECT_EQ(std::numeric_limits<float>::max(), manager.GetCommands()[0]->mDuration);
    EXPECT_FALSE(manager.GetCommands()[0]->mSaved);
    for (int frame = 0; frame < 1000; ++frame)
        manager.Update(0.02f);
    EXPECT_EQ(1u, manager.GetCommands().size());
    // Long since at rest on the floor; the command keeps running.
    EXPECT_TRUE(body->IsAtRest());
    EXPECT_EQ(662.0f, mTransform->GetTranslation().y);

    TCommandManager timed;
    BouncingBody::Start(body, timed, 0.5f, 0.25f);
    timed.Update(0.5f);
    timed.Update(0.5f);
    EXPECT_TRUE(timed.GetCommands().empty());
}

TEST_F(BouncingBodyTest, BodyWithoutTransformAndEmptyFunctionsIsHarmless) {
    BouncingBody body(20.0f, 40.0f, std::shared_ptr<TTransform>());
    body.AddHitFunction(BouncingBody::HitFunction());
    body.AddStopFunction(BouncingBody::StopFunction());
    EXPECT_EQ(MivoVector2(0.0f, 0.0f), body.GetPosition());
    body.SetPosition(100.0f, 650.0f);
    for (int frame = 0; frame < 200; ++frame)
        body.Update(0.02f);
    EXPECT_TRUE(body.IsAtRest());
    EXPECT_EQ(662.0f, body.GetPosition().y);
    EXPECT_EQ(nullptr, body.GetTransform());
}

} // namespace
} // namespace Mivo
