// TLocationB: construction, resource groups, its own fields in the location save and its named handlers. The
// handlers' play comes with the entrance's scene.
#include "game/locations/LocationB.h"

#include "app/MivoAppBase.h"
#include "app/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/minigames/SlidersMinigame.h"
#include "scene/Command.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>

namespace Mivo {

TLocationB::TLocationB()
{
    SetUpSubGames({&mSubGame}, {&mHiddenObjects}, true);
}

TLocationB::TLocationB(MivoAppBase* app) : TLocationBase(app)
{
    SetUpSubGames({&mSubGame}, {&mHiddenObjects});
    mHelpHintShown = true;
    mHiddenObjectsDone = false;
    mSlidersSolved = false;
}

TLocationB::~TLocationB()
{
    ReleaseShared();
    mGateArrow.reset();
    mLeftSnake.reset();
    mRightSnake.reset();
    mGateButton.reset();
    mChildrenTrace.reset();
    mGreenEye.reset();
    mBlueEye.reset();
    mOrangeEye.reset();
    mWhiteEye.reset();
    mGatePointer.reset();
}

const TLocationBase::sLocationDesc& TLocationB::GetDesc() const
{
    static const sLocationDesc desc = [] {
        sLocationDesc d;
        d.mNotebookId = "B";
        d.mSceneFiles = {kSceneFile};
        d.mCriticalMoments = "properties/CryticMoments/B.xml";
        return d;
    }();
    return desc;
}

void TLocationB::BeginLocation()
{
    AddCommand(nsFunctionInfo::Bind(&TLocationB::MakeAnimBatForward, this), 0.0f, 5.0f + RandFloat(10.0f));
    StartSceneInit();
}

void TLocationB::GetResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("EntranceGame");
    atlases.push_back("properties/atlases/Location_B_atlas.xml");
}

void TLocationB::GetMinigameResourceGroups(NameList& groups, NameList& atlases)
{
    groups.push_back("SlidersGame");
    groups.push_back("Cutscene2");
    atlases.push_back("properties/atlases/Minigame_Sliders_atlas.xml");
    atlases.push_back("properties/atlases/Cutscene2_atlas.xml");
}

void TLocationB::OnItemPicked()
{
    mHiddenObjects.Activate();
    TakeUseGamesBase::OnItemPicked();
}

void TLocationB::ResetOwnState()
{
    mGateArrow.reset();
    mLeftSnake.reset();
    mRightSnake.reset();
    mGateButton.reset();
    mChildrenTrace.reset();
    mGreenEye.reset();
    mBlueEye.reset();
    mOrangeEye.reset();
    mWhiteEye.reset();
    mBlueEyeReward = true;
    mGreenEyeReward = false;
    mOrangeEyeReward = true;
    mWhiteEyeReward = true;
    mTraceFound = false;
    mGatePointer.reset();
    mCorrectCrystals = 0;
    mPlacedCrystals = 0;
    mWallHoleOpen = false;
    for (std::shared_ptr<TCommand>* spare : {&mSpareCommandA, &mSpareCommandB})
        if (*spare) {
            GetCommandManager().Remove(*spare);
            spare->reset();
        }
}

TLocationB::sState TLocationB::GetState() const
{
    sState s;
    s.mBlueEyeReward = mBlueEyeReward;
    s.mGreenEyeReward = mGreenEyeReward;
    s.mOrangeEyeReward = mOrangeEyeReward;
    s.mWhiteEyeReward = mWhiteEyeReward;
    s.mTraceFound = mTraceFound;
    s.mHelpHintShown = mHelpHintShown;
    s.mWallHoleOpen = mWallHoleOpen;
    s.mHiddenObjectsDone = mHiddenObjectsDone;
    s.mCorrectCrystals = mCorrectCrystals;
    s.mPlacedCrystals = mPlacedCrystals;
    s.mSlidersSolved = mSlidersSolved;
    return s;
}

void TLocationB::SetState(const sState& s)
{
    mBlueEyeReward = s.mBlueEyeReward;
    mGreenEyeReward = s.mGreenEyeReward;
    mOrangeEyeReward = s.mOrangeEyeReward;
    mWhiteEyeReward = s.mWhiteEyeReward;
    mTraceFound = s.mTraceFound;
    mHelpHintShown = s.mHelpHintShown;
    mWallHoleOpen = s.mWallHoleOpen;
    mHiddenObjectsDone = s.mHiddenObjectsDone;
    mCorrectCrystals = s.mCorrectCrystals;
    mPlacedCrystals = s.mPlacedCrystals;
    mSlidersSolved = s.mSlidersSolved;
}

void TLocationB::WriteState(boost::archive::binary_oarchive& ar)
{
    ar << mBlueEyeReward << mGreenEyeReward << mOrangeEyeReward << mWhiteEyeReward << mTraceFound
       << mHelpHintShown;
    ar << mGateArrow << mLeftSnake << mRightSnake << mGateButton << mChildrenTrace;
    ar << mSpareCommandA << mSpareCommandB;
    // The only step it ever holds is unregistered: written empty.
    const std::function<void()> afterTrace;
    nsFunctionInfo::SaveFunction(ar, afterTrace);
    ar << mGreenEye << mBlueEye << mOrangeEye << mWhiteEye;
    ar << mWallHoleOpen << mHiddenObjectsDone << mCorrectCrystals << mPlacedCrystals << mSlidersSolved;
    ar << mGatePointer << mBlueCrystalHint << mOrangeCrystalHint << mWhiteCrystalHint;
    mHiddenObjects.Save(ar);
}

void TLocationB::ReadState(boost::archive::binary_iarchive& ar)
{
    ar >> mBlueEyeReward >> mGreenEyeReward >> mOrangeEyeReward >> mWhiteEyeReward >> mTraceFound >>
        mHelpHintShown;
    ar >> mGateArrow >> mLeftSnake >> mRightSnake >> mGateButton >> mChildrenTrace;
    ar >> mSpareCommandA >> mSpareCommandB;
    nsFunctionInfo::LoadFunction(ar, mAfterTraceStep);
    ar >> mGreenEye >> mBlueEye >> mOrangeEye >> mWhiteEye;
    ar >> mWallHoleOpen >> mHiddenObjectsDone >> mCorrectCrystals >> mPlacedCrystals >> mSlidersSolved;
    ar >> mGatePointer >> mBlueCrystalHint >> mOrangeCrystalHint >> mWhiteCrystalHint;
    mHiddenObjects.Load(ar);
}

// ---------------------------------------------------------------- handlers: their play comes with the scene

void TLocationB::makeanimbat() {}
void TLocationB::trunkuse(ActiveObject&) {}
void TLocationB::statuteuse(ActiveObject&) {}
void TLocationB::leftsnakeclick(ActiveObject&) {}
void TLocationB::rightsnakeclick(ActiveObject&) {}
void TLocationB::gateclick(ActiveObject&) {}
void TLocationB::childrentrace(ActiveObject&) {}
void TLocationB::blueeye(ItemSlot&, std::shared_ptr<Item>&, bool) {}
void TLocationB::orangeEye(ItemSlot&, std::shared_ptr<Item>&, bool) {}
void TLocationB::greenEye(ItemSlot&, std::shared_ptr<Item>&, bool) {}
void TLocationB::whiteEye(ItemSlot&, std::shared_ptr<Item>&, bool) {}
void TLocationB::eyeInOut(ItemSlot&, std::shared_ptr<Item>&, bool) {}
eUseResult TLocationB::leftsnakeint(ActiveObject&, std::shared_ptr<Item>&) { return UseNotHandled; }
eUseResult TLocationB::rightsnakeinit(ActiveObject&, std::shared_ptr<Item>&) { return UseNotHandled; }
eUseResult TLocationB::wallholeuse(ActiveObject&, std::shared_ptr<Item>&) { return UseNotHandled; }
void TLocationB::showtrace(ActiveObject&, bool) {}
void TLocationB::makeanimalsound() {}
void TLocationB::mOnHoCompleted() {}
void TLocationB::mActivateSlidersGate() {}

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
MIVO_REGISTER_HANDLER_AS(TLocationB, MakeAnimBatForward, "TLocationB::makeanimbat");
MIVO_REGISTER_HANDLER(TLocationB, mOnHoCompleted);
MIVO_REGISTER_HANDLER(TLocationB, mActivateSlidersGate);

} // namespace Mivo

MIVO_LOCATION_IMPLEMENT(Mivo::TLocationB, "TLocationB")
