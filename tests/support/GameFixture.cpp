// GameFixture: booting the game in the test process, the stepped frames, input through SDL's queue, the
// sound log, the captured output and the frame's pixels.
#include "support/GameFixture.h"

#include "game/core/BaseObjectTable.h"
#include "app/GameEvents.h"
#include "app/MivoAppBase.h"
#include "app/WinMainLoop.h"
#include "app/WinServices.h"
#include "base/IZoomManager.h"
#include "base/OSFunctions.h"
#include "base/PakInterface.h"
#include "base/System.h"
#include "base/Threads.h"
#include "base/Utils.h"
#include "game/core/BaseObject.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MenuWidget.h"
#include "game/core/SceneOverlays.h"
#include "game/profile/SaveNotices.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/frontend/Cutscene.h"
#include "game/frontend/LocationFactory.h"
#include "game/frontend/MenuScreen.h"
#include "game/profile/TrophyRows.h"
#include "game/minigames/PathFinder.h"
#include "game/minigames/RotateGame.h"
#include "game/profile/GameStatsCollector.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileAccess.h"
#include "game/profile/ProfileManager.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "platform/InputEvents.h"
#include "resources/LookupMisses.h"
#include "resources/ResourceGroups.h"
#include "resources/ResourceManager.h"
#include "scene/BouncingBody.h"
#include "scene/Clip.h"
#include "scene/Fader.h"
#include "scene/ImageExRenderable.h"
#include "scene/RandomRange.h"
#include "scene/Scene.h"
#include "scene/SceneOwner.h"
#include "scene/TransformTree.h"
#include "sound/DSoundManager.h"
#include "support/ScopedEnvironment.h"
#include "support/SystemRun.h"
#include "widgets/ButtonEx.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <chrono>
#include <cxxabi.h>
#include <typeinfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace Mivo {

namespace {

// How long a wait for the game may take in real time before it counts as a hang: far above what a machine busy
// with other builds and sanitizers needs, so only a stuck test runs it out.
constexpr std::chrono::minutes kHangGuard(3);

// Every button in the tree below the container, depth first.
// A widget's type by its own name, without the namespace.
std::string TypeName(const Widget& widget)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(widget).name();
    std::free(demangled);
    if (const std::size_t colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

// A widget's type, box and parent's type, for messages.
std::string Describe(Widget* widget)
{
    if (widget == nullptr)
        return "nothing";
    const TPoint<int> corner = widget->GetAbsPos();
    std::string text = TypeName(*widget);
    // A scene object's button by its object's name.
    if (const auto* button = dynamic_cast<ButtonWidget*>(widget))
        if (const BaseObject* object = BaseObjectTable::GetSlot(button->mId - BaseObject::kButtonIdBase))
            if (object->GetButton().get() == widget)
                text += " of \"" + object->GetName() + "\"";
    if (const auto* button = dynamic_cast<ButtonEx*>(widget); button && !button->mButtonImageId.empty())
        text += " showing " + button->mButtonImageId;
    // The HUD's full-screen layers by what they are for.
    if (const auto location = std::dynamic_pointer_cast<GamesBase>(GetMivoApp()->GetTopScreen()))
        if (const std::shared_ptr<TMenuWidget> hud = location->GetMenu()) {
            if (widget == hud->GetTrophyLayer().get())
                text += " (the trophy popup's layer)";
            else if (widget == hud->GetMenuBlocker().get())
                text += " (the in-game menu's blocker)";
            else if (widget == hud->GetClickBlocker().get())
                text += " (the HUD's click blocker)";
        }
    text += " at (" + std::to_string(corner.mX) + ", " + std::to_string(corner.mY) +
                       "), " + std::to_string(widget->mWidth) + " x " + std::to_string(widget->mHeight);
    if (widget->mParent != nullptr)
        if (const auto* parent = dynamic_cast<Widget*>(widget->mParent))
            text += " in a " + TypeName(*parent);
    return text;
}

ButtonWidget* FindButton(WidgetContainer& container, int id)
{
    for (Widget* widget : container.GetChildren()) {
        if (auto* button = dynamic_cast<ButtonWidget*>(widget); button != nullptr && button->mId == id)
            return button;
        if (ButtonWidget* found = FindButton(*widget, id))
            return found;
    }
    return nullptr;
}

// The resource id of a loaded sound, or its number when no id names it.
std::string SoundName(unsigned int id)
{
    if (ResourceManager* resources = GetGlobalResourceManager())
        for (const auto& entry : resources->GetSoundMap())
            if (resources->GetSoundId(entry.first) == static_cast<int>(id))
                return entry.first;
    return "#" + std::to_string(id);
}

} // namespace

// ---------------------------------------------------------------- services, sounds, environment, output

namespace {

// One playing copy of a sound, noting what the game asks of it.
class LoggedSoundInstance : public SoundInstance {
public:
    using Log = std::function<void(const std::string&)>;
    LoggedSoundInstance(std::shared_ptr<SoundInstance> inner, std::string name, Log log,
                        std::vector<std::pair<std::string, float>>& volumes)
        : mInner(std::move(inner)), mName(std::move(name)), mLog(std::move(log)), mVolumes(volumes)
    {
    }
    void Release() override
    {
        mLog("sound release " + mName);
        if (mInner)
            mInner->Release();
    }
    void SetBaseVolume(float volume) override { if (mInner) mInner->SetBaseVolume(volume); }
    void SetBasePan(int pan) override { if (mInner) mInner->SetBasePan(pan); }
    void AdjustPitch(float semitones) override { if (mInner) mInner->AdjustPitch(semitones); }
    void SetVolume(float volume) override
    {
        mVolumes.emplace_back(mName, volume);
        if (mInner)
            mInner->SetVolume(volume);
    }
    void SetPan(int pan) override { if (mInner) mInner->SetPan(pan); }
    float GetLength() override { return mInner ? mInner->GetLength() : 0.0f; }
    bool Play(bool looping, bool autoRelease) override
    {
        mLog("sound play " + mName + (looping ? " looping" : ""));
        return mInner ? mInner->Play(looping, autoRelease) : false;
    }
    void Stop() override
    {
        mLog("sound stop " + mName);
        if (mInner)
            mInner->Stop();
    }
    void Pause() override { if (mInner) mInner->Pause(); }
    bool IsPlaying() override { return mInner && mInner->IsPlaying(); }
    bool IsReleased() override { return !mInner || mInner->IsReleased(); }
    float GetVolume() override { return mInner ? mInner->GetVolume() : 0.0f; }
    void UpdateFade(float dt) override { if (mInner) mInner->UpdateFade(dt); }
    void SetFadeStep(float step) override
    {
        mLog("sound fade " + mName);
        if (mInner)
            mInner->SetFadeStep(step);
    }

private:
    std::shared_ptr<SoundInstance> mInner;
    std::string mName;
    Log mLog;
    std::vector<std::pair<std::string, float>>& mVolumes;
};

} // namespace

// The game's sound manager, with every instance it hands out noting its life in the log.
struct GameFixture::Sounds : public SoundManager {
    explicit Sounds(std::shared_ptr<SoundManager> inner) : mInner(std::move(inner)) {}

    bool Init() override { return mInner->Init(); }
    bool IsInitialized() override { return mInner->IsInitialized(); }
    int LoadSoundFile(const std::string& name) override { return mInner->LoadSoundFile(name); }
    bool LoadSound(unsigned int id, const std::string& name) override { return mInner->LoadSound(id, name); }
    void ReleaseSound(unsigned int id) override { mInner->ReleaseSound(id); }
    void SetVolume(float volume) override { mInner->SetVolume(volume); }
    bool SetBaseVolume(unsigned int id, float volume) override { return mInner->SetBaseVolume(id, volume); }
    bool SetBasePan(unsigned int id, int pan) override { return mInner->SetBasePan(id, pan); }
    std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int id) override
    {
        // The stepped clock runs far ahead of the audio device, whose channels stay busy in real time: with
        // none free the game still gets a silent instance, so what it asked to play is logged all the same.
        std::shared_ptr<SoundInstance> inner = mInner->GetSoundInstance(id);
        if (!inner && mInner->GetSoundLength(id) <= 0.0f)
            return nullptr;
        return std::make_shared<LoggedSoundInstance>(inner, SoundName(id), mLog, mVolumes);
    }
    float GetSoundLength(unsigned int id) override { return mInner->GetSoundLength(id); }
    void ReleaseSounds() override { mInner->ReleaseSounds(); }
    void ReleaseChannels() override { mInner->ReleaseChannels(); }
    float GetMasterVolume() override { return mInner->GetMasterVolume(); }
    void SetMasterVolume(float volume) override { mInner->SetMasterVolume(volume); }
    void Update() override { mInner->Update(); }
    void StopAllSounds() override { mInner->StopAllSounds(); }
    int GetFreeSoundId() override { return mInner->GetFreeSoundId(); }
    int GetNumSounds() override { return mInner->GetNumSounds(); }
    void SetMuted(bool muted) override { mInner->SetMuted(muted); }
    void UpdateFades(float dt) override { mInner->UpdateFades(dt); }

    std::shared_ptr<SoundManager> mInner;
    LoggedSoundInstance::Log mLog;
    std::vector<std::pair<std::string, float>> mVolumes;
};

// The event log: the game's lines through its sink and the sound manager's, with the views kept as they come.
struct GameFixture::Events : public GameEventSink {
    void OnGameEvent(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        mLines.push_back(line);
        if (line.compare(0, 6, "sound ") == 0)
            mSounds.push_back(line.substr(6));
        else if (mLogScreens && line.compare(0, 4, "top ") == 0)
            mScreens.push_back(line.substr(4));
    }

    std::mutex mLock;
    std::vector<std::string> mLines;
    std::vector<std::string> mSounds;
    bool mLogScreens = false;
    std::vector<std::string> mScreens;
};

// The game's folders and drivers, and the working folder, which the start-up changes; all put back.
struct GameFixture::Environment {
    explicit Environment(bool realWindow)
        : mGame("qm-game-", realWindow ? GameEnvironment::RealWindow : GameEnvironment::Dummy),
          mWorkingFolder(std::filesystem::current_path())
    {
    }
    ~Environment()
    {
        std::error_code ignored;
        std::filesystem::current_path(mWorkingFolder, ignored);
    }
    const std::string& Path() const { return mGame.Path(); }

    GameEnvironment mGame;
    std::filesystem::path mWorkingFolder;
};

// Standard output into a file of the scratch folder for the fixture's life; echoed when it ends. Captures of
// a test inside it (OutputCapture) nest.
struct GameFixture::Capture {
    explicit Capture(const std::string& path) : mPath(path)
    {
        std::fflush(stdout);
        mSaved = dup(STDOUT_FILENO);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (mSaved >= 0 && file >= 0)
            dup2(file, STDOUT_FILENO);
        if (file >= 0)
            close(file);
    }
    ~Capture()
    {
        std::fflush(stdout);
        if (mSaved >= 0) {
            dup2(mSaved, STDOUT_FILENO);
            close(mSaved);
        }
        const std::string text = ReadFile(mPath);
        if (!text.empty())
            std::fputs(text.c_str(), stdout);
    }
    std::string Text() const
    {
        std::fflush(stdout);
        return ReadFile(mPath);
    }

    std::string mPath;
    int mSaved = -1;
};

// The lookup misses of the fixture's game; reported from the main thread and the loader thread.
struct GameFixture::Misses {
    void Note(eLookupMiss kind, const std::string& name)
    {
        const std::string text = std::string(LookupMissKindName(kind)) + " " + name;
        {
            std::lock_guard<std::mutex> lock(mLock);
            mNoted.push_back(text);
        }
        if (mStrict)
            ADD_FAILURE() << "lookup of a name the data lacks: " << text;
    }

    mutable std::mutex mLock;
    std::vector<std::string> mNoted;
    std::atomic<bool> mStrict{false};
};

// ---------------------------------------------------------------- boot and shutdown

GameFixture::GameFixture()
{
    // The pipes' pieces take the oil's colour while it runs through them.
    const uint32_t oil = static_cast<uint32_t>(PipeTile::kOilRed) << 16 |
                         static_cast<uint32_t>(PipeTile::kOilGreen) << 8 | PipeTile::kOilBlue;
    for (const char* piece : {TRotateGame::kElbowImage, TRotateGame::kStraightImage})
        mPictures.AddTint(piece, oil);
}
GameFixture::~GameFixture() = default;

void GameFixture::SetUp()
{
    System* system = System::GetInstance();
    ASSERT_NE(system, nullptr) << "the process has no System";
    mEnvironment = std::make_unique<Environment>(UseOpenGl());
    ASSERT_FALSE(mEnvironment->Path().empty());
    mCapture = std::make_unique<Capture>(mEnvironment->Path() + "/stdout.txt");
    GameBoot::ResetProcessState();
    // The random sources start where a fresh process has them, whichever test ran before.
    RestartGenerators();
    mMisses = std::make_shared<Misses>();
    mMisses->mStrict = StrictLookups();
    SetLookupMissListener([misses = mMisses](eLookupMiss kind, const std::string& name) { misses->Note(kind, name); });
    BeforeBoot();

    // One event log for the test, over its reboots; the sound log starts anew with each game.
    if (!mEvents)
        mEvents = std::make_shared<Events>();
    mEvents->mSounds.clear();
    mEvents->OnGameEvent("boot");
    SetGameEventSink(mEvents.get());

    GameBoot::Options options;
    options.mOpenGl = UseOpenGl();
    options.mExtraCommandLine = ExtraCommandLine();
    options.mOverPaks = OverPaks();
    options.mWrapSounds = [this](std::shared_ptr<SoundManager> sounds) {
        mSounds = std::make_shared<Sounds>(std::move(sounds));
        mSounds->mLog = [events = mEvents](const std::string& line) { events->OnGameEvent(line); };
        return std::static_pointer_cast<SoundManager>(mSounds);
    };
    std::string error;
    ASSERT_TRUE(mBoot.Start(options, error)) << error;
    if (DrawsOnlyWhenLooking())
        DrawOnlyWhenLooking();
    ASSERT_TRUE(WaitForLoading()) << "the start-up groups did not load";
    ASSERT_EQ(App().GetInitGameCalls(), 1);
    // The boot draws from Rand as far as the loader's real-time progress lets its frames run: the test starts
    // on the same Rand and C rand again. SeedRandom keeps the seed the boot's first particle system took.
    std::srand(1);
    SeedRand(static_cast<int>(kStartMs));
}

void GameFixture::EndGame()
{
    mBeforeInput = nullptr;
    mHeldGroups.clear();
    mBoot.Shutdown();
    mFrameRead.reset();
    mFrame.clear();
}

void GameFixture::TearDown()
{
    EndGame();
    SetGameEventSink(nullptr);
    mSounds.reset();
    // An object outliving its game would hold a slot, and its index, in the next one.
    int used = 0;
    for (int i = 0; i < BaseObjectTable::kSlotCount; ++i)
        used += BaseObjectTable::GetSlot(i) != nullptr ? 1 : 0;
    EXPECT_EQ(used, 0) << "objects left in the object table after the game ended";
    SetLookupMissListener(nullptr);
    mCapture.reset();
    mEnvironment.reset();
}

void GameFixture::RestartGenerators()
{
    std::srand(1);
    // As the boot seeds it, from the clock, which starts at the same time in every test.
    SeedRand(static_cast<int>(kStartMs));
    // Unseeded: the first particle system seeds it from Rand, as in a fresh process.
    ResetRandomRange();
}

void GameFixture::SeedGenerators(unsigned seed)
{
    SeedRand(static_cast<int>(seed));
    std::srand(seed);
    ResetRandomRange();
    SeedRandom(seed);
}

void GameFixture::SetStrictLookups(bool strict)
{
    if (mMisses)
        mMisses->mStrict = strict;
}

bool GameFixture::IsStrictLookups() const
{
    return mMisses && mMisses->mStrict;
}

std::vector<std::string> GameFixture::LookupMisses() const
{
    if (!mMisses)
        return {};
    std::lock_guard<std::mutex> lock(mMisses->mLock);
    return mMisses->mNoted;
}

void GameFixture::ClearLookupMisses()
{
    if (!mMisses)
        return;
    std::lock_guard<std::mutex> lock(mMisses->mLock);
    mMisses->mNoted.clear();
}

namespace {

// Runs write on the settings store the boot reads, in the game's own user folder, and saves it.
template <class Write>
void WriteUserStore(Write write)
{
    const std::wstring folder = QueryAppDataFolder() + L"/Brennick/Quillmere";
    MakeDirs(folder);
    const std::wstring previous = GetAppDataFolder();
    SetAppDataFolder(folder);
    ProfileManager store(0);
    store.Load();
    write(store);
    EXPECT_TRUE(store.Save()) << "cannot write the settings";
    SetAppDataFolder(previous);
}

} // namespace

void GameFixture::WriteSettings(const std::vector<std::pair<std::string, int>>& values)
{
    WriteUserStore([&](ProfileManager& settings) {
        for (const auto& value : values)
            settings.SetInt(settings.QualifyKey(value.first), value.second);
    });
}

void GameFixture::WriteLastPlayer(int number)
{
    WriteUserStore([number](ProfileManager& store) {
        const std::string id = MakeProfileId(number - 1);
        auto profile = std::make_shared<PlayerProfile>();
        profile->SetId(id);
        profile->SetName(L"Player " + std::to_wstring(number));
        EXPECT_TRUE(store.SaveProfile(profile)) << "cannot write " << id;
        store.SetString("CurrentProfilePath", id);
    });
}

// ---------------------------------------------------------------- time

void GameFixture::Step()
{
    ASSERT_TRUE(mBoot.IsStarted());
    mBoot.Step();
    if (mAfterFrame)
        mAfterFrame();
}

void GameFixture::BeforeInput()
{
    // The hook's own inputs (a trophy answered) are not the test's.
    if (mInBeforeInput)
        return;
    if (mBeforeInput) {
        // Reset however the hook ends: a frame it steps may break off the test's play, its input not yet begun.
        struct sInHook {
            bool& mIn;
            explicit sInHook(bool& in) : mIn(in) { mIn = true; }
            ~sInHook() { mIn = false; }
        } inHook(mInBeforeInput);
        mBeforeInput();
    }
}

void GameFixture::StartScreenLog()
{
    std::lock_guard<std::mutex> lock(mEvents->mLock);
    mEvents->mLogScreens = true;
    mEvents->mScreens.clear();
    if (const std::shared_ptr<Widget> top = mBoot.App() ? mBoot.App()->GetTopScreen() : nullptr)
        mEvents->mScreens.push_back(mBoot.App()->GetScreenEventName(*top));
}

const std::vector<std::string>& GameFixture::ScreenLog() const
{
    static const std::vector<std::string> none;
    return mEvents ? mEvents->mScreens : none;
}

void GameFixture::RunFor(float seconds)
{
    ASSERT_TRUE(mBoot.IsStarted());
    if (!mAfterFrame) {
        mBoot.RunFor(seconds);
        return;
    }
    for (long i = std::lround(seconds * 1000.0f / static_cast<float>(mBoot.StepMs())); i > 0; --i)
        Step();
}

void GameFixture::SetStep(float seconds)
{
    mBoot.SetStepMs(static_cast<uint32_t>(std::max(1L, std::lround(seconds * 1000.0f))));
}

std::shared_ptr<Widget> GameFixture::WaitForMainMenu()
{
    for (int frame = 0; frame * static_cast<int>(mBoot.StepMs()) < 60000; ++frame) {
        const std::shared_ptr<Widget> top = App().GetTopScreen();
        if (std::dynamic_pointer_cast<TMenuScreen>(top) && !App().GetIntroScreen() && App().GetScreenCount() == 1)
            return top;
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    return nullptr;
}

std::shared_ptr<TMenuScreen> GameFixture::WaitForBuiltMenu()
{
    for (int i = 0; i < 6000; ++i) {
        auto menu = std::dynamic_pointer_cast<TMenuScreen>(App().GetTopScreen());
        if (menu && menu->GetPlayButton() && menu->GetProfileList())
            return menu;
        Step();
        // The menu's pictures load in real time: a busy machine must not run the steps out first.
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    ADD_FAILURE() << "no main menu";
    return nullptr;
}

std::shared_ptr<TMenuScreen> GameFixture::SettledMenu()
{
    std::shared_ptr<TMenuScreen> menu = WaitForBuiltMenu();
    if (menu)
        RunFor(3.0f);
    return menu;
}

bool GameFixture::WaitForLoading()
{
    // A guard against a hang, not a measure.
    const auto limit = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < limit) {
        Step();
        if (App().IsLoadingSettled())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool GameFixture::WaitUntil(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + kHangGuard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
    }
    return true;
}

// ---------------------------------------------------------------- screens, resources, profiles

void GameFixture::Show(const std::shared_ptr<Widget>& screen)
{
    App().PushScreen(screen, true);
    Step();
}

std::shared_ptr<GamesBase> GameFixture::ShowLocation(const std::string& className)
{
    const std::shared_ptr<GamesBase> location = LocationFactory::Create(className, &App());
    if (!location) {
        ADD_FAILURE() << "the factory makes no " << className;
        return nullptr;
    }
    Show(location);
    // The location's own groups come in on the loader thread, which keeps real time.
    EXPECT_TRUE(WaitForLoading()) << className << " did not load";
    return location;
}

bool GameFixture::LoadGroup(const std::string& name)
{
    ResourceManager* resources = GetGlobalResourceManager();
    const std::shared_ptr<cResInstance> group = resources ? resources->GetResGroupInstance(name.c_str()) : nullptr;
    if (!group)
        return false;
    group->LoadNow();
    mHeldGroups.push_back(group);
    return true;
}

bool GameFixture::LoadResources(const std::string& manifest, const std::string& group)
{
    ResourceManager* resources = GetGlobalResourceManager();
    if (resources == nullptr || !resources->LoadManifest(manifest)) {
        ADD_FAILURE() << "cannot read " << manifest;
        return false;
    }
    return LoadGroup(group);
}

std::shared_ptr<PlayerProfile> GameFixture::UseProfile(int number)
{
    const std::shared_ptr<ProfileManager> store = GetProfileManager();
    EXPECT_NE(store, nullptr) << "no profile manager";
    if (!store)
        return nullptr;
    const std::string id = MakeProfileId(number - 1);
    std::shared_ptr<PlayerProfile> profile;
    if (!store->LoadProfile(profile, id)) {
        profile = std::make_shared<PlayerProfile>();
        profile->SetId(id);
        profile->SetName(L"Player " + std::to_wstring(number));
        EXPECT_TRUE(store->SaveProfile(profile)) << "cannot write " << id;
        store->ScanProfiles();
    }
    SetCurrentProfile(profile);
    return profile;
}

// ---------------------------------------------------------------- input

void* GameFixture::Window() const
{
    return mBoot.Window();
}

void GameFixture::PostAndStep(bool posted)
{
    EXPECT_TRUE(posted) << "SDL refused an input event";
    Step();
}

void GameFixture::GiveAndStep(bool posted)
{
    ++mInputsGiven;
    PostAndStep(posted);
}

namespace {

// An item carried on the cursor rides along with the mouse: the player aims through it, and the press it takes is
// the use of the item on what lies under it. While one lives, the carried item's button is out of the hit test.
class AimThroughCarried {
public:
    AimThroughCarried(const std::shared_ptr<Widget>& top, const Widget& target)
    {
        if (const auto location = std::dynamic_pointer_cast<TakeUseGamesBase>(top))
            if (const std::shared_ptr<Item> carried = location->GetCarried())
                if (carried->GetButton() && carried->GetButton().get() != &target) {
                    mButton = carried->GetButton();
                    mWasMouseVisible = mButton->mMouseVisible;
                    mButton->mMouseVisible = false;
                }
    }
    ~AimThroughCarried()
    {
        if (mButton)
            mButton->mMouseVisible = mWasMouseVisible;
    }
    AimThroughCarried(const AimThroughCarried&) = delete;
    AimThroughCarried& operator=(const AimThroughCarried&) = delete;
    const Widget* Button() const { return mButton.get(); }

private:
    std::shared_ptr<ButtonEx> mButton;
    bool mWasMouseVisible = true;
};

// Whether the hit test can find the widget anywhere: it takes the mouse, and it and every widget it is in show (or
// take clicks hidden), none disabled, up to the manager. A button a test waits for is often hidden until offered,
// and the search over its box at every step of the wait asked the hit test thousands of times to find nothing.
bool CanBeHit(const Widget& target, const WidgetManager& manager)
{
    if (!target.mMouseVisible)
        return false;
    for (const WidgetContainer* in = &target; in != &manager; in = in->mParent) {
        const auto* widget = dynamic_cast<const Widget*>(in);
        if (widget == nullptr || !(widget->mVisible || widget->mHitTestWhenHidden) || widget->mDisabled)
            return false;
    }
    return true;
}

// The side picture the game's message frames are drawn with (set once by the game app for every hint box).
const char* const kMessageFrameBorder = "IMAGE_GUI_FRAME_BORDER_UPPER";

} // namespace

void GameFixture::MoveTo(float x, float y)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const MivoVector2 at = zoom ? zoom->SceneToWindow(x, y) : MivoVector2(x, y);
    PostAndStep(Platform::PostMouseMotion(Window(), static_cast<int>(std::lround(at.x)),
                                          static_cast<int>(std::lround(at.y))));
}

void GameFixture::Click(float x, float y, int button)
{
    BeforeInput();
    if (IsClickingBySight() && button == 0) {
        // The widget found there is clicked where its picture shows, the point itself when it shows there.
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        const int px = static_cast<int>(std::lround(x));
        const int py = static_cast<int>(std::lround(y));
        Widget* there = nullptr;
        if (const std::shared_ptr<Widget> top = App().GetTopScreen(); manager && top) {
            const AimThroughCarried through(top, *top);
            there = manager->GetWidgetAt(px, py, nullptr, nullptr);
        }
        // Only a picture of the widget's own moves the click: a click-away layer found there keeps the point asked for.
        if (there != nullptr && mPictures.HasPicture(*there)) {
            const std::optional<TPoint<int>> at = SightPoint(*there, px, py);
            if (!at)
                ADD_FAILURE() << "a click at (" << px << ", " << py << ") on " << Describe(there)
                              << ", whose picture shows nowhere it can be hit";
            else
                PressAt(*there, *at);
            return;
        }
    }
    RawClick(x, y, button);
}

void GameFixture::RawClick(float x, float y, int button)
{
    MoveTo(x, y);
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const MivoVector2 at = zoom ? zoom->SceneToWindow(x, y) : MivoVector2(x, y);
    const int wx = static_cast<int>(std::lround(at.x));
    const int wy = static_cast<int>(std::lround(at.y));
    GiveAndStep(Platform::PostMouseButton(Window(), button, true, wx, wy));
    PostAndStep(Platform::PostMouseButton(Window(), button, false, wx, wy));
}


std::optional<TPoint<int>> GameFixture::HitPointOf(Widget& target)
{
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    if (!manager)
        return std::nullopt;
    const AimThroughCarried through(App().GetTopScreen(), target);
    if (!CanBeHit(target, *manager))
        return std::nullopt;
    const TPoint<int> corner = target.GetAbsPos();
    const int w = std::max(1, target.mWidth);
    const int h = std::max(1, target.mHeight);
    const int cx = corner.mX + w / 2;
    const int cy = corner.mY + h / 2;
    // The centre when the target is hit there; else the hit point nearest to it, sought over the target's box and
    // half as much again around it (a button drawn turned or scaled reaches past its box).
    const int step = std::max(1, std::min(w, h) / 12);
    std::optional<TPoint<int>> best;
    long bestDistance = 0;
    for (int y = cy - h; y <= cy + h; y += step)
        for (int x = cx - w; x <= cx + w; x += step) {
            const long distance = long(x - cx) * (x - cx) + long(y - cy) * (y - cy);
            if (best && distance >= bestDistance)
                continue;
            if (manager->GetWidgetAt(x, y, nullptr, nullptr) == &target) {
                best = TPoint<int>(x, y);
                bestDistance = distance;
            }
        }
    return best;
}

SeenFrame GameFixture::DrawFrameNow()
{
    SeenFrame frame;
    if (!UseOpenGl() || !mBoot.App())
        return frame;
    App().DrawNow();
    frame.mPixels = FramePixels(frame.mWidth, frame.mHeight);
    return frame;
}

std::optional<TPoint<int>> GameFixture::SeenPointOf(Widget& target, const SeenFrame& frame, int nearX, int nearY)
{
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    if (!manager || frame.Empty())
        return std::nullopt;
    const AimThroughCarried through(App().GetTopScreen(), target);
    if (!CanBeHit(target, *manager))
        return std::nullopt;
    const TPoint<int> corner = target.GetAbsPos();
    const int w = std::max(1, target.mWidth);
    const int h = std::max(1, target.mHeight);
    const int cx = corner.mX + w / 2;
    const int cy = corner.mY + h / 2;
    struct sCandidate {
        long mDistance;
        int mX, mY, mLocalX, mLocalY;
    };
    // The points of a box (within a margin of its edges, a step apart) where the target takes the click, nearest the
    // box's middle first.
    const auto inside = [&](const TRect<int>& box, int margin, int step) {
        const int mx = box.mX + box.mWidth / 2;
        const int my = box.mY + box.mHeight / 2;
        std::vector<sCandidate> points;
        for (int y = box.mY + margin; y <= box.mY + box.mHeight - margin; y += step)
            for (int x = box.mX + margin; x <= box.mX + box.mWidth - margin; x += step)
                if (manager->GetWidgetAt(x, y, nullptr, nullptr) == &target)
                    points.push_back({long(x - mx) * (x - mx) + long(y - my) * (y - my), x, y, 0, 0});
        std::sort(points.begin(), points.end(),
                  [](const sCandidate& a, const sCandidate& b) { return a.mDistance < b.mDistance; });
        return points;
    };
    // A click-away layer under a drawn message box is clicked inside the box, nearest its middle, where the layer
    // takes the click and the frame shows the box's border all round the point.
    const std::vector<TRect<int>> boxes = DrawnBoxesOf(target);
    for (const TRect<int>& box : boxes)
        for (const sCandidate& c : inside(box, 6, 4))
            if (mPictures.ShowsDrawnBox(frame, box.mX, box.mY, box.mX + box.mWidth, box.mY + box.mHeight, c.mX, c.mY,
                                        kMessageFrameBorder))
                return TPoint<int>(c.mX, c.mY);
    if (!boxes.empty())
        return std::nullopt;
    // A target drawn by its scene's clips is clicked where the frame shows one of those pictures, nearest its middle.
    const std::vector<sDrawnPicture> drawn = DrawnPicturesOf(target);
    for (const sDrawnPicture& picture : drawn)
        for (const sCandidate& c :
             inside(picture.mBox, 0, std::max(1, std::min(picture.mBox.mWidth, picture.mBox.mHeight) / 16)))
            if (mPictures.ShowsImageAt(picture.mImageId, frame, c.mX, c.mY, picture.mBox.mX, picture.mBox.mY))
                return TPoint<int>(c.mX, c.mY);
    if (!drawn.empty())
        return std::nullopt;
    std::vector<sCandidate> candidates;
    // Over the target's box and half as much again around it, as the hit point is sought, and the point asked for.
    const int step = std::max(1, std::min(w, h) / 16);
    const auto consider = [&](int x, int y) {
        int lx = 0;
        int ly = 0;
        if (manager->GetWidgetAt(x, y, &lx, &ly) == &target)
            candidates.push_back({long(x - nearX) * (x - nearX) + long(y - nearY) * (y - nearY), x, y, lx, ly});
    };
    consider(nearX, nearY);
    for (int y = cy - h; y <= cy + h; y += step)
        for (int x = cx - w; x <= cx + w; x += step)
            consider(x, y);
    std::sort(candidates.begin(), candidates.end(),
              [](const sCandidate& a, const sCandidate& b) { return a.mDistance < b.mDistance; });
    if (candidates.empty())
        return std::nullopt;
    if (!mPictures.HasPicture(target))
        return TPoint<int>(candidates.front().mX, candidates.front().mY);
    for (const sCandidate& c : candidates)
        if (mPictures.ShowsAt(target, frame, c.mX, c.mY, c.mLocalX, c.mLocalY))
            return TPoint<int>(c.mX, c.mY);
    return std::nullopt;
}

std::vector<TRect<int>> GameFixture::DrawnBoxesOf(Widget& target)
{
    std::vector<TRect<int>> boxes;
    const auto game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen());
    if (!game)
        return boxes;
    bool layer = false;
    for (const std::shared_ptr<ButtonEx>& each :
         {game->GetMessageLayer(), game->GetPanelLayer(), game->GetModalLayer(), game->GetHintFrameLayer()})
        layer = layer || each.get() == &target;
    if (!layer)
        return boxes;
    for (const std::shared_ptr<Hint>& hint : {game->GetHintHint(), game->GetPanelHint()}) {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // Only the framed style draws a border to be seen by.
        if (!hint || hint->GetStyle() != 3 || !hint->IsActive() || hint->GetDrawnAlpha() <= 0 ||
            !hint->GetDrawnBox(x, y, width, height))
            continue;
        // The frame is drawn on the box itself, a margin round the text's lines.
        boxes.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                           static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    }
    return boxes;
}

void CollectDrawnImages(const ClipBase& clip, std::vector<sDrawnPicture>& out, bool steadyOnly, bool withFaders)
{
    if (!clip.IsVisible())
        return;
    // Steady: drawn opaque and neither turned nor scaled, so its pixels stand where its box says.
    const auto steady = [&clip]() {
        const MivoTransform2D world = clip.GetWorldTransform();
        const MivoVector2 origin = world.TransformPoint(MivoVector2(0.0f, 0.0f));
        const MivoVector2 right = world.TransformPoint(MivoVector2(1.0f, 0.0f)) - origin;
        const MivoVector2 down = world.TransformPoint(MivoVector2(0.0f, 1.0f)) - origin;
        return clip.GetFinalColor().mAlpha >= 250 && std::fabs(right.x - 1.0f) < 0.01f &&
               std::fabs(right.y) < 0.01f && std::fabs(down.x) < 0.01f && std::fabs(down.y - 1.0f) < 0.01f;
    };
    // Drawn centred on its clip.
    const auto add = [&clip, &out](const std::string& id, int width, int height) {
        const MivoVector2 at = clip.GetTranslationAbsolute();
        out.push_back({id, TRect<int>(static_cast<int>(std::lround(at.x - static_cast<float>(width) * 0.5f)),
                                      static_cast<int>(std::lround(at.y - static_cast<float>(height) * 0.5f)), width,
                                      height)});
    };
    if (const auto picture = std::dynamic_pointer_cast<TImageExRenderable>(clip.GetContent());
        picture && picture->IsVisible() && !picture->GetResourceId().empty() && picture->GetWidth() > 0 &&
        (!steadyOnly || steady()))
        add(picture->GetResourceId(), picture->GetWidth(), picture->GetHeight());
    // A fader on its way in or out stands for a moment: only one at its full value counts.
    if (const auto fader = std::dynamic_pointer_cast<TFader>(clip.GetContent());
        withFaders && fader && !fader->GetImageId().empty() && fader->GetWidth() > 0 && fader->GetValue() > 0.99f &&
        (!steadyOnly || steady()))
        add(fader->GetImageId(), fader->GetWidth(), fader->GetHeight());
    // A slot draws the item set into it over its own place, where the item's transform stands.
    if (const auto delegate = std::dynamic_pointer_cast<BaseObject::BaseRenderDelegate>(clip.GetContent()))
        if (const auto* slot = dynamic_cast<const ItemSlot*>(BaseObject::GetByIndex(delegate->GetObjectIndex()));
            slot != nullptr && slot->IsVisible() && slot->IsActive() && slot->IsUnblocked())
            if (const std::shared_ptr<Item> item = slot->GetHeldItem();
                item && item->IsVisible() && item->IsActive() && item->IsUnblocked() && item->GetImage() &&
                !item->GetImage()->GetResourceId().empty() && item->GetImage()->GetWidth() > 0 && item->GetTransform() &&
                std::fabs(item->GetScale() * item->GetScale2() - 1.0f) < 0.01f &&
                (!steadyOnly || (steady() && item->GetColor().mAlpha >= 250))) {
                std::shared_ptr<TTransformTree> node = item->GetTransform();
                while (node->GetChildCount() > 0)
                    node = node->GetChild(0);
                const MivoVector2 at = node->GetWorldTransform().GetTranslation();
                const int width = item->GetImage()->GetWidth();
                const int height = item->GetImage()->GetHeight();
                out.push_back({item->GetImage()->GetResourceId(),
                               TRect<int>(static_cast<int>(std::lround(at.x - static_cast<float>(width) * 0.5f)),
                                          static_cast<int>(std::lround(at.y - static_cast<float>(height) * 0.5f)),
                                          width, height)});
            }
    for (const std::shared_ptr<ClipBase>& child : clip.GetChildren())
        if (child)
            CollectDrawnImages(*child, out, steadyOnly, withFaders);
}

std::vector<sDrawnPicture> GameFixture::DrawnPicturesOf(Widget& target)
{
    std::vector<sDrawnPicture> pictures;
    // The trophy popup's layer takes the click that closes it wherever it falls: its frame is what a player clicks.
    if (const auto game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen()))
        if (const std::shared_ptr<TMenuWidget> hud = game->GetMenu();
            hud && hud->GetTrophyLayer().get() == &target && hud->GetScene())
            if (const std::shared_ptr<ClipBase> popup = hud->GetScene()->GetClip("_root.Trophy"))
                CollectDrawnImages(*popup, pictures);
    // A critical moment's picture: its full-screen button hides it, a click on its pictures doing nothing more.
    if (const auto game = std::dynamic_pointer_cast<GamesBase>(App().GetTopScreen()))
        if (const std::shared_ptr<cScreensManager> screens = game->GetScreensManager())
            if (const auto major = std::dynamic_pointer_cast<cFadingSceneScreen>(screens->GetScreen("MajorHint"));
                major && major->IsActive() && major->GetButton().get() == &target && major->GetScene() &&
                major->GetScene()->GetRoot())
                CollectDrawnImages(*major->GetScene()->GetRoot(), pictures);
    // A scene object without a picture of its own whose area follows a clip that draws one (a minigame pointer).
    if (const auto* button = dynamic_cast<ButtonWidget*>(&target); button && !mPictures.HasPicture(target))
        if (const BaseObject* object = BaseObjectTable::GetSlot(button->mId - BaseObject::kButtonIdBase);
            object != nullptr && object->GetButton().get() == button)
            if (const std::shared_ptr<ClipBase> clip = object->GetClip())
                CollectDrawnImages(*clip, pictures);
    return pictures;
}

bool GameFixture::HasOwnPicture(Widget& target)
{
    return mPictures.HasPicture(target) || !DrawnBoxesOf(target).empty() || !DrawnPicturesOf(target).empty();
}

std::optional<TPoint<int>> GameFixture::SightPoint(Widget& target, int nearX, int nearY)
{
    // A frame check may play on (a click of its own and its words let fade): what moved meanwhile (a gem falling
    // off the board) is no longer where the frame showed it, so the point is chosen again from a new frame. Each
    // check clicks a thing once at most, so this ends.
    std::optional<TPoint<int>> at;
    for (;;) {
        const float before = Now();
        SeenFrame frame;
        at = SightPointIn(target, nearX, nearY, frame);
        if (!at)
            return at;
        if (!mFrameCheck)
            break;
        for (const std::string& fault : mFrameCheck(frame, target))
            ADD_FAILURE() << fault;
        if (Now() == before)
            break;
    }
    ++mClicksBySight;
    if (!HasOwnPicture(target)) {
        const std::shared_ptr<Widget> top = App().GetTopScreen();
        mClickedWithoutPicture.push_back(Describe(&target) + (top ? " on " + TypeName(*top) : std::string()));
    }
    return at;
}

std::optional<TPoint<int>> GameFixture::SightPointIn(Widget& target, int nearX, int nearY, SeenFrame& frame)
{
    // As for a hit point, a player waits a moment for the target to show; the frame is looked at every tenth of a
    // second meanwhile.
    frame = DrawFrameNow();
    std::optional<TPoint<int>> at = SeenPointOf(target, frame, nearX, nearY);
    if (!at && mPictures.HasPicture(target))
        if (const std::optional<TPoint<int>> hit = HitPointOf(target)) {
            // A picture that shows only while pointed at (a glow under the mouse): the player points first.
            MoveTo(static_cast<float>(hit->mX), static_cast<float>(hit->mY));
            frame = DrawFrameNow();
            at = SeenPointOf(target, frame, nearX, nearY);
        }
    const int patience = static_cast<int>(kClickPatience / GetStep());
    const int every = std::max(1, static_cast<int>(0.1f / GetStep()));
    for (int i = 1; !at && i <= patience; ++i) {
        Step();
        if (i % every == 0 || i == patience) {
            frame = DrawFrameNow();
            at = SeenPointOf(target, frame, nearX, nearY);
        }
    }
    if (!at) {
        const std::optional<TPoint<int>> hit = HitPointOf(target);
        const TPoint<int> corner = target.GetAbsPos();
        std::cerr << "No point of the " << Describe(&target) << " shows its picture where it can be hit";
        if (hit) {
            int lx = 0;
            int ly = 0;
            {
                const AimThroughCarried through(App().GetTopScreen(), target);
                App().GetWidgetManager()->GetWidgetAt(hit->mX, hit->mY, &lx, &ly);
            }
            std::cerr << "; it can be hit at (" << hit->mX << ", " << hit->mY << "), where the frame shows #" << std::hex
                      << frame.At(hit->mX, hit->mY).value_or(0) << std::dec << " and its pictures "
                      << mPictures.Describe(target, lx, ly);
        }
        else
            std::cerr << "; at its centre: "
                      << Describe(App().GetWidgetManager()->GetWidgetAt(corner.mX + target.mWidth / 2,
                                                                        corner.mY + target.mHeight / 2, nullptr,
                                                                        nullptr));
        std::cerr << "\n";
        // For a look at what the player saw: QM_SIGHT_FRAMES names a folder for the frames of failed clicks.
        if (const char* folder = std::getenv("QM_SIGHT_FRAMES"); folder != nullptr && !frame.Empty()) {
            static int failed = 0;
            const std::string path = std::string(folder) + "/unseen-" + std::to_string(getpid()) + "-" +
                                     std::to_string(++failed) + ".ppm";
            if (FILE* file = std::fopen(path.c_str(), "wb")) {
                std::fprintf(file, "P6\n%d %d\n255\n", frame.mWidth, frame.mHeight);
                for (const uint32_t pixel : frame.mPixels) {
                    const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                                  static_cast<unsigned char>(pixel >> 8),
                                                  static_cast<unsigned char>(pixel)};
                    std::fwrite(rgb, 1, 3, file);
                }
                std::fclose(file);
                std::cerr << "  the frame: " << path << "\n";
            }
        }
        return std::nullopt;
    }
    return at;
}

bool GameFixture::ClickAtHitPoint(Widget& target)
{
    if (IsClickingBySight()) {
        const TPoint<int> corner = target.GetAbsPos();
        const std::optional<TPoint<int>> seen =
            SightPoint(target, corner.mX + std::max(1, target.mWidth) / 2, corner.mY + std::max(1, target.mHeight) / 2);
        return seen && PressAt(target, *seen);
    }
    // A player waits a moment for what is coming up or settling (a picture fading in, a cover going) before the
    // target takes a click; a target still out of reach after that is a fault.
    // Loading on the way (the target's screen coming back) takes the loader's real time, not the patience.
    std::optional<TPoint<int>> at = HitPointOf(target);
    for (int i = 0; !at && i < static_cast<int>(kClickPatience / GetStep()); ++i) {
        Step();
        if (!App().IsLoadingSettled())
            WaitForLoading();
        at = HitPointOf(target);
    }
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    if (!at) {
        // What a player finds there instead tells why.
        const TPoint<int> corner = target.GetAbsPos();
        const int cx = corner.mX + target.mWidth / 2, cy = corner.mY + target.mHeight / 2;
        Widget* there = manager ? manager->GetWidgetAt(cx, cy, nullptr, nullptr) : nullptr;
        std::cerr << "No point of the " << TypeName(target) << " at (" << corner.mX << ", " << corner.mY << "), "
                  << target.mWidth << " x " << target.mHeight
                  << (target.mVisible || target.GetHitTestWhenHidden() ? "" : ", hidden")
                  << (target.mDisabled ? ", disabled" : "") << ", can be hit; at its centre: "
                  << Describe(there) << "\n";
        return false;
    }
    return PressAt(target, *at);
}

bool GameFixture::PressAt(Widget& target, const TPoint<int>& point)
{
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    const std::optional<TPoint<int>> at = point;
    MoveTo(static_cast<float>(at->mX), static_cast<float>(at->mY));
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const MivoVector2 window = zoom ? zoom->SceneToWindow(float(at->mX), float(at->mY)) : MivoVector2(at->mX, at->mY);
    const int wx = static_cast<int>(std::lround(window.x));
    const int wy = static_cast<int>(std::lround(window.y));
    const Widget* carried = nullptr;
    {
        const AimThroughCarried through(App().GetTopScreen(), target);
        carried = through.Button();
        // The frame of the move may have brought something over it.
        if (Widget* there = manager->GetWidgetAt(at->mX, at->mY, nullptr, nullptr); there != &target) {
            std::cerr << "The " << TypeName(target) << " at (" << at->mX << ", " << at->mY << ") went under "
                      << Describe(there) << " as the mouse came\n";
            return false;
        }
    }
    GiveAndStep(Platform::PostMouseButton(Window(), 0, true, wx, wy));
    // The target was hit where the press lands; the press went elsewhere only when the manager holds another
    // widget as pressed (a press that changed the screen or released the capture leaves none).
    const Widget* pressed = manager->mLastDownWidget;
    const bool reached = pressed == &target || pressed == nullptr || (carried != nullptr && pressed == carried);
    PostAndStep(Platform::PostMouseButton(Window(), 0, false, wx, wy));
    return reached;
}

bool GameFixture::ClickWidget(int id)
{
    BeforeInput();
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    ButtonWidget* button = manager ? FindButton(*manager, id) : nullptr;
    if (button == nullptr) {
        ADD_FAILURE() << "no button " << id << " in the widget manager";
        return false;
    }
    if (!ClickAtHitPoint(*button)) {
        ADD_FAILURE() << "button " << id << " cannot be hit anywhere it is drawn";
        return false;
    }
    return true;
}

bool GameFixture::ClickButton(const std::shared_ptr<ButtonEx>& button)
{
    if (!button)
        return false;
    // Before the button's place is read: what came up may take time, in which the button moves.
    BeforeInput();
    return ClickAtHitPoint(*button);
}

bool GameFixture::ClickInOneFrame(const std::vector<std::shared_ptr<ButtonEx>>& buttons)
{
    BeforeInput();
    std::vector<TPoint<int>> points;
    const auto findAll = [&] {
        points.clear();
        for (const std::shared_ptr<ButtonEx>& button : buttons) {
            const std::optional<TPoint<int>> at = button ? HitPointOf(*button) : std::nullopt;
            if (!at)
                return false;
            points.push_back(*at);
        }
        return true;
    };
    bool found = findAll();
    for (int i = 0; !found && i < static_cast<int>(kClickPatience / GetStep()); ++i) {
        Step();
        found = findAll();
    }
    if (!found) {
        const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
        for (const std::shared_ptr<ButtonEx>& button : buttons) {
            if (!button || HitPointOf(*button))
                continue;
            const TPoint<int> corner = button->GetAbsPos();
            const int cx = corner.mX + button->mWidth / 2, cy = corner.mY + button->mHeight / 2;
            std::cerr << "No point of the " << TypeName(*button) << " at (" << corner.mX << ", " << corner.mY
                      << ") can be hit; at its centre: "
                      << Describe(manager ? manager->GetWidgetAt(cx, cy, nullptr, nullptr) : nullptr) << "\n";
        }
        return false;
    }
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    for (const TPoint<int>& at : points) {
        const MivoVector2 window = zoom ? zoom->SceneToWindow(float(at.mX), float(at.mY)) : MivoVector2(at.mX, at.mY);
        const int wx = static_cast<int>(std::lround(window.x));
        const int wy = static_cast<int>(std::lround(window.y));
        EXPECT_TRUE(Platform::PostMouseMotion(Window(), wx, wy) && Platform::PostMouseButton(Window(), 0, true, wx, wy) &&
                    Platform::PostMouseButton(Window(), 0, false, wx, wy))
            << "SDL refused an input event";
    }
    ++mInputsGiven;
    Step();
    return true;
}

namespace {

// A point of the game's picture as the window has it.
TPoint<int> WindowPointOf(const TPoint<int>& at)
{
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const MivoVector2 window = zoom ? zoom->SceneToWindow(float(at.mX), float(at.mY)) : MivoVector2(at.mX, at.mY);
    return TPoint<int>(static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)));
}

} // namespace

void GameFixture::PressAsTheWindowLosesFocus(const TPoint<int>& at)
{
    BeforeInput();
    const TPoint<int> window = WindowPointOf(at);
    ++mInputsGiven;
    PostAndStep(Platform::PostMouseMotion(Window(), window.mX, window.mY) &&
                Platform::PostMouseButton(Window(), 0, true, window.mX, window.mY) &&
                Platform::PostWindowFocus(Window(), false));
    PostAndStep(Platform::PostWindowFocus(Window(), true));
}

bool GameFixture::ClickThatGivesTheFocus(Widget& target)
{
    BeforeInput();
    const std::optional<TPoint<int>> at = HitPointOf(target);
    if (!at)
        return false;
    const TPoint<int> window = WindowPointOf(*at);
    PostAndStep(Platform::PostWindowFocus(Window(), false));
    ++mInputsGiven;
    PostAndStep(Platform::PostMouseMotion(Window(), window.mX, window.mY) &&
                Platform::PostMouseButton(Window(), 0, true, window.mX, window.mY) &&
                Platform::PostMouseButton(Window(), 0, false, window.mX, window.mY) &&
                Platform::PostWindowFocus(Window(), true));
    return true;
}

bool GameFixture::ClickAsTheWindowLosesFocus(const std::shared_ptr<ButtonEx>& button, bool releasedBeforeTheLoss)
{
    BeforeInput();
    const std::optional<TPoint<int>> at = button ? HitPointOf(*button) : std::nullopt;
    if (!at)
        return false;
    const TPoint<int> window = WindowPointOf(*at);
    const int wx = window.mX;
    const int wy = window.mY;
    bool posted = Platform::PostMouseMotion(Window(), wx, wy) && Platform::PostMouseButton(Window(), 0, true, wx, wy);
    if (releasedBeforeTheLoss)
        posted = posted && Platform::PostMouseButton(Window(), 0, false, wx, wy);
    posted = posted && Platform::PostWindowFocus(Window(), false);
    ++mInputsGiven;
    PostAndStep(posted);
    PostAndStep(Platform::PostWindowFocus(Window(), true));
    return true;
}

void GameFixture::ClickMiddleOf(Widget& widget)
{
    BeforeInput();
    const TPoint<int> corner = widget.GetAbsPos();
    RawClick(static_cast<float>(corner.mX + widget.mWidth / 2), static_cast<float>(corner.mY + widget.mHeight / 2), 0);
}

bool GameFixture::PressAndSlideOff(Widget& target, const TPoint<int>& at, const TPoint<int>& releaseAt)
{
    BeforeInput();
    const std::shared_ptr<WidgetManager> manager = App().GetWidgetManager();
    MoveTo(static_cast<float>(at.mX), static_cast<float>(at.mY));
    if (Widget* there = manager->GetWidgetAt(at.mX, at.mY, nullptr, nullptr); there != &target) {
        std::cerr << "At (" << at.mX << ", " << at.mY << ") the hit test gives " << Describe(there) << ", not the "
                  << Describe(&target) << "\n";
        return false;
    }
    const auto toWindow = [](const TPoint<int>& point) {
        const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
        const MivoVector2 window =
            zoom ? zoom->SceneToWindow(float(point.mX), float(point.mY)) : MivoVector2(point.mX, point.mY);
        return TPoint<int>(static_cast<int>(std::lround(window.x)), static_cast<int>(std::lround(window.y)));
    };
    const TPoint<int> down = toWindow(at);
    GiveAndStep(Platform::PostMouseButton(Window(), 0, true, down.mX, down.mY));
    // As for a click: a press that changed the screen leaves no widget held as pressed.
    const Widget* pressed = manager->mLastDownWidget;
    const bool reached = pressed == &target || pressed == nullptr;
    if (!reached)
        std::cerr << "The press at (" << at.mX << ", " << at.mY << ") went to "
                  << Describe(const_cast<Widget*>(pressed)) << "\n";
    const TPoint<int> up = toWindow(releaseAt);
    PostAndStep(Platform::PostMouseMotion(Window(), up.mX, up.mY));
    PostAndStep(Platform::PostMouseButton(Window(), 0, false, up.mX, up.mY));
    return reached;
}

bool GameFixture::ClickClip(Scene& scene, const std::string& path)
{
    const std::shared_ptr<ClipBase> clip = scene.GetClip(path);
    if (!clip)
        return false;
    BeforeInput();
    const MivoVector2 at = clip->GetTranslationAbsolute();
    Click(at.x, at.y);
    return true;
}

bool GameFixture::PutCarriedItemBackByClick(TakeUseGamesBase& location)
{
    BeforeInput();
    const std::shared_ptr<Item> carried = location.GetCarried();
    if (!carried || !carried->GetButton()) {
        std::cerr << "Nothing carried to put back\n";
        return false;
    }
    const std::optional<TPoint<int>> at = HitPointOf(*carried->GetButton());
    if (!at) {
        std::cerr << "The carried " << carried->GetName() << " can be hit nowhere on the pointer\n";
        return false;
    }
    RawClick(static_cast<float>(at->mX), static_cast<float>(at->mY), 1);
    if (location.GetCarried() == carried) {
        std::cerr << "The right click at (" << at->mX << ", " << at->mY << ") kept " << carried->GetName()
                  << " on the pointer\n";
        return false;
    }
    return true;
}

bool GameFixture::EndHighlightByClick(GamesBase& scene)
{
    if (!scene.IsObjectZoomActive())
        return true;
    // The message's box ends the message and its highlight with it; a modal message takes a click anywhere; a
    // highlight alone ends on the layer that catches the next click.
    std::vector<std::shared_ptr<ButtonEx>> layers;
    const std::shared_ptr<Hint> hint = scene.GetHintHint();
    if (hint && hint->IsActive())
        layers.push_back(scene.GetHintFrameLayer());
    layers.push_back(scene.GetMessageLayer());
    layers.push_back(scene.GetModalLayer());
    for (const std::shared_ptr<ButtonEx>& layer : layers) {
        if (!layer || !HitPointOf(*layer))
            continue;
        if (!ClickButton(layer))
            return false;
        if (scene.IsObjectZoomActive())
            std::cerr << "The click on the " << Describe(layer.get()) << " left the highlight on\n";
        return !scene.IsObjectZoomActive();
    }
    std::cerr << "A highlight is on, but no layer takes a click to end it\n";
    return false;
}

void GameFixture::PressKey(int virtualKey)
{
    BeforeInput();
    GiveAndStep(Platform::PostKey(Window(), virtualKey, true));
    PostAndStep(Platform::PostKey(Window(), virtualKey, false));
}

void GameFixture::PressAltKey(int virtualKey)
{
    BeforeInput();
    GiveAndStep(Platform::PostKey(Window(), virtualKey, true, true));
    PostAndStep(Platform::PostKey(Window(), virtualKey, false, true));
}

void GameFixture::CloseWindow()
{
    BeforeInput();
    GiveAndStep(Platform::PostWindowClose(Window()));
}

void GameFixture::TypeText(const std::string& utf8)
{
    BeforeInput();
    GiveAndStep(Platform::PostText(Window(), utf8));
}

// ---------------------------------------------------------------- what the game did

const std::vector<std::string>& GameFixture::EventLog() const
{
    static const std::vector<std::string> none;
    return mEvents ? mEvents->mLines : none;
}

const std::vector<std::string>& GameFixture::SoundLog() const
{
    static const std::vector<std::string> none;
    return mEvents ? mEvents->mSounds : none;
}

const std::vector<std::pair<std::string, float>>& GameFixture::SoundVolumes() const
{
    static const std::vector<std::pair<std::string, float>> none;
    return mSounds ? mSounds->mVolumes : none;
}

void GameFixture::ClearSoundLog()
{
    if (mEvents) {
        std::lock_guard<std::mutex> lock(mEvents->mLock);
        mEvents->mSounds.clear();
    }
    if (mSounds)
        mSounds->mVolumes.clear();
}

std::string GameFixture::Stdout() const
{
    return mCapture ? mCapture->Text() : std::string();
}

std::optional<uint32_t> GameFixture::FramePixel(int x, int y)
{
    int w = 0;
    int h = 0;
    const std::vector<uint32_t>& pixels = LastFrame(w, h);
    if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= h)
        return std::nullopt;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

std::vector<uint32_t> GameFixture::FrameBox(int left, int top, int right, int bottom)
{
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = FramePixels(width, height);
    std::vector<uint32_t> pixels;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2)
            if (static_cast<size_t>(y * width + x) < frame.size())
                pixels.push_back(frame[static_cast<size_t>(y * width + x)]);
    return pixels;
}

std::vector<uint32_t> GameFixture::FramePixels(int& width, int& height)
{
    return LastFrame(width, height);
}

const std::vector<uint32_t>& GameFixture::LastFrame(int& width, int& height)
{
    width = 0;
    height = 0;
    // With frames left undrawn (SetDrawEvery), the pixels read are those of the game as it stands, not of the
    // last frame that happened to be drawn.
    if (UseOpenGl() && App().IsFrameBehind())
        App().DrawNow();
    if (!mFrameRead || *mFrameRead != FixtureGameApp::FramesRun()) {
        mFrameRead.reset();
        mFrame.clear();
        const std::shared_ptr<Image> screen = UseOpenGl() ? App().GetFrameImage() : nullptr;
        int w = 0;
        int h = 0;
        if (!UseOpenGl() || !screen || !screen->GetLoadedSize(w, h) || w <= 0 || h <= 0)
            return mFrame;
        mFrame.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        if (!screen->GetBits(mFrame.data(), w * h * 4)) {
            mFrame.clear();
            return mFrame;
        }
        for (uint32_t& pixel : mFrame)
            pixel &= 0xFFFFFFu;
        mFrameWidth = w;
        mFrameHeight = h;
        mFrameRead = FixtureGameApp::FramesRun();
    }
    width = mFrameWidth;
    height = mFrameHeight;
    return mFrame;
}

int GameFixture::GetSnapshotCount() const
{
    return mBoot.GetSnapshotCount();
}

const std::vector<std::string>& GameFixture::Messages() const
{
    return mBoot.Messages();
}

} // namespace Mivo
