// TMemoBoard: a stage of the board (set-up, lift, fall and landing) and its gems (carrying, dropping into holes,
// the accept and reset buttons, the next stage, the in-stage hint and the gems flown home for a skip).
#include "game/minigames/MemoBoard.h"

#include "app/GameEvents.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderControler2.h"
#include "scene/ImageExRenderable.h"
#include "scene/ParticleContents.h"
#include "scene/Path.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "scene/WidgetContents.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "game/core/SoundIds.h"
#include "game/minigames/MemoBoardTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Mivo {

namespace {

// Runs a stage as a chain of queued commands and body callbacks. SetupStage puts the gems into
// their holes; the first press of accept calls StartFall, which lifts board and gems, and
// BeginFall and ReleaseBodies then let them drop. The board's landing sets mStageActive, and from
// then on gems can be carried and the same button calls Verify. Gem k belongs to hole
// mHoleOffsets[k], and its tree, body and button share that index. A win adds a gem and queues
// StartSceneInit again, or ends the board once mGemCount has reached kMaxGems.
constexpr float kLiftSpeed = -6.0f;
constexpr float kLiftTime = 0.4f;
constexpr float kFirstFallTime = 0.75f;
constexpr float kFirstGravity = 8.0f;
constexpr float kGravity = 9.8f;
// Squared speed of a hit at full volume (a speed of 5).
constexpr float kFullVolumeSpeed2 = 25.0f;
constexpr float kShakeStep = 0.05f;
// The offsets sum to zero: the running totals are 10, -8, 8, -4, 6, -2 and 0, so the relative
// moves end where they began.
constexpr float kShakes[] = {10.0f, -18.0f, 16.0f, -12.0f, 10.0f, -8.0f, 2.0f};
// HasOpenHint takes a gem as placed up to and including this distance from its hole.
constexpr float kNearHole = 10.0f;
constexpr float kSkipFlight = 0.5f;

void SetCursorShown(bool shown)
{
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursorVisible(shown);
}

float Length2(const MivoVector2& v)
{
    // No root is taken, so callers compare with squared speeds: the limit of 2 in OnGemHit is a
    // speed of about 1.41.
    return v.x * v.x + v.y * v.y;
}

bool RectHolds(const IRect& r, float px, float py)
{
    // The point is cut to whole numbers and both edges count as inside: with mX = 10 and mWidth =
    // 20, a px of 30.9 becomes 30 and still hits, while 31 misses.
    const int x = static_cast<int>(px);
    const int y = static_cast<int>(py);
    return r.mX <= x && x <= r.mX + r.mWidth && r.mY <= y && y <= r.mY + r.mHeight;
}

} // namespace

// ---------------------------------------------------------------- building the board

void TMemoBoard::CreateBoard(int n)
{
    // Makes a new tree and body for the board, then starts the gems afresh with n of them, at most
    // kMaxGems. If the image is missing the body has size zero, which KickGem allows for before it
    // divides by the half width.
    mBoardTree = std::make_shared<TTransformTree>();
    const auto boardImage = std::make_shared<TImageExRenderable>("IMAGE_BOARD_ITEM");
    mBoardTree->SetRenderable(boardImage);
    float width = 0.0f;
    float height = 0.0f;
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (Image* image = resources->GetImage("IMAGE_BOARD_ITEM")) {
            width = static_cast<float>(image->GetWidth());
            height = static_cast<float>(image->GetHeight());
        }
    mBoardBody = std::make_shared<BouncingBody>(width, height, std::static_pointer_cast<TTransform>(mBoardTree));
    // The board meets the floor only.
    mBoardBody->SetWallBounce(false);
    // Walks all the slots, not just the first mGemCount, and takes a button out of its parent
    // before letting go of it.
    for (auto& button : mGemButtons)
        if (button) {
            if (button->mParent != nullptr)
                button->mParent->RemoveWidget(button.get());
            button.reset();
        }
    // AddGem uses the count as the next free index, so it has to be zero before the loop.
    mGemCount = 0;
    for (int i = 0; i < n && i < kMaxGems; ++i)
        AddGem();
    mGemGroup->ResetLocalTransform();
    for (int k = 0; k < mGemCount; ++k)
        mGemGroup->AddChild(mGemTrees[static_cast<size_t>(k)]);
}

void TMemoBoard::AddGem()
{
    // Appends one gem at index mGemCount and raises the count last, so that tree, body and button
    // id all get the same k. The new tree is not put into mGemGroup here; CreateBoard and StageWon
    // do that afterwards.
    if (mGemCount >= kMaxGems)
        return;
    const size_t k = static_cast<size_t>(mGemCount);
    // The picture comes from mGemImageOrder, not from k itself: if entry 0 holds 5, the first gem
    // shows IMAGE_ITEM5.
    const std::string imageId = "IMAGE_ITEM" + std::to_string(mGemImageOrder[k]);
    float width = 0.0f;
    float height = 0.0f;
    if (ResourceManager* resources = GetGlobalResourceManager())
        if (Image* image = resources->GetImage(imageId)) {
            width = static_cast<float>(image->GetWidth());
            height = static_cast<float>(image->GetHeight());
        }
    const auto tree = std::make_shared<TTransformTree>();
    tree->SetRenderable(std::make_shared<TImageExRenderable>(imageId));
    // The id carries the gem's index: the third gem gets kGemButtonBase + 2, and PickUpGem
    // subtracts the base again to find it.
    if (const std::shared_ptr<ButtonWidget> button =
            CreateButton(nullptr, L"", imageId.c_str(), kGemButtonBase + static_cast<int>(k))) {
        button->SetVisible(false);
        // Invisible, yet it takes the clicks on its gem.
        button->SetHitTestWhenHidden(true);
        HitWherePictureIs(*button, imageId);
        tree->SetSecondContent(std::make_shared<TWidgetUpdatable>(button));
        mGemButtons[k] = button;
    }
    mGemTrees[k] = tree;
    mGemBodies[k] = std::make_shared<BouncingBody>(width, height, std::static_pointer_cast<TTransform>(tree));
    mGemBodies[k]->Stop();
    ++mGemCount;
}

void TMemoBoard::PlaceGemsInHoles()
{
    // Gem k goes to the k-th hole of the current order, reckoned from the board's starting point
    // and not from its body's position. SetupStage therefore has to settle the order of the holes
    // first.
    for (int k = 0; k < mGemCount; ++k) {
        const sHole& hole = mHoleOffsets[static_cast<size_t>(k)];
        BouncingBody& body = *mGemBodies[static_cast<size_t>(k)];
        body.SetPosition(kBoardX + static_cast<float>(hole.x), kBoardY + static_cast<float>(hole.y));
        // ReleaseBodies adds two hit functions per gem at each fall. A gem that has hit nothing
        // since still holds its pair, and would get a second one on the next fall.
        body.ClearHitFunctions();
        body.Stop();
    }
}

// ---------------------------------------------------------------- stage set-up

void TMemoBoard::SetupStage()
{
    // Lays out a stage with board and gems at rest. The order counts: the holes are shuffled
    // before the gems are placed, and the crystal's part comes after the branch that turns accept
    // off. An ended board goes through the same steps and is then cleared and ended again at the
    // bottom.
    if (!mBoardBody || !mScene)
        return;
    if (const std::shared_ptr<MusicInterface> music = System::GetMusicInterface())
        SelectNotedPlaylist(*music, GetClassName());

    // An ended board keeps its accept off: a click there would start its fall again after a continue.
    if (mCrystalFound && !mMinigameEnded) {
        // The fall cannot be started at once: accept comes back after 1 second with kMinGems gems
        // and after 5 seconds with more.
        SetAcceptEnabled(false);
        AddTrackedCommand(nsFunctionInfo::Transient([this] { SetAcceptEnabled(true); }), 0.0f,
                          mGemCount <= kMinGems ? 1.0f : 5.0f);
    } else {
        mStageActive = false;
        SetAcceptEnabled(false);
        ShowAcceptImage(false);
    }
    mBangParticleClip = mScene->GetClip("_root.BoardBangParticle");
    mBoardRestHeight = 240.0f;
    // OnBoardStopped clears the stop functions but leaves the hit function in place, so without
    // this the next landing would call OnBoardHit twice.
    mBoardBody->ClearHitFunctions();
    mBoardBody->SetPosition(kBoardX, kBoardY);
    mBoardBody->Stop();

    // A shuffle of the whole table, in which entry i swaps with one of the entries 0 to i. With i
    // = 2 and a random 10, 10 % 3 = 1 swaps entries 2 and 1. The stage then uses the first
    // mGemCount entries.
    if (mShuffleHoles)
        for (size_t i = 1; i < mHoleOffsets.size(); ++i)
            std::swap(mHoleOffsets[i], mHoleOffsets[static_cast<size_t>(std::rand() & 0x7fff) % (i + 1)]);
    // The first stage shows its gems plainly; every later one, and a replay, lets them appear.
    if (!mMinigameEnded && (mGemCount != kMinGems || !mShuffleHoles)) {
        // The command finishes after this method is through, when the gems already stand in their
        // holes; until then HideGems keeps them out of sight.
        const CommandPtr appear = AddCommand(TCommand::Action(), 0.0f, 0.01f, false);
        appear->AddFinishFunction(nsFunctionInfo::Transient([this] { CrystalsAppear("PARTICLE_CRYSTALS_APPEAR"); }));
        HideGems();
    }
    // PressReset clears this flag for one set-up only. It is raised again after both tests above
    // have read it, so the following stage shuffles as usual.
    mShuffleHoles = true;
    PlaceGemsInHoles();

    mSubGame.mScene = mScene;
    SetCurrentSubGame(&mSubGame);
    if (mCrystalFound && mBoardObjects[0])
        mBoardObjects[0]->SetDescription(std::string());
    // Gems take clicks before any hole.
    if (const std::shared_ptr<ActiveObject>& lastHole = mBoardObjects[kHoleCount])
        if (const std::shared_ptr<ButtonEx> holeButton = lastHole->GetButton())
            for (int k = 0; k < mGemCount; ++k)
                if (const std::shared_ptr<Widget>& gem = mGemButtons[static_cast<size_t>(k)])
                    if (gem->mParent != nullptr && gem->mParent == holeButton->mParent)
                        gem->mParent->PutInFront(gem.get(), holeButton.get());
    if (!mCrystalFound)
        CreateCrystalSlot();
    if (!mCrystalFound && mCrystalSet) {
        // Set before a leave: the slot holds it and the launcher waits.
        if (mCrystalSlot)
            mCrystalSlot->mSetActive(false);
        ShowSetCrystal(true);
        ShowAcceptImage(true);
        if (mBoardObjects[0])
            mBoardObjects[0]->SetDescription(std::string());
        // A launcher that is already active is kept, so a repeated set-up does not make a second
        // one.
        if (!mLauncher || !mLauncher->IsActive())
            CreateLauncher();
        // Undoes the branch near the top, which turned accept off because mCrystalFound is still
        // false here.
        SetAcceptEnabled(true);
    }
    CreateResetButton();
    // Stays off until OnBoardStopped turns it on, as PressReset does nothing before the landing.
    if (mResetButton)
        mResetButton->mSetActive(false);
    // StageWon has already added the next gem, hence minus 2. A win with 3 gems lights stage 3 - 1
    // = 2, and the set-up that follows, with 4 gems, shows 4 - 2 = 2 as well.
    ShowStageImages(mMinigameEnded ? 3 : mGemCount - 2, false);

    ShowModalLayer(true);
    SwitchSubGame(&mSubGame);
    AddStageHints();

    // The gems placed above are hidden and moved away again, and with mStageActive off they cannot
    // be picked up.
    if (mMinigameEnded) {
        mStageActive = false;
        mInMinigame = false;
        HideGems();
        ShowResetGlow(false);
        MoveGemsAway();
        EndBoardGame();
    }
}

void TMemoBoard::ShowStageImages(int stages, bool fadeIn)
{
    // Shows the two halves of each won stage, up to three, and hides none. A count of 2 shows
    // stages 1 and 2 without a fade, but only stage 2 with one; a count of zero or less shows
    // nothing.
    for (int stage = 1; stage <= 3; ++stage) {
        if (stage > stages)
            continue;
        // A fade shows only the stage just won.
        if (fadeIn && stage != stages)
            continue;
        for (const char* half : {"a", "b"}) {
            const std::string path = "_root.shake3.stage" + std::to_string(stage) + half;
            SetVisible(path, true);
            if (!fadeIn)
                continue;
            if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(mScene->GetContent(path)))
                if (const std::shared_ptr<TFader> fader = image->GetFader())
                    cFaderControler2::Start(fader, GetCommandManager(), true, 1.0f, 0.0f);
        }
    }
}

void TMemoBoard::SetAcceptEnabled(bool enabled)
{
    if (mAcceptButton)
        mAcceptButton->mSetActive(enabled);
}

void TMemoBoard::SetBoardObjectsEnabled(bool enabled)
{
    for (const std::shared_ptr<ActiveObject>& object : mBoardObjects)
        if (object)
            object->mSetActive(enabled);
}

void TMemoBoard::SetHoleGlimmering(int tableIndex, bool glimmering)
{
    // The holes start at entry 1 of mBoardObjects, so table index 0 is object 1. An index outside
    // the table is ignored.
    if (tableIndex < 0 || tableIndex >= kHoleCount)
        return;
    if (const std::shared_ptr<ActiveObject>& hole = mBoardObjects[static_cast<size_t>(tableIndex) + 1])
        hole->SetGlimmering(glimmering);
}

// ---------------------------------------------------------------- lift and fall

void TMemoBoard::StartFall()
{
    // Accept's first press comes here. Board and gems rise for kLiftTime, then BeginFall takes
    // over. The step is kept in mFallStep so that CancelFall can withdraw it, and accept stays off
    // until OnBoardStopped, so a second press cannot start another lift.
    LiftBoard(kLiftSpeed);
    mFallStep = AddCommand(TCommand::Action(), 0.0f, kLiftTime, false);
    mFallStep->AddFinishFunction(nsFunctionInfo::Transient([this] { BeginFall(); }));
    SetAcceptEnabled(false);
    if (!mPickupTutorialShown) {
        // Lift and first fall take 0.4 + 0.75 = 1.15 seconds, so the message comes after
        // ReleaseBodies has run.
        SchedulePickupGemsMessage(1.4f);
        mPickupTutorialShown = true;
    }
    // These holes glimmer until their gem is back.
    for (int k = 0; k < mGemCount; ++k)
        SetHoleGlimmering(FindHoleIndex(mHoleOffsets[static_cast<size_t>(k)]), true);
    HideGlows();
}

void TMemoBoard::LiftBoard(float vy)
{
    // Gravity is shared by all the bodies. With none of it, board and gems keep the one speed they
    // are given, and the gems rise without leaving their holes.
    BouncingBody::SetGravity(0.0f);
    if (mBoardBody)
        mBoardBody->SetVelocity(0.0f, vy);
    for (int k = 0; k < mGemCount; ++k)
        mGemBodies[static_cast<size_t>(k)]->SetVelocity(0.0f, vy);
    PlaySound(Snd::SOUND_MEMO_GATE_MOVE, 0, 1.0, true, 1.1f, true);
    SetBoardObjectsEnabled(false);
}

void TMemoBoard::BeginFall()
{
    // The bodies still move upwards here; gravity slows them and turns them into the fall. No hit
    // or stop functions are set yet, so a contact in this phase neither sounds nor kicks.
    BouncingBody::SetGravity(kFirstGravity);
    mFallStep = AddCommand(TCommand::Action(), 0.0f, kFirstFallTime, false);
    mFallStep->AddFinishFunction(nsFunctionInfo::Transient([this] { ReleaseBodies(); }));
}

void TMemoBoard::CancelFall()
{
    // The handle covers whichever step is waiting, the end of the lift or the end of the first
    // fall. With the stop functions gone as well, a landing no longer reaches OnBoardStopped, so
    // the stage does not become active.
    WithdrawCommand(mFallStep);
    // A board already falling still lands with its bang.
    if (mBoardBody)
        mBoardBody->ClearStopFunctions();
}

void TMemoBoard::ReleaseBodies()
{
    mFallStep.reset();
    BouncingBody::SetGravity(kGravity);
    if (mBoardBody) {
        mBoardBody->AddHitFunction([this](BouncingBody* body, BouncingBody::eSide side) { OnBoardHit(body, side); });
        mBoardBody->AddStopFunction([this] { OnBoardStopped(); });
    }
    for (int k = 0; k < mGemCount; ++k) {
        BouncingBody& gem = *mGemBodies[static_cast<size_t>(k)];
        // OnGemHit goes in ahead of KickGem, which changes the very speed that OnGemHit turns into
        // a volume.
        gem.AddHitFunction([this](BouncingBody* body, BouncingBody::eSide side) { OnGemHit(body, side); });
        gem.AddHitFunction([this](BouncingBody* body, BouncingBody::eSide side) { KickGem(body, side); });
    }
    PlaySound(Snd::SOUND_MEMO_GATE_MOVE, 0, 1.0, true, 0.4f, true);
}

void TMemoBoard::StopBodies()
{
    // Takes away the speeds only; gravity, the callbacks and the waiting fall step stay as they
    // are.
    if (mBoardBody)
        mBoardBody->SetVelocity(0.0f, 0.0f);
    for (int k = 0; k < mGemCount; ++k)
        mGemBodies[static_cast<size_t>(k)]->SetVelocity(0.0f, 0.0f);
}

void TMemoBoard::OnBoardHit(BouncingBody* body, int side)
{
    if (side != BouncingBody::SideFloor || body == nullptr)
        return;
    // A speed of 4 gives 16 / 25 = 0.64. A speed of 3 gives 0.36 and is raised to 0.5, and from 5
    // upwards the volume stays at 1.
    const float volume = std::clamp(Length2(body->GetVelocity()) / kFullVolumeSpeed2, 0.5f, 1.0f);
    PlaySound(Snd::SOUND_BOARD_COLLISION, 0, volume);
    // The board lands without a bounce; stopping it makes the stage active.
    body->Stop();
    BouncingBody::SetGravity(kGravity);
    BoardBang();
}

void TMemoBoard::OnBoardStopped()
{
    // The turning point of the stage: from here accept checks the gems instead of starting the
    // fall, and gems, holes and reset take clicks. The stop function is removed because
    // ReleaseBodies adds a new one at the next fall.
    mStageActive = true;
    if (mBoardBody)
        mBoardBody->ClearStopFunctions();
    SetAcceptEnabled(true);
    SetBoardObjectsEnabled(true);
    if (mResetButton)
        mResetButton->mSetActive(true);
}

void TMemoBoard::OnGemHit(BouncingBody* gem, int side)
{
    if (gem == nullptr)
        return;
    const MivoVector2 v = gem->GetVelocity();
    const MivoVector2 at = gem->GetPosition();
    const float volume = std::clamp(Length2(v) / kFullVolumeSpeed2, 0.05f, 1.0f);
    // The pan grows with x from 0 at the left to 120 at kRightWall, so a hit halfway across gives
    // 60.
    const int pan = static_cast<int>(at.x / kRightWall * 120.0f);
    PlaySound(Snd::SOUND_ITEM_COLLISION, pan, volume);
    // A gem falling straight onto a wall gets a little sideways speed, which the wall's bounce turns round.
    if (v.x == 0.0f) {
        if (side == BouncingBody::SideLeftWall)
            gem->SetVelocity(0.1f, v.y);
        else if (side == BouncingBody::SideRightWall)
            gem->SetVelocity(-0.1f, v.y);
    }
    // Slow touches raise no dust. It appears 10 above the gem's lower edge, as y grows downwards.
    if (side == BouncingBody::SideFloor && Length2(v) > 2.0f)
        if (const std::shared_ptr<PYX::pyxParticleManager> particles = GetParticleManager())
            particles->SpawnByName("PARTICLE_ITEM_BANG", at.x, at.y + gem->GetHalfHeight() - 10.0f);
}

void TMemoBoard::KickGem(BouncingBody* gem, int /*side*/)
{
    if (gem == nullptr || !mBoardBody)
        return;
    // Only the first hit of a fall sounds and kicks.
    gem->ClearHitFunctions();
    // Scatters the gems away from the board's middle. A gem halfway from the centre to the right
    // edge gets 15 outwards; with r = 20 and no sideways speed it leaves at 0 + 20 - 15 + 15 = 20.
    // To the left of the centre the outward part is negative. The vertical speed drops by a third,
    // from 6 to 4.
    const MivoVector2 v = gem->GetVelocity();
    const float r = RandFloat(30.0f);
    const float halfWidth = mBoardBody->GetHalfWidth();
    const float outwards =
        halfWidth > 0.0f ? (gem->GetPosition().x - mBoardBody->GetPosition().x) / halfWidth * 30.0f : 0.0f;
    gem->SetVelocity(v.x + r - 15.0f + outwards, v.y / 1.5f);
}

void TMemoBoard::BoardBang()
{
    if (!mBoardBody)
        return;
    mBangTree = std::make_shared<TTransformTree>();
    const MivoVector2 at = mBoardBody->GetPosition();
    // The manager runs the dust; the bang node draws it.
    if (const std::shared_ptr<PYX::pyxParticleSystem> dust =
            SpawnParticles("PARTICLE_BOARD_BANG", at.x, at.y + mBoardBody->GetHalfHeight(), false))
        mBangTree->SetRenderable(std::make_shared<TParticleRenderable>(dust));
    if (mBangParticleClip)
        mBangParticleClip->SetContent(mBangTree);
    float duration = 0.0f;
    for (const char* name : {"_root.shake1", "_root.shake2", "_root.shake3"}) {
        const auto clip = std::dynamic_pointer_cast<Clip>(SceneClip(name));
        if (!clip)
            continue;
        const auto walker = std::make_shared<PathWalker>(clip);
        for (const float dy : kShakes)
            walker->AddLinePath(LinePath(kShakeStep, MivoVector2(0.0f, dy)));
        // All the clips get the same path, so the first one found gives the time for all: seven
        // steps of 0.05 make 0.35, and the reset follows at 0.36. If no clip is found the reset
        // still runs, and skips the missing ones.
        if (duration == 0.0f)
            duration = walker->GetDuration();
        PathWalker::Start(walker, GetCommandManager(), 0.0f);
    }
    const CommandPtr reset = AddCommand(TCommand::Action(), 0.0f, duration + 0.01f, false);
    reset->AddFinishFunction(nsFunctionInfo::Transient([this] { ResetShakes(); }));
}

void TMemoBoard::ResetShakes()
{
    for (const char* name : {"_root.shake1", "_root.shake2", "_root.shake3"})
        if (const std::shared_ptr<ClipBase> clip = SceneClip(name))
            clip->SetTranslationXY(0.0f, 0.0f);
}

// ---------------------------------------------------------------- buttons

void TMemoBoard::ButtonDepress(int id)
{
    // Every release ends a carried gem first.
    PickUpGem(id);
    if (id == kStartButtonId && mStageActive)
        StartSceneInit();
    // One button with two meanings: before the landing it starts the fall, afterwards it checks
    // the gems. mStageActive decides which.
    if (id == kAcceptButtonId) {
        if (mStageActive)
            Verify();
        else
            StartFall();
    }
    if (id == kResetButtonId)
        PressReset();
    TMinigameBase::ButtonDepress(id);
}

void TMemoBoard::PressReset()
{
    if (!mStageActive)
        return;
    if (mResetButton)
        mResetButton->mSetActive(false);
    SetAcceptEnabled(false);
    // The same holes again.
    mShuffleHoles = false;
    // The result is not used; the call is made for the good or bad particles on each gem.
    CheckGems(true);
    mPendingSetup = AddCommand(TCommand::Action(), 0.0f, 1.0f, false);
    mPendingSetup->AddFinishFunction(nsFunctionInfo::Transient([this] { StartSceneInit(); }));
    // During the second before the set-up, gems cannot be picked up and a further reset is
    // ignored.
    mStageActive = false;
    StatsReportStageEnd(false);
    StatsReportStageStarted();
}

// ---------------------------------------------------------------- carrying

void TMemoBoard::PickUpGem(int id)
{
    // Carrying goes by clicks: one release on a gem picks it up, and the next release of any
    // button, whatever its id, puts it down. That second click never picks up another gem, even
    // when it lands on one.
    if (!mStageActive)
        return;
    if (mDraggedGem) {
        DropGem();
        return;
    }
    if (id < kGemButtonBase || id >= kGemButtonBase + mGemCount)
        return;
    const size_t k = static_cast<size_t>(id - kGemButtonBase);
    mDraggedGem = mGemBodies[k];
    if (mGemButtons[k] && mGemButtons[k]->mParent != nullptr)
        mGemButtons[k]->mParent->BringToFront(mGemButtons[k].get());
    mDraggedGem->SetVelocity(0.0f, 0.0f);
    mDraggedGem->Stop();
    PlaySound(Snd::SOUND_JEWEL_PICK_UP);
    SetCursorShown(false);
}

MivoVector2 TMemoBoard::OwnHolePoint(int k) const
{
    // Reckoned from where the board is now, since it no longer stands at its starting point after
    // the fall. A board at (400, 300) with a hole offset of (-50, 20) gives (350, 320).
    const MivoVector2 board = mBoardBody ? mBoardBody->GetPosition() : MivoVector2(kBoardX, kBoardY);
    const sHole& hole = mHoleOffsets[static_cast<size_t>(k)];
    return MivoVector2(board.x + static_cast<float>(hole.x), board.y + static_cast<float>(hole.y));
}

bool TMemoBoard::IsGemInItsHole(int k) const
{
    if (k < 0 || k >= mGemCount || !mGemBodies[static_cast<size_t>(k)])
        return false;
    // The gem need not sit exactly on the hole; it is enough that its rectangle covers the hole's
    // point.
    const MivoVector2 hole = OwnHolePoint(k);
    return RectHolds(mGemBodies[static_cast<size_t>(k)]->GetRect(), hole.x, hole.y);
}

bool TMemoBoard::IsPointFree(float x, float y) const
{
    // The carried gem is left out, because its own rectangle covers the point being asked about.
    // Any other gem over the point blocks it, even one that merely came to rest there.
    for (int k = 0; k < mGemCount; ++k) {
        const std::shared_ptr<BouncingBody>& body = mGemBodies[static_cast<size_t>(k)];
        if (body && body != mDraggedGem && RectHolds(body->GetRect(), x, y))
            return false;
    }
    return true;
}

bool TMemoBoard::FindFreeHole(MivoVector2& out) const
{
    if (!mDraggedGem || !mBoardBody)
        return false;
    // Takes the first free hole under the gem, not the nearest, and tries the whole table,
    // including holes that belong to no gem in this stage. DropGem has to move the gem to the
    // pointer first, as its rectangle is what is tested. When nothing fits, out is left alone.
    const IRect rect = mDraggedGem->GetRect();
    const MivoVector2 board = mBoardBody->GetPosition();
    // The fixed table's order, not the shuffled one.
    for (const auto& hole : kHoles) {
        const float x = board.x + static_cast<float>(hole[0]);
        const float y = board.y + static_cast<float>(hole[1]);
        if (RectHolds(rect, x, y) && IsPointFree(x, y)) {
            out = MivoVector2(x, y);
            return true;
        }
    }
    return false;
}

void TMemoBoard::DropGem()
{
    // Comes before the check, so the cursor returns even when no gem is carried.
    SetCursorShown(true);
    if (!mDraggedGem)
        return;
    const MivoVector2 pointer = GetPointerPosition();
    mDraggedGem->SetPosition(pointer.x, pointer.y);
    MivoVector2 hole;
    if (!FindFreeHole(hole)) {
        // It falls from where it was let go, over the other gems.
        mDraggedGem->Wake();
        for (int k = 0; k < mGemCount; ++k)
            if (mGemBodies[static_cast<size_t>(k)] == mDraggedGem) {
                mGemGroup->RemoveChild(mGemTrees[static_cast<size_t>(k)]);
                mGemGroup->AddChild(mGemTrees[static_cast<size_t>(k)]);
            }
        mDraggedGem.reset();
        return;
    }
    // Snaps the gem onto the hole's exact point, so the checks below see its final place.
    mDraggedGem->SetPosition(hole.x, hole.y);
    mDraggedGem->Stop();
    int k = 0;
    for (int i = 0; i < mGemCount; ++i)
        if (mGemBodies[static_cast<size_t>(i)] == mDraggedGem)
            k = i;
    const bool home = IsGemInItsHole(k);
    // Starts from the dropped gem's own result, so a drop into a wrong hole cannot win the stage.
    bool all = home;
    for (int i = 0; i < mGemCount; ++i)
        all = all && IsGemInItsHole(i);
    // The lesson zooms onto the accept button, which a drop that wins the stage disables: it waits for a drop
    // that leaves the stage running, or the player would be held by a zoom nothing can end.
    if (!mVerifyTutorialShown && !all) {
        // While this is set, HasOpenHint does not point at a misplaced gem.
        mTutorialMessageOpen = true;
        ShowModalMessage(MemoTexts::kMemoTutVerify.mId, nullptr);
        if (mAcceptButton)
            ZoomToObject(mAcceptButton->GetButton(), nsFunctionInfo::Transient([this] { OnVerifyTutorialClosed(); }),
                         "", 1.0);
        mVerifyTutorialShown = true;
    }
    if (home) {
        const MivoVector2 at = mGemBodies[static_cast<size_t>(k)]->GetPosition();
        if (const std::shared_ptr<PYX::pyxParticleManager> particles = GetParticleManager())
            particles->SpawnByName("PARTICLE_JEWEL_GOOD", at.x, at.y);
        SetHoleGlimmering(FindHoleIndex(mHoleOffsets[static_cast<size_t>(k)]), false);
        // The last correct drop wins without a press of accept. The check comes first, because
        // StageWon may add a gem that is not in its hole yet.
        if (all) {
            CheckGems(true);
            StageWon();
        }
    }
    mDraggedGem.reset();
    PlaySound(Snd::SOUND_JEWEL_INSERT);
}

// ---------------------------------------------------------------- judging

bool TMemoBoard::CheckGems(bool show)
{
    // Does not stop at the first misplaced gem, so that with show set each gem gets its own
    // particle. Without show it only judges.
    bool all = true;
    const std::shared_ptr<PYX::pyxParticleManager> particles = show ? GetParticleManager() : nullptr;
    for (int k = 0; k < mGemCount; ++k) {
        const bool in = IsGemInItsHole(k);
        all = all && in;
        if (particles) {
            const MivoVector2 at = mGemBodies[static_cast<size_t>(k)]->GetPosition();
            particles->SpawnByName(in ? "PARTICLE_JEWEL_GOOD" : "PARTICLE_JEWEL_BAD", at.x, at.y);
        }
    }
    return all;
}

void TMemoBoard::Verify()
{
    PlaySound(Snd::SOUND_MEMO_VERIFY);
    // A failed check leaves the stage active and the gems where they are, so the player can go on
    // moving them.
    if (CheckGems(true)) {
        StageWon();
        StartFader("_root.AcceptButton.good", 0.0f, false);
        return;
    }
    // The first failed check of a visit is free.
    if (mFreeMistakes-- < 1)
        StatsReportMove(false);
    StartFader("_root.AcceptButton.bad", 0.0f, false);
}

void TMemoBoard::StageWon()
{
    // Both Verify and DropGem lead here; the flag makes a stage count as won once.
    if (!mStageActive)
        return;
    mStageActive = false;
    // Has to be called before AddGem raises the count.
    ShowStageImages(mGemCount - 1, true);
    SetAcceptEnabled(false);
    if (mGemCount >= kMaxGems) {
        EndBoardGame();
    } else {
        AddGem();
        // Not yet visible: the next set-up puts it into its hole and lets it appear.
        if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(
                mGemTrees[static_cast<size_t>(mGemCount - 1)]->GetRenderable()))
            image->mSetVisible(false);
        CrystalsDisappear();
    }
    mStageWon = true;
    mGemGroup->ResetLocalTransform();
    // The group is emptied and filled again in index order. This takes in the new gem and undoes
    // the order left by DropGem, which moves a fallen gem to the end.
    while (mGemGroup->GetChildCount() > 0)
        mGemGroup->RemoveChild(mGemGroup->GetChild(0));
    for (int k = 0; k < mGemCount; ++k)
        mGemGroup->AddChild(mGemTrees[static_cast<size_t>(k)]);
    for (int k = 0; k < mGemCount; ++k)
        if (const std::shared_ptr<Widget>& button = mGemButtons[static_cast<size_t>(k)])
            if (button->mParent != nullptr)
                button->mParent->BringToBack(button.get());
    if (mResetButton)
        mResetButton->mSetActive(false);
}

void TMemoBoard::CrystalsDisappear()
{
    // Leaves out the gem that StageWon has just added. The steps run from the win: particles and
    // sound at 2 seconds, the gems gone at 2.5, and the next set-up at 5.
    const int won = mGemCount - 1;
    const CommandPtr vanish = AddCommand(TCommand::Action(), 0.0f, 2.0f, false);
    vanish->AddFinishFunction(
        nsFunctionInfo::Transient([this, won] { SpawnOnGems("PARTICLE_CRYSTALS_DISAPPEAR", won); }));
    PlaySoundDelayed(2.0f, Snd::SOUND_MEMO_JEWEL_DISAPPEAR);
    const CommandPtr away = AddCommand(TCommand::Action(), 0.0f, 2.5f, false);
    away->AddFinishFunction(nsFunctionInfo::Transient([this] { MoveGemsAway(); }));
    mPendingSetup = AddTrackedCommand(nsFunctionInfo::Transient([this] { StartSceneInit(); }), 0.0f, 5.0f);
    StatsReportMove(true);
    StatsReportStageEnd(true);
    StatsReportStageStarted();
}

void TMemoBoard::MoveGemsAway()
{
    // The bodies stay alive far outside the screen until PlaceGemsInHoles brings them back.
    for (int k = 0; k < mGemCount; ++k)
        mGemBodies[static_cast<size_t>(k)]->SetPosition(-100000.0f, -100000.0f);
}

// ---------------------------------------------------------------- hint and skip

bool TMemoBoard::HasOpenHint()
{
    if (mStageActive && !mTutorialMessageOpen) {
        for (int k = 0; k < mGemCount; ++k) {
            const MivoVector2 at = mGemBodies[static_cast<size_t>(k)]->GetPosition();
            const MivoVector2 hole = OwnHolePoint(k);
            // A gem 6 and 8 away from its hole is at exactly 10 and counts as placed; at 6 and 9
            // it is about 10.8 away and gets the hint. The first such gem is the one shown.
            if (std::hypot(at.x - hole.x, at.y - hole.y) > kNearHole) {
                UpdateHighlightPos(at.x, at.y, hole.x, hole.y);
                return true;
            }
        }
        return false;
    }
    if (mInMinigame) {
        // Where the accept button is while the board is at rest.
        SetHighlightPos(506.0f, 238.0f);
        return true;
    }
    return TMinigameBase::HasOpenHint();
}

float TMemoBoard::SolveForSkip()
{
    // Sends every misplaced gem home at the same time, so the time returned is the same for one
    // gem or many, and also when none has to fly.
    for (int k = 0; k < mGemCount; ++k) {
        if (IsGemInItsHole(k))
            continue;
        const std::shared_ptr<BouncingBody> body = mGemBodies[static_cast<size_t>(k)];
        body->Stop();
        const MivoVector2 from = body->GetPosition();
        const MivoVector2 to = OwnHolePoint(k);
        const float distance = std::hypot(to.x - from.x, to.y - from.y);
        const bool clockwise = RandFloat(2.0f) > 1.0f;
        const auto walker = std::make_shared<PathWalker>(std::weak_ptr<TTransform>(body->GetTransform()));
        // The path is given relative to the gem's place. For a distance of 100 the arc gets 66,
        // above the 50 that a circle through both ends needs at the least for its radius.
        walker->AddCirclePath(
            CirclePath(CirclePath::kInTime, kSkipFlight, to.x - from.x, to.y - from.y, 0.66f * distance, clockwise, true));
        const CommandPtr flight = PathWalker::Start(walker, GetCommandManager(), 0.0f);
        // Puts the gem exactly on its hole whatever rounding the flight leaves. The body is
        // captured as a shared pointer, which keeps it alive until the flight ends.
        flight->AddFinishFunction(nsFunctionInfo::Transient([body, to] {
            body->SetPosition(to.x, to.y);
            body->Stop();
        }));
    }
    return kSkipFlight;
}

} // namespace Mivo
