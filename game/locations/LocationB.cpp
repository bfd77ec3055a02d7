// TLocationB: construction, the entrance's build and hint chain, its snakes, statue, trunk, locker, crystal eyes
// and gate, its ambience and help balloon, its own fields in the location save and its named handlers.
#include "game/locations/LocationB.h"

#include "app/MivoAppBase.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Fader.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationATexts.h"
#include "game/locations/LocationBTexts.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <cstdlib>

namespace Mivo {

namespace {

using BRows::kLooseItems;
using BRows::kWhiteCrystal;
using BRows::kOrangeCrystal;
using BRows::kGreenCrystal;
using BRows::kToothStone;

// Shared by both openings of the gate: mOnHoCompleted plays it for the gate itself,
// mOpenSlidersGate for the sliders' panel behind it.
const char* const kGateMoveSound = Snd::SOUND_GATE_MOVE;
// The child name a blink's picture hangs under, so that the next blink can find the old picture
// and remove it.
const char* const kEyesOn = "EyesOn";
// Used twice in ShowOpenedLocker, as the locker's image and as the shape its button is hit by. The
// two have to stay the same picture, or the clicks would miss what is drawn.
const char* const kOpenLockerPicture = "IMAGE_B_TEMPLE_HOLE_OPEN";
constexpr float kMessageFade = 0.2f;
// Seconds between two tries of mShowCutscene while another screen still covers the location.
constexpr float kCoveredRetry = 0.1f;
using Fields = TLocationB::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationB>;
using B = TLocationB;

// Each row names a scene object, then its click handler, its item handler and the field that keeps
// the built object. The places that take an item have no click handler, and rows without a field
// are reached later through the handler's own argument or by name. A handler put here also needs
// its registration at the end of the file.
constexpr Binding kGateBindings[] = {
    {BRows::GateButt, {&B::gateclick, nullptr, &Fields::mGateButton}},
    {BRows::Snake1, {&B::leftsnakeclick, nullptr, &Fields::mLeftSnake}},
    {BRows::Snake2, {&B::rightsnakeclick, nullptr, &Fields::mRightSnake}},
    {BRows::ToothPlace, {nullptr, &B::leftsnakeint}},
    {BRows::Scale, {nullptr, &B::rightsnakeinit}},
    {BRows::StoneLocker, {nullptr, &B::wallholeuse}},
    {BRows::ChildrenTrace, {&B::childrentrace, nullptr, &Fields::mChildrenTrace}},
};
static_assert(TLocationBase::BindsRowsOnce(kGateBindings, BRows::kGateCount), "the gate's bindings");
constexpr Binding kHidingBindings[] = {
    {BRows::Trunk, {&B::trunkuse}},
    {BRows::Statue, {&B::statuteuse}},
};
static_assert(TLocationBase::BindsRowsOnce(kHidingBindings, BRows::kHidingCount), "the hiding places' bindings");

// A row's name, for the hints.
const char* EyeName(BRows::eEye row)
{
    return BRows::kEyes[row].mName;
}

// Marks the trace lesson's pending end, in the command manager and in a save.
const char* const kTraceLessonEndTag = "trace lesson end";
// A lesson a continue starts again comes once the continued entrance shows.
constexpr float kLessonRestartDelay = 1.0f;

} // namespace

TLocationB::TLocationB(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&mSubGame}, {&mHiddenObjects}, app == nullptr);
}

TLocationB::~TLocationB()
{
    ReleaseShared();
    mF = sSavedFields();
}

const TLocationBase::sLocationDesc& TLocationB::GetDesc() const
{
    // Built on the first call and kept for the program's life, so the reference handed out stays
    // valid. It is shared by all instances and must not depend on the state of one of them.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "B";
        d.mLocalizedFiles = {"properties\\localized\\B.xml", "properties\\localized\\Tutorial.xml"};
        d.mSceneFiles = {std::begin(BRows::kSceneFiles), std::end(BRows::kSceneFiles)};
        d.mGivesMachete = true;
        // "Enterance": the scene file names the clips so.
        d.mInventoryClip = "_root.EnteranceGameInventory";
        d.mItemsClip = "_root.EnteranceGameItems";
        d.mCriticalMoments = "properties/CryticMoments/B.xml";
        d.mGroups = {"EntranceGame"};
        d.mAtlases = {"properties/atlases/Location_B_atlas.xml"};
        d.mMinigameGroups = {"SlidersGame", "Cutscene2"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Sliders_atlas.xml",
                              "properties/atlases/Cutscene2_atlas.xml"};
        d.mCutscenes = {{kCutsceneFile, {"Cutscene2"}, {"properties/atlases/Cutscene2_atlas.xml"}}};
        return d;
    }();
    return desc;
}

void TLocationB::BeginLocation()
{
    StartSceneInit();
}

void TLocationB::OnItemPicked()
{
    mHiddenObjects.Activate();
    TakeUseGamesBase::OnItemPicked();
}

// The + 1 skips the first eye row, so the green eye's row has to stay first in kEyes. BuildScene
// makes that one, while CompleteSnake makes the other three eyes and the four symbols. A row moved
// from one of these methods to the other must be moved in this list too.
std::vector<sSceneRow> TLocationB::RowsMadeLater() const
{
    // The eyes other than the green one come with the snakes' completion, the symbols with them.
    std::vector<sSceneRow> rows(std::begin(BRows::kEyes) + 1, std::end(BRows::kEyes));
    rows.insert(rows.end(), std::begin(BRows::kSymbols), std::end(BRows::kSymbols));
    return rows;
}

void TLocationB::ResetOwnState()
{
    // The spare commands go out of the manager before the fields are cleared: afterwards this
    // class would hold no pointer to remove them by.
    for (const std::shared_ptr<TCommand>& spare : {mF.mSpareCommandA, mF.mSpareCommandB})
        if (spare)
            GetCommandManager().Remove(spare);
    mF = sSavedFields();
}

template <class Archive>
void TLocationB::Fields(Archive& ar)
{
    // The one function serves both saving and loading, and a binary archive stores neither names
    // nor types for these values. Their order here is therefore the save's format: a field moved,
    // added or dropped in the middle makes older saves read wrong values from that point on.
    ar & mF.mBlueEyeReward & mF.mGreenEyeReward & mF.mOrangeEyeReward & mF.mWhiteEyeReward & mF.mTraceFound &
        mF.mHelpHintShown;
    ar & mF.mGateArrow & mF.mLeftSnake & mF.mRightSnake & mF.mGateButton & mF.mChildrenTrace;
    ar & mF.mSpareCommandA & mF.mSpareCommandB;
    // The leave through the gate, bound by name, while the trace lesson runs: a continue still leaves after it.
    Sync(ar, mF.mAfterTraceStep);
    ar & mF.mGreenEye & mF.mBlueEye & mF.mOrangeEye & mF.mWhiteEye;
    ar & mF.mWallHoleOpen & mF.mHiddenObjectsDone & mF.mCorrectCrystals & mF.mPlacedCrystals & mF.mSlidersSolved;
    ar & mF.mGatePointer & mF.mBlueCrystalHint & mF.mOrangeCrystalHint & mF.mWhiteCrystalHint;
    Sync(ar, mHiddenObjects);
}

// ---------------------------------------------------------------- the build

void TLocationB::BuildScene()
{
    mGateLeaveStarted = false;
    // The bat's first flight, 5 to 15 s on; queued at the arrival it would be emptied out by the build's reset.
    AddCommand(nsFunctionInfo::Bind(&TLocationB::MakeAnimBatForward, this), 0.0f, 5.0f + RandFloat(10.0f));
    // Starts the loop of animal sounds, which makeanimalsound keeps going by queuing itself. The
    // wait is in whole seconds: a draw of 37 gives 37 % 10 + 1 = 8.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationB::makeanimalsound, this), 0.0f,
                      static_cast<float>(Rand() % 10 + 1));
    const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // The profile remembers the compass hint beyond this location's own state, so a player who has
    // seen it does not get it again on a fresh build. Without a profile the hint counts as not
    // shown.
    mF.mHelpHintShown = profile && profile->GetBool(kHelpHintShown, false);
    mF.mGateArrow.reset();

    // Has to come before the arrow and the pointer below: the bindings fill mF.mGateButton, which
    // both of them are given.
    BuildObjects(this, mF, BRows::kGate, kGateBindings);

    mF.mGateArrow = AddChangeLocationPtr("MacroC", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mF.mGateButton, false);
    mF.mGatePointer = AddMinigamePointer("GateMinigamepointer", mF.mGateButton, false);
    PlaceItems(kLooseItems);

    // The green crystal sits in its eye from the start; its put earns nothing, the reward flag being false.
    mF.mGreenEye = MakeEye(BRows::kEyes[BRows::EyeGreen], "GreenCrys", &TLocationB::greenEye);
    // The green crystal is one of the four that mCountCrystal waits for, and it gets counted
    // through greenEye. If it were drawn in the eye without a put, three right crystals from the
    // player would leave the count one short and the gate shut.
    if (mF.mGreenEye) {
        std::shared_ptr<Item> green = CreateItem(kGreenCrystal);
        if (green)
            mF.mGreenEye->PutItem(green);
        mF.mGreenEye->mLockSlot(true);
    }

    BuildObjects(this, mF, BRows::kHiding, kHidingBindings);

    mHiddenObjects.LoadElements(kHOFile, GetSelfPtr());
    // Bound by name and not through a lambda, as are the other handlers that must still be found
    // after a continue.
    mHiddenObjects.SetOnFinished(nsFunctionInfo::Bind(&TLocationB::mOnHoCompleted, this));
    // The idle countdown of UpdateLocation starts in full with each build.
    mIdleTime = kHelpHintIdle;
}

void TLocationB::AddHints()
{
    using K = eHintKind;
    sSubGame* b = &mSubGame;
    const std::string blueEye = EyeName(BRows::EyeBlue);
    const std::string orangeEye = EyeName(BRows::EyeOrange);
    const std::string whiteEye = EyeName(BRows::EyeWhite);
    // The braces after the count list the steps that must come first. Reading back from 80, the
    // blue crystal's use: it waits for 70, the use of StoneK, which waits for 60, its pick, which
    // waits for 50, the statue's click. A step with empty braces is open from the start, and a
    // renumbered step has to be renumbered in these lists as well.
    AddHintSteps({
        // step kind     where item       object                    count after
        // The crystals' own steps, which count nothing until the story sets them.
        {2,   K::Pick,  b,    "BlCrys", "",                       1,    {}, {}, &mF.mBlueCrystalHint},
        {3,   K::Pick,  b,    "OrCrys", "",                       1,    {}, {}, &mF.mOrangeCrystalHint},
        {4,   K::Pick,  b,    "WhCrys", "",                       1,    {}, {}, &mF.mWhiteCrystalHint},
        {10,  K::Pick,  b,    "BlCrys", "",                       1,    {}},
        {20,  K::Pick,  b,    "StoneL", "",                       1,    {}},
        {30,  K::Pick,  b,    "Rock",   "",                       1,    {}},
        {40,  K::Pick,  b,    "Stick",  "",                       1,    {}},
        {50,  K::Click, b,    "",       "UseStatue_ShowTooth",    1,    {}},
        {60,  K::Pick,  b,    "StoneK", "",                       1,    {50}},
        {70,  K::Use,   b,    "StoneK", "Tooth_Place",            1,    {60}},
        {80,  K::Use,   b,    "BlCrys", blueEye,                  1,    {70}},
        {90,  K::Use,   b,    "StoneL", "Scale",                  1,    {20}},
        {100, K::Click, b,    "",       "UseTrunk_ShowOrCrystal", 1,    {}},
        {110, K::Pick,  b,    "OrCrys", "",                       1,    {}},
        {120, K::Use,   b,    "OrCrys", orangeEye,                1,    {110}},
        {130, K::Use,   b,    "Rock",   "StoneLocker",            1,    {30}},
        {140, K::Use,   b,    "Stick",  "StoneLocker",            1,    {130}},
        {150, K::Pick,  b,    "WhCrys", "",                       1,    {140}},
        {160, K::Use,   b,    "WhCrys", whiteEye,                 1,    {150}},
        // The gate is the way on through the search, the sliders and the exit alike.
        {170, K::Click, b,    "",       "GateButt",               999,  {160}},
    });
    // The table gave these three a count of 1, which would offer them from the start beside the
    // ordinary picks. At zero they stay quiet until eyeInOut sets 9999 for a crystal that has to
    // be picked up again.
    for (const std::shared_ptr<cHintBase>& hint : {mF.mBlueCrystalHint, mF.mOrangeCrystalHint, mF.mWhiteCrystalHint})
        if (hint)
            hint->SetCount(0);
}

// ---------------------------------------------------------------- small helpers

std::string TLocationB::EntranceText(const std::string& name) const
{
    // Reads the entrance's own scene and not the current one, so the text is also found while the
    // search is open. Without a scene the result is empty, and an empty string is the fallback
    // handed to GetString.
    return mSubGame.mScene ? mSubGame.mScene->GetString(name, std::string()) : std::string();
}

// Gives the place in the whole scene, counting in the parents' transforms, for objects and
// particles that are put down outside the object's own clip. An object without a transform yields
// its plain position.
MivoVector2 TLocationB::AbsolutePosition(const BaseObject& object)
{
    const std::shared_ptr<TTransformTree>& transform = object.GetTransform();
    return transform ? transform->GetTranslationAbsolute() : object.GetPosition();
}

// Works on the current scene, unlike EntranceText, and does nothing when there is none. Callers
// therefore have to run while the entrance is the current place.
void TLocationB::ShowPicture(const std::string& path, bool visible)
{
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene)
        SetContentVisible(path, mCurrentSubGame->mScene, visible);
}

void TLocationB::StartGlow(const std::string& faderPath)
{
    StartFader(faderPath, 0.0f, true);
}

// Returns the field itself, which may be null: the blue eye is made with the left snake's
// completion, the orange and the white one with the right snake's. Any value outside the first
// three cases falls to the white eye.
const std::shared_ptr<ItemSlot>& TLocationB::GetEye(eEye eye) const
{
    switch (eye) {
    case EyeGreen:
        return mF.mGreenEye;
    case EyeBlue:
        return mF.mBlueEye;
    case EyeOrange:
        return mF.mOrangeEye;
    default:
        return mF.mWhiteEye;
    }
}

// The green crystal has no hint, since it is put in its eye by the build. The static empty pointer
// gives the returned reference something lasting to refer to in that case.
const std::shared_ptr<TLocationB::cHintBase>& TLocationB::GetCrystalHint(eEye eye) const
{
    static const std::shared_ptr<cHintBase> none;
    switch (eye) {
    case EyeBlue:
        return mF.mBlueCrystalHint;
    case EyeOrange:
        return mF.mOrangeCrystalHint;
    case EyeWhite:
        return mF.mWhiteCrystalHint;
    default:
        return none;
    }
}

// ---------------------------------------------------------------- the statue, the trunk and the locker

void TLocationB::statuteuse(ActiveObject& object)
{
    // Switched off before anything else, so that a second click cannot make a second stone.
    object.mSetActive(false);
    if (const std::shared_ptr<Item> stone = CreateItem(kToothStone))
        PlaceObjectRecorded(stone, true);
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene)
        if (const std::shared_ptr<ClipBase> statue = mCurrentSubGame->mScene->GetClip("_root.Statue"))
            StartMove(statue, -20.0f, 0.0f, 2.0f, 0.0f, true);
    // The sliding sound runs for the same 2 seconds as the statue's move, and the end sound is
    // delayed by the same time. Change the three together.
    PlaySound(Snd::SOUND_STONE_MOVE, 0, 1.0, true, 2.0f);
    PlaySoundDelayed(2.0f, Snd::SOUND_STONE_MOVE_END);
}

void TLocationB::trunkuse(ActiveObject& object)
{
    object.mSetActive(false);
    const MivoVector2 at = AbsolutePosition(object);
    // The crystal appears where the trunk stands. It is also added to the place's mObjects, the
    // list through which the location keeps and later finds its objects.
    if (const std::shared_ptr<Item> crystal = CreateItem(kOrangeCrystal)) {
        PlaceObject(crystal, at.x, at.y, false);
        if (mCurrentSubGame != nullptr)
            mCurrentSubGame->mObjects.push_back(crystal);
    }
    ShowPicture("_root.TreeTrunk_1", false);
    ShowPicture("_root.TreeTrunk_2", true);
    PlaySound(Snd::SOUND_WOOD);
}

// The locker opens in two stages told apart by mWallHoleOpen. The Rock works while it is closed
// and the Stick once it is open; a Stick tried first, or a second Rock, falls through to
// UseNotHandled and the item is left as it was. Resetting the item, which is passed by reference,
// is what uses it up, so its name is copied beforehand.
eUseResult TLocationB::wallholeuse(ActiveObject& object, std::shared_ptr<Item>& item)
{
    const std::string name = item ? item->GetName() : std::string();
    const MivoVector2 at = AbsolutePosition(object);
    if (name == "Rock" && !mF.mWallHoleOpen) {
        item.reset();
        mF.mWallHoleOpen = true;
        // The object stays active after the Rock with a new description, because the Stick has to
        // be used on this same object. The Stick's branch then switches it off.
        object.SetDescription(EntranceText("Holehint2"));
        SpawnParticles("PARTICLE_JEWEL_SPARKLE", at.x, at.y, true);
        ShowPicture("_root.Temple_Hole", false);
        ShowOpenedLocker(object);
        PlaySound(Snd::SOUND_WALL_EXPLO);
        return UseDone;
    }
    if (name == "Stick" && mF.mWallHoleOpen) {
        item.reset();
        object.mSetActive(false);
        if (const std::shared_ptr<Item> crystal = CreateItem(kWhiteCrystal)) {
            crystal->SetStateMask(3, std::string());
            PlaceObject(crystal, at.x, at.y, false);
            if (mCurrentSubGame != nullptr)
                mCurrentSubGame->mObjects.push_back(crystal);
        }
        PlaySound(Snd::SOUND_WOOD);
        return UseDone;
    }
    return UseNotHandled;
}

// ---------------------------------------------------------------- the snakes

// The two snakes answer a click alike; each handler keeps the name the save's table holds.
void TLocationB::leftsnakeclick(ActiveObject&)
{
    GlowAtSnake(mF.mLeftSnake, "_root.ToothGlow");
}

void TLocationB::rightsnakeclick(ActiveObject&)
{
    GlowAtSnake(mF.mRightSnake, "_root.ScaleGlow");
}

// The click handler doubles as the sign that the snake still lacks its piece: CompleteSnake clears
// it, and from then on there is no glow. It is tested here as well because the call comes with
// whatever snake the field holds.
void TLocationB::GlowAtSnake(const std::shared_ptr<ActiveObject>& snake, const char* glowPath)
{
    if (!snake || !snake->GetClickHandler() || mScene == nullptr)
        return;
    // A glow still running is not started over.
    if (const std::shared_ptr<TFaderInf> glow = mScene->GetContentAs<TFaderInf>(glowPath))
        if (!glow->IsRunning()) {
            // Sets the direction before the start, so that the glow fades in again on each new
            // run.
            glow->SetFadeIn(true);
            glow->Start();
        }
}

eUseResult TLocationB::leftsnakeint(ActiveObject& object, std::shared_ptr<Item>& item)
{
    // The current place is tested before the stone is used up, since CompleteSnake shows its
    // pictures there. On UseWrongItem the item is left untouched.
    if (!item || item->GetName() != "StoneK" || mCurrentSubGame == nullptr)
        return UseWrongItem;
    CompleteSnake(object, item, true);
    return UseDone;
}

eUseResult TLocationB::rightsnakeinit(ActiveObject& object, std::shared_ptr<Item>& item)
{
    if (!item || item->GetName() != "StoneL" || mCurrentSubGame == nullptr)
        return UseWrongItem;
    CompleteSnake(object, item, false);
    // The compass hint comes with this success or after a long idle time in UpdateLocation,
    // whichever is first. The shared flag keeps the second one silent.
    mShowHelpHintOnce();
    return UseDone;
}

// Does the work of both snakes: uses up the stone, closes its place, makes the eyes that belong to
// that side, shows the signs with their symbols, and ends the snake's answers to clicks. The left
// snake brings the blue eye, the right one the orange and the white eye, so three more crystals
// can be placed once both are done.
void TLocationB::CompleteSnake(ActiveObject& place, std::shared_ptr<Item>& item, bool left)
{
    PlaySound(left ? Snd::SND_COMMON_SNAKE_TOOTH_IN : Snd::SND_COMMON_SNAKE_SCALE_IN);
    item.reset();
    place.mSetActive(false);
    if (left) {
        mF.mBlueEye = MakeEye(BRows::kEyes[BRows::EyeBlue], "BlCrys", &TLocationB::blueeye);
    } else {
        mF.mOrangeEye = MakeEye(BRows::kEyes[BRows::EyeOrange], "OrCrys", &TLocationB::orangeEye);
        mF.mWhiteEye = MakeEye(BRows::kEyes[BRows::EyeWhite], "WhCrys", &TLocationB::whiteEye);
    }
    // The signs are numbered from 1, two to a side: the left has 1 and 2, the right 3 and 4. The
    // symbol rows count from 0, hence i - 1 below, which takes rows 2 and 3 for the right snake.
    const int first = left ? 1 : 3;
    for (int i = first; i < first + 2; ++i)
        ShowPicture("_root.Sign_Pole_" + std::to_string(i), true);
    for (int i = first; i < first + 2; ++i) {
        const sSceneRow& symbol = BRows::kSymbols[i - 1];
        CreateActiveObject(symbol.mParent, symbol.mName, symbol.mDef);
    }
    const std::shared_ptr<ActiveObject>& snake = left ? mF.mLeftSnake : mF.mRightSnake;
    if (snake) {
        snake->SetDescription(std::string());
        // Without its handler the snake no longer glows, because GlowAtSnake asks for it first.
        snake->SetClickHandler(nullptr);
    }
    ShowPicture(left ? "_root.SnakeToothOK" : "_root.SnakeScaleOK", true);
    for (int i = first; i < first + 2; ++i)
        SpawnParticlesAtObject("PARTICLE_ENTRANCE_SIGN_SPARKLE", "_root.Sign_Particle_" + std::to_string(i), true);
    mBlinkSnakeEyes(left);
}

// A loop that queues itself: CompleteSnake makes the first call at once, and each blink orders the
// next one 20 to 35 seconds later. Each snake has a loop of its own, told apart by the argument.
// An early return ends the loop, as nothing is queued then.
void TLocationB::mBlinkSnakeEyes(bool left)
{
    if (mScene == nullptr)
        return;
    // Asked quietly: while the search's scene is current there is no such clip, and the blinking ends.
    const std::shared_ptr<ClipBase> eyes =
        mScene->FindClip(left ? "_root.Snake_1_Eyes_Fader" : "_root.Snake_2_Eyes_Fader", 0);
    if (!eyes)
        return;
    const std::shared_ptr<TFader> glow =
        StartFader(left ? "IMAGE_ENTERANCE_SNAKE_1_EYES_ON" : "IMAGE_ENTERANCE_SNAKE_2_EYES_ON", 1.5f, 1.5f, 0.4f,
                   1.0f, 1.0f, nullptr, nullptr);
    // The last blink's picture makes room for this one's.
    eyes->RemoveChild(kEyesOn);
    eyes->AddChildWithContentPtr(glow, kEyesOn);
    AddCommand(nsFunctionInfo::Transient([this, left] { mBlinkSnakeEyes(left); }), 0.0f, 20.0f + RandFloat(15.0f));
}

// ---------------------------------------------------------------- the crystal eyes

std::shared_ptr<ItemSlot> TLocationB::MakeEye(const sSceneRow& row, const char* crystal,
                                              void (TLocationB::*handler)(ItemSlot&, std::shared_ptr<Item>&, bool))
{
    // The slot gets two handlers with separate counts: the eye's own one keeps the number of right
    // crystals, eyeInOut the number of crystals placed, right or wrong. The comparison of the two
    // is what brings up the message about a wrong arrangement.
    const std::shared_ptr<ItemSlot> eye =
        BuildSlot(this, row.mParent, row.mName, row.mDef, "Crystal", crystal, handler, &TLocationB::eyeInOut);
    if (eye)
        eye->SetSwap(true);
    return eye;
}

void TLocationB::EyeChanged(ItemSlot& slot, bool in, bool& reward, const char* glow)
{
    // Only the first right crystal of an eye counts as a correct action.
    slot.SetRejected(!(reward && in));
    if (in) {
        // Cleared after SetRejected has read it, or even the first right crystal would be
        // rejected. The flag is a reference to a saved field, so a continue does not offer the
        // reward again.
        reward = false;
        StartGlow(glow);
        const MivoVector2 at = AbsolutePosition(slot);
        SpawnParticles("PARTICLE_ENTRANCE_SIGN_SPARKLE", at.x, at.y, true);
        // A right crystal is locked in, which leaves the wrong ones as those the player moves
        // about.
        slot.mLockSlot(true);
    } else {
        SetVisible(glow, false);
    }
    // Counted last, when this eye's glow and lock are already set, because the fourth crystal
    // makes mCountCrystal go on to finish the whole puzzle.
    mCountCrystal(in);
}

// The four eye handlers differ in the reward flag and the glow they pass on. They are separate
// methods because a handler is registered and found by its name, with no room for an extra
// argument.
void TLocationB::blueeye(ItemSlot& slot, std::shared_ptr<Item>&, bool in)
{
    EyeChanged(slot, in, mF.mBlueEyeReward, "_root.EyeBGlow");
}

void TLocationB::orangeEye(ItemSlot& slot, std::shared_ptr<Item>&, bool in)
{
    EyeChanged(slot, in, mF.mOrangeEyeReward, "_root.EyeOGlow");
}

void TLocationB::greenEye(ItemSlot& slot, std::shared_ptr<Item>&, bool in)
{
    EyeChanged(slot, in, mF.mGreenEyeReward, "_root.EyeGGlow");
}

void TLocationB::whiteEye(ItemSlot& slot, std::shared_ptr<Item>&, bool in)
{
    EyeChanged(slot, in, mF.mWhiteEyeReward, "_root.EyeWGlow");
}

// Runs for right and wrong crystals alike. The message compares both counts, so the eye's own
// handler has to have counted this put already: otherwise the last right crystal would be seen as
// 4 placed and 3 correct. With the orange and the white crystal in each other's eyes the counts
// are 4 and 2, and the message appears.
void TLocationB::eyeInOut(ItemSlot& slot, std::shared_ptr<Item>& item, bool in)
{
    mF.mPlacedCrystals += in ? 1 : -1;
    const MivoVector2 at = AbsolutePosition(slot);
    if (in) {
        if (item)
            item->SetPosition(at.x, at.y);
        if (!slot.IsCorrect())
            SpawnParticles("PARTICLE_ENTRANCE_CRYS_BAD", at.x, at.y, true);
        // "CristalsIncorect": the scene's text variable is spelled so.
        if (mF.mCorrectCrystals != 4 && mF.mPlacedCrystals == 4)
            ShowMessage(EntranceText("CristalsIncorect"), 0, kMessageFade);
    }
    const std::string name = item ? item->GetName() : std::string();
    // Points at the field with this crystal's hint and stays null for the green crystal or a
    // missing item. For example, BlCrys put into the orange eye has IsCorrect false and in true,
    // so its count becomes 9999 and the hints offer it for picking up again.
    const std::shared_ptr<cHintBase>* hint = name == "BlCrys"   ? &mF.mBlueCrystalHint
                                             : name == "OrCrys" ? &mF.mOrangeCrystalHint
                                             : name == "WhCrys" ? &mF.mWhiteCrystalHint
                                                                : nullptr;
    // A right crystal put in or a wrong one taken out needs no pick hint; the other way round it does again.
    if (hint != nullptr && *hint)
        (*hint)->SetCount(slot.IsCorrect() == in ? 0 : 9999);
}

// The puzzle is solved when the count reaches 4, the green crystal included. Below that the method
// just keeps the count, which gateclick reads.
void TLocationB::mCountCrystal(bool in)
{
    mF.mCorrectCrystals += in ? 1 : -1;
    if (mF.mCorrectCrystals != 4)
        return;
    // With the eyes locked no crystal can be taken out, so the count stays at 4 and this part is
    // not run again.
    for (const std::shared_ptr<ItemSlot>& eye : {mF.mGreenEye, mF.mBlueEye, mF.mOrangeEye, mF.mWhiteEye})
        if (eye)
            eye->mLockSlot(true);
    if (mF.mGateButton) {
        mF.mGateButton->SetDescription(std::string());
        if (const std::shared_ptr<ButtonEx> button = mF.mGateButton->GetButton())
            button->SetOverCursor(kOperateCursor);
    }
    if (mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
    StartFader("_root.Gate.GateGlow", 0.0f, false);
}

// ---------------------------------------------------------------- the gate

void TLocationB::gateclick(ActiveObject&)
{
    // One button carries the story on, a stage for each click: first the search, then the sliders,
    // then the children's trace if the player has missed it, and last the leave. The saved flags
    // choose the stage, so a continue takes up at the same one. Until the four crystals are right,
    // or once the leave has begun, a click does nothing.
    if (mF.mCorrectCrystals < 4 || mGateLeaveStarted)
        return;
    if (!mF.mHiddenObjectsDone) {
        mStartHiddenObjects();
        return;
    }
    if (!mF.mSlidersSolved) {
        mLaunchSliders();
        return;
    }
    if (mF.mTraceFound) {
        // The exit already waits for the trace tutorial's end.
        if (mF.mAfterTraceStep)
            return;
        mScheduleLeave(0.0f);
        return;
    }
    // The gate shows the trace itself when the player has not found it. The true asks for no
    // reward, in contrast to childrentrace, where the player clicked it.
    if (mF.mChildrenTrace)
        showtrace(*mF.mChildrenTrace, true);
    // The leave is not started here but kept for mEndTraceTutorial, so that it cannot cut the
    // lesson short.
    mF.mAfterTraceStep = nsFunctionInfo::Bind(&TLocationB::mLeaveThroughGate, this);
}

void TLocationB::mStartHiddenObjects()
{
    EnterSearch(mHiddenObjects);
}

void TLocationB::mOnHoCompleted()
{
    // The entrance is brought back first, before the gate and its button are handled, so that the
    // move is seen there.
    LeaveSearch(mHiddenObjects, mSubGame);
    ReturnToInventoryLayout(-1);
    mF.mHiddenObjectsDone = true;
    if (mSubGame.mScene)
        if (const std::shared_ptr<ClipBase> gate = mSubGame.mScene->GetClip("_root.Gate"))
            StartMove(gate, 0.0f, -40.0f, 4.0f, 0.0f, true);
    PlaySound(kGateMoveSound, 0, 1.0, true, 4.0f);
    if (mF.mGatePointer)
        mF.mGatePointer->mMinigamePointerEnable(false);
    // The button and its pointer rest while the gate moves. The search is already marked as done,
    // so a click now would open the sliders over the moving gate.
    if (mF.mGateButton)
        mF.mGateButton->mSetActive(false);
    // The move takes 4 seconds and the button comes back after 4.1, just behind its end. If the
    // move is made longer, this delay has to grow with it.
    AddCommand(nsFunctionInfo::Bind(&TLocationB::mActivateSlidersGate, this), 0.0f, 4.1f);
}

void TLocationB::mActivateSlidersGate()
{
    if (mF.mGateButton)
        mF.mGateButton->mSetActive(true);
    if (mF.mGatePointer)
        mF.mGatePointer->mMinigamePointerEnable(true);
}

void TLocationB::mLaunchSliders()
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // Each click makes a new game, so sliders left unsolved start afresh. The member keeps a hold
    // on it, and the finish is reported back through the handler set below.
    mSliders = std::make_shared<SlidersMinigame>(app, kSlidersInstance);
    mSliders->SetOnFinished(nsFunctionInfo::Transient([this] { mOnSlidersFinished(); }));
    PushScreenLater(mSliders);
}

void TLocationB::mOnSlidersFinished()
{
    if (mF.mGatePointer)
        mF.mGatePointer->mMinigamePointerEnable(false);
    // Set at once and not with the panel's move a second later: a click in between goes on to the
    // trace or the leave and does not open the sliders again.
    mF.mSlidersSolved = true;
    AddCommand(nsFunctionInfo::Transient([this] { mOpenSlidersGate(); }), 0.0f, 1.0f);
}

void TLocationB::mOpenSlidersGate()
{
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene)
        if (const std::shared_ptr<ClipBase> panel = mCurrentSubGame->mScene->GetClip("_root.sliders"))
            StartMove(panel, 0.0f, -40.0f, 4.0f, 0.0f, true);
    PlaySound(kGateMoveSound, 0, 1.0, true, 4.0f);
    // The arrow and the hover text appear as the panel starts to move, without waiting for the 4
    // seconds to pass.
    if (mF.mGateArrow)
        mF.mGateArrow->Show(true);
    if (mF.mGateButton)
        mF.mGateButton->SetHoverText(BTexts::kEnter.mId);
}

// ---------------------------------------------------------------- the children's trace

void TLocationB::childrentrace(ActiveObject& object)
{
    showtrace(object, false);
}

// First link of the trace lesson. When the message of RevealTrace ends, mShowTraceTutorial points
// at the notebook's button; mOnNoteButtonZoomed follows and queues mEndTraceTutorial, which frees
// the menu's buttons and runs a waiting leave. A change that breaks one link leaves the buttons
// disabled and the leave undone.
void TLocationB::showtrace(ActiveObject& trace, bool noReward)
{
    trace.mSetActive(false);
    // Holds the question and reset buttons back for the whole lesson; mEndTraceTutorial gives them
    // back.
    SetLessonButtonsDisabled(true);
    AddDelayedCallWithArg("_root.ChildrenTraceImg", 2.0f, 0.0f, false);
    mF.mTraceFound = true;
    const MivoVector2 at = AbsolutePosition(trace);
    RevealTrace(at.x, at.y, "B", "B_ChildrenTrace", BTexts::kChildrenTraceNote.mId, EntranceText("ChildrenTrace"),
                kMessageFade, noReward);
    SetHintEndAction(nsFunctionInfo::Transient([this] { mShowTraceTutorial(); }));
}

void TLocationB::mShowTraceTutorial()
{
    RefreshCarriedItem();
    ShowLongMessage(EntranceText("TutorialHint6"), nullptr);
    const std::shared_ptr<ButtonEx> note = mMenu ? mMenu->GetNoteButton() : nullptr;
    if (!note)
        return;
    // The button has to take the click the zoom asks for, even when it is hidden or was disabled
    // before.
    note->SetHitTestWhenHidden(true);
    note->SetDisabled(false);
    ZoomToObject(note, nsFunctionInfo::Transient([this] { mOnNoteButtonZoomed(); }), "", 1.0);
    note->SetHitTestWhenHidden(true);
}

void TLocationB::mOnNoteButtonZoomed()
{
    HideHintLayers();
    // Not tracked: the click opens the notebook, which runs the tracked steps to their end, and the exit would
    // start at once under the open notebook. Saved and tagged all the same: a continue finishes the lesson.
    const CommandPtr end = AddCommand(nsFunctionInfo::Bind(&TLocationB::mEndTraceTutorial, this), 0.0f, 2.5f);
    // CancelPending looks for this tag: if the command is still queued, it finishes the lesson and
    // no restart is needed.
    if (end)
        end->mTag = kTraceLessonEndTag;
}

void TLocationB::mEndTraceTutorial()
{
    SetLessonButtonsDisabled(false);
    // Run once: from here on the lesson is over, in this life and in any save made from now on.
    const std::function<void()> step = std::move(mF.mAfterTraceStep);
    // A moved-from std::function may still hold something, so the field is emptied by hand.
    // gateclick and CancelPending both read it as the sign that a leave is waiting.
    mF.mAfterTraceStep = nullptr;
    // Empty when the player found the trace by a click: the lesson then ends and the entrance
    // stays open.
    if (step)
        step();
}

void TLocationB::SetLessonButtonsDisabled(bool disabled)
{
    if (mMenu)
        for (const std::shared_ptr<ButtonEx>& button : {mMenu->GetQuestionButton(), mMenu->GetResetButton()})
            if (button)
                button->SetDisabled(disabled);
}

void TLocationB::LoadOwnState(boost::archive::binary_iarchive& ar)
{
    // The base has to load first: both the mWallHoleOpen flag and the objects searched below come
    // from the save.
    TLocationBase::LoadOwnState(ar);
    if (!mF.mWallHoleOpen)
        return;
    // The locker has no field of its own in the bindings, so it is looked up by its row's name in
    // all the places. Its picture and hit shape are then set again as wallholeuse left them.
    for (sSubGame* place : GetSubGames())
        if (place != nullptr)
            for (const std::shared_ptr<BaseObject>& object : place->mObjects)
                if (object && object->GetName() == BRows::kGate[BRows::StoneLocker].mName)
                    ShowOpenedLocker(*object);
}

void TLocationB::ShowOpenedLocker(BaseObject& locker)
{
    // The opened locker stays drawn in its place, and is the picture it is found and hit by from now on: the stick
    // goes in there.
    ShowPicture("_root.Temple_Hole_Open", true);
    locker.SetImage(kOpenLockerPicture, false);
    if (const std::shared_ptr<ButtonEx> button = locker.GetButton())
        HitWherePictureIs(*button, kOpenLockerPicture);
}

void TLocationB::CancelPending()
{
    // Runs first, so that the search for the tag sees the commands that are left after the base's
    // own cancelling.
    TLocationBase::CancelPending();
    // The gate's leave waits for a lesson the save cut before the notebook's button was clicked: the lesson
    // starts again from its pointer at the button, and the leave follows its end as it would have.
    if (!mF.mAfterTraceStep || GetCommandManager().FindPending(kTraceLessonEndTag))
        return;
    // Same opening as in showtrace, since the restarted lesson ends in mEndTraceTutorial too,
    // which gives the buttons back.
    SetLessonButtonsDisabled(true);
    AddCommand(nsFunctionInfo::Transient([this] { mShowTraceTutorial(); }), 0.0f, kLessonRestartDelay, false);
}

// ---------------------------------------------------------------- leaving through the gate

void TLocationB::mScheduleLeave(float delay)
{
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationB::mLeaveThroughGate, this), 0.0f, delay);
}

// Reached from a gate click through mScheduleLeave or from the end of the trace lesson. The flag
// lets the first call through and drops later ones, so the sound and the story step come once.
void TLocationB::mLeaveThroughGate()
{
    if (mGateLeaveStarted)
        return;
    mGateLeaveStarted = true;
    PlaySound(kNextLocationSound);
    // The leave is a story step: a save before the cutscene comes holds it, and a continue shows the cutscene.
    const CommandPtr step = BeginStoryStep(nsFunctionInfo::Bind(&TLocationB::mShowCutscene, this));
    // An empty action that serves as a timer: when its delay is over, its finish function ends the
    // story step, and with that the cutscene's turn comes.
    const CommandPtr next = AddCommand(TCommand::Action(), 0.0f, GetLeaveDelay(), false);
    next->AddFinishFunction(nsFunctionInfo::Transient([this, step] { EndStoryStep(step); }));
}

void TLocationB::mShowCutscene()
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr)
        return;
    // Set again because a continue can come straight here without mLeaveThroughGate, and the flag
    // is not among the saved fields. It keeps the gate from answering while the cutscene waits.
    mGateLeaveStarted = true;
    // A screen over the location (the notebook the trace tutorial opened) goes first: the cutscene and the
    // memory board would leave it behind.
    if (app->GetTopScreen().get() != this) {
        // Tries again every 0.1 seconds until this location is the top screen, with nothing else
        // changed in the meantime.
        AddCommand(nsFunctionInfo::Transient([this] { mShowCutscene(); }), 0.0f, kCoveredRetry, false);
        return;
    }
    // Pending steps run to their end; the loops' next runs they leave behind are dropped: the entrance is left.
    StopTrackedCommands(true);
    StopTrackedCommands(false);
    // Kept in a member because mGoToMemoBoard hands the cutscene over together with the name of
    // the next class.
    mCutscene = ShowCutscene(kCutsceneFile, nsFunctionInfo::Bind(&TLocationB::mGoToMemoBoard, this));
}

void TLocationB::mGoToMemoBoard()
{
    HandOverNow(kNextClassName, mCutscene);
}

// ---------------------------------------------------------------- ambience and the help balloon

void TLocationB::makeanimalsound()
{
    static const char* const kSounds[] = {Snd::SOUND_BIRD_1, Snd::SOUND_BIRD_2, Snd::SOUND_BIRD_3, Snd::SOUND_ANIMAL_1};
    // The remainder is 0, 1 or 2, so the volume is 0.4, 0.5 or 0.6. Dividing by 10.0 matters: with
    // a whole 10 the result would be 0 and the sound silent.
    const double volume = (std::rand() % 3 + 4) / 10.0;
    // The mask 3 picks an index from 0 to 3 and fits a table of exactly four sounds. With another
    // number of sounds it has to change as well.
    PlaySound(kSounds[Rand() & 3], 0, volume);
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationB::makeanimalsound, this), 0.0f,
                      static_cast<float>(Rand() % 10 + 1));
}

void TLocationB::makeanimbat()
{
    // Filled in by the launch through the pointer. It stays 0 without a current scene, and the
    // next try then comes after 3 to 13 seconds; after a flight that pause is added to the
    // flight's own time.
    float flight = 0.0f;
    if (mCurrentSubGame != nullptr && mCurrentSubGame->mScene)
        // Asked quietly: the search's scene has no sky for the bat, and none flies there.
        LaunchFlyingBat(this, "IMAGE_NETOPEREK", Snd::SND_COMMON_NETOPEREK, &flight,
                        mCurrentSubGame->mScene->FindClip("_root.FlyingBat", 0));
    AddCommand(nsFunctionInfo::Bind(&TLocationB::MakeAnimBatForward, this), 0.0f, flight + 3.0f + RandFloat(10.0f));
}

void TLocationB::mShowHelpHintOnce()
{
    if (mF.mHelpHintShown)
        return;
    // Marked before the hint is shown, both in the location's fields and in the profile. Without a
    // profile the field alone still keeps it to one showing in this location.
    mF.mHelpHintShown = true;
    if (const std::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetBool(kHelpHintShown, true);
    RefreshCarriedItem();
    ZoomToPoint(ATexts::kHintLesson.mId, 50.0f, 50.0f, nullptr, true, false);
}

void TLocationB::UpdateLocation(float dt)
{
    MarkDirty();
    if (mF.mHelpHintShown || !mMenu)
        return;
    // The time is taken off first, but a blocked input, the question screen or a hint on show sets
    // it back to the full kHelpHintIdle. The hint therefore needs one unbroken stretch without any
    // of these. Once it has been shown, the method returns before this countdown.
    mIdleTime -= dt;
    if (mMenu->IsInputBlocked() || mMenu->IsQuestionScreenShown() || IsSecondHintActive() || IsHintActive())
        mIdleTime = kHelpHintIdle;
    else if (mIdleTime <= 0.0f)
        mShowHelpHintOnce();
}

// The factory's row of the temple entrance.
const LocationRegistrar kEntranceRow(TLocationB::kClassName, [](MivoAppBase* app) -> std::shared_ptr<GamesBase> {
    return std::make_shared<TLocationB>(app);
});

// The handlers used in the binding tables, the eye slots and the Bind calls are listed here, so
// that a save can name them and a continue can find them again. A new one of these needs its own
// line, and renaming one changes the name that saves refer to.
MIVO_REGISTER_HANDLER(TLocationB, trunkuse);
MIVO_REGISTER_HANDLER(TLocationB, statuteuse);
MIVO_REGISTER_HANDLER(TLocationB, leftsnakeclick);
MIVO_REGISTER_HANDLER(TLocationB, rightsnakeclick);
MIVO_REGISTER_HANDLER(TLocationB, gateclick);
MIVO_REGISTER_HANDLER(TLocationB, childrentrace);
MIVO_REGISTER_HANDLER(TLocationB, blueeye);
MIVO_REGISTER_HANDLER(TLocationB, orangeEye);
MIVO_REGISTER_HANDLER(TLocationB, greenEye);
MIVO_REGISTER_HANDLER(TLocationB, whiteEye);
MIVO_REGISTER_HANDLER(TLocationB, eyeInOut);
MIVO_REGISTER_HANDLER(TLocationB, leftsnakeint);
MIVO_REGISTER_HANDLER(TLocationB, rightsnakeinit);
MIVO_REGISTER_HANDLER(TLocationB, wallholeuse);
MIVO_REGISTER_HANDLER(TLocationB, showtrace);
MIVO_REGISTER_HANDLER(TLocationB, makeanimalsound);
// Registered under the name of the method that does the work, not of the one that is bound. Saves
// hold this string, so it has to stay as it is even if the methods are renamed.
MIVO_REGISTER_HANDLER_AS(TLocationB, MakeAnimBatForward, "TLocationB::makeanimbat");
MIVO_REGISTER_HANDLER(TLocationB, mOnHoCompleted);
MIVO_REGISTER_HANDLER(TLocationB, mActivateSlidersGate);
MIVO_REGISTER_HANDLER(TLocationB, mGoToMemoBoard);
MIVO_REGISTER_HANDLER(TLocationB, mLeaveThroughGate);
MIVO_REGISTER_HANDLER(TLocationB, mShowCutscene);
MIVO_REGISTER_HANDLER(TLocationB, mEndTraceTutorial);

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationB, "TLocationB")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationB)
