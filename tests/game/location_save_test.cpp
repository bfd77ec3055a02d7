// Location saves on the test location in the running game: a new instance finds the location as it was left,
// the file's header, damaged saves (rejected, or caught while read, and replaced by the next save), failing
// writes, repeated cycles, and the deletion of a profile with its save.
#include "support/CaseBudget.h"
#include "support/DamagedCopies.h"
#include "support/LocationSaveFixture.h"

#include "game/core/BaseObjectTable.h"
#include "base/OSFunctions.h"
#include "base/TextUtils.h"
#include "base/Utils.h"
#include "bindings/BoundCall.h"
#include "bindings/StoredPtr.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/LocationSave.h"
#include "game/core/MenuWidget.h"
#include "game/core/MinigamePointer.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "game/profile/SaveNotices.h"
#include "platform/Files.h"
#include "scene/Clip.h"
#include "scene/Command.h"
#include "scene/Scene.h"
#include "support/TTestLocation.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>

#include <atomic>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Mivo {
namespace {

std::string Narrow(const std::wstring& path)
{
    return WStringToUTF8(path);
}

class LocationSaveTest : public LocationSaveFixture {
protected:
    std::shared_ptr<ClipBase> HallClip(const std::string& name) const
    {
        return mLocation->Hall().mScene->GetClip("_root." + name);
    }
    // The state a freshly built location has.
    void ExpectFresh()
    {
        EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Room());
        EXPECT_TRUE(InventoryNames().empty());
        EXPECT_FALSE(mLocation->IsStepDone(10));
        EXPECT_FALSE(mLocation->IsDoorOpened());
        EXPECT_TRUE(mLocation->IsStarted());
        ASSERT_NE(FindItem("Key"), nullptr);
        EXPECT_FALSE(FindItem("Key")->GetContainer());
    }
    // The save a fresh location writes now, accepted.
    void ExpectReplacedByFreshSave(const std::string& damaged)
    {
        const std::string now = ReadSave();
        EXPECT_NE(now, damaged);
        std::string body;
        EXPECT_EQ(CheckLocationSaveFile(now, body), eLocationSaveCheck::Accepted);
    }

    // Key picked into the inventory (step 10), Gem in the Lock, the hall on screen, a stopwatch, and the Bell
    // hidden by a registered call 3 s after its start, 1 s before the save.
    void PlayAndSave()
    {
        StartLocation();
        ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
        std::shared_ptr<Item> gem = ItemPtr("Gem");
        ASSERT_TRUE(gem);
        ASSERT_TRUE(mLocation->GetLock()->PutItem(gem));
        RunFor(1.5f);
        mLocation->SwitchSubGame(&mLocation->Hall());
        mLocation->StartTimer("Stopwatch");
        RunFor(0.5f);
        mLocation->AddDelayedHandler("_root.Bell", 3.0f, false);
        RunFor(1.0f);
        mLocation->SaveState();
    }
};

TEST_F(LocationSaveTest, ANewInstanceFindsTheLocationAsItWasLeft)
{
    PlayAndSave();
    const float stopwatch = mLocation->GetTimerTime("Stopwatch");
    const int combo = mLocation->GetCombo();
    const std::string saved = ReadSave();
    ASSERT_FALSE(saved.empty());
    const std::weak_ptr<TTestLocation> first = mLocation;

    StartLocation();
    EXPECT_TRUE(first.expired()) << "no surrogate or old scene is kept";
    EXPECT_EQ(mLocation->GetLoadFailures(), 0);
    EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Hall());
    EXPECT_EQ(InventoryNames(), std::vector<std::string>({"Key"}));
    ASSERT_TRUE(mLocation->GetLock());
    ASSERT_TRUE(mLocation->GetLock()->GetHeldItem());
    EXPECT_EQ(mLocation->GetLock()->GetHeldItem()->GetName(), "Gem");
    EXPECT_TRUE(mLocation->IsStepDone(10));
    EXPECT_FALSE(mLocation->IsStepDone(20));
    EXPECT_EQ(mLocation->GetCombo(), combo);
    EXPECT_NEAR(mLocation->GetTimerTime("Stopwatch"), stopwatch, 0.05f);
    EXPECT_EQ(GetStoredPtrCount(), 0u);
    // Every restored hint step works for the live scene.
    for (const TakeUseGamesBase::HintPtr& hint : mLocation->GetHints())
        EXPECT_EQ(hint->GetOwner(), mLocation);

    // The pending call comes 2 s after the load and acts on the live hall.
    ASSERT_TRUE(HallClip("Bell"));
    RunFor(1.9f);
    EXPECT_TRUE(HallClip("Bell")->IsVisible());
    RunFor(0.2f);
    EXPECT_FALSE(HallClip("Bell")->IsVisible());

    // Restored click handlers act on the live scene.
    ASSERT_TRUE(mLocation->GetBell());
    mLocation->GetBell()->OnMouseDown();
    EXPECT_EQ(mLocation->GetBellClicks(), 1);
    ASSERT_TRUE(ClickClip(*mLocation->Hall().mScene, "_root.ToRoom"));
    EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Room());
    // And so does the live menu.
    EXPECT_EQ(mLocation->GetMenu()->GetOwner(), mLocation.get());
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationSaveTest, TheLocationsOwnFieldsAndTheMenuComeBack)
{
    StartLocation();
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    RunFor(2.0f);
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    mLocation->GetCarried()->MoveTo(300.0f, 220.0f);
    ASSERT_TRUE(mLocation->UseCarriedItem());
    ASSERT_TRUE(mLocation->IsDoorOpened());
    mLocation->GetMenu()->SetMode(2);
    mLocation->SaveState();

    StartLocation();
    EXPECT_TRUE(mLocation->IsDoorOpened());
    EXPECT_TRUE(mLocation->IsStepDone(20));
    EXPECT_EQ(mLocation->GetMenu()->GetMode(), 2);
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationSaveTest, ARunningSearchAndAShownPointerComeBackForTheLiveLocation)
{
    ProfileAddCompletedGame(HOSubgame::kTutorialDone);
    StartLocation();
    // Nothing of this instance may outlive it: a live object would keep its table slot from the load.
    ASSERT_TRUE(mLocation->GetChest() && mLocation->GetChest()->GetButton());
    mLocation->GetChest()->GetButton()->SetOverCursor(1);
    mLocation->GetChestPointer()->Show(true);
    mLocation->SwitchSubGame(&mLocation->HO().GetSubGame());
    mLocation->HO().Start(mLocation->GetCurrentSubGame());
    RunFor(2.1f);
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Element1")));
    for (int i = 0; i < 1000 && mLocation->HO().GetList()->GetRemaining() > 2; ++i)
        Step();
    ASSERT_EQ(mLocation->HO().GetList()->GetRemaining(), 2) << "the first find has landed";
    mLocation->SaveState();

    StartLocation();
    EXPECT_EQ(mLocation->GetLoadFailures(), 0);
    EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->HO().GetSubGame());
    const std::shared_ptr<HiddenObjectsList> list = mLocation->HO().GetList();
    ASSERT_TRUE(list);
    EXPECT_EQ(mLocation->HO().GetOwner(), mLocation);
    EXPECT_EQ(list->GetOwner(), mLocation);
    EXPECT_TRUE(list->IsStarted());
    EXPECT_EQ(list->GetRemaining(), 2);
    const std::shared_ptr<MinigamePointer> pointer = mLocation->GetChestPointer();
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->GetOwner(), mLocation);
    EXPECT_EQ(pointer->GetTarget(), mLocation->GetChest());
    ASSERT_TRUE(mLocation->GetChest());
    EXPECT_EQ(mLocation->GetChest()->GetButton()->GetOverCursor(), MinigamePointer::GetTargetCursor());
    EXPECT_EQ(GetStoredPtrCount(), 0u);

    // The restored list still finishes through the subgame, which hands over to the live location.
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Element2")));
    RunFor(2.1f);
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Element3")));
    for (int i = 0; i < 1000 && list->GetRemaining() > 0; ++i)
        Step();
    EXPECT_EQ(list->GetRemaining(), 0);
    RunFor(0.5f);
    EXPECT_EQ(mLocation->GetHoCompletions(), 1);
    EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Hall());
    // Hidden again, the pointer gives the live chest its own cursor back.
    pointer->Show(false);
    EXPECT_EQ(mLocation->GetChest()->GetButton()->GetOverCursor(), 1);
    EXPECT_EQ(Stdout(), "");
}


TEST_F(LocationSaveTest, TheHeaderFramesTheBody)
{
    StartLocation();
    const std::string file = ReadSave();
    ASSERT_GT(file.size(), 20u);
    const std::string body = file.substr(20);
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(file[at + static_cast<size_t>(i)]);
        return value;
    };
    EXPECT_EQ(file.substr(0, 8), std::string("\x80\xFE\x71\xA4\x01\x00\x00\x00", 8));
    EXPECT_EQ(word(8), HashBytes(body.data(), static_cast<uint32_t>(body.size())));
    EXPECT_EQ(word(12), body.size());
    EXPECT_EQ(file.substr(16, 4), std::string("\x14\x00\x00\x00", 4));
    EXPECT_EQ(file.size(), body.size() + 20);
    // The file lies beside the profile's own, named by the profile id.
    EXPECT_EQ(SavePath(), GetProfileFilePath("Profile_01.locsave"));
}

// ---- damaged saves

std::string Rehashed(const std::string& body)
{
    return MakeLocationSaveFile(body);
}

// The body with the first occurrence of what changed into the same number of other bytes.
std::string Changed(const std::string& body, const std::string& what, const std::string& into)
{
    const size_t at = body.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    std::string copy = body;
    if (at != std::string::npos)
        copy.replace(at, what.size(), into);
    return copy;
}

enum class eOutcome { Rejected, Loads, Caught, Ignored };

struct DamageCase {
    const char* mName;
    std::function<std::string(const std::string& file)> mDamage;
    eOutcome mOutcome;
    // Damage that only the writer can make: it changes the live location, saves and undoes the change.
    std::function<void(TTestLocation& location)> mSaveDamaged = nullptr;
};

class DamagedSaveTest : public LocationSaveTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSaveTest, NeverCrashesAndLeavesTheLocationFreshUnlessItLoads)
{
    const DamageCase& c = GetParam();
    PlayAndSave();
    if (c.mSaveDamaged)
        c.mSaveDamaged(*mLocation);
    const std::string damaged = c.mDamage(ReadSave());
    WriteSave(damaged);
    const std::string before = Stdout();

    test::cCaseBudget budget;
    StartLocation();
    // A load that broke off sets the location up anew over the next frames.
    RunFor(0.1f);
    EXPECT_EQ("", budget.Exceeded());
    EXPECT_EQ(GetStoredPtrCount(), 0u);
    switch (c.mOutcome) {
    case eOutcome::Loads:
        EXPECT_EQ(mLocation->GetLoadFailures(), 0);
        EXPECT_EQ(mLocation->GetCurrentSubGame(), &mLocation->Hall());
        EXPECT_TRUE(mLocation->IsStepDone(10));
        break;
    case eOutcome::Rejected:
    case eOutcome::Caught:
        EXPECT_EQ(mLocation->GetLoadFailures(), 1);
        ExpectFresh();
        ExpectReplacedByFreshSave(damaged);
        break;
    case eOutcome::Ignored:
        EXPECT_EQ(mLocation->GetLoadFailures(), 0);
        ExpectFresh();
        ExpectReplacedByFreshSave(damaged);
        EXPECT_EQ(Stdout(), before);
        break;
    }
}

// A little-endian 8-byte length or count, as the archive writes it.
std::string Length(uint64_t n)
{
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    return bytes;
}

// The end of a visible clip without children: its empty child list (count, and the clip class's version 1 as the
// item version), visible, no centre drawn, the centre colour the scene files give.
const std::string kLeafClipEnd = Length(0) + std::string("\x01\0\0\0\x01\0\0\0\0\xFF", 10);

std::string LeafClipChanged(const std::string& file, const std::string& into)
{
    return Rehashed(Changed(file.substr(20), kLeafClipEnd, into));
}

// The hall's bell clip with an extra entry in its child list, saved; the live clip is put back as it was.
std::function<void(TTestLocation&)> SavedWithBellChild(bool itself)
{
    return [itself](TTestLocation& location) {
        const std::shared_ptr<ClipBase> bell = location.Hall().mScene->GetClip("_root.Bell");
        ASSERT_TRUE(bell);
        auto& children = const_cast<ClipBase::Children&>(bell->GetChildren());
        children.push_back(itself ? bell : nullptr);
        location.SaveState();
        children.pop_back();
    };
}

std::string Unchanged(const std::string& file)
{
    return file;
}

std::string OtherLocationsSave(const std::string&)
{
    std::ostringstream out(std::ios::binary);
    {
        boost::archive::binary_oarchive ar(out);
        const int32_t format = kLocationSaveFormat;
        const std::string name = "TLocationE";
        ar << format << name;
    }
    // What would follow is another class's state.
    return Rehashed(out.str() + std::string(64, '\x07'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    ::testing::Values(
        DamageCase{"BodyByteFlipped",
                   [](const std::string& f) {
                       std::string copy = f;
                       copy[copy.size() / 2] ^= 0x01;
                       return copy;
                   },
                   eOutcome::Rejected},
        DamageCase{"CutShort", [](const std::string& f) { return f.substr(0, f.size() - 7); }, eOutcome::Rejected},
        DamageCase{"LongerThanItsLength", [](const std::string& f) { return f + "x"; }, eOutcome::Rejected},
        DamageCase{"HeaderVersionChanged",
                   [](const std::string& f) {
                       std::string copy = f;
                       copy[4] = 7;
                       return copy;
                   },
                   eOutcome::Loads},
        DamageCase{"FormatTwo",
                   [](const std::string& f) {
                       const std::string body = f.substr(20);
                       // The format number follows the archive's own header.
                       const std::string tail = std::string("\x01\x00\x00\x00", 4) + std::string("\x0D\x00", 2);
                       return Rehashed(Changed(body, tail, std::string("\x02\x00\x00\x00", 4) + "\x0D\x00"));
                   },
                   eOutcome::Rejected},
        DamageCase{"GuardChanged",
                   [](const std::string& f) {
                       return Rehashed(Changed(f.substr(20), "\x78\x56\x34\x12", "\x79\x56\x34\x12"));
                   },
                   eOutcome::Caught},
        DamageCase{"HandlerNameChanged",
                   [](const std::string& f) {
                       return Rehashed(Changed(f.substr(20), "TTestLocation::mDoorUse", "TTestLocation::mDoorUsf"));
                   },
                   eOutcome::Caught},
        DamageCase{"ArchiveSignatureChanged",
                   [](const std::string& f) {
                       return Rehashed(Changed(f.substr(20), "serialization::archive", "serialization::archivf"));
                   },
                   eOutcome::Caught},
        DamageCase{"AnotherLocationsSave", OtherLocationsSave, eOutcome::Ignored},
        DamageCase{"HugeStringLength",
                   [](const std::string& f) {
                       const std::string name = "TTestLocation::mDoorUse";
                       return Rehashed(Changed(f.substr(20), Length(name.size()) + name, Length(0x3F000000) + name));
                   },
                   eOutcome::Caught},
        DamageCase{"StringLengthOfAllBits",
                   [](const std::string& f) {
                       const std::string name = "TTestLocation::mDoorUse";
                       return Rehashed(Changed(f.substr(20), Length(name.size()) + name, Length(~0ull) + name));
                   },
                   eOutcome::Caught},
        DamageCase{"HugeContainerLength",
                   [](const std::string& f) {
                       return LeafClipChanged(f, Length(0x3F000000) + kLeafClipEnd.substr(8));
                   },
                   eOutcome::Caught},
        DamageCase{"BooleanByteSeven",
                   [](const std::string& f) {
                       std::string seven = kLeafClipEnd;
                       seven[12] = 7;
                       return LeafClipChanged(f, seven);
                   },
                   eOutcome::Caught},
        DamageCase{"ChildListWithAnEmptyEntry", Unchanged, eOutcome::Caught, SavedWithBellChild(false)},
        DamageCase{"ChildListHoldingItsOwnClip", Unchanged, eOutcome::Caught, SavedWithBellChild(true)}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.mName); });

TEST_F(LocationSaveTest, RehashedBodyDamagesNeverCrash)
{
    PlayAndSave();
    const std::string body = SavedBody();
    ASSERT_FALSE(body.empty());
    size_t visited = 0;
    const size_t step = std::max<size_t>(1, body.size() / 60);
    test::cCaseBudget budget;
    test::ForEachDamagedCopy(
        body,
        [&](const std::string& copy, const std::string& what) {
            WriteSave(Rehashed(copy));
            // A damaged length must be refused, never reserved: each case stays within a second and 100 MB.
            budget.Restart();
            mLocation->InitScene();
            // A load that fails builds the location anew in the next update; the save comes in the update after.
            Step();
            Step();
            Step();
            EXPECT_FALSE(mLocation->IsSaveRequested()) << what;
            EXPECT_EQ("", budget.Exceeded()) << what;
            // Whatever was read, the location stands, its list of stored pointers is empty and it saves again.
            EXPECT_EQ(GetStoredPtrCount(), 0u) << what;
            EXPECT_TRUE(mLocation->IsStarted()) << what;
            std::string accepted;
            EXPECT_EQ(CheckLocationSaveFile(ReadSave(), accepted), eLocationSaveCheck::Accepted) << what;
            ++visited;
        },
        step * 7 + 1, step);
    EXPECT_GT(visited, 100u);
}

// ---- writing

std::vector<std::string> FolderEntries(const std::wstring& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(Narrow(folder).c_str())) {
        while (dirent* entry = readdir(dir))
            names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LocationSaveTest, AFailingWriteKeepsTheOldSaveWhole)
{
    PlayAndSave();
    const std::string old = ReadSave();
    const std::wstring folder = GetProfileFolder();
    const std::vector<std::string> entries = FolderEntries(folder);
    mLocation->SwitchSubGame(&mLocation->Room());

    // The write breaks off half-way: the file may grow no further than a part of the new save.
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    limited.rlim_cur = old.size() / 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    mLocation->SaveState();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadSave(), old);
    EXPECT_EQ(FolderEntries(folder), entries) << "no temporary file is left";

    // A folder that takes no new file, while the old save in it could still be written over. Permissions
    // cannot make one for root, who runs these tests in CI, so the file layer refuses it.
    std::string narrowFolder = Narrow(folder);
    while (narrowFolder.size() > 1 && narrowFolder.back() == '/')
        narrowFolder.pop_back();
    const auto inode = [&] {
        struct stat st {};
        return stat(Narrow(SavePath()).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    // And one that is full: the new file is made, its bytes are refused. Either way the player is told of the
    // place's save, the profile and the settings (all written on the way), each text in the data.
    for (const Platform::eWriteRefusal how : {Platform::eWriteRefusal::ReadOnly, Platform::eWriteRefusal::Full}) {
        ClearSaveNotices();
        Platform::SetFolderRefusingWrites(narrowFolder, how);
        mLocation->SaveState();
        Platform::SetFolderRefusingWrites(std::string());
        EXPECT_EQ(ReadSave(), old);
        EXPECT_EQ(inode(), before) << "a save written anyway replaces the file";
        EXPECT_EQ(FolderEntries(folder), entries) << "no temporary file is left";
        EXPECT_EQ(GetNotWrittenNotice(), NotWrittenTextId(kAllSavedFiles));
    }
    std::wstring text;
    for (unsigned files = 1; files <= kAllSavedFiles; ++files)
        for (const bool closing : {false, true})
            EXPECT_TRUE(App().FindString(NotWrittenTextId(files, closing), text)) << NotWrittenTextId(files, closing);
    EXPECT_EQ(GetNotWrittenNotice(true), NotWrittenTextId(kAllSavedFiles, true));
    // A notice clicked away answers what it told of, told as the game closes or not; a failure noted since stays.
    AcknowledgeNotWritten(NotWrittenTextId(kSavedLocation, true));
    AcknowledgeNotWritten(NotWrittenTextId(kSavedProfile));
    EXPECT_EQ(GetNotWrittenNotice(), NotWrittenTextId(kSavedSettings));
    ClearSaveNotices();
    mLocation->SaveState();
    EXPECT_EQ(GetNotWrittenNotice(), "") << "a save that was written is not told";
    EXPECT_NE(inode(), before) << "the folder takes the save again";
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationSaveTest, TheWorkingFolderStaysWhileSavingAndLoading)
{
    const std::wstring start = GetCurrentDir();
    std::atomic<bool> done{false};
    std::atomic<int> changes{0};
    // The background loader reads relative paths from this folder at any time.
    std::thread watcher([&] {
        while (!done)
            if (GetCurrentDir() != start)
                ++changes;
    });
    PlayAndSave();
    for (int i = 0; i < 5; ++i) {
        StartLocation();
        mLocation->SaveState();
    }
    done = true;
    watcher.join();
    EXPECT_EQ(changes.load(), 0);
    EXPECT_EQ(GetCurrentDir(), start);
}

TEST_F(LocationSaveTest, CyclesWithAPendingCallKeepTheListAndTheFileAsTheyAre)
{
    StartLocation();
    mLocation->AddDelayedHandler("_root.Bell", 100.0f, false);
    // The entry's own steps (the cover's fade) are over.
    RunFor(1.0f);
    mLocation->SaveState();
    const size_t tracked = mLocation->GetTrackedCommands().size();
    const size_t size = ReadSave().size();
    for (int cycle = 0; cycle < 5; ++cycle) {
        StartLocation();
        RunFor(1.0f);
        mLocation->SaveState();
        EXPECT_EQ(mLocation->GetTrackedCommands().size(), tracked) << cycle;
        EXPECT_EQ(ReadSave().size(), size) << cycle;
        for (const GamesBase::CommandPtr& command : mLocation->GetTrackedCommands())
            EXPECT_EQ(command->mFinishFunctions.size(), 1u) << "the removal comes back once";
    }
}

TEST_F(LocationSaveTest, ALoadFreesEveryObjectSlotBeforeItReadsTheObjects)
{
    StartLocation();
    // A pending step holding the key keeps it, and its slot, until the load lets the step go.
    std::shared_ptr<BaseObject> key = ItemPtr("Key");
    mLocation->AddTrackedCommand(nsFunctionInfo::Bind(&BaseObject::mSetActive, key, false), 0.0f, 100.0f);
    const int keySlot = key->GetIndex();
    key.reset();
    mLocation->SaveState();
    mLocation->mReset();
    for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
        EXPECT_TRUE(BaseObjectTable::GetSlot(i) == nullptr || i == keySlot) << "slot " << i << " still held";

    mLocation->InitScene();
    Step();
    EXPECT_EQ(mLocation->GetLoadFailures(), 0);
    EXPECT_EQ(FindItem("Key")->GetIndex(), keySlot);
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationSaveTest, AnOldInstanceStillHeldGivesItsObjectSlotsToTheLoadedOne)
{
    PlayAndSave();
    // A callback or a screen on its way out can keep the left instance, and its objects, alive a while.
    std::shared_ptr<TTestLocation> first = mLocation;
    const int keySlot = ItemPtr("Key")->GetIndex();

    StartLocation();
    EXPECT_EQ(mLocation->GetLoadFailures(), 0);
    EXPECT_EQ(InventoryNames(), std::vector<std::string>({"Key"}));
    ASSERT_TRUE(mLocation->GetLock() && mLocation->GetLock()->GetHeldItem());
    EXPECT_EQ(mLocation->GetLock()->GetHeldItem()->GetName(), "Gem");
    Item* key = FindItem("Key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetIndex(), keySlot);

    // The old instance going away later leaves the loaded objects in their slots.
    first.reset();
    Step();
    EXPECT_EQ(BaseObjectTable::GetSlot(keySlot), key);
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationSaveTest, SubSceneIndexOutsideTheListGivesTheFirst)
{
    StartLocation();
    // Room, Hall and the hidden-object search.
    TakeUseGamesBase::sSubGame* const search = &mLocation->HO().GetSubGame();
    for (const auto& [index, expected] : std::vector<std::pair<int, TakeUseGamesBase::sSubGame*>>{
             {1, &mLocation->Hall()}, {3, &mLocation->Room()}, {-1, &mLocation->Room()}, {2, search},
             {1000, &mLocation->Room()}}) {
        mLocation->SetCurrentSubGameByIndex(index);
        EXPECT_EQ(mLocation->GetCurrentSubGame(), expected) << index;
        EXPECT_EQ(mLocation->GetCurrentSubGameIndex(), expected == &mLocation->Room() ? 0 : index);
    }
}

TEST_F(LocationSaveTest, AConditionSharedByTwoStepsComesBackAsOne)
{
    StartLocation();
    const TakeUseGamesBase::SharedCnd shared = RequiredHint::Create(30);
    mLocation->AddClickHint(40, &mLocation->Hall(), "Bell", 1, shared);
    mLocation->AddClickHint(41, &mLocation->Hall(), "ToRoom", 1, shared);
    mLocation->SaveState();
    StartLocation();
    const std::vector<TakeUseGamesBase::HintPtr>& hints = mLocation->GetHints();
    ASSERT_GE(hints.size(), 6u);
    const auto& a = hints[hints.size() - 2]->GetCondition().mCondition;
    const auto& b = hints[hints.size() - 1]->GetCondition().mCondition;
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(hints[hints.size() - 1]->GetStep(), 41);
}

TEST_F(LocationSaveTest, LeavingTheLocationSavesIt)
{
    StartLocation();
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    mLocation->Close();
    RunFor(0.5f);
    mLocation.reset();
    StartLocation();
    // The key was still on its way into the strip; it lands there.
    RunFor(2.0f);
    EXPECT_EQ(InventoryNames(), std::vector<std::string>({"Key"}));
}

TEST_F(LocationSaveTest, AScreenPushedOverTheStartedLocationSavesIt)
{
    StartLocation();
    ASSERT_TRUE(DeleteDiskFile(SavePath()));
    auto cover = std::make_shared<TTestLocation>(&App());
    Show(cover);
    EXPECT_TRUE(DiskFileExists(SavePath()));
    App().RemoveScreen(cover.get());
    Step();
}

TEST_F(LocationSaveTest, ConfirmingTheWindowsCloseRequestSavesTheLocation)
{
    StartLocation();
    ASSERT_TRUE(mLocation->TakeItem(FindItem("Key")));
    RunFor(2.0f);
    ASSERT_TRUE(DeleteDiskFile(SavePath()));
    App().CloseRequested();
    EXPECT_FALSE(DiskFileExists(SavePath())) << "not before the player's answer";
    const std::shared_ptr<ButtonEx> yes = mLocation->GetMenu()->GetYesButton();
    ASSERT_TRUE(yes);
    // The player's yes.
    ASSERT_TRUE(ClickButton(yes));
    EXPECT_TRUE(App().HasQuit());
    std::string body;
    ASSERT_EQ(CheckLocationSaveFile(ReadSave(), body), eLocationSaveCheck::Accepted);
    EXPECT_NE(body.find("Key"), std::string::npos);
}

TEST_F(LocationSaveTest, NothingIsWrittenWithoutAProfileOrBeforeTheStart)
{
    StartLocation();
    DeleteDiskFile(SavePath());
    const std::wstring path = SavePath();
    SetCurrentProfile(nullptr);
    mLocation->SaveState();
    EXPECT_FALSE(DiskFileExists(path));
    UseProfile(1);
    auto unstarted = std::make_shared<TTestLocation>(&App());
    unstarted->SaveLocationState();
    EXPECT_FALSE(DiskFileExists(path));
}

// ---- profiles

TEST_F(LocationSaveTest, DeletingAProfileTakesItsSaveAlong)
{
    StartLocation();
    const std::wstring save = SavePath();
    const std::wstring profileFile = GetProfileFilePath("Profile_01.xml");
    ASSERT_TRUE(DiskFileExists(save));
    ASSERT_TRUE(DiskFileExists(profileFile));
    ASSERT_NE(UseProfile(2), nullptr);
    const std::wstring otherProfile = GetProfileFilePath("Profile_02.xml");
    // Unreadable saves kept aside, the player's and another's: only the player's go with it.
    const std::vector<std::wstring> keptAside = {save + L".damaged", save + L".damaged-2"};
    const std::wstring othersKept = GetProfileFilePath("Profile_02.locsave.damaged");
    for (const std::wstring& file : {keptAside[0], keptAside[1], othersKept})
        std::ofstream(WStringToUTF8(file), std::ios::binary) << "unreadable";

    EXPECT_FALSE(DeleteProfile(L"Nobody"));
    EXPECT_TRUE(DiskFileExists(save));
    EXPECT_TRUE(DiskFileExists(profileFile));
    EXPECT_TRUE(DiskFileExists(otherProfile));

    // Another profile is current: it stays current.
    EXPECT_TRUE(DeleteProfile(L"Player 1"));
    EXPECT_FALSE(DiskFileExists(save));
    EXPECT_FALSE(DiskFileExists(profileFile));
    for (const std::wstring& file : keptAside)
        EXPECT_FALSE(DiskFileExists(file)) << WStringToUTF8(file);
    EXPECT_TRUE(DiskFileExists(otherProfile));
    EXPECT_TRUE(DiskFileExists(othersKept));
    ASSERT_NE(GetCurrentProfile(), nullptr);
    EXPECT_EQ(GetCurrentProfile()->GetName(), L"Player 2");

    // The current one is current no more.
    EXPECT_TRUE(DeleteProfile(L"Player 2"));
    EXPECT_EQ(GetCurrentProfile(), nullptr);
    EXPECT_FALSE(DiskFileExists(otherProfile));
}

} // namespace
} // namespace Mivo
