// The registry against the table of registered handler names, which is part of the location-save format: every
// listed name of an engine class is registered in the linked game with its signature and binding forms, and no
// engine class registers a name outside the table. A location class is held to its names once it registers any.
#include "bindings/FunctionInfoRecord.h"

#include "game/core/BaseObject.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/locations/LocationA.h"
#include "game/locations/LocationB.h"
#include "game/locations/LocationD.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/LocationOrder.h"
#include "resources/ExportKeys.h"
#include "scene/Clip.h"
#include "scene/CommandManager.h"
#include "scene/Controlers.h"
#include "scene/FaderControler2.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/PathWalker.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "scene/TransformTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Mivo {
namespace {

using nsFunctionInfo::cFunctionInfo;
using nsFunctionInfo::cFunctionInfoBase;

// The binding forms a registration has: all four, only the two with open arguments (a reference parameter),
// or, without parameters, form 0 the same binding as form 2 and form 1 as form 3.
enum class eForms { All, OpenOnly, NoArguments };

// One row of the expected registry: the name, the binding forms it must have, and two callables
// that look at a record through its exact callee type. The callee types differ from row to row, so
// they cannot be a plain field; the callables hide them and let all rows share one vector. The
// rows are aggregate-initialised, so the field order here must match the order in Entry.
struct EngineEntry {
    // Spelled "Owner::member", exactly as the registration spells it. OwnerOf takes the part
    // before the colons, and the case check in the signature test changes the first letter after
    // them, so a member row without "::" would break both.
    const char* mName;
    // Decides which form keys the signature test expects to be null, non-null, or equal in pairs.
    // It says nothing about the signature itself, which the type given to Member or Free carries.
    eForms mForms;
    // Finds the record as a registration of the expected callee type; null when it is of another one.
    std::function<const cFunctionInfoBase*(const cFunctionInfoBase*)> mAsExpected;
    // The record's form keys, 0 to 3 (free functions: 0 and 1).
    std::function<std::vector<const std::type_info*>(const cFunctionInfoBase*)> mFormKeys;
};

// Builds a row whose two lambdas have Callee compiled in. They capture nothing, so a row stays
// valid however often the vector holding it is copied or moved. FormCount is how many form keys
// are read: 4 through Member, 2 through Free, and the signature test later tells the two sorts of
// row apart by that number.
template <class Callee, int FormCount>
EngineEntry Entry(const char* name, eForms forms)
{
    // The braces fill the fields in declaration order: name, forms, type check, key reader.
    // Swapping the two lambdas would not compile, as their return types differ.
    return EngineEntry{name, forms,
                       [](const cFunctionInfoBase* record) -> const cFunctionInfoBase* {
                           // The cast succeeds only when the record was registered with this very
                           // callee type. Return type, owner class, by-value or by-reference
                           // parameters and constness are all part of the type, so a handler
                           // changed from Str to const Str& gives null here although its name is
                           // still found. A null record also gives null.
                           return dynamic_cast<const cFunctionInfo<Callee>*>(record);
                       },
                       [](const cFunctionInfoBase* record) {
                           // Keys are returned in form order, so keys[2] is form 2. A null pointer
                           // inside the vector is meaningful: it says that the registration lacks
                           // that form.
                           std::vector<const std::type_info*> keys;
                           // Casts again instead of relying on mAsExpected having been called, so
                           // the reader can be used on its own. The test calls mAsExpected first
                           // and stops on null.
                           const auto* typed = dynamic_cast<const cFunctionInfo<Callee>*>(record);
                           // The null test sits in the loop condition, so a record of another type
                           // yields an empty vector and GetFormKey is never called through null.
                           // For a matching member the loop runs with form 0, 1, 2 and 3; for a
                           // free function with 0 and 1.
                           for (int form = 0; typed != nullptr && form < FormCount; ++form)
                               keys.push_back(typed->GetFormKey(form));
                           // The size is thus 4, 2 or 0: a member, a free function, or a record
                           // that is not of the expected type.
                           return keys;
                       }};
}

// For member functions, whose callee is written as a pointer to member such as void
// (BaseObject::*)(bool). The owner class in that pointer is checked too. If a derived class
// registered a function it merely inherits, the address would have the base class's type and the
// row naming the derived class would fail.
template <class Callee>
EngineEntry Member(const char* name, eForms forms)
{
    return Entry<Callee, 4>(name, forms);
}

// For free functions, written as void (*)(...). Only two form keys exist for these, so using
// Member on such a row would ask the record for forms 2 and 3 as well.
template <class Callee>
EngineEntry Free(const char* name, eForms forms)
{
    return Entry<Callee, 2>(name, forms);
}

using Str = std::string;

// The engine classes' names and signatures.
std::vector<EngineEntry> EngineTable()
{
    // Each row pins one name to one exact C++ type. The return type counts: mStartFaderA gives a
    // shared_ptr while mStartFaderNRA takes the same parameters and gives void, and exchanging the
    // two would fail the cast. Adding a row also raises the total in TheTableHoldsEveryNameOnce,
    // and a new owner class must go into kEngineOwners. The vector is built afresh on each call,
    // so callers loop over it directly and keep no pointers into it.
    return {
        Member<void (PathWalker::*)(float)>("PathWalker::mUpdate", eForms::All),
        Member<void (cFaderControler::*)(float)>("cFaderControler::mUpdate", eForms::All),
        Member<void (cFaderControler2::*)(float)>("cFaderControler2::mUpdate", eForms::All),
        Member<void (cMoveControler::*)(float)>("cMoveControler::mUpdate", eForms::All),
        Member<void (cRotationControler::*)(float)>("cRotationControler::mUpdate", eForms::All),
        Member<void (cScaleControler::*)(float)>("cScaleControler::mUpdate", eForms::All),
        Member<void (cScaleControler::*)(float)>("cScaleControler::mUpdate2", eForms::All),
        Member<void (BaseObject::*)(bool)>("BaseObject::mSetActive", eForms::All),
        Member<void (Inventory::*)(bool)>("Inventory::mSetActive", eForms::All),
        Member<void (HiddenObjectsList::*)(bool)>("HiddenObjectsList::mSetActive", eForms::All),
        Member<void (MinigamePointer::*)(bool)>("MinigamePointer::mMinigamePointerEnable", eForms::All),
        Member<void (ItemSlot::*)(bool)>("ItemSlot::mLockSlot", eForms::All),
        Member<void (TImageExRenderable::*)(bool)>("TImageExRenderable::mSetVisible", eForms::All),
        Member<void (TTransform::*)(float, float)>("TTransform::mTTransformSetTranslationAbsolute", eForms::All),
        // Added to the game's own names: the saved removal of a hint's particle clip.
        Member<void (Clip::*)()>("Clip::mRemoveFromParent", eForms::NoArguments),
        Member<bool (GamesBase::*)(Str, bool)>("GamesBase::mEnableImageA", eForms::All),
        Member<bool (GamesBase::*)(Str, bool)>("GamesBase::mPauseParticleA", eForms::All),
        Member<bool (GamesBase::*)(Str, std::weak_ptr<Scene>, bool)>("GamesBase::mEnableImageB", eForms::All),
        Member<bool (GamesBase::*)(Str, std::weak_ptr<Scene>, bool)>("GamesBase::mPauseParticleB", eForms::All),
        Member<bool (GamesBase::*)(Str)>("GamesBase::mFireParticle", eForms::All),
        Member<std::shared_ptr<TFaderInf> (GamesBase::*)(Str, std::weak_ptr<Scene>, float, bool)>(
            "GamesBase::mStartFaderB", eForms::All),
        Member<std::shared_ptr<TFaderInf> (GamesBase::*)(Str, float, bool)>("GamesBase::mStartFaderA", eForms::All),
        Member<void (GamesBase::*)(Str, bool, bool)>("GamesBase::mFinishFader", eForms::All),
        Member<void (GamesBase::*)(Str, std::weak_ptr<Scene>, float, bool)>("GamesBase::mStartFaderNRB", eForms::All),
        Member<void (GamesBase::*)(Str, float, bool)>("GamesBase::mStartFaderNRA", eForms::All),
        Member<void (TakeUseGamesBase::*)(Str, bool, Scene*)>("TakeUseGamesBase::mEnableArrow", eForms::All),
        Free<void (*)(std::shared_ptr<TTransformTree>, TCommandManager&)>("ItemsUseAnimations::mHammerAnim",
                                                                           eForms::OpenOnly),
        Free<void (*)(std::shared_ptr<TTransformTree>, TCommandManager&)>("ItemsUseAnimations::mMacheteAnim",
                                                                           eForms::OpenOnly),
    };
}

// Every owner class of the table that is not a location.
const std::set<std::string> kEngineOwners = {
    "PathWalker", "cFaderControler", "cFaderControler2", "cMoveControler", "cRotationControler",
    "cScaleControler", "BaseObject", "HiddenObjectsList", "Inventory", "ItemSlot", "MinigamePointer",
    "TImageExRenderable", "TTransform", "GamesBase", "TakeUseGamesBase", "ItemsUseAnimations", "Clip"};

// One group of names that share an owner and a signature. An owner therefore appears in several
// groups: TLocationA has three, with 9 click handlers, 10 item tests and 11 functions without
// arguments, 30 names together. Code that wants all names of a location must merge its groups, as
// ALocationThatRegistersHoldsExactlyItsListedNames does.
struct LocationEntry {
    // Must equal the part before "::" in each of the group's names; the first test compares the
    // two, so a name pasted into another location's group is caught.
    const char* mOwner;
    const char* mSignature;
    // Full names with the owner in front, in the spelling the registry uses. Their order inside a
    // group carries no meaning, because the tests read them into sets; registration order is
    // checked only by the tests written for a single location.
    std::vector<const char*> mNames;
};

// The locations' names, by owner and signature.
const std::vector<LocationEntry>& LocationTable()
{
    // A function-local static, built on the first call and shared by all tests, which is why a
    // reference can be returned. Mixed styles such as gateclick, mmK2AltarClick or GoToLocationH
    // are the names as saves hold them. Tidying one here would make the comparison with a
    // registered location fail, and tidying both sides would leave old saves with a name that no
    // longer resolves.
    static const std::vector<LocationEntry> table = {
    {"TLocationA", "void(ActiveObject&)",
     {"TLocationA::mCasketTrigger", "TLocationA::mChestClick", "TLocationA::mClothsTriggerFunc",
      "TLocationA::mExcavationsClick", "TLocationA::mObservation1", "TLocationA::mObservation2",
      "TLocationA::mObservation3", "TLocationA::mPathTriggerFunc", "TLocationA::mTracesTriggerFunc"}},
    {"TLocationB", "void(ActiveObject&)",
     {"TLocationB::childrentrace", "TLocationB::gateclick", "TLocationB::leftsnakeclick",
      "TLocationB::rightsnakeclick", "TLocationB::statuteuse", "TLocationB::trunkuse"}},
    {"TLocationD", "void(ActiveObject&)",
     {"TLocationD::mD1AxisClick", "TLocationD::mD1CentralCircleClick", "TLocationD::mD1ExitClick",
      "TLocationD::mD1LaunchWheelsClick", "TLocationD::mD1ScratchClick", "TLocationD::mD1TableClick",
      "TLocationD::mD2Cubby1Click", "TLocationD::mD2Cubby2Click", "TLocationD::mD2Face1Click",
      "TLocationD::mD2Face2Click", "TLocationD::mD2ReliefsClick", "TLocationD::mD2SkeletonClick",
      "TLocationD::mD3ButtonClick", "TLocationD::mD3CubbyClick", "TLocationD::mGotoD1", "TLocationD::mGotoD2",
      "TLocationD::mGotoD3"}},
    {"TLocationE", "void(ActiveObject&)",
     {"TLocationE::mE1ButtonClick", "TLocationE::mE1ClickGate1", "TLocationE::mE1ClickGate3",
      "TLocationE::mE1EndGateClick", "TLocationE::mE1FootprintsClick", "TLocationE::mE1StonesClick",
      "TLocationE::mE2RimClick", "TLocationE::mE3CabinetClick", "TLocationE::mGotoE1", "TLocationE::mGotoE2",
      "TLocationE::mGotoE3", "TLocationE::mGotoE4", "TLocationE::mGotoE5"}},
    {"TLocationF", "void(ActiveObject&)",
     {"TLocationF::mF1ChestClick", "TLocationF::mF1GateClick", "TLocationF::mF1Locker1Click",
      "TLocationF::mF1Locker2Click", "TLocationF::mF1MaskClick1", "TLocationF::mF1MaskClick2",
      "TLocationF::mF1MaskClick3", "TLocationF::FigureClick"}},
    {"TLocationG", "void(ActiveObject&)",
     {"TLocationG::mMoveStone", "TLocationG::mObservation1", "TLocationG::mObservation2",
      "TLocationG::mRiddle", "TLocationG::mSwitchToCenote", "TLocationG::mSwitchToDungeon",
      "TLocationG::mTraceClick", "TLocationG::mTunnelClick", "TLocationG::mUseRaft",
      "TLocationG::mUseWaterRaft", "TLocationG::mWhellPressed"}},
    {"TLocationH", "void(ActiveObject&)",
     {"TLocationH::mCheesTrigger", "TLocationH::mChest1Minigame", "TLocationH::mChest2Minigame",
      "TLocationH::mChest3Minigame", "TLocationH::mGateClick", "TLocationH::mGoToH1", "TLocationH::mGoToH2",
      "TLocationH::mGoToH3", "TLocationH::mH1ChestClick", "TLocationH::mH1Observation1",
      "TLocationH::mH3Observation2", "TLocationH::mH3Trace", "TLocationH::mStalactitesClick"}},
    {"TLocationI", "void(ActiveObject&)",
     {"TLocationI::mGate1Click", "TLocationI::mGate2Click", "TLocationI::mGotoI1Click",
      "TLocationI::mI1Trace", "TLocationI::mI3GateClick", "TLocationI::mI3GateClickNextLocation",
      "TLocationI::mI3ReliefClick", "TLocationI::mIslands1Click", "TLocationI::mIslands2Click",
      "TLocationI::mShelfClick", "TLocationI::mStalsClick", "TLocationI::mStartTrap"}},
    {"TLocationJ", "void(ActiveObject&)",
     {"TLocationJ::mJ1GateClick", "TLocationJ::mJ1Observation", "TLocationJ::mJ1ReliefClick",
      "TLocationJ::mJ1TraceClick"}},
    {"TLocationK", "void(ActiveObject&)",
     {"TLocationK::mGotoK1", "TLocationK::mGotoK2", "TLocationK::mGotoK3", "TLocationK::mK1DoorClick",
      "TLocationK::mK1GateClick", "TLocationK::mK1PaintingClick", "TLocationK::mK1PostumentClick",
      "TLocationK::mK23GateClick", "TLocationK::mK23HeadDecoClick", "TLocationK::mK23TargetClick",
      "TLocationK::mK3AltarClick", "TLocationK::mmK2AltarClick"}},
    {"TLocationL", "void(ActiveObject&)",
     {"TLocationL::mL1ChestClick", "TLocationL::mL1DoormatClick", "TLocationL::mL1Doors2Click",
      "TLocationL::mL1DoorsClick", "TLocationL::mL1LaunchMinigame1", "TLocationL::mL1LaunchMinigame2",
      "TLocationL::mL1ToolboxClick"}},
    {"TLocationA", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationA::mBottleTestFunc", "TLocationA::mCasketTestFunc", "TLocationA::mChestTst",
      "TLocationA::mClothsTestFunc", "TLocationA::mLargeChestTst", "TLocationA::mPathTestFunc",
      "TLocationA::mRelicsTestFunc", "TLocationA::mShedTestFunc", "TLocationA::mTableTestFunc",
      "TLocationA::mTentsTestFunc"}},
    {"TLocationB", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationB::leftsnakeint", "TLocationB::rightsnakeinit", "TLocationB::wallholeuse"}},
    {"TLocationD", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationD::mD1AxisUse", "TLocationD::mD1CentralCircleUse", "TLocationD::mD1CircleUse",
      "TLocationD::mD1Face2Use", "TLocationD::mD1FireUse", "TLocationD::mD1ScratchUse",
      "TLocationD::mD2CubbyUse", "TLocationD::mD2Face2Use", "TLocationD::mD2ReliefsUse",
      "TLocationD::mD2SkeletonUse", "TLocationD::mD2StonyPlateUse", "TLocationD::mD3CubbyUse",
      "TLocationD::mD3PaintingsUse"}},
    {"TLocationE", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationE::mE1BranchUse", "TLocationE::mE1ButtonUse", "TLocationE::mE1GatesTest",
      "TLocationE::mE1LianasUse", "TLocationE::mE1RootUse", "TLocationE::mE1StonesUse",
      "TLocationE::mE1TableUse", "TLocationE::mE1TreeUse", "TLocationE::mE2Balance1Use",
      "TLocationE::mE2RootUse", "TLocationE::mE2StreamUse", "TLocationE::mE2TreeUse",
      "TLocationE::mE3CabinetUse", "TLocationE::mE3PedestalUse", "TLocationE::mE3Statute1Use",
      "TLocationE::mE3Statute2Use", "TLocationE::mE4Shelf1Use", "TLocationE::mE4Shelf2Use"}},
    {"TLocationF", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationF::mF1ChestUse", "TLocationF::mF1GateUse", "TLocationF::mF1MaskUse1",
      "TLocationF::mF1MaskUse2", "TLocationF::mF1MaskUse3", "TLocationF::mF1StairsUse",
      "TLocationF::mF1StatueUse", "TLocationF::mF1WebUse"}},
    {"TLocationG", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationG::mColumnTest", "TLocationG::mCrankTest", "TLocationG::mLianasTest",
      "TLocationG::mPlanksTest", "TLocationG::mRockTest", "TLocationG::mStatuteTest", "TLocationG::mTunnelDef"}},
    {"TLocationH", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationH::mChestH1Test", "TLocationH::mGateKeyTest1", "TLocationH::mGateKeyTest2",
      "TLocationH::mGateKeyTest3", "TLocationH::mGateTest", "TLocationH::mH2ChestsTest1",
      "TLocationH::mH2ChestsTest2", "TLocationH::mH2ChestsTest3", "TLocationH::mPedestalTst1",
      "TLocationH::mPedestalTst2", "TLocationH::mPedestalTst3", "TLocationH::mPedestalTst4",
      "TLocationH::mRelicsTestFunc", "TLocationH::mReliefTest", "TLocationH::mStairsTest",
      "TLocationH::mStalactitesTest", "TLocationH::mThickStalactitesTest"}},
    {"TLocationI", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationI::mBarrelTest", "TLocationI::mBridgeTest", "TLocationI::mI3BigIslandTest",
      "TLocationI::mI3BridgeTest", "TLocationI::mI3ReliefTest", "TLocationI::mI3RootTest",
      "TLocationI::mIslands1Test", "TLocationI::mIslands2Test", "TLocationI::mRootsTest",
      "TLocationI::mStalsTest", "TLocationI::mTestStatute"}},
    {"TLocationJ", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationJ::mJ1GateUse", "TLocationJ::mJ1IPhoneItemUse", "TLocationJ::mJ1StatUse"}},
    {"TLocationK", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationK::mK1DecoUse", "TLocationK::mK1GateUse", "TLocationK::mK1OrnamentsUse",
      "TLocationK::mK1PaintingsUse", "TLocationK::mK1PedestalUse", "TLocationK::mK1Pylon1Use",
      "TLocationK::mK1Pylon2Use", "TLocationK::mK23BigHeadUse", "TLocationK::mK23HeadDecoUse",
      "TLocationK::mK23TargetUse", "TLocationK::mK2AltarUse", "TLocationK::mK3AltarUse"}},
    {"TLocationL", "eUseResult(ActiveObject&, boost::shared_ptr<Item>&)",
     {"TLocationL::mL1ChestUse", "TLocationL::mL1DoormatUse", "TLocationL::mL1Doors2Use",
      "TLocationL::mL1DoorsUse", "TLocationL::mL1FenceUse", "TLocationL::mL1FiguresUse",
      "TLocationL::mL1ToolboxUse"}},
    {"TLocationA", "void()",
     {"TLocationA::mEnableTorch", "TLocationA::mGoToNextLevelNow", "TLocationA::mMakeAnimalSound",
      "TLocationA::mMakeBirds", "TLocationA::mMakeTreesSound", "TLocationA::mMoveSky",
      "TLocationA::mObservationHint", "TLocationA::mOnHoCompleted", "TLocationA::mOpenCasket",
      "TLocationA::mShowCutscene", "TLocationA::mSpawnKey"}},
    {"TLocationB", "void()",
     {"TLocationB::mActivateSlidersGate", "TLocationB::mEndTraceTutorial", "TLocationB::mGoToMemoBoard",
      "TLocationB::mLeaveThroughGate", "TLocationB::mOnHoCompleted", "TLocationB::mShowCutscene",
      "TLocationB::makeanimalsound", "TLocationB::makeanimbat"}},
    {"TLocationD", "void()",
     {"TLocationD::mD1CheckExitTrace", "TLocationD::mD1WheelsGameWon", "TLocationD::mD2CheckRubys",
      "TLocationD::mD2EnableCubbys", "TLocationD::mD2OpenDoors", "TLocationD::mD2PlaySpider",
      "TLocationD::mGoNextScene", "TLocationD::mMakeBat", "TLocationD::mMakeEyes",
      "TLocationD::mMakeGlowWorm", "TLocationD::mMakeMovingShadow", "TLocationD::mReset",
      "TLocationD::mShowCutsceneOnEnd"}},
    {"TLocationE", "void()",
     {"TLocationE::mE1AxeFinal", "TLocationE::mE1FadeWallSigns", "TLocationE::mE2RockHitLast",
      "TLocationE::mE3EnableFigure", "TLocationE::mE4OpenPostument", "TLocationE::mE4SpawnAxe",
      "TLocationE::mE5Win", "TLocationE::GoToLocationF", "TLocationE::ShowCutscene4",
      "TLocationE::LeaveLocation"}},
    {"TLocationF", "void()",
     {"TLocationF::mF1HOWin", "TLocationF::mF1MinigameExit", "TLocationF::mF1OpenGate",
      "TLocationF::mF1SetProperChest", "TLocationF::mF1StartHo"}},
    {"TLocationG", "void()",
     {"TLocationG::GoToLocationH", "TLocationG::mHOCompleted", "TLocationG::mMakeAnimBat", "TLocationG::mShowCutsceneOnEnd",
      "TLocationG::mSpawnFoundItems", "TLocationG::mSpawnWheel"}},
    {"TLocationH", "void()",
     {"TLocationH::mCheesWin", "TLocationH::mChestCallback2", "TLocationH::mFinalAction",
      "TLocationH::mGoNextScene", "TLocationH::mHReturnFromMinigame", "TLocationH::mLaunchOrderMinigame",
      "TLocationH::mMakeEyes", "TLocationH::mOnHiddenCompleted", "TLocationH::mShowCutsceneOnEnd",
      "TLocationH::mSpawnItemsAfterHO"}},
    {"TLocationI", "void()",
     {"TLocationI::mGoNextScene", "TLocationI::mI1AllowI3", "TLocationI::mI1ParticleEff1",
      "TLocationI::mI1ParticleEff2", "TLocationI::mI1ParticleEff3", "TLocationI::mI1ParticleEff4",
      "TLocationI::mI1ParticleEff5", "TLocationI::mI1ParticleEff6", "TLocationI::mI1ParticleEff7",
      "TLocationI::mI3OnGateMinigameFinished", "TLocationI::mI3StartHO", "TLocationI::mI3WinHO",
      "TLocationI::mMakeAnimalSound", "TLocationI::mMakeTreesSound", "TLocationI::mOnMinigameExit",
      "TLocationI::mShowCutsceneOnEnd", "TLocationI::mSpawnAllStals", "TLocationI::mStalsWin",
      "TLocationI::mWinTrap"}},
    {"TLocationJ", "void()",
     {"TLocationJ::mJ1NextLevel", "TLocationJ::mJ1NextLevelTry", "TLocationJ::mJ1OnHoCompleted",
      "TLocationJ::mJ1OnHoCompletedDel", "TLocationJ::mJ1StartButtonFader"}},
    {"TLocationK", "void()",
     {"TLocationK::mGoToK1", "TLocationK::mGoToK2", "TLocationK::mGoToK3", "TLocationK::mK1DisableLightning",
      "TLocationK::mK1EndLightning", "TLocationK::mK2ClearEssences", "TLocationK::mK2Explosion",
      "TLocationK::mK2ExplosionActions1", "TLocationK::mK2ExplosionActions2", "TLocationK::mK2FinishScene",
      "TLocationK::mK2K3CutscenFinished", "TLocationK::mK2PauseParticles", "TLocationK::mK3LaunchWheelsgame",
      "TLocationK::mK3WheelsGameWon", "TLocationK::mKReturnFromMinigame", "TLocationK::mKRotateHeads"}},
    {"TLocationL", "void()",
     {"TLocationL::mDoors2Open", "TLocationL::mFinalAction", "TLocationL::mGoNextScene",
      "TLocationL::mL1RatAnim", "TLocationL::mL1TrapGameWin", "TLocationL::mOnMinigameExit",
      "TLocationL::mShowCredits", "TLocationL::mShowCutscene", "TLocationL::mShowCutsceneOnEnd"}},
    {"TLocationD", "void(int)",
     {"TLocationD::mD1ChangeFireHint", "TLocationD::mD1WheelsGameExit", "TLocationD::mD2CubbyOpen",
      "TLocationD::mShowObservableTutorial"}},
    {"TLocationE", "void(int)",
     {"TLocationE::mE1WinSliders", "TLocationE::mE2RockHit"}},
    {"TLocationF", "void(int)",
     {"TLocationF::mF1LaunchMatching", "TLocationF::mF1MatchingWin", "TLocationF::mF1MatchingWinFin"}},
    {"TLocationH", "void(int)",
     {"TLocationH::mStalProgressFun"}},
    {"TLocationI", "void(int)",
     {"TLocationI::mWinSliders"}},
    {"TLocationK", "void(int)",
     {"TLocationK::mK1DoorMinigameWin", "TLocationK::mK1StartDoorMinigame", "TLocationK::mK2ClearEssence",
      "TLocationK::mK2LaunchParticles2", "TLocationK::mK2StopParticles2", "TLocationK::mK3WheelsGameExit"}},
    {"TLocationE", "void(float)",
     {"TLocationE::mE1DepressButton"}},
    {"TLocationF", "void(float)",
     {"TLocationF::mF1FishAnim", "TLocationF::mF1FlashAnim"}},
    {"TLocationG", "void(float)",
     {"TLocationG::mFishAnim"}},
    {"TLocationH", "void(float)",
     {"TLocationH::mMakeBat"}},
    {"TLocationI", "void(float)",
     {"TLocationI::mFishAnim"}},
    {"TLocationK", "void(float)",
     {"TLocationK::mMoveKidnapperHand", "TLocationK::mShowLavaBlow"}},
    {"TLocationD", "void(bool)",
     {"TLocationD::mD2Game1Win", "TLocationD::mD2Game2Win"}},
    {"TLocationE", "void(bool)",
     {"TLocationE::mE1FadeTableSigns", "TLocationE::mSetButtonPressed"}},
    {"TLocationG", "void(bool)",
     {"TLocationG::mRiddleResult"}},
    {"TLocationH", "void(bool)",
     {"TLocationH::mChestCallback1"}},
    {"TLocationK", "void(bool)",
     {"TLocationK::mK2LaunchParticles", "TLocationK::mShowBaloonK3"}},
    {"TLocationB", "void(ItemSlot&, boost::shared_ptr<Item>&, bool)",
     {"TLocationB::blueeye", "TLocationB::eyeInOut", "TLocationB::greenEye", "TLocationB::orangeEye",
      "TLocationB::whiteEye"}},
    {"TLocationE", "void(ItemSlot&, boost::shared_ptr<Item>&, bool)",
     {"TLocationE::mE1ButSlotFun"}},
    {"TLocationG", "void(ItemSlot&, boost::shared_ptr<Item>&, bool)",
     {"TLocationG::mFigureAlign", "TLocationG::mFigureOk"}},
    {"TLocationK", "void(ItemSlot&, boost::shared_ptr<Item>&, bool)",
     {"TLocationK::mK1OnAnyFigure", "TLocationK::mK1OnFigureOK"}},
    {"TLocationG", "eUseResult(ActiveObject&, const boost::shared_ptr<Item>&)",
     {"TLocationG::mLockedSlotTest", "TLocationG::mOpenedSlotTest"}},
    {"TLocationB", "void(ActiveObject&, bool)",
     {"TLocationB::showtrace"}},
    {"TLocationJ", "void(ActiveObject&, bool)",
     {"TLocationJ::mJ1ShowTrace"}},
    {"TLocationH", "void(float, float)",
     {"TLocationH::mH2SpawnFigure"}},
    {"TLocationH", "void(int, bool)",
     {"TLocationH::mChestCallback3"}},
    {"TLocationK", "void(int, bool)",
     {"TLocationK::mShowBaloonK2"}},
    {"TLocationD", "void(int, int)",
     {"TLocationD::mD2ReturnRuby"}},
    {"TLocationL", "void(int, int)",
     {"TLocationL::mL1SpawnDoorhandle"}},
    {"TLocationJ", "bool(boost::shared_ptr<Item>&, int, int)",
     {"TLocationJ::mJ1PieceFun"}},
    {"TLocationK", "eUseResult()",
     {"TLocationK::mK1DestroyPylons"}},
    {"TLocationK", "eUseResult(boost::shared_ptr<Item>&)",
     {"TLocationK::mK2Altar"}},
    {"TLocationL", "void(ActiveObject&, int, bool)",
     {"TLocationL::mL1ChestGameWin"}},
    {"TLocationF", "void(bool, int)",
     {"TLocationF::mF1SetMaskRotating"}},
    {"TLocationH", "void(boost::shared_ptr<TWaver>)",
     {"TLocationH::mSetStalWaver"}},
    {"TLocationD", "void(boost::weak_ptr<ActiveObject>, boost::shared_ptr<TImageExRenderable>, boost::shared_ptr<TImageExRenderable>)",
     {"TLocationD::mD1BlackRubyFromFire"}},
    };
    return table;
}

// Gives the class part of a qualified name, which is how the tests sort registry records into
// engine classes and locations.
std::string OwnerOf(const std::string& name)
{
    // The first "::" is the cut: "GamesBase::mFireParticle" has it at index 9 and gives
    // "GamesBase". A name without one gives an empty string, which matches no listed owner.
    const size_t colons = name.find("::");
    return colons == std::string::npos ? std::string() : name.substr(0, colons);
}

// A snapshot of the registry's names as a sorted set. Order of registration and repeated names are
// lost in it, so the tests that care about either walk GetRegistered() themselves.
std::set<std::string> RegisteredNames()
{
    std::set<std::string> names;
    for (const cFunctionInfoBase* record : cFunctionInfoBase::GetRegistered())
        names.insert(record->GetName());
    return names;
}

// Checks the two tables against themselves, without touching the registry, so a typing slip in a
// table is reported here and not as a puzzling mismatch in a later test.
TEST(RegisteredNames, TheTableHoldsEveryNameOnce)
{
    // Engine and location names go into the same set, so a name listed once in each table is
    // caught as well as one listed twice in the same table.
    std::set<std::string> all;
    // Counts rows, while the set counts distinct names. With one name repeated among 420 rows the
    // set would hold 419, and the comparison below the loops fails.
    size_t count = 0;
    for (const EngineEntry& entry : EngineTable()) {
        all.insert(entry.mName);
        ++count;
    }
    for (const LocationEntry& entry : LocationTable()) {
        for (const char* name : entry.mNames) {
            // EXPECT, not ASSERT, so all misplaced names show up in one run; the name is printed
            // because the two compared values are only owners.
            EXPECT_EQ(OwnerOf(name), entry.mOwner) << name;
            all.insert(name);
            ++count;
        }
    }
    // Must hold before the total means anything: one name listed twice and another one missing
    // would still add up to 420. The total itself is made of 28 engine rows and 392 location
    // names, and it has to be changed deliberately whenever a name is added or removed.
    EXPECT_EQ(all.size(), count) << "a name is listed twice";
    // 418 member functions (the game's 407, F's figure, the clip's removal, the ends of five hand-overs, B's gate
    // leave, cutscene and lesson end, and E's way out, each of which a save may hold under way) and two free
    // functions.
    EXPECT_EQ(count, 420u);
}

// Goes from the table to the registry: each engine row must be found by name, have the expected
// type, and offer the expected forms. The opposite direction, from registry to table, is the next
// test's work.
TEST(RegisteredNames, EveryEngineNameIsRegisteredWithItsSignatureAndForms)
{
    for (const EngineEntry& entry : EngineTable()) {
        // Puts the name into the message of every failure inside this turn of the loop, since the
        // checks on keys alone would not tell which row they belong to.
        SCOPED_TRACE(entry.mName);
        // The lookup goes by the name alone, as a string from a save would; the type is examined
        // only afterwards.
        const cFunctionInfoBase* record = cFunctionInfoBase::FindByName(entry.mName);
        // This and the next check are ASSERTs because the following lines use the record. A
        // failing ASSERT returns from the whole test, so later rows stay unchecked until this one
        // is put right.
        ASSERT_NE(record, nullptr) << "not registered";
        ASSERT_NE(entry.mAsExpected(record), nullptr) << "registered with another signature or owner";
        // Non-empty here, because the cast inside mFormKeys is the one that has just succeeded in
        // mAsExpected.
        const std::vector<const std::type_info*> keys = entry.mFormKeys(record);
        // Two keys mean a row made by Free. Form 1, with open arguments, is required of it in any
        // case; form 0 must exist exactly when the row is not OpenOnly. For
        // "ItemsUseAnimations::mHammerAnim", whose second parameter is a TCommandManager&, that
        // means keys[0] null and keys[1] set.
        if (keys.size() == 2) {
            EXPECT_EQ(keys[0] != nullptr, entry.mForms != eForms::OpenOnly);
            EXPECT_NE(keys[1], nullptr);
            // Leaves before the four-key checks, which would read past the end of a two-element
            // vector. The letter-case check at the end of the loop is skipped along with them.
            continue;
        }
        // Guards the indexes 2 and 3 used from here on.
        ASSERT_EQ(keys.size(), 4u);
        // Forms 2 and 3 are required of each member row whatever its eForms value; the switch then
        // settles only what forms 0 and 1 have to be.
        EXPECT_NE(keys[2], nullptr);
        EXPECT_NE(keys[3], nullptr);
        switch (entry.mForms) {
        case eForms::All:
            EXPECT_NE(keys[0], nullptr);
            EXPECT_NE(keys[1], nullptr);
            // A failed EXPECT does not stop the test, so the pointers are tested again before they
            // are dereferenced. The type_info objects are compared by value, not by address,
            // because one type may have more than one such object in a program.
            if (keys[0] != nullptr && keys[2] != nullptr) {
                // With parameters, form 0 and form 2 must be different binding types. Were they
                // equal, the row would really belong under NoArguments.
                EXPECT_NE(*keys[0], *keys[2]);
            }
            break;
        case eForms::OpenOnly:
            EXPECT_EQ(keys[0], nullptr);
            EXPECT_EQ(keys[1], nullptr);
            break;
        case eForms::NoArguments:
            // ASSERT this time, since the two comparisons below dereference these keys without a
            // further test.
            ASSERT_NE(keys[0], nullptr);
            ASSERT_NE(keys[1], nullptr);
            // With no parameters there is nothing to store or leave open, so the forms coincide in
            // pairs: 0 with 2 and 1 with 3. "Clip::mRemoveFromParent" is the row that takes this
            // path.
            EXPECT_EQ(*keys[0], *keys[2]);
            EXPECT_EQ(*keys[1], *keys[3]);
            break;
        }
        // Exact names only: the member's first letter in the other case is not found.
        std::string otherCase = entry.mName;
        // A reference into the copy, so the assignment below edits otherCase in place. In
        // "PathWalker::mUpdate" the colons start at index 10, the letter is at 12, and the result
        // is "PathWalker::MUpdate".
        char& letter = otherCase[otherCase.find("::") + 2];
        // The casts to unsigned char are required: islower, toupper and tolower are undefined for
        // negative values, which a plain char can have.
        letter = static_cast<char>(std::islower(static_cast<unsigned char>(letter))
                                       ? std::toupper(static_cast<unsigned char>(letter))
                                       : std::tolower(static_cast<unsigned char>(letter)));
        // A lookup that ignored case would return the record here. Names in a save must match
        // exactly, so the altered spelling has to give null.
        EXPECT_EQ(cFunctionInfoBase::FindByName(otherCase), nullptr) << otherCase;
    }
}

// Goes from the registry to the table, so an engine handler added in code without a row here is
// reported. Such a name could get into saves without the format's list knowing of it.
TEST(RegisteredNames, NoEngineClassRegistersANameOutsideTheTable)
{
    std::set<std::string> listed;
    for (const EngineEntry& entry : EngineTable())
        listed.insert(entry.mName);
    std::set<std::string> seen;
    for (const std::string& name : RegisteredNames()) {
        // Location names and other owners are passed over. A class is held to the engine table
        // only while its name is in kEngineOwners, which is why that set has to grow together with
        // the table.
        if (kEngineOwners.count(OwnerOf(name)) == 0)
            continue;
        EXPECT_EQ(listed.count(name), 1u) << name << " is not a listed name";
        EXPECT_TRUE(seen.insert(name).second) << name << " is registered twice";
    }
    // Walks the records, not the names, and covers locations too. FindByName gives one record per
    // name, so if two records share a name at least one of them is not the record found, and the
    // pointer comparison fails for it.
    for (const cFunctionInfoBase* record : cFunctionInfoBase::GetRegistered())
        EXPECT_EQ(cFunctionInfoBase::FindByName(record->GetName()), record) << record->GetName() << " twice";
}

// Compares the full set of names for each location, and only the names; order and types are
// examined in the tests for single locations.
TEST(RegisteredNames, ALocationThatRegistersHoldsExactlyItsListedNames)
{
    const std::set<std::string> registered = RegisteredNames();
    // Keyed by owner, so the groups of LocationTable come together again whatever their signature.
    std::map<std::string, std::set<std::string>> listed;
    // operator[] creates an empty set at an owner's first group and later groups add to it. For
    // TLocationB the groups give 6, 3, 8, 5 and 1 names, 23 in all.
    for (const LocationEntry& entry : LocationTable())
        listed[entry.mOwner].insert(entry.mNames.begin(), entry.mNames.end());
    for (const auto& [owner, names] : listed) {
        // Collects what the registry holds under this owner. Whole owner strings are compared, so
        // one class name being the beginning of another does no harm.
        std::set<std::string> own;
        for (const std::string& name : registered)
            if (OwnerOf(name) == owner)
                own.insert(name);
        // Until the location's class exists nothing of it is registered.
        if (own.empty())
            continue;
        // Set equality works both ways: a listed name that is not registered fails, and so does a
        // registered name that is not listed. A location is thus accepted with none of its names
        // or with the full set, and with nothing between.
        EXPECT_EQ(own, names) << owner;
    }
}

// The save format's tables spell the locations again, as they must stay what old saves hold: each location of the
// game's list has its handler names here and its export key in the export table (the memory board is a minigame,
// which no location save holds).
TEST(RegisteredNames, EveryLocationOfTheGamesListHasItsNamesAndItsExportKey)
{
    // Built from the groups, so an owner is present only if at least one group names it.
    std::set<std::string> owners;
    for (const LocationEntry& entry : LocationTable())
        owners.insert(entry.mOwner);
    const std::vector<std::string>& keys = GetExportKeyTable();
    // The loop runs over the game's own list, which makes that list the authority: a location
    // added there fails here until both the handler table and the export table know it.
    for (const char* name : kLocationClassNames) {
        // One side is made a std::string so that the characters are compared; comparing two const
        // char* would compare addresses. The skip comes before both checks, as neither applies to
        // this entry.
        if (std::string(name) == TMemoBoard::kClassName)
            continue;
        EXPECT_EQ(owners.count(name), 1u) << name << " has no handler names in the table";
        // Exactly one: 0 means the location has no key, and 2 or more that the key is repeated.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), name), 1) << name << " has no export key";
    }
}

// Stricter than the general location test: the class must be registered, each name exactly once,
// in this order, and with the right type. An empty registry for TLocationA fails here, where the
// general test would pass over it.
TEST(RegisteredNames, TheCampRegistersItsThirtyNamesOnceEachInOrderWithTheirKinds)
{
    using Action = void (TLocationA::*)();
    using Use = eUseResult (TLocationA::*)(ActiveObject&, std::shared_ptr<Item>&);
    using ClickFn = void (TLocationA::*)(ActiveObject&);
    // Short tags for the three aliases above, so a row stays brief: A is checked as Action, U as
    // Use and C as ClickFn in the switch below.
    enum eKind { A, U, C };
    // The sequence is the order in which GetRegistered() must yield the names, so a new handler
    // goes where its registration stands and not where it would sort. The rows hold 11 A, 10 U and
    // 9 C, matching the three TLocationA groups of LocationTable.
    const std::vector<std::pair<const char*, eKind>> table = {
        {"mMakeBirds", A},        {"mMoveSky", A},           {"mEnableTorch", A},      {"mShowCutscene", A},
        {"mOnHoCompleted", A},    {"mRelicsTestFunc", U},    {"mShedTestFunc", U},     {"mTentsTestFunc", U},
        {"mClothsTestFunc", U},   {"mTableTestFunc", U},     {"mBottleTestFunc", U},   {"mCasketTestFunc", U},
        {"mPathTestFunc", U},     {"mLargeChestTst", U},     {"mChestTst", U},         {"mChestClick", C},
        {"mTracesTriggerFunc", C}, {"mPathTriggerFunc", C},  {"mClothsTriggerFunc", C}, {"mCasketTrigger", C},
        {"mObservation1", C},     {"mObservation2", C},      {"mObservation3", C},     {"mExcavationsClick", C},
        {"mObservationHint", A},  {"mOpenCasket", A},        {"mGoToNextLevelNow", A}, {"mMakeAnimalSound", A},
        {"mMakeTreesSound", A},   {"mSpawnKey", A},
    };
    // A vector, unlike the set of RegisteredNames, because both the order and any repetition have
    // to survive. A name registered twice makes 31 entries against 30.
    std::vector<std::string> registered;
    for (const cFunctionInfoBase* record : cFunctionInfoBase::GetRegistered())
        if (OwnerOf(record->GetName()) == "TLocationA")
            registered.push_back(record->GetName());
    // Has to stop the test on a mismatch, since the loop indexes registered by the table's
    // positions.
    ASSERT_EQ(registered.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string name = std::string("TLocationA::") + table[i].first;
        SCOPED_TRACE(name);
        // A single name out of place makes its neighbours fail as well, so the first failure
        // printed is the one to look at.
        EXPECT_EQ(registered[i], name) << "in the table's order";
        // Looked up by name and not taken from position i, so the kind check still concerns the
        // listed name when the order is wrong.
        const cFunctionInfoBase* record = cFunctionInfoBase::FindByName(name);
        ASSERT_NE(record, nullptr);
        // dynamic_cast to the exact type is the proof of the kind. "mRelicsTestFunc" at index 5 is
        // tagged U, so it must return eUseResult and take ActiveObject& and
        // std::shared_ptr<Item>&; registered as a click it would give null.
        switch (table[i].second) {
        case A:
            EXPECT_NE(dynamic_cast<const cFunctionInfo<Action>*>(record), nullptr) << "an action";
            break;
        case U:
            EXPECT_NE(dynamic_cast<const cFunctionInfo<Use>*>(record), nullptr) << "an item use";
            break;
        case C:
            EXPECT_NE(dynamic_cast<const cFunctionInfo<ClickFn>*>(record), nullptr) << "a click";
            break;
        }
    }
}

// Its nineteen names, then the end of its cutscene, which a save made while the cutscene plays holds.
TEST(RegisteredNames, TheTempleEntranceRegistersItsTwentyThreeNamesOnceEachInOrder)
{
    // In registration order and without the owner, which is put in front in the loop. Spelling
    // varies within the list, as in blueeye beside orangeEye, and has to be kept letter for
    // letter.
    const char* const names[] = {
        "trunkuse",  "statuteuse", "leftsnakeclick", "rightsnakeclick", "gateclick",       "childrentrace",
        "blueeye",   "orangeEye",  "greenEye",       "whiteEye",        "eyeInOut",        "leftsnakeint",
        "rightsnakeinit", "wallholeuse", "showtrace", "makeanimalsound", "makeanimbat",     "mOnHoCompleted",
        "mActivateSlidersGate", "mGoToMemoBoard", "mLeaveThroughGate", "mShowCutscene", "mEndTraceTutorial"};
    // Filled in registry order with repeats kept, so the size check below fails for a doubled name
    // as well as for a missing one.
    std::vector<std::string> registered;
    for (const cFunctionInfoBase* record : cFunctionInfoBase::GetRegistered())
        if (OwnerOf(record->GetName()) == "TLocationB")
            registered.push_back(record->GetName());
    // The division gives the number of array elements, 23. Once this has passed, the loop bound
    // registered.size() is also a valid bound for names.
    ASSERT_EQ(registered.size(), sizeof(names) / sizeof(names[0]));
    for (size_t i = 0; i < registered.size(); ++i)
        EXPECT_EQ(registered[i], std::string("TLocationB::") + names[i]);
    // The bat is bound through its forwarding member, so a pending flight saves by this name.
    using Action = void (TLocationB::*)();
    // If the name is not registered, FindByName gives null and the cast of null is null again, so
    // the line fails cleanly without a separate check. The same holds for the two casts below.
    EXPECT_NE(dynamic_cast<const cFunctionInfo<Action>*>(cFunctionInfoBase::FindByName("TLocationB::makeanimbat")),
              nullptr);
    using Slot = void (TLocationB::*)(ItemSlot&, std::shared_ptr<Item>&, bool);
    // One name stands for the slot handlers, which LocationTable lists with the same signature.
    // The item pointer is taken by reference and the flag by value, and both are part of the type
    // compared.
    EXPECT_NE(dynamic_cast<const cFunctionInfo<Slot>*>(cFunctionInfoBase::FindByName("TLocationB::blueeye")), nullptr);
    using Shown = void (TLocationB::*)(ActiveObject&, bool);
    EXPECT_NE(dynamic_cast<const cFunctionInfo<Shown>*>(cFunctionInfoBase::FindByName("TLocationB::showtrace")),
              nullptr);
}

// The same scheme as the test for TLocationA, with seven kinds where that one has three.
TEST(RegisteredNames, LocationDRegistersItsFiftyOneNamesOnceEachInTableOrderWithTheirKinds)
{
    using D = TLocationD;
    enum eKind { A, C, U, I, B, II, W };
    // Listed in registration order. The last two rows, at index 49 and 50, must come after all the
    // others in the registry as well.
    const std::vector<std::pair<const char*, eKind>> table = {
        {"mShowObservableTutorial", I}, {"mReset", A}, {"mMakeBat", A}, {"mMakeGlowWorm", A},
        {"mMakeMovingShadow", A}, {"mMakeEyes", A}, {"mGotoD1", C}, {"mGotoD2", C}, {"mGotoD3", C},
        {"mD1AxisClick", C}, {"mD1LaunchWheelsClick", C}, {"mD1TableClick", C}, {"mD1CentralCircleClick", C},
        {"mD1ExitClick", C}, {"mD1FireUse", U}, {"mD1CentralCircleUse", U}, {"mD1ScratchUse", U},
        {"mD1CircleUse", U}, {"mD1AxisUse", U}, {"mD1ScratchClick", C}, {"mD1ChangeFireHint", I},
        {"mD1WheelsGameExit", I}, {"mD1WheelsGameWon", A}, {"mD1CheckExitTrace", A}, {"mD2PlaySpider", A},
        {"mD2CheckRubys", A}, {"mD2OpenDoors", A}, {"mD2EnableCubbys", A}, {"mD2Face2Click", C},
        {"mD2Face1Click", C}, {"mD2Cubby1Click", C}, {"mD2Cubby2Click", C}, {"mD2SkeletonClick", C},
        {"mD2ReliefsClick", C}, {"mD2Face2Use", U}, {"mD1Face2Use", U}, {"mD2CubbyUse", U},
        {"mD2StonyPlateUse", U}, {"mD2SkeletonUse", U}, {"mD2ReliefsUse", U}, {"mD2Game1Win", B},
        {"mD2Game2Win", B}, {"mD2CubbyOpen", I}, {"mD3CubbyClick", C}, {"mD3ButtonClick", C},
        {"mD3PaintingsUse", U}, {"mD3CubbyUse", U}, {"mShowCutsceneOnEnd", A}, {"mGoNextScene", A},
        // Registered apart, after the others.
        {"mD1BlackRubyFromFire", W}, {"mD2ReturnRuby", II},
    };
    // Checks the list itself against a fixed number. Without it, a name dropped from both the
    // class and this list would leave the two sizes equal and go unnoticed here.
    ASSERT_EQ(table.size(), 51u);
    std::vector<std::string> registered;
    for (const cFunctionInfoBase* record : cFunctionInfoBase::GetRegistered())
        if (OwnerOf(record->GetName()) == "TLocationD")
            registered.push_back(record->GetName());
    // Stops before registered[i] could run past the end when fewer names are registered than
    // listed.
    ASSERT_EQ(registered.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string name = std::string("TLocationD::") + table[i].first;
        SCOPED_TRACE(name);
        EXPECT_EQ(registered[i], name) << "in the table's order";
        const cFunctionInfoBase* record = cFunctionInfoBase::FindByName(name);
        ASSERT_NE(record, nullptr);
        // One base-class pointer serves all seven kinds, since every cast result converts to it.
        // It stays null when the cast fails, so a single check after the switch covers each case.
        const cFunctionInfoBase* typed = nullptr;
        switch (table[i].second) {
        case A:
            typed = dynamic_cast<const cFunctionInfo<void (D::*)()>*>(record);
            break;
        case C:
            typed = dynamic_cast<const cFunctionInfo<void (D::*)(ActiveObject&)>*>(record);
            break;
        case U:
            // The eUseResult return type separates this kind from the handlers that return void,
            // and the item pointer must be a non-const reference to match.
            typed = dynamic_cast<const cFunctionInfo<eUseResult (D::*)(ActiveObject&, std::shared_ptr<Item>&)>*>(record);
            break;
        case I:
            typed = dynamic_cast<const cFunctionInfo<void (D::*)(int)>*>(record);
            break;
        case B:
            typed = dynamic_cast<const cFunctionInfo<void (D::*)(bool)>*>(record);
            break;
        case II:
            typed = dynamic_cast<const cFunctionInfo<void (D::*)(int, int)>*>(record);
            break;
        case W:
            // The three smart pointers are held by value in the signature. Turning one into a
            // reference would make another callee type, and this cast would give null.
            typed = dynamic_cast<const cFunctionInfo<void (D::*)(std::weak_ptr<ActiveObject>,
                                                                 std::shared_ptr<TImageExRenderable>,
                                                                 std::shared_ptr<TImageExRenderable>)>*>(record);
            break;
        }
        // Reached for every row whose record was found, also when its order check failed, so order
        // and kind are reported independently.
        EXPECT_NE(typed, nullptr) << "registered with its kind";
    }
}

} // namespace
} // namespace Mivo
