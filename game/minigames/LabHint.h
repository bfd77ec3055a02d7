// cLabHint: the labyrinth's hint walker: a particle trail that runs from the character's cell along the found
// way to the exit, 4 pixels per update, and is dropped once it arrived and its particles died out.
#pragma once

#include <cstdint>
#include <memory>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class Graphics;
struct cFinalPath;

class cLabHint {
public:
    static constexpr float kSpeed = 4.0f;

    cLabHint(int32_t cellX, int32_t cellY, const std::shared_ptr<cFinalPath>& path);

    void NextWaypoint();
    // Once per level update, not scaled by time.
    void Update();
    // Arrived, and no particle of its system alive any more.
    bool IsDone() const;
    // (x, y): the level origin plus the character offset.
    void Draw(Graphics* g, float x, float y);

    void SetParticles(const std::shared_ptr<PYX::pyxParticleSystem>& particles) { mParticles = particles; }
    const std::shared_ptr<PYX::pyxParticleSystem>& GetParticles() const { return mParticles; }
    bool HasArrived() const { return mDone; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    int32_t GetCellX() const { return mCellX; }
    int32_t GetCellY() const { return mCellY; }
    bool HasPath() const { return static_cast<bool>(mPath); }

private:
    float mX;
    float mY;
    float mVX = 0.0f;
    float mVY = 0.0f;
    int16_t mTargetX;
    int16_t mTargetY;
    int16_t mCellX;
    int16_t mCellY;
    std::shared_ptr<cFinalPath> mPath;
    int32_t mPathIndex = 0;
    std::shared_ptr<PYX::pyxParticleSystem> mParticles;
    bool mDone = false;
};

} // namespace Mivo
