// LocationGFixture: the game booted on a profile that has seen the riddle's lesson, with G started through the
// location factory and played as a player plays it: the doors clicked, items picked up and used by clicks, the
// riddle spelled, the cenote's search found by clicks, texts clicked away, the in-game menu's exit and Play.
// LocationGPlayer holds those steps and the whole walk through G on any chapter location player, for G's own tests
// and for runs through the whole game.
#pragma once

#include "ChapterLocationFixture.h"

#include "app/System.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileAccess.h"
#include "game/frontend/AmbientEffects.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/NotebookData.h"
#include "game/locations/LocationG.h"
#include "game/locations/LocationH.h"
#include "game/minigames/RiddleGame.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/ImageExRenderable.h"
#include "scene/TransformTree.h"
#include "sound/SoundManager.h"
#include "resources/ResourceManager.h"
#include "game/frontend/GameStatsCollector.h"
#include "sound/MusicInterface.h"
#include "support/RiddleDriver.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Mivo {

// Base: a ChapterLocationPlayer over any game fixture.
template <class Base>
class LocationGPlayer : public virtual Base {
protected:
    // From G on top and built, entered fresh from the labyrinth (the machete its only item), to H on top after
    // cutscene 5: the riddle and its crank, the wheel, the cenote's search in two halves, a quit and continue in
    // the dungeon once the search is done, the paintings, the figures, the lever, the stone, the raft and the
    // tunnel. The riddle's lesson is played through when the profile has not seen it. Ends with g reset and the
    // old G gone.
    void PlayLocationG(std::shared_ptr<TLocationG>& g)
    {
        ASSERT_NE(g, nullptr);
        // The HUD's change back from the search layout, 2 s from the build.
        this->RunFor(1.0f);

        // The riddle doors: the chest spelled, the crank out at the doors and into the inventory.
        ASSERT_NO_FATAL_FAILURE(WinRiddle(*g));
        this->RunFor(2.0f);
        EXPECT_TRUE(this->InInventory(*g, "Crank"));
        EXPECT_FALSE(g->GetRiddleDoor()->IsActive());
        ASSERT_NE(g->GetRiddleImage(), nullptr);
        EXPECT_FALSE(g->GetRiddleImage()->IsVisible());
        EXPECT_TRUE(g->IsStepDone(20));
        EXPECT_EQ(g->GetRiddleHint()->GetCount(), 0);

        // The crank on the axis, the button: the wheel turns, the slots open.
        const int axis = this->Played("SND_MG_WHEEL_INTO_AXIS");
        const int stoneEnds = PlayedAny("SOUNDG_STONE_MOVE_END");
        ASSERT_NO_FATAL_FAILURE(UseOn(*g, "Crank", "Slot", 1));
        EXPECT_EQ(this->Played("SND_MG_WHEEL_INTO_AXIS"), axis + 1);
        EXPECT_TRUE(g->GetWheelButton()->IsActive());
        ASSERT_NO_FATAL_FAILURE(ClickObject(*g, "Button"));
        EXPECT_FALSE(g->GetWheelButton()->IsActive());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(g->GetFigureSlot(i)->IsLocked());
        this->RunFor(4.5f);
        EXPECT_EQ(PlayedAny("SOUNDG_STONE_MOVE_END"), stoneEnds + 1) << "when the wheel stops";

        // The first entry into the cenote: the inventory stays while its arrival text shows; G2 is marked at once.
        ASSERT_NO_FATAL_FAILURE(ToCenote(*g));
        EXPECT_TRUE(Discovered("G2"));
        EXPECT_FALSE(Discovered("G1")) << "the dungeon only once the player comes back";
        EXPECT_EQ(g->GetMenu()->GetMode(), 0);
        EXPECT_TRUE(g->GetInventory()->IsActive()) << "the inventory while the arrival text shows";
        EXPECT_FALSE(g->GetSearchList()->IsStarted());
        EXPECT_TRUE(g->GetPanelHint()->IsActive()) << "the arrival text";
        ClickAway();
        this->RunFor(2.5f);
        EXPECT_EQ(g->GetMenu()->GetMode(), 1) << "the list in place of the inventory";
        EXPECT_TRUE(g->GetSearchList()->IsStarted());
        EXPECT_TRUE(g->GetSearchList()->IsActive()) << "drawn once the layout is there";
        EXPECT_FALSE(g->GetInventory()->IsActive());

        // Half the search, back to the dungeon and in again: the counts stay.
        ASSERT_NO_FATAL_FAILURE(FindElements(*g, {1, 2, 3, 4, 5}));
        EXPECT_EQ(g->GetSearchList()->GetRemaining(), 5);
        ASSERT_NO_FATAL_FAILURE(ToDungeon(*g));
        EXPECT_TRUE(Discovered("G1"));
        this->RunFor(2.5f);
        EXPECT_EQ(g->GetMenu()->GetMode(), 0);
        EXPECT_TRUE(g->GetInventory()->IsActive());
        ASSERT_NO_FATAL_FAILURE(ToCenote(*g));
        this->RunFor(2.5f);
        EXPECT_EQ(g->GetMenu()->GetMode(), 1);
        EXPECT_EQ(g->GetSearchList()->GetRemaining(), 5);
        EXPECT_TRUE(g->GetSearchList()->IsStarted());
        ASSERT_NO_FATAL_FAILURE(FindElements(*g, {7, 8, 9, 10, 6}));
        this->RunFor(3.0f);
        ASSERT_TRUE(g->IsSearchDone());
        EXPECT_EQ(g->GetMenu()->GetMode(), 0);
        // The figures arrive in the order bird, spider, turtle; the lever glints and can be taken.
        std::vector<std::string> order;
        for (const Inventory::sGroup& group : g->GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item && item->GetType() == "Figure")
                    order.push_back(item->GetName());
        EXPECT_EQ(order, (std::vector<std::string>{"FigureBird", "FigureSpider", "FigureTurtle"}));
        {
            // Held only here: the continue rebuilds every object in its own place.
            const std::shared_ptr<Item> lever = this->FindItem(*g, "Lever");
            ASSERT_NE(lever, nullptr);
            EXPECT_TRUE(lever->IsPickable());
            EXPECT_TRUE(lever->IsGlimmering());
            EXPECT_EQ(g->GetLeverItem(), nullptr);
        }

        // Quit and continue: the state comes back, the fire and the ambient loops run once each.
        ASSERT_NO_FATAL_FAILURE(ToDungeon(*g));
        this->RunFor(2.5f);
        g = this->QuitAndContinue(g);
        ASSERT_NE(g, nullptr);
        this->RunFor(2.5f);
        EXPECT_EQ(g->GetCurrentSubGame(), &g->SubGameG1());
        EXPECT_TRUE(g->IsSearchDone());
        EXPECT_FALSE(g->IsG1DiscoveryPending());
        EXPECT_FALSE(g->IsG2DiscoveryPending());
        EXPECT_FALSE(g->GetRiddleDoor()->IsActive());
        EXPECT_FALSE(g->GetWheelButton()->IsActive());
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(g->GetFigureSlot(i), nullptr);
            EXPECT_FALSE(g->GetFigureSlot(i)->IsLocked());
        }
        EXPECT_NE(g->FindPending(TLocationG::kBatTag), nullptr);
        EXPECT_NE(g->FindPending(TLocationG::kFishTag), nullptr);
        int bats = 0;
        int fish = 0;
        for (const auto& command : g->GetCommandManager().GetCommands()) {
            bats += command && command->mTag == TLocationG::kBatTag ? 1 : 0;
            fish += command && command->mTag == TLocationG::kFishTag ? 1 : 0;
        }
        EXPECT_EQ(bats, 1);
        EXPECT_EQ(fish, 1);
        int fires = 0;
        const int fireId = GetGlobalResourceManager()->GetSoundId(TLocationG::kFireSound);
        for (const auto& kept : g->GetKeptSounds())
            fires += kept.mSoundId == fireId && kept.mInstance && kept.mInstance->IsPlaying() ? 1 : 0;
        EXPECT_EQ(fires, 1) << "the fire burns once";
        EXPECT_TRUE(g->IsRiddlePointerShown());
        EXPECT_EQ(g->GetFiguresPlaced(), 0);
        EXPECT_FALSE(g->IsStoneMoved() || g->IsRaftOnWater() || g->IsTraceFound() || g->IsG1ObservationFound());
        EXPECT_NE(g->GetArrowH1(), nullptr);
        for (const char* figure : {"FigureBird", "FigureSpider", "FigureTurtle"})
            EXPECT_TRUE(this->InInventory(*g, figure)) << figure;

        // The paintings give their observation once.
        ASSERT_NO_FATAL_FAILURE(ClickObject(*g, "Painting01"));
        EXPECT_TRUE(g->IsG1ObservationFound());
        this->RunFor(6.0f);
        ClickAway();
        const size_t notesBefore = GetMivoApp()->GetNotebookData()->GetNotes().size();
        ASSERT_NO_FATAL_FAILURE(ClickObject(*g, "Painting02"));
        this->RunFor(1.0f);
        EXPECT_EQ(GetMivoApp()->GetNotebookData()->GetNotes().size(), notesBefore)
            << "the second painting adds nothing";
        ClickAway();

        // The figures: a wrong one sits and counts nothing and comes out again; the third right one opens the face.
        ASSERT_NO_FATAL_FAILURE(UseOn(*g, "FigureSpider", "BirdSlot", 1));
        EXPECT_EQ(g->GetFiguresPlaced(), 0);
        EXPECT_FALSE(g->GetFigureSlot(0)->IsLocked());
        {
            // Taken out by a click on the figure sitting in the slot, as a player does; the slot itself gives nothing.
            const std::shared_ptr<Item> sitting = this->FindItem(*g, "FigureSpider");
            ASSERT_NE(sitting, nullptr);
            ASSERT_TRUE(this->ClickButton(sitting->GetButton())) << "the spider in the bird's slot";
            this->RunFor(0.3f);
        }
        DropCarried(*g);
        EXPECT_TRUE(this->InInventory(*g, "FigureSpider")) << "taken out again";
        const int inserts = this->Played("SND_MG_FIGURE_INSERT");
        const int moveLoops = PlayedAny("SND_MG_MOVE_LOOP");
        ASSERT_NO_FATAL_FAILURE(PlaceFigures(*g));
        EXPECT_EQ(g->GetFiguresPlaced(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(g->GetFigureSlot(i)->IsLocked());
        EXPECT_EQ(this->Played("SND_MG_FIGURE_INSERT"), inserts + 3);
        EXPECT_EQ(PlayedAny("SND_MG_MOVE_LOOP"), moveLoops + 1);
        ASSERT_NE(this->FindItem(*g, "Rope"), nullptr);
        this->RunFor(4.0f);
        ClickAway();
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*g, "Rope"));

        // The cenote: lever, stone, raft, tunnel.
        ASSERT_NO_FATAL_FAILURE(ToCenote(*g));
        ASSERT_NO_FATAL_FAILURE(this->PickUp(*g, "Lever"));
        ASSERT_NO_FATAL_FAILURE(UseOn(*g, "Lever", "StoneTrigg", 2));
        ASSERT_NO_FATAL_FAILURE(ClickObject(*g, "LeverOk"));
        this->RunFor(1.5f);
        EXPECT_TRUE(g->IsStoneMoved());
        EXPECT_TRUE(g->GetPlanks()->IsActive());
        ASSERT_NO_FATAL_FAILURE(UseOn(*g, "Rope", "PlanksTrigg", 2));
        EXPECT_FALSE(this->InInventory(*g, "Rope")) << "used up";
        EXPECT_TRUE(g->GetRaftBorder()->IsActive());
        ASSERT_NO_FATAL_FAILURE(ClickObject(*g, "RaftBorder"));
        EXPECT_TRUE(g->IsRaftOnWater());
        EXPECT_TRUE(g->IsTraceFound()) << "the trace revealed on the way";
        this->RunFor(8.0f);
        ClickAway();
        const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
        ASSERT_NE(stats, nullptr);
        EXPECT_GE(stats->FindLevel(g.get()), 0);
        const int nextSounds = this->Played(TLocationBase::kNextLocationSound);
        const size_t soundsBefore = this->SoundLog().size();
        ASSERT_NO_FATAL_FAILURE(ClickObject(*g, "Tunnel"));
        EXPECT_EQ(this->Played(TLocationBase::kNextLocationSound), nextSounds + 1);
        const std::shared_ptr<Cutscene> cutscene = this->template WaitForTop<Cutscene>();
        ASSERT_NE(cutscene, nullptr);
        {
            const auto& log = this->SoundLog();
            EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(std::min(soundsBefore, log.size())),
                                log.end(), "fade " + std::string(TLocationG::kFireSound)),
                      log.end())
                << "the fire fades";
        }
        MivoAppBase* app = GetMivoApp();
        ASSERT_NE(app, nullptr);
        int notes = 0;
        const std::shared_ptr<NotebookInfo> notebook = app->GetNotebookData();
        for (const NotebookNote& note : notebook->GetNotes())
            if (note.mName == "CUTSCENE5_TEXT") {
                ++notes;
                ASSERT_GE(note.mLocation, 0);
                EXPECT_EQ(notebook->GetLocations()[static_cast<size_t>(note.mLocation)].mId, "G1");
                EXPECT_EQ(note.mLines, (std::vector<std::string>{"CUTSCENE5_TEXT1", "CUTSCENE5_TEXT2"}));
            }
        EXPECT_EQ(notes, 1);
        const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
        ASSERT_NE(music, nullptr);
        this->WaitUntil([&] { return this->App().GetTopScreen() != cutscene; });
        const std::shared_ptr<TLocationH> next = this->template WaitForTop<TLocationH>(20.0f);
        ASSERT_NE(next, nullptr) << "H follows the cutscene";
        EXPECT_EQ(g->GetCurrentSubGame(), nullptr);
        const Song* song = music->FindSong(music->GetCurrentSongId());
        ASSERT_NE(song, nullptr);
        EXPECT_LT(song->mFadeDuration, 0.0f) << "the music fades out at the hand-over";
        EXPECT_EQ(stats->FindLevel(g.get()), -1) << "detaching ends G's level";
        const std::shared_ptr<sLevelInfo> record = stats->FindLevelRecord(g.get());
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->mFailed);
        EXPECT_EQ(record->mEndedRuns, 1) << "the continued G finished once";
        // The hint chain followed the player to its end.
        for (int step : {20, 30, 40, 50, 60, 90, 100, 110, 120, 130, 140, 150, 160, 170, 1000, 1009})
            EXPECT_TRUE(g->IsStepDone(step)) << step;
        const std::weak_ptr<TLocationG> old = g;
        g.reset();
        this->RunFor(0.5f);
        EXPECT_TRUE(old.expired()) << "G left the screens";
    }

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
        ASSERT_NO_FATAL_FAILURE(EndHighlight(location));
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

    // A reveal's highlight ends with its message, which a click on the message's box ends; a highlight without a
    // message ends with a click anywhere.
    void EndHighlight(TLocationG& location)
    {
        if (!location.IsObjectZoomActive())
            return;
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        if (hint && hint->IsActive()) {
            float x = 0.0f;
            float y = 0.0f;
            float w = 0.0f;
            float h = 0.0f;
            location.GetHintRect(x, y, w, h);
            this->Click(x + w * 0.5f, y + h * 0.5f);
            this->RunFor(0.5f);
        } else {
            ClickAway();
        }
        ASSERT_FALSE(location.IsObjectZoomActive()) << "the highlight ended with a click";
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
        const std::shared_ptr<NotebookInfo> notebook = app != nullptr ? app->GetNotebookData() : nullptr;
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

class LocationGFixture : public LocationGPlayer<ChapterLocationFixture> {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The lesson seen: the walk spells the riddles themselves.
        ProfileAddCompletedGame(TRiddleGame::kTutorialName);
    }

    void TearDown() override
    {
        SetAmbientRandom({});
        ChapterLocationFixture::TearDown();
    }

    // G from the factory, built, with the HUD's change back from the search layout (2 s from the build) over.
    std::shared_ptr<TLocationG> StartG()
    {
        std::shared_ptr<TLocationG> g = Start<TLocationG>(TLocationG::kClassName);
        RunFor(1.0f);
        return g;
    }
};

} // namespace Mivo
