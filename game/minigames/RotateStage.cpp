// TRotateGame: the stage reset and build, the furniture around the grid with the oil effects of a won stage, the
// one-time tutorial and the hint trail.
#include "game/minigames/RotateGame.h"

#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/MenuWidget.h"
#include "game/profile/ProfileAccess.h"
#include "game/minigames/RotateTexts.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/WidgetContents.h"
#include "scene/pyxParticleManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Mivo {

namespace {

// BuildStage needs all three of these parent clips; if one is missing, the stage comes up without
// a grid.
const char* const kPipes = "_root.Rotate.Pipes";
const char* const kHinges = "_root.Rotate.Hinges";
const char* const kFinalTubes = "_root.Rotate.FinalTubes";
const char* const kBaseImage = "IMAGE_ROTATE_BASE";
const char* const kWheelImage = "IMAGE_ROTATE_WHEEL";
// Taken from PipeTile's channels, so the final tube of a won stage is tinted with that class's oil
// colour.
const Color kOil(PipeTile::kOilRed, PipeTile::kOilGreen, PipeTile::kOilBlue, 255);
const Color kWhite(255, 255, 255, 255);
constexpr float kResetBuildDelay = 0.1f;
// Counted in seconds from the win, the spout's oil ends at 0.4, the outlet's runs from 0.75 to
// 1.15 and the hinge starts at 1.5. All of it has to fit into kNextStageDelay, after which the
// stage is rebuilt.
constexpr float kOilTime = 0.4f;
constexpr float kOutletDelay = 0.75f;
constexpr float kHingeDelay = 1.5f;
constexpr float kFinishSoundDelay = 0.5f;
constexpr float kTutorialDelay = 0.1f;

// The result is null both for a missing clip and for content of another type, so callers need a
// single check.
std::shared_ptr<TImageExRenderable> ImageOf(const std::shared_ptr<ClipBase>& clip)
{
    return clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
}

// Where the clip's picture is drawn, centred on the clip at its scale; nothing without a picture.
std::vector<TRect<float>> PictureArea(const std::shared_ptr<ClipBase>& clip)
{
    const std::shared_ptr<TImageExRenderable> image = ImageOf(clip);
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return {};
    // The world transform brings in the scale of the parent clips, and fabs keeps the size
    // positive for a mirrored clip. A 100 by 40 picture at (200, 100) with scale (-0.5, 0.5) gives
    // a 50 by 20 area whose corner is (175, 90). Rotation is not taken into account.
    const MivoTransform2D world = clip->GetTransform()->GetWorldTransform();
    const float width = static_cast<float>(image->GetWidth()) * std::fabs(world.GetScale().x);
    const float height = static_cast<float>(image->GetHeight()) * std::fabs(world.GetScale().y);
    const MivoVector2 at = world.GetTranslation();
    return {TRect<float>(at.x - width * 0.5f, at.y - height * 0.5f, width, height)};
}

} // namespace

// ---------------------------------------------------------------- reset and build

void TRotateGame::ResetStage()
{
    if (!mFirstShow)
        PlaySound(kResetSound, 0, 1.0, false, 0.0f, false);
    // The particles need the positions of the old pieces, so they are spawned before the build
    // replaces the grid. Cells without a clip are passed over.
    for (int r = 0; r < mGrid.GetHeight(); ++r)
        for (int c = 0; c < mGrid.GetWidth(); ++c) {
            MivoVector2 at;
            if (CellPosition(c, r, at))
                SpawnParticles(kResetParticle, at.x, at.y, true);
        }
    const CommandPtr build = AddCommand(TCommand::Action(), 0.0f, kResetBuildDelay, false);
    build->AddFinishFunction(nsFunctionInfo::Transient([this] { BuildStage(); }));
}

// Builds the stage named by mProgress from nothing. The order matters: the scene is loaded first,
// then the level, which gives the grid size; the cell size and layout follow, then the hinges and
// tubes, which are placed in cell widths, then the pieces. Links and scaling come last, before the
// flow check and the HUD.
void TRotateGame::BuildStage()
{
    ++mBuilds;
    const std::shared_ptr<Scene> scene = OwnScene();
    scene->SetOwner(this);
    scene->Load(mSceneFile);
    // The reset particles play on across the rebuild.
    const std::shared_ptr<PYX::pyxParticleManager> particles = GetParticleManager();
    if (particles)
        particles->SetKillAllEnabled(false);
    BeginInit();
    if (particles)
        particles->SetKillAllEnabled(true);

    SetCurrentSubGame(&mSubGame);
    // CheckFlowAndStartHud or the last tutorial step unlocks it again; until then OnResetAreaClick
    // does nothing.
    mResetLocked = true;
    StatsReportStageStarted();
    // CompleteStage returns early while this is set, so a build that left it alone could not be
    // won.
    mStageDone = false;
    // Every build starts from a freshly loaded scene: no clip keeps the last stage's moves or tints.
    const std::shared_ptr<Scene> fresh = OwnScene();
    fresh->SetOwner(this);
    fresh->Clear();
    fresh->Load(mSceneFile);
    SetCurrentSubGame(&mSubGame);
    // The HUD object outlives the rebuild and has to be put into each freshly loaded scene.
    if (mMenu)
        fresh->ReplaceWithContent("_root.Menu", mMenu, "Menu", true);

    const std::shared_ptr<ClipBase> pipes = fresh->GetClip(kPipes);
    const std::shared_ptr<ClipBase> hinges = fresh->GetClip(kHinges);
    const std::shared_ptr<ClipBase> tubes = fresh->GetClip(kFinalTubes);
    mFirstTileButton.reset();
    // The old buttons are released before new ones are made, because every build hands out ids
    // from kFirstButtonId again.
    for (const std::shared_ptr<ButtonWidget>& button : mButtons)
        ReleaseLayerButton(button);
    mButtons.clear();
    // Without its three parent clips the stage shows no grid.
    if (!pipes || !hinges || !tubes) {
        mGrid.Free();
        // No endpoint may point into the grid just let go.
        mStart = PipeTile();
        mEnd = PipeTile();
        mResetArea.reset();
        // The HUD still comes up: its exit is the way out.
        mTutorial = false;
        CheckFlowAndStartHud();
        return;
    }

    // A new area is made for each build; this also replaces the one that CompleteStage switched
    // off.
    mResetArea = CreateActiveObject("_root", "ResetArea", "ResetAreaDef");
    if (mResetArea)
        mResetArea->SetClickHandler([this](ActiveObject&) { OnResetAreaClick(); });

    // A single-stage game plays the level with index 1, in the middle tube, with the hinges on
    // both sides already done. One win raises the progress to 2, which equals the count, so the
    // game is finished.
    if (mSingleStage) {
        mStageCount = 2;
        mProgress = 1;
        SetHingeDone(1, true);
        SetHingeDone(3, true);
    } else {
        fresh->GetIntVar("Levels", mStageCount, 1);
    }
    // The count comes from the scene file and the progress from the profile: the stage built is one the field
    // has a tube for, and one of the count.
    mStageCount = std::clamp(mStageCount, 1, kMaxStages);
    // A stored progress of 3 out of 3 becomes 2, so the last stage is played again rather than a
    // level past the end.
    mProgress = std::clamp(mProgress, 0, mStageCount - 1);
    LoadLevel(mProgress);
    // Hinges are finished in ascending order because each call also starts the glow of the next
    // one. At progress 2 the first call starts glow 2, then the second stops it and starts glow 3.
    if (mProgress > 0)
        SetHingeDone(1, true);
    if (mProgress > 1)
        SetHingeDone(2, true);

    const int width = mGrid.GetWidth();
    const int height = mGrid.GetHeight();
    ResourceManager* resources = GetGlobalResourceManager();
    Image* base = resources != nullptr ? resources->GetImage(kBaseImage) : nullptr;
    // Without the base picture the cell size is 0 and FieldLayout leaves the field unscaled.
    mCellWidth = base != nullptr ? static_cast<int32_t>(base->GetWidth()) : 0;
    mCellHeight = base != nullptr ? static_cast<int32_t>(base->GetHeight()) : 0;
    const sFieldLayout layout = FieldLayout(width, height, mCellWidth, mCellHeight);
    mOriginX = layout.mOriginX;
    mOriginY = layout.mOriginY;
    mFieldScale = layout.mScale;
    // Lifts the lock that PlayStageEndEffects set when the previous stage was won.
    mInputLocked = false;
    // Hinges are moved by multiples of mCellWidth, so the cell size must be known by now.
    PlaceHinge(1);
    PlaceHinge(2);
    PlaceHinge(3);
    // All three tubes are hidden and whitened, then only the one of this stage is shown: progress
    // 0 shows Tube1 and Base1.
    for (int k = 1; k <= 3; ++k) {
        ShowClip(StrFormat("%s.Base%d", kFinalTubes, k), false);
        ShowClip(StrFormat("%s.Tube%d", kFinalTubes, k), false);
    }
    for (int k = 1; k <= 3; ++k)
        TintClip(StrFormat("%s.Tube%d", kFinalTubes, k), kWhite);
    ShowClip(StrFormat("%s.Tube%d", kFinalTubes, mProgress + 1), true);
    ShowClip(StrFormat("%s.Base%d", kFinalTubes, mProgress + 1), true);
    if (const std::shared_ptr<ClipBase> outlet = fresh->GetClip("_root.Rotate.Out")) {
        // The offset counts cells. With an offset of 2, cells 70 wide and a field scale of 1.2,
        // the outlet moves 168 units.
        int offset = -1;
        fresh->GetIntVar(StrFormat("L%d_Hinge%dPos", mProgress, mProgress + 1), offset, -1);
        // The outlet is not inside a scaled clip.
        outlet->Translate(static_cast<float>(offset * mCellWidth) * mFieldScale, 0.0f);
    }

    // The last tutorial step writes this mark to the profile, so an unfinished tutorial starts
    // again with the next build.
    mTutorial = !ProfileIsGameCompleted(kClassName);

    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            int kind = mGrid.KindAt(c, r);
            // Kind 0 leaves the choice to chance, and the mask keeps the number from being
            // negative. Odd kinds become elbows and even ones straight pieces, so a drawn 7 is an
            // elbow and a 10 is straight.
            if (kind == 0)
                kind = static_cast<int>(Rand() & 0x7fffffff);
            const bool elbow = (kind % 2) != 0;
            PipeTile& tile = mGrid.TileAt(c, r);
            // These are the openings before any turn. The two tube pictures must be drawn to
            // match, because from here on openings and picture are turned by equal steps.
            tile.mOpeningA = static_cast<uint8_t>(elbow ? PipeTile::kLeft : PipeTile::kDown);
            tile.mOpeningB = PipeTile::kUp;
            const float x = static_cast<float>(mOriginX + mCellWidth * c);
            const float y = static_cast<float>(mOriginY + mCellHeight * r);

            if (const std::shared_ptr<Clip> cell = pipes->AddChildWithContentPtr(
                    std::make_shared<TImageExRenderable>(kBaseImage), StrFormat("Base[%d][%d]", r, c)))
                cell->SetTranslation(x, y);

            const std::shared_ptr<Clip> pipe = Clip::Create(StrFormat("Pipe[%d][%d]", r, c), fresh);
            if (const std::shared_ptr<Clip> wheel =
                    pipe->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(kWheelImage), "wheel"))
                wheel->MultiplyScale(0.6f);
            const char* const tubeImage = elbow ? kElbowImage : kStraightImage;
            // CheckFlow finds the picture to whiten by the name "tubeIm", so the two must change
            // together.
            pipe->AddChildWithContentPtr(std::make_shared<TImageExRenderable>(tubeImage), "tubeIm");
            pipes->AddChild(pipe);
            pipe->SetTranslation(x, y);
            // The clip has to be stored before ScrambleTile runs, or only the openings would turn
            // and the picture would no longer match them.
            tile.mClip = pipe;
            ScrambleTile(tile);

            // ButtonPress reverses this formula to find the row and column.
            const int id = kFirstButtonId + r * width + c;
            const std::shared_ptr<ButtonWidget> button = CreateButton(nullptr, L"", kElbowImage, id);
            if (button) {
                // The button itself is not drawn, as the clip's pictures show the piece, but it
                // still has to take clicks.
                button->SetVisible(false);
                button->SetHitTestWhenHidden(true);
                button->ResizeTo(0.0f, 0.0f, mCellWidth, mCellHeight);
                // The piece's picture is the cell's: the button turns with it and takes the click where it is drawn.
                HitWherePictureIs(*button, tubeImage);
                if (!mFirstTileButton)
                    mFirstTileButton = button;
                pipe->AddChildWithContentPtr(std::make_shared<TWidgetUpdatable>(button), "button");
            }
            // An entry is added even when no button was made, so that row * width + column stays
            // the right index for GetTileButton.
            mButtons.push_back(button);
        }
    mGrid.LinkCells();
    // The endpoints were placed before the cells had their links: they link again.
    mStart.LinkNeighbours();
    mEnd.LinkNeighbours();

    // Scaling the parents also scales the hinge and tube offsets, which keeps them in line with
    // the columns. The tubes are scaled in width only and keep their height.
    if (layout.mScaled) {
        pipes->GetTransform()->SetScale(mFieldScale, mFieldScale);
        hinges->GetTransform()->SetScale(mFieldScale, mFieldScale);
        tubes->GetTransform()->SetScale(mFieldScale, 1.0f);
    }

    CheckFlowAndStartHud();
}

void TRotateGame::CheckFlowAndStartHud()
{
    CancelHintAndZoom();
    ShowMajorHint(mFirstShow);
    if (mMenu)
        mMenu->ShowMinigameExit(true);
    // The scrambled pieces may already connect the entry with the exit, in which case the stage is
    // won here. An empty grid has nothing to trace.
    if (mGrid.GetWidth() > 0)
        CheckFlow();
    if (mFirstShow && mMenu)
        mMenu->SetMode(0);
    if (mTutorial) {
        if (mMenu)
            mMenu->ChangeMode(kMinigameMode, nullptr);
        // On this path no unlock is queued: the reset stays locked until the tutorial's last step.
        AddTrackedCommand(nsFunctionInfo::Transient([this] { TutorialStep(1); }), 0.0f, kTutorialDelay);
    } else {
        if (mMenu) {
            if (mFirstShow) {
                mMenu->ChangeMode(kMinigameMode, nsFunctionInfo::Transient([this] { StartHintRechargeIfCompleted(); }));
            } else {
                mMenu->ChangeMode(kMinigameMode, nullptr);
                mMenu->RefreshProgress();
            }
        }
        AddCommand(nsFunctionInfo::Transient([this] { mResetLocked = false; }), 0.0f, kResetUnlockDelay, false);
    }
    // Cleared only now, since the hint and HUD calls above still ask for it.
    mFirstShow = false;
    if (mMenu)
        mMenu->LoadQuestionScene(kQuestionScene, false, 0);
}

// The origin is the centre of the first cell, chosen so that the grid is centred on its parent
// clip. Five by five cells of 70 units give an origin of -140 both ways, a field height of 350 and
// a scale of 1.2. Only the height decides the scale, so a wide level grows sideways.
TRotateGame::sFieldLayout TRotateGame::FieldLayout(int width, int height, int cellWidth, int cellHeight)
{
    sFieldLayout layout;
    // The halves truncate towards zero.
    layout.mOriginX = -(((width - 1) * cellWidth) / 2);
    layout.mOriginY = -(((height - 1) * cellHeight) / 2);
    const int fieldHeight = cellHeight * height;
    // A missing cell picture leaves the field unscaled rather than dividing by zero.
    layout.mScale = fieldHeight > 0 ? kFieldHeight / static_cast<float>(fieldHeight) : 1.0f;
    // Six rows of 70 units are exactly 420 high and need no scaling.
    layout.mScaled = fieldHeight > 0 && fieldHeight != static_cast<int>(kFieldHeight);
    return layout;
}

// Both openings move by the same number of quarter turns, so the piece keeps its shape. With k =
// 2, opening 3 becomes 1 and the picture turns by -180 degrees, in the same direction as a click
// turns it.
void TRotateGame::ScrambleTile(PipeTile& tile)
{
    const int k = std::rand() % 4;
    tile.mOpeningA = static_cast<uint8_t>((tile.mOpeningA + k) % 4);
    tile.mOpeningB = static_cast<uint8_t>((tile.mOpeningB + k) % 4);
    if (tile.mClip)
        tile.mClip->GetTransform()->Rotate(static_cast<float>(k) * -90.0f);
}

void TRotateGame::StartHintRechargeIfCompleted()
{
    if (ProfileIsGameCompleted(kClassName))
        StartHintRecharge();
}

// When the result is false, the output position is left untouched, so callers must test it before
// using the position.
bool TRotateGame::CellPosition(int column, int row, MivoVector2& at)
{
    if (!mGrid.Contains(column, row))
        return false;
    const std::shared_ptr<Clip>& clip = mGrid.TileAt(column, row).mClip;
    if (!clip)
        return false;
    at = clip->GetTranslationAbsolute();
    return true;
}

void TRotateGame::ShowClip(const std::string& path, bool visible)
{
    if (const std::shared_ptr<Scene> scene = OwnScene())
        if (const std::shared_ptr<ClipBase> clip = scene->GetClip(path)) {
            // A picture is shown and hidden as a picture: the clip itself stays as the scene file has it.
            if (const auto image = ImageOf(clip))
                image->mSetVisible(visible);
            else
                clip->SetVisible(visible);
        }
}

// ---------------------------------------------------------------- furniture and oil

void TRotateGame::PlaceHinge(int k)
{
    const std::shared_ptr<Scene> scene = OwnScene();
    if (!scene)
        return;
    // The offset counts cells; a level that does not give one moves the hinge one cell to the
    // left.
    int offset = -1;
    scene->GetIntVar(StrFormat("L%d_Hinge%dPos", mProgress, k), offset, -1);
    // The move is relative to where the scene file puts the clips, so it may run only once per
    // loaded scene; a second call would shift them again. The parent's scale is applied later, so
    // it is not multiplied in here.
    const MivoVector2 by(static_cast<float>(offset * mCellWidth), 0.0f);
    for (const char* format : {"_root.Rotate.Hinges.Hinge%d", "_root.Rotate.Hinges.RustHinge%d",
                               "_root.Rotate.Hinges.GlowHinge%d", "_root.Rotate.FinalTubes.Base%d",
                               "_root.Rotate.FinalTubes.Tube%d"})
        if (const std::shared_ptr<ClipBase> clip = scene->GetClip(StrFormat(format, k)))
            clip->Translate(by);
}

// BuildStage passes instant for hinges finished in earlier stages, which stops their faders at
// once. The delayed call after a win lets the rust fade and the glow run out.
void TRotateGame::SetHingeDone(int k, bool instant)
{
    const std::shared_ptr<Scene> scene = OwnScene();
    if (!scene)
        return;
    ShowClip(StrFormat("_root.Rotate.Hinges.Hinge%d", k), true);
    if (const auto rust = scene->GetContentAs<TFaderInf>(StrFormat("_root.Rotate.Hinges.RustHinge%d", k))) {
        if (instant)
            rust->mRunning = false;
        else
            rust->Start();
    }
    if (const auto glow = scene->GetContentAs<TFaderInf>(StrFormat("_root.Rotate.Hinges.GlowHinge%d", k))) {
        if (instant) {
            glow->mRunning = false;
        } else {
            // It ends after the fade it is in.
            glow->RequestDirection(glow->IsFadingIn());
            glow->SetLoop(false);
        }
    }
    // The scene file makes every glow loop once started. The last hinge has none after it: asked quietly.
    if (const std::shared_ptr<ClipBase> clip = scene->FindClip(StrFormat("_root.Rotate.Hinges.GlowHinge%d", k + 1), 0))
        if (const auto next = std::dynamic_pointer_cast<TFaderInf>(clip->GetContent()))
            next->Start();
}

void TRotateGame::TintClip(const std::string& path, const Color& colour)
{
    if (const std::shared_ptr<Scene> scene = OwnScene())
        if (const auto image = ImageOf(scene->GetClip(path)))
            image->SetOwnColor(colour);
}

void TRotateGame::PlayStageEndEffects()
{
    if (mAllDone)
        PlaySoundDelayed(kFinishSoundDelay, kFinishSound, 0, 1.0, false, 0.0f, false);
    else
        PlaySound(kStageSound, 0, 1.0, false, 0.0f, false);
    // CompleteStage has already raised mProgress, so it names the tube that BuildStage showed as
    // mProgress + 1.
    TintClip(StrFormat("_root.Rotate.FinalTubes.Tube%d", mProgress), kOil);
    // The command runs 1.5 seconds later, so the number is copied now; a skip in between changes
    // mProgress but not the hinge meant here.
    const int done = mProgress;
    AddTrackedCommand(nsFunctionInfo::Transient([this, done] { SetHingeDone(done, false); }), 0.0f, kHingeDelay);
    AddTrackedCommand(nsFunctionInfo::Transient([this] { StartOutletOil(); }), 0.0f, kOutletDelay);
    // Both locks keep the player from turning pieces or resetting while the effects run and the
    // next stage is waiting. They hold until a build lifts them.
    mInputLocked = true;
    mResetLocked = true;
    StartSpoutOil();
}

void TRotateGame::StartSpoutOil()
{
    if (!mOilEffects)
        return;
    PlaySound(kOilSound, 0, 1.0, true, 3.0f, false);
    // The still spout gives way to the animation for kOilTime; EndSpoutOil then brings it back.
    ShowClip("_root.Rotate.Spout", false);
    ShowClip("_root.Rotate.OilAnim", true);
    if (const std::shared_ptr<Scene> scene = OwnScene())
        if (const auto anim = ImageOf(scene->GetClip("_root.Rotate.OilAnim"))) {
            anim->Play();
            anim->Resume();
        }
    AddTrackedCommand(nsFunctionInfo::Transient([this] { EndSpoutOil(); }), 0.0f, kOilTime);
}

void TRotateGame::EndSpoutOil()
{
    ShowClip("_root.Rotate.Spout", true);
    ShowClip("_root.Rotate.OilAnim", false);
    // The standing oil has no command to hide it again; it goes when the next build reloads the
    // scene.
    ShowClip("_root.Rotate.Oil", true);
}

void TRotateGame::StartOutletOil()
{
    if (!mOilEffects)
        return;
    ShowClip("_root.Rotate.Out.OilAnim", true);
    if (const std::shared_ptr<Scene> scene = OwnScene())
        if (const auto anim = ImageOf(scene->GetClip("_root.Rotate.Out.OilAnim"))) {
            anim->Play();
            anim->Resume();
        }
    AddTrackedCommand(nsFunctionInfo::Transient([this] { EndOutletOil(); }), 0.0f, kOilTime);
}

void TRotateGame::EndOutletOil()
{
    ShowClip("_root.Rotate.Out.OilAnim", false);
    ShowClip("_root.Rotate.Out.Oil", true);
}

// ---------------------------------------------------------------- tutorial and hint

std::vector<TRect<float>> TRotateGame::GetAreasKeptClear() const
{
    const std::shared_ptr<Scene> scene = OwnScene();
    if (!scene)
        return {};
    std::vector<TRect<float>> areas;
    // A clip that is missing or has no picture adds no area, so the list may be shorter than the
    // calls below suggest.
    const auto add = [&](const std::string& path) {
        if (const std::shared_ptr<ClipBase> clip = scene->FindClip(path, 0))
            for (const TRect<float>& area : PictureArea(clip))
                areas.push_back(area);
    };
    add("_root.Rotate.Spout");
    add(StrFormat("%s.Base%d", kFinalTubes, mProgress + 1));
    add(StrFormat("%s.Tube%d", kFinalTubes, mProgress + 1));
    for (int k = 1; k <= 3; ++k)
        add(StrFormat("%s.Hinge%d", kHinges, k));
    // The pipes last: a text that cannot leave the whole field in sight still keeps off the pieces around it.
    std::vector<Widget*> tiles;
    // mButtons owns the buttons, so the raw pointers stay valid for the length of this call. Cells
    // without a button are left out.
    for (int r = 0; r < GetHeight(); ++r)
        for (int c = 0; c < GetWidth(); ++c)
            if (const std::shared_ptr<ButtonWidget> tile = GetTileButton(c, r))
                tiles.push_back(tile.get());
    for (const TRect<float>& area : AreaAround(tiles))
        areas.push_back(area);
    return areas;
}

// The tutorial is a chain: each step starts a message, a zoom or a delay and hands it the next
// step as its callback, up to step 9, which passes nothing on. A step that handed on no callback
// would leave the reset locked, since only step 9 unlocks it at the end.
void TRotateGame::TutorialStep(int step)
{
    mTutorialStep = step;
    auto next = [this](int n) { return nsFunctionInfo::Transient([this, n] { TutorialStep(n); }); };
    switch (step) {
    case 1:
        ShowLongMessage(RotateTexts::kRotateHint1.mId, next(2));
        break;
    case 2:
        // The message gets no callback because the zoom on the first piece carries the next step.
        // Without a piece button step 3 is run directly, so the chain does not stop.
        ShowModalMessage(RotateTexts::kRotateHint2.mId, nullptr);
        if (mFirstTileButton) {
            ZoomToObject(mFirstTileButton, next(3), "", 1.0);
            // Step 5 takes the focus away again before it lets go of the button.
            mFirstTileButton->mHasFocus = true;
        } else {
            TutorialStep(3);
        }
        break;
    case 3:
        CancelHint();
        CancelHintAndZoom();
        AddTrackedCommand(next(4), 0.0f, 0.5f);
        break;
    case 4: {
        // Without a reset area the zoom goes to (30, 100), and the chain continues from there.
        const MivoVector2 at = mResetArea ? mResetArea->GetPosition() : MivoVector2(0.0f, 0.0f);
        ZoomToPoint(RotateTexts::kRotateHint3.mId, at.x + 30.0f, at.y + 100.0f, next(5), true, false);
        mResetLocked = true;
        break;
    }
    case 5:
        if (mFirstTileButton)
            mFirstTileButton->mHasFocus = false;
        // This drops only the tutorial's own reference; mButtons still holds the button, so the
        // piece stays playable.
        mFirstTileButton.reset();
        CancelHint();
        AddTrackedCommand(next(6), 0.0f, 0.1f);
        break;
    case 6: {
        // This point is used when the scene has no second glow.
        MivoVector2 at(400.0f, 400.0f);
        if (const std::shared_ptr<Scene> scene = OwnScene())
            if (const std::shared_ptr<ClipBase> glow = scene->GetClip("_root.Rotate.Hinges.GlowHinge2"))
                at = glow->GetTranslationAbsolute();
        ZoomToPoint(RotateTexts::kRotateHint4.mId, at.x, at.y, next(7), true, false);
        break;
    }
    case 7: {
        // The question button may be missing along with the HUD. The next step therefore hangs on
        // the message, which is shown either way.
        const std::shared_ptr<ButtonEx> question = mMenu ? mMenu->GetQuestionButton() : nullptr;
        if (question) {
            ZoomToObject(question, nullptr, "", 1.0);
            question->mHasFocus = false;
        }
        ShowModalMessage(RotateTexts::kRotateHint6.mId, next(8));
        break;
    }
    case 8: {
        const std::shared_ptr<ButtonEx> question = mMenu ? mMenu->GetQuestionButton() : nullptr;
        EndObjectHighlight(question.get());
        int width = 0;
        int height = 0;
        GetGameSize(width, height);
        // The target is a point, a rectangle without size, in the middle of the width and 60 units
        // above the bottom edge. In an 800 by 600 game that is (400, 540).
        ZoomToRect(static_cast<float>(width) / 2.0f, static_cast<float>(height) - 60.0f, 0.0f, 0.0f);
        ShowModalMessage(RotateTexts::kRotateHint7.mId, next(9));
        break;
    }
    case 9:
        EndObjectHighlight(nullptr);
        // This has to come before the call below, which asks the profile for this very mark and
        // would otherwise not start the recharge.
        ProfileAddCompletedGame(kClassName);
        StartHintRechargeIfCompleted();
        mResetLocked = false;
        break;
    default:
        break;
    }
}

bool TRotateGame::ShowHint()
{
    TMinigameBase::ShowHint();
    const std::shared_ptr<Scene> scene = OwnScene();
    float delay = 0.1f;
    std::string particle = kHintParticle;
    // The scene file can set its own pace and particle; the values above remain the defaults.
    if (scene) {
        scene->GetFloatVar("HintDelay", delay, 0.1f);
        scene->GetStringVar("HintParticle", particle, kHintParticle);
    }
    const int entries = static_cast<int>(mHints.size());
    // Steps are numbered from 1 and each waits its number times the delay, which makes the trail
    // run along the path. At 0.1 seconds, step 3 appears after 0.3.
    for (int k = 1; k <= entries; ++k) {
        const auto found = mHints.find(k);
        // A gap in the numbering shows nothing for its step.
        if (found == mHints.end())
            continue;
        MivoVector2 at;
        // The table keeps whole cell numbers as floats, so the casts lose nothing. A hint that
        // names no existing cell is passed over.
        if (CellPosition(static_cast<int>(found->second.first), static_cast<int>(found->second.second), at))
            SpawnParticleLater(particle, at.x, at.y, static_cast<float>(k) * delay, true);
    }
    return true;
}

} // namespace Mivo
