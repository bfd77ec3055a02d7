// Saved forms of a running hidden-object search, written and read back as its location's state holds them: the
// location, the search's sub-scene, then the subgame's own part. The restored list and subgame point to the live
// location, the list's completion handler is the subgame's again, and the search plays on to its end.
#include "game/core/BaseObjectTable.h"
#include "bindings/FunctionInfo.h"
#include "bindings/StoredPtr.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ExportKeys.h"
#include "scene/Scene.h"
#include "support/BindingRoundTrip.h"
#include "support/OutputCapture.h"
#include "support/TakeUseFixture.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/void_cast.hpp>

#include <sstream>

namespace Mivo {

// The test location under a class key of its own, saved as a location saves itself: each level only names its base.
class SavedTestLocation : public TTestLocation {
public:
    explicit SavedTestLocation(MivoAppBase* app = nullptr) : TTestLocation(app) {}

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TTestLocation>(*this);
        boost::serialization::void_cast_register<TTestLocation, TakeUseGamesBase>();
    }
};

} // namespace Mivo

MIVO_EXPORT_KEY(Mivo::SavedTestLocation, "SavedTestLocation")
MIVO_EXPORT_IMPLEMENT(Mivo::SavedTestLocation)

namespace Mivo {
namespace {

class HiddenObjectsSaveTest : public TakeUseFixture {
protected:
    // The game's own menu: the search's scene holds it, and the save writes it under its key.
    void SetUp() override
    {
        TakeUseFixture::SetUp();
        if (HasFatalFailure())
            return;
        mScope.reset();
        mScope.emplace(std::make_shared<TMenuWidgetSpawner>());
    }

    std::shared_ptr<SavedTestLocation> Location() { return std::static_pointer_cast<SavedTestLocation>(mLocation); }
    HOSubgame& HO() { return mLocation->HO(); }
    void Pick(const std::string& name)
    {
        Item* item = FindItem(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(mLocation->TakeItem(item)) << name;
    }
};

TEST_F(HiddenObjectsSaveTest, ARunningSearchSurvivesALocationSaveAndLoad)
{
    UseProfile(1);
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation(std::make_shared<SavedTestLocation>(&App()));
    RunFor(0.5f);
    mLocation->SwitchSubGame(&HO().GetSubGame());
    HO().Start(mLocation->GetCurrentSubGame());
    RunFor(2.1f);
    HO().GetList()->SetExtraText("kept");
    ASSERT_NO_FATAL_FAILURE(Pick("Element1"));
    RunFor(2.05f);
    ASSERT_NO_FATAL_FAILURE(Pick("Element2"));
    ASSERT_EQ(HO().GetList()->GetFlying().size(), 1u);
    ASSERT_EQ(HO().GetList()->GetPulsing().size(), 1u);

    // The location's state: the scene itself, its sub-scene records (here the search's scene), the subgame.
    const std::shared_ptr<Scene> scene = HO().GetSubGame().mScene;
    std::ostringstream out(std::ios::binary);
    SaveWithoutUnregisteredHandlers([&] {
        boost::archive::binary_oarchive ar(out);
        const std::shared_ptr<TakeUseGamesBase> self = mLocation;
        ar << self << scene;
        HO().Save(ar);
    });
    const std::string outputBefore = Stdout();

    // A load starts from a reset location.
    mLocation->mReset();
    for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
        ASSERT_EQ(BaseObjectTable::GetSlot(i), nullptr) << i;
    ASSERT_FALSE(HO().HasOwner());
    {
        sStoredPtrScope stored;
        std::istringstream in(out.str(), std::ios::binary);
        boost::archive::binary_iarchive ar(in);
        std::shared_ptr<TakeUseGamesBase> surrogate;
        std::shared_ptr<Scene> loadedScene;
        ar >> surrogate >> loadedScene;
        ASSERT_TRUE(surrogate);
        ASSERT_NE(surrogate, mLocation);
        HO().GetSubGame().mScene = loadedScene;
        HO().GetSubGame().mContainer = loadedScene->GetContentAs<ObjectsContainer>("_root.Items");
        HO().Load(ar);
        ReplaceStoredSharedPtrs(surrogate, std::static_pointer_cast<TakeUseGamesBase>(mLocation));
        ReplaceStoredRawPtrs(surrogate.get(), static_cast<TakeUseGamesBase*>(mLocation.get()));
    }
    EXPECT_EQ(Stdout(), outputBefore) << "every handler saved by name or kept out of the save";
    // What the rest of the location's state gives back: its menu in the search's scene, its lists to drive.
    HO().GetSubGame().mScene->ReplaceWithContent("_root.Menu", mLocation->GetMenu(), "Menu", true);
    mLocation->AddHiddenObjectsList(HO().GetList());

    // Owners point to the live location.
    const std::shared_ptr<HiddenObjectsList> list = HO().GetList();
    ASSERT_TRUE(list);
    EXPECT_EQ(HO().GetOwner(), mLocation);
    EXPECT_EQ(list->GetOwner(), mLocation);
    EXPECT_EQ(list->GetSelf(), list);
    EXPECT_EQ(list->GetScene(), HO().GetSubGame().mScene);
    EXPECT_EQ(HO().GetSubGame().mScene->GetContent("_root.List"), list) << "the scene's clip and the subgame share it";
    EXPECT_TRUE(HO().IsActive());
    EXPECT_TRUE(HO().IsIntroShown());
    EXPECT_TRUE(HO().GetSavedInventoryActive());
    EXPECT_EQ(HO().GetName(), TTestLocation::kHOFile);
    ASSERT_EQ(HO().GetItems().size(), 3u);
    EXPECT_EQ(HO().GetItems()[1].mLabel, "Feather");
    ASSERT_TRUE(HO().GetOnFinished());
    EXPECT_EQ(list->GetExtraText(), "kept");
    EXPECT_TRUE(list->IsStarted());
    EXPECT_TRUE(list->IsArranged());
    EXPECT_EQ(list->GetRemaining(), 3);
    ASSERT_EQ(list->GetTypes().size(), 2u);
    EXPECT_EQ(list->GetTypes()[0].mCount, 2);
    ASSERT_EQ(list->GetFlying().size(), 1u);
    EXPECT_EQ(list->GetFlying()[0].mIndex, 0) << "the flight counts for the feathers";
    ASSERT_EQ(list->GetPulsing().size(), 1u);
    EXPECT_EQ(list->GetPulsing()[0].mItem->GetName(), "Element2");

    // The restored search plays on: its handler is the subgame's, and the location's runs on the live location.
    mLocation->SetCurrentSubGame(&HO().GetSubGame());
    ASSERT_NO_FATAL_FAILURE(Pick("Element3"));
    for (int i = 0; i < 1000 && list->GetRemaining() > 0; ++i)
        Step();
    EXPECT_EQ(list->GetRemaining(), 0);
    EXPECT_TRUE(HO().IsFinished());
    RunFor(0.5f);
    EXPECT_EQ(mLocation->GetHoCompletions(), 1);
    EXPECT_EQ(Stdout(), outputBefore);
}

TEST_F(HiddenObjectsSaveTest, TheMenuCallThatShowsTheListIsSavedByName)
{
    StartLocation(std::make_shared<SavedTestLocation>(&App()));
    const std::shared_ptr<HiddenObjectsList> list = HiddenObjectsList::Create(mLocation, "Shown");
    list->mSetActive(false);
    const std::function<void()> show = nsFunctionInfo::Bind(&HiddenObjectsList::mSetActive, list, true);
    const SavedBindingHead head =
        RoundTripBinding(show, list, [](std::function<void()>& loaded, std::shared_ptr<HiddenObjectsList>& restored) {
            ASSERT_TRUE(loaded);
            ASSERT_TRUE(restored);
            EXPECT_FALSE(restored->IsActive());
            loaded();
            EXPECT_TRUE(restored->IsActive()) << "the restored call shows the restored list";
        });
    EXPECT_EQ(head.mFlag, 0);
    EXPECT_EQ(head.mName, "HiddenObjectsList::mSetActive");
    EXPECT_EQ(head.mKind, nsFunctionInfo::BindSharedArgs);
    EXPECT_EQ(head.mSize, 9);
}

} // namespace
} // namespace Mivo
