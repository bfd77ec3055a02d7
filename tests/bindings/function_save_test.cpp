// Saving and loading bound handlers: the saved fields of every signature class, the flag byte, the messages,
// refused kinds, free functions and the transient mark.
#include "bindings/FunctionInfoRecord.h"

#include "BindingArchives.h"
#include "support/OutputCapture.h"

#include <boost/serialization/string.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Mivo;
using namespace Mivo::nsFunctionInfo;
using std::placeholders::_1;
using std::placeholders::_2;

namespace {

// The two handlers that return this type give different non-zero values, so a result also tells
// which of them was called.
enum eTestUseResult { UseNothing = 0, UseScored = 1, UseWarned = 2 };

struct SaveTestItem {
    int mId = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & mId;
    }
};

struct SaveTestScene {
    int mId = 0;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & mId;
    }
};

// Stands in for a scene object handed to click and use handlers; never saved.
struct SaveTestObject {
    int mId = 0;
};

// A stand-in location: every handler records its call.
struct SaveTestRoom {
    int mId = 0;
    // The call log is left out of serialize. A loaded room therefore starts with an empty log, and
    // whatever a test finds in it was recorded after loading.
    std::vector<std::string> mCalls;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int) {
        ar & mId;
    }

    void mTick() { mCalls.push_back("tick"); }
    void mPair(int a, int b) { mCalls.push_back("pair " + std::to_string(a) + " " + std::to_string(b)); }
    void mFlagged(bool on, int n) { mCalls.push_back(std::string("flagged ") + (on ? "1 " : "0 ") + std::to_string(n)); }
    // An expired scene is logged as "-", so the text shows whether the weak pointer still had an
    // owner at the time of the call. std::to_string prints six decimals, hence "0.500000" for 0.5.
    void mFade(std::string id, std::weak_ptr<SaveTestScene> scene, float time, bool hide) {
        const auto s = scene.lock();
        mCalls.push_back("fade " + id + " " + (s ? std::to_string(s->mId) : "-") + " " + std::to_string(time) +
                         (hide ? " hide" : " show"));
    }
    void mClick(SaveTestObject& o) { mCalls.push_back("click " + std::to_string(o.mId)); }
    eTestUseResult mUse(SaveTestObject& o, std::shared_ptr<SaveTestItem>& item) {
        mCalls.push_back("use " + std::to_string(o.mId) + " " + std::to_string(item->mId));
        return UseScored;
    }
    // Nothing is logged here; the result UseWarned is what identifies the call.
    eTestUseResult mUseConst(SaveTestObject&, const std::shared_ptr<SaveTestItem>&) { return UseWarned; }
    // The result depends on the text, so a caller can tell from it whether the bound string came
    // back intact.
    bool mTest(std::string id) {
        mCalls.push_back("test " + id);
        return id == "yes";
    }
    std::shared_ptr<SaveTestItem> mMake(int id) {
        auto item = std::make_shared<SaveTestItem>();
        item->mId = id;
        return item;
    }
    void mArrow(std::string id, bool on, SaveTestScene* scene) {
        mCalls.push_back("arrow " + id + (on ? " on " : " off ") + (scene ? std::to_string(scene->mId) : "-"));
    }
    void mTake(std::shared_ptr<SaveTestItem> item) { mCalls.push_back("take " + std::to_string(item ? item->mId : -1)); }
    void mFloat(float f) { mCalls.push_back("float " + std::to_string(f)); }
    // This handler has no registration below. The test of unrecognised handlers needs a member
    // that Bind accepts but that has no record.
    void mNotRegistered(int) {}
};

// Free functions have no room to log into, so their calls go to this shared list. A test must
// clear it before comparing its contents.
std::vector<std::string> gFreeCalls;

void SaveTestFreeAnim(std::shared_ptr<SaveTestItem> item, SaveTestObject& manager) {
    gFreeCalls.push_back("anim " + std::to_string(item->mId) + " " + std::to_string(manager.mId));
}

int SaveTestFreeSum(int a, int b) {
    return a + b;
}

} // namespace

// The registered name, class and member joined by "::", is what the saved bytes carry and what
// loading looks up. Renaming a handler therefore changes the bytes and breaks the names spelled
// out in the tests.
MIVO_REGISTER_HANDLER(SaveTestRoom, mTick);
MIVO_REGISTER_HANDLER(SaveTestRoom, mPair);
MIVO_REGISTER_HANDLER(SaveTestRoom, mFlagged);
MIVO_REGISTER_HANDLER(SaveTestRoom, mFade);
MIVO_REGISTER_HANDLER(SaveTestRoom, mClick);
MIVO_REGISTER_HANDLER(SaveTestRoom, mUse);
MIVO_REGISTER_HANDLER(SaveTestRoom, mUseConst);
MIVO_REGISTER_HANDLER(SaveTestRoom, mTest);
MIVO_REGISTER_HANDLER(SaveTestRoom, mMake);
MIVO_REGISTER_HANDLER(SaveTestRoom, mArrow);
MIVO_REGISTER_HANDLER(SaveTestRoom, mTake);
MIVO_REGISTER_HANDLER(SaveTestRoom, mFloat);
// Free handlers are registered and saved under the bare function name, without a class part.
MIVO_REGISTER_FREE_HANDLER(SaveTestFreeAnim);
MIVO_REGISTER_FREE_HANDLER(SaveTestFreeSum);

namespace {

template <class Sig>
std::string SaveBytes(const std::function<Sig>& f) {
    std::string bytes;
    // The tests that check the message for unrecognised or transient handlers call SaveFunction
    // directly instead of using this helper.
    SaveWithoutUnregisteredHandlers([&] { bytes = WriteArchive([&](auto& ar) { EXPECT_TRUE(SaveFunction(ar, f)); }); });
    return bytes;
}

template <class Sig>
bool LoadBytes(const std::string& bytes, std::function<Sig>& f) {
    bool result = false;
    // Two things are checked apart: the expectation fails if the loader leaves bytes unread, while
    // the returned value is the loader's own verdict on whether it took the record.
    EXPECT_TRUE(ReadArchive(bytes, [&](auto& ar) { result = LoadFunction(ar, f); }));
    return result;
}

// The defaults are values that the tests never expect. Zero would be a bad start, as it is a valid
// flag, and also the kind and size of an open free function, so a skipped read could pass
// unnoticed.
struct Head {
    uint8_t mFlag = 0xEE;
    std::string mName;
    int32_t mKind = -1;
    int32_t mSize = -1;
};

// This is the fixed order at the start of a record; the object and the bound values come after it.
// It suits records with flag 0, since any other flag is a single byte with no name to read.
void ReadHead(boost::archive::binary_iarchive& ar, Head& head) {
    ar >> head.mFlag >> head.mName >> head.mKind >> head.mSize;
}

// The saved head alone; the object and values are checked by loading.
Head PeekHead(const std::string& bytes) {
    Head head;
    // The archive is opened here rather than through ReadArchive, whose result would be false
    // whenever an object or values follow the head.
    std::istringstream in(bytes, std::ios::binary);
    boost::archive::binary_iarchive ar(in, boost::archive::no_header);
    ReadHead(ar, head);
    return head;
}

// The loaded object of a raw-bound call, owned by nothing but the test.
template <class Call, class Sig>
auto* LoadedCall(std::function<Sig>& f) {
    // target returns null unless the stored callable has exactly the type Call, so this also
    // checks that loading rebuilt the expected call class. The pointer leads into f and is good as
    // long as f keeps that callable.
    Call* call = f.template target<Call>();
    EXPECT_NE(call, nullptr);
    return call;
}

class BindingSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The list of stored pointers is shared by all tests in the process. Their exact counts
        // hold because each test starts and ends with an empty list.
        ClearStoredPtrs();
        // The ids differ so that a loaded object shows which of the two rooms it was saved from:
        // 41 for the raw binding, 42 for the shared one.
        mRoom.mId = 41;
        mShared->mId = 42;
    }
    void TearDown() override { ClearStoredPtrs(); }

    SaveTestRoom mRoom;
    std::shared_ptr<SaveTestRoom> mShared = std::make_shared<SaveTestRoom>();
};

using RawTick = sMemberCall<void (SaveTestRoom::*)(), SaveTestRoom*, false>;
using SharedTick = sMemberCall<void (SaveTestRoom::*)(), std::shared_ptr<SaveTestRoom>, false>;

} // namespace

TEST_F(BindingSave, NoArgumentMemberSavesKindFourRawAndFiveShared) {
    struct Case {
        bool mShared;
        // With no bound values the size is that of the object slot alone, 4 for a raw pointer and
        // 8 for a shared one.
        int32_t mKind, mSize;
    } const cases[] = {{false, BindRawArgs, 4}, {true, BindSharedArgs, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mShared ? "shared" : "raw");
        std::function<void()> f;
        if (c.mShared)
            f = Bind(&SaveTestRoom::mTick, mShared);
        else
            f = Bind(&SaveTestRoom::mTick, &mRoom);
        const std::string bytes = SaveBytes(f);

        // The bytes are read by hand first, which pins the format itself. A round trip alone would
        // also pass if saving and loading changed in the same way.
        EXPECT_TRUE(ReadArchive(bytes, [&](auto& ar) {
            Head head;
            ReadHead(ar, head);
            EXPECT_EQ(head.mFlag, 0);
            EXPECT_EQ(head.mName, "SaveTestRoom::mTick");
            EXPECT_EQ(head.mKind, c.mKind);
            EXPECT_EQ(head.mSize, c.mSize);
            if (c.mShared) {
                std::shared_ptr<SaveTestRoom> object;
                ar >> object;
                EXPECT_EQ(object->mId, 42);
            } else {
                SaveTestRoom* object = nullptr;
                ar >> object;
                EXPECT_EQ(object->mId, 41);
                // Loading through a raw pointer creates a new object that has no owner, so the
                // reader must delete it. The shared branch leaves that to its pointer.
                delete object;
            }
        }));

        std::function<void()> loaded;
        EXPECT_TRUE(LoadBytes(bytes, loaded));
        // A binding without arguments registers one holder, for its object slot.
        EXPECT_EQ(GetStoredPtrCount(), 1u);
        loaded();
        if (c.mShared) {
            const auto& object = LoadedCall<SharedTick>(loaded)->mObject;
            EXPECT_EQ(object->mId, 42);
            EXPECT_EQ(object->mCalls, std::vector<std::string>{"tick"});
        } else {
            SaveTestRoom* object = LoadedCall<RawTick>(loaded)->mObject;
            EXPECT_EQ(object->mId, 41);
            EXPECT_EQ(object->mCalls, std::vector<std::string>{"tick"});
            // The loaded function still holds this address afterwards, so it must not be called
            // again.
            delete object;
        }
        // The fixture's room has no calls, which proves that the loaded function works on its own
        // copy of the object and not on the original.
        EXPECT_TRUE(mRoom.mCalls.empty());
        // Without this the second case would start with one holder in the list and count two.
        ClearStoredPtrs();
    }
}

TEST_F(BindingSave, BoundValuesFollowTheObjectInArgumentOrder) {
    using PairCall = sMemberCall<void (SaveTestRoom::*)(int, int), SaveTestRoom*, false>;
    const std::function<void()> pair = Bind(&SaveTestRoom::mPair, &mRoom, 3, 7);
    const std::string bytes = SaveBytes(pair);
    EXPECT_TRUE(ReadArchive(bytes, [&](auto& ar) {
        Head head;
        ReadHead(ar, head);
        EXPECT_EQ(head.mName, "SaveTestRoom::mPair");
        EXPECT_EQ(head.mKind, BindRawArgs);
        // The size is 4 for the raw object slot plus 4 for each int, 12 in all.
        EXPECT_EQ(head.mSize, 12);
        SaveTestRoom* object = nullptr;
        int32_t a = 0, b = 0;
        ar >> object >> a >> b;
        EXPECT_EQ(a, 3);
        EXPECT_EQ(b, 7);
        delete object;
    }));
    std::function<void()> loaded;
    EXPECT_TRUE(LoadBytes(bytes, loaded));
    loaded();
    SaveTestRoom* object = LoadedCall<PairCall>(loaded)->mObject;
    EXPECT_EQ(object->mCalls, std::vector<std::string>{"pair 3 7"});
    delete object;
}

TEST_F(BindingSave, BoundSizesCountFormatWidthsNotMemory) {
    auto scene = std::make_shared<SaveTestScene>();
    struct Case {
        const char* mWhat;
        std::function<void()> mRaw, mShared;
        int32_t mRawSize, mSharedSize;
    };
    // The sizes follow from fixed widths: bool 1, int and float 4, raw pointer 4, weak and shared
    // pointer 8, string 28 whatever its length, plus an object slot of 4 or 8. The raw fade case
    // gives 4 + 28 + 8 + 4 + 1 = 45, and its shared form 49. Null pointers and empty strings count
    // the same as filled ones.
    const Case cases[] = {
        {"bool, int", Bind(&SaveTestRoom::mFlagged, &mRoom, true, 7), Bind(&SaveTestRoom::mFlagged, mShared, true, 7),
         9, 13},
        {"string, weak, float, bool", Bind(&SaveTestRoom::mFade, &mRoom, std::string("door"), scene, 0.5f, true),
         Bind(&SaveTestRoom::mFade, mShared, std::string("a much longer text than 28 bytes"), scene, 0.5f, true), 45,
         49},
        {"string, bool, raw pointer", Bind(&SaveTestRoom::mArrow, &mRoom, std::string("a"), true, scene.get()),
         Bind(&SaveTestRoom::mArrow, mShared, std::string(), false, scene.get()), 37, 41},
        {"shared pointer", Bind(&SaveTestRoom::mTake, &mRoom, std::make_shared<SaveTestItem>()),
         Bind(&SaveTestRoom::mTake, mShared, std::shared_ptr<SaveTestItem>()), 12, 16},
        {"float", Bind(&SaveTestRoom::mFloat, &mRoom, 1.5f), Bind(&SaveTestRoom::mFloat, mShared, 1.5f), 8, 12},
        {"no arguments", Bind(&SaveTestRoom::mTick, &mRoom), Bind(&SaveTestRoom::mTick, mShared), 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        for (bool shared : {false, true}) {
            const Head head = PeekHead(SaveBytes(shared ? c.mShared : c.mRaw));
            EXPECT_EQ(head.mKind, shared ? BindSharedArgs : BindRawArgs);
            EXPECT_EQ(head.mSize, shared ? c.mSharedSize : c.mRawSize);
        }
    }
}

TEST_F(BindingSave, EveryValueClassComesBackIntoTheLoadedCall) {
    auto scene = std::make_shared<SaveTestScene>();
    scene->mId = 5;
    auto item = std::make_shared<SaveTestItem>();
    item->mId = 9;

    // The values are written in argument order after the object: bool one byte, then the int.
    const std::function<void()> flagged = Bind(&SaveTestRoom::mFlagged, mShared, true, -1);
    EXPECT_TRUE(ReadArchive(SaveBytes(flagged), [&](auto& ar) {
        Head head;
        ReadHead(ar, head);
        std::shared_ptr<SaveTestRoom> object;
        // The bool is read as a byte of its own, which pins its width: if it were saved any wider,
        // the int after it would be read from the wrong place.
        uint8_t on = 0;
        int32_t n = 0;
        ar >> object >> on >> n;
        EXPECT_EQ(on, 1);
        EXPECT_EQ(n, -1);
    }));

    // Pointer arguments keep their objects only while something owns them: save the owners alongside.
    const std::function<void()> fade = Bind(&SaveTestRoom::mFade, mShared, std::string("door"), scene, 0.5f, true);
    const std::function<void()> take = Bind(&SaveTestRoom::mTake, mShared, item);
    const std::function<void()> arrow = Bind(&SaveTestRoom::mArrow, mShared, std::string("up"), true, scene.get());
    // All three functions and the owners go into one archive, so that its pointer tracking writes
    // each room, scene and item once and later mentions refer back to it. With separate archives
    // each load would create its own copies.
    const std::string bytes = WriteArchive([&](auto& ar) {
        SaveFunction(ar, fade);
        SaveFunction(ar, take);
        SaveFunction(ar, arrow);
        ar << scene << item;
    });

    std::function<void()> loadedFade, loadedTake, loadedArrow;
    std::shared_ptr<SaveTestScene> sceneBack;
    std::shared_ptr<SaveTestItem> itemBack;
    EXPECT_TRUE(ReadArchive(bytes, [&](auto& ar) {
        EXPECT_TRUE(LoadFunction(ar, loadedFade));
        EXPECT_TRUE(LoadFunction(ar, loadedTake));
        EXPECT_TRUE(LoadFunction(ar, loadedArrow));
        // The owners are read in the same archive and outlive the calls below. If sceneBack were
        // missing, the weak scene in the fade call would have expired and would be logged as "-".
        ar >> sceneBack >> itemBack;
    }));
    // One holder for each object slot and each pointer argument: the string, float and bool get none.
    EXPECT_EQ(GetStoredPtrCount(), 2u + 2u + 2u);

    // The three functions log into the same loaded room, so the order of these calls is the order
    // of the expected entries.
    loadedFade();
    loadedTake();
    loadedArrow();
    using ArrowCall =
        sMemberCall<void (SaveTestRoom::*)(std::string, bool, SaveTestScene*), std::shared_ptr<SaveTestRoom>, false>;
    const ArrowCall* arrowCall = LoadedCall<ArrowCall>(loadedArrow);
    // All three share the one loaded room; the raw scene argument is the tracked scene object.
    EXPECT_EQ(arrowCall->mObject->mCalls,
              (std::vector<std::string>{"fade door 5 0.500000 hide", "take 9", "arrow up on 5"}));
    // Comparing addresses, not ids, shows that the raw argument points at the very scene that
    // sceneBack owns, and that no second copy was made.
    EXPECT_EQ(std::get<2>(arrowCall->mArgs), sceneBack.get());
}

TEST_F(BindingSave, OpenArgumentsSaveKindTwoOrThreeAndCallWithTheCallersArguments) {
    using RawClick = sMemberCall<void (SaveTestRoom::*)(SaveTestObject&), SaveTestRoom*, true>;
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "raw");
        std::function<void(SaveTestObject&)> click;
        if (shared)
            click = Bind(&SaveTestRoom::mClick, mShared, _1);
        else
            click = Bind(&SaveTestRoom::mClick, &mRoom, _1);
        const std::string bytes = SaveBytes(click);
        const Head head = PeekHead(bytes);
        EXPECT_EQ(head.mFlag, 0);
        EXPECT_EQ(head.mName, "SaveTestRoom::mClick");
        EXPECT_EQ(head.mKind, shared ? BindShared : BindRaw);
        // The open argument adds nothing to the record: the size covers the object slot, and the
        // SaveTestObject is supplied by whoever calls the loaded function.
        EXPECT_EQ(head.mSize, shared ? 8 : 4);

        std::function<void(SaveTestObject&)> loaded;
        EXPECT_TRUE(LoadBytes(bytes, loaded));
        SaveTestObject object;
        object.mId = 3;
        loaded(object);
        if (!shared) {
            // As with bound values, the room loaded for a raw binding has no owner and is deleted
            // here. The shared one goes away with the loaded function.
            SaveTestRoom* room = LoadedCall<RawClick>(loaded)->mObject;
            EXPECT_EQ(room->mCalls, std::vector<std::string>{"click 3"});
            delete room;
        }
    }

    // Result types other than void, and reference arguments including a const one.
    auto item = std::make_shared<SaveTestItem>();
    item->mId = 8;
    const std::function<eTestUseResult(SaveTestObject&, std::shared_ptr<SaveTestItem>&)> use =
        Bind(&SaveTestRoom::mUse, mShared, _1, _2);
    std::function<eTestUseResult(SaveTestObject&, std::shared_ptr<SaveTestItem>&)> loadedUse;
    EXPECT_TRUE(LoadBytes(SaveBytes(use), loadedUse));
    SaveTestObject object;
    EXPECT_EQ(loadedUse(object, item), UseScored);

    const std::function<eTestUseResult(SaveTestObject&, const std::shared_ptr<SaveTestItem>&)> useConst =
        Bind(&SaveTestRoom::mUseConst, mShared, _1, _2);
    std::function<eTestUseResult(SaveTestObject&, const std::shared_ptr<SaveTestItem>&)> loadedConst;
    EXPECT_EQ(PeekHead(SaveBytes(useConst)).mKind, BindShared);
    EXPECT_TRUE(LoadBytes(SaveBytes(useConst), loadedConst));
    EXPECT_EQ(loadedConst(object, item), UseWarned);
    // The const-reference handler held by a function of the plain reference (a use handler that only reads).
    const std::function<eTestUseResult(SaveTestObject&, std::shared_ptr<SaveTestItem>&)> useLoose =
        Bind(&SaveTestRoom::mUseConst, mShared, _1, _2);
    // The function's signature differs from the handler's in the const of the second parameter,
    // yet the record must still be found under the handler's own name.
    EXPECT_EQ(PeekHead(SaveBytes(useLoose)).mName, "SaveTestRoom::mUseConst");
    std::function<eTestUseResult(SaveTestObject&, std::shared_ptr<SaveTestItem>&)> loadedLoose;
    EXPECT_TRUE(LoadBytes(SaveBytes(useLoose), loadedLoose));
    // Calling an empty std::function throws, so the test stops here if loading produced none.
    ASSERT_TRUE(loadedLoose);
    EXPECT_EQ(loadedLoose(object, item), UseWarned);

    // mTest returns true for "yes" alone, so a true result proves that the bound string was
    // restored as well as the result type.
    const std::function<bool()> test = Bind(&SaveTestRoom::mTest, mShared, std::string("yes"));
    std::function<bool()> loadedTest;
    EXPECT_TRUE(LoadBytes(SaveBytes(test), loadedTest));
    EXPECT_TRUE(loadedTest());

    // The same binding in a function that drops the result (a delayed command's action) saves and loads alike.
    const std::function<void()> dropped = Bind(&SaveTestRoom::mTest, mShared, std::string("no"));
    EXPECT_EQ(PeekHead(SaveBytes(dropped)).mName, "SaveTestRoom::mTest");
    EXPECT_EQ(PeekHead(SaveBytes(dropped)).mKind, BindSharedArgs);
    std::function<void()> loadedDropped;
    EXPECT_TRUE(LoadBytes(SaveBytes(dropped), loadedDropped));
    using SharedTest = sMemberCall<bool (SaveTestRoom::*)(std::string), std::shared_ptr<SaveTestRoom>, false>;
    const auto* call = LoadedCall<SharedTest>(loadedDropped);
    ASSERT_NE(call, nullptr);
    // The bool that mTest returns is dropped by the void signature, so the log of the loaded room
    // is the evidence that the call arrived.
    loadedDropped();
    EXPECT_EQ(call->mObject->mCalls, (std::vector<std::string>{"test no"}));

    const std::function<std::shared_ptr<SaveTestItem>(int)> make = Bind(&SaveTestRoom::mMake, mShared, _1);
    std::function<std::shared_ptr<SaveTestItem>(int)> loadedMake;
    EXPECT_TRUE(LoadBytes(SaveBytes(make), loadedMake));
    EXPECT_EQ(loadedMake(12)->mId, 12);
}

TEST_F(BindingSave, NullObjectComesBackNull) {
    const std::function<void()> raw = Bind(&SaveTestRoom::mTick, nullptr);
    const std::function<void()> shared = Bind(&SaveTestRoom::mTick, std::shared_ptr<SaveTestRoom>());
    std::function<void()> loadedRaw, loadedShared;
    EXPECT_TRUE(LoadBytes(SaveBytes(raw), loadedRaw));
    EXPECT_TRUE(LoadBytes(SaveBytes(shared), loadedShared));
    // The call must exist even though its object is null; a null target would mean that no
    // function was loaded at all. The loaded functions are not called, as they have no room to
    // work on.
    ASSERT_NE(loadedRaw.target<RawTick>(), nullptr);
    ASSERT_NE(loadedShared.target<SharedTick>(), nullptr);
    EXPECT_EQ(loadedRaw.target<RawTick>()->mObject, nullptr);
    EXPECT_EQ(loadedShared.target<SharedTick>()->mObject, nullptr);
    // The holders are registered all the same.
    EXPECT_EQ(GetStoredPtrCount(), 2u);
}

TEST_F(BindingSave, EmptyAndNonZeroFlagsLoadAsNoFunction) {
    const std::string empty = SaveBytes(std::function<void()>());
    // An empty function is the single flag byte 1, with no name, kind or size after it.
    EXPECT_EQ(empty, std::string(1, '\x01'));

    for (uint8_t flag : {uint8_t(1), uint8_t(2), uint8_t(0xFF)}) {
        SCOPED_TRACE(int(flag));
        const std::string bytes = WriteArchive([&](auto& ar) { ar << flag; });
        // The function holds a handler before loading, so finding it empty afterwards shows that
        // the loader cleared it and did not just leave it alone. Loading still reports success.
        std::function<void()> f = Bind(&SaveTestRoom::mTick, &mRoom);
        EXPECT_TRUE(LoadBytes(bytes, f));
        EXPECT_FALSE(f);
    }
}

TEST_F(BindingSave, UnrecognisedHandlersPrintOnceAndSaveAsNoFunction) {
    struct Case {
        const char* mWhat;
        std::function<void(int)> mFunction;
    };
    const Case cases[] = {
        {"lambda", [](int) {}},
        {"std::bind of a registered member", std::bind(&SaveTestRoom::mFloat, &mRoom, _1)},
        {"Bind of an unregistered member", Bind(&SaveTestRoom::mNotRegistered, &mRoom, _1)},
        // The call type of a registered void(float) form, held by a function of another signature.
        {"registered call in another signature", Bind(&SaveTestRoom::mFloat, &mRoom, _1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        std::string bytes;
        // The output is compared as a whole, so a message printed twice would fail too. Saving
        // still returns true: an unrecognised handler costs the record its function but does not
        // stop the archive.
        const std::string output = CaptureStdout(
            [&] { bytes = WriteArchive([&](auto& ar) { EXPECT_TRUE(SaveFunction(ar, c.mFunction)); }); });
        EXPECT_EQ(output, "Saving boost::function failed - There is no function info\n");
        EXPECT_EQ(bytes, std::string(1, '\x01'));
        // Starting from the handler itself shows that the flag byte replaces it with no function.
        std::function<void(int)> loaded = c.mFunction;
        EXPECT_TRUE(LoadBytes(bytes, loaded));
        EXPECT_FALSE(loaded);
    }
}

TEST_F(BindingSave, TransientHandlersSaveAsNoFunctionWithoutMessage) {
    int calls = 0;
    std::function<void()> transient = Transient([&calls] { ++calls; });
    std::function<void(int)> withArgument = Transient([&calls](int n) { calls += n; });
    transient();
    withArgument(10);
    // The mark leaves the handlers callable: the first adds 1 and the second its argument 10.
    EXPECT_EQ(calls, 11);

    std::string bytes;
    const std::string output = CaptureStdout([&] {
        bytes = WriteArchive([&](auto& ar) {
            EXPECT_TRUE(SaveFunction(ar, transient));
            EXPECT_TRUE(SaveFunction(ar, withArgument));
        });
    });
    EXPECT_EQ(output, "");
    // Each of the two handlers writes one flag byte and nothing more.
    EXPECT_EQ(bytes, std::string(2, '\x01'));
    EXPECT_TRUE(ReadArchive(bytes, [&](auto& ar) {
        EXPECT_TRUE(LoadFunction(ar, transient));
        EXPECT_TRUE(LoadFunction(ar, withArgument));
    }));
    EXPECT_FALSE(transient);
    EXPECT_FALSE(withArgument);
}

TEST_F(BindingSave, CopiesSaveTheSameBytes) {
    const std::function<void()> f = Bind(&SaveTestRoom::mPair, mShared, 1, 2);
    const std::string direct = SaveBytes(f);
    std::string copy, functor;
    // SaveFunctionCopy and SaveFunctor are further ways into saving. They have to write the same
    // record, because a single loader reads it back.
    SaveWithoutUnregisteredHandlers([&] {
        copy = WriteArchive([&](auto& ar) { EXPECT_TRUE(SaveFunctionCopy(ar, f)); });
        functor = WriteArchive([&](auto& ar) { EXPECT_TRUE(SaveFunctor(ar, f)); });
    });
    EXPECT_EQ(copy, direct);
    EXPECT_EQ(functor, direct);
}

TEST_F(BindingSave, UnknownNamePrintsThrowsAndEmptiesTheStoredPointerList) {
    std::shared_ptr<SaveTestItem> earlier;
    // One holder is registered up front so that the count of zero at the end means the list was
    // emptied, not that it had never been filled.
    RegisterStoredPtr(std::make_shared<sStoredSPtr<SaveTestItem>>(&earlier));
    const std::string bytes = WriteArchive([](auto& ar) {
        const uint8_t flag = 0;
        // The name differs from the registered one by a single letter's case, so the lookup has to
        // be case-sensitive. Kind and size can be left out because the exception comes before they
        // are read.
        const std::string name = "SaveTestRoom::mtick";
        ar << flag << name;
    });
    std::function<void()> f = Bind(&SaveTestRoom::mTick, &mRoom);
    const std::string output = CaptureStdout([&] {
        try {
            ReadArchive(bytes, [&](auto& ar) { LoadFunction(ar, f); });
            ADD_FAILURE() << "no exception";
        } catch (const xUnknownFunctionName& e) {
            EXPECT_EQ(e.GetName(), "SaveTestRoom::mtick");
        }
    });
    EXPECT_EQ(output, "Loading boost::function failed - Can't find function info named 'SaveTestRoom::mtick'\n");
    EXPECT_EQ(GetStoredPtrCount(), 0u);
    // The failed load leaves the function with the handler it held before.
    EXPECT_NE(f.target<RawTick>(), nullptr);
}

TEST_F(BindingSave, RecordsRefuseKindsTheyDoNotTake) {
    // Builds a record by hand with any kind and size, including pairs that saving would not
    // produce. Whatever is passed in rest follows the head in the given order, which is where a
    // loader expects the object and the values.
    auto saved = [](const char* name, int32_t kind, int32_t size, auto&&... rest) {
        return WriteArchive([&](auto& ar) {
            const uint8_t flag = 0;
            const std::string n = name;
            ar << flag << n << kind << size;
            ((ar << rest), ...);
        });
    };

    // A no-argument function cannot hold a callee with a reference parameter: the int 0.
    std::function<void()> plain;
    EXPECT_THROW(ReadArchive(saved("SaveTestRoom::mClick", BindRawArgs, 4), [&](auto& ar) { LoadFunction(ar, plain); }),
                 int);

    // The full signature takes only (2, 4) and (3, 8); the function keeps what it held.
    int lambdaCalls = 0;
    const std::function<void(SaveTestObject&)> lambda = [&lambdaCalls](SaveTestObject&) { ++lambdaCalls; };
    // The first two pairs swap the sizes of the raw and shared kinds, and the third is a bound
    // kind offered to an open signature. Each refusal must leave the lambda in place, so the three
    // calls add up to 3.
    for (auto [kind, size] : {std::pair{BindRaw, 8}, std::pair{BindShared, 4}, std::pair{BindRawArgs, 4}}) {
        SCOPED_TRACE(testing::Message() << kind << ", " << size);
        std::function<void(SaveTestObject&)> click = lambda;
        ReadArchive(saved("SaveTestRoom::mClick", kind, size), [&](auto& ar) { EXPECT_FALSE(LoadFunction(ar, click)); });
        SaveTestObject object;
        click(object);
    }
    EXPECT_EQ(lambdaCalls, 3);

    // A no-argument function takes kinds 4 and 5 whatever the size, and refuses the open kinds.
    SaveTestRoom* room = &mRoom;
    std::function<void()> tick;
    EXPECT_TRUE(ReadArchive(saved("SaveTestRoom::mTick", BindRawArgs, 99, room), [&](auto& ar) {
        EXPECT_TRUE(LoadFunction(ar, tick));
    }));
    ASSERT_NE(tick.target<RawTick>(), nullptr);
    // The loaded object is a new room read from the archive, not mRoom, so it is deleted here.
    delete tick.target<RawTick>()->mObject;
    // This is the opposite case: open kinds offered to a function that has no argument to pass on.
    // The size is not the reason for the refusal, since a size of 99 was accepted just above.
    for (int32_t kind : {BindRaw, BindShared}) {
        std::function<void()> kept = Bind(&SaveTestRoom::mTick, &mRoom);
        ReadArchive(saved("SaveTestRoom::mTick", kind, 4), [&](auto& ar) { EXPECT_FALSE(LoadFunction(ar, kept)); });
        // The object is compared by address, which shows that the earlier binding is untouched and
        // was not replaced by an equal one.
        EXPECT_EQ(kept.target<RawTick>()->mObject, &mRoom);
    }

    // Saving a no-argument function through a reference-parameter record is the same error.
    const cFunctionInfoBase* clickRecord = cFunctionInfoBase::FindByName("SaveTestRoom::mClick");
    ASSERT_NE(clickRecord, nullptr);
    std::function<void()> anything = [] {};
    // Save is called on the record itself, which skips the search for a matching record and hands
    // it a function type it cannot hold.
    EXPECT_THROW(WriteArchive([&](auto& ar) { clickRecord->Save(ar, sFunWrapperImpl<void()>(&anything)); }), int);
}

TEST_F(BindingSave, FreeFunctionsSaveOpenWithKindZero) {
    using FreeSig = void(std::shared_ptr<SaveTestItem>, SaveTestObject&);
    const std::function<FreeSig> anim = Bind(&SaveTestFreeAnim, _1, _2);
    const std::string bytes = SaveBytes(anim);
    // ReadArchive returns true after the head alone, so an open free function has neither an
    // object nor values behind its kind and size.
    EXPECT_TRUE(ReadArchive(bytes, [](auto& ar) {
        Head head;
        ReadHead(ar, head);
        EXPECT_EQ(head.mFlag, 0);
        EXPECT_EQ(head.mName, "SaveTestFreeAnim");
        EXPECT_EQ(head.mKind, BindFree);
        EXPECT_EQ(head.mSize, 0);
    }));
    std::function<FreeSig> loaded;
    EXPECT_TRUE(LoadBytes(bytes, loaded));
    auto item = std::make_shared<SaveTestItem>();
    item->mId = 4;
    SaveTestObject manager;
    manager.mId = 6;
    gFreeCalls.clear();
    loaded(item, manager);
    EXPECT_EQ(gFreeCalls, std::vector<std::string>{"anim 4 6"});

    // Only (0, 0) is taken.
    const auto other = [](std::shared_ptr<SaveTestItem>, SaveTestObject&) {};
    // The first pair has the right kind with a wrong size, the second the kind for bound values,
    // which an open signature does not take.
    for (auto [kind, size] : {std::pair{BindFree, 4}, std::pair{BindFreeArgs, 44}}) {
        std::function<FreeSig> kept = other;
        const std::string refused = WriteArchive([&](auto& ar) {
            const uint8_t flag = 0;
            const std::string name = "SaveTestFreeAnim";
            const int32_t k = kind, n = size;
            ar << flag << name << k << n;
        });
        ReadArchive(refused, [&](auto& ar) { EXPECT_FALSE(LoadFunction(ar, kept)); });
        // A lambda has a type of its own, so an unchanged target type means the function still
        // holds what it had before.
        EXPECT_EQ(kept.target_type(), typeid(other)) << kind;
    }
    std::function<void()> plain;
    // The same bytes loaded into a function without arguments end in the thrown int, as with the
    // member handler that takes a reference.
    EXPECT_THROW(ReadArchive(bytes, [&](auto& ar) { LoadFunction(ar, plain); }), int);

    // A free function with every value bound saves kind 1 and its values.
    const std::function<int()> sum = Bind(&SaveTestFreeSum, 2, 40);
    const std::string sumBytes = SaveBytes(sum);
    const Head head = PeekHead(sumBytes);
    EXPECT_EQ(head.mKind, BindFreeArgs);
    // There is no object slot for a free function, so the size is the two ints alone, 4 + 4 = 8.
    EXPECT_EQ(head.mSize, 8);
    std::function<int()> loadedSum;
    EXPECT_TRUE(LoadBytes(sumBytes, loadedSum));
    // The sum 2 + 40 = 42 needs both bound values to come back.
    EXPECT_EQ(loadedSum(), 42);
}
