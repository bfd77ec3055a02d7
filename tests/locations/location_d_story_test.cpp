// Location D's second half: the faces of D2 that take black eyes and refuse red ones, the doors and the cubbies
// with their minigames, the wheel board of D1 and its minigame, the gate, the exit with cutscene 3 and the
// hand-over to E, continued from Play on a profile in "TLocationD"; the observations and their tutorial; saves
// in the middle of a refused ruby and after an opened cubby.
#include "LocationDFixture.h"
#include "WalkthroughRunner.h"

#include "game/frontend/Cutscene.h"
#include "game/frontend/MenuScreen.h"
#include "game/locations/LocationDTexts.h"
#include "game/minigames/RiddleGame.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/minigames/Wheels2D.h"
#include "game/profile/GameStatsCollector.h"

#include <cwctype>

namespace Mivo {
namespace {

// Plays one location from its start by clicks, by direct calls of its handlers and by a whole
// script, and reads the outcome from flags, counters, faders, messages and the inventory. Handlers
// start timed changes that only move on while frames run, so a check follows a RunFor that places
// it just before or after the expected moment. The tests share the current profile's state with
// the game: lessons marked as completed there decide whether a click opens a game at once or a
// tutorial first, so they are marked before that click.
class LocationDStoryTest : public LocationDFixture {
protected:
    // The minigames' lessons are seen: they start at once.
    void SeenLessons()
    {
        ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
        ProfileAddCompletedGame(TRiddleGame::kTutorialName);
        ProfileAddCompletedGame("TMinigameWheels2D");
    }

    // The use handlers take this pointer by reference and null it when they take the item. The
    // tests therefore read both the result and the pointer, since the result alone does not tell
    // whether the item was kept.
    std::shared_ptr<Item> Make(TLocationD& d, const sItemDescriptor& record) { return d.CreateItem(record); }

    // A path with no fader gives false, just as a stopped fader does, so only an expected true
    // proves that the path exists. The room's mScene must be set.
    static bool Running(TLocationD::sSubGame& room, const std::string& path)
    {
        const auto fader = room.mScene->GetContentAs<TFaderInf>(path);
        return fader && fader->IsRunning();
    }

    // Skips null hints and answers for the first one with step 270. Without such a hint the answer
    // is false, the same as an unmet condition.
    static bool Step270Open(TLocationD& d)
    {
        for (const auto& hint : d.GetHints())
            if (hint && hint->GetStep() == 270)
                return hint->IsConditionMet();
        return false;
    }

    // A null pointer, one without its object and one with an inactive object all count as hidden,
    // so a test need not know which of these a won game leaves behind.
    static bool PointerShown(const std::shared_ptr<MinigamePointer>& pointer)
    {
        return pointer && pointer->GetPointerObject() && pointer->GetPointerObject()->IsActive();
    }
};

// Joins the helpers above with the script player: the script tests need SeenLessons as well as the
// walkthrough calls.
class LocationDScriptTest : public LocationDStoryTest, public WalkthroughRunner<ChapterLocationFixture> {};

TEST_F(LocationDStoryTest, TheFacesTakeBlackEyesAndGiveRedOnesBack)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    // Without this the first click in D2 would start the tutorial's zoom on the skeleton, and its
    // messages would mix with those checked below.
    ProfileAddCompletedGame("ObservationTutorial");
    ClickObject(*d, "D1GotoD2");
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
    ActiveObject& face2 = *Object(*d, "Face2");
    ActiveObject& face4 = *Object(*d, "Face4");
    TLocationD::sSubGame& d2 = d->D2();
    const auto red1 = Image(d2, "_root.Face2.red1");
    const auto red2 = Image(d2, "_root.Face2.red2");
    const auto black1 = Image(d2, "_root.Face2.black1");
    const auto black2 = Image(d2, "_root.Face2.black2");
    ASSERT_TRUE(red1 && red2 && black1 && black2);
    // Puts a known text in the box, so that the first ruby's silence can be checked: the same text
    // must still stand there after the use.
    d->ShowMessage("D2_FACE_HINT", 0, 0.2f);

    // Two red eyes: the first is taken silently, the second lights the red glow and both come back.
    ClearSoundLog();
    std::shared_ptr<Item> ruby = Make(*d, TLocationD::kRubies[0]);
    // UseWrongItem with a null pointer: the ruby sits in the socket although the result calls it
    // wrong. It comes back only through the timed return that the second red ruby starts.
    EXPECT_EQ(d->mD2Face2Use(face2, ruby), UseWrongItem);
    EXPECT_EQ(ruby, nullptr);
    EXPECT_TRUE(red1->IsVisible());
    EXPECT_EQ(MessageText(*d), "D2_FACE_HINT") << "silently";
    ruby = Make(*d, TLocationD::kRubies[1]);
    EXPECT_EQ(d->mD2Face2Use(face2, ruby), UseWrongItem);
    EXPECT_EQ(Played("SOUND_D_RUBY_INTO_MASK"), 2);
    EXPECT_TRUE(red2->IsVisible());
    EXPECT_TRUE(Running(d2, "_root.GlowEyes2a"));
    EXPECT_EQ(face2.GetDescription(), "D2_FACE2_HINT2");
    EXPECT_FALSE(face2.IsActive());
    EXPECT_FALSE(d->GetD2BackArrowObject()->IsActive()) << "the way to D1 waits for the rubies";
    for (const auto& slot : d->GetFireSlots())
        EXPECT_EQ(slot->GetDescription(), "D1_FIRE_HINT2");
    // The two runs bracket the return at 2.0 s: nothing at 1.9 s, the message at 2.1 s. The rubies
    // are still in flight then, so the inventory holds 0. At 3.1 s the sockets are empty and the
    // face and arrow work again, and by 5.1 s both rubies have arrived.
    RunFor(1.9f);
    EXPECT_NE(MessageText(*d), "D2_BAD_RUBY");
    RunFor(0.2f);
    EXPECT_EQ(MessageText(*d), "D2_BAD_RUBY");
    EXPECT_EQ(InventoryCount(*d, "Ruby"), 0);
    RunFor(1.0f);
    EXPECT_FALSE(red1->IsVisible() || red2->IsVisible());
    EXPECT_TRUE(face2.IsActive());
    EXPECT_TRUE(d->GetD2BackArrowObject()->IsActive());
    RunFor(2.0f);
    EXPECT_EQ(InventoryCount(*d, "Ruby"), 2) << "both rubies came out and flew to the player";

    // A black eye beside a red one sends the red one back at once.
    ruby = Make(*d, TLocationD::kRubies[0]);
    // One red ruby alone starts no return, so it is still in the socket when the black one comes.
    // Its way back brings the inventory from 2 to 3.
    d->mD2Face2Use(face2, ruby);
    std::shared_ptr<Item> black = Make(*d, TLocationD::kBlackRuby);
    EXPECT_EQ(d->mD2Face2Use(face2, black), UseDone);
    EXPECT_TRUE(black1->IsVisible());
    EXPECT_FALSE(red1->IsVisible());
    EXPECT_EQ(MessageText(*d), "D2_GOOD_RUBY");
    RunFor(2.0f);
    EXPECT_EQ(InventoryCount(*d, "Ruby"), 3);
    // A red one beside a black one is refused and kept.
    ruby = Make(*d, TLocationD::kRubies[2]);
    // The same result as for the very first ruby, but here the pointer stays set. The ruby is used
    // again on Face4 below.
    EXPECT_EQ(d->mD2Face2Use(face2, ruby), UseWrongItem);
    EXPECT_NE(ruby, nullptr);
    EXPECT_EQ(MessageText(*d), "D2_FACE2_HINT2");

    // Face4 first, Face2's second black eye last: the doors open on the third in any order.
    black = Make(*d, TLocationD::kBlackRuby);
    // Face4 is served by mD1Face2Use and Face2 by mD2Face2Use. Face4 has a single socket, so one
    // black ruby already gives it the text that Face2 gets only after its second.
    EXPECT_EQ(d->mD1Face2Use(face4, black), UseDone);
    EXPECT_TRUE(Running(d2, "_root.GlowEyes4"));
    EXPECT_EQ(face4.GetDescription(), "D2_FACE_WORK");
    std::shared_ptr<Item> full = Make(*d, TLocationD::kBlackRuby);
    EXPECT_EQ(d->mD1Face2Use(face4, full), UseNotHandled) << "a full socket";
    // A full Face4 answers UseNotHandled to red and black alike, unlike Face2, which answers a red
    // ruby beside a black one with UseWrongItem and a message.
    EXPECT_EQ(d->mD1Face2Use(face4, ruby), UseNotHandled);
    EXPECT_NE(ruby, nullptr);
    const std::shared_ptr<ClipBase> doors = d2.mScene->GetClip("_root.Doors");
    const auto top = Image(d2, "_root.Doors.Top");
    // Taken before the last black eye, because the later checks measure how far the doors have
    // moved from here.
    const float doorsY = doors->GetTranslation().y;
    black = Make(*d, TLocationD::kBlackRuby);
    EXPECT_EQ(d->mD2Face2Use(face2, black), UseDone);
    EXPECT_TRUE(black2->IsVisible());
    EXPECT_EQ(face2.GetDescription(), "D2_FACE_WORK");
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(Running(d2, "_root.GlowEyesBig" + std::to_string(i))) << i;
    // Times from here add up from the third black eye: 0.45, 0.95, 1.45, 2.95, 4.4 and 4.5 s. The
    // doors go down at 110 per second from 1.5 s, so at 2.95 s they have moved about 1.45 * 110 =
    // 159.5, within 6 of the expected 165, and the full 330 takes 3 s and ends at 4.5 s.
    RunFor(0.45f);
    EXPECT_NEAR(top->GetFader()->GetValue(), 1.0f, 0.01f) << "the top fades from 0.5 s";
    RunFor(0.5f);
    EXPECT_LT(top->GetFader()->GetValue(), 0.6f);
    RunFor(0.5f);
    EXPECT_NEAR(doors->GetTranslation().y, doorsY, 0.5f) << "the doors move from 1.5 s";
    RunFor(1.5f);
    EXPECT_NEAR(doors->GetTranslation().y - doorsY, 110.0f * 1.5f, 6.0f);
    RunFor(1.45f);
    EXPECT_FALSE(d->GetCubby(0)->IsActive() || d->GetCubby(1)->IsActive()) << "not before 4.5 s";
    EXPECT_FALSE(d->GetStonyPlate(0)->IsActive() || d->GetStonyPlate(1)->IsActive());
    RunFor(0.1f);
    EXPECT_NEAR(doors->GetTranslation().y - doorsY, 330.0f, 1.0f);
    EXPECT_TRUE(d->GetCubby(0)->IsActive() && d->GetCubby(1)->IsActive());
    EXPECT_TRUE(PointerShown(d->GetRiddlePointer()) && PointerShown(d->GetMatchingPointer()));
}

TEST_F(LocationDStoryTest, TheBoardTakesThreeWheelsOnItsEmptyAxes)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    TLocationD::sSubGame& d1 = d->D1();
    ActiveObject& axis1 = *Object(*d, "Axis1");
    ActiveObject& axis2 = *Object(*d, "Axis2");

    // The minigame left after stages: an eye per stage passed.
    d->mD1WheelsGameExit(0);
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(Running(d1, "_root.Eyes" + std::to_string(n))) << n;
    d->mD1WheelsGameExit(2);
    EXPECT_TRUE(Running(d1, "_root.Eyes1") && Running(d1, "_root.Eyes2"));
    EXPECT_FALSE(Running(d1, "_root.Eyes3") || Running(d1, "_root.Eyes4"));

    // One refusal: the item is kept in every row, and an empty mText means that the message
    // already in the box must stay.
    struct Row {
        const char* mItem;
        ActiveObject* mAxis;
        eUseResult mResult;
        const char* mText;
    };
    // An item for which the axis has no answer of its own, to tell UseNotHandled from a refusal
    // with words.
    static constexpr sItemDescriptor kStone = {"Stone", "Stone", "RubyDef"};
    // Kept aside for the first successful mounting below; the loop makes its own item for each
    // row.
    std::shared_ptr<Item> wheel = Make(*d, TLocationD::kWheel);
    const Row refusals[] = {
        {"Wheel", &axis1, UseWrongItem, "D1_WHEEL_ALREADY_INSERTED"},
        {"Machete", &axis2, UseWrongItem, "D_USE_MACHETE_AXIS"},
        {"Ruby", &axis2, UseWrongItem, "D_USE_RUBY_AXIS"},
        {"BlackRuby", &axis2, UseWrongItem, "D_USE_RUBY_AXIS"},
        {"Stone", &axis2, UseNotHandled, ""},
    };
    for (const Row& row : refusals) {
        SCOPED_TRACE(row.mItem);
        // Resets the box before each row. The Ruby and BlackRuby rows expect the same text, so
        // without this the second could pass on the words left by the first.
        d->ShowMessage("D1_TABLE_HINT", 0, 0.2f);
        const std::string item = row.mItem;
        std::shared_ptr<Item> used = item == "Wheel"       ? Make(*d, TLocationD::kWheel)
                                     : item == "Machete"   ? Make(*d, TLocationBase::kMachete)
                                     : item == "Ruby"      ? Make(*d, TLocationD::kRubies[0])
                                     : item == "BlackRuby" ? Make(*d, TLocationD::kBlackRuby)
                                                           : Make(*d, kStone);
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(d->mD1AxisUse(*row.mAxis, used), row.mResult);
        EXPECT_NE(used, nullptr) << "kept";
        EXPECT_EQ(MessageText(*d), *row.mText ? row.mText : "D1_TABLE_HINT");
    }

    // Axis2 belongs to index 0 of the front circles, while the scene paths and the flag carry the
    // axis's own number. Axis1 holds a wheel from the start, which is why WheelGlowIns1 lights
    // together with WheelGlowIns2.
    EXPECT_EQ(d->mD1AxisUse(axis2, wheel), UseDone);
    EXPECT_EQ(wheel, nullptr);
    EXPECT_TRUE(d->GetFrontCircles()[0]->IsActive());
    EXPECT_FALSE(d->GetFrontCircles()[1]->IsActive());
    EXPECT_TRUE(d->GetFlag(TLocationD::wheelOnAxis2));
    EXPECT_TRUE(Running(d1, "_root.WheelOnBoard2"));
    EXPECT_TRUE(Running(d1, "_root.WheelGlowIns1") && Running(d1, "_root.WheelGlowIns2")) << "the mounted wheels glow";
    EXPECT_FALSE(Running(d1, "_root.WheelGlowIns3"));
    wheel = Make(*d, TLocationD::kWheel);
    EXPECT_EQ(d->mD1AxisUse(axis2, wheel), UseWrongItem);
    EXPECT_EQ(MessageText(*d), "D1_WHEEL_ALREADY_INSERTED");
    EXPECT_NE(wheel, nullptr);

    EXPECT_EQ(d->mD1AxisUse(*Object(*d, "Axis3"), wheel), UseDone);
    EXPECT_FALSE(d->GetFlag(TLocationD::wheelsReady));
    wheel = Make(*d, TLocationD::kWheel);
    EXPECT_EQ(d->mD1AxisUse(*Object(*d, "Axis4"), wheel), UseDone);
    // The wheel that Axis1 had from the start is not counted: the three mounted here make the
    // board ready, and two were not enough.
    EXPECT_EQ(d->GetCounter(TLocationD::wheelsMounted), 3);
    EXPECT_TRUE(d->GetFlag(TLocationD::wheelsReady));
    EXPECT_EQ(MessageText(*d), "D1_TABLE_HINT2");
    EXPECT_TRUE(PointerShown(d->GetWheelsPointer()));
    EXPECT_EQ(d->GetTableObject()->GetButton()->GetOverCursor(), 13);
    EXPECT_EQ(d->GetTableObject()->GetDescription(), "");
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(Running(d1, "_root.WheelGlow" + std::to_string(n))) << n;

    // The board starts its minigame from the table, once at a time, and the same game again after leaving.
    ProfileAddCompletedGame("TMinigameWheels2D");
    ClickObject(*d, "Table");
    const std::shared_ptr<TMinigameWheels2D> wheels = WaitForTop<TMinigameWheels2D>();
    ASSERT_NE(wheels, nullptr);
    // The second launch calls the handler directly while the game is open. The screen count must
    // not change, even after 2.5 s in which a late screen could still appear.
    const int screens = App().GetScreenCount();
    d->mD1LaunchWheelsClick(*d->GetCentralCircle());
    RunFor(2.5f);
    EXPECT_EQ(App().GetScreenCount(), screens) << "once at a time";
    ASSERT_TRUE(ClickButton(wheels->GetMenu()->GetExitMinigameButton()));
    ASSERT_TRUE(WaitForScreen(d, 15.0f));
    EXPECT_FALSE(d->GetFlag(TLocationD::gateOpened)) << "leaving wins nothing";
    ClickObject(*d, "CentralCircle");
    // The board keeps its game object between visits, unlike the matching cubby, which makes a new
    // one. The test still holds the first game, so equal pointers mean the same object.
    EXPECT_EQ(WaitForTop<TMinigameWheels2D>(), wheels) << "the same game again";
}

// A new player's D, played by its script (walkthroughs/D.script): every minigame's tutorial still to come.
TEST_F(LocationDScriptTest, FromPlayThroughTheFacesCubbiesAndWheelsToCutsceneThreeAndE)
{
    ASSERT_NE(SettledMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    GetCurrentProfile()->SetCurrentLocation("TLocationD");
    // Checked beforehand so that the completed lessons found at the end can only come from this
    // run.
    ASSERT_FALSE(ProfileIsGameCompleted(TRiddleGame::kTutorialName));
    ASSERT_FALSE(ProfileIsGameCompleted(TwoMatchingMinigame::kClassName));
    ASSERT_FALSE(ProfileIsGameCompleted("TMinigameWheels2D"));

    // Looks up the top screen afresh at each mark and gives null when it is not D, so the script's
    // marks must stand where D is on top.
    const auto top = [this] { return std::dynamic_pointer_cast<TLocationD>(App().GetTopScreen()); };
    // Weak, so that the test does not itself keep D alive: the check after the script expects the
    // object to be gone.
    std::weak_ptr<TLocationD> left;
    PlayWalkthroughChecking(
        "D",
        {{"@doors-open",
          [&] {
              EXPECT_EQ(top()->GetCurrentSubGame(), &top()->D2());
              EXPECT_TRUE(top()->GetCubby(0)->IsActive()) << "the doors opened";
          }},
         {"@riddle-won",
          [&] {
              EXPECT_EQ(InventoryCount(*top(), "Wheel"), 1);
              EXPECT_TRUE(top()->IsStepDone(60));
          }},
         {"@continued",
          [&] {
              const std::shared_ptr<TLocationD> d = top();
              ASSERT_NE(d, nullptr);
              EXPECT_EQ(InventoryCount(*d, "Wheel"), 1) << "the cubby's wheel kept";
              EXPECT_TRUE(d->IsStepDone(60));
              EXPECT_EQ(d->GetCurrentSubGame(), &d->D2());
              // Opening the doors turns both cubbies on. This pair, one off and one on, therefore
              // shows that the riddle's win was kept as well as the opened doors.
              EXPECT_FALSE(d->GetCubby(0)->IsActive()) << "the riddle's cubby stays done";
              EXPECT_TRUE(d->GetCubby(1)->IsActive()) << "the doors stay open";
          }},
         {"@pictures-won", [&] { EXPECT_EQ(InventoryCount(*top(), "Wheel"), 2); }},
         {"@third-wheel", [&] { EXPECT_EQ(top()->GetCounter(TLocationD::wheelsPicked), 3); }},
         {"@wheels-set", [&] { EXPECT_TRUE(top()->GetFlag(TLocationD::wheelsReady)); }},
         {"@gate-open",
          [&] {
              left = top();
              EXPECT_TRUE(top()->GetFlag(TLocationD::gateOpened));
          }}});
    // A failed ASSERT inside the script player or a check leaves only that function, so the test
    // has to stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    RunFor(1.0f);
    EXPECT_TRUE(left.expired()) << "E replaced D";
    for (const char* lesson : {TRiddleGame::kTutorialName, TwoMatchingMinigame::kClassName, "TMinigameWheels2D"})
        EXPECT_TRUE(ProfileIsGameCompleted(lesson)) << lesson;
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationE");
    EXPECT_TRUE(LookupMisses().empty());
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos);
}

// With every lesson seen the games start at once: the same script ends in E.
TEST_F(LocationDScriptTest, WithTheLessonsSeenTheSameScriptEndsInE)
{
    ASSERT_NE(SettledMenu(), nullptr);
    ASSERT_TRUE(UseProfile(1));
    // Covers the three minigames only; the observation tutorial has its own entry and is marked
    // separately.
    SeenLessons();
    ProfileAddCompletedGame("ObservationTutorial");
    GetCurrentProfile()->SetCurrentLocation("TLocationD");
    PlayWalkthrough("D");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationE");
}

TEST_F(LocationDStoryTest, TheMatchingCubbyLeftByItsExitStaysShutAndItsNextClickOpensANewGame)
{
    const std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    SeenLessons();
    ProfileAddCompletedGame("ObservationTutorial");
    ClickObject(*d, "D1GotoD2");
    // Opens the cubbies without the three black eyes and the 4.5 s of the doors. The objects to
    // click are named Cuby1 and Cuby2, for GetCubby(0) and GetCubby(1).
    d->mD2EnableCubbys();
    ClickObject(*d, "Cuby2");
    std::shared_ptr<TwoMatchingMinigame> matching = WaitForTop<TwoMatchingMinigame>();
    ASSERT_NE(matching, nullptr);
    EXPECT_EQ(matching->GetInstance(), "First");
    RunFor(2.5f);
    ASSERT_TRUE(ClickButton(matching->GetMenu()->GetExitMinigameButton()));
    ASSERT_TRUE(WaitForScreen(d, 15.0f));
    RunFor(2.5f);
    // An active cubby can still be clicked: leaving the game keeps it so, and only the win below
    // turns it off and gives the wheel.
    EXPECT_TRUE(d->GetCubby(1)->IsActive()) << "shut";
    EXPECT_EQ(InventoryCount(*d, "Wheel"), 0);
    // Used only for comparing, never dereferenced. The test gives up its own share before the next
    // click, so it does not keep the left game alive.
    const TwoMatchingMinigame* first = matching.get();
    matching.reset();
    ClickObject(*d, "Cuby2");
    matching = WaitForTop<TwoMatchingMinigame>();
    ASSERT_NE(matching, nullptr);
    EXPECT_NE(matching.get(), first) << "a new game";
    RunFor(2.5f);
    // Skipping counts as a win: the cubby closes, its pointer goes, the wheel arrives and step 70
    // is done.
    matching->Skip();
    matching.reset();
    ASSERT_TRUE(WaitForScreen(d, 15.0f));
    RunFor(2.5f);
    EXPECT_FALSE(d->GetCubby(1)->IsActive());
    EXPECT_FALSE(PointerShown(d->GetMatchingPointer()));
    EXPECT_EQ(InventoryCount(*d, "Wheel"), 1);
    EXPECT_TRUE(d->IsStepDone(70));
}

TEST_F(LocationDStoryTest, TheGateRisesAndTheExitWithTheScratchUnfoundGivesItsTraceWithoutPointsThenLeaves)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    GetCurrentProfile()->SetCurrentLocation("TLocationD");
    const std::shared_ptr<ClipBase> gate = d->D1().mScene->GetClip("_root.Gate");
    const float gateY = gate->GetTranslation().y;
    d->mD1WheelsGameWon();
    EXPECT_TRUE(d->GetFlag(TLocationD::gateOpened));
    EXPECT_FALSE(PointerShown(d->GetWheelsPointer()));
    RunFor(3.2f);
    // Up is negative y here, so the gate rises by -155 while the doors of D2 sink by +330.
    EXPECT_NEAR(gate->GetTranslation().y - gateY, -155.0f, 2.0f) << "the gate rose";
    EXPECT_TRUE(d->IsStepDone(240));
    EXPECT_TRUE(Step270Open(*d));
    EXPECT_TRUE(d->D1().mScene->GetClip("_root.MacroE")->IsVisible());

    // Gives -1 when there are no statistics to read, so the expected 0 also proves that they are
    // being collected.
    const auto traces = [] {
        const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
        return stats && stats->GetCurrent() ? stats->GetCurrent()->mTracesFound : -1;
    };
    d->CloseMessageLayers();
    RunFor(0.5f);
    ClearSoundLog();
    // The only click on the exit: it finds the scratch and shows its message, and the departure
    // follows by itself once that message is over.
    ClickObject(*d, "Exit");
    EXPECT_TRUE(d->GetFlag(TLocationD::scratchTraceFound));
    EXPECT_EQ(traces(), 0) << "without points";
    EXPECT_EQ(MessageText(*d), "D1_SCRATCH_HINT");
    RunFor(1.0f);
    EXPECT_EQ(Played("SND_COMMON_NEXT_LOCATION"), 0) << "the message still shows";
    const std::shared_ptr<Cutscene> cutscene = WaitForTop<Cutscene>(30.0f);
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(Played("SND_COMMON_NEXT_LOCATION"), 1);
    EXPECT_EQ(d->GetCutscene(), cutscene);
    EXPECT_EQ(GetCurrentProfile()->GetCurrentLocation(), "TLocationD") << "no E before the cutscene ends";
}

TEST_F(LocationDStoryTest, ASaveBetweenTheRedRubyAndItsReturnAndAfterACubbyGoesOnFromThere)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    SeenLessons();
    ProfileAddCompletedGame("ObservationTutorial");
    ClickObject(*d, "D1GotoD2");
    // The cubby of the riddle, opened by its win.
    d->mD2EnableCubbys();
    ClickObject(*d, "Cuby1");
    std::shared_ptr<TRiddleGame> riddle = WaitForTop<TRiddleGame>();
    ASSERT_NE(riddle, nullptr);
    riddle->Skip();
    riddle.reset();
    ASSERT_TRUE(WaitForScreen(d, 15.0f));
    RunFor(2.5f);
    ASSERT_EQ(InventoryCount(*d, "Wheel"), 1);
    ASSERT_TRUE(d->IsStepDone(60));
    // 1.0 s after the second red ruby went in.
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<Item> ruby = Make(*d, TLocationD::kRubies[i]);
        d->mD2Face2Use(*Object(*d, "Face2"), ruby);
    }
    // Proves that the return is pending, so the save below really falls in the middle of it.
    ASSERT_FALSE(d->GetD2BackArrowObject()->IsActive());
    RunFor(1.0f);
    // The length of the output so far is the starting point of the search, which limits it to what
    // SaveState prints.
    const std::string before = Stdout();
    d->SaveState();
    EXPECT_EQ(Stdout().find("There is no function info", before.size()), std::string::npos);
    Leave(d);

    d = std::make_shared<TLocationD>(&App());
    Show(d);
    // Steps until the eight fire slots exist and the load request is served, waiting for resources
    // on the way. The limit of 2000 steps turns a load that never ends into a failure instead of a
    // hang.
    for (int i = 0; i < 2000 && (d->GetFireSlots().size() != 8 || d->IsLoadRequested()); ++i) {
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    ASSERT_FALSE(d->IsLoadRequested()) << "the save was read";
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
    const auto red1 = Image(d->D2(), "_root.Face2.red1");
    EXPECT_TRUE(red1->IsVisible());
    EXPECT_FALSE(d->GetD2BackArrowObject()->IsActive());
    // The save was made 1.0 s into the wait of 2.0 s, yet the arrow is still off 1.9 s after
    // loading: the wait starts again in full rather than with the second that was left.
    RunFor(1.9f);
    EXPECT_FALSE(d->GetD2BackArrowObject()->IsActive());
    RunFor(0.2f);
    EXPECT_TRUE(d->GetD2BackArrowObject()->IsActive()) << "through TLocationD::mD2ReturnRuby";
    EXPECT_FALSE(red1->IsVisible());
    ASSERT_TRUE(WaitBuilt(*d));
    RunFor(2.0f);
    EXPECT_EQ(InventoryCount(*d, "Ruby"), 2);
    EXPECT_EQ(InventoryCount(*d, "Wheel"), 1) << "the cubby's wheel stays the player's";
    EXPECT_TRUE(d->IsStepDone(60));
    EXPECT_FALSE(d->GetCubby(0)->IsActive());
    EXPECT_FALSE(PointerShown(d->GetRiddlePointer()));
}

TEST_F(LocationDStoryTest, TheObservationsPayOnceAndTheirTutorialComesOncePerLocation)
{
    std::shared_ptr<TLocationD> d = StartD();
    ASSERT_NE(d, nullptr);
    const auto observations = [] {
        const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
        return stats && stats->GetCurrent() ? stats->GetCurrent()->mObservationsFound : -1;
    };
    ASSERT_FALSE(ProfileIsGameCompleted("ObservationTutorial"));
    ClickObject(*d, "D1GotoD2");
    ASSERT_EQ(d->GetCurrentSubGame(), &d->D2());
    EXPECT_FALSE(d->WasObservationTutorialTried()) << "entering is no click of the modal layer";

    ClickObject(*d, "Skeleton");
    EXPECT_EQ(observations(), 1);
    EXPECT_EQ(MessageText(*d), "A_TUTORIAL_HINT_9") << "a fresh profile is told where the notes go";
    // That click was the first on D2's modal layer: the tutorial zooms on the skeleton with its long message.
    EXPECT_TRUE(d->WasObservationTutorialTried());
    RunFor(0.5f);
    EXPECT_EQ(d->GetPanelHint()->GetText(), "A_TUTORIAL_HINT_8");
    // Its words name what it waits for as the skeleton's own words do ("Old bones."), not "things" in general.
    const auto folded = [](std::wstring words) {
        // Lower case, and no full stops or spaces at the end, so that a phrase that stands alone
        // as a sentence can be found in the middle of a longer one.
        for (wchar_t& c : words)
            c = static_cast<wchar_t>(std::towlower(c));
        while (!words.empty() && (words.back() == L'.' || words.back() == L' '))
            words.pop_back();
        return words;
    };
    const std::wstring bones = folded(App().GetString(DTexts::kD2SkeletonObjectHint.mId));
    // An empty string is found in any text, so without this the next check would prove nothing.
    ASSERT_FALSE(bones.empty());
    EXPECT_NE(folded(App().GetString("A_TUTORIAL_HINT_8")).find(bones), std::wstring::npos)
        << "the lesson does not name the bones it points at";
    EXPECT_TRUE(d->GetPanelHint()->IsActive());
    EXPECT_FALSE(ProfileIsGameCompleted("ObservationTutorial"));
    // The zoomed skeleton takes the click that ends the zoom, and with it the tutorial.
    ASSERT_TRUE(ClickButton(d->GetSkeleton()->GetButton()));
    RunFor(0.5f);
    EXPECT_TRUE(ProfileIsGameCompleted("ObservationTutorial"));
    EXPECT_FALSE(d->GetPanelHint()->IsActive());
    EXPECT_EQ(observations(), 1) << "the skeleton pays once";
    d->CloseMessageLayers();
    RunFor(0.5f);
    ClickObject(*d, "StonyPlate1");
    EXPECT_EQ(observations(), 2);
    EXPECT_EQ(MessageText(*d), "D2_RELIEFS_HINT");
    d->CloseMessageLayers();
    RunFor(0.5f);
    ClickObject(*d, "Reliefs");
    EXPECT_EQ(observations(), 2) << "the reliefs and the plates are one observation";
    EXPECT_FALSE(d->GetPanelHint()->IsActive()) << "no second tutorial";
    Leave(d);

    // Tried once per location object; with the tutorial done the skeleton has its own words.
    d = StartD();
    ASSERT_NE(d, nullptr);
    ClickObject(*d, "D1GotoD2");
    EXPECT_FALSE(d->WasObservationTutorialTried());
    ClickObject(*d, "Skeleton");
    EXPECT_EQ(MessageText(*d), "D2_SKELETON_HINT");
    RunFor(0.5f);
    // Tried does not mean shown: with the tutorial done in the profile, the first click in D2
    // still sets this mark, but the panel stays hidden.
    EXPECT_TRUE(d->WasObservationTutorialTried());
    EXPECT_FALSE(d->GetPanelHint()->IsActive()) << "the tutorial is done";
}

} // namespace
} // namespace Mivo
