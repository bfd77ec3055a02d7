// HOSubgame: building the search from its scene file, entering and leaving it, the own cursor, the tutorial and
// the saved form.
#include "game/core/HOSubgame.h"

#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "base/ICursorManager.h"
#include "base/System.h"
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtrLoad.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "game/profile/ProfileAccess.h"
#include "game/core/SearchTexts.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <cstdio>

namespace Mivo {

namespace {

constexpr float kStartHintFade = 0.2f;
constexpr float kFindZoom = 1.0f;
// Where the tutorial points: the list, then the place the found items go.
const MivoVector2 kListPoint(512.0f, 700.0f);
const MivoVector2 kFoundPoint(300.0f, 705.0f);

// The format must take exactly one int: Numbered("Element%dName", 3) gives "Element3Name".
// snprintf cuts a longer result at 63 characters instead of writing past the buffer.
std::string Numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

// Without a cursor manager this does nothing, so the destructor can call it with no check of its
// own.
void SetCursorEntry(Image* image)
{
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursorImage(HOSubgame::kCursorEntry, image);
}

// Id 0 is what this class sets whenever the own cursor must not show.
void SetCurrentCursor(int id)
{
    if (const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager())
        cursors->SetCursor(id);
}

} // namespace

HOSubgame::HOSubgame()
    : mHasOwner(false), mActive(false), mFinished(false), mUseCustomCursor(false), mIntroShown(false),
      mSavedInventoryActive(true), mCursorImage(nullptr)
{
    Reset();
}

// The cursor entry is one slot for every HOSubgame, so it is emptied here even if this one never
// filled it. Another subgame that still needs it finds it null in UpdateCursor and puts its own
// image back.
HOSubgame::~HOSubgame()
{
    SetCursorEntry(nullptr);
}

// mSubGame is reset in place and not replaced, because its address is its identity:
// OnSubGameChanged and OfferPickedItem compare the owner's current sub-scene with &mSubGame.
void HOSubgame::Reset()
{
    mList.reset();
    mOwner.reset();
    mSubGame.Reset();
    mName.clear();
    mFirstItem.reset();
    mOnFinished = nullptr;
    mHasOwner = false;
    mActive = false;
    mFinished = false;
    mUseCustomCursor = false;
    mIntroShown = false;
    mSavedInventoryActive = true;
    mCursorImage = nullptr;
    mItems.clear();
}

// Null until LoadElements has run to its end or a saved state has set mHasOwner. Code that needs
// the owner regardless of that uses LiveOwner.
std::shared_ptr<TakeUseGamesBase> HOSubgame::GetOwner() const
{
    return mHasOwner ? mOwner.lock() : nullptr;
}

// The owner is held weakly, so the subgame does not keep its location alive. The result can be
// null at any call and must be checked and held for as long as it is used.
std::shared_ptr<TakeUseGamesBase> HOSubgame::LiveOwner() const
{
    return mOwner.lock();
}

void HOSubgame::BindList()
{
    // Not a named handler: the subgame binds it again when its state is read.
    if (mList)
        mList->SetOnAllFound(nsFunctionInfo::Transient([this] { OnListFinished(); }));
}

// ---------------------------------------------------------------- building

bool HOSubgame::Init(const std::string& sceneName, const std::shared_ptr<TakeUseGamesBase>& owner)
{
    // Refused before any field is touched.
    if (!owner || sceneName.empty())
        return false;
    mFirstItem.reset();
    mName = sceneName;
    mOwner = owner;
    // The items made next go into this sub-scene.
    owner->SetCurrentSubGame(&mSubGame);

    // With a live owner Create does not return null, so the calls below go without a check. It
    // also registers the list with the owner.
    mList = HiddenObjectsList::Create(owner, kListName);
    BindList();
    // Draw uses this colour only when recolouring is on; the strike-out marks a found entry either
    // way.
    mList->SetFoundColor(Color(255, 255, 255, 255));
    mList->SetStrikeOut(true);
    mList->SetDrawBackground(false);
    // The cross-out image is static, so this sets it for every list and not just this one.
    HiddenObjectsList::SetCrossOutImage("IMAGE_GUI_CRUSH_LINE");
    // Arrange later works out y anew, and x too when there is a single column. With several
    // columns the 15 stays as the margin on both sides.
    mList->SetTextOrigin(15, 3);

    if (MivoAppBase* app = GetMivoApp())
        app->LoadProperties(kTutorialFile, false);
    if (!mSubGame.mScene->Load(mName))
        return false;

    const Scene& scene = *mSubGame.mScene;
    int value = 0;
    // When GetIntVar returns false the list keeps its 99 rows per column, which puts up to 99
    // entries in one column.
    if (scene.GetIntVar("ListColSize", value, 0))
        mList->SetRowsPerColumn(value);
    if (scene.GetIntVar("ListColSpace", value, 0))
        mList->SetColumnSpacing(value);
    scene.GetBoolVar("UseCustomCursor", mUseCustomCursor, mUseCustomCursor);
    if (mUseCustomCursor)
        scene.GetStringVar("CustomCursorImage", mCursorImageName, mCursorImageName);

    if (const std::shared_ptr<TMenuWidget> menu = owner->GetMenu())
        scene.ReplaceWithContent("_root.Menu", menu, "Menu", true);
    scene.ReplaceWithContent("_root.Items", mSubGame.mContainer, "Items", true);
    scene.ReplaceWithContent("_root.List", mList, "List", true);

    // A missing image leaves mCursorImage null. That is not final: UpdateCursor looks the name up
    // again while the cursor entry is empty.
    if (mUseCustomCursor && !mCursorImageName.empty()) {
        ResourceManager* resources = GetGlobalResourceManager();
        mCursorImage = resources != nullptr && resources->HasImage(mCursorImageName)
                           ? resources->GetImage(mCursorImageName)
                           : nullptr;
        SetCursorEntry(mCursorImage);
    }
    return true;
}

// Builds each element twice over, as a list entry and as an item in the sub-scene. The type ties
// them together later, when the list looks for an open entry matching the picked item's type.
// Elements are numbered from 1: a count of 2 reads Element1Name, Element1Type, then Element2Name,
// Element2Type, and names the variables Element1, Element1Def and so on.
void HOSubgame::LoadElements(const std::string& sceneName, const std::shared_ptr<TakeUseGamesBase>& owner)
{
    if (!Init(sceneName, owner))
        return;
    mItems.clear();
    const Scene& scene = *mSubGame.mScene;
    int count = 0;
    scene.GetIntVar("ElementsCount", count, 0);
    for (int e = 1; e <= count; ++e) {
        sItemDesc desc;
        scene.GetStringVar(Numbered("Element%dName", e), desc.mLabel, std::string());
        scene.GetStringVar(Numbered("Element%dType", e), desc.mType, std::string());
        desc.mObjectVar = Numbered("Element%d", e);
        desc.mDefVar = Numbered("Element%dDef", e);
        mItems.push_back(desc);
        mList->AddHiddenObject(desc.mLabel, desc.mType);
        // The descriptor borrows the strings of desc through c_str(), so desc must stay alive and
        // unchanged during this call.
        const std::shared_ptr<Item> item =
            owner->CreateItem(sItemDescriptor{desc.mObjectVar.c_str(), desc.mType.c_str(), desc.mDefVar.c_str()});
        if (!item)
            continue;
        // The first item that could be made, not simply element 1, is the one the tutorial will
        // point at.
        if (!mFirstItem)
            mFirstItem = item;
        owner->PlaceObject(item, 0.0f, 0.0f, true);
        owner->AddPickHint(1000, &mSubGame, item->GetName(), 1);
    }
    // Columns depend on the number of entries and on the widest text, so this waits until the last
    // entry is in.
    mList->Arrange();
    // Set last: until then OnSubGameChanged returns at once, so a change of sub-scene during a
    // first build is not taken for the player entering.
    mHasOwner = true;
    mActive = false;
}

// ---------------------------------------------------------------- playing

void HOSubgame::OnSubGameChanged(sSubGame* current)
{
    const std::shared_ptr<TakeUseGamesBase> owner = LiveOwner();
    if (!owner || !mHasOwner || mFinished)
        return;
    const bool entering = current == &mSubGame;
    // Acts on a real change only. A second "entering" call would otherwise save the inventory as
    // off, since the first one switched it off, and leaving would then restore the wrong state.
    if (entering == mActive)
        return;
    mActive = entering;
    const std::shared_ptr<Inventory> inventory = owner->GetInventory();
    if (!entering) {
        // Restores the state saved on entry instead of simply switching on, so an inventory that
        // was off before stays off.
        if (inventory)
            inventory->mSetActive(mSavedInventoryActive);
        // The own cursor stays behind in the search.
        if (mUseCustomCursor)
            SetCurrentCursor(0);
        return;
    }
    if (mList) {
        // Must run while this sub-scene is current, because the list takes its scene from the
        // owner's current one. The list is then switched off, and the handler given to ChangeMode
        // below switches it on again.
        mList->Start();
        mList->mSetActive(false);
    }
    // Read before the inventory is switched off below. A location without an inventory counts as
    // active.
    mSavedInventoryActive = inventory ? inventory->IsActive() : true;
    owner->ReturnCarriedItem();
    if (inventory)
        inventory->mSetActive(false);
    if (const std::shared_ptr<TMenuWidget> menu = owner->GetMenu()) {
        menu->SetMode(0);
        if (mList)
            menu->ChangeMode(1, nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, mList, true));
        else
            menu->ChangeMode(1, nullptr);
    }
    // The flag is part of the saved state, so coming back to the search, even after a load, brings
    // neither hint nor lesson from here.
    if (!mIntroShown) {
        std::string hint;
        mSubGame.mScene->GetStringVar("LocationStartHint", hint, std::string());
        // A text kept for "How to play" leaves the entry to the lesson.
        bool showHint = true;
        mSubGame.mScene->GetBoolVar("mbMajorHintAutoShow", showHint, true);
        if (!hint.empty() && showHint) {
            owner->ShowMessage(hint, kStartHintFade, nullptr);
            // Letting go of the item marks that no lesson is under way, which keeps
            // ResumeAfterLoad from starting one.
            mFirstItem.reset();
        } else {
            ShowTutorial(0);
        }
        mIntroShown = true;
    }
}

void HOSubgame::OfferPickedItem()
{
    const std::shared_ptr<TakeUseGamesBase> owner = LiveOwner();
    if (!owner || !mActive || mFinished || !mList || owner->GetCurrentSubGame() != &mSubGame)
        return;
    // The owner's own pointer goes in by reference: when the list accepts the item it resets that
    // pointer, which empties the player's hand. A refused item stays carried.
    if (owner->GetCarried())
        mList->TryPickItem(owner->GetCarriedRef());
}

void HOSubgame::UpdateCursor()
{
    const std::shared_ptr<TakeUseGamesBase> owner = LiveOwner();
    // Once the search is left or finished this no longer touches the cursor, so OnSubGameChanged
    // and OnListFinished each have to set cursor 0 themselves.
    if (!owner || !mActive || mFinished || !mUseCustomCursor)
        return;
    const std::shared_ptr<TMenuWidget> menu = owner->GetMenu();
    const std::shared_ptr<ICursorManager> cursors = System::GetCursorManager();
    if (!menu || !cursors)
        return;
    // The entry may have been emptied by another subgame's destructor. Refilling it when null
    // costs one lookup, not one per frame, once an image is there.
    if (cursors->GetCursorImage(kCursorEntry) == nullptr) {
        if (mCursorImage == nullptr && !mCursorImageName.empty()) {
            ResourceManager* resources = GetGlobalResourceManager();
            if (resources != nullptr && resources->HasImage(mCursorImageName))
                mCursorImage = resources->GetImage(mCursorImageName);
        }
        cursors->SetCursorImage(kCursorEntry, mCursorImage);
    }
    const bool own = !menu->IsMenuOpen() && !menu->IsQuestionScreenShown() && !menu->IsInputBlocked() &&
                     cursors->GetCustomCursors();
    cursors->SetCursor(own ? kCursorEntry : 0);
}

void HOSubgame::OnListFinished()
{
    // From here on the entry, pick, cursor and resume paths all return early.
    mFinished = true;
    NoteGameEvent("won", "search " + mName);
    if (mUseCustomCursor)
        SetCurrentCursor(0);
    const std::shared_ptr<TakeUseGamesBase> owner = LiveOwner();
    // Queued with the owner's leave delay and not called here, since this runs inside the list's
    // own Finish. Without an owner the action is not run.
    if (mOnFinished && owner)
        owner->AddCommand(mOnFinished, owner->GetLeaveDelay());
}

// Each step hands the next one to the owner as the handler of its message or zoom, so 0, 1, 2 and
// 3 follow one another as those end. The profile is checked at every step, and other step numbers
// do nothing.
void HOSubgame::ShowTutorial(int step)
{
    const std::shared_ptr<TakeUseGamesBase> owner = LiveOwner();
    if (!owner || ProfileIsGameCompleted(kTutorialDone))
        return;
    switch (step) {
    case 0:
        owner->ShowLongMessage(SearchTexts::kHoTutLaunch.mId,
                               nsFunctionInfo::Transient([this] { ShowTutorial(1); }));
        break;
    case 1:
        owner->ZoomToPoint(SearchTexts::kHoTutList.mId, kListPoint.x, kListPoint.y,
                           nsFunctionInfo::Transient([this] { ShowTutorial(2); }), true, true);
        break;
    case 2:
        // With no item to point at, the chain stops here and the profile is not marked.
        if (!mFirstItem)
            break;
        // The pointer comes with the words: the lesson waits for the item with its text up.
        owner->ShowModalMessage(SearchTexts::kHoTutFind.mId, nullptr);
        owner->ZoomToObject(mFirstItem->GetButton(), nsFunctionInfo::Transient([this] { ShowTutorial(3); }), "",
                            kFindZoom);
        break;
    case 3:
        owner->ZoomToPoint(SearchTexts::kHoTutFound.mId, kFoundPoint.x, kFoundPoint.y, nullptr, true, true);
        // Recorded as the last text goes up, because that text has no handler to do it afterwards.
        // Dropping the item then tells ResumeAfterLoad that the lesson is over.
        ProfileAddCompletedGame(kTutorialDone);
        mFirstItem.reset();
        break;
    default:
        break;
    }
}

void HOSubgame::ResumeAfterLoad()
{
    // The lesson's steps wait on texts and zooms that a save does not keep. The first item is held only while the
    // lesson is under way; while it still lies unfound the lesson can point at it again.
    const std::shared_ptr<TakeUseGamesBase> owner = LiveOwner();
    if (!owner || !mActive || mFinished || !mIntroShown || !mFirstItem || owner->GetCurrentSubGame() != &mSubGame)
        return;
    if (!mFirstItem->IsActive() || !mFirstItem->IsShown())
        return;
    // The step reached is not stored, so the lesson begins again at 0. ShowTutorial itself returns
    // if the profile already has it.
    ShowTutorial(0);
}

// ---------------------------------------------------------------- saved form

template <class Archive>
void HOSubgame::sItemDesc::serialize(Archive& ar, const unsigned int)
{
    // This order is the saved format; a changed order makes existing saves unreadable.
    ar& mType& mObjectVar& mLabel& mDefVar;
}

// Load must read these in exactly the same order, including the finish action between the two
// groups. The list and first item go through shared pointers, so Boost keeps them one object with
// other references in the same archive.
void HOSubgame::Save(boost::archive::binary_oarchive& ar) const
{
    ar << mList << mOwner << mName << mFirstItem;
    nsFunctionInfo::SaveFunctor(ar, mOnFinished);
    ar << mHasOwner << mActive << mFinished << mUseCustomCursor << mIntroShown << mSavedInventoryActive;
    ar << mItems;
}

void HOSubgame::Load(boost::archive::binary_iarchive& ar)
{
    ar >> mList;
    // The list's completion handler is a transient one, so it has to be attached again as soon as
    // the list exists. A null list is left alone.
    BindList();
    LoadStoredWeakPtr(ar, mOwner);
    ar >> mName >> mFirstItem;
    nsFunctionInfo::LoadFunction(ar, mOnFinished);
    ar >> mHasOwner >> mActive >> mFinished >> mUseCustomCursor >> mIntroShown >> mSavedInventoryActive;
    ar >> mItems;
}

} // namespace Mivo
