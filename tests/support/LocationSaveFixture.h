// LocationSaveFixture: the game booted with a current profile ("Profile_01") and the game's own in-game menu, so
// the test location can write and read its location save; new instances of the location, and the save file.
#pragma once

#include "support/TTestLocation.h"
#include "support/TakeUseFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace Mivo {

class Item;

class LocationSaveFixture : public TestLocationFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new instance of the location on screen, its set-up run and its state requests served; the one before
    // it leaves the screens first, without saving.
    std::shared_ptr<TTestLocation> StartLocation();

    GamesBase* Played() const override { return mLocation.get(); }

    void WriteSave(const std::string& bytes) const;
    // The body of the current save; empty (and a failure) when the file is not accepted.
    std::string SavedBody() const;

    std::shared_ptr<Item> ItemPtr(const std::string& name) const;
    // Names of the items the inventory holds, cell by cell.
    std::vector<std::string> InventoryNames() const;

    std::shared_ptr<TTestLocation> mLocation;
};

} // namespace Mivo
