// HOSubgame: one extra sub-scene of a location made into a hidden-object search: its elements are items in the
// sub-scene and entries of a list shown in the in-game menu; while the player is there the inventory is off,
// an own cursor may show, picked items go to the list, and a tutorial runs once per profile.
#pragma once

#include "game/core/TakeUseGamesBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boost {
namespace archive {
class binary_oarchive;
class binary_iarchive;
} // namespace archive
} // namespace boost

namespace Mivo {

class HiddenObjectsList;
class Image;
class Item;

class HOSubgame {
public:
    using Action = std::function<void()>;
    using sSubGame = TakeUseGamesBase::sSubGame;

    // One element as the scene file names it.
    struct sItemDesc {
        std::string mType;
        std::string mObjectVar;
        std::string mLabel;
        std::string mDefVar;

        template <class Archive>
        void serialize(Archive& ar, const unsigned int version);
    };

    // The cursor table entry of the own cursor.
    static constexpr int kCursorEntry = 15;
    static constexpr const char* kListName = "HOSubGame";
    static constexpr const char* kTutorialFile = "properties\\localized\\Tutorial.xml";
    // The profile's record of the tutorial.
    static constexpr const char* kTutorialDone = "HOTutorial";

    HOSubgame();
    // Empties cursor entry 15.
    virtual ~HOSubgame();
    HOSubgame(const HOSubgame&) = delete;
    HOSubgame& operator=(const HOSubgame&) = delete;

    // Every field back to its start; the sub-scene record keeps its place.
    void Reset();
    void SetOnFinished(const Action& action) { mOnFinished = action; }
    // The owner once the elements were loaded.
    std::shared_ptr<TakeUseGamesBase> GetOwner() const;
    // Loads the scene file into the own sub-scene and builds the list and the elements' items in it.
    void LoadElements(const std::string& sceneName, const std::shared_ptr<TakeUseGamesBase>& owner);
    // The owner's current sub-scene changed: entering or leaving the search.
    void OnSubGameChanged(sSubGame* current);
    void Start(sSubGame* current) { OnSubGameChanged(current); }
    // The owner's item-picked hook: the carried item goes to the list when it wants it.
    void OfferPickedItem();
    void Activate() { OfferPickedItem(); }
    // Every frame: the own cursor while the search is on screen and nothing covers it.
    virtual void UpdateCursor();
    void Refresh() { UpdateCursor(); }
    void ShowTutorial(int step);
    // Read back into a location the player stands in: a lesson the save cut short is given again from its start.
    void ResumeAfterLoad();

    // The subgame's part of its location's state.
    void Save(boost::archive::binary_oarchive& ar) const;
    void Load(boost::archive::binary_iarchive& ar);

    sSubGame& GetSubGame() { return mSubGame; }
    std::shared_ptr<HiddenObjectsList> GetList() const { return mList; }
    const std::string& GetName() const { return mName; }
    std::shared_ptr<Item> GetFirstItem() const { return mFirstItem; }
    const Action& GetOnFinished() const { return mOnFinished; }
    const std::vector<sItemDesc>& GetItems() const { return mItems; }
    const std::string& GetCursorImageName() const { return mCursorImageName; }
    bool HasOwner() const { return mHasOwner; }
    bool IsActive() const { return mActive; }
    bool IsFinished() const { return mFinished; }
    bool UsesCustomCursor() const { return mUseCustomCursor; }
    bool IsIntroShown() const { return mIntroShown; }
    bool GetSavedInventoryActive() const { return mSavedInventoryActive; }

private:
    bool Init(const std::string& sceneName, const std::shared_ptr<TakeUseGamesBase>& owner);
    // The list's completion handler.
    void OnListFinished();
    void BindList();
    std::shared_ptr<TakeUseGamesBase> LiveOwner() const;

    std::shared_ptr<HiddenObjectsList> mList;
    std::weak_ptr<TakeUseGamesBase> mOwner;
    sSubGame mSubGame;
    std::string mName;
    std::shared_ptr<Item> mFirstItem;
    Action mOnFinished;
    bool mHasOwner;
    bool mActive;
    bool mFinished;
    bool mUseCustomCursor;
    bool mIntroShown;
    bool mSavedInventoryActive;
    std::string mCursorImageName;
    Image* mCursorImage;
    std::vector<sItemDesc> mItems;
};

} // namespace Mivo
