// The memory board in the running game, played through the fixture's input: the build and the hole glimmer,
// the fall, the gems and their judging, the story from the chink to the exit, leaving and coming back, skip and
// the effects.
#include "support/LocationFixture.h"
#include "support/StatsScenes.h"

#include "base/ICursorManager.h"
#include "base/System.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/LocationD.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/CommonTexts.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/TransformTree.h"
#include "scene/pyxParticleManager.h"
#include "scene/pyxParticleSystem.h"
#include "sound/SoundManager.h"
#include "tools/qm-data/MemoBoardData.h"
#include "widgets/ButtonEx.h"
#include "widgets/Widget.h"

#include <algorithm>
#include <typeinfo>
#include "widgets/WidgetManager.h"
#include <cmath>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// A board that notes every sound it asks for, with its pan and volume.
class RecordingMemoBoard : public TMemoBoard {
public:
    // One request as the board made it, noted before it is passed on, so the pan and volume are
    // the values the board computed.
    struct sSound {
        std::string mName;
        int mPan;
        double mVolume;
    };
    using TMemoBoard::TMemoBoard;
    // The request is noted first and then handed to the real method, so the sound still plays and
    // also reaches the fixture's sound log that Played() counts.
    bool PlaySound(const std::string& name, int pan, double volume, bool looping, float stopAfter,
                   bool fadeOnStop) override
    {
        mSounds.push_back({name, pan, volume});
        return TMemoBoard::PlaySound(name, pan, volume, looping, stopAfter, fadeOnStop);
    }
    // Copies out the requests for one name in the order they were made, so the size of the result
    // is how often the sound was asked for.
    std::vector<sSound> Sounds(const std::string& name) const
    {
        std::vector<sSound> sounds;
        for (const sSound& sound : mSounds)
            if (sound.mName == name)
                sounds.push_back(sound);
        return sounds;
    }

    std::vector<sSound> mSounds;
};

// The tests act through clicks and pointer moves where they can and step the game's time by hand.
// Start() goes through the factory and the profile's file; ShowRecording() puts up a board whose
// sounds can be read back. Both leave the board with its arrival text gone and a listener filling
// mEvents.
class MemoBoardTest : public LocationFixture {
protected:
    // Strict lookups are on for the whole fixture. The bat test has to turn them off before it
    // runs the board with a clip removed.
    bool StrictLookups() const override { return true; }

    // The board from the factory on profile 1 (with its progress keys set first when given), built and set up.
    std::shared_ptr<TMemoBoard> Start(const std::function<void(PlayerProfile&)>& before = nullptr)
    {
        // Without a callback the profile is left to StartByName. With one, the keys must be set
        // and saved before the start, because values that are only in memory would be lost when
        // the file is read.
        if (before) {
            const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
            before(*profile);
            // The start reads the profile from its file.
            EXPECT_TRUE(SaveCurrentProfile());
        }
        const auto board = std::dynamic_pointer_cast<TMemoBoard>(StartByName("TMemoBoard", 1));
        EXPECT_NE(board, nullptr);
        if (board) {
            // The listener is attached once the board is up, so mEvents begins with what is
            // reported from here on and not with the start itself.
            CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
            RunFor(0.1f);
            // The arrival text of a first visit is clicked away.
            if (board->GetPanelHint()->IsActive())
                DismissMessage();
        }
        return board;
    }
    // A recording board shown over the menu on profile 1 with the stored progress, built and set up.
    std::shared_ptr<RecordingMemoBoard> ShowRecording(const std::function<void(PlayerProfile&)>& before)
    {
        // Here the keys are set on the profile in memory and not saved, because the board is made
        // directly and not started from the file. It has to be made directly, as the factory's
        // name would give a plain TMemoBoard that records nothing.
        const std::shared_ptr<PlayerProfile> profile = UseProfile(1);
        if (before)
            before(*profile);
        const auto board = std::make_shared<RecordingMemoBoard>(&App());
        Show(board);
        EXPECT_TRUE(WaitForLoading());
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
        RunFor(0.1f);
        if (board->GetPanelHint()->IsActive())
            DismissMessage();
        return board;
    }
    // Until the accept button takes clicks, then a click on it; false when it never does.
    bool PressAcceptWhenReady(TMemoBoard& board)
    {
        // At most 700 steps of 0.01 s, so the wait gives up after 7 s. A button that is already
        // active costs no time at all.
        for (int i = 0; i < 700 && !board.GetAcceptButton()->IsActive(); ++i)
            RunFor(0.01f);
        // The button is asked again after the loop, because the loop also ends when the time has
        // run out. Then no click is made and the caller's assertion fails.
        return board.GetAcceptButton()->IsActive() && ClickAccept(board);
    }
    // Counts the systems present at this moment, not those ever started, so the tests take a
    // number before an action and compare it with the one after. Empty places in the manager are
    // skipped.
    int ParticlesNamed(TMemoBoard& board, const std::string& name) const
    {
        int count = 0;
        const std::shared_ptr<PYX::pyxParticleManager> particles = board.GetParticleManager();
        for (int i = 0; i < particles->GetCount(); ++i)
            if (particles->GetSystem(i) && particles->GetSystem(i)->mName == name)
                ++count;
        return count;
    }
    // The stored progress of a player who left with the board game at this point.
    static std::function<void(PlayerProfile&)> Stored(int count, bool inMinigame, bool ended, bool tutorialDone)
    {
        // The values are captured by copy, since the function runs later, inside Start() or
        // ShowRecording(), when the arguments of this call are gone.
        return [=](PlayerProfile& profile) {
            profile.SetBool(TMemoBoard::kSavedKey, true);
            profile.SetInt(TMemoBoard::kItemsCountKey, count);
            profile.SetBool(TMemoBoard::kInMinigameKey, inMinigame);
            profile.SetBool(TMemoBoard::kEndedKey, ended);
            profile.SetBool(TMemoBoard::kCrystalFoundKey, true);
            profile.SetBool(TMemoBoard::kVerifyShownKey, tutorialDone);
            profile.SetBool(TMemoBoard::kPickupShownKey, tutorialDone);
            // The completed game and the two stored flags are set together, because a stored false
            // flag would win over the completed game and the tutorials would come again.
            if (tutorialDone)
                profile.AddCompletedGame(TMemoBoard::kTutorialName);
        };
    }
    static MivoVector2 HolePoint(const TMemoBoard& board, int k)
    {
        // Hole offsets are relative to the board's position, so the point holds only for where the
        // board is now: at (509, 285) an offset of (10, -20) gives (519, 265). Ask again after the
        // board has fallen.
        const MivoVector2 at = board.GetBoardBody()->GetPosition();
        const TMemoBoard::sHole& hole = board.GetHoleOffsets()[static_cast<size_t>(k)];
        return MivoVector2(at.x + static_cast<float>(hole.x), at.y + static_cast<float>(hole.y));
    }
    // The board's object of that name in its sub-scene; null when there is none.
    static std::shared_ptr<ActiveObject> Object(TMemoBoard& board, const std::string& name)
    {
        // The first object with the name decides. Null comes back when no object has it, and also
        // when the one found is not an ActiveObject.
        for (const std::shared_ptr<BaseObject>& object : board.GetOwnSubGame().mObjects)
            if (object && object->GetName() == name)
                return std::dynamic_pointer_cast<ActiveObject>(object);
        return nullptr;
    }
    // Presses the accept button by a click where it is.
    bool ClickAccept(TMemoBoard& board) { return ClickObject(*board.GetAcceptButton()); }
    // Until the stage is active (the board has landed); false after the seconds.
    bool WaitForLanding(TMemoBoard& board, float seconds = 5.0f)
    {
        // Looks every 0.05 s, about 100 times for the default 5 s, so a landing is noticed up to
        // 0.05 s late. Tests that need the exact time step by themselves.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f) && !board.IsStageActive(); ++i)
            RunFor(0.05f);
        return board.IsStageActive();
    }
    // What takes a click at the point, for the messages of failures.
    std::string WhoIsAt(TMemoBoard& board, int x, int y)
    {
        // Asks the widget manager for the widget at the point, then compares it with the buttons
        // of the board's objects, the gems and the layers in turn. An unknown widget is named by
        // its type, so a failure message still says something.
        Widget* w = App().GetWidgetManager()->GetWidgetAt(x, y, nullptr, nullptr);
        if (w == nullptr)
            return "nothing";
        for (const auto& o : board.GetOwnSubGame().mObjects)
            if (o && o->GetButton().get() == w)
                return o->GetName();
        // NextGemToCarry() compares this text with its own "gem k", so the two spellings have to
        // stay the same.
        for (int g = 0; g < board.GetGemCount(); ++g)
            if (board.GetGemButton(g).get() == w)
                return "gem " + std::to_string(g);
        if (w == board.GetPanelLayer().get())
            return "panel layer";
        if (w == board.GetMessageLayer().get())
            return "message layer";
        if (w == board.GetModalLayer().get())
            return "modal layer";
        if (w == board.GetBlockingLayer().get())
            return "blocking layer";
        return typeid(*w).name();
    }
    // Gem k picked up by a click on it, carried to the point and dropped by a click there.
    void CarryGem(TMemoBoard& board, int k, const MivoVector2& to)
    {
        const MivoVector2 at = board.GetGemBody(k)->GetPosition();
        // The trace names what really lies at the gem's point, so a failed pick-up shows at once
        // whether another gem or a layer took the click.
        SCOPED_TRACE(WhoIsAt(board, static_cast<int>(at.x), static_cast<int>(at.y)) + " at gem " + std::to_string(k) + " (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        // Gem buttons are numbered upwards from kGemButtonBase, so gem 2 has the id kGemButtonBase
        // + 2. A failed assertion leaves only this helper; the calling test goes on and has to
        // check the result itself.
        ASSERT_TRUE(ClickWidget(TMemoBoard::kGemButtonBase + k)) << "gem " << k;
        ASSERT_EQ(board.GetDraggedGem(), board.GetGemBody(k));
        // The step between the move and the click lets the gem follow the pointer first, so the
        // drop is judged at the target and not where the gem was picked up.
        MoveTo(to.x, to.y);
        Step();
        Click(to.x, to.y);
        Step();
    }
    // The next gem a player would carry home: one out of place that lies on top where it is and whose hole is
    // free; -1 when there is none.
    int NextGemToCarry(TMemoBoard& board)
    {
        // Tries the gems from index 0 up and takes the first that fits, so the choice is the same
        // for the same layout. -1 means either that all gems are home or that those left over are
        // covered or have their hole blocked.
        for (int k = 0; k < board.GetGemCount(); ++k) {
            if (board.IsGemInItsHole(k))
                continue;
            const MivoVector2 at = board.GetGemBody(k)->GetPosition();
            const MivoVector2 hole = HolePoint(board, k);
            // A gem covered by another would send the click to the wrong gem, and a hole with
            // something lying in it would not take the carried one, so both must be clear before
            // CarryGem() is used.
            if (WhoIsAt(board, static_cast<int>(at.x), static_cast<int>(at.y)) == "gem " + std::to_string(k) &&
                board.IsPointFree(hole.x, hole.y))
                return k;
        }
        return -1;
    }
    // Clicks away a modal message or balloon by a click on its layer.
    void DismissMessage() { Click(940.0f, 450.0f); Step(); }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            // Takes the part between the listener's prefix and the last colon. In
            // "T:LocationFinished:TMemoBoard" the last colon is at index 18, so 16 characters from
            // index 2 give "LocationFinished".
            const std::string name = e.substr(2, e.rfind(':') - 2);
            // The level reports are dropped, so the expected lists hold only what the board's own
            // play leads to.
            if (name != "LevelStarted" && name != "LevelLeft")
                events.push_back(name);
        }
        return events;
    }
    int Played(const std::string& sound) const
    {
        // The log marks a looping start with a suffix, so both spellings count as one play of the
        // sound.
        return static_cast<int>(std::count_if(SoundLog().begin(), SoundLog().end(), [&](const std::string& entry) {
            return entry == "play " + sound || entry == "play " + sound + " looping";
        }));
    }

    // The raw entries in the listener's form, prefix and class name included. Tests clear it to
    // look at one stretch of play; Events() gives the bare names.
    std::vector<std::string> mEvents;
};

TEST_F(MemoBoardTest, AFreshVisitShowsTwoGemsInTheirHolesAndGlimmersWithTheHoleHint)
{
    // The glimmer particle is read through a static method and so is shared by all scenes. Its
    // value is kept here to check at the end that leaving the board has put it back.
    const std::string before = TakeUseGamesBase::GetGlimmerParticle();
    EXPECT_EQ(before, "PARTICLE_COMMON_GLIMMERING");
    const auto board = Start();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TakeUseGamesBase::GetGlimmerParticle(), "PARTICLE_HOLE_HINT");
    EXPECT_EQ(board->GetGemCount(), 2);
    EXPECT_FALSE(board->IsCrystalFound());
    EXPECT_FALSE(board->IsInMinigame());
    EXPECT_FALSE(board->GetAcceptButton()->IsActive());
    EXPECT_FALSE(board->GetExit()->IsActive());
    for (int k = 0; k < 2; ++k) {
        const MivoVector2 at = board->GetGemBody(k)->GetPosition();
        const MivoVector2 hole = HolePoint(*board, k);
        // A fresh board has its gems exactly on their holes, which shows the player the
        // arrangement before the fall scatters it.
        EXPECT_FLOAT_EQ(at.x, hole.x);
        EXPECT_FLOAT_EQ(at.y, hole.y);
        EXPECT_TRUE(board->IsGemInItsHole(k));
    }
    EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().x, 509.0f);
    EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().y, 285.0f);
    // The floor and the walls are static values of BouncingBody, used by every body, so the board
    // has to set them to its own box of 357 to 667 across and 565 at the bottom.
    EXPECT_FLOAT_EQ(BouncingBody::GetFloorY(), 565.0f);
    EXPECT_FLOAT_EQ(BouncingBody::sLeftWall, 357.0f);
    EXPECT_FLOAT_EQ(BouncingBody::sRightWall, 667.0f);

    std::vector<int> steps;
    for (const auto& hint : board->GetHints())
        steps.push_back(hint->GetStep());
    EXPECT_EQ(steps, (std::vector<int>{10, 20, 30, 40}));
    // What was reported up to here is dropped, so the list below holds only what quitting causes.
    mEvents.clear();
    ASSERT_NE(QuitToMenu(), nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"LocationFinished"}));
    EXPECT_EQ(TakeUseGamesBase::GetGlimmerParticle(), before) << "other scenes glimmer as before";
    // Nothing was played, yet leaving marks the progress as saved, with the two gems the visit
    // began with.
    EXPECT_TRUE(GetCurrentProfile()->GetBool(TMemoBoard::kSavedKey, false));
    EXPECT_EQ(GetCurrentProfile()->GetInt(TMemoBoard::kItemsCountKey, 0), 2);
}

// The launch, each stage played by carrying the gems home, the tutorials once, the end and the exit to D.
TEST_F(MemoBoardTest, APlayerFindsTheCrystalPlaysThreeStagesAndLeavesForLocationD)
{
    const auto board = Start();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(Object(*board, "Chink"), nullptr);
    ASSERT_TRUE(ClickObject(*Object(*board, "Chink")));
    RunFor(0.2f);
    EXPECT_EQ(Played("SOUND_MEMO_WATER"), 1);
    ASSERT_NE(FindItem("HiddenCrystal"), nullptr);
    ASSERT_TRUE(PickUp("HiddenCrystal"));
    // Anything but the crystal is not taken by the slot.
    ASSERT_TRUE(UseItemOn("Machete", "HiddenCrystalSlot"));
    RunFor(0.2f);
    // No launcher exists until the right item is in the slot, so a null pointer is the proof that
    // the wrong item did nothing.
    EXPECT_EQ(board->GetLauncher(), nullptr);
    ASSERT_TRUE(PutCarriedItemBackByClick(*board));
    const auto setCrystal = board->GetScene()->GetContentAs<TImageExRenderable>("_root.SlotCrystal");
    ASSERT_NE(setCrystal, nullptr);
    EXPECT_FALSE(setCrystal->IsVisible()) << "the slot empty";
    ASSERT_TRUE(UseItemOn("HiddenCrystal", "HiddenCrystalSlot"));
    RunFor(0.2f);
    ASSERT_NE(board->GetLauncher(), nullptr);
    EXPECT_EQ(FindItem("HiddenCrystal"), nullptr) << "the crystal is used up";
    EXPECT_TRUE(setCrystal->IsVisible()) << "the crystal drawn in its slot";
    EXPECT_EQ(Played("SOUND_MEMO_BIG_JEWEL_INSERT"), 1);

    ASSERT_NE(board->GetExitArrow(), nullptr);
    // The arrow may have no clip yet or a hidden one; both mean that the player does not see it.
    EXPECT_FALSE(board->GetExitArrow()->GetClip() && board->GetExitArrow()->GetClip()->IsVisible());
    ASSERT_TRUE(ClickObject(*board->GetLauncher()));
    RunFor(0.5f);
    EXPECT_TRUE(board->IsInMinigame());
    EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_LAUNCH");
    EXPECT_EQ(board->GetMenu()->GetMode(), 2);
    int stage = 0;
    // Stage 0 has two gems, stage 1 three and stage 2 four. The separate stage number picks out
    // the first stage, the only one with tutorials.
    for (int gems = 2; gems <= 4; ++gems, ++stage) {
        SCOPED_TRACE("stage of " + std::to_string(gems) + " gems");
        ASSERT_EQ(board->GetGemCount(), gems);
        if (stage > 0) {
            // Between stages the accept button comes back with a delay, so it is awaited for up to
            // 6 s. In the first stage it must be ready at once.
            for (int i = 0; i < 600 && !board->GetAcceptButton()->IsActive(); ++i)
                RunFor(0.01f);
            ASSERT_TRUE(board->GetAcceptButton()->IsActive());
        }
        // The first press ends the zoom of the launch tutorial too.
        ASSERT_TRUE(ClickAccept(*board));
        if (stage == 0) {
            RunFor(1.5f);
            EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_PICKUP_GEMS");
            DismissMessage();
        }
        ASSERT_TRUE(WaitForLanding(*board));
        if (stage > 0) {
            RunFor(1.5f);
            EXPECT_FALSE(board->GetHintHint()->IsActive()) << "the tutorial comes once";
        }
        // A gem that fell onto its own hole lies there already: a player carries home only the others.
        for (int carried = 0; carried < gems && board->IsStageActive(); ++carried) {
            const int k = NextGemToCarry(*board);
            ASSERT_GE(k, 0) << "no gem can be carried home";
            CarryGem(*board, k, HolePoint(*board, k));
            EXPECT_TRUE(board->IsGemInItsHole(k)) << k;
            if (stage > 0) {
                EXPECT_FALSE(board->GetHintHint()->IsActive()) << "the tutorial comes once";
            }
            if (stage == 0 && carried == 0) {
                // The first drop: the verify tutorial zooms onto the accept button, then the reset balloon.
                EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_VERIFY");
                EXPECT_TRUE(board->IsTutorialMessageOpen());
                // This press answers the lesson and closes its zoom. The reset balloon follows and
                // keeps the button inactive until it is clicked away.
                ASSERT_TRUE(ClickAccept(*board));
                RunFor(0.3f);
                EXPECT_FALSE(board->IsTutorialMessageOpen());
                EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_RESET");
                EXPECT_FALSE(board->GetAcceptButton()->IsActive()) << "not before the reset balloon is gone";
                DismissMessage();
                RunFor(0.3f);
                // The tutorial is entered as a completed game only after both balloons of the
                // first drop are done.
                EXPECT_TRUE(ProfileIsGameCompleted("MemoGame"));
                EXPECT_TRUE(board->GetAcceptButton()->IsActive());
            }
        }
        EXPECT_FALSE(board->IsStageActive()) << "the last gem in its hole wins without accept";
        // After the second and the third gem count the next stage needs a little over 5 s to be
        // set up; after the last one the exit opens within 3.2 s.
        RunFor(gems < 4 ? 5.2f : 3.2f);
    }
    EXPECT_TRUE(board->IsMinigameEnded());
    EXPECT_FALSE(board->IsInMinigame());
    EXPECT_TRUE(board->GetExit()->IsActive());
    ASSERT_NE(board->GetExitArrow()->GetClip(), nullptr);
    EXPECT_TRUE(board->GetExitArrow()->GetClip()->IsVisible());
    EXPECT_GE(Played("SND_COMMON_MACRO_PTR"), 1);
    // The machete gives the wrong action and the crystal the correct one. After that each stage
    // reports a single CorrectMove, however many gems were carried, because the report belongs to
    // the won arrangement and not to the single gem.
    EXPECT_EQ(Events(), (std::vector<std::string>{"WrongItemAction", "CorrectItemAction", "StageStarted", "CorrectMove", "StageCompleted", "StageStarted",
                                                  "CorrectMove", "StageCompleted", "StageStarted", "CorrectMove",
                                                  "StageCompleted", "MinigameCompleted"}));

    // A double click on the exit hands over once.
    mEvents.clear();
    // The screen count is taken before the exit is clicked. An unchanged count afterwards means
    // that one location replaced the board and that the second click did not put another on top.
    const int screens = App().GetScreenCount();
    const std::shared_ptr<ButtonEx> exit = board->GetExit()->GetButton();
    // Both clicks come before the hand-over's first frame, as on a slow frame.
    ASSERT_TRUE(ClickInOneFrame({exit, exit}));
    const std::shared_ptr<TLocationD> next = WaitForTop<TLocationD>(20.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetClassName(), "TLocationD");
    EXPECT_EQ(App().GetScreenCount(), screens) << "the board replaced by one location";
    RunFor(0.5f);
    // Counts the full entry with the class name, so the LocationFinished of another location could
    // not be taken for the board's.
    EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "T:LocationFinished:TMemoBoard"), 1);
    EXPECT_TRUE(LookupMisses().empty());
}

// A first drop that wins the stage (the other gem fell into its own hole) would leave the check's lesson
// zoomed onto an accept button the win disables, with nothing to end it: the lesson waits for the next drop.
TEST_F(MemoBoardTest, AFirstDropThatWinsTheStageLeavesTheCheckLessonForTheNextStage)
{
    const auto board = Start();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(ClickObject(*Object(*board, "Chink")));
    RunFor(0.2f);
    ASSERT_TRUE(PickUp("HiddenCrystal"));
    ASSERT_TRUE(UseItemOn("HiddenCrystal", "HiddenCrystalSlot"));
    RunFor(0.2f);
    ASSERT_NE(board->GetLauncher(), nullptr);
    ASSERT_TRUE(ClickObject(*board->GetLauncher()));
    RunFor(0.5f);
    ASSERT_TRUE(ClickAccept(*board));
    RunFor(1.5f);
    ASSERT_EQ(board->GetHintHint()->GetText(), CommonTexts::kMemoTutPickupGems.mId);
    DismissMessage();
    ASSERT_TRUE(WaitForLanding(*board));
    RunFor(1.0f);
    // One gem lies in its own hole already, the other is carried home.
    const int carried = NextGemToCarry(*board);
    ASSERT_GE(carried, 0);
    // With two gems the other index is 1 minus this one: 0 gives 1 and 1 gives 0.
    const int other = 1 - carried;
    const MivoVector2 home = HolePoint(*board, other);
    // The gem is put on its hole by hand, since where it falls is random. Stop() takes away its
    // remaining speed, or it would move off the hole again.
    board->GetGemBody(other)->SetPosition(home.x, home.y);
    board->GetGemBody(other)->Stop();
    ASSERT_TRUE(board->IsGemInItsHole(other));
    CarryGem(*board, carried, HolePoint(*board, carried));
    EXPECT_FALSE(board->IsStageActive()) << "won by the drop";
    EXPECT_FALSE(board->IsTutorialMessageOpen());
    // The flag must still be false here, because a lesson marked as shown would not come in the
    // next stage.
    EXPECT_FALSE(board->IsVerifyTutorialShown());
    // The text alone proves nothing, as an inactive balloon may still hold an old one, so both the
    // activity and the text are asked.
    EXPECT_FALSE(board->GetHintHint()->IsActive() && board->GetHintHint()->GetText() == "MEMO_TUT_VERIFY");

    // The next stage's first drop that leaves it running brings the lesson, and its accept ends it.
    RunFor(5.2f);
    ASSERT_EQ(board->GetGemCount(), 3);
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForLanding(*board));
    RunFor(1.0f);
    // Usually the first drop brings the lesson. The loop allows more, up to one for each of the
    // three gems, and stops as soon as the lesson is shown or the stage is over.
    for (int i = 0; i < 3 && !board->IsVerifyTutorialShown() && board->IsStageActive(); ++i) {
        const int k = NextGemToCarry(*board);
        ASSERT_GE(k, 0);
        CarryGem(*board, k, HolePoint(*board, k));
    }
    ASSERT_TRUE(board->IsStageActive());
    EXPECT_TRUE(board->IsTutorialMessageOpen());
    EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_VERIFY");
    ASSERT_TRUE(ClickAccept(*board));
    RunFor(0.3f);
    EXPECT_FALSE(board->IsTutorialMessageOpen());
    EXPECT_EQ(board->GetHintHint()->GetText(), "MEMO_TUT_RESET");
}

TEST_F(MemoBoardTest, TheBoardLandsWithoutABounceAndEachGemSoundsAndIsKickedOnItsFirstHitOnly)
{
    const auto board = ShowRecording(Stored(3, true, false, true));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetGemCount(), 3);
    // The position is the body's centre and y grows downwards, so at rest the centre lies half the
    // board's height above the floor at 565.
    const float restY = 565.0f - board->GetBoardBody()->GetHalfHeight();
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    EXPECT_FALSE(board->GetAcceptButton()->IsActive()) << "no second fall meanwhile";
    float seconds = 0.0f;
    // The largest y seen is the lowest point on the screen. If it equals the resting height, the
    // board did not sink through the floor in any step of the fall.
    float lowest = 0.0f;
    for (; seconds < 4.0f && !board->IsStageActive(); seconds += 0.01f) {
        // Single steps and not longer runs, so that the landing is caught in the very step in
        // which the stage becomes active.
        Step();
        lowest = std::max(lowest, board->GetBoardBody()->GetPosition().y);
    }
    ASSERT_TRUE(board->IsStageActive());
    EXPECT_LE(seconds, 3.0f);
    EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().y, restY);
    EXPECT_FLOAT_EQ(lowest, restY);
    EXPECT_EQ(board->Sounds("SOUND_BOARD_COLLISION").size(), 1u);
    const std::shared_ptr<ClipBase> shake = board->GetScene()->GetClip("_root.shake3");
    ASSERT_NE(shake, nullptr);
    // The shake needs a moment before it has moved the wall, and it has to be looked at before it
    // dies out: by the end of the 300 steps below the clips are back at zero.
    RunFor(0.05f);
    EXPECT_NE(shake->GetTranslation().y, 0.0f) << "the wall shakes";
    for (int i = 0; i < 300; ++i) {
        Step();
        EXPECT_FLOAT_EQ(board->GetBoardBody()->GetPosition().y, restY) << "no bounce";
    }
    for (const char* name : {"_root.shake1", "_root.shake2", "_root.shake3"}) {
        EXPECT_FLOAT_EQ(board->GetScene()->GetClip(name)->GetTranslation().x, 0.0f) << name;
        EXPECT_FLOAT_EQ(board->GetScene()->GetClip(name)->GetTranslation().y, 0.0f) << name;
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(board->GetGemBody(k)->IsAtRest()) << k;

    // Gems bounce more than once, yet each sounds once, with its volume and its pan from its place.
    const auto hits = board->Sounds("SOUND_ITEM_COLLISION");
    ASSERT_EQ(hits.size(), 3u);
    for (const auto& hit : hits) {
        EXPECT_GE(hit.mVolume, 0.05);
        EXPECT_LE(hit.mVolume, 1.0);
        // The pan is the gem's x as a part of 667, times 120. The left wall at 357 gives 64 after
        // truncation and the right wall at 667 gives 120, so a gem within the box stays between
        // the two.
        EXPECT_GE(hit.mPan, static_cast<int>(357.0f / 667.0f * 120.0f));
        EXPECT_LE(hit.mPan, 120);
    }
}

TEST_F(MemoBoardTest, AGemHittingAWallStraightGetsASidewaysSpeedTheBounceTurns)
{
    const auto board = ShowRecording(Stored(2, true, false, true));
    ASSERT_NE(board, nullptr);
    BouncingBody& gem = *board->GetGemBody(0);
    struct Case {
        float mVx;
        int mSide;
        float mExpectedVx;
    };
    // A gem with no sideways speed gets 0.1 from a wall, with the sign depending on which wall,
    // and nothing from the floor. The last row shows that a speed the gem already has is left as
    // it is.
    const Case cases[] = {
        {0.0f, BouncingBody::SideLeftWall, 0.1f},
        {0.0f, BouncingBody::SideRightWall, -0.1f},
        {0.0f, BouncingBody::SideFloor, 0.0f},
        {2.0f, BouncingBody::SideRightWall, 2.0f},
    };
    for (const Case& c : cases) {
        gem.SetPosition(500.0f, 300.0f);
        gem.SetVelocity(c.mVx, 3.0f);
        // The handler is called directly, without a step of the physics, so the speeds read
        // afterwards are the handler's own change and not the bounce's.
        board->OnGemHit(&gem, c.mSide);
        EXPECT_FLOAT_EQ(gem.GetVelocity().x, c.mExpectedVx) << c.mSide;
        EXPECT_FLOAT_EQ(gem.GetVelocity().y, 3.0f);
        const auto sound = board->mSounds.back();
        EXPECT_EQ(sound.mName, "SOUND_ITEM_COLLISION");
        // The gem is placed at x 500 for every row, so the pan is 500 / 667 * 120 = 89.96, cut to
        // 89.
        EXPECT_EQ(sound.mPan, static_cast<int>(500.0f / 667.0f * 120.0f));
        // The volume is the square of the speed divided by 25: with (0, 3) it is 9 / 25 = 0.36,
        // with (2, 3) it is 13 / 25 = 0.52. The sideways 0.1 is not yet in it.
        EXPECT_NEAR(sound.mVolume, (c.mVx * c.mVx + 9.0f) / 25.0f, 1e-5);
    }
    // A gem under the board's centre gets only the random part of the kick.
    gem.SetPosition(board->GetBoardBody()->GetPosition().x, 300.0f);
    // The kick has a random part, so one call would prove little; twenty calls must all stay
    // within -15 and 15. The downward speed is not random and comes out as 2 from 3 each time.
    for (int i = 0; i < 20; ++i) {
        gem.SetVelocity(0.0f, 3.0f);
        board->KickGem(&gem, BouncingBody::SideFloor);
        EXPECT_GE(gem.GetVelocity().x, -15.0f);
        EXPECT_LT(gem.GetVelocity().x, 15.0f);
        EXPECT_FLOAT_EQ(gem.GetVelocity().y, 2.0f);
    }
}

TEST_F(MemoBoardTest, OnlyItsOwnHoleCountsForAGemAndACheckOfSwappedGemsCostsAMoveTheSecondTime)
{
    const auto board = ShowRecording(Stored(2, true, false, true));
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForLanding(*board));
    mEvents.clear();
    // FindHoleIndex() counts holes from 0 while the board's objects are numbered from 1, hence the
    // + 1.
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(board->GetBoardObject(TMemoBoard::FindHoleIndex(board->GetHoleOffsets()[k]) + 1)->IsGlimmering());

    // Let go where there is no hole: it falls again and is drawn over the other gem.
    const int first = NextGemToCarry(*board);
    ASSERT_GE(first, 0);
    CarryGem(*board, first, MivoVector2(420.0f, 120.0f));
    EXPECT_FALSE(board->GetGemBody(first)->IsAtRest());
    // Children are drawn in order, so the last one lies on top. The dropped gem is moved there, or
    // it could fall behind the other one.
    EXPECT_EQ(board->GetGemGroup()->GetChild(board->GetGemGroup()->GetChildCount() - 1), board->GetGemTree(first));
    // The dropped gem must have come to rest before the holes are asked for, since a moving gem
    // could lie over one of them.
    RunFor(2.0f);

    // The two gems in each other's holes: they fit and stay, but neither counts.
    const MivoVector2 hole0 = HolePoint(*board, 0);
    const MivoVector2 hole1 = HolePoint(*board, 1);
    // Gem 0 normally goes first, into hole 1. When something lies on hole 0, gem 1 is carried
    // first instead.
    int order[2] = {0, 1};
    if (!board->IsPointFree(hole0.x, hole0.y))
        std::swap(order[0], order[1]);
    for (const int k : order) {
        SCOPED_TRACE("gem " + std::to_string(k));
        const MivoVector2 other = k == 0 ? hole1 : hole0;
        CarryGem(*board, k, other);
        EXPECT_FLOAT_EQ(board->GetGemBody(k)->GetPosition().x, other.x);
        EXPECT_FLOAT_EQ(board->GetGemBody(k)->GetPosition().y, other.y);
        EXPECT_TRUE(board->GetGemBody(k)->IsAtRest());
        // The position matches a hole exactly, as the checks above show, yet a gem counts only in
        // the hole with its own index.
        EXPECT_FALSE(board->IsGemInItsHole(k));
        EXPECT_TRUE(board->IsStageActive());
    }
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(board->GetBoardObject(TMemoBoard::FindHoleIndex(board->GetHoleOffsets()[k]) + 1)->IsGlimmering())
            << "a gem in another hole leaves its own hole glimmering";

    const int bad = ParticlesNamed(*board, "PARTICLE_JEWEL_BAD");
    // One bad particle for each of the two misplaced gems shows that the check did run, although
    // it is not reported as a move.
    ASSERT_TRUE(ClickAccept(*board));
    EXPECT_EQ(ParticlesNamed(*board, "PARTICLE_JEWEL_BAD"), bad + 2);
    EXPECT_TRUE(Events().empty()) << "the first failed check is free";
    // The arrangement has not changed, so only the count of failed checks makes this press cost a
    // move.
    ASSERT_TRUE(ClickAccept(*board));

    EXPECT_EQ(Events(), (std::vector<std::string>{"WrongMove"}));
    EXPECT_EQ(board->Sounds("SOUND_MEMO_VERIFY").size(), 2u);
    EXPECT_TRUE(board->IsStageActive());
}

TEST_F(MemoBoardTest, TheHintPointsAtTheLowestMisplacedGemAndTheCarriedGemKeepsThePointerOnTheBoard)
{
    const auto board = ShowRecording(Stored(3, true, false, true));
    EXPECT_TRUE(board->HasOpenHint()) << "before the fall: the accept button";
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    // The first pair is where the hint starts and the second where it leads. Before the fall it
    // starts at a fixed point, after it at a gem.
    board->GetHighlightPos(x1, y1, x2, y2);
    EXPECT_FLOAT_EQ(x1, 506.0f);
    EXPECT_FLOAT_EQ(y1, 238.0f);
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForLanding(*board));

    // Gem 0 close to its hole: within 10 pixels it counts as home for the hint.
    const MivoVector2 hole0 = HolePoint(*board, 0);
    // Six pixels off on both axes is a distance of about 8.5, inside the 10 that the hint allows.
    // Gem 0 is therefore passed over and the hint starts at gem 1.
    board->GetGemBody(0)->SetPosition(hole0.x + 6.0f, hole0.y + 6.0f);
    board->GetGemBody(0)->Stop();
    ASSERT_TRUE(board->HasOpenHint());
    board->GetHighlightPos(x1, y1, x2, y2);
    const MivoVector2 gem1 = board->GetGemBody(1)->GetPosition();
    const MivoVector2 hole1 = HolePoint(*board, 1);
    EXPECT_FLOAT_EQ(x1, gem1.x);
    EXPECT_FLOAT_EQ(y1, gem1.y);
    EXPECT_FLOAT_EQ(x2, hole1.x);
    EXPECT_FLOAT_EQ(y2, hole1.y);
    for (int k = 1; k < 3; ++k) {
        const MivoVector2 hole = HolePoint(*board, k);
        board->GetGemBody(k)->SetPosition(hole.x - 7.0f, hole.y);
        board->GetGemBody(k)->Stop();
    }
    EXPECT_FALSE(board->HasOpenHint()) << "every gem within 10 pixels";
    // Gem 0 is taken well away from its hole again, so there is a gem to carry for the second half
    // of the test.
    board->GetGemBody(0)->SetPosition(400.0f, 560.0f);
    board->GetGemBody(0)->Stop();
    RunFor(0.1f);

    // Carried, the gem keeps the pointer in the board's box.
    const int k = NextGemToCarry(*board);
    ASSERT_GE(k, 0);
    const MivoVector2 at = board->GetGemBody(k)->GetPosition();
    ASSERT_TRUE(ClickWidget(TMemoBoard::kGemButtonBase + k));
    ASSERT_EQ(board->GetDraggedGem(), board->GetGemBody(k));
    EXPECT_FALSE(System::GetCursorManager()->GetCursorVisible()) << "the gem is the pointer";
    // The pointer is held within 357 to 667 across and 95 to 565 down, each axis on its own: (100,
    // 300) becomes (357, 300), and (50, 20), out on both, ends in the corner (357, 95).
    const struct {
        float mX, mY, mExpectedX, mExpectedY;
    } moves[] = {{100.0f, 300.0f, 357.0f, 300.0f}, {900.0f, 300.0f, 667.0f, 300.0f}, {500.0f, 20.0f, 500.0f, 95.0f},
                 {500.0f, 700.0f, 500.0f, 565.0f}, {50.0f, 20.0f, 357.0f, 95.0f}, {1000.0f, 760.0f, 667.0f, 565.0f}};
    for (const auto& move : moves) {
        MoveTo(move.mX, move.mY);
        // The pointer is moved back by the game while it steps, so two steps are given for the
        // correction to reach both the pointer and the gem.
        Step();
        Step();
        const MivoVector2 pointer = board->GetPointerPosition();
        EXPECT_FLOAT_EQ(pointer.x, move.mExpectedX) << move.mX << ", " << move.mY;
        EXPECT_FLOAT_EQ(pointer.y, move.mExpectedY) << move.mX << ", " << move.mY;
        EXPECT_FLOAT_EQ(board->GetGemBody(k)->GetPosition().x, move.mExpectedX);
    }
    EXPECT_EQ(board->GetDraggedGem(), board->GetGemBody(k)) << "the warps start no drop";
    // The window's close question lets the carried gem fall.
    CloseWindow();
    Step();
    // Losing the carried gem must also bring the cursor back, or the player could not see where to
    // click in the question.
    EXPECT_EQ(board->GetDraggedGem(), nullptr);
    EXPECT_TRUE(System::GetCursorManager()->GetCursorVisible());
    EXPECT_FALSE(board->GetGemBody(k)->IsAtRest());
    ASSERT_TRUE(board->GetMenu()->GetNoButton()->mVisible);
    // The question is answered with no, so the game runs on and the gem can finish its fall.
    ASSERT_TRUE(ClickButton(board->GetMenu()->GetNoButton()));
    RunFor(2.0f);
    EXPECT_TRUE(board->GetGemBody(k)->IsAtRest());
    (void)at;
}

TEST_F(MemoBoardTest, LeftInTheSecondStageThePlayerComesBackIntoTheBoardGameAndAfterTheEndToTheOpenExit)
{
    const auto board = Start(Stored(2, true, false, true));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForLanding(*board));
    for (int carried = 0; carried < 2; ++carried) {
        const int k = NextGemToCarry(*board);
        ASSERT_GE(k, 0);
        CarryGem(*board, k, HolePoint(*board, k));
    }
    RunFor(5.2f);
    ASSERT_EQ(board->GetGemCount(), 3);

    mEvents.clear();
    const auto again = std::dynamic_pointer_cast<TMemoBoard>(QuitAndContinue());
    ASSERT_NE(again, nullptr);
    // A different object proves that the progress came through the profile and not from a board
    // that was still alive.
    ASSERT_NE(again, board);
    RunFor(1.0f);
    // Left in the board game: a failed stage and a skipped game, then the location left.
    const std::vector<std::string> left = Events();
    ASSERT_GE(left.size(), 3u);
    // Only the first three reports are compared, because coming back may add more after them.
    EXPECT_EQ(std::vector<std::string>(left.begin(), left.begin() + 3),
              (std::vector<std::string>{"StageFailed", "MinigameSkipped", "LocationFinished"}));
    EXPECT_EQ(again->GetGemCount(), 3);
    EXPECT_TRUE(again->IsInMinigame());
    EXPECT_TRUE(again->IsCrystalFound());
    EXPECT_EQ(again->GetMenu()->GetMode(), 2);
    EXPECT_FALSE(again->GetInventory()->IsActive());
    EXPECT_FALSE(again->GetPanelHint()->IsActive()) << "no arrival text";
    // The recharge may be in either of two phases after the second that has passed, so one of them
    // is enough.
    EXPECT_TRUE(again->GetMenu()->IsTimerFilling() || again->GetMenu()->IsTimerCounting()) << "the hint recharge";
    const int water = GetGlobalResourceManager()->GetSoundId("SOUND_MEMO_WATER");
    bool waterKept = false;
    // The sound is looked for among those the board keeps, by its id, and needs a live instance,
    // since its volume is read from there.
    for (const auto& kept : again->GetKeptSounds())
        if (kept.mSoundId == water && kept.mInstance) {
            waterKept = true;
            EXPECT_NEAR(kept.mInstance->GetVolume(), 0.1, 0.01);
        }
    EXPECT_TRUE(waterKept);
    EXPECT_EQ(Object(*again, "Chink"), nullptr) << "the crystal is out of the chink";
    ASSERT_EQ(again->GetHints().size(), 1u) << "only the exit's step while the board game runs";
    EXPECT_EQ(again->GetHints()[0]->GetStep(), 40);
    // The slot is filled from the start, so there is nothing left to launch and the accept button
    // is the way on.
    EXPECT_EQ(again->GetLauncher(), nullptr) << "the crystal sits in its slot already";
    ASSERT_TRUE(PressAcceptWhenReady(*again)) << "the board game runs on";
    EXPECT_TRUE(WaitForLanding(*again));
}

TEST_F(MemoBoardTest, AfterTheEndAVisitRaisesTheBoardAndOpensTheExitWithoutNewReports)
{
    const auto board = Start(Stored(4, false, true, true));
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->GetExit()->IsActive());
    // Kept from before the board moves. A smaller y later means higher up, as y grows downwards.
    const float restY = board->GetBoardBody()->GetPosition().y;
    RunFor(3.1f);
    EXPECT_TRUE(board->GetExit()->IsActive());
    EXPECT_TRUE(board->IsMinigameEnded());
    EXPECT_FALSE(board->IsInMinigame());
    EXPECT_LT(board->GetBoardBody()->GetPosition().y, restY) << "the board rose away";
    EXPECT_TRUE(Events().empty());
    // Either no picture or a hidden one will do: both leave nothing of the gem to be seen.
    EXPECT_FALSE(board->GetGemTree(0)->GetRenderable() &&
                 std::static_pointer_cast<TImageExRenderable>(board->GetGemTree(0)->GetRenderable())->IsVisible());
    RunFor(1.0f);
    EXPECT_EQ(board->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(board->GetInventory()->IsActive());
}

TEST_F(MemoBoardTest, TheEndButtonSkipsDuringAFallAndDuringAStage)
{
    for (const bool landed : {false, true}) {
        SCOPED_TRACE(landed ? "during a stage" : "during a fall");
        mEvents.clear();
        const auto board = Start(Stored(2, true, false, true));
        ASSERT_NE(board, nullptr);
        const std::shared_ptr<TMenuWidget> menu = board->GetMenu();
        // The end button comes in once the HUD's timer has run out.
        SetStep(0.05f);
        // With the longer step of 0.05 s these 2000 rounds cover up to 100 s of the HUD's timer.
        // The step is set back afterwards, because the short timings below need the fine one.
        for (int i = 0; i < 2000 && !menu->GetEndButton()->GetHitTestWhenHidden(); ++i)
            Step();
        SetStep(0.01f);
        ASSERT_TRUE(menu->GetEndButton()->GetHitTestWhenHidden());
        ASSERT_TRUE(PressAcceptWhenReady(*board));
        if (landed) {
            // One gem is carried home so that the skip finds a started stage with a gem still out
            // of place.
            ASSERT_TRUE(WaitForLanding(*board));
            const int k = NextGemToCarry(*board);
            ASSERT_GE(k, 0);
            CarryGem(*board, k, HolePoint(*board, k));
        } else {
            RunFor(0.2f);
        }
        // Cleared just before the click, so that the list holds what the skip reports and nothing
        // from the stage itself.
        mEvents.clear();
        ASSERT_TRUE(ClickButton(menu->GetEndButton()));
        EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
        EXPECT_FALSE(board->IsInMinigame());
        auto visible = [&](int k) {
            return std::static_pointer_cast<TImageExRenderable>(board->GetGemTree(k)->GetRenderable())->IsVisible();
        };
        if (!landed) {
            // Out of sight at once, far above the screen.
            EXPECT_LT(board->GetGemBody(0)->GetPosition().y, -1000.0f);
            EXPECT_LT(board->GetGemBody(1)->GetPosition().y, -1000.0f);
        } else {
            // The flight home takes between 0.3 s and 0.55 s: at the first look at least one gem
            // is still on its way, at the second both lie in their holes.
            RunFor(0.3f);
            EXPECT_FALSE(board->IsGemInItsHole(0) && board->IsGemInItsHole(1)) << "still flying home";
            RunFor(0.25f);
            EXPECT_TRUE(board->IsGemInItsHole(0));
            EXPECT_TRUE(board->IsGemInItsHole(1));
            EXPECT_TRUE(visible(0));
        }
        // Both cases need about 3 s after the skip until the game counts as ended; the landed one
        // has already used 0.55 s for the flight.
        RunFor(landed ? 3.0f : 3.1f);
        if (!landed) {
            EXPECT_LT(board->GetGemBody(0)->GetPosition().y, -1000.0f) << "they stay away";
        }
        EXPECT_TRUE(board->IsMinigameEnded());
        EXPECT_TRUE(board->GetExit()->IsActive());
        EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"})) << "no reports at the end";
        // The board is left before the next round, which then starts from the stored keys again.
        ASSERT_NE(QuitToMenu(), nullptr);
    }
}

// A skip at any moment of a fall, up to the last moment before the board lands: the board comes to rest as an
// ended game, with nothing of the stage playable, and the hint points at the open exit.
TEST_F(MemoBoardTest, ASkipAtAnyMomentOfAFallLeavesTheStageEnded)
{
    // Until the HUD's end button takes clicks, then the accept button pressed: the fall begins.
    auto startFall = [this](TMemoBoard& board) {
        const std::shared_ptr<TMenuWidget> menu = board.GetMenu();
        SetStep(0.05f);
        for (int i = 0; i < 2000 && !menu->GetEndButton()->GetHitTestWhenHidden(); ++i)
            Step();
        SetStep(0.01f);
        // A failed assertion in the lambda ends only the lambda. The callers therefore wrap it in
        // ASSERT_NO_FATAL_FAILURE, which ends the test as well.
        ASSERT_TRUE(menu->GetEndButton()->GetHitTestWhenHidden());
        ASSERT_TRUE(PressAcceptWhenReady(board));
    };
    // How long a fall takes from the press to the landing.
    float fall = 0.0f;
    {
        const auto board = Start(Stored(2, true, false, true));
        ASSERT_NE(board, nullptr);
        ASSERT_NO_FATAL_FAILURE(startFall(*board));
        // The time is taken after the press, so the wait for the end button is not part of the
        // measured fall.
        const float pressed = Now();
        ASSERT_TRUE(WaitForLanding(*board));
        fall = Now() - pressed;
        ASSERT_GT(fall, 1.0f);
        ASSERT_NE(QuitToMenu(), nullptr);
    }
    // Tries a skip every 0.25 s of the fall. A moment too close to the landing is pulled back:
    // with a fall of 1.5 s the last round waits 1.48 s and not 1.5 s, so that the board is still
    // in the air.
    for (float at = 0.0f; at < fall + 0.01f; at += 0.25f) {
        SCOPED_TRACE("skipped " + std::to_string(at) + " s into a fall of " + std::to_string(fall) + " s");
        const auto board = Start(Stored(2, true, false, true));
        ASSERT_NE(board, nullptr);
        ASSERT_NO_FATAL_FAILURE(startFall(*board));
        RunFor(std::min(at, fall - 0.02f));
        ASSERT_FALSE(board->IsStageActive()) << "still falling";
        ASSERT_TRUE(ClickButton(board->GetMenu()->GetEndButton()));
        // Far longer than the rest of the fall, so a landing that still made the stage active
        // after the skip would show in the checks below.
        RunFor(5.0f);
        EXPECT_TRUE(board->IsMinigameEnded());
        EXPECT_FALSE(board->IsStageActive());
        EXPECT_FALSE(board->GetAcceptButton()->IsActive());
        EXPECT_FALSE(board->GetResetButton()->IsActive());
        // Board objects are numbered from 1, so the loop runs up to and including kHoleCount.
        for (int i = 1; i <= TMemoBoard::kHoleCount; ++i)
            EXPECT_FALSE(board->GetBoardObject(i)->IsActive()) << "hole " << i;
        EXPECT_TRUE(board->GetExit()->IsActive());
        // The hint of the ended game is the exit's, not a gem's move from far above the screen.
        EXPECT_TRUE(board->HasOpenHint());
        float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
        board->GetHighlightPos(x1, y1, x2, y2);
        // Asked after GetHighlightPos(), whose coordinates go into the message: should a move be
        // drawn after all, the failure shows from where to where.
        EXPECT_FALSE(board->HasHighlightPos()) << "a move drawn from (" << x1 << ", " << y1 << ") to (" << x2
                                               << ", " << y2 << ")";
        ASSERT_NE(QuitToMenu(), nullptr);
    }
}

TEST_F(MemoBoardTest, SpiralsBringTheGemsOfAStageAndOnlyHolesOfGemsNotHomeGlimmer)
{
    const auto board = ShowRecording(Stored(3, true, false, true));
    ASSERT_NE(board, nullptr);
    RunFor(3.0f);
    const std::shared_ptr<ClipBase> root = board->GetScene()->GetClip("_root");
    // The flying lights are the clips directly under the root that have no name, so this finds
    // them without the board giving them out.
    auto emitters = [&] {
        std::vector<std::shared_ptr<ClipBase>> found;
        for (int i = 0; i < root->GetChildCount(); ++i)
            if (root->GetChild(i)->GetName().empty())
                found.push_back(root->GetChild(i));
        return found;
    };
    // Lights left over from the set-up would be counted with the new ones and spoil the match
    // between light k and gem k.
    ASSERT_TRUE(emitters().empty()) << "the set-up's lights have died out";
    board->CrystalsAppear("PARTICLE_CRYSTALS_APPEAR");
    const std::vector<std::shared_ptr<ClipBase>> lights = emitters();
    ASSERT_EQ(lights.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const MivoVector2 gem = board->GetGemBody(k)->GetPosition();
        // A light starts 40 pixels to the left of its gem at the same height, and 2.1 s later it
        // has reached the gem's centre.
        EXPECT_FLOAT_EQ(lights[k]->GetTranslationAbsolute().x, gem.x - 40.0f);
        EXPECT_FLOAT_EQ(lights[k]->GetTranslationAbsolute().y, gem.y);
    }
    RunFor(2.1f);
    for (int k = 0; k < 3; ++k) {
        const MivoVector2 gem = board->GetGemBody(k)->GetPosition();
        EXPECT_NEAR(lights[k]->GetTranslationAbsolute().x, gem.x, 0.5f) << "on the gem's centre";
        EXPECT_NEAR(lights[k]->GetTranslationAbsolute().y, gem.y, 0.5f);
    }
    const int sparkles = ParticlesNamed(*board, "PARTICLE_SIGN_SPARKLE2");
    RunFor(0.75f);
    // Three gems with three sparkles each make nine more than before, and the lights are gone by
    // then.
    EXPECT_EQ(ParticlesNamed(*board, "PARTICLE_SIGN_SPARKLE2"), sparkles + 9) << "three per gem, at once";
    EXPECT_TRUE(emitters().empty());

    // After the fall the holes of the three gems glimmer, each until its own gem is home.
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForLanding(*board));
    auto glimmering = [&] {
        std::vector<int> holes;
        for (int i = 0; i < TMemoBoard::kHoleCount; ++i)
            if (board->GetBoardObject(i + 1)->IsGlimmering())
                holes.push_back(i);
        return holes;
    };
    std::vector<int> expected;
    for (int k = 0; k < 3; ++k)
        expected.push_back(TMemoBoard::FindHoleIndex(board->GetHoleOffsets()[k]));
    // The holes are in the order of the gems, while glimmering() lists them by rising index, so
    // they are sorted before the two are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(glimmering(), expected);
    const int k = NextGemToCarry(*board);
    ASSERT_GE(k, 0);
    CarryGem(*board, k, HolePoint(*board, k));
    // Only the hole of the gem just carried leaves the list; the others must go on glimmering.
    expected.erase(std::find(expected.begin(), expected.end(), TMemoBoard::FindHoleIndex(board->GetHoleOffsets()[k])));
    EXPECT_EQ(glimmering(), expected);

    // The idle glimmer uses the hole hint's particle on those holes.
    bool glimmered = false;
    // The idle glimmer comes at its own time, so up to 20 s are allowed, and the loop stops at the
    // first one seen.
    for (int i = 0; i < 400 && !glimmered; ++i) {
        RunFor(0.05f);
        glimmered = ParticlesNamed(*board, "PARTICLE_HOLE_HINT") > 0;
    }
    EXPECT_TRUE(glimmered);
    EXPECT_EQ(ParticlesNamed(*board, "PARTICLE_COMMON_GLIMMERING"), 0);
}

TEST_F(MemoBoardTest, TheBatFliesAndWithoutItsClipIsTriedAgainAfterThreeToThirteenSeconds)
{
    const auto board = ShowRecording(Stored(2, false, false, false));
    ASSERT_NE(board, nullptr);
    // One second more than the latest start of the first bat, so it must have been heard by now.
    RunFor(16.0f);
    EXPECT_GE(Played("SND_COMMON_NETOPEREK"), 1) << "the first bat comes 5 to 15 s after the build";
    ASSERT_TRUE(board->GetScene()->RemoveClip("_root.FlyingBat"));
    // The clip has just been removed, so looking it up is bound to miss. That is wanted here and
    // must not count against the test.
    SetStrictLookups(false);
    ClearSoundLog();
    for (int i = 0; i < 20; ++i) {
        board->BatLoop();
        // The next try is the command that BatLoop() has just added at the end of the queue, so
        // its delay can be read without waiting for it. Twenty draws test the random range.
        const TCommandManager::CommandPtr again = board->GetCommandManager().GetCommands().back();
        EXPECT_GE(again->mDelay, 3.0f);
        EXPECT_LE(again->mDelay, 13.0f);
    }
    EXPECT_EQ(Played("SND_COMMON_NETOPEREK"), 0);
}

TEST_F(MemoBoardTest, TheSpiderRunsItsAnimationOnceAndStaysAwaySevenToTwelveTimesItsLength)
{
    const auto board = ShowRecording(Stored(2, false, false, false));
    ASSERT_NE(board, nullptr);
    const std::shared_ptr<Clip> spider = board->GetSpiderClip();
    ASSERT_NE(spider, nullptr);
    auto waitFor = [&](bool shown, float seconds) {
        const float start = Now();
        // The spider is on show while its clip has content. The function returns the time waited,
        // and that is about the full limit when nothing changed.
        while ((spider->GetContent() != nullptr) != shown && Now() - start < seconds)
            Step();
        return Now() - start;
    };
    // The limit of 21 s lies above the 20 s allowed, so a spider that does not come fails the
    // comparison.
    EXPECT_LE(waitFor(true, 21.0f), 20.0f);
    const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(spider->GetContent());
    ASSERT_NE(picture, nullptr);
    // A frame lasts 0.01 s, so the 0.5 s expected next mean 50 frames.
    const float length = static_cast<float>(picture->GetFrameCount()) * 0.01f;
    EXPECT_FLOAT_EQ(length, 0.5f);
    EXPECT_NEAR(waitFor(false, 2.0f), length, 0.02f);
    const float away = waitFor(true, 20.0f);
    // With a length of 0.5 s the spider stays away between 3.5 s and 6 s. The 0.02 s allow for two
    // steps of inaccuracy.
    EXPECT_GE(away, 7.0f * length - 0.02f);
    EXPECT_LE(away, 12.0f * length + 0.02f);
}

TEST_F(MemoBoardTest, TheResetButtonReplaysTheStageWithTheSameHolesAndTheGemsAppear)
{
    const auto board = ShowRecording(Stored(2, true, false, true));
    ASSERT_NE(board, nullptr);
    // Copies of the two offsets in use, because the board's own list could change with the reset.
    const std::vector<TMemoBoard::sHole> holes(board->GetHoleOffsets().begin(), board->GetHoleOffsets().begin() + 2);
    ASSERT_FALSE(board->GetResetButton()->IsActive()) << "only while a stage is active";
    ASSERT_TRUE(PressAcceptWhenReady(*board));
    ASSERT_TRUE(WaitForLanding(*board));
    ASSERT_TRUE(board->GetResetButton()->IsActive());
    mEvents.clear();
    // Whether a gem gives the good or the bad particle depends on where it fell, so the two are
    // added up: the reset brings one for each gem, two in all.
    const int good = ParticlesNamed(*board, "PARTICLE_JEWEL_GOOD") + ParticlesNamed(*board, "PARTICLE_JEWEL_BAD");
    ASSERT_TRUE(ClickObject(*board->GetResetButton()));
    EXPECT_EQ(ParticlesNamed(*board, "PARTICLE_JEWEL_GOOD") + ParticlesNamed(*board, "PARTICLE_JEWEL_BAD"), good + 2);
    EXPECT_FALSE(board->IsStageActive());
    EXPECT_FALSE(board->GetAcceptButton()->IsActive());
    // A reset counts as a failed stage followed by a new one, not as a wrong move.
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "StageStarted"}));
    RunFor(1.05f);
    EXPECT_EQ(board->GetHoleOffsets()[0], holes[0]);
    EXPECT_EQ(board->GetHoleOffsets()[1], holes[1]);
    for (int k = 0; k < 2; ++k) {
        // The gems are already on their holes but still hidden, so position and visibility are
        // checked apart.
        EXPECT_TRUE(board->IsGemInItsHole(k));
        EXPECT_FALSE(std::static_pointer_cast<TImageExRenderable>(board->GetGemTree(k)->GetRenderable())->IsVisible())
            << "they come with the spirals";
    }
    EXPECT_EQ(board->Sounds("SOUND_MEMO_STARS_FLYING").size(), 1u);
    RunFor(3.0f);
    EXPECT_TRUE(std::static_pointer_cast<TImageExRenderable>(board->GetGemTree(0)->GetRenderable())->IsVisible());
    EXPECT_TRUE(PressAcceptWhenReady(*board));
}

// A profile edited or damaged outside the game: the stored gem count never overruns the four gems.
class MemoBoardDamagedTest : public MemoBoardTest {};

TEST_F(MemoBoardDamagedTest, AStoredGemCountOutsideTwoToFourPlaysWithinIt)
{
    // Values above the range become 4 and values below it 2. The million would reach far past the
    // board's lists if it were used as it is.
    const struct {
        int mStored;
        int mGems;
    } cases[] = {{9, 4}, {1000000, 4}, {-5, 2}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStored);
        const auto board = Start(Stored(c.mStored, true, false, true));
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetGemCount(), c.mGems);
        ASSERT_TRUE(PressAcceptWhenReady(*board));
        EXPECT_TRUE(WaitForLanding(*board));
        ASSERT_NE(QuitToMenu(), nullptr);
        // Leaving writes the count that was played, so the stored value is within the range from
        // then on: 9 becomes 4 and -5 becomes 2.
        EXPECT_EQ(GetCurrentProfile()->GetInt(TMemoBoard::kItemsCountKey, 0), c.mGems);
    }
}

} // namespace
} // namespace Mivo
