// The location frame in the running game, on the test frame location: the build at the first command update
// after the attach and again, whole, when shown again; the in-game menu's exit that saves and reports the
// location left; a next-location step triggered twice that replaces the screen once; own fields that come back
// from the save with their handlers rebound by name to the live location, also when the player quits and
// continues; a test class registered for a factory row, built by Play and by the hand-over of the row before it;
// hand-overs that read the HUD's and the options dialog's files once, each new HUD and its dialog working by clicks.
#include "TestFrameLocationDefs.h"

#include "support/LabyrinthDriver.h"
#include "support/TakeUseFixture.h"

#include "game/core/BaseObjectTable.h"
#include "base/OSFunctions.h"
#include "base/ICursorManager.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/LocationSave.h"
#include "game/core/MenuWidget.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/SettingsDialog.h"
#include "game/frontend/MenuScreen.h"
#include "game/minigames/MemoBoard.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/WidgetFader.h"
#include "sound/MusicInterface.h"
#include "widgets/ButtonEx.h"
#include "widgets/Checkbox.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace Mivo {
namespace {

const int kEscape = 27;

// Location D's row, and the memory board, which hands over to it.
constexpr const char* kRetiredRow = "TLocationD";

// A factory row's creator replaced for one test; the original comes back at the end.
class ScopedCreator {
public:
    ScopedCreator(std::string row, const LocationFactory::Creator& creator)
        : mRow(std::move(row)), mOriginal(LocationFactory::Find(mRow))
    {
        LocationFactory::Register(mRow, creator);
    }
    ~ScopedCreator() { LocationFactory::Register(mRow, mOriginal); }
    ScopedCreator(const ScopedCreator&) = delete;
    ScopedCreator& operator=(const ScopedCreator&) = delete;

    bool HadCreator() const { return static_cast<bool>(mOriginal); }

private:
    std::string mRow;
    LocationFactory::Creator mOriginal;
};

std::shared_ptr<GamesBase> CreateTestFrame(MivoAppBase* app)
{
    return std::make_shared<TTestFrameLocation>(app);
}

// The file layer of the game with the opens of each file counted (by lookup key); the loader thread opens files too.
class CountingPaks : public PakInterface {
public:
    explicit CountingPaks(PakInterface& paks) : mPaks(paks), mPrevious(SetPakInterface(this)) {}
    ~CountingPaks() override { SetPakInterface(mPrevious); }
    CountingPaks(const CountingPaks&) = delete;
    CountingPaks& operator=(const CountingPaks&) = delete;

    int Opens(const std::string& name)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mOpens[NormalizePath(name)];
    }

    PakFile* FOpen(const std::string& name, const std::string& mode) override
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            ++mOpens[NormalizePath(name)];
        }
        return mPaks.FOpen(name, mode);
    }
    int FClose(PakFile* file) override { return mPaks.FClose(file); }
    int FSeek(PakFile* file, long offset, int origin) override { return mPaks.FSeek(file, offset, origin); }
    long FTell(PakFile* file) override { return mPaks.FTell(file); }
    size_t FRead(void* buffer, size_t size, size_t count, PakFile* file) override
    {
        return mPaks.FRead(buffer, size, count, file);
    }
    int FGetC(PakFile* file) override { return mPaks.FGetC(file); }
    int UnGetC(int c, PakFile* file) override { return mPaks.UnGetC(c, file); }
    wchar_t* FGetWS(wchar_t* buffer, int length, PakFile* file) override { return mPaks.FGetWS(buffer, length, file); }
    char* FGetS(char* buffer, int length, PakFile* file) override { return mPaks.FGetS(buffer, length, file); }
    bool FEof(PakFile* file) override { return mPaks.FEof(file); }
    bool FileExists(const std::string& name) override { return mPaks.FileExists(name); }

private:
    PakInterface& mPaks;
    PakInterface* mPrevious;
    std::mutex mLock;
    std::map<std::string, int> mOpens;
};

// Notes "completed" or "left" for every location finished.
class FinishListener : public StatsListener {
public:
    explicit FinishListener(std::vector<std::string>& log) : mLog(log) {}
    void OnLocationFinished(sLevelInfo& level) override
    {
        mLog.push_back(level.mClassName + (level.mFailed ? " left" : " completed"));
    }

private:
    std::vector<std::string>& mLog;
};

class LocationFrameTest : public TestLocationFixture {
protected:
    void SetUp() override
    {
        TestLocationFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(SettledMenu(), nullptr);
        mProfile = UseProfile(1);
        ASSERT_TRUE(mProfile);
        mListener = std::make_shared<FinishListener>(mFinished);
    }

    // A new location shown over the top screen, built, its saved state read and written.
    std::shared_ptr<TTestFrameLocation> Start()
    {
        auto location = std::make_shared<TTestFrameLocation>(&App());
        Show(location);
        WaitUntil([&] { return location->mBuilds != 0; });
        EXPECT_EQ(location->mBuilds, 1);
        WaitForCover(*location);
        // The profile's listeners are set anew when a location starts.
        const std::shared_ptr<GameStatsCollector> stats = CurrentStatsCollector();
        const auto& listeners = stats->GetListeners();
        if (std::find(listeners.begin(), listeners.end(), mListener) == listeners.end())
            stats->AddListener(mListener);
        return location;
    }

    // The cover takes the clicks while it fades.
    void WaitForCover(TTestFrameLocation& location)
    {
        for (int i = 0; i < 500 && location.GetCover() && location.GetCover()->mVisible; ++i)
            Step();
        ASSERT_TRUE(!location.GetCover() || !location.GetCover()->mVisible) << "the cover went";
    }

    bool ClickOn(TTestFrameLocation& location, const std::string& path)
    {
        return ClickClip(*location.Frame().mScene, path);
    }

    // A click on the current location's way on, then the next location built by the hand-over, its cover gone.
    void HandOver(std::weak_ptr<TTestFrameLocation>& current)
    {
        TTestFrameLocation* location = current.lock().get();
        ASSERT_NE(location, nullptr);
        ASSERT_TRUE(ClickOn(*location, "_root.Next"));
        std::weak_ptr<TTestFrameLocation> next;
        for (int i = 0; i < 300 && next.expired(); ++i) {
            Step();
            auto top = std::dynamic_pointer_cast<TTestFrameLocation>(App().GetTopScreen());
            if (top && top.get() != location && top->mBuilds > 0)
                next = top;
        }
        ASSERT_FALSE(next.expired());
        ASSERT_NO_FATAL_FAILURE(WaitForCover(*next.lock()));
        current = next;
    }

    // Escape, the in-game menu's exit, then Yes.
    void ExitThroughMenu(TTestFrameLocation& location)
    {
        const std::shared_ptr<TMenuWidget> hud = location.GetMenu();
        ASSERT_NE(hud, nullptr);
        PressKey(kEscape);
        Step();
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_TRUE(ClickButton(hud->GetExitButton()));
        Step();
        ASSERT_TRUE(ClickButton(hud->GetYesButton()));
        RunFor(0.5f);
    }

    // The names of the sub-scene's objects (the first's by default), sorted.
    static std::vector<std::string> ObjectNames(TTestFrameLocation& location,
                                                TakeUseGamesBase::sSubGame* subGame = nullptr)
    {
        std::vector<std::string> names;
        for (const std::shared_ptr<BaseObject>& object : (subGame ? *subGame : location.Frame()).mObjects)
            if (object)
                names.push_back(object->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The objects of the name in the object table.
    static int LiveObjectsNamed(const std::string& name)
    {
        int count = 0;
        for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
            if (const BaseObject* object = BaseObjectTable::GetSlot(i))
                count += object->GetName() == name ? 1 : 0;
        return count;
    }

    // The items the inventory holds, and whether each has its on-used swing.
    static std::vector<std::string> InventoryNames(TTestFrameLocation& location)
    {
        std::vector<std::string> names;
        for (const Inventory::sGroup& group : location.GetInventory()->GetGroups())
            for (const std::shared_ptr<Item>& item : group.mItems)
                if (item)
                    names.push_back(item->GetName() + (item->GetOnUsed() ? "" : " without its swing"));
        return names;
    }

    int Played(const std::string& sound) const
    {
        const auto& log = SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "play " + sound));
    }

    std::shared_ptr<PlayerProfile> mProfile;
    std::vector<std::string> mFinished;
    std::shared_ptr<FinishListener> mListener;
};

TEST_F(LocationFrameTest, TheBuildRunsAtTheFirstCommandUpdateAndWholeAgainWhenShownAgain)
{
    auto location = std::make_shared<TTestFrameLocation>(&App());
    EXPECT_EQ(location->Frame().mScene->FindClip("_root.Background", 0), nullptr) << "nothing read at construction";
    App().PushScreen(location, true);
    WaitUntil([&] { return location->mUpdatesAtBuild >= 0; });
    EXPECT_EQ(location->mUpdatesAtBuild, 1) << "built in its first update, not in the attach";
    WaitForCover(*location);
    ASSERT_NE(location->Frame().mScene->GetClip("_root.Background"), nullptr);
    EXPECT_EQ(location->GetCurrentSubGame(), &location->Frame());
    EXPECT_NE(location->GetCriticalMoments(), nullptr);
    const std::vector<std::string> objects = ObjectNames(*location);
    EXPECT_EQ(objects, (std::vector<std::string>{"Bell", "Chest", "Gate", "Gem", "Key", "Next"}));
    EXPECT_EQ(InventoryNames(*location), (std::vector<std::string>{"Machete"}));
    // Each sub-scene has its label and the places the frame fills: the HUD, the inventory, the objects' container
    // and, empty between frames, the carried item's.
    TakeUseGamesBase::sSubGame* const subGames[] = {&location->Frame(), &location->Second(), &location->Third()};
    const char* const labels[] = {"TF1", "TF2", "TF3"};
    for (size_t i = 0; i < 3; ++i) {
        Scene& scene = *subGames[i]->mScene;
        std::string label;
        EXPECT_TRUE(scene.GetStringVar("Label", label, "")) << i;
        EXPECT_EQ(label, labels[i]);
        EXPECT_EQ(scene.GetContentAs<TMenuWidget>("_root.Menu"), location->GetMenu()) << labels[i];
        EXPECT_EQ(scene.GetContentAs<Inventory>("_root.Inventory"), location->GetInventory()) << labels[i];
        EXPECT_EQ(scene.GetContentAs<ObjectsContainer>("_root.Items"), subGames[i]->mContainer) << labels[i];
        ASSERT_NE(scene.GetClip("_root.Picked"), nullptr) << labels[i];
        EXPECT_EQ(scene.GetClip("_root.Picked")->GetContent(), nullptr) << labels[i];
    }
    EXPECT_EQ(ObjectNames(*location, &location->Second()), (std::vector<std::string>{"Coin"}));
    EXPECT_TRUE(ObjectNames(*location, &location->Third()).empty());
    // Only the current sub-scene's objects take clicks: the coin of the second waits for a switch to it.
    Item* coin = dynamic_cast<Item*>(BaseObject::GetByIndex(BaseObject::FindIndexByName(-1, "Coin")));
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->GetButton(), nullptr);
    EXPECT_TRUE(coin->GetButton()->mDisabled) << "the second sub-scene's coin is out of reach";
    ASSERT_NE(location->GetBell()->GetButton(), nullptr);
    EXPECT_FALSE(location->GetBell()->GetButton()->mDisabled);
    // The search: its scene, its list and its elements.
    HOSubgame& search = location->Search();
    EXPECT_EQ(location->GetSearches(), (std::vector<HOSubgame*>{&search}));
    ASSERT_NE(search.GetList(), nullptr);
    std::vector<std::string> searched;
    for (const HOSubgame::sItemDesc& element : search.GetItems())
        searched.push_back(element.mObjectVar);
    ASSERT_FALSE(searched.empty());
    for (const std::string& name : searched)
        EXPECT_EQ(LiveObjectsNamed(name), 1) << name;
    const size_t hints = location->GetHints().size();
    EXPECT_GE(hints, 2u) << "the location's two steps, and the search's";

    // Off the screens and on again: built anew, each object and step once.
    App().RemoveScreen(location.get());
    Step();
    App().PushScreen(location, true);
    WaitUntil([&] { return location->mBuilds >= 2; });
    RunFor(0.2f);
    EXPECT_EQ(location->mBuilds, 2);
    EXPECT_EQ(ObjectNames(*location), objects);
    EXPECT_EQ(ObjectNames(*location, &location->Second()), (std::vector<std::string>{"Coin"}));
    ASSERT_EQ(search.GetItems().size(), searched.size());
    for (const std::string& name : searched)
        EXPECT_EQ(LiveObjectsNamed(name), 1) << name;
    EXPECT_EQ(location->GetHints().size(), hints);
    EXPECT_EQ(InventoryNames(*location), (std::vector<std::string>{"Machete"}));
    ASSERT_NE(location->GetBell(), nullptr);
    EXPECT_EQ(location->GetBell()->GetName(), "Bell");
}

TEST_F(LocationFrameTest, TheMenusExitSavesAndReportsTheLocationLeft)
{
    const std::shared_ptr<Widget> below = App().GetTopScreen();
    auto location = Start();
    ASSERT_TRUE(ClickOn(*location, "_root.Bell"));
    RunFor(0.2f);
    std::string file;
    ReadDiskFile(GetLocationSavePath(*mProfile), file);
    const std::string before = file;

    // The exit's save sets the profile's listeners anew: the level's record tells what was reported.
    const std::shared_ptr<sLevelInfo> level = CurrentStatsCollector()->FindLevelRecord(location.get());
    ASSERT_NE(level, nullptr);
    const int runs = level->mEndedRuns;
    ASSERT_FALSE(level->mFailed);
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    PressKey(kEscape);
    Step();
    ASSERT_TRUE(hud->IsMenuOpen());
    ASSERT_TRUE(ClickButton(hud->GetExitButton()));
    Step();
    location->mSteps.clear();
    ASSERT_TRUE(ClickButton(hud->GetYesButton()));
    EXPECT_EQ(location->mSteps, (std::vector<std::string>{"SaveState", "CloseScene"})) << "saved, then closed";
    Step();
    EXPECT_EQ(App().GetTopScreen(), below) << "popped at the next update, after 0 s";
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), below) << "back to the screen under the location";
    EXPECT_TRUE(level->mFailed) << "reported left, not completed";
    EXPECT_EQ(level->mEndedRuns, runs);
    ASSERT_TRUE(ReadDiskFile(GetLocationSavePath(*mProfile), file));
    std::string body;
    EXPECT_EQ(CheckLocationSaveFile(file, body), eLocationSaveCheck::Accepted);
    EXPECT_NE(file, before) << "written at the exit, with the bell rung";
    EXPECT_TRUE(location->IsLeaving());
    EXPECT_FALSE(location->IsFinished()) << "left, not finished";
}

// A trophy's popup holds the scene still; the exit's Yes leaves all the same, and a continue comes back drawn
// with the trophy announced again.
TEST_F(LocationFrameTest, TheMenusExitLeavesWhileATrophysPopupHoldsTheScene)
{
    const std::shared_ptr<Widget> below = App().GetTopScreen();
    auto location = Start();
    const std::shared_ptr<TMenuWidget> hud = location->GetMenu();
    ASSERT_NE(hud, nullptr);
    GamesBase::QueueNewTrophyNotice(L"First", 3);
    ASSERT_TRUE(WaitUntil([&] { return hud->IsTrophyPopupShown(); }));
    ASSERT_TRUE(location->IsFrozen());
    ExitThroughMenu(*location);
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), below) << "the Yes left to the screen under the location";
    std::string file;
    ASSERT_TRUE(ReadDiskFile(GetLocationSavePath(*mProfile), file));

    // Built again from that save: thawed, its cover lifted, the trophy on its way again.
    auto again = Start();
    EXPECT_FALSE(again->GetCover() && again->GetCover()->mVisible) << "drawn";
    ASSERT_TRUE(WaitUntil([&] { return again->GetMenu()->IsTrophyPopupShown(); }));
}

TEST_F(LocationFrameTest, ANextLocationStepTriggeredTwiceReplacesTheScreenOnce)
{
    auto location = Start();
    const int built = TTestFrameLocation::sBuiltForPlay;
    // The successor is of the same class: it would read the state its predecessor wrote.
    ASSERT_TRUE(DeleteDiskFile(GetLocationSavePath(*mProfile)));
    ClearSoundLog();
    mFinished.clear();
    const std::shared_ptr<MusicInterface> music = System::GetMusicInterface();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->FindSong(music->GetCurrentSongId()), nullptr) << "the location's music plays";
    ASSERT_TRUE(ClickOn(*location, "_root.Next"));
    const Song* song = music->FindSong(music->GetCurrentSongId());
    ASSERT_NE(song, nullptr);
    EXPECT_LT(song->mFadeDuration, 0.0f) << "the music fades out at the hand-over";
    // The step triggered again and a close: neither leaves nor saves again.
    location->mNextClick(*location->GetNext());
    location->Close();
    const std::shared_ptr<GamesBase> successor = location->GetNextLocation();
    const std::weak_ptr<TTestFrameLocation> old = location;
    location.reset();
    RunFor(1.0f);

    EXPECT_EQ(TTestFrameLocation::sBuiltForPlay - built, 1) << "one successor, through the factory";
    const auto next = std::dynamic_pointer_cast<TTestFrameLocation>(App().GetTopScreen());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, successor);
    EXPECT_EQ(next->mBuilds, 1);
    EXPECT_TRUE(old.expired()) << "the old location left the stack and nothing keeps it";
    EXPECT_EQ(Played(TLocationBase::kNextLocationSound), 1);
    EXPECT_EQ(mFinished, (std::vector<std::string>{"TTestFrameLocation completed"}));
    EXPECT_EQ(Stdout().find("Location save not loaded"), std::string::npos) << "the old one wrote no save";
}

TEST_F(LocationFrameTest, OwnFieldsComeBackFromTheSaveWithTheirHandlersOnTheLiveLocation)
{
    auto location = Start();
    ASSERT_TRUE(ClickOn(*location, "_root.Bell"));
    RunFor(0.2f);
    ASSERT_TRUE(ClickOn(*location, "_root.Bell"));
    RunFor(0.2f);
    ASSERT_EQ(location->GetBells(), 2);
    ExitThroughMenu(*location);
    const std::weak_ptr<TTestFrameLocation> old = location;
    location.reset();
    Step();
    ASSERT_TRUE(old.expired());

    auto again = Start();
    EXPECT_EQ(InventoryNames(*again), (std::vector<std::string>{"Machete"})) << "its swing saved by name";
    EXPECT_TRUE(again->IsBellRung());
    EXPECT_EQ(again->GetBells(), 2);
    ASSERT_NE(again->GetBell(), nullptr);
    const auto& objects = again->Frame().mObjects;
    EXPECT_NE(std::find(objects.begin(), objects.end(), again->GetBell()), objects.end())
        << "the saved handle and the sub-scene's list hold one object";

    // The bell's handler was rebuilt by its name and reaches the new location.
    ASSERT_TRUE(ClickOn(*again, "_root.Bell"));
    RunFor(0.2f);
    EXPECT_EQ(again->mLiveRings, 1);
    EXPECT_EQ(again->GetBells(), 3);
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
}

TEST_F(LocationFrameTest, TheLabyrinthCoversTheLocationAndHandsOverWhenWon)
{
    ProfileAddCompletedGame(TLabirynth::kClassName);
    // Only the screens hold the locations, as in the game.
    std::weak_ptr<TTestFrameLocation> old = Start();
    TTestFrameLocation* location = old.lock().get();
    mFinished.clear();
    ASSERT_TRUE(ClickOn(*location, "_root.Gate"));
    const std::shared_ptr<TLabirynth> labyrinth = location->mLabyrinth;
    ASSERT_NE(labyrinth, nullptr);
    const std::weak_ptr<GamesBase> successor = location->GetNextLocation();
    // A second trigger builds a labyrinth that goes nowhere.
    location->mGateClick(*location->GetGate());
    ASSERT_EQ(WaitForTop<TLabirynth>(), labyrinth) << "the first labyrinth, once";
    const auto& screens = App().GetScreens();
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[screens.size() - 2].get(), location) << "the location stays under it";
    EXPECT_EQ(labyrinth->GetNextLocation(), successor.lock());
    EXPECT_TRUE(mFinished.empty()) << "finished once the labyrinth is through, not when it opens";

    LabyrinthDriver driver(*this);
    ASSERT_TRUE(driver.Win(*labyrinth, 1));
    const auto next = WaitForTop<TTestFrameLocation>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, successor.lock()) << "the successor follows the labyrinth";
    RunFor(0.5f);
    EXPECT_TRUE(old.expired()) << "the labyrinth's end took the location off the screens";
    EXPECT_EQ(mFinished, (std::vector<std::string>{"TTestFrameLocation completed"}));
    EXPECT_EQ(Stdout().find("Location save not loaded"), std::string::npos) << Stdout();
}

TEST_F(LocationFrameTest, AMinigameOpensOverTheLocationAndTheHudComesBackToTheInventory)
{
    auto location = Start();
    ProfileAddCompletedGame(TTestMinigame::kClassName);
    ASSERT_TRUE(ClickOn(*location, "_root.Chest"));
    RunFor(0.5f);
    auto game = std::dynamic_pointer_cast<TTestMinigame>(App().GetTopScreen());
    ASSERT_NE(game, nullptr) << "the minigame on top";
    EXPECT_EQ(game, location->mMinigame);
    for (int i = 0; i < 50 && game->GetMenu() && game->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);

    // Left through the HUD's exit: the location's HUD back in the inventory layout, the items on again.
    ASSERT_TRUE(ClickButton(game->GetMenu()->GetExitMinigameButton()));
    RunFor(0.5f);
    EXPECT_EQ(App().GetTopScreen(), location);
    EXPECT_EQ(location->mReturns, 1);
    for (int i = 0; i < 50 && location->GetMenu()->IsModeTransition(); ++i)
        RunFor(0.1f);
    EXPECT_EQ(location->GetMenu()->GetMode(), 0);
    EXPECT_TRUE(location->GetInventory()->IsActive());
}

TEST_F(LocationFrameTest, ACutsceneOrLaunchTheDescriptionLacksIsNamedOnStderrAndTheLocationStaysOnTop)
{
    auto location = Start();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(location->ShowCutscene("properties\\Cutscenes\\Nowhere.xml"), nullptr);
    EXPECT_EQ(location->FindLaunch("Nowhere"), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    Step();
    EXPECT_EQ(App().GetTopScreen(), location);
    EXPECT_NE(said.find("Cutscene properties\\Cutscenes\\Nowhere.xml is not in the location's description"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Minigame Nowhere has no launch groups"), std::string::npos) << said;
}

TEST_F(LocationFrameTest, TwentyHandOversLeaveTheObjectTableNoFullerThanOne)
{
    const auto usedSlots = [] {
        int used = 0;
        for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
            used += BaseObjectTable::GetSlot(i) != nullptr ? 1 : 0;
        return used;
    };
    // Only the screens hold the locations, as in the game.
    std::weak_ptr<TTestFrameLocation> current = Start();
    int afterFirst = -1;
    for (int round = 0; round < 20; ++round) {
        ASSERT_NO_FATAL_FAILURE(HandOver(current)) << round;
        if (round == 0)
            afterFirst = usedSlots();
    }
    EXPECT_LE(usedSlots(), afterFirst);
    EXPECT_EQ(Stdout().find("Location save not loaded"), std::string::npos) << "each read its predecessor's save";
}

TEST_F(LocationFrameTest, HandOversReadTheHudAndOptionsFilesOnceAndEachHudWorksByClicks)
{
    std::weak_ptr<TTestFrameLocation> current = Start();
    CountingPaks paks(*GetPakInterface());
    for (int round = 0; round < 3; ++round) {
        ASSERT_NO_FATAL_FAILURE(HandOver(current)) << round;
        EXPECT_LE(paks.Opens(TMenuWidget::kHudFile), 1) << "after hand-over " << round + 1;
        EXPECT_LE(paks.Opens(SettingsDialog::kSceneFile), 1) << "after hand-over " << round + 1;

        // The new location's HUD, its particles among its clips, and its options dialog, by clicks.
        const std::shared_ptr<TMenuWidget> hud = current.lock()->GetMenu();
        ASSERT_NE(hud, nullptr);
        EXPECT_NE(hud->GetScene()->GetClip("_root.HintParticleA"), nullptr) << round;
        ASSERT_TRUE(ClickButton(hud->GetMenuButton())) << round;
        ASSERT_TRUE(hud->IsMenuOpen());
        ASSERT_TRUE(ClickButton(hud->GetSettingsButton())) << round;
        const auto dialog = std::dynamic_pointer_cast<SettingsDialog>(hud->GetSettingsDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->mVisible) << round;
        const bool custom = dialog->GetCursorBox()->IsChecked();
        const std::optional<TPoint<int>> box = HitPointOf(*dialog->GetCursorBox());
        ASSERT_TRUE(box) << round;
        Click(static_cast<float>(box->mX), static_cast<float>(box->mY));
        EXPECT_NE(System::GetCursorManager()->GetCustomCursors(), custom) << round;
        ASSERT_TRUE(ClickButton(dialog->GetExitButton())) << round;
        EXPECT_FALSE(dialog->mVisible);
        EXPECT_FALSE(hud->IsMenuOpen()) << "the dialog's exit closes the menu it was opened from";
        EXPECT_EQ(hud->GetInputBlockCount(), 0);
    }
}

TEST_F(LocationFrameTest, DelayedEngineStepsAreSavedByNameAndTheOthersAreNot)
{
    auto location = Start();
    location->SetInventoryActiveLater(false, 5.0f);
    location->PostponeIdleTimerLater(1.0f, 5.0f);
    location->ShowMessageLater(TTestFrameLocation::kBellText, 5.0f);
    ExitThroughMenu(*location);
    EXPECT_EQ(Stdout().find("There is no function info"), std::string::npos) << Stdout();
    location.reset();

    auto again = Start();
    EXPECT_EQ(again->GetTrackedCommands().size(), 4u) << "all three pending, and the chime";
    EXPECT_TRUE(again->GetInventory()->IsActive());
    RunFor(5.5f);
    EXPECT_FALSE(again->GetInventory()->IsActive()) << "the step ran on the live location's inventory";
    EXPECT_EQ(again->GetTrackedCommands().size(), 1u) << "only the chime";
}

TEST_F(LocationFrameTest, QuitAndContinueBringsBackTheOwnFieldsTheSharedBellAndOneChime)
{
    ScopedCreator row(kRetiredRow, &CreateTestFrame);
    ASSERT_TRUE(row.HadCreator());
    auto first = std::dynamic_pointer_cast<TTestFrameLocation>(StartByName(kRetiredRow, 1));
    ASSERT_NE(first, nullptr);
    WaitForCover(*first);
    // Where the player was, as the camp's row leaves it in the profile.
    GetCurrentProfile()->SetCurrentLocation(kRetiredRow);
    ASSERT_TRUE(ClickOn(*first, "_root.Bell"));
    RunFor(0.2f);
    ASSERT_TRUE(ClickOn(*first, "_root.Bell"));
    RunFor(TTestFrameLocation::kChimeEvery);
    ASSERT_GE(first->mChimes, 1) << "the chime queued itself again";
    ASSERT_EQ(first->GetTrackedCommands().size(), 1u);

    // Only the screens hold the location, as in the game.
    const std::weak_ptr<TTestFrameLocation> old = first;
    first.reset();
    auto again = std::dynamic_pointer_cast<TTestFrameLocation>(QuitAndContinue());
    EXPECT_TRUE(old.expired());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, first);
    EXPECT_EQ(again->mBuilds, 1);
    EXPECT_TRUE(again->IsBellRung());
    EXPECT_EQ(again->GetBells(), 2);
    ASSERT_NE(again->GetBell(), nullptr);
    const auto& objects = again->Frame().mObjects;
    EXPECT_EQ(std::count(objects.begin(), objects.end(), again->GetBell()), 1)
        << "the saved handle and the sub-scene's list hold one object";
    EXPECT_EQ(again->GetTrackedCommands().size(), 1u) << "the saved chime pending, not a second one from the build";

    // The chime goes on, once per period, on the live location.
    RunFor(TTestFrameLocation::kChimeEvery + 0.1f);
    EXPECT_GE(again->mChimes, 1);
    EXPECT_EQ(again->GetTrackedCommands().size(), 1u);
    ASSERT_TRUE(ClickOn(*again, "_root.Bell"));
    RunFor(0.2f);
    EXPECT_EQ(again->mLiveRings, 1);
    EXPECT_EQ(again->GetBells(), 3);
    EXPECT_EQ(Stdout(), "");
}

TEST_F(LocationFrameTest, ATestClassOnARowIsBuiltByTheHandOverBeforeItAndByPlay)
{
    ScopedCreator row(kRetiredRow, &CreateTestFrame);
    ASSERT_TRUE(row.HadCreator());
    const int built = TTestFrameLocation::sBuiltForPlay;
    // The board's game ended before: its exit opens once the board has risen.
    mProfile->SetBool(TMemoBoard::kSavedKey, true);
    mProfile->SetInt(TMemoBoard::kItemsCountKey, 4);
    mProfile->SetBool(TMemoBoard::kEndedKey, true);
    mProfile->SetBool(TMemoBoard::kCrystalFoundKey, true);
    mProfile->SetBool(TMemoBoard::kVerifyShownKey, true);
    mProfile->SetBool(TMemoBoard::kPickupShownKey, true);
    mProfile->AddCompletedGame(TMemoBoard::kTutorialName);
    const auto board = std::dynamic_pointer_cast<TMemoBoard>(ShowLocation(TMemoBoard::kClassName));
    ASSERT_NE(board, nullptr);
    RunFor(4.0f);
    ASSERT_TRUE(board->GetExit()->IsActive());
    ASSERT_TRUE(ClickButton(board->GetExit()->GetButton()));
    std::shared_ptr<TTestFrameLocation> handedOver = WaitForTop<TTestFrameLocation>();
    ASSERT_NE(handedOver, nullptr) << "the board's hand-over built the row's creator";
    EXPECT_EQ(TTestFrameLocation::sBuiltForPlay - built, 1);
    WaitForCover(*handedOver);

    // The profile names the row, as after the camp.
    GetCurrentProfile()->SetCurrentLocation(kRetiredRow);
    const std::weak_ptr<TTestFrameLocation> old = handedOver;
    handedOver.reset();
    const auto played = std::dynamic_pointer_cast<TTestFrameLocation>(QuitAndContinue());
    ASSERT_NE(played, nullptr) << "Play built the row's creator";
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(TTestFrameLocation::sBuiltForPlay - built, 2);
}

} // namespace
} // namespace Mivo
