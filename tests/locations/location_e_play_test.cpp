// Location E played in its sub-scenes: the walkthrough from Play to F as a new player meets it (by its script), the use
// handlers' answers, the stone button, the hint chain's conditions, the ambient loops and saves taken in the
// middle of it all.
#include "LocationEFixture.h"
#include "WalkthroughRunner.h"

#include "game/profile/GameStatsCollector.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"

#include <algorithm>

namespace Mivo {
namespace {

using LocationEPlayTest = LocationEFixture;

// A new player's E, continued from Play as D's hand-over leaves the profile, played by its script
// (walkthroughs/E.script): every minigame's tutorial still to come.
class LocationEScriptTest : public LocationEFixture, public WalkthroughRunner<ChapterLocationFixture> {};

// The script drives the whole of E from the main menu. The checks here fall into three parts: what
// holds at named marks on the way, what the profile holds at the end, and whether E is really gone
// once F stands.
TEST_F(LocationEScriptTest, FromPlayThroughBothSearchesTheGatesAndCutsceneFourToF)
{
    // Play continues where the profile stands, so the location has to be set before the script
    // clicks Play. Waiting for the menu first makes sure there is a button to click.
    Profile()->SetCurrentLocation(TLocationE::kClassName);
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    // This premise gives the last loop its meaning: the three games are not completed now, so
    // finding them completed at the end shows that this run did it. With one already marked, its
    // lesson would not come up as the script expects.
    for (const char* lesson :
         {TwoMatchingMinigame::kClassName, SlidersMinigame::kClassName, HiddenMatchingElements::kClassName})
        ASSERT_FALSE(ProfileIsGameCompleted(lesson)) << lesson;

    // Fetches the screen anew at each call and holds no pointer between checks. A shared pointer
    // kept here would keep E alive and make the expiry check at the end fail, and it would go
    // stale if another E took the first one's place.
    const auto top = [this] { return std::dynamic_pointer_cast<TLocationE>(App().GetTopScreen()); };
    // Weak, so that watching E does not keep it alive. It is filled at the last mark, gate 2 open,
    // since the E standing then is the one F must replace.
    std::weak_ptr<TLocationE> left;
    PlayWalkthroughChecking(
        "E",
        {{"@continued",
          [&] {
              const std::shared_ptr<TLocationE> e = top();
              // A fatal assertion returns from this lambda and not from the test, which is why
              // HasFatalFailure is asked after the walkthrough.
              ASSERT_NE(e, nullptr);
              EXPECT_TRUE(e->Fields().e5SearchDone) << "the search stays done";
              EXPECT_TRUE(Visible(*e, 1, "_root.Branch")) << "the bridge stays";
              EXPECT_EQ(e->GetCurrentSubGame(), &e->E1());
          }},
         {"@gates-awake",
          [&] { EXPECT_TRUE(static_cast<bool>(top()->Fields().e1Gates[0]->GetClickHandler())) << "the gates awake"; }},
         {"@gate-1-open", [&] { EXPECT_TRUE(top()->Fields().gateOpen[0]); }},
         {"@gate-3-open", [&] { EXPECT_TRUE(top()->Fields().gateOpen[2]); }},
         {"@e4-search",
          [&] {
              EXPECT_EQ(top()->GetCurrentSubGame(), &top()->E4());
              EXPECT_TRUE(top()->Fields().e4SearchActive);
          }},
         {"@e4-searched", [&] { EXPECT_FALSE(top()->Fields().e4SearchActive); }},
         {"@root-cut", [&] { EXPECT_EQ(top()->Fields().axeCuts, 3); }},
         {"@gate-2-open", [&] {
              left = top();
              EXPECT_TRUE(top()->Fields().gateOpen[1]);
          }}});
    ASSERT_FALSE(HasFatalFailure());
    // E goes when its last owner lets go of it, which may come some steps after F is on top, so a
    // second is played before the weak pointer is tested.
    RunFor(1.0f);
    EXPECT_TRUE(left.expired()) << "F replaced E";
    for (const char* lesson :
         {TwoMatchingMinigame::kClassName, SlidersMinigame::kClassName, HiddenMatchingElements::kClassName})
        EXPECT_TRUE(ProfileIsGameCompleted(lesson)) << lesson;
    EXPECT_EQ(Profile()->GetCurrentLocation(), "TLocationF");
    // The default of -1 keeps a missing entry apart from a stored stage. The game's stages count 0
    // and 1, so 2 is the value past the last one.
    EXPECT_EQ(Profile()->GetInt("TLocationEHiddenMatchingElements", -1), 2) << "the hidden matching won";
    EXPECT_TRUE(LookupMisses().empty());
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

// Calls the use handlers directly, with no carrying or clicking, and compares three things: the
// result returned, the text in the hint box and whether the caller's item pointer survives. All
// rows share one E, so what a handler changes stays for the rows below it.
TEST_F(LocationEPlayTest, EachHandlerAnswersItsItemsWithItsResultAndText)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    // The rock lies in the stones at first and two rows of the table use it. The two seconds let
    // it reach the inventory.
    ClickObject(*e, "E1Stones");
    RunFor(2.0f);
    ASSERT_TRUE(InInventory(*e, "Rock"));
    TLocationE& loc = *e;
    const auto item = [&loc](const char* name) { return FindItem(loc, name); };
    // Unlike the lookup above, this makes an item E has not given out yet. It is not put in the
    // inventory, so the local pointer in the loop is what the handler gets.
    const auto make = [&loc](const sItemDescriptor& record) { return loc.CreateItem(record); };
    // Sub-scenes are numbered from 1 in the table, as in the object names, while SubGame counts
    // from 0: row value 2 asks for SubGame(1), which holds the E2 objects.
    const auto object = [&loc](int sub, const char* name) { return Active(loc.SubGame(sub - 1), name); };
    struct sCase {
        const char* mWhat;
        std::function<void()> mSetUp;
        int mSub;
        const char* mObject;
        // A function and not a ready item, so the lookup happens at the row's turn, after the rows
        // above have had their effect.
        std::function<std::shared_ptr<Item>()> mItem;
        // The item comes as a reference to the shared pointer, so a handler can use the item up by
        // emptying the caller's pointer.
        eUseResult (TLocationE::*mHandler)(ActiveObject&, std::shared_ptr<Item>&);
        eUseResult mResult;
        // Empty means that the handler shows no text. The loop then expects the box to read as it
        // did just before the call.
        std::string mMessage;
        bool mKept;
    };
    // The order matters. The first two rows need the lianas in place, the third cuts them with the
    // machete, and the hammer and scale rows after it get the bare button's answers. Moving the
    // machete row up would change the texts expected of the rows it passes.
    const sCase cases[] = {
        {"rock on the covered button", [] {}, 1, "E1Button", [&] { return item("Rock"); }, &TLocationE::mE1ButtonUse,
         UseWrongItem, "E1_ButtonWarning1", true},
        {"hammer on the covered table", [] {}, 1, "E1Table", [&] { return item("Hammer"); }, &TLocationE::mE1TableUse,
         UseNotHandled, "", true},
        {"machete on the covered button", [] {}, 1, "E1Button", [&] { return item("Machete"); },
         &TLocationE::mE1ButtonUse, UseDone, "E1_LianasCutHint", true},
        {"hammer on the bare button", [] {}, 1, "E1Button", [&] { return item("Hammer"); }, &TLocationE::mE1ButtonUse,
         UseWrongItem, "E1_HammerButtonWarning", true},
        {"scale on the bare button", [] {}, 1, "E1Button", [&] { return item("Scale"); }, &TLocationE::mE1ButtonUse,
         UseWrongItem, "E1_ScaleButtonWarning", true},
        {"axe on a tree", [] {}, 1, "E1Tree1", [&] { return make(TLocationE::kAxeItem); }, &TLocationE::mE1TreeUse,
         UseWrongItem, "E1_AxeTreeWarning", true},
        {"hammer on the gates", [] {}, 1, "E1Gate1", [&] { return item("Hammer"); }, &TLocationE::mE1GatesTest,
         UseWrongItem, "E1_HammerGatesWarning", true},
        {"hammer on the root", [] {}, 1, "E1Root", [&] { return item("Hammer"); }, &TLocationE::mE1RootUse,
         UseWrongItem, "E1_HammerBigRootWarning", true},
        {"rock on the bare balance", [] {}, 2, "E2Balance", [&] { return item("Rock"); },
         &TLocationE::mE2Balance1Use, UseWrongItem, "E2_NoScaleHint", true},
        {"hammer on the bare balance", [] {}, 2, "E2Balance", [&] { return item("Hammer"); },
         &TLocationE::mE2Balance1Use, UseWrongItem, "E2_BalanceHammerWarning1", true},
        {"better rock on the balance", [] {}, 2, "E2Balance", [&] { return make(TLocationE::kBetterRockItem); },
         &TLocationE::mE2Balance1Use, UseNotHandled, "", true},
        {"hat on statue 1", [] {}, 3, "E3Statute1", [&] { return item("Hat"); }, &TLocationE::mE3Statute1Use,
         UseWrongItem, "E3_WrongMatchWarning", true},
        {"statuette on statue 2", [] {}, 3, "E3Statute2", [&] { return item("Statute"); },
         &TLocationE::mE3Statute2Use, UseWrongItem, "E3_WrongMatchWarning", true},
        {"machete on the cut root", [&] { loc.Fields().e2RootCut = true; }, 2, "E2Root",
         [&] { return item("Machete"); }, &TLocationE::mE2RootUse, UseDone, "E2_RootUseles", true},
        {"machete on shelf 1", [] {}, 4, "E4StoneShelf1", [&] { return item("Machete"); }, &TLocationE::mE4Shelf1Use,
         UseWrongItem, "E4_MacheteShelf1Warning", true},
        {"machete on shelf 2", [] {}, 4, "E4StoneShelf2", [&] { return item("Machete"); }, &TLocationE::mE4Shelf2Use,
         UseNotHandled, "", true},
    };
    for (const sCase& c : cases) {
        // Scene change and EndHint come first, so that a hint left by the row before is closed
        // when this handler speaks. The row's own set-up follows, ahead of the object and item
        // lookups that may depend on it.
        ToSubScene(loc, c.mSub);
        loc.EndHint();
        c.mSetUp();
        const std::shared_ptr<ActiveObject> target = object(c.mSub, c.mObject);
        ASSERT_NE(target, nullptr) << c.mWhat;
        std::shared_ptr<Item> used = c.mItem();
        ASSERT_NE(used, nullptr) << c.mWhat;
        // Read after the set-up and the item lookup, so a difference found below can come from the
        // handler alone.
        const std::string before = Message(loc);
        EXPECT_EQ((loc.*c.mHandler)(*target, used), c.mResult) << c.mWhat;
        // Without a text of its own the hint box keeps what it showed.
        EXPECT_EQ(Message(loc), c.mMessage.empty() ? before : c.mMessage) << c.mWhat;
        EXPECT_EQ(used != nullptr, c.mKept) << c.mWhat;
    }
    EXPECT_FALSE(loc.Fields().lianasOnTable) << "the machete on the button cut the lianas";
    EXPECT_TRUE(LookupMisses().empty());
}

// Follows the button through its three kinds of press: a click sinks it briefly, the plain rock
// holds it down until taken out, and the better rock holds it for good. In each the slot is locked
// while the button moves.
TEST_F(LocationEPlayTest, TheButtonSinksUnderClicksAndRocksAndOnlyTheBetterRockWakesTheGates)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    TLocationE& loc = *e;
    const std::shared_ptr<ItemSlot> slot = loc.Fields().e1ButtonSlot;
    ASSERT_NE(slot, nullptr);
    const std::shared_ptr<TTransform> button = loc.E1().mScene->GetTransform("_root.Button");
    ASSERT_NE(button, nullptr);
    // The height at rest, against which the later ones are measured. Downwards is positive here: a
    // sunk button has a larger y.
    const float up = button->GetTranslation().y;

    ClickObject(loc, "E1Button");
    EXPECT_FALSE(loc.Fields().buttonPressed) << "the lianas cover it";
    UseOn(loc, "Machete", "E1Table");
    // The machete stays in hand after the cut. It has to go back first, or the next click would
    // use it on the button instead of pressing it.
    ASSERT_TRUE(PutCarriedItemBackByClick(loc));
    ClickObject(loc, "E1Button");
    EXPECT_TRUE(loc.Fields().buttonPressed);
    EXPECT_TRUE(slot->IsLocked());
    EXPECT_TRUE(loc.Fields().tableSignsLit);
    // With these 1.1 s the press is 1.4 s old, as 0.3 s pass within the click itself. At 7 units a
    // second the button is then 9.8 units down, the height checked below, and the hint due at 1.5
    // s is still to come.
    RunFor(1.1f);
    EXPECT_NE(Message(loc), "E1_ButtonHint2") << "not before 1.5 s";
    EXPECT_NEAR(button->GetTranslation().y, up + 7.0f * 1.4f, 0.5f) << "going down for 1.5 s";
    // Brings the press to 1.6 s, just past the 1.5 s at which the button is lowest, 10.5 units
    // down, and the hint appears.
    RunFor(0.2f);
    EXPECT_EQ(Message(loc), "E1_ButtonHint2");
    // Now 3.3 s after the click: 1.5 s down and 1.5 s up are over, so the button is home, the slot
    // unlocked and the signs out.
    RunFor(1.7f);
    EXPECT_FALSE(loc.Fields().buttonPressed) << "a click's press rises by itself";
    EXPECT_FALSE(slot->IsLocked());
    EXPECT_FALSE(loc.Fields().tableSignsLit);
    EXPECT_NEAR(button->GetTranslation().y, up, 0.5f);

    // The plain rock sinks it for good; while it moves the slot takes nothing.
    ClickObject(loc, "E1Stones");
    RunFor(2.0f);
    UseOn(loc, "Rock", "E1Button");
    EXPECT_EQ(slot->GetHeldItem(), FindItem(loc, "Rock"));
    EXPECT_TRUE(loc.Fields().buttonPressed);
    EXPECT_TRUE(slot->IsLocked());
    std::shared_ptr<Item> better = loc.CreateItem(TLocationE::kBetterRockItem);
    ASSERT_NE(better, nullptr);
    ASSERT_TRUE(loc.AddToInventory(better));
    // Used at once, while the plain rock's 3.0 s of sinking still run. The locked slot refuses the
    // better rock, which stays in hand and has to be put back before the next step.
    UseOn(loc, "BetterRock", "E1Button");
    EXPECT_EQ(slot->GetHeldItem(), FindItem(loc, "Rock")) << "locked while it moves";
    ASSERT_TRUE(PutCarriedItemBackByClick(loc));
    RunFor(3.0f);
    EXPECT_EQ(Message(loc), "E1_ButtonHint3");
    EXPECT_TRUE(loc.Fields().buttonPressed) << "it stays down under the rock";
    EXPECT_FALSE(slot->IsLocked());
    EXPECT_FALSE(loc.Fields().tableSignsLit) << "the signs fade after 3.0 s";
    // A rock sinks the button for 3.0 s and not the click's 1.5 s, so at the same 7 units a second
    // it ends 21 units down.
    EXPECT_NEAR(button->GetTranslation().y, up + 21.0f, 0.5f);

    // Taken out by a click on the rock where it lies, the rock lets the button rise over 3.0 s.
    {
        const std::shared_ptr<Item> rock = slot->GetHeldItem();
        ASSERT_NE(rock, nullptr);
        ASSERT_TRUE(ClickButton(rock->GetButton()));
    }
    RunFor(0.3f);
    ASSERT_EQ(slot->GetHeldItem(), nullptr);
    ASSERT_TRUE(PutCarriedItemBackByClick(loc));
    // The slot is empty but locked again, since the button is moving. The way up takes the same
    // 3.0 s for the 21 units, so an item offered now would be refused as on the way down.
    EXPECT_TRUE(slot->IsLocked());
    RunFor(3.0f);
    EXPECT_FALSE(loc.Fields().buttonPressed);
    EXPECT_FALSE(slot->IsLocked());
    EXPECT_NEAR(button->GetTranslation().y, up, 0.5f);

    // The better rock wakes the gates; the button stays down and locked.
    const int moments = Played("SND_COMMON_STONE_MOVE");
    UseOn(loc, "BetterRock", "E1Button");
    EXPECT_TRUE(loc.Fields().buttonPressed);
    EXPECT_TRUE(slot->IsLocked());
    EXPECT_EQ(Played("SND_COMMON_STONE_MOVE"), moments + 1);
    ASSERT_NE(loc.Fields().gatePointers[0], nullptr);
    EXPECT_EQ(loc.Fields().e1Table->GetDescription(), "E1_ACTIVATED_TABLE");
    // The gates are counted from 0, so these are gates 1 and 3; gate 2 still waits for the root to
    // be cut. Waking swaps the handlers: gate 1 now answers a click and no longer takes an item.
    EXPECT_TRUE(static_cast<bool>(loc.Fields().e1Gates[0]->GetClickHandler()));
    EXPECT_TRUE(static_cast<bool>(loc.Fields().e1Gates[2]->GetClickHandler()));
    EXPECT_FALSE(static_cast<bool>(loc.Fields().e1Gates[0]->GetUseHandler()));
    // Longer than a click's whole 3.0 s of sinking and rising, so a button that was going to come
    // up by itself would have done so.
    RunFor(5.0f);
    EXPECT_TRUE(loc.Fields().buttonPressed) << "for good";
    EXPECT_TRUE(slot->IsLocked());

    // The table signs start only on a change.
    const auto sign = loc.E1().mScene->GetContentAs<TFaderInf>("_root.Sign1");
    ASSERT_NE(sign, nullptr);
    RunFor(2.0f);
    // No step runs between the two readings, so the fader can differ only if the call itself
    // started or stopped it.
    const bool running = sign->IsRunning();
    loc.mE1FadeTableSigns(true);
    EXPECT_EQ(sign->IsRunning(), running);
    EXPECT_TRUE(LookupMisses().empty());
}

TEST_F(LocationEPlayTest, TheHintChainsConditionsFollowTheirSteps)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    const auto hint = [&e](int step) -> TakeUseGamesBase::HintPtr {
        for (const auto& h : e->GetHints())
            if (h && h->GetStep() == step)
                return h;
        return nullptr;
    };
    // Tests one hint's condition on a made-up state: a table with one byte per step, set to 1 for
    // the steps listed as done. The game's own progress plays no part, so combinations can be
    // tried that play would take long to reach.
    const auto holds = [&hint](int step, std::initializer_list<int> done) {
        std::vector<uint8_t> table(TakeUseGamesBase::kStepCount, 0);
        for (int d : done)
            table[static_cast<size_t>(d)] = 1;
        const TakeUseGamesBase::HintPtr h = hint(step);
        if (!h)
            return false;
        const auto& condition = h->GetCondition().mCondition;
        // A hint without a condition is open whatever has been done.
        return !condition || condition->IsTrue(table.data());
    };
    // Rows for the same step work together. Step 70 fails with 65 alone and with 5 alone, but
    // holds with 5 and 65 or 6 and 65, so it needs 65 and one of the two. Steps 5 and 6 shut each
    // other out. Step 205 opens after 190 and closes again once 210 is done.
    const struct {
        int mStep;
        std::initializer_list<int> mDone;
        bool mHolds;
    } cases[] = {
        {5, {}, true},          {5, {6}, false},          {6, {5}, false},           {70, {65}, false},
        {70, {5}, false},       {70, {5, 65}, true},      {70, {6, 65}, true},       {190, {140, 150, 160}, false},
        {190, {140, 150, 160, 180}, true}, {211, {}, false}, {211, {205}, true},      {219, {210}, true},
        {221, {}, false},       {223, {205}, true},       {205, {190}, true},        {205, {190, 210}, false},
        {210, {190, 205}, false}, {60, {50}, false},      {60, {50, 31}, true},      {240, {230}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holds(c.mStep, c.mDone), c.mHolds) << "step " << c.mStep;
    ASSERT_NE(hint(60), nullptr);
    EXPECT_EQ(hint(60)->GetCount(), 5);
    // Hints of the location kind are left out of the count, so 58 has to change when a numbered
    // step is added or removed, but not for a location hint.
    int steps = 0;
    for (const auto& h : e->GetHints())
        if (h && h->GetKind() != TakeUseGamesBase::cHintBase::KindLocation)
            ++steps;
    EXPECT_EQ(steps, 58) << "the numbered steps, 91-108 and 211-223 one per item";
}

TEST_F(LocationEPlayTest, TheAmbientLoopsPlayOutdoorsOnlyAndTheFirstSoundTickIsSilent)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    const auto ambient = [this] {
        int n = 0;
        for (const char* id : {"SND_COMMON_TREES_01", "SND_COMMON_TREES_02", "SND_COMMON_TREES_03",
                               "SND_COMMON_ANIMAL_01", "SND_COMMON_ANIMAL_02", "SND_COMMON_ANIMAL_03",
                               "SND_COMMON_BIRD_01", "SND_COMMON_BIRD_02", "SND_COMMON_BIRD_03"})
            n += Played(id);
        return n;
    };
    // The build's tick was the first of this run of the program: it played nothing.
    EXPECT_FALSE(TLocationE::IsTreeTickPending());
    EXPECT_FALSE(TLocationE::IsAnimalTickPending());
    EXPECT_EQ(ambient(), 0) << "the first ticks are silent";

    // Heads move out every 7 to 12 s in E1.
    const std::shared_ptr<TTransform> head1 = e->E1().mScene->GetTransform("_root.AnimalHead1");
    const std::shared_ptr<TTransform> head2 = e->E1().mScene->GetTransform("_root.AnimalHead2");
    ASSERT_NE(head1, nullptr);
    ASSERT_NE(head2, nullptr);
    const float rest1 = head1->GetTranslation().y;
    const float rest2 = head2->GetTranslation().y;
    // Each head's picture, drawn about its clip: it stays on the screen as it peeks out.
    const auto top = [&e](const char* path) {
        const std::shared_ptr<ClipBase> clip = e->E1().mScene->GetClip(path);
        const auto picture = clip ? std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
        return picture ? clip->GetTranslationAbsolute().y - static_cast<float>(picture->GetHeight()) * 0.5f : -1000.0f;
    };
    float highest = std::min(top("_root.AnimalHead1"), top("_root.AnimalHead2"));
    std::vector<float> starts;
    bool out = false;
    float t = 0.0f;
    for (; t < 40.0f; t += GetStep()) {
        Step();
        const bool nowOut = head1->GetTranslation().y != rest1 || head2->GetTranslation().y != rest2;
        // Counts the moment a head leaves home, not the steps it stays out. A start needs both
        // heads home on the step before, hence the flag carried from step to step.
        if (nowOut && !out)
            starts.push_back(t);
        out = nowOut;
        highest = std::min({highest, top("_root.AnimalHead1"), top("_root.AnimalHead2")});
    }
    // Even with the longest wait of 12 s the moves begin by 12, 24 and 36 s, so 40 s hold at least
    // three.
    ASSERT_GE(starts.size(), 3u);
    EXPECT_GE(highest, 0.0f) << "a head's top went off the screen as it peeked";
    for (size_t i = 1; i < starts.size(); ++i) {
        // The tenth of a second allows for starts being noticed on whole steps.
        EXPECT_GE(starts[i] - starts[i - 1], 7.0f - 0.1f);
        EXPECT_LE(starts[i] - starts[i - 1], 12.0f + 0.1f);
    }
    EXPECT_GT(ambient(), 0) << "later ticks play in E1";
    // Leave E1 with both heads home: the next move out is at least 7 s away, so any move in E3 is E3's fault.
    for (float wait = 0.0f; out && wait < 5.0f; wait += GetStep()) {
        Step();
        out = head1->GetTranslation().y != rest1 || head2->GetTranslation().y != rest2;
    }
    ASSERT_FALSE(out) << "a head stayed out";

    // In E3 nothing plays and no head moves.
    ToSubScene(*e, 3);
    RunFor(1.0f);
    // Taken after the change of scene has settled, so a sound from the last moment in E1 is not
    // blamed on E3.
    const int before = ambient();
    bool moved = false;
    // Thirty seconds cover more than two of the longest waits between the heads' moves, so a loop
    // still running in E3 would show.
    for (t = 0.0f; t < 30.0f; t += GetStep()) {
        Step();
        moved = moved || head1->GetTranslation().y != rest1 || head2->GetTranslation().y != rest2;
    }
    EXPECT_EQ(ambient(), before);
    EXPECT_FALSE(moved);
    // Back in E1 they come back without a new start.
    ToSubScene(*e, 1);
    RunFor(15.0f);
    EXPECT_GT(ambient(), before);

    // A game continued from its save goes on with them.
    std::shared_ptr<TLocationE> again = Reload(e);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetCurrentSubGame(), &again->E1());
    // The reload gives a new E with a scene of its own. The transforms held from before belong to
    // the old one and would not move, so heads and rest heights are fetched again.
    const std::shared_ptr<TTransform> head = again->E1().mScene->GetTransform("_root.AnimalHead1");
    const std::shared_ptr<TTransform> other = again->E1().mScene->GetTransform("_root.AnimalHead2");
    const float restA = head->GetTranslation().y;
    const float restB = other->GetTranslation().y;
    // The count starts after the load, so sounds played while the new E was built do not pass for
    // the loop going on.
    const int afterLoad = ambient();
    moved = false;
    for (t = 0.0f; t < 30.0f; t += GetStep()) {
        Step();
        moved = moved || head->GetTranslation().y != restA || other->GetTranslation().y != restB;
    }
    EXPECT_GT(ambient(), afterLoad) << "the sounds go on after a load";
    EXPECT_TRUE(moved) << "the heads go on after a load";
}

// Saves and loads one game three times, each in the middle of something: a button press, the
// search in E5 and the search in E4. Each part goes on from the E that the reload before it
// returned.
TEST_F(LocationEPlayTest, SavesInTheMiddleKeepTheSearchesTheButtonAndTheWater)
{
    std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    // A click's press pending when the save is written.
    UseOn(*e, "Machete", "E1Table");
    ASSERT_TRUE(PutCarriedItemBackByClick(*e));
    ClickObject(*e, "E1Button");
    ASSERT_TRUE(e->Fields().buttonPressed);
    // The save is taken with the button still down from a click, so the pending rise has to be
    // stored with it.
    e = Reload(e);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->Fields().buttonPressed);
    // Longer than the full 3.0 s of a click's press, so the button is up whether the loaded press
    // goes on or begins again.
    RunFor(4.0f);
    EXPECT_FALSE(e->Fields().buttonPressed) << "the rise completes after the load";
    EXPECT_FALSE(e->Fields().e1ButtonSlot->IsLocked());

    // Mid-E5: the counts stay and the list shows again.
    ToTheBridge(*e);
    ClickObject(*e, "E1Lianas");
    RunFor(1.0f);
    ClickAway();
    ASSERT_TRUE(e->Fields().E5HiddenObjects->IsStarted());
    PickAll(*e, {"R"}, 4);
    // Adds up the finds of each type in the list. Comparing this sum before and after a load shows
    // whether finds were lost or counted twice.
    const auto found = [](const HiddenObjectsList& list) {
        int n = 0;
        for (const auto& type : list.GetTypes())
            n += type.mFound;
        return n;
    };
    ASSERT_EQ(found(*e->Fields().E5HiddenObjects), 4);
    // The search is left unfinished and the save is taken in E2, so the load has to bring back a
    // search whose sub-scene is not the current one.
    ClickObject(*e, "E5GotoE1");
    ClickObject(*e, "E1GotoE2");
    ASSERT_EQ(e->GetCurrentSubGame(), &e->E2());
    e = Reload(e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E2());
    // The count of plays runs on across loads: one for walking into E2 before the save and at
    // least one more for the loaded E, which starts there.
    EXPECT_GE(Played("SND_E2_WATER"), 2) << "the water again after the load";
    EXPECT_EQ(found(*e->Fields().E5HiddenObjects), 4);
    ClickObject(*e, "E2GotoE1");
    ClickObject(*e, "E1Lianas");
    RunFor(1.0f);
    // An unfinished search takes the inventory's place with its list as soon as E5 is entered
    // again. Further down the same way in leaves the inventory active, since the search is done by
    // then.
    EXPECT_FALSE(e->GetInventory()->IsActive());
    EXPECT_EQ(e->GetMenu()->GetMode(), 1) << "the list layout";
    PickAll(*e, {"RR", "G", "Y"}, 4);
    RunFor(3.0f);
    ASSERT_TRUE(e->Fields().e5SearchDone);
    ClickObject(*e, "E5GotoE1");
    RunFor(1.0f);
    ClickObject(*e, "E1Lianas");
    RunFor(1.0f);
    EXPECT_TRUE(e->GetInventory()->IsActive()) << "a finished search leaves the inventory";

    // Mid-E4, five found, restored in E3 (silent) and back into E4.
    Statues(*e);
    ToSubScene(*e, 4);
    // The figure on the first shelf is what starts this search, so the statues have to be dealt
    // with before.
    UseOn(*e, "Figure", "E4StoneShelf1");
    ASSERT_TRUE(e->Fields().e4SearchActive);
    RunFor(2.0f);
    PickAll(*e, {"Bat"}, 3);
    PickAll(*e, {"Bird"}, 2);
    ASSERT_EQ(found(*e->Fields().E4HiddenObjects), 5);
    ToSubScene(*e, 3);
    RunFor(1.0f);
    // Read in E3 before the save. The load must leave it as it is, since E3 has no water; the load
    // in E2 above had to raise it.
    const int water = Played("SND_E2_WATER");
    e = Reload(e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetCurrentSubGame(), &e->E3());
    EXPECT_EQ(Played("SND_E2_WATER"), water) << "no water in E3";
    EXPECT_EQ(found(*e->Fields().E4HiddenObjects), 5);
    ToSubScene(*e, 4);
    EXPECT_FALSE(e->GetInventory()->IsActive());
    EXPECT_EQ(e->GetMenu()->GetMode(), 1);
    // Two birds were found before the save and stay found, so just the rest of them is picked
    // here.
    PickAll(*e, {"Bird"}, 3, 3);
    PickAll(*e, {"Spider", "Snake"}, 3);
    RunFor(3.0f);
    EXPECT_FALSE(e->Fields().e4SearchActive);
    // The axe is the reward of the finished E4 search, so having it shows that the finds from
    // before and after the load were counted together.
    EXPECT_NE(FindItem(*e, "Axe"), nullptr);
    EXPECT_TRUE(LookupMisses().empty());
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

// Counts the observations and traces the statistics hear of.
class RevealListener : public StatsListener {
public:
    void OnObservationFound(sLevelInfo&) override { ++mObservations; }
    void OnTraceFound(sLevelInfo&) override { ++mTraces; }
    int mObservations = 0;
    int mTraces = 0;
};

TEST_F(LocationEPlayTest, TheRimTheCabinetAndTheFootprintsRevealOnceByAClick)
{
    const std::shared_ptr<TLocationE> e = StartE();
    ASSERT_NE(e, nullptr);
    const auto listener = std::make_shared<RevealListener>();
    // Fetched after E has started, because starting a level sets the listeners anew and one added
    // earlier would hear nothing.
    const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
    ASSERT_NE(stats, nullptr);
    stats->AddListener(listener);
    // The two numbers are running totals and not finds per row: the footprints give the one trace,
    // then the rim and the cabinet bring the observations to 1 and 2. Rows cannot change places
    // without new numbers.
    const struct {
        int mSub;
        const char* mObject;
        const char* mText;
        int mObservations;
        int mTraces;
    } cases[] = {
        {1, "E1Footprints", "E1_FootprintsHint", 0, 1},
        {2, "E2Rim", "E2_RimHint1", 1, 1},
        {3, "E3Cabinet", "E3_CabinetObservation", 2, 1},
    };
    for (const auto& c : cases) {
        ToSubScene(*e, c.mSub);
        ClickAway();
        ClickObject(*e, c.mObject);
        EXPECT_EQ(Message(*e), c.mText) << c.mObject;
        EXPECT_EQ(listener->mObservations, c.mObservations) << c.mObject;
        EXPECT_EQ(listener->mTraces, c.mTraces) << c.mObject;
        // The first click takes the object's click handler away, and that is what makes the reveal
        // happen once.
        EXPECT_FALSE(static_cast<bool>(Active(*e->GetCurrentSubGame(), c.mObject)->GetClickHandler())) << c.mObject;
        // The message gets its time and is clicked away before the second click, which would
        // otherwise land on the message and prove nothing about the object.
        RunFor(6.0f);
        ClickAway();
        ClickObject(*e, c.mObject);
        EXPECT_EQ(listener->mObservations, c.mObservations) << c.mObject << ": once";
        EXPECT_EQ(listener->mTraces, c.mTraces) << c.mObject << ": once";
    }
    EXPECT_TRUE(e->Fields().footprintsRevealed);
    EXPECT_TRUE(LookupMisses().empty());
}

} // namespace
} // namespace Mivo
