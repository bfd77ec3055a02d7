// cLabHint: the walk along the way, the snap onto each turn, the end of emission and the drawing.
#include "game/minigames/LabHint.h"

#include "base/Color.h"
#include "game/minigames/PathFinder.h"
#include "graphics/Graphics.h"
#include "scene/pyxParticleSystem.h"

namespace Mivo {

namespace {

// Walks a point cell by cell along a found way and draws a particle system, or a small green
// square, where it is. Update moves both axes and, once both have stopped, asks NextWaypoint for
// the next target. When the way is used up it is dropped; the update after that marks the arrival
// and stops the particles.
int Sign(int32_t v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Moves one axis by its velocity; past the target point it stops there.
void Advance(float& position, float& velocity, int32_t target)
{
    // Cell 3 lies at 128; a point at 126 with speed 4 would reach 130 and is set to 128.
    const float point = static_cast<float>(target * 40 + 8);
    const float next = position + velocity;
    if ((velocity > 0.0f && next >= point) || (velocity < 0.0f && next <= point)) {
        position = point;
        velocity = 0.0f;
        return;
    }
    position = next;
}

} // namespace

cLabHint::cLabHint(int32_t cellX, int32_t cellY, const std::shared_ptr<cFinalPath>& path)
    : mX(static_cast<float>(cellX * 40 + 8)), mY(static_cast<float>(cellY * 40 + 8)),
      mTargetX(static_cast<int16_t>(cellX)), mTargetY(static_cast<int16_t>(cellY)),
      mCellX(static_cast<int16_t>(cellX)), mCellY(static_cast<int16_t>(cellY)), mPath(path)
{
    NextWaypoint();
}

void cLabHint::NextWaypoint()
{
    if (!mPath)
        return;
    // Raised before use, so the constructor's call skips entry 0; a way with a single entry is
    // dropped at once.
    ++mPathIndex;
    if (mPathIndex >= mPath->GetCount()) {
        mPath.reset();
        return;
    }
    mTargetX = static_cast<int16_t>(mPath->GetCellX(mPathIndex));
    mTargetY = static_cast<int16_t>(mPath->GetCellY(mPathIndex));
    mVX = kSpeed * static_cast<float>(Sign(mTargetX - mCellX));
    mVY = kSpeed * static_cast<float>(Sign(mTargetY - mCellY));
}

void cLabHint::Update()
{
    Advance(mX, mVX, mTargetX);
    Advance(mY, mVY, mTargetY);
    // Needed before NextWaypoint, which takes each axis's direction from target cell minus current
    // cell.
    mCellX = static_cast<int16_t>(static_cast<int32_t>(mX) / 40);
    mCellY = static_cast<int16_t>(static_cast<int32_t>(mY) / 40);
    if (mVX != 0.0f || mVY != 0.0f)
        return;
    if (mPath) {
        NextWaypoint();
        return;
    }
    if (!mDone && mParticles)
        mParticles->Stop(false);
    mDone = true;
}

bool cLabHint::IsDone() const
{
    return mDone && (!mParticles || mParticles->GetAliveCount() == 0);
}

void cLabHint::Draw(Graphics* g, float x, float y)
{
    if (g == nullptr)
        return;
    if (mParticles) {
        mParticles->MoveTo(x + mX, y + mY, true);
        mParticles->Render(g);
        return;
    }
    g->SetColor(Color(0, 255, 0, 255));
    g->FillRect(x + mX, y + mY, 4.0f, 4.0f);
}

} // namespace Mivo
