// TakeUseGamesBase: its state in the location save. The scene writes its class name, itself, its menu, its
// sub-scene records, the current sub-scene, its members, the location's own fields and the menu's state; a
// load reads them into the live scene and re-points what the archive's surrogate copies stood for.
#include "game/core/TakeUseGamesBase.h"

#include "bindings/StoredPtr.h"
#include "game/core/BaseObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scene/SceneArchive.h"
#include "widgets/ButtonEx.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <map>
#include <vector>

namespace Mivo {

template <class Archive>
void TakeUseGamesBase::serialize(Archive& ar, const unsigned int)
{
    ar& boost::serialization::base_object<GamesBase>(*this);
}

MIVO_SCENE_ARCHIVE_INSTANTIATE(TakeUseGamesBase)

// ---------------------------------------------------------------- sub-scenes

std::vector<TRect<float>> TakeUseGamesBase::GetThingsInPlay() const
{
    std::vector<TRect<float>> areas;
    if (mCurrentSubGame == nullptr)
        return areas;
    for (const std::shared_ptr<BaseObject>& object : mCurrentSubGame->mObjects) {
        const std::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
        if (!button || !object->IsVisible() || !object->IsActive() || !button->mMouseVisible ||
            button->mWidth <= 0 || button->mHeight <= 0)
            continue;
        const TPoint<int> at = button->GetAbsPos();
        areas.emplace_back(static_cast<float>(at.mX), static_cast<float>(at.mY), static_cast<float>(button->mWidth),
                           static_cast<float>(button->mHeight));
    }
    return areas;
}

int TakeUseGamesBase::GetCurrentSubGameIndex() const
{
    for (size_t i = 0; i < mSubGames.size() && mSubGames[i] != nullptr; ++i)
        if (mSubGames[i] == mCurrentSubGame)
            return static_cast<int>(i);
    return -1;
}

void TakeUseGamesBase::SetCurrentSubGameByIndex(int index)
{
    if (mSubGames.empty() || mSubGames.front() == nullptr)
        return;
    const bool inside = index >= 0 && static_cast<size_t>(index) < mSubGames.size();
    SetCurrentSubGame(inside ? mSubGames[static_cast<size_t>(index)] : mSubGames.front());
}

void TakeUseGamesBase::SaveSubGame(boost::archive::binary_oarchive& ar, const sSubGame& s)
{
    const uint32_t count = static_cast<uint32_t>(s.mObjects.size());
    ar << count;
    for (const std::shared_ptr<BaseObject>& object : s.mObjects)
        ar << object;
    ar << s.mSlots << s.mScene << s.mContainer << s.mStartHint << s.mStartSound << s.mHighlightPos;
    ar << s.mVisited << s.mHighlight << s.mSettingsRead << s.mAutoShowStartHint << s.mNoWalkSound;
}

void TakeUseGamesBase::LoadSubGame(boost::archive::binary_iarchive& ar, sSubGame& s)
{
    uint32_t count = 0;
    ar >> count;
    // One by one, reserving nothing: the count comes from the file.
    for (uint32_t i = 0; i < count; ++i) {
        std::shared_ptr<BaseObject> object;
        ar >> object;
        s.mObjects.push_back(std::move(object));
    }
    s.mSlots.clear();
    ar >> s.mSlots >> s.mScene >> s.mContainer >> s.mStartHint >> s.mStartSound >> s.mHighlightPos;
    ar >> s.mVisited >> s.mHighlight >> s.mSettingsRead >> s.mAutoShowStartHint >> s.mNoWalkSound;
}

// ---------------------------------------------------------------- the own state

void TakeUseGamesBase::SaveOwnState(boost::archive::binary_oarchive& ar)
{
    const std::string name = GetClassName();
    ar << name;
    const TakeUseGamesBase* self = this;
    ar << self;
    const std::shared_ptr<TakeUseGamesBase> selfPtr = GetSelfPtr();
    ar << selfPtr;
    // As the scene holds it: the interface's one implementation, through its export key.
    ar << mMenu;
    for (const sSubGame* s : mSubGames)
        if (s != nullptr)
            SaveSubGame(ar, *s);
    const int32_t index = GetCurrentSubGameIndex();
    ar << index;
    TakeUseGamesBase::SaveTakeUseState(ar);
    SaveTakeUseState(ar);
    if (mMenu)
        mMenu->save(ar);
}

void TakeUseGamesBase::LoadOwnState(boost::archive::binary_iarchive& ar)
{
    std::string name;
    ar >> name;
    // The save of another location: left as it is, and so is this scene.
    if (name != GetClassName())
        return;

    // The list holds only what this load reads, and nothing of it outlives the load.
    sStoredPtrScope storedPointers;
    // Objects and scenes read from the archive take the current scene as their owner.
    SetCurrentScene(this);
    mMenuResetPending = false;
    mReset();
    HidePanel();
    OnModalClick();
    mCommands.RemoveAll();
    // The reset leaves the tracked steps listed; the save brings its own, and the old ones may hold objects
    // whose table slots the saved objects take again.
    mTrackedCommands.clear();

    // The archive builds a surrogate scene and menu; they only stand for the live ones until the end.
    TakeUseGamesBase* rawSurrogate = nullptr;
    std::unique_ptr<TakeUseGamesBase> rawOwner;
    std::shared_ptr<TakeUseGamesBase> sharedSurrogate;
    std::shared_ptr<TMenuWidget> menuSurrogate;
    try {
        ar >> rawSurrogate;
        rawOwner.reset(rawSurrogate);
        ar >> sharedSurrogate;
        // The shared pointer owns the surrogate it designates.
        if (sharedSurrogate && sharedSurrogate.get() == rawSurrogate)
            rawOwner.release();
        ar >> menuSurrogate;

        for (sSubGame* s : mSubGames)
            if (s != nullptr)
                LoadSubGame(ar, *s);
        int32_t index = -1;
        ar >> index;
        SetCurrentSubGameByIndex(index);
        TakeUseGamesBase::LoadTakeUseState(ar);
        LoadTakeUseState(ar);
        if (mMenu)
            mMenu->load(ar);

        ReplaceStoredSharedPtrs(menuSurrogate, mMenu);
        ReplaceStoredSharedPtrs(sharedSurrogate, GetSelfPtr());
        ReplaceStoredRawPtrs(rawSurrogate, this);
        ClearStoredPtrs();
    } catch (...) {
        // Whatever of the broken state still designates a surrogate finds it alive until this scene goes.
        mFailedLoadSurrogates.push_back(std::shared_ptr<TakeUseGamesBase>(std::move(rawOwner)));
        mFailedLoadSurrogates.push_back(sharedSurrogate);
        mFailedLoadSurrogates.push_back(menuSurrogate);
        throw;
    }

    // The archive made each object's button as it first met the object (the HUD's hints come before the
    // sub-scenes' lists), which stacked them in no order a build would give.
    RestoreObjectButtonOrder();
    HidePanel();
    OnModalClick();
    // What was under way when the save was written ends now, as it would have without the leave.
    FinishStoryStepsInFlight();
    CancelPending();
}

void TakeUseGamesBase::RestoreObjectButtonOrder()
{
    std::map<WidgetContainer*, std::vector<Widget*>> orders;
    for (const sSubGame* s : mSubGames) {
        if (s == nullptr)
            continue;
        for (const std::shared_ptr<BaseObject>& object : s->mObjects) {
            const std::shared_ptr<ButtonEx> button = object ? object->GetButton() : nullptr;
            if (!button || button->mParent == nullptr)
                continue;
            if (const auto item = std::dynamic_pointer_cast<Item>(object))
                if (std::dynamic_pointer_cast<Inventory>(item->GetContainer()))
                    continue;
            orders[button->mParent].push_back(button.get());
        }
    }
    for (auto& [parent, order] : orders)
        parent->Rearrange(order);
}

void TakeUseGamesBase::SaveTakeUseState(boost::archive::binary_oarchive& ar)
{
    SaveSceneState(ar);
    ar << mInventory << mCarried << mIdleTime;
    ar << mCombo << mComboDivider << mComboPoints << mCorrectActionPoints;
    ar << mItemActionsEnabled << mGlimmerEnabled << mHiddenObjectsCreated;
    ar << mHiddenObjectsName;
    ar << mHints;
}

void TakeUseGamesBase::LoadTakeUseState(boost::archive::binary_iarchive& ar)
{
    LoadSceneState(ar);
    ar >> mInventory >> mCarried >> mIdleTime;
    ar >> mCombo >> mComboDivider >> mComboPoints >> mCorrectActionPoints;
    ar >> mItemActionsEnabled >> mGlimmerEnabled >> mHiddenObjectsCreated;
    ar >> mHiddenObjectsName;
    mHints.clear();
    ar >> mHints;
    // The done table follows the steps; a later step of the same number wins.
    mDoneSteps.fill(0);
    for (const HintPtr& hint : mHints)
        if (hint && hint->GetStep() >= 0 && hint->GetStep() <= kLastStep)
            mDoneSteps[static_cast<size_t>(hint->GetStep())] = hint->IsDone() ? 1 : 0;
}

void TakeUseGamesBase::RestartAfterFailedLoad()
{
    // Nothing the broken load brought in is kept: its steps and actions may be bound to surrogates.
    mTrackedCommands.clear();
    mDetachAction = nullptr;
    GamesBase::RestartAfterFailedLoad();
    mSkipNextLoad = true;
}

} // namespace Mivo
