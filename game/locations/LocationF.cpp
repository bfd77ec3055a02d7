// TLocationF: set-up, the masks and stairs, the lockers and their minigames, the chest and the gold search, the
// gate and the labyrinth to G.
#include "game/locations/LocationF.h"
#include "game/locations/LocationFRows.h"

#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/LocationFactory.h"
#include "game/minigames/Labirynth.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"
#include "game/locations/LocationFTexts.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Mivo {

namespace {

const float kFade = 0.2f;
// One value times both the rotation and the lock set in TurnMask, so a mask can be clicked again
// as its turn ends.
const float kMaskTurnSeconds = 2.0f;
// The stairs are moved by speed and time, so this also sets the distance: at 3 s the first stairs,
// at 40 px per second, would go 120 px instead of 80. Change it together with kStairsSpeed.
const float kStairsSeconds = 2.0f;
// Per stairs, pixels per second while they slide (80, 60 and 40 px in 2 s).
const float kStairsSpeed[3] = {40.0f, 30.0f, 20.0f};
const float kWaterVolume = 0.5f;
// Seconds until the flash and fish timers look again whether F1 is on show, when they found that
// it was not.
const float kAmbientRetry = 5.0f;

using Saved = TLocationF::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationF>;
using F = TLocationF;

// An entry holds the row, then its click handler, its use handler and the saved field that keeps
// the object; nullptr or a member left out means there is none. Stairs, lockers and masks name no
// field, since a pointer to member cannot point at an element of an array: BuildScene fills those
// arrays through KeepHandles.
constexpr Binding kF1Bindings[] = {
    {FRows::F1Stairs1A, {nullptr, &F::mF1StairsUse}},
    {FRows::F1Stairs2A, {nullptr, &F::mF1StairsUse}},
    {FRows::F1Stairs3A, {nullptr, &F::mF1StairsUse}},
    {FRows::F1Stairs1B, {nullptr, &F::mF1StairsUse}},
    {FRows::F1Stairs2B, {nullptr, &F::mF1StairsUse}},
    {FRows::F1Stairs3B, {nullptr, &F::mF1StairsUse}},
    {FRows::F1Locker1, {&F::mF1Locker1Click}},
    {FRows::F1Locker2, {&F::mF1Locker2Click}},
    {FRows::F1MaskHook1, {&F::mF1MaskClick1, &F::mF1MaskUse1}},
    {FRows::F1MaskHook2, {&F::mF1MaskClick2, &F::mF1MaskUse2}},
    {FRows::F1MaskHook3, {&F::mF1MaskClick3, &F::mF1MaskUse3}},
    {FRows::F1Web, {nullptr, &F::mF1WebUse}},
    // The click is bound by name, so a save taken before the observation keeps it.
    {FRows::F1Figure, {&F::FigureClick, &F::mF1StatueUse}},
    {FRows::F1Chest, {&F::mF1ChestClick, &F::mF1ChestUse, &Saved::mF1Chest}},
    {FRows::F1Gate, {&F::mF1GateClick, &F::mF1GateUse, &Saved::mF1Gate}},
};
static_assert(TLocationBase::BindsRowsOnce(kF1Bindings, FRows::kF1Count), "F1's bindings");

// The hint steps name their objects through the rows, so a name changed in the table reaches the
// hints as well.
const char* F1Name(FRows::eF1 row)
{
    return FRows::kF1[row].mName;
}

// The objects of the rows from first on, into the handles the save keeps as an array.
template <size_t N, size_t M>
void KeepHandles(const std::array<std::shared_ptr<ActiveObject>, N>& objects, FRows::eF1 first,
                 std::array<std::shared_ptr<ActiveObject>, M>& handles)
{
    // This compares the sizes alone. The caller must also see that first + M stays within N, and
    // that the wanted rows follow one another in eF1: Stairs1B, 2B and 3B must be neighbours.
    static_assert(M <= N, "more handles than rows");
    for (size_t i = 0; i < M; ++i)
        handles[i] = objects[first + i];
}

} // namespace


TLocationF::TLocationF(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&mSubGameF1}, {}, app == nullptr);
}

// The cursor slot is cleared only while it still holds this location's own image, so a picture
// that something else has put there since is left alone. The labyrinth is let go here because
// ResetOwnState does not cover it.
TLocationF::~TLocationF()
{
    ReleaseShared();
    // The bowl must not stay in the cursor table once its location is gone.
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        if (mBowlCursor != nullptr && cursors->GetCursorImage(kBowlCursor) == mBowlCursor)
            cursors->SetCursorImage(kBowlCursor, nullptr);
    mLabyrinth.reset();
    mLockerGames = {};
    ResetOwnState();
}

const TLocationBase::sLocationDesc& TLocationF::GetDesc() const
{
    // Built once, on the first call, and kept for the rest of the program, so the reference handed
    // out stays valid. mF1LaunchMatching also lends the groups and atlases from here to the
    // riddle.
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "F";
        d.mLocalizedFiles = {"properties\\localized\\F1.xml"};
        d.mSceneFiles = {std::begin(FRows::kSceneFiles), std::end(FRows::kSceneFiles)};
        d.mCriticalMoments = "properties/CryticMoments/F.xml";
        // The figure; F has no trace.
        d.mObservations = 1;
        d.mTraces = 0;
        d.mGivesMachete = true;
        d.mGroups = {"MacroFGame"};
        d.mAtlases = {"properties/atlases/Location_F_atlas.xml"};
        d.mMinigameGroups = {"Labirynth", "TwoMatchingMinigame", "RiddleMinigame"};
        d.mMinigameAtlases = {"properties/atlases/Minigame_Riddle_atlas.xml",
                              "properties/atlases/Minigame_TwoMatching_atlas.xml",
                              "properties/atlases/Minigame_Labirynth_atlas.xml"};
        return d;
    }();
    return desc;
}

std::array<bool, 16> TLocationF::GetFlags() const
{
    // The place in the array is the flag's meaning: 0 to 2 stairs, 3 to 5 masks turning, 6 and 7
    // lockers, 8 to 15 the single flags from the chest to the gate. Fields goes through the same
    // flags in the same order.
    return {mF.mStairsOut[0],   mF.mStairsOut[1],    mF.mStairsOut[2],  mF.mMaskRotating[0],
            mF.mMaskRotating[1], mF.mMaskRotating[2], mF.mLockerOpen[0], mF.mLockerOpen[1],
            mF.mChestSlidOut,    mF.mBowlTaken,       mF.mChestOpen,     mF.mMask3Oiled,
            mF.mKeyInserted,     mF.mKeyTurned,       mF.mGoldSearchActive, mF.mGateOpen};
}

// ---------------------------------------------------------------- reset and build

void TLocationF::ResetOwnState()
{
    mLockerGames = {};
    // A fresh struct puts the progress flags back to their initial values and also lets go of the
    // handles to objects, items, hints and the gold list in one step.
    mF = sSavedFields();
}

void TLocationF::mReset()
{
    TLocationBase::mReset();
    // After the base's reset, which forgets every list the scene had.
    mF.mGoldList = HiddenObjectsList::Create(GetSelfPtr(), kListName);
    if (mF.mGoldList)
        mF.mGoldList->SetFoundColor(Color(192, 192, 255, 255));
}

// Fills the gold list, builds the F1 objects from their rows, then places the loose items and the
// gold. The objects that must wait start disabled: SlideChestOut schedules the chest's release,
// SetStairs frees the stairs and mF1WebUse the masks.
void TLocationF::BuildScene()
{
    Scene& scene = *mSubGameF1.mScene;
    if (mF.mGoldList) {
        mF.mGoldList->AddHiddenType(scene.GetString("HO_Gold", ""), "Gold", kGold);
        mF.mGoldList->SetBackground(false);
        mF.mGoldList->SetEntriesPerColumn(1);
        // When the last piece is found the list calls mF1HOWin, which ends the search and brings
        // out the second gold key.
        mF.mGoldList->SetOnAllFound(nsFunctionInfo::Bind(&TLocationF::mF1HOWin, this));
        mF.mGoldList->SetStrikeOut(true);
        mF.mGoldList->SetFoundColor(Color(255, 255, 255, 255));
        // A static call: the image is set for the class, not for this list alone.
        HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
        mF.mGoldList->Arrange();
        scene.ReplaceWithContent("_root.List", mF.mGoldList, "List", true);
    }
    // The order of drawing, of hits and of the save's object list.
    const auto objects = BuildObjects(this, mF, FRows::kF1, kF1Bindings);
    KeepHandles(objects, FRows::F1Stairs1B, mF.mF1Stairs);
    KeepHandles(objects, FRows::F1Locker1, mF.mF1Lockers);
    KeepHandles(objects, FRows::F1MaskHook1, mF.mF1MaskHooks);

    // The lockers' pointers start hidden. SetStairs shows the first with stairs 1 and the second
    // with stairs 3, as long as the locker is still shut.
    mF.mF1LockerPointers[0] = AddMinigamePointer("M2", mF.mF1Lockers[0], false);
    mF.mF1LockerPointers[1] = AddMinigamePointer("M3", mF.mF1Lockers[1], false);

    if (mF.mF1Chest)
        mF.mF1Chest->SetEnabled(false);
    for (const std::shared_ptr<ActiveObject>& stairs : mF.mF1Stairs)
        if (stairs)
            stairs->SetEnabled(false);
    for (const std::shared_ptr<ActiveObject>& mask : mF.mF1MaskHooks)
        if (mask)
            mask->SetEnabled(false);

    // The table ends with a row whose name is null; without that row the loop would run past its
    // end.
    for (const sItemDescriptor* row = kLooseItems; row->mName != nullptr; ++row) {
        const std::shared_ptr<Item> item = CreateItem(*row);
        if (!item)
            continue;
        PlaceObjectRecorded(item, true);
        if (item->GetButton())
            item->GetButton()->ShowFinger(false);
    }
    // The gold takes the first kGold slots of mF1Items. Later steps use fixed slots of the same
    // array: 6 for GoldKeyA, 7 for the bowl and 8 for the silver key, so kGold must not grow into
    // them.
    for (int i = 0; i < kGold; ++i) {
        mF.mF1Items[i] = CreateItem(kGoldItems[i]);
        const std::shared_ptr<Item>& gold = mF.mF1Items[i];
        if (!gold)
            continue;
        gold->SetHoverable(false, 0);
        // The gold lies in view from the start but cannot be taken; mF1StartHo makes it pickable.
        gold->SetPickable(false);
        // Faint, and out of the scene's glints, until the search.
        gold->SetGlimmering(false);
        gold->SetColor(Color(255, 255, 255, 96));
        PlaceObjectRecorded(gold, true);
        if (gold->GetButton())
            gold->GetButton()->ShowFinger(false);
    }
}

void TLocationF::AddHints()
{
    using K = eHintKind;
    sSubGame* f1 = &mSubGameF1;
    const auto done = [](int step) { return RequiredHint::Create(step); };
    const auto notDone = [](int step) { return HintNeg::Make(RequiredHint::Create(step)); };
    auto& patterns = mF.mPatternHints;
    // The masks' pattern steps (5, 50, 80) stand while the step after them is not done; the gate's four (155 to
    // 158), one condition shared, once all the gold is picked and until their patterns are all shown.
    SharedCnd allGold = done(100);
    // Together with step 100 this covers the gold steps 100 to 150, numbered 90 + 10 * n below.
    for (int step = 110; step <= 150; step += 10)
        allGold = And::Make(allGold, step);
    // All the conditions joined here must hold, so the first of the four steps to count as done
    // ends the condition for all of them. One is enough: patterns 4, 2, 3 and 1 are the ones that
    // have stairs 2 out, which is what the gate asks for.
    for (int step : {158, 157, 156, 155})
        allGold = And::Make(allGold, notDone(step));
    // The last number of a pattern step is the mask pattern it asks for, as StairsOfPattern reads
    // it: 4 brings out stairs 3 for locker 2, 1 brings out stairs 1 for locker 1, and 2 slides the
    // chest out. The locker clicks have a huge count so that clicking does not use them up;
    // mF1MatchingWinFin sets it to 0 through the handles kept here.
    std::vector<sHintStep> steps = {
        // step kind        where item         object                          count  after
        {1,   K::Use,     f1, "Machete",   F1Name(FRows::F1Web),           1,     {}},
        {5,   K::Pattern, f1, "",          "",                             1,     {}, And::Make(notDone(30), done(1)),
         &patterns[0], 4},
        {10,  K::Click,   f1, "",          F1Name(FRows::F1Locker2),       99999, {1}, {}, &mF.mHintF1Locker2},
        {30,  K::Use,     f1, "Oil",       F1Name(FRows::F1MaskHook3),     1,     {10}},
        {50,  K::Pattern, f1, "",          "",                             1,     {}, And::Make(notDone(70), done(1)),
         &patterns[1], 1},
        {60,  K::Click,   f1, "",          F1Name(FRows::F1Locker1),       99999, {30}, {}, &mF.mHintF1Locker1},
        {70,  K::Pick,    f1, "SilverKey", "",                             1,     {60}},
        {80,  K::Pattern, f1, "",          "",                             1,     {}, And::Make(notDone(90), done(1)),
         &patterns[2], 2},
        {90,  K::Use,     f1, "SilverKey", F1Name(FRows::F1Chest),         1,     {70}},
        {95,  K::Pick,    f1, "Bowl",      "",                             1,     {}},
    };
    // Gold1 becomes step 100 and Gold6 step 150. All of them wait for the chest (90) and the bowl
    // (95), the same two things that TryStartGoldSearch needs.
    for (int n = 1; n <= kGold; ++n)
        steps.push_back({90 + n * 10, K::Pick, f1, StrFormat("Gold%d", n), "", 1, {90, 95}});
    const std::vector<sHintStep> gate = {
        {155, K::Pattern, f1, "",          "",                             1,     {}, allGold, &patterns[3], 4},
        {156, K::Pattern, f1, "",          "",                             1,     {}, allGold, &patterns[4], 2},
        {157, K::Pattern, f1, "",          "",                             1,     {}, allGold, &patterns[5], 3},
        {158, K::Pattern, f1, "",          "",                             1,     {}, allGold, &patterns[6], 1},
        {160, K::Use,     f1, "GoldKeyB",  F1Name(FRows::F1Gate),          1,     {}},
        {170, K::Click,   f1, "",          F1Name(FRows::F1Gate),          999,   {160}},
    };
    steps.insert(steps.end(), gate.begin(), gate.end());
    AddHintSteps(steps);
}

void TLocationF::StartStory()
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        mBowlCursor = resources->GetImage(kBowlCursorImage);
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursorImage(kBowlCursor, mBowlCursor);
    // The masks' places are noted for FindPatternDifference, which points at the mask to turn.
    // They are part of the saved fields, and a hook that is not found leaves its place as it was.
    for (int k = 0; k < 3; ++k) {
        const sSceneRow& row = FRows::kF1[FRows::F1MaskHook1 + k];
        const std::string path = std::string(row.mParent) + "." + row.mName;
        if (const std::shared_ptr<ClipBase> hook = mSubGameF1.mScene->GetClip(path))
            mF.mMaskHookPos[k] = hook->GetTranslationAbsolute();
    }
    PlayAmbientSound();
    // A positive delay only sets the timer, so the first fish is due after 2 s and the first flash
    // after 1 s.
    mF1FishAnim(2.0f);
    mF1FlashAnim(1.0f);
}

// ---------------------------------------------------------------- frame, sound and saved state

void TLocationF::PlayAmbientSound()
{
    // Stopped first, so that a water loop already running is not doubled. FLT_MAX as the length
    // lets the loop run until something stops it.
    StopSound(kWaterSound, false);
    PlaySound(kWaterSound, 0, kWaterVolume, true, FLT_MAX, false);
}

// Works only during the gold search, when the bowl serves as the cursor. The cursor is chosen anew
// each frame, so it follows menus and questions as they open and close.
void TLocationF::UpdateLocation(float /*dt*/)
{
    if (mBowlCursor == nullptr || !mF.mGoldSearchActive)
        return;
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    if (!cursors)
        return;
    // The cursor manager may have dropped the image: it is put back every frame of the search.
    if (cursors->GetCursorImage(kBowlCursor) == nullptr)
        cursors->SetCursorImage(kBowlCursor, mBowlCursor);
    const bool textShown = mMenu && mMenu->IsHoverTextShown();
    const bool panelUp = mMenu && (mMenu->IsMenuOpen() || mMenu->IsQuestionOpen() || textShown);
    // Cursor 0 is used while a menu, a question or hover text is up, and also when custom cursors
    // are switched off.
    cursors->SetCursor(!panelUp && cursors->GetCustomCursors() ? kBowlCursor : 0);
}

// One template both writes and reads, so the order of the lines is the format of the save: a field
// moved, added or removed here changes what older saves are read into. Boost tracks shared
// pointers, so an object reached through several of them comes back as one object, not as copies.
template <class Archive>
void TLocationF::Fields(Archive& ar)
{
    for (auto& stairs : mF.mF1Stairs)
        ar & stairs;
    for (auto& mask : mF.mF1MaskHooks)
        ar & mask;
    ar & mF.mF1Lockers[0] & mF.mF1Lockers[1] & mF.mF1Chest & mF.mF1Gate;
    ar & mF.mF1GatePointer & mF.mF1LockerPointers[0] & mF.mF1LockerPointers[1];
    for (auto& item : mF.mF1Items)
        ar & item;
    ar & mF.mGoldList & mF.mHintF1Locker1 & mF.mHintF1Locker2;
    for (auto& hint : mF.mPatternHints)
        ar & hint;
    for (int32_t& turns : mF.mMaskTurns)
        ar & turns;
    // Saved beside the turns it is worked out from. ApplyMaskPattern does not run on reading, so
    // the two must agree when they are written.
    ar & mF.mMaskPattern;
    for (bool& out : mF.mStairsOut)
        ar & out;
    for (bool& rotating : mF.mMaskRotating)
        ar & rotating;
    for (bool& open : mF.mLockerOpen)
        ar & open;
    ar & mF.mChestSlidOut & mF.mBowlTaken & mF.mChestOpen & mF.mMask3Oiled & mF.mKeyInserted & mF.mKeyTurned &
        mF.mGoldSearchActive & mF.mGateOpen;
    for (MivoVector2& at : mF.mMaskHookPos)
        ar & at;
}

void TLocationF::AfterRead()
{
    // The list read back is the one the search counts with: the scene shows it and the picks reach it.
    if (mF.mGoldList) {
        AddHiddenObjectsList(mF.mGoldList);
        if (mSubGameF1.mScene)
            mSubGameF1.mScene->ReplaceWithContent("_root.List", mF.mGoldList, "List", true);
    }
    // The loop is started here because the saved fields hold no sound.
    PlaySound(kWaterSound, 0, kWaterVolume, true, FLT_MAX, false);
}

// ---------------------------------------------------------------- ambience

void TLocationF::mF1FlashAnim(float delay)
{
    // While another scene is on show nothing is played and the given delay is dropped; the timer
    // just looks again every kAmbientRetry seconds.
    if (!IsF1Current()) {
        AddCommand(nsFunctionInfo::Bind(&TLocationF::mF1FlashAnim, this, 0.0f), 0.0f, kAmbientRetry);
        return;
    }
    // A call with a delay only books a call without one. That second call plays a flash and then
    // comes back here with a new delay, so the chain goes on through the timer and not by deeper
    // recursion.
    if (delay > 0.0f) {
        AddCommand(nsFunctionInfo::Bind(&TLocationF::mF1FlashAnim, this, 0.0f), 0.0f, delay);
        return;
    }
    // The remainder is 0 to 2, so n is 1 to 3, matching _root.MaskFlash1 to _root.MaskFlash3.
    // Rewinding first lets a flash that has already run play from its start again.
    const int n = std::rand() % 3 + 1;
    if (const auto flash = mSubGameF1.mScene->GetContentAs<TImageExRenderable>(StrFormat("_root.MaskFlash%d", n))) {
        flash->Rewind();
        flash->Play();
    }
    mF1FlashAnim(RandFloat(4.0f) + 1.0f);
}

void TLocationF::mF1FishAnim(float delay)
{
    if (!IsF1Current()) {
        AddCommand(nsFunctionInfo::Bind(&TLocationF::mF1FishAnim, this, 0.0f), 0.0f, kAmbientRetry);
        return;
    }
    // LaunchJumpingFish returns the wait until the next fish. Zero or less means another one at
    // once, so several may leave in one call, and the loop ends at the first positive wait. A call
    // that comes in with a positive delay launches none and only sets the timer.
    while (delay <= 0.0f)
        delay = LaunchJumpingFish(this);
    AddCommand(nsFunctionInfo::Bind(&TLocationF::mF1FishAnim, this, 0.0f), 0.0f, delay);
}

// ---------------------------------------------------------------- masks and stairs

std::array<bool, 3> TLocationF::StairsOfPattern(int pattern)
{
    // The row is the pattern, the columns are stairs 1 to 3. Pattern 1 (only mask 3 turned) brings
    // out stairs 1 and 2, pattern 4 (only mask 1) stairs 2 and 3, pattern 6 (masks 1 and 2) stairs
    // 3 alone; 0, 5 and 7 leave all of them in the wall.
    static const std::array<bool, 3> kRows[8] = {{false, false, false}, {true, true, false},  {false, true, false},
                                                 {false, true, false},  {false, true, true},  {false, false, false},
                                                 {false, false, true},  {false, false, false}};
    // Masking with 7 keeps the index inside the eight rows whatever number comes in.
    return kRows[pattern & 7];
}

// Starts the turn, flips the mask's state and moves the stairs at once, without waiting for the
// rotation to end. Only the mask that is turning is locked; the other two can be clicked
// meanwhile.
void TLocationF::TurnMask(int index)
{
    if (index < 0 || index > 2)
        return;
    // The third mask is stuck until it is oiled, and the oil lies in locker 2, which needs stairs
    // 3. Patterns 4 and 6 bring those out with masks 1 and 2 alone, so the oil can be reached
    // first.
    if (index == 2 && !mF.mMask3Oiled) {
        PlaySound(kRustySound, 0, 1.0, false);
        return;
    }
    if (mF.mMaskRotating[index])
        return;
    if (const std::shared_ptr<ClipBase> mask = mSubGameF1.mScene->GetClip(StrFormat("_root.Mask%d", index + 1))) {
        StartRotation(mask->GetTransform(), 90.0f, kMaskTurnSeconds, 0.0f, true);
        // Only odd or even counts: a second turn takes the mask back to the state it had before.
        mF.mMaskTurns[index] = (mF.mMaskTurns[index] + 1) % 2;
        mF.mMaskRotating[index] = true;
        // Frees the mask when its rotation is over. Without it the flag would stay set and the
        // mask would ignore further clicks.
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationF::mF1SetMaskRotating, this, false, index), 0.0f,
                          kMaskTurnSeconds);
        ApplyMaskPattern();
    }
    PlaySound(kMaskSound, 0, 1.0, false);
}

void TLocationF::mF1SetMaskRotating(bool rotating, int mask)
{
    if (mask >= 0 && mask < 3)
        mF.mMaskRotating[mask] = rotating;
}

void TLocationF::UpdatePatternHints()
{
    for (const std::shared_ptr<PatternHint>& hint : mF.mPatternHints)
        if (hint)
            hint->UpdateDone();
}

// Turns the three mask states into one number from 0 to 7, mask 1 counting 4, mask 2 counting 2
// and mask 3 counting 1. With masks 2 and 3 turned it is 0 + 2 + 1 = 3, and row 3 brings out
// stairs 2 alone.
void TLocationF::ApplyMaskPattern()
{
    mF.mMaskPattern = (mF.mMaskTurns[0] % 2) * 4 + (mF.mMaskTurns[1] % 2) * 2 + mF.mMaskTurns[2] % 2;
    const std::array<bool, 3> stairs = StairsOfPattern(mF.mMaskPattern);
    SetStairs(stairs[0], stairs[1], stairs[2]);
    // Pattern 2 is mask 2 alone, pattern 7 all three masks. The chest comes out once and stays
    // out, whatever the masks show later.
    if ((mF.mMaskPattern == 2 || mF.mMaskPattern == 7) && !mF.mChestSlidOut)
        SlideChestOut();
    // Comes last, when the new pattern is already stored.
    UpdatePatternHints();
}

void TLocationF::SetStairs(bool stairs1, bool stairs2, bool stairs3)
{
    const bool wanted[3] = {stairs1, stairs2, stairs3};
    for (int k = 0; k < 3; ++k) {
        const bool w = wanted[k];
        // The slide is a move from where the stairs are, so stairs already in the wanted state
        // must be left out or they would drift further. Going from pattern 4 to 6, only stairs 2
        // slide back; stairs 3 stay out.
        if (w == mF.mStairsOut[k])
            continue;
        if (k == 0) {
            // The shadow fades the other way from the stairs: out as they come out, in as they go
            // back.
            FadeStairsShadow(!w);
            if (!mF.mLockerOpen[0] && mF.mF1LockerPointers[0])
                mF.mF1LockerPointers[0]->Show(w);
            // Slot 8 is the silver key in locker 1, within reach only from stairs 1. The slot is
            // empty before the locker is opened and again once the key is picked.
            if (mF.mF1Items[8])
                mF.mF1Items[8]->SetPickable(w);
        }
        if (k == 2 && !mF.mLockerOpen[1] && mF.mF1LockerPointers[1])
            mF.mF1LockerPointers[1]->Show(w);
        PlaySound(kStairsSound, 0, 1.0, false);
        if (const std::shared_ptr<ClipBase> node = mSubGameF1.mScene->GetClip(StrFormat("_root.Stairs%d", k + 1)))
            StartMove(node->GetTransform(), w ? kStairsSpeed[k] : -kStairsSpeed[k], 0.0f, kStairsSeconds, 0.0f, true);
        if (mF.mF1Stairs[k])
            mF.mF1Stairs[k]->SetEnabled(w);
        // Changed as the slide starts, so the lockers and the gate accept clicks while the stairs
        // are still moving.
        mF.mStairsOut[k] = w;
    }
}

void TLocationF::FadeStairsShadow(bool direction)
{
    const std::shared_ptr<TFaderInf> shadow = mSubGameF1.mScene->GetContentAs<TFaderInf>("_root.StairsShadow");
    if (!shadow)
        return;
    shadow->SetLoop(false);
    shadow->SetPaused(false);
    shadow->SetFadeIn(direction);
    shadow->Start();
}

// Gives the place of the first mask, in the order 1 to 3, whose state differs from the wanted
// pattern. With pattern 1 standing and 4 wanted, masks 1 and 3 both differ and mask 1 is returned.
// When the patterns agree the result is false and at is left untouched.
bool TLocationF::FindPatternDifference(int pattern, MivoVector2& at)
{
    const int bits[3] = {4, 2, 1};
    for (int mask = 0; mask < 3; ++mask)
        if ((pattern & bits[mask]) != (mF.mMaskPattern & bits[mask])) {
            at = mF.mMaskHookPos[mask];
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- the smaller objects

eUseResult TLocationF::mF1WebUse(ActiveObject& web, std::shared_ptr<Item>& item)
{
    // Only the machete cuts the web, and it is not used up: item is not reset, unlike the oil and
    // the keys, so it stays with the player.
    if (!item || item->GetName() != "Machete")
        return UseNotHandled;
    Say("WebCutHint");
    web.SetEnabled(false);
    // Until now the masks were disabled, so no pattern could be set and no stairs moved before the
    // web was cut.
    for (const std::shared_ptr<ActiveObject>& mask : mF.mF1MaskHooks)
        if (mask)
            mask->SetEnabled(true);
    StartFader("_root.Web", 0.0f, false);
    // Its outline named the web: with the web gone it would name nothing.
    SetContentVisible("_root.F1Web.Picture", mSubGameF1.mScene, false);
    PlaySound(Snd::SND_MF_WEB_CUT, 0, 1.0, false);
    return UseDone;
}

eUseResult TLocationF::mF1StatueUse(ActiveObject& /*figure*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, {{"Machete", "MacheteStatuteWarning"}, {"Oil", "OilStatuteWarning"}});
}

eUseResult TLocationF::mF1StairsUse(ActiveObject& /*stairs*/, std::shared_ptr<Item>& item)
{
    return WarnUse(item, "Machete", "MacheteStairsWarning");
}

// Oil works on mask 3 alone and is used up there; on the other two it only brings a warning. What
// is left goes to the shared list of warnings for the keys and the machete.
eUseResult TLocationF::MaskUse(int index, ActiveObject& mask, std::shared_ptr<Item>& item)
{
    if (index == 2) {
        if (item && item->GetName() == "Oil") {
            // item is a reference to the caller's pointer, so emptying it is what takes the oil
            // from the player.
            item.reset();
            mF.mMask3Oiled = true;
            Say("OiledHint");
            mask.SetHint("");
            PlaySound(Snd::SND_MF_OIL_MASK, 0, 1.0, false);
            return UseDone;
        }
    } else if (WarnIfItem(item, "Oil", "OilMaskWarning", false)) {
        return UseWrongItem;
    }
    return WarnUse(item, {{"GoldKeyA", "GoldKeyAMaskWarning"}, {"GoldKeyB", "GoldKeyBMaskWarning"},
                          {"Machete", "MacheteMaskWarning"}});
}

void TLocationF::FigureClick(ActiveObject& figure)
{
    const MivoVector2 at = figure.GetPosition();
    RevealObservation(at.x, at.y, "F", "F_Observation1", FTexts::kObservationNote.mId, SceneText("Observation1"),
                      kFade);
    // The observation is given once: the click handler removes itself. The use handler stays, so
    // the machete and the oil still get their warnings.
    figure.SetClickHandler(nullptr);
}

// ---------------------------------------------------------------- lockers

void TLocationF::mF1Locker1Click(ActiveObject& /*locker*/)
{
    if (!mF.mStairsOut[0])
        Say("TooHighHint");
    else if (!mF.mLockerOpen[0])
        mF1LaunchMatching(0);
}

void TLocationF::mF1Locker2Click(ActiveObject& /*locker*/)
{
    // Locker 2 is reached from stairs 3, index 2 here; stairs 2 serve the gate.
    if (!mF.mStairsOut[2])
        Say("TooHighHint");
    else if (!mF.mLockerOpen[1])
        mF1LaunchMatching(1);
}

// Starts the matching game for locker 1 or the riddle for locker 2. Two separate callbacks are
// given: mF1MatchingWin for the result and mF1MinigameExit for the return to the scene.
void TLocationF::mF1LaunchMatching(int index)
{
    MivoAppBase* app = GetLocationApp();
    if (app == nullptr || index < 0 || index > 1)
        return;
    std::shared_ptr<GamesBase> game;
    // The games report once, solved or skipped; the value they pass is not the locker's business.
    const auto won = nsFunctionInfo::Bind(&TLocationF::mF1MatchingWin, this, index);
    if (index == 0) {
        auto matching = std::make_shared<TwoMatchingMinigame>(app, "Third");
        matching->SetOnFinished([won](int) { won(); });
        game = matching;
    } else {
        auto riddle = std::make_shared<TRiddleGame>(app, true, "F", "Riddle_F");
        // The riddle draws on the location's own pictures.
        riddle->SetLaunchGroups(GetDesc().mGroups, GetDesc().mAtlases);
        riddle->SetOnFinished([won](bool) { won(); });
        game = riddle;
    }
    mLockerGames[index] = game;
    // The scene's sounds must not go on under the minigame; mF1MinigameExit starts the water
    // again.
    for (const char* sound : {kMaskSound, kStairsSound, kWaterSound})
        StopSound(sound, false);
    LaunchMinigame(game, nsFunctionInfo::Bind(&TLocationF::mF1MinigameExit, this));
}

void TLocationF::mF1MatchingWin(int index)
{
    // An open locker is skipped, so a second report cannot hand out its contents twice.
    if (index < 0 || index > 1 || mF.mLockerOpen[index])
        return;
    mF.mLockerOpen[index] = true;
    if (mF.mF1Lockers[index])
        mF.mF1Lockers[index]->SetEnabled(false);
    if (const std::shared_ptr<ClipBase> door = mSubGameF1.mScene->GetClip(StrFormat("_root.LockerDoor%d", index + 1))) {
        // 20 px per second for 2 s slides the door by 40 px.
        StartMove(door->GetTransform(), 0.0f, -20.0f, 2.0f, 0.0f, true);
        PlaySound(Snd::SOUND_GATE_MOVE, 0, 1.0, true, 2.0f, false);
    }
    PostponeIdleTimerLater(3.5f, 0.2f);
    // The key is put in place almost at once, while the door is still sliding; the oil waits the 2
    // s until the door has stopped.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationF::mF1MatchingWinFin, this, index), 0.0f,
                      index == 0 ? 0.1f : 2.0f);
}

void TLocationF::mF1MatchingWinFin(int index)
{
    if (index == 0) {
        // The key is kept in slot 8 so that SetStairs can make it pickable or not as stairs 1 come
        // and go. Here it takes the state in which the stairs stand now.
        mF.mF1Items[8] = CreateItemFromDef(kSilverKey, "_root");
        if (mF.mF1Items[8]) {
            mF.mF1Items[8]->SetPickable(mF.mStairsOut[0]);
            mF.mF1Items[8]->SetHoverable(false, 1);
        }
        // A count of 0 ends the click step, which was given 99999 so that opening the locker, not
        // clicking it, completes it.
        if (mF.mHintF1Locker1)
            mF.mHintF1Locker1->SetCount(0);
    } else if (index == 1) {
        std::shared_ptr<Item> oil;
        PlaceNewItem(kOil, 0, 0, oil, true);
        if (mF.mHintF1Locker2)
            mF.mHintF1Locker2->SetCount(0);
        // It lands with its gathering sound, then keeps its own.
        if (oil) {
            // Held as copies, since the two setters below replace the item's sounds before these
            // are put back.
            const std::string pick = oil->GetPickSound();
            const std::string drop = oil->GetDropSound();
            oil->SetPickSound(oil->GetGatherSound());
            oil->SetDropSound(oil->GetGatherSound());
            PutBackCarriedItem();
            oil->SetPickSound(pick);
            oil->SetDropSound(drop);
        }
    }
    if (index >= 0 && index < 2 && mF.mF1LockerPointers[index])
        mF.mF1LockerPointers[index]->Show(false);
    if (index == 0 && mF.mF1Items[8])
        PlaceObjectRecorded(mF.mF1Items[8], true);
}

void TLocationF::mF1MinigameExit()
{
    ReturnFromMinigame();
    PlaySound(kWaterSound, 0, kWaterVolume, true, FLT_MAX, false);
}

// ---------------------------------------------------------------- chest, bowl and gold

void TLocationF::SlideChestOut()
{
    // In 2 s the chest moves by -80 px and -10 px.
    if (const std::shared_ptr<ClipBase> chest = mSubGameF1.mScene->GetClip("_root.Chest1"))
        StartMove(chest->GetTransform(), -40.0f, -5.0f, 2.0f, 0.0f, true);
    FireParticles("_root.ChestPar1");
    FireParticles("_root.ChestPar2");
    SetParticlesPausedLater("_root.ChestPar1", true, 2.0f);
    SetParticlesPausedLater("_root.ChestPar2", true, 2.0f);
    AddDelayedCallWithArg("_root.Chest1", 2.0f, 0.0f, false);
    AddDelayedCallWithArg("_root.Chest2", 2.0f, 0.0f, false);
    PlaySound(Snd::SND_MF_CHEST_SLIDE, 0, 1.0, false);
    StartFader("_root.EyesGlow1", 0.0f, false);
    // The chest's object can be used after 1 s, halfway through the slide.
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationF::mF1SetProperChest, this), 0.0f, 1.0f);
    // Set at once and not when the slide ends, so another fitting pattern set meanwhile does not
    // push the chest a second time.
    mF.mChestSlidOut = true;
}

// The chest still in the wall and the stairs standing in the wall are drawn away from their objects' places
// (the wall's pictures), so the general rule for a thing drawn before its step misses them.
bool TLocationF::SayWaitingThing(float x, float y)
{
    if (TLocationBase::SayWaitingThing(x, y))
        return true;
    // With an item in hand the click belongs to the item, so nothing is described.
    if (!IsF1Current() || GetCarried())
        return false;
    // The clip drawing a thing where it waits, of the object's size.
    const auto drawnAt = [this, x, y](const char* clip, const ActiveObject& object) {
        const std::shared_ptr<ClipBase> node = mSubGameF1.mScene->GetClip(clip);
        if (!node || !node->GetTransform())
            return false;
        const MivoVector2 at = node->GetTransform()->GetTranslationAbsolute();
        // Doubling the distance compares it with the full size: for an object 100 px wide, points
        // up to 50 px to either side of the centre count, the edge included.
        return std::fabs(x - at.x) * 2.0f <= static_cast<float>(object.GetWidth()) &&
               std::fabs(y - at.y) * 2.0f <= static_cast<float>(object.GetHeight());
    };
    const auto say = [this](const std::shared_ptr<ActiveObject>& object) {
        if (!object || object->GetDescription().empty())
            return false;
        ShowMessage(object->GetDescription(), 0, kTextFade);
        return true;
    };
    const std::shared_ptr<ActiveObject>& chest = mF.mF1Chest;
    // The chest answers at its final place, and also at the place where it is drawn in the wall
    // until it has slid out.
    if (chest && !chest->IsActive() && chest->IsShown() &&
        (chest->CoversPoint(x, y) || (!mF.mChestSlidOut && drawnAt("_root.Chest1", *chest))))
        return say(chest);
    // Stairs in the wall are named by their track, whose outline is open where they stand.
    for (size_t k = 0; k < mF.mF1Stairs.size(); ++k) {
        const std::shared_ptr<ActiveObject>& stairs = mF.mF1Stairs[k];
        if (stairs && !stairs->IsActive() && !mF.mStairsOut[k] &&
            drawnAt(StrFormat("_root.Stairs%d", static_cast<int>(k) + 1).c_str(), *stairs))
            return say(Object(FRows::kF1[FRows::F1Stairs1A + static_cast<int>(k)].mName));
    }
    return false;
}

void TLocationF::mF1SetProperChest()
{
    if (mF.mF1Chest)
        mF.mF1Chest->SetEnabled(true);
}

void TLocationF::mF1ChestClick(ActiveObject& /*chest*/)
{
    // The rattle is for a chest that is out and still shut; an open one gives just the text.
    if (mF.mChestSlidOut && !mF.mChestOpen)
        PlaySound(Snd::SND_COMMON_CHEST_TRY, 0, 1.0, false);
    Say(mF.mChestOpen ? "ChestOpenHint" : "ChestCloseHint");
}

eUseResult TLocationF::mF1ChestUse(ActiveObject& chest, std::shared_ptr<Item>& item)
{
    if (item && item->GetName() == "SilverKey") {
        item.reset();
        // GoldKeyA goes straight into the inventory. Slot 6 keeps it so that mF1HOWin can take it
        // away when the search is over.
        mF.mF1Items[6] = CreateItem(kGoldKeyA);
        if (mF.mF1Items[6]) {
            const MivoVector2 at = chest.GetPosition();
            mF.mF1Items[6]->SetPosition(at.x, at.y);
            mF.mF1Items[6]->StartGlimmer();
            mF.mF1Items[6]->PlayPickSound();
            AddToInventory(mF.mF1Items[6]);
        }
        if (const std::shared_ptr<TFaderInf> closed = mSubGameF1.mScene->GetContentAs<TFaderInf>("_root.Chest2")) {
            closed->SetFadeIn(false);
            closed->Start();
        }
        StartFader("_root.Chest3", 0.0f, false);
        // The text depends on whether the bowl is already taken or still to be found.
        Say(mF.mBowlTaken ? "GoldKeyFoundA" : "GoldKeyFoundB");
        for (int i = 0; i < kGold; ++i)
            if (mF.mF1Items[i])
                mF.mF1Items[i]->SetHint(SceneText("GoldHint2"));
        // Must be set before the next call, which does nothing while the chest counts as shut.
        mF.mChestOpen = true;
        TryStartGoldSearch();
        PlaySound(Snd::SND_COMMON_CHEST_OPEN_01, 0, 1.0, false);
        return UseDone;
    }
    return WarnUse(item, {{"Machete", "MacheteChestWarning"}, {"Oil", "OilChestWarning"}, {"Bowl", "BowlChestWarning"}});
}

void TLocationF::OnItemPicked()
{
    if (!mCarried)
        return;
    // The gold list has the first say. What it accepts is counted there and needs nothing more
    // here.
    if (mF.mGoldList && mF.mGoldList->TryPickItem(mCarried))
        return;
    const std::string& name = mCarried->GetName();
    if (name == "Bowl") {
        // Slot 7 keeps the bowl for mF1HOWin, and the flag comes before TryStartGoldSearch, which
        // tests it.
        mF.mF1Items[7] = mCarried;
        mF.mBowlTaken = true;
        if (mF.mChestOpen)
            Say("BowlHint1");
        TryStartGoldSearch();
    } else if (name == "SilverKey") {
        // The key is now the player's: with the slot empty SetStairs no longer changes whether it
        // can be picked.
        mF.mF1Items[8].reset();
    } else if (mCarried->GetType() == "Gold") {
        Say(mF.mBowlTaken ? "GoldHint2" : "GoldHint1");
    }
}

void TLocationF::TryStartGoldSearch()
{
    // Called both when the bowl is picked and when the chest is opened. Whichever comes second
    // finds both flags set and starts the search, so the order is free.
    if (!mF.mBowlTaken || !mF.mChestOpen)
        return;
    // Not saved: a game continued before the search starts finds its inventory open.
    SetInventoryLockedLater(true, 0.1f);
    AddTrackedCommand(nsFunctionInfo::Bind(&TLocationF::mF1StartHo, this), 0.0f, 2.1f);
}

void TLocationF::mF1StartHo()
{
    // Taking the bowl out of the inventory again before the start schedules it twice: once is enough.
    if (mF.mGoldSearchActive || (mF.mGoldList && mF.mGoldList->IsFinished())) {
        if (mInventory)
            mInventory->SetLocked(false);
        return;
    }
    // Makes the gold bright, glinting and pickable, then empties the slots: from here on the picks
    // are counted by the list and not through these handles.
    for (int i = 0; i < kGold; ++i) {
        std::shared_ptr<Item>& gold = mF.mF1Items[i];
        if (!gold)
            continue;
        gold->SetHint("");
        gold->SetPickable(true);
        gold->SetGlimmering(true);
        gold->SetColor(Color(255, 255, 255, 255));
        gold.reset();
    }
    if (mInventory) {
        mInventory->SetLocked(false);
        // The inventory is unlocked but its items are switched off for the length of the search;
        // mF1HOWin switches them on again.
        mInventory->SetItemsEnabled(false);
    }
    if (mF.mGoldList) {
        mF.mGoldList->Refresh();
        // The list stays inactive until the menu has changed its mode and calls mSetActive with
        // true. Without a menu it is activated directly below.
        mF.mGoldList->mSetActive(false);
    }
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(kBowlCursor);
    mF.mGoldSearchActive = true;
    if (mMenu) {
        mMenu->SetMode(0);
        if (mF.mGoldList)
            mMenu->ChangeMode(1, nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mF.mGoldList, true));
        else
            mMenu->ChangeMode(1, nullptr);
    } else if (mF.mGoldList) {
        mF.mGoldList->mSetActive(true);
    }
}

// Takes the item out of the container that holds it, if there is one, and then empties the
// caller's handle. An empty handle is accepted, so a slot that was never filled does no harm.
void TLocationF::RemoveItem(std::shared_ptr<Item>& item)
{
    if (!item)
        return;
    if (const std::shared_ptr<ItemContainer> holder = item->GetContainer())
        holder->RemoveItem(item->GetIndex());
    item.reset();
}

void TLocationF::mF1HOWin()
{
    if (mInventory)
        mInventory->SetItemsEnabled(true);
    // GoldKeyA and the bowl have served their purpose. GoldKeyB, the one the gate accepts, appears
    // at the place of the list.
    RemoveItem(mF.mF1Items[6]);
    RemoveItem(mF.mF1Items[7]);
    const MivoVector2 at = mF.mGoldList ? mF.mGoldList->GetPosition() : MivoVector2(0.0f, 0.0f);
    PlaceItemByName(kGoldKeyB, static_cast<int>(at.x), static_cast<int>(at.y), true);
    // Cleared so that UpdateLocation does not bring the bowl cursor back on the next frame, and so
    // that the gate answers clicks again.
    mF.mGoldSearchActive = false;
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(0);
    ReturnToInventoryLayout(-1);
    if (mCriticalMoments)
        ShowTimedMessage(mCriticalMoments);
    // The masks may already stand in one of the gate's patterns, and ApplyMaskPattern runs only
    // when a mask is turned, so the hints are brought up to date here as well.
    UpdatePatternHints();
}

// ---------------------------------------------------------------- the gate and the way on

eUseResult TLocationF::mF1GateUse(ActiveObject& gate, std::shared_ptr<Item>& item)
{
    if (!mF.mStairsOut[1]) {
        Say("TooHighHint");
        return UseWrongItem;
    }
    if (item && item->GetName() == "GoldKeyB") {
        item.reset();
        SetVisible("_root.Gate.KeyScaler.Key", true);
        // "HAMER": the data names the sound so.
        PlaySound(Snd::SND_COMMON_HAMER_HIT, 0, 1.0, false);
        gate.SetHint("");
        // The key is only put in; turning it is left to the next click on the gate.
        mF.mKeyInserted = true;
        return UseDone;
    }
    return WarnUse(item, {{"GoldKeyA", "GateGoldKeyAWarning"}, {"SilverKey", "GateSilverKeyWarning"},
                          {"Bowl", "BowlGateWarning"}, {"Machete", "MacheteGateWarning"}});
}

// Goes one stage at a time: the first click after GoldKeyB is in turns the key and books
// mF1OpenGate for 2 s later, and a click once the gate counts as open leads to the labyrinth.
// Clicks in between do nothing.
void TLocationF::mF1GateClick(ActiveObject& /*gate*/)
{
    if (!mF.mStairsOut[1]) {
        Say("TooHighHint");
        return;
    }
    if (mF.mGoldSearchActive)
        return;
    if (!mF.mKeyInserted) {
        Say("GateHint1");
        return;
    }
    if (!mF.mKeyTurned) {
        PlaySound(Snd::SND_MF_KEY_ROTATE, 0, 1.0, false);
        if (const std::shared_ptr<ClipBase> key = mSubGameF1.mScene->GetClip("_root.Gate.KeyScaler.Key"))
            StartRotation(key->GetTransform(), 180.0f, 2.0f, 0.0f, true);
        AddTrackedCommand(nsFunctionInfo::Bind(&TLocationF::mF1OpenGate, this), 0.0f, 2.0f);
        mF.mKeyTurned = true;
        return;
    }
    if (mF.mGateOpen) {
        StopLoopedSounds(true);
        GoToLabyrinth();
    }
}

void TLocationF::mF1OpenGate()
{
    mF.mF1GatePointer = AddMinigamePointer("M1", mF.mF1Gate, true);
    if (const std::shared_ptr<ClipBase> gate = mSubGameF1.mScene->GetClip("_root.Gate")) {
        StartMove(gate->GetTransform(), 0.0f, -35.0f, 3.0f, 0.0f, true);
        PlaySound(Snd::SOUND_GATE_MOVE, 0, 1.0, true, 3.0f, false);
    }
    // Set as the 3 s slide of 105 px begins, so the player can go on before the gate has stopped.
    mF.mGateOpen = true;
}

// Leaves once: a further click while the location is already leaving is ignored. The carried item
// goes back before SaveState, so that it is not in hand in the saved state.
void TLocationF::GoToLabyrinth()
{
    if (IsLeaving())
        return;
    PutBackCarriedItem();
    if (mInventory)
        mInventory->SetLocked(true);
    SaveState();
    auto labyrinth = std::make_shared<TLabirynth>(GetLocationApp());
    // The labyrinth is kept only when the handover succeeds; otherwise the local pointer lets go
    // of it on return.
    if (HandOverThroughLabyrinth(kNextClassName, labyrinth))
        mLabyrinth = labyrinth;
}

// The TLocationF methods bound in kF1Bindings or through nsFunctionInfo::Bind are listed here. A
// handler newly bound to an object or a command needs its own line, and a renamed one must be
// renamed here too.
MIVO_REGISTER_HANDLER(TLocationF, mF1MaskClick1);
MIVO_REGISTER_HANDLER(TLocationF, mF1MaskClick2);
MIVO_REGISTER_HANDLER(TLocationF, mF1MaskClick3);
MIVO_REGISTER_HANDLER(TLocationF, mF1MaskUse1);
MIVO_REGISTER_HANDLER(TLocationF, mF1MaskUse2);
MIVO_REGISTER_HANDLER(TLocationF, mF1MaskUse3);
MIVO_REGISTER_HANDLER(TLocationF, mF1WebUse);
MIVO_REGISTER_HANDLER(TLocationF, mF1StatueUse);
MIVO_REGISTER_HANDLER(TLocationF, mF1StairsUse);
MIVO_REGISTER_HANDLER(TLocationF, mF1SetMaskRotating);
MIVO_REGISTER_HANDLER(TLocationF, mF1Locker1Click);
MIVO_REGISTER_HANDLER(TLocationF, mF1Locker2Click);
MIVO_REGISTER_HANDLER(TLocationF, mF1LaunchMatching);
MIVO_REGISTER_HANDLER(TLocationF, mF1MatchingWin);
MIVO_REGISTER_HANDLER(TLocationF, mF1MatchingWinFin);
MIVO_REGISTER_HANDLER(TLocationF, mF1MinigameExit);
MIVO_REGISTER_HANDLER(TLocationF, mF1ChestClick);
MIVO_REGISTER_HANDLER(TLocationF, mF1ChestUse);
MIVO_REGISTER_HANDLER(TLocationF, mF1SetProperChest);
MIVO_REGISTER_HANDLER(TLocationF, mF1StartHo);
MIVO_REGISTER_HANDLER(TLocationF, mF1HOWin);
MIVO_REGISTER_HANDLER(TLocationF, mF1GateClick);
MIVO_REGISTER_HANDLER(TLocationF, mF1GateUse);
MIVO_REGISTER_HANDLER(TLocationF, mF1OpenGate);
MIVO_REGISTER_HANDLER(TLocationF, mF1FlashAnim);
MIVO_REGISTER_HANDLER(TLocationF, mF1FishAnim);
MIVO_REGISTER_HANDLER(TLocationF, FigureClick);

namespace {
// Constructed at program start, before any location is asked for, so that the class can be created
// by its name without other code mentioning TLocationF.
const LocationRegistrar kLocationFRow(TLocationF::kClassName,
                                      [](MivoAppBase* app) { return std::make_shared<TLocationF>(app); });
}

} // namespace Mivo

// Fields is a template defined in this source file alone, so the code that uses it for the
// archives has to be generated here, after its definition. The macros stand outside the namespace
// and take the full class name.
MIVO_LOCATION_IMPLEMENT(Mivo::TLocationF, "TLocationF")
MIVO_LOCATION_FIELDS_IMPLEMENT(Mivo::TLocationF)
