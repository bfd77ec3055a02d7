// TrapMiniGame: the fire statues' shooting cycle, their flames and flares, the crystal bolts and the notice of
// a dead-end push.
#include "game/minigames/TrapMiniGame.h"
#include "game/minigames/TrapTexts.h"

#include "bindings/BoundCall.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Scene.h"
#include "scene/pyxParticleSystem.h"
#include "game/core/SoundIds.h"

#include <cmath>

namespace Mivo {

namespace {

// How far before the statue its flames burn, in tile-scaled pixels.
constexpr float kFlameOffset = 144.0f / 2.5f;

// Unit step of a direction in screen axes, where up is negative y. An unknown direction gives (0,
// 0): flames then get no offset from the statue's centre, and a fireball no displacement.
MivoVector2 DirectionVector(int direction)
{
    switch (direction) {
    case TRAP_UP:
        return MivoVector2(0.0f, -1.0f);
    case TRAP_DOWN:
        return MivoVector2(0.0f, 1.0f);
    case TRAP_LEFT:
        return MivoVector2(-1.0f, 0.0f);
    case TRAP_RIGHT:
        return MivoVector2(1.0f, 0.0f);
    default:
        return MivoVector2(0.0f, 0.0f);
    }
}

} // namespace

// Builds on a board that is already set up. Each fire statue's row and column are evaluated with
// reset set, so one statue may be evaluated several times; TriggerFires starts a cycle only when
// shooting begins.
void TrapMiniGame::InitFires()
{
    if (!mBoard.IsBuilt())
        return;
    const int n = mBoard.GetDimension();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (mBoard.KindAt(x, y) != SQUARE_FIGURE_FIRE)
                continue;
            TriggerFires(x, y, true);
            PlaceStatueFire(x, y);
        }
    }
}

// Re-evaluates the statues that share a row or column with the cell. For cell (4, 6), a statue at
// (4, 1) is checked and one at (3, 1) is skipped.
void TrapMiniGame::TriggerFires(int x, int y, bool reset)
{
    // A copy: a shot may end the stage's fire list.
    const std::vector<TrapBoard::FirePtr> fires = mBoard.GetFires();
    for (const TrapBoard::FirePtr& fire : fires) {
        if (fire->mX != x && fire->mY != y)
            continue;
        // Read before UpdateFireLine so that only a change from idle to shooting calls FireShot. A
        // statue already shooting reschedules itself, and a further call would run a second cycle
        // beside the first.
        const bool wasShooting = fire->mShooting;
        bool hitRock = false;
        const bool shooting = mBoard.UpdateFireLine(*fire, reset, &hitRock);
        if (hitRock)
            PlaySoundDelayed(1.0f, Snd::SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE);
        if (shooting && !wasShooting)
            FireShot(fire);
    }
}

void TrapMiniGame::PlaceStatueFire(int x, int y)
{
    const TrapBoard::FirePtr fire = mBoard.FindFireFigure(x, y);
    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    if (!fire || !blocks)
        return;
    const std::shared_ptr<PYX::pyxParticleSystem> system =
        LoadParticleSystem("PARTICLE_TRAP_FIRE_ON_FIGURE", 0.0f, 0.0f);
    if (!system)
        return;
    const std::shared_ptr<Clip> clip =
        blocks->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
    if (!clip)
        return;
    const MivoVector2 centre = CellCenter(x, y);
    const MivoVector2 towards = DirectionVector(fire->mDirection);
    clip->SetTranslation(centre.x + towards.x * mTileScale * kFlameOffset,
                         centre.y + towards.y * mTileScale * kFlameOffset);
    fire->mIdleFire = system;
}

// One turn of the shooting cycle: FireShot waits 0.5 s for FlyFireball, which calls FireShot again
// after 1 s, so shots come about 1.5 s apart. The check of mShooting here is what ends the cycle.
void TrapMiniGame::FireShot(const std::shared_ptr<FireFigure>& figure)
{
    if (!figure || !figure->mShooting || !mBoard.IsBuilt())
        return;
    const int n = mBoard.GetDimension();
    int cx = 0;
    int cy = 0;
    int distance = 0;
    if (mBoard.FindShotCrystal(*figure, cx, cy, distance)) {
        figure->mReach = distance;
        // Half a second for the wait before the ball appears, plus the same reach / n that
        // FlyFireball hands to StartMove. With distance 4 on a board of 8, the crystal is
        // destroyed after 1.0 s.
        const float delay = static_cast<float>(distance) / static_cast<float>(n) + 0.5f;
        Later(delay, [this, cx, cy] { DestroyAt(cx, cy); });
        PlaySoundDelayed(delay, Snd::SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH);
    }
    ++figure->mShots;
    // May be null: InitFires triggers the lines before PlaceStatueFire sets this, and
    // PlaceStatueFire can return without setting it.
    if (figure->mIdleFire)
        figure->mIdleFire->SetPaused(true);
    const MivoVector2 step = DirectionVector(figure->mDirection);
    const int dy = static_cast<int>(step.y);
    const int dx = static_cast<int>(step.x);
    // The row step goes before the column step, matching FlyFireball's parameter order; swapping
    // them would send the ball along the wrong axis.
    Later(0.5f, [this, figure, dy, dx] { FlyFireball(figure, dy, dx); });
    PlaySoundDelayed(0.5f, Snd::SOUND_MINIGAME_TRAP_FIRE_BLOW);
}

// Shows the flare and the ball, then books the next shot. It doesn't test mShooting, so a ball
// already booked still flies after the line is blocked. The next shot is booked even when no ball
// could be made.
void TrapMiniGame::FlyFireball(const std::shared_ptr<FireFigure>& figure, int dy, int dx)
{
    if (!figure || !mBoard.IsBuilt())
        return;
    const int n = mBoard.GetDimension();
    const MivoVector2 at = CellScreenPosition(figure->mX, figure->mY);
    SpawnParticles("PARTICLE_TRAP_FIRE_FIGURE", at.x, at.y, true);

    std::shared_ptr<Clip> ball;
    std::shared_ptr<PYX::pyxParticleSystem> system;
    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    if (blocks)
        system = LoadParticleSystem("PARTICLE_TRAP_FIRE_FIGURE", 0.0f, 0.0f);
    // A system is loaded only when blocks exists, so this test covers both pointers.
    if (system)
        ball = blocks->AddChildWithContentPtr(std::make_shared<TParticleControler>(system, false), "");
    if (ball) {
        const MivoVector2 centre = CellCenter(figure->mX, figure->mY);
        ball->SetTranslation(centre.x, centre.y);
        StartMove(ball->GetTransform(), static_cast<float>(dx) * mBoardSize, static_cast<float>(dy) * mBoardSize,
                  static_cast<float>(figure->mReach) / static_cast<float>(n), 0.0f, false);
    }
    const std::weak_ptr<Clip> weakBall = ball;
    const std::weak_ptr<ClipBase> weakBlocks = blocks;
    // Holds the particle system by shared pointer, so it can still be stopped even if the clip has
    // gone by then.
    Later(1.0f, [this, figure, system] {
        FireShot(figure);
        if (system)
            system->Stop(false);
    });
    // Removes the ball half a second after its particles are stopped. Weak pointers keep this step
    // from prolonging the life of the clip or its holder; with no ball made, the lock fails and
    // nothing happens.
    Later(1.5f, [weakBall, weakBlocks] {
        const std::shared_ptr<Clip> clip = weakBall.lock();
        const std::shared_ptr<ClipBase> holder = weakBlocks.lock();
        if (clip && holder)
            holder->RemoveChildPtr(clip);
    });
}

// Uses the same offset as PlaceStatueFire but from the screen position, since SpawnParticles is
// not given a board clip here.
void TrapMiniGame::FireBurst(int x, int y)
{
    const TrapBoard::FirePtr fire = mBoard.FindFireFigure(x, y);
    if (!fire)
        return;
    const MivoVector2 at = CellScreenPosition(x, y);
    const MivoVector2 towards = DirectionVector(fire->mDirection);
    SpawnParticles("PARTICLE_TRAP_KESA_ON_LINE", at.x + towards.x * mTileScale * kFlameOffset,
                   at.y + towards.y * mTileScale * kFlameOffset, true);
}

// Names a bolt by its two end cells, the smaller coordinate first, so both crystals of a pair
// yield one name. A vertical crystal at (2, 3) with distance 4 gives "23-27", and its partner at
// (2, 7) with distance -4 gives the same. Cells without a linked crystal give "NoName".
std::string TrapMiniGame::BoltName(int x, int y) const
{
    const Square* square = mBoard.At(x, y);
    if (!square || square->mKind != SQUARE_CRYSTALS || square->mDistance == 0)
        return "NoName";
    const long long d = square->mDistance;
    const long long px = square->mVertical ? x : x + d;
    const long long py = square->mVertical ? y + d : y;
    auto cell = [](long long cx, long long cy) { return std::to_string(cx) + std::to_string(cy); };
    return d > 0 ? cell(x, y) + "-" + cell(px, py) : cell(px, py) + "-" + cell(x, y);
}

void TrapMiniGame::EndBoltEffect(int x, int y)
{
    const std::shared_ptr<ClipBase> effects = BoardEffects();
    if (!effects)
        return;
    const std::shared_ptr<ClipBase> bolt = effects->FindChild(BoltName(x, y));
    if (!bolt)
        return;
    // The name is cleared at once while removal waits for a command, so a second call for the same
    // bolt, such as one from the partner crystal, no longer finds it under that name.
    bolt->SetName("");
    const std::weak_ptr<ClipBase> weakBolt = bolt;
    const std::weak_ptr<ClipBase> weakEffects = effects;
    Later(0.0f, [weakBolt, weakEffects] {
        const std::shared_ptr<ClipBase> clip = weakBolt.lock();
        const std::shared_ptr<ClipBase> holder = weakEffects.lock();
        if (clip && holder)
            holder->RemoveChildPtr(clip);
    });
}

// Shows the restart text and marks the cell with a hand. The tutorial check is made now, not when
// the text ends; only then does the text's end lead to step 3. Without a block holder the text
// still appears, just without the hand.
void TrapMiniGame::ShowDeadEndNotice(int x, int y)
{
    Callback onEnd;
    if (IsTutorialRunning())
        onEnd = [this] { Tutorial(3); };
    ShowSceneText(TrapTexts::kRestart.mVar, 0.2f, onEnd);
    const std::shared_ptr<ClipBase> blocks = BoardBlocks();
    if (!blocks)
        return;
    // Drops the hand of an earlier notice first, so that it doesn't stay on its old cell beside
    // the new one.
    blocks->RemoveChild("Hand");
    const auto hand = std::make_shared<TImageExRenderable>("IMAGE_MINIGAME_TRAP_HAND");
    if (const std::shared_ptr<Clip> clip = blocks->AddChildWithContentPtr(hand, "Hand")) {
        const MivoVector2 centre = CellCenter(x, y);
        clip->SetTranslation(centre.x, centre.y);
        clip->SetScale(mTileScale);
        clip->SetColorARGB(0xFFFFFFFFu);
    }
}

} // namespace Mivo
