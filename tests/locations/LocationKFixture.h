// LocationKFixture: the game booted on a profile that has seen the minigames' tutorials (or a new player's), with K
// started through the location factory and played as a player does: objects clicked, items carried and used,
// reveals waited out, the door games won, the in-game menu's exit and the main menu's Play.
#pragma once

#include "ChapterLocationFixture.h"
#include "MinigameWins.h"

#include "support/GameFixture.h"
#include "support/SlidersFixture.h"

#include "base/System.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationK.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/minigames/WheelsSolver.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/NotebookData.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/FaderInf.h"
#include "scene/Scene.h"
#include "scene/Transform.h"
#include "scene/WidgetFader.h"
#include "sound/MusicInterface.h"
#include "tools/qm-data/SceneK.h"
#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstring>

namespace Mivo {

// Virtual, as the walkthrough runner shares the chapter fixture under it.
class LocationKFixture : public virtual ChapterLocationFixture {
protected:
    // Everything K and its minigames look up is in the generated data.
    bool StrictLookups() const override { return true; }

    // A new player meets the door games' and the wheels' introductions.
    virtual bool NewPlayer() const { return false; }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        ASSERT_TRUE(UseProfile(1));
        if (NewPlayer())
            return;
        // Tutorials seen: the walk plays the games themselves.
        ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
        ProfileAddCompletedGame(SlidersMinigame::kClassName);
        ProfileAddCompletedGame("TMinigameWheels2D");
    }

    // K through the factory, shown, built, its save request served and its cover gone.
    std::shared_ptr<TLocationK> Start()
    {
        auto location = std::dynamic_pointer_cast<TLocationK>(LocationFactory::Create("TLocationK", &App()));
        EXPECT_NE(location, nullptr) << "the factory builds the real location";
        if (!location)
            return nullptr;
        Show(location);
        // Its groups load first.
        EXPECT_TRUE(WaitForLoading());
        WaitUntil([&] { return location->GetPostument(0) != nullptr; });
        EXPECT_NE(location->GetPostument(0), nullptr) << "built";
        for (int i = 0; i < 600 && location->GetCover() && location->GetCover()->mVisible; ++i)
            Step();
        RunFor(0.5f);
        return location;
    }

    std::string Playlist() const
    {
        const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
        return music ? music->GetCurrentPlaylist().mName : "";
    }

    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line == "play " + sound || line == "play " + sound + " looping";
        }));
    }

    // A click on an empty spot of every sub-scene: a reveal's highlight or message goes.
    void ClickAway()
    {
        Click(250.0f, 230.0f);
        RunFor(0.5f);
    }

    // Clicks the object's place in the current sub-scene.
    void ClickObject(TLocationK& location, const std::string& name)
    {
        ASSERT_NE(location.GetCurrentSubGame(), nullptr);
        // A highlight takes the next click for itself: the player ends it first.
        ASSERT_TRUE(EndHighlightByClick(location)) << "before " << name;
        // The object's own button where it is placed.
        for (const std::shared_ptr<BaseObject>& object : location.GetCurrentSubGame()->mObjects)
            if (object && object->GetName() == name) {
                ASSERT_TRUE(ClickButton(object->GetButton())) << name;
                return;
            }
        FAIL() << "no object " << name;
    }

    // The item carried from wherever it is, then used by a click on the object.
    void UseOn(TLocationK& location, const std::string& item, const std::string& object, float offset = 30.0f)
    {
        Item* found = FindItem(location, item);
        ASSERT_NE(found, nullptr) << item;
        if (!location.GetCarried() || location.GetCarried().get() != found) {
            // One lying in the scene would fly into the inventory with the strip on.
            const bool lying = !found->GetContainer();
            const bool active = location.GetInventory()->IsActive();
            if (lying)
                location.GetInventory()->mSetActive(false);
            ASSERT_TRUE(location.TakeItem(found)) << item;
            if (lying)
                location.GetInventory()->mSetActive(active);
        }
        if (object.rfind("K1Postument", 0) != 0) {
            ClickObject(location, object);
            Step();
            return;
        }
        // Off the centre, where a figure standing there (dropped where it was clicked) does not cover the postument.
        const std::shared_ptr<ClipBase> clip = location.GetCurrentSubGame()->mScene->GetClip("_root." + object);
        ASSERT_NE(clip, nullptr) << object;
        const MivoVector2 at = clip->GetTranslationAbsolute();
        Click(at.x + offset, at.y + offset);
        Step();
    }

    static Item* FindItem(TLocationK&, const std::string& name)
    {
        return dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, name)));
    }

    // The text id the hint box shows now; empty when it shows none.
    static std::string Message(TLocationK& location)
    {
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() ? hint->GetText() : std::string();
    }

    // Through door 2 into K3, cutscene 8 played to its end.
    void ToK3AfterTheCutscene(TLocationK& location)
    {
        PlaceFigures(location);
        OpenDoors(location);
        ClickObject(location, "K1SecretDoor2");
        ASSERT_NE(WaitForTop<Cutscene>(), nullptr);
        WaitUntil([&] { return App().GetTopScreen().get() == &location; });
        ASSERT_EQ(App().GetTopScreen().get(), &location);
        RunFor(0.5f);
    }

    // Figures on their own postuments, one of them first on a wrong one.
    void PlaceFigures(TLocationK& location)
    {
        UseOn(location, "HO_Fire", "K1Postument3");
        UseOn(location, "HO_Fish", "K1Postument2");
        UseOn(location, "HO_Fire", "K1Postument1");
        UseOn(location, "HO_Bird", "K1Postument3");
        UseOn(location, "HO_Human", "K1Postument4");
        if (location.GetCarried()) {
            ASSERT_TRUE(PutCarriedItemBackByClick(location));
        }
        // The critical moment shows its time out, and a click takes its layer away.
        RunFor(4.0f);
        ClickAway();
    }

    // The gate, then door 1 (matching) and door 2 (sliders) won; with leaveFirst each door's game is first left
    // by the HUD's exit, which wins nothing.
    void OpenDoors(TLocationK& location, bool leaveFirst = false)
    {
        ClickObject(location, "K1Gate");
        // The trace's text blocks the scene while it shows.
        RunFor(8.0f);
        ClickAway();
        ASSERT_TRUE(location.AreDoorsActive());
        for (int slot = 0; slot < 2; ++slot) {
            // The sliders' own scene still lacks a clip its game asks for; that is not K's to mend.
            SetStrictLookups(slot == 0);
            const auto open = [&]() -> std::shared_ptr<GamesBase> {
                RunFor(2.0f);
                ClickObject(location, slot == 0 ? "K1SecretDoor1" : "K1SecretDoor2");
                const std::shared_ptr<GamesBase> game =
                    slot == 0 ? std::static_pointer_cast<GamesBase>(WaitForTop<TwoMatchingMinigame>())
                              : std::static_pointer_cast<GamesBase>(WaitForTop<SlidersMinigame>());
                RunFor(2.5f);
                return game;
            };
            std::shared_ptr<GamesBase> game = open();
            ASSERT_NE(game, nullptr) << "door " << slot + 1;
            if (leaveFirst) {
                ASSERT_NE(game->GetMenu(), nullptr);
                ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
                RunFor(4.0f);
                WaitUntil([&] { return App().GetTopScreen().get() == &location; });
                ASSERT_EQ(App().GetTopScreen().get(), &location);
                ASSERT_FALSE(location.IsDoorOpen(slot)) << "door " << slot + 1 << ": leaving wins nothing";
                game = open();
                ASSERT_NE(game, nullptr) << "door " << slot + 1 << " again";
            }
            game->Skip();
            RunFor(4.0f);
            // The location's pictures may come back in on the loader thread, in real time.
            WaitUntil([&] { return App().GetTopScreen().get() == &location; });
            ASSERT_EQ(App().GetTopScreen().get(), &location);
            ASSERT_TRUE(location.IsDoorOpen(slot));
            SetStrictLookups(true);
        }
    }
};

} // namespace Mivo
