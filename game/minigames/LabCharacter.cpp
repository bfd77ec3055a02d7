// cLabCharacter: setting off, the per-update walk with its stops on every cell, the walk back along a found
// way and the drawing.
#include "game/minigames/LabCharacter.h"

#include "base/Color.h"
#include "base/MivoTransform2D.h"
#include "base/TRect.h"
#include "game/minigames/LabLevel.h"
#include "game/minigames/PathFinder.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/ImageExRenderable.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

// Moves one character over a labyrinth's cells in two modes that share position, velocity and
// target cell. Move aims at a neighbouring cell and Update advances towards it; on arrival Update
// itself chains the next Move, so a single call runs on until the way ahead is blocked or the exit
// flag is set. FollowPath switches arrivals over to NextWaypoint, which takes each target from the
// path and passes keys and arrows by. In both modes, zero velocity on both axes is what marks an
// arrival.
const char* const kImage = "IMAGE_LAB_CHAR";

int Sign(int32_t v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

float CellPoint(int32_t cell)
{
    return static_cast<float>(cell * cLabLevel::kCellSize + 8);
}

} // namespace

cLabCharacter::cLabCharacter(cLabLevel* level, int32_t cellX, int32_t cellY) : mLevel(level)
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (resources->FindImageRes(kImage) != nullptr)
            mImage = std::make_shared<TImageExRenderable>(kImage);
    PlaceOn(cellX, cellY);
}

void cLabCharacter::PlaceOn(int32_t cellX, int32_t cellY)
{
    mCellX = mTargetX = static_cast<int16_t>(cellX);
    mCellY = mTargetY = static_cast<int16_t>(cellY);
    mX = CellPoint(cellX);
    mY = CellPoint(cellY);
    Halt();
}

void cLabCharacter::Halt()
{
    mMoving = false;
    mVX = mVY = 0.0f;
}

// Target and velocity are written before the neighbour is tested, so the blocked branch must put
// them back to the current cell and zero.
bool cLabCharacter::Move(int direction)
{
    if (mMoving || mStoppedAtExit)
        return false;
    int32_t x = mCellX;
    int32_t y = mCellY;
    cLabLevel::Neighbour(x, y, direction);
    mTargetX = static_cast<int16_t>(x);
    mTargetY = static_cast<int16_t>(y);
    mVX = kRunSpeed * static_cast<float>(Sign(x - mCellX));
    mVY = kRunSpeed * static_cast<float>(Sign(y - mCellY));
    if (mLevel != nullptr && mLevel->IsFreeInDirection(mCellX, mCellY, direction)) {
        mMoving = true;
        mDirection = static_cast<uint8_t>(direction & 3);
        return true;
    }
    mTargetX = mCellX;
    mTargetY = mCellY;
    mVX = mVY = 0.0f;
    mMoving = false;
    return false;
}

void cLabCharacter::Update(float dt)
{
    if (!mMoving || mStoppedAtExit || mLevel == nullptr)
        return;
    // Distance follows elapsed time: a dt of 0.016 gives 1.6 steps, about 1.58 pixels on a run.
    // The cap holds a long frame to about 4.65 pixels, so the character loses time instead of
    // leaping ahead.
    const float steps = std::min(dt / 0.01f, kMaxSteps);
    float x = mX + mVX * steps;
    float y = mY + mVY * steps;
    int32_t cellX = static_cast<int32_t>(x) / cLabLevel::kCellSize;
    int32_t cellY = static_cast<int32_t>(y) / cLabLevel::kCellSize;
    if (!mLevel->IsFree(cellX, cellY)) {
        cellX = mCellX;
        cellY = mCellY;
        x = static_cast<float>(cellX * cLabLevel::kCellSize);
        y = static_cast<float>(cellY * cLabLevel::kCellSize);
    }
    mX = x;
    mY = y;
    // The cell changes once the position crosses its border, before its point is reached; keys and
    // arrows wait for the arrival below.
    mCellX = static_cast<int16_t>(cellX);
    mCellY = static_cast<int16_t>(cellY);

    const float targetX = CellPoint(mTargetX);
    const float targetY = CellPoint(mTargetY);
    // The velocity's sign tells which side lies past the target. Overshoot is put back exactly on
    // the point, so it does not add up from cell to cell.
    if ((mVX > 0.0f && mX >= targetX) || (mVX < 0.0f && mX <= targetX)) {
        mVX = 0.0f;
        mX = targetX;
    }
    if ((mVY > 0.0f && mY >= targetY) || (mVY < 0.0f && mY <= targetY)) {
        mVY = 0.0f;
        mY = targetY;
    }

    if (mVX == 0.0f && mVY == 0.0f) {
        if (mOnPath) {
            NextWaypoint();
        } else {
            // Cleared first, because Move refuses to set off while this is set.
            mMoving = false;
            const float atX = static_cast<float>(static_cast<int32_t>(mX + mLevel->GetOriginX()));
            const float atY = static_cast<float>(static_cast<int32_t>(mY + mLevel->GetOriginY() + 4.0f));
            if (mLevel->HasKey(mCellX, mCellY)) {
                mLevel->PlaySample(Snd::SOUND_LAB_KEY_COLLECT);
                mLevel->TakeKey(mCellX, mCellY);
                mLevel->SpawnParticles("PARTICLE_LAB_KEY_COLLECT", atX, atY);
                mLevel->PlaySample(Snd::SOUND_LAB_KEY_SPAWN);
            }
            const std::shared_ptr<cLabArrow> arrow = mLevel->GetArrow(mCellX, mCellY);
            // An arrow pointing at a blocked neighbour stays in place, and the run tries its old
            // direction instead.
            if (arrow && mLevel->IsFreeInDirection(mCellX, mCellY, arrow->mDirection)) {
                mLevel->SpawnParticles("PARTICLE_LAB_ARROW_DISAPPEAR", atX, atY);
                mLevel->PlaySample(Snd::SOUND_LAB_ARROW_COLLECT);
                Move(arrow->mDirection);
                // Move changes the target but not the current cell, so these coordinates still
                // name the arrow's cell.
                mLevel->SetArrow(mCellX, mCellY, nullptr);
            } else if (mLevel->IsFreeInDirection(mCellX, mCellY, mDirection)) {
                Move(mDirection);
            } else {
                BadMove();
            }
        }
    }
    mAnimationTime += dt;
}

// The run has already stopped here, so the callback may start a new one. It must not destroy the
// character, since Update still writes the animation time afterwards.
void cLabCharacter::BadMove()
{
    if (mLevel != nullptr)
        mLevel->PlaySample(Snd::SOUND_LAB_BAD_MOVE);
    // A copy: the callback may rebind it.
    if (const Callback onBump = mOnBump)
        onBump();
}

// NextWaypoint increments the index before reading, so point 0 is skipped as the starting place. A
// null or one-point path therefore ends at once, and the end callback runs inside this call.
void cLabCharacter::FollowPath(const std::shared_ptr<cFinalPath>& path)
{
    mPath = path;
    mPathIndex = 0;
    mOnPath = true;
    mMoving = true;
    NextWaypoint();
}

void cLabCharacter::NextWaypoint()
{
    ++mPathIndex;
    if (!mPath || mPathIndex >= mPath->GetCount()) {
        mMoving = false;
        mOnPath = false;
        mPath.reset();
        // The way ends on its last cell's point: the next run sets off from there exactly.
        mX = CellPoint(mCellX);
        mY = CellPoint(mCellY);
        mVX = mVY = 0.0f;
        // Called last, with the path state already cleared, so the callback can set off again
        // without being overwritten.
        if (const Callback onEnd = mOnPathEnd)
            onEnd();
        return;
    }
    mTargetX = static_cast<int16_t>(mPath->GetCellX(mPathIndex));
    mTargetY = static_cast<int16_t>(mPath->GetCellY(mPathIndex));
    const int sx = Sign(mTargetX - mCellX);
    const int sy = Sign(mTargetY - mCellY);
    if (sx < 0)
        mDirection = 3;
    else if (sx > 0)
        mDirection = 1;
    // Tested after the horizontal axis, so vertical facing wins if both differ.
    if (sy < 0)
        mDirection = 0;
    else if (sy > 0)
        mDirection = 2;
    mVX = kWalkBackSpeed * static_cast<float>(sx);
    mVY = kWalkBackSpeed * static_cast<float>(sy);
}

void cLabCharacter::Draw(Graphics* g, float x, float y)
{
    if (g == nullptr)
        return;
    const float atX = x + mX;
    const float atY = y + mY;
    Image* image = mImage ? mImage->GetImage() : nullptr;
    if (image == nullptr) {
        g->SetColor(Color(0, 255, 0, 255));
        g->FillRect(atX, atY, 8.0f, 8.0f);
        return;
    }
    const int frames = std::max(1, mImage->GetFrameCount());
    const int columns = std::max(1, mImage->GetColumns());
    const float speed = std::sqrt(mVX * mVX + mVY * mVY);
    // Ten frames a second while moving, frame 0 at rest.
    const int frame = speed > 0.0f ? static_cast<int>(std::floor(mAnimationTime * 10.0f)) % frames : 0;
    const float width = static_cast<float>(mImage->GetWidth());
    const float height = static_cast<float>(mImage->GetHeight());
    // Frames are laid out row by row: with 4 columns, frame 5 is column 1 of row 1.
    const TRect<float> source(static_cast<float>(frame % columns) * width, static_cast<float>(frame / columns) * height,
                              width, height);
    g->DrawImageRegionTransformed(image, MivoTransform2D::MakeRotationDegrees(-90.0f * mDirection), source, atX, atY);
}

} // namespace Mivo
