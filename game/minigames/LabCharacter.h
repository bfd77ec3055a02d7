// cLabCharacter: the labyrinth's walking character. On a run it walks straight from cell to cell, stopping on
// each to pick up a key, turn on an arrow or bump; on the walk back it follows a found way at twice the speed.
#pragma once

#include "base/MivoVector.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Mivo {

class Graphics;
class TImageExRenderable;
class cLabLevel;
struct cFinalPath;

class cLabCharacter {
public:
    using Callback = std::function<void()>;

    // Pixels per 10 ms.
    static constexpr float kRunSpeed = 0.99f;
    static constexpr float kWalkBackSpeed = 2.0f;
    // The most 10 ms steps one update moves.
    static constexpr float kMaxSteps = 4.7f;

    // Resting on the cell, facing right.
    cLabCharacter(cLabLevel* level, int32_t cellX, int32_t cellY);

    // Sets off towards the neighbour in the direction when it is free; false (and resting) otherwise, and
    // always while moving or once stopped at the exit.
    bool Move(int direction);
    void Update(float dt);
    // The next point of the walk-back way; past the last the walk back ends.
    void NextWaypoint();
    void BadMove();
    // (x, y): the level origin plus the character offset.
    void Draw(Graphics* g, float x, float y);
    // Standing, velocity 0.
    void Halt();
    // The walk back along the way from the first point.
    void FollowPath(const std::shared_ptr<cFinalPath>& path);
    // Resting on the cell's point.
    void PlaceOn(int32_t cellX, int32_t cellY);

    void SetBumpCallback(const Callback& callback) { mOnBump = callback; }
    void SetPathEndCallback(const Callback& callback) { mOnPathEnd = callback; }
    void SetStoppedAtExit(bool stopped) { mStoppedAtExit = stopped; }
    void SetDirection(int direction) { mDirection = static_cast<uint8_t>(direction & 3); }

    bool IsMoving() const { return mMoving; }
    bool IsStoppedAtExit() const { return mStoppedAtExit; }
    bool IsOnPath() const { return mOnPath; }
    int GetDirection() const { return mDirection; }
    int32_t GetCellX() const { return mCellX; }
    int32_t GetCellY() const { return mCellY; }
    int32_t GetTargetX() const { return mTargetX; }
    int32_t GetTargetY() const { return mTargetY; }
    MivoVector2 GetPosition() const { return MivoVector2(mX, mY); }
    MivoVector2 GetVelocity() const { return MivoVector2(mVX, mVY); }
    float GetAnimationTime() const { return mAnimationTime; }
    const std::shared_ptr<TImageExRenderable>& GetImage() const { return mImage; }

private:
    Callback mOnBump;
    Callback mOnPathEnd;
    std::shared_ptr<TImageExRenderable> mImage;
    cLabLevel* mLevel;
    bool mMoving = false;
    bool mStoppedAtExit = false;
    float mX = 0.0f;
    float mY = 0.0f;
    float mVX = 0.0f;
    float mVY = 0.0f;
    int16_t mTargetX = 0;
    int16_t mTargetY = 0;
    int16_t mCellX = 0;
    int16_t mCellY = 0;
    uint8_t mDirection = 1;
    std::shared_ptr<cFinalPath> mPath;
    int32_t mPathIndex = 0;
    float mAnimationTime = 0.0f;
    bool mOnPath = false;
};

} // namespace Mivo
