// Location F as a player meets it: the set-up, the masks and their patterns, the stairs, the lockers and their
// games, the use handlers of every object, the pattern hints and the own state.
#include "LocationFFixture.h"

#include "tools/qm-data/SceneF.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/core/Hint.h"
#include "resources/ResourceManager.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"

#include <algorithm>
#include <map>

namespace Mivo {
namespace {

// Drives the location the way input does, with clicks and direct calls to its use handlers, then
// lets simulated time run and reads the state, sounds and texts back. The order of the set-up
// calls matters: the web is cut first because the masks take no click under it, mask 3 is oiled
// before a pattern that needs it, and the pattern then decides which stairs are out and so which
// locker or gate answers. Further down, separate fixtures on the same base cover the lockers with
// their minigames, the ambience and the hint chain, each with a small helper for measuring.
class LocationFTest : public LocationFFixture {
protected:
    // The item made from its row for a handler to be handed; it lies nowhere.
    std::shared_ptr<Item> Made(TLocationF& f, const sItemDescriptor& row)
    {
        // A non-fatal check is used because a fatal one can't stand in a function that returns a
        // value. A caller that needs the item must test the pointer itself.
        std::shared_ptr<Item> item = f.CreateItem(row);
        EXPECT_NE(item, nullptr) << row.mName;
        return item;
    }

    // The text id the hint box shows now, and the box cleared for the next one.
    static std::string TakeText(TLocationF& f)
    {
        // The text counts as shown only while the box is up, so a text left over from an earlier
        // hint reads as empty. It is copied before EndHint, which would otherwise take away what
        // is being asked for.
        const std::shared_ptr<Hint> box = f.GetHintHint();
        const std::string text = box && box->IsShowing() ? box->GetText() : std::string();
        f.EndHint();
        return text;
    }

    // Oil for mask 3 straight from its handler.
    void OilMask3(TLocationF& f)
    {
        // Calls the handler directly, so neither a click nor the inventory is involved. The fatal
        // checks leave just this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        // The hint is ended so that it can't be taken for the answer to a later step.
        std::shared_ptr<Item> oil = Made(f, TLocationF::kOil);
        ASSERT_EQ(static_cast<int>(f.mF1MaskUse3(*Object("F1MaskHook3"), oil)), 1);
        ASSERT_TRUE(f.IsMask3Oiled());
        f.EndHint();
    }
};

TEST_F(LocationFTest, AFreshSetUpHasItsObjectsItemsAndList)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(InInventory(*f, "Machete"));
    EXPECT_NE(FindItem(*f, "Bowl"), nullptr);
    // The gold pieces fill the first six item slots, so Gold1 lies in slot 0 and Gold6 in slot 5.
    // Before the search they are faint (alpha 96), don't glimmer and can't be picked up; the start
    // of the search turns all three around.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const std::shared_ptr<Item> gold = f->GetItems()[static_cast<size_t>(n - 1)];
        ASSERT_NE(gold, nullptr);
        EXPECT_EQ(gold->GetName(), "Gold" + std::to_string(n));
        EXPECT_EQ(gold->GetType(), "Gold");
        EXPECT_FALSE(gold->IsPickable());
        EXPECT_FALSE(gold->IsGlimmering());
        EXPECT_EQ(gold->GetColor().mAlpha, 96);
    }
    ASSERT_NE(f->GetGoldList(), nullptr);
    EXPECT_EQ(f->GetGoldList()->GetName(), "FHO");
    ASSERT_EQ(f->GetGoldList()->GetTypes().size(), 1u);
    EXPECT_EQ(f->GetGoldList()->GetTypes()[0].mType, "Gold");
    EXPECT_EQ(f->GetGoldList()->GetTypes()[0].mCount, 6);
    // Just the first four characters are compared, since the entry goes on with the count, as in
    // "Gold 0/6".
    EXPECT_EQ(f->GetGoldList()->GetEntryText(f->GetGoldList()->GetTypes()[0]).substr(0, 4), L"Gold")
        << "the list's entry says what to gather";
    EXPECT_FALSE(f->GetGoldList()->IsStarted());
    // These exist from the start but take no input yet: the mask hooks wait for the web to be cut,
    // the chest for its slide, and the B halves of the stairs for their stairs to come out.
    for (const char* name : {"F1MaskHook1", "F1MaskHook2", "F1MaskHook3", "F1Chest", "F1Stairs1B", "F1Stairs2B",
                             "F1Stairs3B"}) {
        ASSERT_NE(Object(name), nullptr) << name;
        EXPECT_FALSE(Object(name)->IsActive()) << name;
    }
    EXPECT_EQ(f->GetFlags(), (std::array<bool, 16>{}));
    EXPECT_EQ(f->GetMaskPattern(), 0);
    for (int k = 0; k < 3; ++k) {
        // Hook positions are stored from 0 while FMaskX counts masks from 1, so hook 0 is compared
        // with mask 1.
        EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[static_cast<size_t>(k)].x, static_cast<float>(DataGen::FMaskX(k + 1)));
        EXPECT_FLOAT_EQ(f->GetMaskHookPositions()[static_cast<size_t>(k)].y, static_cast<float>(DataGen::kFMaskY));
    }
    ASSERT_NE(f->GetBowlCursor(), nullptr);
    // The bowl's image is in the cursor table from the set-up on, long before the search first
    // shows it.
    EXPECT_EQ(System::GetCursorManager()->GetCursorImage(TLocationF::kBowlCursor), f->GetBowlCursor());
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationFTest, EveryPatternSlidesItsStairsAndTwoAndSevenTheChestOnce)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    // Mask 1 carries the value 4, mask 2 the value 2 and mask 3 the value 1. Every odd pattern
    // therefore needs mask 3, which doesn't turn until it is oiled.
    ASSERT_NO_FATAL_FAILURE(OilMask3(*f));
    RunFor(1.0f);
    // Measured at pattern 0, with the stairs in. Later positions are compared with these and not
    // with the step before, so small errors can't add up over the eight turns.
    float home[3];
    for (int k = 1; k <= 3; ++k)
        home[k - 1] = StairsX(*f, k);
    // Each step turns one mask, so every pattern is met once and 0 again at the end.
    const int order[] = {1, 3, 2, 6, 7, 5, 4, 0};
    int chestSlides = 0;
    for (int pattern : order) {
        SCOPED_TRACE(pattern);
        // Has to be read before the turn, because the number of stairs sounds expected is the
        // number of stairs whose state differs between the two arrays.
        const std::array<bool, 3> before = f->GetStairsOut();
        const std::array<bool, 3> wanted = TLocationF::StairsOfPattern(pattern);
        ClearSoundLog();
        ASSERT_NO_FATAL_FAILURE(TurnTo(*f, pattern));
        RunFor(0.2f);
        EXPECT_EQ(f->GetStairsOut(), wanted);
        int moved = 0;
        for (int k = 1; k <= 3; ++k) {
            // Counts a stair that goes in as well as one that comes out. If one goes in while
            // another comes out, two stairs sounds are due for the single mask sound.
            moved += before[k - 1] != wanted[k - 1] ? 1 : 0;
            const float out = wanted[k - 1] ? static_cast<float>(DataGen::FStairsDistance(k)) : 0.0f;
            EXPECT_NEAR(StairsX(*f, k), home[k - 1] + out, 1.0f) << "stairs " << k;
            EXPECT_EQ(Object("F1Stairs" + std::to_string(k) + "B")->IsActive(), wanted[k - 1]) << k;
        }
        EXPECT_EQ(Played(TLocationF::kStairsSound), moved);
        EXPECT_EQ(Played(TLocationF::kMaskSound), 1);
        // Added up before the check below. At 1 and 3 the sum is still 0 and the chest must be in;
        // at 2 it becomes 1 and stays there, so the chest must be out for the rest of the round,
        // and 7 must not play the slide again.
        chestSlides += Played("SND_MF_CHEST_SLIDE");
        EXPECT_EQ(f->IsChestSlidOut(), pattern == 2 || chestSlides > 0);
    }
    EXPECT_EQ(chestSlides, 1) << "2 and 7 slide the chest out once between them";
    // The chest slid 80 px left and 10 up, and takes clicks.
    const std::shared_ptr<ClipBase> chest = f->SubGameF1().mScene->GetClip("_root.Chest1");
    EXPECT_NEAR(chest->GetTransform()->GetTranslation().x, static_cast<float>(DataGen::kFChestX), 1.0f);
    EXPECT_NEAR(chest->GetTransform()->GetTranslation().y, static_cast<float>(DataGen::kFChestY), 1.0f);
    EXPECT_TRUE(Object("F1Chest")->IsActive());
}

TEST_F(LocationFTest, AMaskTurnsOnceForTwoQuickClicksAndTheRustyOneNotAtAll)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    // Under the cobweb the masks take no click.
    ClearSoundLog();
    ClickOn(*f, Mask(1));
    EXPECT_EQ(f->GetMaskPattern(), 0);
    EXPECT_EQ(Played(TLocationF::kMaskSound), 0);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    EXPECT_FALSE(Object("F1Web")->IsActive());
    RunFor(1.0f);

    ClearSoundLog();
    // The second click falls while the mask is still rotating and must be dropped. Were it
    // counted, the turns would read 2 and the pattern would be back at 0.
    ClickOn(*f, Mask(2));
    ClickOn(*f, Mask(2));
    EXPECT_EQ(f->GetMaskTurns(), (std::array<int32_t, 3>{0, 1, 0}));
    EXPECT_EQ(f->GetMaskPattern(), 2);
    EXPECT_TRUE(f->GetMaskRotating()[1]);
    RunFor(1.5f);
    EXPECT_FALSE(f->GetMaskRotating()[1]) << "free again 2 s after the first click";
    // This click shows that the lock is really gone: it flips the same bit again and takes the
    // pattern from 2 to 0. If it were still ignored, the pattern would stay at 2.
    ClickOn(*f, Mask(2));
    EXPECT_EQ(f->GetMaskPattern(), 0);
    RunFor(2.0f);

    ClearSoundLog();
    // Without oil a click on mask 3 gets its own sound and nothing else. The pattern stays 0
    // instead of becoming 1, the mask isn't marked as rotating, and so no stairs move.
    ClickOn(*f, Mask(3));
    EXPECT_EQ(Played(TLocationF::kRustySound), 1);
    EXPECT_EQ(Played(TLocationF::kMaskSound), 0);
    EXPECT_EQ(f->GetMaskPattern(), 0);
    EXPECT_FALSE(f->GetMaskRotating()[2]);
    EXPECT_EQ(f->GetStairsOut(), (std::array<bool, 3>{}));
}

TEST_F(LocationFTest, APatternHintPointsAtTheFirstDifferingMaskAndAnswersTrueWithoutOne)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    ASSERT_NO_FATAL_FAILURE(OilMask3(*f));
    // From 7 to 4, in bits 111 to 100, mask 1 already fits while masks 2 and 3 differ. The hint
    // must therefore point at mask 2.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 7));
    RunFor(2.0f);
    const std::shared_ptr<PatternHint>& toFour = f->GetPatternHints()[0];
    ASSERT_NE(toFour, nullptr);
    EXPECT_EQ(toFour->GetPattern(), 4);
    EXPECT_EQ(toFour->GetKind(), TakeUseGamesBase::cHintBase::KindOther);
    EXPECT_FALSE(toFour->IsDone());
    const std::shared_ptr<ClipBase> root = f->SubGameF1().mScene->GetClip("_root");
    // The light is added as the last child of the root. Counting the children before Show tells
    // whether one came, and back() then finds it.
    size_t children = root->GetChildren().size();
    EXPECT_TRUE(toFour->Show());
    ASSERT_EQ(root->GetChildren().size(), children + 1) << "the hint's light";
    const MivoVector2 at = root->GetChildren().back()->GetTranslationAbsolute();
    // The light starts 10 px to the left of the mask it points at, at the mask's own height.
    EXPECT_NEAR(at.x, static_cast<float>(DataGen::FMaskX(2)) - 10.0f, 1.0f) << "mask 2: bit 2 is the first to differ";
    EXPECT_NEAR(at.y, static_cast<float>(DataGen::kFMaskY), 1.0f);
    RunFor(6.0f);

    // At its target a step is done; one whose target the masks show points nowhere and still answers.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    EXPECT_TRUE(toFour->IsDone());
    EXPECT_TRUE(f->IsStepDone(5));
    // A hint built by hand whose target, 4, equals the present pattern. No mask differs, so there
    // is nothing to light: Show still answers true, but the root gets no new child.
    PatternHint same(f, 999, 1, &f->SubGameF1(), 4);
    children = root->GetChildren().size();
    EXPECT_TRUE(same.Show());
    EXPECT_EQ(root->GetChildren().size(), children);
    // From 4 to 5 turns mask 3. The hint compares its target with the masks as they stand now and
    // doesn't remember having been reached, so the step opens again.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 5));
    EXPECT_FALSE(toFour->IsDone()) << "undone again when the masks turn away";
    EXPECT_FALSE(f->IsStepDone(5));
}

// A use handler, the object it is bound to, the item, and what it answers and shows.
struct UseCase {
    // The name as it stands in the object table. The handler is fetched from that object, so the
    // case also proves that the right one is bound to it.
    const char* mObject;
    // A key into the table of item rows, or "Machete", which is taken from the player's inventory
    // instead.
    const char* mItem;
    // In the tables below, 0 comes with no text, 2 turns the item down with a text, and 1 accepts
    // it. An accepted key or oil is used up, while the machete is kept.
    int mResult;
    // The text id without its "F1_" prefix. Empty means that no hint may be showing at all.
    const char* mText;
};

TEST_F(LocationFTest, TheUseHandlersAnswerEveryItemAsTheirTablesSay)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    const std::map<std::string, sItemDescriptor> rows = {
        {"Oil", TLocationF::kOil},           {"SilverKey", TLocationF::kSilverKey},
        {"GoldKeyA", TLocationF::kGoldKeyA}, {"GoldKeyB", TLocationF::kGoldKeyB},
        {"Bowl", TLocationF::kLooseItems[0]},
    };
    // The fatal checks in here end just the one case, so the remaining ones still run. The trace
    // names the item and the object in a failure.
    const auto run = [&](const UseCase& c) {
        SCOPED_TRACE(std::string(c.mItem) + " on " + c.mObject);
        const std::shared_ptr<ActiveObject> object = Object(c.mObject);
        ASSERT_NE(object, nullptr);
        std::shared_ptr<Item> item =
            std::string(c.mItem) == "Machete" ? FindItem(*f, "Machete") : Made(*f, rows.at(c.mItem));
        ASSERT_NE(item, nullptr);
        // A hint left by the item's making or by the case before would otherwise be read as this
        // handler's answer.
        f->EndHint();
        // The handler gets the item's pointer by reference and empties it when the item is used
        // up. The null check below relies on this, which is why the item is held in a variable
        // that isn't const.
        EXPECT_EQ(static_cast<int>(object->GetUseHandler()(*object, item)), c.mResult);
        EXPECT_EQ(TakeText(*f), c.mText[0] == 0 ? std::string() : std::string("F1_") + c.mText);
        const bool usedUp = std::string(c.mItem) != "Machete" && c.mResult == 1;
        EXPECT_EQ(item == nullptr, usedUp) << "a used key or oil is used up, any other item stays";
    };
    // With the stairs in, the gate is out of reach whatever the item.
    for (const UseCase& c : {UseCase{"F1Gate", "GoldKeyB", 2, "TooHighHint"}, UseCase{"F1Gate", "Oil", 2, "TooHighHint"}})
        run(c);
    EXPECT_FALSE(f->IsKeyInserted());

    // The order counts. An object's refusals come before the item that changes it: the oil is the
    // last case of mask 3, the silver key the last of the chest and the machete the last of the
    // web. Objects that are not active yet can be tested too, since the handlers are called
    // without a click.
    const UseCase cases[] = {
        {"F1Figure", "Machete", 2, "MacheteStatuteWarning"},
        {"F1Figure", "Oil", 2, "OilStatuteWarning"},
        {"F1Figure", "Bowl", 0, ""},
        {"F1Stairs1A", "Machete", 2, "MacheteStairsWarning"},
        {"F1Stairs3B", "Machete", 2, "MacheteStairsWarning"},
        {"F1Stairs2A", "Oil", 0, ""},
        {"F1MaskHook1", "Oil", 2, "OilMaskWarning"},
        {"F1MaskHook2", "Oil", 2, "OilMaskWarning"},
        {"F1MaskHook1", "GoldKeyA", 2, "GoldKeyAMaskWarning"},
        {"F1MaskHook2", "GoldKeyB", 2, "GoldKeyBMaskWarning"},
        {"F1MaskHook1", "Machete", 2, "MacheteMaskWarning"},
        {"F1MaskHook2", "Bowl", 0, ""},
        {"F1MaskHook3", "GoldKeyA", 2, "GoldKeyAMaskWarning"},
        {"F1MaskHook3", "GoldKeyB", 2, "GoldKeyBMaskWarning"},
        {"F1MaskHook3", "Machete", 2, "MacheteMaskWarning"},
        {"F1MaskHook3", "SilverKey", 0, ""},
        {"F1MaskHook3", "Oil", 1, "OiledHint"},
        {"F1Chest", "Machete", 2, "MacheteChestWarning"},
        {"F1Chest", "Oil", 2, "OilChestWarning"},
        {"F1Chest", "Bowl", 2, "BowlChestWarning"},
        {"F1Chest", "GoldKeyA", 0, ""},
        {"F1Chest", "SilverKey", 1, "GoldKeyFoundB"},
        {"F1Web", "Oil", 0, ""},
        {"F1Web", "Machete", 1, "WebCutHint"},
    };
    for (const UseCase& c : cases)
        run(c);
    EXPECT_TRUE(f->IsMask3Oiled());
    // The silver key's case opened it. The bowl hasn't been taken in this test, so the text was
    // GoldKeyFoundB; with the bowl already in hand the chest answers GoldKeyFoundA.
    EXPECT_TRUE(f->IsChestOpen());
    EXPECT_TRUE(InInventory(*f, "GoldKeyA")) << "the chest gave gold key A";
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(f->GetItems()[static_cast<size_t>(n)]->GetDescription(), "F1_GoldHint2");

    // With stairs 2 out the gate answers by item.
    RunFor(1.0f);
    // From 0 to 4 turns mask 1 alone. The click gets through because the machete's case above has
    // cut the web.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    // Gold key B comes last because it stays in the lock; the other answers belong to a gate that
    // is still without its key.
    const UseCase gate[] = {
        {"F1Gate", "GoldKeyA", 2, "GateGoldKeyAWarning"}, {"F1Gate", "SilverKey", 2, "GateSilverKeyWarning"},
        {"F1Gate", "Bowl", 2, "BowlGateWarning"},         {"F1Gate", "Machete", 2, "MacheteGateWarning"},
        {"F1Gate", "Oil", 0, ""},                         {"F1Gate", "GoldKeyB", 1, ""},
    };
    for (const UseCase& c : gate)
        run(c);
    EXPECT_TRUE(f->IsKeyInserted());
    EXPECT_EQ(Object("F1Gate")->GetDescription(), "");
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo

namespace Mivo {
namespace {

class LocationFLockersTest : public LocationFFixture {
protected:
    bool Logged(const std::string& line) const
    {
        // The whole line must match, so a looping play ("play NAME looping") isn't mistaken for a
        // single one, nor for the "release NAME" of the same sound.
        return std::find(SoundLog().begin(), SoundLog().end(), line) != SoundLog().end();
    }

    // Steps until the condition holds; the seconds it took, or -1 after the limit.
    template <class Condition>
    float SecondsUntil(Condition&& condition, float limit = 20.0f)
    {
        // The condition is tested before the first step, so one that already holds gives 0. The -1
        // is why callers compare the result with 0.0f: a time-out then fails instead of passing
        // for a short wait.
        const float start = Now();
        while (!condition()) {
            if (Now() - start > limit)
                return -1.0f;
            Step();
        }
        return Now() - start;
    }
};

TEST_F(LocationFLockersTest, TheRiddleOfLockerTwoGivesTheOilTwoSecondsAfterItsWinAndItsExitNothing)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    // Out of reach: the stairs are in.
    ClickOn(*f, "_root.F1Locker2");
    EXPECT_EQ(f->GetHintHint()->GetText(), "F1_TooHighHint");
    EXPECT_EQ(f->GetLockerGame(1), nullptr);
    // Pattern 4 needs mask 1 alone, so locker 2 can be reached before there is any oil. It has to
    // be so, as the oil comes from this very locker.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    ASSERT_TRUE(Shown(f->GetLockerPointers()[1])) << "stairs 3 out: the pointer over locker 2";
    EXPECT_FALSE(Shown(f->GetLockerPointers()[0]));

    // Launched and left by the HUD's exit: the locker stays closed, the water comes back.
    ClearSoundLog();
    ClickOn(*f, "_root.F1Locker2");
    EXPECT_TRUE(Logged(std::string("release ") + TLocationF::kWaterSound)) << "the launch stops the water";
    std::shared_ptr<TRiddleGame> riddle = WaitForTop<TRiddleGame>();
    ASSERT_NE(riddle, nullptr);
    EXPECT_EQ(riddle->GetLetter(), "F");
    EXPECT_EQ(riddle->GetRiddleName(), "Riddle_F");
    RunFor(2.5f);
    ClearSoundLog();
    ASSERT_TRUE(ClickButton(riddle->GetMenu()->GetExitMinigameButton()));
    // Drops the test's own hold on the minigame, so that it isn't kept alive after it has left the
    // screens.
    riddle.reset();
    WaitUntil([&] { return App().GetTopScreen() == f; });
    ASSERT_EQ(App().GetTopScreen(), f);
    RunFor(2.5f);
    EXPECT_FALSE(f->GetLockerOpen()[1]);
    EXPECT_TRUE(Object("F1Locker2")->IsActive());
    EXPECT_FALSE(InInventory(*f, "Oil"));
    EXPECT_TRUE(Logged(std::string("play ") + TLocationF::kWaterSound + " looping"));
    EXPECT_TRUE(f->GetInventory()->IsActive()) << "the items are back once the HUD changed back";

    // Solved: the door rises and the oil comes 2 s after the win.
    ClickOn(*f, "_root.F1Locker2");
    riddle = WaitForTop<TRiddleGame>();
    ASSERT_NE(riddle, nullptr);
    RunFor(2.5f);
    // The door's height is taken while it is still shut, as the 40 px it rises are measured from
    // here.
    const std::shared_ptr<ClipBase> door = f->SubGameF1().mScene->GetClip("_root.LockerDoor2");
    const float doorY = door->GetTransform()->GetTranslation().y;
    // The second callback is the solver's way to wait. It turns seconds into steps but stops as
    // soon as the locker opens, so that the wait can't run past the win and eat into the 2 s
    // measured below.
    ASSERT_TRUE(SolveRiddleChest(*riddle, [this](int id) { return ClickWidget(id); },
                                 [this, &f](float s) {
                                     for (int i = 0; i < static_cast<int>(s / GetStep()) && !f->GetLockerOpen()[1];
                                          ++i)
                                         Step();
                                 }));
    ASSERT_GE(SecondsUntil([&] { return f->GetLockerOpen()[1]; }), 0.0f);
    // F stands still under the riddle: its 2 s run from when it is on top again.
    ASSERT_GE(SecondsUntil([&] { return App().GetTopScreen() == f; }), 0.0f);
    EXPECT_FALSE(InInventory(*f, "Oil"));
    // The clock starts once the location is on top again and stops when the oil exists anywhere,
    // which is before it has landed in the inventory. The landing has its own limit of 2 s below.
    const float toOil = SecondsUntil([&] { return FindItem(*f, "Oil") != nullptr; });
    EXPECT_NEAR(toOil, 2.0f, 0.05f);
    EXPECT_EQ(f->GetCarried(), nullptr) << "on its way into the inventory, not on the cursor";
    EXPECT_GE(SecondsUntil([&] { return InInventory(*f, "Oil"); }, 2.0f), 0.0f);
    EXPECT_TRUE(f->GetLocker2Hint()->IsDone());
    EXPECT_FALSE(Object("F1Locker2")->IsActive());
    EXPECT_FALSE(Shown(f->GetLockerPointers()[1]));
    riddle.reset();
    WaitUntil([&] { return App().GetTopScreen() == f; });
    RunFor(2.5f);
    EXPECT_NEAR(door->GetTransform()->GetTranslation().y, doorY - 40.0f, 1.0f);
    const std::shared_ptr<Item> oil = FindItem(*f, "Oil");
    ASSERT_NE(oil, nullptr);
    EXPECT_EQ(oil->GetPickSound(), "SND_MF_PICK") << "its own sounds back after the landing";
    EXPECT_EQ(oil->GetDropSound(), "SND_MF_DROP");

    // A second win is no news.
    f->mF1MatchingWin(1);
    RunFor(2.5f);
    int oils = 0;
    // Counts through the groups rather than asking whether there is oil, because a second one
    // would go unnoticed by a yes or no. Empty places in a group are skipped.
    for (const Inventory::sGroup& group : f->GetInventory()->GetGroups())
        for (const std::shared_ptr<Item>& item : group.mItems)
            oils += item && item->GetName() == "Oil" ? 1 : 0;
    EXPECT_EQ(oils, 1);
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationFLockersTest, TheMatchingOfLockerOneLeavesTheSilverKeyThatOnlyStairsOneReach)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    // Pattern 1 is mask 3's bit, so locker 1 can't be reached without the oil.
    std::shared_ptr<Item> oil = f->CreateItem(TLocationF::kOil);
    ASSERT_EQ(static_cast<int>(f->mF1MaskUse3(*Object("F1MaskHook3"), oil)), 1);
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 1));
    ASSERT_TRUE(Shown(f->GetLockerPointers()[0]));

    // Left by the HUD's exit: nothing won, and the locker opens it again.
    ClickOn(*f, "_root.F1Locker1");
    std::shared_ptr<TwoMatchingMinigame> matching = WaitForTop<TwoMatchingMinigame>();
    ASSERT_NE(matching, nullptr);
    EXPECT_EQ(matching->GetInstance(), "Third");
    // Counted with the minigame on top, so after its exit there must be one screen fewer.
    const int screens = App().GetScreenCount();
    RunFor(2.5f);
    ASSERT_TRUE(ClickButton(matching->GetMenu()->GetExitMinigameButton()));
    matching.reset();
    WaitUntil([&] { return App().GetTopScreen() == f; });
    RunFor(2.5f);
    EXPECT_EQ(App().GetScreenCount(), screens - 1);
    EXPECT_FALSE(f->GetLockerOpen()[0]);
    // Slot 8 is where the silver key lies while it is in the locker. Empty here means that leaving
    // the minigame gave nothing.
    EXPECT_EQ(f->GetItems()[8], nullptr);

    // Skipped, which is a win: the key lies in the locker 0.1 s after it.
    ClickOn(*f, "_root.F1Locker1");
    matching = WaitForTop<TwoMatchingMinigame>();
    ASSERT_NE(matching, nullptr);
    RunFor(2.5f);
    matching->Skip();
    // The locker is open right after Skip, with no step in between. The key comes later, because
    // its 0.1 s don't run until the location is back on top.
    ASSERT_TRUE(f->GetLockerOpen()[0]);
    ASSERT_GE(SecondsUntil([&] { return App().GetTopScreen() == f; }), 0.0f);
    EXPECT_EQ(f->GetItems()[8], nullptr);
    const float toKey = SecondsUntil([&] { return f->GetItems()[8] != nullptr; });
    EXPECT_NEAR(toKey, 0.1f, 0.05f);
    EXPECT_TRUE(f->GetLocker1Hint()->IsDone());
    matching.reset();
    WaitUntil([&] { return App().GetTopScreen() == f; });
    RunFor(2.5f);
    const std::shared_ptr<Item> key = f->GetItems()[8];
    ASSERT_NE(key, nullptr);
    EXPECT_NEAR(key->GetPosition().x, static_cast<float>(DataGen::kFLockerX), 1.0f);
    EXPECT_NEAR(key->GetPosition().y, static_cast<float>(DataGen::FLockerY(1)), 1.0f);
    EXPECT_TRUE(key->IsPickable());
    // Compares the pointer and not the name, so a new key put in place of the old one would be
    // noticed too.
    f->mF1MatchingWin(0);
    RunFor(0.5f);
    EXPECT_EQ(f->GetItems()[8], key) << "a second win makes no second key";

    // Stairs 1 in: out of reach.
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 3));
    EXPECT_FALSE(key->IsPickable());
    EXPECT_FALSE(Shown(f->GetLockerPointers()[0])) << "an open locker shows no pointer";
    // The button itself takes the click, so it is the key's not being pickable that keeps it out
    // of the inventory.
    ASSERT_TRUE(ClickButton(key->GetButton()));
    RunFor(1.0f);
    EXPECT_FALSE(InInventory(*f, "SilverKey"));
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 1));
    EXPECT_TRUE(key->IsPickable());
    ASSERT_NO_FATAL_FAILURE(PickUp(*f, "SilverKey"));
    EXPECT_EQ(f->GetItems()[8], nullptr) << "the key left the locker";
    EXPECT_TRUE(f->IsStepDone(70));
    EXPECT_EQ(Stdout(), "");
}

} // namespace
} // namespace Mivo

namespace Mivo {
namespace {

class LocationFAmbienceTest : public LocationFFixture {
protected:
    static int WaterLoops(TLocationF& f)
    {
        // Kept sounds are stored by id, so the name is looked up once. The result is the number of
        // water loops held at the moment: 0 would mean silence, 2 a loop started twice.
        const int id = GetGlobalResourceManager()->GetSoundId(TLocationF::kWaterSound);
        int loops = 0;
        for (const GamesBase::sKeptSound& kept : f.GetKeptSounds())
            loops += kept.mSoundId == id ? 1 : 0;
        return loops;
    }
};

TEST_F(LocationFAmbienceTest, TheMasksFlashTheFishJumpsAndOneWaterLoopRunsAlsoAfterAMinigame)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(WaterLoops(*f), 1);
    // A flash every 1 to 5 s, a fish after about 2 s and then every few seconds.
    ClearSoundLog();
    int flashes = 0;
    // The state at the step before. A flash is counted when its mask goes from still to animating,
    // so one that lasts many steps counts once.
    bool wasAnimating[3] = {false, false, false};
    // 1500 steps make 15 s. With at most 5 s between flashes, at least three are due in that time.
    for (int i = 0; i < 1500; ++i) {
        Step();
        for (int k = 0; k < 3; ++k) {
            const auto flash =
                f->SubGameF1().mScene->GetContentAs<TImageExRenderable>("_root.MaskFlash" + std::to_string(k + 1));
            ASSERT_NE(flash, nullptr);
            if (flash->IsAnimating() && !wasAnimating[k])
                ++flashes;
            wasAnimating[k] = flash->IsAnimating();
        }
    }
    EXPECT_GE(flashes, 3) << "in 15 s";
    EXPECT_GE(Played("SND_COMMON_FISH_JUMP"), 1);

    // A minigame over F and back: still one loop of water.
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    ClickOn(*f, "_root.F1Locker2");
    std::shared_ptr<TRiddleGame> riddle = WaitForTop<TRiddleGame>();
    ASSERT_NE(riddle, nullptr);
    RunFor(2.5f);
    ASSERT_TRUE(ClickButton(riddle->GetMenu()->GetExitMinigameButton()));
    riddle.reset();
    WaitUntil([&] { return App().GetTopScreen() == f; });
    RunFor(2.5f);
    // Launching the minigame releases the water and coming back starts it anew. A release left out
    // would show here as 2, a missing restart as 0.
    EXPECT_EQ(WaterLoops(*f), 1);
}

} // namespace
} // namespace Mivo

namespace Mivo {
namespace {

class LocationFHintsTest : public LocationFFixture {
protected:
    // The HUD's hint button pressed: where its light starts, or (-1, -1) when none came.
    MivoVector2 HintLight(TLocationF& f)
    {
        const std::shared_ptr<ClipBase> root = f.SubGameF1().mScene->GetClip("_root");
        const size_t before = root->GetChildren().size();
        // A hint may answer true without lighting anything, so the number of children is checked
        // as well. (-1, -1) lies off the picture and can't pass for a real target.
        if (!f.ShowHint() || root->GetChildren().size() == before)
            return MivoVector2(-1.0f, -1.0f);
        // Read at once, before time runs on, since the place where the light starts is wanted. The
        // 6 s after it let the light run out before the next hint is asked for.
        const MivoVector2 at = root->GetChildren().back()->GetTranslationAbsolute();
        RunFor(6.0f);
        return at;
    }
};

TEST_F(LocationFHintsTest, TheChainLeadsFromTheCobwebToTheMaskThatTurnsTowardsLockerTwo)
{
    const std::shared_ptr<TLocationF> f = StartF();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->GetMenu(), nullptr);
    // The HUD's hint button, once it has charged.
    RunFor(60.0f);
    ASSERT_TRUE(ClickButton(f->GetMenu()->GetHintButton()));
    RunFor(6.0f);
    ASSERT_NO_FATAL_FAILURE(CutWeb(*f));
    // Step 5: pattern 4 from 0, mask 1 first.
    const MivoVector2 at = HintLight(*f);
    // From 000 to 100 the first mask to differ is mask 1. The light starts 10 px to its left.
    EXPECT_NEAR(at.x, static_cast<float>(DataGen::FMaskX(1)) - 10.0f, 1.0f);
    EXPECT_NEAR(at.y, static_cast<float>(DataGen::kFMaskY), 1.0f);
    ASSERT_NO_FATAL_FAILURE(TurnTo(*f, 4));
    EXPECT_TRUE(f->IsStepDone(5));
    // With the masks at 4 the pattern step is done and locker 2 is next: its light is a click hint's.
    const MivoVector2 locker = HintLight(*f);
    EXPECT_NEAR(locker.x, static_cast<float>(DataGen::kFLockerX) - 10.0f, 1.0f);
    EXPECT_NEAR(locker.y, static_cast<float>(DataGen::FLockerY(2)), 1.0f);
}

} // namespace
} // namespace Mivo
