// Saved commands and managers: a manager written mid-run resumes as it was, finish functions that
// were not registered drop out, unsaved commands come back empty, and damaged counts fail cleanly.
#include "scene/CommandManager.h"

#include "bindings/FunctionInfoRecord.h"
#include "bindings/StoredPtr.h"
#include "support/OutputCapture.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using std::placeholders::_1;

namespace Mivo {
namespace {

// A stand-in location whose handlers the commands call.
struct CommandSaveRoom {
    // Handlers append in call order, so comparing the lists of two rooms checks both which
    // handlers ran and in what order.
    std::vector<std::string> mCalls;

    // Nothing is stored, so a loaded room starts with an empty call list and afterwards holds only
    // what ran after the load.
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}

    void mTick() { mCalls.push_back("tick"); }
    void mStep(float dt) { mCalls.push_back("step " + std::to_string(dt)); }
    void mFinish(int n) { mCalls.push_back("finish " + std::to_string(n)); }
    void mNotRegistered() { mCalls.push_back("unregistered"); }
};

} // namespace
} // namespace Mivo

// mNotRegistered has no such line, and the test of dropped finish functions depends on that.
MIVO_REGISTER_HANDLER(Mivo::CommandSaveRoom, mTick);
MIVO_REGISTER_HANDLER(Mivo::CommandSaveRoom, mStep);
MIVO_REGISTER_HANDLER(Mivo::CommandSaveRoom, mFinish);

namespace Mivo {
namespace {

using nsFunctionInfo::Bind;

// The room and then the manager, as a location writes its state; the room's handlers are bound to it.
std::string SaveState(CommandSaveRoom* room, const TCommandManager& manager) {
    std::ostringstream out(std::ios::binary);
    {
        // The inner block destroys the archive before the stream is read, so all its output has
        // reached the stream. Writing without a header must be matched by the same flag when
        // reading.
        boost::archive::binary_oarchive ar(out, boost::archive::no_header);
        // The room goes first so that it already exists when the handlers bound to it are read;
        // LoadState reads in the same order.
        ar << room;
        ar << manager;
    }
    return out.str();
}

// Reads a state written by SaveState; the room comes back as a new object the commands are bound to.
std::unique_ptr<CommandSaveRoom> LoadState(const std::string& bytes, TCommandManager& manager) {
    // Declared before the archive, so it is still alive throughout both reads and is destroyed
    // after the archive.
    sStoredPtrScope scope;
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    CommandSaveRoom* room = nullptr;
    ar >> room;
    // Boost allocates the room, and taking ownership at once frees it if reading the manager
    // throws. The caller must keep the returned room alive while the manager can still call its
    // handlers.
    std::unique_ptr<CommandSaveRoom> owned(room);
    manager.RemoveAll();
    ar >> manager;
    return owned;
}

// Tests that expect no message about unregistered handlers save through here; the one that checks
// the message calls SaveState directly.
std::string Saved(CommandSaveRoom* room, const TCommandManager& manager) {
    std::string bytes;
    SaveWithoutUnregisteredHandlers([&] { bytes = SaveState(room, manager); });
    return bytes;
}

// Every command kind with functions, finish functions and a tag, part-way through.
void Fill(TCommandManager& manager, CommandSaveRoom& room) {
    auto delayed = manager.AddCommand(Bind(&CommandSaveRoom::mTick, &room), 0.0f, 2.0f);
    delayed->AddFinishFunction(Bind(&CommandSaveRoom::mFinish, &room, 1));
    delayed->mTag = "door";
    auto frames = manager.AddUpdateCommand(Bind(&CommandSaveRoom::mStep, &room, _1), 1.0f, 0.25f);
    // Three consecutive numbers let the test recognise this command's finish calls and their order
    // in the restored room.
    for (int n : {2, 3, 4})
        frames->AddFinishFunction(Bind(&CommandSaveRoom::mFinish, &room, n));

    auto counter = std::make_shared<TCommandUpdateCounter>();
    counter->mAction = Bind(&CommandSaveRoom::mFinish, &room, 5);
    counter->mCounter = 3;
    manager.Add(counter);

    auto stops = std::make_shared<TCommandWithStops>();
    stops->mUpdateFunction = Bind(&CommandSaveRoom::mStep, &room, _1);
    stops->mDuration = 1.5f;
    // The period and the time left in it start equal, so the command begins with a whole run
    // period, and likewise a whole pause period.
    stops->mRunPeriod = stops->mRunTimeLeft = 0.5f;
    stops->mPausePeriod = stops->mPauseTimeLeft = 0.75f;
    stops->AddFinishFunction(Bind(&CommandSaveRoom::mFinish, &room, 6));
    manager.Add(stops);
}

TEST(CommandSaveTest, ManagerSavedMidRunResumesWithTheSameTimesAndOrder) {
    CommandSaveRoom room;
    TCommandManager manager;
    Fill(manager, room);
    // A long command queued for removal: the removal is saved with it.
    auto doomed = manager.AddCommand(Bind(&CommandSaveRoom::mTick, &room), 100.0f, 50.0f);
    manager.Update(0.5f);
    manager.Update(0.5f);
    // The removal is only queued here, so the command is still the last in the list when the
    // manager is saved.
    manager.Remove(doomed);

    const std::string bytes = Saved(&room, manager);
    // Boost writes the exported names of classes as plain text, which it needs to recreate derived
    // commands held through base pointers.
    for (const char* key : {"TCommand", "TCommandUpdateCounter", "TCommandWithStops"})
        EXPECT_NE(std::string::npos, bytes.find(key)) << key;

    TCommandManager restored;
    std::unique_ptr<CommandSaveRoom> restoredRoom = LoadState(bytes, restored);
    EXPECT_FALSE(restored.IsUpdating());
    // This must stop the test on failure, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(manager.GetCommands().size(), restored.GetCommands().size());
    for (size_t i = 0; i < manager.GetCommands().size(); ++i) {
        const TCommand& a = *manager.GetCommands()[i];
        const TCommand& b = *restored.GetCommands()[i];
        SCOPED_TRACE(i);
        // Applied to references, typeid gives the dynamic type, so a derived command restored as a
        // plain TCommand would fail.
        EXPECT_EQ(typeid(a), typeid(b));
        // Exact float comparison is fine because a binary archive stores the bits unchanged.
        EXPECT_EQ(a.mDuration, b.mDuration);
        EXPECT_EQ(a.mDelay, b.mDelay);
        EXPECT_EQ(a.mTag, b.mTag);
        EXPECT_EQ(a.mActive, b.mActive);
        EXPECT_EQ(a.mFinishFunctions.size(), b.mFinishFunctions.size());
    }
    // The queued removal is the same object as the listed one.
    ASSERT_EQ(1u, restored.GetRemovals().size());
    // Shared pointers compare by address, so an equal copy would fail.
    EXPECT_EQ(restored.GetCommands().back(), restored.GetRemovals()[0]);
    auto stops = std::dynamic_pointer_cast<TCommandWithStops>(restored.GetCommands()[3]);
    ASSERT_TRUE(stops);
    EXPECT_EQ(0.5f, stops->mRunPeriod);
    EXPECT_EQ(0.75f, stops->mPausePeriod);

    // Both run on alike from here.
    room.mCalls.clear();
    // Twelve steps of 0.25 make three seconds, enough for all the others to end. The command
    // queued for removal has a duration of 100, so the list empties only if its removal was
    // restored.
    for (int i = 0; i < 12; ++i) {
        manager.Update(0.25f);
        restored.Update(0.25f);
    }
    EXPECT_EQ(room.mCalls, restoredRoom->mCalls);
    EXPECT_TRUE(restored.GetCommands().empty());
    const std::vector<std::string> finishes = {"finish 2", "finish 3", "finish 4"};
    // The search wants the three calls next to each other; other calls may come before or after
    // them, but not between.
    auto first = std::search(restoredRoom->mCalls.begin(), restoredRoom->mCalls.end(), finishes.begin(),
                             finishes.end());
    EXPECT_NE(restoredRoom->mCalls.end(), first);
}

TEST(CommandSaveTest, UnregisteredFinishFunctionDropsOutAndTheOthersKeepTheirOrder) {
    CommandSaveRoom room;
    TCommandManager manager;
    auto command = manager.AddCommand(Bind(&CommandSaveRoom::mTick, &room), 0.0f, 1.0f);
    command->AddFinishFunction(Bind(&CommandSaveRoom::mFinish, &room, 1));
    command->AddFinishFunction(Bind(&CommandSaveRoom::mNotRegistered, &room));
    command->AddFinishFunction(Bind(&CommandSaveRoom::mFinish, &room, 3));

    std::string bytes;
    const std::string output = CaptureStdout([&] { bytes = SaveState(&room, manager); });
    // The match is exact: one unregistered function gives one message, and the two registered ones
    // give none.
    EXPECT_EQ("Saving boost::function failed - There is no function info\n", output);

    TCommandManager restored;
    std::unique_ptr<CommandSaveRoom> restoredRoom = LoadState(bytes, restored);
    ASSERT_EQ(1u, restored.GetCommands().size());
    EXPECT_EQ(2u, restored.GetCommands()[0]->mFinishFunctions.size());
    // One step of 1.0 uses up the whole delay, and with a duration of zero the action and both
    // remaining finish functions run in the same update.
    restored.Update(1.0f);
    EXPECT_EQ((std::vector<std::string>{"tick", "finish 1", "finish 3"}), restoredRoom->mCalls);
}

TEST(CommandSaveTest, CommandsNotMarkedSavedComeBackEmptyAndGoAtTheFirstUpdate) {
    CommandSaveRoom room;
    TCommandManager manager;
    // The last argument turns saving off, as setting mSaved to false does for the commands built
    // by hand below.
    manager.AddCommand(Bind(&CommandSaveRoom::mTick, &room), 5.0f, 1.0f, false)
        ->AddFinishFunction(Bind(&CommandSaveRoom::mFinish, &room, 1));
    manager.AddUpdateCommand(Bind(&CommandSaveRoom::mStep, &room, _1), 5.0f, 0.0f, false);
    auto counter = std::make_shared<TCommandUpdateCounter>();
    counter->mCounter = 4;
    counter->mSaved = false;
    manager.Add(counter);
    auto stops = std::make_shared<TCommandWithStops>();
    stops->mDuration = 3.0f;
    stops->mRunTimeLeft = 1.0f;
    stops->mSaved = false;
    manager.Add(stops);
    auto kept = manager.AddCommand(Bind(&CommandSaveRoom::mTick, &room), 0.0f, 1.0f);

    TCommandManager restored;
    std::unique_ptr<CommandSaveRoom> restoredRoom = LoadState(Saved(&room, manager), restored);
    // Unsaved commands still take their places in the list: four empty ones and the kept one.
    ASSERT_EQ(5u, restored.GetCommands().size());
    // The step is shorter than the kept command's delay of 1.0, so that command stays with 0.9
    // left, while the empty ones go without calling anything.
    restored.Update(0.1f);
    ASSERT_EQ(1u, restored.GetCommands().size());
    EXPECT_EQ(typeid(TCommand), typeid(*restored.GetCommands()[0]));
    EXPECT_FLOAT_EQ(0.9f, restored.GetCommands()[0]->mDelay);
    EXPECT_TRUE(restoredRoom->mCalls.empty());
}

TEST(CommandSaveTest, WritingTheManagerDuringAnUpdateClearsItsUpdatingFlag) {
    CommandSaveRoom room;
    TCommandManager manager;
    std::string bytes;
    // A lambda is not a registered handler, so this command is marked as not saved. It captures
    // locals by reference, which is fine because it runs inside the Update call below.
    manager.AddCommand(
        [&] {
            ASSERT_TRUE(manager.IsUpdating());
            bytes = Saved(&room, manager);
            EXPECT_FALSE(manager.IsUpdating());
        },
        0.0f, 0.0f, false);
    manager.Update(0.1f);
    // Proves that the lambda really ran and saved; otherwise its checks could be skipped
    // unnoticed.
    EXPECT_FALSE(bytes.empty());
}

// A saved command with no functions whose finish count is replaced; the count follows the unusual duration.
std::string WithFinishCount(int32_t count) {
    CommandSaveRoom room;
    TCommandManager manager;
    manager.Add(std::make_shared<TCommand>(TCommand::Action(), 1234.5f, 0.0f));
    std::string bytes = Saved(&room, manager);
    const float duration = 1234.5f;
    const int32_t zero = 0;
    // The pattern is eight bytes, the duration and then a count of zero, so the count starts four
    // bytes after the match.
    std::string pattern(reinterpret_cast<const char*>(&duration), 4);
    pattern.append(reinterpret_cast<const char*>(&zero), 4);
    const size_t at = bytes.find(pattern);
    EXPECT_NE(std::string::npos, at);
    // A failed EXPECT does not stop the function, so this guard keeps the copy from writing
    // outside the string.
    if (at != std::string::npos)
        std::memcpy(&bytes[at + 4], &count, 4);
    return bytes;
}

TEST(CommandSaveTest, DamagedFinishCountIsAFormatErrorNotAnAllocation) {
    for (int32_t count : {-1, INT32_MIN}) {
        SCOPED_TRACE(count);
        TCommandManager restored;
        EXPECT_THROW(LoadState(WithFinishCount(count), restored), boost::archive::archive_exception);
    }
    // A huge count reads functions one by one until the data runs out.
    TCommandManager restored;
    // The count is the largest 32-bit signed value. Any standard exception is accepted here, since
    // the failure comes from running out of data rather than from the count itself.
    EXPECT_THROW(LoadState(WithFinishCount(0x7FFFFFFF), restored), std::exception);
}

// A damaged save can hold any float: a time that is not finite would keep its command from ever ending.
TEST(DamagedCommandTest, ATimeThatIsNotFiniteIsRefused) {
    // NaN needs its own case because every ordered comparison with it is false, so a simple range
    // check can miss it.
    const float kBad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    for (float bad : kBad) {
        SCOPED_TRACE(bad);
        CommandSaveRoom room;
        // Each pass spoils one time: 0 is the duration, 1 the delay, 2 the run period and 3 the
        // pause period, the last two together with their time left. The other times stay finite,
        // so a refusal can only come from the spoiled one.
        for (int field = 0; field < 4; ++field) {
            TCommandManager manager;
            if (field < 2) {
                manager.AddCommand(Bind(&CommandSaveRoom::mTick, &room), field == 0 ? bad : 1.0f,
                                   field == 1 ? bad : 1.0f);
            } else {
                auto stops = std::make_shared<TCommandWithStops>();
                stops->mUpdateFunction = Bind(&CommandSaveRoom::mStep, &room, _1);
                stops->mDuration = 1.5f;
                stops->mRunPeriod = stops->mRunTimeLeft = field == 2 ? bad : 0.5f;
                stops->mPausePeriod = stops->mPauseTimeLeft = field == 3 ? bad : 0.5f;
                manager.Add(stops);
            }
            TCommandManager restored;
            EXPECT_THROW(LoadState(Saved(&room, manager), restored), boost::archive::archive_exception) << field;
        }
    }
}

} // namespace
} // namespace Mivo
