// Location F played through as a player plays it, by its own script, from the cobweb to the labyrinth that leads
// on to G with a quit and continue in the middle of the gold search, and on through G; and the search's start,
// cursor and end on their own.
#include "LocationFFixture.h"
#include "LocationGFixture.h"
#include "WalkthroughRunner.h"

#include "tools/qm-data/SceneF.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/core/Hint.h"
#include "game/core/SceneOverlays.h"
#include "game/frontend/LocationFactory.h"
#include "resources/ResourceManager.h"
#include "scene/ImageExRenderable.h"
#include "support/LabyrinthDriver.h"

#include <algorithm>

namespace Mivo {
namespace {

// Plays the gold search on its own and then the whole location by its script, checking the state
// at named points along the way. The search needs both the bowl taken and the chest opened;
// whichever comes second starts it after a short delay, and the sixth piece of gold ends it by
// trading the bowl and gold key A for gold key B. The later fixtures leave the clicking to a
// script runner and hold what they must compare across a quit and continue in local variables. The
// last tests check that the location can be handed on to the next one and restored from the
// profile.
class LocationFSearchTest : public LocationFFixture {
protected:
    template <class Condition>
    float SecondsUntil(Condition&& condition, float limit = 20.0f)
    {
        // The condition is tested before any step, so 0 means that it held already and -1 that the
        // limit ran out.
        const float start = Now();
        while (!condition()) {
            if (Now() - start > limit)
                return -1.0f;
            Step();
        }
        return Now() - start;
    }

    // Objects of the name in the object table.
    static int Count(const std::string& name)
    {
        int count = 0;
        // The search goes on after the index it is given, so -1 begins at the start of the table
        // and each hit is the starting point for the next. A negative index ends it.
        for (int index = BaseObject::FindIndexByName(-1, name); index >= 0;
             index = BaseObject::FindIndexByName(index, name))
            ++count;
        return count;
    }

    // Cobweb, mask 3 oiled, the chest slid out at pattern 2, and the silver key in hand.
    void ReachTheChest(TLocationF& f)
    {
        // The web must go first, or the clicks that turn the masks would not reach them.
        ASSERT_NO_FATAL_FAILURE(CutWeb(f));
        std::shared_ptr<Item> oil = f.CreateItem(TLocationF::kOil);
        ASSERT_EQ(static_cast<int>(f.mF1MaskUse3(*Object("F1MaskHook3"), oil)), 1);
        // Pattern 2 turns mask 2 and slides the chest out. Before that the chest takes no click,
        // and the key could not be used on it.
        ASSERT_NO_FATAL_FAILURE(TurnTo(f, 2));
        RunFor(1.0f);
        std::shared_ptr<Item> key;
        // The key is given straight to the player, which spares the test the minigame of locker 1.
        // The second that follows lets it arrive in the inventory.
        ASSERT_TRUE(f.GiveItem(TLocationF::kSilverKey, key));
        RunFor(1.0f);
    }
};

TEST_F(LocationFSearchTest, TheSearchStartsAfterTheLaterOfBowlAndChestAndEndsWithGoldKeyB)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReachTheChest(*f));
    ClearSoundLog();
    // A click without the key just tries the lid. The log was cleared beforehand, so the count of
    // 1 belongs to this click.
    ClickOn(*f, "_root.F1Chest");
    EXPECT_EQ(Played("SND_COMMON_CHEST_TRY"), 1);
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_ChestCloseHint");
    f->EndHint();

    // The chest first: gold key B is told of, and nothing starts without the bowl.
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "SilverKey", "_root.F1Chest"));
    EXPECT_TRUE(f->IsChestOpen());
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_GoldKeyFoundB");
    EXPECT_TRUE(InInventory(*f, "GoldKeyA"));
    // Longer than the 2.1 s the search takes to start, so that its absence means it isn't coming
    // and not that it is late.
    RunFor(3.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    EXPECT_FALSE(f->GetInventory()->IsLocked());
    ClickOn(*f, "_root.F1Chest");
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_ChestOpenHint");
    // A gold piece is not to be had before the search.
    ASSERT_TRUE(ClickButton(Gold(*f, 1)->GetButton()));
    RunFor(0.5f);
    EXPECT_EQ(f->GetCarried(), nullptr);
    EXPECT_FALSE(InInventory(*f, "Gold1"));

    // The bowl second: its hint, the inventory locked from 0.1 s, the search from 2.1 s.
    const float picked = Now();
    ASSERT_TRUE(ClickButton(FindItem(*f, "Bowl")->GetButton()));
    EXPECT_TRUE(f->IsBowlTaken());
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_BowlHint1");
    // The returned time is left aside, since it would miss whatever passed during the click. The
    // next line reckons from the moment of picking instead.
    SecondsUntil([&] { return f->GetInventory()->IsLocked(); });
    const float locked = Now() - picked;
    EXPECT_NEAR(locked, 0.1f, 0.03f);
    std::shared_ptr<Item> refused = f->CreateItem(TLocationF::kOil);
    EXPECT_FALSE(f->GetInventory()->StoreItem(refused)) << "the inventory takes nothing now";
    const float started = SecondsUntil([&] { return f->IsGoldSearchActive(); });
    // The second wait is measured from the locking, so the two are added: about 0.1 s to the lock
    // and 2.0 s more to the start.
    EXPECT_NEAR(locked + started, 2.1f, 0.03f);
    EXPECT_FALSE(f->GetInventory()->IsLocked());
    // Locked and inactive are two different states. The lock, which refuses new items, is lifted
    // as the search starts, while the inventory itself now rests until the search has ended.
    EXPECT_FALSE(f->GetInventory()->IsActive()) << "the items rest during the search";
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(Gold(*f, n)->IsPickable()) << n;
        EXPECT_TRUE(Gold(*f, n)->IsGlimmering()) << n;
        EXPECT_EQ(Gold(*f, n)->GetColor().mAlpha, 255) << n;
    }
    EXPECT_TRUE(f->GetGoldList()->IsStarted());
    RunFor(3.0f);
    EXPECT_TRUE(f->GetGoldList()->IsActive()) << "shown once the HUD changed to the list";
    // Its one entry names the gold in the game's words with the count still to find.
    ASSERT_EQ(f->GetGoldList()->GetTypes().size(), 1u);
    EXPECT_EQ(f->GetGoldList()->GetEntryText(f->GetGoldList()->GetTypes()[0]), L"Gold 0/6");

    // The bowl cursor while no panel is up and custom cursors are on.
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    // An open panel takes the bowl off the pointer, and closing it brings the bowl back without
    // the search having to start again.
    PressKey(kEscape);
    RunFor(0.5f);
    ASSERT_TRUE(f->GetMenu()->IsMenuOpen());
    EXPECT_EQ(Cursor(), 0);
    ASSERT_TRUE(ClickButton(f->GetMenu()->GetContinueButton()));
    RunFor(0.5f);
    ASSERT_FALSE(f->GetMenu()->IsMenuOpen());
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    // A HUD button's text beside the pointer.
    const std::shared_ptr<ButtonEx> menuButton = f->GetMenu()->GetMenuButton();
    // There may be no point of the button that can be hit, so the result is checked before it is
    // used.
    const std::optional<TPoint<int>> overMenu = HitPointOf(*menuButton);
    ASSERT_TRUE(overMenu.has_value());
    MoveTo(static_cast<float>(overMenu->mX), static_cast<float>(overMenu->mY));
    RunFor(0.5f);
    EXPECT_TRUE(f->GetMenu()->IsHoverTextShown());
    EXPECT_EQ(Cursor(), 0);
    // Away from the HUD the button's text goes and the bowl comes back.
    MoveTo(512.0f, 400.0f);
    RunFor(0.5f);
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
    System::GetCursorManager()->SetCustomCursors(false);
    // One step is enough, as the cursor is chosen anew while time runs and not just when the
    // search starts.
    Step();
    EXPECT_EQ(Cursor(), 0);
    System::GetCursorManager()->SetCustomCursors(true);
    // A cursor table that lost the bowl gets it back.
    System::GetCursorManager()->SetCursorImage(TLocationF::kBowlCursor, nullptr);
    Step();
    EXPECT_EQ(System::GetCursorManager()->GetCursorImage(TLocationF::kBowlCursor), f->GetBowlCursor());
    EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);

    // The gate keeps still during the search.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    f->EndHint();
    ClickOn(*f, "_root.F1Gate");
    EXPECT_NE(f->GetHintHint()->GetText(), "F1_GateHint1");
    EXPECT_NE(f->GetHintHint()->GetText(), "F1_TooHighHint");

    for (int n = 1; n <= 6; ++n)
        ASSERT_NO_FATAL_FAILURE(FindGold(*f, n));
    RunFor(1.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    EXPECT_TRUE(f->GetGoldList()->IsFinished());
    EXPECT_EQ(Cursor(), 0);
    // The end of the search takes both the bowl and gold key A away. Gold key B isn't checked
    // until 2 s later, as it needs time to arrive.
    EXPECT_FALSE(InInventory(*f, "Bowl"));
    EXPECT_FALSE(InInventory(*f, "GoldKeyA"));
    RunFor(2.0f);
    EXPECT_TRUE(InInventory(*f, "GoldKeyB"));
    EXPECT_TRUE(f->GetInventory()->IsActive());
    ASSERT_NE(f->GetMajorHintScreen(), nullptr);
    // The big hint has to be drawn from the location's own scene of critical moments.
    EXPECT_EQ(f->GetMajorHintScreen()->GetScene(), f->GetCriticalMoments());
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationFSearchTest, TheBowlFirstThenTheChestTellsOfTheGlitteringGold)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReachTheChest(*f));
    ASSERT_NO_FATAL_FAILURE(PickUp(*f, "Bowl"));
    EXPECT_TRUE(f->IsBowlTaken());
    // The bowl's hint belongs to a search about to begin, so with the chest still shut it would
    // promise too much.
    EXPECT_NE(f->GetHintHint()->GetText(), "F1_BowlHint1") << "no word of the bowl while the chest is shut";
    RunFor(3.0f);
    EXPECT_FALSE(f->IsGoldSearchActive());
    ASSERT_NO_FATAL_FAILURE(UseItemOn(*f, "SilverKey", "_root.F1Chest"));
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_GoldKeyFoundA");
    // The lower limit does two jobs: it proves that the search doesn't start at once, and it fails
    // on the -1 of a time-out.
    EXPECT_GE(SecondsUntil([&] { return f->IsGoldSearchActive(); }), 1.5f);
}

// Set up a second time, F holds each of its things once.
TEST_F(LocationFSearchTest, ASecondSetUpHoldsOneOfEverything)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    // Runs the set-up again on the same object. Anything the first one left behind would then be
    // in the object table twice, or keep a second water loop going.
    f->StartSceneInit();
    ASSERT_TRUE(WaitBuilt(*f));
    for (const char* name : {"Machete", "Bowl", "Gold1", "Gold6", "F1Gate", "F1MaskHook3"})
        EXPECT_EQ(Count(name), 1) << name;
    ASSERT_NE(f->FindHiddenObjectsList("FHO"), nullptr);
    // Finding a list by the name isn't enough: it must be the very one the location works with,
    // and not one left from the first set-up.
    EXPECT_EQ(f->FindHiddenObjectsList("FHO"), f->GetGoldList());
    EXPECT_EQ(WaterLoops(*f), 1);
}

// F's walk by its script (walkthroughs/F.script), for a player who met F's minigames before F and for one who
// meets them here.
class LocationFWalkthroughTest : public LocationFPlayer<ChapterLocationFixture>,
                                 public WalkthroughRunner<ChapterLocationFixture>,
                                 public ::testing::WithParamInterface<bool> {
protected:
    // The minigames met on the way. They are marked as completed beforehand in one of the two
    // runs, and must be completed in both at the end.
    static constexpr const char* kGames[3] = {TRiddleGame::kTutorialName, TwoMatchingMinigame::kClassName,
                                              TLabirynth::kClassName};

    void SetUp() override
    {
        ChapterLocationFixture::SetUp();
        // A fatal failure in the base set-up leaves that function but not this one, so it has to
        // be asked for before the profile is touched.
        if (HasFatalFailure())
            return;
        if (GetParam())
            for (const char* game : kGames)
                ProfileAddCompletedGame(game);
    }
};

TEST_P(LocationFWalkthroughTest, PlayedThroughFromTheCobwebToTheLabyrinthAndOnToG)
{
    ASSERT_NE(Start<TLocationF>(TLocationF::kClassName), nullptr);
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationF");
    // Looked up afresh at each use, because the quit and continue in the middle puts another
    // object in place of the first. A pointer kept from the start would show the old state. It is
    // null while something else is on top.
    const auto top = [this] { return std::dynamic_pointer_cast<TLocationF>(App().GetTopScreen()); };
    // These outlive the single checks: one point of the script fills them and a later one compares
    // with them.
    std::array<bool, 16> flags{};
    std::array<int32_t, 3> turns{};
    std::array<MivoVector2, 3> hooks{};
    int hits = 0;
    int rotations = 0;
    float gateY = 0.0f;
    // Held weakly so that the test doesn't keep the location alive itself. The check that it has
    // left the screens would otherwise fail every time.
    std::weak_ptr<TLocationF> left;
    std::shared_ptr<GamesBase> next;
    std::shared_ptr<sLevelInfo> fRecord;
    const auto gate = [&] { return top()->SubGameF1().mScene->GetClip("_root.Gate"); };
    // The script does the playing, and each name starting with "@" is a place in it where the
    // check beside it runs. They share the variables above, so their order must follow the
    // script's.
    PlayWalkthroughChecking(
        "F",
        {{"@oiled",
          [&] {
              EXPECT_TRUE(top()->IsMask3Oiled());
              EXPECT_FALSE(InInventory(*top(), "Oil"));
              EXPECT_TRUE(top()->IsStepDone(30));
          }},
         {"@silver-key", [&] { EXPECT_TRUE(top()->GetLockerOpen()[0]); }},
         {"@chest-open", [&] { EXPECT_TRUE(top()->IsChestOpen()); }},
         {"@half-the-gold",
          [&] {
              // Notes the state just before the quit, with three of the six pieces found, for the
              // comparison after the continue.
              const std::shared_ptr<TLocationF> f = top();
              EXPECT_TRUE(f->IsGoldSearchActive());
              flags = f->GetFlags();
              turns = f->GetMaskTurns();
              hooks = f->GetMaskHookPositions();
          }},
         // The wall and the list as they were.
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationF> f = top();
              ASSERT_NE(f, nullptr);
              EXPECT_EQ(f->GetFlags(), flags);
              EXPECT_EQ(f->GetMaskTurns(), turns);
              // The pattern that slid the chest out, kept by the player since then.
              EXPECT_EQ(f->GetMaskPattern(), 2);
              for (size_t k = 0; k < 3; ++k) {
                  EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[k].x, hooks[k].x);
                  EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[k].y, hooks[k].y);
              }
              ASSERT_NE(f->GetGoldList(), nullptr);
              EXPECT_EQ(f->GetGoldList()->GetName(), "FHO");
              EXPECT_EQ(f->GetGoldList()->GetRemaining(), 3);
              EXPECT_EQ(f->GetGoldList()->GetTypes()[0].mFound, 3);
              EXPECT_TRUE(f->IsGoldSearchActive());
              EXPECT_EQ(Cursor(), TLocationF::kBowlCursor);
              ASSERT_NE(Object("F1Figure"), nullptr);
              // The click handler is there as long as the figure hasn't been observed and is gone
              // afterwards, so an unfinished step must come back with its handler.
              EXPECT_TRUE(static_cast<bool>(Object("F1Figure")->GetClickHandler()))
                  << "the figure still to be observed";
              EXPECT_EQ(WaterLoops(*f), 1);
          }},
         {"@gold-found",
          [&] {
              EXPECT_FALSE(top()->IsGoldSearchActive());
              EXPECT_FALSE(InInventory(*top(), "Bowl"));
          }},
         {"@figure-observed", [&] { EXPECT_FALSE(static_cast<bool>(Object("F1Figure")->GetClickHandler())); }},
         {"@at-the-gate",
          [&] {
              // Both sounds may have been played earlier in the walk, so the counts so far are
              // noted and the key must add exactly one to each.
              hits = Played("SND_COMMON_HAMER_HIT");
              rotations = Played("SND_MF_KEY_ROTATE");
              ASSERT_NE(gate(), nullptr);
              gateY = gate()->GetTransform()->GetTranslation().y;
          }},
         {"@key-in",
          [&] {
              EXPECT_TRUE(top()->IsKeyInserted());
              EXPECT_EQ(Played("SND_COMMON_HAMER_HIT"), hits + 1);
          }},
         {"@key-turned",
          [&] {
              EXPECT_TRUE(top()->IsKeyTurned());
              EXPECT_EQ(Played("SND_MF_KEY_ROTATE"), rotations + 1);
          }},
         {"@clicked-while-turning", [&] { EXPECT_FALSE(top()->IsLeaving()) << "not while the key turns"; }},
         {"@gate-open",
          [&] {
              EXPECT_TRUE(top()->IsGateOpen());
              EXPECT_NE(top()->GetGatePointer(), nullptr);
          }},
         {"@gate-risen",
          [&] {
              // Taken here because the location is still on top. At the next point the labyrinth
              // may have covered it, and the lookup by the top screen would give null.
              left = top();
              EXPECT_NEAR(gate()->GetTransform()->GetTranslation().y, gateY - 105.0f, 1.0f);
          }},
         {"@leaving",
          [&] {
              // The labyrinth may be on top already.
              const std::shared_ptr<TLocationF> f = left.lock();
              ASSERT_NE(f, nullptr);
              EXPECT_TRUE(f->IsLeaving());
              EXPECT_EQ(WaterLoops(*f), 0) << "the gate's click stops F's loops";
          }},
         {"@labyrinth", [&] {
              const auto labyrinth = std::dynamic_pointer_cast<TLabirynth>(App().GetTopScreen());
              const std::shared_ptr<TLocationF> f = left.lock();
              ASSERT_NE(f, nullptr);
              EXPECT_EQ(labyrinth, f->GetLabyrinth());
              EXPECT_EQ(labyrinth->GetLevelFile(), TLabirynth::kDefaultLevel);
              // The next location exists already while the labyrinth is being played. It is kept
              // to prove that the same object comes on top afterwards, and not a second one.
              next = std::dynamic_pointer_cast<GamesBase>(labyrinth->GetNextLocation());
              ASSERT_NE(next, nullptr);
              EXPECT_EQ(next->GetClassName(), TLocationF::kNextClassName);
              // F is finished only once the labyrinth is through: a player left inside it comes back to the gate.
              if (const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector()) {
                  fRecord = stats->FindLevelRecord(f.get());
                  ASSERT_NE(fRecord, nullptr);
                  EXPECT_EQ(fRecord->mEndedRuns, 0);
              }
          }}});
    // A fatal check inside one of the points above ends just that point. The test has to stop here
    // itself before it goes on with values that may not have been set.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(App().GetTopScreen(), next) << "G follows the labyrinth";
    if (fRecord) {
        EXPECT_EQ(fRecord->mEndedRuns, 1) << "the continued F reported its finish once";
        EXPECT_FALSE(fRecord->mFailed);
    }
    RunFor(0.5f);
    // Expired means that nobody holds the location any more, neither the screens nor the labyrinth
    // that followed it. The half second gives them time to let go.
    EXPECT_TRUE(left.expired()) << "F left the screens";
    EXPECT_EQ(System::GetCursorManager()->GetCursorImage(TLocationF::kBowlCursor), nullptr)
        << "the bowl left the cursor table with F";
    for (const char* game : kGames)
        EXPECT_TRUE(ProfileIsGameCompleted(game)) << game;
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationG");
    EXPECT_EQ(Stdout(), "");
}

// Runs the walk twice, with false and with true, and gives the two runs readable names in place of
// numbers.
INSTANTIATE_TEST_SUITE_P(Lessons, LocationFWalkthroughTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SeenBefore" : "MetInF";
                         });

// G as the labyrinth hands it over, not as the factory makes it: a new player's F and then G on to H by their
// scripts in a row.
class LocationFThenGTest : public WalkthroughRunner<ChapterLocationFixture> {
protected:
    void TearDown() override
    {
        // Done before the base tear-down, so that a source of randomness set for the walk doesn't
        // reach into the next test.
        SetAmbientRandom({});
        ChapterLocationFixture::TearDown();
    }
};

TEST_F(LocationFThenGTest, ANewPlayerWalksFThenTheGTheLabyrinthHandsOverOnToH)
{
    ASSERT_NE(Start<TLocationF>(TLocationF::kClassName), nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayWalkthrough("F"));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationG");
    // No location is started in between: the script goes on with the one the labyrinth has put on
    // top, which is the point of this test.
    ASSERT_NO_FATAL_FAILURE(PlayWalkthrough("G", true));
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationH");
    // Looks for this one message and lets other output pass, unlike the tests above, which demand
    // an empty output.
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
}

TEST_F(LocationFSearchTest, PlayOnAProfileAtFBuildsF)
{
    std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    // The variable takes over the location built from the profile, so the checks below read what
    // was restored and not what was there before the quit.
    f = QuitAndContinue(f);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsStepDone(1));
    EXPECT_FALSE(Object("F1Web")->IsActive());
    // The cut web's words went with it, and stay gone.
    const auto webOutline = f->SubGameF1().mScene->GetContentAs<TImageExRenderable>("_root.F1Web.Picture");
    ASSERT_NE(webOutline, nullptr);
    EXPECT_FALSE(webOutline->IsVisible());
    // Cutting the web made the hooks active, and this has to be restored along with it, or the
    // masks could not be turned after a continue.
    EXPECT_TRUE(Object("F1MaskHook1")->IsActive());
}

} // namespace
} // namespace Mivo
