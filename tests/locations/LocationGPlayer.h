// LocationGPlayer: location G played as a player plays it, on any chapter location player: the doors clicked,
// items picked up and used by clicks, the riddle spelled, the cenote's search found by clicks, texts clicked away,
// the in-game menu's exit and Play. G's walkthrough is its script, walkthroughs/G.script.
#pragma once

#include "ChapterLocationFixture.h"

#include "base/System.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationH.h"
#include "game/minigames/RiddleGame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
#include "resources/ResourceManager.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/ImageExRenderable.h"
#include "scene/TransformTree.h"
#include "sound/MusicInterface.h"
#include "sound/SoundManager.h"
#include "support/RiddleDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {

// Base: a ChapterLocationPlayer over any game fixture.
template <class Base>
class LocationGPlayer : public virtual Base {
protected:
    // The text id the hint box shows now; empty when it shows none.
    static std::string Message(TLocationG& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }

    // The current sub-scene's text of that variable, as a warning shows it.
    static std::string Text(TLocationG& location, const std::string& variable)
    {
        return location.GetCurrentSubGame()->mScene->GetString(variable, "");
    }

    // A click on an empty spot: a message or a shown text goes.
    void ClickAway()
    {
        this->Click(512.0f, 30.0f);
        this->RunFor(0.5f);
    }

    // The object's own button where it stands; the paintings and lianas, whose names repeat, where their clips
    // stand.
    void ClickObject(TLocationG& location, const std::string& name)
    {
        ASSERT_NE(location.GetCurrentSubGame(), nullptr);
        // A highlight takes the next click for itself: the player ends it first.
        ASSERT_TRUE(this->EndHighlightByClick(location)) << "before " << name;
        if (name.rfind("Painting", 0) == 0 || name.rfind("Liana", 0) == 0) {
            const std::shared_ptr<ClipBase> clip = location.GetCurrentSubGame()->mScene->GetClip(PathOf(name));
            ASSERT_NE(clip, nullptr) << name;
            const MivoVector2 at = clip->GetTranslationAbsolute();
            this->Click(at.x, at.y);
            this->RunFor(0.3f);
            return;
        }
        for (const std::shared_ptr<BaseObject>& object : location.GetCurrentSubGame()->mObjects)
            if (object && object->GetName() == name && object->GetButton()) {
                ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
                this->RunFor(0.3f);
                return;
            }
        for (const std::shared_ptr<ItemSlot>& slot : location.GetCurrentSubGame()->mSlots)
            if (slot && slot->GetName() == name) {
                ASSERT_TRUE(this->ClickButton(slot->GetButton())) << name;
                this->RunFor(0.3f);
                return;
            }
        FAIL() << "no object " << name;
    }

    // The item carried from the inventory (a click on its cell), then a click on the object's place.
    void UseOn(TLocationG& location, const std::string& item, const std::string& object, int subScene)
    {
        const std::shared_ptr<Item> found = this->FindItem(location, item);
        ASSERT_NE(found, nullptr) << item;
        if (location.GetCarried() != found) {
            ASSERT_TRUE(this->InInventory(location, item)) << item;
            ASSERT_TRUE(this->ClickButton(found->GetButton())) << item;
            this->RunFor(0.3f);
            ASSERT_EQ(location.GetCarried(), found) << item << " taken from the inventory";
        }
        ASSERT_EQ(location.GetCurrentSubGame(), subScene == 1 ? &location.SubGameG1() : &location.SubGameG2());
        const std::shared_ptr<ClipBase> clip = location.GetCurrentSubGame()->mScene->GetClip(PathOf(object));
        ASSERT_NE(clip, nullptr) << object;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        this->Click(at.x, at.y);
        this->RunFor(0.5f);
    }

    // The clip of a G object: the dungeon's objects stand under their parents ("Liana01" is "_root.Lianas.01").
    static std::string PathOf(const std::string& object)
    {
        for (const char* slot : {"BirdSlot", "SpiderSlot", "TurtleSlot"})
            if (object == slot)
                return "_root.Slots." + object;
        if (object == "Slot" || object == "Button")
            return "_root.Wheel." + object;
        if (object == "Cenote" || object == "Riddle")
            return "_root.Doors." + object;
        if (object.rfind("Liana", 0) == 0)
            return "_root.Lianas." + object.substr(5);
        if (object.rfind("Painting", 0) == 0)
            return "_root.Paintings." + object.substr(8);
        return "_root." + object;
    }

    // Back into the inventory whatever is still carried: a right click on it.
    void DropCarried(TLocationG& location)
    {
        if (const std::shared_ptr<Item> carried = location.GetCarried()) {
            const MivoVector2 at = carried->GetPosition();
            this->Click(at.x, at.y, 1);
            ASSERT_EQ(location.GetCarried(), nullptr) << carried->GetName() << " put back";
        }
        // It flies back to its cell.
        this->RunFor(2.0f);
    }

    // The doors clicked, the riddle's lesson played through for a profile that has not seen it, the riddle spelled
    // by clicks and its chest opened; back in G1 with the crank.
    void WinRiddle(TLocationG& location)
    {
        const int screens = this->App().GetScreenCount();
        ClickObject(location, "Riddle");
        const std::shared_ptr<TRiddleGame> riddle = this->template WaitForTop<TRiddleGame>();
        ASSERT_NE(riddle, nullptr);
        EXPECT_EQ(riddle->GetLetter(), "G");
        EXPECT_EQ(riddle->GetRiddleName(), "Riddle_G");
        EXPECT_EQ(this->App().GetScreenCount(), screens + 1) << "over the location";
        this->RunFor(2.0f);
        ASSERT_TRUE(PassRiddleLesson(*riddle, [this](float x, float y) { this->Click(x, y); },
                                     [this](int id) { return this->ClickWidget(id); },
                                     [this](float s) { this->RunFor(s); }));
        ASSERT_TRUE(SolveRiddleChest(*riddle, [this](int id) { return this->ClickWidget(id); },
                                     [this](float s) { this->RunFor(s); }));
        for (int i = 0;
             i < 3000 && this->App().GetTopScreen() != nullptr && this->App().GetTopScreen().get() != &location; ++i)
            this->Step();
        ASSERT_EQ(this->App().GetTopScreen().get(), &location);
        this->RunFor(3.0f);
    }

    // Into the cenote by its door; the first time its arrival text is clicked away and the search starts.
    void ToCenote(TLocationG& location)
    {
        ClickObject(location, "Cenote");
        this->RunFor(1.0f);
        ASSERT_EQ(location.GetCurrentSubGame(), &location.SubGameG2());
    }

    void ToDungeon(TLocationG& location)
    {
        ClickObject(location, "DungeonDoor");
        this->RunFor(1.5f);
        ASSERT_EQ(location.GetCurrentSubGame(), &location.SubGameG1());
    }

    // The listed hidden objects of the cenote picked up by clicks, in the given order (names "Elem<n>").
    void FindElements(TLocationG& location, const std::vector<int>& numbers)
    {
        for (int n : numbers) {
            const std::string name = "Elem" + std::to_string(n);
            // The one lying in the cenote.
            std::shared_ptr<Item> item;
            for (const std::shared_ptr<BaseObject>& object : location.SubGameG2().mObjects)
                if (object && object->GetName() == name)
                    item = std::dynamic_pointer_cast<Item>(object);
            ASSERT_NE(item, nullptr) << name;
            ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
            this->RunFor(0.2f);
        }
        // The pulse and the flight to the list.
        this->RunFor(5.0f);
    }

    // The crank and the figures given, the crank set on its axis and the button pressed by clicks: the wheel turned
    // and the figure slots open, its text clicked away.
    void OpenFigureSlots(TLocationG& location)
    {
        Give(location, TLocationG::kCrank);
        for (const sItemDescriptor& figure : TLocationG::kFigures)
            Give(location, figure);
        UseOn(location, "Crank", "Slot", 1);
        ClickObject(location, "Button");
        this->RunFor(4.5f);
        ClickAway();
    }

    // Figures into their slots by clicks.
    void PlaceFigures(TLocationG& location)
    {
        UseOn(location, "FigureBird", "BirdSlot", 1);
        UseOn(location, "FigureSpider", "SpiderSlot", 1);
        UseOn(location, "FigureTurtle", "TurtleSlot", 1);
    }

    // The first entry into the cenote: the arrival text clicked away, the search's layout waited for, every listed
    // object found by clicks in the list's order, and the HUD's way back with the figures waited for.
    void FinishSearch(TLocationG& location)
    {
        ToCenote(location);
        ClickAway();
        this->RunFor(2.0f);
        ASSERT_NE(location.GetSearchList(), nullptr);
        ASSERT_TRUE(location.GetSearchList()->IsStarted());
        FindElements(location, {1, 2, 3, 4, 5, 7, 8, 9, 10, 6});
        this->RunFor(3.0f);
        ASSERT_TRUE(location.IsSearchDone());
    }

    // An item given straight into the inventory, for the tests of the rules rather than the chain.
    std::shared_ptr<Item> Give(TLocationG& location, const sItemDescriptor& descriptor)
    {
        std::shared_ptr<Item> item;
        EXPECT_TRUE(location.GiveItem(descriptor, item)) << descriptor.mName;
        this->RunFor(0.5f);
        return item;
    }

    static bool Discovered(const std::string& id)
    {
        MivoAppBase* app = GetMivoApp();
        const std::shared_ptr<NotebookInfo> notebook = app != nullptr ? NotebookOf(app) : nullptr;
        if (!notebook)
            return false;
        for (const NotebookLocation& location : notebook->GetLocations())
            if (location.mId == id)
                return location.mDiscovered;
        return false;
    }

    int PlayedAny(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }
};

} // namespace Mivo
