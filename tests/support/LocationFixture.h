// LocationFixture: the booted game with a location played as a player plays it: items picked up and used by
// clicks through SDL's event queue, locations started by their factory name on a profile, quit to the main menu
// and continued with its Play, and the profile's location save read back.
//
//     class ShedTest : public LocationFixture {};
//     TEST_F(ShedTest, ...) { StartByName("TLocationA", 1); PickUp("ShedKey"); UseItemOn("ShedKey", "Shed"); ... }
#pragma once

#include "game/core/TakeUseGamesBase.h"
#include "support/GameFixture.h"

#include <memory>
#include <string>

namespace Mivo {

class GamesBase;
class Item;
class TMenuScreen;

class LocationFixture : public GameFixture {
protected:
    // The location the helpers act on: the top screen, when it is a location.
    virtual GamesBase* Played() const;
    // The same as a take-and-use location; null (a failure added) when it is none.
    TakeUseGamesBase* PlayedTakeUse() const;

    // ---- starting and leaving, as the player does

    // "Profile_0n" current, the location made by the factory under that name and handed the screen as the main
    // menu's Play does, then run until it is on top, loaded and set up. Null (a failure added) when the factory
    // has no such row.
    std::shared_ptr<GamesBase> StartByName(const std::string& name, int profile = 1);
    // Escape opens the in-game menu, its exit and Yes go to the main menu, and the main menu's Play continues:
    // the location that comes up, or null (a failure added).
    std::shared_ptr<GamesBase> QuitAndContinue();
    // The in-game menu's exit confirmed: the main menu, or null (a failure added).
    std::shared_ptr<TMenuScreen> QuitToMenu();

    // ---- items, by real input

    // The item lying or held under that name; null when there is none.
    Item* FindItem(const std::string& name) const;
    // Clicks the item where it lies (its button, which must take the click) and lets it land in the inventory.
    bool PickUp(const std::string& clip);
    // Takes the item from its inventory cell by a click (picking it up first when it lies in the scene), then
    // clicks with it on the clip of the current sub-scene ("_root." + clip).
    bool UseItemOn(const std::string& item, const std::string& clip);
    // Clicks the object's button at its centre; false (a failure added) when it has none there.
    bool ClickObject(BaseObject& object);

    // ---- items, directly (for tests about the rules rather than the input)

    // Carries the item: the inventory is switched off for the pick, then on again.
    void Carry(const std::string& name);
    // Moves the carried item's point to (x, y) and uses it there.
    bool UseAt(float x, float y);
    // Where the sub-scene shows "_root." + name; (-1, -1) without such a clip.
    static MivoVector2 ClipPosition(TakeUseGamesBase::sSubGame& subGame, const std::string& name);

    // ---- the current profile's location save

    std::wstring SavePath() const;
    std::string ReadSave() const;
};

} // namespace Mivo
