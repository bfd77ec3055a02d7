// TrapMiniGame: the player's move, the animated moves of pieces, destruction of statues and crystal pairs,
// and the board's shaking.
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TrapTexts.h"

#include "bindings/BoundCall.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "game/core/SoundIds.h"

#include <cmath>
#include <vector>

namespace Mivo {

// Carries out one arrow press: the board plans the move, and TryMove turns the plan into
// MoveFigure calls, delayed ones included. MoveFigure changes the board's squares and the blocks'
// names at once, while the pictures slide over the following time, so the board runs ahead of what
// is seen. Blocks are found by the name of their cell, which makes the order of calls matter: a
// pushed piece has to leave its cell before she enters it. DestroyAt fades a piece out and then
// takes it off the board. Shake swings a clip sideways and brings it back to its place.
void TrapMiniGame::TryMove(int direction)
{
    const TrapMovePlan plan = mBoard.PlanMove(direction);
    const int x = plan.mFromX;
    const int y = plan.mFromY;
    const int tx = plan.mToX;
    const int ty = plan.mToY;
    const int bx = plan.mBeyondX;
    const int by = plan.mBeyondY;
    switch (plan.mKind) {
    case TrapMovePlan::kPush:
        // The piece goes first. If she went first, two blocks would bear the name of the target
        // cell, and the lookup for the piece could find hers. With her at (1,3) pushing right, the
        // piece goes (2,3) to (3,3), then she goes (1,3) to (2,3).
        MoveFigure(tx, ty, bx, by, false, 0.0f);
        MoveFigure(x, y, tx, ty, true, 0.0f);
        // The piece is destroyed half a second after the press, so that its slide is seen first.
        // The cell is captured by value, since these locals are gone by then.
        if (mBoard.FallsOnBolt(direction, bx, by))
            Later(0.5f, [this, bx, by] { DestroyAt(bx, by); });
        // Has to come before the test of her cell below, which reads the result.
        mBoard.ComputePassable();
        // A rock pushed away may leave her in the fire: she steps back.
        if (!mStageComplete && !mBoard.IsPassable(mBoard.GetHeroX(), mBoard.GetHeroY()))
            MoveFigure(mBoard.GetHeroX(), mBoard.GetHeroY(), x, y, true, kMoveTime);
        break;
    case TrapMovePlan::kShieldPush:
        // The same two moves as a push, but with neither the fall onto a bolt nor the step back;
        // ApplySettledMove in the solver makes the same distinction.
        MoveFigure(tx, ty, bx, by, false, 0.0f);
        MoveFigure(x, y, tx, ty, true, 0.0f);
        break;
    case TrapMovePlan::kWalk:
        MoveFigure(x, y, tx, ty, true, 0.0f);
        break;
    case TrapMovePlan::kRefused: {
        // She walks into the fire line or onto the bolt and back; her cell stays.
        MoveFigure(x, y, tx, ty, true, 0.0f);
        ShowSceneText(TrapTexts::kBadMove.mVar, 1.0f);
        // The board's squares go there and back within this one press; only the picture takes two
        // slides, the second waiting kMoveTime for the first to end.
        MoveFigure(tx, ty, x, y, true, kMoveTime);
        PlaySound(Snd::SOUND_MINIGAME_TRAP_FIRE_LINE);
        // The fire is looked for across her step: for a move up or down to the left and right of
        // the cell she tried, for a sideways move below and above it.
        const bool vertical = direction == TRAP_UP || direction == TRAP_DOWN;
        const int first = vertical ? TRAP_LEFT : TRAP_DOWN;
        const int second = vertical ? TRAP_RIGHT : TRAP_UP;
        for (int side : {first, second}) {
            TrapCell statue;
            if (mBoard.FindAlongLine(side, tx, ty, SQUARE_FIGURE_FIRE, statue, SQUARE_OBSTACLE))
                FireBurst(static_cast<int>(statue.first), static_cast<int>(statue.second));
        }
        break;
    }
    case TrapMovePlan::kNothing:
        break;
    }
}

// Turns her picture to the step and plays the push or step animation after the delay. MoveFigure
// sets mHeroineClip just before calling this. A step of (1,0) gives 90 degrees, (0,1) gives 180,
// and (0,-1) keeps 0.
void TrapMiniGame::StartHeroineAnimation(int dx, int dy, bool pushing, float delay)
{
    if (!mHeroineClip)
        return;
    // Her picture faces up; the turn to the move's direction is the shortest one.
    float degrees = 0.0f;
    if (dx > 0)
        degrees = 90.0f;
    else if (dx < 0)
        degrees = -90.0f;
    else if (dy > 0)
        degrees = 180.0f;
    // Held weakly: the block may be removed before the delay is over, and then the command does
    // nothing.
    const std::weak_ptr<ClipBase> weak = mHeroineClip;
    const std::string image = pushing ? "IMAGE_MINIGAME_TRAP_PUSH_ANIM" : "IMAGE_MINIGAME_TRAP_STEP_ANIM";
    Later(delay, [weak, degrees, image] {
        const std::shared_ptr<ClipBase> clip = weak.lock();
        if (!clip)
            return;
        clip->SetRotation(degrees);
        if (const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent())) {
            picture->SetImage(image);
            picture->Play();
        }
    });
}

// Moves one piece or the heroine by a cell. The squares, the names and her cell change at the call
// even when a delay is given; the delay holds back only the slide, the sounds, the animation and
// the running flag. Callers can therefore ask the board about the result straight away.
void TrapMiniGame::MoveFigure(int fromX, int fromY, int toX, int toY, bool heroine, float delay)
{
    // Without the arrows, the scene or two cells inside the board, nothing changes, neither board
    // nor picture.
    if (mArrowButtons.empty() || !mTrapScene || !mTrapScene->GetRoot() || !mBoard.IsInside(fromX, fromY) ||
        !mBoard.IsInside(toX, toY))
        return;
    const int n = mBoard.GetDimension();
    // On a board 800 wide with n = 8 a cell is 100, and a step to the right gives vx = 200 and vy
    // = 0, handed to StartMove together with kMoveTime.
    const float cell = mBoardSize / static_cast<float>(n);
    const float vx = static_cast<float>(toX - fromX) * 2.0f * cell;
    const float vy = static_cast<float>(toY - fromY) * 2.0f * cell;

    // Asked before MoveSquare, while the piece still stands in its old cell.
    if (!heroine && !mBoard.IsPushSafe(fromX, fromY, toX, toY)) {
        mHintsValid = false;
        ShowDeadEndNotice(toX, toY);
    }
    if (heroine) {
        PlaySoundDelayed(delay, Snd::SOUND_MINIGAME_TRAP_MOVING);
        if (mHeroineTransform)
            StartMove(mHeroineTransform, vx, vy, kMoveTime, delay, false);
        // Her cell follows only onto a passable one. This is what leaves it unchanged in a refused
        // step, although her square and block do move.
        if (mBoard.IsPassable(toX, toY))
            mBoard.SetHeroine(toX, toY);
    }

    mBoard.MoveSquare(fromX, fromY, toX, toY);

    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    const std::shared_ptr<ClipBase> block = blocks ? blocks->FindChild(CellName(fromX, fromY)) : nullptr;
    if (block) {
        // The name follows the square, or the next move from the new cell would not find this
        // block.
        block->SetName(CellName(toX, toY));
        if (heroine) {
            mHeroineClip = block;
            // The cell one further in the same direction: from (1,3) to (2,3) it is (3,3). In a
            // push the piece already stands there, because TryMove moved it first.
            const bool pushing = mBoard.IsInside(2 * toX - fromX, 2 * toY - fromY) &&
                                 (mBoard.KindAt(2 * toX - fromX, 2 * toY - fromY) & SQUARE_PUSHABLE) != 0;
            StartHeroineAnimation(toX - fromX, toY - fromY, pushing, delay);
        }
        StartMove(block->GetTransform(), vx, vy, kMoveTime, delay, false);
    }
    if (delay <= 0.0f)
        mMoveRunning = true;
    else
        Later(delay, [this] { mMoveRunning = true; });
    // After the last column is reached the flag is left raised, as the stage is over.
    Later(delay + kMoveTime, [this] {
        if (!mStageComplete)
            mMoveRunning = false;
    });

    if (!heroine) {
        PlaySoundDelayed(delay + 0.1f, Snd::SOUND_MINIGAME_TRAP_MOVE_LOOP, 0, 1.0, true, 0.3f, true);
        PlaySoundDelayed(delay, Snd::SOUND_MINIGAME_TRAP_MOVE_START);
        // Comes after MoveSquare, so the fires look at the board with the piece in its new cell.
        TriggerFires(toX, toY, false);
        mBoard.MatchHintMove(fromX, fromY, toX, toY);
    }

    // The last column wins: 7 when n = 8. The flag keeps a finished stage from being completed
    // again by a later move.
    if (mBoard.GetHeroX() == n - 1 && !mStageComplete)
        CompleteStage();
}

void TrapMiniGame::FadeOutBlock(int x, int y)
{
    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    const std::shared_ptr<ClipBase> block = blocks ? blocks->FindChild(CellName(x, y)) : nullptr;
    if (!block)
        return;
    // Unnamed, so that no later lookup of the cell finds the falling piece.
    block->SetName("");
    // The fade holds neither the block nor its parent alive; if either is gone, there is nothing
    // left to remove.
    const std::weak_ptr<ClipBase> weak = block;
    const std::weak_ptr<ClipBase> parent = blocks;
    auto elapsed = std::make_shared<float>(0.0f);
    mCommands.AddUpdateCommand(nsFunctionInfo::Transient([weak, elapsed](float dt) {
                                   *elapsed += dt;
                                   const std::shared_ptr<ClipBase> clip = weak.lock();
                                   if (!clip)
                                       return;
                                   // Falls evenly from 1 to 0 in half a second: at 0.25 s it is
                                   // 0.5, which gives an alpha of 127. The lower bound keeps a
                                   // late frame from turning a negative number into an unsigned
                                   // one.
                                   const float left = std::max(0.0f, 1.0f - *elapsed / 0.5f);
                                   const uint32_t alpha = static_cast<uint32_t>(left * 255.0f);
                                   clip->SetColorARGB((alpha << 24) | 0xFFFFFFu);
                               }),
                               0.5f, 0.0f, false)
        ->AddFinishFunction(nsFunctionInfo::Transient([weak, parent] {
            const std::shared_ptr<ClipBase> clip = weak.lock();
            const std::shared_ptr<ClipBase> holder = parent.lock();
            if (clip && holder)
                holder->RemoveChildPtr(clip);
        }));
}

// Fades out the piece in a cell, plays what belongs to its kind and clears the cell. RemovePiece
// comes last because the branches still read the square's kind and its crystal partner.
void TrapMiniGame::DestroyAt(int x, int y)
{
    if (!mTrapScene || !mBoard.IsInside(x, y))
        return;
    Square& square = *mBoard.At(x, y);
    const MivoVector2 at = CellScreenPosition(x, y);
    FadeOutBlock(x, y);
    if (square.mKind == SQUARE_CRYSTALS) {
        int px = 0;
        int py = 0;
        // The partner is looked up while the pair is still on the board; its block has to fade as
        // well.
        const bool hasPartner = mBoard.CrystalPartner(x, y, px, py);
        EndBoltEffect(x, y);
        if (hasPartner)
            FadeOutBlock(px, py);
        Shake("_root.tremble", 10, 30.0f);
        Shake("_root.Arrows", 10, 30.0f);
        PlaySound(Snd::SOUND_MINIGAME_TRAP_BRIDGE_CRUSH);
        SpawnParticles("PARTICLE_TRAP_STATUE_DESTROY", at.x, at.y, true);
        if (mStage == 2)
            Tutorial(3);
    } else if (square.mKind & SQUARE_PUSHABLE) {
        Shake("_root.tremble", 10, 30.0f);
        Shake("_root.Arrows", 10, 30.0f);
        PlaySound(Snd::SOUND_MINIGAME_TRAP_BRIDGE_CRUSH);
        SpawnParticles("PARTICLE_TRAP_STATUE_DESTROY", at.x, at.y, true);
    } else {
        PlaySound(Snd::SOUND_MINIGAME_TRAP_STATUE_CRUSH);
    }
    mBoard.RemovePiece(x, y);
}

// Swings a clip left and right, the first half of the swings at full reach and quick, the rest at
// half reach and slower. With 10 swings of 30 there are five to 30 either way in 0.05 s each, five
// to 15 in 0.1 s each and 0.1 s back to rest, 0.85 s in all.
void TrapMiniGame::Shake(const std::string& clipPath, int swings, float amplitude)
{
    const std::shared_ptr<ClipBase> clip = FindClip(clipPath);
    if (!clip || swings <= 0)
        return;
    // The swings as (offset reached, seconds to reach it), then the way back to rest.
    struct Segment {
        float mTarget;
        float mSeconds;
    };
    auto segments = std::make_shared<std::vector<Segment>>();
    float total = 0.0f;
    for (int i = 0; i < swings; ++i) {
        const bool strong = i < swings / 2;
        const float reach = strong ? amplitude : amplitude / 2.0f;
        const float seconds = strong ? 0.05f : 0.1f;
        segments->push_back({i % 2 == 0 ? reach : -reach, seconds});
        total += seconds;
    }
    segments->push_back({0.0f, 0.1f});
    total += 0.1f;

    mShaking = true;
    const std::weak_ptr<ClipBase> weak = clip;
    struct State {
        float mElapsed = 0.0f;
        float mApplied = 0.0f;
    };
    auto state = std::make_shared<State>();
    // Offsets are applied as changes, so a move of the same clip at the same time still adds up.
    auto offsetAt = [segments](float t) {
        // Finds the segment that holds t and goes evenly from the last offset to its target. In
        // the example above t = 0.075 lies halfway from 30 to -30, which gives 0.
        float start = 0.0f;
        float from = 0.0f;
        for (const Segment& segment : *segments) {
            if (t < start + segment.mSeconds)
                return from + (segment.mTarget - from) * (t - start) / segment.mSeconds;
            start += segment.mSeconds;
            from = segment.mTarget;
        }
        // Past the last segment the clip is at rest.
        return 0.0f;
    };
    const CommandPtr command = mCommands.AddUpdateCommand(
        nsFunctionInfo::Transient([weak, state, offsetAt](float dt) {
            state->mElapsed += dt;
            const float offset = offsetAt(state->mElapsed);
            if (const std::shared_ptr<ClipBase> target = weak.lock())
                target->Translate(offset - state->mApplied, 0.0f);
            state->mApplied = offset;
        }),
        total, 0.0f, false);
    // Takes back whatever offset the last update left, so the clip ends exactly where the shake
    // found it.
    command->AddFinishFunction(nsFunctionInfo::Transient([this, weak, state] {
        if (const std::shared_ptr<ClipBase> target = weak.lock())
            target->Translate(-state->mApplied, 0.0f);
        state->mApplied = 0.0f;
        mShaking = false;
    }));
}

} // namespace Mivo
