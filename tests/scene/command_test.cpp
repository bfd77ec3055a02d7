// Commands and the command manager at fixed time steps: delays, durations and their last step,
// finish functions, removal and cancelling, and the two variants that archives hold.
#include "scene/CommandManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mivo {
namespace {

// Records which update each call happened in.
class CommandTest : public ::testing::Test {
protected:
    // Runs one manager update, numbered from 1.
    void Step(float dt) {
        // The number goes up before the manager runs, because the functions made by Note read
        // mUpdate while the update is in progress. With the two lines swapped, every entry would
        // carry a number one too low.
        ++mUpdate;
        mManager.Update(dt);
    }
    // The text is copied into the returned function, but the update number is read through this
    // when the function is called. A function made before the first Step therefore still logs the
    // update it really ran in.
    TCommand::Action Note(const std::string& what) {
        return [this, what] { mLog.push_back(what + "@" + std::to_string(mUpdate)); };
    }
    // Keeps the step values as floats, so a test can check both how many calls there were and how
    // much time each one was given.
    TCommand::UpdateFunction Steps() {
        return [this](float step) { mSteps.push_back(step); };
    }
    // Looks for the same object by comparing pointers, so two commands with equal settings are
    // still told apart.
    bool Listed(const TCommandManager::CommandPtr& command) const {
        for (const auto& c : mManager.GetCommands())
            if (c == command)
                return true;
        return false;
    }

    TCommandManager mManager;
    int mUpdate = 0;
    std::vector<std::string> mLog;
    std::vector<float> mSteps;
};

TEST_F(CommandTest, DelayedCallRunsOnceInTheUpdateThatUsesUpItsDelay) {
    struct Case {
        float delay;
        float dt;
        int runsOn;
    };
    // The delay counts as used up when it reaches zero exactly: 2.0 at 0.5 takes four updates, and
    // 0.5 at 0.5 takes one. With 1.0 at 0.3, three updates cover 0.9, so the call falls in the
    // fourth. A zero delay runs in the first update.
    for (const Case& c : {Case{2.0f, 0.5f, 4}, Case{0.0f, 0.5f, 1}, Case{0.5f, 0.5f, 1}, Case{1.0f, 0.3f, 4}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " dt " + std::to_string(c.dt));
        mLog.clear();
        mUpdate = 0;
        auto command = mManager.AddCommand(Note("f"), 0.0f, c.delay);
        command->AddFinishFunction(Note("end1"));
        command->AddFinishFunction(Note("end2"));
        // Two updates more than needed: a second call of the action or of a finish function would
        // appear as an extra entry in the exact comparison below.
        for (int i = 0; i < c.runsOn + 2; ++i)
            Step(c.dt);
        const std::string at = "@" + std::to_string(c.runsOn);
        // The order matters as well: first the action, then the finish functions in the order they
        // were added, all in one update.
        EXPECT_EQ((std::vector<std::string>{"f" + at, "end1" + at, "end2" + at}), mLog);
        EXPECT_TRUE(mManager.GetCommands().empty());
    }
}

TEST_F(CommandTest, PerFrameStepsAddUpToTheDurationAndTheLastStepIsWhatWasLeft) {
    auto command = mManager.AddUpdateCommand(Steps(), 1.0f, 0.0f);
    command->AddFinishFunction(Note("end"));
    // Three steps of 0.3 use 0.9 of the duration, the fourth is cut to the 0.1 left, and the fifth
    // must add nothing, hence the count of four.
    for (int i = 0; i < 5; ++i)
        Step(0.3f);
    ASSERT_EQ(4u, mSteps.size());
    EXPECT_FLOAT_EQ(0.3f, mSteps[0]);
    EXPECT_FLOAT_EQ(0.3f, mSteps[1]);
    EXPECT_FLOAT_EQ(0.3f, mSteps[2]);
    // What is left comes from repeated subtraction of 0.3, which has no exact binary form, so a
    // small absolute tolerance is used here.
    EXPECT_NEAR(0.1f, mSteps[3], 1e-6f);
    EXPECT_EQ((std::vector<std::string>{"end@4"}), mLog);
    EXPECT_TRUE(mManager.GetCommands().empty());
}

TEST_F(CommandTest, TimePastTheDelayIsTheFirstStep) {
    mManager.AddUpdateCommand(Steps(), 1.0f, 0.5f);
    Step(0.7f);
    ASSERT_EQ(1u, mSteps.size());
    // Of the 0.7 given, 0.5 goes to the delay and the other 0.2 is passed on in the same update
    // instead of being lost.
    EXPECT_NEAR(0.2f, mSteps[0], 1e-6f);
    EXPECT_EQ(1u, mManager.GetCommands().size());
}

TEST_F(CommandTest, ZeroDurationPerFrameFunctionRunsOnceWithZero) {
    mManager.AddUpdateCommand(Steps(), 0.0f, 0.0f);
    Step(0.25f);
    Step(0.25f);
    // One entry after two updates shows both halves of the rule: the function is called even
    // though there is no time to give it, and the command is gone afterwards.
    EXPECT_EQ((std::vector<float>{0.0f}), mSteps);
}

TEST_F(CommandTest, ActionWithADurationRunsEveryUpdateUntilItIsUsedUp) {
    auto command = mManager.AddCommand(Note("f"), 1.0f, 0.0f);
    command->AddFinishFunction(Note("end"));
    for (int i = 0; i < 6; ++i)
        Step(0.25f);
    // 1.0 divided by 0.25 gives four calls, and the last one shares its update with the finish
    // function. Updates five and six add nothing.
    EXPECT_EQ((std::vector<std::string>{"f@1", "f@2", "f@3", "f@4", "end@4"}), mLog);
}

TEST_F(CommandTest, OneLargeStepGivesEveryCommandOneUpdateAndNewCommandsWait) {
    mManager.AddCommand(Note("delayed"), 0.0f, 1.5f);
    mManager.AddUpdateCommand(Steps(), 2.0f, 0.0f);
    auto chained = mManager.AddCommand(Note("first"), 0.0f, 3.0f);
    // This adds a command while the manager is still updating. The new command has no delay, yet
    // it must wait for the next update, however much of the 10 seconds is unused.
    chained->AddFinishFunction([this] { mManager.AddCommand(Note("second"), 0.0f, 0.0f); });
    Step(10.0f);
    // The step is cut to the duration: 2.0 arrives, not 10.0, and as one call.
    EXPECT_EQ((std::vector<float>{2.0f}), mSteps);
    EXPECT_EQ((std::vector<std::string>{"delayed@1", "first@1"}), mLog);
    ASSERT_EQ(1u, mManager.GetCommands().size());
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"delayed@1", "first@1", "second@2"}), mLog);
    EXPECT_TRUE(mManager.GetCommands().empty());
}

TEST_F(CommandTest, RemoveAllFromACommandLetsEveryListedCommandFinishTheUpdate) {
    TCommandManager::CommandPtr added;
    mManager.AddCommand(Note("a"), 10.0f, 0.0f);
    mManager.AddCommand(
        [this, &added] {
            mLog.push_back("b@" + std::to_string(mUpdate));
            // Inside an update the list is not emptied on the spot. All three commands are still
            // listed on the next line, and "c", which has not had its turn yet, runs in this
            // update.
            mManager.RemoveAll();
            EXPECT_EQ(3u, mManager.GetCommands().size());
            // Added after RemoveAll in the same call, so the removal does not cover it. It is the
            // one command left after the update, and it first runs in update 2.
            added = mManager.AddCommand(Note("later"), 10.0f, 0.0f);
        },
        10.0f, 0.0f);
    mManager.AddCommand(Note("c"), 10.0f, 0.0f);
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"a@1", "b@1", "c@1"}), mLog);
    ASSERT_EQ(1u, mManager.GetCommands().size());
    EXPECT_EQ(added, mManager.GetCommands()[0]);
    EXPECT_TRUE(mManager.GetRemovals().empty());
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"a@1", "b@1", "c@1", "later@2"}), mLog);
}

TEST_F(CommandTest, RemoveOutsideAnUpdateGivesOneMorePass) {
    auto kept = mManager.AddCommand(Note("kept"), 10.0f, 0.0f);
    auto removed = mManager.AddCommand(Note("removed"), 10.0f, 0.0f);
    removed->AddFinishFunction(Note("end"));
    // The removal is queued here, so the command stays listed until the next update, runs once
    // more in it and then leaves. Its finish function is not called: "end" is missing from the
    // expected log.
    mManager.RemoveCommand(removed);
    EXPECT_TRUE(Listed(removed));
    Step(0.1f);
    EXPECT_FALSE(Listed(removed));
    EXPECT_TRUE(Listed(kept));
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"kept@1", "removed@1", "kept@2"}), mLog);
    EXPECT_TRUE(mManager.GetRemovals().empty());
}

// A frozen scene runs its tagged commands only: the others keep their time, stay listed when finished, and a removal
// queued for one of them still gives it its pass at the next full update.
TEST_F(CommandTest, ATaggedUpdateRunsAndDropsTheTaggedCommandsOnly) {
    auto tagged = mManager.AddCommand(Note("tagged"), 0.5f, 0.0f);
    tagged->mTag = "slide";
    tagged->AddFinishFunction(Note("tagged end"));
    auto other = mManager.AddCommand(Note("other"), 10.0f, 0.0f);
    auto waiting = mManager.AddCommand(Note("waiting"), 10.0f, 0.0f);
    mManager.RemoveCommand(waiting);
    for (int i = 0; i < 3; ++i) {
        // Step would run a full update, so the number is raised by hand to keep the log entries
        // right for the tagged updates.
        ++mUpdate;
        mManager.UpdateTagged("slide", 0.25f);
    }
    // A duration of 0.5 at 0.25 is used up in the second tagged update. The third finds nothing
    // left to run under this tag.
    EXPECT_EQ((std::vector<std::string>{"tagged@1", "tagged@2", "tagged end@2"}), mLog);
    EXPECT_FALSE(Listed(tagged));
    EXPECT_TRUE(Listed(other));
    EXPECT_TRUE(Listed(waiting));
    // Compared exactly, because no time at all may have been taken from a command without the tag.
    EXPECT_EQ(10.0f, other->mDuration);
    // The first full update, number 4: "other" starts running, and "waiting" gets the one pass its
    // queued removal still allows.
    Step(0.25f);
    EXPECT_EQ((std::vector<std::string>{"tagged@1", "tagged@2", "tagged end@2", "other@4", "waiting@4"}), mLog);
    EXPECT_FALSE(Listed(waiting));
    EXPECT_TRUE(mManager.GetRemovals().empty());
}

TEST_F(CommandTest, RemovingAFinishedOrUnlistedCommandIsHarmless) {
    auto once = mManager.AddCommand(Note("once"), 0.0f, 0.0f);
    // Made directly and not given to the manager, so its removal has nothing in the list to match
    // and its action must not run.
    auto stranger = std::make_shared<TCommand>(Note("stranger"), 1.0f, 0.0f);
    mManager.Remove(once);
    mManager.Remove(stranger);
    // The same command is queued a second time, and it also finishes by itself in the coming
    // update. It still runs exactly once, and the queue ends up empty.
    mManager.Remove(once);
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"once@1"}), mLog);
    EXPECT_TRUE(mManager.GetCommands().empty());
    EXPECT_TRUE(mManager.GetRemovals().empty());
}

TEST_F(CommandTest, ClearOutsideAnUpdateEmptiesTheListAtOnceAndKeepsQueuedRemovals) {
    auto a = mManager.AddCommand(Note("a"), 1.0f, 0.0f);
    mManager.AddCommand(Note("b"), 1.0f, 0.0f);
    mManager.Remove(a);
    // Unlike a queued removal, this gives no further pass: neither "a" nor "b" runs in the next
    // update. The entry queued for "a" stays until that update discards it.
    mManager.Clear();
    EXPECT_TRUE(mManager.GetCommands().empty());
    EXPECT_EQ(1u, mManager.GetRemovals().size());
    Step(0.1f);
    EXPECT_TRUE(mLog.empty());
    EXPECT_TRUE(mManager.GetRemovals().empty());
}

TEST_F(CommandTest, ClearedActiveFlagRunsNothingAndDropsTheCommand) {
    auto delayed = mManager.AddCommand(Note("delayed"), 0.0f, 0.5f);
    auto running = mManager.AddUpdateCommand(Steps(), 1.0f, 0.0f);
    delayed->AddFinishFunction(Note("end"));
    running->AddFinishFunction(Note("end"));
    // Brings both commands to a midpoint before the flags are cleared: one has half of its delay
    // left, the other has taken one step of 0.25.
    Step(0.25f);
    delayed->mActive = false;
    running->mActive = false;
    // The flag alone decides here, since 0.25 of the delay is still to come.
    EXPECT_TRUE(delayed->IsFinished());
    Step(0.25f);
    // Long enough to use up the remaining delay and duration, so a command that was still alive
    // would show itself. The finish functions must stay silent too.
    Step(1.0f);
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ((std::vector<float>{0.25f}), mSteps);
    EXPECT_TRUE(mManager.GetCommands().empty());
}

// A command whose function throws is reported and dropped in that update; the commands before and after it run
// in the same update and in the next ones, and a later Remove or RemoveAll works as usual.
TEST_F(CommandTest, AThrowingCommandIsDroppedWithAMessageAndTheOthersRunOn) {
    struct Case {
        const char* mName;
        std::function<void()> mThrow;
        // Text looked for in the error output: the exception's own message when there is one, and
        // a general message for a thrown value that carries none.
        const char* mMessage;
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("no such clip"); }, "no such clip"},
        {"other value", [] { throw 7; }, "A command failed and was dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mLog.clear();
        mUpdate = 0;
        auto before = mManager.AddCommand(Note("before"), 1.0f, 0.0f);
        auto failing = mManager.AddCommand(c.mThrow, 1.0f, 0.0f);
        failing->AddFinishFunction(Note("failing-end"));
        auto after = mManager.AddCommand(Note("after"), 1.0f, 0.0f);
        // Capturing has to start before the step that throws and is ended right after it, so the
        // text checked holds the output of that one update.
        testing::internal::CaptureStderr();
        Step(0.25f);
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find(c.mMessage), std::string::npos) << output;
        // The throw must not leave the manager marked as updating. RemoveAll below relies on this,
        // because during an update it would leave the commands listed until the end.
        EXPECT_FALSE(mManager.IsUpdating());
        EXPECT_FALSE(Listed(failing));
        Step(0.25f);
        EXPECT_EQ((std::vector<std::string>{"before@1", "after@1", "before@2", "after@2"}), mLog);
        // Outside an update this empties the list at once, whereas RemoveCommand leaves its
        // command in place for one more pass. The empty list also gives the next case a clean
        // start.
        mManager.RemoveAll();
        EXPECT_TRUE(mManager.GetCommands().empty());
    }
}

TEST_F(CommandTest, StopRunsTheFinishFunctionsAtTheNextUpdateAfterTheDelay) {
    auto waiting = mManager.AddCommand(Note("waiting"), 5.0f, 1.0f);
    waiting->AddFinishFunction(Note("waiting-end"));
    auto running = mManager.AddUpdateCommand(Steps(), 5.0f, 0.0f);
    running->AddFinishFunction(Note("running-end"));
    Step(0.5f);
    // At this point "waiting" still has 0.5 of its delay left, and "running" has taken one step of
    // 0.5.
    waiting->Stop();
    running->Stop();
    EXPECT_FALSE(waiting->IsFinished());
    // The running command ends at its next pass without another step. The waiting one has 0.25 of
    // its delay left and stays silent until the following update, where its finish function runs
    // but its action does not.
    Step(0.25f);
    EXPECT_EQ((std::vector<std::string>{"running-end@2"}), mLog);
    Step(0.25f);
    EXPECT_EQ((std::vector<std::string>{"running-end@2", "waiting-end@3"}), mLog);
    EXPECT_EQ((std::vector<float>{0.5f}), mSteps);
    EXPECT_TRUE(mManager.GetCommands().empty());
}

TEST_F(CommandTest, ACommandMayStopItselfOrAddCommandsWhileItRuns) {
    TCommandManager::CommandPtr self;
    // The function holds self by reference because the pointer is assigned after the function has
    // been built; a copy would hold null. The local variable must therefore outlive the steps
    // below.
    self = mManager.AddUpdateCommand(
        [this, &self](float) {
            mLog.push_back("self@" + std::to_string(mUpdate));
            // Called from the command's own function, Stop takes effect in the same update, which
            // is why "end" is logged at 1 and not at 2.
            self->Stop();
            mManager.AddCommand(Note("added"), 0.0f, 0.0f);
        },
        5.0f, 0.0f);
    self->AddFinishFunction(Note("end"));
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"self@1", "end@1"}), mLog);
    Step(0.1f);
    EXPECT_EQ((std::vector<std::string>{"self@1", "end@1", "added@2"}), mLog);
    EXPECT_TRUE(mManager.GetCommands().empty());
}

TEST_F(CommandTest, UpdateCounterSkipsItsCountThenRunsAsAPlainCommand) {
    auto command = std::make_shared<TCommandUpdateCounter>();
    command->mUpdateFunction = Steps();
    command->mDuration = 0.5f;
    // Two updates pass without a step and without using any of the duration. The third and fourth
    // then give 0.25 each and use up the 0.5.
    command->mCounter = 2;
    command->AddFinishFunction(Note("end"));
    mManager.Add(command);
    Step(0.25f);
    Step(0.25f);
    EXPECT_TRUE(mSteps.empty());
    EXPECT_FALSE(command->IsFinished());
    Step(0.25f);
    EXPECT_EQ(-1, command->mCounter);
    Step(0.25f);
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f}), mSteps);
    EXPECT_EQ((std::vector<std::string>{"end@4"}), mLog);
    EXPECT_TRUE(mManager.GetCommands().empty());
}

TEST_F(CommandTest, CommandWithStopsRunsOnlyDuringRunPeriods) {
    // Both step lengths have exact binary forms and divide one second evenly. Every period thus
    // ends on an update, and the exact float comparisons below hold.
    for (float dt : {0.5f, 0.25f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        mLog.clear();
        mUpdate = 0;
        float wall = 0.0f;
        // (wall time at the end of the update, step) of every non-zero step.
        std::vector<std::pair<float, float>> steps;
        std::vector<float> restarts;
        auto command = std::make_shared<TCommandWithStops>();
        command->mUpdateFunction = [&](float step) {
            if (step > 0.0f)
                steps.emplace_back(wall, step);
            else
                restarts.push_back(wall);
        };
        // Three seconds of running in turns of one second on and one off fill the wall seconds 0
        // to 1, 2 to 3 and 4 to 5, so the command ends at 5.
        command->mDuration = 3.0f;
        // The fields are filled in directly, so the time left has to be set along with the period
        // for the first run to have its full length.
        command->mRunPeriod = command->mRunTimeLeft = 1.0f;
        command->mPausePeriod = command->mPauseTimeLeft = 1.0f;
        command->AddFinishFunction(Note("end"));
        mManager.Add(command);
        while (wall < 6.0f) {
            // Advanced before the step, because the update function reads wall and expects the
            // time at the end of the update.
            wall += dt;
            Step(dt);
        }
        float total = 0.0f;
        for (const auto& s : steps) {
            // End minus length is where the step began, and truncating gives its second. A step of
            // 0.25 ending at 2.25 began at 2.0 and counts for second 2; seconds 1 and 3 are
            // pauses.
            const int second = static_cast<int>(s.first - s.second);
            EXPECT_TRUE(second == 0 || second == 2 || second == 4) << "step ending at " << s.first;
            total += s.second;
        }
        EXPECT_EQ(3.0f, total);
        // Each new run period starts with the pause's excess, none here.
        EXPECT_EQ((std::vector<float>{2.0f, 4.0f}), restarts);
        // The end at 5 seconds is update 10 for steps of 0.5 and update 20 for steps of 0.25.
        EXPECT_EQ((std::vector<std::string>{"end@" + std::to_string(static_cast<int>(5.0f / dt))}), mLog);
        EXPECT_TRUE(mManager.GetCommands().empty());
    }
}

TEST_F(CommandTest, CommandWithStopsTakesTimePastTheDelayFromTheFirstRun) {
    auto command = std::make_shared<TCommandWithStops>();
    command->mUpdateFunction = Steps();
    command->mDuration = 10.0f;
    command->mDelay = 0.5f;
    command->mRunPeriod = command->mRunTimeLeft = 1.0f;
    command->mPausePeriod = command->mPauseTimeLeft = 1.0f;
    mManager.Add(command);
    Step(0.75f); // 0.25 past the delay: the first run has 0.75 left
    Step(0.75f); // the run ends exactly
    Step(0.75f); // pausing
    Step(0.75f); // the pause ended 0.5 ago: that much reaches the command
    EXPECT_EQ((std::vector<float>{0.25f, 0.75f, 0.5f}), mSteps);
    // Both timers are back at their full periods, although 0.5 has already reached the command as
    // the first step after the pause.
    EXPECT_EQ(1.0f, command->mRunTimeLeft);
    EXPECT_EQ(1.0f, command->mPauseTimeLeft);
}

TEST_F(CommandTest, DestroyingTheManagerReleasesItsCommands) {
    auto shared = std::make_shared<int>(0);
    std::weak_ptr<int> watch = shared;
    {
        // A manager of its own in an inner scope, since the fixture's manager lives on after the
        // test body and its destruction could not be checked here.
        TCommandManager manager;
        manager.AddCommand([shared] {}, 1.0f, 0.0f);
        // From here on the stored function holds the last reference, so the watch expires exactly
        // when the manager lets go of the command.
        shared.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace Mivo
