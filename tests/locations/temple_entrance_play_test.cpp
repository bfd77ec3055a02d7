// The temple entrance's rules: its build, the crystal eyes' table of puts and takes, the handlers of the statue,
// trunk, locker and snakes, the save and reload of its state, and its ambient loops and help balloon.
#include "TempleEntranceFixture.h"

#include "base/TextUtils.h"
#include "bindings/FunctionInfo.h"
#include "bindings/FunctionInfoRecord.h"
#include "game/core/MinigamePointer.h"
#include "game/core/SceneOverlays.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/NotebookScreen.h"
#include "game/profile/ProfileManager.h"
#include "scene/FaderInf.h"
#include "scene/ImageExRenderable.h"
#include "scene/SceneOwner.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

namespace Mivo {
namespace {

// The name a handler was bound under; empty for an empty or unregistered one.
template <class Sig>
std::string HandlerName(std::function<Sig> handler)
{
    // The two ways to have no name answer differently: an empty std::function gives an empty
    // string here, while a bound one whose record is not found gives "(unregistered)", so a failed
    // comparison tells which it was.
    if (!handler)
        return std::string();
    // The wrapper takes the address of the by-value parameter, so it may be used only within this
    // call. FindByTarget compares targets, so the lookup works from a copy of the handler.
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(&handler);
    const nsFunctionInfo::cFunctionInfoBase* record = nsFunctionInfo::cFunctionInfoBase::FindByTarget(wrapper);
    return record != nullptr ? record->GetName() : "(unregistered)";
}

// Common ground of the suites below. Its helpers read the particle systems as snapshots, put
// crystals into eyes without going through the mouse, and bring the location to the point where
// all eyes can be filled.
class TempleEntranceTestBase : public TempleEntranceFixture {
protected:
    bool StrictLookups() const override { return true; }

    // The texture of a particle resource, to tell the systems apart.
    static std::string TextureOf(const std::string& particle)
    {
        // The system is loaded just to read its texture path. A resource that does not load gives
        // an empty string, so a caller has to assert that the result is not empty before counting
        // matches with it.
        const std::shared_ptr<PYX::pyxParticleSystem> system = ISceneOwner::LoadParticleSystem(particle, 0.0f, 0.0f);
        return system ? system->GetTexturePath() : std::string();
    }

    // The raw pointers serve as identities for a later comparison and are not dereferenced, so the
    // set may outlive the systems it names.
    static std::set<PYX::pyxParticleSystem*> Systems(TLocationB& location)
    {
        std::set<PYX::pyxParticleSystem*> systems;
        // A location without a manager gives an empty set, and empty places in the manager's list
        // are skipped rather than stored as null.
        if (const auto manager = location.GetParticleManager())
            for (int i = 0; i < manager->GetCount(); ++i)
                if (const auto system = manager->GetSystem(i))
                    systems.insert(system.get());
        return systems;
    }

    // The textures of the systems started since the snapshot.
    static std::vector<std::string> NewSystems(TLocationB& location, const std::set<PYX::pyxParticleSystem*>& before)
    {
        // One entry is kept for each new system, repeats included, so a test can count how many
        // started with the same texture.
        std::vector<std::string> textures;
        if (const auto manager = location.GetParticleManager())
            for (int i = 0; i < manager->GetCount(); ++i)
                if (const auto system = manager->GetSystem(i); system && !before.count(system.get()))
                    textures.push_back(system->GetTexturePath());
        return textures;
    }

    // The item carried (taken from the inventory by the game's own take), then used on the eye: its answer.
    eUseResult PutInto(TLocationB& location, const std::string& crystal, TLocationB::eEye eye)
    {
        // A missing item or eye is recorded as a failure and answered with UseNotHandled instead
        // of a null dereference, so the calling test goes on to its own check of the answer.
        const std::shared_ptr<Item> item = FindItem(location, crystal);
        EXPECT_NE(item, nullptr) << crystal;
        if (!item)
            return UseNotHandled;
        // After a swap, or a put that was refused, the crystal may already be in the hand; taking
        // it from the inventory again would fail.
        if (location.GetCarried() != item) {
            EXPECT_TRUE(location.TakeItem(item.get())) << crystal;
        }
        // Only the green eye exists from the start. The others are null until their snakes are
        // complete, so this needs CompleteSnakes or the matching piece used first.
        const std::shared_ptr<ItemSlot> slot = location.GetEye(eye);
        EXPECT_NE(slot, nullptr);
        if (!slot)
            return UseNotHandled;
        // The slot gets the reference to the carried item rather than a copy, because a put
        // changes the hand: it empties it, or in a swap leaves the crystal that was inside in it.
        return slot->UseItem(location.GetCarriedRef());
    }

    // Gathered, both snakes complete: every eye open, the three crystals in the inventory.
    std::shared_ptr<TLocationB> WithEyesOpen()
    {
        // Null is passed on when the start fails, so each caller asserts the result before using
        // it.
        std::shared_ptr<TLocationB> location = Start();
        if (!location)
            return nullptr;
        // Gathering comes first because the snakes are completed with pieces that have to be
        // picked up, StoneK for the left one and StoneL for the right.
        Gather(*location);
        CompleteSnakes(*location);
        return location;
    }

    // The answer -1 means that the eye has no hint at all, which keeps it apart from 0, a step
    // that is done, and 9999, a step that is offered again.
    int HintCount(TLocationB& location, TLocationB::eEye eye)
    {
        const auto& hint = location.GetCrystalHint(eye);
        return hint ? hint->GetCount() : -1;
    }
};

class TempleEntranceBuildTest : public TempleEntranceTestBase {};

TEST_F(TempleEntranceBuildTest, TheGreenCrystalSitsInItsLockedEyeCountedOnceAndScoringNothing)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // This is a copy taken right after the build, so the checks on it do not follow later changes
    // of the location.
    const TLocationB::sState state = location->GetState();
    // The green crystal counts as placed and as correct, so every later count starts from one: the
    // first right crystal makes two and the full set makes four.
    EXPECT_EQ(state.mPlacedCrystals, 1);
    EXPECT_EQ(state.mCorrectCrystals, 1);
    // A reward flag that is true is a reward still to be earned. The green one is already false,
    // while the blue one stays true until its crystal is put in, as the save test shows.
    EXPECT_FALSE(state.mGreenEyeReward);
    EXPECT_EQ(GetCurrentProfile()->GetPoints(), 0) << "the build's put earns nothing";
    const std::shared_ptr<ItemSlot> green = location->GetEye(TLocationB::EyeGreen);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(green->GetHeldItem(), nullptr);
    EXPECT_EQ(green->GetHeldItem()->GetName(), "GreenCrys");
    EXPECT_TRUE(green->IsLocked());
    // Swapping is switched on even in this locked eye; the lock is what keeps its crystal in
    // place.
    EXPECT_TRUE(green->GetSwap());
    for (TLocationB::eEye eye : {TLocationB::EyeBlue, TLocationB::EyeOrange, TLocationB::EyeWhite})
        EXPECT_EQ(location->GetEye(eye), nullptr) << "the snakes open the other eyes";
    // The three crystal steps start done; the gate's step waits for the white crystal's.
    for (TLocationB::eEye eye : {TLocationB::EyeBlue, TLocationB::EyeOrange, TLocationB::EyeWhite})
        EXPECT_EQ(HintCount(*location, eye), 0);
    // The machete is in the inventory from the build on, which is why the test of the second build
    // counts it.
    EXPECT_TRUE(InInventory(*location, "Machete"));
    EXPECT_EQ(HandlerName(location->GetGateButton()->GetClickHandler()), "TLocationB::gateclick");
}

TEST_F(TempleEntranceBuildTest, ASecondBuildOnTheSameObjectCreatesNothingTwice)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // The names are sorted, so the order of creation does not matter, and kept in a vector rather
    // than a set, so an object created twice shows up as a repeated name.
    const auto names = [&] {
        std::vector<std::string> list;
        for (const std::shared_ptr<BaseObject>& object : location->Entrance().mObjects)
            if (object)
                list.push_back(object->GetName());
        std::sort(list.begin(), list.end());
        return list;
    };
    const std::vector<std::string> first = names();
    EXPECT_EQ(std::count(first.begin(), first.end(), "Eye_Green"), 1);
    // The scene is initialised again on an object that is already built; the second run has to
    // find what exists and add nothing.
    location->InitScene();
    RunFor(1.0f);
    EXPECT_EQ(names(), first);
    // One slot is the green eye alone, since neither snake has been completed here.
    EXPECT_EQ(location->Entrance().mSlots.size(), 1u);
    EXPECT_EQ(location->GetState().mPlacedCrystals, 1);
    EXPECT_EQ(location->GetState().mCorrectCrystals, 1);
    // The inventory keeps its items in groups, so every group is searched; each match adds one to
    // the sum and a null entry adds nothing.
    int machetes = 0;
    for (const Inventory::sGroup& group : location->GetInventory()->GetGroups())
        for (const std::shared_ptr<Item>& item : group.mItems)
            machetes += item && item->GetName() == "Machete";
    EXPECT_EQ(machetes, 1);
    EXPECT_EQ(location->HO().GetItems().size(), 6u);
}

// ---------------------------------------------------------------- the eyes

class TempleEntranceEyesTest : public TempleEntranceTestBase {};

// A hint step belongs to the crystal, not to the eye: the orange crystal in the blue eye rearms
// the orange step, and taking it out finishes that step again.
TEST_F(TempleEntranceEyesTest, AWrongCrystalInAndOutRearmsItsStepAndSparklesBad)
{
    const std::shared_ptr<TLocationB> location = WithEyesOpen();
    ASSERT_NE(location, nullptr);
    const std::string bad = TextureOf("PARTICLE_ENTRANCE_CRYS_BAD");
    ASSERT_FALSE(bad.empty());
    // The snapshot is taken after the eyes were opened, so effects started by the snakes do not
    // count as the sparkle of this put.
    const auto before = Systems(*location);
    const int points = GetCurrentProfile()->GetPoints();
    EXPECT_EQ(PutInto(*location, "OrCrys", TLocationB::EyeBlue), UseWrongItem);
    const std::vector<std::string> started = NewSystems(*location, before);
    EXPECT_EQ(std::count(started.begin(), started.end(), bad), 1);
    // Placed goes from 1 to 2 while correct stays at 1, since a wrong crystal fills an eye without
    // being right.
    EXPECT_EQ(location->GetState().mPlacedCrystals, 2);
    EXPECT_EQ(location->GetState().mCorrectCrystals, 1);
    EXPECT_EQ(HintCount(*location, TLocationB::EyeOrange), 9999) << "step 3 offered again";
    EXPECT_EQ(GetCurrentProfile()->GetPoints(), points);
    RunFor(0.5f);

    // Taken out again by a click on it.
    const std::shared_ptr<Item> orange = FindItem(*location, "OrCrys");
    // The click goes to the crystal's own button, not to the eye; the crystal then leaves the slot
    // and is in the hand.
    ASSERT_TRUE(ClickButton(orange->GetButton()));
    RunFor(0.3f);
    EXPECT_EQ(location->GetCarried(), orange);
    EXPECT_EQ(location->GetEye(TLocationB::EyeBlue)->GetHeldItem(), nullptr);
    // The take reverses the put: placed goes from 2 back to 1, which is the green crystal alone.
    EXPECT_EQ(location->GetState().mPlacedCrystals, 1);
    EXPECT_EQ(HintCount(*location, TLocationB::EyeOrange), 0) << "step 3 done again";
}

// A swap is one use but two changes of the eye, and both have to reach the counters and the hints;
// with one of them missed, the placed count would drift away from the eyes.
TEST_F(TempleEntranceEyesTest, ACrystalPutOntoAnOccupiedEyeSwapsAndBothChangesAreCounted)
{
    const std::shared_ptr<TLocationB> location = WithEyesOpen();
    ASSERT_NE(location, nullptr);
    ASSERT_EQ(PutInto(*location, "OrCrys", TLocationB::EyeBlue), UseWrongItem);
    // The hand is empty after the first put, so the white crystal comes from the inventory and
    // meets the orange one inside the eye. The answer is about the crystal going in, hence the
    // wrong item again.
    ASSERT_EQ(PutInto(*location, "WhCrys", TLocationB::EyeBlue), UseWrongItem);
    const std::shared_ptr<Item> held = location->GetEye(TLocationB::EyeBlue)->GetHeldItem();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetName(), "WhCrys");
    ASSERT_NE(location->GetCarried(), nullptr);
    EXPECT_EQ(location->GetCarried()->GetName(), "OrCrys") << "the crystal inside came back to the hand";
    EXPECT_EQ(location->GetState().mPlacedCrystals, 2) << "one left, one went in";
    EXPECT_EQ(HintCount(*location, TLocationB::EyeOrange), 0) << "the orange crystal left a wrong eye";
    EXPECT_EQ(HintCount(*location, TLocationB::EyeWhite), 9999) << "the white one went into a wrong one";
}

// The warning depends on the fourth placed crystal, not on the first wrong one. Placed and correct
// run 1/1 from the build, then 2/2, 3/2 and 4/2, and only the last of these warns.
TEST_F(TempleEntranceEyesTest, FullEyesWithCrossedCrystalsWarn)
{
    const std::shared_ptr<TLocationB> location = WithEyesOpen();
    ASSERT_NE(location, nullptr);
    ASSERT_EQ(PutInto(*location, "BlCrys", TLocationB::EyeBlue), UseDone);
    ASSERT_EQ(PutInto(*location, "WhCrys", TLocationB::EyeOrange), UseWrongItem);
    // Three are placed and one of them is wrong, yet the text stays empty because an eye is still
    // free.
    EXPECT_EQ(Message(*location), "");
    ASSERT_EQ(PutInto(*location, "OrCrys", TLocationB::EyeWhite), UseWrongItem);
    EXPECT_EQ(location->GetState().mPlacedCrystals, 4);
    EXPECT_EQ(location->GetState().mCorrectCrystals, 2);
    EXPECT_EQ(Message(*location), "B_CRISTALSINCORECT");
}

// Play cannot reach this case: with three of the four crystals in their own eyes, the last crystal
// and the last eye belong together. The counters are therefore set by hand.
TEST_F(TempleEntranceEyesTest, ThreeRightAndAWrongFourthWarn)
{
    const std::shared_ptr<TLocationB> location = WithEyesOpen();
    ASSERT_NE(location, nullptr);
    // The rule on its own: the counters at three right of three placed.
    TLocationB::sState state = location->GetState();
    // Three of three stands for a state with a single eye left to fill, so the next wrong put
    // gives four placed and three correct.
    state.mCorrectCrystals = 3;
    state.mPlacedCrystals = 3;
    location->SetState(state);
    ASSERT_EQ(PutInto(*location, "OrCrys", TLocationB::EyeWhite), UseWrongItem);
    EXPECT_EQ(location->GetState().mPlacedCrystals, 4);
    EXPECT_EQ(location->GetState().mCorrectCrystals, 3);
    EXPECT_EQ(Message(*location), "B_CRISTALSINCORECT");
}

// The full path to the lit gate: a wrong put, a right one, a refused one, a take by click, then
// the last two right ones. Placed and correct run 1/1, 2/1, 3/2, 2/2, 3/3 and 4/4, and the gate
// answers only the last pair.
TEST_F(TempleEntranceEyesTest, TheFourthRightCrystalLocksEveryEyeLightsTheGateAndEachEyeScoresOnce)
{
    const std::shared_ptr<TLocationB> location = WithEyesOpen();
    ASSERT_NE(location, nullptr);
    const auto glow = location->Entrance().mScene->GetContentAs<TFaderInf>("_root.Gate.GateGlow");
    ASSERT_NE(glow, nullptr);
    // The glow is checked as dark here and again at three right crystals, so that its running at
    // the end can only come from the fourth.
    EXPECT_FALSE(glow->IsRunning());
    ASSERT_EQ(PutInto(*location, "WhCrys", TLocationB::EyeOrange), UseWrongItem);
    // Each right crystal by a player's use: each scores.
    int points = GetCurrentProfile()->GetPoints();
    // The player's path is used instead of PutInto for the right crystals, since the points are
    // part of what is checked here.
    UseOn(*location, "BlCrys", "Eye_Blue");
    EXPECT_GT(GetCurrentProfile()->GetPoints(), points);
    points = GetCurrentProfile()->GetPoints();
    EXPECT_TRUE(location->GetEye(TLocationB::EyeBlue)->IsLocked());
    // The refused crystal stays in the hand and the counters do not move; the same answer as for a
    // wrong crystal in an open eye does not mean that it went in.
    EXPECT_EQ(PutInto(*location, "OrCrys", TLocationB::EyeBlue), UseWrongItem) << "a locked eye takes nothing";
    // GetHeldItem still names the crystal in a locked eye, while GetItem gives null there, as the
    // last loop of this test checks. The two must not be exchanged.
    EXPECT_EQ(location->GetEye(TLocationB::EyeBlue)->GetHeldItem()->GetName(), "BlCrys");
    EXPECT_EQ(location->GetState().mCorrectCrystals, 2);
    // The orange crystal is still carried after the refusal. It has to go back to the inventory
    // before the white one can be picked up by a click.
    ASSERT_TRUE(PutCarriedItemBackByClick(*location));
    RunFor(1.0f);
    // Out of the wrong eye by a click, into its own.
    ASSERT_TRUE(ClickButton(FindItem(*location, "WhCrys")->GetButton()));
    RunFor(0.3f);
    ASSERT_EQ(location->GetCarried(), FindItem(*location, "WhCrys"));
    // The white crystal has left the orange eye, so this makes three placed and three correct,
    // with the orange eye free again for its own crystal.
    UseOn(*location, "WhCrys", "Eye_White");
    EXPECT_EQ(location->GetState().mCorrectCrystals, 3);
    EXPECT_GT(GetCurrentProfile()->GetPoints(), points);
    points = GetCurrentProfile()->GetPoints();
    EXPECT_FALSE(glow->IsRunning());
    // A full warning needs four placed crystals, so three of three is silent.
    EXPECT_EQ(Message(*location), "") << "three right of three placed";
    UseOn(*location, "OrCrys", "Eye_Orange");
    const TLocationB::sState state = location->GetState();
    EXPECT_EQ(state.mCorrectCrystals, 4);
    EXPECT_EQ(state.mPlacedCrystals, 4);
    // Each flag was cleared when its own crystal went in; the wrong put of the white one at the
    // beginning did not use up a reward.
    EXPECT_FALSE(state.mBlueEyeReward || state.mOrangeEyeReward || state.mWhiteEyeReward);
    for (TLocationB::eEye eye :
         {TLocationB::EyeGreen, TLocationB::EyeBlue, TLocationB::EyeOrange, TLocationB::EyeWhite})
        EXPECT_TRUE(location->GetEye(eye)->IsLocked()) << eye;
    EXPECT_TRUE(glow->IsRunning());
    EXPECT_EQ(location->GetGateButton()->GetDescription(), "");
    // With all four crystals right the gate turns from a described object into one to operate: its
    // text is gone and its cursor has changed.
    EXPECT_EQ(location->GetGateButton()->GetButton()->GetOverCursor(), TLocationB::kOperateCursor);
    ASSERT_NE(location->GetMajorHintScreen(), nullptr);
    // The scene is compared first, because some other major hint could be active as well.
    EXPECT_EQ(location->GetMajorHintScreen()->GetScene(), location->GetCriticalMoments());
    EXPECT_TRUE(location->GetMajorHintScreen()->IsActive()) << "the critical moment shows";
    EXPECT_NE(Message(*location), "B_CRISTALSINCORECT");
    EXPECT_GT(GetCurrentProfile()->GetPoints(), points);
    // The first right put of each eye is the only one that counts: no eye can be filled twice.
    for (TLocationB::eEye eye : {TLocationB::EyeBlue, TLocationB::EyeOrange, TLocationB::EyeWhite})
        EXPECT_EQ(location->GetEye(eye)->GetItem(), nullptr) << "locked for good";
}

// ---------------------------------------------------------------- the handlers

class TempleEntranceHandlersTest : public TempleEntranceTestBase {};

// The click on the statue moves it aside and puts the stone into the scene in one go; the end
// sound waits for the end of the slide.
TEST_F(TempleEntranceHandlersTest, TheStatueSlidesFortyPixelsLeftInTwoSecondsOverTheStone)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<ClipBase> statue = location->Entrance().mScene->GetClip("_root.Statue");
    ASSERT_NE(statue, nullptr);
    // The start position is copied before the click, and every later position is measured from it,
    // so the test does not depend on where the scene places the statue.
    const MivoVector2 from = statue->GetTranslation();
    // The log is cleared just before the click, so the counts below hold the sounds of this slide
    // alone.
    QuietThenClearSoundLog();
    ClickOn("UseStatue_ShowTooth");
    EXPECT_FALSE(Object("UseStatue_ShowTooth")->IsActive());
    const std::shared_ptr<Item> stone = FindItem(*location, "StoneK");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->GetState(), Item::StateInScene);
    EXPECT_EQ(Played("SOUND_STONE_MOVE"), 1);
    // The end sound must not have played yet here, so that its single count two seconds later
    // belongs to the stop.
    EXPECT_EQ(Played("SOUND_STONE_MOVE_END"), 0);
    RunFor(1.0f);
    // At 20 px a second, 30 px is 1.5 s of motion, so about half a second of the slide passes
    // within ClickOn before this second is added.
    EXPECT_NEAR(statue->GetTranslation().x, from.x - 30.0f, 1.0f) << "20 px a second";
    RunFor(1.0f);
    EXPECT_NEAR(statue->GetTranslation().x, from.x - 40.0f, 0.5f);
    EXPECT_FLOAT_EQ(statue->GetTranslation().y, from.y);
    EXPECT_EQ(Played("SOUND_STONE_MOVE_END"), 1);
    // One more second after the end shows that the motion has finished: at the same speed the
    // statue would otherwise be another 20 px to the left.
    RunFor(1.0f);
    EXPECT_NEAR(statue->GetTranslation().x, from.x - 40.0f, 0.5f) << "and stops";
}

TEST_F(TempleEntranceHandlersTest, TheTrunkGivesTheOrangeCrystal)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // The crystal does not exist until the trunk is used, so the later pick-up proves that the
    // handler created it.
    EXPECT_EQ(FindItem(*location, "OrCrys"), nullptr);
    ClickOn("UseTrunk_ShowOrCrystal");
    EXPECT_FALSE(Object("UseTrunk_ShowOrCrystal")->IsActive());
    const auto broken = location->Entrance().mScene->GetContentAs<TImageExRenderable>("_root.TreeTrunk_2");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->IsVisible());
    PickUp(*location, "OrCrys");
}

// The handler wants its two items in a fixed order and takes each of them once. The rock opens the
// hole and is used up, and the stick works only through the open hole.
TEST_F(TempleEntranceHandlersTest, TheLockerWantsTheRockOnceThenTheStickOnce)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<ActiveObject> locker = Object("StoneLocker");
    ASSERT_NE(locker, nullptr);
    struct Case {
        const char* mItem;
        eUseResult mAnswer;
        bool mHoleOpenAfter;
        bool mUsedUp;
    };
    // The rows share one location and run in order, so each starts from the hole as the row before
    // left it. The stick is refused in the first row and accepted in the last, and the only
    // difference is the rock's row between them.
    const Case cases[] = {
        {"Stick", UseNotHandled, false, false},
        {"BlCrys", UseNotHandled, false, false},
        {"Rock", UseDone, true, true},
        {"Rock", UseNotHandled, true, false},
        {"Stick", UseDone, true, true},
    };
    const sItemDescriptor descriptors[] = {
        {"Stick", "Game", "StickDef"}, {"BlCrys", "Crystal", "BlCrysDef"}, {"Rock", "Game", "RockDef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mItem) + (c.mHoleOpenAfter ? " with the hole open" : ""));
        // A new item is created for each row, because a use that succeeds clears the pointer it
        // was given.
        std::shared_ptr<Item> item;
        for (const sItemDescriptor& d : descriptors)
            if (std::string(d.mName) == c.mItem)
                item = location->CreateItem(d);
        ASSERT_NE(item, nullptr);
        // The handler is called directly, without the mouse, and gets the item by reference; that
        // is how using it up can be seen on the next check but one.
        EXPECT_EQ(location->wallholeuse(*locker, item), c.mAnswer);
        EXPECT_EQ(location->GetState().mWallHoleOpen, c.mHoleOpenAfter);
        // A null pointer after the call means that the item was used up. A refused item has to
        // survive, or the player would lose it.
        EXPECT_EQ(item == nullptr, c.mUsedUp);
    }
    // After both uses nothing is left to do at the locker, so it no longer reacts, though it keeps
    // a description.
    EXPECT_FALSE(locker->IsActive());
    EXPECT_EQ(locker->GetDescription(), "B_HOLEHINT2");
    const std::shared_ptr<Item> white = FindItem(*location, "WhCrys");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetStateMask(3), "");
}

// Each handler is tried with all five pieces but its own, then the left snake is completed for
// real. The left snake takes StoneK and the right one StoneL, so each of these two is a wrong item
// for the other.
TEST_F(TempleEntranceHandlersTest, OnlyTheirOwnPiecesCompleteTheSnakes)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<ActiveObject> tooth = Object("Tooth_Place");
    const std::shared_ptr<ActiveObject> scale = Object("Scale");
    ASSERT_TRUE(tooth && scale);
    const sItemDescriptor pieces[] = {{"Rock", "Game", "RockDef"},
                                      {"Stick", "Game", "StickDef"},
                                      {"BlCrys", "Crystal", "BlCrysDef"},
                                      {"StoneL", "Game", "StoneLDef"},
                                      {"StoneK", "Game", "StoneKDef"}};
    for (const sItemDescriptor& piece : pieces) {
        SCOPED_TRACE(piece.mName);
        if (std::string(piece.mName) != "StoneK") {
            // Each handler gets an item of its own, so what one does to its pointer cannot affect
            // the other's check.
            std::shared_ptr<Item> item = location->CreateItem(piece);
            EXPECT_EQ(location->leftsnakeint(*tooth, item), UseWrongItem);
            // A refused piece is not used up and stays with the player.
            EXPECT_NE(item, nullptr);
        }
        if (std::string(piece.mName) != "StoneL") {
            std::shared_ptr<Item> item = location->CreateItem(piece);
            EXPECT_EQ(location->rightsnakeinit(*scale, item), UseWrongItem);
        }
    }
    // The eyes are created by completing a snake, so null here shows that none of the refusals
    // went halfway.
    EXPECT_EQ(location->GetEye(TLocationB::EyeBlue), nullptr);
    EXPECT_EQ(location->GetEye(TLocationB::EyeOrange), nullptr);
    EXPECT_TRUE(tooth->IsActive());
    ASSERT_NE(location->GetLeftSnake()->GetClickHandler(), nullptr);

    // The tooth by a player's use.
    ClickOn("UseStatue_ShowTooth");
    // The statue's slide takes two seconds; the test lets it end before it clears the sound log
    // and picks up the stone.
    RunFor(2.0f);
    QuietThenClearSoundLog();
    UseOn(*location, "StoneK", "Tooth_Place");
    EXPECT_EQ(Played("SND_COMMON_SNAKE_TOOTH_IN"), 1);
    EXPECT_FALSE(tooth->IsActive());
    ASSERT_NE(location->GetEye(TLocationB::EyeBlue), nullptr);
    // A new eye needs two handlers: one for its own crystal, and one for every change of what it
    // holds, which keeps the counters right.
    EXPECT_EQ(HandlerName(location->GetEye(TLocationB::EyeBlue)->GetOnCorrect()), "TLocationB::blueeye");
    EXPECT_EQ(HandlerName(location->GetEye(TLocationB::EyeBlue)->GetOnItemChanged()), "TLocationB::eyeInOut");
    // A finished snake loses its click handler and its text, so a later click can no longer light
    // the socket's glow.
    EXPECT_EQ(location->GetLeftSnake()->GetClickHandler(), nullptr);
    EXPECT_EQ(location->GetLeftSnake()->GetDescription(), "");
    EXPECT_NE(Object("StoneSymbol_1"), nullptr);
    EXPECT_NE(Object("StoneSymbol_2"), nullptr);
    for (const char* shown : {"_root.Sign_Pole_1", "_root.Sign_Pole_2", "_root.SnakeToothOK"})
        EXPECT_TRUE(location->Entrance().mScene->GetContentAs<TImageExRenderable>(shown)->IsVisible()) << shown;
    // The left snake shows the first two signs; the third stays hidden while the right snake is
    // unfinished.
    EXPECT_FALSE(location->Entrance().mScene->GetContentAs<TImageExRenderable>("_root.Sign_Pole_3")->IsVisible());
}

// The glow runs once per click, but a click during the run is ignored rather than restarting it.
// Both snakes are checked, each with its own fader.
TEST_F(TempleEntranceHandlersTest, ASnakeClickedWhileItsSocketGlowsDoesNotStartTheGlowOver)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // The first element spells out the pair type and the second takes it over, so the list holds
    // pairs of C strings.
    for (const auto& [snake, fader] : {std::pair{"Snake_1", "_root.ToothGlow"}, {"Snake_2", "_root.ScaleGlow"}}) {
        SCOPED_TRACE(snake);
        const auto glow = location->Entrance().mScene->GetContentAs<TFaderInf>(fader);
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(glow->IsRunning());
        ClickOn(snake);
        EXPECT_TRUE(glow->IsRunning());
        // Some frames pass within ClickOn, so the fader has already left zero and gives a level to
        // compare with.
        const float risen = glow->GetValue();
        EXPECT_GT(risen, 0.0f);
        ClickOn(snake);
        // A glow started over would begin again from a lower value, so a value at or above the
        // first reading shows that the second click changed nothing.
        EXPECT_GE(glow->GetValue(), risen) << "still rising, not started over";
        // Three seconds are enough for the whole glow, which also shows that it does not loop.
        RunFor(3.0f);
        EXPECT_FALSE(glow->IsRunning()) << "one glow, then dark";
        ClickOn(snake);
        EXPECT_TRUE(glow->IsRunning()) << "a later click lights it again";
    }
}

class TempleEntranceBalloonTest : public TempleEntranceTestBase {
protected:
    // The profile starts without the balloon's record here. The other suites keep the fixture's
    // own answer, under which the balloon counts as seen.
    bool HelpBalloonSeen() const override { return false; }

    static bool BalloonUp(TLocationB& location)
    {
        // The hint object may be missing, inactive or showing some other text, so all three are
        // checked before the balloon counts as up.
        const std::shared_ptr<Hint> hint = location.GetHintHint();
        return hint && hint->IsActive() && hint->GetText() == "A_TUTORIAL_HINT_10";
    }
};

TEST_F(TempleEntranceBalloonTest, TheScaleShowsTheBalloonAtOnceAndOnlyOncePerProfile)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    EXPECT_FALSE(location->IsHelpHintShown());
    PickUp(*location, "StoneL");
    // No idle time passes before this use, so it is the piece in the right snake and not the
    // countdown that shows the balloon.
    UseOn(*location, "StoneL", "Scale");
    EXPECT_TRUE(location->IsHelpHintShown());
    EXPECT_TRUE(BalloonUp(*location));
    // The record is in the profile as well as in the location's state, so it holds beyond this one
    // visit. The default of false makes a missing record fail the check.
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TLocationB::kHelpHintShown, false));
}

TEST_F(TempleEntranceBalloonTest, AfterThirtyIdleSecondsWhileAnOpenMenuHoldsTheCountdown)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // The in-game menu open: the countdown stays at 30 s.
    PressKey(kEscape);
    // Forty seconds are more than the thirty of the countdown, so the balloon would be up by now
    // if the menu did not hold it.
    RunFor(40.0f);
    EXPECT_TRUE(location->GetMenu()->IsMenuOpen());
    // The remaining time is still the full value: the open menu keeps the countdown at its start
    // rather than pausing it somewhere on the way.
    EXPECT_FLOAT_EQ(location->GetIdleTime(), TLocationB::kHelpHintIdle);
    EXPECT_FALSE(location->IsHelpHintShown());
    PressKey(kEscape);
    RunFor(1.0f);
    ASSERT_FALSE(location->GetMenu()->IsMenuOpen());
    // With the second before it this makes about 28 s since the menu closed, just short of the 30;
    // the three seconds further down carry it to 31 and past the limit.
    RunFor(27.0f);
    EXPECT_FALSE(location->IsHelpHintShown()) << "30 s from the menu's close";
    RunFor(3.0f);
    EXPECT_TRUE(location->IsHelpHintShown());
    EXPECT_TRUE(BalloonUp(*location));
}

// This belongs to the build suite because that fixture starts with the balloon seen. Both ways to
// the balloon are tried, the idle time and the scale.
TEST_F(TempleEntranceBuildTest, WithTheBalloonSeenItNeverComes)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // The flag is true from the start, taken over from the profile, and that is what blocks both
    // triggers.
    EXPECT_TRUE(location->IsHelpHintShown());
    // Forty-five seconds without input go well past the idle limit of thirty.
    RunFor(45.0f);
    PickUp(*location, "StoneL");
    UseOn(*location, "StoneL", "Scale");
    const std::shared_ptr<Hint> hint = location->GetHintHint();
    EXPECT_FALSE(hint && hint->IsActive() && hint->GetText() == "A_TUTORIAL_HINT_10");
}

// ---------------------------------------------------------------- saved and reloaded

class TempleEntranceSaveTest : public TempleEntranceTestBase {};

TEST_F(TempleEntranceSaveTest, TheBlueEyeComesBackWithItsHandlersCountersAndRewards)
{
    std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    Gather(*location);
    UseOn(*location, "StoneK", "Tooth_Place");
    ASSERT_NE(location->GetEye(TLocationB::EyeBlue), nullptr);
    // The length of the output so far marks where the search begins, so a message from before the
    // reload cannot fail the check.
    const std::string before = Stdout();
    const std::shared_ptr<TLocationB> again = QuitAndContinue(location);
    ASSERT_NE(again, nullptr);
    // The message would tell of a handler that found no record on loading. The restored eye would
    // then look right but not react.
    EXPECT_EQ(Stdout().find("There is no function info", before.size()), std::string::npos);
    const std::shared_ptr<ItemSlot> blue = again->GetEye(TLocationB::EyeBlue);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->GetName(), "Eye_Blue");
    EXPECT_EQ(HandlerName(blue->GetOnCorrect()), "TLocationB::blueeye");
    EXPECT_EQ(HandlerName(blue->GetOnItemChanged()), "TLocationB::eyeInOut");
    EXPECT_TRUE(blue->GetSwap());
    EXPECT_FALSE(blue->IsLocked());
    const TLocationB::sState state = again->GetState();
    // The blue eye was saved empty, so the counters are those of the green crystal alone. A build
    // that put the green one in again on top of the restored state would give two.
    EXPECT_EQ(state.mPlacedCrystals, 1);
    EXPECT_EQ(state.mCorrectCrystals, 1);
    // The blue reward is still open and has to be paid after the reload, while the green one,
    // which was never due, must not come back.
    EXPECT_TRUE(state.mBlueEyeReward);
    EXPECT_FALSE(state.mGreenEyeReward);
    // The hole is closed at the start, so true here is a value from the play before the save and
    // not a default.
    EXPECT_TRUE(state.mWallHoleOpen);
    EXPECT_EQ(again->GetLeftSnake()->GetClickHandler(), nullptr);
    // The right snake was not completed, so it keeps its click handler, unlike the left one, whose
    // cleared handler has to stay cleared.
    EXPECT_EQ(HandlerName(again->GetRightSnake()->GetClickHandler()), "TLocationB::rightsnakeclick");
    // The restored eye plays on the restored location.
    const int points = GetCurrentProfile()->GetPoints();
    UseOn(*again, "BlCrys", "Eye_Blue");
    EXPECT_EQ(again->GetState().mCorrectCrystals, 2);
    EXPECT_FALSE(again->GetState().mBlueEyeReward);
    // The pointer taken before the use still names the eye in play, so the lock is seen on the
    // very object that was restored.
    EXPECT_TRUE(blue->IsLocked());
    EXPECT_GT(GetCurrentProfile()->GetPoints(), points);
}

// The gate's last click reveals the trace and waits for the lesson on the notebook's button before it leaves.
// Continued in the lesson, the lesson comes back; continued once the button was clicked and the notebook closed,
// the lesson ends. Either way the entrance leaves by itself, once. The case: whether the notebook was read.
class TempleEntranceLessonTest : public TempleEntranceTestBase, public ::testing::WithParamInterface<bool> {};

TEST_P(TempleEntranceLessonTest, ContinuedDuringTheTraceLessonTheEntranceStillLeavesAfterIt)
{
    // False continues while the lesson still waits for its click; true continues after the
    // notebook was opened and closed.
    const bool noteClicked = GetParam();
    ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // The gate's story done but for the trace.
    TLocationB::sState state = location->GetState();
    // With four of four crystals, the hidden objects and the sliders done, a single click on the
    // gate goes straight to the trace and skips the games before it.
    state.mCorrectCrystals = 4;
    state.mPlacedCrystals = 4;
    state.mHiddenObjectsDone = true;
    state.mSlidersSolved = true;
    location->SetState(state);
    ClickOn("GateButt");
    ASSERT_TRUE(location->GetState().mTraceFound);
    // The lesson's panel comes up some time after the click, so the test waits for it; saving
    // earlier would not catch the location in the lesson.
    ASSERT_TRUE(WaitUntil([&] { return location->IsPanelShown(); }));
    if (noteClicked) {
        ASSERT_TRUE(ClickButton(location->GetMenu()->GetNoteButton()));
        ASSERT_NE(WaitForTop<NotebookScreen>(), nullptr);
        PressKey(kEscape);
        ASSERT_TRUE(WaitForScreen(location));
    }
    // The save has to be made before the departure starts, or the reload would have nothing left
    // to finish.
    ASSERT_FALSE(location->IsLeavingThroughGate());
    const std::string before = Stdout();
    const std::shared_ptr<TLocationB> again = QuitAndContinue(location);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Stdout().find("There is no function info", before.size()), std::string::npos);
    // In both cases the departure is still pending as a stored step, and it must come back bound
    // to the same method, because nothing else would take the player out.
    EXPECT_EQ(HandlerName(again->GetAfterTraceStep()), "TLocationB::mLeaveThroughGate");
    // The log is cleared before anything can leave, so the departure sound counted at the end is
    // the one from the continued location.
    QuietThenClearSoundLog();
    if (!noteClicked) {
        // The lesson again: its text, and the notebook's button to click; nothing leaves before that.
        ASSERT_TRUE(WaitUntil([&] { return again->IsPanelShown(); }));
        EXPECT_EQ(again->GetPanelHint()->GetText(), "B_TUTORIALHINT6");
        // Five seconds without a click must not start the departure; the restored lesson waits for
        // the button just as the first one did.
        RunFor(5.0f);
        EXPECT_EQ(Played(TLocationB::kNextLocationSound), 0);
        ASSERT_TRUE(ClickButton(again->GetMenu()->GetNoteButton()));
        ASSERT_NE(WaitForTop<NotebookScreen>(), nullptr);
        PressKey(kEscape);
        ASSERT_TRUE(WaitForScreen(again));
    }
    // Both cases end here: with the notebook read before the save, no further click is needed and
    // the restored location leaves by itself.
    ASSERT_NE(WaitForTop<Cutscene>(), nullptr);
    EXPECT_EQ(Played(TLocationB::kNextLocationSound), 1);
    // The step is emptied as it runs, which keeps the departure from happening a second time.
    EXPECT_FALSE(again->GetAfterTraceStep());
}

// Bool() yields false and true, so the test runs twice, once for each moment of quitting.
INSTANTIATE_TEST_SUITE_P(NotebookRead, TempleEntranceLessonTest, ::testing::Bool());

// Each saved field is turned into a text before quitting and again after continuing. Texts can be
// compared across two different locations, where pointers would differ even after a perfect
// reload. A second part then checks the pointers by identity.
TEST_F(TempleEntranceSaveTest, AllTwentyEightSavedFieldsComeBackAndPointIntoTheRestoredScene)
{
    using Location = TLocationB;
    using Describe = std::function<std::string(Location&)>;
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    // Name, activity, description and click handler are put together, so a restored object that
    // lost any one of them gives a different text.
    const auto object = [](const std::shared_ptr<ActiveObject>& o) {
        if (!o)
            return std::string("null");
        return o->GetName() + (o->IsActive() ? " active" : " off") + " '" + o->GetDescription() + "' " +
               HandlerName(o->GetClickHandler());
    };
    // The crystal inside, the lock and the handler are all in the text, so an eye that came back
    // empty or open is noticed.
    const auto eye = [](const std::shared_ptr<ItemSlot>& slot) {
        if (!slot)
            return std::string("null");
        const std::shared_ptr<Item> held = slot->GetHeldItem();
        return slot->GetName() + " holding " + (held ? held->GetName() : "nothing") +
               (slot->IsLocked() ? " locked " : " open ") + HandlerName(slot->GetOnCorrect());
    };
    // A hint is told by its step and its remaining count, for instance a count of 0 for a finished
    // step and 9999 for one offered again.
    const auto hint = [](const std::shared_ptr<TakeUseGamesBase::cHintBase>& h) {
        return h ? std::to_string(h->GetStep()) + "/" + std::to_string(h->GetCount()) : std::string("null");
    };
    struct Field {
        const char* mName;
        Describe mDescribe;
    };
    // The order of the rows matters: the test below reads entry 4 as the trace and entry 17 as the
    // white eye, counted from zero. A row put in before them shifts these numbers.
    const Field fields[] = {
        {"mBlueEyeReward", [&](Location& l) { return flag(l.GetState().mBlueEyeReward); }},
        {"mGreenEyeReward", [&](Location& l) { return flag(l.GetState().mGreenEyeReward); }},
        {"mOrangeEyeReward", [&](Location& l) { return flag(l.GetState().mOrangeEyeReward); }},
        {"mWhiteEyeReward", [&](Location& l) { return flag(l.GetState().mWhiteEyeReward); }},
        {"mTraceFound", [&](Location& l) { return flag(l.GetState().mTraceFound); }},
        {"mHelpHintShown", [&](Location& l) { return flag(l.GetState().mHelpHintShown); }},
        {"mGateArrow",
         [](Location& l) {
             // Both the arrow and its target may be null, and each case has a text of its own, so
             // losing only the target is noticed as well.
             const auto& arrow = l.GetGateArrow();
             return arrow ? arrow->GetName() + " over " + (arrow->GetTarget() ? arrow->GetTarget()->GetName() : "-")
                          : std::string("null");
         }},
        {"mLeftSnake", [&](Location& l) { return object(l.GetLeftSnake()); }},
        {"mRightSnake", [&](Location& l) { return object(l.GetRightSnake()); }},
        {"mGateButton", [&](Location& l) { return object(l.GetGateButton()); }},
        {"mChildrenTrace", [&](Location& l) { return object(l.GetChildrenTrace()); }},
        {"mSpareCommandA", [](Location& l) { return std::string(l.GetSpareCommandA() ? "set" : "null"); }},
        {"mSpareCommandB", [](Location& l) { return std::string(l.GetSpareCommandB() ? "set" : "null"); }},
        {"mAfterTraceStep", [](Location& l) { return std::string(l.GetAfterTraceStep() ? "set" : "empty"); }},
        {"mGreenEye", [&](Location& l) { return eye(l.GetEye(TLocationB::EyeGreen)); }},
        {"mBlueEye", [&](Location& l) { return eye(l.GetEye(TLocationB::EyeBlue)); }},
        {"mOrangeEye", [&](Location& l) { return eye(l.GetEye(TLocationB::EyeOrange)); }},
        {"mWhiteEye", [&](Location& l) { return eye(l.GetEye(TLocationB::EyeWhite)); }},
        {"mWallHoleOpen", [&](Location& l) { return flag(l.GetState().mWallHoleOpen); }},
        {"mHiddenObjectsDone", [&](Location& l) { return flag(l.GetState().mHiddenObjectsDone); }},
        {"mCorrectCrystals", [](Location& l) { return std::to_string(l.GetState().mCorrectCrystals); }},
        {"mPlacedCrystals", [](Location& l) { return std::to_string(l.GetState().mPlacedCrystals); }},
        {"mSlidersSolved", [&](Location& l) { return flag(l.GetState().mSlidersSolved); }},
        {"mGatePointer",
         [](Location& l) {
             const auto& pointer = l.GetGatePointer();
             return pointer ? pointer->GetName() + " over " +
                                  (pointer->GetTarget() ? pointer->GetTarget()->GetName() : "-")
                            : std::string("null");
         }},
        {"mBlueCrystalHint", [&](Location& l) { return hint(l.GetCrystalHint(TLocationB::EyeBlue)); }},
        {"mOrangeCrystalHint", [&](Location& l) { return hint(l.GetCrystalHint(TLocationB::EyeOrange)); }},
        {"mWhiteCrystalHint", [&](Location& l) { return hint(l.GetCrystalHint(TLocationB::EyeWhite)); }},
        {"mHiddenObjects",
         [](Location& l) {
             return std::to_string(l.HO().GetItems().size()) + " finds " + HandlerName(l.HO().GetOnFinished()) +
                    (l.HO().HasOwner() ? " owned" : " unowned");
         }},
    };
    // This holds the table at 28 rows when one is added or removed; it counts the rows here, not
    // the members of the class.
    static_assert(sizeof(fields) / sizeof(fields[0]) == 28, "every saved field");

    std::shared_ptr<TLocationB> location = WithEyesOpen();
    ASSERT_NE(location, nullptr);
    // Values away from the start: a wrong crystal in the blue eye, a right one in the white, the trace found.
    ASSERT_EQ(PutInto(*location, "OrCrys", TLocationB::EyeBlue), UseWrongItem);
    // With the green crystal this makes three placed and two correct, so the two counters differ
    // and cannot be mistaken for each other after the reload.
    ASSERT_EQ(PutInto(*location, "WhCrys", TLocationB::EyeWhite), UseDone);
    ClickOn("ChildrenTrace");
    // The trace's sequence is given time to run out before the click that dismisses it, so the
    // state is at rest when it is described.
    RunFor(8.0f);
    ClickAway();
    RunFor(3.0f);
    std::vector<std::string> before;
    for (const Field& field : fields)
        before.push_back(field.mDescribe(*location));
    // These two checks make sure that the play above really reached the wanted state; otherwise
    // equal texts could just mean two fresh locations.
    EXPECT_EQ(before[4], "true") << "the trace found";
    EXPECT_EQ(before[17], "Eye_White holding WhCrys locked TLocationB::whiteEye");

    const std::string out = Stdout();
    const std::shared_ptr<TLocationB> again = QuitAndContinue(location);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Stdout().find("There is no function info", out.size()), std::string::npos);
    // The same describing functions run on the restored location, and the field's name goes into
    // the message, since an index alone would say little.
    for (size_t i = 0; i < sizeof(fields) / sizeof(fields[0]); ++i)
        EXPECT_EQ(fields[i].mDescribe(*again), before[i]) << fields[i].mName;

    // The pointers lead to the restored scene's objects, owned by the restored location.
    for (const auto& [name, held] : {std::pair{"Snake_1", again->GetLeftSnake()}, {"Snake_2", again->GetRightSnake()},
                                    {"GateButt", again->GetGateButton()}, {"ChildrenTrace", again->GetChildrenTrace()}})
        EXPECT_EQ(held, Object(name)) << name;
    // Equal texts would also pass for a detached copy with the same name. The eyes are therefore
    // searched by pointer among the scene's own slots, where the play would use them.
    const auto& slots = again->Entrance().mSlots;
    for (TLocationB::eEye e : {TLocationB::EyeGreen, TLocationB::EyeBlue, TLocationB::EyeOrange, TLocationB::EyeWhite})
        EXPECT_NE(std::find(slots.begin(), slots.end(), again->GetEye(e)), slots.end()) << e;
    // The owner has to be the restored location; a pointer left to the one that was quit would act
    // on a scene that is gone.
    EXPECT_EQ(again->GetGatePointer()->GetOwner(), again);
    EXPECT_EQ(again->GetGateArrow()->GetOwner(), again);
    for (TLocationB::eEye e : {TLocationB::EyeBlue, TLocationB::EyeOrange, TLocationB::EyeWhite}) {
        // The hint held for each eye must be the same object as in the list of hints, or finishing
        // a step would change one and leave the other.
        const auto& h = again->GetCrystalHint(e);
        EXPECT_NE(std::find(again->GetHints().begin(), again->GetHints().end(), h), again->GetHints().end()) << e;
    }
}

// A damaged save of the entrance (cut anywhere, or a byte changed among its own fields at the end) never crashes
// the build: the entrance comes up restored or fresh, with its objects and its green eye.
using TempleEntranceDamagedSaveTest = TempleEntranceTestBase;

// One real save is written through the menu, read into memory, and then damaged in ten ways, each
// put in place of the file and started from.
TEST_F(TempleEntranceDamagedSaveTest, ACutOrChangedSaveBuildsTheEntranceFreshOrRestored)
{
    std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    Gather(*location);
    UseOn(*location, "StoneK", "Tooth_Place");
    ASSERT_NE(location->GetEye(TLocationB::EyeBlue), nullptr);
    // Out through the in-game menu, which writes the save.
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    ASSERT_NE(WaitForTop<TMenuScreen>(), nullptr);
    // The test lets go of the old location before the file is touched, so the next start does not
    // meet it.
    location.reset();
    RunFor(0.5f);
    const std::string path = WStringToUTF8(GetProfileFilePath("Profile_01.locsave"));
    std::string original;
    {
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The cuts and changes below subtract up to 60 from the size in unsigned arithmetic; a shorter
    // file would wrap around to a huge number.
    ASSERT_GT(original.size(), 64u);
    std::vector<std::pair<std::string, std::string>> copies;
    // The cuts go from an empty file to one that lacks just its last byte. For a save of 1000
    // bytes they leave 0, 19, 20, 500, 940 and 999.
    for (size_t cut : {size_t(0), size_t(19), size_t(20), original.size() / 2, original.size() - 60,
                       original.size() - 1})
        copies.emplace_back(original.substr(0, cut), "cut to " + std::to_string(cut));
    // The offsets count back from the end, where the entrance's own fields are. For 1000 bytes the
    // changed positions are 999, 993, 975 and 950.
    for (size_t back : {size_t(1), size_t(7), size_t(25), size_t(50)}) {
        std::string copy = original;
        // XOR with a value other than zero changes the byte whatever it was, so no copy can come
        // out equal to the original.
        copy[copy.size() - back] = static_cast<char>(copy[copy.size() - back] ^ 0x5A);
        copies.emplace_back(copy, "byte " + std::to_string(copy.size() - back) + " changed");
    }
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.second);
        {
            // The file is rewritten as a whole for every copy, whatever the round before left in
            // it, and the inner block closes the stream so that all bytes are on disk before the
            // start.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << copy.first;
        }
        std::shared_ptr<TLocationB> again = Start();
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->GetEye(TLocationB::EyeGreen), nullptr);
        EXPECT_NE(again->GetGateButton(), nullptr);
        // One is right for both outcomes: a fresh build has placed the green crystal, and the save
        // was made before any other crystal went in. Any other number would be a damaged value
        // that got through.
        const int32_t placed = again->GetState().mPlacedCrystals;
        EXPECT_TRUE(placed == 1) << placed;
        // The screen is popped and the last pointer dropped, with some time to settle, so that
        // each copy is loaded into a new location.
        App().PopScreen();
        again.reset();
        RunFor(0.5f);
    }
}

// ---------------------------------------------------------------- ambient life

class TempleEntranceAmbienceTest : public TempleEntranceTestBase {
protected:
    // The name of the child clip that is present under the flying-bat clip during a flight and
    // missing between flights.
    static constexpr const char* kBatName = "BatTree";
};

TEST_F(TempleEntranceAmbienceTest, AnimalCallsAtThreeVolumesWholeSecondsApart)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    QuietThenClearSoundLog();
    std::vector<float> starts;
    std::set<float> volumes;
    const char* const kCalls[] = {"SOUND_BIRD_1", "SOUND_BIRD_2", "SOUND_BIRD_3", "SOUND_ANIMAL_1"};
    // The index of the first log entry not yet looked at, so every sound is handled once and gets
    // the time of the step in which it appeared.
    size_t seen = 0;
    // The loop ends at 25 calls, with the number of steps as a limit in case the calls stop; the
    // check after it then fails instead of the test hanging.
    for (int i = 0; i < 12000 && starts.size() < 25; ++i) {
        Step();
        const auto& log = SoundVolumes();
        for (; seen < log.size(); ++seen)
            if (std::find(std::begin(kCalls), std::end(kCalls), log[seen].first) != std::end(kCalls)) {
                starts.push_back(Now());
                // Rounding to tenths lets the volumes be compared with == below: 0.4000001 becomes
                // 4 / 10, which is exactly the float 0.4f.
                volumes.insert(std::round(log[seen].second * 10.0f) / 10.0f);
                // The unrounded volume has to be close to a tenth itself; without this check, 0.43
                // would be rounded to 0.4 and pass.
                EXPECT_NEAR(log[seen].second * 10.0f, std::round(log[seen].second * 10.0f), 1e-4);
            }
    }
    // Without enough calls the loop over the gaps would have little or nothing to check and would
    // pass for no reason.
    ASSERT_GE(starts.size(), 10u);
    for (float v : volumes)
        EXPECT_TRUE(v == 0.4f || v == 0.5f || v == 0.6f) << v;
    for (size_t i = 1; i < starts.size(); ++i) {
        const float gap = starts[i] - starts[i - 1];
        // The tolerance leaves room for the length of a step, since a call is noticed at the end
        // of the step it falls in.
        EXPECT_NEAR(gap, std::round(gap), 0.02f) << "whole seconds";
        EXPECT_GE(std::round(gap), 1.0f);
        EXPECT_LE(std::round(gap), 10.0f);
    }
}

// The calls form a chain in which each one schedules the next, so a step lost while another screen
// is on top would silence them for good.
TEST_F(TempleEntranceAmbienceTest, TheCallsGoOnAfterTheNotebookOpenedFromTheHudIsClosed)
{
    ProfileAddCompletedGame(NotebookScreen::kLessonRecord);
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    // Opening the notebook runs the pending steps to their end; the next call stays pending.
    ASSERT_TRUE(ClickButton(location->GetMenu()->GetNoteButton()));
    ASSERT_NE(WaitForTop<NotebookScreen>(), nullptr);
    PressKey(kEscape);
    ASSERT_TRUE(WaitForScreen(location));
    // Calls heard before the notebook closed must not count, so the log is cleared once the
    // location is on top again.
    QuietThenClearSoundLog();
    const char* const kCalls[] = {"SOUND_BIRD_1", "SOUND_BIRD_2", "SOUND_BIRD_3", "SOUND_ANIMAL_1"};
    // With gaps of at most 10 s, the first call comes within 10 s and the second within 20, so 25
    // s must hold at least two.
    RunFor(25.0f);
    const auto& log = SoundVolumes();
    const auto calls = std::count_if(log.begin(), log.end(), [&](const auto& sound) {
        return std::find(std::begin(kCalls), std::end(kCalls), sound.first) != std::end(kCalls);
    });
    EXPECT_GE(calls, 2) << "the calls come at most 10 s apart";
}

// The pause is counted from the end of a flight, not from its start, so the time between two
// starts has to include the flight's own length.
TEST_F(TempleEntranceAmbienceTest, TheBatFliesAgainThreeToThirteenSecondsAfterItsFlightEnds)
{
    const std::shared_ptr<TLocationB> location = Start();
    ASSERT_NE(location, nullptr);
    const std::shared_ptr<ClipBase> parent = location->Entrance().mScene->GetClip("_root.FlyingBat");
    ASSERT_NE(parent, nullptr);
    // Each flight: when the bat came and when it was gone.
    std::vector<std::pair<float, float>> flights;
    // The pointer is kept just to compare with the next step's child and is not dereferenced, so
    // it may name a bat that is already gone.
    ClipBase* flying = nullptr;
    // The loop ends as soon as the fourth flight begins, so the last entry may keep -1 as its end;
    // the checks below read just its start.
    for (int i = 0; i < 9000 && flights.size() < 4; ++i) {
        Step();
        const std::shared_ptr<ClipBase> bat = parent->FindChild(kBatName);
        // The same bat, or still no bat, means that nothing began or ended in this step.
        if (bat.get() == flying)
            continue;
        // The bat seen before is no longer there, so its flight ends now; a new one found in the
        // same step is then entered as a flight of its own.
        if (flying != nullptr)
            flights.back().second = Now();
        if (bat)
            flights.emplace_back(Now(), -1.0f);
        flying = bat.get();
    }
    ASSERT_GE(flights.size(), 3u);
    for (size_t i = 1; i < flights.size(); ++i) {
        // Starting at the second flight, the loop reads the end of the one before it, which has
        // been filled in by then.
        const float flight = flights[i - 1].second - flights[i - 1].first;
        ASSERT_GT(flight, 0.0f);
        // The gap runs from start to start. A flight of 5 s, for example, allows a gap between 8
        // and 18 s, with 0.02 s on each side for the length of a step.
        const float gap = flights[i].first - flights[i - 1].first;
        EXPECT_GE(gap, flight + 3.0f - 0.02f) << "flight " << flight;
        EXPECT_LE(gap, flight + 13.0f + 0.02f) << "flight " << flight;
    }
}

} // namespace
} // namespace Mivo
