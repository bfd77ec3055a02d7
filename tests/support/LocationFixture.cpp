// LocationFixture: starting, quitting and continuing locations, items picked up and used by clicks, the save.
#include "support/LocationFixture.h"

#include "game/core/BaseObjectTable.h"
#include "app/MivoAppBase.h"
#include "base/OSFunctions.h"
#include "game/core/GamesBase.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/LocationSave.h"
#include "game/core/MenuWidget.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Mivo {

namespace {

// Drives whole locations for walkthrough tests: it starts one by name, leaves it through the
// in-game menu, comes back through Play, and takes and uses items. Items go two ways. PickUp and
// UseItemOn send clicks, so buttons, stacking and the inventory strip are exercised; Carry and
// UseAt call the location directly and skip all that. Both act on whatever screen is on top,
// looked up anew by each call, so a location must be up first. Missing things mostly add a test
// failure and return null or false, so callers can stop early.
const int kEscape = 27;

} // namespace

GamesBase* LocationFixture::Played() const
{
    // Null when the top screen is not a GamesBase. The pointer owns nothing, so it should not be
    // kept across a change of screen.
    return dynamic_cast<GamesBase*>(const_cast<LocationFixture*>(this)->App().GetTopScreen().get());
}

TakeUseGamesBase* LocationFixture::PlayedTakeUse() const
{
    auto* location = dynamic_cast<TakeUseGamesBase*>(Played());
    // The failure is added here, so callers only need to check for null.
    if (location == nullptr)
        ADD_FAILURE() << "no take-and-use location on top";
    return location;
}

// ---------------------------------------------------------------- starting and leaving

std::shared_ptr<GamesBase> LocationFixture::StartByName(const std::string& name, int profile)
{
    if (!UseProfile(profile))
        return nullptr;
    const std::shared_ptr<GamesBase> location = LocationFactory::Create(name, &App());
    if (!location) {
        ADD_FAILURE() << "the factory makes no " << name;
        return nullptr;
    }
    App().SwitchToLocation(location);
    // Waits for this very object, so another screen that comes on top in between is not taken for
    // the location.
    for (int i = 0; i < 6000 && App().GetTopScreen() != location; ++i) {
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    if (App().GetTopScreen() != location) {
        ADD_FAILURE() << name << " did not come up";
        return nullptr;
    }
    // Its set-up runs at a later command update, and its cover fades.
    RunFor(1.0f);
    return location;
}

std::shared_ptr<TMenuScreen> LocationFixture::QuitToMenu()
{
    GamesBase* location = Played();
    // Shared ownership keeps the menu alive through the steps and clicks below, while the location
    // is only a raw pointer.
    const std::shared_ptr<TMenuWidget> hud = location ? location->GetMenu() : nullptr;
    if (!hud) {
        ADD_FAILURE() << "no location with an in-game menu on top";
        return nullptr;
    }
    // Escape is pressed only when the menu is closed, so a test may call this with the menu
    // already open.
    if (!hud->IsMenuOpen())
        PressKey(kEscape);
    Step();
    if (!hud->IsMenuOpen()) {
        ADD_FAILURE() << "Escape did not open the in-game menu";
        return nullptr;
    }
    if (!ClickButton(hud->GetExitButton()))
        return nullptr;
    Step();
    if (!ClickButton(hud->GetYesButton()))
        return nullptr;
    return WaitForTop<TMenuScreen>();
}

std::shared_ptr<GamesBase> LocationFixture::QuitAndContinue()
{
    const std::shared_ptr<TMenuScreen> menu = QuitToMenu();
    if (!menu)
        return nullptr;
    const std::shared_ptr<TMenuScreen> built = SettledMenu();
    if (!built || !ClickButton(built->GetPlayButton()))
        return nullptr;
    // The main menu is a scene of the same base: the location is the next one on top.
    for (int i = 0; i < 6000; ++i) {
        const auto top = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
        // Unlike StartByName, this accepts the first other GamesBase on top, whichever location it
        // is; a test that cares must check what it got.
        if (top && top != built) {
            RunFor(1.0f);
            return top;
        }
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    ADD_FAILURE() << "Play brought no location up";
    return nullptr;
}

// ---------------------------------------------------------------- items by input

Item* LocationFixture::FindItem(const std::string& name) const
{
    // An object of this name that is not an Item comes back as null, so callers treat it as
    // missing.
    return dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name)));
}

bool LocationFixture::ClickObject(BaseObject& object)
{
    const std::shared_ptr<ButtonEx> button = object.GetButton();
    if (!button) {
        ADD_FAILURE() << object.GetName() << " has no button";
        return false;
    }
    if (!ClickButton(button)) {
        ADD_FAILURE() << object.GetName() << " cannot be clicked where it is drawn";
        return false;
    }
    return true;
}

bool LocationFixture::PickUp(const std::string& clip)
{
    Item* item = FindItem(clip);
    if (item == nullptr) {
        ADD_FAILURE() << "no item " << clip;
        return false;
    }
    if (!ClickObject(*item))
        return false;
    // Flown into its cell.
    RunFor(2.0f);
    TakeUseGamesBase* location = PlayedTakeUse();
    // Taken means either lying in a container or hanging on the cursor; only an item in neither
    // place is a failure.
    if (!item->GetContainer() && (location == nullptr || location->GetCarried().get() != item)) {
        ADD_FAILURE() << "the click did not take " << clip;
        return false;
    }
    return true;
}

namespace {

// Of the inventory stack that holds the item, the one a click on its cell takes: the whole stack may be active
// after the strip is switched on again, and then the last one added lies on top.
Item* OnTopOfItsStack(TakeUseGamesBase& location, Item* item)
{
    const std::shared_ptr<Inventory> inventory = location.GetInventory();
    MivoAppBase* app = GetMivoApp();
    const std::shared_ptr<WidgetManager> manager = app ? app->GetWidgetManager() : nullptr;
    if (!inventory || !manager || !item)
        return item;
    for (const Inventory::sGroup& group : inventory->GetGroups()) {
        // Groups are searched by the item's address, not by name, because a stack may hold several
        // items.
        const auto it = std::find_if(group.mItems.begin(), group.mItems.end(),
                                     [item](const std::shared_ptr<Item>& held) { return held.get() == item; });
        if (it == group.mItems.end())
            continue;
        const std::shared_ptr<ButtonEx> button = item->GetButton();
        if (!button)
            return item;
        const TPoint<int> corner = button->GetAbsPos();
        // Asks the widget manager what lies at the centre of the button, in whole pixels: a corner
        // at x 100 with a width of 41 gives 120.
        const Widget* hit =
            manager->GetWidgetAt(corner.mX + button->mWidth / 2, corner.mY + button->mHeight / 2, nullptr, nullptr);
        for (const std::shared_ptr<Item>& other : group.mItems)
            if (other && other->GetButton().get() == hit)
                return other.get();
        // Something outside the stack, or nothing, was hit there, so the item asked for is kept.
        return item;
    }
    return item;
}

} // namespace

bool LocationFixture::UseItemOn(const std::string& itemName, const std::string& clip)
{
    TakeUseGamesBase* location = PlayedTakeUse();
    Item* item = FindItem(itemName);
    // From here on the item may be another one of the same stack than the name found, and the
    // checks of the cursor below compare with that one. An item already carried is left as it is.
    if (location != nullptr && item != nullptr && location->GetCarried().get() != item)
        item = OnTopOfItsStack(*location, item);
    if (location == nullptr || item == nullptr) {
        ADD_FAILURE() << "no item " << itemName;
        return false;
    }
    if (location->GetCarried().get() != item) {
        // No container means the item still lies in the scene and has to be picked up before it
        // can be taken from a cell.
        if (!item->GetContainer() && !PickUp(itemName))
            return false;
        // Something else on the cursor: the first click over the strip only puts it back into its cell.
        if (location->GetCarried() && location->GetInventory() && location->GetInventory()->IsActive()) {
            if (!ClickObject(*item))
                return false;
            RunFor(2.0f);
            // The item put back may have joined this stack, so the one on top is looked up again.
            item = OnTopOfItsStack(*location, item);
        }
        if (!ClickObject(*item))
            return false;
        Step();
        // A click that landed is no proof of taking, so the cursor itself is checked before going
        // on to the target.
        if (location->GetCarried().get() != item) {
            ADD_FAILURE() << itemName << " was not taken from its cell";
            return false;
        }
    }
    TakeUseGamesBase::sSubGame* subGame = location->GetCurrentSubGame();
    const MivoVector2 at = subGame ? ClipPosition(*subGame, clip) : MivoVector2(-1.0f, -1.0f);
    // (-1, -1) stands for both no sub-scene and no such clip. Both coordinates must be negative to
    // fail, so a clip at (-5, 120) still gets its click.
    if (at.x < 0.0f && at.y < 0.0f) {
        ADD_FAILURE() << "no clip _root." << clip << " in the current sub-scene";
        return false;
    }
    // True says only that the click was sent; whether the item did anything there is for the test
    // to check.
    Click(at.x, at.y);
    return true;
}

// ---------------------------------------------------------------- items directly

void LocationFixture::Carry(const std::string& name)
{
    TakeUseGamesBase* location = PlayedTakeUse();
    ASSERT_NE(location, nullptr);
    Item* item = FindItem(name);
    ASSERT_NE(item, nullptr) << name;
    // One lying in the scene would fly into the inventory with the strip on.
    const bool lying = !item->GetContainer();
    const bool active = location->GetInventory()->IsActive();
    // With the strip off, the item taken from the scene stays on the cursor, which the last
    // assertion here relies on.
    if (lying)
        location->GetInventory()->mSetActive(false);
    ASSERT_TRUE(location->TakeItem(item));
    // Puts back the state found before, so a strip that was off stays off.
    if (lying)
        location->GetInventory()->mSetActive(active);
    ASSERT_TRUE(location->GetCarried());
}

bool LocationFixture::UseAt(float x, float y)
{
    TakeUseGamesBase* location = PlayedTakeUse();
    if (location == nullptr || !location->GetCarried())
        return false;
    // The item is placed by hand because no mouse event is sent; the location then uses it from
    // where it is, and its answer is passed on.
    location->GetCarried()->MoveTo(x, y);
    return location->UseCarriedItem();
}

MivoVector2 LocationFixture::ClipPosition(TakeUseGamesBase::sSubGame& subGame, const std::string& name)
{
    // The name is taken relative to the root clip, so callers leave out the "_root." prefix.
    const std::shared_ptr<ClipBase> clip = subGame.mScene ? subGame.mScene->FindClip("_root." + name, 0) : nullptr;
    return clip ? clip->GetTranslationAbsolute() : MivoVector2(-1.0f, -1.0f);
}

// ---------------------------------------------------------------- the save

std::wstring LocationFixture::SavePath() const
{
    // Needs a profile in use; StartByName selects one before it makes the location.
    return GetLocationSavePath(*GetCurrentProfile());
}

std::string LocationFixture::ReadSave() const
{
    std::string bytes;
    ReadDiskFile(SavePath(), bytes);
    return bytes;
}

} // namespace Mivo
