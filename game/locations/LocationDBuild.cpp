// TLocationD's scene build: the button list, the objects of D1, D2 and D3 with their handlers, the rubies, the
// pointers and arrows, the glow-worm's path, the ambient loops and the hint chain.
#include "game/locations/LocationD.h"

#include "app/MivoAppBase.h"
#include "bindings/BoundCall.h"
#include "game/core/ActiveObject.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/NotebookData.h"
#include "graphics/Color.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <cstdio>

namespace Mivo {

namespace {

std::string Numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

const MivoVector2 kGlowWormPath[20] = {
    {1030, 440}, {984, 440}, {960, 430}, {880, 450}, {880, 501}, {880, 580}, {880, 610},
    {870, 650},  {850, 705}, {820, 750}, {820, 760}, {241, 765}, {193, 694}, {148, 607},
    {155, 515},  {180, 480}, {151, 452}, {104, 457}, {51, 457},  {-10, 457}};

} // namespace

std::shared_ptr<ActiveObject> TLocationD::MakeObject(const char* name, const char* def,
                                                     void (TLocationD::*click)(ActiveObject&),
                                                     eUseResult (TLocationD::*use)(ActiveObject&,
                                                                                   std::shared_ptr<Item>&))
{
    using std::placeholders::_1;
    using std::placeholders::_2;
    std::shared_ptr<ActiveObject> object = CreateActiveObject("_root", name, def);
    if (!object)
        return nullptr;
    if (click != nullptr)
        object->SetClickHandler(nsFunctionInfo::Bind(click, this, _1));
    if (use != nullptr)
        object->SetUseHandler(nsFunctionInfo::Bind(use, this, _1, _2));
    return object;
}

void TLocationD::BuildScene()
{
    // The button list, bound into D3's scene in place of "_root.List".
    mButtonList = HiddenObjectsList::Create(GetSelfPtr(), "D3_HO");
    if (mButtonList) {
        mButtonList->SetDrawBackground(false);
        mButtonList->SetRowsPerColumn(2);
        HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
        mButtonList->SetTextColor(Color(0, 0, 0, 255));
        mButtonList->SetStrikeOut(true);
        mButtonList->mSetActive(false);
        d3.mScene->ReplaceWithContent("_root.List", mButtonList, "List", false);
    }
    mListContent = mButtonList;

    ResetPuzzleState();
    SetCurrentSubGame(&d1);
    SwitchToSubScene(&d1);
    BuildD1();
    SwitchToSubScene(&d2);
    BuildD2();
    SwitchToSubScene(&d3);
    BuildD3();

    mPuzzleFlags[d1NotEntered] = true;
    mPuzzleFlags[d2NotEntered] = true;
    mPuzzleFlags[d3NotEntered] = true;
    mGlowWormPath.assign(std::begin(kGlowWormPath), std::end(kGlowWormPath));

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
    mExitObject = MakeObject("Exit", "ExitDef", nullptr, nullptr);
    MakeObject("D1GotoD2", "D1GotoD2Def", &TLocationD::mGotoD2, nullptr);
    MakeObject("D1GotoD3", "D1GotoD3Def", &TLocationD::mGotoD3, nullptr);
    mTableObject = MakeObject("Table", "TableDef", &TLocationD::mD1TableClick, nullptr);
    mFireSlots.clear();
    for (int i = 1; i <= 8; ++i)
        mFireSlots.push_back(
            MakeObject(Numbered("Fire%d", i).c_str(), "FireSlotDef", nullptr, &TLocationD::mD1FireUse));
    MakeObject("Circle", "CircleDef", nullptr, &TLocationD::mD1CircleUse);
    mFrontCircles.clear();
    mFrontCircles.push_back(MakeObject("Circle2", "CircleDef", nullptr, &TLocationD::mD1CircleUse));
    mFrontCircles.push_back(MakeObject("Circle3", "FrontCircleDef", nullptr, &TLocationD::mD1CircleUse));
    mFrontCircles.push_back(MakeObject("Circle4", "FrontCircleDef", nullptr, &TLocationD::mD1CircleUse));
    for (const std::shared_ptr<ActiveObject>& circle : mFrontCircles)
        if (circle)
            circle->mSetActive(false);
    mCentralCircle = MakeObject("CentralCircle", "CentralCircleDef", &TLocationD::mD1CentralCircleClick,
                                &TLocationD::mD1CentralCircleUse);
    MakeObject("Scratch", "ScratchDef", &TLocationD::mD1ScratchClick, &TLocationD::mD1ScratchUse);
    MakeObject("Axis1", "SmallAxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse);
    for (int i = 2; i <= 4; ++i)
        MakeObject(Numbered("Axis%d", i).c_str(), "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse);

    mExitArrow = AddChangeLocationPtr("MacroE", "ArrowL", "SND_COMMON_MACRO_PTR", mExitObject, false);
    mArrowD1toD2 = AddChangeLocationPtr("ArrowD2", "Arrow", "", Object("D1GotoD2"), true);
    mArrowD1toD3 = AddChangeLocationPtr("ArrowD3", "Arrow", "", Object("D1GotoD3"), true);
    mWheelsPointer = AddMinigamePointer("M1", mCentralCircle, false);

    for (int i = 0; i < 3; ++i) {
        const std::string clip = Numbered("_root.Ruby%d", i + 1);
        const std::shared_ptr<Item> ruby = CreateItemFromDef(kRubies[i], clip.c_str());
        if (ruby)
            PlaceObject(ruby, 0.0f, 0.0f, true);
    }
}

void TLocationD::BuildD2()
{
    mD2BackArrowObject = MakeObject("D2GotoD1", "D2GotoD1Def", &TLocationD::mGotoD1, nullptr);
    mSkeleton = MakeObject("Skeleton", "SkeletonDef", &TLocationD::mD2SkeletonClick, &TLocationD::mD2SkeletonUse);
    MakeObject("Reliefs", "ReliefsDef", &TLocationD::mD2ReliefsClick, &TLocationD::mD2ReliefsUse);
    mStonyPlate1 =
        MakeObject("StonyPlate1", "StonyPlateDef", &TLocationD::mD2ReliefsClick, &TLocationD::mD2StonyPlateUse);
    mStonyPlate2 =
        MakeObject("StonyPlate2", "StonyPlateDef", &TLocationD::mD2ReliefsClick, &TLocationD::mD2StonyPlateUse);
    for (const char* face : {"Face1", "Face3", "Face5"})
        MakeObject(face, "FaceNormalDef", nullptr, nullptr);
    MakeObject("Face2", "Face2Def", &TLocationD::mD2Face2Click, &TLocationD::mD2Face2Use);
    MakeObject("Face4", "Face1Def", &TLocationD::mD2Face1Click, &TLocationD::mD1Face2Use);
    mCubby1 = MakeObject("Cuby1", "CubyDef", &TLocationD::mD2Cubby1Click, nullptr);
    mCubby2 = MakeObject("Cuby2", "CubyDef", &TLocationD::mD2Cubby2Click, nullptr);
    for (const std::shared_ptr<ActiveObject>& cubby : {mCubby1, mCubby2})
        if (cubby)
            cubby->mSetActive(false);
    mArrowD2toD1 = AddChangeLocationPtr("ArrowD1", "Arrow", "", mD2BackArrowObject, true);
    mRiddlePointer = AddMinigamePointer("M1", mCubby1, false);
    mMatchingPointer = AddMinigamePointer("M2", mCubby2, false);
}

void TLocationD::BuildD3()
{
    const std::shared_ptr<ActiveObject> back = MakeObject("D3GotoD1", "D3GotoD1Def", &TLocationD::mGotoD1, nullptr);
    // A build over an earlier one lets the old paintings' clips go first.
    for (const std::shared_ptr<ActiveObject>& painting : mPaintings)
        if (painting)
            painting->DetachFromClip();
    mPaintings.clear();
    for (int i = 1; i <= 4; ++i)
        mPaintings.push_back(
            MakeObject(Numbered("Paintings%d", i).c_str(), "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse));
    const std::shared_ptr<ActiveObject> cubby =
        MakeObject("Cubby", "CubbyDef", &TLocationD::mD3CubbyClick, &TLocationD::mD3CubbyUse);
    if (cubby && cubby->GetButton())
        cubby->GetButton()->SetOverCursor(13);
    mArrowD3toD1 = AddChangeLocationPtr("ArrowD1", "Arrow", "", back, true);
}

std::shared_ptr<ActiveObject> TLocationD::Object(const char* name) const
{
    if (mCurrentSubGame == nullptr)
        return nullptr;
    for (const std::shared_ptr<BaseObject>& object : mCurrentSubGame->mObjects)
        if (object && object->GetName() == name)
            return std::dynamic_pointer_cast<ActiveObject>(object);
    return nullptr;
}

void TLocationD::AddHints()
{
    const auto need = [](int step) { return RequiredHint::Create(step); };
    AddPickHint(10, &d1, "Ruby", 3);
    for (int fire : {2, 3, 6, 1, 4, 5, 7, 8})
        AddUseHint(20 + fire, &d1, "Ruby", Numbered("Fire%d", fire), 1, need(10));
    for (int fire = 1; fire <= 8; ++fire)
        AddUseHint(30 + fire, &d1, "Machete", Numbered("Fire%d", fire), 1, need(20 + fire));
    AddUseHint(40, &d2, "BlackRuby", "Face4", 1);
    AddUseHint(50, &d2, "BlackRuby", "Face2", 2);
    mCubby1Hint = AddClickHint(60, &d2, "Cuby1", 99, And::Make(need(40), 50));
    mCubby2Hint = AddClickHint(70, &d2, "Cuby2", 99, And::Make(need(40), 50));
    AddUseHint(90, &d1, "Wheel", "Axis2", 1);
    AddUseHint(100, &d1, "Wheel", "Axis3", 1);
    AddUseHint(110, &d1, "Wheel", "Axis4", 1);
    AddClickHint(120, &d3, "Cubby", 1);
    for (int k = 1; k <= 10; ++k)
        AddClickHint(120 + 10 * k, &d3, Numbered("Button%d", k), 1, need(120));
    TakeUseGamesBase::SharedCnd allButtons = need(130);
    for (int step = 140; step <= 220; step += 10)
        allButtons = And::Make(allButtons, step);
    AddPickHint(230, &d3, "Wheel", 1, allButtons);
    const TakeUseGamesBase::SharedCnd board = And::Make(And::Make(need(90), 100), 110);
    mWheelsPointerHint = AddClickHint(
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
    mSceneReady = true;
}

} // namespace Mivo
