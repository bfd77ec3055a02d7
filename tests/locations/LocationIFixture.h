// LocationIFixture: location I started through the location factory and played as a player meets it: the trap by
// its solution's steps, the doors' games by their drivers, the searches by clicks on their elements, items picked
// up and used by clicks, the minigames' and searches' lessons clicked through where the profile has not seen
// them. LocationIPlayer is that play over any chapter location player with the trap's player, and holds I's whole
// walk to J.
#pragma once

#include "ChapterLocationFixture.h"
#include "minigames/TrapGameFixture.h"
#include "support/HiddenMatchingDriver.h"
#include "support/MinigameLessons.h"
#include "support/RotateDriver.h"
#include "support/SlidersFixture.h"

#include "app/ICursorManager.h"
#include "app/System.h"
#include "bindings/FunctionInfo.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreensManager.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/GameStatsCollector.h"
#include "game/frontend/NotebookData.h"
#include "game/locations/LocationI.h"
#include "game/locations/LocationJ.h"
#include "game/minigames/HiddenMatchingElements.h"
#include "game/minigames/RotateGame.h"
#include "game/minigames/SlidersMinigame.h"
#include "game/minigames/TrapMiniGame.h"
#include "scene/Command.h"
#include "scene/CommandManager.h"
#include "scene/ImageExRenderable.h"
#include "sound/MusicInterface.h"
#include "tools/qm-data/LocationIData.h"
#include "widgets/ButtonEx.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Mivo {

// Base: a ChapterLocationPlayer over a TrapPlayer (TrapPlayer<ChapterLocationFixture> in I's own tests,
// ChapterLocationPlayer<TrapPlayer<SlidersFixture>> in the whole game's run).
template <class Base>
class LocationIPlayer : public virtual Base {
protected:
    // From I on top and built, fresh as H hands it over, to J on top: the trap by its solution, the trace, the
    // doors' games, the stalactites' search, the stone, barrel, boards and bridge, a quit and continue between the
    // searches, the cenote's search, the raft, the relief, the gate's game and cutscene 7. The lessons of the
    // minigames and the searches are clicked through where the profile has not seen them. i is reset, and the old
    // I checked gone.
    void PlayLocationI(std::shared_ptr<TLocationI>& i);

    // ---- I's own helpers

    // The fixture's real clicks and clock for the lessons.
    sLessonInput LessonInputI()
    {
        return {[this](float x, float y) { this->Click(x, y); }, [this](int id) { return this->ClickWidget(id); },
                [this](const std::shared_ptr<ButtonEx>& button) { return this->ClickButton(button); },
                [this](Scene& scene, const std::string& path) { return this->ClickClip(scene, path); },
                [this](float s) { this->RunFor(s); }};
    }

    // How often the sound was started, as far back as the sound log goes (earlier locations included).
    int Count(const std::string& sound) const
    {
        const auto& log = this->SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    static bool ImageShown(Scene& scene, const std::string& path)
    {
        const auto image = scene.GetContentAs<TImageExRenderable>(path);
        return image && image->IsVisible();
    }

    // The text id of the scene variable of the current sub-scene.
    static std::string Text(TLocationI& i, const std::string& variable)
    {
        return i.GetScene()->GetString(variable, "");
    }

    // The text id of the message that is up.
    static std::string Said(TLocationI& i)
    {
        return i.GetHintHint() && i.GetHintHint()->IsShowing() ? i.GetHintHint()->GetText() : std::string();
    }

    // A click on the message of the sub-scene on top: it goes, and so does a reveal's highlight.
    void ClickAway(TLocationI& i)
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        i.GetHintRect(x, y, width, height);
        this->Click(x + width / 2.0f, y + height / 2.0f);
        this->RunFor(0.5f);
    }

    // A right click where the carried item rides on the cursor puts it back into the inventory.
    void PutBack(TLocationI& i)
    {
        const std::shared_ptr<Item> carried = i.GetCarried();
        ASSERT_NE(carried, nullptr) << "an item on the cursor";
        ASSERT_NE(carried->GetButton(), nullptr);
        const std::optional<TPoint<int>> at = this->HitPointOf(*carried->GetButton());
        ASSERT_TRUE(at.has_value()) << carried->GetName() << " can be hit on the cursor";
        this->Click(static_cast<float>(at->mX), static_cast<float>(at->mY), 1);
        this->RunFor(1.0f);
        ASSERT_EQ(i.GetCarried(), nullptr) << carried->GetName() << " put back by the right click";
        ASSERT_TRUE(this->InInventory(i, carried->GetName())) << carried->GetName();
    }

    // "M1" clicked, the trap game played or skipped, back in I1.
    void WinTrap(TLocationI& i, bool byClicks)
    {
        const int screens = this->App().GetScreenCount();
        this->ClickOn(i, "_root.M1");
        const std::shared_ptr<TrapMiniGame> trap = this->template WaitForTop<TrapMiniGame>();
        ASSERT_NE(trap, nullptr);
        EXPECT_EQ(trap, i.GetTrapGame());
        this->RunFor(2.5f);
        EXPECT_EQ(this->App().GetScreenCount(), screens + 1) << "one minigame at a time";
        if (!byClicks) {
            trap->Skip();
        } else {
            // Each stage by its solution's steps, then out through the last column.
            for (int round = 0; round < 5 && !i.IsTrapGameWon(); ++round) {
                for (int k = 0; k < 300 && !(trap->GetBoard().IsBuilt() && !trap->IsMoveRunning()); ++k)
                    this->RunFor(0.1f);
                const int stage = trap->GetStage();
                ASSERT_TRUE(this->PlayMainSteps(*trap)) << "stage " << stage;
                ASSERT_TRUE(this->WalkToLastColumn(*trap)) << "stage " << stage;
                for (int k = 0; k < 300 && trap->GetStage() == stage && !i.IsTrapGameWon(); ++k)
                    this->RunFor(0.1f);
            }
        }
        this->RunFor(4.0f);
        ASSERT_EQ(this->App().GetTopScreen().get(), &i);
        ASSERT_TRUE(i.IsTrapGameWon());
    }

    // The door clicked and its game won, its lesson first: the sliders by their moves, the pipes along their way.
    void OpenDoor(TLocationI& i, int door)
    {
        const auto click = [this](int id) { return this->ClickWidget(id); };
        const auto run = [this](float s) { this->RunFor(s); };
        this->ClickOn(i, door == 0 ? "_root.I2Door" : "_root.I3Door");
        if (door == 0) {
            const std::shared_ptr<SlidersMinigame> sliders = this->template WaitForTop<SlidersMinigame>();
            ASSERT_NE(sliders, nullptr);
            EXPECT_EQ(sliders->GetInstanceName(), "Third");
            this->RunFor(2.5f);
            ASSERT_TRUE(Lessons::Sliders(*sliders, LessonInputI()));
            for (int stage = 0; stage < 10 && !sliders->HasEnded(); ++stage)
                ASSERT_TRUE(SlidersDriver::PlayStage(*sliders, click, run)) << "stage " << stage;
        } else {
            const std::shared_ptr<TRotateGame> rotate = this->template WaitForTop<TRotateGame>();
            ASSERT_NE(rotate, nullptr);
            EXPECT_EQ(rotate->GetSceneFile(), TLocationI::kRotateScene);
            this->RunFor(2.5f);
            ASSERT_TRUE(Lessons::Rotate(*rotate, LessonInputI()));
            for (int stage = 0; stage < 5 && !rotate->IsAllDone(); ++stage) {
                ASSERT_TRUE(SolveRotateStage(*rotate, click, run));
                if (!rotate->IsAllDone())
                    this->RunFor(3.2f);
            }
        }
        this->RunFor(4.0f);
        ASSERT_EQ(this->App().GetTopScreen().get(), &i);
        ASSERT_TRUE(i.IsDoorOpen(door)) << door;
    }

    // The search's lesson, then its elements clicked one by one until it is over.
    void PlaySearch(TLocationI& i, HOSubgame& search)
    {
        for (int k = 0; k < 1000 && !(search.GetList() && search.GetList()->IsActive()); ++k)
            this->Step();
        ASSERT_EQ(i.GetCurrentSubGame(), &search.GetSubGame());
        ASSERT_NE(search.GetSubGame().mContainer, nullptr);
        // The lesson has the player find its first element.
        const bool lesson = !ProfileIsGameCompleted(HOSubgame::kTutorialDone);
        ASSERT_TRUE(Lessons::Search(i, LessonInputI()));
        this->RunFor(2.0f);
        const ObjectsContainer::ObjectList objects = search.GetSubGame().mContainer->GetObjectList();
        int clicked = 0;
        for (const std::shared_ptr<BaseObject>& object : objects) {
            const auto element = std::dynamic_pointer_cast<Item>(object);
            if (!element || element->GetName().compare(0, 7, "Element") != 0)
                continue;
            ASSERT_TRUE(this->ClickButton(element->GetButton())) << element->GetName();
            this->RunFor(3.0f);
            ++clicked;
        }
        EXPECT_EQ(clicked, DataGen::kISearchElements - (lesson ? 1 : 0));
        EXPECT_TRUE(search.IsFinished());
        this->RunFor(1.0f);
    }

    // The items of that name in the sub-scene's objects.
    static int CountItems(TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        int count = 0;
        for (const std::shared_ptr<BaseObject>& object : subGame.mObjects)
            if (const auto item = std::dynamic_pointer_cast<Item>(object); item && item->GetName() == name)
                ++count;
        return count;
    }

    // The registered name of a command's action; empty for none, "(unregistered)" for a transient one.
    static std::string ActionName(const std::shared_ptr<TCommand>& command)
    {
        if (!command || !command->mAction)
            return std::string();
        std::function<void()> action = command->mAction;
        nsFunctionInfo::sFunWrapperImpl<void()> wrapper(&action);
        const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
        return record != nullptr ? record->GetName() : "(unregistered)";
    }

    // How many commands of the location, pending or tracked, run each of its ten loops.
    static std::map<std::string, int> PendingLoops(TLocationI& i)
    {
        std::map<std::string, int> loops;
        std::set<TCommand*> seen;
        const auto count = [&](const std::shared_ptr<TCommand>& command) {
            if (!command || command->IsFinished() || !seen.insert(command.get()).second)
                return;
            const std::string name = ActionName(command);
            if (name.find("TLocationI::m") == 0)
                ++loops[name];
        };
        for (const auto& command : i.GetTrackedCommands())
            count(command);
        for (const auto& command : i.GetCommandManager().GetCommands())
            count(command);
        return loops;
    }

    static void ExpectEachLoopOnce(TLocationI& i)
    {
        const std::map<std::string, int> loops = PendingLoops(i);
        for (const char* loop : {"mMakeTreesSound", "mMakeAnimalSound", "mI1ParticleEff1", "mI1ParticleEff2",
                                 "mI1ParticleEff3", "mI1ParticleEff4", "mI1ParticleEff5", "mI1ParticleEff6",
                                 "mI1ParticleEff7", "mFishAnim"}) {
            const auto found = loops.find(std::string("TLocationI::") + loop);
            EXPECT_EQ(found == loops.end() ? 0 : found->second, 1) << loop;
        }
    }
};

template <class Base>
void LocationIPlayer<Base>::PlayLocationI(std::shared_ptr<TLocationI>& i)
{
    ASSERT_NE(i, nullptr);
    ASSERT_NO_FATAL_FAILURE(WinTrap(*i, true));

    // The trace found by the player earns its points.
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    const int traces = stats->GetCurrent()->mTracesFound;
    this->ClickOn(*i, "_root.I1Trace");
    EXPECT_TRUE(i->IsTraceFound());
    EXPECT_EQ(stats->GetCurrent()->mTracesFound, traces + 1);
    ClickAway(*i);
    this->RunFor(3.0f);

    ASSERT_NO_FATAL_FAILURE(OpenDoor(*i, 0));
    ASSERT_NO_FATAL_FAILURE(OpenDoor(*i, 1));
    EXPECT_TRUE(i->GetArrowI2() != nullptr);

    // The stalactites' search; the items come back once the HUD is in its inventory layout again.
    this->ClickOn(*i, "_root.BrokenStals");
    this->RunFor(0.5f);
    ASSERT_NO_FATAL_FAILURE(PlaySearch(*i, i->StalsSearch()));
    EXPECT_TRUE(i->IsStalsHODone());
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    EXPECT_TRUE(i->GetHintStals()->IsDone());
    for (int k = 0; k < 200 && (i->GetMenu()->IsModeTransition() || !i->GetInventory()->IsActive()); ++k)
        this->RunFor(0.1f);
    EXPECT_EQ(i->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(i->GetInventory()->IsActive());
    this->RunFor(2.5f);
    ASSERT_NO_FATAL_FAILURE(this->PickUp(*i, "StalsAll"));

    // I3: the stone, and the machete on the root.
    this->ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    ASSERT_NO_FATAL_FAILURE(this->PickUp(*i, "Stone"));
    ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*i, "Machete", "_root.RootTrigg"));
    EXPECT_TRUE(i->IsStepDone(110));
    ASSERT_NO_FATAL_FAILURE(PutBack(*i));
    this->RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(this->PickUp(*i, "ThickRoot"));

    // I1: the stone on the barrel, the three boards.
    this->ClickOn(*i, "_root.I1Trigg");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI1());
    ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*i, "Stone", "_root.Barrel"));
    ASSERT_TRUE(i->IsBarrelCrushed());
    this->RunFor(1.0f);
    {
        // Held only while they are picked: the quit below must let them go with the location.
        std::vector<std::shared_ptr<Item>> boards;
        for (const std::shared_ptr<BaseObject>& o : i->SubGameI1().mObjects)
            if (const auto board = std::dynamic_pointer_cast<Item>(o); board && board->GetName() == "Board")
                boards.push_back(board);
        ASSERT_EQ(boards.size(), 3u);
        for (const std::shared_ptr<Item>& board : boards) {
            ASSERT_TRUE(this->ClickButton(board->GetButton()));
            this->RunFor(2.0f);
        }
    }
    EXPECT_TRUE(i->IsStepDone(70));

    // I2: the boards mend the bridge, the plank is free, the machete cuts the roots.
    this->ClickOn(*i, "_root.I2Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    for (int n = 0; n < 3; ++n)
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*i, "Board", "_root.Bridge")) << n;
    EXPECT_EQ(i->GetBoardsOnBridge(), 3);
    EXPECT_FALSE(i->GetPlankTrigg()->IsActive());
    this->RunFor(3.0f);
    ASSERT_NO_FATAL_FAILURE(this->PickUp(*i, "LongPlank"));
    ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*i, "Machete", "_root.Roots"));
    ASSERT_NO_FATAL_FAILURE(PutBack(*i));
    this->RunFor(1.0f);
    ASSERT_NO_FATAL_FAILURE(this->PickUp(*i, "ThinRoots"));
    this->RunFor(3.0f);

    // A quit and continue between the searches keeps the own fields and both searches' states.
    i = this->QuitAndContinue(i);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI2());
    EXPECT_TRUE(i->IsTrapGameWon());
    EXPECT_TRUE(i->IsTraceFound());
    EXPECT_TRUE(i->IsI3Allowed());
    EXPECT_TRUE(i->IsDoorOpen(0));
    EXPECT_TRUE(i->IsDoorOpen(1));
    EXPECT_TRUE(i->IsStalsHODone());
    EXPECT_TRUE(i->IsBarrelCrushed());
    EXPECT_EQ(i->GetBoardsOnBridge(), 3);
    EXPECT_FALSE(i->GetReservedFlag());
    EXPECT_FALSE(i->IsCenoteHODone());
    EXPECT_TRUE(i->StalsSearch().IsFinished());
    EXPECT_FALSE(i->CenoteSearch().IsFinished());
    EXPECT_TRUE(i->GetHintTrap()->IsDone());
    EXPECT_TRUE(i->GetHintDoor(0)->IsDone());
    ASSERT_NE(i->GetBigRockTrigg(), nullptr);
    EXPECT_TRUE(i->GetBigRockTrigg()->IsActive());
    EXPECT_FALSE(i->GetPlankTrigg()->IsActive());
    for (const char* item : {"StalsAll", "ThickRoot", "LongPlank", "ThinRoots", "Machete"})
        EXPECT_TRUE(this->InInventory(*i, item)) << item;
    ExpectEachLoopOnce(*i);

    // I3: the thick root opens the cenote's search.
    this->ClickOn(*i, "_root.Shelf");
    this->ClickOn(*i, "_root.I3Door");
    ASSERT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    EXPECT_TRUE(ImageShown(*i->SubGameI3().mScene, "_root.Islands1"));
    ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*i, "ThickRoot", "_root.I3Island"));
    ASSERT_NO_FATAL_FAILURE(PlaySearch(*i, i->CenoteSearch()));
    EXPECT_TRUE(i->IsCenoteHODone());
    EXPECT_EQ(i->GetCurrentSubGame(), &i->SubGameI3());
    EXPECT_FALSE(i->GetI3Island()->IsActive());
    EXPECT_TRUE(i->GetIsland2()->IsActive());
    EXPECT_FALSE(ImageShown(*i->SubGameI3().mScene, "_root.Islands1"));
    EXPECT_TRUE(ImageShown(*i->SubGameI3().mScene, "_root.Islands2"));
    EXPECT_EQ(System::GetCursorManager()->GetCursor(), 0);
    for (int k = 0; k < 200 && (i->GetMenu()->IsModeTransition() || !i->GetInventory()->IsActive()); ++k)
        this->RunFor(0.1f);
    EXPECT_EQ(i->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(i->GetInventory()->IsActive());
    this->RunFor(1.0f);

    // The raft: the island before it is whole only answers with its text.
    this->ClickOn(*i, "_root.Island2");
    EXPECT_FALSE(i->IsOnIsland());
    for (const char* item : {"StalsAll", "ThinRoots", "LongPlank"}) {
        ASSERT_NO_FATAL_FAILURE(this->UseItemOn(*i, item, "_root.Island2")) << item;
        this->RunFor(1.0f);
    }
    EXPECT_EQ(i->GetRaftStage(), TLocationI::RaftRoots);
    EXPECT_TRUE(i->IsPlankPlaced());
    EXPECT_EQ(i->GetMajorHintScreen()->GetScene(), i->GetCriticalMoments());
    this->RunFor(6.0f);
    const int swims = Count("SND_MI_SWIM");
    this->ClickOn(*i, "_root.Island2");
    EXPECT_TRUE(i->IsOnIsland());
    EXPECT_EQ(Count("SND_MI_SWIM"), swims + 1);
    EXPECT_FALSE(i->GetI1Trigg()->IsActive()) << "no way back";
    EXPECT_FALSE(i->GetArrowI1FromI3()->GetClip()->IsVisible());
    EXPECT_TRUE(i->GetMovedRaft()->IsActive());
    ASSERT_NE(i->GetGatePointer(), nullptr);
    EXPECT_TRUE(i->GetGatePointer()->GetClip()->IsVisible());
    this->RunFor(2.0f);

    // The relief's observation, once.
    this->ClickOn(*i, "_root.Relief");
    EXPECT_FALSE(static_cast<bool>(i->GetI3Relief()->GetClickHandler()));
    this->RunFor(10.0f);

    // The gate's game, then the arrow and the departure.
    this->ClickOn(*i, "_root.I3Gate");
    const std::shared_ptr<HiddenMatchingElements> gate = this->template WaitForTop<HiddenMatchingElements>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate, i->GetGateGame());
    this->RunFor(2.5f);
    ASSERT_TRUE(Lessons::HiddenMatching(*gate, LessonInputI()));
    ASSERT_TRUE(PlayHiddenMatching(
        *gate, [this](int id) { return this->ClickWidget(id); }, [this](float s) { this->RunFor(s); }));
    this->RunFor(4.0f);
    EXPECT_EQ(this->Profile()->GetInt("TLocationIHiddenMatchingElements", -1), 2) << "both stages kept for I";
    ASSERT_EQ(this->App().GetTopScreen(), i);
    EXPECT_FALSE(i->GetGatePointer()->GetClip()->IsVisible());
    ASSERT_NE(i->GetArrowJ(), nullptr);
    EXPECT_TRUE(i->GetArrowJ()->GetClip()->IsVisible());
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    ASSERT_NE(music, nullptr);
    const int departures = Count(TLocationBase::kNextLocationSound);
    this->ClickOn(*i, "_root.I3Gate");
    EXPECT_EQ(Count(TLocationBase::kNextLocationSound), departures + 1);
    this->RunFor(0.5f);
    const std::shared_ptr<Cutscene> cutscene = i->GetCutscene();
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(cutscene->GetDescriptionFile(), TLocationI::kCutscene7);
    std::string noteLocation;
    std::string noteName;
    int noteType = 0;
    ASSERT_TRUE(this->App().GetNotebookData()->GetLastNote(noteLocation, noteName, noteType));
    EXPECT_EQ(noteLocation, "I1");
    EXPECT_NE(noteName.find("CUTSCENE7_TEXT"), std::string::npos) << noteName;

    // The cutscene's end: J in I's place, the music faded.
    const std::weak_ptr<TLocationI> old = i;
    i.reset();
    const std::shared_ptr<TLocationJ> j = this->template WaitForTop<TLocationJ>(60.0f);
    ASSERT_NE(j, nullptr);
    const Song* song = music->FindSong(music->GetCurrentSongId());
    if (song != nullptr) {
        EXPECT_LT(song->mFadeDuration, 0.0f) << "the music fades out at the hand-over";
    }
    this->RunFor(1.0f);
    EXPECT_TRUE(old.expired()) << "I left the screens";
}

} // namespace Mivo
