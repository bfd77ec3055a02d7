// TLocationD's scene build: the button list, the objects of D1, D2 and D3 with their handlers, the rubies, the
// pointers and arrows, the glow-worm's path, the ambient loops and the hint chain.
#include "game/locations/LocationD.h"
#include "game/locations/LocationDRows.h"

#include "app/MivoAppBase.h"
#include "base/Color.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/profile/NotebookData.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "game/core/SoundIds.h"

namespace Mivo {

namespace {

using Fields = TLocationD::sSavedFields;
using Binding = TLocationBase::sRowBinding<TLocationD>;
using Handlers = TLocationBase::sRowHandlers<TLocationD>;
using D = TLocationD;

// In each entry the handler set gives the click handler, the use handler, the field that keeps the
// object, and the list that collects it. The exit has no click handler here, so a click on it
// leads nowhere until OpenGate binds mD1ExitClick.
constexpr Binding kD1Bindings[] = {
    {DRows::Exit, {nullptr, nullptr, &Fields::mExitObject}},
    {DRows::D1GotoD2, {&D::mGotoD2}},
    {DRows::D1GotoD3, {&D::mGotoD3}},
    {DRows::Table, {&D::mD1TableClick, nullptr, &Fields::mTableObject}},
};
static_assert(TLocationBase::BindsRowsOnce(kD1Bindings, DRows::kD1Count), "D1's bindings");
// The fires are a numbered family with one use handler between them; mD1FireUse tells them apart
// by the slot's name. They are collected in mFireSlots so that mD1ChangeFireHint can change all
// their descriptions together.
const Handlers kFireHandlers = {nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots};
// Circle2, Circle3 and Circle4 are collected in mFrontCircles, where mD1AxisUse looks up the
// circle of axis n at index n - 2. Circle2 therefore has to be the first of the list; changing the
// order would switch on the wrong circle.
constexpr Binding kBoardBindings[] = {
    {DRows::Circle, {nullptr, &D::mD1CircleUse}},
    {DRows::Circle2, {nullptr, &D::mD1CircleUse, nullptr, &Fields::mFrontCircles}},
    {DRows::Circle3, {nullptr, &D::mD1CircleUse, nullptr, &Fields::mFrontCircles}},
    {DRows::Circle4, {nullptr, &D::mD1CircleUse, nullptr, &Fields::mFrontCircles}},
    {DRows::CentralCircle, {&D::mD1CentralCircleClick, &D::mD1CentralCircleUse, &Fields::mCentralCircle}},
    {DRows::Scratch, {&D::mD1ScratchClick, &D::mD1ScratchUse}},
    {DRows::Axis1, {&D::mD1AxisClick, &D::mD1AxisUse}},
    {DRows::Axis2, {&D::mD1AxisClick, &D::mD1AxisUse}},
    {DRows::Axis3, {&D::mD1AxisClick, &D::mD1AxisUse}},
    {DRows::Axis4, {&D::mD1AxisClick, &D::mD1AxisUse}},
};
static_assert(TLocationBase::BindsRowsOnce(kBoardBindings, DRows::kBoardCount), "the board's bindings");

// The reliefs and both stony plates share mD2ReliefsClick, so whichever is clicked first records
// the one observation. Face4 is the face with a single eye, and its use handler is mD1Face2Use in
// spite of that name.
constexpr Binding kD2Bindings[] = {
    {DRows::D2GotoD1, {&D::mGotoD1, nullptr, &Fields::mD2BackArrowObject}},
    {DRows::Skeleton, {&D::mD2SkeletonClick, &D::mD2SkeletonUse, &Fields::mSkeleton}},
    {DRows::Reliefs, {&D::mD2ReliefsClick, &D::mD2ReliefsUse}},
    {DRows::StonyPlate1, {&D::mD2ReliefsClick, &D::mD2StonyPlateUse, &Fields::mStonyPlate1}},
    {DRows::StonyPlate2, {&D::mD2ReliefsClick, &D::mD2StonyPlateUse, &Fields::mStonyPlate2}},
    {DRows::Face2, {&D::mD2Face2Click, &D::mD2Face2Use}},
    {DRows::Face4, {&D::mD2Face1Click, &D::mD1Face2Use}},
    {DRows::Cuby1, {&D::mD2Cubby1Click, nullptr, &Fields::mCubby1}},
    {DRows::Cuby2, {&D::mD2Cubby2Click, nullptr, &Fields::mCubby2}},
};
static_assert(TLocationBase::BindsRowsOnce(kD2Bindings, DRows::kD2Count), "D2's bindings");

// The paintings are missing here because they are built as a family, between these two rows.
constexpr Binding kD3Bindings[] = {
    {DRows::D3GotoD1, {&D::mGotoD1}},
    {DRows::Cubby, {&D::mD3CubbyClick, &D::mD3CubbyUse}},
};
static_assert(TLocationBase::BindsRowsOnce(kD3Bindings, DRows::kD3Count), "D3's bindings");
const Handlers kPaintingHandlers = {nullptr, &D::mD3PaintingsUse, nullptr, &Fields::mPaintings};

// The handlers bound to a row of D3.
const Handlers& D3Handlers(DRows::eD3 row)
{
    for (const Binding& binding : kD3Bindings)
        if (binding.mRow == row)
            return binding.mHandlers;
    // A row without a binding gets an empty handler set. It is static because the function returns
    // a reference, which must outlive the call.
    static const Handlers kNone;
    return kNone;
}

const char* BoardName(DRows::eBoard row)
{
    return DRows::kBoard[row].mName;
}

std::string FireName(int number)
{
    return StrFormat(DRows::kFires.mName, number);
}

// The glow-worm's stops in order, starting at the right and ending at x -10, just past the left
// edge. mMakeGlowWorm turns each pair of neighbours into one arc, so 20 points give 19 arcs.
const MivoVector2 kGlowWormPath[20] = {
    {1030, 440}, {984, 440}, {960, 430}, {880, 450}, {880, 501}, {880, 580}, {880, 610},
    {870, 650},  {850, 705}, {820, 750}, {820, 760}, {241, 765}, {193, 694}, {148, 607},
    {155, 515},  {180, 480}, {151, 452}, {104, 457}, {51, 457},  {-10, 457}};

} // namespace

// Makes the button list first, then switches to each room before building it, and at the end
// starts the ambient loops and returns to D1. The puzzle state is reset before the rooms are
// built, so nothing set by the builds is lost to the reset.
void TLocationD::BuildScene()
{
    // The button list, bound into D3's scene in place of "_root.List".
    mF.mButtonList = HiddenObjectsList::Create(GetSelfPtr(), "D3_HO");
    if (mF.mButtonList) {
        mF.mButtonList->SetDrawBackground(false);
        mF.mButtonList->SetRowsPerColumn(2);
        HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
        mF.mButtonList->SetTextColor(Color(0, 0, 0, 255));
        mF.mButtonList->SetStrikeOut(true);
        // The list stays hidden and empty until the cubby in D3 is clicked; StartButtonSearch
        // fills it and has it shown.
        mF.mButtonList->mSetActive(false);
        d3.mScene->ReplaceWithContent("_root.List", mF.mButtonList, "List", true);
    }
    mListContent = mF.mButtonList;

    ResetPuzzleState();
    SetCurrentSubGame(&d1);
    SwitchToSubScene(&d1);
    BuildD1();
    SwitchToSubScene(&d2);
    BuildD2();
    SwitchToSubScene(&d3);
    BuildD3();

    // Set after the three builds, because each SwitchToSubScene on the way clears arrival flags.
    // Set any earlier, the rooms would already count as entered.
    mF.mPuzzleFlags[d1NotEntered] = true;
    mF.mPuzzleFlags[d2NotEntered] = true;
    mF.mPuzzleFlags[d3NotEntered] = true;
    // The worm walks this saved copy and not the table. It must be filled before mMakeGlowWorm
    // below, which skips the walk when there are fewer than two points.
    mF.mGlowWormPath.assign(std::begin(kGlowWormPath), std::end(kGlowWormPath));

    mD2PlaySpider();
    mMakeBat();
    mMakeGlowWorm();
    mMakeMovingShadow();
    mMakeEyes();
    // The player starts in D1: its fire crackles, its shadow loop starts.
    SwitchToSubScene(&d1);
}

void TLocationD::BuildD1()
{
    // Both lists are filled by appending. Without the clearing, a second build would leave the old
    // objects in front and shift the indexes that mD1AxisUse counts on.
    mF.mFireSlots.clear();
    mF.mFrontCircles.clear();
    const auto exits = BuildObjects(this, mF, DRows::kD1, kD1Bindings);
    BuildFamily(this, mF, DRows::kFires, kFireHandlers);
    BuildObjects(this, mF, DRows::kBoard, kBoardBindings);
    // The front circles stay off until a wheel sits on their axis; mD1AxisUse switches them on one
    // at a time.
    for (const std::shared_ptr<ActiveObject>& circle : mF.mFrontCircles)
        if (circle)
            circle->mSetActive(false);

    // The exit arrow and the wheels' pointer start off, unlike the arrows to D2 and D3: OpenGate
    // shows the first, and UpdateWheelBoard enables the second once the third wheel is mounted.
    mF.mExitArrow = AddChangeLocationPtr("MacroE", "ArrowL", Snd::SND_COMMON_MACRO_PTR, mF.mExitObject, false);
    mF.mArrowD1toD2 = AddChangeLocationPtr("ArrowD2", "Arrow", "", exits[DRows::D1GotoD2], true);
    mF.mArrowD1toD3 = AddChangeLocationPtr("ArrowD3", "Arrow", "", exits[DRows::D1GotoD3], true);
    mF.mWheelsPointer = AddMinigamePointer("M1", mF.mCentralCircle, false);

    // Record i goes with clip i + 1, so kRubies[0] is placed by "_root.Ruby1". A ruby that can't
    // be created is left out and the others still come.
    for (int i = 0; i < 3; ++i) {
        const std::string clip = StrFormat("_root.Ruby%d", i + 1);
        const std::shared_ptr<Item> ruby = CreateItemFromDef(kRubies[i], clip.c_str());
        if (ruby)
            PlaceObject(ruby, 0.0f, 0.0f, true);
    }
}

void TLocationD::BuildD2()
{
    BuildObjects(this, mF, DRows::kD2, kD2Bindings);
    // The cubbies and their pointers below stay off behind the closed doors; mD2EnableCubbys turns
    // all four on when the doors have moved away.
    for (const std::shared_ptr<ActiveObject>& cubby : {mF.mCubby1, mF.mCubby2})
        if (cubby)
            cubby->mSetActive(false);
    mF.mArrowD2toD1 = AddChangeLocationPtr("ArrowD1", "Arrow", "", mF.mD2BackArrowObject, true);
    mF.mRiddlePointer = AddMinigamePointer("M1", mF.mCubby1, false);
    mF.mMatchingPointer = AddMinigamePointer("M2", mF.mCubby2, false);
}

void TLocationD::BuildD3()
{
    // A build over an earlier one lets the old paintings' clips go first.
    for (const std::shared_ptr<ActiveObject>& painting : mF.mPaintings)
        if (painting)
            painting->DetachFromClip();
    mF.mPaintings.clear();
    // The cubby after the paintings: the rows of D3 one by one around them.
    const auto build = [this](DRows::eD3 row) {
        // The names come from the row and the handlers from the binding table, so a row can be
        // built singly without repeating either.
        const sSceneRow& names = DRows::kD3[row];
        return BuildObject(this, mF, Bound(names.mParent, names.mName, names.mDef, D3Handlers(row)));
    };
    const std::shared_ptr<ActiveObject> way = build(DRows::D3GotoD1);
    BuildFamily(this, mF, DRows::kPaintings, kPaintingHandlers);
    const std::shared_ptr<ActiveObject> cubby = build(DRows::Cubby);
    if (cubby && cubby->GetButton())
        cubby->GetButton()->SetOverCursor(13);
    mF.mArrowD3toD1 = AddChangeLocationPtr("ArrowD1", "Arrow", "", way, true);
}

// Describes the location's solution as numbered steps, each with the steps that must come before
// it. Steps with a count of 99 aren't finished by counting: the handlers end those that have a
// kept hint by setting its count to 0.
void TLocationD::AddHints()
{
    using K = eHintKind;
    // The object names are read from the rows the rooms are built from, so a renamed row can't
    // leave a hint pointing at the old name.
    const auto d1Name = [](DRows::eD1 row) { return DRows::kD1[row].mName; };
    const auto d2Name = [](DRows::eD2 row) { return DRows::kD2[row].mName; };
    std::vector<sHintStep> steps = {{10, K::Pick, &d1, "Ruby", "", 3, {}}};
    // The rubies into the fires (21 to 28) in the order a player is sent to them, then each fire cut (31 to 38).
    for (int fire : {2, 3, 6, 1, 4, 5, 7, 8})
        steps.push_back({20 + fire, K::Use, &d1, "Ruby", FireName(fire), 1, {10}});
    // Cutting fire n waits for the ruby put into the same fire: step 32 for fire 2 follows step
    // 22.
    for (int fire = 1; fire <= 8; ++fire)
        steps.push_back({30 + fire, K::Use, &d1, "Machete", FireName(fire), 1, {20 + fire}});
    const std::vector<sHintStep> cubbies = {
        // step kind      where item         object                           count  after
        {40,  K::Use,   &d2, "BlackRuby", d2Name(DRows::Face4),            1,     {}},
        {50,  K::Use,   &d2, "BlackRuby", d2Name(DRows::Face2),            2,     {}},
        {60,  K::Click, &d2, "",          d2Name(DRows::Cuby1),            99,    {40, 50}, {}, &mF.mCubby1Hint},
        {70,  K::Click, &d2, "",          d2Name(DRows::Cuby2),            99,    {40, 50}, {}, &mF.mCubby2Hint},
        {90,  K::Use,   &d1, "Wheel",     BoardName(DRows::Axis2),         1,     {}},
        {100, K::Use,   &d1, "Wheel",     BoardName(DRows::Axis3),         1,     {}},
        {110, K::Use,   &d1, "Wheel",     BoardName(DRows::Axis4),         1,     {}},
        {120, K::Click, &d3, "",          DRows::kD3[DRows::Cubby].mName,  1,     {}},
    };
    steps.insert(steps.end(), cubbies.begin(), cubbies.end());
    // Button k becomes step 120 + 10 * k, so the ten buttons take 130 to 220. Step 230, the wheel
    // behind them, lists exactly these numbers and has to change with them.
    for (int k = 1; k <= 10; ++k)
        steps.push_back({120 + 10 * k, K::Click, &d3, "", StrFormat(DRows::kButtons.mName, k), 1, {120}});
    // The three wheels' board is one condition object under all three ways of starting it: saved once.
    const SharedCnd board = AllOf({90, 100, 110});
    // Holds while the board is finished and neither of the two other steps is done. For step 240
    // these are 250 and 260, so once the game has been started one way the other two ways are no
    // longer hinted.
    const auto boardAndNeither = [&board](int a, int b) {
        return And::Make(And::Make(board, HintNeg::Make(AllOf({a}))), HintNeg::Make(AllOf({b})));
    };
    const std::vector<sHintStep> wheels = {
        {230, K::Pick,  &d3, "Wheel", "",                                  1,     {130, 140, 150, 160, 170, 180, 190,
                                                                                  200, 210, 220}},
        {240, K::Click, &d1, "",      "M1",                                99,    {}, boardAndNeither(250, 260),
         &mF.mWheelsPointerHint},
        {250, K::Click, &d1, "",      d1Name(DRows::Table),                99,    {}, boardAndNeither(240, 260)},
        {260, K::Click, &d1, "",      BoardName(DRows::CentralCircle),     99,    {}, boardAndNeither(240, 250)},
        {270, K::Click, &d1, "",      d1Name(DRows::Exit),                 1,     {}, AnyOf({240, 250, 260})},
    };
    steps.insert(steps.end(), wheels.begin(), wheels.end());
    AddHintSteps(steps);
    AddLocationHint(&d1, d1Name(DRows::D1GotoD2), &d2);
    AddLocationHint(&d1, d1Name(DRows::D1GotoD3), &d3);
    AddLocationHint(&d2, d2Name(DRows::D2GotoD1), nullptr);
    AddLocationHint(&d3, DRows::kD3[DRows::D3GotoD1].mName, nullptr);
}

// Only marks the scene as ready; the ambient loops are started by BuildScene.
void TLocationD::StartStory()
{
    mF.mSceneReady = true;
}

} // namespace Mivo
