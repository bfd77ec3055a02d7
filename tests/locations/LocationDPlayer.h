// LocationDPlayer: location D played as a player does over any chapter location fixture: objects clicked, items
// carried from the inventory or the floor and used by a click on an object, rooms changed by their arrows, the
// minigames of the cubbies and the wheel board won by their drivers; and the whole of D, from its arrival to
// location E, as one script shared by D's own walkthrough and the whole game's.
#pragma once

#include "ChapterLocationFixture.h"
#include "MinigameWins.h"

#include "game/core/ActiveObject.h"
#include "game/core/BaseObject.h"
#include "game/core/Hint.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuWidget.h"
#include "game/frontend/PlayerProfile.h"
#include "game/locations/LocationD.h"
#include "game/locations/LocationE.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "scene/WidgetFader.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Mivo {

template <class Base>
class LocationDPlayer : public virtual Base {
protected:
    // D's own forms beside the base's, which serve the other locations of a fixture that plays several.
    using Base::FindItem;
    using Base::Object;
    using Base::PickUp;
    using Base::WaitBuilt;

    // From D on top and built, entered fresh as the memory board hands over (the machete given, nothing done),
    // to E on top after cutscene 3: the rubies burnt black, the faces' doors, both cubbies' games, the buttons
    // of D3, the wheel board and its game, the exit. Once, with the riddle's wheel won, the game is left
    // through the in-game menu and continued with Play, and goes on from there. d is reset and the old D gone.
    void PlayLocationD(std::shared_ptr<TLocationD>& d)
    {
        ASSERT_NE(d, nullptr);
        ASSERT_NO_FATAL_FAILURE(BurnThreeRubies(*d));

        // D2: three black eyes open the doors; the room's first click may bring the observations' tutorial.
        ClickObject(*d, "D1GotoD2");
        ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
        ASSERT_NO_FATAL_FAILURE(ObserveSkeleton(*d));
        for (const char* face : {"Face4", "Face2", "Face2"})
            ASSERT_NO_FATAL_FAILURE(UseOn(*d, "BlackRuby", face));
        this->RunFor(4.6f);
        ASSERT_TRUE(d->GetCubby(0)->IsActive()) << "the doors opened";

        // The riddle's cubby: its wheel flies to the player.
        ClickObject(*d, "Cuby1");
        ASSERT_NO_FATAL_FAILURE(WinRiddle(*d));
        ASSERT_EQ(InventoryCount(*d, "Wheel"), 1);
        ASSERT_TRUE(d->IsStepDone(60));

        // Left and continued: the doors stay open, the cubby won and its wheel kept.
        std::shared_ptr<TLocationD> again = this->QuitAndContinue(d);
        ASSERT_NE(again, nullptr) << "D continued";
        d = again;
        again.reset();
        ASSERT_TRUE(WaitBuilt(*d));
        EXPECT_EQ(InventoryCount(*d, "Wheel"), 1) << "the cubby's wheel kept";
        EXPECT_TRUE(d->IsStepDone(60));
        if (d->GetCurrentSubGame() != &d->D2())
            ClickObject(*d, "D1GotoD2");
        ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
        EXPECT_FALSE(d->GetCubby(0)->IsActive()) << "the riddle's cubby stays done";
        ASSERT_TRUE(d->GetCubby(1)->IsActive()) << "the doors stay open";

        // The matching pictures' cubby.
        ClickObject(*d, "Cuby2");
        ASSERT_NO_FATAL_FAILURE(WinMatching(*d));
        ASSERT_EQ(InventoryCount(*d, "Wheel"), 2);

        // D3: the buttons and the third wheel, which brings the critical moment.
        ClickObject(*d, "D2GotoD1");
        ClickObject(*d, "D1GotoD3");
        ASSERT_EQ(d->GetCurrentSubGame(), &d->D3());
        ClickObject(*d, "Cubby", 2.2f);
        for (int n = 1; n <= 10; ++n)
            ClickObject(*d, "Button" + std::to_string(n));
        this->RunFor(2.5f);
        ASSERT_NO_FATAL_FAILURE(PickUp(*d, "Wheel"));
        ASSERT_EQ(d->GetCounter(TLocationD::wheelsPicked), 3);
        // The critical moment shows for its time.
        this->RunFor(4.0f);

        // D1: three wheels on the board, its minigame won: the gate rises.
        ClickObject(*d, "D3GotoD1", 2.5f);
        ASSERT_EQ(d->GetCurrentSubGame(), &d->D1());
        for (const char* axis : {"Axis2", "Axis3", "Axis4"})
            ASSERT_NO_FATAL_FAILURE(UseOn(*d, "Wheel", axis));
        ASSERT_TRUE(d->GetFlag(TLocationD::wheelsReady));
        ASSERT_NO_FATAL_FAILURE(PutAway(*d));
        ASSERT_NO_FATAL_FAILURE(CloseMessage(*d));
        ClickObject(*d, "Table");
        ASSERT_NO_FATAL_FAILURE(WinWheels(*d));
        ASSERT_TRUE(d->GetFlag(TLocationD::gateOpened));
        this->RunFor(3.2f);

        // The exit: the scratch's trace on the way if it is still unfound, then cutscene 3 and E.
        ASSERT_NO_FATAL_FAILURE(CloseMessage(*d));
        // The trace's message holds every click for its time.
        ClickObject(*d, "Exit");
        const std::shared_ptr<Cutscene> cutscene = this->template WaitForTop<Cutscene>(30.0f);
        ASSERT_NE(cutscene, nullptr) << "cutscene 3";
        const std::weak_ptr<TLocationD> old = d;
        d.reset();
        ASSERT_NE(this->template WaitForTop<TLocationE>(60.0f), nullptr) << "E came up";
        this->RunFor(1.0f);
        EXPECT_TRUE(old.expired()) << "E replaced D";
    }

    // ---- the rooms' parts

    // Runs until D is on top, built, its saved state served and its cover gone.
    bool WaitBuilt(TLocationD& d, float seconds = 20.0f)
    {
        for (int i = 0; i < static_cast<int>(seconds / this->GetStep()); ++i) {
            this->Step();
            if (!this->App().IsLoadingSettled())
                this->WaitForLoading();
            if (this->App().GetTopScreen().get() == &d && d.GetFireSlots().size() == 8 && !d.IsLoadRequested() &&
                !d.IsSaveRequested() && (!d.GetCover() || !d.GetCover()->mVisible)) {
                this->RunFor(0.5f);
                return true;
            }
        }
        return false;
    }

    // The three black rubies of D1's fires, carried into the inventory by the player's clicks.
    void BurnThreeRubies(TLocationD& d)
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_NO_FATAL_FAILURE(PickUp(d, "Ruby"));
        for (const char* fire : {"Fire2", "Fire3", "Fire6"})
            ASSERT_NO_FATAL_FAILURE(UseOn(d, "Ruby", fire, 0.1f));
        this->RunFor(3.0f);
        for (const char* fire : {"Fire2", "Fire3", "Fire6"})
            ASSERT_NO_FATAL_FAILURE(UseOn(d, "Machete", fire, 0.1f));
        ASSERT_NO_FATAL_FAILURE(PutAway(d));
        this->RunFor(2.5f);
        ASSERT_EQ(InventoryCount(d, "BlackRuby"), 3);
    }

    // The skeleton observed. A profile that has not seen the observations' tutorial gets it with this first
    // click of the room: the view zooms on the skeleton with its text, and the skeleton's click ends it.
    void ObserveSkeleton(TLocationD& d)
    {
        ClickObject(d, "Skeleton", 0.5f);
        if (!ProfileIsGameCompleted("ObservationTutorial")) {
            ASSERT_EQ(d.GetPanelHint()->GetText(), "A_TUTORIAL_HINT_8") << "the tutorial zooms on the skeleton";
            ASSERT_TRUE(this->ClickButton(d.GetSkeleton()->GetButton()));
            this->RunFor(0.5f);
            ASSERT_TRUE(ProfileIsGameCompleted("ObservationTutorial"));
        }
        this->RunFor(3.0f);
        ASSERT_NO_FATAL_FAILURE(CloseMessage(d));
    }

    MinigameWins::Input Hands()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](float s) { this->RunFor(s); }};
    }

    // Back in D once the minigame closed.
    void BackInD(TLocationD& d)
    {
        this->WaitUntil([&] { return this->App().GetTopScreen().get() == &d; });
        ASSERT_EQ(this->App().GetTopScreen().get(), &d);
        this->RunFor(2.5f);
    }

    // The riddle's cubby opened: the chest's riddles spelled.
    void WinRiddle(TLocationD& d)
    {
        std::shared_ptr<TRiddleGame> riddle = this->template WaitForTop<TRiddleGame>();
        ASSERT_NE(riddle, nullptr);
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinRiddle(*riddle, Hands()));
        riddle.reset();
        ASSERT_NO_FATAL_FAILURE(BackInD(d));
    }

    // The matching pictures' cubby opened: every pair found.
    void WinMatching(TLocationD& d)
    {
        std::shared_ptr<TwoMatchingMinigame> matching = this->template WaitForTop<TwoMatchingMinigame>();
        ASSERT_NE(matching, nullptr);
        this->RunFor(2.5f);
        const std::weak_ptr<TwoMatchingMinigame> game = matching;
        ASSERT_TRUE(MinigameWins::WinTwoMatching(*matching, Hands(), [this, game] {
            return this->App().GetTopScreen() == game.lock();
        }));
        matching.reset();
        ASSERT_NO_FATAL_FAILURE(BackInD(d));
    }

    // The wheel board's minigame opened from the table: every stage turned to its goal.
    void WinWheels(TLocationD& d)
    {
        std::shared_ptr<TMinigameWheels2D> wheels = this->template WaitForTop<TMinigameWheels2D>();
        ASSERT_NE(wheels, nullptr);
        this->RunFor(2.5f);
        ASSERT_TRUE(MinigameWins::WinWheels(*wheels, Hands()));
        wheels.reset();
        ASSERT_NO_FATAL_FAILURE(BackInD(d));
    }

    // A right click on the carried item puts it back into the inventory.
    void PutAway(TLocationD& d)
    {
        const std::shared_ptr<Item> carried = d.GetCarried();
        if (!carried)
            return;
        const MivoVector2 at = carried->GetPosition();
        this->Click(at.x, at.y, 1);
        this->RunFor(0.5f);
        ASSERT_EQ(d.GetCarried(), nullptr) << carried->GetName() << " put back";
    }

    // A click on the message line closes the message it shows.
    void CloseMessage(TLocationD& d)
    {
        const std::shared_ptr<Hint> hint = d.GetHintHint();
        if (!hint || !hint->IsActive())
            return;
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        d.GetHintRect(x, y, w, h);
        this->Click(x + w * 0.5f, y + h * 0.5f);
        this->RunFor(0.5f);
        ASSERT_FALSE(hint->IsActive()) << hint->GetText() << " closed";
    }

    // The object of that name in the current room; null when there is none.
    static std::shared_ptr<ActiveObject> Object(TLocationD& d, const std::string& name)
    {
        if (d.GetCurrentSubGame() == nullptr)
            return nullptr;
        for (const std::shared_ptr<BaseObject>& object : d.GetCurrentSubGame()->mObjects)
            if (object && object->GetName() == name)
                return std::dynamic_pointer_cast<ActiveObject>(object);
        return nullptr;
    }

    // A click on the object's own button where it stands.
    void ClickObject(TLocationD& d, const std::string& name, float after = 0.3f)
    {
        // An idle hint's zoom takes only its own object's click; the walk goes its own way.
        if (d.IsObjectZoomActive())
            d.CancelHintAndZoom();
        const std::shared_ptr<ActiveObject> object = Object(d, name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(this->ClickButton(object->GetButton())) << name;
        this->RunFor(after);
    }

    // The item of that name: carried, in the inventory (the one on top of its stack), or lying in a room.
    static std::shared_ptr<Item> FindItem(TLocationD& d, const std::string& name)
    {
        if (d.GetCarried() && d.GetCarried()->GetName() == name)
            return d.GetCarried();
        // Of a stack, the one a click on its cell takes.
        if (const std::shared_ptr<Item> held = Base::Held(d, name))
            return held;
        return FindLying(d, name);
    }

    // An item of that name lying in the current room; null when none lies there.
    static std::shared_ptr<Item> FindLying(TLocationD& d, const std::string& name)
    {
        if (d.GetCurrentSubGame() && d.GetCurrentSubGame()->mContainer)
            for (const auto& object : d.GetCurrentSubGame()->mContainer->GetObjectList())
                if (const auto item = std::dynamic_pointer_cast<Item>(object); item && item->GetName() == name)
                    return item;
        return nullptr;
    }

    static int InventoryCount(TLocationD& d, const std::string& name)
    {
        int count = 0;
        if (d.GetInventory())
            for (const Inventory::sGroup& group : d.GetInventory()->GetGroups())
                for (const std::shared_ptr<Item>& item : group.mItems)
                    count += item && item->GetName() == name ? 1 : 0;
        return count;
    }

    // A click on a lying item: it flies into the inventory.
    void PickUp(TLocationD& d, const std::string& name)
    {
        const std::shared_ptr<Item> item = FindLying(d, name);
        ASSERT_NE(item, nullptr) << name;
        const int before = InventoryCount(d, name);
        ASSERT_TRUE(this->ClickButton(item->GetButton())) << name;
        this->RunFor(2.0f);
        ASSERT_EQ(InventoryCount(d, name), before + 1) << name << " picked up";
    }

    // The item taken from the inventory by a click on its cell, then a click on the object uses it there.
    void UseOn(TLocationD& d, const std::string& item, const std::string& object, float after = 0.3f)
    {
        if (!d.GetCarried() || d.GetCarried()->GetName() != item) {
            ASSERT_NO_FATAL_FAILURE(PutAway(d));
            const std::shared_ptr<Item> found = FindItem(d, item);
            ASSERT_NE(found, nullptr) << item;
            ASSERT_TRUE(this->ClickButton(found->GetButton())) << item;
            this->RunFor(0.3f);
            ASSERT_NE(d.GetCarried(), nullptr) << item << " taken";
            ASSERT_EQ(d.GetCarried()->GetName(), item);
        }
        ClickObject(d, object, after);
    }

    std::shared_ptr<TImageExRenderable> Image(TLocationD::sSubGame& room, const std::string& path)
    {
        return room.mScene ? room.mScene->GetContentAs<TImageExRenderable>(path) : nullptr;
    }

    int Played(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    int Released(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "release " + sound || line == "fade " + sound || line == "stop " + sound;
        }));
    }

    // The text id the message line shows; empty when none.
    std::string MessageText(TLocationD& d) const
    {
        const std::shared_ptr<Hint> hint = d.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }
};

} // namespace Mivo
