// SlidersMinigame::SlidersGame: the board's grids and blocks, their pictures and arrow buttons, the moves with
// their animation and sounds, and the flying key of a won stage.
#include "game/minigames/SlidersMinigame.h"

#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/Fader.h"
#include "scene/FaderControler2.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "widgets/ButtonWidget.h"
#include "game/core/SoundIds.h"

#include <algorithm>
#include <cmath>

namespace Mivo {

namespace {

const char* const kBlock2Image = "IMAGE_MINIGAME_SLIDERS_BLOCK_2";
const char* const kBlock3Image = "IMAGE_MINIGAME_SLIDERS_BLOCK_3";
const char* const kKeyImage = "IMAGE_MINIGAME_SLIDERS_KEY";
const char* const kArrowImage = "IMAGE_MINIGAME_SLIDERS_ARROW";
const char* const kArrowOverImage = "IMAGE_MINIGAME_SLIDERS_ARROW2";
const char* const kMoveSound = Snd::SOUND_SLIDERS_MOVING_BLOCK;
const char* const kKeyOutSound = Snd::SOUND_SLIDERS_KEYBLOCK_TO_CUBBY;
const char* const kKeyFlyingSound = Snd::SOUND_SLIDERS_KEY_FLYING;
const char* const kKeyOnPlaceSound = Snd::SOUND_SLIDERS_KEY_ON_PLACE;
const char* const kKeyFlyingParticle = "PARTICLE_SLIDERS_KEY_FLYING_1";
// Seconds until a click made during a slide is tried again; Move queues it anew for as long as a
// slide is running.
constexpr float kMoveRetry = 0.2f;
constexpr float kKeyScale = 0.8f;
constexpr float kFlyTime = 0.75f;
constexpr float kKeyOnPlaceDelay = 1.55f;

} // namespace

using Game = SlidersMinigame::SlidersGame;

// The playable cells are counted from 1 and a ring of wall surrounds them: dimension 6 gives an 8
// by 8 grid with play in rows and columns 1 to 6. The ring is what ends the scan in CountFree. A
// negative dimension is treated as 0, leaving walls alone.
Game::SlidersGame(SlidersMinigame* owner, int dimension)
    : mDimension(dimension), mExitRow(0), mExitCol(0), mMoving(false), mOwner(owner), mCurrentBlock(nullptr)
{
    const int side = std::max(dimension, 0) + 2;
    mGrid.assign(side, std::vector<uint8_t>(side, SlidersMinigame::kEmpty));
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            if (r == 0 || c == 0 || r == side - 1 || c == side - 1)
                mGrid[r][c] = SlidersMinigame::kWall;
    // Copied once the walls are in, so both grids share the same frame before exits and blocks are
    // added.
    mGoalGrid = mGrid;
    Scene* scene = owner != nullptr ? owner->GetSceneForBoard() : nullptr;
    mBoardClip = Clip::Create("", scene != nullptr ? scene->GetShared() : nullptr);
    // Half of one cell's share of the board, moved back on both axes. The floor of 1 keeps a
    // dimension of 0 from dividing by zero.
    const float shift = -SlidersMinigame::BoardSize() / (2.0f * std::max(dimension, 1));
    mBoardClip->Translate(shift, shift);
}

// The arrow buttons were made by the owner, so they are handed back to it before the clips holding
// them are dropped. Hint arrows are running commands and have to be stopped, since clearing the
// list alone lets go of the pointers without ending them.
Game::~SlidersGame()
{
    for (Block& block : mBlocks)
        for (const std::shared_ptr<ButtonWidget>& button : block.buttons)
            if (mOwner != nullptr && button)
                mOwner->ReleaseArrow(button);
    if (mBoardClip)
        mBoardClip->RemoveAllChildren();
    for (const std::shared_ptr<TCommand>& arrow : mHintArrows)
        if (arrow)
            arrow->Stop();
    mHintArrows.clear();
    mOnKeyOut = nullptr;
}

// The order of the tests matters: the row has to be proven in range before grid[row] is read for
// its length, and negative values are refused before the casts to size_t.
bool Game::Inside(const Grid& grid, int row, int col)
{
    return row >= 0 && col >= 0 && row < static_cast<int>(grid.size()) &&
           col < static_cast<int>(grid[static_cast<size_t>(row)].size());
}

// The exit code differs from kEmpty, so CountFree stops in front of it as it does at a wall; Move
// then looks at that cell to tell the two apart. A position off the grid changes nothing.
void Game::SetExit(int row, int col)
{
    if (!Inside(mGrid, row, col))
        return;
    mGrid[row][col] = SlidersMinigame::kExit;
    mGoalGrid[row][col] = SlidersMinigame::kExit;
    mExitRow = row;
    mExitCol = col;
}

// A block's row and col name its topmost or leftmost cell. A horizontal block of length 3 at row
// 2, column 1 covers columns 1, 2 and 3 of row 2.
void Game::WriteBlock(const Block& block, uint8_t code)
{
    for (int i = 0; i < block.length; ++i) {
        const int r = block.isHorizontal ? block.row : block.row + i;
        const int c = block.isHorizontal ? block.col + i : block.col;
        if (Inside(mGrid, r, c))
            mGrid[r][c] = code;
    }
}

// Adds a block whose index in mBlocks is also its code in both grids, so blocks must keep their
// order once added. Everything is tested before the first write: a false return leaves grids,
// clips and list as they were.
bool Game::AddBlock(int row, int col, int goalRow, int goalCol, bool isHorizontal, int length, bool isKey)
{
    // The codes from 125 up are the exit, empty and wall.
    if (length < 1 || mBlocks.size() >= SlidersMinigame::kExit)
        return false;
    for (int i = 0; i < length; ++i) {
        const int r = isHorizontal ? row : row + i;
        const int c = isHorizontal ? col + i : col;
        if (!Inside(mGrid, r, c) || mGrid[r][c] != SlidersMinigame::kEmpty)
            return false;
    }
    const int index = static_cast<int>(mBlocks.size());
    Block block;
    block.isKey = isKey;
    block.length = length;
    block.isHorizontal = isHorizontal;
    block.row = row;
    block.col = col;
    WriteBlock(block, static_cast<uint8_t>(index));
    // The goal layout is not checked (only the hint's estimate reads it), but it never writes off the grid.
    for (int i = 0; i < length; ++i) {
        const int r = isHorizontal ? goalRow : goalRow + i;
        const int c = isHorizontal ? goalCol + i : goalCol;
        if (Inside(mGoalGrid, r, c))
            mGoalGrid[r][c] = static_cast<uint8_t>(index);
    }

    // Without an owner the block exists in the grids and the list alone, with no picture or
    // buttons, and Move still works on it.
    if (mOwner != nullptr && mBoardClip) {
        const float cell = SlidersMinigame::BoardCellSize();
        block.clip = Clip::Create("Block" + std::to_string(index), mBoardClip->GetScene());
        block.clip->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(length == 2 ? kBlock2Image : kBlock3Image),
                                           "SliderImage");
        // The key's clip and image are kept in members because FlyKey later needs the clip's place
        // on screen and hides it.
        if (isKey) {
            const std::shared_ptr<Clip> keyClip = Clip::Create("KeyClip", mBoardClip->GetScene());
            mKeyImage = std::make_shared<TImageExRenderable>(kKeyImage);
            keyClip->AddChildWithContentPtr(mKeyImage, "KeyImage");
            keyClip->MultiplyScale(kKeyScale);
            block.clip->AddChild(keyClip);
            mKeyClip = keyClip;
        }
        // Has to run before the block is copied into mBlocks, because it fills the block's button
        // slots.
        MakeArrowButtons(block, index);
        // The clip sits at the middle of the block. A horizontal block of length 3 at column 1
        // gets 1 + 1.5 - 0.5 = 2, its middle cell; length 2 gives 1.5, the border between its two
        // cells. The pictures are upright, so a horizontal block is turned by 90 degrees.
        if (isHorizontal) {
            block.clip->Translate((col + length * 0.5f - 0.5f) * cell, row * cell);
            block.clip->Rotate(90.0f);
        } else {
            block.clip->Translate(col * cell, (row + length * 0.5f - 0.5f) * cell);
        }
        mBoardClip->AddChild(block.clip);
    }
    mBlocks.push_back(block);
    return true;
}

// Places both arrows along the upright block's own axis; for a horizontal block they turn with its
// clip, so no second case is needed. The owner must not be null here, which AddBlock has tested.
void Game::MakeArrowButtons(Block& block, int index)
{
    const float cell = SlidersMinigame::BoardCellSize();
    const float offset = (block.length * 0.5f - 0.5f) * cell;
    for (int which = 1; which >= 0; --which) {
        // The id carries both direction and block: a base for forward or back, plus the block's
        // index.
        const int id = (which == 1 ? SlidersMinigame::kArrowForwardId : SlidersMinigame::kArrowBackId) + index;
        std::shared_ptr<ButtonWidget> button = mOwner->CreateButton(nullptr, L"", kArrowImage, id);
        // The slot stays empty, which is why the loops over the buttons test each pointer.
        if (!button)
            continue;
        button->mOverImageId = kArrowOverImage;
        const std::shared_ptr<Clip> holder =
            Clip::Create(which == 1 ? "Button2Transform" : "Button1Transform", mBoardClip->GetScene());
        holder->SetContentPtr(std::make_shared<TWidgetUpdatable>(button));
        if (which == 1) {
            // The end of a three-cell picture sits a little inside its last cell.
            holder->Translate(0.0f, offset - (block.length == 3 ? 2.0f : 0.0f));
            // Both ends use the same arrow picture, so the forward one is turned round.
            holder->Rotate(180.0f);
        } else {
            holder->Translate(0.0f, -offset);
        }
        block.clip->AddChild(holder);
        block.buttons[which] = button;
    }
}

// With several key blocks the first one added is returned; -1 means there is none.
int Game::KeyBlockIndex() const
{
    for (size_t i = 0; i < mBlocks.size(); ++i)
        if (mBlocks[i].isKey)
            return static_cast<int>(i);
    return -1;
}

// Counts the empty cells from the block's leading edge onward, without reading the block's own
// cells, so it need not be erased first. A vertical block of length 2 at row 2 starts looking at
// row 4 going forward and at row 1 going back. The direction must be 1 or -1, as Move ensures: 0
// would never leave an empty cell.
int Game::CountFree(const Grid& grid, const Block& block, int direction)
{
    int r = block.row;
    int c = block.col;
    if (direction > 0) {
        if (block.isHorizontal)
            c += block.length;
        else
            r += block.length;
    } else {
        if (block.isHorizontal)
            c -= 1;
        else
            r -= 1;
    }
    int n = 0;
    while (Inside(grid, r, c) && grid[r][c] == SlidersMinigame::kEmpty) {
        ++n;
        if (block.isHorizontal)
            c += direction;
        else
            r += direction;
    }
    return n;
}

void Game::SetArrowsEnabled(bool enabled)
{
    for (Block& block : mBlocks)
        for (const std::shared_ptr<ButtonWidget>& button : block.buttons)
            if (button)
                button->SetDisabled(!enabled);
}

// Slides a block as far as it can go. The grid takes the final position at once, while the picture
// follows over time; mMoving keeps another move from starting in between.
void Game::Move(int index, int direction)
{
    if (index < 0 || index >= static_cast<int>(mBlocks.size()) || (direction != 1 && direction != -1))
        return;
    if (mMoving) {
        // A click during a slide runs after it, on the position it leaves.
        if (mOwner != nullptr) {
            // The board may be destroyed before the retry is due, so the command holds a weak
            // pointer and then does nothing.
            const std::weak_ptr<SlidersGame> self = weak_from_this();
            mOwner->GetCommands().AddCommand(nsFunctionInfo::Transient([self, index, direction] {
                                                 if (const std::shared_ptr<SlidersGame> board = self.lock())
                                                     board->Move(index, direction);
                                             }),
                                             0.0f, kMoveRetry, false);
        }
        return;
    }
    Block& block = mBlocks[index];
    mCurrentBlock = &block;
    int n = CountFree(mGrid, block, direction);

    bool toKey = false;
    if (block.isKey) {
        // The cell that stops the block; only a vertical key in the exit's column can meet the exit.
        int r = block.row;
        int c = block.col;
        // One step past the free cells. A vertical key of length 2 at row 4 with one free cell
        // below gives 4 + 2 - 1 + 2 = row 7, the ring's row on a board of dimension 6.
        const int reach = n + 1;
        if (block.isHorizontal)
            c = direction > 0 ? block.col + block.length - 1 + reach : block.col - reach;
        else
            r = direction > 0 ? block.row + block.length - 1 + reach : block.row - reach;
        toKey = Inside(mGrid, r, c) && mGrid[r][c] == SlidersMinigame::kExit;
    }

    // Erase, shift, write: the old cells are found through row and col, so they must be cleared
    // before these change.
    WriteBlock(block, SlidersMinigame::kEmpty);
    if (block.isHorizontal)
        block.col += n * direction;
    else
        block.row += n * direction;
    WriteBlock(block, static_cast<uint8_t>(index));

    // Speed is in cells per second; the floor keeps the divisions below from dividing by zero.
    const float speed = std::max(SlidersMinigame::SlidingSpeed(), 0.001f);
    // The two extra cells lengthen the slide and its time but not the grid position, which is
    // already written. With one free cell the picture travels three cells while the grid moves the
    // key by one.
    if (toKey) {
        // Through the exit into the lock.
        n += 2;
        SetArrowsEnabled(false);
        if (mOwner != nullptr) {
            if (mOnKeyOut)
                mOwner->GetCommands().AddCommand(mOnKeyOut, 0.0f, n / speed, false);
            if (mOwner->GetResetButton())
                mOwner->GetResetButton()->mSetActive(false);
        }
    }
    const float time = n / speed;
    mMoving = true;
    // With no owner there is no command queue to end the slide later, so the move is over as soon
    // as the grid is written.
    if (mOwner == nullptr) {
        mMoving = false;
        return;
    }
    if (block.clip && n > 0) {
        // Distance is velocity times time, so speed cancels out: 3 cells at 6 cells per second
        // take 0.5 seconds and cover exactly 3 cell sizes.
        const float velocity = direction * SlidersMinigame::BoardCellSize() * speed;
        mOwner->StartMove(block.clip->GetTransform(), block.isHorizontal ? velocity : 0.0f,
                          block.isHorizontal ? 0.0f : velocity, time, 0.0f, false);
    }
    const std::weak_ptr<SlidersGame> self = weak_from_this();
    SlidersMinigame* owner = mOwner;
    // Queued even when the block could not move, then with a delay of 0, since mMoving was set in
    // that case too. If the board is gone by then, the owner's lock is left alone.
    mOwner->GetCommands().AddCommand(nsFunctionInfo::Transient([self, owner] {
                                         if (self.lock())
                                             owner->SetMoveLock(false);
                                     }),
                                     0.0f, time, false);
    if (n >= 1) {
        if (toKey)
            mOwner->PlaySound(kKeyOutSound, 0, 1.0, true, time);
        else
            mOwner->PlaySound(kMoveSound);
    }
}

// Sends a copy of the key from its block to the point x, y, given in the same absolute coordinates
// as the clip's place.
void Game::FlyKey(float x, float y)
{
    if (mOwner == nullptr || !mKeyClip)
        return;
    Scene* scene = mOwner->GetSceneForBoard();
    const std::shared_ptr<ClipBase> root = scene != nullptr ? scene->GetClip("_root") : nullptr;
    if (!root)
        return;
    // Removes the copy of an earlier flight, so the name used in the path below stays unique.
    root->RemoveChild("FlyingKey");
    const MivoVector2 from = mKeyClip->GetTranslationAbsolute();
    // The copy hangs from the root instead of the board, so it needs the ratio of a cell's share
    // of the board to the nominal cell size, as well as the key's own scale.
    const float scale = SlidersMinigame::BoardSize() / std::max(mDimension, 1) / SlidersMinigame::BoardCellSize();

    const std::shared_ptr<Clip> flying = Clip::Create("FlyingKey", scene->GetShared());
    const auto fader = std::make_shared<TFader>(kKeyImage);
    fader->SetValue(1.0f);
    const std::shared_ptr<Clip> picture = flying->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(fader),
                                                                         "KeyImage");
    if (picture)
        picture->MultiplyScale(scale * kKeyScale);
    root->AddChild(flying);
    flying->SetTranslationAbsolute(from.x, from.y);
    if (const std::shared_ptr<PYX::pyxParticleSystem> sparks =
            SlidersMinigame::LoadParticleSystem(kKeyFlyingParticle, 0.0f, 0.0f))
        flying->AddChildWithContentPtr(std::make_shared<TParticleControler>(sparks, false), "FlyingEffect");
    // The path is looked up by name and must match the clip names given above. The sparks pause
    // when the flight time is over.
    mOwner->SetParticlesPausedLater("_root.FlyingKey.FlyingEffect", true, kFlyTime);

    const float dx = x - from.x;
    const float dy = y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const bool clockwise = mOwner->Random() % 2 == 0;
    const auto walker = std::make_shared<PathWalker>(flying);
    // The arc's end is counted from the key's place, where the walk starts.
    walker->AddCirclePath(CirclePath(CirclePath::kInTime, kFlyTime, dx, dy, distance * 200.0f / 350.0f, clockwise, true));
    PathWalker::Start(walker, mOwner->GetCommands(), 0.0f);
    // This is the fader the picture was built on, so driving it changes the flying copy for the
    // length of the walk.
    cFaderControler2::Start(fader, mOwner->GetCommands(), false, 1.0f, kFlyTime);

    // The key has left the block for the counter.
    mKeyClip->SetVisible(false);
    mKeyImage.reset();
    mOwner->PlaySound(kKeyFlyingSound);
    mOwner->PlaySoundDelayed(kKeyOnPlaceDelay, kKeyOnPlaceSound);
}

} // namespace Mivo
