// BouncingBody: a box that falls under gravity, bounces off a floor and, optionally, off a left and a right
// wall, loses speed at every floor bounce and comes to rest; it moves a transform to its position every frame.
// Minigames drop and throw pieces with it. TSimplePhysic and TCollisionType are the names minigames use.
#pragma once

#include "base/MivoVector.h"
#include "base/TRect.h"

#include <functional>
#include <memory>
#include <vector>

namespace Mivo {

class Clip;
class TCommandManager;
class TTransform;

class BouncingBody {
public:
    // Which side a bounce came from.
    enum eSide { SideFloor = 0, SideLeftWall = 1, SideRightWall = 2 };

    using HitFunction = std::function<void(BouncingBody* body, eSide side)>;
    using StopFunction = std::function<void()>;

    // Settings shared by every body (main thread only). Screen pixels, y downwards; minigames write the walls
    // directly.
    static float sLeftWall;
    static float sRightWall;
    static void SetFloorY(float y);
    static void SetGravity(float gravity);
    static float GetGravity();
    static float GetFloorY();
    // Floor, walls and gravity as the program starts with them (tests put them back between games).
    static void ResetGlobals();

    // The body starts at the transform's absolute position, moving, without velocity. Without a
    // transform it starts at (0, 0) and moves nothing.
    BouncingBody(float width, float height, const std::shared_ptr<TTransform>& transform);
    BouncingBody(float width, float height, const std::shared_ptr<Clip>& clip);
    virtual ~BouncingBody();

    // Body units: a horizontal 1 is a 80th of the game's width per second, a vertical 1 a 20th of its height.
    // Both wake the body.
    void SetVelocity(float vx, float vy);
    void SetVelocity(const MivoVector2& velocity) { SetVelocity(velocity.x, velocity.y); }
    MivoVector2 GetVelocity() const { return MivoVector2(mVX, mVY); }
    // The centre is clamped into the walls and above the floor, then the transform is moved there.
    void SetPosition(float x, float y);
    void SetPosition(const MivoVector2& position) { SetPosition(position.x, position.y); }
    MivoVector2 GetPosition() const { return MivoVector2(mX, mY); }

    // The box, each value truncated toward zero.
    IRect GetRect() const;
    float GetHalfWidth() const { return mHalfWidth; }
    float GetHalfHeight() const { return mHalfHeight; }
    std::shared_ptr<TTransform> GetTransform() const { return mTransform; }

    void Wake() { mAtRest = false; }
    bool IsAtRest() const { return mAtRest; }
    void SetWallBounce(bool wallBounce) { mWallBounce = wallBounce; }

    void AddHitFunction(const HitFunction& function) { mHitFunctions.push_back(function); }
    void AddStopFunction(const StopFunction& function) { mStopFunctions.push_back(function); }
    void ClearHitFunctions() { mHitFunctions.clear(); }
    void ClearStopFunctions() { mStopFunctions.clear(); }

    // Tells every hit function of a bounce; empty entries are skipped.
    void OnHit(eSide side);
    // Puts the body to rest, then tells every stop function.
    void Stop();
    // One step of dt seconds; nothing while at rest.
    void Update(float dt);

    // A vertical value in pixels.
    static float ToScreenY(float v);

    // Runs the body's update as a per-frame command; a duration of 0 runs it for ever. The command holds the
    // body. Bodies are not saved: a location saved meanwhile drops the command when it is loaded.
    static void Start(const std::shared_ptr<BouncingBody>& body, TCommandManager& manager, float duration,
                      float delay = 0.0f);

private:
    void MoveTransform();

    static float sFloorY;
    // Vertical body units per second.
    static float sGravity;

    bool mAtRest;
    bool mWallBounce;
    float mX;
    float mY;
    float mVX;
    float mVY;
    float mHalfWidth;
    float mHalfHeight;
    // Share of the speed kept at a floor bounce.
    float mRestitution;
    std::shared_ptr<TTransform> mTransform;
    std::vector<HitFunction> mHitFunctions;
    std::vector<StopFunction> mStopFunctions;
};

using TSimplePhysic = BouncingBody;
using TCollisionType = BouncingBody::eSide;

} // namespace Mivo
