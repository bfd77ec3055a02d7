// LocationSaveFixture: the profile, the location's instances and the save file.
#include "support/LocationSaveFixture.h"

#include "base/OSFunctions.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/LocationSave.h"
#include "game/profile/ProfileAccess.h"

namespace Mivo {

// Keeps a single location instance alive per test and moves its state through the profile's save
// file. SetUp makes profile 1 current, which has to happen before a save is written or read. The
// explicit check is needed because a fatal assertion in the base SetUp returns from that function
// alone.
void LocationSaveFixture::SetUp()
{
    TestLocationFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_NE(UseProfile(1), nullptr);
}

void LocationSaveFixture::TearDown()
{
    mLocation.reset();
    GameFixture::TearDown();
}

std::shared_ptr<TTestLocation> LocationSaveFixture::StartLocation()
{
    // The old instance leaves the screens and a step runs before its reference is dropped, so two
    // instances are not shown together.
    if (mLocation) {
        App().RemoveScreen(mLocation.get());
        Step();
        mLocation.reset();
    }
    mLocation = std::make_shared<TTestLocation>(&App());
    Show(mLocation);
    mLocation->ButtonDepress(10001);
    Step();
    Step();
    return mLocation;
}

void LocationSaveFixture::WriteSave(const std::string& bytes) const
{
    ASSERT_TRUE(ReplaceDiskFile(SavePath(), bytes));
}

std::string LocationSaveFixture::SavedBody() const
{
    std::string body;
    // EXPECT lets the function go on, so the caller still gets a string after a rejected save.
    EXPECT_EQ(CheckLocationSaveFile(ReadSave(), body), eLocationSaveCheck::Accepted);
    return body;
}

std::shared_ptr<Item> LocationSaveFixture::ItemPtr(const std::string& name) const
{
    Item* item = FindItem(name);
    return item ? std::dynamic_pointer_cast<Item>(item->GetSelfObject()) : nullptr;
}

std::vector<std::string> LocationSaveFixture::InventoryNames() const
{
    std::vector<std::string> names;
    for (const Inventory::sGroup& group : mLocation->GetInventory()->GetGroups())
        for (const std::shared_ptr<Item>& item : group.mItems)
            if (item)
                names.push_back(item->GetName());
    return names;
}

} // namespace Mivo
