// TLocationD's scene build: the button list, the objects of D1, D2 and D3 with their handlers, the rubies, the
// pointers and arrows, the glow-worm's path, the ambient loops and the hint chain.
#include "game/locations/LocationD.h"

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

namespace Mivo {

namespace {

using Fields = TLocationD::sSavedFields;
using Row = TLocationBase::sObjectRow<TLocationD>;
using D = TLocationD;

// The objects of each room, in the build's order.
const Row kD1Objects[] = {
    {"_root", "Exit", "ExitDef", nullptr, nullptr, &Fields::mExitObject},
    {"_root", "D1GotoD2", "D1GotoD2Def", &D::mGotoD2},
    {"_root", "D1GotoD3", "D1GotoD3Def", &D::mGotoD3},
    {"_root", "Table", "TableDef", &D::mD1TableClick, nullptr, &Fields::mTableObject},
    {"_root", "Fire1", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire2", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire3", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire4", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire5", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire6", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire7", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Fire8", "FireSlotDef", nullptr, &D::mD1FireUse, nullptr, &Fields::mFireSlots},
    {"_root", "Circle", "CircleDef", nullptr, &D::mD1CircleUse},
    {"_root", "Circle2", "CircleDef", nullptr, &D::mD1CircleUse, nullptr, &Fields::mFrontCircles},
    {"_root", "Circle3", "FrontCircleDef", nullptr, &D::mD1CircleUse, nullptr, &Fields::mFrontCircles},
    {"_root", "Circle4", "FrontCircleDef", nullptr, &D::mD1CircleUse, nullptr, &Fields::mFrontCircles},
    {"_root", "CentralCircle", "CentralCircleDef", &D::mD1CentralCircleClick, &D::mD1CentralCircleUse,
     &Fields::mCentralCircle},
    {"_root", "Scratch", "ScratchDef", &D::mD1ScratchClick, &D::mD1ScratchUse},
    {"_root", "Axis1", "SmallAxisDef", &D::mD1AxisClick, &D::mD1AxisUse},
    {"_root", "Axis2", "AxisDef", &D::mD1AxisClick, &D::mD1AxisUse},
    {"_root", "Axis3", "AxisDef", &D::mD1AxisClick, &D::mD1AxisUse},
    {"_root", "Axis4", "AxisDef", &D::mD1AxisClick, &D::mD1AxisUse},
};

const Row kD2Objects[] = {
    {"_root", "D2GotoD1", "D2GotoD1Def", &D::mGotoD1, nullptr, &Fields::mD2BackArrowObject},
    {"_root", "Skeleton", "SkeletonDef", &D::mD2SkeletonClick, &D::mD2SkeletonUse, &Fields::mSkeleton},
    {"_root", "Reliefs", "ReliefsDef", &D::mD2ReliefsClick, &D::mD2ReliefsUse},
    {"_root", "StonyPlate1", "StonyPlateDef", &D::mD2ReliefsClick, &D::mD2StonyPlateUse, &Fields::mStonyPlate1},
    {"_root", "StonyPlate2", "StonyPlateDef", &D::mD2ReliefsClick, &D::mD2StonyPlateUse, &Fields::mStonyPlate2},
    {"_root", "Face1", "FaceNormalDef"},
    {"_root", "Face3", "FaceNormalDef"},
    {"_root", "Face5", "FaceNormalDef"},
    {"_root", "Face2", "Face2Def", &D::mD2Face2Click, &D::mD2Face2Use},
    {"_root", "Face4", "Face1Def", &D::mD2Face1Click, &D::mD1Face2Use},
    // "Cuby": the scene file names the cubbies so.
    {"_root", "Cuby1", "CubyDef", &D::mD2Cubby1Click, nullptr, &Fields::mCubby1},
    {"_root", "Cuby2", "CubyDef", &D::mD2Cubby2Click, nullptr, &Fields::mCubby2},
};

const Row kD3Objects[] = {
    {"_root", "D3GotoD1", "D3GotoD1Def", &D::mGotoD1},
    {"_root", "Paintings1", "PaintingsDef", nullptr, &D::mD3PaintingsUse, nullptr, &Fields::mPaintings},
    {"_root", "Paintings2", "PaintingsDef", nullptr, &D::mD3PaintingsUse, nullptr, &Fields::mPaintings},
    {"_root", "Paintings3", "PaintingsDef", nullptr, &D::mD3PaintingsUse, nullptr, &Fields::mPaintings},
    {"_root", "Paintings4", "PaintingsDef", nullptr, &D::mD3PaintingsUse, nullptr, &Fields::mPaintings},
};
const Row kD3Cubby = {"_root", "Cubby", "CubbyDef", &D::mD3CubbyClick, &D::mD3CubbyUse};

const MivoVector2 kGlowWormPath[20] = {
    {1030, 440}, {984, 440}, {960, 430}, {880, 450}, {880, 501}, {880, 580}, {880, 610},
    {870, 650},  {850, 705}, {820, 750}, {820, 760}, {241, 765}, {193, 694}, {148, 607},
    {155, 515},  {180, 480}, {151, 452}, {104, 457}, {51, 457},  {-10, 457}};

} // namespace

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
        mF.mButtonList->mSetActive(false);
        d3.mScene->ReplaceWithContent("_root.List", mF.mButtonList, "List", false);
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

    mF.mPuzzleFlags[d1NotEntered] = true;
    mF.mPuzzleFlags[d2NotEntered] = true;
    mF.mPuzzleFlags[d3NotEntered] = true;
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
    mF.mFireSlots.clear();
    mF.mFrontCircles.clear();
    BuildObjects(this, mF, kD1Objects);
    for (const std::shared_ptr<ActiveObject>& circle : mF.mFrontCircles)
        if (circle)
            circle->mSetActive(false);

    mF.mExitArrow = AddChangeLocationPtr("MacroE", "ArrowL", "SND_COMMON_MACRO_PTR", mF.mExitObject, false);
    mF.mArrowD1toD2 = AddChangeLocationPtr("ArrowD2", "Arrow", "", Object("D1GotoD2"), true);
    mF.mArrowD1toD3 = AddChangeLocationPtr("ArrowD3", "Arrow", "", Object("D1GotoD3"), true);
    mF.mWheelsPointer = AddMinigamePointer("M1", mF.mCentralCircle, false);

    for (int i = 0; i < 3; ++i) {
        const std::string clip = StrFormat("_root.Ruby%d", i + 1);
        const std::shared_ptr<Item> ruby = CreateItemFromDef(kRubies[i], clip.c_str());
        if (ruby)
            PlaceObject(ruby, 0.0f, 0.0f, true);
    }
}

void TLocationD::BuildD2()
{
    BuildObjects(this, mF, kD2Objects);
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
    BuildObjects(this, mF, kD3Objects);
    const std::shared_ptr<ActiveObject> cubby = BuildObject(this, mF, kD3Cubby);
    if (cubby && cubby->GetButton())
        cubby->GetButton()->SetOverCursor(13);
    mF.mArrowD3toD1 = AddChangeLocationPtr("ArrowD1", "Arrow", "", Object("D3GotoD1"), true);
}

void TLocationD::AddHints()
{
    const auto need = [](int step) { return RequiredHint::Create(step); };
    AddPickHint(10, &d1, "Ruby", 3);
    for (int fire : {2, 3, 6, 1, 4, 5, 7, 8})
        AddUseHint(20 + fire, &d1, "Ruby", StrFormat("Fire%d", fire), 1, need(10));
    for (int fire = 1; fire <= 8; ++fire)
        AddUseHint(30 + fire, &d1, "Machete", StrFormat("Fire%d", fire), 1, need(20 + fire));
    AddUseHint(40, &d2, "BlackRuby", "Face4", 1);
    AddUseHint(50, &d2, "BlackRuby", "Face2", 2);
    mF.mCubby1Hint = AddClickHint(60, &d2, "Cuby1", 99, And::Make(need(40), 50));
    mF.mCubby2Hint = AddClickHint(70, &d2, "Cuby2", 99, And::Make(need(40), 50));
    AddUseHint(90, &d1, "Wheel", "Axis2", 1);
    AddUseHint(100, &d1, "Wheel", "Axis3", 1);
    AddUseHint(110, &d1, "Wheel", "Axis4", 1);
    AddClickHint(120, &d3, "Cubby", 1);
    for (int k = 1; k <= 10; ++k)
        AddClickHint(120 + 10 * k, &d3, StrFormat("Button%d", k), 1, need(120));
    TakeUseGamesBase::SharedCnd allButtons = need(130);
    for (int step = 140; step <= 220; step += 10)
        allButtons = And::Make(allButtons, step);
    AddPickHint(230, &d3, "Wheel", 1, allButtons);
    const TakeUseGamesBase::SharedCnd board = And::Make(And::Make(need(90), 100), 110);
    mF.mWheelsPointerHint = AddClickHint(
        240, &d1, "M1", 99, And::Make(And::Make(board, HintNeg::Make(need(250))), HintNeg::Make(need(260))));
    AddClickHint(250, &d1, "Table", 99,
                 And::Make(And::Make(board, HintNeg::Make(need(240))), HintNeg::Make(need(260))));
    AddClickHint(260, &d1, "CentralCircle", 99,
                 And::Make(And::Make(board, HintNeg::Make(need(240))), HintNeg::Make(need(250))));
    AddClickHint(270, &d1, "Exit", 1, Or::Make(Or::Make(need(240), 250), 260));
    AddLocationHint(&d1, "D1GotoD2", &d2);
    AddLocationHint(&d1, "D1GotoD3", &d3);
    AddLocationHint(&d2, "D2GotoD1", nullptr);
    AddLocationHint(&d3, "D3GotoD1", nullptr);
}

void TLocationD::StartStory()
{
    mF.mSceneReady = true;
}

} // namespace Mivo
