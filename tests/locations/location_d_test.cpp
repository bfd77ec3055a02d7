// Location D shown directly and played by clicks: the build's start states and hint chain, the fires that burn
// rubies black and the machete that takes them out, the scratch, the button search of D3 and its cubby's wheel,
// a save and reload in the middle of a take-out and of the search, and the ambient loops.
#include "LocationDFixture.h"

#include "game/core/TakeUseGamesBase.h"
#include "game/profile/GameStatsCollector.h"

#include <cmath>

namespace Mivo {
namespace {

using LocationDTest = LocationDFixture;

// The hint step of that number; null when the chain has none.
TakeUseGamesBase::HintPtr Step(TLocationD& d, int step)
{
    // Entries may be null, so each is tested before its number is read.
    for (const TakeUseGamesBase::HintPtr& hint : d.GetHints())
        if (hint && hint->GetStep() == step)
            return hint;
    return nullptr;
}

// A step the chain lacks reads as closed, just like one whose condition is not met. Only a true
// result therefore also shows that the step exists.
bool Open(TLocationD& d, int step)
{
    const TakeUseGamesBase::HintPtr hint = Step(d, step);
    return hint && hint->IsConditionMet();
}

// Marks a step directly, without playing it, so the conditions of later steps can be tested alone.
// Passing false takes the mark back; a number the chain lacks is passed over.
void Done(TLocationD& d, int step, bool done = true)
{
    if (const TakeUseGamesBase::HintPtr hint = Step(d, step))
        hint->SetDone(done);
}

TEST_F(LocationDTest, AfterTheBuildOnlyTheSmallWheelAndTheUnvisitedRoomsAreSet)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetCurrentSubGame(), &d->D1());
    // The loop runs up to kFlagCount, so a flag added to the enum is expected to start false
    // unless it is named in this condition.
    for (int f = 0; f < TLocationD::kFlagCount; ++f) {
        const bool expected = f == TLocationD::wheelOnAxis1 || f == TLocationD::d2NotEntered ||
                              f == TLocationD::d3NotEntered;
        EXPECT_EQ(d->GetFlag(static_cast<TLocationD::ePuzzleFlag>(f)), expected) << "flag " << f;
    }
    for (int c = 0; c < TLocationD::kCounterCount; ++c)
        EXPECT_EQ(d->GetCounter(static_cast<TLocationD::ePuzzleCounter>(c)), 0);
    for (const auto& circle : d->GetFrontCircles())
        EXPECT_FALSE(circle->IsActive()) << circle->GetName();
    EXPECT_FALSE(d->GetCubby(0)->IsActive());
    EXPECT_FALSE(d->GetCubby(1)->IsActive());
    // A pointer that has no object yet counts as inactive, which is why the object is tested
    // before its state.
    for (const auto& pointer : {d->GetWheelsPointer(), d->GetRiddlePointer(), d->GetMatchingPointer()})
        EXPECT_FALSE(pointer->GetPointerObject() && pointer->GetPointerObject()->IsActive());
    EXPECT_FALSE(d->D1().mScene->GetClip("_root.MacroE")->IsVisible()) << "the exit's arrow waits for the gate";
    EXPECT_TRUE(d->D1().mScene->GetClip("_root.ArrowD2")->IsVisible());
    EXPECT_TRUE(d->D1().mScene->GetClip("_root.ArrowD3")->IsVisible());
    EXPECT_EQ(InventoryCount(*d, "Machete"), 1);
    EXPECT_EQ(Played("SOUND_D_FIRE"), 1) << "the fire crackles in D1";
    int rubies = 0;
    // The conditional takes the whole "object && name" test as its condition, so null entries add
    // 0.
    for (const auto& object : d->D1().mContainer->GetObjectList())
        rubies += object && object->GetName() == "Ruby" ? 1 : 0;
    EXPECT_EQ(rubies, 3);
    // Before the gate opens the exit only tells what it is.
    const int screens = App().GetScreenCount();
    ClickObject(*d, "Exit", 1.0f);
    EXPECT_EQ(MessageText(*d), "D1_EXIT_HINT");
    // An unchanged number of screens shows that the click on the exit opened nothing on top of D1.
    EXPECT_EQ(App().GetScreenCount(), screens);
    EXPECT_FALSE(d->GetFlag(TLocationD::scratchTraceFound));

    // The hint chain's conditions.
    EXPECT_FALSE(Open(*d, 230)) << "the wheel of D3 needs all ten buttons";
    // Marks nine steps, 130 to 210, and leaves out 220. The check that follows shows that nine of
    // ten do not open step 230.
    for (int step = 130; step <= 210; step += 10)
        Done(*d, step);
    EXPECT_FALSE(Open(*d, 230));
    Done(*d, 220);
    EXPECT_TRUE(Open(*d, 230));
    // Fire n has step 20 + n for the ruby going in and 30 + n for taking it out, so fire 2 has 22
    // and 32. Each second step is checked while the earlier fires are already done, which shows
    // that it waits for its own fire and not for just one of them.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_FALSE(Open(*d, 30 + n)) << "fire " << n;
        Done(*d, 20 + n);
        EXPECT_TRUE(Open(*d, 30 + n)) << "fire " << n;
    }
    for (int step : {240, 250, 260, 270})
        EXPECT_FALSE(Open(*d, step)) << step;
    // These three steps together open 240, 250 and 260, which were closed just above.
    for (int step : {90, 100, 110})
        Done(*d, step);
    // Steps 240, 250 and 260 are alternatives: doing one closes the other two and opens 270. Each
    // pass tries another one as the chosen step.
    for (int chosen : {240, 250, 260}) {
        for (int step : {240, 250, 260})
            EXPECT_TRUE(Open(*d, step)) << step << " before " << chosen;
        EXPECT_FALSE(Open(*d, 270));
        Done(*d, chosen);
        for (int step : {240, 250, 260})
            if (step != chosen) {
                EXPECT_FALSE(Open(*d, step)) << step << " after " << chosen;
            }
        EXPECT_TRUE(Open(*d, 270)) << "the exit follows " << chosen;
        // Takes the mark back so that the next pass again starts with all three open and 270
        // closed.
        Done(*d, chosen, false);
    }
}

TEST_F(LocationDTest, TheFiresAnswerEachItemByTheirState)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    // Builds items straight from their records, so the handler can be called without picking
    // anything up.
    const auto make = [&](const sItemDescriptor& record) { return d->CreateItem(record); };
    // The slots are counted from 0, so Fire2 is at index 1 and Fire5 at index 4.
    ActiveObject& fire2 = *d->GetFireSlots()[1];
    ActiveObject& fire5 = *d->GetFireSlots()[4];
    const auto red = Image(d->D1(), "_root.Fire2.red");
    const auto black = Image(d->D1(), "_root.Fire2.black");
    ASSERT_TRUE(red && black);

    // The machete on an empty slot: the room's warning.
    std::shared_ptr<Item> machete = make(TLocationBase::kMachete);
    EXPECT_EQ(d->mD1FireUse(fire5, machete), UseWrongItem);
    EXPECT_EQ(MessageText(*d), "D_USE_MACHETE_FIRE");
    EXPECT_NE(machete, nullptr) << "a tool is never used up";

    // The handler works on the caller's own pointer: an item that is used up comes back as null,
    // one that is refused stays set. The null checks after the calls rely on this.
    std::shared_ptr<Item> ruby = make(TLocationD::kRubies[0]);
    EXPECT_EQ(d->mD1FireUse(fire2, ruby), UseDone);
    EXPECT_EQ(ruby, nullptr) << "used up";
    EXPECT_TRUE(red->IsVisible() && black->IsVisible());
    // Puts a known text up first. If it still stands after the second ruby is refused, the refusal
    // brought no text of its own.
    d->ShowMessage("D1_TABLE_HINT", 0, 0.2f);
    std::shared_ptr<Item> second = make(TLocationD::kRubies[1]);
    EXPECT_EQ(d->mD1FireUse(fire2, second), UseWrongItem) << "a busy slot";
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(MessageText(*d), "D1_TABLE_HINT") << "without a text of its own";
    RunFor(1.0f);
    // The two images cross over in 3 s. After 1 s red has lost a third and stands at 2/3, while
    // black has reached 1/3. The tolerance of 0.05 equals 0.15 s of that fade.
    EXPECT_NEAR(red->GetFader()->GetValue(), 2.0f / 3.0f, 0.05f);
    EXPECT_NEAR(black->GetFader()->GetValue(), 1.0f / 3.0f, 0.05f);
    EXPECT_EQ(d->mD1FireUse(fire2, machete), UseWrongItem) << "still burning";
    // Brings the time since the ruby went in to 2.05 s: the text about the change of colour is
    // already up, though the fade still has about a second to go.
    RunFor(1.05f);
    EXPECT_EQ(MessageText(*d), "D1_RUBY_CHANGE_COLOR");
    for (const auto& slot : d->GetFireSlots())
        EXPECT_EQ(slot->GetDescription(), "D1_FIRE_HINT2") << slot->GetName();
    // Now 3.05 s have passed, just over the full fade, so both images must have reached their end
    // values.
    RunFor(1.0f);
    EXPECT_NEAR(red->GetFader()->GetValue(), 0.0f, 0.01f);
    EXPECT_NEAR(black->GetFader()->GetValue(), 1.0f, 0.01f);
    // The same call was refused at 1 s. What decides is the state of the slot, not the item
    // offered.
    EXPECT_EQ(d->mD1FireUse(fire2, machete), UseDone);
    EXPECT_FALSE(fire2.IsActive()) << "taken out over 0.8 s";
    // Looks on both sides of the 0.8 s: at 0.7 s nothing has been handed over, at 0.9 s the slot
    // is active again, both images are hidden and the counter has gone up.
    RunFor(0.7f);
    EXPECT_EQ(InventoryCount(*d, "BlackRuby"), 0);
    RunFor(0.2f);
    EXPECT_TRUE(fire2.IsActive());
    EXPECT_FALSE(red->IsVisible() || black->IsVisible());
    EXPECT_EQ(d->GetCounter(TLocationD::blackRubiesTaken), 1);
    // The counter is checked as soon as the take-out ends, but the inventory only 2 s later, which
    // leaves the black ruby time to arrive there.
    RunFor(2.0f);
    EXPECT_EQ(InventoryCount(*d, "BlackRuby"), 1);

    // Other items are not the fire's business.
    std::shared_ptr<Item> wheel = make(TLocationD::kWheel);
    // An item the fire has no rule for gets UseNotHandled, a different answer from the
    // UseWrongItem of a known item at the wrong moment.
    EXPECT_EQ(d->mD1FireUse(fire2, wheel), UseNotHandled);
}

TEST_F(LocationDTest, RubiesBurnBlackAndTheThirdBlackRubyEndsTheFiresHints)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 3; ++i)
        PickUp(*d, "Ruby");
    EXPECT_EQ(InventoryCount(*d, "Ruby"), 3);
    EXPECT_TRUE(d->IsStepDone(10));
    // Drops the sounds logged so far, so the counts below belong to the fires alone.
    ClearSoundLog();
    // The short waits let all three rubies burn at the same time, so each slot must keep its own
    // timing.
    for (const char* fire : {"Fire2", "Fire3", "Fire6"})
        UseOn(*d, "Ruby", fire, 0.1f);
    EXPECT_EQ(Played("SOUND_D_RUBY_INTO_FIRE"), 3);
    EXPECT_EQ(InventoryCount(*d, "Ruby"), 0);
    EXPECT_TRUE(d->IsStepDone(22) && d->IsStepDone(23) && d->IsStepDone(26));
    // A ready black ruby is too hot for the hand.
    RunFor(3.0f);
    ClickObject(*d, "Fire2");
    EXPECT_EQ(MessageText(*d), "D1_FIRE_CANT_GET_RUBY");
    for (const char* fire : {"Fire2", "Fire3", "Fire6"})
        UseOn(*d, "Machete", fire, 0.1f);
    RunFor(2.5f);
    EXPECT_EQ(InventoryCount(*d, "BlackRuby"), 3);
    EXPECT_EQ(Played("SOUND_D_RUBY_FROM_FIRE"), 3);
    EXPECT_TRUE(d->IsStepDone(32) && d->IsStepDone(33) && d->IsStepDone(36));
    // Goes through all the slots, also those that never held a ruby: the third black ruby clears
    // the hint text and the glimmer everywhere.
    for (const auto& slot : d->GetFireSlots()) {
        EXPECT_EQ(slot->GetDescription(), "") << slot->GetName();
        EXPECT_FALSE(slot->IsGlimmering()) << slot->GetName();
    }

    // The scratch, with empty hands: its trace pays once.
    ASSERT_NO_FATAL_FAILURE(PutAway(*d));
    // A failed ASSERT inside a helper leaves only that helper; this macro makes the test stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(CloseMessage(*d));
    const auto traces = [] {
        const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
        // Gives -1 when no statistics are being collected, so the check for 0 below fails in that
        // case too instead of passing by chance.
        return stats && stats->GetCurrent() ? stats->GetCurrent()->mTracesFound : -1;
    };
    ASSERT_EQ(traces(), 0);
    ClickObject(*d, "Scratch");
    EXPECT_TRUE(d->GetFlag(TLocationD::scratchTraceFound));
    EXPECT_EQ(traces(), 1);
    EXPECT_EQ(MessageText(*d), "D1_SCRATCH_HINT");
    d->CloseMessageLayers();
    RunFor(0.5f);
    ClickObject(*d, "Scratch");
    EXPECT_EQ(traces(), 1) << "paid once";
    UseOn(*d, "Machete", "Scratch");
    EXPECT_EQ(MessageText(*d), "D_USE_MACHETE_SCRATCH2");
}

TEST_F(LocationDTest, TheTenButtonsOfD3OpenTheCubbyAndItsWheel)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    ClickObject(*d, "D1GotoD3");
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D3());
    EXPECT_EQ(Object(*d, "Button1"), nullptr) << "the buttons come with the cubby's click";
    // This pointer is kept because the location gives null for its list once the search is over,
    // while the test still wants to ask the list whether it finished.
    const std::shared_ptr<HiddenObjectsList> list = d->GetButtonList();
    ASSERT_NE(list, nullptr);
    ClickObject(*d, "Cubby", 2.2f);
    EXPECT_FALSE(Object(*d, "Cubby")->IsActive());
    for (const auto& painting : d->GetPaintings())
        EXPECT_FALSE(painting->IsActive());
    EXPECT_EQ(MessageText(*d), "D3_HO_ACTIVATE");
    ASSERT_EQ(list->GetTypes().size(), 10u);
    // The order in which the list names the buttons. It differs from the order of their numbers
    // and from the order of the clicks below, so a list sorted by either would fail.
    const int order[10] = {1, 8, 5, 9, 3, 7, 2, 4, 6, 10};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(list->GetTypes()[i].mType, "Button" + std::to_string(order[i]));
        EXPECT_EQ(list->GetTypes()[i].mLabel, "D3_BUTTON" + std::to_string(order[i]));
    }
    EXPECT_EQ(list->GetRowsPerColumn(), 2);
    EXPECT_EQ(list->GetColumnCount(), 5);
    EXPECT_TRUE(list->IsStarted());
    EXPECT_TRUE(list->IsActive()) << "shown once the HUD took its list layout";
    // Mode 1 is the HUD with the list and mode 0 the one with the inventory, so the inventory must
    // be inactive now.
    EXPECT_EQ(d->GetMenu()->GetMode(), 1);
    EXPECT_FALSE(d->GetInventory()->IsActive());
    // The list stands in the HUD's bar, where D3's scene keeps its place, not in the room's corner.
    RunFor(0.2f);
    const std::shared_ptr<ClipBase> place = d->D3().mScene->GetClip("_root.List");
    ASSERT_NE(place, nullptr);
    const MivoVector2 listAt = list->GetPosition();
    EXPECT_NEAR(listAt.x, place->GetTranslationAbsolute().x, 1.0f);
    EXPECT_NEAR(listAt.y, place->GetTranslationAbsolute().y, 1.0f);
    EXPECT_GT(listAt.y, 600.0f) << "drawn at (" << listAt.x << ", " << listAt.y << ")";

    // Found in an order of the player's own: the list keeps its order.
    const std::shared_ptr<ClipBase> first = d->D3().mScene->GetClip("_root.Button1");
    const MivoVector2 start = first->GetTranslationAbsolute();
    // The shift expected further down, 4 to the right and 2 down, is that of a button in the upper
    // left quarter of the 1024 x 768 screen; these checks make sure that Button1 lies there.
    ASSERT_LT(start.x, 512.0f);
    ASSERT_LT(start.y, 384.0f);
    ClearSoundLog();
    // Button5 is left out on purpose, so that the last find can be watched by itself.
    for (int n : {1, 10, 4, 7, 2, 9, 3, 6, 8}) {
        ClickObject(*d, "Button" + std::to_string(n), 0.6f);
        EXPECT_FALSE(Object(*d, "Button" + std::to_string(n))->IsActive());
    }
    const MivoVector2 moved = first->GetTranslationAbsolute();
    EXPECT_NEAR(moved.x - start.x, 4.0f, 0.3f);
    EXPECT_NEAR(moved.y - start.y, 2.0f, 0.3f);
    const std::shared_ptr<ClipBase> tenth = d->D3().mScene->GetClip("_root.Button10");
    EXPECT_GT(tenth->GetTranslationAbsolute().x, 0.0f);
    EXPECT_EQ(Played("SOUND_D_HO_BUTTON_PRESS"), 9);
    EXPECT_EQ(d->GetCounter(TLocationD::buttonsPressed), 9);
    for (const auto& type : list->GetTypes())
        EXPECT_EQ(type.mFound, type.mType == "Button5" ? 0 : 1) << type.mType;
    // Nine buttons are not enough to bring the wheel.
    EXPECT_EQ(FindLying(*d, "Wheel"), nullptr);

    const std::shared_ptr<ClipBase> doors = d->D3().mScene->GetClip("_root.Doors");
    const float doorsX = doors->GetTranslation().x;
    // No time runs after this click, so the sound, the end of the search and the lying wheel are
    // all checked at the moment of the tenth find.
    ClickObject(*d, "Button5", 0.0f);
    EXPECT_EQ(Played("SOUND_D_CUBBY_OPEN"), 1);
    EXPECT_EQ(d->GetButtonList(), nullptr) << "the search is over";
    EXPECT_TRUE(list->IsFinished());
    const std::shared_ptr<Item> wheel = FindLying(*d, "Wheel");
    ASSERT_NE(wheel, nullptr);
    RunFor(1.0f);
    // The doors travel 65 to the left in 2 s, which puts them at half of it, -32.5, after 1 s.
    EXPECT_NEAR(doors->GetTranslation().x - doorsX, -32.5f, 2.0f);
    RunFor(0.9f);
    // The wheel already lies there and its button takes the click, yet nothing may be carried
    // until the doors are fully open.
    EXPECT_TRUE(ClickButton(wheel->GetButton()));
    Step();
    EXPECT_EQ(d->GetCarried(), nullptr) << "not yet at 1.9 s";
    EXPECT_EQ(FindLying(*d, "Wheel"), wheel);
    RunFor(0.2f);
    EXPECT_NEAR(doors->GetTranslation().x - doorsX, -65.0f, 1.0f);
    EXPECT_EQ(d->GetMenu()->GetMode(), 0) << "the HUD went back to the inventory";
    EXPECT_TRUE(d->GetInventory()->IsActive());
    PickUp(*d, "Wheel");
    EXPECT_EQ(d->GetCounter(TLocationD::wheelsPicked), 1);
    EXPECT_TRUE(d->IsStepDone(230));
}

TEST_F(LocationDTest, AReloadGoesOnWithATakeOutAndTheSearch)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    PickUp(*d, "Ruby");
    UseOn(*d, "Ruby", "Fire4");
    ClickObject(*d, "D1GotoD3");
    ClickObject(*d, "Cubby", 1.0f);
    // Half of the search is done before the save; the odd buttons are kept for after the reload.
    for (int n : {2, 4, 6, 8, 10})
        ClickObject(*d, "Button" + std::to_string(n));
    ClickObject(*d, "D3GotoD1");
    EXPECT_FALSE(d->GetListContent()->IsActive()) << "the list goes with D3";
    // The ruby went on burning while the player was in D3. The 1.0 s after the cubby's click and
    // these 2.2 s alone make 3.2 s, more than the 3 s it needs to turn black.
    RunFor(2.2f);
    // 0.4 s into the take-out of the black ruby: the rest of its wait comes back with the save.
    UseOn(*d, "Machete", "Fire4", 0.0f);
    RunFor(0.4f);
    ASSERT_EQ(d->GetCounter(TLocationD::blackRubiesTaken), 0);
    // Remembers what was printed so far; the search below starts at its end and so sees only what
    // the saving printed.
    const std::string before = Stdout();
    d->SaveState();
    EXPECT_EQ(Stdout().find("There is no function info", before.size()), std::string::npos);
    Leave(d);

    d = std::make_shared<TLocationD>(&App());
    Show(d);
    // Steps only until the eight slots exist and the save has been read. WaitBuilt comes after the
    // timed checks, as time spent in it would run down the rest of the take-out. The limit of 2000
    // steps ends the wait if the load never settles.
    for (int i = 0; i < 2000 && (d->GetFireSlots().size() != 8 || d->IsLoadRequested()); ++i) {
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    ASSERT_FALSE(d->IsLoadRequested()) << "the save was read";
    EXPECT_EQ(d->GetCounter(TLocationD::blackRubiesTaken), 0);
    // With the 0.4 s before the save this makes 0.7 s, still short of 0.8 s. The next 0.2 s make
    // 0.9 s, so the take-out ends in between. A wait begun anew by the reload would still be
    // running then.
    RunFor(0.3f);
    EXPECT_EQ(d->GetCounter(TLocationD::blackRubiesTaken), 0);
    RunFor(0.2f);
    EXPECT_EQ(d->GetCounter(TLocationD::blackRubiesTaken), 1) << "through TLocationD::mD1BlackRubyFromFire";
    ASSERT_TRUE(WaitBuilt(*d));
    EXPECT_EQ(d->GetCurrentSubGame(), &d->D1());
    EXPECT_EQ(InventoryCount(*d, "BlackRuby"), 1);
    EXPECT_EQ(d->GetCounter(TLocationD::buttonsPressed), 5);
    EXPECT_NE(d->GetShadowCommand(), nullptr) << "the loops go on";

    ClickObject(*d, "D1GotoD3", 2.2f);
    const std::shared_ptr<HiddenObjectsList> list = d->GetButtonList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsStarted());
    EXPECT_TRUE(list->IsActive()) << "the list shows again";
    EXPECT_EQ(d->GetMenu()->GetMode(), 1);
    int struck = 0;
    // Each found button counts 1, so the sum must equal the five pressed before the save.
    for (const auto& type : list->GetTypes())
        struck += type.mFound;
    EXPECT_EQ(struck, 5);
    for (int n : {1, 3, 5, 7, 9})
        ClickObject(*d, "Button" + std::to_string(n));
    EXPECT_EQ(d->GetButtonList(), nullptr);
    RunFor(2.5f);
    PickUp(*d, "Wheel");
}

TEST_F(LocationDTest, TheShadowWalksAwayFromItsSideWithAStepEachHalfSecond)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    const std::shared_ptr<ClipBase> shadow = d->D1().mScene->GetClip("_root.Shadow");
    ASSERT_NE(shadow, nullptr);
    // Each walk: its first step with its start, then one each half second while it lasts.
    for (int walk = 0; walk < 2; ++walk) {
        ClearSoundLog();
        // Steps until the first footstep sounds, so that the position read next is that of the
        // walk's start. GetStep adds up game time, which ends the wait after 20 s.
        for (float waited = 0.0f; Played("SOUND_D_FOOTSTEP") == 0 && waited < 20.0f; waited += GetStep())
            Step();
        ASSERT_GT(Played("SOUND_D_FOOTSTEP"), 0) << "a walk within 20 s";
        const float x0 = shadow->GetTranslation().x;
        RunFor(0.5f);
        const float x1 = shadow->GetTranslation().x;
        const float speed = (x1 - x0) / 0.5f;
        // Also guards the division below against a shadow that stands still.
        ASSERT_GT(std::fabs(speed), 1.0f);
        // 500 lies midway between the two starting points, 380 and 620. The two comparisons must
        // agree: a start on the right goes with a negative speed, one on the left with a positive.
        EXPECT_EQ(x0 > 500.0f, speed < 0.0f) << "from 620 it goes left, from 380 right";
        // The way is 620 - 380 = 240 long, so 80 a second gives a walk of 3 s and 240 a second one
        // of 1 s.
        const float t = 240.0f / std::fabs(speed);
        EXPECT_GE(t, 0.95f);
        EXPECT_LE(t, 3.05f);
        // With the 0.5 s already run this makes 3.5 s, longer than the longest walk allowed above,
        // so all its steps have sounded.
        RunFor(3.0f);
        // A walk of 1.2 s has steps at 0, 0.5 and 1.0 s: 2.4 rounds up to 3. The 0.01 absorbs
        // errors of measurement: a walk of 1 s measured as 1.004 s gives 2.008, which would
        // otherwise round up to 3 instead of 2.
        EXPECT_EQ(Played("SOUND_D_FOOTSTEP"), static_cast<int>(std::ceil(t / 0.5f - 0.01f))) << "a walk of " << t;
    }
    // While the player is in D1 the eyes of the other rooms never show.
    for (TLocationD::sSubGame* room : {&d->D2(), &d->D3()})
        for (int k = 1; k <= 3; ++k)
            room->mScene->GetClip("_root.Eyes" + std::to_string(k))->RemoveAllChildren();
    // Twice the 7 s within which the eyes are expected when the player is in their room.
    RunFor(15.0f);
    for (TLocationD::sSubGame* room : {&d->D2(), &d->D3()})
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(room->mScene->FindClip("_root.Eyes" + std::to_string(k) + ".Img", 0), nullptr);
}

TEST_F(LocationDTest, TheGlowWormTheEyesAndTheSpiderShowInTheirRooms)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    // The glow-worm sets off along its path from the right edge of D1.
    const std::shared_ptr<ClipBase> worm = d->D1().mScene->GetClip("_root.GlowWorm");
    ASSERT_NE(worm, nullptr);
    ASSERT_EQ(d->GetGlowWormPath().size(), 20u);
    const MivoVector2 first = worm->GetTranslation();
    RunFor(4.0f);
    const MivoVector2 later = worm->GetTranslation();
    EXPECT_NE(first.x, later.x) << "it moves";
    EXPECT_LT(later.x, 1030.0f) << "towards the left";

    // In D2 the eyes glance out of the dark and the spider crawls now and then.
    ClickObject(*d, "D1GotoD2");
    const std::shared_ptr<ClipBase> spider = d->D2().mScene->GetClip("_root.Spider");
    ASSERT_NE(spider, nullptr);
    bool eyes = false;
    bool crawled = false;
    // Runs a little past the 15 s expected for the spider and stops early once both have been
    // seen.
    for (float t = 0.0f; t < 16.0f && !(eyes && crawled); t += GetStep()) {
        Step();
        // Remembers a crawl once seen, since the clip may be empty again by the time the loop
        // ends.
        crawled = crawled || spider->GetContent() != nullptr;
        for (int k = 1; k <= 3 && !eyes; ++k)
            eyes = d->D2().mScene->FindClip("_root.Eyes" + std::to_string(k) + ".Img", 0) != nullptr;
    }
    EXPECT_TRUE(eyes) << "within 7 s and again";
    EXPECT_TRUE(crawled) << "within 15 s";
}

} // namespace
} // namespace Mivo
