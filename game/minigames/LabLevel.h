// cLabLevel: the labyrinth's level, a clip content: the tile, wall and key grids read from a level file, the
// start and exit cells, the arrows the player lays, the walking character and the hint walker, the rules of a
// run and of the walk back, and the drawing of all of it centred on its clip.
#pragma once

#include "game/minigames/LabCharacter.h"
#include "scene/ClipContent.h"
#include "game/core/SoundIds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PYX {
class pyxParticleSystem;
}

namespace Mivo {

class ClipBase;
class TImageExRenderable;
class TLabirynth;
class cLabArrow;
class cLabHint;
struct cFinalPath;

// Spawns named particle systems for the level; the minigame scene is one.
class ParticlesSpawner {
public:
    virtual ~ParticlesSpawner() = default;
    virtual std::shared_ptr<PYX::pyxParticleSystem> Spawn(const std::string& name, float x, float y) = 0;
};

// One laid arrow; used up when the character turns on it.
class cLabArrow {
public:
    // Points to the first free neighbour of down, left, up, right; down when none is free.
    cLabArrow(int16_t x, int16_t y, cLabLevel* level);
    // Turns on to the next direction whose neighbour is free; stays when none is.
    void Rotate();

    int16_t mX;
    int16_t mY;
    bool mActive;
    // 0 up, 1 right, 2 down, 3 left.
    uint8_t mDirection;
    cLabLevel* mLevel;
};

class cLabLevel : public TRenderable {
public:
    using Callback = std::function<void()>;

    static constexpr int kTileSize = 80;
    static constexpr int kCellSize = 40;
    // Where a tileset frame is drawn centred, from its tile's corner: its picture carries the tile's own square
    // that far off its middle, so the walls it shows lie on the cells the clicks use.
    static constexpr int kTileDrawX = kTileSize / 2 - 11;
    static constexpr int kTileDrawY = kTileSize / 2 + 11;
    // Top-left, top-right, bottom-left, bottom-right wall bytes of a tile, by tile index.
    static const uint8_t kTilePatterns[16][4];
    static constexpr int kMaxSide = 64;
    static constexpr int kHeaderSize = 24;
    static constexpr const char* kSoundMoving = Snd::SOUND_LAB_MOVING;
    static constexpr const char* kSoundReset = Snd::SOUND_LAB_RESET;

    explicit cLabLevel(ParticlesSpawner* spawner = nullptr);
    ~cLabLevel() override;

    // A level is placed once, in its own scene: no copy.
    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const MivoTransform2D& m) override;

    // ---- grids and file

    // Empty grids of W x H tiles, a new character on the start cell, no arrows, no hint.
    void Resize(int32_t width, int32_t height);
    // False, and nothing changed, when the file cannot be opened or is refused.
    bool LoadLevel(const std::string& path);
    // The bytes of a level file. A size outside 1..64, a start or exit outside the grid, or too few bytes
    // refuse it whole: the level stays as it was and one line goes to stderr.
    bool LoadLevelData(const uint8_t* data, size_t size);
    void SetTileset(const std::string& imageId);

    bool IsInside(int32_t x, int32_t y) const;
    bool IsFree(int32_t x, int32_t y) const;
    bool IsFreeInDirection(int32_t x, int32_t y, int direction) const;
    static void Neighbour(int32_t& x, int32_t& y, int direction);

    bool HasKey(int32_t x, int32_t y) const;
    void TakeKey(int32_t x, int32_t y);
    void RestoreKeys(bool effects);
    // The centre of the first key on the board (screen), which also gets its belonging bit; (512, 384) when
    // none lies there.
    MivoVector2 FindFirstKey();

    std::shared_ptr<cLabArrow> GetArrow(int32_t x, int32_t y) const;
    void SetArrow(int32_t x, int32_t y, const std::shared_ptr<cLabArrow>& arrow);
    void ClearArrows();

    void SpawnParticles(const std::string& name, float x, float y);

    // ---- play

    // The cursor cell of a screen point, clamped to -1..2W and -1..2H.
    void SetCursor(float x, float y);
    // Lays or turns an arrow on the cursor cell while input is enabled.
    void Click();
    void Tick(float dt);
    void WalkBack();
    void OnBump();
    void OnWalkBackDone();
    // The way from the character's cell to the goal; none when there is none within 2000 expansions.
    std::shared_ptr<cFinalPath> FindPath(int32_t goalX, int32_t goalY) const;
    // A hint walker from the character's cell along the way to the exit, with the particle system.
    void ShowHint(const std::shared_ptr<PYX::pyxParticleSystem>& particles);

    // ---- sounds, through the owner

    void PlayLoop(const char* name);
    void StopLoop(const char* name);
    void PlaySample(const char* name);

    // ---- setters and state

    void SetOwner(TLabirynth* owner) { mOwner = owner; }
    void SetSpawner(ParticlesSpawner* spawner) { mSpawner = spawner; }
    TLabirynth* GetOwner() const { return mOwner; }
    void SetKeysMissingCallback(const Callback& callback) { mOnKeysMissing = callback; }
    void SetAllKeysCallback(const Callback& callback) { mOnAllKeys = callback; }
    void SetWalkBackDoneCallback(const Callback& callback) { mOnWalkBackDone = callback; }
    void SetArrowImage(const std::shared_ptr<ClipBase>& clip) { mArrowImage = clip; }
    void SetKeyImage(const std::shared_ptr<ClipBase>& clip) { mKeyImage = clip; }
    void SetCharacterOffset(float x, float y);
    void SetInputEnabled(bool enabled) { mInputEnabled = enabled; }
    void SetArrowParticles(const std::shared_ptr<PYX::pyxParticleSystem>& particles) { mArrowParticles = particles; }
    const std::shared_ptr<PYX::pyxParticleSystem>& GetArrowParticles() const { return mArrowParticles; }
    // Where the top-left corner of the tile grid is on the screen; Draw sets it from its clip.
    void SetOrigin(float x, float y);

    const uint8_t* const* GetWallRows() const { return mWallRows.empty() ? nullptr : mWallRows.data(); }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    int32_t GetTile(int32_t tx, int32_t ty) const;
    uint8_t GetKeyByte(int32_t x, int32_t y) const;
    int32_t GetKeysRemaining() const { return mKeysRemaining; }
    int32_t GetStartX() const { return mStartX; }
    int32_t GetStartY() const { return mStartY; }
    int32_t GetExitX() const { return mExitX; }
    int32_t GetExitY() const { return mExitY; }
    int32_t GetCursorX() const { return mCursorX; }
    int32_t GetCursorY() const { return mCursorY; }
    float GetOriginX() const { return mOriginX; }
    float GetOriginY() const { return mOriginY; }
    float GetCharacterOffsetX() const { return mCharOffsetX; }
    float GetCharacterOffsetY() const { return mCharOffsetY; }
    float GetWalkBackTimer() const { return mWalkBackTimer; }
    bool IsInputEnabled() const { return mInputEnabled; }
    bool IsAtExit() const { return mAtExit; }
    int32_t GetPixelWidth() const { return mPixelWidth; }
    int32_t GetPixelHeight() const { return mPixelHeight; }
    cLabCharacter& GetCharacter() { return *mCharacter; }
    const std::shared_ptr<cLabHint>& GetHint() const { return mHint; }
    const std::shared_ptr<TImageExRenderable>& GetTileset() const { return mTileset; }
    // A cell's screen centre.
    MivoVector2 CellCentre(int32_t x, int32_t y) const;

private:
    void FreeGrids();
    void ComputeTiles();
    size_t CellIndex(int32_t x, int32_t y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(2 * mWidth) + static_cast<size_t>(x);
    }

    Callback mOnKeysMissing;
    Callback mOnAllKeys;
    Callback mOnWalkBackDone;
    std::shared_ptr<ClipBase> mArrowImage;
    std::shared_ptr<ClipBase> mKeyImage;
    TLabirynth* mOwner = nullptr;
    bool mInputEnabled = true;
    float mCharOffsetX = 0.0f;
    float mCharOffsetY = 0.0f;
    std::unique_ptr<cLabCharacter> mCharacter;
    std::vector<uint8_t*> mTileRows;
    std::vector<uint8_t> mTiles;
    std::vector<uint8_t*> mWallRows;
    std::vector<uint8_t> mWalls;
    std::vector<uint8_t> mKeys;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTileWidth = kTileSize;
    int32_t mTileHeight = kTileSize;
    int32_t mKeysRemaining = 0;
    int32_t mPixelWidth = 0;
    int32_t mPixelHeight = 0;
    int32_t mCursorX = -1;
    int32_t mCursorY = -1;
    int32_t mStartX = 2;
    int32_t mStartY = 1;
    int32_t mExitX = 1;
    int32_t mExitY = 31;
    bool mAtExit = false;
    float mWalkBackTimer = -1.0f;
    std::vector<std::shared_ptr<cLabArrow>> mArrows;
    std::shared_ptr<cLabHint> mHint;
    std::shared_ptr<TImageExRenderable> mTileset;
    ParticlesSpawner* mSpawner;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    // The clip position the origin was last centred on.
    bool mPlaced = false;
    float mPlacedX = 0.0f;
    float mPlacedY = 0.0f;
    std::shared_ptr<PYX::pyxParticleSystem> mArrowParticles;
};

} // namespace Mivo
