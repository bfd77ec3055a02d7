// The two-matching minigame in the running game, on the generated levels: clicks and their judgement, the
// board's elements, resuming, the tutorial, skipping, finishing every level, a missing level, and the hint.
#include "support/GameFixture.h"
#include "support/StatsScenes.h"

#include "game/core/Hint.h"
#include "game/core/MenuWidget.h"
#include "game/minigames/TwoMatchingMinigame.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/ImageExRenderable.h"
#include "scene/Scene.h"
#include "scene/pyxParticleManager.h"
#include "widgets/ButtonWidget.h"

#include <algorithm>
#include <cmath>

namespace Mivo {
namespace {

using Elem = TwoMatchingGame::Elem;

// Plays the minigame on generated levels and judges it by its traces: reported events, the sound
// log, the finish callback's values, the profile and the clips in the scene. A test starts with
// Open, which prepares the profile, shows the screen and empties the event and sound logs. It then
// feeds clicks, either straight through ButtonPress or as real clicks through ClickWidget, and
// moves time on with RunFor. The event list, sound log and finish list add up until cleared, so a
// test clears them before a step it wants to judge alone. Stages advance on timers, so most checks
// depend on how much time has run since the second click of a pair.
class TwoMatchingTest : public GameFixture {
protected:
    // The base fixture has to be up before a profile can be chosen, and the profile has to exist
    // before Open, which writes into it. The listener is added once per test and covers each
    // screen that test opens.
    void SetUp() override
    {
        GameFixture::SetUp();
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        CurrentStatsCollector()->AddListener(std::make_shared<LoggingListener>(mEvents, "T"));
    }

    // saved < 0 keeps the profile's stage.
    std::shared_ptr<TwoMatchingMinigame> Open(const std::string& instance, bool tutorialDone = true, int saved = -1)
    {
        // Passing false does not take the mark away, it just leaves the profile as it is. The
        // tutorial test uses this to show that a second instance no longer teaches.
        if (tutorialDone)
            ProfileAddCompletedGame(TwoMatchingMinigame::kClassName);
        // The number is the index of the stage to start on, which is also how many stages are
        // done: 2 opens the third board with two slots filled. It has to be in the profile before
        // the screen is shown.
        if (saved >= 0)
            mProfile->SetInt(instance + "TwoMatchingMinigame", saved);
        auto minigame = std::make_shared<TwoMatchingMinigame>(&App(), instance);
        minigame->SetOnFinished([this](int value) { mFinished.push_back(value); });
        // Its group loads behind the loading screen; then it is built, and the cover fades away.
        Show(minigame);
        // EXPECT instead of ASSERT, because GoogleTest's ASSERT macros return without a value and
        // do not compile in a function that returns one.
        EXPECT_TRUE(WaitForLoading());
        RunFor(0.5f);
        // Drops what loading and starting reported, so that a later Events() can be compared with
        // an exact list. mFinished is not cleared here; tests that open several screens clear it
        // themselves.
        mEvents.clear();
        ClearSoundLog();
        return minigame;
    }

    static int Id(int index) { return TwoMatchingGame::kFirstButtonId + index; }

    // A click on the board between the elements, which ends a long message.
    void ClickBoard() { Click(512.0f, 330.0f); }

    // Looks the board up anew on each call, so after a stage change the same index means an
    // element of the next board. A bad index throws from at() instead of reading past the vector.
    Elem& Element(TwoMatchingMinigame& minigame, int index)
    {
        return minigame.GetGame()->GetCurrent()->mElements.at(static_cast<size_t>(index));
    }

    // Searches everything logged since the last ClearSoundLog for the exact entry, so an earlier
    // sound of the same name counts too. Clear the log first where the moment matters.
    bool Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return std::find(log.begin(), log.end(), "play " + sound) != log.end();
    }

    // The move, stage and minigame events, without the class name.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& e : mEvents) {
            // Drops the two-character prefix and everything from the last colon on. For
            // "T:CorrectMove:X" the last colon is at 13, so 11 characters from position 2 give
            // "CorrectMove". Cutting the class name first matters, since a name such as
            // TwoMatchingMinigame would pass the "Minigame" filter below for any event.
            const std::string name = e.substr(2, e.rfind(':') - 2);
            if (name.find("Move") != std::string::npos || name.find("Stage") != std::string::npos ||
                name.find("Minigame") != std::string::npos)
                events.push_back(name);
        }
        return events;
    }

    std::shared_ptr<PlayerProfile> mProfile;
    // Raw entries, still with prefix and class name; Events() gives the filtered view.
    std::vector<std::string> mEvents;
    // One entry for each call of the finish callback, so comparing with {1} also proves that it
    // was called just once.
    std::vector<int> mFinished;
};

// One continuous game: each block starts from the selection the block before it left, so steps
// cannot be moved or removed on their own.
TEST_F(TwoMatchingTest, ClicksSelectDeselectJudgeAndLockTheStage)
{
    // Stage 0 of "First": pictures 1, 2, 3, 4, 2, 5; the pair is elements 1 and 4.
    auto minigame = Open("First");
    ASSERT_TRUE(minigame->GetGame());
    ASSERT_EQ(minigame->GetGame()->GetCurrentStage(), 0u);

    minigame->ButtonPress(Id(0));
    EXPECT_TRUE(Played("SND_COMMON_ROCK_OK"));
    EXPECT_TRUE(Element(*minigame, 0).mClip->FindChild("Glow"));
    EXPECT_EQ(Element(*minigame, 0).mClip->GetChild(0)->GetName(), "Glow") << "behind the support and the picture";

    // The selection's swoop runs under the board and leaves it when its particles are done.
    const std::shared_ptr<ClipBase> board = minigame->GetOwnScene()->GetClip("_root.Board");
    const int boardChildren = board->GetChildCount();
    EXPECT_EQ(boardChildren, 2) << "the game's board and the swoop";

    // The selected element again: deselected without a sound or a report.
    ClearSoundLog();
    minigame->ButtonPress(Id(0));
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_FALSE(Element(*minigame, 0).mClip->FindChild("Glow"));
    EXPECT_EQ(minigame->GetGame()->GetSelected(), nullptr);
    EXPECT_TRUE(minigame->GetGame()->GetGlowCommands().empty());

    // Selected once more: one glow, pulsing from the start, and it keeps pulsing.
    minigame->ButtonPress(Id(0));
    // Counted by hand, because FindChild would be just as content with a second glow left over
    // from the first selection.
    int glows = 0;
    for (const auto& child : Element(*minigame, 0).mClip->GetChildren())
        glows += child->GetName() == "Glow" ? 1 : 0;
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(minigame->GetGame()->GetGlowCommands().size(), 3u);
    // A copy, not a reference, so the first cycle's commands can still be compared after the game
    // has replaced its list. At 2.1 s the second cycle is about 0.05 s old, so none of its
    // commands may be finished or be one of these.
    const auto firstCycle = minigame->GetGame()->GetGlowCommands();
    RunFor(2.1f);
    const auto& secondCycle = minigame->GetGame()->GetGlowCommands();
    ASSERT_EQ(secondCycle.size(), 3u) << "the cycle started again after 2.05 s, the first one's commands done";
    for (const auto& command : secondCycle) {
        EXPECT_FALSE(command->IsFinished());
        EXPECT_EQ(std::count(firstCycle.begin(), firstCycle.end(), command), 0);
    }
    EXPECT_EQ(board->GetChildCount(), 1) << "both swoops are gone";
    // Element 0 is still selected, so this press deselects it and the wrong pair below starts with
    // nothing selected.
    minigame->ButtonPress(Id(0));

    // A wrong pair wobbles, reports a wrong move and leaves nothing selected.
    minigame->ButtonPress(Id(0));
    minigame->ButtonPress(Id(2));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TWOMATCHING_BAD_MATCH"));
    EXPECT_EQ(minigame->GetGame()->GetSelected(), nullptr);
    EXPECT_FALSE(Element(*minigame, 0).mClip->FindChild("Glow"));
    EXPECT_FALSE(Element(*minigame, 2).mClip->FindChild("Glow"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"WrongMove"}));
    RunFor(1.0f);
    EXPECT_NEAR(std::fmod(Element(*minigame, 2).mClip->GetRotation() + 360.0f, 360.0f), 0.0f, 0.5f)
        << "the wobble ends where it started";

    // The pair: a correct move with points, the stage's end, and no element takes a click any more.
    mEvents.clear();
    // Read after the wrong move and just before the pair, so the difference is what the pair alone
    // earned.
    const int points = minigame->GetMenu()->GetPoints();
    minigame->ButtonPress(Id(1));
    minigame->ButtonPress(Id(4));
    // Later waits are measured from this moment: RunFor gets the target time minus what has
    // already passed, so small overruns of earlier waits do not add up.
    const float second = Now();
    EXPECT_TRUE(Played("SOUND_MINIGAME_TWOMATCHING_GOOD_MATCH"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageCompleted", "CorrectMove"}));
    EXPECT_EQ(minigame->GetMenu()->GetPoints(), points + App().GetPropertyInt("TWO_MATCHING_ELEMENTS"));
    // Pins the property itself; without this the comparison above would also pass if it read 0 and
    // no points were given.
    EXPECT_EQ(App().GetPropertyInt("TWO_MATCHING_ELEMENTS"), 50);
    for (const Elem& elem : minigame->GetGame()->GetCurrent()->mElements) {
        EXPECT_EQ(elem.mButton->mParent, nullptr);
        EXPECT_TRUE(elem.mButton->mDisabled);
    }
    ClearSoundLog();
    mEvents.clear();
    // ButtonPress goes past the widget tree, so detached and disabled buttons do not stop it.
    // Silence here shows that the game itself refuses clicks while the stage is locked.
    minigame->ButtonPress(Id(0));
    minigame->ButtonPress(Id(3));
    EXPECT_TRUE(SoundLog().empty());
    EXPECT_TRUE(Events().empty());

    // The slot fills with the pair's picture at 1.7 s, while both glows keep pulsing during the flight.
    RunFor(1.65f - (Now() - second));
    const std::shared_ptr<ClipBase> slot = minigame->GetOwnScene()->GetClip("_root.Slot1");
    // Checked at 1.65 s and again at 1.75 s, which brackets the 1.7 s mark from both sides. The
    // further 0.3 s reach 2.05 s, just past the dust.
    EXPECT_EQ(slot->GetChildCount(), 0);
    EXPECT_FALSE(Played("SOUND_MINIGAME_TWOMATCHING_END_LEVEL"));
    RunFor(0.1f);
    EXPECT_EQ(slot->GetChildCount(), 1);
    EXPECT_TRUE(Played("SOUND_MINIGAME_TWOMATCHING_END_LEVEL"));
    EXPECT_TRUE(Element(*minigame, 1).mClip->FindChild("Glow"));
    EXPECT_TRUE(Element(*minigame, 4).mClip->FindChild("Glow"));
    RunFor(0.3f);
    EXPECT_TRUE(Played("SOUND_MINIGAME_TWOMATCHING_DUST")) << "the dust at 2.0 s";

    // The next board 5.0 s after the second click.
    RunFor(4.9f - (Now() - second));
    // 4.9 s and 5.1 s bracket the change of board in the same way. The event list was emptied
    // after the pair, so StageStarted has to stand alone in it.
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 0u);
    RunFor(0.2f);
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 1u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted"}));
    EXPECT_FALSE(minigame->GetGame()->IsLocked());
    EXPECT_NE(Element(*minigame, 0).mButton->mParent, nullptr) << "the new board's buttons take clicks";
}

TEST_F(TwoMatchingTest, BoardElementsKeepTurnMirrorAndConsecutiveIds)
{
    // Stage 0 of "Second": picture 3 turned by 25 degrees, picture 5 by 20, picture 9 mirrored.
    auto minigame = Open("Second");
    // Finds the picture inside the element's clip. Turn and shrinking sit on this inner clip,
    // while mirroring sits on the element's clip around it.
    const auto picture = [&](int index) { return Element(*minigame, index).mClip->FindChild("ElemImage"); };
    ASSERT_TRUE(picture(0));
    EXPECT_FLOAT_EQ(picture(0)->GetScale().x, 0.8f);
    EXPECT_NEAR(picture(0)->GetRotation(), 25.0f, 0.01f);
    EXPECT_FLOAT_EQ(picture(1)->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(picture(0)->GetTranslation().y, -10.0f);
    const Elem& mirrored = Element(*minigame, 3);
    // Mirroring is a negative x scale with y left at 1. The button's size must not take over that
    // sign, which the comparison with the unmirrored element 2 checks.
    EXPECT_FLOAT_EQ(mirrored.mScale, -1.0f);
    EXPECT_FLOAT_EQ(mirrored.mClip->GetScale().x, -1.0f);
    EXPECT_FLOAT_EQ(mirrored.mClip->GetScale().y, 1.0f);
    EXPECT_EQ(mirrored.mButton->mWidth, Element(*minigame, 2).mButton->mWidth);
    EXPECT_EQ(mirrored.mButton->mHeight, Element(*minigame, 2).mButton->mHeight);

    // A mirrored element stays mirrored while it swells, flies and shrinks.
    minigame->ButtonPress(Id(1));
    minigame->ButtonPress(Id(5));
    RunFor(1.0f);
    // The x scale is compared with its sign: above 1 at 1.0 s after the second press, about 0.5 at
    // 2.1 s. A flipped element would fail both checks.
    EXPECT_GT(Element(*minigame, 5).mClip->GetScale().x, 1.0f) << "swollen";
    RunFor(1.1f);
    EXPECT_NEAR(Element(*minigame, 5).mClip->GetScale().x, 0.5f, 0.02f);

    // Stage 1 of "First" holds a text between its pictures: six elements with ids one after the other.
    auto first = Open("First", true, 1);
    const auto& elements = first->GetGame()->GetCurrent()->mElements;
    // The text child makes no element and uses up no id, so the six pictures get Id(0) to Id(5)
    // without a gap.
    ASSERT_EQ(elements.size(), 6u);
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(elements[i].mButton->mId, Id(static_cast<int>(i)));
    EXPECT_EQ(elements[3].mImage, "IMAGE_MINIGAME_TWOMATCHING_ELEM_06");
    // Positions are in screen units around the board's centre at 512, 330, so this element sits at
    // 252, 450.
    EXPECT_FLOAT_EQ(elements[3].mX, 512.0f - 260.0f);
    EXPECT_FLOAT_EQ(elements[3].mY, 330.0f + 120.0f);
}

TEST_F(TwoMatchingTest, ResumingFillsTheEarlierSlotsSilently)
{
    auto minigame = Open("Third", true, 2);
    ASSERT_TRUE(minigame->GetGame());
    EXPECT_EQ(minigame->GetGame()->GetStages().size(), 5u);
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 2u);
    EXPECT_EQ(Element(*minigame, 0).mImage, "IMAGE_MINIGAME_TWOMATCHING_ELEM_08") << "the third board";
    const Scene& scene = *minigame->GetOwnScene();
    for (int k = 0; k < 2; ++k) {
        const std::shared_ptr<ClipBase> slot = scene.GetClip("_root.Slot" + std::to_string(k + 1));
        ASSERT_TRUE(slot);
        ASSERT_EQ(slot->GetChildCount(), 1) << k;
        const auto image = std::dynamic_pointer_cast<TImageExRenderable>(slot->GetChild(0)->FindChild("ElemImage")
                                                                             ->GetContent());
        ASSERT_TRUE(image);
        // The picture a match of the stage's pair puts there.
        const std::vector<Elem>& elements = minigame->GetGame()->GetStages()[k].mElements;
        // Worked out here without FindPair, so the test does not lean on the code it checks. For
        // pictures 1, 2, 3, 4, 2, 5 the first index with a twin is 1, which gives picture 2, and
        // the outer loop then stops.
        std::string paired;
        for (size_t i = 0; i < elements.size() && paired.empty(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j)
                if (elements[i].mImage == elements[j].mImage)
                    paired = elements[i].mImage;
        EXPECT_EQ(image->GetResourceId(), paired) << k;
    }
    EXPECT_EQ(scene.GetClip("_root.Slot3")->GetChildCount(), 0);
    EXPECT_FALSE(Played("SOUND_MINIGAME_TWOMATCHING_END_LEVEL"));

    // A later start of the same scene rebuilds the board and drops the selection; the slots stay filled.
    minigame->ButtonPress(Id(0));
    // Holding the old button keeps it alive through the rebuild, so its parent can still be read
    // and the new button cannot turn up at the same address.
    const std::shared_ptr<ButtonWidget> oldButton = Element(*minigame, 0).mButton;
    minigame->mReset();
    RunFor(0.05f);
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 2u);
    EXPECT_EQ(minigame->GetGame()->GetSelected(), nullptr);
    EXPECT_NE(Element(*minigame, 0).mButton, oldButton);
    EXPECT_EQ(oldButton->mParent, nullptr) << "the old button left the widget tree";
    EXPECT_FALSE(Element(*minigame, 0).mClip->FindChild("Glow"));
    EXPECT_EQ(scene.GetClip("_root.Slot1")->GetChildCount(), 1);
    EXPECT_EQ(scene.GetClip("_root.Slot2")->GetChildCount(), 1);

    // A finished instance builds no board.
    auto done = Open("Third", true, 5);
    // The saved number equals the number of stages, so the current stage is one past the last. The
    // loop below goes over the stages directly, since there is no current board to ask.
    EXPECT_EQ(done->GetGame()->GetCurrentStage(), 5u);
    EXPECT_FALSE(done->GetGame()->GetLevelsClip());
    for (const auto& stage : done->GetGame()->GetStages())
        for (const Elem& elem : stage.mElements)
            EXPECT_FALSE(elem.mButton);
}

// What a found pair put into its slot comes back there when the game is left and launched again: the first
// board of "Second" begins with a picture that is not its pair's.
TEST_F(TwoMatchingTest, ARelaunchShowsInEachSlotThePictureTheMatchPutThere)
{
    auto minigame = Open("Second");
    Elem* a = nullptr;
    Elem* b = nullptr;
    ASSERT_TRUE(minigame->GetGame()->FindPair(a, b));
    // Guards the test's own premise: if the pair's picture were also the first element's, a slot
    // wrongly filled from the first element would go unnoticed.
    ASSERT_NE(a->mImage, Element(*minigame, 0).mImage) << "the data no longer shows the fault";
    ASSERT_TRUE(ClickWidget(a->mButton->mId));
    ASSERT_TRUE(ClickWidget(b->mButton->mId));
    RunFor(2.5f);
    // Returns a word instead of failing when the slot is empty or holds something else, so a
    // mismatch prints what was found and no null pointer is followed.
    const auto slotImage = [](TwoMatchingMinigame& game) {
        const std::shared_ptr<ClipBase> slot = game.GetOwnScene()->GetClip("_root.Slot1");
        if (!slot || slot->GetChildCount() != 1 || !slot->GetChild(0)->FindChild("ElemImage"))
            return std::string("nothing");
        const auto image =
            std::dynamic_pointer_cast<TImageExRenderable>(slot->GetChild(0)->FindChild("ElemImage")->GetContent());
        return image ? image->GetResourceId() : std::string("no picture");
    };
    const std::string shown = slotImage(*minigame);
    ASSERT_EQ(shown, a->mImage);
    // Leaving has to wait for the next board, because the relaunch below expects to resume at
    // stage 1.
    ASSERT_TRUE(WaitUntil([&] { return minigame->GetGame()->GetCurrentStage() == 1u; })) << "the next board";
    ASSERT_TRUE(ClickButton(minigame->GetMenu()->GetExitMinigameButton()));
    RunFor(1.0f);
    ASSERT_NE(App().GetTopScreen(), minigame);

    // No saved stage is passed, so the progress comes from the profile as the first run left it.
    // Passing a number would overwrite just what this test is about.
    auto again = Open("Second");
    ASSERT_EQ(again->GetGame()->GetCurrentStage(), 1u);
    EXPECT_EQ(slotImage(*again), shown);
}

TEST_F(TwoMatchingTest, TheTutorialRunsOnceForEveryInstance)
{
    auto minigame = Open("First", false);
    ASSERT_TRUE(minigame->GetGame());
    // Long messages show in the panel, modal ones in the hint box.
    const auto panel = [&] { return minigame->GetPanelHint()->GetText(); };
    const auto hint = [&] { return minigame->GetHintHint()->GetText(); };
    // The tutorial waits for an element by setting a click callback on its button, so a set
    // callback tells which element the step asks for.
    const auto zoomedOn = [&](int index) { return static_cast<bool>(Element(*minigame, index).mButton->mClickCallback); };
    // The text of a step leaves the picture it asks for uncovered.
    const auto uncovered = [&](int index) {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        minigame->GetHintRect(x, y, w, h);
        const Elem& elem = Element(*minigame, index);
        // An overlap test between the text's rectangle and a box of 36 units to each side of the
        // element's centre. An element at x 252 covers 216 to 288; a text starting at 288 touches
        // it and still counts as uncovered.
        return !(elem.mX + 36 > x && elem.mX - 36 < x + w && elem.mY + 36 > y && elem.mY - 36 < y + h);
    };
    EXPECT_EQ(panel(), "TWOMATCHING_TUTORIAL_1");
    ClickBoard();
    EXPECT_EQ(hint(), "TWOMATCHING_TUTORIAL_2");
    EXPECT_TRUE(zoomedOn(1)) << "the pair's first element";
    EXPECT_TRUE(uncovered(1));
    EXPECT_FALSE(zoomedOn(4));
    // A real click is needed here, since the tutorial listens on the button and a direct
    // ButtonPress would not go through it.
    ASSERT_TRUE(ClickWidget(Id(1)));
    EXPECT_NE(minigame->GetGame()->GetSelected(), nullptr) << "the click also reached the game";
    EXPECT_EQ(hint(), "TWOMATCHING_TUTORIAL_3");
    EXPECT_TRUE(zoomedOn(4));
    EXPECT_TRUE(uncovered(4)) << "the twin's row stays in view";
    ASSERT_TRUE(ClickWidget(Id(4)));
    EXPECT_EQ(panel(), "TWOMATCHING_TUTORIAL_4");
    EXPECT_NE(App().GetString("TWOMATCHING_TUTORIAL_4").find(L"at the top"), std::wstring::npos)
        << "the slots are at the top";
    EXPECT_TRUE(minigame->GetGame()->IsLocked()) << "the tutorial's clicks made the pair";

    // The pair's own match-done step waits for the tutorial.
    RunFor(2.5f);
    // Outside the tutorial StageCompleted and CorrectMove are reported right at the second click;
    // here they are still absent 2.5 s later.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 0u);
    EXPECT_FALSE(ProfileIsGameCompleted("TwoMatchingMinigame"));

    ClickBoard();
    // The countdown to the next board starts with the click that ends the last message, not with
    // the pair: about 3.0 s, bracketed by 2.9 s and 3.1 s.
    const float step4 = Now();
    EXPECT_TRUE(ProfileIsGameCompleted("TwoMatchingMinigame"));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TWOMATCHING_DUST"));
    RunFor(2.9f - (Now() - step4));
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 0u);
    RunFor(0.2f);
    EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), 1u);
    // The list has not been cleared since the tutorial began, so this also shows that the
    // tutorial's pair is never reported as a move or a completed stage.
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageStarted"}));

    // Later pairs are counted; another instance does not teach again but keeps its own progress.
    mEvents.clear();
    minigame->ButtonPress(Id(0));
    minigame->ButtonPress(Id(3));
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageCompleted", "CorrectMove"}));
    minigame->Close();
    RunFor(0.1f);
    // Stage 1's pair was found, but the screen closed before the board changed. The saved number
    // is still 1, so the next start opens that board again.
    EXPECT_EQ(mProfile->GetInt("FirstTwoMatchingMinigame", -1), 1);
    auto second = Open("Second", false);
    EXPECT_TRUE(second->GetPanelHint()->GetText().empty());
    EXPECT_TRUE(second->GetHintHint()->GetText().empty());
    EXPECT_EQ(second->GetGame()->GetCurrentStage(), 0u);
}

TEST_F(TwoMatchingTest, SkipDuringTheFirstStageFinishesAndClosesAsASkip)
{
    auto minigame = Open("First");
    // Taken before the skip, so that particles already running do not count and the difference is
    // the dust alone.
    const int particles = minigame->GetParticleManager()->GetCount();
    minigame->Skip();
    // The finish callback comes from within Skip itself. The screen stays on top for a while
    // longer: still there at 1.5 s, gone at 2.1 s.
    EXPECT_EQ(mFinished, (std::vector<int>{1}));
    EXPECT_TRUE(Played("SOUND_MINIGAME_TWOMATCHING_DUST"));
    EXPECT_TRUE(Played("SND_COMMON_MG_FINISH"));
    RunFor(1.5f);
    EXPECT_EQ(minigame->GetParticleManager()->GetCount(), particles + 7) << "the dust";
    EXPECT_EQ(App().GetTopScreen(), minigame);
    RunFor(0.6f);
    EXPECT_NE(App().GetTopScreen(), minigame);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));
}

TEST_F(TwoMatchingTest, EveryLevelIsCompletedByThePairsTheHintFinds)
{
    for (const char* instance : {"First", "Second", "Third", "Fourth"}) {
        SCOPED_TRACE(instance);
        // The callback list survives Open, so without this the second level would see two entries
        // where one is expected.
        mFinished.clear();
        auto minigame = Open(instance, true, 0);
        const size_t stages = minigame->GetGame()->GetStages().size();
        EXPECT_GE(stages, 3u);
        EXPECT_LE(stages, 5u);
        for (size_t stage = 0; stage < stages; ++stage) {
            ASSERT_EQ(minigame->GetGame()->GetCurrentStage(), stage);
            // Fetched again for each stage, since FindPair points into the elements of the current
            // board.
            Elem* a = nullptr;
            Elem* b = nullptr;
            ASSERT_TRUE(minigame->GetGame()->FindPair(a, b));
            minigame->ButtonPress(a->mButton->mId);
            minigame->ButtonPress(b->mButton->mId);
            // Just past the 5.0 s change of board; a shorter wait would leave the stage locked and
            // the next pair's clicks would do nothing.
            RunFor(5.1f);
        }
        EXPECT_EQ(mFinished, (std::vector<int>{1}));
        EXPECT_EQ(minigame->GetGame()->GetCurrentStage(), stages);
        mEvents.clear();
        RunFor(2.1f);
        EXPECT_NE(App().GetTopScreen(), minigame);
        // The list was emptied after the finish callback, so both events come with the closing of
        // the screen and not with the last pair.
        EXPECT_EQ(Events(), (std::vector<std::string>{"StageCompleted", "MinigameCompleted"}));
        EXPECT_EQ(mProfile->GetInt(std::string(instance) + "TwoMatchingMinigame", -1), static_cast<int>(stages));
    }
}

TEST_F(TwoMatchingTest, AMissingLevelStillSkipsAndCloses)
{
    auto skipped = Open("Missing");
    EXPECT_FALSE(skipped->GetGame());
    EXPECT_FALSE(skipped->ShowHint());
    // With no game behind the screen the press must simply be ignored.
    skipped->ButtonPress(Id(0));
    skipped->Skip();
    EXPECT_EQ(mFinished, (std::vector<int>{1}));
    RunFor(2.1f);
    EXPECT_NE(App().GetTopScreen(), skipped);
    EXPECT_EQ(Events(), (std::vector<std::string>{"StageFailed", "MinigameSkipped"}));

    mFinished.clear();
    auto left = Open("Missing");
    left->Close();
    RunFor(0.1f);
    // Closing without a skip still calls the finish callback, with the same value as a skip.
    EXPECT_EQ(mFinished, (std::vector<int>{1}));
    EXPECT_NE(App().GetTopScreen(), left);
}

TEST_F(TwoMatchingTest, TheHintHighlightsTheFirstPair)
{
    auto minigame = Open("First");
    ASSERT_TRUE(minigame->ShowHint());
    // ShowHint answers at once, but the position to highlight arrives a little later, within 0.35
    // s.
    EXPECT_FALSE(minigame->HasHighlightPos());
    RunFor(0.35f);
    ASSERT_TRUE(minigame->HasHighlightPos());
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    minigame->GetHighlightPos(x1, y1, x2, y2);
    const ButtonWidget& a = *Element(*minigame, 1).mButton;
    const ButtonWidget& b = *Element(*minigame, 4).mButton;
    // A button's mX and mY are its top left corner, so half the size is added to reach the centre
    // the highlight points at.
    EXPECT_FLOAT_EQ(x1, a.mX + a.mWidth * 0.5f);
    EXPECT_FLOAT_EQ(y1, a.mY + a.mHeight * 0.5f);
    EXPECT_FLOAT_EQ(x2, b.mX + b.mWidth * 0.5f);
    EXPECT_FLOAT_EQ(y2, b.mY + b.mHeight * 0.5f);

    // Two pairs: the one with the smallest first index. No pair: no hint.
    auto& elements = minigame->GetGame()->GetCurrent()->mElements;
    // Pictures now read 1, 2, 3, 4, 2, 1, with the pairs 0 and 5 as well as 1 and 4. The first one
    // wins although its twin comes later. Changing mImage is enough, as the search compares names
    // and not what is drawn.
    elements[5].mImage = elements[0].mImage;
    Elem* first = nullptr;
    Elem* second = nullptr;
    ASSERT_TRUE(minigame->GetGame()->FindPair(first, second));
    EXPECT_EQ(first, &elements[0]);
    EXPECT_EQ(second, &elements[5]);
    // These two names break both pairs, leaving six different pictures.
    elements[5].mImage = "IMAGE_OTHER";
    elements[4].mImage = "IMAGE_ANOTHER";
    EXPECT_FALSE(minigame->ShowHint());
}

TEST_F(TwoMatchingTest, TheGeneratedDataMeetsTheSceneContract)
{
    auto minigame = Open("First");
    const Scene& scene = *minigame->GetOwnScene();
    for (const char* path : {"_root.Board", "_root.Picked", "_root.Menu"})
        EXPECT_TRUE(scene.GetClip(path)) << path;
    EXPECT_EQ(scene.GetClip("_root.Menu")->GetContent(), minigame->GetMenu()) << "the HUD is drawn in the scene";
    EXPECT_TRUE(Scene::Create()->Load(TwoMatchingMinigame::kQuestionScene)) << "the question page";
    for (const char* id : {"TWOMATCHING_TUTORIAL_1", "TWOMATCHING_TUTORIAL_2", "TWOMATCHING_TUTORIAL_3",
                           "TWOMATCHING_TUTORIAL_4", "MEMO_TUT_PICKUP_GEMS"}) {
        std::wstring text;
        EXPECT_TRUE(App().GetString(id, text)) << id;
    }

    // Gathered over the four levels and checked at the end, so it does not matter which level
    // supplies which case.
    bool turnedMore = false, turnedLess = false, mirrored = false, withText = false;
    size_t longest = 0;
    for (const char* instance : {"First", "Second", "Third", "Fourth"}) {
        SCOPED_TRACE(instance);
        const auto level = Scene::Create();
        ASSERT_TRUE(level->Load(std::string(TwoMatchingMinigame::kLevelFolder) + instance + ".xml"));
        const auto board = level->GetClip("_root.Board");
        ASSERT_TRUE(board);
        const size_t stages = board->GetChildren().size();
        EXPECT_GE(stages, 3u);
        EXPECT_LE(stages, 5u);
        longest = std::max(longest, stages);
        for (const auto& stage : board->GetChildren()) {
            std::vector<std::string> images;
            for (const auto& child : stage->GetChildren()) {
                const auto image = std::dynamic_pointer_cast<TImageExRenderable>(child->GetContent());
                if (!image) {
                    withText = true;
                    continue;
                }
                images.push_back(image->GetResourceId());
                // Brings the turn into 0 to 360, so -25 becomes 335. A turn of 25 sets turnedMore
                // and 10 sets turnedLess, while 335 sets neither.
                const float turn = std::fmod(child->GetRotation() + 360.0f, 360.0f);
                turnedMore = turnedMore || (turn > 20.5f && turn < 180.0f);
                turnedLess = turnedLess || (turn > 0.5f && turn <= 20.0f);
                mirrored = mirrored || child->GetScale().x < 0.0f;
            }
            // Counts matching index pairs, not pictures: a picture used twice gives 1, but one
            // used three times gives 3 and fails, as it would leave more than one right answer.
            int pairs = 0;
            for (size_t i = 0; i < images.size(); ++i)
                for (size_t j = i + 1; j < images.size(); ++j)
                    pairs += images[i] == images[j] ? 1 : 0;
            EXPECT_EQ(pairs, 1) << stage->GetName();
        }
    }
    EXPECT_TRUE(turnedMore && turnedLess && mirrored && withText);
    // The scene needs a slot for each stage of the longest level; slot names count from 1, stages
    // from 0.
    for (size_t k = 1; k <= longest; ++k)
        EXPECT_TRUE(scene.GetClip("_root.Slot" + std::to_string(k))) << k;
}

} // namespace
} // namespace Mivo
