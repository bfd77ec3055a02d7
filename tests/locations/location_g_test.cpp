// Location G played in the running game: the fresh dungeon and cenote, the use handlers' answers, the riddle,
// the wheel and the figures, the cenote's search and its layouts, the lever, the stone, the raft, the tunnel with
// cutscene 5 and the hand-over to H, the ambient loops, and a quit and continue between the search and the figures.
#include "LocationGFixture.h"
#include "WalkthroughRunner.h"

#include "bindings/BoundCall.h"
#include "bindings/FunctionInfo.h"

#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/SceneVar.h"

#include <cmath>

namespace Mivo {
namespace {

class LocationGTest : public LocationGFixture {
protected:
    struct UseCase {
        int mSubScene;
        const char* mItem;
        const char* mObject;
        // The scene text the use shows; null: not handled, and the item is back in the inventory unused.
        const char* mWarning;
    };

    void FloatRaft(const char* moveTime, float seconds);

    // Each item carried from its cell and used by a click on the object.
    void Play(TLocationG& g, std::initializer_list<UseCase> cases)
    {
        for (const UseCase& c : cases) {
            SCOPED_TRACE(std::string(c.mItem) + " on " + c.mObject);
            ASSERT_EQ(g.GetCurrentSubGame(), c.mSubScene == 1 ? &g.SubGameG1() : &g.SubGameG2());
            ClickAway();
            UseOn(g, c.mItem, c.mObject, c.mSubScene);
            if (c.mWarning != nullptr) {
                EXPECT_EQ(Message(g), Text(g, c.mWarning));
            }
            else
                EXPECT_EQ(Message(g).find("Warning"), std::string::npos) << Message(g);
            DropCarried(g);
            EXPECT_TRUE(InInventory(g, c.mItem)) << "kept";
        }
    }
};

TEST_F(LocationGTest, AFreshStartShowsTheDungeonWithTheRiddlePointerAndTheCenoteShut)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetCurrentSubGame(), &g->SubGameG1());
    ASSERT_NE(g->GetRiddlePointer(), nullptr);
    EXPECT_TRUE(g->IsRiddlePointerShown());
    ASSERT_NE(g->GetWheelButton(), nullptr);
    EXPECT_FALSE(g->GetWheelButton()->IsActive());
    for (const auto& off : {g->GetPlanks(), g->GetLeverOk(), g->GetRaftBorder(), g->GetRaftOnWater()}) {
        ASSERT_NE(off, nullptr);
        EXPECT_FALSE(off->IsActive()) << off->GetName();
    }
    ASSERT_NE(g->GetArrowH1(), nullptr);
    EXPECT_TRUE(g->IsG1DiscoveryPending());
    EXPECT_TRUE(g->IsG2DiscoveryPending());
    EXPECT_FALSE(Discovered("G1"));
    EXPECT_FALSE(Discovered("G2"));
    EXPECT_EQ(g->GetFiguresPlaced(), 0);
    EXPECT_TRUE(InInventory(*g, "Machete"));
    EXPECT_TRUE(g->GetInventory()->IsActive()) << "the HUD's change ended in the inventory layout";
    EXPECT_EQ(g->GetMenu()->GetMode(), 0);
    EXPECT_EQ(PlayedAny(TLocationG::kFireSound), 1);
    // The search list: ten entries in the table's order, two to a column, labels from the cenote's texts.
    const std::shared_ptr<HiddenObjectsList> list = g->GetSearchList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "GHO");
    const int order[10] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 6};
    ASSERT_EQ(list->GetTypes().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(list->GetTypes()[i].mType, "Elem" + std::to_string(order[i]));
        EXPECT_EQ(list->GetTypes()[i].mLabel, "G2_ELEM" + std::to_string(order[i]));
    }
    EXPECT_EQ(list->GetRowsPerColumn(), 2);
    EXPECT_EQ(list->GetColumnCount(), 5);
    EXPECT_FALSE(list->IsStarted());
    const std::shared_ptr<Item> lever = g->GetLeverItem();
    ASSERT_NE(lever, nullptr);
    EXPECT_FALSE(lever->IsPickable());
}

TEST_F(LocationGTest, UseHandlersAnswerEachItemOnEachObject)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    Give(*g, TLocationG::kCrank);
    Give(*g, TLocationG::kLever);
    Give(*g, TLocationG::kFigures[0]);
    // Before the wheel has turned.
    Play(*g, {{1, "Crank", "BirdSlot", "CrankSlotWarning"},
              {1, "FigureBird", "SpiderSlot", "FigureSlotWarning"},
              {1, "FigureBird", "BirdSlot", "FigureSlotWarning"},
              {1, "Lever", "TurtleSlot", "LeverSlotWarning"},
              {1, "Lever", "Slot", "LeverCrankSlWarning"},
              {1, "Machete", "Slot", nullptr},
              {1, "Machete", "Liana01", "MacheteLianasHint"},
              {1, "Machete", "Liana02", "MacheteLianasHint"},
              {1, "Machete", "Liana03", "MacheteLianasHint"},
              {1, "Machete", "Liana04", "MacheteLianasHint"}});
    EXPECT_EQ(g->GetFiguresPlaced(), 0);
    // The crank turns the wheel; after it the lever still warns at a slot.
    UseOn(*g, "Crank", "Slot", 1);
    EXPECT_FALSE(InInventory(*g, "Crank")) << "used up";
    EXPECT_EQ(Message(*g), Text(*g, "CrankOkHint"));
    ClickObject(*g, "Button");
    EXPECT_EQ(Message(*g), Text(*g, "CrankMovedHint"));
    RunFor(4.5f);
    Play(*g, {{1, "Lever", "BirdSlot", "LeverSlotWarning"}});

    // The cenote: the stone's four warnings in order, the columns, the planks before and after the stone.
    FinishSearch(*g);
    std::shared_ptr<Item> rope = Give(*g, TLocationG::kRope);
    Give(*g, TLocationG::kCrank);
    Play(*g, {{2, "Machete", "StoneTrigg", "MacheteRockWarning"},
              {2, "Rope", "StoneTrigg", "RopeRockWarning"},
              {2, "FigureBird", "StoneTrigg", "FigureRockWarning"},
              {2, "Crank", "StoneTrigg", "CrankRockWarning"},
              {2, "Machete", "Column1", "ColumnHitWarning"},
              {2, "Machete", "Column2", "ColumnHitWarning"},
              {2, "Machete", "Statute", nullptr},
              {2, "Machete", "Tunnel", nullptr}});
    // The planks take nothing before the stone has moved: the rope is not handled there.
    ASSERT_NE(g->GetPlanks(), nullptr);
    EXPECT_EQ(g->mPlanksTest(*g->GetPlanks(), rope), UseNotHandled);
    EXPECT_NE(rope, nullptr);
    EXPECT_TRUE(InInventory(*g, "Rope"));
    UseOn(*g, "Lever", "StoneTrigg", 2);
    EXPECT_EQ(Message(*g), Text(*g, "RockMovedHint"));
    ClickObject(*g, "LeverOk");
    RunFor(1.5f);
    EXPECT_TRUE(g->IsStoneMoved());
    Play(*g, {{2, "Machete", "PlanksTrigg", "MachetePlanksWarning"}});
}

// The cenote draws and names its planks and its open water before each wakes for its step. An item pressed on
// their words then was put back without a word, as if pressed on nothing (a player used the rope on "Planks" and
// "Open water", and saw it fly back each time): it is refused as on any thing that does not take it, and stays in
// the hand.
TEST_F(LocationGTest, AnItemPressedOnAThingWaitingForItsStepIsRefusedInWords)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    FinishSearch(*g);
    Give(*g, TLocationG::kRope);
    for (const auto& waiting : {g->GetPlanks(), g->GetRaftOnWater()}) {
        ASSERT_NE(waiting, nullptr);
        EXPECT_FALSE(waiting->IsActive()) << waiting->GetName() << " waits";
        EXPECT_TRUE(waiting->IsShown()) << waiting->GetName() << " is drawn";
    }
    Play(*g, {{2, "Rope", "PlanksTrigg", "DefaultCantUse"},
              {2, "Rope", "RaftWaterButton", "DefaultCantUse"}});
}

// A new player saw "Notch" drawn beside the big stone and used the lever on it, where nothing took it: the notch
// is part of the stone ("A big stone with a notch.") until the lever, used on the stone, sits in it. Then it is
// drawn and named, and its click moves the stone.
TEST_F(LocationGTest, TheNotchIsDrawnAndNamedOnlyOnceTheLeverSitsInIt)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    FinishSearch(*g);
    Give(*g, TLocationG::kLever);
    const std::shared_ptr<ActiveObject> notch = g->GetLeverOk();
    ASSERT_NE(notch, nullptr);
    const auto picture = g->SubGameG2().mScene->GetContentAs<TImageExRenderable>("_root.LeverOk.Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(notch->IsShown()) << "no notch of its own beside the stone yet";
    EXPECT_FALSE(picture->IsVisible()) << "nor its outline and words";
    UseOn(*g, "Lever", "StoneTrigg", 2);
    EXPECT_EQ(Message(*g), Text(*g, "RockMovedHint"));
    EXPECT_TRUE(notch->IsShown());
    EXPECT_TRUE(picture->IsVisible()) << "the lever sits in the notch, named";
    ClickAway();
    ClickObject(*g, "LeverOk");
    RunFor(1.5f);
    EXPECT_TRUE(g->IsStoneMoved());
}

// The water is framed round its picture, its word on a plate in the middle and the water itself showing between
// them. The rope pressed there (not on the plate) flew back to the inventory without a word, as if pressed on
// nothing: the player aimed at the water, and is told that it does not help, the rope still in hand.
TEST_F(LocationGTest, TheRopePressedOnTheWaterInsideItsFrameIsRefusedInWords)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    FinishSearch(*g);
    const std::shared_ptr<Item> rope = Give(*g, TLocationG::kRope);
    ASSERT_NE(rope, nullptr);
    ASSERT_EQ(g->GetCurrentSubGame(), &g->SubGameG2());
    std::shared_ptr<BaseObject> water;
    for (const std::shared_ptr<BaseObject>& object : g->SubGameG2().mObjects)
        if (object && object->GetName() == "Water")
            water = object;
    ASSERT_NE(water, nullptr);
    // Half way down, in the middle of the water that shows between the frame's left side and the plate.
    const MivoVector2 centre = water->GetPosition();
    const float y = centre.y;
    const float left = centre.x - static_cast<float>(water->GetWidth()) / 2.0f;
    float openFrom = -1.0f;
    float openTo = -1.0f;
    for (float at = left; at < centre.x; at += 1.0f) {
        const bool open = !water->ContainsPoint(at, y);
        if (open && openFrom < 0.0f)
            openFrom = at;
        if (!open && openFrom >= 0.0f) {
            openTo = at;
            break;
        }
    }
    ASSERT_GE(openFrom, 0.0f) << "the frame is open between its side and its plate";
    ASSERT_GT(openTo, openFrom + 4.0f);
    const float x = (openFrom + openTo) / 2.0f;
    ASSERT_FALSE(water->ContainsPoint(x, y)) << "the frame is open there";
    ClickAway();
    ASSERT_TRUE(ClickButton(rope->GetButton()));
    RunFor(0.3f);
    ASSERT_EQ(g->GetCarried(), rope) << "taken from the inventory";
    Click(x, y);
    RunFor(0.5f);
    EXPECT_EQ(Message(*g), Text(*g, "DefaultCantUse"));
    EXPECT_EQ(g->GetCarried(), rope) << "kept in hand, as on any thing that does not take it";
    DropCarried(*g);
    EXPECT_TRUE(InInventory(*g, "Rope"));
    // Pressed on nothing at all (above the water) it still goes back to its cell.
    RunFor(6.0f);
    ASSERT_TRUE(ClickButton(rope->GetButton()));
    RunFor(0.3f);
    ASSERT_EQ(g->GetCarried(), rope);
    ClickAway();
    EXPECT_EQ(g->GetCarried(), nullptr);
}

// The whole of G as a player plays it, by its own script (walkthroughs/G.script), with a quit and continue between
// the search and the figures: for a player who has seen the riddle's lesson before G and for one who meets it here.
class LocationGWalkthroughTest : public LocationGPlayer<ChapterLocationFixture>,
                                 public WalkthroughRunner<ChapterLocationFixture>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (GetParam())
            ProfileAddCompletedGame(TRiddleGame::kTutorialName);
    }

    void TearDown() override
    {
        SetAmbientRandom({});
        ChapterLocationFixture::TearDown();
    }
};

TEST_P(LocationGWalkthroughTest, WalkthroughFromTheRiddleToTheTunnelWithAContinueInTheMiddle)
{
    std::weak_ptr<TLocationG> g = Start<TLocationG>(TLocationG::kClassName);
    ASSERT_NE(g.lock(), nullptr);
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationG");
    const auto top = [this] {
        const auto location = std::dynamic_pointer_cast<TLocationG>(App().GetTopScreen());
        EXPECT_NE(location, nullptr) << "G on top";
        return location;
    };
    // Counts of what was heard, taken before a step.
    int axis = 0;
    int stoneEnds = 0;
    int inserts = 0;
    int moveLoops = 0;
    int nextSounds = 0;
    size_t soundsBefore = 0;
    size_t notesBefore = 0;
    // G held from the tunnel on, as the hand-over lets it go, to look at what it left.
    std::shared_ptr<TLocationG> leaving;
    const auto notes = [] { return NotebookOf(GetMivoApp())->GetNotes(); };
    PlayWalkthroughChecking(
        "G",
        {{"@riddle-done",
          [&] {
              const std::shared_ptr<TLocationG> location = top();
              ASSERT_NE(location, nullptr);
              EXPECT_TRUE(InInventory(*location, "Crank"));
              EXPECT_FALSE(location->GetRiddleDoor()->IsActive());
              ASSERT_NE(location->GetRiddleImage(), nullptr);
              EXPECT_FALSE(location->GetRiddleImage()->IsVisible());
              EXPECT_TRUE(location->IsStepDone(20));
              EXPECT_EQ(location->GetRiddleHint()->GetCount(), 0);
              axis = Played("SND_MG_WHEEL_INTO_AXIS");
              stoneEnds = PlayedAny("SOUNDG_STONE_MOVE_END");
          }},
         {"@crank-in",
          [&] {
              EXPECT_EQ(Played("SND_MG_WHEEL_INTO_AXIS"), axis + 1);
              EXPECT_TRUE(top()->GetWheelButton()->IsActive());
          }},
         {"@wheel-turning",
          [&] {
              EXPECT_FALSE(top()->GetWheelButton()->IsActive());
              for (int i = 0; i < 3; ++i)
                  EXPECT_FALSE(top()->GetFigureSlot(i)->IsLocked());
          }},
         {"@wheel-stopped",
          [&] { EXPECT_EQ(PlayedAny("SOUNDG_STONE_MOVE_END"), stoneEnds + 1) << "when the wheel stops"; }},
         // The first entry into the cenote: the inventory stays while its arrival text shows; G2 is marked at once.
         {"@cenote-arrival",
          [&] {
              const std::shared_ptr<TLocationG> location = top();
              EXPECT_TRUE(Discovered("G2"));
              EXPECT_FALSE(Discovered("G1")) << "the dungeon only once the player comes back";
              EXPECT_EQ(location->GetMenu()->GetMode(), 0);
              EXPECT_TRUE(location->GetInventory()->IsActive()) << "the inventory while the arrival text shows";
              EXPECT_FALSE(location->GetSearchList()->IsStarted());
              EXPECT_TRUE(location->GetPanelHint()->IsActive()) << "the arrival text";
          }},
         {"@list-up",
          [&] {
              const std::shared_ptr<TLocationG> location = top();
              EXPECT_EQ(location->GetMenu()->GetMode(), 1) << "the list in place of the inventory";
              EXPECT_TRUE(location->GetSearchList()->IsStarted());
              EXPECT_TRUE(location->GetSearchList()->IsActive()) << "drawn once the layout is there";
              EXPECT_FALSE(location->GetInventory()->IsActive());
          }},
         {"@half-searched", [&] { EXPECT_EQ(top()->GetSearchList()->GetRemaining(), 5); }},
         {"@in-the-dungeon",
          [&] {
              EXPECT_TRUE(Discovered("G1"));
              EXPECT_EQ(top()->GetMenu()->GetMode(), 0);
              EXPECT_TRUE(top()->GetInventory()->IsActive());
          }},
         {"@back-in-the-cenote",
          [&] {
              EXPECT_EQ(top()->GetMenu()->GetMode(), 1);
              EXPECT_EQ(top()->GetSearchList()->GetRemaining(), 5) << "the counts stay";
              EXPECT_TRUE(top()->GetSearchList()->IsStarted());
          }},
         {"@searched",
          [&] {
              const std::shared_ptr<TLocationG> location = top();
              EXPECT_TRUE(location->IsSearchDone());
              EXPECT_EQ(location->GetMenu()->GetMode(), 0);
              // The figures arrive in the order bird, spider, turtle; the lever glints and can be taken.
              std::vector<std::string> order;
              for (const Inventory::sGroup& group : location->GetInventory()->GetGroups())
                  for (const std::shared_ptr<Item>& item : group.mItems)
                      if (item && item->GetType() == "Figure")
                          order.push_back(item->GetName());
              EXPECT_EQ(order, (std::vector<std::string>{"FigureBird", "FigureSpider", "FigureTurtle"}));
              const std::shared_ptr<Item> lever = FindItem(*location, "Lever");
              ASSERT_NE(lever, nullptr);
              EXPECT_TRUE(lever->IsPickable());
              EXPECT_TRUE(lever->IsGlimmering());
              EXPECT_EQ(location->GetLeverItem(), nullptr);
          }},
         // The state comes back, the fire and the ambient loops run once each.
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationG> location = top();
              ASSERT_NE(location, nullptr);
              EXPECT_EQ(location->GetCurrentSubGame(), &location->SubGameG1());
              EXPECT_TRUE(location->IsSearchDone());
              EXPECT_FALSE(location->IsG1DiscoveryPending());
              EXPECT_FALSE(location->IsG2DiscoveryPending());
              EXPECT_FALSE(location->GetRiddleDoor()->IsActive());
              EXPECT_FALSE(location->GetWheelButton()->IsActive());
              for (int i = 0; i < 3; ++i) {
                  ASSERT_NE(location->GetFigureSlot(i), nullptr);
                  EXPECT_FALSE(location->GetFigureSlot(i)->IsLocked());
              }
              int bats = 0;
              int fish = 0;
              for (const auto& command : location->GetCommandManager().GetCommands()) {
                  bats += command && command->mTag == TLocationG::kBatTag ? 1 : 0;
                  fish += command && command->mTag == TLocationG::kFishTag ? 1 : 0;
              }
              EXPECT_EQ(bats, 1);
              EXPECT_EQ(fish, 1);
              int fires = 0;
              const int fireId = GetGlobalResourceManager()->GetSoundId(TLocationG::kFireSound);
              for (const auto& kept : location->GetKeptSounds())
                  fires += kept.mSoundId == fireId && kept.mInstance && kept.mInstance->IsPlaying() ? 1 : 0;
              EXPECT_EQ(fires, 1) << "the fire burns once";
              EXPECT_TRUE(location->IsRiddlePointerShown());
              EXPECT_EQ(location->GetFiguresPlaced(), 0);
              EXPECT_FALSE(location->IsStoneMoved() || location->IsRaftOnWater() || location->IsTraceFound() ||
                           location->IsG1ObservationFound());
              EXPECT_NE(location->GetArrowH1(), nullptr);
              for (const char* figure : {"FigureBird", "FigureSpider", "FigureTurtle"})
                  EXPECT_TRUE(InInventory(*location, figure)) << figure;
          }},
         {"@first-painting", [&] { EXPECT_TRUE(top()->IsG1ObservationFound()); }},
         {"@before-second-painting", [&] { notesBefore = notes().size(); }},
         {"@second-painting",
          [&] { EXPECT_EQ(notes().size(), notesBefore) << "the second painting adds nothing"; }},
         {"@before-figures",
          [&] {
              inserts = Played("SND_MG_FIGURE_INSERT");
              moveLoops = PlayedAny("SND_MG_MOVE_LOOP");
          }},
         {"@figures-placed",
          [&] {
              const std::shared_ptr<TLocationG> location = top();
              EXPECT_EQ(location->GetFiguresPlaced(), 3);
              for (int i = 0; i < 3; ++i)
                  EXPECT_TRUE(location->GetFigureSlot(i)->IsLocked());
              EXPECT_EQ(Played("SND_MG_FIGURE_INSERT"), inserts + 3);
              EXPECT_EQ(PlayedAny("SND_MG_MOVE_LOOP"), moveLoops + 1);
          }},
         {"@stone-moved",
          [&] {
              EXPECT_TRUE(top()->IsStoneMoved());
              EXPECT_TRUE(top()->GetPlanks()->IsActive());
          }},
         {"@planks",
          [&] {
              EXPECT_FALSE(InInventory(*top(), "Rope")) << "used up";
              EXPECT_TRUE(top()->GetRaftBorder()->IsActive());
          }},
         {"@raft-on-the-water",
          [&] {
              EXPECT_TRUE(top()->IsRaftOnWater());
              EXPECT_TRUE(top()->IsTraceFound()) << "the trace revealed on the way";
          }},
         {"@before-the-tunnel",
          [&] {
              const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
              ASSERT_NE(stats, nullptr);
              EXPECT_GE(stats->FindLevel(top().get()), 0);
              nextSounds = Played(TLocationBase::kNextLocationSound);
              soundsBefore = SoundLog().size();
              leaving = top();
          }},
         {"@tunnel", [&] {
              EXPECT_EQ(Played(TLocationBase::kNextLocationSound), nextSounds + 1);
              ASSERT_NE(WaitForTop<Cutscene>(), nullptr);
              const auto& log = SoundLog();
              EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(std::min(soundsBefore, log.size())),
                                  log.end(), "fade " + std::string(TLocationG::kFireSound)),
                        log.end())
                  << "the fire fades";
              int cutsceneNotes = 0;
              const std::shared_ptr<NotebookInfo> notebook = NotebookOf(GetMivoApp());
              for (const NotebookNote& note : notebook->GetNotes())
                  if (note.mName == "CUTSCENE5_TEXT") {
                      ++cutsceneNotes;
                      ASSERT_GE(note.mLocation, 0);
                      EXPECT_EQ(notebook->GetLocations()[static_cast<size_t>(note.mLocation)].mId, "G1");
                      EXPECT_EQ(note.mLines, (std::vector<std::string>{"CUTSCENE5_TEXT1", "CUTSCENE5_TEXT2"}));
                  }
              EXPECT_EQ(cutsceneNotes, 1);
              // As H comes up, before its own music starts.
              ASSERT_TRUE(
                  WaitUntil([&] { return std::dynamic_pointer_cast<TLocationH>(App().GetTopScreen()) != nullptr; }));
              const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
              ASSERT_NE(music, nullptr);
              const Song* song = music->FindSong(music->GetCurrentSongId());
              ASSERT_NE(song, nullptr);
              EXPECT_LT(song->mFadeDuration, 0.0f) << "the music fades out at the hand-over";
          }}});
    ASSERT_FALSE(HasFatalFailure());
    {
        const std::shared_ptr<TLocationG> left = std::move(leaving);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->GetCurrentSubGame(), nullptr);
        const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
        EXPECT_EQ(stats->FindLevel(left.get()), -1) << "detaching ends G's level";
        const std::shared_ptr<sLevelInfo> record = stats->FindLevelRecord(left.get());
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->mFailed);
        EXPECT_EQ(record->mEndedRuns, 1) << "the continued G finished once";
        // The hint chain followed the player to its end.
        for (int step : {20, 30, 40, 50, 60, 90, 100, 110, 120, 130, 140, 150, 160, 170, 1000, 1009})
            EXPECT_TRUE(left->IsStepDone(step)) << step;
    }
    RunFor(0.5f);
    EXPECT_TRUE(g.expired()) << "G left the screens";
    EXPECT_TRUE(ProfileIsGameCompleted(TRiddleGame::kTutorialName));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationH");
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << "every saved handler is registered";
}

INSTANTIATE_TEST_SUITE_P(Lessons, LocationGWalkthroughTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SeenBefore" : "MetInG";
                         });

TEST_F(LocationGTest, AWrongFigureSitsAndTheThirdRightOneSinksTheTeethOnceWithTheLoopForFourSeconds)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    OpenFigureSlots(*g);
    // A wrong figure: moved to the slot's place with the insert sound, counting nothing.
    ClearSoundLog();
    UseOn(*g, "FigureTurtle", "BirdSlot", 1);
    EXPECT_EQ(Played("SND_MG_FIGURE_INSERT"), 1);
    EXPECT_EQ(g->GetFiguresPlaced(), 0);
    EXPECT_FALSE(g->GetFigureSlot(0)->IsLocked());
    const std::shared_ptr<Item> turtle = FindItem(*g, "FigureTurtle");
    ASSERT_NE(turtle, nullptr);
    const MivoVector2 slot = g->GetFigureSlot(0)->GetTransform()->GetTranslationAbsolute();
    EXPECT_FLOAT_EQ(turtle->GetPosition().x, slot.x);
    EXPECT_FLOAT_EQ(turtle->GetPosition().y, slot.y);
    // Taken out by a click on the figure where it sits: the slot itself gives nothing.
    ASSERT_TRUE(ClickButton(turtle->GetButton()));
    RunFor(0.3f);
    DropCarried(*g);
    ASSERT_TRUE(InInventory(*g, "FigureTurtle"));

    const std::shared_ptr<ClipBase> teeth = g->SubGameG1().mScene->GetClip("_root.Face.Teeth");
    ASSERT_NE(teeth, nullptr);
    const float top = teeth->GetTranslation().y;
    UseOn(*g, "FigureBird", "BirdSlot", 1);
    UseOn(*g, "FigureSpider", "SpiderSlot", 1);
    EXPECT_EQ(g->GetFiguresPlaced(), 2);
    EXPECT_TRUE(g->GetFigureSlot(0)->IsLocked()) << "a right figure stays";
    EXPECT_EQ(FindItem(*g, "Rope"), nullptr);
    ClearSoundLog();
    UseOn(*g, "FigureTurtle", "TurtleSlot", 1);
    EXPECT_EQ(g->GetFiguresPlaced(), 3);
    const auto stops = [this] {
        int n = 0;
        for (const std::string& line : SoundLog())
            n += line == "stop SND_MG_MOVE_LOOP" || line == "release SND_MG_MOVE_LOOP" ||
                         line == "fade SND_MG_MOVE_LOOP"
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_EQ(PlayedAny("SND_MG_MOVE_LOOP"), 1);
    int ropes = 0;
    for (const std::shared_ptr<BaseObject>& object : g->SubGameG1().mObjects)
        ropes += object && object->GetName() == "Rope" ? 1 : 0;
    EXPECT_EQ(ropes, 1) << "the rope comes out once";
    // UseOn ran half a second of the four already.
    RunFor(3.3f);
    EXPECT_EQ(stops(), 0) << "the loop still runs";
    EXPECT_LT(teeth->GetTranslation().y - top, 20.0f);
    RunFor(0.4f);
    EXPECT_GE(stops(), 1) << "the loop ends with the teeth";
    EXPECT_NEAR(teeth->GetTranslation().y - top, 20.0f, 0.5f);
    RunFor(2.0f);
    EXPECT_NEAR(teeth->GetTranslation().y - top, 20.0f, 0.5f) << "and they stay down";
}

// The raft clicked in the cenote with the scene's "RaftMoveTime" (none: the default); the float's seconds.
void LocationGTest::FloatRaft(const char* moveTime, float seconds)
{
    {
        const std::shared_ptr<TLocationG> g = StartG();
        ASSERT_NE(g, nullptr);
        ToCenote(*g);
        ClickAway();
        RunFor(2.5f);
        Scene& cenote = *g->SubGameG2().mScene;
        if (moveTime != nullptr) {
            ASSERT_TRUE(cenote.AddVar("RaftMoveTime", std::make_shared<sVar>(moveTime)));
        }
        const auto water = cenote.GetContentAs<TFaderInf>("_root.Raft.RaftWater");
        ASSERT_NE(water, nullptr);
        const std::shared_ptr<ClipBase> raft = cenote.GetClip("_root.Raft");
        ASSERT_NE(raft, nullptr);
        const int points = Profile()->GetPoints();
        EXPECT_FALSE(g->IsTraceFound());
        // The raft is built; clicking it lets it float. The click's frames and ClickObject's 0.3 s have passed.
        g->GetRaftBorder()->SetEnabled(true);
        ClickObject(*g, "RaftBorder");
        EXPECT_TRUE(g->IsTraceFound());
        EXPECT_EQ(Profile()->GetPoints(), points) << "revealed without points";
        const std::shared_ptr<sLevelInfo> record = CurrentStatsCollector()->FindLevelRecord(g.get());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->mTracesFound, 0) << "nor the trace's statistic";
        ASSERT_NE(g->GetArrowH1()->GetClip(), nullptr);
        EXPECT_TRUE(g->GetArrowH1()->GetClip()->IsVisible());
        EXPECT_TRUE(g->GetRaftOnWater()->IsActive());
        EXPECT_FALSE(g->GetRaftBorder()->IsActive());
        const auto arrived = [&raft] {
            const MivoVector2 at = raft->GetTranslationAbsolute();
            return std::fabs(at.x - 512.0f) < 1.0f && std::fabs(at.y - 200.0f) < 1.0f;
        };
        if (seconds < 0.3f) {
            EXPECT_TRUE(water->IsRunning());
            EXPECT_TRUE(arrived());
            return;
        }
        RunFor(1.05f);
        EXPECT_FALSE(water->IsRunning()) << "before three quarters of the float";
        RunFor(0.25f);
        EXPECT_TRUE(water->IsRunning()) << "after three quarters of the float";
        EXPECT_FALSE(arrived());
        RunFor(0.5f);
        EXPECT_TRUE(arrived());
    }
}

TEST_F(LocationGTest, WithoutAMoveTimeTheRaftFloatsTwoSecondsRaisesTheWaterLateAndRevealsTheTraceWithoutPoints)
{
    FloatRaft(nullptr, 2.0f);
}

TEST_F(LocationGTest, AZeroMoveTimeIsRaisedToAHundredthOfASecond)
{
    FloatRaft("0", 0.01f);
}

TEST_F(LocationGTest, TheFirstBatFliesFiveToFifteenSecondsAfterTheAttachAndNoneOverTheCenote)
{
    // The shared generators seeded as the camp's tests seed them; the bat's path fixed.
    SeedGenerators(1234);
    SetAmbientRandom({[](int) { return 0; }, [](float max) { return max / 2.0f; }, nullptr});
    auto g = std::dynamic_pointer_cast<TLocationG>(LocationFactory::Create(TLocationG::kClassName, &App()));
    ASSERT_NE(g, nullptr);
    // G's groups at hand, so that the build follows the attach at once; its atlas first, as a screen's own group
    // loading does: the items' pictures are regions of its page and have no files of their own. Its minigame's
    // group too, which its first attach also asks for: one group left to the loader thread would take the
    // loader's real time on the stepped clock, as long as a busy machine makes it.
    Widget::NameList groups;
    Widget::NameList atlases;
    g->GetMinigameResourceGroups(groups, atlases);
    g->GetResourceGroups(groups, atlases);
    ASSERT_FALSE(atlases.empty());
    for (const char* atlas : atlases)
        ASSERT_TRUE(GetGlobalResourceManager()->LoadAtlasFile(atlas)) << atlas;
    for (const char* group : groups)
        ASSERT_TRUE(LoadGroup(group)) << group;
    ClearSoundLog();
    const float attached = Now();
    Show(g);
    EXPECT_TRUE(App().IsLoadingSettled()) << "a group of G was left to the loader";
    // The build drops what the attach queued and queues the first bat again: the times count from the build,
    // which follows the attach as soon as G's pictures are in.
    float built = -1.0f;
    float first = -1.0f;
    float fish = -1.0f;
    for (int i = 0; i < static_cast<int>(25.0f / GetStep()) && first < 0.0f; ++i) {
        Step();
        if (built < 0.0f && g->GetSearchList())
            built = Now();
        if (fish < 0.0f && Played("SND_COMMON_FISH_JUMP") > 0)
            fish = Now() - built;
        if (Played(TLocationG::kBatSound) > 0)
            first = Now() - built;
    }
    ASSERT_GE(built, attached);
    EXPECT_LT(built - attached, 2.0f);
    EXPECT_GE(first, 5.0f);
    EXPECT_LE(first, 15.05f);
    EXPECT_NEAR(fish, 5.0f, 0.05f) << "the first fish jumps 5 s after the build";
    EXPECT_NE(g->SubGameG1().mScene->GetClip("_root.FlyingBat.BatTree"), nullptr) << "the bat in the dungeon";
    EXPECT_NE(g->GetCommandManager().FindPending(TLocationG::kBatTag), nullptr) << "the next one is queued";

    // Over the cenote no bat flies; the first check after the return to the dungeon sends one.
    RunFor(2.0f);
    ToCenote(*g);
    ClickAway();
    ClearSoundLog();
    RunFor(80.0f);
    EXPECT_EQ(Played(TLocationG::kBatSound), 0);
    EXPECT_NE(g->GetCommandManager().FindPending(TLocationG::kBatTag), nullptr) << "the loop goes on";
    ToDungeon(*g);
    RunFor(64.0f + 13.0f);
    EXPECT_GE(Played(TLocationG::kBatSound), 1);
}

TEST_F(LocationGTest, OnlyTheCenoteCountsForTheSearchAndALaterTextChangesNothing)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    ToCenote(*g);
    ClickAway();
    RunFor(2.5f);
    const std::shared_ptr<HiddenObjectsList> list = g->GetSearchList();
    ASSERT_TRUE(list->IsStarted());
    FindElements(*g, {1});
    ASSERT_EQ(list->GetRemaining(), 9);
    // A text shown and closed while the list runs: the layout and the list stay as they are.
    ClearSoundLog();
    g->ShowPanel("G2_START", 2.0f, 0.2f, nullptr);
    RunFor(0.5f);
    ClickAway();
    RunFor(2.5f);
    EXPECT_EQ(g->GetMenu()->GetMode(), 1);
    EXPECT_EQ(Played(SND_COMMON_HO_FINISH), 0) << "the list is not started again";
    EXPECT_EQ(list->GetRemaining(), 9);

    // In the dungeon an item of a listed kind is carried like any other; the list does not take it.
    ToDungeon(*g);
    RunFor(2.5f);
    ASSERT_TRUE(g->GetInventory()->IsActive());
    Give(*g, TLocationG::kHiddenObjects[2]);
    const std::shared_ptr<Item> third = FindItem(*g, "Elem3");
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(ClickButton(third->GetButton()));
    RunFor(0.3f);
    EXPECT_EQ(g->GetCarried(), third);
    RunFor(3.0f);
    EXPECT_EQ(list->GetRemaining(), 9);
    EXPECT_TRUE(list->GetPulsing().empty() && list->GetFlying().empty());
    DropCarried(*g);

    // Once the search is done, a text closing in the cenote leaves the inventory as it is.
    ToCenote(*g);
    RunFor(2.5f);
    FindElements(*g, {2, 3, 4, 5, 7, 8, 9, 10, 6});
    RunFor(3.0f);
    ASSERT_TRUE(g->IsSearchDone());
    ASSERT_EQ(g->GetMenu()->GetMode(), 0);
    g->ShowPanel("G2_START", 2.0f, 0.2f, nullptr);
    RunFor(0.5f);
    ClickAway();
    RunFor(2.5f);
    EXPECT_EQ(g->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(g->GetInventory()->IsActive());
    // And the doors switch with no change of the HUD.
    ToDungeon(*g);
    RunFor(0.5f);
    EXPECT_EQ(g->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(g->GetInventory()->IsActive());
}

// The bat's registered binding calls through G's table: a class that takes the slot over gets the call.
TEST(LocationGBindings, TheBatsBindingCallsTheOverridingOperation)
{
    struct CountingG : TLocationG {
        void mMakeAnimBat() override { ++mCalls; }
        int mCalls = 0;
    };
    CountingG g;
    const std::function<void()> bat = nsFunctionInfo::Bind(&TLocationG::mMakeAnimBat, static_cast<TLocationG*>(&g));
    bat();
    EXPECT_EQ(g.mCalls, 1);
    const nsFunctionInfo::cFunctionInfoBase* record =
        nsFunctionInfo::cFunctionInfoBase::FindByName("TLocationG::mMakeAnimBat");
    ASSERT_NE(record, nullptr);
}

TEST_F(LocationGTest, TheHintButtonFirstPointsAtTheRiddleDoors)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    const std::shared_ptr<ClipBase> root = g->SubGameG1().mScene->GetClip("_root");
    ASSERT_NE(root, nullptr);
    const size_t before = root->GetChildren().size();
    ASSERT_TRUE(ClickButton(g->GetMenu()->GetHintButton()));
    RunFor(0.1f);
    ASSERT_EQ(root->GetChildren().size(), before + 1) << "the hint's spiral";
    const MivoVector2 at = root->GetChildren().back()->GetTranslationAbsolute();
    const MivoVector2 doors = g->GetRiddleDoor()->GetPosition();
    EXPECT_LT(std::hypot(at.x - doors.x, at.y - doors.y), 120.0f);
}

TEST_F(LocationGTest, ARiddleLeftUnsolvedChangesNothingAndTheDoorsOpenItAgain)
{
    const std::shared_ptr<TLocationG> g = StartG();
    ASSERT_NE(g, nullptr);
    ClickObject(*g, "Riddle");
    std::shared_ptr<TRiddleGame> riddle = WaitForTop<TRiddleGame>();
    ASSERT_NE(riddle, nullptr);
    RunFor(2.5f);
    ASSERT_NE(riddle->GetMenu(), nullptr);
    ASSERT_TRUE(ClickButton(riddle->GetMenu()->GetExitMinigameButton()));
    WaitUntil([&] { return App().GetTopScreen().get() == g.get(); });
    ASSERT_EQ(App().GetTopScreen().get(), g.get());
    RunFor(2.5f);
    EXPECT_TRUE(g->GetRiddleDoor()->IsActive());
    EXPECT_TRUE(g->GetRiddleImage()->IsVisible());
    EXPECT_FALSE(g->IsStepDone(20));
    EXPECT_FALSE(InInventory(*g, "Crank"));
    EXPECT_TRUE(g->GetInventory()->IsActive()) << "the HUD back in its inventory layout";
    riddle.reset();
    // The doors open a new riddle.
    ClickObject(*g, "Riddle");
    EXPECT_NE(WaitForTop<TRiddleGame>(), nullptr);
}

} // namespace
} // namespace Mivo
