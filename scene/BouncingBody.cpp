// BouncingBody: the shared settings, the step with its floor and wall bounces and the rest test.
#include "scene/BouncingBody.h"

#include "bindings/BoundCall.h"
#include "graphics/Renderer.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Transform.h"

#include <cmath>
#include <limits>

namespace Mivo {

namespace {
constexpr float kStartLeftWall = 0.0f;
constexpr float kStartRightWall = 768.0f;
constexpr float kStartFloorY = 682.0f;
constexpr float kStartGravity = 9.8f;
} // namespace

float BouncingBody::sLeftWall = kStartLeftWall;
float BouncingBody::sRightWall = kStartRightWall;
float BouncingBody::sFloorY = kStartFloorY;
float BouncingBody::sGravity = kStartGravity;

void BouncingBody::ResetGlobals()
{
    sLeftWall = kStartLeftWall;
    sRightWall = kStartRightWall;
    sFloorY = kStartFloorY;
    sGravity = kStartGravity;
}

void BouncingBody::SetFloorY(float y)
{
    sFloorY = y;
}

float BouncingBody::GetFloorY()
{
    return sFloorY;
}

void BouncingBody::SetGravity(float gravity)
{
    sGravity = gravity;
}

float BouncingBody::GetGravity()
{
    return sGravity;
}

float BouncingBody::ToScreenY(float v)
{
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    return v * static_cast<float>(height) / 20.0f;
}

BouncingBody::BouncingBody(float width, float height, const std::shared_ptr<TTransform>& transform)
    : mAtRest(false), mWallBounce(true), mX(0.0f), mY(0.0f), mVX(0.0f), mVY(0.0f), mHalfWidth(width * 0.5f),
      mHalfHeight(height * 0.5f), mRestitution(std::sqrt(0.2f)), mTransform(transform)
{
    if (mTransform) {
        const MivoVector2 position = mTransform->GetTranslationAbsolute();
        mX = position.x;
        mY = position.y;
    }
}

BouncingBody::BouncingBody(float width, float height, const std::shared_ptr<Clip>& clip)
    : BouncingBody(width, height, clip ? clip->GetTransform() : std::shared_ptr<TTransform>())
{
}

BouncingBody::~BouncingBody() = default;

void BouncingBody::SetVelocity(float vx, float vy)
{
    mVX = vx;
    mVY = vy;
    Wake();
}

void BouncingBody::SetPosition(float x, float y)
{
    // The centre is clamped, not the box: a body put beyond a wall overlaps it until its next step.
    mX = std::fmax(sLeftWall, std::fmin(x, sRightWall));
    mY = std::fmin(y, sFloorY);
    MoveTransform();
    Wake();
}

IRect BouncingBody::GetRect() const
{
    return IRect(static_cast<int>(mX - mHalfWidth), static_cast<int>(mY - mHalfHeight),
                 static_cast<int>(mHalfWidth * 2.0f), static_cast<int>(mHalfHeight * 2.0f));
}

void BouncingBody::OnHit(eSide side)
{
    // By index and through copies: a hit function may add or clear functions.
    for (size_t i = 0; i < mHitFunctions.size(); ++i) {
        const HitFunction hit = mHitFunctions[i];
        if (hit)
            hit(this, side);
    }
}

void BouncingBody::Stop()
{
    mAtRest = true;
    for (size_t i = 0; i < mStopFunctions.size(); ++i) {
        const StopFunction stop = mStopFunctions[i];
        if (stop)
            stop();
    }
}

void BouncingBody::MoveTransform()
{
    if (mTransform)
        mTransform->mTTransformSetTranslationAbsolute(mX, mY);
}

void BouncingBody::Update(float dt)
{
    if (mAtRest)
        return;
    int width = 0;
    int height = 0;
    GetAppSize(width, height);
    const float dx = static_cast<float>(width) * (dt * mVX) / 80.0f;
    const float dy = static_cast<float>(height) * (dt * mVY + 0.5f * sGravity * dt * dt) / 20.0f;
    mVY += sGravity * dt;
    mX += dx;
    mY += dy;

    if (sFloorY <= mY + mHalfHeight) {
        OnHit(SideFloor);
        mVY = -mVY * mRestitution;
        mVX = mVX * mRestitution;
        mY = sFloorY - mHalfHeight;
    }
    if (mWallBounce) {
        // Walls keep the full speed.
        if (sLeftWall >= mX - mHalfWidth) {
            OnHit(SideLeftWall);
            mVX = -mVX;
            mX = sLeftWall + mHalfWidth;
        }
        if (sRightWall <= mX + mHalfWidth) {
            OnHit(SideRightWall);
            mVX = -mVX;
            mX = sRightWall - mHalfWidth;
        }
    }

    // Height above the floor in pixels against the squared speed in body units: a body high in the air never
    // rests, one on the floor rests once its speed is below about 0.316.
    const float speedSquared = mVX * mVX + mVY * mVY;
    if ((sFloorY - mY - mHalfHeight) + 0.5f * speedSquared <= 0.05f)
        Stop();
    MoveTransform();
}

void BouncingBody::Start(const std::shared_ptr<BouncingBody>& body, TCommandManager& manager, float duration,
                         float delay)
{
    if (!body)
        return;
    if (duration == 0.0f)
        duration = std::numeric_limits<float>::max();
    // Not registered: the step is never saved, and the command is written as unsaved so a loaded location
    // does not keep an empty command running for ever.
    const TCommand::UpdateFunction update = nsFunctionInfo::Transient([body](float dt) { body->Update(dt); });
    manager.AddUpdateCommand(update, duration, delay, false);
}

} // namespace Mivo
