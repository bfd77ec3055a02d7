// cLabLevel: the grids and the level file, tiles from wall patterns, keys and arrows, the per-update rules of
// a run and of the walk back, clicks, and the drawing centred on the level's clip.
#include "game/minigames/LabLevel.h"

#include "app/MivoAppBase.h"
#include "base/IZoomManager.h"
#include "base/MivoTransform2D.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/TRect.h"
#include "game/minigames/LabHint.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/PathFinder.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/pyxParticleSystem.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace Mivo {

namespace {

// Holds a labyrinth as grids and plays its rules. LoadLevelData checks a level's bytes, then
// Resize rebuilds the grids and the character before walls and keys are copied in. Click lays and
// turns arrows while input is on; Tick moves the character, tests for the exit, steps the hint and
// counts down to a walk back. Missing keys at the exit, or a bump, lead through WalkBack to
// OnWalkBackDone, which puts the keys back and allows input again. Draw derives from its clip the
// origin by which SetCursor turns screen points into cells.
constexpr int kKeyHere = 1;
// TakeKey clears the other bit and leaves this one, which is how RestoreKeys finds the cell again:
// a key's byte goes from 3 to 2 when taken and back to 3 after the walk back.
constexpr int kKeyBelongs = 2;

int32_t ReadInt32(const uint8_t* p)
{
    // Built byte by byte, lowest first, so neither alignment nor the machine's byte order matters.
    // The shifts are unsigned because a top byte of 128 or more would not fit a signed int. Bytes
    // 12, 1, 0, 0 give 268.
    const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

// Truncated toward zero, then divided by the cell size toward zero.
int32_t CellOf(float distance)
{
    // A distance of 79 gives cell 1, -39 still gives 0 and -40 gives -1.
    return static_cast<int32_t>(distance) / cLabLevel::kCellSize;
}

} // namespace

// The place in this table is the tileset frame number, so reordering entries changes the pictures.
// The 16 entries hold each mix of free (0) and wall (1) once.
const uint8_t cLabLevel::kTilePatterns[16][4] = {
    {1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1},
    {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0},
};

// ---------------------------------------------------------------- arrows

cLabArrow::cLabArrow(int16_t x, int16_t y, cLabLevel* level) : mX(x), mY(y), mActive(true), mDirection(2), mLevel(level)
{
    // Without a level no direction can be tested and the preset 2 stays.
    for (const uint8_t direction : {2, 3, 0, 1}) {
        if (mLevel != nullptr && mLevel->IsFreeInDirection(mX, mY, direction)) {
            mDirection = direction;
            return;
        }
    }
}

void cLabArrow::Rotate()
{
    const uint8_t old = mDirection;
    // The fourth turn comes back to the old direction, so an arrow with a single free neighbour
    // keeps pointing at it. From 3 the order tried is 0, 1, 2, 3.
    for (int turn = 0; turn < 4; ++turn) {
        mDirection = static_cast<uint8_t>((mDirection + 1) % 4);
        if (mLevel != nullptr && mLevel->IsFreeInDirection(mX, mY, mDirection))
            return;
    }
    mDirection = old;
}

// ---------------------------------------------------------------- grids

cLabLevel::cLabLevel(ParticlesSpawner* spawner) : mSpawner(spawner)
{
    // Makes a character at once, so Tick, Draw and GetCharacter, which use it unchecked, work
    // before a level is loaded. The start is still the member default (2, 1), which lies inside
    // these 24 x 18 cells.
    Resize(12, 9);
    mInputEnabled = true;
    mWalkBackTimer = -1.0f;
}

cLabLevel::~cLabLevel() = default;

// The row tables are raw pointers into mTiles and mWalls, so they are emptied together with them;
// mKeys has no row table and is reached through CellIndex.
void cLabLevel::FreeGrids()
{
    mTileRows.clear();
    mTiles.clear();
    mWallRows.clear();
    mWalls.clear();
    mKeys.clear();
}

void cLabLevel::Resize(int32_t width, int32_t height)
{
    FreeGrids();
    mCharacter.reset();
    mHint.reset();
    // A tile is 2 x 2 cells, so 12 x 9 tiles make 24 x 18 = 432 cells for the arrows, and as many
    // for walls and keys.
    mArrows.assign(static_cast<size_t>(4 * width * height), nullptr);
    mWidth = width;
    mHeight = height;
    mAtExit = false;
    mCharacter = std::make_unique<cLabCharacter>(this, mStartX, mStartY);
    // Each Resize makes a new character, so its callbacks have to be set here again; they capture
    // this level, which owns it.
    mCharacter->SetBumpCallback([this] { OnBump(); });
    mCharacter->SetPathEndCallback([this] { OnWalkBackDone(); });
    mTiles.assign(static_cast<size_t>(width * height), 0);
    mTileRows.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        mTileRows[static_cast<size_t>(y)] = mTiles.data() + static_cast<size_t>(y * width);
    mWalls.assign(static_cast<size_t>(4 * width * height), 0);
    mWallRows.resize(static_cast<size_t>(2 * height));
    // These pointers hold only while mWalls keeps its storage: whoever assigns or resizes it has
    // to rebuild them. With 12 tiles across, row 3 starts at byte 72.
    for (int32_t y = 0; y < 2 * height; ++y)
        mWallRows[static_cast<size_t>(y)] = mWalls.data() + static_cast<size_t>(y * 2 * width);
    mKeys.assign(static_cast<size_t>(4 * width * height), 0);
    mPixelWidth = width * mTileWidth;
    mPixelHeight = height * mTileHeight;
}

bool cLabLevel::LoadLevel(const std::string& path)
{
    PakFile* file = PakFileOpen(path, "rb");
    if (file == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    for (;;) {
        const size_t read = PakFileRead(buffer, 1, sizeof(buffer), file);
        bytes.insert(bytes.end(), buffer, buffer + read);
        // A short read ends the loop; a file whose length is a multiple of 4096 ends with a read
        // of 0 bytes.
        if (read < sizeof(buffer))
            break;
    }
    PakFileClose(file);
    return LoadLevelData(bytes.data(), bytes.size());
}

bool cLabLevel::LoadLevelData(const uint8_t* data, size_t size)
{
    const auto refuse = [](const char* why) {
        std::cerr << "Labyrinth level refused: " << why << std::endl;
        return false;
    };
    if (data == nullptr || size < static_cast<size_t>(kHeaderSize))
        return refuse("shorter than its header");
    const int32_t width = ReadInt32(data);
    const int32_t height = ReadInt32(data + 4);
    const int32_t startX = ReadInt32(data + 8);
    const int32_t startY = ReadInt32(data + 12);
    const int32_t exitX = ReadInt32(data + 16);
    const int32_t exitY = ReadInt32(data + 20);
    // The search's cell table holds 128 x 128 cells; a smaller or larger file, or ends off the grid, would
    // leave a level no run could finish or write past the grids.
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return refuse("a size outside 1..64");
    // From here on coordinates are cells, not tiles: 12 x 9 tiles allow a start or exit at x 0..23
    // and y 0..17.
    const int32_t columns = 2 * width;
    const int32_t rows = 2 * height;
    if (startX < 0 || startX >= columns || startY < 0 || startY >= rows || exitX < 0 || exitX >= columns ||
        exitY < 0 || exitY >= rows)
        return refuse("a start or exit off the grid");
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // One byte per cell for the walls, then one per cell for the keys: 12 x 9 tiles need 24 + 2 *
    // 432 = 888 bytes. Bytes after that are ignored.
    if (size < static_cast<size_t>(kHeaderSize) + 2 * cells)
        return refuse("shorter than its grids");

    // All checks are done at this point, so a refused file has changed no member. The start goes
    // in before Resize, which puts the new character on it.
    mStartX = startX;
    mStartY = startY;
    mExitX = exitX;
    mExitY = exitY;
    Resize(width, height);
    // Resize has just given both arrays exactly this many cells, and copying into them in place
    // leaves the row pointers valid.
    std::memcpy(mWalls.data(), data + kHeaderSize, cells);
    std::memcpy(mKeys.data(), data + kHeaderSize + cells, cells);
    mKeysRemaining = 0;
    for (const uint8_t key : mKeys)
        mKeysRemaining += key != 0 ? 1 : 0;
    // Gives a key cell both bits, so its key lies on the board now and can return after a walk
    // back; loading makes no effects.
    RestoreKeys(false);
    ComputeTiles();
    return true;
}

void cLabLevel::ComputeTiles()
{
    for (int32_t ty = 0; ty < mHeight; ++ty) {
        for (int32_t tx = 0; tx < mWidth; ++tx) {
            const uint8_t cells[4] = {mWallRows[2 * ty][2 * tx], mWallRows[2 * ty][2 * tx + 1],
                                      mWallRows[2 * ty + 1][2 * tx], mWallRows[2 * ty + 1][2 * tx + 1]};
            uint8_t index = 0;
            // The bytes 1, 0, 1, 0, walls on the left half, give frame 2. Bytes that match no
            // entry, such as a 2 among them, leave frame 0.
            for (uint8_t i = 0; i < 16; ++i) {
                if (std::memcmp(cells, kTilePatterns[i], 4) == 0) {
                    index = i;
                    break;
                }
            }
            mTileRows[static_cast<size_t>(ty)][tx] = index;
        }
    }
}

void cLabLevel::SetTileset(const std::string& imageId)
{
    mTileset = std::make_shared<TImageExRenderable>(imageId);
    mTileWidth = kTileSize;
    mTileHeight = kTileSize;
    // Draw centres the grid by these sizes, so they have to follow the tile size as well as the
    // grid size.
    mPixelWidth = mWidth * mTileWidth;
    mPixelHeight = mHeight * mTileHeight;
}

int32_t cLabLevel::GetTile(int32_t tx, int32_t ty) const
{
    if (tx < 0 || ty < 0 || tx >= mWidth || ty >= mHeight)
        return -1;
    return mTileRows[static_cast<size_t>(ty)][tx];
}

uint8_t cLabLevel::GetKeyByte(int32_t x, int32_t y) const
{
    return IsInside(x, y) ? mKeys[CellIndex(x, y)] : 0;
}

bool cLabLevel::IsInside(int32_t x, int32_t y) const
{
    return x >= 0 && x < 2 * mWidth && y >= 0 && y < 2 * mHeight;
}

bool cLabLevel::IsFree(int32_t x, int32_t y) const
{
    // A cell off the grid counts as not free, so callers such as IsFreeInDirection need no bounds
    // check of their own.
    return IsInside(x, y) && mWallRows[static_cast<size_t>(y)][x] == 0;
}

void cLabLevel::Neighbour(int32_t& x, int32_t& y, int direction)
{
    // y grows downward. The mask wraps values outside 0..3: 5 becomes 1 and -1 becomes 3.
    switch (direction & 3) {
    case 0:
        --y;
        break;
    case 1:
        ++x;
        break;
    case 2:
        ++y;
        break;
    default:
        --x;
        break;
    }
}

bool cLabLevel::IsFreeInDirection(int32_t x, int32_t y, int direction) const
{
    Neighbour(x, y, direction);
    return IsFree(x, y);
}

// ---------------------------------------------------------------- keys and arrows

bool cLabLevel::HasKey(int32_t x, int32_t y) const
{
    return IsInside(x, y) && (mKeys[CellIndex(x, y)] & kKeyHere) != 0;
}

void cLabLevel::TakeKey(int32_t x, int32_t y)
{
    // Only a key still lying here is counted off, so a second call for the same cell changes
    // nothing.
    if (!IsInside(x, y) || !HasKey(x, y))
        return;
    mKeys[CellIndex(x, y)] = static_cast<uint8_t>(mKeys[CellIndex(x, y)] & ~kKeyHere);
    --mKeysRemaining;
}

void cLabLevel::RestoreKeys(bool effects)
{
    for (int32_t y = 0; y < 2 * mHeight; ++y) {
        for (int32_t x = 0; x < 2 * mWidth; ++x) {
            uint8_t& key = mKeys[CellIndex(x, y)];
            // A cell with neither bit has no key to return; one with just the belonging bit had
            // its key taken and gets it back.
            if ((key & (kKeyHere | kKeyBelongs)) == 0)
                continue;
            key = static_cast<uint8_t>(key | kKeyHere | kKeyBelongs);
            if (effects) {
                SpawnParticles("PARTICLE_LAB_KEY_SPAWN", static_cast<float>(x * 40 + static_cast<int32_t>(mOriginX) + 18),
                               static_cast<float>(y * 40 + static_cast<int32_t>(mOriginY) + 20));
                PlaySample(Snd::SOUND_LAB_KEY_SPAWN);
            }
        }
    }
}

MivoVector2 cLabLevel::FindFirstKey()
{
    // Goes row by row from the top, so the first key is the leftmost one in the highest row that
    // has any.
    for (int32_t y = 0; y < 2 * mHeight; ++y) {
        for (int32_t x = 0; x < 2 * mWidth; ++x) {
            uint8_t& key = mKeys[CellIndex(x, y)];
            if ((key & kKeyHere) == 0)
                continue;
            key = static_cast<uint8_t>(key | kKeyBelongs);
            return CellCentre(x, y);
        }
    }
    return MivoVector2(512.0f, 384.0f);
}

MivoVector2 cLabLevel::CellCentre(int32_t x, int32_t y) const
{
    // With the origin at (32, 24), cell (3, 2) has its centre at (172, 124). The origin's fraction
    // is cut off before adding.
    return MivoVector2(static_cast<float>(x * 40 + static_cast<int32_t>(mOriginX) + 20),
                       static_cast<float>(y * 40 + static_cast<int32_t>(mOriginY) + 20));
}

std::shared_ptr<cLabArrow> cLabLevel::GetArrow(int32_t x, int32_t y) const
{
    return IsInside(x, y) ? mArrows[CellIndex(x, y)] : nullptr;
}

void cLabLevel::SetArrow(int32_t x, int32_t y, const std::shared_ptr<cLabArrow>& arrow)
{
    if (IsInside(x, y))
        mArrows[CellIndex(x, y)] = arrow;
}

void cLabLevel::ClearArrows()
{
    for (std::shared_ptr<cLabArrow>& arrow : mArrows)
        arrow.reset();
}

void cLabLevel::SpawnParticles(const std::string& name, float x, float y)
{
    if (mSpawner == nullptr)
        return;
    // A null system from the spawner is passed over; otherwise it is started here, not by the
    // spawner's caller.
    if (const std::shared_ptr<PYX::pyxParticleSystem> system = mSpawner->Spawn(name, x, y))
        system->Fire();
}

// ---------------------------------------------------------------- sounds

void cLabLevel::PlayLoop(const char* name)
{
    // TLabirynth's destructor clears the owner, so a level that outlives its scene stays silent
    // instead of using a dead pointer.
    if (mOwner != nullptr)
        mOwner->PlaySound(name, 0, 1.0, true, FLT_MAX, true);
}

void cLabLevel::StopLoop(const char* name)
{
    if (mOwner != nullptr)
        mOwner->StopSound(name);
}

void cLabLevel::PlaySample(const char* name)
{
    // The owner only decides whether there is sound at all; the sample itself is played by the
    // app.
    if (mOwner == nullptr)
        return;
    if (MivoAppBase* app = GetMivoApp())
        app->PlaySampleByName(name);
}

// ---------------------------------------------------------------- play

void cLabLevel::SetCursor(float x, float y)
{
    const int32_t cx = CellOf(x - mOriginX);
    const int32_t cy = CellOf(y - mOriginY);
    // Both clamp limits, -1 and twice the tile count, lie off the grid, so Click refuses them
    // through IsInside.
    mCursorX = Clamp(cx, -1, 2 * mWidth);
    mCursorY = Clamp(cy, -1, 2 * mHeight);
}

void cLabLevel::Click()
{
    if (!mInputEnabled || !IsInside(mCursorX, mCursorY))
        return;
    // Arrows are kept off the border cells: on 12 x 9 tiles only columns 4..21 and rows 2..15 take
    // a click.
    if (mCursorX < 4 || mCursorX >= 2 * mWidth - 2 || mCursorY < 2 || mCursorY >= 2 * mHeight - 2)
        return;
    if (const std::shared_ptr<cLabArrow> arrow = GetArrow(mCursorX, mCursorY)) {
        PlaySample(Snd::SOUND_LAB_ARROW_TURN);
        arrow->Rotate();
        return;
    }
    if (IsFree(mCursorX, mCursorY)) {
        PlaySample(Snd::SOUND_LAB_ARROW_SET);
        SetArrow(mCursorX, mCursorY,
                 std::make_shared<cLabArrow>(static_cast<int16_t>(mCursorX), static_cast<int16_t>(mCursorY), this));
    }
}

void cLabLevel::Tick(float dt)
{
    const bool wasAtExit = mAtExit;
    mCharacter->Update(dt);
    mAtExit = mCharacter->GetCellX() == mExitX && mCharacter->GetCellY() == mExitY;
    // The exit counts when a run arrives on it: not again while the character stands there (one walk back per
    // arrival), nor when a walk back passes over it.
    if (mAtExit && !wasAtExit && mCharacter->IsMoving() && !mCharacter->IsOnPath() &&
        !mCharacter->IsStoppedAtExit()) {
        StopLoop(kSoundMoving);
        if (mKeysRemaining >= 1) {
            const Callback onMissing = mOnKeysMissing;
            // Emptied before the call, so it fires once, and a callback that is set anew during
            // the call or within WalkBack below is not wiped afterwards.
            mOnKeysMissing = nullptr;
            if (onMissing)
                onMissing();
            WalkBack();
        } else {
            // Keeps the exit rule above from firing until the flag is cleared from outside, as
            // TLabirynth::InitScene does.
            mCharacter->SetStoppedAtExit(true);
            mCharacter->Halt();
            const Callback onAll = mOnAllKeys;
            mOnAllKeys = nullptr;
            if (onAll)
                onAll();
        }
    }
    if (mHint) {
        mHint->Update();
        if (mHint->IsDone())
            mHint.reset();
    }
    // Negative means no countdown is running. The timer goes back to -1 before WalkBack, so one
    // bump leads to one walk back.
    if (mWalkBackTimer >= 0.0f) {
        mWalkBackTimer -= dt;
        if (mWalkBackTimer <= 0.0f) {
            mWalkBackTimer = -1.0f;
            WalkBack();
        }
    }
}

std::shared_ptr<cFinalPath> cLabLevel::FindPath(int32_t goalX, int32_t goalY) const
{
    // About 400 KB of pool and tables: made for the one search only.
    auto finder = std::make_unique<cPathFinder>();
    finder->SetExpansionLimit(cPathFinder::kExpansionLimit);
    if (!finder->Search(*this, mCharacter->GetCellX(), mCharacter->GetCellY(), goalX, goalY))
        return nullptr;
    return finder->MakePath();
}

void cLabLevel::WalkBack()
{
    // Input stays off until OnWalkBackDone, so no arrow can be laid on the cleared board while the
    // character returns.
    mInputEnabled = false;
    PlayLoop(kSoundReset);
    ClearArrows();
    const std::shared_ptr<cFinalPath> path = FindPath(mStartX, mStartY);
    if (!path) {
        // No way back: the character is put on the start, as if it had walked there.
        mCharacter->PlaceOn(mStartX, mStartY);
        // Called by hand, because without a path there is no path end for the character to report.
        OnWalkBackDone();
        return;
    }
    mCharacter->FollowPath(path);
}

void cLabLevel::OnBump()
{
    StopLoop(kSoundMoving);
    // Half a turn: direction 1 becomes 3, and 2 becomes 0.
    mCharacter->SetDirection((mCharacter->GetDirection() + 2) % 4);
    // Tick subtracts its dt from this and starts the walk back when it runs out, so the character
    // stays at the wall for a moment first.
    mWalkBackTimer = 1.0f;
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartZoomAt(0.0f, 0.5f);
}

void cLabLevel::OnWalkBackDone()
{
    StopLoop(kSoundReset);
    mInputEnabled = true;
    RestoreKeys(true);
    // Counted after RestoreKeys, which gives the key cells their belonging bit, so the next run
    // needs all the keys again.
    mKeysRemaining = 0;
    for (const uint8_t key : mKeys)
        mKeysRemaining += (key & kKeyBelongs) != 0 ? 1 : 0;
    mCharacter->SetDirection(1);
    // Comes last, so the callback finds keys, count and input ready for the next run. Unlike the
    // two exit callbacks it stays set after use.
    if (mOnWalkBackDone)
        mOnWalkBackDone();
}

void cLabLevel::ShowHint(const std::shared_ptr<PYX::pyxParticleSystem>& particles)
{
    const std::shared_ptr<cFinalPath> path = FindPath(mExitX, mExitY);
    // Without a way to the exit, a hint already on its way goes on; otherwise the new one replaces
    // it.
    if (!path)
        return;
    mHint = std::make_shared<cLabHint>(mCharacter->GetCellX(), mCharacter->GetCellY(), path);
    mHint->SetParticles(particles);
}

void cLabLevel::SetCharacterOffset(float x, float y)
{
    mCharOffsetX = x;
    mCharOffsetY = y;
}

void cLabLevel::SetOrigin(float x, float y)
{
    mOriginX = x;
    mOriginY = y;
}

// ---------------------------------------------------------------- drawing

void cLabLevel::Draw(Graphics* g, const MivoTransform2D& m)
{
    const MivoVector2 at = m.GetTranslation();
    // Worked out again only when the clip has moved, and before the returns below, so clicks map
    // to cells even when nothing can be drawn. 12 x 9 tiles are 960 x 720 pixels; centred on (512,
    // 384) they give the origin (32, 24).
    if (!mPlaced || at.x != mPlacedX || at.y != mPlacedY) {
        mPlaced = true;
        mPlacedX = at.x;
        mPlacedY = at.y;
        SetOrigin(at.x - static_cast<float>(mPixelWidth) / 2.0f, at.y - static_cast<float>(mPixelHeight) / 2.0f);
    }
    if (g == nullptr || !mTileset)
        return;
    Image* tiles = mTileset->GetImage();
    if (tiles == nullptr)
        return;

    // At least 1, since frame numbers are divided by it. With 4 columns, frame 6 is taken from
    // column 2 of row 1.
    const int columns = std::max(1, mTileset->GetColumns());
    const float frameWidth = static_cast<float>(mTileset->GetWidth());
    const float frameHeight = static_cast<float>(mTileset->GetHeight());
    for (int32_t ty = 0; ty < mHeight; ++ty) {
        // Goes right to left and top to bottom: where two pictures overlap, the tile further left
        // or further down covers the other.
        for (int32_t tx = mWidth - 1; tx >= 0; --tx) {
            const int frame = mTileRows[static_cast<size_t>(ty)][tx];
            const TRect<float> source(static_cast<float>(frame % columns) * frameWidth,
                                      static_cast<float>(frame / columns) * frameHeight, frameWidth, frameHeight);
            // Centred on its point, as the tileset renderable draws a frame.
            const MivoTransform2D place = MivoTransform2D::MakeTranslation(
                mOriginX + static_cast<float>(tx * mTileWidth + mTileWidth / 2 - 11),
                mOriginY + static_cast<float>(ty * mTileHeight + mTileHeight / 2 + 11));
            g->DrawImageRegionTransformed(tiles, place, source, 0.0f, 0.0f);
        }
    }

    // Character and hint share one offset from the grid and are drawn before arrows and keys,
    // which therefore lie over them.
    const float charX = mOriginX + mCharOffsetX;
    const float charY = mOriginY + mCharOffsetY;
    mCharacter->Draw(g, charX, charY);
    if (mHint)
        mHint->Draw(g, charX, charY);

    const std::shared_ptr<TClipContent> arrowImage = mArrowImage ? mArrowImage->GetContent() : nullptr;
    if (arrowImage) {
        for (const std::shared_ptr<cLabArrow>& arrow : mArrows) {
            if (!arrow)
                continue;
            // Direction 0, up, is drawn unturned, so the picture itself has to point up; direction
            // 2 turns it by -180 degrees.
            const MivoTransform2D place =
                MivoTransform2D::MakeRotationDegrees(-90.0f * arrow->mDirection) *
                MivoTransform2D::MakeTranslation(static_cast<float>(arrow->mX * 40 + static_cast<int32_t>(mOriginX) + 18),
                                                 static_cast<float>(arrow->mY * 40 + static_cast<int32_t>(mOriginY) + 20));
            arrowImage->Draw(g, place);
        }
    }
    const std::shared_ptr<TClipContent> keyImage = mKeyImage ? mKeyImage->GetContent() : nullptr;
    if (keyImage) {
        // A taken key disappears here, because HasKey tests the bit that TakeKey clears.
        for (int32_t y = 0; y < 2 * mHeight; ++y)
            for (int32_t x = 0; x < 2 * mWidth; ++x)
                if (HasKey(x, y))
                    keyImage->Draw(g, MivoTransform2D::MakeTranslation(static_cast<float>(CellCentre(x, y).x),
                                                                      static_cast<float>(CellCentre(x, y).y)));
    }
}

} // namespace Mivo
