// Stored pointers: a location state read back into surrogates and re-pointed at the live location and menu,
// the holders' matching rules, and the list emptied around interrupted loads.
#include "bindings/FunctionInfoRecord.h"

#include "BindingArchives.h"
#include "resources/ExportKeys.h"
#include "support/OutputCapture.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/base_object.hpp>

#include <gtest/gtest.h>

using namespace Mivo;
using namespace Mivo::nsFunctionInfo;
using std::placeholders::_1;

namespace StoredTest {

std::vector<std::string> gCalls;
int gLocationsAlive = 0;

struct BaseA {
    virtual ~BaseA() = default;
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
    int mA = 1;
};

struct BaseB {
    virtual ~BaseB() = default;
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
    int mB = 2;
};

// A location reached through two bases; the second one does not lie at its start. Its own archived part is
// empty, as a location's is, so a surrogate keeps the default id 0.
struct Location : BaseA, BaseB {
    Location() { ++gLocationsAlive; }
    explicit Location(int id) : mId(id) { ++gLocationsAlive; }
    ~Location() override { --gLocationsAlive; }

    void mOpen() { gCalls.push_back("location " + std::to_string(mId) + " open"); }
    void mShow(int n) { gCalls.push_back("location " + std::to_string(mId) + " show " + std::to_string(n)); }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar& boost::serialization::base_object<BaseA>(*this);
        ar& boost::serialization::base_object<BaseB>(*this);
    }

    int mId = 0;
};

struct Menu {
    Menu() = default;
    explicit Menu(int id) : mId(id) {}
    virtual ~Menu() = default;
    void mPause() { gCalls.push_back("menu " + std::to_string(mId) + " pause"); }
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
    int mId = 0;
};

struct StoredItem {
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & mId;
    }
    int mId = 0;
};

// What the location saves after itself and its menu.
struct State {
    std::function<void()> mRawOpen, mSharedOpen, mMenuPause, mOtherShow;
    std::function<void(int)> mOpenShow;
    std::weak_ptr<Location> mOwner;
    std::weak_ptr<BaseB> mOwnerViaBase;
    BaseB* mRawViaBase = nullptr;
    std::shared_ptr<StoredItem> mItem;
    std::shared_ptr<Location> mEmpty;
};

} // namespace StoredTest

MIVO_CLASS_EXPORT(StoredTest::Location, "QmTest::StoredLocation")
MIVO_CLASS_EXPORT(StoredTest::Menu, "QmTest::StoredMenu")

namespace Mivo {
MIVO_REGISTER_HANDLER_AS(StoredTest::Location, mOpen, "StoredLocation::mOpen");
MIVO_REGISTER_HANDLER_AS(StoredTest::Location, mShow, "StoredLocation::mShow");
MIVO_REGISTER_HANDLER_AS(StoredTest::Menu, mPause, "StoredMenu::mPause");
} // namespace Mivo

using namespace StoredTest;

namespace {

constexpr size_t kHoldersPerState = 10;

std::string SaveLocation(const std::shared_ptr<Location>& location, const std::shared_ptr<Menu>& menu,
                         const State& state) {
    std::string bytes;
    SaveWithoutUnregisteredHandlers([&] {
        bytes = WriteArchive([&](boost::archive::binary_oarchive& ar) {
            Location* raw = location.get();
            ar << raw << location << menu;
            SaveFunction(ar, state.mRawOpen);
            SaveFunction(ar, state.mSharedOpen);
            SaveFunction(ar, state.mMenuPause);
            SaveFunction(ar, state.mOtherShow);
            SaveFunction(ar, state.mOpenShow);
            ar << state.mOwner << state.mOwnerViaBase << state.mRawViaBase << state.mItem << state.mEmpty;
        });
    });
    return bytes;
}

struct Surrogates {
    Location* mRaw = nullptr;
    std::shared_ptr<Location> mShared;
    std::shared_ptr<Menu> mMenu;
};

// The state reads into `state`; the holders of this read stay in the list for the caller's replacements.
void ReadLocation(const std::string& bytes, Surrogates& surrogates, State& state) {
    ReadArchive(bytes, [&](boost::archive::binary_iarchive& ar) {
        ar >> surrogates.mRaw >> surrogates.mShared >> surrogates.mMenu;
        LoadFunction(ar, state.mRawOpen);
        LoadFunction(ar, state.mSharedOpen);
        LoadFunction(ar, state.mMenuPause);
        LoadFunction(ar, state.mOtherShow);
        LoadFunction(ar, state.mOpenShow);
        LoadStoredWeakPtr(ar, state.mOwner);
        LoadStoredWeakPtr(ar, state.mOwnerViaBase);
        LoadStoredPtr(ar, state.mRawViaBase);
        LoadStoredSharedPtr(ar, state.mItem);
        LoadStoredSharedPtr(ar, state.mEmpty);
    });
}

State MakeSavedState(const std::shared_ptr<Location>& location, const std::shared_ptr<Menu>& menu,
                     const std::shared_ptr<Location>& other) {
    State state;
    state.mRawOpen = Bind(&Location::mOpen, location.get());
    state.mSharedOpen = Bind(&Location::mOpen, location);
    state.mMenuPause = Bind(&Menu::mPause, menu);
    state.mOtherShow = Bind(&Location::mShow, other, 5);
    state.mOpenShow = Bind(&Location::mShow, location.get(), _1);
    state.mOwner = location;
    state.mOwnerViaBase = std::static_pointer_cast<BaseB>(location);
    state.mRawViaBase = location.get();
    state.mItem = std::make_shared<StoredItem>();
    state.mItem->mId = 33;
    return state;
}

class StoredPointers : public ::testing::Test {
protected:
    void SetUp() override {
        ClearStoredPtrs();
        gCalls.clear();
    }
    void TearDown() override { ClearStoredPtrs(); }
};

} // namespace

TEST_F(StoredPointers, SurrogatesAreReplacedByTheLiveLocationAndMenu) {
    std::string bytes;
    {
        auto location = std::make_shared<Location>(1);
        auto menu = std::make_shared<Menu>(2);
        auto other = std::make_shared<Location>(3);
        bytes = SaveLocation(location, menu, MakeSavedState(location, menu, other));
    }
    ASSERT_EQ(gLocationsAlive, 0);

    auto liveLocation = std::make_shared<Location>(7);
    auto liveMenu = std::make_shared<Menu>(9);
    BaseB* liveAsB = liveLocation.get();
    State state;
    {
        sStoredPtrScope scope;
        Surrogates surrogates;
        ReadLocation(bytes, surrogates, state);
        ASSERT_EQ(GetStoredPtrCount(), kHoldersPerState);
        EXPECT_EQ(surrogates.mRaw, surrogates.mShared.get());
        EXPECT_EQ(state.mOwner.lock(), surrogates.mShared);

        ReplaceStoredSharedPtrs(surrogates.mMenu, liveMenu);
        ReplaceStoredSharedPtrs(surrogates.mShared, liveLocation);
        ReplaceStoredRawPtrs(surrogates.mRaw, liveLocation.get());
        // Left: the other location's object slot, the item and the empty pointer.
        EXPECT_EQ(GetStoredPtrCount(), 3u);
        ClearStoredPtrs();
        EXPECT_EQ(GetStoredPtrCount(), 0u);

        // The weak pointers follow the live location, not the surrogate that is about to go.
        surrogates = Surrogates();
    }
    EXPECT_EQ(gLocationsAlive, 1 + 1); // the live location and the other restored one

    state.mRawOpen();
    state.mSharedOpen();
    state.mMenuPause();
    state.mOtherShow();
    state.mOpenShow(4);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"location 7 open", "location 7 open", "menu 9 pause",
                                                "location 0 show 5", "location 7 show 4"}));
    EXPECT_EQ(state.mOwner.lock(), liveLocation);
    EXPECT_EQ(state.mOwnerViaBase.lock().get(), liveAsB);
    EXPECT_EQ(state.mRawViaBase, liveAsB);
    EXPECT_EQ(state.mItem->mId, 33);
    EXPECT_EQ(state.mEmpty, nullptr);

    // The shared-bound handler shares the live location's ownership; without it the weak pointers expire with it.
    state.mSharedOpen = nullptr;
    liveLocation.reset();
    EXPECT_TRUE(state.mOwner.expired());
    EXPECT_TRUE(state.mOwnerViaBase.expired());
    state = State();
    EXPECT_EQ(gLocationsAlive, 0);
}

TEST_F(StoredPointers, HoldersAnswerOnlyTheirOwnKindOfReplacement) {
    auto surrogate = std::make_shared<Location>();
    auto live = std::make_shared<Location>();
    std::shared_ptr<Location> shared = surrogate, sharedAgain = surrogate;
    std::weak_ptr<BaseB> weak = surrogate;
    Location* raw = surrogate.get();
    BaseA* rawViaA = surrogate.get();
    std::weak_ptr<Location> expired = std::make_shared<Location>();
    std::shared_ptr<Location> empty;

    RegisterStoredPtr(std::make_shared<sStoredSPtr<Location>>(&shared));
    RegisterStoredPtr(std::make_shared<sStoredPtr<Location>>(&raw));
    RegisterStoredPtr(std::make_shared<sStoredSPtr<Location>>(&sharedAgain));
    RegisterStoredPtr(std::make_shared<sStoredWPtr<BaseB>>(&weak));
    RegisterStoredPtr(std::make_shared<sStoredPtr<BaseA>>(&rawViaA));
    RegisterStoredPtr(std::make_shared<sStoredWPtr<Location>>(&expired));
    RegisterStoredPtr(std::make_shared<sStoredSPtr<Location>>(&empty));

    // Shared replacement: both shared fields and the weak one, in one walk; the raw ones are left.
    ReplaceStoredSharedPtrs(surrogate, live);
    EXPECT_EQ(shared, live);
    EXPECT_EQ(sharedAgain, live);
    EXPECT_EQ(weak.lock().get(), static_cast<BaseB*>(live.get()));
    EXPECT_EQ(raw, surrogate.get());
    EXPECT_EQ(GetStoredPtrCount(), 4u);

    ReplaceStoredRawPtrs(surrogate.get(), live.get());
    EXPECT_EQ(raw, live.get());
    EXPECT_EQ(rawViaA, static_cast<BaseA*>(live.get()));
    // The expired weak pointer and the empty one matched nothing.
    EXPECT_EQ(GetStoredPtrCount(), 2u);
    EXPECT_TRUE(expired.expired());
    EXPECT_EQ(empty, nullptr);

    // A live object of another class would put fields reached through a base in the wrong place.
    EXPECT_THROW(ReplaceStoredSharedPtrs(live, std::make_shared<Menu>()), std::invalid_argument);
    ClearStoredPtrs();
    ReplaceStoredSharedPtrs(surrogate, live); // an empty list: nothing to do
}

TEST_F(StoredPointers, AnInterruptedLoadLeavesNoHolders) {
    auto location = std::make_shared<Location>(1);
    auto menu = std::make_shared<Menu>(2);
    auto other = std::make_shared<Location>(3);
    const std::string bytes = SaveLocation(location, menu, MakeSavedState(location, menu, other));

    // Cut inside the pointers after the handlers: the holders read so far must not outlive the load.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2}) {
        SCOPED_TRACE(cut);
        State state;
        EXPECT_THROW(
            {
                sStoredPtrScope scope;
                Surrogates surrogates;
                ReadLocation(bytes.substr(0, cut), surrogates, state);
            },
            boost::archive::archive_exception);
        EXPECT_EQ(GetStoredPtrCount(), 0u);
    }
}
